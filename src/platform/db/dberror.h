#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// What a failure of the engine means to the program, decided from the
// engine's own codes (PostgreSQL's SQLSTATE, SQLite's result code and
// libpq's connection status), never from its message text.
enum class ErrorKind {
    Other,          // the program's own refusal, or a code with no kind of its own
    ConnectionLost, // the server cannot be reached or ended the session (SQLSTATE 08..., 57P...)
    Retry,          // a serialization failure or deadlock (40001, 40P01): run the action again
    Refused,        // the server refused the login a right (42501)
    OutOfResources, // the server is out of memory, disk or connections (53...)
    Constraint,     // a key or check refused the rows (23...; SQLite's CONSTRAINT)
    Data,           // a value the column cannot take (22...; SQLite's TOOBIG, MISMATCH, RANGE)
    Busy,           // the embedded database stayed locked by another save (SQLite's BUSY, LOCKED)
    DiskFull,       // the disk holding the embedded database is full (SQLite's FULL)
    ReadOnly,       // the embedded database cannot be written (SQLite's READONLY)
    Storage,        // the embedded database's files cannot be read or written (IOERR, CORRUPT, NOTADB, CANTOPEN)
    Timeout,        // a statement or a lock wait ran past its limit (57014, 55P03)
};

// A failed statement, connection or procedure call. what() carries the
// engine's own message (for the log and the tests); what the user is shown
// is the program's message for its kind (ui::showFailure).
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& statement = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement) {}
    DbError(const QString& message, const QString& statement, ErrorKind kind, const QString& sqlState = {},
            int engineCode = 0)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_statement(statement)
        , m_kind(kind)
        , m_sqlState(sqlState)
        , m_engineCode(engineCode)
    {
    }
    const QString& message() const { return m_message; }
    const QString& statement() const { return m_statement; }
    ErrorKind kind() const { return m_kind; }
    // PostgreSQL's SQLSTATE; empty on SQLite and where the server sent none.
    QString sqlState() const { return m_sqlState; }
    // SQLite's extended result code; 0 on PostgreSQL.
    int engineCode() const { return m_engineCode; }
    // Whether running the whole action again may succeed (a serialization
    // failure, a deadlock, the embedded database busy).
    bool retryable() const { return m_kind == ErrorKind::Retry || m_kind == ErrorKind::Busy; }

    // The kind of a SQLSTATE, and of a SQLite result code (primary or extended).
    static ErrorKind kindOfSqlState(const QString& sqlState);
    static ErrorKind kindOfSqliteCode(int code);

protected:
    void setKind(ErrorKind kind, const QString& sqlState, int engineCode)
    {
        m_kind = kind;
        m_sqlState = sqlState;
        m_engineCode = engineCode;
    }

private:
    QString m_message;
    QString m_statement;
    ErrorKind m_kind = ErrorKind::Other;
    QString m_sqlState;
    int m_engineCode = 0;
};

// The mark the embedded engine's length checks put before "<column>:<limit>".
inline constexpr char kTextTooLongMark[] = "text-too-long:";

// A text refused by either engine for being longer than its column. Its
// message is the program's own ("Location takes at most 255 characters."),
// never the engine's; the column is empty when the statement does not show
// which one it was. Its kind is Data.
class TextTooLongError : public DbError {
public:
    TextTooLongError(const QString& column, int limit, const QString& statement = {}, const QString& sqlState = {},
                     int engineCode = 0)
        : DbError(messageFor(column, limit), statement, ErrorKind::Data, sqlState, engineCode)
        , m_column(column)
        , m_limit(limit)
    {
    }
    const QString& column() const { return m_column; }
    int limit() const { return m_limit; }
    static QString messageFor(const QString& column, int limit)
    {
        return column.isEmpty() ? QStringLiteral("A text is too long: this field takes at most %1 characters.").arg(limit)
                                : QStringLiteral("%1 takes at most %2 characters.").arg(column).arg(limit);
    }

private:
    QString m_column;
    int m_limit = 0;
};

} // namespace db
