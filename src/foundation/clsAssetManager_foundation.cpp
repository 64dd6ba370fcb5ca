/*
 * Turns an employee number into a name through vw_emp on the shared connection, leaving the answer
 * in Code and Description and throwing when no connection is open.
 */
#include "foundation/clsAssetManager.h"

#include "db/dberror.h"
#include "foundation/globals.h"

bool clsAssetManager::SearchEmp_byEmp(const QString& empNum)
{
    if (!gConn)
        throw db::DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    const QString key = empNum.trimmed();
    gSQL = QStringLiteral("SELECT empnum, EmpName FROM vw_emp WHERE empnum = ?");
    // A blank number never reaches the database; the empty recordset takes the not-found path
    // below.
    const db::Recordset rs = key.isEmpty() ? db::Recordset() : gConn->query(gSQL, { key });
    if (rs.eof()) {
        Code.clear();
        Description.clear();
        return false;
    }
    Code = rs.field(QStringLiteral("empnum")).text();
    Description = rs.field(QStringLiteral("EmpName")).text();
    return true;
}
