#include "db/statements.h"

#include "db/recordset.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QDeadlineTimer>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <list>
#include <optional>
#include <vector>
#include <cerrno>
#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>

namespace db {

namespace {

// The first word of a statement, upper-cased, past blanks and opening brackets.
QString leadingWord(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i].isSpace() || text[i] == QLatin1Char('(')))
        ++i;
    const qsizetype start = i;
    while (i < n && text[i].isLetter())
        ++i;
    return text.mid(start, i - start).toUpper();
}

// A semicolon before the end: more than one statement, or one that says more
// than a row's reading or writing.
bool holdsSeveral(const QString& text)
{
    const qsizetype semi = text.indexOf(QLatin1Char(';'));
    if (semi < 0)
        return false;
    for (qsizetype i = semi + 1; i < text.size(); ++i)
        if (!text[i].isSpace())
            return true;
    return false;
}

// The value the Qt drivers treated as NULL.
bool isNullValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    default:
        return false;
    }
}

// The shortest plain decimal that reads back as the same double, as
// Field::text() shows a double ("0.0001", "100", not "1e-04" or "100.0").
int doubleText(double d, char* buf, int size)
{
    if (!std::isfinite(d)) {
        const QByteArray t = QVariant(d).toString().toUtf8();
        const int n = std::min(int(t.size()), size);
        std::memcpy(buf, t.constData(), size_t(n));
        return n;
    }
    const auto r = std::to_chars(buf, buf + size, d, std::chars_format::fixed);
    if (r.ec != std::errc()) {
        const QByteArray t = QString::number(d, 'f', QLocale::FloatingPointShortest).toUtf8();
        const int n = std::min(int(t.size()), size);
        std::memcpy(buf, t.constData(), size_t(n));
        return n;
    }
    return int(r.ptr - buf);
}

// A statement that begins, marks or ends a transaction, and nothing more.
bool endsOrMarksTransaction(const QString& text)
{
    const QString word = leadingWord(text);
    static const QStringList words = { QStringLiteral("BEGIN"), QStringLiteral("COMMIT"), QStringLiteral("END"),
                                       QStringLiteral("ROLLBACK"), QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE") };
    return words.contains(word) && !holdsSeveral(text);
}

constexpr int kNumberBuffer = 352; // the longest fixed text of a double, with room

// The most recently used statements by their text.
template <class Entry>
class Lru {
public:
    std::shared_ptr<Entry> find(const QString& key)
    {
        const auto it = m_index.find(key);
        if (it == m_index.end())
            return {};
        m_order.splice(m_order.begin(), m_order, it.value());
        return it.value()->second;
    }
    // The entry without making it the most recent; null when there is none.
    const std::shared_ptr<Entry>* peek(const QString& key) const
    {
        const auto it = m_index.constFind(key);
        return it == m_index.constEnd() ? nullptr : &it.value()->second;
    }
    // Returns the entry that made room, if one did.
    std::shared_ptr<Entry> insert(const QString& key, std::shared_ptr<Entry> e)
    {
        remove(key);
        m_order.emplace_front(key, std::move(e));
        m_index.insert(key, m_order.begin());
        if (int(m_order.size()) <= Statements::kCapacity)
            return {};
        std::shared_ptr<Entry> old = std::move(m_order.back().second);
        m_index.remove(m_order.back().first);
        m_order.pop_back();
        return old;
    }
    void remove(const QString& key)
    {
        const auto it = m_index.find(key);
        if (it == m_index.end())
            return;
        m_order.erase(it.value());
        m_index.erase(it);
    }
    std::list<std::pair<QString, std::shared_ptr<Entry>>> takeAll()
    {
        m_index.clear();
        return std::exchange(m_order, {});
    }
    int size() const { return int(m_order.size()); }

private:
    std::list<std::pair<QString, std::shared_ptr<Entry>>> m_order;
    QHash<QString, typename std::list<std::pair<QString, std::shared_ptr<Entry>>>::iterator> m_index;
};

template <class T>
T handleOf(QSqlDatabase& db, const char* name, const char* alias)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || (qstrcmp(v.typeName(), name) != 0 && qstrcmp(v.typeName(), alias) != 0))
        throw EngineFailure{ QStringLiteral("The database connection's handle is not available."), {} };
    T h = *static_cast<const T*>(v.constData());
    if (!h)
        throw EngineFailure{ QStringLiteral("The database connection is closed."), {}, 0, true };
    return h;
}

// The column names of a kept statement's result, read again only when the
// engine names them otherwise (its table changed and it was prepared anew).
class ColumnNames {
public:
    // `name(i)` is the engine's UTF-8 name of column i; `unquoted` drops
    // the double quotes a name kept from the statement's text.
    template <class Name>
    const QStringList& of(int count, const Name& name, bool unquoted = false)
    {
        bool same = int(m_utf8.size()) == count;
        for (int i = 0; same && i < count; ++i)
            same = qstrcmp(name(i), m_utf8[size_t(i)].constData()) == 0;
        if (!same) {
            m_utf8.clear();
            m_names.clear();
            m_names.reserve(count);
            for (int i = 0; i < count; ++i) {
                const char* n = name(i);
                m_utf8.emplace_back(n ? n : "");
                QString shown = QString::fromUtf8(m_utf8.back());
                if (unquoted)
                    shown.remove(QLatin1Char('"'));
                m_names << shown;
            }
        }
        return m_names;
    }

private:
    std::vector<QByteArray> m_utf8;
    QStringList m_names;
};

// ---------------------------------------------------------------- SQLite
struct SqliteStatement {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
    ColumnNames columns;
    ~SqliteStatement() { sqlite3_finalize(stmt); }
};

// Room for the text of one number per column, each kept until the row is
// handed on; taken only when a number is first shown as text.
class NumberTexts {
public:
    explicit NumberTexts(int columns) : m_columns(columns) {}
    char* at(int column)
    {
        if (!m_buffers)
            m_buffers.reset(new char[size_t(m_columns) * kNumberBuffer]);
        return m_buffers.get() + size_t(column) * kNumberBuffer;
    }

private:
    int m_columns;
    std::unique_ptr<char[]> m_buffers;
};

class SqliteRow final : public EngineRow {
public:
    SqliteRow(sqlite3_stmt* s, int columns) : m_stmt(s), m_numbers(columns) {}
    QVariant value(int i) override
    {
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_INTEGER:
            return qint64(sqlite3_column_int64(m_stmt, i));
        case SQLITE_FLOAT:
            return sqlite3_column_double(m_stmt, i);
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        case SQLITE_BLOB: {
            const char* p = static_cast<const char*>(sqlite3_column_blob(m_stmt, i));
            return QByteArray(p, sqlite3_column_bytes(m_stmt, i));
        }
        default: {
            const char* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
            return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i));
        }
        }
    }
    TextCell text(int i) override
    {
        // The column's value is taken from the statement once and its type,
        // text and size read from it: each sqlite3_column_* call looks the
        // column up and checks the connection again (its mutex, its memory
        // state), three times a cell for a long list. The value is read on
        // the connection's own thread only, before the next step, as its
        // interface asks of an unprotected value.
        sqlite3_value* v = sqlite3_column_value(m_stmt, i);
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return { nullptr, 0, true };
        case SQLITE_FLOAT:
            return { m_numbers.at(i), doubleText(sqlite3_value_double(v), m_numbers.at(i), kNumberBuffer), false };
        case SQLITE_BLOB: {
            const char* p = static_cast<const char*>(sqlite3_value_blob(v));
            return { p ? p : "", sqlite3_value_bytes(v), false };
        }
        default: {
            const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
            return { p ? p : "", sqlite3_value_bytes(v), false };
        }
        }
    }

private:
    sqlite3_stmt* m_stmt;
    NumberTexts m_numbers;
};

class SqliteStatements final : public Statements {
public:
    explicit SqliteStatements(QSqlDatabase& db) : m_handle(handleOf<sqlite3*>(db, "sqlite3*", "sqlite3*")) {}
    ~SqliteStatements() override { clear(); }

    int run(const QString& text, const QVariantList& bound, EngineRows* rows) override
    {
        std::shared_ptr<SqliteStatement> st = m_cache.find(text);
        if (st && st->inUse) {
            st = prepare(text, false); // a statement run again from inside its own run
        } else if (!st) {
            // The transaction's own statements are kept too: each unit of
            // work begins, marks and ends its transaction again and again.
            const bool keep = keepable(text) || endsOrMarksTransaction(text);
            st = prepare(text, keep);
            if (keep)
                m_cache.insert(text, st);
        }
        if (!st->stmt) { // nothing but blanks or comments
            if (rows)
                rows->columns({});
            return 0;
        }
        struct InUse {
            SqliteStatement& s;
            explicit InUse(SqliteStatement& x) : s(x) { s.inUse = true; }
            ~InUse() { sqlite3_reset(s.stmt); sqlite3_clear_bindings(s.stmt); s.inUse = false; }
        } inUse(*st);
        bind(st->stmt, bound);
        int rc = sqlite3_step(st->stmt);
        if (rows && (rc == SQLITE_ROW || rc == SQLITE_DONE)) {
            const int n = sqlite3_column_count(st->stmt);
            sqlite3_stmt* stmt = st->stmt;
            rows->columns(st->columns.of(n, [stmt](int i) { return sqlite3_column_name(stmt, i); }, true));
            SqliteRow row(st->stmt, n);
            while (rc == SQLITE_ROW) {
                rows->row(row, n);
                rc = sqlite3_step(st->stmt);
            }
        } else {
            while (rc == SQLITE_ROW)
                rc = sqlite3_step(st->stmt);
        }
        if (rc != SQLITE_DONE)
            fail(rc);
        return sqlite3_changes(m_handle);
    }

    void clear() override { m_cache.takeAll(); }
    int cachedCount() const override { return m_cache.size(); }

private:
    sqlite3* m_handle;
    Lru<SqliteStatement> m_cache;
    // A statement of its own, not kept, stepped as its rows are wanted.
    std::unique_ptr<EngineCursor> openCursor(const QString& text, const QVariantList& bound) override;

    [[noreturn]] void fail(int rc)
    {
        QString message = QString::fromUtf8(sqlite3_errmsg(m_handle)).trimmed();
        int extended = sqlite3_extended_errcode(m_handle);
        if ((extended & 0xff) != (rc & 0xff))
            extended = rc;
        throw EngineFailure{ message, QString::number(rc & 0xff), extended };
    }

    std::shared_ptr<SqliteStatement> prepare(const QString& text, bool keep)
    {
        const QByteArray sql = text.toUtf8();
        auto st = std::make_shared<SqliteStatement>();
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(m_handle, sql.constData(), int(sql.size()), keep ? SQLITE_PREPARE_PERSISTENT : 0,
                                          &st->stmt, &tail);
        if (rc != SQLITE_OK)
            fail(rc);
        if (tail && !QByteArray(tail).trimmed().isEmpty())
            throw EngineFailure{ QStringLiteral("Unable to execute multiple statements at a time"), QString::number(SQLITE_MISUSE) };
        return st;
    }

    void bind(sqlite3_stmt* s, const QVariantList& bound)
    {
        if (sqlite3_bind_parameter_count(s) != bound.size())
            throw EngineFailure{ QStringLiteral("Parameter count mismatch"), {} };
        for (int i = 0; i < bound.size(); ++i) {
            const QVariant& v = bound[i];
            int rc;
            if (isNullValue(v)) {
                rc = sqlite3_bind_null(s, i + 1);
            } else {
                switch (v.typeId()) {
                case QMetaType::QByteArray: {
                    const QByteArray b = v.toByteArray();
                    rc = sqlite3_bind_blob(s, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                case QMetaType::Int:
                case QMetaType::Bool:
                    rc = sqlite3_bind_int(s, i + 1, v.toInt());
                    break;
                case QMetaType::Double:
                    rc = sqlite3_bind_double(s, i + 1, v.toDouble());
                    break;
                case QMetaType::UInt:
                case QMetaType::LongLong:
                    rc = sqlite3_bind_int64(s, i + 1, v.toLongLong());
                    break;
                default: {
                    const QByteArray t = v.typeId() == QMetaType::QString ? static_cast<const QString*>(v.constData())->toUtf8()
                                                                          : v.toString().toUtf8();
                    rc = sqlite3_bind_text(s, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                }
            }
            if (rc != SQLITE_OK)
                fail(rc);
        }
    }
};

// A SQLite statement stepped a few rows at a time; finalized with the cursor.
class SqliteCursor final : public EngineCursor {
public:
    SqliteCursor(sqlite3* handle, std::shared_ptr<SqliteStatement> st)
        : m_handle(handle), m_st(std::move(st)), m_count(sqlite3_column_count(m_st->stmt)), m_row(m_st->stmt, m_count)
    {
    }
    bool fetch(int rows, EngineRows& into) override
    {
        if (!m_named) {
            sqlite3_stmt* stmt = m_st->stmt;
            into.columns(m_st->columns.of(m_count, [stmt](int i) { return sqlite3_column_name(stmt, i); }, true));
            m_named = true;
        }
        for (int i = 0; i < rows && !m_done; ++i) {
            const int rc = sqlite3_step(m_st->stmt);
            if (rc == SQLITE_ROW) {
                into.row(m_row, m_count);
                continue;
            }
            m_done = true;
            if (rc != SQLITE_DONE) {
                QString message = QString::fromUtf8(sqlite3_errmsg(m_handle)).trimmed();
                int extended = sqlite3_extended_errcode(m_handle);
                if ((extended & 0xff) != (rc & 0xff))
                    extended = rc;
                throw EngineFailure{ message, QString::number(rc & 0xff), extended };
            }
        }
        return !m_done;
    }
    // Run again from its start in the same transaction: the same rows.
    void rewind() override
    {
        sqlite3_reset(m_st->stmt);
        m_done = false;
        m_named = false;
    }

private:
    sqlite3* m_handle;
    std::shared_ptr<SqliteStatement> m_st;
    int m_count;
    SqliteRow m_row;
    bool m_named = false;
    bool m_done = false;
};

std::unique_ptr<EngineCursor> SqliteStatements::openCursor(const QString& text, const QVariantList& bound)
{
    std::shared_ptr<SqliteStatement> st = prepare(text, false);
    if (!st->stmt)
        throw EngineFailure{ QStringLiteral("The statement reads nothing"), QString::number(SQLITE_MISUSE) };
    bind(st->stmt, bound);
    return std::make_unique<SqliteCursor>(m_handle, std::move(st));
}

// ---------------------------------------------------------------- PostgreSQL
// Column kinds by the type's oid, as the Qt driver read them.
enum class PgKind { Text, Bool, Int, BigInt, Numeric, Float, Date, Time, Timestamp, Bytea };

PgKind pgKind(Oid oid)
{
    switch (oid) {
    case 16: return PgKind::Bool;
    case 20: return PgKind::BigInt;
    case 21: case 23: case 24: case 26: case 28: case 29: return PgKind::Int;
    case 1700: return PgKind::Numeric;
    case 700: case 701: return PgKind::Float;
    case 702: case 703: case 1082: return PgKind::Date;
    case 1083: case 1266: return PgKind::Time;
    case 1114: case 1184: return PgKind::Timestamp;
    case 17: return PgKind::Bytea;
    default: return PgKind::Text;
    }
}

QMetaType metaTypeOf(PgKind k)
{
    switch (k) {
    case PgKind::Bool: return QMetaType::fromType<bool>();
    case PgKind::Int: return QMetaType::fromType<int>();
    case PgKind::BigInt: return QMetaType::fromType<qlonglong>();
    case PgKind::Numeric: case PgKind::Float: return QMetaType::fromType<double>();
    case PgKind::Date: return QMetaType::fromType<QDate>();
    case PgKind::Time: return QMetaType::fromType<QTime>();
    case PgKind::Timestamp: return QMetaType::fromType<QDateTime>();
    case PgKind::Bytea: return QMetaType::fromType<QByteArray>();
    default: return QMetaType::fromType<QString>();
    }
}

// A NUMERIC's text ("12.5000") without the zeros that do not count ("12.5"),
// as SQLite reads the same value: the length that is left.
int shortestDecimalSize(const char* t, int n)
{
    if (!std::memchr(t, '.', size_t(n)) || std::memchr(t, 'e', size_t(n)) || std::memchr(t, 'E', size_t(n)))
        return n;
    int end = n;
    while (end > 0 && t[end - 1] == '0')
        --end;
    if (end > 0 && t[end - 1] == '.')
        --end;
    return end;
}

double pgDouble(const char* val, bool* ok)
{
    double d = 0;
    const char* end = val + std::strlen(val);
    const auto r = std::from_chars(val, end, d);
    *ok = r.ec == std::errc() && r.ptr == end;
    if (!*ok) {
        if (qstricmp(val, "NaN") == 0) { *ok = true; return qQNaN(); }
        if (qstricmp(val, "Infinity") == 0) { *ok = true; return qInf(); }
        if (qstricmp(val, "-Infinity") == 0) { *ok = true; return -qInf(); }
    }
    return d;
}

class PgRow final : public EngineRow {
public:
    PgRow(PGresult* r, const std::vector<PgKind>& kinds)
        : m_result(r), m_kinds(kinds), m_texts(kinds.size()), m_numbers(int(kinds.size())) {}
    int at = 0;
    // The row shown is row `row` of another result of the same columns.
    void show(PGresult* r, int row)
    {
        m_result = r;
        at = row;
    }

    QVariant value(int i) override
    {
        const PgKind k = m_kinds[size_t(i)];
        if (PQgetisnull(m_result, at, i))
            return QVariant(metaTypeOf(k));
        const char* val = PQgetvalue(m_result, at, i);
        switch (k) {
        case PgKind::Bool:
            return QVariant(bool(val[0] == 't'));
        case PgKind::BigInt:
            if (val[0] == '-')
                return QByteArray::fromRawData(val, qsizetype(std::strlen(val))).toLongLong();
            return QByteArray::fromRawData(val, qsizetype(std::strlen(val))).toULongLong();
        case PgKind::Int:
            return std::atoi(val);
        case PgKind::Numeric: {
            const int n = int(std::strlen(val));
            int size = shortestDecimalSize(val, n);
            if (size == 0 || (size == 1 && val[0] == '-'))
                return QStringLiteral("0");
            return QString::fromLatin1(val, size);
        }
        case PgKind::Float: {
            bool ok = false;
            const double d = pgDouble(val, &ok);
            return ok ? QVariant(d) : QVariant();
        }
        case PgKind::Date:
            return QVariant(QDate::fromString(QString::fromLatin1(val), Qt::ISODate));
        case PgKind::Time:
            return QVariant(QTime::fromString(QString::fromLatin1(val), Qt::ISODate));
        case PgKind::Timestamp: {
            QString t = QString::fromLatin1(val);
            const qsizetype n = t.size();
            // An offset of hours alone ("+05") in the form ISO reading takes.
            if (n >= 3 && (t[n - 3] == QLatin1Char('+') || t[n - 3] == QLatin1Char('-')))
                t += QLatin1String(":00");
            return QVariant(QDateTime::fromString(t, Qt::ISODate).toLocalTime());
        }
        case PgKind::Bytea: {
            size_t len = 0;
            unsigned char* data = PQunescapeBytea(reinterpret_cast<const unsigned char*>(val), &len);
            QByteArray b(reinterpret_cast<const char*>(data), qsizetype(len));
            PQfreemem(data);
            return b;
        }
        default:
            return QString::fromUtf8(val, PQgetlength(m_result, at, i));
        }
    }

    TextCell text(int i) override
    {
        if (PQgetisnull(m_result, at, i))
            return { nullptr, 0, true };
        const char* val = PQgetvalue(m_result, at, i);
        const int n = PQgetlength(m_result, at, i);
        switch (m_kinds[size_t(i)]) {
        case PgKind::Text:
        case PgKind::Int:
        case PgKind::BigInt:
            return { val, n, false };
        case PgKind::Bool:
            return { val[0] == 't' ? "1" : "0", 1, false };
        case PgKind::Numeric: {
            const int size = shortestDecimalSize(val, n);
            if (size == 0 || (size == 1 && val[0] == '-'))
                return { "0", 1, false };
            return { val, size, false };
        }
        case PgKind::Float: {
            bool ok = false;
            const double d = pgDouble(val, &ok);
            if (!ok)
                return { "", 0, false };
            return { m_numbers.at(i), doubleText(d, m_numbers.at(i), kNumberBuffer), false };
        }
        case PgKind::Date:
            if (n == 10 && val[4] == '-' && val[7] == '-')
                return { val, n, false };
            break;
        default:
            break;
        }
        // The rare types: as the value a Recordset holds shows itself.
        QByteArray& t = m_texts[size_t(i)];
        t = Field(QString(), value(i)).text().toUtf8();
        return { t.constData(), int(t.size()), false };
    }

private:
    PGresult* m_result;
    const std::vector<PgKind>& m_kinds;
    std::vector<QByteArray> m_texts;
    NumberTexts m_numbers;
};

struct PgStatement {
    QByteArray name;
    bool inUse = false;
    ColumnNames columns;
};

// `?` placeholders as PostgreSQL's `$1`, `$2`, outside quotes, as the Qt
// driver numbered them.
QString numberedPlaceholders(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    QChar closing;
    int count = 1;
    for (const QChar ch : text) {
        if (!closing.isNull()) {
            if (ch == closing)
                closing = QChar();
            out += ch;
        } else if (ch == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(count++);
        } else {
            if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`'))
                closing = ch;
            out += ch;
        }
    }
    return out;
}

class PgStatements final : public Statements {
public:
    explicit PgStatements(QSqlDatabase& db) : m_handle(handleOf<PGconn*>(db, "PGconn*", "pg_conn*")) {}

    int run(const QString& text, const QVariantList& bound, EngineRows* rows) override
    {
        flushClosed();
        Values values(bound);
        if (rows && rows->asTheyArrive())
            if (const std::optional<int> n = runArriving(text, values, *rows))
                return *n;
        std::shared_ptr<PgStatement> kept = m_cache.find(text);
        const bool keep = kept || keepable(text);
        PGresult* res = nullptr;
        std::shared_ptr<PgStatement> ran; // the kept statement that gave the result
        if (!keep) {
            res = once(text, values);
        } else {
            for (int attempt = 0;; ++attempt) {
                std::shared_ptr<PgStatement> st = attempt == 0 ? std::move(kept) : m_cache.find(text);
                if (st && st->inUse) {
                    res = once(text, values);
                    break;
                }
                if (!st) {
                    st = prepare(text, int(values.count()));
                    if (auto old = m_cache.insert(text, st))
                        m_closed << old->name;
                }
                st->inUse = true;
                res = answer(PQsendQueryPrepared(m_handle, st->name.constData(), int(values.count()), values.data(), values.lengths(),
                                     values.formats(), 0));
                st->inUse = false;
                const QByteArray code = sqlState(res);
                // The statement went (the server lost it, or a change of its
                // tables changed its columns): prepared once more where no
                // transaction has failed with it.
                if (code == "26000" || code == "0A000") {
                    m_cache.remove(text);
                    if (code == "0A000")
                        m_closed << st->name;
                    if (attempt == 0 && PQtransactionStatus(m_handle) == PQTRANS_IDLE) {
                        PQclear(res);
                        res = nullptr;
                        continue;
                    }
                } else {
                    ran = std::move(st);
                }
                break;
            }
        }
        std::unique_ptr<PGresult, void (*)(PGresult*)> guard(res, PQclear);
        check(res);
        if (!keep && changesSchema(text))
            clear();
        if (rows) {
            ColumnNames onceNames;
            deliver(res, *rows, ran ? ran->columns : onceNames);
        }
        return std::atoi(PQcmdTuples(res));
    }

    // A result's columns and rows handed to `rows`.
    static void deliver(PGresult* res, EngineRows& rows, ColumnNames& names)
    {
        const int n = PQnfields(res);
        std::vector<PgKind> kinds(size_t(n), PgKind::Text);
        for (int i = 0; i < n; ++i)
            kinds[size_t(i)] = pgKind(PQftype(res, i));
        rows.columns(names.of(n, [res](int i) { return PQfname(res, i); }));
        PgRow row(res, kinds);
        const int count = PQntuples(res);
        rows.expect(count);
        for (row.at = 0; row.at < count; ++row.at)
            rows.row(row, n);
    }

    // Whether a statement can go into a pipeline: one that reads or writes
    // rows (kept prepared), or a transaction's own BEGIN, SAVEPOINT, RELEASE,
    // COMMIT or ROLLBACK without values (sent as it is). A statement whose
    // rows are being read runs once, on its own.
    bool pipelineable(const EngineStatement& s) const
    {
        if (const std::shared_ptr<PgStatement>* st = m_cache.peek(s.text))
            return !(*st)->inUse;
        return keepable(s.text) || (s.bound.isEmpty() && endsOrMarksTransaction(s.text));
    }

    bool sendsTogether(const QVector<EngineStatement>& statements) const override
    {
        return statements.size() > 1
            && std::all_of(statements.cbegin(), statements.cend(), [this](const EngineStatement& s) { return pipelineable(s); });
    }

    // Sent in libpq's pipeline: every statement that reads or writes rows
    // kept prepared (prepared first where it is not yet), a transaction's own
    // statements as they are, executed one after the other by the server up
    // to one sync, the answers read after; the rows asked for are handed over
    // once every answer is in (so that a reader may run statements of its
    // own). A statement that fails aborts the ones after it; the batch
    // outside a transaction is one transaction of its own, so a kept
    // statement the server lost is prepared again and the whole batch sent
    // once more there.
    QVector<int> runBatch(const QVector<EngineStatement>& statements, const QVector<EngineRows*>& rows) override
    {
        if (!sendsTogether(statements))
            return Statements::runBatch(statements, rows);
        flushClosed();
        using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;
        for (int attempt = 0;; ++attempt) {
            std::vector<std::shared_ptr<PgStatement>> kept; // null: sent as it is
            kept.reserve(size_t(statements.size()));
            for (const EngineStatement& s : statements) {
                std::shared_ptr<PgStatement> st = m_cache.find(s.text);
                if (!st && keepable(s.text)) {
                    st = prepare(s.text, int(s.bound.count()));
                    if (auto old = m_cache.insert(s.text, st))
                        m_closed << old->name;
                }
                kept.push_back(std::move(st));
            }
            std::vector<std::unique_ptr<Values>> values;
            values.reserve(kept.size());
            for (const EngineStatement& s : statements)
                values.push_back(std::make_unique<Values>(s.bound));
            if (!PQenterPipelineMode(m_handle))
                fail(nullptr);
            bool sent = true;
            std::vector<QByteArray> texts(kept.size());
            for (size_t i = 0; i < kept.size() && sent; ++i) {
                if (kept[i]) {
                    sent = PQsendQueryPrepared(m_handle, kept[i]->name.constData(), int(values[i]->count()), values[i]->data(),
                                               values[i]->lengths(), values[i]->formats(), 0) != 0;
                } else {
                    texts[i] = statements[int(i)].text.toUtf8();
                    sent = PQsendQueryParams(m_handle, texts[i].constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) != 0;
                }
            }
            if (!sent || !PQpipelineSync(m_handle)) {
                const QString message = QString::fromUtf8(PQerrorMessage(m_handle)).trimmed();
                throw EngineFailure{ message, {}, 0, true };
            }
            QVector<int> counts(statements.size(), 0);
            std::vector<Result> answers;
            answers.reserve(size_t(statements.size()));
            int failedAt = -1;
            QByteArray failedCode;
            std::optional<EngineFailure> failure;
            for (int i = 0; i < statements.size(); ++i) {
                Result res(nextResult(), PQclear);
                if (!res)
                    throw EngineFailure{ QString::fromUtf8(PQerrorMessage(m_handle)).trimmed(), {}, 0, true };
                const ExecStatusType status = PQresultStatus(res.get());
                if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
                    counts[i] = std::atoi(PQcmdTuples(res.get()));
                else if (status != PGRES_PIPELINE_ABORTED && !failure) {
                    failedAt = i;
                    failedCode = sqlState(res.get());
                    try {
                        fail(res.get());
                    } catch (EngineFailure& f) {
                        f.statement = i;
                        failure = std::move(f);
                    }
                }
                // The null that ends the statement's answers.
                while (PGresult* more = nextResult())
                    PQclear(more);
                answers.push_back(std::move(res));
            }
            Result sync(nextResult(), PQclear);
            if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC || !PQexitPipelineMode(m_handle))
                throw EngineFailure{ QString::fromUtf8(PQerrorMessage(m_handle)).trimmed(), {}, 0, true };
            if (!failure) {
                for (int i = 0; i < rows.size() && i < statements.size(); ++i)
                    if (rows[i]) {
                        ColumnNames onceNames;
                        deliver(answers[size_t(i)].get(), *rows[i], kept[size_t(i)] ? kept[size_t(i)]->columns : onceNames);
                    }
                return counts;
            }
            if (failedCode == "26000" || failedCode == "0A000") {
                m_cache.remove(statements[failedAt].text);
                if (failedCode == "0A000" && kept[size_t(failedAt)])
                    m_closed << kept[size_t(failedAt)]->name;
                if (attempt == 0 && PQtransactionStatus(m_handle) == PQTRANS_IDLE)
                    continue;
            }
            throw *failure;
        }
    }

    void clear() override
    {
        for (auto& [text, st] : m_cache.takeAll())
            m_closed << st->name;
    }
    int cachedCount() const override { return m_cache.size(); }

    void setAnswerWait(int ms) override { m_answerWaitMs = ms; }
    bool broken() const override { return m_gaveUp || PQstatus(m_handle) == CONNECTION_BAD; }

private:
    PGconn* m_handle;
    int m_answerWaitMs = 0;
    bool m_gaveUp = false; // a statement was not answered in time
    // A cursor of the server, declared in the present transaction.
    std::unique_ptr<EngineCursor> openCursor(const QString& text, const QVariantList& bound) override;
    friend class PgCursor;
    int m_cursorSerial = 0;
    Lru<PgStatement> m_cache;
    QList<QByteArray> m_closed; // prepared on the server, no longer kept
    int m_serial = 0;

    // Bound values as libpq takes them: text, or binary for bytes.
    class Values {
    public:
        explicit Values(const QVariantList& bound)
        {
            m_storage.reserve(size_t(bound.size()));
            for (const QVariant& v : bound) {
                int format = 0;
                if (isNullValue(v)) {
                    m_storage.emplace_back();
                } else {
                    switch (v.typeId()) {
                    case QMetaType::QString:
                        m_storage.push_back(static_cast<const QString*>(v.constData())->toUtf8());
                        break;
                    case QMetaType::Bool:
                        m_storage.push_back(v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false"));
                        break;
                    case QMetaType::QByteArray:
                        m_storage.push_back(v.toByteArray());
                        format = 1;
                        break;
                    case QMetaType::Float:
                    case QMetaType::Double: {
                        const double d = v.toDouble();
                        if (std::isnan(d))
                            m_storage.push_back(QByteArrayLiteral("NaN"));
                        else if (std::isinf(d))
                            m_storage.push_back(d > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity"));
                        else
                            m_storage.push_back(v.toString().toUtf8());
                        break;
                    }
                    default:
                        m_storage.push_back(v.toString().toUtf8());
                        break;
                    }
                }
                m_formats.push_back(format);
                m_lengths.push_back(int(m_storage.back().size()));
            }
            for (size_t i = 0; i < m_storage.size(); ++i)
                m_data.push_back(m_storage[i].isNull() ? nullptr : m_storage[i].constData());
        }
        qsizetype count() const { return qsizetype(m_data.size()); }
        const char* const* data() const { return m_data.data(); }
        const int* lengths() const { return m_lengths.data(); }
        const int* formats() const { return m_formats.data(); }

    private:
        std::vector<QByteArray> m_storage;
        std::vector<const char*> m_data;
        std::vector<int> m_lengths;
        std::vector<int> m_formats;
    };

    static QByteArray sqlState(const PGresult* res)
    {
        if (!res)
            return {};
        const char* s = PQresultErrorField(res, PG_DIAG_SQLSTATE);
        return s ? QByteArray(s) : QByteArray();
    }

    [[noreturn]] void fail(const PGresult* res)
    {
        QString message = QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(m_handle));
        if (message.trimmed().isEmpty())
            message = QString::fromUtf8(PQerrorMessage(m_handle));
        const QString code = QString::fromLatin1(sqlState(res));
        if (!code.isEmpty())
            message += QStringLiteral("(%1)").arg(code);
        throw EngineFailure{ message.trimmed(), code, 0, PQstatus(m_handle) == CONNECTION_BAD };
    }

    void check(const PGresult* res)
    {
        const ExecStatusType s = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_EMPTY_QUERY)
            fail(res);
    }

    PGresult* once(const QString& text, const Values& values)
    {
        if (values.count() == 0)
            return answer(PQsendQuery(m_handle, text.toUtf8().constData()));
        const QByteArray sql = numberedPlaceholders(text).toUtf8();
        return answer(PQsendQueryParams(m_handle, sql.constData(), int(values.count()), nullptr, values.data(),
                                        values.lengths(), values.formats(), 0));
    }

    std::shared_ptr<PgStatement> prepare(const QString& text, int params)
    {
        auto st = std::make_shared<PgStatement>();
        st->name = QByteArrayLiteral("ra_s") + QByteArray::number(++m_serial);
        const QByteArray sql = (params > 0 ? numberedPlaceholders(text) : text).toUtf8();
        PGresult* res = answer(PQsendPrepare(m_handle, st->name.constData(), sql.constData(), 0, nullptr));
        std::unique_ptr<PGresult, void (*)(PGresult*)> guard(res, PQclear);
        check(res);
        return st;
    }

    // Statements no longer kept are dropped on the server where no
    // transaction is open, so that a failure there harms nothing.
    void flushClosed()
    {
        if (m_closed.isEmpty() || PQtransactionStatus(m_handle) != PQTRANS_IDLE)
            return;
        QByteArray sql;
        for (const QByteArray& name : std::as_const(m_closed))
            sql += "DEALLOCATE " + name + ";";
        m_closed.clear();
        PQclear(answer(PQsendQuery(m_handle, sql.constData())));
    }

    // A kept statement whose rows are handed over one by one as the server
    // sends them (libpq's single-row mode), so the receiver works on them
    // while the server still reads and sends the rest. None (the caller runs
    // it as run() does) for a statement that is not kept or whose rows are
    // being read already. Errors as run(): one the receiver throws is thrown
    // once the server's answer is read to its end.
    std::optional<int> runArriving(const QString& text, const Values& values, EngineRows& rows)
    {
        using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;
        for (int attempt = 0;; ++attempt) {
            std::shared_ptr<PgStatement> st = m_cache.find(text);
            if (st && st->inUse)
                return std::nullopt;
            if (!st) {
                if (!keepable(text))
                    return std::nullopt;
                st = prepare(text, int(values.count()));
                if (auto old = m_cache.insert(text, st))
                    m_closed << old->name;
            }
            const QDeadlineTimer deadline = answerDeadline();
            if (!PQsendQueryPrepared(m_handle, st->name.constData(), int(values.count()), values.data(), values.lengths(),
                                     values.formats(), 0))
                fail(nullptr);
            PQsetSingleRowMode(m_handle);
            st->inUse = true;
            struct Release {
                PgStatement& st;
                ~Release() { st.inUse = false; }
            } release{ *st };
            Result failed(nullptr, PQclear);
            std::exception_ptr thrown;
            std::vector<PgKind> kinds;
            std::optional<PgRow> row;
            int delivered = 0, affected = 0, n = 0;
            bool begun = false, whole = false;
            for (;;) {
                awaitAnswer(deadline);
                Result r(PQgetResult(m_handle), PQclear);
                if (!r)
                    break;
                const ExecStatusType status = PQresultStatus(r.get());
                if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) {
                    if (failed || thrown)
                        continue;
                    if (!begun) {
                        n = PQnfields(r.get());
                        kinds.assign(size_t(n), PgKind::Text);
                        for (int i = 0; i < n; ++i)
                            kinds[size_t(i)] = pgKind(PQftype(r.get(), i));
                        row.emplace(r.get(), kinds);
                        PGresult* first = r.get();
                        try {
                            rows.columns(st->columns.of(n, [first](int i) { return PQfname(first, i); }));
                        } catch (...) {
                            thrown = std::current_exception();
                        }
                        begun = true;
                    }
                    if (status == PGRES_TUPLES_OK) {
                        affected = std::atoi(PQcmdTuples(r.get()));
                        whole = true;
                    } else if (!thrown) {
                        row->show(r.get(), 0);
                        try {
                            rows.row(*row, n);
                        } catch (...) {
                            thrown = std::current_exception();
                        }
                        ++delivered;
                    }
                } else if (status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY) {
                    affected = std::atoi(PQcmdTuples(r.get()));
                    whole = true;
                } else if (!failed) {
                    failed = std::move(r);
                }
                if (PQstatus(m_handle) == CONNECTION_BAD)
                    break;
            }
            if (thrown)
                std::rethrow_exception(thrown);
            if (failed) {
                const QByteArray code = sqlState(failed.get());
                // As run(): a statement the server lost is prepared once more
                // where nothing was handed over and no transaction failed.
                if (code == "26000" || code == "0A000") {
                    m_cache.remove(text);
                    if (code == "0A000")
                        m_closed << st->name;
                    if (attempt == 0 && delivered == 0 && PQtransactionStatus(m_handle) == PQTRANS_IDLE)
                        continue;
                }
                fail(failed.get());
            }
            // The answer ended before its end (the connection went): no
            // result is taken for a whole one.
            if (!whole)
                fail(nullptr);
            return affected;
        }
    }

    // Reads what the server sends until an answer is whole, waiting at most
    // until `deadline`. A server that does not answer in time leaves the
    // connection of no further use.
    void awaitAnswer(const QDeadlineTimer& deadline)
    {
        while (PQisBusy(m_handle)) {
            pollfd fd{ PQsocket(m_handle), POLLIN, 0 };
            if (fd.fd < 0)
                return;
            const int r = ::poll(&fd, 1, deadline.isForever() ? -1 : int(deadline.remainingTime()));
            if (r < 0 && errno == EINTR)
                continue;
            if (r == 0) {
                m_gaveUp = true;
                throw EngineFailure{ QStringLiteral("The server did not answer within %1 ms.").arg(m_answerWaitMs), {}, 0,
                                     false, true };
            }
            if (!PQconsumeInput(m_handle))
                return;
        }
    }

    QDeadlineTimer answerDeadline() const
    {
        return m_answerWaitMs > 0 ? QDeadlineTimer(m_answerWaitMs) : QDeadlineTimer(QDeadlineTimer::Forever);
    }

    // The next answer of a pipeline (null between two statements' answers),
    // waited for at most the answer wait.
    PGresult* nextResult()
    {
        awaitAnswer(answerDeadline());
        return PQgetResult(m_handle);
    }

    // Waits for the result of what was just sent (`sent` is the send's
    // return), at most the answer wait when one is set; reads every result
    // and returns the first error, or else the last result. Null when the
    // send failed (PQerrorMessage says why). A server that does not answer
    // in time leaves the connection of no further use.
    PGresult* answer(int sent)
    {
        if (!sent)
            return nullptr;
        const QDeadlineTimer deadline = answerDeadline();
        PGresult* kept = nullptr;
        for (;;) {
            try {
                awaitAnswer(deadline);
            } catch (...) {
                PQclear(kept);
                throw;
            }
            PGresult* r = PQgetResult(m_handle);
            if (!r)
                break;
            if (kept && PQresultStatus(kept) == PGRES_FATAL_ERROR) {
                PQclear(r);
            } else {
                PQclear(kept);
                kept = r;
            }
            if (PQstatus(m_handle) == CONNECTION_BAD)
                break;
        }
        return kept;
    }
};

// A cursor of the server read FETCH by FETCH; closed with the cursor while
// its transaction goes on (the transaction's end closes it otherwise).
class PgCursor final : public EngineCursor {
public:
    PgCursor(PgStatements& statements, QByteArray name) : m_statements(statements), m_name(std::move(name)) {}
    ~PgCursor() override
    {
        if (PQtransactionStatus(m_statements.m_handle) != PQTRANS_INTRANS)
            return;
        try {
            PGresult* res = m_statements.once(QString::fromLatin1("CLOSE " + m_name), PgStatements::Values({}));
            PQclear(res);
        } catch (const EngineFailure&) {
        }
    }
    bool fetch(int rows, EngineRows& into) override
    {
        if (m_done && m_named)
            return false;
        m_statements.flushClosed();
        PGresult* res = m_statements.once(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(std::max(rows, 1)).arg(QString::fromLatin1(m_name)),
                                          PgStatements::Values({}));
        std::unique_ptr<PGresult, void (*)(PGresult*)> guard(res, PQclear);
        m_statements.check(res);
        m_done = PQntuples(res) < rows;
        m_named = true;
        PgStatements::deliver(res, into, m_names);
        return !m_done;
    }
    // The server keeps what it read (a sort's result): nothing is run again.
    void rewind() override
    {
        m_statements.flushClosed();
        PGresult* res = m_statements.once(QStringLiteral("MOVE ABSOLUTE 0 IN %1").arg(QString::fromLatin1(m_name)),
                                          PgStatements::Values({}));
        std::unique_ptr<PGresult, void (*)(PGresult*)> guard(res, PQclear);
        m_statements.check(res);
        m_done = false;
        m_named = false;
    }

private:
    PgStatements& m_statements;
    QByteArray m_name;
    ColumnNames m_names;
    bool m_done = false;
    bool m_named = false;
};

std::unique_ptr<EngineCursor> PgStatements::openCursor(const QString& text, const QVariantList& bound)
{
    flushClosed();
    const QByteArray name = QByteArrayLiteral("ra_rows") + QByteArray::number(++m_cursorSerial);
    Values values(bound);
    PGresult* res = once(QStringLiteral("DECLARE %1 SCROLL CURSOR FOR ").arg(QString::fromLatin1(name)) + text, values);
    std::unique_ptr<PGresult, void (*)(PGresult*)> guard(res, PQclear);
    check(res);
    return std::make_unique<PgCursor>(*this, name);
}

} // namespace

std::unique_ptr<EngineCursor> Statements::openCursor(const QString& text, const QVariantList& bound)
{
    Q_UNUSED(text);
    Q_UNUSED(bound);
    throw EngineFailure{ QStringLiteral("The engine keeps no cursor"), {} };
}

QVector<int> Statements::runBatch(const QVector<EngineStatement>& statements, const QVector<EngineRows*>& rows)
{
    QVector<int> counts;
    counts.reserve(statements.size());
    for (int i = 0; i < statements.size(); ++i) {
        try {
            counts << run(statements[i].text, statements[i].bound, rows.value(i, nullptr));
        } catch (EngineFailure& f) {
            f.statement = i;
            throw;
        }
    }
    return counts;
}

bool Statements::keepable(const QString& text)
{
    const QString word = leadingWord(text);
    static const QStringList rowsOnly = { QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                          QStringLiteral("DELETE"), QStringLiteral("WITH"), QStringLiteral("VALUES") };
    return rowsOnly.contains(word) && !holdsSeveral(text);
}

bool Statements::changesSchema(const QString& text)
{
    if (keepable(text))
        return false;
    const QString word = leadingWord(text);
    if (word == QLatin1String("SET") || word == QLatin1String("RESET"))
        return text.contains(QLatin1String("search_path"), Qt::CaseInsensitive);
    static const QStringList harmless = { QStringLiteral("BEGIN"), QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK"),
                                          QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE"), QStringLiteral("END"),
                                          QStringLiteral("SHOW"), QStringLiteral("PRAGMA"), QStringLiteral("LOCK"),
                                          QStringLiteral("EXPLAIN"), QStringLiteral("DEALLOCATE") };
    return !harmless.contains(word);
}

std::unique_ptr<Statements> Statements::create(Backend backend, QSqlDatabase& db)
{
    if (backend == Backend::SQLite)
        return std::make_unique<SqliteStatements>(db);
    return std::make_unique<PgStatements>(db);
}

} // namespace db
