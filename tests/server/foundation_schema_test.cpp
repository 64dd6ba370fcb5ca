#include "foundation/cls_global.h"
#include "foundation/mod_Global.h"
#include "server/schema.h"
#include "support/db_fixture.h"

namespace {

class FoundationSchemaTest : public testsupport::DbTest {};

TEST_F(FoundationSchemaTest, ReferenceRowsOfANewDatabase)
{
    // Access codes 1 to 34, offered unless nothing depends on them.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM ACCESSTYPES"), "34");
    EXPECT_EQ(rowsOf("SELECT AccessID FROM ACCESSTYPES WHERE ACTIVE = '0' ORDER BY " +
                     conn().dialect().wholeNumber("AccessID")),
              (QStringList{ "7", "16", "17", "18", "19", "20", "22", "27", "28", "29", "30" }));
    EXPECT_EQ(valueOf("SELECT Description FROM ACCESSTYPES WHERE AccessID = '21'"), "Property Acknowledgement");
    // Every offered code belongs to a classification of tbFAFormTypes, whose codes have at most two digits.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM ACCESSTYPES t WHERE ACTIVE = '1' AND NOT EXISTS "
                      "(SELECT 1 FROM tbFAFormTypes f WHERE " + conn().dialect().toText("f.formid") + " = t.formClassification)"),
              "0");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAFormTypes WHERE formid < 1 OR formid > 99"), "0");
    // Program settings: every switch the program reads, all off but the padded series.
    EXPECT_EQ(rowsOf("SELECT settingID FROM tbProgramSetting WHERE settingStatus <> '0'"), QStringList{ "36" });
    EXPECT_EQ(rowsOf("SELECT settingID, settingCode FROM tbProgramSetting WHERE settingCode <> ''"), QStringList{ "16|0" });
    for (const char* id : { "6", "7", "10", "11", "12", "14", "16", "17", "18", "19", "21", "22", "23", "24", "25", "26",
                            "27", "28", "29", "30", "31", "35", "36", "37", "38", "39", "40", "41", "QSF" })
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbProgramSetting WHERE settingID = ?", { QString(id) }), "1") << id;
    EXPECT_EQ(valueOf("SELECT LastNumber FROM tbFAStockCardNumber WHERE CounterID = 'STOCKCARD'"), "0");
}

TEST_F(FoundationSchemaTest, InstallingAgainKeepsWhatTheInstallationChanged)
{
    conn().execute("UPDATE tbProgramSetting SET settingStatus = '1' WHERE settingID = '26'");
    conn().execute("DELETE FROM ACCESSTYPES WHERE AccessID = '7'");
    server::installSchema(conn());
    EXPECT_EQ(valueOf("SELECT settingStatus FROM tbProgramSetting WHERE settingID = '26'"), "1");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbProgramSetting WHERE settingID = '26'"), "1");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM ACCESSTYPES"), "34"); // a missing reference row comes back
}

TEST_F(FoundationSchemaTest, EmployeeViewAndSearch)
{
    conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('D01', 'Radiology', 1)");
    conn().execute("INSERT INTO tbHRDepartment (DepartmentCode, Department) VALUES ('D01', 'Personnel name')");
    conn().execute("INSERT INTO tbHRPosition (PositionCode, Position) VALUES ('P01', 'Technologist')");
    conn().execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode, DepartmentCode, "
                   "PositionCode) VALUES ('1001', 'Reyes', 'Ana', 'Bautista', '1', 'D01', 'P01')");
    conn().execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, EmployeeStatusCode) VALUES ('1002', 'Reyna', 'Luz', '1')");
    conn().execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, EmployeeStatusCode) VALUES ('1003', 'Reyes', 'Old', '2')");
    EXPECT_EQ(rowsOf("SELECT empnum, EmpName, LastName, FirstName, MiddleName, EmployeeStatusCode, DepartmentCode, Department, "
                     "PositionCode, Position FROM vw_Emp WHERE empnum = '1001'"),
              QStringList{ "1001|Reyes, Ana Bautista|Reyes|Ana|Bautista|1|D01|Radiology|P01|Technologist" });

    // A number finds that employee, of any status.
    db::Recordset rs = conn().callProcedure("spFA_SearchEmployee", { " 1003 " });
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("Employee Name"), "Reyes, Old");
    EXPECT_EQ(rs.text("Employee ID"), "1003");
    // A name finds the active employees it starts, without regard to case.
    rs = conn().callProcedure("spFA_SearchEmployee", { "rey" });
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text("Employee Name"), "Reyes, Ana Bautista");
    EXPECT_EQ(conn().callProcedure("spFA_SearchEmployee", { "" }).recordCount(), 2);
    EXPECT_EQ(conn().callProcedure("spFA_SearchEmployee", { "%" }).recordCount(), 0); // wildcards are literal

    // The employee's department is one of the program's: the code the
    // look-up by employee fills in is found in vw_department.
    EXPECT_EQ(rowsOf("SELECT e.empnum, d.Code, d.Description FROM vw_Emp e JOIN vw_department d ON d.Code = e.DepartmentCode"),
              QStringList{ "1001|D01|Radiology" });
}

TEST_F(FoundationSchemaTest, ExactEmployeeLookUpFindsOnlyThatNumber)
{
    conn().execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, EmployeeStatusCode) VALUES ('1200', 'Santos', 'Rey', '1')");
    conn().execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, EmployeeStatusCode) VALUES ('1201', 'Lim', 'Old', '0')");
    struct Case { const char* key; QStringList rows; };
    const Case exact[] = {
        { "12", {} },                       // the list's "starts with" would find 1200
        { "1200", { "1200|Santos, Rey" } },
        { " 1201 ", { "1201|Lim, Old" } },  // any status
        { "", {} },                         // a blank key finds nothing
        { "Santos", {} },                   // a name is no employee number
    };
    for (const Case& c : exact) {
        SCOPED_TRACE(c.key);
        db::Recordset rs = conn().callProcedure("spFA_SearchEmployee", { c.key, "1" });
        QStringList got;
        for (; !rs.eof(); rs.moveNext())
            got << rs.text("Employee ID") + "|" + rs.text("Employee Name");
        EXPECT_EQ(got, c.rows);
    }
    // The list mode keeps its "starts with" for the pick lists.
    EXPECT_EQ(conn().callProcedure("spFA_SearchEmployee", { "12" }).recordCount(), 1);
    EXPECT_EQ(GetEmployeeName("12"), "");
    EXPECT_EQ(GetEmployeeName("1200"), "Santos, Rey");
    cls_global g;
    EXPECT_FALSE(g.Employee_Found("12"));
    EXPECT_TRUE(g.Employee_Found("1200"));
    EXPECT_EQ(g.EmployeeID(), "1200");
}

} // namespace
