#pragma once
#include "db/currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace db {

class Connection;

// One column of the current row. A NULL value stays distinct from an empty text:
// isNull() tells them apart, text() reads NULL as "".
class Field {
public:
    Field() = default;
    Field(QString name, QVariant value) : m_name(std::move(name)), m_value(std::move(value)) {}

    const QString& name() const { return m_name; }
    const QVariant& value() const { return m_value; }
    bool isNull() const { return m_value.isNull() || !m_value.isValid(); }

    QString text() const;                 // NULL as ""
    QString toString() const { return text(); }
    // Whole numbers: NULL or non-numeric text as `fallback`.
    qint64 toLongLong(qint64 fallback = 0) const;
    int toInt(int fallback = 0) const { return int(toLongLong(fallback)); }
    double toDouble(double fallback = 0) const;
    Currency toCurrency() const { return Currency::fromVariant(m_value); }
    // "1", "-1", "true", "yes", non-zero numbers are true; NULL and "" false.
    bool toBool() const;
    QDate toDate() const;         // invalid when NULL or not a date
    QDateTime toDateTime() const; // invalid when NULL or not a date

private:
    QString m_name;
    QVariant m_value;
};

// Rows a procedure keeps in a form of its own (plain amounts and days, not a
// QVariant per value), made into values only as each row is read.
class RowMaker {
public:
    virtual ~RowMaker() = default;
    virtual int count() const = 0;
    virtual QVariantList row(int index) const = 0;
    // The rows before `before` are not read again: the maker may free what
    // it keeps of them (a row read after it is released throws DbError).
    virtual void release(int before) { (void)before; }
};

// A client-side recordset: the whole result is read when it opens, as ADO's
// client cursor does. Field names are found without regard to case.
class Recordset {
public:
    enum State { adStateClosed = 0, adStateOpen = 1 };

    Recordset();
    Recordset(const Recordset&);
    Recordset& operator=(const Recordset&);
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    ~Recordset();

    // Runs the query on the connection with bound values; throws DbError.
    void open(const QString& sql, Connection& conn, const QVariantList& params = {});
    // A result built in memory (procedures that compute their rows).
    static Recordset fromRows(QStringList columns, QVector<QVariantList> rows);
    // A result whose rows the maker makes as they are read; rows() makes
    // them all (once), rowAt() one.
    static Recordset fromMaker(QStringList columns, std::shared_ptr<RowMaker> maker);
    void close();
    int state() const;
    bool isOpen() const { return state() == adStateOpen; }

    int recordCount() const;  // -1 when closed
    bool eof() const;
    bool bof() const;
    bool isEmpty() const { return recordCount() <= 0; }
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int absolutePosition() const; // 1-based, 0 when at BOF/EOF
    void setAbsolutePosition(int position);

    int fieldCount() const;
    QString fieldName(int index) const;
    QStringList columns() const;
    bool hasField(const QString& name) const;
    // Throws DbError when the name is not a column or there is no current row.
    Field field(const QString& name) const;
    Field field(int index) const;
    Field operator[](const QString& name) const { return field(name); }
    // The value of a column of the current row, without a Field; throws as field() does.
    QVariant value(const QString& name) const;
    QString text(const QString& name) const { return field(name).text(); }

    // Direct access for grids and reports.
    const QVector<QVariantList>& rows() const;
    QVariant at(int row, int column) const;
    // One row's values (empty past the end), without making the others.
    QVariantList rowAt(int row) const;
    // Whether the rows are made as they are read (fromMaker), not held.
    bool madeOnRead() const;
    // What the rows' source left out and why (a procedure that makes the
    // rows it can and names the others); a report prints them among its
    // warnings. Kept with the result as it is copied.
    const QStringList& notes() const { return m_notes; }
    void addNote(const QString& note) { m_notes << note; }
    // The rows before `before` are done with (a report that printed them):
    // their maker frees them, where this recordset alone holds it (a copy
    // held elsewhere keeps every row). Rows held, not made, stay.
    void releaseRowsBefore(int before);

private:
    struct Data;
    std::shared_ptr<Data> d;
    int m_pos = 0;
    bool m_open = false;
    QStringList m_notes;
    int indexOf(const QString& name) const;
    int size() const;
    const QVariantList& current() const;
    void setData(std::shared_ptr<Data> data);
    friend class Connection;
};

} // namespace db
