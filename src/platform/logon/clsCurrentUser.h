#pragma once
#include "db/connection.h"
#include "db/dberror.h"
#include "logon/userstore.h"

#include <QString>
#include <functional>
#include <memory>

// The log-on component: its own dialog, connection profile and user store.
// It opens the program's one connection and tells who logged on.
namespace logon {

// Run right after a connection is opened, so that a new data folder or
// database gets its schema and reference rows (the program installs its schema).
using InstallHook = std::function<void(db::Connection&)>;
// Run inside the transaction that creates the first administrator of a new
// installation, so that the program can grant that user its own rights.
using FirstAdministratorHook = std::function<void(db::Connection&, const UserRecord&)>;

// Where the database stands against the program's schema, told by the
// program: a database at the program's version installs nothing.
struct SchemaCheck {
    enum State { Current, Empty, Outdated };
    State state = Current;
    // What the user is told when the database is not at the program's version.
    QString message;
};
using SchemaCheckHook = std::function<SchemaCheck(db::Connection&)>;

// The database is at another schema version than the program's, and only an
// administrator's install may change it.
class SchemaOutdatedError : public db::DbError {
public:
    using db::DbError::DbError;
};

void setInstallHook(InstallHook hook);
void setSchemaCheckHook(SchemaCheckHook hook);
const SchemaCheckHook& schemaCheckHook();
void setFirstAdministratorHook(FirstAdministratorHook hook);
const InstallHook& installHook();
const FirstAdministratorHook& firstAdministratorHook();

class clsCurrentUser {
public:
    clsCurrentUser();
    ~clsCurrentUser();
    clsCurrentUser(const clsCurrentUser&) = delete;
    clsCurrentUser& operator=(const clsCurrentUser&) = delete;

    // The department the log-on is for.
    QString PasswordDeptCode;

    // Runs the log-on dialog (and, on a new installation, the set-up of the
    // first administrator) and returns when it closes.
    void ShowMain();
    // True when a user logged on.
    bool Connected() const { return m_connected; }
    // The open connection; the same object on every call. Throws when there is none.
    db::Connection& SQLConnection();
    QString EmployeeCode() const { return m_connected ? m_user.employeeCode : QString(); }
    QString CompanyName() const { return m_connected ? m_company : QString(); }
    QString employeename() const { return m_connected ? m_user.fullName : QString(); }
    QString ServerName() const { return m_profile.serverName(); }
    // The database login (on PostgreSQL the user's own), and its password,
    // for the report engine's own log-on; held in memory only.
    QString UserID() const { return m_profile.user; }
    QString serverpassword() const { return m_profile.password; }
    // Asks the logged-on user's password again; true when it was confirmed.
    // `cancelled`, when given, tells a Cancel at the prompt from a wrong password.
    bool checkusersettings(bool* cancelled = nullptr);

    // The steps of the dialog, also used by the command line.
    // Opens the profile's connection and installs the schema; throws db::DbError.
    void connect(const db::ConnectionProfile& profile);
    // Takes the profile without connecting: a PostgreSQL log-on connects as
    // the user's own login (logOn).
    void useProfile(const db::ConnectionProfile& profile)
    {
        disconnect();
        m_profile = profile;
    }
    bool isConnectionOpen() const { return m_conn && m_conn->isOpen(); }
    // The open connection before anyone logged on; throws when there is none.
    db::Connection& connection();
    // Logs a user on: on the embedded database over the open connection and
    // its user store; on PostgreSQL by connecting as the user's own login of
    // the server, which checks the password.
    CheckResult logOn(const QString& loginName, const QString& password);
    // True when the administrator set the password and the user has to
    // choose a new one (PostgreSQL).
    bool passwordChangeRequired() const { return m_connected && m_mustChange; }
    // The logged-on user's new password: through the server (his own login)
    // on PostgreSQL, a new hash in the embedded store. Throws LogonError when
    // it is not acceptable.
    void changePassword(const QString& newPassword);
    // Creates the first administrator of a new installation and logs it on;
    // throws LogonError when the entries are refused or the installation has users.
    void createFirstAdministrator(const QString& companyName, const UserRecord& user, const QString& password);
    void disconnect();
    const db::ConnectionProfile& profile() const { return m_profile; }
    const UserRecord& user() const { return m_user; }

    // The message a refused log-on shows.
    static QString refusalText(CheckResult result);
    // The same, with the wait of a throttled log-on name.
    static QString refusalText(CheckResult result, int waitSeconds);
    // After a Throttled log-on: the seconds until the name may try again.
    int waitSeconds() const { return m_waitSeconds; }

private:
    std::unique_ptr<db::Connection> m_conn;
    db::ConnectionProfile m_profile;
    UserRecord m_user;
    QString m_company;
    bool m_connected = false;
    bool m_mustChange = false;
    // The start asks before working on an embedded register that is not the
    // workstation's own (missing, emptied, another installation's) and warns
    // of one that can only be read.
    bool m_confirmRegister = false;
    int m_waitSeconds = 0;

    CheckResult serverLogOn(const QString& loginName, const QString& password);
    // The log-on's reading of the database and the user store, over the
    // login's connection (m_conn): at once, or for a login marked to change
    // its password once it has (a marked login reads nothing before).
    CheckResult readServerUser(db::Connection& conn, const QString& loginName, UserRecord& user, QString& company);
    // Asks for a new password until one is set; false when the user cancels.
    bool askNewPassword();

    // Installs the schema when the database is not at the program's version
    // and this connection may do it; otherwise tells why not.
    void bringSchemaUpToDate(db::Connection& conn, bool settingUp);

    bool chooseConnection();
    void quietConnect();
};

} // namespace logon
