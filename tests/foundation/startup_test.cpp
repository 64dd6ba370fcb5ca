/*
 * Runs the program's start-up inside the test process and looks at what it leaves behind: the
 * global values, the open windows and the messages recorded by ui::seam. Main() shows the log-on,
 * checks the one-copy lock of the chosen data, loads the settings and system data, reads the
 * user's right codes and opens the first window. A failure on the way gives one message naming its
 * stage and no first window. Dialog answers, hooks and competing locks must be in place before
 * Main() is called, because the dialogs run inside it. The last group calls HospitalInfo()
 * directly, with a user already logged on.
 */
#include "foundation/globals.h"
#include "foundation/mod_Main.h"
#include "logon/clsCurrentUser.h"
#include "logon/connectionprofile.h"
#include "logon/logondialogs.h"
#include "logon/userstore.h"
#include "shell/mdiRidovAdedu.h"
#include "shell/mfrmMainProgSettings.h"
#include "shell/mfrmRequestsForm.h"
#include "support/child_process.h"
#include "support/logon_helpers.h"
#include "support/widgets.h"
#include "ui/app.h"
#include "ui/seam.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <stdexcept>

using testsupport::LogonTest;

namespace {

class StartupTest : public LogonTest {
protected:
    void SetUp() override
    {
        LogonTest::SetUp();
        // The log-on name is jdc, but right codes and access codes are stored under the employee
        // code E001. No right codes are given here, so a test that sets none runs as a user
        // without a row.
        addLogonUser("jdc", "E001", "DELA CRUZ, JUAN", "correct horse");
    }
    // exists() is asked first, so instance() is reached only for a window that is already there.
    bool requestsWindowOpen() const { return mfrmRequestsForm::exists() && mfrmRequestsForm::instance().isVisible(); }
    // Failures of a start-up stage carry this longer title, unlike the message about a second
    // copy.
    QString mainLoadingTitle() const { return ui::appTitle() + ".Sub Main Loading"; }
};

// One case of the routing table: what is stored for the user and which of the two first windows
// must open. A missing row and a row with a NULL code are kept apart because they lead to
// different windows.
struct RouteCase {
    const char* name;
    bool hasRow;
    std::optional<QString> rightCode1; // nullopt: NULL
    bool requester;
};

// GoogleTest finds this function through the type's namespace and uses it to show a case by name.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

// StartupTest already descends from the GoogleTest base class, so only the parameter interface is
// added. TestWithParam would bring in that base a second time.
class RoutingTest : public StartupTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RoutingTest, FirstWindowFollowsRightCodeOne)
{
    const RouteCase c = GetParam();
    // A null QString stands for NULL in the row, while the "Empty" case passes a string that is
    // empty but not null. Without hasRow nothing is stored at all.
    if (c.hasRow)
        setRightCodes("E001", c.rightCode1 ? *c.rightCode1 : QString(), "U");
    answerLogon("jdc", "correct horse");
    Main();
    EXPECT_TRUE(ui::seam::messages().isEmpty()) << ui::seam::messageTexts().join('|').toStdString();
    // Exactly one of the two windows may be open, so both are checked against the same flag.
    EXPECT_EQ(requestsWindowOpen(), c.requester);
    EXPECT_EQ(mdiRidovAdedu::isOpen(), !c.requester);
    if (c.requester) {
        EXPECT_EQ(mfrmRequestsForm::instance().caption(), "Requests Form");
    }
    // A user without a row is treated as code "F" and becomes a requester. A stored code is taken
    // as it is: NULL reads as empty text, and " F" keeps its blank.
    if (!c.hasRow) {
        EXPECT_EQ(gRightCode1, "F");
        EXPECT_EQ(gRightCode2, "");
    } else {
        EXPECT_EQ(gRightCode1, c.rightCode1.value_or(QString()));
        EXPECT_EQ(gRightCode2, "U");
    }
    // Whatever the code, the main window's guarded flags are off without access codes.
    EXPECT_FALSE(gCanDeleteMasterItem);
    EXPECT_FALSE(gCanUpdateAssetStatus);
}

// Only a missing row or exactly "F" leads to the requests window. A blank in front, lower case, an
// empty text and NULL all lead to the main window. The names become part of the test names, so
// they have to be unique and made of plain letters, such as "BlankF" for " F".
INSTANTIATE_TEST_SUITE_P(RightCodes, RoutingTest,
                         ::testing::Values(RouteCase{ "NoRow", false, std::nullopt, true },
                                           RouteCase{ "F", true, QString("F"), true },
                                           RouteCase{ "A", true, QString("A"), false },
                                           RouteCase{ "Null", true, std::nullopt, false },
                                           RouteCase{ "Empty", true, QString(""), false },
                                           RouteCase{ "BlankF", true, QString(" F"), false },
                                           RouteCase{ "LowerF", true, QString("f"), false }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, MainFillsTheValuesOfTheRun)
{
    setRightCodes("E001", "A", "A");
    conn().execute("INSERT INTO PATIENT_DATA..tbHospitalInfo (ClientName) VALUES ('TVRB')");
    answerLogon("jdc", "correct horse");
    Main();
    ASSERT_NE(gConn, nullptr);
    ASSERT_NE(gUser, nullptr);
    ASSERT_NE(gFSO, nullptr);
    // gConn is the address of the user object's connection, not a connection of its own, so it is
    // valid only as long as that object lives.
    EXPECT_EQ(gConn, &gUser->SQLConnection());
    EXPECT_EQ(gConn->defaultDatabase(), "RIDOVADEDU");
    EXPECT_EQ(gConn->cursorLocation(), db::adUseClient);
    EXPECT_EQ(gUser->PasswordDeptCode, "FA");
    EXPECT_EQ(gEmployeeCode, "E001");
    EXPECT_EQ(gClientName, "TVRB");
    // The date is read after Main() has run. If midnight passed in between, the program holds
    // yesterday's date, so both days are accepted.
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(gServerDate == today.toString("MM/dd/yy") || gServerDate == today.addDays(-1).toString("MM/dd/yy"))
        << gServerDate.toStdString();
    EXPECT_EQ(gServerDate2, gServerDate);
    EXPECT_FALSE(gServerDateTime.isEmpty());
    EXPECT_EQ(gReportsPath, ui::programFolder() + "\\Reports");
    EXPECT_EQ(gRightCode1, "A");
}

TEST_F(StartupTest, NoClientRowLeavesTheClientNameEmpty)
{
    // Code "A" makes the main window the first one. Its being open shows that a missing client row
    // does not stop the start.
    setRightCodes("E001", "A", "A");
    answerLogon("jdc", "correct horse");
    Main();
    EXPECT_TRUE(mdiRidovAdedu::isOpen());
    EXPECT_EQ(gClientName, "");
}

TEST_F(StartupTest, CancelledLogOnEndsSilently)
{
    Main(); // the log-on dialog closes unanswered
    EXPECT_EQ(ui::seam::modalsShown(), QStringList{ "frmLogon" });
    EXPECT_TRUE(ui::seam::messages().isEmpty());
    EXPECT_FALSE(mdiRidovAdedu::exists());
    EXPECT_FALSE(mfrmRequestsForm::exists());
    EXPECT_EQ(gConn, &conn()); // no connection was taken over
    // After a cancelled log-on the user object still exists but is not connected. A refused second
    // copy, in contrast, leaves gUser null.
    EXPECT_EQ(gUser->Connected(), false);
    EXPECT_EQ(gEmployeeCode, "");
}

// The lock of a data folder (or a server's database) for this user.
QString lockPath(const QString& lockFolder, const db::ConnectionProfile& profile)
{
    // The text must be built just as the program builds it, or the tests would lock a file that
    // Main() never looks at. The folder is made absolute and cleaned first, so that different
    // spellings of one folder share one lock. A server's database is told apart by host, port and
    // name.
    return QDir(lockFolder).filePath(ui::instanceLockName(
        profile.backend == db::Backend::SQLite ? "sqlite:" + QDir::cleanPath(QDir(profile.dataFolder).absolutePath())
                                               : QStringLiteral("postgresql:%1:%2/%3").arg(profile.host).arg(profile.port).arg(profile.database)));
}

TEST_F(StartupTest, SecondCopyIsRefusedAfterTheLogOnWithTheTwoLineMessage)
{
    // Gives up a lock this process may hold from before, so that Main() has to ask for it anew.
    ui::releaseInstanceLock();
    // The lock of this user on this data; another data folder's does not stop a start.
    const db::ConnectionProfile profile = logon::loadProfile();
    const QString lockFolder = QDir(tempFolder()).filePath("lock");
    // QLockFile does not create missing folders, so without this the tryLock below would fail.
    QDir().mkpath(lockFolder);
    EXPECT_NE(ui::instanceLockName("sqlite:/data/one"), ui::instanceLockName("sqlite:/data/two"));
    QLockFile running(lockPath(lockFolder, profile));
    // A timeout of zero means the call does not wait. Holding the lock here plays the part of the
    // copy already running.
    ASSERT_TRUE(running.tryLock(0));
    answerLogon("jdc", "correct horse");
    Main();
    ASSERT_EQ(ui::seam::messages().size(), 1);
    const auto m = ui::seam::messages()[0];
    EXPECT_EQ(m.text, "Fixed Asset Program is Already Loaded.\nCheck on Windows Task Manager.");
    EXPECT_EQ(m.icon, ui::vbCritical);
    EXPECT_EQ(m.buttons, ui::vbOKOnly);
    EXPECT_EQ(m.title, "RidovAdedu");
    // The log-on came first (there the user could have chosen other data);
    // then no window opened and the run's connection was let go.
    EXPECT_EQ(ui::seam::modalsShown(), QStringList{ "frmLogon" });
    EXPECT_FALSE(mdiRidovAdedu::exists());
    EXPECT_FALSE(mfrmRequestsForm::exists());
    // The refused copy has logged on already, so its user object, which owns the connection, has
    // to go as well.
    EXPECT_EQ(gUser, nullptr);
    EXPECT_TRUE(running.isLocked()); // the running copy is untouched
}

// A copy whose user chooses another data folder at the log-on runs beside
// the copy working on the saved one, and holds the lock of the folder it
// opened.
TEST_F(StartupTest, TheOneCopyLockIsTheOneOfTheDataFolderChosenAtTheLogOn)
{
    if (backend() != db::Backend::SQLite)
        GTEST_SKIP() << "a data folder is the embedded database's";
    ui::releaseInstanceLock();
    const QString lockFolder = QDir(tempFolder()).filePath("lock");
    QDir().mkpath(lockFolder);
    // The path is computed from the saved profile as it stands now. The log-on below changes that
    // profile, so the same call later gives another file.
    QLockFile running(lockPath(lockFolder, logon::loadProfile()));
    ASSERT_TRUE(running.tryLock(0));

    const QString other = QDir(tempFolder()).filePath("second-hospital");
    // The dialogs open one from within the other: the log-on's button shows the connection dialog,
    // and choosing a folder without a register leads to the set-up. All handlers are registered
    // beforehand, because control returns here only when Main() is done.
    ui::seam::onModal("frmLogon", [](QWidget* w) { testsupport::clickAtCentre(static_cast<logon::frmLogon*>(w)->cmdConnection); });
    ui::seam::onModal("frmLogonConnection", [other](QWidget* w) {
        auto* c = static_cast<logon::frmLogonConnection*>(w);
        c->optEmbedded->setChecked(true);
        c->txtDataFolder->setText(other);
        testsupport::clickAtCentre(c->cmdOK);
    });
    ui::seam::onModal("frmLogonSetup", [](QWidget* w) {
        auto* d = static_cast<logon::frmLogonSetup*>(w);
        d->txtCompanyName->setText("St. Raphael General Hospital");
        d->txtLoginName->setText("admin");
        d->txtEmployeeCode->setText("A001");
        d->txtFullName->setText("SANTOS, MARIA");
        d->txtPassword->setText("first admin pw");
        d->txtConfirm->setText("first admin pw");
        testsupport::clickAtCentre(d->cmdOK);
    });
    ui::seam::answers({ ui::vbYes }); // a register is made in the folder, which holds none yet
    Main();
    // Other messages are expected here, such as the question answered with Yes, so only the
    // absence of the refusal is checked.
    EXPECT_FALSE(ui::seam::messageTexts().contains("Fixed Asset Program is Already Loaded.\nCheck on Windows Task Manager."))
        << ui::seam::messageTexts().join('|').toStdString();
    ASSERT_EQ(logon::loadProfile().dataFolder, other);
    EXPECT_TRUE(gUser && gUser->Connected());
    // The profile now names the folder chosen at the log-on. Failing to get its lock shows that
    // Main() holds it, and the lock on the first folder is still the test's own.
    QLockFile chosen(lockPath(lockFolder, logon::loadProfile()));
    EXPECT_FALSE(chosen.tryLock(0)) << "the chosen folder's lock is held";
    EXPECT_TRUE(running.isLocked());
}

// The parent passes the lock folder and the data's scope text in this variable, joined by "|". Its
// presence is also what tells the child apart from an ordinary run.
const char* const kLockChildVariable = "RA_STARTUP_LOCK_CHILD";

// The child: a copy of the program that holds the one-copy lock of the
// parent's data and then ends abnormally (killed).
TEST(StartupLockChild, HoldsTheLockUntilKilled)
{
    // In a normal run of all tests the variable is not set, and the test is skipped. Otherwise it
    // would wait for a kill that never comes.
    const QString setup = qEnvironmentVariable(kLockChildVariable);
    if (setup.isEmpty())
        GTEST_SKIP() << "run by StartupTest only";
    // Just two parts are accepted, so neither the folder nor the scope may contain a "|" itself.
    const QStringList p = setup.split(QLatin1Char('|'));
    ASSERT_EQ(p.size(), 2);
    // The folder has to be set before PrevInstance() is asked, because that call looks for the
    // lock there and takes it when it is free. False therefore means that the child now holds it.
    ui::setInstanceLockFolder(p[0]);
    ASSERT_FALSE(ui::PrevInstance(p[1]));
    testsupport::holdUntilKilled();
}

// A copy that ended abnormally (its lock file left behind) does not stop
// the next start: the program starts again at once.
TEST_F(StartupTest, AfterACopyEndedAbnormallyTheProgramStartsAgainAtOnce)
{
    ui::releaseInstanceLock();
    const QString lockFolder = QDir(tempFolder()).filePath("lock");
    QDir().mkpath(lockFolder);
    const db::ConnectionProfile profile = logon::loadProfile();
    // The child needs the scope text and not the finished file name, since it forms the name
    // itself. The text must stay the same as the one in lockPath(), or the checks on the file
    // below would look for a different one.
    const QString scope = profile.backend == db::Backend::SQLite
        ? "sqlite:" + QDir::cleanPath(QDir(profile.dataFolder).absolutePath())
        : QStringLiteral("postgresql:%1:%2/%3").arg(profile.host).arg(profile.port).arg(profile.database);
    // The child starts from the whole environment of this process, so that settings such as
    // library paths still reach it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kLockChildVariable, lockFolder + "|" + scope);
    QProcess child;
    child.setProcessEnvironment(env);
    // Both output channels are joined, so the text shown on failure contains the child's error
    // output too.
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The child is this same test program, limited by the filter to the one test that holds the
    // lock. Renaming that test requires changing the filter as well.
    child.start(QCoreApplication::applicationFilePath(), { "--gtest_filter=StartupLockChild.HoldsTheLockUntilKilled" });
    QString output;
    // The child has to report that it holds the lock before it is killed. Killing it sooner could
    // leave no lock file and prove nothing.
    ASSERT_TRUE(testsupport::waitUntilHeld(child, &output)) << output.toStdString();
    ASSERT_TRUE(QFile::exists(lockPath(lockFolder, profile)));
    // A killed process runs no clean-up, so the file stays on disk. The start below must recognise
    // that its owner is gone instead of taking the mere file for a running copy.
    testsupport::killChild(child);
    ASSERT_TRUE(QFile::exists(lockPath(lockFolder, profile))); // left behind by the dead copy

    setRightCodes("E001", "A", "A");
    answerLogon("jdc", "correct horse");
    Main();
    EXPECT_TRUE(ui::seam::messages().isEmpty()) << ui::seam::messageTexts().join('|').toStdString();
    EXPECT_TRUE(mdiRidovAdedu::isOpen());
}

// Counts the close events a window gets.
class CloseCounter : public QObject {
public:
    // One counter serves all windows, so a single close event anywhere makes it differ from zero.
    int closes = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Close)
            ++closes;
        // Returning false passes the event on to the window, so counting does not keep a window
        // from closing.
        return false;
    }
};

TEST_F(StartupTest, EndingTheProgramClosesItsConnectionFreesTheLockAndLeavesEveryLoopWithoutClosingWindows)
{
    ui::releaseInstanceLock();
    answerLogon("jdc", "correct horse");
    Main();
    ASSERT_TRUE(gConn && gConn->isOpen());
    // The pointer is kept apart because the connection is examined after the program has ended,
    // whatever gConn holds by then.
    const db::Connection* running = gConn;
    QList<QWidget*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            open << w;
    // With no window open, the checks on close events and visibility further down would pass
    // without testing anything.
    ASSERT_FALSE(open.isEmpty()) << ui::seam::messageTexts().join('|').toStdString();
    CloseCounter counter;
    for (QWidget* w : open)
        w->installEventFilter(&counter);

    // Ended from a modal window's loop inside the main loop; code after it
    // that starts another loop goes on at once.
    bool innerReturned = false, laterReturned = false;
    // The outer loop stands for the main loop and the one inside for a modal window. A zero timer
    // starts its code only once the loop is running, so EndProgram() is called two loops deep.
    QEventLoop outer;
    QTimer::singleShot(0, &outer, [&] {
        QEventLoop modal;
        QTimer::singleShot(0, &modal, [] {
            // The seam is switched off only around EndProgram() and is on again before any later
            // code runs.
            ui::seam::enable(false);
            ui::EndProgram();
            ui::seam::enable(true);
        });
        modal.exec();
        innerReturned = true;
        // Nothing here asks this loop to quit. It can return only because the program has already
        // ended, and a loop that did start would hang the test.
        QEventLoop later;
        later.exec();
        laterReturned = true;
    });
    outer.exec();

    EXPECT_TRUE(innerReturned);
    EXPECT_TRUE(laterReturned);
    EXPECT_TRUE(ui::programEnded());
    EXPECT_FALSE(running->isOpen()) << "the connection is closed";
    EXPECT_EQ(counter.closes, 0) << "no window's close handler ran";
    for (QWidget* w : open)
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    // The lock is free only if EndProgram() released it, since this process took it in Main() and
    // is still running.
    QLockFile lock(lockPath(QDir(tempFolder()).filePath("lock"), logon::loadProfile()));
    EXPECT_TRUE(lock.tryLock(0)) << "the one-copy lock is free";
    for (QWidget* w : open)
        w->removeEventFilter(&counter);
    // The application's own loop starts afresh, as main() would not run it again.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    // The timer queued just before fires as soon as the loop runs and leaves it again, so this
    // call returns at once.
    QCoreApplication::exec();
}

TEST_F(StartupTest, StageOneFailureNamesTheLogOnComponent)
{
    // The hook throws during the first stage. The exception's own text must come first in the
    // message, followed by the hint for that stage.
    logon::setSchemaCheckHook([](db::Connection&) -> logon::SchemaCheck { throw std::runtime_error("Schema cannot be installed"); });
    Main();
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages()[0].text, "Schema cannot be installed. Check login DLL(currentuser.dll)");
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbCritical);
    EXPECT_EQ(ui::seam::messages()[0].title, mainLoadingTitle());
    EXPECT_FALSE(mdiRidovAdedu::exists());
}

TEST_F(StartupTest, StageTwoFailureNamesTheSystemDataAndKeepsOpenWindows)
{
    logon::setInstallHook({}); // the broken table is not put back
    conn().execute("DROP TABLE PATIENT_DATA..tbHospitalInfo");
    // The general settings open at a first run only for a user with their access code.
    conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES (?, '6', '1')", { "E001" });
    answerLogon("jdc", "correct horse");
    Main();
    ASSERT_EQ(ui::seam::messages().size(), 1);
    const auto m = ui::seam::messages()[0];
    // Only the ending is compared, because the text in front comes from the database engine and
    // differs between backends.
    EXPECT_TRUE(m.text.endsWith(". Check FA System Data")) << m.text.toStdString();
    EXPECT_GT(m.text.size(), QString(". Check FA System Data").size()); // the engine's description comes first
    EXPECT_EQ(m.icon, ui::vbCritical);
    EXPECT_EQ(m.title, mainLoadingTitle());
    // The general-settings window opened before the failure stays open; no first window.
    EXPECT_TRUE(mfrmMainProgSettings::exists() && mfrmMainProgSettings::instance().isVisible());
    EXPECT_FALSE(mdiRidovAdedu::exists());
}

TEST_F(StartupTest, StageThreeFailureNamesTheRightSetting)
{
    logon::setInstallHook({});
    // The right codes are read after the system data, so dropping this table lets the first two
    // stages pass and makes the third one fail.
    conn().execute("DROP TABLE PASSWORD..TBPASSWORDMAIN");
    answerLogon("jdc", "correct horse");
    Main();
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_TRUE(ui::seam::messages()[0].text.endsWith(". Check User's Right Setting"));
    EXPECT_EQ(ui::seam::messages()[0].title, mainLoadingTitle());
    EXPECT_FALSE(mdiRidovAdedu::exists());
    EXPECT_FALSE(mfrmRequestsForm::exists());
}

// ----------------------------------------------------------------- HospitalInfo

class HospitalInfoTest : public LogonTest {
protected:
    void SetUp() override
    {
        LogonTest::SetUp();
        addLogonUser("jdc", "E001", "Dela Cruz, Juan", "correct horse");
        // The name is stored before the log-on, so the user object created below can report it.
        // The settings row carries another name on purpose, to show which of the two is used.
        logon::UserStore(conn()).setSetting("CompanyName", "St. Luke Medical Center");
        m_user = logOnDirect("jdc", "correct horse");
        // gUser only points to the object; m_user owns it and has to live as long as gUser is in
        // use.
        gUser = m_user.get();
        // The middle part is optional and is added after the first name: this row reads "Reyes,
        // Ana B", and the next one "Lim, Carlo".
        addEmployee("E100", "Reyes", "Ana", "B");
        addEmployee("E200", "Lim", "Carlo");
        addEmployee("E300", "Tan", "Rosa", "", "2"); // no longer active: still named
    }
    void insertSettings(const QString& yearLength = "2")
    {
        // The row mixes good and awkward values: an ID with blanks around it, an ID no employee
        // has, and NULL for both an officer and a number. The year length is a parameter, so that
        // a test can store one that does not fit.
        conn().execute("INSERT INTO tbFAAssigna (HospName, HospAddress, HospContact, PropCusID, NotedByID, ReviewedByID, "
                       "ApprovedByID, ValidatingOfficer, ReceivingOfficer, UseClientCodeAssetPrefix, RIVPrefix, POPrefix, "
                       "JOPrefix, CAPrefix, PrefixSeparator, AssetTagSeparator, YearLength, AssetSeriesLength, "
                       "ShowCountSheetByCategory) VALUES ('Not this name', '12 Rizal Ave.', '555-0101', ' E100 ', 'E999', "
                       "'E200', 'E300', NULL, 'E100', 1, 'PRS', 'PO', 'JO', 'RR', '-', '', ?, 5, NULL)",
                       { yearLength });
    }
    std::unique_ptr<logon::clsCurrentUser> m_user;
};

TEST_F(HospitalInfoTest, ARowFillsTheSettingsAndTheSignatoryNames)
{
    insertSettings();
    // These names are set beforehand to show that an ID without an employee leaves the old value
    // standing instead of clearing it.
    gNotedByName = "Earlier Name";
    gValidatingOfficerName = "Earlier Officer";
    HospitalInfo();
    EXPECT_TRUE(ui::seam::messages().isEmpty());
    EXPECT_EQ(gCompanyName, "St. Luke Medical Center"); // from the log-on component, not HospName
    EXPECT_EQ(gCompanyName2, "St. Luke Medical Center");
    EXPECT_EQ(gHospAddress, "12 Rizal Ave.");
    EXPECT_EQ(gHospContact, "555-0101");
    EXPECT_EQ(gRIVPrefix, "PRS");
    EXPECT_EQ(gPOPrefix, "PO");
    EXPECT_EQ(gJOPrefix, "JO");
    EXPECT_EQ(gCAPrefix, "RR");
    EXPECT_EQ(gPrefixSeparator, "-");
    EXPECT_EQ(gAssetTagSeparator, "");
    EXPECT_EQ(gYearLength, 2);
    EXPECT_EQ(gAssetSeriesLength, 5);
    // The column is NULL in the row and reads as zero.
    EXPECT_EQ(gShowCountSheetByCategory, 0);
    EXPECT_TRUE(gUseClientCodeAssetPrefix);
    EXPECT_EQ(gPropertyCustodianName, "Reyes, Ana B"); // the ID is trimmed before the look-up
    EXPECT_EQ(gReviewedByName, "Lim, Carlo");
    EXPECT_EQ(gApprovedByName, "Tan, Rosa");
    EXPECT_EQ(gReceivingOfficerName, "Reyes, Ana B");
    EXPECT_EQ(gNotedByName, "Earlier Name");              // E999 names no employee
    EXPECT_EQ(gValidatingOfficerName, "Earlier Officer"); // NULL names no employee
    EXPECT_FALSE(mfrmMainProgSettings::exists());
}

TEST_F(HospitalInfoTest, NoRowOpensTheGeneralSettingsInFirstRunMode)
{
    // Only for a user who holds the General Setting access code.
    gEmployeeCode = "E001";
    HospitalInfo();
    EXPECT_FALSE(mfrmMainProgSettings::exists());
    // The same call is repeated with only this row added, so the access code alone decides whether
    // the window opens.
    conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E001', '6', '1')");
    HospitalInfo();
    EXPECT_TRUE(ui::seam::messages().isEmpty());
    ASSERT_TRUE(mfrmMainProgSettings::exists());
    EXPECT_EQ(mfrmMainProgSettings::instance().FirstRun, "1");
    EXPECT_TRUE(mfrmMainProgSettings::instance().isVisible());
    EXPECT_EQ(mfrmMainProgSettings::instance().caption(), "General Settings");
    // The hospital's name typed at the set-up, for the main window's title at once.
    EXPECT_EQ(gCompanyName, gUser ? gUser->CompanyName() : QString());
    EXPECT_EQ(gCompanyName2, gCompanyName);
    EXPECT_EQ(gRIVPrefix, "");
    EXPECT_EQ(gPropertyCustodianName, "");
    // Without a settings row nothing is loaded, and the values stay empty or zero.
    EXPECT_EQ(gYearLength, 0);
}

TEST_F(HospitalInfoTest, AnErrorIsReportedAndStopsTheLoadWhereItHappened)
{
    // A signed 16-bit value ends at 32767, so 70000 raises the overflow halfway through the row.
    // Values assigned earlier stay, and the names, which come later, are not looked up.
    insertSettings("70000"); // beyond a 16-bit year length
    gPropertyCustodianName = "Earlier Custodian";
    HospitalInfo();
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages()[0].text, "Overflowin Sub HospitalInfo Loading");
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbCritical);
    EXPECT_EQ(ui::seam::messages()[0].title, "");
    EXPECT_EQ(gHospAddress, "12 Rizal Ave.");                 // set before the failure
    EXPECT_EQ(gPropertyCustodianName, "Earlier Custodian");   // not reached
}

TEST_F(HospitalInfoTest, SavedSettingsOpenBothWindowsAtStartUpOnlyWhenMissing)
{
    setRightCodes("E001", "A", "A");
    conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E001', '6', '1')");
    releaseStartupObjects();
    // The pointer is cleared before the object is destroyed, so nothing can reach the old user
    // through gUser. Main() then builds its own user from the log-on.
    gUser = nullptr;
    m_user.reset();
    answerLogon("jdc", "correct horse");
    Main();
    EXPECT_TRUE(mdiRidovAdedu::isOpen());
    // No settings row was inserted and the user holds the access code, so the general settings
    // open during the load. The start still goes on to the main window, and both stay open.
    EXPECT_TRUE(mfrmMainProgSettings::exists() && mfrmMainProgSettings::instance().isVisible());
}

} // namespace
