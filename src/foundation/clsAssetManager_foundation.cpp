#include "foundation/clsAssetManager.h"

#include "db/dberror.h"
#include "foundation/globals.h"

bool clsAssetManager::SearchEmp_byEmp(const QString& empNum)
{
    if (!gConn)
        throw db::DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    gSQL = QStringLiteral("SELECT empnum, EmpName FROM vw_emp WHERE empnum = ?");
    const db::Recordset rs = gConn->query(gSQL, { empNum.trimmed() });
    if (rs.eof()) {
        Code.clear();
        Description.clear();
        return false;
    }
    Code = rs.field(QStringLiteral("empnum")).text();
    Description = rs.field(QStringLiteral("EmpName")).text();
    return true;
}
