/*
 * Holds one database connection, the profile it came from and the user logged on through it, and
 * runs the dialogs that bring these about. ShowMain() loads the profile, tries to connect, and
 * shows the set-up dialog for a database without users or else the log-on dialog. On SQLite the
 * connection is opened first and UserStore checks the password; on PostgreSQL logOn() opens a new
 * connection as the user, so the server checks it. An open connection and a logged-on user are
 * separate states: m_connected marks the second, and disconnect() ends both. Schema and set-up
 * work goes through hooks, skipped where none is set.
 */
#include "logon/clsCurrentUser.h"

#include "db/dberror.h"
#include "logon/connectionprofile.h"
#include "logon/logondialogs.h"
#include "logon/registerfolder.h"
#include "logon/serverlogin.h"
#include "ui/dialogs.h"
#include "ui/failure.h"
#include "ui/form.h"
#include "ui/msgbox.h"

#include <QDir>

namespace logon {

namespace {
// The hooks live in function-local statics, built on first use, so a setter called while other
// globals are still being initialised finds its store ready.
InstallHook& installStore()
{
    static InstallHook h;
    return h;
}
SchemaCheckHook& schemaCheckStore()
{
    static SchemaCheckHook h;
    return h;
}
FirstAdministratorHook& firstAdminStore()
{
    static FirstAdministratorHook h;
    return h;
}
// One key for writing the name at set-up and reading it at log-on; a changed key would no longer
// find names already stored.
const QString kCompanySetting = QStringLiteral("CompanyName");
} // namespace

void setInstallHook(InstallHook hook) { installStore() = std::move(hook); }
void setFirstAdministratorHook(FirstAdministratorHook hook) { firstAdminStore() = std::move(hook); }
void setSchemaCheckHook(SchemaCheckHook hook) { schemaCheckStore() = std::move(hook); }
const SchemaCheckHook& schemaCheckHook() { return schemaCheckStore(); }
const InstallHook& installHook() { return installStore(); }
const FirstAdministratorHook& firstAdministratorHook() { return firstAdminStore(); }

clsCurrentUser::clsCurrentUser() = default;
clsCurrentUser::~clsCurrentUser() = default;

// For work that needs somebody logged on: it throws after a mere connect(), where connection()
// already answers.
db::Connection& clsCurrentUser::SQLConnection()
{
    if (!m_connected || !isConnectionOpen())
        throw db::DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    return *m_conn;
}

// Asks only for an open connection, so the log-on and the set-up can use it before there is a
// user.
db::Connection& clsCurrentUser::connection()
{
    if (!isConnectionOpen())
        throw db::DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    return *m_conn;
}

// The two overloads hand over to each other: this one passes Throttled on with a wait of 0, the
// other passes back all results but Throttled. Sending Throttled back as well would recurse
// without end.
QString clsCurrentUser::refusalText(CheckResult result)
{
    switch (result) {
    case CheckResult::Accepted: return {};
    case CheckResult::Locked: return QStringLiteral("This log-on is locked. Please contact the administrator.");
    case CheckResult::Inactive: return QStringLiteral("This log-on is inactive. Please contact the administrator.");
    case CheckResult::Throttled: return refusalText(result, 0);
    case CheckResult::Refused: break;
    }
    // Refused does not say whether the name or the password was wrong; serverLogOn() also returns
    // it for a server login that is no user of the program.
    return QStringLiteral("The user name or the password is wrong.");
}

QString clsCurrentUser::refusalText(CheckResult result, int waitSeconds)
{
    if (result != CheckResult::Throttled)
        return refusalText(result);
    // Minutes are rounded up so that nobody is told to come back too early: 119 gives "119
    // seconds", 120 gives (120 + 59) / 60 = 2 minutes, 121 gives 3 minutes. Zero or less means the
    // wait is not known and reads "a while".
    const QString wait = waitSeconds >= 120 ? QStringLiteral("%1 minutes").arg((waitSeconds + 59) / 60)
                       : waitSeconds > 0   ? QStringLiteral("%1 seconds").arg(waitSeconds)
                                           : QStringLiteral("a while");
    return QStringLiteral("Too many wrong passwords were typed for this log-on name. Wait %1 before trying again, "
                          "or ask the administrator to unlock it.").arg(wait);
}

// Checks the schema and installs it where that is allowed. settingUp is true only from
// createFirstAdministrator(); it matters for an empty server database, which an ordinary connect
// or log-on leaves as it is.
void clsCurrentUser::bringSchemaUpToDate(db::Connection& conn, bool settingUp)
{
    // Without a check there is no state to decide by, so the install hook runs on each call,
    // whatever the backend; it must cope with a schema that is already there.
    if (!schemaCheckHook()) {
        if (installHook())
            installHook()(conn);
        return;
    }
    const SchemaCheck st = schemaCheckHook()(conn);
    if (st.state == SchemaCheck::Current)
        return;
    // The embedded database belongs to its workstation and installs itself;
    // a server's empty database is installed by its first administrator's
    // set-up, and an older one only by the administrator's command.
    const bool mayInstall = conn.backend() == db::Backend::SQLite || (settingUp && st.state == SchemaCheck::Empty);
    // An empty server database is no error here, because connecting has to succeed for the set-up
    // to be offered. Any other state that is not Current stops the connection with the check's own
    // message.
    if (!mayInstall) {
        if (st.state == SchemaCheck::Empty)
            return; // the set-up dialog comes next
        throw SchemaOutdatedError(st.message);
    }
    if (!installHook())
        return;
    try {
        installHook()(conn);
    } catch (const db::DbError& e) {
        // SQLite's error goes up unchanged as a DbError. A server's becomes a LogonError that puts
        // the schema check's message before the engine's, so callers must expect both types.
        if (conn.backend() == db::Backend::SQLite)
            throw;
        throw LogonError(st.message + QStringLiteral("\n") + e.message());
    }
}

// Opens the profile's database without logging anybody on. The new connection stays in a local
// until each step has succeeded, so a throw leaves the object disconnected, but with m_profile
// already set to the profile that was tried.
void clsCurrentUser::connect(const db::ConnectionProfile& profile)
{
    disconnect();
    // disconnect() does not touch m_profile, which lets quietConnect() pass m_profile itself as
    // the argument.
    m_profile = profile;
    // The default timeout goes into this copy only; m_profile keeps its empty options, so the
    // default is not saved as if the user had typed it.
    db::ConnectionProfile opening = profile;
    if (opening.backend == db::Backend::PostgreSQL && opening.options.isEmpty())
        opening.options = QStringLiteral("connect_timeout=15"); // an unreachable server is told, not waited for
    if (opening.backend == db::Backend::SQLite && m_confirmRegister && !confirmRegisterFolder(opening.dataFolder))
        throw db::DbError(QStringLiteral("No register was opened: the data folder %1 was not taken.")
                              .arg(QDir::toNativeSeparators(opening.dataFolder)));
    auto conn = std::make_unique<db::Connection>();
    conn->open(opening);
    // The windows offer no save while the register can only be read.
    ui::setReadOnlyRegister(conn->readOnly());
    if (conn->readOnly() && m_confirmRegister)
        ui::MsgBox(QStringLiteral("The register in %1 can only be read: you may look things up and print, but nothing "
                                  "can be saved until its folder and files may be written again.")
                       .arg(QDir::toNativeSeparators(opening.dataFolder)),
                   ui::vbExclamation, logonTitle());
    // Bringing the schema up to date may write, so a register that can only be read is opened with
    // the schema it has.
    if (!conn->readOnly())
        bringSchemaUpToDate(*conn, false);
    // The folder is marked after the schema step, so one whose installation threw is not marked as
    // a register.
    if (opening.backend == db::Backend::SQLite && !conn->readOnly())
        markRegisterFolder(opening.dataFolder);
    m_conn = std::move(conn);
}

// Forgets the user and closes the connection, and may be called when nothing is open. m_profile
// stays, because the dialogs and the next connect() start from it.
void clsCurrentUser::disconnect()
{
    m_connected = false;
    m_mustChange = false;
    m_user = UserRecord();
    m_company.clear();
    if (m_conn)
        m_conn->close();
    m_conn.reset();
}

// Logs on by opening a connection with the user's own server login. Everything is read over that
// new connection first; a refusal or a throw before the switch leaves the present connection,
// profile and user as they were.
CheckResult clsCurrentUser::serverLogOn(const QString& loginName, const QString& password)
{
    m_waitSeconds = 0;
    db::ConnectionProfile p = m_profile;
    p.user = serverLoginName(loginName, p.database);
    p.password = password;
    // Answered here without asking the server. The name is trimmed for this test but the password
    // is not, so a password of blanks is still tried.
    if (loginName.trimmed().isEmpty() || password.isEmpty())
        return CheckResult::Refused;
    if (p.options.isEmpty())
        p.options = QStringLiteral("connect_timeout=15");
    auto conn = std::make_unique<db::Connection>();
    try {
        conn->open(p);
    } catch (const db::DbError& e) {
        // Only the server's refusals of the login become results. Other errors, such as an
        // unreachable server, are thrown on so that the dialog shows them as failures and not as a
        // wrong password.
        switch (serverRefusal(e)) {
        case ServerRefusal::WrongPassword: return CheckResult::Refused;
        case ServerRefusal::NotPermitted: return CheckResult::Inactive;
        case ServerRefusal::None: break;
        }
        throw;
    }
    // A login marked to change its password belongs to no group yet: the
    // rest of the log-on waits until it has set one.
    const bool marked =
        conn->scalar(QStringLiteral("SELECT to_regprocedure('password.ra_password_change_required()') IS NOT NULL")).toBool()
        && serverPasswordChangeRequired(*conn);
    UserRecord user;
    QString company;
    if (marked) {
        // For a marked login the record holds nothing but the name and the company stays empty;
        // changePassword() reads the rest once the new password is set.
        user.loginName = loginName.trimmed();
    } else if (const CheckResult r = readServerUser(*conn, loginName, user, company); r != CheckResult::Accepted) {
        return r;
    }
    // Must come before the assignments below, since it clears the same members, and after the last
    // refusal, since it closes the connection in use until now.
    disconnect();
    m_conn = std::move(conn);
    m_profile = p;
    // Takes the default timeout out again, so m_profile holds empty options as before; the next
    // opening adds it anew.
    m_profile.options = m_profile.options == QLatin1String("connect_timeout=15") ? QString() : m_profile.options;
    m_user = user;
    m_company = company;
    m_mustChange = marked;
    m_connected = true;
    return CheckResult::Accepted;
}

// Fills user and company only when the result is Accepted. A user who is both inactive and locked
// is reported as inactive.
CheckResult clsCurrentUser::readServerUser(db::Connection& conn, const QString& loginName, UserRecord& user, QString& company)
{
    bringSchemaUpToDate(conn, false);
    UserStore store(conn);
    const std::optional<UserRecord> u = store.findByLogin(loginName);
    if (!u)
        return CheckResult::Refused; // a login of the server that is no user of the program
    if (!u->active)
        return CheckResult::Inactive;
    if (u->locked)
        return CheckResult::Locked;
    // changePassword() passes m_user.loginName and m_user together, so loginName may be part of
    // user. The record is overwritten only after the lookup has used the name.
    user = *u;
    company = store.setting(kCompanySetting);
    return CheckResult::Accepted;
}

// Sets the password of the user logged on. The length limits are inclusive: 7 characters are
// refused, 8 and kMaxPasswordLength are accepted.
void clsCurrentUser::changePassword(const QString& newPassword)
{
    if (!m_connected || !isConnectionOpen())
        throw LogonError(QStringLiteral("Nobody is logged on."));
    if (newPassword.size() < 8)
        throw LogonError(QStringLiteral("The password must have at least 8 characters."));
    if (newPassword.size() > kMaxPasswordLength)
        throw LogonError(QStringLiteral("The password is longer than %1 characters.").arg(kMaxPasswordLength));
    if (m_conn->backend() == db::Backend::PostgreSQL) {
        // On a server the profile holds the password the user logged on with, which is what the
        // new one is compared to.
        if (newPassword == m_profile.password)
            throw LogonError(QStringLiteral("Choose a password other than the one you have."));
        changeOwnServerPassword(*m_conn, newPassword);
        // Follows the server's change, so a change that throws leaves the profile with the old
        // password.
        m_profile.password = newPassword;
        if (m_mustChange) {
            // Now in its groups: the log-on reads what it could not before.
            const CheckResult r = readServerUser(*m_conn, m_user.loginName, m_user, m_company);
            if (r != CheckResult::Accepted) {
                // The password is already changed at this point, but the user may not work, so the
                // session ends before the refusal is told.
                disconnect();
                throw LogonError(refusalText(r));
            }
        }
        m_mustChange = false;
        return;
    }
    UserStore(*m_conn).setPassword(m_user.loginName, newPassword);
}

// Starts over when the two entries differ or changePassword() throws a LogonError or DbError;
// false means that one of the boxes was cancelled.
bool clsCurrentUser::askNewPassword()
{
    for (;;) {
        const std::optional<QString> typed = ui::InputBox(
            QStringLiteral("Your password was set by the administrator. Type a password of your own (at least 8 characters):"),
            QStringLiteral("New Password"), QString(), true);
        if (!typed)
            return false;
        const std::optional<QString> again =
            ui::InputBox(QStringLiteral("Type the new password again:"), QStringLiteral("New Password"), QString(), true);
        if (!again)
            return false;
        if (*typed != *again) {
            ui::MsgBox(QStringLiteral("The two passwords differ."), ui::vbExclamation, logonTitle());
            continue;
        }
        try {
            changePassword(*typed);
            ui::MsgBox(QStringLiteral("Your password was changed."), ui::vbInformation, logonTitle());
            return true;
        } catch (const LogonError& e) {
            ui::showFailure(e, QStringLiteral("%1"), ui::vbExclamation, logonTitle());
        } catch (const db::DbError& e) {
            ui::MsgBox(QStringLiteral("The password cannot be changed.\n") + ui::failureText(e), ui::vbCritical, logonTitle());
        }
    }
}

// For SQLite the connection must already be open, otherwise connection() throws; for PostgreSQL
// none is needed, as serverLogOn() makes its own.
CheckResult clsCurrentUser::logOn(const QString& loginName, const QString& password)
{
    if (m_profile.backend == db::Backend::PostgreSQL)
        return serverLogOn(loginName, password);
    UserStore store(connection());
    UserRecord u;
    const CheckResult r = store.check(loginName, password, &u);
    // Taken before the result is looked at, because a throttled log-on needs the wait for its
    // message.
    m_waitSeconds = store.waitSeconds();
    if (r != CheckResult::Accepted)
        return r;
    m_user = u;
    m_company = store.setting(kCompanySetting);
    m_connected = true;
    return r;
}

// Installs the schema where needed, stores the first user and the hospital's name, and leaves that
// user logged on.
void clsCurrentUser::createFirstAdministrator(const QString& companyName, const UserRecord& user, const QString& password)
{
    // Called for its throw alone: with no open connection it fails here, before m_conn is used
    // below.
    connection();
    if (companyName.trimmed().isEmpty())
        throw LogonError(QStringLiteral("Enter the hospital's name."));
    UserRecord admin = user;
    // Set whatever the caller passed in: a first user who was no administrator, or inactive or
    // locked, could not manage the others.
    admin.isAdmin = true;
    admin.active = true;
    admin.locked = false;
    // Checked before the schema is installed, so an unacceptable name or password changes nothing
    // in the database.
    const QString problem = UserStore::validateNewUser(admin, password);
    if (!problem.isEmpty())
        throw LogonError(problem);
    bringSchemaUpToDate(*m_conn, true);
    {
        db::Transaction t(*m_conn);
        // Two workstations setting up one new database: the second waits and then finds a user.
        const QString lock = m_conn->dialect().installLock();
        if (!lock.isEmpty())
            m_conn->query(lock);
        // The test for users has to follow the lock; made earlier, two workstations could both
        // find the database empty and both add an administrator.
        UserStore store(*m_conn);
        if (!store.isEmpty())
            throw LogonError(QStringLiteral("This database already has users: log on instead."));
        store.addUser(admin, password);
        store.setSetting(kCompanySetting, companyName.trimmed());
        // Runs inside the transaction, so what it writes over this connection is committed
        // together with the user and the company name.
        if (firstAdministratorHook())
            firstAdministratorHook()(*m_conn, admin);
        // Has to come before the server log-on, whose separate connection sees only committed
        // rows. The block also ends the transaction object before serverLogOn() replaces m_conn,
        // to which it is tied.
        t.commit();
    }
    if (m_conn->backend() == db::Backend::PostgreSQL) {
        // The set-up ran as the installation's login; the administrator
        // works as his own.
        const CheckResult r = serverLogOn(admin.loginName, password);
        if (r != CheckResult::Accepted)
            throw LogonError(refusalText(r));
        return;
    }
    UserStore store(*m_conn);
    // Read back to hold the record as stored; the one typed in serves only if the lookup finds
    // nothing.
    m_user = store.findByLogin(admin.loginName).value_or(admin);
    m_company = companyName.trimmed();
    m_connected = true;
}

// Asks the logged-on user for the password again and tells whether it is right. False alone also
// covers a cancelled box and nobody being logged on; cancelled, if given, is true only for the
// first.
bool clsCurrentUser::checkusersettings(bool* cancelled)
{
    if (cancelled)
        *cancelled = false;
    if (!m_connected || !isConnectionOpen())
        return false;
    const std::optional<QString> typed =
        ui::InputBox(QStringLiteral("Password of %1:").arg(m_user.loginName), QStringLiteral("Confirm Password"), QString(), true);
    if (!typed) {
        if (cancelled)
            *cancelled = true;
        return false;
    }
    if (m_conn->backend() == db::Backend::PostgreSQL) {
        // The server checks it: a connection of the user's login with the typed password.
        db::ConnectionProfile p = m_profile;
        // Only the password is replaced: m_profile already carries the user's server login from
        // serverLogOn(). The connection made here closes at the end of the block and m_conn is not
        // touched.
        p.password = *typed;
        try {
            db::Connection check;
            check.open(p);
            return true;
        } catch (const db::DbError&) {
            return false;
        }
    }
    return UserStore(*m_conn).checkEmployee(m_user.employeeCode, *typed);
}

// Does nothing when a connection is open, so ShowMain() can call it on each round without losing
// one.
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

// Cancelling keeps the present connection and profile. A choice closes the connection and saves
// the new profile but does not connect; that is left to the next round or log-on attempt.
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

// Each round connects if it can and shows one dialog; Restart begins another round, and any other
// outcome ends the loop. On return a connection is left only for a created administrator or a
// successful log-on.
void clsCurrentUser::ShowMain()
{
    // Makes connect() ask about the data folder and warn of a read-only register; both need
    // somebody at the screen.
    m_confirmRegister = true;
    disconnect();
    m_profile = loadProfile();
    for (;;) {
        quietConnect();
        if (isConnectionOpen() && UserStore(*m_conn).isEmpty()) {
            frmLogonSetup setup;
            setup.setProfile(m_profile);
            setup.chooseConnection = [this] { return chooseConnection(); };
            // Errors are shown here and turned into false, so none of these exceptions passes
            // through the dialog that calls this.
            setup.create = [this](const QString& company, const UserRecord& u, const QString& pw) {
                try {
                    createFirstAdministrator(company, u, pw);
                    return true;
                } catch (const LogonError& e) {
                    ui::showFailure(e, QStringLiteral("%1"), ui::vbExclamation, logonTitle());
                } catch (const db::DbError& e) {
                    ui::MsgBox(QStringLiteral("The administrator cannot be saved.\n") + ui::failureText(e), ui::vbCritical, logonTitle());
                } catch (const std::exception& e) {
                    // The password library failing, for one.
                    ui::MsgBox(QStringLiteral("The administrator cannot be saved.\n") + ui::failureText(e),
                               ui::vbCritical, logonTitle());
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
        // Holds dlg by reference, which works because the dialog is shown and finished within this
        // round. True means that the dialog is done, either logged on or to be restarted.
        dlg.attempt = [this, &dlg](const QString& login, const QString& pw) {
            // Needs no open connection: when quietConnect() failed for want of a password, the
            // typed login and password can still open one.
            if (m_profile.backend == db::Backend::PostgreSQL) {
                CheckResult r = CheckResult::Refused;
                try {
                    r = logOn(login, pw);
                } catch (const LogonError& e) {
                    ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, logonTitle());
                    return false;
                } catch (const SchemaOutdatedError& e) {
                    ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, logonTitle());
                    return false;
                } catch (const db::DbError& e) {
                    ui::MsgBox(QStringLiteral("The database cannot be opened.\n") + ui::failureText(e), ui::vbCritical, logonTitle());
                    return false;
                }
                if (r != CheckResult::Accepted) {
                    ui::MsgBox(refusalText(r), ui::vbExclamation, logonTitle());
                    return false;
                }
                // The log-on has already succeeded here, so giving up the change has to
                // disconnect, or the user would stay logged on with the administrator's password.
                if (m_mustChange && !askNewPassword()) {
                    disconnect();
                    ui::MsgBox(QStringLiteral("Your password has to be changed before you may work."), ui::vbExclamation,
                               logonTitle());
                    return false;
                }
                return true;
            }
            // quietConnect() kept its error to itself; this second try shows it.
            if (!isConnectionOpen()) {
                db::ConnectionProfile p = m_profile;
                p.password.clear();
                try {
                    connect(p);
                } catch (const db::DbError& e) {
                    disconnect();
                    m_profile.password.clear();
                    ui::MsgBox(QStringLiteral("The database cannot be opened.\n") + ui::failureText(e), ui::vbCritical, logonTitle());
                    return false;
                } catch (const LogonError& e) {
                    disconnect();
                    ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, logonTitle());
                    return false;
                }
            }
            CheckResult r = CheckResult::Refused;
            try {
                if (UserStore(*m_conn).isEmpty()) {
                    // The connection stays open, so the next round skips connecting, finds no
                    // users and shows the set-up dialog.
                    dlg.outcome = frmLogon::Restart; // a new database: set up its administrator
                    return true;
                }
                r = logOn(login, pw);
            } catch (const std::exception& e) {
                // A dropped server, a database busy past its timeout: the
                // dialog stays open for another try.
                ui::MsgBox(QStringLiteral("The log-on cannot be checked.\n") + ui::failureText(e), ui::vbCritical,
                           logonTitle());
                return false;
            }
            if (r == CheckResult::Accepted)
                return true;
            ui::MsgBox(refusalText(r, m_waitSeconds), ui::vbExclamation, logonTitle());
            return false;
        };
        dlg.showModal();
        if (dlg.outcome == frmLogon::Restart)
            continue;
        // Closing the dialog without logging on would otherwise leave the connection that
        // quietConnect() opened.
        if (dlg.outcome != frmLogon::LoggedOn || !m_connected)
            disconnect();
        return;
    }
}

} // namespace logon
