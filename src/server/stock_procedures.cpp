// Server procedures of the stock documents: the withdrawal and return lists
// and loaders, the on-hand give-back of an edited or cancelled line, the
// stock transfer request list and saves, and the purchase-return list and
// the receiving lines a return is made from.
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "server/employee_name.h"
#include "server/procedure_args.h"
#include "server/stock_documents.h"

namespace {

using Tables = stockdocs::DocumentTables;
using stockdocs::tablesOf;

bool flag(const db::ProcArgs& a, int i) { return a.trimmed(i) == QLatin1String("1") || a.trimmed(i).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }

// spFA_Load_WDList / spFA_Load_RTList (search text, show cancelled, show
// posted): the open documents, plus the cancelled and the posted ones when
// flagged, whose number, purpose, employee or department holds the text, in
// number order. The number comes back as WDNum in both classes.
db::Recordset loadList(db::Connection& c, const db::ProcArgs& a, const Tables& t)
{
    const db::Dialect& d = c.dialect();
    QString sql = QStringLiteral(
        "SELECT h.%1 AS WDNum, h.TransferDate, h.TransDate AS Transdate, h.PropNum AS propNum, h.EmpID, "
        "e.EmpName AS Employee, h.DeptID AS DeptId, dp.Description AS dept, h.SupplierID AS supplierID, "
        "s.SupplierName AS Supplier, h.Purpose, h.totalCost "
        "FROM %2 h LEFT JOIN vw_Emp e ON e.empnum = h.EmpID "
        "LEFT JOIN vw_department dp ON dp.Code = h.DeptID "
        "LEFT JOIN vw_supplier s ON s.SupplierID = h.SupplierID "
        "WHERE ((COALESCE(h.Posted, 0) = 0 AND COALESCE(h.Cancelled, 0) = 0) "
        "OR (? = 1 AND COALESCE(h.Cancelled, 0) = 1) OR (? = 1 AND COALESCE(h.Posted, 0) = 1))")
                      .arg(t.key, t.header);
    QVariantList params{ flag(a, 1) ? 1 : 0, flag(a, 2) ? 1 : 0 };
    const QString text = a.trimmed(0);
    if (!text.isEmpty()) {
        sql += QStringLiteral(" AND (%1 OR %2 OR %3 OR %4)")
                   .arg(d.likeCI(QStringLiteral("h.") + t.key), d.likeCI(QStringLiteral("h.Purpose")),
                        d.likeCI(QStringLiteral("e.EmpName")), d.likeCI(QStringLiteral("dp.Description")));
        const QString p = db::Dialect::likePattern(text, true, true);
        params << p << p << p << p;
    }
    sql += QStringLiteral(" ORDER BY %1, h.%2").arg(d.wholeNumber(QStringLiteral("h.") + t.key), t.key);
    return c.query(sql, params);
}

db::Recordset loadWDList(db::Connection& c, const db::ProcArgs& a) { return loadList(c, a, tablesOf(QStringLiteral("WD"))); }
db::Recordset loadRTList(db::Connection& c, const db::ProcArgs& a) { return loadList(c, a, tablesOf(QStringLiteral("RT"))); }

// spFA_Load_WDItem / spFA_Load_RTItem (number): the document's header with
// the names of its asset's item, employee, department and supplier, and its
// version (RowVersion, see docversion).
db::Recordset loadItem(db::Connection& c, const db::ProcArgs& a, const Tables& t)
{
    return c.query(QStringLiteral(
                       "SELECT h.TransType, h.TransferDate, h.TransDate AS Transdate, h.PropNum AS propNum, "
                       "(SELECT MIN(m.Item) FROM tbFAAssetManager am JOIN tbFAMaster m ON m.ItemCode = am.ItemID "
                       "WHERE am.PropNum = h.PropNum) AS Prop, "
                       "h.EmpID, e.EmpName AS employeename, h.DeptID AS DeptId, dp.Description AS department, "
                       "h.SupplierID AS supplierID, s.SupplierName AS Supplier, h.totalCost, h.Purpose, "
                       "h.Posted, h.Cancelled, COALESCE(h.RowVersion, 0) AS RowVersion, %3 AS WDNum "
                       "FROM %1 h LEFT JOIN vw_Emp e ON e.empnum = h.EmpID "
                       "LEFT JOIN vw_department dp ON dp.Code = h.DeptID "
                       "LEFT JOIN vw_supplier s ON s.SupplierID = h.SupplierID WHERE h.%2 = ?")
                       .arg(t.header, t.key, t.header == QLatin1String("tbFARTHeader") ? QStringLiteral("h.WDNum") : QStringLiteral("NULL")),
                   { a.trimmed(0) });
}

db::Recordset loadWDItem(db::Connection& c, const db::ProcArgs& a) { return loadItem(c, a, tablesOf(QStringLiteral("WD"))); }
db::Recordset loadRTItem(db::Connection& c, const db::ProcArgs& a) { return loadItem(c, a, tablesOf(QStringLiteral("RT"))); }

// spFA_LoadWD_ReturnList (search text): the withdrawals a return can be
// made from (not cancelled, something of them not returned yet by a return
// that is not cancelled), whose number or purpose holds the text, in number
// order: number, date, purpose, and what is left to return.
db::Recordset loadWDReturnList(db::Connection& c, const db::ProcArgs& a)
{
    const db::Dialect& d = c.dialect();
    const QString left = QStringLiteral(
        "(SELECT COALESCE(SUM(l.Quantity), 0) FROM tbFAWDDetails l WHERE l.WDNum = h.WDNum) - "
        "(SELECT COALESCE(SUM(r.Quantity), 0) FROM tbFARTDetails r JOIN tbFARTHeader rh ON rh.RTNum = r.RTNum "
        "WHERE rh.WDNum = h.WDNum AND COALESCE(rh.Cancelled, 0) = 0)");
    QString sql = QStringLiteral("SELECT h.WDNum AS \"Withdrawal No.\", h.TransferDate AS \"Transfer Date\", h.Purpose, "
                                 "%1 AS \"To Return\" FROM tbFAWDHeader h "
                                 "WHERE COALESCE(h.Cancelled, 0) = 0 AND %1 > 0")
                      .arg(left);
    QVariantList params;
    const QString text = a.trimmed(0);
    if (!text.isEmpty()) {
        sql += QStringLiteral(" AND (%1 OR %2)").arg(d.likeCI(QStringLiteral("h.WDNum")), d.likeCI(QStringLiteral("h.Purpose")));
        const QString p = db::Dialect::likePattern(text, true, true);
        params << p << p;
    }
    sql += QStringLiteral(" ORDER BY %1, h.WDNum").arg(d.wholeNumber(QStringLiteral("h.WDNum")));
    return c.query(sql, params);
}

// spFA_Load_WDItemDetails / spFA_Load_RTItemDetails (number): the lines in
// the order they were entered, with the item names.
db::Recordset loadItemDetails(db::Connection& c, const db::ProcArgs& a, const Tables& t)
{
    return c.query(QStringLiteral("SELECT l.ItemID, m.Item AS item, l.Quantity, l.UnitCost, l.CurUnitcost AS CurUnitCost "
                                  "FROM %1 l LEFT JOIN tbFAMaster m ON m.ItemCode = l.ItemID WHERE l.%2 = ? "
                                  "ORDER BY l.LineNumber")
                       .arg(t.lines, t.key),
                   { a.trimmed(0) });
}

db::Recordset loadWDItemDetails(db::Connection& c, const db::ProcArgs& a)
{
    return loadItemDetails(c, a, tablesOf(QStringLiteral("WD")));
}
db::Recordset loadRTItemDetails(db::Connection& c, const db::ProcArgs& a)
{
    return loadItemDetails(c, a, tablesOf(QStringLiteral("RT")));
}

// spFA_UpdateOnHand (quantity, item, class, then optionally type, document
// number, line cost, property number, department, employee, supplier, user,
// date): gives back what a withdrawal or return line did to the item's
// on-hand, through the stock card: the line's movement with its quantity and
// cost negated. A give-back that takes stock (of a return) never takes the
// item below zero. Returns the item's on-hand afterwards (onhand) and the
// card row's number (RecordNumber).
db::Recordset updateOnHand(db::Connection& c, const db::ProcArgs& a)
{
    stockcard::Movement m;
    m.transClass = a.trimmed(2).toUpper() == QLatin1String("WD") ? QStringLiteral("WD") : QStringLiteral("RT");
    m.transType = a.trimmed(3).isEmpty() ? QStringLiteral("OUT") : a.trimmed(3);
    m.itemId = a.trimmed(1);
    m.quantity = -qint64(server::wholeValue(a, 0, QStringLiteral("quantity")));
    const auto text = [&](int i, const char* column) {
        if (a.count() > i && !a.isNull(i))
            m.columns.insert(QLatin1String(column), a.trimmed(i));
    };
    text(4, "TransNum");
    if (a.count() > 5 && !a.isNull(5))
        m.columns.insert(QStringLiteral("UnitCost"), (-server::amountValue(a, 5, QStringLiteral("cost")).rounded(2)).toVariant());
    text(6, "PropNum");
    text(7, "DeptID");
    text(8, "EmpID");
    text(9, "SupplierID");
    text(10, "UserID");
    const QVariant date = server::dateValue(a, 11);
    m.transDate = date.isNull() ? c.serverNow().date() : date.toDate();
    const stockcard::Posted p = stockdocs::move(c, m);
    return db::Recordset::fromRows({ QStringLiteral("onhand"), QStringLiteral("RecordNumber") },
                                   { { p.onHand, p.recordNumber } });
}

// spFA_TakeStockDocNo (kind): the next number of a stock document kind
// ("WD", "RT", "RET", "SR"), taken in the caller's transaction (column Number).
db::Recordset takeStockDocNo(db::Connection& c, const db::ProcArgs& a)
{
    return db::Recordset::fromRows({ QStringLiteral("Number") }, { { stockdocs::takeNumber(c, a.trimmed(0).toUpper()) } });
}

// spFA_LoadSRHeader (status, from, to [, requisitioner]): "1" the open
// requests; "3" the posted ones by posting date and "2" the cancelled ones by
// cancel date, from and to both included. With a fourth value only that
// requisitioner's own requests. Newest number last; each with its
// requisitioner's name (Requisitioner, empty for an unknown number).
db::Recordset loadSRHeader(db::Connection& c, const db::ProcArgs& a)
{
    const QString status = a.trimmed(0);
    QString where;
    QVariantList params;
    if (status == QLatin1String("3") || status == QLatin1String("2")) {
        const QString column = status == QLatin1String("3") ? QStringLiteral("h.PostedDate") : QStringLiteral("h.CancelledDate");
        where = QStringLiteral("h.SRStatus = ? AND %1 >= ? AND %1 <= ?").arg(column);
        params << status << server::dateValue(a, 1) << server::dateValue(a, 2);
    } else {
        where = QStringLiteral("COALESCE(h.SRStatus, '1') IN ('0', '1')");
    }
    if (a.count() > 3) {
        where += QStringLiteral(" AND h.RequisitionerID = ?");
        params << a.trimmed(3);
    }
    return c.query(QStringLiteral("SELECT h.SRNum AS RIVNum, h.SRDate AS RIVDate, h.RequiredDate, "
                                  "(SELECT SUM(COALESCE(l.Qty, 0) * COALESCE(l.UnitCost, 0)) FROM tbFASRDetail l "
                                  "WHERE l.SRNum = h.SRNum) AS totalCost, "
                                  "h.RequisitionerID, %1 AS Requisitioner, h.DepartmentID, "
                                  "(SELECT MIN(l.Purpose) FROM tbFASRDetail l WHERE l.SRNum = h.SRNum) AS Purpose, "
                                  "COALESCE(h.SRStatus, '1') AS RIVStatus, h.IsRush "
                                  "FROM tbFASRHeader h WHERE ")
                           .arg(server::employeeNameOf(c, QStringLiteral("h.RequisitionerID")))
                       + where + QStringLiteral(" ORDER BY %1, h.SRNum").arg(c.dialect().wholeNumber(QStringLiteral("h.SRNum"))),
                   params);
}

// spFA_SaveSRHeader (number, request date, date required, requisitioner,
// department, user, rush): a new request is stored open ('1'); an existing
// one is updated in place while it is open, its status and stamps kept.
// Refused for a request no longer open.
db::Recordset saveSRHeader(db::Connection& c, const db::ProcArgs& a)
{
    const QString number = a.trimmed(0);
    if (number.isEmpty())
        throw db::DbError(QStringLiteral("A stock transfer request needs a number."));
    const QString rush = flag(a, 6) ? QStringLiteral("1") : QStringLiteral("0");
    const db::Recordset held = c.returning(QStringLiteral("UPDATE tbFASRHeader SET SRNum = SRNum WHERE SRNum = ? RETURNING SRStatus"),
                                           { number });
    if (held.isEmpty()) {
        c.execute(QStringLiteral("INSERT INTO tbFASRHeader (SRNum, SRDate, RequiredDate, RequisitionerID, DepartmentID, "
                                 "UserID, IsRush, SRStatus, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, '1', ?)"),
                  { number, server::dateValue(a, 1), server::dateValue(a, 2), a.trimmed(3), a.trimmed(4), a.trimmed(5), rush,
                    c.serverNow() });
        return {};
    }
    const QString status = held.field(QStringLiteral("SRStatus")).text();
    if (!status.isEmpty() && status != QLatin1String("0") && status != QLatin1String("1"))
        throw db::DbError(QStringLiteral("Stock transfer request %1 was already %2.")
                              .arg(number, status == QLatin1String("2") ? QStringLiteral("cancelled") : QStringLiteral("posted")));
    c.execute(QStringLiteral("UPDATE tbFASRHeader SET SRDate = ?, RequiredDate = ?, RequisitionerID = ?, DepartmentID = ?, "
                             "IsRush = ? WHERE SRNum = ?"),
              { server::dateValue(a, 1), server::dateValue(a, 2), a.trimmed(3), a.trimmed(4), rush, number });
    return {};
}

// spFA_SaveSRDetail (number, sequence, item code, item, specification,
// purpose, mode, quantity, unit cost): one line.
db::Recordset saveSRDetail(db::Connection& c, const db::ProcArgs& a)
{
    c.execute(QStringLiteral("INSERT INTO tbFASRDetail (SRNum, SRSequence, ItemID, Item, Specification, Purpose, Mode, Qty, UnitCost) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              { a.trimmed(0), a.trimmed(1), a.trimmed(2), a.trimmed(3), a.trimmed(4), a.trimmed(5), a.text(6),
                server::amountValue(a, 7, QStringLiteral("quantity")).toVariant(),
                server::amountValue(a, 8, QStringLiteral("unit cost")).toVariant() });
    return {};
}

// spFA_LoadRTHeader (search text): the purchase returns whose number,
// invoice or supplier name holds the text (all of them for an empty text),
// with the supplier's name, in number order.
db::Recordset loadRTHeader(db::Connection& c, const db::ProcArgs& a)
{
    const db::Dialect& d = c.dialect();
    QString sql = QStringLiteral("SELECT h.RTNum AS RTNUm, h.IVNum, h.supplierID, s.SupplierName, h.Transdate, h.Purpose, "
                                 "COALESCE(h.posted, 0) AS posted, COALESCE(h.cancelled, 0) AS cancelled "
                                 "FROM tbFACAHeader h LEFT JOIN vw_supplier s ON s.SupplierID = h.supplierID "
                                 "WHERE h.transType = 'RET'");
    QVariantList params;
    if (!a.trimmed(0).isEmpty()) {
        sql += QStringLiteral(" AND (%1 OR %2 OR %3)")
                   .arg(d.likeCI(QStringLiteral("h.RTNum")), d.likeCI(QStringLiteral("h.IVNum")), d.likeCI(QStringLiteral("s.SupplierName")));
        const QString p = db::Dialect::likePattern(a.trimmed(0), true, true);
        params << p << p << p;
    }
    sql += QStringLiteral(" ORDER BY %1, h.RTNum").arg(d.wholeNumber(QStringLiteral("h.RTNum")));
    return c.query(sql, params);
}

// spFA_LoadCADetails_Return (supplier ID, invoice number): the materials
// lines of the supplier's posted receiving reports with that invoice, with
// the received quantity and unit cost; nothing proposed to return (0).
db::Recordset loadCADetailsReturn(db::Connection& c, const db::ProcArgs& a)
{
    return c.query(QStringLiteral("SELECT d.CANum, d.ItemID, m.Item AS item, d.Quantity, d.UnitCost, 0 AS RetQty, 0 AS RetCost "
                                  "FROM tbFACADetail d "
                                  "JOIN tbFACAHeader h ON h.CANum = d.CANum AND COALESCE(h.transType, '') <> 'RET' "
                                  "LEFT JOIN tbFAMaster m ON m.ItemCode = d.ItemID "
                                  "WHERE h.supplierID = ? AND h.IVNum = ? AND h.CAStatus = '3' AND COALESCE(d.RTNum, '') = '' "
                                  "AND (d.RRtype = '2' OR (COALESCE(d.RRtype, '') = '' AND m.ItemType = '2')) "
                                  "ORDER BY d.CANum, %1, d.CASequence")
                       .arg(c.dialect().wholeNumber(QStringLiteral("d.CASequence"))),
                   { a.trimmed(0), a.trimmed(1) });
}

db::ProcedureRegistrar r1("spFA_Load_WDList", loadWDList);
db::ProcedureRegistrar r2("spFA_Load_RTList", loadRTList);
db::ProcedureRegistrar r3("spFA_Load_WDItem", loadWDItem);
db::ProcedureRegistrar r4("spFA_Load_RTItem", loadRTItem);
db::ProcedureRegistrar r5("spFA_Load_WDItemDetails", loadWDItemDetails);
db::ProcedureRegistrar r6("spFA_Load_RTItemDetails", loadRTItemDetails);
db::ProcedureRegistrar r7("spFA_UpdateOnHand", updateOnHand);
db::ProcedureRegistrar r8("spFA_TakeStockDocNo", takeStockDocNo);
db::ProcedureRegistrar r9("spFA_LoadSRHeader", loadSRHeader);
db::ProcedureRegistrar r10("spFA_SaveSRHeader", saveSRHeader);
db::ProcedureRegistrar r11("spFA_SaveSRDetail", saveSRDetail);
db::ProcedureRegistrar r12("spFA_LoadRTHeader", loadRTHeader);
db::ProcedureRegistrar r13("spFA_LoadCADetails_Return", loadCADetailsReturn);
db::ProcedureRegistrar r14("spFA_LoadWD_ReturnList", loadWDReturnList);

} // namespace
