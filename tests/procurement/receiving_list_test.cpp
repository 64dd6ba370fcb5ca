// The receiving list window, opened as the main window opens it: its list,
// Edit, Print, Post, Cancel and unposting.
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/dberror.h"
#include "db/outcome.h"
#include "db/procedures.h"
#include "foundation/mod_Report.h"
#include "foundation/openers.h"
#include "platform/commit_fault.h"
#include "procurement/receiving/frmCAHeader.h"
#include "procurement/receiving/frmcadetail.h"
#include "procurement/receiving_fixture.h"
#include "reporting/printing.h"
#include "support/reports.h"
#include "support/scoped.h"
#include "ui/app.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Drives the list through its real opener and buttons. saveReport() stores an open report,
// withList() opens the window and runs a callback inside it, and the tests then read the tables to
// see what the buttons did. Answers to message boxes and hooks for further windows are registered
// before the click that needs them, because the click does not return until those windows are
// done.
class ReceivingListTest : public ReceivingTest {
protected:
    void SetUp() override
    {
        ReceivingTest::SetUp();
        // Without this row the opener refuses the window, as the first test shows by deleting it.
        conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E001', '3', '1')");
        // The category ids are the account codes of the seeded items: 101 for items 1 and 3, 102
        // for item 2. Starting at 4 rather than 0 shows that a post adds to the count: three units
        // make it 7.
        conn().execute("INSERT INTO tbFACategory (CategoryID, Category, PropertyCount) VALUES ('101', 'EQUIPMENT', 4)");
        conn().execute("INSERT INTO tbFACategory (CategoryID, Category, PropertyCount) VALUES ('102', 'SUPPLIES', 0)");
        gAssetTagSeparator = "-";
    }
    // One report line, with values as text in the form the stored procedure takes them. The last
    // two members have defaults, so an ordinary line needs four values; a job-order line also
    // names its order and the property number under repair.
    struct Line {
        const char* type;
        const char* item;
        const char* quantity;
        const char* cost;
        const char* poNum = "PO-26-00001";
        const char* propNum = "";
    };
    // A saved open report with those lines, as the entry window stores one.
    void saveReport(const QString& number, const std::vector<Line>& lines, const QString& cls = "1", const QString& po = "PO-26-00001")
    {
        // The arguments are positional. The dates differ so that a test can tell which reached a
        // column: a posted unit is expected with 2026-12-20 as date acquired and 2027-12-21 as
        // warranty end. The amount of 1000 is fixed and does not follow from the lines.
        conn().callProcedure("spFA_SaveCAHeader",
                             { number, "12/21/2026", "INV-9", "12/20/2026", "DR-9", "12/19/2026", po, "1000", "0", "1000", "E001",
                               "", "1", "", "12/21/2026", "12/21/2027", "12/20/2026", "E001", "0", "S01", "0", "0", "0", "",
                               "0", "", cls });
        int i = 0;
        for (const Line& l : lines) {
            ++i;
            // The line's key is the report number followed by its position, so the first line of
            // RR-26-00001 is RR-26-000011. The lines carry E002 and D02 while the header carries
            // E001, which shows where a posted unit takes its employee from. The order-line
            // sequence stays empty; a test that needs the link sets it itself.
            conn().callProcedure("spFA_SaveCADetail",
                                 { number, number + QString::number(i), "", "", l.item, "1", l.quantity, l.cost, "0", "0", "0",
                                   l.type, "0", "", l.propNum, l.poNum, "E002", "D02", cls, "", "0" });
        }
    }
    frmCAHeader& list() { return frmCAHeader::instance(); }
    // Opens the list as the main window does and runs `drive` on it.
    void withList(std::function<void(frmCAHeader&)> drive)
    {
        // The hook has to be registered before open(), which runs the window modally and returns
        // after it closes. The callback gets the window through an unchecked cast, so the name and
        // the class must stay in step. A failed ASSERT here leaves withList() but not the calling
        // test.
        ui::seam::onModal("frmCAHeader", [drive](QWidget* w) { drive(*static_cast<frmCAHeader*>(w)); });
        ASSERT_TRUE(openers::open("frmCAHeader", {}));
    }
    // Row 0 holds the headings, so the search starts at 1; -1 means the report is not listed.
    static int rowOf(frmCAHeader& f, const QString& number)
    {
        for (int r = 1; r < f.gridCA->Rows(); ++r)
            if (f.gridCA->TextMatrix(r, frmCAHeader::cCANum) == number)
                return r;
        return -1;
    }
    // Marks a report's row by clicking its number, as a user would. The report must be in the
    // current list: posted and cancelled ones need a search first. A failed ASSERT returns from
    // select() alone, and the caller goes on without a mark.
    static void select(frmCAHeader& f, const QString& number)
    {
        const int r = rowOf(f, number);
        ASSERT_GT(r, 0) << number.toStdString();
        testsupport::clickRow(f.gridCA, r, frmCAHeader::cCANum);
    }
    // Posts the report through the list: the notice, the question (Yes).
    void post(const QString& number)
    {
        // Each call opens the list anew, so the report must be open at that time. The two answers
        // are used in the order queued: OK for the notice, Yes for the question.
        withList([&](frmCAHeader& f) {
            select(f, number);
            ui::seam::answers({ ui::vbOK, ui::vbYes });
            f.button("POST")->trigger();
        });
    }
    QString status(const QString& number)
    {
        // COALESCE keeps rows whose transType is NULL: NULL <> 'RET' is not true in SQL and would
        // drop them.
        return valueOf("SELECT CAStatus FROM tbFACAHeader WHERE CANum = ? AND COALESCE(transType, '') <> 'RET'", { number });
    }
};

// Walks through one opening of the list from top to bottom, each step relying on the state the
// previous one left, then opens it a second time without the access row.
TEST_F(ReceivingListTest, OpensWithTheOpenReportsAndChecksTheAccessCode)
{
    saveReport("RR-26-00001", { { "1", "1", "2", "100" } });
    // Class "3" is what colours the second row red further down.
    saveReport("RR-26-00002", { { "1", "1", "1", "100" } }, "3");
    withList([this](frmCAHeader& f) {
        EXPECT_EQ(f.windowTitle(), "RECEIVING REPORT");
        // The heading row plus the two open reports.
        ASSERT_EQ(f.gridCA->Rows(), 3);
        EXPECT_EQ(f.gridCA->TextMatrix(1, 1), "RR-26-00001");
        EXPECT_EQ(f.gridCA->TextMatrix(1, 2), "12/21/2026");
        EXPECT_EQ(f.gridCA->TextMatrix(1, 4), "MEDIC SUPPLY");
        EXPECT_EQ(f.gridCA->TextMatrix(1, 9), "1,000.00");
        EXPECT_EQ(f.gridCA->TextMatrix(1, 13), "COMPLETE");
        EXPECT_EQ(f.gridCA->TextMatrix(1, 20), "1");
        EXPECT_EQ(f.gridCA->CellBackColor(2, 0), QColor(255, 0, 0)); // emergency
        EXPECT_TRUE(f.button("NEW")->isEnabled());
        EXPECT_FALSE(f.button("EDIT")->isEnabled());
        // Edit without a marked row.
        select(f, "RR-26-00001");
        EXPECT_FALSE(f.button("NEW")->isEnabled());
        // The mark goes but Edit stays enabled from the click before. That matters because
        // trigger() on a disabled action does nothing, and the message would not appear.
        f.Clear_Marks();
        f.button("EDIT")->trigger();
        EXPECT_EQ(ui::seam::lastMessage()->text, "No CA to edit.");
        f.button("PRINT")->trigger();
        EXPECT_EQ(ui::seam::lastMessage()->text, "No CA to print.");
        // Edit on the marked row opens the entry window on it.
        select(f, "RR-26-00001");
        EXPECT_EQ(f.gridCA->TextMatrix(1, 0), "---->");
        QString loaded;
        // Reads the number inside the hook, while the entry window exists; afterwards only the
        // copied text is used.
        ui::seam::onModal("frmcadetail", [&](QWidget* w) { loaded = static_cast<frmcadetail*>(w)->txtCANum->text(); });
        f.button("EDIT")->trigger();
        EXPECT_EQ(loaded, "RR-26-00001");
        if (qEnvironmentVariableIsSet("RA_TEST_PICTURES")) {
            testsupport::settle();
            EXPECT_TRUE(testsupport::savePicture(&f, picturePath("frmCAHeader.png")));
        }
        // The supplier box opens the supplier pick list on a key.
        testsupport::answerNextPick("MEDIC SUPPLY", 1);
        // The pick list's answer is set beforehand, since the key opens it at once. The name and
        // the supplier's id must both arrive in their boxes.
        testsupport::typeInto(f.txtSearchSupplier, "M");
        EXPECT_EQ(f.txtSearchsupplierID->text(), "S01");
        EXPECT_EQ(f.txtSearchSupplier->text(), "MEDIC SUPPLY");
        // Backspace clears name and id together, so that no supplier stays chosen behind an empty
        // box.
        testsupport::pressKey(f.txtSearchSupplier, Qt::Key_Backspace);
        EXPECT_EQ(f.txtSearchsupplierID->text(), "");
        EXPECT_EQ(f.txtSearchSupplier->text(), "");
        // Posted reports of a date range; the note under the list says what
        // the dates leave out (a report posted in November).
        conn().execute("INSERT INTO tbFACAHeader (CANum, CADate, CAStatus, SupplierID) VALUES ('RR-26-00090', '2026-11-10', '3', 'S01')");
        testsupport::clickAtCentre(f.chkSearchCA);
        EXPECT_TRUE(f.optShowCA[0]->isChecked());
        // Only the lower date is moved; the upper one already stands at the log-on date, as the
        // note's text shows. The November report falls before the range.
        f.dtCADate1->setValue(QDate(2026, 12, 1));
        testsupport::clickAtCentre(f.cmdSearch);
        // Both saved reports are still open, so the search for posted ones finds none in the
        // range. An empty result is the heading plus one blank row, with the grid disabled.
        EXPECT_EQ(f.gridCA->Rows(), 2);
        EXPECT_FALSE(f.gridCA->isEnabled());
        EXPECT_EQ(f.findChild<QLabel*>("lblDateRangeNote")->text(),
                  "1 posted report(s) dated outside 12/01/2026 to 12/21/2026 are not listed: widen the dates and Search to see them.");
        conn().execute("DELETE FROM tbFACAHeader WHERE CANum = 'RR-26-00090'");
    });
    // Counted before the second opening, so that it covers the one successful view.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks = 'Viewed Certification of Acceptance'"), "1");

    conn().execute("DELETE FROM access WHERE AccessID = '3'");
    ui::seam::clearMessages();
    ASSERT_TRUE(openers::open("frmCAHeader", {}));
    EXPECT_EQ(ui::seam::lastMessage()->text, "You have no access to the Receiving Report.");
    // The first, permitted opening may stand in the list of windows shown, so the refusal is
    // proved by the count not going above one.
    EXPECT_FALSE(ui::seam::modalsShown().contains("frmCAHeader") && ui::seam::modalsShown().count("frmCAHeader") > 1);
}

// One post per report, every line by its own RR type, in one transaction.
TEST_F(ReceivingListTest, PostsEachLineByItsTypeOrNothing)
{
    // Two assets out for repair, with a repair record each on the same job order. They carry no
    // report number, so the counts per report below leave them out.
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, isRepair, Posted) VALUES ('9001', 'PN-0001', '1', 1, 1)");
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, isRepair, Posted) VALUES ('9002', 'PN-0002', '1', 1, 1)");
    conn().execute("INSERT INTO tbFAAssetRepair (Serial, PropNum, po, post_po, Posted) VALUES ('71', 'PN-0001', 'JO-26-00001', 1, 1)");
    conn().execute("INSERT INTO tbFAAssetRepair (Serial, PropNum, po, post_po, Posted) VALUES ('72', 'PN-0002', 'JO-26-00001', 1, 1)");
    // The successful cases receive 5 + 2 + 1 and later 4 of item 2, which brings 10 to the 22
    // expected at the end.
    conn().execute("UPDATE tbFAMaster SET onhand = 10 WHERE ItemCode = '2'");
    // The cases run in order on one database, and the totals after the loop add up over them;
    // adding or moving a case changes those totals and the report numbers. `header` is the order
    // number on the report, while assets and stock are the rows expected for that report. In two
    // of the failing cases a good line comes first, so a post that kept it would be noticed.
    struct Case {
        const char* what;
        std::vector<Line> lines;
        const char* header;
        const char* message;
        const char* status;
        // Assets count one row per unit, stock cards one row per line: a line of three units gives
        // 3 assets, while three material lines of 5, 2 and 1 give 3 cards. A blank type is
        // expected to post as a fixed asset, as in the mixed case.
        int assets, stock;
    } cases[] = {
        { "three units", { { "1", "1", "3", "100" } }, "PO-26-00001",
          "The item(s) has been saved in the Fixed Asset Master file.", "3", 3, 0 },
        { "no unit", { { "1", "1", "0", "100" } }, "PO-26-00001", "The item(s) has been saved in the Fixed Asset Master file.",
          "3", 0, 0 },
        { "three materials", { { "2", "2", "5", "1200" }, { "2", "2", "2", "1250" }, { "2", "2", "1", "1300" } }, "PO-26-00001",
          "The item(s) has been saved in the Fixed Asset Master file.", "3", 0, 3 },
        { "two job-order lines",
          { { "3", "1", "1", "0", "JO-26-00001", "PN-0001" }, { "3", "1", "1", "0", "JO-26-00001", "PN-0002" } }, "JO-26-00001",
          "The item(s) has been saved in the Fixed Asset Master file.", "3", 0, 0 },
        { "mixed types", { { "2", "2", "4", "1250" }, { "", "1", "2", "100" } }, "PO-26-00001",
          "The item(s) has been saved in the Fixed Asset Master file.", "3", 2, 1 },
        { "unknown type", { { "1", "1", "1", "100" }, { "7", "1", "1", "100" } }, "PO-26-00001", "The RR type \"7\" of item 1 is not known.",
          "1", 0, 0 },
        { "no account", { { "1", "1", "1", "100" }, { "1", "3", "1", "250" } }, "PO-26-00001", "Account code not found.Item:3", "1", 0, 0 },
        { "job order without number", { { "3", "1", "1", "0", "", "PN-0001" } }, "",
          "Equipment Repair Ledger was NOT SUCCESSFULLY updated! Invalid Job Order Number.", "1", 0, 0 },
    };
    // The fixture gives item 3 account 101; taking it away is what makes the "no account" case
    // fail at its second line.
    conn().execute("UPDATE tbFAMaster SET AcctCode = NULL WHERE ItemCode = '3'");
    int n = 0;
    for (const Case& c : cases) {
        // Pads the counter to five digits, so case 1 is RR-26-00001 and the job-order case, the
        // fourth, is RR-26-00004.
        const QString number = QStringLiteral("RR-26-%1").arg(++n, 5, 10, QLatin1Char('0'));
        // Taken before each case because the tables already hold the seeded assets and the rows of
        // earlier cases.
        const QString before = valueOf("SELECT COUNT(*) FROM tbFAAssetManager");
        const QString stockBefore = valueOf("SELECT COUNT(*) FROM tbFAStockCard");
        saveReport(number, c.lines, "1", c.header);
        // Messages gather over the whole test; without clearing, the success text of an earlier
        // case would satisfy this one.
        ui::seam::clearMessages();
        post(number);
        const QStringList texts = ui::seam::messageTexts();
        EXPECT_TRUE(texts.contains(c.message)) << c.what << ": " << texts.join(" / ").toStdString();
        EXPECT_EQ(status(number), c.status) << c.what;
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE CANum = ?", { number }), QString::number(c.assets)) << c.what;
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAStockCard WHERE CANum = ?", { number }), QString::number(c.stock)) << c.what;
        // A failed post must leave the whole tables at their former size, not merely lack rows
        // under its own number, and must write no log entry for a post that did not happen.
        if (QString(c.status) == "1") {
            EXPECT_TRUE(texts.contains("Please contact EDP for assistance.")) << c.what;
            EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager"), before) << c.what;
            EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAStockCard"), stockBefore) << c.what;
            EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks = ?", { "Posted Certification of Acceptance Report : " + number }), "0");
        } else {
            EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks = ?", { "Posted Certification of Acceptance Report : " + number }), "1");
        }
    }
    // The three units: their own record and property numbers, one unit each,
    // the report's order line, the header's dates; the account counted three times more.
    EXPECT_EQ(rowsOf("SELECT COUNT(DISTINCT PropNum), COUNT(DISTINCT RecordNumber), SUM(Quantity) FROM tbFAAssetManager "
                     "WHERE CANum = 'RR-26-00001'"),
              QStringList({ "3|3|3" }));
    // DISTINCT folds the three units into one row, so a single unit with another value would add a
    // second row and fail the comparison. The employee and department are those of the line, not
    // the header's E001.
    EXPECT_EQ(rowsOf("SELECT DISTINCT DateAcquired, WarrantyEnd, SupplierID, IVNum, EmpID, DeptID FROM tbFAAssetManager "
                     "WHERE CANum = 'RR-26-00001'"),
              QStringList({ "2026-12-20|2027-12-21|S01|INV-9|E002|D02" }));
    // Each unit carries what was received: the order's number (not its line
    // sequence), the line's unit cost, the delivery receipt and the unit of measure.
    EXPECT_EQ(rowsOf("SELECT DISTINCT PONum, UnitCost, DRNum, UomID FROM tbFAAssetManager WHERE CANum = 'RR-26-00001'"),
              QStringList({ "PO-26-00001|100|DR-9|1" }));
    // The failing cases add nothing here: had the good line of the unknown-type case kept its
    // number, the count would be above 9.
    EXPECT_EQ(valueOf("SELECT PropertyCount FROM tbFACategory WHERE CategoryID = '101'"), "9"); // 4 + 3 + 2
    // Materials: on-hand raised, the unit cost of the last line.
    EXPECT_EQ(rowsOf("SELECT onhand, UnitCost FROM tbFAMaster WHERE ItemCode = '2'"), QStringList({ "22|1250" }));
    // Job order: both repairs received on the report, both assets back from repair.
    EXPECT_EQ(rowsOf("SELECT Serial, POST_RR, RR FROM tbFAAssetRepair ORDER BY Serial"),
              QStringList({ "71|1|RR-26-00004", "72|1|RR-26-00004" }));
    // No ORDER BY is needed, as both rows must read 0.
    EXPECT_EQ(rowsOf("SELECT isRepair FROM tbFAAssetManager WHERE PropNum IN ('PN-0001', 'PN-0002')"), QStringList({ "0", "0" }));
}

// A failure after the units' numbers were drawn and their rows written
// leaves nothing; a second post of a posted report writes nothing and says so.
TEST_F(ReceivingListTest, AFailedUnitRollsTheWholePostBackAndAPostHappensOnce)
{
    saveReport("RR-26-00001", { { "1", "1", "4", "100" } });
    // The observer sees each statement's text, and throwing from it stands in for an error of the
    // database. The posting record is a useful place to fail, because by then there is earlier
    // work of the same transaction to undo.
    conn().setStatementObserver([](const QString& text, const QVariantList&) {
        if (text.startsWith("INSERT INTO tbFACAPostingRecord", Qt::CaseInsensitive))
            throw db::DbError("the register is full");
    });
    post("RR-26-00001");
    // Taken off before the checks, so that the failure is confined to the one post.
    conn().setStatementObserver({});
    EXPECT_TRUE(ui::seam::messageTexts().contains("the register is full"));
    EXPECT_EQ(status("RR-26-00001"), "1");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager"), "0");
    // Back at the starting 4; four units that kept their numbers would have left 8.
    EXPECT_EQ(valueOf("SELECT PropertyCount FROM tbFACategory WHERE CategoryID = '101'"), "4");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFACAPostingRecord"), "0");

    // Posting from a list read before another workstation posted it.
    withList([this](frmCAHeader& f) {
        // The order matters: the row is marked while the report is still open, and its status
        // changes afterwards. Changed earlier, the report would not be listed and could not be
        // chosen. The post therefore has to look at the database again rather than trust the list.
        select(f, "RR-26-00001");
        conn().execute("UPDATE tbFACAHeader SET CAStatus = '3' WHERE CANum = 'RR-26-00001'");
        ui::seam::answers({ ui::vbOK, ui::vbYes });
        f.button("POST")->trigger();
    });
    EXPECT_TRUE(ui::seam::messageTexts().contains("You can no longer post this CA because it was already posted."));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager"), "0");
}

// The workstation's connection lost at the post's COMMIT: the session ended
// before it (nothing posted) or the COMMIT's answer cut (posted). The list
// asks the database once connected again and tells the user which, alone.
TEST_F(ReceivingListTest, APostWhoseCommitLostItsConnectionTellsWhatTheDatabaseHolds)
{
    // The faults below cut a connection to a server, so the test applies to PostgreSQL alone.
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "a server's connection";
    // One report for each of the two faults.
    saveReport("RR-26-00001", { { "1", "1", "2", "100" } });
    saveReport("RR-26-00002", { { "1", "1", "2", "100" } });
    QStringList notices;
    db::Connection::setConnectionNotice([&](const QString& t) { notices << t; });
    // The callback holds a reference to the local list. This guard is declared after that list and
    // so runs before it is destroyed, even when the test ends early.
    const testsupport::ScopeExit noticeBack([] { db::Connection::setConnectionNotice({}); });
    testsupport::CommitFault commitFault(conn(), database().profile());
    // The program works on this second connection, whose loss leaves the fixture's own intact for
    // use once the test is over. It lacks the fixture's clock setting, which is why the next line
    // repeats it.
    db::Connection& ws = commitFault.workstation();
    ws.setClockOverride(QDateTime(QDate(2026, 12, 21), QTime(10, 0)));
    // Declared after commitFault, so it runs first on leaving: gConn points back at the fixture's
    // connection before the faulty one is destroyed.
    const testsupport::ScopeExit connBack([this] { gConn = &conn(); });
    gConn = &ws;
    commitFault.arm(testsupport::CommitFault::EndedBeforeCommit);
    post("RR-26-00001");
    // The session ended ahead of the COMMIT, so the server discarded the work: the report is open,
    // no unit exists, and asking the user to save again is right.
    EXPECT_EQ(status("RR-26-00001"), "1");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager"), "0");
    EXPECT_TRUE(ui::seam::messageTexts().contains(
        "The connection to the server was lost while saving: your work was not saved. Please save it again."))
        << ui::seam::messageTexts().join("\n").toStdString();
    // The general failure text must not join the specific one, which already says what to do.
    EXPECT_FALSE(ui::seam::messageTexts().contains("Please contact EDP for assistance."));

    ui::seam::clearMessages();
    // Now the COMMIT takes effect and its answer is lost. The client sees the same kind of error
    // as before, but here a request to save again would be wrong.
    commitFault.arm(testsupport::CommitFault::AnswerCut);
    post("RR-26-00002");
    // Proves the fault struck; without it an ordinary post would pass the checks that follow.
    EXPECT_EQ(commitFault.cuts(), 1);
    EXPECT_EQ(status("RR-26-00002"), "3");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE CANum = 'RR-26-00002'"), "2");
    EXPECT_TRUE(ui::seam::messageTexts().contains("The item(s) has been saved in the Fixed Asset Master file."))
        << ui::seam::messageTexts().join("\n").toStdString();
    // One notice of a restored connection for each of the two faults.
    EXPECT_EQ(notices, QStringList({ db::Connection::restoredMessage(), db::Connection::restoredMessage() }));
}

// Post, then unpost: everything the post wrote is given back; a report with
// an acknowledged unit cannot be unposted.
TEST_F(ReceivingListTest, UnpostGivesBackExactlyWhatThePostWrote)
{
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, isRepair, Posted) VALUES ('9001', 'PN-0001', '1', 1, 1)");
    conn().execute("INSERT INTO tbFAAssetRepair (Serial, PropNum, po, post_po, Posted) VALUES ('71', 'PN-0001', 'JO-26-00001', 1, 1)");
    conn().execute("UPDATE tbFAMaster SET onhand = 10 WHERE ItemCode = '2'");
    // Gathers what a post changes: the register, on-hand and unit cost, the property counters and
    // the repair records. Each query is ordered, so that two snapshots of the same data compare
    // equal as text.
    const auto snapshot = [this] {
        return QStringList{ rowsOf("SELECT RecordNumber, PropNum, isRepair FROM tbFAAssetManager ORDER BY RecordNumber").join(";"),
                            rowsOf("SELECT ItemCode, onhand, UnitCost FROM tbFAMaster ORDER BY ItemCode").join(";"),
                            rowsOf("SELECT CategoryID, PropertyCount FROM tbFACategory ORDER BY CategoryID").join(";"),
                            rowsOf("SELECT Serial, POST_RR, RR, POST_RRDATE FROM tbFAAssetRepair ORDER BY Serial").join(";") };
    };
    // One line of each type. The material costs 1300 against 1250 in the item master, so the old
    // unit cost has to be given back as well as the quantity.
    saveReport("RR-26-00001", { { "1", "1", "2", "100" }, { "2", "2", "5", "1300" }, { "3", "1", "1", "0", "JO-26-00001", "PN-0001" } });
    const QStringList before = snapshot();
    post("RR-26-00001");
    ASSERT_EQ(status("RR-26-00001"), "3");
    // Without a visible change here, the equality after unposting would prove nothing.
    EXPECT_NE(snapshot(), before);
    // Unposting through Edit: Yes to the question, then the entry window opens.
    withList([&](frmCAHeader& f) {
        // The list opens with open reports, so a posted one has to be searched for by date before
        // it can be marked.
        testsupport::clickAtCentre(f.chkSearchCA);
        f.dtCADate1->setValue(QDate(2026, 12, 1));
        testsupport::clickAtCentre(f.cmdSearch);
        select(f, "RR-26-00001");
        ui::seam::answer(ui::vbYes);
        // An empty hook is enough: the entry window opens after the unposting, and nothing is to
        // be done in it.
        ui::seam::onModal("frmcadetail", [](QWidget*) {});
        f.button("EDIT")->trigger();
        EXPECT_TRUE(ui::seam::messageTexts().contains("Do you want to unpost CA?"));
    });
    EXPECT_EQ(status("RR-26-00001"), "1");
    // Equal in full: the new units are gone, on-hand is 10 and the cost 1250 again, the counter is
    // back at 4, and the asset is in repair once more.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFACAPostingRecord"), "0");
    // The stock card keeps the receipt and its reversal.
    EXPECT_EQ(rowsOf("SELECT TransType, Quantity FROM tbFAStockCard ORDER BY RecordNumber"), QStringList({ "IN|5", "IN|-5" }));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks = 'Unposted Certification of Acceptance Report : RR-26-00001'"),
              "1");

    // Posted again, one unit acknowledged: Edit refuses.
    post("RR-26-00001");
    // Marks one of the two units, the one with the lowest record number; a single such unit is
    // enough to block the whole report.
    conn().execute("UPDATE tbFAAssetManager SET Posted = 1 WHERE CANum = 'RR-26-00001' AND RecordNumber = "
                   "(SELECT MIN(RecordNumber) FROM tbFAAssetManager WHERE CANum = 'RR-26-00001')");
    withList([&](frmCAHeader& f) {
        testsupport::clickAtCentre(f.chkSearchCA);
        f.dtCADate1->setValue(QDate(2026, 12, 1));
        testsupport::clickAtCentre(f.cmdSearch);
        select(f, "RR-26-00001");
        // Cleared so that the refusal can be compared as the complete list of messages, which also
        // shows that the unpost question was not asked.
        ui::seam::clearMessages();
        f.button("EDIT")->trigger();
        EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "You can no longer edit this CA because it was already posted." }));
    });
    EXPECT_EQ(status("RR-26-00001"), "3");
}

// Cancel: the notice first, the question, then the report is cancelled and
// its order lines are free again; a cancelled report is not edited.
TEST_F(ReceivingListTest, CancelFreesTheOrderLinesOfTheReport)
{
    saveReport("RR-26-00001", { { "1", "1", "2", "100" } });
    // saveReport() leaves the line without an order line, so the link is made by hand, and the
    // order line is marked as taken in the next statement. Cancelling finds its way back through
    // this sequence.
    conn().execute("UPDATE tbFACADetail SET POSequence = '2026001' WHERE CANum = 'RR-26-00001'");
    conn().execute("UPDATE tbFAPODetail SET IsWithCA = '1' WHERE POSequence = '2026001'");
    withList([](frmCAHeader& f) {
        select(f, "RR-26-00001");
        ui::seam::answers({ ui::vbOK, ui::vbYes });
        f.button("CANCEL")->trigger();
        // The notice must come ahead of the question, hence the check on the first message.
        EXPECT_EQ(ui::seam::messageTexts().first(), "Once CA is cancelled, you can no longer process it.");
        EXPECT_TRUE(ui::seam::messageTexts().contains("Do you want to cancel CA #: RR-26-00001 ?"));
        EXPECT_EQ(ui::seam::lastMessage()->text, "The CA has been cancelled.");
        // The heading and a blank row: the cancelled report has left the list while the window is
        // still open.
        EXPECT_EQ(f.gridCA->Rows(), 2);
    });
    EXPECT_EQ(status("RR-26-00001"), "2");
    // Back from '1' to '0', so the order line can be received on another report.
    EXPECT_EQ(valueOf("SELECT IsWithCA FROM tbFAPODetail WHERE POSequence = '2026001'"), "0");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks = 'Cancelled Certification of Acceptance Report : RR-26-00001'"),
              "1");
    withList([](frmCAHeader& f) {
        testsupport::clickAtCentre(f.chkSearchCA);
        // The second option lists cancelled reports; the first, posted ones, is the default.
        testsupport::clickAtCentre(f.optShowCA[1]);
        f.dtCADate1->setValue(QDate(2026, 12, 1));
        testsupport::clickAtCentre(f.cmdSearch);
        select(f, "RR-26-00001");
        f.button("EDIT")->trigger();
        EXPECT_EQ(ui::seam::lastMessage()->text, "You can no longer edit this CA because it was already cancelled.");
    });
}

// Covers printing in two steps. The list's button must open the viewer with its caption and write
// the log entry; then the same report file is opened directly and printed to a PDF, whose text is
// searched for the values that should have reached the paper.
TEST_F(ReceivingListTest, PrintsTheCertificateOfAcceptance)
{
    ui::setProgramFolder(tempFolder());
    QDir().mkpath(tempFolder() + "/Reports");
    // The result of the copy is not looked at here; a missing report file shows up at the
    // gReportLoaded check below.
    QFile::copy(testsupport::builtReportsFolder() + "/CA.rpt", tempFolder() + "/Reports/CA.rpt");
    gReportsPath = tempFolder() + "\\Reports";
    gCompanyName = "Saint Luke General Hospital";
    gHospAddress = "123 Rizal Avenue, Quezon City";
    gValidatingOfficerName = "ANA REYES";
    gReceivingOfficerName = "JOSE CRUZ";
    // The second cost is given with its thousands separator, as a user might type it, and has to
    // come through as 1250.50.
    saveReport("RR-26-00001", { { "1", "1", "2", "100" }, { "2", "2", "5", "1,250.50" } });
    // Fills the description and specification of the first line, which saveReport() leaves out;
    // the key is the report number followed by 1.
    conn().execute("UPDATE tbFACADetail SET ItemDesc = 'X-RAY MACHINE', specs = '500mA' WHERE CASequence = 'RR-26-000011'");
    QString caption;
    withList([&](frmCAHeader& f) {
        select(f, "RR-26-00001");
        ui::seam::onModal("frmReportViewer", [&](QWidget* w) { caption = w->windowTitle(); });
        f.button("PRINT")->trigger();
    });
    EXPECT_EQ(caption, "Certificate of Acceptance");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks = 'Printed Certification of Acceptance Report : RR-26-00001'"),
              "1");
    const QString pdf = tempFolder() + "/ca.pdf";
    // Sends the print to a file instead of a printer. The setting outlives this call, so it is
    // emptied again at the end.
    reporting::setPrintOutputFile(pdf);
    // The values fill the report's parameters by position. The hospital name is passed in
    // capitals, and the text check looks for it that way.
    OpenMainReport(gReportsPath + "\\CA.rpt", { "RR-26-00001", gCompanyName.toUpper(), gHospAddress, gValidatingOfficerName,
                                                gReceivingOfficerName, gEmployeeCode });
    ASSERT_TRUE(gReportLoaded);
    PrintReportDirect(false, 1);
    const QString text = testsupport::pdfText(pdf);
    // 6,252.50 is the second line's amount, 5 x 1,250.50. 1,000.00 is the total stored in the
    // header, not the sum of the lines, which would be 6,452.50.
    for (const char* s : { "SAINT LUKE GENERAL HOSPITAL", "CERTIFICATE OF ACCEPTANCE", "RR-26-00001", "PO-26-00001", "MEDIC SUPPLY",
                           "INV-9", "DR-9", "COMPLETE", "X-RAY MACHINE", "500mA", "SYRINGE", "6,252.50", "1,000.00", "ANA REYES",
                           "JOSE CRUZ", "Receiving O" })
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
    if (qEnvironmentVariableIsSet("RA_TEST_PICTURES"))
        QFile::copy(pdf, picturePath("CA.pdf"));
    reporting::setPrintOutputFile(QString());
}

} // namespace
