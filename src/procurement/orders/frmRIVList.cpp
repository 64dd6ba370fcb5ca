#include "procurement/orders/frmRIVList.h"

#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/connection.h"
#include "foundation/clsAssetManager.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "lookups/ctlGrid.h"
#include "lookups/frmCodeLookUp.h"
#include "procurement/orders/frmPODetail.h"
#include "procurement/orders/order_data.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/named.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

using controls::FlexGrid;
using P = frmPODetail;

namespace {

openers::Registrar opener(QStringLiteral("frmRIVList"), [](const QVariantMap& args) {
    openers::showForm<frmRIVList>(args, true);
});

const QString kMessage = QStringLiteral("Message");
const QString kMarker = QStringLiteral("---->");
const QColor kOrdered(180, 239, 214); // a line already on the order

// Columns of the list.
enum { cMark = 0, cRIVNum = 1, cRIVSeq = 2, cRIVDate = 3, cItemID = 4, cItem = 5, cQty = 6, cUnitCost = 7, cUomID = 8,
       cUom = 9, cDeptID = 10, cDept = 11, cRequisitionerID = 12, cRequisitioner = 13, cOrdered = 14, cIsAdded = 15,
       cSpec = 16, cStatus = 17, kCols = 18 };

ctlGrid* orderGrid() { return frmPODetail::instance().gridPO; }

} // namespace

frmRIVList::frmRIVList()
{
    setObjectName(QStringLiteral("frmRIVList"));
    setCaption(QStringLiteral("PURCHASE REQUISITION"));

    RA_NAMED(Label1, QLabel, this)->setText(QStringLiteral("List of Purchase Requisition"));
    QFont big = Label1->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    Label1->setFont(big);
    auto* search = new QGroupBox(this);
    RA_NAMED(cboSearchBy, QComboBox, search);
    RA_NAMED(txtSearch, QLineEdit, search);
    RA_NAMED(dtDate, controls::DTPicker, search);
    dtDate->setFormat(controls::DTPicker::dtpCustom);
    dtDate->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    RA_NAMED(cmdSearch, QPushButton, search)->setText(QStringLiteral("&Search"));
    RA_NAMED(fraPOList, QGroupBox, this)->setTitle(QStringLiteral("List of Requests"));
    RA_NAMED(gridRequest, FlexGrid, fraPOList);
    gridRequest->setSelectionMode(FlexGrid::flexSelectionByRow);
    RA_NAMED(fraRequestLegend, QGroupBox, this)->setTitle(QStringLiteral("Legend"));
    RA_NAMED(frameButtons, QGroupBox, this);
    RA_NAMED(cmdAdd, QPushButton, frameButtons)->setText(QStringLiteral("ADD"));
    RA_NAMED(cmdClose, QPushButton, frameButtons)->setText(QStringLiteral("&CLOSE"));
    for (QPushButton* b : { cmdSearch, cmdAdd, cmdClose })
        b->setAutoDefault(false);

    auto* s = new QHBoxLayout(search);
    s->addWidget(new QLabel(QStringLiteral("Search by")));
    s->addWidget(cboSearchBy);
    s->addWidget(txtSearch);
    s->addWidget(dtDate);
    s->addWidget(cmdSearch);
    s->addStretch();
    cboSearchBy->setMinimumContentsLength(18);
    txtSearch->setMinimumWidth(220);
    auto* l = new QVBoxLayout(fraPOList);
    l->addWidget(gridRequest);
    auto* lg = new QHBoxLayout(fraRequestLegend);
    auto* square = new QLabel(fraRequestLegend);
    square->setFixedSize(16, 16);
    square->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(kOrdered.name()));
    lg->addWidget(square);
    lg->addWidget(new QLabel(QStringLiteral("Added in PO List"), fraRequestLegend));
    lg->addSpacing(20);
    lg->addWidget(new QLabel(QStringLiteral("(a) Double - click the PRS # to select."), fraRequestLegend));
    lg->addWidget(new QLabel(QStringLiteral("(b) Select & then right click the row to deselect."), fraRequestLegend));
    lg->addStretch();
    auto* b = new QHBoxLayout(frameButtons);
    b->addStretch();
    b->addWidget(cmdAdd);
    b->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(search);
    layout->addWidget(fraPOList, 1);
    layout->addWidget(fraRequestLegend);
    layout->addWidget(frameButtons);
    resize(1000, 560);

    ui::EntryBehaviour::install(this, ui::EntryBehaviour::Highlight | ui::EntryBehaviour::ApostropheToBacktick);
    txtSearch->installEventFilter(this);
    connect(txtSearch, &QLineEdit::textEdited, txtSearch, [this](const QString& t) {
        const QString up = t.toUpper();
        if (up != t) {
            const int pos = txtSearch->cursorPosition();
            txtSearch->setText(up);
            txtSearch->setCursorPosition(pos);
        }
    });
    connect(cboSearchBy, &QComboBox::activated, this, [this] { cboSearchBy_Click(); });
    connect(cmdSearch, &QPushButton::clicked, this, &frmRIVList::cmdSearch_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmRIVList::cmdAdd_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmRIVList::cmdClose_Click);
    connect(gridRequest, &FlexGrid::DblClick, this, &frmRIVList::gridRequest_DblClick);
    connect(gridRequest, &FlexGrid::MouseDown, this, [this](int button, int, double, double) { gridRequest_MouseDown(button); });
}

void frmRIVList::Form_Load()
{
    CenterForm(this);
    Initialize_RIVGrid();
    Load_SearchBy();
    dtDate->hide();
    dtDate->setValue(vb::CDate(gServerDate));
    txtSearch->hide();
    cmdSearch->hide();
    try {
        Load_RIVList(QStringLiteral("0"), QString(), QString(), QString(), QString());
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kMessage);
    }
}

void frmRIVList::Initialize_RIVGrid()
{
    FlexGrid* g = gridRequest;
    g->clearRows();
    g->setRows(2);
    g->setFormatString(QStringLiteral(" |^PRS # |^PRS Sequence |^PRS Date |^ItemID |^Item Name |^Qty |^Unit Cost |^UOMID |^UOM "
                                      "|^Dept. ID |^Department |^Requisitioner ID |^Requisitioner |^RRType |^IsAdded "
                                      "|^Specification |^Status "));
    g->setCols(kCols);
    const double widths[] = { 500, 2000, 0, 1000, 1000, 3000, 400, 1000, 0, 1000, 0, 1500, 0, 2500, 0, 0, 3000, 0 };
    for (int c = 0; c < kCols; ++c)
        g->setColWidth(c, widths[c]);
    for (int c : { cRIVNum, cItem, cDept, cRequisitionerID, cRequisitioner, cSpec })
        g->setColAlignment(c, FlexGrid::flexAlignLeftCenter);
    for (int c : { cRIVSeq, cRIVDate, cQty, cDeptID })
        g->setColAlignment(c, FlexGrid::flexAlignCenterCenter);
    g->setColAlignment(cUnitCost, FlexGrid::flexAlignRightCenter);
    g->horizontalHeader()->setFixedHeight(ui::twipsToPixelsY(300));
    g->verticalHeader()->setDefaultSectionSize(ui::twipsToPixelsY(300));
}

void frmRIVList::Load_SearchBy()
{
    cboSearchBy->clear();
    cboSearchBy->addItems({ QStringLiteral("All PRSs"), QStringLiteral("PRS Date"), QStringLiteral("PRS #"),
                            QStringLiteral("Requesting Dept."), QStringLiteral("Requisitioner") });
    cboSearchBy->setCurrentIndex(-1);
}

bool frmRIVList::IsInOrderGrid(const QString& rivSequence) const
{
    const QString s = rivSequence.trimmed();
    ctlGrid* g = orderGrid();
    for (int r = 1; r < g->Rows(); ++r)
        if (g->GetText(r, P::cRIVSeq).trimmed() == s)
            return true;
    return false;
}

bool frmRIVList::IsUOMInOrderGrid(const QString& uom) const
{
    ctlGrid* g = orderGrid();
    if (g->Rows() < 3)
        return true;
    for (int r = 1; r < g->Rows(); ++r)
        if (g->GetText(r, P::cUom) == uom)
            return true;
    return false;
}

void frmRIVList::Load_RIVList(const QString& mode, const QString& date, const QString& rivNum, const QString& departmentId,
                              const QString& requisitionerId)
{
    db::Recordset rs = orders::loadRequisitionLines(*gConn, mode, date, rivNum, departmentId, requisitionerId);
    if (rs.eof())
        return;
    QList<QStringList> rows;
    for (; !rs.eof(); rs.moveNext()) {
        const auto f = [&rs](const char* name) { return NullToEmpty(rs.field(QLatin1String(name))); };
        if (IsInOrderGrid(f("RIVSequence")))
            continue; // a line the order already holds is not offered
        QStringList cells(kCols);
        cells[cRIVNum] = f("RIVNum");
        cells[cRIVSeq] = f("RIVSequence");
        const QDate d = rs.field("RIVDate").toDate();
        cells[cRIVDate] = d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : f("RIVDate");
        cells[cItemID] = f("ItemID");
        cells[cItem] = f("item");
        cells[cQty] = ui::moneyText(rs.field("Qty").toCurrency(), 1);
        cells[cUnitCost] = P::MoneyText(rs.field("UnitCost").toCurrency());
        cells[cUomID] = f("UomID");
        cells[cUom] = f("UnitofMeasure");
        cells[cDeptID] = f("DepartmentID");
        cells[cDept] = f("department");
        cells[cRequisitionerID] = f("RequisitionerID");
        cells[cRequisitioner] = f("requisitioner");
        cells[cSpec] = f("Specification");
        rows << cells;
    }
    FlexGrid* g = gridRequest;
    g->setRows(int(rows.size()) + 2); // the lines and one empty row
    for (int r = 1; r <= rows.size(); ++r) {
        for (int c = 1; c < kCols; ++c)
            g->setTextMatrix(r, c, rows[r - 1][c]);
        g->setRowHeight(r, 300);
    }
}

void frmRIVList::Clear_RequestMarks()
{
    for (int r = 1; r < gridRequest->Rows(); ++r)
        gridRequest->setTextMatrix(r, cMark, QString());
}

void frmRIVList::Color_OrderedRow(int row)
{
    for (int c = 1; c < kCols; ++c)
        gridRequest->setCellBackColor(row, c, kOrdered);
}

void frmRIVList::Mark_OrderedLines()
{
    for (int r = 1; r < gridRequest->Rows(); ++r)
        if (IsInOrderGrid(gridRequest->TextMatrix(r, cRIVSeq)) && !gridRequest->TextMatrix(r, cRIVNum).trimmed().isEmpty()) {
            gridRequest->setTextMatrix(r, cOrdered, QStringLiteral("1"));
            Color_OrderedRow(r);
        }
}

// --- Searching -------------------------------------------------------------------

void frmRIVList::cboSearchBy_Click()
{
    cmdSearch->show();
    cmdSearch->setEnabled(true);
    m_mode.clear();
    txtSearch->show();
    txtSearch->setEnabled(true);
    dtDate->hide();
    const QString t = cboSearchBy->currentText();
    if (t == QLatin1String("All PRSs")) {
        txtSearch->hide();
        txtSearch->setEnabled(false);
        cmdSearch->hide();
        cmdSearch->setEnabled(false);
        Initialize_RIVGrid();
        try {
            Load_RIVList(QStringLiteral("0"), QString(), QString(), QString(), QString());
        } catch (const std::exception& e) {
            ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kMessage);
        }
    } else if (t == QLatin1String("PRS Date")) {
        txtSearch->hide();
        dtDate->show();
        m_mode = QStringLiteral("1");
    } else if (t == QLatin1String("PRS #")) {
        txtSearch->setFocus();
        m_mode = QStringLiteral("3");
    } else if (t == QLatin1String("Requesting Dept.")) {
        txtSearch->setFocus();
        m_mode = QStringLiteral("4");
    } else if (t == QLatin1String("Requisitioner")) {
        txtSearch->setFocus();
        m_mode = QStringLiteral("5");
    }
}

void frmRIVList::cmdSearch_Click()
{
    Initialize_RIVGrid();
    try {
        if (m_mode == QLatin1String("1")) {
            Load_RIVList(m_mode, vb::MdyText(dtDate->Value()), QString(), QString(), QString());
        } else if (m_mode == QLatin1String("3") || m_mode == QLatin1String("4") || m_mode == QLatin1String("5")) {
            struct Kind {
                const char* object;
                const char* caption;
                void (frmCodeLookUp::*load)(const QString&);
                const char* nothing;
            };
            const Kind kind = m_mode == QLatin1String("3")   ? Kind { "9", "RIV Listing", &frmCodeLookUp::Load_RIVNum, "No RIV selected." }
                              : m_mode == QLatin1String("4") ? Kind { "6", "List of Departments", &frmCodeLookUp::Load_Department,
                                                                      "No requesting department selected." }
                                                             : Kind { "5", "List of Requisitioners", &frmCodeLookUp::Load_Employee,
                                                                      "No requisitioner selected." };
            frmCodeLookUp& look = frmCodeLookUp::instance();
            look.Object = QString::fromLatin1(kind.object);
            look.ensureLoaded();
            look.lblFormName->setText(QString::fromLatin1(kind.caption));
            (look.*kind.load)(txtSearch->text().trimmed());
            look.showModal();
            if (!look.Selected) {
                ui::MsgBox(QString::fromLatin1(kind.nothing), ui::vbExclamation, kMessage);
                txtSearch->setFocus();
            } else {
                const QString code = look.SelectedCode;
                Load_RIVList(m_mode, QString(), m_mode == QLatin1String("3") ? code : QString(),
                             m_mode == QLatin1String("4") ? code : QString(), m_mode == QLatin1String("5") ? code : QString());
            }
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kMessage);
    }
    Mark_OrderedLines();
    Clear_RequestMarks();
}

bool frmRIVList::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtSearch && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (ui::isEnterKey(k)) {
            cmdSearch_Click();
            return true;
        }
    }
    return ui::Form::eventFilter(o, e);
}

// --- Marking ---------------------------------------------------------------------

void frmRIVList::gridRequest_DblClick()
{
    Clear_RequestMarks();
    const int r = gridRequest->Row();
    const QString number = gridRequest->TextMatrix(r, cRIVNum).trimmed();
    if (!gridRequest->TextMatrix(r, cOrdered).trimmed().isEmpty() || number.isEmpty())
        return;
    for (int row = 1; row < gridRequest->Rows(); ++row)
        if (gridRequest->TextMatrix(row, cRIVNum).trimmed() == number)
            gridRequest->setTextMatrix(row, cMark, kMarker);
}

void frmRIVList::gridRequest_MouseDown(int button)
{
    if (button == 2 && gridRequest->Row() >= 1)
        gridRequest->setTextMatrix(gridRequest->Row(), cMark, QString());
}

// --- Adding ----------------------------------------------------------------------

void frmRIVList::cmdAdd_Click()
{
    if (gridRequest->Rows() < 3) {
        ui::MsgBox(QStringLiteral("No RIV to add."), ui::vbExclamation, kMessage);
        return;
    }
    try {
        Add_SelectedLines();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kMessage);
    }
    Mark_OrderedLines();
    Clear_RequestMarks();
    Unload();
}

void frmRIVList::Add_SelectedLines()
{
    frmPODetail& order = frmPODetail::instance();
    ctlGrid* g = order.gridPO;
    int target = g->Rows() - 1;
    if (!g->GetText(target, P::cItemID).trimmed().isEmpty())
        ++target; // the last row holds a line of the order: append after it
    for (int r = 1; r < gridRequest->Rows(); ++r) {
        if (gridRequest->TextMatrix(r, cMark).trimmed() != kMarker)
            continue;
        const auto cell = [this, r](int c) { return gridRequest->TextMatrix(r, c); };
        if (!cell(cOrdered).trimmed().isEmpty()) {
            ui::MsgBox(QStringLiteral("You can no longer add item ") + cell(cItem) + QStringLiteral(" because it was already added."),
                       ui::vbCritical, kMessage);
            continue;
        }
        g->setRows(g->Rows() + 1);
        clsAssetManager am;
        db::Currency labour;
        frmPODetail::ReadAmount(am.GetItemMasterSingleValue(cell(cItemID), QStringLiteral("LaborCost")), labour);
        db::Currency cost;
        frmPODetail::ReadAmount(cell(cUnitCost), cost);
        g->SetText(target, P::cRRType, QString());
        g->SetText(target, P::cRequest, cell(cItem));
        g->SetText(target, P::cUomID, cell(cUomID));
        g->SetText(target, P::cUom, cell(cUom));
        g->SetText(target, P::cQty, QString::number(static_cast<qint64>(std::trunc(vb::Val(cell(cQty).remove(QLatin1Char(',')))))));
        g->SetText(target, P::cUnitCost, P::MoneyText(cost));
        g->SetText(target, P::cLabor, P::MoneyText(labour));
        g->SetText(target, P::cDiscount, QStringLiteral("0.00"));
        g->SetText(target, P::cRequisitioner, cell(cRequisitionerID));
        g->SetText(target, P::cDeptID, cell(cDeptID));
        g->SetText(target, P::cDept, cell(cDept));
        g->SetText(target, P::cRIVNum, cell(cRIVNum));
        g->SetText(target, P::cRIVSeq, cell(cRIVSeq));
        g->SetText(target, P::cItemID, cell(cItemID));
        g->SetText(target, P::cItem, cell(cItem));
        g->SetText(target, P::cSpec, cell(cSpec));
        // The amounts of the quantity written, by the order's one line rule.
        order.ComputeLine(target);
        ++target;
    }
    order.Compute_NetCost();
    order.Compute_TotalCost();
    order.Compute_Discount();
    order.cmdSave->setEnabled(true);
}

void frmRIVList::cmdClose_Click() { Unload(); }
