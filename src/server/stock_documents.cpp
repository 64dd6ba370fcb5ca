/*
 * Chooses the tables of a stock document and gives out its numbers. takeNumber and proposeNumber
 * share the subquery of highestSql, so both weigh the counter against the documents really stored;
 * the first writes the counter row, the second only reads. Movements are handed on to the stock
 * card.
 */
#include "server/stock_documents.h"

#include "db/dberror.h"

namespace stockdocs {

QString documentClass(const QString& transClass)
{
    return transClass.trimmed().toUpper() == QLatin1String("WD") ? QStringLiteral("WD") : QStringLiteral("RT");
}

DocumentTables tablesOf(const QString& transClass)
{
    if (documentClass(transClass) == QLatin1String("WD"))
        return { QStringLiteral("tbFAWDHeader"), QStringLiteral("tbFAWDDetails"), QStringLiteral("WDNum") };
    return { QStringLiteral("tbFARTHeader"), QStringLiteral("tbFARTDetails"), QStringLiteral("RTNum") };
}

namespace {

// The highest stored number of a kind, as a whole number (0 when none).
QString highestSql(const db::Connection& conn, const QString& kind)
{
    const db::Dialect& d = conn.dialect();
    QString table, column, where;
    if (kind == QLatin1String("WD")) {
        table = QStringLiteral("tbFAWDHeader h");
        column = QStringLiteral("h.WDNum");
    } else if (kind == QLatin1String("RT")) {
        table = QStringLiteral("tbFARTHeader h");
        column = QStringLiteral("h.RTNum");
    } else if (kind == QLatin1String("RET")) {
        table = QStringLiteral("tbFACAHeader h");
        column = QStringLiteral("h.RTNum");
        where = QStringLiteral(" AND h.transType = 'RET'");
    } else if (kind == QLatin1String("SR")) {
        table = QStringLiteral("tbFASRHeader h");
        column = QStringLiteral("h.SRNum");
        where = QStringLiteral(" AND EXISTS (SELECT 1 FROM tbFASRDetail l WHERE l.SRNum = h.SRNum)");
    } else {
        // An unknown kind stops here, before a statement is run, so no counter row is created for
        // it.
        throw db::DbError(QStringLiteral("There is no document counter %1.").arg(kind));
    }
    // Compared as whole numbers, because as text 9 would rank above 10.
    return QStringLiteral("(SELECT COALESCE(MAX(%1), 0) FROM %2 WHERE %1 IS NOT NULL%3)")
        .arg(d.wholeNumber(column), table, where);
}

} // namespace

qint64 takeNumber(db::Connection& conn, const QString& kind)
{
    const QString highest = highestSql(conn, kind);
    // Raising and reading the counter in one statement leaves no gap for another session. With
    // LastNumber 12 and a highest stored number of 15 it gives 16; with a highest of 10 it gives
    // 13.
    const QString sql = QStringLiteral("UPDATE tbFAStockCardNumber SET LastNumber = "
                                       "(CASE WHEN %1 > LastNumber THEN %1 ELSE LastNumber END) + 1 "
                                       "WHERE CounterID = ? RETURNING LastNumber")
                            .arg(highest);
    db::Recordset rs = conn.returning(sql, { kind });
    if (rs.isEmpty()) {
        // A database installed before the counter row existed.
        conn.execute(conn.dialect().insertIgnoring(QStringLiteral("tbFAStockCardNumber"), { "CounterID", "LastNumber" }),
                     { kind, 0 });
        rs = conn.returning(sql, { kind });
        if (rs.isEmpty())
            throw db::DbError(QStringLiteral("The counter of the %1 numbers cannot be read.").arg(kind));
    }
    return rs.field(QStringLiteral("LastNumber")).toLongLong();
}

qint64 proposeNumber(db::Connection& conn, const QString& kind)
{
    const QString highest = highestSql(conn, kind);
    // MAX over no counter row yields NULL instead of no row, so the query still returns its single
    // row.
    const db::Recordset rs = conn.query(QStringLiteral("SELECT %1 AS Highest, "
                                                       "(SELECT MAX(LastNumber) FROM tbFAStockCardNumber WHERE CounterID = ?) AS Counter")
                                            .arg(highest),
                                        { kind });
    const qint64 stored = rs.field(QStringLiteral("Highest")).toLongLong();
    const qint64 counter = rs.field(QStringLiteral("Counter")).toLongLong();
    // The same rule as in takeNumber, but without a lock: another session may take this number
    // before the caller does.
    return std::max(stored, counter) + 1;
}

// Callers set the sign: updateOnHand passes a quantity and cost already negated, and nothing is
// adjusted here.
stockcard::Posted move(db::Connection& conn, stockcard::Movement m)
{
    // The stock card refuses a movement that would take the item below zero.
    return stockcard::post(conn, m);
}

} // namespace stockdocs
