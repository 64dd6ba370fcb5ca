/*
 * Runs the administrator's tasks at the command line: adding a user, unlocking a log-on name,
 * installing the schema and printing the usage text. The tasks that touch a database settle first
 * on a connection profile taken from the options, the environment or the saved settings. Adding
 * and unlocking then go through openConnection, administratorLogsOn and the work itself, in that
 * order, because on PostgreSQL the connection is made only as the administrator logs on.
 * Installing opens its own connection as the profile's login and asks for no administrator. Input
 * that ends travels up as Cancelled, and the task's handlers turn it, like other exceptions, into
 * a message and exit code 1.
 */
#include "add_user.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "foundation/userRights.h"
#include "logon/clsCurrentUser.h"
#include "logon/connectionprofile.h"
#include "logon/console.h"
#include "logon/serverlogin.h"
#include "logon/userstore.h"
#include "server/schema.h"

#include <QDateTime>
#include <QHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace console = logon::console;

namespace admincli {

// An empty line comes back as an empty string; only input that has ended throws. Callers test for
// emptiness themselves where an answer is required.
QString ask(const QString& prompt)
{
    const auto v = console::readLine(prompt);
    if (!v)
        throw Cancelled{};
    return v->trimmed();
}

// Unlike ask, this returns the text untrimmed, since a blank at either end may belong to the
// password.
QString askSecret(const QString& prompt)
{
    const auto v = console::readSecret(prompt);
    if (!v)
        throw Cancelled{};
    return *v;
}

// Looks in a fixed order: a data folder, then a server named by options, then the saved profile,
// and without a saved one the server variables. It only fills the profile; nothing is opened here.
db::ConnectionProfile commandProfile(const QStringList& arguments)
{
    // Takes the argument that follows the first occurrence of the name. An option at the very end
    // of the line has no value and counts as absent.
    const auto option = [&](const char* name) {
        const qsizetype i = arguments.indexOf(QLatin1String(name));
        return i >= 0 && i + 1 < arguments.size() ? arguments[i + 1] : QString();
    };
    db::ConnectionProfile p;
    // A folder wins at once: server options beside it are not looked at.
    if (const QString folder = option("--data-folder"); !folder.isEmpty()) {
        p.backend = db::Backend::SQLite;
        p.dataFolder = folder;
        return p;
    }
    const QString host = option("--host"), port = option("--port"), database = option("--database"), user = option("--user");
    // One server option is enough to leave the saved profile aside. With only "--port 5433", the
    // host, database and user are taken from the variables. Without any of the four options a
    // saved profile wins, and the variables are not consulted.
    if (!host.isEmpty() || !port.isEmpty() || !database.isEmpty() || !user.isEmpty() || !logon::profileSaved()) {
        // The server named here, and what the options leave out from the
        // PostgreSQL client's own variables.
        const QString envDatabase = qEnvironmentVariable("PGDATABASE"), envHost = qEnvironmentVariable("PGHOST");
        // With no option given this is reached only when no profile was saved. PGDATABASE or
        // PGHOST must then be set for a server to be meant; PGPORT or PGUSER alone does not lead
        // to one.
        if (database.isEmpty() && host.isEmpty() && port.isEmpty() && user.isEmpty() && envDatabase.isEmpty()
            && envHost.isEmpty())
            return logon::loadProfile(); // a workstation of its own: the embedded database
        p.backend = db::Backend::PostgreSQL;
        p.host = host.isEmpty() ? envHost : host;
        // toInt gives 0 for an empty or non-numeric text, so a port that nobody named enters the
        // profile as 0.
        p.port = (port.isEmpty() ? qEnvironmentVariable("PGPORT") : port).toInt();
        p.database = database.isEmpty() ? envDatabase : database;
        // The last resort when neither the option nor the variable names a database, so a server
        // profile built here always carries a database name.
        if (p.database.isEmpty())
            p.database = QStringLiteral("ridovadedu");
        p.user = user.isEmpty() ? qEnvironmentVariable("PGUSER") : user;
        // No option exists for the password. When the variable is empty, openAsOwner can still ask
        // for it.
        p.password = qEnvironmentVariable("PGPASSWORD");
        return p;
    }
    return logon::loadProfile();
}

// Tries the profile as it stands and, after one particular refusal, once more with a typed
// password. That password is stored in the caller's profile, which is why it is passed by
// reference. Cancelled from the prompt passes through to the caller.
void openAsOwner(db::Connection& conn, db::ConnectionProfile& profile)
{
    try {
        conn.open(profile);
        return;
    } catch (const db::DbError& e) {
        // A server that wants a password its client does not know asks for
        // it; anything else is the error.
        if (profile.backend != db::Backend::PostgreSQL || !profile.password.isEmpty()
            || logon::serverRefusal(e) != logon::ServerRefusal::WrongPassword)
            throw;
    }
    // Without a user in the profile there is no login to show, so the prompt speaks of the
    // database's owner instead.
    profile.password = askSecret(QStringLiteral("Password of %1 on the server: ")
                                     .arg(profile.user.isEmpty() ? QStringLiteral("the database's owner") : profile.user));
    // This second attempt stands outside the try block: a wrong typed password is not asked for
    // again, and its error goes to the caller.
    conn.open(profile);
}

// The backends part here. The embedded database is connected now, while for a server only the
// profile is handed over, so code that runs before the log-on must not count on a server
// connection.
void openConnection(logon::clsCurrentUser& user, const QStringList& arguments)
{
    db::ConnectionProfile profile = commandProfile(arguments);
    if (profile.backend == db::Backend::PostgreSQL) {
        // The administrator connects as his own login when he logs on.
        user.useProfile(profile);
        return;
    }
    user.connect(profile);
}

// Expects openConnection to have run. The log-on itself is decided by logOn, and only an accepted
// user is tested for isAdmin, so somebody with a valid password but no administrator's rights is
// still turned away. Cancelled from the prompts passes through to the command.
bool administratorLogsOn(logon::clsCurrentUser& user, const QString& task)
{
    // The backend is tested first on purpose: on PostgreSQL the administrator has not connected
    // yet, and the short circuit keeps the user store from being asked there.
    if (user.profile().backend != db::Backend::PostgreSQL && logon::UserStore(user.connection()).isEmpty()) {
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
        // The task completes the sentence, so callers pass a verb phrase: "add users" gives "Only
        // an administrator may add users."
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
    // An option at the end of the list counts as absent. The value is returned as typed; the
    // callers trim it.
    const qsizetype i = arguments.indexOf(option);
    return i >= 0 && i + 1 < arguments.size() ? arguments[i + 1] : QString();
}

// Brings a typed code into the form that runAddUser compares: " s " becomes "S". The length is
// measured after trimming, and a sixth character throws LogonError, which the caller reports. An
// empty code passes, because only the first of the two codes is required.
QString rightCode(const QString& typed)
{
    const QString code = typed.trimmed().toUpper();
    if (code.size() > 5)
        throw logon::LogonError(QStringLiteral("A right code has at most 5 characters."));
    return code;
}

} // namespace

// Gathers and checks all input before the transaction begins, so a refusal or ended input up to
// that point has written nothing of the new user. The four writes then share one transaction, and
// commit is reached only when each of them has returned without throwing.
int runAddUser(const QStringList& arguments)
{
    try {
        logon::clsCurrentUser user;
        openConnection(user, arguments);
        console::print(QStringLiteral("Adding a user to %1.").arg(logon::describeProfile(user.profile())));

        // The reason was already told by administratorLogsOn, so only the exit code is left to
        // give.
        if (!administratorLogsOn(user, QStringLiteral("add users")))
            return 1;

        logon::UserRecord added;
        added.loginName = ask(QStringLiteral("New user's log-on name: "));
        added.employeeCode = ask(QStringLiteral("Employee code: "));
        added.fullName = ask(QStringLiteral("Full name (Last name, First name Middle name): "));
        const QString password = askSecret(QStringLiteral("Password: "));
        // The repetition guards against typing errors and is asked only at an interactive console.
        // The test of isInteractive must come first: otherwise a script that feeds the answers
        // would have to supply the password twice.
        if (console::isInteractive() && askSecret(QStringLiteral("Password again: ")) != password) {
            console::error(QStringLiteral("The two passwords differ. No user was added."));
            return 1;
        }
        // An empty text means that the data passed; anything else is a sentence to show. Checking
        // here spares the administrator the remaining questions.
        const QString problem = logon::UserStore::validateNewUser(added, password);
        if (!problem.isEmpty()) {
            console::error(problem + QStringLiteral(" No user was added."));
            return 1;
        }
        const QString rc1 = rightCode(ask(QStringLiteral("Right code 1 for department FA (F for a requester): ")));
        const QString rc2 = rightCode(ask(QStringLiteral("Right code 2 for department FA: ")));
        // rightCode has already trimmed the answer, so a line of blanks counts as missing too. The
        // second code may stay empty.
        if (rc1.isEmpty()) {
            console::error(QStringLiteral("Enter right code 1. No user was added."));
            return 1;
        }
        // The access codes of his work; the set his right codes suggest when
        // nothing is typed.
        const bool settings = (rc1 == QLatin1String("A") || rc1 == QLatin1String("S"))
                              && (rc2 == QLatin1String("A") || rc2 == QLatin1String("S"));
        // F as the first code suggests requester whatever the second is. A with S suggests
        // officer, since both codes must be A or S for that. A with an empty second code suggests
        // clerk, as does any other pair.
        const QString suggested = rc1 == QLatin1String("F") ? QStringLiteral("requester")
                                  : settings                ? QStringLiteral("officer")
                                                            : QStringLiteral("clerk");
        // Reads the line directly and not through ask, so input that ends here takes the
        // suggestion instead of cancelling. A script may therefore leave out this last answer.
        const std::optional<QString> typedSet =
            console::readLine(QStringLiteral("Access codes: officer, clerk, requester or none [%1]: ").arg(suggested));
        // Lower case lets "Officer" match the keys of the table below.
        const QString setName = typedSet && !typedSet->trimmed().isEmpty() ? typedSet->trimmed().toLower() : suggested;
        static const QHash<QString, AccessSet> sets{ { QStringLiteral("officer"), AccessSet::Officer },
                                                     { QStringLiteral("clerk"), AccessSet::Clerk },
                                                     { QStringLiteral("requester"), AccessSet::Requester },
                                                     { QStringLiteral("none"), AccessSet::None } };
        // Must come before sets.value is used: for an unknown key QHash would return a
        // default-constructed AccessSet without complaint, and a typing error would pass as a
        // choice.
        if (!sets.contains(setName)) {
            console::error(QStringLiteral("Choose officer, clerk, requester or none. No user was added."));
            return 1;
        }

        db::Connection& conn = user.SQLConnection();
        // Ties the log-on, the right codes, the employee entry and the access codes together, so
        // that a failure in a later call does not leave a user with only part of them.
        db::Transaction t(conn);
        logon::UserStore(conn).addUser(added, password);
        SetRightCodes(conn, added.employeeCode, QStringLiteral("FA"), rc1, rc2, added.fullName);
        RegisterAsEmployee(conn, added.employeeCode, added.fullName);
        GrantAccessSet(conn, added.employeeCode, sets.value(setName));
        // Success is told only after the commit, because the commit itself may still throw.
        t.commit();
        console::print(QStringLiteral("User %1 (employee %2) was added with right codes \"%3\"/\"%4\" for department FA.")
                           .arg(added.loginName, added.employeeCode, rc1, rc2));
        // The order of the cases matters: an officer gets one short sentence in place of a list,
        // and an empty list is caught before the last sentence would end with nothing after its
        // colon.
        const QStringList codes = accessCodesOf(sets.value(setName));
        console::print(setName == QLatin1String("officer") ? QStringLiteral("He holds every access code (an officer's).")
                       : codes.isEmpty()                    ? QStringLiteral("He holds no access code yet.")
                                                            : QStringLiteral("He holds the access codes of a %1: %2.")
                                                                  .arg(setName, codes.join(QStringLiteral(", "))));
        // The login's name on a server is built from the log-on name and the database, so it is
        // told here in full.
        if (conn.backend() == db::Backend::PostgreSQL)
            console::print(QStringLiteral("The user logs on with his own login of the server, %1.")
                               .arg(logon::serverLoginName(added.loginName, user.profile().database)));
        return 0;
    } catch (const Cancelled&) {
        console::error(QStringLiteral("Input ended. No user was added."));
    } catch (const logon::LogonError& e) {
        // Caught ahead of std::exception so that the log-on component's own sentence is shown,
        // with the outcome added to it.
        console::error(e.message() + QStringLiteral(" No user was added."));
    } catch (const std::exception& e) {
        console::error(QStringLiteral("No user was added: %1").arg(QString::fromUtf8(e.what())));
    }
    // Each handler above falls through to this failure code after telling its reason.
    return 1;
}

// main calls this before it creates an application object, so nothing here may depend on one. A
// command added to main or an option added to commandProfile needs its line in this text as well.
int runHelp()
{
    console::print(QStringLiteral(
        "usage: RidovAdedu [COMMAND [OPTION]...]\n"
        "Without a command the program starts with its log-on dialog.\n"
        "\n"
        "Commands:\n"
        "  --install-schema [--role GROUP] [--passwords-file FILE]\n"
        "                       installs or upgrades the database's schema (the database owner's task);\n"
        "                       on a server, grants the rights to the group GROUP and its GROUP_admin\n"
        "  --add-user           an administrator adds a user: log-on, right codes and access codes\n"
        "  --unlock-user NAME   an administrator clears the failed log-ons of NAME (embedded database)\n"
        "  --set-system-access  an administrator sets the reserved user ID and the administrator code\n"
        "  --import TABLE FILE  an administrator imports a file into a table of the hospital's systems\n"
        "  --render-report FILE --pdf OUT [--param VALUE]... [--title TEXT] [--data-folder DIR]\n"
        "                       renders a report file to PDF\n"
        "  --help               shows this text\n"
        "\n"
        "The database of a command:\n"
        "  --data-folder DIR    the embedded database in DIR\n"
        "  --host HOST --port PORT --database NAME --user LOGIN\n"
        "                       a PostgreSQL server; what the options leave out comes from PGHOST,\n"
        "                       PGPORT, PGDATABASE, PGUSER and PGPASSWORD\n"
        "  (none)               the connection saved by the log-on dialog; when none was saved, the\n"
        "                       server of the PG variables, or else the embedded database"));
    return 0;
}

// Changes something only in the embedded database. The name is checked before a connection is
// opened, and a server gets its explanation before an administrator has to log on.
int runUnlockUser(const QStringList& arguments)
{
    const QString name = optionValue(arguments, QStringLiteral("--unlock-user")).trimmed();
    // A value that begins with two dashes is the next option and not a name: "--unlock-user
    // --data-folder DIR" gets the usage line.
    if (name.isEmpty() || name.startsWith(QLatin1String("--"))) {
        console::error(QStringLiteral("Name the log-on to unlock: RidovAdedu --unlock-user NAME"));
        return 1;
    }
    try {
        logon::clsCurrentUser user;
        openConnection(user, arguments);
        console::print(QStringLiteral("Unlocking a log-on name of %1.").arg(logon::describeProfile(user.profile())));
        // Having nothing to unlock is no failure, so this ends with 0.
        if (user.profile().backend == db::Backend::PostgreSQL) {
            console::print(QStringLiteral("On the server the server checks the passwords and the program counts no failed "
                                          "log-ons: there is nothing to unlock. The README says how the server delays "
                                          "a log-on after a wrong password (auth_delay)."));
            return 0;
        }
        if (!administratorLogsOn(user, QStringLiteral("unlock log-on names")))
            return 1;
        // The result tells whether there was anything to clear. Both answers end with 0, so a
        // repeated call succeeds too.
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

// Opens the database as the profile's login, lets server::installSchema do the work and reports
// from what it returns. The two callbacks and the final report share passwordsFile:
// keepOneTimeLogins sets it, dropOneTimeLogins clears it, and the report prints where the list
// lies.
int runInstallSchema(const QStringList& arguments)
{
    const QString role = optionValue(arguments, QStringLiteral("--role")).trimmed();
    const QString passwordsOption = optionValue(arguments, QStringLiteral("--passwords-file")).trimmed();
    QString passwordsFile;
    try {
        db::ConnectionProfile profile = commandProfile(arguments);
        console::print(QStringLiteral("Installing the schema of %1.").arg(logon::describeProfile(profile)));
        db::Connection conn;
        // May put a typed password into profile, which is therefore not const.
        openAsOwner(conn, profile);
        if (!role.isEmpty() && profile.backend != db::Backend::PostgreSQL)
            console::print(QStringLiteral("The embedded database has no roles: --role is not used."));
        // Must be read before the installation, since afterwards a database that was already
        // current could not be told from one just upgraded.
        const server::SchemaStatus before = server::schemaStatus(conn);
        server::InstallOptions options;
        // The one-time passwords reach a file that only this account may
        // read before the logins are committed, so that none is lost.
        options.keepOneTimeLogins = [&](const QList<server::OneTimeLogin>& logins) {
            // The default name holds the database in lower case and the local time to the second,
            // so runs at different seconds get files of their own. It has no folder and so lands
            // in the working directory.
            passwordsFile = passwordsOption.isEmpty()
                                ? QStringLiteral("ridovadedu-one-time-passwords-%1-%2.txt")
                                      .arg(profile.database.toLower(),
                                           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")))
                                : passwordsOption;
            QFile f(passwordsFile);
            // NewOnly makes the open fail when the file exists, so an earlier list of passwords is
            // not overwritten. The permissions are given along with the creation and not set
            // afterwards, which would leave a moment with wider ones. Throwing is how the callback
            // tells the installer not to go on.
            if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                throw db::DbError(QStringLiteral("The one-time passwords cannot be written to %1: %2. No login was made.")
                                      .arg(passwordsFile, f.errorString()));
            QTextStream out(&f);
            out << "One-time passwords of the users of " << logon::describeProfile(profile)
                << ", to be changed at each user's first log-on:\n";
            for (const server::OneTimeLogin& l : logins)
                out << "    " << l.loginName << " (login " << l.serverLogin << "): " << l.password << "\n";
            out.flush();
            // Two steps are checked because the text passes two buffers: out.flush hands it to the
            // QFile, and f.flush writes it out. A full disk may show only in the second.
            if (f.error() != QFileDevice::NoError || !f.flush())
                throw db::DbError(QStringLiteral("The one-time passwords cannot be written to %1: %2. No login was made.")
                                      .arg(passwordsFile, f.errorString()));
        };
        // Undoes keepOneTimeLogins: the list it wrote is deleted and its name forgotten.
        options.dropOneTimeLogins = [&] {
            QFile::remove(passwordsFile);
            passwordsFile.clear();
        };
        // The callbacks hold references to locals of this function, so options must not be used
        // after it returns.
        const server::InstallReport r = server::installSchema(conn, role, options);
        for (const QString& step : r.stepsApplied)
            console::print(QStringLiteral("Upgrade step %1 was applied.").arg(step));
        // The cases run from the empty database to the ordinary upgrade. An empty previousVersion
        // has to be caught before the last case, which prints both versions.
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
            console::print(QStringLiteral("Each user logs on as his own login of the server (log-on name@%1). The group "
                                          "role %2 has the workstations' rights and %3 the administrators'; the program "
                                          "gives a new user's login its groups.")
                               .arg(profile.database.toLower(), r.workstationRole, r.administratorsRole));
            // The path is made absolute because the default name is relative to the working
            // directory, which the reader of the message may not know.
            if (!r.oneTimeLogins.isEmpty()) {
                console::print(QStringLiteral("The users' password hashes were removed. Each active user has a login with "
                                              "this one-time password, to be changed at the first log-on (also in %1, "
                                              "which only this account may read):")
                                   .arg(QDir::toNativeSeparators(QFileInfo(passwordsFile).absoluteFilePath())));
                for (const server::InstallReport::OneTimeLogin& l : r.oneTimeLogins)
                    console::print(QStringLiteral("    %1 (login %2): %3").arg(l.loginName, l.serverLogin, l.password));
            }
            for (const QString& notice : r.notices)
                console::print(notice);
        }
        return 0;
    } catch (const Cancelled&) {
        // The password prompt of openAsOwner comes before installSchema, so input that ends there
        // has changed nothing.
        console::error(QStringLiteral("Input ended. Nothing was installed."));
    } catch (const std::exception& e) {
        console::error(QStringLiteral("The schema was not installed: %1").arg(QString::fromUtf8(e.what())));
    }
    return 1;
}
