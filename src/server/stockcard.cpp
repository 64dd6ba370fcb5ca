/*
 * Writes stock-card rows and keeps each item's on-hand in step with them, inside a transaction the
 * caller opens and ends. A single movement draws its record number, inserts its card row and then
 * changes the item; a reversal reads an old row and sends a mirrored movement down the same path.
 * Counts can also go in bulk, with numbers drawn together and items handled in blocks. Checks can
 * still fail after rows have been written, so a thrown error relies on the caller's rollback.
 * Reading a card back replays its rows by the same sign rule that posting uses.
 */
#include "server/stockcard.h"

#include "db/dberror.h"
#include "db/lockplan.h"

#include <QHash>
#include <QStringList>

namespace stockcard {

namespace {

// The columns a writer may fill besides those the writer fills itself.
const QStringList kWriterColumns = { "TransNum", "UnitCost", "PropNum", "DeptID", "EmpID", "SupplierID",
                                     "UserID", "CANum", "RTNum", "TransDate" };

// Stricter than direction(), which gives 0 when either field is ADJ: both must be ADJ here. Only
// such a movement may come without a quantity.
bool isCount(const Movement& m)
{
    return m.transClass == QLatin1String("ADJ") && m.transType == QLatin1String("ADJ");
}

// Both limits are themselves accepted. The arithmetic is done in 64 bits, so a value past the
// 32-bit range is still exact when it is tested here.
void checkRange(qint64 value, const QString& itemId)
{
    if (value < kMinQuantity || value > kMaxQuantity)
        throw StockError(QStringLiteral("The quantity of item %1 is out of range.").arg(itemId));
}

// The last of `count` consecutive record numbers (one by default).
qint64 drawNumber(db::Connection& conn, qint64 count = 1)
{
    // A draw of one calls the procedure without an argument; a larger draw passes the count and
    // gets back the last number of the run, from which the caller works out the first.
    const db::Recordset rs = count == 1 ? conn.callProcedure(QStringLiteral("RidovAdedu..spFA_TakeStockCardNo"))
                                        : conn.callProcedure(QStringLiteral("RidovAdedu..spFA_TakeStockCardNo"), { count });
    if (rs.isEmpty())
        throw db::DbError(QStringLiteral("The stock-card counter cannot be read."));
    return rs.field(QStringLiteral("RecordNumber")).toLongLong();
}

// An item as read under its row lock. postCounts also uses it as a running value, overwriting
// onHand after each count.
struct ItemState {
    qint64 onHand = 0;
    db::Currency unitCost;
};

// Locks the item row until the caller's transaction ends and reads it.
ItemState lockItem(db::Connection& conn, const QString& itemId)
{
    // Setting onhand to itself changes nothing but takes the row lock, and RETURNING reads the
    // values in the same statement, so no other writer can alter them between this read and the
    // caller's update.
    const db::Recordset rs = conn.returning(
        QStringLiteral("UPDATE RidovAdedu..tbFAMaster SET onhand = onhand WHERE ItemCode = ? "
                       "RETURNING onhand, UnitCost"),
        { itemId });
    if (rs.isEmpty())
        throw StockError(QStringLiteral("Item %1 is not in the item master.").arg(itemId));
    return { rs.field(QStringLiteral("onhand")).toLongLong(), rs.field(QStringLiteral("UnitCost")).toCurrency() };
}

// Builds column names, placeholders and values as three parallel lists, so each branch must append
// to all three. The quantity comes in separately because a count may have none of its own in the
// movement.
void insertRow(db::Connection& conn, qint64 number, const Movement& m, qint64 quantity,
               std::optional<qint64> previousCount, std::optional<db::Currency> unitCost)
{
    QStringList names = { "RecordNumber", "ItemID", "Quantity", "TransType" };
    QStringList marks = { "?", "?", "?", "?" };
    QVariantList values = { QString::number(number), m.itemId.trimmed(), quantity, m.transType };
    if (!m.transClass.isEmpty()) {
        names << "TransClass";
        marks << "?";
        values << m.transClass;
    }
    // Without a date here, the caller may still supply TransDate as text through the columns map;
    // with one, a second TransDate is refused below.
    if (m.transDate) {
        // Bound as a date and written as the "mm/dd/yyyy" text the card keeps.
        names << "TransDate";
        marks << conn.dialect().mdyText(QStringLiteral("?"));
        values << *m.transDate;
    }
    if (previousCount) {
        names << "PreviousCount";
        marks << "?";
        values << *previousCount;
    }
    if (unitCost) {
        names << "UnitCost";
        marks << "?";
        values << unitCost->toVariant();
    }
    // Column names go into the statement text while values are bound, so a name must be on the
    // fixed list. The second test stops a column being named twice, such as UnitCost given both by
    // the item and by the map.
    for (auto it = m.columns.cbegin(); it != m.columns.cend(); ++it) {
        if (!kWriterColumns.contains(it.key()) || names.contains(it.key()))
            throw db::DbError(QStringLiteral("The stock card has no column %1 for this movement.").arg(it.key()));
        names << it.key();
        marks << "?";
        values << it.value();
    }
    conn.execute(QStringLiteral("INSERT INTO RidovAdedu..tbFAStockCard (%1) VALUES (%2)")
                     .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 values);
}

} // namespace

// Record numbers are written as text, and text order would put "10" before "9". This expression
// gives the numeric value for comparing and sorting.
QString recordValue(const db::Connection& conn)
{
    return conn.dialect().wholeNumber(QStringLiteral("RecordNumber"));
}

// The order of the tests matters: ADJ in either field wins, then the class, then the type. A row
// of class RT and type RET therefore adds. An unknown pair throws, since falling back to 0 would
// make it overwrite the on-hand like a count.
int direction(const QString& transClass, const QString& transType)
{
    if (transClass == QLatin1String("ADJ") || transType == QLatin1String("ADJ"))
        return 0;
    if (transClass == QLatin1String("WD"))
        return -1;
    if (transClass == QLatin1String("RT"))
        return 1;
    if (transType == QLatin1String("IN"))
        return 1;
    if (transType == QLatin1String("RET"))
        return -1;
    throw db::DbError(QStringLiteral("Unknown stock movement %1/%2.").arg(transClass, transType));
}

// Call it before touching any item row; taken after one, the counter would be locked in the
// opposite order to post().
void lockCounter(db::Connection& conn)
{
    db::takeLocks(conn, db::LockPlan().stockCounter());
}

// Counts and other movements part ways after the number is drawn: a count needs the old on-hand
// first, so it locks the item before inserting, while the rest insert and then adjust the item in
// one update. costFromItem and recordPreviousCount act only on counts, setUnitCost only on the
// others.
Posted post(db::Connection& conn, const Movement& m)
{
    const QString item = m.itemId.trimmed();
    if (item.isEmpty())
        throw StockError(QStringLiteral("A stock movement needs an item."));
    const int dir = direction(m.transClass, m.transType);
    // These checks come before the draw, so a malformed movement is refused without waiting for
    // the counter.
    if (m.quantity)
        checkRange(*m.quantity, item);
    else if (!isCount(m))
        throw StockError(QStringLiteral("The movement of item %1 has no quantity.").arg(item));

    // The counter first, then the item.
    const qint64 number = drawNumber(conn);
    Posted out;
    out.recordNumber = number;

    if (dir == 0) {
        const ItemState state = lockItem(conn, item);
        // A count without a quantity confirms the stock: with 12 on hand it writes a row of 12 and
        // leaves the item at 12.
        const qint64 quantity = m.quantity.value_or(state.onHand);
        checkRange(quantity, item);
        if (quantity < 0)
            throw StockError(QStringLiteral("Item %1 cannot be counted below zero: %2 is no count.").arg(item).arg(quantity));
        std::optional<db::Currency> cost;
        if (m.costFromItem)
            cost = state.unitCost.rounded(2);
        insertRow(conn, number, m, quantity, m.recordPreviousCount ? std::optional<qint64>(state.onHand) : std::nullopt,
                  cost);
        const db::Recordset rs = conn.returning(
            QStringLiteral("UPDATE RidovAdedu..tbFAMaster SET onhand = ? WHERE ItemCode = ? RETURNING onhand"),
            { quantity, item });
        out.quantity = quantity;
        out.onHand = rs.field(QStringLiteral("onhand")).toLongLong();
        return out;
    }

    insertRow(conn, number, m, *m.quantity, std::nullopt, std::nullopt);
    // One statement changes the on-hand and returns it.
    QString sql = QStringLiteral("UPDATE RidovAdedu..tbFAMaster SET onhand = COALESCE(onhand, 0) + ?");
    // The sign comes from both factors. A withdrawal of 5 gives -1 * 5 = -5; its reversal has
    // quantity -5 and gives -1 * -5 = +5.
    QVariantList params = { dir * *m.quantity };
    if (m.setUnitCost) {
        sql += QStringLiteral(", UnitCost = ?");
        params << m.setUnitCost->toVariant();
    }
    sql += QStringLiteral(" WHERE ItemCode = ?");
    params << item;
    // A movement that takes is written only while the item keeps 0 or more.
    const qint64 change = dir * *m.quantity;
    // The test is on the signed change, not on the direction, so reversing a receipt is guarded
    // too. With 3 on hand and a change of -5, 3 - 5 = -2 fails the condition and no item row is
    // updated.
    if (change < 0) {
        sql += QStringLiteral(" AND COALESCE(onhand, 0) + ? >= 0");
        params << change;
    }
    sql += QStringLiteral(" RETURNING onhand");
    const db::Recordset rs = conn.returning(sql, params);
    if (rs.isEmpty()) {
        // The failed update holds no lock on PostgreSQL: the item's on-hand
        // is read under its lock for the message.
        const db::Recordset held = conn.returning(
            QStringLiteral("UPDATE RidovAdedu..tbFAMaster SET onhand = onhand WHERE ItemCode = ? RETURNING COALESCE(onhand, 0) AS onhand"),
            { item });
        // No row came back either because the item does not exist or because the stock is too low;
        // this second read tells the two apart.
        if (held.isEmpty())
            throw StockError(QStringLiteral("Item %1 is not in the item master.").arg(item));
        throw StockError(QStringLiteral("Item %1 has %2 on hand; %3 cannot be taken from it.")
                             .arg(item)
                             .arg(held.field(QStringLiteral("onhand")).toLongLong())
                             .arg(-change));
    }
    out.quantity = *m.quantity;
    out.onHand = rs.field(QStringLiteral("onhand")).toLongLong();
    // The new on-hand is known only after the update, so a result out of range is refused by
    // throwing and left to the caller's rollback.
    checkRange(out.onHand, item);
    return out;
}

// Does the work of post() for counts with far fewer statements. Results come back in the order of
// the input, one for each count, with consecutive record numbers.
QVector<Posted> postCounts(db::Connection& conn, const QVector<Movement>& counts)
{
    // The whole list is checked before the counter is drawn, so one bad entry refuses the batch
    // before any lock is taken. Counts without a quantity get their range check later, once the
    // on-hand is known.
    for (const Movement& m : counts) {
        if (!isCount(m))
            throw db::DbError(QStringLiteral("Only counts are posted together."));
        if (m.itemId.trimmed().isEmpty())
            throw StockError(QStringLiteral("A stock movement needs an item."));
        if (m.quantity)
            checkRange(*m.quantity, m.itemId.trimmed());
        if (m.quantity && *m.quantity < 0)
            throw StockError(QStringLiteral("Item %1 cannot be counted below zero: %2 is no count.")
                                 .arg(m.itemId.trimmed())
                                 .arg(*m.quantity));
    }
    // An empty list returns before the draw, so it takes no number and no lock.
    QVector<Posted> out;
    if (counts.isEmpty())
        return out;
    out.reserve(counts.size());

    // The counter first: one draw for the whole count.
    qint64 number = drawNumber(conn, counts.size()) - counts.size() + 1;

    // Then the items, a block at a time in the order given (the caller sorts
    // them by item code). A block locks its items and reads them in one
    // statement, writes its card rows in one and the on-hand in one.
    constexpr int kBlock = 400;
    // The last block may be short: 900 counts go as 400, 400 and 100. An item repeated in a later
    // block is read again there and shows the on-hand the earlier block wrote.
    for (int start = 0; start < counts.size(); start += kBlock) {
        const int n = std::min<int>(kBlock, counts.size() - start);
        // Each code is listed once even if counted twice, so the final update has a single WHEN
        // per item.
        QStringList codes;
        for (int i = start; i < start + n; ++i)
            if (!codes.contains(counts[i].itemId.trimmed()))
                codes << counts[i].itemId.trimmed();
        const QString marks = QStringList(codes.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        QVariantList codeValues(codes.cbegin(), codes.cend());
        QHash<QString, ItemState> items;
        for (db::Recordset rs = conn.returning(
                 QStringLiteral("UPDATE RidovAdedu..tbFAMaster SET onhand = onhand WHERE ItemCode IN (%1) "
                                "RETURNING ItemCode, onhand, UnitCost").arg(marks),
                 codeValues);
             !rs.eof(); rs.moveNext())
            items.insert(rs.field(QStringLiteral("ItemCode")).text(),
                         { rs.field(QStringLiteral("onhand")).toLongLong(), rs.field(QStringLiteral("UnitCost")).toCurrency() });

        // Every row has the same columns; a value a movement lacks is NULL.
        QStringList extra;
        // Collects the union of the extra columns used in this block, since one INSERT needs the
        // same columns for all its rows. UnitCost already has a fixed place and is left out;
        // giving it while costFromItem is set is refused.
        for (int i = start; i < start + n; ++i)
            for (auto it = counts[i].columns.cbegin(); it != counts[i].columns.cend(); ++it) {
                const bool costTwice = it.key() == QLatin1String("UnitCost") && counts[i].costFromItem;
                if (!kWriterColumns.contains(it.key()) || costTwice)
                    throw db::DbError(QStringLiteral("The stock card has no column %1 for this movement.").arg(it.key()));
                if (it.key() != QLatin1String("UnitCost") && !extra.contains(it.key()))
                    extra << it.key();
            }
        const QStringList names = QStringList({ "RecordNumber", "ItemID", "Quantity", "TransType", "TransClass",
                                                "TransDate", "PreviousCount", "UnitCost" })
            + extra;
        QStringList rowMarks(names.size(), QStringLiteral("?"));
        // Index 5 is TransDate in the names list above; reordering that list means moving this
        // index and the values below with it.
        rowMarks[5] = conn.dialect().mdyText(QStringLiteral("?"));
        const QString rowMark = QStringLiteral("(") + rowMarks.join(QStringLiteral(", ")) + QStringLiteral(")");
        const QVariant nullText{ QMetaType(QMetaType::QString) };
        QVariantList values;
        values.reserve(n * names.size());
        for (int i = start; i < start + n; ++i) {
            const Movement& m = counts[i];
            const QString item = m.itemId.trimmed();
            // The lookup finds the running state, not just the stored one. With 12 on hand and
            // counts of 9 then 11, the rows record previous counts 12 and 9, and the item ends at
            // 11.
            auto it = items.find(item);
            if (it == items.end())
                throw StockError(QStringLiteral("Item %1 is not in the item master.").arg(item));
            const qint64 quantity = m.quantity.value_or(it->onHand);
            checkRange(quantity, item);
            values << QString::number(number) << item << quantity << m.transType
                   << (m.transClass.isEmpty() ? nullText : QVariant(m.transClass))
                   << (m.transDate ? QVariant(*m.transDate) : QVariant(QMetaType(QMetaType::QDate)))
                   << (m.recordPreviousCount ? QVariant(it->onHand) : QVariant(QMetaType(QMetaType::LongLong)))
                   << (m.costFromItem                            ? it->unitCost.rounded(2).toVariant()
                           : m.columns.contains(QStringLiteral("UnitCost")) ? m.columns.value(QStringLiteral("UnitCost"))
                                                                            : QVariant(QMetaType(QMetaType::Double)));
            for (const QString& c : extra)
                values << (m.columns.contains(c) ? m.columns.value(c) : nullText);
            Posted p;
            p.recordNumber = number++;
            p.quantity = quantity;
            p.onHand = quantity;
            out << p;
            it->onHand = quantity; // a second count of the item replaces this one
        }
        conn.execute(QStringLiteral("INSERT INTO RidovAdedu..tbFAStockCard (%1) VALUES ")
                             .arg(names.join(QStringLiteral(", ")))
                         + QStringList(n, rowMark).join(QStringLiteral(", ")),
                     values);

        // Placeholders are bound in text order: the code and quantity pairs of the CASE, then the
        // codes of the IN list. For A=4 and B=7 that is A, 4, B, 7, A, B. The WHERE is essential:
        // the CASE has no ELSE, so an item outside the list would get NULL.
        QString cases;
        QVariantList setValues;
        for (const QString& code : codes) {
            cases += QStringLiteral(" WHEN ? THEN CAST(? AS INTEGER)");
            setValues << code << items.value(code).onHand;
        }
        conn.execute(QStringLiteral("UPDATE RidovAdedu..tbFAMaster SET onhand = CASE ItemCode%1 END WHERE ItemCode IN (%2)")
                         .arg(cases, marks),
                     setValues + codeValues);
    }
    return out;
}

// Rebuilds a movement from the stored row and hands it to post(), so a reversal takes the same
// locks, draws its own number and can be refused for lack of stock.
Posted reverse(db::Connection& conn, qint64 recordNumber, const QString& userId)
{
    const db::Recordset rs = conn.query(
        QStringLiteral("SELECT TransClass, TransType, TransNum, ItemID, Quantity, UnitCost, PreviousCount, "
                       "PropNum, DeptID, EmpID, SupplierID, CANum, RTNum "
                       "FROM RidovAdedu..tbFAStockCard WHERE %1 = ?").arg(recordValue(conn)),
        { recordNumber });
    if (rs.isEmpty())
        throw StockError(QStringLiteral("Stock-card row %1 does not exist.").arg(recordNumber));
    Movement m;
    m.transClass = rs.field(QStringLiteral("TransClass")).text();
    m.transType = rs.field(QStringLiteral("TransType")).text();
    m.itemId = rs.field(QStringLiteral("ItemID")).text();
    const qint64 quantity = rs.field(QStringLiteral("Quantity")).toLongLong();
    // The reversal is dated the server's day of the write.
    m.transDate = conn.serverNow().date();
    // NULL fields are skipped so they stay NULL in the new row. The user is not copied: the
    // reversal carries the one who makes it.
    for (const char* c : { "TransNum", "PropNum", "DeptID", "EmpID", "SupplierID", "CANum", "RTNum" }) {
        const db::Field f = rs.field(QLatin1String(c));
        if (!f.isNull())
            m.columns.insert(QLatin1String(c), f.text());
    }
    m.columns.insert(QStringLiteral("UserID"), userId.trimmed());
    const db::Field cost = rs.field(QStringLiteral("UnitCost"));
    const int dir = direction(m.transClass, m.transType);
    if (dir == 0) {
        // A count is undone by a count of the quantity it replaced.
        m.quantity = rs.field(QStringLiteral("PreviousCount")).toLongLong();
        // The new row keeps the on-hand it replaces, so the reversal can itself be reversed.
        m.recordPreviousCount = true;
        if (!cost.isNull())
            m.columns.insert(QStringLiteral("UnitCost"), cost.toCurrency().toVariant());
        return post(conn, m);
    }
    // Direction stays and quantity flips: a receipt of 5 is reversed by a receipt of -5. The
    // lowest quantity, -2147483648, has no counterpart in range, so post() refuses its reversal.
    m.quantity = -quantity;
    if (!cost.isNull()) {
        // Withdrawal and return rows carry the line total, which cancels too.
        const bool lineTotal = m.transClass == QLatin1String("WD") || m.transClass == QLatin1String("RT");
        // A withdrawal of 5 with a line total of 30.00 is reversed with -5 and -30.00, so both sum
        // to zero. Other rows keep their cost unchanged beside the negated quantity.
        m.columns.insert(QStringLiteral("UnitCost"), (lineTotal ? -cost.toCurrency() : cost.toCurrency()).toVariant());
    }
    return post(conn, m);
}

QVector<CardRow> card(db::Connection& conn, const QString& itemId)
{
    const db::Recordset rs = conn.query(
        QStringLiteral("SELECT %1 AS RecordNo, TransClass, TransType, TransNum, TransDate, Quantity, PreviousCount, "
                       "UnitCost FROM RidovAdedu..tbFAStockCard WHERE ItemID = ? ORDER BY %1")
            .arg(recordValue(conn)),
        { itemId.trimmed() });
    QVector<CardRow> rows;
    rows.reserve(rs.recordCount());
    for (db::Recordset r = rs; !r.eof(); r.moveNext()) {
        CardRow c;
        c.recordNumber = r.field(QStringLiteral("RecordNo")).toLongLong();
        c.transClass = r.field(QStringLiteral("TransClass")).text();
        c.transType = r.field(QStringLiteral("TransType")).text();
        c.transNum = r.field(QStringLiteral("TransNum")).text();
        c.transDate = r.field(QStringLiteral("TransDate")).text();
        c.quantity = r.field(QStringLiteral("Quantity")).toLongLong();
        const db::Field p = r.field(QStringLiteral("PreviousCount"));
        // A NULL stays an empty optional, so a row without a previous count can be told from one
        // that replaced 0.
        if (!p.isNull())
            c.previousCount = p.toLongLong();
        c.unitCost = r.field(QStringLiteral("UnitCost")).toCurrency();
        rows.push_back(c);
    }
    return rows;
}

// Replays the card and never reads the item's stored on-hand, so the two can be compared. Rows IN
// 10, WD 4, count 5, RT 1 give 10, 6, 5, 6. A count discards whatever came before it.
qint64 balance(db::Connection& conn, const QString& itemId)
{
    qint64 stock = 0;
    for (const CardRow& r : card(conn, itemId)) {
        const int dir = direction(r.transClass, r.transType);
        stock = dir == 0 ? r.quantity : stock + dir * r.quantity;
    }
    return stock;
}

} // namespace stockcard
