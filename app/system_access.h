#pragma once
#include <QStringList>

// RidovAdedu --set-system-access: an administrator sets the reserved user ID
// that reveals the System tab of the user settings and the administrator
// code that unlocks the program settings. Returns the process exit code.
int runSetSystemAccess(const QStringList& arguments);
