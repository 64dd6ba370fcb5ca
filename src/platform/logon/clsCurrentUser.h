#pragma once
#include "db/connection.h"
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

void setInstallHook(InstallHook hook);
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
    // The database login, and its password, for the report engine's own log-on.
    QString UserID() const { return m_profile.user; }
    QString serverpassword() const { return m_profile.password; }
    // Asks the logged-on user's password again; true when it was confirmed.
    bool checkusersettings();

    // The steps of the dialog, also used by the command line.
    // Opens the profile's connection and installs the schema; throws db::DbError.
    void connect(const db::ConnectionProfile& profile);
    bool isConnectionOpen() const { return m_conn && m_conn->isOpen(); }
    // The open connection before anyone logged on; throws when there is none.
    db::Connection& connection();
    // Logs a user on over the open connection.
    CheckResult logOn(const QString& loginName, const QString& password);
    // Creates the first administrator of a new installation and logs it on;
    // throws LogonError when the entries are refused or the installation has users.
    void createFirstAdministrator(const QString& companyName, const UserRecord& user, const QString& password);
    void disconnect();
    const db::ConnectionProfile& profile() const { return m_profile; }
    const UserRecord& user() const { return m_user; }

    // The message a refused log-on shows.
    static QString refusalText(CheckResult result);

private:
    std::unique_ptr<db::Connection> m_conn;
    db::ConnectionProfile m_profile;
    UserRecord m_user;
    QString m_company;
    bool m_connected = false;

    bool chooseConnection();
    void quietConnect();
};

} // namespace logon
