// Server procedures behind the pick lists: requisition and order numbers,
// parent departments, outside repairs waiting for a job order, posted job
// orders waiting for receiving, receiving reports open to a purchase return,
// and the store's receiving reports. Every search text is a bound value.
#include "db/connection.h"
#include "db/procedures.h"

namespace {

// "(the text is empty OR <conditions on it>)": the conditions get the text as
// bound patterns; an empty text lists every row.
struct TextFilter {
    QString sql;
    QVariantList params;
};

enum class Form { Equals, StartsWith, Contains };

TextFilter textFilter(const db::Connection& conn, const QString& text, const QList<QPair<QString, Form>>& columns)
{
    TextFilter f;
    QStringList parts;
    for (const auto& [column, form] : columns) {
        if (form == Form::Equals) {
            parts << conn.dialect().equalsCI(column);
            f.params << text;
        } else {
            parts << conn.dialect().likeCI(column);
            f.params << db::Dialect::likePattern(text, form == Form::Contains, true);
        }
    }
    f.sql = QStringLiteral("(%1 = '' OR %2)").arg(conn.dialect().typedPlaceholder(QStringLiteral("TEXT")), parts.join(QStringLiteral(" OR ")));
    f.params.prepend(text);
    return f;
}

// spFA_SearchRIVNum (text): one row per line of the requisitions that are not
// cancelled, the item name with the requisition number, for the requisitions
// whose number starts with the text or that hold an item whose name contains it.
db::Recordset searchRIVNum(db::Connection& conn, const db::ProcArgs& a)
{
    const TextFilter f = textFilter(conn, a.trimmed(0), { { "h.RIVNum", Form::StartsWith }, { "d.Item", Form::Contains } });
    return conn.query(QStringLiteral("SELECT d.Item AS item, h.RIVNum AS RIVNum "
                                     "FROM tbFARIVHeader h JOIN tbFARIVDetail d ON d.RIVNum = h.RIVNum "
                                     "WHERE COALESCE(h.RIVStatus, '0') <> '2' AND ")
                          + f.sql + QStringLiteral(" ORDER BY h.RIVNum, d.RIVSequence"),
                      f.params);
}

// spFA_SearchPONum (text): one row per line of the orders that are not
// cancelled: the item name (from the item master, or the store's master for
// its items), the order number and the item code.
db::Recordset searchPONum(db::Connection& conn, const db::ProcArgs& a)
{
    const TextFilter f = textFilter(conn, a.trimmed(0), { { "h.PONum", Form::StartsWith }, { "COALESCE(m.Item, i.itemname)", Form::Contains } });
    return conn.query(QStringLiteral("SELECT COALESCE(m.Item, i.itemname, '') AS item, h.PONum AS PONum, d.ItemID AS ItemID "
                                     "FROM tbFAPOHeader h JOIN tbFAPODetail d ON d.PONum = h.PONum "
                                     "LEFT JOIN tbFAMaster m ON m.ItemCode = d.ItemID "
                                     "LEFT JOIN Inventory..tbInvMaster i ON i.itemid = d.ItemID "
                                     "WHERE COALESCE(h.POStatus, '1') <> '2' AND ")
                          + f.sql + QStringLiteral(" ORDER BY h.PONum, d.POSequence"),
                      f.params);
}

// spFA_SearchBuildPDepartment (text): the parent departments whose code equals
// the text or whose name contains it (all of them for an empty text), with the
// head's name and the active flag.
db::Recordset searchBuildPDepartment(db::Connection& conn, const db::ProcArgs& a)
{
    const TextFilter f = textFilter(conn, a.trimmed(0), { { "p.PDeptID", Form::Equals }, { "p.PDept", Form::Contains } });
    return conn.query(QStringLiteral("SELECT p.PDeptID AS pDepartmentID, p.PDept AS pDepartment, "
                                     "p.PDeptHeadID AS PDepartmentHeadID, e.EmpName AS PDepartmentHead, p.Status AS Status "
                                     "FROM tbFAParentDepartment p LEFT JOIN vw_Emp e ON e.empnum = p.PDeptHeadID WHERE ")
                          + f.sql + QStringLiteral(" ORDER BY p.PDept, p.PDeptID"),
                      f.params);
}

// spFA_LoadJO_List (repair type, text): the posted repairs of that type ("1":
// to a supplier) that are neither cancelled nor closed, not yet received on a
// job order and on no open job order; searched on the serial, the property
// number and the item name. Column 1 is the repair's key, the serial.
db::Recordset loadJOList(db::Connection& conn, const db::ProcArgs& a)
{
    const TextFilter f = textFilter(conn, a.trimmed(1),
                                    { { "r.Serial", Form::Equals }, { "r.PropNum", Form::Contains }, { "m.Item", Form::Contains } });
    QVariantList params{ a.trimmed(0) };
    params << f.params;
    return conn.query(
        QStringLiteral("SELECT r.Serial AS \"Repair No.\", r.PropNum AS \"Property No.\", m.Item AS Item, "
                       "r.DeptTo AS \"Supplier ID\", s.SupplierName AS Supplier, r.Reason AS Findings, ")
            + conn.dialect().mdyText(QStringLiteral("r.TransferDate"))
            + QStringLiteral(" AS \"Date Posted\" "
                             "FROM tbFAAssetRepair r "
                             "LEFT JOIN tbFAAssetManager am ON am.PropNum = r.PropNum "
                             "LEFT JOIN tbFAMaster m ON m.ItemCode = am.ItemID "
                             "LEFT JOIN vw_supplier s ON s.SupplierID = r.DeptTo "
                             "WHERE COALESCE(r.Posted, 0) = 1 AND COALESCE(r.cancelled, 0) = 0 AND r.RepairType = ? "
                             "AND COALESCE(r.POST_RR, 0) = 0 AND COALESCE(r.po, '') = '' "
                             "AND NOT EXISTS (SELECT 1 FROM tbFAPODetail d JOIN tbFAPOHeader h ON h.PONum = d.PONum "
                             "WHERE d.PropNum = r.PropNum AND COALESCE(h.POType, '1') = '2' "
                             "AND COALESCE(h.POStatus, '1') <> '2' AND COALESCE(d.IsWithCA, '0') <> '1') AND ")
            + f.sql + QStringLiteral(" ORDER BY r.PropNum, r.Serial"),
        params);
}

// spFA_LoadCA_JO (text): the lines of posted job orders that no receiving
// report has taken yet: order number, item code, item name, supplier, line
// sequence and property number; searched on the order number's start and the
// item name.
db::Recordset loadCAJO(db::Connection& conn, const db::ProcArgs& a)
{
    const TextFilter f = textFilter(conn, a.trimmed(0), { { "h.PONum", Form::StartsWith }, { "m.Item", Form::Contains } });
    return conn.query(QStringLiteral("SELECT h.PONum AS \"J.O. Number\", d.ItemID AS \"Item Code\", m.Item AS Item, "
                                     "s.SupplierName AS Supplier, d.POSequence AS Sequence, d.PropNum AS \"Property No.\" "
                                     "FROM tbFAPOHeader h JOIN tbFAPODetail d ON d.PONum = h.PONum "
                                     "LEFT JOIN tbFAMaster m ON m.ItemCode = d.ItemID "
                                     "LEFT JOIN vw_supplier s ON s.SupplierID = h.SupplierID "
                                     "WHERE COALESCE(h.POType, '1') = '2' AND h.POStatus = '3' "
                                     "AND COALESCE(d.IsWithCA, '0') <> '1' AND COALESCE(d.IsFree, 0) = 0 AND ")
                          + f.sql + QStringLiteral(" ORDER BY h.PONum, d.POSequence"),
                      f.params);
}

// spFA_LoadCA_ReturnList (supplier ID, text): the supplier's posted receiving
// reports that carry an invoice number starting with the text: invoice
// number, supplier ID, supplier name and receiving-report number.
db::Recordset loadCAReturnList(db::Connection& conn, const db::ProcArgs& a)
{
    const TextFilter f = textFilter(conn, a.trimmed(1), { { "h.IVNum", Form::StartsWith } });
    QVariantList params{ a.trimmed(0) };
    params << f.params;
    return conn.query(QStringLiteral("SELECT h.IVNum AS \"Invoice No.\", h.supplierID AS \"Supplier ID\", "
                                     "s.SupplierName AS Supplier, h.CANum AS \"R.R. No.\" "
                                     "FROM tbFACAHeader h LEFT JOIN vw_supplier s ON s.SupplierID = h.supplierID "
                                     "WHERE h.supplierID = ? AND h.CAStatus = '3' AND COALESCE(h.transType, '') <> 'RET' "
                                     "AND COALESCE(h.IVNum, '') <> '' AND ")
                          + f.sql + QStringLiteral(" ORDER BY h.IVNum, h.CANum"),
                      params);
}

// spFA_LoadPO_JOList (text): the store's receiving reports whose number starts
// with the text: number, date ("mm/dd/yyyy"), supplier and order number.
db::Recordset loadPOJOList(db::Connection& conn, const db::ProcArgs& a)
{
    const TextFilter f = textFilter(conn, a.trimmed(0), { { "r.RRNumber", Form::StartsWith } });
    return conn.query(QStringLiteral("SELECT r.RRNumber AS \"RR Number\", ") + conn.dialect().mdyText(QStringLiteral("r.TransDate"))
                          + QStringLiteral(" AS \"RR Date\", s.SupplierName AS Supplier, r.PONumber AS \"PO Number\" "
                                           "FROM Inventory..tbInvRRHeader r "
                                           "LEFT JOIN Inventory..tbInvSupplier s ON s.SupplierID = r.SupplierID WHERE ")
                          + f.sql + QStringLiteral(" ORDER BY r.RRNumber"),
                      f.params);
}

db::ProcedureRegistrar r1("spFA_SearchRIVNum", searchRIVNum);
db::ProcedureRegistrar r2("spFA_SearchPONum", searchPONum);
db::ProcedureRegistrar r3("spFA_SearchBuildPDepartment", searchBuildPDepartment);
db::ProcedureRegistrar r4("spFA_LoadJO_List", loadJOList);
db::ProcedureRegistrar r5("spFA_LoadCA_JO", loadCAJO);
db::ProcedureRegistrar r6("spFA_LoadCA_ReturnList", loadCAReturnList);
db::ProcedureRegistrar r7("spFA_LoadPO_JOList", loadPOJOList);

} // namespace
