// The receiving entry window's lines: "Proceed Entry", the order and job-order
// sources, the item entry and "Add to List", the received quantities in the
// grid, taking a line back or removing it, and Reset.
#include "procurement/receiving/frmcadetail.h"

#include "controls/dtpicker.h"
#include "controls/gridentry.h"
#include "controls/richtextbox.h"
#include "db/connection.h"
#include "foundation/clsAssetManager.h"
#include "foundation/clsCommon.h"
#include "foundation/globals.h"
#include "procurement/orders/frmPOList.h"
#include "procurement/receiving/frmBOList.h"
#include "procurement/receiving/receiving_data.h"
#include "procurement/receiving/receiving_totals.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/hourglass.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

using receiving::plainAmount;

namespace {

// Builds the report's lines in the grid. Proceed Entry fixes the transaction type and opens the
// frames; a picker or typing then fills the entry boxes and the members behind them, and
// cmdAdd_Click checks these and writes them into the grid's blank last row. Taking a line back
// goes the other way, with isFromGrid and strEditCASequence holding its state until it is added
// again. The fixed discount box is a running sum over the lines, so a line's discount goes in when
// it is added and comes out when its row leaves.
constexpr qint32 kJobOrder = 2, kEmergency = 3, kFreeGoods = 4, kDonations = 5;

} // namespace

// --- Proceed Entry ---------------------------------------------------------

void frmcadetail::cmdPostedRR_Click()
{
    ui::Hourglass h;
    const qint32 code = transTypeCode();
    if (code == 0) {
        // Qt stacks override cursors, so the wait cursor is popped while the message is up and
        // pushed again afterwards. Each restore needs its matching set, or the stack no longer has
        // the depth it had when h was made.
        QApplication::restoreOverrideCursor();
        ui::MsgBox(QStringLiteral("Invalid Tansaction Type"), ui::vbInformation, caption());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        comboTrans->setFocus();
        return;
    }
    // The casts give the list one element type; pointers to different widget classes would not
    // form an initializer list.
    for (QWidget* w : { static_cast<QWidget*>(fraPOList), static_cast<QWidget*>(framePODetail), static_cast<QWidget*>(fraManual),
                        static_cast<QWidget*>(cmdReset), static_cast<QWidget*>(cmdClose), static_cast<QWidget*>(cmdSave) })
        w->show();
    gCommon().Sendkeys(QStringLiteral("{TAB}"));
    // The type is locked from here on, because strTransType, isJobOrder and the captions below are
    // derived from it once. Reset unlocks it.
    frameButtons->setEnabled(false);
    fraPOList->setEnabled(true);
    framePODetail->setEnabled(true);
    strTransType = comboTrans->currentText();
    if (code == kJobOrder) {
        cmdPO->setText(QStringLiteral("J O"));
        lblPJONum->setText(QStringLiteral("JO No.:"));
        lblSupplier->setText(QStringLiteral("Repairing:"));
        cmdBO->setEnabled(true);
        txtLaborcost->setEnabled(true);
        txtUnitCost->setEnabled(true);
        isJobOrder = true;
        // Starts at one, since cmdAdd_Click refuses a quantity of zero.
        txtquantity->setText(QStringLiteral("1.00"));
        isManualJO = chkIsManual->isChecked();
        lblAsset->setText(isManualJO ? QStringLiteral("Repaired Item") : QStringLiteral("Item Name"));
        TXTerfnum->setEnabled(isManualJO);
        cmdItem->show();
    } else {
        cmdPO->setText(QStringLiteral("P O"));
        lblPJONum->setText(QStringLiteral("PO No.:"));
        cmdBO->setEnabled(true);
        txtLaborcost->setEnabled(false);
        lblAsset->setText(QStringLiteral("Item Name"));
        isManualJO = false;
        isJobOrder = false;
        cmdItem->show();
        TXTerfnum->setEnabled(false);
    }
    // Kept as text because it is written as it stands into the cManual cell of each added line.
    isManual = chkIsManual->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // Runs after the branches above and overrides parts of them: without the manual tick it closes
    // the unit cost, labour and item controls that a job order has just opened, and with the tick
    // it closes cmdBO.
    ApplyManualMode();
    Initialize_CAGrid();
    // Manual entry begins at the number that has to be typed first: the order's for a job order,
    // the report's own for the other types.
    if (chkIsManual->isChecked()) {
        if (code == kJobOrder)
            txtPONum->setFocus();
        else
            txtCANum->setFocus();
    }
}

// Chooses between typing and picking. In manual mode the order and report numbers are open for
// typing; otherwise the line comes from an order, so the boxes a pick fills are closed to the
// user.
void frmcadetail::ApplyManualMode()
{
    fraManual->setEnabled(true);
    if (chkIsManual->isChecked()) {
        // For this one client value the order button stays available in manual mode too.
        // cmdPO_Click makes the same test to load job orders through LoadPettyJobOrder.
        const bool tolm = gClientName == QLatin1String("TOLM");
        cmdPO->setEnabled(tolm);
        cmdPO->setVisible(tolm);
        cmdBO->setEnabled(false);
        txtPONum->setEnabled(true);
        txtCANum->setEnabled(true);
    } else {
        cmdPO->setEnabled(true);
        cmdPO->show();
        cmdBO->setEnabled(true);
        for (QWidget* w : { static_cast<QWidget*>(txtPONum), static_cast<QWidget*>(dtCADate), static_cast<QWidget*>(txtItemCode),
                            static_cast<QWidget*>(cmdItem), static_cast<QWidget*>(txtquantity),
                            static_cast<QWidget*>(txtUnitCost), static_cast<QWidget*>(txtLaborcost) })
            w->setEnabled(false);
    }
}

// Here the whole frame follows the tick, whereas ApplyManualMode opens the frame in both modes and
// closes single boxes instead.
void frmcadetail::chkIsManual_Validate() { fraManual->setEnabled(chkIsManual->isChecked()); }

// --- Order sources ---------------------------------------------------------

void frmcadetail::IsItemInGrid(const QString& itemCode, bool& found) const
{
    found = false;
    // Starts below the heading row. The blank last row is compared as well, so an empty code
    // counts as found when that row's cell is empty.
    for (int r = 1; r < gridCA->Rows(); ++r)
        if (gridCA->TextMatrix(r, cItemCode) == itemCode) {
            found = true;
            return;
        }
}

// Takes an order by one of two ways. A job order is browsed here and loaded into the entry boxes,
// still to be added with cmdAdd_Click; for the other types frmPOList is opened, and the window
// reads back what it left in the boxes.
void frmcadetail::cmdPO_Click()
{
    ui::Hourglass h;
    if (transTypeCode() == kJobOrder) {
        const QString search = txtPONum->text().trimmed();
        bool loaded = false;
        try {
            clsAssetManager am;
            if (am.BrowsePostedJO(search)) {
                // A number already in the box binds the pick to that job order; with an empty box
                // any job order will do.
                if (!search.isEmpty() && am.Code != search) {
                    QApplication::restoreOverrideCursor();
                    ui::MsgBox(QStringLiteral("Selected Item does not belong to this Job Order No. '") + search +
                                   QLatin1Char('\''),
                               ui::vbInformation);
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                    return;
                }
                // Checked before anything is loaded, so a refused duplicate leaves the entry boxes
                // as they were.
                bool found = false;
                IsItemInGrid(am.ResultCode3(), found);
                if (found) {
                    QApplication::restoreOverrideCursor();
                    ui::MsgBox(QStringLiteral("Selected Item already in the list"), ui::vbInformation);
                    QApplication::setOverrideCursor(Qt::WaitCursor);
                    return;
                }
                if (gClientName != QLatin1String("TOLM"))
                    LoadJobOrderLine(am.Code, am.Code2());
                else
                    LoadPettyJobOrder(am.Code.trimmed());
                loaded = true;
                cboDeliveryStatus->setFocus();
            }
        } catch (const std::exception& e) {
            QApplication::restoreOverrideCursor();
            ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return;
        }
        // A loaded job order is a new line, not one taken back from the grid;
        // an abandoned pick leaves the state as it was.
        if (loaded)
            isFromGrid = false;
        return;
    }
    frmPOList& picker = frmPOList::instance();
    // The picker is a shared object, so its search values are set afresh before each opening;
    // otherwise it would still hold those of the last one.
    picker.PONum = txtPONum->text().trimmed();
    picker.supplierID = txtSupplierID->text();
    picker.TransType = strTransType;
    QApplication::restoreOverrideCursor();
    picker.showModal();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Read only after the picker has closed, since the number in the box may have changed while it
    // was open.
    PurchaseOrderNumber = txtPONum->text().trimmed();
    showOrderDate();
    cmdAdd->setFocus();
    isFromGrid = !picker.IsAdded;
}

// The date beside the order's number is the order's own, once a line of it is taken.
void frmcadetail::showOrderDate()
{
    // PODate is text with the month first, so "03/04/2024" is 4 March. An empty or differently
    // written text does not parse and leaves the picker alone.
    if (const QDate d = QDate::fromString(PODate, QStringLiteral("MM/dd/yyyy")); d.isValid())
        dtPODate->setValue(d);
}

// Opens the back-order list once the user has passed the header check, then brings the discount,
// VAT and totals in line with what the list left behind.
void frmcadetail::cmdBO_Click()
{
    if (Check_HeaderInfo()) {
        frmBOList& list = frmBOList::instance();
        list.showModal();
        // The discounts of the lines the list wrote, added once.
        const db::Currency added = ui::shownNumber(list.AddedDiscount);
        // The list object outlives this call, so a sum left in it would be added again at the next
        // opening.
        list.AddedDiscount.clear();
        if (added > db::Currency()) {
            setFixedTicked();
            // Added to what is already there: a box at 50.00 and a sum of 25 give 75.
            txtFixedDisc->setText(plainAmount(ui::shownNumber(txtFixedDisc->text()) + added));
        }
        if (isWithVat)
            txtVATPerc->setText(QStringLiteral("12"));
        // Comes last, when the discount and the VAT percentage are both in their boxes.
        runComputeAll();
    }
    BackOrder = QStringLiteral("1");
}

// Puts one job order line into the entry boxes and the members behind them. Nothing reaches the
// grid until cmdAdd_Click, and a line that is not found changes nothing.
void frmcadetail::LoadJobOrderLine(const QString& key1, const QString& key2)
{
    const db::Recordset rs = receiving::jobOrderLine(*gConn, key1, key2);
    if (rs.isEmpty())
        return;
    // No entry box shows the property number, so it waits in this member until cmdAdd_Click writes
    // it into the row.
    strPropNumFromRepair = rs.text("propNum");
    txtPONum->setText(rs.text("PONum"));
    PurchaseOrderNumber = rs.text("PONum");
    txtSupplierID->setText(rs.text("supplierID"));
    txtSupplier->setText(rs.text("supplierName"));
    // Has to be set before showOrderDate, which reads the date from this member.
    PODate = vb::MdyText(rs.field("PODate").toDate());
    showOrderDate();
    POSequence = rs.text("POSequence");
    // Emptied so that numbers from an earlier pick do not slip into this line.
    RIVNum.clear();
    RIVSequence.clear();
    txtItemCode->setText(rs.text("ItemID"));
    txtItem->setText(rs.text("ItemName"));
    TXTerfnum->setText(rs.text("Serial"));
    txtquantity->setText(rs.text("Quantity"));
    txtUnitCost->setText(rs.text("UnitCost"));
    txtLaborcost->setText(rs.text("Laborcost"));
    txtReqID->setText(rs.text("RequisitionerID"));
    txtReq->setText(rs.text("requisitioner"));
    txtReqDeptID->setText(rs.text("DepartmentID"));
    txtReqDept->setText(rs.text("department"));
    // Without a specification the description stays empty instead of showing the "REPAIRED : "
    // prefix on its own.
    if (rs.field("Specification").isNull())
        rtfItemDesc->setText(QString());
    else
        rtfItemDesc->setTextRTF(QStringLiteral("REPAIRED : ") + rs.text("Specification"));
    Itemtype = QStringLiteral("3");
    // An empty flag is turned into "0" first, because VB's CBool fails on an empty string. When
    // the flag is true, cmdAdd_Click puts 12 into the VAT percentage.
    isWithVat = vb::CBool(rs.text("IsVAT").trimmed().isEmpty() ? QStringLiteral("0") : rs.text("IsVAT").trimmed());
    txtItemDiscount->setText(rs.text("itemDiscount"));
}

// Fills the header, the description, the invoice and the delivery number from a petty job order.
// Unlike LoadJobOrderLine it leaves the item code, quantity and costs alone, so an item still has
// to be entered before cmdAdd_Click will add the line.
void frmcadetail::LoadPettyJobOrder(const QString& recordNumber)
{
    const db::Recordset rs = receiving::pettyJobOrder(*gConn, recordNumber);
    if (rs.isEmpty())
        return;
    txtPONum->setText(recordNumber.trimmed());
    PurchaseOrderNumber = recordNumber.trimmed();
    txtSupplierID->setText(rs.text("Supplier"));
    txtSupplier->setText(rs.text("SupplierName"));
    PODate = vb::MdyText(rs.field("PODate").toDate());
    // A record without a valid date leaves the picker at its present value; the delivery date
    // below is treated the same way.
    if (rs.field("PODate").toDate().isValid())
        dtPODate->setValue(rs.field("PODate").toDate());
    RIVNum = rs.text("rivnumber");
    RIVSequence.clear();
    rtfItemDesc->setTextRTF(rs.text("Details"));
    txtIVNum[0]->setText(rs.text("InvNo"));
    txtDRnum->setText(rs.text("DRNumber"));
    if (rs.field("DRDate").toDate().isValid())
        dtDRDate->setValue(rs.field("DRDate").toDate());
    Itemtype = QStringLiteral("3");
}

// --- Adding a line ---------------------------------------------------------

void frmcadetail::cmdAdd_Click()
{
    // Without an item code there is no line to add, so the click is passed over without a message.
    if (txtItemCode->text().isEmpty())
        return;
    // Every number box as it reads; one it refuses adds nothing.
    const auto quantity = ui::numberIn(txtquantity->text(), QStringLiteral("Quantity"), receiving::quantityRule(), txtquantity, caption());
    if (!quantity)
        return;
    const auto unitCost = ui::numberIn(txtUnitCost->text(), QStringLiteral("Unit Cost"), receiving::amountRule(), txtUnitCost, caption());
    if (!unitCost)
        return;
    const auto labour = ui::numberIn(txtLaborcost->text(), QStringLiteral("Labor Cost"), receiving::labourRule(), txtLaborcost, caption());
    if (!labour)
        return;
    const auto itemDiscount =
        ui::numberIn(txtItemDiscount->text(), QStringLiteral("Item Discount"), receiving::amountRule(), txtItemDiscount, caption());
    if (!itemDiscount)
        return;
    // Tests the number and not the text, so "0" and "0.00" are refused alike.
    if (*quantity == db::Currency()) {
        ui::MsgBox(QStringLiteral("Unable to add Zero Quantity to grid."), ui::vbCritical, caption());
        if (!isJobOrder)
            txtquantity->setFocus();
        return;
    }
    const qint32 code = transTypeCode();
    // A zero price passes for job orders, free goods (4) and donations (5). An emergency line (3)
    // still needs a price, although it is marked free further down.
    if (!isJobOrder && code != kFreeGoods && code != kDonations && *unitCost == db::Currency()) {
        ui::MsgBox(QStringLiteral("Unable to add Zero Unit Cost to grid."), ui::vbCritical, caption());
        txtUnitCost->setFocus();
        return;
    }
    if (txtItem->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Unable to add Itemname to grid."), ui::vbCritical, caption());
        txtItemCode->setFocus();
        return;
    }
    // A line taken back from the grid keeps the sequence it had; only a new line asks the database
    // for one, by the year of the server date.
    QString sequence = strEditCASequence;
    if (!isFromGrid) {
        try {
            sequence = receiving::proposedLineSequence(*gConn, vb::CDate(gServerDate).year());
        } catch (const std::exception& e) {
            // Leaves before the grid is touched, so the entry is still in the boxes and can be
            // added again.
            ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
            return;
        }
    }
    // The last row is always the blank one kept for the next line, which is why the row count is
    // not raised until the cells are filled.
    const int row = gridCA->Rows() - 1;
    const auto set = [&](int col, const QString& text) { gridCA->setTextMatrix(row, col, text); };
    set(cRRSequence, sequence);
    set(cPOSequence, POSequence);
    set(cRIVNum, RIVNum);
    set(cRIVSequence, RIVSequence);
    set(cItemCode, txtItemCode->text().trimmed());
    set(cItem, txtItem->text().trimmed());
    set(cUomID, UomID);
    set(cUom, UomName);
    set(cQtyOrdered, quantity->toPlainString());
    set(cQtyReceived, quantity->toPlainString());
    set(cBackOrder, BackOrder);
    set(cIsEdited, QStringLiteral("0"));
    set(cRequisitioner, txtReqID->text().trimmed());
    set(cDepartment, txtReqDeptID->text().trimmed());
    set(cUnitCost, unitCost->toString(4));
    set(cLaborCost, ui::moneyText(*labour));
    set(cIsFree, code == kEmergency || code == kFreeGoods ? QStringLiteral("1") : QStringLiteral("0"));
    // For a job order the type is "3" whatever the option buttons say; for other types the buttons
    // decide between "1" and "2".
    if (code == kJobOrder)
        Itemtype = QStringLiteral("3");
    else
        Itemtype = optMode[1]->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    set(cRRType, Itemtype.trimmed());
    set(cSpecs, rtfItemDesc->TextRTF().trimmed());
    // Only job order lines get a property number; for the other types the cell is not written.
    if (code == kJobOrder)
        set(cPropNum, strPropNumFromRepair);
    set(cPONum, PurchaseOrderNumber.trimmed());
    set(cManual, isManual);
    set(cERFNum, TXTerfnum->text().trimmed());
    set(cDiscount, itemDiscount->toPlainString());
    // Supplies the next blank row. Done any earlier, Rows() - 1 would no longer be the row written
    // above.
    gridCA->setRows(gridCA->Rows() + 1);
    cmdSave->setEnabled(true);
    // Line discounts pile up in the fixed discount box: lines with 10 and 5 bring it to 15.
    // subtractLineDiscount takes the same amount out again when a line leaves the grid.
    if (*itemDiscount > db::Currency()) {
        setFixedTicked();
        txtFixedDisc->setText(plainAmount(ui::shownNumber(txtFixedDisc->text()) + *itemDiscount));
    }
    if (isWithVat)
        txtVATPerc->setText(QStringLiteral("12"));
    runComputeAll();
    // Released only now that the row is written. Until then takeLineBack refuses another line,
    // which would overwrite the one in the boxes.
    isFromGrid = false;
    // Most of these have no box of their own, so a value left behind would go unseen into the next
    // line; an old POSequence would tie a typed item to an order it does not belong to.
    for (QString* v : { &CASequence, &POSequence, &RIVNum, &RIVSequence, &BackOrder, &Itemtype, &strPropNumFromRepair,
                        &PurchaseOrderNumber })
        v->clear();
    strEditCASequence.clear();
    for (QLineEdit* b : { txtItemCode, txtItem, txtquantity, txtUnitCost, txtLaborcost, txtReqID, txtReq, txtReqDeptID, txtReqDept,
                          txtItemDiscount })
        b->clear();
    rtfItemDesc->setText(QString());
    // Manual entry goes straight on to the next item; otherwise the grid is next, where the
    // received quantity can be changed.
    if (isManual == QLatin1String("1"))
        txtItemCode->setFocus();
    else
        gridCA->setFocus();
}

// --- The grid --------------------------------------------------------------

qint64 frmcadetail::Compute_BackOrder() const
{
    // Works on the grid's current row, so a caller must not move the row before calling it.
    const int row = gridCA->Row();
    // Only the whole part is kept: 10 ordered and 7.5 received leave 2.
    return (ui::shownNumber(gridCA->TextMatrix(row, cQtyOrdered)) - ui::shownNumber(gridCA->TextMatrix(row, cQtyReceived)))
        .wholePart();
}

// Settles a typed received quantity when the user leaves the cell with Up, Down or Enter. A zero
// or too large value is replaced from the ordered quantity; a good one brings the row's back order
// and the window's amounts up to date.
void frmcadetail::gridCA_KeyDown(int keyCode, int)
{
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
    // listed.
    if (keyCode != Qt::Key_Up && keyCode != Qt::Key_Down && keyCode != Qt::Key_Return && keyCode != Qt::Key_Enter)
        return;
    const int row = gridCA->Row();
    // An empty ordered quantity also rules out the blank last row, which has nothing to receive
    // against.
    if (gridCA->Col() != cQtyReceived || row < 1 || gridCA->TextMatrix(row, cQtyOrdered).isEmpty())
        return;
    // The ordered quantity is the program's own text ("1,000.0" from the
    // back-order list); the received one is typed and read by its rule: a
    // text it refuses stays in the cell, and the save refuses it again.
    const db::Currency ordered = ui::shownNumber(gridCA->TextMatrix(row, cQtyOrdered));
    const auto received = ui::numberIn(gridCA->TextMatrix(row, cQtyReceived), QStringLiteral("Qty Received"),
                                       receiving::quantityRule(), nullptr, QStringLiteral("Error Description"));
    if (!received)
        return;
    if (*received == db::Currency()) {
        ui::MsgBox(QStringLiteral("Quantity of zero is not allowed"), ui::vbCritical, QStringLiteral("Error Description"));
        // Zero is replaced by the full ordered quantity, and the user has to press the key again
        // to have it taken over.
        gridCA->setTextMatrix(row, cQtyReceived, gridCA->TextMatrix(row, cQtyOrdered));
        return;
    }
    if (ordered < *received) {
        ui::MsgBox(QStringLiteral("The quantity received is greater than the quantity ordered."), ui::vbCritical,
                   QStringLiteral("Error Description"));
        // Falls back to the whole part of the ordered quantity: with 10.5 ordered, typing 12
        // leaves 10 in the cell.
        gridCA->setTextMatrix(row, cQtyReceived, QString::number(ordered.wholePart()));
        return;
    }
    // Written first, because Compute_BackOrder reads the cell and not this variable: 10 ordered
    // and 6 received store a back order of 4.
    gridCA->setTextMatrix(row, cQtyReceived, received->toPlainString());
    showTotalAndNet();
    gridCA->setTextMatrix(row, cBackOrder, QString::number(Compute_BackOrder()));
    // The row moves only after the back order is stored, since Compute_BackOrder goes by the
    // current row. On the last row it stays put.
    if (ui::isEnterKey(keyCode)) {
        if (row + 1 < gridCA->Rows())
            gridCA->setRow(row + 1);
    }
    runComputeAll();
}

void frmcadetail::gridCA_DblClick() { takeLineBack(); }
void frmcadetail::mnuItemEdit_Click() { takeLineBack(); }

void frmcadetail::gridCA_MouseDown(int button, int, double, double)
{
    mnuItem->menuAction()->setVisible(false);
    // Buttons are numbered as in VB, where 2 is the right one.
    if (button == 2)
        mnuItem->popup(QCursor::pos());
}

// Sets the option buttons from the item's stored type. An item without a type counts as regular,
// and anything but "1" as spareparts; cmdAdd_Click later reads the line's type from these buttons.
void frmcadetail::setOptionsFromItemType(const QString& itemCode)
{
    clsAssetManager am;
    const QString type = am.SearchItemType(itemCode.trimmed());
    const bool regular = type.isEmpty() || type == QLatin1String("1");
    optMode[1]->setChecked(regular);
    optMode[2]->setChecked(!regular);
}

// Takes the row's discount out of both discount boxes: with 5 in the row, 15 becomes 10. It reads
// the grid, so it has to run before the row is removed.
void frmcadetail::subtractLineDiscount(int row)
{
    const db::Currency d = ui::shownNumber(gridCA->TextMatrix(row, cDiscount));
    txtDiscount->setText(plainAmount(ui::shownNumber(txtDiscount->text()) - d));
    txtFixedDisc->setText(plainAmount(ui::shownNumber(txtFixedDisc->text()) - d));
}

// Writes only the total and net boxes and leaves the discount and VAT boxes as they stand;
// runComputeAll is the call for a full recalculation.
void frmcadetail::showTotalAndNet()
{
    txtTotalCost->setText(plainAmount(Compute_TotalCost()));
    txtNetCost->setText(plainAmount(Compute_NetCost()));
}

// Moves the current row back into the entry boxes and removes it from the grid. Until cmdAdd_Click
// puts it back, the line exists only in the boxes and the members behind them.
void frmcadetail::takeLineBack()
{
    // Only one line can be out at a time; a second would overwrite the first, which is no longer
    // in the grid.
    if (isFromGrid) {
        ui::MsgBox(QStringLiteral("Cannot Edit detail"), ui::vbExclamation, QStringLiteral("Message"));
        return;
    }
    const int row = gridCA->Row();
    // Refuses the heading row and the blank last row, which has no item name.
    if (row < 1 || gridCA->TextMatrix(row, cItem).trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("No Details to edit."), ui::vbExclamation, QStringLiteral("Message"));
        return;
    }
    try {
        isFromGrid = true;
        const auto cell = [&](int col) { return gridCA->TextMatrix(row, col); };
        CASequence = cell(cRRSequence);
        POSequence = cell(cPOSequence);
        RIVNum = cell(cRIVNum);
        RIVSequence = cell(cRIVSequence);
        UomID = cell(cUomID);
        UomName = cell(cUom);
        txtItemCode->setText(cell(cItemCode));
        txtItem->setText(cell(cItem));
        txtReqID->setText(cell(cRequisitioner));
        clsAssetManager emp;
        // The grid holds only the ID, so the name is looked up again and stays blank if it is not
        // found. The department below works the same way.
        txtReq->setText(emp.SearchEmp_byEmp(cell(cRequisitioner).trimmed()) ? emp.Description : QString());
        txtReqDeptID->setText(cell(cDepartment));
        clsAssetManager dept;
        txtReqDept->setText(dept.SearchDept_byDeptID(cell(cDepartment).trimmed(), gSetting16Value) ? dept.Description : QString());
        txtquantity->setText(cell(cQtyOrdered));
        txtUnitCost->setText(cell(cUnitCost));
        txtLaborcost->setText(cell(cLaborCost));
        BackOrder = cell(cBackOrder);
        rtfItemDesc->setTextRTF(cell(cSpecs));
        strPropNumFromRepair = cell(cPropNum);
        PurchaseOrderNumber = cell(cPONum);
        txtItemDiscount->setText(cell(cDiscount));
        setOptionsFromItemType(cell(cItemCode));
        // Must come before RemoveRow: afterwards this index belongs to the following row, whose
        // discount would be subtracted instead.
        subtractLineDiscount(row);
        gridCA->RemoveRow(row);
        showTotalAndNet();
        // Lets cmdAdd_Click give the line its old sequence again instead of asking for a new one.
        strEditCASequence = CASequence;
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
}

// Drops the current row for good after a question. Nothing is copied into the entry boxes and
// isFromGrid is left alone, so a line that was taken back and is still being edited is not
// disturbed.
void frmcadetail::mnuItemRemove_Click()
{
    const int row = gridCA->Row();
    if (row < 1 || gridCA->TextMatrix(row, cItemCode).trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("No item to remove."), ui::vbExclamation, QStringLiteral("Message"));
        return;
    }
    if (ui::MsgBox(QStringLiteral("Do you want to remove item ") + gridCA->TextMatrix(row, cItem) + QLatin1Char('?'),
                   ui::vbQuestion | ui::vbYesNo, QStringLiteral("Message")) != ui::vbYes)
        return;
    // The discount is read from the row, so it is subtracted while the row still exists.
    subtractLineDiscount(row);
    gridCA->RemoveRow(row);
    showTotalAndNet();
}

// --- Item entry look-ups ---------------------------------------------------

void frmcadetail::cmdItem_Click()
{
    try {
        clsAssetManager am;
        if (am.BrowseItemCode(QString(), gUseInventoryMasters, QString(), false)) {
            txtItemCode->setText(am.Code);
            txtItem->setText(am.Description);
            rtfItemDesc->setText(am.ResultCode3());
            txtUnitCost->setText(am.ResultCode7());
            clsAssetManager labour;
            txtLaborcost->setText(labour.GetItemMasterSingleValue(am.Code, QStringLiteral("LaborCost")));
            txtquantity->setFocus();
            // The quantity is selected so that typing replaces it.
            txtquantity->selectAll();
        } else {
            // A cancelled pick empties the item, and without its code cmdAdd_Click adds nothing.
            txtItemCode->clear();
            txtItem->clear();
            rtfItemDesc->setText(QString());
            txtUnitCost->clear();
        }
        setOptionsFromItemType(txtItemCode->text());
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

void frmcadetail::cmdReqID_Click()
{
    try {
        clsAssetManager am;
        if (am.BrowseRequisitioners(QString())) {
            txtReqID->setText(am.Code);
            txtReq->setText(am.Description);
        } else {
            // ID and name are cleared together, so that a name never stands beside a missing ID.
            txtReqID->clear();
            txtReq->clear();
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
        // After a failure the focus stays here, while a pick or a cancel moves on with the Tab
        // below.
        return;
    }
    gCommon().Sendkeys(QStringLiteral("{TAB}"));
}

// The browse starts from the department already in the box. As with the requisitioner, a cancelled
// pick clears both boxes, and only a failure keeps the focus from moving on.
void frmcadetail::cmdReqDept_Click()
{
    try {
        clsAssetManager am;
        if (am.BrowseDepartmentS(txtReqDeptID->text().trimmed(), gSetting16Value)) {
            txtReqDeptID->setText(am.Code);
            txtReqDept->setText(am.Description);
        } else {
            txtReqDeptID->clear();
            txtReqDept->clear();
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
        return;
    }
    gCommon().Sendkeys(QStringLiteral("{TAB}"));
}

// Keeps the options in step with the item's stored type, which cannot be changed from this window.
void frmcadetail::optMode_Validate(int index)
{
    // With no item chosen there is no stored type to contradict, so either option may stand.
    if (txtItemCode->text().isEmpty())
        return;
    try {
        clsAssetManager am;
        const QString type = am.SearchItemType(txtItemCode->text().trimmed());
        // The option's index doubles as the type code: choosing option 2 for an item of type "1"
        // brings the message and sets option 1 again.
        if (QString::number(index) != type) {
            ui::MsgBox(QStringLiteral("Item was build as ") +
                           (type == QLatin1String("1") ? QStringLiteral("Fixed Asset Item") : QStringLiteral("Materials/Spareparts Item")) +
                           QStringLiteral(", you cant alter it here."),
                       ui::vbCritical, caption());
            const bool regular = type.isEmpty() || type == QLatin1String("1");
            optMode[1]->setChecked(regular);
            optMode[2]->setChecked(!regular);
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
}

// --- Reset -----------------------------------------------------------------

void frmcadetail::cmdReset_Click()
{
    Load_TransTypes();
    Initialize_CAGrid();
    // A failure to load the statuses is shown but does not stop the reset, so the window is still
    // brought back to its starting state.
    try {
        Load_DeliveryStatus();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
    comboTrans->setCurrentIndex(0);
    // The reverse of Proceed Entry: the type can be chosen again, and the frames it opened are
    // closed until the next one.
    frameButtons->setEnabled(true);
    fraManual->setEnabled(false);
    fraPOList->setEnabled(false);
    framePODetail->setEnabled(false);
    ClearEntries();
    txtCANum->setEnabled(false);
    txtPONum->setEnabled(false);
    cmdPO->hide();
    // The starting numbers are written after ClearEntries, so they stand whatever it left in the
    // boxes.
    txtquantity->setText(QStringLiteral("0"));
    for (QLineEdit* b : { txtUnitCost, txtLaborcost, txtVAT, txtVATPerc, txtDiscount, txtDiscPerc })
        b->setText(QStringLiteral("0.00"));
    rtfItemDesc->setText(QString());
    for (QLineEdit* b : { txtReq, txtReqID, txtReqDept, txtReqDeptID, txtItem })
        b->clear();
    // A line taken back and then dropped by the reset leaves nothing to put back.
    isFromGrid = false;
    strEditCASequence.clear();
}
