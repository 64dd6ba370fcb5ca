// The main window's menus, tool bar, access codes, program settings and the
// commands that open windows.
#include "foundation/commands.h"
#include "foundation/globals.h"
#include "shell/frmAssetAccessory.h"
#include "shell/main_window_fixture.h"
#include "support/openers_stub.h"
#include "support/widgets.h"
#include "ui/app.h"
#include "ui/seam.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using testsupport::MainWindowTest;
using testsupport::OpenerStub;

namespace {

// Every opening, as the opener was asked: the window and its arguments.
struct Opened {
    // The name given to record(), not something the opener reports back.
    QString window;
    QVariantMap args;
};

// Lets a test see which windows a command asks for without building them. Recording openers go in
// with record(), the command runs, and the test reads the opened list. The stubs' lambdas hold a
// pointer to this fixture, so they have to be gone before it is.
class MenuTest : public MainWindowTest {
protected:
    // Works before start() as well: the first test uses it to look at the window as created, with
    // no logon and no access codes applied.
    mdiRidovAdedu& w() { return mdiRidovAdedu::instance(); }
    // Puts a recording opener in place of the window's own.
    void record(const QString& window)
    {
        // The window name is captured by value because the lambda outlives this call. All
        // recorders append to the same list, so openings of different windows keep their order
        // relative to one another.
        m_stubs.push_back(std::make_unique<OpenerStub>(window, [this, window](const QVariantMap& a) {
            opened.push_back({ window, a });
        }));
    }
    // Stacks an empty opener on top of whatever is there, a recorder included. A command that then
    // asks for this window finds no opener and shows its "is not available yet" message. This
    // lasts until TearDown.
    void unregister(const QString& window) { m_stubs.push_back(std::make_unique<OpenerStub>(window, openers::Opener{})); }
    QStringList logLines() { return rowsOf("SELECT Remarks FROM tbFaUserLogs ORDER BY LogID"); }
    void TearDown() override
    {
        // If a test called record(x) and then unregister(x), the empty stub has to go first to
        // uncover the recorder, and the recorder then gives back the window's own opener. Taking
        // them in the other order would leave a stub's opener registered for the next test. A
        // vector does not promise this order when it destroys its elements itself, hence the loop.
        while (!m_stubs.empty()) // the last in place restores first
            m_stubs.pop_back();
        // Runs after the stubs are gone, so the base class hides the window and cleans up with the
        // real openers back in place.
        MainWindowTest::TearDown();
    }
    // Grows through the whole test unless the test clears it. Some tests clear it before each
    // case, others rely on the running total.
    std::vector<Opened> opened;

private:
    // Held by pointer, so growing the vector moves pointers and leaves the stubs where they are.
    // Destroying a stub is what restores the former opener.
    std::vector<std::unique_ptr<OpenerStub>> m_stubs;
};

TEST_F(MenuTest, TreeAsCreatedWithCaptionsShortcutsAndHolders)
{
    mdiRidovAdedu& m = w();
    // A pinned total: adding or removing a named menu item means changing this number too.
    EXPECT_EQ(m.menuItemNames().size(), 88);
    // Captions are compared character for character, so the trailing blank in "Purchase Order ",
    // the double blank before "Inventory Report" and the mnemonic mark in "Master &Item" all
    // count. An empty shortcut means that the item must have none.
    struct Row {
        const char* name;
        const char* caption;
        const char* shortcut;
        const char* holder;
    };
    const Row rows[] = {
        { "mnu_RIV", "Purchase Request Slip", "Ctrl+A", "mnu_TransactionEntry" },
        { "mnu_PO", "Purchase Order ", "Ctrl+B", "mnu_TransactionEntry" },
        { "mnu_CA", "Receiving Report", "Ctrl+C", "mnu_TransactionEntry" },
        { "addManual", "Manual Add Asset", "Ctrl+N", "mnu_TransactionEntry" },
        { "mnuFAItemManager", "Fixed Asset Items Manager", "Ctrl+M", "mnuFAManage" },
        { "mnu_Exit", "Exit", "Ctrl+X", "mnu_TransactionEntry" },
        { "mnu_MasterItem", "Master &Item", "F8", "mnu_Maintenance" },
        { "dbmanage", "Manage DB", "Ctrl+D", "mnu_Maintenance" },
        { "mnu_Depreciation", "Depreciation Values", "", "mnuLapseSchedule" },
        { "mnuDonation", "Donation", "", "mnu_CAReport" },
        { "mnu_AccountCodeMajorCategory", "Account Code - Major Category  Inventory Report", "", "mnu_RidovAdedu" },
        { "mnuFASpareItemManagerSub", "Spareparts/Maintenance Items Manager", "", "mnuFAManageSub" },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QAction* a = m.menuItem(r.name);
        // Stops the test on a missing item, since the checks below dereference the pointer.
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->objectName(), r.name);
        EXPECT_EQ(a->text(), r.caption);
        EXPECT_EQ(a->shortcut(), QKeySequence(QString(r.shortcut)));
        // Looks at the holder's direct entries, so an item that slipped into a submenu of the
        // holder would fail here.
        EXPECT_TRUE(m.menuOf(r.holder)->actions().contains(a));
    }
    // Top-level menus in order, four of them never shown.
    QStringList top;
    // The "(hidden)" suffix folds visibility into the name, so one list comparison checks both the
    // order of the menus and which of them are shown.
    for (QAction* a : m.menuBar()->actions())
        top << a->objectName() + (a->isVisible() ? "" : "(hidden)");
    EXPECT_EQ(top, (QStringList{ "mnu_TransactionEntry", "mnu_Maintenance", "mnu_AssetFigures_View(hidden)",
                                 "mnu_ReportsFA(hidden)", "mnu_Reports(hidden)", "mnuStockIssuesub(hidden)",
                                 "mnuFAManageSub(hidden)" }));
    EXPECT_TRUE(m.menuItem("mnu_sep8")->isSeparator());
    // Before the access codes are applied nothing they guard is offered.
    for (const char* name : { "mnu_CA", "mnu_propAcceptance", "mnuGatePass", "mnu_MasterItem", "mnu_GeneralSetting",
                              "mnuFAItemManager", "mnu_CountSheet" })
        EXPECT_FALSE(m.isOffered(name)) << name;
    // The counterpart of the loop above: Exit and the audit trail need no access code and are on
    // offer from the start.
    EXPECT_TRUE(m.isOffered("mnu_Exit"));
    EXPECT_TRUE(m.isOffered("mnuAudit"));
}

// The states the access codes and the settings leave, for a user with no rows
// and for one with every code.
TEST_F(MenuTest, AccessCodesSetTheMenusButtonsAndFlags)
{
    // No access rows exist yet, so the logon leaves the state of a user without any code.
    start();
    mdiRidovAdedu& m = w();
    // Visible and enabled are kept apart because a missing code does not act the same way
    // everywhere. Without codes mnu_RIV is both hidden and disabled, mnu_MasterItem stays in sight
    // but disabled, and mnu_ReportsFA is hidden while its own enabled flag stays on.
    struct State {
        const char* name;
        bool visible, enabled;
    };
    const State none[] = {
        { "mnu_RIV", false, false }, { "mnu_PO", false, false }, { "mnu_CA", false, false },
        { "mnu_propAcceptance", false, false }, { "mnu_Department", false, false }, { "mnu_Supplier", false, false },
        { "mnuGatePass", false, false }, { "mnu_ReportsFA", false, true }, { "mnuFAManage", true, false },
        { "mnu_GeneralSetting", true, false }, { "mnu_MasterItem", true, false }, { "mnu_AccountCode", true, false },
        { "mnu_MajorCategory", true, false }, { "addManual", false, false }, { "mnuUOM", true, true },
        { "mnu_UserRights", true, true }, { "mnu_Exit", true, true },
    };
    for (const State& s : none) {
        EXPECT_EQ(m.itemVisible(s.name), s.visible) << s.name;
        EXPECT_EQ(m.itemEnabled(s.name), s.enabled) << s.name;
    }
    for (const char* key : { "PRS", "PO", "CA", "PAR" }) {
        EXPECT_FALSE(m.button(key)->isVisible()) << key;
        EXPECT_FALSE(m.button(key)->isEnabled()) << key;
    }
    // FA follows mnuFAManage in the table above: without its code it stays on the tool bar but is
    // greyed, where the four buttons before it disappear.
    EXPECT_TRUE(m.button("FA")->isVisible());
    EXPECT_FALSE(m.button("FA")->isEnabled());
    EXPECT_TRUE(m.button("EXIT")->isEnabled());
    EXPECT_FALSE(gCanDeleteMasterItem || gCanUpdateAssetStatus);

    // grant() just inserts rows. The open window changes nothing until SetUserAccess() reads them,
    // so a test that grants after start() has to call it.
    grant({ "1", "2", "3", "4", "5", "6", "8", "9", "10", "11", "12", "13", "14", "15", "21", "31", "32", "34" });
    m.SetUserAccess();
    for (const char* name : { "mnu_RIV", "mnu_PO", "mnu_CA", "mnu_propAcceptance", "addManual", "mnu_Department",
                              "mnu_Supplier", "mnuGatePass", "mnuFAItemManager", "mnu_GeneralSetting", "mnu_MasterItem",
                              "mnu_AccountCode", "mnu_MajorCategory", "mnu_RIVReport", "mnu_POReport", "mnu_CAReport",
                              "mnu_CountSheet", "mduPropBarcode" })
        EXPECT_TRUE(m.isOffered(name)) << name;
    // Enabled, yet hidden by their layout: never offered.
    for (const char* name : { "mnuAccessory", "mnuStockWD", "dbmanage", "mnu_Depreciation", "mnuStockWDsub" })
        EXPECT_FALSE(m.isOffered(name)) << name;
    // Together with the loop above this shows that isOffered() needs more than the enabled flag:
    // mnuAccessory is enabled, yet not offered because it is hidden.
    EXPECT_TRUE(m.itemEnabled("mnuAccessory"));
    for (int pos : { 1, 2, 3, 4, 6 })
        EXPECT_TRUE(m.Buttons(pos)->isEnabled() && m.Buttons(pos)->isVisible()) << pos;
    // Position 5 is the exception among the buttons: the codes enable it, but it stays hidden. The
    // second check reads the window's own answer and the button itself, so the two cannot drift
    // apart.
    EXPECT_TRUE(m.buttonEnabled(5));
    EXPECT_FALSE(m.buttonVisible(5) || m.Buttons(5)->isVisible());
    EXPECT_TRUE(m.buttonMenu("MANUALPOST")->isVisible());
    EXPECT_TRUE(gCanDeleteMasterItem && gCanUpdateAssetStatus);

    // A code revoked goes off at the next run; granted again, it comes back.
    conn().execute("UPDATE access SET CanAccess = '0' WHERE UserID = 'E001' AND AccessID = '1'");
    // The two ways to lose a code are tried together: code "1" keeps its row with CanAccess '0',
    // code "15" loses its row. Both must count as not granted, so SetUserAccess() has to switch
    // things off as well as on.
    conn().execute("DELETE FROM access WHERE UserID = 'E001' AND AccessID = '15'");
    m.SetUserAccess();
    // Code "1" governs the menu item, the PRS button and the mnu_RIVReport submenu, and all of
    // them must go together.
    EXPECT_FALSE(m.itemVisible("mnu_RIV") || m.itemEnabled("mnu_RIV") || m.button("PRS")->isVisible());
    EXPECT_FALSE(m.itemVisible("mnu_RIVReport"));
    EXPECT_FALSE(gCanDeleteMasterItem);
    // An UPDATE and not grant(), because the row for code "1" still exists and grant() would
    // insert a second one.
    conn().execute("UPDATE access SET CanAccess = '1' WHERE UserID = 'E001' AND AccessID = '1'");
    m.SetUserAccess();
    EXPECT_TRUE(m.isOffered("mnu_RIV"));
}

TEST_F(MenuTest, CodesCompareAsExactText)
{
    // Compared as numbers, "01" would equal "1" and offer mnu_RIV. Compared as text it matches
    // nothing. Code "21" is there for the drop-down checked below.
    grant({ "01", "21" });
    start();
    EXPECT_FALSE(w().isOffered("mnu_RIV"));
    // Code "21" without "31": the drop-down starts with the divider.
    QStringList shown;
    // Hidden entries are skipped, so the list is what the user would see on opening the drop-down.
    for (QAction* a : w().parMenu()->actions())
        if (a->isVisible())
            shown << a->text();
    // The doubled ampersand is Qt's way to show a single one; text() returns the caption with
    // both.
    EXPECT_EQ(shown, (QStringList{ "__________________________", "Posting of Delivered Item(s)",
                                   "Print Delivered && Posted Item(s)" }));
    EXPECT_TRUE(w().button("PAR")->isEnabled());
}

TEST_F(MenuTest, ProgramSettingsThenAccessCodes)
{
    struct Case {
        const char* setting;
        const char* item;
    };
    const Case cases[] = { { "10", "mnu_QUZEquipment" }, { "12", "mnu_YearEnd" }, { "29", "mnuEquipmentSchedule" },
                           { "35", "mnu_PAR" }, { "37", "mnuLapsingSummary" } };
    // Written before start(), so the first round tests the settings as they are applied when the
    // program opens its window.
    for (const Case& c : cases)
        setting(c.setting, "0");
    start();
    mdiRidovAdedu& m = w();
    for (const Case& c : cases)
        EXPECT_FALSE(m.itemVisible(c.item)) << c.item;

    for (const Case& c : cases)
        setting(c.setting, "1");
    // The settings set the items' own visible flags, then the codes decide about the menus around
    // them. The tests here keep that order.
    m.ProgramSetting();
    m.SetUserAccess();
    for (const Case& c : cases) {
        // itemVisible() reports the item's own flag, which the setting has turned on. isOffered()
        // also takes the menus above it into account, so it stays false until code "32" opens
        // them.
        EXPECT_TRUE(m.itemVisible(c.item)) << c.item;
        EXPECT_FALSE(m.isOffered(c.item)) << c.item; // without code "32" the whole menu is hidden
    }
    grant({ "32" });
    m.ProgramSetting();
    m.SetUserAccess();
    for (const Case& c : cases)
        EXPECT_TRUE(m.isOffered(c.item)) << c.item;

    // A NULL status counts as on.
    setting("12", QVariant());
    // Setting "10" goes to 0 in the same run, so the test also shows that ProgramSetting() did its
    // work. Without it, mnu_YearEnd could be visible merely because the previous run left it so.
    setting("10", "0");
    m.ProgramSetting();
    EXPECT_TRUE(m.itemVisible("mnu_YearEnd"));
    EXPECT_FALSE(m.itemVisible("mnu_QUZEquipment"));
}

TEST_F(MenuTest, EquipmentReceivedReportFollowsTheAccessCodeLast)
{
    struct Case {
        const char* setting11;
        bool code3;
        bool visible;
    };
    // Three combinations are enough to show that the code decides. With setting "0" and code "3"
    // the item is visible, so the code overrules the setting; with setting "1" and no code it is
    // hidden, so the setting alone does not suffice.
    for (const Case& c : { Case{ "0", true, true }, Case{ "1", false, false }, Case{ "1", true, true } }) {
        setting("11", c.setting11);
        conn().execute("DELETE FROM access");
        if (c.code3)
            grant({ "3" });
        // The window is opened in the first round and reused after that, so the two calls below
        // must bring it to the right state from whatever the previous round left.
        if (!mdiRidovAdedu::isOpen())
            start();
        // The order is what this test is about: SetUserAccess() comes second and has the last word
        // on mnu_CAReport. In the first case a setting applied last could hide the item again.
        w().ProgramSetting();
        w().SetUserAccess();
        EXPECT_EQ(w().itemVisible("mnu_CAReport"), c.visible) << c.setting11 << c.code3;
    }
}

TEST_F(MenuTest, AccessListThatCannotBeLoadedTurnsEveryGrantOff)
{
    grant({ "1", "3", "4", "15", "21", "31", "32", "34" });
    setting("29", "1");
    start();
    mdiRidovAdedu& m = w();
    // Makes sure the grants took effect first. Otherwise the checks for "off" further down would
    // pass without proving anything.
    ASSERT_TRUE(m.isOffered("mnu_CA"));
    // Started by hand so that finding it stopped at the end can be put down to the failed
    // SetUserAccess().
    m.tmrCheckRIV->start();
    conn().execute("DROP TABLE access");
    // The error must reach the caller, but not before the old grants are withdrawn. A user whose
    // codes cannot be read ends up with none of the guarded items, rather than with those from the
    // last successful run.
    EXPECT_ANY_THROW(m.SetUserAccess());
    for (const char* name : { "mnu_RIV", "mnu_CA", "mnuFAItemManager", "mnu_propAcceptance", "mnu_ReportsFA",
                              "mnuEquipmentSchedule" })
        EXPECT_FALSE(m.isOffered(name)) << name;
    EXPECT_FALSE(m.button("CA")->isEnabled() || m.button("FA")->isEnabled() || m.button("PAR")->isVisible());
    EXPECT_FALSE(m.buttonMenu("MANUALPOST")->isVisible());
    EXPECT_FALSE(gCanDeleteMasterItem || gCanUpdateAssetStatus);
    EXPECT_FALSE(m.tmrCheckRIV->isActive());
}

TEST_F(MenuTest, ShortcutsFireOnlyForOfferedItems)
{
    // Code "8" covers mnu_MasterItem, so F8 is the one shortcut of the four that may work in the
    // first half. All four windows are recorded, so a shortcut that fires by mistake shows up in
    // the list.
    grant({ "8" });
    record("frmDBManager");
    record("frmRIVHeader");
    record("frmAssetManager");
    record("frmBuildItem");
    start();
    mdiRidovAdedu& m = w();
    // Qt delivers shortcuts to the active window. Without activation the keys would do nothing and
    // the check for an empty list would pass for the wrong reason.
    ASSERT_TRUE(testsupport::activate(&m));
    QTest::keyClick(&m, Qt::Key_D, Qt::ControlModifier); // hidden item
    QTest::keyClick(&m, Qt::Key_A, Qt::ControlModifier); // no code "1"
    QTest::keyClick(&m, Qt::Key_M, Qt::ControlModifier); // holder disabled without code "4"
    EXPECT_TRUE(opened.empty());
    QTest::keyClick(&m, Qt::Key_F8);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].window, "frmBuildItem");

    grant({ "4", "1" });
    m.SetUserAccess();
    QTest::keyClick(&m, Qt::Key_M, Qt::ControlModifier);
    QTest::keyClick(&m, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&m, Qt::Key_D, Qt::ControlModifier);
    // The list is not cleared, so three means the earlier F8 plus Ctrl+M and Ctrl+A. Ctrl+D adds
    // nothing even now, because no code makes its hidden item visible.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[1].window, "frmAssetManager");
    EXPECT_EQ(opened[2].window, "frmRIVHeader");
}

// Every command that opens a window: with its opener it is called with the
// members and Modal; without one the user is told, naming the item.
TEST_F(MenuTest, OpeningCommandsCallTheirOpenersOrSayTheyAreNotAvailable)
{
    start();
    mdiRidovAdedu& m = w();
    // The map named released has the same content as modal, so the comparison of arguments treats
    // the two alike.
    const QVariantMap modal{ { "Modal", true } }, modeless{ { "Modal", false } },
        released{ { "Modal", true } };
    // The shown name is the text that starts the "not available" message and need not equal the
    // caption. mnu_PO has a trailing blank in its caption but none here, and the two Sub items for
    // the spare parts and asset managers share the names of their main entries.
    struct Case {
        const char* item; // a menu item, or "button:KEY" / "drop:KEY"
        const char* window;
        QVariantMap args;
        const char* shownName;
    };
    // Several items lead to one window and differ in their arguments alone: frmWDHeader is told
    // "WD" or "RT" in TransClass, and frmDepr_5Years gets strType "1" or "2" with a matching
    // caption. Mixing these up would still open the right window, so the argument maps are what
    // catches it.
    const Case cases[] = {
        { "mnu_RIV", "frmRIVHeader", modal, "Purchase Request Slip" },
        { "mnu_PO", "frmPOHeader", modal, "Purchase Order" },
        { "mnu_CA", "frmCAHeader", modal, "Receiving Report" },
        { "mnuReturn", "frmRetHeader", modeless, "Purchase Return" },
        { "mnu_Request", "frmRequest", modal, "Purchase Request" },
        { "mnu_propAcceptance", "frmAssetManagerLookUp", modal, "Property Acknowledgement" },
        { "addManual", "frmAssetManagerLookUp", { { "Modal", true }, { "action", "POST" } }, "Property Acknowledgement" },
        { "mnuStockWD", "frmWDHeader", { { "Modal", true }, { "TransClass", "WD" } }, "Withdraw Spareparts/Maintenance Items" },
        { "mnuStockRT", "frmWDHeader", { { "Modal", true }, { "TransClass", "RT" } }, "Return FA Items" },
        { "mnuStockRT_NonFA", "frmRetHeader", modeless, "Return Non FA Items" },
        { "mnuFAItemManager", "frmAssetManager", modeless, "Fixed Asset Items Manager" },
        { "mnuFASpareItemManager", "frmAssetMatrialsCountsheet", modal, "Spareparts/Mat'ls Manager" },
        { "mnuAssetMaintenance", "frmAMHeader", modeless, "Fixed Asset Maintenance" },
        { "mnuGatePass", "frmGatePassHeader", modal, "Gate Pass" },
        { "mnu_TransactionStatus", "frmFlash", modal, "Transaction Status" },
        { "mnu_AssetManagement", "frmAssetManager", modeless, "Fixed Asset Items Manager" },
        { "mnu_MasterItem", "frmBuildItem", modal, "Master Item" },
        { "mnu_AccountCode", "frmBuildAccount", modal, "Account Code" },
        { "mnu_MajorCategory", "frmBuildMajorCategory", released, "Major Category" },
        { "mnu_Department", "frmBuildDepartment", modal, "Section/Department" },
        { "mnu_Supplier", "frmBuildSupplier", modal, "Supplier" },
        { "mnuUOM", "frmBuildUOM", released, "Unit of Measure" },
        { "mnuAudit", "frmAuditTrailLogs", released, "Audit Trail Logs" },
        { "mnu_GeneralSetting", "mfrmMainProgSettings", modal, "General Setting" },
        { "mnuBegBal", "frmAssetManager", modeless, "Beginning Balance" },
        { "dbmanage", "frmDBManager", modeless, "Manage DB" },
        { "mnu_Depreciation", "frmDepr_5Years", { { "Modal", true }, { "strType", "1" }, { "Caption", "DEPRECIATION VALUES" } }, "Depreciation Values" },
        { "mnu_BukValues", "frmDepr_5Years", { { "Modal", true }, { "strType", "2" }, { "Caption", "BOOK VALUES" } }, "Book Values" },
        { "mduPropBarcode", "frmPropertyBarcodePrint", released, "Print Property Barcode" },
        { "mnu_AccountCodeMajorCategory", "frmReportAccountMajorCategory", modeless, "Account Code - Major Category  Inventory Report" },
        { "mnu_BookValues", "frmReportBookValues", modal, "Book Values" },
        { "mnuStockWDsub", "frmWDHeader", { { "Modal", true }, { "TransClass", "WD" } }, "Withdraw Spareparts/Maintenance Items" },
        { "mnuStockRTsub", "frmWDHeader", { { "Modal", true }, { "TransClass", "RT" } }, "Return FA Items" },
        { "mnuFAItemManagerSub", "frmAssetManager", modeless, "Fixed Asset Items Manager" },
        { "mnuFASpareItemManagerSub", "frmAssetMatrialsCountsheet", modal, "Spareparts/Mat'ls Manager" },
        { "button:FA", "frmAssetManager", modeless, "Fixed Asset Items Manager" },
        { "button:PAR", "frmAssetManagerLookUp", { { "Modal", true }, { "action", "POST" } }, "Property Acknowledgement" },
        { "drop:SM", "frmAMHeader", modeless, "Fixed Asset Maintenance" },
    };
    // The button cases are real clicks and need their buttons enabled: FA depends on code "4" and
    // PAR on code "21". Hidden items such as dbmanage can be run all the same, since
    // runMenuCommand() goes by name.
    grant({ "1", "2", "3", "4", "8", "9", "10", "11", "12", "21" });
    m.SetUserAccess();
    // Cuts the prefix off to get the key: "button:FA" without its first 7 characters is "FA",
    // "drop:SM" without its first 5 is "SM". Buttons are clicked on screen, drop-down keys go
    // straight to the handler, and anything else is a menu item's name.
    const auto run = [&m](const QString& item) {
        if (item.startsWith("button:"))
            testsupport::clickAtCentre(m.Toolbar1->widgetForAction(m.button(item.mid(7))));
        else if (item.startsWith("drop:"))
            m.Toolbar1_ButtonMenuClick(item.mid(5));
        else
            m.runMenuCommand(item);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        opened.clear();
        {
            record(c.window);
            run(c.item);
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].window, c.window);
            // The whole map is compared, so an argument too many fails just as a missing one does.
            EXPECT_EQ(opened[0].args, c.args);
        }
        // Covers the recorder put in place above, so the same command now runs without an opener.
        // Both stubs stay stacked until TearDown, also when a later case uses the same window
        // again.
        unregister(c.window);
        ui::seam::clearMessages();
        run(c.item);
        ASSERT_EQ(ui::seam::messages().size(), 1u);
        const ui::seam::Message msg = ui::seam::messages()[0];
        EXPECT_EQ(msg.text, QString(c.shownName) + " is not available yet.");
        EXPECT_EQ(msg.icon, ui::vbInformation);
        EXPECT_EQ(msg.title, "Message");
        ui::seam::clearMessages();
    }
}

TEST_F(MenuTest, ReportItemsRunTheirCommandsByName)
{
    grant({ "32", "1", "2", "3" });
    start();
    mdiRidovAdedu& m = w();
    for (const char* item : { "mnu_CountSheet", "mnu_QUZEquipment", "Summary", "SummaryByCategory", "department",
                              "mnuDetByCategory", "mnuDepreciation", "mnuLapsingSummary", "mnuAllPrs", "mnuPendingPR",
                              "MnuPostedPR", "mnuCancelledPR", "mnu_POReport", "mnuRegular", "mnuJobOrder",
                              "mnuEmergency", "mnuFree", "mnuDonation", "mnu_YearEnd", "mnu_GatePassReport",
                              "mnuEquipmentSchedule", "mnu_PAR" }) {
        SCOPED_TRACE(item);
        // The area's own command (what it does is tested with it) is set
        // aside while the item is tried, and put back afterwards.
        const commands::Command own = commands::find(item);
        // An expectation and not an assertion, so one report without a command does not keep the
        // rest from being tried.
        EXPECT_TRUE(own) << "no command is registered for the item";
        int runs = 0;
        // The counter is a local taken by reference, so this command must not stay registered
        // after the round. The remove() below sees to that.
        commands::set(item, [&runs] { ++runs; });
        m.runMenuCommand(item);
        EXPECT_EQ(runs, 1);
        commands::remove(item);
        ui::seam::clearMessages();
        m.runMenuCommand(item);
        ASSERT_EQ(ui::seam::messages().size(), 1u);
        // These messages take their name from the menu caption with the mnemonic marks removed,
        // unlike the opening commands, which have names of their own.
        EXPECT_EQ(ui::seam::messages()[0].text, m.menuItem(item)->text().remove('&') + " is not available yet.");
        // The command table outlives this test, so the area's command has to go back. If there was
        // none, the name stays unregistered as before.
        if (own)
            commands::set(item, own);
    }
    // "Summary by Item" does nothing at all.
    ui::seam::clearMessages();
    // An item without a command would produce the "not available" message. This one must stay
    // silent, so it is kept out of the list above.
    m.runMenuCommand("SummaryByItem");
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

TEST_F(MenuTest, ToolBarSetsManualPostingAndAction)
{
    grant({ "21", "31" });
    start();
    mdiRidovAdedu& m = w();
    record("frmAssetManagerLookUp");
    struct Case {
        bool dropDown;
        const char* key;
        bool manual;
        const char* action;
    };
    const Case cases[] = { { true, "MANUALPOST", true, "POST" }, { false, "PAR", false, "POST" },
                           { true, "POST", false, "POST" }, { true, "PRINT", false, "PRINT" },
                           { true, "PTRANS", false, "PTRANS" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Starts from the opposite of the expected value, so the check passes only if the handler
        // sets the flag itself. For PAR, which expects false, it starts as true.
        gManualPosting = !c.manual;
        opened.clear();
        if (c.dropDown)
            m.Toolbar1_ButtonMenuClick(c.key);
        else
            testsupport::clickAtCentre(m.Toolbar1->widgetForAction(m.button(c.key)));
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(gManualPosting, c.manual);
        EXPECT_EQ(opened[0].args.value("action").toString(), c.action);
    }
    // The menu keeps the last action and flag: it passes no action.
    opened.clear();
    m.runMenuCommand("mnu_propAcceptance");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_FALSE(opened[0].args.contains("action"));
    // The drop-down item is a real menu entry that chooses by its key.
    opened.clear();
    // Fires the menu entry itself instead of calling the handler, which tests that the entry is
    // connected and passes its own key.
    m.buttonMenu("PRINT")->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args.value("action").toString(), "PRINT");
    auto* par = qobject_cast<QToolButton*>(m.Toolbar1->widgetForAction(m.button("PAR")));
    ASSERT_NE(par, nullptr);
    // In this mode the arrow opens the drop-down while the rest of the button remains a button.
    // PAR needs both, as a plain click has an action of its own.
    EXPECT_EQ(par->popupMode(), QToolButton::MenuButtonPopup);
}

TEST_F(MenuTest, ButtonsThatMirrorAMenuActOnlyWhileItIsEnabled)
{
    start();
    mdiRidovAdedu& m = w();
    for (const char* window : { "frmRIVHeader", "frmPOHeader", "frmCAHeader", "frmWDHeader", "frmAssetManager" })
        record(window);
    // Calls both handlers directly for each key, past the disabled state of the buttons. The
    // handlers therefore have to check the matching menu item themselves.
    for (const char* key : { "PRS", "PO", "CA", "WD", "MGR" }) {
        m.Toolbar1_ButtonClick(key);
        m.Toolbar1_ButtonMenuClick(key);
    }
    // Only the items whose own Enabled stays on without a code are run: those
    // under the holders the codes disable (reachable by no visible button).
    // The register browser's opener asks its code itself and refuses.
    QStringList seen;
    for (const Opened& o : opened)
        seen << o.window;
    // Ten calls were made and one opening is left. PRS, PO and CA are stopped by their disabled
    // menu items.
    EXPECT_EQ(seen, (QStringList{ "frmWDHeader" }));
    EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "You have no access to the Fixed Asset Items Manager." });
    ui::seam::clearMessages();
    // A hidden, disabled button cannot be pressed.
    m.button("PRS")->trigger();
    // Qt ignores trigger() on a disabled action, so the count stays at the one opening from above.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(MenuTest, ExitAskedNoChangesNothing)
{
    start();
    mdiRidovAdedu& m = w();
    // Two answers are queued because the menu and the button each ask once, in slightly different
    // words.
    ui::seam::answers({ ui::vbNo, ui::vbNo });
    m.runMenuCommand("mnu_Exit");
    m.Toolbar1_ButtonClick("EXIT");
    ASSERT_EQ(ui::seam::messages().size(), 2);
    EXPECT_EQ(ui::seam::messages()[0].text, "Are you sure you want to exit the FIXED ASSET program ?");
    EXPECT_EQ(ui::seam::messages()[1].text, "Are you sure you want to exit the program?");
    for (const auto& msg : ui::seam::messages()) {
        EXPECT_EQ(msg.icon, ui::vbQuestion);
        EXPECT_EQ(msg.buttons, ui::vbYesNo);
        EXPECT_EQ(msg.title, "Verification");
    }
    EXPECT_FALSE(ui::seam::endRequested());
    // The login line is still the last one: a refused exit must not write a log-out line.
    EXPECT_EQ(logLines(), QStringList{ "Login User : E001" });
    EXPECT_TRUE(mdiRidovAdedu::isOpen());
}

TEST_F(MenuTest, ExitAnsweredYesWritesOneLogOutLineAndEnds)
{
    // Both ways out run in one test, so each round clears the log and the recorded messages first
    // and logs on again.
    for (const char* how : { "menu", "button" }) {
        SCOPED_TRACE(how);
        conn().execute("DELETE FROM tbFaUserLogs");
        ui::seam::reset();
        start();
        // Queued after reset() and after the logon, so that the exit question is the one to
        // receive it.
        ui::seam::answer(ui::vbYes);
        if (QString(how) == "menu")
            w().runMenuCommand("mnu_Exit");
        else
            w().Toolbar1_ButtonClick("EXIT");
        // Under test the end of the program is just noted, which lets the test go on and close the
        // window afterwards.
        EXPECT_TRUE(ui::seam::endRequested());
        // The program ends: closing what is left writes nothing more.
        w().close();
        // Closing the window writes a log-out line of its own in other cases, as the AskToClose()
        // test shows. After Exit has written one, the close must not add a second.
        EXPECT_EQ(logLines(), (QStringList{ "Login User : E001", "Logout User : E001" }));
        // Lets go of this round's window so that the next start() logs on afresh and writes its
        // own login line.
        mdiRidovAdedu::release();
    }
}

TEST_F(MenuTest, ExitThatCannotWriteItsLineSaysSoAndStillEnds)
{
    start();
    // Dropped after start(), because the logon still needs the table for its own line.
    conn().execute("DROP TABLE tbFaUserLogs");
    ui::seam::answer(ui::vbYes);
    w().runMenuCommand("mnu_Exit");
    // The first message is the exit question, the second reports the failed write. The failure
    // must not trap the user in the program.
    ASSERT_EQ(ui::seam::messages().size(), 2);
    EXPECT_EQ(ui::seam::messages()[1].icon, ui::vbCritical);
    EXPECT_TRUE(ui::seam::endRequested());
}

TEST_F(MenuTest, FailingCommandIsShownAndTheProgramGoesOn)
{
    grant({ "8" });
    start();
    // A local stub instead of record(), since the opener has to throw. It goes out of scope at the
    // end of the test, before TearDown runs.
    OpenerStub failing("frmBuildItem", [](const QVariantMap&) { throw std::runtime_error("The item master is locked."); });
    // The exception must be caught inside runMenuCommand(). Its text becomes the message, and the
    // window stays open.
    w().runMenuCommand("mnu_MasterItem");
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages()[0].text, "The item master is locked.");
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbCritical);
    EXPECT_TRUE(mdiRidovAdedu::isOpen());
}

TEST_F(MenuTest, AccountPresetOpensItsFigureWindowWhenTheAccountIsFound)
{
    // Gives just one of the preset accounts a category row, so the others can serve as accounts
    // that are not found.
    conn().execute("INSERT INTO tbFACategory (CategoryID, Category, Active) VALUES ('15', 'MEDICAL EQUIPMENT', '1')");
    start();
    EXPECT_EQ(mdiRidovAdedu::presetAccountCodes(),
              (QStringList{ "12", "15", "16", "17", "21", "24", "25", "26", "29", "30" }));
    // Both figure windows are recorded, so choosing the wrong one would show as a wrong name and
    // not go unnoticed.
    record("frmDepr_10Years");
    record("frmDepr_5Years");
    w().AccountPreset("15", "2");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].window, "frmDepr_10Years");
    // "2" is passed on as strType and also selects the title "Book Values". The account's name
    // comes from the category row inserted above.
    EXPECT_EQ(opened[0].args, (QVariantMap{ { "Modal", true }, { "strType", "2" }, { "AssetFigureTitle", "Book Values" },
                                            { "AccountCode", "15" }, { "Account", "MEDICAL EQUIPMENT" } }));
    w().AccountPreset("12", "1"); // not in the account codes
    w().AccountPreset("99", "1"); // not a preset
    // Both calls are dropped without a word: "12" is a preset with no category row, "99" is no
    // preset at all. Neither may open a window or show a message.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

TEST_F(MenuTest, UncalledOpenersAndTheCloseQuestion)
{
    grant({ "1", "4", "8", "9", "10", "11", "12" });
    start();
    mdiRidovAdedu& m = w();
    for (const char* window : { "frmBuildAccount", "frmBuildMajorCategory", "frmBuildDepartment", "frmBuildItem",
                                "frmBuildSupplier", "frmFlash", "frmPending", "frmRIVHeader", "frmGatePass",
                                "frmAssetManager", "frmReportAccountMajorCategory" })
        record(window);
    m.ShowAccountCodes();
    m.ShowMajorCategories();
    m.ShowDepartments();
    m.ShowMasterItems();
    m.ShowSuppliers();
    m.ShowTransactionStatus();
    m.ShowPendingRequests();
    m.ShowRequisitionListAgain();
    m.ShowGatePassMode1();
    m.ShowGatePassMode2();
    m.ShowAssetRegister();
    m.ShowAccountMajorCategoryReport();
    QStringList seen;
    // Turns an opening into one short text, such as "frmFlash modal" or "frmGatePass 1". A Modal
    // of false and a missing one look the same here.
    for (const Opened& o : opened)
        seen << o.window + (o.args.value("Modal").toBool() ? " modal" : "") + (o.args.contains("ModeForm") ? " " + o.args.value("ModeForm").toString() : "");
    EXPECT_EQ(seen, (QStringList{ "frmBuildAccount modal", "frmBuildMajorCategory modal", "frmBuildDepartment modal",
                                  "frmBuildItem modal", "frmBuildSupplier modal", "frmFlash modal", "frmPending",
                                  "frmRIVHeader modal", "frmGatePass 1", "frmGatePass 2", "frmAssetManager",
                                  "frmReportAccountMajorCategory" }));
    // The first answer keeps the window open, the second closes it.
    ui::seam::answers({ ui::vbNo, ui::vbYes });
    m.AskToClose();
    EXPECT_TRUE(mdiRidovAdedu::isOpen());
    m.AskToClose();
    EXPECT_FALSE(mdiRidovAdedu::isOpen());
    EXPECT_EQ(ui::seam::messages()[0].text, "Do you want to close it now?");
    EXPECT_EQ(ui::seam::messages()[0].title, "Message");
    // Closing this way also records the log-out, without going through Exit.
    EXPECT_EQ(logLines().last(), "Logout User : E001");
}

TEST_F(MenuTest, GeneralSettingShowsModallyFromTheMenu)
{
    // The opener is deliberately not recorded here: the real settings window has to be reached,
    // and the seam notes that it was shown modally.
    grant({ "6" });
    start();
    w().runMenuCommand("mnu_GeneralSetting");
    EXPECT_TRUE(ui::seam::modalsShown().contains("mfrmMainProgSettings"));
}

TEST_F(MenuTest, AccessoryWindowAndMenuPictures)
{
    grant({ "1", "2", "3", "4", "21", "32" });
    start();
    mdiRidovAdedu& m = w();
    // A fixed size keeps the pictures comparable and leaves room for the two menus placed at fixed
    // offsets below.
    m.resize(1100, 720);
    // The item is hidden in the menu, but its command can still be run by name.
    m.runMenuCommand("mnuAccessory");
    ASSERT_TRUE(frmAssetAccessory::exists());
    frmAssetAccessory& a = frmAssetAccessory::instance();
    EXPECT_TRUE(a.isVisible());
    EXPECT_EQ(testsupport::child<QPushButton>(&a, "cmdSave")->text(), "&Save");
    testsupport::clickAtCentre(a.cmdSave); // does nothing
    testsupport::clickAtCentre(a.cmdClose);
    // Neither button closes the window, cmdClose included, which is why the test calls close()
    // itself after taking the picture.
    EXPECT_TRUE(a.isVisible());
    EXPECT_TRUE(ui::seam::messages().isEmpty());
    testsupport::settle();
    EXPECT_TRUE(testsupport::savePicture(&a, picturePath("frmAssetAccessory.png")));
    a.close();

    QMenu* menu = m.menuOf("mnu_TransactionEntry");
    menu->popup(m.mapToGlobal(QPoint(10, 30)));
    m.menuOf("mnuFAManage")->popup(m.mapToGlobal(QPoint(260, 200)));
    testsupport::settle();
    // Popup menus are windows of their own, so grabbing the main window leaves them out. They are
    // painted into the picture afterwards.
    QPixmap shot = m.grab();
    {
        // The inner block ends the painter before the pixmap is saved; a pixmap should not be used
        // elsewhere while it is being painted on.
        QPainter p(&shot);
        // A popup's position is in screen coordinates and has to be turned back into the window's.
        // A menu opened at window point (10, 30) is drawn there again, unless Qt moved it to fit
        // the screen.
        p.drawPixmap(m.mapFromGlobal(menu->pos()), menu->grab());
        p.drawPixmap(m.mapFromGlobal(m.menuOf("mnuFAManage")->pos()), m.menuOf("mnuFAManage")->grab());
    }
    EXPECT_TRUE(shot.save(picturePath("main-window-menu.png"), "PNG"));
    m.menuOf("mnuFAManage")->close();
    menu->close();
}

} // namespace
