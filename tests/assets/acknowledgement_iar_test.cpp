// The store's inspection and acceptance reports: the day's list with its
// filters, and "&Post" turning a report's lines into unposted register units
// with their property numbers, one transaction per unit, creating only the
// units that are missing.
#include "assets/acknowledgement_fixture.h"
#include "assets/posting/frmIARAcknowledgement.h"
#include "controls/dtpicker.h"
#include "db/procedures.h"
#include "support/scoped.h"
#include "support/qt_printers.h"
#include "support/widgets.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

using namespace testsupport;

namespace {

// Drives the report window through its own button and grid, then checks the outcome by reading the
// database. SetUp seeds three reports and fixes the numbering format and counters, so every
// expected property number can be worked out by hand. Tests open the window through openIar,
// choose a report with select, click the post button and compare listed with the register rows
// from unitsOf. The last test starts this same executable twice as child processes, which run the
// AcknowledgementIarChild test against the fixture's database to show that simultaneous postings
// do not duplicate units.
class AcknowledgementIarTest : public AcknowledgementTest {
protected:
    void SetUp() override
    {
        AcknowledgementTest::SetUp();
        gUseIARWorkflow = true;
        gAssetTagSeparator = "-";
        gPadPropertySeries = true;
        gAssetSeriesLength = 4;
        // Every tag is switched off first, so only the three enabled below take part, in SEQUENCE
        // order 0, 1, 2. That gives numbers of the form account-year-series, such as
        // 1204-2023-0008.
        conn().execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '0', SEQUENCE = NULL");
        const QStringList format{ "1", "3", "6" }; // account, year, series
        for (int i = 0; i < format.size(); ++i)
            conn().execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '1', SEQUENCE = ? WHERE ID = ?", { QString::number(i), format[i] });
        // All accounts start at 7, so the first unit posted under any of them gets series 8,
        // padded to 0008 by the length of 4 set above.
        conn().execute("UPDATE tbFACategory SET PropertyCount = 7");
        // The window opens on the current date, so the header dates are computed relative to it
        // instead of being fixed.
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd");
        // IAR-2 is stamped 23:59 to show that a day's list reaches to the end of that day. IAR-3
        // shares location and supplier with IAR-1 and differs in its day, so it must stay out of
        // today's list even when the L1 filter is set.
        const QStringList rows{
            "INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, GLCode) VALUES ('I-1', 'MONITOR', '1204')",
            "INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, GLCode) VALUES ('I-2', 'SCANNER', '1061')",
            "INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, GLCode) VALUES ('I-3', 'STOOL', NULL)",
            "INSERT INTO Inventory.tbInvLocation (LocationID, Location) VALUES ('L1', 'WARD 1')",
            "INSERT INTO Inventory.tbInvLocation (LocationID, Location) VALUES ('L2', 'WARD 2')",
            "INSERT INTO Inventory.tbInvSupplier (SupplierID, SupplierName) VALUES ('V1', 'MEDSUPPLY')",
            "INSERT INTO Inventory.tbInvSupplier (SupplierID, SupplierName) VALUES ('V2', 'TECHSOURCE')",
            "INSERT INTO Inventory.tbInvRRHeader (RRNumber, TransDate, LocationId, SupplierID, PONumber) VALUES ('IAR-1', '" + today + " 09:30:00', 'L1', 'V1', 'PO-71')",
            "INSERT INTO Inventory.tbInvRRHeader (RRNumber, TransDate, LocationId, SupplierID, PONumber) VALUES ('IAR-2', '" + today + " 23:59:00', 'L2', 'V2', 'PO-72')",
            "INSERT INTO Inventory.tbInvRRHeader (RRNumber, TransDate, LocationId, SupplierID, PONumber) VALUES ('IAR-3', '" + yesterday + " 12:00:00', 'L1', 'V1', 'PO-73')",
            // IAR-1: 3 monitors, 2 scanners, a line of 0.
            "INSERT INTO Inventory.tbInvRRDetail (RRNumber, LineNo, ItemID, Quantity, POSequence, RIVSequence, DRDate, EmpID, DeptID, IVNum) "
            "VALUES ('IAR-1', 1, 'I-1', 3, 'PO-71', 'R-1', '2023-03-15', 'E1', '0301', 'IV-1')",
            "INSERT INTO Inventory.tbInvRRDetail (RRNumber, LineNo, ItemID, Quantity, POSequence, RIVSequence, DRDate, EmpID, DeptID, IVNum) "
            "VALUES ('IAR-1', 2, 'I-2', 2, 'PO-71', 'R-2', '2023-03-15', 'E1', '0203', 'IV-1')",
            "INSERT INTO Inventory.tbInvRRDetail (RRNumber, LineNo, ItemID, Quantity, POSequence, RIVSequence, DRDate) "
            "VALUES ('IAR-1', 3, 'I-1', 0, 'PO-71', 'R-3', '2023-03-15')",
            // IAR-2: a stool without an account code, and a monitor.
            "INSERT INTO Inventory.tbInvRRDetail (RRNumber, LineNo, ItemID, Quantity, POSequence, RIVSequence, DRDate) "
            "VALUES ('IAR-2', 1, 'I-3', 2, 'PO-72', 'R-9', '2023-03-16')",
            "INSERT INTO Inventory.tbInvRRDetail (RRNumber, LineNo, ItemID, Quantity, POSequence, RIVSequence, DRDate) "
            "VALUES ('IAR-2', 2, 'I-1', 1, 'PO-72', 'R-8', '2023-03-16')",
        };
        for (const QString& sql : rows)
            conn().execute(sql);
    }
    // Opens the window from "Acknowledge IAR" and runs `check` while it is shown.
    void openIar(const std::function<void(frmIARAcknowledgement&)>& check)
    {
        // Two windows are nested here: the handler for the report window is registered inside the
        // outer window's callback and before the click, because the click is what brings the modal
        // window up.
        openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
            EXPECT_TRUE(f.cmdAcknowledgeIAR->isVisibleTo(f.tabDelivered));
            // Set by the handler and checked after the click. Without it, a window that never
            // opened would skip every expectation in `check` and the test would still pass.
            bool shown = false;
            ui::seam::onModal("frmIARAcknowledgement", [&](QWidget* w) {
                shown = true;
                check(static_cast<frmIARAcknowledgement&>(*w));
            });
            clickAtCentre(f.cmdAcknowledgeIAR);
            EXPECT_TRUE(shown);
            EXPECT_FALSE(frmIARAcknowledgement::instance().isVisible()); // closed; the next showing starts as laid out
        });
    }
    // Reads column 1 from row 1 on, since row 0 holds the headings. The grid ends in an empty row,
    // which is why every expected list closes with "".
    static QStringList listed(frmIARAcknowledgement& w)
    {
        QStringList rr;
        for (int r = 1; r < w.grdIARList->Rows(); ++r)
            rr << w.grdIARList->TextMatrix(r, 1);
        return rr;
    }
    // If the report is not listed, the current row stays where it was, so a click that follows
    // would act on that row.
    static void select(frmIARAcknowledgement& w, const QString& rr)
    {
        for (int r = 1; r < w.grdIARList->Rows(); ++r)
            if (w.grdIARList->TextMatrix(r, 1) == rr)
                w.grdIARList->setRow(r);
    }
    // CANum holds the report number. The cast sorts record numbers as numbers, putting 10 after 9
    // and not after 1. COALESCE makes a null Posted read as 0, so both count as unposted.
    QStringList unitsOf(const QString& rr)
    {
        return rowsOf("SELECT RecordNumber, PropNum, ItemID, PONum, RIVNum, DeptID, COALESCE(Posted, 0) FROM tbFAAssetManager "
                      "WHERE CANum = ? ORDER BY CAST(RecordNumber AS INTEGER)",
                      { rr });
    }
};

TEST_F(AcknowledgementIarTest, TheDaysListAndItsFilters)
{
    struct Case {
        const char* name;
        std::function<void(frmIARAcknowledgement&)> set;
        QStringList expected;
    };
    // The blanks around IAR-2 must be ignored. The department filter takes a location code such as
    // L1 from the report header, not the DeptID of a detail line. The last value has to be
    // compared as plain text and so match no report, leaving just the empty row.
    const QList<Case> cases{
        { "today, no filter", [](auto&) {}, { "IAR-1", "IAR-2", "" } },
        { "another day", [](auto& w) { w.dtpTransDate->setValue(QDate::currentDate().addDays(-1)); }, { "IAR-3", "" } },
        { "receiving number", [](auto& w) { w.txtRRNumber->setText(" IAR-2 "); }, { "IAR-2", "" } },
        { "department", [](auto& w) { w.txtDeptID->setText("L1"); }, { "IAR-1", "" } },
        { "supplier", [](auto& w) { w.txtSupllierId->setText("V2"); }, { "IAR-2", "" } },
        { "a value that is no code", [](auto& w) { w.txtRRNumber->setText("x' OR '1'='1"); }, { "" } },
    };
    openIar([&](frmIARAcknowledgement& w) {
        EXPECT_EQ(w.caption(), "IAR Acknowledgement");
        EXPECT_EQ(w.dtpTransDate->Value(), QDate::currentDate());
        EXPECT_EQ(w.grdIARList->TextMatrix(0, 1), "RR Number");
        // No search has been clicked yet, so these rows show that opening the window fills the
        // list, with names looked up from the location and supplier codes.
        EXPECT_EQ(w.grdIARList->TextMatrix(1, 4), "WARD 1");
        EXPECT_EQ(w.grdIARList->TextMatrix(1, 5), "MEDSUPPLY");
        if (!picture("").isEmpty()) {
            EXPECT_TRUE(w.grab().save(picture("frmIARAcknowledgement.png")));
        }
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            // One window serves all the cases, so each filter is reset first; otherwise the
            // receiving number of one case would still narrow the next.
            w.txtRRNumber->clear();
            w.txtDeptID->clear();
            w.txtSupllierId->clear();
            w.dtpTransDate->setValue(QDate::currentDate());
            k.set(w);
            clickAtCentre(w.cmdSearchRRList);
            EXPECT_EQ(listed(w), k.expected);
        }
    });
    // A report all of whose units are in the register leaves the list.
    for (int i = 0; i < 3; ++i)
        conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, CANum, ItemID, PONum, RIVNum) VALUES (?, 'IAR-1', 'I-1', 'PO-71', 'R-1')",
                       { QString::number(100 + i) });
    // The three monitors are registered but the two scanners are not, so 3 of 5 units exist and
    // IAR-1 stays listed.
    openIar([&](frmIARAcknowledgement& w) { EXPECT_EQ(listed(w), (QStringList{ "IAR-1", "IAR-2", "" })); });
    for (int i = 0; i < 2; ++i)
        conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, CANum, ItemID, PONum, RIVNum) VALUES (?, 'IAR-1', 'I-2', 'PO-71', 'R-2')",
                       { QString::number(110 + i) });
    // With the scanners added, 3 + 2 units cover both lines. The line with quantity 0 asks for
    // none and does not hold the report back.
    openIar([&](frmIARAcknowledgement& w) { EXPECT_EQ(listed(w), (QStringList{ "IAR-2", "" })); });
}

TEST_F(AcknowledgementIarTest, PostingAReportMakesOneUnitPerPieceWithConsecutiveNumbers)
{
    // Starts from an empty register, so the count of 0 below proves that posting the empty row
    // stored nothing.
    conn().execute("DELETE FROM tbFAAssetManager");
    openIar([&](frmIARAcknowledgement& w) {
        // The trailing empty row does nothing.
        w.grdIARList->setRow(w.grdIARList->Rows() - 1);
        clickAtCentre(w.cmdAction0);
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager"), "0");
        select(w, "IAR-1");
        ui::seam::clearMessages();
        clickAtCentre(w.cmdAction0);
        EXPECT_TRUE(ui::seam::messageTexts().isEmpty()) << ui::seam::messageTexts().join('|').toStdString();
        // No search is clicked here: posting refreshes the list by itself.
        EXPECT_EQ(listed(w), (QStringList{ "IAR-2", "" }));
    });
    const QString year = QString::number(QDate::currentDate().year());
    Q_UNUSED(year);
    const QStringList units = unitsOf("IAR-1");
    // Quantities 3 + 2 + 0 make five units. This is an assertion because the indexing below would
    // run past the end of a shorter list.
    ASSERT_EQ(units.size(), 5);
    // Account 1204 comes from the item's GLCode, 2023 from the line's DRDate and not from today,
    // and 0008 from the counter: 7 + 1, padded to four digits.
    EXPECT_EQ(units[0], "1|1204-2023-0008|I-1|PO-71|R-1|0301|0");
    EXPECT_EQ(units[1], "2|1204-2023-0009|I-1|PO-71|R-1|0301|0");
    EXPECT_EQ(units[2], "3|1204-2023-0010|I-1|PO-71|R-1|0301|0");
    // Record numbers run on across the lines, while the series is kept per account, so the first
    // scanner under 1061 gets 0008 as well.
    EXPECT_EQ(units[3], "4|1061-2023-0008|I-2|PO-71|R-2|0203|0");
    EXPECT_EQ(units[4], "5|1061-2023-0009|I-2|PO-71|R-2|0203|0");
    // Each counter ends on the last series handed out: 7 + 2 = 9 for the scanners and 7 + 3 = 10
    // for the monitors.
    EXPECT_EQ(rowsOf("SELECT CategoryID, PropertyCount FROM tbFACategory WHERE CategoryID IN ('1061', '1204') ORDER BY CategoryID"),
              (QStringList{ "1061|9", "1204|10" }));
    // DISTINCT folds the three monitors into one row only if they agree in all these columns.
    // Quantity is 1 on each, although the report line says 3.
    EXPECT_EQ(rowsOf("SELECT DISTINCT Quantity, Cancelled, DateAcquired, IVNum, EmpID FROM tbFAAssetManager WHERE CANum = 'IAR-1' "
                     "AND ItemID = 'I-1'"),
              QStringList{ "1|0|2023-03-15|IV-1|E1" });
    // The new units wait in the received-item list, as the set-up fills it.
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        QStringList records;
        for (int r = 1; r < f.gridItem->Rows(); ++r)
            records << f.gridItem->TextMatrix(r, 1);
        for (const char* record : { "1", "2", "3", "4", "5" })
            EXPECT_TRUE(records.contains(record)) << record;
    });
}

TEST_F(AcknowledgementIarTest, MissingAccountsAndFailuresKeepTheReportListedForTheMissingUnits)
{
    // IAR-2: two stools without an account code, one message each; the monitor is inserted.
    openIar([&](frmIARAcknowledgement& w) {
        select(w, "IAR-2");
        ui::seam::clearMessages();
        clickAtCentre(w.cmdAction0);
        // The message comes once per unit, not per line: the stool line has quantity 2, so it
        // appears twice.
        EXPECT_EQ(ui::seam::messageTexts(), (QStringList{ "Account code not found.Item:I-3", "Account code not found.Item:I-3" }));
        // IAR-2 stays listed because its two stools are still missing, even though its monitor was
        // stored.
        EXPECT_EQ(listed(w), (QStringList{ "IAR-1", "IAR-2", "" }));
    });
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE CANum = 'IAR-2'"), "1");

    // IAR-1: the third of five fails; units 1, 2, 4 and 5 are stored.
    int calls = 0;
    // Held by pointer so that the replacement can be ended in the middle of the test, before the
    // second posting.
    auto busyThird = std::make_unique<testsupport::ReplacedProcedure>(
        "spFA_TakeRecordNumber", [&](const db::Procedure& original, db::Connection& c, const db::ProcArgs& a) {
            // Units are made in line order, so the third call belongs to the third monitor. Calls
            // 4 and 5 go through to the original and let the scanners be stored.
            if (++calls == 3)
                throw db::DbError("the record number counter is busy");
            return original(c, a);
        });
    openIar([&](frmIARAcknowledgement& w) {
        select(w, "IAR-1");
        ui::seam::clearMessages();
        clickAtCentre(w.cmdAction0);
        // One failed unit gives two messages, the error text and then the fixed advice. A failed
        // assertion here leaves only this lambda; the rest of the test still runs.
        ASSERT_EQ(ui::seam::messages().size(), 2);
        EXPECT_TRUE(ui::seam::messages()[0].text.contains("the record number counter is busy"));
        EXPECT_EQ(ui::seam::messages()[1].text, "Please contact EDP for assistance.");
        EXPECT_EQ(ui::seam::messages()[1].icon, ui::vbCritical);
        EXPECT_EQ(ui::seam::messages()[1].title, "IAR Acknowledgement");
        EXPECT_EQ(listed(w), (QStringList{ "IAR-1", "IAR-2", "" }));
    });
    busyThird.reset();
    EXPECT_EQ(rowsOf("SELECT ItemID, COUNT(*) FROM tbFAAssetManager WHERE CANum = 'IAR-1' GROUP BY ItemID ORDER BY ItemID"),
              (QStringList{ "I-1|2", "I-2|2" }));
    // A second "&Post" makes only the missing monitor; the report leaves the list.
    openIar([&](frmIARAcknowledgement& w) {
        select(w, "IAR-1");
        ui::seam::clearMessages();
        clickAtCentre(w.cmdAction0);
        EXPECT_TRUE(ui::seam::messageTexts().isEmpty());
        EXPECT_EQ(listed(w), (QStringList{ "IAR-2", "" }));
    });
    // Only the missing monitor is added, 2 + 1 = 3. The scanners stay at 2, so units already
    // present are not made again.
    EXPECT_EQ(rowsOf("SELECT ItemID, COUNT(*) FROM tbFAAssetManager WHERE CANum = 'IAR-1' GROUP BY ItemID ORDER BY ItemID"),
              (QStringList{ "I-1|3", "I-2|2" }));
    // Five distinct numbers over five units: the late monitor did not reuse a number, and none is
    // null, since COUNT(DISTINCT) leaves nulls out.
    EXPECT_EQ(valueOf("SELECT COUNT(DISTINCT PropNum) FROM tbFAAssetManager WHERE CANum = 'IAR-1'"), "5");
}

// Runs in a child process only: a workstation of its own that posts report
// RA_IAR_REPORT through the window, on its own connection.
TEST(AcknowledgementIarChild, PostsTheReport)
{
    // The variable is the switch: in an ordinary run of the whole suite it is unset and the test
    // is skipped.
    const QString report = qEnvironmentVariable("RA_IAR_REPORT");
    if (report.isEmpty())
        GTEST_SKIP() << "started by AcknowledgementIarTest";
    const db::ConnectionProfile p = childProfile("RA_IAR_DATA", "RA_IAR_DATABASE");
    db::Connection c;
    c.open(p);
    // The window works through this global, so it must point to the open connection before the
    // window is first used, and is cleared below before `c` goes out of scope.
    gConn = &c;
    // The fixture's SetUp does not run in this process, so the numbering settings held in globals
    // are repeated. The tags and counters come from the shared database.
    gAssetTagSeparator = "-";
    gPadPropertySeries = true;
    gAssetSeriesLength = 4;
    ui::seam::onModal("frmIARAcknowledgement", [&](QWidget* w) {
        auto& f = static_cast<frmIARAcknowledgement&>(*w);
        // Listed no longer when the other workstation has made every unit.
        for (int r = 1; r < f.grdIARList->Rows(); ++r)
            if (f.grdIARList->TextMatrix(r, 1) == report) {
                // The bound of the loop is read again on each round, because posting refills the
                // grid while the loop is running.
                f.grdIARList->setRow(r);
                clickAtCentre(f.cmdAction0);
            }
    });
    // Blocks until the handler above has run and the window has closed. The window is then
    // released while its connection is still open.
    frmIARAcknowledgement::instance().showModal();
    frmIARAcknowledgement::release();
    gConn = nullptr;
    // Any message fails this test and gives the child a nonzero exit code, which is how the parent
    // learns of it.
    EXPECT_TRUE(ui::seam::messageTexts().isEmpty()) << ui::seam::messageTexts().join('|').toStdString();
}

TEST_F(AcknowledgementIarTest, TwoWorkstationsPostingOneReportMakeEachUnitOnce)
{
    QList<QProcess*> children;
    for (int i = 0; i < 2; ++i) {
        auto* child = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("RA_IAR_REPORT", "IAR-1");
        // The children open the same database as this fixture, so the reports seeded in SetUp are
        // there for both.
        env.insert("RA_IAR_DATA", database().profile().dataFolder);
        env.insert("RA_IAR_DATABASE", database().profile().database);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child->setProcessEnvironment(env);
        // Error output is merged into standard output, so the readAll below reports everything a
        // failing child printed.
        child->setProcessChannelMode(QProcess::MergedChannels);
        children << child;
    }
    // Both are started before either is waited for; waiting inside this loop would run the
    // postings one after the other and test no overlap.
    for (QProcess* child : children)
        child->start(QCoreApplication::applicationFilePath(), { "--gtest_filter=AcknowledgementIarChild.PostsTheReport" });
    for (QProcess* child : children) {
        ASSERT_TRUE(child->waitForFinished(-1));
        EXPECT_EQ(child->exitCode(), 0) << child->readAll().toStdString();
        delete child;
    }
    // The result must equal that of a single posting, however the two children shared the five
    // units between them.
    EXPECT_EQ(rowsOf("SELECT ItemID, COUNT(*) FROM tbFAAssetManager WHERE CANum = 'IAR-1' GROUP BY ItemID ORDER BY ItemID"),
              (QStringList{ "I-1|3", "I-2|2" }));
    EXPECT_EQ(valueOf("SELECT COUNT(DISTINCT PropNum) FROM tbFAAssetManager WHERE CANum = 'IAR-1'"), "5");
    EXPECT_EQ(valueOf("SELECT COUNT(DISTINCT RecordNumber) FROM tbFAAssetManager WHERE CANum = 'IAR-1'"), "5");
    // The counters too end where one posting would leave them. A series number taken for a unit
    // that was then not stored would show here as a higher count.
    EXPECT_EQ(rowsOf("SELECT CategoryID, PropertyCount FROM tbFACategory WHERE CategoryID IN ('1061', '1204') ORDER BY CategoryID"),
              (QStringList{ "1061|9", "1204|10" }));
}

} // namespace
