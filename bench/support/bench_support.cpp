/*
 * Gives benchmarks their own seeded databases and compares the program's time with the same SQL
 * run straight through sqlite3 or libpq. A StatementLog records what the connection sends while an
 * action runs. The measuring functions then undo that run and replay the log on the driver's
 * native handle, so both sides start from the same rows. Natively prepared statements stay in maps
 * keyed by handle from one replay to the next, and releaseDatabases must empty those maps before
 * it closes the databases. OwnDatabase points the global gConn at its database for as long as it
 * lives. The remaining functions size the data, fill the benchmark counters and read the process's
 * peak memory.
 */
#include "support/bench_support.h"

#include "foundation/globals.h"
#include "support/db_fixture.h"

#include <QFile>
#include <QHash>
#include <QSqlDriver>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace benchsupport {

namespace {

// The map owns its databases: OwnDatabase adds one the first time a key is used, and
// releaseDatabases deletes them all at the end of main, while the QApplication still exists.
QHash<QString, testsupport::TestDatabase*>& databases()
{
    static QHash<QString, testsupport::TestDatabase*> all;
    return all;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The driver's handle of the engine: Qt names it "sqlite3*", and the
// PostgreSQL handle by libpq's struct, "pg_conn*" (PGconn*).
template <class Handle>
Handle* engineHandle(db::Connection& c, const char* typeName)
{
    const QVariant v = c.qt().driver()->handle();
    // The name has to match before the cast below, because constData() gives an untyped pointer
    // and the cast would accept a handle of the wrong engine.
    if (!v.isValid() || qstrcmp(v.typeName(), typeName) != 0)
        throw std::runtime_error(std::string("the connection has no ") + typeName + " handle (" +
                                 (v.isValid() ? v.typeName() : "none") + ")");
    // The variant holds the handle as a value, so constData() is the address of a pointer and one
    // more dereference yields the handle itself.
    return *static_cast<Handle* const*>(v.constData());
}

// Decides which values are bound as 64-bit integers, for both engines.
bool isWhole(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Every value read, so that the reading cannot be left out.
volatile std::size_t g_sink = 0;

// The statements of one replay, each prepared once and run again with new
// values, as a program written on the engine's own interface keeps them.
class SqliteKept {
public:
    explicit SqliteKept(sqlite3* h) : m_handle(h) {}
    // Finalizing needs the connection still open, so this object has to go before its database
    // does.
    ~SqliteKept()
    {
        for (sqlite3_stmt* s : std::as_const(m_kept))
            sqlite3_finalize(s);
    }
    sqlite3_stmt* get(const QString& text)
    {
        // A text not seen before gives a null pointer here and falls through to be prepared. The
        // text alone is the key, since SQLite takes the type of a value from each bind and not
        // from the prepared statement.
        if (sqlite3_stmt* s = m_kept.value(text))
            return s;
        const QByteArray sql = text.toUtf8();
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(m_handle, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(m_handle)) + " | " + sql.toStdString());
        // Stored only after a successful prepare, so a refused statement leaves no entry behind.
        m_kept.insert(text, s);
        return s;
    }

private:
    sqlite3* m_handle;
    QHash<QString, sqlite3_stmt*> m_kept;
};

// Binds the recorded values, steps through the whole result and fetches each column by its stored
// type, so the raw side also pays for reading the rows.
void runSqlite(sqlite3* h, SqliteKept& kept, const Statement& st)
{
    sqlite3_stmt* s = kept.get(st.text);
    // Runs on a throw too. SQLite refuses new bindings on a statement that has been stepped and
    // not reset, and a SELECT left halfway would keep its read open past the replay's rollback.
    struct Reset {
        sqlite3_stmt* s;
        ~Reset() { sqlite3_reset(s); sqlite3_clear_bindings(s); }
    } reset{ s };
    // SQLite numbers its places from 1 and the list counts from 0, hence i + 1 in every bind.
    for (int i = 0; i < st.bound.size(); ++i) {
        const QVariant& v = st.bound[i];
        // Tested before the types, because a null variant still carries one: a null QString would
        // otherwise be bound as empty text instead of NULL.
        if (v.isNull())
            sqlite3_bind_null(s, i + 1);
        else if (isWhole(v))
            sqlite3_bind_int64(s, i + 1, v.toLongLong());
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            sqlite3_bind_double(s, i + 1, v.toDouble());
        else if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because b is gone at
            // the end of this block, before the first step.
            sqlite3_bind_blob(s, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        } else {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(s, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
    }
    int rc;
    std::size_t sink = 0;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const int n = sqlite3_column_count(s);
        for (int col = 0; col < n; ++col) {
            switch (sqlite3_column_type(s, col)) {
            case SQLITE_INTEGER:
                sink += std::size_t(sqlite3_column_int64(s, col));
                break;
            case SQLITE_FLOAT:
                sink += std::size_t(sqlite3_column_double(s, col));
                break;
            case SQLITE_BLOB:
                // Adding the address and the length uses the fetched value without walking through
                // its bytes.
                sink += reinterpret_cast<std::uintptr_t>(sqlite3_column_blob(s, col)) + std::size_t(sqlite3_column_bytes(s, col));
                break;
            case SQLITE_TEXT:
                sink += reinterpret_cast<std::uintptr_t>(sqlite3_column_text(s, col)) + std::size_t(sqlite3_column_bytes(s, col));
                break;
            default:
                break;
            }
        }
    }
    // One volatile write per statement, so the loop itself sums in a plain local and stays cheap.
    g_sink = g_sink + sink;
    // The loop ends on anything but a row, and only SQLITE_DONE means success. The message is
    // built before Reset runs, while it still belongs to this failure.
    if (rc != SQLITE_DONE)
        throw std::runtime_error(std::string(sqlite3_errmsg(h)) + " | " + st.text.toStdString());
}

// `?` places outside quotes as $1, $2, ... as libpq numbers them.
QByteArray numberedPlaces(const QString& text)
{
    // For example "a = ? AND b = 'x?' AND c = ?" becomes "a = $1 AND b = 'x?' AND c = $2". A
    // doubled quote inside a literal closes it and opens it again at once, so the literal in
    // "'it''s ?'" keeps its question mark.
    QString out;
    out.reserve(text.size() + 16);
    int n = 0;
    QChar quote;
    for (const QChar ch : text) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            out += ch;
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
            out += ch;
        } else if (ch == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += ch;
        }
    }
    return out.toUtf8();
}

// The statements that read or write rows, each prepared once (by its text
// and the types of its values) and run again with one round trip, values or
// none, as the program's data layer keeps them; kept for the connection
// from one replay to the next.
class PqKept {
public:
    explicit PqKept(PGconn* h) : m_handle(h) {}
    ~PqKept()
    {
        // In a failed transaction the server refuses everything but its end, so DEALLOCATE would
        // only be rejected. Otherwise all names go in one string and one round trip.
        if (m_kept.isEmpty() || PQtransactionStatus(m_handle) == PQTRANS_INERROR)
            return;
        QByteArray sql;
        for (const QByteArray& name : std::as_const(m_kept))
            sql += "DEALLOCATE " + name + ";";
        PQclear(PQexec(m_handle, sql.constData()));
    }
    // The reference points into the hash and may not outlive the next insertion; runPqTogether
    // copies the name, and runPq uses it at once.
    const QByteArray& get(const QByteArray& sql, const std::vector<Oid>& types)
    {
        // The types are part of the key because the server fixes them when it prepares. A
        // statement with a whole number and a text gets ",20,0" appended; the same statement with
        // a null in the first place gets ",0,0" and is prepared separately.
        QByteArray key = sql;
        for (Oid t : types)
            key += ',' + QByteArray::number(t);
        const auto it = m_kept.constFind(key);
        if (it != m_kept.constEnd())
            return it.value();
        // Shared by all PqKept objects, so a name is not given out twice in one run of the
        // program, even when a connection gets a new set of kept statements.
        static int serial = 0;
        const QByteArray name = "ra_raw" + QByteArray::number(++serial);
        PGresult* r = PQprepare(m_handle, name.constData(), sql.constData(), int(types.size()), types.data());
        std::unique_ptr<PGresult, void (*)(PGresult*)> guard(r, PQclear);
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            throw std::runtime_error(std::string(PQresultErrorMessage(r)) + " | " + sql.toStdString());
        return m_kept.insert(key, name).value();
    }

private:
    PGconn* m_handle;
    QHash<QByteArray, QByteArray> m_kept;
};

// Whether a statement reads or writes rows (the data layer keeps those
// prepared); the transaction's own statements and settings run once.
bool readsOrWritesRows(const QString& text)
{
    // The word must end where it matches: "SELECT 1" and "select(1)" count, while a first word
    // such as "WITHIN" does not pass for WITH. BEGIN, SAVEPOINT and SET fall through to false and
    // are sent unprepared.
    const QString t = text.trimmed();
    for (const char* word : { "SELECT", "INSERT", "UPDATE", "DELETE", "WITH", "VALUES" })
        if (t.startsWith(QLatin1String(word), Qt::CaseInsensitive)
            && (t.size() == qsizetype(qstrlen(word)) || !t[qsizetype(qstrlen(word))].isLetterOrNumber()))
            return true;
    return false;
}

// The types a statement's values are bound as: whole numbers as int8,
// other numbers as numeric, bytes as bytea; the server infers the rest, as
// from a quoted literal.
std::vector<Oid> pqTypes(const QVariantList& bound)
{
    // Type 0 leaves the choice to the server, and nulls and texts stay that way.
    std::vector<Oid> types(size_t(bound.size()), 0);
    for (qsizetype i = 0; i < bound.size(); ++i) {
        const QVariant& v = bound[i];
        if (v.isNull())
            continue;
        // 17, 20 and 1700 are PostgreSQL's own type numbers for bytea, int8 and numeric.
        if (v.typeId() == QMetaType::QByteArray)
            types[size_t(i)] = 17;
        else if (isWhole(v))
            types[size_t(i)] = 20;
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            types[size_t(i)] = 1700;
    }
    return types;
}

// A statement's values as libpq takes them: texts, bytes in binary.
struct PqValues {
    // The pointers lead into the object's own values, so it must live until libpq has taken the
    // call. The vectors get their full size here and do not grow afterwards, which keeps the
    // pointers good.
    explicit PqValues(const QVariantList& bound) : values(size_t(bound.size())), pointers(size_t(bound.size())),
        lengths(size_t(bound.size())), formats(size_t(bound.size()))
    {
        for (size_t i = 0; i < values.size(); ++i) {
            const QVariant& v = bound[qsizetype(i)];
            if (v.isNull()) {
                // A null pointer is how libpq is told of an SQL NULL; length and format stay 0 and
                // are not looked at.
                pointers[i] = nullptr;
                continue;
            }
            if (v.typeId() == QMetaType::QByteArray) {
                values[i] = v.toByteArray();
                // Format 1 is binary, where libpq goes by the length, so zero bytes inside the
                // value survive. Texts keep format 0 and end at their terminating zero.
                formats[i] = 1;
            } else {
                values[i] = v.toString().toUtf8();
            }
            pointers[i] = values[i].constData();
            lengths[i] = int(values[i].size());
        }
    }
    std::vector<QByteArray> values;
    std::vector<const char*> pointers;
    std::vector<int> lengths, formats;
};

// Every value of a result read; throws naming the statement the engine
// refused.
void readPqResult(const PGresult* r, const QByteArray& sql)
{
    const ExecStatusType status = PQresultStatus(r);
    // Only a result with rows has values to read; a plain command or an empty statement passes
    // silently, and any other status throws.
    if (status == PGRES_TUPLES_OK) {
        std::size_t sink = 0;
        const int rows = PQntuples(r), cols = PQnfields(r);
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                sink += reinterpret_cast<std::uintptr_t>(PQgetvalue(r, row, col)) + std::size_t(PQgetlength(r, row, col));
        g_sink = g_sink + sink;
    } else if (status != PGRES_COMMAND_OK && status != PGRES_EMPTY_QUERY) {
        throw std::runtime_error(std::string(PQresultErrorMessage(r)) + " | " + sql.toStdString());
    }
}

// The statements of one batch in libpq's pipeline mode: each statement that
// reads or writes rows kept prepared (prepared before the pipeline where it
// is not yet), a transaction's own statements sent as they are, one sync,
// then every answer read.
void runPqTogether(PGconn* h, PqKept& kept, const Statement* first, int count)
{
    std::vector<QByteArray> sqls{ size_t(count) }, names{ size_t(count) };
    std::vector<std::unique_ptr<PqValues>> values;
    values.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const Statement& st = first[i];
        sqls[size_t(i)] = numberedPlaces(st.text);
        // Must come before pipeline mode is entered: get() may call PQprepare, which waits for its
        // answer and is not allowed inside a pipeline.
        if (!st.bound.isEmpty() || readsOrWritesRows(st.text))
            names[size_t(i)] = kept.get(sqls[size_t(i)], pqTypes(st.bound));
        values.push_back(std::make_unique<PqValues>(st.bound));
    }
    if (!PQenterPipelineMode(h))
        throw std::runtime_error(std::string("pipeline mode: ") + PQerrorMessage(h));
    for (int i = 0; i < count; ++i) {
        const PqValues& v = *values[size_t(i)];
        // An empty name marks a statement that was not prepared. It goes through PQsendQueryParams
        // even without values, because pipeline mode does not accept the simple query protocol.
        const int sent = names[size_t(i)].isEmpty()
            ? PQsendQueryParams(h, sqls[size_t(i)].constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)
            : PQsendQueryPrepared(h, names[size_t(i)].constData(), int(v.pointers.size()), v.pointers.data(),
                                  v.lengths.data(), v.formats.data(), 0);
        if (!sent)
            throw std::runtime_error(std::string(PQerrorMessage(h)) + " | " + sqls[size_t(i)].toStdString());
    }
    if (!PQpipelineSync(h))
        throw std::runtime_error(std::string("pipeline sync: ") + PQerrorMessage(h));
    // The first refusal is held back until every answer has been read and the pipeline left;
    // thrown at once, it would leave the connection in pipeline mode, and the ROLLBACK that
    // follows could not be run.
    std::string failure;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<PGresult, void (*)(PGresult*)> r(PQgetResult(h), PQclear);
        if (!r)
            throw std::runtime_error(std::string(PQerrorMessage(h)));
        // After one statement fails, the server answers the rest up to the sync with
        // PGRES_PIPELINE_ABORTED; these say nothing new and are passed over.
        if (PQresultStatus(r.get()) != PGRES_PIPELINE_ABORTED && failure.empty()) {
            try {
                readPqResult(r.get(), sqls[size_t(i)]);
            } catch (const std::exception& e) {
                failure = e.what();
            }
        }
        // Each statement's results end with a null, which has to be consumed before the next
        // statement's answer can be fetched.
        while (PGresult* more = PQgetResult(h))
            PQclear(more);
    }
    // The sync has a result of its own after the last statement, and leaving pipeline mode
    // succeeds only when nothing remains unread.
    std::unique_ptr<PGresult, void (*)(PGresult*)> sync(PQgetResult(h), PQclear);
    if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC || !PQexitPipelineMode(h))
        throw std::runtime_error(std::string("pipeline end: ") + PQerrorMessage(h));
    if (!failure.empty())
        throw std::runtime_error(failure);
}

// Runs one statement in its own round trip: transaction statements and settings as plain text,
// those on rows through a kept prepared statement.
void runPq(PGconn* h, PqKept& kept, const Statement& st)
{
    const QByteArray sql = numberedPlaces(st.text);
    PGresult* r;
    if (st.bound.isEmpty() && !readsOrWritesRows(st.text)) {
        r = PQexec(h, sql.constData());
    } else if (st.bound.isEmpty()) {
        r = PQexecPrepared(h, kept.get(sql, {}).constData(), 0, nullptr, nullptr, nullptr, 0);
    } else {
        // Kept in a variable so that the texts behind the pointers last through the call.
        const PqValues v(st.bound);
        r = PQexecPrepared(h, kept.get(sql, pqTypes(st.bound)).constData(), int(st.bound.size()), v.pointers.data(),
                           v.lengths.data(), v.formats.data(), 0);
    }
    std::unique_ptr<PGresult, void (*)(PGresult*)> guard(r, PQclear);
    readPqResult(r, sql);
}

// Each connection's kept statements, from one replay to the next (as the
// program's are, whose cache is warm when a benchmark measures it); let go
// before the databases close.
QHash<sqlite3*, std::shared_ptr<SqliteKept>>& sqliteKept()
{
    // The key is a bare address that a later connection could be given again, so an entry must not
    // outlast its connection.
    static QHash<sqlite3*, std::shared_ptr<SqliteKept>> all;
    return all;
}

QHash<PGconn*, std::shared_ptr<PqKept>>& pqKept()
{
    static QHash<PGconn*, std::shared_ptr<PqKept>> all;
    return all;
}

// The first use of a handle creates its set. The returned object lives on the heap, so it stays
// put when the map grows.
template <class Kept, class Handle>
Kept& keptFor(QHash<Handle*, std::shared_ptr<Kept>>& all, Handle* h)
{
    std::shared_ptr<Kept>& k = all[h];
    if (!k)
        k = std::make_shared<Kept>(h);
    return *k;
}

// SQLite has no round trips to save, so it runs statements one by one. For PostgreSQL, neighbours
// with the same batch number above 0 go together: numbers 1, 1, 1, 0, 2 give one pipeline of
// three, then two single statements.
void runAll(db::Connection& c, const QVector<Statement>& statements)
{
    if (c.backend() == db::Backend::SQLite) {
        sqlite3* h = engineHandle<sqlite3>(c, "sqlite3*");
        SqliteKept& kept = keptFor(sqliteKept(), h);
        for (const Statement& s : statements)
            runSqlite(h, kept, s);
    } else {
        PGconn* h = engineHandle<PGconn>(c, "pg_conn*");
        PqKept& kept = keptFor(pqKept(), h);
        for (qsizetype i = 0; i < statements.size();) {
            // A batch of the program's goes together.
            qsizetype end = i + 1;
            if (statements[i].batch > 0)
                while (end < statements.size() && statements[end].batch == statements[i].batch)
                    ++end;
            if (end - i > 1)
                runPqTogether(h, kept, statements.constData() + i, int(end - i));
            else
                runPq(h, kept, statements[i]);
            i = end;
        }
    }
}

} // namespace

bool smallSize()
{
    return qEnvironmentVariable("RA_BENCH_SIZE").compare(QLatin1String("small"), Qt::CaseInsensitive) == 0;
}

int sized(int full)
{
    // A cap and not a fixed size: a benchmark that asks for fewer rows than kSmallRows keeps its
    // own number.
    return smallSize() ? std::min(full, kSmallRows) : full;
}

bool largeSize()
{
    return qEnvironmentVariable("RA_BENCH_SIZE").compare(QLatin1String("large"), Qt::CaseInsensitive) == 0;
}

int registerSized(int full)
{
    // Only sizes that come through here grow in a large run, 20,000 becoming 200,000; sized()
    // takes no notice of "large".
    return largeSize() ? full * 10 : sized(full);
}

void reportAssets(benchmark::State& state, int assets)
{
    // The table reporter in bench_main.cpp looks this name up to work out the microseconds per
    // asset.
    state.counters["assets"] = assets;
}

// Makes BENCH01 the current user, which stays so afterwards, and grants each code. The INSERT runs
// only when the UPDATE met no row, so repeated calls add no second row for the same code.
void actAsHolderOf(db::Connection& c, const QStringList& accessCodes)
{
    gEmployeeCode = QStringLiteral("BENCH01");
    for (const QString& code : accessCodes)
        if (c.execute(QStringLiteral("UPDATE access SET CanAccess = '1' WHERE UserID = ? AND AccessID = ?"), { gEmployeeCode, code }) == 0)
            c.execute(QStringLiteral("INSERT INTO access (UserID, AccessID, CanAccess) VALUES (?, ?, '1')"), { gEmployeeCode, code });
}

// The seed runs only the first time a key is used; later objects with that key get the database as
// earlier benchmarks left it.
OwnDatabase::OwnDatabase(const QString& key, const std::function<void(db::Connection&)>& seed) : m_previous(gConn)
{
    testsupport::TestDatabase*& d = databases()[key];
    if (!d) {
        d = new testsupport::TestDatabase();
        // Set before seeding, so that seeding code which works through gConn reaches the new
        // database and not the previous one.
        gConn = &d->conn();
        if (seed)
            seed(d->conn());
    }
    m_conn = &d->conn();
    gConn = m_conn;
}

OwnDatabase::~OwnDatabase()
{
    // The database stays open for the next benchmark with its key. Nested objects must end in
    // reverse order for gConn to return to where it began.
    gConn = m_previous;
}

void releaseDatabases()
{
    // The kept statements go first: finalizing and DEALLOCATE both need the handles that deleting
    // the databases closes.
    sqliteKept().clear();
    pqKept().clear();
    for (testsupport::TestDatabase* d : std::as_const(databases()))
        delete d;
    databases().clear();
}

const char* backendLabel(const db::Connection& c)
{
    return c.backend() == db::Backend::PostgreSQL ? "postgresql" : "sqlite";
}

// The connection announces a batch with its size, and that many of the next statements get its
// number. After an announcement of 3, three statements share the new number and a fourth gets 0,
// meaning on its own. The observers hold this object's address, so the destructor has to take them
// off.
StatementLog::StatementLog(db::Connection& c) : m_conn(c)
{
    m_statements.reserve(1 << 14); // an action's statements without growing the log as they come
    m_conn.setStatementObserver([this](const QString& text, const QVariantList& bound) {
        const int batch = m_together > 0 ? m_batch : 0;
        if (m_together > 0)
            --m_together;
        m_statements.push_back({ text, bound, batch });
    });
    m_conn.setBatchObserver([this](int statements) {
        ++m_batch;
        m_together = statements;
    });
}

StatementLog::~StatementLog()
{
    m_conn.setStatementObserver({});
    m_conn.setBatchObserver({});
}

// The time includes looking up the handle and preparing any statement this connection has not
// replayed yet; later rounds find them prepared.
double runRaw(db::Connection& c, const QVector<Statement>& statements)
{
    const auto start = std::chrono::steady_clock::now();
    runAll(c, statements);
    return secondsSince(start);
}

namespace {

// The BEGIN of the recording's own transaction, which the connection sent
// with the first statement recorded: taken out (true) when it is there.
bool withoutRecordingsBegin(QVector<Statement>& recorded)
{
    // The whole trimmed text must be BEGIN, in either case; a "BEGIN IMMEDIATE" is left in the
    // list.
    if (recorded.isEmpty() || recorded.first().text.trimmed().compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) != 0)
        return false;
    recorded.removeFirst();
    return true;
}

} // namespace

// Each round runs prepare and action inside a transaction, rolls it back, then replays the
// recorded statements in a transaction of the engine's own. The best program time and the best raw
// time are kept separately and may come from different rounds.
Reference measureAgainstRaw(db::Connection& c, const std::function<void()>& action, int rounds,
                            const std::function<void()>& prepare)
{
    Reference best;
    const QString begin = c.backend() == db::Backend::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    for (int round = 0; round < rounds; ++round) {
        QVector<Statement> prepared, acted;
        double program = 0;
        c.beginTrans();
        try {
            {
                // This log ends with its block, before the next one starts; ending later, its
                // destructor would remove the second log's observers.
                StatementLog log(c);
                if (prepare)
                    prepare();
                prepared = log.statements();
            }
            StatementLog log(c);
            // Started after the log is set up, though the copying of each statement into the log
            // does count as program time.
            const auto start = std::chrono::steady_clock::now();
            action();
            program = secondsSince(start);
            acted = log.statements();
        } catch (...) {
            c.rollbackTrans();
            throw;
        }
        // Gives the replay the rows the action found; without it a replayed INSERT could meet its
        // own row. The log has ended by now, so the rollback is not recorded.
        c.rollbackTrans();
        // The recording's own BEGIN went with its first statement: the
        // replay has begun its own.
        if (!withoutRecordingsBegin(prepared))
            withoutRecordingsBegin(acted);

        runAll(c, { { begin, {} } });
        double raw = 0;
        try {
            // What prepare did is replayed outside the timing, because the action's statements may
            // depend on its rows.
            runAll(c, prepared);
            raw = runRaw(c, acted);
        } catch (...) {
            runAll(c, { { QStringLiteral("ROLLBACK"), {} } });
            throw;
        }
        // Undoes the replay, so the next round starts from the same data.
        runAll(c, { { QStringLiteral("ROLLBACK"), {} } });
        if (round == 0 || program < best.programSeconds)
            best.programSeconds = program;
        if (round == 0 || raw < best.rawSeconds)
            best.rawSeconds = raw;
        best.statements = int(acted.size());
    }
    if (best.statements == 0)
        best.rawSeconds = 0; // nothing to compare with: no ratio
    return best;
}

namespace {

// The program's transactions as it runs them at the top level: its own
// transaction, recorded as a savepoint inside the recording's, begun and
// committed (or rolled back) for real; its savepoints inside stay savepoints.
QVector<Statement> atTopLevel(db::Connection& c, const QVector<Statement>& recorded)
{
    // Recorded "SAVEPOINT a, INSERT, SAVEPOINT b, RELEASE SAVEPOINT b, RELEASE SAVEPOINT a" comes
    // out as BEGIN, INSERT, the two statements on b unchanged, COMMIT.
    const QString begin = c.backend() == db::Backend::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    QVector<Statement> out;
    out.reserve(recorded.size());
    QString outer; // the savepoint that stands for the program's own transaction
    bool rolledBack = false;
    for (const Statement& st : recorded) {
        const QString t = st.text.trimmed();
        if (outer.isEmpty() && t.startsWith(QLatin1String("SAVEPOINT "), Qt::CaseInsensitive)) {
            // The ten characters skipped are "SAVEPOINT " itself; what is left is the name that
            // the matching release or rollback must carry.
            outer = t.mid(10).trimmed();
            // At the top level the BEGIN goes where the savepoint went: with
            // the transaction's first statements.
            out.push_back({ begin, {}, st.batch });
        } else if (!outer.isEmpty() && t.compare(QLatin1String("RELEASE SAVEPOINT ") + outer, Qt::CaseInsensitive) == 0) {
            // A rollback of the outer savepoint has already gone out as ROLLBACK and ended the
            // transaction, so the release after it has nothing to commit.
            if (!rolledBack)
                out.push_back({ QStringLiteral("COMMIT"), {} });
            // Cleared so that the next savepoint at this level opens a transaction of its own.
            outer.clear();
            rolledBack = false;
        } else if (!outer.isEmpty() && t.compare(QLatin1String("ROLLBACK TO SAVEPOINT ") + outer, Qt::CaseInsensitive) == 0) {
            out.push_back({ QStringLiteral("ROLLBACK"), {} });
            rolledBack = true;
        } else {
            out.push_back(st);
        }
    }
    return out;
}

} // namespace

// Like measureAgainstRaw, but both sides really commit, so the cost of the commit is in both
// times. A round records the action under a rollback, replays it for real, then runs the program
// for real. Its changes stay in the database, and prepare has to make the action repeatable.
Reference measureCommitted(db::Connection& c, const std::function<void()>& action, int rounds,
                           const std::function<void()>& prepare)
{
    Reference best;
    for (int round = 0; round < rounds; ++round) {
        if (prepare)
            prepare();
        QVector<Statement> recorded;
        c.beginTrans();
        try {
            StatementLog log(c);
            action();
            recorded = log.statements();
        } catch (...) {
            c.rollbackTrans();
            throw;
        }
        c.rollbackTrans();
        withoutRecordingsBegin(recorded);
        const double raw = runRaw(c, atTopLevel(c, recorded));

        // The raw replay has committed its changes, so the starting state is set up again before
        // the program's turn.
        if (prepare)
            prepare();
        // No log is attached here, so unlike in measureAgainstRaw the program's time carries no
        // recording.
        const auto start = std::chrono::steady_clock::now();
        action();
        const double program = secondsSince(start);
        if (round == 0 || program < best.programSeconds)
            best.programSeconds = program;
        if (round == 0 || raw < best.rawSeconds)
            best.rawSeconds = raw;
        best.statements = int(recorded.size());
    }
    if (best.statements == 0)
        best.rawSeconds = 0;
    return best;
}

void reportRatio(benchmark::State& state, const Reference& r)
{
    // An action that sent no statements has a raw time of 0; it gets no counters, and the table
    // shows "-" for its ratio.
    if (r.rawSeconds <= 0)
        return;
    state.counters["x_raw"] = r.ratio();
    state.counters["raw_ms"] = r.rawSeconds * 1000.0;
    state.counters["statements"] = r.statements;
}

// The floor for filling a grid: the best of three plain copies of the cells into a new vector. It
// needs at least one cell, since back() reads the last one.
double plainCellsReference(const std::vector<std::string>& cells)
{
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::string> filled;
        filled.reserve(cells.size());
        for (const std::string& cell : cells)
            filled.push_back(cell);
        // Reading the sizes into the volatile sink keeps the copy from being optimized away;
        // freeing the copy falls outside the timing.
        g_sink = g_sink + filled.size() + filled.back().size();
        const double s = secondsSince(start);
        if (round == 0 || s < best)
            best = s;
    }
    return best;
}

// Linux keeps the peak as VmHWM and starts it again from the present size when
// "5" is written to clear_refs.
void restartPeakMemory()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    // Where the file cannot be opened nothing happens, and the peak goes on counting from earlier.
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double peakMegabytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // A line "VmHWM: 204800 kB" gives 204800 / 1024 = 200. Without the file or the line the result
    // is 0, and the reporter then adds no peak.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Times the bare writing of a finished file: its bytes are read beforehand, then written to path
// three times, and the best time counts. Whatever path held is overwritten. An unreadable source
// gives 0.
double finishedBytesSeconds(const QString& written, const QString& path)
{
    QFile in(written);
    if (!in.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = in.readAll();
    const QByteArray name = QFile::encodeName(path);
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        if (FILE* f = std::fopen(name.constData(), "wb")) {
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
            // Closing belongs to the time, because it hands the last buffered bytes to the system;
            // nothing waits for the disk itself.
            std::fclose(f);
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (round == 0 || s < best)
            best = s;
    }
    return best;
}

} // namespace benchsupport
