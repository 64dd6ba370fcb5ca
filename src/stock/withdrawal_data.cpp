/*
 * Stores, edits, posts, cancels and loads stock withdrawals and the returns made against them.
 * Both classes share the code: documentClass settles the class, and tablesOf supplies the table
 * and key names put into the SQL text. A change to a stored document first locks its header and
 * tests its state; save and cancel then take the remaining locks through lockMoves before they
 * touch lines or stock. An edit gives back the stored lines, deletes the document and writes it
 * anew under its number, while a cancel keeps the rows and flags them. Nothing is committed or
 * rolled back here, so after an exception the caller must roll back.
 */
#include "stock/withdrawal_data.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/lockplan.h"
#include "server/document_version.h"
#include "server/stock_documents.h"

#include <QHash>
#include <algorithm>

namespace stock {

namespace {

using Tables = stockdocs::DocumentTables;
using stockdocs::tablesOf;

// Callers pass the bare procedure names and the database prefix is added here: for a withdrawal,
// spFA_Load_WDList becomes RidovAdedu..spFA_Load_WDList. Any class that documentClass does not
// turn into WD gets the rt name.
QString procedure(const QString& transClass, const char* wd, const char* rt)
{
    return QStringLiteral("RidovAdedu..") + QLatin1String(documentClass(transClass) == QLatin1String("WD") ? wd : rt);
}

// A stored document's header, read under its row's lock.
struct Stored {
    bool posted = false, cancelled = false;
    QString transType, propNum, deptId, empId, supplierId;
    QString status() const
    {
        // Posted wins when both flags are set, as in closedStatus. An empty result means the
        // document is open, which is what save, post and cancel test for before they change
        // anything.
        return posted ? QStringLiteral("POSTED") : cancelled ? QStringLiteral("CANCELLED") : QString();
    }
};

// Besides the status it carries the old header fields, because giveBack must book the old lines
// under these and not under the values an edit brings in. Nullopt means that no row has the
// number.
std::optional<Stored> lockHeader(db::Connection& c, const Tables& t, const QString& number)
{
    // Setting the key to itself alters no value but makes the database lock the row, and RETURNING
    // reads the header in the same statement, so nobody can post or cancel the document between
    // the read and the lock. Null flags are read as 0, that is, not set.
    const db::Recordset rs = c.returning(QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %2 = ? RETURNING COALESCE(Posted, 0) AS Posted, "
                                                        "COALESCE(Cancelled, 0) AS Cancelled, TransType, PropNum, DeptID, "
                                                        "EmpID, SupplierID")
                                             .arg(t.header, t.key),
                                         { number });
    if (rs.isEmpty())
        return std::nullopt;
    Stored s;
    s.posted = rs.field(QStringLiteral("Posted")).toLongLong() == 1;
    s.cancelled = rs.field(QStringLiteral("Cancelled")).toLongLong() == 1;
    s.transType = rs.field(QStringLiteral("TransType")).text().trimmed();
    s.propNum = rs.field(QStringLiteral("PropNum")).text().trimmed();
    s.deptId = rs.field(QStringLiteral("DeptID")).text().trimmed();
    s.empId = rs.field(QStringLiteral("EmpID")).text().trimmed();
    s.supplierId = rs.field(QStringLiteral("SupplierID")).text().trimmed();
    return s;
}

// Gives back every stored line of the document through spFA_UpdateOnHand,
// in item-code order: the line's own movement, quantity and cost negated.
void giveBack(db::Connection& c, const QString& transClass, const Tables& t, const QString& number, const Stored& s,
              const QString& userId, const QDate& cardDate)
{
    struct Old {
        QString item;
        qint64 quantity;
        db::Currency cost;
        int order;
    };
    QVector<Old> old;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT ItemID, Quantity, UnitCost, LineNumber FROM %1 WHERE %2 = ? "
                                                   "ORDER BY LineNumber")
                                        .arg(t.lines, t.key),
                                    { number });
         !rs.eof(); rs.moveNext())
        old.push_back({ rs.field(QStringLiteral("ItemID")).text().trimmed(), rs.field(QStringLiteral("Quantity")).toLongLong(),
                        rs.field(QStringLiteral("UnitCost")).toCurrency(), int(old.size()) });
    // The stable sort keeps the line order within one item: stored lines B, A, B are handled as A,
    // first B, second B. saveWithdrawal sorts its new moves the same way, so both passes go
    // through the items in one order.
    std::stable_sort(old.begin(), old.end(), [](const Old& a, const Old& b) { return a.item < b.item; });
    for (const Old& o : old) {
        if (o.item.isEmpty())
            continue;
        // The cost handed over is the stored UnitCost column, which saveWithdrawal fills with the
        // cost of the whole line, not of one unit. A stored header without a type is booked as PR.
        c.callProcedure(QStringLiteral("RidovAdedu..spFA_UpdateOnHand"),
                        { o.quantity, o.item, documentClass(transClass), s.transType.isEmpty() ? QStringLiteral("PR") : s.transType,
                          number, o.cost.toVariant(), s.propNum, s.deptId, s.empId, s.supplierId, userId.trimmed(), cardDate });
    }
}

// A withdrawal that a return which is not cancelled names stays as it is:
// what it issued is what its returns are measured against.
void refuseWhileReturned(db::Connection& c, const QString& withdrawal, const char* what)
{
    // MIN without GROUP BY gives one row even when no return matches, so the field can be read
    // without testing for an empty result; it is null in that case. Of several returns the message
    // names the lowest number, so the user may have to cancel them one after another.
    const db::Field rt = c.query(QStringLiteral("SELECT MIN(RTNum) AS RTNum FROM tbFARTHeader WHERE WDNum = ? "
                                                "AND COALESCE(Cancelled, 0) = 0"),
                                 { withdrawal })
                             .field(QStringLiteral("RTNum"));
    if (!rt.isNull())
        throw db::DbError(QStringLiteral("Withdrawal %1 cannot be %2: return %3 returns its items. Cancel the return first.")
                              .arg(withdrawal, QLatin1String(what), rt.text()));
}

// A return takes back at most what its withdrawal issued of each item, less
// what the other returns of that withdrawal that are not cancelled took back
// already; read under the withdrawal's lock. Gives each line the withdrawal
// line it returns.
QVector<int> checkReturn(db::Connection& c, const QString& withdrawal, const QString& number, const QVector<WithdrawalLine>& lines)
{
    if (withdrawal.isEmpty())
        throw db::DbError(QStringLiteral("Choose the withdrawal the items are returned from."));
    const db::Recordset wd = c.query(QStringLiteral("SELECT COALESCE(Cancelled, 0) AS Cancelled FROM tbFAWDHeader WHERE WDNum = ?"),
                                     { withdrawal });
    if (wd.isEmpty())
        throw db::DbError(QStringLiteral("Withdrawal %1 does not exist.").arg(withdrawal));
    // Only cancellation bars a return here; a posted withdrawal still accepts one.
    if (wd.field(QStringLiteral("Cancelled")).toLongLong() == 1)
        throw db::DbError(QStringLiteral("Withdrawal %1 is cancelled: nothing of it can be returned.").arg(withdrawal));
    // Quantities are added up per item before the test, because two lines may each fit and still
    // be too much together: with 6 units left, lines of 4 and 3 ask for 7 and are refused.
    QHash<QString, qint64> asked;
    for (const WithdrawalLine& l : lines)
        if (!l.itemId.trimmed().isEmpty())
            asked[l.itemId.trimmed()] += l.quantity;
    QHash<QString, int> lineOf;
    for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
        // SUM covers a withdrawal that lists the item on several lines, and MIN picks the lowest
        // of those as the line the return will name.
        const db::Recordset issued = c.query(QStringLiteral("SELECT COALESCE(SUM(Quantity), 0) AS Issued, MIN(LineNumber) AS LineNumber "
                                                            "FROM tbFAWDDetails WHERE WDNum = ? AND ItemID = ?"),
                                             { withdrawal, it.key() });
        const qint64 out = issued.field(QStringLiteral("Issued")).toLongLong();
        // The return being saved is left out by its number, since during an edit its old lines are
        // still stored. With 10 issued and 4 taken back by others, a return edited from 3 to 6
        // passes, as 6 does not exceed 10 - 4; counting its own 3 as well would refuse it.
        const qint64 back = c.scalar(QStringLiteral("SELECT COALESCE(SUM(d.Quantity), 0) FROM tbFARTDetails d JOIN tbFARTHeader h "
                                                    "ON h.RTNum = d.RTNum WHERE h.WDNum = ? AND COALESCE(h.Cancelled, 0) = 0 "
                                                    "AND h.RTNum <> ? AND d.ItemID = ?"),
                                     { withdrawal, number, it.key() })
                                 .toLongLong();
        // Tested before the remainder, so that an item the withdrawal does not contain gets its
        // own message and not a remainder of 0.
        if (out == 0)
            throw db::DbError(QStringLiteral("Withdrawal %1 issued no %2: it cannot be returned.").arg(withdrawal, it.key()));
        if (it.value() > out - back)
            throw db::DbError(QStringLiteral("Only %1 of item %2 can still be returned from withdrawal %3 (%4 issued, %5 returned before).")
                                  .arg(std::max<qint64>(out - back, 0))
                                  .arg(it.key(), withdrawal)
                                  .arg(out)
                                  .arg(back));
        lineOf.insert(it.key(), issued.field(QStringLiteral("LineNumber")).toInt());
    }
    // Holds one entry per input line, with 0 for a blank one, so the caller can look up a line by
    // its position in its own list.
    QVector<int> out;
    for (const WithdrawalLine& l : lines)
        out << lineOf.value(l.itemId.trimmed());
    return out;
}

// The document's locks after the document itself: the withdrawal a return
// names, the stock-card counter, then every item its old and new lines move.
void lockMoves(db::Connection& c, const Tables& t, const QString& number, const QString& withdrawal,
               const QVector<WithdrawalLine>& lines)
{
    db::LockPlan plan;
    if (!withdrawal.isEmpty())
        plan.header(QStringLiteral("tbFAWDHeader"), QStringLiteral("WDNum"), withdrawal);
    plan.stockCounter();
    // Stored items are locked as well as new ones: an edit that replaces item A by item B gives
    // back A and moves B. A new document passes an empty number and has no stored lines to add.
    if (!number.isEmpty())
        for (db::Recordset rs = c.query(QStringLiteral("SELECT DISTINCT ItemID FROM %1 WHERE %2 = ?").arg(t.lines, t.key), { number });
             !rs.eof(); rs.moveNext())
            if (!rs.field(0).text().trimmed().isEmpty())
                plan.item(rs.field(0).text().trimmed());
    for (const WithdrawalLine& l : lines)
        if (!l.itemId.trimmed().isEmpty())
            plan.item(l.itemId.trimmed());
    db::takeLocks(c, plan);
}

// The column name goes into the SQL text as it is, so it must be a fixed name, as both callers
// pass; the number is bound. Header and lines carry the same flag and must change together.
void markDocument(db::Connection& c, const Tables& t, const QString& column, const QString& number)
{
    c.execute(QStringLiteral("UPDATE %1 SET %2 = 1 WHERE %3 = ?").arg(t.header, column, t.key), { number });
    c.execute(QStringLiteral("UPDATE %1 SET %2 = 1 WHERE %3 = ?").arg(t.lines, column, t.key), { number });
}

} // namespace

QString proposeNumber(db::Connection& c, const QString& transClass)
{
    // The qualified name is needed, as the plain one would find this function itself.
    return QString::number(stockdocs::proposeNumber(c, documentClass(transClass)));
}

QString saveWithdrawal(db::Connection& c, const WithdrawalHeader& h, const QVector<WithdrawalLine>& lines,
                       const QString& editNumber, const QString& userId, const QDate& cardDate)
{
    const QString klass = documentClass(h.transClass);
    const Tables t = tablesOf(klass);
    const bool isReturn = klass != QLatin1String("WD");
    // For a withdrawal returnOf is ignored, so a value left in it neither locks nor links another
    // document.
    const QString withdrawal = isReturn ? h.returnOf.trimmed() : QString();
    QString number = editNumber.trimmed();
    qint64 version = 0;
    // The document first: the counter row of a new one, the header of an
    // existing one read again under its lock; then the rest of its plan.
    std::optional<Stored> stored;
    if (number.isEmpty()) {
        // proposeNumber reserves nothing, so a number shown earlier may be taken by now; the one
        // taken here counts and goes back to the caller.
        number = QString::number(stockdocs::takeNumber(c, klass));
        lockMoves(c, t, {}, withdrawal, lines);
    } else {
        stored = lockHeader(c, t, number);
        if (!stored)
            throw db::DbError(QStringLiteral("Transaction %1 no longer exists.").arg(number));
        if (!stored->status().isEmpty())
            throw db::DbError(QStringLiteral("Unable to edit this transaction because its already %1.").arg(stored->status()));
        // Only over the version the window loaded; the header written anew
        // below keeps the raised version.
        docversion::claim(c, isReturn ? docversion::kIssueReturn : docversion::kWithdrawal, number, h.version);
        version = h.version + 1;
        lockMoves(c, t, number, withdrawal, lines);
        // Asked only once the header is locked. A return being saved locks the withdrawal it names
        // as well, so none can be added between this test and the rewrite below.
        if (!isReturn)
            refuseWhileReturned(c, number, "changed");
    }
    // Relies on the withdrawal's lock taken by lockMoves; without it two returns saved at the same
    // time could both claim the same remaining units.
    const QVector<int> returned = isReturn ? checkReturn(c, withdrawal, number, lines) : QVector<int>();
    if (stored) {
        // giveBack reads the old lines from the table, so it has to run before they are deleted.
        giveBack(c, klass, t, number, *stored, userId, cardDate);
        c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.lines, t.key), { number });
        c.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.header, t.key), { number });
    }

    // The values match the INSERT's columns by position. A return adds a column, a placeholder and
    // a value, 13 of each in place of 12, so a new field must go into all three places. A new
    // document is stored with version 0.
    QVariantList values{ number, h.transType, h.transferDate, h.transDate, h.propNum.trimmed(), h.empId.trimmed(), h.deptId.trimmed(),
                         h.supplierId.trimmed(), h.purpose.trimmed(), h.total.rounded(2).toVariant(), userId.trimmed(), version };
    if (isReturn)
        values << withdrawal;
    c.execute(QStringLiteral("INSERT INTO %1 (%2, TransType, TransferDate, TransDate, PropNum, EmpID, DeptID, SupplierID, "
                             "Purpose, totalCost, UserID, RowVersion%3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?%4)")
                  .arg(t.header, t.key, isReturn ? QStringLiteral(", WDNum") : QString(), isReturn ? QStringLiteral(", ?") : QString()),
              values);

    struct Move {
        QString item;
        qint64 quantity;
        db::Currency cost;
    };
    // Lines are inserted in the order entered, but stock moves in item order, so the moves are
    // collected first and run after the last insert.
    QVector<Move> moves;
    int lineNumber = 0;
    for (const WithdrawalLine& l : lines) {
        const QString item = l.itemId.trimmed();
        if (item.isEmpty())
            continue;
        // By now the header and perhaps earlier lines are inserted; the caller's rollback is what
        // removes them again.
        if (l.quantity < stockcard::kMinQuantity || l.quantity > stockcard::kMaxQuantity)
            throw db::DbError(QStringLiteral("The quantity of item %1 is out of range.").arg(item));
        // UnitCost takes the cost of the whole line and CurUnitcost that of one unit: 3 units at
        // 10.50 store 31.50 and 10.50. Only lines with an item are numbered, so the entries A,
        // blank, B get the numbers 1 and 2.
        QVariantList line{ number, ++lineNumber, item, l.quantity, l.wdCost.rounded(2).toVariant(), l.unitCost.rounded(2).toVariant() };
        // Looked up by the position in the caller's list, blank lines included, to match
        // checkReturn. In A, blank, B the last line is entry 2, counted from 0, while its line
        // number is also 2, so the two must not be mixed up.
        if (isReturn)
            line << returned.value(int(&l - lines.constData()));
        c.execute(QStringLiteral("INSERT INTO %1 (%2, LineNumber, ItemID, Quantity, UnitCost, CurUnitcost%3) VALUES (?, ?, ?, ?, ?, ?%4)")
                      .arg(t.lines, t.key, isReturn ? QStringLiteral(", WDLineNumber") : QString(),
                           isReturn ? QStringLiteral(", ?") : QString()),
                  line);
        // Rounded just as in the stored line, so a later giveBack hands over the amount that was
        // moved here.
        moves.push_back({ item, l.quantity, l.wdCost.rounded(2) });
    }
    // The items in item-code order (the stock card's lock order).
    std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.item < b.item; });
    for (const Move& m : moves) {
        stockcard::Movement mv;
        mv.transClass = klass;
        mv.transType = h.transType;
        mv.itemId = m.item;
        mv.quantity = m.quantity;
        mv.transDate = cardDate;
        mv.columns = { { QStringLiteral("TransNum"), number },
                       { QStringLiteral("UnitCost"), m.cost.toVariant() },
                       { QStringLiteral("PropNum"), h.propNum.trimmed() },
                       { QStringLiteral("DeptID"), h.deptId.trimmed() },
                       { QStringLiteral("EmpID"), h.empId.trimmed() },
                       { QStringLiteral("SupplierID"), h.supplierId.trimmed() },
                       { QStringLiteral("UserID"), userId.trimmed() } };
        stockdocs::move(c, mv);
    }
    return number;
}

QString closedStatus(db::Connection& c, const QString& transClass, const QString& number)
{
    const Tables t = tablesOf(transClass);
    // Read without a lock, so the answer can be out of date at once; post and cancel test the
    // state again under the header's lock.
    const db::Recordset rs = c.query(QStringLiteral("SELECT COALESCE(Posted, 0) AS Posted, COALESCE(Cancelled, 0) AS Cancelled "
                                                    "FROM %1 WHERE %2 = ? AND (Posted = 1 OR Cancelled = 1)")
                                         .arg(t.header, t.key),
                                     { number });
    if (rs.isEmpty())
        return {};
    QString word;
    if (rs.field(QStringLiteral("Cancelled")).toLongLong() == 1)
        word = QStringLiteral("CANCELLED");
    // Tested last so that it overrides CANCELLED when both flags are set.
    if (rs.field(QStringLiteral("Posted")).toLongLong() == 1)
        word = QStringLiteral("POSTED");
    return word;
}

QString postDocument(db::Connection& c, const QString& transClass, const QString& number)
{
    const Tables t = tablesOf(transClass);
    const std::optional<Stored> s = lockHeader(c, t, number);
    if (!s)
        return QStringLiteral("MISSING");
    if (!s->status().isEmpty())
        return s->status();
    // Posting moves no stock; it sets the flag that makes later edits and cancels stop. A second
    // post ends at the status test above and writes nothing.
    markDocument(c, t, QStringLiteral("Posted"), number);
    return {};
}

QString cancelDocument(db::Connection& c, const QString& transClass, const QString& number, const QString& userId,
                       const QDate& cardDate)
{
    const Tables t = tablesOf(transClass);
    const std::optional<Stored> s = lockHeader(c, t, number);
    if (!s)
        return QStringLiteral("MISSING");
    if (!s->status().isEmpty())
        return s->status();
    // A cancel brings no new lines and names no other withdrawal, so the plan holds just the
    // counter and the stored items.
    lockMoves(c, t, number, {}, {});
    if (documentClass(transClass) == QLatin1String("WD"))
        refuseWhileReturned(c, number, "cancelled");
    // The lines stay in the table afterwards. The flag set next keeps them from being given back
    // twice, since another cancel stops at the status test.
    giveBack(c, transClass, t, number, *s, userId, cardDate);
    markDocument(c, t, QStringLiteral("Cancelled"), number);
    return {};
}

db::Recordset loadList(db::Connection& c, const QString& transClass, const QString& search, bool showCancelled, bool showPosted)
{
    return c.callProcedure(procedure(transClass, "spFA_Load_WDList", "spFA_Load_RTList"),
                           { search.trimmed(), showCancelled ? 1 : 0, showPosted ? 1 : 0 });
}

db::Recordset loadHeader(db::Connection& c, const QString& transClass, const QString& number)
{
    return c.callProcedure(procedure(transClass, "spFA_Load_WDItem", "spFA_Load_RTItem"), { number.trimmed() });
}

db::Recordset loadLines(db::Connection& c, const QString& transClass, const QString& number)
{
    return c.callProcedure(procedure(transClass, "spFA_Load_WDItemDetails", "spFA_Load_RTItemDetails"), { number.trimmed() });
}

std::optional<qint64> onHand(db::Connection& c, const QString& itemId)
{
    // A plain read that reserves nothing: the stock may change before a save that was planned with
    // this figure.
    const db::Recordset rs = c.query(QStringLiteral("SELECT COALESCE(onhand, 0) AS onhand FROM tbFAMaster WHERE ItemCode = ?"),
                                     { itemId.trimmed() });
    if (rs.isEmpty())
        return std::nullopt;
    return rs.field(QStringLiteral("onhand")).toLongLong();
}

bool withdrawalSaved(db::Connection& c, const WithdrawalHeader& h, const QString& editNumber, const QString& number)
{
    const bool isReturn = documentClass(h.transClass) != QLatin1String("WD");
    const bool isNew = editNumber.trimmed().isEmpty();
    // An edit hands over the version it was loaded with, not the raised one that saveWithdrawal
    // wrote. A new document has no earlier version, hence nullopt.
    return docversion::saved(c, isReturn ? docversion::kIssueReturn : docversion::kWithdrawal, number,
                             isNew ? std::nullopt : std::optional<qint64>(h.version));
}

} // namespace stock
