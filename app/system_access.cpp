/*
 * Runs one console dialogue from logon to commit: it connects, has an administrator log on, reads
 * the reserved user ID and the code, and stores the ID with a hash of the code. Each refusal
 * returns 1 before the transaction begins, and exceptions derived from std::exception end as a
 * printed message and 1.
 */
#include "system_access.h"

#include "add_user.h"
#include "db/connection.h"
#include "logon/clsCurrentUser.h"
#include "logon/connectionprofile.h"
#include "logon/console.h"
#include "logon/passwordhash.h"
#include "shell/settings_data.h"

namespace console = logon::console;

int runSetSystemAccess(const QStringList& arguments)
{
    try {
        logon::clsCurrentUser user;
        admincli::openConnection(user, arguments);
        console::print(QStringLiteral("Setting the system access of %1.").arg(logon::describeProfile(user.profile())));
        if (!admincli::administratorLogsOn(user, QStringLiteral("set the system access")))
            return 1;
        const QString reserved = admincli::ask(QStringLiteral("Reserved user ID that reveals the System tab: "));
        const QString code = admincli::askSecret(QStringLiteral("Administrator code for the program settings: "));
        // The && skips the second prompt when the console is not interactive, so piped input
        // supplies the code once.
        if (console::isInteractive() && admincli::askSecret(QStringLiteral("Administrator code again: ")) != code) {
            console::error(QStringLiteral("The two codes differ. Nothing was changed."));
            return 1;
        }
        // Two empty codes match each other above, so this test is what keeps an empty code from
        // being stored.
        if (reserved.isEmpty() || code.isEmpty()) {
            console::error(QStringLiteral("Enter both the reserved user ID and the administrator code. Nothing was changed."));
            return 1;
        }
        db::Connection& conn = user.SQLConnection();
        db::Transaction t(conn);
        settingsdata::setSystemAccess(conn, reserved, logon::hashPassword(code));
        // Success is printed only after the commit returns; if it throws, the handler below
        // reports the failure instead.
        t.commit();
        console::print(QStringLiteral("The reserved user ID and the administrator code were saved."));
        return 0;
    } catch (const admincli::Cancelled&) {
        console::error(QStringLiteral("Input ended. Nothing was changed."));
    } catch (const std::exception& e) {
        console::error(QStringLiteral("Nothing was changed: %1").arg(QString::fromUtf8(e.what())));
    }
    return 1;
}
