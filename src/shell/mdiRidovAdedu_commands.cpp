// The commands of the main window's menu items and tool bar, and the main
// window's procedures that nothing calls.
#include "shell/mdiRidovAdedu.h"

#include "foundation/cls_global.h"
#include "foundation/commands.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/openers.h"
#include "foundation/userRights.h"
#include "reports/report_commands.h"
#include "shell/shell_data.h"
#include "logon/clsCurrentUser.h"
#include "ui/app.h"
#include "ui/failure.h"
#include "ui/msgbox.h"

#include <QAction>

namespace {

const QString kMessage = QStringLiteral("Message");

// Takes its map by value, so the caller's map is unchanged, and sets the modal flag over any that
// was passed in.
QVariantMap modal(QVariantMap members = {})
{
    members.insert(openers::kModal, true);
    return members;
}
QVariantMap modeless(QVariantMap members = {})
{
    members.insert(openers::kModal, false);
    return members;
}

// A caption as the user reads it: access-key marks taken out.
QString plainCaption(QString caption)
{
    // A doubled "&&" stands for a real ampersand, so it is parked as a control character while the
    // single marks are removed. "&Stock && Tools" becomes "Stock & Tools"; removing all marks at
    // once would lose the ampersand.
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption.trimmed();
}

// Ties an account code to the window that shows its figures; AccountPreset searches this table and
// presetAccountCodes lists it, so a new row serves both.
struct Preset {
    const char* accountCode;
    const char* window;
};
// The preset accounts and the figure window of each.
const Preset kPresets[] = {
    { "12", "frmDepr_5Years" }, { "15", "frmDepr_10Years" }, { "16", "frmDepr_5Years" },
    { "17", "frmDepr_10Years" }, { "21", "frmDepr_10Years" }, { "24", "frmDepr_5Years" },
    { "25", "frmDepr_5Years" }, { "26", "frmDepr_5Years" }, { "29", "frmDepr_5Years" },
    { "30", "frmDepr_10Years" },
};

} // namespace

// Fills m_commands, the table from menu item name to action that runMenuCommand looks up. Nothing
// opens here. The helpers cover the three common kinds: open a window, run a report, or stand in
// for another item. A second insert under the same name would replace the first.
void mdiRidovAdedu::buildCommands()
{
    const auto open = [this](const char* item, const char* window, QVariantMap args) {
        // The names are turned into QStrings and captured by value, because the stored command
        // runs long after this function and its arguments are gone.
        const QString i = QLatin1String(item), w = QLatin1String(window);
        m_commands.insert(i, [this, i, w, args] { openWindow(i, w, args); });
    };
    const auto report = [this](const char* item) {
        const QString i = QLatin1String(item);
        m_commands.insert(i, [this, i] { runReport(i); });
    };
    const auto forward = [this](const char* item, const char* to) {
        const QString t = QLatin1String(to);
        // The target is looked up when the command runs, so the order of registration does not
        // matter. The target must exist, though: calling an empty std::function throws
        // std::bad_function_call.
        m_commands.insert(QLatin1String(item), [this, t] { m_commands.value(t)(); });
    };

    // Transaction Entry
    m_commands.insert(QStringLiteral("mnu_RIV"), [this] { ShowRequisitionList(); });
    m_commands.insert(QStringLiteral("mnu_PO"), [this] { ShowPurchaseOrderList(); });
    m_commands.insert(QStringLiteral("mnu_CA"), [this] { ShowReceivingList(); });
    open("mnuReturn", "frmRetHeader", modeless());
    open("mnu_Request", "frmRequest", modal());
    open("mnu_propAcceptance", "frmAssetManagerLookUp", modal()); // keeps the action of its last opening
    m_commands.insert(QStringLiteral("addManual"), [this] { addManual_Click(); });
    // frmWDHeader serves two items and learns from TransClass which one opened it: "WD" here, "RT"
    // for mnuStockRT.
    open("mnuStockWD", "frmWDHeader", modal({ { QStringLiteral("TransClass"), QStringLiteral("WD") } }));
    open("mnuStockRT_NonFA", "frmRetHeader", modeless());
    open("mnuStockRT", "frmWDHeader", modal({ { QStringLiteral("TransClass"), QStringLiteral("RT") } }));
    m_commands.insert(QStringLiteral("mnuFAItemManager"), [this] { ShowAssetManager(); });
    open("mnuFASpareItemManager", "frmAssetMatrialsCountsheet", modal());
    open("mnuAssetMaintenance", "frmAMHeader", modeless());
    open("mnuGatePass", "frmGatePassHeader", modal());
    open("mnu_TransactionStatus", "frmFlash", modal());
    open("mnuAccessory", "frmAssetAccessory", modeless());
    m_commands.insert(QStringLiteral("mnu_Exit"), [this] { mnu_Exit_Click(); });

    // Maintenance
    m_commands.insert(QStringLiteral("mnu_AssetManagement"), [this] { ShowAssetManager(); });
    open("mnu_MasterItem", "frmBuildItem", modal());
    open("mnu_AccountCode", "frmBuildAccount", modal());
    open("mnu_MajorCategory", "frmBuildMajorCategory", modal());
    open("mnu_Department", "frmBuildDepartment", modal());
    open("mnu_Supplier", "frmBuildSupplier", modal());
    open("mnuUOM", "frmBuildUOM", modal());
    open("mnuAudit", "frmAuditTrailLogs", modal());
    open("mnu_GeneralSetting", "mfrmMainProgSettings", modal());
    m_commands.insert(QStringLiteral("mnu_UserRights"), [this] { mnu_UserRights_Click(); });
    open("mnuBegBal", "frmAssetManager", modeless());
    open("dbmanage", "frmDBManager", modeless());

    // Accounting Reports
    open("mnu_Depreciation", "frmDepr_5Years",
         modal({ { QStringLiteral("strType"), QStringLiteral("1") }, { openers::kCaption, QStringLiteral("DEPRECIATION VALUES") } }));
    // The same window as mnu_Depreciation; only strType and the caption make it show book values.
    open("mnu_BukValues", "frmDepr_5Years",
         modal({ { QStringLiteral("strType"), QStringLiteral("2") }, { openers::kCaption, QStringLiteral("BOOK VALUES") } }));

    // Reports: the report commands live with the report dialogs, under the items' names.
    for (const char* item : { "mnu_CountSheet", "mnu_QUZEquipment", "Summary", "SummaryByCategory", "department",
                              "mnuDetByCategory", "mnuDepreciation", "mnuLapsingSummary", "mnuAllPrs", "mnuPendingPR",
                              "MnuPostedPR", "mnuCancelledPR", "mnu_POReport", "mnuRegular", "mnuJobOrder",
                              "mnuEmergency", "mnuFree", "mnuDonation", "mnu_YearEnd", "mnu_GatePassReport",
                              "mnuEquipmentSchedule", "mnu_PAR" })
        report(item);
    m_commands.insert(QStringLiteral("SummaryByItem"), [] {}); // does nothing
    open("mduPropBarcode", "frmPropertyBarcodePrint", modal());
    open("mnu_AccountCodeMajorCategory", "frmReportAccountMajorCategory", modeless());
    open("mnu_BookValues", "frmReportBookValues", modal());

    // The pop-up holders "Stock" and "FA" run the commands of the items they stand for.
    forward("mnuStockWDsub", "mnuStockWD");
    forward("mnuStockRTsub", "mnuStockRT");
    forward("mnuFAItemManagerSub", "mnuFAItemManager");
    forward("mnuFASpareItemManagerSub", "mnuFASpareItemManager");
}

void mdiRidovAdedu::runMenuCommand(const QString& name)
{
    // An unknown name gives an empty function, and the call then does nothing. The item's visible
    // and enabled states are not looked at, so callers that care must ask first.
    const auto command = m_commands.value(name);
    if (command)
        guarded(command);
}

void mdiRidovAdedu::guarded(const std::function<void()>& command)
{
    // A failing command is reported; the program goes on.
    try {
        // Calls can be nested, as when a tool bar click runs a menu command. The innermost guard
        // catches and reports the failure, so the user sees it once and the outer guard sees a
        // normal return.
        command();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

void mdiRidovAdedu::showNotAvailable(const QString& caption)
{
    ui::MsgBox(plainCaption(caption) + QStringLiteral(" is not available yet."), ui::vbInformation, kMessage);
}

void mdiRidovAdedu::openWindow(const QString& item, const QString& window, const QVariantMap& args)
{
    // A false result means the window could not be opened under that name. The message uses the
    // menu item's caption when the name is a known item, and otherwise the name itself, which is
    // why some callers pass readable text: "Gate Pass" gives "Gate Pass is not available yet."
    if (!openers::open(window, args))
        showNotAvailable(m_items.contains(item) ? m_items.value(item).action->text() : item);
}

void mdiRidovAdedu::runReport(const QString& item)
{
    // Reports are found under the menu item's own name, so renaming an item here means renaming
    // its report command too.
    if (!commands::run(item))
        showNotAvailable(m_items.contains(item) ? m_items.value(item).action->text() : item);
}

// Opened modeless, unlike the three lists below, so the main window stays usable beside it.
void mdiRidovAdedu::ShowAssetManager() { openWindow(QStringLiteral("mnuFAItemManager"), QStringLiteral("frmAssetManager"), modeless()); }

void mdiRidovAdedu::ShowReceivingList() { openWindow(QStringLiteral("mnu_CA"), QStringLiteral("frmCAHeader"), modal()); }

void mdiRidovAdedu::ShowRequisitionList() { openWindow(QStringLiteral("mnu_RIV"), QStringLiteral("frmRIVHeader"), modal()); }

void mdiRidovAdedu::ShowPurchaseOrderList() { openWindow(QStringLiteral("mnu_PO"), QStringLiteral("frmPOHeader"), modal()); }

// Opens the acknowledgement look-up for one action. The posting mode travels in a global and not
// in the arguments, so it is set on each call and before the window opens; otherwise the mode of
// the previous opening would still apply.
void mdiRidovAdedu::openAcknowledgement(bool manualPosting, const QString& action)
{
    gManualPosting = manualPosting;
    openWindow(QStringLiteral("mnu_propAcceptance"), QStringLiteral("frmAssetManagerLookUp"),
               modal({ { QStringLiteral("action"), action } }));
}

void mdiRidovAdedu::addManual_Click() { openAcknowledgement(true, QStringLiteral("POST")); }

void mdiRidovAdedu::mnu_Exit_Click()
{
    // The log-out line is written only after Yes; any other answer leaves the program as it was.
    if (ui::MsgBox(QStringLiteral("Are you sure you want to exit the FIXED ASSET program ?"), ui::vbQuestion | ui::vbYesNo,
                   QStringLiteral("Verification")) == ui::vbYes)
        LogOutAndEnd();
}

void mdiRidovAdedu::Toolbar1_Exit()
{
    if (ui::MsgBox(QStringLiteral("Are you sure you want to exit the program?"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("Verification")) == ui::vbYes)
        LogOutAndEnd();
}

void mdiRidovAdedu::LogOutAndEnd()
{
    try {
        // A log-out line that cannot be written is shown to the user but does not keep the program
        // from ending.
        SaveUserLog(QStringLiteral("Logout User : ") + gEmployeeCode);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
    // The program ends at once: the window's own closing writes no second line.
    m_ended = true;
    ui::EndProgram();
}

void mdiRidovAdedu::Toolbar1_ButtonClick(const QString& key)
{
    guarded([&] {
        if (key == QLatin1String("PRS")) {
            // The state is tested here because runMenuCommand ignores it. With mnu_RIV disabled, a
            // click that still arrives does nothing. The test reads the item's own Enabled
            // property, not that of its holders.
            if (itemEnabled(QStringLiteral("mnu_RIV")))
                runMenuCommand(QStringLiteral("mnu_RIV"));
        } else if (key == QLatin1String("PO")) {
            if (itemEnabled(QStringLiteral("mnu_PO")))
                runMenuCommand(QStringLiteral("mnu_PO"));
        } else if (key == QLatin1String("CA")) {
            if (itemEnabled(QStringLiteral("mnu_CA")))
                runMenuCommand(QStringLiteral("mnu_CA"));
        } else if (key == QLatin1String("WD")) {
            if (itemEnabled(QStringLiteral("mnuStockWD")))
                runMenuCommand(QStringLiteral("mnuStockWD"));
        } else if (key == QLatin1String("EXIT")) {
            Toolbar1_Exit();
        } else if (key == QLatin1String("PAR")) {
            openAcknowledgement(false, QStringLiteral("POST"));
        } else if (key == QLatin1String("FA")) {
            ShowAssetManager();
        }
    });
}

void mdiRidovAdedu::Toolbar1_ButtonMenuClick(const QString& key)
{
    guarded([&] {
        // Manual posting is no action of its own for the window: it goes out as "POST" with the
        // global flag on. The three keys in the next branch are passed on unchanged with the flag
        // off, so "PRINT" arrives as the action "PRINT".
        if (key == QLatin1String("MANUALPOST"))
            openAcknowledgement(true, QStringLiteral("POST"));
        else if (key == QLatin1String("POST") || key == QLatin1String("PRINT") || key == QLatin1String("PTRANS"))
            openAcknowledgement(false, key);
        else if (key == QLatin1String("MGR")) {
            // The button menu has its own route to the asset manager, so it has to ask for the
            // menu item's state itself.
            if (itemEnabled(QStringLiteral("mnuFAItemManager")))
                ShowAssetManager();
        } else if (key == QLatin1String("SM"))
            runMenuCommand(QStringLiteral("mnuAssetMaintenance"));
    });
}

// --- Procedures that no menu item calls ----------------------------------

void mdiRidovAdedu::ShowAccountCodes() { guarded([this] { openWindow(QStringLiteral("mnu_AccountCode"), QStringLiteral("frmBuildAccount"), modal()); }); }

void mdiRidovAdedu::ShowMajorCategories()
{
    // These procedures are called directly and not through runMenuCommand, so each brings its own
    // guard. The menu item's name is passed along only for the message shown when the window
    // cannot open.
    guarded([this] { openWindow(QStringLiteral("mnu_MajorCategory"), QStringLiteral("frmBuildMajorCategory"), modal()); });
}

void mdiRidovAdedu::ShowDepartments()
{
    guarded([this] { openWindow(QStringLiteral("mnu_Department"), QStringLiteral("frmBuildDepartment"), modal()); });
}

void mdiRidovAdedu::ShowMasterItems() { guarded([this] { openWindow(QStringLiteral("mnu_MasterItem"), QStringLiteral("frmBuildItem"), modal()); }); }

void mdiRidovAdedu::ShowSuppliers() { guarded([this] { openWindow(QStringLiteral("mnu_Supplier"), QStringLiteral("frmBuildSupplier"), modal()); }); }

void mdiRidovAdedu::ShowTransactionStatus()
{
    guarded([this] { openWindow(QStringLiteral("mnu_TransactionStatus"), QStringLiteral("frmFlash"), modal()); });
}

void mdiRidovAdedu::ShowPendingRequests()
{
    guarded([this] { openWindow(QStringLiteral("Pending Requests"), QStringLiteral("frmPending"), modeless()); });
}

void mdiRidovAdedu::ShowRequisitionListAgain() { guarded([this] { ShowRequisitionList(); }); }

void mdiRidovAdedu::AskToClose()
{
    // A close made by the program is not spontaneous, so closeEvent does not ask a second time and
    // does not end the program; it writes the log-out line and closes the window.
    if (ui::MsgBox(QStringLiteral("Do you want to close it now?"), ui::vbQuestion | ui::vbYesNo, kMessage) == ui::vbYes)
        close();
}

void mdiRidovAdedu::PrintAssetReportByCategory() { guarded([] { reports::PrintAssetReportByCategory(); }); }

QStringList mdiRidovAdedu::presetAccountCodes()
{
    // The codes come in the table's order, from "12" to "30".
    QStringList codes;
    for (const Preset& p : kPresets)
        codes << QLatin1String(p.accountCode);
    return codes;
}

// Checks the code and the type first, then looks the account up and opens its figure window. For
// "15" and "2" that is frmDepr_10Years, modal, with the title "Book Values". An unknown code or
// type returns before the look-up object is touched.
void mdiRidovAdedu::AccountPreset(const QString& accountCode, const QString& strType)
{
    const Preset* preset = nullptr;
    // The loop has no break; since each code stands once in the table, the last match is also the
    // only one.
    for (const Preset& p : kPresets)
        if (accountCode == QLatin1String(p.accountCode))
            preset = &p;
    if (!preset || (strType != QLatin1String("1") && strType != QLatin1String("2")))
        return;
    guarded([&] {
        cls_global& lookup = gLookup();
        // This look-up has to come before lookup.Account() is read below, as both work on the same
        // shared object. An account that is not found ends the command without a message.
        if (!lookup.Account_Found(accountCode))
            return;
        const QString title = strType == QLatin1String("1") ? QStringLiteral("Depreciation Values") : QStringLiteral("Book Values");
        // The title does double duty: it is the figure window's heading and the name used in the
        // message if the window cannot be opened.
        openWindow(title, QLatin1String(preset->window),
                   modal({ { QStringLiteral("strType"), strType },
                           { QStringLiteral("AssetFigureTitle"), title },
                           { QStringLiteral("AccountCode"), accountCode },
                           { QStringLiteral("Account"), lookup.Account() } }));
    });
}

void mdiRidovAdedu::PrintDepreciationPerMonth() { guarded([] { reports::PrintDepreciationHistory(); }); }

void mdiRidovAdedu::PrintDepreciationPerMonthSummary() { guarded([] { reports::PrintDepreciationHistorySummary(); }); }

void mdiRidovAdedu::PrintAssetPurchases() { guarded([] { reports::PrintAssetPurchased(); }); }

// Goes through the command table, which already guards the call, so no guard is needed here.
void mdiRidovAdedu::ShowAssetRegister() { runMenuCommand(QStringLiteral("mnu_AssetManagement")); }

void mdiRidovAdedu::ShowAccountMajorCategoryReport() { runMenuCommand(QStringLiteral("mnu_AccountCodeMajorCategory")); }

void mdiRidovAdedu::ShowGatePassMode1()
{
    // The two gate pass procedures differ only in ModeForm, "1" here and "2" in the next; the
    // window is modeless in both.
    guarded([this] { openWindow(QStringLiteral("Gate Pass"), QStringLiteral("frmGatePass"), modeless({ { QStringLiteral("ModeForm"), QStringLiteral("1") } })); });
}

void mdiRidovAdedu::ShowGatePassMode2()
{
    guarded([this] { openWindow(QStringLiteral("Gate Pass"), QStringLiteral("frmGatePass"), modeless({ { QStringLiteral("ModeForm"), QStringLiteral("2") } })); });
}

// --- System Settings ------------------------------------------------------

void mdiRidovAdedu::mnu_UserRights_Click()
{
    // Has its own catch, so failures are reported with this command's wording before the general
    // guard could see them.
    try {
        if (!gUser)
            throw std::runtime_error("Nobody is logged on.");
        // The return value alone cannot tell a wrong password from a cancelled prompt, so the
        // prompt reports Cancel through this flag.
        bool cancelled = false;
        while (!gUser->checkusersettings(&cancelled)) {
            if (cancelled) // Cancel at the prompt: nothing opens, nothing is said
                return;
            if (ui::MsgBox(QStringLiteral("Wrong Password. Please Contact EDP. Try Again?"), ui::vbOKCancel | ui::vbCritical) ==
                ui::vbCancel)
                return;
        }
        // A correct password is not enough: the logged-on employee must also hold the right, and
        // it is checked against the database on each opening.
        if (!HasUserSettingsRights(*gConn, gEmployeeCode)) {
            ui::MsgBox(QStringLiteral("You dont have rights for User Settings."), ui::vbCritical, caption());
            return;
        }
        openWindow(QStringLiteral("mnu_UserRights"), QStringLiteral("frmUserSettings"), modal());
        // m_pubUser holds the user whose rights were saved last. When that is the logged-on user,
        // the menus and buttons are brought up to date at once instead of at the next login. The
        // check relies on the window being modal, so that its saves are done by now.
        if (m_pubUser == gEmployeeCode)
            SetUserAccess();
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Error Loading User Rights. ") + ui::failureText(e), ui::vbCritical,
                   QStringLiteral("MESSAGE"));
    }
}

void mdiRidovAdedu::DisableRightsMenus()
{
    // Only the items' Enabled property is turned off; they stay visible. The tool bar keys PRS, PO
    // and CA stop working too, because Toolbar1_ButtonClick asks for these items' state. A later
    // SetUserAccess enables again those items whose access code the user holds.
    for (const char* name : { "mnu_RIV", "mnu_PO", "mnu_CA", "mnu_AssetManagement", "mnu_GeneralSetting", "mnu_MasterItem",
                              "mnu_AccountCode", "mnu_MajorCategory", "mnu_Department", "mnu_Supplier",
                              "mnu_AssetFigures_View", "mnu_RidovAdedu", "mnu_AssetFigures", "mnu_General" })
        setItemEnabled(QLatin1String(name), false);
}

void mdiRidovAdedu::LoadUserRights(const QString& userId)
{
    // The number is left in the shared look-up object and not returned, so it must be read before
    // another user's rights are loaded over it.
    gLookup().RightsID = shell::userRightsNumber(*gConn, userId);
}
