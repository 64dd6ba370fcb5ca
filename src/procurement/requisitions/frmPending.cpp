/*
 * Lists the department requests still pending and copies the double-clicked one into the
 * requisition entry window. Form_Load lays out the grid and then fills it; hidden columns carry
 * the identifiers, rush flag and purpose that the double-click later needs, so the header is taken
 * from the grid without another query. The request's lines do come from the database, and they are
 * read before the entry window is touched. A successful hand-over stores the control number in
 * gRequestControlNum and ends with this window unloading.
 */
#include "procurement/requisitions/frmPending.h"

#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "controls/gridentry.h"
#include "db/connection.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "procurement/requisitions/frmRIVDetail.h"
#include "procurement/requisitions/requisition_data.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/named.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using controls::FlexGrid;
using controls::GridColumn;

namespace {

// Opened modeless, by the main window's procedure.
openers::Registrar opener(QStringLiteral("frmPending"),
                          [](const QVariantMap& args) { openers::showForm<frmPending>(args, false); });

const QString kTitle = QStringLiteral("Message");
// The padding becomes part of the requisitioner and department cell text, which is why
// gridPending_DblClick trims those cells before it copies them.
const QString kIndent = QStringLiteral("     ");

// The list's columns: 0 the control number, 1 to 5 shown, 6 to 10 hidden values.
enum { cControl = 0, cRequisitioner = 1, cDepartment = 2, cTotal = 3, cDate = 4, cRequired = 5, cDepartmentID = 6,
       cRequisitionerID = 8, cRush = 9, cPurpose = 10 };

// The entries must stand in the order of the enum above, since cells are later addressed by those
// numbers; the unnamed entry at position 7 holds the place between the two identifiers.
// DepartmentID is bound twice: position 2 shows the looked-up name, position 6 keeps the field's
// own value for the entry window.
const QList<GridColumn>& requestColumns()
{
    static const QList<GridColumn> columns = {
        { QStringLiteral("ControlNum"), QString(), 0 },
        { QStringLiteral("Requisitioner"), QStringLiteral("Requisitioner "), 2500, FlexGrid::flexAlignCenterCenter,
          [](const db::Field& f) { return kIndent + f.text(); } },
        { QStringLiteral("DepartmentID"), QStringLiteral("Department "), 2500, FlexGrid::flexAlignCenterCenter,
          [](const db::Field& f) { return kIndent + GetDepartmentName(f.text()); } },
        { QStringLiteral("totalCost"), QStringLiteral("Total Amt. "), 2000, FlexGrid::flexAlignCenterCenter,
          [](const db::Field& f) { return f.isNull() ? QString() : ui::moneyText(f.toCurrency()); } },
        { QStringLiteral("RIVDate"), QStringLiteral("Date Requested "), 2000, FlexGrid::flexAlignCenterCenter, controls::mdyCell },
        { QStringLiteral("RequiredDate"), QStringLiteral("Date Required "), 2500, FlexGrid::flexAlignCenterCenter, controls::mdyCell },
        { QStringLiteral("DepartmentID"), QString(), 0 },
        { QString(), QString(), 0 },
        { QStringLiteral("RequisitionerID"), QString(), 0 },
        { QStringLiteral("IsRush"), QString(), 0, FlexGrid::flexAlignGeneral,
          [](const db::Field& f) { return f.toBool() ? QStringLiteral("1") : QStringLiteral("0"); } },
        { QStringLiteral("Purpose"), QString(), 0, FlexGrid::flexAlignCenterCenter },
    };
    return columns;
}

// One requested line, as the request gives it.
struct RequestLine {
    QString item, specification, uomId, uom, mode;
    db::Currency quantity, unitCost;
};

} // namespace

frmPending::frmPending()
{
    setObjectName(QStringLiteral("frmPending"));
    setCaption(QStringLiteral("List Pending Request"));

    RA_NAMED(lblHeading, QLabel, this)->setText(QStringLiteral("PENDING DEPARTMENT REQUEST"));
    QFont heading = lblHeading->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    lblHeading->setFont(heading);
    RA_NAMED(fraRequestList, QGroupBox, this)->setTitle(QStringLiteral("Pending Requests"));
    RA_NAMED(gridPending, FlexGrid, fraRequestList);
    gridPending->setSelectionMode(FlexGrid::flexSelectionByRow);
    gridPending->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RA_NAMED(lblHint, QLabel, fraRequestList)->setText(QStringLiteral(" Double-Click on the Selected item to Process the Request."));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("&CLOSE"));
    cmdClose->setAutoDefault(false);

    auto* g = new QVBoxLayout(fraRequestList);
    g->addWidget(gridPending, 1);
    g->addWidget(lblHint);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addWidget(fraRequestList, 1);
    layout->addLayout(buttons);
    resize(sizeHint());

    connect(gridPending, &FlexGrid::DblClick, this, &frmPending::gridPending_DblClick);
    connect(cmdClose, &QPushButton::clicked, this, &frmPending::cmdClose_Click);
}

void frmPending::Form_Load()
{
    CenterForm(this);
    Initialize_Grid();
    // The empty layout is made before the query, so if the query fails the window still has its
    // headings and one blank row.
    try {
        Load_RIVHeader();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
    }
}

void frmPending::Initialize_Grid()
{
    // The headings " |^Requisitioner |^Department |^Total Amt. |^Date Requested
    // |^Date Required ", the widths and the alignments, from the column list.
    gridPending->clearRows();
    gridPending->setColumns(requestColumns());
    // Row 0 holds the headings, so two rows mean one blank data row. Its empty control number is
    // what makes a double-click on it do nothing.
    gridPending->setRows(2);
    gridPending->verticalHeader()->setDefaultSectionSize(ui::twipsToPixelsY(300));
}

void frmPending::Load_RIVHeader()
{
    const db::Recordset rs = requisitions::loadDepartmentRequests(*gConn);
    if (rs.recordCount() <= 0) {
        Initialize_Grid();
        return;
    }
    gridPending->setRecordset(rs, requestColumns());
    // The last row filled is the current one.
    gridPending->setRow(gridPending->Rows() - 1);
}

void frmPending::gridPending_DblClick()
{
    const int r = gridPending->Row();
    if (r < 1 || r >= gridPending->Rows())
        return;
    const QString control = gridPending->TextMatrix(r, cControl).trimmed();
    // The empty row of an empty list prepares nothing.
    if (control.isEmpty())
        return;

    // The lines are read before anything is prepared: a request whose lines
    // cannot be read is not handed over with its header alone.
    QList<RequestLine> lines;
    // On failure the handler returns with the entry window, gRequestControlNum and this list
    // unchanged, so the same request can be tried again.
    try {
        db::Recordset rs = requisitions::loadDepartmentRequestLines(*gConn, control);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            RequestLine l;
            l.item = rs.field("item").text();
            l.specification = rs.field("Specification").text();
            l.uomId = rs.field("UomID").text();
            l.uom = rs.field("UnitofMeasure").text();
            l.quantity = rs.field("Qty").toCurrency();
            l.unitCost = rs.field("UnitCost").toCurrency();
            l.mode = rs.field("mode").text();
            lines << l;
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        return;
    }

    frmRIVDetail& d = frmRIVDetail::instance();
    // Set ahead of the start-up, while the request's own fields come after it: filled earlier, the
    // request date would give way to the log-on date that the start-up puts in.
    d.action = QStringLiteral("ADD");
    // The entry window's own start-up for a new requisition runs first (once).
    d.ensureLoaded();
    gRequestControlNum = control;

    // The dates are read back from the text that mdyCell put in the cells, so that format must
    // stay one that CDate can read.
    const QDate requested = vb::CDate(gridPending->TextMatrix(r, cDate));
    const QDate required = vb::CDate(gridPending->TextMatrix(r, cRequired));
    // A request without a date keeps the log-on date the start-up gave.
    if (requested.isValid())
        d.dtRIVDate->setValue(requested);
    // The request's own date required is kept even when it has passed: the
    // purchasing staff see that it is overdue. The picker's rule is for a
    // date the user picks.
    if (required.isValid()) {
        // The blocker lasts only to the end of this block, so the picker signals again when the
        // user changes the date.
        const QSignalBlocker block(d.dtRequiredDate);
        d.dtRequiredDate->setValue(required);
    }
    d.txtPurpose->setPlainText(gridPending->TextMatrix(r, cPurpose));
    d.txtRequisitionerID->setText(gridPending->TextMatrix(r, cRequisitionerID).trimmed());
    d.txtRequisitioner->setText(gridPending->TextMatrix(r, cRequisitioner).trimmed());
    d.txtDepartmentID->setText(gridPending->TextMatrix(r, cDepartmentID).trimmed());
    d.txtDepartment->setText(gridPending->TextMatrix(r, cDepartment).trimmed());
    // The total is the formatted cell text, not a sum recomputed from the lines; a request with a
    // null total leaves the box empty.
    d.txtTotalCost->setText(gridPending->TextMatrix(r, cTotal).trimmed());
    // The column's formatter writes the flag as "1" or "0", so this comparison has to change with
    // it.
    d.chkRush->setChecked(gridPending->TextMatrix(r, cRush) == QLatin1String("1"));
    d.cmdSave->setEnabled(true);

    // The lines replace whatever a previous preparation left in the grid.
    d.Initialize_Grid();
    // A request that has no lines hands over its header alone; unlike a failed read, this does not
    // stop the hand-over.
    if (!lines.isEmpty()) {
        controls::GridEntry* grid = d.gridRIV;
        // One row is for the headings and one stays blank after the last line: three lines give 5
        // rows, fill rows 1 to 3 and leave row 4 empty.
        grid->setRows(int(lines.size()) + 2);
        for (int i = 0; i < lines.size(); ++i) {
            const RequestLine& l = lines[i];
            const int row = i + 1;
            grid->setRowHeight(row, 300);
            // These column numbers belong to the entry window's grid, not to the enum above: here
            // 4 is the quantity and 5 the unit cost, while in the list 4 is the request date.
            grid->setTextMatrix(row, 2, l.item);
            grid->setTextMatrix(row, 3, l.specification);
            grid->setTextMatrix(row, 9, l.uomId);
            grid->setTextMatrix(row, 10, l.uom);
            grid->setTextMatrix(row, 4, ui::moneyText(l.quantity, 1));
            grid->setTextMatrix(row, 5, ui::moneyText(l.unitCost));
            grid->setTextMatrix(row, 8, l.mode);
        }
    }
    // Reached only once the header and lines are in place; the early returns above keep the list
    // open.
    Unload();
}

void frmPending::cmdClose_Click() { Unload(); }
