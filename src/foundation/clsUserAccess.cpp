/*
 * Copies one user's access rows from a stored procedure into memory and answers every check from
 * that copy, so a changed grant shows only after another LoadSettings.
 */
#include "foundation/clsUserAccess.h"

#include "db/dberror.h"
#include "foundation/globals.h"
#include "ui/vb.h"

void clsUserAccess::LoadSettings(const QString& UserID)
{
    if (!gConn)
        throw db::DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    db::Recordset rs = gConn->callProcedure(QStringLiteral("spFA_Load_UserAccess"), { UserID });
    // Cleared only after the call has returned, so a call that throws leaves the earlier list in
    // place.
    m_entries.clear();
    m_entries.reserve(qMax(0, rs.recordCount()));
    while (!rs.eof()) {
        Entry e;
        e.AccessID = rs.field(QStringLiteral("AccessID")).text();
        e.CanAccess = vb::CBool(rs.field(QStringLiteral("CanAccess")).value());
        m_entries.append(e);
        rs.moveNext();
    }
    rs.close();
}

bool clsUserAccess::CanAccess(const QString& AccessID) const
{
    for (const Entry& e : m_entries)
        if (e.AccessID == AccessID)
            return e.CanAccess;
    return false;
}
