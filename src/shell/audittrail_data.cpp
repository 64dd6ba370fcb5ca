/*
 * Reads one user's log lines from tbFaUserLogs into a list, with the user id bound as a query
 * parameter.
 */
#include "shell/audittrail_data.h"

#include "db/connection.h"
#include "db/recordset.h"

namespace audittrail {

QList<LogLine> userLog(db::Connection& c, const QString& userId)
{
    // LogID breaks ties: lines with equal Transdate come highest LogID first.
    db::Recordset r = c.query(QStringLiteral("SELECT Remarks, Transdate FROM tbFaUserLogs WHERE userid = ? "
                                             "ORDER BY Transdate DESC, LogID DESC"),
                              { userId });
    QList<LogLine> out;
    for (; !r.eof(); r.moveNext())
        out << LogLine{ r.text(QStringLiteral("Remarks")), r.field(QStringLiteral("Transdate")).toDateTime() };
    return out;
}

} // namespace audittrail
