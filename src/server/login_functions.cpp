// The server's own functions for the people's logins. No group of the
// program may create or alter roles: making, renaming, enabling, disabling
// and resetting a person's login runs through these SECURITY DEFINER
// functions, owned by the installing account (the database's owner). Each
// has a fixed search_path, lets the server quote every identifier
// (format('%I')), acts only on logins named "<name>@<database>" of this
// database that are in its groups (or marked to change their password), and
// grants only those groups. The mark that asks for a new password is a row
// of password.tbLogonPasswordChange, which only these functions write; a
// marked login is in neither group, so that it can do nothing but set its
// password.
#include "server/rights.h"

#include "db/dberror.h"

namespace server {

namespace {

const char* const kDefiner = "SECURITY DEFINER SET search_path = pg_catalog, pg_temp";
const char* const kHelper = "SET search_path = pg_catalog, pg_temp";

// The functions an administrator runs, and the ones every login of the
// program runs for itself.
const QStringList kAdministrators{
    QStringLiteral("password.ra_create_login(text, text, boolean, boolean, boolean)"),
    QStringLiteral("password.ra_rename_login(text, text)"),
    QStringLiteral("password.ra_set_login_enabled(text, boolean)"),
    QStringLiteral("password.ra_reset_login(text, text)"),
};
const QStringList kOwnLogin{
    QStringLiteral("password.ra_change_own_password(text)"),
    QStringLiteral("password.ra_password_change_required()"),
};
const QStringList kHelpers{
    QStringLiteral("password.ra_require_administrator()"),
    QStringLiteral("password.ra_check_login(text, boolean)"),
    QStringLiteral("password.ra_check_verifier(text)"),
    QStringLiteral("password.ra_give_groups(text, boolean)"),
    QStringLiteral("password.ra_mark_login(text, boolean)"),
    QStringLiteral("password.ra_unmark_login(text)"),
};

} // namespace

void installLoginFunctions(db::Connection& conn, const QString& ws, const QString& admin)
{
    const QString wsLit = conn.quotedLiteral(ws);
    const QString adminLit = conn.quotedLiteral(admin);
    const QString owner = conn.quotedLiteral(conn.scalar(QStringLiteral("SELECT current_user")).toString());
    const auto fn = [&](const QString& head, const char* attributes, const QString& body) {
        conn.execute(QStringLiteral("CREATE OR REPLACE FUNCTION %1 LANGUAGE plpgsql %2 AS $body$ %3 $body$")
                         .arg(head, QLatin1String(attributes), body));
    };
    // The earlier mark, a setting of the login's own role that it could reset itself.
    conn.execute(QStringLiteral("DROP FUNCTION IF EXISTS password.ra_password_changed()"));

    fn(QStringLiteral("password.ra_require_administrator() RETURNS void"), kHelper,
       QStringLiteral("BEGIN IF NOT (session_user = %1 OR pg_catalog.pg_has_role(session_user, %2, 'MEMBER')) THEN "
                      "RAISE EXCEPTION 'Only an administrator of the program may change logins.' "
                      "USING ERRCODE = 'insufficient_privilege'; END IF; END")
           .arg(owner, adminLit));

    // A login of this database: "<name>@<database>", within the server's 63
    // bytes; with p_existing, a login that is in this database's groups or
    // marked, and has none of the server's own attributes.
    fn(QStringLiteral("password.ra_check_login(p_login text, p_existing boolean) RETURNS void"), kHelper,
       QStringLiteral(
           "DECLARE suffix text := '@' || lower(current_database()); person text; BEGIN "
           "person := left(p_login, length(p_login) - length(suffix)); "
           "IF p_login IS NULL OR length(p_login) <= length(suffix) OR right(p_login, length(suffix)) <> suffix "
           "OR position('@' IN person) > 0 OR person <> lower(person) OR octet_length(p_login) > 63 THEN "
           "RAISE EXCEPTION 'The role % is no login of this database.', p_login USING ERRCODE = 'insufficient_privilege'; "
           "END IF; "
           "IF p_existing AND NOT ((EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m "
           "JOIN pg_catalog.pg_roles g ON g.oid = m.roleid JOIN pg_catalog.pg_roles u ON u.oid = m.member "
           "WHERE u.rolname = p_login AND g.rolname IN (%1, %2)) "
           "OR EXISTS (SELECT 1 FROM password.tblogonpasswordchange c WHERE c.loginname = p_login)) "
           "AND EXISTS (SELECT 1 FROM pg_catalog.pg_roles r WHERE r.rolname = p_login AND NOT r.rolsuper "
           "AND NOT r.rolcreaterole AND NOT r.rolcreatedb AND NOT r.rolreplication AND NOT r.rolbypassrls)) THEN "
           "RAISE EXCEPTION 'The role % is no login of this database''s groups.', p_login "
           "USING ERRCODE = 'insufficient_privilege'; END IF; END")
           .arg(wsLit, adminLit));

    fn(QStringLiteral("password.ra_check_verifier(p_verifier text) RETURNS void"), kHelper,
       QStringLiteral("BEGIN IF p_verifier IS NULL OR p_verifier NOT LIKE 'SCRAM-SHA-256$%' THEN "
                      "RAISE EXCEPTION 'A password reaches the server as its SCRAM verifier only.' "
                      "USING ERRCODE = 'invalid_parameter_value'; END IF; END"));

    fn(QStringLiteral("password.ra_give_groups(p_login text, p_administrator boolean) RETURNS void"), kHelper,
       QStringLiteral("BEGIN EXECUTE format('GRANT %I TO %I', %1, p_login); "
                      "IF p_administrator THEN EXECUTE format('GRANT %I TO %I', %2, p_login); END IF; END")
           .arg(wsLit, adminLit));

    // Marked: out of the groups, and only connecting, and running the two
    // functions of its own password, until the password is set.
    fn(QStringLiteral("password.ra_mark_login(p_login text, p_administrator boolean) RETURNS void"), kHelper,
       QStringLiteral(
           "BEGIN EXECUTE format('REVOKE %I, %I FROM %I', %1, %2, p_login); "
           "INSERT INTO password.tblogonpasswordchange (loginname, isadministrator, markedat) "
           "VALUES (p_login, CASE WHEN p_administrator THEN 1 ELSE 0 END, LOCALTIMESTAMP(0)) "
           "ON CONFLICT (loginname) DO UPDATE SET isadministrator = EXCLUDED.isadministrator, markedat = EXCLUDED.markedat; "
           "EXECUTE format('GRANT CONNECT ON DATABASE %I TO %I', current_database(), p_login); "
           "EXECUTE format('GRANT USAGE ON SCHEMA password TO %I', p_login); "
           "EXECUTE format('GRANT EXECUTE ON FUNCTION password.ra_change_own_password(text), "
           "password.ra_password_change_required() TO %I', p_login); END")
           .arg(wsLit, adminLit));

    fn(QStringLiteral("password.ra_unmark_login(p_login text) RETURNS void"), kHelper,
       QStringLiteral(
           "DECLARE was_admin integer; BEGIN "
           "DELETE FROM password.tblogonpasswordchange WHERE loginname = p_login RETURNING isadministrator INTO was_admin; "
           "IF was_admin IS NULL THEN RETURN; END IF; "
           "PERFORM password.ra_give_groups(p_login, was_admin <> 0); "
           "EXECUTE format('REVOKE CONNECT ON DATABASE %I FROM %I', current_database(), p_login); "
           "EXECUTE format('REVOKE USAGE ON SCHEMA password FROM %I', p_login); "
           "EXECUTE format('REVOKE EXECUTE ON FUNCTION password.ra_change_own_password(text), "
           "password.ra_password_change_required() FROM %I', p_login); END"));

    fn(QStringLiteral("password.ra_create_login(p_login text, p_verifier text, p_can_log_on boolean, "
                      "p_administrator boolean, p_must_change boolean) RETURNS void"),
       kDefiner,
       QStringLiteral(
           "BEGIN PERFORM password.ra_require_administrator(); PERFORM password.ra_check_login(p_login, false); "
           "PERFORM password.ra_check_verifier(p_verifier); "
           "IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = p_login) THEN "
           "RAISE EXCEPTION 'The server already has a login %.', p_login USING ERRCODE = 'duplicate_object'; END IF; "
           "IF NOT EXISTS (SELECT 1 FROM password.tblogonusers u "
           "WHERE lower(u.loginkey) || '@' || lower(current_database()) = p_login) THEN "
           "RAISE EXCEPTION 'The login % is no user''s of the program.', p_login USING ERRCODE = 'insufficient_privilege'; "
           "END IF; "
           "EXECUTE format('CREATE ROLE %I %s NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS INHERIT "
           "PASSWORD %L', p_login, CASE WHEN p_can_log_on THEN 'LOGIN' ELSE 'NOLOGIN' END, p_verifier); "
           "IF p_must_change THEN PERFORM password.ra_mark_login(p_login, p_administrator); "
           "ELSE PERFORM password.ra_give_groups(p_login, p_administrator); END IF; END"));

    fn(QStringLiteral("password.ra_rename_login(p_old text, p_new text) RETURNS void"), kDefiner,
       QStringLiteral(
           "BEGIN PERFORM password.ra_require_administrator(); PERFORM password.ra_check_login(p_old, true); "
           "PERFORM password.ra_check_login(p_new, false); "
           "IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = p_new) THEN "
           "RAISE EXCEPTION 'The server already has a login %.', p_new USING ERRCODE = 'duplicate_object'; END IF; "
           "EXECUTE format('ALTER ROLE %I RENAME TO %I', p_old, p_new); "
           "UPDATE password.tblogonpasswordchange SET loginname = p_new WHERE loginname = p_old; END"));

    // A user of the store without a login (one who was inactive when the
    // logins were made) has nothing to enable.
    fn(QStringLiteral("password.ra_set_login_enabled(p_login text, p_enabled boolean) RETURNS void"), kDefiner,
       QStringLiteral(
           "BEGIN PERFORM password.ra_require_administrator(); PERFORM password.ra_check_login(p_login, false); "
           "IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = p_login) THEN RETURN; END IF; "
           "PERFORM password.ra_check_login(p_login, true); "
           "IF p_enabled AND NOT EXISTS (SELECT 1 FROM password.tblogonusers u "
           "WHERE lower(u.loginkey) || '@' || lower(current_database()) = p_login AND u.active <> 0 AND u.locked = 0) THEN "
           "RAISE EXCEPTION 'The user store has % inactive or locked.', p_login USING ERRCODE = 'insufficient_privilege'; "
           "END IF; "
           "EXECUTE format('ALTER ROLE %I %s', p_login, CASE WHEN p_enabled THEN 'LOGIN' ELSE 'NOLOGIN' END); END"));

    fn(QStringLiteral("password.ra_reset_login(p_login text, p_verifier text) RETURNS void"), kDefiner,
       QStringLiteral(
           "DECLARE administrator boolean; BEGIN PERFORM password.ra_require_administrator(); "
           "PERFORM password.ra_check_login(p_login, true); PERFORM password.ra_check_verifier(p_verifier); "
           "administrator := EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles g "
           "ON g.oid = m.roleid JOIN pg_catalog.pg_roles u ON u.oid = m.member WHERE u.rolname = p_login "
           "AND g.rolname = %1) OR EXISTS (SELECT 1 FROM password.tblogonpasswordchange c "
           "WHERE c.loginname = p_login AND c.isadministrator <> 0); "
           "EXECUTE format('ALTER ROLE %I PASSWORD %L', p_login, p_verifier); "
           "PERFORM password.ra_mark_login(p_login, administrator); END")
           .arg(adminLit));

    fn(QStringLiteral("password.ra_change_own_password(p_verifier text) RETURNS void"), kDefiner,
       QStringLiteral(
           "BEGIN PERFORM password.ra_check_login(session_user, true); PERFORM password.ra_check_verifier(p_verifier); "
           "EXECUTE format('ALTER ROLE %I PASSWORD %L', session_user, p_verifier); "
           "PERFORM password.ra_unmark_login(session_user); END"));

    fn(QStringLiteral("password.ra_password_change_required() RETURNS boolean"), kDefiner,
       QStringLiteral("BEGIN RETURN EXISTS (SELECT 1 FROM password.tblogonpasswordchange WHERE loginname = session_user); END"));

    for (const QString& f : kAdministrators + kOwnLogin + kHelpers)
        conn.execute(QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(f));
    for (const QString& f : kAdministrators)
        conn.execute(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(f, conn.quotedIdentifier(admin)));
    for (const QString& f : kOwnLogin)
        conn.execute(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(f, conn.quotedIdentifier(ws)));

    // The user store and the logins agree, whoever changes the store: a user
    // deactivated, locked or removed cannot connect, and a renamed one keeps
    // his login under the new name, in the transaction that changed the row.
    fn(QStringLiteral("password.ra_user_store_changed() RETURNS trigger"), kHelper,
       QStringLiteral(
           "DECLARE suffix text := '@' || lower(current_database()); BEGIN "
           "IF TG_OP = 'DELETE' THEN PERFORM password.ra_set_login_enabled(lower(OLD.loginkey) || suffix, false); "
           "RETURN OLD; END IF; "
           "IF lower(NEW.loginkey) <> lower(OLD.loginkey) THEN "
           "PERFORM password.ra_rename_login(lower(OLD.loginkey) || suffix, lower(NEW.loginkey) || suffix); END IF; "
           "PERFORM password.ra_set_login_enabled(lower(NEW.loginkey) || suffix, NEW.active <> 0 AND NEW.locked = 0); "
           "RETURN NEW; END"));
    conn.execute(QStringLiteral("REVOKE ALL ON FUNCTION password.ra_user_store_changed() FROM PUBLIC"));
    conn.execute(QStringLiteral("DROP TRIGGER IF EXISTS ra_user_store_logins ON password.tblogonusers"));
    conn.execute(QStringLiteral("CREATE TRIGGER ra_user_store_logins AFTER UPDATE OF loginkey, active, locked OR DELETE "
                                "ON password.tblogonusers FOR EACH ROW EXECUTE FUNCTION password.ra_user_store_changed()"));

    // The user log is stamped by the server: the person is the session's
    // login, mapped to his employee code, and the time the server's clock in
    // the server's own time zone (a session's TimeZone is the client's to
    // set). Only the installing account writes lines as it likes.
    const QString zone = conn.quotedLiteral(conn.scalar(QStringLiteral("SELECT current_setting('TimeZone')")).toString());
    fn(QStringLiteral("ridovadedu.ra_user_log_stamp() RETURNS trigger"), kHelper,
       QStringLiteral(
           "DECLARE code text; BEGIN IF session_user = %1 THEN RETURN NEW; END IF; "
           "SELECT u.employeecode INTO code FROM password.tblogonusers u "
           "WHERE lower(u.loginkey) || '@' || lower(current_database()) = session_user; "
           "NEW.userid := coalesce(code, left(session_user, 20)); "
           "NEW.transdate := date_trunc('second', now() AT TIME ZONE %2); RETURN NEW; END")
           .arg(owner, zone));
    conn.execute(QStringLiteral("REVOKE ALL ON FUNCTION ridovadedu.ra_user_log_stamp() FROM PUBLIC"));
    conn.execute(QStringLiteral("DROP TRIGGER IF EXISTS ra_user_log_stamp ON ridovadedu.tbfauserlogs"));
    conn.execute(QStringLiteral("CREATE TRIGGER ra_user_log_stamp BEFORE INSERT ON ridovadedu.tbfauserlogs FOR EACH ROW "
                                "EXECUTE FUNCTION ridovadedu.ra_user_log_stamp()"));
}

QStringList takeOutStrayLogins(db::Connection& conn, const QString& ws, const QString& admin)
{
    // Direct members of the groups that are no user's login of this
    // database: the shared login of the version before each person had his
    // own comes first (a name without "@").
    const QString database = conn.scalar(QStringLiteral("SELECT lower(current_database())")).toString();
    db::Recordset rs = conn.query(
        QStringLiteral("SELECT u.rolname AS member, g.rolname AS grp FROM pg_catalog.pg_auth_members m "
                       "JOIN pg_catalog.pg_roles g ON g.oid = m.roleid JOIN pg_catalog.pg_roles u ON u.oid = m.member "
                       "WHERE g.rolname IN (?, ?) AND u.rolname <> ? "
                       "AND NOT EXISTS (SELECT 1 FROM password.tblogonusers s WHERE lower(s.loginkey) || '@' || ? = u.rolname) "
                       "AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_database d WHERE d.datname <> current_database() "
                       "AND u.rolname LIKE '%@' || lower(d.datname)) "
                       "ORDER BY position('@' IN u.rolname) > 0, u.rolname, g.rolname"),
        { ws, admin, admin, database });
    QStringList out;
    for (; !rs.eof(); rs.moveNext()) {
        const QString member = rs.text(QStringLiteral("member")), group = rs.text(QStringLiteral("grp"));
        conn.execute(QStringLiteral("REVOKE %1 FROM %2").arg(conn.quotedIdentifier(group), conn.quotedIdentifier(member)));
        if (!out.contains(member))
            out << member;
    }
    return out;
}

QStringList databasesOpenToEveryone(db::Connection& conn)
{
    QStringList out;
    db::Recordset rs = conn.query(QStringLiteral(
        "SELECT datname FROM pg_catalog.pg_database WHERE datallowconn AND datname IN ('postgres', 'template1') "
        "AND datname <> current_database() AND has_database_privilege('public', oid, 'CONNECT') ORDER BY datname"));
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("datname"));
    return out;
}

} // namespace server
