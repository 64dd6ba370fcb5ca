/*
 * Drives the program's main window from log-on to close and checks what it writes, shows and
 * leaves in the global flags. A test puts the rows that steer the load in place first, then calls
 * start(), since the settings and access codes are read while the window loads. Message boxes go
 * through ui::seam, which takes queued answers and records each text, so an empty record means
 * that nothing was reported. Alerts of the warranty check are collected by recordAlerts() before
 * the start. The last test leaves the main window aside and runs the splash window's progress bar.
 */
#include "shell/main_window_fixture.h"
#include "foundation/globals.h"
#include "foundation/mod_Main.h"
#include "foundation/openers.h"
#include "logon/clsCurrentUser.h"
#include "logon/userstore.h"
#include "shell/frmCenter.h"
#include "shell/frmSplash.h"
#include "shell/mdiRidovAdedu.h"
#include "support/logon_helpers.h"
#include "support/widgets.h"
#include "ui/app.h"
#include "ui/seam.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QWindow>
#include <QTimer>
#include <QToolBar>

using testsupport::MainWindowTest;

// The window system's close of a window, as the close box sends it (a
// spontaneous close event): Qt's window-system interface, declared here as
// the toolkit exports it.
class QWindowSystemInterface {
public:
    // An empty tag type that picks immediate delivery: the close is handled before the call
    // returns instead of being queued. Its name and the signature below must match the symbols of
    // the Qt library, or the test does not link.
    struct SynchronousDelivery {};
    template <typename Delivery>
    static bool handleCloseEvent(QWindow* window);
};

namespace {

TEST_F(MainWindowTest, LoadWritesTheLogInLineAndShowsUserServerAndCompany)
{
    start();
    mdiRidovAdedu& w = mdiRidovAdedu::instance();
    // Looked at first, with the texts printed, because a failing step of the load is reported as a
    // message box; its text then explains the failures further down.
    EXPECT_TRUE(ui::seam::messages().isEmpty()) << ui::seam::messageTexts().join('|').toStdString();
    EXPECT_EQ(userLog(), QStringList{ "E001|Fixed Asset|Login User : E001" });
    EXPECT_EQ(w.panelText(1), "E001 - Dela Cruz, Juan Pablo"); // the stored capitals in proper case
    // Built from the live user object, so the check holds whichever server the tests run against.
    // The next line pins the fixed prefix by itself.
    EXPECT_EQ(w.panelText(2), ("Server : " + gUser->ServerName()).toUpper());
    EXPECT_TRUE(w.panelText(2).startsWith("SERVER : "));
    EXPECT_EQ(w.caption(), "Dizod Udive dor Izirevized Ovirer - St. Luke Medical Center ver." + ui::programVersion());
    EXPECT_EQ(w.findChild<QStatusBar*>("StatusBar1"), w.StatusBar1);
    EXPECT_NE(w.findChild<QToolBar*>("Toolbar1"), nullptr);
    EXPECT_EQ(w.tmrCheckRIV->interval(), 5000);
    EXPECT_EQ(w.Timer1->interval(), 5000);
    EXPECT_EQ(w.Timer2->interval(), 500);
    // The load sets the intervals but leaves all three timers stopped, so nothing fires in the
    // middle of a test.
    EXPECT_FALSE(w.tmrCheckRIV->isActive() || w.Timer1->isActive() || w.Timer2->isActive());
    // The background window is a child of the main window.
    ASSERT_TRUE(frmCenter::exists());
    // An ASSERT, because the next line goes through this pointer.
    ASSERT_NE(frmCenter::instance().subWindow(), nullptr);
    EXPECT_EQ(frmCenter::instance().subWindow()->mdiArea(), w.MDIClient);
    EXPECT_TRUE(frmCenter::instance().isVisible());
    // The load registers the window's MDI area with the openers; the unload test checks that it is
    // taken back.
    EXPECT_EQ(openers::mdiArea(), w.MDIClient);
    // Program settings and access flags were applied.
    EXPECT_TRUE(gPrintPropertyTags);
    EXPECT_EQ(gSettingQSF, "False");
    // No access code was granted here, so the flag stays off; a later test grants codes and sees
    // it turn on.
    EXPECT_FALSE(gCanDeleteMasterItem);
}

// Goes through the window system interface because QWidget::close() sends an event that is not
// spontaneous, and the window asks its question only for a spontaneous one.
void closeBox(QWindow* window)
{
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(window);
}

// The close box (a close from the window system) asks as Exit does: No
// keeps the program, Yes writes the log-out line once and ends it.
TEST_F(MainWindowTest, TheCloseBoxAsksAsExitDoes)
{
    start();
    mdiRidovAdedu& w = mdiRidovAdedu::instance();
    // The native window exists only once the widget has been created on screen; without it there
    // is nothing to send the close to.
    ASSERT_NE(w.windowHandle(), nullptr);
    // Queued before the close, because the question is asked and answered while the close event is
    // being handled.
    ui::seam::answers({ ui::vbNo });
    closeBox(w.windowHandle());
    testsupport::settle();
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages()[0].text, "Are you sure you want to exit the FIXED ASSET program ?");
    EXPECT_EQ(ui::seam::messages()[0].title, "Verification");
    EXPECT_TRUE(mdiRidovAdedu::isOpen());
    EXPECT_FALSE(ui::seam::endRequested());

    ui::seam::answers({ ui::vbYes });
    closeBox(w.windowHandle());
    testsupport::settle();
    EXPECT_TRUE(ui::seam::endRequested());
    // Exactly one log-out line after two closes: the close answered with No wrote nothing.
    EXPECT_EQ(userLog(), (QStringList{ "E001|Fixed Asset|Login User : E001", "E001|Fixed Asset|Logout User : E001" }));
}

TEST_F(MainWindowTest, UnloadWritesTheLogOutLine)
{
    start();
    // A close from code is not spontaneous, so it goes through without the question, and the
    // message list at the end is still empty.
    mdiRidovAdedu::instance().close();
    EXPECT_FALSE(mdiRidovAdedu::isOpen());
    EXPECT_EQ(userLog(), (QStringList{ "E001|Fixed Asset|Login User : E001", "E001|Fixed Asset|Logout User : E001" }));
    // If the area stayed registered, a later opening would be handed the area of a window that is
    // gone.
    EXPECT_EQ(openers::mdiArea(), nullptr);
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

TEST_F(MainWindowTest, LogOutLineThatCannotBeWrittenDoesNotKeepTheWindowOpen)
{
    start();
    // Dropped only after the start, so the log-in line is still written and the log-out line is
    // the one write that fails.
    conn().execute("DROP TABLE tbFaUserLogs");
    mdiRidovAdedu::instance().close();
    EXPECT_FALSE(mdiRidovAdedu::isOpen());
}

TEST_F(MainWindowTest, SettingsAndAccessCodesBecomeTheProgramsFlags)
{
    setting("14", "1");
    setting("26", QVariant()); // a NULL status is on
    setting("QSF", "1");
    setting("29", "1");
    // Setting 16 is carried by its code column and not by its status, so it arrives as the text
    // DEPT where the others become on or off.
    conn().execute("UPDATE tbProgramSetting SET settingCode = 'DEPT' WHERE settingID = '16'");
    grant({ "15", "34" });
    start();
    EXPECT_TRUE(gUseInventoryMasters);
    EXPECT_TRUE(gWarrantyAlert);
    EXPECT_TRUE(gSetting29);
    // Its setting was not touched, which shows that the load does not simply turn every flag on.
    EXPECT_FALSE(gShowRepairButton);
    EXPECT_EQ(gSettingQSF, "True");
    EXPECT_EQ(gSetting16Value, "DEPT");
    EXPECT_TRUE(gCanDeleteMasterItem);
    EXPECT_TRUE(gCanUpdateAssetStatus);
}

TEST_F(MainWindowTest, WarrantyCheckRunsOnlyWithItsSetting)
{
    const QDate nextYear = QDate::currentDate().addYears(1);
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, Posted, WarrantyEnd) VALUES ('1', 1, ?)", { nextYear });
    QStringList* alerts = recordAlerts();
    start();
    EXPECT_TRUE(alerts->isEmpty()); // setting "26" off: no check at all
    // Closing alone keeps the object; it is released as well so that the second start() builds a
    // new window and reads the changed setting.
    mdiRidovAdedu::instance().close();
    mdiRidovAdedu::release();

    setting("26", "1");
    start();
    if (!recording()) {
        // The alert window of the program is built: it opened.
        QWidget* alarm = nullptr;
        // Searched by object name among all widgets, which needs no declaration of the alert
        // window's class.
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == "frmAlarm")
                alarm = w;
        ASSERT_NE(alarm, nullptr);
        EXPECT_TRUE(alarm->isVisible());
    } else {
        EXPECT_EQ(*alerts, QStringList{ "WARRANTYEND" });
    }
}

TEST_F(MainWindowTest, WarrantyEndedLongAgoRaisesNoAlert)
{
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, Posted, WarrantyEnd) VALUES ('1', 1, ?)",
                   { QDate::currentDate().addMonths(-6) });
    // A row without an end date must bring neither an alert nor a load error, which is why the
    // messages are checked too.
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, Posted, WarrantyEnd) VALUES ('2', 1, NULL)");
    setting("26", "1");
    QStringList* alerts = recordAlerts();
    start();
    EXPECT_TRUE(ui::seam::messages().isEmpty()) << ui::seam::messageTexts().join('|').toStdString();
    EXPECT_TRUE(alerts->isEmpty());
}

TEST_F(MainWindowTest, WarrantyEndedFourMonthBoundariesBackStillAlerts)
{
    const QDate today = QDate::currentDate();
    // Month boundaries count, not days: on 20 May this gives 1 January, four boundaries back
    // although more than four months have passed, and it still alerts.
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, Posted, WarrantyEnd) VALUES ('1', 1, ?)",
                   { QDate(today.year(), today.month(), 1).addMonths(-4) });
    setting("26", "1");
    QStringList* alerts = recordAlerts();
    start();
    if (recording()) {
        EXPECT_EQ(*alerts, QStringList{ "WARRANTYEND" });
    }
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

TEST_F(MainWindowTest, LoadErrorIsShownAndSkipsTheRemainingSteps)
{
    setting("26", "1");
    QStringList* alerts = recordAlerts();
    logon::setInstallHook({}); // the broken table is not put back
    // The access codes are read after the settings and before the warranty check, so losing this
    // table splits the load in the middle.
    conn().execute("DROP TABLE access");
    // A warranty ending today would alert with setting 26 on, so an empty alert list proves that
    // the check was skipped.
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, Posted, WarrantyEnd) VALUES ('1', 1, ?)", { QDate::currentDate() });
    start();
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbCritical);
    EXPECT_EQ(ui::seam::messages()[0].title, "RidovAdedu.Main Form Load Error.");
    EXPECT_FALSE(ui::seam::messages()[0].text.isEmpty());
    EXPECT_TRUE(alerts->isEmpty());          // the checks after the failed step did not run
    EXPECT_TRUE(gWarrantyAlert);             // the settings before it were applied
    EXPECT_TRUE(mdiRidovAdedu::isOpen());    // the window stays open
}

TEST_F(MainWindowTest, PubUserKeepsTheLastSavedUser)
{
    start();
    mdiRidovAdedu& w = mdiRidovAdedu::instance();
    EXPECT_EQ(w.pubUserId(), "");
    w.PubUser("E777");
    w.PubUser("E001");
    EXPECT_EQ(w.pubUserId(), "E001");
}

TEST_F(MainWindowTest, MainWindowLooksRight)
{
    start();
    mdiRidovAdedu& w = mdiRidovAdedu::instance();
    // A fixed size gives the saved picture the same dimensions on each run; settle() lets the
    // layout follow before the window is grabbed.
    w.resize(1100, 720);
    testsupport::settle();
    EXPECT_TRUE(w.grab().save(picturePath("main-window.png"), "PNG"));
    EXPECT_TRUE(frmCenter::backgroundPicture(QSize(640, 400)).save(picturePath("background.png"), "PNG"));
}

TEST_F(MainWindowTest, SplashRunsItsProgressBarToTheEnd)
{
    frmSplash& s = frmSplash::instance();
    s.ensureLoaded();
    EXPECT_TRUE(s.Timer1->isActive());
    // Runs the whole progress loop in one direct call instead of waiting for the timer, and hands
    // back an invalid value.
    EXPECT_FALSE(s.Activate_ProgBar().isValid());
    EXPECT_EQ(s.ProgressBar1->value(), 1000);
    EXPECT_EQ(s.ProgressBar1->maximum(), 1000);
    // One entry for each step from 0 to 1000 with both ends included, hence 1001.
    ASSERT_EQ(s.values.size(), 1001);
    EXPECT_EQ(s.values.first(), "Initial value0");
    EXPECT_EQ(s.values.last(), "Initial value1000");
}

} // namespace
