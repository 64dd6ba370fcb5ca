/*
 * Runs the fixed-asset item window, which has a list page and an entry page in tab3. LoadItemList
 * fills the grid; cmdEdit_Click copies the chosen row's cells into the entry, and cmdSave_Click
 * checks them, gathers them with ItemFromEntry, writes them in a transaction and returns through
 * backToList. EntryMode ties the pages together: empty means no entry is open, "1" an existing
 * item is being updated, "2" a row will be inserted. FromStoreList tells a store item being taken
 * over from an item typed in from scratch, so both must be set before a save. A further page of
 * store items sits in tab0, which stays hidden.
 */
#include "masters/frmBuildItem.h"

#include "foundation/column_limits.h"

#include "controls/checklistview.h"
#include "controls/flexgrid.h"
#include "db/recordset.h"
#include "foundation/clsAssetManager.h"
#include "foundation/pick_into.h"
#include "foundation/clsCommon.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "masters/account_data.h"
#include "masters/item_data.h"
#include "masters/masterframe.h"
#include "ui/entry.h"
#include "ui/vb.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/numbers.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Constructing this object during static initialisation is its whole purpose; nothing refers to it
// by name, so it must not be removed as unused. The string has to stay the class name by which the
// window is opened.
const masters::OpenerRegistrar<frmBuildItem> opener("frmBuildItem");

QString message() { return QStringLiteral("Message"); }

// Amounts as the list shows them: two decimals with group separators.
QString amount(const db::Field& f)
{
    // A null amount becomes 0.00 instead of a blank cell, and cmdEdit_Click carries that text on
    // into the entry fields.
    if (f.isNull())
        return QStringLiteral("0.00");
    return ui::moneyText(f.toCurrency());
}
QString plain(const db::Field& f) { return masters::plainNumber(f); }
// cmdEdit_Click compares the status cell with the word "Active" to set the check box, so a change
// of wording here must be made there too.
QString status(const db::Field& f) { return f.toBool() ? QStringLiteral("Active") : QStringLiteral("Inactive"); }

using controls::FlexGrid;
// The item list: 24 columns, loaded in one step.
const QList<controls::GridColumn>& itemColumns()
{
    // The order of these entries fixes the column numbers in ItemCol. Columns of width 0 take no
    // room but still hold values the edit reads, such as the account code, the unit's ID and the
    // manufacturer. Go by the field name, not the heading: the manufacturer is loaded under the
    // heading GLCode, and labour cost comes from the entry that has no heading. The list is built
    // once, on the first call.
    static const QList<controls::GridColumn> cols{
        { {}, {}, 0 },
        { "ItemID", "Item Code", 1000, FlexGrid::flexAlignCenterCenter },
        { "ItemName", "Item Name", 4000, FlexGrid::flexAlignLeftCenter },
        { "BrandName", "Brand Name", 2000 },
        { "itemdesc", "Description", 4000, FlexGrid::flexAlignLeftCenter },
        { "AccountCode", "Acct Code", 0 },
        { "Account", "Account", 1500, FlexGrid::flexAlignLeftCenter },
        { "MajorCode", "Major Code", 0 },
        { "Major", "Major Category", 2000, FlexGrid::flexAlignLeftCenter },
        { "UnitCost", "Unit Cost", 1500, FlexGrid::flexAlignRightCenter, amount },
        { "Quantity", "Quantity", 1000, FlexGrid::flexAlignRightCenter, plain },
        { "UnitofMeasureID", "UOMID", 0 },
        { "UnitofMeasure", "UOM", 1000, FlexGrid::flexAlignCenterCenter },
        { {}, "Supplier ID", 0 },
        { {}, "Supplier", 0 },
        { {}, "Laborcost", 0 },
        { "Manufacturer", "GLCode", 0 },
        { {}, "BarCode", 0 },
        { {}, "Status", 0 },
        { {}, {}, 0 },
        { "Laborcost", {}, 0, FlexGrid::flexAlignGeneral, amount },
        { {}, {}, 0, FlexGrid::flexAlignLeftCenter },
        { {}, {}, 0 },
        { "itemstatus", "Status", 800, FlexGrid::flexAlignGeneral, status },
    };
    return cols;
}
// Positions in itemColumns, counted from 0: cStatus = 23 is the last of the 24 entries. Inserting
// a column there shifts the ones after it, and these numbers must follow.
enum ItemCol { cCode = 1, cName = 2, cBrand = 3, cDesc = 4, cAcct = 5, cMajorCode = 7, cMajor = 8, cCost = 9, cQty = 10,
               cUom = 11, cMaker = 16, cLabor = 20, cStatus = 23 };

// Gives a pick button its common look and returns the same pointer, so the call can wrap the
// creation of the button. Auto-default is off so that Enter, which moves between the entry fields,
// does not press it in a dialog.
QPushButton* dots(QPushButton* b)
{
    b->setText(QStringLiteral("..."));
    b->setAutoDefault(false);
    b->setFixedWidth(ui::twipsToPixelsX(400));
    return b;
}
} // namespace

// Creates the controls first, then builds the store page, the layouts and the signals. That order
// matters, because the later steps use the member pointers set here. No data is read until
// Form_Load.
frmBuildItem::frmBuildItem(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmBuildItem"));
    workingValues(EntryMode, FromStoreList);
    setCaption(masters::frameCaption());
    RA_NAMED(Label4, QLabel, this)->setText(QStringLiteral("Fixed Asset Master Build File"));
    RA_NAMED(Label1, QLabel, this)
        ->setText(QStringLiteral("The Fixed Asset Master Build File providees an option to add or edit an item. Please "
                                 "click on Save button to update the changes made."));
    RA_NAMED(tab3, QTabWidget, this);
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("E&XIT"));

    auto* listPage = new QWidget;
    auto* frame3 = new QGroupBox(QStringLiteral("List Option:"), listPage);
    frame3->setObjectName(QStringLiteral("Frame3"));
    // The index carries the meaning: optLOAD[0] is the store's inventory and optLOAD[1] the fixed
    // assets. source() and FromStoreList both depend on it, although layOut shows the second
    // button first.
    static const char* loads[] = { "INVENTORY", "FIXED ASSET" };
    for (int i = 0; i < 2; ++i) {
        optLOAD[i] = new QRadioButton(QString::fromLatin1(loads[i]), frame3);
        optLOAD[i]->setObjectName(QStringLiteral("optLOAD_%1").arg(i));
    }
    RA_NAMED(txtCode, QLineEdit, listPage);
    RA_NAMED(txtItem, QLineEdit, listPage);
    // The account filter cannot be typed; it is filled from the pick list behind cmdSearchAcct.
    RA_NAMED(txtAcctCode, QLineEdit, listPage)->setReadOnly(true);
    RA_NAMED(Text2, QLineEdit, listPage)->setReadOnly(true);
    dots(RA_NAMED(cmdSearchAcct, QPushButton, listPage));
    RA_NAMED(cmdSeach, QPushButton, listPage)->setText(QStringLiteral("&Search"));
    RA_NAMED(gridItem, controls::FlexGrid, listPage);
    RA_NAMED(lblCount, QLabel, listPage);
    RA_NAMED(cmdAdd, QPushButton, listPage)->setText(QStringLiteral("&Add"));
    RA_NAMED(cmdEdit, QPushButton, listPage)->setText(QStringLiteral("&Edit"));
    RA_NAMED(cmdPrint, QPushButton, listPage)->setText(QStringLiteral("&Print"));

    auto* entryPage = new QWidget;
    RA_NAMED(Frame2, QGroupBox, entryPage);
    // optMode[0] marks a fixed asset, and ItemFromEntry reads just that button; the other one is
    // checked when cmdEdit_Click finds a different item type.
    static const char* modes[] = { "Fixed Asset", "Materials /Spare Parts" };
    for (int i = 0; i < 2; ++i) {
        optMode[i] = new QRadioButton(QString::fromLatin1(modes[i]), Frame2);
        optMode[i]->setObjectName(QStringLiteral("optMode_%1").arg(i));
    }
    // The user never types an item code: it comes from the chosen row, or shows NEW until the save
    // takes a number.
    RA_NAMED(txtItemCode1, QLineEdit, Frame2)->setEnabled(false);
    RA_NAMED(txtItem1, QLineEdit, Frame2);
    RA_NAMED(txtBrandName, QLineEdit, Frame2);
    RA_NAMED(txtUnitCost, QLineEdit, Frame2);
    RA_NAMED(txtquantity, QLineEdit, Frame2);
    RA_NAMED(txtModel, QLineEdit, Frame2);
    RA_NAMED(txtLaborcost, QLineEdit, Frame2);
    RA_NAMED(txtUOMID, QLineEdit, Frame2)->setReadOnly(true);
    dots(RA_NAMED(cmdUOM, QPushButton, Frame2));
    RA_NAMED(txtUOM, QLineEdit, Frame2)->setReadOnly(true);
    RA_NAMED(txtMajorCode, QLineEdit, Frame2)->setReadOnly(true);
    dots(RA_NAMED(cmdMajor, QPushButton, Frame2));
    RA_NAMED(txtMajor, QLineEdit, Frame2)->setReadOnly(true);
    RA_NAMED(txtManufacturer, QLineEdit, Frame2);
    RA_NAMED(txtAccountCode, QLineEdit, Frame2)->setReadOnly(true);
    // Hidden, because picking a major category fills in the account as well.
    dots(RA_NAMED(cmdAccount, QPushButton, Frame2))->setVisible(false);
    RA_NAMED(txtAccount, QLineEdit, Frame2)->setReadOnly(true);
    RA_NAMED(txtItemDesc, QPlainTextEdit, Frame2);
    // Ties each text box to the tbFAMaster column it is stored in, so the limit follows the
    // column. The item's description belongs to the column called Specification.
    limitToColumns({ { txtItem1, "tbFAMaster", "Item" }, { txtBrandName, "tbFAMaster", "BrandName" },
                     { txtModel, "tbFAMaster", "Model" }, { txtManufacturer, "tbFAMaster", "Manufacturer" },
                     { txtItemDesc, "tbFAMaster", "Specification" } });
    RA_NAMED(chkActive, QCheckBox, Frame2)->setText(QStringLiteral("Active"));
    RA_NAMED(cmdSave, QPushButton, Frame2)->setText(QStringLiteral("&Save"));
    RA_NAMED(cmdCancel, QPushButton, Frame2)->setText(QStringLiteral("&Cancel"));
    RA_NAMED(cmdAssetDelete, QPushButton, Frame2)->setText(QStringLiteral("&Delete"));
    markSaving(cmdAssetDelete);

    // layOut and connectControls use the controls made by createStorePage, so this call has to
    // come before them.
    createStorePage();
    layOut(listPage, frame3, entryPage);
    connectControls();
}

void frmBuildItem::createStorePage()
{
    // The store-item page: built, never shown.
    RA_NAMED(tab0, QTabWidget, this)->setVisible(false);
    auto* storePage = new QWidget;
    RA_NAMED(lvwList, controls::CheckListView, storePage);
    RA_NAMED(txtInvItemCode, QLineEdit, storePage);
    RA_NAMED(txtInvItem, QLineEdit, storePage);
    static const char* sorts[] = { "Is FA", "Not FA" };
    for (int i = 0; i < 2; ++i) {
        optSort[i] = new QRadioButton(QString::fromLatin1(sorts[i]), storePage);
        optSort[i]->setObjectName(QStringLiteral("optSort_%1").arg(i));
    }
    // Checked before any signal is connected, and QAbstractButton::clicked answers the user and
    // not setChecked, so building the window runs no query.
    optSort[1]->setChecked(true);
    // An empty first page keeps the store page at index 1, the index hidden two lines below;
    // Form_Load selects index 0.
    tab0->addTab(new QWidget, QString());
    tab0->addTab(storePage, QStringLiteral("Fixed Assets from Inventory Module"));
    tab0->setTabVisible(1, false);
}

// The pages and the option group are passed in because they are locals of the constructor, not
// members. Putting the pages into tab3 hands their ownership to the tab widget.
void frmBuildItem::layOut(QWidget* listPage, QWidget* frame3, QWidget* entryPage)
{
    auto* root = new QVBoxLayout(this);
    root->addWidget(masters::headingBand(this, Label4, Label1));
    masters::addFramePages(tab3, listPage, entryPage);
    root->addWidget(tab3, 1);
    auto* exitRow = new QHBoxLayout;
    exitRow->addStretch(1);
    exitRow->addWidget(cmdClose);
    root->addLayout(exitRow);

    auto* listBox = new QVBoxLayout(listPage);
    auto* filters = new QGridLayout;
    auto* optBox = new QHBoxLayout(frame3);
    optBox->addWidget(optLOAD[1]);
    optBox->addWidget(optLOAD[0]);
    filters->addWidget(frame3, 0, 0, 2, 1);
    // These captions are created without a parent. They gain one when the filter grid is added to
    // the list page's layout, and are then deleted with that page.
    filters->addWidget(new QLabel(QStringLiteral("Item Code:")), 0, 1);
    filters->addWidget(txtCode, 0, 2);
    filters->addWidget(new QLabel(QStringLiteral("Item Name:")), 0, 3);
    filters->addWidget(txtItem, 0, 4, 1, 2);
    filters->addWidget(new QLabel(QStringLiteral("Acct Code:")), 1, 1);
    filters->addWidget(txtAcctCode, 1, 2);
    filters->addWidget(Text2, 1, 3, 1, 2);
    auto* acctButtons = new QHBoxLayout;
    acctButtons->addWidget(cmdSearchAcct);
    acctButtons->addWidget(cmdSeach);
    filters->addLayout(acctButtons, 1, 5);
    filters->setColumnStretch(4, 1);
    listBox->addLayout(filters);
    listBox->addWidget(gridItem, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(lblCount);
    listButtons->addStretch(1);
    for (QPushButton* b : { cmdAdd, cmdEdit, cmdPrint })
        listButtons->addWidget(b);
    listBox->addLayout(listButtons);

    layOutEntryFrame();
    auto* entryBox = new QVBoxLayout(entryPage);
    entryBox->addWidget(Frame2);
    // With auto-default left on in a dialog, Enter in a text box could press one of these buttons,
    // for example Save or Delete.
    for (QPushButton* b : { cmdAdd, cmdEdit, cmdPrint, cmdSave, cmdCancel, cmdAssetDelete, cmdClose, cmdSeach })
        b->setAutoDefault(false);
    // This order is more than convenience: the pick handlers and the item name's Enter key send a
    // Tab and rely on it. From txtItem1 the Tab lands on txtUnitCost, from cmdUOM on
    // txtManufacturer, and from cmdMajor on txtItemDesc.
    QWidget* order[] = { optMode[0], optMode[1], txtItem1, txtUnitCost, txtquantity, txtLaborcost, cmdUOM, txtManufacturer,
                         txtBrandName, txtModel, cmdMajor, txtItemDesc, cmdSave, cmdCancel, chkActive, cmdAssetDelete };
    // Links neighbours in pairs, so the 16 controls make 15 links; the i + 1 test keeps the last
    // pair inside the array.
    for (int i = 0; i + 1 < int(std::size(order)); ++i)
        setTabOrder(order[i], order[i + 1]);
    resize(ui::twipsToPixelsX(13500), ui::twipsToPixelsY(8400));
}

// Lays the entry out on a grid of six columns. Fields that stand alone on a row span columns 1 to
// 5, while cost and quantity, and labour cost and unit, share a row, with their second caption in
// column 3.
void frmBuildItem::layOutEntryFrame()
{
    auto* ef = new QGridLayout(Frame2);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(optMode[0]);
    modeRow->addWidget(optMode[1]);
    modeRow->addStretch(1);
    ef->addLayout(modeRow, 0, 0, 1, 6);
    auto labelAt = [&](const QString& t, int r, int c) { ef->addWidget(new QLabel(t), r, c); };
    labelAt(QStringLiteral("Item Name :"), 1, 0);
    ef->addWidget(txtItemCode1, 1, 1);
    ef->addWidget(txtItem1, 1, 2, 1, 4);
    labelAt(QStringLiteral("Brand Name :"), 2, 0);
    ef->addWidget(txtBrandName, 2, 1, 1, 5);
    labelAt(QStringLiteral("Unit Cost :"), 3, 0);
    ef->addWidget(txtUnitCost, 3, 1);
    labelAt(QStringLiteral("Quantity:"), 3, 3);
    ef->addWidget(txtquantity, 3, 4);
    labelAt(QStringLiteral("Model :"), 4, 0);
    ef->addWidget(txtModel, 4, 1, 1, 5);
    labelAt(QStringLiteral("Labor Cost :"), 5, 0);
    ef->addWidget(txtLaborcost, 5, 1);
    labelAt(QStringLiteral("UOM:"), 5, 3);
    auto* uomRow = new QHBoxLayout;
    uomRow->addWidget(txtUOMID);
    uomRow->addWidget(cmdUOM);
    uomRow->addWidget(txtUOM, 1);
    ef->addLayout(uomRow, 5, 4, 1, 2);
    labelAt(QStringLiteral("Major Category :"), 6, 0);
    auto* majorRow = new QHBoxLayout;
    majorRow->addWidget(txtMajorCode);
    majorRow->addWidget(cmdMajor);
    majorRow->addWidget(txtMajor, 1);
    ef->addLayout(majorRow, 6, 1, 1, 5);
    labelAt(QStringLiteral("Manufacturer :"), 7, 0);
    ef->addWidget(txtManufacturer, 7, 1, 1, 5);
    labelAt(QStringLiteral("Account Classification :"), 8, 0);
    auto* acctRow = new QHBoxLayout;
    acctRow->addWidget(txtAccountCode);
    acctRow->addWidget(cmdAccount);
    acctRow->addWidget(txtAccount, 1);
    ef->addLayout(acctRow, 8, 1, 1, 5);
    labelAt(QStringLiteral("Description :"), 9, 0);
    ef->addWidget(txtItemDesc, 9, 1, 1, 5);
    ef->addWidget(chkActive, 10, 1);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addWidget(cmdAssetDelete);
    entryButtons->addStretch(1);
    entryButtons->addWidget(cmdSave);
    entryButtons->addWidget(cmdCancel);
    ef->addLayout(entryButtons, 11, 0, 1, 6);
    ef->setColumnStretch(2, 1);
    ef->setColumnStretch(5, 1);
    // Codes and amounts are capped in width so that the names beside them get the remaining space.
    for (QLineEdit* b : { txtItemCode1, txtUnitCost, txtquantity, txtLaborcost, txtUOMID, txtMajorCode, txtAccountCode })
        b->setMaximumWidth(ui::twipsToPixelsX(1500));
    txtItemDesc->setMaximumHeight(ui::twipsToPixelsY(1000));
    for (QLineEdit* b : { txtUOM, txtMajor, txtAccount })
        b->setMinimumWidth(ui::twipsToPixelsX(1500));
}

void frmBuildItem::connectControls()
{
    for (QLineEdit* b : { txtItem, txtCode, txtItem1, txtBrandName, txtInvItemCode, txtInvItem })
        masters::capitalsWhenTyped(b);
    ui::EntryBehaviour::install(this, ui::EntryBehaviour::Highlight | ui::EntryBehaviour::ApostropheToBacktick);
    // Qt calls the filter installed last first, so the form's own eventFilter sees Enter before
    // any filter put on these same fields earlier. Moving this loop up would reverse that.
    for (QLineEdit* b : { txtItem, txtCode, txtItem1, txtBrandName, txtModel, txtManufacturer, txtUnitCost, txtquantity,
                          txtLaborcost, txtInvItemCode, txtInvItem })
        b->installEventFilter(this);
    // The lambda reads EntryMode each time the guard asks, not once here. Whatever ends an entry
    // must therefore clear EntryMode, or the list page still counts as guarded.
    masters::guardListPage(tab3, [this] { return EntryMode == QLatin1String("1") || EntryMode == QLatin1String("2"); },
                           cmdCancel);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdAssetDelete, &QPushButton::clicked, this, [this] { cmdAssetDelete_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdMajor, &QPushButton::clicked, this, [this] { cmdMajor_Click(); });
    connect(cmdUOM, &QPushButton::clicked, this, [this] { cmdUOM_Click(); });
    connect(cmdAccount, &QPushButton::clicked, this, [this] { cmdAccount_Click(); });
    connect(cmdSearchAcct, &QPushButton::clicked, this, [this] { cmdSearchAcct_Click(); });
    // The grid is reset first because LoadItemList leaves it untouched when nothing matches;
    // without the reset, the old rows would stand beside a count of 0. The button filters by name,
    // code and account together.
    connect(cmdSeach, &QPushButton::clicked, this, [this] {
        InitItemGrid();
        LoadItemList(txtItem->text().trimmed(), source(), txtCode->text(), txtAcctCode->text());
    });
    // clicked is used instead of toggled: toggled would also fire for the button losing its mark
    // and for the setChecked in Form_Load, loading the list more than once.
    for (QRadioButton* o : optLOAD)
        connect(o, &QRadioButton::clicked, this, [this] { optLOAD_Click(); });
    for (QRadioButton* o : optSort)
        connect(o, &QRadioButton::clicked, this, [this] { LoadStoreItemsByFlag(); });
    // The mode is cleared before Unload, so nothing that asks during the closing finds an entry
    // still open.
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        EntryMode.clear();
        Unload();
    });
    // Double click and Enter share the Edit button's handler, so its test for heading and blank
    // rows covers all three.
    connect(gridItem, &controls::FlexGrid::DblClick, this, [this] { cmdEdit_Click(); });
    connect(gridItem, &controls::FlexGrid::KeyDown, this, [this](int key, int) {
        if (ui::isEnterKey(key))
            cmdEdit_Click();
    });
}

// ---------------------------------------------------------------- opening

void frmBuildItem::Form_Load()
{
    CenterForm(this);
    EntryMode.clear();
    // Has to precede the first LoadItemList, since source() reads these buttons: with this one
    // checked it returns "1" and the window opens on the fixed assets.
    optLOAD[1]->setChecked(true);
    ClearItemFields();
    // Cleared separately because ClearItemFields does not touch the labour cost.
    txtLaborcost->clear();
    tab0->setCurrentIndex(0);
    // cmdPrint_Click does nothing while this is "1".
    StorePageActive = QStringLiteral("0");
    InitItemGrid();
    LoadItemList(txtItem->text().trimmed(), source(), QString(), QString());
    masters::logView(QStringLiteral("Viewed Build Master Assets"));
    Frame2->setEnabled(false);
    cmdAdd->setVisible(true);
    cmdAdd->setEnabled(true);
    cmdEdit->setText(QStringLiteral("&Edit"));
    cmdEdit->setEnabled(true);
    cmdSave->setEnabled(false);
    cmdCancel->setEnabled(false);
    masters::showListPage(tab3);
    // The right to delete decides both whether the button is seen and whether it works;
    // cmdEdit_Click applies the same flag again after an Add has hidden the button.
    cmdAssetDelete->setVisible(gCanDeleteMasterItem);
    cmdAssetDelete->setEnabled(gCanDeleteMasterItem);
    FromStoreList = optLOAD[0]->isChecked();
}

void frmBuildItem::Form_Unload() { EntryMode.clear(); }

// The code handed to the item query: "0" for the store's inventory, "1" for the fixed assets. It
// follows the buttons at the moment of the call, while FromStoreList keeps the choice made when an
// entry was opened.
QString frmBuildItem::source() const { return optLOAD[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1"); }

bool frmBuildItem::CheckItemCodeIfExists(const QString& itemCode) { return masters::itemCodeExists(*gConn, itemCode); }

// One above the highest sequence in use, as text: a highest of 41 gives "42". A save does not use
// it; cmdSave_Click takes its code inside the transaction.
QString frmBuildItem::get_nextsequence()
{
    return QString::number(masters::highestItemSequence(*gConn) + 1);
}

// Brings the grid back to its empty state. Callers run it before LoadItemList, which does not
// clear old rows itself when the result is empty.
void frmBuildItem::InitItemGrid()
{
    gridItem->clearRows();
    gridItem->setFixedRows(1);
    gridItem->setColumns(itemColumns());
    // One heading row plus one blank row. The blank row can be selected, and cmdEdit_Click turns
    // it away because its code cell is empty.
    gridItem->setRows(2);
    masters::setGridRowHeight(gridItem);
    gridItem->setSelectionMode(controls::FlexGrid::flexSelectionByRow);
    gridItem->setCol(1);
}

// Resets the entry to its defaults: cost 0, quantity 1, inactive, fixed asset. It also empties
// txtItem, the name filter on the list page, so a search by name does not survive it.
void frmBuildItem::ClearItemFields()
{
    txtItem->clear();
    for (QLineEdit* b : { txtItemCode1, txtItem1, txtAccountCode, txtAccount, txtUOMID, txtUOM, txtMajorCode, txtMajor,
                          txtBrandName, txtManufacturer, txtModel })
        b->clear();
    txtItemDesc->clear();
    chkActive->setChecked(false);
    txtUnitCost->setText(QStringLiteral("0"));
    txtquantity->setText(QStringLiteral("1"));
    optMode[0]->setChecked(true);
}

// Queries the items and fills the grid and the row count. With no match, only the count changes. A
// failure is reported here and not passed on, so callers carry on with whatever the grid holds.
void frmBuildItem::LoadItemList(const QString& name, const QString& src, const QString& code, const QString& account)
{
    // Hidden while it fills, to avoid repainting row by row. The matching call stands after the
    // catch block so that a failed query does not leave the grid invisible.
    gridItem->setVisible(false);
    try {
        const db::Recordset rs = masters::itemList(*gConn, name, src, code, account);
        if (rs.recordCount() == 0) {
            lblCount->setText(QStringLiteral("0 row(s) found."));
        } else {
            gridItem->setRecordset(rs, itemColumns());
            // Repeated after loading, because the rows just added were not there when InitItemGrid
            // set the height.
            masters::setGridRowHeight(gridItem);
            lblCount->setText(QString::number(rs.recordCount()) + QStringLiteral(" row(s) found."));
        }
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1 Please Contact EDP."), ui::vbCritical, ui::appTitle());
    }
    gridItem->setVisible(true);
}

// Switching source changes what the buttons offer: store items cannot be added by hand, so Add
// disappears and Edit becomes the takeover into the item master. The new list is loaded without
// filters.
void frmBuildItem::optLOAD_Click()
{
    FromStoreList = optLOAD[0]->isChecked();
    cmdAdd->setVisible(!FromStoreList);
    cmdEdit->setText(FromStoreList ? QStringLiteral("Add to FA Master File") : QStringLiteral("Edit"));
    InitItemGrid();
    LoadItemList(QString(), source(), QString(), QString());
}

// ---------------------------------------------------------------- add, edit

void frmBuildItem::cmdAdd_Click()
{
    masters::showEntryPage(tab3);
    EntryMode = QStringLiteral("2");
    // Needed because the list may have been left on another choice: cmdSave_Click looks at this
    // flag to decide whether to keep a store code.
    FromStoreList = false;
    ClearItemFields();
    // A new item starts with no labour cost.
    txtLaborcost->clear();
    cmdAdd->setEnabled(false);
    cmdSave->setEnabled(true);
    cmdCancel->setEnabled(true);
    Frame2->setEnabled(true);
    txtItemCode1->setEnabled(false);
    cmdAssetDelete->setVisible(false);
    // NEW is more than a label: cmdSave_Click compares the field with this exact text to know that
    // no code has been given yet.
    txtItemCode1->setText(QStringLiteral("NEW"));
    chkActive->setChecked(true);
    if (txtItem1->isEnabled())
        txtItem1->setFocus();
}

// Opens the selected row for editing, or for takeover when the list shows store items. Most fields
// are copied from the grid's cells, hidden ones included; the model, the item type and the names
// of account and unit are looked up.
void frmBuildItem::cmdEdit_Click()
{
    const int r = gridItem->Row();
    // Row 0 is the heading, and a row without a code is the blank one left by InitItemGrid.
    if (r < 1 || gridItem->TextMatrix(r, cCode).isEmpty())
        return;
    auto cell = [&](int c) { return gridItem->TextMatrix(r, c); };
    try {
        EntryMode = QStringLiteral("1");
        FromStoreList = optLOAD[0]->isChecked();
        cmdSave->setEnabled(true);
        cmdCancel->setEnabled(true);
        cmdAdd->setEnabled(false);
        Frame2->setEnabled(true);
        txtItemCode1->setEnabled(false);
        txtItem1->setEnabled(true);
        txtItemCode1->setText(cell(cCode));
        if (FromStoreList) {
            // A store item is not yet a row of the item master, so saving it must insert and not
            // update.
            EntryMode = QStringLiteral("2");
            // If the store's code is already in use in the master, the item gets a new number on
            // saving. Store item A100 thus keeps A100 while that code is free, and becomes NEW
            // once it is taken.
            if (CheckItemCodeIfExists(cell(cCode)))
                txtItemCode1->setText(QStringLiteral("NEW"));
        }
        txtItem1->setText(cell(cName).toUpper());
        txtItemDesc->setPlainText(cell(cDesc));
        txtBrandName->setText(cell(cBrand));
        txtManufacturer->setText(cell(cMaker));
        clsAssetManager am;
        txtModel->setText(am.GetItemModel(cell(cCode)));
        txtAccountCode->setText(cell(cAcct));
        // The condition is evaluated first, so Description is read only after the search has
        // filled it. A code that is not found leaves the name blank while the code itself stays
        // visible.
        txtAccount->setText(am.SearchAccount(cell(cAcct).trimmed()) ? am.Description : QString());
        txtUOMID->setText(cell(cUom));
        clsAssetManager units;
        txtUOM->setText(units.SearchUOM(cell(cUom).trimmed(), gUseInventoryMasters) ? units.Description : QString());
        chkActive->setChecked(cell(cStatus) == QLatin1String("Active"));
        txtMajor->setText(cell(cMajor));
        txtMajorCode->setText(cell(cMajorCode));
        // Copied as the list formats it, so 1250 arrives as 1,250.00 and is parsed again with its
        // separator when the entry is checked.
        txtUnitCost->setText(cell(cCost));
        txtquantity->setText(cell(cQty));
        // A store item has no quantity of its own: it starts at one, as a new item does.
        if (FromStoreList && cell(cQty).trimmed().isEmpty())
            txtquantity->setText(QStringLiteral("1"));
        txtLaborcost->setText(cell(cLabor));
        clsAssetManager types;
        // No type, or type "1", selects Fixed Asset; any other value selects the materials button.
        const QString type = types.SearchItemType(cell(cCode).trimmed());
        optMode[type.isEmpty() || type == QLatin1String("1") ? 0 : 1]->setChecked(true);
        // Delete is offered again to a user who may delete items.
        cmdAssetDelete->setVisible(gCanDeleteMasterItem);
        cmdAssetDelete->setEnabled(gCanDeleteMasterItem);
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
    }
    masters::showEntryPage(tab3);
    if (txtItem1->isEnabled())
        txtItem1->setFocus();
    // Logged last because the text is read from the fields filled above, so a takeover under a new
    // number is logged as NEW.
    masters::logView(QStringLiteral("Viewed Build Asset Details : ") + txtItemCode1->text() + QStringLiteral("-")
                     + txtItem1->text());
}

// Checks the entry from top to bottom and stops at the first problem, so the user sees one message
// at a time. It looks only at the fields; whether the account and unit exist is checked by
// cmdSave_Click afterwards.
bool frmBuildItem::ValidateItemEntry()
{
    // Always returns false, which lets each check report, move the focus and leave in one
    // statement.
    auto refuse = [](const QString& text, QWidget* focus) {
        ui::MsgBox(text, ui::vbExclamation, message());
        focus->setFocus();
        return false;
    };
    if (txtItem1->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Item name is left blank."), txtItem1);
    // The unit boxes are read-only, so the focus goes to the button that can fill them.
    if (txtUOMID->text().trimmed().isEmpty())
        return refuse(QStringLiteral("UOM is left blank."), cmdUOM);
    if (!masters::parseAmount(txtUnitCost->text()))
        return refuse(QStringLiteral("Invalid Item Cost."), txtUnitCost);
    if (!masters::parseAmount(txtquantity->text()))
        return refuse(QStringLiteral("Invalid Item Quantity."), txtquantity);
    // The account comes from the major category: the focus goes to its button.
    if (txtAccountCode->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Account Code is left blank."), cmdMajor);
    if (txtItemDesc->toPlainText().trimmed().isEmpty())
        return refuse(QStringLiteral("Description is left blank."), txtItemDesc);
    // An empty labour cost is 0; anything else must be a number.
    if (!txtLaborcost->text().trimmed().isEmpty() && !masters::parseAmount(txtLaborcost->text()))
        return refuse(QStringLiteral("Invalid Labor Cost."), txtLaborcost);
    return true;
}

// Collects the entry as typed, with amounts still as text, and adds the current employee and the
// server's date. The code is left unset on purpose: cmdSave_Click decides it per case.
masters::Item frmBuildItem::ItemFromEntry() const
{
    masters::Item item;
    item.name = txtItem1->text();
    item.account = txtAccountCode->text();
    item.major = txtMajorCode->text();
    item.uom = txtUOMID->text();
    item.description = txtItemDesc->toPlainText();
    item.brand = txtBrandName->text();
    item.manufacturer = txtManufacturer->text();
    item.model = txtModel->text();
    item.unitCost = txtUnitCost->text();
    item.quantity = txtquantity->text();
    item.laborCost = txtLaborcost->text();
    item.active = chkActive->isChecked();
    item.fixedAsset = optMode[0]->isChecked();
    item.userId = gEmployeeCode;
    item.date = vb::CDate(gServerDate2);
    return item;
}

// Saves in one of three ways: update an existing item, insert a store item under its own code, or
// insert under a newly taken code. Messages about the outcome wait until the transaction has
// ended, so no transaction stays open while a box is on screen.
void frmBuildItem::cmdSave_Click()
{
    if (!ValidateItemEntry())
        return;
    if (!AccountCodeExists(txtAccountCode->text().trimmed())) {
        cmdMajor->setFocus();
        return;
    }
    if (!UomExists(txtUOMID->text().trimmed())) {
        cmdUOM->setFocus();
        return;
    }
    masters::Item item = ItemFromEntry();
    const QString shown = txtItemCode1->text();
    // True only for a takeover whose code was still free when it was opened. With EntryMode "2",
    // FromStoreList set and A100 shown, A100 is kept; with NEW shown, a number is taken instead.
    const bool storeCode = EntryMode != QLatin1String("1") && FromStoreList && shown != QLatin1String("NEW");
    bool found = true;
    bool takenMeanwhile = false;
    try {
        db::Transaction t(*gConn);
        if (EntryMode == QLatin1String("1")) {
            item.code = shown.trimmed();
            // No updated row means the item was deleted after it was listed. That is reported
            // below rather than treated as an error.
            found = masters::updateItem(*gConn, item) > 0;
        } else if (storeCode) {
            // A store item keeps its own code; another workstation may have
            // taken it over since this one listed it.
            item.code = shown.trimmed();
            // The lock comes before the existence check, so that no other workstation can insert
            // the same code between the check and the insert.
            masters::lockItemCodes(*gConn);
            takenMeanwhile = masters::itemCodeExists(*gConn, item.code);
            if (!takenMeanwhile)
                masters::insertItem(*gConn, item);
        } else {
            // Taking the code and inserting the row share one transaction, so they are committed
            // together.
            item.code = masters::takeItemCode(*gConn);
            masters::insertItem(*gConn, item);
        }
        // A vanished item or a code taken meanwhile skips both the log and the commit. The log
        // comes first, so an exception from it prevents the commit as well.
        if (found && !takenMeanwhile) {
            SaveUserLog(QStringLiteral("Saved/Editted Build Assets : ") + shown + QStringLiteral("-") + txtItem1->text());
            t.commit();
        }
    } catch (const std::exception& e) {
        const QString failure = QStringLiteral("Data not successfully saved.%1");
        if (!storeCode) {
            masters::showFailure(e, failure, ui::vbCritical, masters::frameCaption());
            return;
        }
        // A takeover can also fail because another workstation stored the same code first. The
        // transaction object is already destroyed when the handler runs, so the lambda looks up
        // the code outside it. Any other failure ends the save here with the entry still open.
        if (!masters::storedMeanwhile(e, [&item] { return masters::itemCodeExists(*gConn, item.code); }, failure,
                                      ui::vbCritical, masters::frameCaption()))
            return;
        takenMeanwhile = true;
    }
    // The item is in the master now, so the entry has nothing left to insert: it is closed and the
    // list is read again.
    if (takenMeanwhile) {
        ui::MsgBox(QStringLiteral("Store item ") + item.code
                       + QStringLiteral(" has been added to the item master by another workstation in the meantime."),
                   ui::vbExclamation, message());
        backToList();
        return;
    }
    // The entry stays open with its contents, so the user can still copy them or cancel.
    if (!found) {
        ui::MsgBox(QStringLiteral("Item ") + item.code + QStringLiteral(" no longer exists; it was not updated."),
                   ui::vbExclamation, message());
        return;
    }
    ClearItemFields();
    backToList();
}

// Closes an entry after the data may have changed: it reloads the list without filters from the
// source still selected, and resets buttons and mode.
void frmBuildItem::backToList()
{
    InitItemGrid();
    LoadItemList(QString(), source(), QString(), QString());
    cmdSave->setEnabled(false);
    cmdCancel->setEnabled(false);
    cmdAdd->setEnabled(true);
    // Cleared before the page changes, because the guard on the list page counts "1" and "2" as an
    // open entry.
    EntryMode.clear();
    masters::showListPage(tab3);
}

// Nothing was written, so unlike backToList this keeps the rows already in the grid. The entry
// frame is disabled until Add or Edit enables it again.
void frmBuildItem::cmdCancel_Click()
{
    ClearItemFields();
    masters::offerList({ cmdAdd, cmdEdit, cmdSave, cmdCancel });
    Frame2->setEnabled(false);
    EntryMode.clear();
    masters::showListPage(tab3);
}

// Deletes the item shown in the entry after a confirmation, unless other records use its code. A
// refusal or a failure leaves the entry open; the other outcomes return to the list.
void frmBuildItem::cmdAssetDelete_Click()
{
    if (ui::MsgBox(QStringLiteral("Are you sure you want to delete this asset?"), ui::vbYesNo | ui::vbExclamation,
                   ui::appTitle())
        != ui::vbYes)
        return;
    const QString code = txtItemCode1->text().trimmed();
    // Declared outside the try block so that the results outlive the transaction, and the message
    // boxes appear after it has ended.
    QStringList uses;
    masters::DeletedItem removed;
    try {
        db::Transaction t(*gConn);
        // The search for uses runs in the same transaction as the delete. Any use found skips the
        // delete, the log and the commit, and the names are listed for the user.
        uses = masters::itemCodeUses(*gConn, code);
        if (uses.isEmpty()) {
            removed = masters::deleteItem(*gConn, code);
            if (removed.masterRows > 0 || removed.storeFlagRows > 0)
                SaveUserLog(QStringLiteral("Deleted Build Assets : ") + txtItemCode1->text() + QStringLiteral("-")
                            + txtItem1->text());
            t.commit();
        }
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
        return;
    }
    if (!uses.isEmpty()) {
        ui::MsgBox(QStringLiteral("Item ") + code + QStringLiteral(" cannot be deleted: it is used by ") + uses.join(QStringLiteral(", "))
                       + QStringLiteral("."),
                   ui::vbExclamation, ui::appTitle());
        return;
    }
    // The master row is tested first, so when both counts are above zero the message speaks of the
    // deleted item only.
    if (removed.masterRows > 0)
        ui::MsgBox(QStringLiteral("Item Deleted!"), ui::vbInformation, ui::appTitle());
    else if (removed.storeFlagRows > 0)
        // A store item being taken over: only its mark as a fixed asset went.
        ui::MsgBox(QStringLiteral("Item ") + code
                       + QStringLiteral(" is not in the item master; its mark as a fixed asset in the store's items was removed."),
                   ui::vbInformation, ui::appTitle());
    else
        ui::MsgBox(QStringLiteral("Item ") + code + QStringLiteral(" is not in the item master; nothing was deleted."),
                   ui::vbExclamation, ui::appTitle());
    backToList();
}

void frmBuildItem::cmdPrint_Click()
{
    if (StorePageActive == QLatin1String("1"))
        return; // the store page's print is not offered
    gReportTitle = QStringLiteral("Built Asset Report");
    masters::logView(QStringLiteral("Printed Report : Built Master Items"));
    // The report is given the company's name and address; the filters on the list page are not
    // passed on.
    const ReportParameters params{ gCompanyName.toUpper(), gHospAddress };
    OutputReport(QStringLiteral("ReportMasterFile.rpt"), params,
                 { .caption = QStringLiteral("Fixed Asset - Built Master Items"), .showTree = true,
                   .exportQuestion = true });
}

// ---------------------------------------------------------------- picks

namespace {
// Shared by the entry's account button and the list's account filter, so both offer the same pick
// list.
bool browseAccount(clsAssetManager& am) { return am.BrowseAccountCode(QString()); }
} // namespace

void frmBuildItem::cmdMajor_Click()
{
    // A major category brings its account along.
    picklist::pickInto(txtMajorCode, txtMajor, [](clsAssetManager& am) { return am.BrowseMajorCode(QString()); },
                      [this](const clsAssetManager& am) {
                          // Code2 and Description2 carry the account that belongs to the picked
                          // category. ValidateItemEntry requires this account, so dropping these
                          // lines would block saving for new items.
                          txtAccountCode->setText(am.Code2());
                          txtAccount->setText(am.Description2());
                      });
    // Sent whether or not something was picked; from this button the tab order leads to the
    // description.
    gCommon().Sendkeys(QStringLiteral("{TAB}"));
}

void frmBuildItem::cmdUOM_Click()
{
    // The same gUseInventoryMasters flag is used for the lookup in cmdEdit_Click, so units are
    // picked and named from the same source.
    picklist::pickInto(txtUOMID, txtUOM, [](clsAssetManager& am) { return am.BrowseUOM(QString(), gUseInventoryMasters); });
    gCommon().Sendkeys(QStringLiteral("{TAB}"));
}

void frmBuildItem::cmdAccount_Click()
{
    picklist::pickInto(txtAccountCode, txtAccount, browseAccount);
    gCommon().Sendkeys(QStringLiteral("{TAB}"));
}

// Fills the filter boxes only; the list changes when Search is pressed.
void frmBuildItem::cmdSearchAcct_Click() { picklist::pickInto(txtAcctCode, Text2, browseAccount); }

// ---------------------------------------------------------------- the store-item page

void frmBuildItem::LoadStoreItems()
{
    // Adds the code first and the name second, the order FindStoreItem relies on. The columns are
    // set before any row is added.
    lvwList->setColumns({ { QStringLiteral("Code"), 2500 }, { QStringLiteral("Description"), 15000 } });
    lvwList->Clear();
    try {
        db::Recordset rs = masters::storeItems(*gConn, txtInvItem->text(), txtInvItemCode->text());
        for (; !rs.eof(); rs.moveNext())
            lvwList->AddRow({ rs.field("ItemID").text(), rs.field("ItemName").text() });
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
    }
}

// Lists the store items by their fixed-asset mark: those carrying it when optSort[0] is checked,
// otherwise those without it. The list is cleared before the query, so a failure leaves it empty.
void frmBuildItem::LoadStoreItemsByFlag()
{
    lvwList->Clear();
    try {
        db::Recordset rs = masters::storeItemsByFlag(*gConn, optSort[0]->isChecked());
        for (; !rs.eof(); rs.moveNext()) {
            // AddRow returns the new row's index, which the next call needs.
            const int i = lvwList->AddRow({ rs.field("ItemName").text(), rs.field("ItemID").text() },
                                          rs.field("isFA").toBool());
            lvwList->setGhosted(i, true);
        }
    } catch (const std::exception& e) {
        masters::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
    }
}

// Selects the first row that begins with the typed text, ignoring case, and scrolls to it. A code
// takes precedence over a name: with both filled in, the name is ignored. With both empty, every
// text matches and the first row is chosen. Without a match, the selection stays.
void frmBuildItem::FindStoreItem()
{
    const QString code = txtInvItemCode->text();
    const QString name = txtInvItem->text();
    for (int i = 0; i < lvwList->count(); ++i) {
        const QString hay = code.isEmpty() ? lvwList->SubItem(i, 1) : lvwList->text(i);
        if (hay.startsWith(code.isEmpty() ? name : code, Qt::CaseInsensitive)) {
            lvwList->setCurrentItem(lvwList->topLevelItem(i));
            lvwList->scrollToItem(lvwList->topLevelItem(i));
            return;
        }
    }
}

// Copies the entry into a store item and writes it. There is no transaction or handler here, so an
// exception goes to the caller.
void frmBuildItem::UpdateStoreItem()
{
    masters::StoreItem s;
    s.id = txtItemCode1->text();
    s.name = txtItem1->text();
    s.description = txtItemDesc->toPlainText();
    s.uom = txtUOMID->text();
    s.account = txtAccountCode->text();
    s.active = chkActive->isChecked();
    masters::updateStoreItem(*gConn, s);
}

// ---------------------------------------------------------------- keys

bool frmBuildItem::eventFilter(QObject* watched, QEvent* event)
{
    // Only Enter is handled, from the main keys or the keypad; everything else goes to the base
    // class, which keeps the form's common key handling working.
    if (event->type() != QEvent::KeyPress)
        return ui::Form::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    if (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter)
        return ui::Form::eventFilter(watched, event);
    if (watched == txtItem || watched == txtCode) {
        // Reset before loading for the same reason as in the Search button: an empty result leaves
        // the grid as it was. Enter filters by name and code, without the account.
        InitItemGrid();
        LoadItemList(txtItem->text().trimmed(), source(), txtCode->text(), QString());
    } else if (watched == txtItem1) {
        // A blank name keeps the focus where it is; otherwise the Tab moves on to the unit cost.
        if (txtItem1->text().trimmed().isEmpty())
            ui::MsgBox(QStringLiteral("Item name is left blank."), ui::vbExclamation, message());
        else
            gCommon().Sendkeys(QStringLiteral("{TAB}"));
    } else if (watched == txtBrandName) {
        txtModel->setFocus();
    } else if (watched == txtModel) {
        cmdMajor->setFocus();
    } else if (watched == txtManufacturer) {
        txtBrandName->setFocus();
    } else if (watched == txtUnitCost) {
        txtquantity->setFocus();
    } else if (watched == txtquantity) {
        txtLaborcost->setFocus();
    } else if (watched == txtLaborcost) {
        cmdUOM->setFocus();
    } else if (watched == txtInvItemCode || watched == txtInvItem) {
        FindStoreItem();
    } else {
        return ui::Form::eventFilter(watched, event);
    }
    // The key is used up here, so neither the text box nor a default button reacts to the same
    // Enter.
    return true;
}
