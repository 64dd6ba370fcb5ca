// The master files (account codes, units of measure, departments and
// sections, major categories and their account links, suppliers, the item
// master), the asset register with its received-units table, the two status
// lists, the store's tables of the Inventory database that the program reads,
// and the department and supplier views over the master files.
#include "server/schema.h"

namespace {

server::SchemaRegistrar lookupsSchema("lookups", 20, [](server::SchemaBuilder& b) {
    // ---- master files ---------------------------------------------------

    // Account codes. The code is typed by the user; Life is in years and may
    // hold a fraction; PropertyCount is the last property-number series issued
    // under the account. Active and NonDepreciable are 1/0 flags (NULL: off).
    b.table(QStringLiteral("tbFACategory"),
            QStringLiteral("CategoryID VARCHAR(20) NOT NULL PRIMARY KEY, "
                           "Category VARCHAR(150), "
                           "Life NUMERIC, "
                           "DepRMode VARCHAR(2), "
                           "Salval NUMERIC(19,4), "
                           "Active INTEGER, "
                           "PropertyCount INTEGER, "
                           "NonDepreciable INTEGER, "
                           "note TEXT"));

    // Units of measure: whole-number codes kept as text; Status 1 active.
    b.table(QStringLiteral("tbFAUnitOfMeasure"),
            QStringLiteral("UnitOfMeasureID VARCHAR(20) NOT NULL PRIMARY KEY, "
                           "UnitOfMeasure VARCHAR(100), "
                           "Status INTEGER"));

    // Departments; their codes are what assets and documents store as their
    // department (vw_department.Code).
    b.table(QStringLiteral("tbFAParentDepartment"),
            QStringLiteral("PDeptID VARCHAR(20) NOT NULL PRIMARY KEY, "
                           "PDept VARCHAR(150), "
                           "PDeptHeadID VARCHAR(20), "
                           "Status INTEGER, "
                           "PayrollDeptID VARCHAR(20)"));

    // Sections, each under its department (PDeptID).
    b.table(QStringLiteral("tbFADepartment"),
            QStringLiteral("DeptID VARCHAR(20) NOT NULL PRIMARY KEY, "
                           "Department VARCHAR(150), "
                           "DeptHeadID VARCHAR(20), "
                           "PDeptID VARCHAR(20), "
                           "Status INTEGER, "
                           "PayrollSecID VARCHAR(20)"));
    b.index(QStringLiteral("ix_tbFADepartment_pdept"), QStringLiteral("tbFADepartment"), QStringLiteral("PDeptID"));

    // Major categories: five-digit codes ("00001"); Account is the category's
    // own account code, FK the account and major codes run together.
    b.table(QStringLiteral("tbFAMajorCategory"),
            QStringLiteral("MajorCode VARCHAR(10) NOT NULL PRIMARY KEY, "
                           "Major VARCHAR(150), "
                           "Active INTEGER, "
                           "Account VARCHAR(20), "
                           "FK VARCHAR(40)"));
    b.index(QStringLiteral("ix_tbFAMajorCategory_account"), QStringLiteral("tbFAMajorCategory"), QStringLiteral("Account"));

    // Links between account codes and major categories: one per pair.
    b.table(QStringLiteral("tbFAAccountMajorCategory"),
            QStringLiteral("FK VARCHAR(40), "
                           "RefDef VARCHAR(40), "
                           "AccountCode VARCHAR(20) NOT NULL, "
                           "MajorCode VARCHAR(10) NOT NULL, "
                           "Active INTEGER"));
    b.index(QStringLiteral("ux_tbFAAccountMajorCategory_pair"), QStringLiteral("tbFAAccountMajorCategory"),
            QStringLiteral("AccountCode, MajorCode"), true);
    b.index(QStringLiteral("ix_tbFAAccountMajorCategory_major"), QStringLiteral("tbFAAccountMajorCategory"),
            QStringLiteral("MajorCode"));
    b.index(QStringLiteral("ix_tbFAAccountMajorCategory_fk"), QStringLiteral("tbFAAccountMajorCategory"),
            QStringLiteral("FK"));

    // Suppliers; every column is text. SupplierType R, O or M; Status "1"
    // active, "0" inactive, NULL listed as active.
    b.table(QStringLiteral("tbFASupplier"),
            QStringLiteral("SupplierID VARCHAR(20) NOT NULL PRIMARY KEY, "
                           "SupplierName VARCHAR(150), "
                           "Address1 VARCHAR(150), "
                           "Address2 VARCHAR(150), "
                           "Address3 VARCHAR(150), "
                           "TelNum TEXT, "
                           "FaxNo TEXT, "
                           "SupplierType VARCHAR(1), "
                           "Status VARCHAR(1), "
                           "ContactPerson VARCHAR(100), "
                           "TIN VARCHAR(50)"));

    // The item master. Codes are whole numbers kept as text (an item taken
    // over from the store keeps the store's ID); ItemType "1" fixed asset,
    // "2" materials and spare parts; Active 1/0.
    b.table(QStringLiteral("tbFAMaster"),
            QStringLiteral("ItemCode VARCHAR(20) NOT NULL PRIMARY KEY, "
                           "Item VARCHAR(255), "
                           "Specification TEXT, "
                           "AcctCode VARCHAR(20), "
                           "MajorCode VARCHAR(10), "
                           "UomID VARCHAR(20), "
                           "ItemType VARCHAR(1), "
                           "Active INTEGER, "
                           "UnitCost NUMERIC(19,4), "
                           "Quantity NUMERIC, "
                           "LaborCost NUMERIC(19,4), "
                           "BrandName VARCHAR(100), "
                           "Manufacturer VARCHAR(100), "
                           "Model VARCHAR(100), "
                           "onhand INTEGER, "
                           "sequence INTEGER, "
                           "Life INTEGER, "
                           "UserID VARCHAR(20), "
                           "TransDate DATE"));
    b.index(QStringLiteral("ix_tbFAMaster_acct"), QStringLiteral("tbFAMaster"), QStringLiteral("AcctCode"));
    b.index(QStringLiteral("ix_tbFAMaster_major"), QStringLiteral("tbFAMaster"), QStringLiteral("MajorCode"));

    // Budget classes offered by the code look-up list and its single look-up.
    b.table(QStringLiteral("tbFABudgetClass"),
            QStringLiteral("BudgetClassID VARCHAR(10) NOT NULL PRIMARY KEY, "
                           "BudgetClass VARCHAR(100)"));

    // ---- the asset register --------------------------------------------

    // One row per unit. RecordNumber is a whole number kept as text and is
    // the key, so two workstations can never store the same number. Flags are
    // 1/0 with NULL read as 0; FAStat is a code of tbFAAssetStatus. Life is
    // in years and keeps a fraction as typed. DRNum (delivery receipt), UomID
    // (the unit of measure received) and KeyNum (the received line's key in
    // tbFAMasterDepartment) are receiving details of the unit. PostedBy is the
    // user whose acknowledgement posted the unit. Numbers come from the
    // counter of tbFARecordNumber.
    b.table(QStringLiteral("tbFAAssetManager"),
            QStringLiteral("RecordNumber VARCHAR(20) NOT NULL PRIMARY KEY, "
                           "PropNum VARCHAR(100), "
                           "PropertySeries VARCHAR(20), "
                           "CANum VARCHAR(50), "
                           "PONum VARCHAR(50), "
                           "RIVNum VARCHAR(50), "
                           "ItemID VARCHAR(20), "
                           "RequestedItem TEXT, "
                           "Quantity NUMERIC, "
                           "Cancelled INTEGER, "
                           "Posted INTEGER, "
                           "TransDate TIMESTAMP, "
                           "DateAcquired DATE, "
                           "WarrantyStart DATE, "
                           "WarrantyEnd DATE, "
                           "EmpID VARCHAR(20), "
                           "DeptID VARCHAR(20), "
                           "SectionID VARCHAR(20), "
                           "Location VARCHAR(255), "
                           "Remarks TEXT, "
                           "accountcode VARCHAR(20), "
                           "MajorCategory VARCHAR(10), "
                           "UnitCost NUMERIC(19,4), "
                           "PropSerial VARCHAR(100), "
                           "SupplierID VARCHAR(20), "
                           "IVNum VARCHAR(50), "
                           "Life NUMERIC, "
                           "DepreMonthly NUMERIC(19,4), "
                           "DateFullDepre DATE, "
                           "SalvageValue NUMERIC(19,4), "
                           "IsRetired INTEGER, "
                           "RetirementDate DATE, "
                           "RetiredAmount NUMERIC(19,4), "
                           "FAStat VARCHAR(5), "
                           "isRepair INTEGER, "
                           "ModelNum VARCHAR(100), "
                           "brandName VARCHAR(100), "
                           "TextDepartment VARCHAR(150), "
                           "DRNum VARCHAR(50), "
                           "KeyNum VARCHAR(30), "
                           "UomID VARCHAR(20), "
                           "PostedBy VARCHAR(20), "
                           // Raised by every edit of a posted unit (docversion::claim).
                           "RowVersion INTEGER DEFAULT 0"));
    b.index(QStringLiteral("ix_tbFAAssetManager_propnum"), QStringLiteral("tbFAAssetManager"), QStringLiteral("PropNum"));
    // No two assets of the register share a property number; assets not yet
    // numbered (NULL or blank) are left out.
    b.uniqueIndexWhere(QStringLiteral("ux_tbFAAssetManager_propnum"), QStringLiteral("tbFAAssetManager"),
                       QStringLiteral("PropNum"), QStringLiteral("PropNum IS NOT NULL AND TRIM(PropNum) <> ''"));
    b.index(QStringLiteral("ix_tbFAAssetManager_item"), QStringLiteral("tbFAAssetManager"), QStringLiteral("ItemID"));
    b.index(QStringLiteral("ix_tbFAAssetManager_dept"), QStringLiteral("tbFAAssetManager"), QStringLiteral("DeptID"));
    b.index(QStringLiteral("ix_tbFAAssetManager_emp"), QStringLiteral("tbFAAssetManager"), QStringLiteral("EmpID"));
    b.index(QStringLiteral("ix_tbFAAssetManager_canum"), QStringLiteral("tbFAAssetManager"), QStringLiteral("CANum"));
    b.index(QStringLiteral("ix_tbFAAssetManager_transdate"), QStringLiteral("tbFAAssetManager"), QStringLiteral("TransDate"));
    // The yearly property series counts the rows acquired in a year.
    b.index(QStringLiteral("ix_tbFAAssetManager_dateacquired"), QStringLiteral("tbFAAssetManager"), QStringLiteral("DateAcquired"));

    // Posted units of one item received on one order for one department.
    b.table(QStringLiteral("tbFAMasterDepartment"),
            QStringLiteral("KeyNum VARCHAR(30) NOT NULL PRIMARY KEY, "
                           "PONum VARCHAR(50), "
                           "RIVNum VARCHAR(50), "
                           "CANum VARCHAR(50), "
                           "Itemcode VARCHAR(20), "
                           "DepartmentID VARCHAR(20), "
                           "Quantity NUMERIC, "
                           "UnitCost NUMERIC(19,4), "
                           "DateReceived DATE, "
                           "Specification TEXT, "
                           "WarrantyBDate DATE, "
                           "WarrantyEDate DATE"));
    b.index(QStringLiteral("ix_tbFAMasterDepartment_line"), QStringLiteral("tbFAMasterDepartment"),
            QStringLiteral("PONum, DepartmentID, Itemcode"));
    b.index(QStringLiteral("ix_tbFAMasterDepartment_canum"), QStringLiteral("tbFAMasterDepartment"),
            QStringLiteral("CANum"));

    // ---- status lists ---------------------------------------------------

    // Asset statuses at inventory count; '0' is the status of every posted asset.
    b.table(QStringLiteral("tbFAAssetStatus"),
            QStringLiteral("FAStatID VARCHAR(5) NOT NULL PRIMARY KEY, "
                           "FAStatus VARCHAR(100)"));
    b.seed(QStringLiteral("tbFAAssetStatus"), { "FAStatID", "FAStatus" }, { { "0", "SERVICEABLE" } });

    // The code list of the status look-up and the code look-up window.
    b.table(QStringLiteral("tbFAStatus"),
            QStringLiteral("StatusID INTEGER NOT NULL PRIMARY KEY, "
                           "Status VARCHAR(100)"));

    // ---- the store (database Inventory), read only ---------------------

    b.table(QStringLiteral("Inventory.tbInvMaster"),
            QStringLiteral("ItemID VARCHAR(20) NOT NULL PRIMARY KEY, "
                           "ItemName VARCHAR(255), "
                           "ItemDesc TEXT, "
                           "GLCode VARCHAR(20), "
                           "UnitOfMeasureID VARCHAR(20), "
                           "UnitCost NUMERIC(19,4), "
                           "ItemStatus INTEGER"));
    b.table(QStringLiteral("Inventory.tbInvSupplier"),
            QStringLiteral("SupplierID VARCHAR(20) NOT NULL PRIMARY KEY, "
                           "SupplierName VARCHAR(150)"));
    b.table(QStringLiteral("Inventory.tbinvunitofmeasure"),
            QStringLiteral("UnitOfMeasureID VARCHAR(20) NOT NULL PRIMARY KEY, "
                           "UnitOfMeasure VARCHAR(100), "
                           "Status INTEGER"));
    b.table(QStringLiteral("Inventory.tbInvTerms"),
            QStringLiteral("TermsID VARCHAR(10) NOT NULL PRIMARY KEY, "
                           "Terms VARCHAR(100)"));
    b.table(QStringLiteral("Inventory.tbinvCurrency"),
            QStringLiteral("CurrencyID VARCHAR(10) NOT NULL PRIMARY KEY, "
                           "Currency VARCHAR(50), "
                           "ValueInPeso NUMERIC(19,4)"));
    b.table(QStringLiteral("Inventory.tbInvApprovedBy"),
            QStringLiteral("Name VARCHAR(100) NOT NULL PRIMARY KEY"));
    b.table(QStringLiteral("Inventory.tbInvLocation"),
            QStringLiteral("LocationID VARCHAR(20) NOT NULL PRIMARY KEY, "
                           "Location VARCHAR(150)"));
    b.table(QStringLiteral("Inventory.tbInvRRHeader"),
            QStringLiteral("RRNumber VARCHAR(50) NOT NULL PRIMARY KEY, "
                           "TransDate TIMESTAMP, "
                           "LocationId VARCHAR(20), "
                           "SupplierID VARCHAR(20), "
                           "PONumber VARCHAR(50)"));
    b.index(QStringLiteral("ix_tbInvRRHeader_transdate"), QStringLiteral("Inventory.tbInvRRHeader"),
            QStringLiteral("TransDate"));
    b.table(QStringLiteral("Inventory.tbInvPettyJobOrder"),
            QStringLiteral("RecordNumber INTEGER NOT NULL PRIMARY KEY, "
                           "PONumber VARCHAR(50), "
                           "RIVNumber VARCHAR(50), "
                           "Requisitioner VARCHAR(100), "
                           "Supplier VARCHAR(20), "
                           "PODate DATE, "
                           "Details TEXT, "
                           "InvoiceNum VARCHAR(50), "
                           "DRNumber VARCHAR(50), "
                           "DRDate DATE, "
                           "TermsID VARCHAR(10)"));
    b.index(QStringLiteral("ix_tbInvPettyJobOrder_po"), QStringLiteral("Inventory.tbInvPettyJobOrder"),
            QStringLiteral("PONumber"));

    // ---- views ----------------------------------------------------------

    // Departments as every window names them: the master file's departments,
    // active or not, so that a stored code always finds its name.
    b.view(QStringLiteral("vw_department"),
           QStringLiteral("SELECT PDeptID AS Code, PDept AS Description FROM tbFAParentDepartment"));

    // Suppliers as orders, receiving and the supplier window read them: the
    // supplier master file, every status (a NULL status stays NULL).
    b.view(QStringLiteral("vw_supplier"),
           QStringLiteral("SELECT SupplierID, SupplierName, Address1, Address2, Address3, ContactPerson, "
                          "TelNum, FaxNo, SupplierType, Status, TIN FROM tbFASupplier"));
});

} // namespace
