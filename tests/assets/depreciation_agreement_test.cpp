// The property acknowledgement window and the register tools give one unit
// the same figures: the window's depreciation details, stored as posting
// stores them, are what the register tools list for the posted unit.
#include "assets/posting/depreciation.h"
#include "assets/register_browser_fixture.h"
#include "server/depreciation_units.h"

#include <QLineEdit>

namespace {

class DepreciationAgreementTest : public testsupport::RegisterBrowserTest {};

TEST_F(DepreciationAgreementTest, TheWindowShowsWhatTheRegisterToolsGiveThePostedUnit)
{
    // On 08/10/2023; item 200's account is a straight line of 5 years without salvage.
    struct Case {
        const char* what;
        const char* life;
        const char* salvage;
        const char* cost;
        const char* acquired;
        const char* monthly;     // the window's monthly figure
        const char* accumulated; // the window's accumulated depreciation
    };
    const Case cases[] = {
        // Twelve months: a life-year's twelfth month evens the year to 200.00 (not 12 x 16.67).
        { "a life-year end", "5", "0", "1000", "08/15/2022", "16.67", "200" },
        // The unit's own life of 3 years, not its account's 5: the month of 3 years throughout.
        { "a life other than the account's", "3", "0", "1000", "02/15/2021", "27.78", "833.4" },
        { "with salvage, past a life-year end", "5", "100", "1000", "03/15/2021", "15", "435" },
        { "past its life", "2", "200", "5000", "01/10/2019", "200", "4800" },
        { "acquired this month", "5", "0", "1234.56", "08/01/2023", "20.58", "0" },
    };
    depreciation::Unit account;
    account.terms = depreciation::accountTerms(conn(), "1204");
    int record = 100;
    for (const Case& c : cases) {
        QLineEdit life, months, full, rem, salvage, monthly, accumulated, value;
        life.setText(c.life);
        salvage.setText(c.salvage);
        posting::computeDepreciation({ &life, &months, &full, &rem, &salvage, &monthly, &accumulated, &value }, account,
                                     c.cost, c.acquired, gServerDate, gServerDate2);
        EXPECT_EQ(monthly.text(), c.monthly) << c.what;
        EXPECT_EQ(accumulated.text(), c.accumulated) << c.what;

        // Posted as posting stores the unit: the window's monthly figure, life, salvage and full date.
        const QString prop = QStringLiteral("AGREE-%1").arg(++record);
        conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Posted, DeptID, UnitCost, DateAcquired, "
                       "Life, SalvageValue, DepreMonthly, DateFullDepre) VALUES (?, ?, '200', 1, '0203', ?, ?, ?, ?, ?, ?)",
                       { QString::number(record), prop, c.cost, QDate::fromString(c.acquired, "MM/dd/yyyy"), c.life,
                         salvage.text(), monthly.text(), QDate::fromString(full.text(), "MM/dd/yyyy") });
        db::Recordset rs = conn().callProcedure("spFA_Load_AssetManagerList_RecomList", { prop, "", "", "" });
        ASSERT_EQ(rs.recordCount(), 1) << c.what;
        EXPECT_EQ(rs.field("DepreMonthly").toCurrency().toString(2), db::Currency::parse(c.monthly).toString(2)) << c.what;
        const db::Currency remaining = rs.field("remainingValue").toCurrency();
        EXPECT_EQ(remaining.toString(2), (db::Currency::parse(c.cost) - db::Currency::parse(c.accumulated)).toString(2))
            << c.what;
        EXPECT_EQ(value.text(), QString::number(std::nearbyint(remaining.toDouble()), 'f', 0)) << c.what;
    }
}

} // namespace
