/*
 * Shows requisition lines still waiting for a purchase order in a grid, with a side panel for the
 * clicked line. Form_Load prepares the grid, fills it from one query, then sets gRIVCheckFlag to
 * "0" and runs the requisition check; Form_Unload repeats that last step. A click copies the row's
 * cells into the panel by column number, so the column list, the loading and the click handler
 * share one column order. F5 in the grid opens the item master beside this window.
 */
#include "procurement/requisitions/frmPendingRIV.h"

#include "controls/flexgrid.h"
#include "db/connection.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/openers.h"
#include "procurement/requisitions/requisition_check.h"
#include "procurement/requisitions/requisition_data.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using controls::FlexGrid;
using controls::GridColumn;

namespace {

const QString kTitle = QStringLiteral("Message");

// Headings "|^PRS #|^Item Name|^Department|^Requsitioner|^PRS Date".
const QList<GridColumn>& lineColumns()
{
    // An entry's position in this list is its grid column number: 0 has no field, and the fields
    // run from 1 to 5. gridRIV_Click reads cells by those numbers, so moving an entry here means
    // changing them there too.
    static const QList<GridColumn> columns = {
        { QString(), QString(), 0 },
        { QStringLiteral("RIVNum"), QStringLiteral("PRS #"), 1200, FlexGrid::flexAlignCenterCenter },
        { QStringLiteral("item"), QStringLiteral("Item Name"), 4200, FlexGrid::flexAlignLeftCenter, nullptr,
          FlexGrid::flexAlignCenterCenter },
        { QStringLiteral("department"), QStringLiteral("Department"), 2000, FlexGrid::flexAlignLeftCenter, nullptr,
          FlexGrid::flexAlignCenterCenter },
        { QStringLiteral("requisitioner"), QStringLiteral("Requsitioner"), 2000, FlexGrid::flexAlignLeftCenter, nullptr,
          FlexGrid::flexAlignCenterCenter },
        { QStringLiteral("RIVDate"), QStringLiteral("PRS Date"), 1200, FlexGrid::flexAlignCenterCenter, controls::mdyCellOrText },
    };
    return columns;
}

// The text is read as Latin-1, so a caption must stay within that character set. The parent given
// here owns the label.
QLabel* fieldCaption(const char* text, QWidget* parent) { return new QLabel(QLatin1String(text), parent); }

} // namespace

frmPendingRIV::frmPendingRIV()
{
    setObjectName(QStringLiteral("frmPendingRIV"));
    setCaption(QString());

    RA_NAMED(lblHeading, QLabel, this)->setText(QStringLiteral("Pending PRSs"));
    QFont heading = lblHeading->font();
    heading.setBold(true);
    // Scales the default size, so a 10 point font gives a 14 point heading.
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    lblHeading->setFont(heading);
    RA_NAMED(lblNote, QLabel, this)
        ->setText(QStringLiteral("Enlisted here are pending requests from the different departments. To ensure that the item "
                                 "to be processed is saved in the master file, you need to check it before the Purchasing "
                                 "Clerk assigns its GL code."));
    lblNote->setWordWrap(true);
    RA_NAMED(gridRIV, FlexGrid, this);
    gridRIV->setSelectionMode(FlexGrid::flexSelectionByRow);
    gridRIV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking, Qt reports mouse moves only while a button is held down, and the F5 hint
    // would not be set on hovering. Moves over a scrolling view arrive at its viewport, so the
    // filter sits there and not on the grid.
    gridRIV->viewport()->setMouseTracking(true);
    gridRIV->viewport()->installEventFilter(this);

    // The group box has to exist before the labels and the OK button, which take it as their
    // parent. Hiding it then hides them all together.
    RA_NAMED(fraRIVDetail, QGroupBox, this);
    RA_NAMED(lblRIVNum, QLabel, fraRIVDetail);
    RA_NAMED(lblItem, QLabel, fraRIVDetail);
    RA_NAMED(lblRequisitioner, QLabel, fraRIVDetail);
    RA_NAMED(lblDepartment, QLabel, fraRIVDetail);
    RA_NAMED(lblRIVDate, QLabel, fraRIVDetail);
    for (QLabel* l : { lblRIVNum, lblItem, lblRequisitioner, lblDepartment, lblRIVDate }) {
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setWordWrap(true);
    }
    RA_NAMED(cmdOK, QPushButton, fraRIVDetail)->setText(QStringLiteral("OK"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("&CLOSE"));
    for (QPushButton* b : { cmdOK, cmdClose })
        b->setAutoDefault(false);

    auto* d = new QGridLayout(fraRIVDetail);
    d->addWidget(fieldCaption("PRS #", fraRIVDetail), 0, 0);
    d->addWidget(lblRIVNum, 0, 1);
    d->addWidget(fieldCaption(" Item ", fraRIVDetail), 1, 0);
    d->addWidget(lblItem, 1, 1);
    d->addWidget(fieldCaption(" Requisitioner", fraRIVDetail), 2, 0);
    d->addWidget(lblRequisitioner, 2, 1);
    d->addWidget(fieldCaption(" Department", fraRIVDetail), 3, 0);
    d->addWidget(lblDepartment, 3, 1);
    d->addWidget(fieldCaption(" PRS Date", fraRIVDetail), 4, 0);
    d->addWidget(lblRIVDate, 4, 1);
    d->addWidget(cmdOK, 5, 1, Qt::AlignRight);
    d->setColumnStretch(1, 1);

    auto* middle = new QHBoxLayout;
    middle->addWidget(gridRIV, 3);
    middle->addWidget(fraRIVDetail, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addWidget(lblNote);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    // Starts at the fixed 1040 by 460 that sizeHint returns, not at a size worked out from the
    // layout.
    resize(sizeHint());

    connect(gridRIV, &FlexGrid::Click, this, &frmPendingRIV::gridRIV_Click);
    connect(gridRIV, &FlexGrid::KeyDown, this, &frmPendingRIV::gridRIV_KeyDown);
    connect(cmdOK, &QPushButton::clicked, this, &frmPendingRIV::cmdOK_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmPendingRIV::cmdClose_Click);
}

// The grid gets its columns before it is filled. A failed load is reported and the window still
// opens; the check is switched off and the panel hidden in either case, because both steps stand
// after the try block.
void frmPendingRIV::Form_Load()
{
    CenterForm(this);
    Initialize_Grid();
    try {
        Load_PendingRIV();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
    }
    switchCheckOff();
    fraRIVDetail->hide();
}

void frmPendingRIV::Form_Unload()
{
    // Closed by Close, by the close box or by Escape alike.
    switchCheckOff();
}

void frmPendingRIV::switchCheckOff()
{
    // The flag is set before the check is run. Saving in frmRIVDetail does the same two steps with
    // "1".
    gRIVCheckFlag = QStringLiteral("0");
    // The main window's requisition check, while the main window is open.
    requisitions::runRequisitionCheck();
}

void frmPendingRIV::Initialize_Grid()
{
    gridRIV->clearRows();
    gridRIV->setColumns(lineColumns());
    // The count includes heading row 0, so 2 leaves one blank line under the headings, which is
    // what shows when nothing is waiting.
    gridRIV->setRows(2);
    // A twip is 1/1440 inch, so 300 twips make 20 pixels at 96 dots per inch.
    gridRIV->verticalHeader()->setDefaultSectionSize(ui::twipsToPixelsY(300));
}

void frmPendingRIV::Load_PendingRIV()
{
    const db::Recordset rs = requisitions::loadLinesWaitingForOrder(*gConn);
    // With no lines the grid keeps the blank row from Initialize_Grid.
    if (rs.recordCount() <= 0)
        return;
    gridRIV->setRecordset(rs, lineColumns());
}

void frmPendingRIV::gridRIV_Click()
{
    // Cleared first, so that a click with no valid row shows an empty panel instead of the
    // previous line's details.
    for (QLabel* l : { lblRIVNum, lblItem, lblDepartment, lblRequisitioner, lblRIVDate })
        l->clear();
    const int r = gridRIV->Row();
    // Row 0 holds the headings. With Rows() at 4, rows 1 to 3 can be shown.
    if (r >= 1 && r < gridRIV->Rows()) {
        lblRIVNum->setText(gridRIV->TextMatrix(r, 1));
        lblItem->setText(gridRIV->TextMatrix(r, 2));
        lblDepartment->setText(gridRIV->TextMatrix(r, 3));
        lblRequisitioner->setText(gridRIV->TextMatrix(r, 4));
        lblRIVDate->setText(gridRIV->TextMatrix(r, 5));
    }
    fraRIVDetail->show();
}

void frmPendingRIV::cmdOK_Click() { fraRIVDetail->hide(); }

void frmPendingRIV::gridRIV_KeyDown(int keyCode, int)
{
    if (keyCode != Qt::Key_F5)
        return;
    // The item master, modeless as this window asks; this window stays open.
    openers::open(QStringLiteral("frmBuildItem"), { { openers::kModal, false } });
}

void frmPendingRIV::gridRIV_MouseMove()
{
    gridRIV->setToolTip(QStringLiteral("Press <F5> to load the Master Item Build Maintenance."));
}

bool frmPendingRIV::eventFilter(QObject* o, QEvent* e)
{
    if (o == gridRIV->viewport() && e->type() == QEvent::MouseMove)
        gridRIV_MouseMove();
    // The move is only observed; handing it to the base class lets the grid go on handling it.
    return ui::Form::eventFilter(o, e);
}

void frmPendingRIV::cmdClose_Click() { Unload(); }
