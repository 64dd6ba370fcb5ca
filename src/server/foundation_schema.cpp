// Tables of the foundation and the main window: general settings, program
// settings, access codes, the user log, the stock card, the users' right codes,
// the client hospital's name and the hospital's employee list behind vw_Emp.
#include "server/schema.h"

namespace {

using Rows = QVector<QVariantList>;

// The program settings of a new installation: every switch off but the
// zero-padded property series ("36"), so that a new register's property
// numbers read account, year and a series of fixed width; the department
// look-up value ("16") "0", with which the transfer window's section look-up
// lists the sections of the department.
Rows programSettingRows()
{
    const QList<QPair<QString, QString>> settings{
        { "6", "Show the transfer button of the asset register" },
        { "7", "Show the repair button of the asset register" },
        { "10", "Show the QUZ List of Equipment/Instrument report" },
        { "11", "Show the Equipment Received Report" },
        { "12", "Show the Year End Report" },
        { "13", "(not used)" },
        { "14", "Use the inventory system's item and unit masters" },
        { "15", "(not used)" },
        { "16", "Department look-up value" },
        { "17", "Ask report dates for the department and count-sheet reports" },
        { "18", "Search by receiving report when posting assets" },
        { "19", "Count the property series over the whole register" },
        { "21", "Use the asset's free-text department when it has no department name" },
        { "22", "Allow editing of every field of a posted asset" },
        { "23", "Require the receiving report number when posting assets" },
        { "24", "Asset images" },
        { "25", "Document numbers contain the year" },
        { "26", "Warranty alert at start-up" },
        { "27", "Purchase order approvers from the inventory system" },
        { "28", "Separate job order series" },
        { "29", "Equipment Schedule report and asset retirement fields" },
        { "30", "Show reports through the external report viewer" },
        { "31", "Inventory receiving acknowledgement workflow" },
        { "35", "Show the Property Acknowledgement Receipt report" },
        { "36", "Zero-pad the property series" },
        { "37", "Show the Lapsing Summary report" },
        { "38", "Document numbers contain the month" },
        { "39", "Restart the property series every year" },
        { "40", "Allow manual receiving lines without a purchase order" },
        { "41", "Requested-item rule of the job order grid" },
        { "QSF", "Supplier list value" },
    };
    Rows rows;
    int sequence = 0;
    for (const auto& s : settings)
        rows << QVariantList{ s.first, s.second, s.first == QLatin1String("36") ? QStringLiteral("1") : QStringLiteral("0"),
                              s.first == QLatin1String("16") ? QStringLiteral("0") : QString(""), ++sequence };
    return rows;
}

// Classifications of the access codes (by transaction or program process).
Rows formTypeRows()
{
    return {
        { 1, "Transaction Entry", "1" },
        { 2, "Fixed Asset Management", "1" },
        { 3, "Master Files", "1" },
        { 4, "Settings", "1" },
        { 5, "Reports", "1" },
        { 6, "Purchase Request Slip List", "1" },
    };
}

// The access codes the program tests. Codes that nothing depends on are kept
// in the catalogue but not offered.
Rows accessTypeRows()
{
    struct T { const char* id; const char* description; const char* classification; bool active; };
    static const T types[] = {
        { "1", "Purchase Request Slip", "1", true },
        { "2", "Purchase Order", "1", true },
        { "3", "Receiving Report", "1", true },
        { "4", "Fixed Asset Management", "2", true },
        { "5", "Stock Issuances", "2", true },
        { "6", "General Setting", "4", true },
        { "7", "(not used)", "", false },
        { "8", "Master Item", "3", true },
        { "9", "Account Code", "3", true },
        { "10", "Major Category", "3", true },
        { "11", "Section/Department", "3", true },
        { "12", "Supplier", "3", true },
        { "13", "Gate Pass", "2", true },
        { "14", "Manual Add Asset", "1", true },
        { "15", "Delete Master Item", "3", true },
        { "16", "(not used)", "", false },
        { "17", "(not used)", "", false },
        { "18", "(not used)", "", false },
        { "19", "(not used)", "", false },
        { "20", "(not used)", "", false },
        { "21", "Property Acknowledgement", "1", true },
        { "22", "(not used)", "", false },
        { "23", "Purchase Request Slip List - New", "6", true },
        { "24", "Purchase Request Slip List - Edit", "6", true },
        { "25", "Purchase Request Slip List - Cancel", "6", true },
        { "26", "Purchase Request Slip List - Print", "6", true },
        { "27", "(not used)", "", false },
        { "28", "(not used)", "", false },
        { "29", "(not used)", "", false },
        { "30", "(not used)", "", false },
        { "31", "Manual Posting of Items", "1", true },
        { "32", "Reports", "5", true },
        { "33", "Purchase Request Slip List - Post", "6", true },
        { "34", "Update Asset Status", "2", true },
    };
    Rows rows;
    for (const T& t : types)
        rows << QVariantList{ QString::fromLatin1(t.id), QString::fromLatin1(t.description), QString::fromLatin1(t.id),
                              t.active ? QStringLiteral("1") : QStringLiteral("0"), QString::fromLatin1(t.classification) };
    return rows;
}

server::SchemaRegistrar reg("foundation", 10, [](server::SchemaBuilder& b) {
    // The one row of general and signatory settings.
    b.table("tbFAAssigna",
            "HospName VARCHAR(150), HospAddress VARCHAR(500), HospContact VARCHAR(150), "
            "PropCusID VARCHAR(20), NotedByID VARCHAR(20), CheckedByID VARCHAR(20), ReviewedByID VARCHAR(20), "
            "ApprovedByID VARCHAR(20), ValidatingOfficer VARCHAR(20), ReceivingOfficer VARCHAR(20), "
            "IsShowPOApprovedBySelection VARCHAR(1), RIVPrefix VARCHAR(10), POPrefix VARCHAR(10), JOPrefix VARCHAR(10), "
            "CAPrefix VARCHAR(10), PrefixSeparator VARCHAR(5), AssetTagSeparator VARCHAR(5), YearLength INTEGER, "
            "AssetSeriesLength INTEGER, UseClientCodeAssetPrefix INTEGER, ShowCountSheetByCategory INTEGER");

    // Feature switches.
    b.table("tbProgramSetting",
            "settingID VARCHAR(10) NOT NULL PRIMARY KEY, settingName VARCHAR(150), settingStatus VARCHAR(1), "
            "settingCode VARCHAR(100), Sequence INTEGER");
    b.seed("tbProgramSetting", { "settingID", "settingName", "settingStatus", "settingCode", "Sequence" },
           programSettingRows());

    // Access codes, their classifications and each user's grants.
    b.table("tbFAFormTypes", "formid INTEGER NOT NULL PRIMARY KEY, FormName VARCHAR(100), STATUS VARCHAR(1)");
    b.seed("tbFAFormTypes", { "formid", "FormName", "STATUS" }, formTypeRows());
    b.table("ACCESSTYPES",
            "AccessID VARCHAR(10) NOT NULL PRIMARY KEY, Description VARCHAR(150), Sequence VARCHAR(10), "
            "ACTIVE VARCHAR(1), formClassification VARCHAR(10)");
    b.seed("ACCESSTYPES", { "AccessID", "Description", "Sequence", "ACTIVE", "formClassification" }, accessTypeRows());
    b.table("access",
            "UserID VARCHAR(20) NOT NULL, AccessID VARCHAR(10) NOT NULL, CanAccess VARCHAR(1), "
            "PRIMARY KEY (UserID, AccessID)");

    // The user log.
    b.table("tbFaUserLogs",
            "LogID INTEGER PRIMARY KEY AUTOINCREMENT, userid VARCHAR(20), Module VARCHAR(50), Remarks VARCHAR(1000), "
            "Transdate TIMESTAMP");
    b.index("ix_tbFaUserLogs_user", "tbFaUserLogs", "userid, Transdate");

    // The stock card of materials, and the counter from which its writers
    // take record numbers inside their own transaction. The record number is
    // text; its whole-number value is indexed, alone (the highest number, one
    // index step) and after the item (one item's card in number order). The
    // queries repeat stockcard::recordValue word for word.
    b.table("tbFAStockCard",
            "RecordNumber VARCHAR(20), TransClass VARCHAR(5), TransType VARCHAR(5), TransDate VARCHAR(30), "
            "TransNum VARCHAR(30), ItemID VARCHAR(30), Quantity INTEGER, UnitCost NUMERIC(19,4), PropNum VARCHAR(50), "
            "DeptID VARCHAR(20), EmpID VARCHAR(20), SupplierID VARCHAR(20), UserID VARCHAR(20), PreviousCount INTEGER, "
            "CANum VARCHAR(30), RTNum VARCHAR(30)");
    const QString recordValue = b.connection() ? b.connection()->dialect().wholeNumber(QStringLiteral("RecordNumber"))
                                               : QStringLiteral("WHOLE(RecordNumber)");
    b.index("ix_tbFAStockCard_item", "tbFAStockCard", QStringLiteral("ItemID, ") + recordValue);
    b.index("ix_tbFAStockCard_number", "tbFAStockCard", recordValue);
    b.table("tbFAStockCardNumber", "CounterID VARCHAR(20) NOT NULL PRIMARY KEY, LastNumber BIGINT NOT NULL");
    b.seed("tbFAStockCardNumber", { "CounterID", "LastNumber" }, { { QStringLiteral("STOCKCARD"), 0 } });

    // Right codes of the hospital's users, per department.
    b.table("PASSWORD.TBPASSWORDMAIN",
            "EMPLOYEEID VARCHAR(20) NOT NULL, DepartmentID VARCHAR(10) NOT NULL, right_code1 VARCHAR(5), "
            "right_code2 VARCHAR(5), LastName VARCHAR(60), FirstName VARCHAR(60), MiddleName VARCHAR(60), "
            "PRIMARY KEY (EMPLOYEEID, DepartmentID)");

    // The client hospital.
    b.table("PATIENT_DATA.tbHospitalInfo", "ClientName VARCHAR(20), HospitalName VARCHAR(150)");

    // The hospital's employee list, read through vw_Emp. tbHRDepartment is the
    // personnel system's own list, kept for it; employees carry the program's
    // department codes.
    b.table("tbHRDepartment", "DepartmentCode VARCHAR(20) NOT NULL PRIMARY KEY, Department VARCHAR(100)");
    b.table("tbHRPosition", "PositionCode VARCHAR(20) NOT NULL PRIMARY KEY, Position VARCHAR(100)");
    b.table("tbHREmployee",
            "EmpNum VARCHAR(20) NOT NULL PRIMARY KEY, LastName VARCHAR(60), FirstName VARCHAR(60), MiddleName VARCHAR(60), "
            "EmployeeStatusCode VARCHAR(2), DepartmentCode VARCHAR(20), PositionCode VARCHAR(20)");
});

// The employee view, after the program's departments exist: an employee's
// department code is one of the program's own departments
// (tbFAParentDepartment, the codes vw_department lists), so that the
// department a look-up by employee fills in is one that documents may store.
server::SchemaRegistrar views("foundation views", 25, [](server::SchemaBuilder& b) {
    b.view("vw_Emp",
           "SELECT e.EmpNum AS empnum, "
           "TRIM(COALESCE(e.LastName, '') || ', ' || COALESCE(e.FirstName, '') || ' ' || COALESCE(e.MiddleName, '')) AS EmpName, "
           "e.LastName AS LastName, e.FirstName AS FirstName, e.MiddleName AS MiddleName, "
           "e.EmployeeStatusCode AS EmployeeStatusCode, e.DepartmentCode AS DepartmentCode, d.PDept AS Department, "
           "e.PositionCode AS PositionCode, p.Position AS Position "
           "FROM tbHREmployee e "
           "LEFT JOIN tbFAParentDepartment d ON d.PDeptID = e.DepartmentCode "
           "LEFT JOIN tbHRPosition p ON p.PositionCode = e.PositionCode");
});

} // namespace
