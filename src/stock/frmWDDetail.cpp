/*
 * Enters, edits and saves one stock document, either a withdrawal (class WD) or a return of issued
 * items. Form_Load prepares a new document or lets LoadDocument fill the window from the database.
 * Items pass from the entry boxes through cmdAdd_Click into the grid, which holds the lines as
 * text until cmdSave_Click reads them back. m_editNumber and m_loadedVersion carry the identity of
 * a loaded document to the save, and ResetWindow clears both so that the next save stores a new
 * one. The caller has to set Trans, TransClass and TransNum before the window loads.
 */
#include "stock/frmWDDetail.h"

#include "foundation/column_limits.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/connection.h"
#include "db/retry.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "stock/stock_windows.h"
#include "stock/withdrawal_data.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/named.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

using controls::FlexGrid;

namespace {

// Amounts in the grid and the total box are written through this, and number() reads them back, so
// the two must agree on the format.
QString money(db::Currency v) { return ui::moneyText(v); }

// A cell or box the window wrote itself, or one read by its rule already.
db::Currency number(const QString& text) { return ui::shownNumber(text); }

} // namespace

frmWDDetail::frmWDDetail()
{
    setObjectName(QStringLiteral("frmWDDetail"));
    workingValues(Trans, TransClass, TransNum, m_editNumber, m_loadedVersion);
    setCaption(QStringLiteral("Stock Withdrawals"));

    RA_NAMED(lblHeader, QLabel, this)->setText(QStringLiteral("STOCK WITHDRAWAL DETAILS"));
    QFont heading = lblHeader->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 4);
    lblHeader->setFont(heading);

    auto* kinds = new QHBoxLayout;
    const char* kindCaptions[] = { "In House", "Purchase Return" };
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(QLatin1String(kindCaptions[i]), this);
        // The position in optTransType is the kind's index used throughout: 0 gives the kind
        // "OUT", 1 gives "PR".
        o->setObjectName(QStringLiteral("optTransType_%1").arg(i));
        optTransType << o;
        kinds->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this, i] { optTransType_Click(i); });
    }
    // Does not run optTransType_Click, because clicked is not emitted by setChecked. Form_Load and
    // LoadDocument call the handler themselves to set m_kind and enable the right boxes.
    optTransType[0]->setChecked(true);
    kinds->addStretch(1);

    RA_NAMED(txtWDNum, QLineEdit, this);
    txtWDNum->setReadOnly(true); // the number the save takes, never typed
    RA_NAMED(dtTransferDate, controls::DTPicker, this);
    RA_NAMED(dtTransDate, controls::DTPicker, this);
    RA_NAMED(txtPropNo, QLineEdit, this);
    RA_NAMED(txtProp, QLineEdit, this);
    RA_NAMED(cmdPropNo, QPushButton, this)->setText(QStringLiteral("..."));
    RA_NAMED(txtEmpID, QLineEdit, this);
    RA_NAMED(txtEmp, QLineEdit, this);
    RA_NAMED(cmdEmp, QPushButton, this)->setText(QStringLiteral("..."));
    RA_NAMED(txtDeptID, QLineEdit, this);
    RA_NAMED(txtDept, QLineEdit, this);
    RA_NAMED(cmdDept, QPushButton, this)->setText(QStringLiteral("..."));
    RA_NAMED(txtSupplierID, QLineEdit, this);
    RA_NAMED(txtSupplier, QLineEdit, this);
    RA_NAMED(cmdSupplier, QPushButton, this)->setText(QStringLiteral("..."));
    RA_NAMED(txtPurpose, QLineEdit, this);
    RA_NAMED(txtReturnOf, QLineEdit, this);
    txtReturnOf->setReadOnly(true);
    RA_NAMED(cmdReturnOf, QPushButton, this)->setText(QStringLiteral("..."));
    // Withdrawals and returns of issued items keep the same lengths.
    limitToColumns({ { txtPropNo, "tbFAWDHeader", "PropNum" }, { txtEmpID, "tbFAWDHeader", "EmpID" },
                     { txtDeptID, "tbFAWDHeader", "DeptID" }, { txtSupplierID, "tbFAWDHeader", "SupplierID" } });

    auto* fraEntry = new QGroupBox(QStringLiteral("Items Entry"), this);
    fraEntry->setObjectName(QStringLiteral("fraItemsEntry"));
    RA_NAMED(txtItemID, QLineEdit, fraEntry);
    RA_NAMED(txtItem, QLineEdit, fraEntry);
    RA_NAMED(cmdItem, QPushButton, fraEntry)->setText(QStringLiteral("..."));
    RA_NAMED(txtquantity, QLineEdit, fraEntry);
    RA_NAMED(txtUnitCost, QLineEdit, fraEntry);
    RA_NAMED(txtWDCost, QLineEdit, fraEntry);
    RA_NAMED(txtOnHand, QLineEdit, fraEntry);
    txtOnHand->setReadOnly(true);
    txtWDCost->setReadOnly(true);
    RA_NAMED(cmdAdd, QPushButton, fraEntry)->setText(QStringLiteral("&ADD"));

    auto* fraList = new QGroupBox(QStringLiteral("Items List"), this);
    fraList->setObjectName(QStringLiteral("fraItemsList"));
    RA_NAMED(gridRIV, FlexGrid, fraList);
    gridRIV->setSelectionMode(FlexGrid::flexSelectionByRow);
    gridRIV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RA_NAMED(txtTotalCost, QLineEdit, this);
    txtTotalCost->setReadOnly(true);
    RA_NAMED(cmdRemove, QPushButton, this)->setText(QStringLiteral("&Remove Item"));
    RA_NAMED(cmdSave, QPushButton, this)->setText(QStringLiteral("&SAVE"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("&CLOSE"));
    // In a dialog, Qt makes push buttons auto-default, and Enter in a text box would then press
    // one of them.
    for (QPushButton* b : { cmdPropNo, cmdEmp, cmdDept, cmdSupplier, cmdItem, cmdAdd, cmdRemove, cmdSave, cmdClose, cmdReturnOf })
        b->setAutoDefault(false);

    auto* head = new QGridLayout;
    int row = 0;
    // Adds one labelled row and moves the shared row counter on. A null name or button leaves its
    // column empty.
    const auto pair = [&](const char* label, QWidget* code, QWidget* name, QWidget* button) {
        head->addWidget(new QLabel(QLatin1String(label), this), row, 0);
        head->addWidget(code, row, 1);
        if (name)
            head->addWidget(name, row, 2);
        if (button)
            head->addWidget(button, row, 3);
        ++row;
    };
    pair("Transfer Number:", txtWDNum, nullptr, nullptr);
    // Laid out by hand because the label needs an object name: Form_Load finds it by that name to
    // hide it for withdrawals.
    auto* returnOfLabel = new QLabel(QStringLiteral("Withdrawal No.:"), this);
    returnOfLabel->setObjectName(QStringLiteral("lblReturnOf"));
    head->addWidget(returnOfLabel, row, 0);
    head->addWidget(txtReturnOf, row, 1);
    head->addWidget(cmdReturnOf, row, 3);
    ++row;
    pair("Transfer Date:", dtTransferDate, nullptr, nullptr);
    pair("Transaction Date: ", dtTransDate, nullptr, nullptr);
    pair("Property No.:", txtPropNo, txtProp, cmdPropNo);
    pair("Accountable Employee:", txtEmpID, txtEmp, cmdEmp);
    pair("Department:", txtDeptID, txtDept, cmdDept);
    pair("Supplier:", txtSupplierID, txtSupplier, cmdSupplier);
    head->addWidget(new QLabel(QStringLiteral("Purpose:"), this), row, 0);
    head->addWidget(txtPurpose, row, 1, 1, 3);
    head->setColumnStretch(2, 1);

    auto* entry = new QGridLayout(fraEntry);
    entry->addWidget(new QLabel(QStringLiteral("Item Name:"), fraEntry), 0, 0);
    entry->addWidget(txtItemID, 0, 1);
    entry->addWidget(cmdItem, 0, 2);
    entry->addWidget(txtItem, 0, 3, 1, 5);
    const std::pair<const char*, QLineEdit*> numbers[] = {
        { "Quantity:", txtquantity }, { "Unit Cost:", txtUnitCost }, { "WD Cost:", txtWDCost }, { "On Hand: ", txtOnHand } };
    // Each label and box takes two columns, so the four pairs fill columns 0 to 7 and the Add
    // button lands in column 8.
    int col = 0;
    for (const auto& [label, box] : numbers) {
        entry->addWidget(new QLabel(QLatin1String(label), fraEntry), 1, col++);
        entry->addWidget(box, 1, col++);
    }
    entry->addWidget(cmdAdd, 1, col);

    auto* list = new QVBoxLayout(fraList);
    list->addWidget(gridRIV);
    list->addWidget(new QLabel(QStringLiteral("To edit Items on List, double-click the item from the Items List."), fraList));
    auto* totals = new QHBoxLayout;
    totals->addWidget(cmdRemove);
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Total Cost"), this));
    totals->addWidget(txtTotalCost);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lblHeader);
    lay->addLayout(kinds);
    lay->addLayout(head);
    lay->addWidget(fraEntry);
    lay->addWidget(fraList, 1);
    lay->addLayout(totals);
    lay->addLayout(buttons);
    resize(ui::twipsToPixelsX(10500), ui::twipsToPixelsY(9000));

    for (QLineEdit* box : { txtquantity, txtUnitCost, txtWDCost, txtOnHand })
        box->setMinimumWidth(ui::twipsToPixelsX(1100));
    txtItemID->setMinimumWidth(ui::twipsToPixelsX(1300));
    for (QPushButton* b : { cmdPropNo, cmdEmp, cmdDept, cmdSupplier, cmdItem, cmdReturnOf })
        b->setFixedWidth(ui::twipsToPixelsX(450));
    setMinimumSize(ui::twipsToPixelsX(9000), ui::twipsToPixelsY(8000));
    // Sends the keys and focus changes of these two boxes through eventFilter, which limits typing
    // and refreshes the cost.
    for (QLineEdit* box : { txtquantity, txtUnitCost })
        box->installEventFilter(this);
    connect(cmdPropNo, &QPushButton::clicked, this, &frmWDDetail::cmdPropNo_Click);
    connect(cmdEmp, &QPushButton::clicked, this, &frmWDDetail::cmdEmp_Click);
    connect(cmdDept, &QPushButton::clicked, this, &frmWDDetail::cmdDept_Click);
    connect(cmdItem, &QPushButton::clicked, this, &frmWDDetail::cmdItem_Click);
    connect(cmdReturnOf, &QPushButton::clicked, this, &frmWDDetail::cmdReturnOf_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmWDDetail::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmWDDetail::cmdRemove_Click);
    connect(gridRIV, &FlexGrid::DblClick, this, &frmWDDetail::gridRIV_DblClick);
    connect(cmdSave, &QPushButton::clicked, this, &frmWDDetail::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

// Enables or disables a control and recolours its background to match: white when open, the button
// colour when closed.
void frmWDDetail::objEnab(QWidget* control, bool on)
{
    control->setEnabled(on);
    QPalette p = control->palette();
    p.setColor(QPalette::Base, on ? ui::vbColor(0xFFFFFF) : QApplication::palette().color(QPalette::Button));
    control->setPalette(p);
}

// Any class other than WD, whatever its case, is handled as a return throughout the window.
bool frmWDDetail::isWithdrawal() const { return TransClass.toUpper() == QLatin1String("WD"); }

QString frmWDDetail::classCaption() const
{
    return isWithdrawal() ? QStringLiteral("Stock Withdrawals") : QStringLiteral("Return Issued Items to Stocks");
}

// Only a proposal for display. The save settles the final number, which may differ when another
// user saves first.
QString frmWDDetail::getNewWDNum() { return stock::proposeNumber(*gConn, QStringLiteral("WD")); }

// A return proposes the next return number (its own series).
QString frmWDDetail::nextNumber() { return isWithdrawal() ? getNewWDNum() : stock::proposeNumber(*gConn, QStringLiteral("RT")); }

// The three inputs are put in capitals first, since the tests that follow compare with capital
// text. Any Trans other than NEW opens an existing document. A failure is reported and the window
// stays open.
void frmWDDetail::Form_Load()
{
    Trans = Trans.toUpper();
    TransClass = TransClass.toUpper();
    TransNum = TransNum.toUpper();
    // The row for the withdrawal being returned applies to returns, so a withdrawal hides its
    // label, box and button together.
    for (QWidget* w : { static_cast<QWidget*>(txtReturnOf), static_cast<QWidget*>(cmdReturnOf),
                        static_cast<QWidget*>(findChild<QLabel*>(QStringLiteral("lblReturnOf"))) })
        w->setVisible(!isWithdrawal());
    try {
        if (Trans == QLatin1String("NEW")) {
            optTransType[0]->setChecked(true);
            optTransType_Click(0);
            const QDate today = vb::CDate(gServerDate2);
            dtTransferDate->setValue(today);
            dtTransDate->setValue(today);
            ClearItemEntry();
            PrepareGrid();
            setCaption(classCaption());
            txtWDNum->setText(nextNumber());
            txtTotalCost->setText(money(db::Currency()));
        } else {
            // Must come before LoadDocument: it clears the edit number and version that the load
            // then sets, and prepares the grid the lines are written into.
            ResetWindow();
            setCaption(classCaption());
            LoadDocument();
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
    // Done last, after either branch has set the caption for the class.
    lblHeader->setText(caption());
}

// Fills the window from the stored header and lines. The total shown comes from the header until a
// change in the grid makes ComputeTotal add up the lines.
void frmWDDetail::LoadDocument()
{
    db::Recordset h = stock::loadHeader(*gConn, TransClass, TransNum);
    if (!h.isEmpty()) {
        // "OUT" selects the first kind; any other stored type selects the second.
        const int index = h.field(QStringLiteral("TransType")).text().trimmed() == QLatin1String("OUT") ? 0 : 1;
        optTransType[index]->setChecked(true);
        optTransType_Click(index);
        txtWDNum->setText(TransNum);
        // A filled edit number tells the save which document to replace, and the row version read
        // with it goes back to the save in h.version.
        m_editNumber = TransNum.trimmed();
        m_loadedVersion = h.field(QStringLiteral("RowVersion")).toLongLong();
        dtTransferDate->setValue(h.field(QStringLiteral("TransferDate")).toDate());
        dtTransDate->setValue(h.field(QStringLiteral("Transdate")).toDate());
        txtPropNo->setText(h.field(QStringLiteral("propNum")).text());
        txtProp->setText(h.field(QStringLiteral("Prop")).text());
        txtEmpID->setText(h.field(QStringLiteral("EmpID")).text());
        txtEmp->setText(h.field(QStringLiteral("employeename")).text());
        txtDeptID->setText(h.field(QStringLiteral("DeptId")).text());
        txtDept->setText(h.field(QStringLiteral("department")).text());
        txtSupplierID->setText(h.field(QStringLiteral("supplierID")).text());
        txtSupplier->setText(h.field(QStringLiteral("Supplier")).text());
        txtTotalCost->setText(money(h.field(QStringLiteral("totalCost")).toCurrency()));
        txtPurpose->setText(h.field(QStringLiteral("Purpose")).text());
        txtReturnOf->setText(h.field(QStringLiteral("WDNum")).text().trimmed());
    }
    db::Recordset l = stock::loadLines(*gConn, TransClass, TransNum);
    // Leaves the headings and the blank row from PrepareGrid, where the first added item will go.
    if (l.isEmpty())
        return;
    gridRIV->setRows(l.recordCount() + 1);
    int r = 1;
    for (l.moveFirst(); !l.eof(); l.moveNext(), ++r) {
        gridRIV->setTextMatrix(r, 1, l.field(QStringLiteral("ItemID")).text());
        gridRIV->setTextMatrix(r, 2, l.field(QStringLiteral("item")).text());
        gridRIV->setTextMatrix(r, 3, l.field(QStringLiteral("Quantity")).text());
        // The field names do not match the headings: the stored UnitCost goes under "WD Cost",
        // which is the cost of the whole line, and CurUnitCost goes under "Unit Cost".
        gridRIV->setTextMatrix(r, 4, money(l.field(QStringLiteral("UnitCost")).toCurrency()));
        gridRIV->setTextMatrix(r, 5, money(l.field(QStringLiteral("CurUnitCost")).toCurrency()));
    }
}

// Zeros rather than blanks, so that the number boxes hold readable values from the start.
void frmWDDetail::ClearItemEntry()
{
    txtItemID->clear();
    txtItem->clear();
    for (QLineEdit* b : { txtquantity, txtWDCost, txtUnitCost, txtOnHand })
        b->setText(QStringLiteral("0"));
}

// Leaves a heading row and one blank row. cmdAdd_Click fills that blank row first, and
// cmdRemove_Click keeps at least one such row in place.
void frmWDDetail::PrepareGrid()
{
    gridRIV->Clear();
    gridRIV->setCols(6);
    gridRIV->setRows(2);
    const char* headings[] = { "", "Item ID", "Item", "Quantity", "WD Cost", "Unit Cost" };
    const double widths[] = { 100, 500, 1200, 1000, 1500, 1300 };
    for (int c = 0; c < 6; ++c) {
        gridRIV->setTextMatrix(0, c, QLatin1String(headings[c]));
        gridRIV->setColWidth(c, widths[c]);
    }
}

// Ready for the next document: a save after it stores a new one.
void frmWDDetail::ResetWindow()
{
    const QDate today = vb::CDate(gServerDate2);
    dtTransferDate->setValue(today);
    dtTransDate->setValue(today);
    txtWDNum->setText(nextNumber());
    m_editNumber.clear();
    m_loadedVersion = 0;
    for (QLineEdit* b : { txtPropNo, txtEmpID, txtEmp, txtDeptID, txtDept, txtSupplierID, txtSupplier, txtReturnOf })
        b->clear();
    ClearItemEntry();
    PrepareGrid();
    txtTotalCost->setText(money(db::Currency()));
}

// Marks the chosen kind in bold red, stores it in m_kind for the save, and opens the boxes that
// belong to it. It does not tick the radio button, so callers from code do that as well.
void frmWDDetail::optTransType_Click(int index)
{
    for (int i = 0; i < optTransType.size(); ++i) {
        QFont f = optTransType[i]->font();
        f.setBold(i == index);
        optTransType[i]->setFont(f);
        optTransType[i]->setStyleSheet(i == index ? QStringLiteral("color: rgb(255, 0, 0);") : QStringLiteral("color: black;"));
    }
    // The kinds' groups as they have always been: "Purchase Return" opens the
    // asset, employee and department, "In House" the supplier.
    const bool purchaseReturn = index == 1;
    m_kind = purchaseReturn ? QStringLiteral("PR") : QStringLiteral("OUT");
    for (QWidget* w : { static_cast<QWidget*>(txtPropNo), static_cast<QWidget*>(cmdPropNo), static_cast<QWidget*>(txtProp),
                        static_cast<QWidget*>(txtEmpID), static_cast<QWidget*>(cmdEmp), static_cast<QWidget*>(txtEmp),
                        static_cast<QWidget*>(txtDeptID), static_cast<QWidget*>(cmdDept), static_cast<QWidget*>(txtDept) })
        objEnab(w, purchaseReturn);
    for (QWidget* w : { static_cast<QWidget*>(txtSupplierID), static_cast<QWidget*>(cmdSupplier),
                        static_cast<QWidget*>(txtSupplier) })
        objEnab(w, !purchaseReturn);
}

// Closing the browser without a choice blanks both boxes, so the code and its description stay a
// pair. The employee and department pickers work the same way.
void frmWDDetail::cmdPropNo_Click()
{
    clsAssetManager a;
    const bool picked = a.BrowsePropNumItemName(QString());
    txtPropNo->setText(picked ? a.Code : QString());
    txtProp->setText(picked ? a.Description : QString());
}

void frmWDDetail::cmdEmp_Click()
{
    clsAssetManager a;
    const bool picked = a.BrowseEmployee(QString());
    txtEmpID->setText(picked ? a.Code : QString());
    txtEmp->setText(picked ? a.Description : QString());
}

void frmWDDetail::cmdDept_Click()
{
    clsAssetManager a;
    const bool picked = a.BrowseDepartmentS(QString(), QString());
    txtDeptID->setText(picked ? a.Code : QString());
    txtDept->setText(picked ? a.Description : QString());
}

void frmWDDetail::cmdItem_Click()
{
    clsAssetManager a;
    if (a.BrowseItemCode(QString(), gUseInventoryMasters, QString(), false)) {
        txtItemID->setText(a.Code);
        txtItem->setText(a.Description);
        // The picked item brings its own unit cost, which the user may still change before adding.
        txtUnitCost->setText(a.ResultCode7());
        try {
            // No stock figure and a failed query both show 0, so a lookup problem does not undo
            // the pick.
            txtOnHand->setText(QString::number(stock::onHand(*gConn, a.Code).value_or(0)));
        } catch (const std::exception&) {
            txtOnHand->setText(QStringLiteral("0"));
        }
        // Setting the text from code causes no focus change, so the withdrawal cost has to be
        // refreshed here.
        ValidateCostBox(txtUnitCost);
    } else {
        txtItemID->clear();
        txtItem->clear();
        txtUnitCost->setText(QStringLiteral("0"));
        txtOnHand->setText(QStringLiteral("0"));
    }
}

void frmWDDetail::cmdReturnOf_Click()
{
    // Unlike the other pickers, closing this one without a choice keeps the number already shown.
    clsAssetManager a;
    if (a.BrowseWD_forReturn(QString()))
        txtReturnOf->setText(a.Code.trimmed());
}

// Watches the quantity and unit cost boxes. Returning true swallows a key and false lets the box
// have it: digits, one decimal point and the listed editing keys pass, while letters and a minus
// sign do not. Text pasted from the context menu does not come through here, so cmdAdd_Click
// checks the whole text again.
bool frmWDDetail::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (ui::isEnterKey(k->key())) {
            // Enter works like Tab in these boxes and goes no further.
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete || k->key() == Qt::Key_Left ||
            k->key() == Qt::Key_Right || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab ||
            k->key() == Qt::Key_Home || k->key() == Qt::Key_End)
            return false;
        const QString t = k->text();
        if (t.size() == 1 && t[0].isDigit())
            return false;
        if (t == QLatin1String(".") && !box->text().contains(QLatin1Char('.')))
            return false;
        return true;
    }
    // Falls through to the base class instead of returning true, because the box still needs the
    // event to finish losing focus.
    if (box && event->type() == QEvent::FocusOut)
        ValidateCostBox(box);
    return ui::Form::eventFilter(watched, event);
}

// Turns a blank or a lone point into 0; otherwise works out the line cost from both boxes,
// whichever one was passed in. Quantity 3 at 12.50 gives 37.50. An amount too large for the type
// blanks the cost instead of raising an error while the user is still typing.
void frmWDDetail::ValidateCostBox(QLineEdit* box)
{
    const QString t = box->text().trimmed();
    if (t.isEmpty() || t == QLatin1String(".")) {
        box->setText(QStringLiteral("0"));
        return;
    }
    // The cost while typing: what the boxes read, blank while either is no
    // number of its kind (Add says which).
    const auto quantity = ui::readNumber(txtquantity->text(), ui::quantityRule()).value;
    const auto unitCost = ui::readNumber(txtUnitCost->text(), ui::costRule()).value;
    try {
        txtWDCost->setText(quantity && unitCost ? money((*unitCost * *quantity).roundedHalfEven(2)) : QString());
    } catch (const db::AmountOverflow&) {
        txtWDCost->clear();
    }
}

void frmWDDetail::ComputeTotal()
{
    // The total of the document is the sum of its withdrawal costs.
    db::Currency total;
    for (int r = 1; r < gridRIV->Rows(); ++r)
        if (!gridRIV->TextMatrix(r, 1).trimmed().isEmpty())
            total += number(gridRIV->TextMatrix(r, 4));
    txtTotalCost->setText(money(total));
}

// Checks the entry and writes it as one grid row. The checks come before any cell is written, so a
// refusal leaves the list as it was. The same item added twice gets two rows; nothing merges them.
void frmWDDetail::cmdAdd_Click()
{
    // Runs first so that a blank box becomes 0 and a blank quantity meets the zero quantity
    // message.
    ValidateCostBox(txtquantity);
    ValidateCostBox(txtUnitCost);
    if (txtItemID->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Blank Item ID. Please fill up"), ui::vbCritical, caption());
        return;
    }
    // A count of whole units, 0 or more, and a cost of two decimals; what the
    // boxes cannot take is refused with a message naming the box.
    const auto quantity = ui::numberIn(txtquantity->text(), QStringLiteral("Quantity"), ui::quantityRule(), txtquantity, caption());
    if (!quantity)
        return;
    const auto unitCost = ui::numberIn(txtUnitCost->text(), QStringLiteral("Unit Cost"), ui::costRule(), txtUnitCost, caption());
    if (!unitCost)
        return;
    if (*quantity == db::Currency()) {
        ui::MsgBox(QStringLiteral("Zero Quantity. Please fill up"), ui::vbCritical, caption());
        return;
    }
    db::Currency wdCost, total;
    try {
        wdCost = (*unitCost * *quantity).roundedHalfEven(2);
        // The new total is tried out before the row is stored, since a line may fit on its own and
        // still push the document past what an amount can hold.
        total = number(txtTotalCost->text()) + wdCost;
    } catch (const db::AmountOverflow& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbExclamation, caption());
        return;
    }
    // An empty text means that the total is within the cost rule.
    const QString refused = ui::refusalText(total.toString(), QStringLiteral("Total Cost"), ui::costRule());
    if (!refused.isEmpty()) {
        ui::MsgBox(refused, ui::vbExclamation, caption());
        return;
    }
    // Compares the cost rounded to whole units, halves to even. A line of 0.50 rounds to 0 and is
    // refused, while 0.51 rounds to 1 and passes.
    if (wdCost.roundedHalfEven(0) == db::Currency()) {
        ui::MsgBox(QStringLiteral("Zero Withdrawal Cost. Please fill up Unit Cost to generate needed data."), ui::vbCritical,
                   caption());
        return;
    }
    // Takes the first row with neither ID nor name, otherwise adds one at the end. With a heading
    // and one filled row, Rows() is 2, so the item goes to row 2 and the grid grows to 3.
    int r = -1;
    for (int i = 1; i < gridRIV->Rows(); ++i)
        if (gridRIV->TextMatrix(i, 1).trimmed().isEmpty() && gridRIV->TextMatrix(i, 2).trimmed().isEmpty()) {
            r = i;
            break;
        }
    if (r < 0) {
        r = gridRIV->Rows();
        gridRIV->setRows(r + 1);
    }
    gridRIV->setTextMatrix(r, 1, txtItemID->text());
    gridRIV->setTextMatrix(r, 2, txtItem->text());
    gridRIV->setTextMatrix(r, 3, quantity->toPlainString());
    gridRIV->setTextMatrix(r, 4, money(wdCost));
    gridRIV->setTextMatrix(r, 5, money(*unitCost));
    ComputeTotal();
}

void frmWDDetail::cmdRemove_Click()
{
    const int r = gridRIV->Row();
    if (r < 1 || gridRIV->TextMatrix(r, 1).trimmed().isEmpty())
        return;
    // The last remaining item row is blanked instead of removed, so the grid keeps the heading and
    // one row that cmdAdd_Click can fill again.
    if (gridRIV->Rows() > 2) {
        gridRIV->RemoveItem(r);
    } else {
        for (int c = 1; c < gridRIV->Cols(); ++c)
            gridRIV->setTextMatrix(r, c, QString());
    }
    ComputeTotal();
}

// Moves a line back into the entry boxes for editing. The cells have to be copied before
// cmdRemove_Click deletes the row, and from then on the item is out of the document and its total
// until Add is pressed again.
void frmWDDetail::gridRIV_DblClick()
{
    const int r = gridRIV->Row();
    if (r < 1 || gridRIV->TextMatrix(r, 1).trimmed().isEmpty())
        return;
    txtItemID->setText(gridRIV->TextMatrix(r, 1));
    txtItem->setText(gridRIV->TextMatrix(r, 2));
    txtquantity->setText(number(gridRIV->TextMatrix(r, 3)).toPlainString());
    txtWDCost->setText(money(number(gridRIV->TextMatrix(r, 4))));
    txtUnitCost->setText(number(gridRIV->TextMatrix(r, 5)).toString(2));
    cmdRemove_Click();
}

// Collects the header and lines, stores them in one transaction and then clears the window for the
// next document.
void frmWDDetail::cmdSave_Click()
{
    QString refusal;
    if (txtWDNum->text().trimmed().isEmpty())
        refusal = QStringLiteral("No WD Num Generated.");
    // Starts a new test rather than an else, so when the number is missing too, the message about
    // the items or the withdrawal replaces the first one.
    if (number(txtTotalCost->text()) == db::Currency())
        refusal = QStringLiteral("No Items to withdraw.");
    else if (!isWithdrawal() && txtReturnOf->text().trimmed().isEmpty())
        refusal = QStringLiteral("Choose the withdrawal the items are returned from.");
    if (!refusal.isEmpty()) {
        ui::MsgBox(refusal + QStringLiteral(" Unable to save transaction."), ui::vbCritical, caption());
        return;
    }
    stock::WithdrawalHeader h;
    h.transClass = stock::documentClass(TransClass);
    // Comes from the last call of optTransType_Click, not from the radio buttons.
    h.transType = m_kind;
    h.transferDate = dtTransferDate->Value();
    h.transDate = dtTransDate->Value();
    h.propNum = txtPropNo->text();
    h.empId = txtEmpID->text();
    h.deptId = txtDeptID->text();
    h.supplierId = txtSupplierID->text();
    h.purpose = txtPurpose->text();
    h.returnOf = isWithdrawal() ? QString() : txtReturnOf->text().trimmed();
    QVector<stock::WithdrawalLine> lines;
    // Added up again from the lines being sent, so the stored total matches them whatever the
    // total box shows.
    db::Currency total;
    for (int r = 1; r < gridRIV->Rows(); ++r) {
        if (gridRIV->TextMatrix(r, 1).trimmed().isEmpty())
            continue;
        stock::WithdrawalLine l;
        l.itemId = gridRIV->TextMatrix(r, 1).trimmed();
        // Quantities are sent as whole units; a fraction in the cell would be cut off.
        l.quantity = number(gridRIV->TextMatrix(r, 3)).wholePart();
        l.wdCost = number(gridRIV->TextMatrix(r, 4));
        l.unitCost = number(gridRIV->TextMatrix(r, 5));
        total += l.wdCost;
        lines << l;
    }
    h.total = total;
    h.version = m_loadedVersion;
    // Read before ResetWindow puts the next proposal in the box, since the message at the end
    // compares it with the number stored.
    const QString shown = txtWDNum->text().trimmed();
    QString saved;
    try {
        // Run again, a few times, when another workstation's save met this one.
        db::retrying(*gConn, [&] {
            // The transaction is opened inside the repeated block, so each attempt starts afresh.
            // The header and lines are complete by now and stay the same between attempts, and
            // saved is set again each time.
            db::Transaction t(*gConn);
            saved = stock::saveWithdrawal(*gConn, h, lines, m_editNumber, gEmployeeCode, vb::CDate(gServerDate2));
            // The check given to commit looks for this very save, by its header, edit number and
            // the number it received.
            t.commit([&](db::Connection& c) { return stock::withdrawalSaved(c, h, m_editNumber, saved); });
        });
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("Unable to save transaction. %1"), ui::vbCritical, caption());
        // Leaves before ResetWindow, so the entered document stays in the window for another try.
        return;
    }
    ResetWindow();
    QString message = QStringLiteral("Transaction successfully Saved");
    // If 120 was proposed and 121 stored, the message names both, so the user does not note down
    // the wrong number.
    if (saved != shown)
        message += QStringLiteral(" as number %1 (number %2 was taken meanwhile).").arg(saved, shown);
    ui::MsgBox(message, ui::vbInformation, caption());
}
