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

const QString kChangeMark = QStringLiteral("ridovadedu.password_change");

// A statement that carries a password verifier: a failure tells the
// engine's words and not the statement.
void executeQuietly(db::Connection& conn, const QString& sql)
{
    try {
        conn.execute(sql);
    } catch (const db::DbError& e) {
        throw db::DbError(e.message());
    }
}
} // namespace

QString serverLoginName(const QString& loginName, const QString& database)
{
    return loginName.trimmed().toLower() + QLatin1Char('@') + database.trimmed().toLower();
}

void setServerGroupsHook(ServerGroupsHook hook) { groupsHook() = std::move(hook); }

ServerGroups serverGroups(db::Connection& conn)
{
    ServerGroups g;
    if (groupsHook())
        g = groupsHook()(conn);
    if (g.workstation.isEmpty() || g.administrators.isEmpty())
        throw LogonError(QStringLiteral("The database has no group roles for its logins yet. An administrator creates them "
                                        "with the command: RidovAdedu --install-schema"));
    return g;
}

void createServerLogin(db::Connection& conn, const UserRecord& user, const QString& password, const ServerGroups& groups,
                       bool mustChange)
{
    const QString role = serverLoginName(user.loginName, conn.scalar(QStringLiteral("SELECT current_database()")).toString());
    if (role.toUtf8().size() > 63)
        throw LogonError(QStringLiteral("The log-on name %1 is too long for a login of the server (with the database's "
                                        "name at most 63 bytes).").arg(user.loginName.trimmed()));
    if (conn.query(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ?"), { role }).recordCount() > 0)
        throw LogonError(QStringLiteral("The server already has a login %1.").arg(role));
    db::Transaction t(conn);
    const QString quoted = conn.quotedIdentifier(role);
    const QString ws = conn.quotedIdentifier(groups.workstation);
    const QString admins = conn.quotedIdentifier(groups.administrators);
    // An administrator creates logins as the administrators' group, whose
    // right that is (a role's attributes pass to no member).
    const db::Recordset me =
        conn.query(QStringLiteral("SELECT rolsuper, rolcreaterole FROM pg_catalog.pg_roles WHERE rolname = current_user"));
    const bool asGroup = !me.field(QStringLiteral("rolsuper")).toBool() && !me.field(QStringLiteral("rolcreaterole")).toBool();
    if (asGroup)
        conn.execute(QStringLiteral("SET LOCAL ROLE %1").arg(admins));
    executeQuietly(conn, QStringLiteral("CREATE ROLE %1 %2 PASSWORD %3")
                             .arg(quoted, user.active ? QStringLiteral("LOGIN") : QStringLiteral("NOLOGIN"),
                                  conn.quotedLiteral(conn.passwordVerifier(password, role))));
    conn.execute(QStringLiteral("GRANT %1 TO %2").arg(ws, quoted));
    if (mustChange)
        conn.execute(QStringLiteral("ALTER ROLE %1 SET %2 = 'required'").arg(quoted, kChangeMark));
    if (asGroup)
        conn.execute(QStringLiteral("RESET ROLE"));
    if (user.isAdmin)
        conn.execute(QStringLiteral("GRANT %1 TO %2 WITH ADMIN OPTION").arg(admins, quoted));
    t.commit();
}

void changeOwnServerPassword(db::Connection& conn, const QString& newPassword)
{
    const QString me = conn.scalar(QStringLiteral("SELECT current_user")).toString();
    executeQuietly(conn, QStringLiteral("ALTER ROLE CURRENT_USER PASSWORD %1")
                             .arg(conn.quotedLiteral(conn.passwordVerifier(newPassword, me))));
    if (serverPasswordChangeRequired(conn))
        conn.query(QStringLiteral("SELECT password.ra_password_changed()"));
}

bool serverPasswordChangeRequired(db::Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT current_setting('%1', true)").arg(kChangeMark)).toString()
           == QLatin1String("required");
}

ServerRefusal serverRefusal(const db::DbError& e)
{
    if (e.kind() != db::ErrorKind::Refused)
        return ServerRefusal::None;
    if (e.sqlState() == QLatin1String("28000"))
        return ServerRefusal::NotPermitted;
    if (e.sqlState() == QLatin1String("28P01") || e.sqlState().isEmpty())
        return ServerRefusal::WrongPassword;
    return ServerRefusal::None;
}

} // namespace logon
