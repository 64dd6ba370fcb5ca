#include "server/schema.h"

#include "db/dberror.h"
#include "server/rights.h"

#include "logon/serverlogin.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>

namespace server {

namespace {
QList<SchemaModule>& modules()
{
    static QList<SchemaModule> m;
    return m;
}

// Splits a column list at top-level commas.
QStringList splitTopLevel(const QString& ddl)
{
    QStringList parts;
    int depth = 0;
    QString cur;
    for (QChar c : ddl) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            parts << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty())
        parts << cur.trimmed();
    return parts;
}

bool isConstraint(const QString& part)
{
    static const QRegularExpression re(QStringLiteral(R"(^(PRIMARY\s+KEY|UNIQUE|CONSTRAINT|FOREIGN\s+KEY|CHECK)\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(part).hasMatch();
}

// A column definition fit for ALTER TABLE ADD COLUMN (no key clauses). A NOT
// NULL column without a default gets its type's empty value, which the rows
// already in the table take (both engines refuse the column otherwise).
QString addableColumn(const QString& table, const QString& def)
{
    QString d = def;
    static const QRegularExpression keys(QStringLiteral(R"(\s+(PRIMARY\s+KEY|UNIQUE|AUTOINCREMENT)\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    d.remove(keys);
    static const QRegularExpression notNull(QStringLiteral(R"(\bNOT\s+NULL\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression hasDefault(QStringLiteral(R"(\bDEFAULT\b)"), QRegularExpression::CaseInsensitiveOption);
    if (!notNull.match(d).hasMatch() || hasDefault.match(d).hasMatch())
        return d;
    const QString type = d.section(QRegularExpression(QStringLiteral("\\s+")), 1, 1).toUpper();
    static const QRegularExpression text(QStringLiteral("^(N?VARCHAR|N?CHAR|TEXT|CHARACTER)"));
    static const QRegularExpression number(QStringLiteral("^(INTEGER|INT|BIGINT|SMALLINT|NUMERIC|DECIMAL|REAL|DOUBLE|FLOAT|BOOLEAN)"));
    if (text.match(type).hasMatch())
        return d + QStringLiteral(" DEFAULT ''");
    if (number.match(type).hasMatch())
        return d + QStringLiteral(" DEFAULT 0");
    throw db::DbError(QStringLiteral("The column %1 of %2 cannot be added to the rows already there: it is NOT NULL "
                                     "and has no default.").arg(d.section(' ', 0, 0), table));
}

const QString kVersionTable = QStringLiteral("tbSchemaVersion");

// The workstation group of a database whose install names none: the
// database's name, so that two databases of one server keep their groups apart.
QString defaultWorkstationRole(db::Connection& conn)
{
    QString base = conn.scalar(QStringLiteral("SELECT current_database()")).toString().toLower();
    base.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    if (base.isEmpty() || base[0].isDigit())
        base.prepend(QStringLiteral("ra_"));
    return base.left(45) + QStringLiteral("_workstation");
}

// A one-time password: 16 characters of an alphabet without look-alikes.
QString oneTimePassword()
{
    static const QString alphabet = QStringLiteral("abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString out;
    for (int i = 0; i < 16; ++i)
        out += alphabet[int(QRandomGenerator::system()->bounded(quint32(alphabet.size())))];
    return out;
}

// A database from before the server checked passwords: its user store keeps
// hashes. Each active user gets a login with a one-time password, marked to
// be changed at the first log-on; then the hashes and the program's own
// failure counts go.
QList<InstallReport::OneTimeLogin> loginsForStoredUsers(db::Connection& conn, const QString& role)
{
    QList<InstallReport::OneTimeLogin> made;
    if (conn.backend() != db::Backend::PostgreSQL)
        return made;
    if (conn.query(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = 'password' "
                                  "AND table_name = 'tblogonusers' AND column_name = 'passwordhash'")).recordCount() == 0)
        return made;
    db::Transaction t(conn);
    const logon::ServerGroups groups{ role, administratorsRole(role) };
    const QString database = conn.scalar(QStringLiteral("SELECT current_database()")).toString();
    db::Recordset rs = conn.query(QStringLiteral("SELECT LoginName, EmployeeCode, FullName, IsAdmin FROM PASSWORD.tbLogonUsers "
                                                 "WHERE Active <> 0 ORDER BY LoginKey"));
    for (; !rs.eof(); rs.moveNext()) {
        logon::UserRecord u;
        u.loginName = rs.text(QStringLiteral("LoginName"));
        u.employeeCode = rs.text(QStringLiteral("EmployeeCode"));
        u.fullName = rs.text(QStringLiteral("FullName"));
        u.isAdmin = rs.field(QStringLiteral("IsAdmin")).toBool();
        const QString login = logon::serverLoginName(u.loginName, database);
        if (conn.query(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ?"), { login }).recordCount() > 0)
            continue;
        const QString password = oneTimePassword();
        logon::createServerLogin(conn, u, password, groups, true);
        made.append({ u.loginName, login, password });
    }
    conn.execute(QStringLiteral("ALTER TABLE password.tblogonusers DROP COLUMN passwordhash"));
    conn.execute(QStringLiteral("DROP TABLE IF EXISTS password.tblogonfailures"));
    t.commit();
    return made;
}
const QString kVersionKey = QStringLiteral("RidovAdedu");

// A PostgreSQL role name the install may put into a statement: a plain name,
// which the server folds to lower case.
QString checkedRoleName(const QString& role)
{
    // At most 57, so that the administrators' group (the name and "_admin") fits too.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,56}$"));
    if (!plain.match(role).hasMatch())
        throw db::DbError(QStringLiteral("The role name %1 is not a plain name (letters, digits and _, at most 57).").arg(role));
    return role.toLower();
}
} // namespace

void registerSchemaModule(SchemaModule module) { modules().append(std::move(module)); }

void SchemaBuilder::run(const QString& sql, const QVariantList& params)
{
    QString rec = sql;
    for (const QVariant& p : params)
        rec += QStringLiteral(" |") + p.toString();
    m_recorded << rec;
    if (m_conn)
        m_conn->execute(sql, params);
}

void SchemaBuilder::table(const QString& name, const QString& columnsDdl)
{
    if (!m_conn) {
        run(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columnsDdl));
        return;
    }
    const QString ddl = m_conn->dialect().mapDdl(columnsDdl);
    if (!m_conn->objectExists(name)) {
        run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(name, ddl));
        return;
    }
    QStringList existing;
    for (const QString& c : m_conn->query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(name)).columns())
        existing << c.toLower();
    for (const QString& part : splitTopLevel(ddl)) {
        if (isConstraint(part))
            continue;
        const QString col = part.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toLower();
        if (!existing.contains(col))
            run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(name, addableColumn(name, part)));
    }
}

void SchemaBuilder::index(const QString& indexName, const QString& table, const QString& columns, bool unique)
{
    if (!m_conn) {
        run(QStringLiteral("INDEX %1 ON %2 (%3) %4").arg(indexName, table, columns, unique ? "UNIQUE" : ""));
        return;
    }
    run(m_conn->dialect().createIndex(indexName, table, columns, unique));
}

void SchemaBuilder::uniqueIndexWhere(const QString& indexName, const QString& table, const QString& columns,
                                     const QString& where)
{
    if (!m_conn) {
        run(QStringLiteral("INDEX %1 ON %2 (%3) UNIQUE WHERE %4").arg(indexName, table, columns, where));
        return;
    }
    // Both engines take the condition after the column list.
    run(m_conn->dialect().createIndex(indexName, table, columns, true) + QStringLiteral(" WHERE ") + where);
}

void SchemaBuilder::searchIndex(const QString& indexName, const QString& table, const QString& column)
{
    index(indexName, table, m_conn ? m_conn->dialect().searchIndexExpression(column) : QStringLiteral("SEARCH %1").arg(column));
}

void SchemaBuilder::view(const QString& name, const QString& select)
{
    if (!m_conn) {
        run(QStringLiteral("VIEW %1 AS %2").arg(name, select));
        return;
    }
    for (const QString& statement : m_conn->dialect().replaceView(name, select))
        run(statement);
}

void SchemaBuilder::seed(const QString& table, const QStringList& columns, const QVector<QVariantList>& rows)
{
    const QString sql = m_conn ? m_conn->dialect().insertIgnoring(table, columns)
                               : QStringLiteral("SEED %1 (%2)").arg(table, columns.join(','));
    for (const QVariantList& row : rows)
        run(sql, row);
}

void SchemaBuilder::exec(const QString& ddl) { run(m_conn ? m_conn->dialect().mapDdl(ddl) : ddl); }

static QList<SchemaModule> orderedModules()
{
    QList<SchemaModule> list = modules();
    std::stable_sort(list.begin(), list.end(), [](const SchemaModule& a, const SchemaModule& b) {
        if (a.order != b.order)
            return a.order < b.order;
        return a.name < b.name;
    });
    return list;
}

InstallReport installSchema(db::Connection& conn, const QString& workstationRole)
{
    InstallReport report;
    const SchemaStatus before = schemaStatus(conn);
    report.previousVersion = before.installed;
    report.wasEmpty = before.state == SchemaStatus::Empty;
    QString role = workstationRole.isEmpty() ? QString() : checkedRoleName(workstationRole);

    // Each area installs in a transaction of its own, under the install lock
    // that keeps two workstations from installing at once.
    for (const QString& s : conn.dialect().createDatabases())
        conn.execute(s);
    for (const SchemaModule& m : orderedModules()) {
        conn.beginTrans();
        try {
            const QString lock = conn.dialect().installLock();
            if (!lock.isEmpty())
                conn.query(lock);
            SchemaBuilder b(&conn);
            m.build(b);
            conn.commitTrans();
        } catch (const db::DbError& e) {
            conn.rollbackTrans();
            throw db::DbError(QStringLiteral("Installing %1: %2").arg(m.name, e.message()), e.statement());
        }
    }

    // The version row, last: a database is at this version only when every area is.
    db::Transaction t(conn);
    SchemaBuilder b(&conn);
    b.table(kVersionTable, QStringLiteral("VersionKey VARCHAR(20) NOT NULL PRIMARY KEY, SchemaVersion VARCHAR(40) NOT NULL, "
                                          "WorkstationRole VARCHAR(63), InstalledAt TIMESTAMP"));
    if (role.isEmpty())
        role = conn.scalar(QStringLiteral("SELECT WorkstationRole FROM tbSchemaVersion WHERE VersionKey = ?"), { kVersionKey })
                   .toString();
    if (role.isEmpty() && conn.backend() == db::Backend::PostgreSQL)
        role = defaultWorkstationRole(conn);
    if (!role.isEmpty()) {
        grantWorkstationRights(conn, role);
        report.oneTimeLogins = loginsForStoredUsers(conn, role);
    }
    const QVariant roleValue = role.isEmpty() ? QVariant() : QVariant(role);
    report.version = schemaVersion();
    if (conn.execute(QStringLiteral("UPDATE tbSchemaVersion SET SchemaVersion = ?, WorkstationRole = ?, InstalledAt = ? "
                                    "WHERE VersionKey = ?"),
                     { report.version, roleValue, conn.serverNow(), kVersionKey }) == 0)
        conn.execute(QStringLiteral("INSERT INTO tbSchemaVersion (VersionKey, SchemaVersion, WorkstationRole, InstalledAt) "
                                    "VALUES (?, ?, ?, ?)"),
                     { kVersionKey, report.version, roleValue, conn.serverNow() });
    t.commit();
    report.workstationRole = conn.backend() == db::Backend::PostgreSQL ? role : QString();
    report.administratorsRole = report.workstationRole.isEmpty() ? QString() : administratorsRole(role);
    return report;
}

QString schemaVersion() { return schemaFingerprint(); }

QString workstationRole(db::Connection& conn)
{
    if (!conn.objectExists(kVersionTable))
        return {};
    return conn.scalar(QStringLiteral("SELECT WorkstationRole FROM tbSchemaVersion WHERE VersionKey = ?"), { kVersionKey }).toString();
}

SchemaStatus schemaStatus(db::Connection& conn)
{
    SchemaStatus st;
    st.required = schemaVersion();
    if (conn.objectExists(kVersionTable)) {
        st.installed = conn.scalar(QStringLiteral("SELECT SchemaVersion FROM tbSchemaVersion WHERE VersionKey = ?"), { kVersionKey })
                           .toString();
        st.state = st.installed == st.required ? SchemaStatus::Current : SchemaStatus::Outdated;
        return st;
    }
    // Tables from before the version was kept.
    st.state = conn.objectExists(QStringLiteral("tbProgramSetting")) || conn.objectExists(QStringLiteral("PASSWORD.tbLogonUsers"))
                   ? SchemaStatus::Outdated
                   : SchemaStatus::Empty;
    return st;
}

QString SchemaStatus::message() const
{
    const QString command = QStringLiteral("An administrator brings it up to date with the command: RidovAdedu --install-schema");
    if (state == Empty)
        return QStringLiteral("The database has no tables of the program yet. An administrator installs them with the "
                              "command: RidovAdedu --install-schema");
    if (installed.isEmpty())
        return QStringLiteral("The database was set up by an earlier version of the program (it has no schema version), "
                              "and this program needs schema version %1. ").arg(required) + command;
    return QStringLiteral("The database is at schema version %1, and this program needs schema version %2. ")
               .arg(installed, required) + command;
}

QStringList schemaRecording()
{
    QStringList all;
    for (const SchemaModule& m : orderedModules()) {
        SchemaBuilder b(nullptr);
        m.build(b);
        all << b.recorded();
    }
    return all;
}

QString schemaFingerprint()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const SchemaModule& m : orderedModules()) {
        SchemaBuilder b(nullptr);
        m.build(b);
        h.addData(m.name.toUtf8());
        for (const QString& s : b.recorded())
            h.addData(s.toUtf8());
    }
    return QString::fromLatin1(h.result().toHex().left(12));
}

} // namespace server
