#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// A failed statement, connection or procedure call. what() carries the
// engine's own message so that windows can show it as the error's description.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, const QString& statement = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement) {}
    const QString& message() const { return m_message; }
    const QString& statement() const { return m_statement; }

private:
    QString m_message;
    QString m_statement;
};

// The mark the embedded engine's length checks put before "<column>:<limit>".
inline constexpr char kTextTooLongMark[] = "text-too-long:";

// A text refused by either engine for being longer than its column. Its
// message is the program's own ("Location takes at most 255 characters."),
// never the engine's; the column is empty when the statement does not show
// which one it was.
class TextTooLongError : public DbError {
public:
    TextTooLongError(const QString& column, int limit, const QString& statement = {})
        : DbError(messageFor(column, limit), statement), m_column(column), m_limit(limit) {}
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
