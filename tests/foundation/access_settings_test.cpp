/*
 * Checks how a user's access codes and the program's switches are read from the database and then
 * answered. The tests write their rows through the fixture's connection first, then load a new
 * clsUserAccess or clsProgramSetting and question it, because the answers come from the list taken
 * at loading. The two classes part ways on failure: the access list lets a database error out to
 * its caller, while the settings show one message and answer as if the entry were absent.
 */
#include "foundation/clsProgramSetting.h"
#include "foundation/clsUserAccess.h"
#include "foundation/globals.h"
#include "support/db_fixture.h"
#include "ui/seam.h"

namespace {

class AccessListTest : public testsupport::DbTest {
protected:
    // Adds one row for the user. A value of "0" still makes a row, so a withdrawn code differs in
    // the table from one that was not given.
    void grant(const QString& user, const QString& code, const QVariant& can)
    {
        conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES (?, ?, ?)", { user, code, can });
    }
};

TEST_F(AccessListTest, AUserWithoutRowsIsGrantedNothing)
{
    // The row of E002 shows that loading filters by user; in an empty table the zero count would
    // prove nothing.
    grant("E002", "1", "1");
    clsUserAccess a;
    a.LoadSettings("E001");
    EXPECT_EQ(a.count(), 0);
    for (const char* code : { "1", "2", "15", "34", "" })
        EXPECT_FALSE(a.CanAccess(code));
}

TEST_F(AccessListTest, CodesCompareAsExactTextAndAWithdrawnGrantCountsAsNone)
{
    grant("E001", "01", "1");
    grant("E001", "2", "0");
    grant("E001", "15", "1");
    clsUserAccess a;
    a.LoadSettings("E001");
    // The count is of rows loaded, not of codes granted: the withdrawn "2" is among the three.
    EXPECT_EQ(a.count(), 3);
    EXPECT_FALSE(a.CanAccess("1"));  // "01" is not "1"
    EXPECT_TRUE(a.CanAccess("01"));
    EXPECT_FALSE(a.CanAccess("2"));
    EXPECT_TRUE(a.CanAccess("15"));
    EXPECT_FALSE(a.CanAccess("15 "));
}

TEST_F(AccessListTest, TheProcedureNarrowsToAClassification)
{
    grant("E001", "1", "1");  // classification 1
    grant("E001", "23", "1"); // classification 6
    EXPECT_EQ(rowsOf("SELECT AccessID FROM access WHERE UserID = 'E001' ORDER BY AccessID"), (QStringList{ "1", "23" }));
    // The second argument keeps the codes of one classification, so 6 leaves "23" and drops "1".
    // Without it, as in the last check, both rows return.
    db::Recordset rs = conn().callProcedure("spFA_Load_UserAccess", { "E001", "6" });
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("AccessID"), "23");
    EXPECT_EQ(rs.text("CanAccess"), "1");
    EXPECT_EQ(conn().callProcedure("spFA_Load_UserAccess", { "E001" }).recordCount(), 2);
}

TEST_F(AccessListTest, ADatabaseErrorReachesTheCaller)
{
    // With the table gone the load has to throw. An empty list instead would look the same as a
    // user who has no grants.
    conn().execute("DROP TABLE access");
    clsUserAccess a;
    EXPECT_THROW(a.LoadSettings("E001"), std::exception);
}

class ProgramSettingTest : public testsupport::DbTest {
protected:
    // Only updates, so the ID must be one the new database already holds; an unknown ID would
    // change nothing and raise no error.
    void setStatus(const QString& id, const QVariant& status)
    {
        conn().execute("UPDATE tbProgramSetting SET settingStatus = ? WHERE settingID = ?", { status, id });
    }
    // The table as an installation may hold it, without a key.
    void recreateWithoutKey()
    {
        // Dropping the table also removes the rows of a new installation, so the tests using this
        // see just the rows they insert.
        conn().execute("DROP TABLE tbProgramSetting");
        conn().execute("CREATE TABLE tbProgramSetting (settingID VARCHAR(10), settingName VARCHAR(150), "
                       "settingStatus VARCHAR(1), settingCode VARCHAR(100), Sequence INTEGER)");
    }
};

TEST_F(ProgramSettingTest, ANewInstallationHasEverySwitchOffButThePaddedSeries)
{
    clsProgramSetting s;
    s.LoadProgamSetting();
    // An empty list would also answer false to the IDs below, so the count first shows that the
    // switches were really loaded.
    EXPECT_GT(s.count(), 20);
    for (const char* id : { "6", "7", "10", "11", "12", "14", "16", "17", "19", "26", "29", "30", "37", "41", "QSF" })
        EXPECT_FALSE(s.CanAccess(id)) << id;
    EXPECT_TRUE(s.CanAccess("36"));
    EXPECT_EQ(s.programSettingvalue("16"), "0"); // the transfer window's section look-up lists sections
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

// A NULL status reads as on, unlike "0". A NULL code gives the four letters NULL, while an unknown
// ID gives empty text, so testing the value for emptiness does not detect a NULL code.
TEST_F(ProgramSettingTest, NullStatusIsOnAndNullCodeReadsAsTheWordNull)
{
    setStatus("12", QVariant());
    setStatus("26", "1");
    conn().execute("UPDATE tbProgramSetting SET settingCode = NULL WHERE settingID = '16'");
    conn().execute("UPDATE tbProgramSetting SET settingCode = 'X1' WHERE settingID = '26'");
    clsProgramSetting s;
    s.LoadProgamSetting();
    EXPECT_TRUE(s.CanAccess("12"));
    EXPECT_TRUE(s.CanAccess("26"));
    EXPECT_EQ(s.programSettingvalue("16"), "NULL");
    EXPECT_EQ(s.programSettingvalue("26"), "X1");
    EXPECT_FALSE(s.CanAccess("06")); // IDs compare as exact text
    EXPECT_FALSE(s.CanAccess("qsf"));
    EXPECT_EQ(s.programSettingvalue("99"), "");
}

TEST_F(ProgramSettingTest, AnEmptyTableGivesAnEmptyListWithoutAMessage)
{
    conn().execute("DELETE FROM tbProgramSetting");
    clsProgramSetting s;
    s.LoadProgamSetting();
    EXPECT_EQ(s.count(), 0);
    EXPECT_FALSE(s.CanAccess("26"));
    EXPECT_EQ(s.programSettingvalue("16"), "");
    // An empty table and a failed read give the same answers; the message alone tells them apart.
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

TEST_F(ProgramSettingTest, TheFirstOfTwoEqualIDsAnswers)
{
    recreateWithoutKey();
    conn().execute("INSERT INTO tbProgramSetting (settingID, settingStatus, settingCode) VALUES ('26', '1', 'first')");
    conn().execute("INSERT INTO tbProgramSetting (settingID, settingStatus, settingCode) VALUES ('26', '0', 'second')");
    clsProgramSetting s;
    s.LoadProgamSetting();
    // Status and code must come from the same row: "1" with "first", not "0" with "second".
    EXPECT_TRUE(s.CanAccess("26"));
    EXPECT_EQ(s.programSettingvalue("26"), "first");
}

TEST_F(ProgramSettingTest, AnUnreadableStatusIsReportedAndKeepsTheEntriesBeforeIt)
{
    recreateWithoutKey();
    conn().execute("INSERT INTO tbProgramSetting (settingID, settingStatus) VALUES ('6', '1')");
    conn().execute("INSERT INTO tbProgramSetting (settingID, settingStatus) VALUES ('7', 'x')");
    conn().execute("INSERT INTO tbProgramSetting (settingID, settingStatus) VALUES ('10', '1')");
    clsProgramSetting s;
    s.LoadProgamSetting();
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages()[0].text, "Error Loading Program Setting");
    EXPECT_EQ(ui::seam::messages()[0].icon, 0);
    EXPECT_EQ(ui::seam::messages()[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(ui::seam::messages()[0].title, "RidovAdedu");
    EXPECT_TRUE(s.CanAccess("6"));
    // Setting 10 is stored as "1" yet answers false: loading stops at the status x of setting 7,
    // so only what was read before it remains.
    EXPECT_FALSE(s.CanAccess("10"));
}

TEST_F(ProgramSettingTest, AFailedReadIsReportedAndAnswersEverySettingAsAbsent)
{
    conn().execute("DROP TABLE tbProgramSetting");
    clsProgramSetting s;
    s.LoadProgamSetting();
    // The same text as for an unreadable status, shown once, and no exception reaches the caller.
    EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Error Loading Program Setting" });
    EXPECT_FALSE(s.CanAccess("26"));
    EXPECT_EQ(s.programSettingvalue("16"), "");
}

} // namespace
