// The status and period lists of the report files: the caller's list text
// becomes bound values, and each report selects the rows whose status or
// period is one of them (every status for an empty status list, no period for
// an empty period list; a text that is no list matches nothing), on both
// engines.
#include "reporting/render.h"
#include "reporting/report.h"
#include "support/db_fixture.h"
#include "support/reports.h"

#include <QRegularExpression>
#include <QSet>

using namespace testsupport;

namespace {

class ReportListsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // One posted unit of each status; "A'B" is a status with an apostrophe.
        const std::pair<const char*, QVariant> statuses[] = {
            { "S0", "0" }, { "S1", "1" }, { "S2", "2" }, { "S5", "5" }, { "SN", QVariant() }, { "SQ", "A'B" },
        };
        int record = 0;
        for (const auto& [tag, status] : statuses)
            conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, UnitCost, DateAcquired, DeptID, "
                           "accountcode, Posted, Cancelled, FAStat) VALUES (?, ?, 'ITM1', 100, ?, 'D01', 'A5', 1, 0, ?)",
                           { QString::number(++record), QString("PN-%1").arg(tag), QDate(2020, 6, 1), status });
        for (const char* period : { "201912", "202003", "202012" })
            conn().execute("INSERT INTO tbFADepreciationLogs (RecordNumber, period, PropNum, ItemID, accountcode, UnitCost, "
                           "Depreciation, AccumulatedDepreciation, BookValue) VALUES ('1', ?, ?, 'ITM1', 'A5', 100, 1, 1, 99)",
                           { period, QString("PN-P%1").arg(period) });
    }

    // The report rendered with these parameter values (by name).
    reporting::Document render(const QString& file, const QHash<QString, QVariant>& values)
    {
        auto report = reporting::Report::open(builtReportsFolder() + "/" + file);
        reporting::repointTables(*report, QStringLiteral("RIDOVADEDU"), {});
        for (reporting::ParameterField& f : report->parameterFields())
            if (values.contains(f.name()))
                f.addCurrentValue(values.value(f.name()));
        report->setConnection(&conn());
        return report->document();
    }
    // The property numbers the report prints.
    QStringList printed(const QString& file, const QHash<QString, QVariant>& values)
    {
        const reporting::Document doc = render(file, values);
        QSet<QString> seen;
        static const QRegularExpression prop(QStringLiteral(R"(PN-\w+)"));
        for (int p = 0; p < doc.pageCount(); ++p)
            for (const QString& t : doc.pageTexts(p))
                for (auto it = prop.globalMatch(t); it.hasNext();)
                    seen << it.next().captured(0);
        QStringList out(seen.begin(), seen.end());
        out.sort();
        return out;
    }
    // The units a summary counts: its "Assets" column summed over its rows.
    int counted(const QString& file, const QHash<QString, QVariant>& values)
    {
        const reporting::Document doc = render(file, values);
        int units = 0;
        for (const reporting::DataTable& t : doc.data) {
            const int col = int(t.headings.indexOf("Assets"));
            for (int r = 0; col >= 0 && r < t.rowCount(); ++r)
                units += t.value(r, col).toInt();
        }
        return units;
    }
};

TEST_F(ReportListsTest, EveryStatusReportSelectsTheStatusesOfItsList)
{
    const QStringList files = { "AssetCountSheet.rpt", "AssetCountSheet_Category.rpt", "AssetReportByCategory.rpt",
                                "AssetReportByDepartment.rpt", "AssetReportByDetailedCategory.rpt",
                                "AssetSummarytByCategorySheetCount.rpt", "AssetSummarytByDepartmentSheetCount.rpt" };
    const struct {
        const char* list;
        QStringList props;
    } cases[] = {
        // As the date entry window writes them: each status in doubled quotes.
        { "''1'',''5''", { "PN-S1", "PN-S5" } },
        { "''2''", { "PN-S2" } },
        // The department variant: the empty status (none recorded) first.
        { "'''',''0'',''1''", { "PN-S0", "PN-S1", "PN-SN" } },
        // No status ticked: no unit, never every status.
        { "", {} },
        // A status with an apostrophe is one value like any other, quoted once or twice.
        { "''1'',''A''''B''", { "PN-S1", "PN-SQ" } },
        { "'A''B'", { "PN-SQ" } },
        // A status no unit has.
        { "''9''", {} },
    };
    for (const QString& file : files)
        for (const auto& c : cases) {
            SCOPED_TRACE((file + " with " + c.list).toStdString());
            const QHash<QString, QVariant> values = { { "StatusList", QString::fromUtf8(c.list) },
                                                      { "DateFrom", QDate(1990, 1, 1) }, { "DateTo", QDate(2030, 12, 31) } };
            // The summaries print counts, not property numbers.
            if (file.contains("Summaryt"))
                EXPECT_EQ(counted(file, values), c.props.size());
            else
                EXPECT_EQ(printed(file, values), c.props);
        }
}

TEST_F(ReportListsTest, TheYearsScheduleSelectsThePeriodsOfItsList)
{
    const struct {
        const char* list;
        QStringList props;
    } cases[] = {
        { "''201912'',''202012''", { "PN-P201912", "PN-P202012" } },
        { "''202003''", { "PN-P202003" } },
        // Bare and once-quoted values read alike.
        { "201912, '202003'", { "PN-P201912", "PN-P202003" } },
        { "", {} },
        { "''2020''", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(printed("AssetMonthlyDepreciation_ByYear.rpt", { { "Periods", QString::fromUtf8(c.list) } }), c.props);
    }
}

TEST_F(ReportListsTest, ATextThatIsNoListIsOneValueThatMatchesNoStatus)
{
    // Not every status, not the statuses it names:
    // the whole text is one value, which no status equals.
    for (const char* bad : { "''1'') OR (''1''=''1''", "''1", "'1' '2'", "1,O'Brien", "''0''); DELETE FROM tbFAAssetManager; --" }) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(printed("AssetReportByCategory.rpt", { { "StatusList", QString::fromUtf8(bad) } }), QStringList());
        EXPECT_EQ(counted("AssetSummarytByCategorySheetCount.rpt", { { "StatusList", QString::fromUtf8(bad) } }), 0);
    }
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM tbFAAssetManager"), QStringList({ "6" }));
}

} // namespace
