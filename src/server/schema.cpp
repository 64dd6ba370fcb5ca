#include "server/schema.h"

#include "db/dberror.h"

#include <QCryptographicHash>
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

// A column definition fit for ALTER TABLE ADD COLUMN (no key clauses).
QString addableColumn(const QString& def)
{
    QString d = def;
    static const QRegularExpression keys(QStringLiteral(R"(\s+(PRIMARY\s+KEY|UNIQUE|AUTOINCREMENT)\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    d.remove(keys);
    return d;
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
    // Does it exist? Read its columns if so. The probe runs in a savepoint,
    // since a failed statement spoils a PostgreSQL transaction.
    QStringList existing;
    bool exists = true;
    const bool nested = m_conn->transactionLevel() > 0;
    if (nested)
        m_conn->beginTrans();
    try {
        const db::Recordset rs = m_conn->query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(name));
        for (const QString& c : rs.columns())
            existing << c.toLower();
        if (nested)
            m_conn->commitTrans();
    } catch (const db::DbError&) {
        exists = false;
        if (nested)
            m_conn->rollbackTrans();
    }
    if (!exists) {
        run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(name, ddl));
        return;
    }
    for (const QString& part : splitTopLevel(ddl)) {
        if (isConstraint(part))
            continue;
        const QString col = part.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toLower();
        if (!existing.contains(col))
            run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(name, addableColumn(part)));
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
    run(m_conn->dialect().createView(name, select));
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

void installSchema(db::Connection& conn)
{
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
