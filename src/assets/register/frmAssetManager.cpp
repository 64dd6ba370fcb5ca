/*
 * Searches the fixed asset register and shows the result either as a register grid or, when assets
 * are picked for maintenance or a gate pass, as a check list. The search controls do not query by
 * themselves: they leave codes in member strings, which LoadGrid gathers into one ordered value
 * list and hands to the register's data functions. The mode has to be in ModeForm before the
 * window loads, because Form_Load resets the search values, not the mode, and then lets applyMode
 * choose the layout. From then on m_layoutPicking tells LoadGrid which of the two controls to
 * fill. Key handling sits in an event filter on the text boxes, which turns typing into look-ups,
 * searches or corrected text.
 */
#include "assets/register/frmAssetManager.h"

#include "assets/register/register_browser_data.h"
#include "controls/checklistview.h"
#include "controls/flexgrid.h"
#include "db/dberror.h"
#include "foundation/clsAssetManager.h"
#include "foundation/clsUserAccess.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "foundation/openers.h"
#include "ui/dialogs.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/vb.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// This is real text set into the search box, not Qt's own placeholder. The box's
// "placeholderShown" property tells whether it is on display, and code that reads the box should
// go through searchText(), which answers with an empty string in that case.
const QString kPlaceholder = QStringLiteral("(PROPERTY # / ITEM NAME)");
// Both sort marks are two characters long, and SortGridByColumn removes them with mid(2). A mark
// of another length needs that call changed too.
const QString kAscending = QStringLiteral("> ");
const QString kDescending = QStringLiteral("< ");
// The legend square in buildLists writes the same colour as #004000, so the two have to be changed
// together or the legend no longer matches the rows.
const QColor kDepreciated(0x00, 0x40, 0x00); // &H004000
const QColor kGreyText(0x6d, 0x6d, 0x6d);    // the system's grey text

// The browser's opener: the mode is set before it is shown; an opening in
// another mode on the open window lays it out anew. Picking from a modal
// window (the gate-pass list) passes Modal true.
openers::Registrar opener(QStringLiteral("frmAssetManager"), [](const QVariantMap& args) {
    frmAssetManager& f = frmAssetManager::instance();
    if (args.contains(QStringLiteral("ModeForm")))
        f.ModeForm = args.value(QStringLiteral("ModeForm")).toString();
    // A window that is not loaded yet needs no call here, since Form_Load runs applyMode itself.
    // On a loaded one the new ModeForm would otherwise have no effect on the buttons and lists.
    if (f.isLoaded())
        f.applyMode();
    openers::showForm<frmAssetManager>(args, false);
}, [](const QVariantMap& args) {
    // Picking for a gate pass is the gate pass's right; every other mode
    // (the register, the warranty notice, picking for maintenance) is the
    // register's code.
    const QString mode = args.contains(QStringLiteral("ModeForm")) ? args.value(QStringLiteral("ModeForm")).toString()
                         : frmAssetManager::exists()                ? frmAssetManager::instance().ModeForm
                                                                    : QString();
    // The mode comes from the arguments first, then from a window that already exists, and is
    // otherwise empty. So an opening that names no mode while the window stands in GATEPASS is
    // checked against code 13, and with no window at all it is checked against code 4. The refusal
    // names the matching right.
    const bool gatePass = mode == QLatin1String("GATEPASS");
    if (openers::holdsAccessCode(gatePass ? QStringLiteral("13") : QStringLiteral("4")))
        return true;
    openers::refuseAccess(gatePass ? QStringLiteral("Gate Pass") : QStringLiteral("Fixed Asset Items Manager"));
    return false;
});

// The item ID carries a trailing space in the cell, and loadItemListForManagement adds the same
// one for the picking list. Code that reads the ID back from a cell has to trim it before
// comparing.
QString itemIdText(const db::Field& f) { return f.text() + QLatin1Char(' '); }
// The register grid: its 24 columns, their captions, widths and fields.
QList<controls::GridColumn> gridColumns()
{
    using G = controls::FlexGrid;
    const auto col = [](const char* field, const char* heading, double width,
                        QString (*fmt)(const db::Field&) = nullptr) {
        return controls::GridColumn{ QLatin1String(field), QLatin1String(heading), width, G::flexAlignGeneral, fmt };
    };
    // Other methods address these columns by position, counted from 0: the property number is 1,
    // the acquisition date 5, the depreciation flag 18 and the record number 19. A column inserted
    // before one of them moves it, and fillGrid and gridDepartment_DblClick would then read the
    // wrong cell. A width of 0 keeps a column's data in the grid without giving it room on screen.
    return {
        col("", "", 300),
        col("PropertyNumber", "Property Number", 2000),
        col("ItemID", "Item ID", 0, itemIdText),
        col("ItemName", "Item Name", 3500),
        col("DeptId", "Department ID", 0),
        controls::GridColumn{ QStringLiteral("DateAcquired"), QStringLiteral("Date Acquired"), 2000,
                              G::flexAlignLeftCenter, controls::mdyCell },
        col("Account", "Account", 2500),
        col("EmpID", "EmpID", 0),
        col("Employee", "Employee", 2500),
        col("AccountCode", "AccountCode", 0),
        col("MajorCategoryID", "Major Category ID", 0),
        col("MajorCategory", "Major Category", 0),
        col("CANum", "CA Num", 0),
        col("PONum", "PO Num", 0),
        col("SectionName", "Section", 0),
        col("FAStat", "FA Status", 0),
        col("department", "Department", 2500),
        col("", "", 0),
        col("depreciated", "coDep", 0),
        col("RecordNumber", "Record Number", 0),
        col("Specification", "Description", 5000),
        col("Invoice", "Invoice", 2500),
        col("WarrantyStart", "Warranty Start", 2500),
        col("WarrantyEnd", "Warranty End", 2500),
    };
}

// The check list of the picking modes: caption, width and result column.
struct ListColumn {
    const char* heading;
    double width;
    // A null field marks a column that no result column feeds; loadItemListForManagement puts an
    // empty cell there so that the later cells stay under their headings.
    const char* field;
};
// SetListHeader and loadItemListForManagement both walk this table from top to bottom, so headings
// and cells keep the same order. Each named field has to exist in the result of loadAssetList,
// because one that cannot be read fails the whole fill.
const ListColumn kListColumns[] = {
    { "", 500, nullptr },
    { "", 0, nullptr },
    { "Property Number", 2500, "PropertyNumber" },
    { "", 0, "ItemID" },
    { "Item Name", 3500, "ItemName" },
    { "", 0, "DeptId" },
    { "Department", 2000, "department" },
    { "", 0, "EmpID" },
    { "", 0, "Employee" },
    { "", 0, "AccountCode" },
    { "", 0, "Account" },
    { "", 0, "MajorCategoryID" },
    { "", 0, "MajorCategory" },
    { "", 0, "CANum" },
    { "", 0, "PONum" },
    { "", 0, "SectionName" },
    { "", 0, "FAStat" },
    { "", 0, "DateAcquired" },
    { "", 0, "RecordNumber" },
    { "Description", 4000, "Specification" },
};

} // namespace

frmAssetManager::frmAssetManager(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmAssetManager"));
    workingValues(m_layoutPicking, m_lastCall);
    workingValue([this] { m_names.clear(); });
    setCaption(QString());
    // The layout comes first because buildMenus adds its menus to menuBar, which buildLayout
    // creates.
    buildLayout();
    buildMenus();
    // An apostrophe typed anywhere in the window becomes a backtick.
    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);
}

// Each build step creates the widgets that the next line places, and the connect steps come last
// because they use pointers set by the earlier ones, such as the grid from buildLists and the
// buttons from buildHiddenButtons. Widgets are only created here; their starting values are set in
// Form_Load.
void frmAssetManager::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    RA_NAMED(menuBar, QMenuBar, this);
    outer->setMenuBar(menuBar);
    buildHeading();
    outer->addWidget(lblHeading);
    buildToolBar();
    outer->addWidget(TBAssetManager);
    buildSearchFrame();
    outer->addWidget(fraSearch);
    outer->addLayout(buildLists(), 1);
    buildHiddenButtons();
    connectButtons();
    connectSearchFields();
    resize(1100, 700);
}

// The caption over the window, larger and bold.
void frmAssetManager::buildHeading()
{
    RA_NAMED(lblHeading, QLabel, this)->setText(QStringLiteral("Fixed Asset List"));
    QFont headingFont = lblHeading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    lblHeading->setFont(headingFont);
}

// The tool bar's eight buttons (Index 1 to 8) and the menus of buttons 5 and 6.
void frmAssetManager::buildToolBar()
{
    RA_NAMED(TBAssetManager, QToolBar, this);
    const struct { const char* caption; const char* tip; } buttons[] = {
        { "Search [F5]", "Search Entered Parameter" },
        { "Maintenance", "Assign a schedule of maintenace / checkup" },
        { "Print Result", "Print Searched Result" },
        { "Asset Status", "" },
        { "Asset Repair", "" },
        { "Asset Transfer", "" },
        { "Print Tag", "Print all tag" },
        { "Close", "Close Asset Manager Form" },
    };
    // Counting starts at 1 because the index becomes part of the object name, TBAssetManager_1 to
    // TBAssetManager_8, and button() finds the actions by that name.
    int index = 1;
    for (const auto& b : buttons) {
        QAction* a = TBAssetManager->addAction(QLatin1String(b.caption));
        a->setObjectName(QStringLiteral("TBAssetManager_%1").arg(index));
        a->setToolTip(QLatin1String(b.tip));
        // The index is captured by value, so each action keeps its own number; a reference would
        // point to a loop counter that is gone by the time of the click.
        connect(a, &QAction::triggered, this, [this, index] { TBAssetManager_ButtonClick(index); });
        ++index;
    }
    // The seventh button stays hidden and disabled: applyMode hides it again in the picking modes,
    // and fillGrid enables only buttons 2 to 6.
    button(7)->setVisible(false);
    button(7)->setEnabled(false);
    // The entries are numbered by their place in the list, hidden ones included. "Asset Repair
    // Request" is therefore TBAssetManager_5_3 even though the entry before it is not shown.
    const auto buttonMenu = [this](QMenu*& m, int index, std::initializer_list<std::pair<const char*, bool>> entries) {
        m = new QMenu(this);
        m->setObjectName(QStringLiteral("mnuButton%1").arg(index));
        int n = 1;
        for (const auto& [text, visible] : entries) {
            QAction* a = m->addAction(QLatin1String(text));
            a->setObjectName(QStringLiteral("TBAssetManager_%1_%2").arg(index).arg(n++));
            a->setVisible(visible);
        }
    };
    buttonMenu(mnuButton5, 5, { { "Repairs", true }, { "Multi Asset Repair", false }, { "Asset Repair Request", true } });
    buttonMenu(mnuButton6, 6, { { "Transfer", true }, { "Multi Asset Transfer", false } });
    // The position counts hidden entries as well, so 0 stays "Repairs" only while that entry is
    // first in the list above.
    connect(mnuButton5->actions().at(0), &QAction::triggered, this, [this] { Repair(); });
}

// The search fields: texts, look-up boxes with their "..." buttons, the
// limit, condition and sort lists, the sort direction and the barcode switch.
void frmAssetManager::buildSearchFrame()
{
    RA_NAMED(fraSearch, QGroupBox, this);
    fraSearch->setTitle(QStringLiteral("ADVANCE SEARCH FIELDS"));
    auto* g = new QGridLayout(fraSearch);
    const auto label = [&](const char* text, int row, int col) {
        g->addWidget(new QLabel(QLatin1String(text), fraSearch), row, col);
    };
    // Builds a look-up field: a read-only box with its "..." button, wrapped in one widget so that
    // both fit a single grid cell. The box cannot be typed into, but its key presses still reach
    // eventFilter, which turns them into a look-up or a clearing. The box and button pointers are
    // references to members and are set here.
    const auto lookup = [&](QLineEdit*& box, const char* boxName, QPushButton*& btn, const char* btnName,
                            const char* tip) {
        box = ui::named<QLineEdit>(fraSearch, boxName);
        box->setReadOnly(true);
        box->installEventFilter(this);
        btn = ui::named<QPushButton>(fraSearch, btnName);
        btn->setText(QStringLiteral("..."));
        btn->setToolTip(QLatin1String(tip));
        // In a dialog, push buttons are auto-default unless told otherwise, and one of them could
        // then take the Enter key pressed in a search box.
        btn->setAutoDefault(false);
        auto* w = new QWidget(fraSearch);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(box);
        h->addWidget(btn);
        return w;
    };
    label("Search By", 0, 0);
    RA_NAMED(txtItemCode, QLineEdit, fraSearch);
    txtItemCode->installEventFilter(this);
    g->addWidget(txtItemCode, 0, 1);
    label("Serial No.", 1, 0);
    RA_NAMED(txtPropSerial, QLineEdit, fraSearch);
    txtPropSerial->installEventFilter(this);
    g->addWidget(txtPropSerial, 1, 1);
    label("Account Code", 2, 0);
    g->addWidget(lookup(txtAccount, "txtAccount", cmdAccount, "cmdAccount", "Search Asset Type"), 2, 1);
    label("Asset Category", 3, 0);
    g->addWidget(lookup(txtMajor, "txtMajor", cmdMajor, "cmdMajor", ""), 3, 1);
    label("Department", 0, 2);
    g->addWidget(lookup(txtDeptIDDesc, "txtDeptIDDesc", cmdDeptID, "cmdDeptID", "Search Department"), 0, 3);
    label("Section", 1, 2);
    g->addWidget(lookup(txtSections, "txtSections", cmdSection, "cmdSection", ""), 1, 3);
    label("Employee", 2, 2);
    g->addWidget(lookup(txtEmp, "txtEmp", cmdEmpSearch, "cmdEmpSearch", "Search Asset Type"), 2, 3);
    label("Limit Search", 0, 4);
    RA_NAMED(cmbLimitSearch, QComboBox, fraSearch);
    g->addWidget(cmbLimitSearch, 0, 5);
    label("By Condition", 1, 4);
    RA_NAMED(byCondition, QComboBox, fraSearch);
    g->addWidget(byCondition, 1, 5);
    label("Item Sort By", 2, 4);
    RA_NAMED(cmbSortBy, QComboBox, fraSearch);
    g->addWidget(cmbSortBy, 2, 5);
    auto* dir = new QWidget(fraSearch);
    auto* dh = new QHBoxLayout(dir);
    dh->setContentsMargins(0, 0, 0, 0);
    // Both radio buttons have the small widget dir as parent, and Qt makes radio buttons exclusive
    // among siblings, so choosing one releases the other and no button elsewhere.
    RA_NAMED(optAsc, QRadioButton, dir);
    optAsc->setText(QStringLiteral("Asc"));
    RA_NAMED(optDesc, QRadioButton, dir);
    optDesc->setText(QStringLiteral("Desc"));
    dh->addWidget(optAsc);
    dh->addWidget(optDesc);
    g->addWidget(dir, 3, 5);
    // Below the frame's visible rows in the stored layout; still reached by the keyboard.
    RA_NAMED(chkEnableBarcode, QCheckBox, fraSearch);
    chkEnableBarcode->setText(QStringLiteral("Enable barcode reading."));
    g->addWidget(chkEnableBarcode, 4, 1);
    RA_NAMED(cmbSearchDate, QComboBox, fraSearch);
    cmbSearchDate->setVisible(false);
}

// The register grid and the picking list above the count, beside the side panel.
QHBoxLayout* frmAssetManager::buildLists()
{
    auto* middle = new QHBoxLayout;
    auto* lists = new QVBoxLayout;
    RA_NAMED(gridDepartment, controls::FlexGrid, this);
    RA_NAMED(lvwPosted, controls::CheckListView, this);
    // The grid and the check list share one column of the layout. applyMode shows exactly one of
    // them, and the visible one takes the space of both.
    lists->addWidget(gridDepartment);
    lists->addWidget(lvwPosted);
    RA_NAMED(fraBottom, QGroupBox, this);
    auto* bh = new QHBoxLayout(fraBottom);
    auto* legend = new QLabel(fraBottom);
    legend->setFixedSize(14, 14);
    legend->setStyleSheet(QStringLiteral("background-color: #004000;"));
    bh->addWidget(legend);
    bh->addWidget(new QLabel(QStringLiteral("Depreciated Assets"), fraBottom));
    bh->addStretch();
    RA_NAMED(lblCount, QLabel, fraBottom);
    lblCount->setText(QStringLiteral("Asset Count:"));
    bh->addWidget(lblCount);
    lists->addWidget(fraBottom);
    middle->addLayout(lists, 1);
    RA_NAMED(SaveMode, QFrame, this);
    SaveMode->setFrameShape(QFrame::StyledPanel);
    SaveMode->setFixedWidth(40);
    middle->addWidget(SaveMode);

    return middle;
}

void frmAssetManager::buildHiddenButtons()
{
    // Buttons of the stored layout that are never shown.
    const auto hidden = [&](QPushButton*& b, const char* name, const char* text, bool disabled) {
        b = ui::named<QPushButton>(this, name);
        b->setText(QLatin1String(text));
        b->setVisible(false);
        // Hiding does not disable a button, so the flag decides whether click() from code still
        // works on it.
        b->setEnabled(!disabled);
        b->setAutoDefault(false);
    };
    hidden(FcmdSearch, "FcmdSearch", "&Search", true);
    hidden(FcmdClose, "FcmdClose", "&Close", true);
    hidden(cmdPrintTags, "cmdPrintTags", "Print Asset &Tags", true);
    hidden(cmdPrintSResult, "cmdPrintSResult", "Print Search &Result", true);
    hidden(FcmdAddNewAsset, "FcmdAddNewAsset", "&Add", true);
    hidden(FcmdEdit, "FcmdEdit", "", false);
    hidden(FcmdRefresh, "FcmdRefresh", "", false);
    // This one has to stay enabled: Esc is carried out through hideClose->click(), and click()
    // does nothing on a disabled button.
    hidden(hideClose, "hideClose", "HideButtClose", false);
}

// The hidden buttons' clicks and the search box's paste.
void frmAssetManager::connectButtons()
{
    // The cancel button: Esc closes the window (QDialog's reject).
    connect(FcmdSearch, &QPushButton::clicked, this, [this] { LoadGrid(); });
    // A paste (or any edit that is no key press) over the placeholder: the box
    // holds what was put in, without the placeholder, and searches it.
    connect(txtItemCode, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!showsPlaceholder())
            return;
        // What was put in is mixed with the placeholder text at this point. With the cursor at the
        // start, pasting PC-01 gives "PC-01(PROPERTY # / ITEM NAME)", and removing the placeholder
        // leaves PC-01.
        QString typed = text;
        typed.remove(kPlaceholder);
        // The flag is dropped before anything else, because while it is set searchText() reports
        // an empty search whatever the box holds.
        txtItemCode->setProperty("placeholderShown", false);
        QPalette p = txtItemCode->palette();
        p.setColor(QPalette::Text, Qt::black);
        txtItemCode->setPalette(p);
        if (typed != text) {
            // setText does not raise textEdited, but it does raise textChanged; the blocker holds
            // that back for this correction.
            const QSignalBlocker block(txtItemCode);
            txtItemCode->setText(typed);
        }
    });
    // Pops up the hidden "Edit" menu under the button.
    connect(FcmdEdit, &QPushButton::clicked, this,
            [this] { mnuEdit->popup(FcmdEdit->mapToGlobal(QPoint(0, FcmdEdit->height()))); });
    connect(FcmdClose, &QPushButton::clicked, this, [this] { Unload(); });
    connect(hideClose, &QPushButton::clicked, this, [this] { Unload(); });
    connect(cmdPrintSResult, &QPushButton::clicked, this, [this] { PrintSearchResult(true); });
    connect(FcmdRefresh, &QPushButton::clicked, this, [this] {
        LoadGrid();
        gSQL.clear();
        AccountCode.clear();
        MajorCode.clear();
        DeptId.clear();
        SearchLimit.clear();
        SortField.clear();
        txtItemCode->clear();
    });
}

// The look-up buttons, the lists and switches of the search frame, and the grid.
void frmAssetManager::connectSearchFields()
{
    connect(cmdAccount, &QPushButton::clicked, this, [this] { lookUp(QStringLiteral("account")); });
    connect(cmdMajor, &QPushButton::clicked, this, [this] { lookUp(QStringLiteral("major")); });
    connect(cmdDeptID, &QPushButton::clicked, this, [this] { lookUp(QStringLiteral("dept")); });
    connect(cmdSection, &QPushButton::clicked, this, [this] { lookUp(QStringLiteral("section")); });
    connect(cmdEmpSearch, &QPushButton::clicked, this, [this] { lookUp(QStringLiteral("emp")); });
    connect(cmbLimitSearch, &QComboBox::activated, this, [this](int i) {
        // The value sent is the row number less one, and the first row means no limit. "All
        // Assets" gives an empty string, "Current Assets" gives 0 and "Fully Depreciated" gives 1.
        SearchLimit = i <= 0 ? QString() : QString::number(i - 1);
        if (AutoSearch)
            LoadGrid();
    });
    connect(byCondition, &QComboBox::activated, this, [this](int i) {
        // Row 0 is the blank entry that initCondition puts in front, so the first status name is
        // sent as 0, the second as 1. The query gets a position and not a name, which makes the
        // order returned by assetStatusNames part of its meaning.
        condition = i <= 0 ? QString() : QString::number(i - 1);
        if (AutoSearch)
            LoadGrid();
    });
    connect(cmbSortBy, &QComboBox::activated, this, [this](int i) {
        // "Unit Cost" is sent as 0, "Date Acquired" as 1 and "Asset Name" as 2. A new choice does
        // not reload the list, even with AutoSearch on; it takes effect with the next LoadGrid.
        if (i > 0)
            SortField = QString::number(i - 1);
    });
    // SortMode stays empty until one of the two buttons is clicked. Form_Load ticks optAsc with
    // setChecked, which does not raise clicked, and so an untouched direction reaches the query as
    // an empty value and not as 1.
    connect(optAsc, &QRadioButton::clicked, this, [this] { SortMode = QStringLiteral("1"); });
    connect(optDesc, &QRadioButton::clicked, this, [this] { SortMode = QStringLiteral("2"); });
    connect(chkEnableBarcode, &QCheckBox::clicked, this, [this](bool on) {
        // With this on, Enter in the search box opens the barcode view instead of loading the
        // list; eventFilter makes that choice. The department, category and sort controls are
        // disabled meanwhile.
        BarcodeReading = on;
        for (QWidget* w : { static_cast<QWidget*>(cmdDeptID), static_cast<QWidget*>(cmdMajor),
                            static_cast<QWidget*>(cmbSortBy), static_cast<QWidget*>(txtDeptIDDesc),
                            static_cast<QWidget*>(txtMajor) })
            w->setEnabled(!on);
    });
    connect(gridDepartment, &controls::FlexGrid::HeadingClick, this, [this](int c) { SortGridByColumn(c); });
    connect(gridDepartment, &controls::FlexGrid::DblClick, this, [this] { gridDepartment_DblClick(); });
}

void frmAssetManager::buildMenus()
{
    const auto action = [this](QMenu* m, QAction*& a, const char* name, const char* text) {
        a = m->addAction(QLatin1String(text));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    const auto menu = [this](QMenu*& m, const char* name, const char* text, QMenu* parent = nullptr) {
        // Without a parent the menu goes on the window's bar, with one it becomes a submenu. The
        // member is passed by reference and set here, so a menu has to be made before the actions
        // that are added to it.
        m = parent ? parent->addMenu(QLatin1String(text)) : menuBar->addMenu(QLatin1String(text));
        m->setObjectName(QLatin1String(name));
        return m;
    };
    QAction* exit = menuBar->addAction(QStringLiteral("Exit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    exit->setVisible(false);
    menu(mnuOther, "mnuOther", "Other");
    action(mnuOther, mnuViewAsset, "mnuViewAsset", "View Asset(Barcode)");
    mnuViewAsset->setVisible(false);
    mnuViewAsset->setEnabled(false);
    action(mnuOther, mnuAssetStat, "mnuAssetStat", "Asset Status");
    action(mnuOther, mnuDepreciation, "mnuDepreciation", "Depreciation");
    menu(mnuOtherReports, "mnuOtherReports", "Reports", mnuOther);
    // Visibility is set on the menu's action, which is its entry in the parent menu or bar.
    // QMenu's own setVisible would open or close the popup instead.
    mnuOtherReports->menuAction()->setVisible(false);
    action(mnuOtherReports, mnuAssetCountSheet, "mnuAssetCountSheet", "Asset Count Sheet");
    menu(mnuEdit, "mnuEdit", "Edit");
    mnuEdit->menuAction()->setVisible(false);
    action(mnuEdit, mnuTransfer, "mnuTransfer", "Asset Transfer");
    action(mnuEdit, mnuMultiTransfer, "mnuMultiTransfer", "Multiple Asset Transfer");
    mnuEdit->addSeparator();
    action(mnuEdit, mnuRepair, "mnuRepair", "Repair");
    action(mnuEdit, mnuRepairMulti, "mnuRepairMulti", "Multiple Asset Repair");
    mnuEdit->addSeparator();
    action(mnuEdit, mnuAddAccessory, "mnuAddAccessory", "Add Accessory");
    mnuAddAccessory->setVisible(false);
    mnuAddAccessory->setEnabled(false);
    menu(mnuPrint, "mnuPrint", "Print");
    mnuPrint->menuAction()->setVisible(false);
    action(mnuPrint, mnuPrintGrid, "mnuPrintGrid", "Print Search Result");
    mnuPrintGrid->setVisible(false);
    mnuPrintGrid->setEnabled(false);
    action(mnuPrint, mnupropTag, "mnupropTag", "Print Property Tags");
    menu(mnuPropNum, "mnuPropNum", "Property Number", mnuPrint);
    mnuPropNum->menuAction()->setVisible(false);
    mnuPropNum->menuAction()->setEnabled(false);
    action(mnuPropNum, mnuPrintSpecPN, "mnuPrintSpecPN", "Highlighted PN (specific)");
    action(mnuPropNum, mnuPrintResultPN, "mnuPrintResultPN", "Search Result PNs");
    action(mnuPrint, mnuPrintTransferHistory, "mnuPrintTransferHistory", "Asset Transfer History");
    mnuPrintTransferHistory->setVisible(false);
    mnuPrintTransferHistory->setEnabled(false);
    action(mnuPrint, mnuPrintRepairHistory, "mnuPrintRepairHistory", "Repair History");
    mnuPrintRepairHistory->setVisible(false);
    mnuPrintRepairHistory->setEnabled(false);
    action(mnuPrint, dept, "dept", "Print Assets by Dept.");
    dept->setVisible(false);
    menu(mnuSearch, "mnuSearch", "Item Searching");
    mnuSearch->menuAction()->setVisible(false);
    action(mnuSearch, mnuAutoSearch, "mnuAutoSearch", "Auto Searching");
    mnuAutoSearch->setCheckable(true);
    // This tick lasts only until Form_Load, which unticks the entry and turns AutoSearch off
    // together.
    mnuAutoSearch->setChecked(true);

    connect(mnuViewAsset, &QAction::triggered, this, [this] { BarcodeView(); });
    connect(mnuAssetStat, &QAction::triggered, this, [this] { AssetStatus(); });
    connect(mnuDepreciation, &QAction::triggered, this, [this] { Depreciation(); });
    connect(mnuAssetCountSheet, &QAction::triggered, this, [this] { CountSheet(); });
    connect(mnuTransfer, &QAction::triggered, this, [this] { Transfer(); });
    connect(mnuRepair, &QAction::triggered, this, [this] { Repair(); });
    connect(mnuPrintGrid, &QAction::triggered, this, [this] { PrintSearchResult(false); });
    connect(mnupropTag, &QAction::triggered, this, [this] { PropertyTags(); });
    connect(mnuPrintResultPN, &QAction::triggered, this, [this] { SearchResultPNs(); });
    connect(mnuPrintTransferHistory, &QAction::triggered, this, [this] { TransferHistory(); });
    connect(mnuPrintRepairHistory, &QAction::triggered, this, [this] { RepairHistory(); });
    connect(dept, &QAction::triggered, this, [this] { ListByDepartment(); });
    connect(mnuAutoSearch, &QAction::triggered, this, [this] {
        // The action ticks itself before this runs: its new state is the switch.
        AutoSearch = mnuAutoSearch->isChecked();
    });
}

QAction* frmAssetManager::button(int index) const
{
    // The search goes by object name, so it depends on the names given in buildToolBar. An index
    // outside 1 to 8 yields a null pointer, and the callers use the result without testing it.
    return TBAssetManager->findChild<QAction*>(QStringLiteral("TBAssetManager_%1").arg(index));
}

bool frmAssetManager::isPicking() const
{
    // Every other mode, WARRANTYEND and the empty one included, uses the register layout. The
    // comparison is exact, upper case included.
    return ModeForm == QLatin1String("MAINTENANCE") || ModeForm == QLatin1String("GATEPASS");
}

// Puts the window into its starting state. Headings and choice lists come first, then the search
// codes are emptied along with their boxes, and applyMode follows near the end. ModeForm is left
// alone, since the opener has already set it and applyMode depends on it. No search is run here;
// the first one waits for the user.
void frmAssetManager::Form_Load()
{
    SetGridHeader();
    SetListHeader();
    initLimitSearch();
    initDateSearch();
    initSorts();
    initCondition();
    Clear_Field();
    AccountCode.clear();
    MajorCode.clear();
    DeptId.clear();
    EmpID.clear();
    SectionID.clear();
    SearchLimit.clear();
    SortField.clear();
    SortMode.clear();
    condition.clear();
    // Set by hand along with the menu tick below: setChecked does not raise triggered, which is
    // the signal that normally copies the tick into AutoSearch.
    AutoSearch = false;
    BarcodeReading = false;
    mnuAutoSearch->setChecked(false);
    txtItemCode->clear();
    txtPropSerial->clear();
    txtDeptIDDesc->clear();
    txtSections->clear();
    txtEmp->clear();
    chkEnableBarcode->setChecked(false);
    optAsc->setChecked(true);
    lblCount->setText(QStringLiteral("Asset Count:"));
    lvwPosted->Clear();
    applyMode();
    // The Print menu is hidden when built and shown for a single client name, which is compared
    // exactly and anew on each load.
    mnuPrint->menuAction()->setVisible(gClientName == QLatin1String("TVRB"));
    // Runs after txtItemCode has been emptied, since an empty box is what brings the placeholder
    // up.
    ShowItemCodePlaceholder();
}

void frmAssetManager::applyMode()
{
    // Keeps the layout that is really in place. LoadGrid tests this value and not ModeForm, so a
    // mode that has been set but not yet applied cannot send rows to the hidden control.
    m_layoutPicking = isPicking();
    // Buttons 3 to 6 act on a search result, so they stay disabled until fillGrid has found rows.
    button(3)->setEnabled(false);
    button(4)->setEnabled(false);
    button(5)->setEnabled(false);
    button(5)->setVisible(gShowRepairButton);
    button(6)->setEnabled(false);
    button(6)->setVisible(gShowTransferButton);
    if (!m_layoutPicking) {
        button(1)->setVisible(true);
        button(2)->setVisible(false);
        button(3)->setVisible(true);
        button(4)->setVisible(true);
        button(8)->setVisible(true);
        gridDepartment->setVisible(true);
        lvwPosted->setVisible(false);
    } else {
        // Hides the whole range, including the repair and transfer buttons that the global
        // settings may have shown a few lines above, and then brings back button 2 alone. The
        // order matters: showing button 2 before the loop would lose it again.
        for (int i = 2; i <= 7; ++i)
            button(i)->setVisible(false);
        button(2)->setVisible(true);
        button(2)->setText(ModeForm == QLatin1String("MAINTENANCE") ? QStringLiteral("Maintenance")
                                                                     : QStringLiteral("Gatepass"));
        button(2)->setToolTip(QStringLiteral("Add item(s) to checkout"));
        button(8)->setVisible(true);
        gridDepartment->setVisible(false);
        lvwPosted->setVisible(true);
    }
    // Rows picked for one mode must not be carried into the next, so the check list is emptied in
    // both layouts.
    lvwPosted->Clear();
}

void frmAssetManager::Form_Unload()
{
    // With the mode emptied, a later opening that names none gets the register layout and not the
    // last picking mode.
    ModeForm.clear();
}

void frmAssetManager::SetGridHeader()
{
    gridDepartment->clearRows();
    gridDepartment->setColumns(gridColumns());
    // One heading row and one blank row. The blank row has no property number, which is how
    // gridDepartment_DblClick knows to ignore it.
    gridDepartment->setRows(2);
    gridDepartment->setColAlignment(5, controls::FlexGrid::flexAlignLeftCenter);
}

void frmAssetManager::SetListHeader()
{
    QList<controls::CheckListView::Column> columns;
    for (const ListColumn& c : kListColumns)
        columns << controls::CheckListView::Column{ QLatin1String(c.heading), c.width };
    lvwPosted->setColumns(columns);
}

void frmAssetManager::initLimitSearch()
{
    cmbLimitSearch->clear();
    // The order is part of the query, because connectSearchFields sends the row position and not
    // the text; moving an entry changes what it asks for.
    cmbLimitSearch->addItems({ QStringLiteral("All Assets"), QStringLiteral("Current Assets"),
                               QStringLiteral("Fully Depreciated") });
    cmbLimitSearch->setCurrentIndex(0);
}

void frmAssetManager::initDateSearch()
{
    cmbSearchDate->clear();
    cmbSearchDate->addItems({ QStringLiteral("Purchase Date Equal"), QStringLiteral("Purchase Date Before"),
                              QStringLiteral("Purchase Date After") });
    cmbSearchDate->setCurrentIndex(-1);
}

void frmAssetManager::initSorts()
{
    cmbSortBy->clear();
    cmbSortBy->addItems({ QString(), QStringLiteral("Unit Cost"), QStringLiteral("Date Acquired"),
                          QStringLiteral("Asset Name") });
    cmbSortBy->setCurrentIndex(0);
}

void frmAssetManager::initCondition()
{
    byCondition->clear();
    // A failure here is reported but does not stop the window from loading. The box then stays
    // empty, and so does condition, which leaves the search without a status value. If there are
    // no names, the blank entry is left out as well.
    try {
        const QStringList names = registerbrowser::assetStatusNames(*gConn);
        if (!names.isEmpty()) {
            byCondition->addItem(QString());
            byCondition->addItems(names);
            byCondition->setCurrentIndex(0);
        }
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Error in loading asset status. ") + ui::failureText(e), 80);
    }
}

void frmAssetManager::Clear_Field()
{
    txtItemCode->clear();
    txtAccount->clear();
    txtMajor->clear();
}

bool frmAssetManager::showsPlaceholder() const
{
    // Before the property is first set, property() returns an invalid value, and toBool() makes
    // that false.
    return txtItemCode->property("placeholderShown").toBool();
}

QString frmAssetManager::searchText() const
{
    return showsPlaceholder() ? QString() : txtItemCode->text().trimmed();
}

void frmAssetManager::ShowItemCodePlaceholder()
{
    txtItemCode->setToolTip(kPlaceholder);
    // The placeholder appears when the box is empty or holds only spaces, and again when it is
    // already flagged, which renews its text and grey colour. Text the user typed, such as PC-01,
    // is unflagged and not empty, so it is left alone.
    const bool show = txtItemCode->text().trimmed().isEmpty() || showsPlaceholder();
    txtItemCode->setProperty("placeholderShown", show);
    if (show) {
        const QSignalBlocker block(txtItemCode);
        txtItemCode->setText(kPlaceholder);
        QPalette p = txtItemCode->palette();
        p.setColor(QPalette::Text, kGreyText);
        txtItemCode->setPalette(p);
    }
}

QStringList frmAssetManager::listCallValues() const
{
    // The values carry no names, so their order is the agreement with loadAssetList and
    // readAssetList: search text, account, category, department, employee, limit, sort field, sort
    // direction, condition, section, serial number. Choosing only "Current Assets" gives eleven
    // values of which the sixth is 0 and the others are empty. Unused values stay in the list as
    // empty strings so that the later ones keep their place.
    QStringList v{ searchText(),      AccountCode.trimmed(), MajorCode.trimmed(), DeptId.trimmed(),
                   EmpID.trimmed(),   SearchLimit.trimmed(), SortField.trimmed(), SortMode.trimmed(),
                   condition.trimmed(), SectionID.trimmed(), txtPropSerial->text().trimmed() };
    // Only this mode adds a twelfth value; in the other modes the list ends after eleven.
    if (ModeForm == QLatin1String("WARRANTYEND"))
        v << QStringLiteral("4");
    return v;
}

void frmAssetManager::LoadGrid()
{
    // Qt keeps override cursors on a stack, so each call needs one restoreOverrideCursor. Both
    // ways out of this method make it, and a new return has to do the same.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Taken before either branch, because fillGrid reads m_lastCall and not the search
        // controls.
        m_lastCall = listCallValues();
        if (m_layoutPicking) {
            db::Recordset rs = registerbrowser::loadAssetList(*gConn, m_lastCall);
            // The fill reports failure with false and keeps the cause to itself. Throwing here
            // sends it to the same clean-up and message as a failed query.
            if (!loadItemListForManagement(rs))
                throw db::DbError(QStringLiteral("The list could not be filled."));
        } else {
            fillGrid();
        }
    } catch (const std::exception& e) {
        if (m_layoutPicking) {
            lvwPosted->Clear();
            gridDepartment->Clear();
        } else {
            // fillGrid hides the grid before it queries, so an exception can leave it hidden and
            // half filled. Two rows and a visible grid bring the window back to a usable state.
            gridDepartment->setRows(2);
            gridDepartment->setVisible(true);
        }
        // The wait cursor goes before the message box opens, or it would stay over the box until
        // the user answers.
        QApplication::restoreOverrideCursor();
        ui::MsgBox(ui::failureText(e) + QStringLiteral(" Load Grid."), ui::vbCritical);
        return;
    }
    QApplication::restoreOverrideCursor();
}

void frmAssetManager::fillGrid()
{
    // The list is filled hidden and shown whole, its rows taken as the
    // engine steps them.
    gridDepartment->setVisible(false);
    // Handles the waiting events now, so that the hiding can be drawn before the query occupies
    // the thread.
    QCoreApplication::processEvents();
    controls::GridLoader load(*gridDepartment, gridColumns());
    // Uses the values LoadGrid has just stored, so this method is not meant to be called by
    // itself. The rows go through load into the grid, and its row count decides below between the
    // empty and the filled state.
    registerbrowser::readAssetList(*gConn, m_lastCall, m_names, load);
    const int count = load.rowCount();
    if (count == 0) {
        // No row: the list keeps its headings.
        gridDepartment->clearRows();
        gridDepartment->setColumns(gridColumns());
        gridDepartment->setRows(2);
        gridDepartment->setColAlignment(5, controls::FlexGrid::flexAlignLeftCenter);
        gridDepartment->setVisible(true);
        button(2)->setEnabled(false);
        button(3)->setEnabled(false);
        button(4)->setEnabled(false);
        lblCount->setText(QStringLiteral("Asset Count : 0"));
        return;
    }
    gridDepartment->setColAlignment(5, controls::FlexGrid::flexAlignLeftCenter);
    // The marks; the current cell ends on the last marked row, as when each
    // row is made current to be marked.
    const QColor window = palette().color(QPalette::Base);
    const controls::FlexGridModel& cells = *gridDepartment->gridModel();
    int lastMarked = -1;
    gridDepartment->setColBackColors(0, [&](int r) {
        // Grid rows count the heading as row 0 while the model starts at the first data row, hence
        // r - 1: grid row 1 is model row 0. Column 18 holds the depreciation flag. With flags 0, 1
        // and blank in rows 1 to 3, row 1 gets the normal background, row 2 the dark green and row
        // 3 no colour of its own, and lastMarked ends at 2.
        const QStringView dep = cells.textView(r - 1, 18).trimmed();
        if (dep != QLatin1String("0") && dep != QLatin1String("1"))
            return QColor();
        lastMarked = r;
        return dep == QLatin1String("1") ? kDepreciated : window;
    });
    gridDepartment->setVisible(true);
    for (int i = 2; i <= 6; ++i)
        button(i)->setEnabled(true);
    // lastMarked is still -1 when no row had a flag of 0 or 1, and the current cell is then left
    // where it is.
    if (lastMarked > 0) {
        gridDepartment->setRow(lastMarked);
        gridDepartment->setCol(0);
    }
    // Has to follow the loop above, which enables button 4 for everyone; this line narrows it to
    // users who may update the asset status.
    button(4)->setEnabled(gCanUpdateAssetStatus);
    lblCount->setText(QStringLiteral("Asset Count : %1").arg(count));
}

bool frmAssetManager::loadItemListForManagement(db::Recordset& rs)
{
    try {
        lvwPosted->Clear();
        // Reads the recordset to its end, so the caller cannot use its rows afterwards. If a row
        // fails, the rows added before it stay in the list until LoadGrid clears it.
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (const ListColumn& c : kListColumns) {
                if (!c.field) {
                    cells << QString();
                    continue;
                }
                QString v = rs.field(QLatin1String(c.field)).text();
                // Two fields are changed to match the register grid: the item ID gets the trailing
                // space that itemIdText adds, and the date goes through mdyCell.
                if (qstrcmp(c.field, "ItemID") == 0)
                    v += QLatin1Char(' ');
                else if (qstrcmp(c.field, "DateAcquired") == 0)
                    v = controls::mdyCell(rs.field(QLatin1String(c.field)));
                cells << v;
            }
            const int i = lvwPosted->AddRow(cells);
            lvwPosted->setGhosted(i, true);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void frmAssetManager::SortGridByColumn(int column)
{
    controls::FlexGrid* g = gridDepartment;
    if (column < 0 || column >= g->Cols())
        return;
    g->setVisible(false);
    g->setCol(column);
    g->setRow(0);
    // A click sorts ascending unless the same column was last sorted ascending. Three clicks on
    // column 3 therefore give 1, 2 and 1, and a click on another column starts again at 1. The
    // last column and order are kept in globals, so they outlast a reload of the grid.
    const int order = (column == gGridSortColumn && gGridSortOrder == 1) ? 2 : 1;
    g->sortByColumn(column, order == 1 ? controls::FlexGrid::flexSortGenericAscending
                                       : controls::FlexGrid::flexSortGenericDescending);
    // The old mark is removed before the new one is added; otherwise a second click on the same
    // column would give "< > Item Name".
    if (gGridSortColumn >= 0 && gGridSortColumn < g->Cols()) {
        const QString previous = g->TextMatrix(0, gGridSortColumn);
        // The remembered column may carry no mark, because setting the columns anew restores the
        // plain headings while the globals keep their values. Without this test mid(2) would cut
        // two letters off a real heading.
        if (previous.startsWith(kAscending) || previous.startsWith(kDescending))
            g->setTextMatrix(0, gGridSortColumn, previous.mid(2));
    }
    gGridSortColumn = std::int16_t(column);
    gGridSortOrder = order;
    g->setTextMatrix(0, column, (order == 1 ? kAscending : kDescending) + g->TextMatrix(0, column));
    g->setVisible(true);
}

void frmAssetManager::gridDepartment_DblClick()
{
    // A double click on the heading row is no request to open an asset; the current row could
    // still be a data row from before, so the mouse position is tested first.
    if (gridDepartment->MouseRow() == 0)
        return;
    const int r = gridDepartment->Row();
    if (r < 1 || r >= gridDepartment->Rows() || gridDepartment->TextMatrix(r, 1).trimmed().isEmpty())
        return;
    try {
        // Editing a posted asset is the property acknowledgement right.
        clsUserAccess access;
        // The rights are loaded for each double click, so a change to them counts from the next
        // one. They have to be loaded before CanAccess is asked.
        access.LoadSettings(gEmployeeCode);
        if (!access.CanAccess(QStringLiteral("21"))) {
            ui::MsgBox(QStringLiteral("You have no access to edit posted assets."), ui::vbExclamation);
            return;
        }
        // The record number comes from column 19, which has no width in the grid but still holds
        // its value.
        openers::open(QStringLiteral("frmAssetManagerLookUp"),
                      { { QStringLiteral("action"), QStringLiteral("EDIT") },
                        { QStringLiteral("PropertyNumber"), gridDepartment->TextMatrix(r, 1) },
                        { QStringLiteral("RecordNumber"), gridDepartment->TextMatrix(r, 19) } });
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

// Each branch sets a code and the text shown for it together, and empties both when the browse
// returns false. That keeps the box from showing one thing while the query uses another, but it
// also means that leaving a browse without a choice drops the earlier one.
void frmAssetManager::lookUp(const QString& which)
{
    clsAssetManager m;
    if (which == QLatin1String("account")) {
        const bool ok = m.BrowseAccountCode(QString());
        AccountCode = ok ? m.Code : QString();
        txtAccount->setText(ok ? m.Description : QString());
        // The account and employee look-ups return without reloading; category, department and
        // section go on to the AutoSearch test at the end.
        return;
    }
    if (which == QLatin1String("major")) {
        const bool ok = m.BrowseMajorCode(QString());
        MajorCode = ok ? m.Code : QString();
        txtMajor->setText(ok ? m.Description : QString());
    } else if (which == QLatin1String("dept")) {
        const bool ok = m.BrowseDepartmentS(QString());
        DeptId = ok ? m.Code : QString();
        txtDeptIDDesc->setText(ok ? m.Description : QString());
        // Sections are browsed within DeptId, so a section chosen under the former department is
        // dropped whenever the department is looked up again.
        SectionID.clear();
        txtSections->clear();
    } else if (which == QLatin1String("section")) {
        const bool ok = m.BrowseSection(QString(), QStringLiteral("0"), DeptId);
        SectionID = ok ? m.Code : QString();
        txtSections->setText(ok ? m.Description : QString());
    } else if (which == QLatin1String("emp")) {
        const bool ok = m.BrowseEmployee(QString());
        EmpID = ok ? m.Code : QString();
        txtEmp->setText(ok ? m.Description : QString());
        return;
    }
    if (AutoSearch)
        LoadGrid();
}

// Handles a key pressed in one of the read-only look-up boxes. Backspace drops the code behind the
// box, and another key opens the browse as the "..." button does. The key's character is not
// passed on, so the browse starts without it.
void frmAssetManager::lookUpBoxKey(QLineEdit* box, int key)
{
    box->clear();
    if (key == Qt::Key_Backspace) {
        if (box == txtAccount)
            AccountCode.clear();
        else if (box == txtMajor)
            MajorCode.clear();
        else if (box == txtDeptIDDesc)
            DeptId.clear();
        else if (box == txtSections)
            SectionID.clear();
        else if (box == txtEmp) {
            // The employee box reloads at once, whatever AutoSearch says; the other boxes only
            // drop their code here.
            EmpID.clear();
            LoadGrid();
        }
        return;
    }
    if (box == txtAccount)
        lookUp(QStringLiteral("account"));
    else if (box == txtMajor)
        lookUp(QStringLiteral("major"));
    else if (box == txtDeptIDDesc)
        lookUp(QStringLiteral("dept"));
    else if (box == txtSections)
        lookUp(QStringLiteral("section"));
    else if (box == txtEmp)
        lookUp(QStringLiteral("emp"));
}

bool frmAssetManager::eventFilter(QObject* o, QEvent* e)
{
    auto* box = qobject_cast<QLineEdit*>(o);
    if (!box)
        return ui::Form::eventFilter(o, e);
    const bool lookupBox = box == txtAccount || box == txtMajor || box == txtDeptIDDesc || box == txtSections
                           || box == txtEmp;
    // The focus branches do not return, so the event goes on to the base class and the box still
    // gains or loses focus in the normal way.
    if (e->type() == QEvent::FocusIn && (box == txtItemCode || box == txtAccount || box == txtMajor || box == txtDeptIDDesc)) {
        SelectAllText(box);
        HighlightTextBox(box);
        if (box == txtItemCode)
            ShowItemCodePlaceholder();
    } else if (e->type() == QEvent::FocusOut && (box == txtItemCode || box == txtAccount || box == txtMajor || box == txtDeptIDDesc)) {
        // The colours are restored before the placeholder is put back, so that its grey text is
        // set last.
        RestoreTextBoxColor(box);
        if (box == txtItemCode)
            ShowItemCodePlaceholder();
    } else if (e->type() == QEvent::MouseButtonRelease && box == txtItemCode && showsPlaceholder()) {
        // Handled on release because the press has already placed the cursor where the mouse was,
        // which would be somewhere inside the placeholder.
        txtItemCode->setCursorPosition(0);
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = ui::isEnterKey(k->key());
        // Backspace is named because its text is a control character and would fail the print
        // test. Tab, Enter and the arrow keys fail it too and go on, so the keyboard can still
        // move between the boxes.
        if (lookupBox && !k->text().isEmpty() && (k->key() == Qt::Key_Backspace || k->text().at(0).isPrint())) {
            lookUpBoxKey(box, k->key());
            return true;
        }
        if (box == txtPropSerial && enter) {
            if (AutoSearch)
                LoadGrid();
            // Enter is swallowed even when AutoSearch is off and nothing is loaded, so the dialog
            // does not act on it.
            return true;
        }
        if (box == txtItemCode) {
            if (enter) {
                if (BarcodeReading)
                    openers::open(QStringLiteral("frmBarcodeAssetView"),
                                  { { QStringLiteral("txtViewAssetNum"), txtItemCode->text() },
                                    { openers::kModal, false } });
                else
                    LoadGrid();
                return true;
            }
            if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
                if (showsPlaceholder()) {
                    // The flag goes first, so that what follows counts as typed text. The
                    // placeholder is then removed and the colour set back to black from grey.
                    txtItemCode->setProperty("placeholderShown", false);
                    txtItemCode->clear();
                    QPalette p = txtItemCode->palette();
                    p.setColor(QPalette::Text, Qt::black);
                    txtItemCode->setPalette(p);
                }
                QString t = k->text().toUpper();
                if (t == QLatin1String("'"))
                    t = QStringLiteral("`");
                // The character is put in by hand, and returning true keeps the box from adding it
                // a second time. Typing a gives A, and an apostrophe gives a backtick. insert()
                // also replaces selected text, as normal typing does.
                txtItemCode->insert(t);
                return true;
            }
        }
    }
    return ui::Form::eventFilter(o, e);
}

void frmAssetManager::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F5) {
        // F5 loads the list whether AutoSearch is on or off.
        LoadGrid();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // Ends in Unload() through the handler set in connectButtons, and the return keeps the
        // base class from handling Esc as well.
        hideClose->click();
        return;
    }
    ui::Form::keyPressEvent(e);
}

void frmAssetManager::resizeEvent(QResizeEvent* e)
{
    ui::Form::resizeEvent(e); // the layouts place the list, the side panel and the bottom frame
}
