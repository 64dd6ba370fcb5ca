// Property acknowledgement: the window's menu and events, its modes at
// opening (posting, editing, the printing of receipts), its tabs, closing,
// and the small handlers of its boxes.
#include "assets/posting/frmAssetManagerLookUp.h"

#include "assets/posting/frmAssetManagerLookUp_fields.h"
#include "assets/posting/frmIARAcknowledgement.h"
#include "controls/checklistview.h"
#include "controls/cpvbutton.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "controls/maskedbox.h"
#include "db/currency.h"
#include "db/dberror.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/userRights.h"
#include "foundation/openers.h"
#include "ui/entry.h"
#include "ui/registry.h"
#include "ui/sendkeys.h"
#include "ui/vb.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

// These three names locate the saved auto-search choice that openInEveryMode reads and
// chkAutoSearch_Click writes. Change one of them and choices already saved are no longer found, so
// the box opens unticked.
const QString kAppKey = QStringLiteral("RIDOVADEDU");
const QString kSection = QStringLiteral("ACKNOWLEDGEMENT");
const QString kAutoSearch = QStringLiteral("AUTOSEARCH");
const QString kCaption = QStringLiteral("Property Acknowledgement");

// The window is one object for the whole run, so an argument the caller leaves out keeps its value
// from the previous opening. A caller that opens with "EDIT" must therefore pass the asset's keys
// along with the action.
openers::Registrar opener(QStringLiteral("frmAssetManagerLookUp"), [](const QVariantMap& args) {
    frmAssetManagerLookUp& f = frmAssetManagerLookUp::instance();
    if (args.contains(QStringLiteral("action")))
        f.action = args.value(QStringLiteral("action")).toString();
    if (args.contains(QStringLiteral("PropertyNumber")))
        f.PropertyNumber = args.value(QStringLiteral("PropertyNumber")).toString();
    if (args.contains(QStringLiteral("RecordNumber")))
        f.RecordNumber = args.value(QStringLiteral("RecordNumber")).toString();
    // The members are set first and a window still showing is then unloaded, so that it loads
    // again under the new mode instead of staying in the old one.
    if (f.isVisible())
        f.Unload();
    // Modal unless the caller asks otherwise (the memorandum receipt's Close).
    if (args.value(openers::kModal, true).toBool())
        f.showModal();
    else
        f.showModeless(openers::mdiArea());
}, [](const QVariantMap&) {
    // The acknowledgement's code, or the manual posting's for a manual add.
    if (openers::holdsAccessCode(QStringLiteral("21")) || (gManualPosting && openers::holdsAccessCode(QStringLiteral("14"))))
        return true;
    openers::refuseAccess(kCaption);
    return false;
});

} // namespace

namespace acknowledgement {

QString serverDateText() { return vb::MdyText(vb::CDate(gServerDate2)); }

// Only text that reads as an amount is rewritten. Blank or non-numeric text comes back exactly as
// stored, with its spaces, because the trimmed copy serves only the test and the parsing.
QString plainNumber(const QString& stored)
{
    const QString t = stored.trimmed();
    if (t.isEmpty() || !vb::IsNumeric(t))
        return stored;
    try {
        return db::Currency::parse(t).toPlainString();
    } catch (const db::AmountError&) {
        // Text can pass IsNumeric and still be refused by the currency parser. The stored text is
        // then shown as it is, so one odd value does not stop a screen from filling.
        return stored;
    }
}

// `empty` stands in for a database null only. A field that holds an empty string goes through the
// text version and comes back empty, not as `empty`.
QString plainNumber(const db::Field& f, const QString& empty)
{
    return f.isNull() ? empty : plainNumber(f.text());
}

} // namespace acknowledgement

frmAssetManagerLookUp::frmAssetManagerLookUp(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmAssetManagerLookUp"));
    workingValues(m_loadingPosted, m_attachments, m_lastPicked, m_mayRenumber);
    setCaption(kCaption);
    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);

    // The hidden menu; its visible items' shortcuts work from anywhere in the window.
    mnu = new QMenu(QStringLiteral("Menu"), this);
    mnu->setObjectName(QStringLiteral("mnu"));
    mnu->menuAction()->setVisible(false);
    // `member` is a reference to the class's pointer, so one call both creates the action and
    // fills the field that the connections below use.
    auto item = [this](QAction*& member, const char* name, const QString& text, const QKeySequence& key) {
        member = mnu->addAction(text);
        member->setObjectName(QLatin1String(name));
        member->setShortcut(key);
        member->setShortcutContext(Qt::WindowShortcut);
        // Qt fires a shortcut through the widgets that own the action. The menu itself is hidden,
        // so the action is added to the window as well; without this the keys would do nothing.
        addAction(member);
    };
    item(mnu_accessory, "mnu_accessory", QStringLiteral("Accessory"), QKeySequence(Qt::CTRL | Qt::Key_C));
    item(mnu_tag, "mnu_tag", QStringLiteral("Print Tag"), QKeySequence(Qt::CTRL | Qt::Key_P));
    item(mnu_save, "mnu_save", QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    item(mnuView, "mnuView", QStringLiteral("View Images"), QKeySequence());
    connect(mnu_accessory, &QAction::triggered, this, [this] { mnu_accessory_Click(); });
    // Print Tag and Save run the same handlers as the Print and Post buttons, so a change to
    // either handler also changes the menu item and its shortcut.
    connect(mnu_tag, &QAction::triggered, this, [this] { cmdPrint_Click(); });
    connect(mnu_save, &QAction::triggered, this, [this] { cmdPost_Click(); });
    markSaving(mnu_save); // the post's shortcut
    connect(mnuView, &QAction::triggered, this, [this] { mnuView_Click(); });

    buildLayout();
}

// The connections belong to the controls that exist when this runs. Form_Load replaces the
// controls when the window is opened again, so each new layout needs its own wiring; a second run
// on the same controls would fire every handler twice.
void frmAssetManagerLookUp::wireEvents()
{
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // A date typed into the acquisition box moves the full-depreciation date
    // and the figures at once; dates the program puts there wait for its own
    // computation.
    connect(dtpDateAcquired, &controls::MaskEdBox::Change, this, [this] {
        const QWidget* focus = QApplication::focusWidget();
        // The focus tells typing from program changes, and it may sit on a child widget inside the
        // box, hence the ancestor test. An incomplete date, or an impossible one such as
        // 02/30/2024, fails the parse and leaves the figures alone, as does an empty life box.
        if (focus && (focus == dtpDateAcquired || dtpDateAcquired->isAncestorOf(focus)) &&
            QDate::fromString(dtpDateAcquired->Text(), QStringLiteral("MM/dd/yyyy")).isValid() &&
            !txtLife->text().trimmed().isEmpty())
            ComputeDepreciation(QString());
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // `clicked` fires for the user only, so restoring the tick in openInEveryMode does not write
    // the setting back. The two boxes below use `toggled`, which also fires when code changes the
    // tick, so their dependent controls follow in both cases.
    connect(chkAutoSearch, &QCheckBox::clicked, this, [this] { chkAutoSearch_Click(); });
    connect(chkRetired, &QCheckBox::toggled, this, [this] { chkRetired_Click(); });
    connect(chkPostedItems, &QCheckBox::toggled, this, [this] { chkPostedItems_Click(); });
    connect(cmdSearchRRList, &QPushButton::clicked, this, [this] { cmdSearchRRList_Click(); });
    connect(cmdSearchRRDept, &QPushButton::clicked, this, [this] { cmdSearchRRDept_Click(); });
    connect(cmdPostedItems, &QPushButton::clicked, this, [this] { cmdPostedItems_Click(); });
    // `activated` fires only when the user picks an entry, so filling the list in LoadAccountCodes
    // does not run this handler.
    connect(cboAccountCode, &QComboBox::activated, this, [this] { cboAccountCode_Click(); });
    connect(cmdMajor, &QPushButton::clicked, this, [this] { cmdMajor_Click(); });
    connect(cmdItem, &QPushButton::clicked, this, [this] { cmdItem_Click(); });
    connect(cmdEmp, &QPushButton::clicked, this, [this] { cmdEmp_Click(); });
    connect(cmdDeptID, &QPushButton::clicked, this, [this] { cmdDeptID_Click(); });
    connect(cmdSectId, &QPushButton::clicked, this, [this] { cmdSectId_Click(); });
    connect(cmdAccountID, &QPushButton::clicked, this, [this] { LookUpAccountCode(); });
    connect(cmdMajorID, &QPushButton::clicked, this, [this] { LookUpMajorCode(); });
    connect(cmdSearchSupplier, &QPushButton::clicked, this, [this] { cmdSearchSupplier_Click(); });
    connect(cmdRecipient, &QPushButton::clicked, this, [this] { cmdRecipient_Click(); });
    connect(cmdSearchPEmp, &QPushButton::clicked, this, [this] { cmdSearchPEmp_Click(); });
    connect(cmdPSearchDEpt, &QPushButton::clicked, this, [this] { cmdPSearchDEpt_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    connect(gridItem, &controls::FlexGrid::Click, this, [this] { gridItem_Click(); });
    connect(gridItem, &controls::FlexGrid::DblClick, this, [this] { gridItem_DblClick(); });
    // Enter opens the row just as a double click does. Both the interface layer's Enter keys and
    // the plain key code 13 are accepted.
    connect(gridItem, &controls::FlexGrid::KeyDown, this, [this](int keyCode, int) {
        if (ui::isEnterKey(keyCode) || keyCode == 13)
            gridItem_DblClick();
    });
    // The signal carries only the row, so the new state of its tick is read back from the list.
    connect(lvwPosted, &controls::CheckListView::ItemCheck, this,
            [this](int row) { lvwPosted_ItemCheck(row, lvwPosted->checked(row)); });
    // The list is reloaded at every change of the text, by keystroke or by code. Code that sets
    // either of these boxes therefore also triggers a load.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { LoadReceivedItems(QStringLiteral("0")); });
    connect(txtMajorCode, &QLineEdit::textChanged, this, [this] { LoadReceivedItems(QStringLiteral("0")); });

    // Commands that the posting, receipts, printing and images supply.
    connect(cmdPost, &QPushButton::clicked, this, [this] { cmdPost_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdReprint, &QPushButton::clicked, this, [this] { cmdReprint_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPrintPAR, &QPushButton::clicked, this, [this] { cmdPrintPAR_Click(); });
    connect(cmdPrintPropTag, &QPushButton::clicked, this, [this] { cmdPrintPropTag_Click(); });
    connect(cmdAccessory, &QPushButton::clicked, this, [this] { mnu_accessory_Click(); });
    connect(btnPrintLedger, &QPushButton::clicked, this, [this] { btnPrintLedger_Click(); });
    connect(cmdGenerateProp, &QPushButton::clicked, this, [this] { cmdGenerateProp_Click(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    connect(cmdCapture, &QPushButton::clicked, this, [this] { cmdCapture_Click(); });
    connect(grdTable, &controls::FlexGrid::DblClick, this, [this] { grdTable_DblClick(); });
    connect(grdTable, &controls::FlexGrid::Click, this, [this] { grdTable_Click(); });
    connect(cmdAcknowledgeIAR, &QPushButton::clicked, this, [this] { cmdAcknowledgeIAR_Click(); });

    // The entry fields' own key and focus rules.
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtSearch, txtMajorCode, txtRRSearcheptID, txtItemID, txtEmpID, txtDeptID, txtSection, txtSupplier,
             txtCANum, txtPONum, txtInvNum, txtDRnum, txtquantity, txtUnitCost, txtLocation, txtSerialCode, txtRemarks,
             txtLife, txtSalval, dtpDateAcquired, dtpWarrantyStart, dtpWarrantyEnd, txtPropertyNum, txtItemNAme,
             txtPDeptID, txtPEmpID, txtPostedRRnum })
        w->installEventFilter(this);
}

// Shown and enabled are independent here. A caller that wants to change only the visibility passes
// the tab's present enabled state back in, as openForEditing does.
void frmAssetManagerLookUp::setTab(int index, bool shown, bool enabled)
{
    tabAcct->setTabVisible(index, shown);
    tabAcct->setTabEnabled(index, enabled);
}

void frmAssetManagerLookUp::onlyTab(int index)
{
    for (int t = TabDelivered; t <= TabPrinting; ++t) {
        if (t == index) {
            // The delivered tab is enabled but not made visible here, so opening on it relies on a
            // layout in which it is still showing. Form_Load provides one by rebuilding the
            // controls after an unload.
            if (t != TabDelivered)
                tabAcct->setTabVisible(t, true);
            tabAcct->setTabEnabled(t, true);
        } else {
            setTab(t, false, false);
        }
    }
    // This comes after the loop because Qt moves the selection by itself when the current tab is
    // hidden or disabled.
    tabAcct->setCurrentIndex(index);
}

void frmAssetManagerLookUp::Form_Load()
{
    // A window opened again starts from its laid-out controls.
    if (QWidget* old = findChild<QWidget*>(QStringLiteral("content"), Qt::FindDirectChildrenOnly);
        old && old->property("unloaded").toBool()) {
        old->hide();
        // The old controls are detached before the new ones are built, so that searches among the
        // window's children, such as the findChildren loops in openForEditing, do not reach them.
        // The deletion itself waits for the event loop, since events for them may still be
        // pending.
        old->setParent(nullptr);
        old->deleteLater();
        buildLayout();
    }
    const QString mode = action;
    if (mode == QLatin1String("POST"))
        openForPosting();
    else if (mode == QLatin1String("EDIT"))
        openForEditing();
    else
        openForPrinting(mode);
    // This must run after the mode's own set-up. It copies the finished caption into Label51, and
    // it overrides states set there, such as Frame7 being enabled for editing while asset images
    // are switched off.
    openInEveryMode(mode);
}

// "POST": the received units to acknowledge, or an empty entry for a unit typed in by hand.
void frmAssetManagerLookUp::openForPosting()
{
    ClearEntryFields();
    if (gManualPosting) {
        // A unit typed in by hand has no receiving record to draw on, so its document numbers and
        // dates are opened for entry. In the other branch these details come from receiving, and
        // its fields are locked.
        EnableManualReceivingFields();
        onlyTab(TabEntry);
        fraDetailsListing->setEnabled(true);
        fraSearchOptions->setEnabled(false);
        cmdSearchRRList->setEnabled(false);
        setCaption(kCaption + QStringLiteral(" - [MANUAL POSTING OF ITEMS]"));
    } else {
        fraReceiveItemFrom->setVisible(gShowReceiveItemFrom);
        InitItemGrid();
        // The filter is a member and survives closing, so it is emptied before the lists load;
        // otherwise the account picked last time could still be in force.
        AccountFilter.clear();
        LoadAccountCodes();
        LoadReceivedItems(QStringLiteral("0"));
        onlyTab(TabDelivered);
        cmdPrintPAR->setEnabled(false);
        SetReceivingFieldsEnabled(false);
        setCaption(kCaption + QStringLiteral(" - [UPDATE ITEM DETAILS]"));
    }
    // This is the same date that chkRetired_Click puts back when the retirement tick is removed,
    // so a new entry starts as not retired.
    dtpRetired->setText(QStringLiteral("01/01/1900"));
}

// "EDIT": the posted asset `PropertyNumber` in the entry fields.
void frmAssetManagerLookUp::openForEditing()
{
    setCaption(kCaption + QStringLiteral(" - [UPDATE ITEM DETAILS]"));
    // When the asset cannot be loaded, the other branch still shows the entry tab, but with Post
    // and Print disabled so that nothing can be saved or printed from it.
    if (LoadAssetForEdit()) {
        setTab(TabDelivered, false, tabAcct->isTabEnabled(TabDelivered));
        setTab(TabPrinting, false, tabAcct->isTabEnabled(TabPrinting));
        tabAcct->setCurrentIndex(TabEntry);
        txtPropertyNum->setEnabled(false);
        cmdGenerateProp->setEnabled(false);
        ComputeDepreciation(QString());
        // Without the right to edit all fields, everything caught by the three loops is locked
        // first and the few permitted controls are opened again below. The order matters: controls
        // enabled before the loops would be locked again.
        if (!gEditAllAssetFields) {
            // Text boxes, check boxes and plain buttons; the date boxes,
            // the lists and the styled buttons keep their state.
            for (QLineEdit* e : findChildren<QLineEdit*>())
                if (!qobject_cast<controls::MaskEdBox*>(e) && e->objectName().startsWith(QLatin1String("txt")))
                    e->setEnabled(false);
            for (QCheckBox* c : findChildren<QCheckBox*>())
                c->setEnabled(false);
            for (QPushButton* b : findChildren<QPushButton*>())
                if (!qobject_cast<controls::cpvButton*>(b))
                    b->setEnabled(false);
        }
        txtLocation->setEnabled(true);
        txtSerialCode->setEnabled(true);
        txtRetiredAmt->setEnabled(true);
        Frame7->setEnabled(true);
        cmdCapture->setEnabled(true);
        mnuView->setVisible(true);
        // The receiving details stay locked in this mode even for a user who may edit all fields.
        SetReceivingFieldsEnabled(false);
        btnPrintLedger->setVisible(true);
        // An administrator may give the asset another property number.
        try {
            m_mayRenumber = HasUserSettingsRights(*gConn, gEmployeeCode);
        } catch (const std::exception&) {
            m_mayRenumber = false; // rights that cannot be read grant nothing
        }
        // This is the final word on the number box, which was locked above. The Generate button
        // stays disabled even for an administrator, so a new number has to be typed.
        txtPropertyNum->setEnabled(m_mayRenumber);
    } else {
        setTab(TabDelivered, false, tabAcct->isTabEnabled(TabDelivered));
        setTab(TabPrinting, false, tabAcct->isTabEnabled(TabPrinting));
        tabAcct->setCurrentIndex(TabEntry);
        txtLife->setEnabled(false);
        txtSalval->setEnabled(false);
        cmdPost->setEnabled(false);
        cmdPrint->setEnabled(false);
    }
}

// "PRINT" and "PTRANS" (any other mode opens the printing set-up): the memorandum receipts.
void frmAssetManagerLookUp::openForPrinting(const QString& mode)
{
    ProposeNextMRNumber();
    InitItemGrid();
    AccountFilter.clear();
    onlyTab(TabPrinting);
    cmdSave->setEnabled(true);
    cmdSave->setVisible(true);
    cmdReprint->setVisible(true);
    ClearPrintingTab();
    const QDate today = vb::CDate(gServerDate2);
    // If the server date cannot be read, the picker keeps the date it already has.
    if (today.isValid())
        dtPARDate->setValue(today);
    setPostedColumns();
    mnu->menuAction()->setVisible(false);
    // Only "PRINT" loads the account codes and the posted items here. "PTRANS" relabels the search
    // for transfers and loads no list, and any other mode stops at the common set-up above.
    if (mode == QLatin1String("PRINT")) {
        setCaption(kCaption + QStringLiteral(" - [PRINTING OF DELIVERED AND POSTED ITEM(S)]"));
        LoadAccountCodes();
        LoadPostedItems();
    } else if (mode == QLatin1String("PTRANS")) {
        setCaption(kCaption + QStringLiteral(" - [PRINTING OF TRANSFERRED ITEM(S)]"));
        for (QWidget* w : std::initializer_list<QWidget*>{ Label48, Label50, txtPDeptID, cmdPSearchDEpt,
                                                           txtPDEptName, txtPostedRRnum })
            w->setVisible(false);
        // The third search box is reused: its label now asks for a transfer number, while the
        // department and receiving-number boxes are hidden.
        Label49->setText(QStringLiteral("Transfer Num."));
        Label45->clear();
        txtRecipientID->setEnabled(false);
        txtRecipient->setEnabled(false);
        cmdRecipient->setEnabled(false);
    }
}

void frmAssetManagerLookUp::openInEveryMode(const QString& mode)
{
    // A setting never saved reads as "0", and text that is not a number also counts as zero, so
    // the box is ticked only for a saved non-zero value.
    chkAutoSearch->setChecked(vb::Val(ui::GetSetting(kAppKey, kSection, kAutoSearch, QStringLiteral("0"))) != 0);
    if (!gRequireRRNumber)
        lblRR->setStyleSheet(QStringLiteral("color: black;"));
    if ((mode == QLatin1String("POST") || mode == QLatin1String("EDIT")) && gEnableAssetImages) {
        layOutAttachmentGrid();
        if (mode == QLatin1String("EDIT"))
            LoadAssetImages();
    } else {
        Frame7->setEnabled(false);
    }
    Label51->setText(caption());
    // The restricted edit in openForEditing disables every check box, so this one is opened again
    // here for all modes. Whether it is seen at all depends on gSetting29.
    chkRetired->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{ chkRetired, dtpRetired, txtRetiredAmt, lblRetiredAmt })
        w->setVisible(gSetting29);
    cmdAcknowledgeIAR->setVisible(gUseIARWorkflow);
}

// The controls are only marked here, not destroyed, so their values can still be read after the
// window closes. The next Form_Load finds the mark and builds a new set.
void frmAssetManagerLookUp::Form_Unload()
{
    if (QWidget* content = findChild<QWidget*>(QStringLiteral("content"), Qt::FindDirectChildrenOnly))
        content->setProperty("unloaded", true);
}

void frmAssetManagerLookUp::cmdClose_Click()
{
    InitItemGrid();
    cmdPrintPAR->setEnabled(false);
    Unload();
}

void frmAssetManagerLookUp::cmdCancel_Click()
{
    ClearEntryFields();
    Unload();
}

void frmAssetManagerLookUp::chkAutoSearch_Click()
{
    ui::SaveSetting(kAppKey, kSection, kAutoSearch,
                    chkAutoSearch->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// Ticking only opens the two boxes and leaves their contents for the user to fill in. Unticking
// also resets them to 0 and 01/01/1900, so no earlier retirement figures remain behind disabled
// boxes.
void frmAssetManagerLookUp::chkRetired_Click()
{
    if (chkRetired->isChecked()) {
        dtpRetired->setEnabled(true);
        txtRetiredAmt->setEnabled(true);
    } else {
        txtRetiredAmt->setEnabled(false);
        txtRetiredAmt->setText(QStringLiteral("0"));
        dtpRetired->setEnabled(false);
        dtpRetired->setText(QStringLiteral("01/01/1900"));
    }
}

void frmAssetManagerLookUp::SetReceivingFieldsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ txtItemID, cmdItem, txtCANum, txtPONum, txtInvNum, txtDRnum,
                                                       txtUnitCost, txtSupplier, cmdSearchSupplier })
        w->setEnabled(enabled);
}

// This only switches fields on. The item, unit cost and supplier boxes, which
// SetReceivingFieldsEnabled also governs, are not touched here.
void frmAssetManagerLookUp::EnableManualReceivingFields()
{
    for (QWidget* w : std::initializer_list<QWidget*>{ txtCANum, txtPONum, txtDRnum, txtInvNum, dtpDateAcquired,
                                                       dtpWarrantyStart, dtpWarrantyEnd })
        w->setEnabled(true);
}

void frmAssetManagerLookUp::nextField() { ui::SendKeys(QStringLiteral("{TAB}")); }

// Items are numbered from zero and a blank line closes the list: the values 5 and 8 give "Item 0 :
// 5", "Item 1 : 8" and an empty line. An empty list gives just the empty line.
QStringList frmAssetManagerLookUp::PrintIntegerList(const QList<int>& values)
{
    QStringList lines;
    for (qsizetype i = 0; i < values.size(); ++i)
        lines << QStringLiteral("Item %1 : %2").arg(i).arg(values[i]);
    lines << QString();
    return lines;
}

void frmAssetManagerLookUp::mnu_accessory_Click() { openers::open(QStringLiteral("frmAssetAccessory")); }

QString frmAssetManagerLookUp::GetLastPropNum(const QString& unused)
{
    clsAssetManager am;
    return am.SearchNewPropertyNumber(unused);
}

// A life recorded for the register row itself wins; only when there is none does the master's life
// apply. Both searches take the same record number.
std::int16_t frmAssetManagerLookUp::GetLifeYears(const QString& recordNumber)
{
    clsAssetManager am;
    return am.IsExistLife(recordNumber) ? am.SearchLife(recordNumber) : am.SearchLifeMaster(recordNumber);
}

void frmAssetManagerLookUp::cmdAcknowledgeIAR_Click()
{
    // Each opening starts afresh (today's date, empty filters): the window
    // layer puts it back as laid out when it closes.
    frmIARAcknowledgement::instance().showModal();
    // The search runs again once the modal window has closed, so that the list shows what was
    // acknowledged there. It runs however that window was closed, since no result is checked.
    cmdSearchRRList_Click();
}
