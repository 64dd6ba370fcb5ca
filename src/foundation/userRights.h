#pragma once
#include <QString>
#include <QStringList>

namespace db { class Connection; }
namespace logon { struct UserRecord; }

// Users' rights in the program: the right codes per department in
// PASSWORD..TBPASSWORDMAIN and the access codes in `access`.

// True when the employee (code trimmed) may open the user and system
// settings: a right-code row for department "FA", "56" or "00" whose two
// right codes are both "A" or "S".
bool HasUserSettingsRights(db::Connection& conn, const QString& employeeCode);

// Writes (or replaces) the user's right codes for a department. The full name,
// written "Last name, First name Middle name", fills the name columns.
void SetRightCodes(db::Connection& conn, const QString& employeeCode, const QString& departmentId,
                   const QString& rightCode1, const QString& rightCode2, const QString& fullName);
// A user of the program who is not yet in the hospital's employee list
// (vw_Emp) is added to it as an active employee with that full name; an
// employee already there is left as the personnel system keeps it.
void RegisterAsEmployee(db::Connection& conn, const QString& employeeCode, const QString& fullName);
// The access codes of a kind of work, as --add-user offers them: an officer
// holds every code of the catalogue; a clerk the daily work (purchase
// request slips and their list's New, Edit and Print, orders, receiving,
// the asset register, issuances, gate passes, property acknowledgements,
// reports); a requester his requests window's list: New, Edit and Print.
enum class AccessSet { None, Officer, Clerk, Requester };
QStringList accessCodesOf(AccessSet set); // empty for None and Officer (every code)
// Grants the set's codes, leaving the user's other codes as they are.
void GrantAccessSet(db::Connection& conn, const QString& employeeCode, AccessSet set);
// Grants every access code of the catalogue.
void GrantAllAccessCodes(db::Connection& conn, const QString& employeeCode);
// The first administrator of a new installation: right codes "A"/"A" for
// department "FA" and every access code; registered as an employee.
void GrantFirstAdministrator(db::Connection& conn, const logon::UserRecord& user);
