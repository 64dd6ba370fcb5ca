#include "logon/clsCurrentUser.h"

#include "db/dberror.h"
#include "logon/connectionprofile.h"
#include "logon/logondialogs.h"
#include "ui/dialogs.h"
#include "ui/msgbox.h"

namespace logon {

namespace {
InstallHook& installStore()
{
    static InstallHook h;
    return h;
}
FirstAdministratorHook& firstAdminStore()
{
    static FirstAdministratorHook h;
    return h;
}
const QString kCompanySetting = QStringLiteral("CompanyName");
} // namespace

void setInstallHook(InstallHook hook) { installStore() = std::move(hook); }
void setFirstAdministratorHook(FirstAdministratorHook hook) { firstAdminStore() = std::move(hook); }
const InstallHook& installHook() { return installStore(); }
const FirstAdministratorHook& firstAdministratorHook() { return firstAdminStore(); }

clsCurrentUser::clsCurrentUser() = default;
clsCurrentUser::~clsCurrentUser() = default;

db::Connection& clsCurrentUser::SQLConnection()
{
    if (!m_connected || !isConnectionOpen())
        throw db::DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    return *m_conn;
}

db::Connection& clsCurrentUser::connection()
{
    if (!isConnectionOpen())
        throw db::DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    return *m_conn;
}

QString clsCurrentUser::refusalText(CheckResult result)
{
    switch (result) {
    case CheckResult::Accepted: return {};
    case CheckResult::Locked: return QStringLiteral("This log-on is locked. Please contact the administrator.");
    case CheckResult::Inactive: return QStringLiteral("This log-on is inactive. Please contact the administrator.");
    case CheckResult::Refused: break;
    }
    return QStringLiteral("The user name or the password is wrong.");
}

void clsCurrentUser::connect(const db::ConnectionProfile& profile)
{
    disconnect();
    m_profile = profile;
    db::ConnectionProfile opening = profile;
    if (opening.backend == db::Backend::PostgreSQL && opening.options.isEmpty())
        opening.options = QStringLiteral("connect_timeout=15"); // an unreachable server is told, not waited for
    auto conn = std::make_unique<db::Connection>();
    conn->open(opening);
    if (installHook())
        installHook()(*conn);
    UserStore(*conn).ensure();
    m_conn = std::move(conn);
}

void clsCurrentUser::disconnect()
{
    m_connected = false;
    m_user = UserRecord();
    m_company.clear();
    if (m_conn)
        m_conn->close();
    m_conn.reset();
}

CheckResult clsCurrentUser::logOn(const QString& loginName, const QString& password)
{
    UserStore store(connection());
    UserRecord u;
    const CheckResult r = store.check(loginName, password, &u);
    if (r != CheckResult::Accepted)
        return r;
    m_user = u;
    m_company = store.setting(kCompanySetting);
    m_connected = true;
    return r;
}

void clsCurrentUser::createFirstAdministrator(const QString& companyName, const UserRecord& user, const QString& password)
{
    connection();
    if (companyName.trimmed().isEmpty())
        throw LogonError(QStringLiteral("Enter the hospital's name."));
    UserRecord admin = user;
    admin.isAdmin = true;
    admin.active = true;
    admin.locked = false;
    {
        db::Transaction t(*m_conn);
        // Two workstations setting up one new database: the second waits and then finds a user.
        const QString lock = m_conn->dialect().installLock();
        if (!lock.isEmpty())
            m_conn->query(lock);
        UserStore store(*m_conn);
        if (!store.isEmpty())
            throw LogonError(QStringLiteral("This database already has users: log on instead."));
        store.addUser(admin, password);
        store.setSetting(kCompanySetting, companyName.trimmed());
        if (firstAdministratorHook())
            firstAdministratorHook()(*m_conn, admin);
        t.commit();
    }
    UserStore store(*m_conn);
    m_user = store.findByLogin(admin.loginName).value_or(admin);
    m_company = companyName.trimmed();
    m_connected = true;
}

bool clsCurrentUser::checkusersettings()
{
    if (!m_connected || !isConnectionOpen())
        return false;
    const std::optional<QString> typed =
        ui::InputBox(QStringLiteral("Password of %1:").arg(m_user.loginName), QStringLiteral("Confirm Password"), QString(), true);
    if (!typed)
        return false;
    return UserStore(*m_conn).checkEmployee(m_user.employeeCode, *typed);
}

void clsCurrentUser::quietConnect()
{
    if (isConnectionOpen())
        return;
    try {
        connect(m_profile);
    } catch (const db::DbError&) {
        // The log-on dialog asks for what is missing (a database password) and tells the error then.
        disconnect();
    }
}

bool clsCurrentUser::chooseConnection()
{
    frmLogonConnection dlg;
    dlg.setProfile(m_profile);
    dlg.showModal();
    if (!dlg.Chosen)
        return false;
    disconnect();
    m_profile = dlg.profile();
    saveProfile(m_profile);
    return true;
}

void clsCurrentUser::ShowMain()
{
    disconnect();
    m_profile = loadProfile();
    for (;;) {
        quietConnect();
        if (isConnectionOpen() && UserStore(*m_conn).isEmpty()) {
            frmLogonSetup setup;
            setup.setProfile(m_profile);
            setup.chooseConnection = [this] { return chooseConnection(); };
            setup.create = [this](const QString& company, const UserRecord& u, const QString& pw) {
                try {
                    createFirstAdministrator(company, u, pw);
                    return true;
                } catch (const LogonError& e) {
                    ui::MsgBox(e.message(), ui::vbExclamation, logonTitle());
                } catch (const db::DbError& e) {
                    ui::MsgBox(QStringLiteral("The administrator cannot be saved.\n") + e.message(), ui::vbCritical, logonTitle());
                }
                return false;
            };
            setup.showModal();
            if (setup.outcome == frmLogonSetup::Restart)
                continue;
            if (setup.outcome != frmLogonSetup::Created)
                disconnect();
            return;
        }

        frmLogon dlg;
        dlg.setProfile(m_profile);
        dlg.chooseConnection = [this] { return chooseConnection(); };
        dlg.attempt = [this, &dlg](const QString& login, const QString& pw, const QString& serverPw) {
            if (!isConnectionOpen() || (!serverPw.isEmpty() && serverPw != m_profile.password)) {
                db::ConnectionProfile p = m_profile;
                p.password = m_profile.backend == db::Backend::PostgreSQL ? serverPw : QString();
                try {
                    connect(p);
                } catch (const db::DbError& e) {
                    disconnect();
                    m_profile.password.clear();
                    ui::MsgBox(QStringLiteral("The database cannot be opened.\n") + e.message(), ui::vbCritical, logonTitle());
                    return false;
                }
            }
            if (UserStore(*m_conn).isEmpty()) {
                dlg.outcome = frmLogon::Restart; // a new database: set up its administrator
                return true;
            }
            const CheckResult r = logOn(login, pw);
            if (r == CheckResult::Accepted)
                return true;
            ui::MsgBox(refusalText(r), ui::vbExclamation, logonTitle());
            return false;
        };
        dlg.showModal();
        if (dlg.outcome == frmLogon::Restart)
            continue;
        if (dlg.outcome != frmLogon::LoggedOn || !m_connected)
            disconnect();
        return;
    }
}

} // namespace logon
