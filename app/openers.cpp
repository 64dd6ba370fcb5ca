#include "openers.h"

#include "foundation/userRights.h"
#include "logon/clsCurrentUser.h"
#include "logon/serverlogin.h"
#include "server/rights.h"
#include "server/schema.h"

void installOpeners()
{
    logon::setInstallHook([](db::Connection& conn) { server::installSchema(conn); });
    logon::setSchemaCheckHook([](db::Connection& conn) {
        const server::SchemaStatus st = server::schemaStatus(conn);
        logon::SchemaCheck check;
        check.state = st.state == server::SchemaStatus::Current ? logon::SchemaCheck::Current
                    : st.state == server::SchemaStatus::Empty   ? logon::SchemaCheck::Empty
                                                                : logon::SchemaCheck::Outdated;
        check.message = st.message();
        return check;
    });
    logon::setServerGroupsHook([](db::Connection& conn) {
        const QString ws = server::workstationRole(conn);
        return ws.isEmpty() ? logon::ServerGroups{} : logon::ServerGroups{ ws, server::administratorsRole(ws) };
    });
    logon::setFirstAdministratorHook(
        [](db::Connection& conn, const logon::UserRecord& user) { GrantFirstAdministrator(conn, user); });
}
