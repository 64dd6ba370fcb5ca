#include "shell/shell_data.h"

#include "db/connection.h"

namespace shell {

db::Recordset maintenanceDue(db::Connection& c, const QString& day)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_CheckMaintenanceDate"), { day });
}

qint64 warrantiesEndingCount(db::Connection& c, const QDate& today)
{
    const QString sql = QStringLiteral("SELECT COUNT(a.RecordNumber) FROM tbFAAssetManager a CROSS JOIN (SELECT ? AS Today) t "
                                       "WHERE a.WarrantyEnd IS NOT NULL AND %1 <= 4")
                            .arg(c.dialect().monthDiff(QStringLiteral("a.WarrantyEnd"), QStringLiteral("t.Today")));
    return c.scalar(sql, { today }).toLongLong();
}

db::Recordset transactionStatus(db::Connection& c, const QString& mode)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_TransactionStatus"), { mode });
}

int pendingRequisitionLines(db::Connection& c)
{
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
    return rs.eof() ? QString() : rs.field(QStringLiteral("RightsID")).text();
}

} // namespace shell
