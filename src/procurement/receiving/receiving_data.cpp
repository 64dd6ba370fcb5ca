/*
 * Reads and writes the receiving tables through plain SQL and stored procedures, keeping nothing
 * in memory between calls. No transaction is opened or committed here, so the steps of a save hold
 * together only inside the caller's. They also depend on their order: lockForSave comes first,
 * releaseOwnOrderLines must run while the old lines still exist, deleteLines clears them, and
 * claimOrderLine comes after saveLine because it adds up the quantities stored. Lines with a
 * return number (RTNum) are passed over when a report is rewritten or its receipts are counted.
 */
#include "procurement/receiving/receiving_data.h"

#include "db/connection.h"
#include "db/dialect.h"
#include "db/lockplan.h"

namespace receiving {

db::Recordset deliveryStatuses(db::Connection& c)
{
    const db::Dialect& d = c.dialect();
    const QString shown = d.concat({ QStringLiteral("Delivery"), QStringLiteral("'%1'").arg(QString(100, QLatin1Char(' '))),
                                     d.toText(QStringLiteral("DeliveryID")) });
    // The padded text takes the alias Delivery, so the plain column is selected again as
    // DeliveryName for callers that need the name alone.
    return c.query(QStringLiteral("SELECT %1 AS Delivery, Delivery AS DeliveryName, DeliveryID "
                                  "FROM tbFADeliveryStatus ORDER BY DeliveryID")
                       .arg(shown));
}

db::Currency valueInPeso(db::Connection& c, qint32 currencyId)
{
    const QVariant v = c.scalar(QStringLiteral("SELECT ValueInPeso FROM Inventory.tbinvCurrency WHERE CurrencyID = ?"),
                                { QString::number(currencyId) });
    return db::Currency::fromVariant(v);
}

db::Recordset jobOrderLine(db::Connection& c, const QString& jobOrder, const QString& lineSequence)
{
    return c.callProcedure(QStringLiteral("spFA_LoadJO_Data"), { jobOrder.trimmed(), lineSequence.trimmed() });
}

db::Recordset pettyJobOrder(db::Connection& c, const QString& recordNumber)
{
    // RecordNumber is compared as a number, so text that does not parse never reaches the
    // database: " 12 " looks up 12, while a blank or "12A" gives an empty recordset.
    bool ok = false;
    const qint64 number = recordNumber.trimmed().toLongLong(&ok);
    if (!ok)
        return {};
    const db::Dialect& d = c.dialect();
    // Both parts are wrapped in COALESCE because a null in a concatenation can turn the whole text
    // null, and the left joins below do yield nulls when the job order's terms or supplier is
    // unknown.
    const QString terms = d.concat({ QStringLiteral("COALESCE(t.Terms, '')"), QStringLiteral("'%1'").arg(QString(100, QLatin1Char(' '))),
                                     QStringLiteral("COALESCE(p.TermsID, '')") });
    return c.query(QStringLiteral("SELECT p.RecordNumber AS RecordNumber, p.PONumber AS PONumber, p.RIVNumber AS rivnumber, "
                                  "p.Requisitioner AS Requisitioner, p.Supplier AS Supplier, p.PODate AS PODate, "
                                  "p.Details AS Details, p.DRNumber AS DRNumber, p.DRDate AS DRDate, p.TermsID AS TermsID, "
                                  "COALESCE(p.InvoiceNum, '') AS InvNo, %1 AS Terms, COALESCE(s.SupplierName, '') AS SupplierName "
                                  "FROM Inventory.tbInvPettyJobOrder p "
                                  "LEFT JOIN Inventory.tbInvTerms t ON t.TermsID = p.TermsID "
                                  "LEFT JOIN Inventory.tbInvSupplier s ON s.SupplierID = p.Supplier "
                                  "WHERE p.RecordNumber = ? ORDER BY p.RecordNumber DESC")
                       .arg(terms),
                   { number });
}

QString proposedLineSequence(db::Connection& c, int logonYear)
{
    const QVariant v = c.scalar(QStringLiteral("SELECT CASequence FROM tbFALastSequence"));
    // A missing row or a null counter counts as 0, so the first proposal for 2024 is "20241", and
    // a counter at 41 gives "202442". Nothing is locked, so two windows can be shown the same
    // sequence.
    const qint64 counter = v.isValid() && !v.isNull() ? v.toLongLong() : 0;
    return QString::number(logonYear) + QString::number(counter + 1);
}

db::Recordset headerDetails(db::Connection& c, const QString& caNum)
{
    return c.callProcedure(QStringLiteral("spFA_LoadCAHeaderDetails"), { caNum.trimmed() });
}

db::Recordset lines(db::Connection& c, const QString& caNum)
{
    return c.callProcedure(QStringLiteral("spFA_LoadCADetails"), { caNum.trimmed() });
}

} // namespace receiving

namespace receiving {

QStringList invoiceNumbers(db::Connection& c, const QString& caNum, const QString& drNum)
{
    // COALESCE lets a blank delivery number find rows stored with null as well as rows stored with
    // an empty one.
    db::Recordset rs = c.query(QStringLiteral("SELECT IVNum FROM tbFAIVNum WHERE CANum = ? AND COALESCE(DRNum, '') = ?"),
                               { caNum.trimmed(), drNum.trimmed() });
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.text("IVNum");
    return out;
}

} // namespace receiving

namespace receiving {

void resetBackorder(db::Connection& c, const QString& poSequence)
{
    // A blank sequence would match lines stored with an empty POSequence and clear the marks of
    // receipts that have nothing to do with each other.
    if (poSequence.trimmed().isEmpty())
        return;
    // No report number limits this update, so it has to run before the current report's line is
    // saved with its own mark, or that mark would be cleared too.
    c.execute(QStringLiteral("UPDATE tbFACADetail SET IsBackorder = 0 WHERE POSequence = ? AND COALESCE(RTNum, '') = ''"),
              { poSequence.trimmed() });
}

void releaseOwnOrderLines(db::Connection& c, const QString& caNum)
{
    // The order lines are found through the report's stored lines. Once deleteLines has run, the
    // subquery finds none of them and their flags would stay at '1'.
    c.execute(QStringLiteral("UPDATE tbFAPODetail SET IsWithCA = '0' WHERE POSequence IN "
                             "(SELECT d.POSequence FROM tbFACADetail d WHERE d.CANum = ? AND COALESCE(d.RTNum, '') = '' "
                             "AND COALESCE(d.POSequence, '') <> '')"),
              { caNum.trimmed() });
}

void deleteLines(db::Connection& c, const QString& caNum)
{
    c.execute(QStringLiteral("DELETE FROM tbFACADetail WHERE CANum = ? AND COALESCE(RTNum, '') = ''"), { caNum.trimmed() });
}

void deleteInvoiceNumbers(db::Connection& c, const QString& caNum)
{
    c.execute(QStringLiteral("DELETE FROM tbFAIVNum WHERE CANum = ?"), { caNum.trimmed() });
}

void saveHeader(db::Connection& c, bool isNew, const QVariantList& header)
{
    c.callProcedure(isNew ? QStringLiteral("spFA_SaveCAHeader") : QStringLiteral("spFA_EditCAHeader"), header);
}

void lockForSave(db::Connection& c, bool isNew, const QString& caNum, const QString& poNum)
{
    db::LockPlan plan;
    // A new report has no header row to lock yet, so the number series it draws from is locked in
    // its place.
    if (isNew)
        plan.documentSeries(QStringLiteral("RECEIVE"));
    else
        plan.header(QStringLiteral("tbFACAHeader"), QStringLiteral("CANum"), caNum);
    if (!poNum.trimmed().isEmpty())
        plan.header(QStringLiteral("tbFAPOHeader"), QStringLiteral("PONum"), poNum);
    // Each saveLine moves this counter, so it is locked here as part of the plan and not first met
    // halfway through the save.
    plan.lineCounter();
    db::takeLocks(c, plan);
}

void saveLine(db::Connection& c, const QVariantList& line)
{
    c.callProcedure(QStringLiteral("spFA_IncrementSequence"), { QStringLiteral("2") });
    c.callProcedure(QStringLiteral("spFA_SaveCADetail"), line);
}

void saveInvoiceNumber(db::Connection& c, const QString& caNum, const QString& drNum, const QString& invoiceNumber)
{
    c.callProcedure(QStringLiteral("spFA_SaveIVNum"), { caNum, drNum, invoiceNumber });
}

OrderLineClaim claimOrderLine(db::Connection& c, const QString& poSequence, const QString& caNum)
{
    // The state starts as Closed, so each early return below that sets no other state reports the
    // line as closed.
    OrderLineClaim out;
    // The lock first: a second workstation waits here until the first commits,
    // and its next statement then sees what the first stored. The order's
    // header is held already (lockForSave): its lines are rows it writes.
    const int locked = db::takeLocks(
        c, db::LockPlan().add(db::LockRank::Rows, QStringLiteral("tbFAPODetail"), QStringLiteral("POSequence"), poSequence.trimmed()));
    // No row locked means that no order line has this sequence.
    if (locked == 0)
        return out;
    // A report's live receipts of the line: its lines that are no purchase
    // return, of a report that is not cancelled.
    const QString live = QStringLiteral("SELECT COALESCE(SUM(d.Quantity), 0) FROM tbFACADetail d JOIN tbFACAHeader r "
                                        "ON r.CANum = d.CANum AND COALESCE(r.transType, '') <> 'RET' "
                                        "WHERE d.POSequence = p.POSequence AND COALESCE(d.RTNum, '') = '' "
                                        "AND COALESCE(r.CAStatus, '1') <> '2' AND d.CANum %1 ?");
    // The parameters bind by position: the first report number belongs to the nested Received
    // query, which leaves this report out, the second to Own, which counts only this report, and
    // the last to the order line.
    const db::Recordset rs = c.query(
        QStringLiteral("SELECT p.Quantity AS Quantity, h.POStatus AS POStatus, (%1) AS Received, "
                       "(SELECT COALESCE(SUM(d.Quantity), 0) FROM tbFACADetail d WHERE d.POSequence = p.POSequence "
                       "AND d.CANum = ? AND COALESCE(d.RTNum, '') = '') AS Own "
                       "FROM tbFAPODetail p LEFT JOIN tbFAPOHeader h ON h.PONum = p.PONum WHERE p.POSequence = ?")
            .arg(live.arg(QStringLiteral("<>"))),
        { caNum.trimmed(), caNum.trimmed(), poSequence.trimmed() });
    // An order line without a header yields a null status through the left join and is treated
    // like an order that is not posted.
    if (rs.eof() || rs.text("POStatus") != QLatin1String("3"))
        return out;
    // With 10 ordered and 6 received by other reports, 4 are owed: own lines totalling 4 are
    // claimed, while 5 come back as OverOwed. If the others received all 10, the line is Closed.
    out.owed = rs.field("Quantity").toCurrency() - rs.field("Received").toCurrency();
    out.received = rs.field("Own").toCurrency();
    // Other reports may have received more than was ordered, for example 12 of 10; the -2 is then
    // returned as 0.
    if (out.owed <= db::Currency()) {
        out.owed = db::Currency();
        return out;
    }
    // Nothing is flagged in this case, but the report's lines are already written, so the caller
    // must act on the state before it commits.
    if (out.received > out.owed) {
        out.state = OrderLineClaim::OverOwed;
        return out;
    }
    // The flag is set for a partial receipt as well; it says that a report holds the line, not
    // that the line is fully received.
    c.execute(QStringLiteral("UPDATE tbFAPODetail SET IsWithCA = '1' WHERE POSequence = ?"), { poSequence.trimmed() });
    out.state = OrderLineClaim::Claimed;
    return out;
}

void markRepairReceived(db::Connection& c, const QString& serial, const QString& jobOrder, const QString& caNum,
                        const QDateTime& when)
{
    // Rows are matched by serial alone, so every repair row with that serial is overwritten.
    // cancelReport later finds them through RR and empties these same columns, which is why the
    // report number has to be stored here.
    c.execute(QStringLiteral("UPDATE tbFAAssetRepair SET po = ?, post_po = 1, post_podate = ?, RR = ?, POST_RR = 1, "
                             "POST_RRDATE = ? WHERE Serial = ?"),
              { jobOrder.trimmed(), when, caNum.trimmed(), when.date(), serial.trimmed() });
}

} // namespace receiving

namespace receiving {

db::Recordset reportList(db::Connection& c, const QString& status, const QString& dateFrom, const QString& dateTo,
                         const QString& supplierID)
{
    return c.callProcedure(QStringLiteral("spFA_LoadCAHeader"), { status, dateFrom, dateTo, supplierID.trimmed() });
}

db::Recordset backOrders(db::Connection& c, const QString& mode, const QStringList& filters)
{
    // The procedure is given exactly nine values, the mode and eight filters: three filters are
    // filled up with five blanks, and a ninth would be dropped.
    QVariantList values{ mode };
    for (int i = 0; i < 8; ++i)
        values << (i < filters.size() ? filters[i] : QString());
    return c.callProcedure(QStringLiteral("spFA_LoadBOList"), values);
}

bool orderPosted(db::Connection& c, const QString& poNum)
{
    // An unknown order number gives false just like an unposted order. No lock is taken, so the
    // answer can be out of date by the time of the save; claimOrderLine reads the status again
    // after taking its lock.
    const db::Recordset rs = c.query(QStringLiteral("SELECT POStatus FROM tbFAPOHeader WHERE PONum = ?"), { poNum.trimmed() });
    return !rs.eof() && rs.text("POStatus").trimmed() == QLatin1String("3");
}

} // namespace receiving
