/*
 * Fills the tables behind the pick lists inside one transaction, committed after the last insert.
 * Each group of rows goes through one helper, which runs the statement once per row with bound
 * values. The rows refer to each other by code across tables, and several are left inactive,
 * unposted, null or without a match on purpose of contrast, so changing one code or flag can
 * change what several look-ups return.
 */
#include "support/picklist_data.h"

#include <QDate>

namespace testsupport {

namespace {
// Values are bound by position, so each inner list needs as many entries as the statement has
// question marks, in column order. An empty list runs nothing.
void rows(db::Connection& c, const QString& insert, const QList<QVariantList>& values)
{
    for (const QVariantList& v : values)
        c.execute(insert, v);
}
// An invalid QVariant, bound where a row has no value for a column. It is distinct from the empty
// strings used in some rows below.
const QVariant null;
} // namespace

void seedPickListData(db::Connection& c)
{
    db::Transaction t(c);
    // These codes match no employee below: employees carry D01 or D02, which are found in
    // tbFAParentDepartment instead, so the two department tables give different results.
    rows(c, "INSERT INTO tbHRDepartment (DepartmentCode, Department) VALUES (?, ?)",
         { { "H1", "HR RADIOLOGY" }, { "H2", "HR PHARMACY" } });
    // The apostrophe in O'NEIL needs no doubling because it travels as a bound value; a look-up
    // that builds its SQL from text would have to double it.
    rows(c, "INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode, DepartmentCode) "
            "VALUES (?, ?, ?, ?, ?, ?)",
         { { "E001", "DELA CRUZ", "JUAN", "M", "1", "D01" },
           { "E002", "SANTOS", "MARIA", "L", "1", "D02" },
           { "E003", "REYES", "PEDRO", "Q", "0", "D01" },
           { "E004", "O'NEIL", "ANNA", null, "1", "D02" } });
    // D02 has no head, so an inner join to the employees on PDeptHeadID drops it, while D03 has a
    // head but status 0.
    rows(c, "INSERT INTO tbFAParentDepartment (PDeptID, PDept, PDeptHeadID, Status) VALUES (?, ?, ?, ?)",
         { { "D01", "RADIOLOGY", "E001", 1 }, { "D02", "PHARMACY", null, 1 }, { "D03", "NURSING", "E002", 0 } });
    // S04 has an empty parent code rather than a null one, so it joins to no parent department,
    // and a test for IS NULL does not find it.
    rows(c, "INSERT INTO tbFADepartment (DeptID, Department, PDeptID, Status) VALUES (?, ?, ?, 1)",
         { { "S01", "X-RAY", "D01" }, { "S02", "ULTRASOUND", "D01" }, { "S03", "DISPENSING", "D02" }, { "S04", "GENERAL", "" } });
    rows(c, "INSERT INTO tbcsectioncode (Code, Description) VALUES (?, ?)", { { "P01", "PAYROLL A" }, { "P02", "PAYROLL B" } });
    rows(c, "INSERT INTO tbFACategory (CategoryID, Category, Life, Active) VALUES (?, ?, ?, ?)",
         { { "101", "MEDICAL EQUIPMENT", 5, 1 }, { "102", "FURNITURE", 10, 0 } });
    // For IMAGING, FK is the account followed by the major code: 101 and 00001 give 10100001.
    // ORPHAN points at account 999, which has no row in tbFACategory.
    rows(c, "INSERT INTO tbFAMajorCategory (MajorCode, Major, Account, FK, Active) VALUES (?, ?, ?, ?, 1)",
         { { "00001", "IMAGING", "101", "10100001" }, { "00002", "ORPHAN", "999", "" } });
    rows(c, "INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES (?, ?, ?)",
         { { "1", "UNIT", 1 }, { "2", "BOX", 1 }, { "3", "OLD PACK", 0 } });
    rows(c, "INSERT INTO Inventory.tbinvunitofmeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES (?, ?, ?)",
         { { "I1", "PIECE", 1 }, { "I2", "REAM", 0 } });
    // Item 2 lacks a specification, major code and cost, and item 4 lacks an item type, so
    // comparisons on those columns leave them out unless nulls are handled. Item 3 is inactive,
    // and so is its account 102.
    rows(c, "INSERT INTO tbFAMaster (ItemCode, Item, Specification, AcctCode, MajorCode, UomID, ItemType, Active, UnitCost) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
         { { "1", "X-RAY MACHINE", "500mA", "101", "00001", "1", "1", 1, 100000 },
           { "2", "SYRINGE PUMP", null, "101", null, "2", "2", 1, null },
           { "3", "OLD CHAIR", "wood", "102", null, "1", "1", 0, 500 },
           { "4", "MONITOR", "17 inch", "101", "00001", "1", null, 1, 250 } });
    rows(c, "INSERT INTO Inventory.tbInvMaster (ItemID, ItemName) VALUES (?, ?)", { { "INV1", "BOND PAPER" }, { "INV2", "BALLPEN" } });
    // The two suppliers differ in both type and status code, and SUP2 has no address or telephone,
    // so text joined from those columns must cope with nulls.
    rows(c, "INSERT INTO tbFASupplier (SupplierID, SupplierName, Address1, Address2, Address3, TelNum, FaxNo, SupplierType, Status) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
         { { "SUP1", "ACME MEDICAL", "1 MAIN ST", "QUEZON", "METRO", "555-1", "555-2", "R", "1" },
           { "SUP2", "BETA TRADING", null, null, null, null, null, "M", "A" } });
    rows(c, "INSERT INTO Inventory.tbInvSupplier (SupplierID, SupplierName) VALUES (?, ?)", { { "IS1", "STORE SUPPLIER" } });
    // Each asset differs from PN-001 in some way that a filter can catch. With EmpID E001, FAStat
    // 0, isRepair = 0 and Posted 1, only PN-001 and PN-006 remain: PN-002 has a null isRepair,
    // which does not equal 0. An inner join to tbFAMaster then drops PN-006 as well, because item
    // 99 does not exist.
    rows(c, "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, EmpID, DeptID, FAStat, isRepair, Posted) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
         { { "1", "PN-001", "1", "E001", "D01", "0", 0, 1 },
           { "2", "PN-002", "2", "E001", "D01", "0", null, 1 },
           { "3", "PN-003", "1", "E002", "D02", "1", 0, 1 },
           { "4", "PN-004", "4", "E001", "D01", null, 0, 0 },
           { "5", "PN-005", "1", "E001", "D01", "0", 1, 1 },
           { "6", "PN-006", "99", "E001", "D01", "0", 0, 1 } });
    // DeptTo holds a supplier's code where RepairType is 1 and a department's where it is 0.
    // PN-003 has two posted rows, so the later one by date is serial 5 of 5 March, not serial 4 of
    // 2 March. Serial 1 names D09 and E009, which differ from the register's D01 and E001 for
    // PN-001.
    rows(c, "INSERT INTO tbFAAssetRepair (Serial, PropNum, DeptFrom, EmpFrom, DeptTo, RepairType, Posted, cancelled, Remarks, "
            "Reason, TransferDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
         { { "1", "PN-001", "D09", "E009", null, null, null, null, "NO POWER", null, null },
           { "2", "PN-002", "D01", "E001", null, null, null, 1, "CANCELLED ONE", null, null },
           { "3", "PN-005", "D01", "E001", "SUP1", "1", 1, null, "OUT", "BROKEN TUBE", QDate(2026, 3, 1) },
           { "4", "PN-003", "D02", "E002", "D01", "0", 1, 0, "IN HOUSE", null, QDate(2026, 3, 2) },
           { "5", "PN-003", "D02", "E002", "SUP1", "1", 1, 0, "OUT AGAIN", "NOISY", QDate(2026, 3, 5) } });
    rows(c, "INSERT INTO tbFAAssetTransfer (Serial, PropNum, posted, RequestedBy) VALUES (?, ?, ?, ?)",
         { { "1", "PN-002", null, "E001" }, { "2", "PN-001", null, "" }, { "3", "PN-004", 1, "E001" } });
    rows(c, "INSERT INTO tbFAAssetForList (Col1, UserID) VALUES (?, ?)", { { "PN-003", "E001" } });
    // The codes are text, so they sort as 1, 10, 2. The last row's description is itself 1, which
    // is also the first row's code, so matching on the wrong column picks another row.
    rows(c, "INSERT INTO tbFAAssetStatus (FAStatID, FAStatus) VALUES (?, ?)",
         { { "1", "UNSERVICEABLE" }, { "10", "FOR DISPOSAL" }, { "2", "1" } });
    rows(c, "INSERT INTO tbFAStatus (StatusID, Status) VALUES (?, ?)", { { 1, "ACTIVE" }, { 2, "INACTIVE" } });
    rows(c, "INSERT INTO periods (Period, pd_start, pd_end) VALUES (?, ?, ?)",
         { { "2025-12", QDate(2025, 12, 1), QDate(2025, 12, 31) }, { "2026-01", QDate(2026, 1, 1), QDate(2026, 1, 31) } });
    // E001 has two rows, one per department, so a join on EMPLOYEEID alone returns that employee
    // twice. E003 has none.
    rows(c, "INSERT INTO PASSWORD.TBPASSWORDMAIN (EMPLOYEEID, DepartmentID, LastName, FirstName, MiddleName) VALUES (?, ?, ?, ?, ?)",
         { { "E001", "FA", "Dela Cruz", "Juan", "M" }, { "E001", "56", "Dela Cruz", "Juan", "M" },
           { "E002", "XX", "Santos", "Maria", "L" }, { "E004", "FA", "O'Neil", "Anna", null } });
    // NOSUCH has no row in tbInvSupplier, so JO-200 stays in a list only with an outer join.
    rows(c, "INSERT INTO Inventory.tbInvPettyJobOrder (RecordNumber, PONumber, RIVNumber, Requisitioner, Supplier) VALUES (?, ?, ?, ?, ?)",
         { { 1, "JO-100", "PR-1", "DR. A", "IS1" }, { 2, "JO-200", "PR-2", "DR. B", "NOSUCH" } });
    // RR-1 carries a time of 9:30, so comparing TransDate with the bare date 2026-02-01 misses it;
    // RR-2 falls at midnight and has no supplier.
    rows(c, "INSERT INTO Inventory.tbInvRRHeader (RRNumber, TransDate, SupplierID, PONumber) VALUES (?, ?, ?, ?)",
         { { "RR-1", QDateTime(QDate(2026, 2, 1), QTime(9, 30)), "IS1", "PO-9" }, { "RR-2", QDateTime(QDate(2026, 2, 3), QTime(0, 0)), null, null } });
    // CA-1 appears twice, as RR and as RET, so CANum identifies one row only together with
    // transType.
    rows(c, "INSERT INTO tbFACAHeader (CANum, IVNum, supplierID, CAStatus, transType) VALUES (?, ?, ?, ?, ?)",
         { { "CA-1", "INV-55", "SUP1", "3", "RR" }, { "CA-2", "INV-56", "SUP1", "1", "RR" }, { "CA-3", "IV-9", "SUP2", "3", "RR" },
           { "CA-1", "INV-55", "SUP1", "3", "RET" } });
    rows(c, "INSERT INTO tbFAPOHeader (PONum, SupplierID, POType, POStatus) VALUES (?, ?, ?, ?)",
         { { "JO-1", "SUP1", "2", "3" }, { "PO-1", "SUP2", "1", "3" }, { "PO-2", "SUP2", "1", "2" } });
    // POType repeats the header's value and must be kept equal to it. JO-1 names an asset already
    // in the register, while the two PO lines have no property number.
    rows(c, "INSERT INTO tbFAPODetail (PONum, POSequence, ItemID, PropNum, POType, IsWithCA, IsFree) VALUES (?, ?, ?, ?, ?, ?, ?)",
         { { "JO-1", "20260001", "1", "PN-003", "2", "0", 0 }, { "PO-1", "20260002", "2", null, "1", "0", 0 },
           { "PO-2", "20260003", "4", null, "1", "0", 0 } });
    rows(c, "INSERT INTO tbFARIVHeader (RIVNum, RIVStatus) VALUES (?, ?)", { { "PRS-1", "3" }, { "PRS-2", "2" } });
    rows(c, "INSERT INTO tbFARIVDetail (RIVNum, RIVSequence, Item, ItemID) VALUES (?, ?, ?, ?)",
         { { "PRS-1", "20260101", "X-RAY MACHINE", "1" }, { "PRS-1", "20260102", "SYRINGE PUMP", "2" },
           { "PRS-2", "20260103", "MONITOR", "4" } });
    t.commit();
}

} // namespace testsupport
