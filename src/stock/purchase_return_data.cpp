#include "stock/purchase_return_data.h"

#include "db/connection.h"
#include "db/dberror.h"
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

struct Marks {
    bool posted = false, cancelled = false;
};

std::optional<Marks> lockReturn(db::Connection& c, const QString& number)
{
    const db::Recordset rs = c.returning(QStringLiteral("UPDATE tbFACAHeader SET RTNum = RTNum WHERE RTNum = ? AND transType = 'RET' "
                                                        "RETURNING COALESCE(posted, 0) AS posted, COALESCE(cancelled, 0) AS cancelled"),
                                         { number });
    if (rs.isEmpty())
        return std::nullopt;
    return Marks{ rs.field(QStringLiteral("posted")).toLongLong() == 1, rs.field(QStringLiteral("cancelled")).toLongLong() == 1 };
}

} // namespace

QString postingRecordKey(const QString& number) { return QStringLiteral("RET ") + number.trimmed(); }

QString proposeReturnNumber(db::Connection& c) { return QString::number(stockdocs::proposeNumber(c, QStringLiteral("RET"))); }

QString saveReturn(db::Connection& c, const ReturnHeader& h, const QVector<ReturnLine>& lines, const QString& editNumber,
                   const QString& userId)
{
    QString number = editNumber.trimmed();
    if (number.isEmpty()) {
        number = QString::number(stockdocs::takeNumber(c, QStringLiteral("RET")));
    } else {
        const std::optional<Marks> m = lockReturn(c, number);
        if (!m)
            throw db::DbError(QStringLiteral("Purchase return %1 no longer exists.").arg(number));
        if (m->posted || m->cancelled)
            throw db::DbError(QStringLiteral("Purchase return %1 was already %2.")
                                  .arg(number, m->cancelled ? QStringLiteral("cancelled") : QStringLiteral("posted")));
        // Only over the version the window loaded.
        docversion::claim(c, docversion::kPurchaseReturn, number, h.version);
    }
    // The receiving reports returned against, held while the return is
    // saved, so none is unposted meanwhile; each must be posted.
    QStringList reports;
    for (const ReturnLine& l : lines)
        if (!l.itemId.trimmed().isEmpty() && !reports.contains(l.caNum.trimmed()))
            reports << l.caNum.trimmed();
    std::sort(reports.begin(), reports.end());
    for (const QString& ca : reports) {
        const db::Recordset rs = c.returning(QStringLiteral("UPDATE tbFACAHeader SET CANum = CANum WHERE CANum = ? "
                                                            "AND COALESCE(transType, '') <> 'RET' RETURNING CAStatus"),
                                             { ca });
        if (rs.isEmpty() || rs.field(QStringLiteral("CAStatus")).text().trimmed() != QLatin1String("3"))
            throw db::DbError(QStringLiteral("Receiving report %1 is not posted.").arg(ca));
    }
    // What is returned of one report's item, summed over all the return's
    // lines, within what the report received of it less every other live
    // return (the report's lock above keeps the other returns still).
    QVector<QPair<QString, QString>> keys; // report, item, in the lines' order
    QHash<QPair<QString, QString>, db::Currency> returning;
    QSet<QPair<QString, QString>> negative; // a line below 0 is refused
    for (const ReturnLine& l : lines) {
        if (l.itemId.trimmed().isEmpty())
            continue;
        const QPair<QString, QString> key{ l.caNum.trimmed(), l.itemId.trimmed() };
        if (l.retQty < db::Currency())
            negative << key;
        returning[key] = returning.value(key) + l.retQty;
        if (!keys.contains(key))
            keys << key;
    }
    for (const auto& key : keys) {
        const db::Recordset rs = c.query(
            QStringLiteral("SELECT (SELECT COALESCE(SUM(d.Quantity), 0) FROM tbFACADetail d WHERE d.CANum = ? AND d.ItemID = ? "
                           "AND COALESCE(d.RTNum, '') = '') AS Received, "
                           "(SELECT COALESCE(SUM(d.RetQty), 0) FROM tbFACADetail d JOIN tbFACAHeader r ON r.RTNum = d.RTNum "
                           "AND r.transType = 'RET' WHERE d.CANum = ? AND d.ItemID = ? AND d.RTNum <> ? "
                           "AND COALESCE(r.cancelled, 0) = 0) AS Returned"),
            { key.first, key.second, key.first, key.second, number });
        const db::Currency left = rs.field(QStringLiteral("Received")).toCurrency() - rs.field(QStringLiteral("Returned")).toCurrency();
        const db::Currency asked = returning.value(key);
        if (negative.contains(key) || asked > left)
            throw db::DbError(QStringLiteral("The return quantity of item %1 must be from 0 to %2.")
                                  .arg(key.second, (left < db::Currency() ? db::Currency() : left).toString(2)));
    }
    // Only purchase-return rows are replaced; a receiving report never.
    const QString firstCa = lines.isEmpty() ? QString() : lines.first().caNum.trimmed();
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
    c.execute(QStringLiteral("DELETE FROM tbFACADetail WHERE RTNum = ? AND COALESCE(RTNum, '') <> ''"), { number });
    int n = 0;
    for (const ReturnLine& l : lines) {
        if (l.itemId.trimmed().isEmpty())
            continue;
        c.execute(QStringLiteral("INSERT INTO tbFACADetail (CASequence, RTNum, ItemID, Quantity, UnitCost, RetQty, RetCost, CANum) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  { QStringLiteral("RT%1-%2").arg(number).arg(++n), number, l.itemId.trimmed(),
                    qint64(l.quantity.roundedHalfEven(0).wholePart()), l.unitCost.toVariant(), l.retQty.toVariant(),
                    l.retCost.toVariant(), l.caNum.trimmed() });
    }
    return number;
}

QString postReturn(db::Connection& c, const QString& number, const QString& userId)
{
    const std::optional<Marks> m = lockReturn(c, number);
    if (!m)
        return QStringLiteral("MISSING");
    if (m->cancelled)
        return QStringLiteral("CANCELLED");
    if (m->posted)
        return QStringLiteral("POSTED");
    // The record's key right after the return itself, before the stock card.
    postingrecord::Writer record(c, postingRecordKey(number));
    struct Line {
        QString item, caNum;
        db::Currency unitCost;
        qint64 quantity;
    };
    QVector<Line> lines;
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
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.item < b.item; });
    for (const Line& l : lines) {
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
        record.add("STOCK", QString::number(p.recordNumber), QStringLiteral("RecordNumber"), {}, p.recordNumber);
        record.add("UNITCOST", l.item, QStringLiteral("UnitCost"),
               before.isNull() ? QVariant() : QVariant(db::Currency::fromVariant(before).toString()), l.unitCost.toString());
    }
    record.flush();
    c.execute(QStringLiteral("UPDATE tbFACAHeader SET posted = 1 WHERE RTNum = ? AND transType = 'RET'"), { number });
    c.execute(QStringLiteral("UPDATE tbFACADetail SET posted = 1 WHERE RTNum = ?"), { number });
    return {};
}

QString cancelReturn(db::Connection& c, const QString& number, const QString& userId)
{
    const std::optional<Marks> m = lockReturn(c, number);
    if (!m)
        return QStringLiteral("MISSING");
    if (m->cancelled)
        return QStringLiteral("CANCELLED");
    if (m->posted) {
        db::Recordset entries = c.query(QStringLiteral("SELECT Kind, KeyValue, BeforeValue, AfterValue FROM tbFACAPostingRecord "
                                                       "WHERE CANum = ? ORDER BY EntryNo DESC"),
                                        { postingRecordKey(number) });
        // The stock-card counter before any item: the lock order of every stock save.
        stockcard::lockCounter(c);
        for (entries.moveFirst(); !entries.eof(); entries.moveNext()) {
            const QString kind = entries.field(QStringLiteral("Kind")).text();
            const QString key = entries.field(QStringLiteral("KeyValue")).text();
            if (kind == QLatin1String("STOCK")) {
                stockcard::reverse(c, key.toLongLong(), userId);
            } else if (kind == QLatin1String("UNITCOST")) {
                // Only while nothing changed the cost since the post.
                const QVariant before = entries.field(QStringLiteral("BeforeValue")).value();
                c.execute(QStringLiteral("UPDATE tbFAMaster SET UnitCost = ? WHERE ItemCode = ? AND UnitCost = ?"),
                          { before.isNull() ? QVariant() : db::Currency::fromVariant(before).toVariant(), key,
                            db::Currency::fromVariant(entries.field(QStringLiteral("AfterValue")).value()).toVariant() });
            }
        }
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

db::Recordset loadReturnHeader(db::Connection& c, const QString& number)
{
    return c.query(QStringLiteral("SELECT h.Transdate AS TransDate, h.supplierID AS SupplierID, s.SupplierName, h.Purpose, h.TotalCost, "
                                  "h.IVNum AS IVnum, COALESCE(h.posted, 0) AS posted, COALESCE(h.cancelled, 0) AS cancelled, "
                                  "COALESCE(h.RowVersion, 0) AS RowVersion "
                                  "FROM tbFACAHeader h LEFT JOIN vw_supplier s ON s.SupplierID = h.supplierID "
                                  "WHERE h.RTNum = ? AND h.transType = 'RET'"),
                   { number.trimmed() });
}

db::Recordset loadReturnLines(db::Connection& c, const QString& number)
{
    return c.query(QStringLiteral("SELECT d.CANum, d.ItemID, m.Item, d.Quantity, d.UnitCost, d.RetQty, d.RetCost FROM tbFACADetail d "
                                  "LEFT JOIN tbFAMaster m ON m.ItemCode = d.ItemID WHERE d.RTNum = ? ORDER BY LENGTH(d.CASequence), d.CASequence"),
                   { number.trimmed() });
}

bool returnSaved(db::Connection& c, const ReturnHeader& h, const QString& editNumber, const QString& number)
{
    const bool isNew = editNumber.trimmed().isEmpty();
    return docversion::saved(c, docversion::kPurchaseReturn, number, isNew ? std::nullopt : std::optional<qint64>(h.version));
}

bool returnMarked(db::Connection& c, const QString& number, bool posted)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFACAHeader WHERE RTNum = ? AND transType = 'RET' AND COALESCE(%1, 0) = 1")
                        .arg(posted ? QStringLiteral("posted") : QStringLiteral("cancelled")),
                    { number.trimmed() })
               .toInt() > 0;
}

} // namespace stock
