// Forms of the report engine: master rows in every band, documents one after
// another with their own page numbers and totals, free-form record bands with
// boxes and lines, the bottom band, and rows the program hands the report.
#include "reporting/printing.h"
#include "reporting/report.h"
#include "reporting/spreadsheet.h"
#include "support/db_fixture.h"
#include "support/reports.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <optional>

using namespace reporting;
using testsupport::writeTextFile;

namespace {

// Gives an empty text when the file cannot be opened, so a misspelt name shows up as a failure in
// the calling test and not here.
QString fixture(const QString& name)
{
    QFile f(QStringLiteral(RA_SOURCE_DIR "/tests/platform/reports/") + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Gives each test two orders in real tables, and helpers that open a report definition from text
// and look through the items drawn on a page.
class ReportFormsTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn().execute("CREATE TABLE tbFormOrder (PONum INTEGER, Supplier VARCHAR(60))");
        // Lines are tied to their order by PONum alone, which is what the report's body query
        // filters on.
        conn().execute("CREATE TABLE tbFormLine (PONum INTEGER, LineNo INTEGER, Qty INTEGER, Item VARCHAR(80), "
                       "Amount NUMERIC(19,4))");
        conn().execute("INSERT INTO tbFormOrder VALUES (1001, 'MEDICAL SUPPLY CO.')");
        conn().execute("INSERT INTO tbFormOrder VALUES (1002, 'OFFICE DEPOT')");
        // The first order runs over a page; the second fits on one.
        for (int i = 1; i <= 60; ++i)
            conn().execute("INSERT INTO tbFormLine VALUES (1001, ?, ?, ?, ?)", { i, i % 5 + 1, QString("Item %1").arg(i), 10.0 * i });
        // These two lines add up to 349.50. The sixty above add up to 10 x (1 + ... + 60) =
        // 18,300.00. The tests look for both totals, so changing the rows means changing those
        // texts.
        conn().execute("INSERT INTO tbFormLine VALUES (1002, 1, 2, 'Bond paper', 250)");
        conn().execute("INSERT INTO tbFormLine VALUES (1002, 2, 1, 'Stapler', 99.5)");
    }
    void TearDown() override
    {
        // The output file is set through a free function and not on the fixture, so it would
        // otherwise carry over into the next test.
        setPrintOutputFile(QString());
        DbTest::TearDown();
    }
    // Writes the definition to a file and prepares it for the test database: tables repointed,
    // parameters set in order, connection given last. Nothing is rendered until document() is
    // called, so a test can still hand over rows. Each call overwrites the same Form.rpt, and the
    // report holds a pointer to the fixture's connection, so it must not outlive the test.
    std::shared_ptr<Report> open(const QString& text, const QVariantList& values = {})
    {
        const QString file = QDir(tempFolder()).filePath("Form.rpt");
        writeTextFile(file, text);
        auto r = Report::open(file);
        repointTables(*r, "RIDOVADEDU", LogOnInfo{});
        setParameterValues(*r, values);
        r->setConnection(&conn());
        return r;
    }
    // Matches the whole text of an item, not a part of it, and returns the first in drawing order.
    // The result is empty when nothing matches, so check it before using the rectangle.
    static std::optional<DocItem> find(const QList<DocItem>& p, const QString& text)
    {
        for (const DocItem& it : p)
            if (it.kind == DocItem::Text && it.text == text)
                return it;
        return std::nullopt;
    }
    // Counts the items of one kind on a page, which shows how many frames or fills were drawn
    // wherever they stand.
    static int count(const QList<DocItem>& p, DocItem::Kind kind)
    {
        int n = 0;
        for (const DocItem& it : p)
            n += it.kind == kind ? 1 : 0;
        return n;
    }
};

TEST_F(ReportFormsTest, EachOrderIsADocumentWithItsOwnPagesTotalsAndSignatures)
{
    auto r = open(fixture("order_form.rpt"));
    const Document& d = r->document();
    // Two pages for the sixty lines of order 1001 and one for order 1002, which starts on a page
    // of its own.
    ASSERT_EQ(d.pageCount(), 3);
    // The master row's fields in the report header and on the continuation page.
    EXPECT_TRUE(d.pageTexts(0).contains("Supplier: MEDICAL SUPPLY CO."));
    // pageTexts is a list, so contains here asks for an item with exactly this text; a search for
    // part of a text has to join the list first, as is done below for "continued".
    EXPECT_TRUE(d.pageTexts(0).contains("P.O. No. 1001"));
    EXPECT_TRUE(d.pageTexts(1).contains("P.O. No. 1001 (continued) - MEDICAL SUPPLY CO."));
    EXPECT_TRUE(d.pageTexts(2).contains("Supplier: OFFICE DEPOT"));
    EXPECT_FALSE(d.pageTexts(2).join("|").contains("continued"));
    // Page numbers restart with each order.
    EXPECT_TRUE(d.pageTexts(0).contains("Page 1 of 2"));
    EXPECT_TRUE(d.pageTexts(1).contains("Page 2 of 2"));
    EXPECT_TRUE(d.pageTexts(2).contains("Page 1 of 1"));
    // Each order totals its own lines.
    EXPECT_TRUE(d.pageTexts(1).contains("18,300.00"));
    EXPECT_TRUE(d.pageTexts(2).contains("349.50"));
    // The first order is not finished on page one, so its total must wait for the page that holds
    // its last line.
    EXPECT_FALSE(d.pageTexts(0).contains("Total"));
    // The signatures stand at the foot of each order's last page only.
    EXPECT_FALSE(find(d.items(0), "Prepared by:"));
    // Pages are counted from zero: 1 is the last page of the first order and 2 the only page of
    // the second.
    for (int page : { 1, 2 }) {
        const std::optional<DocItem> sig = find(d.items(page), "Received by:");
        ASSERT_TRUE(sig) << page;
        // Positions are in points, 72 to the inch: the 36 point margin plus 5.2 inches gives
        // 410.4.
        EXPECT_NEAR(sig->rect.left(), 36 + 5.2 * 72, 0.01);
        EXPECT_NEAR(sig->rect.top(), find(d.items(page), "Prepared by:")->rect.top(), 0.01);
        // A Letter page is 792 points high, so the signatures must begin below 666, close to the
        // foot even on the second order's nearly empty page.
        EXPECT_GT(sig->rect.top(), 792 - 36 - 90) << page; // above the page footer, at the bottom
        const std::optional<DocItem> total = find(d.items(page), page == 1 ? "18,300.00" : "349.50");
        // The total must end above the signatures, or the bottom band would be printed over the
        // table.
        EXPECT_LT(total->rect.bottom(), find(d.items(page), "Prepared by:")->rect.top());
    }
    // The grid: a frame around every heading and cell.
    // (4 headings, 2 rows of 4 cells, the label and the amount of the total)
    EXPECT_EQ(count(d.items(2), DocItem::Frame), 4 + 2 * 4 + 2);

    // Reads the text back out of the written PDF, so the check covers the file and not only the
    // laid-out document.
    const QString pdf = QDir(tempFolder()).filePath("po.pdf");
    writePdf(d, pdf, "PO");
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains("P.O. No. 1001 (continued)")) << text.toStdString();
    // Saves the pages as pictures for looking at, only when the variable names a folder; no check
    // depends on them.
    if (qEnvironmentVariableIsSet("RA_TEST_PICTURES"))
        for (int i = 0; i < d.pageCount(); ++i)
            d.pageImage(i, 80).save(QDir(qEnvironmentVariable("RA_TEST_PICTURES")).filePath(QString("order_form_%1.png").arg(i + 1)));
    // Once for each order, as "Page 1 of 2" and "Page 1 of 1"; numbering that ran on through the
    // file would give it once.
    EXPECT_EQ(text.count("Page 1 of"), 2);
}

TEST_F(ReportFormsTest, ASingleMasterRowFeedsEveryBandAndTheQuery)
{
    QString text = fixture("order_form.rpt");
    // Without "each" the master is one row for the whole report. The parameter 1002 starts the
    // master query at the second order, which is also the last, so the first order's items must
    // not appear.
    text.replace("master each restart-pages", "master");
    auto r = open(text, { 1002 });
    const Document& d = r->document();
    ASSERT_EQ(d.pageCount(), 1);
    EXPECT_TRUE(d.pageTexts(0).contains("Supplier: OFFICE DEPOT"));
    EXPECT_TRUE(d.pageTexts(0).contains("Stapler"));
    EXPECT_FALSE(d.pageTexts(0).contains("Item 1"));
}

TEST_F(ReportFormsTest, AnUnknownFieldIsAnErrorInEveryBand)
{
    const QString base = fixture("order_form.rpt");
    // Each case swaps one known field for an unknown one in a different place of the same
    // definition, so a failure points to the band named in where.
    struct Case { const char* where; QString from; QString to; };
    const Case cases[] = {
        { "report header", "text \"Supplier: {Supplier}\"", "text \"{Nothing}\"" },
        { "page header", "text \"P.O. No. {PONum} (continued) - {Supplier}\"", "text \"{Nothing}\"" },
        { "page footer", "text \"Page {Page} of {Pages}\"", "text \"{Nothing}\"" },
        { "bottom band", "text \"Prepared by:\" x=0", "text \"{Nothing}\" x=0" },
        { "body column", "column \"Qty\" Qty", "column \"Qty\" Nothing" },
        { "query", "WHERE PONum = {@PONum}", "WHERE PONum = {@Nothing}" },
    };
    for (const Case& c : cases) {
        QString text = base;
        text.replace(c.from, c.to);
        // Guards the test itself: if the fixture's wording changes, the replacement finds nothing
        // and the case would be run on an unspoilt report.
        ASSERT_NE(text, base) << c.where;
        try {
            open(text)->document();
            ADD_FAILURE() << c.where;
        } catch (const ReportError& e) {
            // The message has to name the unknown field; an error raised for some other reason
            // does not pass.
            EXPECT_TRUE(e.message().contains("Nothing")) << c.where << ": " << e.message().toStdString();
        }
    }
    // Without a master, a field outside a body is an error too, not an empty text.
    QString text = base;
    // The steps build on each other: the master keyword and its select go first, then the query
    // block left empty by that is removed, and the body gets a literal 1002 in place of the
    // master's field. What remains wrong is only the fields in the bands outside the body.
    text.replace("master each restart-pages", "").replace("    SELECT PONum, Supplier FROM {Orders} WHERE PONum >= {?FromPO} ORDER BY PONum\n", "");
    text.remove(QRegularExpression("\n  query\n  end\nend\n"));
    text.replace("{@PONum}", "1002");
    try {
        open(text)->document();
        ADD_FAILURE();
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains("outside a body")) << e.message().toStdString();
    }
}

// A body that places its items freely in a record band instead of in columns. Bare numbers such as
// y=4 are points, so the 0.5in band is 36 points high. The last text depends on Qty: Bond paper
// has 2 and shows it, Stapler has 1 and does not.
const char* kRecordForm = R"(report-format 1
paper Letter portrait
margins 0.5in 0.5in 0.5in 0.5in
table Lines "Store.dbo.tbFormLine"
body Lines
  query
    SELECT LineNo, Qty, Item, Amount FROM {Lines} WHERE PONum = 1002 ORDER BY LineNo
  end
  record height=0.5in
    box x=0 width=7.5in
    vline x=1in
    text "{Qty}" x=0 y=4 width=1in align=center border=right
    text "{Item}" x=1.2in y=4 width=3in bold
    text "{Amount:#,##0.00}" x=5in y=4 width=2.5in align=right
    text "long description {Item}" x=1.2in y=18 width=1in if="Qty > 1"
  end
end
)";

TEST_F(ReportFormsTest, ARecordBandPlacesItsItemsInABoxOfFixedOrGrowingHeight)
{
    auto r = open(kRecordForm);
    const Document& d = r->document();
    ASSERT_EQ(d.pageCount(), 1);
    const QList<DocItem> p = d.items(0);
    const std::optional<DocItem> item1 = find(p, "Bond paper");
    const std::optional<DocItem> item2 = find(p, "Stapler");
    // Both positions are dereferenced below, so the test stops here if either item is absent.
    ASSERT_TRUE(item1 && item2);
    EXPECT_NEAR(item1->rect.left(), 36 + 1.2 * 72, 0.01);
    EXPECT_NEAR(item1->rect.top(), 36 + 4, 0.01);
    EXPECT_NEAR(item2->rect.top() - item1->rect.top(), 36, 0.01); // the fixed height of 0.5in
    EXPECT_TRUE(item1->style.bold);
    EXPECT_TRUE(find(p, "250.00"));
    EXPECT_TRUE(find(p, "long description Bond paper"));
    EXPECT_FALSE(find(p, "long description Stapler")); // its condition fails
    // The box and the vertical line span the band; no column headings.
    QList<QRectF> frames, lines;
    // The size limits pick out the band's own box, 7.5 inches or 540 points wide, and its
    // full-height line of 36 points; smaller frames and shorter strokes are passed over.
    for (const DocItem& it : p) {
        if (it.kind == DocItem::Frame && it.rect.width() > 500) frames << it.rect;
        if (it.kind == DocItem::Line && it.rect.height() > 30) lines << it.rect;
    }
    ASSERT_EQ(frames.size(), 2);
    EXPECT_EQ(frames[0], QRectF(36, 36, 540, 36));
    ASSERT_EQ(lines.size(), 2);
    // The second band begins at 36 + 36 = 72, directly under the first, so the two vertical lines
    // join without a gap.
    EXPECT_NEAR(lines[1].top(), 72, 0.01);
    EXPECT_NEAR(lines[1].height(), 36, 0.01);
    EXPECT_EQ(count(p, DocItem::Fill), 0);

    // A growing band is as high as its items need, at least its height.
    QString grow = kRecordForm;
    // The starting height of 10 points is less than the items need, so a larger step between
    // records can only come from growing.
    grow.replace("record height=0.5in", "record height=10 grow");
    auto g = open(grow);
    const QList<DocItem> q = g->document().items(0);
    // The distance between the two item names is the height of the first band, since both stand at
    // the same y within their bands.
    const double step = find(q, "Stapler")->rect.top() - find(q, "Bond paper")->rect.top();
    // The description starts at y=18 and wraps in a column one inch wide; its lines carry the band
    // past 40 points.
    EXPECT_GT(step, 40); // the wrapped description under the item
    for (const DocItem& it : q) {
        // Only the first band's box is compared with the step: the second record has no
        // description, so its band may be lower.
        if (it.kind == DocItem::Frame && it.rect.top() < 40) {
            EXPECT_NEAR(it.rect.height(), step, 0.01); // the box grows with the band
        }
    }
}

TEST_F(ReportFormsTest, ABodyReadsRowsTheProgramHandsIt)
{
    const char* text = R"(report-format 1
parameter Asset text
reportheader
  text "Schedule of {?Asset}"
end
body Schedule
  rows Depreciation
  column "Year" Year width=1in
  column "Depreciation" Amount width=1.5in align=right format="#,##0.00" total=sum
end
)";
    auto r = open(text, { "X-RAY UNIT" });
    try {
        // Rendering before the rows are handed over must fail and name the missing set, not print
        // an empty schedule. The same report object is used again afterwards, so the failure must
        // not spoil it.
        r->document();
        ADD_FAILURE();
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains("Depreciation")) << e.message().toStdString();
    }
    // The set is tied to the body by the name after "rows", and its field names are those the
    // columns refer to.
    r->setRows("Depreciation", db::Recordset::fromRows({ "Year", "Amount" }, { { 2024, 1000.0 }, { 2025, 1000.0 }, { 2026, 500.25 } }));
    const QStringList t = r->document().pageTexts(0);
    // The whole list is compared, so order counts and an extra text fails as well. The total is
    // 1,000.00 + 1,000.00 + 500.25 = 2,500.25.
    const QStringList expected = { "Schedule of X-RAY UNIT", "Year", "Depreciation", "2024", "1,000.00", "2025",
                                   "1,000.00", "2026", "500.25", "Grand Total", "2,500.25" };
    EXPECT_EQ(t, expected);
    // The workbook holds the handed rows, amounts as numbers.
    const QString xlsx = QDir(tempFolder()).filePath("schedule.xls");
    exportWorkbook(r->document(), "Schedule", xlsx);
    QHash<QString, testsupport::SheetCell> at;
    for (const auto& c : testsupport::sheetCells(xlsx))
        at.insert(c.ref, c);
    QStringList years, amounts;
    // Searches the first twelve rows instead of relying on where the table starts. A cell that is
    // absent, or holds a heading, reads as 0 and is skipped.
    for (int row = 1; row <= 12; ++row) {
        const auto year = at.value(QString("A%1").arg(row));
        if (year.value.toInt() >= 2024) {
            years << year.value;
            const auto amount = at.value(QString("B%1").arg(row));
            // The cell must be stored as a number, so that a spreadsheet can add it up; the text
            // "1,000.00" would look the same on the page.
            EXPECT_EQ(amount.type, "n") << row;
            amounts << QString::number(amount.value.toDouble(), 'f', 2);
        }
    }
    EXPECT_EQ(years, QStringList({ "2024", "2025", "2026" }));
    EXPECT_EQ(amounts, QStringList({ "1000.00", "1000.00", "500.25" }));

    // Handing other rows renders anew, on the page and in the workbook.
    r->setRows("depreciation", db::Recordset::fromRows({ "Year", "Amount" }, { { 2030, 1.0 } }));
    // The new rows were handed over under a lower-case name, so the name is matched without regard
    // to case. The report had already been rendered, so a kept document would still show 2024.
    EXPECT_TRUE(r->document().pageTexts(0).contains("2030"));
    // Written over the same file, so any of the earlier years still in column A would show up in
    // the list below.
    exportWorkbook(r->document(), "Schedule", xlsx);
    QStringList after;
    for (const auto& c : testsupport::sheetCells(xlsx))
        if (c.ref.startsWith('A') && c.value.toInt() >= 2024)
            after << c.value;
    EXPECT_EQ(after, QStringList({ "2030" }));
}

} // namespace
