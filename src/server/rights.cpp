#include "server/rights.h"

#include "db/dberror.h"
#include "server/schema.h"

#include <QHash>
#include <QRegularExpression>

namespace server {

namespace {

TableRights B(const char* t) { return { QLatin1String(t), TableGroup::Business, {} }; }

// A code name as the server's schema and table ("PASSWORD.tbLogonUsers" is
// password.tblogonusers; a bare name is the program's own schema).
QPair<QString, QString> serverName(const QString& table)
{
    const qsizetype dot = table.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return { QStringLiteral("ridovadedu"), table.toLower() };
    return { table.left(dot).toLower(), table.mid(dot + 1).toLower() };
}

bool roleExists(db::Connection& conn, const QString& role)
{
    return conn.query(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ?"), { role }).recordCount() > 0;
}

// Takes from a group every attribute of the server it holds. Only the ones it
// holds are named: the server lets no one but a superuser name SUPERUSER,
// REPLICATION or BYPASSRLS in an ALTER ROLE, even to clear them, and the
// database's owner is as a rule no superuser.
void clearRoleAttributes(db::Connection& conn, const QString& role)
{
    db::Recordset rs = conn.query(
        QStringLiteral("SELECT rolcanlogin, rolsuper, rolcreatedb, rolcreaterole, rolreplication, rolbypassrls "
                       "FROM pg_catalog.pg_roles WHERE rolname = ?"),
        { role });
    if (rs.eof())
        return;
    QStringList clauses;
    const std::pair<const char*, const char*> attributes[] = { { "rolcanlogin", "NOLOGIN" },         { "rolsuper", "NOSUPERUSER" },
                                                               { "rolcreatedb", "NOCREATEDB" },      { "rolcreaterole", "NOCREATEROLE" },
                                                               { "rolreplication", "NOREPLICATION" }, { "rolbypassrls", "NOBYPASSRLS" } };
    for (const auto& [column, clause] : attributes)
        if (rs.field(QLatin1String(column)).toBool())
            clauses << QLatin1String(clause);
    if (!clauses.isEmpty())
        conn.execute(QStringLiteral("ALTER ROLE %1 %2").arg(role, clauses.join(QLatin1Char(' '))));
}

} // namespace

QString checkedRoleName(const QString& role)
{
    // At most 57, so that the administrators' group (the name and "_admin") fits too.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,56}$"));
    if (!plain.match(role).hasMatch())
        throw db::DbError(QStringLiteral("The role name %1 is not a plain name (letters, digits and _, at most 57).").arg(role));
    return role.toLower();
}

const QList<TableRights>& tableRights()
{
    static const QList<TableRights> list{
        // Who may do what: the log-on component's users and settings, the
        // right codes, the access codes, the program settings, the system
        // access (whose administrator code's hash no workstation reads).
        { QStringLiteral("PASSWORD.tbLogonUsers"), TableGroup::Administered, {} },
        { QStringLiteral("PASSWORD.tbLogonSettings"), TableGroup::Administered, {} },
        { QStringLiteral("PASSWORD.tbLogonFailures"), TableGroup::Administered, {} }, // the embedded database's only
        { QStringLiteral("PASSWORD.TBPASSWORDMAIN"), TableGroup::Administered, {} },
        { QStringLiteral("access"), TableGroup::Administered, {} },
        { QStringLiteral("tbProgramSetting"), TableGroup::Administered, {} },
        { QStringLiteral("tbFASystemAccess"), TableGroup::Administered, QStringLiteral("settingid <> 'ADMINCODEHASH'") },
        // The logins marked to set a new password: the login functions' alone.
        { QStringLiteral("PASSWORD.tbLogonPasswordChange"), TableGroup::Kept, {} },
        // The reference list of access codes and the schema version: the install's.
        { QStringLiteral("ACCESSTYPES"), TableGroup::Installed, {} },
        { QStringLiteral("tbSchemaVersion"), TableGroup::Installed, {} },
        // The user log, which the audit trail lists.
        { QStringLiteral("tbFaUserLogs"), TableGroup::Appended, {} },
        // The hospital's work.
        B("Build_FIle.tbDBImage"), B("Inventory.tbInvApprovedBy"), B("Inventory.tbInvCANumber"),
        B("Inventory.tbInvLocation"), B("Inventory.tbInvMaster"), B("Inventory.tbInvPettyJobOrder"),
        B("Inventory.tbInvRRDetail"), B("Inventory.tbInvRRHeader"), B("Inventory.tbInvSupplier"),
        B("Inventory.tbInvTerms"), B("Inventory.tbinvCurrency"), B("Inventory.tbinvunitofmeasure"),
        B("PATIENT_DATA.tbHospitalInfo"), B("TBFABUILDPROPTAG"), B("periods"), B("tbFAAccountMajorCategory"),
        B("tbFAAssetForList"), B("tbFAAssetManager"), B("tbFAAssetPropNumTemp"), B("tbFAAssetRepair"),
        B("tbFAAssetStatus"), B("tbFAAssetTransfer"), B("tbFAAssigna"), B("tbFABudgetClass"), B("tbFACADetail"),
        B("tbFACAHeader"), B("tbFACAPostingRecord"), B("tbFACategory"), B("tbFADeliveryStatus"), B("tbFADepartment"),
        B("tbFADepartmentRequest"), B("tbFADepartmentRequestDetail"), B("tbFADepreciationLogs"),
        B("tbFADepreciationRun"), B("tbFAFormTypes"), B("tbFAGatePass"), B("tbFAIVNum"), B("tbFALastSequence"),
        B("tbFALastTransNum"), B("tbFAMajorCategory"), B("tbFAMaster"), B("tbFAMasterDepartment"),
        B("tbFAMemoReceipt"), B("tbFAMovementSerial"), B("tbFAPOBackOrder"), B("tbFAPODetail"), B("tbFAPOHeader"),
        B("tbFAWDHeader"), B("tbFAWDDetails"), B("tbFARTHeader"), B("tbFARTDetails"),
        B("tbFAParentDepartment"), B("tbFAPostingKey"), B("tbFARIVDetail"), B("tbFARIVHeader"), B("tbFARecordNumber"),
        B("tbFASRDetail"), B("tbFASRHeader"), B("tbFASaveLock"), B("tbFAStatus"), B("tbFAStockCard"),
        B("tbFAStockCardNumber"), B("tbFASupplier"), B("tbFAUnitOfMeasure"), B("tbFainvMaster"), B("tbHRDepartment"),
        B("tbHREmployee"), B("tbHRPosition"), B("tbTestInsert"), B("tbcsectioncode"), B("tbfaAssetMaintenance"),
        B("tbfagatepassdetail"),
    };
    return list;
}

const TableRights* rightsOf(const QString& table)
{
    static const QHash<QPair<QString, QString>, const TableRights*> index = [] {
        QHash<QPair<QString, QString>, const TableRights*> h;
        for (const TableRights& r : tableRights())
            h.insert(serverName(r.table), &r);
        return h;
    }();
    return index.value(serverName(table), nullptr);
}

QStringList schemaTables()
{
    QStringList out;
    static const QRegularExpression create(QStringLiteral(R"(^CREATE TABLE (\S+) \()"));
    for (const QString& s : schemaRecording()) {
        const QRegularExpressionMatch m = create.match(s);
        if (m.hasMatch() && !out.contains(m.captured(1), Qt::CaseInsensitive))
            out << m.captured(1);
    }
    return out;
}

QString administratorsRole(const QString& workstationRole) { return workstationRole + QStringLiteral("_admin"); }

void grantWorkstationRights(db::Connection& conn, const QString& workstationRole)
{
    if (conn.backend() != db::Backend::PostgreSQL)
        return;
    const QString ws = checkedRoleName(workstationRole);
    const QString admin = administratorsRole(ws);
    // Neither group has an attribute of the server's: a login is made and
    // changed only through the login functions.
    if (!roleExists(conn, ws))
        conn.execute(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(ws));
    clearRoleAttributes(conn, ws);
    if (!roleExists(conn, admin))
        conn.execute(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(admin));
    clearRoleAttributes(conn, admin);
    // An administrator is a workstation too. No member may pass a group on:
    // what an earlier install gave with ADMIN OPTION is taken back.
    conn.execute(QStringLiteral("GRANT %1 TO %2").arg(ws, admin));
    {
        db::Recordset rs = conn.query(
            QStringLiteral("SELECT g.rolname AS grp, u.rolname AS member FROM pg_catalog.pg_auth_members m "
                           "JOIN pg_catalog.pg_roles g ON g.oid = m.roleid JOIN pg_catalog.pg_roles u ON u.oid = m.member "
                           "WHERE g.rolname IN (?, ?) AND m.admin_option"),
            { ws, admin });
        for (; !rs.eof(); rs.moveNext())
            conn.execute(QStringLiteral("REVOKE ADMIN OPTION FOR %1 FROM %2")
                             .arg(conn.quotedIdentifier(rs.text(QStringLiteral("grp"))),
                                  conn.quotedIdentifier(rs.text(QStringLiteral("member")))));
    }

    const QString database = conn.quotedIdentifier(conn.scalar(QStringLiteral("SELECT current_database()")).toString());
    conn.execute(QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(database));
    conn.execute(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(database, ws));
    for (const QString& n : db::DatabaseNames::all()) {
        const QString schema = conn.dialect().schemaName(n);
        conn.execute(QStringLiteral("REVOKE ALL ON SCHEMA %1 FROM PUBLIC").arg(schema));
        conn.execute(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, ws));
        // What an earlier install granted goes first, so that only this list stands.
        conn.execute(QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA %1 FROM %2, %3").arg(schema, ws, admin));
        conn.execute(QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA %1 FROM %2, %3").arg(schema, ws, admin));
        // The generated keys: nextval and currval, never setval.
        conn.execute(QStringLiteral("GRANT USAGE ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(schema, ws));
    }

    QStringList schemas;
    for (const QString& n : db::DatabaseNames::all())
        schemas << QStringLiteral("'%1'").arg(conn.dialect().schemaName(n));
    db::Recordset rs = conn.query(QStringLiteral("SELECT n.nspname AS s, c.relname AS t, c.relkind AS k FROM pg_catalog.pg_class c "
                                                 "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                                 "WHERE n.nspname IN (%1) AND c.relkind IN ('r', 'p', 'v', 'm') "
                                                 "ORDER BY 1, 2").arg(schemas.join(',')));
    for (; !rs.eof(); rs.moveNext()) {
        const QString schema = rs.text(QStringLiteral("s")), table = rs.text(QStringLiteral("t"));
        const QString kind = rs.text(QStringLiteral("k"));
        const QString object = conn.quotedIdentifier(schema) + QLatin1Char('.') + conn.quotedIdentifier(table);
        if (kind == QLatin1String("v") || kind == QLatin1String("m")) {
            conn.execute(QStringLiteral("GRANT SELECT ON %1 TO %2").arg(object, ws));
            continue;
        }
        // A table the list does not know (not the program's) is granted nothing.
        const TableRights* r = rightsOf(schema == conn.dialect().schemaName({}) ? table : schema + QLatin1Char('.') + table);
        if (!r)
            continue;
        switch (r->group) {
        case TableGroup::Business:
            conn.execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO %2").arg(object, ws));
            break;
        case TableGroup::Administered:
            conn.execute(QStringLiteral("GRANT SELECT ON %1 TO %2").arg(object, ws));
            conn.execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON %1 TO %2").arg(object, admin));
            break;
        case TableGroup::Appended:
            conn.execute(QStringLiteral("GRANT SELECT, INSERT ON %1 TO %2").arg(object, ws));
            break;
        case TableGroup::Installed:
            conn.execute(QStringLiteral("GRANT SELECT ON %1 TO %2").arg(object, ws));
            break;
        case TableGroup::Kept:
            break;
        }
        if (!r->workstationRows.isEmpty()) {
            conn.execute(QStringLiteral("ALTER TABLE %1 ENABLE ROW LEVEL SECURITY").arg(object));
            conn.execute(QStringLiteral("DROP POLICY IF EXISTS ra_workstation_rows ON %1").arg(object));
            conn.execute(QStringLiteral("CREATE POLICY ra_workstation_rows ON %1 FOR SELECT TO %2 USING (%3)")
                             .arg(object, ws, r->workstationRows));
            conn.execute(QStringLiteral("DROP POLICY IF EXISTS ra_administrator_rows ON %1").arg(object));
            conn.execute(QStringLiteral("CREATE POLICY ra_administrator_rows ON %1 TO %2 USING (true) WITH CHECK (true)")
                             .arg(object, admin));
        }
    }

    installLoginFunctions(conn, ws, admin);

    // The mark of the version before, a setting of the login's own role,
    // becomes a row of the functions' table.
    db::Recordset marked = conn.query(
        QStringLiteral("SELECT r.rolname AS login FROM pg_catalog.pg_db_role_setting s "
                       "JOIN pg_catalog.pg_roles r ON r.oid = s.setrole "
                       "WHERE 'ridovadedu.password_change=required' = ANY (s.setconfig) AND r.rolname LIKE ?"),
        { QStringLiteral("%@") + conn.scalar(QStringLiteral("SELECT lower(current_database())")).toString() });
    QStringList logins;
    for (; !marked.eof(); marked.moveNext())
        logins << marked.text(QStringLiteral("login"));
    for (const QString& login : logins) {
        conn.execute(QStringLiteral("ALTER ROLE %1 RESET ridovadedu.password_change").arg(conn.quotedIdentifier(login)));
        conn.query(QStringLiteral("SELECT password.ra_mark_login(?, pg_catalog.pg_has_role(?, ?, 'MEMBER'))"),
                   { login, login, admin });
    }
}

} // namespace server
