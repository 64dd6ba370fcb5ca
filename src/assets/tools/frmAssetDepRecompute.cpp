/*
 * Lists the assets matching four filter texts with their depreciation and prints one asset's
 * ledger report. The registered opener copies the caller's arguments into the form's public fields
 * first, because Form_Load passes them to registertools::loadDepreciationList on the shared
 * connection gConn. Form_Load lays out an empty grid and then fills it. A double-click reads the
 * property number back out of the grid, so the column order ties the layout to the report call.
 */
#include "assets/tools/frmAssetDepRecompute.h"

#include "assets/tools/tools_data.h"
#include "assets/tools/tools_window.h"
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "foundation/mod_Report.h"
#include "foundation/openers.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/numbers.h"
#include "ui/twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The form is a local object, so it lives just as long as showModal() runs. A key absent from args
// gives an invalid QVariant, whose toString() is empty, so an omitted filter arrives as an empty
// text.
const openers::Registrar opener(QStringLiteral("frmAssetDepRecompute"), [](const QVariantMap& args) {
    frmAssetDepRecompute f;
    f.itemCode = args.value(QStringLiteral("itemCode")).toString();
    f.AccountCode = args.value(QStringLiteral("AccountCode")).toString();
    f.MajorCode = args.value(QStringLiteral("MajorCode")).toString();
    f.DeptId = args.value(QStringLiteral("DeptId")).toString();
    f.EmpID = args.value(QStringLiteral("EmpID")).toString();
    f.showModal();
});

// Amounts in the program's one money format, whatever the workstation's region.
QString money(const db::Field& f)
{
    // A NULL amount becomes an empty cell, which keeps it distinct from a stored zero; the zero
    // goes on to moneyText.
    if (f.isNull())
        return QString();
    return ui::moneyText(f.toCurrency());
}

// One layout serves both SetupGrid and LoadDepreciationList, so the headings stay the same with or
// without rows. The first two positions are fixed: gridAsset_DblClick writes its arrow into column
// 0 and reads the property number from column 1.
QList<controls::GridColumn> columns()
{
    // A column given without fmt carries a null formatter; here the dates and the amounts are the
    // ones that pass one.
    const auto col = [](const char* field, const char* heading, double width,
                        QString (*fmt)(const db::Field&) = nullptr) {
        return controls::GridColumn{ QLatin1String(field), QLatin1String(heading), width,
                                     controls::FlexGrid::flexAlignGeneral, fmt };
    };
    return {
        col("", "", 500),
        col("PropertyNumber", "Property #", 2500),
        col("ItemID", "Item ID", 0),
        col("ItemName", "Item Name", 3000),
        col("DateAcquired", "Date Acquired", 1200, controls::mdyCell),
        col("Transdate", "Trans Date", 1200, controls::mdyCell),
        col("LifeMonths", "Life in Months", 1200),
        col("UnitCost", "Unit Cost", 1500, money),
        col("DepreMonthly", "Monthly Depreciation", 1500, money),
        col("RemainingLifeMonths", "Remaining Life", 1500),
        col("remainingValue", "Remaining Value", 1500, money),
        col("", "", 1000),
        col("", "", 1000),
    };
}

} // namespace

frmAssetDepRecompute::frmAssetDepRecompute(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmAssetDepRecompute"));
    setCaption(QStringLiteral("Asset Depreciation Details"));
    registertools::heading(RA_NAMED(lblHeading, QLabel, this), QStringLiteral("Fixed Asset Depreciation Details"));
    RA_NAMED(gridAsset, controls::FlexGrid, this);
    RA_NAMED(lblInstruction, QLabel, this)
        ->setText(QStringLiteral("Select and double click the asset grid to print its depreciation details."));
    RA_NAMED(cmdRecompute, QPushButton, this)->setText(QStringLiteral("Recompute"));
    RA_NAMED(cmdPrintAll, QPushButton, this)->setText(QStringLiteral("Print All"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("Close"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblInstruction, 1);
    buttons->addWidget(cmdRecompute);
    buttons->addWidget(cmdPrintAll);
    buttons->addWidget(cmdClose);
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblHeading);
    main->addWidget(gridAsset, 1);
    main->addLayout(buttons);
    resize(ui::twipsToPixelsX(14500), ui::twipsToPixelsY(7000));

    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    connect(gridAsset, &controls::FlexGrid::DblClick, this, &frmAssetDepRecompute::gridAsset_DblClick);
}

void frmAssetDepRecompute::Form_Load()
{
    SetupGrid();
    LoadDepreciationList();
}

void frmAssetDepRecompute::SetupGrid()
{
    gridAsset->Clear();
    gridAsset->setColumns(columns());
    // These two rows are what remains on screen when the search finds nothing, because
    // LoadDepreciationList then leaves the grid alone.
    gridAsset->setRows(2);
}

void frmAssetDepRecompute::LoadDepreciationList()
{
    try {
        QString skipped; // the units left out of the list and why
        const db::Recordset rs = registertools::loadDepreciationList(*gConn, itemCode, AccountCode, MajorCode, DeptId, skipped);
        if (rs.isOpen() && rs.recordCount() > 0)
            gridAsset->setRecordset(rs, columns());
        // Tested apart from the row count: if every unit was skipped, the grid stays empty and the
        // user still learns why.
        if (!skipped.isEmpty())
            ui::MsgBox(QStringLiteral("These units are not listed:\n") + skipped, ui::vbExclamation);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

void frmAssetDepRecompute::gridAsset_DblClick()
{
    // Erases the arrow of an earlier double-click, so one row at most is marked. After row 3 and
    // then row 5, the loop blanks row 3 before row 5 gets its arrow.
    for (int r = 0; r < gridAsset->Rows(); ++r)
        gridAsset->setTextMatrix(r, 0, QString());
    const int row = gridAsset->Row();
    gridAsset->setTextMatrix(row, 0, QStringLiteral("---->"));
    const QString propNum = gridAsset->TextMatrix(row, 1);
    try {
        ReportOutput how;
        how.caption = QStringLiteral("Asset Depreciation History");
        how.showTree = true;
        how.outsideAllowed = false;
        // The report takes its values by position: company, address, property number. If it
        // throws, the arrow stays on the row, since the marking is already done.
        OutputReport(QStringLiteral("DepreciationLedger.rpt"), { gCompanyName.toUpper(), gHospAddress.toUpper(), propNum },
                     how);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}
