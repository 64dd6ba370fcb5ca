/*
 * Writes the SQL that differs between SQLite and PostgreSQL, and rewrites the program's shared SQL
 * for the engine in use. The base class holds common forms, and the two subclasses replace single
 * pieces of them. Longer expressions such as wholeNumber are put together in the base from pieces
 * like digitsOnly and withinInt64, so an engine changes the whole by overriding a part. Nothing
 * here runs a statement: the callers get text, with ? marks to bind in the order written.
 * wholeNumber and rowLock also keep what they wrote in the object.
 */
#include "db/dialect.h"

#include "db/dberror.h"

#include <QDate>
#include <QRegularExpression>

namespace db {

namespace {
// The largest whole number of 64 bits, as the digits the rule compares.
const QString kInt64Max = QStringLiteral("9223372036854775807");

QString withoutBlanks(const QString& text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    return text.mid(b, e - b);
}
} // namespace

// Tells three outcomes apart: valid with a value, tooLarge for digits beyond 64 bits, and neither
// flag for empty text, signs or any other character. wholeNumber and wholeNumberTooLarge state the
// same rule in SQL, so the three have to change together.
WholeNumber parseWholeNumber(const QString& text)
{
    WholeNumber n;
    const QString t = withoutBlanks(text);
    if (t.isEmpty())
        return n;
    for (QChar c : t)
        if (c < '0' || c > '9')
            return n;
    qsizetype first = 0;
    // Stops before the last character, so that "000" keeps one zero and reads as 0.
    while (first < t.size() - 1 && t[first] == '0')
        ++first;
    const QString significant = t.mid(first);
    // Without leading zeros a longer number is a larger one, and equal lengths compare as text:
    // 9223372036854775808 has 19 digits like the limit but ends in 8, so it is too large.
    if (significant.size() > kInt64Max.size() || (significant.size() == kInt64Max.size() && significant > kInt64Max)) {
        n.tooLarge = true;
        return n;
    }
    n.valid = true;
    n.value = significant.toLongLong();
    return n;
}

QString ConnectionProfile::serverName() const
{
    if (backend == Backend::SQLite)
        return QStringLiteral("local");
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

// Case and surrounding whitespace do not matter; an unknown or empty name gives SQLite, without an
// error.
Backend backendFromName(const QString& name)
{
    const QString n = name.trimmed().toLower();
    if (n == "postgresql" || n == "psql" || n == "postgres" || n == "pg")
        return Backend::PostgreSQL;
    return Backend::SQLite;
}

QString backendName(Backend b)
{
    return b == Backend::PostgreSQL ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

// The spelling matters, because the SQLite dialect compares the first name exactly. A name added
// here must also go into the pattern in mapNames, or its prefix stays unmapped.
const QStringList& DatabaseNames::all()
{
    static const QStringList names{ "RidovAdedu", "Inventory", "PASSWORD", "PATIENT_DATA", "Build_FIle" };
    return names;
}

QString DatabaseNames::canonical(const QString& name)
{
    for (const QString& n : all())
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

namespace {

// Splits SQL text into runs outside quotes (translated) and quoted runs (kept).
template <typename F>
QString mapOutsideQuotes(const QString& sql, F&& f)
{
    // Calls f on the unquoted runs in text order, which mapNames needs to carry its context from
    // one run to the next. A run may be empty, as between two quoted ones.
    QString out;
    QString run;
    out.reserve(sql.size() + 16);
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"') {
            out += f(run);
            run.clear();
            qsizetype j = i + 1;
            while (j < sql.size()) {
                if (sql[j] == c) {
                    if (j + 1 < sql.size() && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            // When the quote is never closed, j has reached the end, the rest is copied as it is
            // and the loop stops.
            out += sql.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        run += c;
        ++i;
    }
    out += f(run);
    return out;
}

} // namespace

namespace {
// Whether the text before a name puts the name where a table goes: after
// FROM, JOIN, INTO, UPDATE, TABLE, VIEW, INDEX, EXISTS, REFERENCES, or after a
// comma of a FROM list. Elsewhere a name like a database's is an alias or a
// column and stays as it is.
bool inTablePosition(const QString& before)
{
    static const QRegularExpression keyword(
        QStringLiteral(R"(\b(FROM|JOIN|INTO|UPDATE|TABLE|VIEW|INDEX|EXISTS|REFERENCES)\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (keyword.match(before).hasMatch())
        return true;
    static const QRegularExpression comma(QStringLiteral(R"(,\s*$)"));
    if (!comma.match(before).hasMatch())
        return false;
    // The clause the comma belongs to: the last clause keyword before it.
    static const QRegularExpression clause(
        QStringLiteral(R"(\b(FROM|SELECT|WHERE|ON|SET|GROUP|ORDER|HAVING|VALUES|RETURNING)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    QString last;
    auto it = clause.globalMatch(before);
    while (it.hasNext())
        last = it.next().captured(1);
    // In "SELECT a FROM t, " the last clause is FROM, so a table follows; in "SELECT a, " it is
    // SELECT, and the name is left alone.
    return last.compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0;
}

// Adds the engines' common order of NULLs to every ORDER BY term that does
// not name one: NULLs last in an ascending order, first in a descending one
// (NULL sorts as above every value). Quoted text is kept as it is.
QString withNullOrder(const QString& sql)
{
    static const QRegularExpression orderBy(QStringLiteral(R"(\bORDER\s+BY\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression stop(
        QStringLiteral(R"(^(LIMIT|OFFSET|UNION|EXCEPT|INTERSECT|FETCH|FOR|WINDOW|RETURNING)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nulls(QStringLiteral(R"(\bNULLS\s+(FIRST|LAST)\s*$)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression desc(QStringLiteral(R"(\bDESC\s*$)"), QRegularExpression::CaseInsensitiveOption);
    if (!orderBy.match(sql).hasMatch())
        return sql;
    // "ORDER BY a DESC, b LIMIT 5" comes out as "ORDER BY a DESC NULLS FIRST, b NULLS LAST LIMIT
    // 5". The outer loop copies text up to an ORDER BY; the inner one collects its terms and
    // leaves the character it stops at to the outer loop.
    QString out;
    out.reserve(sql.size() + 32);
    qsizetype i = 0;
    const qsizetype n = sql.size();
    // Copies one quoted run starting at i (a quote character).
    const auto quoted = [&](qsizetype at) {
        const QChar q = sql[at];
        qsizetype j = at + 1;
        while (j < n) {
            if (sql[j] == q) {
                if (j + 1 < n && sql[j + 1] == q) { j += 2; continue; }
                break;
            }
            ++j;
        }
        return qMin(j + 1, n);
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"') {
            const qsizetype e = quoted(i);
            out += sql.mid(i, e - i);
            i = e;
            continue;
        }
        const auto m = orderBy.match(sql, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch() || (i > 0 && (sql[i - 1].isLetterOrNumber() || sql[i - 1] == '_'))) {
            out += c;
            ++i;
            continue;
        }
        out += m.captured(0);
        i = m.capturedEnd();
        // The terms, up to the clause's end.
        int depth = 0;
        QString term;
        const auto finish = [&] {
            const QString t = term;
            // The addition goes before the trailing spaces, which are then put back, so that a
            // following LIMIT stays a word of its own.
            qsizetype end = t.size();
            while (end > 0 && t[end - 1].isSpace())
                --end;
            const QString body = t.left(end);
            out += body;
            if (!body.trimmed().isEmpty() && !nulls.match(body).hasMatch())
                out += desc.match(body).hasMatch() ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST");
            out += t.mid(end);
            term.clear();
        };
        while (i < n) {
            const QChar d = sql[i];
            if (d == '\'' || d == '"') {
                const qsizetype e = quoted(i);
                term += sql.mid(i, e - i);
                i = e;
                continue;
            }
            if (d == '(') ++depth;
            if (d == ')') {
                // This bracket was opened before the ORDER BY, as in OVER (ORDER BY x) or a
                // subquery, so the clause ends here.
                if (depth == 0)
                    break;
                --depth;
            }
            if (depth == 0) {
                if (d == ',') {
                    finish();
                    out += d;
                    ++i;
                    continue;
                }
                if (d == ';')
                    break;
                // The stop pattern sees the text cut at i and cannot know what precedes it.
                // Without the test of the previous character, a column named row_limit would end
                // the clause at "limit".
                if ((i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == '_')) && d.isLetter()
                    && stop.match(QStringView(sql).mid(i)).hasMatch())
                    break;
            }
            term += d;
            ++i;
        }
        finish();
    }
    return out;
}
} // namespace

QString Dialect::translate(const QString& sql) const
{
    return orderNullsAlike() ? withNullOrder(mapNames(sql)) : mapNames(sql);
}

// Replaces the database prefixes of shared SQL in two passes over each unquoted run: names with a
// database first, then a bare dbo. On SQLite "FROM Inventory.dbo.Items" becomes "FROM
// Inventory.Items" and "FROM RidovAdedu..Items" becomes "FROM main.Items"; on both engines
// "dbo.Items" becomes "Items".
QString Dialect::mapNames(const QString& sql) const
{
    // The look-behind refuses a name that ends a longer word or follows a dot, so x.Inventory.Qty
    // is not taken for a database prefix. Group 2 holds "." or "dbo." in the explicit forms and is
    // empty for Inventory.Items.
    static const QRegularExpression qualified(
        QStringLiteral(R"((?<![\w.])(RidovAdedu|Inventory|PASSWORD|PATIENT_DATA|Build_FIle)\s*\.\s*((?:dbo)?\s*\.\s*)?([A-Za-z_]\w*))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dboOnly(QStringLiteral(R"((?<![\w.])dbo\.([A-Za-z_]\w*))"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The text before each run, so that a run that starts after a quoted
    // name still knows its clause.
    QString seen;
    return mapOutsideQuotes(sql, [this, &seen](const QString& part) {
        if (part.isEmpty())
            return part;
        QString out;
        qsizetype last = 0;
        auto it = qualified.globalMatch(part);
        while (it.hasNext()) {
            const auto m = it.next();
            out += part.mid(last, m.capturedStart() - last);
            // DB..object and DB.dbo.object are always names of objects; DB.object
            // only where a table goes.
            const bool explicitForm = !m.captured(2).isEmpty();
            if (explicitForm || inTablePosition(seen + part.left(m.capturedStart())))
                out += qualify(DatabaseNames::canonical(m.captured(1)), m.captured(3));
            else
                out += m.captured(0);
            last = m.capturedEnd();
        }
        out += part.mid(last);
        // The '' stands for the quoted run after this part, so that a FROM before that run does
        // not seem to stand right before the next name. What is added is the text before mapping.
        seen += part + QStringLiteral(" ''");
        QString res;
        last = 0;
        // By now Inventory.dbo.Items has lost its dbo in the first pass, so what matches here is a
        // dbo with no database before it.
        auto it2 = dboOnly.globalMatch(out);
        while (it2.hasNext()) {
            const auto m = it2.next();
            res += out.mid(last, m.capturedStart() - last);
            res += m.captured(1);
            last = m.capturedEnd();
        }
        res += out.mid(last);
        return res;
    });
}

QString Dialect::createIndex(const QString& indexName, const QString& table, const QString& columns, bool unique) const
{
    // The table by the engine's name: after ON the text is not mapped.
    QString on = table;
    const qsizetype dot = table.indexOf('.');
    if (dot > 0 && !DatabaseNames::canonical(table.left(dot)).isEmpty())
        on = qualify(DatabaseNames::canonical(table.left(dot)), table.mid(dot + 1));
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
        .arg(unique ? QStringLiteral("UNIQUE ") : QString(), indexName, on, columns);
}

// Builds an expression that gives the text of e as a BIGINT, or NULL when it is no whole number of
// 64 bits. ' 0042 ' is trimmed, loses its zeros and gives 42; '000' loses all its digits, which
// the inner CASE turns back into 0; 'abc' fails the outer test and gives NULL.
QString Dialect::wholeNumber(const QString& e) const
{
    // The cache is filled from a const method without a lock, so one dialect object must not serve
    // two threads at once.
    const auto kept = m_wholeNumbers.constFind(e);
    if (kept != m_wholeNumbers.constEnd())
        return kept.value();
    const QString t = QStringLiteral("TRIM(%1)").arg(toText(e));
    const QString sig = QStringLiteral("LTRIM(%1, '0')").arg(t);
    const QString written = QStringLiteral("(CASE WHEN %1 AND (LENGTH(%2) < 19 OR (LENGTH(%2) = 19 AND %3)) "
                                           "THEN CAST(CASE WHEN %2 = '' THEN '0' ELSE %2 END AS BIGINT) END)")
                                .arg(digitsOnly(t), sig, withinInt64(sig));
    if (m_wholeNumbers.size() < 256) // expressions built from values are not kept without end
        m_wholeNumbers.insert(e, written);
    return written;
}

// True for text that is all digits but beyond 64 bits. It lets a caller tell such a number from
// text that is no number, since wholeNumber gives NULL for both.
QString Dialect::wholeNumberTooLarge(const QString& e) const
{
    const QString t = QStringLiteral("TRIM(%1)").arg(toText(e));
    const QString sig = QStringLiteral("LTRIM(%1, '0')").arg(t);
    return QStringLiteral("(%1 AND (LENGTH(%2) > 19 OR (LENGTH(%2) = 19 AND NOT %3)))")
        .arg(digitsOnly(t), sig, withinInt64(sig));
}

QString Dialect::limit(int rows) const
{
    if (rows == 1)
        return QStringLiteral(" LIMIT 1");
    return QStringLiteral(" LIMIT %1").arg(rows);
}
// With || one NULL part makes the whole result NULL, so a part that may be NULL has to go through
// isNull first.
QString Dialect::concat(const QStringList& parts) const { return "(" + parts.join(" || ") + ")"; }
QString Dialect::toText(const QString& expr) const { return QStringLiteral("CAST(%1 AS TEXT)").arg(expr); }
QString Dialect::isNull(const QString& expr, const QString& fallback) const
{
    return QStringLiteral("COALESCE(%1, %2)").arg(expr, fallback);
}
// The bound text has to come from likePattern, which escapes with the same '!'. The UPPER around
// the column matches searchIndexExpression; if the two drift apart, the index no longer serves the
// search.
QString Dialect::likeCI(const QString& expr) const
{
    return QStringLiteral("UPPER(%1) LIKE UPPER(?) ESCAPE '!'").arg(expr);
}
QString Dialect::equalsCI(const QString& expr) const
{
    return QStringLiteral("UPPER(%1) = UPPER(?)").arg(expr);
}
QString Dialect::searchIndexExpression(const QString& column) const
{
    return QStringLiteral("UPPER(%1)").arg(column);
}
// Escapes the wildcards in the text, then adds its own % signs unescaped: "50%" with both flags
// becomes "%50!%%". The '!' is escaped too, or it would change the meaning of the character after
// it.
QString Dialect::likePattern(const QString& text, bool leading, bool trailing)
{
    QString p;
    p.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == '!' || c == '%' || c == '_' || c == '[')
            p += '!';
        p += c;
    }
    if (leading) p.prepend('%');
    if (trailing) p += '%';
    return p;
}
QString Dialect::indexOrder(bool descending) const
{
    return descending ? QStringLiteral(" DESC") : QString();
}

// Gives one row per table with its row count and the sum of xmin, the transaction that wrote each
// row. An insert or a delete moves the count, and an update gives the row a new xmin, which moves
// the sum.
QString Dialect::changeStamp(const QStringList& tables) const
{
    QStringList parts;
    for (const QString& t : tables)
        parts << QStringLiteral("SELECT COUNT(*), SUM(CAST(CAST(xmin AS TEXT) AS BIGINT)) FROM %1").arg(t);
    return parts.join(QStringLiteral(" UNION ALL "));
}

// For table T and keys A and B the text is "UPDATE T SET A = A WHERE A = ? AND B = ?". It needs at
// least one key column, and the lock lasts until the transaction ends, so it has to run inside
// one.
QString Dialect::rowLock(const QString& table, const QStringList& keyColumns) const
{
    for (const WrittenLock& w : std::as_const(m_rowLocks))
        if (w.table == table && w.keyColumns == keyColumns)
            return w.text;
    // An update that sets a key column to itself takes the rows' write lock on
    // both engines (SQLite's whole database, PostgreSQL's rows).
    QStringList where;
    for (const QString& k : keyColumns)
        where << k + QStringLiteral(" = ?");
    const QString text = QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %3")
                             .arg(table, keyColumns.value(0), where.join(QStringLiteral(" AND ")));
    if (m_rowLocks.size() >= 8) // the program locks rows of a few tables
        m_rowLocks.removeFirst();
    m_rowLocks.append({ table, keyColumns, text });
    return text;
}

// With no conflict target, DO NOTHING covers every unique key of the table, while a NOT NULL or
// CHECK violation still fails. A skipped row raises no error.
QString Dialect::insertIgnoring(const QString& table, const QStringList& columns) const
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING")
        .arg(table, columns.join(", "), marks.join(", "));
}
QVariant Dialect::blobValue(const QByteArray& data) const { return data; }

// ---------------------------------------------------------------- SQLite
namespace {
class SqliteDialect final : public Dialect {
public:
    // query_only is a switch of the connection, not part of a transaction, so the argument makes
    // no difference and a rollback would not lift it; readOnlyEnd has to.
    QStringList readOnlyBegin(bool) const override { return { QStringLiteral("PRAGMA query_only = ON") }; }
    QStringList readOnlyEnd(bool) const override { return { QStringLiteral("PRAGMA query_only = OFF") }; }
    // A deferred transaction takes no lock: other connections go on writing
    // while it reads the database as it was.
    QStringList snapshotReadBegin(bool inTransaction) const override
    {
        // SQLite refuses a BEGIN inside a transaction, so the caller's own is used and only
        // writing is switched off.
        if (inTransaction)
            return readOnlyBegin(true);
        return { QStringLiteral("BEGIN DEFERRED"), QStringLiteral("PRAGMA query_only = ON") };
    }
    QStringList snapshotReadEnd(bool inTransaction) const override
    {
        if (inTransaction)
            return readOnlyEnd(true);
        return { QStringLiteral("PRAGMA query_only = OFF"), QStringLiteral("ROLLBACK") };
    }
    Backend backend() const override { return Backend::SQLite; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    // RidovAdedu is SQLite's main database, and the others go by their own names. The comparison
    // is exact, so callers have to pass the canonical spelling.
    QString schemaName(const QString& database) const override
    {
        return database.isEmpty() || database == QLatin1String("RidovAdedu") ? QStringLiteral("main") : database;
    }
    QString qualify(const QString& database, const QString& object) const override
    {
        if (database.isEmpty() || database == "RidovAdedu")
            return "main." + object;
        return database + "." + object;
    }
    QString mapDdl(const QString& ddl) const override { return ddl; }
    // SQLite names the database on the index, not on its table.
    QString createIndex(const QString& indexName, const QString& table, const QString& columns, bool unique) const override
    {
        const qsizetype dot = table.indexOf('.');
        // Table Inventory.Items with index ix gives "CREATE INDEX IF NOT EXISTS Inventory.ix ON
        // Items", followed by the columns. SQLite takes no database prefix after ON.
        if (dot <= 0)
            return Dialect::createIndex(indexName, table, columns, unique);
        return Dialect::createIndex(table.left(dot) + "." + indexName, table.mid(dot + 1), columns, unique);
    }
    QString createView(const QString& name, const QString& select) const override
    {
        return QStringLiteral("CREATE VIEW IF NOT EXISTS %1 AS %2").arg(name, select);
    }
    QStringList replaceView(const QString& name, const QString& select) const override
    {
        return { QStringLiteral("DROP VIEW IF EXISTS %1").arg(name), QStringLiteral("CREATE VIEW %1 AS %2").arg(name, select) };
    }
    QString objectExistsQuery(const QString& database) const override
    {
        const QString db = database.isEmpty() || database == QLatin1String("RidovAdedu") ? QStringLiteral("main") : database;
        return QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE").arg(db);
    }
    QString serverClockQuery() const override
    {
        // SQLite's 'now' is UTC until 'localtime' converts it. It stays the same within one step
        // of a statement, so the two columns cannot fall on either side of midnight.
        return QStringLiteral("SELECT datetime('now','localtime') AS CurrentDateTime, "
                              "strftime('%m/%d/%Y','now','localtime') AS CurrentDate");
    }
    QString digitsOnly(const QString& t) const override
    {
        // The NOT GLOB says that no character is other than a digit, which empty text meets too,
        // hence the first test.
        return QStringLiteral("(%1 <> '' AND %1 NOT GLOB '*[^0-9]*')").arg(t);
    }
    // Texts of the same length compare digit by digit.
    QString withinInt64(const QString& digits) const override
    {
        return QStringLiteral("%1 <= '%2'").arg(digits, kInt64Max);
    }
    QString addDays(const QString& d, const QString& n) const override
    {
        return QStringLiteral("date(%1, (%2) || ' days')").arg(d, n);
    }
    QString addMonths(const QString& d, const QString& n) const override
    {
        return QStringLiteral("date(%1, (%2) || ' months')").arg(d, n);
    }
    QString monthDiff(const QString& a, const QString& b) const override
    {
        // Counts calendar months from a to b and ignores the day: 2025-11-30 to 2026-01-01 is 1 *
        // 12 + (1 - 11) = 2.
        return QStringLiteral("((CAST(strftime('%Y',%2) AS INTEGER) - CAST(strftime('%Y',%1) AS INTEGER)) * 12 + "
                              "(CAST(strftime('%m',%2) AS INTEGER) - CAST(strftime('%m',%1) AS INTEGER)))").arg(a, b);
    }
    QString dayDiff(const QString& a, const QString& b) const override
    {
        return QStringLiteral("CAST(julianday(date(%2)) - julianday(date(%1)) AS INTEGER)").arg(a, b);
    }
    QString year(const QString& d) const override { return QStringLiteral("CAST(strftime('%Y',%1) AS INTEGER)").arg(d); }
    QString month(const QString& d) const override { return QStringLiteral("CAST(strftime('%m',%1) AS INTEGER)").arg(d); }
    QString dateOnly(const QString& e) const override { return QStringLiteral("date(%1)").arg(e); }
    // SQLite's LIKE and NOCASE fold the same letters as its UPPER (ASCII), and
    // in this form a NOCASE index serves both.
    QString likeCI(const QString& expr) const override { return QStringLiteral("%1 LIKE ? ESCAPE '!'").arg(expr); }
    QString equalsCI(const QString& expr) const override { return QStringLiteral("%1 = ? COLLATE NOCASE").arg(expr); }
    QString searchIndexExpression(const QString& column) const override
    {
        return QStringLiteral("%1 COLLATE NOCASE").arg(column);
    }
    QString mdyText(const QString& e) const override { return QStringLiteral("strftime('%m/%d/%Y', %1)").arg(e); }
    QString dateFromText(const QString& e) const override
    {
        // What follows the date is ignored, so '01/15/2026 08:30' is put together as 2026-01-15.
        // Text of another form, such as one with a two-digit year, matches no branch and gives
        // NULL.
        return QStringLiteral("(CASE WHEN TRIM(%1) GLOB '[0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9]*' "
                              "THEN date(substr(TRIM(%1), 7, 4) || '-' || substr(TRIM(%1), 1, 2) || '-' || substr(TRIM(%1), 4, 2)) "
                              "WHEN TRIM(%1) GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' THEN date(substr(TRIM(%1), 1, 10)) END)")
            .arg(e);
    }

    QString indexOrder(bool descending) const override
    {
        return descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST");
    }
    QString changeStamp(const QStringList&) const override
    {
        return QStringLiteral("SELECT data_version, total_changes() FROM pragma_data_version");
    }

protected:
    // SQLite sorts NULL below every value; PostgreSQL's order is the common one.
    bool orderNullsAlike() const override { return true; }
};

// ---------------------------------------------------------------- PostgreSQL
class PostgresDialect final : public Dialect {
public:
    QStringList readOnlyBegin(bool inTransaction) const override
    {
        if (!inTransaction)
            return { QStringLiteral("START TRANSACTION READ ONLY") };
        // Rolling back to the savepoint also undoes the SET LOCAL.
        return { QStringLiteral("SAVEPOINT ra_read_only"), QStringLiteral("SET LOCAL transaction_read_only = on") };
    }
    // ROLLBACK TO leaves the savepoint itself standing, so RELEASE has to follow. The rollback
    // also makes the transaction usable again after a failed statement, which RELEASE alone would
    // not do.
    QStringList readOnlyEnd(bool inTransaction) const override
    {
        if (!inTransaction)
            return { QStringLiteral("ROLLBACK") };
        return { QStringLiteral("ROLLBACK TO SAVEPOINT ra_read_only"), QStringLiteral("RELEASE SAVEPOINT ra_read_only") };
    }
    // Read committed would give each statement a snapshot of its own.
    QStringList snapshotReadBegin(bool inTransaction) const override
    {
        if (inTransaction)
            return readOnlyBegin(true);
        // Under repeatable read the snapshot is taken by the first query that follows, not by this
        // statement.
        return { QStringLiteral("START TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY") };
    }
    Backend backend() const override { return Backend::PostgreSQL; }
    QString driverName() const override { return QStringLiteral("QPSQL"); }
    QString schemaName(const QString& database) const override
    {
        // PostgreSQL folds unquoted names to lower case. The suffix has to be lower case too,
        // because objectExistsQuery compares the schema name as a literal, which is not folded.
        return (database.isEmpty() ? QStringLiteral("ridovadedu") : database.toLower()) + m_schemaSuffix;
    }
    // Names that mapNames leaves bare, such as Items from dbo.Items, are looked up through this
    // path, in the default database's schema first.
    QString searchPath() const override { return QStringLiteral("SET search_path TO %1, public").arg(schemaName({})); }
    QString qualify(const QString& database, const QString& object) const override
    {
        return schemaName(database) + "." + object;
    }
    QString mapDdl(const QString& ddl) const override
    {
        QString d = ddl;
        static const QRegularExpression blob(QStringLiteral(R"(\bBLOB\b)"), QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression autoinc(QStringLiteral(R"(\bINTEGER\s+PRIMARY\s+KEY\s+AUTOINCREMENT\b)"),
                                                QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression dt(QStringLiteral(R"(\bDATETIME\b)"), QRegularExpression::CaseInsensitiveOption);
        d.replace(autoinc, QStringLiteral("BIGSERIAL PRIMARY KEY"));
        d.replace(blob, QStringLiteral("BYTEA"));
        d.replace(dt, QStringLiteral("TIMESTAMP"));
        return d;
    }
    QString createView(const QString& name, const QString& select) const override
    {
        return QStringLiteral("CREATE OR REPLACE VIEW %1 AS %2").arg(name, select);
    }
    QStringList replaceView(const QString& name, const QString& select) const override
    {
        // CASCADE also drops the views built on this one, and they are not made again here, so the
        // caller has to recreate them.
        return { QStringLiteral("DROP VIEW IF EXISTS %1 CASCADE").arg(name), QStringLiteral("CREATE VIEW %1 AS %2").arg(name, select) };
    }
    QString objectExistsQuery(const QString& database) const override
    {
        const QString schema = schemaName(database);
        // Unquoted names are stored in lower case, hence LOWER around the bound name. An index or
        // a sequence of that name does not count as found.
        return QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                              "WHERE n.nspname = '%1' AND c.relname = LOWER(?) AND c.relkind IN ('r', 'v', 'p', 'm')").arg(schema);
    }
    QString serverClockQuery() const override
    {
        return QStringLiteral("SELECT LOCALTIMESTAMP(0) AS CurrentDateTime, "
                              "to_char(LOCALTIMESTAMP, 'MM/DD/YYYY') AS CurrentDate");
    }
    // LOCALTIMESTAMP is the time the transaction began; clock_timestamp() is now.
    QString wallClockQuery() const override
    {
        return QStringLiteral("SELECT CAST(clock_timestamp() AS TIMESTAMP(0)) AS CurrentDateTime");
    }
    QString digitsOnly(const QString& t) const override { return QStringLiteral("(%1 ~ '^[0-9]+$')").arg(t); }
    // Compared as a decimal number, whatever the collation of the text.
    QString withinInt64(const QString& digits) const override
    {
        // SQL does not promise to test digitsOnly before this cast, so the CASE guards it: other
        // text counts as 0, and the callers' own digit test rules it out. NUMERIC is needed
        // because a number of 19 digits can exceed BIGINT.
        return QStringLiteral("CAST(CASE WHEN %1 ~ '^[0-9]{1,19}$' THEN %1 ELSE '0' END AS NUMERIC) <= %2").arg(digits, kInt64Max);
    }
    QString addDays(const QString& d, const QString& n) const override
    {
        return QStringLiteral("(CAST(%1 AS DATE) + CAST(%2 AS INTEGER))").arg(d, n);
    }
    QString addMonths(const QString& d, const QString& n) const override
    {
        // A date plus an interval is a timestamp, so the outer cast makes it a date again. A day
        // the month lacks becomes its last: 2025-01-31 plus 1 month is 2025-02-28.
        return QStringLiteral("CAST(CAST(%1 AS DATE) + make_interval(months => CAST(%2 AS INTEGER)) AS DATE)").arg(d, n);
    }
    QString monthDiff(const QString& a, const QString& b) const override
    {
        return QStringLiteral("((EXTRACT(YEAR FROM CAST(%2 AS DATE)) - EXTRACT(YEAR FROM CAST(%1 AS DATE))) * 12 + "
                              "(EXTRACT(MONTH FROM CAST(%2 AS DATE)) - EXTRACT(MONTH FROM CAST(%1 AS DATE))))::INTEGER").arg(a, b);
    }
    QString dayDiff(const QString& a, const QString& b) const override
    {
        return QStringLiteral("(CAST(%2 AS DATE) - CAST(%1 AS DATE))").arg(a, b);
    }
    QString year(const QString& d) const override { return QStringLiteral("CAST(EXTRACT(YEAR FROM CAST(%1 AS DATE)) AS INTEGER)").arg(d); }
    QString month(const QString& d) const override { return QStringLiteral("CAST(EXTRACT(MONTH FROM CAST(%1 AS DATE)) AS INTEGER)").arg(d); }
    QString dateOnly(const QString& e) const override { return QStringLiteral("CAST(%1 AS DATE)").arg(e); }
    QString mdyText(const QString& e) const override { return QStringLiteral("to_char(CAST(%1 AS DATE), 'MM/DD/YYYY')").arg(e); }
    QString dateFromText(const QString& e) const override
    {
        return QStringLiteral("(CASE WHEN TRIM(%1) ~ '^[0-9]{2}/[0-9]{2}/[0-9]{4}' THEN to_date(substr(TRIM(%1), 1, 10), 'MM/DD/YYYY') "
                              "WHEN TRIM(%1) ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}' THEN CAST(substr(TRIM(%1), 1, 10) AS DATE) END)")
            .arg(e);
    }
    QString toText(const QString& expr) const override { return QStringLiteral("CAST(%1 AS TEXT)").arg(expr); }
    QString likeOperatorCI() const override { return QStringLiteral("ILIKE"); }
    // The lock is released when the transaction ends, so this has to run inside one; otherwise it
    // is gone as soon as the statement finishes.
    QString installLock() const override { return QStringLiteral("SELECT pg_advisory_xact_lock(72431)"); }
    QString codeLock() const override
    {
        // Two codes with the same hash merely wait for each other. Keys of two numbers are a space
        // apart from the single key of installLock, so neither lock blocks the other.
        return QStringLiteral("SELECT pg_advisory_xact_lock(72432, hashtext(CAST(? AS TEXT)))");
    }
    // Pattern operators, so that a "starts with" LIKE uses the index whatever the collation.
    QString searchIndexExpression(const QString& column) const override
    {
        // The base's likeCI and equalsCI write the same UPPER around the column, without which the
        // planner could not use this index.
        return QStringLiteral("UPPER(%1) text_pattern_ops").arg(column);
    }
    QString typedPlaceholder(const QString& sqlType) const override { return QStringLiteral("CAST(? AS %1)").arg(sqlType); }
    QStringList createDatabases() const override
    {
        // One schema stands for each database, under the name that qualify writes; IF NOT EXISTS
        // lets the list run again without failing.
        QStringList l;
        for (const QString& n : DatabaseNames::all())
            l << QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(schemaName(n));
        return l;
    }
};
} // namespace

std::unique_ptr<Dialect> Dialect::create(Backend backend)
{
    if (backend == Backend::PostgreSQL)
        return std::make_unique<PostgresDialect>();
    return std::make_unique<SqliteDialect>();
}

} // namespace db
