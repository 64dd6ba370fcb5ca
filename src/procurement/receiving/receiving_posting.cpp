#include "procurement/receiving/receiving_posting.h"

#include "assets/posting/register_data.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/lockplan.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/numberseries.h"
#include "server/counters.h"
#include "server/posting_record.h"
#include "server/row_blocks.h"
#include "server/stockcard.h"
#include "ui/vb.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <limits>
#include <optional>

namespace receiving {

namespace {

const QString kNotReturn = QStringLiteral("COALESCE(transType, '') <> 'RET'");

// New register rows, inserted a block at a time. A property number that
// another row carries is refused with the register's own message.
constexpr int kRegisterColumns = 19;
class RegisterRows {
public:
    explicit RegisterRows(db::Connection& c) : m_c(c) {}
    void add(const QVariantList& row, const QString& propNum)
    {
        m_rows << row;
        m_numbers << propNum;
        if (m_numbers.size() >= 256)
            flush();
    }
    void flush()
    {
        if (m_numbers.isEmpty())
            return;
        // A repeated number among the new rows themselves.
        QSet<QString> seen;
        for (const QString& n : std::as_const(m_numbers)) {
            if (seen.contains(n))
                throw db::DbError(QStringLiteral("The property number %1 is already in the register. "
                                                 "Please generate the property number again.").arg(n));
            seen.insert(n);
        }
        const QString head = QStringLiteral("INSERT INTO tbFAAssetManager (RecordNumber, CANum, PONum, RIVNum, ItemID, Quantity, "
                                            "Cancelled, WarrantyStart, WarrantyEnd, DateAcquired, RequestedItem, EmpID, DeptID, "
                                            "PropNum, TransDate, SupplierID, IVNum, PropertySeries, UnitCost, DRNum, UomID)");
        const QString first = m_numbers.first();
        const QVariantList rows = m_rows;
        const QStringList numbers = m_numbers;
        m_rows.clear();
        m_numbers.clear();
        try {
            numberseries::writePropertyNumber(m_c, first, [&] {
                server::insertRowBlocks(m_c, head, QStringLiteral("(?, ?, ?, ?, ?, 1, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                        kRegisterColumns, rows, 16);
            });
        } catch (const db::DbError&) {
            // The first error is the one shown: which number was taken is
            // asked only of a database that still answers.
            QString taken;
            try {
                for (const QString& n : numbers)
                    if (!m_c.query(QStringLiteral("SELECT PropNum FROM tbFAAssetManager WHERE PropNum = ?"), { n }).eof()) {
                        taken = n;
                        break;
                    }
            } catch (const db::DbError&) {
            }
            if (!taken.isEmpty())
                throw db::DbError(QStringLiteral("The property number %1 is already in the register. "
                                                 "Please generate the property number again.").arg(taken));
            throw;
        }
    }

private:
    db::Connection& m_c;
    QVariantList m_rows;
    QStringList m_numbers;
};

// What a unit adds to the register-wide series (setting "19"): its record
// number, or for client "WQS" its property number when that is a whole
// number the series counts.
std::optional<qint64> generalSeriesValue(qint64 recordNumber, const QString& propNum)
{
    if (gClientName != QLatin1String("WQS"))
        return recordNumber;
    const QString t = propNum.trimmed();
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok || t == QLatin1String("56010") || t == QLatin1String("55001"))
        return std::nullopt;
    return v;
}

qint32 wholeQuantity(const db::Field& f, const QString& item)
{
    const qint64 q = f.toLongLong(0);
    if (q > std::numeric_limits<qint32>::max() || q < std::numeric_limits<qint32>::min())
        throw PostRefused(QStringLiteral("The quantity of item %1 is out of range.").arg(item));
    return qint32(q);
}

} // namespace

QString claimForPost(db::Connection& c, const QString& caNum, bool* missing)
{
    const int n = c.execute(QStringLiteral("UPDATE tbFACAHeader SET CAStatus = '3' WHERE CANum = ? AND CAStatus = '1' AND ") +
                                kNotReturn,
                            { caNum.trimmed() });
    if (missing)
        *missing = false;
    if (n > 0)
        return {};
    const db::Recordset rs =
        c.query(QStringLiteral("SELECT CAStatus FROM tbFACAHeader WHERE CANum = ? AND ") + kNotReturn, { caNum.trimmed() });
    if (rs.eof()) {
        if (missing)
            *missing = true;
        return QString();
    }
    return rs.text("CAStatus").trimmed().isEmpty() ? QStringLiteral("?") : rs.text("CAStatus").trimmed();
}

bool reportInStatus(db::Connection& c, const QString& caNum, const QString& status)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFACAHeader WHERE CANum = ? AND CAStatus = ? AND ") + kNotReturn,
                    { caNum.trimmed(), status })
               .toInt() > 0;
}

namespace {

// What a post works with from its plan to its last step.
struct Post {
    Post(db::Connection& conn, const QString& caNum) : c(conn), number(caNum), record(conn, caNum), registerRows(conn) {}
    db::Connection& c;
    QString number;
    // Taken where the post takes its document, before any other lock.
    postingrecord::Writer record;
    RegisterRows registerRows;
    PostResult result;
    QVariant warrantyStart, warrantyEnd;
    QDate received;
    QString delivery;
    QDateTime now;
    clsAssetManager::PropertyTagFormat format;
    QString acquired;
    bool yearlyPropertySeries = false;
    QString userId;
    qint64 yearCount = 0;
    // Setting "19": the series counts on from the highest number of the
    // register, read once, and then of the units before (none: from 1).
    bool generalSeries = false;
    bool anyHighest = false; // the register and the units before hold a number of the series
    qint64 highest = 0;
    QMap<QString, QPair<qint64, qint64>> counts; // account: count before the post, count after
    QHash<QString, QString> accounts;          // fixed-asset item: its account
};

QString lineType(const db::Recordset& lines)
{
    const QString type = lines.text("RRtype").trimmed();
    return type.isEmpty() ? QStringLiteral("1") : type;
}

// The plan: every row the post will lock, worked out from its lines before
// anything is written, and taken in the global order (the report itself is
// held already: claimForPost, then the posting record's key). Then the
// figures every line counts on are read under those locks.
void planPost(Post& p, db::Recordset& lines)
{
    db::LockPlan plan;
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        const QString type = lineType(lines);
        const QString item = lines.text("ItemID").trimmed();
        if (type == QLatin1String("1")) {
            if (wholeQuantity(lines.field("Quantity"), item) < 1)
                continue;
            QString account = p.accounts.value(item);
            if (!p.accounts.contains(item)) {
                account = p.c.scalar(QStringLiteral("SELECT AcctCode FROM tbFAMaster WHERE ItemCode = ?"), { item }).toString().trimmed();
                if (account.isEmpty())
                    throw PostRefused(QStringLiteral("Account code not found.Item:") + item);
                p.accounts.insert(item, account);
            }
            plan.recordCounter().account(account);
        } else if (type == QLatin1String("2")) {
            plan.stockCounter().item(item);
        } else if (type == QLatin1String("3")) {
            if (lines.text("PONum").trimmed().isEmpty())
                throw PostRefused(QStringLiteral("Equipment Repair Ledger was NOT SUCCESSFULLY updated! Invalid Job Order Number."));
        } else {
            throw PostRefused(QStringLiteral("The RR type \"%1\" of item %2 is not known.").arg(type, item));
        }
    }
    db::takeLocks(p.c, plan);

    const db::Recordset header = p.c.query(
        QStringLiteral("SELECT WarrantyBDate, WarrantyEDate, DateReceived, DRNum, Transdate FROM tbFACAHeader WHERE CANum = ? AND ") +
            kNotReturn,
        { p.number });
    p.warrantyStart = header.eof() ? QVariant() : header.value("WarrantyBDate");
    p.warrantyEnd = header.eof() ? QVariant() : header.value("WarrantyEDate");
    p.received = header.eof() ? QDate() : header.field("DateReceived").toDate();
    p.delivery = header.eof() ? QString() : header.text("DRNum").trimmed();
    // The post's stamp follows its report's: never earlier than the time the
    // report was stored, whatever the server's clock says now.
    p.now = server::seriesStamp(p.c, QStringLiteral("RECEIVE"));
    const QDateTime stored = header.eof() ? QDateTime() : header.field("Transdate").toDateTime();
    if (stored.isValid() && stored > p.now)
        p.now = stored;
    p.format = clsAssetManager::ReadPropertyTagFormat(p.c);
    p.acquired = vb::MdyText(p.received);
    // Counted once, under the record-number counter: every writer of
    // register rows takes it first, so the count stays true. The units are
    // acquired on the day received: the count is of that year, the year
    // their numbers show.
    if (!p.accounts.isEmpty())
        p.yearCount = numberseries::yearlySeriesCount(p.c, p.received.isValid() ? p.received.year() : p.now.date().year());
    if (p.generalSeries && !p.accounts.isEmpty()) {
        const std::optional<qint64> stored = clsAssetManager::GeneralSeriesHighest(p.c);
        p.anyHighest = stored.has_value();
        p.highest = stored.value_or(0);
    }
}

// A fixed-asset line: a register row per unit, its record number and
// property number, the account's count moved by the line's units.
void postAssetLine(Post& p, const db::Recordset& lines)
{
    const QString item = lines.text("ItemID").trimmed();
    const qint32 units = wholeQuantity(lines.field("Quantity"), item);
    if (units < 1)
        return;
    const QString account = p.accounts.value(item);
    // The line's numbers in one draw each, on the rows the plan holds.
    const qint64 firstRecord = posting::takeRecordNumbers(p.c, units);
    bool accountFound = false;
    const qint64 after = numberseries::moveAccountSeries(p.c, account, units, accountFound);
    if (accountFound) {
        if (!p.counts.contains(account))
            p.counts.insert(account, { after - units, after });
        else
            p.counts[account].second = after;
    }
    const QString dept = lines.text("DeptId").trimmed();
    for (qint32 u = 0; u < units; ++u) {
        const qint64 recordNumber = firstRecord + u;
        const QString series = QString::number(++p.yearCount);
        // The property series by the rule in force: the yearly count;
        // the register-wide one, counting on past the units before
        // this one; or the account's, one of the block just taken.
        QString propertySeries;
        if (p.yearlyPropertySeries)
            propertySeries = series;
        else if (p.generalSeries)
            propertySeries = clsAssetManager::GeneralSeriesNext(p.anyHighest ? std::optional<qint64>(p.highest) : std::nullopt);
        else
            propertySeries = accountFound ? clsAssetManager::AccountSeriesText(after - units + 1 + u) : QStringLiteral("1");
        const QString propNum = clsAssetManager::ComposeItemTag(p.format, account, dept, p.acquired, propertySeries, item);
        if (p.generalSeries) {
            const std::optional<qint64> counted = generalSeriesValue(recordNumber, propNum);
            if (counted && (!p.anyHighest || p.highest < *counted)) {
                p.highest = *counted;
                p.anyHighest = true;
            }
        }
        // The unit carries the documents' numbers (the order's and the
        // requisition's, not their line sequences) and what was received.
        p.registerRows.add({ QString::number(recordNumber), p.number, lines.text("PONum").trimmed(), lines.text("RIVNum").trimmed(),
                             item, p.warrantyStart, p.warrantyEnd,
                             p.received.isValid() ? QVariant(p.received) : QVariant(QMetaType(QMetaType::QDate)),
                             lines.text("requestedItem"), lines.text("EmpID"), lines.text("DeptId"), propNum, p.now,
                             lines.text("Supplier"), lines.text("IVNum"), series, lines.field("UnitCost").toCurrency().toVariant(),
                             p.delivery, lines.text("UomID").trimmed() },
                           propNum);
        p.record.add("ASSET", QString::number(recordNumber), QString(), QVariant(), propNum);
        ++p.result.registerRows;
    }
}

// A materials line: a stock-card receipt (on hand and the item's unit cost).
void postStockLine(Post& p, const db::Recordset& lines)
{
    const QString item = lines.text("ItemID").trimmed();
    const qint32 quantity = wholeQuantity(lines.field("Quantity"), item);
    const db::Currency cost = lines.field("UnitCost").toCurrency();
    const QVariant oldCost = p.c.scalar(QStringLiteral("SELECT UnitCost FROM tbFAMaster WHERE ItemCode = ?"), { item });
    stockcard::Movement m;
    m.transType = QStringLiteral("IN");
    m.itemId = item;
    m.quantity = quantity;
    m.columns = { { QStringLiteral("UnitCost"), cost.toVariant() }, { QStringLiteral("CANum"), p.number },
                  { QStringLiteral("DeptID"), lines.text("DeptId") }, { QStringLiteral("EmpID"), lines.text("EmpID") },
                  { QStringLiteral("UserID"), p.userId }, { QStringLiteral("SupplierID"), lines.text("Supplier") },
                  { QStringLiteral("TransDate"), p.now.toString(QStringLiteral("MM/dd/yyyy h:mm:ss AP")) } };
    m.setUnitCost = cost;
    const stockcard::Posted posted = stockcard::post(p.c, m);
    p.record.add("STOCK", QString::number(posted.recordNumber), QString(), QVariant(), QString::number(posted.quantity));
    p.record.add("UNITCOST", item, QStringLiteral("UnitCost"),
                 oldCost.isNull() ? QVariant() : QVariant(db::Currency::fromVariant(oldCost).toString()), cost.toString());
    ++p.result.stockRows;
}

// A job-order line: its repairs marked received, the unit no longer under repair.
void postRepairLine(Post& p, const db::Recordset& lines)
{
    const QString jobOrder = lines.text("PONum").trimmed();
    db::Recordset repairs =
        p.c.query(QStringLiteral("SELECT Serial, POST_RR, RR, POST_RRDATE FROM tbFAAssetRepair WHERE po = ?"), { jobOrder });
    for (repairs.moveFirst(); !repairs.eof(); repairs.moveNext()) {
        const QString serial = repairs.text("Serial");
        p.record.add("REPAIR", serial, QStringLiteral("POST_RR"), repairs.value("POST_RR"), QStringLiteral("1"));
        p.record.add("REPAIR", serial, QStringLiteral("RR"), repairs.value("RR"), p.number);
        p.record.add("REPAIR", serial, QStringLiteral("POST_RRDATE"), repairs.value("POST_RRDATE"), p.now.date());
        p.c.execute(QStringLiteral("UPDATE tbFAAssetRepair SET POST_RR = 1, RR = ?, POST_RRDATE = ? WHERE Serial = ?"),
                    { p.number, p.now.date(), serial });
        ++p.result.repairRows;
    }
    const QString propNum = lines.text("propNum").trimmed();
    db::Recordset assets =
        p.c.query(QStringLiteral("SELECT RecordNumber, isRepair FROM tbFAAssetManager WHERE PropNum = ?"), { propNum });
    for (assets.moveFirst(); !propNum.isEmpty() && !assets.eof(); assets.moveNext()) {
        p.record.add("ISREPAIR", assets.text("RecordNumber"), QStringLiteral("isRepair"), assets.value("isRepair"),
                     QStringLiteral("0"));
        p.c.execute(QStringLiteral("UPDATE tbFAAssetManager SET isRepair = 0 WHERE RecordNumber = ?"), { assets.text("RecordNumber") });
    }
}

} // namespace

PostResult postReport(db::Connection& c, const QString& caNum, const PostSettings& s)
{
    Post p(c, caNum.trimmed());
    p.yearlyPropertySeries = s.yearlyPropertySeries;
    p.generalSeries = !s.yearlyPropertySeries && gGeneralPropertyCount;
    p.userId = s.userId;
    db::Recordset lines = c.callProcedure(QStringLiteral("spFA_LoadPO_forBreakdown"), { p.number });
    planPost(p, lines);
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        const QString type = lineType(lines);
        if (type == QLatin1String("1"))
            postAssetLine(p, lines);
        else if (type == QLatin1String("2"))
            postStockLine(p, lines);
        else
            postRepairLine(p, lines);
    }
    p.registerRows.flush();
    for (auto it = p.counts.cbegin(); it != p.counts.cend(); ++it)
        p.record.add("PROPCOUNT", it.key(), QStringLiteral("PropertyCount"), QString::number(it->first), QString::number(it->second));
    p.record.flush();
    return p.result;
}

UnpostState unpostState(db::Connection& c, const QString& caNum)
{
    const QString number = caNum.trimmed();
    const db::Recordset h = c.query(QStringLiteral("SELECT CAStatus FROM tbFACAHeader WHERE CANum = ? AND ") + kNotReturn, { number });
    if (h.eof() || h.text("CAStatus").trimmed() != QLatin1String("3"))
        return UnpostState::NotPosted;
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFAAssetManager WHERE CANum = ? AND COALESCE(Posted, 0) <> 0"), { number })
            .toLongLong() > 0)
        return UnpostState::Held;
    const qint64 rows = c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFAAssetManager WHERE CANum = ?"), { number }).toLongLong();
    const qint64 entries =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFACAPostingRecord WHERE CANum = ?"), { number }).toLongLong();
    return rows + entries > 0 ? UnpostState::Unpostable : UnpostState::NothingLeft;
}

UnpostState unpostReport(db::Connection& c, const QString& caNum, const QString& userId)
{
    const QString number = caNum.trimmed();
    if (c.execute(QStringLiteral("UPDATE tbFACAHeader SET CAStatus = '1' WHERE CANum = ? AND CAStatus = '3' AND ") + kNotReturn,
                  { number }) == 0)
        return UnpostState::NotPosted;
    // Goods of the report returned to the supplier stay returned: a return
    // that is not cancelled holds the report posted. (A return's save holds
    // the report's row, so none comes in between.)
    const db::Recordset returns = c.query(
        QStringLiteral("SELECT MIN(d.RTNum) AS RTNum FROM tbFACADetail d JOIN tbFACAHeader r ON r.RTNum = d.RTNum "
                       "AND r.transType = 'RET' WHERE d.CANum = ? AND COALESCE(d.RTNum, '') <> '' AND COALESCE(r.cancelled, 0) = 0"),
        { number });
    if (!returns.field("RTNum").isNull())
        throw db::DbError(QStringLiteral("Receiving report %1 cannot be unposted: purchase return %2 returns its items. "
                                         "Cancel the return first.")
                              .arg(number, returns.field("RTNum").text()));
    db::Recordset entries = c.query(QStringLiteral("SELECT EntryNo, Kind, KeyValue, ColumnName, BeforeValue, AfterValue "
                                                   "FROM tbFACAPostingRecord WHERE CANum = ? ORDER BY EntryNo DESC"),
                                    { number });
    // The plan: the report's register rows (an acknowledgement that posted
    // one of them first wins, one that comes later finds none), then every
    // row its posting record gives back, in the global order: the accounts
    // whose counts go back, the stock-card counter and the items received
    // (each receipt came with its item's unit cost).
    db::LockPlan plan;
    plan.add(db::LockRank::Document, QStringLiteral("tbFAAssetManager"), QStringLiteral("CANum"), number);
    for (entries.moveFirst(); !entries.eof(); entries.moveNext()) {
        const QString kind = entries.text("Kind");
        if (kind == QLatin1String("PROPCOUNT"))
            plan.account(entries.text("KeyValue"));
        else if (kind == QLatin1String("STOCK"))
            plan.stockCounter();
        else if (kind == QLatin1String("UNITCOST"))
            plan.stockCounter().item(entries.text("KeyValue"));
    }
    db::takeLocks(c, plan);
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFAAssetManager WHERE CANum = ? AND COALESCE(Posted, 0) <> 0"), { number })
            .toLongLong() > 0)
        return UnpostState::Held;
    for (entries.moveFirst(); !entries.eof(); entries.moveNext()) {
        const QString kind = entries.text("Kind");
        const QString key = entries.text("KeyValue");
        const QVariant before = entries.value("BeforeValue");
        const QVariant after = entries.value("AfterValue");
        if (kind == QLatin1String("STOCK")) {
            // Goods received and issued since are not taken back below zero.
            try {
                stockcard::reverse(c, key.toLongLong(), userId);
            } catch (const stockcard::StockError& e) {
                throw db::DbError(QStringLiteral("Receiving report %1 cannot be unposted: %2").arg(number, QString::fromUtf8(e.what())));
            }
        } else if (kind == QLatin1String("UNITCOST")) {
            // Only while nothing changed the cost since the post.
            c.execute(QStringLiteral("UPDATE tbFAMaster SET UnitCost = ? WHERE ItemCode = ? AND UnitCost = ?"),
                      { before.isNull() ? QVariant() : db::Currency::fromVariant(before).toVariant(), key,
                        db::Currency::fromVariant(after).toVariant() });
        } else if (kind == QLatin1String("REPAIR")) {
            const QString column = entries.text("ColumnName");
            QVariant value = before;
            if (column == QLatin1String("POST_RRDATE"))
                value = before.isNull() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(QDate::fromString(before.toString(), Qt::ISODate));
            else if (column == QLatin1String("POST_RR"))
                value = before.isNull() ? QVariant() : QVariant(before.toLongLong());
            if (column == QLatin1String("POST_RR") || column == QLatin1String("RR") || column == QLatin1String("POST_RRDATE"))
                c.execute(QStringLiteral("UPDATE tbFAAssetRepair SET %1 = ? WHERE Serial = ?").arg(column), { value, key });
        } else if (kind == QLatin1String("ISREPAIR")) {
            c.execute(QStringLiteral("UPDATE tbFAAssetManager SET isRepair = ? WHERE RecordNumber = ?"),
                      { before.isNull() ? QVariant() : QVariant(before.toLongLong()), key });
        } else if (kind == QLatin1String("PROPCOUNT")) {
            // Given back only while no later number of the account was taken.
            c.execute(QStringLiteral("UPDATE tbFACategory SET PropertyCount = ? WHERE CategoryID = ? AND PropertyCount = ?"),
                      { before.toLongLong(), key, after.toLongLong() });
        }
    }
    c.execute(QStringLiteral("DELETE FROM tbFAAssetManager WHERE CANum = ? AND COALESCE(Posted, 0) = 0"), { number });
    c.execute(QStringLiteral("DELETE FROM tbFACAPostingRecord WHERE CANum = ?"), { number });
    return UnpostState::Unpostable;
}

void reopenReport(db::Connection& c, const QString& caNum)
{
    c.execute(QStringLiteral("UPDATE tbFACAHeader SET CAStatus = '1' WHERE CANum = ? AND CAStatus = '3' AND ") + kNotReturn,
              { caNum.trimmed() });
}

QString cancelReport(db::Connection& c, const QString& caNum)
{
    const QString number = caNum.trimmed();
    if (c.execute(QStringLiteral("UPDATE tbFACAHeader SET CAStatus = '2' WHERE CANum = ? AND CAStatus = '1' AND ") + kNotReturn,
                  { number }) == 0) {
        const db::Recordset rs = c.query(QStringLiteral("SELECT CAStatus FROM tbFACAHeader WHERE CANum = ? AND ") + kNotReturn, { number });
        return rs.eof() ? QStringLiteral("?") : rs.text("CAStatus").trimmed();
    }
    // The order lines it took are free again, unless another report that is
    // not cancelled holds them too; earlier receipts it closed are owed again.
    c.execute(QStringLiteral("UPDATE tbFAPODetail SET IsWithCA = '0' WHERE POSequence IN "
                             "(SELECT d.POSequence FROM tbFACADetail d WHERE d.CANum = ? AND COALESCE(d.RTNum, '') = '') "
                             "AND NOT EXISTS (SELECT 1 FROM tbFACADetail o JOIN tbFACAHeader oh ON oh.CANum = o.CANum "
                             "AND COALESCE(oh.transType, '') <> 'RET' WHERE o.POSequence = tbFAPODetail.POSequence "
                             "AND o.CANum <> ? AND COALESCE(oh.CAStatus, '1') <> '2')"),
              { number, number });
    // The latest earlier receipt of each of its order lines is on back order again.
    db::Recordset own = c.query(QStringLiteral("SELECT DISTINCT POSequence FROM tbFACADetail WHERE CANum = ? "
                                               "AND COALESCE(RTNum, '') = '' AND COALESCE(POSequence, '') <> ''"),
                                { number });
    for (own.moveFirst(); !own.eof(); own.moveNext()) {
        const db::Recordset latest = c.query(
            QStringLiteral("SELECT d.CASequence, d.BackOrder FROM tbFACADetail d JOIN tbFACAHeader h ON h.CANum = d.CANum "
                           "AND COALESCE(h.transType, '') <> 'RET' WHERE d.POSequence = ? AND d.CANum <> ? "
                           "AND COALESCE(h.CAStatus, '1') <> '2' AND COALESCE(d.RTNum, '') = '' ORDER BY %1 DESC")
                .arg(c.dialect().wholeNumber(QStringLiteral("d.CASequence"))),
            { own.text("POSequence"), number });
        if (!latest.eof() && db::Currency::fromVariant(latest.value("BackOrder")) != db::Currency())
            c.execute(QStringLiteral("UPDATE tbFACADetail SET IsBackorder = 1 WHERE CASequence = ?"), { latest.text("CASequence") });
    }
    c.execute(QStringLiteral("UPDATE tbFAAssetRepair SET po = '', post_po = NULL, post_podate = NULL, RR = '', POST_RR = NULL, "
                             "POST_RRDATE = NULL WHERE RR = ? AND PropNum IN "
                             "(SELECT d.propNum FROM tbFACADetail d WHERE d.CANum = ? AND COALESCE(d.RTNum, '') = '')"),
              { number, number });
    return {};
}

} // namespace receiving
