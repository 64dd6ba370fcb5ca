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
