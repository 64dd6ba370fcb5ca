// RidovAdedu --import TABLE FILE: the stand-ins of the hospital's other
// systems loaded from CSV files, the whole file or nothing.
#include "add_user.h"
#include "import_command.h"
#include "logon/console.h"
#include "support/logon_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <iostream>
#include <sstream>

using testsupport::LogonTest;

namespace {

// Drives the import command the way an administrator would and checks what it leaves in the
// database. Each test writes a CSV file into a temporary directory, passes it to run(), which
// feeds the logon lines from a string and captures both output streams, and then compares the
// return code, the messages and the rows read back by query. The captured texts belong to the
// latest run only, so they have to be checked before the next one. The last test uses the same
// console input for the command that adds a user.
class ImportTest : public LogonTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before the two accounts are added. They differ in the last
        // argument: the administrator gets true, and the clerk gets false and is refused by the
        // import even with the right password.
        LogonTest::SetUp();
        addLogonUser("admin", "A001", "Santos, Maria", "admin password", true);
        addLogonUser("clerk", "C001", "Cruz, Ben", "clerk password", false);
    }
    // Writes the bytes untranslated, since the file is not opened in text mode, so byte order
    // marks, CR LF and Windows-1252 bytes reach the import as given. A second call with the same
    // name replaces the earlier content. The file is closed when f goes out of scope, so
    // everything is written before the caller uses the path.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Runs the command as an administrator types it; keeps what it printed.
    int run(const QString& table, const QString& path, const std::string& input = "admin\nadmin password\n")
    {
        std::istringstream in(input);
        std::ostringstream out, err;
        // The old buffers are kept because out, err and in are locals: the streams and the console
        // input must be set back before this method returns, or later output and input would go
        // through destroyed objects.
        auto* oldOut = std::cout.rdbuf(out.rdbuf());
        auto* oldErr = std::cerr.rdbuf(err.rdbuf());
        logon::console::setInput(&in);
        const int rc = runImport({ "RidovAdedu", "--import", table, path });
        logon::console::setInput(nullptr);
        std::cout.rdbuf(oldOut);
        std::cerr.rdbuf(oldErr);
        printed = QString::fromStdString(out.str());
        errors = QString::fromStdString(err.str());
        return rc;
    }
    // What the latest run() wrote to standard output and standard error; each run overwrites both.
    QString printed, errors;

private:
    QTemporaryDir m_dir;
};

TEST_F(ImportTest, EmployeesAreAddedThenReplacedAndReadThroughTheEmployeeView)
{
    // The employees below name department D01, which must be in the master file before they can be
    // imported.
    conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept) VALUES ('D01', 'RADIOLOGY')");
    // The literal is split after the byte order mark because the E of EmpNum is a hex digit and
    // would otherwise be taken into the \xBF escape. The file also has a blank line, which does
    // not count as a row, a quoted comma and an empty middle name.
    const QString first = file("employees.csv", "\xEF\xBB\xBF"
                                                "EmpNum,LastName,FirstName,MiddleName,EmployeeStatusCode,DepartmentCode,PositionCode\r\n"
                                                "E100,Reyes,Ana,Luz,1,D01,P1\r\n"
                                                "\r\n"
                                                "E101,\"O'Brien, Jr.\",Liam,,1,D01,\r\n");
    ASSERT_EQ(run("employees", first), 0) << errors.toStdString();
    EXPECT_TRUE(printed.contains("2 rows added, 0 rows replaced.")) << printed.toStdString();
    EXPECT_EQ(rowsOf("SELECT empnum, EmpName, Department FROM vw_Emp WHERE empnum IN ('E100', 'E101') ORDER BY empnum"),
              QStringList({ "E100|Reyes, Ana Luz|RADIOLOGY", "E101|O'Brien, Jr., Liam|RADIOLOGY" }));

    // Only the named columns of a row already there change.
    const QString second = file("again.csv", "EmpNum,EmployeeStatusCode\nE101,0\nE102,1\n");
    // The table is given by its database name here and as "employees" above; both reach the same
    // table. E101 exists and E102 does not, hence one row replaced and one added.
    ASSERT_EQ(run("tbHREmployee", second), 0) << errors.toStdString();
    EXPECT_TRUE(printed.contains("1 rows added, 1 rows replaced.")) << printed.toStdString();
    // E100 is not in the second file and stays as it was. E101 keeps its last name, and E102 has
    // none because the file names no such column.
    EXPECT_EQ(rowsOf("SELECT EmpNum, LastName, EmployeeStatusCode FROM tbHREmployee WHERE EmpNum LIKE 'E10%' ORDER BY EmpNum"),
              QStringList({ "E100|Reyes|1", "E101|O'Brien, Jr.|0", "E102|<null>|1" }));
}

TEST_F(ImportTest, AWindows1252FileAndAQuotedLineEndAreReadAsWritten)
{
    // 0xF1 is n with tilde, 0x80 the euro sign, 0x92 a right quote in Windows-1252.
    const QString path = file("terms.csv", "TermsID,Terms\n30,\"Net 30 d\x92" "as,\nno \x80 discount\"\n7,Pe\xF1" "a\n");
    ASSERT_EQ(run("terms", path), 0) << errors.toStdString();
    // TermsID sorts as text, so 30 comes before 7. The line feed inside the quotes is part of the
    // value and does not end the row.
    EXPECT_EQ(rowsOf("SELECT TermsID, Terms FROM Inventory..tbInvTerms ORDER BY TermsID"),
              QStringList({ QString::fromUtf8("30|Net 30 d\u2019as,\nno \u20AC discount"), QString::fromUtf8("7|Pe\u00F1a") }));
}

TEST_F(ImportTest, AFaultRefusesTheWholeFileNamingItsLineAndColumn)
{
    // The valid rows below would rename I1 to GAUZE, so a partly applied file would show up as a
    // changed name.
    conn().execute("INSERT INTO Inventory..tbInvMaster (ItemID, ItemName, UnitCost) VALUES ('I1', 'GLOVES', 5)");
    const QByteArray good = "ItemID,ItemName,UnitCost,ItemStatus\nI1,GAUZE,12.50,1\nI2,SYRINGE,3,1\n";
    // Column names match without regard to case (itemid repeats ItemID), and a key of one blank
    // counts as empty. The limits are tried just beyond the edge: 256 characters against 255, five
    // decimals against four, and 100000000000 against a maximum of 99,999,999,999.9999.
    struct Case {
        const char* what;
        QByteArray content;
        const char* message;
    } cases[] = {
        { "unknown column", "ItemID,Name\nI9,X\n", "Line 1, column 2 (Name): items has no column of this name" },
        { "column twice", "ItemID,itemid\nI9,I9\n", "Line 1, column 2 (itemid): the column is named twice" },
        { "no key column", "ItemName\nX\n", "Line 1: the header does not name the column ItemID" },
        { "amount", good + "I3,TAPE,12.5.0,1\n", "Line 4, column 3 (UnitCost): \"12.5.0\" is not an amount" },
        { "twenty digits", good + "I3,TAPE,12345678901234567890,1\n", "Line 4, column 3 (UnitCost): \"12345678901234567890\" is not an amount" },
        { "whole number", good + "I3,TAPE,1,yes\n", "Line 4, column 4 (ItemStatus): \"yes\" is not a whole number" },
        { "too long", good + "I3," + QByteArray(256, 'A') + ",1,1\n",
          "Line 4, column 2 (ItemName): the text has 256 characters; the column takes at most 255" },
        { "empty key", good + " ,TAPE,1,1\n", "Line 4, column 1 (ItemID): the key is empty" },
        { "key twice", good + "I2,TAPE,1,1\n", "Line 4, column 1 (ItemID): the key I2 is given twice (first on line 3)" },
        { "values missing", good + "I3,TAPE\n", "Line 4: the line has 2 values; the header names 4 columns" },
        { "open quote", good + "I3,\"TAPE,1,1\n", "Line 4: a quoted value is not closed" },
        { "empty file", "", "Line 1: the file is empty" },
        { "negative amount", good + "I3,TAPE,-5,1\n", "Line 4, column 3 (UnitCost): \"-5\" is not an amount the column takes" },
        { "five decimals", good + "I3,TAPE,1.23456,1\n",
          "Line 4, column 3 (UnitCost): \"1.23456\" is not an amount the column takes (0 to 99,999,999,999.9999, at most 4 decimals)" },
        { "beyond the stored range", good + "I3,TAPE,100000000000,1\n", "Line 4, column 3 (UnitCost): \"100000000000\" is not an amount" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run("items", file("items.csv", c.content)), 1) << c.what;
        EXPECT_TRUE(errors.contains(c.message)) << c.what << ": " << errors.toStdString();
        EXPECT_TRUE(errors.contains("Nothing was imported.")) << c.what;
        // Still the one seeded row under its old name: neither the change to I1 nor the new I2
        // from the valid lines was kept.
        EXPECT_EQ(rowsOf("SELECT ItemID, ItemName FROM Inventory..tbInvMaster"), QStringList({ "I1|GLOVES" })) << c.what;
    }
    // The same valid rows load without the appended line, which shows that the refusals came from
    // that line alone.
    ASSERT_EQ(run("items", file("items.csv", good)), 0) << errors.toStdString();
    EXPECT_EQ(rowsOf("SELECT ItemID, ItemName, UnitCost, ItemStatus FROM Inventory..tbInvMaster ORDER BY ItemID"),
              QStringList({ "I1|GAUZE|12.5|1", "I2|SYRINGE|3|1" }));
}

// What the program needs of an employee: a department of the Departments
// master file, and a status for a new employee (the pick lists show status "1").
TEST_F(ImportTest, AnEmployeeTheProgramCannotUseIsRefusedNamingItsLineAndColumn)
{
    conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept) VALUES ('1', 'RADIOLOGY')");
    conn().execute("INSERT INTO tbHREmployee (EmpNum, LastName, EmployeeStatusCode) VALUES ('E1', 'CRUZ', '1')");
    struct Case {
        const char* what;
        QByteArray content;
        const char* message;
    } cases[] = {
        { "unknown department", "EmpNum,LastName,EmployeeStatusCode,DepartmentCode\nE2,REYES,1,1\nE3,SANTOS,1,ER\n",
          "Line 3, column 4 (DepartmentCode): the department ER is not in the Departments master file" },
        { "no status column", "EmpNum,LastName,DepartmentCode\nE2,REYES,1\n",
          "Line 2: a new employee needs an EmployeeStatusCode" },
        { "empty status", "EmpNum,LastName,EmployeeStatusCode\nE2,REYES,\n",
          "Line 2, column 3 (EmployeeStatusCode): a new employee needs an EmployeeStatusCode" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run("employees", file("employees.csv", c.content)), 1) << c.what;
        EXPECT_TRUE(errors.contains(c.message)) << c.what << ": " << errors.toStdString();
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbHREmployee"), "1") << c.what;
    }
    // An employee already listed keeps his status when the file leaves it out.
    ASSERT_EQ(run("employees", file("employees.csv", "EmpNum,LastName,DepartmentCode\nE1,DELA CRUZ,1\n")), 0)
        << errors.toStdString();
    // The name is replaced and the department filled in, while the status remains the 1 inserted
    // at the start.
    EXPECT_EQ(rowsOf("SELECT EmpNum, LastName, EmployeeStatusCode, DepartmentCode FROM tbHREmployee"),
              QStringList{ "E1|DELA CRUZ|1|1" });
}

TEST_F(ImportTest, OnlyAnAdministratorImportsAndOnlyTheStandInTables)
{
    // The file itself is valid, so each refusal below comes from the user, the password, the table
    // name or the path.
    const QString path = file("units.csv", "UnitOfMeasureID,UnitOfMeasure,Status\nU1,PIECE,1\n");
    EXPECT_EQ(run("units", path, "clerk\nclerk password\n"), 1);
    EXPECT_EQ(run("units", path, "admin\nwrong\n"), 1);
    EXPECT_EQ(run("tbFAAssetManager", path), 1);
    EXPECT_TRUE(errors.contains("tbFAAssetManager is not a table the import loads.")) << errors.toStdString();
    EXPECT_EQ(run("units", path + ".missing"), 1);
    // The count covers all the refused runs above; the run after it loads the very same file.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM Inventory..tbinvunitofmeasure"), "0");
    EXPECT_EQ(run("units", path), 0) << errors.toStdString();
    EXPECT_EQ(valueOf("SELECT UnitOfMeasure FROM Inventory..tbinvunitofmeasure WHERE UnitOfMeasureID = 'U1'"), "PIECE");
}

// The example files of the documentation load as they stand.
TEST_F(ImportTest, TheExampleFilesLoad)
{
    const QDir docs(QStringLiteral(RA_SOURCE_DIR "/docs/import"));
    // The departments the employees name, as the Departments window numbers them.
    for (const char* sql : { "INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('1', 'EMERGENCY ROOM', 1)",
                             "INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('2', 'RADIOLOGY', 1)",
                             "INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('3', 'ACCOUNTING', 1)" })
        conn().execute(sql);
    for (const char* table : { "hr-departments", "positions", "employees", "terms", "items", "suppliers", "units", "currencies" }) {
        const QString path = docs.filePath(QString::fromLatin1(table) + ".csv");
        // A missing example stops the test here, whereas a file that fails to load is recorded and
        // the remaining ones are still tried.
        ASSERT_TRUE(QFile::exists(path)) << table;
        EXPECT_EQ(run(table, path), 0) << table << ": " << errors.toStdString();
        // The number of added rows is left open so that the examples can grow, but no row may
        // replace one already there.
        EXPECT_TRUE(printed.contains("rows added, 0 rows replaced.")) << table;
    }
}

// A user added at the command line whose code is not yet an employee is one now.
TEST_F(ImportTest, AnAddedUserIsRegisteredAsAnEmployee)
{
    // R002 is already an employee under the name Gomez, while the name typed for the new user is
    // Gomez-Cruz.
    addEmployee("R002", "Gomez", "Rita");
    // Each user: right codes "F" and "", then Enter for the access codes they suggest.
    std::istringstream in("admin\nadmin password\nmlopez\nR001\nLopez, Mario\nrequester pw\nF\n\n\n"
                          "admin\nadmin password\nrgomez\nR002\nGomez-Cruz, Rita\nanother pw1\nF\n\n\n");
    // Both calls read on from one stream, so the first must consume exactly its nine lines, or the
    // second would start in the wrong place.
    logon::console::setInput(&in);
    EXPECT_EQ(runAddUser({}), 0);
    EXPECT_EQ(runAddUser({}), 0);
    logon::console::setInput(nullptr);
    // R001 was created from the typed name with status 1. R002 keeps its existing name, so adding
    // a user does not overwrite an employee.
    EXPECT_EQ(rowsOf("SELECT empnum, EmpName, EmployeeStatusCode FROM vw_Emp WHERE empnum IN ('R001', 'R002') ORDER BY empnum"),
              QStringList({ "R001|Lopez, Mario|1", "R002|Gomez, Rita|1" }));
}

} // namespace
