/*
 * Lets the user pick one line of a posted purchase order and copies it into the fields of the
 * receiving window, reached through orders::receivingHost(). Search_POList fills the grid from the
 * search boxes, colours the free lines and then flags those already in the receiving window's
 * grid. A double-click or the Select button leads to cmdAdd_Click, which checks the line and has
 * PassValue_POList write it to the host. IsAdded holds the outcome, and m_selected carries it past
 * Form_Unload, which would otherwise reset it. supplierID and TransType narrow every query, so
 * they must be set before Form_Load runs the first search.
 */
#include "procurement/orders/frmPOList.h"

#include "controls/cpvbutton.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "controls/richtextbox.h"
#include "db/connection.h"
#include "db/currency.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "procurement/orders/polist_data.h"
#include "procurement/orders/receiving_host.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/hourglass.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/named.h"
#include "ui/vb.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kMark = QStringLiteral("---->");
const QColor kFreeColour(192, 255, 192);  // light green
const QColor kAddedColour(255, 255, 192); // light yellow

QString amount2(const db::Currency& v) { return ui::moneyText(v); }

// The whole part of a quantity, decimals dropped.
QString wholePart(const db::Currency& v) { return QString::number(v.raw() / db::Currency::Scale); }

// The label belongs to its parent, which deletes it. QColor::name() gives the form a style sheet
// expects: kFreeColour (192, 255, 192) becomes "#c0ffc0".
QLabel* swatch(QWidget* parent, const QColor& c)
{
    auto* l = new QLabel(parent);
    l->setFixedSize(24, 14);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name()));
    return l;
}

} // namespace

frmPOList::frmPOList()
{
    setObjectName(QStringLiteral("frmPOList"));
    workingValues(m_selected);
    setCaption(QStringLiteral("List of Posted Purchase Orders"));

    RA_NAMED(Label1, QLabel, this)->setText(QStringLiteral("List of Posted Purchase Orders"));
    QFont big = Label1->font();
    big.setBold(true);
    // Scaled from the current font rather than fixed, so the heading keeps its proportion: 10
    // points become 14.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    Label1->setFont(big);

    RA_NAMED(Frame3, QGroupBox, this)->setTitle(QStringLiteral("Search Menu"));
    RA_NAMED(txtRIVNum, QLineEdit, Frame3);
    RA_NAMED(txtPoNumber, QLineEdit, Frame3);
    RA_NAMED(DTPicker1, controls::DTPicker, Frame3);
    RA_NAMED(DTPicker2, controls::DTPicker, Frame3);
    RA_NAMED(cpvButton1, controls::cpvButton, Frame3)->setText(QStringLiteral("&Search"));

    RA_NAMED(fraRequestLegend, QGroupBox, this)->setTitle(QStringLiteral("Legend"));
    RA_NAMED(gridPO, controls::FlexGrid, this);
    gridPO->setSelectionMode(controls::FlexGrid::flexSelectionByRow);
    RA_NAMED(lblHidden, QLabel, this)->setWordWrap(true);

    RA_NAMED(frameButtons, QGroupBox, this);
    RA_NAMED(cmdAdd, QPushButton, frameButtons)->setText(QStringLiteral("S&elect"));
    RA_NAMED(cmdClose, QPushButton, frameButtons)->setText(QStringLiteral("&Close"));
    // Without this, Enter in a search box could press one of these buttons, as auto-default
    // buttons do in a Qt dialog. The cast gives the list one element type, since cpvButton1 is of
    // a derived class.
    for (QPushButton* b : { static_cast<QPushButton*>(cpvButton1), cmdAdd, cmdClose })
        b->setAutoDefault(false);

    auto* s = new QGridLayout(Frame3);
    s->addWidget(new QLabel(QStringLiteral("PR #:"), Frame3), 0, 0);
    s->addWidget(txtRIVNum, 0, 1);
    s->addWidget(new QLabel(QStringLiteral("PO #:"), Frame3), 0, 2);
    s->addWidget(txtPoNumber, 0, 3);
    s->addWidget(new QLabel(QStringLiteral("Date Range"), Frame3), 1, 0);
    s->addWidget(DTPicker1, 1, 1);
    s->addWidget(DTPicker2, 1, 3);
    s->addWidget(cpvButton1, 1, 4);

    auto* l = new QGridLayout(fraRequestLegend);
    l->addWidget(swatch(fraRequestLegend, kFreeColour), 0, 0);
    l->addWidget(new QLabel(QStringLiteral("Free Item"), fraRequestLegend), 0, 1);
    l->addWidget(swatch(fraRequestLegend, kAddedColour), 1, 0);
    l->addWidget(new QLabel(QStringLiteral("Added in CA List"), fraRequestLegend), 1, 1);

    auto* b = new QHBoxLayout(frameButtons);
    b->addStretch();
    b->addWidget(cmdAdd);
    b->addWidget(cmdClose);

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(Frame3);
    top->addWidget(fraRequestLegend);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(top);
    // The stretch of 1 gives the extra height to the grid when the window grows.
    layout->addWidget(gridPO, 1);
    layout->addWidget(lblHidden);
    layout->addWidget(frameButtons);
    resize(1100, 600);

    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);

    connect(cpvButton1, &QPushButton::clicked, this, &frmPOList::cpvButton1_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmPOList::cmdAdd_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmPOList::cmdClose_Click);
    connect(gridPO, &controls::FlexGrid::DblClick, this, &frmPOList::gridPO_DblClick);
    connect(gridPO, &controls::FlexGrid::MouseDown, this, &frmPOList::gridPO_MouseDown);
}

// --- Opening and closing ---------------------------------------------------

void frmPOList::Form_Load()
{
    // Each opening starts without a hand-over.
    IsAdded = false;
    // Cleared together with IsAdded, so a pick made in an earlier opening cannot count for this
    // one.
    m_selected = false;
    CenterForm(this);
    Initialize_POGrid();
    Mark_AddedLines();
    const QDate today = vb::CDate(gServerDate);
    // The pickers must be set before the search reads them. The first list therefore covers a
    // single day, and lblHidden tells of lines waiting outside it.
    DTPicker1->setValue(today);
    DTPicker2->setValue(today);
    Search_POList();
}

// IsAdded is left standing after the window closes, so the result can still be read then.
// m_selected matters only between cmdAdd_Click and this method.
void frmPOList::Form_Unload()
{
    // Any closing but a hand-over (Close, Esc, the close box) hands nothing over.
    if (!m_selected)
        IsAdded = false;
    m_selected = false;
}

void frmPOList::closePicker() { Unload(); }

void frmPOList::cmdClose_Click()
{
    IsAdded = false;
    closePicker();
}

// --- The list --------------------------------------------------------------

void frmPOList::Initialize_POGrid()
{
    gridPO->Clear();
    gridPO->setRows(2);
    gridPO->setCols(ColumnCount);
    gridPO->setFormatString(QStringLiteral(
        " |^SupplierID |^Supplier |^PO # |^PO Date |^PO Sequence |^Item Code |^Item Description |^UomID |^UOM |^Qty "
        "|^Unit Cost |^PRS # |^PRS Date |^PRS Sequence |^Requisitioner ID |^Requisitioner |^Requesting Dept ID. "
        "|^Requesting Dept. |^IsFree |^IsAdded|^IsDiscount|^RR Type|^Specs |^ItemDiscount|^IsWithVat"));
    // Set again because a FlexGrid format string can change the number of columns. The one above
    // has no heading for cLaborCost, which still needs its cell.
    gridPO->setCols(ColumnCount);
    // A width of 0 hides the column, but its text stays readable, and PassValue_POList hands
    // several hidden columns to the receiving window. An align of 0 means the column keeps its
    // default alignment.
    struct Layout {
        int col;
        double width;
        int align;
    };
    using G = controls::FlexGrid;
    static const Layout layout[] = {
        { cMark, 500, 0 },           { cSupplierID, 1000, 0 },     { cSupplier, 3500, G::flexAlignLeftCenter },
        { cPONum, 1700, G::flexAlignLeftCenter }, { cPODate, 0, G::flexAlignCenterCenter }, { cPOSequence, 1000, 0 },
        { cItemCode, 1000, G::flexAlignLeftCenter }, { cItem, 3500, G::flexAlignLeftCenter }, { cUomID, 0, 0 },
        { cUom, 0, G::flexAlignLeftCenter }, { cQty, 500, G::flexAlignCenterCenter },
        { cUnitCost, 1000, G::flexAlignRightCenter }, { cRIVNum, 1000, G::flexAlignCenterCenter },
        { cRIVDate, 0, G::flexAlignCenterCenter }, { cRIVSequence, 0, 0 },
        { cRequisitionerID, 0, G::flexAlignLeftCenter }, { cRequisitioner, 0, G::flexAlignLeftCenter },
        { cDeptID, 0, 0 }, { cDept, 2500, G::flexAlignLeftCenter }, { cIsFree, 0, 0 }, { cIsAdded, 0, 0 },
        { cDiscount, 0, 0 }, { cRRType, 0, 0 }, { cSpecs, 3500, G::flexAlignLeftCenter }, { cItemDiscount, 0, 0 },
        { cIsWithVat, 0, 0 }, { cLaborCost, 0, 0 },
    };
    for (const Layout& c : layout) {
        gridPO->setColWidth(c.col, c.width);
        if (c.align)
            gridPO->setColAlignment(c.col, c.align);
    }
    gridPO->setRowHeight(0, 300);
}

// Both queries of Search_POList come through here, so the list and the count of hidden lines
// follow the same supplier and free-goods rules. An invalid QDate stands for no limit on that
// side.
db::Recordset frmPOList::sp_POList(const QString& rivNum, const QString& poNum, const QDate& from, const QDate& to)
{
    orders::POListFilter f;
    f.rivNum = rivNum.trimmed();
    f.poNum = poNum.trimmed();
    f.from = from;
    f.to = to;
    f.supplierID = supplierID.trimmed();
    // The comparison is exact, so any other spelling or case of the type asks for the regular
    // lines.
    f.freeLines = TransType == QLatin1String("FREE GOODS");
    return orders::postedOrderLines(*gConn, f);
}

void frmPOList::Search_POList()
{
    try {
        // A PO # typed finds its order whatever its date; otherwise the list
        // says how many waiting lines the Date Range leaves out.
        const bool byNumber = !txtPoNumber->text().trimmed().isEmpty();
        // With a PO # typed, both dates stay invalid and the range is not applied.
        const QDate from = byNumber ? QDate() : DTPicker1->Value(), to = byNumber ? QDate() : DTPicker2->Value();
        const db::Recordset rs = sp_POList(txtRIVNum->text(), txtPoNumber->text(), from, to);
        lblHidden->clear();
        if (!byNumber) {
            int hidden = 0;
            QDate oldest, newest;
            // The same search without dates, to count what the range leaves out. The PO # can be
            // passed empty because this branch runs only when none was typed.
            for (db::Recordset all = sp_POList(txtRIVNum->text(), QString(), QDate(), QDate()); !all.eof(); all.moveNext()) {
                const QDate d = all.field("PODate").toDate();
                // Both ends of the range are included. A line without a valid date counts as
                // hidden.
                if (d.isValid() && d >= from && d <= to)
                    continue;
                ++hidden;
                // With both pickers on the 5th and lines dated the 1st, 3rd and 5th, hidden ends
                // at 2, oldest at the 1st and newest at the 3rd. Undated lines add to the count
                // but leave the two dates alone.
                if (d.isValid() && (!oldest.isValid() || d < oldest))
                    oldest = d;
                if (d.isValid() && (!newest.isValid() || d > newest))
                    newest = d;
            }
            if (hidden > 0)
                lblHidden->setText(QStringLiteral("%1 posted order line(s) waiting to be received are dated outside the "
                                                  "Date Range (%2 to %3) and are not listed: widen the range, or type "
                                                  "the PO # and Search.")
                                       .arg(hidden)
                                       .arg(vb::MdyText(oldest), vb::MdyText(newest)));
        }
        // Tested after the count, so the message about hidden lines appears even when the list
        // itself is empty.
        if (rs.isEmpty()) {
            gridPO->clearRows();
            gridPO->setRows(2);
            return;
        }
        // Rebuilding the grid drops the rows, marks and colours of the previous search before new
        // ones are written.
        Initialize_POGrid();
        // Room for the headings, the lines and one blank row at the end: 3 lines give 5 rows, with
        // row 4 blank. That is why the picking and marking code tests for an empty PO # before
        // using a row.
        gridPO->setRows(rs.recordCount() + 2);
        // A copy is walked because rs is const and moving through the records changes the set's
        // position.
        db::Recordset r = rs;
        int row = 1;
        for (r.moveFirst(); !r.eof(); r.moveNext(), ++row) {
            // The row is captured by reference, so the helper writes to whichever row the loop is
            // on. IsFree is reduced to "1" or "0" because Color_FreeRows compares with "1", and
            // IsAdded starts at "0" until Mark_AddedLines has looked.
            const auto set = [&](int col, const QString& text) { gridPO->setTextMatrix(row, col, text); };
            set(cIsFree, r.field("IsFree").toLongLong() != 0 ? QStringLiteral("1") : QStringLiteral("0"));
            set(cPONum, r.text("PONum"));
            set(cPODate, vb::MdyText(r.field("PODate").toDate()));
            set(cPOSequence, r.text("POSequence"));
            set(cRIVNum, r.text("RIVNum"));
            set(cRIVDate, vb::MdyText(r.field("RIVDate").toDate()));
            set(cRIVSequence, r.text("RIVSequence"));
            set(cItemCode, r.text("ItemID"));
            set(cItem, r.text("ItemName"));
            set(cUomID, r.text("UomID"));
            set(cUom, r.text("UnitofMeasure"));
            set(cSpecs, r.text("Specification"));
            set(cDeptID, r.text("DepartmentID"));
            set(cDept, r.text("Department"));
            set(cRequisitionerID, r.text("RequisitionerID"));
            set(cRequisitioner, r.text("Requisitioner"));
            set(cSupplierID, r.text("SupplierID"));
            set(cSupplier, r.text("SupplierName"));
            set(cDiscount, r.text("Discount"));
            set(cRRType, r.text("RRtype"));
            set(cItemDiscount, r.text("ItemDiscount"));
            set(cIsWithVat, r.text("IsWithVAT"));
            set(cQty, wholePart(r.field("Quantity").toCurrency()));
            set(cUnitCost, amount2(r.field("UnitCost").toCurrency()));
            set(cLaborCost, amount2(r.field("LaborCost").toCurrency()));
            set(cIsAdded, QStringLiteral("0"));
            gridPO->setRowHeight(row, 300);
        }
    } catch (const std::exception& e) {
        // The failure ends here, so Form_Load can still open the window. The colouring below is
        // skipped.
        ui::MsgBox(QStringLiteral("Unable to show PO. ") + ui::failureText(e), ui::vbCritical);
        return;
    }
    // Free lines first, added lines second: a free line that is already in the receiving window
    // ends up light yellow, as the later colour replaces the earlier one.
    Color_FreeRows();
    Mark_AddedLines();
}

void frmPOList::cpvButton1_Click()
{
    ui::Hourglass h;
    Search_POList();
}

void frmPOList::Color_FreeRows()
{
    // The headings in row 0 and the marker column 0 are left uncoloured.
    for (int r = 1; r < gridPO->Rows(); ++r)
        if (gridPO->TextMatrix(r, cIsFree) == QLatin1String("1"))
            for (int c = 1; c < ColumnCount; ++c)
                gridPO->setCellBackColor(r, c, kFreeColour);
}

void frmPOList::Color_AddedRow(int row)
{
    for (int c = 1; c < ColumnCount; ++c)
        gridPO->setCellBackColor(row, c, kAddedColour);
}

bool frmPOList::IsInCAGrid(const QString& poSequence, const QString& poNum) const
{
    // With no receiving window, or one without its grid or PO # box, no line can have been added
    // yet.
    const auto host = orders::receivingHost();
    if (!host || !host->gridCA || !host->txtPONum)
        return false;
    // Sequence numbers are compared only once the host holds the same order, since a match on the
    // sequence alone could belong to another one.
    if (host->txtPONum->text().trimmed() != poNum)
        return false;
    // Column 2 of the host's grid is read as the PO sequence, so that grid must keep it there.
    for (int r = 1; r < host->gridCA->Rows(); ++r)
        if (host->gridCA->TextMatrix(r, 2) == poSequence)
            return true;
    return false;
}

void frmPOList::Mark_AddedLines()
{
    for (int r = 1; r < gridPO->Rows(); ++r) {
        const QString po = gridPO->TextMatrix(r, cPONum);
        // Blank rows, such as the one at the end of the list, have no order to look up.
        if (po.trimmed().isEmpty())
            continue;
        if (IsInCAGrid(gridPO->TextMatrix(r, cPOSequence), po)) {
            // This flag is what makes cmdAdd_Click refuse the line; the colour only shows it. Both
            // are as old as the last search.
            gridPO->setTextMatrix(r, cIsAdded, QStringLiteral("1"));
            Color_AddedRow(r);
        }
    }
}

// Called before a new mark is set, so that one row at a time carries it.
void frmPOList::Clear_RowMarks()
{
    for (int r = 1; r < gridPO->Rows(); ++r)
        gridPO->setTextMatrix(r, cMark, QString());
}

// An empty PO # in the host accepts any order, and the first line handed over then fixes it: after
// "PO-12", a line of "PO-13" is refused. With no host at all the answer is also true, and
// PassValue_POList is what stops the hand-over.
bool frmPOList::IsSamePONum(const QString& poNum) const
{
    const auto host = orders::receivingHost();
    const QString current = host && host->txtPONum ? host->txtPONum->text().trimmed() : QString();
    return current.isEmpty() || current == poNum;
}

// --- Picking ---------------------------------------------------------------

void frmPOList::gridPO_DblClick()
{
    // Cleared before the row is tested, so a double-click on a blank row also removes the old
    // mark.
    Clear_RowMarks();
    const int row = gridPO->Row();
    if (row < 1 || gridPO->TextMatrix(row, cPONum).trimmed().isEmpty())
        return;
    gridPO->setTextMatrix(row, cMark, kMark);
    cmdAdd_Click();
}

void frmPOList::gridPO_MouseDown(int button, int, double, double)
{
    // Button 2 is the right button in Visual Basic's numbering. It clears the mark of the current
    // row, which need not be the row under the pointer. Select still works afterwards, because
    // cmdAdd_Click marks the cursor's row again.
    if (button == 2 && gridPO->Row() >= 1)
        gridPO->setTextMatrix(gridPO->Row(), cMark, QString());
}

void frmPOList::cmdAdd_Click()
{
    // Select takes the line the cursor is on, as a double-click does.
    const int row = gridPO->Row();
    if (row < 1 || row >= gridPO->Rows() || gridPO->TextMatrix(row, cPONum).trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("No PO to add."), ui::vbExclamation, QStringLiteral("Message"));
        return;
    }
    // The mark may sit on another row when the cursor was moved after marking. It is brought to
    // the cursor's row, which is the one PassValue_POList reads.
    if (gridPO->TextMatrix(row, cMark).trimmed().isEmpty()) {
        Clear_RowMarks();
        gridPO->setTextMatrix(row, cMark, kMark);
    }
    if (gridPO->TextMatrix(row, cIsAdded) == QLatin1String("1")) {
        ui::MsgBox(QStringLiteral("Item already added"), ui::vbInformation, QStringLiteral("Message"));
        return;
    }
    // A refusal here takes the mark away and keeps the window open, so another line can be chosen.
    if (!IsSamePONum(gridPO->TextMatrix(row, cPONum).trimmed())) {
        ui::MsgBox(QStringLiteral("You are about to add another PO #.") + QLatin1Char('\n') +
                       QStringLiteral("Multiple PO # to a single CA # is not permitted."),
                   ui::vbCritical, QStringLiteral("Error Description"));
        Clear_RowMarks();
        return;
    }
    // Declared outside the block so the result outlives the hourglass, which ends with the block,
    // before the window closes.
    bool handed = false;
    {
        ui::Hourglass h;
        handed = PassValue_POList();
    }
    // Both flags must be set before closePicker, because Form_Unload resets IsAdded when
    // m_selected is false. The window also closes when the hand-over was refused, and IsAdded is
    // then false.
    IsAdded = handed;
    m_selected = handed;
    closePicker();
}

// Both ways to return false come before the first write, so a refused line leaves the receiving
// window's fields as they were.
bool frmPOList::PassValue_POList()
{
    const int row = gridPO->Row();
    const auto host = orders::receivingHost();
    if (row < 1 || !host)
        return false;
    const auto cell = [&](int col) { return gridPO->TextMatrix(row, col); };
    const QString hostSupplier = host->txtSupplierID->text();
    // A host with no supplier yet takes a line of any supplier, and that line then sets it.
    // Afterwards the supplier has to match.
    if (!hostSupplier.trimmed().isEmpty() && cell(cSupplierID) != hostSupplier) {
        ui::MsgBox(QStringLiteral("PO # %1 is an order of %2, not of this receiving report's supplier. Nothing was added.")
                       .arg(cell(cPONum).trimmed(), cell(cSupplier).trimmed()),
                   ui::vbExclamation, QStringLiteral("Message"));
        return false;
    }
    // IsSamePONum and IsInCAGrid compare with this box, so writing it ties later picks to this
    // order.
    host->txtPONum->setText(cell(cPONum));
    host->txtSupplierID->setText(cell(cSupplierID));
    host->txtSupplier->setText(cell(cSupplier));
    *host->PODate = vb::MdyText(vb::CDate(cell(cPODate)));
    *host->POSequence = cell(cPOSequence);
    *host->RIVNum = cell(cRIVNum);
    *host->RIVSequence = cell(cRIVSequence);
    // The two unit targets are optional, and a host may leave them null. The other pointers are
    // used without a test, so every host has to supply them.
    if (host->UomID)
        *host->UomID = cell(cUomID).trimmed();
    if (host->Uom)
        *host->Uom = cell(cUom).trimmed();
    host->txtItemCode->setText(cell(cItemCode));
    host->txtItem->setText(cell(cItem));
    *host->isWithVat = vb::CBool(cell(cIsWithVat).trimmed().isEmpty() ? QStringLiteral("0") : cell(cIsWithVat).trimmed());
    host->txtLaborcost->setText(cell(cLaborCost));
    // The cell holds plain digits from wholePart, without thousands separators, at which Val would
    // stop reading. Decimals were already dropped when the list was filled: 12.75 is listed, and
    // handed over, as 12.
    host->txtquantity->setText(QString::number(qint64(vb::Val(cell(cQty)))));
    host->txtUnitCost->setText(cell(cUnitCost));
    host->txtReqID->setText(cell(cRequisitionerID));
    host->txtReq->setText(cell(cRequisitioner));
    host->txtReqDeptID->setText(cell(cDeptID));
    host->txtReqDept->setText(cell(cDept));
    host->rtfItemDesc->setTextRTF(cell(cSpecs));
    host->txtItemDiscount->setText(cell(cItemDiscount));
    const QString type = cell(cRRType).trimmed();
    // A blank type counts as regular, as do "0" and "1"; any other value, such as "2", selects
    // spare parts.
    const bool regular = type.isEmpty() || type == QLatin1String("1") || type == QLatin1String("0");
    host->optModeRegular->setChecked(regular);
    host->optModeSpareparts->setChecked(!regular);
    return true;
}
