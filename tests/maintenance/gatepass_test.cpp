// Gate passes: the list's commands against each status with their log
// lines, the asset entry as the register browser hands it assets and as the
// list edits it, the free-item window in both modes, and the printed pass.
#include "controls/gridentry.h"
#include "foundation/mod_Report.h"
#include "foundation/openers.h"
#include "maintenance/frmGatePass.h"
#include "maintenance/frmGatePassDetails.h"
#include "maintenance/frmGatePassHeader.h"
#include "maintenance/maintenance_fixture.h"
#include "reporting/printing.h"
#include "reporting/report.h"
#include "server/document_version.h"
#include "support/openers_stub.h"
#include "support/procedure_spy.h"
#include "support/search_window.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Shared ground for the gate pass tests. Passes are seeded straight into the tables so that a test
// can start from any status: NULL or "0" is open, "2" is cancelled and "3" is returned.
class GatePassTest : public MaintenanceTest {
protected:
    // Stores a pass with a single asset line. D01 is the requesting and D02 the returning
    // department, and the return date is three days after the request, so day(1) gives 4 December.
    void seedPass(const char* number, const QVariant& status, const QDateTime& requested, const char* requisitioner = "E001")
    {
        conn().execute("INSERT INTO tbFAGatePass (GatePassNum, RequisitionerID, DepartmentID, RDepartmentID, RequestDate, "
                       "ReturnDate, Status) VALUES (?, ?, 'D01', 'D02', ?, ?, ?)",
                       { QString::fromLatin1(number), QString::fromLatin1(requisitioner), requested, requested.addDays(3), status });
        conn().execute("INSERT INTO tbfagatepassdetail (GatePassNum, GLCode, propNum, rrnum, Quantity, remarks, LineOrder) "
                       "VALUES (?, '100', '1061-2021-0001', 'CA-7', 1, 'For repair', 1)",
                       { QString::fromLatin1(number) });
    }
    // Runs `body` inside the modal list.
    void withList(const std::function<void(frmGatePassHeader&)>& body)
    {
        // The checks in the body run only if the window opens, so this flag turns a list that
        // never appeared into a failure.
        bool shown = false;
        ui::seam::onModal("frmGatePassHeader", [&](QWidget* w) {
            shown = true;
            body(*static_cast<frmGatePassHeader*>(w));
        });
        // The list is modal, so this call returns after the body has run and the window has
        // closed. That lets callers read locals filled by the body. A failed ASSERT leaves this
        // helper, not the calling test.
        ASSERT_TRUE(openers::open(QStringLiteral("frmGatePassHeader"), { { openers::kModal, true } }));
        EXPECT_TRUE(shown);
    }
    // Row 0 holds the headings, so reading starts at 1. An empty list still has one blank row and
    // comes back as one empty string, not as an empty QStringList.
    static QStringList numbers(frmGatePassHeader& f)
    {
        QStringList out;
        for (int r = 1; r < f.gridMaintenance->Rows(); ++r)
            out << f.gridMaintenance->TextMatrix(r, 1);
        return out;
    }
    static void select(frmGatePassHeader& f, const QString& number)
    {
        // indexOf counts from 0 and the grid's data from 1: with "1" and "2" listed, "2" has index
        // 1 and sits in row 2. A number that is not listed gives -1 + 1 = 0, the heading row, so
        // callers should select only listed passes.
        f.gridMaintenance->setRow(int(numbers(f).indexOf(number)) + 1);
        f.gridMaintenance_Click();
    }
    // A NULL status reads as "<null>", which keeps it apart from an empty one.
    QString status(const char* number) { return valueOf("SELECT COALESCE(Status, '<null>') FROM tbFAGatePass WHERE GatePassNum = ?", { QString::fromLatin1(number) }); }
    void TearDown() override
    {
        // The free-item tests open this window without waiting for it, so it can outlive the test
        // body. It is released before the base class takes down what the fixture set up.
        frmGatePass::release();
        MaintenanceTest::TearDown();
    }
};

// A moment in December 2026, at 9:00 unless an hour is given. The hour matters where a date range
// must include the whole of its last day.
const QDateTime day(int d, int h = 9) { return QDateTime(QDate(2026, 12, d), QTime(h, 0)); }

TEST_F(GatePassTest, ListCommandsAgainstEachStatusWithTheirLogLines)
{
    seedPass("1", QVariant(QMetaType(QMetaType::QString)), day(1)); // NULL status: open
    seedPass("2", "0", day(2), "E002");
    seedPass("3", "2", day(3, 18));
    seedPass("4", "3", day(4));
    withList([&](frmGatePassHeader& f) {
        EXPECT_EQ(f.caption(), "Gate Pass Request List");
        // The list opens on the open passes: the NULL and the "0" status are in, the cancelled 3
        // and the returned 4 are not.
        EXPECT_EQ(numbers(f), QStringList({ "1", "2" }));
        EXPECT_EQ(f.gridMaintenance->TextMatrix(1, 3), "DELA CRUZ, JUAN M");
        EXPECT_EQ(f.gridMaintenance->TextMatrix(2, 3), "SANTOS,  L"); // a NULL first name reads as empty
        EXPECT_EQ(f.gridMaintenance->TextMatrix(1, 5), "RADIOLOGY");
        EXPECT_EQ(f.gridMaintenance->TextMatrix(1, 6), "12/01/2026");
        EXPECT_EQ(f.gridMaintenance->TextMatrix(1, 11), "0");
        select(f, "2");
        EXPECT_EQ(f.gridMaintenance->TextMatrix(2, 0), "---->");
        picture(&f, "frmGatePassHeader.png");

        // 18:00 on the To day is inside the range.
        testsupport::clickAtCentre(f.chkCancelled);
        f.dtCDate1->setValue(QDate(2026, 12, 3));
        f.dtCDate2->setValue(QDate(2026, 12, 3));
        testsupport::clickAtCentre(f.cmdCancelledSearch);
        EXPECT_EQ(numbers(f), QStringList({ "3" }));
        select(f, "3");
        // The commands are triggered although the pass is cancelled, so the refusal has to come
        // from the command itself. Each has its own wording, and printing is refused too.
        for (const auto& [key, text] : { std::pair { "EDIT", "You can no longer edit because it was already cancelled." },
                                         { "POST", "You can no longer update this because it was already cancelled." },
                                         { "CANCEL", "You can no longer cancel because it was already cancelled." },
                                         { "PRINT", "You can no longer print because it was already cancelled." } }) {
            f.button(QLatin1String(key))->trigger();
            EXPECT_EQ(ui::seam::lastMessage()->text, text) << key;
        }
        // The two boxes exclude each other: ticking this one must untick Cancelled and hide its
        // date range.
        testsupport::clickAtCentre(f.chkDone);
        EXPECT_FALSE(f.chkCancelled->isChecked());
        EXPECT_TRUE(f.fraCancelled->isHidden());
        f.dtDDate1->setValue(QDate(2026, 12, 4));
        f.dtDDate2->setValue(QDate(2026, 12, 4));
        testsupport::clickAtCentre(f.cmdSearch);
        EXPECT_EQ(numbers(f), QStringList({ "4" }));
        select(f, "4");
        // PRINT is left out of this set because a returned pass can still be printed.
        for (const auto& [key, text] : { std::pair { "EDIT", "You can no longer edit because it was already returned." },
                                         { "POST", "You can no longer update this because it is already returned." },
                                         { "CANCEL", "You can no longer cancel because it was already returned." } }) {
            f.button(QLatin1String(key))->trigger();
            EXPECT_EQ(ui::seam::lastMessage()->text, text) << key;
        }
        // A returned pass prints; the log names it only because it loaded.
        QString caption;
        QStringList values;
        ui::seam::onModal("frmReportViewer", [&](QWidget* w) {
            caption = w->windowTitle();
            // The parameters are read while the viewer is open, when the report is loaded. Their
            // order is part of the check: hospital name, address, pass number.
            for (const reporting::ParameterField& p : std::as_const(*gReport).parameterFields())
                values << p.currentValue().toString();
        });
        f.button("PRINT")->trigger();
        EXPECT_EQ(caption, "Gate Pass Request");
        EXPECT_EQ(values, QStringList({ "SAINT LUKE GENERAL HOSPITAL", "123 Rizal Avenue, Quezon City", "4" }));
        // With the report file gone, the second print must end in a message. The log checked at
        // the end holds a single print line for pass 4, so the failed attempt leaves no entry.
        QFile::remove(tempFolder() + "/Reports/GatePass1.rpt");
        f.button("PRINT")->trigger();
        EXPECT_TRUE(ui::seam::lastMessage()->text.endsWith(" not exists. Please contact IT Department."));

        // Refreshing leaves the returned passes and brings back the open ones, without which "1"
        // could not be selected.
        f.button("REFRESH")->trigger();
        select(f, "1");
        // The answer is queued before the trigger because the question is asked while the command
        // runs. The same holds for the other queued answers.
        ui::seam::answer(ui::vbYes);
        f.button("POST")->trigger();
        EXPECT_EQ(ui::seam::lastMessage()->text, "Item(s) updated.");
        select(f, "2");
        // Cancelling takes two answers: OK for the first box, then the real decision. No leaves
        // the status at "0"; the second round with Yes turns it into "2".
        ui::seam::answers({ ui::vbOK, ui::vbNo });
        f.button("CANCEL")->trigger();
        EXPECT_EQ(status("2"), "0");
        ui::seam::answers({ ui::vbOK, ui::vbYes });
        f.button("CANCEL")->trigger();
        EXPECT_EQ(ui::seam::lastMessage()->text, "Gate pass details has been cancelled.");
        // Pass 1 is now returned and pass 2 cancelled, so no open pass is left and the grid shows
        // its blank row.
        EXPECT_TRUE(numbers(f) == QStringList({ "" }));
        // An empty list: nothing happens, without a message.
        ui::seam::clearMessages();
        f.button("EDIT")->trigger();
        EXPECT_TRUE(ui::seam::messages().isEmpty());
    });
    EXPECT_EQ(status("1"), "3");
    EXPECT_EQ(status("2"), "2");
    // The log lines are not in the order of the actions here: the print came first, then the
    // posting, then the cancelling.
    EXPECT_EQ(userLog(), "Cancelled gate pass : 2;Posted gate pass : 1;Printed gate pass : 4");
}

TEST_F(GatePassTest, APassPostedElsewhereIsRefused)
{
    seedPass("1", "0", day(1));
    withList([&](frmGatePassHeader& f) {
        // A second connection returns the pass after the list was read, so the grid still shows it
        // as open. The cancel has to look at the stored status, not at the row on screen.
        database().openAnother()->execute("UPDATE tbFAGatePass SET Status = '3'");
        select(f, "1");
        ui::seam::answers({ ui::vbOK, ui::vbYes });
        f.button("CANCEL")->trigger();
        EXPECT_EQ(ui::seam::lastMessage()->text, "You can no longer cancel because it was already returned.");
        // The refusal also reloads the list, which drops the pass that is no longer open.
        EXPECT_EQ(numbers(f), QStringList({ "" }));
    });
    EXPECT_EQ(status("1"), "3");
    EXPECT_EQ(userLog(), "");
}

TEST_F(GatePassTest, NewKeepsTheListAndTheHandedAssetsAreSavedOneUnitEachWithTheUser)
{
    QVariantMap browser;
    {
        // The stub takes the place of the asset browser and keeps the arguments it was opened
        // with. The inner block limits it to the NEW command.
        testsupport::OpenerStub stub(QStringLiteral("frmAssetManager"), [&](const QVariantMap& a) {
            browser = a;
            EXPECT_TRUE(frmGatePassHeader::instance().isVisible()); // the list stays under the asset list
        });
        withList([&](frmGatePassHeader& f) { f.button("NEW")->trigger(); });
    }
    EXPECT_EQ(browser.value("ModeForm").toString(), "GATEPASS");

    // The next number, 70001, does not fit in 16 bits, so the test also shows that the sequence is
    // carried in a wider type.
    conn().execute("UPDATE tbFALastSequence SET GatePassSequence = 70000");
    bool saved = false;
    ui::seam::onModal("frmGatePassDetails", [&](QWidget* w) {
        auto& f = *static_cast<frmGatePassDetails*>(w);
        EXPECT_EQ(f.txtGatePassNum->text(), "AUTO");
        EXPECT_EQ(f.gridDepartment->Rows(), 5);
        f.txtRequisitionerID->setText("E001");
        // Number and name are set together because the test fills the boxes directly instead of
        // going through a look-up.
        f.txtRequisitioner->setText("DELA CRUZ, JUAN M");
        f.txtDepartmentID->setText("D01");
        f.txtDepartment->setText("RADIOLOGY");
        f.dtReturnDate->setValue(QDate(2026, 12, 28));
        picture(&f, "frmGatePassDetails.png");
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::lastMessage()->text, "Remarks is left blank.");
        f.txtRemarks->setText(" ");
        // 20 December is refused and the 21st, set below, is accepted, so the limit lies between
        // these two days.
        f.dtRequestDate->setValue(QDate(2026, 12, 20));
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::lastMessage()->text, "Request Date is invalid.");
        f.dtRequestDate->setValue(QDate(2026, 12, 21));
        f.txtRemarks->setText("For calibration");
        ui::seam::answers({ ui::vbYes, ui::vbNo });
        testsupport::clickAtCentre(f.cmdSave);
        // The window hides itself only after a successful save, so its visibility at this point
        // tells whether the save went through. It is kept in a local for the check after the modal
        // call.
        saved = !f.isVisible();
    });
    // The third asset has no GL code. The window takes it in the grid, but the checks below expect
    // two stored lines, so a line without a code is left out of the pass.
    ASSERT_TRUE(openers::open(QStringLiteral("frmGatePassDetails"),
                              { { "action", "ADD" }, { "initGrid", "1" },
                                { "gridDepartment", assets({ asset("1061-2021-0001", "100", "X-RAY MACHINE", "RADIOLOGY"),
                                                             asset("1061-2021-0002", "200", "WHEELCHAIR", "PHARMACY"),
                                                             asset("1061-2021-0003", "", "NO CODE", "PHARMACY") }) },
                                { openers::kModal, true } }));
    EXPECT_TRUE(saved);
    // The returning department equals the requesting one, D01, although the test never entered it.
    EXPECT_EQ(rowsOf("SELECT GatePassNum, RequisitionerID, DepartmentID, RDepartmentID, Status, UserID FROM tbFAGatePass"),
              QStringList({ "70001|E001|D01|D01|0|" + gEmployeeCode }));
    // The remark typed once is copied to both lines, and each asset goes out as one unit.
    EXPECT_EQ(rowsOf("SELECT GLCode, propNum, rrnum, COALESCE(CAST(Quantity AS VARCHAR(10)), '-'), remarks FROM tbfagatepassdetail "
                     "ORDER BY LineOrder"),
              QStringList({ "100|1061-2021-0001|CA-7|1|For calibration", "200|1061-2021-0002|CA-7|1|For calibration" }));
    // The sequence moves by one for the whole pass, not by one for each line.
    EXPECT_EQ(valueOf("SELECT GatePassSequence FROM tbFALastSequence"), "70001");
    EXPECT_EQ(userLog(), "Saved gate pass : 70001");

    // Edit from the list: the return date and every line's remarks.
    withList([&](frmGatePassHeader& f) {
        // This handler must be in place before EDIT is triggered, because that call does not
        // return until the details window has closed.
        ui::seam::onModal("frmGatePassDetails", [&](QWidget* w) {
            auto& d = *static_cast<frmGatePassDetails*>(w);
            EXPECT_EQ(d.txtGatePassNum->text(), "70001");
            EXPECT_EQ(d.txtRemarks->text(), "For calibration");
            // While editing, the requisitioner is locked; the test changes the return date and the
            // remarks.
            EXPECT_FALSE(d.txtRequisitionerID->isEnabled());
            EXPECT_EQ(d.gridDepartment->TextMatrix(2, 6), "CA-7");
            EXPECT_EQ(d.gridDepartment->TextMatrix(2, 10), "For calibration");
            d.dtReturnDate->setValue(QDate(2027, 1, 4));
            d.txtRemarks->setText("Back in January");
            ui::seam::answer(ui::vbYes);
            testsupport::clickAtCentre(d.cmdSave);
            EXPECT_EQ(ui::seam::lastMessage()->text, "Remarks successfully updated.");
        });
        select(f, "70001");
        f.button("EDIT")->trigger();
    });
    EXPECT_EQ(rowsOf("SELECT DISTINCT remarks FROM tbfagatepassdetail"), QStringList({ "Back in January" }));
    EXPECT_EQ(valueOf("SELECT ReturnDate FROM tbFAGatePass").left(10), "2027-01-04");
    EXPECT_EQ(userLog(), "Edited gate pass : 70001;Saved gate pass : 70001");

    // Edited on another workstation meanwhile: this save is refused and keeps what was typed.
    withList([&](frmGatePassHeader& f) {
        ui::seam::onModal("frmGatePassDetails", [&](QWidget* w) {
            auto& d = *static_cast<frmGatePassDetails*>(w);
            d.txtRemarks->setText("Kept for a week");
            {
                // The other workstation reads the current version and claims it, which makes the
                // version held by the open window out of date. The commit has to come before the
                // save below so that the save can see it. The block ends the transaction and drops
                // the connection first.
                auto other = database().openAnother();
                db::Transaction t(*other);
                docversion::claim(*other, docversion::kGatePass, "70001", docversion::read(*other, docversion::kGatePass, "70001"));
                t.commit();
            }
            ui::seam::answer(ui::vbYes);
            testsupport::clickAtCentre(d.cmdSave);
            EXPECT_EQ(ui::seam::lastMessage()->text,
                      "Gate pass 70001 was changed on another workstation since you opened it. Your changes were not saved; "
                      "close it and open it again to see the other changes.");
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.txtRemarks->text(), "Kept for a week");
            // A refused save leaves the window open with its text, so the test closes it itself to
            // let the modal call return.
            testsupport::clickAtCentre(d.cmdClose);
        });
        select(f, "70001");
        f.button("EDIT")->trigger();
    });
    // The text of the earlier edit is still stored; "Kept for a week" never reached the table.
    EXPECT_EQ(rowsOf("SELECT DISTINCT remarks FROM tbfagatepassdetail"), QStringList({ "Back in January" }));
}

TEST_F(GatePassTest, APassWithoutAssetsIsRefusedAndAFailedLineStoresNothing)
{
    ui::seam::onModal("frmGatePassDetails", [&](QWidget* w) {
        auto& f = *static_cast<frmGatePassDetails*>(w);
        // The remarks are filled in so that the empty asset list is what the save is refused for.
        f.txtRemarks->setText("Out");
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::lastMessage()->text, "There is no asset in the list to let out.");
    });
    ASSERT_TRUE(openers::open(QStringLiteral("frmGatePassDetails"), { { "action", "ADD" }, { "initGrid", "1" } }));

    testsupport::ProcedureSpy spy(QStringLiteral("spFA_SaveGatePassDetail"));
    // Replaces the procedure that stores a line: the first call succeeds and the second throws.
    // The counter lives in the lambda, which must be mutable to keep it between calls. The failure
    // therefore comes in the middle of a save.
    db::ProcedureRegistry::add(QStringLiteral("spFA_SaveGatePassDetail"), [n = 0](db::Connection&, const db::ProcArgs&) mutable {
        if (++n == 2)
            throw db::DbError(QStringLiteral("lost connection"));
        return db::Recordset();
    });
    ui::seam::onModal("frmGatePassDetails", [&](QWidget* w) {
        auto& f = *static_cast<frmGatePassDetails*>(w);
        f.txtRemarks->setText("Out");
        ui::seam::answer(ui::vbYes);
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::lastMessage()->text, "lost connection");
        // After the error the window stays open and keeps its remarks, so the user can try again.
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.txtRemarks->text(), "Out");
    });
    ASSERT_TRUE(openers::open(QStringLiteral("frmGatePassDetails"),
                              { { "action", "ADD" }, { "initGrid", "1" },
                                { "gridDepartment", assets({ asset("P-1", "100", "A", "X"), asset("P-2", "200", "B", "Y") }) } }));
    // Neither the pass nor its number may survive the failed second line. The sequence is back at
    // 0, so the number is not used up.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAGatePass"), "0");
    EXPECT_EQ(valueOf("SELECT GatePassSequence FROM tbFALastSequence"), "0");
    EXPECT_EQ(userLog(), "");
}

// Adds the free-item window, where lines are typed in instead of being handed over as assets. Mode
// "1" enters a new pass and mode "2" finds a stored one. The window is opened without waiting, so
// a test works on it directly from its own body.
class FreeItemGatePassTest : public GatePassTest {
protected:
    frmGatePass& open(const char* mode)
    {
        // EXPECT is used because a gtest ASSERT can only stand in a function that returns void.
        EXPECT_TRUE(openers::open(QStringLiteral("frmGatePass"), { { "ModeForm", QString::fromLatin1(mode) }, { openers::kModal, false } }));
        return frmGatePass::instance();
    }
    // Fills a header that passes the checks, with both the code and the name of each party. Both
    // are needed: the refusal cases below blank a name in one case and a code in another.
    void fillHeader(frmGatePass& f)
    {
        f.txtRequisitionerID->setText("E001");
        f.txtRequisitioner->setText("DELA CRUZ, JUAN M");
        f.txtDepartmentID->setText("D01");
        f.txtDepartment->setText("RADIOLOGY");
        f.txtReturnDeptID->setText("D02");
        f.txtRDepartment->setText("PHARMACY");
    }
    // Types a code into the row's Item No. cell and presses Enter, picking `pick`.
    void enterItem(frmGatePass& f, int row, const QString& code, const QString& pick)
    {
        f.gridGatePass->setRow(row);
        f.gridGatePass->setCol(1);
        f.gridGatePass->setTextMatrix(row, 1, code);
        // The pick has to be waiting before Enter is handled, since the pick list opens inside
        // that call. Key 13 below is the carriage return.
        testsupport::answerNextPick(pick);
        int key = 13;
        f.gridGatePass_EnterKeyDown(key);
    }
};

TEST_F(FreeItemGatePassTest, TwoItemsAreSavedUnderOneNumberAndPrinted)
{
    frmGatePass& f = open("1");
    EXPECT_EQ(f.txtGatePassNum->text(), "AUTO");
    EXPECT_FALSE(f.txtGatePassNum->isEnabled());
    EXPECT_FALSE(f.fraPosting->isHidden());
    EXPECT_TRUE(f.fraPostedAction->isHidden());
    EXPECT_EQ(f.gridGatePass->TextMatrix(0, 2).trimmed(), "Decription");
    fillHeader(f);
    enterItem(f, 1, "100", "X-RAY MACHINE");
    EXPECT_EQ(f.gridGatePass->TextMatrix(1, 2), "X-RAY MACHINE");
    // The cursor skips column 2, which the pick has just filled, and lands on the quantity.
    EXPECT_EQ(f.gridGatePass->Col(), 3);
    f.gridGatePass->setTextMatrix(1, 3, "1");
    f.gridGatePass->setTextMatrix(1, 4, "Lens");
    // Enter in the remarks column of the last row adds a row and moves to its item cell. The grid
    // goes from two rows to three, counting the headings.
    f.gridGatePass->setCol(4);
    int key = 13;
    f.gridGatePass_EnterKeyDown(key); // the last row: a row is added
    EXPECT_EQ(f.gridGatePass->Rows(), 3);
    EXPECT_EQ(f.gridGatePass->Row(), 2);
    EXPECT_EQ(f.gridGatePass->Col(), 1);
    // The same item again is refused: the new row loses its code while the first row keeps its
    // own.
    enterItem(f, 2, "100", "X-RAY MACHINE");
    EXPECT_EQ(ui::seam::lastMessage()->text, "Item was already in the list.");
    EXPECT_EQ(f.gridGatePass->TextMatrix(2, 1), "");
    EXPECT_EQ(f.gridGatePass->TextMatrix(1, 1), "100");
    enterItem(f, 2, "200", "WHEELCHAIR");
    // Row 2 gets a quantity but no remark, which is stored as NULL and read back as "<null>"
    // below.
    f.gridGatePass->setTextMatrix(2, 3, "2");
    picture(&f, "frmGatePass.png");
    // Both answers are No and the pass is stored all the same, so the save does not depend on
    // them.
    ui::seam::answers({ ui::vbNo, ui::vbNo });
    testsupport::clickAtCentre(f.cmdSave);
    EXPECT_EQ(rowsOf("SELECT GatePassNum, DepartmentID, RDepartmentID, Status FROM tbFAGatePass"), QStringList({ "1|D01|D02|0" }));
    // The quantity is cast to a whole number so that the text does not depend on its decimals. The
    // "-" shows that a free item carries no property number.
    EXPECT_EQ(rowsOf("SELECT GLCode, CAST(Quantity AS INTEGER), remarks, COALESCE(propNum, '-') FROM tbfagatepassdetail ORDER BY LineOrder"),
              QStringList({ "100|1|Lens|-", "200|2|<null>|-" }));
    EXPECT_EQ(valueOf("SELECT GatePassSequence FROM tbFALastSequence"), "1");
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(userLog(), "");
}

TEST_F(FreeItemGatePassTest, TypingACodeAndEnterLooksItUpAndMovesToTheQuantity)
{
    frmGatePass& f = open("1");
    f.gridGatePass->setFocus();
    f.gridGatePass->setRow(1);
    f.gridGatePass->setCol(1);
    testsupport::answerNextPick("WHEELCHAIR");
    testsupport::typeInto(f.gridGatePass, "200");
    // Typing opens an editor over the cell, so Enter has to go to the editor and not to the grid.
    testsupport::pressKey(f.gridGatePass->editor(), Qt::Key_Return);
    EXPECT_EQ(f.gridGatePass->TextMatrix(1, 1), "200");
    EXPECT_EQ(f.gridGatePass->TextMatrix(1, 2), "WHEELCHAIR");
    EXPECT_EQ(f.gridGatePass->Col(), 3);
    // Closing the pick list without a choice empties the row's code and name.
    f.gridGatePass->setCol(1);
    testsupport::answerNextPick(QString());
    testsupport::typeInto(f.gridGatePass, "999");
    testsupport::pressKey(f.gridGatePass->editor(), Qt::Key_Return);
    EXPECT_EQ(ui::seam::lastMessage()->text, "No item selected.");
    EXPECT_EQ(f.gridGatePass->TextMatrix(1, 1), "");
    EXPECT_EQ(f.gridGatePass->TextMatrix(1, 2), "");
    // The cursor stays on the item cell, ready for another code.
    EXPECT_EQ(f.gridGatePass->Col(), 1);
}

TEST_F(FreeItemGatePassTest, EntryRefusalsNothingIsSaved)
{
    // Each case starts from an entry that would be accepted, applies its change and names the
    // message that must follow. The text in `what` identifies the case in a failure.
    struct Case {
        const char* what;
        std::function<void(frmGatePass&)> change;
        const char* message;
    };
    const QList<Case> cases {
        { "blank requisitioner", [](frmGatePass& f) { f.txtRequisitioner->setText(" "); }, "Requisitioner was left blank" },
        { "blank department", [](frmGatePass& f) { f.txtDepartment->clear(); }, "Requisitioner's Department was left blank" },
        { "blank returning department", [](frmGatePass& f) { f.txtReturnDeptID->clear(); }, "Returning Department was left blank" },
        { "return before request",
          [](frmGatePass& f) { f.dtReturnDate->setValue(QDate(2026, 12, 20)); }, "Please Check the Return and the Request Date." },
        { "no quantity", [](frmGatePass& f) { f.gridGatePass->setTextMatrix(1, 3, ""); }, "One of the Fields is Missing." },
        { "quantity 0", [](frmGatePass& f) { f.gridGatePass->setTextMatrix(1, 3, "0"); }, "One of the Fields is Missing." },
        { "an earlier row without quantity",
          [](frmGatePass& f) {
              f.gridGatePass->setRows(3);
              f.gridGatePass->setTextMatrix(2, 1, "200");
              f.gridGatePass->setTextMatrix(2, 2, "WHEELCHAIR");
              f.gridGatePass->setRow(2);
              f.gridGatePass->setTextMatrix(1, 3, "");
          },
          "One of the Fields is Missing." },
        { "no item", [](frmGatePass& f) { f.gridGatePass->setTextMatrix(1, 1, ""); }, "One of the Fields is Missing." },
    };
    frmGatePass& f = open("1");
    for (const Case& c : cases) {
        // Clears what the case before left behind. Without it a changed date or an added row would
        // carry over and could cause the refusal in place of the new change.
        f.cmdCancel_Click();
        EXPECT_EQ(f.txtRDepartment->text(), "");
        fillHeader(f);
        f.gridGatePass->setTextMatrix(1, 1, "100");
        f.gridGatePass->setTextMatrix(1, 2, "X-RAY MACHINE");
        f.gridGatePass->setTextMatrix(1, 3, "1");
        c.change(f);
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::lastMessage()->text, c.message) << c.what;
    }
    // Counted once after all cases, so a pass stored by any of them fails the test.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAGatePass"), "0");
}

// What people type into a line's quantity: stored exactly as the cell holds
// it, or refused naming the line's quantity (or, for none, the missing field)
// with nothing stored; never rounded.
TEST_F(FreeItemGatePassTest, EveryTypedQuantityIsStoredAsTypedOrRefusedNamingTheCell)
{
    // The values cover text, a negative number, one with too many digits, a date, a thousands
    // comma and zero. 0.12345 and 7.999999 have more than four decimals, so storing them would
    // mean rounding, and they must be refused.
    const QStringList typed{ "' \" ; -- % _ \\", "-5", "12345678901234567890", "abc", "02/30/26", "1,234.50",
                             "0.12345", "7.999999", "1.5", "0" };
    QStringList taken;
    for (const QString& value : typed) {
        SCOPED_TRACE(value.toStdString());
        // Both tables are emptied for each value, so that a count of 0 further down means this
        // value was refused.
        conn().execute("DELETE FROM tbfagatepassdetail");
        conn().execute("DELETE FROM tbFAGatePass");
        ui::seam::clearMessages();
        frmGatePass& f = open("1");
        fillHeader(f);
        enterItem(f, 1, "100", "X-RAY MACHINE");
        f.gridGatePass->setFocus();
        f.gridGatePass->setRow(1);
        f.gridGatePass->setCol(3);
        testsupport::typeInto(f.gridGatePass, value);
        // Some input may leave no editor open, and then there is nothing to confirm with Enter.
        if (f.gridGatePass->isEditing())
            testsupport::pressKey(f.gridGatePass->editor(), Qt::Key_Return);
        // The stored quantity is compared with what the cell holds, not with what was typed, as
        // the cell may not take every key.
        const QString held = f.gridGatePass->TextMatrix(1, 3);
        ui::seam::answers({ ui::vbNo, ui::vbNo });
        f.cmdSave->click();
        if (valueOf("SELECT COUNT(*) FROM tbFAGatePass") == "0") {
            const QString shown = ui::seam::messageTexts().join(" / ");
            EXPECT_TRUE(shown.contains("The Quantity of line 1 takes a quantity from 0 to ") ||
                        shown.contains("One of the Fields is Missing."))
                << shown.toStdString();
            EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbfagatepassdetail"), "0");
            // A refused entry leaves the window open and filled, so it is cleared and unloaded
            // before the next value opens it again.
            f.cmdCancel_Click();
            f.Unload();
            continue;
        }
        taken << value + " = " + held;
        const db::Currency stored = db::Currency::parse(valueOf("SELECT Quantity FROM tbfagatepassdetail"));
        // Parsing with Refuse throws when the cell holds more than four decimals, so a rounded
        // value cannot pass as equal. "1,234.50" parses to the same amount as the stored 1234.5.
        EXPECT_NO_THROW(EXPECT_EQ(stored, db::Currency::parse(held, 4, db::Currency::Excess::Refuse)))
            << "the cell held " << held.toStdString();
    }
    // Listing the accepted values guards against a window that refuses everything, which would
    // satisfy the checks in the loop.
    EXPECT_EQ(taken, QStringList({ "1,234.50 = 1,234.50", "1.5 = 1.5" })) << taken.join(" | ").toStdString();
}

TEST_F(FreeItemGatePassTest, FindReprintAndCancelAStoredPass)
{
    // One cancelled, one returned and one open pass, because the look-up treats them differently.
    seedPass("5", "2", day(1));
    seedPass("6", "3", day(2));
    seedPass("7", QVariant(QMetaType(QMetaType::QString)), day(3));
    frmGatePass& f = open("2");
    EXPECT_TRUE(f.fraPosting->isHidden());
    EXPECT_FALSE(f.fraPostedAction->isHidden());
    EXPECT_TRUE(f.cmdCancel->isHidden());
    EXPECT_TRUE(f.txtGatePassNum->isEnabled());
    f.txtGatePassNum->setText("5");
    testsupport::pressKey(f.txtGatePassNum, Qt::Key_Return);
    // The pass is in the table, but a cancelled one is reported as not found. With nothing looked
    // up, the reprint that follows has nothing to print.
    EXPECT_EQ(ui::seam::lastMessage()->text, "GatePass # 5 was not found in the computer record.");
    testsupport::clickAtCentre(f.cmdReprint);
    EXPECT_EQ(ui::seam::lastMessage()->text, "No details to print.");

    f.txtGatePassNum->setText("6");
    testsupport::pressKey(f.txtGatePassNum, Qt::Key_Return);
    EXPECT_EQ(f.txtRDepartment->text(), "PHARMACY");
    EXPECT_EQ(f.gridGatePass->TextMatrix(1, 2), "X-RAY MACHINE");
    EXPECT_FALSE(f.Frame2->isEnabled());
    // A returned pass can be found and shown, but no longer cancelled.
    testsupport::clickAtCentre(f.cmdCancelGatepass);
    EXPECT_EQ(ui::seam::lastMessage()->text, "You can no longer cancel because it was already returned.");
    // A number typed after the look-up is not the one found.
    f.txtGatePassNum->setText("7");
    testsupport::clickAtCentre(f.cmdReprint);
    EXPECT_EQ(ui::seam::lastMessage()->text, "No details to print.");

    // Enter looks up the 7 that is already in the box, and from here on the reprint and the cancel
    // apply to that pass.
    testsupport::pressKey(f.txtGatePassNum, Qt::Key_Return);
    QString caption;
    ui::seam::onModal("frmReportViewer", [&](QWidget* w) { caption = w->windowTitle(); });
    testsupport::clickAtCentre(f.cmdReprint);
    EXPECT_EQ(caption, "Gate Pass Request");
    ui::seam::answers({ ui::vbOK, ui::vbYes });
    testsupport::clickAtCentre(f.cmdCancelGatepass);
    EXPECT_EQ(ui::seam::lastMessage()->text, "GatePass cancelled!");
    EXPECT_EQ(status("7"), "2");
    // The number box is emptied after cancelling, so the cancelled pass does not stay on screen.
    EXPECT_EQ(f.txtGatePassNum->text(), "");
}

TEST_F(FreeItemGatePassTest, TheReportPrintsAnAssetPassAndAFreeItemPass)
{
    seedPass("11", "0", day(21));
    // The second line has no quantity, so the report must also cope with a NULL there.
    conn().execute("INSERT INTO tbfagatepassdetail (GatePassNum, GLCode, propNum, rrnum, remarks, LineOrder) "
                   "VALUES ('11', '200', '1061-2021-0002', 'CA-8', 'For repair', 2)");
    conn().execute("INSERT INTO tbFAGatePass (GatePassNum, RequisitionerID, DepartmentID, RDepartmentID, RequestDate, ReturnDate, "
                   "Status) VALUES ('12', 'E002', 'D02', 'D01', ?, ?, '0')",
                   { day(21), day(24) });
    // The free-item pass has neither a property number nor an rrnum. Its departments are the
    // reverse of those of pass 11, so a report that fixed either of them would show.
    conn().execute("INSERT INTO tbfagatepassdetail (GatePassNum, GLCode, Quantity, remarks, LineOrder) "
                   "VALUES ('12', '200', 3, 'Loan to the ward', 1)");
    const QString pdf = tempFolder() + "/gatepass.pdf";
    // Printing goes to this file instead of a printer, which lets the text be read back. The
    // setting stays in force until it is cleared at the end of the test.
    reporting::setPrintOutputFile(pdf);
    struct Case {
        const char* number;
        QStringList expected;
    };
    for (const Case& c : { Case { "11", { "SAINT LUKE GENERAL HOSPITAL", "GATE PASS REQUEST", "12/21/2026", "12/24/2026",
                                          "DELA CRUZ, JUAN M", "RADIOLOGY", "PHARMACY", "1061-2021-0001", "1061-2021-0002",
                                          "X-RAY MACHINE", "WHEELCHAIR", "CA-8", "For repair", "Requested by:" } },
                           Case { "12", { "GATE PASS REQUEST", "SANTOS, L", "PHARMACY", "RADIOLOGY", "WHEELCHAIR", "3",
                                          "Loan to the ward" } } }) {
        OpenMainReport(gReportsPath + "\\GatePass1.rpt", { gCompanyName.toUpper(), gHospAddress, QString::fromLatin1(c.number) });
        // Stops here when the report did not load, as the rows and the print below need it.
        ASSERT_TRUE(gReportLoaded);
        const db::Recordset rows = conn().callProcedure("spFA_ReportGatePass", { QString::fromLatin1(c.number) });
        // The same rows feed both the header table and the line table of the report.
        SetReportRows("GatePass", rows);
        SetReportRows("Lines", rows);
        PrintReportDirect(false, 1);
        const QString text = testsupport::pdfText(pdf);
        // The strings are looked for anywhere in the text, so their order and position on the page
        // are not checked.
        for (const QString& s : c.expected)
            EXPECT_TRUE(text.contains(s)) << c.number << ": " << s.toStdString() << "\n" << text.toStdString();
        // Copies are kept only on request. QFile::copy does not overwrite, so a picture from an
        // earlier run stays as it is.
        if (qEnvironmentVariableIsSet("RA_TEST_PICTURES"))
            QFile::copy(pdf, picturePath(QStringLiteral("GatePass1-%1.pdf").arg(QLatin1String(c.number))));
    }
    // Lines in saved order.
    EXPECT_EQ(rowsOf("SELECT propNum FROM tbfagatepassdetail WHERE GatePassNum = '11' ORDER BY LineOrder"),
              QStringList({ "1061-2021-0001", "1061-2021-0002" }));
    const db::Recordset rs = conn().callProcedure("spFA_ReportGatePass", { QStringLiteral("11") });
    // The field is read from the first row, which must be the line with LineOrder 1.
    EXPECT_EQ(rs.field("propNum").text(), "1061-2021-0001");
    reporting::setPrintOutputFile(QString());
}

} // namespace
