// The receiving entry window's amounts: gross, discount, VAT and net, and the
// switch between a percentage and a fixed discount.
#include "procurement/receiving/frmcadetail.h"

#include "controls/gridentry.h"
#include "procurement/receiving/receiving_totals.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>


db::Currency frmcadetail::Compute_TotalCost() const
{
    db::Currency goods, labour;
    for (int r = 1; r < gridCA->Rows(); ++r) {
        goods += ui::shownNumber(gridCA->TextMatrix(r, cQtyReceived)) * ui::shownNumber(gridCA->TextMatrix(r, cUnitCost));
        labour += ui::shownNumber(gridCA->TextMatrix(r, cLaborCost));
    }
    return labour + goods;
}

db::Currency frmcadetail::Compute_NetCost() const
{
    // Net is gross less discount plus VAT, each box read whole ("1,234.56").
    if (!txtDiscount->text().trimmed().isEmpty())
        return ui::shownNumber(txtTotalCost->text()) - ui::shownNumber(txtDiscount->text()) + ui::shownNumber(txtVAT->text());
    return ui::shownNumber(txtTotalCost->text());
}

void frmcadetail::ComputeAll()
{
    const receiving::Totals t =
        receiving::computeTotals(Compute_TotalCost(), txtDiscPerc->text(), txtFixedDisc->text(), txtVATPerc->text());
    txtDiscPerc->setText(QString::number(t.discPerc));
    txtVATPerc->setText(QString::number(t.vatPerc));
    txtVAT->setText(receiving::plainAmount(t.vat));
    txtDiscount->setText(receiving::plainAmount(t.discount));
    txtTotalCost->setText(receiving::plainAmount(t.gross));
    txtNetCost->setText(receiving::plainAmount(t.net));
}

// ComputeAll for the window's own triggers: a box that takes no such value
// is reported, naming its box, and so is a total beyond the range of an
// amount; the amounts stay as they are.
void frmcadetail::runComputeAll()
{
    try {
        ComputeAll();
    } catch (const receiving::AmountRefused& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbExclamation, caption());
    } catch (const db::AmountOverflow& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbExclamation, caption());
    }
}

void frmcadetail::ChkIsFixed_Click()
{
    if (ChkIsFixed->isChecked()) {
        txtDiscPerc->setEnabled(false);
        txtDiscPerc->setText(QStringLiteral("0.00"));
        txtFixedDisc->setEnabled(true);
    } else {
        txtDiscPerc->setEnabled(true);
        txtFixedDisc->setEnabled(false);
        txtFixedDisc->setText(QStringLiteral("0.00"));
    }
    runComputeAll();
}

void frmcadetail::setFixedTicked()
{
    // Ticking by code runs the click handling only when the state changes.
    if (!ChkIsFixed->isChecked())
        ChkIsFixed->setChecked(true);
}
