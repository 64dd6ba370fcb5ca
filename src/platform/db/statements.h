#pragma once
#include "db/profile.h"
#include "db/rowsource.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSqlDatabase;

namespace db {

// A statement the engine refused: its own message and code (SQLite's result
// code, PostgreSQL's SQLSTATE), SQLite's extended result code, and whether
// the server's connection was found gone (libpq's status).
struct EngineFailure {
    QString message;
    QString code;
    int extendedCode = 0;
    bool connectionLost = false;
    bool timedOut = false; // the server did not answer within the answer wait
    int statement = -1;    // of a batch: which statement failed
};

// A translated statement and its values as Connection::toBindable made them.
struct EngineStatement {
    QString text;
    QVariantList bound;
};

// The current row of a running statement.
class EngineRow {
public:
    virtual ~EngineRow() = default;
    // The value as a Recordset holds it.
    virtual QVariant value(int column) = 0;
    // The text Field::text() shows for that value, UTF-8, valid until the next call for the column.
    virtual TextCell text(int column) = 0;
};

// Receives a result: its columns once, then each row as the engine steps it.
class EngineRows {
public:
    virtual ~EngineRows() = default;
    virtual void columns(const QStringList& names) = 0;
    // How many rows follow, where the engine knows it before stepping them.
    virtual void expect(int rows) { Q_UNUSED(rows); }
    virtual void row(EngineRow& row, int count) = 0;
    // Whether each row is wanted as soon as the server has sent it (on
    // PostgreSQL, libpq's single-row mode) rather than once the whole result
    // is there. A receiver that says so runs no statement from row().
    virtual bool asTheyArrive() const { return false; }
};

// A read whose rows the caller draws a few at a time (db::RowCursor); the
// engine keeps it open until it is destroyed.
class EngineCursor {
public:
    virtual ~EngineCursor() = default;
    // Hands up to `rows` rows to `into` (its columns first, on the first
    // call); false once the result has no more. Throws EngineFailure.
    virtual bool fetch(int rows, EngineRows& into) = 0;
    // Back before the first row, to read the same rows again.
    virtual void rewind() = 0;
};

// The connection's statements, run through the engine's own interface on the
// handle the Qt driver opened. Statements that read or write rows are
// prepared once and kept (the most recently used ones, keyed by their text);
// statements that change the connection or the schema run once.
class Statements {
public:
    static std::unique_ptr<Statements> create(Backend backend, QSqlDatabase& db);
    virtual ~Statements() = default;

    // Runs a translated statement with values as Connection::toBindable made
    // them; `rows` (may be null) sees the result. Returns the rows affected
    // as the engine counts them. Throws EngineFailure.
    virtual int run(const QString& text, const QVariantList& bound, EngineRows* rows) = 0;
    // Runs statements in order and returns the rows each affected. Here one
    // after the other; PostgreSQL sends them together and reads the answers
    // after (one round trip). The first that fails is thrown, with its
    // index; those after it do not run. `rows`, when given, has one entry
    // per statement (null: its rows are not wanted); each sees its
    // statement's result, once every answer of the batch is in.
    virtual QVector<int> runBatch(const QVector<EngineStatement>& statements, const QVector<EngineRows*>& rows = {});
    // Whether runBatch sends these statements together (in one round trip)
    // rather than one after the other.
    virtual bool sendsTogether(const QVector<EngineStatement>& statements) const
    {
        Q_UNUSED(statements);
        return false;
    }
    // A read kept open in the present transaction, its rows drawn as they
    // are wanted: on SQLite a statement of its own kept stepping, on
    // PostgreSQL a cursor of the server. Throws EngineFailure.
    virtual std::unique_ptr<EngineCursor> openCursor(const QString& text, const QVariantList& bound);
    // Forgets every kept statement (the connection closes or its search path changed).
    virtual void clear() = 0;
    virtual int cachedCount() const = 0;
    // The longest wait for the server's answer to a statement, in ms (0: no
    // limit); past it the statement fails as timed out. PostgreSQL only.
    virtual void setAnswerWait(int ms) { Q_UNUSED(ms); }
    // Whether the connection is of no further use: the server's connection
    // is gone (libpq's status) or a statement was not answered in time.
    virtual bool broken() const { return false; }

    static constexpr int kCapacity = 200;
    // Whether a statement reads or writes rows only (and so may be kept).
    static bool keepable(const QString& text);
    // Whether a statement changes the schema.
    static bool changesSchema(const QString& text);
};

} // namespace db
