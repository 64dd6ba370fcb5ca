/*
 * Hands the database and log-on layers callbacks into the schema, rights and message box code
 * above them. Nothing is installed or checked here: the hooks run when those layers call them, so
 * they must be set before a log-on.
 */
#include "openers.h"

#include "foundation/userRights.h"
#include "logon/clsCurrentUser.h"
#include "logon/serverlogin.h"
#include "server/rights.h"
#include "server/schema.h"
#include "db/connection.h"
#include "ui/msgbox.h"

#include <QApplication>

void installOpeners()
{
    // A lost connection to the server, opened again, is told once.
    db::Connection::setConnectionNotice([](const QString& text) { ui::MsgBox(text, ui::vbInformation); });
    // A blocked upgrade is only shown, and the log-on goes on, when the database is embedded and a
    // QApplication exists. A server or a console command gets the exception again.
    logon::setInstallHook([](db::Connection& conn) {
        try {
            server::installSchema(conn);
        } catch (const server::UpgradeBlockedError& e) {
            // The embedded database stays as it was, and its administrator logs
            // on to mend the rows the message names.
            if (conn.backend() != db::Backend::SQLite || !qobject_cast<QApplication*>(QCoreApplication::instance()))
                throw;
            ui::MsgBox(e.message(), ui::vbExclamation);
        }
    });
    logon::setSchemaCheckHook([](db::Connection& conn) {
        const server::SchemaStatus st = server::schemaStatus(conn);
        logon::SchemaCheck check;
        // Any state besides Current and Empty counts as Outdated.
        check.state = st.state == server::SchemaStatus::Current ? logon::SchemaCheck::Current
                    : st.state == server::SchemaStatus::Empty   ? logon::SchemaCheck::Empty
                                                                : logon::SchemaCheck::Outdated;
        check.message = st.message();
        return check;
    });
    logon::setServerGroupsHook([](db::Connection& conn) {
        const QString ws = server::workstationRole(conn);
        // The administrators' role is derived from the workstation role, so without that both stay
        // empty.
        return ws.isEmpty() ? logon::ServerGroups{} : logon::ServerGroups{ ws, server::administratorsRole(ws) };
    });
    logon::setFirstAdministratorHook(
        [](db::Connection& conn, const logon::UserRecord& user) { GrantFirstAdministrator(conn, user); });
}
