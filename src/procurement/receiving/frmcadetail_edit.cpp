// Loading a saved receiving report into the entry window for changing.
#include "procurement/receiving/frmcadetail.h"

#include "controls/dtpicker.h"
#include "controls/gridentry.h"
#include "controls/richtextbox.h"
#include "db/connection.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "procurement/receiving/receiving_data.h"
#include "procurement/receiving/receiving_totals.h"
#include "ui/vb.h"
#include "ui/numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Fills the entry window from a saved report, the header boxes from its header row and the grid
// from its lines. Both loaders read by m_caNum, which has to be set before they run. The header
// loader goes first, because the lines loader takes the manual job order flag from the tick box
// the header sets. The lines loader reads the header again for the values repeated on every grid
// row.
void setDate(controls::DTPicker* p, const db::Field& f)
{
    const QDate d = f.toDate();
    // A missing or unreadable date leaves the picker at the value it had.
    if (d.isValid())
        p->setValue(d);
}

// A value outside the 32-bit range becomes 0 instead of being cut to its low bits, which could
// pass for a real code: 4294967298 would turn into 2.
qint32 whole(const db::Field& f)
{
    const qint64 v = f.toLongLong(0);
    return v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max() ? 0 : qint32(v);
}

} // namespace

void frmcadetail::Load_CAHeaderDetails()
{
    // Zeroed before the read, so that a report that is not found does not keep the version of the
    // one loaded before it.
    m_loadedVersion = 0;
    const db::Recordset rs = receiving::headerDetails(*gConn, m_caNum);
    if (rs.isEmpty())
        return;
    m_loadedVersion = rs.field("RowVersion").toLongLong();
    txtCANum->setText(rs.text("CANum"));
    setDate(dtCADate, rs.field("CADate"));
    txtIVNum[0]->setText(rs.text("IVNum"));
    setDate(dtIVDate, rs.field("IVDate"));
    txtDRnum->setText(rs.text("DRNum"));
    setDate(dtDRDate, rs.field("DRDate"));
    txtPONum->setText(rs.text("PONum"));
    setDate(dtPODate, rs.field("PODate"));
    SelectDeliveryStatus(whole(rs.field("DeliveryStatusID")));
    txtRemark->setText(rs.text("Remarks"));
    setDate(dtWarrantyBDate, rs.field("WarrantyBDate"));
    setDate(dtWarrantyEDate, rs.field("WarrantyEDate"));
    setDate(dtDateReceived, rs.field("DateReceived"));
    txtDiscount->setText(receiving::plainAmount(rs.field("Discount").toCurrency()));
    txtDiscPerc->setText(receiving::plainAmount(rs.field("Discperc").toCurrency()));
    txtFixedDisc->setText(receiving::plainAmount(rs.field("FixedDiscount").toCurrency()));
    // With a percentage of zero the discount box shows 0.00 whatever was stored; a fixed discount
    // stays visible in its own box.
    if (rs.field("Discperc").toCurrency() == db::Currency())
        txtDiscount->setText(QStringLiteral("0.00"));
    txtVAT->setText(receiving::plainAmount(rs.field("VAT").toCurrency()));
    txtVATPerc->setText(receiving::plainAmount(rs.field("VATPerc").toCurrency()));
    txtNetCost->setText(receiving::plainAmount(rs.field("NetCost").toCurrency()));
    txtSupplierID->setText(rs.text("supplierID"));
    TXTerfnum->setText(rs.text("ERFNum"));
    txtPRNum->setText(rs.text("PRNum"));
    // The further invoice numbers, so that a save keeps them.
    QStringList invoices = receiving::invoiceNumbers(*gConn, m_caNum, rs.text("DRNum"));
    // The first invoice number already stands in box 0, so one occurrence is taken out of the list
    // before the rest are spread over the other boxes.
    invoices.removeOne(rs.text("IVNum"));
    // Boxes 1 to 5 take list entries 0 to 4; with two further numbers only boxes 1 and 2 are
    // written.
    for (int i = 1; i <= 5 && i - 1 < invoices.size(); ++i)
        txtIVNum[i]->setText(invoices[i - 1]);
    clsAssetManager am;
    // A supplier that is not found gives a blank name while its ID stays in the box.
    txtSupplier->setText(am.SearchSupplier(rs.text("supplierID").trimmed()) ? am.Description : QString());
    const bool manual = rs.text("isManual").trimmed() == QLatin1String("1");
    chkIsManual->setChecked(manual);
    if (manual) {
        cmdPO->setEnabled(false);
        cmdBO->setEnabled(false);
    } else {
        cmdPO->setEnabled(true);
    }
}

void frmcadetail::Load_CADetails()
{
    const db::Recordset all = receiving::lines(*gConn, m_caNum);
    if (!all.isEmpty()) {
        const db::Recordset header = receiving::headerDetails(*gConn, m_caNum);
        const QString manual = header.isEmpty() ? QString() : header.text("isManual").trimmed();
        const QString poNum = header.isEmpty() ? QString() : header.text("PONum");
        const QString erf = header.isEmpty() ? QString() : header.text("ERFNum");
        // Two rows more than there are lines: the heading row 0 and a blank last row, into which
        // cmdAdd_Click writes. Three lines give five rows, with row 4 free.
        gridCA->setRows(all.recordCount() + 2);
        db::Recordset rs = all;
        int row = 1;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row) {
            const auto set = [&](int col, const QString& text) { gridCA->setTextMatrix(row, col, text); };
            const db::Currency received = rs.field("Quantity").toCurrency();
            const db::Currency backOrder = ui::shownNumber(rs.text("BackOrder"));
            set(cRRSequence, rs.text("CASequence"));
            set(cPOSequence, rs.text("POSequence"));
            set(cRIVNum, rs.text("RIVNum"));
            set(cRIVSequence, rs.text("RIVSequence"));
            // What was ordered is what came plus what is still owed.
            set(cQtyOrdered, receiving::plainAmount(received + backOrder));
            set(cUnitCost, vb::Format(rs.field("UnitCost").toCurrency().toDouble(), QStringLiteral("#,##0.0000")));
            // The transaction type is kept on the lines, so each row selects it and the last one
            // decides.
            SelectTransType(whole(rs.field("CAClass")));
            set(cIsFree, rs.text("isFree"));
            set(cQtyReceived, receiving::plainAmount(received));
            set(cBackOrder, rs.text("BackOrder"));
            set(cIsEdited, QStringLiteral("0"));
            set(cRequisitioner, rs.text("EmpID").trimmed());
            set(cDepartment, rs.text("DeptId").trimmed());
            const QString type = rs.text("RRtype").trimmed();
            set(cRRType, type.isEmpty() ? QStringLiteral("1") : type);
            set(cSpecs, rs.text("specs"));
            set(cManual, manual);
            set(cPONum, poNum);
            set(cERFNum, erf);
            frameButtons->setEnabled(false);
            set(cItemCode, rs.text("ItemID"));
            clsAssetManager am;
            const QString name = am.SearchItem(rs.text("ItemID").trimmed(), gUseInventoryMasters) ? am.Description : QString();
            // Type "3" is what cmdAdd_Click gives job order lines; only these carry a property
            // number and open the labour box.
            if (type == QLatin1String("3")) {
                txtLaborcost->setEnabled(true);
                cmdItem->show();
                set(cPropNum, rs.text("propNum").trimmed());
            } else {
                txtLaborcost->setEnabled(false);
            }
            set(cItem, name);
            set(cLaborCost, rs.text("TempLaborCost").trimmed());
            QString gross = vb::Format(Compute_TotalCost().toDouble(), QStringLiteral("#,##0.0000"));
            // Four decimals are formatted and two cut off, so the total is truncated, not rounded:
            // 12.3456 shows as 12.34, not 12.35.
            gross.chop(2);
            txtTotalCost->setText(gross);
        }
    }
    // Stands after the loop because the lines select the type; a report without lines goes by the
    // type already chosen.
    if (comboTrans->currentIndex() == 2) {
        isJobOrder = true;
        isManualJO = chkIsManual->isChecked();
    } else {
        isJobOrder = false;
    }
}
