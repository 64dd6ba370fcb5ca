// The back-order list: outstanding lines of posted purchase orders, by PO
// date, month or number, written into the receiving window's grid.
#include "procurement/receiving/frmBOList.h"

#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "controls/gridentry.h"
#include "db/connection.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "lookups/frmCodeLookUp.h"
#include "procurement/receiving/frmcadetail.h"
#include "procurement/receiving/receiving_data.h"
#include "procurement/receiving/receiving_totals.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/numbers.h"
#include "ui/vb.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using controls::FlexGrid;

namespace {

// The mark is the selection itself, not just decoration: gridBO_DblClick writes this text into
// column cMark, and PassValue_BOList copies the rows whose mark cell, once trimmed, equals it.
const QString kMark = QStringLiteral("---->");
const QColor kFree(192, 255, 192);
const QColor kAdded(180, 239, 214);

QString oneDecimal(const db::Currency& v) { return ui::moneyText(v, 1); }
QString twoDecimals(const db::Currency& v) { return ui::moneyText(v); }

QLabel* swatch(QWidget* parent, const QColor& c)
{
    auto* l = new QLabel(parent);
    l->setFixedSize(24, 14);
    l->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name()));
    return l;
}

} // namespace

frmBOList::frmBOList()
{
    setObjectName(QStringLiteral("frmBOList"));
    workingValues(m_rrTypes);
    RA_NAMED(Label1, QLabel, this)->setText(QStringLiteral("List of Back Orders"));
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    Label1->setFont(big);
    RA_NAMED(cboSearchBy, QComboBox, this);
    RA_NAMED(dtDate, controls::DTPicker, this);
    RA_NAMED(txtSearch, QLineEdit, this);
    RA_NAMED(cmdSearch, QPushButton, this)->setText(QStringLiteral("&Search"));
    RA_NAMED(fraPOList, QGroupBox, this)->setTitle(QStringLiteral("List of Requests"));
    RA_NAMED(gridBO, FlexGrid, fraPOList);
    gridBO->setSelectionMode(FlexGrid::flexSelectionByRow);
    RA_NAMED(fraRequestLegend, QGroupBox, this)->setTitle(QStringLiteral("Legend"));
    RA_NAMED(cmdAdd, QPushButton, this)->setText(QStringLiteral("&ADD"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("&CLOSE"));
    // Qt makes push buttons in a dialog auto-default, so Enter could press one of them. Enter in
    // txtSearch has its own handler, connected below through returnPressed.
    for (QPushButton* b : { cmdSearch, cmdAdd, cmdClose })
        b->setAutoDefault(false);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Search by"), this));
    search->addWidget(cboSearchBy);
    search->addWidget(dtDate);
    search->addWidget(txtSearch);
    search->addWidget(cmdSearch);
    search->addStretch();
    auto* g = new QVBoxLayout(fraPOList);
    g->addWidget(gridBO);
    // The legend uses the same two colour constants as Color_FreeRows and Color_AddedRow, so a
    // changed colour stays in step with its key.
    auto* legend = new QGridLayout(fraRequestLegend);
    legend->addWidget(swatch(fraRequestLegend, kFree), 0, 0);
    legend->addWidget(new QLabel(QStringLiteral("Free Item"), fraRequestLegend), 0, 1);
    legend->addWidget(swatch(fraRequestLegend, kAdded), 1, 0);
    legend->addWidget(new QLabel(QStringLiteral("Added in RR List"), fraRequestLegend), 1, 1);
    auto* hints = new QVBoxLayout;
    hints->addWidget(new QLabel(QStringLiteral("(a) Double - click the PO # to select."), this));
    hints->addWidget(new QLabel(QStringLiteral("(b) Select & then right click the row to deselect."), this));
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(hints);
    bottom->addWidget(fraRequestLegend);
    bottom->addStretch();
    bottom->addWidget(cmdAdd);
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(search);
    layout->addWidget(fraPOList, 1);
    layout->addLayout(bottom);
    resize(1100, 560);

    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);
    ui::EntryBehaviour::install(txtSearch, ui::EntryBehaviour::Highlight);
    // textEdited fires for the user's typing but not for setText, so the rewrite below does not
    // call this handler again. setText moves the cursor to the end, hence the saved position:
    // typing b between A and C gives AbC with the cursor at 2, and after the change to ABC it is
    // put back at 2 instead of 3.
    connect(txtSearch, &QLineEdit::textEdited, txtSearch, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = txtSearch->cursorPosition();
            txtSearch->setText(t.toUpper());
            txtSearch->setCursorPosition(pos);
        }
    });
    connect(txtSearch, &QLineEdit::returnPressed, this, &frmBOList::cmdSearch_Click);
    // activated fires when the user picks an entry, even the one already shown, and not when code
    // sets the index. Fill_SearchBy can therefore reset the box without starting a load, and
    // picking "All BOs" twice loads the list twice.
    connect(cboSearchBy, QOverload<int>::of(&QComboBox::activated), this, &frmBOList::cboSearchBy_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmBOList::cmdSearch_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmBOList::cmdAdd_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    connect(gridBO, &FlexGrid::DblClick, this, &frmBOList::gridBO_DblClick);
    connect(gridBO, &FlexGrid::MouseDown, this, &frmBOList::gridBO_MouseDown);
}

// The order matters. The grid is set up before the load because Load_BOList leaves it untouched
// when there are no records, and added lines are marked last because they are found by reading the
// loaded rows. AddedDiscount is emptied first, so closing the window without adding leaves it
// empty.
void frmBOList::Form_Load()
{
    AddedDiscount.clear();
    CenterForm(this);
    Initialize_BOGrid();
    Fill_SearchBy();
    // The search controls stay hidden until a kind of search is picked; cboSearchBy_Click then
    // shows the ones that kind needs.
    cmdSearch->hide();
    txtSearch->hide();
    dtDate->hide();
    dtDate->setValue(vb::CDate(gServerDate));
    Load_BOList(QStringLiteral("0"), {});
    Mark_AddedLines();
}

// The position of each entry is the case number in cboSearchBy_Click, so the two lists must be
// changed together. Index -1 leaves the box with no choice made.
void frmBOList::Fill_SearchBy()
{
    cboSearchBy->clear();
    cboSearchBy->addItems({ QStringLiteral("All BOs"), QStringLiteral("PO Date"), QStringLiteral("PO Month"), QStringLiteral("PO #") });
    cboSearchBy->setCurrentIndex(-1);
}

// Brings the grid back to its empty state: the header and one blank row. cmdAdd_Click recognises
// that state by the row count, and each load has to start from it, because Load_BOList does not
// clear old rows itself.
void frmBOList::Initialize_BOGrid()
{
    gridBO->Clear();
    gridBO->setRows(2);
    // The titles follow the order of the Column enum, one per column from cMark to cWithVat. A
    // column added to one must be added to the other and to the widths below.
    gridBO->setFormatString(QStringLiteral(
        " |^SupplierID |^Supplier |^PO # |^PO Date |^PO Sequence |^Item Code |^Item Description |^UomID |^UOM |^Qty "
        "|^Unit Cost |^RIV # |^RIV Date |^RIV Sequence |^Requisitioner |^Requesting Dept. |^IsFree |^IsAdded |^ItemDiscount "
        "|^WithVat"));
    gridBO->setCols(ColumnCount);
    // A width of 0 keeps a column out of sight while its cells still hold text. The supplier ID,
    // sequences, unit ID, flags and discount travel this way from Load_BOList to PassValue_BOList.
    const double widths[] = { 500, 0, 2000, 1300, 1000, 0, 1300, 3000, 0, 800, 500, 1000, 1300, 1000, 0, 2000, 1500, 0, 0, 0, 0 };
    for (int c = 0; c < ColumnCount; ++c)
        gridBO->setColWidth(c, widths[c]);
    for (int c : { cSupplier, cItemCode, cItem, cUom, cRequisitioner, cDept })
        gridBO->setColAlignment(c, FlexGrid::flexAlignLeftCenter);
    for (int c : { cPONum, cPODate, cQty, cRIVNum, cRIVDate })
        gridBO->setColAlignment(c, FlexGrid::flexAlignCenterCenter);
    gridBO->setColAlignment(cUnitCost, FlexGrid::flexAlignRightCenter);
    gridBO->setRowHeight(0, 300);
    // The RR types are indexed by grid row, so they are dropped together with the rows they belong
    // to.
    m_rrTypes.clear();
}

// Fills the grid with one row per record. A failed or empty query returns early and leaves the
// grid as the caller prepared it. Column cIsAdded is not written here: callers run Mark_AddedLines
// afterwards to fill it.
void frmBOList::Load_BOList(const QString& mode, const QStringList& filters)
{
    db::Recordset rs;
    try {
        rs = receiving::backOrders(*gConn, mode, filters);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
        return;
    }
    if (rs.isEmpty())
        return;
    // Two rows more than the records: the header and a blank row at the end. Five records give
    // seven rows, with data in rows 1 to 5 and row 6 blank.
    gridBO->setRows(rs.recordCount() + 2);
    // Sized after setRows so that the grid's row number is also a valid index here; the entries
    // for the header and the last row stay empty.
    m_rrTypes = QStringList(gridBO->Rows(), QString());
    int row = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row) {
        const auto set = [&](int col, const QString& t) { gridBO->setTextMatrix(row, col, t); };
        set(cSupplierID, rs.text("supplierID"));
        set(cSupplier, rs.text("supplierName"));
        set(cPONum, rs.text("PONum"));
        set(cPODate, vb::MdyText(rs.field("PODate").toDate()));
        set(cPOSequence, rs.text("POSequence"));
        set(cItemCode, rs.text("ItemID"));
        set(cItem, rs.text("ItemName"));
        set(cUomID, rs.text("UomID"));
        set(cUom, rs.text("UnitofMeasure"));
        set(cQty, oneDecimal(rs.field("BackOrder").toCurrency()));
        set(cUnitCost, twoDecimals(rs.field("UnitCost").toCurrency()));
        set(cRIVNum, rs.text("RIVNum"));
        set(cRIVDate, vb::MdyText(rs.field("RIVDate").toDate()));
        set(cRIVSequence, rs.text("RIVSequence"));
        set(cRequisitioner, rs.text("requisitioner"));
        set(cDept, rs.text("DepartmentID"));
        set(cIsFree, rs.field("isFree").toLongLong() != 0 ? QStringLiteral("1") : QStringLiteral("0"));
        set(cDiscount, rs.text("Discount"));
        set(cWithVat, rs.text("IsVAT"));
        const QString type = rs.text("RRtype").trimmed();
        // A blank or "0" type counts as type "1", the same default PassValue_BOList falls back on.
        // A field holding " 2 " is stored as "2".
        m_rrTypes[row] = type.isEmpty() || type == QLatin1String("0") ? QStringLiteral("1") : type;
        gridBO->setRowHeight(row, 300);
    }
    // Free rows are coloured before the callers run Mark_AddedLines, so a row that is both free
    // and already added ends up in the added colour.
    Color_FreeRows();
}

// The first entry reloads the whole list at once. The others only choose m_mode and the input to
// show, and the query waits for cmdSearch_Click. The first entry leaves m_mode alone: the Search
// button is hidden again, and a later choice that needs it sets the mode anew.
void frmBOList::cboSearchBy_Click()
{
    cmdSearch->show();
    switch (cboSearchBy->currentIndex()) {
    case 0:
        dtDate->hide();
        txtSearch->hide();
        cmdSearch->hide();
        Initialize_BOGrid();
        Load_BOList(QStringLiteral("0"), {});
        Mark_AddedLines();
        break;
    case 1:
        dtDate->show();
        txtSearch->hide();
        m_mode = QStringLiteral("6");
        break;
    // The month search shares the date picker with the date search; the two differ in the mode and
    // in the place of the date in the filter list.
    case 2:
        dtDate->show();
        txtSearch->hide();
        m_mode = QStringLiteral("7");
        break;
    case 3:
        dtDate->hide();
        txtSearch->show();
        txtSearch->setFocus();
        m_mode = QStringLiteral("8");
        break;
    default:
        break;
    }
}

// The grid is emptied before the mode is looked at, so leaving the PO look-up without a choice
// ends with an empty list.
void frmBOList::cmdSearch_Click()
{
    Initialize_BOGrid();
    const QString day = vb::MdyText(dtDate->Value());
    // The filters go by position, with blanks holding the earlier places: mode 6 puts the date
    // sixth, mode 7 puts it seventh and mode 8 puts the PO number eighth.
    if (m_mode == QLatin1String("6")) {
        Load_BOList(m_mode, { {}, {}, {}, {}, {}, day });
    } else if (m_mode == QLatin1String("7")) {
        Load_BOList(m_mode, { {}, {}, {}, {}, {}, {}, day });
    } else if (m_mode == QLatin1String("8")) {
        frmCodeLookUp& look = frmCodeLookUp::instance();
        look.Object = QStringLiteral("10");
        look.lblFormName->setText(QStringLiteral("PO Listing"));
        // The typed text is only handed to the look-up. The back orders are then loaded for
        // SelectedCode, the number picked there.
        look.Load_PONum(txtSearch->text().trimmed());
        look.showModal();
        if (!look.Selected) {
            ui::MsgBox(QStringLiteral("No PO selected."), ui::vbExclamation, QStringLiteral("Message"));
            txtSearch->setFocus();
            return;
        }
        Load_BOList(m_mode, { {}, {}, {}, {}, {}, {}, {}, look.SelectedCode });
    }
    Mark_AddedLines();
    Clear_RowMarks();
}

// Selects a whole order, not one line: the rows sharing the clicked row's PO number get the mark.
// Earlier marks are cleared first, so double-clicking a second order replaces the first. A blank
// row or one already added selects nothing. If rows 1 to 3 belong to one order and row 4 to
// another, a double-click on row 2 marks 1 to 3.
void frmBOList::gridBO_DblClick()
{
    Clear_RowMarks();
    const int row = gridBO->Row();
    const QString po = gridBO->TextMatrix(row, cPONum).trimmed();
    if (row < 1 || !gridBO->TextMatrix(row, cIsAdded).trimmed().isEmpty() || po.isEmpty())
        return;
    for (int r = 1; r < gridBO->Rows(); ++r)
        if (gridBO->TextMatrix(r, cPONum).trimmed() == po)
            gridBO->setTextMatrix(r, cMark, kMark);
}

// Button 2 is the right button. The mark is removed from the grid's current row, which is why hint
// (b) tells the user to select the row first.
void frmBOList::gridBO_MouseDown(int button, int, double, double)
{
    if (button == 2 && gridBO->Row() >= 1)
        gridBO->setTextMatrix(gridBO->Row(), cMark, QString());
}

void frmBOList::IsPOPosted(const QString& poNum, bool& ok) const
{
    // An order that is not found is not posted either.
    ok = receiving::orderPosted(*gConn, poNum);
}

// A receiving report takes lines from one order. While the entry window has no PO number yet,
// every order is accepted; after that only the same number passes.
void frmBOList::IsSamePONum(const QString& poNum, bool& ok) const
{
    const QString current = frmcadetail::instance().txtPONum->text().trimmed();
    ok = current.isEmpty() || current == poNum;
}

// The sequence is compared only when the entry window holds the same PO number, so an equal
// sequence in another order is no match. When both PO numbers are blank the search still runs, and
// blank sequences can match.
void frmBOList::IsInCAGrid(const QString& poSequence, const QString& poNum, bool& found) const
{
    found = false;
    frmcadetail& f = frmcadetail::instance();
    if (f.txtPONum->text().trimmed() != poNum)
        return;
    for (int r = 1; r < f.gridCA->Rows(); ++r)
        if (f.gridCA->TextMatrix(r, frmcadetail::cPOSequence) == poSequence) {
            found = true;
            return;
        }
}

void frmBOList::Mark_AddedLines()
{
    for (int r = 1; r < gridBO->Rows(); ++r) {
        bool found = false;
        const QString po = gridBO->TextMatrix(r, cPONum);
        IsInCAGrid(gridBO->TextMatrix(r, cPOSequence), po, found);
        // The blank last row of the list can count as found when the entry window is still empty,
        // so a PO number is required before a row is flagged.
        if (found && !po.trimmed().isEmpty()) {
            gridBO->setTextMatrix(r, cIsAdded, QStringLiteral("1"));
            Color_AddedRow(r);
        }
    }
}

void frmBOList::Color_FreeRows()
{
    // Colouring starts at column 1, which leaves the mark column in its normal colour.
    for (int r = 1; r < gridBO->Rows(); ++r)
        if (gridBO->TextMatrix(r, cIsFree) == QLatin1String("1"))
            for (int c = 1; c < ColumnCount; ++c)
                gridBO->setCellBackColor(r, c, kFree);
}

void frmBOList::Color_AddedRow(int row)
{
    for (int c = 1; c < ColumnCount; ++c)
        gridBO->setCellBackColor(row, c, kAdded);
}

void frmBOList::Clear_RowMarks()
{
    for (int r = 1; r < gridBO->Rows(); ++r)
        gridBO->setTextMatrix(r, cMark, QString());
}

// The checks run before anything is copied, so a refusal leaves the entry window unchanged. They
// use the PO number of the current row. The order must be posted, and it must be the one already
// on the report, if there is one.
void frmBOList::cmdAdd_Click()
{
    // An empty list has two rows, the header and a blank; a single record makes three.
    if (gridBO->Rows() < 3) {
        ui::MsgBox(QStringLiteral("No Back Order to add."), ui::vbExclamation, QStringLiteral("Message"));
        return;
    }
    const QString po = gridBO->TextMatrix(gridBO->Row(), cPONum).trimmed();
    bool ok = false;
    IsPOPosted(po, ok);
    if (!ok) {
        ui::MsgBox(QStringLiteral("PO #: ") + po + QStringLiteral(" is still pending in CA header. Post it first."), ui::vbExclamation,
                   QStringLiteral("Message"));
        return;
    }
    IsSamePONum(po, ok);
    if (!ok) {
        ui::MsgBox(QStringLiteral("You are about to add another PO #.") + QLatin1Char('\n') +
                       QStringLiteral("Multiple PO # to a single CA # is not permitted."),
                   ui::vbCritical, QStringLiteral("Error Description"));
        Clear_RowMarks();
        return;
    }
    PassValue_BOList();
    Mark_AddedLines();
    Clear_RowMarks();
    Unload();
}

// Appends the marked rows to the entry window's grid. That grid's last row is the one to write
// next, so target starts there and moves down after each line. The supplier, PO number and PO date
// of the report come from the current row.
void frmBOList::PassValue_BOList()
{
    frmcadetail& f = frmcadetail::instance();
    controls::GridEntry* g = f.gridCA;
    int target = g->Rows() - 1;
    g->setRow(target);
    const int current = gridBO->Row();
    f.txtSupplierID->setText(gridBO->TextMatrix(current, cSupplierID));
    f.txtSupplier->setText(gridBO->TextMatrix(current, cSupplier));
    f.txtPONum->setText(gridBO->TextMatrix(current, cPONum));
    const QDate poDate = QDate::fromString(gridBO->TextMatrix(current, cPODate), QStringLiteral("MM/dd/yyyy"));
    // Text that does not read as MM/dd/yyyy, a blank for instance, leaves the picker's date as it
    // was.
    if (poDate.isValid())
        f.dtPODate->setValue(poDate);
    db::Currency discounts;
    for (int r = 1; r < gridBO->Rows(); ++r) {
        if (gridBO->TextMatrix(r, cMark).trimmed() != kMark)
            continue;
        // gridBO_DblClick looks at the cIsAdded flag of the clicked row alone, so other rows of
        // the order may be marked although they are already on the report. Each one is reported
        // and skipped, and the loop goes on with the rest.
        if (!gridBO->TextMatrix(r, cIsAdded).trimmed().isEmpty()) {
            ui::MsgBox(QStringLiteral("You can no longer add item ") + gridBO->TextMatrix(r, cItem) +
                           QStringLiteral(" because it was already added."),
                       ui::vbCritical, QStringLiteral("Message"));
            continue;
        }
        // The line is entered as fully received: a back order of 12.0 becomes 12.0 ordered, 12.0
        // received and 0 still outstanding.
        const auto cell = [&](int col) { return gridBO->TextMatrix(r, col); };
        const auto set = [&](int col, const QString& t) { g->setTextMatrix(target, col, t); };
        set(frmcadetail::cRRSequence, QStringLiteral("0"));
        set(frmcadetail::cPOSequence, cell(cPOSequence));
        set(frmcadetail::cRIVNum, cell(cRIVNum));
        set(frmcadetail::cRIVSequence, cell(cRIVSequence));
        set(frmcadetail::cItemCode, cell(cItemCode));
        set(frmcadetail::cItem, cell(cItem));
        set(frmcadetail::cUomID, cell(cUomID));
        set(frmcadetail::cUom, cell(cUom));
        set(frmcadetail::cQtyOrdered, cell(cQty));
        set(frmcadetail::cUnitCost, cell(cUnitCost));
        set(frmcadetail::cLaborCost, QStringLiteral("0"));
        set(frmcadetail::cIsFree, cell(cIsFree));
        set(frmcadetail::cQtyReceived, cell(cQty));
        set(frmcadetail::cBackOrder, QStringLiteral("0"));
        set(frmcadetail::cRequisitioner, cell(cRequisitioner));
        set(frmcadetail::cDepartment, cell(cDept));
        // The line's RR type and discount go with it.
        set(frmcadetail::cRRType, r < m_rrTypes.size() && !m_rrTypes[r].isEmpty() ? m_rrTypes[r] : QStringLiteral("1"));
        set(frmcadetail::cPONum, cell(cPONum));
        set(frmcadetail::cDiscount, cell(cDiscount));
        // The VAT flag and the discount box exist once for the whole window, so after several
        // lines they hold the values of the last one copied. A blank flag is read as "0", no VAT.
        f.isWithVat = vb::CBool(cell(cWithVat).trimmed().isEmpty() ? QStringLiteral("0") : cell(cWithVat).trimmed());
        f.txtItemDiscount->setText(cell(cDiscount));
        discounts += ui::shownNumber(cell(cDiscount));
        // Adds a fresh row below the line just written. Starting with 2 rows, the line goes into
        // row 1, the grid grows to 3 and target becomes 2; after three lines there are 5 rows, and
        // row 4 is the blank one.
        g->setRows(target + 2);
        target = g->Rows() - 1;
        g->setRow(target);
    }
    // Set after the loop, from the lines written in this call; skipped rows do not count.
    // Discounts of 5 and 7.50 add up to 12.50, and with no line written the sum is zero.
    AddedDiscount = receiving::plainAmount(discounts);
    f.txtTotalCost->setText(receiving::plainAmount(f.Compute_TotalCost()));
    f.txtNetCost->setText(receiving::plainAmount(f.Compute_NetCost()));
    f.cmdSave->setEnabled(true);
}
