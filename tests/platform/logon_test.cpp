/*
 * Tests the whole path of a log-on, from the typed answers in the dialogs through the user object
 * to the rows in the user store. Handlers and answers are registered before ShowMain is called,
 * since it runs the modal dialogs and returns once they are closed; the messages, prompts and
 * dialogs shown are then read back from the seam. One fixture starts with a single user, the other
 * with an empty store, which brings up the set-up dialog instead of the log-on. Where the embedded
 * database and the server differ, the tests branch on backend() or skip.
 */
#include "db/dberror.h"
#include "logon/clsCurrentUser.h"
#include "logon/connectionprofile.h"
#include "logon/logondialogs.h"
#include "logon/passwordhash.h"
#include "logon/userstore.h"
#include "support/logon_helpers.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using testsupport::LogonTest;

namespace {

// One ordinary user without administrator rights is in the store, so ShowMain shows the log-on
// dialog and not the first set-up. Tests that count the users rely on there being just this one.
class LogonComponentTest : public LogonTest {
protected:
    void SetUp() override
    {
        LogonTest::SetUp();
        addLogonUser("jdc", "E001", "Dela Cruz, Juan", "correct horse", false);
    }
};

TEST_F(LogonComponentTest, RightPasswordLogsOnAndTellsWhoLoggedOn)
{
    answerLogon("JDC", "correct horse"); // log-on names are not case-sensitive
    logon::clsCurrentUser user;
    user.PasswordDeptCode = "FA";
    user.ShowMain();
    ASSERT_TRUE(user.Connected());
    EXPECT_EQ(user.EmployeeCode(), "E001");
    EXPECT_EQ(user.employeename(), "Dela Cruz, Juan");
    // The addresses are compared, so a second connection to the same database would fail the test.
    db::Connection* first = &user.SQLConnection();
    EXPECT_EQ(first, &user.SQLConnection()); // the same open connection every time
    EXPECT_TRUE(first->isOpen());
    EXPECT_FALSE(user.ServerName().isEmpty());
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

TEST_F(LogonComponentTest, WrongPasswordIsRefusedAndTheUserMayTryAgain)
{
    // One handler makes all three tries while the dialog is shown once. The first two leave it
    // open; the third logs on and closes it.
    ui::seam::onModal("frmLogon", [](QWidget* w) {
        auto* dlg = static_cast<logon::frmLogon*>(w);
        dlg->txtUserName->setText("jdc");
        dlg->txtPassword->setText("wrong horse");
        testsupport::clickAtCentre(dlg->cmdOK);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_TRUE(dlg->txtPassword->text().isEmpty()); // the typed password does not stay in the box
        // Inside the handler a failed ASSERT leaves only the handler, not the test, so the checks
        // after ShowMain still run.
        ASSERT_EQ(ui::seam::messages().size(), 1);
        EXPECT_EQ(ui::seam::messages()[0].text, "The user name or the password is wrong.");
        EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbExclamation);
        dlg->txtUserName->setText("nobody");
        dlg->txtPassword->setText("correct horse");
        testsupport::clickAtCentre(dlg->cmdOK);
        EXPECT_EQ(ui::seam::messages().last().text, "The user name or the password is wrong."); // same words for an unknown name
        dlg->txtUserName->setText("jdc");
        dlg->txtPassword->setText("correct horse");
        testsupport::clickAtCentre(dlg->cmdOK);
    });
    logon::clsCurrentUser user;
    user.ShowMain();
    EXPECT_TRUE(user.Connected());
    // One message for the wrong password and one for the unknown name; the successful try adds
    // none.
    EXPECT_EQ(ui::seam::messages().size(), 2);
}

TEST_F(LogonComponentTest, CancelledLogOnIsNotConnected)
{
    ui::seam::onModal("frmLogon", [](QWidget* w) { testsupport::clickAtCentre(static_cast<logon::frmLogon*>(w)->cmdCancel); });
    logon::clsCurrentUser user;
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    // SQLConnection() returns a reference, so without a log-on it has nothing to return and
    // throws. Callers must check Connected() first.
    EXPECT_THROW(user.SQLConnection(), db::DbError);
    EXPECT_TRUE(user.EmployeeCode().isEmpty());
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

TEST_F(LogonComponentTest, LockedAndInactiveUsersAreRefusedOnlyWithTheRightPassword)
{
    addLogonUser("locked", "E002", "Locked, User", "locked pass");
    addLogonUser("gone", "E003", "Gone, User", "gone pass");
    // The flags are set straight in the table, after the users were added with valid passwords, so
    // the password is right and the flag alone causes the refusal.
    conn().execute("UPDATE PASSWORD.tbLogonUsers SET Locked = 1 WHERE LoginKey = 'locked'");
    conn().execute("UPDATE PASSWORD.tbLogonUsers SET Active = 0 WHERE LoginKey = 'gone'");
    logon::clsCurrentUser user;
    // connect() and logOn() are called directly, without a dialog, so that the exact CheckResult
    // can be compared and not just a message.
    user.connect(database().profile());
    // On the server a locked user's login may not log on at all, and the
    // server does not say why.
    EXPECT_EQ(user.logOn("locked", "locked pass"),
              backend() == db::Backend::PostgreSQL ? logon::CheckResult::Inactive : logon::CheckResult::Locked);
    // A wrong password gives the plain refusal even for a locked user, so the lock is told only to
    // someone who knows the password.
    EXPECT_EQ(user.logOn("locked", "not it"), logon::CheckResult::Refused);
    EXPECT_EQ(user.logOn("gone", "gone pass"), logon::CheckResult::Inactive);
    // The database was opened by connect() above, yet this is false: Connected() stands for a
    // successful log-on, not for an open database.
    EXPECT_FALSE(user.Connected());
    EXPECT_EQ(logon::clsCurrentUser::refusalText(logon::CheckResult::Locked),
              "This log-on is locked. Please contact the administrator.");
    EXPECT_EQ(logon::clsCurrentUser::refusalText(logon::CheckResult::Inactive),
              "This log-on is inactive. Please contact the administrator.");
}

TEST_F(LogonComponentTest, StoredHashIsArgon2idAndNotThePassword)
{
    if (backend() == db::Backend::PostgreSQL)
        GTEST_SKIP() << "the server keeps no hash in a table: its own SCRAM verifier";
    const QString hash = valueOf("SELECT PasswordHash FROM PASSWORD.tbLogonUsers WHERE LoginKey = 'jdc'");
    // The stored text begins with the name of its algorithm, which shows the kind of hash without
    // computing one.
    EXPECT_TRUE(hash.startsWith("$argon2id$")) << hash.toStdString();
    EXPECT_FALSE(hash.contains("correct horse"));
    EXPECT_TRUE(logon::verifyPassword(hash, "correct horse"));
    // Only the case of the last letter differs. Log-on names ignore case, passwords do not.
    EXPECT_FALSE(logon::verifyPassword(hash, "correct horsE"));
    // Two users with one password get different hashes (their own salts).
    addLogonUser("twin", "E009", "Twin, User", "correct horse");
    EXPECT_NE(valueOf("SELECT PasswordHash FROM PASSWORD.tbLogonUsers WHERE LoginKey = 'twin'"), hash);
}

TEST_F(LogonComponentTest, CheckUserSettingsReasksTheLoggedOnUsersPassword)
{
    auto user = logOnDirect("jdc", "correct horse");
    // Each answer serves one prompt. The third call finds none waiting, and the prompt then counts
    // as cancelled.
    ui::seam::answerText(QString("correct horse"));
    EXPECT_TRUE(user->checkusersettings());
    ui::seam::answerText(QString("something else"));
    EXPECT_FALSE(user->checkusersettings());
    EXPECT_FALSE(user->checkusersettings()); // cancelled prompt
    // The right, the wrong and the cancelled answer make three prompts. The count is taken again
    // at the end to show that the call without a user asked nothing.
    ASSERT_EQ(ui::seam::prompts().size(), 3);
    EXPECT_EQ(ui::seam::prompts()[0].title, "Confirm Password");
    logon::clsCurrentUser nobody;
    EXPECT_FALSE(nobody.checkusersettings()); // nobody logged on: no prompt
    EXPECT_EQ(ui::seam::prompts().size(), 3);
}

TEST_F(LogonComponentTest, ProfileIsSavedWithoutAnyPassword)
{
    // Every field differs from a fresh profile in a way that can be recognised after loading, and
    // the password is a text that can be searched for in the files.
    db::ConnectionProfile p;
    p.backend = db::Backend::PostgreSQL;
    p.host = "db.hospital.local";
    p.port = 5433;
    p.database = "assets";
    p.user = "fa_app";
    p.password = "Server-Secret-77";
    logon::saveProfile(p);
    const db::ConnectionProfile back = logon::loadProfile();
    EXPECT_EQ(back.host, "db.hospital.local");
    EXPECT_EQ(back.port, 5433);
    EXPECT_EQ(back.database, "assets");
    EXPECT_EQ(back.user, "fa_app");
    EXPECT_TRUE(back.password.isEmpty());

    // The made-up server must be replaced by the test database before a real log-on. This also
    // writes the settings again, so the search below covers what a normal session leaves behind.
    logon::saveProfile(database().profile());
    answerLogon("jdc", "correct horse");
    logon::clsCurrentUser user;
    user.ShowMain();
    ASSERT_TRUE(user.Connected());
    const QString files = settingsFilesText();
    // An empty text would pass the three searches that follow, so it is ruled out first.
    EXPECT_FALSE(files.isEmpty());
    EXPECT_FALSE(files.contains("Server-Secret-77"));
    EXPECT_FALSE(files.contains("correct horse"));
    // Not even an entry called password, in any case of letters, may stand in the settings.
    EXPECT_FALSE(files.contains("Password", Qt::CaseInsensitive));
}

TEST_F(LogonComponentTest, NewUserEntriesAreChecked)
{
    logon::UserStore store(conn());
    logon::UserRecord u{ "jdc", "E100", "Someone, Else" };
    // A try block is used here, unlike below, because the wording of the error is checked as well
    // as its type.
    try {
        store.addUser(u, "long enough");
        FAIL() << "a taken log-on name was accepted";
    } catch (const logon::LogonError& e) {
        EXPECT_EQ(e.message(), "The log-on name jdc is already taken.");
    }
    u = { "other", "E001", "Someone, Else" };
    EXPECT_THROW(store.addUser(u, "long enough"), logon::LogonError); // one log-on per employee
    // Name and employee code are both free now, so only the five-letter password can be the
    // reason.
    u = { "other", "E100", "Someone, Else" };
    EXPECT_THROW(store.addUser(u, "short"), logon::LogonError);
    // Here the password is long enough again and the blank in the log-on name is at fault.
    u = { "two words", "E100", "Someone, Else" };
    EXPECT_THROW(store.addUser(u, "long enough"), logon::LogonError);
    // Still only the fixture's user: none of the refused calls left a row behind.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM PASSWORD.tbLogonUsers"), "1");
}

// A new installation: no users in the store yet.
class FirstStartTest : public LogonTest {};

TEST_F(FirstStartTest, AsksForTheHospitalAndTheFirstAdministrator)
{
    // The handler presses OK twice in one showing. The first time the passwords differ in their
    // last letter, w against X, and the dialog must stay open; the second time they agree and the
    // set-up is saved.
    ui::seam::onModal("frmLogonSetup", [](QWidget* w) {
        auto* s = static_cast<logon::frmLogonSetup*>(w);
        s->txtCompanyName->setText("St. Raphael General Hospital");
        s->txtLoginName->setText("admin");
        s->txtEmployeeCode->setText("A001");
        s->txtFullName->setText("Santos, Maria Clara");
        s->txtPassword->setText("first admin pw");
        s->txtConfirm->setText("first admin pX");
        testsupport::clickAtCentre(s->cmdOK);
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(ui::seam::messages().last().text, "The two passwords differ.");
        s->txtPassword->setText("first admin pw");
        s->txtConfirm->setText("first admin pw");
        testsupport::clickAtCentre(s->cmdOK);
    });
    logon::clsCurrentUser user;
    user.ShowMain();
    EXPECT_EQ(ui::seam::modalsShown(), QStringList{ "frmLogonSetup" }); // no log-on dialog on a new installation
    ASSERT_TRUE(user.Connected());
    EXPECT_EQ(user.EmployeeCode(), "A001");
    EXPECT_EQ(user.CompanyName(), "St. Raphael General Hospital");
    // The name is typed as one text and stored in two columns as well, split at the comma: Santos
    // becomes the last name and Maria Clara, with its blank, the first name.
    EXPECT_EQ(user.employeename(), "Santos, Maria Clara");
    EXPECT_TRUE(user.user().isAdmin);
    // The program's own rights of the first administrator.
    EXPECT_EQ(rowsOf("SELECT EMPLOYEEID, DepartmentID, right_code1, right_code2, LastName, FirstName "
                     "FROM PASSWORD..TBPASSWORDMAIN"),
              QStringList{ "A001|FA|A|A|Santos|Maria Clara" });
    // As many granted rows as there are access types, compared by count so that the test holds
    // when types are added.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM access WHERE UserID = 'A001' AND CanAccess = '1'"),
              valueOf("SELECT COUNT(*) FROM ACCESSTYPES"));
    // ... and an employee of the hospital's list, so that documents can name the administrator.
    EXPECT_EQ(rowsOf("SELECT empnum, EmpName, EmployeeStatusCode FROM vw_Emp"), QStringList{ "A001|Santos, Maria Clara|1" });
    if (backend() == db::Backend::SQLite) {
        const QString hash = valueOf("SELECT PasswordHash FROM PASSWORD.tbLogonUsers WHERE LoginKey = 'admin'");
        EXPECT_FALSE(hash.contains("first admin pw"));
    } else {
        // The set-up ran as the installation's login; the administrator works as his own.
        EXPECT_EQ(user.UserID(), "admin@" + database().profile().database);
    }

    // The next start shows the log-on dialog instead.
    answerLogon("admin", "first admin pw");
    // A second object has nothing in memory from the first, so the company name and the log-on
    // must come from what was saved.
    logon::clsCurrentUser again;
    again.ShowMain();
    EXPECT_TRUE(again.Connected());
    EXPECT_EQ(again.CompanyName(), "St. Raphael General Hospital");
}

TEST_F(FirstStartTest, CancelledSetUpLeavesTheInstallationEmpty)
{
    logon::clsCurrentUser user;
    user.ShowMain(); // the set-up dialog closes unanswered
    EXPECT_FALSE(user.Connected());
    EXPECT_EQ(ui::seam::modalsShown(), QStringList{ "frmLogonSetup" });
    // Both tables are checked because a completed set-up writes to both, the log-on and the
    // program's rights.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM PASSWORD.tbLogonUsers"), "0");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM PASSWORD..TBPASSWORDMAIN"), "0");
}

TEST_F(FirstStartTest, ANewEmbeddedDataFolderGetsTheSchemaThroughTheHook)
{
    // The user chooses another, empty data folder in the connection dialog.
    const QString folder = QDir(tempFolder()).filePath("other-data");
    // Two handlers are registered for frmLogonSetup and used in order: this one opens the
    // connection dialog, the later one answers when the set-up comes up again on the new folder.
    ui::seam::onModal("frmLogonSetup", [](QWidget* w) { testsupport::clickAtCentre(static_cast<logon::frmLogonSetup*>(w)->cmdConnection); });
    ui::seam::onModal("frmLogonConnection", [folder](QWidget* w) {
        auto* c = static_cast<logon::frmLogonConnection*>(w);
        c->optEmbedded->setChecked(true);
        c->txtDataFolder->setText(folder);
        testsupport::clickAtCentre(c->cmdOK);
    });
    bool setUpAgain = false;
    // The new folder has no users either, so the set-up must appear a second time. It is left
    // unanswered; only its appearance matters here.
    ui::seam::onModal("frmLogonSetup", [&](QWidget*) { setUpAgain = true; });
    // A time limit of the profile outlives the choice of another database.
    db::ConnectionProfile saved = logon::loadProfile();
    saved.statementTimeoutSeconds = 45;
    logon::saveProfile(saved);
    // The workstation asks before it makes a register in a folder that holds
    // none (on a first start it says that it makes one).
    const bool firstStart = backend() == db::Backend::PostgreSQL;
    // The question must have its Yes before ShowMain starts. In the other case the program only
    // gives notice, so no answer is queued.
    if (!firstStart)
        ui::seam::answer(ui::vbYes);
    logon::clsCurrentUser user;
    user.ShowMain();
    EXPECT_TRUE(setUpAgain);
    ASSERT_FALSE(ui::seam::messages().isEmpty());
    EXPECT_TRUE(ui::seam::messages()[0].text.contains(firstStart ? "first start" : "holds no register yet"))
        << ui::seam::messages()[0].text.toStdString();
    EXPECT_EQ(logon::loadProfile().dataFolder, folder);
    EXPECT_EQ(logon::loadProfile().backend, db::Backend::SQLite);
    EXPECT_EQ(logon::loadProfile().statementTimeoutSeconds, 45);
    // The new folder holds the program's schema and reference rows.
    db::ConnectionProfile p;
    // Only the folder is set; the backend stays at its default. The check opens the folder through
    // a connection of its own, so it sees what was really written there.
    p.dataFolder = folder;
    db::Connection c;
    c.open(p);
    EXPECT_GT(c.scalar("SELECT COUNT(*) FROM ACCESSTYPES").toInt(), 0);
}

TEST_F(FirstStartTest, LogOnDialogAndSetUpLookRight)
{
    logon::frmLogon dlg;
    dlg.setProfile(database().profile());
    dlg.txtUserName->setText("jdc");
    dlg.txtPassword->setText("secret");
    // The box must hide its text, also because a password is typed in before the picture is taken.
    EXPECT_EQ(dlg.txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(testsupport::savePicture(&dlg, picturePath("logon-dialog.png")));
    logon::frmLogonSetup setup;
    setup.setProfile(database().profile());
    EXPECT_TRUE(testsupport::savePicture(&setup, picturePath("logon-setup.png")));
    logon::frmLogonConnection con;
    con.setProfile(database().profile());
    EXPECT_TRUE(testsupport::savePicture(&con, picturePath("logon-connection.png")));
}

// The server's connection names the server and the database only: each
// person logs on with his own log-on name and password, and the dialog says so.
TEST_F(LogonComponentTest, TheConnectionDialogHasNoSharedLogin)
{
    logon::frmLogonConnection con;
    db::ConnectionProfile p;
    p.backend = db::Backend::PostgreSQL;
    p.host = "dbserver";
    p.database = "ridovadedu";
    // A profile with a login is given on purpose: the dialog must neither show it nor hand it
    // back.
    p.user = "shared_login";
    con.setProfile(p);
    // All line edits in the dialog are searched, so a login box added under another name would be
    // found too.
    for (QLineEdit* e : con.findChildren<QLineEdit*>())
        EXPECT_NE(e->text(), "shared_login") << e->objectName().toStdString();
    QStringList texts;
    for (QLabel* l : con.findChildren<QLabel*>())
        texts << l->text();
    EXPECT_FALSE(texts.contains("Login:"));
    EXPECT_TRUE(texts.join('\n').contains("Each person logs on to the server with his own log-on name and password"));
    // The login is dropped while the database name passes through, so an empty result is not just
    // a lost profile.
    EXPECT_TRUE(con.profile().user.isEmpty());
    EXPECT_EQ(con.profile().database, "ridovadedu");
}

} // namespace
