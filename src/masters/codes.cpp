/*
 * Numbers new master-file codes as the highest stored whole number plus one. nextCode formats what
 * nextNumber finds, and nextNumber takes the lock through lockCodes when a transaction is open.
 */
#include "masters/codes.h"

#include "db/dberror.h"

#include <limits>

namespace masters {

void lockCodes(db::Connection& conn, const QString& table)
{
    // The lock lasts as long as the transaction, so without one it would protect nothing.
    if (conn.transactionLevel() == 0)
        throw db::DbError(QStringLiteral("Codes of %1 are taken inside the saving transaction.").arg(table));
    const QString lock = conn.dialect().codeLock();
    // Lower case makes every spelling of a table name share one lock. A dialect without a lock
    // statement skips this.
    if (!lock.isEmpty())
        conn.query(lock, { table.toLower() });
}

std::int64_t nextNumber(db::Connection& conn, const QString& table, const QString& column)
{
    if (conn.transactionLevel() > 0)
        lockCodes(conn, table);
    // table and column are the program's own names, never the user's text.
    const db::Recordset rs = conn.query(
        QStringLiteral("SELECT MAX(%1) AS Highest FROM %2").arg(conn.dialect().wholeNumber(column), table));
    if (rs.eof() || rs.field(QStringLiteral("Highest")).isNull())
        return 1;
    const qint64 highest = rs.field(QStringLiteral("Highest")).toLongLong();
    // Adding one to the largest 64-bit value would overflow.
    if (highest >= std::numeric_limits<qint64>::max())
        throw db::DbError(QStringLiteral("No code is left after %1 in %2.").arg(highest).arg(table));
    // Numbering starts at 1 even when only negative codes are stored: -3 gives 1, not -2.
    return highest < 0 ? 1 : highest + 1;
}

QString zeroFilled(std::int64_t number, int width)
{
    // A negative width would make arg() align to the left, so it is taken as no fill.
    return QStringLiteral("%1").arg(qint64(number), width > 0 ? width : 0, 10, QLatin1Char('0'));
}

QString nextCode(db::Connection& conn, const QString& table, const QString& column, int width)
{
    return zeroFilled(nextNumber(conn, table, column), width);
}

} // namespace masters
