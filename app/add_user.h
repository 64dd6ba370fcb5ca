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

namespace logon { class clsCurrentUser; }

// What the administrator's commands share.
namespace admincli {
// Input that ends.
struct Cancelled {};
// A line, trimmed, or a secret read without echo; Cancelled when input ends.
QString ask(const QString& prompt);
QString askSecret(const QString& prompt);
// Opens the saved connection; asks for the database password when the
// PostgreSQL server wants one that its client does not know.
void openConnection(logon::clsCurrentUser& user);
// The administrator's log-on at the command line; false (with the reason told) when refused.
bool administratorLogsOn(logon::clsCurrentUser& user, const QString& task);
} // namespace admincli
