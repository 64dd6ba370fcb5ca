// The one depreciation calculator: schedules by month and year, the figures
// GetDepreciation gives, and the two procedures that list them.
#include "db/cursor.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "reporting/report.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "server/depreciation_procedures.h"
#include "server/depreciation_schedule.h"
#include "server/depreciation_units.h"
#include "support/db_fixture.h"
#include "support/reports.h"
#include "support/scoped.h"
#include "ui/seam.h"

#include <QDir>
#include <QRegularExpression>
#include <optional>

using testsupport::DbTest;

namespace {

db::Currency money(const char* t) { return db::Currency::parse(QString::fromLatin1(t)); }

QStringList years(const depreciation::Schedule& s, bool bookValue = false)
{
    QStringList out;
    for (int k = 1; k <= s.years(); ++k)
        out << (bookValue ? s.bookValueOfYear(k) : s.depreciationOfYear(k)).toString(2);
    return out;
}

class DepreciationScheduleTest : public DbTest {
protected:
    void account(const QString& code, const QString& scheme, const QVariant& life, const QVariant& salvage, int nonDep = 0)
    {
        conn().execute("INSERT INTO tbFACategory (CategoryID, Category, Life, DepRMode, Salval, NonDepreciable) "
                       "VALUES (?, ?, ?, ?, ?, ?)",
                       { code, "Account " + code, life, scheme, salvage, nonDep });
    }
    // A posted unit of an item of the account; returns its record number.
    QString unit(const QString& acct, const char* cost, const QDate& acquired, const QVariant& monthly = {},
                 const QVariant& salvage = {}, const QString& ca = "CA-1", const QString& item = {})
    {
        const QString record = QString::number(++m_record);
        const QString itemCode = item.isEmpty() ? "I" + acct : item;
        conn().execute("INSERT INTO tbFAMaster (ItemCode, Item, AcctCode) SELECT ?, ?, ? WHERE NOT EXISTS "
                       "(SELECT 1 FROM tbFAMaster WHERE ItemCode = ?)",
                       { itemCode, "Item of\r\n" + acct, acct, itemCode });
        conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, CANum, ItemID, UnitCost, DateAcquired, DepreMonthly, "
                       "SalvageValue, Posted, Cancelled) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 0)",
                       { record, ca, itemCode, QString::fromLatin1(cost), acquired, monthly, salvage });
        return record;
    }
    // The calculator's schedule of a stored unit, as the procedures read it.
    depreciation::Schedule scheduleOf(const QString& acct, const char* cost, const QDate& acquired,
                                      std::optional<db::Currency> monthly = {}, std::optional<db::Currency> salvage = {})
    {
        const db::Recordset rs = conn().query("SELECT DepRMode, Life, Salval, NonDepreciable FROM tbFACategory WHERE CategoryID = ?",
                                              { acct });
        depreciation::Unit u;
        u.cost = money(cost);
        u.acquired = acquired;
        u.terms = { rs.field("DepRMode").text(), rs.field("Life").text(), rs.field("Salval").text(),
                    rs.field("NonDepreciable").toLongLong() == 1 };
        u.storedMonthly = monthly;
        u.storedSalvage = salvage;
        return depreciation::schedule(u);
    }
    int m_record = 0;
};

TEST_F(DepreciationScheduleTest, TheWorkedExampleToTheCent)
{
    account("A7", "SL", 7, "1");
    const auto s = scheduleOf("A7", "12345.67", QDate(2021, 3, 15), money("146.97"), money("0"));
    EXPECT_EQ(years(s), QStringList({ "1322.73", "1763.67", "1763.67", "1763.67", "1763.67", "1763.67", "1763.67", "440.92" }));
    EXPECT_EQ(s.bookValueOfYear(1).toString(2), "11022.94");
    EXPECT_EQ(s.bookValueOfYear(8).toString(2), "0.00");
    ASSERT_EQ(s.months.size(), 84);
    EXPECT_EQ(s.months[0].date, QDate(2021, 4, 1));
    EXPECT_EQ(s.months[11].amount.toString(2), "147.00"); // a life-year's twelfth month
    EXPECT_EQ(s.months.last().date, QDate(2028, 3, 1));
    EXPECT_EQ(s.months.last().amount.toString(2), "146.98"); // the last takes what remains
    EXPECT_EQ(s.first.monthly.toString(2), "146.97");
    EXPECT_EQ(s.first.annual.toString(2), "1763.67");
}

TEST_F(DepreciationScheduleTest, EverySchemeEndsAtTheSalvageAndAgreesWithGetDepreciation)
{
    account("SL3", "SL", 3, "1");
    account("DD5", "DD", 5, "1000");
    account("NOD", "SL", 5, "1", 1);
    account("LIFE0", "SL", 0, "1");
    account("SL5", "SL", 5, "0.1");
    struct Case {
        const char* name;
        QString acct;
        const char* cost;
        QDate acquired;
        QStringList years;       // empty: only the invariants
        const char* salvage;
        int months;
    };
    const Case cases[] = {
        { "10,000 over 3 years, on the 1st", "SL3", "10000", QDate(2020, 1, 1),
          { "3055.58", "3333.33", "3333.33", "277.76" }, "0.00", 36 },
        { "double declining", "DD5", "10000", QDate(2020, 6, 10), {}, "1000.00", 60 },
        { "mid-month, salvage a fraction", "SL5", "5000", QDate(2019, 7, 16), {}, "500.00", 60 },
        { "acquired in December", "SL3", "10000", QDate(2020, 12, 20), { "0.00", "3333.33", "3333.33", "3333.34" }, "0.00", 36 },
        { "non-depreciable", "NOD", "8000", QDate(2020, 5, 5), { "0.00" }, "0.00", 0 },
        { "life 0", "LIFE0", "8000", QDate(2020, 5, 5), { "0.00" }, "0.00", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = scheduleOf(c.acct, c.cost, c.acquired);
        if (!c.years.isEmpty()) {
            EXPECT_EQ(years(s), c.years);
        }
        EXPECT_EQ(s.months.size(), c.months);
        EXPECT_EQ(s.salvage.toString(2), c.salvage);
        const bool depreciates = c.months > 0;
        // The last book value is the salvage value; the years add up to what depreciates.
        EXPECT_EQ(s.bookValueOfYear(s.years()).toString(2),
                  depreciates ? QString::fromLatin1(c.salvage) : money(c.cost).toString(2));
        db::Currency sum;
        for (int k = 1; k <= s.years(); ++k)
            sum += s.depreciationOfYear(k);
        EXPECT_EQ(sum, depreciates ? s.depreciable : db::Currency());
        if (!depreciates)
            continue;
        // Each life-year's figures are GetDepreciation's for the book value at its start.
        const QString record = unit(c.acct, c.cost, c.acquired);
        for (int ly = 0; ly * 12 < s.months.size(); ++ly) {
            const db::Currency base = ly == 0 ? money(c.cost) : money(c.cost) - s.months[ly * 12 - 1].accumulated;
            clsAssetManager am;
            const db::Currency a = am.GetDepreciation(record, "A", base, {}, money(c.cost), c.acct);
            const db::Currency m = am.GetDepreciation(record, "M", base, {}, money(c.cost), c.acct);
            db::Currency lifeYear;
            for (int i = ly * 12; i < std::min<int>(ly * 12 + 12, int(s.months.size())); ++i) {
                if (i != s.months.size() - 1 && i % 12 != 11) {
                    EXPECT_EQ(s.months[i].amount, std::min(m, s.depreciable - (i ? s.months[i - 1].accumulated : db::Currency())))
                        << "month " << i;
                }
                lifeYear += s.months[i].amount;
            }
            if (ly * 12 + 12 < s.months.size()) {
                EXPECT_EQ(lifeYear, a) << "life-year " << ly + 1;
            }
            if (ly == 0) {
                EXPECT_EQ(a, s.first.annual);
            }
        }
    }
    // The declining schedule: 4,000, 2,400, 1,440, 864, 296 by life-year.
    const auto dd = scheduleOf("DD5", "10000", QDate(2020, 12, 31));
    EXPECT_EQ(years(dd), QStringList({ "0.00", "4000.00", "2400.00", "1440.00", "864.00", "296.00" }));
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

TEST_F(DepreciationScheduleTest, GetDepreciationGivesAStoredMonthsYearAndNothingForANonDepreciableAccount)
{
    account("A7", "SL", 7, "1");
    account("NOD", "SL", 5, "1", 1);
    const QString stored = unit("A7", "12345.67", QDate(2021, 3, 15), "146.97");
    const QString edited = unit("A7", "12345.67", QDate(2021, 3, 15), "250.5");
    const QString zero = unit("A7", "7000", QDate(2021, 3, 15), "0");
    const QString nonDep = unit("NOD", "7000", QDate(2021, 3, 15));
    struct Case { QString record, mode; const char* cost; QString acct; const char* expect; };
    const Case cases[] = {
        { stored, "M", "12345.67", "A7", "146.97" },
        { stored, "A", "12345.67", "A7", "1763.67" }, // the year the stored month was made from
        { edited, "M", "12345.67", "A7", "250.50" },
        { edited, "A", "12345.67", "A7", "3006.00" }, // twelve times a month that is not the scheme's
        { zero, "A", "7000", "A7", "1000.00" },       // monthly 0: the straight line
        { zero, "M", "7000", "A7", "83.33" },
        { nonDep, "A", "7000", "NOD", "0.00" },
        { nonDep, "M", "7000", "NOD", "0.00" },
    };
    for (const Case& c : cases) {
        clsAssetManager am;
        EXPECT_EQ(am.GetDepreciation(c.record, c.mode, money(c.cost), {}, money(c.cost), c.acct).toString(2), c.expect)
            << c.record.toStdString() << " " << c.mode.toStdString();
    }
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

TEST_F(DepreciationScheduleTest, TheProceduresListReceivingLinesWithTheirYears)
{
    account("A5", "SL", 5, "1");
    account("A15", "SL", 15, "1");
    account("OTHER", "SL", 5, "1");
    // Three alike units of one line, one of another cost, one of another report.
    for (int i = 0; i < 3; ++i)
        unit("A5", "6000", QDate(2022, 1, 10), {}, {}, "CA-1", "ITEM1");
    unit("A5", "1200", QDate(2022, 1, 10), {}, {}, "CA-1", "ITEM1");
    unit("A5", "6000", QDate(2023, 6, 1), {}, {}, " CA-2 ", "ITEM1");
    unit("A15", "15000", QDate(2022, 2, 2), {}, {}, "CA-3", "ITEM15");
    // Not listed: cancelled, unposted, another account, acquired outside the dates.
    const QString cancelled = unit("A5", "999", QDate(2022, 3, 3));
    conn().execute("UPDATE tbFAAssetManager SET Cancelled = 1 WHERE RecordNumber = ?", { cancelled });
    const QString unposted = unit("A5", "998", QDate(2022, 3, 3));
    conn().execute("UPDATE tbFAAssetManager SET Posted = NULL WHERE RecordNumber = ?", { unposted });
    unit("OTHER", "997", QDate(2022, 3, 3));
    unit("A5", "996", QDate(2021, 12, 31));
    // The item master's account counts before the register row's.
    const QString moved = unit("A5", "995", QDate(2022, 3, 3), {}, {}, "CA-9", "ITEMX");
    conn().execute("UPDATE tbFAMaster SET AcctCode = 'OTHER' WHERE ItemCode = 'ITEMX'");
    conn().execute("UPDATE tbFAAssetManager SET accountcode = 'A5' WHERE RecordNumber = ?", { moved });

    db::Recordset rs = conn().callProcedure("spFA_SearchDepreciationValues", { "2", " A5 ", "", "01/01/2022", "12/31/2023" });
    ASSERT_EQ(rs.recordCount(), 3);
    QStringList cols = rs.columns();
    EXPECT_EQ(cols.mid(0, 14), QStringList({ "CANum", "DateReceived", "itemCode", "itemdesc", "Quantity", "UnitCost", "TotalValue",
                                             "ScrapValue", "DeprAmount", "StartDate", "EndDate", "DeprMonthly", "DeprYearly",
                                             "D_1Year" }));
    EXPECT_EQ(cols.last(), "D_11Year");
    EXPECT_EQ(rs.text("Quantity"), "3");
    EXPECT_EQ(rs.field("TotalValue").toCurrency().toString(2), "18000.00");
    EXPECT_EQ(rs.field("DeprMonthly").toCurrency().toString(2), "300.00");
    EXPECT_EQ(rs.field("DeprYearly").toCurrency().toString(2), "3600.00");
    EXPECT_EQ(rs.field("StartDate").toDate(), QDate(2022, 2, 1));
    EXPECT_EQ(rs.field("EndDate").toDate(), QDate(2027, 1, 10));
    EXPECT_EQ(rs.text("itemdesc"), "Item of  A5");
    EXPECT_EQ(rs.field("D_1Year").toCurrency().toString(2), "3300.00");
    EXPECT_EQ(rs.field("D_6Year").toCurrency().toString(2), "300.00");
    EXPECT_EQ(rs.field("D_7Year").toCurrency().toString(2), "0.00");
    rs.moveNext();
    EXPECT_EQ(rs.text("Quantity"), "1");
    EXPECT_EQ(rs.field("UnitCost").toCurrency().toString(2), "1200.00");

    // Alike units without a receiving report, NULL or blank, are one line
    // wherever the engine sorts them among the reports.
    const QString none = unit("A5", "700", QDate(2022, 5, 5), {}, {}, "", "ITEM1");
    unit("A5", "700", QDate(2022, 5, 5), {}, {}, "  ", "ITEM1");
    conn().execute("UPDATE tbFAAssetManager SET CANum = NULL WHERE RecordNumber = ?", { none });
    rs = conn().callProcedure("spFA_SearchDepreciationValues", { "2", "A5", "", "01/01/2022", "12/31/2023" });
    ASSERT_EQ(rs.recordCount(), 4);
    int unreported = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (rs.text("CANum").trimmed().isEmpty()) {
            ++unreported;
            EXPECT_EQ(rs.text("Quantity"), "2");
        }
    EXPECT_EQ(unreported, 1);

    // Book values: the cost less the accumulated at each year's end, down to the salvage.
    rs = conn().callProcedure("spFA_SearchBookValues", { "1", "A5", " CA-2 ", "", "" });
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field("D_1Year").toCurrency().toString(2), "5400.00");
    EXPECT_EQ(rs.field("D_6Year").toCurrency().toString(2), "0.00");
    EXPECT_EQ(rs.field("D_11Year").toCurrency().toString(2), "0.00");

    // A life of 15 needs 16 year columns.
    rs = conn().callProcedure("spFA_SearchDepreciationValues", { "2", "A15", "", "01/01/2022", "12/31/2022" });
    EXPECT_EQ(rs.columns().last(), "D_16Year");
    EXPECT_EQ(rs.field("D_16Year").toCurrency().toString(2), "166.70"); // January, and February taking what remains

    // A blank account finds nothing; a mode or date that is not one is an error.
    EXPECT_EQ(conn().callProcedure("spFA_SearchBookValues", { "2", "  ", "", "01/01/2000", "12/31/2030" }).recordCount(), 0);
    EXPECT_THROW(conn().callProcedure("spFA_SearchBookValues", { "2", "A5", "", "02/30/2022", "12/31/2030" }), db::DbError);
    EXPECT_THROW(conn().callProcedure("spFA_SearchBookValues", { "3", "A5", "", "", "" }), db::DbError);
    // A value that would change the statement is only a value.
    EXPECT_EQ(conn().callProcedure("spFA_SearchBookValues", { "1", "A5", "x' OR '1'='1", "", "" }).recordCount(), 0);
}

// The monthly run, the posting's catch-up of the logs and the register tools'
// remaining value walk the same months as the procedures' years.
TEST_F(DepreciationScheduleTest, TheMonthlyRunAndTheRegisterToolsWalkTheSchedulesMonths)
{
    account("A7", "SL", 7, "1");
    account("DD5", "DD", 5, 1000);
    const QString example = unit("A7", "12345.67", QDate(2021, 3, 15), "146.97", "0", "CA-1");
    const QString declining = unit("DD5", "10000", QDate(2021, 1, 1), {}, {}, "CA-2");
    const QString retired = unit("A7", "8400", QDate(2021, 2, 20), {}, "0", "CA-3");
    conn().execute("UPDATE tbFAAssetManager SET IsRetired = 1, RetirementDate = '2021-06-15' WHERE RecordNumber = ?", { retired });
    conn().setClockOverride(QDateTime(QDate(2023, 1, 15), QTime(9, 0)));
    for (const char* period : { "2021", "2022", "202301" })
        conn().callProcedure("spFA_Report_MonthlyDepreciation", { period });

    const auto logged = [&](const QString& record, const QString& year) {
        return db::Currency::fromVariant(
            conn().query("SELECT SUM(Depreciation) AS D FROM tbFADepreciationLogs WHERE RecordNumber = ? AND period LIKE ?",
                         { record, year + "%" }).value("D"));
    };
    const auto yearOf = [&](const char* proc, const QString& account, const QString& ca, int k) {
        db::Recordset rs = conn().callProcedure(proc, { "1", account, ca, "", "" });
        return rs.field(QString("D_%1Year").arg(k)).toCurrency();
    };
    // Each calendar year of the logs is the procedures' year, to the cent.
    for (const auto& [record, acct, ca] : { std::tuple{ example, "A7", "CA-1" }, std::tuple{ declining, "DD5", "CA-2" } }) {
        EXPECT_EQ(logged(record, "2021"), yearOf("spFA_SearchDepreciationValues", acct, ca, 1)) << acct;
        EXPECT_EQ(logged(record, "2022"), yearOf("spFA_SearchDepreciationValues", acct, ca, 2)) << acct;
        EXPECT_EQ(conn().query("SELECT BookValue FROM tbFADepreciationLogs WHERE RecordNumber = ? AND period = '202212'", { record })
                      .field("BookValue").toCurrency(),
                  yearOf("spFA_SearchBookValues", acct, ca, 2)) << acct;
    }
    EXPECT_EQ(logged(example, "2021").toString(2), "1322.73");
    EXPECT_EQ(logged(example, "202103").toString(2), "0.00"); // from the month after the acquisition
    // The unit retired in June: March to May, nothing from the month it was retired in.
    EXPECT_EQ(rowsOf("SELECT MIN(period), MAX(period) FROM tbFADepreciationLogs WHERE RecordNumber = ?", { retired }),
              QStringList{ "202103|202105" });

    // A unit posted later joins the generated periods with the same figures.
    const QString late = unit("A7", "12345.67", QDate(2021, 3, 15), "146.97", "0", "CA-4");
    conn().callProcedure("spFA_AddAssetToDepreciationLogs", { late });
    EXPECT_EQ(rowsOf("SELECT period, Depreciation, AccumulatedDepreciation, BookValue FROM tbFADepreciationLogs WHERE RecordNumber = '"
                     + late + "' ORDER BY period"),
              rowsOf("SELECT period, Depreciation, AccumulatedDepreciation, BookValue FROM tbFADepreciationLogs WHERE RecordNumber = '"
                     + example + "' ORDER BY period"));

    // The register tools' remaining value on the server date: the cost less the logs up to its month.
    const db::Recordset list = conn().callProcedure("spFA_Load_AssetManagerList_RecomList", { "", "A7", "", "" });
    QStringList remaining;
    for (const QVariantList& r : list.rows())
        remaining << db::Currency::fromVariant(r.value(9)).toString(2);
    EXPECT_TRUE(remaining.contains((money("12345.67") - logged(example, "202")).toString(2))) << remaining.join(' ').toStdString();
}

TEST(DepreciationUnits, TheAccountsTermsAndTheUnitsOwnLife)
{
    QVariantMap row{ { "DateAcquired", QDate(2022, 5, 20) }, { "UnitCost", "3600" }, { "DepreMonthly", 0 },
                     { "SalvageValue", QVariant() }, { "DateFullDepre", QVariant() }, { "DepRMode", "SL" },
                     { "UnitLife", "3" }, { "AccountLife", "5.0" }, { "Salval", QVariant() }, { "NonDepreciable", 0 } };
    const auto scheduleOf = [&] { return depreciation::schedule(depreciation::unitOf([&](const QString& n) { return row.value(n); })); };
    // The account's life gives the figures (3,600 over 5 years); the unit's own three years count the months.
    depreciation::Schedule s = scheduleOf();
    EXPECT_EQ(s.first.annual.toString(2), "720.00");
    EXPECT_EQ(s.months.size(), 36);
    EXPECT_EQ(s.fullDate, QDate(2025, 5, 20));
    EXPECT_EQ(s.months.last().accumulated.toString(2), "3600.00"); // the last month takes what remains
    // Without a life of its own the account's counts; a stored full date stands before either.
    for (const QVariant& none : { QVariant(), QVariant("0"), QVariant(" ") }) {
        row["UnitLife"] = none;
        EXPECT_EQ(scheduleOf().months.size(), 60) << none.toString().toStdString();
    }
    row["DateFullDepre"] = QDate(2023, 5, 20);
    EXPECT_EQ(scheduleOf().months.size(), 12);
    // No account: nothing to compute from, unless the unit carries its monthly figure.
    row["DateFullDepre"] = QVariant();
    row["AccountLife"] = QVariant();
    row["DepRMode"] = QVariant();
    EXPECT_TRUE(scheduleOf().months.isEmpty());
    row["DepreMonthly"] = "100";
    row["UnitLife"] = "3";
    EXPECT_EQ(scheduleOf().months.size(), 36);
    EXPECT_EQ(scheduleOf().months.first().amount.toString(2), "100.00");
}

// A unit's span (its years and why its figures fail) without its months is
// the one its schedule gives, whatever the scheme, dates and terms.
TEST(DepreciationSpan, TheYearsAndProblemAreTheSchedules)
{
    struct Case {
        const char* name;
        depreciation::Terms terms;
        const char* cost;
        QDate acquired;
        std::optional<db::Currency> monthly;
        QDate fullDate;
        QString ownLife;
    };
    const QDate jan(2022, 1, 10), dec31(2022, 12, 31), nov30(2022, 11, 30);
    const std::vector<Case> cases{
        { "straight line", { "SL", "5", "1" }, "6000", jan, {}, {}, {} },
        { "acquired on a year's last day", { "SL", "5", "1" }, "6000", dec31, {}, {}, {} },
        { "acquired on a month's last day", { "SL", "5", "0.1" }, "6000", nov30, {}, {}, {} },
        { "scheme blank, lower case", { " sl ", "25", "" }, "50000", jan, {}, {}, {} },
        { "a cent over a long life", { "SL", "25", "1" }, "0.01", jan, {}, {}, {} },
        { "nothing to depreciate", { "SL", "5", "1" }, "0", jan, {}, {}, {} },
        { "its own longer life", { "SL", "5", "1" }, "6000", jan, {}, {}, "8" },
        { "a stored month", { "SL", "5", "1" }, "840", jan, money("10"), {}, "7" },
        { "full date stored", { "SL", "5", "1" }, "6000", jan, {}, QDate(2024, 3, 1), {} },
        { "full date before the acquisition", { "SL", "5", "1" }, "6000", jan, {}, QDate(2020, 3, 1), {} },
        { "no acquisition date", { "SL", "5", "1" }, "6000", QDate(), {}, {}, {} },
        { "life 0", { "SL", "0", "1" }, "6000", jan, {}, {}, {} },
        { "life no number", { "SL", "five", "1" }, "6000", jan, {}, {}, {} },
        { "salvage no number", { "SL", "5", "ten" }, "6000", jan, {}, {}, {} },
        { "salvage above one", { "SL", "5", "250" }, "6000", jan, {}, {}, {} },
        { "non-depreciable", { "SL", "5", "1", true }, "6000", jan, {}, {}, {} },
        { "non-depreciable, terms that fail", { "DB", "0", "1", true }, "6000", jan, {}, {}, {} },
        { "unknown scheme", { "XX", "5", "1" }, "6000", jan, {}, {}, {} },
        { "declining balance", { "DB", "5", "500" }, "6000", jan, {}, {}, {} },
        { "declining balance, no cost", { "DB", "5", "500" }, "0", jan, {}, {}, {} },
        { "declining balance, salvage over the cost", { "DB", "5", "9000" }, "6000", jan, {}, {}, {} },
        { "double declining", { "DD", "5", "500" }, "6000", dec31, {}, {}, {} },
        { "double declining, life 0", { "DD", "0", "500" }, "6000", jan, {}, {}, {} },
    };
    for (const Case& c : cases) {
        depreciation::Unit u;
        u.terms = c.terms;
        u.cost = money(c.cost);
        u.acquired = c.acquired;
        u.storedMonthly = c.monthly;
        u.storedFullDate = c.fullDate;
        u.ownLife = c.ownLife;
        const depreciation::Schedule whole = depreciation::schedule(u, depreciation::Detail::Years);
        const depreciation::Span span = depreciation::span(u);
        EXPECT_EQ(span.years, whole.years()) << c.name;
        EXPECT_EQ(span.problem, whole.problem) << c.name;
    }
}

// The year columns reach the last year whose figure changes, not the last
// year a line's months reach: a unit whose figures end before its own longer
// life adds no column; one whose stored month spreads over its life does.
TEST_F(DepreciationScheduleTest, TheYearColumnsEndWithTheLastFigureThatChanges)
{
    account("A5", "SL", 5, "1");
    const QString early = unit("A5", "6000", QDate(2022, 1, 10), {}, {}, "CA-1");
    const QString spread = unit("A5", "840", QDate(2022, 1, 10), "10", {}, "CA-2");
    conn().execute("UPDATE tbFAAssetManager SET Life = '8' WHERE RecordNumber = ?", { early });
    conn().execute("UPDATE tbFAAssetManager SET Life = '7' WHERE RecordNumber = ?", { spread });
    using depreciation::Kind;
    for (const Kind kind : { Kind::Depreciation, Kind::BookValue }) {
        const db::Recordset rows = depreciation::scheduleRows(conn(), kind, "A5", QDate(2022, 1, 1), QDate(2022, 12, 31));
        EXPECT_EQ(rows.columns().last(), "D_8Year");
        ASSERT_EQ(rows.recordCount(), 2);
    }
}

TEST_F(DepreciationScheduleTest, TheScheduleRowsTakeTheColumnsTheRowsNeed)
{
    account("A5", "SL", 5, "1");
    account("A25", "SL", 25, "1");
    unit("A5", "6000", QDate(2022, 1, 10));
    unit("A25", "25000", QDate(2022, 1, 10));
    using depreciation::Kind;
    EXPECT_EQ(depreciation::scheduleRows(conn(), Kind::Depreciation, "A5", QDate(2022, 1, 1), QDate(2022, 12, 31)).columns().last(),
              "D_6Year");
    EXPECT_EQ(depreciation::scheduleRows(conn(), Kind::BookValue, "A25", QDate(2022, 1, 1), QDate(2022, 12, 31)).columns().last(),
              "D_26Year");
    // No rows: the life and one.
    EXPECT_EQ(depreciation::scheduleRows(conn(), Kind::BookValue, "A5", QDate(2000, 1, 1), QDate(2000, 1, 1)).columns().last(),
              "D_6Year");
    EXPECT_EQ(depreciation::yearHeading(21), "21st Year ");
    EXPECT_EQ(depreciation::yearHeading(12), "12th Year ");
    EXPECT_EQ(depreciation::yearHeading(23), "23rd Year ");
}

// A row keeps the place of its line's first unit, also where the line waits
// for the last row (no receiving report), and a row shorter than the columns
// takes its schedule's last figure in the years past it.
TEST_F(DepreciationScheduleTest, TheRowsKeepTheirLinesPlaceAndFillOutTheYearsPastTheirSchedule)
{
    account("A5", "SL", 5, "0.1");
    unit("A5", "6000", QDate(2022, 3, 1), {}, {}, "CA-2", "ITEM1");
    unit("A5", "700", QDate(2022, 4, 1), {}, {}, "", "ITEM1");
    unit("A5", "6000", QDate(2022, 2, 1), {}, {}, "CA-1", "ITEM1");
    const QString none = unit("A5", "700", QDate(2022, 4, 1), {}, {}, "X", "ITEM1");
    conn().execute("UPDATE tbFAAssetManager SET CANum = NULL WHERE RecordNumber = ?", { none });
    // A unit given a life of 10 at posting and its month for it: eleven year columns.
    const QString longer = unit("A5", "6000.50", QDate(2022, 2, 1), "45", {}, "CA-1", "ITEM1");
    conn().execute("UPDATE tbFAAssetManager SET Life = 10 WHERE RecordNumber = ?", { longer });

    using depreciation::Kind;
    struct Case {
        Kind kind;
        const char* lastYearOfTheFiveYearLine; // D_6Year .. D_11Year of CA-1's first line
    };
    for (const Case& c : { Case{ Kind::Depreciation, "0.00" }, Case{ Kind::BookValue, "600.00" } }) {
        db::Recordset rs = depreciation::scheduleRows(conn(), c.kind, "A5", QDate(2022, 1, 1), QDate(2022, 12, 31));
        ASSERT_EQ(rs.recordCount(), 4);
        EXPECT_EQ(rs.columns().last(), "D_11Year");
        QStringList order;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            order << rs.text("CANum").trimmed() + "/" + rs.text("Quantity") + "/" + rs.field("UnitCost").toCurrency().toString(2);
        // The two units without a report are one line, first wherever NULL sorts.
        EXPECT_EQ(order, QStringList({ "/2/700.00", "CA-1/1/6000.00", "CA-1/1/6000.50", "CA-2/1/6000.00" }));
        rs.setAbsolutePosition(2);
        for (int k = 7; k <= 11; ++k)
            EXPECT_EQ(rs.field(QStringLiteral("D_%1Year").arg(k)).toCurrency().toString(2), c.lastYearOfTheFiveYearLine) << k;
        rs.moveNext();
        EXPECT_NE(rs.field("D_11Year").toCurrency(), db::Currency()); // its own tenth year's book value or depreciation
    }
}

// A receiving report of many lines: each unit joins its own line whether the
// report's lines are still few or many, read whole or drawn through a cursor.
TEST_F(DepreciationScheduleTest, AReportOfManyLinesGivesEachUnitItsLine)
{
    account("A5", "SL", 5, "0.1");
    const char* costs[] = { "1000", "1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008", "1009", "1010", "1011" };
    for (int round = 0; round < 2; ++round)
        for (const char* cost : costs)
            unit("A5", cost, QDate(2022, 3, 1), {}, {}, "CA-1", "ITEM1");
    unit("A5", "1000", QDate(2022, 3, 1), {}, {}, "CA-2", "ITEM1");

    QStringList expected;
    for (const char* cost : costs)
        expected << QStringLiteral("CA-1/2/%1.00").arg(QLatin1String(cost));
    expected << "CA-2/1/1000.00";
    for (const bool snapshot : { false, true }) {
        std::optional<db::SnapshotRead> read;
        if (snapshot)
            read.emplace(conn());
        db::Recordset rs = depreciation::scheduleRows(conn(), depreciation::Kind::Depreciation, "A5", QDate(2022, 1, 1),
                                                      QDate(2022, 12, 31));
        QStringList lines;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            lines << rs.text("CANum").trimmed() + "/" + rs.text("Quantity") + "/" + rs.field("UnitCost").toCurrency().toString(2);
        lines.sort(); // the lines' order is their first units' (record numbers sort as text)
        EXPECT_EQ(lines, expected) << (snapshot ? "drawn through a cursor" : "read whole");
        rs = db::Recordset();
        if (read)
            read->end();
    }
}

// The schedule procedures keep their rows as plain amounts and days and make
// each row's values only as the report reads it: the printed pages are the
// ones the same rows give when held as values from the start (several pages,
// a line without a receiving report, lines of several units, book values
// that stay past the schedule, the totals of rows already printed).
TEST_F(DepreciationScheduleTest, TheSchedulesPagesAreTheOnesTheHeldRowsGive)
{
    account("A5", "SL", 5, "0.1");
    for (int i = 0; i < 45; ++i) {
        const QByteArray cost = QByteArray::number(1000 + i * 37) + ".25";
        const QString ca = i % 9 == 0 ? QString() : QStringLiteral("CA-%1").arg(i / 3, 3, 10, QChar('0'));
        unit("A5", cost.constData(), QDate(2021, 1 + i % 12, 1 + i % 27), {}, {}, ca, i % 2 ? "ITEM1" : "ITEM2");
        if (i % 4 == 0) // a line of two units
            unit("A5", cost.constData(), QDate(2021, 1 + i % 12, 1 + i % 27), {}, {}, ca, i % 2 ? "ITEM1" : "ITEM2");
    }
    const QString printed = R"(Printed \d\d/\d\d/\d{4} \d\d:\d\d [AP]M)";
    const auto pages = [&](const QString& file) {
        auto r = reporting::Report::open(testsupport::builtReportsFolder() + "/" + file);
        reporting::repointTables(*r, "RIDOVADEDU", reporting::LogOnInfo{});
        reporting::setParameterValues(*r, { "GENERAL HOSPITAL", "QUEZON CITY", "A5", QDate(2021, 1, 1), QDate(2021, 12, 31) });
        r->setConnection(&conn());
        const QString pdf = QDir(tempFolder()).filePath("Schedule.pdf");
        r->writePdf(pdf);
        // The time of printing is the one thing the two prints may differ in.
        return testsupport::pdfText(pdf).replace(QRegularExpression(printed), QStringLiteral("Printed"));
    };
    for (const char* name : { "spFA_ReportDepreciationSchedule", "spFA_ReportBookValueSchedule" }) {
        const QString file = QString::fromLatin1(name).contains("Book") ? "BV_5Years.rpt" : "Depr_5Years.rpt";
        const QString made = pages(file);
        QString held;
        {
            const testsupport::ReplacedProcedure heldRows(
                name, testsupport::ReplacedProcedure::Wrapper([](const db::Procedure& original, db::Connection& c, const db::ProcArgs& a) {
                    const db::Recordset rs = original(c, a);
                    EXPECT_TRUE(rs.madeOnRead());
                    return db::Recordset::fromRows(rs.columns(), rs.rows());
                }));
            held = pages(file);
        }
        EXPECT_GE(made.count('\f'), 2) << name;
        EXPECT_TRUE(made.contains("CA-014")) << name;
        EXPECT_EQ(made, held) << name;
    }
}

// Rows made on read, as the schedule procedures make theirs, that keep count
// of what the report has let go of.
class CountingRows : public db::RowMaker {
public:
    explicit CountingRows(QVector<QVariantList> rows) : m_rows(std::move(rows)) {}
    int count() const override { return int(m_rows.size()); }
    QVariantList row(int index) const override
    {
        if (index < released)
            throw db::DbError(QStringLiteral("row %1 read after it was released").arg(index + 1));
        // The most rows kept at once: those made or to be made, not yet released.
        heldAtMost = std::max(heldAtMost, index + 1 - released);
        return m_rows[index];
    }
    void release(int before) override { released = std::max(released, before); }
    int released = 0;
    mutable int heldAtMost = 0;

private:
    QVector<QVariantList> m_rows;
};

// The report lets the schedule's rows go as it prints them (a page's worth
// at a time), unless someone else still holds the rows.
TEST_F(DepreciationScheduleTest, TheScheduleLetsItsRowsGoAsItPrintsThem)
{
    account("A5", "SL", 5, "0.1");
    for (int i = 0; i < 60; ++i)
        unit("A5", QByteArray::number(1000 + i * 37).constData(), QDate(2021, 1 + i % 12, 1 + i % 27), {}, {},
             QStringLiteral("CA-%1").arg(i, 3, 10, QChar('0')), "ITEM1");
    for (const bool keptElsewhere : { false, true }) {
        std::shared_ptr<CountingRows> counting;
        db::Recordset elsewhere;
        const testsupport::ReplacedProcedure counted(
            "spFA_ReportDepreciationSchedule",
            testsupport::ReplacedProcedure::Wrapper([&](const db::Procedure& original, db::Connection& c, const db::ProcArgs& a) {
                const db::Recordset rs = original(c, a);
                counting = std::make_shared<CountingRows>(rs.rows());
                const db::Recordset made = db::Recordset::fromMaker(rs.columns(), counting);
                if (keptElsewhere)
                    elsewhere = made;
                return made;
            }));
        auto r = reporting::Report::open(testsupport::builtReportsFolder() + "/Depr_5Years.rpt");
        reporting::repointTables(*r, "RIDOVADEDU", reporting::LogOnInfo{});
        reporting::setParameterValues(*r, { "GENERAL HOSPITAL", "QUEZON CITY", "A5", QDate(2021, 1, 1), QDate(2021, 12, 31) });
        r->setConnection(&conn());
        const int pages = r->writePdf(QDir(tempFolder()).filePath("Schedule.pdf")).pages;
        ASSERT_TRUE(counting);
        ASSERT_GE(pages, 3);
        if (keptElsewhere) {
            EXPECT_EQ(counting->released, 0);
        } else {
            EXPECT_LE(counting->heldAtMost, 60 / pages + 2) << pages << " pages";
            EXPECT_GE(counting->released, 55);
        }
    }
}

} // namespace

namespace {

// A unit whose account's terms give no figures is named, with its account,
// by every procedure that computes figures; none prints it as zeros.
TEST_F(DepreciationScheduleTest, AUnitThatCannotBeComputedIsNamedByEveryProcedure)
{
    conn().setClockOverride(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
    account("BAD", "SL", 5, "5000");
    account("NAN", "SL", 0, "1"); // a life of 0
    const QString bad = unit("BAD", "10000", QDate(2023, 1, 10));
    conn().execute("UPDATE tbFAAssetManager SET PropNum = 'P-BAD' WHERE RecordNumber = ?", { bad });
    const QString nan = unit("NAN", "10000", QDate(2023, 1, 10));
    conn().execute("UPDATE tbFAAssetManager SET PropNum = 'P-NAN' WHERE RecordNumber = ?", { nan });
    struct Call {
        const char* proc;
        QVariantList args;
        const char* names;
    };
    const Call calls[] = {
        { "spFA_SearchDepreciationValues", { "2", "BAD", "", "01/01/2023", "12/31/2023" }, "P-BAD (account BAD)" },
        { "spFA_SearchBookValues", { "1", "NAN", "CA-1", "", "" }, "P-NAN (account NAN)" },
        { "spFA_Load_AssetManagerList_RecomList", { "", "", "", "" }, "(account " },
    };
    for (const Call& c : calls) {
        try {
            conn().callProcedure(c.proc, c.args);
            ADD_FAILURE() << c.proc << ": no error";
        } catch (const std::exception& e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_TRUE(text.contains("The depreciation of property number ") && text.contains(c.names)
                        && text.contains("cannot be computed"))
                << c.proc << ": " << e.what();
        }
    }
    // The list named both units, not the first alone.
    try {
        conn().callProcedure("spFA_Load_AssetManagerList_RecomList", { "", "", "", "" });
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        EXPECT_TRUE(text.contains("P-BAD (account BAD)") && text.contains("P-NAN (account NAN)")) << e.what();
    }
}

// The monthly run over three units, the middle one misconfigured: the other
// two are written, and the run names the middle one, and only it.
TEST_F(DepreciationScheduleTest, TheMonthlyRunWritesTheOthersAndNamesTheUnitItLeftOut)
{
    conn().setClockOverride(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
    account("GOOD", "SL", 5, "0");
    account("NAN", "SL", 0, "1"); // a life of 0
    const QString first = unit("GOOD", "6000", QDate(2023, 1, 10));
    const QString middle = unit("NAN", "10000", QDate(2023, 1, 10));
    const QString last = unit("GOOD", "12000", QDate(2023, 1, 10), {}, {}, "CA-2");
    conn().execute("UPDATE tbFAAssetManager SET PropNum = 'P-' || RecordNumber");
    const db::Recordset rs = conn().callProcedure("spFA_Report_MonthlyDepreciation", { "202402" });
    EXPECT_EQ(rs.text("Added"), "2");
    const QString skipped = rs.text("Skipped");
    EXPECT_EQ(skipped.count("The depreciation of property number "), 1) << skipped.toStdString();
    EXPECT_TRUE(skipped.contains(QStringLiteral("P-%1 (account NAN)").arg(middle)) && skipped.contains("cannot be computed"))
        << skipped.toStdString();
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFADepreciationLogs WHERE RecordNumber = '" + middle + "'"), "0");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFADepreciationLogs WHERE RecordNumber IN ('" + first + "', '" + last + "')"), "2");
    conn().setClockOverride({});
}

} // namespace
