// Schedules and lists of the report engine: year columns from a parameter or
// the data, running totals, page totals and amounts carried forward, chosen
// subtotal levels, conditions and conditional formats, and the workbook.
#include "reporting/report.h"
#include "reporting/spreadsheet.h"
#include "support/db_fixture.h"
#include "support/reports.h"

#include <QDir>
#include <QFile>
#include <optional>

using namespace reporting;
using testsupport::writeTextFile;

namespace {

// An unopenable file gives a null string rather than a failure here, so a missing report file
// shows up only in the test that uses the text.
QString fixture(const QString& name)
{
    QFile f(QStringLiteral(RA_SOURCE_DIR "/tests/platform/reports/") + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Each test gets a fresh set of five assets, opens report text through open(), and checks the
// texts of the rendered document. SetUp's rows decide the expected numbers: three sections in two
// departments, costing 600 for ER and 900 for OR.
class ReportSchedulesTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn().execute("CREATE TABLE tbSchedAsset (Dept VARCHAR(10), Sect VARCHAR(10), Tag VARCHAR(10), "
                       "Status VARCHAR(12), Cost NUMERIC(19,4))");
        const char* rows[][5] = { { "ER", "A", "T-1", "ACTIVE", "100" },   { "ER", "A", "T-2", "DISPOSED", "200" },
                                  { "ER", "B", "T-3", "ACTIVE", "300" },   { "OR", "C", "T-4", "ACTIVE", "400" },
                                  { "OR", "C", "T-5", "DISPOSED", "500" } };
        for (const auto& r : rows)
            conn().execute("INSERT INTO tbSchedAsset VALUES (?, ?, ?, ?, ?)",
                           { r[0], r[1], r[2], r[3], QString(r[4]).toDouble() });
    }
    // Writes the text to List.rpt in the temp folder and prepares it: the table location is
    // pointed at the program's database, then values go to the parameters by position, then the
    // connection is set. Rendering waits for document(), so a test can still call setRows() on the
    // result.
    std::shared_ptr<Report> open(const QString& text, const QVariantList& values = {})
    {
        const QString file = QDir(tempFolder()).filePath("List.rpt");
        writeTextFile(file, text);
        auto r = Report::open(file);
        repointTables(*r, "RIDOVADEDU", LogOnInfo{});
        setParameterValues(*r, values);
        r->setConnection(&conn());
        return r;
    }
    static QStringList texts(const Document& d)
    {
        QStringList all;
        for (int i = 0; i < d.pageCount(); ++i)
            all << d.pageTexts(i);
        return all;
    }
    // Searches pages in order and items in their order on the page, so the first exact match wins.
    // Barcode items are passed over, and page is written only on a hit.
    static std::optional<DocItem> find(const Document& d, const QString& text, int* page = nullptr)
    {
        for (int p = 0; p < d.pageCount(); ++p)
            for (const DocItem& it : d.items(p))
                if (it.kind == DocItem::Text && it.text == text) {
                    if (page) *page = p;
                    return it;
                }
        return std::nullopt;
    }
    // Saves a PNG only when RA_TEST_PICTURES names a folder; no check depends on it.
    static void picture(const Document& d, int page, const QString& name)
    {
        if (qEnvironmentVariableIsSet("RA_TEST_PICTURES"))
            d.pageImage(page, 80).save(QDir(qEnvironmentVariable("RA_TEST_PICTURES")).filePath(name + ".png"));
    }
    // Builds two assets with a constant amount for each year: 100 for the first and 200 for the
    // second, so every year column adds up to 300. For 5 years the columns are Asset, Cost and Y1
    // to Y5.
    static db::Recordset scheduleRows(int years)
    {
        QStringList cols = { "Asset", "Cost" };
        for (int y = 1; y <= years; ++y)
            cols << QString("Y%1").arg(y);
        QVector<QVariantList> rows;
        for (int a = 0; a < 2; ++a) {
            QVariantList row = { QString("Asset %1").arg(a + 1), 1000.0 * (a + 1) };
            for (int y = 1; y <= years; ++y)
                row << 100.0 * (a + 1);
            rows << row;
        }
        return db::Recordset::fromRows(cols, rows);
    }
};

TEST_F(ReportSchedulesTest, YearColumnsComeFromAParameterOrTheData)
{
    // The values go to the parameters by position: number of years, then first year. count
    // replaces the column count in the report text, years is how many Y columns the rows get, and
    // headings holds the first and last year expected. In the third case the 3 is overruled by the
    // four columns in the rows.
    struct Case { QVariantList values; QString count; int years; QStringList headings; };
    const Case cases[] = {
        { { 5, 2024 }, "?Years", 5, { "Depreciation 2024", "Depreciation 2028" } },
        { { 10, 2020 }, "?Years", 10, { "Depreciation 2020", "Depreciation 2029" } },
        { { 3, 2030 }, "auto", 4, { "Depreciation 2030", "Depreciation 2033" } }, // as many as the rows hold
    };
    for (const Case& c : cases) {
        QString text = fixture("schedule.rpt");
        text.replace("count=?Years", "count=" + c.count);
        auto r = open(text, c.values);
        r->setRows("Schedule", scheduleRows(c.years));
        const Document& d = r->document();
        picture(d, 0, QString("schedule_%1").arg(c.years));
        const QStringList t = texts(d);
        for (const QString& h : c.headings)
            EXPECT_TRUE(t.contains(h)) << h.toStdString();
        // Headings repeat on every page, so the expected number is years times pages.
        EXPECT_EQ(t.filter(QRegularExpression("^Depreciation \\d{4}$")).size(), c.years * d.pageCount());
        EXPECT_EQ(t.count("300.00"), c.years); // each year's total
        // Two headings stand beside the year columns.
        EXPECT_EQ(d.data[0].headings.size(), 2 + c.years);
    }
    // A count the rows do not hold is an error naming the field.
    auto r = open(fixture("schedule.rpt"), { 6, 2024 });
    // Six years are asked for but the rows stop at Y5, so Y6 is the first field that is not there.
    r->setRows("Schedule", scheduleRows(5));
    try {
        r->document();
        ADD_FAILURE();
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains("Y6")) << e.message().toStdString();
    }
}

// Dep is a tenth of Cost and is shown twice, once with a total and once as a running sum, so the
// two can be compared. Paper and font are fixed because they decide how many rows fit on a page.
const char* kLedger = R"(report-format 1
paper Letter portrait
font "DejaVu Sans" 9
table Assets "Store.dbo.tbSchedAsset"
body Ledger page-totals carry-forward
  query
    SELECT Tag, Cost, Cost * 0.1 AS Dep FROM {Assets} ORDER BY Tag
  end
  column "Tag" Tag width=1in
  column "Depreciation" Dep width=1.2in align=right format="#,##0.00" total=sum
  column "Accumulated" Dep width=1.2in align=right format="#,##0.00" running=sum
end
)";

TEST_F(ReportSchedulesTest, RunningTotalsPageTotalsAndCarriedAmountsOverPages)
{
    // 75 rows of 10.00 to 50.00: more than one page.
    for (int i = 0; i < 70; ++i)
        conn().execute("INSERT INTO tbSchedAsset VALUES ('ER', 'A', ?, 'ACTIVE', 100)", { QString("U-%1").arg(i, 3, 10, QChar('0')) });
    auto r = open(kLedger);
    const Document& d = r->document();
    ASSERT_EQ(d.pageCount(), 2);
    const QStringList p1 = d.pageTexts(0), p2 = d.pageTexts(1);
    picture(d, 0, "ledger_1");
    picture(d, 1, "ledger_2");
    // Rows sort T-1..T-5 (10.00 to 50.00) before the seventy U-rows of 10.00.
    const int onFirst = p1.filter(QRegularExpression("^[TU]-")).size();
    // The formula for the carried amount needs all five T-rows on page one, which this lower bound
    // ensures; the upper bound leaves rows for page two. The exact number is left open because it
    // depends on the font's metrics.
    ASSERT_GT(onFirst, 10);
    ASSERT_LT(onFirst, 75);
    // The fixed English locale matches the "#,##0.00" of the report whatever the machine's locale
    // is.
    auto money = [](double v) { return QLocale(QLocale::English).toString(v, 'f', 2); };
    // The five T-rows give 150 and each further row 10. With 40 rows on the first page this is 150
    // + 350 = 500.00.
    const QString carried = money(150 + 10.0 * (onFirst - 5));
    EXPECT_EQ(p1.mid(p1.indexOf("Page total"), 3), (QStringList{ "Page total", carried, "Carried forward" }));
    EXPECT_EQ(p1.last(), carried);
    EXPECT_EQ(p2.mid(p2.indexOf("Brought forward"), 2), (QStringList{ "Brought forward", carried }));
    // The running total goes on down the second page from where the first left it.
    const int first = int(p2.indexOf(QRegularExpression("^U-\\d+$")));
    // A miss gives -1, and the next check would then read an unrelated text at index 1.
    ASSERT_GE(first, 0);
    // A row prints tag, depreciation and accumulated amount, so the running total is two texts
    // after the tag. It includes one row more than page one did: 510.00 if 40 rows fitted there.
    EXPECT_EQ(p2[first + 2], money(150 + 10.0 * (onFirst - 4)));
    // The page total counts only this page's rows: 35 rows give 350.00, which with 500.00 carried
    // makes the grand total of 850.00.
    EXPECT_EQ(p2.mid(p2.indexOf("Page total"), 2), (QStringList{ "Page total", money(10.0 * (75 - onFirst)) }));
    EXPECT_EQ(p2.mid(p2.indexOf("Grand Total"), 2), (QStringList{ "Grand Total", "850.00" }));
    EXPECT_EQ(p2[p2.indexOf("Page total") - 1], "850.00"); // the last running total
}

// Conditions act at four places here: on a group's subtotal, on a header text, on single cells and
// on a whole column. The department's subtotal has no condition, so it must stay when the
// section's is switched off.
const char* kGrouped = R"(report-format 1
table Assets "Store.dbo.tbSchedAsset"
parameter Sections text default="1"
body Assets
  query
    SELECT Dept, Sect, Tag, Status, Cost FROM {Assets} ORDER BY Dept, Sect, Tag
  end
  group Dept total-label="Department total"
    header
      text "Department {Dept}" bold
    end
  end
  group Sect subtotal="?Sections = '1'" total-label="Section total"
    header
      text "Section {Sect}" if="Sect <> 'B'"
    end
  end
  column "Tag" Tag width=1in
  column "Status" Status width=1in highlight="Status = 'DISPOSED'" highlight-color=red highlight-bold
  column "Cost" Cost width=1in align=right format="#,##0.00" total=sum
  column "Disposal" Cost width=1in align=right format="#,##0.00" if="Status = 'DISPOSED'"
  column "Note" Tag width=1in if="?Sections = '1'"
end
)";

TEST_F(ReportSchedulesTest, SubtotalLevelsConditionsAndConditionalFormats)
{
    auto with = open(kGrouped, { "1" });
    const Document& d = with->document();
    picture(d, 0, "grouped");
    QStringList t = texts(d);
    // Sections A, B and C each get a total; B keeps its own although its header text is
    // suppressed.
    EXPECT_EQ(t.count("Section total"), 3);
    EXPECT_EQ(t.count("Department total"), 2);
    EXPECT_TRUE(t.contains("Section A"));
    EXPECT_FALSE(t.contains("Section B"));        // the item's condition on a field
    EXPECT_TRUE(t.contains("Note"));              // the column's condition on a parameter
    // The disposal cell prints only on disposed rows.
    EXPECT_EQ(t.count("200.00"), 2);
    // T-1 is active, so its 100.00 stands only under Cost, while the 200.00 of T-2 stands under
    // Cost and Disposal. No subtotal equals either amount, so the counts are exact.
    EXPECT_EQ(t.count("100.00"), 1);
    const std::optional<DocItem> disposed = find(d, "DISPOSED");
    const std::optional<DocItem> active = find(d, "ACTIVE");
    ASSERT_TRUE(disposed && active);
    // The report's "red" is this darker shade at full opacity, not 0xffff0000.
    EXPECT_EQ(disposed->color, 0xffc00000);
    EXPECT_TRUE(disposed->style.bold);
    EXPECT_EQ(active->color, 0xff000000);

    // Same rows with the parameter at 0: the section totals and the Note column go, the department
    // totals stay.
    auto without = open(kGrouped, { "0" });
    t = texts(without->document());
    EXPECT_EQ(t.count("Section total"), 0);
    EXPECT_EQ(t.count("Department total"), 2);
    EXPECT_FALSE(t.contains("Note"));
}

TEST_F(ReportSchedulesTest, TheWorkbookHoldsAGroupPrintedWithoutRows)
{
    // The left join returns ER with its three assets and XR once with a null Tag. skip-when-null
    // drops that row as a detail line, yet the group XR must still appear.
    const char* text = R"(report-format 1
reportheader
  text "Departments"
end
table Assets "Store.dbo.tbSchedAsset"
body Assets skip-when-null=Tag
  query
    SELECT d.Dept, a.Tag, a.Cost FROM (SELECT 'ER' AS Dept UNION SELECT 'XR') d
      LEFT JOIN {Assets} a ON a.Dept = d.Dept ORDER BY d.Dept, a.Tag
  end
  group Dept export="Department"
    header
      text "Department {Dept}"
    end
  end
  column "Tag" Tag width=1in
  column "Cost" Cost width=1in format="#,##0.00"
end
)";
    auto r = open(text);
    const Document& d = r->document();
    EXPECT_TRUE(d.pageTexts(0).contains("Department XR"));
    const QString xlsx = QDir(tempFolder()).filePath("groups.xls");
    exportWorkbook(d, "Groups", xlsx);
    QHash<QString, QString> at;
    for (const auto& c : testsupport::sheetCells(xlsx))
        at.insert(c.ref, c.value);
    // The title is in row 1 and row 2 is blank, so headings are in row 3. The exported group takes
    // column A and moves Tag to B; ER fills rows 4 to 6 and XR gets row 7.
    EXPECT_EQ(at["A3"], "Department");
    EXPECT_EQ(at["A4"], "ER");
    EXPECT_EQ(at["B6"], "T-3");
    EXPECT_EQ(at["A7"], "XR");            // the department without assets, as the page shows it
    // contains() is used because reading at["B7"] on this non-const hash would itself insert an
    // entry.
    EXPECT_FALSE(at.contains("B7"));
}

} // namespace
