/*
 * Drives the memorandum receipt window with clicks and keys over a small set of receiving reports,
 * then compares its grid and buttons, and the rows it stored, with what is expected. The set-up
 * adds the reports, assets, receipts and transfers. open() shows the window's one shared instance,
 * the tests act on it, and receipts() reads the table back. Because that instance outlives a
 * single call, it is released after each test, before the base class cleans up. Spies, failing
 * procedures and opener stubs take the place of a database call or another window while they live.
 */
#include "assets/posting/frmAssetManagerLookUp.h"
// The memorandum receipt window: the search modes, the lines of posted
// receiving reports with their receipts, line selection and the window's
// states, the number check, and the save over the rows of one report and
// department, its transfers, its failure, and its print.
#include "assets/movements/frmMemoReceipt.h"
#include "assets/posting/frmAssetManagerLookUp.h"
#include "assets/movements/memo_receipt_data.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "foundation/openers.h"
#include "movements/movements_fixture.h"
#include "support/openers_stub.h"
#include "support/procedure_spy.h"
#include "support/search_window.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The seeded data covers the cases that matter. RR-1 has two fixed-asset lines and one line of
// another item type, RR-2 has a receipt without a record number, and RR-3 has a status that keeps
// it off the list. Receipt MR-5 has two rows, one for each unit of its line.
class MemoReceiptTest : public testsupport::MovementsTest {
protected:
    void SetUp() override
    {
        // Has to run first: item 100, the departments and the employees these rows refer to are
        // not added here.
        MovementsTest::SetUp();
        for (const char* sql : {
                 "INSERT INTO tbFAMaster (ItemCode, Item, ItemType, Active) VALUES ('200', 'SYRINGE', '2', 1)",
                 "INSERT INTO tbFAMaster (ItemCode, Item, ItemType, Active) VALUES ('300', 'MONITOR', '1', 1)",
                 "INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('1', 'UNIT', 1)",
                 "INSERT INTO tbFACAHeader (CANum, PONum, CAStatus, transType) VALUES ('RR-1', 'PO-1', '3', 'RR')",
                 "INSERT INTO tbFACAHeader (CANum, PONum, CAStatus, transType) VALUES ('RR-2', 'PO-2', '3', 'RR')",
                 "INSERT INTO tbFACAHeader (CANum, PONum, CAStatus, transType) VALUES ('RR-3', 'PO-3', '1', 'RR')",
                 "INSERT INTO tbFACADetail (CASequence, CANum, ItemID, UomID, Quantity, UnitCost, DeptId, EmpID) "
                 "VALUES ('S1', 'RR-1', '100', '1', 2, 1500, '0203', 'E1')",
                 "INSERT INTO tbFACADetail (CASequence, CANum, ItemID, UomID, Quantity, UnitCost, DeptId, EmpID) "
                 "VALUES ('S2', 'RR-1', '300', '1', 1, 250.5, '0301', 'E2')",
                 "INSERT INTO tbFACADetail (CASequence, CANum, ItemID, UomID, Quantity, UnitCost, DeptId, EmpID) "
                 "VALUES ('S3', 'RR-1', '200', '1', 5, 10, '0203', 'E1')",
                 "INSERT INTO tbFACADetail (CASequence, CANum, ItemID, UomID, Quantity, UnitCost, DeptId, EmpID) "
                 "VALUES ('S4', 'RR-2', '100', '1', 1, 900, '0203', 'E1')",
                 "INSERT INTO tbFACADetail (CASequence, CANum, ItemID, UomID, Quantity, UnitCost, DeptId, EmpID) "
                 "VALUES ('S5', 'RR-3', '100', '1', 1, 100, '0203', 'E1')",
                 "INSERT INTO tbFAAssetManager (RecordNumber, ItemID, Posted, PropNum, CANum, DeptID, EmpID, UnitCost) "
                 "VALUES ('11', '100', 1, 'P-11', 'RR-1', '0203', 'E1', 1500)",
                 "INSERT INTO tbFAAssetManager (RecordNumber, ItemID, Posted, PropNum, CANum, DeptID, EmpID, UnitCost) "
                 "VALUES ('12', '100', 1, 'P-12', 'RR-1', '0203', 'E1', 1500)",
                 "INSERT INTO tbFAAssetManager (RecordNumber, ItemID, Posted, PropNum, CANum, DeptID, EmpID, UnitCost) "
                 "VALUES ('13', '300', 1, 'P-13', 'RR-1', '0301', 'E2', 250.5)",
                 "INSERT INTO tbFAMemoReceipt (MemoReceiptNum, CANum, DeptID, MemoReceiptDate, RecipientID, Designation, "
                 "Remarks, ItemID, Flag, RecordNumber) VALUES ('MR-5', 'RR-1', '0203', '2023-08-01', 'E1', 'NURSE', 'OLD', "
                 "'100', '1', '11')",
                 "INSERT INTO tbFAMemoReceipt (MemoReceiptNum, CANum, DeptID, MemoReceiptDate, RecipientID, Designation, "
                 "Remarks, ItemID, Flag, RecordNumber) VALUES ('MR-5', 'RR-1', '0203', '2023-08-01', 'E1', 'NURSE', 'OLD', "
                 "'100', '1', '12')",
                 "INSERT INTO tbFAMemoReceipt (MemoReceiptNum, CANum, DeptID, MemoReceiptDate, RecipientID, Designation) "
                 "VALUES ('MR-9', 'RR-2', '0203', '2023-07-01', 'E2', 'CLERK')",
                 "INSERT INTO tbFAAssetTransfer (Serial, PropNum, MRNum, posted) VALUES ('1', 'P-11', 'MR-5', 1)",
                 "INSERT INTO tbFAAssetTransfer (Serial, PropNum, MRNum, posted) VALUES ('2', 'P-1', 'MR-5', 1)" })
            conn().execute(QLatin1String(sql));
    }
    void TearDown() override
    {
        // A test may end with the window still open, so it is released here before the base class
        // takes down what the window works on.
        if (frmMemoReceipt::exists())
            frmMemoReceipt::release();
        MovementsTest::TearDown();
    }
    // The reference stays good only until the window is released, so no test may keep it beyond
    // TearDown.
    frmMemoReceipt& open()
    {
        EXPECT_TRUE(openers::open(QStringLiteral("frmMemoReceipt"), {}));
        frmMemoReceipt& f = frmMemoReceipt::instance();
        // Lets waiting events finish, so that the tests read the window after it has loaded its
        // list.
        testsupport::settle();
        return f;
    }
    static QStringList lines(const frmMemoReceipt& f, int from = 0)
    {
        return testsupport::gridRows(f.gridMemo, 1).mid(from);
    }
    // Return after the text starts the box's own action, a search or a check of the number.
    // Setting the text alone does not send that key.
    static void enter(QLineEdit* box, const QString& text)
    {
        box->setText(text);
        testsupport::pressKey(box, Qt::Key_Return);
    }
    // Packs the window's state into six characters: one digit each for Edit, Save, Print and
    // Cancel, then E and G when the entry frame and the grid are enabled. So 1000-- is browsing
    // with only Edit available, and 0101EG is editing with Save and Cancel.
    static QString buttons(const frmMemoReceipt& f)
    {
        QString s;
        for (const QPushButton* b : { f.cmdEdit, f.cmdSave, f.cmdPrint, f.cmdCancel })
            s += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s + (f.fraEntry->isEnabled() ? "E" : "-") + (f.gridMemo->isEnabled() ? "G" : "-");
    }
    QStringList receipts()
    {
        // Ordered by receipt and record number, so the comparisons do not depend on the order in
        // which rows were inserted.
        return rowsOf("SELECT MemoReceiptNum, CANum, DeptID, RecipientID, Designation, Remarks, ItemID, Flag, "
                      "RecordNumber FROM tbFAMemoReceipt ORDER BY MemoReceiptNum, RecordNumber");
    }
};

TEST_F(MemoReceiptTest, TheSearchModesAndTheLinesOfPostedReports)
{
    // Records the arguments of the list procedure, which shows the search mode the window chose as
    // well as the rows that came back.
    testsupport::ProcedureSpy spy(QStringLiteral("spFA_ReportMemoReceipt"));
    frmMemoReceipt& f = open();
    // Opening lists everything: only fixed-asset lines of posted reports, each with its receipt.
    EXPECT_EQ(spy.callTexts().value(0), QStringLiteral("4|||"));
    // The SYRINGE line is left out for its item type and RR-3 for its status. MR-5 gives one line
    // of quantity 2.0 although it has two rows. The last column takes the receipt's recipient
    // first: RR-2 shows E2 from MR-9, though its own line names E1. Without a receipt the line's
    // own employee is shown.
    EXPECT_EQ(testsupport::gridRows(f.gridMemo),
              (QStringList{ "RR-1|PO-1|100|XRAY MACHINE|UNIT|2.0|1,500.00|0203|RADIOLOGY|MR-5|E1",
                            "RR-1|PO-1|300|MONITOR|UNIT|1.0|250.50|0301|PHARMACY||E2",
                            "RR-2|PO-2|100|XRAY MACHINE|UNIT|1.0|900.00|0203|RADIOLOGY|MR-9|E2" }));
    EXPECT_EQ(buttons(f), QStringLiteral("1000--"));
    // Rows of 300 twips, the heading's too (within a pixel's rounding).
    for (int row : { 0, 1, 3 })
        EXPECT_NEAR(f.gridMemo->RowHeight(row), 300, 15) << row;
    picture(&f, "frmMemoReceipt");

    struct Case { const char* r; const char* d; const char* m; const char* call; };
    // The first digit is the mode, followed by report, department and receipt number. One box
    // alone gives 1, 2 or 5, all three give 3, and report with department gives 6. Other pairs and
    // a blank entry fall back to 4, which passes no values at all. The leading blank in " RR-1" is
    // passed on unchanged.
    const Case cases[] = { { " RR-1", "", "", "1| RR-1||" },          { "", "0203", "", "2||0203|" },
                           { "", "", "MR-9", "5|||MR-9" },            { "RR-1", "0203", "MR-5", "3|RR-1|0203|MR-5" },
                           { "RR-1", "0203", "", "6|RR-1|0203|" },    { "RR-1", "", "MR-5", "4|||" },
                           { "", "0203", "MR-5", "4|||" },            { " ", "", "", "4|||" } };
    for (const Case& c : cases) {
        // Changing the report or department box loads the list by itself. The blockers stop that,
        // so the single call seen below comes from Load_MemoReceipt().
        QSignalBlocker a(f.txtCANum), b(f.txtDepartmentID);
        f.txtCANum->setText(QLatin1String(c.r));
        f.txtDepartmentID->setText(QLatin1String(c.d));
        f.txtMemoNum->setText(QLatin1String(c.m));
        // Drops whatever calls were made while the boxes were being filled.
        spy.calls.clear();
        f.Load_MemoReceipt();
        EXPECT_EQ(spy.callTexts(), QStringList{ QLatin1String(c.call) }) << c.r << "/" << c.d << "/" << c.m;
    }
    // A search by receipt number lists its report and department.
    enter(f.txtMemoNum, QStringLiteral("MR-9"));
    EXPECT_EQ(testsupport::gridRows(f.gridMemo), (QStringList{ "RR-2|PO-2|100|XRAY MACHINE|UNIT|1.0|900.00|0203|RADIOLOGY|MR-9|E2" }));
    // A search without a result leaves the list as it was.
    f.txtMemoNum->clear();
    enter(f.txtCANum, QStringLiteral("RR-3"));
    // The one line still shown is that of MR-9 from the search before.
    EXPECT_EQ(testsupport::gridRows(f.gridMemo).size(), 1);
    enter(f.txtCANum, QStringLiteral("  "));
    EXPECT_EQ(ui::seam::lastMessage()->text, QStringLiteral("CA number is left blank."));
}

TEST_F(MemoReceiptTest, SelectingALineLoadsItsReceiptAndTheSaveReplacesItsUnitRows)
{
    frmMemoReceipt& f = open();
    enter(f.txtCANum, QStringLiteral("RR-1"));
    // The heading and the two fixed-asset lines of RR-1.
    ASSERT_EQ(f.gridMemo->Rows(), 3);
    testsupport::clickAtCentre(f.cmdEdit);
    EXPECT_EQ(buttons(f), QStringLiteral("0101EG"));
    testsupport::doubleClickRow(f.gridMemo, 1);
    // The department box changed: the list is reloaded for the report and department; EDIT and PRINT/SAVE stay.
    EXPECT_EQ(testsupport::gridRows(f.gridMemo),
              (QStringList{ "RR-1|PO-1|100|XRAY MACHINE|UNIT|2.0|1,500.00|0203|RADIOLOGY|MR-5|E1" }));
    EXPECT_EQ(f.gridMemo->TextMatrix(1, 0), QStringLiteral("-->"));
    // Reloading the list has put the window back in the browse state, now with Print enabled
    // because a receipt is loaded. Edit has to be pressed again before anything can be changed.
    EXPECT_EQ(buttons(f), QStringLiteral("1010--"));
    EXPECT_EQ(f.txtMN->text(), QStringLiteral("MR-5"));
    EXPECT_EQ(f.txtRecipient->text(), QStringLiteral("CRUZ, ANA"));
    EXPECT_EQ(f.txtDesignation->text(), QStringLiteral("NURSE"));
    EXPECT_EQ(f.dtMemoDate->Value(), QDate(2023, 8, 1));
    EXPECT_EQ(f.MemoLoaded, QStringLiteral("1"));
    testsupport::clickAtCentre(f.cmdEdit);
    EXPECT_EQ(buttons(f), QStringLiteral("0101EG"));
    EXPECT_EQ(f.txtDesignation->text(), QStringLiteral("NURSE"));

    // Its own number passes though two unit rows carry it; another receipt's number does not.
    enter(f.txtMN, QStringLiteral("MR-5"));
    EXPECT_FALSE(ui::seam::messageTexts().join("|").contains("already exist"));
    // MR-9 belongs to RR-2, so the save refuses it. The check lets a number pass only when the
    // rows carrying it are those of the receipt being edited.
    f.txtMN->setText(QStringLiteral("MR-9"));
    testsupport::clickAtCentre(f.cmdSave);
    EXPECT_EQ(ui::seam::lastMessage()->text, QStringLiteral("Memorandum receipt number MR-9 already exist."));
    // A new number, blanks around it; remarks ending in line breaks.
    f.txtMN->setText(QStringLiteral(" MR-6 "));
    f.txtDesignation->setText(QStringLiteral("HEAD NURSE"));
    f.txtRemarks->setPlainText(QStringLiteral(" FOR WARD 3 \n\n"));
    testsupport::clickAtCentre(f.cmdSave);
    EXPECT_EQ(ui::seam::lastMessage()->text, QStringLiteral("Memorandum receipt has been successfully saved."));
    // The number is stored without its blanks, while the remarks lose only the line breaks at
    // their end and keep the blanks around the text. Both MR-5 rows are replaced, still for units
    // 11 and 12, and MR-9 is untouched.
    EXPECT_EQ(receipts(), (QStringList{ "MR-6|RR-1|0203|E1|HEAD NURSE| FOR WARD 3 |100|1|11",
                                        "MR-6|RR-1|0203|E1|HEAD NURSE| FOR WARD 3 |100|1|12",
                                        "MR-9|RR-2|0203|E2|CLERK|<null>|<null>|<null>|<null>" }));
    // Only the transfer of that report's asset takes the new number.
    EXPECT_EQ(rowsOf("SELECT Serial, MRNum FROM tbFAAssetTransfer ORDER BY Serial"), (QStringList{ "1|MR-6", "2|MR-5" }));
    // Back to the whole list, browse state.
    EXPECT_EQ(f.gridMemo->Rows(), 4);
    EXPECT_EQ(buttons(f), QStringLiteral("1000--"));
    EXPECT_TRUE(f.txtCANum->text().isEmpty());
}

TEST_F(MemoReceiptTest, ALineWithoutAReceiptGetsOneRowAndPrintsIt)
{
    testsupport::ShownReport shown;
    watchReport(shown, "memo_receipt");
    frmMemoReceipt& f = open();
    // The report and department typed in the search boxes list their lines;
    // selecting one then keeps the window in the edit state.
    f.txtCANum->setText(QStringLiteral("RR-1"));
    // No Return is sent: the change of text alone reloads the list. As the department is already
    // set, the double click below does not change it, so no reload ends the edit state.
    f.txtDepartmentID->setText(QStringLiteral("0301"));
    ASSERT_EQ(f.gridMemo->Rows(), 2);
    testsupport::clickAtCentre(f.cmdEdit);
    testsupport::doubleClickRow(f.gridMemo, 1);  // RR-1, PHARMACY: no receipt yet
    EXPECT_TRUE(f.txtMN->text().isEmpty());
    EXPECT_EQ(f.txtRecipientID->text(), QStringLiteral("E2"));
    // With no receipt to take a date from, the box shows 10 August 2023, not a stored date.
    EXPECT_EQ(f.dtMemoDate->Value(), QDate(2023, 8, 10));
    EXPECT_EQ(buttons(f), QStringLiteral("0111EG"));
    f.txtMN->setText(QStringLiteral("MR-7"));
    f.txtDesignation->setText(QStringLiteral("PHARMACIST"));
    ui::seam::answers({ ui::vbYes, ui::vbOK });  // no remarks: go on
    // Print in the edit state saves the entry first and then prints it, so the row and the report
    // are both checked after this one click.
    testsupport::clickAtCentre(f.cmdPrint);
    // RecordNumber stays null although unit 13 belongs to this line. A line that had no receipt
    // gets a single row without a unit number.
    EXPECT_EQ(rowsOf("SELECT MemoReceiptNum, CANum, DeptID, RecipientID, Designation, Remarks, RecordNumber, UserID "
                     "FROM tbFAMemoReceipt WHERE MemoReceiptNum = 'MR-7'"),
              (QStringList{ "MR-7|RR-1|0301|E2|PHARMACIST||<null>|U1" }))
        << ui::seam::messageTexts().join("|").toStdString();
    ASSERT_TRUE(shown.shown) << ui::seam::messageTexts().join("|").toStdString();
    EXPECT_EQ(shown.caption, QStringLiteral("Memorandum Receipt for Equipment, Semi-expendable and Non-expendable Property"));
    EXPECT_EQ(shown.values, (QStringList{ "ST. LUKE HOSPITAL", "12 Main Street", "U1", "", "7", "RR-1", "0301", "" }));
    // P-13 is printed although the new row names no unit, so the report cannot depend on the
    // receipt's RecordNumber to find the asset.
    for (const char* s : { "MR-7", "REYES, BEN", "PHARMACY", "P-13", "MONITOR", "250.50" })
        EXPECT_TRUE(shown.text.contains(QLatin1String(s))) << s << " in " << shown.text.toStdString();
    EXPECT_EQ(buttons(f), QStringLiteral("1000--"));
}

TEST_F(MemoReceiptTest, ASaveNeedsASelectedLineAndAFailedSaveChangesNothing)
{
    frmMemoReceipt& f = open();
    // After an RR search the department is empty: no receipt with an empty department is written.
    enter(f.txtCANum, QStringLiteral("RR-1"));
    testsupport::clickAtCentre(f.cmdEdit);
    // The boxes are all filled, so the line that was not selected is the only reason left for the
    // refusal.
    f.txtMN->setText(QStringLiteral("MR-8"));
    f.txtRecipientID->setText(QStringLiteral("E1"));
    f.txtDesignation->setText(QStringLiteral("X"));
    f.txtRemarks->setPlainText(QStringLiteral("Y"));
    testsupport::clickAtCentre(f.cmdSave);
    EXPECT_TRUE(ui::seam::lastMessage()->text.startsWith(QStringLiteral("Select the line")));
    // Still the three rows from the set-up.
    EXPECT_EQ(receipts().size(), 3);

    testsupport::doubleClickRow(f.gridMemo, 1);
    // Selecting the line reloaded the list and ended the edit state, so Edit is pressed a second
    // time.
    testsupport::clickAtCentre(f.cmdEdit);
    f.txtMN->setText(QStringLiteral("MR-8"));
    const QStringList before = receipts();
    {
        // The insert fails only inside this block. The save also has to replace the old MR-5 rows
        // and renumber a transfer, so the checks below show that none of this remains after an
        // error.
        testsupport::FailingProcedure failing(QStringLiteral("spFA_InsertMemoReceipt"), QStringLiteral("disk full"));
        testsupport::clickAtCentre(f.cmdSave);
    }
    EXPECT_EQ(ui::seam::lastMessage()->text, QStringLiteral("disk full"));
    EXPECT_EQ(receipts(), before);
    EXPECT_EQ(rowsOf("SELECT MRNum FROM tbFAAssetTransfer ORDER BY Serial"), (QStringList{ "MR-5", "MR-5" }));
    // The typed number and the Save button stay as they were, so the user can try again.
    EXPECT_EQ(f.txtMN->text(), QStringLiteral("MR-8"));
    EXPECT_TRUE(f.cmdSave->isEnabled());

    // A receipt numbered by another workstation after the window's check: the
    // save checks again under the receipt counter's row and writes nothing.
    database().openAnother()->execute("INSERT INTO tbFAMemoReceipt (MemoReceiptNum, CANum, DeptID) VALUES ('MR-8', 'RR-2', '0301')");
    // Calls the save directly with a receipt built by hand. Through the window, its own check of
    // the number would refuse first and the second check would never be reached.
    memoreceipt::Receipt r;
    r.number = QStringLiteral("MR-8");
    r.rr = QStringLiteral("RR-1");
    r.dept = QStringLiteral("0203");
    r.date = QDate(2023, 8, 10);
    // The transaction is never committed, so this attempt leaves nothing behind.
    db::Transaction t(conn());
    EXPECT_THROW(memoreceipt::save(conn(), r), memoreceipt::NumberTaken);
}

TEST_F(MemoReceiptTest, CloseAsksOnlyWithAPendingEntryAndShowsThePostingWindow)
{
    int shownLookUp = 0;
    // Takes the place of the posting window, so the test can count how often it is opened and see
    // the arguments without showing it.
    testsupport::OpenerStub lookUp(QStringLiteral("frmAssetManagerLookUp"), [&](const QVariantMap& a) {
        // Shown modeless, no member set.
        EXPECT_EQ(a, (QVariantMap{ { openers::kModal, false } }));
        ++shownLookUp;
    });
    frmMemoReceipt& f = open();
    testsupport::clickAtCentre(f.cmdEdit);
    f.txtMN->setText(QStringLiteral("MR-1"));  // a number alone is no pending entry
    // The designation is what turns the entry into a pending one and makes Close ask.
    f.txtDesignation->setText(QStringLiteral("NURSE"));
    ui::seam::answers({ ui::vbNo });
    testsupport::clickAtCentre(f.cmdClose);
    EXPECT_EQ(ui::seam::lastMessage()->text, QStringLiteral("There is a pending entry. Do you want to close it now?"));
    // After No the window stays and the posting window is not opened.
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(shownLookUp, 0);
    ui::seam::answers({ ui::vbYes });
    testsupport::clickAtCentre(f.cmdClose);
    EXPECT_EQ(shownLookUp, 1);

    // The close box neither asks nor shows the posting window.
    frmMemoReceipt& again = open();
    testsupport::clickAtCentre(again.cmdEdit);
    again.txtDesignation->setText(QStringLiteral("NURSE"));
    // Counted before closing, since a question would add a message and make the later count
    // higher.
    const auto asked = ui::seam::messages().size();
    // Closes the window the way its close box does and not through the Close button. The posting
    // window's count therefore stays at 1.
    again.close();
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(ui::seam::messages().size(), asked);
    EXPECT_EQ(shownLookUp, 1);
}

TEST_F(MemoReceiptTest, CloseLeavesThePostingWindowOpenBesideTheMainWindow)
{
    frmMemoReceipt& f = open();
    testsupport::clickAtCentre(f.cmdClose); // nothing pending: no question
    EXPECT_FALSE(f.isVisible());
    ASSERT_TRUE(frmAssetManagerLookUp::exists());
    frmAssetManagerLookUp& posting = frmAssetManagerLookUp::instance();
    EXPECT_TRUE(posting.isVisible()); // the click came back while it stands open
    EXPECT_EQ(posting.windowModality(), Qt::NonModal);
    // A modal posting window would be in this list, and the click above would not have come back
    // until it was closed.
    EXPECT_FALSE(ui::seam::modalsShown().contains("frmAssetManagerLookUp"));
    // TearDown releases only the receipt window, so the posting window has to be closed here.
    posting.Unload();
}

} // namespace
