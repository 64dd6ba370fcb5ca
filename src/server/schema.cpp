#include "server/schema.h"

#include "db/catalogue.h"
#include "db/columnlimits.h"
#include "db/dberror.h"
#include "server/rights.h"

#include <QCryptographicHash>
#include <QDate>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>

namespace server {

namespace {
QList<SchemaModule>& modules()
{
    static QList<SchemaModule> m;
    return m;
}

QList<SchemaStep>& steps()
{
    static QList<SchemaStep> s;
    return s;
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

// A column's name and its bound: "Location VARCHAR(255)" -> Location, 255.
// Bounded texts are VARCHAR(n) and CHAR(n); a DATE column holds dates only.
struct ColumnBounds {
    QList<QPair<QString, int>> texts;
    QStringList dates;
};

ColumnBounds boundsOf(const QString& ddl)
{
    static const QRegularExpression text(
        QStringLiteral(R"(^([A-Za-z_]\w*)\s+(?:N?VARCHAR|N?CHAR|CHARACTER(?:\s+VARYING)?)\s*\(\s*(\d+)\s*\))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression date(QStringLiteral(R"(^([A-Za-z_]\w*)\s+DATE\b)"), QRegularExpression::CaseInsensitiveOption);
    ColumnBounds b;
    for (const QString& part : db::splitColumnList(ddl)) {
        if (db::isTableConstraint(part))
            continue;
        if (const auto m = text.match(part); m.hasMatch())
            b.texts.append({ m.captured(1), m.captured(2).toInt() });
        else if (const auto d = date.match(part); d.hasMatch())
            b.dates << d.captured(1);
    }
    return b;
}

// The table's key in the registry of text limits: its name without the
// program's database, in lower case ("inventory.tbinvmaster", "tbfamaster").
QString limitKey(const QString& table)
{
    QString t = table.trimmed().toLower();
    t.replace(QLatin1String(".dbo."), QLatin1String("."));
    t.replace(QLatin1String(".."), QLatin1String("."));
    if (t.startsWith(QLatin1String("ridovadedu.")))
        t = t.mid(11);
    return t;
}

QHash<QString, QHash<QString, int>>& declaredLimits()
{
    static QHash<QString, QHash<QString, int>> limits;
    return limits;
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

const QString kVersionKey = QStringLiteral("RidovAdedu");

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
    {
        QHash<QString, int>& limits = declaredLimits()[limitKey(name)];
        for (const auto& [column, length] : boundsOf(columnsDdl).texts)
            limits.insert(column.toLower(), length);
    }
    if (!m_conn) {
        run(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columnsDdl));
        // What the column checks below add on the embedded engine.
        run(QStringLiteral("COLUMN CHECKS %1 v1").arg(name));
        return;
    }
    const QString ddl = m_conn->dialect().mapDdl(columnsDdl);
    if (!m_conn->objectExists(name)) {
        run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(name, ddl));
    } else {
        QStringList existing;
        for (const QString& c : m_conn->query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(name)).columns())
            existing << c.toLower();
        for (const QString& part : db::splitColumnList(ddl)) {
            if (db::isTableConstraint(part))
                continue;
            const QString col = part.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toLower();
            if (!existing.contains(col))
                run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(name, addableColumn(name, part)));
        }
    }
    columnChecks(name, columnsDdl);
}

// PostgreSQL refuses a text longer than its VARCHAR(n) and keeps the date of
// a date and time bound into a DATE column. SQLite does neither, so each
// table there gets triggers that do the same: a text over its length is
// refused with a message naming the column and its limit (which the data
// layer turns into the program's own message), and a DATE column keeps the
// date alone. Rebuilt on every install, so that a changed length reaches a
// table that exists.
void SchemaBuilder::columnChecks(const QString& name, const QString& columnsDdl)
{
    if (!m_conn || m_conn->backend() != db::Backend::SQLite)
        return;
    const ColumnBounds b = boundsOf(columnsDdl);
    QString database, object = name;
    if (const qsizetype dot = name.indexOf('.'); dot > 0) {
        database = db::DatabaseNames::canonical(name.left(dot));
        object = name.mid(name.lastIndexOf('.') + 1);
    }
    const QString prefix = database.isEmpty() || database == QLatin1String("RidovAdedu") ? QString() : database + '.';
    const auto trigger = [&](const QString& suffix) { return prefix + object + suffix; };
    for (const char* suffix : { "_text_insert", "_text_update", "_text_cut_insert", "_text_cut_update", "_date_insert", "_date_update" })
        run(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger(QLatin1String(suffix))));
    if (!b.texts.isEmpty()) {
        // As PostgreSQL keeps a VARCHAR(n): a text longer than n is refused
        // unless what goes past n is blanks, which are cut off.
        QString body, cut;
        QStringList columns;
        for (const auto& [column, length] : b.texts) {
            body += QStringLiteral("SELECT RAISE(ABORT, '%1%2:%3') WHERE length(rtrim(NEW.%2, ' ')) > %3; ")
                        .arg(QLatin1String(db::kTextTooLongMark), column).arg(length);
            cut += QStringLiteral("UPDATE %1 SET %2 = substr(%2, 1, %3) WHERE rowid = NEW.rowid AND length(%2) > %3; ")
                       .arg(object, column).arg(length);
            columns << column;
        }
        run(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 BEGIN %3END").arg(trigger("_text_insert"), object, body));
        run(QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 BEGIN %4END")
                .arg(trigger("_text_update"), columns.join(QStringLiteral(", ")), object, body));
        run(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3END").arg(trigger("_text_cut_insert"), object, cut));
        run(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN %4END")
                .arg(trigger("_text_cut_update"), columns.join(QStringLiteral(", ")), object, cut));
    }
    if (!b.dates.isEmpty()) {
        QString body;
        for (const QString& column : b.dates)
            body += QStringLiteral("UPDATE %1 SET %2 = date(%2) WHERE rowid = NEW.rowid AND date(%2) IS NOT NULL "
                                   "AND %2 <> date(%2); ").arg(object, column);
        run(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3END").arg(trigger("_date_insert"), object, body));
        run(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN %4END")
                .arg(trigger("_date_update"), b.dates.join(QStringLiteral(", ")), object, body));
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

void SchemaBuilder::indexWhere(const QString& indexName, const QString& table, const QString& columns, const QString& where)
{
    if (!m_conn) {
        run(QStringLiteral("INDEX %1 ON %2 (%3) WHERE %4").arg(indexName, table, columns, where));
        return;
    }
    run(m_conn->dialect().createIndex(indexName, table, columns, false) + QStringLiteral(" WHERE ") + where);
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

QList<DeclaredColumn> declaredColumns(const QString& table)
{
    SchemaBuilder b(nullptr);
    for (const SchemaModule& m : orderedModules())
        m.build(b);
    const QString prefix = QStringLiteral("CREATE TABLE %1 (").arg(table);
    QList<DeclaredColumn> columns;
    for (const QString& statement : b.recorded()) {
        if (!statement.startsWith(prefix, Qt::CaseInsensitive) || !statement.endsWith(QLatin1Char(')')))
            continue;
        const QString ddl = statement.mid(prefix.size(), statement.size() - prefix.size() - 1);
        QStringList keys;
        static const QRegularExpression tableKey(QStringLiteral(R"(^PRIMARY\s+KEY\s*\((.*)\)$)"),
                                                 QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression length(QStringLiteral(R"(^[A-Za-z]+\s*\(\s*(\d+)\s*\))"));
        static const QRegularExpression notNull(QStringLiteral(R"(\bNOT\s+NULL\b)"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression inlineKey(QStringLiteral(R"(\bPRIMARY\s+KEY\b)"), QRegularExpression::CaseInsensitiveOption);
        for (const QString& part : db::splitColumnList(ddl)) {
            if (db::isTableConstraint(part)) {
                if (const auto m = tableKey.match(part); m.hasMatch())
                    for (const QString& k : m.captured(1).split(QLatin1Char(',')))
                        keys << k.trimmed().toLower();
                continue;
            }
            DeclaredColumn c;
            c.name = part.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
            const QString type = part.mid(c.name.size()).trimmed();
            c.type = type.section(QRegularExpression(QStringLiteral("[^A-Za-z]")), 0, 0).toUpper();
            if (const auto m = length.match(type); m.hasMatch() && c.type.endsWith(QLatin1String("CHAR")))
                c.length = m.captured(1).toInt();
            c.key = inlineKey.match(type).hasMatch();
            c.notNull = c.key || notNull.match(type).hasMatch();
            columns << c;
        }
        for (DeclaredColumn& c : columns)
            if (keys.contains(c.name.toLower()))
                c.key = c.notNull = true;
        break;
    }
    return columns;
}

namespace {

// Role grants update the server's shared catalogue (roles are the whole
// server's), which the install lock of one database does not cover: an
// install of another database on the same server at the same moment makes
// PostgreSQL refuse one of them with "tuple concurrently updated" once the
// other has committed. The work is then done again, a few times at most.
template <class Work>
void retryingCatalogueRace(Work&& work)
{
    for (int attempt = 1;; ++attempt) {
        try {
            work();
            return;
        } catch (const db::DbError& e) {
            if (attempt >= 5 || !e.message().contains(QLatin1String("tuple concurrently updated")))
                throw;
        }
    }
}

void takeInstallLock(db::Connection& conn)
{
    const QString lock = conn.dialect().installLock();
    if (!lock.isEmpty())
        conn.query(lock);
}

// Each area installs in a transaction of its own, under the install lock
// that keeps two workstations from installing at once.
void installModules(db::Connection& conn, bool lock)
{
    for (const SchemaModule& m : orderedModules()) {
        conn.beginTrans();
        try {
            if (lock)
                takeInstallLock(conn);
            SchemaBuilder b(&conn);
            m.build(b);
            conn.commitTrans();
        } catch (const db::DbError& e) {
            conn.rollbackTrans();
            throw db::DbError(QStringLiteral("Installing %1: %2").arg(m.name, e.message()), e.statement());
        }
    }
}

QList<SchemaStep> orderedSteps()
{
    QList<SchemaStep> list = steps();
    std::sort(list.begin(), list.end(), [](const SchemaStep& a, const SchemaStep& b) { return a.number < b.number; });
    return list;
}

// A step applied: its number, and a version that no program has until the
// upgrade is checked and the version row written.
void recordStep(db::Connection& conn, int step, const QString& previousVersion)
{
    const QString unfinished = (previousVersion.isEmpty() ? QStringLiteral("none") : previousVersion.section(' ', 0, 0))
                               + QStringLiteral(" (upgrade unfinished)");
    if (conn.execute(QStringLiteral("UPDATE tbSchemaVersion SET SchemaStep = ?, SchemaVersion = ? WHERE VersionKey = ?"),
                     { step, unfinished, kVersionKey }) == 0)
        conn.execute(QStringLiteral("INSERT INTO tbSchemaVersion (VersionKey, SchemaVersion, SchemaStep) VALUES (?, ?, ?)"),
                     { kVersionKey, unfinished, step });
}

// The rows that keep pending steps from running, as one message; empty when none.
QString blockedSteps(db::Connection& conn, const db::Catalogue& target, const QList<SchemaStep>& pending)
{
    QStringList parts;
    SchemaStepContext context(conn, target);
    for (const SchemaStep& step : pending) {
        if (!step.blockers)
            continue;
        const QStringList rows = step.blockers(context);
        if (rows.isEmpty())
            continue;
        parts << QStringLiteral("Step %1 (%2) cannot be applied:\n  %3\n%4")
                     .arg(step.number)
                     .arg(step.description, rows.join(QStringLiteral("\n  ")), step.resolution);
    }
    if (parts.isEmpty())
        return {};
    return QStringLiteral("The database cannot be brought up to this version of the program yet.\n") + parts.join('\n')
           + QStringLiteral("\nNothing was changed.");
}

const QString kFreshSuffix = QStringLiteral("__fresh");

} // namespace

// The table that keeps the version row, installed last: a database is at
// this version only when every area is.
static SchemaRegistrar versionSchema(QStringLiteral("version"), 1000, [](SchemaBuilder& b) {
    b.table(kVersionTable, QStringLiteral("VersionKey VARCHAR(20) NOT NULL PRIMARY KEY, SchemaVersion VARCHAR(40) NOT NULL, "
                                          "WorkstationRole VARCHAR(63), InstalledAt TIMESTAMP, SchemaStep INTEGER"));
});

void registerSchemaStep(SchemaStep step) { steps().append(std::move(step)); }

void unregisterSchemaStep(int number)
{
    steps().removeIf([number](const SchemaStep& s) { return s.number == number; });
}

int latestSchemaStep()
{
    int n = 0;
    for (const SchemaStep& s : steps())
        n = std::max(n, s.number);
    return n;
}

int installedSchemaStep(db::Connection& conn)
{
    if (!conn.objectExists(kVersionTable))
        return 0;
    const db::Recordset rs = conn.query(QStringLiteral("SELECT * FROM tbSchemaVersion WHERE VersionKey = ?"), { kVersionKey });
    if (rs.eof() || !rs.hasField(QStringLiteral("SchemaStep")))
        return 0;
    return rs.field(QStringLiteral("SchemaStep")).toInt();
}

void SchemaStepContext::rebuildTable(const QString& table, const QMap<QString, QString>& conversions,
                                     const QStringList& dropColumns)
{
    db::rebuildTable(m_conn, m_target, table, conversions, dropColumns);
}

void SchemaStepContext::convergeAll()
{
    const db::Catalogue live = db::readCatalogue(m_conn);
    for (auto it = m_target.tables.cbegin(); it != m_target.tables.cend(); ++it) {
        const auto l = live.tables.constFind(it.key());
        if (l == live.tables.cend())
            continue;
        db::Catalogue want, have;
        want.tables.insert(it.key(), *it);
        have.tables.insert(it.key(), *l);
        if (!db::catalogueDifferences(want, have).isEmpty())
            rebuildTable(it.key());
    }
    db::convergeIndexes(m_conn, m_target);
    db::Catalogue wantViews, haveViews;
    wantViews.views = m_target.views;
    haveViews.views = db::readCatalogue(m_conn).views;
    if (!db::catalogueDifferences(wantViews, haveViews).isEmpty())
        db::recreateViews(m_conn, m_target);
}

db::Catalogue freshCatalogue(db::Connection& conn)
{
    if (conn.backend() == db::Backend::SQLite) {
        QTemporaryDir dir;
        if (!dir.isValid())
            throw db::DbError(QStringLiteral("No temporary folder for a fresh install: %1").arg(dir.errorString()));
        db::ConnectionProfile p;
        p.backend = db::Backend::SQLite;
        p.dataFolder = dir.filePath(QStringLiteral("fresh"));
        db::Connection fresh;
        fresh.open(p);
        installModules(fresh, false);
        return db::readCatalogue(fresh);
    }
    // A second set of schemas, in a transaction that is rolled back.
    db::Transaction t(conn);
    try {
        takeInstallLock(conn);
        conn.useSchemaSuffix(kFreshSuffix);
        for (const QString& s : conn.dialect().createDatabases())
            conn.execute(s);
        installModules(conn, false);
        db::Catalogue cat = db::readCatalogue(conn);
        conn.useSchemaSuffix({});
        t.rollback();
        return cat;
    } catch (...) {
        try {
            conn.useSchemaSuffix({});
        } catch (...) {
        }
        throw;
    }
}

QStringList schemaDifferences(db::Connection& conn)
{
    return db::catalogueDifferences(freshCatalogue(conn), db::readCatalogue(conn));
}

namespace {

// One install, step by step (installSchema below runs them in order).
struct Install {
    db::Connection& conn;
    const InstallOptions& options;
    InstallReport report;
    SchemaStatus before;
    QString role;
    QList<SchemaStep> pending;
    std::optional<db::Catalogue> target;
    bool loginsHandedOver = false;
};

bool hasPasswordHashes(db::Connection& conn)
{
    return conn.backend() == db::Backend::PostgreSQL
           && conn.query(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = 'password' "
                                        "AND table_name = 'tblogonusers' AND column_name = 'passwordhash'")).recordCount() > 0;
}

// Where the database stands, and the steps it lacks. A later program's
// database is left to that program; a new database gets the current
// definition from the modules, which has every step.
void readStartingPoint(Install& in, const QString& workstationRole)
{
    in.before = schemaStatus(in.conn);
    in.report.previousVersion = in.before.installed;
    in.report.wasEmpty = in.before.state == SchemaStatus::Empty;
    in.report.previousStep = in.report.wasEmpty ? 0 : in.before.installedStep;
    in.role = workstationRole.isEmpty() ? QString() : checkedRoleName(workstationRole);
    if (in.before.installedStep > latestSchemaStep())
        throw db::DbError(in.before.message());
    if (!in.report.wasEmpty)
        for (const SchemaStep& s : orderedSteps())
            if (s.number > in.report.previousStep)
                in.pending << s;
}

// An upgrade that rows of the register would stop changes nothing.
void refuseBlockedUpgrade(Install& in)
{
    if (in.before.state != SchemaStatus::Outdated)
        return;
    in.target = freshCatalogue(in.conn);
    // Under the install lock: the blockers read the tables, which another
    // install's steps may be rebuilding meanwhile.
    QString blocked;
    {
        db::Transaction t(in.conn);
        takeInstallLock(in.conn);
        blocked = blockedSteps(in.conn, *in.target, in.pending);
        t.commit();
    }
    if (!blocked.isEmpty())
        throw UpgradeBlockedError(blocked);
}

void runModules(Install& in)
{
    for (const QString& s : in.conn.dialect().createDatabases())
        in.conn.execute(s);
    installModules(in.conn, true);
}

// The groups' names: the one asked for, the one an earlier install
// recorded, or the database's own.
void chooseGroups(Install& in)
{
    if (in.role.isEmpty())
        in.role = in.conn.scalar(QStringLiteral("SELECT WorkstationRole FROM tbSchemaVersion WHERE VersionKey = ?"),
                                 { kVersionKey }).toString();
    if (in.role.isEmpty() && in.conn.backend() == db::Backend::PostgreSQL)
        in.role = defaultWorkstationRole(in.conn);
}

// The groups' rights, the login functions, and no login in the groups that
// no user owns. In the caller's transaction, under the install lock, so that
// two installs of this database grant one after the other.
void grantGroups(Install& in)
{
    if (in.role.isEmpty())
        return;
    takeInstallLock(in.conn);
    grantWorkstationRights(in.conn, in.role);
    if (in.conn.backend() != db::Backend::PostgreSQL)
        return;
    const QString admin = administratorsRole(in.role);
    for (const QString& login : takeOutStrayLogins(in.conn, in.role, admin))
        in.report.notices << QStringLiteral("The login %1 is no user's of the program: it was taken out of the groups "
                                            "%2 and %3.").arg(login, in.role, admin);
}

// The password hashes of an earlier version's user store go before the
// numbered steps (step 1 would refuse a column no definition has); step 3
// gives the users their logins. Only ever inside the one transaction of such
// an upgrade, so that a failure leaves the hashes where they were.
void setHashesAside(Install& in)
{
    // Another install may have done it while this one waited for the lock.
    in.conn.execute(QStringLiteral("ALTER TABLE password.tblogonusers DROP COLUMN IF EXISTS passwordhash"));
    in.conn.execute(QStringLiteral("DROP TABLE IF EXISTS password.tblogonfailures"));
}

void applySteps(Install& in)
{
    int at = in.report.previousStep;
    for (const SchemaStep& step : in.pending) {
        in.conn.beginTrans();
        try {
            takeInstallLock(in.conn);
            // Another install may have applied it while this one waited for the lock.
            if (installedSchemaStep(in.conn) >= step.number) {
                in.conn.commitTrans();
                at = step.number;
                continue;
            }
            SchemaStepContext context(in.conn, *in.target);
            step.apply(context);
            recordStep(in.conn, step.number, in.report.previousVersion);
            // The one-time passwords are kept before the logins are committed.
            if (!context.oneTimeLogins().isEmpty()) {
                if (in.options.keepOneTimeLogins)
                    in.options.keepOneTimeLogins(context.oneTimeLogins());
                in.loginsHandedOver = true;
                in.report.oneTimeLogins << context.oneTimeLogins();
            }
            in.conn.commitTrans();
        } catch (const db::DbError& e) {
            in.conn.rollbackTrans();
            throw db::DbError(QStringLiteral("Step %1 (%2) failed, and the database stays at step %3: %4")
                                  .arg(step.number)
                                  .arg(step.description)
                                  .arg(at)
                                  .arg(e.message()),
                              e.statement());
        }
        at = step.number;
        in.report.stepsApplied << QStringLiteral("%1: %2").arg(step.number).arg(step.description);
    }
}

// An upgrade counts only when the database equals a fresh install.
void compareWithFreshInstall(Install& in)
{
    if (!in.target)
        return;
    const QStringList differences = db::catalogueDifferences(*in.target, db::readCatalogue(in.conn));
    if (!differences.isEmpty())
        throw db::DbError(QStringLiteral("The upgraded database still differs from this version's definition, so its "
                                         "version is not recorded:\n  %1").arg(differences.join(QStringLiteral("\n  "))));
}

// The version row, last; the groups granted again first, since a step may
// have made a table anew. In the caller's transaction.
void writeVersionRow(Install& in)
{
    takeInstallLock(in.conn);
    if (!in.role.isEmpty())
        grantWorkstationRights(in.conn, in.role);
    const QVariant roleValue = in.role.isEmpty() ? QVariant() : QVariant(in.role);
    in.report.version = schemaVersion();
    const int latest = latestSchemaStep();
    if (in.conn.execute(QStringLiteral("UPDATE tbSchemaVersion SET SchemaVersion = ?, WorkstationRole = ?, InstalledAt = ?, "
                                       "SchemaStep = ? WHERE VersionKey = ?"),
                        { in.report.version, roleValue, in.conn.serverNow(), latest, kVersionKey }) == 0)
        in.conn.execute(QStringLiteral("INSERT INTO tbSchemaVersion (VersionKey, SchemaVersion, WorkstationRole, InstalledAt, "
                                       "SchemaStep) VALUES (?, ?, ?, ?, ?)"),
                        { kVersionKey, in.report.version, roleValue, in.conn.serverNow(), latest });
}

void tellWhatTheServerKeepsOpen(Install& in)
{
    if (in.conn.backend() != db::Backend::PostgreSQL)
        return;
    const QStringList open = databasesOpenToEveryone(in.conn);
    QStringList revokes;
    for (const QString& d : open)
        revokes << QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC;").arg(d);
    if (!open.isEmpty())
        in.report.notices << QStringLiteral("Every login of the server may still connect to %1. The server's "
                                            "administrator revokes that (docs/server.md): %2")
                                 .arg(open.join(QStringLiteral(" and ")), revokes.join(' '));
}

} // namespace

InstallReport installSchema(db::Connection& conn, const QString& workstationRole, const InstallOptions& options)
{
    Install in{ conn, options, {}, {}, {}, {}, {}, false };
    readStartingPoint(in, workstationRole);
    refuseBlockedUpgrade(in);
    runModules(in);
    chooseGroups(in);
    if (hasPasswordHashes(conn)) {
        // An earlier version's user store: everything from the groups to the
        // version row in one transaction. A step that fails leaves the
        // hashes, the old logins and their groups as they were.
        try {
            db::Transaction whole(conn);
            grantGroups(in);
            setHashesAside(in);
            applySteps(in);
            compareWithFreshInstall(in);
            writeVersionRow(in);
            whole.commit();
        } catch (...) {
            if (in.loginsHandedOver && options.dropOneTimeLogins)
                options.dropOneTimeLogins();
            throw;
        }
    } else {
        retryingCatalogueRace([&] {
            db::Transaction t(conn);
            grantGroups(in);
            t.commit();
        });
        applySteps(in);
        compareWithFreshInstall(in);
        retryingCatalogueRace([&] {
            db::Transaction t(conn);
            writeVersionRow(in);
            t.commit();
        });
    }
    tellWhatTheServerKeepsOpen(in);
    in.report.workstationRole = conn.backend() == db::Backend::PostgreSQL ? in.role : QString();
    in.report.administratorsRole = in.report.workstationRole.isEmpty() ? QString() : administratorsRole(in.role);
    return in.report;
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
    st.requiredStep = latestSchemaStep();
    if (conn.objectExists(kVersionTable)) {
        st.installed = conn.scalar(QStringLiteral("SELECT SchemaVersion FROM tbSchemaVersion WHERE VersionKey = ?"), { kVersionKey })
                           .toString();
        st.installedStep = installedSchemaStep(conn);
        st.state = st.installed == st.required && st.installedStep == st.requiredStep ? SchemaStatus::Current
                                                                                      : SchemaStatus::Outdated;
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
    if (installedStep > requiredStep)
        return QStringLiteral("The database was brought up to a later version of the program (upgrade step %1; this "
                              "program knows the steps up to %2). Use that version of the program, or one later.")
            .arg(installedStep)
            .arg(requiredStep);
    if (installed == required)
        return QStringLiteral("The database is at step %1 of schema version %2, and this program needs step %3. ")
                   .arg(installedStep).arg(installed).arg(requiredStep) + command;
    return QStringLiteral("The database is at schema version %1, and this program needs schema version %2. ")
               .arg(installed, required) + command;
}

namespace {
// The data layer matches PostgreSQL's unnamed length refusals by these lengths.
const bool s_resolverSet = [] {
    db::setColumnLimitResolver(&textLimit);
    return true;
}();
} // namespace

int textLimit(const QString& table, const QString& column)
{
    static const bool loaded = [] {
        for (const SchemaModule& m : orderedModules()) {
            SchemaBuilder b(nullptr);
            m.build(b);
        }
        return true;
    }();
    Q_UNUSED(loaded);
    return declaredLimits().value(limitKey(table)).value(column.trimmed().toLower(), 0);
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
