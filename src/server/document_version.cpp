/*
 * Guards each document header with an optimistic lock on RowVersion, through SQL built from a Kind
 * and one shared condition. The number that read returns at loading goes to claim as the edit's
 * first write, and saved settles a commit whose outcome is unknown. Nothing is kept in memory
 * between these calls: the row carries the state.
 */
#include "server/document_version.h"

namespace docversion {

const Kind kRequisition{ "tbFARIVHeader", "RIVNum", "", "Purchase requisition" };
const Kind kOrder{ "tbFAPOHeader", "PONum", "", "Purchase order" };
// A NULL transType counts as a receiving report; without COALESCE the comparison would be NULL and
// the row would match neither kind.
const Kind kReceiving{ "tbFACAHeader", "CANum", "COALESCE(transType, '') <> 'RET'", "Receiving report" };
const Kind kPurchaseReturn{ "tbFACAHeader", "RTNum", "transType = 'RET'", "Purchase return" };
const Kind kWithdrawal{ "tbFAWDHeader", "WDNum", "", "Transaction" };
const Kind kIssueReturn{ "tbFARTHeader", "RTNum", "", "Transaction" };
const Kind kTransferRequest{ "tbFASRHeader", "SRNum", "", "Stock transfer request" };
const Kind kGatePass{ "tbFAGatePass", "GatePassNum", "", "Gate pass" };
const Kind kRegisterRow{ "tbFAAssetManager", "RecordNumber", "", "The asset with record number" };

namespace {

QString condition(const Kind& kind)
{
    // Only the number is bound, as the first parameter of the condition; kPurchaseReturn gives
    // "RTNum = ? AND transType = 'RET'".
    QString sql = QStringLiteral("%1 = ?").arg(QLatin1String(kind.key));
    if (*kind.where)
        sql += QStringLiteral(" AND ") + QLatin1String(kind.where);
    return sql;
}

} // namespace

qint64 read(db::Connection& c, const Kind& kind, const QString& number)
{
    // MAX returns one row even when nothing matches, and its NULL converts to 0.
    return c.scalar(QStringLiteral("SELECT MAX(COALESCE(RowVersion, 0)) FROM %1 WHERE %2")
                        .arg(QLatin1String(kind.table), condition(kind)),
                    { number.trimmed() })
        .toLongLong();
}

void claim(db::Connection& c, const Kind& kind, const QString& number, qint64 loaded)
{
    const QString key = number.trimmed();
    const QString where = condition(kind);
    // One statement locks the row and compares: a workstation that waited
    // for the other's commit finds the raised version and changes nothing.
    const int n = c.execute(QStringLiteral("UPDATE %1 SET RowVersion = COALESCE(RowVersion, 0) + 1 WHERE %2 "
                                           "AND COALESCE(RowVersion, 0) = ?")
                                .arg(QLatin1String(kind.table), where),
                            { key, loaded });
    if (n > 0)
        return;
    // No row updated means either a missing header or another version, so a second look without
    // the version picks the message.
    if (!c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(QLatin1String(kind.key), QLatin1String(kind.table), where),
                  { key })
             .isValid())
        throw db::DbError(QStringLiteral("%1 %2 no longer exists.").arg(QLatin1String(kind.name), key));
    throw ChangedElsewhere(QStringLiteral("%1 %2 was changed on another workstation since you opened it. Your changes were "
                                          "not saved; close it and open it again to see the other changes.")
                               .arg(QLatin1String(kind.name), key));
}

bool saved(db::Connection& c, const Kind& kind, const QString& number, std::optional<qint64> loaded)
{
    const db::Recordset rs = c.query(QStringLiteral("SELECT COUNT(*) AS N, MAX(COALESCE(RowVersion, 0)) AS V FROM %1 WHERE %2")
                                         .arg(QLatin1String(kind.table), condition(kind)),
                                     { number.trimmed() });
    if (rs.field(QStringLiteral("N")).value().toInt() == 0)
        return false;
    // With 4 loaded, claim leaves 5, so a stored 4 means the edit was rolled back.
    return !loaded || rs.field(QStringLiteral("V")).value().toLongLong() > *loaded;
}

} // namespace docversion
