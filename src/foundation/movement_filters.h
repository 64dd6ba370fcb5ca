#pragma once
// Which register assets (alias `a`, joined to its item) the movement pick
// lists offer. One text serves the pick lists and the request windows, which
// refuse an asset the list would not have offered. `andAlso` narrows the
// requests that count (a request being replaced does not block itself).
#include "db/dialect.h"

#include <QString>

namespace movementfilters {

// The asset has a repair request that is neither posted nor cancelled.
inline QString openRepairRequest(const QString& andAlso = QString())
{
    return QStringLiteral("EXISTS (SELECT 1 FROM tbFAAssetRepair r WHERE r.PropNum = a.PropNum "
                          "AND COALESCE(r.Posted, 0) = 0 AND COALESCE(r.cancelled, 0) = 0") + andAlso + ")";
}

// The asset has a transfer request that names its requester and is neither
// posted nor cancelled.
inline QString pendingTransferRequest(const QString& andAlso = QString())
{
    return QStringLiteral("EXISTS (SELECT 1 FROM tbFAAssetTransfer t WHERE t.PropNum = a.PropNum "
                          "AND COALESCE(t.posted, 0) = 0 AND COALESCE(t.Cancelled, 0) = 0 "
                          "AND COALESCE(t.RequestedBy, '') <> ''") + andAlso + ")";
}

// Any asset in status '0' that is not under repair (no parameter).
inline QString repairAll(const db::Dialect& d)
{
    return QStringLiteral("COALESCE(%1, '') = '0' AND COALESCE(%2, '0') = '0'")
        .arg(d.toText(QStringLiteral("a.FAStat")), d.toText(QStringLiteral("a.isRepair")));
}

// The posted assets the employee holds without an open repair request
// (parameter: the employee ID).
inline QString repairByUser(const db::Dialect& d, const QString& andAlso = QString())
{
    return QStringLiteral("%1 = '1' AND a.EmpID = ? AND NOT ").arg(d.toText(QStringLiteral("a.posted"))) +
           openRepairRequest(andAlso);
}

// The assets the employee holds (parameter: the employee ID), or the
// department's (parameter: its code), without a pending transfer request.
inline QString transferByUser(const QString& andAlso = QString())
{
    return QStringLiteral("a.EmpID = ? AND NOT ") + pendingTransferRequest(andAlso);
}
inline QString transferByDept(const QString& andAlso = QString())
{
    return QStringLiteral("a.DeptID = ? AND NOT ") + pendingTransferRequest(andAlso);
}

} // namespace movementfilters
