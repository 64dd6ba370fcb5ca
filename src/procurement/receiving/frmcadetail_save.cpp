// Saving a receiving report: the checks, then the number, header, lines,
// order-line claims, back-order marks, repair links and invoice numbers in
// one transaction; the messages after it.
#include "procurement/receiving/frmcadetail.h"

#include "controls/dtpicker.h"
#include "controls/gridentry.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/retry.h"
#include "foundation/clsAssetManager.h"
#include "foundation/commands.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "procurement/receiving/receiving_data.h"
#include "procurement/receiving/receiving_totals.h"
#include "server/document_version.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <limits>


namespace {


// A refusal inside the transaction: rolled back, its message shown afterwards.
struct Refusal {
    // Plain struct with no std::exception base, so the std::exception handlers in Save_CA do not
    // take it. Whatever throws it needs the separate catch at the end of Save_CA, which shows the
    // three fields as they are, without the wording used for system errors.
    QString text;
    // Button and icon flags handed to ui::MsgBox, such as ui::vbCritical or ui::vbExclamation.
    int style;
    QString title;
};

} // namespace

// Looks at row 1 only to decide whether the list is empty. A first line counts as filled when it
// has an item code or specs, so a line described by specs alone gets through to Save_CA.
void frmcadetail::cmdSave_Click()
{
    if (gridCA->TextMatrix(1, cItemCode).trimmed().isEmpty() && gridCA->TextMatrix(1, cSpecs).trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Item List is empty"), ui::vbCritical);
        ui::MsgBox(QStringLiteral("Please enter details to the Items Entry fields and click 'ADD ITEM' button to insert item."),
                   ui::vbInformation);
        return;
    }
    Save_CA();
}

// True when no checked line has a blank or zero quantity. Save_CA calls it after firstRefusal, so
// the texts read here have already been through the quantity rule.
bool frmcadetail::Check_QtyReceived() const
{
    // Row 0 and the last row are left out: with Rows() at 4, rows 1 and 2 are checked. With Rows()
    // at 2 the loop does not run and the result is true.
    for (int r = 1; r <= gridCA->Rows() - 2; ++r) {
        const QString q = gridCA->TextMatrix(r, cQtyReceived).trimmed();
        // "0.00" is no quantity either.
        if (q.isEmpty() || ui::shownNumber(q) == db::Currency())
            return false;
    }
    return true;
}

// Returns the message for the first number that breaks its rule, or an empty string when all of
// them pass. Lines come first, top to bottom, then the boxes, so the user gets one problem at a
// time. It shows nothing and changes nothing itself.
QString frmcadetail::firstRefusal() const
{
    for (int r = 1; r <= gridCA->Rows() - 2; ++r) {
        const QString item = gridCA->TextMatrix(r, cItem).trimmed();
        // Pairs each checked column with the name the user reads and its limits. A new numeric
        // column that has to be checked before saving needs a row here; the order of the rows
        // decides which message wins within a line.
        const struct {
            int col;
            const char* name;
            ui::NumberRule rule;
        } cells[] = { { cQtyReceived, "Qty Received", receiving::quantityRule() },
                      { cUnitCost, "Unit Cost", receiving::amountRule() },
                      { cLaborCost, "Labor Cost", receiving::labourRule() },
                      { cDiscount, "Discount", receiving::amountRule() } };
        for (const auto& c : cells) {
            // The message names both the field and the item, as in "Unit Cost of" followed by the
            // text in the item column, so the user can find the cell.
            const QString text = ui::refusalText(gridCA->TextMatrix(r, c.col),
                                                 QStringLiteral("%1 of %2").arg(QLatin1String(c.name), item), c.rule);
            if (!text.isEmpty())
                return text;
        }
    }
    // The same test for the percentages and totals outside the grid. Their texts go into the
    // header list in Save_CA through ui::shownNumber.
    const struct {
        QLineEdit* box;
        const char* name;
        ui::NumberRule rule;
    } boxes[] = { { txtDiscPerc, "discount percentage", receiving::percentRule() },
                  { txtVATPerc, "VAT percentage", receiving::percentRule() },
                  { txtFixedDisc, "fixed discount", receiving::amountRule() },
                  { txtTotalCost, "Total Cost", receiving::amountRule() },
                  { txtDiscount, "Discount", receiving::amountRule() },
                  { txtNetCost, "Net Cost", receiving::amountRule() },
                  { txtVAT, "VAT", receiving::amountRule() } };
    for (const auto& b : boxes) {
        const QString text = ui::refusalText(b.box->text(), QLatin1String(b.name), b.rule);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

// Stops at the first missing field and leaves its message in strErrorCADetail; the caller does the
// showing. On success strErrorCADetail is not touched.
bool frmcadetail::Validate_CA()
{
    if (txtIVNum[0]->text().trimmed().isEmpty()) {
        strErrorCADetail = QStringLiteral("Invoice Number not filled up.");
        return false;
    }
    if (cboDeliveryStatus->currentText().isEmpty()) {
        strErrorCADetail = QStringLiteral("Delivery Status not filled up.");
        return false;
    }
    // A blank order number passes only when both conditions hold: the report is ticked as manual
    // and gAllowManualRRWithoutPO is on. Either one alone still refuses.
    if (txtPONum->text().isEmpty() && !(chkIsManual->isChecked() && gAllowManualRRWithoutPO)) {
        strErrorCADetail = QStringLiteral("Item Purchase Order Number not filled up.");
        return false;
    }
    if (TXTerfnum->text().isEmpty() && isJobOrder) {
        strErrorCADetail = QStringLiteral("ERF Number is not filled up.");
        return false;
    }
    return true;
}

// Returns true without asking when remarks, delivery number, first invoice number and delivery
// status are all filled. If even one is blank the user is asked, and only the answer No gives
// false and moves the focus to the supplier box.
bool frmcadetail::Check_HeaderInfo()
{
    if (!txtRemark->text().trimmed().isEmpty() && !txtDRnum->text().trimmed().isEmpty() &&
        !txtIVNum[0]->text().trimmed().isEmpty() && !cboDeliveryStatus->currentText().isEmpty())
        return true;
    const QString text = QStringLiteral("Either one of the following is needed to enter.\r\n\r\n(a) No Invoice Number.\r\n"
                                        "(b) No Delivery Number.\r\n(c) No Delivery Status.\r\n(d) No remarks.\r\n\r\n"
                                        "Do you still want to proceed?");
    if (ui::MsgBox(text, ui::vbYesNo | ui::vbInformation, QStringLiteral("Message")) == ui::vbNo) {
        txtSupplierID->setFocus();
        return false;
    }
    return true;
}

// Writes the grid's lines for report caNum on gConn, inside the transaction the caller has open.
// Save_CA must have filled the cBackOrder column first and, for an edit, released the report's own
// order lines and deleted its old ones. An exception here leaves the whole save uncommitted,
// including lines already written by earlier turns of the loop.
void frmcadetail::Save_CADetail(const QString& caNum)
{
    clsAssetManager am;
    // This loop goes to the last row, one further than the checks do; a row with no text in the
    // item column is skipped and uses up no sequence number.
    for (int r = 1; r <= gridCA->Rows() - 1; ++r) {
        const auto cell = [&](int col) { return gridCA->TextMatrix(r, col); };
        if (cell(cItem).trimmed().isEmpty())
            continue;
        const QString sequence = am.GetAuto_CASequence();
        // The quantity is stored as a whole number within 32 bits. 2147483647 is the largest
        // accepted; 2147483648 throws before the line is written.
        const qint64 whole = ui::shownNumber(cell(cQtyReceived)).wholePart();
        if (whole > std::numeric_limits<qint32>::max() || whole < std::numeric_limits<qint32>::min())
            throw db::DbError(QStringLiteral("The quantity received of %1 is out of range.").arg(cell(cItem).trimmed()));
        // Anything but exactly "1", a blank included, is stored as not free.
        const QString isFree = cell(cIsFree).trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
        // The values are matched by position, so their order must stay in step with the structure
        // saveLine takes. The back order goes in twice, as the amount and as a flag: with 10
        // ordered and 7 received the amount is 3 and the flag "1"; with all 10 received the flag
        // is "0".
        receiving::saveLine(*gConn,
                            { caNum, sequence, cell(cPOSequence), cell(cRIVSequence), cell(cItemCode), cell(cUomID),
                              QString::number(whole), ui::shownNumber(cell(cUnitCost)).toString(), isFree, cell(cBackOrder),
                              ui::shownNumber(cell(cBackOrder)) != db::Currency() ? QStringLiteral("1") : QStringLiteral("0"),
                              cell(cRRType), isManual, cell(cSpecs), cell(cPropNum), txtPONum->text().trimmed(),
                              cell(cRequisitioner), cell(cDepartment), QString::number(transTypeCode()), cell(cItem),
                              ui::shownNumber(cell(cLaborCost)).toString() });
        // The order line is this report's now; one that another report took
        // meanwhile (or whose order was unposted) stops the save.
        if (!cell(cPOSequence).trimmed().isEmpty()) {
            // Lines without an order sequence have nothing to claim and skip this. Closed and
            // OverOwed end the save; any other state lets the line stand.
            const receiving::OrderLineClaim claim = receiving::claimOrderLine(*gConn, cell(cPOSequence), caNum);
            if (claim.state == receiving::OrderLineClaim::Closed)
                throw Refusal{ QStringLiteral("%1 of PO # %2 is no longer open for receiving: another receiving report took it "
                                              "or the order is no longer posted. Nothing was saved.")
                                   .arg(cell(cItem).trimmed(), txtPONum->text().trimmed()),
                               ui::vbExclamation, QStringLiteral("Message") };
            // For example, with 2 still owed and 3 received, the message says only 2 is owed and
            // that 3 cannot be received.
            if (claim.state == receiving::OrderLineClaim::OverOwed)
                throw Refusal{ QStringLiteral("Only %1 of %2 of PO # %3 is still owed after the other receiving reports; "
                                              "%4 cannot be received. Nothing was saved.")
                                   .arg(receiving::plainAmount(claim.owed), cell(cItem).trimmed(), txtPONum->text().trimmed(),
                                        receiving::plainAmount(claim.received)),
                               ui::vbExclamation, QStringLiteral("Message") };
        }
        // A job order received by hand: its repair is marked received; a line
        // typed in carries no order number of its own, the report's is taken.
        if (isManualJO)
            receiving::markRepairReceived(*gConn, cell(cERFNum),
                                          cell(cPONum).trimmed().isEmpty() ? txtPONum->text().trimmed() : cell(cPONum), caNum,
                                          gConn->serverNow());
    }
}

// Runs the checks from cheap to costly, then does all the writing in one transaction that may be
// repeated. Each failed check shows its message and returns with nothing written. The window
// closes only after a successful commit; after a refusal or an error it stays open with the user's
// entries.
void frmcadetail::Save_CA()
{
    const QString errorText = QStringLiteral("ERROR: %1 .Please Contact IRM/EDP for Assistance.");
    if (isJobOrder && TXTerfnum->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Equipment repair serial number is empty."), ui::vbInformation);
        return;
    }
    const QString deliveryID = deliveryStatusID();
    // Both tests are needed: the first catches no choice at all, the second a choice for which
    // deliveryStatusID has no ID to store.
    if (cboDeliveryStatus->currentIndex() < 0 || deliveryID.isEmpty()) {
        ui::MsgBox(QStringLiteral("Select Delivery Status."), ui::vbInformation);
        cboDeliveryStatus->setFocus();
        return;
    }
    // A number the window cannot take stops the save before anything is written.
    try {
        // Runs before firstRefusal, so the total boxes are checked, and later stored, as they
        // stand after the computation.
        ComputeAll();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbExclamation, caption());
        return;
    }
    const QString refused = firstRefusal();
    if (!refused.isEmpty()) {
        ui::MsgBox(refused, ui::vbExclamation, caption());
        return;
    }
    // Kept after firstRefusal so that a number breaking its rule is reported by field and item
    // before this general message.
    if (!Check_QtyReceived()) {
        ui::MsgBox(QStringLiteral("Invalid quantity received entered. It should be greater than zero (0)."), ui::vbExclamation,
                   QStringLiteral("Message"));
        return;
    }
    if (!Validate_CA() || gridCA->Rows() <= 2) {
        ui::MsgBox(strErrorCADetail, ui::vbInformation);
        return;
    }
    const QString manualFlag = chkIsManual->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    const bool isNew = action == QLatin1String("ADD");
    // Declared outside the lambda because the attempts share them and claimed is read after the
    // last one.
    QString number = txtCANum->text().trimmed();
    bool claimed = false;
    try {
        // Run again, a few times, when another workstation's save met this one.
        db::retrying(*gConn, [&] {
            // Each attempt starts over, since the one before it was not committed. For a new
            // report the box may still show the number of the failed attempt; a fresh one replaces
            // it further down.
            claimed = false;
            number = txtCANum->text().trimmed();
            db::Transaction t(*gConn);
            // Taken before the version claim and the line checks, so that what they find is read
            // under the lock.
            receiving::lockForSave(*gConn, isNew, number, txtPONum->text());
            // An edit holds its report only over the version this window loaded.
            if (!isNew) {
                try {
                    // m_loadedVersion stays the same through all attempts. A report changed
                    // elsewhere becomes a Refusal, so the user reads a plain message instead of
                    // the text that sends him to IRM/EDP.
                    docversion::claim(*gConn, docversion::kReceiving, number, m_loadedVersion);
                    claimed = true;
                } catch (const docversion::ChangedElsewhere& changed) {
                    throw Refusal{ ui::failureText(changed), ui::vbExclamation, QStringLiteral("Message") };
                }
            }
            // Every line: received no more than ordered, its back order, and the
            // earlier receipts of its order line no longer on back order.
            for (int r = 1; r <= gridCA->Rows() - 2; ++r) {
                const db::Currency ordered = ui::shownNumber(gridCA->TextMatrix(r, cQtyOrdered));
                const db::Currency received = ui::shownNumber(gridCA->TextMatrix(r, cQtyReceived));
                if (received > ordered) {
                    // The grid is not part of the transaction, so this correction stays after the
                    // refusal. With 10 ordered and 12 received the cell now shows 10, the save is
                    // refused, and the user can look at it and save again.
                    gridCA->setTextMatrix(r, cQtyReceived, gridCA->TextMatrix(r, cQtyOrdered));
                    throw Refusal{ QStringLiteral("The quantity received is greater than the quantity ordered."), ui::vbCritical,
                                   QStringLiteral("Error Description") };
                }
                // Save_CADetail reads this column for the amount and the flag, so it has to be
                // filled before the lines are written: 10 ordered less 7 received gives 3.
                gridCA->setTextMatrix(r, cBackOrder, receiving::plainAmount(ordered - received));
                // Done before Save_CADetail writes this report's lines, so the marks they bring
                // are set after the earlier ones are cleared.
                receiving::resetBackorder(*gConn, gridCA->TextMatrix(r, cPOSequence));
            }
            clsAssetManager am;
            if (isNew) {
                // Only a new report draws a number; an edit keeps the one in the box. The box is
                // filled at once, which is why both handlers below put "NEW" back when the save
                // fails.
                number = am.NewDocumentNumber(QStringLiteral("RECEIVE"));
                txtCANum->setText(number);
            }
            const auto day = [](const controls::DTPicker* p) { return vb::MdyText(p->Value()); };
            // The list has no field names: saveHeader receives the values by position, so adding,
            // dropping or moving one must be matched there.
            const QVariantList header{ number, day(dtCADate), txtIVNum[0]->text().trimmed(), day(dtIVDate),
                                       txtDRnum->text().trimmed(), day(dtDRDate), txtPONum->text().trimmed(),
                                       ui::shownNumber(txtTotalCost->text()).toString(),
                                       ui::shownNumber(txtDiscount->text()).toString(), ui::shownNumber(txtNetCost->text()).toString(),
                                       gEmployeeCode, QString(), deliveryID, txtRemark->text().trimmed(), day(dtWarrantyBDate),
                                       day(dtWarrantyEDate), day(dtDateReceived), gEmployeeCode, manualFlag,
                                       txtSupplierID->text().trimmed(), ui::shownNumber(txtVAT->text()).toString(),
                                       ui::shownNumber(txtVATPerc->text()).toString(), ui::shownNumber(txtDiscPerc->text()).toString(),
                                       TXTerfnum->text().trimmed(), ui::shownNumber(txtFixedDisc->text()).toString(),
                                       txtPRNum->text().trimmed(), QString::number(transTypeCode()) };
            receiving::saveHeader(*gConn, isNew, header);
            if (!isNew) {
                // Only while the report is open; its own order lines are freed
                // before its lines are written anew.
                receiving::releaseOwnOrderLines(*gConn, number);
                receiving::deleteLines(*gConn, number);
            }
            Save_CADetail(number);
            // All the report's invoice numbers go and the filled boxes are written again, so a
            // number the user cleared or changed does not linger. The first box is also stored in
            // the header.
            receiving::deleteInvoiceNumbers(*gConn, number);
            for (QLineEdit* b : txtIVNum)
                if (!b->text().trimmed().isEmpty())
                    receiving::saveInvoiceNumber(*gConn, number, txtDRnum->text().trimmed(), b->text().trimmed());
            SaveUserLog((isNew ? QStringLiteral("Added Certification of Acceptance Report : ")
                               : QStringLiteral("Edited Certification of Acceptance Report : ")) +
                        number);
            // A commit that lost its answer asks whether the report is saved.
            t.commit([&](db::Connection& c) {
                // A new report has no earlier version to compare with, hence nullopt; an edit
                // passes the version it was loaded at.
                return docversion::saved(c, docversion::kReceiving, number,
                                         isNew ? std::nullopt : std::optional<qint64>(m_loadedVersion));
            });
        });
        // Raised only once retrying has returned. Raising it inside the lambda would make a
        // repeated attempt claim a version that was not saved: loaded at 4, the second try would
        // ask for 5.
        if (claimed)
            ++m_loadedVersion; // the version this window saved
    } catch (const Refusal& r) {
        if (isNew)
            txtCANum->setText(QStringLiteral("NEW"));
        ui::MsgBox(r.text, r.style, r.title);
        return;
    } catch (const std::exception& e) {
        if (isNew)
            txtCANum->setText(QStringLiteral("NEW"));
        ui::showFailure(e, errorText, ui::vbExclamation);
        return;
    }
    ui::MsgBox(isJobOrder ? QStringLiteral("Job Order Details has been successfully saved.")
                          : QStringLiteral("RR Details has been successfully saved."),
               ui::vbInformation, QStringLiteral("Message"));
    // Set before Unload, so the flag is already up while the window closes.
    m_closeConfirmed = true;
    Unload();
    // The receiving list shows the open reports again, when it is open.
    commands::run(QStringLiteral("frmCAHeader.LoadOpenReports"));
}
