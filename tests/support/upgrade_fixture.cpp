/*
 * Fills a database with made-up rows by asking the engine which tables and columns it holds.
 * programTables lists the tables, columnsOf describes one of them in the same terms for SQLite and
 * PostgreSQL, and valueFor turns a column and a row number into a value without chance or clock,
 * so the same schema and counts give the same values again. fillEveryTable joins these;
 * seedEveryTable runs it and then adds the log-ons, all inside one outer transaction.
 */
#include "support/upgrade_fixture.h"

#include "db/dberror.h"
#include "db/dialect.h"
#include "logon/userstore.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace testsupport {

namespace {

struct Column {
    QString name;
    QString type; // upper case, with its length when it has one: "VARCHAR(20)", "CHARACTER VARYING(20)"
    // Zero means that no limit is known, and textValue then shortens nothing.
    int length = 0;
    bool notNull = false;
    bool generated = false; // a key the engine numbers
};

// SQLite calls the first database of a connection main; the others go by the name they were
// attached under.
QString sqliteSchema(const QString& database)
{
    return database.isEmpty() || database == QLatin1String("RidovAdedu") ? QStringLiteral("main") : database;
}

QVector<Column> columnsOf(db::Connection& conn, const QString& table)
{
    // Inventory.tbInvMaster splits into Inventory and tbInvMaster; a name with no dot leaves the
    // database empty, which stands for the main one.
    const qsizetype dot = table.indexOf('.');
    const QString database = dot > 0 ? table.left(dot) : QString();
    const QString name = dot > 0 ? table.mid(dot + 1) : table;
    QVector<Column> cols;
    if (conn.backend() == db::Backend::SQLite) {
        db::Recordset rs = conn.query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(sqliteSchema(database), name));
        for (; !rs.eof(); rs.moveNext()) {
            Column c;
            c.name = rs.field("name").text();
            c.type = rs.field("type").text().toUpper();
            c.notNull = rs.field("notnull").toInt() != 0;
            static const QRegularExpression len(QStringLiteral(R"(\((\d+)\))"));
            const auto m = len.match(c.type);
            // A number in brackets after NUM or DEC is a precision and not a text length:
            // VARCHAR(20) gives 20, while NUMERIC(9) stays at 0. The generated flag is not set on
            // this path, so an integer key on SQLite gets its row number from valueFor.
            if (m.hasMatch() && !c.type.startsWith(QLatin1String("NUM")) && !c.type.startsWith(QLatin1String("DEC")))
                c.length = m.captured(1).toInt();
            cols << c;
        }
        return cols;
    }
    // PostgreSQL folds unquoted names to lower case and the comparison below is exact, so schema
    // and table are folded first.
    const QString schema = database.isEmpty() ? QStringLiteral("ridovadedu") : database.toLower();
    db::Recordset rs = conn.query(QStringLiteral("SELECT column_name, data_type, character_maximum_length, is_nullable, "
                                                 "column_default FROM information_schema.columns "
                                                 "WHERE table_schema = ? AND table_name = ? ORDER BY ordinal_position"),
                                  { schema, name.toLower() });
    for (; !rs.eof(); rs.moveNext()) {
        Column c;
        c.name = rs.field("column_name").text();
        c.type = rs.field("data_type").text().toUpper();
        c.length = rs.field("character_maximum_length").toInt();
        c.notNull = rs.field("is_nullable").text() == QLatin1String("NO");
        // A default drawn from a sequence marks a key that fillEveryTable leaves out of its
        // insert, for the engine to number.
        c.generated = rs.field("column_default").text().startsWith(QLatin1String("nextval("));
        cols << c;
    }
    return cols;
}

// A text that differs for each row and fits the column; every seventh has an
// apostrophe, as the hospital's names do.
QString textValue(const Column& c, int row)
{
    // A column called Name gives NAM0002 in row 2 and O'NAM0003 in row 3.
    QString t = QStringLiteral("%1%2").arg(c.name.left(3).toUpper()).arg(row, 4, 10, QLatin1Char('0'));
    if (row % 7 == 3)
        t = QStringLiteral("O'") + t;
    // A text too long is replaced by the row number in base 36: with two characters, row 40
    // becomes 14. Only the last digits are kept, so a one-character column holds 1 in both row 1
    // and row 37.
    if (c.length > 0 && t.size() > c.length)
        t = QString::number(row, 36).toUpper().right(c.length);
    return t;
}

// Picks the value by the declared type, and whatever matches no test is treated as text. Row 3
// gives 3 for INTEGER, 3.75 for NUMERIC, 4 January 2019 for DATE and false for BOOLEAN.
QVariant valueFor(const Column& c, int row)
{
    const QString& t = c.type;
    if (t.contains(QLatin1String("INT")))
        return row;
    if (t.startsWith(QLatin1String("NUM")) || t.startsWith(QLatin1String("DEC")) || t.contains(QLatin1String("REAL"))
        || t.contains(QLatin1String("DOUBLE")) || t.contains(QLatin1String("FLOAT")))
        return QString::number(row * 1.25, 'f', 2);
    if (t.startsWith(QLatin1String("TIMESTAMP")) || t.startsWith(QLatin1String("DATETIME")))
        return QDateTime(QDate(2019, 1, 1).addDays(row), QTime(8, 30));
    if (t == QLatin1String("DATE"))
        return QDate(2019, 1, 1).addDays(row);
    if (t.startsWith(QLatin1String("BOOL")))
        return row % 2 == 0;
    // Binary columns stay null where the table allows it; the two bytes only satisfy NOT NULL.
    if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("BYTEA")))
        return c.notNull ? QVariant(QByteArray("\x01\x02", 2)) : QVariant();
    return textValue(c, row);
}

} // namespace

const QStringList& mainTables()
{
    static const QStringList t{
        QStringLiteral("tbFAMaster"), QStringLiteral("tbFAAssetManager"), QStringLiteral("tbFAMasterDepartment"),
        QStringLiteral("tbFACategory"), QStringLiteral("tbFADepartment"), QStringLiteral("tbFAParentDepartment"),
        QStringLiteral("tbFAStockCard"), QStringLiteral("tbfaAssetMaintenance"), QStringLiteral("tbFADepartmentRequest"),
        QStringLiteral("tbHREmployee"), QStringLiteral("Inventory.tbInvMaster"), QStringLiteral("tbFainvMaster"),
    };
    return t;
}

QStringList programTables(db::Connection& conn)
{
    QStringList tables;
    for (const QString& database : db::DatabaseNames::all()) {
        // Tables of the main database carry no prefix, which is the form that columnsOf splits and
        // mainTables lists.
        const QString prefix = database == QLatin1String("RidovAdedu") ? QString() : database + '.';
        db::Recordset rs = conn.backend() == db::Backend::SQLite
            ? conn.query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                                        "ORDER BY name").arg(sqliteSchema(database)))
            : conn.query(QStringLiteral("SELECT table_name AS name FROM information_schema.tables WHERE table_schema = ? "
                                        "AND table_type = 'BASE TABLE' ORDER BY table_name"),
                         { database.toLower() });
        for (; !rs.eof(); rs.moveNext())
            tables << prefix + rs.field("name").text();
    }
    return tables;
}

void fillEveryTable(db::Connection& conn, int mainRows, int otherRows)
{
    // PostgreSQL returns the table names in lower case while mainTables has mixed case, so both
    // sides are folded before they are compared.
    QStringList mainLower;
    for (const QString& t : mainTables())
        mainLower << t.toLower();
    db::Transaction tr(conn);
    for (const QString& table : programTables(conn)) {
        const QString lower = table.toLower();
        // The user store's tables are skipped as well, since their rows come from seedEveryTable.
        if (lower == QLatin1String("tbschemaversion") || lower.startsWith(QLatin1String("password.")))
            continue;
        QStringList names;
        QVector<Column> cols;
        for (const Column& c : columnsOf(conn, table)) {
            if (c.generated)
                continue;
            // Names and cols grow in step, because the values are bound by position.
            names << c.name;
            cols << c;
        }
        // A table whose columns are all numbered by the engine leaves nothing to insert.
        if (cols.isEmpty())
            continue;
        const QString sql = conn.dialect().insertIgnoring(table, names);
        const int rows = mainLower.contains(lower) ? mainRows : otherRows;
        // Counting from 1 gives the integer columns of different tables the same numbers: row 2
        // holds 2 in each of them.
        for (int row = 1; row <= rows; ++row) {
            QVariantList values;
            for (const Column& c : cols)
                values << valueFor(c, row);
            conn.execute(sql, values);
        }
    }
    tr.commit();
}

void seedEveryTable(db::Connection& conn, int mainRows, int otherRows)
{
    // Covers the rows and the log-ons together; fillEveryTable opens and commits its own
    // transaction inside this one.
    db::Transaction tr(conn);
    fillEveryTable(conn, mainRows, otherRows);
    // Two log-ons of the user store: an administrator and a clerk.
    const struct { const char* login; const char* employee; const char* name; const char* password; bool admin; } users[] = {
        { "admin", "EMP0001", "REYES, ANA", "fixture-admin-1", true },
        { "m.santos", "EMP0002", "SANTOS, MARIA", "fixture-clerk-1", false },
    };
    for (const auto& u : users) {
        logon::UserRecord r;
        r.loginName = QString::fromLatin1(u.login);
        r.employeeCode = QString::fromLatin1(u.employee);
        r.fullName = QString::fromLatin1(u.name);
        r.isAdmin = u.admin;
        logon::UserStore(conn).addUser(r, QString::fromLatin1(u.password));
        // The employee code ties this row to the user just added.
        conn.execute(QStringLiteral("INSERT INTO PASSWORD..TBPASSWORDMAIN (EMPLOYEEID, DepartmentID, right_code1, right_code2) "
                                    "VALUES (?, 'FA', ?, ?)"),
                     { r.employeeCode, u.admin ? QStringLiteral("A") : QStringLiteral("B"), QString() });
    }
    tr.commit();
}

} // namespace testsupport
