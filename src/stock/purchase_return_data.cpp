/*
 * Saves, posts, cancels and loads purchase returns, which share their tables with the receiving
 * reports. A save locks the return and the reports it names, then caps each quantity by what the
 * reports still have left. A post locks the return, then the stock, moves the stock line by line
 * and keeps each change in a posting record. A cancel of a posted return reads that record
 * backwards to undo the changes, so what a post records and what a cancel understands must stay in
 * step. The marks on the header decide which of these steps is still open to a return.
 */
#include "stock/purchase_return_data.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/lockplan.h"
#include "server/document_version.h"
#include "server/posting_record.h"
#include "server/stock_documents.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace stock {

namespace {

// Both false means the return is open. Cancelling a posted return leaves posted set, so both can
// be true, and callers that name the state test cancelled first.
struct Marks {
    bool posted = false, cancelled = false;
};

// The return's own row (it shares tbFACAHeader with the receiving reports).
db::LockPlan& returnRow(db::LockPlan& plan, const QString& number)
{
    return plan.add(db::LockRank::Document, QStringLiteral("tbFACAHeader"), { QStringLiteral("RTNum"), QStringLiteral("transType") },
                    { number, QStringLiteral("RET") });
}

// A receiving report's row, not the purchase returns that name it.
db::LockPlan& reportRow(db::LockPlan& plan, const QString& caNum)
{
    return plan.add(db::LockRank::Document, QStringLiteral("tbFACAHeader"), { QStringLiteral("CANum") }, { caNum },
                    QStringLiteral("COALESCE(transType, '') <> 'RET'"));
}

// The return's marks, read under the lock of its row.
std::optional<Marks> marksOf(db::Connection& c, const QString& number)
{
    // Only a stored 1 counts as a mark, and NULL reads as 0. No row gives nullopt, which callers
    // report as a missing return.
    const db::Recordset rs = c.query(QStringLiteral("SELECT COALESCE(posted, 0) AS posted, COALESCE(cancelled, 0) AS cancelled "
                                                    "FROM tbFACAHeader WHERE RTNum = ? AND transType = 'RET'"),
                                     { number });
    if (rs.isEmpty())
        return std::nullopt;
    return Marks{ rs.field(QStringLiteral("posted")).toLongLong() == 1, rs.field(QStringLiteral("cancelled")).toLongLong() == 1 };
}

// The lock comes before the read: with the order turned round, another post or cancel could change
// the marks between the two.
std::optional<Marks> lockReturn(db::Connection& c, const QString& number)
{
    db::LockPlan plan;
    db::takeLocks(c, returnRow(plan, number));
    return marksOf(c, number);
}

// The stock a posted return moves: the stock-card counter, then the items of
// its lines in item-code order.
void lockStock(db::Connection& c, const QString& number)
{
    db::LockPlan plan;
    plan.stockCounter();
    // Lines with a blank item code are left out of the plan, as there is no item row to lock for
    // them.
    for (db::Recordset rs = c.query(QStringLiteral("SELECT DISTINCT ItemID FROM tbFACADetail WHERE RTNum = ?"), { number });
         !rs.eof(); rs.moveNext())
        if (!rs.field(0).text().trimmed().isEmpty())
            plan.item(rs.field(0).text().trimmed());
    db::takeLocks(c, plan);
}

} // namespace

// The prefix keeps returns apart from other keys in the record's CANum column: return 57 is stored
// under "RET 57", not "57". Post and cancel both build the key here, so a change would cut already
// posted returns off from their entries.
QString postingRecordKey(const QString& number) { return QStringLiteral("RET ") + number.trimmed(); }

// Only a proposal for display; saveReturn takes the number itself, so the saved one can differ.
QString proposeReturnNumber(db::Connection& c) { return QString::number(stockdocs::proposeNumber(c, QStringLiteral("RET"))); }

// Works in the order lock, check, write: all refusals are thrown before the first header or line
// is changed here. Lines with a blank item code are passed over in the checks and in the writing
// alike.
QString saveReturn(db::Connection& c, const ReturnHeader& h, const QVector<ReturnLine>& lines, const QString& editNumber,
                   const QString& userId)
{
    // The plan: the return (the counter row of a new one, the row of an
    // existing one), then the receiving reports returned against, in code
    // order, held while the return is saved so that none is unposted
    // meanwhile.
    QStringList reports;
    for (const ReturnLine& l : lines)
        if (!l.itemId.trimmed().isEmpty() && !reports.contains(l.caNum.trimmed()))
            reports << l.caNum.trimmed();
    // Sorting gives saves that share reports one common order. If one return lists reports B, A
    // and another A, B, both ask for A first and neither waits for the other in a circle.
    std::sort(reports.begin(), reports.end());
    QString number = editNumber.trimmed();
    db::LockPlan plan;
    if (number.isEmpty())
        plan.add(db::LockRank::Document, QStringLiteral("tbFAStockCardNumber"), QStringLiteral("CounterID"), QStringLiteral("RET"));
    else
        returnRow(plan, number);
    for (const QString& ca : std::as_const(reports))
        reportRow(plan, ca);
    db::takeLocks(c, plan);
    if (number.isEmpty()) {
        // Taken only now, under the lock on the counter row, so two new returns saved at once do
        // not draw the same number.
        number = QString::number(stockdocs::takeNumber(c, QStringLiteral("RET")));
    } else {
        const std::optional<Marks> m = marksOf(c, number);
        if (!m)
            throw db::DbError(QStringLiteral("Purchase return %1 no longer exists.").arg(number));
        if (m->posted || m->cancelled)
            throw db::DbError(QStringLiteral("Purchase return %1 was already %2.")
                                  .arg(number, m->cancelled ? QStringLiteral("cancelled") : QStringLiteral("posted")));
        // Only over the version the window loaded.
        docversion::claim(c, docversion::kPurchaseReturn, number, h.version);
    }
    // Each report returned against must be posted.
    for (const QString& ca : std::as_const(reports)) {
        const db::Recordset rs = c.query(QStringLiteral("SELECT CAStatus FROM tbFACAHeader WHERE CANum = ? "
                                                        "AND COALESCE(transType, '') <> 'RET'"),
                                         { ca });
        if (rs.isEmpty() || rs.field(QStringLiteral("CAStatus")).text().trimmed() != QLatin1String("3"))
            throw db::DbError(QStringLiteral("Receiving report %1 is not posted.").arg(ca));
    }
    // What is returned of one report's item, summed over all the return's
    // lines, within what the report received of it less every other live
    // return (the report's lock above keeps the other returns still).
    QVector<QPair<QString, QString>> keys; // report, item, in the lines' order
    // Summing per report and item stops a return from passing the limit by splitting it: with 7
    // left, two lines of 4 add up to 8 and are refused.
    QHash<QPair<QString, QString>, db::Currency> returning;
    QSet<QPair<QString, QString>> negative; // a line below 0 is refused
    for (const ReturnLine& l : lines) {
        if (l.itemId.trimmed().isEmpty())
            continue;
        const QPair<QString, QString> key{ l.caNum.trimmed(), l.itemId.trimmed() };
        // Kept apart from the sum, which could hide it: lines of 5 and -2 add up to 3 and would
        // pass.
        if (l.retQty < db::Currency())
            negative << key;
        returning[key] = returning.value(key) + l.retQty;
        if (!keys.contains(key))
            keys << key;
    }
    for (const auto& key : keys) {
        // The report's own lines have a blank RTNum, and their Quantity is what was received.
        // Returned leaves out this return's number, so the old lines of an edited return do not
        // count against its new ones. With 10 received and 3 on other live returns, 7 are left.
        const db::Recordset rs = c.query(
            QStringLiteral("SELECT (SELECT COALESCE(SUM(d.Quantity), 0) FROM tbFACADetail d WHERE d.CANum = ? AND d.ItemID = ? "
                           "AND COALESCE(d.RTNum, '') = '') AS Received, "
                           "(SELECT COALESCE(SUM(d.RetQty), 0) FROM tbFACADetail d JOIN tbFACAHeader r ON r.RTNum = d.RTNum "
                           "AND r.transType = 'RET' WHERE d.CANum = ? AND d.ItemID = ? AND d.RTNum <> ? "
                           "AND COALESCE(r.cancelled, 0) = 0) AS Returned"),
            { key.first, key.second, key.first, key.second, number });
        const db::Currency left = rs.field(QStringLiteral("Received")).toCurrency() - rs.field(QStringLiteral("Returned")).toCurrency();
        const db::Currency asked = returning.value(key);
        // What is left can itself be below zero, so the message shows 0 as the upper limit then.
        if (negative.contains(key) || asked > left)
            throw db::DbError(QStringLiteral("The return quantity of item %1 must be from 0 to %2.")
                                  .arg(key.second, (left < db::Currency() ? db::Currency() : left).toString(2)));
    }
    // Only purchase-return rows are replaced; a receiving report never.
    const QString firstCa = lines.isEmpty() ? QString() : lines.first().caNum.trimmed();
    // The header has room for one report only and gets the first line's; the lines each carry
    // their own. An update leaves the posted and cancelled columns alone.
    if (editNumber.trimmed().isEmpty()) {
        c.execute(QStringLiteral("INSERT INTO tbFACAHeader (RTNum, Transdate, supplierID, Purpose, TotalCost, UserID, IVNum, transType, "
                                 "CANum) VALUES (?, ?, ?, ?, ?, ?, ?, 'RET', ?)"),
                  { number, h.date, h.supplierId.trimmed(), h.purpose.trimmed(), h.total.toVariant(), userId.trimmed(),
                    h.invoice.trimmed(), firstCa });
    } else {
        c.execute(QStringLiteral("UPDATE tbFACAHeader SET Transdate = ?, supplierID = ?, Purpose = ?, TotalCost = ?, UserID = ?, "
                                 "IVNum = ?, CANum = ? WHERE RTNum = ? AND transType = 'RET'"),
                  { h.date, h.supplierId.trimmed(), h.purpose.trimmed(), h.total.toVariant(), userId.trimmed(), h.invoice.trimmed(),
                    firstCa, number });
    }
    // The lines are replaced as a whole. The second condition protects the reports' own lines,
    // whose RTNum is blank, should the number ever be blank.
    c.execute(QStringLiteral("DELETE FROM tbFACADetail WHERE RTNum = ? AND COALESCE(RTNum, '') <> ''"), { number });
    int n = 0;
    for (const ReturnLine& l : lines) {
        if (l.itemId.trimmed().isEmpty())
            continue;
        // The sequence counts only the lines that are written: return 57 gets RT57-1, RT57-2 and
        // so on, without gaps for blank lines. The received quantity is stored whole, halves going
        // to the even number (2.5 becomes 2, 3.5 becomes 4), while RetQty is stored as given.
        c.execute(QStringLiteral("INSERT INTO tbFACADetail (CASequence, RTNum, ItemID, Quantity, UnitCost, RetQty, RetCost, CANum) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  { QStringLiteral("RT%1-%2").arg(number).arg(++n), number, l.itemId.trimmed(),
                    qint64(l.quantity.roundedHalfEven(0).wholePart()), l.unitCost.toVariant(), l.retQty.toVariant(),
                    l.retCost.toVariant(), l.caNum.trimmed() });
    }
    return number;
}

// Reads and checks all lines before the first stock movement, then moves them one by one, and sets
// the marks last. The early results leave the stock and the marks as they were.
QString postReturn(db::Connection& c, const QString& number, const QString& userId)
{
    const std::optional<Marks> m = lockReturn(c, number);
    if (!m)
        return QStringLiteral("MISSING");
    // Asked before posted, because a return cancelled after its post has both marks and should be
    // reported as cancelled.
    if (m->cancelled)
        return QStringLiteral("CANCELLED");
    if (m->posted)
        return QStringLiteral("POSTED");
    // The record's key right after the return itself, then the stock it moves.
    postingrecord::Writer record(c, postingRecordKey(number));
    lockStock(c, number);
    struct Line {
        QString item, caNum;
        db::Currency unitCost;
        qint64 quantity;
    };
    QVector<Line> lines;
    // Sequences are text, so length goes first: RT57-9 then comes before RT57-10, which plain text
    // order would turn round.
    for (db::Recordset rs = c.query(QStringLiteral("SELECT ItemID, UnitCost, RetQty, CANum FROM tbFACADetail WHERE RTNum = ? "
                                                   "ORDER BY LENGTH(CASequence), CASequence"),
                                    { number });
         !rs.eof(); rs.moveNext()) {
        const QString item = rs.field(QStringLiteral("ItemID")).text().trimmed();
        // A fraction (stored before returns were whole counts) goes to the
        // nearest whole number, a half to the even one.
        const qint64 whole = rs.field(QStringLiteral("RetQty")).toCurrency().roundedHalfEven(0).wholePart();
        if (whole < stockcard::kMinQuantity || whole > stockcard::kMaxQuantity)
            throw db::DbError(QStringLiteral("The return quantity of item %1 is out of range.").arg(item));
        lines.push_back({ item, rs.field(QStringLiteral("CANum")).text().trimmed(), rs.field(QStringLiteral("UnitCost")).toCurrency(),
                          qint64(whole) });
    }
    if (lines.isEmpty())
        return QStringLiteral("EMPTY");
    // Items are moved in code order. The sort must be stable: lines of the same item keep their
    // sequence, so the last line's unit cost is the one that remains on the item.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.item < b.item; });
    for (const Line& l : lines) {
        // Must be read before the movement, which sets the new unit cost. For a second line of the
        // same item this gives the cost set by the first one, so the entries form a chain that a
        // cancel can walk back.
        const QVariant before = c.scalar(QStringLiteral("SELECT UnitCost FROM tbFAMaster WHERE ItemCode = ?"), { l.item });
        stockcard::Movement mv;
        mv.transType = QStringLiteral("RET");
        mv.itemId = l.item;
        mv.quantity = l.quantity;
        mv.columns = { { QStringLiteral("UnitCost"), l.unitCost.toVariant() },
                       { QStringLiteral("RTNum"), number },
                       { QStringLiteral("CANum"), l.caNum },
                       { QStringLiteral("DeptID"), QStringLiteral("") } };
        mv.setUnitCost = l.unitCost;
        const stockcard::Posted p = stockcard::post(c, mv);
        // The stock-card record number is the entry's key, which cancelReturn turns back into a
        // number to reverse that row.
        record.add("STOCK", QString::number(p.recordNumber), QStringLiteral("RecordNumber"), {}, p.recordNumber);
        // A NULL cost is recorded as NULL and not as 0, so that a cancel can put NULL back.
        record.add("UNITCOST", l.item, QStringLiteral("UnitCost"),
               before.isNull() ? QVariant() : QVariant(db::Currency::fromVariant(before).toString()), l.unitCost.toString());
    }
    record.flush();
    c.execute(QStringLiteral("UPDATE tbFACAHeader SET posted = 1 WHERE RTNum = ? AND transType = 'RET'"), { number });
    c.execute(QStringLiteral("UPDATE tbFACADetail SET posted = 1 WHERE RTNum = ?"), { number });
    return {};
}

// An open return only gets its marks; a posted one first has its stock and costs undone from the
// posting record. The posted mark stays set afterwards.
QString cancelReturn(db::Connection& c, const QString& number, const QString& userId)
{
    const std::optional<Marks> m = lockReturn(c, number);
    if (!m)
        return QStringLiteral("MISSING");
    if (m->cancelled)
        return QStringLiteral("CANCELLED");
    if (m->posted) {
        // Newest entry first, so repeated changes to one item unwind properly. If two lines took a
        // cost from 10 to 12 and then to 15, the cancel goes from 15 to 12 and then to 10; in the
        // other order the first step would find 15 instead of 12 and change nothing.
        db::Recordset entries = c.query(QStringLiteral("SELECT Kind, KeyValue, BeforeValue, AfterValue FROM tbFACAPostingRecord "
                                                       "WHERE CANum = ? ORDER BY EntryNo DESC"),
                                        { postingRecordKey(number) });
        // The stock-card counter and the items before any is given back:
        // they go back in the reverse order of the post.
        lockStock(c, number);
        for (entries.moveFirst(); !entries.eof(); entries.moveNext()) {
            const QString kind = entries.field(QStringLiteral("Kind")).text();
            const QString key = entries.field(QStringLiteral("KeyValue")).text();
            if (kind == QLatin1String("STOCK")) {
                stockcard::reverse(c, key.toLongLong(), userId);
            } else if (kind == QLatin1String("UNITCOST")) {
                // Only while nothing changed the cost since the post.
                const QVariant before = entries.field(QStringLiteral("BeforeValue")).value();
                // The recorded cost is part of the condition: if the post set 12 and something
                // later set 15, no row matches and 15 stays.
                c.execute(QStringLiteral("UPDATE tbFAMaster SET UnitCost = ? WHERE ItemCode = ? AND UnitCost = ?"),
                          { before.isNull() ? QVariant() : db::Currency::fromVariant(before).toVariant(), key,
                            db::Currency::fromVariant(entries.field(QStringLiteral("AfterValue")).value()).toVariant() });
            }
        }
        // The entries go in the same transaction as the reversal, so the record does not keep
        // changes that were already undone.
        c.execute(QStringLiteral("DELETE FROM tbFACAPostingRecord WHERE CANum = ?"), { postingRecordKey(number) });
    }
    c.execute(QStringLiteral("UPDATE tbFACAHeader SET cancelled = 1 WHERE RTNum = ? AND transType = 'RET'"), { number });
    c.execute(QStringLiteral("UPDATE tbFACADetail SET cancelled = 1 WHERE RTNum = ?"), { number });
    return {};
}

db::Recordset loadReturnList(db::Connection& c, const QString& search)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadRTHeader"), { search.trimmed() });
}

db::Recordset loadInvoiceLines(db::Connection& c, const QString& supplierId, const QString& invoice)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadCADetails_Return"), { supplierId.trimmed(), invoice.trimmed() });
}

// The outer join still returns the header when the supplier is not in the view, with an empty
// name. The RowVersion read here is what a later save hands back in ReturnHeader::version.
db::Recordset loadReturnHeader(db::Connection& c, const QString& number)
{
    return c.query(QStringLiteral("SELECT h.Transdate AS TransDate, h.supplierID AS SupplierID, s.SupplierName, h.Purpose, h.TotalCost, "
                                  "h.IVNum AS IVnum, COALESCE(h.posted, 0) AS posted, COALESCE(h.cancelled, 0) AS cancelled, "
                                  "COALESCE(h.RowVersion, 0) AS RowVersion "
                                  "FROM tbFACAHeader h LEFT JOIN vw_supplier s ON s.SupplierID = h.supplierID "
                                  "WHERE h.RTNum = ? AND h.transType = 'RET'"),
                   { number.trimmed() });
}

// Lines whose item is not in the item master are still returned, without a name. The order is the
// one postReturn reads them in.
db::Recordset loadReturnLines(db::Connection& c, const QString& number)
{
    return c.query(QStringLiteral("SELECT d.CANum, d.ItemID, m.Item, d.Quantity, d.UnitCost, d.RetQty, d.RetCost FROM tbFACADetail d "
                                  "LEFT JOIN tbFAMaster m ON m.ItemCode = d.ItemID WHERE d.RTNum = ? ORDER BY LENGTH(d.CASequence), d.CASequence"),
                   { number.trimmed() });
}

// A new return has no earlier version to compare with, so nullopt is passed; an edit passes the
// version it was loaded with.
bool returnSaved(db::Connection& c, const ReturnHeader& h, const QString& editNumber, const QString& number)
{
    const bool isNew = editNumber.trimmed().isEmpty();
    return docversion::saved(c, docversion::kPurchaseReturn, number, isNew ? std::nullopt : std::optional<qint64>(h.version));
}

bool returnMarked(db::Connection& c, const QString& number, bool posted)
{
    // The column name cannot be a bound parameter, so it is put into the text; it is one of two
    // fixed names and does not come from input.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFACAHeader WHERE RTNum = ? AND transType = 'RET' AND COALESCE(%1, 0) = 1")
                        .arg(posted ? QStringLiteral("posted") : QStringLiteral("cancelled")),
                    { number.trimmed() })
               .toInt() > 0;
}

} // namespace stock
