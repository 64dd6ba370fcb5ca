// The two line grids of the order entry window: their layout, the look-ups
// that complete a line, the line amounts, the totals, the loaders of a saved
// order and the job-order line taken from a posted repair.
#include "procurement/orders/frmPODetail.h"

#include "db/connection.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "lookups/ctlGrid.h"
#include "procurement/orders/order_data.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <cmath>

namespace {

const QString kMessage = QStringLiteral("Message");
constexpr std::uint32_t kPendingColour = 0x8080FF; // &HBBGGRR: red 255, green 128, blue 128
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A cell the program filled or the entry already took, read as an amount
// (blank or unreadable is 0; the save reads every cell by its rule first).
db::Currency amountOf(const QString& text) { return ui::shownNumber(text); }

// A NULL column comes back as an empty string, so the loaders can put any field straight into a
// cell.
QString field(const db::Recordset& rs, const char* name) { return NullToEmpty(rs.field(QLatin1String(name))); }

} // namespace

// Money in grid cells takes this form; the totals boxes take the shorter form of PlainNumber
// instead.
QString frmPODetail::MoneyText(db::Currency v) { return ui::moneyText(v); }

// Reads text by the amount rule. When the text can't be read, out becomes zero instead of keeping
// its old value, and the result is false. The item look-ups ignore the result, so a price that
// can't be read is entered as zero.
bool frmPODetail::ReadAmount(const QString& text, db::Currency& out)
{
    const ui::NumberReading r = ui::readNumber(text, ui::amountRule());
    out = r.value.value_or(db::Currency());
    return r.value.has_value();
}

// --- Layout ------------------------------------------------------------------

void frmPODetail::Initialize_GridPO()
{
    ctlGrid* g = gridPO;
    g->setRows(2);
    g->setCols(22);
    const char* captions[] = { "",         "RR Type",          "Requested Item", "Item ID",         "Item",       "Specifications",
                               "UOM ID",   "Unit of Measure",  "Quantity",       "Unit Cost",       "Labor Cost", "Total Cost",
                               "Discount", "Net Cost",         "Requisitioner ID", "Dept ID",       "Department", "PR #",
                               "RIV Seq",  "PO Seq",           "Added",          "Property Number" };
    // Row 0 holds the captions, and the corner cell stays blank. The captions are more than
    // decoration: refuseNumber and firstNonNumber read them back to name the column in their
    // messages, so a changed caption changes those messages too.
    for (int c = 1; c < 22; ++c)
        g->SetText(0, c, QString::fromLatin1(captions[c]));
    // A width of 0 hides a column but keeps its cells. Codes such as the unit, the receiving type
    // and the requisition sequence travel with the line this way and are read from the hidden
    // cells at the save.
    const int widths[] = { 300, 0, 0, 1000, 2500, 2500, 0, 0, 1000, 1500, 2500, 2000, 1500, 2500, 0, 1000, 2000, 1000, 0, 0, 0, 0 };
    for (int c = 0; c < 22; ++c)
        g->SetColWidth(c, widths[c]);
    const bool manual = chkIsManualPO->isChecked();
    // These two lists leave out columns 3 and 17, the item code and the requisition number,
    // because their locks depend on how the order is entered and are set just below.
    for (int c : { 1, 2, 4, 5, 6, 7, 11, 13, 14, 16, 18, 19, 20, 21 })
        g->SetColumnLock(c, true);
    for (int c : { 8, 9, 10, 12, 15 })
        g->SetColumnLock(c, false);
    // A manual order has its requisition number and item code typed in. Otherwise the number stays
    // locked, and the item code opens just when mJOAllowItemEntry is set. Browsing on the item
    // column follows the same condition as its lock.
    g->SetColumnLock(cRIVNum, !manual);
    g->SetColumnLock(cItemID, manual ? false : !mJOAllowItemEntry);
    for (int c = 0; c < 22; ++c)
        g->SetColumnBrowse(c, false);
    g->SetColumnBrowse(cRRType, true);
    g->SetColumnBrowse(cItemID, manual || mJOAllowItemEntry);
    g->SetColumnBrowse(cDeptID, true);
    for (int c : { 9, 12, 10, 11, 13 })
        g->SetColumnFilter(c, ctlGrid::FilterSignedNumber);
    for (int c : { 9, 10, 11, 12, 13 })
        g->SetAlignment(c, controls::FlexGrid::flexAlignRightCenter);
}

void frmPODetail::Initialize_GridPOFree()
{
    ctlGrid* g = gridPOFree;
    g->setCols(14);
    g->setRows(2);
    const char* captions[] = { "",        "RR Type",   "ItemID",     "Item",    "UOMID",    "Unit of Measure", "Quantity",
                               "Unit Cost", "Labor Cost", "Net Cost", "Dept ID", "Department", "Sequence",     "Is Edited" };
    for (int c = 1; c < 14; ++c)
        g->SetText(0, c, QString::fromLatin1(captions[c]));
    // The order type is read once, when the layout runs. For a job order the labor column is 2500
    // wide and open; for another type it is 0 wide and locked. After a change of type the layout
    // has to run again to follow it.
    const bool jobOrder = OrderType() == 2;
    const int widths[] = { 300, 0, 1000, 2500, 1000, 0, 1500, 1500, jobOrder ? 2500 : 0, 2000, 1000, 2000, 0, 0 };
    for (int c = 0; c < 14; ++c)
        g->SetColWidth(c, widths[c]);
    g->SetColumnLock(fLabor, !jobOrder);
    for (int c : { 3, 1, 5, 9, 11, 12, 13 })
        g->SetColumnLock(c, true);
    for (int c : { 2, 4, 10 })
        g->SetColumnBrowse(c, true);
    for (int c : { 8, 7 })
        g->SetColumnFilter(c, ctlGrid::FilterSignedNumber);
    for (int c : { 7, 8, 9 })
        g->SetAlignment(c, controls::FlexGrid::flexAlignRightCenter);
}

// --- Amounts and totals ----------------------------------------------------

void frmPODetail::ComputeLine(int r)
{
    // Callers pass the current row as it is, so the header row or a row past the end can arrive
    // here. Both are ignored, which also keeps the captions from being overwritten.
    if (r < 1 || r >= gridPO->Rows())
        return;
    const db::Currency q = amountOf(gridPO->GetText(r, cQty)), u = amountOf(gridPO->GetText(r, cUnitCost));
    const db::Currency d = amountOf(gridPO->GetText(r, cDiscount)), l = amountOf(gridPO->GetText(r, cLabor));
    try {
        // Labor and discount count once for the line, not for each unit. With quantity 3, unit
        // cost 100, labor 50 and discount 20, the total is 3 * 100 + 50 = 350 and the net cost is
        // 350 - 20 = 330.
        const db::Currency total = q * u + l;
        gridPO->SetText(r, cTotal, MoneyText(total));
        gridPO->SetText(r, cNet, MoneyText(total - d));
    } catch (const db::AmountOverflow& e) {
        // Shown as it is: the save reads the cell and refuses it.
        ui::showFailure(e, QStringLiteral("%1"), ui::vbExclamation, kMessage);
        // The subtraction can overflow after the total has been written, so both cells are marked.
        // The mark can't be read as a number: the totals count it as zero, and firstNonNumber
        // stops the save on it.
        gridPO->SetText(r, cTotal, QStringLiteral("#OVERFLOW"));
        gridPO->SetText(r, cNet, QStringLiteral("#OVERFLOW"));
    }
}

// The net cost of a free line is quantity times unit cost: 4 at 25 gives 100. It goes into its own
// column and its own total, so free goods never raise the total, discount or net cost of the
// ordered lines.
void frmPODetail::ComputeFreeLine(int r)
{
    if (r < 1 || r >= gridPOFree->Rows())
        return;
    const db::Currency q = amountOf(gridPOFree->GetText(r, fQty)), u = amountOf(gridPOFree->GetText(r, fUnitCost));
    try {
        gridPOFree->SetText(r, fNet, MoneyText(q * u));
    } catch (const db::AmountOverflow& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbExclamation, kMessage);
        gridPOFree->SetText(r, fNet, QStringLiteral("#OVERFLOW"));
    }
}

// Needed after a loader has filled the grid, because Load_PODetail leaves the total and net cells
// alone and the column totals add up those cells without working them out.
void frmPODetail::Compute_LineAmounts()
{
    for (int r = 1; r < gridPO->Rows(); ++r)
        ComputeLine(r);
}

void frmPODetail::Compute_FreeLineAmounts()
{
    for (int r = 1; r < gridPOFree->Rows(); ++r)
        ComputeFreeLine(r);
}

// Adds up one column below the header and rounds the sum, not the single cells, to two decimals.
// It also changes the grid: a blank cell is filled with "0", so that firstNonNumber later finds a
// number there. Adding can throw AmountOverflow, which CheckTotals catches at the save.
db::Currency frmPODetail::columnTotal(ctlGrid* grid, int col)
{
    db::Currency sum;
    for (int r = 1; r < grid->Rows(); ++r) {
        const QString t = grid->GetText(r, col).trimmed();
        if (t.isEmpty())
            grid->SetText(r, col, QStringLiteral("0"));
        else
            sum += amountOf(t);
    }
    return sum.rounded(2);
}

db::Currency frmPODetail::Compute_TotalCost() { return columnTotal(gridPO, cTotal); }
db::Currency frmPODetail::Compute_NetCost() { return columnTotal(gridPO, cNet); }
db::Currency frmPODetail::Compute_Discount() { return columnTotal(gridPO, cDiscount); }
db::Currency frmPODetail::Compute_TotalCostFree() { return columnTotal(gridPOFree, fNet); }

// Rounds to two decimals and drops what adds nothing: 1250.50 becomes 1250.5 and 100.00 becomes
// 100.
QString frmPODetail::PlainNumber(db::Currency v)
{
    QString s = v.rounded(2).toString(2);
    // Zeros are cut just when there is a decimal point; without this test a plain 100 would shrink
    // to 1. The point itself goes last, once no decimals are left behind it.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A tiny negative amount that rounds to zero can leave "-0" after the cutting, which is shown
    // as plain zero.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

namespace {
QString plain(db::Currency v) { return frmPODetail::PlainNumber(v); }
} // namespace

void frmPODetail::ShowTotals()
{
    txtTotalCost->setText(plain(Compute_TotalCost()));
    txtNetCost->setText(plain(Compute_NetCost()));
    txtDiscount->setText(plain(Compute_Discount()));
    txtFreeGoods->setText(plain(Compute_TotalCostFree()));
}

// The lines come first, because ShowTotals reads the amount cells they write. Just the current row
// of each grid is worked out again; the other rows count with the amounts they already show.
void frmPODetail::RecomputeCurrentRows()
{
    ComputeLine(gridPO->Row());
    ComputeFreeLine(gridPOFree->Row());
    ShowTotals();
}

bool frmPODetail::chk_gridPO_pending()
{
    bool result = false;
    for (int r = 1; r < gridPO->Rows(); ++r) {
        const db::Currency q = amountOf(gridPO->GetText(r, cQty)), u = amountOf(gridPO->GetText(r, cUnitCost));
        // A row is marked when it has an item but no quantity or no unit cost: quantity 5 at cost
        // 0 is marked, while a row without an item is not. Other rows are set back to white, so a
        // completed line loses its mark on the next call.
        const bool pending = !gridPO->GetText(r, cItemID).trimmed().isEmpty() && (q == db::Currency() || u == db::Currency());
        gridPO->SetCellColor(pending ? kPendingColour : kWhite, r);
        // The answer rests on the net cost and free goods boxes, not on the coloured rows, so
        // those boxes must be up to date before the call.
        result = amountOf(txtNetCost->text()) + amountOf(txtFreeGoods->text()) == db::Currency();
    }
    return result;
}

// --- Ordered lines ---------------------------------------------------------

bool frmPODetail::refuseNumber(ctlGrid* grid, const ui::NumberRule& rule, bool& cancel)
{
    // The message names the column by its caption in row 0. The result is true when the entry was
    // refused; cancel is then set for the grid, and otherwise it is left as the caller had it.
    const QString name = grid->GetText(0, grid->Col()).trimmed();
    const ui::NumberReading r = ui::readNumber(grid->TextEntry(), rule);
    if (r.value)
        return false;
    ui::MsgBox(ui::refusalText(grid->TextEntry(), name, rule), ui::vbExclamation, kMessage);
    cancel = true;
    return true;
}

// Completes a row after an item was picked, or clears its details when chosen is null. A picked
// item starts with quantity 1 and the price from the look-up, replacing what the row held. The
// caller writes the item code itself, since during validation that cell is still being edited.
void frmPODetail::itemFill(int r, const clsAssetManager* chosen, const QString& itemCode)
{
    try {
        if (chosen) {
            gridPO->SetText(r, cItem, chosen->Description);
            gridPO->SetText(r, cSpec, chosen->ResultCode3());
            gridPO->SetText(r, cRRType, chosen->ResultCode6());
            db::Currency cost;
            ReadAmount(chosen->ResultCode7(), cost);
            gridPO->SetText(r, cUnitCost, MoneyText(cost));
            gridPO->SetText(r, cQty, QStringLiteral("1"));
            // The labor cost comes from a second look-up in an object of its own, so the result
            // held by chosen stays intact.
            clsAssetManager labour;
            db::Currency l;
            ReadAmount(labour.GetItemMasterSingleValue(itemCode, QStringLiteral("LaborCost")), l);
            gridPO->SetText(r, cLabor, MoneyText(l));
        } else {
            for (int c : { cItem, cSpec, cUnitCost, cQty, cLabor })
                gridPO->SetText(r, c, QString());
        }
        // The columns are given by position: unit code, unit, receiving type, department code,
        // department. Two of them swapped would still compile and put the values into the wrong
        // cells. These look-ups come last, so the receiving type found here replaces the one set
        // above.
        itemLookups(gridPO, r, itemCode, { cUomID, cUom, cRRType, cDeptID, cDept }, true);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kMessage);
    }
}

void frmPODetail::gridPO_ValidateEntry(bool& cancel)
{
    const int r = gridPO->Row();
    const QString t = gridPO->TextEntry().trimmed();
    switch (gridPO->Col()) {
    case cItemID: {
        // The cell still holds the old code while TextEntry holds the new one. Leaving an
        // unchanged code must stop here, because itemFill would reset the quantity to 1 and
        // replace a unit cost that had been typed in.
        if (t == gridPO->GetText(r, cItemID).trimmed())
            return;
        try {
            clsAssetManager am;
            if (am.BrowseItemCode(t, gUseInventoryMasters, QString(), true)) {
                // The code goes into the entry being edited, while the other cells are written
                // directly. In gridPO_Browse nothing is being validated, so there the code is
                // written into the cell itself.
                gridPO->setTextEntry(am.Code);
                itemFill(r, &am, am.Code);
            } else {
                itemFill(r, nullptr, t);
            }
        } catch (const std::exception& e) {
            ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kMessage);
        }
        break;
    }
    case cDeptID: {
        try {
            clsAssetManager am;
            // A department that is found is remembered in mLastDeptID, which both grids share, and
            // itemLookups offers it on the next item. One that isn't found clears the entry, its
            // description and the remembered code together.
            if (am.SearchDept_byDeptID(t, gSetting16Value)) {
                gridPO->setTextEntry(am.Code);
                gridPO->SetText(r, cDept, am.Description);
                mLastDeptID = am.Code;
            } else {
                gridPO->setTextEntry(QString());
                gridPO->SetText(r, cDept, QString());
                mLastDeptID.clear();
            }
        } catch (const std::exception& e) {
            ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kMessage);
        }
        break;
    }
    case cQty:
        // The value is used without a test because refuseNumber has just accepted the entry by the
        // same rule; both calls must keep using quantityRule. The entry is rewritten in plain
        // form, so the cell doesn't keep the way it was typed.
        if (!refuseNumber(gridPO, ui::quantityRule(), cancel))
            gridPO->setTextEntry(ui::readNumber(t, ui::quantityRule()).value->toPlainString());
        break;
    case cUnitCost:
    case cLabor:
    case cDiscount:
        refuseNumber(gridPO, ui::amountRule(), cancel);
        break;
    default:
        break;
    }
}

// The browse button works on the current cell and writes the choice straight into it. A closed
// list without a choice clears the code and its description, so a row never shows a description
// beside a blank code.
void frmPODetail::gridPO_Browse()
{
    const int r = gridPO->Row();
    try {
        if (gridPO->Col() == cItemID) {
            clsAssetManager am;
            if (am.BrowseItemCode(gridPO->GetText(r, cItemID), gUseInventoryMasters, QString(), true)) {
                gridPO->SetText(r, cItemID, am.Code);
                itemFill(r, &am, am.Code);
            } else {
                gridPO->SetText(r, cItemID, QString());
                itemFill(r, nullptr, QString());
            }
        } else if (gridPO->Col() == cDeptID) {
            clsAssetManager am;
            if (am.BrowseDepartmentS(QString(), gSetting16Value)) {
                gridPO->SetText(r, cDeptID, am.Code);
                gridPO->SetText(r, cDept, am.Description);
                mLastDeptID = am.Code;
            } else {
                gridPO->SetText(r, cDeptID, QString());
                gridPO->SetText(r, cDept, QString());
                mLastDeptID.clear();
            }
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kMessage);
    }
}

// The line is worked out before the totals, which add up its total and net cells. The free goods
// box is left alone, since nothing in this grid enters it.
void frmPODetail::gridPO_AfterValidate()
{
    ComputeLine(gridPO->Row());
    txtTotalCost->setText(plain(Compute_TotalCost()));
    txtNetCost->setText(plain(Compute_NetCost()));
    txtDiscount->setText(plain(Compute_Discount()));
}

// --- Free items --------------------------------------------------------------

void frmPODetail::freeItemLookups(int r, const QString& itemCode, bool withDepartment)
{
    // The same look-ups as for ordered lines, pointed at the columns of the free grid. The
    // positions in the list carry the same meaning as in itemFill.
    itemLookups(gridPOFree, r, itemCode, { fUomID, fUom, fRRType, fDeptID, fDept }, withDepartment);
}

// The item's unit and receiving type into a row of either grid, and, when
// asked, the department last entered (checked again, forgotten when gone).
void frmPODetail::itemLookups(ctlGrid* grid, int r, const QString& itemCode, const LookupColumns& col,
                              bool withDepartment)
{
    // With a blank code nothing in the row is touched: unit, receiving type and department stay as
    // they are.
    if (itemCode.trimmed().isEmpty())
        return;
    clsAssetManager uom;
    if (uom.SearchUOMbyItem(itemCode)) {
        grid->SetText(r, col.uomId, uom.Code);
        grid->SetText(r, col.uom, uom.Description);
    } else {
        grid->SetText(r, col.uomId, QString());
        grid->SetText(r, col.uom, QString());
    }
    clsAssetManager type;
    const QString itemType = type.SearchItemType(itemCode);
    if (itemType.trimmed() != grid->GetText(r, col.rrType).trimmed())
        grid->SetText(r, col.rrType, itemType);
    // The remembered department is searched again before use, so a code that no longer exists is
    // blanked in the row and not offered to later rows either. With nothing remembered, the row
    // keeps its own department.
    if (withDepartment && !mLastDeptID.trimmed().isEmpty()) {
        grid->SetText(r, col.deptId, mLastDeptID);
        clsAssetManager dept;
        if (dept.SearchDept_byDeptID(mLastDeptID.trimmed(), gSetting16Value)) {
            grid->SetText(r, col.deptId, dept.Code);
            grid->SetText(r, col.dept, dept.Description);
            mLastDeptID = dept.Code;
        } else {
            grid->SetText(r, col.deptId, QString());
            grid->SetText(r, col.dept, QString());
            mLastDeptID.clear();
        }
    }
}

void frmPODetail::gridPOFree_ValidateEntry(bool& cancel)
{
    const int r = gridPOFree->Row();
    const QString t = gridPOFree->TextEntry().trimmed();
    try {
        switch (gridPOFree->Col()) {
        case fItemID: {
            clsAssetManager am;
            QString code = t;
            if (am.BrowseItemCode(t, gUseInventoryMasters, QString(), false)) {
                code = am.Code;
                gridPOFree->setTextEntry(am.Code);
                gridPOFree->SetText(r, fItem, am.Description);
                gridPOFree->SetText(r, fQty, QStringLiteral("1"));
                db::Currency cost;
                ReadAmount(am.ResultCode7(), cost);
                gridPOFree->SetText(r, fUnitCost, MoneyText(cost));
            } else {
                gridPOFree->SetText(r, fItem, QString());
            }
            // The unit and type of the item the line now holds: the chosen
            // code, or the typed text when nothing was chosen.
            freeItemLookups(r, code, false);
            // A typed code passes false above and leaves the department alone; an item picked
            // through gridPOFree_Browse also brings the last department used.
            break;
        }
        case fUomID: {
            clsAssetManager am;
            if (am.SearchUOM(t, gUseInventoryMasters)) {
                gridPOFree->setTextEntry(am.Code);
                gridPOFree->SetText(r, fUom, am.Description);
            } else {
                gridPOFree->setTextEntry(QString());
                gridPOFree->SetText(r, fUom, QString());
            }
            break;
        }
        case fDeptID: {
            clsAssetManager am;
            if (am.SearchDept_byDeptID(t, gSetting16Value)) {
                gridPOFree->setTextEntry(am.Code);
                gridPOFree->SetText(r, fDept, am.Description);
                mLastDeptID = am.Code;
            } else {
                gridPOFree->setTextEntry(QString());
                gridPOFree->SetText(r, fDept, QString());
                mLastDeptID.clear();
            }
            break;
        }
        case fQty:
            if (!refuseNumber(gridPOFree, ui::quantityRule(), cancel))
                gridPOFree->setTextEntry(ui::readNumber(t, ui::quantityRule()).value->toPlainString());
            break;
        case fUnitCost:
        case fLabor:
            refuseNumber(gridPOFree, ui::amountRule(), cancel);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kMessage);
    }
}

void frmPODetail::gridPOFree_Browse()
{
    const int r = gridPOFree->Row();
    try {
        switch (gridPOFree->Col()) {
        case fItemID: {
            clsAssetManager am;
            if (am.BrowseItemCode(gridPOFree->GetText(r, fItemID).trimmed(), gUseInventoryMasters, QString(), false)) {
                gridPOFree->SetText(r, fItemID, am.Code);
                gridPOFree->SetText(r, fItem, am.Description);
                gridPOFree->SetText(r, fQty, QStringLiteral("1"));
                gridPOFree->SetText(r, fUnitCost, am.ResultCode7());
            } else {
                gridPOFree->SetText(r, fItemID, QString());
                gridPOFree->SetText(r, fItem, QString());
            }
            // The code is read back from the cell, so one call serves both branches: a picked item
            // is completed, and the blank left by a cancelled list ends the look-up at once.
            freeItemLookups(r, gridPOFree->GetText(r, fItemID), true);
            break;
        }
        case fUomID: {
            clsAssetManager am;
            if (am.BrowseUOM(QString(), gUseInventoryMasters)) {
                gridPOFree->SetText(r, fUomID, am.Code);
                gridPOFree->SetText(r, fUom, am.Description);
            } else {
                gridPOFree->SetText(r, fUomID, QString());
                gridPOFree->SetText(r, fUom, QString());
            }
            break;
        }
        case fDeptID: {
            clsAssetManager am;
            if (am.BrowseDepartmentS(QString(), gSetting16Value)) {
                gridPOFree->SetText(r, fDeptID, am.Code);
                gridPOFree->SetText(r, fDept, am.Description);
                mLastDeptID = am.Code;
            } else {
                gridPOFree->SetText(r, fDeptID, QString());
                gridPOFree->SetText(r, fDept, QString());
                mLastDeptID.clear();
            }
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kMessage);
    }
}

void frmPODetail::gridPOFree_AfterValidate()
{
    const int c = gridPOFree->Col();
    // Just the quantity and the unit cost enter the net cost of a free line, so leaving another
    // column needs no new sum.
    if (c != fQty && c != fUnitCost)
        return;
    ComputeFreeLine(gridPOFree->Row());
    txtFreeGoods->setText(plain(Compute_TotalCostFree()));
}

// --- Row buttons ---------------------------------------------------------------

void frmPODetail::cmdAddGridPO_Click() { gridPO->setRows(gridPO->Rows() + 1); }
// Blank rows may stand anywhere in this grid, because the save skips them. In the grid of ordered
// lines CheckBlankItems lets just the last row stay blank.
void frmPODetail::cmdAddGridPOFree_Click() { gridPOFree->setRows(gridPOFree->Rows() + 1); }

void frmPODetail::cmdRemove_Click()
{
    if (ui::MsgBox(QStringLiteral("Do you want to remove row ?"), ui::vbQuestion | ui::vbYesNo, kMessage) != ui::vbYes)
        return;
    // The rows that remain keep their amounts, so after the removal it is enough to add up the
    // columns again.
    gridPO->RemoveRow(gridPO->Row());
    txtTotalCost->setText(plain(Compute_TotalCost()));
    txtNetCost->setText(plain(Compute_NetCost()));
    txtDiscount->setText(plain(Compute_Discount()));
}

void frmPODetail::cmdRemoveGridPOFree_Click()
{
    if (ui::MsgBox(QStringLiteral("Do you want to remove row ?"), ui::vbQuestion | ui::vbYesNo, kMessage) != ui::vbYes)
        return;
    gridPOFree->RemoveRow(gridPOFree->Row());
    txtFreeGoods->setText(plain(Compute_TotalCostFree()));
}

// --- A saved order -----------------------------------------------------------

void frmPODetail::Load_PODetail(const QString& number)
{
    db::Recordset rs = orders::loadLines(*gConn, number.trimmed());
    if (rs.eof())
        return;
    // One row more than the records, for the captions: 3 records give 4 rows, filled from row 1 to
    // row 3. An order without lines has returned above and leaves the grid as it was.
    gridPO->setRows(rs.recordCount() + 1);
    for (int r = 1; !rs.eof(); rs.moveNext(), ++r) {
        // The reader holds the recordset by reference and so reads the record the loop stands on.
        const auto money = [&rs](const char* name) { return MoneyText(rs.field(QLatin1String(name)).toCurrency()); };
        gridPO->SetText(r, cRRType, field(rs, "RRtype"));
        gridPO->SetText(r, cRequest, field(rs, "Request"));
        gridPO->SetText(r, cItemID, field(rs, "ItemID"));
        gridPO->SetText(r, cItem, field(rs, "item"));
        gridPO->SetText(r, cSpec, field(rs, "Specification"));
        gridPO->SetText(r, cUomID, field(rs, "UomID"));
        gridPO->SetText(r, cUom, field(rs, "UnitofMeasure"));
        gridPO->SetText(r, cQty, field(rs, "Quantity"));
        // The stored line is shown by its parts. Total and net cost aren't loaded;
        // Compute_LineAmounts works them out from these cells and has to run before the totals are
        // taken.
        gridPO->SetText(r, cUnitCost, money("UnitCost"));
        gridPO->SetText(r, cDiscount, money("Discount"));
        gridPO->SetText(r, cLabor, money("Laborcost"));
        gridPO->SetText(r, cRequisitioner, field(rs, "RequisitionerID"));
        gridPO->SetText(r, cDeptID, field(rs, "DepartmentID"));
        gridPO->SetText(r, cDept, field(rs, "department"));
        gridPO->SetText(r, cRIVNum, field(rs, "RIVNum"));
        gridPO->SetText(r, cRIVSeq, field(rs, "RIVSequence"));
        gridPO->SetText(r, cPOSeq, field(rs, "POSequence"));
        gridPO->SetText(r, cPropNum, field(rs, "propNum"));
    }
}

void frmPODetail::Load_POFree(const QString& number)
{
    db::Recordset rs = orders::loadFreeLines(*gConn, number.trimmed());
    if (rs.eof())
        return;
    // Filled like the ordered lines, with one row for the captions. The net cost isn't loaded here
    // either and comes from Compute_FreeLineAmounts.
    gridPOFree->setRows(rs.recordCount() + 1);
    for (int r = 1; !rs.eof(); rs.moveNext(), ++r) {
        // The receiving type too: a free item saved again keeps it.
        gridPOFree->SetText(r, fRRType, field(rs, "RRtype"));
        gridPOFree->SetText(r, fItemID, field(rs, "ItemID"));
        gridPOFree->SetText(r, fItem, field(rs, "item"));
        gridPOFree->SetText(r, fUomID, field(rs, "UomID"));
        gridPOFree->SetText(r, fUom, field(rs, "UnitofMeasure"));
        gridPOFree->SetText(r, fQty, field(rs, "Quantity"));
        gridPOFree->SetText(r, fUnitCost, field(rs, "UnitCost"));
        gridPOFree->SetText(r, fDeptID, field(rs, "DepartmentID"));
        gridPOFree->SetText(r, fDept, field(rs, "department"));
        gridPOFree->SetText(r, fSequence, field(rs, "POSequence"));
        gridPOFree->SetText(r, fEdited, QStringLiteral("1"));
    }
}

// --- Job orders --------------------------------------------------------------

void frmPODetail::LoadJobOrderLine(const QString& repairKey)
{
    // The last row is fixed before the loop, so rows added inside it are not visited. The repair
    // goes into the first row without an item, and the return below ends the search there.
    const int last = gridPO->Rows() - 1;
    for (int r = 1; r <= last; ++r) {
        if (!gridPO->GetText(r, cItemID).trimmed().isEmpty())
            continue;
        gridPO->setRows(gridPO->Rows() + 1); // a blank row stays for the next pick
        db::Recordset rs = orders::loadJobOrderLine(*gConn, repairKey.trimmed());
        if (rs.eof())
            continue;
        const QString cost = field(rs, "UnitCost");
        gridPO->SetText(r, cRRType, field(rs, "RRtype"));
        gridPO->SetText(r, cRequest, QStringLiteral("REPAIR : ") + field(rs, "REASON"));
        gridPO->SetText(r, cItemID, field(rs, "ItemID"));
        gridPO->SetText(r, cItem, field(rs, "item"));
        gridPO->SetText(r, cSpec, field(rs, "specs") + QStringLiteral("\r\nREPAIR : ") + field(rs, "REASON"));
        gridPO->SetText(r, cUomID, field(rs, "UomID"));
        gridPO->SetText(r, cUom, field(rs, "Uom"));
        gridPO->SetText(r, cQty, QStringLiteral("1"));
        // Total and net cost can be set directly, because a repair is one unit without discount or
        // labor: a cost of 750 gives 1 * 750 + 0 = 750 for both.
        gridPO->SetText(r, cUnitCost, MoneyText(amountOf(cost)));
        gridPO->SetText(r, cTotal, MoneyText(amountOf(cost)));
        gridPO->SetText(r, cDiscount, QStringLiteral("0"));
        gridPO->SetText(r, cLabor, QStringLiteral("0"));
        gridPO->SetText(r, cNet, MoneyText(amountOf(cost)));
        gridPO->SetText(r, cRequisitioner, field(rs, "RequisitionerID"));
        gridPO->SetText(r, cDeptID, field(rs, "DeptId"));
        gridPO->SetText(r, cDept, field(rs, "dept"));
        // This clears every column from cRIVNum to cAdded by number, so a column placed between
        // them would be blanked too. The property number is filled after it.
        for (int c = cRIVNum; c <= cAdded; ++c)
            gridPO->SetText(r, c, QString());
        gridPO->SetText(r, cPropNum, field(rs, "propNum"));
        gridPO->setRow(r);
        txtSupplierID->setText(field(rs, "supplierID"));
        // The supplier comes from the repair and replaces the one in the box. A code that isn't
        // found keeps its ID but shows no name.
        clsAssetManager am;
        txtSupplier->setText(am.SearchSupplier(txtSupplierID->text().trimmed(), QString()) ? am.Description : QString());
        LockJobOrderColumns(true);
        return;
    }
}

// When locked is true, what the repair supplied is closed, the quantity in column 8 included, and
// unit cost, labor and discount are open. Columns 3 and 15, the item and department codes, are in
// none of the lists and keep the locks they had.
void frmPODetail::LockJobOrderColumns(bool locked)
{
    for (int c : { 1, 2, 4, 5, 6, 7, 8 })
        gridPO->SetColumnLock(c, locked);
    for (int c : { 9, 12, 10 })
        gridPO->SetColumnLock(c, !locked);
    for (int c : { 11, 13, 14, 16, 17, 18, 19, 20, 21 })
        gridPO->SetColumnLock(c, locked);
}
