/*
 * Numbers new rows from counter rows in the database and picks the time to stamp documents with. A
 * draw is one UPDATE that returns its result, run again after an insert when no counter row
 * matched. The count check and the stamp write nothing.
 */
#include "server/counters.h"

#include "db/dberror.h"

namespace server {

db::Recordset drawFromCounter(db::Connection& conn, const QString& counterTable, const QString& counterId,
                              const QString& numberedTable, qint64 count)
{
    const QString value = conn.dialect().wholeNumber(QStringLiteral("RecordNumber"));
    const QString highest = QStringLiteral("(SELECT COALESCE((SELECT %1 FROM %2 WHERE %1 IS NOT NULL "
                                           "ORDER BY %1 DESC%3), 0))")
                                .arg(value, numberedTable, conn.dialect().limit(1));
    // The count is bound, so that every draw runs the same text.
    const QString sql = QStringLiteral("UPDATE %1 SET LastNumber = "
                                       "(CASE WHEN %2 > LastNumber THEN %2 ELSE LastNumber END) + ? "
                                       "WHERE CounterID = ? RETURNING LastNumber AS RecordNumber")
                            .arg(counterTable, highest);
    // With LastNumber 5, a highest number of 9 and a count of 3, this stores and returns 12: the
    // caller's block is 10 to 12.
    db::Recordset rs = conn.returning(sql, { count, counterId });
    if (rs.recordCount() > 0)
        return rs;
    // Starting at 0 is enough, since the repeated update lifts the row to the table's highest
    // number before adding the count.
    conn.execute(conn.dialect().insertIgnoring(counterTable, { "CounterID", "LastNumber" }), { counterId, 0 });
    return conn.returning(sql, { count, counterId });
}

qint64 drawCount(const db::ProcArgs& args, int i, const char* procedure)
{
    if (args.isNull(i))
        return 1;
    bool ok = false;
    const qint64 count = args.value(i).toLongLong(&ok);
    // A negative count would move the counter back over numbers already drawn.
    if (!ok || count < 1)
        throw db::DbError(QStringLiteral("%1 takes a count of 1 or more.").arg(QLatin1String(procedure)));
    return count;
}

QDateTime seriesStamp(db::Connection& conn, const QString& transName)
{
    QDateTime now = conn.serverNow();
    const QDateTime last =
        conn.scalar(QStringLiteral("SELECT LastDrawn FROM tbFALastTransNum WHERE TransName = ?"), { transName }).toDateTime();
    // A series with no valid last draw keeps the server's time; an invalid server time gives way
    // to the last draw.
    if (last.isValid() && (!now.isValid() || now < last))
        now = last;
    return now;
}

} // namespace server
