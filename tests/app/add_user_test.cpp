/*
 * Runs the add-user, install-schema and help commands inside the test process, with typed answers
 * fed from a string, and checks exit codes, printed text and database rows. The console input is
 * shared state: each helper points it at a local stream and must reset it before that stream is
 * gone. One test goes on from the added user to the windows, where handlers for the modal forms
 * are registered before the menu entry opens them. Several expectations depend on the backend, as
 * SQLite has no server logins.
 */
#include "add_user.h"
#include "logon/console.h"
#include "logon/userstore.h"
#include "server/schema.h"
#include "support/logon_helpers.h"
#include "support/widgets.h"

#include <sstream>

using testsupport::LogonTest;

namespace {

// Starts each test with one administrator and one ordinary user. Neither gets a row in
// TBPASSWORDMAIN, which is why the refusal tests can expect a count of 0 there.
class AddUserTest : public LogonTest {
protected:
    void SetUp() override
    {
        LogonTest::SetUp();
        addLogonUser("admin", "A001", "Santos, Maria", "admin password", true);
        addLogonUser("clerk", "C001", "Cruz, Ben", "clerk password", false);
    }
    void TearDown() override
    {
        // Covers a run that ended in an exception, where the reset in run() was skipped and the
        // console would still point at a destroyed stream.
        logon::console::setInput(nullptr);
        LogonTest::TearDown();
    }
    // The input holds one answer per line: the administrator's name and password, then the new
    // log-on name, employee code, "Last, First", password and the two right codes. A blank line
    // leaves an answer empty.
    int run(const std::string& input)
    {
        std::istringstream in(input);
        logon::console::setInput(&in);
        const int rc = runAddUser({});
        logon::console::setInput(nullptr);
        return rc;
    }
};

TEST_F(AddUserTest, AnAdministratorAddsARequester)
{
    // The typed f is expected back as F, the blank second code as null, and the department as FA
    // although no answer gives one.
    EXPECT_EQ(run("admin\nadmin password\nmlopez\nR001\nLopez, Mario\nrequester pw\nf\n\n"), 0);
    EXPECT_EQ(rowsOf("SELECT EMPLOYEEID, DepartmentID, right_code1, right_code2, LastName, FirstName "
                     "FROM PASSWORD..TBPASSWORDMAIN WHERE EMPLOYEEID = 'R001'"),
              QStringList{ "R001|FA|F|<null>|Lopez|Mario" });
    const auto u = logon::UserStore(conn()).findByLogin("mlopez");
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->employeeCode, "R001");
    EXPECT_FALSE(u->isAdmin);
    EXPECT_EQ(checkPassword("mlopez", "requester pw"), logon::CheckResult::Accepted);
    // Only this backend is asked for a stored hash; the check is that the typed password does not
    // appear in it.
    if (backend() == db::Backend::SQLite) {
        EXPECT_FALSE(valueOf("SELECT PasswordHash FROM PASSWORD.tbLogonUsers WHERE LoginKey = 'mlopez'").contains("requester pw"));
    }
}

// The employee has right codes before he has a log-on. Exactly one row is expected afterwards, so
// a second row beside the old one would fail as well as unchanged codes.
TEST_F(AddUserTest, ExistingRightCodesOfTheEmployeeAreReplaced)
{
    setRightCodes("R002", "U", "U");
    EXPECT_EQ(run("admin\nadmin password\nrgomez\nR002\nGomez, Rita\nanother pw1\nA\nS\n"), 0);
    EXPECT_EQ(rowsOf("SELECT right_code1, right_code2 FROM PASSWORD..TBPASSWORDMAIN WHERE EMPLOYEEID = 'R002'"),
              QStringList{ "A|S" });
}

TEST_F(AddUserTest, OnlyAnAdministratorWithTheRightPasswordMayAddUsers)
{
    // Both scripts go on with a full set of answers, so the refusal must come from the
    // administrator's log-on: first a wrong password, then a correct one of a user who is no
    // administrator.
    EXPECT_EQ(run("admin\nwrong\nx\nX001\nX, Y\nxxxxxxxx\nF\n\n"), 1);
    EXPECT_EQ(run("clerk\nclerk password\nx\nX001\nX, Y\nxxxxxxxx\nF\n\n"), 1);
    EXPECT_FALSE(logon::UserStore(conn()).findByLogin("x").has_value());
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM PASSWORD..TBPASSWORDMAIN"), "0");
}

// Each script spoils one entry and must end with 1. The name newone can be used three times
// because a refused run leaves nothing behind, which the two checks at the end confirm for all
// four runs.
TEST_F(AddUserTest, RefusedEntriesAddNothing)
{
    EXPECT_EQ(run("admin\nadmin password\nclerk\nX001\nX, Y\nlong enough\nF\n\n"), 1); // log-on name taken
    EXPECT_EQ(run("admin\nadmin password\nnewone\nX001\nX, Y\nshort\nF\n\n"), 1);       // password too short
    EXPECT_EQ(run("admin\nadmin password\nnewone\nX001\nX, Y\nlong enough\n\n\n"), 1);   // no right code 1
    EXPECT_EQ(run("admin\nadmin password\nnewone\n"), 1);                                 // input ends
    EXPECT_FALSE(logon::UserStore(conn()).findByLogin("newone").has_value());
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM PASSWORD..TBPASSWORDMAIN"), "0");
}

} // namespace

namespace {

// The statement shown for the server's login works as shown, for a log-on
// name that is no plain identifier.
TEST_F(AddUserTest, ADottedNameGetsItsOwnLoginOfTheServer)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "the embedded database has no logins";
    testing::internal::CaptureStdout();
    const int rc = run("admin\nadmin password\nm.santos\nR002\nSantos, Mila\nrequester pw\nf\n\n");
    // The captured text is fetched before the first assertion, so the capture has ended even when
    // the test stops there, and the text can serve as the failure message.
    const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout());
    ASSERT_EQ(rc, 0) << printed.toStdString();
    // The server login joins the log-on name and the database name: in a database called demo it
    // would be m.santos@demo. The user himself still logs on as m.santos.
    const QString login = "m.santos@" + database().profile().database;
    EXPECT_TRUE(printed.contains("The user logs on with his own login of the server, " + login + ".")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("requester pw"));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM pg_catalog.pg_roles WHERE rolname = ?", { login }), "1");
    EXPECT_EQ(checkPassword("m.santos", "requester pw"), logon::CheckResult::Accepted);
}

} // namespace

#include "procurement/requisitions/frmRIVDetail.h"
#include "procurement/requisitions/frmRIVHeader.h"
#include "foundation/mod_Main.h"
#include "shell/mfrmRequestsForm.h"
#include "support/search_window.h"
#include "ui/seam.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

namespace {

// A requester added here logs on, and from his requests window saves a
// purchase request: his set of access codes offers the list's New.
TEST_F(AddUserTest, ARequesterAddedHereSavesAPurchaseRequest)
{
    // The hospital's employee list has him in his department.
    conn().execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode, DepartmentCode) "
                   "VALUES ('R001', 'LOPEZ', 'MARIO', '', '1', 'D01')");
    // The rows refer to one another: D01 is the department code of the employee above, and the
    // item's UomID 1 is the unit inserted here. The item's name is what the picker is answered
    // with later.
    conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, PDeptHeadID, Status) VALUES ('D01', 'RADIOLOGY', NULL, 1)");
    conn().execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('1', 'UNIT', 1)");
    conn().execute("INSERT INTO tbFAMaster (ItemCode, Item, Specification, UomID, ItemType, Active, UnitCost) "
                   "VALUES ('1', 'X-RAY MACHINE', '500mA', '1', '1', 1, 100000)");
    testing::internal::CaptureStdout();
    const int rc = run("admin\nadmin password\nmlopez\nR001\nLopez, Mario\nrequester pw\nF\n\n\n");
    const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout());
    ASSERT_EQ(rc, 0) << printed.toStdString();
    EXPECT_TRUE(printed.contains("He holds the access codes of a requester: 23, 24, 26.")) << printed.toStdString();
    // The stored codes must be the three the command printed, and no others may be granted.
    EXPECT_EQ(rowsOf("SELECT AccessID FROM access WHERE UserID = 'R001' AND CanAccess = '1' ORDER BY AccessID"),
              (QStringList{ "23", "24", "26" }));

    answerLogon("mlopez", "requester pw");
    Main();
    // Stops the test if the log-on did not lead to the requests window, since its instance is used
    // below.
    ASSERT_TRUE(mfrmRequestsForm::exists());
    bool newOffered = false;
    // Registered before the menu entry is triggered, because a modal form would otherwise hold up
    // the test with nobody to answer it. The list is closed even when New is hidden, so that case
    // ends in a failed expectation and not in a hang.
    ui::seam::onModal("frmRIVHeader", [&](QWidget* w) {
        auto* list = static_cast<frmRIVHeader*>(w);
        for (QAction* a : list->Toolbar1->actions())
            if (a->objectName() == "NEW")
                newOffered = a->isVisible();
        if (newOffered)
            list->Toolbar1_ButtonClick("NEW");
        list->close();
    });
    ui::seam::onModal("frmRIVDetail", [&](QWidget* w) {
        auto* f = static_cast<frmRIVDetail*>(w);
        // The picker's answer has to be ready before the click that opens it, and likewise the Yes
        // before the click on Save.
        testsupport::answerNextPick("X-RAY MACHINE");
        testsupport::clickAtCentre(f->cmdItem);
        f->txtQuantity->setText("2");
        testsupport::clickAtCentre(f->cmdAdd);
        ui::seam::answer(ui::vbYes);
        testsupport::clickAtCentre(f->cmdSave);
    });
    mfrmRequestsForm::instance().mnuPurchReq->trigger();
    EXPECT_TRUE(newOffered);
    EXPECT_TRUE(ui::seam::messageTexts().contains("The request has been successfully saved."))
        << ui::seam::messageTexts().join('\n').toStdString();
    // Both columns hold the employee code R001, not the log-on name mlopez.
    EXPECT_EQ(rowsOf("SELECT RequisitionerID, UserID FROM tbFARIVHeader"), QStringList{ "R001|R001" });
}

} // namespace

namespace {

// The commands as a new workstation runs them: the database named by the
// options, else by the PostgreSQL client's variables; the command says which
// database it works on, and asks the owner's password without an alarm.
class CommandRoadTest : public testsupport::LogonTest {
protected:
    struct Run {
        int rc;
        QString out, err;
    };
    // Puts the program name and the command in front of the options, as on a real command line.
    // Both output streams are captured, and fetching them ends the capture, so that a test can
    // call this more than once.
    Run install(const QStringList& options, const std::string& input = {})
    {
        std::istringstream in(input);
        logon::console::setInput(&in);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const int rc = runInstallSchema(QStringList{ "RidovAdedu", "--install-schema" } + options);
        Run r{ rc, QString::fromStdString(testing::internal::GetCapturedStdout()),
               QString::fromStdString(testing::internal::GetCapturedStderr()) };
        logon::console::setInput(nullptr);
        return r;
    }
    // Sets an environment variable for the test's length.
    void setVariable(const char* name, const QByteArray& value)
    {
        // The old value is noted before the change. Only the pointer to the name is kept, so the
        // name must outlive the test, as a string literal does. A null value removes the variable,
        // whereas an empty one sets it to nothing.
        m_saved.append({ name, qgetenv(name), qEnvironmentVariableIsSet(name) });
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    void TearDown() override
    {
        logon::console::setInput(nullptr);
        // Undone in reverse, so that a variable set twice ends with its first saved value: saved
        // as old, then A, it is put back to A and then to old. This comes before the base class
        // tears down, which then runs in the original environment.
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it)
            it->wasSet ? qputenv(it->name, it->value) : qunsetenv(it->name);
        LogonTest::TearDown();
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        // Needed because qgetenv gives an empty value both for a variable that is empty and for
        // one that is not set.
        bool wasSet;
    };
    QList<Saved> m_saved;
};

TEST_F(CommandRoadTest, HelpListsTheCommands)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(runHelp(), 0);
    const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
    for (const char* command : { "--install-schema", "--add-user", "--unlock-user", "--set-system-access", "--import",
                                 "--render-report", "--data-folder", "--host", "PGDATABASE" })
        EXPECT_TRUE(out.contains(QLatin1String(command))) << command;
}

TEST_F(CommandRoadTest, TheOptionsNameTheDatabaseAndThePasswordIsAskedWithoutAnAlarm)
{
    // With SQLite the option names a folder, not a server. The database file must turn up in that
    // folder, which shows that the option was followed and not just printed.
    if (backend() == db::Backend::SQLite) {
        const QString folder = tempFolder() + "/another";
        const Run r = install({ "--data-folder", folder });
        ASSERT_EQ(r.rc, 0) << (r.out + r.err).toStdString();
        EXPECT_TRUE(r.out.startsWith("Installing the schema of Embedded database in " + QDir::toNativeSeparators(folder)))
            << r.out.toStdString();
        EXPECT_TRUE(QFile::exists(folder + "/RidovAdedu.db"));
        return;
    }
    const db::ConnectionProfile p = database().profile();
    // A login of the server whose password only the person typing knows.
    const QString login = QStringLiteral("ra_cmd_%1").arg(QCoreApplication::applicationPid());
    conn().execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'its own password'").arg(login));
    // Drops the role whichever way the test ends, an exception included, so that none is left on
    // the server.
    struct Drop {
        db::Connection& c;
        QString role;
        ~Drop() { c.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role)); }
    } drop{ conn(), login };
    // Takes away the places from which the PostgreSQL client could get a password unasked: the
    // variable is removed and the password file named here does not exist. The command then has to
    // ask on the console.
    setVariable("PGPASSWORD", QByteArray());
    setVariable("PGPASSFILE", QFile::encodeName(tempFolder() + "/no-such-pgpass"));
    QStringList options{ "--database", p.database, "--user", login };
    // Host and port are passed only when the fixture's profile has them; otherwise the client's
    // own defaults apply.
    if (!p.host.isEmpty())
        options << "--host" << p.host;
    if (p.port > 0)
        options << "--port" << QString::number(p.port);
    const Run r = install(options, "its own password\n");
    const QString said = r.out + r.err;
    EXPECT_TRUE(r.out.startsWith("Installing the schema of PostgreSQL database " + p.database)) << said.toStdString();
    EXPECT_TRUE(r.out.contains(" as " + login + ".")) << said.toStdString();
    // These messages would come from a first attempt without a password. Such a failure is a
    // reason to ask, and must not be shown to the user.
    EXPECT_FALSE(said.contains("cannot be opened")) << said.toStdString();
    EXPECT_FALSE(said.contains("no password supplied")) << said.toStdString();
    EXPECT_FALSE(said.contains("password authentication failed")) << said.toStdString();
    // Connected with the typed password, the login without the owner's rights installs nothing.
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.err.contains("The schema was not installed")) << said.toStdString();
    // A wrong one is the server's refusal.
    const Run wrong = install(options, "not the password\n");
    // Both runs end with 1, so the exit code cannot tell them apart; the error text shows which of
    // them the server turned away at the log-on.
    EXPECT_EQ(wrong.rc, 1);
    EXPECT_TRUE(wrong.err.contains("password authentication failed")) << (wrong.out + wrong.err).toStdString();
}

} // namespace
