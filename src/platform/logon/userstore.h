#pragma once
#include <QString>
#include <optional>
#include <stdexcept>

namespace db { class Connection; }

namespace logon {

// A refusal of the log-on component that the user is shown as it stands.
class LogonError : public std::runtime_error {
public:
    explicit LogonError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

struct UserRecord {
    QString loginName;
    QString employeeCode;
    QString fullName;
    bool isAdmin = false;
    bool active = true;
    bool locked = false;
};

enum class CheckResult { Accepted, Refused, Locked, Inactive };

// The component's own users, in the PASSWORD database: log-on name, employee
// code, full name and the Argon2id hash of the password; and its own settings
// (the company name). The tables are created on first use.
class UserStore {
public:
    explicit UserStore(db::Connection& conn) : m_conn(conn) {}

    void ensure();
    bool isEmpty();
    // Throws LogonError when the log-on name or the employee code is taken,
    // or the entries are not acceptable.
    void addUser(const UserRecord& user, const QString& password);
    std::optional<UserRecord> findByLogin(const QString& loginName);
    // Checks a log-on name and password. The password is checked before the
    // state of the log-on is told, so a refusal says nothing about a log-on
    // whose password was not known.
    CheckResult check(const QString& loginName, const QString& password, UserRecord* user = nullptr);
    // The password of the user with this employee code (the logged-on user).
    bool checkEmployee(const QString& employeeCode, const QString& password);

    QString setting(const QString& key);
    void setSetting(const QString& key, const QString& value);

    // Empty when the entries of a new user are acceptable, else what is wrong.
    static QString validateNewUser(const UserRecord& user, const QString& password);

private:
    db::Connection& m_conn;
    bool m_ready = false;
    void acceptedLogOn(const QString& loginKey, const QString& storedHash, const QString& password);
};

} // namespace logon
