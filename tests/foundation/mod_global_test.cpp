/*
 * Runs the global helper functions against a test database: the user log, name and key look-ups,
 * stock card numbering, code checks that warn the user, and text, null and file helpers. A test
 * inserts its rows through conn(), calls the function and compares its result, the rows written or
 * the message kept by ui::seam. Employee and server date are globals which the fixture fixes
 * first, as expected values are built on them. The centring test at the end is pure arithmetic and
 * uses no fixture.
 */
#include "db/dberror.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "support/db_fixture.h"
#include "ui/seam.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QDir>
#include <QFile>

namespace {

class ModGlobalTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that nothing it does can replace the two globals set
        // after it. E001 returns as the userid of the log row, and 03/15/26 supplies the 26 of
        // document numbers and the 2026 of the year key.
        DbTest::SetUp();
        gEmployeeCode = "E001";
        gServerDate = "03/15/26";
    }
    void addEmployee(const QString& num, const QString& last, const QString& first, const QString& status = "1")
    {
        conn().execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, EmployeeStatusCode) VALUES (?, ?, ?, ?)",
                       { num, last, first, status });
    }
    // Gives an empty string when no message was shown, so a missing message fails the comparison
    // instead of dereferencing null.
    QString lastMessage() const { return ui::seam::lastMessage() ? ui::seam::lastMessage()->text : QString(); }
};

TEST_F(ModGlobalTest, SaveUserLogWritesOneLineDatedByTheServer)
{
    const QDateTime fixed(QDate(2026, 3, 15), QTime(9, 30, 0));
    // The clock is pinned so that Transdate can be compared exactly. Its day equals gServerDate,
    // but the 09:30 is found only here, which shows that the time comes from the connection's
    // clock.
    conn().setClockOverride(fixed);
    SaveUserLog("Posted Purchase Order : PO-26-000001");
    EXPECT_EQ(rowsOf("SELECT userid, Module, Remarks FROM tbFaUserLogs"),
              QStringList{ "E001|Fixed Asset|Posted Purchase Order : PO-26-000001" });
    const db::Recordset rs = conn().query("SELECT Transdate FROM tbFaUserLogs");
    EXPECT_EQ(rs.field("Transdate").toDateTime(), fixed);
}

TEST_F(ModGlobalTest, EmployeeNameLookUp)
{
    addEmployee("E100", "Reyes", "Ana");
    addEmployee("E200", "Lim", "Carlo", "2");
    EXPECT_EQ(GetEmployeeName("E100"), "Reyes, Ana");
    EXPECT_EQ(GetEmployeeName("E200"), "Lim, Carlo"); // any status
    EXPECT_EQ(GetEmployeeName("E999"), "");
    // This step stays last: without the global connection a look-up of a real code throws, as the
    // final line checks.
    gConn = nullptr; // blanks need no query at all
    EXPECT_EQ(GetEmployeeName("   "), "");
    EXPECT_THROW(GetEmployeeName("E100"), db::DbError);
}

TEST_F(ModGlobalTest, DepartmentNameComesFromTheDepartmentSearch)
{
    conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('D01', 'Radiology', 1)");
    EXPECT_EQ(GetDepartmentName("D01"), "Radiology");
    EXPECT_EQ(GetDepartmentName("D99"), "");
}

TEST_F(ModGlobalTest, CategoryLifeAndYearKey)
{
    conn().execute("INSERT INTO tbFACategory (CategoryID, Category, Life) VALUES ('101', 'Furniture', 5)");
    // A category without a life and an unknown category both give an empty string, so a caller
    // cannot tell them apart by the result.
    conn().execute("INSERT INTO tbFACategory (CategoryID, Category, Life) VALUES ('102', 'Land', NULL)");
    EXPECT_EQ(GetCategoryLife("101"), "5");
    EXPECT_EQ(GetCategoryLife("102"), "");
    EXPECT_EQ(GetCategoryLife("999"), "");
    // With no counter row the key is wholly empty, not the bare year.
    conn().execute("DELETE FROM tbFALastSequence");
    EXPECT_EQ(GetYearKeyNum(), "");
    conn().execute("INSERT INTO tbFALastSequence (ID, KeyNum) VALUES (1, 42)");
    EXPECT_EQ(GetYearKeyNum(), "202642"); // the four-digit year of the log-on date, then the counter
}

TEST_F(ModGlobalTest, LastStockCardNumberIsTheHighestAsAnInteger)
{
    // The result is the highest record number plus one, in spite of the function's name; an empty
    // table therefore gives 1.
    EXPECT_EQ(GetLastStockCardNo(), "1");
    conn().execute("INSERT INTO tbFAStockCard (RecordNumber, ItemID) VALUES (NULL, 'X')");
    EXPECT_EQ(GetLastStockCardNo(), "2"); // a NULL record number counts as 1
    // Compared as text, "9" would be the highest and the result 10; compared as integers the
    // highest is 10 and the result 11.
    for (const char* n : { "1", "2", "10", "9" })
        conn().execute("INSERT INTO tbFAStockCard (RecordNumber, ItemID) VALUES (?, 'X')", { QString(n) });
    EXPECT_EQ(GetLastStockCardNo(), "11"); // integer order, not text order
}

TEST_F(ModGlobalTest, TakenStockCardNumbersNeverRepeat)
{
    conn().execute("INSERT INTO tbFAStockCard (RecordNumber, ItemID) VALUES ('10', 'X')");
    {
        db::Transaction t(conn());
        EXPECT_EQ(TakeStockCardNo(), "11"); // catches up with the rows already there
        conn().execute("INSERT INTO tbFAStockCard (RecordNumber, ItemID) VALUES ('11', 'X')");
        t.commit();
    }
    // Another workstation takes the next one while this one has not inserted its row yet.
    EXPECT_EQ(TakeStockCardNo(), "12");
    auto other = database().openAnother();
    // Number 12 was taken but has no row, and the highest row is 11, so 13 can only come from the
    // stored counter.
    EXPECT_EQ(other->callProcedure("spFA_TakeStockCardNo").field("RecordNumber").toLongLong(), 13);
    // A row numbered the old way does not make the counter repeat it.
    conn().execute("INSERT INTO tbFAStockCard (RecordNumber, ItemID) VALUES ('20', 'X')");
    // The counter stands at 13 and the highest row at 20; the larger of the two plus one gives 21.
    EXPECT_EQ(TakeStockCardNo(), "21");
}

TEST_F(ModGlobalTest, AccountUnitAndMajorChecksTellTheUser)
{
    conn().execute("INSERT INTO tbFACategory (CategoryID, Category) VALUES ('101', 'Furniture')");
    conn().execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES ('3', 'Box')");
    conn().execute("INSERT INTO tbFAMajorCategory (MajorCode, Major) VALUES ('00007', 'Medical Equipment')");

    // The two account checks ask opposite questions: this one returns false and warns when the
    // code is present, AccountCodeExists when it is absent. Their icons and titles differ as well.
    EXPECT_TRUE(IsNewAccountCode("102"));
    EXPECT_FALSE(IsNewAccountCode("101"));
    EXPECT_EQ(lastMessage(), "Account code 101 already exist.");
    EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbExclamation);
    EXPECT_EQ(ui::seam::lastMessage()->title, "Message");

    EXPECT_TRUE(AccountCodeExists("101"));
    EXPECT_FALSE(AccountCodeExists("102"));
    EXPECT_EQ(lastMessage(), "Account code 102 does not exist.");
    EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbCritical);
    EXPECT_EQ(ui::seam::lastMessage()->title, "RidovAdedu");

    EXPECT_TRUE(UomExists("3"));
    EXPECT_FALSE(UomExists("4"));
    EXPECT_EQ(lastMessage(), "Unit of Measure ID 4 does not exist.");
    EXPECT_EQ(ui::seam::lastMessage()->title, "Message");

    // Cleared here so that the empty list checked below speaks only for the two successful calls.
    ui::seam::clearMessages();
    EXPECT_TRUE(MajorCodeExists("7"));   // compared as numbers: 7 is "00007"
    EXPECT_TRUE(MajorCodeExists(" 007 "));
    EXPECT_TRUE(ui::seam::messages().isEmpty());
    EXPECT_FALSE(MajorCodeExists("8"));
    EXPECT_EQ(lastMessage(), "Major code 8 does not exist.");
    EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbExclamation);
    // A large number is simply not found: it does not overflow.
    EXPECT_FALSE(MajorCodeExists("70000"));
    EXPECT_EQ(lastMessage(), "Major code 70000 does not exist.");
    // A code that is not a number is still a conversion error for the caller.
    EXPECT_THROW(MajorCodeExists("ABC"), vb::VbError);
    EXPECT_THROW(MajorCodeExists(""), vb::VbError);
}

TEST_F(ModGlobalTest, TextFunctions)
{
    EXPECT_EQ(TrimTrailingNewLines("line one\r\nline two\r\n\n\r"), "line one\r\nline two");
    EXPECT_EQ(TrimTrailingNewLines("\r\n"), "");
    EXPECT_EQ(TrimTrailingNewLines("no break"), "no break");
    const QString longText = QString(40000, 'x') + "\r\n";
    EXPECT_EQ(TrimTrailingNewLines(longText).size(), 40000); // no 16-bit limit

    // The function changes its argument, so it needs a variable rather than a literal; the loop
    // below copies each text for the same reason.
    QString s = "  26 000123 ";
    EXPECT_TRUE(IsDocNumberFormat(s));
    EXPECT_EQ(s, "26 000123"); // trimmed in place
    // Each text breaks one rule: a dash for the space, a letter in the number, a letter in the
    // year, seven digits instead of six, and nothing at all.
    for (QString bad : { QString("26-000123"), QString("26 00012A"), QString("2A 000123"), QString("26 0001234"), QString("") })
        EXPECT_FALSE(IsDocNumberFormat(bad)) << bad.toStdString();

    // The number is padded to six digits and returned with the server year in front, while s
    // itself keeps only the padded part.
    s = "123";
    EXPECT_EQ(CompleteDocNumber(s), "26 000123");
    EXPECT_EQ(s, "000123");
    // The leading 26 equals the server year, so it is not added twice; only 45 is padded.
    s = "26 45";
    EXPECT_EQ(CompleteDocNumber(s), "26 000045");
    s = "25 000077";
    EXPECT_EQ(CompleteDocNumber(s), "26 25 000077"); // another year: the server year goes in front
    // Two digits alone count as a year with an empty number, so the result is 12 000000 and not 26
    // 000012.
    s = "12";
    EXPECT_EQ(CompleteDocNumber(s), "12 000000");
}

TEST_F(ModGlobalTest, NullGuardAndFileTest)
{
    const db::Recordset rs = conn().query("SELECT NULL AS a, '' AS b, 'x' AS c");
    EXPECT_EQ(NullToEmpty(rs.field("a")), "");
    EXPECT_EQ(NullToEmpty(rs.field("b")), "");
    EXPECT_EQ(NullToEmpty(rs.field("c")), "x");
    EXPECT_EQ(NullToEmpty(QVariant()), "");
    EXPECT_EQ(NullToEmpty(QVariant(12)), "12");

    const QString path = QDir(tempFolder()).filePath("present.rpt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(FileExists(QDir(tempFolder()).filePath("absent.rpt")));
    EXPECT_FALSE(FileExists(tempFolder())); // a folder is not a file
    EXPECT_FALSE(FileExists(""));           // a failing test is no file
}

TEST(CenterFormTest, WideScreensCentreOnTheScreenNarrowOnesOnTwelveThousandTwips)
{
    // Sizes are built from pixels, so the expectations hold whatever the twips per pixel of the
    // machine.
    const double tx = ui::twipsPerPixelX(), ty = ui::twipsPerPixelY();
    EXPECT_DOUBLE_EQ(CenterFormLeft(1024 * tx, 768 * ty, 6000), (1024 * tx - 6000) / 2);
    // Here the real width of 800 pixels is ignored: (12000 - 6000) / 2 gives 3000 twips.
    EXPECT_DOUBLE_EQ(CenterFormLeft(800 * tx, 600 * ty, 6000), (12000 - 6000) / 2.0);
    EXPECT_DOUBLE_EQ(CenterFormLeft(1280 * tx, 700 * ty, 6000), (12000 - 6000) / 2.0); // both sides must be large enough
}

} // namespace
