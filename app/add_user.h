#pragma once
#include <QStringList>

// RidovAdedu --add-user: an administrator adds a user of the program at the
// command line. Returns the process exit code.
int runAddUser(const QStringList& arguments);

namespace logon { class clsCurrentUser; }

// Shared by the command-line tasks. Input that ends throws AdminConsoleCancelled.
struct AdminConsoleCancelled {};
QString askAtConsole(const QString& prompt);
QString askSecretAtConsole(const QString& prompt);
// Opens the saved connection; asks for the database password when the
// PostgreSQL server wants one that its client does not know.
void openSavedConnection(logon::clsCurrentUser& user);
// Asks for an administrator's log-on; false, with the reason told, when it is refused.
bool logOnAdministrator(logon::clsCurrentUser& user);
