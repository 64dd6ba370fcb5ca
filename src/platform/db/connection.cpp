#include "db/connection.h"

#include "db/dates.h"
#include "db/columnlimits.h"
#include "db/dberror.h"
#include "db/procedures.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QSqlRecord>
#include <optional>
#include <libpq-fe.h>

namespace db {

namespace {
QAtomicInt g_connectionSerial;

QString engineMessage(const QSqlError& e)
{
    QString m = e.databaseText().trimmed();
    if (m.isEmpty())
        m = e.driverText().trimmed();
    if (m.isEmpty())
        m = e.text().trimmed();
    if (m.isEmpty())
        m = QStringLiteral("Unknown database error");
    return m;
}

ColumnLimitResolver s_limitResolver = nullptr;

// The column a placeholder of a plain INSERT or UPDATE fills, by the
// placeholder's position; empty where the statement does not say. `table`
// takes the statement's table.
QStringList placeholderColumns(const QString& sql, QString* table)
{
    const auto topLevel = [](const QString& list) {
        QStringList parts;
        int depth = 0;
        QString cur;
        for (QChar c : list) {
            if (c == '(') ++depth;
            if (c == ')') --depth;
            if (c == ',' && depth == 0) { parts << cur.trimmed(); cur.clear(); continue; }
            cur += c;
        }
        parts << cur.trimmed();
        return parts;
    };
    QStringList out;
    static const QRegularExpression insert(
        QStringLiteral(R"(^\s*INSERT\s+INTO\s+([\w.]+)\s*\(([^)]*)\)\s*VALUES\s*\((.*)\)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression update(QStringLiteral(R"(^\s*UPDATE\s+([\w.]+)\s+SET\s+(.*?)(\bWHERE\b.*)?$)"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression assign(QStringLiteral(R"(^([\w.]+)\s*=\s*(.*)$)"), QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = insert.match(sql); m.hasMatch()) {
        *table = m.captured(1);
        const QStringList cols = topLevel(m.captured(2));
        const QStringList vals = topLevel(m.captured(3));
        for (qsizetype i = 0; i < vals.size(); ++i) {
            const QString col = vals[i] == QLatin1String("?") ? cols.value(i) : QString();
            for (qsizetype k = vals[i].count('?'); k > 0; --k)
                out << col;
        }
    } else if (const auto u = update.match(sql); u.hasMatch()) {
        *table = u.captured(1);
        for (const QString& part : topLevel(u.captured(2))) {
            const auto a = assign.match(part);
            const QString col = a.hasMatch() && a.captured(2).trimmed() == QLatin1String("?") ? a.captured(1).section('.', -1) : QString();
            for (qsizetype k = part.count('?'); k > 0; --k)
                out << col;
        }
    }
    return out;
}

// A refusal of a text over its column's length, from either engine, as the
// program's own error; nothing when the error is another.
std::optional<TextTooLongError> textTooLong(const QSqlError& e, const QString& sql, const QVariantList& params)
{
    const QString text = engineMessage(e);
    const qsizetype mark = text.indexOf(QLatin1String(kTextTooLongMark));
    if (mark >= 0) {
        static const QRegularExpression re(QStringLiteral(R"((\w+):(\d+))"));
        const auto m = re.match(text, mark + qsizetype(qstrlen(kTextTooLongMark)));
        if (m.hasMatch())
            return TextTooLongError(m.captured(1), m.captured(2).toInt(), sql);
    }
    if (e.nativeErrorCode() != QLatin1String("22001"))
        return std::nullopt;
    static const QRegularExpression limit(QStringLiteral(R"(\((\d+)\))"));
    const auto m = limit.match(text);
    const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
    QString table;
    const QStringList columns = placeholderColumns(sql, &table);
    // The column of that length whose value is longer; without the schema's
    // lengths, the first value longer than it.
    QString candidate;
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QString column = columns.value(i);
        if (column.isEmpty() || params[i].typeId() != QMetaType::QString || params[i].toString().size() <= n)
            continue;
        if (s_limitResolver && s_limitResolver(table, column) == n)
            return TextTooLongError(column, n, sql);
        if (candidate.isEmpty())
            candidate = column;
    }
    return TextTooLongError(s_limitResolver ? QString() : candidate, n, sql);
}

} // namespace

void setColumnLimitResolver(ColumnLimitResolver resolver) { s_limitResolver = resolver; }
ColumnLimitResolver columnLimitResolver() { return s_limitResolver; }

namespace {

// File name of each database in an SQLite data folder.
QString sqliteFile(const QString& folder, const QString& database)
{
    return QDir(folder).filePath(database + QStringLiteral(".db"));
}

const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A new data folder and its database files are for their owner only: the
// files hold the hospital's records and the users' password hashes. SQLite
// gives its journal files the permissions of their database file.
void prepareDataFolder(const QString& folder)
{
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            throw DbError(QStringLiteral("The data folder %1 cannot be created.").arg(folder));
        QFile::setPermissions(folder, kOwnerOnly | QFileDevice::ExeOwner);
    }
    for (const QString& name : DatabaseNames::all()) {
        const QString path = sqliteFile(folder, name);
        if (QFileInfo::exists(path))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw DbError(QStringLiteral("The database file %1 cannot be created.").arg(path));
        f.close();
        f.setPermissions(kOwnerOnly);
    }
}

// SQLite's answer when another connection holds the write lock past the busy timeout.
bool isBusy(const QSqlError& e)
{
    const QString code = e.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6") ||
           e.databaseText().contains(QLatin1String("database is locked"), Qt::CaseInsensitive);
}

// A decimal number as PostgreSQL's NUMERIC gives it ("12.5000") in the
// shortest form ("12.5"), as SQLite reads the same value.
QVariant shortestDecimal(const QVariant& v)
{
    if (v.typeId() != QMetaType::QString)
        return v;
    QString t = v.toString();
    if (!t.contains('.') || t.contains('e', Qt::CaseInsensitive))
        return v;
    qsizetype end = t.size();
    while (end > 0 && t[end - 1] == '0')
        --end;
    if (end > 0 && t[end - 1] == '.')
        --end;
    t.truncate(end);
    if (t.isEmpty() || t == QLatin1String("-"))
        t = QStringLiteral("0");
    return t;
}
} // namespace

const QString& busyMessage()
{
    static const QString m = QStringLiteral("Another user is saving to the database at this moment. Please try again.");
    return m;
}

Connection::Connection()
    : m_name(QStringLiteral("ra_conn_%1").arg(g_connectionSerial.fetchAndAddRelaxed(1)))
    , m_dialect(Dialect::create(Backend::SQLite))
{
}

Connection::~Connection()
{
    close();
}

bool Connection::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

namespace {
PGconn* pgHandle(QSqlDatabase& db, Backend backend)
{
    if (backend != Backend::PostgreSQL || !db.isOpen())
        throw DbError(QStringLiteral("Server logins are PostgreSQL's."));
    const QVariant v = db.driver()->handle();
    // Qt's driver hands its PGconn* over (named after the struct behind the typedef).
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        throw DbError(QStringLiteral("The PostgreSQL connection's handle is not available."));
    PGconn* h = *static_cast<PGconn* const*>(v.constData());
    if (!h)
        throw DbError(QStringLiteral("The PostgreSQL connection is closed."));
    return h;
}

QString takePgText(PGconn* h, char* text)
{
    if (!text)
        throw DbError(QString::fromUtf8(PQerrorMessage(h)).trimmed());
    const QString out = QString::fromUtf8(text);
    PQfreemem(text);
    return out;
}
} // namespace

QString Connection::quotedIdentifier(const QString& name)
{
    PGconn* h = pgHandle(m_db, backend());
    const QByteArray b = name.toUtf8();
    return takePgText(h, PQescapeIdentifier(h, b.constData(), size_t(b.size())));
}

QString Connection::quotedLiteral(const QString& text)
{
    PGconn* h = pgHandle(m_db, backend());
    const QByteArray b = text.toUtf8();
    return takePgText(h, PQescapeLiteral(h, b.constData(), size_t(b.size())));
}

QString Connection::passwordVerifier(const QString& password, const QString& role)
{
    PGconn* h = pgHandle(m_db, backend());
    QByteArray pw = password.toUtf8();
    const QByteArray user = role.toUtf8();
    char* v = PQencryptPasswordConn(h, pw.constData(), user.constData(), "scram-sha-256");
    pw.fill('\0');
    return takePgText(h, v);
}

void Connection::open(const ConnectionProfile& profile)
{
    close();
    m_profile = profile;
    m_dialect = Dialect::create(profile.backend);
    m_db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_name);
    if (!m_db.isValid())
        throw DbError(QStringLiteral("The database driver %1 is not available.").arg(m_dialect->driverName()));

    if (profile.backend == Backend::SQLite) {
        if (profile.dataFolder.isEmpty())
            throw DbError(QStringLiteral("No data folder is set for the embedded database."));
        prepareDataFolder(profile.dataFolder);
        m_db.setDatabaseName(sqliteFile(profile.dataFolder, QStringLiteral("RidovAdedu")));
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000") +
                               (profile.options.isEmpty() ? QString() : ";" + profile.options));
    } else {
        if (!profile.host.isEmpty())
            m_db.setHostName(profile.host);
        if (profile.port > 0)
            m_db.setPort(profile.port);
        m_db.setDatabaseName(profile.database);
        if (!profile.user.isEmpty())
            m_db.setUserName(profile.user);
        if (!profile.password.isEmpty())
            m_db.setPassword(profile.password);
        if (!profile.options.isEmpty())
            m_db.setConnectOptions(profile.options);
    }
    if (!m_db.open()) {
        const QString msg = engineMessage(m_db.lastError());
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(msg);
    }
    // The password has done its work; do not keep it in the driver's settings.
    m_db.setPassword(QString());

    if (profile.backend == Backend::SQLite) {
        execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        for (const QString& name : DatabaseNames::all()) {
            if (name == QLatin1String("RidovAdedu"))
                continue;
            execute(QStringLiteral("ATTACH DATABASE ? AS %1").arg(name), { sqliteFile(profile.dataFolder, name) });
        }
        // The write-ahead journal: readers do not wait for a writer, and a
        // writer waits for another only as long as the busy timeout.
        for (const QString& name : DatabaseNames::all())
            query(QStringLiteral("PRAGMA %1.journal_mode = WAL").arg(name == QLatin1String("RidovAdedu") ? QStringLiteral("main") : name));
    } else {
        execute(m_dialect->searchPath());
        execute(QStringLiteral("SET client_min_messages TO warning"));
    }
    m_transLevel = 0;
}

void Connection::close()
{
    if (m_db.isValid()) {
        if (m_db.isOpen()) {
            if (m_transLevel > 0) {
                QSqlQuery q(m_db);
                q.exec(QStringLiteral("ROLLBACK"));
            }
            m_db.close();
        }
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    m_transLevel = 0;
}

QVariant Connection::toBindable(const QVariant& v) const
{
    if (!v.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    if (v.isNull())
        return QVariant(QMetaType(QMetaType::QString));
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

void Connection::prepareAndRun(QSqlQuery& q, const QString& sql, const QVariantList& params)
{
    if (!isOpen())
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."), sql);
    const QString text = m_dialect->translate(sql);
    q.setForwardOnly(true);
    if (m_profile.backend == Backend::PostgreSQL)
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok;
    if (params.isEmpty()) {
        if (m_observer)
            m_observer(text, {});
        ok = q.exec(text);
    } else {
        if (!q.prepare(text))
            throw DbError(engineMessage(q.lastError()), text);
        QVariantList bound;
        bound.reserve(params.size());
        for (const QVariant& p : params)
            bound << toBindable(p);
        if (m_observer)
            m_observer(text, bound);
        for (const QVariant& b : bound)
            q.addBindValue(b);
        ok = q.exec();
    }
    if (!ok) {
        if (m_profile.backend == Backend::SQLite && isBusy(q.lastError()))
            throw DbError(busyMessage(), text);
        if (auto tooLong = textTooLong(q.lastError(), sql, params))
            throw *tooLong;
        throw DbError(engineMessage(q.lastError()), text);
    }
}

void Connection::useSchemaSuffix(const QString& suffix)
{
    m_dialect->setSchemaSuffix(suffix);
    const QString path = m_dialect->searchPath();
    if (!path.isEmpty())
        execute(QString(path).replace(QLatin1String("SET "), QLatin1String("SET LOCAL ")));
}

bool Connection::objectExists(const QString& name)
{
    QString database;
    QString object = name;
    const qsizetype dot = name.indexOf('.');
    if (dot > 0) {
        database = DatabaseNames::canonical(name.left(dot).trimmed());
        object = name.mid(dot + 1).trimmed();
        if (object.startsWith('.'))
            object = object.mid(1);
        if (object.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive))
            object = object.mid(4);
    }
    return query(m_dialect->objectExistsQuery(database), { object }).recordCount() > 0;
}

int Connection::execute(const QString& sql, const QVariantList& params)
{
    QSqlQuery q(m_db);
    prepareAndRun(q, sql, params);
    const int n = q.numRowsAffected();
    return n < 0 ? 0 : n;
}

Recordset Connection::query(const QString& sql, const QVariantList& params)
{
    QSqlQuery q(m_db);
    prepareAndRun(q, sql, params);
    QStringList columns;
    QVector<QVariantList> rows;
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    QVector<bool> decimal(n, false);
    for (int i = 0; i < n; ++i) {
        columns << rec.fieldName(i);
        decimal[i] = m_profile.backend == Backend::PostgreSQL && rec.field(i).metaType().id() == QMetaType::Double;
    }
    while (q.next()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << (decimal[i] ? shortestDecimal(q.value(i)) : q.value(i));
        rows << std::move(row);
    }
    if (q.lastError().isValid()) {
        if (m_profile.backend == Backend::SQLite && isBusy(q.lastError()))
            throw DbError(busyMessage(), sql);
        throw DbError(engineMessage(q.lastError()), sql);
    }
    return Recordset::fromRows(std::move(columns), std::move(rows));
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    Recordset rs = query(sql, params);
    if (rs.eof() || rs.fieldCount() == 0)
        return {};
    return rs.field(0).value();
}

Recordset Connection::callProcedure(const QString& name, const QVariantList& args)
{
    const Procedure* proc = ProcedureRegistry::find(name);
    if (!proc)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(ProcedureRegistry::bareName(name)));
    if (!isOpen())
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    return (*proc)(*this, ProcArgs(args));
}

void Connection::beginTrans()
{
    if (m_transLevel == 0)
        execute(m_profile.backend == Backend::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    else
        execute(QStringLiteral("SAVEPOINT ra_sp%1").arg(m_transLevel));
    ++m_transLevel;
}

void Connection::commitTrans()
{
    if (m_transLevel <= 0)
        throw DbError(QStringLiteral("No transaction is active."));
    if (m_transLevel == 1)
        execute(QStringLiteral("COMMIT"));
    else
        execute(QStringLiteral("RELEASE SAVEPOINT ra_sp%1").arg(m_transLevel - 1));
    --m_transLevel;
}

void Connection::rollbackTrans()
{
    if (m_transLevel <= 0)
        throw DbError(QStringLiteral("No transaction is active."));
    --m_transLevel;
    if (m_transLevel == 0) {
        execute(QStringLiteral("ROLLBACK"));
    } else {
        execute(QStringLiteral("ROLLBACK TO SAVEPOINT ra_sp%1").arg(m_transLevel));
        execute(QStringLiteral("RELEASE SAVEPOINT ra_sp%1").arg(m_transLevel));
    }
}

QDateTime Connection::serverNow()
{
    return serverClock().field("CurrentDateTime").toDateTime();
}

QDateTime Connection::serverWallClock()
{
    if (m_clockOverride)
        return *m_clockOverride;
    return query(m_dialect->wallClockQuery()).field("CurrentDateTime").toDateTime();
}

Recordset Connection::serverClock()
{
    Recordset rs;
    if (m_clockOverride) {
        const QDateTime t = *m_clockOverride;
        rs = Recordset::fromRows({ QStringLiteral("CurrentDateTime"), QStringLiteral("CurrentDate") },
                                 { { t, t.date().toString(QStringLiteral("MM/dd/yyyy")) } });
    } else {
        rs = query(m_dialect->serverClockQuery());
    }
    // Two-digit years are read around the server's year.
    setTwoDigitYearReference(rs.field(QStringLiteral("CurrentDateTime")).toDateTime().date().year());
    return rs;
}

} // namespace db
