/*
 * Lists, numbers and saves departments and the sections below them. New codes come from the shared
 * numbering in codes.cpp, so an insert should run inside the transaction that commits it; the
 * numbering lock then covers both the reading of the highest code and the insert. Texts are
 * trimmed before they are stored.
 */
#include "masters/department_data.h"

#include "masters/codes.h"

namespace masters {

db::Recordset departmentList(db::Connection& c, const QString& text)
{
    return c.callProcedure(QStringLiteral("spFA_SearchBuildPDepartment"), { text });
}

db::Recordset sectionList(db::Connection& c, const QString& text)
{
    return c.callProcedure(QStringLiteral("spFA_SearchBuildDepartment"), { text });
}

QString nextDepartmentCode(db::Connection& c)
{
    // No width is given, so codes are not zero-filled: 9 is followed by "10".
    return nextCode(c, QStringLiteral("tbFAParentDepartment"), QStringLiteral("PDeptID"));
}

QString nextSectionCode(db::Connection& c) { return nextCode(c, QStringLiteral("tbFADepartment"), QStringLiteral("DeptID")); }

QString insertDepartment(db::Connection& c, const Department& d)
{
    // The code is taken again here, whatever was proposed on screen, since another workstation may
    // have used that one meanwhile. The `id` in `d` is not read.
    const QString id = nextDepartmentCode(c);
    c.execute(QStringLiteral("INSERT INTO tbFAParentDepartment (PDeptID, PDept, PDeptHeadID, Status, PayrollDeptID) "
                             "VALUES (?, ?, ?, ?, '')"),
              { id, d.name.trimmed(), d.headId.trimmed(), d.active ? 1 : 0 });
    return id;
}

int updateDepartment(db::Connection& c, const Department& d)
{
    // The payroll link is blanked on an update as well as on an insert.
    return c.execute(QStringLiteral("UPDATE tbFAParentDepartment SET PDept = ?, PDeptHeadID = ?, Status = ?, "
                                    "PayrollDeptID = '' WHERE PDeptID = ?"),
                     { d.name.trimmed(), d.headId.trimmed(), d.active ? 1 : 0, d.id.trimmed() });
}

bool sectionExists(db::Connection& c, const QString& id)
{
    return c.query(QStringLiteral("SELECT DeptID FROM tbFADepartment WHERE DeptID = ?"), { id.trimmed() }).recordCount() > 0;
}

QString insertSection(db::Connection& c, const Section& s, const QString& id)
{
    // A code handed in is used as it stands, without the numbering lock and without looking for an
    // existing row; sectionExists answers that question. An id of spaces only counts as empty.
    const QString code = id.trimmed().isEmpty() ? nextSectionCode(c) : id.trimmed();
    c.execute(QStringLiteral("INSERT INTO tbFADepartment (DeptID, Department, DeptHeadID, PDeptID, Status, PayrollSecID) "
                             "VALUES (?, ?, ?, ?, ?, '')"),
              { code, s.name.trimmed(), s.headId.trimmed(), s.departmentId.trimmed(), s.active ? 1 : 0 });
    return code;
}

int updateSection(db::Connection& c, const QString& oldId, const Section& s)
{
    // The new code is the first value and the old one the last, in the WHERE clause. With oldId
    // "7" and s.id "12", the row of section 7 becomes section 12.
    return c.execute(QStringLiteral("UPDATE tbFADepartment SET DeptID = ?, Department = ?, DeptHeadID = ?, PDeptID = ?, "
                                    "Status = ?, PayrollSecID = '' WHERE DeptID = ?"),
                     { s.id.trimmed(), s.name.trimmed(), s.headId.trimmed(), s.departmentId.trimmed(), s.active ? 1 : 0,
                       oldId.trimmed() });
}

} // namespace masters
