#pragma once
#include "db/profile.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace db {

// The databases of the program, by the names the code uses.
// The whole-number rule shared by the engines and the program: digits only
// (blanks around them allowed), leading zeros ignored, at most the 64-bit
// range. `tooLarge` is set for digits beyond it.
struct WholeNumber {
    bool valid = false;
    bool tooLarge = false;
    qint64 value = 0;
};
WholeNumber parseWholeNumber(const QString& text);

struct DatabaseNames {
    static const QStringList& all(); // RidovAdedu, Inventory, PASSWORD, PATIENT_DATA, Build_FIle
    static QString canonical(const QString& name); // case-insensitive match; empty when unknown
};

// Everything that differs between the engines lives here, so that windows and
// procedures write one portable SQL text.
class Dialect {
public:
    virtual ~Dialect() = default;
    static std::unique_ptr<Dialect> create(Backend backend);

    virtual Backend backend() const = 0;
    virtual QString driverName() const = 0;

    // Rewrites the T-SQL forms DB..object, DB.dbo.object and DB.object of the
    // program's databases, and dbo.object, into the engine's own names.
    // Quoted strings and quoted identifiers are left as they are. On an
    // engine whose NULLs sort otherwise, every ORDER BY term that names no
    // order of NULLs gets the program's: NULLs last ascending, first descending.
    QString translate(const QString& sql) const;
    // The engine's name of an object in one of the program's databases.
    virtual QString qualify(const QString& database, const QString& object) const = 0;

    // DDL helpers.
    virtual QString mapDdl(const QString& ddl) const = 0; // type names such as BLOB
    // Replaces a view, whatever its earlier columns: the statements drop it
    // (and on PostgreSQL the views built on it, which their own areas create
    // again later in the same install) and create it anew.
    virtual QStringList replaceView(const QString& name, const QString& select) const = 0;
    // Kept for callers that create a view only when it is missing.
    virtual QString createView(const QString& name, const QString& select) const = 0;
    // CREATE [UNIQUE] INDEX IF NOT EXISTS on a table named as the code names it.
    virtual QString createIndex(const QString& indexName, const QString& table, const QString& columns, bool unique) const;

    // One query returning CurrentDateTime (the server's date and time) and
    // CurrentDate (the server's date as "mm/dd/yyyy" text).
    virtual QString serverClockQuery() const = 0;
    // One query returning CurrentDateTime: the server's wall clock at the
    // moment the statement runs, even inside a long transaction.
    virtual QString wallClockQuery() const { return serverClockQuery(); }

    // Expression helpers (arguments are SQL expressions, never values).
    virtual QString limit(int rows) const;                  // " LIMIT n"
    virtual QString concat(const QStringList& parts) const; // a || b
    virtual QString toText(const QString& expr) const;      // CAST(expr AS ...)
    // The whole number held in a text column, by one rule on every engine:
    // blanks around it and leading zeros do not count, and the number has to
    // fit in 64 bits. NULL when the text is not a whole number or is too large
    // (wholeNumberTooLarge() tells that case apart, for an "Overflow").
    virtual QString wholeNumber(const QString& expr) const;
    // True when the text column holds digits only, of a number beyond 64 bits.
    virtual QString wholeNumberTooLarge(const QString& expr) const;
    virtual QString isNull(const QString& expr, const QString& fallback) const; // COALESCE
    virtual QString addDays(const QString& dateExpr, const QString& daysExpr) const = 0;
    virtual QString addMonths(const QString& dateExpr, const QString& monthsExpr) const = 0;
    // Whole calendar-month boundaries from a to b (T-SQL DATEDIFF(month, a, b)).
    virtual QString monthDiff(const QString& a, const QString& b) const = 0;
    virtual QString dayDiff(const QString& a, const QString& b) const = 0;
    virtual QString year(const QString& dateExpr) const = 0;
    virtual QString month(const QString& dateExpr) const = 0;
    virtual QString dateOnly(const QString& expr) const = 0;   // the date part as a DATE value
    // The date a text column holds, in the program's "mm/dd/yyyy" form or as
    // ISO "yyyy-mm-dd" (a time after it ignored); NULL for any other text.
    virtual QString dateFromText(const QString& expr) const = 0;
    // The date of an expression as "mm/dd/yyyy" text (NULL stays NULL).
    virtual QString mdyText(const QString& dateExpr) const = 0;
    // Case-insensitive LIKE of an expression against a bound pattern ("?").
    // Use likePattern() to build the bound value.
    virtual QString likeCI(const QString& expr) const;
    // The LIKE operator that ignores letter case, for a condition appended to
    // a caller's query after its column ("col" + " ILIKE ? ESCAPE '!'").
    virtual QString likeOperatorCI() const { return QStringLiteral("LIKE"); }
    // A LIKE pattern that matches `text` literally, with % around it as asked.
    static QString likePattern(const QString& text, bool leading, bool trailing);
    // Case-insensitive equality of an expression with a bound value ("?").
    virtual QString equalsCI(const QString& expr) const;
    // The indexed expression that lets the engine serve equalsCI() and a
    // likeCI() "starts with" on a column from an index.
    virtual QString searchIndexExpression(const QString& column) const;
    // INSERT that skips rows whose key already exists: "INSERT ... VALUES (?, ...) ON CONFLICT DO NOTHING".
    virtual QString insertIgnoring(const QString& table, const QStringList& columns) const;
    // A statement, with one placeholder per key column, that takes the write
    // lock of the table's rows with that key until the transaction ends and
    // changes nothing; it counts the rows it locked. A second workstation
    // running it on the same row waits there until the first commits.
    virtual QString rowLock(const QString& table, const QStringList& keyColumns) const;
    // The ORDER BY suffix of an order the engine's indexes keep as they are
    // ("", " DESC" and where NULLs sort otherwise their placement), so that
    // translate() adds nothing that would make the engine sort rows an index
    // already holds in order. Only for terms that cannot be NULL: there the
    // placement of NULLs changes no row's place.
    virtual QString indexOrder(bool descending) const;
    // One query whose rows change whenever a row of one of `tables` may have
    // changed since it last ran (inserted, updated or deleted, by this
    // connection or another): PostgreSQL counts each table's rows and adds up
    // their row versions' transaction numbers; SQLite, whose file has no such
    // column, answers for the whole database (its data version, changed by
    // another connection's commit, and this connection's count of changes).
    virtual QString changeStamp(const QStringList& tables) const;
    // " LIMIT 1 OFFSET ?": the one row at a bound position of an ordered query.
    virtual QString rowAt() const { return QStringLiteral(" LIMIT 1 OFFSET ?"); }
    // A statement that serialises schema installs between workstations; empty when none is needed.
    virtual QString installLock() const { return {}; }
    // A statement, with one placeholder for the name of what is numbered,
    // that holds a lock until the transaction ends, so that a second
    // workstation drawing the next code of the same master file waits there.
    // Empty when the engine's write transaction already serialises writers
    // (SQLite's BEGIN IMMEDIATE).
    virtual QString codeLock() const { return {}; }
    // Statements that create the containers of the program's databases (schemas); none for SQLite.
    virtual QStringList createDatabases() const { return {}; }
    // A query with one bound value per placeholder (database, object) that
    // returns a row when the table or view exists.
    virtual QString objectExistsQuery(const QString& database) const = 0;
    // The bound parameter value for a binary column.
    virtual QVariant blobValue(const QByteArray& data) const;
    // A placeholder whose value has the given SQL type ("TEXT", "NUMERIC",
    // "DATE", "INTEGER"), for a value the statement gives no type to (such as
    // "? IS NULL"). SQLite: "?"; PostgreSQL: "CAST(? AS type)".
    virtual QString typedPlaceholder(const QString& sqlType) const { Q_UNUSED(sqlType); return QStringLiteral("?"); }
    // Statements around a query that must not write (report queries): the
    // database refuses any change between them. `inTransaction`: the
    // connection has a transaction open, which they leave as it was.
    virtual QStringList readOnlyBegin(bool inTransaction) const = 0;
    virtual QStringList readOnlyEnd(bool inTransaction) const = 0;
    // The same for reads that must all see one snapshot of the data, however
    // long they last (a report that draws its rows as it prints them): read
    // only, and where no transaction is open a transaction of their own
    // that sees the data as it was at its first read.
    virtual QStringList snapshotReadBegin(bool inTransaction) const { return readOnlyBegin(inTransaction); }
    virtual QStringList snapshotReadEnd(bool inTransaction) const { return readOnlyEnd(inTransaction); }

    // The engine's name of the container of one of the program's databases:
    // SQLite's schema ("main", "Inventory"), PostgreSQL's ("ridovadedu",
    // "inventory"), with the schema-set suffix.
    virtual QString schemaName(const QString& database) const = 0;
    // A second set of the five databases beside the program's, for a
    // throwaway install that the upgrade compares with (PostgreSQL only: the
    // schemas get this suffix). Empty: the program's own.
    void setSchemaSuffix(const QString& suffix) { m_schemaSuffix = suffix; }
    const QString& schemaSuffix() const { return m_schemaSuffix; }
    // The statement that puts the program's database first on the search path; empty when none.
    virtual QString searchPath() const { return {}; }

private:
    QString mapNames(const QString& sql) const;
    // The whole-number expressions written so far, by the expression they
    // read: callers ask for the same few again and again.
    mutable QHash<QString, QString> m_wholeNumbers;
    // The row locks written last, by table and key columns.
    struct WrittenLock {
        QString table;
        QStringList keyColumns;
        QString text;
    };
    mutable QList<WrittenLock> m_rowLocks;

protected:
    QString m_schemaSuffix;
    // True when the engine's own order of NULLs is not the program's (NULL
    // above every value: last in ascending order, first in descending), so
    // that translate() names it in each ORDER BY term.
    virtual bool orderNullsAlike() const { return false; }

    // Pieces of the whole-number rule: a trimmed text of digits only, and
    // whether its significant digits (19 of them) are within the 64-bit range.
    virtual QString digitsOnly(const QString& trimmedText) const = 0;
    virtual QString withinInt64(const QString& significantDigits) const = 0;
};

} // namespace db
