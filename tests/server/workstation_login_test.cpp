// The program on PostgreSQL as a hospital runs it: each person logs on as his
// own login of the server, which checks the password; the workstation group
// gives a clerk his work and nothing more, the administrators' group the
// writing of who may do what and the creating of logins.
#include "db/dberror.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Main.h"
#include "foundation/mod_Report.h"
#include "foundation/numberseries.h"
#include "foundation/userRights.h"
#include "logon/connectionprofile.h"
#include "logon/logondialogs.h"
#include "logon/serverlogin.h"
#include "reporting/printing.h"
#include "server/schema.h"
#include "shell/mdiRidovAdedu.h"
#include "shell/settings_data.h"
#include "support/logon_helpers.h"
#include "support/reports.h"
#include "support/scoped.h"
#include "support/widgets.h"
#include "refusal.h"
#include "ui/app.h"
#include "ui/seam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

class WorkstationLoginTest : public testsupport::LogonTest {
protected:
    void SetUp() override
    {
        LogonTest::SetUp();
        if (backend() != db::Backend::PostgreSQL)
            GTEST_SKIP() << "logins and group roles are PostgreSQL's";
        static int serial = 0;
        m_group = QStringLiteral("ra_ws_%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
        // The administrator's install names the workstation group.
        const server::InstallReport r = server::installSchema(conn(), m_group);
        EXPECT_EQ(r.workstationRole, m_group);
        EXPECT_EQ(r.administratorsRole, m_group + "_admin");
        m_rolesMade = true;
        addLogonUser("clerk", "C001", "Cruz, Ben", "clerk password");
        setRightCodes("C001", "A", "A");
        addLogonUser("boss", "A001", "Santos, Maria", "boss password", true);
        setRightCodes("A001", "A", "A");
    }
    void TearDown() override
    {
        reporting::setPrintOutputFile(QString());
        gConn = &conn();
        const db::ConnectionProfile p0 = database().profile();
        LogonTest::TearDown(); // drops the test database and its people's logins
        if (m_rolesMade) {
            db::Connection admin;
            db::ConnectionProfile p = p0;
            p.database = qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres"));
            admin.open(p);
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1_admin").arg(m_group));
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_group));
        }
    }
    QString login(const QString& name) { return logon::serverLoginName(name, database().profile().database); }
    // A component logged on as that person, without the dialog.
    std::unique_ptr<logon::clsCurrentUser> logOnAs(const QString& name, const QString& password,
                                                   logon::CheckResult expected = logon::CheckResult::Accepted)
    {
        auto u = std::make_unique<logon::clsCurrentUser>();
        u->useProfile(database().profile());
        EXPECT_EQ(u->logOn(name, password), expected) << name.toStdString();
        return u;
    }

    QString m_group;
    bool m_rolesMade = false;
};

// Each thing a clerk who knows his own password might try with an ordinary
// client beyond his work, and the server refuses it.
TEST_F(WorkstationLoginTest, TheClerksLoginIsRefusedEachThingBeyondItsWork)
{
    conn().execute("INSERT INTO tbFASystemAccess (SettingID, SettingValue) VALUES ('ADMINCODEHASH', '$argon2id$v=19$x')");
    SaveUserLog(QStringLiteral("a line of the trail"));
    auto clerk = logOnAs("clerk", "clerk password");
    ASSERT_TRUE(clerk->Connected());
    db::Connection& ws = clerk->SQLConnection();
    EXPECT_EQ(ws.profile().user, login("clerk"));
    const QString boss = ws.quotedIdentifier(login("boss"));
    const QStringList refused{
        "SELECT * FROM PASSWORD.tbLogonPasswordChange",
        "SELECT password.ra_create_login('x@' || current_database(), 'SCRAM-SHA-256$x', true, true, false)",
        "SELECT password.ra_set_login_enabled(session_user, false)",
        "SELECT password.ra_mark_login(session_user, true)",
        "UPDATE PASSWORD.tbLogonUsers SET IsAdmin = 1 WHERE LoginKey = 'clerk'",
        "INSERT INTO PASSWORD.tbLogonUsers (LoginKey, LoginName, EmployeeCode, IsAdmin, Active, Locked) "
        "VALUES ('x', 'x', 'X1', 1, 1, 0)",
        "DELETE FROM PASSWORD.tbLogonUsers WHERE LoginKey = 'boss'",
        "UPDATE PASSWORD.tbLogonSettings SET SettingValue = 'x'",
        "UPDATE PASSWORD.TBPASSWORDMAIN SET right_code1 = 'S' WHERE EMPLOYEEID = 'C001'",
        "INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('C001', '4', '1')",
        "UPDATE access SET CanAccess = '1'",
        "DELETE FROM access",
        "UPDATE ACCESSTYPES SET Description = 'x'",
        "INSERT INTO ACCESSTYPES (AccessID, Description) VALUES ('99', 'x')",
        "UPDATE tbProgramSetting SET settingStatus = 1",
        "UPDATE tbFASystemAccess SET SettingValue = 'x'",
        "INSERT INTO tbFASystemAccess (SettingID, SettingValue) VALUES ('RESERVEDUSERID', 'C001')",
        "UPDATE tbSchemaVersion SET SchemaVersion = 'a1b2c3d4e5f6'",
        "DELETE FROM tbSchemaVersion",
        "DELETE FROM tbFaUserLogs",
        "UPDATE tbFaUserLogs SET Remarks = 'x'",
        "TRUNCATE tbFaUserLogs",
        "SELECT setval('ridovadedu.tbfauserlogs_logid_seq', 1)",
        "CREATE TABLE ridovadedu.tbNotAllowed (x INTEGER)",
        "CREATE TEMP TABLE tbNotAllowed (x INTEGER)",
        "CREATE VIEW ridovadedu.vwNotAllowed AS SELECT 1 AS x",
        "ALTER TABLE tbFAMaster ADD COLUMN NotAllowed INTEGER",
        "DROP TABLE tbFAStockCard",
        "CREATE SCHEMA notallowed",
        "CREATE FUNCTION public.notallowed() RETURNS INTEGER LANGUAGE sql AS 'SELECT 1'",
        "CREATE ROLE notallowed LOGIN",
        "ALTER ROLE " + boss + " PASSWORD 'taken over'",
        "GRANT " + m_group + "_admin TO CURRENT_USER",
        "ALTER ROLE CURRENT_USER CREATEROLE",
    };
    for (const QString& sql : refused)
        EXPECT_TRUE(testsupport::refusedByServer([&] { ws.execute(sql); })) << sql.toStdString();
    // The administrator code's hash is no row the workstation reads.
    EXPECT_EQ(ws.query("SELECT SettingValue FROM tbFASystemAccess WHERE SettingID = 'ADMINCODEHASH'").recordCount(), 0);
    EXPECT_TRUE(settingsdata::systemAccess(ws).codeHash.isEmpty());
    // Nothing changed.
    EXPECT_EQ(valueOf("SELECT IsAdmin FROM PASSWORD.tbLogonUsers WHERE LoginKey = 'clerk'"), "0");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFaUserLogs"), "1");
    EXPECT_EQ(server::schemaStatus(conn()).state, server::SchemaStatus::Current);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM access WHERE UserID = 'C001'"), "0");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM pg_catalog.pg_roles WHERE rolname = 'notallowed'"), "0");
    // No person's password or hash is kept in a table of the server's store.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = 'password' "
                      "AND column_name ILIKE '%hash%'"), "0");
}

// The administrator's login, and his administrators' group after SET ROLE,
// try what only the server's owner may do: each is refused for want of the
// right, and he still adds, disables and re-enables a user through the program.
TEST_F(WorkstationLoginTest, TheAdministratorCannotDoWhatOnlyTheServersOwnerMay)
{
    // A login of another database of the same server.
    const QString other = "someone@" + database().profile().database + "_other";
    conn().execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'other password'").arg(conn().quotedIdentifier(other)));
    struct DropOther {
        db::Connection& c;
        QString role;
        ~DropOther() { c.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(c.quotedIdentifier(role))); }
    } dropOther{ conn(), other };

    auto boss = logOnAs("boss", "boss password");
    ASSERT_TRUE(boss->Connected());
    db::Connection& c = boss->SQLConnection();
    EXPECT_EQ(valueOf("SELECT rolcreaterole FROM pg_catalog.pg_roles WHERE rolname = ?", { m_group + "_admin" }), "0");
    const QString otherQuoted = c.quotedIdentifier(other);
    const QString clerkQuoted = c.quotedIdentifier(login("clerk"));
    const QString verifier = c.passwordVerifier("taken over", other);
    const QStringList refused{
        "GRANT pg_execute_server_program TO CURRENT_USER",
        "GRANT pg_read_server_files TO CURRENT_USER",
        "GRANT pg_write_server_files TO CURRENT_USER",
        "GRANT pg_read_all_data TO CURRENT_USER",
        "GRANT pg_signal_backend TO CURRENT_USER",
        "COPY (SELECT 1) TO PROGRAM 'id'",
        "SELECT pg_read_file('/etc/passwd')",
        "CREATE ROLE intruder LOGIN",
        "CREATE ROLE \"intruder@" + database().profile().database + "\" LOGIN",
        "ALTER ROLE CURRENT_USER SUPERUSER",
        "ALTER ROLE CURRENT_USER CREATEROLE",
        "ALTER ROLE " + otherQuoted + " PASSWORD 'taken over'",
        "ALTER ROLE " + clerkQuoted + " PASSWORD 'taken over'",
        "ALTER ROLE " + clerkQuoted + " NOLOGIN",
        "GRANT " + m_group + " TO " + otherQuoted,
        // The login functions act on this database's logins alone.
        "SELECT password.ra_create_login('intruder', '" + verifier + "', true, true, false)",
        "SELECT password.ra_create_login('" + other + "', '" + verifier + "', true, true, false)",
        "SELECT password.ra_reset_login('" + other + "', '" + verifier + "')",
        "SELECT password.ra_set_login_enabled('" + other + "', false)",
        "SELECT password.ra_rename_login('" + other + "', 'someone@" + database().profile().database + "')",
        "SELECT password.ra_set_login_enabled('" + conn().scalar("SELECT current_user").toString() + "', false)", // the owner's
        "SELECT password.ra_give_groups(session_user, true)",
        "SELECT password.ra_unmark_login(session_user)",
    };
    for (const bool asGroup : { false, true }) {
        if (asGroup)
            c.execute("SET ROLE " + m_group + "_admin");
        for (const QString& sql : refused) {
            EXPECT_TRUE(testsupport::refusedByServer([&] { c.execute(sql); })) << asGroup << " " << sql.toStdString();
        }
        c.execute("RESET ROLE");
    }
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM pg_catalog.pg_roles WHERE rolname LIKE 'intruder%'"), "0");
    EXPECT_EQ(valueOf("SELECT rolsuper OR rolcreaterole FROM pg_catalog.pg_roles WHERE rolname = ?", { login("boss") }), "0");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles g ON g.oid = m.roleid "
                      "JOIN pg_catalog.pg_roles u ON u.oid = m.member WHERE u.rolname = ?", { other }), "0");
    EXPECT_EQ(checkPassword("clerk", "clerk password"), logon::CheckResult::Accepted);

    // His work through the program: a user added, disabled and enabled again.
    logon::UserRecord nurse;
    nurse.loginName = "reyes";
    nurse.employeeCode = "N001";
    nurse.fullName = "Reyes, Ana";
    {
        db::Transaction t(c);
        logon::UserStore(c).addUser(nurse, "nurse password 1");
        t.commit();
    }
    EXPECT_EQ(checkPassword("reyes", "nurse password 1"), logon::CheckResult::Accepted);
    c.execute("UPDATE PASSWORD.tbLogonUsers SET Active = 0 WHERE LoginKey = 'reyes'");
    EXPECT_EQ(checkPassword("reyes", "nurse password 1"), logon::CheckResult::Inactive);
    c.execute("UPDATE PASSWORD.tbLogonUsers SET Active = 1 WHERE LoginKey = 'reyes'");
    EXPECT_EQ(checkPassword("reyes", "nurse password 1"), logon::CheckResult::Accepted);
}

// The store and the server agree whoever changes the store, as an
// administrator with an ordinary client would: a deactivated, locked or
// removed user cannot connect, in the transaction that changed the row.
TEST_F(WorkstationLoginTest, ADeactivatedOrLockedUserCannotConnect)
{
    const auto connects = [&](const QString& name, const QString& password) {
        db::ConnectionProfile p = database().profile();
        p.user = login(name);
        p.password = password;
        db::Connection c;
        try {
            c.open(p);
            return true;
        } catch (const db::DbError& e) {
            EXPECT_EQ(logon::serverRefusal(e), logon::ServerRefusal::NotPermitted) << e.message().toStdString();
            return false;
        }
    };
    ASSERT_TRUE(connects("clerk", "clerk password"));
    struct Case {
        const char* change;
        bool connects;
    };
    for (const Case& k : { Case{ "Active = 0", false }, Case{ "Active = 1", true }, Case{ "Locked = 1", false },
                           Case{ "Active = 0, Locked = 0", false }, Case{ "Active = 1, Locked = 0", true } }) {
        conn().execute(QStringLiteral("UPDATE PASSWORD.tbLogonUsers SET %1 WHERE LoginKey = 'clerk'").arg(k.change));
        EXPECT_EQ(connects("clerk", "clerk password"), k.connects) << k.change;
    }
    // Rolled back, the change reaches the login no more than the store.
    {
        db::Transaction t(conn());
        conn().execute("UPDATE PASSWORD.tbLogonUsers SET Active = 0 WHERE LoginKey = 'clerk'");
        t.rollback();
    }
    EXPECT_TRUE(connects("clerk", "clerk password"));
    // Renamed, the login follows; removed, it may not log on.
    conn().execute("UPDATE PASSWORD.tbLogonUsers SET LoginKey = 'bcruz', LoginName = 'BCruz' WHERE LoginKey = 'clerk'");
    EXPECT_EQ(checkPassword("bcruz", "clerk password"), logon::CheckResult::Accepted);
    conn().execute("DELETE FROM PASSWORD.tbLogonUsers WHERE LoginKey = 'bcruz'");
    EXPECT_FALSE(connects("bcruz", "clerk password"));
    // Nor can an administrator enable, past the store, a login the store has
    // removed or locked, or make a login for no user of it.
    conn().execute("UPDATE PASSWORD.tbLogonUsers SET Locked = 1 WHERE LoginKey = 'boss'");
    conn().execute("UPDATE PASSWORD.tbLogonUsers SET Locked = 0 WHERE LoginKey = 'boss'");
    auto boss = logOnAs("boss", "boss password");
    db::Connection& c = boss->SQLConnection();
    EXPECT_TRUE(testsupport::refusedByServer([&] { c.query("SELECT password.ra_set_login_enabled(?, true)", { login("bcruz") }); }));
    EXPECT_TRUE(testsupport::refusedByServer([&] {
        c.query("SELECT password.ra_create_login(?, ?, true, true, false)",
                { login("nobody"), c.passwordVerifier("a password", login("nobody")) });
    }));
    EXPECT_FALSE(connects("bcruz", "clerk password"));
}

// A login that the version before marked with a setting of its own role is
// marked by the install in the functions' table, and the setting goes.
TEST_F(WorkstationLoginTest, TheMarkOfTheVersionBeforeBecomesTheServersOwn)
{
    conn().execute(QStringLiteral("ALTER ROLE %1 SET ridovadedu.password_change = 'required'")
                       .arg(conn().quotedIdentifier(login("clerk"))));
    server::installSchema(conn(), m_group);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM pg_catalog.pg_db_role_setting s JOIN pg_catalog.pg_roles r ON r.oid = s.setrole "
                      "WHERE r.rolname = ?", { login("clerk") }), "0");
    auto clerk = logOnAs("clerk", "clerk password");
    EXPECT_TRUE(clerk->passwordChangeRequired());
    clerk->changePassword("clerk's new password");
    EXPECT_EQ(clerk->EmployeeCode(), "C001");
    EXPECT_FALSE(logOnAs("clerk", "clerk's new password")->passwordChangeRequired());
}

// A login marked to change its password is in neither group: it may connect
// and set its password, nothing else, and cannot clear the mark itself.
TEST_F(WorkstationLoginTest, AMarkedLoginCanDoNothingButSetANewPassword)
{
    logon::UserRecord nurse;
    nurse.loginName = "reyes";
    nurse.employeeCode = "N001";
    nurse.fullName = "Reyes, Ana";
    {
        auto boss = logOnAs("boss", "boss password");
        db::Transaction t(boss->SQLConnection());
        logon::UserStore(boss->SQLConnection()).addUser(nurse, "one-time password", true);
        t.commit();
    }
    db::ConnectionProfile p = database().profile();
    p.user = login("reyes");
    p.password = "one-time password";
    db::Connection marked;
    marked.open(p);
    ASSERT_TRUE(logon::serverPasswordChangeRequired(marked));
    const QStringList refused{
        "DELETE FROM PASSWORD.tbLogonPasswordChange",
        "UPDATE PASSWORD.tbLogonPasswordChange SET LoginName = 'x'",
        "SELECT password.ra_unmark_login(session_user)",
        "SELECT password.ra_give_groups(session_user, false)",
        "SELECT * FROM ridovadedu.tbFAMaster",
        "SELECT * FROM PASSWORD.tbLogonUsers",
        "SELECT * FROM ridovadedu.tbSchemaVersion",
        "INSERT INTO ridovadedu.tbFaUserLogs (userid, Module, Remarks) VALUES ('N001', 'x', 'x')",
        "SET ROLE " + m_group,
    };
    for (const QString& sql : refused)
        EXPECT_TRUE(testsupport::refusedByServer([&] { marked.execute(sql); })) << sql.toStdString();
    // The mark of the version before could be reset by the login itself; this one cannot.
    try {
        marked.execute("ALTER ROLE CURRENT_USER RESET ALL");
    } catch (const db::DbError&) {
    }
    EXPECT_TRUE(logon::serverPasswordChangeRequired(marked));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM pg_catalog.pg_proc WHERE proname = 'ra_password_changed'"), "0");

    // The log-on asks for the new password before it reads anything.
    auto u = logOnAs("reyes", "one-time password");
    ASSERT_TRUE(u->passwordChangeRequired());
    u->changePassword("reyes's own password");
    EXPECT_FALSE(u->passwordChangeRequired());
    EXPECT_EQ(u->EmployeeCode(), "N001");
    EXPECT_FALSE(logon::serverPasswordChangeRequired(marked));
    EXPECT_NO_THROW(marked.query("SELECT * FROM tbFAMaster"));
    EXPECT_EQ(checkPassword("reyes", "one-time password"), logon::CheckResult::Refused);
}

// The user log is stamped by the server: a clerk's line under another's code
// and another date is his, now.
TEST_F(WorkstationLoginTest, AClerksUserLogLineIsStampedAsHimAndNow)
{
    auto clerk = logOnAs("clerk", "clerk password");
    db::Connection& ws = clerk->SQLConnection();
    const QDateTime before = conn().serverWallClock().addSecs(-1);
    ws.execute("INSERT INTO tbFaUserLogs (userid, Module, Remarks, Transdate) VALUES ('A001', 'x', 'forged', '2025-01-02 08:00:00')");
    ws.execute("INSERT INTO tbFaUserLogs (userid, Module, Remarks) VALUES (NULL, 'x', 'undated')");
    gConn = &ws;
    gEmployeeCode = QStringLiteral("A001");
    SaveUserLog(QStringLiteral("through the program"));
    gConn = &conn();
    const QDateTime after = conn().serverWallClock().addSecs(1);
    db::Recordset rs = conn().query("SELECT userid, Transdate FROM tbFaUserLogs ORDER BY LogID");
    ASSERT_EQ(rs.recordCount(), 3);
    for (; !rs.eof(); rs.moveNext()) {
        EXPECT_EQ(rs.text("userid"), "C001");
        const QDateTime at = rs.field("Transdate").toDateTime();
        EXPECT_TRUE(at >= before && at <= after) << at.toString(Qt::ISODate).toStdString();
    }
}

// The install takes out of the groups every login that no user of the store
// owns, the old shared login first, and says so; and it names what the
// server's administrator still revokes.
TEST_F(WorkstationLoginTest, TheInstallTakesLoginsNoUserOwnsOutOfTheGroups)
{
    const QString shared = m_group + "_shared";
    const QString ghost = login("ghost");
    conn().execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'everyone knew it' IN ROLE %2").arg(shared, m_group));
    conn().execute(QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE %2, %2_admin").arg(conn().quotedIdentifier(ghost), m_group));
    struct Drop {
        db::Connection& c;
        QStringList roles;
        ~Drop()
        {
            for (const QString& r : roles)
                c.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(c.quotedIdentifier(r)));
        }
    } drop{ conn(), { shared, ghost } };
    const server::InstallReport r = server::installSchema(conn(), m_group);
    QStringList taken;
    for (const QString& n : r.notices)
        if (n.contains("is no user's of the program"))
            taken << n;
    ASSERT_EQ(taken.size(), 2) << r.notices.join('\n').toStdString();
    EXPECT_TRUE(taken[0].startsWith("The login " + shared + " ")) << taken[0].toStdString();
    EXPECT_TRUE(taken[1].startsWith("The login " + ghost + " ")) << taken[1].toStdString();
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles u ON u.oid = m.member "
                      "WHERE u.rolname IN (?, ?)", { shared, ghost }), "0");
    // The people's logins keep their groups.
    EXPECT_EQ(checkPassword("clerk", "clerk password"), logon::CheckResult::Accepted);
    EXPECT_TRUE(logOnAs("boss", "boss password")->user().isAdmin);
    // The throwaway cluster leaves its postgres database open to every login.
    EXPECT_TRUE(r.notices.join('\n').contains("REVOKE CONNECT ON DATABASE postgres FROM PUBLIC;")) << r.notices.join('\n').toStdString();
}

TEST_F(WorkstationLoginTest, TheClerkDrawsANumberSavesARowWritesTheLogAndPrints)
{
    answerLogon("clerk", "clerk password");
    logon::clsCurrentUser user;
    user.ShowMain();
    for (const auto& m : ui::seam::messages())
        ADD_FAILURE() << m.text.toStdString();
    ASSERT_TRUE(user.Connected());
    db::Connection& ws = user.SQLConnection();
    EXPECT_EQ(ws.profile().user, login("clerk"));
    gConn = &ws;

    // A document number, drawn in the saving transaction, and the user log.
    QString number;
    {
        db::Transaction t(ws);
        number = numberseries::takeDocumentSeries(ws, QStringLiteral("REQUEST")).text;
        SaveUserLog(QStringLiteral("Drew request number ") + number); // a row with a generated key
        t.commit();
    }
    EXPECT_FALSE(number.isEmpty());
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFaUserLogs WHERE Remarks = ?", { "Drew request number " + number }), "1");

    // Rows of the hospital's work, and a report printed over the clerk's connection.
    ws.execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, PDeptHeadID, Status) VALUES ('1', 'NURSING SERVICE', '', 1)");
    ws.execute("INSERT INTO tbFADepartment (DeptID, Department, PDeptID, Status) VALUES ('7', 'DELIVERY ROOM', '1', 1)");
    ws.execute("UPDATE tbFADepartment SET Department = 'DELIVERY ROOM' WHERE DeptID = '7'");
    ui::setProgramFolder(tempFolder());
    QDir().mkpath(tempFolder() + "/Reports");
    QFile::copy(testsupport::builtReportsFolder() + "/ReportBuildFiles.rpt", tempFolder() + "/Reports/ReportBuildFiles.rpt");
    gReportsPath = tempFolder() + "\\Reports";
    const QString pdf = tempFolder() + "/workstation.pdf";
    reporting::setPrintOutputFile(pdf);
    OpenMainReport(gReportsPath + "\\ReportBuildFiles.rpt", { "2", "", "", "", "", "SAINT LUKE GENERAL HOSPITAL", "QUEZON CITY" });
    PrintReportDirect(false, 1);
    for (const auto& m : ui::seam::messages())
        ADD_FAILURE() << m.text.toStdString();
    EXPECT_TRUE(testsupport::pdfText(pdf).contains("DELIVERY ROOM"));
}

TEST_F(WorkstationLoginTest, TheProgramStartsAsThePersonsOwnLoginAndTheServerRefusesAWrongPassword)
{
    int shown = 0;
    ui::seam::onModal(QStringLiteral("frmLogon"), [&shown](QWidget* w) {
        auto* dlg = static_cast<logon::frmLogon*>(w);
        ++shown;
        dlg->txtUserName->setText("clerk");
        dlg->txtPassword->setText("boss password");
        testsupport::clickAtCentre(dlg->cmdOK); // refused: the dialog stays
        dlg->txtUserName->setText("nobody");
        dlg->txtPassword->setText("clerk password");
        testsupport::clickAtCentre(dlg->cmdOK);
        dlg->txtUserName->setText("clerk");
        dlg->txtPassword->setText("clerk password");
        testsupport::clickAtCentre(dlg->cmdOK);
    });
    Main();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ui::seam::messageTexts(), (QStringList{ "The user name or the password is wrong.",
                                                      "The user name or the password is wrong." }));
    ASSERT_NE(gUser, nullptr);
    EXPECT_EQ(gUser->UserID(), login("clerk"));
    EXPECT_TRUE(mdiRidovAdedu::exists());
    EXPECT_EQ(gEmployeeCode, "C001");
}

TEST_F(WorkstationLoginTest, AnAdministratorAddsAUserWhoLogsOnWithHisOwnPassword)
{
    logon::UserRecord nurse;
    nurse.loginName = "Nurse.Reyes";
    nurse.employeeCode = "N001";
    nurse.fullName = "Reyes, Ana";
    // A clerk may not: his login writes no user store and creates no login.
    {
        auto clerk = logOnAs("clerk", "clerk password");
        EXPECT_TRUE(testsupport::refusedByServer([&] { logon::UserStore(clerk->SQLConnection()).addUser(nurse, "nurse password 1"); }));
    }
    auto boss = logOnAs("boss", "boss password");
    ASSERT_TRUE(boss->user().isAdmin);
    db::Connection& c = boss->SQLConnection();
    {
        db::Transaction t(c);
        logon::UserStore(c).addUser(nurse, "nurse password 1");
        SetRightCodes(c, "N001", "FA", "A", "A", nurse.fullName);
        c.execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('N001', '4', '1')");
        t.commit();
    }
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM pg_catalog.pg_roles WHERE rolname = ?", { login("nurse.reyes") }), "1");
    auto n = logOnAs("nurse.reyes", "nurse password 1");
    ASSERT_TRUE(n->Connected());
    EXPECT_EQ(n->EmployeeCode(), "N001");
    EXPECT_FALSE(n->passwordChangeRequired());
    logOnAs("nurse.reyes", "nurse password 2", logon::CheckResult::Refused);
    // The new user is a clerk: his own login may not make him an administrator.
    EXPECT_TRUE(testsupport::refusedByServer([&] { n->SQLConnection().execute("UPDATE PASSWORD.tbLogonUsers SET IsAdmin = 1"); }));
}

TEST_F(WorkstationLoginTest, AUserChangesHisPasswordThroughTheServer)
{
    auto clerk = logOnAs("clerk", "clerk password");
    EXPECT_THROW(clerk->changePassword("short"), logon::LogonError);
    EXPECT_THROW(clerk->changePassword("clerk password"), logon::LogonError);
    clerk->changePassword("it's a new one");
    EXPECT_EQ(clerk->serverpassword(), "it's a new one");
    logOnAs("clerk", "clerk password", logon::CheckResult::Refused);
    EXPECT_TRUE(logOnAs("clerk", "it's a new one")->Connected());
    // The password is in no row: the server keeps it as its own verifier.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFaUserLogs WHERE Remarks LIKE '%new one%'"), "0");
}

// An older database: the user store kept Argon2id hashes and failure counts.
// The install gives each active user a login with a one-time password,
// removes the hashes, and the program asks for a new password at the first
// log-on.
TEST_F(WorkstationLoginTest, AnUpgradeGivesEachActiveUserALoginAndRemovesTheHashes)
{
    conn().execute("ALTER TABLE password.tblogonusers ADD COLUMN PasswordHash VARCHAR(255)");
    conn().execute("CREATE TABLE password.tblogonfailures (LoginKey VARCHAR(200) NOT NULL PRIMARY KEY, Failures INTEGER NOT NULL, "
                   "LastFailure TIMESTAMP)");
    conn().execute("INSERT INTO password.tblogonfailures VALUES ('cruz', 3, NULL)");
    const QString hash = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2g";
    conn().execute("INSERT INTO PASSWORD.tbLogonUsers (LoginKey, LoginName, EmployeeCode, FullName, PasswordHash, IsAdmin, "
                   "Active, Locked) VALUES ('cruz', 'Cruz', 'E010', 'Cruz, Juan', ?, 0, 1, 0), "
                   "('lee', 'Lee', 'E011', 'Lee, Ana', ?, 1, 1, 0), ('gone', 'Gone', 'E012', 'Gone, Al', ?, 0, 0, 0)",
                   { hash, hash, hash });
    setRightCodes("E010", "A", "A");
    // A database of that version is at no step.
    conn().execute("UPDATE tbSchemaVersion SET SchemaStep = NULL, SchemaVersion = 'a1b2c3d4e5f6'");
    const auto connects = [&](const QString& name, const QString& password) {
        db::ConnectionProfile p = database().profile();
        p.user = login(name);
        p.password = password;
        db::Connection c;
        try {
            c.open(p);
            return true;
        } catch (const db::DbError&) {
            return false;
        }
    };

    // A step after the logins' that fails leaves the hashes, the logins and
    // their groups as they were; the passwords handed over are withdrawn.
    QList<server::OneTimeLogin> kept;
    bool withdrawn = false;
    server::InstallOptions options;
    options.keepOneTimeLogins = [&](const QList<server::OneTimeLogin>& l) { kept = l; };
    options.dropOneTimeLogins = [&] { withdrawn = true; };
    {
        const int failing = server::latestSchemaStep() + 1;
        server::registerSchemaStep({ failing, "a step that fails", {}, {},
                                     [](server::SchemaStepContext& s) { s.exec("SELECT * FROM ridovadedu.no_such_table"); } });
        struct Unregister {
            int n;
            ~Unregister() { server::unregisterSchemaStep(n); }
        } unregister{ failing };
        EXPECT_THROW(server::installSchema(conn(), {}, options), db::DbError);
    }
    EXPECT_EQ(kept.size(), 2);
    EXPECT_TRUE(withdrawn);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM PASSWORD.tbLogonUsers WHERE PasswordHash = ?", { hash }), "3");
    EXPECT_EQ(valueOf("SELECT Failures FROM password.tblogonfailures WHERE LoginKey = 'cruz'"), "3");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM pg_catalog.pg_roles WHERE rolname IN (?, ?)", { login("cruz"), login("lee") }), "0");
    EXPECT_TRUE(connects("clerk", "clerk password"));
    EXPECT_TRUE(connects("boss", "boss password"));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles u ON u.oid = m.member "
                      "WHERE u.rolname = ?", { login("boss") }), "2");

    kept.clear();
    withdrawn = false;
    const server::InstallReport r = server::installSchema(conn(), {}, options);
    EXPECT_FALSE(withdrawn);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_EQ(kept[0].password, r.oneTimeLogins.value(0).password);
    EXPECT_TRUE(r.stepsApplied.contains(QStringLiteral("3: a login of the server for each active user, with a one-time password")))
        << r.stepsApplied.join('\n').toStdString();
    ASSERT_EQ(r.oneTimeLogins.size(), 2); // the active users without a login
    EXPECT_EQ(r.oneTimeLogins[0].loginName, "Cruz");
    EXPECT_EQ(r.oneTimeLogins[0].serverLogin, login("cruz"));
    EXPECT_EQ(r.oneTimeLogins[1].loginName, "Lee");
    EXPECT_EQ(r.oneTimeLogins[0].password.size(), 16);
    EXPECT_NE(r.oneTimeLogins[0].password, r.oneTimeLogins[1].password);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = 'password' "
                      "AND table_name = 'tblogonusers' AND column_name = 'passwordhash'"), "0");
    EXPECT_FALSE(conn().objectExists("PASSWORD.tbLogonFailures"));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM pg_catalog.pg_roles WHERE rolname = ?", { login("gone") }), "0");
    // Marked, in no group until the new password: then an administrator again.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles u ON u.oid = m.member "
                      "WHERE u.rolname = ?", { login("lee") }), "0");
    EXPECT_EQ(valueOf("SELECT IsAdministrator FROM PASSWORD.tbLogonPasswordChange WHERE LoginName = ?", { login("lee") }), "1");
    // A second install finds nothing to do.
    EXPECT_TRUE(server::installSchema(conn()).oneTimeLogins.isEmpty());

    // The first log-on asks for a password of his own, and the next does not.
    const QString oneTime = r.oneTimeLogins[0].password;
    answerLogon("Cruz", oneTime);
    ui::seam::answerText(QStringLiteral("cruz's own password"));
    ui::seam::answerText(QStringLiteral("cruz's own password"));
    logon::clsCurrentUser first;
    first.ShowMain();
    ASSERT_TRUE(first.Connected());
    ASSERT_EQ(ui::seam::prompts().size(), 2);
    EXPECT_TRUE(ui::seam::prompts()[0].text.startsWith("Your password was set by the administrator."));
    EXPECT_TRUE(ui::seam::messageTexts().contains("Your password was changed."));
    first.disconnect();
    logOnAs("Cruz", oneTime, logon::CheckResult::Refused);
    auto again = logOnAs("Cruz", "cruz's own password");
    EXPECT_FALSE(again->passwordChangeRequired());
    // Cancelling the change keeps the user out.
    ui::seam::reset();
    answerLogon("Lee", r.oneTimeLogins[1].password);
    ui::seam::answerText(std::nullopt);
    ui::seam::onModal(QStringLiteral("frmLogon"), [&](QWidget* w) {
        auto* dlg = static_cast<logon::frmLogon*>(w);
        dlg->txtUserName->setText("Lee");
        dlg->txtPassword->setText(r.oneTimeLogins[1].password);
        testsupport::clickAtCentre(dlg->cmdOK);
        testsupport::clickAtCentre(dlg->cmdCancel);
    });
    logon::clsCurrentUser lee;
    lee.ShowMain();
    EXPECT_FALSE(lee.Connected());
    EXPECT_TRUE(ui::seam::messageTexts().contains("Your password has to be changed before you may work."));
}

TEST_F(WorkstationLoginTest, AnOutOfDateDatabaseIsRefusedWithTheVersionAndTheCommand)
{
    conn().execute("UPDATE tbSchemaVersion SET SchemaVersion = 'a1b2c3d4e5f6'");
    logon::clsCurrentUser user;
    user.useProfile(database().profile());
    try {
        user.logOn("clerk", "clerk password");
        FAIL() << "an out-of-date database was opened";
    } catch (const logon::SchemaOutdatedError& e) {
        EXPECT_TRUE(e.message().contains("schema version a1b2c3d4e5f6")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(server::schemaVersion()));
        EXPECT_TRUE(e.message().contains("RidovAdedu --install-schema"));
    }
    // The log-on dialog shows it and stays open until cancelled.
    int shown = 0;
    ui::seam::onModal(QStringLiteral("frmLogon"), [&shown](QWidget* w) {
        auto* dlg = static_cast<logon::frmLogon*>(w);
        dlg->txtUserName->setText("clerk");
        dlg->txtPassword->setText("clerk password");
        testsupport::clickAtCentre(dlg->cmdOK);
        ++shown;
        testsupport::clickAtCentre(dlg->cmdCancel);
    });
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_TRUE(ui::seam::messages()[0].text.contains("RidovAdedu --install-schema"));
    // The administrator's install brings it up to date, and the clerk logs on.
    server::installSchema(conn());
    EXPECT_EQ(server::schemaStatus(conn()).state, server::SchemaStatus::Current);
    EXPECT_TRUE(logOnAs("clerk", "clerk password")->Connected());
}

TEST_F(WorkstationLoginTest, APersonsLoginCannotSetUpAnEmptyDatabaseAndSaysWhoCan)
{
    // A new, empty database on the server, open to the clerk's login.
    const QString empty = database().profile().database + "_empty";
    conn().execute(QStringLiteral("CREATE DATABASE %1").arg(empty));
    db::ConnectionProfile p = database().profile();
    p.database = empty;
    p.user = login("clerk");
    p.password = "clerk password";
    logon::clsCurrentUser user;
    ASSERT_NO_THROW(user.connect(p)); // nothing is installed on connecting
    EXPECT_TRUE(logon::UserStore(user.connection()).isEmpty());
    logon::UserRecord admin;
    admin.loginName = "first";
    admin.employeeCode = "A001";
    admin.fullName = "Santos, Maria";
    try {
        user.createFirstAdministrator("Saint Luke General Hospital", admin, "first password");
        ADD_FAILURE() << "a person's login installed the schema";
    } catch (const logon::LogonError& e) {
        EXPECT_TRUE(e.message().startsWith("The database has no tables of the program yet.")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("RidovAdedu --install-schema"));
    }
    EXPECT_FALSE(user.Connected());
    user.disconnect();
    conn().execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(empty));
}

// The README's server road: the database belongs to an owner who may make
// roles but is no superuser, and that owner installs the schema. The server
// refuses such an owner any clause about a superuser's attributes, even one
// that takes an attribute away.
TEST_F(WorkstationLoginTest, AnOwnerWhoIsNoSuperuserInstallsTheSchema)
{
    const QString base = database().profile().database;
    const QString owner = base + "_owner";
    const QString hospital = base + "_own";
    const QString group = m_group + "_own";
    conn().execute(QStringLiteral("CREATE ROLE %1 LOGIN CREATEROLE PASSWORD 'owner password'").arg(owner));
    conn().execute(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(hospital, owner));
    const testsupport::ScopeExit cleanUp([&] {
        conn().execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(hospital));
        conn().execute(QStringLiteral("DROP ROLE IF EXISTS %1_admin").arg(group));
        conn().execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(group));
        conn().execute(QStringLiteral("DROP OWNED BY %1").arg(owner));
        conn().execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(owner));
    });
    db::ConnectionProfile p = database().profile();
    p.database = hospital;
    p.user = owner;
    p.password = "owner password";
    {
        db::Connection asOwner;
        asOwner.open(p);
        server::InstallReport r;
        ASSERT_NO_THROW(r = server::installSchema(asOwner, group));
        EXPECT_EQ(r.workstationRole, group);
        EXPECT_EQ(server::schemaStatus(asOwner).state, server::SchemaStatus::Current);
        // A second install, as an upgrade runs it, finds the groups made.
        EXPECT_NO_THROW(server::installSchema(asOwner, group));
    }
    // Neither group holds an attribute of the server's.
    const QVariant holding = conn().scalar(
        QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname IN (?, ?) AND (rolsuper OR rolcreaterole OR "
                       "rolcreatedb OR rolreplication OR rolbypassrls OR rolcanlogin)"),
        { group, group + "_admin" });
    EXPECT_EQ(holding.toInt(), 0);
}

} // namespace
