#pragma once
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

#include "db/profile.h"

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

// Throttled: too many wrong passwords in a row for the log-on name; the try
// was not checked (UserStore::waitSeconds() tells how long to wait).
enum class CheckResult { Accepted, Refused, Locked, Inactive, Throttled };

// The most characters the log-on boxes take, and so the longest password.
constexpr int kMaxPasswordLength = 200;
// Wrong passwords in a row for one log-on name before each further try waits.
constexpr int kFreeFailedLogons = 5;

// One table of the user store: its name as the code names it and its columns.
struct StoreTable {
    QString name;
    QString columns;
};

// The component's own users, in the PASSWORD database: log-on name, employee
// code, full name and the Argon2id hash of the password; and its own settings
// (the company name), and the count of failed log-ons per log-on name. The
// program's schema install creates the tables (tables()); a connection
// without it creates them on first write.
class UserStore {
public:
    explicit UserStore(db::Connection& conn) : m_conn(conn) {}

    // The embedded database's store: users with their password hashes, the
    // settings and the failed log-ons. The server's: users and settings, no
    // hash and no count, for the server checks passwords itself.
    static const QList<StoreTable>& tables(db::Backend backend);
    static const QList<StoreTable>& tables();
    // Creates the tables that are missing.
    void ensure();
    bool isEmpty();
    // Throws LogonError when the log-on name or the employee code is taken,
    // or the entries are not acceptable. On PostgreSQL the user's login of
    // the server is created with the password (serverlogin.h); with
    // `mustChange` the user is asked for a new one at his first log-on.
    void addUser(const UserRecord& user, const QString& password, bool mustChange = false);
    // The embedded database: a new password of a user (its new hash).
    void setPassword(const QString& loginName, const QString& password);
    std::optional<UserRecord> findByLogin(const QString& loginName);
    // Checks a log-on name and password. The password is checked before the
    // state of the log-on is told, so a refusal says nothing about a log-on
    // whose password was not known.
    CheckResult check(const QString& loginName, const QString& password, UserRecord* user = nullptr);
    // The password of the user with this employee code (the logged-on user).
    bool checkEmployee(const QString& employeeCode, const QString& password);
    // After a Throttled check: the seconds until the name may try again.
    int waitSeconds() const { return m_waitSeconds; }
    // The wait before the next try after this many wrong passwords in a row.
    static int waitAfter(int failures);
    // Clears the failed log-ons of a name; false when there were none.
    bool clearFailures(const QString& loginName);
    int failures(const QString& loginName);

    QString setting(const QString& key);
    void setSetting(const QString& key, const QString& value);

    // Empty when the entries of a new user are acceptable, else what is wrong.
    static QString validateNewUser(const UserRecord& user, const QString& password);

private:
    db::Connection& m_conn;
    bool m_ready = false;
    int m_waitSeconds = 0;
    bool present();
    void failedLogOn(const QString& loginKey);
    void acceptedLogOn(const QString& loginKey, const QString& storedHash, const QString& password);
};

} // namespace logon
