/*
 * Wraps the server reads in free functions that keep no state: each makes one call on the
 * connection it is given, then hands back the rows, their count or a single value.
 */
#include "shell/shell_data.h"

#include "db/connection.h"
#include "server/register_list.h"

namespace shell {

db::Recordset maintenanceDue(db::Connection& c, const QString& day)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_CheckMaintenanceDate"), { day });
}

qint64 warrantiesEndingCount(db::Connection& c)
{
    return server::warrantiesEndingCount(c);
}

db::Recordset transactionStatus(db::Connection& c, const QString& mode)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_TransactionStatus"), { mode });
}

int pendingRequisitionLines(db::Connection& c)
{
    // The count is the number of rows the procedure returns, so an empty result gives 0.
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadRIVList"), { QStringLiteral("6") }).recordCount();
}

int pendingDepartmentRequests(db::Connection& c)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadRequestList"), {}).recordCount();
}

int unpostedPurchaseOrders(db::Connection& c)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadPOHeader"), { QStringLiteral("1"), QString(), QString() })
        .recordCount();
}

QString userRightsNumber(db::Connection& c, const QString& userId)
{
    const db::Recordset rs = c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadFAUser"), { QStringLiteral("3"), userId });
    // The end check comes before the field read because an unknown user yields no row to read
    // from.
    return rs.eof() ? QString() : rs.field(QStringLiteral("RightsID")).text();
}

} // namespace shell
