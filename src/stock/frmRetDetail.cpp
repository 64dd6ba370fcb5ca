/*
 * Enters a new purchase return or opens an existing one, depending on RTTrans and RTNUm, which the
 * opener must set before Form_Load runs. A new return starts with a proposed number and takes its
 * lines from the chosen invoice; an existing one loads its stored header and lines, with supplier
 * and invoice locked. Typing a return quantity recomputes the row's cost and the total. SaveReturn
 * reads the window into a header and lines, then writes them in one transaction that may be
 * repeated. m_editNumber and m_loadedVersion carry the identity and version of the return being
 * edited from load to save.
 */
#include "stock/frmRetDetail.h"

#include "foundation/column_limits.h"
#include "controls/dtpicker.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/retry.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "lookups/ctlGrid.h"
#include "stock/purchase_return_data.h"
#include "stock/stock_windows.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/named.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A cell the window filled from the database or computed itself.
db::Currency shownAmount(const QString& text) { return ui::shownNumber(text); }

// A cell typed by the user, read by its rule; one it refuses stops the save
// with the rule's message, naming the cell.
db::Currency typed(const QString& text, const QString& what, const ui::NumberRule& rule)
{
    const QString refused = ui::refusalText(text, what, rule);
    // Thrown as a database error so that a refused cell takes the same route as a failed save:
    // SaveReturn's catch shows the message and the window stays open.
    if (!refused.isEmpty())
        throw db::DbError(refused);
    // The value is optional and is dereferenced only after the refusal check above has accepted
    // the same text under the same rule.
    return *ui::readNumber(text, rule).value;
}

QString plain(const db::Currency& c) { return stock::plainNumber(c); }

} // namespace

frmRetDetail::frmRetDetail()
{
    setObjectName(QStringLiteral("frmRetDetail"));
    workingValues(RTTrans, RTNUm, m_editNumber, m_loadedVersion);
    setCaption(QStringLiteral("Purchase Return"));

    auto* heading = new QLabel(QStringLiteral("Purchase Return Details"), this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    heading->setFont(f);

    auto* details = new QGroupBox(QStringLiteral("Return Details"), this);
    details->setObjectName(QStringLiteral("fraReturnDetails"));
    RA_NAMED(txtRTNum, QLineEdit, details);
    txtRTNum->setReadOnly(true); // the number the save takes, never typed
    RA_NAMED(dtTransDate, controls::DTPicker, details);
    RA_NAMED(txtIVNum, QLineEdit, details);
    RA_NAMED(cmdInvoice, QPushButton, details)->setText(QStringLiteral("..."));
    RA_NAMED(txtSupplierID, QLineEdit, details);
    limitToColumns({ { txtIVNum, "tbFACAHeader", "IVNum" }, { txtSupplierID, "tbFACAHeader", "supplierID" } });
    RA_NAMED(txtSupplier, QLineEdit, details);
    RA_NAMED(cmdSupplier, QPushButton, details)->setText(QStringLiteral("..."));
    RA_NAMED(txtRemark, QPlainTextEdit, details);
    txtRemark->setFixedHeight(ui::twipsToPixelsY(700));
    auto* items = new QGroupBox(QStringLiteral("Items List"), this);
    items->setObjectName(QStringLiteral("fraItemsList"));
    RA_NAMED(gridRet, ctlGrid, items);
    RA_NAMED(txtTotalCost, QLineEdit, items);
    txtTotalCost->setReadOnly(true);
    RA_NAMED(cmdSave, QPushButton, this)->setText(QStringLiteral("&Save"));
    RA_NAMED(cmdReset, QPushButton, this)->setText(QStringLiteral("Reset"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("&Close"));
    RA_NAMED(cmdRefresh, QPushButton, this)->setText(QStringLiteral("Refresh"));
    // In a Qt dialog an auto-default button can answer the Enter key. Turning this off keeps Enter
    // in an entry field from starting a save, a reset or a lookup.
    for (QPushButton* b : { cmdInvoice, cmdSupplier, cmdSave, cmdReset, cmdClose, cmdRefresh })
        b->setAutoDefault(false);
    for (QPushButton* b : { cmdInvoice, cmdSupplier })
        b->setFixedWidth(ui::twipsToPixelsX(450));

    auto* g = new QGridLayout(details);
    g->addWidget(new QLabel(QStringLiteral("Purchase Return  #:"), details), 0, 0);
    g->addWidget(txtRTNum, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Date:"), details), 0, 3);
    g->addWidget(dtTransDate, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Invoice  #:"), details), 1, 0);
    g->addWidget(txtIVNum, 1, 1);
    g->addWidget(cmdInvoice, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Supplier:"), details), 2, 0);
    g->addWidget(txtSupplierID, 2, 1);
    g->addWidget(cmdSupplier, 2, 2);
    g->addWidget(txtSupplier, 2, 3, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Remarks:"), details), 3, 0, Qt::AlignTop);
    g->addWidget(txtRemark, 3, 1, 1, 4);
    g->setColumnStretch(3, 1);
    auto* il = new QVBoxLayout(items);
    il->addWidget(gridRet, 1);
    auto* total = new QHBoxLayout;
    total->addStretch(1);
    total->addWidget(new QLabel(QStringLiteral("Total Cost:"), items));
    total->addWidget(txtTotalCost);
    il->addLayout(total);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdRefresh);
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdReset);
    buttons->addWidget(cmdClose);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(heading);
    lay->addWidget(details);
    lay->addWidget(items, 1);
    lay->addLayout(buttons);
    resize(ui::twipsToPixelsX(11500), ui::twipsToPixelsY(8000));
    setMinimumSize(ui::twipsToPixelsX(10500), ui::twipsToPixelsY(7000));

    connect(cmdInvoice, &QPushButton::clicked, this, &frmRetDetail::cmdInvoice_Click);
    connect(cmdSupplier, &QPushButton::clicked, this, &frmRetDetail::cmdSupplier_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmRetDetail::cmdSave_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmRetDetail::cmdReset_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmRetDetail::cmdRefresh_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    connect(gridRet, &ctlGrid::AfterValidate, this, &frmRetDetail::gridRet_AfterValidate);
}

void frmRetDetail::Form_Load()
{
    // Done before any database read, so a load that fails still leaves a grid with headings and
    // one blank row.
    InitializeReturnGrid();
    txtRTNum->setEnabled(false);
    try {
        // Version 0 stands for a return without a loaded header; LoadReturnHeader replaces it when
        // the header is found.
        m_loadedVersion = 0;
        if (RTTrans.toUpper() == QLatin1String("NEW")) {
            // An empty edit number marks a new return. The save passes it on together with the
            // header, so a number left from an earlier edit must not survive here.
            m_editNumber.clear();
            // Only a proposal: another workstation may take the number first, and the save reports
            // the one it really used.
            txtRTNum->setText(GetNextRTNum());
            dtTransDate->setValue(vb::CDate(gServerDate2));
            txtTotalCost->setText(QStringLiteral("0"));
        } else {
            // Must be set before the two loads below, since both read the return number from this
            // box.
            txtRTNum->setText(RTNUm);
            m_editNumber = RTNUm.trimmed();
            // A stored return keeps its supplier and invoice, and Reset would replace its number
            // with a new one. The list type is spelled out because line edits and buttons have no
            // common type the compiler would deduce.
            for (QWidget* w : std::initializer_list<QWidget*>{ txtSupplierID, txtSupplier, cmdSupplier, txtIVNum, cmdInvoice, cmdReset })
                w->setEnabled(false);
            LoadReturnHeader();
            LoadReturnLines();
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
}

void frmRetDetail::InitializeReturnGrid()
{
    gridRet->grdGrid->Clear();
    gridRet->setCols(8);
    // The heading plus one blank data row. SaveReturn recognises a grid without lines by that
    // blank row.
    gridRet->setRows(2);
    const char* headings[] = { "", "CA Num", "Item ID", "Item", "Recieved Qty", "Unit Cost", "Return Qty", "Return Cost" };
    const int widths[] = { 100, 1500, 1200, 2500, 1500, 1500, 1500, 1500 };
    for (int c = 0; c < 8; ++c) {
        gridRet->SetText(0, c, QLatin1String(headings[c]));
        gridRet->SetColWidth(c, widths[c]);
        // Only column 6, the return quantity, can be typed in. The other columns come from the
        // database or from gridRet_AfterValidate, which is why they are read with shownAmount and
        // not checked as input.
        gridRet->SetColumnLock(c, c != 6);
    }
    gridRet->SetColumnFilter(6, ctlGrid::FilterSignedNumber);
    gridRet->SetColumnRule(6, ui::quantityRule()); // the returned quantity as the save reads it
}

QString frmRetDetail::GetNextRTNum() { return stock::proposeReturnNumber(*gConn); }

void frmRetDetail::fillLines(db::Recordset& rs, const char* itemField)
{
    // No rows leaves the grid as it was, so callers rely on InitializeReturnGrid having run
    // before.
    if (rs.isEmpty())
        return;
    // One row more than the records, for the heading: 3 lines make 4 rows, filled from 1 to 3.
    gridRet->setRows(rs.recordCount() + 1);
    int r = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
        gridRet->SetText(r, 1, rs.field(QStringLiteral("CANum")).text());
        gridRet->SetText(r, 2, rs.field(QStringLiteral("ItemID")).text());
        // The caller names this column because it is the one field the invoice query and the
        // return query do not spell alike.
        gridRet->SetText(r, 3, rs.field(QLatin1String(itemField)).text());
        gridRet->SetText(r, 4, plain(rs.field(QStringLiteral("Quantity")).toCurrency()));
        gridRet->SetText(r, 5, plain(rs.field(QStringLiteral("UnitCost")).toCurrency()));
        gridRet->SetText(r, 6, plain(rs.field(QStringLiteral("RetQty")).toCurrency()));
        gridRet->SetText(r, 7, plain(rs.field(QStringLiteral("RetCost")).toCurrency()));
    }
}

void frmRetDetail::LoadInvoiceLines()
{
    // Clears the grid before the query, so return quantities already typed are lost and an invoice
    // without lines shows a blank row.
    InitializeReturnGrid();
    db::Recordset rs = stock::loadInvoiceLines(*gConn, txtSupplierID->text(), txtIVNum->text());
    fillLines(rs, "item");
}

void frmRetDetail::LoadReturnHeader()
{
    const db::Recordset rs = stock::loadReturnHeader(*gConn, txtRTNum->text());
    // When no header is found the boxes stay as they were and the version stays 0.
    if (rs.isEmpty())
        return;
    // Kept from the moment of loading and handed back unchanged in the header at save, so the save
    // knows which state of the return the user was looking at.
    m_loadedVersion = rs.field(QStringLiteral("RowVersion")).toLongLong();
    dtTransDate->setValue(rs.field(QStringLiteral("TransDate")).toDate());
    txtSupplierID->setText(rs.field(QStringLiteral("SupplierID")).text());
    txtSupplier->setText(rs.field(QStringLiteral("SupplierName")).text());
    txtRemark->setPlainText(rs.field(QStringLiteral("Purpose")).text());
    txtTotalCost->setText(plain(rs.field(QStringLiteral("TotalCost")).toCurrency()));
    txtIVNum->setText(rs.field(QStringLiteral("IVnum")).text());
}

void frmRetDetail::LoadReturnLines()
{
    db::Recordset rs = stock::loadReturnLines(*gConn, txtRTNum->text());
    fillLines(rs, "Item");
}

void frmRetDetail::cmdSupplier_Click()
{
    clsAssetManager a;
    if (a.BrowseSupplier(txtSupplierID->text().trimmed(), gSettingQSF)) {
        txtSupplierID->setText(a.Code);
        txtSupplier->setText(a.Description);
    } else {
        // A lookup without a result clears code and name together, so the name never belongs to a
        // different code.
        txtSupplierID->clear();
        txtSupplier->clear();
    }
}

void frmRetDetail::cmdInvoice_Click()
{
    clsAssetManager a;
    // Without a pick only the invoice is cleared; the supplier stays and can narrow the next
    // lookup.
    if (!a.BrowseCA_forReturn(txtSupplierID->text().trimmed(), txtIVNum->text().trimmed())) {
        txtIVNum->clear();
        return;
    }
    // The invoice decides the supplier, so all three boxes are filled from the pick. This has to
    // precede LoadInvoiceLines, which queries by the texts of the supplier and invoice boxes.
    txtIVNum->setText(a.Code);
    txtSupplierID->setText(a.ResultCode2());
    txtSupplier->setText(a.Description);
    try {
        LoadInvoiceLines();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
}

void frmRetDetail::cmdRefresh_Click()
{
    try {
        // Reads the lines again for the supplier and invoice now in the boxes, discarding typed
        // quantities.
        LoadInvoiceLines();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
}

void frmRetDetail::cmdReset_Click()
{
    InitializeReturnGrid();
    // Only the number needs the database. If that fails, the message is shown and the remaining
    // fields are still cleared, while the old number stays in its box.
    try {
        txtRTNum->setText(GetNextRTNum());
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
    for (QLineEdit* e : { txtSupplierID, txtSupplier, txtIVNum })
        e->clear();
    txtRemark->clear();
    txtTotalCost->setText(QStringLiteral("0"));
}

void frmRetDetail::gridRet_AfterValidate()
{
    const int r = gridRet->Row();
    try {
        if (r >= 1) {
            // A return quantity that is no whole count gives no cost; the save says why.
            const auto qty = ui::readNumber(gridRet->GetText(r, 6), ui::quantityRule()).value;
            // Unit cost 12.50 and quantity 3 give a cost of 37.50. For a quantity the rule
            // refuses, the cell is blanked so that no cost from the previous quantity remains.
            gridRet->SetText(r, 7, qty ? plain(shownAmount(gridRet->GetText(r, 5)) * *qty) : QString());
        }
        // The total is added up afresh and not adjusted by the difference, so corrections cannot
        // drift: rows of 37.50 and 10 give 47.50, and after the first drops to 25 the sum is 35.
        db::Currency total;
        for (int i = 1; i < gridRet->Rows(); ++i)
            total += shownAmount(gridRet->GetText(i, 7));
        // Written only once the whole sum succeeded. An overflow on the way leaves the previous
        // total on display.
        txtTotalCost->setText(plain(total));
    } catch (const db::AmountOverflow& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbExclamation, caption());
    }
}

bool frmRetDetail::SaveReturn()
{
    // A blank CA number in the first data row means no invoice lines are loaded, so there is
    // nothing to save.
    if (gridRet->GetText(1, 1).trimmed().isEmpty())
        return false;
    QString saved;
    const QString shown = txtRTNum->text().trimmed();
    try {
        stock::ReturnHeader h;
        h.date = dtTransDate->Value();
        h.supplierId = txtSupplierID->text();
        h.purpose = txtRemark->toPlainText();
        h.invoice = txtIVNum->text();
        // Everything typed is read and checked before the transaction opens, so a refused value
        // never reaches the database. Header and lines are built once, and a repeated attempt
        // writes the same values.
        h.total = typed(txtTotalCost->text(), QStringLiteral("Total Cost"), ui::amountRule());
        h.version = m_loadedVersion;
        QVector<stock::ReturnLine> lines;
        for (int r = 1; r < gridRet->Rows(); ++r) {
            // Rows without an item code, such as the blank starting row, are no return lines.
            if (gridRet->GetText(r, 2).trimmed().isEmpty())
                continue;
            stock::ReturnLine l;
            l.caNum = gridRet->GetText(r, 1);
            l.itemId = gridRet->GetText(r, 2);
            // Used only in the refusal message; the item code stands in when the description is
            // blank.
            const QString item = gridRet->GetText(r, 3).trimmed().isEmpty() ? l.itemId.trimmed() : gridRet->GetText(r, 3).trimmed();
            l.quantity = shownAmount(gridRet->GetText(r, 4));
            l.unitCost = shownAmount(gridRet->GetText(r, 5));
            l.retQty = typed(gridRet->GetText(r, 6), QStringLiteral("Return Qty of %1").arg(item), ui::quantityRule());
            // Computed from the two amounts just read and not taken from column 7, which holds
            // only display text.
            l.retCost = l.unitCost * l.retQty;
            lines << l;
        }
        // Run again, a few times, when another workstation's save met this one.
        db::retrying(*gConn, [&] {
            // The transaction is created inside the repeated block, so each attempt begins its own
            // and does not continue one that failed.
            db::Transaction t(*gConn);
            // Each attempt may take a different number; the one from the last attempt is what
            // remains in saved.
            saved = stock::saveReturn(*gConn, h, lines, m_editNumber, gEmployeeCode);
            t.commit([&](db::Connection& c) { return stock::returnSaved(c, h, m_editNumber, saved); });
        });
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("Saving not successful. %1"), ui::vbCritical, caption());
        return false;
    }
    // Reached only after the commit. cmdSave_Click compares this text with the earlier one to see
    // whether the number changed.
    txtRTNum->setText(saved);
    return true;
}

void frmRetDetail::cmdSave_Click()
{
    if (ui::MsgBox(QStringLiteral("Continue to Save this transaction?"), ui::vbQuestion | ui::vbYesNo, caption()) != ui::vbYes)
        return;
    // Must be read before SaveReturn, which overwrites the box with the number actually used.
    const QString shown = txtRTNum->text().trimmed();
    // On failure the window stays open with the entries intact, so the user can correct them and
    // save again.
    if (!SaveReturn())
        return;
    QString message = QStringLiteral("Return Stock entry saved.");
    // If 15 was shown and 16 was saved, the message names both, because the user may already have
    // noted down the first.
    if (txtRTNum->text().trimmed() != shown)
        message += QStringLiteral(" It was saved as number %1 (number %2 was taken meanwhile).").arg(txtRTNum->text().trimmed(), shown);
    ui::MsgBox(message, ui::vbInformation, caption());
    Unload();
}
