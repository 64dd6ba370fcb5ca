// Server procedures of the department master file.
#include "db/connection.h"
#include "db/procedures.h"

namespace {

// spFA_SearchBuildDepartment (text): the sections with SecID, Sec,
// SecHeadID, DepartmentHead (the section head's name), DeptId and dept (the
// section's department) and Status. An empty text lists every section; a
// text finds the section of that code and the sections whose name, or whose
// department's name, contains it (without regard to case, taken literally).
// By department name, then section name.
db::Recordset searchBuildDepartment(db::Connection& c, const db::ProcArgs& a)
{
    const QString text = a.trimmed(0);
    const db::Dialect& d = c.dialect();
    const QString pattern = db::Dialect::likePattern(text, true, true);
    return c.query(QStringLiteral("SELECT s.DeptID AS SecID, s.Department AS Sec, s.DeptHeadID AS SecHeadID, "
                                  "e.EmpName AS DepartmentHead, s.PDeptID AS DeptId, p.PDept AS dept, s.Status AS Status "
                                  "FROM tbFADepartment s "
                                  "LEFT JOIN tbFAParentDepartment p ON p.PDeptID = s.PDeptID "
                                  "LEFT JOIN vw_Emp e ON e.empnum = s.DeptHeadID "
                                  "WHERE %1 = '' OR s.DeptID = ? OR %2 OR %3 "
                                  "ORDER BY p.PDept, s.Department, s.DeptID")
                       .arg(d.typedPlaceholder(QStringLiteral("TEXT")), d.likeCI(QStringLiteral("s.Department")),
                            d.likeCI(QStringLiteral("p.PDept"))),
                   { text, text, pattern, pattern });
}

db::ProcedureRegistrar r1("spFA_SearchBuildDepartment", searchBuildDepartment);

} // namespace
