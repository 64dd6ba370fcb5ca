#include "assets/posting/acknowledgement_data.h"

namespace posting {

db::Recordset searchReceivedUnits(db::Connection& c, const ReceivedSearch& s, bool inventoryWorkflow)
{
    return c.callProcedure(inventoryWorkflow ? QStringLiteral("RidovAdedu..spFA_SearchMasterItem_IAR")
                                             : QStringLiteral("RidovAdedu..spFA_SearchMasterItem"),
                           { s.itemText.trimmed(), s.accountCode, s.departmentId.trimmed(), s.receivingNumber.trimmed(),
                             s.ascending ? QStringLiteral("1") : QStringLiteral("0"), s.showPosted });
}

db::Recordset searchPostedUnits(db::Connection& c, const PostedSearch& s)
{
    const QString reprint = s.reprint ? QStringLiteral("1") : QStringLiteral("0");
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
    return rs.recordCount() > 0 ? rs.text(QStringLiteral("Manufacturer")) : QString();
}

} // namespace posting
