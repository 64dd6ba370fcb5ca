// Server procedures of the maintenance schedules (tbfaAssetMaintenance) and
// the gate passes (tbFAGatePass, tbfagatepassdetail). Every value is bound;
// they run in the caller's transaction.
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "ui/vb.h"

#include <QDate>

namespace {

// A date passed as a date, a date and time, or a text ("mm/dd/yyyy",
// "mm/dd/yy", ISO); an invalid date for an empty text.
QDate dateArg(const db::ProcArgs& a, int i, const char* procedure, const char* what)
{
    const QVariant v = a.value(i);
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString t = a.trimmed(i);
    if (t.isEmpty())
        return {};
    QDate d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid())
        d = vb::CDate(t);
    if (!d.isValid())
        throw db::DbError(QStringLiteral("%1: the %2 \"%3\" is not a date.")
                              .arg(QLatin1String(procedure), QLatin1String(what), t));
    return d;
}

QVariant dateOrNull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate)); }
QVariant textOrNull(const QString& t) { return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t); }

// spFA_LoadMaintenanceHeader (mode, date from, date to): "1" the open rows
// ('0', '1'); "2" the cancelled rows whose CancelledDate lies in the range;
// "3" the done rows whose MaintenanceDate lies in it. The range is of whole
// days, both ends included; an empty end does not limit. PDept is the name
// of the row's department. By maintenance number, then property number.
db::Recordset loadMaintenanceHeader(db::Connection& c, const db::ProcArgs& a)
{
    const QString mode = a.trimmed(0);
    const QDate from = dateArg(a, 1, "spFA_LoadMaintenanceHeader", "date from");
    const QDate to = dateArg(a, 2, "spFA_LoadMaintenanceHeader", "date to");
    QString sql = QStringLiteral(
        "SELECT m.AMNum AS AMNum, m.MaintenanceDate AS MaintenanceDate, m.PropNum AS propNum, m.itemCode AS itemCode, "
        "m.itemdesc AS itemdesc, m.department AS department, m.AcqDate AS AcqDate, m.Status AS Status, "
        "m.Remarks AS Remarks, p.PDept AS PDept, m.CANum AS CANum, m.Sequence AS Sequence, m.NumOfDays AS NumOfDays, "
        "m.CancelledDate AS CancelledDate "
        "FROM tbfaAssetMaintenance m LEFT JOIN tbFAParentDepartment p ON p.PDeptID = m.department ");
    QVariantList v;
    QString dateColumn;
    if (mode == QLatin1String("2")) {
        sql += QStringLiteral("WHERE m.Status = '2'");
        dateColumn = QStringLiteral("m.CancelledDate");
    } else if (mode == QLatin1String("3")) {
        sql += QStringLiteral("WHERE m.Status = '3'");
        dateColumn = QStringLiteral("m.MaintenanceDate");
    } else {
        sql += QStringLiteral("WHERE m.Status IN ('0', '1')");
    }
    if (!dateColumn.isEmpty() && from.isValid()) {
        sql += QStringLiteral(" AND %1 >= ?").arg(c.dialect().dateOnly(dateColumn));
        v << from;
    }
    if (!dateColumn.isEmpty() && to.isValid()) {
        sql += QStringLiteral(" AND %1 <= ?").arg(c.dialect().dateOnly(dateColumn));
        v << to;
    }
    sql += QStringLiteral(" ORDER BY %1, m.AMNum, m.PropNum").arg(c.dialect().wholeNumber(QStringLiteral("m.AMNum")));
    return c.query(sql, v);
}

// The eleven values of both maintenance saves: number, schedule date,
// remarks, RR number, item code, item description, department, acquisition
// date, property number, repetition code, number of days.
struct MaintenanceValues {
    QString number, remarks, rrNumber, itemCode, itemDesc, department, acqDate, propNum, sequence, numOfDays;
    QDate scheduled;
};

MaintenanceValues maintenanceValues(const db::ProcArgs& a, const char* procedure)
{
    MaintenanceValues m;
    m.number = a.trimmed(0);
    m.scheduled = dateArg(a, 1, procedure, "schedule date");
    m.remarks = a.trimmed(2);
    m.rrNumber = a.trimmed(3);
    m.itemCode = a.trimmed(4);
    m.itemDesc = a.trimmed(5);
    m.department = a.trimmed(6);
    m.acqDate = a.trimmed(7);
    m.propNum = a.trimmed(8);
    m.sequence = a.trimmed(9).toUpper();
    m.numOfDays = a.trimmed(10);
    if (m.number.isEmpty() || m.propNum.isEmpty())
        throw db::DbError(QStringLiteral("%1: the maintenance number and the property number are needed.")
                              .arg(QLatin1String(procedure)));
    if (!m.scheduled.isValid())
        throw db::DbError(QStringLiteral("%1: the schedule date is missing.").arg(QLatin1String(procedure)));
    if (m.sequence != QLatin1String("M") && m.sequence != QLatin1String("Y") && m.sequence != QLatin1String("O"))
        throw db::DbError(QStringLiteral("%1: the repetition \"%2\" is not M, Y or O.").arg(QLatin1String(procedure), m.sequence));
    if (m.sequence != QLatin1String("O"))
        m.numOfDays.clear();
    for (const QChar ch : m.numOfDays)
        if (!ch.isDigit())
            throw db::DbError(QStringLiteral("%1: the number of days \"%2\" is not a number.")
                                  .arg(QLatin1String(procedure), m.numOfDays));
    if (m.numOfDays.size() > 3)
        throw db::DbError(QStringLiteral("%1: the number of days has more than three digits.").arg(QLatin1String(procedure)));
    return m;
}

// spFA_SaveAssetMaintenance (the eleven values): one new open row ('0').
db::Recordset saveAssetMaintenance(db::Connection& c, const db::ProcArgs& a)
{
    const MaintenanceValues m = maintenanceValues(a, "spFA_SaveAssetMaintenance");
    c.execute(QStringLiteral("INSERT INTO tbfaAssetMaintenance (AMNum, PropNum, MaintenanceDate, Remarks, CANum, itemCode, "
                             "itemdesc, department, AcqDate, Sequence, NumOfDays, Status) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0')"),
              { m.number, m.propNum, m.scheduled, m.remarks, textOrNull(m.rrNumber), textOrNull(m.itemCode),
                textOrNull(m.itemDesc), textOrNull(m.department), textOrNull(m.acqDate), m.sequence,
                textOrNull(m.numOfDays) });
    return {};
}

// spFA_EditMaintenanceHeader (the eleven values): the open row of that
// number and property number takes the new schedule date, remarks,
// repetition and number of days; the asset's own columns stay. A row that
// is missing or no longer open fails the call.
db::Recordset editMaintenanceHeader(db::Connection& c, const db::ProcArgs& a)
{
    const MaintenanceValues m = maintenanceValues(a, "spFA_EditMaintenanceHeader");
    const int n = c.execute(QStringLiteral("UPDATE tbfaAssetMaintenance SET MaintenanceDate = ?, Remarks = ?, Sequence = ?, "
                                           "NumOfDays = ? WHERE AMNum = ? AND PropNum = ? AND Status IN ('0', '1')"),
                            { m.scheduled, m.remarks, m.sequence, textOrNull(m.numOfDays), m.number, m.propNum });
    if (n == 0)
        throw db::DbError(QStringLiteral("Maintenance number %1 has no open schedule for property number %2; nothing was "
                                         "changed.")
                              .arg(m.number, m.propNum));
    return {};
}

// spFA_SaveGatePass (number, requisitioner, department, unused, returning
// department, request date, return date[, user]): the header, open ('0'),
// with the employee code of the user who saved it.
db::Recordset saveGatePass(db::Connection& c, const db::ProcArgs& a)
{
    const QString number = a.trimmed(0);
    if (number.isEmpty())
        throw db::DbError(QStringLiteral("spFA_SaveGatePass: the gate-pass number is empty."));
    const QDate request = dateArg(a, 5, "spFA_SaveGatePass", "request date");
    const QDate back = dateArg(a, 6, "spFA_SaveGatePass", "return date");
    c.execute(QStringLiteral("INSERT INTO tbFAGatePass (GatePassNum, RequisitionerID, DepartmentID, RDepartmentID, "
                             "RequestDate, ReturnDate, Status, TransDate, UserID) VALUES (?, ?, ?, ?, ?, ?, '0', ?, ?)"),
              { number, textOrNull(a.trimmed(1)), textOrNull(a.trimmed(2)), textOrNull(a.trimmed(4)), dateOrNull(request),
                dateOrNull(back), c.serverNow(), textOrNull(a.trimmed(7)) });
    return {};
}

// spFA_SaveGatePassDetail (number, item code, quantity, remarks[, property
// number, RR number]): one line, after the lines saved before it.
db::Recordset saveGatePassDetail(db::Connection& c, const db::ProcArgs& a)
{
    const QString number = a.trimmed(0);
    if (number.isEmpty())
        throw db::DbError(QStringLiteral("spFA_SaveGatePassDetail: the gate-pass number is empty."));
    QVariant quantity = QVariant(QMetaType(QMetaType::Double));
    const QString q = a.trimmed(2);
    if (!q.isEmpty()) {
        bool ok = false;
        const double value = QString(q).remove(QLatin1Char(',')).toDouble(&ok);
        if (!ok)
            throw db::DbError(QStringLiteral("spFA_SaveGatePassDetail: the quantity \"%1\" is not a number.").arg(q));
        quantity = value;
    }
    const qint64 order = c.scalar(QStringLiteral("SELECT COALESCE(MAX(LineOrder), 0) + 1 FROM tbfagatepassdetail "
                                                 "WHERE GatePassNum = ?"),
                                  { number })
                             .toLongLong();
    c.execute(QStringLiteral("INSERT INTO tbfagatepassdetail (GatePassNum, GLCode, ItemDesc, propNum, rrnum, Quantity, remarks, "
                             "LineOrder) VALUES (?, ?, (SELECT Item FROM tbFAMaster WHERE ItemCode = ?), ?, ?, ?, ?, ?)"),
              { number, a.trimmed(1), a.trimmed(1), textOrNull(a.trimmed(4)), textOrNull(a.trimmed(5)), quantity,
                textOrNull(a.text(3)), order });
    return {};
}

// spFA_ReportGatePass (number): one row per line in saved order, with the
// header; the names from vw_Emp and vw_department, the item's from the
// item master (the store's where the program's has none). Remarks is the
// line's.
db::Recordset reportGatePass(db::Connection& c, const db::ProcArgs& a)
{
    return c.query(QStringLiteral(
                       "SELECT g.GatePassNum AS gatePassNum, g.RequisitionerID AS RequisitionerID, "
                       "e.EmpName AS employeename, g.DepartmentID AS DepartmentID, d.Description AS department, "
                       "g.RDepartmentID AS RDepartmentID, r.Description AS ReturnDepartment, g.RequestDate AS RequestDate, "
                       "g.ReturnDate AS ReturnDate, g.Status AS Status, l.propNum AS propNum, l.GLCode AS GLCode, "
                       "COALESCE(m.Item, im.ItemName, l.ItemDesc) AS item, l.rrnum AS rrnum, l.Quantity AS Quantity, "
                       "l.remarks AS Remarks "
                       "FROM tbFAGatePass g "
                       "JOIN tbfagatepassdetail l ON l.GatePassNum = g.GatePassNum "
                       "LEFT JOIN vw_Emp e ON e.empnum = g.RequisitionerID "
                       "LEFT JOIN vw_department d ON d.Code = g.DepartmentID "
                       "LEFT JOIN vw_department r ON r.Code = g.RDepartmentID "
                       "LEFT JOIN tbFAMaster m ON m.ItemCode = l.GLCode "
                       "LEFT JOIN Inventory.tbInvMaster im ON im.ItemID = l.GLCode "
                       "WHERE g.GatePassNum = ? ORDER BY COALESCE(l.LineOrder, 0)"),
                   { a.trimmed(0) });
}

db::ProcedureRegistrar r1("spFA_LoadMaintenanceHeader", loadMaintenanceHeader);
db::ProcedureRegistrar r2("spFA_SaveAssetMaintenance", saveAssetMaintenance);
db::ProcedureRegistrar r3("spFA_EditMaintenanceHeader", editMaintenanceHeader);
db::ProcedureRegistrar r4("spFA_SaveGatePass", saveGatePass);
db::ProcedureRegistrar r5("spFA_SaveGatePassDetail", saveGatePassDetail);
db::ProcedureRegistrar r6("spFA_ReportGatePass", reportGatePass);

} // namespace
