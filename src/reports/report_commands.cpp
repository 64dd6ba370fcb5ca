/*
 * Runs the report menu commands: each asks its questions in a dialog, builds a list of values and
 * has a report printed. Tables at the end bind command names to functions during start-up, and a
 * few entry points are exported for other callers. Most answers come back in the dialog's fields,
 * but the asset reports also depend on globals such as gReportProceed, gDateFrom and
 * gReportSortBy. Nearly everything printed goes through print(), which decides on the viewer and
 * the export question. The depreciation report first generates its period's figures when they are
 * missing.
 */
#include "reports/report_commands.h"

#include "controls/dtpicker.h"
#include "db/connection.h"
#include "db/retry.h"
#include "foundation/commands.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "reports/frmDateEntry.h"
#include "reports/frmReportEntry.h"
#include "reports/frmSelectDate.h"
#include "reports/frmSelectDepartment.h"
#include "reports/frmSelectPeriod.h"
#include "reports/report_data.h"
#include "ui/failure.h"
#include "ui/hourglass.h"
#include "ui/msgbox.h"
#include "ui/vb.h"

#include <QApplication>
#include <QGuiApplication>
#include <optional>

namespace reports {

namespace {

// Filled by position in braces, so the order of the members matters. Callers leave outsideViewer
// out unless the report must stay in the program's own viewer.
struct Output {
    QString file;                      // "\Name.rpt"
    QString caption;                   // of the viewer window
    bool tree = false;                 // the group tree shown
    std::optional<QString> exportName; // offered when the dialog asked for it
    bool outsideViewer = true;         // setting "30" sends it to the outside viewer
};

// No separator is added, which is why the report names in this code start with a backslash.
QString pathOf(const QString& file) { return gReportsPath + file; }

// Hands the report over: the outside viewer with setting "30", otherwise
// load, the export question when asked for, and the viewer window.
void print(const Output& out, const ReportParameters& values, ui::Hourglass* hourglass = nullptr)
{
    // The report output keeps the wait cursor while the report loads.
    if (hourglass)
        hourglass->release();
    ReportOutput how;
    how.caption = out.caption;
    how.showTree = out.tree;
    how.outsideAllowed = out.outsideViewer;
    // gExportReport keeps whatever the last dialog left in it, so a report without an export name
    // must not ask, whatever that global says.
    how.exportQuestion = out.exportName && gExportReport;
    how.exportName = out.exportName.value_or(QString());
    OutputReport(out.file, values, how);
}

QString serverDateText() { return vb::MdyText(vb::CDate(gServerDate2)); }

// The main window's caption, which titles its own messages.
QString mainCaption()
{
    // The main window is found by its object name; if no top-level window carries it, the
    // application title serves instead.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("mdiRidovAdedu"))
            return w->windowTitle();
    return ui::appTitle();
}

// ---------------------------------------------------------------- date-range reports

struct RangeReport {
    const char* item;
    const char* file;
    const char* code;
    const char* caption;
    const char* exportName; // nullptr: no export
    bool tree;
};

// Several commands share one report file and differ in the code, which becomes the report's fifth
// value: mnuAllPrs prints RIVReport with "4", mnuPendingPR the same file with "1". The rows with
// nullptr never raise the export question.
const RangeReport kRangeReports[] = {
    { "mnuAllPrs", "\\RIVReport.rpt", "4", "RIV Report", "RIVReport", false },
    { "mnuPendingPR", "\\RIVReport.rpt", "1", "RIV Report", "RIVReport", false },
    { "MnuPostedPR", "\\RIVReport.rpt", "3", "RIV Report", "RIVReport", false },
    { "mnuCancelledPR", "\\RIVReport.rpt", "2", "RIV Report", "RIVReport", false },
    { "mnuRegular", "\\CAReport.rpt", "1", "CA Report", "CAReport", true },
    { "mnuJobOrder", "\\CAReport.rpt", "2", "CA Report", "CAReport", true },
    { "mnuEmergency", "\\CAReport.rpt", "3", "CA Report", nullptr, false },
    { "mnuFree", "\\CAReport.rpt", "4", "CA Report", nullptr, false },
    { "mnuDonation", "\\CAReport.rpt", "5", "CA Report", nullptr, false },
};

// Presets the date-range dialog on the log-on date and shows it.
frmSelectDate& askDateRange()
{
    // The dates go in before showModal because the dialog's Form_Load reads them. The caller gets
    // the closed dialog back and must test Valid before using its dates.
    frmSelectDate& d = frmSelectDate::instance();
    d.StartDate = serverDateText();
    d.EndDate = serverDateText();
    d.EnableEndDate = true;
    d.showModal();
    return d;
}

void printRangeReport(const RangeReport& r)
{
    frmSelectDate& d = askDateRange();
    if (!d.Valid)
        return;
    Output out{ QString::fromLatin1(r.file), QString::fromLatin1(r.caption), r.tree, std::nullopt };
    if (r.exportName)
        out.exportName = QString::fromLatin1(r.exportName);
    // The company name and address lead the list, as in most reports here. Values carry no names,
    // so their order has to match what the report file expects.
    print(out, { gCompanyName, gHospAddress, d.StartDate, d.EndDate, QString::fromLatin1(r.code) });
}

void GatePassReport()
{
    frmSelectDate& d = askDateRange();
    if (!d.Valid)
        return;
    print({ QStringLiteral("\\GatePassReport.rpt"), QStringLiteral("Gate Pass Report"), false, QStringLiteral("GatePassReport") },
          { gCompanyName, gHospAddress, d.StartDate, d.EndDate, QStringLiteral("1") });
}

void POReport()
{
    frmSelectDate& d = frmSelectDate::instance();
    d.StartDate = serverDateText();
    d.EndDate = serverDateText();
    d.EnableEndDate = true;
    // The extra rows start hidden in the dialog's constructor, so they must be shown before it
    // opens.
    d.showDepartmentAndItem();
    d.showModal();
    const bool valid = d.Valid;
    // DeptId and ItemID are empty when nothing was picked. The list is built before the
    // confirmation is tested and is simply dropped on a cancel.
    const ReportParameters values = { gCompanyName, gHospAddress, d.StartDate, d.EndDate, d.DeptId, d.ItemID };
    if (valid)
        print({ QStringLiteral("\\POReport.rpt"), QStringLiteral("PO Report"), false, QStringLiteral("POReport") }, values);
}

// ---------------------------------------------------------------- asset reports

frmDateEntry& prepareDateEntry(const QString& searchBy, bool enableDate, const QString& caption)
{
    // This sets the dialog up without showing it, so that a caller can still change it, as
    // categoryLayout does. The chosen dates, sort order and statuses come back through globals,
    // the department and section through the dialog's fields.
    frmDateEntry& d = frmDateEntry::instance();
    d.SearchBy = searchBy;
    d.EnableDate = enableDate;
    d.ShowDepartment = true;
    d.ShowSort = true;
    d.ShowExport = true;
    d.setCaption(caption);
    return d;
}

// The department label reads "Category"; the section row (labelled
// "Account") is hidden.
void categoryLayout(frmDateEntry& d)
{
    // Only the wording changes: the category picked in this row still comes back in DeptId.
    d.lblRep[5]->setText(QStringLiteral("Category"));
    d.lblRep[3]->setText(QStringLiteral("Account"));
    d.lblRep[3]->hide();
    d.txtSectName->hide();
    d.cmdSearchSect->hide();
}

// "Detailed by Department" and its category twin.
void detailedReport(const QString& title, const QString& caption, const QString& logText, const QString& file)
{
    // The flag must be true before the dialog opens, since it is tested afterwards to see whether
    // to go on. Without the dialog it simply stays true.
    gReportProceed = true;
    gReportTitle = title;
    QString dept, section;
    if (gUseDateEntryReports) {
        frmDateEntry& d = prepareDateEntry(QStringLiteral("Department"), false, caption);
        d.showModal();
        dept = d.DeptId;
        section = d.SectionId;
        gReportFile = pathOf(file);
    } else {
        // With the date-entry dialog switched off, the file argument is ignored and this plain
        // list is printed instead, under the caller's title.
        gReportFile = pathOf(QStringLiteral("\\AssetListDetails.rpt"));
    }
    if (!gReportProceed)
        return;
    ui::Hourglass hourglass;
    SaveUserLog(logText);
    ReportParameters values = { gCompanyName.toUpper(), gHospAddress, QStringLiteral("1") };
    // The plain list takes the three values above, the dialog's report ten. The status list comes
    // before the sort order here, while the summary and the count sheet have them the other way
    // round.
    if (gUseDateEntryReports)
        values << gDateFrom << gDateTo << dept << gReportSortBy << gReportStatusList << gReportSortOrder << section;
    // gReportFile is the folder plus the name, so cutting off the folder's length leaves the name
    // with its backslash, such as "\AssetListDetails.rpt". The full path serves as the export
    // name.
    Output out{ gReportFile.mid(gReportsPath.size()), title, true, gReportFile };
    print(out, values, &hourglass);
}

void DetailedByDepartment()
{
    detailedReport(QStringLiteral("Asset Report by Department"), QStringLiteral("Print Asset Report by Department"),
                   QStringLiteral("Print Report : Detailed Asset Report By Department"),
                   QStringLiteral("\\AssetReportByDepartment.rpt"));
}

void DetailedByCategory()
{
    gReportProceed = true;
    gReportTitle = QStringLiteral("Asset Report by Category");
    // This report uses the date-entry dialog whatever gUseDateEntryReports says. categoryLayout
    // hides the section row, and accordingly no section is passed to the report.
    frmDateEntry& d = prepareDateEntry(QStringLiteral("Category"), false, QStringLiteral("Print Asset Summary By Category"));
    categoryLayout(d);
    d.showModal();
    const QString category = d.DeptId;
    gReportFile = pathOf(QStringLiteral("\\AssetReportByDetailedCategory.rpt"));
    if (!gReportProceed)
        return;
    ui::Hourglass hourglass;
    SaveUserLog(QStringLiteral("Print Report : Detailed Asset Report By Category"));
    // This report never goes to the outside viewer.
    print({ QStringLiteral("\\AssetReportByDetailedCategory.rpt"), QStringLiteral("Asset Report by Category"), true,
            gReportFile, false },
          { gCompanyName.toUpper(), gHospAddress, QStringLiteral("1"), gDateFrom, gDateTo, category, gReportSortBy,
            gReportStatusList, gReportSortOrder },
          &hourglass);
}

void PrintAssetSummary(const QString& kind)
{
    // Any kind other than "Department" is treated as a category summary. The same text sets the
    // dialog's search mode and goes to the report as its last value.
    const bool byDepartment = kind == QLatin1String("Department");
    frmDateEntry& d = prepareDateEntry(kind, true,
                                       byDepartment ? QStringLiteral("Print Asset Summary By Department")
                                                    : QStringLiteral("Print Asset Summary By Category"));
    QString file;
    if (byDepartment) {
        gReportTitle = QStringLiteral("SUMMARY BY DEPARTMENT");
        file = QStringLiteral("\\AssetSummarytByDepartmentSheetCount.rpt");
    } else {
        categoryLayout(d);
        gReportTitle = QStringLiteral("SUMMARY BY CATEGORY");
        file = QStringLiteral("\\AssetSummarytByCategorySheetCount.rpt");
    }
    gReportFile = pathOf(file);
    d.showModal();
    // This is the one report here that tells the user it was cancelled; the others return
    // silently.
    if (!gReportProceed) {
        ui::MsgBox(QStringLiteral("Printing Cancelled."), ui::vbInformation, mainCaption());
        return;
    }
    ui::Hourglass hourglass;
    print({ file, QStringLiteral("Asset Report"), true, gReportFile },
          { gCompanyName.toUpper(), gHospAddress, gDateFrom, gDateTo, d.DeptId, gReportSortBy, gReportSortOrder,
            gReportStatusList, d.SectionId, kind },
          &hourglass);
}

void CountSheet()
{
    gReportProceed = true;
    QString file;
    ReportParameters values;
    if (gUseDateEntryReports) {
        // The count sheet leaves the report title as the last asset report
        // set it, and searches departments.
        frmDateEntry& d = prepareDateEntry(QStringLiteral("Department"), true, QStringLiteral("Asset Countsheet Printing"));
        d.showModal();
        // The choice between the two layouts is made in the dialog, so the file name can't be
        // settled before it closes.
        file = d.ByCategory ? QStringLiteral("\\AssetCountSheet_Category.rpt") : QStringLiteral("\\AssetCountSheet.rpt");
        values = { gCompanyName.toUpper(), gHospAddress, gDateFrom, gDateTo, d.DeptId, gReportSortBy, gReportSortOrder,
                   gReportStatusList, d.SectionId };
    } else {
        // Without the date-entry dialog the sheet covers one account. SearchBy must be 1 before
        // the dialog opens, or OK would print a department receipt instead of closing.
        frmReportEntry d;
        d.SearchBy = 1;
        d.showModal();
        // IsCancelled is true after OK, so it is copied without a negation. It starts as false, so
        // closing the window by its title bar also stops the report.
        gReportProceed = d.IsCancelled;
        values = { d.Description, d.SelectedId, vb::MdyText(d.SelectedDate) };
        file = QStringLiteral("\\InventoryCountSheet.rpt");
    }
    gReportFile = pathOf(file);
    if (!gReportProceed)
        return;
    SaveUserLog(QStringLiteral("Print Report : Asset Count Sheet"));
    ui::Hourglass hourglass;
    print({ file, QStringLiteral("Asset Count Sheet"), true, gReportFile }, values, &hourglass);
}

void QUZEquipment()
{
    print({ QStringLiteral("\\QUZEquipment.rpt"), QStringLiteral("QUZ List of Equipment/Instrument"), true, std::nullopt },
          { gCompanyName.toUpper(), gHospAddress, gPropertyCustodianName.toUpper() });
}

void PropertyAcknowledgementReceipt()
{
    frmReportEntry d;
    // Nothing is read back, because in this mode the dialog prints each receipt itself.
    d.SearchBy = 0;
    d.showModal();
}

void EquipmentSchedule()
{
    frmSelectDepartment& d = frmSelectDepartment::instance();
    d.showModal();
    if (!d.Valid)
        return;
    // An empty DeptId asks for all departments.
    print({ QStringLiteral("\\EquipmentSchedule.rpt"), QStringLiteral("Equipment Schedule Report"), false, std::nullopt },
          { d.DeptId, vb::MdyText(d.SelectedDate) });
}

// ---------------------------------------------------------------- depreciation

struct PeriodAnswer {
    QString start, start1, end;
    bool valid = false;
};

// Shows the period dialog and reads it, then leaves it cleared for the next opening.
PeriodAnswer askPeriod(frmSelectPeriod& d)
{
    d.showModal();
    // The answers are copied out before the fields are cleared. The end-picker flags are not reset
    // here, which is why each caller sets EnableEndPeriod for itself.
    const PeriodAnswer a{ d.StartDate, d.StartDate1, d.EndDate, d.Valid };
    d.StartDate.clear();
    d.StartDate1.clear();
    d.EndDate.clear();
    d.Valid = false;
    return a;
}

void DepreciationExpense()
{
    frmSelectPeriod& d = frmSelectPeriod::instance();
    d.lblLabel2[0]->setText(QStringLiteral("As Of"));
    // A single month is asked for. The hidden end picker still fills the answer's end, which this
    // report doesn't use.
    d.EnableEndPeriod = false;
    d.dtpStartDate->setCustomFormat(QStringLiteral("MM\\yyyy"));
    const PeriodAnswer a = askPeriod(d);
    if (!a.valid)
        return;
    // The period is year and month together, so a date in March 2024 gives "202403" although the
    // picker shows the month first.
    const QString period = a.start;
    // The test and the generation are one transaction: two workstations
    // asking for a new period generate it once, and a failure leaves nothing.
    bool generated = false;
    QString skipped; // the units the run left out, unchanged, and why
    try {
        // Run again, a few times, when another workstation's run met this one.
        db::retrying(*gConn, [&] {
            // The body can run more than once, so each attempt has to start with an empty list;
            // otherwise units noted by a failed attempt would be reported too.
            skipped.clear();
            db::Transaction t(*gConn);
            generated = generateDepreciationIfMissing(*gConn, period, &skipped);
            // The commit comes last, after the generation has succeeded, and it also closes a
            // transaction that found the period already present.
            t.commit();
        });
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
        // After a failure nothing is printed, as the report would lack the figures of its period.
        return;
    }
    // If the period already existed, generated is false, no message appears and the report is
    // printed straight away.
    if (generated && skipped.isEmpty())
        ui::MsgBox(QStringLiteral("Item Depreciation with this period was generated."), ui::vbInformation);
    else if (generated)
        ui::MsgBox(QStringLiteral("Item Depreciation with this period was generated for the other units; these were "
                                  "left out and keep no depreciation for it:\n")
                       + skipped,
                   ui::vbExclamation);
    print({ QStringLiteral("\\AssetMonthlyDepreciation.rpt"), QStringLiteral("Depreciation expense"), false,
            pathOf(QStringLiteral("\\AssetMonthlyDepreciation.rpt")) },
          { gCompanyName, gHospAddress, period });
}

void LapsingSummary()
{
    frmSelectPeriod& d = frmSelectPeriod::instance();
    d.EnableEndPeriod = true;
    d.EnableEndDate = true;
    d.lblLabel2[0]->setText(QStringLiteral("From"));
    d.lblEndDate->setText(QStringLiteral("To"));
    d.dtpStartDate->setCustomFormat(QStringLiteral("yyyy"));
    d.dtpEndDate->setCustomFormat(QStringLiteral("yyyy"));
    const PeriodAnswer a = askPeriod(d);
    if (!a.valid)
        return;
    const QString& s = a.start;
    const QString& e = a.end;
    // The report receives the list of periods to read and a heading range: "202101" and "202306"
    // give "2021-2023".
    print({ QStringLiteral("\\AssetMonthlyDepreciation_ByYear.rpt"), QStringLiteral("Depreciation expense"), true, std::nullopt },
          { gCompanyName, gHospAddress, lapsingPeriodList(s, e, QDate::currentDate().year()), s.left(4) + "-" + e.left(4) });
}

// The three period reports share their steps.
void periodReport(bool fromStartDate1, const QString& file, const QString& caption)
{
    frmSelectPeriod& d = frmSelectPeriod::instance();
    d.EnableEndPeriod = true;
    const PeriodAnswer a = askPeriod(d);
    if (a.valid)
        print({ file, caption, true, std::nullopt },
              { gCompanyName.toUpper(), gHospAddress, fromStartDate1 ? a.start1 : a.start, a.end });
}

// These objects register their functions as they are constructed at start-up. The names are the
// keys the menu items are looked up by, so they must match exactly.
const commands::Registrar kCommands[] = {
    { QStringLiteral("mnu_CountSheet"), CountSheet },
    { QStringLiteral("mnu_QUZEquipment"), QUZEquipment },
    { QStringLiteral("mnu_GatePassReport"), GatePassReport },
    { QStringLiteral("mnu_POReport"), POReport },
    { QStringLiteral("mnu_PAR"), PropertyAcknowledgementReceipt },
    { QStringLiteral("department"), DetailedByDepartment },
    { QStringLiteral("mnuDetByCategory"), DetailedByCategory },
    { QStringLiteral("Summary"), [] { PrintAssetSummary(QStringLiteral("Department")); } },
    { QStringLiteral("SummaryByCategory"), [] { PrintAssetSummary(QStringLiteral("Category")); } },
    { QStringLiteral("SummaryByItem"), [] {} },
    { QStringLiteral("mnuEquipmentSchedule"), EquipmentSchedule },
    { QStringLiteral("mnuDepreciation"), DepreciationExpense },
    { QStringLiteral("mnuLapsingSummary"), LapsingSummary },
};

struct RangeRegistrar {
    RangeRegistrar()
    {
        // Capturing r by reference is sound because it refers to an element of the static table,
        // which outlives the registered functions.
        for (const RangeReport& r : kRangeReports)
            commands::set(QString::fromLatin1(r.item), [&r] { printRangeReport(r); });
    }
} kRangeCommands;

} // namespace

// Lists one period per year, each wrapped in doubled single quotes and separated by commas. Past
// years stand for their December, while a last year equal to currentYear uses the end text itself.
// For "202101", "202306" and 2023 the result is ''202112'',''202212'',''202306''. If the end were
// December 2022, its entry would be ''202212''. A start year after the end year gives an empty
// list.
QString lapsingPeriodList(const QString& start, const QString& end, int currentYear)
{
    const int first = start.left(4).toInt();
    const int last = end.left(4).toInt();
    QString list;
    for (int y = first; y <= last; ++y) {
        // The comma belongs to every entry but the last, so the list never ends with one.
        if (y < last)
            list += QStringLiteral("''") + QString::number(y) + QStringLiteral("12'',");
        else
            list += QStringLiteral("''") + (y == currentYear ? end : QString::number(y) + QStringLiteral("12")) +
                    QStringLiteral("''");
    }
    return list;
}

void PrintAssetReportByCategory()
{
    // Unlike DetailedByCategory, this goes through detailedReport and so follows
    // gUseDateEntryReports: with it off, the plain asset list appears under the category title.
    detailedReport(QStringLiteral("Asset Report by Category"), QStringLiteral("Asset Report by Category"),
                   QStringLiteral("Print Report : Detailed Asset Report By Category"),
                   QStringLiteral("\\AssetReportByCategory.rpt"));
}

void PrintDepreciationHistory()
{
    periodReport(false, QStringLiteral("\\AssetDepreciationHistory_byPeriod.rpt"),
                 QStringLiteral("Depreciation Values per Month"));
}

void PrintDepreciationHistorySummary()
{
    // The file is the same as for the history above; the caption and the start value differ.
    periodReport(true, QStringLiteral("\\AssetDepreciationHistory_byPeriod.rpt"),
                 QStringLiteral("Depreciation Values per Month Summary"));
}

void PrintAssetPurchased()
{
    periodReport(false, QStringLiteral("\\AssetPurchased.rpt"), QStringLiteral("Fixed Asset Purchases"));
}

} // namespace reports
