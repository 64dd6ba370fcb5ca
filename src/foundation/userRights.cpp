/*
 * Reads and writes what a user may do, spread over right codes per department, single access codes
 * and the employee list. The granting functions can be repeated: they update or skip rows that
 * exist and insert those that do not. GrantFirstAdministrator() chains them for one user. No
 * transaction is opened here, so making several writes one unit is up to the caller.
 */
#include "foundation/userRights.h"

#include "db/connection.h"
#include "db/recordset.h"
#include "logon/userstore.h"

// Department and both right codes must fit in the same row; codes from two departments do not add
// up. One such row is enough.
bool HasUserSettingsRights(db::Connection& conn, const QString& employeeCode)
{
    const db::Recordset rs = conn.query(
        QStringLiteral("SELECT EMPLOYEEID FROM PASSWORD..TBPASSWORDMAIN WHERE EMPLOYEEID = ? "
                       "AND DepartmentID IN ('FA', '56', '00') "
                       "AND right_code1 IN ('A', 'S') AND right_code2 IN ('A', 'S')"),
        { employeeCode.trimmed() });
    return !rs.eof();
}

void SetRightCodes(db::Connection& conn, const QString& employeeCode, const QString& departmentId,
                   const QString& rightCode1, const QString& rightCode2, const QString& fullName)
{
    const QString name = fullName.trimmed();
    // The first comma splits the name: "Last, First Middle" gives "Last" and "First Middle".
    // Without a comma the whole text becomes the last name and the first name stays empty.
    const qsizetype comma = name.indexOf(',');
    const QString last = comma >= 0 ? name.left(comma).trimmed() : name;
    const QString first = comma >= 0 ? name.mid(comma + 1).trimmed() : QString();
    // An empty second code is stored as NULL, which the IN test of HasUserSettingsRights() does
    // not match.
    const QVariant rc2 = rightCode2.isEmpty() ? QVariant() : QVariant(rightCode2);
    const int changed = conn.execute(
        QStringLiteral("UPDATE PASSWORD..TBPASSWORDMAIN SET right_code1 = ?, right_code2 = ?, LastName = ?, FirstName = ? "
                       "WHERE EMPLOYEEID = ? AND DepartmentID = ?"),
        { rightCode1, rc2, last, first, employeeCode, departmentId });
    // No row changed means the user has none for this department yet, so one is added.
    if (changed == 0)
        conn.execute(QStringLiteral("INSERT INTO PASSWORD..TBPASSWORDMAIN "
                                    "(EMPLOYEEID, DepartmentID, right_code1, right_code2, LastName, FirstName) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     { employeeCode, departmentId, rightCode1, rc2, last, first });
}

void RegisterAsEmployee(db::Connection& conn, const QString& employeeCode, const QString& fullName)
{
    const QString code = employeeCode.trimmed();
    // An empty code or an employee already listed ends the call, so existing names are not
    // overwritten.
    if (code.isEmpty() ||
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM tbHREmployee WHERE EmpNum = ?"), { code }).toLongLong() > 0)
        return;
    const QString name = fullName.trimmed();
    const qsizetype comma = name.indexOf(',');
    const QString last = comma >= 0 ? name.left(comma).trimmed() : name;
    const QString first = comma >= 0 ? name.mid(comma + 1).trimmed() : QString();
    // Each name part is cut to 60 characters. A middle name stays within FirstName, because the
    // text after the comma is not split further.
    conn.execute(QStringLiteral("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode) "
                                "VALUES (?, ?, ?, ?, '1')"),
                 { code, last.left(60), first.left(60), QString() });
}

void GrantAllAccessCodes(db::Connection& conn, const QString& employeeCode)
{
    // The update switches on the codes the user already has a row for; the insert then adds only
    // the catalogue codes without one, so no code gets a second row.
    conn.execute(QStringLiteral("UPDATE access SET CanAccess = '1' WHERE UserID = ?"), { employeeCode });
    conn.execute(QStringLiteral("INSERT INTO access (UserID, AccessID, CanAccess) "
                                "SELECT ?, t.AccessID, '1' FROM ACCESSTYPES t "
                                "WHERE NOT EXISTS (SELECT 1 FROM access a WHERE a.UserID = ? AND a.AccessID = t.AccessID)"),
                 { employeeCode, employeeCode });
}

QStringList accessCodesOf(AccessSet set)
{
    switch (set) {
    case AccessSet::Clerk:
        return { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                 QStringLiteral("13"), QStringLiteral("21"), QStringLiteral("23"), QStringLiteral("24"),
                 QStringLiteral("26"), QStringLiteral("32") };
    case AccessSet::Requester:
        return { QStringLiteral("23"), QStringLiteral("24"), QStringLiteral("26") };
    // Both give an empty list with opposite meanings, no code and every code, so a caller has to
    // tell them apart by the set itself.
    case AccessSet::None:
    case AccessSet::Officer:
        break;
    }
    return {};
}

void GrantAccessSet(db::Connection& conn, const QString& employeeCode, AccessSet set)
{
    // Handled before the loop, because accessCodesOf() returns nothing for an officer and the loop
    // would grant nothing.
    if (set == AccessSet::Officer) {
        GrantAllAccessCodes(conn, employeeCode);
        return;
    }
    for (const QString& code : accessCodesOf(set))
        if (conn.execute(QStringLiteral("UPDATE access SET CanAccess = '1' WHERE UserID = ? AND AccessID = ?"),
                         { employeeCode, code }) == 0)
            conn.execute(QStringLiteral("INSERT INTO access (UserID, AccessID, CanAccess) VALUES (?, ?, '1')"),
                         { employeeCode, code });
}

void GrantFirstAdministrator(db::Connection& conn, const logon::UserRecord& user)
{
    // "A"/"A" in department "FA" is a row that HasUserSettingsRights() accepts.
    SetRightCodes(conn, user.employeeCode, QStringLiteral("FA"), QStringLiteral("A"), QStringLiteral("A"), user.fullName);
    GrantAllAccessCodes(conn, user.employeeCode);
    RegisterAsEmployee(conn, user.employeeCode, user.fullName);
}
