// The main window's report commands: each asks its dialog, hands its file
// and values to the report output, and the file prints real rows.
#include "controls/dtpicker.h"
#include "foundation/commands.h"
#include "foundation/globals.h"
#include "reporting/outside.h"
#include "reporting/report.h"
#include "reporting/spreadsheet.h"
#include "reporting/viewer.h"
#include "reports/frmDateEntry.h"
#include "reports/frmReportEntry.h"
#include "reports/frmSelectDate.h"
#include "reports/frmSelectDepartment.h"
#include "reports/frmSelectPeriod.h"
#include "reports/report_commands.h"
#include "reports/report_data.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/retry.h"
#include "foundation/mod_Report.h"
#include "support/scoped.h"
#include "support/db_fixture.h"
#include "support/reports.h"
#include "support/workstation.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/app.h"
#include "ui/seam.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <functional>

using namespace testsupport;

namespace {

// Runs the report commands against a seeded database and real report files, and checks the file,
// values, caption and page texts that reach a viewer. A test registers a handler for the dialog
// and calls watch for the viewer, then runs the command; the dialog handler answers, the report
// opens, and the viewer handler copies it into a Viewed. Handlers have to be in place before the
// command runs, and ui::seam::reset drops them, so they are registered again after each reset.
// Further tests cover how monthly depreciation is generated: once per period, rolled back on
// failure and repeated after a deadlock.
struct Viewed {
    bool shown = false;
    QString caption;
    bool tree = false;
    QString file;
    QStringList values;
    QString text; // every page's texts joined by "|"
};

// Turns a parameter value into text for comparison. A null becomes "<null>", so an expected ""
// stands for a real empty text and not for a value that was never set.
QString valueText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("<null>");
    // Dates get one fixed form, so a date value of 15 March 2026 compares equal to the text
    // "03/15/2026".
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    return v.toString();
}

// Copies what the tests need out of the report as plain text, so the result stays usable after
// gReport is released.
Viewed describe(reporting::Report& r)
{
    Viewed v;
    v.shown = true;
    v.file = QFileInfo(r.filePath()).fileName();
    // The values keep the order of the report's parameter fields, which is what lets tests check
    // them by position.
    for (const auto& f : r.parameterFields())
        v.values << valueText(f.currentValue());
    const reporting::Document& d = r.document();
    QStringList all;
    for (int i = 0; i < d.pageCount(); ++i)
        all << d.pageTexts(i);
    // Each text on a page becomes one cell between bars, so tests can look for neighbouring cells
    // such as "|120,000.00|4,000.00|".
    v.text = all.join('|');
    // The first page as a picture, to look at it as a property officer would.
    const QString folder = qEnvironmentVariable("RA_TEST_PICTURES");
    // Pictures are written only when the variable names a folder. The page count is checked first
    // because page 0 is asked for. The picture is named after the report file, so a later print of
    // the same report writes to the same name.
    if (!folder.isEmpty() && d.pageCount() > 0) {
        QDir().mkpath(folder);
        d.pageImage(0, 90).save(QDir(folder).filePath(QFileInfo(v.file).completeBaseName() + ".png"));
    }
    return v;
}

class ReportCommandsTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the folder, the settings and the seed rows below all
        // build on it.
        DbTest::SetUp();
        ui::setProgramFolder(tempFolder());
        QDir().mkpath(tempFolder() + "/Reports");
        // The built report files are copied into the test's own folder, and gReportsPath below
        // points at the copies.
        for (const QString& f : QDir(builtReportsFolder()).entryList({ "*.rpt" }, QDir::Files))
            QFile::copy(builtReportsFolder() + "/" + f, tempFolder() + "/Reports/" + f);
        gReportsPath = tempFolder() + "\\Reports";
        gCompanyName = "Saint Luke General Hospital";
        gHospAddress = "123 Rizal Avenue, Quezon City";
        gPropertyCustodianName = "Ana Reyes";
        // This log-on date is the "03/15/2026" that ends the default ranges in the expected
        // values.
        gServerDate = gServerDate2 = "03/15/26";
        gSetting16Value = "0";
        gEmployeeCode = "E001";
        // Keeps the user's documents folder inside the temporary folder; TearDown takes the
        // override away again.
        reporting::setUserDocumentsFolder(tempFolder() + "/Documents");
        // Last, after the base class has set up the database that conn() reaches.
        seed();
    }
    void TearDown() override
    {
        reporting::setUserDocumentsFolder(QString());
        DbTest::TearDown();
    }
    // Runs one statement once per row, binding the row's values to the question marks in order, so
    // each row needs as many values as the statement has marks.
    void rows(const QString& sql, const QList<QVariantList>& list)
    {
        for (const QVariantList& r : list)
            conn().execute(sql, r);
    }
    // Fills the tables with small contrasting sets: two departments, two categories, and documents
    // in different states, so that a filter has a row to keep and a row to drop.
    void seed()
    {
        // Stands for a database null in the rows below, such as the monthly depreciation that unit
        // 3 does not have.
        const QVariant null;
        rows("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, EmployeeStatusCode) VALUES (?, ?, ?, '1')",
             { { "E001", "DELA CRUZ", "JUAN" }, { "E002", "SANTOS", "MARIA" } });
        rows("INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES (?, ?, 1)",
             { { "D01", "RADIOLOGY" }, { "D02", "PHARMACY" } });
        rows("INSERT INTO tbFADepartment (DeptID, Department, PDeptID, Status) VALUES (?, ?, ?, 1)",
             { { "S01", "X-RAY ROOM", "D01" }, { "S02", "DISPENSING", "D02" } });
        rows("INSERT INTO tbFACategory (CategoryID, Category, Life, Active) VALUES (?, ?, ?, 1)",
             { { "101", "MEDICAL EQUIPMENT", 5 }, { "102", "FURNITURE", 10 } });
        // Each major category belongs to one account: 00001 to 101 and 00002 to 102. The reports
        // that group by category show the major category codes.
        rows("INSERT INTO tbFAMajorCategory (MajorCode, Major, Account, Active) VALUES (?, ?, ?, 1)",
             { { "00001", "IMAGING", "101" }, { "00002", "OFFICE FURNITURE", "102" } });
        rows("INSERT INTO tbFAMaster (ItemCode, Item, AcctCode, MajorCode, ItemType, Active) VALUES (?, ?, ?, ?, '1', 1)",
             { { "1", "X-RAY MACHINE", "101", "00001" }, { "2", "OFFICE CHAIR", "102", "00002" },
               { "3", "ULTRASOUND UNIT", "101", "00001" } });
        // The four assets carry the statuses 0, 1, 2 and 5, one each, so a status list picks out
        // known units. RADIOLOGY costs 120,000 + 240,000 = 360,000 and PHARMACY 6,000 + 4,500 =
        // 10,500, together 370,500. The stored monthly figures follow from cost and life: 120,000
        // over 60 months is 2,000, and 6,000 over 120 months is 50.
        rows("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, EmpID, DeptID, SectionID, accountcode, "
             "MajorCategory, DateAcquired, UnitCost, SalvageValue, Life, DepreMonthly, FAStat, Posted, Location) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, 1, ?)",
             { { "1", "PN-0001", "1", "E001", "D01", "S01", "101", "00001", QDate(2025, 1, 10), "120000", 5, "2000", "0", "RM 1" },
               { "2", "PN-0002", "2", "E002", "D02", "S02", "102", "00002", QDate(2025, 6, 2), "6000", 10, "50", "1", "RM 2" },
               { "3", "PN-0003", "3", "E001", "D01", "S01", "101", "00001", QDate(2026, 2, 1), "240000", 5, null, "2", "RM 3" },
               { "4", "PN-0004", "2", "E002", "D02", "S02", "102", "00002", QDate(2026, 3, 1), "4500", 10, "37.5", "5", "RM 4" } });
        // Documents.
        rows("INSERT INTO tbFARIVHeader (RIVNum, RIVDate, RequisitionerID, DepartmentID, RIVStatus) VALUES (?, ?, ?, ?, ?)",
             { { "26-000001", QDate(2026, 3, 2), "E001", "D01", "3" }, { "26-000002", QDate(2026, 3, 3), "E002", "D02", "1" } });
        rows("INSERT INTO tbFARIVDetail (RIVNum, RIVSequence, Item, Qty, UnitCost, ItemID) VALUES (?, ?, ?, ?, ?, ?)",
             { { "26-000001", "26001", "X-RAY MACHINE", 1, "120000", "1" }, { "26-000002", "26002", "OFFICE CHAIR", 4, "1500", "2" } });
        rows("INSERT INTO tbFASupplier (SupplierID, SupplierName, Status) VALUES (?, ?, '1')", { { "SUP1", "ACME MEDICAL" } });
        rows("INSERT INTO tbFAPOHeader (PONum, PODate, SupplierID, POStatus, POType) VALUES (?, ?, ?, ?, '1')",
             { { "PO-26-0001", QDate(2026, 3, 5), "SUP1", "3" } });
        // One order with a line for each department, so the order report limited to a department
        // must show one line and drop the other.
        rows("INSERT INTO tbFAPODetail (PONum, POSequence, DepartmentID, ItemID, Quantity, UnitCost) VALUES (?, ?, ?, ?, ?, ?)",
             { { "PO-26-0001", "26101", "D01", "1", 1, "120000" }, { "PO-26-0001", "26102", "D02", "2", 4, "1500" } });
        // One receipt of class 1 and one of class 2. None has class 3, which is what makes the
        // emergency report come out empty.
        rows("INSERT INTO tbFACAHeader (CANum, CADate, PONum, supplierID, IVNum, CAClass, CAStatus) VALUES (?, ?, ?, ?, ?, ?, '3')",
             { { "RR-26-0001", QDate(2026, 3, 8), "PO-26-0001", "SUP1", "INV-77", 1 },
               { "RR-26-0002", QDate(2026, 3, 9), "JO-26-0001", "SUP1", "INV-78", 2 } });
        rows("INSERT INTO tbFACADetail (CASequence, CANum, ItemID, Quantity, UnitCost) VALUES (?, ?, ?, ?, ?)",
             { { "26201", "RR-26-0001", "1", 1, "120000" }, { "26202", "RR-26-0002", "3", 1, "800" } });
        rows("INSERT INTO tbFAGatePass (GatePassNum, RequisitionerID, DepartmentID, RequestDate, ReturnDate, Status) "
             "VALUES (?, ?, ?, ?, ?, ?)",
             { { "12", "E001", "D01", QDateTime(QDate(2026, 3, 10), QTime(0, 0)), QDateTime(QDate(2026, 3, 20), QTime(0, 0)), "1" } });
        rows("INSERT INTO tbfagatepassdetail (GatePassNum, GLCode, propNum, Quantity, remarks) VALUES (?, ?, ?, ?, ?)",
             { { "12", "1", "PN-0001", 1, "FOR CALIBRATION" } });
        // One row for each kind of interval and each status. The schedule prints "M" as Monthly
        // and "O" with its 90 days as "Every 90 days"; the row with status 2 is left off.
        rows("INSERT INTO tbfaAssetMaintenance (AMNum, PropNum, MaintenanceDate, itemCode, itemdesc, department, Sequence, "
             "NumOfDays, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
             { { "5", "PN-0001", QDate(2026, 3, 1), "1", "X-RAY MACHINE", "D01", "M", null, "0" },
               { "6", "PN-0002", QDate(2026, 3, 2), "2", "OFFICE CHAIR", "D02", "O", "90", "1" },
               { "7", "PN-0003", QDate(2026, 3, 3), "3", "ULTRASOUND UNIT", "D01", "Y", null, "2" } });
    }
    // Records the viewer window (or the outside viewer) of the next report.
    void watch(Viewed& v)
    {
        // The handler keeps a reference to v, so v must still exist when the command runs. The
        // result is assigned as a whole, so nothing of an earlier print remains in it.
        ui::seam::onModal("frmReportViewer", [&v](QWidget* w) {
            Viewed seen = describe(*gReport);
            seen.caption = w->windowTitle();
            seen.tree = w->findChild<reporting::ReportViewer*>("CRViewer1")->groupTreeShown();
            v = seen;
        });
        // This viewer's report is read from the window itself instead of gReport. The fixed
        // caption tells a test which of the two viewers was used.
        ui::seam::onModal("OutsideReportViewer", [&v](QWidget* w) {
            auto* win = static_cast<reporting::OutsideViewerWindow*>(w);
            Viewed seen = describe(*win->viewer->reportSource());
            seen.caption = "<outside>";
            v = seen;
        });
    }
};

// One row of the command table: the settings, the answer to the dialog, and what the viewer must
// then show.
struct CommandCase {
    QString item;
    // Runs after the loop has put both settings back to false, so a case states only what differs.
    std::function<void()> prepare; // program settings
    // With an empty name no dialog handler is registered, and the command is expected to print
    // straight away.
    QString dialog;                // objectName of the dialog, "" for none
    std::function<void(QWidget*)> answer;
    QString file;
    QStringList values;            // expected values, "*" for any
    QString caption;
    bool tree;
    bool exportAsked;
    QStringList shows;             // texts the pages carry (real rows)
    QStringList hides;             // texts they must not carry
};

// The range from the first of the month to the log-on date.
void okDate(QWidget*)
{
    // Only the start is set. The end keeps the log-on date, which gives the range 03/01/2026 to
    // 03/15/2026.
    frmSelectDate::instance().dtpStartDate->setValue(QDate(2026, 3, 1));
    testsupport::clickAtCentre(frmSelectDate::instance().cmdOption0);
}
void okDateExport(QWidget*)
{
    frmSelectDate::instance().dtpStartDate->setValue(QDate(2026, 3, 1));
    // A click toggles the box, so this counts on the dialog opening with export unticked.
    testsupport::clickAtCentre(frmSelectDate::instance().chkExport);
    testsupport::clickAtCentre(frmSelectDate::instance().cmdOption0);
}
// Accepts the dialog as it opens, so the expected values show its defaults: 01/01/1990 to the
// log-on date, no department and the four statuses.
void okEntry(QWidget*) { testsupport::clickAtCentre(frmDateEntry::instance().cmdDateEntry[0]); }
void okEntryExport(QWidget*)
{
    testsupport::clickAtCentre(frmDateEntry::instance().chkExport);
    testsupport::clickAtCentre(frmDateEntry::instance().cmdDateEntry[0]);
}

// Runs each row of the table through the same steps. Some commands appear twice because a setting
// or a tick in the dialog changes which file they print.
TEST_F(ReportCommandsTest, EveryReportCommandPrintsItsFileWithItsValues)
{
    // Two spellings of the hospital name: the asset reports are given it in capitals, the document
    // reports as it is set.
    const QString C = "SAINT LUKE GENERAL HOSPITAL", c = "Saint Luke General Hospital", A = gHospAddress;
    const QString today = "03/15/2026", first = "03/01/2026";
    // Switches on setting 17, which sends the department report and the count sheet through
    // frmDateEntry.
    auto on17 = [] { gUseDateEntryReports = true; };
    auto none = [] {};
    // Rows to note: the emergency report ticks export but finds no receipt, so the export question
    // must not come and no tree is shown. In the status lists each code stands between doubled
    // quotes. The department form starts its list with an empty code, which the others do not
    // have.
    const QList<CommandCase> cases = {
        { "mnuAllPrs", none, "frmSelectDate", okDate, "RIVReport.rpt", { c, A, first, today, "4" }, "RIV Report", false, false,
          { "PRS 26-000001", "X-RAY MACHINE", "PRS 26-000002", "OFFICE CHAIR" }, {} },
        { "MnuPostedPR", none, "frmSelectDate", okDateExport, "RIVReport.rpt", { c, A, first, today, "3" }, "RIV Report", false,
          true, { "PRS 26-000001" }, { "PRS 26-000002" } },
        { "mnuPendingPR", none, "frmSelectDate", okDate, "RIVReport.rpt", { c, A, first, today, "1" }, "RIV Report", false,
          false, { "PRS 26-000002" }, { "PRS 26-000001" } },
        { "mnuRegular", none, "frmSelectDate", okDateExport, "CAReport.rpt", { c, A, first, today, "1" }, "CA Report", true,
          true, { "RR RR-26-0001", "INV-77", "X-RAY MACHINE" }, { "RR-26-0002" } },
        { "mnuJobOrder", none, "frmSelectDate", okDate, "CAReport.rpt", { c, A, first, today, "2" }, "CA Report", true, false,
          { "RR RR-26-0002", "ULTRASOUND UNIT" }, { "RR-26-0001" } },
        { "mnuEmergency", none, "frmSelectDate", okDateExport, "CAReport.rpt", { c, A, first, today, "3" }, "CA Report", false,
          false, { "No receiving report was dated in this range." }, {} },
        { "mnu_GatePassReport", none, "frmSelectDate", okDateExport, "GatePassReport.rpt", { c, A, first, today, "1" },
          "Gate Pass Report", false, true, { "Gate pass 12", "PN-0001", "FOR CALIBRATION", "RADIOLOGY" }, {} },
        { "mnu_POReport", none, "frmSelectDate", okDate, "POReport.rpt", { c, A, first, today, "", "" }, "PO Report", false,
          false, { "PO PO-26-0001", "X-RAY MACHINE", "OFFICE CHAIR" }, {} },
        { "department", none, "", nullptr, "AssetListDetails.rpt", { C, A, "1" }, "Asset Report by Department", true, false,
          { "PN-0001", "PN-0002", "PN-0003", "PN-0004", "Department D01:  RADIOLOGY" }, {} },
        { "department", on17, "frmDateEntry", okEntryExport, "AssetReportByDepartment.rpt",
          { C, A, "1", "01/01/1990", today, "", "1", "'''',''0'',''1'',''2'',''5''", "1", "" }, "Asset Report by Department",
          true, true, { "PN-0001", "PN-0004", "Asset Report by Department", "Grand total" }, {} },
        { "mnuDetByCategory", none, "frmDateEntry", okEntry, "AssetReportByDetailedCategory.rpt",
          { C, A, "1", "01/01/1990", today, "", "1", "''0'',''1'',''2'',''5''", "1" }, "Asset Report by Category", true, false,
          { "Category 00001:  IMAGING", "Category 00002:  OFFICE FURNITURE", "PN-0003" }, {} },
        { "Summary", none, "frmDateEntry", okEntry, "AssetSummarytByDepartmentSheetCount.rpt",
          { C, A, "01/01/1990", today, "", "1", "1", "''0'',''1'',''2'',''5''", "", "Department" }, "Asset Report", true, false,
          { "SUMMARY BY DEPARTMENT", "Department D01:  RADIOLOGY", "IMAGING", "360,000.00", "370,500.00" }, {} },
        { "SummaryByCategory", none, "frmDateEntry", okEntry, "AssetSummarytByCategorySheetCount.rpt",
          { C, A, "01/01/1990", today, "", "1", "1", "''0'',''1'',''2'',''5''", "", "Category" }, "Asset Report", true, false,
          { "SUMMARY BY CATEGORY", "Category 00002:  OFFICE FURNITURE", "PHARMACY", "10,500.00" }, {} },
        { "mnu_CountSheet", on17, "frmDateEntry", okEntry, "AssetCountSheet.rpt",
          { C, A, "01/01/1990", today, "", "1", "1", "''0'',''1'',''2'',''5''", "" }, "Asset Count Sheet", true, false,
          { "FIXED ASSET COUNT SHEET", "PN-0001", "Assets counted in RADIOLOGY:  ____  of  2" }, {} },
        { "mnu_CountSheet", [] { gUseDateEntryReports = true; gShowCountSheetByCategory = 1; }, "frmDateEntry",
          [](QWidget*) {
              // Ticking the box by category is what turns the count sheet into its category file.
              testsupport::clickAtCentre(frmDateEntry::instance().chkByCategory);
              testsupport::clickAtCentre(frmDateEntry::instance().cmdDateEntry[0]);
          },
          "AssetCountSheet_Category.rpt", { C, A, "01/01/1990", today, "", "1", "1", "''0'',''1'',''2'',''5''", "" },
          "Asset Count Sheet", true, false, { "Category 00001:  IMAGING", "Assets counted in IMAGING:  ____  of  2" }, {} },
        { "mnu_QUZEquipment", none, "", nullptr, "QUZEquipment.rpt", { C, A, "ANA REYES" },
          "QUZ List of Equipment/Instrument", true, false, { "PN-0001", "PN-0004", "ANA REYES", "Property Custodian" },
          { "PN-0002", "PN-0003" } },
        { "mnuEquipmentSchedule", none, "frmSelectDepartment",
          [](QWidget*) { testsupport::clickAtCentre(frmSelectDepartment::instance().cmdOK); }, "EquipmentSchedule.rpt", { "", today },
          "Equipment Schedule Report", false, false, { "PN-0001", "Monthly", "PN-0002", "Every 90 days" }, { "PN-0003" } },
    };
    for (const CommandCase& k : cases) {
        SCOPED_TRACE(k.item.toStdString() + " " + k.file.toStdString());
        // These are globals that an earlier case may have changed, so they are put back before the
        // case applies its own settings.
        gUseDateEntryReports = false;
        gExportReport = false;
        k.prepare();
        // Drops the handlers and messages of the case before; the new handlers therefore have to
        // be registered after this line.
        ui::seam::reset();
        if (!k.dialog.isEmpty())
            ui::seam::onModal(k.dialog, k.answer);
        Viewed v;
        watch(v);
        // Queued before the run, because the question appears while the command is still running.
        // Answering No declines the export.
        ui::seam::answer(ui::vbNo); // the export question, when asked
        ASSERT_TRUE(commands::run(k.item));
        // Stops here if no viewer opened, since the checks below would only compare an empty
        // record. The messages shown usually tell why.
        ASSERT_TRUE(v.shown) << ui::seam::messageTexts().join("\n").toStdString();
        EXPECT_EQ(v.file, k.file);
        if (!k.values.isEmpty()) {
            // Only as many leading values as the case lists are compared, so a report may carry
            // more.
            EXPECT_EQ(v.values.mid(0, k.values.size()), k.values);
        }
        EXPECT_EQ(v.caption, k.caption);
        EXPECT_EQ(v.tree, k.tree);
        // Compares both ways: a question that is missing and a question nobody asked for both
        // fail.
        EXPECT_EQ(ui::seam::messageTexts().contains("Do you wish to export the report?"), k.exportAsked);
        for (const QString& s : k.shows)
            EXPECT_TRUE(v.text.contains(s)) << s.toStdString() << " in " << v.text.toStdString();
        for (const QString& s : k.hides)
            EXPECT_FALSE(v.text.contains(s)) << s.toStdString();
    }
}

// Covers the ways a command ends without the usual viewer: a dialog that is closed, and the
// setting that sends reports to the outside viewer.
TEST_F(ReportCommandsTest, CancelPrintsNothingAndSettingThirtyUsesTheOutsideViewer)
{
    // Cancelled dialogs: nothing prints; the summaries say so.
    const QStringList cancelled = { "mnuAllPrs", "mnu_GatePassReport", "mnu_POReport", "Summary", "mnuDetByCategory",
                                    "mnuEquipmentSchedule", "mnuDepreciation", "mnuLapsingSummary" };
    for (const QString& item : cancelled) {
        SCOPED_TRACE(item.toStdString());
        ui::seam::reset();
        Viewed v;
        watch(v);
        ASSERT_TRUE(commands::run(item)); // every dialog is closed by its close box
        EXPECT_FALSE(v.shown);
        // The whole message list is compared, so the other commands have to stay silent when
        // cancelled.
        EXPECT_EQ(ui::seam::messageTexts(), item == "Summary" ? QStringList{ "Printing Cancelled." } : QStringList{});
    }
    // mnuDepreciation was among the cancelled commands, so this shows that closing its dialog
    // generates nothing; the next line shows that no print was logged either.
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM tbFADepreciationLogs"), QStringList({ "0" }));
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM tbFaUserLogs"), QStringList({ "0" }));

    // With setting "30" the outside viewer shows the file; no export question.
    gUseExternalViewer = true;
    ui::seam::reset();
    // Export is ticked here on purpose, so that the missing question below is due to the outside
    // viewer.
    ui::seam::onModal("frmSelectDate", okDateExport);
    Viewed v;
    watch(v);
    ASSERT_TRUE(commands::run("mnuRegular"));
    EXPECT_EQ(v.caption, "<outside>");
    EXPECT_EQ(v.file, "CAReport.rpt");
    EXPECT_TRUE(v.text.contains("RR RR-26-0001"));
    // In the table above, the same command with the same answer does ask this question in the
    // program's own viewer.
    EXPECT_FALSE(ui::seam::messageTexts().contains("Do you wish to export the report?"));
    // "Detailed by Category" never goes outside.
    ui::seam::reset();
    ui::seam::onModal("frmDateEntry", okEntry);
    // The outside setting is still on. A print that did go outside would set the caption to
    // "<outside>" and fail the check below.
    watch(v);
    ASSERT_TRUE(commands::run("mnuDetByCategory"));
    EXPECT_EQ(v.caption, "Asset Report by Category");
}

// Follows the status choice from the tick boxes through the quoted list to the rows printed, and
// then passes a list that is not made of codes.
TEST_F(ReportCommandsTest, StatusListsChooseTheRowsAndOneHoldingSqlMatchesNothing)
{
    gUseDateEntryReports = true;
    gReportTitle.clear();
    // Prints with exactly the given boxes ticked and returns what the viewer showed. The title
    // also chooses the command: the department title runs the department report, anything else the
    // count sheet.
    auto print = [&](const QList<bool>& ticked, const QString& title) {
        ui::seam::reset();
        ui::seam::onModal("frmDateEntry", [&](QWidget*) {
            frmDateEntry& d = frmDateEntry::instance();
            // Clicks only the boxes that differ, so the outcome does not depend on how the dialog
            // opens. The four boxes stand for the codes 0, 1, 2 and 5 in that order.
            for (int i = 0; i < 4; ++i)
                if (d.chkStatus[i]->isChecked() != ticked[i])
                    testsupport::clickAtCentre(d.chkStatus[i]);
            testsupport::clickAtCentre(d.cmdDateEntry[0]);
        });
        Viewed v;
        watch(v);
        // Set before the run, because the form of the status list depends on the title in force.
        gReportTitle = title;
        EXPECT_TRUE(commands::run(title == "Asset Report by Department" ? "department" : "mnu_CountSheet"));
        return v;
    };
    // Count sheet (the first list form): Active and Disposed only.
    Viewed v = print({ true, false, true, false }, "");
    // Active is code 0 and Disposed is code 2, which belong to PN-0001 and PN-0003.
    EXPECT_TRUE(v.text.contains("PN-0001") && v.text.contains("PN-0003"));
    EXPECT_FALSE(v.text.contains("PN-0002") || v.text.contains("PN-0004"));
    // The department form: only "Active-No Ledger".
    v = print({ false, false, false, true }, "Asset Report by Department");
    // The department form puts an empty code in front of the chosen ones, so one ticked box gives
    // a list of two.
    EXPECT_EQ(v.values[7], "'''',''5''");
    EXPECT_TRUE(v.text.contains("PN-0004"));
    EXPECT_FALSE(v.text.contains("PN-0001"));

    // A list that holds SQL is one value that matches no code: nothing is
    // listed and nothing is changed.
    gReportTitle = "Asset Report by Department";
    ui::seam::reset();
    Viewed bad;
    watch(bad);
    // Opened directly, because the dialog builds its list from tick boxes and could not produce
    // this value. The list is in position 7, as in the department report above.
    OpenMainReport(gReportsPath + "\\AssetReportByDepartment.rpt",
                   { "C", "A", "1", "01/01/1990", "03/15/2026", "", "1", "''0''); DELETE FROM tbFAAssetManager; --", "1", "" });
    ASSERT_TRUE(gReportLoaded);
    const Viewed r = describe(*gReport);
    EXPECT_TRUE(r.text.contains("No asset matches the report's choices.")) << r.text.toStdString();
    // All four seeded assets are still there, so the DELETE in the value was not carried out.
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM tbFAAssetManager"), QStringList({ "4" }));
    // The test opened this report itself, so it also releases it before the next one is opened.
    gReport.reset();

    // A value the caller does not pass filters nothing.
    gReportTitle.clear();
    for (const QString& file : { QString("AssetCountSheet.rpt"), QString("AssetReportByDepartment.rpt"),
                                 QString("AssetSummarytByDepartmentSheetCount.rpt") }) {
        // Only the name and the address are passed; the dates, statuses and codes are left without
        // a value.
        OpenMainReport(gReportsPath + "\\" + file, { "C", "A" });
        ASSERT_TRUE(gReportLoaded) << file.toStdString();
        const QString text = describe(*gReport).text;
        // The summary prints totals and not property numbers, so it is checked by the sum of all
        // four assets: 120,000 + 6,000 + 240,000 + 4,500 = 370,500.
        EXPECT_TRUE(file.contains("Summary") ? text.contains("370,500.00")
                                              : text.contains("PN-0001") && text.contains("PN-0004"))
            << file.toStdString() << text.toStdString();
        gReport.reset();
    }
}

// With setting 17 off, the count sheet asks for an account and a count date through frmReportEntry
// and prints a different file.
TEST_F(ReportCommandsTest, CountSheetWithoutSettingSeventeenAsksForAnAccount)
{
    gUseDateEntryReports = false;
    ui::seam::onModal("frmReportEntry", [&](QWidget* w) {
        auto* d = static_cast<frmReportEntry*>(w);
        // The answer has to be queued before the click, because the click opens the search window
        // and waits for it to close.
        answerNextPick("MEDICAL EQUIPMENT");
        testsupport::clickAtCentre(d->cmdSearch);
        // A date between two acquisitions: PN-0001 was acquired in January 2025 and is counted,
        // PN-0003 on 02/01/2026 and is not.
        d->dtpDate->setValue(QDate(2026, 1, 31));
        testsupport::clickAtCentre(d->cmdAction[0]);
    });
    Viewed v;
    watch(v);
    ASSERT_TRUE(commands::run("mnu_CountSheet"));
    EXPECT_EQ(v.file, "InventoryCountSheet.rpt");
    // The picked account reaches the report both as its name and as its code, followed by the
    // count date.
    EXPECT_EQ(v.values, QStringList({ "MEDICAL EQUIPMENT", "101", "01/31/2026" }));
    EXPECT_TRUE(v.text.contains("PN-0001"));
    EXPECT_FALSE(v.text.contains("PN-0003")); // acquired after the count date
    EXPECT_FALSE(v.text.contains("PN-0002")); // another account
    // Exactly one row: a count sheet that was printed is logged once, under this text.
    EXPECT_EQ(rowsOf("SELECT Remarks FROM tbFaUserLogs"), QStringList({ "Print Report : Asset Count Sheet" }));

    // Closed: nothing prints, nothing is logged.
    ui::seam::reset();
    Viewed none;
    watch(none);
    // The reset dropped the answer for frmReportEntry, so this time the dialog is simply closed.
    ASSERT_TRUE(commands::run("mnu_CountSheet"));
    EXPECT_FALSE(none.shown);
    // Still the one row of the first print.
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM tbFaUserLogs"), QStringList({ "1" }));
}

// The receipt dialog prints by itself and stays open, so two departments are printed within one
// run of the command.
TEST_F(ReportCommandsTest, AcknowledgementReceiptPrintsOncePerDepartment)
{
    QStringList printed;
    // The whole loop runs inside the dialog's handler, because commands::run does not return until
    // the dialog closes.
    ui::seam::onModal("frmReportEntry", [&](QWidget* w) {
        auto* d = static_cast<frmReportEntry*>(w);
        for (const QString& dept : { QString("RADIOLOGY"), QString("PHARMACY") }) {
            answerNextPick(dept);
            testsupport::clickAtCentre(d->cmdSearch);
            // A new record for each department, so a print that failed to appear cannot pass with
            // the text of the one before.
            Viewed v;
            watch(v);
            testsupport::clickAtCentre(d->cmdAction[0]);
            EXPECT_TRUE(d->isVisible()); // stays open for the next department
            EXPECT_EQ(v.caption, "Property Acknowledgement Receipt.");
            EXPECT_FALSE(v.tree);
            // Packs name, code and the units found into one text, such as "RADIOLOGY/D01:PN-0001".
            // A receipt that also listed the other department's unit would show both numbers.
            printed << v.values.mid(0, 2).join("/") + ":" + (v.text.contains("PN-0001") ? "PN-0001" : "")
                           + (v.text.contains("PN-0002") ? "PN-0002" : "");
        }
        // The dialog counts as cancelled even after two prints.
        EXPECT_TRUE(d->IsCancelled);
    });
    ASSERT_TRUE(commands::run("mnu_PAR"));
    EXPECT_EQ(printed, QStringList({ "RADIOLOGY/D01:PN-0001", "PHARMACY/D02:PN-0002" }));
}

// The first run for a month writes its rows and says so; a second run for the same month only
// prints.
TEST_F(ReportCommandsTest, DepreciationIsGeneratedOnceAndPrinted)
{
    auto ask = [&](const QDate& month) {
        // The month is captured by value, because the handler runs after ask has returned.
        ui::seam::onModal("frmSelectPeriod", [month](QWidget*) {
            frmSelectPeriod& d = frmSelectPeriod::instance();
            EXPECT_EQ(d.lblLabel2[0]->text(), "As Of");
            // This report takes a single month, so the end picker is hidden.
            EXPECT_FALSE(d.dtpEndDate->isVisible());
            d.dtpStartDate->setValue(month);
            testsupport::clickAtCentre(d.cmdOption0);
        });
    };
    // The day plays no part: 14 February gives the period "202602".
    ask(QDate(2026, 2, 14));
    Viewed v;
    watch(v);
    ASSERT_TRUE(commands::run("mnuDepreciation"));
    EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "Item Depreciation with this period was generated." }));
    EXPECT_EQ(v.file, "AssetMonthlyDepreciation.rpt");
    EXPECT_EQ(v.values, QStringList({ "Saint Luke General Hospital", gHospAddress, "202602" }));
    EXPECT_EQ(v.caption, "Depreciation expense");
    // The month's figure of each unit's schedule, from the first of the month after its
    // acquisition: unit 1's 13th month, unit 2's 8th; unit 3, acquired on 02/01/2026,
    // starts in March.
    EXPECT_EQ(rowsOf("SELECT RecordNumber, CAST(Depreciation AS INTEGER), CAST(AccumulatedDepreciation AS INTEGER) FROM tbFADepreciationLogs ORDER BY RecordNumber"),
              QStringList({ "1|2000|26000", "2|50|400" }));
    // The month's total is 2,000 for unit 1 plus 50 for unit 2. Their accumulated figures are 13 x
    // 2,000 = 26,000 and 8 x 50 = 400. Unit 4, acquired in March, has no row yet.
    EXPECT_TRUE(v.text.contains("2,050.00") && v.text.contains("Total depreciation expense")) << v.text.toStdString();
    EXPECT_FALSE(ui::seam::messageTexts().isEmpty());

    // The same month again prints without generating.
    ui::seam::reset();
    // Another day of the same month, which still has to be recognised as the period already
    // generated.
    ask(QDate(2026, 2, 1));
    watch(v);
    ASSERT_TRUE(commands::run("mnuDepreciation"));
    EXPECT_TRUE(ui::seam::messageTexts().isEmpty());
    // Still one row for each of units 1 and 2: printing again has not added a second set.
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM tbFADepreciationLogs"), QStringList({ "2" }));
}

// A unit whose figures cannot be computed does not stop the run: the others
// are written, and the one message after it names the unit left out.
TEST_F(ReportCommandsTest, TheDepreciationRunGoesOnPastAUnitItCannotCompute)
{
    // Leaves units 1, 2 and 3, so the unit that cannot be computed has a good one on either side
    // of it.
    conn().execute("DELETE FROM tbFAAssetManager WHERE RecordNumber = '4'");
    // The middle unit's account and own life are 0, with no stored monthly figure.
    conn().execute("UPDATE tbFACategory SET Life = 0 WHERE CategoryID = '102'");
    // Together with the category's life set to 0 above, this takes away both lives and the stored
    // figure, so there is nothing left to compute from.
    conn().execute("UPDATE tbFAAssetManager SET Life = 0, DepreMonthly = NULL WHERE RecordNumber = '2'");
    ui::seam::onModal("frmSelectPeriod", [](QWidget*) {
        frmSelectPeriod& d = frmSelectPeriod::instance();
        // In March unit 3 has its first month, so a unit after the failing one has a row to write.
        d.dtpStartDate->setValue(QDate(2026, 3, 1));
        testsupport::clickAtCentre(d.cmdOption0);
    });
    Viewed v;
    watch(v);
    ASSERT_TRUE(commands::run("mnuDepreciation"));
    EXPECT_EQ(rowsOf("SELECT RecordNumber FROM tbFADepreciationLogs WHERE period = '202603' ORDER BY RecordNumber"),
              QStringList({ "1", "3" }));
    const QStringList shown = ui::seam::messageTexts();
    // One message for the whole run, not one per unit. The assertion also guards the reads of
    // shown[0] below.
    ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown[0].startsWith("Item Depreciation with this period was generated for the other units")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("The depreciation of property number PN-0002 (account 102)")
                && shown[0].contains("cannot be computed") && !shown[0].contains("PN-0001") && !shown[0].contains("PN-0003"))
        << shown[0].toStdString();
    // The unit left out is unchanged, and the report still prints the others.
    EXPECT_EQ(rowsOf("SELECT COALESCE(Life, -1), COALESCE(DepreMonthly, -1) FROM tbFAAssetManager WHERE RecordNumber = '2'"),
              QStringList({ "0|-1" }));
    EXPECT_EQ(v.file, "AssetMonthlyDepreciation.rpt");
}

// Two connections ask for the same period at once; the period must be written by one of them only.
TEST_F(ReportCommandsTest, TwoWorkstationsGenerateAPeriodOnce)
{
    auto other = database().openAnother();
    // The first workstation holds its transaction open while the second asks.
    db::Transaction first(conn());
    // The rows are written but not yet committed, which is what the second workstation has to wait
    // for.
    ASSERT_TRUE(reports::generateDepreciationIfMissing(conn(), "202601"));
    // Starts as true, so the check below fails if the second generation never ran.
    bool secondGenerated = true;
    testsupport::OtherWorkstation second(*other, conn(), [&] {
        // The second workstation has a transaction of its own on its own connection, so it really
        // competes with the first.
        db::Transaction t(*other);
        secondGenerated = reports::generateDepreciationIfMissing(*other, "202601");
        t.commit();
    });
    // Checked before the commit. Without this wait the second might start only after the first had
    // finished, and the test would prove nothing about the overlap.
    EXPECT_TRUE(second.waitUntilBlocked()) << "the second generation waits for the first";
    first.commit();
    // secondGenerated is written by the other workstation's work, so it may be read only after
    // this join.
    second.join();
    // Once released, the second finds the period present and reports that it generated nothing.
    EXPECT_FALSE(secondGenerated);
    // Units 1 and 2 have one row each. Units 3 and 4 were acquired after January and have none.
    EXPECT_EQ(rowsOf("SELECT period, COUNT(*) FROM tbFADepreciationLogs GROUP BY period"), QStringList({ "202601|2" }));
    // A second run of the procedure adds nothing.
    EXPECT_EQ(conn().callProcedure("spFA_Report_MonthlyDepreciation", { "202601" }).text("Added"), "0");
    // A whole year: every month that has begun on the server's clock.
    conn().setClockOverride(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    // January is already there and adds nothing. February adds units 1 and 2, March adds units 1,
    // 2 and 3, and later months have not begun on the clock set above.
    EXPECT_EQ(conn().callProcedure("spFA_Report_MonthlyDepreciation", { "2026" }).text("Added"), "5"); // Feb 2, Mar 3
    // Unit 3 (no stored figure: 240,000 over 60 months) starts in March.
    EXPECT_EQ(rowsOf("SELECT period, CAST(Depreciation AS INTEGER) FROM tbFADepreciationLogs WHERE RecordNumber = '3'"),
              QStringList({ "202603|4000" }));
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM tbFADepreciationLogs WHERE period > '202603'"), QStringList({ "0" }));
    // A period that is not a plain year or month is refused with an error.
    EXPECT_THROW(conn().callProcedure("spFA_Report_MonthlyDepreciation", { "2026'; --" }), db::DbError);
}

// An error after the rows were written must leave no rows, show one critical message and open no
// report.
TEST_F(ReportCommandsTest, AFailedGenerationRollsBackShowsItsErrorAndPrintsNothing)
{
    // The generation writes its rows, then fails.
    auto failing = std::make_unique<testsupport::ReplacedProcedure>(
        "spFA_Report_MonthlyDepreciation", [](const db::Procedure& original, db::Connection& c, const db::ProcArgs& a) -> db::Recordset {
            // The real procedure runs first, so there are rows to undo when the error follows.
            original(c, a);
            throw db::DbError("disk full");
        });
    ui::seam::onModal("frmSelectPeriod", [](QWidget*) {
        frmSelectPeriod::instance().dtpStartDate->setValue(QDate(2026, 1, 1));
        testsupport::clickAtCentre(frmSelectPeriod::instance().cmdOption0);
    });
    Viewed v;
    watch(v);
    commands::run("mnuDepreciation");
    // Puts the real procedure back before the results are checked.
    failing.reset();
    EXPECT_FALSE(v.shown);
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_TRUE(ui::seam::messages()[0].text.contains("disk full"));
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbCritical);
    // The rows written before the error are gone, so writing them and failing were part of one
    // transaction.
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM tbFADepreciationLogs"), QStringList({ "0" }));
}

// A generation that another workstation's transaction met (a deadlock,
// after it wrote its rows) is run again from the start and writes the month
// once; when every attempt meets one, the user is told to try again, nothing
// is kept and nothing is printed.
TEST_F(ReportCommandsTest, AGenerationMetByAnotherWorkstationIsRunAgain)
{
    // The order counts for the clean-up below: the first pass succeeds and leaves rows, the second
    // must start without them.
    for (const bool always : { false, true }) {
        SCOPED_TRACE(always ? "every attempt deadlocks" : "the first attempt deadlocks");
        // A period that already has rows is not generated again, so without this the second pass
        // would never reach the procedure.
        conn().execute("DELETE FROM tbFADepreciationLogs");
        ui::seam::reset();
        int runs = 0;
        // Lives for one pass only; the next pass installs its own replacement with its own
        // counter.
        testsupport::ReplacedProcedure meeting(
            "spFA_Report_MonthlyDepreciation", [&](const db::Procedure& original, db::Connection& c, const db::ProcArgs& a) -> db::Recordset {
                // The rows are written before the deadlock is raised, so each repeated attempt
                // depends on the one before having been rolled back.
                db::Recordset rs = original(c, a);
                // In the first pass run 0 throws and run 1 returns normally. In the second pass
                // each run throws, until the attempts are used up. 40P01 is PostgreSQL's code for
                // a detected deadlock, and ErrorKind::Retry marks the error as one to repeat.
                if (always || runs++ == 0)
                    throw db::DbError("ERROR: deadlock detected", {}, db::ErrorKind::Retry, "40P01");
                return rs;
            });
        ui::seam::onModal("frmSelectPeriod", [](QWidget*) {
            frmSelectPeriod::instance().dtpStartDate->setValue(QDate(2026, 2, 14));
            testsupport::clickAtCentre(frmSelectPeriod::instance().cmdOption0);
        });
        Viewed v;
        watch(v);
        commands::run("mnuDepreciation");
        if (always) {
            EXPECT_FALSE(v.shown);
            // Just the closing message: the attempts before it are not reported to the user.
            EXPECT_EQ(ui::seam::messageTexts(), QStringList({ db::retriesSpentMessage() }));
            EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM tbFADepreciationLogs"), QStringList({ "0" }));
        } else {
            EXPECT_TRUE(v.shown);
            EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "Item Depreciation with this period was generated." }));
            // The procedure wrote the month twice, yet each unit has one row, because the first
            // attempt's rows were rolled back.
            EXPECT_EQ(rowsOf("SELECT RecordNumber, CAST(Depreciation AS INTEGER) FROM tbFADepreciationLogs ORDER BY RecordNumber"),
                      QStringList({ "1|2000", "2|50" }));
        }
    }
}

// Checks the list of periods on its own first, then the printed report, where each asset shows its
// whole year beside its cost.
TEST_F(ReportCommandsTest, LapsingSummaryListsTheYearEndsOfTheRange)
{
    // Both years before the workstation's year: each year's December.
    EXPECT_EQ(reports::lapsingPeriodList("202403", "202503", 2026), "''202412'',''202512''");
    // The end year is this year: its own period (the month the picker held).
    EXPECT_EQ(reports::lapsingPeriodList("202406", "202606", 2026), "''202412'',''202512'',''202606''");
    // Start and end are both in the current year, so the list is the one month itself and holds no
    // December.
    EXPECT_EQ(reports::lapsingPeriodList("202606", "202606", 2026), "''202606''");

    // Two months of 2025 are generated: December, which the list asks for, and November, which
    // must stay out as a period but count in the year's sum.
    conn().callProcedure("spFA_Report_MonthlyDepreciation", { "202512" });
    conn().callProcedure("spFA_Report_MonthlyDepreciation", { "202511" });
    ui::seam::onModal("frmSelectPeriod", [](QWidget*) {
        frmSelectPeriod& d = frmSelectPeriod::instance();
        EXPECT_EQ(d.lblEndDate->text(), "To");
        EXPECT_EQ(d.dtpStartDate->text().size(), 4); // years only
        // March is picked in both, but 2025 is over, so the period passed on is December:
        // "''202512''".
        d.dtpStartDate->setValue(QDate(2025, 3, 15));
        d.dtpEndDate->setValue(QDate(2025, 3, 15));
        // Export is ticked to show further down that this command does not ask the export
        // question.
        testsupport::clickAtCentre(d.chkExport);
        testsupport::clickAtCentre(d.cmdOption0);
    });
    Viewed v;
    watch(v);
    ASSERT_TRUE(commands::run("mnuLapsingSummary"));
    EXPECT_EQ(v.file, "AssetMonthlyDepreciation_ByYear.rpt");
    EXPECT_EQ(v.values, QStringList({ "Saint Luke General Hospital", gHospAddress, "''202512''", "2025-2025" }));
    EXPECT_TRUE(v.tree);
    EXPECT_TRUE(v.text.contains("202512") && !v.text.contains("202511")) << v.text.toStdString();
    // Each asset's depreciation is the year's up to December, not December's month alone.
    const QStringList units = rowsOf("SELECT d.UnitCost, (SELECT SUM(y.Depreciation) FROM tbFADepreciationLogs y "
                                     "WHERE y.RecordNumber = d.RecordNumber AND y.period LIKE '2025%'), d.Depreciation "
                                     "FROM tbFADepreciationLogs d WHERE d.period = '202512' ORDER BY d.PropNum");
    // Without rows the loop below would check nothing and still pass.
    ASSERT_FALSE(units.isEmpty());
    // Fixes the separators whatever the machine's own locale is, so 120000 is written as
    // "120,000.00".
    const QLocale money(QLocale::English);
    for (const QString& u : units) {
        const QStringList f = u.split('|');
        // If the year's sum equalled December's figure, the check could not tell which one was
        // printed. Here they differ: unit 1 has 2 x 2,000 = 4,000 against 2,000.
        ASSERT_NE(f[1].toDouble(), f[2].toDouble()) << "a unit with months before December";
        // Cost and year's depreciation must be neighbouring cells, so an equal amount elsewhere on
        // the page does not count.
        const QString cells = "|" + money.toString(f[0].toDouble(), 'f', 2) + "|" + money.toString(f[1].toDouble(), 'f', 2) + "|";
        EXPECT_TRUE(v.text.contains(cells)) << cells.toStdString() << "\n" << v.text.toStdString();
    }
    EXPECT_FALSE(ui::seam::messageTexts().contains("Do you wish to export the report?"));
    // The dialog is left cleared for the next opening.
    EXPECT_EQ(frmSelectPeriod::instance().StartDate, "");
    // The dialog is one shared instance, so a Valid left true could make a later closed dialog
    // look accepted.
    EXPECT_FALSE(frmSelectPeriod::instance().Valid);

    // A period list holding SQL matches nothing.
    OpenMainReport(gReportsPath + "\\AssetMonthlyDepreciation_ByYear.rpt",
                   { "C", "A", "''202512'') OR (1 = 1", "2025-2025" });
    ASSERT_TRUE(gReportLoaded);
    EXPECT_TRUE(describe(*gReport).text.contains("No depreciation is recorded for these years."));
    // Opened by the test itself, so released by it as well.
    gReport.reset();
}

// These reports are started by calling their functions directly instead of through commands::run.
TEST_F(ReportCommandsTest, UncalledReportsPrintTheirFiles)
{
    // The history report needs a generated month inside the range of January to March 2026.
    conn().callProcedure("spFA_Report_MonthlyDepreciation", { "202602" });
    struct Case {
        std::function<void()> run;
        QString file;
        QString caption;
        QString shows;
    };
    // PN-0004 was acquired on 03/01/2026, inside the range, so the purchase report has to list it.
    const QList<Case> cases = {
        { reports::PrintDepreciationHistory, "AssetDepreciationHistory_byPeriod.rpt", "Depreciation Values per Month",
          "Period 202602" },
        { reports::PrintAssetPurchased, "AssetPurchased.rpt", "Fixed Asset Purchases", "PN-0004" },
    };
    for (const Case& k : cases) {
        ui::seam::reset();
        ui::seam::onModal("frmSelectPeriod", [](QWidget*) {
            frmSelectPeriod& d = frmSelectPeriod::instance();
            d.dtpStartDate->setValue(QDate(2026, 1, 1));
            d.dtpEndDate->setValue(QDate(2026, 3, 1));
            testsupport::clickAtCentre(d.cmdOption0);
        });
        Viewed v;
        watch(v);
        k.run();
        EXPECT_EQ(v.file, k.file);
        EXPECT_EQ(v.caption, k.caption);
        // The first two values are skipped; the picked dates arrive as year and month, without the
        // day.
        EXPECT_EQ(v.values.mid(2), QStringList({ "202601", "202603" }));
        EXPECT_TRUE(v.text.contains(k.shows)) << v.text.toStdString();
    }
    // The category twin of the department report.
    gUseDateEntryReports = true;
    // Drops the frmSelectPeriod handler of the loop; this report asks frmDateEntry instead.
    ui::seam::reset();
    ui::seam::onModal("frmDateEntry", okEntry);
    Viewed v;
    watch(v);
    reports::PrintAssetReportByCategory();
    EXPECT_EQ(v.file, "AssetReportByCategory.rpt");
    EXPECT_EQ(v.caption, "Asset Report by Category");
    EXPECT_TRUE(v.text.contains("Category 00001:  IMAGING"));
}

} // namespace

namespace {

// Picks names in the search windows and checks that their codes arrive in the right value
// positions and narrow the rows. The runs follow each other in one test because they share
// dialogs, so a layout left over from the run before would show.
TEST_F(ReportCommandsTest, PickedCodesReachTheirPositionsAndLimitTheRows)
{
    // Detailed by Department with a department and a section, logged first.
    gUseDateEntryReports = true;
    ui::seam::onModal("frmDateEntry", [&](QWidget*) {
        frmDateEntry& d = frmDateEntry::instance();
        // Each search takes its own queued answer, so the answers are given one at a time,
        // directly before the click that uses them.
        answerNextPick("PHARMACY");
        testsupport::clickAtCentre(d.cmdSearch);
        answerNextPick("DISPENSING");
        testsupport::clickAtCentre(d.cmdSearchSect);
        testsupport::clickAtCentre(d.cmdDateEntry[0]);
    });
    Viewed v;
    watch(v);
    ASSERT_TRUE(commands::run("department"));
    // PHARMACY was picked by name, and its code is what the report receives. The section follows
    // in position 9.
    EXPECT_EQ(v.values[5], "D02");
    EXPECT_EQ(v.values[9], "S02");
    // Section S02 of D02 holds PN-0002, while PN-0001 is in D01.
    EXPECT_TRUE(v.text.contains("PN-0002") && !v.text.contains("PN-0001"));
    EXPECT_EQ(rowsOf("SELECT Remarks FROM tbFaUserLogs"), QStringList({ "Print Report : Detailed Asset Report By Department" }));

    // Detailed by Category: the major category in position 5, the sort order last.
    ui::seam::reset();
    ui::seam::onModal("frmDateEntry", [&](QWidget*) {
        frmDateEntry& d = frmDateEntry::instance();
        EXPECT_EQ(d.lblRep[5]->text(), "Category");
        // A category has no sections, so the section field is hidden in this layout.
        EXPECT_FALSE(d.txtSectName->isVisibleTo(&d));
        answerNextPick("IMAGING");
        testsupport::clickAtCentre(d.cmdSearch);
        testsupport::clickAtCentre(d.optDesc);
        testsupport::clickAtCentre(d.cmdDateEntry[0]);
    });
    watch(v);
    ASSERT_TRUE(commands::run("mnuDetByCategory"));
    EXPECT_EQ(v.values.size(), 9);
    EXPECT_EQ(v.values[5], "00001");
    // Choosing the descending order passes "2" in place of the "1" that the default gives.
    EXPECT_EQ(v.values[8], "2");
    // Descending by unit cost: the ultrasound first.
    EXPECT_LT(v.text.indexOf("PN-0003"), v.text.indexOf("PN-0001"));
    // PN-0002 is in major category 00002, so the pick of 00001 leaves it out.
    EXPECT_FALSE(v.text.contains("PN-0002"));

    // The count sheet keeps the last title and searches departments.
    ui::seam::reset();
    // The same dialog instance again, so these checks show that its department layout is restored
    // after the category report.
    ui::seam::onModal("frmDateEntry", [&](QWidget*) {
        frmDateEntry& d = frmDateEntry::instance();
        EXPECT_EQ(d.caption(), "Asset Countsheet Printing");
        // The category layout of the report before is gone.
        EXPECT_EQ(d.lblRep[5]->text(), "Department");
        EXPECT_EQ(d.lblRep[3]->text(), "Section");
        EXPECT_TRUE(d.lblRep[3]->isVisibleTo(&d));
        EXPECT_TRUE(d.txtSectName->isVisibleTo(&d));
        EXPECT_TRUE(d.cmdSearchSect->isVisibleTo(&d));
        answerNextPick("RADIOLOGY");
        testsupport::clickAtCentre(d.cmdSearch);
        testsupport::clickAtCentre(d.cmdDateEntry[0]);
    });
    watch(v);
    ASSERT_TRUE(commands::run("mnu_CountSheet"));
    // The title is still the one set by the category report, so the count sheet does not set its
    // own.
    EXPECT_EQ(gReportTitle, "Asset Report by Category");
    // Position 4 here and not 5, because the count sheet's values lack the extra "1" that the
    // detailed reports have before the dates.
    EXPECT_EQ(v.values[4], "D01");
    EXPECT_TRUE(v.text.contains("PN-0001") && !v.text.contains("PN-0002"));

    // The order report with a department: only that department's lines.
    ui::seam::reset();
    ui::seam::onModal("frmSelectDate", [&](QWidget* w) {
        auto* d = static_cast<frmSelectDate*>(w);
        // The department button belongs to the order report's layout; at the end of the test it
        // must be hidden again.
        EXPECT_TRUE(d->cmdDept->isVisibleTo(d));
        d->dtpStartDate->setValue(QDate(2026, 3, 1));
        answerNextPick("PHARMACY");
        testsupport::clickAtCentre(d->cmdDept);
        testsupport::clickAtCentre(d->cmdOption0);
    });
    watch(v);
    ASSERT_TRUE(commands::run("mnu_POReport"));
    EXPECT_EQ(v.values[4], "D02");
    // Both lines are on the same order, PO-26-0001, so the limit works on single lines and not on
    // whole orders.
    EXPECT_TRUE(v.text.contains("OFFICE CHAIR") && !v.text.contains("X-RAY MACHINE"));
    // The next opener gets the dialog in its own layout.
    EXPECT_FALSE(frmSelectDate::instance().cmdDept->isVisibleTo(&frmSelectDate::instance()));
}

} // namespace
