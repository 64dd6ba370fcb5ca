/*
 * Builds one SELECT over the order lines, joined to header, requisition, department, item, unit,
 * supplier and employee, and narrows it with the filters that are set. Filter values travel as
 * bound parameters, so each appended clause must add its values in the same step. The joins are
 * outer, which keeps a line whose requisition or item is missing, but the status test in WHERE
 * still drops a line without a header.
 */
#include "procurement/orders/polist_data.h"

#include "db/connection.h"
#include "db/dialect.h"

namespace orders {

db::Recordset postedOrderLines(db::Connection& c, const POListFilter& f)
{
    const db::Dialect& d = c.dialect();
    // Gives "LASTNAME,  FIRSTNAME M", with a blank and the initial only when there is a middle
    // name. Each part falls back to '' because in standard SQL one NULL would make the whole text
    // NULL.
    const QString requisitioner = d.concat(
        { QStringLiteral("COALESCE(M.LastName, '')"), QStringLiteral("',  '"), QStringLiteral("COALESCE(M.FirstName, '')"),
          QStringLiteral("CASE WHEN COALESCE(M.MiddleName, '') <> '' THEN ") +
              d.concat({ QStringLiteral("' '"), QStringLiteral("SUBSTR(M.MiddleName, 1, 1)") }) + QStringLiteral(" ELSE '' END") });
    const QString itemName = QStringLiteral("CASE WHEN D.IsFree = 1 THEN ") +
                             d.concat({ QStringLiteral("'(FREE) '"), QStringLiteral("COALESCE(I.Item, '')") }) +
                             QStringLiteral(" ELSE COALESCE(I.Item, '') END");
    // %1 is the item name and %2 the requisitioner. The unit falls back to the item's own when the
    // line has none, and the unit join repeats that fallback so ID and name agree. A NULL POType
    // counts as a purchase order; job orders ('2') stay out.
    QString sql = QStringLiteral(
                      "SELECT D.IsFree AS IsFree, D.PONum AS PONum, H.PODate AS PODate, D.POSequence AS POSequence, "
                      "COALESCE(R.RIVNum, '') AS RIVNum, R.RIVDate AS RIVDate, COALESCE(D.RIVSequence, '') AS RIVSequence, "
                      "D.ItemID AS ItemID, %1 AS ItemName, COALESCE(D.UomID, I.UomID) AS UomID, "
                      "U.UnitOfMeasure AS UnitofMeasure, D.Quantity AS Quantity, D.UnitCost AS UnitCost, "
                      "D.Discount AS ItemDiscount, D.LaborCost AS LaborCost, COALESCE(H.Discount, 0) AS Discount, "
                      "COALESCE(R.RequisitionerID, '') AS RequisitionerID, %2 AS Requisitioner, "
                      "FD.Code AS DepartmentID, COALESCE(FD.Description, '') AS Department, "
                      "H.SupplierID AS SupplierID, COALESCE(S.SupplierName, '') AS SupplierName, I.ItemType AS RRtype, "
                      "D.Specification AS Specification, COALESCE(D.isadded, 0) AS isadded, "
                      "COALESCE(H.IsVAT, '0') AS IsWithVAT "
                      "FROM tbFAPODetail D "
                      "LEFT JOIN tbFAPOHeader H ON H.PONum = D.PONum "
                      "LEFT JOIN tbFARIVHeader R ON R.RIVNum = D.RIVNum "
                      "LEFT JOIN vw_department FD ON FD.Code = D.DepartmentID "
                      "LEFT JOIN tbFAMaster I ON I.ItemCode = D.ItemID "
                      "LEFT JOIN tbFAUnitOfMeasure U ON U.UnitOfMeasureID = COALESCE(D.UomID, I.UomID) "
                      "LEFT JOIN vw_supplier S ON S.SupplierID = H.SupplierID "
                      "LEFT JOIN vw_Emp M ON M.empnum = R.RequisitionerID "
                      // A line whose received flag is NULL is not offered.
                      "WHERE H.POStatus = '3' AND D.IsFree = ? AND D.IsWithCA <> '1' "
                      "AND COALESCE(H.POType, '1') = '1'")
                      .arg(itemName, requisitioner);
    // The first value belongs to the D.IsFree placeholder in the base text; the filters below
    // append theirs after it.
    QVariantList params{ f.freeLines ? 1 : 0 };
    if (!f.supplierID.isEmpty()) {
        sql += QStringLiteral(" AND H.SupplierID = ?");
        params << f.supplierID;
    }
    if (!f.poNum.isEmpty()) {
        sql += QStringLiteral(" AND D.PONum = ?");
        params << f.poNum;
    }
    if (!f.rivNum.isEmpty()) {
        sql += QStringLiteral(" AND D.RIVNum = ?");
        params << f.rivNum;
    }
    // With only `from` given, both ends are the same date: 5 March alone lists the orders of 5
    // March.
    if (f.from.isValid()) {
        sql += QStringLiteral(" AND H.PODate BETWEEN ? AND ?");
        params << f.from << (f.to.isValid() ? f.to : f.from);
    }
    // Number and sequence after the date keep the lines of one order together when several orders
    // share a day.
    sql += QStringLiteral(" ORDER BY H.PODate DESC, D.PONum, D.POSequence");
    return c.query(sql, params);
}

} // namespace orders
