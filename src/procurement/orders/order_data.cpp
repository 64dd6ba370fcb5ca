/*
 * Runs the SQL and stored procedures behind saving, posting, cancelling and unposting orders, and
 * reads what the order windows show. Status moves go through changeStatus, whose UPDATE names the
 * expected statuses, so of two workstations only one makes the change. Two marks outside the order
 * tables have to follow: IsWithPO on requisition lines and the po fields on repairs. An edit that
 * replaces lines must read heldRequisitionLines before deleteLines, because it finds the taken
 * requisition lines through the stored order lines. Nothing here commits; the caller's transaction
 * holds the steps together.
 */
#include "procurement/orders/order_data.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/lockplan.h"
#include "ui/vb.h"

namespace orders {

namespace {

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Both header procedures get these 19 values by position, so an added or moved value has to suit
// the two of them at once. VAT and accredited go as text '1' or '0', manual as a number.
QVariantList headerArgs(const Header& h)
{
    return { h.number,
             vb::MdyText(h.date),
             h.supplierId,
             h.termsId,
             h.terms,
             h.total.toVariant(),
             h.discount.toVariant(),
             h.net.toVariant(),
             h.remarks,
             QString(), // the footer: this window stores none
             flag(h.vat),
             h.warranty,
             flag(h.accredited),
             h.currencyId,
             h.valueInPeso.toVariant(),
             h.userId,
             h.type,
             h.manual ? 1 : 0,
             h.approvedBy };
}

// Changes the order's status from the one expected; the status it had.
QString changeStatus(db::Connection& c, const QString& number, const QStringList& from, const QString& to)
{
    // One placeholder per expected status: two statuses give "?, ?". The values follow the
    // statement's order, so the new status and the number come before them.
    QString in;
    QVariantList v { to, number };
    for (const QString& s : from) {
        in += in.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        v << s;
    }
    // Test and change are one statement, so a status that another workstation changed meanwhile
    // gives n = 0 instead of being overwritten. On success the answer is from.first(), not the
    // stored value: an order that stood in '0' is reported as '1'.
    const int n = c.execute(QStringLiteral("UPDATE tbFAPOHeader SET POStatus = ? WHERE PONum = ? AND POStatus IN (%1)").arg(in), v);
    if (n > 0)
        return from.first();
    // No row changed: the order stands in another status, which the caller gets to judge, or it
    // does not exist, which throws.
    const db::Recordset rs = c.query(QStringLiteral("SELECT POStatus FROM tbFAPOHeader WHERE PONum = ?"), { number });
    if (rs.eof())
        throw db::DbError(QStringLiteral("Purchase order %1 does not exist.").arg(number));
    return rs.field("POStatus").text();
}

// The repair marks a posted job order set, given back on the repairs that no
// receiving report has taken yet.
void releaseRepairMarks(db::Connection& c, const QString& number)
{
    // NULL and empty RR count alike, as do NULL and 0 in POST_RR. A repair with either one filled
    // keeps its po mark.
    c.execute(QStringLiteral("UPDATE tbFAAssetRepair SET po = NULL, post_po = 0, post_podate = NULL "
                             "WHERE po = ? AND COALESCE(RR, '') = '' AND COALESCE(POST_RR, 0) = 0"),
              { number });
}

} // namespace

void saveHeader(db::Connection& c, const Header& h, bool isNew)
{
    c.executeProcedure(isNew ? QStringLiteral("RidovAdedu..spFA_SavePOHeader") : QStringLiteral("RidovAdedu..spFA_EditPOHeader"),
                       headerArgs(h));
}

void saveLine(db::Connection& c, const Header& h, const QString& sequence, const Line& l)
{
    // The procedure takes its values by position; the eleventh is 0 for an ordered line and '1'
    // for a free one.
    c.executeProcedure(QStringLiteral("RidovAdedu..spFA_SavePODetail"),
                       { h.number, sequence, l.rivNum, l.rivSequence, l.requisitionerId, l.departmentId, l.itemId, l.uomId,
                         l.quantity.toVariant(), l.unitCost.toVariant(), 0, l.specification, l.rrType, l.discount.toVariant(),
                         h.type, l.propNum, l.laborCost.toVariant() });
}

void saveFreeLine(db::Connection& c, const Header& h, const QString& sequence, const Line& l)
{
    // Requisition values, requisitioner and specification go empty and the discount goes as 0,
    // whatever l holds. The list ends at the order type, 15 values against 17 in saveLine, without
    // property number and labour cost.
    c.executeProcedure(QStringLiteral("RidovAdedu..spFA_SavePODetail"),
                       { h.number, sequence, QString(), QString(), QString(), l.departmentId, l.itemId, l.uomId,
                         l.quantity.toVariant(), l.unitCost.toVariant(), QStringLiteral("1"), QString(), l.rrType, 0,
                         h.type });
}

void advanceLineCounter(db::Connection& c)
{
    c.executeProcedure(QStringLiteral("RidovAdedu..spFA_IncrementSequence"), { QStringLiteral("3") });
}

void deleteLines(db::Connection& c, const QString& number)
{
    c.execute(QStringLiteral("DELETE FROM tbFAPODetail WHERE PONum = ?"), { number });
}

QStringList heldRequisitionLines(db::Connection& c, const QString& number)
{
    QStringList out;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT RIVSequence FROM tbFAPODetail WHERE PONum = ?"), { number });
         !rs.eof(); rs.moveNext()) {
        // Free items are saved with a blank sequence, so they have no requisition line to give
        // back.
        const QString s = rs.field("RIVSequence").text().trimmed();
        if (!s.isEmpty())
            out << s;
    }
    return out;
}

void releaseRequisitionLine(db::Connection& c, const QString& rivSequence)
{
    // Does not ask which order holds the line, so pass only sequences that belong to the order
    // being changed.
    c.execute(QStringLiteral("UPDATE tbFARIVDetail SET IsWithPO = '0' WHERE RIVSequence = ?"), { rivSequence });
}

bool takeRequisitionLine(db::Connection& c, const QString& rivSequence)
{
    if (rivSequence.trimmed().isEmpty())
        return true;
    // NULL counts as free. Of two orders taking the same line, only the first changes a row.
    // IsWithPO does not say which order holds the line, so one already held by this same order
    // also answers false; an edit has to release its old lines before taking them again.
    if (c.execute(QStringLiteral("UPDATE tbFARIVDetail SET IsWithPO = '1' WHERE RIVSequence = ? AND COALESCE(IsWithPO, '0') <> '1'"),
                  { rivSequence })
        > 0)
        return true;
    // Nothing changed: held by an order, or no such requisition line.
    return c.query(QStringLiteral("SELECT RIVSequence FROM tbFARIVDetail WHERE RIVSequence = ?"), { rivSequence }).eof();
}

void lockForSave(db::Connection& c, const QString& series, const QString& number)
{
    // A new order has no header row to lock yet, so its number series stands in for it. The line
    // counter joins the plan in both cases, since new and edited orders both draw line sequences.
    db::LockPlan plan;
    if (!series.isEmpty())
        plan.documentSeries(series);
    else
        plan.header(QStringLiteral("tbFAPOHeader"), QStringLiteral("PONum"), number);
    db::takeLocks(c, plan.lineCounter());
}

std::optional<QString> lockStatus(db::Connection& c, const QString& number)
{
    // The lock comes before the read; the other way round, the status could change between the two
    // statements.
    db::takeLocks(c, db::LockPlan().header(QStringLiteral("tbFAPOHeader"), QStringLiteral("PONum"), number));
    const db::Recordset rs = c.query(QStringLiteral("SELECT POStatus FROM tbFAPOHeader WHERE PONum = ?"), { number });
    if (rs.eof())
        return std::nullopt;
    return rs.field("POStatus").text();
}

bool inStatus(db::Connection& c, const QString& number, const QString& status)
{
    // A missing order counts 0 and answers false, where post and cancel would throw.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFAPOHeader WHERE PONum = ? AND POStatus = ?"), { number.trimmed(), status })
               .toInt() > 0;
}

db::Recordset loadLines(db::Connection& c, const QString& number)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadPODetail"), { number });
}

db::Recordset loadFreeLines(db::Connection& c, const QString& number)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadPOFree"), { number });
}

db::Recordset loadJobOrderLine(db::Connection& c, const QString& repairKey)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadPO_JO"), { repairKey });
}

QStringList termsEntries(db::Connection& c)
{
    QStringList out;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT Terms, TermsID FROM Inventory.tbInvTerms"));
         !rs.eof(); rs.moveNext())
        out << rs.field("Terms").text() + kTermBlanks + rs.field("TermsID").text();
    // Qt's default sort is case sensitive, so "Zero" comes before "cash".
    out.sort(); // by the combined text: the name first
    return out;
}

QStringList approverNames(db::Connection& c)
{
    QStringList out;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT Name FROM Inventory.tbInvApprovedBy")); !rs.eof(); rs.moveNext())
        out << rs.field("Name").text();
    return out;
}

db::Currency currencyValue(db::Connection& c, const QString& currencyId)
{
    const db::Recordset rs = c.query(QStringLiteral("SELECT ValueInPeso FROM Inventory.tbinvCurrency WHERE CurrencyID = ?"),
                                     { currencyId });
    // A missing currency and a NULL value give the same 0, so the caller cannot tell them apart.
    if (rs.eof() || rs.field("ValueInPeso").isNull())
        return {};
    return rs.field("ValueInPeso").toCurrency();
}

std::optional<QString> approvedBy(db::Connection& c, const QString& number)
{
    const db::Recordset rs = c.query(QStringLiteral("SELECT ApprovedBy FROM tbFAPOHeader WHERE PONum = ?"), { number });
    if (rs.eof())
        return std::nullopt;
    return rs.field("ApprovedBy").text();
}

std::optional<Stamp> stamp(db::Connection& c, const QString& number)
{
    const db::Recordset rs = c.query(QStringLiteral("SELECT UserID, TransDate FROM tbFAPOHeader WHERE PONum = ?"), { number });
    if (rs.eof())
        return std::nullopt;
    const QDateTime t = rs.field("TransDate").toDateTime();
    return Stamp { rs.field("UserID").text(), vb::MdyText(t.date()) };
}

QString orderType(db::Connection& c, const QString& number)
{
    const db::Recordset rs = c.query(QStringLiteral("SELECT POType FROM tbFAPOHeader WHERE PONum = ?"), { number });
    // A blank code counts as NULL, and a padded one is trimmed, so the result can be compared
    // directly with kJobOrder.
    if (rs.eof() || rs.field("POType").text().trimmed().isEmpty())
        return kPurchaseOrder;
    return rs.field("POType").text().trimmed();
}

db::Recordset loadList(db::Connection& c, const QString& status, const QString& from, const QString& to)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadPOHeader"), { status, from, to });
}

int receivingReportCount(db::Connection& c, const QString& number)
{
    // A NULL CAStatus is taken as '1' and a NULL transType as no return, so such reports still
    // count and block unposting.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFACAHeader WHERE PONum = ? AND COALESCE(CAStatus, '1') <> '2' "
                                   "AND COALESCE(transType, '') <> 'RET'"),
                    { number })
        .toInt();
}

QString post(db::Connection& c, const QString& number)
{
    // Posting an order that is already posted returns '3' and skips the procedure, so the repair
    // marks are not set twice.
    const QString was = changeStatus(c, number, { kUnposted, QStringLiteral("0") }, kPosted);
    if (isUnposted(was))
        c.executeProcedure(QStringLiteral("RidovAdedu..spFA_UpdatePO_PostJO"), { number });
    return was;
}

QString cancel(db::Connection& c, const QString& number)
{
    const QString was = changeStatus(c, number, { kUnposted, QStringLiteral("0") }, kCancelled);
    // Nothing was changed, so the marks must stay: a posted order still needs its requisition
    // lines and repairs.
    if (!isUnposted(was))
        return was;
    // The cancelled order keeps its detail rows; only the requisition lines behind them become
    // free for another order.
    for (const QString& s : heldRequisitionLines(c, number))
        releaseRequisitionLine(c, s);
    releaseRepairMarks(c, number);
    return was;
}

QString unpost(db::Connection& c, const QString& number)
{
    // The order's row first, so that a receiving save of another workstation
    // waits for this one; then the receiving reports are counted.
    const std::optional<QString> status = lockStatus(c, number);
    if (!status)
        throw db::DbError(QStringLiteral("Purchase order %1 does not exist.").arg(number));
    if (*status != kPosted || receivingReportCount(c, number) > 0)
        return *status;
    changeStatus(c, number, { kPosted }, kUnposted);
    // postedOrderLines skips lines whose flag is '1' or NULL, so '0' lets them be offered again
    // once the order is reposted.
    c.execute(QStringLiteral("UPDATE tbFAPODetail SET IsWithCA = '0' WHERE PONum = ?"), { number });
    releaseRepairMarks(c, number);
    return kUnposted;
}

QString requisitionDate(db::Connection& c, const QString& rivNum)
{
    const db::Recordset rs = c.query(QStringLiteral("SELECT RIVDate FROM tbFARIVHeader WHERE RIVNum = ?"), { rivNum });
    // An unknown requisition gives an invalid date, which becomes empty text.
    const QDate d = rs.eof() ? QDate() : rs.field("RIVDate").toDate();
    return vb::MdyText(d);
}

db::Recordset loadRequisitionLines(db::Connection& c, const QString& mode, const QString& date, const QString& rivNum,
                                   const QString& departmentId, const QString& requisitionerId)
{
    // The third of the six values is fixed as empty, so rivNum is the fourth.
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadRIVList"),
                           { mode, date, QString(), rivNum, departmentId, requisitionerId });
}

} // namespace orders
