// The register browser's tool bar, menus and reports.
#include "assets/register/frmAssetManager.h"

#include "assets/register/register_browser_data.h"
#include "controls/checklistview.h"
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "foundation/openers.h"
#include "reports/frmSelectDate.h"
#include "ui/dialogs.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/vb.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>

namespace {

// Turns gServerDate2 into the text form the reports take, with two-digit month and day: 7 March
// 2024 becomes 03/07/2024. When it does not convert to a valid date, the workstation's own date
// stands in, so the result is never blank.
QString mdyToday()
{
    const QDate d = vb::CDate(gServerDate2);
    return (d.isValid() ? d : QDate::currentDate()).toString(QStringLiteral("MM/dd/yyyy"));
}

QString company() { return gCompanyName.toUpper(); }

} // namespace

// Maps a button's Index to its command. The commands take nothing from here: they read the filter
// members, the grid's row or the check list themselves. An Index outside 1 to 8 does nothing.
void frmAssetManager::TBAssetManager_ButtonClick(int index)
{
    switch (index) {
    case 1: LoadGrid(); break;
    case 2: HandOver(); break;
    case 3: PrintResult(); break;
    case 4: AssetStatus(); break;
    case 5: Repair(); break;
    case 6: Transfer(); break;
    case 7: PrintTag(); break;
    case 8: Unload(); break;
    default: break;
    }
}

// A window of another area; one that the program does not have yet says so.
bool frmAssetManager::openWindow(const QString& window, const QString& caption, const QVariantMap& args)
{
    // There are two ways to fail: open() returning false means the window is not there and gives
    // the information message, while an exception is shown as a failure. Both end in the false
    // below, and neither reaches the caller as an exception.
    try {
        if (openers::open(window, args))
            return true;
        ui::MsgBox(QStringLiteral("%1 is not available yet.").arg(caption), ui::vbInformation);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
    return false;
}

// The common way out for this window's reports. The values are positional, so a caller fills an
// unused place with an empty string instead of leaving it out. Exceptions from the report are
// shown here and go no further, so the caller carries on with its next line.
void frmAssetManager::outputReport(const QString& file, const QVariantList& values, const QString& caption,
                                   bool tree, bool exportQuestion)
{
    ReportOutput how;
    how.caption = caption;
    how.showTree = tree;
    how.exportQuestion = exportQuestion;
    try {
        OutputReport(file, values, how);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

void frmAssetManager::PrintResult()
{
    // The title is asked for and set just when no external viewer is used; otherwise gReportTitle
    // stays as it was.
    if (!gUseExternalViewer) {
        if (ui::MsgBox(QStringLiteral("You want to edit report title?"), ui::vbYesNo) == ui::vbYes) {
            // A box closed without a value and an empty entry both become an empty string here,
            // and so both end in the default title on the next line.
            const QString t = ui::InputBox(QStringLiteral("Default : Asset Search Result"), QStringLiteral("Report Title"))
                                  .value_or(QString());
            gReportTitle = t.isEmpty() ? QStringLiteral("Asset Search Result") : t;
        } else {
            gReportTitle = QStringLiteral("Asset Search Result");
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SaveUserLog(QStringLiteral("Print Report : Asset Searched Result"));
    // The serial and the warranty mode are the list's last two values, so the
    // report lists what the grid shows.
    const QVariantList values{ company(), gHospAddress, searchText(), AccountCode, MajorCode, DeptId,
                               EmpID.trimmed(), SearchLimit, SortField, SortMode, condition, SectionID,
                               txtPropSerial->text().trimmed(),
                               ModeForm == QLatin1String("WARRANTYEND") ? QStringLiteral("4") : QString() };
    // Qt keeps override cursors on a stack, so this must match the setOverrideCursor above. It
    // comes before the report so that the report's own questions do not appear under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    outputReport(QStringLiteral("\\AssetList.rpt"), values, QStringLiteral("Asset List"), true, true);
    SaveUserLog(QStringLiteral("Printed asset manager list"));
}

// Unlike PrintResult this leaves the report title alone, asks no export question and sends blanks
// for employee, condition, section, serial and warranty mode, even when those are set in the
// window. `pointer` decides nothing but whether the wait cursor is shown.
void frmAssetManager::PrintSearchResult(bool pointer)
{
    if (pointer)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    SaveUserLog(QStringLiteral("Print Report : Asset Searched Result"));
    // Each value at its own position of the list's call: no employee, and the
    // placeholder means no search text.
    const QVariantList values{ company(), gHospAddress, searchText(), AccountCode, MajorCode, DeptId,
                               QString(), SearchLimit, SortField, SortMode, QString(), QString(), QString(),
                               QString() };
    if (pointer)
        QApplication::restoreOverrideCursor();
    outputReport(QStringLiteral("\\AssetList.rpt"), values, QStringLiteral("Asset List"), true, false);
}

void frmAssetManager::AssetStatus()
{
    // Without the permission the command ends silently: no window and no message.
    if (!gCanUpdateAssetStatus)
        return;
    openWindow(QStringLiteral("frmAssetStatus"), QStringLiteral("Asset Status"),
               { { QStringLiteral("itemCode"), searchText() },
                 { QStringLiteral("AccountCode"), AccountCode.trimmed() },
                 { QStringLiteral("MajorCode"), MajorCode.trimmed() },
                 { QStringLiteral("DeptId"), DeptId.trimmed() },
                 { QStringLiteral("SearchLimit"), SearchLimit.trimmed() },
                 { QStringLiteral("SortField"), SortField.trimmed() },
                 { QStringLiteral("SortMode"), SortMode.trimmed() },
                 { QStringLiteral("condition"), condition.trimmed() },
                 { QStringLiteral("EmpID"), EmpID.trimmed() },
                 { openers::kModal, true } });
}

// Works on the current search, not on the highlighted row. The limit, the sort and the condition
// are not handed over, so the window receives just the search text and the four codes.
void frmAssetManager::Depreciation()
{
    openWindow(QStringLiteral("frmAssetDepRecompute"), QStringLiteral("Depreciation"),
               { { QStringLiteral("itemCode"), searchText() },
                 { QStringLiteral("AccountCode"), AccountCode.trimmed() },
                 { QStringLiteral("MajorCode"), MajorCode.trimmed() },
                 { QStringLiteral("DeptId"), DeptId.trimmed() },
                 { QStringLiteral("EmpID"), EmpID.trimmed() },
                 { openers::kModal, true } });
}

// Returns one trimmed text per grid column, so an index into the result is the grid's column
// number. The argument is not used. When the current row is the caption row 0 or lies past the
// end, the list keeps its full length but each cell is blank; callers therefore test cell 1, the
// property number, to learn whether an asset is chosen.
QStringList frmAssetManager::rowCells(int) const
{
    QStringList cells;
    const int r = gridDepartment->Row();
    for (int c = 0; c < gridDepartment->Cols(); ++c)
        cells << ((r >= 1 && r < gridDepartment->Rows()) ? gridDepartment->TextMatrix(r, c).trimmed() : QString());
    return cells;
}

void frmAssetManager::Repair()
{
    // A copy of the cells, taken before the window opens, because showMovedAsset fills the grid
    // anew afterwards and still needs the old property number. QStringList::value gives an empty
    // string for a column the grid does not have.
    const QStringList row = rowCells(0);
    if (row.value(1).isEmpty()) {
        ui::MsgBox(QStringLiteral("No Item was selected."), ui::vbCritical, caption());
        return;
    }
    openWindow(QStringLiteral("frmAssetRepair"), QStringLiteral("Asset Repair"),
               { { QStringLiteral("FormType"), QStringLiteral("1") }, { QStringLiteral("propNum"), row.value(1) },
                 { QStringLiteral("DeptId"), row.value(4) }, { QStringLiteral("dept"), row.value(16) },
                 { QStringLiteral("EmpID"), row.value(7) }, { QStringLiteral("Emp"), row.value(8) },
                 { QStringLiteral("Remarks"), QString() }, { QStringLiteral("ItemName"), row.value(3) },
                 { QStringLiteral("CanRepair"), true }, { openers::kModal, true } });
    // Runs whatever openWindow returned, so the list is read again even when the window could not
    // be opened.
    showMovedAsset(row.value(1));
}

// Follows the same path as Repair, with the same grid columns: 1 property number, 3 item name, 4
// and 16 department, 7 and 8 employee. Changing the grid's column order means changing both
// methods.
void frmAssetManager::Transfer()
{
    const QStringList row = rowCells(0);
    if (row.value(1).isEmpty()) {
        ui::MsgBox(QStringLiteral("No Item was selected."), ui::vbCritical, caption());
        return;
    }
    openWindow(QStringLiteral("frmAssetTransfer"), QStringLiteral("Asset Transfer"),
               { { QStringLiteral("FormType"), QStringLiteral("1") }, { QStringLiteral("propNum"), row.value(1) },
                 { QStringLiteral("DeptId"), row.value(4) }, { QStringLiteral("dept"), row.value(16) },
                 { QStringLiteral("EmpID"), row.value(7) }, { QStringLiteral("Emp"), row.value(8) },
                 { QStringLiteral("ItemName"), row.value(3) }, { openers::kModal, true } });
    showMovedAsset(row.value(1));
}

// After a transfer or repair window closes: the list read again (the asset's
// new department or status shows at once, as after F5), the asset's row chosen again.
void frmAssetManager::showMovedAsset(const QString& propNum)
{
    // The search has to come first: it replaces the rows, so a row number found before it could
    // point at another asset afterwards.
    LoadGrid();
    // Starts at 1 to pass over the caption row. If the asset no longer matches the search, for
    // example after a move out of the department filtered on, no row is chosen here and the grid
    // stays as LoadGrid left it.
    for (int r = 1; r < gridDepartment->Rows(); ++r)
        if (gridDepartment->TextMatrix(r, 1).trimmed() == propNum) {
            gridDepartment->setRow(r);
            break;
        }
}

// Gives the start date for the repair history. An asset with no repair on file yields an invalid
// date and gets today, so its report runs from today to today. Database errors are not caught
// here; the caller must do that.
QString frmAssetManager::GetFirstRep(const QString& propertyNumber)
{
    const QDate d = registerbrowser::firstRepairDate(*gConn, propertyNumber);
    return d.isValid() ? vb::MdyText(d) : mdyToday();
}

// The transfer counterpart of GetFirstRep, with the same fallback to today and the same need for a
// caller that catches.
QString frmAssetManager::GetFirstTrans(const QString& propertyNumber)
{
    const QDate d = registerbrowser::firstTransferDate(*gConn, propertyNumber);
    return d.isValid() ? vb::MdyText(d) : mdyToday();
}

void frmAssetManager::RepairHistory()
{
    const QString prop = rowCells(0).value(1);
    if (prop.isEmpty()) {
        ui::MsgBox(QStringLiteral("Not item was selected"), ui::vbInformation, caption());
        return;
    }
    // Needed for the date look-up, which reads the database and may throw; outputReport deals with
    // its own exceptions.
    try {
        const QString first = GetFirstRep(prop);
        // The last two values are the period: from the first repair's date up to today.
        outputReport(QStringLiteral("\\AssetRepairHistory.rpt"), { company(), gHospAddress, prop, first, mdyToday() },
                     QStringLiteral("Asset Repair History"), false, false);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

void frmAssetManager::TransferHistory()
{
    const QString prop = rowCells(0).value(1);
    try {
        const QString first = GetFirstTrans(prop);
        // Same order of values as the repair history: company, address, property number, first
        // date, today.
        outputReport(QStringLiteral("\\AssetTransferHistory.rpt"), { company(), gHospAddress, prop, first, mdyToday() },
                     QStringLiteral("Asset Transfer History"), false, false);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

void frmAssetManager::PropertyTags()
{
    // Gathered before Unload, so the tag window gets the filters as they stood whatever closing
    // does to them. The first place, the search text, is left blank on purpose of position:
    // account code must stay second.
    const QStringList listCall{ QString(), AccountCode, MajorCode, DeptId, SearchLimit, SortField, SortMode };
    Unload();
    // This client prints tags by a range of dates, so the gathered list values are not used on
    // this path and the tag window is not opened.
    if (gClientName == QLatin1String("TVRB")) {
        frmSelectDate& d = frmSelectDate::instance();
        // Both dates are preset, so confirming the dialog unchanged asks for today alone.
        d.StartDate = mdyToday();
        d.EndDate = mdyToday();
        d.EnableEndDate = true;
        d.showModal();
        // Read after the dialog has closed; when it is false nothing is printed.
        if (d.Valid)
            outputReport(QStringLiteral("\\PrintAllPropertyNumber.rpt"), { d.StartDate, d.EndDate, company() },
                         QStringLiteral("Property Tags"), true, false);
        return;
    }
    // The list call travels as its values; the tag window runs it bound.
    openWindow(QStringLiteral("frmPrintPN"), QStringLiteral("Print Property Tags"),
               { { QStringLiteral("BulkPrinting"), true }, { QStringLiteral("ListCommand"), listCall },
                 { openers::kModal, true } });
}

// Sends the values of the last list call, not the present filter members, so a filter changed
// since that search has no effect on the tags. With no row chosen the property number goes over
// blank.
void frmAssetManager::PrintTag()
{
    // The tag window lists the search's assets with the highlighted one chosen.
    openWindow(QStringLiteral("frmPrintPN"), QStringLiteral("Print Tag"),
               { { QStringLiteral("ListCommand"), m_lastCall }, { QStringLiteral("PropertyNumber"), rowCells(0).value(1) },
                 { openers::kModal, true } });
}

// Works in two steps: a stored procedure prepares the matching property numbers under this
// workstation's key, then the report picks them up by the same key. The key joins host name and
// employee code, as in PC07/1234, which keeps the rows of different users apart.
void frmAssetManager::SearchResultPNs()
{
    try {
        registerbrowser::preparePropertyNumbers(*gConn, searchText(), AccountCode, MajorCode, DeptId,
                                                registerbrowser::workstationKey());
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
        // Stops before the report, which would otherwise run without freshly prepared rows.
        return;
    }
    // The company alone names the call; this workstation's prepared rows are
    // value 15, each value at its own position.
    QVariantList values{ company() };
    // Adds 13 blanks, for i from 1 to 13. With the company in place 1 they fill places 2 to 14,
    // and the key appended next lands in place 15.
    for (int i = 1; i < 14; ++i)
        values << QString();
    values << registerbrowser::workstationKey();
    outputReport(QStringLiteral("\\PrintPropertyNumber.rpt"), values, QStringLiteral("Property Numbers"), false, false);
}

// Takes neither the filters nor the chosen row: company and address are all it passes.
void frmAssetManager::CountSheet()
{
    outputReport(QStringLiteral("\\AssetCountSheet.rpt"), { company(), gHospAddress }, QStringLiteral("Asset Count Sheet"),
                 false, false);
}

void frmAssetManager::ListByDepartment()
{
    SaveUserLog(QStringLiteral("Print Report : Asset Result by Department."));
    outputReport(QStringLiteral("\\AssetListDetails.rpt"), { company(), gHospAddress }, QStringLiteral("Asset List"),
                 true, false);
}

void frmAssetManager::BarcodeView()
{
    // Closing first is possible because the form is one object for the whole run, so it still
    // exists for the openWindow call that follows.
    Unload();
    openWindow(QStringLiteral("frmBarcodeAssetView"), QStringLiteral("View Asset(Barcode)"), { { openers::kModal, true } });
}

void frmAssetManager::HandOver()
{
    // Kept in a local because Unload empties ModeForm. In the browsing modes neither name matches
    // and the button does nothing.
    const bool maintenance = ModeForm == QLatin1String("MAINTENANCE");
    if (!maintenance && ModeForm != QLatin1String("GATEPASS"))
        return;
    // The ticked assets in list order, each as its cells by grid column:
    // 1 property number, 2 item ID, 3 item name, 4 department (code for a
    // maintenance schedule, name for a gate pass), 5 date acquired,
    // 6 receiving report number, 7 employee ID.
    QVariantList rows;
    // If nothing is ticked, `rows` stays empty and the target window is still opened with it.
    for (int i = 0; i < lvwPosted->count(); ++i) {
        if (!lvwPosted->checked(i))
            continue;
        // The blank first cell shifts the rest so that cell numbers equal the target's grid
        // columns: the check list's sub-item 2 becomes cell 1, sub-item 17 becomes cell 5. The
        // department is sub-item 5 (code) or 6 (name), depending on the mode.
        rows << QVariant(QStringList{ QString(), lvwPosted->SubItem(i, 2), lvwPosted->SubItem(i, 3),
                                      lvwPosted->SubItem(i, 4), lvwPosted->SubItem(i, maintenance ? 5 : 6),
                                      lvwPosted->SubItem(i, 17), lvwPosted->SubItem(i, 13), lvwPosted->SubItem(i, 7) });
    }
    if (maintenance) {
        // The picker closes before the schedule window opens, which is not modal here. `rows` is
        // already a copy, so closing does not touch it.
        Unload();
        openWindow(QStringLiteral("frmAMDetail"), QStringLiteral("Maintenance"),
                   { { QStringLiteral("action"), QStringLiteral("ADD") }, { QStringLiteral("initGrid"), QStringLiteral("1") },
                     { QStringLiteral("EnableEntry"), true }, { QStringLiteral("gridDepartment"), rows },
                     { openers::kModal, false } });
    } else {
        openWindow(QStringLiteral("frmGatePassDetails"), QStringLiteral("Gatepass"),
                   { { QStringLiteral("action"), QStringLiteral("ADD") }, { QStringLiteral("initGrid"), QStringLiteral("1") },
                     { QStringLiteral("gridDepartment"), rows }, { openers::kModal, true } });
        // The gate pass goes the other way round: its modal window is opened while the picker is
        // still loaded, and the picker is closed after that call returns.
        Unload();
    }
}
