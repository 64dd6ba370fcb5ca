#pragma once
#include "ui/form.h"

#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;
class QTimer;
class QToolBar;
class clsUserAccess;

// The main window of every user who is not a requester: the frame of the
// child windows, with the menu bar, the tool bar, the status bar and the
// polling timers.
//
// Menu items are QActions named as the menu items (a submenu's holder is its
// QMenu's menuAction). Each item keeps its own Visible and Enabled property,
// as the access codes and program settings set them; what the user is offered
// is the effective state: an item is enabled, and its shortcut fires, only
// while it and every holder above it are visible and enabled.
class mdiRidovAdedu : public QMainWindow, public ui::DefaultInstance<mdiRidovAdedu> {
    Q_OBJECT
public:
    mdiRidovAdedu();
    ~mdiRidovAdedu() override;

    // Loads the window (once) and shows it.
    void showWindow();
    bool isLoaded() const { return m_loaded; }
    // True while the main window stands open.
    static bool isOpen();

    // Keeps the user whose access rights the user-settings window saved last.
    void PubUser(const QString& userId) { m_pubUser = userId; }
    const QString& pubUserId() const { return m_pubUser; }

    // Applies the program settings, then the user's access codes.
    void ProgramSetting();
    void SetUserAccess();

    QString caption() const { return windowTitle(); }
    QString panelText(int panel) const;

    // --- Polling -----------------------------------------------------------
    // Wakes the requisition poll: run by the requisition and order windows
    // after a save (only while the main window is open) and by its timer.
    // A failing poll reaches the caller.
    void tmrCheckRIV_Timer();
    void Timer1_Timer();
    void Timer2_Timer();

    // --- System Settings -----------------------------------------------------
    // The password prompt, the right codes, then the user and system settings.
    void mnu_UserRights_Click();
    void DisableRightsMenus();
    // Reads the user's rights number into the shared look-up object.
    void LoadUserRights(const QString& userId);

    // --- Menus -------------------------------------------------------------
    // The item of that name (null when there is none).
    QAction* menuItem(const QString& name) const;
    QMenu* menuOf(const QString& holderName) const;
    QStringList menuItemNames() const;
    // The item's own properties.
    bool itemVisible(const QString& name) const;
    bool itemEnabled(const QString& name) const;
    void setItemVisible(const QString& name, bool visible);
    void setItemEnabled(const QString& name, bool enabled);
    // Shown and enabled, and so is every holder above it: the user can choose it.
    bool isOffered(const QString& name) const;
    // Runs the item's command as its click does (whatever its state).
    void runMenuCommand(const QString& name);

    // --- Tool bar ----------------------------------------------------------
    // The button at a position, 1 to 8, as the tool bar's layout numbers them.
    QAction* Buttons(int position) const;
    QAction* button(const QString& key) const;
    // A button's own Visible and Enabled properties; a hidden button cannot
    // be pressed whatever its Enabled says.
    bool buttonVisible(int position) const;
    bool buttonEnabled(int position) const;
    void setButtonVisible(int position, bool visible);
    void setButtonEnabled(int position, bool enabled);
    // An item of a button's drop-down, by key (the divider has none).
    QAction* buttonMenu(const QString& key) const;
    QMenu* parMenu() const { return m_parMenu; }
    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar1_ButtonMenuClick(const QString& key);
    // The pictures of the tool bar, by image key.
    QHash<QString, QIcon> ImageList1;

    // --- Procedures that no menu item calls --------------------------------
    void ShowAccountCodes();
    void ShowMajorCategories();
    void ShowDepartments();
    void ShowMasterItems();
    void ShowSuppliers();
    void ShowTransactionStatus();
    void ShowPendingRequests();
    void ShowRequisitionListAgain();
    void AskToClose();
    void PrintAssetReportByCategory();
    // The account presets: the depreciation ("1") or book values ("2") of one
    // of the preset account codes. A code that is not one of them does nothing.
    void AccountPreset(const QString& accountCode, const QString& strType);
    static QStringList presetAccountCodes();
    void PrintDepreciationPerMonth();
    void PrintDepreciationPerMonthSummary();
    void PrintAssetPurchases();
    void ShowAssetRegister();
    void ShowAccountMajorCategoryReport();
    void ShowGatePassMode1();
    void ShowGatePassMode2();

    QMdiArea* MDIClient;
    QStatusBar* StatusBar1;
    QLabel* Panel1;
    QLabel* Panel2;
    QTimer* tmrCheckRIV;
    QTimer* Timer1;
    QTimer* Timer2;
    QToolBar* Toolbar1;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    struct Item {
        QAction* action = nullptr;
        QMenu* menu = nullptr;   // a holder's submenu
        QString holder;          // empty for a top-level menu
        bool visible = true;
        bool enabled = true;
    };
    bool m_loaded = false;
    bool m_ended = false;
    QString m_pubUser;
    QHash<QString, Item> m_items;
    QStringList m_order;
    QHash<QString, std::function<void()>> m_commands;
    QList<QAction*> m_buttons;
    QList<std::pair<bool, bool>> m_buttonStates; // visible, enabled
    QHash<QString, QAction*> m_buttonMenus;
    QMenu* m_parMenu = nullptr;
    QMenu* m_faMenu = nullptr;

    void Form_Load();
    void Form_Unload();
    void CheckMaintenanceDue();
    void CheckWarrantyEnd();

    void buildMenus();
    void buildCommands();
    void buildToolbar();
    void applyMenuStates();
    void applyAccess(const clsUserAccess* access);
    void guarded(const std::function<void()>& command);
    void tick(QTimer* timer, void (mdiRidovAdedu::*handler)());

    // The commands behind the items.
    void ShowAssetManager();
    void ShowReceivingList();
    void ShowRequisitionList();
    void ShowPurchaseOrderList();
    void addManual_Click();
    void mnu_Exit_Click();
    void Toolbar1_Exit();
    void LogOutAndEnd();
    void openWindow(const QString& item, const QString& window, const QVariantMap& args);
    void runReport(const QString& item);
    void showNotAvailable(const QString& caption);
    void openAcknowledgement(bool manualPosting, const QString& action);
};
