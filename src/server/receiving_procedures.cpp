// Server procedures of receiving reports: the header, line and invoice writes
// of the save, the list, header and line loads, and the job-order line that a
// receiving report takes. Purchase-return rows, which share the tables, are
// never read here.
#include "db/connection.h"
#include "db/dialect.h"
#include "server/counters.h"
#include "server/procedure_args.h"

namespace {

using server::amountValue;
using server::dateValue;
using server::wholeValue;

QVariant text(const db::ProcArgs& a, int i) { return a.trimmed(i); }
QVariant flag(const db::ProcArgs& a, int i) { return a.trimmed(i) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"); }

// The header's values 2 to 27 (value 1 is the number; 11 and 12 are not kept:
// the user is value 18).
QVariantList headerValues(db::Connection& c, const db::ProcArgs& a)
{
    return { dateValue(a, 1), text(a, 2), dateValue(a, 3), text(a, 4), dateValue(a, 5), text(a, 6),
             amountValue(a, 7, QStringLiteral("total cost")).toVariant(), amountValue(a, 8, QStringLiteral("discount")).toVariant(),
             amountValue(a, 9, QStringLiteral("net cost")).toVariant(), text(a, 12), a.text(13), dateValue(a, 14),
             dateValue(a, 15), dateValue(a, 16), text(a, 17), flag(a, 18), text(a, 19),
             amountValue(a, 20, QStringLiteral("VAT")).toVariant(), amountValue(a, 21, QStringLiteral("VAT percentage")).toVariant(),
             amountValue(a, 22, QStringLiteral("discount percentage")).toVariant(), text(a, 23),
             amountValue(a, 24, QStringLiteral("fixed discount")).toVariant(), text(a, 25),
             wholeValue(a, 26, QStringLiteral("transaction type")),
             // The order's date, as the order has it.
             c.scalar(QStringLiteral("SELECT PODate FROM tbFAPOHeader WHERE PONum = ?"), { a.trimmed(6) }) };
}

const QString kHeaderColumns = QStringLiteral(
    "CADate = ?, IVNum = ?, IVDate = ?, DRNum = ?, DRDate = ?, PONum = ?, TotalCost = ?, Discount = ?, NetCost = ?, "
    "DeliveryStatusID = ?, Remarks = ?, WarrantyBDate = ?, WarrantyEDate = ?, DateReceived = ?, UserID = ?, isManual = ?, "
    "supplierID = ?, VAT = ?, VATPerc = ?, Discperc = ?, ERFNum = ?, FixedDiscount = ?, PRNum = ?, CAClass = ?, PODate = ?");

bool reportExists(db::Connection& c, const QString& number)
{
    return !c.query(QStringLiteral("SELECT CANum FROM tbFACAHeader WHERE CANum = ? AND COALESCE(transType, '') <> 'RET'"),
                    { number })
                .eof();
}

// spFA_SaveCAHeader (27 values): a new open report ('1'), stamped with the
// server's time of the save; the order's date comes from the order.
db::Recordset saveCAHeader(db::Connection& c, const db::ProcArgs& a)
{
    const QString number = a.trimmed(0);
    if (number.isEmpty())
        throw db::DbError(QStringLiteral("A receiving report needs a number."));
    if (reportExists(c, number))
        throw db::DbError(QStringLiteral("Receiving report %1 already exists.").arg(number));
    QVariantList v{ number };
    // The stamp follows the series: never earlier than the last RECEIVE draw.
    v << headerValues(c, a) << server::seriesStamp(c, QStringLiteral("RECEIVE"));
    c.execute(QStringLiteral("INSERT INTO tbFACAHeader (CANum, CADate, IVNum, IVDate, DRNum, DRDate, PONum, TotalCost, "
                             "Discount, NetCost, DeliveryStatusID, Remarks, WarrantyBDate, WarrantyEDate, DateReceived, "
                             "UserID, isManual, supplierID, VAT, VATPerc, Discperc, ERFNum, FixedDiscount, PRNum, CAClass, "
                             "PODate, Transdate, CAStatus) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1')"),
              v);
    return {};
}

// spFA_EditCAHeader (the same 27 values): rewrites an open report; its
// status and the time it was first stored stay. A report that is no longer
// open is not changed.
db::Recordset editCAHeader(db::Connection& c, const db::ProcArgs& a)
{
    const QString number = a.trimmed(0);
    QVariantList v = headerValues(c, a);
    v << number;
    const int n = c.execute(QStringLiteral("UPDATE tbFACAHeader SET ") + kHeaderColumns +
                                QStringLiteral(" WHERE CANum = ? AND CAStatus = '1' AND COALESCE(transType, '') <> 'RET'"),
                            v);
    if (n == 0) {
        if (!reportExists(c, number))
            throw db::DbError(QStringLiteral("Receiving report %1 does not exist.").arg(number));
        throw db::DbError(QStringLiteral("Receiving report %1 is no longer open.").arg(number));
    }
    return {};
}

// spFA_SaveCADetail (21 values): one line. Its requisition number is the
// order line's; the manual flag (value 13) and the item description (value
// 20) are kept in columns of their own.
db::Recordset saveCADetail(db::Connection& c, const db::ProcArgs& a)
{
    if (a.trimmed(1).isEmpty())
        throw db::DbError(QStringLiteral("A receiving line needs a sequence number."));
    const QVariant rivNum = a.trimmed(2).isEmpty()
                                ? QVariant()
                                : c.scalar(QStringLiteral("SELECT RIVNum FROM tbFAPODetail WHERE POSequence = ?"), { a.trimmed(2) });
    c.execute(QStringLiteral("INSERT INTO tbFACADetail (CANum, CASequence, POSequence, RIVNum, RIVSequence, ItemID, UomID, "
                             "Quantity, UnitCost, isFree, BackOrder, IsBackorder, RRtype, isManual, specs, propNum, PONum, "
                             "EmpID, DeptId, CAClass, ItemDesc, TempLaborCost) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              { a.trimmed(0), a.trimmed(1), a.trimmed(2), rivNum, a.trimmed(3), a.trimmed(4), a.trimmed(5),
                wholeValue(a, 6, QStringLiteral("quantity received")), amountValue(a, 7, QStringLiteral("unit cost")).toVariant(),
                flag(a, 8), a.trimmed(9), a.trimmed(10) == QLatin1String("1") ? 1 : 0, a.trimmed(11), a.trimmed(12),
                a.text(13), a.trimmed(14), a.trimmed(15), a.trimmed(16), a.trimmed(17),
                wholeValue(a, 18, QStringLiteral("transaction type")), a.text(19),
                amountValue(a, 20, QStringLiteral("labor cost")).toVariant() });
    return {};
}

// spFA_SaveIVNum (report, delivery receipt, invoice): one invoice number.
db::Recordset saveIVNum(db::Connection& c, const db::ProcArgs& a)
{
    if (a.trimmed(2).isEmpty())
        return {};
    c.execute(QStringLiteral("INSERT INTO tbFAIVNum (CANum, DRNum, IVNum) VALUES (?, ?, ?)"),
              { a.trimmed(0), a.trimmed(1), a.trimmed(2) });
    return {};
}

QString deliveryJoin(const db::Connection& c)
{
    return QStringLiteral("LEFT JOIN tbFADeliveryStatus ds ON %1 = h.DeliveryStatusID ")
        .arg(c.dialect().toText(QStringLiteral("ds.DeliveryID")));
}

// spFA_LoadCAHeader (status, first date, last date, supplier): the reports of
// the status, received between the two dates when both are given (both ends
// included) and of the supplier when one is given, by number.
db::Recordset loadCAHeader(db::Connection& c, const db::ProcArgs& a)
{
    QString sql = QStringLiteral(
                      "SELECT h.CANum AS CANum, h.CADate AS CADate, h.IVDate AS IVDate, h.DRNum AS DRNum, h.DRDate AS DRDate, "
                      "h.PONum AS PONum, h.PODate AS PODate, h.TotalCost AS totalCost, h.Discount AS Discount, "
                      "h.NetCost AS NetCost, h.DeliveryStatusID AS DeliveryStatusID, ds.Delivery AS Delivery, "
                      "h.Remarks AS Remarks, h.WarrantyBDate AS WarrantyBDate, h.WarrantyEDate AS WarrantyEDate, "
                      "h.DateReceived AS DateReceived, h.supplierID AS supplierID, s.SupplierName AS supplierName, "
                      "h.CAStatus AS CAStatus, h.CAClass AS CAClass "
                      "FROM tbFACAHeader h ") +
                  deliveryJoin(c) +
                  QStringLiteral("LEFT JOIN vw_supplier s ON s.SupplierID = h.supplierID "
                                 "WHERE h.CAStatus = ? AND COALESCE(h.transType, '') <> 'RET' AND COALESCE(h.CANum, '') <> ''");
    QVariantList params{ a.trimmed(0) };
    const QVariant from = dateValue(a, 1), to = dateValue(a, 2);
    if (!from.isNull() && !to.isNull()) {
        sql += QStringLiteral(" AND h.CADate BETWEEN ? AND ?");
        params << from << to;
    }
    if (!a.trimmed(3).isEmpty()) {
        sql += QStringLiteral(" AND h.supplierID = ?");
        params << a.trimmed(3);
    }
    sql += QStringLiteral(" ORDER BY h.CANum");
    return c.query(sql, params);
}

// spFA_LoadCAHeaderDetails (report): the header of one report, with its
// request number and its version (RowVersion, see docversion).
db::Recordset loadCAHeaderDetails(db::Connection& c, const db::ProcArgs& a)
{
    return c.query(QStringLiteral("SELECT h.CANum AS CANum, h.CADate AS CADate, h.IVNum AS IVNum, h.IVDate AS IVDate, "
                                  "h.DRNum AS DRNum, h.DRDate AS DRDate, h.PONum AS PONum, h.PODate AS PODate, "
                                  "h.DeliveryStatusID AS DeliveryStatusID, h.Remarks AS Remarks, h.WarrantyBDate AS WarrantyBDate, "
                                  "h.WarrantyEDate AS WarrantyEDate, h.DateReceived AS DateReceived, h.Discount AS Discount, "
                                  "h.Discperc AS Discperc, h.FixedDiscount AS FixedDiscount, h.VAT AS VAT, h.VATPerc AS VATPerc, "
                                  "h.NetCost AS NetCost, h.TotalCost AS TotalCost, h.supplierID AS supplierID, "
                                  "h.ERFNum AS ERFNum, h.isManual AS isManual, h.PRNum AS PRNum, h.CAClass AS CAClass, "
                                  "h.CAStatus AS CAStatus, COALESCE(h.RowVersion, 0) AS RowVersion "
                                  "FROM tbFACAHeader h WHERE h.CANum = ? AND COALESCE(h.transType, '') <> 'RET'"),
                   { a.trimmed(0) });
}

// spFA_LoadCADetails (report): the report's lines in the order they were
// numbered (the sequence as a whole number), with the manual flag and the
// item description they were saved with.
db::Recordset loadCADetails(db::Connection& c, const db::ProcArgs& a)
{
    return c.query(QStringLiteral("SELECT d.CASequence AS CASequence, d.POSequence AS POSequence, d.RIVNum AS RIVNum, "
                                  "d.RIVSequence AS RIVSequence, d.ItemID AS ItemID, d.UomID AS UomID, d.Quantity AS Quantity, "
                                  "d.UnitCost AS UnitCost, d.CAClass AS CAClass, d.isFree AS isFree, d.BackOrder AS BackOrder, "
                                  "d.IsBackorder AS IsBackorder, d.EmpID AS EmpID, d.DeptId AS DeptId, d.RRtype AS RRtype, "
                                  "d.specs AS specs, d.propNum AS propNum, d.TempLaborCost AS TempLaborCost, d.CANum AS CANum, "
                                  "d.PONum AS PONum, d.isManual AS isManual, d.ItemDesc AS ItemDesc "
                                  "FROM tbFACADetail d WHERE d.CANum = ? AND COALESCE(d.RTNum, '') = '' "
                                  "ORDER BY %1, d.CASequence")
                       .arg(c.dialect().wholeNumber(QStringLiteral("d.CASequence"))),
                   { a.trimmed(0) });
}

// spFA_LoadJO_Data (job order, line sequence): the line of a posted job order
// with its order's supplier, date and VAT flag, and the repair it pays for:
// the repair whose job order is this one and whose asset is the line's, with
// the asset's accountable employee and department as the repair names them.
db::Recordset loadJOData(db::Connection& c, const db::ProcArgs& a)
{
    const db::Dialect& d = c.dialect();
    const QString name = d.concat({ QStringLiteral("COALESCE(e.LastName, '')"), QStringLiteral("', '"),
                                    QStringLiteral("COALESCE(e.FirstName, '')") });
    return c.query(
        QStringLiteral("SELECT dt.PropNum AS propNum, h.PONum AS PONum, h.SupplierID AS supplierID, s.SupplierName AS supplierName, "
                       "h.PODate AS PODate, dt.POSequence AS POSequence, dt.ItemID AS ItemID, m.Item AS ItemName, "
                       "r.Serial AS Serial, dt.Quantity AS Quantity, dt.UnitCost AS UnitCost, dt.LaborCost AS Laborcost, "
                       "COALESCE(r.EmpFrom, am.EmpID) AS RequisitionerID, %1 AS requisitioner, "
                       "COALESCE(r.DeptFrom, am.DeptID) AS DepartmentID, dp.Description AS department, "
                       "dt.Specification AS Specification, COALESCE(h.IsVAT, '0') AS IsVAT, dt.Discount AS itemDiscount "
                       "FROM tbFAPODetail dt JOIN tbFAPOHeader h ON h.PONum = dt.PONum "
                       "LEFT JOIN vw_supplier s ON s.SupplierID = h.SupplierID "
                       "LEFT JOIN tbFAMaster m ON m.ItemCode = dt.ItemID "
                       "LEFT JOIN tbFAAssetRepair r ON r.po = h.PONum AND r.PropNum = dt.PropNum "
                       "AND COALESCE(r.cancelled, 0) = 0 "
                       "LEFT JOIN tbFAAssetManager am ON am.PropNum = dt.PropNum "
                       "LEFT JOIN vw_Emp e ON e.empnum = COALESCE(r.EmpFrom, am.EmpID) "
                       "LEFT JOIN vw_department dp ON dp.Code = COALESCE(r.DeptFrom, am.DeptID) "
                       "WHERE h.PONum = ? AND dt.POSequence = ? AND COALESCE(h.POType, '1') = '2' AND h.POStatus = '3' "
                       "ORDER BY r.Serial DESC")
            .arg(name),
        { a.trimmed(0), a.trimmed(1) });
}

// spFA_LoadPO_forBreakdown (report): the report's lines as the post takes
// them, each with its own RR type, the header's supplier, invoice and ERF
// number, the requisition's number and the received unit of measure, in the
// order they were numbered.
db::Recordset loadPOForBreakdown(db::Connection& c, const db::ProcArgs& a)
{
    return c.query(QStringLiteral("SELECT d.RRtype AS RRtype, d.CANum AS CANum, d.POSequence AS POSequence, "
                                  "d.RIVSequence AS RIVSequence, d.ItemID AS ItemID, d.ItemDesc AS requestedItem, "
                                  "d.Quantity AS Quantity, d.UnitCost AS UnitCost, d.EmpID AS EmpID, d.DeptId AS DeptId, "
                                  "h.supplierID AS Supplier, h.IVNum AS IVNum, d.propNum AS propNum, d.RIVNum AS RIVNum, d.UomID AS UomID, "
                                  "COALESCE(NULLIF(d.PONum, ''), h.PONum) AS PONum, h.ERFNum AS ERFNum, d.CASequence AS CASequence "
                                  "FROM tbFACADetail d JOIN tbFACAHeader h ON h.CANum = d.CANum "
                                  "AND COALESCE(h.transType, '') <> 'RET' "
                                  "WHERE d.CANum = ? AND COALESCE(d.RTNum, '') = '' ORDER BY %1, d.CASequence")
                       .arg(c.dialect().wholeNumber(QStringLiteral("d.CASequence"))),
                   { a.trimmed(0) });
}

// spFA_LoadBOList (mode, PRS date, PRS month, PRS number, department,
// requisitioner, PO date, PO month, PO number): the lines of posted purchase
// orders still owed after what the reports that are not cancelled received,
// with the outstanding quantity; mode "0" all, "1" to "8" by the one filter.
// requisitioner is the requisitioner's employee ID.
db::Recordset loadBOList(db::Connection& c, const db::ProcArgs& a)
{
    const db::Dialect& d = c.dialect();
    const QString received = QStringLiteral(
        "(SELECT COALESCE(SUM(cd.Quantity), 0) FROM tbFACADetail cd JOIN tbFACAHeader ch ON ch.CANum = cd.CANum "
        "AND COALESCE(ch.transType, '') <> 'RET' WHERE cd.POSequence = p.POSequence AND COALESCE(cd.RTNum, '') = '' "
        "AND COALESCE(ch.CAStatus, '1') <> '2')");
    QString sql = QStringLiteral(
                      "SELECT CASE WHEN p.IsFree = 1 THEN 1 ELSE 0 END AS isFree, p.PONum AS PONum, h.PODate AS PODate, "
                      "p.POSequence AS POSequence, p.RIVNum AS RIVNum, r.RIVDate AS RIVDate, p.RIVSequence AS RIVSequence, "
                      "p.ItemID AS ItemID, m.Item AS ItemName, COALESCE(p.UomID, m.UomID) AS UomID, u.UnitOfMeasure AS UnitofMeasure, "
                      "p.Quantity - %1 AS BackOrder, p.UnitCost AS UnitCost, p.DepartmentID AS DepartmentID, "
                      "COALESCE(r.RequisitionerID, p.RequisitionerID) AS requisitioner, h.SupplierID AS supplierID, "
                      "s.SupplierName AS supplierName, p.Discount AS Discount, COALESCE(h.IsVAT, '0') AS IsVAT, "
                      "m.ItemType AS RRtype "
                      "FROM tbFAPODetail p JOIN tbFAPOHeader h ON h.PONum = p.PONum "
                      "LEFT JOIN tbFARIVHeader r ON r.RIVNum = p.RIVNum "
                      "LEFT JOIN tbFAMaster m ON m.ItemCode = p.ItemID "
                      "LEFT JOIN tbFAUnitOfMeasure u ON u.UnitOfMeasureID = COALESCE(p.UomID, m.UomID) "
                      "LEFT JOIN vw_supplier s ON s.SupplierID = h.SupplierID "
                      "WHERE h.POStatus = '3' AND COALESCE(h.POType, '1') = '1' AND COALESCE(p.IsWithCA, '0') = '1' "
                      "AND p.Quantity > %1")
                      .arg(received);
    QVariantList params;
    const QString mode = a.trimmed(0);
    const auto sameMonth = [&](const QString& column, int i) {
        const QVariant day = dateValue(a, i);
        if (day.isNull())
            return;
        sql += QStringLiteral(" AND %1 = ? AND %2 = ?").arg(d.year(column), d.month(column));
        params << day.toDate().year() << day.toDate().month();
    };
    if (mode == QLatin1String("1")) {
        sql += QStringLiteral(" AND r.RIVDate = ?");
        params << dateValue(a, 1);
    } else if (mode == QLatin1String("2")) {
        sameMonth(QStringLiteral("r.RIVDate"), 2);
    } else if (mode == QLatin1String("3")) {
        sql += QStringLiteral(" AND p.RIVNum = ?");
        params << a.trimmed(3);
    } else if (mode == QLatin1String("4")) {
        sql += QStringLiteral(" AND p.DepartmentID = ?");
        params << a.trimmed(4);
    } else if (mode == QLatin1String("5")) {
        sql += QStringLiteral(" AND COALESCE(r.RequisitionerID, p.RequisitionerID) = ?");
        params << a.trimmed(5);
    } else if (mode == QLatin1String("6")) {
        sql += QStringLiteral(" AND h.PODate = ?");
        params << dateValue(a, 6);
    } else if (mode == QLatin1String("7")) {
        sameMonth(QStringLiteral("h.PODate"), 7);
    } else if (mode == QLatin1String("8")) {
        sql += QStringLiteral(" AND p.PONum = ?");
        params << a.trimmed(8);
    }
    sql += QStringLiteral(" ORDER BY h.PODate DESC, p.PONum, p.POSequence");
    return c.query(sql, params);
}

db::ProcedureRegistrar r9("spFA_LoadPO_forBreakdown", loadPOForBreakdown);
db::ProcedureRegistrar r10("spFA_LoadBOList", loadBOList);
db::ProcedureRegistrar r1("spFA_SaveCAHeader", saveCAHeader);
db::ProcedureRegistrar r2("spFA_EditCAHeader", editCAHeader);
db::ProcedureRegistrar r3("spFA_SaveCADetail", saveCADetail);
db::ProcedureRegistrar r4("spFA_SaveIVNum", saveIVNum);
db::ProcedureRegistrar r5("spFA_LoadCAHeader", loadCAHeader);
db::ProcedureRegistrar r6("spFA_LoadCAHeaderDetails", loadCAHeaderDetails);
db::ProcedureRegistrar r7("spFA_LoadCADetails", loadCADetails);
db::ProcedureRegistrar r8("spFA_LoadJO_Data", loadJOData);

} // namespace
