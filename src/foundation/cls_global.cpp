/*
 * Checks typed codes against the database. Each look-up turns a blank key away, sends one
 * procedure call or query through the shared connection, and hands the rows to foundOne with pairs
 * of column name and property. The row count alone decides the answer, so a caller cannot tell an
 * unknown code from an ambiguous one. A blank key answers False even without a connection; any
 * other look-up that reaches the server then throws a DbError.
 */
#include "foundation/cls_global.h"

#include "db/dberror.h"
#include "foundation/globals.h"

#include <utility>
#include <vector>

namespace {

using Copies = std::vector<std::pair<const char*, QString*>>;

// The common shape of every member: exactly one row copies the listed
// columns (NULL as an empty text) into their properties and answers True;
// no row or several rows answer False and leave every property as it was.
bool foundOne(const db::Recordset& rs, const Copies& copies)
{
    // Tested before any property is written: a key that matches three rows answers False just as
    // one that matches none.
    if (rs.recordCount() != 1)
        return false;
    // Reads the row the recordset stands on when it arrives; nothing here moves it. The property
    // pointers are used only during this call.
    for (const auto& [column, property] : copies)
        *property = rs.field(QString::fromLatin1(column)).text();
    return true;
}

db::Connection& connection()
{
    // Every look-up reaches the server through this check, so a missing connection becomes a
    // DbError that the caller can catch instead of a null dereference.
    if (!gConn)
        throw db::DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    return *gConn;
}

db::Recordset procedure(const QString& name, const QVariantList& args)
{
    return connection().callProcedure(name, args);
}

db::Recordset query(const QString& sql, const QVariantList& params)
{
    return connection().query(sql, params);
}

// A blank key finds nothing: the procedures list every row for an empty text,
// and a table of one row would otherwise answer it.
bool blank(const QString& key) { return key.trimmed().isEmpty(); }

} // namespace

bool cls_global::Employee_Found(const QString& key)
{
    if (blank(key))
        return false;
    // The column names must match the procedure's output, spaces included. The ID property takes
    // the stored ID, not the text that was typed.
    return foundOne(procedure(QStringLiteral("RidovAdedu..spFA_SearchEmployee"), { key, QStringLiteral("1") }),
                    { { "Employee Name", &m_employee }, { "Employee ID", &m_employeeID } });
}

bool cls_global::Department_Found(const QString& code, const QString&)
{
    if (blank(code))
        return false;
    // Trimming both sides lets a typed " 12 " find a stored "12". Two rows whose codes differ only
    // in outer spaces both match, which counts as several and answers False.
    return foundOne(query(QStringLiteral("SELECT Description, Code FROM vw_department WHERE TRIM(Code) = TRIM(?)"), { code }),
                    { { "Description", &m_department }, { "Code", &m_departmentID } });
}

bool cls_global::PDepartment_Found(const QString& key)
{
    if (blank(key))
        return false;
    // The aliases are the names foundOne asks for, so renaming one here means renaming it in the
    // pairs below as well.
    return foundOne(query(QStringLiteral("SELECT COALESCE(PDeptID, '') AS PDepartmentID, COALESCE(PDept, '') AS PDepartment "
                                         "FROM RidovAdedu..tbFAParentDepartment WHERE TRIM(PDeptID) = TRIM(?)"),
                          { key }),
                    { { "PDepartment", &m_pDepartment }, { "PDepartmentID", &m_pDepartmentID } });
}

bool cls_global::MasterDepartment_Found(const QString& key)
{
    if (blank(key))
        return false;
    return foundOne(procedure(QStringLiteral("RidovAdedu..spFA_SearchMasterDepartment_Accessory"), { key }),
                    { { "department", &m_masterDepartment }, { "DepartmentID", &m_masterDepartmentID } });
}

bool cls_global::Item_Found(const QString& key)
{
    if (blank(key))
        return false;
    return foundOne(procedure(QStringLiteral("RidovAdedu..spFA_SearchItem"), { key, QStringLiteral("0") }),
                    { { "ItemName", &m_item }, { "ItemID", &m_itemID } });
}

bool cls_global::MasterItem_Found(const QString& key)
{
    if (blank(key))
        return false;
    return foundOne(procedure(QStringLiteral("RidovAdedu..spFA_SearchMasterItem_Accessory"), { key }),
                    { { "item", &m_masterItem }, { "itemCode", &m_masterItemID } });
}

bool cls_global::UOM_Found(const QString& key)
{
    if (blank(key))
        return false;
    return foundOne(procedure(QStringLiteral("RidovAdedu..spFA_SearchUOM"), { key }),
                    { { "UnitofMeasure", &m_uom }, { "UnitofMeasureID", &m_uomID } });
}

bool cls_global::Supplier_Found(const QString& key)
{
    if (blank(key))
        return false;
    // All nine properties are replaced by the same match, so the address and status belong to the
    // supplier whose ID is held.
    return foundOne(procedure(QStringLiteral("RidovAdedu..spFA_SearchSupplier"), { key }),
                    { { "supplierName", &m_supplier },
                      { "supplierID", &m_supplierID },
                      { "Address1", &m_address1 },
                      { "Address2", &m_address2 },
                      { "Address3", &m_address3 },
                      { "TelNum", &m_telNum },
                      { "FaxNo", &m_faxNum },
                      { "suppliertype", &m_supplierType },
                      { "Status", &m_supplierStatus } });
}

bool cls_global::BudgetClass_Found(const QString& key)
{
    if (blank(key))
        return false;
    return foundOne(procedure(QStringLiteral("RidovAdedu..spFA_SearchBudget"), { key }),
                    { { "BudgetClass", &m_budgetClass }, { "BudgetClassID", &m_budgetClassID } });
}

bool cls_global::FAUser_Found(const QString& key)
{
    if (blank(key))
        return false;
    // Here the key is the second argument; the first is a fixed "2".
    return foundOne(procedure(QStringLiteral("RidovAdedu..spFA_LoadFAUser"), { QStringLiteral("2"), key }),
                    { { "User Name", &m_faUser }, { "User ID", &m_faUserID } });
}

bool cls_global::Account_Found(const QString& accountCode)
{
    if (blank(accountCode))
        return false;
    return foundOne(procedure(QStringLiteral("RidovAdedu..spFA_SearchAccount"), { accountCode }),
                    { { "Account", &m_account }, { "AccountCode", &m_accountCode } });
}

bool cls_global::MajorCategory_Found(const QString& mode, const QString& firstValue, const QString& secondValue)
{
    // One filled value is enough: mode "1" with an empty first value and "200" as the second still
    // goes to the server, with the empty text passed along.
    if (blank(firstValue) && blank(secondValue))
        return false;
    QString serverMode;
    // The mode is compared exactly, so "01" or " 1" falls through to False without a server call.
    if (mode == QLatin1String("1"))
        serverMode = QStringLiteral("5");
    else if (mode == QLatin1String("2"))
        serverMode = QStringLiteral("6");
    else
        return false;
    return foundOne(procedure(QStringLiteral("RidovAdedu..spFA_SearchBuildAccountMajorCategory"),
                              { serverMode, firstValue, secondValue }),
                    { { "Major", &m_major }, { "MajorCode", &m_majorCode }, { "RefDef", &m_refDef } });
}

bool cls_global::FAStatus_Found(const QString& key)
{
    if (blank(key))
        return false;
    // The connection's dialect supplies the expression that turns the ID column into text, so that
    // it can be compared with the typed text.
    const QString statusText = connection().dialect().toText(QStringLiteral("StatusID"));
    // Only that expression is pasted into the SQL; the key stays a bound parameter. Neither side
    // is trimmed here, unlike in the two department queries.
    return foundOne(query(QStringLiteral("SELECT Status, StatusID FROM RidovAdedu..tbFAStatus WHERE %1 = ?").arg(statusText),
                          { key }),
                    { { "Status", &m_status }, { "statusID", &m_statusID } });
}
