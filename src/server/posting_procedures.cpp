// Server procedures of property acknowledgement: the register's record
// numbers, the received-unit and posted-unit searches, and the receiving
// details of a unit or of a receiving report.
#include "db/connection.h"
#include "db/dberror.h"
#include "db/currency.h"
#include "db/procedures.h"
#include "server/counters.h"
#include "server/depreciation_units.h"
#include "server/received_lines.h"

#include <QDate>
#include <algorithm>

namespace {

// spFA_TakeRecordNumber (optional count): the record number of a new
// register row, as a 64-bit whole number (column RecordNumber), taken in the
// caller's transaction. With a count, that many consecutive numbers at once,
// and RecordNumber is the last of them. The counter row is locked until that
// transaction ends, so two workstations never draw the same number, and the
// draw never falls behind the highest number stored, so a row numbered some
// other way is never numbered again.
db::Recordset takeRecordNumber(db::Connection& conn, const db::ProcArgs& args)
{
    const db::Recordset rs = server::drawFromCounter(conn, QStringLiteral("tbFARecordNumber"), QStringLiteral("REGISTER"),
                                                     QStringLiteral("tbFAAssetManager"),
                                                     server::drawCount(args, 0, "spFA_TakeRecordNumber"));
    if (rs.recordCount() == 0)
        throw db::DbError(QStringLiteral("The register's record-number counter cannot be read."));
    return rs;
}

// The received-unit search, over the program's item master or the store's.
// Arguments: item text, account code, department, receiving number, sort
// ("0" descending by item name, otherwise ascending), show posted ("1":
// posted units too). Missing arguments read as empty. The item master's account and major category come first;
// the register's own are read where the item has none.
db::Recordset searchReceivedUnits(db::Connection& c, const db::ProcArgs& a, bool fromStore)
{
    const db::Dialect& d = c.dialect();
    const QString account = fromStore ? QStringLiteral("COALESCE(NULLIF(TRIM(m.GLCode), ''), a.accountcode)")
                                      : QStringLiteral("COALESCE(NULLIF(TRIM(m.AcctCode), ''), a.accountcode)");
    const QString major = fromStore ? QStringLiteral("a.MajorCategory")
                                    : QStringLiteral("COALESCE(NULLIF(TRIM(m.MajorCode), ''), a.MajorCategory)");
    const QString itemName = fromStore ? QStringLiteral("m.ItemName") : QStringLiteral("m.Item");
    QString sql = QStringLiteral(
        "SELECT a.RecordNumber AS RecordNumber, a.CANum AS CANum, %1 AS item, a.RequestedItem AS requestedItem, "
        "a.ItemID AS ItemID, %2 AS UomID, u.UnitOfMeasure AS UnitofMeasure, a.Quantity AS Quantity, "
        "%3 AS MajorCode, mj.Major AS Major, %4 AS acctcode, ac.Category AS Account, '' AS MinorCode, "
        "%5 AS SpecCode, %6 AS Active, "
        "CASE WHEN COALESCE(a.Posted, 0) = 1 THEN 1 ELSE 0 END AS IsPosted, "
        "a.DeptID AS DeptId, dp.Description AS department "
        "FROM tbFAAssetManager a ")
                      .arg(itemName,
                           fromStore ? QStringLiteral("COALESCE(a.UomID, m.UnitOfMeasureID)") : QStringLiteral("COALESCE(a.UomID, m.UomID)"),
                           major,
                           account, fromStore ? QStringLiteral("m.ItemDesc") : QStringLiteral("m.Specification"),
                           fromStore ? QStringLiteral("CASE WHEN COALESCE(m.ItemStatus, 1) = 1 THEN 1 ELSE 0 END")
                                     : QStringLiteral("CASE WHEN COALESCE(m.Active, 0) = 1 THEN 1 ELSE 0 END"));
    sql += fromStore ? QStringLiteral("LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = a.ItemID "
                                      "LEFT JOIN Inventory.tbinvunitofmeasure u ON u.UnitOfMeasureID = COALESCE(a.UomID, m.UnitOfMeasureID) ")
                     : QStringLiteral("LEFT JOIN tbFAMaster m ON m.ItemCode = a.ItemID "
                                      "LEFT JOIN tbFAUnitOfMeasure u ON u.UnitOfMeasureID = COALESCE(a.UomID, m.UomID) ");
    sql += QStringLiteral("LEFT JOIN tbFAMajorCategory mj ON mj.MajorCode = %1 "
                          "LEFT JOIN tbFACategory ac ON ac.CategoryID = %2 "
                          "LEFT JOIN vw_department dp ON dp.Code = a.DeptID "
                          "WHERE COALESCE(a.Cancelled, 0) = 0")
               .arg(major, account);
    QVariantList params;
    const QString text = a.trimmed(0);
    if (!text.isEmpty()) {
        const QString pattern = db::Dialect::likePattern(text, false, true);
        sql += QStringLiteral(" AND (%1 OR %2)").arg(d.likeCI(itemName), d.likeCI(QStringLiteral("a.RequestedItem")));
        params << pattern << pattern;
    }
    if (!a.trimmed(1).isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(account);
        params << a.trimmed(1);
    }
    if (!a.trimmed(2).isEmpty()) {
        sql += QStringLiteral(" AND a.DeptID = ?");
        params << a.trimmed(2);
    }
    if (!a.trimmed(3).isEmpty()) {
        sql += QStringLiteral(" AND a.CANum = ?");
        params << a.trimmed(3);
    }
    // The pending units only: the two conditions of ix_tbFAAssetManager_pending
    // as it names them, so that the engines read that index.
    if (a.trimmed(5) != QLatin1String("1"))
        sql += QStringLiteral(" AND COALESCE(a.Posted, 0) <> 1");
    const QString direction = a.trimmed(4) == QLatin1String("0") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    sql += QStringLiteral(" ORDER BY COALESCE(%1, a.RequestedItem, '') %2, %3 %2")
               .arg(itemName, direction, d.wholeNumber(QStringLiteral("a.RecordNumber")));
    return c.query(sql, params);
}

// spFA_SearchMasterItem (item text, account, department, receiving number,
// sort, show posted): the units that receiving created in the register,
// pending ones only unless posted ones are asked for too.
db::Recordset searchMasterItem(db::Connection& c, const db::ProcArgs& a) { return searchReceivedUnits(c, a, false); }

// spFA_SearchMasterItem_IAR: the same over the store's item master, whose
// GL code is the account.
db::Recordset searchMasterItemIar(db::Connection& c, const db::ProcArgs& a) { return searchReceivedUnits(c, a, true); }

// The posted-unit search of the memorandum receipts. Arguments: item name or
// transfer number, (not used), department, receiving number, "1" posted
// units only, reprint ("1": the units that have a receipt; otherwise the
// units without one, and the units of a matching transfer), employee.
// MRNum is the unit's latest receipt number.
db::Recordset searchPostedUnits(db::Connection& c, const db::ProcArgs& a, bool reprint)
{
    const db::Dialect& d = c.dialect();
    const QString receipts = QStringLiteral("SELECT r.RecordNumber, MAX(r.MemoReceiptNum) AS MRNum FROM tbFAMemoReceipt r "
                                            "WHERE r.RecordNumber IS NOT NULL AND r.MemoReceiptNum NOT LIKE 'TEMP%' "
                                            "GROUP BY r.RecordNumber");
    QString sql = QStringLiteral(
        "SELECT a.RecordNumber AS RecordNumber, a.CANum AS CANum, m.Item AS item, a.RequestedItem AS requestedItem, "
        "a.PropSerial AS PropSerial, a.DeptID AS DeptId, dp.Description AS department, "
        "COALESCE(NULLIF(TRIM(m.AcctCode), ''), a.accountcode) AS acctcode, a.EmpID AS EmpID, "
        "e.EmpName AS employeename, mr.MRNum AS MRNum, a.ItemID AS ItemID "
        "FROM tbFAAssetManager a "
        "LEFT JOIN tbFAMaster m ON m.ItemCode = a.ItemID "
        "LEFT JOIN vw_department dp ON dp.Code = a.DeptID "
        "LEFT JOIN vw_Emp e ON e.empnum = a.EmpID "
        "LEFT JOIN (%1) mr ON mr.RecordNumber = a.RecordNumber "
        "WHERE COALESCE(a.Cancelled, 0) = 0").arg(receipts);
    QVariantList params;
    if (a.trimmed(4) == QLatin1String("1"))
        sql += QStringLiteral(" AND COALESCE(a.Posted, 0) = 1");
    const QString transfer = QStringLiteral(
        "EXISTS (SELECT 1 FROM tbFAAssetTransfer t WHERE t.PropNum = a.PropNum AND t.Serial = ? "
        "AND COALESCE(t.posted, 0) = 1)");
    const QString text = a.trimmed(0);
    if (reprint) {
        // A reprint finds a unit by its item or by the transfer that moved it.
        sql += QStringLiteral(" AND mr.MRNum IS NOT NULL");
        if (!text.isEmpty()) {
            const QString pattern = db::Dialect::likePattern(text, false, true);
            sql += QStringLiteral(" AND (%1 OR %2 OR %3)").arg(d.likeCI(QStringLiteral("m.Item")),
                                                              d.likeCI(QStringLiteral("a.RequestedItem")), transfer);
            params << pattern << pattern << text;
        }
    } else if (text.isEmpty()) {
        sql += QStringLiteral(" AND mr.MRNum IS NULL");
    } else {
        const QString pattern = db::Dialect::likePattern(text, false, true);
        sql += QStringLiteral(" AND ((mr.MRNum IS NULL AND (%1 OR %2)) OR %3)")
                   .arg(d.likeCI(QStringLiteral("m.Item")), d.likeCI(QStringLiteral("a.RequestedItem")), transfer);
        params << pattern << pattern << text;
    }
    if (!a.trimmed(2).isEmpty()) {
        sql += QStringLiteral(" AND a.DeptID = ?");
        params << a.trimmed(2);
    }
    if (!a.trimmed(3).isEmpty()) {
        sql += QStringLiteral(" AND a.CANum = ?");
        params << a.trimmed(3);
    }
    if (!a.trimmed(6).isEmpty()) {
        sql += QStringLiteral(" AND a.EmpID = ?");
        params << a.trimmed(6);
    }
    sql += QStringLiteral(" ORDER BY COALESCE(m.Item, a.RequestedItem, ''), %1")
               .arg(d.wholeNumber(QStringLiteral("a.RecordNumber")));
    return c.query(sql, params);
}

db::Recordset searchMasterItemForPar(db::Connection& c, const db::ProcArgs& a) { return searchPostedUnits(c, a, false); }
db::Recordset searchMasterItemForParReprint(db::Connection& c, const db::ProcArgs& a)
{
    return searchPostedUnits(c, a, true);
}

// The receiving details of one register unit (its record number), with the
// received line of tbFAMasterDepartment: the unit's own values first, the
// line's where the unit has none. From the store's item master the
// specification is the store's item description and there is no
// manufacturer.
db::Recordset loadUnitDetails(db::Connection& c, const db::ProcArgs& a, bool fromStore)
{
    const QString sql = QStringLiteral(
        "SELECT a.CANum AS CANum, a.RIVNum AS RIVNum, a.PONum AS PONum, a.PropNum AS propNum, "
        "%1 AS Manufacturer, COALESCE(md.Specification, %2) AS Specification, "
        "COALESCE(a.WarrantyStart, md.WarrantyBDate, h.WarrantyBDate) AS WarrantyBDate, "
        "COALESCE(a.WarrantyEnd, md.WarrantyEDate, h.WarrantyEDate) AS WarrantyEDate, "
        "a.EmpID AS EmployeeID, COALESCE(a.DeptID, md.DepartmentID) AS DepartmentID, "
        "COALESCE(a.UnitCost, md.UnitCost) AS UnitCost, "
        "COALESCE(a.DateAcquired, md.DateReceived, h.DateReceived) AS AcqDate, a.Remarks AS Remarks, "
        "COALESCE(a.KeyNum, md.KeyNum) AS KeyNum, COALESCE(a.IVNum, h.IVNum) AS IVNum, "
        "COALESCE(a.DRNum, h.DRNum) AS DRNum, a.SupplierID AS supplierID, "
        "COALESCE(s.SupplierName, %3) AS supplierName, a.SalvageValue AS SalvageValue, "
        "dp.Description AS department, %5 AS PropDesc "
        "FROM tbFAAssetManager a "
        "LEFT JOIN tbFAMasterDepartment md ON md.KeyNum = (SELECT MIN(x.KeyNum) FROM tbFAMasterDepartment x "
        "  WHERE x.KeyNum = a.KeyNum OR (a.KeyNum IS NULL AND x.CANum = a.CANum AND x.Itemcode = a.ItemID "
        "  AND x.DepartmentID = a.DeptID)) "
        "LEFT JOIN tbFACAHeader h ON h.CANum = a.CANum AND COALESCE(h.transType, '') <> 'RET' "
        "%4 "
        "LEFT JOIN vw_supplier s ON s.SupplierID = a.SupplierID "
        "LEFT JOIN vw_department dp ON dp.Code = COALESCE(a.DeptID, md.DepartmentID) "
        "WHERE a.RecordNumber = ?")
                            .arg(fromStore ? QStringLiteral("''") : QStringLiteral("m.Manufacturer"),
                                 fromStore ? QStringLiteral("m.ItemDesc") : QStringLiteral("m.Specification"),
                                 fromStore ? QStringLiteral("si.SupplierName") : QStringLiteral("NULL"),
                                 fromStore ? QStringLiteral("LEFT JOIN Inventory.tbInvMaster m ON m.ItemID = a.ItemID "
                                                            "LEFT JOIN Inventory.tbInvSupplier si ON si.SupplierID = a.SupplierID")
                                           : QStringLiteral("LEFT JOIN tbFAMaster m ON m.ItemCode = a.ItemID"),
                                 fromStore ? QStringLiteral("COALESCE(m.ItemName, a.RequestedItem)")
                                           : QStringLiteral("COALESCE(m.Item, a.RequestedItem)"));
    return c.query(sql, { a.trimmed(0) });
}

// spFA_LoadMasterDepartment (record number): the unit's receiving details.
// With a second value "ITEM" the first is an item code: the details of the
// item's newest posted, uncancelled unit (the maintenance asset look-up).
db::Recordset loadMasterDepartment(db::Connection& c, const db::ProcArgs& a)
{
    if (a.trimmed(1).compare(QLatin1String("ITEM"), Qt::CaseInsensitive) != 0)
        return loadUnitDetails(c, a, false);
    const QString number = QStringLiteral("%1").arg(c.dialect().wholeNumber(QStringLiteral("RecordNumber")));
    const QVariant newest = c.scalar(QStringLiteral("SELECT RecordNumber FROM tbFAAssetManager WHERE ItemID = ? "
                                                    "AND COALESCE(Posted, 0) = 1 AND COALESCE(Cancelled, 0) = 0 "
                                                    "ORDER BY %1 DESC%2")
                                         .arg(number, c.dialect().limit(1)),
                                     { a.trimmed(0) });
    return loadUnitDetails(c, db::ProcArgs({ newest.isValid() && !newest.isNull() ? newest.toString() : QString() }), false);
}
// spFA_LoadMasterDepartment_IAR (record number): the same for a unit of the
// store's receiving reports.
db::Recordset loadMasterDepartmentIar(db::Connection& c, const db::ProcArgs& a) { return loadUnitDetails(c, a, true); }

} // namespace

db::BatchStatement server::receivedLinesQuery(const QString& caNum)
{
    return { QStringLiteral("SELECT d.CANum AS CANum, COALESCE(d.PONum, h.PONum) AS PONum, d.RIVNum AS RIVNum, "
                            "d.UomID AS UomID, d.DeptId AS DepartmentID, d.Quantity AS Quantity, d.UnitCost AS UnitCost, "
                            "COALESCE(h.DateReceived, h.CADate) AS DateReceived, d.specs AS Specification, "
                            "h.WarrantyBDate AS WarrantyBDate, h.WarrantyEDate AS WarrantyEDate, d.ItemID AS ItemID, "
                            "d.CASequence AS CASequence, d.POSequence AS POSequence, d.EmpID AS EmpID "
                            "FROM tbFACADetail d "
                            "LEFT JOIN tbFACAHeader h ON h.CANum = d.CANum AND COALESCE(h.transType, '') <> 'RET' "
                            "WHERE d.CANum = ? AND COALESCE(d.RTNum, '') = '' "
                            "ORDER BY d.CASequence"),
             { caNum.trimmed() } };
}

namespace {

// spFA_LoadCADetail (receiving number): the received lines of the report, in
// line order, with the header's dates; purchase-return lines are left out.
db::Recordset loadCADetail(db::Connection& c, const db::ProcArgs& a)
{
    const db::BatchStatement lines = server::receivedLinesQuery(a.trimmed(0));
    return c.query(lines.sql, lines.params);
}

// spFA_SaveIntoMaster (item code, item name, unit-of-measure ID, quantity,
// user): the item master row of an item that has none, counting the posted
// unit. An existing row is left alone.
db::Recordset saveIntoMaster(db::Connection& c, const db::ProcArgs& a)
{
    const QString item = a.trimmed(0);
    if (item.isEmpty())
        throw db::DbError(QStringLiteral("spFA_SaveIntoMaster: the item code is empty."));
    if (c.scalar(QStringLiteral("SELECT ItemCode FROM tbFAMaster WHERE ItemCode = ?"), { item }).isValid())
        return {};
    bool ok = false;
    const qint64 quantity = a.trimmed(3).toLongLong(&ok);
    c.execute(QStringLiteral("INSERT INTO tbFAMaster (ItemCode, Item, UomID, Quantity, Active, UserID, TransDate) "
                             "VALUES (?, ?, ?, ?, 1, ?, ?)"),
              { item, a.trimmed(1), a.isNull(2) || a.trimmed(2).isEmpty() ? QVariant() : QVariant(a.trimmed(2)),
                ok ? quantity : 1, a.trimmed(4), c.serverNow().date() });
    return {};
}

// spFA_SaveIntoMasterDepartment (key number, PONum, RIVNum, CANum, item
// code, department, quantity, unit cost, date received, user,
// specification, warranty start, warranty end): one master-department row.
// The row counts posted units: it starts at 1, whatever quantity the line
// received.
db::Recordset saveIntoMasterDepartment(db::Connection& c, const db::ProcArgs& a)
{
    auto valueOrNull = [&](int i) { return a.isNull(i) || a.trimmed(i).isEmpty() ? QVariant() : a.value(i); };
    c.execute(QStringLiteral("INSERT INTO tbFAMasterDepartment (KeyNum, PONum, RIVNum, CANum, Itemcode, DepartmentID, "
                             "Quantity, UnitCost, DateReceived, Specification, WarrantyBDate, WarrantyEDate) "
                             "VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"),
              { a.trimmed(0), valueOrNull(1), valueOrNull(2), valueOrNull(3), a.trimmed(4), valueOrNull(5),
                valueOrNull(7), valueOrNull(8), valueOrNull(10), valueOrNull(11), valueOrNull(12) });
    return {};
}

// spFA_AddAssetToDepreciationLogs (record number): the posted unit joins
// every period of the depreciation logs already generated from the month of
// its acquisition on, with the figures the monthly run would have given it
// (the month's figure of the unit's schedule, depreciation::schedule). A
// period that already has the unit's row keeps it. The periods are read
// under the depreciation run's lock.
db::Recordset addAssetToDepreciationLogs(db::Connection& c, const db::ProcArgs& a)
{
    static const QString unitQuery =
        QStringLiteral("SELECT %1, %2 FROM tbFAAssetManager a %3 "
                       "WHERE a.RecordNumber = ? AND COALESCE(a.Posted, 0) = 1 AND COALESCE(a.Cancelled, 0) = 0")
            .arg(depreciation::logColumns(), depreciation::unitColumns(), depreciation::unitJoins());
    // The run's lock before the periods (a run in progress is waited for),
    // the unit read in the same round trip.
    const db::Recordset rs = depreciation::lockDepreciationRunThenRead(c, { unitQuery, { a.trimmed(0) } });
    if (rs.eof())
        return {};
    const auto field = [&](const QString& name) { return rs.value(name); };
    const depreciation::Unit unit = depreciation::unitOf(field);
    if (!unit.acquired.isValid())
        return {};
    const depreciation::Schedule schedule = depreciation::schedule(unit);
    depreciation::requireComputable(unit, schedule);
    if (schedule.months.isEmpty())
        return {};
    // The acquisition's period, "yyyyMM".
    const int year = unit.acquired.year();
    const QString firstPeriod = year >= 1000 && year <= 9999 ? QString::number(year * 100 + unit.acquired.month())
                                                             : unit.acquired.toString(QStringLiteral("yyyyMM"));
    db::Recordset periods = c.query(QStringLiteral("SELECT DISTINCT period FROM tbFADepreciationLogs WHERE period >= ? "
                                                   "ORDER BY period"),
                                    { firstPeriod });
    QDateTime now; // read once, when a period takes the unit
    QVector<db::BatchStatement> months;
    for (; !periods.eof(); periods.moveNext()) {
        const QString period = periods.field(QStringLiteral("period")).text();
        const QDate first = QDate::fromString(period.left(6) + QStringLiteral("01"), QStringLiteral("yyyyMMdd"));
        const depreciation::Month* month = first.isValid() ? depreciation::monthAt(schedule, first) : nullptr;
        if (month && month->amount > db::Currency()) {
            if (!now.isValid())
                now = c.serverNow();
            months.push_back(depreciation::logMonthStatement(c, period, field, unit, *month, now));
        }
    }
    // The unit's months go to the server together.
    c.executeBatch(months);
    return {};
}

// spFA_InsertMemoReceipt: one receipt row. Eleven values from the property
// acknowledgement window (receipt number, CANum, department, date
// "mm/dd/yyyy", recipient, designation, remarks, user, item ID, flag,
// record number) or the memorandum receipt window's eight.
db::Recordset insertMemoReceipt(db::Connection& c, const db::ProcArgs& a)
{
    const QString number = a.trimmed(0);
    if (number.isEmpty())
        throw db::DbError(QStringLiteral("spFA_InsertMemoReceipt: the receipt number is empty."));
    const QDate date = QDate::fromString(a.trimmed(3), QStringLiteral("MM/dd/yyyy"));
    auto textOrNull = [&](int i) { return i < a.count() && !a.isNull(i) ? QVariant(a.text(i)) : QVariant(); };
    c.execute(QStringLiteral("INSERT INTO tbFAMemoReceipt (MemoReceiptNum, CANum, DeptID, MemoReceiptDate, RecipientID, "
                             "Designation, Remarks, UserID, ItemID, Flag, RecordNumber, TransDate) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              { number, a.trimmed(1), a.trimmed(2), date.isValid() ? QVariant(date) : QVariant(), a.trimmed(4),
                a.text(5), a.text(6), a.trimmed(7), textOrNull(8), textOrNull(9), textOrNull(10), c.serverNow() });
    return {};
}

db::ProcedureRegistrar r1("spFA_TakeRecordNumber", takeRecordNumber);
db::ProcedureRegistrar r2("spFA_SearchMasterItem", searchMasterItem);
db::ProcedureRegistrar r3("spFA_SearchMasterItem_IAR", searchMasterItemIar);
db::ProcedureRegistrar r4("spFA_SearchMasterItem_forPAR", searchMasterItemForPar);
db::ProcedureRegistrar r5("spFA_SearchMasterItem_forPAR_Reprint", searchMasterItemForParReprint);
db::ProcedureRegistrar r6("spFA_LoadMasterDepartment", loadMasterDepartment);
db::ProcedureRegistrar r7("spFA_LoadMasterDepartment_IAR", loadMasterDepartmentIar);
db::ProcedureRegistrar r8("spFA_LoadCADetail", loadCADetail);
db::ProcedureRegistrar r9("spFA_SaveIntoMaster", saveIntoMaster);
db::ProcedureRegistrar r10("spFA_SaveIntoMasterDepartment", saveIntoMasterDepartment);
db::ProcedureRegistrar r11("spFA_AddAssetToDepreciationLogs", addAssetToDepreciationLogs);
db::ProcedureRegistrar r12("spFA_InsertMemoReceipt", insertMemoReceipt);

// spFA_LoadIAR_ForBreakDown (receiving number): the store's report broken
// down for the register, one row per line in line order; CANum is the
// report's RRNumber, Supplier the report's supplier where the line has none.
db::ProcedureRegistrar r13("spFA_LoadIAR_ForBreakDown", [](db::Connection& c, const db::ProcArgs& a) {
    return c.query(QStringLiteral(
                       "SELECT d.Quantity AS Quantity, h.RRNumber AS CANum, d.POSequence AS POSequence, "
                       "d.RIVSequence AS RIVSequence, d.ItemID AS ItemID, d.WarrantyStart AS WarrantyStart, "
                       "d.WarrantyEnd AS WarrantyEnd, d.DRDate AS DRDate, d.RequestedItem AS requestedItem, "
                       "d.EmpID AS EmpID, COALESCE(d.DeptID, h.LocationId) AS DeptId, "
                       "COALESCE(d.SupplierID, h.SupplierID) AS Supplier, d.IVNum AS IVNum "
                       "FROM Inventory.tbInvRRDetail d JOIN Inventory.tbInvRRHeader h ON h.RRNumber = d.RRNumber "
                       "WHERE d.RRNumber = ? ORDER BY d.LineNo"),
                   { a.trimmed(0) });
});

} // namespace
