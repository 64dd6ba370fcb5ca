// The item entry and the line grid of the requisition entry window.
#include "procurement/requisitions/frmRIVDetail.h"

#include "controls/gridentry.h"
#include "db/connection.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/pick_into.h"
#include "procurement/requisitions/requisition_data.h"
#include "procurement/requisitions/requisition_text.h"
#include "procurement/requisitions/requisition_window.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/vb.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using controls::GridEntry;

namespace {

const QString kTitle = QStringLiteral("Message");
// The numbers are grid column positions and must stay in step with the headings, widths and
// alignments in Initialize_Grid. From cItem to cUom the order is the same as in the request
// window's grid, one column further right because the item ID comes first here.
enum { cItemID = 1, cItem = 2, cSpec = 3, cQty = 4, cCost = 5, cSeq = 6, cEdited = 7, cMode = 8, cUomID = 9, cUom = 10 };


QString amountText(db::Currency v) { return ui::moneyText(v); }
QString quantityText(db::Currency v) { return ui::moneyText(v, 0); }

using requisitions::plainNumber;

void warn(const QString& text) { ui::MsgBox(text, ui::vbExclamation, kTitle); }

} // namespace

// Leaves two rows: the headings in row 0 and one blank row. The last row is kept blank from then
// on, because cmdAdd_Click writes the next line there and then adds another.
void frmRIVDetail::Initialize_Grid()
{
    GridEntry* g = gridRIV;
    g->Reset();
    g->setRows(2);
    g->setFormatString(QStringLiteral(" |^Item ID |^Item(s) |^Specification |^Quantity |^Unit Cost |^RIV Sequence "
                                      "|^IsEdited|^Mode|^UOMID |^UOM "));
    g->setCols(11);
    g->setRowHeight(0, 300);
    const int align[] = { GridEntry::flexAlignLeftCenter, GridEntry::flexAlignLeftBottom, GridEntry::flexAlignCenterCenter,
                          GridEntry::flexAlignRightCenter, GridEntry::flexAlignCenterCenter, GridEntry::flexAlignCenterCenter };
    // The array starts at column 2, hence the shift: column 5, the unit cost, takes align[3] and
    // is set to the right.
    for (int c = 2; c <= 7; ++c)
        g->setColAlignmentCode(c, align[c - 2]);
    // A width of 0 hides the sequence, edited mark, mode and unit ID. Their cells still hold
    // values that travel with the line, so the columns can't be dropped.
    const double widths[] = { 10, 1000, 3000, 5000, 800, 1300, 0, 0, 0, 0, 1000 };
    for (int c = 0; c < 11; ++c)
        g->setColWidth(c, widths[c]);
    for (int c = 0; c < 11; ++c)
        g->setColLock(c, c != cMode);
}

// The total is worked out from the grid's cells on each call and not stored, so a change to the
// lines has to be followed by showTotal.
db::Currency frmRIVDetail::ComputeTotal() const
{
    return requisitions::gridTotal(gridRIV, cCost, cQty);
}

void frmRIVDetail::showTotal() { txtTotalCost->setText(amountText(ComputeTotal())); }

bool frmRIVDetail::IsPriceEntryClear() const
{
    return txtQuantity->text().trimmed().isEmpty() && txtUnitCost->text().trimmed().isEmpty();
}

// Moves a line from the grid back into the entry boxes; row 0 stands for the grid's current row,
// and a row outside the lines is ignored. Until cmdAdd_Click puts it back, the line exists in the
// boxes alone and is missing from the total. What the boxes held is replaced, which is why
// gridRIV_DblClick checks IsPriceEntryClear first.
void frmRIVDetail::EditLine(int row)
{
    const int r = row == 0 ? gridRIV->Row() : row;
    if (r < 1 || r >= gridRIV->Rows())
        return;
    txtItemID->setText(gridRIV->TextMatrix(r, cItemID));
    Label5->setVisible(!txtItemID->text().trimmed().isEmpty());
    txtItem->setText(gridRIV->TextMatrix(r, cItem));
    txtSpecification->setPlainText(gridRIV->TextMatrix(r, cSpec));
    txtQuantity->setText(plainNumber(gridRIV->TextMatrix(r, cQty)));
    txtUnitCost->setText(plainNumber(gridRIV->TextMatrix(r, cCost)));
    txtUOMID->setText(gridRIV->TextMatrix(r, cUomID));
    txtUOM->setText(gridRIV->TextMatrix(r, cUom));
    txtRIVSequence->setText(gridRIV->TextMatrix(r, cSeq));
    txtIsEdited->setText(gridRIV->TextMatrix(r, cEdited));
    // Removal comes after the last cell is read, since r would then point at the following row.
    gridRIV->RemoveRow(r);
    showTotal();
}

void frmRIVDetail::cmdItem_Click()
{
    clsAssetManager am;
    bool picked = false;
    try {
        picked = am.BrowseItemCode(txtItem->text().trimmed(), gUseInventoryMasters, QString(), true);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        return;
    }
    // Picking nothing empties the item's own boxes, so cmdAdd_Click refuses the entry until an
    // item is chosen again. The quantity and unit cost stay as typed.
    if (!picked) {
        txtItemID->clear();
        txtItem->clear();
        txtSpecification->clear();
        txtUOM->clear();
        txtUOMID->clear();
        Label5->hide();
        return;
    }
    // An item already in the grid is taken back, so it is held by one line.
    for (int r = 1; r <= gridRIV->Rows() - 1; ++r) {
        if (gridRIV->TextMatrix(r, cItemID) == am.Code) {
            // The old line's quantity, sequence and edited mark stay in the boxes, while its item,
            // specification, cost and unit are overwritten below by the picked item's. A line of 5
            // taken back this way still shows 5. The loop must stop here because the removal has
            // shifted the rows.
            EditLine(r);
            break;
        }
    }
    txtItemID->setText(am.Code);
    txtItem->setText(am.Description);
    txtSpecification->setPlainText(am.ResultCode3());
    // Halves go to the even digit, so a cost of 12.345 becomes 12.34.
    txtUnitCost->setText(amountText(ui::shownNumber(am.ResultCode7()).roundedHalfEven(2)));
    txtUOMID->setText(am.ResultCode8());
    txtUOM->setText(am.ResultCode9());
    Label5->show();
    txtQuantity->setFocus();
    txtQuantity->selectAll();
}

// Checks the entry box by box and stops at the first refusal, with the grid still untouched. An
// accepted line goes into the blank last row, the total is renewed and the boxes are emptied for
// the next one.
void frmRIVDetail::cmdAdd_Click()
{
    if (txtItem->text().trimmed().isEmpty()) {
        warn(QStringLiteral("Item is left blank."));
        return;
    }
    if (txtSpecification->toPlainText().trimmed().isEmpty()) {
        warn(QStringLiteral("Specification is left blank."));
        txtSpecification->setFocus();
        return;
    }
    if (txtUOMID->text().trimmed().isEmpty()) {
        warn(QStringLiteral("Unit of measure is left blank."));
        return;
    }
    if (txtQuantity->text().trimmed().isEmpty()) {
        warn(QStringLiteral("Quantity is left blank."));
        txtQuantity->setFocus();
        return;
    }
    const auto quantity = ui::numberIn(txtQuantity->text(), QStringLiteral("Quantity"), requisitions::quantityRule(), txtQuantity, kTitle);
    if (!quantity)
        return;
    if (*quantity == db::Currency()) {
        warn(QStringLiteral("Please enter quantity greater than zero."));
        txtQuantity->setFocus();
        return;
    }
    if (txtUnitCost->text().trimmed().isEmpty()) {
        warn(QStringLiteral("Unit cost is left blank."));
        txtUnitCost->setFocus();
        return;
    }
    const auto unitCost = ui::numberIn(txtUnitCost->text(), QStringLiteral("Unit Cost"), requisitions::unitCostRule(), txtUnitCost, kTitle);
    if (!unitCost)
        return;
    // The requisition's total with this line must be an amount the header
    // can store, as the Total Cost box's rule says.
    try {
        // With 100.00 in the grid, 3 at 12.50 gives 137.50 to be tested. A line being edited has
        // already left the grid through EditLine, so it isn't counted twice.
        const db::Currency total = (ComputeTotal() + *unitCost * *quantity).roundedHalfEven(2);
        if (const QString refused = ui::refusalText(total.toPlainString(), QStringLiteral("Total Cost"), requisitions::unitCostRule());
            !refused.isEmpty()) {
            warn(refused);
            txtQuantity->setFocus();
            return;
        }
    } catch (const db::AmountOverflow& e) {
        // An amount too large to calculate at all arrives here as an exception and is refused like
        // one that breaks the rule.
        warn(ui::failureText(e));
        txtQuantity->setFocus();
        return;
    }

    // In a fresh grid Rows is 2, so the line goes into row 1, and the setRows call below makes row
    // 2 the new blank one.
    const int r = gridRIV->Rows() - 1;
    gridRIV->setRow(r);
    // The last argument is the request status. This window offers no choice of it, so a fixed 1 is
    // passed where the request window passes the chosen one.
    requisitions::putLine(gridRIV, r, cItem, { txtItem, txtSpecification, txtUOMID, txtUOM, txtRIVSequence, txtIsEdited },
                          quantityText(*quantity), amountText(*unitCost), QStringLiteral("1"));
    gridRIV->setTextMatrix(r, cItemID, txtItemID->text());
    showTotal();
    gridRIV->setRows(gridRIV->Rows() + 1);

    // The two boxes with the sequence and edited mark must be emptied too, or the next new line
    // would carry those of the line just added.
    for (QLineEdit* e : { txtItem, txtQuantity, txtUnitCost, txtUOM, txtUOMID, txtRIVSequence, txtIsEdited, txtItemID })
        e->clear();
    txtSpecification->clear();
    cmdSave->setEnabled(true);
    Label5->hide();
}

void frmRIVDetail::gridRIV_DblClick()
{
    if (gridRIV->TextMatrix(gridRIV->Row(), cItemID).trimmed().isEmpty()) {
        warn(QStringLiteral("No request to edit."));
        return;
    }
    if (!IsPriceEntryClear()) {
        warn(QStringLiteral("There is still a pending entry entered."));
        cmdAdd->setFocus();
        return;
    }
    EditLine(0);
}

// Takes the line out of the grid and renews the total; nothing is deleted from the database here.
// The heading row and the blank last row are refused.
void frmRIVDetail::cmdRemove_Click()
{
    const int r = gridRIV->Row();
    if (r < 1 || gridRIV->TextMatrix(r, cItemID).trimmed().isEmpty()) {
        warn(QStringLiteral("No item to remove."));
        return;
    }
    if (requisitions::confirmRemove(gridRIV->TextMatrix(r, cItem), cmdRemove)) {
        gridRIV->RemoveRow(r);
        showTotal();
    }
}

void frmRIVDetail::cmdUOM_Click()
{
    const QString typed = txtUOM->text().trimmed();
    // The lambda holds typed by reference, so it must run before this method returns.
    picklist::pickInto(txtUOMID, txtUOM, [&](clsAssetManager& am) { return am.BrowseUOM(typed, gUseInventoryMasters); });
}

// Three stored lines give five rows: the headings, rows 1 to 3, and row 4 left blank for
// cmdAdd_Click. A requisition without lines leaves the grid as it was. The total isn't renewed
// here, so a caller that needs it shown must do that itself.
void frmRIVDetail::LoadRequisitionLines(const QString& number)
{
    db::Recordset rs = requisitions::loadLines(*gConn, number);
    if (rs.recordCount() <= 0)
        return;
    gridRIV->setRows(rs.recordCount() + 2);
    int r = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
        gridRIV->setRowHeight(r, 300);
        gridRIV->setTextMatrix(r, cItem, rs.field("item").text());
        gridRIV->setTextMatrix(r, cSpec, rs.field("Specification").text());
        gridRIV->setTextMatrix(r, cQty, quantityText(rs.field("Qty").toCurrency()));
        gridRIV->setTextMatrix(r, cCost, amountText(rs.field("UnitCost").toCurrency()));
        gridRIV->setTextMatrix(r, cSeq, rs.field("RIVSequence").text());
        // Lines read from the database are marked 1, whereas a newly typed line takes whatever
        // txtIsEdited holds, which cmdAdd_Click empties after adding.
        gridRIV->setTextMatrix(r, cEdited, QStringLiteral("1"));
        gridRIV->setTextMatrix(r, cMode, rs.field("mode").text());
        gridRIV->setTextMatrix(r, cUomID, rs.field("UomID").text());
        gridRIV->setTextMatrix(r, cUom, rs.field("Uom").text());
        gridRIV->setTextMatrix(r, cItemID, rs.field("ItemID").text());
    }
}
