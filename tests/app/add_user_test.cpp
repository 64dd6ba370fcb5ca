#include "add_user.h"
#include "logon/console.h"
#include "logon/userstore.h"
#include "server/schema.h"
#include "support/logon_helpers.h"

#include <sstream>

using testsupport::LogonTest;

namespace {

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
        logon::console::setInput(nullptr);
        LogonTest::TearDown();
    }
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
    EXPECT_EQ(run("admin\nadmin password\nmlopez\nR001\nLopez, Mario\nrequester pw\nf\n\n"), 0);
    EXPECT_EQ(rowsOf("SELECT EMPLOYEEID, DepartmentID, right_code1, right_code2, LastName, FirstName "
                     "FROM PASSWORD..TBPASSWORDMAIN WHERE EMPLOYEEID = 'R001'"),
              QStringList{ "R001|FA|F|<null>|Lopez|Mario" });
    const auto u = logon::UserStore(conn()).findByLogin("mlopez");
    ASSERT_TRUE(u.has_value());
    EXPECT_EQ(u->employeeCode, "R001");
    EXPECT_FALSE(u->isAdmin);
    EXPECT_EQ(checkPassword("mlopez", "requester pw"), logon::CheckResult::Accepted);
    if (backend() == db::Backend::SQLite)
        EXPECT_FALSE(valueOf("SELECT PasswordHash FROM PASSWORD.tbLogonUsers WHERE LoginKey = 'mlopez'").contains("requester pw"));
}

TEST_F(AddUserTest, ExistingRightCodesOfTheEmployeeAreReplaced)
{
    setRightCodes("R002", "U", "U");
    EXPECT_EQ(run("admin\nadmin password\nrgomez\nR002\nGomez, Rita\nanother pw1\nA\nS\n"), 0);
    EXPECT_EQ(rowsOf("SELECT right_code1, right_code2 FROM PASSWORD..TBPASSWORDMAIN WHERE EMPLOYEEID = 'R002'"),
              QStringList{ "A|S" });
}

TEST_F(AddUserTest, OnlyAnAdministratorWithTheRightPasswordMayAddUsers)
{
    EXPECT_EQ(run("admin\nwrong\nx\nX001\nX, Y\nxxxxxxxx\nF\n\n"), 1);
    EXPECT_EQ(run("clerk\nclerk password\nx\nX001\nX, Y\nxxxxxxxx\nF\n\n"), 1);
    EXPECT_FALSE(logon::UserStore(conn()).findByLogin("x").has_value());
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM PASSWORD..TBPASSWORDMAIN"), "0");
}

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
    const QString printed = QString::fromStdString(testing::internal::GetCapturedStdout());
    ASSERT_EQ(rc, 0) << printed.toStdString();
    const QString login = "m.santos@" + database().profile().database;
    EXPECT_TRUE(printed.contains("The user logs on with his own login of the server, " + login + ".")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("requester pw"));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM pg_catalog.pg_roles WHERE rolname = ?", { login }), "1");
    EXPECT_EQ(checkPassword("m.santos", "requester pw"), logon::CheckResult::Accepted);
}

} // namespace
