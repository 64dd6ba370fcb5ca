#include "openers.h"

#include "foundation/userRights.h"
#include "logon/clsCurrentUser.h"
#include "server/schema.h"

void installOpeners()
{
    logon::setInstallHook([](db::Connection& conn) { server::installSchema(conn); });
    logon::setFirstAdministratorHook(
        [](db::Connection& conn, const logon::UserRecord& user) { GrantFirstAdministrator(conn, user); });
}
