#pragma once
#include "db/profile.h"

#include <QString>

// The connection profile of the log-on component, kept in the user's
// settings. The password is never written: it is typed at log-on or taken
// from the PostgreSQL client's own password sources, and held in memory only.
namespace logon {

// The embedded database's default data folder: "data" under the program's
// application-data folder.
QString defaultDataFolder();
db::ConnectionProfile loadProfile();
// Whether the log-on dialog saved a connection on this workstation.
bool profileSaved();
void saveProfile(const db::ConnectionProfile& profile);
// A one-line description for the log-on dialog.
QString describeProfile(const db::ConnectionProfile& profile);

} // namespace logon
