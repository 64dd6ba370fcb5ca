/*
 * Lists the master items and hands the one that is double-clicked to the shared frmAMDetail
 * window. Loading fills the grid from one query. The double click copies the item code and the
 * grid's values into the entry, then replaces them with the unit details from a second query where
 * there are any. The lookup closes itself only if that query did not fail.
 */
#include "maintenance/frmAssetM.h"

#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/connection.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "maintenance/frmAMDetail.h"
#include "maintenance/maintenance_access.h"
#include "maintenance/maintenance_data.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using controls::FlexGrid;

namespace {

// Without the maintenance access right the request ends here quietly and no window is created.
openers::Registrar opener(QStringLiteral("frmAssetM"), [](const QVariantMap& args) {
    if (!maintenance::mayOpen(maintenance::kMaintenanceAccess))
        return;
    openers::showForm<frmAssetM>(args, true);
});

// Columns 0 to 15. The headings and widths arrays in prepareGrid must both keep 16 entries, as its
// loop reads them up to this count.
constexpr int kColumns = 16;
enum { cItemCode = 2, cRRNum = 13, cDepartment = 15 };

} // namespace

frmAssetM::frmAssetM()
{
    setObjectName(QStringLiteral("frmAssetM"));
    setCaption(QString());

    auto* banner = new QLabel(QStringLiteral("ASSET LOOKUP"), this);
    banner->setObjectName(QStringLiteral("lblBanner"));
    banner->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    RA_NAMED(gridAsset, FlexGrid, this);
    gridAsset->setSelectionMode(FlexGrid::flexSelectionByRow);
    auto* hint = new QLabel(QStringLiteral("Double click on the list to select an Asset."), this);
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("&CLOSE"));
    cmdClose->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(hint);
    bottom->addStretch();
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addWidget(gridAsset, 1);
    layout->addLayout(bottom);
    setMinimumSize(860, 420);
    resize(900, 480);

    connect(gridAsset, &FlexGrid::DblClick, this, &frmAssetM::gridAsset_DblClick);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

// The grid is prepared before the read, so a failed query leaves headings and a blank row behind
// the message.
void frmAssetM::Form_Load()
{
    CenterForm(this);
    prepareGrid();
    try {
        loadList();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

// Brings the grid back to its headings and one blank row, both before the first load and when the
// query finds nothing. The blank row has no item code, which is what makes a double click on it do
// nothing.
void frmAssetM::prepareGrid()
{
    FlexGrid* g = gridAsset;
    g->clearRows();
    g->Clear();
    g->setCols(kColumns);
    g->setRows(2);
    const char* headings[] = { "", "Item", "Item Code", "UomID", "UOM", "Quantity", "Major Code", "Major Cat.",
                               "AccountCode", "Account Name", "Minor Category", "Specification", "Active", "", "", "" };
    // -1: the grid's default width.
    const double widths[] = { 0, 5000, 1500, 0, 800, 1000, 1000, 0, 0, 3000, 0, 0, 0, -1, -1, -1 };
    for (int c = 0; c < kColumns; ++c) {
        g->setTextMatrix(0, c, QLatin1String(headings[c]));
        // A width of 0 is applied and hides the column, while a negative one is skipped so that
        // the column keeps the grid's own width.
        if (widths[c] >= 0)
            g->setColWidth(c, widths[c]);
        g->setColAlignment(c, c == 5 || c == 6 ? FlexGrid::flexAlignCenterCenter : FlexGrid::flexAlignLeftCenter);
    }
    g->horizontalHeader()->setFixedHeight(ui::twipsToPixelsY(300));
    g->verticalHeader()->setDefaultSectionSize(ui::twipsToPixelsY(300));
}

void frmAssetM::loadList()
{
    db::Recordset rs = maintenance::searchMasterItems(*gConn);
    if (rs.recordCount() <= 0) {
        prepareGrid();
        return;
    }
    FlexGrid* g = gridAsset;
    g->setRows(rs.recordCount() + 1);
    // Pairs of grid column and field name, so the order of the query's fields does not matter.
    // Column 2, from which the double click takes the item code, is filled from ItemID.
    const std::pair<int, const char*> fields[] = { { 1, "item" },         { 2, "ItemID" },     { 3, "UomID" },
                                                   { 4, "UnitofMeasure" }, { 5, "Quantity" },  { 6, "MajorCode" },
                                                   { 7, "Major" },         { 8, "acctcode" },  { 9, "Account" },
                                                   { 10, "MinorCode" },    { 11, "SpecCode" }, { 12, "Active" },
                                                   { 14, "DeptId" },       { 15, "department" } };
    int r = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r)
        for (const auto& [col, name] : fields)
            g->setTextMatrix(r, col, rs.field(QLatin1String(name)).text());
    // Shades the even rows: with 5 items, rows 2 and 4 turn green. The heading is row 0 and is
    // left out by starting at 2.
    for (int row = 2; row < g->Rows(); row += 2)
        g->setRowBackColor(row, QColor(192, 255, 192));
}

// Passes the chosen item to the entry window. The heading and rows without an item code are
// ignored.
void frmAssetM::gridAsset_DblClick()
{
    const int r = gridAsset->Row();
    if (r < 1 || gridAsset->TextMatrix(r, cItemCode).isEmpty())
        return;
    const QString itemCode = gridAsset->TextMatrix(r, cItemCode);
    frmAMDetail& d = frmAMDetail::instance();
    // The entry must be loaded before its fields are used, and cleared before they are filled, or
    // clearing would remove the new values.
    d.ensureLoaded();
    d.Clear_Field();
    d.txtItemCode->setText(itemCode);
    d.cmdSave->setEnabled(true);
    d.cmdCancel->setEnabled(true);
    d.dtpMaintenanceDate->setEnabled(true);
    d.txtRemarks->setEnabled(true);
    // First values from the grid, which remain if the item has no unit details.
    d.txtCANum->setText(gridAsset->TextMatrix(r, cRRNum));
    d.txtDept->setText(gridAsset->TextMatrix(r, cDepartment));
    try {
        const db::Recordset rs = maintenance::itemUnitDetails(*gConn, itemCode);
        if (!rs.eof()) {
            d.txtCANum->setText(rs.field("CANum").text());
            d.txtItemDesc->setText(rs.field("PropDesc").text());
            d.txtDept->setText(rs.field("department").text());
            // A real date is written as month/day/year with two-digit month and day, so 5 March
            // 2020 becomes 03/05/2020. A value that is not a date is shown as its stored text.
            const QDate acquired = rs.field("AcqDate").toDate();
            d.txtAcqDate->setText(acquired.isValid() ? acquired.toString(QStringLiteral("MM/dd/yyyy"))
                                                     : rs.field("AcqDate").text());
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
        // Returns without closing, so the user can try again or pick another item. The entry keeps
        // what was filled in before the failure.
        return;
    }
    Unload();
}
