/*
 * Cross-checks the database's stored totals against the rows they summarise, and runs work on
 * several connections at the same moment so that such totals can be tested under contention. Most
 * checks are queries that select only contradicting rows, each turned into one line of text; stock
 * on hand and depreciation are recomputed in code from the stock card, the documents and the
 * schedules. An empty list therefore means that no check found a contradiction. The race helpers
 * report per connection, with an empty string for work that finished without an exception.
 */
#include "support/consistency.h"

#include "server/depreciation_units.h"
#include "server/stockcard.h"

#include <QDate>
#include <QSet>

namespace testsupport {

namespace {

// Expects a query that returns only offending rows, and adds one line for each: the label, then
// the column values in select order, such as "received above ordered: 7 | 10 | 11".
void rowsDisagree(db::Connection& c, const QString& what, const QString& sql, QStringList& out)
{
    for (db::Recordset rs = c.query(sql); !rs.eof(); rs.moveNext()) {
        QStringList values;
        for (int i = 0; i < rs.fieldCount(); ++i)
            values << rs.field(i).text();
        out << what + QStringLiteral(": ") + values.join(QStringLiteral(" | "));
    }
}

} // namespace

// Only reads, and collects every finding instead of stopping at the first. The depreciation check
// must stay last, because it returns early when no period has been generated.
QStringList disagreements(db::Connection& c)
{
    QStringList out;
    // Items of type '2' are left out here; their stock is checked through onhand below. A null
    // quantity counts as 0, so an item without a quantity passes only while it has no posted,
    // uncancelled unit.
    rowsDisagree(c, QStringLiteral("item count against posted units"),
                 QStringLiteral("SELECT m.ItemCode, COALESCE(m.Quantity, 0), "
                                "(SELECT COUNT(*) FROM tbFAAssetManager a WHERE a.ItemID = m.ItemCode AND COALESCE(a.Posted, 0) = 1 "
                                "AND COALESCE(a.Cancelled, 0) = 0) FROM tbFAMaster m WHERE COALESCE(m.ItemType, '') <> '2' "
                                "AND COALESCE(m.Quantity, 0) <> (SELECT COUNT(*) FROM tbFAAssetManager a WHERE a.ItemID = m.ItemCode "
                                "AND COALESCE(a.Posted, 0) = 1 AND COALESCE(a.Cancelled, 0) = 0)"),
                 out);
    // The department rows of one CANum and item are added up first: departments holding 2 and 3
    // must match 5 posted, uncancelled units.
    rowsDisagree(c, QStringLiteral("master-department count against posted units"),
                 QStringLiteral("SELECT d.CANum, d.Itemcode, SUM(COALESCE(d.Quantity, 0)) FROM tbFAMasterDepartment d "
                                "GROUP BY d.CANum, d.Itemcode HAVING SUM(COALESCE(d.Quantity, 0)) <> "
                                "(SELECT COUNT(*) FROM tbFAAssetManager a WHERE a.CANum = d.CANum AND a.ItemID = d.Itemcode "
                                "AND COALESCE(a.Posted, 0) = 1 AND COALESCE(a.Cancelled, 0) = 0)"),
                 out);
    // Covers type '2' items even without a stock card, and items of other types once they have a
    // card row. A negative on-hand is reported even when the card agrees with it.
    for (db::Recordset rs = c.query(QStringLiteral("SELECT ItemCode, COALESCE(onhand, 0) AS onhand FROM tbFAMaster m "
                                                   "WHERE m.ItemType = '2' OR EXISTS (SELECT 1 FROM tbFAStockCard s "
                                                   "WHERE s.ItemID = m.ItemCode) ORDER BY ItemCode"));
         !rs.eof(); rs.moveNext()) {
        const QString item = rs.field(QStringLiteral("ItemCode")).text();
        const qint64 onHand = rs.field(QStringLiteral("onhand")).toLongLong();
        const qint64 card = stockcard::balance(c, item);
        if (onHand != card || onHand < 0)
            out << QStringLiteral("on-hand against stock card: %1 | %2 | %3").arg(item).arg(onHand).arg(card);
    }
    // Detail rows without an RTNum are the receipts. With 10 ordered, receipts of 6 and 5 on
    // reports that are not cancelled give 11 and are reported; exactly 10 passes. A null CAStatus
    // counts as live.
    rowsDisagree(c, QStringLiteral("received above ordered"),
                 QStringLiteral("SELECT p.POSequence, p.Quantity, SUM(d.Quantity) FROM tbFAPODetail p JOIN tbFACADetail d "
                                "ON d.POSequence = p.POSequence AND COALESCE(d.RTNum, '') = '' JOIN tbFACAHeader r ON r.CANum = d.CANum "
                                "AND COALESCE(r.transType, '') <> 'RET' AND COALESCE(r.CAStatus, '1') <> '2' "
                                "GROUP BY p.POSequence, p.Quantity HAVING SUM(d.Quantity) > p.Quantity"),
                 out);
    // Receipts and returns share tbFACADetail: rows with an RTNum carry RetQty, rows without one
    // carry Quantity. Both sides are summed per CANum and item, and a cancelled return no longer
    // counts.
    rowsDisagree(c, QStringLiteral("returned above received"),
                 QStringLiteral("SELECT d.CANum, d.ItemID, SUM(d.RetQty) FROM tbFACADetail d JOIN tbFACAHeader r ON r.RTNum = d.RTNum "
                                "AND r.transType = 'RET' AND COALESCE(r.cancelled, 0) = 0 WHERE COALESCE(d.RTNum, '') <> '' "
                                "GROUP BY d.CANum, d.ItemID HAVING SUM(d.RetQty) > (SELECT COALESCE(SUM(x.Quantity), 0) "
                                "FROM tbFACADetail x WHERE x.CANum = d.CANum AND x.ItemID = d.ItemID AND COALESCE(x.RTNum, '') = '')"),
                 out);
    rowsDisagree(c, QStringLiteral("a live report's order is not posted"),
                 QStringLiteral("SELECT r.CANum, r.PONum, o.POStatus FROM tbFACAHeader r JOIN tbFAPOHeader o ON o.PONum = r.PONum "
                                "WHERE COALESCE(r.transType, '') <> 'RET' AND COALESCE(r.CAStatus, '1') <> '2' "
                                "AND COALESCE(o.POStatus, '') <> '3'"),
                 out);
    // A cancelled withdrawal counts as nothing issued, so a live return that still names it is
    // reported.
    rowsDisagree(c, QStringLiteral("returned above issued"),
                 QStringLiteral("SELECT h.WDNum, d.ItemID, SUM(d.Quantity) FROM tbFARTDetails d JOIN tbFARTHeader h ON h.RTNum = d.RTNum "
                                "WHERE COALESCE(h.WDNum, '') <> '' AND COALESCE(h.Cancelled, 0) = 0 GROUP BY h.WDNum, d.ItemID "
                                "HAVING SUM(d.Quantity) > (SELECT COALESCE(SUM(w.Quantity), 0) FROM tbFAWDDetails w "
                                "JOIN tbFAWDHeader wh ON wh.WDNum = w.WDNum AND COALESCE(wh.Cancelled, 0) = 0 "
                                "WHERE w.WDNum = h.WDNum AND w.ItemID = d.ItemID)"),
                 out);
    // On hand is the item's last count and, after it, the receipts less the
    // issues plus the returns of the documents that are not cancelled (each
    // document's card rows net to its lines).
    for (db::Recordset rs = c.query(QStringLiteral("SELECT DISTINCT s.ItemID, COALESCE(m.onhand, 0) AS onhand FROM tbFAStockCard s "
                                                   "JOIN tbFAMaster m ON m.ItemCode = s.ItemID ORDER BY s.ItemID"));
         !rs.eof(); rs.moveNext()) {
        const QString item = rs.field(QStringLiteral("ItemID")).text();
        qint64 expected = 0;
        QSet<QString> documents; // class and number of the withdrawals and returns after the last count
        QSet<QString> counted;   // those before it
        bool straddles = false;  // a document with rows on both sides of the count: not judged here
        // Relies on the card's row order, since a count replaces all that came before it. Example:
        // a count of 10, a receipt of 5, a RET row of 2, a withdrawal with lines of 4 and a return
        // with lines of 1 give 10 + 5 - 2 - 4 + 1 = 10.
        for (const stockcard::CardRow& r : stockcard::card(c, item)) {
            if (r.transClass == QLatin1String("ADJ") || r.transType == QLatin1String("ADJ")) {
                expected = r.quantity;
                // The counted figure already includes these documents, so they are dropped from
                // the sum but remembered, to recognise one that shows up again after the count.
                counted.unite(documents);
                documents.clear();
            } else if (r.transClass == QLatin1String("WD") || r.transClass == QLatin1String("RT")) {
                // The class is part of the key because a withdrawal and a return may bear the same
                // number. The set keeps a document with several card rows from being counted more
                // than once.
                const QString d = r.transClass + QLatin1Char('|') + r.transNum.trimmed();
                straddles = straddles || counted.contains(d);
                documents.insert(d);
            } else {
                expected += (r.transType == QLatin1String("RET") ? -1 : 1) * r.quantity;
            }
        }
        for (const QString& d : std::as_const(documents)) {
            const bool withdrawal = d.startsWith(QLatin1String("WD|"));
            // Taken from the document's own lines, not from the card, so that a wrong card row
            // shows as a difference. A cancelled document finds no header and gives 0.
            const qint64 lines =
                c.scalar(QStringLiteral("SELECT COALESCE(SUM(l.Quantity), 0) FROM %1 l JOIN %2 h ON h.%3 = l.%3 "
                                        "WHERE l.%3 = ? AND l.ItemID = ? AND COALESCE(h.Cancelled, 0) = 0")
                             .arg(withdrawal ? QStringLiteral("tbFAWDDetails") : QStringLiteral("tbFARTDetails"),
                                  withdrawal ? QStringLiteral("tbFAWDHeader") : QStringLiteral("tbFARTHeader"),
                                  withdrawal ? QStringLiteral("WDNum") : QStringLiteral("RTNum")),
                         { d.section(QLatin1Char('|'), 1), item })
                    .toLongLong();
            expected += withdrawal ? -lines : lines;
        }
        const qint64 onHand = rs.field(QStringLiteral("onhand")).toLongLong();
        // For a straddling document the lines cannot be split into the part before the count and
        // the part after it, so the item is passed over.
        if (!straddles && onHand != expected)
            out << QStringLiteral("on hand against receipts less issues plus returns: %1 | %2 | %3").arg(item).arg(onHand).arg(expected);
    }
    // Numbers that differ only in surrounding spaces count as the same; blank ones may repeat.
    rowsDisagree(c, QStringLiteral("two register rows of one record number"),
                 QStringLiteral("SELECT TRIM(RecordNumber), COUNT(*) FROM tbFAAssetManager WHERE COALESCE(TRIM(RecordNumber), '') <> '' "
                                "GROUP BY TRIM(RecordNumber) HAVING COUNT(*) > 1"),
                 out);
    rowsDisagree(c, QStringLiteral("two posting-record entries of one number"),
                 QStringLiteral("SELECT CANum, EntryNo, COUNT(*) FROM tbFACAPostingRecord GROUP BY CANum, EntryNo HAVING COUNT(*) > 1"),
                 out);
    rowsDisagree(c, QStringLiteral("two depreciation rows of one unit and period"),
                 QStringLiteral("SELECT period, RecordNumber, COUNT(*) FROM tbFADepreciationLogs GROUP BY period, RecordNumber "
                                "HAVING COUNT(*) > 1"),
                 out);
    // Every generated period holds each unit that depreciates in it.
    QStringList periods;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT DISTINCT period FROM tbFADepreciationLogs ORDER BY period")); !rs.eof();
         rs.moveNext())
        periods << rs.field(0).text();
    // Without a generated period no unit can be missing a row.
    if (periods.isEmpty())
        return out;
    // Keys of period and trimmed record number, loaded once so that the loop below needs no query
    // for each unit and period.
    QSet<QString> logged;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT period, RecordNumber FROM tbFADepreciationLogs")); !rs.eof(); rs.moveNext())
        logged << rs.field(0).text() + QLatin1Char('|') + rs.field(1).text().trimmed();
    // unitColumns and unitJoins supply the columns that unitOf reads by name, so the three must
    // stay in step.
    const db::Recordset units = c.query(
        QStringLiteral("SELECT a.RecordNumber AS RecordNumber, a.IsRetired AS IsRetired, %1 FROM tbFAAssetManager a %2 "
                       "WHERE COALESCE(a.Posted, 0) = 1 AND COALESCE(a.Cancelled, 0) = 0 AND a.DateAcquired IS NOT NULL")
            .arg(depreciation::unitColumns(), depreciation::unitJoins()));
    for (db::Recordset r = units; !r.eof(); r.moveNext()) {
        // Retired units are not expected to have rows, whatever the period.
        if (r.field(QStringLiteral("IsRetired")).toBool())
            continue;
        const depreciation::Unit unit = depreciation::unitOf([&](const QString& name) { return r.value(name); });
        if (!unit.acquired.isValid())
            continue;
        const depreciation::Schedule schedule = depreciation::schedule(unit);
        const QString record = r.field(QStringLiteral("RecordNumber")).text().trimmed();
        for (const QString& period : periods) {
            // Only the first six characters count: both "202403" and "20240331" become 1 March
            // 2024. A period that gives no valid date is not judged.
            const QDate first = QDate::fromString(period.left(6) + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
            const depreciation::Month* month = first.isValid() ? depreciation::monthAt(schedule, first) : nullptr;
            // A row is required only where the schedule has that month with an amount above the
            // default Currency; other months may go without one.
            if (month && month->amount > db::Currency() && !logged.contains(period + QLatin1Char('|') + record))
                out << QStringLiteral("unit without its depreciation row: %1 | %2").arg(record, period);
        }
    }
    return out;
}

} // namespace testsupport

#include <barrier>
#include <thread>

namespace testsupport {

// Runs work once on each connection, in two threads, passing 0 or 1 so it can tell the sides
// apart. Each thread uses only its own connection and writes only its own slot, so no lock is
// needed. Anything thrown that is not a std::exception would end the process.
std::array<QString, 2> race(db::Connection& a, db::Connection& b, const std::function<void(db::Connection&, int)>& work)
{
    std::array<QString, 2> out;
    std::barrier start(2);
    const auto run = [&](db::Connection* c, int who) {
        // Neither thread goes on until both are here, so that thread start-up time does not decide
        // the race.
        start.arrive_and_wait();
        try {
            work(*c, who);
        } catch (const std::exception& e) {
            out[who] = QString::fromUtf8(e.what());
            // An empty message would read as success, so it gets a text of its own.
            if (out[who].isEmpty())
                out[who] = QStringLiteral("(refused)");
        }
    };
    std::thread first(run, &a, 0);
    std::thread second(run, &b, 1);
    first.join();
    second.join();
    return out;
}

// The same race for any number of connections; results keep the order of the connections, and an
// empty vector gives an empty list.
QStringList raceAll(const std::vector<db::Connection*>& connections, const std::function<void(db::Connection&, int)>& work)
{
    const int n = int(connections.size());
    QStringList out;
    // Filled before the threads start, so that they only assign to existing elements and the list
    // never grows under them.
    for (int i = 0; i < n; ++i)
        out << QString();
    // Must equal the number of threads: with fewer arrivals than n, all would wait forever.
    std::barrier start(n);
    std::vector<std::thread> threads;
    // who is captured by value because the loop changes it while earlier threads are still
    // running.
    for (int who = 0; who < n; ++who)
        threads.emplace_back([&, who] {
            start.arrive_and_wait();
            try {
                work(*connections[size_t(who)], who);
            } catch (const std::exception& e) {
                out[who] = QString::fromUtf8(e.what());
                if (out[who].isEmpty())
                    out[who] = QStringLiteral("(refused)");
            }
        });
    // The threads hold references to locals of this function, so all must end before it returns.
    for (std::thread& t : threads)
        t.join();
    return out;
}

} // namespace testsupport
