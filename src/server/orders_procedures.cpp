// Server procedures of purchase and job orders: the header and line writes of
// the order save, the lines and free items of one order, the job-order line
// taken from a posted repair, and the repair marks a posted job order sets.
#include "db/connection.h"
#include "db/currency.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/procedures.h"
#include "server/procedure_args.h"

#include <QDate>

namespace {

// A 1/0 flag argument ("1", 1, "True" set; anything else not).
QString flagArg(const db::ProcArgs& a, int i)
{
    const QString t = a.trimmed(i);
    return (t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) ? QStringLiteral("1")
                                                                                                  : QStringLiteral("0");
}

// The order type: "2" a job order, anything else a purchase order.
QString typeArg(const db::ProcArgs& a, int i) { return a.trimmed(i) == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1"); }

// Values 2 to 19 of the header procedures, in the columns' order.
QVariantList headerValues(const db::ProcArgs& a)
{
    return { server::dateValue(a, 1),      a.trimmed(2),   a.trimmed(3),  a.text(4).trimmed(), server::amountVariant(a, 5), server::amountVariant(a, 6),
             server::amountVariant(a, 7),    a.text(8),      a.text(9),     flagArg(a, 10),      a.text(11),      flagArg(a, 12),
             a.trimmed(13),      server::amountVariant(a, 14), a.trimmed(15), typeArg(a, 16),    flagArg(a, 17).toInt(), a.text(18) };
}

// spFA_SavePOHeader (number, date, supplier, terms ID, terms, total,
// discount, net, remarks, footer, VAT, warranty, accredited, currency, value
// in pesos, user, type, manual, approved by): a new unposted order ('1'),
// stamped with the server's time of the insert.
db::Recordset savePOHeader(db::Connection& c, const db::ProcArgs& a)
{
    const QString number = a.trimmed(0);
    if (number.isEmpty())
        throw db::DbError(QStringLiteral("A purchase order needs a number."));
    QVariantList v { number };
    v << headerValues(a) << c.serverNow();
    c.execute(QStringLiteral("INSERT INTO tbFAPOHeader (PONum, PODate, SupplierID, TermsID, Terms, TotalCost, Discount, "
                             "NetCost, Remarks, Footer, IsVAT, Warranty, IsAccredited, CurrencyID, ValueInPeso, UserID, "
                             "POType, IsManual, ApprovedBy, POStatus, TransDate) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '1', ?)"),
              v);
    return {};
}

// spFA_EditPOHeader (the same nineteen values): rewrites the order of that
// number; its status and the time it was first stored stay.
db::Recordset editPOHeader(db::Connection& c, const db::ProcArgs& a)
{
    QVariantList v = headerValues(a);
    v << a.trimmed(0);
    const int n = c.execute(QStringLiteral("UPDATE tbFAPOHeader SET PODate = ?, SupplierID = ?, TermsID = ?, Terms = ?, "
                                           "TotalCost = ?, Discount = ?, NetCost = ?, Remarks = ?, Footer = ?, IsVAT = ?, "
                                           "Warranty = ?, IsAccredited = ?, CurrencyID = ?, ValueInPeso = ?, UserID = ?, "
                                           "POType = ?, IsManual = ?, ApprovedBy = ? WHERE PONum = ?"),
                            v);
    if (n == 0)
        throw db::DbError(QStringLiteral("Purchase order %1 does not exist.").arg(a.trimmed(0)));
    return {};
}

// spFA_SavePODetail (number, sequence, requisition, requisition line,
// requisitioner, department, item, unit, quantity, unit cost, free, specification,
// RR type, discount, type[, property number, labour cost]): one line, not yet
// on a receiving report (IsWithCA '0'). A free item passes fifteen values;
// its property number is empty and its labour cost 0.
db::Recordset savePODetail(db::Connection& c, const db::ProcArgs& a)
{
    const QString number = a.trimmed(0), sequence = a.trimmed(1);
    if (number.isEmpty() || sequence.isEmpty())
        throw db::DbError(QStringLiteral("An order line needs its order number and its sequence."));
    const bool free = flagArg(a, 10) == QLatin1String("1");
    c.execute(QStringLiteral("INSERT INTO tbFAPODetail (PONum, POSequence, RIVNum, RIVSequence, RequisitionerID, "
                             "DepartmentID, ItemID, UomID, Quantity, UnitCost, IsFree, Specification, RRType, Discount, "
                             "POType, PropNum, LaborCost, IsWithCA) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0')"),
              { number, sequence, a.trimmed(2), a.trimmed(3), a.trimmed(4), a.trimmed(5), a.trimmed(6), a.trimmed(7),
                server::amountVariant(a, 8), server::amountVariant(a, 9), free ? 1 : 0, a.text(11), a.trimmed(12).left(1), server::amountVariant(a, 13),
                typeArg(a, 14), free ? QStringLiteral("") : a.trimmed(15), free ? db::Currency().toVariant() : server::amountVariant(a, 16) });
    return {};
}

// The joins that name a line's item, unit and department: the program's own
// masters first, the store's where the item comes from the store.
const char* const kLineNames =
    "LEFT JOIN tbFAMaster m ON m.ItemCode = d.ItemID "
    "LEFT JOIN Inventory.tbInvMaster im ON im.ItemID = d.ItemID "
    "LEFT JOIN tbFAUnitOfMeasure u ON u.UnitOfMeasureID = d.UomID "
    "LEFT JOIN Inventory.tbinvunitofmeasure iu ON iu.UnitOfMeasureID = d.UomID "
    "LEFT JOIN vw_department dp ON dp.Code = d.DepartmentID ";

// spFA_LoadPODetail (number): the ordered lines of one order in the order
// they were numbered (the sequence as a whole number). Request is the item
// of the requisition line the order line was taken from.
db::Recordset loadPODetail(db::Connection& c, const db::ProcArgs& a)
{
    return c.query(QStringLiteral("SELECT d.RRType AS RRtype, r.Item AS Request, d.ItemID, COALESCE(m.Item, im.ItemName) AS item, "
                                  "d.Specification, d.UomID, COALESCE(u.UnitOfMeasure, iu.UnitOfMeasure) AS UnitofMeasure, "
                                  "d.Quantity, d.UnitCost, d.Discount, d.LaborCost AS Laborcost, d.RequisitionerID, "
                                  "d.DepartmentID, dp.Description AS department, d.RIVNum, d.RIVSequence, d.POSequence, "
                                  "d.PropNum AS propNum "
                                  "FROM tbFAPODetail d LEFT JOIN tbFARIVDetail r ON r.RIVSequence = d.RIVSequence AND d.RIVSequence <> '' ")
                       + QLatin1String(kLineNames)
                       + QStringLiteral("WHERE d.PONum = ? AND COALESCE(d.IsFree, 0) = 0 ORDER BY %1, d.POSequence")
                             .arg(c.dialect().wholeNumber(QStringLiteral("d.POSequence"))),
                   { a.trimmed(0) });
}

// spFA_LoadPOFree (number): the free items of one order, in sequence order.
db::Recordset loadPOFree(db::Connection& c, const db::ProcArgs& a)
{
    return c.query(QStringLiteral("SELECT d.ItemID, COALESCE(m.Item, im.ItemName) AS item, d.UomID, "
                                  "COALESCE(u.UnitOfMeasure, iu.UnitOfMeasure) AS UnitofMeasure, d.Quantity, d.UnitCost, "
                                  "d.DepartmentID, dp.Description AS department, d.POSequence, d.RRType AS RRtype "
                                  "FROM tbFAPODetail d ")
                       + QLatin1String(kLineNames)
                       + QStringLiteral("WHERE d.PONum = ? AND COALESCE(d.IsFree, 0) = 1 ORDER BY %1, d.POSequence")
                             .arg(c.dialect().wholeNumber(QStringLiteral("d.POSequence"))),
                   { a.trimmed(0) });
}

// spFA_LoadPO_JO (repair serial): the job-order line of one posted outside
// repair: receiving type '3', the repair's findings, the asset's item with
// its specification, unit and unit cost, the requester, the asset's
// department, its property number and the supplier the repair went to.
db::Recordset loadPOJO(db::Connection& c, const db::ProcArgs& a)
{
    return c.query(QStringLiteral("SELECT '3' AS RRtype, r.Reason AS REASON, am.ItemID, m.Item AS item, m.Specification AS specs, "
                                  "m.UomID, u.UnitOfMeasure AS Uom, m.UnitCost, r.EmpFrom AS RequisitionerID, "
                                  "COALESCE(am.DeptID, r.DeptFrom) AS DeptId, dp.Description AS dept, r.PropNum AS propNum, "
                                  "r.DeptTo AS supplierID "
                                  "FROM tbFAAssetRepair r "
                                  "LEFT JOIN tbFAAssetManager am ON am.PropNum = r.PropNum "
                                  "LEFT JOIN tbFAMaster m ON m.ItemCode = am.ItemID "
                                  "LEFT JOIN tbFAUnitOfMeasure u ON u.UnitOfMeasureID = m.UomID "
                                  "LEFT JOIN vw_department dp ON dp.Code = COALESCE(am.DeptID, r.DeptFrom) "
                                  "WHERE r.Serial = ? AND COALESCE(r.Posted, 0) = 1 AND COALESCE(r.cancelled, 0) = 0"),
                   { a.trimmed(0) });
}

// spFA_UpdatePO_PostJO (number): for a job order, marks the open repairs of
// its lines' assets that no job order holds yet with the order's number, so
// that receiving finds them by it; a purchase order changes nothing.
db::Recordset updatePOPostJO(db::Connection& c, const db::ProcArgs& a)
{
    const QString number = a.trimmed(0);
    const db::Recordset h = c.query(QStringLiteral("SELECT COALESCE(POType, '1') AS POType FROM tbFAPOHeader WHERE PONum = ?"),
                                    { number });
    if (h.eof() || h.field("POType").text().trimmed() != QLatin1String("2"))
        return {};
    c.execute(QStringLiteral("UPDATE tbFAAssetRepair SET po = ?, post_po = 1, post_podate = ? "
                             "WHERE COALESCE(po, '') = '' AND COALESCE(Posted, 0) = 1 AND COALESCE(cancelled, 0) = 0 "
                             "AND COALESCE(POST_RR, 0) = 0 AND PropNum IN "
                             "(SELECT d.PropNum FROM tbFAPODetail d WHERE d.PONum = ? AND COALESCE(d.PropNum, '') <> '')"),
              { number, c.serverNow(), number });
    return {};
}

db::ProcedureRegistrar r1("spFA_SavePOHeader", savePOHeader);
db::ProcedureRegistrar r2("spFA_EditPOHeader", editPOHeader);
db::ProcedureRegistrar r3("spFA_SavePODetail", savePODetail);
db::ProcedureRegistrar r4("spFA_LoadPODetail", loadPODetail);
db::ProcedureRegistrar r5("spFA_LoadPOFree", loadPOFree);
db::ProcedureRegistrar r6("spFA_LoadPO_JO", loadPOJO);
db::ProcedureRegistrar r7("spFA_UpdatePO_PostJO", updatePOPostJO);

} // namespace
