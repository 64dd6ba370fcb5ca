/*
 * Searches, receiving details, line lists and the account list go to stored procedures through
 * callProcedure; the single-table and joined lookups are SELECT statements run through query.
 * Procedure arguments are matched by position, so the order of each value list is part of the
 * contract with its procedure. No function keeps state between calls. Most return the recordset as
 * it comes, while the existence check and the manufacturer lookup reduce it to a bool and a
 * string.
 */
#include "assets/posting/acknowledgement_data.h"

namespace posting {

db::Recordset searchReceivedUnits(db::Connection& c, const ReceivedSearch& s, bool inventoryWorkflow)
{
    // The flag changes only the procedure name: both procedures get the same six values, so they
    // must keep the same parameter order. The ascending flag becomes "1" or "0" here, whereas
    // showPosted is already text and goes through unchanged.
    return c.callProcedure(inventoryWorkflow ? QStringLiteral("RidovAdedu..spFA_SearchMasterItem_IAR")
                                             : QStringLiteral("RidovAdedu..spFA_SearchMasterItem"),
                           { s.itemText.trimmed(), s.accountCode, s.departmentId.trimmed(), s.receivingNumber.trimmed(),
                             s.ascending ? QStringLiteral("1") : QStringLiteral("0"), s.showPosted });
}

db::Recordset searchPostedUnits(db::Connection& c, const PostedSearch& s)
{
    const QString reprint = s.reprint ? QStringLiteral("1") : QStringLiteral("0");
    // The reprint flag acts twice, choosing the procedure and travelling as the sixth value. The
    // second value is sent empty and the fifth as "1" whatever the search holds; they keep the
    // later values in their positions.
    return c.callProcedure(s.reprint ? QStringLiteral("RidovAdedu..spFA_SearchMasterItem_forPAR_Reprint")
                                     : QStringLiteral("RidovAdedu..spFA_SearchMasterItem_forPAR"),
                           { s.itemText, QString(), s.departmentId.trimmed(), s.receivingNumber.trimmed(),
                             QStringLiteral("1"), reprint, s.employeeId.trimmed() });
}

db::Recordset loadUnitDetails(db::Connection& c, const QString& recordNumber, bool inventoryWorkflow)
{
    return c.callProcedure(inventoryWorkflow ? QStringLiteral("RidovAdedu..spFA_LoadMasterDepartment_IAR")
                                             : QStringLiteral("RidovAdedu..spFA_LoadMasterDepartment"),
                           { recordNumber });
}

bool receivingReportExists(db::Connection& c, const QString& caNum)
{
    // The row limit comes from the connection's dialect because its syntax differs between
    // databases. It is appended after ORDER BY, so it must stay the last piece of the statement.
    // One row is enough for the count test.
    const db::Recordset rs = c.query(QStringLiteral("SELECT CANum FROM tbFACAHeader WHERE CANum = ? "
                                                    "ORDER BY Transdate DESC") + c.dialect().limit(1),
                                     { caNum.trimmed() });
    return rs.recordCount() > 0;
}

db::Recordset loadReceivingLines(db::Connection& c, const QString& caNum)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadCADetail"), { caNum.trimmed() });
}

db::Recordset accountList(db::Connection& c)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_SearchAccount"), { QString() });
}

QString itemManufacturer(db::Connection& c, const QString& itemCode)
{
    const db::Recordset rs = c.query(QStringLiteral("SELECT Manufacturer FROM tbFAMaster WHERE ItemCode = ?"),
                                     { itemCode });
    // A missing item and an item with a blank manufacturer give the same empty text, so a caller
    // cannot tell them apart.
    return rs.recordCount() > 0 ? rs.text(QStringLiteral("Manufacturer")) : QString();
}

db::Recordset loadAssetForEdit(db::Connection& c, const QString& propertyNumber, const QString& recordNumber,
                               bool textDepartment)
{
    // The left joins keep the asset's row when a lookup finds nothing; the looked-up names are
    // then null. The joins to the category and major category tables repeat the COALESCE of the
    // select list, so a code and its name come from the same source: with no AcctCode in the item
    // master and "A1" in the row, AccountCode is "A1" and the category is that of "A1". A change
    // to one expression must be made in the other. %1 takes only the optional column, never a
    // value; without textDepartment the result has no TextDepartment column to read.
    const QString sql = QStringLiteral(
        "SELECT a.CANum, a.PONum, a.RIVNum, a.ItemID, a.PropNum, a.DeptID, a.EmpID, a.DateAcquired, a.WarrantyStart, "
        "a.WarrantyEnd, a.UnitCost, a.Location, a.Remarks, a.PropSerial, a.Life, a.IVNum, a.DRNum, a.SectionID, "
        "m.Item AS Item, d.Description AS Description, "
        "e.FirstName || ' ' || SUBSTR(e.MiddleName, 1, 1) || '. ' || e.LastName AS empName, "
        "COALESCE(m.AcctCode, a.accountcode) AS AccountCode, g.Category AS category, "
        "COALESCE(m.Manufacturer, '') AS Manufacturer, m.Specification AS Specification, "
        "COALESCE(m.MajorCode, a.MajorCategory) AS MajorCategory, j.Major AS Major, "
        "s.SupplierID AS supplierID, s.SupplierName AS supplierName, a.SalvageValue AS SalvageValue, "
        "t.Department AS SectionDescription, COALESCE(a.IsRetired, 0) AS IsRetired, a.RetirementDate AS RetirementDate, "
        "a.RetiredAmount AS RetiredAmount, COALESCE(a.RowVersion, 0) AS RowVersion%1 "
        "FROM tbFAAssetManager a "
        "LEFT JOIN tbFAMaster m ON m.ItemCode = a.ItemID "
        "LEFT JOIN tbFACategory g ON g.CategoryID = COALESCE(m.AcctCode, a.accountcode) "
        "LEFT JOIN tbFAMajorCategory j ON j.MajorCode = COALESCE(m.MajorCode, a.MajorCategory) "
        "LEFT JOIN vw_department d ON d.Code = a.DeptID "
        "LEFT JOIN vw_Emp e ON e.empnum = a.EmpID "
        "LEFT JOIN tbFADepartment t ON t.DeptID = a.SectionID "
        "LEFT JOIN vw_supplier s ON s.SupplierID = a.SupplierID "
        "WHERE a.PropNum = ? AND a.RecordNumber = ?")
        .arg(textDepartment ? QStringLiteral(", a.TextDepartment AS TextDepartment") : QString());
    return c.query(sql, { propertyNumber, recordNumber });
}

} // namespace posting
