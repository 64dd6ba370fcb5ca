#pragma once
#include <QStringList>

// RidovAdedu --add-user: an administrator adds a user of the program at the
// command line. Returns the process exit code.
int runAddUser(const QStringList& arguments);
