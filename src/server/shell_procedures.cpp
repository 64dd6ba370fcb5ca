// Server procedures the main window's start-up alerts, polls and
// transaction-status window call: the maintenance schedules due on a day,
// the documents waiting for their next step, the pending requisition lines,
// department requests and purchase orders.
#include "db/connection.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/procedures.h"
#include "server/employee_name.h"
#include "server/shell_procedures.h"
#include "ui/vb.h"

#include <QDate>

namespace {

// A date passed as a date or as text ("mm/dd/yy", "mm/dd/yyyy", ISO); a
// two-digit year takes the century the program's date reading gives it.
QDate dateOf(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return vb::CDate(v.toString().trimmed());
}

// The day of a month, or its last day when the month is shorter.
QDate clampedDay(int year, int month, int day)
{
    const QDate first(year, month, 1);
    return QDate(year, month, qMin(day, first.daysInMonth()));
}

} // namespace

namespace server {

// Whether an open maintenance schedule is due on a day. A schedule is due on
// its schedule date, and after it by its repetition: "M" on the same day of
// every later month, "Y" on the same day and month of every later year (the
// day moved back to the month's last day where a month is shorter), "O"
// every NumOfDays days. Nothing is due before the schedule date; "O" without
// a positive number of days repeats never.
bool maintenanceDueOn(const QDate& scheduled, const QString& sequence, const QString& numOfDays, const QDate& day)
{
    if (!scheduled.isValid() || !day.isValid() || day < scheduled)
        return false;
    if (day == scheduled)
        return true;
    const QString seq = sequence.trimmed().toUpper();
    if (seq == QLatin1String("M"))
        return day == clampedDay(day.year(), day.month(), scheduled.day());
    if (seq == QLatin1String("Y"))
        return day.month() == scheduled.month() && day == clampedDay(day.year(), day.month(), scheduled.day());
    if (seq == QLatin1String("O")) {
        bool ok = false;
        const int every = numOfDays.trimmed().toInt(&ok);
        return ok && every > 0 && scheduled.daysTo(day) % every == 0;
    }
    return false;
}

} // namespace server

namespace {

// spFA_CheckMaintenanceDate (day, text "mm/dd/yy" or a date): the open
// maintenance schedules (Status "0" or "1") due that day, by schedule date
// and maintenance number. PDept is the name of the schedule's department.
db::Recordset checkMaintenanceDate(db::Connection& c, const db::ProcArgs& a)
{
    const QDate day = dateOf(a.value(0));
    if (!day.isValid())
        throw db::DbError(QStringLiteral("spFA_CheckMaintenanceDate: \"%1\" is not a date.").arg(a.text(0)));
    db::Recordset rs = c.query(QStringLiteral(
        "SELECT m.AMNum, m.MaintenanceDate, m.CANum, m.itemCode, m.itemdesc, m.department, m.AcqDate, m.Remarks, "
        "m.Status, m.Sequence, m.NumOfDays, p.PDept "
        "FROM tbfaAssetMaintenance m LEFT JOIN tbFAParentDepartment p ON p.PDeptID = m.department "
        "WHERE m.Status IN ('0', '1') ORDER BY m.MaintenanceDate, m.AMNum, m.PropNum"));
    const QStringList columns = { "AMNum", "MaintenanceDate", "CANum", "itemCode", "itemdesc", "Quantity", "department",
                                  "AcqDate", "Remarks", "Status", "Sequence", "NumOfDays", "PDept" };
    QVector<QVariantList> rows;
    for (; !rs.eof(); rs.moveNext()) {
        const QDate scheduled = dateOf(rs.field(QStringLiteral("MaintenanceDate")).value());
        if (!server::maintenanceDueOn(scheduled, rs.field(QStringLiteral("Sequence")).text(),
                                      rs.field(QStringLiteral("NumOfDays")).text(), day))
            continue;
        const auto v = [&rs](const char* name) { return rs.field(QLatin1String(name)).value(); };
        rows.append({ v("AMNum"), scheduled.toString(QStringLiteral("MM/dd/yyyy")), v("CANum"), v("itemCode"),
                      v("itemdesc"), 1, v("department"), v("AcqDate"), v("Remarks"), v("Status"), v("Sequence"),
                      v("NumOfDays"), v("PDept") });
    }
    return db::Recordset::fromRows(columns, rows);
}

// spFA_TransactionStatus (mode): the documents waiting for their next step.
// '1' forPO: posted requisitions with a line not yet on an order; '2' forCA:
// posted orders of which no line is on a receiving report yet; '3' withBO:
// posted orders partly received (back orders). Any other mode: no rows.
db::Recordset transactionStatus(db::Connection& c, const db::ProcArgs& a)
{
    const QString mode = a.trimmed(0);
    if (mode == QLatin1String("1"))
        return c.query(QStringLiteral(
            "SELECT h.RIVNum AS forPO FROM tbFARIVHeader h WHERE h.RIVStatus = '3' AND EXISTS "
            "(SELECT 1 FROM tbFARIVDetail d WHERE d.RIVNum = h.RIVNum AND COALESCE(d.IsWithPO, '0') <> '1') "
            "ORDER BY h.RIVNum"));
    const QString received = QStringLiteral("EXISTS (SELECT 1 FROM tbFAPODetail d WHERE d.PONum = h.PONum AND d.IsWithCA = '1')");
    const QString open = QStringLiteral(
        "EXISTS (SELECT 1 FROM tbFAPODetail d WHERE d.PONum = h.PONum AND COALESCE(d.IsWithCA, '0') <> '1')");
    if (mode == QLatin1String("2"))
        return c.query(QStringLiteral("SELECT h.PONum AS forCA FROM tbFAPOHeader h WHERE h.POStatus = '3' AND %1 "
                                      "AND NOT %2 ORDER BY h.PONum").arg(open, received));
    if (mode == QLatin1String("3"))
        return c.query(QStringLiteral("SELECT h.PONum AS withBO FROM tbFAPOHeader h WHERE h.POStatus = '3' AND %1 "
                                      "AND %2 ORDER BY h.PONum").arg(open, received));
    return db::Recordset::fromRows({ QStringLiteral("forPO") }, {});
}

// spFA_LoadRIVList (mode, PRS date, second date, PRS number, department,
// requisitioner): lines of posted requisitions that wait for a purchase
// order. Mode "6" (and "0") all of them; "1" of one PRS date; "3" of one PRS;
// "4" of one requesting department; "5" of one requisitioner. Missing values
// read as empty.
db::Recordset loadRIVList(db::Connection& c, const db::ProcArgs& a)
{
    QString sql = QStringLiteral(
        "SELECT d.RIVSequence, h.RIVNum, h.RIVDate, d.Item AS item, d.Qty, d.UnitCost, d.UomID, "
        "u.UnitOfMeasure AS UnitofMeasure, h.DepartmentID, dp.Description AS department, h.RequisitionerID, "
        "e.EmpName AS requisitioner, d.Specification, d.ItemID "
        "FROM tbFARIVDetail d JOIN tbFARIVHeader h ON h.RIVNum = d.RIVNum "
        "LEFT JOIN tbFAUnitOfMeasure u ON u.UnitOfMeasureID = d.UomID "
        "LEFT JOIN vw_department dp ON dp.Code = h.DepartmentID "
        "LEFT JOIN vw_Emp e ON e.empnum = h.RequisitionerID "
        "WHERE h.RIVStatus = '3' AND COALESCE(d.IsWithPO, '0') <> '1'");
    QVariantList params;
    const QString mode = a.trimmed(0);
    if (mode == QLatin1String("1")) {
        const QDate day = dateOf(a.value(1));
        if (!day.isValid())
            throw db::DbError(QStringLiteral("spFA_LoadRIVList: \"%1\" is not a date.").arg(a.text(1)));
        sql += QStringLiteral(" AND h.RIVDate = ?");
        params << day;
    } else if (mode == QLatin1String("3")) {
        sql += QStringLiteral(" AND h.RIVNum = ?");
        params << a.trimmed(3);
    } else if (mode == QLatin1String("4")) {
        sql += QStringLiteral(" AND h.DepartmentID = ?");
        params << a.trimmed(4);
    } else if (mode == QLatin1String("5")) {
        sql += QStringLiteral(" AND h.RequisitionerID = ?");
        params << a.trimmed(5);
    }
    sql += QStringLiteral(" ORDER BY h.RIVNum, d.RIVSequence");
    return c.query(sql, params);
}

// spFA_LoadRequestList: the department requests still pending, oldest first,
// each with its requisitioner's name (empty for an unknown number).
db::Recordset loadRequestList(db::Connection& c, const db::ProcArgs&)
{
    return c.query(QStringLiteral(
        "SELECT r.ControlNum, r.RIVDate, r.RequiredDate, r.totalCost, r.RequisitionerID, r.DepartmentID, r.Purpose, "
        "r.IsRush, %1 AS Requisitioner "
        "FROM tbFADepartmentRequest r WHERE COALESCE(r.RequestStatus, '0') = '0' ORDER BY r.RIVDate, r.ControlNum")
                       .arg(server::employeeNameOf(c, QStringLiteral("r.RequisitionerID"))));
}

// spFA_LoadPOHeader (status, start date, end date): the orders of a status
// ('1' unposted, '2' cancelled, '3' posted), with order dates between the two
// dates when both are given, by order number. Terms is the name of the
// order's terms and Currency the name of its currency (the store's lists),
// supplierName the supplier's; a value an order lacks is empty. The date is
// "mm/dd/yyyy" text, the flags are 1 or 0.
db::Recordset loadPOHeader(db::Connection& c, const db::ProcArgs& a)
{
    QString sql = QStringLiteral(
        "SELECT h.PONum, %1 AS PODate, COALESCE(h.TotalCost, 0) AS totalCost, COALESCE(h.TermsID, '') AS termsid, "
        "COALESCE(t.Terms, '') AS Terms, COALESCE(h.Discount, 0) AS Discount, COALESCE(h.NetCost, 0) AS NetCost, "
        "COALESCE(h.SupplierID, '') AS supplierID, COALESCE(s.SupplierName, '') AS supplierName, "
        "COALESCE(h.Remarks, '') AS Remarks, COALESCE(h.Footer, '') AS Footer, "
        "CASE WHEN h.IsVAT = '1' THEN 1 ELSE 0 END AS IsVAT, "
        "CASE WHEN h.IsAccredited = '1' THEN 1 ELSE 0 END AS IsAccredited, "
        "COALESCE(h.procurementid, '') AS procurementid, '' AS Procurement, COALESCE(h.CurrencyID, '') AS CurrencyID, "
        "COALESCE(cu.Currency, '') AS Currency, h.POStatus AS postatus, COALESCE(h.Warranty, '') AS Warranty, "
        "COALESCE(h.DeliveryTerms, '') AS DeliveryTerms, COALESCE(h.IsManual, 0) AS isManual, "
        "COALESCE(h.RowVersion, 0) AS RowVersion "
        "FROM tbFAPOHeader h LEFT JOIN vw_supplier s ON s.SupplierID = h.SupplierID "
        "LEFT JOIN Inventory.tbInvTerms t ON t.TermsID = h.TermsID "
        "LEFT JOIN Inventory.tbinvCurrency cu ON cu.CurrencyID = h.CurrencyID WHERE h.POStatus = ?")
                      .arg(c.dialect().mdyText(QStringLiteral("h.PODate")));
    QVariantList params{ a.trimmed(0) };
    if (!a.trimmed(1).isEmpty() && !a.trimmed(2).isEmpty()) {
        const QDate from = dateOf(a.value(1)), to = dateOf(a.value(2));
        if (!from.isValid() || !to.isValid())
            throw db::DbError(QStringLiteral("spFA_LoadPOHeader: the date range is not valid."));
        sql += QStringLiteral(" AND h.PODate BETWEEN ? AND ?");
        params << from << to;
    }
    sql += QStringLiteral(" ORDER BY h.PONum");
    return c.query(sql, params);
}

db::ProcedureRegistrar r1("spFA_CheckMaintenanceDate", checkMaintenanceDate);
db::ProcedureRegistrar r2("spFA_TransactionStatus", transactionStatus);
db::ProcedureRegistrar r3("spFA_LoadRIVList", loadRIVList);
db::ProcedureRegistrar r4("spFA_LoadRequestList", loadRequestList);
db::ProcedureRegistrar r5("spFA_LoadPOHeader", loadPOHeader);

} // namespace
