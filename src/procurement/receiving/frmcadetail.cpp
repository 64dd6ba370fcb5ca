// The receiving entry window: its controls, opening in each mode, the
// transaction types and delivery statuses, the header boxes and their keys,
// the further invoice numbers, the supplier look-up and closing.
#include "procurement/receiving/frmcadetail.h"

#include "controls/dtpicker.h"
#include "controls/gridentry.h"
#include "controls/richtextbox.h"
#include "db/connection.h"
#include "foundation/clsAssetManager.h"
#include "foundation/column_limits.h"
#include "foundation/clsCommon.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/pick_into.h"
#include "procurement/receiving/receiving_data.h"
#include "procurement/receiving/receiving_totals.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/named.h"
#include "ui/vb.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Opens the window by name from a map of arguments. The inner function copies "action" and "CANum"
// into the form just when the caller gave them, so a key left out keeps whatever the single reused
// instance held before. Form_Load branches on action and copies CANum, so both must be set before
// it runs.
openers::Registrar opener(QStringLiteral("frmcadetail"), [](const QVariantMap& args) {
    openers::showForm<frmcadetail>(args, true, [&args](frmcadetail& f) {
        if (args.contains(QStringLiteral("action")))
            f.action = args.value(QStringLiteral("action")).toString();
        if (args.contains(QStringLiteral("CANum")))
            f.CANum = args.value(QStringLiteral("CANum")).toString();
    });
});

// The posted-order picker reaches the window through its one instance.
const bool hostRegistered = [] {
    orders::setReceivingHost([]() -> std::optional<orders::ReceivingLineHost> {
        // Tests for the window first, so the picker gets an empty optional rather than pointers
        // into a window that was not opened. The host is built anew at each call, so no set of
        // pointers is kept here between calls.
        if (!frmcadetail::exists())
            return std::nullopt;
        return frmcadetail::instance().lineHost();
    });
    // The value itself carries nothing. The constant is there so that its initialiser, and with it
    // the registration, runs while the program's static objects are set up.
    return true;
}();

// The date each picker starts from, taken from gServerDate and not from the workstation's clock.
QDate logonDate() { return vb::CDate(gServerDate); }


// Turns the box's text to capitals while the user types. With no condition given it applies at
// every edit; otherwise the condition is asked again at each one, so it may depend on a tick box
// that changes later. It hangs on textEdited, which setText does not raise, so the rewrite below
// cannot call itself and text set by code is left as it is.
void upperCaseAsTyped(QLineEdit* box, std::function<bool()> when = {})
{
    QObject::connect(box, &QLineEdit::textEdited, box, [box, when](const QString& t) {
        if (when && !when())
            return;
        const QString up = t.toUpper();
        if (up != t) {
            // setText moves the cursor to the end, so the position is kept and put back. Typing
            // "a" after the "PO" of "PO12" gives "POa12" with the cursor at 3; without the restore
            // it would jump to 5 and the next letter would land behind the "12".
            const int pos = box->cursorPosition();
            box->setText(up);
            box->setCursorPosition(pos);
        }
    });
}

QLineEdit* amountBox(QLineEdit* b)
{
    b->setAlignment(Qt::AlignRight);
    return b;
}

} // namespace

// Builds every control once, lays them out, hides the working frames and connects the handlers.
// The object outlives a single opening, so whatever must be fresh each time belongs in Form_Load;
// a default set here alone would hold for the first opening and then drift.
frmcadetail::frmcadetail()
{
    setObjectName(QStringLiteral("frmcadetail"));
    workingValues(m_deliveryIDs, m_caNum, m_loadedVersion, strEditCASequence, m_closeConfirmed);
    setCaption(QStringLiteral("RECEIVING REPORT"));

    auto* title = new QLabel(QStringLiteral("Receiving Report Details"), this);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    title->setFont(big);

    // Top bar.
    RA_NAMED(frameButtons, QGroupBox, this);
    RA_NAMED(comboTrans, QComboBox, frameButtons);
    RA_NAMED(cmdPostedRR, QPushButton, frameButtons)->setText(QStringLiteral("Proceed Entry"));
    auto* fraManualCheck = new QGroupBox(frameButtons);
    RA_NAMED(chkIsManual, QCheckBox, fraManualCheck)->setText(QStringLiteral("< Manual Receiving >"));

    // Header.
    RA_NAMED(framePODetail, QGroupBox, this)->setTitle(QStringLiteral("Receiving Details"));
    RA_NAMED(txtCANum, QLineEdit, framePODetail)->setEnabled(false);
    RA_NAMED(dtCADate, controls::DTPicker, framePODetail);
    RA_NAMED(lblPJONum, QLabel, framePODetail)->setText(QStringLiteral("Order No:"));
    RA_NAMED(txtPONum, QLineEdit, framePODetail);
    RA_NAMED(dtPODate, controls::DTPicker, framePODetail);
    RA_NAMED(lblSupplier, QLabel, framePODetail)->setText(QStringLiteral("Supplier:"));
    RA_NAMED(txtSupplierID, QLineEdit, framePODetail);
    RA_NAMED(cmdSupplier, QPushButton, framePODetail)->setText(QStringLiteral("..."));
    RA_NAMED(txtSupplier, QLineEdit, framePODetail)->setReadOnly(true);
    RA_NAMED(txtRemark, QLineEdit, framePODetail);
    RA_NAMED(dtIVDate, controls::DTPicker, framePODetail);
    RA_NAMED(dtDateReceived, controls::DTPicker, framePODetail);
    RA_NAMED(cboDeliveryStatus, QComboBox, framePODetail)->setEditable(true);
    RA_NAMED(txtDRnum, QLineEdit, framePODetail);
    RA_NAMED(dtDRDate, controls::DTPicker, framePODetail);
    RA_NAMED(dtWarrantyBDate, controls::DTPicker, framePODetail);
    RA_NAMED(dtWarrantyEDate, controls::DTPicker, framePODetail);
    RA_NAMED(TXTerfnum, QLineEdit, framePODetail)->setToolTip(QStringLiteral("Repair Request Number"));
    RA_NAMED(txtPRNum, QLineEdit, framePODetail);
    RA_NAMED(dtpPRNo, controls::DTPicker, framePODetail);
    RA_NAMED(cmdPO, QPushButton, framePODetail)->setText(QStringLiteral("P O"));
    RA_NAMED(cmdBO, QPushButton, framePODetail)->setText(QStringLiteral("B O"));
    RA_NAMED(fraIVNum, QGroupBox, framePODetail)->setTitle(QStringLiteral("Invoice Numbers"));
    for (int i = 0; i < 6; ++i) {
        // Box 0 sits in the header itself and boxes 1 to 5 in the hidden fraIVNum group, which F10
        // in box 0 opens. The parent chosen here has to agree with the layout each box is added to
        // further down.
        txtIVNum[i] = new QLineEdit(i == 0 ? static_cast<QWidget*>(framePODetail) : fraIVNum);
        txtIVNum[i]->setObjectName(QStringLiteral("txtIVNum_%1").arg(i));
    }
    RA_NAMED(cmdOK, QPushButton, fraIVNum)->setText(QStringLiteral("OK"));

    // Lines and amounts.
    RA_NAMED(fraPOList, QGroupBox, this)->setTitle(QStringLiteral("Items List"));
    RA_NAMED(gridCA, controls::GridEntry, fraPOList);
    RA_NAMED(fraFootNote, QGroupBox, fraPOList);
    RA_NAMED(txtTotalCost, QLineEdit, fraFootNote);
    RA_NAMED(txtDiscount, QLineEdit, fraFootNote);
    RA_NAMED(txtDiscPerc, QLineEdit, fraFootNote);
    RA_NAMED(ChkIsFixed, QCheckBox, fraFootNote);
    RA_NAMED(txtFixedDisc, QLineEdit, fraFootNote)->setEnabled(false);
    RA_NAMED(txtVAT, QLineEdit, fraFootNote);
    RA_NAMED(txtVATPerc, QLineEdit, fraFootNote);
    RA_NAMED(txtNetCost, QLineEdit, fraFootNote)->setReadOnly(true);
    // The gross, discount and VAT amounts are results, so they are both read-only and greyed.
    // txtNetCost is read-only but stays enabled, which still lets its text be selected and copied.
    for (QLineEdit* b : { txtTotalCost, txtDiscount, txtVAT }) {
        b->setReadOnly(true);
        b->setEnabled(false);
    }
    for (QLineEdit* b : { txtTotalCost, txtDiscount, txtDiscPerc, txtFixedDisc, txtVAT, txtVATPerc, txtNetCost })
        amountBox(b);

    // Item entry.
    RA_NAMED(fraManual, QGroupBox, this)->setTitle(QStringLiteral("Item Details"));
    RA_NAMED(lblAsset, QLabel, fraManual)->setText(QStringLiteral("Item Name:"));
    RA_NAMED(txtItemCode, QLineEdit, fraManual);
    RA_NAMED(cmdItem, QPushButton, fraManual)->setText(QStringLiteral("..."));
    RA_NAMED(txtItem, QLineEdit, fraManual)->setReadOnly(true);
    txtItem->setEnabled(false);
    RA_NAMED(txtquantity, QLineEdit, fraManual);
    RA_NAMED(txtUnitCost, QLineEdit, fraManual);
    RA_NAMED(txtLaborcost, QLineEdit, fraManual);
    for (QLineEdit* b : { txtquantity, txtUnitCost, txtLaborcost })
        amountBox(b);
    RA_NAMED(txtReqID, QLineEdit, fraManual)->setToolTip(QStringLiteral("Accountable / Requesting"));
    RA_NAMED(cmdReqID, QPushButton, fraManual)->setText(QStringLiteral("..."));
    RA_NAMED(txtReq, QLineEdit, fraManual)->setReadOnly(true);
    txtReq->setEnabled(false);
    RA_NAMED(txtReqDeptID, QLineEdit, fraManual)->setToolTip(QStringLiteral("Accountable / Requesting"));
    RA_NAMED(cmdReqDept, QPushButton, fraManual)->setText(QStringLiteral("..."));
    RA_NAMED(txtReqDept, QLineEdit, fraManual)->setReadOnly(true);
    txtReqDept->setEnabled(false);
    // The array is indexed by mode number, 1 for Regular and 2 for Spareparts, so slot 0 has no
    // button. Loops over optMode must start at 1 or they meet this null pointer.
    optMode[0] = nullptr;
    // The group makes the two buttons exclude each other and gives each its mode number as its id.
    auto* modes = new QButtonGroup(fraManual);
    for (int i = 1; i <= 2; ++i) {
        optMode[i] = new QRadioButton(i == 1 ? QStringLiteral("Regular") : QStringLiteral("Spareparts"), fraManual);
        optMode[i]->setObjectName(QStringLiteral("optMode_%1").arg(i));
        modes->addButton(optMode[i], i);
    }
    optMode[1]->setChecked(true);
    RA_NAMED(fraDescription, QGroupBox, fraManual)->setTitle(QStringLiteral("Description / Specifications"));
    RA_NAMED(rtfItemDesc, controls::RichTextBox, fraDescription)->setMaximumHeight(80);
    // Never placed in a layout or shown: it carries a line's discount as text. lineHost hands it
    // out with the visible item boxes, and ClearEntries empties it with them.
    RA_NAMED(txtItemDiscount, QLineEdit, fraManual)->hide();
    RA_NAMED(cmdAdd, QPushButton, fraManual)->setText(QStringLiteral("Add to List"));

    // Each box takes at most what its column keeps, so a save never refuses a length.
    limitToColumns({ { txtPONum, "tbFACAHeader", "PONum" }, { txtSupplierID, "tbFACAHeader", "supplierID" },
                     { txtDRnum, "tbFAIVNum", "DRNum" }, { TXTerfnum, "tbFACAHeader", "ERFNum" },
                     { txtPRNum, "tbFACAHeader", "PRNum" }, { txtItemCode, "tbFACADetail", "ItemID" },
                     { txtReqID, "tbFACADetail", "EmpID" }, { txtReqDeptID, "tbFACADetail", "DeptId" } });
    for (QLineEdit* b : txtIVNum)
        limitToColumns({ { b, "tbFAIVNum", "IVNum" } });

    RA_NAMED(cmdSave, QPushButton, this)->setText(QStringLiteral("&Save"));
    RA_NAMED(cmdReset, QPushButton, this)->setText(QStringLiteral("&Reset"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("&Close"));
    // In a Qt dialog an auto-default button can be pressed by Enter, which here moves from box to
    // box or starts a look-up. findChildren sees just the buttons that exist at this moment, so a
    // new button has to be created above this loop to be covered.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    mnuItem = new QMenu(QStringLiteral("Item"), this);
    mnuItem->setObjectName(QStringLiteral("mnuItem"));
    mnuItemEdit = mnuItem->addAction(QStringLiteral("Edit"));
    mnuItemEdit->setObjectName(QStringLiteral("mnuItemEdit"));
    mnuItemRemove = mnuItem->addAction(QStringLiteral("Remove Item"));
    mnuItemRemove->setObjectName(QStringLiteral("mnuItemRemove"));

    // Layout.
    auto* top = new QHBoxLayout(frameButtons);
    top->addWidget(new QLabel(QStringLiteral("Transaction Type:"), frameButtons));
    top->addWidget(comboTrans, 1);
    top->addWidget(cmdPostedRR);
    auto* mc = new QHBoxLayout(fraManualCheck);
    mc->addWidget(chkIsManual);
    top->addWidget(fraManualCheck);

    auto* h = new QGridLayout(framePODetail);
    // r is the current row and goes up by one after each block, so a row can be put in between
    // without renumbering the rest. Columns 0 to 2 hold the left half of the header and 3 to 5 the
    // right half.
    int r = 0;
    const auto label = [this](const QString& t) { return new QLabel(t, framePODetail); };
    h->addWidget(label(QStringLiteral("Receiving No:")), r, 0);
    h->addWidget(txtCANum, r, 1);
    h->addWidget(dtCADate, r, 2);
    h->addWidget(label(QStringLiteral("Invoice  No:")), r, 3);
    h->addWidget(txtIVNum[0], r, 4);
    h->addWidget(dtIVDate, r, 5);
    ++r;
    h->addWidget(lblPJONum, r, 0);
    h->addWidget(txtPONum, r, 1);
    h->addWidget(dtPODate, r, 2);
    h->addWidget(label(QStringLiteral("Delivery Date:")), r, 3);
    h->addWidget(dtDateReceived, r, 4);
    auto* orderButtons = new QHBoxLayout;
    orderButtons->addWidget(cmdPO);
    orderButtons->addWidget(cmdBO);
    h->addLayout(orderButtons, r, 5);
    ++r;
    h->addWidget(lblSupplier, r, 0);
    auto* sup = new QHBoxLayout;
    sup->addWidget(txtSupplierID);
    sup->addWidget(cmdSupplier);
    h->addLayout(sup, r, 1);
    h->addWidget(txtSupplier, r, 2);
    h->addWidget(label(QStringLiteral("Delivery Status:")), r, 3);
    h->addWidget(cboDeliveryStatus, r, 4, 1, 2);
    ++r;
    h->addWidget(label(QStringLiteral("Remarks:")), r, 0);
    h->addWidget(txtRemark, r, 1, 1, 2);
    h->addWidget(label(QStringLiteral("Delivery No:")), r, 3);
    h->addWidget(txtDRnum, r, 4);
    h->addWidget(dtDRDate, r, 5);
    ++r;
    h->addWidget(label(QStringLiteral("ERF No:")), r, 0);
    h->addWidget(TXTerfnum, r, 1);
    h->addWidget(label(QStringLiteral("Warranty:")), r, 3);
    h->addWidget(dtWarrantyBDate, r, 4);
    h->addWidget(dtWarrantyEDate, r, 5);
    ++r;
    h->addWidget(label(QStringLiteral("Request No:")), r, 0);
    h->addWidget(txtPRNum, r, 1);
    h->addWidget(dtpPRNo, r, 2);
    ++r;
    h->addWidget(fraIVNum, r, 3, 1, 3);
    auto* iv = new QGridLayout(fraIVNum);
    // Three label and box pairs to a row. For i = 3 the label "4)" goes to row 0, column 4 and its
    // box to column 5; for i = 4 the label "5)" starts row 1 at column 0. The last pair ends at
    // column 3 of row 1, which leaves column 5 free for the OK button.
    for (int i = 1; i <= 5; ++i) {
        iv->addWidget(new QLabel(QStringLiteral("%1)").arg(i + 1), fraIVNum), (i - 1) / 3, ((i - 1) % 3) * 2);
        iv->addWidget(txtIVNum[i], (i - 1) / 3, ((i - 1) % 3) * 2 + 1);
    }
    iv->addWidget(cmdOK, 1, 5);

    auto* f = new QGridLayout(fraFootNote);
    f->addWidget(new QLabel(QStringLiteral("Gross"), fraFootNote), 0, 0);
    f->addWidget(txtTotalCost, 0, 1);
    f->addWidget(new QLabel(QStringLiteral("Disc"), fraFootNote), 0, 2);
    f->addWidget(txtDiscPerc, 0, 3);
    f->addWidget(new QLabel(QStringLiteral("%"), fraFootNote), 0, 4);
    f->addWidget(ChkIsFixed, 0, 5);
    f->addWidget(txtFixedDisc, 0, 6);
    f->addWidget(new QLabel(QStringLiteral("(less) Disc"), fraFootNote), 0, 7);
    f->addWidget(txtDiscount, 0, 8);
    f->addWidget(new QLabel(QStringLiteral("VAT"), fraFootNote), 1, 2);
    f->addWidget(txtVATPerc, 1, 3);
    f->addWidget(new QLabel(QStringLiteral("%"), fraFootNote), 1, 4);
    f->addWidget(new QLabel(QStringLiteral("VAT"), fraFootNote), 1, 7);
    f->addWidget(txtVAT, 1, 8);
    f->addWidget(new QLabel(QStringLiteral("Net Amount"), fraFootNote), 2, 7);
    f->addWidget(txtNetCost, 2, 8);
    auto* lines = new QVBoxLayout(fraPOList);
    lines->addWidget(gridCA, 1);
    lines->addWidget(fraFootNote);

    auto* m = new QGridLayout(fraManual);
    m->addWidget(lblAsset, 0, 0);
    m->addWidget(txtItemCode, 0, 1);
    m->addWidget(cmdItem, 0, 2);
    m->addWidget(txtItem, 0, 3, 1, 3);
    m->addWidget(new QLabel(QStringLiteral("Quantity:"), fraManual), 1, 0);
    m->addWidget(txtquantity, 1, 1);
    m->addWidget(new QLabel(QStringLiteral("Unit Cost:"), fraManual), 1, 3);
    m->addWidget(txtUnitCost, 1, 4);
    m->addWidget(new QLabel(QStringLiteral("Labor Cost: "), fraManual), 2, 3);
    m->addWidget(txtLaborcost, 2, 4);
    m->addWidget(optMode[1], 2, 0);
    m->addWidget(optMode[2], 2, 1);
    m->addWidget(new QLabel(QStringLiteral("Officer:"), fraManual), 3, 0);
    m->addWidget(txtReqID, 3, 1);
    m->addWidget(cmdReqID, 3, 2);
    m->addWidget(txtReq, 3, 3, 1, 3);
    m->addWidget(new QLabel(QStringLiteral("Department:"), fraManual), 4, 0);
    m->addWidget(txtReqDeptID, 4, 1);
    m->addWidget(cmdReqDept, 4, 2);
    m->addWidget(txtReqDept, 4, 3, 1, 3);
    auto* d = new QVBoxLayout(fraDescription);
    d->addWidget(rtfItemDesc);
    m->addWidget(fraDescription, 0, 6, 5, 1);
    m->addWidget(cmdAdd, 5, 6);
    m->setColumnStretch(6, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdReset);
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(frameButtons);
    layout->addWidget(framePODetail);
    layout->addWidget(fraPOList, 1);
    layout->addWidget(fraManual);
    layout->addLayout(buttons);
    resize(1150, 860);

    // A child hidden explicitly stays hidden when its window is shown, so these appear only after
    // their own show(). Form_Load repeats the same list for later openings; a frame added here
    // must be added there too.
    for (QWidget* w : { static_cast<QWidget*>(framePODetail), static_cast<QWidget*>(fraPOList), static_cast<QWidget*>(fraManual),
                        static_cast<QWidget*>(cmdSave), static_cast<QWidget*>(cmdReset), static_cast<QWidget*>(cmdClose),
                        static_cast<QWidget*>(fraIVNum) })
        w->hide();

    // Keys: the apostrophe rule everywhere; the entry colours where they apply;
    // Enter moves on in the header boxes and date pickers.
    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);
    // One highlighting object serves all these boxes: the first box creates it and the others are
    // handed to it through adopt.
    ui::EntryBehaviour* colours = nullptr;
    for (QLineEdit* b : { txtCANum, txtPONum, txtRemark, txtDRnum, txtPRNum, txtIVNum[0], txtIVNum[1], txtIVNum[2], txtIVNum[3],
                          txtIVNum[4], txtIVNum[5], txtItemCode, txtquantity, txtUnitCost, txtLaborcost, txtReqID, txtReqDeptID }) {
        if (!colours)
            colours = ui::EntryBehaviour::install(b, ui::EntryBehaviour::Highlight);
        else
            colours->adopt(b);
    }
    // The widgets whose focus and key events eventFilter handles; a box left out gets none of that
    // treatment. For the date pickers the filter goes on the inner dateEdit(), and eventFilter
    // compares against that same inner object, so both places must name it alike.
    for (QObject* o : std::initializer_list<QObject*>{
             txtCANum, txtPONum, txtRemark, txtSupplierID, txtDRnum, txtPRNum, dtCADate->dateEdit(), dtPODate->dateEdit(),
             dtIVDate->dateEdit(), dtDateReceived->dateEdit(), dtDRDate->dateEdit(), dtWarrantyBDate->dateEdit(),
             dtWarrantyEDate->dateEdit(), dtpPRNo->dateEdit(), comboTrans, cboDeliveryStatus, txtIVNum[0], txtIVNum[1],
             txtIVNum[2], txtIVNum[3], txtIVNum[4], txtIVNum[5], txtItemCode, txtReqID, txtReqDeptID, txtquantity,
             txtUnitCost, txtLaborcost, txtDiscPerc, txtFixedDisc, txtVATPerc, optMode[1], optMode[2], chkIsManual })
        o->installEventFilter(this);
    // The receiving number is turned to capitals only during manual receiving. The tick box is
    // read at each keystroke, not once here.
    upperCaseAsTyped(txtCANum, [this] { return chkIsManual->isChecked(); });
    for (QLineEdit* b : { txtPONum, txtRemark, txtSupplierID, txtDRnum, txtItemCode, txtReqID, txtReqDeptID })
        upperCaseAsTyped(b);

    connect(cmdPostedRR, &QPushButton::clicked, this, &frmcadetail::cmdPostedRR_Click);
    connect(cmdPO, &QPushButton::clicked, this, &frmcadetail::cmdPO_Click);
    connect(cmdBO, &QPushButton::clicked, this, &frmcadetail::cmdBO_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmcadetail::cmdAdd_Click);
    connect(cmdItem, &QPushButton::clicked, this, &frmcadetail::cmdItem_Click);
    connect(cmdReqID, &QPushButton::clicked, this, &frmcadetail::cmdReqID_Click);
    connect(cmdReqDept, &QPushButton::clicked, this, &frmcadetail::cmdReqDept_Click);
    connect(cmdSupplier, &QPushButton::clicked, this, &frmcadetail::cmdSupplier_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmcadetail::cmdReset_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmcadetail::cmdClose_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmcadetail::cmdSave_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmcadetail::cmdOK_Click);
    // toggled is raised by setChecked in code as well as by the user. Form_Load therefore blocks
    // signals while it resets the tick, and leaves them on when it derives the tick from a loaded
    // receipt.
    connect(ChkIsFixed, &QCheckBox::toggled, this, &frmcadetail::ChkIsFixed_Click);
    connect(gridCA, &controls::FlexGrid::KeyDown, this, &frmcadetail::gridCA_KeyDown);
    connect(gridCA, &controls::FlexGrid::DblClick, this, &frmcadetail::gridCA_DblClick);
    connect(gridCA, &controls::FlexGrid::MouseDown, this, &frmcadetail::gridCA_MouseDown);
    connect(mnuItemEdit, &QAction::triggered, this, &frmcadetail::mnuItemEdit_Click);
    connect(mnuItemRemove, &QAction::triggered, this, &frmcadetail::mnuItemRemove_Click);
    // activated is raised by the user's choice and not by setCurrentIndex, so selecting a status
    // in code while a receipt loads does not send a stray Tab.
    connect(cboDeliveryStatus, QOverload<int>::of(&QComboBox::activated), this, [] { gCommon().Sendkeys(QStringLiteral("{TAB}")); });
}

// Collects pointers to the item controls and to the order fields behind them, so that the
// posted-order picker can work on this window without knowing its class. Nothing is copied: the
// pointers hold good only while the window exists, and the receiver must not delete what they
// point to.
orders::ReceivingLineHost frmcadetail::lineHost()
{
    orders::ReceivingLineHost h;
    h.txtPONum = txtPONum;
    h.txtSupplierID = txtSupplierID;
    h.txtSupplier = txtSupplier;
    h.txtItemCode = txtItemCode;
    h.txtItem = txtItem;
    h.txtLaborcost = txtLaborcost;
    h.txtquantity = txtquantity;
    h.txtUnitCost = txtUnitCost;
    h.txtReqID = txtReqID;
    h.txtReq = txtReq;
    h.txtReqDeptID = txtReqDeptID;
    h.txtReqDept = txtReqDept;
    h.txtItemDiscount = txtItemDiscount;
    h.rtfItemDesc = rtfItemDesc;
    h.optModeRegular = optMode[1];
    h.optModeSpareparts = optMode[2];
    // From here the host gets the addresses of this window's own strings and VAT flag. Whatever is
    // written through them changes the fields at once, without a further step of taking the values
    // over. Form_Load clears them all at each opening.
    h.PODate = &PODate;
    h.POSequence = &POSequence;
    h.RIVNum = &RIVNum;
    h.RIVSequence = &RIVSequence;
    h.UomID = &UomID;
    h.Uom = &UomName;
    h.isWithVat = &isWithVat;
    h.gridCA = gridCA;
    return h;
}

// --- Opening ---------------------------------------------------------------

void frmcadetail::Form_Load()
{
    // Dropped at the start so that a confirmation from an earlier closing cannot let this opening
    // close without the question in Form_QueryUnload.
    m_closeConfirmed = false;
    m_caNum = CANum;
    // The one window object is opened again and again: each opening starts
    // from the laid-out state.
    for (QWidget* w : { static_cast<QWidget*>(framePODetail), static_cast<QWidget*>(fraPOList), static_cast<QWidget*>(fraManual),
                        static_cast<QWidget*>(cmdSave), static_cast<QWidget*>(cmdReset), static_cast<QWidget*>(cmdClose),
                        static_cast<QWidget*>(fraIVNum) })
        w->hide();
    cmdPO->setText(QStringLiteral("P O"));
    lblPJONum->setText(QStringLiteral("Order No:"));
    lblSupplier->setText(QStringLiteral("Supplier:"));
    lblAsset->setText(QStringLiteral("Item Name:"));
    {
        // Without the blockers, unticking ChkIsFixed would run ChkIsFixed_Click in the middle of
        // the reset, while the boxes still hold the previous receipt. Signals come back at the end
        // of this block.
        const QSignalBlocker a(chkIsManual), b(ChkIsFixed);
        chkIsManual->setChecked(false);
        ChkIsFixed->setChecked(false);
    }
    // An opening can leave controls disabled: EDIT, for one, switches off txtPONum and cmdReset.
    // Enabling them here keeps that from reaching the next opening, and it must come before the
    // mode branches, which disable again what their mode needs.
    for (QWidget* w : { static_cast<QWidget*>(txtPONum), static_cast<QWidget*>(dtCADate), static_cast<QWidget*>(txtItemCode),
                        static_cast<QWidget*>(cmdItem), static_cast<QWidget*>(txtquantity), static_cast<QWidget*>(txtUnitCost),
                        static_cast<QWidget*>(txtLaborcost), static_cast<QWidget*>(TXTerfnum), static_cast<QWidget*>(cmdBO),
                        static_cast<QWidget*>(cmdSave), static_cast<QWidget*>(cmdReset), static_cast<QWidget*>(txtDiscPerc) })
        w->setEnabled(true);
    // Starts disabled to agree with ChkIsFixed, which has just been unticked.
    txtFixedDisc->setEnabled(false);
    isJobOrder = false;
    isManualJO = false;
    isManual.clear();
    strTransType.clear();
    isWithVat = false;
    // Order, requisition and unit references left from the last receipt would otherwise be carried
    // into this one, since the fields live as long as the window object.
    for (QString* v : { &CASequence, &POSequence, &RIVNum, &RIVSequence, &UomID, &UomName, &BackOrder, &Itemtype, &strPropNumFromRepair,
                        &PurchaseOrderNumber, &PODate, &strEditCASequence })
        v->clear();
    CenterForm(this);
    // Must come before the mode branches: ADD selects row 1 of this list, which does not exist
    // until the list is filled.
    Load_TransTypes();
    Initialize_CAGrid();
    isFromGrid = false;
    try {
        // A failure is reported and the window still opens. If the query itself fails, the
        // statuses of the previous opening stay in the list, because Load_DeliveryStatus empties
        // it only after the query has returned.
        Load_DeliveryStatus();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
    cmdPO->hide();
    if (action == QLatin1String("ADD")) {
        // ADD starts with the transaction type bar alone: the three working frames were hidden
        // above and are disabled here as well. An action other than ADD or EDIT takes neither
        // branch and leaves them hidden.
        frameButtons->setEnabled(true);
        fraPOList->setEnabled(false);
        framePODetail->setEnabled(false);
        fraManual->setEnabled(false);
        ClearEntries();
        // These texts have to follow ClearEntries, which empties txtCANum, txtquantity,
        // txtUnitCost and txtDiscount again. The percentages, the fixed discount, the VAT and the
        // labor cost are not cleared there, so the zeros below are what resets them.
        txtCANum->setText(QStringLiteral("NEW"));
        txtquantity->setText(QStringLiteral("0"));
        for (QLineEdit* b : { txtUnitCost, txtLaborcost, txtVAT, txtVATPerc, txtDiscount, txtDiscPerc, txtFixedDisc })
            b->setText(QStringLiteral("0.00"));
        // Row 0 is the "[Select Trans Type]" prompt, so row 1 preselects REGULAR.
        comboTrans->setCurrentIndex(1);
    } else if (action == QLatin1String("EDIT")) {
        CASequence.clear();
        txtCANum->setEnabled(false);
        txtPONum->setEnabled(false);
        cmdSave->setEnabled(true);
        cmdReset->setEnabled(false);
        frameButtons->setEnabled(false);
        try {
            // Both loads share one try, so a header that fails to load also skips the lines, and
            // lines are not put under a header that was not read. The error is shown once and the
            // opening goes on.
            Load_CAHeaderDetails();
            Load_CADetails();
        } catch (const std::exception& e) {
            ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
        }
        for (QWidget* w : { static_cast<QWidget*>(fraPOList), static_cast<QWidget*>(framePODetail),
                            static_cast<QWidget*>(fraManual), static_cast<QWidget*>(cmdReset),
                            static_cast<QWidget*>(cmdClose), static_cast<QWidget*>(cmdSave) })
            w->show();
        // The tick is derived from the loaded amount: a fixed discount above zero, such as 150.00,
        // ticks the box, while 0.00 leaves it unticked. It has to wait until the header is loaded,
        // and as signals are live here, a change of the tick also runs ChkIsFixed_Click.
        ChkIsFixed->setChecked(ui::shownNumber(txtFixedDisc->text()) > db::Currency());
        ApplyManualMode();
    }
}

void frmcadetail::Load_TransTypes()
{
    // Rows of comboTrans and entries of m_transTypes are added in pairs, so a combo row is also
    // the index of its type. SelectTransType and transTypeCode both rely on that; anything added
    // to one must be added to the other in the same place.
    comboTrans->clear();
    m_transTypes.clear();
    comboTrans->addItem(QStringLiteral("[Select Trans Type]"));
    m_transTypes.append({ 0, QString() });
    const char* names[] = { "REGULAR", "JOB ORDER", "EMERGENCY", "FREE GOODS", "DONATIONS", "IN HOUSE ACQUISITION" };
    for (const char* n : names) {
        comboTrans->addItem(QString::fromLatin1(n));
        // The code is the list's size before the append. The prompt took 0, so REGULAR gets 1, JOB
        // ORDER 2, and so on to IN HOUSE ACQUISITION with 6. Reordering the names or putting one
        // in between would change the codes of those after it.
        m_transTypes.append({ qint32(m_transTypes.size()), QString::fromLatin1(n) });
    }
    comboTrans->setCurrentIndex(0);
}

void frmcadetail::SelectTransType(qint32 code)
{
    for (int i = 0; i < m_transTypes.size(); ++i) {
        if (m_transTypes[i].code == code) {
            comboTrans->setCurrentIndex(i);
            return;
        }
    }
    // An unknown code falls back to the prompt instead of leaving the previous type selected.
    comboTrans->setCurrentIndex(0);
}

qint32 frmcadetail::transTypeCode() const
{
    const int i = comboTrans->currentIndex();
    // With no selection, or an index beyond the list, the result is 0, the same code as the
    // prompt, so one test for 0 covers every case of no type chosen.
    return i >= 0 && i < m_transTypes.size() ? m_transTypes[i].code : 0;
}

void frmcadetail::Load_DeliveryStatus()
{
    // Fills the combo and m_deliveryIDs side by side, the names in one and the ids in the other
    // under the same index. When the query returns no rows, the method leaves before clearing, so
    // the existing entries stay.
    const db::Recordset rs = receiving::deliveryStatuses(*gConn);
    if (rs.isEmpty())
        return;
    cboDeliveryStatus->clear();
    m_deliveryIDs.clear();
    db::Recordset r = rs;
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        m_deliveryIDs << r.text("DeliveryID");
        cboDeliveryStatus->addItem(r.text("Delivery"));
    }
    // A combo box selects its first item by itself when it is filled from empty. Setting -1 undoes
    // that, so no status appears chosen until the user or a loaded receipt picks one.
    cboDeliveryStatus->setCurrentIndex(-1);
}

void frmcadetail::SelectDeliveryStatus(qint32 id)
{
    for (int i = 0; i < m_deliveryIDs.size(); ++i) {
        bool ok = false;
        // The ids are kept as text and compared as numbers, so " 03" matches 3. The test of ok is
        // needed because text that is not a number converts to 0 and would otherwise match an id
        // of 0; it stands on the right so that the conversion has set it first.
        if (m_deliveryIDs[i].trimmed().toLongLong(&ok) == id && ok) {
            cboDeliveryStatus->setCurrentIndex(i);
            return;
        }
    }
    // With no matching id the first status is taken, or none at all when the list is empty.
    cboDeliveryStatus->setCurrentIndex(m_deliveryIDs.isEmpty() ? -1 : 0);
}

QString frmcadetail::deliveryStatusID() const
{
    const int i = cboDeliveryStatus->currentIndex();
    // The combo is editable, and typing can change the text while the index still points at the
    // entry chosen before. Requiring both to agree means that "Full" altered to "Fully" returns an
    // empty id rather than the id of "Full".
    if (i < 0 || i >= m_deliveryIDs.size() || cboDeliveryStatus->currentText() != cboDeliveryStatus->itemText(i))
        return {};
    return m_deliveryIDs[i].trimmed();
}

void frmcadetail::Initialize_CAGrid()
{
    gridCA->Reset();
    // One heading row and one empty line. Form_QueryUnload reads row 1 without checking the row
    // count, so that row has to exist even before an item is added.
    gridCA->setRows(2);
    gridCA->setCols(ColumnCount);
    // Headings go by position, so each must stand at the index of its column constant, and the
    // array needs at least ColumnCount entries, as the loop below does not check its length.
    const char* headings[] = { "", "RR Sequence", "PO Sequence", "PRS #", "PRS Sequence", "Item Code", "Item Description",
                               "Uom ID", "UOM", "Qty Ordered", "Unit Cost", "Labor Cost", "IsFree", "Qty Received",
                               "Back Order", "IsEdited", "Requisitioner", "Department", "RR Type", "", "",
                               "Specifications", "Property Number", "PO #", "ERF #", "Discount" };
    for (int c = 0; c < ColumnCount; ++c)
        gridCA->setTextMatrix(0, c, QString::fromLatin1(headings[c]));
    // Only "Qty Received" takes typing.
    for (int c = 1; c < ColumnCount; ++c)
        gridCA->setColLock(c, c != cQtyReceived);
    gridCA->setEditable(true);
    gridCA->setEnterMode(controls::GridEntry::EnterStays);
    gridCA->setDoubleClickEdits(false);
    gridCA->setColumnStyle(cIsFree, 3);
    for (int c : { cItemCode, cItem, cUom, cRequisitioner, cDepartment })
        gridCA->setColAlignmentCode(c, controls::FlexGrid::flexAlignLeftCenter);
    for (int c : { cQtyOrdered, cQtyReceived, cBackOrder })
        gridCA->setColAlignmentCode(c, controls::FlexGrid::flexAlignCenterCenter);
    gridCA->setColAlignmentCode(cUnitCost, controls::FlexGrid::flexAlignRightCenter);
    // All columns are first set to zero width and the ones meant for the eye are then widened. The
    // others still hold data: the item code, for example, has no width but is read by
    // Form_QueryUnload.
    for (int c = 0; c < ColumnCount; ++c)
        gridCA->setColWidth(c, 0);
    gridCA->setColWidth(0, 10);
    gridCA->setColWidth(cItem, 9000);
    gridCA->setColWidth(cQtyOrdered, 1100);
    gridCA->setColWidth(cUnitCost, 2000);
    gridCA->setColWidth(cLaborCost, 1200);
    gridCA->setColWidth(cQtyReceived, 2000);
    gridCA->setColWidth(cDepartment, 2000);
}

void frmcadetail::ClearEntries()
{
    for (QLineEdit* b : { txtSupplierID, txtSupplier, txtCANum, txtPONum, txtItemCode, txtItem, txtquantity, txtUnitCost,
                          txtTotalCost, txtDiscount, txtNetCost, txtRemark, txtDRnum, txtItemDiscount, txtPRNum })
        b->clear();
    for (QLineEdit* b : txtIVNum)
        b->clear();
    rtfItemDesc->setText(QString());
    // Every date starts at the logon date, so a date the user does not touch is that day and not
    // one left from the previous receipt.
    for (controls::DTPicker* p : { dtPODate, dtCADate, dtpPRNo, dtDRDate, dtIVDate, dtWarrantyBDate, dtWarrantyEDate, dtDateReceived })
        p->setValue(logonDate());
}

db::Currency frmcadetail::GetValueInPeso(qint32 currencyId) { return receiving::valueInPeso(*gConn, currencyId); }

// --- Header look-ups and invoice numbers ------------------------------------

void frmcadetail::cmdSupplier_Click()
{
    try {
        // The typed text is taken before the look-up, which receives the box itself and works on
        // it; the copy serves as the search text for BrowseSupplier.
        const QString typed = txtSupplierID->text().trimmed();
        picklist::pickInto(txtSupplierID, txtSupplier, [&](clsAssetManager& am) { return am.BrowseSupplier(typed); });
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
        // Leaves before the Tab is sent, so after a failure the focus is not moved on and the user
        // can try again.
        return;
    }
    gCommon().Sendkeys(QStringLiteral("{TAB}"));
}

// Just closes the group. The further invoice numbers stay in their boxes, and nothing is checked
// or stored here.
void frmcadetail::cmdOK_Click() { fraIVNum->hide(); }

// --- Closing ---------------------------------------------------------------

bool frmcadetail::Form_QueryUnload()
{
    if (m_closeConfirmed)
        return true;
    // Work counts as pending when the first grid line has an item code or an item code stands in
    // the entry box. Header boxes alone do not count, while a receipt opened for editing does as
    // soon as its first line is filled, even if nothing was changed.
    const bool pending = !gridCA->TextMatrix(1, cItemCode).trimmed().isEmpty() || !txtItemCode->text().trimmed().isEmpty();
    if (!pending)
        return true;
    if (ui::MsgBox(QStringLiteral("Do you want to close it now?"), ui::vbQuestion | ui::vbYesNo, QStringLiteral("Message")) ==
        ui::vbYes)
        return true;
    // After a No the focus goes to the add button, and false keeps the window open.
    cmdAdd->setFocus();
    return false;
}

void frmcadetail::Form_Unload() { m_closeConfirmed = false; }

void frmcadetail::cmdClose_Click() { Unload(); }

// --- Keys ------------------------------------------------------------------

bool frmcadetail::eventFilter(QObject* o, QEvent* e)
{
    // Checks made on leaving a box. For the four code boxes an empty name beside the code means
    // that the code was not resolved by a look-up, so it is wiped: a supplier id typed by hand
    // with no name next to it does not stay. This also cleans up after a look-up the user left
    // without choosing.
    if (e->type() == QEvent::FocusOut) {
        if (o == txtSupplierID && txtSupplier->text().isEmpty())
            txtSupplierID->clear();
        else if (o == txtItemCode && txtItem->text().isEmpty())
            txtItemCode->clear();
        else if (o == txtReqID && txtReq->text().isEmpty())
            txtReqID->clear();
        else if (o == txtReqDeptID && txtReqDept->text().isEmpty())
            txtReqDeptID->clear();
        else if (o == txtquantity) {
            // Called for its check alone: the returned number is not used and the text stays as
            // typed. The unit cost below differs in that an accepted value is written back in
            // money format, while a refused one is left for the user to correct.
            ui::numberIn(txtquantity->text(), QStringLiteral("Quantity"), receiving::quantityRule(), txtquantity, caption());
        } else if (o == txtUnitCost) {
            if (const auto v = ui::numberIn(txtUnitCost->text(), QStringLiteral("Unit Cost"), receiving::amountRule(), txtUnitCost, caption()))
                txtUnitCost->setText(ui::moneyText(*v, 4));
        } else if (o == txtDiscPerc || o == txtFixedDisc || o == txtVATPerc) {
            // The totals are worked out again on leaving the box, not at each key, so a half-typed
            // percentage does not run through them.
            runComputeAll();
        } else if (o == optMode[1] || o == optMode[2]) {
            optMode_Validate(o == optMode[1] ? 1 : 2);
        } else if (o == chkIsManual) {
            chkIsManual_Validate();
        }
        // False lets the widget handle the focus event itself, which it needs for its cursor and
        // repainting.
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);

    // Numeric boxes: digits, one decimal point and Backspace.
    const bool numeric = o == txtquantity || o == txtUnitCost || o == txtLaborcost || o == txtDiscPerc || o == txtFixedDisc ||
                         o == txtVATPerc;
    // Enter is kept out of this filter so that it reaches the navigation below; every other key in
    // a numeric box is decided here.
    if (numeric && !ui::isEnter(k)) {
        const QString t = k->text();
        // Keys that produce no text, such as the arrows, and those whose text is a control
        // character, such as Backspace, are not filtered and go on to the box.
        if (!t.isEmpty() && t[0] >= QLatin1Char(' ')) {
            auto* box = static_cast<QLineEdit*>(o);
            if (t[0].isDigit())
                return false;
            // One decimal point per box: a point typed into "12" is taken, a second one typed into
            // "12.5" is swallowed. Everything else printable is swallowed too, including the minus
            // sign, so a negative amount cannot be typed.
            if (t[0] == QLatin1Char('.') && !box->text().contains(QLatin1Char('.')))
                return false;
            return true;
        }
        return false;
    }
    // F10 in the first invoice box opens the group with the other five and goes straight to the
    // second number.
    if (o == txtIVNum[0] && k->key() == Qt::Key_F10) {
        fraIVNum->show();
        txtIVNum[1]->setFocus();
        return true;
    }
    if (!ui::isEnter(k))
        return false;

    // Enter moves on from the receiving number just in manual mode. Otherwise nothing happens
    // here, and the key is still swallowed at the end.
    if (o == txtCANum) {
        if (chkIsManual->isChecked())
            dtCADate->dateEdit()->setFocus();
    } else if (o == txtSupplierID) {
        // Enter in a code box starts its look-up instead of moving on; the item, officer and
        // department boxes below do the same through their own handlers.
        cmdSupplier_Click();
    } else if (o == txtDRnum) {
        // Two Tabs make Enter pass over the next stop in the tab order.
        gCommon().Sendkeys(QStringLiteral("{TAB}"));
        gCommon().Sendkeys(QStringLiteral("{TAB}"));
    } else if (o == dtpPRNo->dateEdit()) {
        // The request date ends the header. Manual receiving goes on to the item code, since its
        // items are typed; otherwise the focus goes to the order button.
        if (chkIsManual->isChecked())
            txtItemCode->setFocus();
        else
            cmdPO->setFocus();
    } else if (o == comboTrans) {
        cmdPostedRR_Click();
    } else if (o == txtIVNum[1] || o == txtIVNum[2] || o == txtIVNum[3] || o == txtIVNum[4]) {
        // An empty invoice box holds the focus, so numbers are entered without gaps when moving by
        // Enter. The sixth box has nothing after it, so when filled it closes the group and hands
        // the focus to cmdPO.
        if (!static_cast<QLineEdit*>(o)->text().trimmed().isEmpty())
            gCommon().Sendkeys(QStringLiteral("{TAB}"));
    } else if (o == txtIVNum[5]) {
        if (!txtIVNum[5]->text().trimmed().isEmpty()) {
            fraIVNum->hide();
            cmdPO->setFocus();
        }
    } else if (o == txtItemCode) {
        cmdItem_Click();
    } else if (o == txtReqID) {
        cmdReqID_Click();
    } else if (o == txtReqDeptID) {
        cmdReqDept_Click();
    } else if (o == txtquantity) {
        gCommon().Sendkeys(QStringLiteral("{TAB}"));
        // Selects the unit cost so that the first digit typed replaces the "0.00" standing there
        // instead of being added to it.
        txtUnitCost->selectAll();
    } else if (o == txtUnitCost || o == txtLaborcost || o == txtDiscPerc || o == txtFixedDisc) {
        gCommon().Sendkeys(QStringLiteral("{TAB}"));
    } else if (o == txtVATPerc) {
        // Filled in before the Tab, because leaving the box runs runComputeAll, which then finds a
        // number and not an empty text.
        if (txtVATPerc->text().isEmpty())
            txtVATPerc->setText(QStringLiteral("0"));
        gCommon().Sendkeys(QStringLiteral("{TAB}"));
    } else if (o == TXTerfnum || o == optMode[1] || o == optMode[2] || o == chkIsManual) {
        // Enter is passed on to these widgets and not turned into a Tab.
        return false;
    } else {
        // The other header boxes and the date pickers.
        gCommon().Sendkeys(QStringLiteral("{TAB}"));
    }
    // The key has been dealt with. Returning true keeps it from the widget and from the window,
    // where Enter could set off a second action.
    return true;
}
