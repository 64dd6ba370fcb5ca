/*
 * Builds a scalar subquery on vw_Emp, limited to one row so a repeated number cannot break the
 * list.
 */
#include "server/employee_name.h"

#include "db/connection.h"

namespace server {

QString employeeNameOf(const db::Connection& c, const QString& idExpression)
{
    return QStringLiteral("COALESCE((SELECT e.EmpName FROM vw_Emp e WHERE e.empnum = TRIM(%1) AND TRIM(%1) <> ''%2), '')")
        .arg(idExpression, c.dialect().limit(1));
}

} // namespace server
