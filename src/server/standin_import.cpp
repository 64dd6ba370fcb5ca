/*
 * Loads one table from the bytes of a CSV file. importCsv drives it: decodeText makes text of the
 * bytes, parseCsv splits it into records that remember their starting line, the header record is
 * matched to the declared columns, and checkedValue turns each field into a value to bind. The
 * row's key then decides between INSERT and UPDATE. A fault in the file leaves as an ImportFault
 * with its place, an undeclared or keyless table as a db::DbError. Rows are written as they are
 * checked, so those before a fault have already been executed and need the caller's rollback.
 */
#include "server/standin_import.h"

#include "db/currency.h"
#include "db/dberror.h"
#include "server/schema.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <limits>

namespace standin {

const QList<StandInTable>& standInTables()
{
    // Built at the first call and kept until the program ends, so the pointers findStandIn returns
    // into it stay valid.
    static const QList<StandInTable> tables = {
        { QStringLiteral("employees"), QStringLiteral("tbHREmployee"), QStringLiteral("the personnel system's employees (vw_Emp)") },
        { QStringLiteral("hr-departments"), QStringLiteral("tbHRDepartment"), QStringLiteral("the personnel system's departments") },
        { QStringLiteral("positions"), QStringLiteral("tbHRPosition"), QStringLiteral("the personnel system's positions") },
        { QStringLiteral("terms"), QStringLiteral("Inventory.tbInvTerms"), QStringLiteral("the store's payment terms") },
        { QStringLiteral("items"), QStringLiteral("Inventory.tbInvMaster"), QStringLiteral("the store's items") },
        { QStringLiteral("suppliers"), QStringLiteral("Inventory.tbInvSupplier"), QStringLiteral("the store's suppliers") },
        { QStringLiteral("units"), QStringLiteral("Inventory.tbinvunitofmeasure"), QStringLiteral("the store's units of measure") },
        { QStringLiteral("currencies"), QStringLiteral("Inventory.tbinvCurrency"), QStringLiteral("the store's currencies") },
    };
    return tables;
}

const StandInTable* findStandIn(const QString& name)
{
    const QString n = name.trimmed();
    // A table answers to three names: "terms", "Inventory.tbInvTerms" and "tbInvTerms" find the
    // same entry. For a table without a dot, the last two are the same.
    for (const StandInTable& t : standInTables())
        if (t.name.compare(n, Qt::CaseInsensitive) == 0 || t.table.compare(n, Qt::CaseInsensitive) == 0 ||
            t.table.section(QLatin1Char('.'), -1).compare(n, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// The base class gets the bare text, so a handler of std::exception sees the reason without its
// place. On an ImportFault, what is the QString member, which hides the base's what().
ImportFault::ImportFault(int l, int col, const QString& name, const QString& w)
    : std::runtime_error(w.toStdString()), line(l), column(col), columnName(name), what(w)
{
}

QString ImportFault::message() const
{
    if (column <= 0)
        return QStringLiteral("Line %1: %2").arg(line).arg(what);
    // The last two texts go in with a single arg call, which replaces both at once; a "%4" inside
    // a column name taken from the file is therefore left as it is.
    return QStringLiteral("Line %1, column %2 (%3): %4").arg(line).arg(column).arg(columnName, what);
}

QString decodeText(const QByteArray& bytes)
{
    QByteArray b = bytes;
    // Dropped before either decoding, so the mark cannot end up in the first column's name even
    // when the other bytes are not UTF-8.
    if (b.startsWith("\xEF\xBB\xBF"))
        b = b.mid(3);
    // Stateless makes a sequence cut off at the end of the bytes an error instead of a pending
    // state.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(b);
    // One invalid sequence sends the whole file to the Windows-1252 reading; the two are not mixed
    // within a file. Plain ASCII gives the same text either way.
    if (!utf8.hasError())
        return text;
    // Windows-1252: Latin-1 but for 0x80 to 0x9F (the five bytes it leaves
    // undefined read as their Latin-1 control characters).
    static const char16_t high[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };
    QString out;
    out.reserve(b.size());
    for (const char ch : std::as_const(b)) {
        const auto u = static_cast<unsigned char>(ch);
        // The index is the byte less 0x80: 0x85 reads high[5], U+2026. A byte outside the range,
        // such as 0xE9, is its own code point.
        out += u >= 0x80 && u < 0xA0 ? QChar(high[u - 0x80]) : QChar(u);
    }
    return out;
}

namespace {

struct Record {
    int line = 0; // the file's line where the record begins
    QStringList fields;
};

// RFC 4180: fields separated by commas, records by line ends (CR LF or LF);
// a field in double quotes may hold commas, line ends and doubled quotes.
// Lines with nothing on them are skipped.
QList<Record> parseCsv(const QString& text)
{
    QList<Record> records;
    Record cur;
    QString field;
    int line = 1;
    cur.line = 1;
    bool quoted = false;     // inside a quoted field
    // Stays set after the closing quote until the comma or line end, so that only blanks may
    // follow the quote.
    bool wasQuoted = false;  // the current field was quoted
    // Tells an empty line, which is skipped, from a line holding just "", which is a record with
    // one empty field.
    bool anything = false;   // the current record has a character
    // Where the latest quoted field opened: an unclosed quote swallows the rest of the file, and
    // its last line would say nothing about the cause.
    int quoteLine = 0;
    const auto endRecord = [&] {
        // The last field has no comma after it and is added here. A line of blanks alone counts as
        // a record, since its blanks are characters.
        if (anything || !cur.fields.isEmpty()) {
            cur.fields << field;
            records << cur;
        }
        cur = Record();
        field.clear();
        wasQuoted = false;
        anything = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote gives one quote and the second is stepped over: "5"" pipe" reads
                // as 5" pipe.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Line ends inside a quoted value are counted too, so the records after it keep
                // their true line in the file.
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens a quoted value only when nothing but blanks precede it, and those are
        // dropped. In 5" pipe without outer quotes it is an ordinary character.
        if (c == QLatin1Char('"') && field.trimmed().isEmpty() && !wasQuoted) {
            field.clear();
            quoted = wasQuoted = anything = true;
            quoteLine = line;
            continue;
        }
        if (c == QLatin1Char(',')) {
            cur.fields << field;
            field.clear();
            wasQuoted = false;
            anything = true;
            continue;
        }
        // The CR of a CR LF pair is passed over and the LF ends the record, so the pair counts as
        // one line. A CR alone ends a record itself.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            continue;
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            endRecord();
            ++line;
            // Set after endRecord, which has just replaced cur with a fresh record whose line is
            // 0.
            cur.line = line;
            continue;
        }
        // Blanks after the closing quote are let through and join the field; checkedValue trims
        // them. The column is the count of finished fields plus one, as the current field is not
        // in the list yet.
        if (wasQuoted && !c.isSpace())
            throw ImportFault(line, int(cur.fields.size()) + 1, QString(),
                              QStringLiteral("text follows the closing quote of a quoted value"));
        field += c;
        anything = true;
    }
    if (quoted)
        throw ImportFault(quoteLine, 0, QString(), QStringLiteral("a quoted value is not closed"));
    // The last line may lack a line end. When it has one, nothing is pending and this adds no
    // record.
    endRecord();
    return records;
}

// A value checked against its column: NULL when empty, the text within the
// column's length, a whole number or an amount.
QVariant checkedValue(const server::DeclaredColumn& col, const QString& raw, int line, int column)
{
    // Quoted values are trimmed as well, so a value of blanks alone counts as empty.
    const QString v = raw.trimmed();
    const auto fault = [&](const QString& what) { return ImportFault(line, column, col.name, what); };
    if (v.isEmpty()) {
        if (col.notNull)
            throw fault(col.key ? QStringLiteral("the key is empty") : QStringLiteral("a value is needed"));
        // In a row that is already stored, an empty value therefore clears the column instead of
        // leaving it as it was.
        return {};
    }
    const QString& t = col.type;
    if (t == QLatin1String("INTEGER") || t == QLatin1String("INT") || t == QLatin1String("SMALLINT") ||
        t == QLatin1String("BIGINT")) {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        // Types other than BIGINT are held to 32 bits: 2147483648 is refused for an INTEGER column
        // and taken for a BIGINT one. Text such as 12.5 fails in toLongLong.
        const bool fits = t == QLatin1String("BIGINT") ? ok
                                                       : ok && n >= std::numeric_limits<qint32>::min() &&
                                                             n <= std::numeric_limits<qint32>::max();
        if (!fits)
            throw fault(QStringLiteral("\"%1\" is not a whole number the column takes").arg(v));
        return n;
    }
    if (t == QLatin1String("NUMERIC") || t == QLatin1String("DECIMAL")) {
        // An amount as the program's boxes take one: 0 to what both engines
        // keep, four decimals.
        const auto refused = [&] {
            return fault(QStringLiteral("\"%1\" is not an amount the column takes (0 to 99,999,999,999.9999, at most 4 "
                                        "decimals)").arg(v));
        };
        db::Currency amount;
        // Whatever parse throws becomes the same message as an amount out of range, with its line
        // and column.
        try {
            amount = db::Currency::parse(v, db::Currency::Decimals, db::Currency::Excess::Refuse);
        } catch (const std::exception&) {
            throw refused();
        }
        if (amount < db::Currency() || db::Currency::storedMax() < amount)
            throw refused();
        return amount.toVariant();
    }
    // The remaining types pass as trimmed text, measured only when the declaration gives a length.
    // Whether the text suits the column is left to the database, whose refusal importCsv reports
    // with the line.
    if (col.length > 0 && v.size() > col.length)
        throw fault(QStringLiteral("the text has %1 characters; the column takes at most %2").arg(v.size()).arg(col.length));
    return v;
}

// What the program needs of an employee row beyond its columns' types: a
// department that the Departments master file has, and a status for a new
// employee (the pick lists show the employees whose status is "1").
void checkEmployee(db::Connection& c, const QList<server::DeclaredColumn>& columns, const QVariantList& values, bool isNew,
                   int line)
{
    // An index stays -1 when the header leaves its column out. Columns and values run in the same
    // order, so one index serves both.
    int department = -1, status = -1;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(QLatin1String("DepartmentCode"), Qt::CaseInsensitive) == 0)
            department = i;
        else if (columns[i].name.compare(QLatin1String("EmployeeStatusCode"), Qt::CaseInsensitive) == 0)
            status = i;
    }
    // Skipped when the department is not named or is empty. Both sides are trimmed, so padding in
    // the stored code does not hide a match.
    if (department >= 0 && !values[department].isNull() &&
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFAParentDepartment WHERE TRIM(PDeptID) = ?"),
                 { values[department].toString().trimmed() })
                .toLongLong() == 0)
        throw ImportFault(line, department + 1, columns[department].name,
                          QStringLiteral("the department %1 is not in the Departments master file; enter it there first")
                              .arg(values[department].toString()));
    // An employee already stored may come without a status. When the header lacks the column,
    // status + 1 is 0, which reports the fault against the whole line.
    if (isNew && (status < 0 || values[status].isNull()))
        throw ImportFault(line, status + 1, status < 0 ? QString() : columns[status].name,
                          QStringLiteral("a new employee needs an EmployeeStatusCode (1: active, shown in the pick lists)"));
}

} // namespace

ImportResult importCsv(db::Connection& c, const StandInTable& table, const QByteArray& content)
{
    const QList<server::DeclaredColumn> declared = server::declaredColumns(table.table);
    if (declared.isEmpty())
        throw db::DbError(QStringLiteral("The table %1 is not declared.").arg(table.table));
    const QList<Record> records = parseCsv(decodeText(content));
    if (records.isEmpty())
        throw ImportFault(1, 0, QString(), QStringLiteral("the file is empty; its first line names the columns"));

    // The header: each name once, each a column of the table, every key column named.
    const Record& header = records.first();
    QList<server::DeclaredColumn> columns;
    // Names in lower case, so that a column given in two spellings counts as named twice.
    QSet<QString> named;
    for (int i = 0; i < header.fields.size(); ++i) {
        const QString name = header.fields[i].trimmed();
        const auto it = std::find_if(declared.cbegin(), declared.cend(),
                                     [&](const server::DeclaredColumn& d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; });
        if (it == declared.cend()) {
            QStringList names;
            for (const server::DeclaredColumn& d : declared)
                names << d.name;
            throw ImportFault(header.line, i + 1, name,
                              QStringLiteral("%1 has no column of this name; its columns are %2")
                                  .arg(table.name, names.join(QStringLiteral(", "))));
        }
        if (named.contains(it->name.toLower()))
            throw ImportFault(header.line, i + 1, name, QStringLiteral("the column is named twice"));
        named.insert(it->name.toLower());
        // The declared column is kept, not the header's text, so the statements below are built
        // from declared names whatever case the file uses.
        columns << *it;
    }
    // Applies even when all rows of the file are already stored, because whether a row is new is
    // known only later.
    for (const server::DeclaredColumn& d : declared)
        if ((d.key || d.notNull) && !named.contains(d.name.toLower()))
            throw ImportFault(header.line, 0, QString(), QStringLiteral("the header does not name the column %1, which each row needs")
                                                             .arg(d.name));

    // Placeholders are bound by position, so these lists must keep one order. With a header B, A,
    // C and A the key, the update reads SET B = ?, C = ? WHERE A = ?; valueAt is 0, 2 and keyAt is
    // 1, so values 0, 2, 1 are bound.
    QStringList keyNames, keyTests, names, marks, sets;
    QList<int> keyAt, valueAt;
    for (int i = 0; i < columns.size(); ++i) {
        names << columns[i].name;
        marks << QStringLiteral("?");
        if (columns[i].key) {
            keyNames << columns[i].name;
            keyTests << columns[i].name + QStringLiteral(" = ?");
            keyAt << i;
        } else {
            sets << columns[i].name + QStringLiteral(" = ?");
            valueAt << i;
        }
    }
    if (keyAt.isEmpty())
        throw db::DbError(QStringLiteral("The table %1 has no key.").arg(table.table));
    const QString where = keyTests.join(QStringLiteral(" AND "));
    const QString exists = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table.table, where);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table.table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // With key columns alone, sets is empty and this is no valid statement; the valueAt test below
    // keeps it from being run.
    const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table.table, sets.join(QStringLiteral(", ")), where);

    ImportResult result;
    QHash<QString, int> seen; // key: line where it was given
    for (qsizetype r = 1; r < records.size(); ++r) {
        const Record& rec = records[r];
        if (rec.fields.size() != columns.size())
            throw ImportFault(rec.line, 0, QString(),
                              QStringLiteral("the line has %1 values; the header names %2 columns")
                                  .arg(rec.fields.size())
                                  .arg(columns.size()));
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i)
            values << checkedValue(columns[i], rec.fields[i], rec.line, i + 1);
        QVariantList key;
        QStringList keyText;
        for (int i : std::as_const(keyAt)) {
            key << values[i];
            keyText << values[i].toString();
        }
        // The separator keeps keys of several columns apart: 1 and 23 would otherwise join to the
        // same text as 12 and 3. Whole numbers are compared as converted, so 007 and 7 are one
        // key.
        const QString k = keyText.join(QChar(0x1F));
        // Tested before the database is asked; a second row with the key would otherwise find the
        // first one stored and silently replace it.
        if (const auto it = seen.constFind(k); it != seen.cend())
            throw ImportFault(rec.line, keyAt.first() + 1, columns[keyAt.first()].name,
                              QStringLiteral("the key %1 is given twice (first on line %2)")
                                  .arg(keyText.join(QStringLiteral(", ")))
                                  .arg(*it));
        seen.insert(k, rec.line);
        // A fault from checkEmployee is no DbError, so it passes the handler with its own column
        // kept; refusals by the database get the row's line there.
        try {
            const bool stored = c.scalar(exists, key).toLongLong() > 0;
            if (table.table == QLatin1String("tbHREmployee"))
                checkEmployee(c, columns, values, !stored, rec.line);
            if (stored) {
                if (!valueAt.isEmpty()) {
                    QVariantList params;
                    for (int i : std::as_const(valueAt))
                        params << values[i];
                    c.execute(update, params + key);
                }
                // Also counts a row left untouched because the file names key columns alone.
                ++result.replaced;
            } else {
                c.execute(insert, values);
                ++result.added;
            }
        } catch (const db::DbError& e) {
            throw ImportFault(rec.line, 0, QString(), QStringLiteral("the database refused the row: %1").arg(e.message()));
        }
    }
    return result;
}

} // namespace standin
