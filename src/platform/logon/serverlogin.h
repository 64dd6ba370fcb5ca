#pragma once
// On PostgreSQL each user of the program is a login role of the server: the
// server checks the password (SCRAM) and the login's groups give its rights.
// The user store keeps no password or hash there.
#include "db/dberror.h"
#include "logon/userstore.h"

#include <QString>
#include <functional>

namespace db { class Connection; }

namespace logon {

// The server login of a user of the program: the log-on key and the
// database, "clerk@ridovadedu", so that two databases of one server keep
// their people apart.
QString serverLoginName(const QString& loginName, const QString& database);

// The group roles a new login is given, told by the program's schema.
struct ServerGroups {
    QString workstation;
    QString administrators;
};
using ServerGroupsHook = std::function<ServerGroups(db::Connection&)>;
void setServerGroupsHook(ServerGroupsHook hook);
// The groups of the connection's database; throws LogonError when there are none.
ServerGroups serverGroups(db::Connection& conn);

// Creates the user's login in the caller's transaction through the server's
// login function (password.ra_create_login, which only the administrators'
// group and the installing account may run), its password set as a SCRAM
// verifier computed here (the password is in no statement, log or message),
// in the workstation group, and for an administrator in the administrators'
// group as well. An inactive or locked user's login may not log on. With
// `mustChange` the login is marked: it belongs to no group, and can do
// nothing but set its password, until it has. Throws LogonError when the
// server has such a login already or the name is too long for one.
void createServerLogin(db::Connection& conn, const UserRecord& user, const QString& password, bool mustChange);
// Sets a new password of the connection's own login and clears the mark
// that asked for it (password.ra_change_own_password).
void changeOwnServerPassword(db::Connection& conn, const QString& newPassword);
// True when the connection's login is marked to change its password.
bool serverPasswordChangeRequired(db::Connection& conn);

// What a refused connection means for the log-on, from the error's kind and
// SQLSTATE: a wrong password or an unknown login (28P01, or no password
// given where the server asked for one), a login that may not log in (28000).
enum class ServerRefusal { None, WrongPassword, NotPermitted };
ServerRefusal serverRefusal(const db::DbError& error);

} // namespace logon
