/*
 * Feeds typed answers to the console command that stores the reserved user ID and its code, then
 * reads the stored settings back. Each run() supplies four lines in the order the command asks:
 * user name, password, reserved ID, code. A refused run returns 1 and must store nothing, while an
 * accepted one returns 0 and keeps the code only as a hash.
 */
#include "logon/console.h"
#include "logon/passwordhash.h"
#include "shell/settings_data.h"
#include "support/logon_helpers.h"
#include "system_access.h"

#include <sstream>

using testsupport::LogonTest;

namespace {

class SystemAccessTest : public LogonTest {
protected:
    void SetUp() override
    {
        LogonTest::SetUp();
        addLogonUser("admin", "A001", "Santos, Maria", "admin password", true);
        addLogonUser("clerk", "C001", "Cruz, Ben", "clerk password", false);
    }
    int run(const std::string& input)
    {
        std::istringstream in(input);
        // The console keeps a pointer to this local stream, so it is reset before the stream goes
        // out of scope.
        logon::console::setInput(&in);
        const int rc = runSetSystemAccess({});
        logon::console::setInput(nullptr);
        return rc;
    }
};

TEST_F(SystemAccessTest, AnAdministratorSetsTheReservedIdAndTheCodeAsAHash)
{
    EXPECT_EQ(run("clerk\nclerk password\nSYS\nsecret code\n"), 1);
    EXPECT_EQ(run("admin\nadmin password\n\nsecret code\n"), 1); // no reserved ID
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFASystemAccess"), "0");

    EXPECT_EQ(run("admin\nadmin password\nSYSADMIN\nsecret code\n"), 0);
    settingsdata::SystemAccess a = settingsdata::systemAccess(conn());
    EXPECT_EQ(a.reservedUserId, "SYSADMIN");
    EXPECT_FALSE(a.codeHash.contains("secret code"));
    EXPECT_TRUE(logon::verifyPassword(a.codeHash, "secret code"));

    EXPECT_EQ(run("admin\nadmin password\nROOT\nnew code\n"), 0); // replaced, not added
    a = settingsdata::systemAccess(conn());
    EXPECT_EQ(a.reservedUserId, "ROOT");
    EXPECT_TRUE(logon::verifyPassword(a.codeHash, "new code"));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFASystemAccess"), "2");
}

} // namespace
