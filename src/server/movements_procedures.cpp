// Server procedures of the transfer and repair records: the serials of both
// tables, the posted history of one asset, the open requests, and the
// receiving report lines the memorandum receipts cover.
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"

namespace {

// The movement table an argument names; anything else is refused, so no
// text of the caller ever reaches the statement.
QString movementTable(const db::ProcArgs& a)
{
    const QString name = a.trimmed(0);
    for (const char* known : { "tbFAAssetTransfer", "tbFAAssetRepair" })
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return QLatin1String(known);
    throw db::DbError(QStringLiteral("Unknown movement table: %1").arg(name));
}

// The greatest serial of the table that is a whole number, 0 when none is.
QString highestSerial(db::Connection& conn, const QString& table)
{
    return QStringLiteral("(SELECT COALESCE(MAX(%1), 0) FROM %2)")
        .arg(conn.dialect().wholeNumber(QStringLiteral("Serial")), table);
}

// spFA_NextMovementSerial (table): the serial a new row of the table would
// get, as Serial: the greatest whole-number serial (or the last one handed
// out, when that is greater) plus one; "1" for an empty table.
db::Recordset nextMovementSerial(db::Connection& conn, const db::ProcArgs& a)
{
    const QString table = movementTable(a);
    const QString highest = highestSerial(conn, table);
    return conn.query(QStringLiteral("SELECT CAST((CASE WHEN %1 > COALESCE(MAX(LastNumber), 0) THEN %1 "
                                     "ELSE COALESCE(MAX(LastNumber), 0) END) + 1 AS BIGINT) AS Serial "
                                     "FROM tbFAMovementSerial WHERE CounterID = ?").arg(highest),
                      { table });
}

// spFA_TakeMovementSerial (table): takes the next serial of the table from
// its counter in the caller's transaction, as Serial. The counter never falls
// behind the serials already stored, so rows written before it existed are
// not repeated; a second saver waits on the counter row until the first
// commits and then gets the number after it.
db::Recordset takeMovementSerial(db::Connection& conn, const db::ProcArgs& a)
{
    const QString table = movementTable(a);
    const QString highest = highestSerial(conn, table);
    const QString sql = QStringLiteral(
        "UPDATE tbFAMovementSerial SET LastNumber = "
        "(CASE WHEN %1 > LastNumber THEN %1 ELSE LastNumber END) + 1 "
        "WHERE CounterID = ? RETURNING LastNumber AS Serial").arg(highest);
    db::Recordset rs = conn.returning(sql, { table });
    if (rs.recordCount() > 0)
        return rs;
    conn.execute(conn.dialect().insertIgnoring(QStringLiteral("tbFAMovementSerial"), { "CounterID", "LastNumber" }),
                 { table, 0 });
    rs = conn.returning(sql, { table });
    if (rs.recordCount() == 0)
        throw db::DbError(QStringLiteral("The serial counter of %1 cannot be read.").arg(table));
    return rs;
}

// spFA_Load_AssetTransferHistory (property number): the asset's posted
// transfers that are not cancelled, by serial as a number, with the names of
// the departments and officers; dates as "mm/dd/yyyy".
db::Recordset loadTransferHistory(db::Connection& conn, const db::ProcArgs& a)
{
    const db::Dialect& d = conn.dialect();
    const QString sql = QStringLiteral(
        "SELECT t.PropNum AS propNum, COALESCE(df.Description, t.DeptFrom) AS deptFromdesc, "
        "COALESCE(ef.EmpName, t.EmpFrom) AS empfromname, COALESCE(dt.Description, t.DeptTo) AS DeptToDesc, "
        "COALESCE(et.EmpName, t.EmpTo) AS EmpToName, t.MRNum AS MRNum, %1 AS TransferDate, t.Reason AS REASON, "
        "%2 AS Transdate, t.UserID AS UserID, t.Serial AS Serial, t.EmpTo AS EmpTo, t.EmpFrom AS Empfrom, "
        "t.SectionID AS SectionID "
        "FROM tbFAAssetTransfer t "
        "LEFT JOIN vw_department df ON df.Code = t.DeptFrom "
        "LEFT JOIN vw_department dt ON dt.Code = t.DeptTo "
        "LEFT JOIN vw_Emp ef ON ef.empnum = t.EmpFrom "
        "LEFT JOIN vw_Emp et ON et.empnum = t.EmpTo "
        "WHERE t.PropNum = ? AND COALESCE(t.posted, 0) = 1 AND COALESCE(t.Cancelled, 0) = 0 "
        "ORDER BY %3, t.Serial")
        .arg(d.mdyText(QStringLiteral("t.TransferDate")), d.mdyText(QStringLiteral("t.Transdate")),
             d.wholeNumber(QStringLiteral("t.Serial")));
    return conn.query(sql, { a.trimmed(0) });
}

// spFA_Load_AssetRepairHistory (property number): the asset's posted repairs
// that are not cancelled, by serial as a number, with the item's name, the
// names of the holding department and officer, and the repairer (department
// in house, supplier outside) as RepairedBy; dates as "mm/dd/yyyy".
db::Recordset loadRepairHistory(db::Connection& conn, const db::ProcArgs& a)
{
    const db::Dialect& d = conn.dialect();
    const QString sql = QStringLiteral(
        "SELECT r.PropNum AS propNum, m.Item AS item, COALESCE(df.Description, r.DeptFrom) AS DeptFrom, "
        "COALESCE(ef.EmpName, r.EmpFrom) AS Empfrom, r.MRNum AS MRNum, %1 AS TransferDate, r.Reason AS REASON, "
        "r.Remarks AS Remarks, %2 AS Transdate, r.UserID AS UserID, r.Serial AS Serial, r.RepairType AS RepairType, "
        "CASE WHEN r.RepairType = '1' THEN COALESCE(s.SupplierName, r.DeptTo) "
        "ELSE COALESCE(dt.Description, r.DeptTo) END AS RepairedBy "
        "FROM tbFAAssetRepair r "
        "LEFT JOIN tbFAAssetManager am ON am.RecordNumber = (SELECT MIN(x.RecordNumber) FROM tbFAAssetManager x "
        "WHERE x.PropNum = r.PropNum) "
        "LEFT JOIN tbFAMaster m ON m.ItemCode = am.ItemID "
        "LEFT JOIN vw_department df ON df.Code = r.DeptFrom "
        "LEFT JOIN vw_department dt ON dt.Code = r.DeptTo "
        "LEFT JOIN tbFASupplier s ON s.SupplierID = r.DeptTo "
        "LEFT JOIN vw_Emp ef ON ef.empnum = r.EmpFrom "
        "WHERE r.PropNum = ? AND COALESCE(r.Posted, 0) = 1 AND COALESCE(r.cancelled, 0) = 0 "
        "ORDER BY %3, r.Serial")
        .arg(d.mdyText(QStringLiteral("r.TransferDate")), d.mdyText(QStringLiteral("r.Transdate")),
             d.wholeNumber(QStringLiteral("r.Serial")));
    return conn.query(sql, { a.trimmed(0) });
}

// The request rows of a movement table with the asset's item and the names
// of the department and officer it was requested from. `t` is the row.
QString requestSelect(const QString& table, const QString& extraColumns)
{
    return QStringLiteral(
        "SELECT t.PropNum AS propNum, t.Serial AS Serial, a.ItemID AS ItemID, m.Item AS item, "
        "t.EmpFrom AS Empfrom, COALESCE(e.EmpName, t.EmpFrom) AS empfromname, "
        "COALESCE(e.EmpName, t.EmpFrom) AS EmpName, t.DeptFrom AS DeptFrom, "
        "COALESCE(d.Description, t.DeptFrom) AS deptFromdesc, COALESCE(d.Description, t.DeptFrom) AS department") +
           extraColumns +
           QStringLiteral(" FROM %1 t "
                          "LEFT JOIN tbFAAssetManager a ON a.RecordNumber = (SELECT MIN(x.RecordNumber) "
                          "FROM tbFAAssetManager x WHERE x.PropNum = t.PropNum) "
                          "LEFT JOIN tbFAMaster m ON m.ItemCode = a.ItemID "
                          "LEFT JOIN vw_department d ON d.Code = t.DeptFrom "
                          "LEFT JOIN vw_Emp e ON e.empnum = t.EmpFrom "
                          "WHERE COALESCE(t.posted, 0) = 0 ").arg(table);
}

// The open requests (neither posted nor cancelled) that `condition` (one
// bound value, twice when it says so) picks, by serial as a number.
db::Recordset openRequests(db::Connection& conn, const QString& table, const QString& condition,
                           const QVariantList& params)
{
    const QString sql = requestSelect(table, QString()) +
                        QStringLiteral("AND COALESCE(t.Cancelled, 0) = 0 AND ") + condition +
                        QStringLiteral(" ORDER BY %1, t.Serial").arg(conn.dialect().wholeNumber(QStringLiteral("t.Serial")));
    return conn.query(sql, params);
}

// spFA_LoadTransferRequest_perUser (employee code): the open transfer
// requests of the assets requested from that officer.
db::Recordset transferRequestsPerUser(db::Connection& conn, const db::ProcArgs& a)
{
    return openRequests(conn, QStringLiteral("tbFAAssetTransfer"), QStringLiteral("t.EmpFrom = ?"), { a.trimmed(0) });
}

// spFA_LoadTransferRequest_perDept (department description): the open
// transfer requests from the department of that description; all of them
// for an empty description.
db::Recordset transferRequestsPerDept(db::Connection& conn, const db::ProcArgs& a)
{
    return openRequests(conn, QStringLiteral("tbFAAssetTransfer"), QStringLiteral("(COALESCE(?, '') = '' OR d.Description = ?)"),
                        { a.trimmed(0), a.trimmed(0) });
}

// spFA_LoadRepairRequest_perUser (employee code): as for transfers.
db::Recordset repairRequestsPerUser(db::Connection& conn, const db::ProcArgs& a)
{
    return openRequests(conn, QStringLiteral("tbFAAssetRepair"), QStringLiteral("t.EmpFrom = ?"), { a.trimmed(0) });
}

// spFA_LoadRepairRequest_perDept (department code): the open repair requests
// from that department; all of them for an empty code.
db::Recordset repairRequestsPerDept(db::Connection& conn, const db::ProcArgs& a)
{
    return openRequests(conn, QStringLiteral("tbFAAssetRepair"), QStringLiteral("(COALESCE(?, '') = '' OR t.DeptFrom = ?)"),
                        { a.trimmed(0), a.trimmed(0) });
}

// spFA_Load_AssetTransfer (serial): the transfer request of that serial, its
// reason as Remarks and its transfer date as "mm/dd/yyyy".
db::Recordset loadTransferRequest(db::Connection& conn, const db::ProcArgs& a)
{
    const QString extra = QStringLiteral(", t.Reason AS Remarks, %1 AS TransferDate")
                              .arg(conn.dialect().mdyText(QStringLiteral("t.TransferDate")));
    return conn.query(requestSelect(QStringLiteral("tbFAAssetTransfer"), extra) + QStringLiteral("AND t.Serial = ?"),
                      { a.trimmed(0) });
}

// spFA_Load_AssetRepair (serial): the repair request of that serial.
db::Recordset loadRepairRequest(db::Connection& conn, const db::ProcArgs& a)
{
    return conn.query(requestSelect(QStringLiteral("tbFAAssetRepair"), QStringLiteral(", t.Remarks AS Remarks")) +
                          QStringLiteral("AND t.Serial = ?"),
                      { a.trimmed(0) });
}

// spFA_ReportMemoReceipt (mode, RR number, department, receipt number): the
// fixed-asset lines of posted receiving reports, each with the receipt of
// its report and department (MemoNum) and that receipt's recipient, else the
// line's employee (RequisitionerID). The mode picks the lines: "1" of the
// report, "2" of the department, "5" of the receipt, "3" of all three, "6" of
// the report and department, "4" all. The values are compared trimmed.
db::Recordset reportMemoReceipt(db::Connection& conn, const db::ProcArgs& a)
{
    const QString mode = a.trimmed(0);
    QString condition;
    QVariantList params;
    const auto by = [&](const char* test, int arg) {
        condition += QStringLiteral(" AND ") + QLatin1String(test);
        params.append(a.trimmed(arg));
    };
    if (mode == QLatin1String("1")) {
        by("d.CANum = ?", 1);
    } else if (mode == QLatin1String("2")) {
        by("d.DeptId = ?", 2);
    } else if (mode == QLatin1String("5")) {
        by("mr.MemoNum = ?", 3);
    } else if (mode == QLatin1String("3")) {
        by("d.CANum = ?", 1);
        by("d.DeptId = ?", 2);
        by("mr.MemoNum = ?", 3);
    } else if (mode == QLatin1String("6")) {
        by("d.CANum = ?", 1);
        by("d.DeptId = ?", 2);
    } else if (mode != QLatin1String("4")) {
        throw db::DbError(QStringLiteral("spFA_ReportMemoReceipt: unknown mode '%1'.").arg(mode));
    }
    const QString sql = QStringLiteral(
        "SELECT d.CANum AS CANum, COALESCE(d.PONum, h.PONum) AS PONum, d.ItemID AS itemCode, m.Item AS item, "
        "u.UnitOfMeasure AS UnitofMeasure, d.Quantity AS Quantity, d.UnitCost AS UnitCost, "
        "d.DeptId AS DepartmentID, dp.Description AS department, mr.MemoNum AS MemoNum, "
        "COALESCE(NULLIF(mr.RecipientID, ''), d.EmpID) AS RequisitionerID "
        "FROM tbFACADetail d "
        "JOIN tbFACAHeader h ON h.CANum = d.CANum AND COALESCE(h.transType, '') <> 'RET' "
        "LEFT JOIN tbFAMaster m ON m.ItemCode = d.ItemID "
        "LEFT JOIN tbFAUnitOfMeasure u ON u.UnitOfMeasureID = d.UomID "
        "LEFT JOIN vw_department dp ON dp.Code = d.DeptId "
        "LEFT JOIN (SELECT CANum, DeptID, MAX(MemoReceiptNum) AS MemoNum, MAX(RecipientID) AS RecipientID "
        "FROM tbFAMemoReceipt GROUP BY CANum, DeptID) mr ON mr.CANum = d.CANum AND mr.DeptID = d.DeptId "
        "WHERE h.CAStatus = '3' AND COALESCE(m.ItemType, '1') = '1' AND COALESCE(d.RTNum, '') = '' "
        "AND COALESCE(d.cancelled, 0) = 0") +
        condition + QStringLiteral(" ORDER BY d.CANum, d.DeptId, d.CASequence");
    return conn.query(sql, params);
}

db::ProcedureRegistrar r1("spFA_NextMovementSerial", nextMovementSerial);
db::ProcedureRegistrar r2("spFA_TakeMovementSerial", takeMovementSerial);
db::ProcedureRegistrar r3("spFA_Load_AssetTransferHistory", loadTransferHistory);
db::ProcedureRegistrar r4("spFA_Load_AssetRepairHistory", loadRepairHistory);
db::ProcedureRegistrar r5("spFA_LoadTransferRequest_perUser", transferRequestsPerUser);
db::ProcedureRegistrar r6("spFA_LoadTransferRequest_perDept", transferRequestsPerDept);
db::ProcedureRegistrar r7("spFA_LoadRepairRequest_perUser", repairRequestsPerUser);
db::ProcedureRegistrar r8("spFA_LoadRepairRequest_perDept", repairRequestsPerDept);
db::ProcedureRegistrar r9("spFA_Load_AssetTransfer", loadTransferRequest);
db::ProcedureRegistrar r10("spFA_Load_AssetRepair", loadRepairRequest);
db::ProcedureRegistrar r11("spFA_ReportMemoReceipt", reportMemoReceipt);

} // namespace
