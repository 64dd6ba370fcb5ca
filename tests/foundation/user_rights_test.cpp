/*
 * Checks HasUserSettingsRights against right codes stored with SetRightCodes, first one employee
 * per table case, then one employee with rows in two departments.
 */
#include "foundation/userRights.h"
#include "support/db_fixture.h"

using testsupport::DbTest;

class UserRightsTest : public DbTest {};

TEST_F(UserRightsTest, SettingsNeedBothRightCodesAOrSInOneOfThreeDepartments)
{
    struct Case { const char* dept; const char* rc1; const char* rc2; bool allowed; };
    const Case cases[] = {
        { "FA", "A", "A", true },  { "FA", "A", "U", false }, { "56", "S", "S", true },
        { "00", "S", "A", true },  { "99", "A", "A", false }, { "FA", "F", "", false },
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new code per case, E1 to E6, keeps one case's rights from counting in the next.
        const QString emp = QStringLiteral("E%1").arg(++n);
        SetRightCodes(conn(), emp, c.dept, c.rc1, c.rc2, "Cruz, Ana");
        EXPECT_EQ(HasUserSettingsRights(conn(), emp), c.allowed) << c.dept << "/" << c.rc1 << "/" << c.rc2;
        EXPECT_EQ(HasUserSettingsRights(conn(), "  " + emp + " "), c.allowed) << "trimmed code";
    }
    // Rights in another department do not spill over.
    SetRightCodes(conn(), "E9", "99", "A", "A", "Cruz, Ana");
    SetRightCodes(conn(), "E9", "FA", "A", "U", "Cruz, Ana");
    EXPECT_FALSE(HasUserSettingsRights(conn(), "E9"));
    // This text must be compared as a plain employee code; spliced into the SQL, it would make the
    // condition true.
    EXPECT_FALSE(HasUserSettingsRights(conn(), "' OR '1'='1"));
}
