/*
 * Builds the main window's frame and carries it from load to close, together with the user's
 * rights and the polling timers. showWindow loads once: Form_Load logs the login, fills the
 * panels, applies the program switches and then the access codes, and looks for maintenance that
 * is due. The settings steps write to menu states and to shared globals that other code reads, so
 * their order counts. Timer ticks run through one wrapper that stops a failing poll, and
 * closeEvent resets the loaded state so that a later show loads afresh.
 */
#include "shell/mdiRidovAdedu.h"

#include "foundation/clsProgramSetting.h"
#include "foundation/clsUserAccess.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/openers.h"
#include "logon/clsCurrentUser.h"
#include "shell/frmCenter.h"
#include "shell/shell_data.h"
#include "ui/app.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {
// Registers the window under its name during static initialization, so that it can be opened
// through openers without its class.
openers::Registrar opener(QStringLiteral("mdiRidovAdedu"), [](const QVariantMap&) { mdiRidovAdedu::instance().showWindow(); });

// The timer is only created here, not started; the parent owns it.
QTimer* timer(QObject* parent, const QString& name, int interval)
{
    auto* t = new QTimer(parent);
    t->setObjectName(name);
    t->setInterval(interval);
    return t;
}
} // namespace

mdiRidovAdedu::mdiRidovAdedu()
{
    setObjectName(QStringLiteral("mdiRidovAdedu"));
    // Closing only hides the window. The object stays, and showWindow can bring it back.
    setAttribute(Qt::WA_DeleteOnClose, false);

    MDIClient = new QMdiArea(this);
    MDIClient->setObjectName(QStringLiteral("MDIClient"));
    MDIClient->setBackground(QColor(0x5B, 0x6E, 0x7F));
    setCentralWidget(MDIClient);

    Toolbar1 = new QToolBar(QStringLiteral("Tool bar"), this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    addToolBar(Toolbar1);
    buildMenus();
    buildCommands();
    buildToolbar();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    Panel1 = new QLabel(StatusBar1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = new QLabel(StatusBar1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    for (QLabel* p : { Panel1, Panel2 }) {
        p->setFrameShape(QFrame::StyledPanel);
        p->setFrameShadow(QFrame::Sunken);
        p->setContentsMargins(4, 0, 4, 0);
    }
    StatusBar1->addWidget(Panel1);
    // The stretch factor lets this panel take the width that Panel1, fixed in Form_Load, leaves
    // over.
    StatusBar1->addWidget(Panel2, 1);
    setStatusBar(StatusBar1);

    // Intervals are in milliseconds: this poll and Timer1 begin at five seconds, Timer2 at half a
    // second.
    tmrCheckRIV = timer(this, QStringLiteral("tmrCheckRIV"), 5000);
    Timer1 = timer(this, QStringLiteral("Timer1"), 5000);
    Timer2 = timer(this, QStringLiteral("Timer2"), 500);
    connect(tmrCheckRIV, &QTimer::timeout, this, [this] { tick(tmrCheckRIV, &mdiRidovAdedu::tmrCheckRIV_Timer); });
    connect(Timer1, &QTimer::timeout, this, [this] { tick(Timer1, &mdiRidovAdedu::Timer1_Timer); });
    connect(Timer2, &QTimer::timeout, this, [this] { tick(Timer2, &mdiRidovAdedu::Timer2_Timer); });
}

mdiRidovAdedu::~mdiRidovAdedu()
{
    // The area is cleared only while it is still this window's, so that an area set by someone
    // else survives. Otherwise openers would keep a pointer to a destroyed widget.
    if (openers::mdiArea() == MDIClient)
        openers::setMdiArea(nullptr);
    frmCenter::release();
}

// exists() is asked first, so instance() is reached only when there is a window to ask.
bool mdiRidovAdedu::isOpen() { return exists() && instance().isVisible(); }

// Any number other than 1 gives the second panel.
QString mdiRidovAdedu::panelText(int panel) const { return panel == 1 ? Panel1->text() : Panel2->text(); }

void mdiRidovAdedu::showWindow()
{
    // The size is set before loading because Form_Load computes Panel1's width from the window's
    // width, and showMaximized comes only afterwards.
    if (const QScreen* s = QGuiApplication::primaryScreen(); s && !m_loaded)
        resize(s->availableGeometry().size());
    // Set on each show, since closeEvent clears it, and before Form_Load, which can already open
    // the alarm window through openers.
    openers::setMdiArea(MDIClient);
    if (!m_loaded) {
        // Set before the call, so that a showWindow reached during loading does not load a second
        // time.
        m_loaded = true;
        Form_Load();
    }
    showMaximized();
    raise();
    activateWindow();
}

void mdiRidovAdedu::Form_Load()
{
    try {
        SaveUserLog(QStringLiteral("Login User : ") + gEmployeeCode);
        // Leaves 2000 twips for the second panel, about 133 pixels at 96 dpi; qMax keeps the width
        // from going negative in a very narrow window.
        Panel1->setFixedWidth(qMax(0, ui::twipsToPixelsX(ui::widthTwips(this) - 2000)));
        Panel1->setText(gEmployeeCode + QStringLiteral(" - ") + vb::ProperCase(gUser ? gUser->employeename() : QString()));
        Panel2->setText((QStringLiteral("Server : ") + (gUser ? gUser->ServerName() : QString())).toUpper());
        setWindowTitle(QStringLiteral("Dizod Udive dor Izirevized Ovirer - ") + gCompanyName2 + QStringLiteral(" ver.") +
                       ui::programVersion());
        frmCenter::instance().showInside(MDIClient);
        // The switches must be read before the access codes: applyAccess uses gSetting29 and
        // gShowPARReport, and its word is the last on an item that both set. The warranty check
        // below needs gWarrantyAlert from here too.
        ProgramSetting();
        SetUserAccess();
        // A timer still on runs its tick once (none is, after the access codes).
        if (tmrCheckRIV->isActive())
            tmrCheckRIV_Timer();
        if (Timer1->isActive())
            Timer1_Timer();
        if (Timer2->isActive())
            Timer2_Timer();
        CheckMaintenanceDue();
        if (gWarrantyAlert)
            CheckWarrantyEnd();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle() + QStringLiteral(".Main Form Load Error."));
    }
}

void mdiRidovAdedu::ProgramSetting()
{
    clsProgramSetting settings;
    settings.LoadProgamSetting();
    const auto on = [&settings](const char* id) { return settings.CanAccess(QLatin1String(id)); };
    setItemVisible(QStringLiteral("mnu_QUZEquipment"), on("10"));
    setItemVisible(QStringLiteral("mnu_CAReport"), on("11"));
    setItemVisible(QStringLiteral("mnu_YearEnd"), on("12"));
    gUseInventoryMasters = on("14");
    // This setting carries a value, not just on or off, so its text is kept.
    gSetting16Value = settings.programSettingvalue(QStringLiteral("16"));
    gShowRepairButton = on("7");
    gShowTransferButton = on("6");
    gUseDateEntryReports = on("17");
    // Kept as the text "True" or "False", not as a bool, so code that tests it must compare text.
    gSettingQSF = on("QSF") ? QStringLiteral("True") : QStringLiteral("False");
    gGeneralPropertyCount = on("19");
    // Not tied to a switch: it is true whatever the settings hold.
    gPrintPropertyTags = true;
    gShowReceiveItemFrom = on("18");
    gUseTextDepartment = on("21");
    gEditAllAssetFields = on("22");
    gRequireRRNumber = on("23");
    gEnableAssetImages = on("24");
    gDocNoWithYear = on("25");
    gWarrantyAlert = on("26");
    gPOApproverSelection = on("27");
    gSeparateJobOrderSeries = on("28");
    gSetting29 = on("29");
    gUseExternalViewer = on("30");
    gUseIARWorkflow = on("31");
    gShowPARReport = on("35");
    gPadPropertySeries = on("36");
    setItemVisible(QStringLiteral("mnuLapsingSummary"), on("37"));
    gDocNoWithMonth = on("38");
    gYearlyPropertySeries = on("39");
    gAllowManualRRWithoutPO = on("40");
    gSetting41 = on("41");
}

void mdiRidovAdedu::SetUserAccess()
{
    // The list is loaded before anything is assigned. When it cannot be
    // loaded, everything this procedure grants is turned off (a revoked right
    // must not stay on) and the error goes to the caller.
    clsUserAccess access;
    try {
        access.LoadSettings(gEmployeeCode.trimmed());
    } catch (...) {
        applyAccess(nullptr);
        throw;
    }
    applyAccess(&access);
}

// Applies the codes to menu items, buttons and globals. A null access makes each code read as
// missing, so the same statements that grant a right also withdraw it, and no separate list of
// things to turn off has to be kept in step.
void mdiRidovAdedu::applyAccess(const clsUserAccess* access)
{
    const auto code = [access](const char* id) { return access && access->CanAccess(QLatin1String(id)); };
    const auto item = [this](const char* name, bool enabled, bool visible) {
        setItemEnabled(QLatin1String(name), enabled);
        setItemVisible(QLatin1String(name), visible);
    };
    const auto button = [this](int position, bool enabled, bool visible) {
        setButtonEnabled(position, enabled);
        setButtonVisible(position, visible);
    };
    // Codes such as this one hide what they refuse, while codes such as "4" only disable it. A
    // user with "1" but not "4" sees and can use mnu_RIV, and sees mnuFAManage greyed unless its
    // visibility is changed elsewhere.
    bool c = code("1");
    item("mnu_RIV", c, c);
    button(1, c, c);
    setItemVisible(QStringLiteral("mnu_RIVReport"), c);
    c = code("2");
    item("mnu_PO", c, c);
    button(2, c, c);
    setItemVisible(QStringLiteral("mnu_POReport"), c);
    c = code("3");
    item("mnu_CA", c, c);
    button(3, c, c);
    setItemVisible(QStringLiteral("mnu_CAReport"), c);
    c = code("4");
    setItemEnabled(QStringLiteral("mnuFAManage"), c);
    setButtonEnabled(6, c);
    setItemEnabled(QStringLiteral("mnuAccessory"), c);
    c = code("5");
    setItemEnabled(QStringLiteral("mnuStockIssue"), c);
    setButtonEnabled(5, c);
    setItemEnabled(QStringLiteral("mnu_GeneralSetting"), code("6"));
    setItemEnabled(QStringLiteral("mnu_MasterItem"), code("8"));
    setItemEnabled(QStringLiteral("mnu_AccountCode"), code("9"));
    setItemEnabled(QStringLiteral("mnu_MajorCategory"), code("10"));
    c = code("11");
    item("mnu_Department", c, c);
    c = code("12");
    item("mnu_Supplier", c, c);
    c = code("13");
    item("mnuGatePass", c, c);
    c = code("21");
    item("mnu_propAcceptance", c, c);
    button(4, c, c);
    buttonMenu(QStringLiteral("MANUALPOST"))->setVisible(code("31"));
    c = code("14");
    item("addManual", c, c);
    gCanDeleteMasterItem = code("15");
    // Applying rights stops the polls, also when it happens in the middle of a session. They run
    // again once tmrCheckRIV_Timer is called, which the requisition and order windows do after a
    // save.
    tmrCheckRIV->stop();
    Timer1->stop();
    Timer2->stop();
    setItemVisible(QStringLiteral("mnu_ReportsFA"), code("32"));
    gCanUpdateAssetStatus = code("34");
    // These two items have no access code of their own: they follow a program switch, and need
    // only that the user's list could be loaded.
    setItemVisible(QStringLiteral("mnuEquipmentSchedule"), access && gSetting29);
    setItemVisible(QStringLiteral("mnu_PAR"), access && gShowPARReport);
}

void mdiRidovAdedu::CheckMaintenanceDue()
{
    // Due dates are measured against gServerDate, not the workstation's clock. Both alarms use the
    // same window, and alertName tells it which one to show.
    if (shell::maintenanceDue(*gConn, gServerDate).recordCount() > 0)
        openers::open(QStringLiteral("frmAlarm"), { { QStringLiteral("alertName"), QStringLiteral("MAINTENANCE") } });
}

void mdiRidovAdedu::CheckWarrantyEnd()
{
    if (shell::warrantiesEndingCount(*gConn) > 0)
        openers::open(QStringLiteral("frmAlarm"), { { QStringLiteral("alertName"), QStringLiteral("WARRANTYEND") } });
}

// --- Polling ------------------------------------------------------------

void mdiRidovAdedu::tmrCheckRIV_Timer()
{
    // Without the order right the database is not queried, but the timer keeps going. This test
    // comes before the flag, so "0" stops the poll only for users who have mnu_PO enabled.
    if (!itemEnabled(QStringLiteral("mnu_PO"))) {
        tmrCheckRIV->start();
        return;
    }
    if (gRIVCheckFlag == QLatin1String("0")) {
        tmrCheckRIV->stop();
        return;
    }
    if (shell::pendingRequisitionLines(*gConn) > 0) {
        // Pending lines set the second poll going and speed this one up from every 5 seconds to
        // twice a second.
        Timer1->start();
        tmrCheckRIV->setInterval(500);
    }
    tmrCheckRIV->start();
}

void mdiRidovAdedu::Timer1_Timer()
{
    // Only the pace changes here: setInterval does not start a stopped QTimer, so this poll
    // depends on tmrCheckRIV_Timer to start it.
    if (shell::pendingDepartmentRequests(*gConn) > 0)
        Timer1->setInterval(500);
}

void mdiRidovAdedu::Timer2_Timer()
{
    if (itemEnabled(QStringLiteral("mnu_CA")) && shell::unpostedPurchaseOrders(*gConn) > 0)
        Timer2->setInterval(500);
}

void mdiRidovAdedu::tick(QTimer* timer, void (mdiRidovAdedu::*handler)())
{
    // A poll that fails in a tick stops its timer and says so once.
    try {
        (this->*handler)();
    } catch (const std::exception& e) {
        // Stopped before the message is shown, because the message box runs an event loop in which
        // the timer would fire again and stack up further messages.
        timer->stop();
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

void mdiRidovAdedu::Form_Unload()
{
    try {
        SaveUserLog(QStringLiteral("Logout User : ") + gEmployeeCode);
    } catch (const std::exception&) {
        // The window closes even when the line cannot be written.
    }
}

void mdiRidovAdedu::closeEvent(QCloseEvent* e)
{
    // The close box (a close that comes from the window system) asks as Exit
    // does and ends the program the same way.
    if (e->spontaneous() && m_loaded && !m_ended) {
        if (ui::MsgBox(QStringLiteral("Are you sure you want to exit the FIXED ASSET program ?"),
                       ui::vbQuestion | ui::vbYesNo, QStringLiteral("Verification")) != ui::vbYes) {
            // Refusing the event keeps the window open, still loaded and with its polls untouched.
            e->ignore();
            return;
        }
        // This sets m_ended, so the block below does not write a second log-out line.
        LogOutAndEnd();
    }
    if (m_loaded) {
        // Lets the next showWindow run Form_Load again, and makes a repeated close event skip the
        // log-out line.
        m_loaded = false;
        if (!m_ended) // Exit wrote the log-out line itself
            Form_Unload();
    }
    if (openers::mdiArea() == MDIClient)
        openers::setMdiArea(nullptr);
    e->accept();
}
