// The save commands of the order entry window: the checks, the one
// transaction that writes header, lines and free items and marks the
// requisition lines, the messages after it, and the print.
#include "procurement/orders/frmPODetail.h"

#include "controls/dtpicker.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/retry.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "lookups/ctlGrid.h"
#include "procurement/orders/order_data.h"
#include "procurement/orders/order_print.h"
#include "procurement/requisitions/requisition_check.h"
#include "server/document_version.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kMessage = QStringLiteral("Message");

// A cell or box the save has read by its rule already (firstNonNumber).
db::Currency amountOf(const QString& text) { return ui::shownNumber(text); }

// The ID at the end of a terms entry: everything after its 100 blanks.
QString termsIdOf(const QString& entry)
{
    // Without the blanks the entry carries no ID, and the header is saved with an empty one. Where
    // they are found, they are cut off together with any space around the ID.
    const int at = entry.indexOf(orders::kTermBlanks);
    return at < 0 ? QString() : entry.mid(at).trimmed();
}

} // namespace

namespace orders {

void PrintPurchaseOrder(const QString& number)
{
    // The report takes these values by position, so their order has to match its parameters. The
    // order number comes last.
    const ReportParameters params { gHospAddress, gCompanyName.toUpper(), gHospContact.toUpper(), gReviewedByName.toUpper(),
                                    gApprovedByName.toUpper(), number.trimmed() };
    OutputReport(QStringLiteral("PO.rpt"), params, { .caption = QStringLiteral("Purchase Order") });
}

} // namespace orders

// Asked twice: before the save begins, and again inside the transaction before anything of the
// order is written.
bool frmPODetail::CheckOrderTerm()
{
    return !txtSupplierID->text().trimmed().isEmpty() && !cboTerm->currentText().trimmed().isEmpty();
}

// The last row may be blank, as it is the one waiting for the next item. With Rows() at 4, rows 1
// and 2 need an item and row 3 doesn't; a grid with a single line passes whatever it holds.
bool frmPODetail::CheckBlankItems()
{
    for (int r = 1; r <= gridPO->Rows() - 2; ++r)
        if (gridPO->GetText(r, cItemID).trimmed().isEmpty()) {
            ui::MsgBox(QStringLiteral("Item in row ") + QString::number(r) + QStringLiteral(" is left blank."), ui::vbExclamation,
                       kMessage);
            return false;
        }
    return true;
}

// Returns the message for the first number that breaks its rule, or an empty text when all can be
// read. It has to run before amountOf is relied on, because amountOf turns an unreadable cell into
// zero and a mistyped price would be saved as 0.
QString frmPODetail::firstNonNumber() const
{
    QString refused = ui::refusalText(txtDiscount->text(), QStringLiteral("discount"), ui::amountRule());
    if (!refused.isEmpty())
        return refused;
    const struct {
        ctlGrid* grid;
        int itemCol;
        QList<int> cols;
        const char* what;
    } grids[] = { { gridPO, cItemID, { cQty, cUnitCost, cLabor, cDiscount, cTotal, cNet }, "line" },
                  { gridPOFree, fItemID, { fQty, fUnitCost, fNet }, "free item" } };
    for (const auto& g : grids)
        for (int r = 1; r < g.grid->Rows(); ++r) {
            // Rows without an item are skipped here because SaveLines doesn't write them, so a
            // stray entry in one can't stop the save.
            if (g.grid->GetText(r, g.itemCol).trimmed().isEmpty())
                continue;
            // The computed total and net cells are checked along with the typed ones, because
            // ComputeLine leaves #OVERFLOW there when an amount is too large.
            for (int c : g.cols) {
                // Grid and column are compared together: the two grids number their columns
                // differently, so a column number alone doesn't tell whether it is a quantity.
                const bool quantity = (g.grid == gridPO && c == cQty) || (g.grid == gridPOFree && c == fQty);
                refused = ui::refusalText(g.grid->GetText(r, c),
                                          QStringLiteral("%1 of %2 %3").arg(g.grid->GetText(0, c).trimmed(),
                                                                            QString::fromLatin1(g.what), QString::number(r)),
                                          quantity ? ui::quantityRule() : ui::amountRule());
                if (!refused.isEmpty())
                    return refused;
            }
        }
    return {};
}

void frmPODetail::SaveAndPrint(bool printAfter)
{
    // Index 0 of the order type counts as no choice, the same as -1 for an empty selection.
    if (!CheckOrderTerm() || comboTrans->currentIndex() <= 0) {
        // The message names the first box left empty.
        const QString missing = comboTrans->currentIndex() <= 0        ? QStringLiteral("choose the order type")
                                : txtSupplierID->text().trimmed().isEmpty() ? QStringLiteral("enter the Supplier")
                                : orders::termsEntries(*gConn).isEmpty()
                                    ? QStringLiteral("choose the Terms (no payment terms are loaded yet: an administrator "
                                                     "imports them with RidovAdedu --import terms FILE)")
                                    : QStringLiteral("choose the Terms");
        ui::MsgBox(QStringLiteral("Cannot process undone PO. Incomplete entry: %1.").arg(missing), ui::vbCritical, caption());
        return;
    }
    const QString nonNumber = firstNonNumber();
    // This comes before the pending check, which reads the cells through amountOf and would take
    // an unreadable one for zero.
    if (!nonNumber.isEmpty()) {
        ui::MsgBox(nonNumber, ui::vbExclamation, kMessage);
        return;
    }
    if (chk_gridPO_pending()) {
        ui::MsgBox(QStringLiteral("There are stil pending PO to be processed."), ui::vbCritical, caption());
        return;
    }
    if (ui::MsgBox(QStringLiteral("Do you want to save the PO now?"), ui::vbQuestion | ui::vbYesNo, kMessage) != ui::vbYes) {
        ui::MsgBox(QStringLiteral("PO no yet saved."), ui::vbInformation, kMessage);
        cmdSave->setFocus();
        return;
    }
    // SavePO has already shown the particular reason for most failures; this message follows it,
    // and the window stays open with the entry.
    if (!SavePO()) {
        ui::MsgBox(QStringLiteral("PO no yet saved. Please complete the needed data before saving."), ui::vbInformation, kMessage);
        return;
    }
    ui::MsgBox(QStringLiteral("PO successfully saved."), ui::vbInformation, kMessage);
    gRIVCheckFlag = QStringLiteral("0");
    // The main window's pending-requisition check, while the main window is
    // open; a check that fails is shown, the saved order stands.
    requisitions::runRequisitionCheck();
    // Read after SavePO, because a new order gets its number there, and before Unload closes the
    // window.
    const QString number = txtPONum->text().trimmed();
    if (printAfter) {
        // The order is already saved at this point, so a failed print is shown and the window
        // still closes. Letting the error out would leave a saved order open as if it were new.
        try {
            orders::PrintPurchaseOrder(number);
        } catch (const std::exception& e) {
            ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kMessage);
        }
    }
    Unload();
}

bool frmPODetail::CheckTotals(db::Currency& discount)
{
    // The stored totals are those of the lines, whatever the boxes were
    // given (the list fills them with the stored values of an edited order).
    // A total beyond what an amount holds is refused, never stored.
    try {
        // The boxes are filled again from the grid, so a line changed since the last sum is
        // counted. Free goods stay out of all three.
        if (gridPO->Rows() >= 2) {
            txtTotalCost->setText(PlainNumber(Compute_TotalCost()));
            txtDiscount->setText(PlainNumber(Compute_Discount()));
        }
        txtNetCost->setText(PlainNumber(Compute_NetCost()));
    } catch (const db::AmountOverflow& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbExclamation, kMessage);
        return false;
    }
    // Lines that each pass the rule can still add up to more than it allows, so the sums are
    // checked by it as well.
    for (const auto& [box, name] : { std::pair { txtTotalCost, "total cost" }, { txtNetCost, "net cost" } }) {
        const QString refused = ui::refusalText(box->text(), QLatin1String(name), ui::amountRule());
        if (!refused.isEmpty()) {
            ui::MsgBox(refused, ui::vbExclamation, kMessage);
            return false;
        }
    }
    discount = amountOf(txtDiscount->text());
    // The discount must be below the total, not equal to it: against a total of 100, 99.99 passes
    // and 100 is refused. A total of 0 is refused as well, even with no discount.
    if (!(discount < amountOf(txtTotalCost->text()))) {
        ui::MsgBox(QStringLiteral("Invalid discount. Please enter discount lesser than the total amount."), ui::vbExclamation,
                   kMessage);
        return false;
    }
    return true;
}

// Runs inside the transaction of SavePO. A returned text is a refusal to show after the rollback,
// while an order that doesn't exist is thrown as an error. The claimed flag turns true just when
// the version was taken, and SavePO moves LoadedVersion on by it.
QString frmPODetail::EditRefusal(const QString& number, bool& claimed)
{
    const std::optional<QString> status = orders::lockStatus(*gConn, number);
    if (!status)
        throw db::DbError(QStringLiteral("Purchase order %1 does not exist.").arg(number));
    if (*status == orders::kPosted)
        return QStringLiteral("You can no longer edit this PO because it was already posted.");
    if (*status == orders::kCancelled)
        return QStringLiteral("You can no longer edit this PO because it was already cancelled.");
    // Only over the version the list loaded.
    try {
        docversion::claim(*gConn, docversion::kOrder, number, LoadedVersion);
        claimed = true;
    } catch (const docversion::ChangedElsewhere& changed) {
        return ui::failureText(changed);
    }
    return {};
}

// The totals are read from the boxes, so CheckTotals must have filled and checked them first. The
// number is passed in because a new order receives it during the save.
orders::Header frmPODetail::HeaderFromEntry(const QString& number, const db::Currency& discount, int type)
{
    orders::Header h;
    h.number = number;
    h.date = dtPODate->Value();
    h.supplierId = txtSupplierID->text().trimmed();
    h.terms = cboTerm->currentText().trimmed();
    h.termsId = termsIdOf(cboTerm->currentText());
    h.total = amountOf(txtTotalCost->text());
    h.discount = discount;
    h.net = amountOf(txtNetCost->text());
    h.remarks = txtRemark->toPlainText().trimmed();
    h.warranty = txtWarranty->toPlainText().trimmed();
    h.vat = chkWithVAT->isChecked();
    h.accredited = chkAccreditedSupplier->isChecked();
    h.currencyId = QString();
    h.valueInPeso = GetCurrencyValue(h.currencyId);
    h.userId = gEmployeeCode;
    h.type = type == 2 ? orders::kJobOrder : orders::kPurchaseOrder;
    h.manual = chkIsManualPO->isChecked();
    h.approvedBy = cboApprovedBy->currentText().trimmed();
    return h;
}

// Returns an empty text when everything was written, or the reason at the first line that can't be
// taken. Lines before it are already written by then, so the caller has to roll back and not
// commit.
QString frmPODetail::SaveLines(const orders::Header& h, bool isNew, clsAssetManager& am)
{
    // Each line's sequence is read and the counter advanced in this
    // transaction: a new order saves the line first, an edited one
    // advances first.
    const auto saveWithSequence = [&](auto&& saveLine) {
        const QString sequence = am.GetAuto_POSequence();
        if (!isNew)
            orders::advanceLineCounter(*gConn);
        saveLine(sequence);
        if (isNew)
            orders::advanceLineCounter(*gConn);
    };
    for (int r = 1; r < gridPO->Rows(); ++r) {
        // A skipped row uses up no sequence, because the counter is read and advanced inside
        // saveWithSequence.
        if (gridPO->GetText(r, cItemID).trimmed().isEmpty())
            continue;
        orders::Line l;
        l.rivNum = gridPO->GetText(r, cRIVNum).trimmed();
        l.rivSequence = gridPO->GetText(r, cRIVSeq).trimmed();
        l.requisitionerId = gridPO->GetText(r, cRequisitioner).trimmed();
        l.departmentId = gridPO->GetText(r, cDeptID).trimmed();
        l.itemId = gridPO->GetText(r, cItemID).trimmed();
        l.uomId = gridPO->GetText(r, cUomID).trimmed();
        l.specification = gridPO->GetText(r, cSpec).trimmed();
        l.rrType = gridPO->GetText(r, cRRType).trimmed();
        l.propNum = gridPO->GetText(r, cPropNum).trimmed();
        l.quantity = amountOf(gridPO->GetText(r, cQty));
        l.unitCost = amountOf(gridPO->GetText(r, cUnitCost));
        l.discount = amountOf(gridPO->GetText(r, cDiscount));
        l.laborCost = amountOf(gridPO->GetText(r, cLabor));
        saveWithSequence([&](const QString& sequence) { orders::saveLine(*gConn, h, sequence, l); });
        // Taking the requisition line can fail when another order has it. An edited order can take
        // its own lines again because Reset_RIVWithPO has released them before.
        if (!Update_RIVWithPO(l.rivSequence)) {
            // The message names the item, or the requested item when the description is blank.
            const QString item = gridPO->GetText(r, cItem).trimmed().isEmpty() ? gridPO->GetText(r, cRequest).trimmed()
                                                                                : gridPO->GetText(r, cItem).trimmed();
            return QStringLiteral("You can no longer add item ") + item + QStringLiteral(" because it was already added.");
        }
    }
    // Free items are numbered from the same counter, after the ordered lines. They carry no
    // requisition, discount or labor cost and so take no requisition line.
    for (int r = 1; r < gridPOFree->Rows(); ++r) {
        if (gridPOFree->GetText(r, fItemID).trimmed().isEmpty())
            continue;
        orders::Line l;
        l.departmentId = gridPOFree->GetText(r, fDeptID);
        l.itemId = gridPOFree->GetText(r, fItemID);
        l.uomId = gridPOFree->GetText(r, fUomID);
        l.quantity = amountOf(gridPOFree->GetText(r, fQty));
        l.unitCost = amountOf(gridPOFree->GetText(r, fUnitCost));
        l.rrType = TrimTrailingNewLines(gridPOFree->GetText(r, fRRType));
        saveWithSequence([&](const QString& sequence) { orders::saveFreeLine(*gConn, h, sequence, l); });
    }
    return {};
}

bool frmPODetail::SavePO()
{
    db::Currency discount;
    // CheckTotals fills the discount that goes into the header. Both checks show their own
    // message, which is why they run before the transaction starts.
    if (!CheckTotals(discount) || !CheckBlankItems())
        return false;
    const bool isNew = gPOAction == QLatin1String("ADD");
    if (!isNew && gPOAction != QLatin1String("EDIT"))
        return false;
    const int type = OrderType();
    // Messages wait until the transaction has ended: a box shown inside it
    // would hold the series row for every other workstation.
    QString refusal;
    int refusalIcon = ui::vbExclamation;
    bool incomplete = false;
    try {
        // Run again, a few times, when another workstation's save met this one.
        db::retrying(*gConn, [&] {
            // The block can run more than once, so what an earlier attempt left is cleared first.
            // Otherwise an old refusal would stop an attempt that could succeed.
            refusal.clear();
            refusalIcon = ui::vbExclamation;
            incomplete = false;
            bool claimed = false;
            db::Transaction t(*gConn);
            // Job orders have a series of their own just when the setting asks for it: type 2 then
            // counts in JOBORDER, while type 1 stays in ORDER. Without the setting both share
            // ORDER.
            const QString series = gSeparateJobOrderSeries && type != 1 ? QStringLiteral("JOBORDER") : QStringLiteral("ORDER");
            // The lock comes before the new number is read, so two workstations can't both take
            // the same one. An edit passes no series, since it keeps its number.
            orders::lockForSave(*gConn, isNew ? series : QString(), txtPONum->text().trimmed());
            clsAssetManager am;
            if (isNew)
                txtPONum->setText(am.NewDocumentNumber(series));
            const QString number = txtPONum->text().trimmed();
            if (!CheckOrderTerm() || gridPO->Rows() < 2) {
                // The series value taken stays used.
                t.commit();
                incomplete = true;
                return;
            }
            if (!isNew)
                refusal = EditRefusal(number, claimed);
            if (refusal.isEmpty()) {
                const orders::Header h = HeaderFromEntry(number, discount, type);
                orders::saveHeader(*gConn, h, isNew);
                // An edit replaces all lines instead of comparing them. The requisition lines are
                // released before the order's lines are deleted, and both steps come before
                // SaveLines, which takes them again and writes every line with a new sequence.
                if (!isNew) {
                    Reset_RIVWithPO(number);
                    Delete_PODetail(number);
                }
                refusal = SaveLines(h, isNew, am);
                if (!refusal.isEmpty())
                    refusalIcon = ui::vbCritical;
            }
            if (refusal.isEmpty()) {
                SaveUserLog((isNew ? QStringLiteral("Saved Purchase Order : ") : QStringLiteral("Edited Purchase Order : ")) +
                            number);
                // A commit that lost its answer asks whether the order is saved.
                t.commit([&](db::Connection& c) {
                    // A new order has no earlier version to compare with. For an edit,
                    // LoadedVersion still holds the version from before this save, as it moves on
                    // just after the commit.
                    return docversion::saved(c, docversion::kOrder, number,
                                             isNew ? std::nullopt : std::optional<qint64>(LoadedVersion));
                });
                // Raised after the commit alone: an attempt that is rolled back and run again must
                // claim the version that was loaded.
                if (claimed)
                    ++LoadedVersion; // the version this window saved
            } else {
                // Undoes the header, the lines and the requisition lines taken before the refusal,
                // so no part of the order stays behind.
                t.rollback();
            }
        });
    } catch (const std::exception& e) {
        // The number put into the box belongs to an order that wasn't saved, so the box goes back
        // to NEW and the next attempt takes a number again.
        if (isNew)
            txtPONum->setText(QStringLiteral("NEW"));
        ui::showFailure(e, QStringLiteral("ERROR: %1"), ui::vbExclamation, kMessage);
        return false;
    }
    if (incomplete) {
        ui::MsgBox(QStringLiteral("Either one of the following has occured.\n\n(a) Incomplete entry.\n"
                                  "(b) There is a pending entry.\n(c) No PO details to save."),
                   ui::vbCritical, QStringLiteral("Error Description"));
        return false;
    }
    // The transaction has ended, so this box can stay open without holding up other workstations.
    if (!refusal.isEmpty()) {
        if (isNew)
            txtPONum->setText(QStringLiteral("NEW"));
        ui::MsgBox(refusal, refusalIcon, kMessage);
        return false;
    }
    return true;
}

// The result is false when the line could not be taken, and SaveLines turns that into a refusal of
// the whole order.
bool frmPODetail::Update_RIVWithPO(const QString& rivSequence) { return orders::takeRequisitionLine(*gConn, rivSequence); }

// Releases each requisition line the order holds. It has to run in the same transaction as the new
// lines, or a failed edit would leave them free for another order.
void frmPODetail::Reset_RIVWithPO(const QString& poNumber)
{
    for (const QString& s : orders::heldRequisitionLines(*gConn, poNumber))
        orders::releaseRequisitionLine(*gConn, s);
}

void frmPODetail::Delete_PODetail(const QString& poNumber) { orders::deleteLines(*gConn, poNumber); }
