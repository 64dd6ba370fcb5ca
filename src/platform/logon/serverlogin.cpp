/*
 * Manages the PostgreSQL logins that stand for the program's users, and reads what a refused
 * connection means. Creating a login and changing a password both compute the verifier on this
 * side and hand it to functions in the server's password schema, through a wrapper that keeps the
 * statement out of errors. The group roles come from a hook that must be set before they are asked
 * for.
 */
#include "logon/serverlogin.h"

#include "db/connection.h"
#include "db/dberror.h"

namespace logon {

namespace {
ServerGroupsHook& groupsHook()
{
    static ServerGroupsHook h;
    return h;
}

// A statement that carries a password verifier: a failure tells the
// engine's words and not the statement.
void runQuietly(db::Connection& conn, const QString& sql, const QVariantList& params)
{
    try {
        conn.query(sql, params);
    } catch (const db::DbError& e) {
        // The empty second argument stands where the statement would be; kind, SQLSTATE and engine
        // code are kept so that callers can still tell errors apart.
        throw db::DbError(e.message(), {}, e.kind(), e.sqlState(), e.engineCode());
    }
}
} // namespace

QString serverLoginName(const QString& loginName, const QString& database)
{
    // Both parts are trimmed and lowered: " Clerk" in RidovAdedu gives clerk@ridovadedu.
    return loginName.trimmed().toLower() + QLatin1Char('@') + database.trimmed().toLower();
}

void setServerGroupsHook(ServerGroupsHook hook) { groupsHook() = std::move(hook); }

ServerGroups serverGroups(db::Connection& conn)
{
    ServerGroups g;
    // Without a hook both names stay empty, which ends in the same error as a database without
    // groups.
    if (groupsHook())
        g = groupsHook()(conn);
    if (g.workstation.isEmpty() || g.administrators.isEmpty())
        throw LogonError(QStringLiteral("The database has no group roles for its logins yet. An administrator creates them "
                                        "with the command: RidovAdedu --install-schema"));
    return g;
}

void createServerLogin(db::Connection& conn, const UserRecord& user, const QString& password, bool mustChange)
{
    const QString role = serverLoginName(user.loginName, conn.scalar(QStringLiteral("SELECT current_database()")).toString());
    // PostgreSQL cuts names at 63 bytes, so the UTF-8 length counts, not the characters. A log-on
    // name of 60 ASCII letters passes the user store's limit, but with @ridovadedu makes 71 bytes
    // and is refused here.
    if (role.toUtf8().size() > 63)
        throw LogonError(QStringLiteral("The log-on name %1 is too long for a login of the server (with the database's "
                                        "name at most 63 bytes).").arg(user.loginName.trimmed()));
    if (conn.query(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ?"), { role }).recordCount() > 0)
        throw LogonError(QStringLiteral("The server already has a login %1.").arg(role));
    // The server's login function makes it and gives its groups; the
    // administrators' group has no right to make roles itself.
    runQuietly(conn, QStringLiteral("SELECT password.ra_create_login(?, ?, ?, ?, ?)"),
               { role, conn.passwordVerifier(password, role), user.active && !user.locked, user.isAdmin, mustChange });
}

void changeOwnServerPassword(db::Connection& conn, const QString& newPassword)
{
    // session_user is the login that connected, and stays so under SET ROLE, where current_user
    // would change.
    const QString me = conn.scalar(QStringLiteral("SELECT session_user")).toString();
    runQuietly(conn, QStringLiteral("SELECT password.ra_change_own_password(?)"), { conn.passwordVerifier(newPassword, me) });
}

bool serverPasswordChangeRequired(db::Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT password.ra_password_change_required()")).toBool();
}

ServerRefusal serverRefusal(const db::DbError& e)
{
    if (e.kind() != db::ErrorKind::Refused)
        return ServerRefusal::None;
    if (e.sqlState() == QLatin1String("28000"))
        return ServerRefusal::NotPermitted;
    if (e.sqlState() == QLatin1String("28P01") || e.sqlState().isEmpty())
        return ServerRefusal::WrongPassword;
    // Other refusals say nothing about the password, so the log-on must not report them as a wrong
    // one.
    return ServerRefusal::None;
}

} // namespace logon
