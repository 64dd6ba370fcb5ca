/*
 * Fills a test database with a small fixed set of accounts, categories, items, register rows,
 * suppliers, store items and people, and counts the rows of a table. The codes refer to one
 * another across tables, so a lookup can be followed from a register row to its item and on to the
 * account, major category and unit. Beside complete rows stand others with NULLs, inactive flags
 * or codes that lead nowhere, which give a lookup its empty and failing cases. A changed row
 * reaches every test that seeds this data.
 */
#include "support/lookup_data.h"

namespace testsupport {

// Call it once, on tables that do not hold these codes yet: the inserts are plain, so a second
// call would add the same codes again or fail on a unique key. Among the people, E1 has password
// rows for FA and 56, so a join on the employee code alone returns E1 twice; E2 has an employee
// row but no password row, and E3 and E4 have a password row but no employee row.
void seedLookupData(db::Connection& c)
{
    // Register row 1 points to item 9, which has account 106, major category 00001 and unit 1
    // (PIECE), so each step finds a row. Its own life is 3 while account 106 says 5, which shows
    // whose life a lookup returned. Row 2 leads to item 10, whose unit 99 has no row, and row 4 to
    // item NOPE, which is missing. The unit with ID BOX is named CARTON while unit 2 is named BOX,
    // so searching by ID and by name gives different answers. Foreign keys on such columns would
    // reject this data.
    const QStringList statements{
        // Accounts: 106 with life and scheme, 107 with neither, 108 a fractional life, 109 without a name.
        "INSERT INTO tbFACategory (CategoryID, Category, Life, DepRMode, Active, NonDepreciable) "
        "VALUES ('106', 'OFFICE EQUIPMENT', 5, 'DB', 1, 1)",
        "INSERT INTO tbFACategory (CategoryID, Category, Life, DepRMode, Active, NonDepreciable) "
        "VALUES ('107', 'IT EQUIPMENT', NULL, NULL, 1, NULL)",
        "INSERT INTO tbFACategory (CategoryID, Category, Life, Active, NonDepreciable) VALUES ('108', 'LAND', 2.5, 0, 0)",
        "INSERT INTO tbFACategory (CategoryID, Category) VALUES ('109', NULL)",
        // Major categories and their links (the 106-00012 link is inactive).
        "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account, FK) VALUES ('00001', 'FURNITURE', 1, '106', '0010600001')",
        "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES ('00002', 'COMPUTERS', 1, '107')",
        "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES ('00012', 'PRINTERS', 1, NULL)",
        "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES ('40000', 'VEHICLES', 0, NULL)",
        "INSERT INTO tbFAAccountMajorCategory (FK, RefDef, AccountCode, MajorCode, Active) VALUES ('10600001', '10600001', '106', '00001', 1)",
        "INSERT INTO tbFAAccountMajorCategory (FK, RefDef, AccountCode, MajorCode, Active) VALUES ('10700002', '10700002', '107', '00002', 1)",
        "INSERT INTO tbFAAccountMajorCategory (FK, RefDef, AccountCode, MajorCode, Active) VALUES ('10700012', '10700012', '107', '00012', 1)",
        "INSERT INTO tbFAAccountMajorCategory (FK, RefDef, AccountCode, MajorCode, Active) VALUES ('10600012', '10600012', '106', '00012', 0)",
        // Units: 'BOX' is an ID of its own as well as the end of two names.
        "INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('1', 'PIECE', 1)",
        "INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('2', 'BOX', 1)",
        "INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('3', 'PER BOX', 0)",
        "INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('BOX', 'CARTON', 1)",
        // Items: 9 complete, 10 with NULLs and a unit that does not exist, 11 inactive without an account.
        "INSERT INTO tbFAMaster (ItemCode, Item, Specification, AcctCode, MajorCode, UomID, ItemType, Active, LaborCost, Model) "
        "VALUES ('9', 'OFFICE CHAIR', 'ERGONOMIC', '106', '00001', '1', '1', 1, 150, 'X1')",
        "INSERT INTO tbFAMaster (ItemCode, Item, Specification, AcctCode, MajorCode, UomID, ItemType, Active) "
        "VALUES ('10', 'LAPTOP', NULL, '107', '00002', '99', NULL, 1)",
        "INSERT INTO tbFAMaster (ItemCode, Item, ItemType, Active) VALUES ('11', 'OLD DESK', '2', 0)",
        // Register rows: 1 complete, 2 with NULL values, 3 of an item without an account, 4 of a missing item.
        "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, DepreMonthly, Life) VALUES ('1', '41', '9', 100.5, 3)",
        "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, DepreMonthly, Life) VALUES ('2', '7', '10', NULL, NULL)",
        "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Life) VALUES ('3', NULL, '11', 0)",
        "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID) VALUES ('4', '', 'NOPE')",
        // Departments (2 inactive) and a section.
        "INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('1', 'RADIOLOGY', 1)",
        "INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('2', 'PHARMACY', 0)",
        "INSERT INTO tbFADepartment (DeptID, Department, PDeptID, Status) VALUES ('7', 'X-RAY', '1', 1)",
        // Suppliers: two names starting alike, one without a name.
        "INSERT INTO tbFASupplier (SupplierID, SupplierName, Address1, Address2, Address3, TelNum, FaxNo, SupplierType, Status) "
        "VALUES ('1', 'ACME TRADING', 'LINE ONE', 'LINE TWO', 'LINE THREE', '555-0101', '555-0102', 'R', '1')",
        "INSERT INTO tbFASupplier (SupplierID, SupplierName, Status) VALUES ('2', 'ACME SUPPLY', NULL)",
        "INSERT INTO tbFASupplier (SupplierID, SupplierName) VALUES ('3', NULL)",
        // The store.
        "INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, ItemDesc, GLCode, UnitOfMeasureID, UnitCost, ItemStatus) "
        "VALUES ('S1', 'GLOVES', 'LATEX', '106', 'BX', 12.5, 1)",
        "INSERT INTO Inventory.tbinvunitofmeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('BX', 'STORE BOX', 1)",
        // Employees and the program's users.
        "INSERT INTO tbHRDepartment (DepartmentCode, Department) VALUES ('HR1', 'NURSING')",
        "INSERT INTO tbHRPosition (PositionCode, Position) VALUES ('P1', 'HEAD NURSE')",
        "INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode, DepartmentCode, PositionCode) "
        "VALUES ('E1', 'CRUZ', 'ANA', 'B', '1', '1', 'P1')",
        "INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode, DepartmentCode, PositionCode) "
        "VALUES ('E2', 'REYES', 'BEN', NULL, '0', NULL, NULL)",
        "INSERT INTO PASSWORD.TBPASSWORDMAIN (EMPLOYEEID, DepartmentID, right_code1, right_code2, LastName, FirstName, MiddleName) "
        "VALUES ('E1', 'FA', 'A', 'A', 'CRUZ', 'ANA', 'B')",
        "INSERT INTO PASSWORD.TBPASSWORDMAIN (EMPLOYEEID, DepartmentID, right_code1, right_code2, LastName, FirstName, MiddleName) "
        "VALUES ('E1', '56', 'A', 'A', 'CRUZ', 'ANA', 'B')",
        "INSERT INTO PASSWORD.TBPASSWORDMAIN (EMPLOYEEID, DepartmentID, right_code1, LastName, FirstName) "
        "VALUES ('E3', 'LAB', 'F', 'SANTOS', 'CARL')",
        "INSERT INTO PASSWORD.TBPASSWORDMAIN (EMPLOYEEID, DepartmentID, right_code1, LastName, FirstName) "
        "VALUES ('E4', 'FA', 'F', 'SANTOS', 'DINA')",
        // Budget classes and the status list.
        "INSERT INTO tbFABudgetClass (BudgetClassID, BudgetClass) VALUES ('1', 'CAPITAL OUTLAY')",
        "INSERT INTO tbFABudgetClass (BudgetClassID, BudgetClass) VALUES ('2', 'CAPITAL GRANT')",
        "INSERT INTO tbFAStatus (StatusID, Status) VALUES (1, 'ACTIVE')",
        "INSERT INTO tbFAStatus (StatusID, Status) VALUES (2, 'DISPOSED')",
    };
    // One statement per call, in list order. No transaction is opened here, so when an insert
    // throws, the rows before it stay unless the caller rolls them back.
    for (const QString& s : statements)
        c.execute(s);
}

// The table name is put into the SQL text because a placeholder can stand for a value but not for
// a table, so pass only names written in the test itself. A qualified name such as
// Inventory.tbInvMaster goes in as it is. If tbFAMaster was empty before seedLookupData, it gives
// 3 afterwards.
int rowCount(db::Connection& conn, const QString& table)
{
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

} // namespace testsupport
