#pragma once
// The found-style look-up object: each member looks one typed code up and,
// when exactly one record answers, keeps its name and ID (for suppliers the
// whole address block) and says True. Zero or several rows say False and
// change nothing, so the properties hold the last successful look-up of each
// kind. The program shares one instance, gLookup().
#include <QString>

class cls_global {
public:
    // Kept for callers; nothing in the object uses it.
    QString RightsID;

    bool Employee_Found(const QString& key);
    // The second text is not used (callers pass program setting "16").
    bool Department_Found(const QString& code, const QString& settingValue = QString());
    bool PDepartment_Found(const QString& key);
    bool MasterDepartment_Found(const QString& key);
    bool Item_Found(const QString& key);
    bool MasterItem_Found(const QString& key);
    bool UOM_Found(const QString& key);
    bool Supplier_Found(const QString& key);
    bool BudgetClass_Found(const QString& key);
    bool FAUser_Found(const QString& key);
    bool Account_Found(const QString& accountCode);
    // Mode "1" asks the server's look-up mode 5, mode "2" its mode 6; any
    // other mode answers False.
    bool MajorCategory_Found(const QString& mode, const QString& firstValue, const QString& secondValue);
    bool FAStatus_Found(const QString& key);

    const QString& Employee() const { return m_employee; }
    const QString& EmployeeID() const { return m_employeeID; }
    const QString& department() const { return m_department; }
    const QString& DepartmentID() const { return m_departmentID; }
    const QString& pDepartment() const { return m_pDepartment; }
    const QString& pDepartmentID() const { return m_pDepartmentID; }
    const QString& MasterDepartment() const { return m_masterDepartment; }
    const QString& Masterdepartmentid() const { return m_masterDepartmentID; }
    const QString& item() const { return m_item; }
    const QString& ItemID() const { return m_itemID; }
    const QString& MasterItem() const { return m_masterItem; }
    const QString& MasterItemID() const { return m_masterItemID; }
    const QString& Uom() const { return m_uom; }
    const QString& UomID() const { return m_uomID; }
    const QString& Supplier() const { return m_supplier; }
    const QString& supplierID() const { return m_supplierID; }
    const QString& Address1() const { return m_address1; }
    const QString& Address2() const { return m_address2; }
    const QString& Address3() const { return m_address3; }
    const QString& TelNum() const { return m_telNum; }
    const QString& FaxNum() const { return m_faxNum; }
    const QString& suppliertype() const { return m_supplierType; }
    const QString& SupplierStatus() const { return m_supplierStatus; }
    const QString& BudgetClass() const { return m_budgetClass; }
    const QString& BudgetClassID() const { return m_budgetClassID; }
    const QString& FAUser() const { return m_faUser; }
    const QString& FAUserID() const { return m_faUserID; }
    const QString& Account() const { return m_account; }
    const QString& AccountCode() const { return m_accountCode; }
    const QString& Major() const { return m_major; }
    const QString& MajorCode() const { return m_majorCode; }
    const QString& RefDef() const { return m_refDef; }
    const QString& Status() const { return m_status; }
    const QString& statusID() const { return m_statusID; }

private:
    QString m_employee, m_employeeID;
    QString m_department, m_departmentID;
    QString m_pDepartment, m_pDepartmentID;
    QString m_masterDepartment, m_masterDepartmentID;
    QString m_item, m_itemID;
    QString m_masterItem, m_masterItemID;
    QString m_uom, m_uomID;
    QString m_supplier, m_supplierID, m_address1, m_address2, m_address3, m_telNum, m_faxNum, m_supplierType,
        m_supplierStatus;
    QString m_budgetClass, m_budgetClassID;
    QString m_faUser, m_faUserID;
    QString m_account, m_accountCode;
    QString m_major, m_majorCode, m_refDef;
    QString m_status, m_statusID;
};
