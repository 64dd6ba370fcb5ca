/*
 * Lists the maintenance entries that are due in a grid and copies a double-clicked row into a
 * detail panel below it. The panel runs no query of its own: zero-width grid columns carry its
 * values, so the column order in kMaintenanceList binds the loading, the colouring and the panel
 * together. Form_Load hides the panel, lays out the grid and reads the rows, and showList repeats
 * that for a window that is still loaded. Column 0 holds two independent marks, the status colour
 * and the arrow of the chosen row.
 */
#include "shell/frmMaintenanceList.h"

#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "shell/shell_data.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using controls::FlexGrid;
using controls::GridColumn;

namespace {

// The opener's arguments are ignored; opening by name goes through showList, so the rows are fresh
// and the window modal here too.
openers::Registrar opener(QStringLiteral("frmMaintenanceList"), [](const QVariantMap&) { frmMaintenanceList::showList(); });

constexpr int L = FlexGrid::flexAlignLeftCenter, C = FlexGrid::flexAlignCenterCenter;

// The list's columns; the hidden ones carry what the detail panel shows.
const QList<GridColumn> kMaintenanceList = {
    { {}, QString(), 400, C },
    { QStringLiteral("AMNum"), QStringLiteral(" AMNum "), 1000, L },
    { QStringLiteral("MaintenanceDate"), QStringLiteral("Maintenance Date "), 1800, L },
    { QStringLiteral("CANum"), QStringLiteral("RR # "), 1000, L },
    { QStringLiteral("itemCode"), QStringLiteral("Item Code "), 0, C },
    { QStringLiteral("itemdesc"), QStringLiteral("Item Description "), 5000, L },
    { QStringLiteral("Quantity"), QStringLiteral("Quantity "), 0, C },
    { QStringLiteral("department"), QStringLiteral("Department "), 0, L },
    { QStringLiteral("AcqDate"), QStringLiteral("Acquisition Date "), 0, C },
    { QStringLiteral("Remarks"), QStringLiteral("Remarks "), 0, C },
    { QStringLiteral("Status"), QStringLiteral("Status "), 0, C },
    { QStringLiteral("Sequence"), QStringLiteral("Sequence "), 0, C },
    { QStringLiteral("NumOfDays"), QStringLiteral("NumDays "), 0, C },
    { QStringLiteral("PDept"), QStringLiteral("Department"), 2000, C },
};

// The colour of a row's marker cell by its status; invalid: unchanged.
QColor statusColour(const QString& status)
{
    // VB colour numbers hold blue, green and red from the high byte to the low one: 0xFF00 is
    // green, 0x80FF orange and 0xECC868 a light blue.
    if (status == QLatin1String("0") || status == QLatin1String("1"))
        return ui::vbColor(0xFF00);
    if (status == QLatin1String("2"))
        return ui::vbColor(0x80FF);
    if (status == QLatin1String("3"))
        return ui::vbColor(0xECC868);
    // A default QColor is invalid, which the caller tests before it paints.
    return {};
}

// Makes one box of the detail panel. It is read-only because the panel only displays a row and
// nothing is written back.
QLineEdit* box(QWidget* parent, const char* name)
{
    auto* e = ui::named<QLineEdit>(parent, name);
    e->setReadOnly(true);
    e->setMinimumWidth(180);
    return e;
}

} // namespace

// Form_Load is called by hand only for a window that is already loaded, as showing that one again
// would not read the rows anew.
void frmMaintenanceList::showList()
{
    frmMaintenanceList& f = instance();
    if (f.isLoaded()) // shown again: the rows are read afresh
        f.Form_Load();
    f.showModal();
}

frmMaintenanceList::frmMaintenanceList()
{
    setObjectName(QStringLiteral("frmMaintenanceList"));
    setCaption(QStringLiteral("Asset Maintenance List"));

    RA_NAMED(gridMaintenance, FlexGrid, this);
    RA_NAMED(lblHint, QLabel, this)->setText(QStringLiteral("Double Click on the List of Asset to View Details."));
    RA_NAMED(frDetail, QFrame, this)->setFrameShape(QFrame::StyledPanel);
    RA_NAMED(lblHeading, QLabel, frDetail)->setText(QStringLiteral("ASSET MAINTENANCE"));
    QFont f = lblHeading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    lblHeading->setFont(f);
    RA_NAMED(fraMaintenance, QGroupBox, frDetail)->setTitle(QStringLiteral("Maintenance Details"));
    RA_NAMED(fraAsset, QGroupBox, frDetail)->setTitle(QStringLiteral("Asset Details"));
    const char* options[] = { "Monthly", "Yearly", "others (number of days)" };
    // The position in optSequence matters: gridMaintenance_DblClick ticks 0 for monthly, 1 for
    // yearly and 2 for a number of days.
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QLatin1String(options[i]), fraMaintenance);
        o->setObjectName(QStringLiteral("optSequence_%1").arg(i));
        optSequence << o;
    }
    txtAMNum = box(fraMaintenance, "txtAMNum");
    RA_NAMED(dtpick1, controls::DTPicker, fraMaintenance);
    txtRemarks = box(fraMaintenance, "txtRemarks");
    txtNumDays = box(fraMaintenance, "txtNumDays");
    txtPropNum = box(fraAsset, "txtPropNum");
    txtCANum = box(fraAsset, "txtCANum");
    txtItemCode = box(fraAsset, "txtItemCode");
    txtItemDesc = box(fraAsset, "txtItemDesc");
    txtDept = box(fraAsset, "txtDept");
    txtAcqDate = box(fraAsset, "txtAcqDate");
    txtquantity = box(fraAsset, "txtquantity");
    RA_NAMED(cmdClose, QPushButton, frDetail)->setText(QStringLiteral("&Close"));
    cmdClose->setAutoDefault(false);

    auto* m = new QFormLayout(fraMaintenance);
    auto* seq = new QHBoxLayout;
    for (QRadioButton* o : optSequence)
        seq->addWidget(o);
    seq->addWidget(txtNumDays);
    m->addRow(seq);
    m->addRow(QStringLiteral("Maintenance No. :"), txtAMNum);
    m->addRow(QStringLiteral("Schedule Date:"), dtpick1);
    m->addRow(QStringLiteral("Remark(s) :"), txtRemarks);
    auto* a = new QFormLayout(fraAsset);
    a->addRow(QStringLiteral("Property Number :"), txtPropNum);
    a->addRow(QStringLiteral("RR Number :"), txtCANum);
    a->addRow(QStringLiteral("Item Code :"), txtItemCode);
    a->addRow(QStringLiteral("Item Description :"), txtItemDesc);
    a->addRow(QStringLiteral("Department:"), txtDept);
    a->addRow(QStringLiteral("Acq. Date:"), txtAcqDate);
    a->addRow(QStringLiteral("Quantity:"), txtquantity);
    auto* d = new QVBoxLayout(frDetail);
    d->addWidget(lblHeading);
    auto* frames = new QHBoxLayout;
    frames->addWidget(fraMaintenance, 1);
    frames->addWidget(fraAsset, 1);
    d->addLayout(frames);
    d->addWidget(cmdClose, 0, Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gridMaintenance, 1);
    layout->addWidget(lblHint);
    layout->addWidget(frDetail);
    setMinimumSize(900, 600);

    connect(gridMaintenance, &FlexGrid::DblClick, this, &frmMaintenanceList::gridMaintenance_DblClick);
    // Close belongs to the detail panel: it hides that panel and leaves the list window open.
    connect(cmdClose, &QPushButton::clicked, frDetail, &QWidget::hide);
}

// The panel is hidden so that details from an earlier showing do not stand beside new rows. The
// grid is laid out before the read, so a failing query leaves an empty list under its headings.
void frmMaintenanceList::Form_Load()
{
    frDetail->hide();
    Ini_Grid();
    clearMarkers();
    try {
        Load_CheckMaintenanceDate();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

// Returns the grid to its headings and a single blank row, the look that an empty result has as
// well.
void frmMaintenanceList::Ini_Grid()
{
    gridMaintenance->clearRows();
    gridMaintenance->setColumns(kMaintenanceList);
    gridMaintenance->setRows(2);
    setRowHeights();
}

// The heading row 400 twips high, every data row 300.
void frmMaintenanceList::setRowHeights()
{
    gridMaintenance->setRowHeight(0, 400);
    gridMaintenance->setRowHeightMin(300);
}

// Removes the arrow text from column 0 of all data rows; the status colours stay, as they are a
// property of the cell and not of its text.
void frmMaintenanceList::clearMarkers()
{
    for (int r = 1; r < gridMaintenance->Rows(); ++r)
        gridMaintenance->setTextMatrix(r, 0, QString());
}

void frmMaintenanceList::Load_CheckMaintenanceDate()
{
    const db::Recordset rs = shell::maintenanceDue(*gConn, gServerDate);
    if (rs.recordCount() == 0) {
        // No entries are due: the blank row is put back, and gridMaintenance_DblClick recognises
        // it by its empty date.
        Ini_Grid();
        return;
    }
    // The list names the field for each column, so the order of the fields in the query does not
    // matter here, only that of kMaintenanceList.
    gridMaintenance->setRecordset(rs, kMaintenanceList);
    setRowHeights();
    for (int r = 1; r < gridMaintenance->Rows(); ++r) {
        // Column 10 is the hidden Status column; moving it in kMaintenanceList means changing this
        // number.
        const QColor c = statusColour(gridMaintenance->TextMatrix(r, 10));
        if (c.isValid()) {
            // The back colour applies to the current cell, so row and column are selected first. A
            // row whose status has no colour is left alone.
            gridMaintenance->setRow(r);
            gridMaintenance->setCol(0);
            gridMaintenance->setCellBackColor(c);
        }
    }
}

// Marks the chosen row with an arrow and fills the detail panel from its cells, including the
// hidden ones. The previous arrow is removed first, so that at most one row carries it.
void frmMaintenanceList::gridMaintenance_DblClick()
{
    FlexGrid* g = gridMaintenance;
    clearMarkers();
    const int row = g->Row();
    // Only a data row with a maintenance date gets the arrow. The blank row of an empty list gets
    // none and ends in the message below.
    if (row >= 1 && !g->TextMatrix(row, 2).trimmed().isEmpty())
        g->setTextMatrix(row, 0, QStringLiteral("---->"));
    if (row < 1 || g->TextMatrix(row, 0).trimmed().isEmpty() || g->TextMatrix(row, 2).trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("No Asset to View."), ui::vbExclamation, QStringLiteral("Message"));
        return;
    }
    // The numbers passed to this helper are positions in kMaintenanceList, for example 6 for
    // Quantity and 7 for the department.
    const auto cell = [g, row](int col) { return g->TextMatrix(row, col); };
    txtCANum->setText(cell(3).trimmed());
    txtItemCode->setText(cell(4).trimmed());
    txtItemDesc->setText(cell(5).trimmed());
    txtDept->setText(cell(7).trimmed());
    txtquantity->setText(cell(6).trimmed());
    txtAcqDate->setText(cell(8).trimmed());
    // The date cell is known to hold text here, because rows with a blank one were turned away
    // above.
    dtpick1->setValue(vb::CDate(cell(2).trimmed()));
    txtRemarks->setText(cell(9));
    txtAMNum->setText(cell(1));
    const QString seq = cell(11);
    // Each option follows its own code, so a row without one clears them all.
    for (QRadioButton* o : optSequence)
        o->setAutoExclusive(false);
    // Qt does not let the checked button of an exclusive group be unchecked, hence the switch-off
    // above. A code of "Y" gives off, on, off; a blank code gives three times off.
    optSequence[0]->setChecked(seq == QLatin1String("M"));
    optSequence[1]->setChecked(seq == QLatin1String("Y"));
    optSequence[2]->setChecked(seq == QLatin1String("O"));
    // Exclusive again, so that the three buttons behave as one choice when clicked.
    for (QRadioButton* o : optSequence)
        o->setAutoExclusive(true);
    if (seq == QLatin1String("O"))
        txtNumDays->setText(cell(12));
    // Shown last, when the boxes already hold the new row, so the user does not see them change.
    frDetail->show();
}
