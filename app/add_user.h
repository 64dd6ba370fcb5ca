#pragma once
#include <QStringList>

// The administrator's command-line tasks. Each returns the process exit code.

// RidovAdedu --add-user: an administrator adds a user of the program.
int runAddUser(const QStringList& arguments);
// RidovAdedu --unlock-user NAME: an administrator clears the failed log-ons of a name.
int runUnlockUser(const QStringList& arguments);
// RidovAdedu --install-schema [--role NAME]: installs or upgrades the schema of
// the saved connection's database and says what it did; on PostgreSQL it
// grants a workstation's rights to the group role NAME (or the one named before).
int runInstallSchema(const QStringList& arguments);

#include "db/profile.h"

// RidovAdedu --help: the commands and their options, printed without a
// window or a data folder.
int runHelp();

namespace db { class Connection; }
namespace logon { class clsCurrentUser; }

// What the administrator's commands share.
namespace admincli {
// Input that ends.
struct Cancelled {};
// A line, trimmed, or a secret read without echo; Cancelled when input ends.
QString ask(const QString& prompt);
QString askSecret(const QString& prompt);
// The database a command works on: --data-folder DIR (the embedded
// database), or the server of --host, --port, --database and --user, what
// they leave out taken from the PGHOST, PGPORT, PGDATABASE, PGUSER and
// PGPASSWORD variables; with none of them the connection saved by the
// log-on dialog, or, when none was saved, the server of the variables, or
// else the embedded database.
db::ConnectionProfile commandProfile(const QStringList& arguments);
// Opens the profile's database as the login it names; asks for that
// login's password, without an alarm, when the server wants one that its
// client does not know.
void openAsOwner(db::Connection& conn, db::ConnectionProfile& profile);
// Opens the command's connection (commandProfile); on PostgreSQL the
// administrator connects as his own login when he logs on.
void openConnection(logon::clsCurrentUser& user, const QStringList& arguments);
// The administrator's log-on at the command line; false (with the reason told) when refused.
bool administratorLogsOn(logon::clsCurrentUser& user, const QString& task);
} // namespace admincli
