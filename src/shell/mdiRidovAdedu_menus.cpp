// The main window's menu tree and tool bar as the window is created, and the
// effective menu states.
#include "shell/mdiRidovAdedu.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// A Menu row becomes a QMenu that later rows can name as holder. Command and Separator rows become
// plain actions owned by the window.
enum Kind { Command, Menu, Separator };

// One entry of the menu tree. The name is the key into m_items as well as the Qt object name, so
// it must be unique: a second row with the same name would replace the first in the lookup.
struct MenuRow {
    const char* name;
    const char* caption;
    // Must name a Menu row that stands earlier in the table, because buildMenus looks the parent
    // up among the rows it has already inserted.
    const char* holder; // empty for a top-level menu
    Kind kind;
    // This flag and the next are the item's own state. What the user can actually reach also
    // depends on the holders, which isOffered works out.
    bool visible;
    bool enabled;
    const char* shortcut;
};

// Two pairs of names for the two neighbouring bool columns, so that a swapped pair stands out when
// reading a row.
constexpr bool shown = true, hidden = false, on = true, off = false;

// The tree in display order. Every property an access code sets starts off:
// a load that stops before the access codes are applied offers none of them.
const MenuRow kMenuTree[] = {
    { "mnu_TransactionEntry", "&Transaction Entry", "", Menu, shown, on, "" },
    { "mnu_RIV", "Purchase Request Slip", "mnu_TransactionEntry", Command, hidden, off, "Ctrl+A" },
    { "mnu_PO", "Purchase Order ", "mnu_TransactionEntry", Command, hidden, off, "Ctrl+B" },
    { "mnu_CA", "Receiving Report", "mnu_TransactionEntry", Command, hidden, off, "Ctrl+C" },
    { "mnuReturn", "Purchase Return", "mnu_TransactionEntry", Command, hidden, off, "" },
    { "mnu_Request", "Purchase Request", "mnu_TransactionEntry", Command, hidden, on, "" },
    { "mnu_sep8", "-", "mnu_TransactionEntry", Separator, shown, on, "" },
    { "mnu_propAcceptance", "Property Acknowledgement", "mnu_TransactionEntry", Command, hidden, off, "" },
    { "addManual", "Manual Add Asset", "mnu_TransactionEntry", Command, hidden, off, "Ctrl+N" },
    { "mnu_Sep1", "-", "mnu_TransactionEntry", Separator, hidden, on, "" },
    { "mnuStockIssue", "Stock Issuances", "mnu_TransactionEntry", Menu, hidden, off, "" },
    { "mnuStockWD", "Withdraw Spareparts/Maintenance Items", "mnuStockIssue", Command, shown, on, "" },
    { "mnuStockRT_NonFA", "Return Non FA Items", "mnuStockIssue", Command, shown, on, "" },
    { "mnuStockRT", "Return FA Items", "mnuStockIssue", Command, shown, on, "" },
    { "mnuFAManage", "Fixed Asset Management", "mnu_TransactionEntry", Menu, shown, off, "" },
    { "mnuFAItemManager", "Fixed Asset Items Manager", "mnuFAManage", Command, shown, on, "Ctrl+M" },
    { "mnuFASpareItemManager", "Spareparts/Mat'ls Manager", "mnuFAManage", Command, shown, on, "" },
    { "mnuAssetMaintenance", "Fixed Asset Maintenance", "mnuFAManage", Command, shown, on, "" },
    { "mnuGatePass", "Gate Pass", "mnuFAManage", Command, hidden, off, "" },
    { "mnu_sep2", "-", "mnu_TransactionEntry", Separator, hidden, on, "" },
    { "mnu_TransactionStatus", "Transaction Status", "mnu_TransactionEntry", Command, hidden, on, "" },
    { "mnu_Sep4", "-", "mnu_TransactionEntry", Separator, hidden, on, "" },
    { "mnuAccessory", "Add Accessory", "mnu_TransactionEntry", Command, hidden, off, "" },
    { "mnu_Exit", "Exit", "mnu_TransactionEntry", Command, shown, on, "Ctrl+X" },

    { "mnu_Maintenance", "&Maintenance", "", Menu, shown, on, "" },
    { "mnu_AssetManagement", "&Asset Management", "mnu_Maintenance", Command, hidden, on, "" },
    { "mnu_BuildFile", "&Build File", "mnu_Maintenance", Command, hidden, on, "" },
    { "mnu_MasterItem", "Master &Item", "mnu_Maintenance", Command, shown, off, "F8" },
    { "mnu_AccountCode", "Account &Code", "mnu_Maintenance", Command, shown, off, "" },
    { "mnu_MajorCategory", "Major Category", "mnu_Maintenance", Command, shown, off, "" },
    { "mnu_Department", "&Section/Department", "mnu_Maintenance", Command, hidden, off, "" },
    { "mnu_Supplier", "&Supplier", "mnu_Maintenance", Command, hidden, off, "" },
    { "mnuUOM", "Unit of Measure", "mnu_Maintenance", Command, shown, on, "" },
    { "mnusep1", "-", "mnu_Maintenance", Separator, shown, on, "" },
    { "mnuAudit", "Audit Trail Logs", "mnu_Maintenance", Command, shown, on, "" },
    { "mnu_GeneralSetting", "General Setting", "mnu_Maintenance", Command, shown, off, "" },
    { "mnu_UserRights", "System Settings", "mnu_Maintenance", Command, shown, on, "" },
    { "mnuBegBal", "Beginning Balance", "mnu_Maintenance", Command, hidden, on, "" },
    { "dbmanage", "Manage DB", "mnu_Maintenance", Command, hidden, on, "Ctrl+D" },

    { "mnu_AssetFigures_View", "Accounting Reports", "", Menu, hidden, off, "" },
    { "mnuLapseSchedule", "Lapsing Schedule", "mnu_AssetFigures_View", Menu, shown, on, "" },
    { "mnu_Depreciation", "Depreciation Values", "mnuLapseSchedule", Command, shown, on, "" },
    { "mnu_BukValues", "Book Values", "mnuLapseSchedule", Command, shown, on, "" },

    { "mnu_ReportsFA", "&Reports", "", Menu, hidden, on, "" },
    { "mnu_CountSheet", "Fixed Asset Count Sheet", "mnu_ReportsFA", Command, shown, on, "" },
    { "mnu_QUZEquipment", "QUZ List of Equipment/Instrument", "mnu_ReportsFA", Command, shown, on, "" },
    { "assetReportby", "Asset Report", "mnu_ReportsFA", Menu, shown, on, "" },
    { "Summary", "Summary by Department", "assetReportby", Command, shown, on, "" },
    { "SummaryByCategory", "Summary by Category", "assetReportby", Command, shown, on, "" },
    { "SummaryByItem", "Summary by Item", "assetReportby", Command, hidden, on, "" },
    { "sep", "-", "assetReportby", Separator, shown, on, "" },
    { "department", "Detailed by Department", "assetReportby", Command, shown, on, "" },
    { "mnuDetByCategory", "Detailed by Category", "assetReportby", Command, shown, on, "" },
    { "mnu_Depreciationrep", "Depreciation", "mnu_ReportsFA", Menu, shown, on, "" },
    { "mnuDepreciation", "Depreciation Expense by Period", "mnu_Depreciationrep", Command, shown, on, "" },
    { "mnuLapsingSummary", "Lapsing Summary", "mnu_Depreciationrep", Command, shown, on, "" },
    { "mnuSepRep1", "-", "mnu_ReportsFA", Separator, hidden, on, "" },
    { "mnu_RIVReport", "PRS Report", "mnu_ReportsFA", Menu, hidden, on, "" },
    { "mnuAllPrs", "ALL", "mnu_RIVReport", Command, shown, on, "" },
    { "mnuPendingPR", "Pending", "mnu_RIVReport", Command, shown, on, "" },
    { "MnuPostedPR", "Posted", "mnu_RIVReport", Command, shown, on, "" },
    { "mnuCancelledPR", "Cancelled", "mnu_RIVReport", Command, shown, on, "" },
    { "mnu_POReport", "PO Report", "mnu_ReportsFA", Command, hidden, on, "" },
    { "mnu_CAReport", "Equipment Received Report", "mnu_ReportsFA", Menu, hidden, on, "" },
    { "mnuRegular", "Regular", "mnu_CAReport", Command, shown, on, "" },
    { "mnuJobOrder", "Job Order", "mnu_CAReport", Command, shown, on, "" },
    { "mnuEmergency", "Emergency", "mnu_CAReport", Command, hidden, on, "" },
    { "mnuFree", "Free Items", "mnu_CAReport", Command, hidden, on, "" },
    { "mnuDonation", "Donation", "mnu_CAReport", Command, hidden, on, "" },
    { "mnuseprep8", "-", "mnu_ReportsFA", Separator, hidden, on, "" },
    { "mnu_YearEnd", "Year End Report", "mnu_ReportsFA", Command, hidden, on, "" },
    { "mnu_GatePassReport", "Gate Pass Report", "mnu_ReportsFA", Command, shown, on, "" },
    { "mnuEquipmentSchedule", "Equipment Schedule", "mnu_ReportsFA", Command, hidden, on, "" },
    { "mnu_PAR", "Property Acknowledgement Receipt", "mnu_ReportsFA", Command, hidden, on, "" },
    { "mduPropBarcode", "Print Property Barcode", "mnu_ReportsFA", Command, shown, on, "" },

    { "mnu_Reports", "Reports", "", Menu, hidden, on, "" },
    { "mnu_RidovAdedu", "Fixed Asset", "mnu_Reports", Menu, shown, on, "" },
    { "mnu_AccountCodeMajorCategory", "Account Code - Major Category  Inventory Report", "mnu_RidovAdedu", Command, shown, on, "" },
    { "mnu_YearEnd1", "Year End Report", "mnu_RidovAdedu", Command, shown, on, "" },
    { "mnu_AssetFigures", "Asset Figures", "mnu_Reports", Menu, shown, on, "" },
    { "mnu_BookValues", "Book Values", "mnu_AssetFigures", Command, shown, on, "" },
    { "mnu_General", "General", "mnu_Reports", Command, shown, on, "" },

    { "mnuStockIssuesub", "Stock", "", Menu, hidden, on, "" },
    { "mnuStockWDsub", "Withdraw Spareparts/Maintenance Items", "mnuStockIssuesub", Command, shown, on, "" },
    { "mnuStockRTsub", "Return Issued Items", "mnuStockIssuesub", Command, shown, on, "" },

    { "mnuFAManageSub", "FA", "", Menu, hidden, on, "" },
    { "mnuFAItemManagerSub", "FA Items Manager", "mnuFAManageSub", Command, shown, on, "" },
    { "mnuFASpareItemManagerSub", "Spareparts/Maintenance Items Manager", "mnuFAManageSub", Command, shown, on, "" },
};

// One tool-bar position. An empty key marks the separator; any other key becomes the action's
// object name, by which button() finds it, and is handed to Toolbar1_ButtonClick.
struct ButtonRow {
    const char* key;
    const char* caption;
    const char* toolTip;
    // Key into ImageList1, so it must match one of the names buildToolbar inserts there.
    const char* image;
    bool visible;
    bool enabled;
};

// Positions 1 to 8; position 7 is the separator. The buttons the access codes
// set start off, as the menu items do.
const ButtonRow kButtons[] = {
    { "PRS", "Purchase Request", "Purchase Request Slip", "NEWCARD", false, false },
    { "PO", "Purchase Order", "Purchase Order", "EDIT", false, false },
    { "CA", "Receiving Report", "Asset Receiving", "CA", false, false },
    { "PAR", "Acknowledgement", "Property Acknowledgement", "ACK", false, false },
    { "WD", "Maintenance", "", "TAG", false, false },
    { "FA", "Asset Management", "Fixed Asset Manager", "MANAGER", true, false },
    { "", "", "", "", true, true },
    { "EXIT", "Exit Program", "", "EXIT", true, true },
};

// Asks the application's style for the icon, so a QApplication must exist before this is called.
QIcon standardIcon(QStyle::StandardPixmap p) { return QApplication::style()->standardIcon(p); }

} // namespace

// Builds the tree in one pass over kMenuTree, parents before children, and records each row in
// m_items and m_order. The row flags are only stored during the loop; applyMenuStates puts them on
// the actions at the end.
void mdiRidovAdedu::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuBar"));
    for (const MenuRow& row : kMenuTree) {
        const QString name = QLatin1String(row.name);
        Item item;
        item.holder = QLatin1String(row.holder);
        item.visible = row.visible;
        item.enabled = row.enabled;
        // Top-level rows hang on the menu bar, the others on the QMenu of their holder. For
        // example, mnuStockWD finds the menu that the mnuStockIssue row stored one step earlier.
        QWidget* parentMenu = item.holder.isEmpty() ? static_cast<QWidget*>(bar) : m_items.value(item.holder).menu;
        if (row.kind == Menu) {
            item.menu = new QMenu(QLatin1String(row.caption), parentMenu);
            item.menu->setObjectName(name);
            // A submenu is shown, hidden and enabled through its menuAction, so storing that
            // action lets applyMenuStates treat menus and commands alike.
            item.action = item.menu->menuAction();
        } else {
            // The "-" caption of a separator row is dropped, since some styles would otherwise
            // draw it as a section title.
            item.action = new QAction(row.kind == Separator ? QString() : QLatin1String(row.caption), this);
            item.action->setSeparator(row.kind == Separator);
            // Tests the first character, so an empty string means no shortcut is set.
            if (*row.shortcut)
                item.action->setShortcut(QKeySequence(QLatin1String(row.shortcut)));
            // The name is captured by value because the loop variable is gone by the time the user
            // picks the item.
            connect(item.action, &QAction::triggered, this, [this, name] { runMenuCommand(name); });
        }
        item.action->setObjectName(name);
        // addAction appends, which is what makes the table order the display order.
        parentMenu->addAction(item.action);
        m_items.insert(name, item);
        // Kept beside m_items so that menuItemNames can return the names in table order.
        m_order << name;
    }
    // Needed even for a fresh tree: until this call the actions carry Qt's defaults, visible and
    // enabled, and not the table's flags.
    applyMenuStates();
}

// Fills the image list, adds the buttons, then builds the two drop-down menus. The order matters:
// the button loop reads ImageList1, and the acknowledgement menu is attached to a button the loop
// has created. Toolbar1 must already exist.
void mdiRidovAdedu::buildToolbar()
{
    ImageList1.insert(QStringLiteral("NEWCARD"), standardIcon(QStyle::SP_FileIcon));
    ImageList1.insert(QStringLiteral("EDIT"), standardIcon(QStyle::SP_FileDialogDetailedView));
    ImageList1.insert(QStringLiteral("CA"), standardIcon(QStyle::SP_DialogSaveButton));
    ImageList1.insert(QStringLiteral("ACK"), standardIcon(QStyle::SP_DialogApplyButton));
    ImageList1.insert(QStringLiteral("TAG"), standardIcon(QStyle::SP_FileDialogInfoView));
    ImageList1.insert(QStringLiteral("MANAGER"), standardIcon(QStyle::SP_DirHomeIcon));
    ImageList1.insert(QStringLiteral("EXIT"), standardIcon(QStyle::SP_DialogCloseButton));

    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const ButtonRow& row : kButtons) {
        const QString key = QLatin1String(row.key);
        QAction* a = nullptr;
        // The separator also takes a slot in m_buttons and m_buttonStates, so the exit button
        // keeps position 8.
        if (key.isEmpty()) {
            a = Toolbar1->addSeparator();
        } else {
            a = Toolbar1->addAction(ImageList1.value(QLatin1String(row.image)), QLatin1String(row.caption));
            a->setObjectName(key);
            // With an empty tool tip Qt falls back to the action's text, so the WD and EXIT
            // buttons show their captions.
            a->setToolTip(*row.toolTip ? QLatin1String(row.toolTip) : QString());
            connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        }
        // m_buttons and m_buttonStates grow together, and position n is index n - 1 in both.
        // Adding to one without the other would attach states to the wrong buttons.
        m_buttons << a;
        m_buttonStates << std::pair{ row.visible, row.enabled };
        // After the append the list size is the new button's 1-based position. This call applies
        // the enabled flag too: FA, visible but not enabled, comes up greyed out.
        setButtonVisible(int(m_buttons.size()), row.visible);
    }

    // The acknowledgement button's drop-down: the button itself posts, its arrow opens the list.
    m_parMenu = new QMenu(this);
    m_parMenu->setObjectName(QStringLiteral("PARMenu"));
    struct MenuEntry {
        const char* key;
        const char* text;
        bool visible;
    };
    // The underscore row is an ordinary action drawn as a divider, and "&&" shows as a single
    // ampersand because a lone one would mark a mnemonic.
    const MenuEntry parItems[] = {
        { "MANUALPOST", "Manual Posting of Items", false },
        { "", "__________________________", true },
        { "POST", "Posting of Delivered Item(s)", true },
        { "PRINT", "Print Delivered && Posted Item(s)", true },
        { "PTRANS", "Print Transferred Item(s)", false },
    };
    for (const MenuEntry& e : parItems) {
        const QString key = QLatin1String(e.key);
        QAction* a = m_parMenu->addAction(QLatin1String(e.text));
        a->setVisible(e.visible);
        if (key.isEmpty())
            continue; // the divider does nothing
        a->setObjectName(key);
        // PTRANS starts both hidden and disabled, so making it visible is not enough to let the
        // user pick it.
        a->setEnabled(key != QLatin1String("PTRANS"));
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonMenuClick(key); });
        // Entries of both drop-downs share this map, so their keys must differ from each other;
        // buttonMenu reads it.
        m_buttonMenus.insert(key, a);
    }
    // Found by object name, so this relies on the PAR row of kButtons having been added above; the
    // result is used without a null check.
    QAction* par = button(QStringLiteral("PAR"));
    par->setMenu(m_parMenu);
    if (auto* tb = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(par)))
        tb->setPopupMode(QToolButton::MenuButtonPopup);

    // The asset-management button keeps two drop-down items, but as a plain
    // button it never shows them.
    m_faMenu = new QMenu(this);
    m_faMenu->setObjectName(QStringLiteral("FAMenu"));
    for (const auto& [key, text] : { std::pair{ "MGR", "Manager" }, std::pair{ "SM", "Asset Maintenance" } }) {
        QAction* a = m_faMenu->addAction(QLatin1String(text));
        a->setObjectName(QLatin1String(key));
        // The lambda captures this QString because a structured binding such as key cannot be
        // captured before C++20.
        const QString k = QLatin1String(key);
        connect(a, &QAction::triggered, this, [this, k] { Toolbar1_ButtonMenuClick(k); });
        m_buttonMenus.insert(k, a);
    }
}

// An unknown name does not throw here: value() returns a default-made Item, and its action is what
// the caller gets.
QAction* mdiRidovAdedu::menuItem(const QString& name) const { return m_items.value(name).action; }

QMenu* mdiRidovAdedu::menuOf(const QString& holderName) const { return m_items.value(holderName).menu; }

QStringList mdiRidovAdedu::menuItemNames() const { return m_order; }

// Returns the item's own flag, not whether the user can see it. mnuStockWD reports true at start
// although its holder mnuStockIssue is hidden; use isOffered for the combined answer.
bool mdiRidovAdedu::itemVisible(const QString& name) const { return m_items.value(name).visible; }

// Also the own flag alone. The QAction may still be disabled because of a holder.
bool mdiRidovAdedu::itemEnabled(const QString& name) const { return m_items.value(name).enabled; }

// Stores the flag and refreshes the whole tree, since a change to a holder alters the effective
// state of everything below it. An unknown name throws and changes nothing.
void mdiRidovAdedu::setItemVisible(const QString& name, bool visible)
{
    // find() is used because operator[] would insert an empty item for a misspelt name.
    auto it = m_items.find(name);
    if (it == m_items.end())
        throw std::invalid_argument("no menu item " + name.toStdString());
    it->visible = visible;
    applyMenuStates();
}

// Sets the item's own flag; the action follows only if its holders are offered. Enabling
// mnuGatePass, for instance, has no visible effect while mnuFAManage is off, but the flag is kept
// and takes effect once that menu is switched on.
void mdiRidovAdedu::setItemEnabled(const QString& name, bool enabled)
{
    auto it = m_items.find(name);
    if (it == m_items.end())
        throw std::invalid_argument("no menu item " + name.toStdString());
    it->enabled = enabled;
    applyMenuStates();
}

// Walks from the item up through its holders and needs both flags set at every step. For
// mnuStockWD at start, its own flags pass, then mnuStockIssue is hidden, so the result is false.
// An unknown name gives false, an empty one true.
bool mdiRidovAdedu::isOffered(const QString& name) const
{
    for (QString n = name; !n.isEmpty();) {
        auto it = m_items.constFind(n);
        if (it == m_items.constEnd() || !it->visible || !it->enabled)
            return false;
        // A top-level row has an empty holder, which ends the loop. Holder chains must therefore
        // lead to the top; a cycle would never finish.
        n = it->holder;
    }
    return true;
}

// Copies the stored flags to the actions. It leaves the flags themselves alone, so an item regains
// its own state when its holder is offered again.
void mdiRidovAdedu::applyMenuStates()
{
    // Qt lets the shortcut of an item fire under a hidden or disabled holder,
    // so each item is enabled only while everything above it is offered.
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        // Visibility needs no look at the holders, because a hidden menu takes its contents off
        // the screen with it.
        it->action->setVisible(it->visible);
        // mnuFAItemManager is on in the table, but its holder mnuFAManage starts off, so its
        // action is disabled and Ctrl+M does nothing until that menu is enabled.
        it->action->setEnabled(it->enabled && (it->holder.isEmpty() || isOffered(it->holder)));
    }
}

// Positions count from 1. Anything outside the range gives null, which the setters below turn into
// an exception; position 7 returns the separator's action.
QAction* mdiRidovAdedu::Buttons(int position) const
{
    return position >= 1 && position <= m_buttons.size() ? m_buttons.at(position - 1) : nullptr;
}

// Linear search by object name, null when nothing matches. The separator has no object name, so an
// empty key would find it.
QAction* mdiRidovAdedu::button(const QString& key) const
{
    for (QAction* a : m_buttons)
        if (a->objectName() == key)
            return a;
    return nullptr;
}

// Looks up a drop-down entry of either menu by key. The divider is not in the map, and an unknown
// key gives null.
QAction* mdiRidovAdedu::buttonMenu(const QString& key) const { return m_buttonMenus.value(key); }

// value() tolerates a bad index, so a position out of range reads as false where the setters
// throw.
bool mdiRidovAdedu::buttonVisible(int position) const { return m_buttonStates.value(position - 1).first; }

// The stored flag, which can be true while the button is hidden and its action therefore disabled.
bool mdiRidovAdedu::buttonEnabled(int position) const { return m_buttonStates.value(position - 1).second; }

// Stores the visible flag and applies both flags to the action. buildToolbar and setButtonEnabled
// also go through here, so the rule combining them stands in one place.
void mdiRidovAdedu::setButtonVisible(int position, bool visible)
{
    QAction* a = Buttons(position);
    if (!a)
        throw std::invalid_argument("no tool-bar button " + std::to_string(position));
    m_buttonStates[position - 1].first = visible;
    a->setVisible(visible);
    // A hidden button is disabled as well, but its stored enabled flag survives. Enabling position
    // 1 while hidden only records the flag; showing it later makes it visible and usable in one
    // step.
    a->setEnabled(visible && m_buttonStates[position - 1].second);
}

// Records the flag, then calls setButtonVisible with the unchanged visible flag so that the action
// is brought up to date. The position is checked first, because the state list is indexed
// directly.
void mdiRidovAdedu::setButtonEnabled(int position, bool enabled)
{
    if (!Buttons(position))
        throw std::invalid_argument("no tool-bar button " + std::to_string(position));
    m_buttonStates[position - 1].second = enabled;
    setButtonVisible(position, m_buttonStates[position - 1].first);
}
