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

} // namespace db
