#include "add_user.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "foundation/userRights.h"
#include "logon/clsCurrentUser.h"
#include "logon/connectionprofile.h"
#include "logon/console.h"
#include "logon/userstore.h"
#include "server/schema.h"

namespace console = logon::console;

namespace admincli {

QString ask(const QString& prompt)
{
    const auto v = console::readLine(prompt);
    if (!v)
        throw Cancelled{};
    return v->trimmed();
}

QString askSecret(const QString& prompt)
{
    const auto v = console::readSecret(prompt);
    if (!v)
        throw Cancelled{};
    return *v;
}

void openConnection(logon::clsCurrentUser& user)
{
    db::ConnectionProfile profile = logon::loadProfile();
    try {
        user.connect(profile);
        return;
    } catch (const logon::SchemaOutdatedError&) {
        throw;
    } catch (const db::DbError& e) {
        if (profile.backend != db::Backend::PostgreSQL)
            throw;
        console::error(QStringLiteral("The database cannot be opened: %1").arg(e.message()));
    }
    profile.password = askSecret(QStringLiteral("Database password for %1: ").arg(profile.user));
    user.connect(profile);
}

bool administratorLogsOn(logon::clsCurrentUser& user, const QString& task)
{
    if (logon::UserStore(user.connection()).isEmpty()) {
        console::error(QStringLiteral("This database has no administrator yet. Start the program once to set it up."));
        return false;
    }
    const QString adminLogin = ask(QStringLiteral("Administrator's log-on name: "));
    const QString adminPassword = askSecret(QStringLiteral("Administrator's password: "));
    const logon::CheckResult r = user.logOn(adminLogin, adminPassword);
    if (r != logon::CheckResult::Accepted) {
        console::error(logon::clsCurrentUser::refusalText(r, user.waitSeconds()));
        return false;
    }
    if (!user.user().isAdmin) {
        console::error(QStringLiteral("Only an administrator may %1.").arg(task));
        return false;
    }
    return true;
}

} // namespace admincli

using namespace admincli;

namespace {

// The value after an option ("--role NAME"); empty when absent.
QString optionValue(const QStringList& arguments, const QString& option)
{
    const qsizetype i = arguments.indexOf(option);
    return i >= 0 && i + 1 < arguments.size() ? arguments[i + 1] : QString();
}

// A name as a PostgreSQL identifier in double quotes: a log-on name such as
// "m.santos" is no plain name.
QString quotedIdentifier(const QString& name)
{
    return '"' + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + '"';
}

QString rightCode(const QString& typed)
{
    const QString code = typed.trimmed().toUpper();
    if (code.size() > 5)
        throw logon::LogonError(QStringLiteral("A right code has at most 5 characters."));
    return code;
}

} // namespace

int runAddUser(const QStringList&)
{
    try {
        logon::clsCurrentUser user;
        openConnection(user);
        console::print(QStringLiteral("Adding a user to %1.").arg(logon::describeProfile(user.profile())));

        if (!administratorLogsOn(user, QStringLiteral("add users")))
            return 1;

        logon::UserRecord added;
        added.loginName = ask(QStringLiteral("New user's log-on name: "));
        added.employeeCode = ask(QStringLiteral("Employee code: "));
        added.fullName = ask(QStringLiteral("Full name (Last name, First name Middle name): "));
        const QString password = askSecret(QStringLiteral("Password: "));
        if (console::isInteractive() && askSecret(QStringLiteral("Password again: ")) != password) {
            console::error(QStringLiteral("The two passwords differ. No user was added."));
            return 1;
        }
        const QString problem = logon::UserStore::validateNewUser(added, password);
        if (!problem.isEmpty()) {
            console::error(problem + QStringLiteral(" No user was added."));
            return 1;
        }
        const QString rc1 = rightCode(ask(QStringLiteral("Right code 1 for department FA (F for a requester): ")));
        const QString rc2 = rightCode(ask(QStringLiteral("Right code 2 for department FA: ")));
        if (rc1.isEmpty()) {
            console::error(QStringLiteral("Enter right code 1. No user was added."));
            return 1;
        }

        db::Connection& conn = user.SQLConnection();
        db::Transaction t(conn);
        logon::UserStore(conn).addUser(added, password);
        SetRightCodes(conn, added.employeeCode, QStringLiteral("FA"), rc1, rc2, added.fullName);
        RegisterAsEmployee(conn, added.employeeCode, added.fullName);
        t.commit();
        console::print(QStringLiteral("User %1 (employee %2) was added with right codes \"%3\"/\"%4\" for department FA.")
                           .arg(added.loginName, added.employeeCode, rc1, rc2));
        if (conn.backend() == db::Backend::PostgreSQL) {
            QString role = server::workstationRole(conn);
            if (role.isEmpty())
                role = QStringLiteral("GROUP_ROLE");
            console::print(QStringLiteral(
                "Unless the workstation logs on to the server with a shared login, the database administrator gives the "
                "user a login of the workstation group role, for example:\n"
                "    CREATE ROLE %1 LOGIN PASSWORD 'a password of its own' IN ROLE %2;")
                               .arg(quotedIdentifier(added.loginName.trimmed().toLower()), role));
        }
        return 0;
    } catch (const Cancelled&) {
        console::error(QStringLiteral("Input ended. No user was added."));
    } catch (const logon::LogonError& e) {
        console::error(e.message() + QStringLiteral(" No user was added."));
    } catch (const std::exception& e) {
        console::error(QStringLiteral("No user was added: %1").arg(QString::fromUtf8(e.what())));
    }
    return 1;
}

int runUnlockUser(const QStringList& arguments)
{
    const QString name = optionValue(arguments, QStringLiteral("--unlock-user")).trimmed();
    if (name.isEmpty() || name.startsWith(QLatin1String("--"))) {
        console::error(QStringLiteral("Name the log-on to unlock: RidovAdedu --unlock-user NAME"));
        return 1;
    }
    try {
        logon::clsCurrentUser user;
        openConnection(user);
        console::print(QStringLiteral("Unlocking a log-on name of %1.").arg(logon::describeProfile(user.profile())));
        if (!administratorLogsOn(user, QStringLiteral("unlock log-on names")))
            return 1;
        if (logon::UserStore(user.SQLConnection()).clearFailures(name))
            console::print(QStringLiteral("The failed log-ons of %1 were cleared: it may log on again at once.").arg(name));
        else
            console::print(QStringLiteral("%1 had no failed log-ons to clear.").arg(name));
        return 0;
    } catch (const Cancelled&) {
        console::error(QStringLiteral("Input ended. Nothing was unlocked."));
    } catch (const logon::LogonError& e) {
        console::error(e.message() + QStringLiteral(" Nothing was unlocked."));
    } catch (const std::exception& e) {
        console::error(QStringLiteral("Nothing was unlocked: %1").arg(QString::fromUtf8(e.what())));
    }
    return 1;
}

int runInstallSchema(const QStringList& arguments)
{
    const QString role = optionValue(arguments, QStringLiteral("--role")).trimmed();
    try {
        db::ConnectionProfile profile = logon::loadProfile();
        db::Connection conn;
        try {
            conn.open(profile);
        } catch (const db::DbError& e) {
            if (profile.backend != db::Backend::PostgreSQL)
                throw;
            console::error(QStringLiteral("The database cannot be opened: %1").arg(e.message()));
            profile.password = askSecret(QStringLiteral("Database password for %1: ").arg(profile.user));
            conn.open(profile);
        }
        console::print(QStringLiteral("Installing the schema of %1.").arg(logon::describeProfile(profile)));
        if (!role.isEmpty() && profile.backend != db::Backend::PostgreSQL)
            console::print(QStringLiteral("The embedded database has no roles: --role is not used."));
        const server::SchemaStatus before = server::schemaStatus(conn);
        const server::InstallReport r = server::installSchema(conn, role);
        for (const QString& step : r.stepsApplied)
            console::print(QStringLiteral("Upgrade step %1 was applied.").arg(step));
        if (r.wasEmpty)
            console::print(QStringLiteral("The database was empty: schema version %1 is installed.").arg(r.version));
        else if (before.state == server::SchemaStatus::Current)
            console::print(QStringLiteral("The database was already at schema version %1: nothing was missing.").arg(r.version));
        else if (r.previousVersion.isEmpty())
            console::print(QStringLiteral("The database had no schema version (an earlier program): it is now at version %1.")
                               .arg(r.version));
        else
            console::print(QStringLiteral("The database was at schema version %1: it is now at version %2.")
                               .arg(r.previousVersion, r.version));
        if (conn.backend() == db::Backend::PostgreSQL) {
            if (r.workstationRole.isEmpty())
                console::print(QStringLiteral("No group role for the workstations' logins is named yet: run the command "
                                              "again with --role NAME to give one the rights a workstation needs."));
            else
                console::print(QStringLiteral("The group role %1 has the rights a workstation needs; give each workstation "
                                              "login that role (CREATE ROLE name LOGIN PASSWORD '...' IN ROLE %1).")
                                   .arg(r.workstationRole));
        }
        return 0;
    } catch (const Cancelled&) {
        console::error(QStringLiteral("Input ended. Nothing was installed."));
    } catch (const std::exception& e) {
        console::error(QStringLiteral("The schema was not installed: %1").arg(QString::fromUtf8(e.what())));
    }
    return 1;
}
