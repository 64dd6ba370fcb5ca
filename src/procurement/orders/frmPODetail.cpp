/*
 * Builds the order entry window, opens it for a new or a stored order, and handles its header,
 * type choice and reset. The constructor creates and connects the controls but hides the entry;
 * Form_Load then fills the lists and follows gPOAction. Choosing a type runs from the combo box
 * signal through comboTrans_Click to cmdPostedRR_Click, which sets up both grids and shows the
 * entry. m_loadingTypes and m_shownType keep that chain from running while the list is refilled or
 * for a type already open. mShowFooter decides everywhere whether the approver footer may appear.
 */
#include "procurement/orders/frmPODetail.h"

#include "foundation/column_limits.h"
#include "controls/dtpicker.h"
#include "db/connection.h"
#include "foundation/clsAssetManager.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/pick_into.h"
#include "foundation/mod_Global.h"
#include "lookups/ctlGrid.h"
#include "procurement/orders/order_data.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/sendkeys.h"
#include "ui/vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A namespace-scope object, so its constructor runs during static initialisation and the window
// can be opened by its name, the way cmdRIV_Click opens frmRIVList.
openers::Registrar opener(QStringLiteral("frmPODetail"), [](const QVariantMap& args) {
    openers::showForm<frmPODetail>(args, true);
});

const QString kMessage = QStringLiteral("Message");

// A cleared order is dated from gServerDate, not from the workstation's clock, so a wrong local
// date does not get into the order.
QDate logonDate() { return vb::CDate(gServerDate); }

// The window's picture: a purchase order sheet with a pen.
QPixmap orderPicture()
{
    QPixmap p(48, 48);
    // A new QPixmap has undefined contents; without this fill the area around the sheet could show
    // garbage.
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(60, 60, 90), 1.5));
    g.setBrush(QColor(250, 250, 235));
    g.drawRect(8, 4, 28, 38);
    // y takes the values 12, 18, 24 and 30, giving four ruled lines; the next step, 36, is past
    // the limit.
    for (int y = 12; y <= 34; y += 6)
        g.drawLine(13, y, 31, y);
    g.setPen(QPen(QColor(30, 90, 170), 4, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(40, 14, 26, 40);
    return p;
}

} // namespace

frmPODetail::frmPODetail()
{
    setObjectName(QStringLiteral("frmPODetail"));
    workingValues(m_poNum, m_poType, mLastDeptID, m_usedByUser, m_usedOnDate);
    setCaption(QStringLiteral("PURCHASE ORDER"));

    createHeaderControls();

    // The frame must come before the controls on it, because each of them is given Frame3 as its
    // parent.
    RA_NAMED(Frame3, QGroupBox, this);
    RA_NAMED(gridPO, ctlGrid, Frame3);
    RA_NAMED(cmdAddGridPO, QPushButton, Frame3)->setText(QStringLiteral("&Add Row"));
    RA_NAMED(cmdRemove, QPushButton, Frame3)->setText(QStringLiteral("&Remove Row"));
    RA_NAMED(txtTotalCost, QLineEdit, Frame3)->setReadOnly(true);
    RA_NAMED(txtDiscount, QLineEdit, Frame3)->setReadOnly(true);
    RA_NAMED(txtNetCost, QLineEdit, Frame3)->setReadOnly(true);
    for (QLineEdit* b : { txtTotalCost, txtDiscount, txtNetCost })
        b->setAlignment(Qt::AlignRight);

    RA_NAMED(Frame1, QGroupBox, this)->setTitle(QStringLiteral("Free Items"));
    RA_NAMED(gridPOFree, ctlGrid, Frame1);
    RA_NAMED(cmdAddGridPOFree, QPushButton, Frame1)->setText(QStringLiteral("Add Row"));
    RA_NAMED(cmdRemoveGridPOFree, QPushButton, Frame1)->setText(QStringLiteral("&Remove Row"));
    RA_NAMED(txtFreeGoods, QLineEdit, Frame1)->setReadOnly(true);
    txtFreeGoods->setAlignment(Qt::AlignRight);

    RA_NAMED(frmFooter, QGroupBox, this)->setTitle(QStringLiteral("Footer"));
    RA_NAMED(cboApprovedBy, QComboBox, frmFooter);
    cboApprovedBy->setMinimumContentsLength(24);

    RA_NAMED(cmdSave, QPushButton, this)->setText(QStringLiteral("&Save Only"));
    cmdSave->setToolTip(QStringLiteral("ALT + S"));
    // The doubled ampersand shows as one literal "&"; the single one before Print marks the P as
    // the shortcut key.
    RA_NAMED(cmdSavePrint, QPushButton, this)->setText(QStringLiteral("Save && &Print"));
    cmdSavePrint->setToolTip(QStringLiteral("ALT + P"));
    RA_NAMED(cmdReset, QPushButton, this)->setText(QStringLiteral("&Reset"));
    cmdReset->setToolTip(QStringLiteral("ALT + R"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("&Close"));
    cmdClose->setToolTip(QStringLiteral("ALT + C"));
    // In a dialog an auto-default button can be pressed by Enter. Here Enter has its own meaning
    // per field, given in eventFilter, so no button may claim it.
    for (QPushButton* b : { cmdPostedRR, cmdSupplier, cmdRIV, cmdAddGridPO, cmdRemove, cmdAddGridPOFree, cmdRemoveGridPOFree,
                            cmdSave, cmdSavePrint, cmdReset, cmdClose })
        b->setAutoDefault(false);

    // The control pointers have no initial value in the class, so both layout steps and
    // connectControls may run only after every control above has been created.
    layOutHeader();
    layOut();

    // As designed, only the top band shows until a type is chosen.
    showEntry(false);
    Frame1->setEnabled(false);
    frmFooter->setEnabled(false);

    connectControls();
}

// The top band (order type, manual entry) and the header boxes.
void frmPODetail::createHeaderControls()
{
    RA_NAMED(frameButtons, QGroupBox, this);
    RA_NAMED(comboTrans, QComboBox, frameButtons);
    RA_NAMED(chkIsManualPO, QCheckBox, frameButtons)->setText(QStringLiteral("< Manual  Entry >"));
    chkIsManualPO->setToolTip(QStringLiteral("Fo non-linked purchase requests"));
    RA_NAMED(cmdPostedRR, QPushButton, frameButtons)->setText(QStringLiteral("Proceed Entry"));
    RA_NAMED(lblTitle1, QLabel, frameButtons)->setText(QStringLiteral("Purchase Order Details"));
    QFont big = lblTitle1->font();
    // Scales whatever the default font is by half again, so 9 points become 13.5.
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    lblTitle1->setFont(big);
    RA_NAMED(Image1, QLabel, frameButtons)->setPixmap(orderPicture());

    RA_NAMED(Frame2, QGroupBox, this);
    RA_NAMED(txtPONum, QLineEdit, Frame2);
    RA_NAMED(dtPODate, controls::DTPicker, Frame2);
    RA_NAMED(txtSupplierID, QLineEdit, Frame2);
    limitToColumns({ { txtSupplierID, "tbFAPOHeader", "SupplierID" } });
    RA_NAMED(cmdSupplier, QPushButton, Frame2)->setText(QStringLiteral("..."));
    RA_NAMED(txtSupplier, QLineEdit, Frame2)->setReadOnly(true);
    txtSupplier->setEnabled(false);
    RA_NAMED(chkAccreditedSupplier, QCheckBox, Frame2)->setText(QStringLiteral("Accredited Supplier"));
    RA_NAMED(chkWithVAT, QCheckBox, Frame2)->setText(QStringLiteral("With VAT?"));
    RA_NAMED(cboTerm, QComboBox, Frame2);
    // A terms entry carries a long run of blanks and an ID behind its name. Sizing the box by its
    // contents would make it far too wide, so its width follows a fixed 22 characters instead.
    cboTerm->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboTerm->setMinimumContentsLength(22);
    RA_NAMED(txtRemark, QPlainTextEdit, Frame2)->setMaximumHeight(56);
    // Tab would otherwise insert a tab character into the text and the keyboard user could not
    // leave the box with it.
    txtRemark->setTabChangesFocus(true);
    RA_NAMED(txtWarranty, QPlainTextEdit, Frame2)->setMaximumHeight(56);
    txtWarranty->setTabChangesFocus(true);
    RA_NAMED(cmdRIV, QPushButton, Frame2)->setText(QStringLiteral("Purchase Requisitions"));
}

// The top band and the order's header boxes.
void frmPODetail::layOutHeader()
{
    auto* top = new QGridLayout(frameButtons);
    top->addWidget(Image1, 0, 0, 2, 1);
    top->addWidget(lblTitle1, 0, 1, 1, 3);
    top->addWidget(comboTrans, 1, 1);
    top->addWidget(chkIsManualPO, 1, 2);
    top->addWidget(cmdPostedRR, 1, 3);
    // Column 4 is empty and takes all the spare width, which keeps the band's controls together on
    // the left.
    top->setColumnStretch(4, 1);

    auto* h = new QGridLayout(Frame2);
    // Labels made without a parent get Frame2 as their parent through the layout, and are deleted
    // with it.
    h->addWidget(new QLabel(QStringLiteral("P.O. Number:")), 0, 0);
    h->addWidget(txtPONum, 0, 1);
    h->addWidget(new QLabel(QStringLiteral("P.O. Date:")), 0, 2);
    h->addWidget(dtPODate, 0, 3);
    h->addWidget(new QLabel(QStringLiteral("Terms:")), 0, 4);
    h->addWidget(cboTerm, 0, 5);
    h->addWidget(new QLabel(QStringLiteral("Supplier:")), 1, 0);
    h->addWidget(txtSupplierID, 1, 1);
    auto* sup = new QHBoxLayout;
    sup->addWidget(cmdSupplier);
    sup->addWidget(txtSupplier, 1);
    h->addLayout(sup, 1, 2, 1, 2);
    h->addWidget(chkAccreditedSupplier, 1, 4);
    h->addWidget(chkWithVAT, 1, 5);
    h->addWidget(new QLabel(QStringLiteral("Remarks:")), 2, 0);
    h->addWidget(txtRemark, 2, 1, 1, 3);
    h->addWidget(new QLabel(QStringLiteral("Warranty:")), 2, 4);
    h->addWidget(txtWarranty, 2, 5);
    h->addWidget(cmdRIV, 3, 5);
    // Columns 3 and 5 share the spare width equally; the other columns keep the width their
    // contents need.
    h->setColumnStretch(3, 2);
    h->setColumnStretch(5, 2);
    txtPONum->setMinimumWidth(150);
    txtSupplierID->setMinimumWidth(90);
    cmdSupplier->setFixedWidth(32);
    txtSupplier->setMinimumWidth(220);
}

// The lines, the free items, the footer and the buttons under the header.
void frmPODetail::layOut()
{
    auto* l = new QVBoxLayout(Frame3);
    // The grid has the only stretch in this frame, so extra height goes to the lines and the
    // totals row keeps its own height.
    l->addWidget(gridPO, 1);
    auto* lb = new QHBoxLayout;
    lb->addWidget(cmdAddGridPO);
    lb->addWidget(cmdRemove);
    lb->addStretch();
    lb->addWidget(new QLabel(QStringLiteral("Total Amount (Php):")));
    lb->addWidget(txtTotalCost);
    lb->addWidget(new QLabel(QStringLiteral("- Discount:")));
    lb->addWidget(txtDiscount);
    lb->addWidget(new QLabel(QStringLiteral("Net Amount:")));
    lb->addWidget(txtNetCost);
    l->addLayout(lb);

    auto* f = new QVBoxLayout(Frame1);
    f->addWidget(gridPOFree, 1);
    auto* fb = new QHBoxLayout;
    fb->addWidget(cmdAddGridPOFree);
    fb->addWidget(cmdRemoveGridPOFree);
    fb->addStretch();
    fb->addWidget(new QLabel(QStringLiteral("Total Free Goods")));
    fb->addWidget(txtFreeGoods);
    f->addLayout(fb);

    auto* ft = new QHBoxLayout(frmFooter);
    ft->addWidget(new QLabel(QStringLiteral("Approved By:")));
    ft->addWidget(cboApprovedBy, 1);

    auto* buttons = new QHBoxLayout;
    // The footer group shares the row with the command buttons. When it is hidden, the stretch
    // after it still pushes the buttons to the right.
    buttons->addWidget(frmFooter, 1);
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdSavePrint);
    buttons->addWidget(cmdReset);
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frameButtons);
    layout->addWidget(Frame2);
    // Factors 3 and 2 divide the spare height between ordered lines and free items: of 500 pixels,
    // about 300 go to Frame3 and 200 to Frame1.
    layout->addWidget(Frame3, 3);
    layout->addWidget(Frame1, 2);
    layout->addLayout(buttons);
    // Until an order type is chosen the entry frames are hidden: the type
    // choice keeps its own height at the top and the space stays below it.
    frameButtons->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addStretch(0);
    resize(1100, 780);
}

// Called last by the constructor, since it uses the control pointers. The two combo boxes are
// connected to different signals on purpose; see the lines for comboTrans and cboTerm.
void frmPODetail::connectControls()
{
    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);
    // The date picker's inner edit is the widget that receives the keys, so the filter goes on it
    // and not on the picker around it.
    for (QObject* o : std::initializer_list<QObject*> { txtPONum, txtSupplierID, txtDiscount, txtWarranty, cboTerm,
                                                        dtPODate->dateEdit() })
        o->installEventFilter(this);

    // currentIndexChanged also fires when code changes the selection, which is how SetPOType opens
    // the entry for a stored order.
    connect(comboTrans, &QComboBox::currentIndexChanged, this, [this] { comboTrans_Click(); });
    connect(cmdPostedRR, &QPushButton::clicked, this, &frmPODetail::cmdPostedRR_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmPODetail::cmdReset_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmPODetail::cmdClose_Click);
    connect(cmdSupplier, &QPushButton::clicked, this, &frmPODetail::cmdSupplier_Click);
    connect(cmdRIV, &QPushButton::clicked, this, &frmPODetail::cmdRIV_Click);
    // activated fires only for a choice made by the user. Loading a stored term therefore does not
    // send the Tab that cboTerm_Click sends.
    connect(cboTerm, &QComboBox::activated, this, [this] { cboTerm_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, &frmPODetail::cmdSave_Click);
    connect(cmdSavePrint, &QPushButton::clicked, this, &frmPODetail::cmdSavePrint_Click);
    connect(cmdAddGridPO, &QPushButton::clicked, this, &frmPODetail::cmdAddGridPO_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmPODetail::cmdRemove_Click);
    connect(cmdAddGridPOFree, &QPushButton::clicked, this, &frmPODetail::cmdAddGridPOFree_Click);
    connect(cmdRemoveGridPOFree, &QPushButton::clicked, this, &frmPODetail::cmdRemoveGridPOFree_Click);
    // The handler answers through a bool reference, so the connection has to stay direct; a queued
    // call could not return the answer to the grid.
    connect(gridPO, &ctlGrid::ValidateEntry, this, &frmPODetail::gridPO_ValidateEntry);
    connect(gridPO, &ctlGrid::Browse, this, &frmPODetail::gridPO_Browse);
    connect(gridPO, &ctlGrid::AfterValidate, this, &frmPODetail::gridPO_AfterValidate);
    connect(gridPOFree, &ctlGrid::ValidateEntry, this, &frmPODetail::gridPOFree_ValidateEntry);
    connect(gridPOFree, &ctlGrid::Browse, this, &frmPODetail::gridPOFree_Browse);
    connect(gridPOFree, &ctlGrid::AfterValidate, this, &frmPODetail::gridPOFree_AfterValidate);
}

// --- Opening ---------------------------------------------------------------

void frmPODetail::Form_Load()
{
    // Order matters here: the type list and grids are reset first, then the lists are filled and
    // the frames disabled, and only then does the branch for ADD or EDIT open what it needs. A
    // failed list load is reported and the window still opens.
    CenterForm(this);
    LoadOrderTypes();
    Initialize_GridPO();
    Initialize_GridPOFree();
    mJOAllowItemEntry = false;
    try {
        LoadTerms();
        SetApproverFooter();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
    setFrames(false);
    // The list's flag decides the manual entry box of an order opened for
    // Edit; New unticks it after the window has loaded.
    chkIsManualPO->setChecked(IsManualPO);

    if (gPOAction == QLatin1String("ADD")) {
        // Clears txtPONum and txtDiscount as well, so their starting values have to be set after
        // it.
        ClearFields();
        txtPONum->setEnabled(false);
        txtPONum->setText(QStringLiteral("NEW"));
        txtDiscount->setText(QStringLiteral("0"));
    } else if (gPOAction == QLatin1String("EDIT")) {
        // The changed selection runs cmdPostedRR_Click at once. That reads chkIsManualPO to enable
        // or disable the requisition button, so the box must already be set.
        SetPOType(std::int16_t(vb::Val(gSelectedPOType)));
        txtPONum->setEnabled(false);
        cmdSave->setEnabled(true);
        Frame1->setEnabled(true);
        Frame2->setEnabled(true);
        Frame3->setEnabled(true);
        frmFooter->setEnabled(mShowFooter);
        // A stored order keeps its type. Running Proceed Entry again would set the grids up anew
        // over the loaded lines.
        comboTrans->setEnabled(false);
        cmdPostedRR->setEnabled(false);
        Initialize_GridPO();
        Initialize_GridPOFree();
        const QString number = gSelectedPONum.trimmed();
        try {
            // If a load throws, the ones after it are skipped, but the amounts and totals below
            // are still worked out for the lines that are there.
            Load_PODetail(number);
            Load_POFree(number);
            LoadPOFooter(number);
        } catch (const std::exception& e) {
            ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
        }
        Compute_LineAmounts();
        Compute_FreeLineAmounts();
        ShowTotals();
    }
    RecomputeCurrentRows();
    // These hold the result of the last number check; emptying them keeps an earlier order's user
    // and date out of this one.
    m_usedByUser.clear();
    m_usedOnDate.clear();
}

void frmPODetail::Form_Unload() {}

void frmPODetail::LoadOrderTypes()
{
    // clear and addItems both change the current index and so emit the signal; the flag makes
    // comboTrans_Click ignore those changes.
    m_loadingTypes = true;
    comboTrans->clear();
    // Must stay in the same order as the box's entries below, because SetPOType and OrderType use
    // the box position as the index into this list.
    mOrderTypes = { { 0, QString() }, { 1, QStringLiteral("PURCHASE ORDER") }, { 2, QStringLiteral("JOB ORDER") } };
    comboTrans->addItems({ QStringLiteral("<Choose Order Type>"), QStringLiteral("PURCHASE ORDER"), QStringLiteral("JOB ORDER") });
    m_loadingTypes = false;
    // No entry has position -1, so the direct call below is not taken for a repeat. It records
    // position 0, where cmdPostedRR_Click returns without opening anything.
    m_shownType = -1;
    comboTrans->setCurrentIndex(0);
    comboTrans_Click();
}

void frmPODetail::SetPOType(std::int16_t type)
{
    // A code that is not in the list leaves position 0, the "choose" entry: code 2 gives position
    // 2, while code 7 gives 0 and the entry stays closed.
    int position = 0;
    for (int i = 0; i < mOrderTypes.size(); ++i)
        if (mOrderTypes[i].code == type) {
            position = i;
            break;
        }
    comboTrans->setCurrentIndex(position); // a change runs Proceed Entry
}

// Translates the box position into the type's code; an empty selection (-1) counts as 0, no type.
int frmPODetail::OrderType() const
{
    const int i = comboTrans->currentIndex();
    return (i >= 0 && i < mOrderTypes.size()) ? mOrderTypes[i].code : 0;
}

void frmPODetail::LoadTerms()
{
    // An empty answer leaves the box as it was, with the entries from an earlier load if there are
    // any.
    const QStringList entries = orders::termsEntries(*gConn);
    if (entries.isEmpty())
        return;
    cboTerm->clear();
    cboTerm->addItems(entries);
    // The first entry added becomes the current one by itself. Without this line a term nobody
    // chose would pass the blank check in CheckHeaderForRIV.
    cboTerm->setCurrentIndex(-1);
}

void frmPODetail::SetApproverFooter()
{
    if (!gPOApproverSelection)
        return;
    // Set before the names are read, so the footer also appears when the list is empty or fails;
    // LoadPOFooter can then still add the approver stored with the order.
    mShowFooter = true;
    LoadApprovers();
}

// Reports its own failures and does not pass them on, so a failed approver list does not stop
// Form_Load or cmdReset_Click.
void frmPODetail::LoadApprovers()
{
    try {
        const QStringList names = orders::approverNames(*gConn);
        if (names.isEmpty())
            return;
        cboApprovedBy->clear();
        cboApprovedBy->addItems(names);
        cboApprovedBy->setCurrentIndex(-1);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
}

// Does nothing while the footer is switched off. An order without a stored approver leaves the
// box's selection unchanged.
void frmPODetail::LoadPOFooter(const QString& number)
{
    if (!mShowFooter)
        return;
    try {
        const std::optional<QString> approver = orders::approvedBy(*gConn, number.trimmed());
        if (approver && !approver->isEmpty())
            setApproverText(*approver);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
}

namespace {
// Selects the entry with the text, adding it first when the box lacks it.
void selectAdding(QComboBox* box, const QString& text)
{
    // findText matches the whole text with case by default, so "Net 30" does not find "NET 30" and
    // is added as a further entry.
    int i = box->findText(text);
    if (i < 0) {
        box->addItem(text);
        // addItem appends, so the new entry is the last: with five entries before, it gets index
        // 5.
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}
} // namespace

void frmPODetail::setApproverText(const QString& text) { selectAdding(cboApprovedBy, text); }

// The terms box shows the list's entries; a stored entry no longer listed is
// added, so that the order keeps its terms.
void frmPODetail::setTermText(const QString& text)
{
    // Trimming serves only the blank test. The text is then looked up untrimmed, since the blanks
    // between name and ID are part of the entry.
    if (text.trimmed().isEmpty()) {
        cboTerm->setCurrentIndex(-1);
        return;
    }
    selectAdding(cboTerm, text);
}

// Returns false for a free number and then leaves m_usedByUser and m_usedOnDate alone, so read
// them only after true. A database failure passes to the caller.
bool frmPODetail::Check_PONumberUsed(const QString& number)
{
    const std::optional<orders::Stamp> s = orders::stamp(*gConn, number);
    if (!s)
        return false;
    m_usedByUser = s->userId;
    m_usedOnDate = s->transDate;
    return true;
}

// --- The order type ----------------------------------------------------------

void frmPODetail::comboTrans_Click()
{
    if (m_loadingTypes)
        return;
    // Only a change of the chosen type opens the entry again: selecting the
    // type an order already shows keeps its lines.
    if (comboTrans->currentIndex() == m_shownType)
        return;
    m_shownType = comboTrans->currentIndex();
    cmdPostedRR_Click();
}

// Enabling a frame does not enable a control that was disabled by itself: txtPONum and txtSupplier
// stay disabled when Frame2 is switched on.
void frmPODetail::setFrames(bool enabled)
{
    Frame1->setEnabled(enabled);
    Frame2->setEnabled(enabled);
    Frame3->setEnabled(enabled);
    frmFooter->setEnabled(enabled && mShowFooter);
}

// Changes visibility only; setFrames handles enabling separately. The four buttons sit outside the
// frames and so have to be hidden one by one. keyPressEvent relies on cmdClose being hidden while
// no type is open.
void frmPODetail::showEntry(bool shown)
{
    Frame1->setVisible(shown);
    Frame2->setVisible(shown);
    Frame3->setVisible(shown);
    frmFooter->setVisible(shown && mShowFooter);
    for (QPushButton* b : { cmdSave, cmdSavePrint, cmdClose, cmdReset })
        b->setVisible(shown);
}

// Opens the entry for the chosen type, either from the button or from a changed selection; without
// a type it does nothing. It then locks the type until cmdReset_Click unlocks it.
void frmPODetail::cmdPostedRR_Click()
{
    const int position = comboTrans->currentIndex();
    if (position <= 0)
        return;
    // Recorded here too, because the button reaches this method without passing through
    // comboTrans_Click.
    m_shownType = position;
    if (OrderType() == 2) {
        cmdRIV->setText(QStringLiteral("Asset Repair"));
        mJOAllowItemEntry = gSetting41;
    } else {
        cmdRIV->setText(QStringLiteral("Purchase Requisitions"));
        mJOAllowItemEntry = false;
    }
    setFrames(true);
    Initialize_GridPO();
    Initialize_GridPOFree();
    cmdPostedRR->setEnabled(false);
    comboTrans->setEnabled(false);
    // Choosing a type gets here at once, so the manual entry box has to be ticked before the type
    // is chosen.
    chkIsManualPO->setEnabled(false);
    showEntry(true);
    // A manual order takes no lines from requisitions. With the button disabled, Enter in the
    // warranty box opens nothing either, as eventFilter checks the same state.
    cmdRIV->setEnabled(!chkIsManualPO->isChecked());
    Initialize_GridPO();
}

// --- Reset, close, clearing --------------------------------------------------

void frmPODetail::cmdReset_Click()
{
    // Puts the type back to "choose" without opening the entry, because the refill is silent and
    // position 0 makes cmdPostedRR_Click return.
    LoadOrderTypes();
    try {
        LoadTerms();
        SetApproverFooter();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
    setFrames(false);
    frmFooter->setEnabled(false);
    ClearFields();
    // Has to follow ClearFields, which empties the number box.
    txtPONum->setText(QStringLiteral("NEW"));
    cmdPostedRR->setEnabled(true);
    comboTrans->setEnabled(true);
    chkIsManualPO->setEnabled(true);
    showEntry(false);
    // An order opened for editing and reset is a new order from now on: no
    // save may address an order numbered "NEW".
    gPOAction = QStringLiteral("ADD");
}

// Empties the header, the three order totals and both grids. Callers set their starting values
// afterwards.
void frmPODetail::ClearFields()
{
    txtSupplierID->clear();
    txtSupplier->clear();
    txtPONum->clear();
    dtPODate->setValue(logonDate());
    chkAccreditedSupplier->setChecked(false);
    chkWithVAT->setChecked(false);
    txtTotalCost->clear();
    txtDiscount->clear();
    txtNetCost->clear();
    txtRemark->clear();
    txtWarranty->clear();
    // Row 0 holds the headings and stays. The count is read once and row 1 is removed each time:
    // with Rows() at 4, three calls remove the three data rows.
    for (int n = gridPO->Rows() - 1; n >= 1; --n)
        gridPO->RemoveRow(1);
    for (int n = gridPOFree->Rows() - 1; n >= 1; --n)
        gridPOFree->RemoveRow(1);
}

void frmPODetail::cmdClose_Click()
{
    // The question is asked only when the order is pending; otherwise the window closes at once.
    // Any answer but Yes keeps it open.
    if (chk_gridPO_pending() &&
        ui::MsgBox(QStringLiteral("There is a pending PO. Do you want to close it now?"), ui::vbQuestion | ui::vbYesNo,
                   kMessage) != ui::vbYes)
        return;
    Unload();
}

// Escape acts like the Close button, with its question, once the entry is shown. Before a type is
// chosen there is nothing to lose and the window closes directly.
void frmPODetail::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        if (cmdClose->isVisible())
            cmdClose_Click();
        else
            Unload();
        return;
    }
    ui::Form::keyPressEvent(e);
}

// --- Header ------------------------------------------------------------------

void frmPODetail::cmdSupplier_Click()
{
    try {
        const QString typed = txtSupplierID->text().trimmed();
        // The focus moves on only after a supplier was picked; a cancelled choice leaves it where
        // it was.
        if (picklist::pickInto(txtSupplierID, txtSupplier,
                               [&typed](clsAssetManager& am) { return am.BrowseSupplier(typed, gSettingQSF); }))
            txtWarranty->setFocus();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kMessage);
    }
}

void frmPODetail::cboTerm_Click()
{
    const QString text = cboTerm->currentText();
    const int blanks = text.indexOf(orders::kTermBlanks);
    // Shows the name without the ID behind the blanks. If the blanks start at position 7, left(8)
    // keeps the seven characters of the name and one blank.
    cboTerm->setToolTip(blanks < 0 ? text : text.left(blanks + 1));
    ui::SendKeys(QStringLiteral("{TAB}"));
}

// Tests supplier, number and term in that order and stops at the first one that is blank. A
// missing number refuses outright, while a missing supplier or term may be waived with Yes.
bool frmPODetail::CheckHeaderForRIV()
{
    QString missing;
    if (txtSupplierID->text().trimmed().isEmpty()) {
        missing = QStringLiteral("Supplier");
    } else if (txtPONum->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Unable to process Purchase Request without Purchase Order Number."), ui::vbCritical, caption());
        return false;
    } else if (cboTerm->currentText().trimmed().isEmpty()) {
        missing = QStringLiteral("Term");
    } else {
        return true;
    }
    if (ui::MsgBox(missing + QStringLiteral(" is not properly filled up. Do you still want to proceed?"),
                   ui::vbInformation | ui::vbYesNo, kMessage) == ui::vbYes)
        return true;
    txtSupplierID->setFocus();
    return false;
}

void frmPODetail::cmdRIV_Click()
{
    // A job order takes its line from a posted repair and skips the header check that purchase
    // requisitions go through.
    if (OrderType() == 2) {
        try {
            clsAssetManager am;
            if (am.BrowsePostedRepairPropNum(QString(), QStringLiteral("1"))) {
                LoadJobOrderLine(am.ResultCode1());
                RecomputeCurrentRows();
            }
        } catch (const std::exception& e) {
            ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kMessage);
        }
        return;
    }
    if (!CheckHeaderForRIV())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    openers::open(QStringLiteral("frmRIVList"), { { QStringLiteral("Modal"), true } });
    // Override cursors are stacked, so each one set needs exactly one restore, or the wait cursor
    // would stay.
    QApplication::restoreOverrideCursor();
    RecomputeCurrentRows();
}

// Serves the fields listed in connectControls. Returning true swallows a key and returning false
// lets the field handle it; focus events get false, so the field still sees them.
bool frmPODetail::eventFilter(QObject* o, QEvent* e)
{
    const bool highlighted = o == txtPONum || o == txtSupplierID || o == txtDiscount;
    if (highlighted && e->type() == QEvent::FocusIn) {
        HighlightTextBox(static_cast<QWidget*>(o));
        SelectAllText(static_cast<QWidget*>(o));
    } else if (highlighted && e->type() == QEvent::FocusOut) {
        RestoreTextBoxColor(static_cast<QWidget*>(o));
        // The number is checked on leaving the box, and only when the user could type in it and it
        // is not blank.
        if (o == txtPONum && txtPONum->isEnabled() && !txtPONum->text().trimmed().isEmpty()) {
            const QString number = txtPONum->text().trimmed();
            try {
                if (Check_PONumberUsed(number)) {
                    ui::MsgBox(QStringLiteral("PO number: ") + number + QStringLiteral(" was already used by ") +
                                   GetEmployeeName(m_usedByUser) + QStringLiteral(" on ") + m_usedOnDate +
                                   QStringLiteral(".\nPlease enter another PO number."),
                               ui::vbExclamation, kMessage);
                    txtPONum->setFocus();
                }
            } catch (const std::exception& ex) {
                ui::showFailure(ex, QStringLiteral("%1"), ui::vbCritical, kMessage);
            }
        }
    }
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    // Backspace, Tab and Enter carry characters below the blank, so they do not count as printable
    // and pass the digit filters below.
    const bool printable = !t.isEmpty() && t[0] >= QLatin1Char(' ');
    if (o == txtPONum && printable && !t[0].isDigit())
        return true;
    // Only the kind of character is tested, not the whole number: "1.2.3" passes here key by key.
    if (o == txtDiscount && printable && !t[0].isDigit() && t[0] != QLatin1Char('.'))
        return true;
    if (!ui::isEnter(e))
        return false;
    if (o == txtSupplierID) {
        cmdSupplier_Click();
    } else if (o == txtWarranty) {
        // Enter is swallowed in the warranty box even when the button is disabled, so it does not
        // start a new line there.
        if (cmdRIV->isEnabled())
            cmdRIV_Click();
    } else if (o == cboTerm || o == dtPODate->dateEdit()) {
        ui::SendKeys(QStringLiteral("{TAB}"));
    } else {
        return false;
    }
    return true;
}

// Catches nothing, so a failed read reaches the caller.
db::Currency frmPODetail::GetCurrencyValue(const QString& currencyId)
{
    return orders::currencyValue(*gConn, currencyId);
}
