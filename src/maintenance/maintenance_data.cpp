/*
 * Reads and writes maintenance schedules and gate passes through SQL statements and stored
 * procedures. The functions keep no state and work on the connection they are given, so the caller
 * decides which calls belong to one transaction. A status change is meant to run in steps: lock
 * the row and read its status, decide, then write, because the writing functions do not look at
 * the present status. A lookup of a single document returns an empty optional when no row fits.
 */
#include "maintenance/maintenance_data.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/lockplan.h"
#include "foundation/numberseries.h"
#include "ui/vb.h"

namespace maintenance {

namespace {

// An invalid date becomes a null that still has the date type, so the database gets NULL and not a
// made-up day.
QVariant dateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }

std::int64_t counterValue(db::Connection& c, const QString& column)
{
    // The column name is put into the SQL text because a name cannot be bound as a parameter; pass
    // fixed names only. A table without a row counts as 0.
    const db::Recordset rs = c.query(QStringLiteral("SELECT %1 AS LastNumber FROM tbFALastSequence").arg(column));
    return rs.eof() ? 0 : rs.field("LastNumber").toLongLong(0);
}

} // namespace

db::Recordset loadSchedules(db::Connection& c, const QString& mode, const QDate& from, const QDate& to)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadMaintenanceHeader"),
                           { mode, vb::MdyText(from), vb::MdyText(to) });
}

db::Recordset openRowsOf(db::Connection& c, const QString& number)
{
    return c.query(QStringLiteral("SELECT AMNum, PropNum AS propNum, itemCode, itemdesc, department, AcqDate, CANum, "
                                  "Sequence, NumOfDays FROM tbfaAssetMaintenance "
                                  "WHERE AMNum = ? AND Status IN ('0', '1') ORDER BY PropNum"),
                   { number });
}

// A preview that reserves nothing: with the counter at 41 it gives 42, and so it does for anyone
// else who asks before the counter moves. The number to save under comes from takeScheduleNumber.
std::int64_t proposeScheduleNumber(db::Connection& c) { return counterValue(c, QStringLiteral("amsequence")) + 1; }

std::int64_t takeScheduleNumber(db::Connection& c)
{
    return numberseries::nextLineCounter(c, QStringLiteral("amsequence"));
}

void advanceScheduleNumber(db::Connection& c)
{
    c.executeProcedure(QStringLiteral("RidovAdedu..spFA_IncrementSequence"), { QStringLiteral("7") });
}

// Called once for each asset, with the schedule's own data repeated each time. Both procedures get
// the same eleven values by position, so a change in their order must suit both.
void saveScheduledAsset(db::Connection& c, const Schedule& s, const ScheduledAsset& a, bool edit)
{
    c.executeProcedure(edit ? QStringLiteral("RidovAdedu..spFA_EditMaintenanceHeader")
                            : QStringLiteral("RidovAdedu..spFA_SaveAssetMaintenance"),
                       { s.number, dateOrNull(s.date), s.remarks, a.rrNumber, a.itemCode, a.itemDesc, a.department,
                         a.acqDate, a.propNum, s.sequence, s.numOfDays });
}

bool scheduleSaved(db::Connection& c, const Schedule& s)
{
    // NULL never equals anything in SQL, so missing remarks are turned into an empty text on both
    // sides: by COALESCE in the row and by the isNull test for the parameter.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbfaAssetMaintenance WHERE AMNum = ? AND MaintenanceDate = ? "
                                   "AND COALESCE(Remarks, '') = ?"),
                    { s.number, dateOrNull(s.date), s.remarks.isNull() ? QStringLiteral("") : s.remarks })
               .toInt() > 0;
}

std::optional<QString> lockScheduleStatus(db::Connection& c, const QString& number, const QString& propNum)
{
    // The schedule's row is the document.
    db::takeLocks(c, db::LockPlan().add(db::LockRank::Document, QStringLiteral("tbfaAssetMaintenance"),
                                        { QStringLiteral("AMNum"), QStringLiteral("PropNum") }, { number, propNum }));
    return scheduleStatus(c, number, propNum);
}

std::optional<QString> scheduleStatus(db::Connection& c, const QString& number, const QString& propNum)
{
    const db::Recordset rs = c.query(QStringLiteral("SELECT Status FROM tbfaAssetMaintenance WHERE AMNum = ? AND PropNum = ?"),
                                     { number, propNum });
    if (rs.eof())
        return std::nullopt;
    // Trimmed so that a status padded with blanks still equals the plain code.
    return rs.field("Status").text().trimmed();
}

// Closes one asset; the other assets under the same number keep their status.
void markAssetDone(db::Connection& c, const QString& number, const QString& propNum)
{
    c.execute(QStringLiteral("UPDATE tbfaAssetMaintenance SET Status = '3' WHERE AMNum = ? AND PropNum = ?"),
              { number, propNum });
}

// Works on the whole schedule: one statement covers all asset rows of the number.
void cancelSchedule(db::Connection& c, const QString& number, const QDate& day)
{
    c.execute(QStringLiteral("UPDATE tbfaAssetMaintenance SET Status = '2', CancelledDate = ? WHERE AMNum = ?"),
              { dateOrNull(day), number });
}

db::Recordset loadGatePasses(db::Connection& c, const QString& mode, const QDate& from, const QDate& to)
{
    const db::Dialect& d = c.dialect();
    // The left joins keep a pass whose requisitioner or department is not found; its name is then
    // NULL. A pass without a status counts as '0', which is open.
    QString sql = QStringLiteral(
        "SELECT g.GatePassNum AS GatePassNum, g.RequisitionerID AS RequisitionerID, "
        "e.EmpName AS RequisitionerName, g.DepartmentID AS DepartmentID, dp.Description AS Department, "
        "g.RequestDate AS RequestDate, g.ReturnDate AS ReturnDate, COALESCE(g.Status, '0') AS status "
        "FROM tbFAGatePass g "
        "LEFT JOIN vw_Emp e ON e.empnum = g.RequisitionerID "
        "LEFT JOIN vw_department dp ON dp.Code = g.DepartmentID ");
    QVariantList v;
    if (mode == QLatin1String("1")) {
        sql += QStringLiteral("WHERE COALESCE(g.Status, '0') IN ('0', '1')");
    } else {
        // Both ends of the range are included. The request date is compared without its time, so a
        // pass requested at 15:00 on the last day still falls inside. The values below must follow
        // the order of the question marks: status, from, to.
        sql += QStringLiteral("WHERE g.Status = ? AND %1 >= ? AND %1 <= ?").arg(d.dateOnly(QStringLiteral("g.RequestDate")));
        v << (mode == QLatin1String("2") ? kCancelled : kFinished) << dateOrNull(from) << dateOrNull(to);
    }
    // Sorted as a number because as text "10" would come before "9".
    sql += QStringLiteral(" ORDER BY %1").arg(d.wholeNumber(QStringLiteral("g.GatePassNum")));
    return c.query(sql, v);
}

std::int64_t takeGatePassNumber(db::Connection& c)
{
    return numberseries::nextLineCounter(c, QStringLiteral("GatePassSequence"));
}

void advanceGatePassNumber(db::Connection& c)
{
    c.executeProcedure(QStringLiteral("RidovAdedu..spFA_IncrementSequence"), { QStringLiteral("8") });
}

void saveGatePass(db::Connection& c, const GatePass& g)
{
    c.executeProcedure(QStringLiteral("RidovAdedu..spFA_SaveGatePass"),
                       { g.number, g.requisitionerId, g.departmentId, QString(), g.returnDepartmentId, vb::MdyText(g.requestDate),
                         vb::MdyText(g.returnDate), g.userId });
}

void saveGatePassLine(db::Connection& c, const QString& number, const GatePassLine& l)
{
    // The procedure gets four values, or six when the line names an asset. The receiving number
    // goes along only with a property number, as a null text if it is missing.
    QVariantList v { number, l.itemCode, l.quantity, l.remarks };
    if (l.propNum)
        v << *l.propNum << l.rrNumber.value_or(QString());
    c.executeProcedure(QStringLiteral("RidovAdedu..spFA_SaveGatePassDetail"), v);
}

// The number is taken first because the header and each line carry it, and the sequence is
// advanced only after all of them are written. An exception skips the remaining steps, so the
// caller needs one transaction around the call. The pass is a copy: the caller learns the number
// from the return value alone.
QString saveNewGatePass(db::Connection& c, GatePass g, const QList<GatePassLine>& lines)
{
    g.number = QString::number(takeGatePassNumber(c));
    saveGatePass(c, g);
    for (const GatePassLine& l : lines)
        saveGatePassLine(c, g.number, l);
    advanceGatePassNumber(c);
    return g.number;
}

db::Recordset reportGatePass(db::Connection& c, const QString& number)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_ReportGatePass"), { number });
}

std::optional<QString> lockGatePassStatus(db::Connection& c, const QString& number)
{
    // The lock comes before the read, so the status returned is the one the caller can act on
    // while the lock is held.
    db::takeLocks(c, db::LockPlan().header(QStringLiteral("tbFAGatePass"), QStringLiteral("GatePassNum"), number));
    const db::Recordset rs = c.query(QStringLiteral("SELECT COALESCE(Status, '0') AS Status FROM tbFAGatePass "
                                                    "WHERE GatePassNum = ?"),
                                     { number });
    if (rs.eof())
        return std::nullopt;
    return rs.field("Status").text().trimmed();
}

void setGatePassStatus(db::Connection& c, const QString& number, const QString& status)
{
    c.execute(QStringLiteral("UPDATE tbFAGatePass SET Status = ? WHERE GatePassNum = ?"), { status, number });
}

// Compares the stored status as it is: a pass whose status is NULL is not found under '0',
// although lockGatePassStatus reports it as '0'.
bool gatePassInStatus(db::Connection& c, const QString& number, const QString& status)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFAGatePass WHERE GatePassNum = ? AND Status = ?"), { number, status })
               .toInt() > 0;
}

// The return date belongs to the pass, the remarks to its lines: the second statement gives every
// line of the pass the same text.
void updateGatePass(db::Connection& c, const QString& number, const QDate& returnDate, const QString& remarks)
{
    c.execute(QStringLiteral("UPDATE tbFAGatePass SET ReturnDate = ? WHERE GatePassNum = ?"), { dateOrNull(returnDate), number });
    c.execute(QStringLiteral("UPDATE tbfagatepassdetail SET remarks = ? WHERE GatePassNum = ?"), { remarks, number });
}

// Finds open and returned passes alike. An empty result does not tell a cancelled pass from an
// unknown number.
std::optional<QString> findUncancelledGatePass(db::Connection& c, const QString& number)
{
    const db::Recordset rs = c.query(QStringLiteral("SELECT GatePassNum FROM tbFAGatePass WHERE GatePassNum = ? "
                                                    "AND COALESCE(Status, '0') <> '2'"),
                                     { number });
    if (rs.eof())
        return std::nullopt;
    return rs.field("GatePassNum").text();
}

} // namespace maintenance

namespace maintenance {

db::Recordset searchMasterItems(db::Connection& c)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_SearchMasterItem"), { QString(), QString(), QString(), QString() });
}

db::Recordset itemUnitDetails(db::Connection& c, const QString& itemCode)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadMasterDepartment"), { itemCode, QStringLiteral("ITEM") });
}

} // namespace maintenance
