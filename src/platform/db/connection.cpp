/*
 * Runs statements against SQLite files or a PostgreSQL server through one Connection, and turns
 * what the engine refuses into the data layer's errors. open() must come first: it sets up the
 * handle, the statement cache and the session. A statement then passes through run() or send(),
 * which translate its SQL, make its values bindable, tell the observers and hand it to
 * m_statements. The nesting level, the transaction statements not yet sent and the lost flag are
 * shared by these paths, by beginTrans(), commitTrans() and rollbackTrans(), and by restore(),
 * which opens a lost connection again from the kept profile.
 */
#include "db/connection.h"

#include "db/dates.h"
#include "db/columnlimits.h"
#include "db/dberror.h"
#include "db/lockplan.h"
#include "db/outcome.h"
#include "db/procedures.h"
#include "db/statements.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>
#include <algorithm>
#include <optional>
#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace db {

namespace {
// Makes the name of each Connection unique in the process. Qt keeps its connections in one
// registry by name, so two with the same name would replace each other; the counter is atomic so
// that threads cannot draw the same number.
QAtomicInt g_connectionSerial;

// SQLite's page cache per database, in KiB.
constexpr int kPageCacheKiB = 65536;
// Translations kept before the connection starts its list anew.
constexpr int kTranslationCapacity = 4000;

// Takes the first text that is not blank: the engine's, the driver's, Qt's combined one, then a
// fixed sentence. The result is therefore not empty, and callers can show it as it is.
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

// One resolver for all connections. While it is null, textTooLong() can still name a column, but
// only as its best candidate.
ColumnLimitResolver s_limitResolver = nullptr;

// The column a placeholder of a plain INSERT or UPDATE fills, by the
// placeholder's position; empty where the statement does not say. `table`
// takes the statement's table.
QStringList placeholderColumns(const QString& sql, QString* table)
{
    // Splits at the commas outside round brackets and trims the parts: "a, f(b, c), ?" gives "a",
    // "f(b, c)" and "?". The last part is added after the loop because no comma ends it; an empty
    // list thus gives one empty part.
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
    // The column list may hold no bracket, while the VALUES part runs to the last closing bracket,
    // so that function calls fit in it. An INSERT without a column list, or one that takes its
    // rows from a SELECT, does not match and leaves the answer empty.
    static const QRegularExpression insert(
        QStringLiteral(R"(^\s*INSERT\s+INTO\s+([\w.]+)\s*\(([^)]*)\)\s*VALUES\s*\((.*)\)\s*;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The SET part ends at the first WHERE or at the end of the text. Placeholders of the WHERE
    // come after those of the SET part, so leaving them out does not shift a position; the caller
    // reads an empty name for them.
    static const QRegularExpression update(QStringLiteral(R"(^\s*UPDATE\s+([\w.]+)\s+SET\s+(.*?)(\bWHERE\b.*)?$)"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression assign(QStringLiteral(R"(^([\w.]+)\s*=\s*(.*)$)"), QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = insert.match(sql); m.hasMatch()) {
        *table = m.captured(1);
        const QStringList cols = topLevel(m.captured(2));
        const QStringList vals = topLevel(m.captured(3));
        for (qsizetype i = 0; i < vals.size(); ++i) {
            // Only a value that is a lone "?" is tied to its column, since in an expression the
            // bound text is not what is stored. For (a, b, c) VALUES (?, f(?, ?), ?) the answer is
            // a, empty, empty, c: one entry per placeholder, so that the positions stay those of
            // the parameters.
            const QString col = vals[i] == QLatin1String("?") ? cols.value(i) : QString();
            for (qsizetype k = vals[i].count('?'); k > 0; --k)
                out << col;
        }
    } else if (const auto u = update.match(sql); u.hasMatch()) {
        *table = u.captured(1);
        for (const QString& part : topLevel(u.captured(2))) {
            const auto a = assign.match(part);
            // As for INSERT, an expression gets empty entries: "SET t.A = ?, B = B + ?" gives "A"
            // and an empty name. The qualifier before the column's last dot is dropped.
            const QString col = a.hasMatch() && a.captured(2).trimmed() == QLatin1String("?") ? a.captured(1).section('.', -1) : QString();
            for (qsizetype k = part.count('?'); k > 0; --k)
                out << col;
        }
    }
    return out;
}

// A refusal of a text over its column's length, from either engine, as the
// program's own error; nothing when the error is another.
std::optional<TextTooLongError> textTooLong(const EngineFailure& f, Backend backend, const QString& sql,
                                           const QVariantList& params)
{
    const QString& text = f.message;
    const QString& code = f.code;
    const QString sqlState = backend == Backend::PostgreSQL ? code : QString();
    // SQLite's extended code tells more than the primary one, so the primary is used only when no
    // extended code was given. On PostgreSQL the number stays 0 and the SQLSTATE carries the
    // reason.
    const int engineCode = backend == Backend::SQLite ? (f.extendedCode ? f.extendedCode : code.toInt()) : 0;
    // A message with the mark names its column itself: the first "word:digits" after the mark is
    // taken, so "ItemCode:20" gives column ItemCode and length 20. If nothing of that form
    // follows, the failure is judged by its code like others.
    const qsizetype mark = text.indexOf(QLatin1String(kTextTooLongMark));
    if (mark >= 0) {
        static const QRegularExpression re(QStringLiteral(R"((\w+):(\d+))"));
        const auto m = re.match(text, mark + qsizetype(qstrlen(kTextTooLongMark)));
        if (m.hasMatch())
            return TextTooLongError(m.captured(1), m.captured(2).toInt(), sql, sqlState, engineCode);
    }
    // 22001 is the SQLSTATE for a text too long for its type. Other codes are not this error, and
    // the caller goes on to report them in the general way.
    if (code != QLatin1String("22001"))
        return std::nullopt;
    // PostgreSQL names the type but not the column, as in "character varying(20)", which gives n =
    // 20. Without a number in brackets n stays 0, and then any text that is not empty counts as
    // longer.
    static const QRegularExpression limit(QStringLiteral(R"(\((\d+)\))"));
    const auto m = limit.match(text);
    const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
    QString table;
    const QStringList columns = placeholderColumns(sql, &table);
    // The column of that length whose value is longer; without the schema's
    // lengths, the first value longer than it.
    QString candidate;
    // Looks for the parameter that was refused. Values that are not texts, that fit in n, or whose
    // column the statement does not tell cannot be named and are passed over.
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QString column = columns.value(i);
        if (column.isEmpty() || params[i].typeId() != QMetaType::QString || params[i].toString().size() <= n)
            continue;
        if (s_limitResolver && s_limitResolver(table, column) == n)
            return TextTooLongError(column, n, sql, sqlState, engineCode);
        if (candidate.isEmpty())
            candidate = column;
    }
    // With a resolver set, reaching this point means that no column of length n was found, so the
    // name is left empty instead of naming a column whose declared length differs. Without one,
    // the first text over the length is named.
    return TextTooLongError(s_limitResolver ? QString() : candidate, n, sql, sqlState, engineCode);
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
            throw DbError(QStringLiteral("The data folder %1 cannot be created.").arg(folder), {}, ErrorKind::Storage);
        // The owner's execute right is what lets the folder be entered. It is set only on a folder
        // made here; one that exists keeps its permissions.
        QFile::setPermissions(folder, kOwnerOnly | QFileDevice::ExeOwner);
    }
    for (const QString& name : DatabaseNames::all()) {
        const QString path = sqliteFile(folder, name);
        if (QFileInfo::exists(path))
            continue;
        QFile f(path);
        // NewOnly makes the open fail when the file has appeared since the check above, so an
        // existing database is not emptied. The new file has no content, which SQLite reads as an
        // empty database.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw DbError(QStringLiteral("The database file %1 cannot be created.").arg(path), {}, ErrorKind::Storage);
        f.close();
        f.setPermissions(kOwnerOnly);
    }
}

// SQLite's answer when another connection holds the write lock past the busy timeout.
bool isBusy(const EngineFailure& e)
{
    return DbError::kindOfSqliteCode(e.extendedCode ? e.extendedCode : e.code.toInt()) == ErrorKind::Busy;
}

// A refusal of the engine as the data layer's error, with its kind, its
// SQLSTATE (PostgreSQL) or its extended result code (SQLite).
DbError engineError(Backend backend, const EngineFailure& f, const QString& message, const QString& statement)
{
    if (backend == Backend::SQLite) {
        const int code = f.extendedCode ? f.extendedCode : f.code.toInt();
        return DbError(message, statement, DbError::kindOfSqliteCode(code), {}, code);
    }
    // The two flags are asked before the SQLSTATE, so a failure that carries one keeps that kind
    // whatever its code says, or if it has none. Transaction::commit() and send() depend on
    // ConnectionLost being told apart here.
    const ErrorKind kind = f.timedOut         ? ErrorKind::Timeout
                         : f.connectionLost ? ErrorKind::ConnectionLost
                                            : DbError::kindOfSqlState(f.code);
    return DbError(message, statement, kind, f.code, 0);
}

// A quoted value of a libpq connection string.
QByteArray conninfoValue(const QString& v)
{
    // Follows libpq's quoting: a backslash goes before each backslash and single quote, so it's
    // becomes 'it\'s'. Going byte by byte is enough, because the bytes of a multi-byte UTF-8
    // character are never equal to either sign.
    QByteArray out = "'";
    for (char c : v.toUtf8()) {
        if (c == '\\' || c == '\'')
            out += '\\';
        out += c;
    }
    return out + "'";
}

// Why the server refused a connection, as its SQLSTATE: libpq keeps the code
// of an error at connection only in its verbose message ("FATAL:  28P01:
// ..."), so a second attempt with that verbosity reads it. Empty when the
// server sent no error (it could not be reached) or the attempt succeeded.
// `neededPassword` tells whether the server asked for a password none gave.
QString pgConnectSqlState(const ConnectionProfile& p, bool* neededPassword)
{
    QByteArray info;
    if (!p.host.isEmpty())
        info += "host=" + conninfoValue(p.host) + ' ';
    if (p.port > 0)
        info += "port=" + QByteArray::number(p.port) + ' ';
    if (!p.database.isEmpty())
        info += "dbname=" + conninfoValue(p.database) + ' ';
    if (!p.user.isEmpty())
        info += "user=" + conninfoValue(p.user) + ' ';
    if (!p.password.isEmpty())
        info += "password=" + conninfoValue(p.password) + ' ';
    bool timeoutGiven = false;
    for (const QString& opt : p.options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Qt separates its connect options with semicolons, libpq with blanks: "a=1;b=2" goes in
        // as "a=1 b=2 ".
        info += opt.trimmed().toUtf8() + ' ';
        timeoutGiven = timeoutGiven || opt.trimmed().startsWith(QLatin1String("connect_timeout"));
    }
    if (!timeoutGiven)
        info += "connect_timeout=15";
    *neededPassword = false;
    PGconn* c = PQconnectStart(info.constData());
    // Overwrites the connection string, which may hold the password, as soon as libpq has read it.
    // It must not come before PQconnectStart().
    info.fill('\0');
    if (!c)
        return {};
    // Must be set before the server's answer is read, since libpq formats the message when the
    // error arrives.
    PQsetErrorVerbosity(c, PQERRORS_VERBOSE);
    // PQconnectPoll with the waits it asks for, each at most 15 seconds.
    PostgresPollingStatusType st = PGRES_POLLING_WRITING;
    // libpq asks that the first wait be for writing, hence the starting value of st. The socket is
    // read anew in each round because libpq may change it from one address or attempt to the next.
    while (PQstatus(c) != CONNECTION_BAD && st != PGRES_POLLING_OK && st != PGRES_POLLING_FAILED) {
        pollfd fd{ PQsocket(c), short(st == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0 };
        // A wait that runs out or fails leaves the status other than CONNECTION_BAD, so the answer
        // is an empty state with no password asked for. open() then reports the server as not
        // reached.
        if (fd.fd < 0 || ::poll(&fd, 1, 15000) <= 0)
            break;
        st = PQconnectPoll(c);
    }
    QString state;
    if (PQstatus(c) == CONNECTION_BAD) {
        static const QRegularExpression code(QStringLiteral(R"((?:FATAL|ERROR|PANIC):\s+([0-9A-Z]{5}):)"),
                                             QRegularExpression::MultilineOption);
        const auto m = code.match(QString::fromUtf8(PQerrorMessage(c)));
        if (m.hasMatch())
            state = m.captured(1);
        *neededPassword = PQconnectionNeedsPassword(c) != 0;
    }
    // Needed however the attempt ended, as libpq keeps the PGconn allocated after a failure too.
    // The error text had to be read before this.
    PQfinish(c);
    return state;
}

} // namespace

// One notice for all connections, made at the first call, so it is there whatever the order in
// which other static objects are set up.
static Connection::Notice& connectionNotice()
{
    static Connection::Notice n;
    return n;
}

void Connection::setConnectionNotice(Notice notice) { connectionNotice() = std::move(notice); }

const QString& Connection::restoredMessage()
{
    static const QString m = QStringLiteral("The connection to the server was lost and has been restored.");
    return m;
}

const QString& Connection::serverAwayMessage()
{
    static const QString m = QStringLiteral("The connection to the server was lost, and the server cannot be reached yet. "
                                            "Nothing was done; please try again in a while.");
    return m;
}

// Opens the connection again from m_profile, which close() leaves in place for this. open() sets
// the transaction level to 0 and drops translations and schema facts, so a caller in the middle of
// a transaction must put its level back itself, as send() does. Returns false, with the connection
// still marked lost, when the server cannot be reached.
bool Connection::restore()
{
    if (m_profile.backend != Backend::PostgreSQL)
        return false;
    try {
        open(m_profile);
    } catch (const DbError&) {
        // open() cleared the flag at its start, so it is set again; the next statement outside a
        // transaction then makes another attempt.
        m_lost = true;
        return false;
    }
    m_lost = false;
    if (connectionNotice())
        connectionNotice()(restoredMessage());
    return true;
}

void Transaction::commit()
{
    try {
        m_conn.commitTrans();
        m_done = true;
    } catch (const DbError& e) {
        // Only a lost connection leaves the outcome open. Any other refusal is passed on with
        // m_done still false, so the transaction is not taken as finished.
        if (e.kind() != ErrorKind::ConnectionLost || !m_conn.lost())
            throw;
        // Without a look-up of its document the outcome cannot be told.
        m_conn.rollbackTrans();
        // On a lost connection rollbackTrans() sends nothing; it only brings the level down. The
        // answer of restore() is not looked at, because the outcome is unknown whether or not the
        // server is back.
        m_done = true;
        m_conn.restore();
        throw OutcomeError(OutcomeError::Outcome::Unknown,
                           QStringLiteral("The connection to the server was lost while saving, so whether your work was "
                                          "saved is not known. Look the document up before saving it again."));
    }
}

// Commits, and on a lost connection asks `saved` whether the work is in the database. It returns
// normally when the commit went through or the look-up finds the work; otherwise it throws an
// OutcomeError of Unknown or NotSaved. `saved` runs on the reopened connection with no transaction
// open.
void Transaction::commit(const std::function<bool(Connection&)>& saved)
{
    try {
        m_conn.commitTrans();
        m_done = true;
        return;
    } catch (const DbError& e) {
        if (e.kind() != ErrorKind::ConnectionLost || !m_conn.lost())
            throw;
    }
    // The transaction went with the connection; whether the server
    // committed it before is asked of the database itself.
    m_conn.rollbackTrans();
    // The rollback must stay ahead of restore(): open() sets the level to 0, and rollbackTrans()
    // throws at level 0. m_done is set before any of the throws below, so the transaction counts
    // as ended in each case.
    m_done = true;
    if (!m_conn.restore())
        throw OutcomeError(OutcomeError::Outcome::Unknown,
                           QStringLiteral("The connection to the server was lost while saving, and the server cannot be "
                                          "reached yet, so whether your work was saved is not known. Once the server is "
                                          "back, look the document up before saving it again."));
    bool wasSaved = false;
    try {
        wasSaved = saved(m_conn);
    } catch (const DbError&) {
        throw OutcomeError(OutcomeError::Outcome::Unknown,
                           QStringLiteral("The connection to the server was lost while saving, and whether your work was "
                                          "saved could not be read. Look the document up before saving it again."));
    }
    if (!wasSaved)
        throw OutcomeError(OutcomeError::Outcome::NotSaved,
                           QStringLiteral("The connection to the server was lost while saving: your work was not saved. "
                                          "Please save it again."));
}

namespace {
// A file's device and inode; nothing when it is not there.
std::optional<QPair<quint64, quint64>> fileId(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    // The pair names the file itself and not its path: a file put in place of another under the
    // same name normally has another inode.
    return QPair<quint64, quint64>(quint64(st.st_dev), quint64(st.st_ino));
}
} // namespace

// Throws when a database file has gone or been replaced since open(). SQLite would go on working
// with the file it holds open, so a save could succeed and yet be absent from the file now at that
// path.
void Connection::checkFilesInPlace()
{
    if (m_profile.backend != Backend::SQLite || m_fileIds.isEmpty())
        return;
    const QStringList names = DatabaseNames::all();
    // m_fileIds was filled in the order of DatabaseNames::all(), so both lists share the index. An
    // entry that open() could not read is a pair of zeros and does not match a real file.
    for (qsizetype i = 0; i < names.size() && i < m_fileIds.size(); ++i) {
        const QString path = sqliteFile(m_profile.dataFolder, names[i]);
        const auto id = fileId(path);
        if (!id || *id != m_fileIds[i])
            throw DbError(QStringLiteral("The database file %1 is no longer the one the program opened.").arg(path), {},
                          ErrorKind::Storage);
    }
}

const QString& busyMessage()
{
    static const QString m = QStringLiteral("Another user is saving to the database at this moment. Please try again.");
    return m;
}

// A dialect is set from the start so that m_dialect can be used before open(), which replaces it
// with that of the profile's engine.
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
// Lends the libpq handle of the open connection. It stays the driver's: callers must not finish it
// or keep it past close().
PGconn* pgHandle(QSqlDatabase& db, Backend backend)
{
    if (backend != Backend::PostgreSQL || !db.isOpen())
        throw DbError(QStringLiteral("Server logins are PostgreSQL's."));
    const QVariant v = db.driver()->handle();
    // Qt's driver hands its PGconn* over (named after the struct behind the typedef).
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        throw DbError(QStringLiteral("The PostgreSQL connection's handle is not available."));
    // The variant holds the pointer as its value, so constData() is the address of a PGconn* and
    // is read once to get the handle. The check of the type's name above is what makes this cast
    // valid.
    PGconn* h = *static_cast<PGconn* const*>(v.constData());
    if (!h)
        throw DbError(QStringLiteral("The PostgreSQL connection is closed."), {}, ErrorKind::ConnectionLost);
    return h;
}

// Takes over a text that libpq allocated: copies it and then frees it with PQfreemem(). Null means
// that libpq failed, and the reason stands in the connection.
QString takePgText(PGconn* h, char* text)
{
    if (!text)
        throw DbError(QString::fromUtf8(PQerrorMessage(h)).trimmed());
    const QString out = QString::fromUtf8(text);
    PQfreemem(text);
    return out;
}
} // namespace

// The result includes its surrounding quotes and goes into a statement as it is. libpq needs a
// live connection for this, since the escaping depends on its encoding, so the call throws on
// SQLite and on a closed connection.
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
    // The verifier is computed here, so a statement that sets a password need not carry the
    // password itself. The method is named outright and does not follow the server's setting.
    PGconn* h = pgHandle(m_db, backend());
    QByteArray pw = password.toUtf8();
    const QByteArray user = role.toUtf8();
    char* v = PQencryptPasswordConn(h, pw.constData(), user.constData(), "scram-sha-256");
    // The UTF-8 copy is overwritten before takePgText(), which throws when the computation failed.
    pw.fill('\0');
    return takePgText(h, v);
}

void Connection::open(const ConnectionProfile& profile)
{
    close();
    // Cleared before the execute() calls below. With it still set, requireUsable() would call
    // restore(), and that would call open() again.
    m_lost = false;
    m_profile = profile;
    m_dialect = Dialect::create(profile.backend);
    m_db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_name);
    if (!m_db.isValid())
        throw DbError(QStringLiteral("The database driver %1 is not available.").arg(m_dialect->driverName()));

    if (profile.backend == Backend::SQLite) {
        if (profile.dataFolder.isEmpty())
            throw DbError(QStringLiteral("No data folder is set for the embedded database."));
        prepareDataFolder(profile.dataFolder);
        // RidovAdedu is opened as SQLite's "main" database; the others are attached to it further
        // down under their own names.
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
        // Keepalives notice a server that is gone while the connection is
        // idle or waiting, where the network says nothing.
        QStringList options = profile.options.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // The "=" is part of the comparison, so a given "keepalives_idle=60" is not taken for
        // "keepalives". Options in the profile thus win over the defaults one by one.
        const auto given = [&options](const QString& key) {
            return std::any_of(options.cbegin(), options.cend(),
                               [&key](const QString& o) { return o.trimmed().startsWith(key + QLatin1Char('=')); });
        };
        // With these defaults a silent connection is probed after 30 seconds and then every 10;
        // three probes without an answer end it, about 60 seconds after the last sign of life.
        for (const auto& [key, value] : { std::pair{ "keepalives", "1" }, std::pair{ "keepalives_idle", "30" },
                                          std::pair{ "keepalives_interval", "10" }, std::pair{ "keepalives_count", "3" } })
            if (!given(QLatin1String(key)))
                options << QStringLiteral("%1=%2").arg(QLatin1String(key), QLatin1String(value));
        m_db.setConnectOptions(options.join(QLatin1Char(';')));
    }
    if (!m_db.open()) {
        // Read before the handle is let go, as the error goes with it. m_db is emptied before
        // removeDatabase() because Qt expects no copy of a connection to be in use when it is
        // removed.
        const QSqlError error = m_db.lastError();
        const QString msg = engineMessage(error);
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        if (profile.backend == Backend::SQLite) {
            const int code = error.nativeErrorCode().toInt();
            throw DbError(msg, {}, code ? DbError::kindOfSqliteCode(code) : ErrorKind::Storage, {}, code);
        }
        bool neededPassword = false;
        const QString state = pgConnectSqlState(profile, &neededPassword);
        // A SQLSTATE decides when the server sent one. Without it, a request for a password means
        // the server was there and refused; neither means it was not reached.
        const ErrorKind kind = !state.isEmpty() ? DbError::kindOfSqlState(state)
                             : neededPassword   ? ErrorKind::Refused
                                                : ErrorKind::ConnectionLost;
        throw DbError(msg, {}, kind, state, 0);
    }
    // The password has done its work; do not keep it in the driver's settings.
    m_db.setPassword(QString());
    try {
        m_statements = Statements::create(profile.backend, m_db);
    } catch (const EngineFailure& f) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw engineError(profile.backend, f, f.message, {});
    }

    m_readOnly = false;
    m_fileIds.clear();
    if (profile.backend == Backend::SQLite) {
        // The answer is 1 for read-only, 0 for writable and -1 for an unknown name, hence the
        // comparison with 1. Only the main database is asked, and its answer stands for all of
        // them below.
        if (const QVariant h = m_db.driver()->handle(); h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            m_readOnly = sqlite3_db_readonly(*static_cast<sqlite3* const*>(h.constData()), "main") == 1;
        execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        for (const QString& name : DatabaseNames::all()) {
            if (name == QLatin1String("RidovAdedu"))
                continue;
            // The path is bound as a value, so a quote in the folder's name needs no escaping. The
            // schema name cannot be bound and goes into the text.
            execute(QStringLiteral("ATTACH DATABASE ? AS %1").arg(name), { sqliteFile(profile.dataFolder, name) });
        }
        // The write-ahead journal: readers do not wait for a writer, and a
        // writer waits for another only as long as the busy timeout. The
        // register's browsing steps its whole table and index: a page cache
        // of 64 MiB per database (the engine's default is 2 MiB) keeps them
        // in memory between searches.
        for (const QString& name : DatabaseNames::all()) {
            const QString schema = name == QLatin1String("RidovAdedu") ? QStringLiteral("main") : name;
            if (!m_readOnly)
                query(QStringLiteral("PRAGMA %1.journal_mode = WAL").arg(schema));
            // The minus sign makes SQLite read the number as KiB; a positive one would count
            // pages.
            execute(QStringLiteral("PRAGMA %1.cache_size = -%2").arg(schema).arg(kPageCacheKiB));
            m_fileIds << fileId(sqliteFile(profile.dataFolder, name)).value_or(QPair<quint64, quint64>());
        }
    } else {
        execute(m_dialect->searchPath());
        execute(QStringLiteral("SET client_min_messages TO warning"));
        const int statementLimit = std::max(0, profile.statementTimeoutSeconds);
        const int lockLimit = std::max(0, profile.lockTimeoutSeconds);
        // Both limits go over in milliseconds, and 0, which a negative setting becomes, means no
        // limit to PostgreSQL. A limit of 30 seconds gives 30000 here and a client wait of 35000
        // below, so the server's own refusal normally comes first.
        execute(QStringLiteral("SET statement_timeout = %1").arg(qint64(statementLimit) * 1000));
        execute(QStringLiteral("SET lock_timeout = %1").arg(qint64(lockLimit) * 1000));
        // The server ends a statement past its limit itself; a server that
        // does not answer at all is given up a few seconds later.
        m_statements->setAnswerWait(statementLimit > 0 ? (statementLimit + 5) * 1000 : 0);
    }
    m_transLevel = 0;
    m_lost = false;
}

// Can be called on a closed or never opened connection, where it only empties the caches.
// m_profile and m_lost are left alone; restore() needs the first.
void Connection::close()
{
    // Kept statements go before the handle they were prepared on.
    m_statements.reset();
    m_translations.clear();
    m_pending.clear();
    m_schemaFacts.clear();
    if (m_db.isValid()) {
        if (m_db.isOpen()) {
            if (m_transLevel > 0) {
                // A plain QSqlQuery is used because m_statements is gone by now. A failure is
                // ignored: closing the connection ends the transaction in any case.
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

namespace {

// Writes `value` as `width` digits at `out`.
char16_t* digits(char16_t* out, int value, int width)
{
    // Fills from the right and pads with zeros: 7 in width 2 gives "07". Digits beyond the width
    // are dropped, so callers pass values that fit.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = char16_t(u'0' + value % 10);
    return out + width;
}

// A date as "yyyy-MM-dd" and a time as "HH:mm:ss", as QDate::toString and
// QTime::toString write them, without their reading of a format each time.
// `time` may be null (a date alone). Years beyond four digits go to Qt.
QString isoText(const QDate& date, const QTime* time)
{
    const int year = date.year();
    if (!date.isValid() || year < 0 || year > 9999) {
        const QString d = date.toString(QStringLiteral("yyyy-MM-dd"));
        return time ? d + QLatin1Char(' ') + time->toString(QStringLiteral("HH:mm:ss")) : d;
    }
    // 10 characters for the date, and 9 more for the blank and the time. The buffer starts
    // uninitialised, so each position must be written below; a year such as 7 fills its four
    // places as "0007".
    QString out(time ? 19 : 10, Qt::Uninitialized);
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    p = digits(p, year, 4);
    *p++ = u'-';
    p = digits(p, date.month(), 2);
    *p++ = u'-';
    p = digits(p, date.day(), 2);
    if (time) {
        *p++ = u' ';
        p = digits(p, time->hour(), 2);
        *p++ = u':';
        p = digits(p, time->minute(), 2);
        *p++ = u':';
        digits(p, time->second(), 2);
    }
    return out;
}

} // namespace

// Gives both engines the same plain forms: dates and times as ISO texts, truth values as 1 or 0,
// and any null, typed or not, as a null text. Other types pass unchanged.
QVariant Connection::toBindable(const QVariant& v) const
{
    if (!v.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    if (v.isNull())
        return QVariant(QMetaType(QMetaType::QString));
    switch (v.typeId()) {
    case QMetaType::QDate:
        return isoText(*static_cast<const QDate*>(v.constData()), nullptr);
    case QMetaType::QDateTime: {
        const QDateTime& dt = *static_cast<const QDateTime*>(v.constData());
        if (!dt.isValid())
            return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QTime t = dt.time();
        return isoText(dt.date(), &t);
    }
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

// Looks up the translation by the untranslated text and makes it at first use. When the list is
// full it is emptied whole. The reference points into that list, so a later call, close() or
// useSchemaSuffix() can end its life.
const Connection::Translation& Connection::translated(const QString& sql)
{
    auto it = m_translations.constFind(sql);
    if (it != m_translations.constEnd())
        return it.value();
    if (m_translations.size() >= kTranslationCapacity)
        m_translations.clear();
    const QString text = m_dialect->translate(sql);
    return m_translations.insert(sql, Translation{ text, Statements::changesSchema(text) }).value();
}

// Keeps an answer about the schema until a statement that changes the schema is run or the
// connection closes. It is stored after `read` has returned, so one that throws leaves nothing
// behind and is asked again next time.
QVariant Connection::schemaFact(const QString& key, const std::function<QVariant(Connection&)>& read)
{
    const auto it = m_schemaFacts.constFind(key);
    if (it != m_schemaFacts.constEnd())
        return it.value();
    const QVariant fact = read(*this);
    m_schemaFacts.insert(key, fact);
    return fact;
}

int Connection::keptStatements() const
{
    return m_statements ? m_statements->cachedCount() : 0;
}

// Stands before each statement. A lost PostgreSQL connection is reopened only outside a
// transaction; inside one the earlier statements went with it, so the caller gets ConnectionLost
// and must start the transaction again. If the server is still away, the error says that nothing
// was started.
void Connection::requireUsable(const QString& sql)
{
    if (m_profile.backend == Backend::PostgreSQL && (m_lost || (m_statements && m_statements->broken()))) {
        m_lost = true;
        if (m_transLevel > 0)
            throw DbError(QStringLiteral("The connection to the server was lost."), sql, ErrorKind::ConnectionLost);
        if (!restore())
            throw OutcomeError(OutcomeError::Outcome::NotStarted, serverAwayMessage());
    }
    if (!isOpen() || !m_statements)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."), sql, ErrorKind::ConnectionLost);
}

QVariantList Connection::bindable(const QVariantList& params) const
{
    // The values as they are where none needs a change to be bound.
    const auto asIs = [](const QVariant& p) {
        if (p.isNull())
            return false;
        switch (p.typeId()) {
        case QMetaType::QString:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
        case QMetaType::QByteArray:
            return true;
        default:
            return false;
        }
    };
    // The usual list is handed back without building a new one. A single value that needs a
    // change, such as a date or a null, sends the whole list through toBindable().
    if (std::all_of(params.cbegin(), params.cend(), asIs))
        return params;
    QVariantList bound;
    bound.reserve(params.size());
    for (const QVariant& p : params)
        bound << toBindable(p);
    return bound;
}

// Does not return: each path ends in a throw, and run() relies on that for its missing return.
// `sql` and `params` are the caller's own, since the search for the column reads their "?" marks;
// `text` is what the engine got and goes into the error.
void Connection::throwFailure(const EngineFailure& f, const QString& sql, const QVariantList& params, const QString& text)
{
    // A time-out marks the connection lost as well, so it is not used for another statement until
    // restore() has opened it again.
    if (m_profile.backend == Backend::PostgreSQL && (f.connectionLost || f.timedOut))
        m_lost = true;
    if (m_profile.backend == Backend::SQLite && isBusy(f))
        throw engineError(m_profile.backend, f, busyMessage(), text);
    if (auto tooLong = textTooLong(f, m_profile.backend, sql, params))
        throw *tooLong;
    throw engineError(m_profile.backend, f, f.message.isEmpty() ? QStringLiteral("Unknown database error") : f.message,
                      text);
}

int Connection::run(const QString& sql, const QVariantList& params, EngineRows* rows)
{
    // A transaction's first statement goes with its BEGIN.
    if (!m_pending.isEmpty())
        return send({ { sql, params } }, {}, { rows }).value(0);
    // Must come before translated(): reopening the connection clears the translations, and the
    // reference taken below would point to nothing.
    requireUsable(sql);
    const Translation& translation = translated(sql);
    // A copy, because an observer that runs a statement of its own can change the list of
    // translations while this one is under way.
    const QString text = translation.text;
    if (translation.changesSchema)
        m_schemaFacts.clear();
    const QVariantList bound = bindable(params);
    if (m_observer)
        m_observer(text, bound);
    if (m_lockCheck && m_transLevel > 0)
        m_lockCheck->see(sql, params);
    try {
        return m_statements->run(text, bound, rows);
    } catch (const EngineFailure& f) {
        throwFailure(f, sql, params, text);
    }
}

QVector<int> Connection::executeBatch(const QVector<BatchStatement>& statements,
                                      const std::function<void(int)>& beforeEach)
{
    QVector<int> counts;
    if (statements.isEmpty())
        return counts;
    // SQLite answers in the process: nothing to gain from sending together.
    if (m_profile.backend != Backend::PostgreSQL || (statements.size() == 1 && m_pending.isEmpty())) {
        // One by one, a failure leaves the statements before it done, unless the caller holds a
        // transaction. A single statement on PostgreSQL with nothing pending also goes this way.
        counts.reserve(statements.size());
        for (int i = 0; i < statements.size(); ++i) {
            if (beforeEach)
                beforeEach(i);
            counts << execute(statements[i].sql, statements[i].params);
        }
        return counts;
    }
    counts = send(statements, beforeEach, {});
    for (int& n : counts)
        n = std::max(n, 0);
    return counts;
}

// Sends the pending transaction statements and the given ones as one batch, and returns the counts
// of the given ones. `rows` is empty or has one entry per statement. `again` marks the single
// repeat after a connection found lost at BEGIN.
QVector<int> Connection::send(const QVector<BatchStatement>& statements, const std::function<void(int)>& beforeEach,
                              const QVector<EngineRows*>& rows, bool again)
{
    requireUsable(statements.first().sql);
    // The transaction statements still to be sent go first; once handed to
    // the engine they are the server's (a statement run from an observer
    // does not send them again).
    const QStringList pending = std::exchange(m_pending, {});
    // Puts the pending statements back if anything throws before the hand-over, for instance
    // beforeEach() or a translation. Without it the BEGIN would be gone while the level still says
    // that a transaction is open.
    struct Unsent {
        QStringList& slot;
        const QStringList& pending;
        bool sent = false;
        ~Unsent()
        {
            if (!sent)
                slot = pending;
        }
    } unsent{ m_pending, pending };
    // The offset between the batch and the caller's list. With BEGIN pending and two statements,
    // first is 1 and the batch has three entries; dropping the first count at the end leaves the
    // caller's two.
    const int first = int(pending.size());
    QVector<EngineStatement> engine;
    engine.reserve(first + statements.size());
    for (const QString& p : pending)
        engine << EngineStatement{ p, {} };
    for (int i = 0; i < statements.size(); ++i) {
        if (beforeEach)
            beforeEach(i);
        const BatchStatement& s = statements[i];
        const Translation& translation = translated(s.sql);
        if (translation.changesSchema)
            m_schemaFacts.clear();
        EngineStatement e{ translation.text, bindable(s.params) };
        if (m_lockCheck && m_transLevel > 0)
            m_lockCheck->see(s.sql, s.params);
        engine << std::move(e);
    }
    QVector<EngineRows*> engineRows;
    if (!rows.isEmpty()) {
        // Pending statements have no reader, so null pointers fill their places and keep the
        // readers in step with the batch.
        engineRows.fill(nullptr, first);
        engineRows += rows;
    }
    if (m_batchObserver && m_statements->sendsTogether(engine))
        m_batchObserver(int(engine.size()));
    if (m_observer)
        for (const EngineStatement& e : std::as_const(engine))
            m_observer(e.text, e.bound);
    // Set before the call and not after it: once the engine has the batch, a failure must not
    // queue the BEGIN a second time.
    unsent.sent = true;
    QVector<int> counts;
    try {
        counts = m_statements->runBatch(engine, engineRows);
    } catch (const EngineFailure& f) {
        // Turns the batch position into the caller's: with first = 1, a failure at 2 belongs to
        // statement 1. One in the pending part, or at no known position, is reported with the
        // first statement.
        const int at = f.statement >= first && f.statement < engine.size() ? f.statement - first : 0;
        try {
            throwFailure(f, statements[at].sql, statements[at].params, engine[first + at].text);
        } catch (const DbError& e) {
            // Lost with the transaction's BEGIN: nothing was under way on
            // the server. Opened again, the action goes on there.
            if (again || first == 0 || pending.first() != QLatin1String("BEGIN") || e.kind() != ErrorKind::ConnectionLost
                || !m_lost)
                throw;
            // restore() sets the level to 0 through open(), so it is saved and put back together
            // with the pending statements. The repeat calls beforeEach and the observers once more
            // for each statement, and a second loss is thrown.
            const int level = m_transLevel;
            if (!restore())
                throw OutcomeError(OutcomeError::Outcome::NotStarted, serverAwayMessage());
            m_transLevel = level;
            m_pending = pending;
            m_lockCheck = LockOrderCheck::forTransaction();
            return send(statements, beforeEach, rows, true);
        }
    }
    counts.remove(0, first);
    return counts;
}

// Translations and prepared statements hold the old suffix in their texts, so both go. SET LOCAL
// lasts until the end of the current transaction on PostgreSQL, so this belongs inside one. A
// dialect without a search path gets no statement.
void Connection::useSchemaSuffix(const QString& suffix)
{
    m_dialect->setSchemaSuffix(suffix);
    m_translations.clear();
    if (m_statements)
        m_statements->clear();
    const QString path = m_dialect->searchPath();
    if (!path.isEmpty())
        execute(QString(path).replace(QLatin1String("SET "), QLatin1String("SET LOCAL ")));
}

bool Connection::objectExists(const QString& name)
{
    QString database;
    QString object = name;
    const qsizetype dot = name.indexOf('.');
    // Accepts the forms of a name with a database: the object of "Inventory.tbInvMaster",
    // "Inventory..tbInvMaster" and "Inventory.dbo.tbInvMaster" is tbInvMaster each time. A name
    // without a dot is looked up with an empty database.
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
    const int n = run(sql, params, nullptr);
    // The engine layer may answer a negative count; callers get 0 for it and can add counts up.
    return n < 0 ? 0 : n;
}

namespace {
// A result read into a Recordset's rows.
class Collected final : public EngineRows {
public:
    QStringList names;
    QVector<QVariantList> rows;
    void columns(const QStringList& n) override { names = n; }
    void expect(int count) override { rows.reserve(count); }
    void row(EngineRow& r, int count) override
    {
        QVariantList values;
        values.reserve(count);
        for (int i = 0; i < count; ++i)
            values << r.value(i);
        rows << std::move(values);
    }
};

// A result handed to a row sink as texts.
class Texts final : public EngineRows {
public:
    // Passes each row on through one cell buffer, which the next row overwrites, so a sink must
    // take what it needs before row() returns. `begun` tells the caller whether the statement
    // announced any columns.
    explicit Texts(RowSink& sink) : m_sink(sink) {}
    bool begun = false;
    void columns(const QStringList& n) override
    {
        m_cells.resize(size_t(n.size()));
        begun = true;
        m_sink.begin(n);
    }
    void row(EngineRow& r, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_cells[size_t(i)] = r.text(i);
        m_sink.row(m_cells.data(), count);
    }

private:
    RowSink& m_sink;
    std::vector<TextCell> m_cells;
};
} // namespace

Recordset Connection::query(const QString& sql, const QVariantList& params)
{
    Collected result;
    run(sql, params, &result);
    return Recordset::fromRows(std::move(result.names), std::move(result.rows));
}

QVector<BatchAnswer> Connection::queryBatch(const QVector<BatchStatement>& statements,
                                            const std::function<void(int)>& beforeEach)
{
    QVector<BatchAnswer> answers;
    if (statements.isEmpty())
        return answers;
    // Sized once and not changed afterwards, because the batch holds pointers to its elements and
    // a reallocation would leave them dangling.
    std::vector<Collected> results(size_t(statements.size()));
    QVector<int> counts;
    if (m_profile.backend != Backend::PostgreSQL) {
        for (int i = 0; i < statements.size(); ++i) {
            if (beforeEach)
                beforeEach(i);
            counts << run(statements[i].sql, statements[i].params, &results[size_t(i)]);
        }
    } else {
        QVector<EngineRows*> rows;
        rows.reserve(statements.size());
        for (Collected& r : results)
            rows << &r;
        counts = send(statements, beforeEach, rows);
    }
    answers.reserve(statements.size());
    for (int i = 0; i < statements.size(); ++i) {
        Collected& r = results[size_t(i)];
        // Each answer takes its rows over by move, so `results` is spent after this loop. A count
        // that is missing or negative is given as 0.
        answers.push_back({ std::max(counts.value(i), 0), Recordset::fromRows(std::move(r.names), std::move(r.rows)) });
    }
    return answers;
}

void Connection::readTexts(const QString& sql, const QVariantList& params, RowSink& sink)
{
    Texts texts(sink);
    run(sql, params, &texts);
    // A statement without a result has not called begin(), so it is called here with no columns;
    // the sink sees begin() before end() either way. If run() throws, end() is not called.
    if (!texts.begun)
        sink.begin({});
    sink.end();
}

namespace {
// Texts handed over row by row as the server sends them.
class ArrivingTexts final : public EngineRows {
public:
    explicit ArrivingTexts(RowSink& sink) : texts(sink) {}
    Texts texts;
    void columns(const QStringList& n) override { texts.columns(n); }
    void row(EngineRow& r, int count) override { texts.row(r, count); }
    // This answer is what sets the class apart from Texts, to which it hands the rest.
    bool asTheyArrive() const override { return true; }
};
} // namespace

void Connection::streamTexts(const QString& sql, const QVariantList& params, RowSink& sink)
{
    // Rows reach the sink while the statement is still running, so a failure can come after some
    // of them were delivered. A sink must not take what it has as complete before end().
    ArrivingTexts arriving(sink);
    run(sql, params, &arriving);
    if (!arriving.texts.begun)
        sink.begin({});
    sink.end();
}

namespace {
// The first value of a result, without a Recordset.
class FirstValue final : public EngineRows {
public:
    QVariant value;
    void columns(const QStringList&) override {}
    void row(EngineRow& r, int count) override
    {
        // Takes the first column of the first row and passes over later rows. A result without
        // rows leaves the value invalid, which is what scalar() then returns.
        if (!m_seen && count > 0)
            value = r.value(0);
        m_seen = true;
    }

private:
    bool m_seen = false;
};
} // namespace

QVariant Connection::scalar(const QString& sql, const QVariantList& params)
{
    FirstValue first;
    run(sql, params, &first);
    return first.value;
}

// Procedures are functions of this program, found by name and run on this connection; their
// statements take the usual path through run() or send(), with the checks made there.
Recordset Connection::callProcedure(const QString& name, const QVariantList& args)
{
    const Procedure* proc = ProcedureRegistry::find(name);
    if (!proc)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(ProcedureRegistry::bareName(name)));
    if (!isOpen())
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."), {}, ErrorKind::ConnectionLost);
    return (*proc)(*this, ProcArgs(args));
}

// The outermost level is a real transaction and each further one a savepoint named after the level
// it starts from: the first call queues or runs BEGIN and gives level 1, the second SAVEPOINT
// ra_sp1 and level 2. The level goes up last, so a call that throws leaves it unchanged.
void Connection::beginTrans()
{
    if (m_transLevel == 0 && m_profile.backend == Backend::PostgreSQL) {
        // A connection known to be lost is opened again before the action
        // begins (or the action is not started); the BEGIN goes with the
        // first statement (send() opens again one found lost by it).
        requireUsable(QStringLiteral("BEGIN"));
        m_lockCheck = LockOrderCheck::forTransaction();
        m_pending = QStringList{ QStringLiteral("BEGIN") };
    } else if (m_transLevel == 0) {
        m_lockCheck = LockOrderCheck::forTransaction();
        checkFilesInPlace();
        // IMMEDIATE takes the write lock at once. The wait for another writer, and the busy error,
        // thus come here and not in the middle of the action.
        execute(QStringLiteral("BEGIN IMMEDIATE"));
    } else if (m_profile.backend == Backend::PostgreSQL) {
        m_pending << QStringLiteral("SAVEPOINT ra_sp%1").arg(m_transLevel);
    } else {
        execute(QStringLiteral("SAVEPOINT ra_sp%1").arg(m_transLevel));
    }
    ++m_transLevel;
}

namespace {
// Takes the last of the statements not yet sent when it is `statement`: a
// level that ran nothing ends without a word to the server.
bool takeUnsent(QStringList& pending, const QString& statement)
{
    // Only the last entry may be taken, as levels end from the inside out. From BEGIN and
    // SAVEPOINT ra_sp1, the inner end removes the savepoint and the outer one the BEGIN, and
    // nothing was sent. On SQLite the list is empty and the answer is false.
    if (pending.isEmpty() || pending.last() != statement)
        return false;
    pending.removeLast();
    return true;
}
} // namespace

void Connection::commitTrans()
{
    if (m_transLevel <= 0)
        throw DbError(QStringLiteral("No transaction is active."));
    if (m_transLevel == 1) {
        // A save never succeeds into files that are no longer the register's.
        checkFilesInPlace();
        if (!takeUnsent(m_pending, QStringLiteral("BEGIN")))
            execute(QStringLiteral("COMMIT"));
    } else if (!takeUnsent(m_pending, QStringLiteral("SAVEPOINT ra_sp%1").arg(m_transLevel - 1))) {
        execute(QStringLiteral("RELEASE SAVEPOINT ra_sp%1").arg(m_transLevel - 1));
    }
    // Lowered after the statement has succeeded, so a failed commit leaves the level open for
    // rollbackTrans(). The savepoint's name uses the level minus one until then: at level 2 it is
    // ra_sp1.
    --m_transLevel;
}

void Connection::rollbackTrans()
{
    if (m_transLevel <= 0)
        throw DbError(QStringLiteral("No transaction is active."));
    // Lowered first, unlike in commitTrans(), so the level is gone even when the engine refuses
    // the rollback. The names below therefore use the level as it now is: from 2 it becomes 1,
    // which gives ra_sp1.
    --m_transLevel;
    if (m_lost) {
        m_pending.clear();
        return; // the transaction went with the connection
    }
    if (m_transLevel == 0) {
        if (!takeUnsent(m_pending, QStringLiteral("BEGIN")))
            execute(QStringLiteral("ROLLBACK"));
    } else if (!takeUnsent(m_pending, QStringLiteral("SAVEPOINT ra_sp%1").arg(m_transLevel))) {
        // Rolling back to a savepoint leaves the savepoint itself in place, so it is released as
        // well; the next one at this level takes the same name.
        executeBatch({ { QStringLiteral("ROLLBACK TO SAVEPOINT ra_sp%1").arg(m_transLevel), {} },
                       { QStringLiteral("RELEASE SAVEPOINT ra_sp%1").arg(m_transLevel), {} } });
    }
}

QDateTime Connection::serverNow()
{
    // Goes through serverClock() and so also sets the reference for two-digit years, which
    // serverWallClock() does not.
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
        // Has the two column names that callers read from the server's answer, with the date as a
        // text of month, day and year, so an overridden clock is read in the same way.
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
