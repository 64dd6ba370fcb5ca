#include "add_user.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "foundation/userRights.h"
#include "logon/clsCurrentUser.h"
#include "logon/connectionprofile.h"
#include "logon/console.h"
#include "logon/userstore.h"

namespace console = logon::console;

namespace {

using Cancelled = AdminConsoleCancelled;

} // namespace

QString askAtConsole(const QString& prompt)
{
    const auto v = console::readLine(prompt);
    if (!v)
        throw Cancelled{};
    return v->trimmed();
}

QString askSecretAtConsole(const QString& prompt)
{
    const auto v = console::readSecret(prompt);
    if (!v)
        throw Cancelled{};
    return *v;
}

void openSavedConnection(logon::clsCurrentUser& user)
{
    db::ConnectionProfile profile = logon::loadProfile();
    try {
        user.connect(profile);
        return;
    } catch (const db::DbError& e) {
        if (profile.backend != db::Backend::PostgreSQL)
            throw;
        console::error(QStringLiteral("The database cannot be opened: %1").arg(e.message()));
    }
    profile.password = askSecretAtConsole(QStringLiteral("Database password for %1: ").arg(profile.user));
    user.connect(profile);
}

bool logOnAdministrator(logon::clsCurrentUser& user)
{
    if (logon::UserStore(user.connection()).isEmpty()) {
        console::error(QStringLiteral("This database has no administrator yet. Start the program once to set it up."));
        return false;
    }
    const QString adminLogin = askAtConsole(QStringLiteral("Administrator's log-on name: "));
    const QString adminPassword = askSecretAtConsole(QStringLiteral("Administrator's password: "));
    const logon::CheckResult r = user.logOn(adminLogin, adminPassword);
    if (r != logon::CheckResult::Accepted) {
        console::error(logon::clsCurrentUser::refusalText(r));
        return false;
    }
    if (!user.user().isAdmin) {
        console::error(QStringLiteral("Only an administrator may do this."));
        return false;
    }
    return true;
}

namespace {

QString ask(const QString& prompt) { return askAtConsole(prompt); }
QString askSecret(const QString& prompt) { return askSecretAtConsole(prompt); }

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
        openSavedConnection(user);
        console::print(QStringLiteral("Adding a user to %1.").arg(logon::describeProfile(user.profile())));
        if (!logOnAdministrator(user))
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
        t.commit();
        console::print(QStringLiteral("User %1 (employee %2) was added with right codes \"%3\"/\"%4\" for department FA.")
                           .arg(added.loginName, added.employeeCode, rc1, rc2));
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
