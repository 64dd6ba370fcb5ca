#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "support/db_fixture.h"
#include "ui/seam.h"

using testsupport::DbTest;

namespace {

class DepreciationTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Accounts: the asset's own account decides the scheme; life and
        // salvage come from the account passed in.
        account("SL1", "SL", 5, "0.1");
        account("DB1", "DB", 2, "100");
        account("DD1", "DD", 5, "1000");
        account("DB5", "DB", 5, "1000");
        account("ZERO", "SL", 0, "0.1");
        asset("1", "SL1");
        asset("2", "DB1");
        asset("3", "DD1");
        asset("4", "DB5");
        conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, ItemID) VALUES ('9', 'NOITEM')");
    }
    void account(const QString& code, const QString& scheme, int life, const QString& salvage)
    {
        conn().execute("INSERT INTO tbFACategory (CategoryID, Category, Life, DepRMode, Salval) VALUES (?, ?, ?, ?, ?)",
                       { code, code, life, scheme, salvage });
    }
    void asset(const QString& record, const QString& acct)
    {
        conn().execute("INSERT INTO tbFAMaster (ItemCode, Item, AcctCode) VALUES (?, ?, ?)", { "I" + record, "Item", acct });
        conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, ItemID) VALUES (?, ?)", { record, "I" + record });
    }
    static db::Currency money(const char* text) { return db::Currency::parse(QString::fromLatin1(text)); }
    QString dep(const QString& record, const QString& mode, const char* base, const char* cost, const QString& acct)
    {
        clsAssetManager am;
        return am.GetDepreciation(record, mode, money(base), QVariant(), money(cost), acct).toString(2);
    }
};

TEST_F(DepreciationTest, StraightLinePerYearAndMonth)
{
    struct Case { QString record, mode; const char* cost; QString acct; QString expect; };
    const Case cases[] = {
        { "1", "A", "6000", "NOSUCH", "1200.00" },  // no account row: life 5, salvage 1 (none)
        { "1", "M", "6000", "NOSUCH", "100.00" },
        { "1", "A", "6000", "SL1", "1080.00" },     // salvage 0.1 of the cost
        { "1", "M", "6000", "SL1", "90.00" },
        { "1", "M", "100000", "SL1", "1500.00" },
        { "1", "M", "9999.99", "SL1", "150.00" },
        { "9", "A", "6000", "SL1", "1080.00" },     // an asset whose item has no account: "SL"
        { "1", "Q", "6000", "SL1", "0.00" },        // an unknown mode: 0, no message
    };
    for (const Case& c : cases)
        EXPECT_EQ(dep(c.record, c.mode, "0", c.cost, c.acct), c.expect) << c.acct.toStdString() << " " << c.mode.toStdString();
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

TEST_F(DepreciationTest, DecliningBalanceOverTheLifeAndPastIt)
{
    // Salvage 100, cost 400, life 2: rate 1 - 0.25 ^ 0.5 = 0.5.
    EXPECT_EQ(dep("2", "A", "400", "400", "DB1"), "200.00");
    EXPECT_EQ(dep("2", "M", "400", "400", "DB1"), "16.67");
    EXPECT_EQ(dep("2", "A", "200", "400", "DB1"), "100.00"); // second (last) year: down to the salvage
    EXPECT_EQ(dep("2", "A", "100", "400", "DB1"), "50.00");  // past the life the rate still applies

    // Cost 10,000, salvage 1,000, life 5: rate 1 - 0.1 ^ 0.2 = 0.369043.
    struct Year { const char* base; const char* annual; const char* monthly; };
    const Year years[] = {
        { "10000", "3690.43", "307.54" },  // start of life
        { "3690.43", "1361.93", "113.49" }, // not a book value; any base amount is accepted
        { "6309.57", "2328.50", "194.04" }, // second year
        { "1584.89", "584.89", "48.74" },   // fifth (last) year: ends at the salvage value
    };
    for (const Year& y : years) {
        EXPECT_EQ(dep("4", "A", y.base, "10000", "DB5"), y.annual) << y.base;
        EXPECT_EQ(dep("4", "M", y.base, "10000", "DB5"), y.monthly) << y.base;
    }
}

TEST_F(DepreciationTest, DoubleDecliningBalanceNeverGoesBelowTheSalvageValue)
{
    // Cost 10,000, salvage 1,000, life 5: twice the straight-line rate, 40 %, on the book value.
    struct Year { const char* base; const char* annual; const char* monthly; };
    const Year years[] = {
        { "10000", "4000.00", "333.33" }, // start of life
        { "6000", "2400.00", "200.00" },
        { "3600", "1440.00", "120.00" },  // middle
        { "2160", "864.00", "72.00" },
        { "1296", "296.00", "24.67" },    // end of life: only down to the salvage value
        { "1000", "0.00", "0.00" },       // past it
        { "900", "0.00", "0.00" },
    };
    for (const Year& y : years) {
        EXPECT_EQ(dep("3", "A", y.base, "10000", "DD1"), y.annual) << y.base;
        EXPECT_EQ(dep("3", "M", y.base, "10000", "DD1"), y.monthly) << y.base;
    }
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

TEST_F(DepreciationTest, AStoredMonthlyFigureStandsAsTheMonthAndMakesTheYear)
{
    conn().execute("UPDATE tbFAAssetManager SET DepreMonthly = 250.5 WHERE RecordNumber = '3'");
    EXPECT_EQ(dep("3", "A", "10000", "10000", "DD1"), "3006.00"); // twelve months of it
    EXPECT_EQ(dep("3", "M", "10000", "10000", "DD1"), "250.50");
    EXPECT_EQ(dep("3", "Q", "10000", "10000", "DD1"), "250.50");
}

TEST_F(DepreciationTest, FailuresShowTheirMessageAndGiveZero)
{
    EXPECT_EQ(dep("1", "A", "0", "6000", "ZERO"), "0.00");
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages()[0].text, "Division by zero");
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbCritical);

    // A salvage beyond 16 bits is computed, not an overflow.
    conn().execute("UPDATE tbFACategory SET Salval = 50000 WHERE CategoryID = 'DB5'");
    EXPECT_EQ(dep("4", "A", "200000", "200000", "DB5"), "48428.34");
    EXPECT_EQ(ui::seam::messages().size(), 1);

    clsAssetManager am;
    EXPECT_TRUE(am.GetAcctDetails(" SL1 "));
    gConn = nullptr;
    EXPECT_FALSE(am.GetAcctDetails("SL1"));
    EXPECT_EQ(am.GetDepreciation("1", "A", {}, QVariant(), money("6000"), "SL1").toString(2), "0.00");
    EXPECT_EQ(ui::seam::lastMessage()->text, "Error Getting Account Code Details for Computation");
    gConn = &conn();
}

TEST_F(DepreciationTest, AStraightLineSalvageAboveOneIsRefusedWithTheAccountNamed)
{
    // An account moved from "DD" to "SL" keeps its salvage amount of 1,000.
    account("MOVED", "SL", 5, "1000");
    EXPECT_EQ(dep("1", "A", "0", "10000", "MOVED"), "0.00"); // not -1,998,000.00
    EXPECT_EQ(dep("1", "M", "0", "10000", "MOVED"), "0.00");
    ASSERT_EQ(ui::seam::messages().size(), 2);
    const QString text = ui::seam::messages()[0].text;
    EXPECT_TRUE(text.contains("account MOVED")) << text.toStdString();
    EXPECT_TRUE(text.contains("salvage value 1000")) << text.toStdString();
    // A salvage of exactly the cost's fraction 1 stays "none"; below 1 a fraction.
    EXPECT_EQ(dep("1", "A", "0", "10000", "SL1"), "1800.00");
}

} // namespace
