// A workstation as a hospital runs it on PostgreSQL: its database login may
// read and write rows but not change the schema. It logs on, draws a
// document number, saves a row and prints a report; an out-of-date database
// is refused with the version and the administrator's command.
#include "db/dberror.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Main.h"
#include "foundation/mod_Report.h"
#include "foundation/numberseries.h"
#include "logon/connectionprofile.h"
#include "logon/logondialogs.h"
#include "reporting/printing.h"
#include "server/schema.h"
#include "shell/mdiRidovAdedu.h"
#include "support/logon_helpers.h"
#include "support/reports.h"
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
            GTEST_SKIP() << "database logins and group roles are PostgreSQL's";
        static int serial = 0;
        const QString suffix = QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
        m_group = "ra_wsgroup_" + suffix;
        m_login = "ra_wslogin_" + suffix;
        // The administrator's install names the group role; the login is one of its members.
        const server::InstallReport r = server::installSchema(conn(), m_group);
        EXPECT_EQ(r.workstationRole, m_group);
        conn().execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE %3").arg(m_login, kPassword, m_group));
        m_rolesMade = true;

        addLogonUser("clerk", "C001", "Cruz, Ben", "clerk password");
        setRightCodes("C001", "A", "A");
        m_profile = database().profile();
        m_profile.user = m_login;
        m_profile.password = kPassword;
    }
    void TearDown() override
    {
        reporting::setPrintOutputFile(QString());
        m_user.reset();
        gConn = &conn();
        const bool drop = m_rolesMade;
        LogonTest::TearDown(); // drops the test database, and with it the grants
        if (drop) {
            db::Connection admin;
            db::ConnectionProfile p = m_profile;
            p.user = qEnvironmentVariable("PGUSER");
            p.password = qEnvironmentVariable("PGPASSWORD");
            p.database = qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres"));
            admin.open(p);
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_login));
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_group));
        }
    }
    // The workstation's component, logged on through its dialog.
    logon::clsCurrentUser& logOnAsWorkstation()
    {
        logon::saveProfile(m_profile);
        m_user = std::make_unique<logon::clsCurrentUser>();
        ui::seam::onModal(QStringLiteral("frmLogon"), [](QWidget* w) {
            auto* dlg = static_cast<logon::frmLogon*>(w);
            dlg->txtUserName->setText("clerk");
            dlg->txtPassword->setText("clerk password");
            dlg->txtServerPassword->setText(kPassword);
            dlg->cmdOK->click();
        });
        m_user->ShowMain();
        return *m_user;
    }

    static constexpr const char* kPassword = "workstation pw 1";
    QString m_group, m_login;
    bool m_rolesMade = false;
    db::ConnectionProfile m_profile;
    std::unique_ptr<logon::clsCurrentUser> m_user;
};

TEST_F(WorkstationLoginTest, LogsOnDrawsANumberSavesARowAndPrints)
{
    logon::clsCurrentUser& user = logOnAsWorkstation();
    for (const auto& m : ui::seam::messages())
        ADD_FAILURE() << m.text.toStdString();
    ASSERT_TRUE(user.Connected());
    db::Connection& ws = user.SQLConnection();
    EXPECT_EQ(ws.profile().user, m_login);
    // The login really has row rights only.
    EXPECT_THROW(ws.execute("CREATE TABLE ridovadedu.tbNotAllowed (x INTEGER)"), db::DbError);
    gConn = &ws;

    // A document number, drawn in the saving transaction.
    QString number;
    {
        db::Transaction t(ws);
        number = numberseries::takeDocumentSeries(ws, QStringLiteral("REQUEST")).text;
        SaveUserLog(QStringLiteral("Drew request number ") + number); // a row with a generated key
        t.commit();
    }
    EXPECT_FALSE(number.isEmpty());
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFaUserLogs WHERE Remarks = ?", { "Drew request number " + number }), "1");

    // A report printed over the workstation's connection.
    ws.execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, PDeptHeadID, Status) VALUES ('1', 'NURSING SERVICE', '', 1)");
    ws.execute("INSERT INTO tbFADepartment (DeptID, Department, PDeptID, Status) VALUES ('7', 'DELIVERY ROOM', '1', 1)");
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

TEST_F(WorkstationLoginTest, TheProgramStartsAsTheWorkstationLogin)
{
    logon::saveProfile(m_profile);
    ui::seam::onModal(QStringLiteral("frmLogon"), [](QWidget* w) {
        auto* dlg = static_cast<logon::frmLogon*>(w);
        dlg->txtUserName->setText("clerk");
        dlg->txtPassword->setText("clerk password");
        dlg->txtServerPassword->setText(kPassword);
        dlg->cmdOK->click();
    });
    Main();
    for (const auto& m : ui::seam::messages())
        ADD_FAILURE() << m.text.toStdString();
    ASSERT_NE(gUser, nullptr);
    EXPECT_EQ(gUser->UserID(), m_login);
    EXPECT_TRUE(mdiRidovAdedu::exists());
    EXPECT_EQ(gEmployeeCode, "C001");
}

TEST_F(WorkstationLoginTest, AnOutOfDateDatabaseIsRefusedWithTheVersionAndTheCommand)
{
    conn().execute("UPDATE tbSchemaVersion SET SchemaVersion = 'a1b2c3d4e5f6'");
    logon::clsCurrentUser user;
    try {
        user.connect(m_profile);
        FAIL() << "an out-of-date database was opened";
    } catch (const logon::SchemaOutdatedError& e) {
        EXPECT_TRUE(e.message().contains("schema version a1b2c3d4e5f6")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(server::schemaVersion()));
        EXPECT_TRUE(e.message().contains("RidovAdedu --install-schema"));
    }
    // The log-on dialog shows it and stays open until cancelled.
    logon::saveProfile(m_profile);
    int shown = 0;
    ui::seam::onModal(QStringLiteral("frmLogon"), [&shown](QWidget* w) {
        auto* dlg = static_cast<logon::frmLogon*>(w);
        dlg->txtUserName->setText("clerk");
        dlg->txtPassword->setText("clerk password");
        dlg->txtServerPassword->setText(kPassword);
        dlg->cmdOK->click();
        ++shown;
        dlg->cmdCancel->click();
    });
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_TRUE(ui::seam::messages()[0].text.contains("RidovAdedu --install-schema"));
    // The administrator's install brings it up to date, and the workstation logs on.
    server::installSchema(conn());
    EXPECT_EQ(server::schemaStatus(conn()).state, server::SchemaStatus::Current);
    ui::seam::reset();
    EXPECT_TRUE(logOnAsWorkstation().Connected());
}

TEST_F(WorkstationLoginTest, AWorkstationLoginCannotSetUpAnEmptyDatabaseAndSaysWhoCan)
{
    // A new, empty database on the server, open to the login.
    const QString empty = database().profile().database + "_empty";
    conn().execute(QStringLiteral("CREATE DATABASE %1").arg(empty));
    db::ConnectionProfile p = m_profile;
    p.database = empty;
    logon::clsCurrentUser user;
    ASSERT_NO_THROW(user.connect(p)); // nothing is installed on connecting
    EXPECT_TRUE(logon::UserStore(user.connection()).isEmpty());
    logon::UserRecord admin;
    admin.loginName = "first";
    admin.employeeCode = "A001";
    admin.fullName = "Santos, Maria";
    try {
        user.createFirstAdministrator("Saint Luke General Hospital", admin, "first password");
        ADD_FAILURE() << "a row-rights login installed the schema";
    } catch (const logon::LogonError& e) {
        EXPECT_TRUE(e.message().startsWith("The database has no tables of the program yet.")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("RidovAdedu --install-schema"));
    }
    EXPECT_FALSE(user.Connected());
    user.disconnect();
    conn().execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(empty));
}

} // namespace
