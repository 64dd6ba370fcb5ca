/*
 * Reads and writes requisition headers, their lines and the line counter through a connection the
 * caller supplies, mixing direct SQL with stored procedures. Nothing is cached between calls, so
 * each function sees what the database holds at that moment. A save is assembled by the caller
 * from separate steps: lockForSave or lockStatus takes the locks, and saveHeader, deleteLines,
 * advanceLineCounter and saveLine do the writing. Status changes go through one guarded update
 * that touches a header only while its status is '0' or '1'.
 */
#include "procurement/requisitions/requisition_data.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/lockplan.h"
#include "server/employee_name.h"
#include "ui/vb.h"

namespace requisitions {

namespace {

// An invalid date becomes a null that still carries the date type, so the bound parameter stays a
// date rather than an untyped null.
QVariant dateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

// The order is the contract: both header procedures receive these ten values by position, so
// moving or inserting one here changes what the new and the edit path store alike.
QVariantList headerArgs(const Header& h)
{
    return { h.number, dateOrNull(h.date), dateOrNull(h.requiredDate), h.total.toVariant(), h.requisitionerId,
             h.departmentId, h.purpose, h.userId, h.rush ? QStringLiteral("1") : QStringLiteral("0"),
             h.postingRemarks };
}

// Changes an open requisition's status; the status it had otherwise.
QString changeOpen(db::Connection& c, const QString& number, const QString& setSql, const QVariantList& values)
{
    // The number goes last because its placeholder follows those in setSql; values must therefore
    // hold exactly one entry per question mark in setSql, in the same order.
    QVariantList v = values;
    v << number;
    // The status test sits in the UPDATE itself, so checking and changing are one statement and a
    // requisition posted or cancelled meanwhile is not overwritten.
    const int n = c.execute(QStringLiteral("UPDATE tbFARIVHeader SET ") + setSql +
                                QStringLiteral(" WHERE RIVNum = ? AND RIVStatus IN ('0', '1')"),
                            v);
    // Success is reported as kOpen, the state found, and not as the new status. For a requisition
    // already at '3', the update matches no row and the query below returns "3", which tells the
    // caller why nothing changed.
    if (n > 0)
        return kOpen;
    const db::Recordset rs = c.query(QStringLiteral("SELECT RIVStatus FROM tbFARIVHeader WHERE RIVNum = ?"), { number });
    if (rs.eof())
        throw db::DbError(QStringLiteral("Purchase requisition %1 does not exist.").arg(number));
    return rs.field("RIVStatus").text();
}

} // namespace

// Left joins keep the header even when its requisitioner or department has no match in the views;
// only the names are then missing. An unknown number gives nullopt. A null row version is read as
// 0.
std::optional<LoadedHeader> loadHeader(db::Connection& c, const QString& number)
{
    const db::Recordset rs = c.query(
        QStringLiteral("SELECT h.RIVNum, h.RIVDate, h.RequiredDate, h.TotalCost, h.RequisitionerID, e.EmpName, "
                       "h.DepartmentID, d.Description AS Department, h.Purpose, h.UserID, "
                       "COALESCE(h.IsRush, '0') AS IsRush, h.PostingRemarks, h.RIVStatus, COALESCE(h.RowVersion, 0) AS RowVersion "
                       "FROM tbFARIVHeader h LEFT JOIN vw_Emp e ON e.empnum = h.RequisitionerID "
                       "LEFT JOIN vw_department d ON d.Code = h.DepartmentID WHERE h.RIVNum = ?"),
        { number });
    if (rs.eof())
        return std::nullopt;
    LoadedHeader l;
    l.header.number = rs.field("RIVNum").text();
    l.header.date = rs.field("RIVDate").toDate();
    l.header.requiredDate = rs.field("RequiredDate").toDate();
    l.header.total = rs.field("TotalCost").toCurrency();
    l.header.requisitionerId = rs.field("RequisitionerID").text();
    l.header.departmentId = rs.field("DepartmentID").text();
    l.header.purpose = rs.field("Purpose").text();
    l.header.userId = rs.field("UserID").text();
    l.header.rush = rs.field("IsRush").toBool();
    l.header.postingRemarks = rs.field("PostingRemarks").text();
    l.requisitionerName = rs.field("EmpName").text();
    l.departmentName = rs.field("Department").text();
    l.status = rs.field("RIVStatus").text();
    l.version = rs.field("RowVersion").toLongLong();
    return l;
}

// The caller decides between insert and edit through isNew; the number is not looked up here
// first.
void saveHeader(db::Connection& c, const Header& h, bool isNew)
{
    c.executeProcedure(isNew ? QStringLiteral("RidovAdedu..spFA_SaveRIVHeader") : QStringLiteral("RidovAdedu..spFA_EditRIVHeader"),
                       headerArgs(h));
}

// Removes the lines and leaves the header alone. The row count is dropped, so a number without
// lines passes silently.
void deleteLines(db::Connection& c, const QString& number)
{
    c.execute(QStringLiteral("DELETE FROM tbFARIVDetail WHERE RIVNum = ?"), { number });
}

void advanceLineCounter(db::Connection& c)
{
    c.executeProcedure(QStringLiteral("RidovAdedu..spFA_IncrementSequence"), { QStringLiteral("1") });
}

// Stores one line per call, under a sequence the caller has already worked out. The values are
// positional, including the two empty strings before the item id, which hold their places in the
// procedure's parameter list.
void saveLine(db::Connection& c, const QString& number, const QString& sequence, const Line& l)
{
    c.executeProcedure(QStringLiteral("RidovAdedu..spFA_SaveRIVDetail"),
                       { number, sequence, l.item, l.specification, l.uomId, l.quantity.toVariant(),
                         l.unitCost.toVariant(), QString(), QString(), l.itemId });
}

void markDepartmentRequest(db::Connection& c, const QString& controlNumber)
{
    c.executeProcedure(QStringLiteral("RidovAdedu..spFA_UpdatePRSRequest"), { controlNumber });
}

// A new requisition has no header row to lock yet, so the document series is locked in its place;
// an edit locks its own header. Both also lock the line counter, and the whole plan is handed over
// in one call.
void lockForSave(db::Connection& c, bool isNew, const QString& number)
{
    db::LockPlan plan;
    if (isNew)
        plan.documentSeries(QStringLiteral("REQUEST"));
    else
        plan.header(QStringLiteral("tbFARIVHeader"), QStringLiteral("RIVNum"), number);
    db::takeLocks(c, plan.lineCounter());
}

// The lock comes before the read, so the status returned is one read under the lock and not a
// value from before it was granted. An unknown number gives nullopt, unlike post and cancel, which
// throw.
std::optional<QString> lockStatus(db::Connection& c, const QString& number)
{
    db::takeLocks(c, db::LockPlan().header(QStringLiteral("tbFARIVHeader"), QStringLiteral("RIVNum"), number));
    const db::Recordset rs = c.query(QStringLiteral("SELECT RIVStatus FROM tbFARIVHeader WHERE RIVNum = ?"), { number });
    if (rs.eof())
        return std::nullopt;
    return rs.field("RIVStatus").text();
}

// The number is trimmed before comparing, which the other look-ups here leave to the caller. An
// unknown number simply gives false.
bool inStatus(db::Connection& c, const QString& number, const QString& status)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFARIVHeader WHERE RIVNum = ? AND RIVStatus = ?"),
                    { number.trimmed(), status })
               .toInt() > 0;
}

db::Recordset loadLines(db::Connection& c, const QString& number)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadRIVDetail"), { number });
}

// The requisitioner's name is an SQL expression from employeeNameOf, spliced in as %1, while the
// filter values are bound. The rush flag is reduced to '1' or '0' whichever of the listed
// spellings is stored, and the subquery gives 0 items for a header without lines.
db::Recordset loadList(db::Connection& c, const QString& status, const QDate& from, const QDate& to)
{
    QString sql = QStringLiteral(
        "SELECT h.RIVNum, h.RIVDate, h.RequiredDate, h.TotalCost, h.DepartmentID, d.Description AS Department, "
        "COALESCE(h.Purpose, '') AS Purpose, h.RequisitionerID, %1 AS Requisitioner, h.UserID, h.RIVStatus, "
        "CASE WHEN COALESCE(h.IsRush, '0') IN ('1', 'True', 'true') THEN '1' ELSE '0' END AS IsRush, "
        "(SELECT COUNT(*) FROM tbFARIVDetail x WHERE x.RIVNum = h.RIVNum) AS TotalItems "
        "FROM tbFARIVHeader h LEFT JOIN vw_department d ON d.Code = h.DepartmentID ")
                      .arg(server::employeeNameOf(c, QStringLiteral("h.RequisitionerID")));
    QVariantList v;
    // For kOpenToo both open statuses are listed and the date range is ignored, so v stays empty
    // to match a clause without placeholders.
    if (status == kOpenToo) {
        sql += QStringLiteral("WHERE h.RIVStatus IN ('0', '1') ");
    } else {
        sql += QStringLiteral("WHERE h.RIVStatus = ? AND h.RIVDate >= ? AND h.RIVDate <= ? ");
        // Bound in the order of the placeholders: status, from, to. An invalid date is bound as
        // null, and since a comparison with null is never true in SQL, the list then comes back
        // empty.
        v << status << dateOrNull(from) << dateOrNull(to);
    }
    sql += QStringLiteral("ORDER BY h.RIVDate DESC, h.RIVNum DESC");
    return c.query(sql, v);
}

// Sets status '3' with the posting date. A result of kOpen means it was posted; another value is
// the status that prevented it, and an unknown number throws.
QString post(db::Connection& c, const QString& number, const QDate& postedDate)
{
    return changeOpen(c, number, QStringLiteral("RIVStatus = '3', PostedDate = ?"), { dateOrNull(postedDate) });
}

// Works as post does, with status '2'. The date and user fill the first two placeholders and
// changeOpen appends the number as the third.
QString cancel(db::Connection& c, const QString& number, const QDate& cancelledDate, const QString& userId)
{
    return changeOpen(c, number, QStringLiteral("RIVStatus = '2', CancelledDate = ?, CancelledBy = ?"),
                      { dateOrNull(cancelledDate), userId });
}

// Gives the user and the date part of TransDate as text, dropping the time; nullopt means there is
// no such header.
std::optional<Stamp> stamp(db::Connection& c, const QString& number)
{
    const db::Recordset rs = c.query(QStringLiteral("SELECT UserID, TransDate FROM tbFARIVHeader WHERE RIVNum = ?"), { number });
    if (rs.eof())
        return std::nullopt;
    const QDateTime t = rs.field("TransDate").toDateTime();
    return Stamp { rs.field("UserID").text(), vb::MdyText(t.date()) };
}

// There is no WHERE, so every row of the table is raised by one. A null number counts as 0 and
// becomes 1; 41 becomes 42.
void incrementInventoryRIVNumber(db::Connection& c)
{
    c.execute(QStringLiteral("UPDATE Inventory.tbInvCANumber SET RIVNumber = COALESCE(RIVNumber, 0) + 1"));
}

// Reads the counter without advancing it. A missing row gives nullopt, while a row holding null
// gives 0, so callers can tell an absent counter from one not yet started.
std::optional<qint64> currentLineCounter(db::Connection& c)
{
    const db::Recordset rs = c.query(QStringLiteral("SELECT RIVSequence FROM tbFALastSequence") + c.dialect().limit(1));
    if (rs.eof())
        return std::nullopt;
    return rs.field("RIVSequence").isNull() ? 0 : rs.field("RIVSequence").toLongLong();
}

db::Recordset loadDepartmentRequests(db::Connection& c)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadRequestList"), {});
}

// Looked up by the control number, the same key markDepartmentRequest takes, and not by the
// requisition number that loadLines uses.
db::Recordset loadDepartmentRequestLines(db::Connection& c, const QString& controlNumber)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadTempRIVDetail"), { controlNumber });
}

db::Recordset loadLinesWaitingForOrder(db::Connection& c)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadRIVList"), { QStringLiteral("6") });
}

} // namespace requisitions
