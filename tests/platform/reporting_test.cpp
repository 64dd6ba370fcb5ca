// The report engine on tables the tests create: the file format, rendering,
// parameters, table locations, printing, export, barcodes, the viewer.
#include "reporting/barcode.h"
#include "reporting/printing.h"
#include "reporting/progress.h"
#include "reporting/report.h"
#include "reporting/spreadsheet.h"
#include "reporting/viewer.h"
#include "support/db_fixture.h"
#include "support/reports.h"
#include "support/widgets.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

using namespace reporting;
using testsupport::writeTextFile;

namespace {

// The base report, which several tests alter by text replacement, so the replaced phrases must
// stay as they are written here. Parameters are filled in the order of their declaration: Company,
// MinCost, Since. A missing Since is null and the OR in the query then lets every date pass, while
// a missing MinCost falls back to 0.
const char* kAssets = R"(report-format 1
title "Asset Listing"
paper Letter portrait
font "DejaVu Sans" 9
table Assets "Store.dbo.tbRptAsset"
parameter Company text
parameter MinCost number default="0"
parameter Since date
reportheader
  text "{?Company}" align=center bold size=12
  text "{Title}" align=center
end
pagefooter
  text "Page {Page} of {Pages}" align=right
end
body Assets skip-when-null=Tag
  query
    SELECT Dept, Tag, Name, Cost, Acquired FROM {Assets}
     WHERE Cost >= {?MinCost} AND (Acquired >= {?Since} OR {?Since} IS NULL)
     ORDER BY Dept, Tag
  end
  group Dept tree="Department {Dept}" export="Department" total-label="Department total"
    header
      text "Department {Dept}" bold
    end
    footer
      text "Assets in {Dept}: {count(Tag)}" align=right
    end
  end
  column "Tag" Tag width=1in
  column "Name" Name width=3in
  column "Cost" Cost width=1.2in align=right format="#,##0.00" total=sum
  column "Acquired" Acquired width=1in type=date format="mm/dd/yyyy"
  footer
    text "Assets listed: {count(Tag)}"
  end
end
)";

// Tests run against three assets and a report file at m_file. A test that needs another report
// overwrites that file and calls load() or Report::open() again; rows added with addAsset() must
// be in the table before document() is called.
class ReportEngineTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn().execute("CREATE TABLE tbRptAsset (Dept VARCHAR(20), Tag VARCHAR(20), Name VARCHAR(100), "
                       "Cost NUMERIC(19,4), Acquired DATE)");
        // Costs add up to 2,034.50 for ER and 57,034.75 overall. A-002 is the only cheap asset and
        // A-003 the only one acquired before 2022, so a filter on cost and one on date each remove
        // a different row.
        addAsset("ER", "A-001", "Defibrillator", 1234.5, QDate(2023, 4, 4));
        addAsset("ER", "A-002", "Stretcher", 800, QDate(2022, 1, 15));
        addAsset("OR", "A-003", "Anesthesia machine", 55000.25, QDate(2021, 12, 1));
        m_file = QDir(tempFolder()).filePath("Assets.rpt");
        writeTextFile(m_file, kAssets);
    }
    // These settings are made through free or static functions, not on the fixture object, so
    // without the reset they would carry over into the next test of the same process.
    void TearDown() override
    {
        setPrintOutputFile(QString());
        setUserDocumentsFolder(QString());
        RenderProgress::setThreshold(1000);
        DbTest::TearDown();
    }
    void addAsset(const QString& dept, const QString& tag, const QString& name, double cost, QDate acquired)
    {
        conn().execute("INSERT INTO tbRptAsset (Dept, Tag, Name, Cost, Acquired) VALUES (?, ?, ?, ?, ?)",
                       { dept, tag, name, cost, acquired });
    }
    // Reads m_file anew on each call, so a rewritten file takes effect with the next load().
    // Values are checked when they are set, so a value of the wrong type makes load() itself
    // throw, before any rendering.
    std::shared_ptr<Report> load(const QVariantList& values)
    {
        auto r = Report::open(m_file);
        repointTables(*r, "RIDOVADEDU", LogOnInfo{ "local", "RIDOVADEDU", "user", "secret" });
        setParameterValues(*r, values);
        r->setConnection(&conn());
        return r;
    }
    QStringList allTexts(const Document& d)
    {
        QStringList all;
        for (int i = 0; i < d.pageCount(); ++i)
            all << d.pageTexts(i);
        return all;
    }
    QString m_file;
};

TEST_F(ReportEngineTest, RendersGroupsFormatsSubtotalsAndGrandTotal)
{
    auto r = load({ "GENERAL HOSPITAL" });
    // Replaces the title given in the file, "Asset Listing", and has to come before document() for
    // {Title} to print the new text.
    r->setTitle("Assets by Department");
    const Document& d = r->document();
    ASSERT_EQ(d.pageCount(), 1);
    const QStringList t = d.pageTexts(0);
    // Comparing the whole page fixes the order as well as the values: page header, column
    // headings, each group with its total before its footer text, then the grand total, the body's
    // footer and the page footer.
    const QStringList expected = { "GENERAL HOSPITAL", "Assets by Department", "Tag", "Name", "Cost", "Acquired",
                                   "Department ER", "A-001", "Defibrillator", "1,234.50", "04/04/2023",
                                   "A-002", "Stretcher", "800.00", "01/15/2022", "Department total", "2,034.50",
                                   "Assets in ER: 2", "Department OR", "A-003", "Anesthesia machine", "55,000.25",
                                   "12/01/2021", "Department total", "55,000.25", "Assets in OR: 1", "Grand Total",
                                   "57,034.75", "Assets listed: 3", "Page 1 of 1" };
    EXPECT_EQ(t, expected);
    // The group tree lists each department on its page.
    ASSERT_EQ(d.tree.size(), 2);
    // A label is the group's tree text with the field of that group filled in.
    EXPECT_EQ(d.tree[0].label, "Department ER");
    EXPECT_EQ(d.tree[1].label, "Department OR");
}

TEST_F(ReportEngineTest, ParametersGoByPositionAndAreBoundNotSpliced)
{
    // More values than fields: the extra ones are ignored.
    auto more = load({ "H", 1000, QDate(2022, 1, 1), "extra", 99 });
    // A-002 was acquired on 2022-01-15 and passes the date, so only its cost excludes it; A-003
    // costs enough and is excluded by its date alone. Each condition is thus proved separately.
    QStringList t = allTexts(more->document());
    EXPECT_TRUE(t.contains("A-001"));
    EXPECT_FALSE(t.contains("A-002")); // cost 800 < 1000
    EXPECT_FALSE(t.contains("A-003")); // acquired before 2022
    // Fewer values: the later fields keep their default or get none.
    auto fewer = load({ "H" });
    // MinCost returns to its default of 0 and Since stays null, so both assets excluded above are
    // listed again.
    t = allTexts(fewer->document());
    EXPECT_TRUE(t.contains("A-002") && t.contains("A-003"));
    // No values at all still loads and renders.
    auto none = load({});
    t = allTexts(none->document());
    EXPECT_TRUE(t.contains("A-001"));
    // Company has no default in the report, so without a value it stays an invalid QVariant.
    EXPECT_EQ(none->parameterFields()[0].currentValue(), QVariant());
    // A value is a value: text that looks like SQL matches nothing and changes nothing.
    writeTextFile(m_file, QString(kAssets).replace("WHERE Cost >= {?MinCost}", "WHERE Name = {?Company} AND Cost >= {?MinCost}"));
    // The altered query compares Name with Company. Spliced into the SQL, the quote would end the
    // literal and the OR would return all three assets; bound as a value, it is compared as a name
    // and finds none.
    auto injected = load({ "x' OR '1'='1" });
    EXPECT_TRUE(injected->document().data[0].isEmpty());
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbRptAsset"), "3");
    // A value that does not fit the field's type is refused.
    EXPECT_THROW(load({ "H", "lots" }), ReportError);
    // The empty-handed default does not apply here: a value was given, so it must convert to a
    // date or be refused.
    EXPECT_THROW(load({ "H", 0, "not a date" }), ReportError);
}

TEST_F(ReportEngineTest, TablesArePointedAtTheProgramsDatabase)
{
    // Two tables share a name but hold different rows, so the printed text tells which one the
    // query read.
    conn().execute("CREATE TABLE Inventory.tbRptStock (ItemID VARCHAR(10), ItemName VARCHAR(50))");
    conn().execute("INSERT INTO Inventory.tbRptStock VALUES ('S1', 'From the store')");
    conn().execute("CREATE TABLE tbRptStock (ItemID VARCHAR(10), ItemName VARCHAR(50))");
    conn().execute("INSERT INTO tbRptStock VALUES ('P1', 'From the program')");
    writeTextFile(m_file, "report-format 1\ntable Items \"Inventory.dbo.tbRptStock\"\n"
                          "body Items\n query\n  SELECT ItemName FROM {Items}\n end\n column \"Item\" ItemName width=2in\nend\n");
    // Opened without load(), as the location in the file has to be seen before it is changed.
    auto r = Report::open(m_file);
    EXPECT_EQ(r->tables()[0].location(), "Inventory.dbo.tbRptStock");
    repointTables(*r, "RIDOVADEDU", LogOnInfo{ "srv", "RIDOVADEDU", "u", "p" });
    // Only the database part is replaced; "dbo" and the table name are kept.
    EXPECT_EQ(r->tables()[0].location(), "RIDOVADEDU.dbo.tbRptStock");
    EXPECT_EQ(r->tables()[0].logOnInfo().server, "srv");
    r->setConnection(&conn());
    const QStringList t = allTexts(r->document());
    EXPECT_TRUE(t.contains("From the program"));
    EXPECT_FALSE(t.contains("From the store"));
    // A location without a database part cannot be re-pointed.
    writeTextFile(m_file, "report-format 1\ntable Items \"tbRptStock\"\n"
                          "body Items\n query\n  SELECT ItemName FROM {Items}\n end\n column \"Item\" ItemName\nend\n");
    auto bad = Report::open(m_file);
    // Opening the file works, since a one-part location is refused only when it is to be changed.
    EXPECT_THROW(repointTables(*bad, "RIDOVADEDU", {}), ReportError);
}

TEST_F(ReportEngineTest, ReportFileErrorsNameTheLine)
{
    const struct { const char* text; const char* says; } cases[] = {
        { "report-format 1\npaper Tabloid\n", "line 2: unknown paper" },
        { "report-format 1\nbody B\n query\n SELECT 1 AS X\n end\n column \"X\" X width=wide\nend\n", "line 6:" },
        { "report-format 1\nbody B\n column \"X\" X\n", "has no \"end\"" },
        { "paper Letter\n", "report-format 1" },
        { "report-format 1\nbody B\n query\n SELECT 1 AS X\n end\n column \"X\" X total=median\nend\n", "total is sum or count" },
    };
    for (const auto& c : cases) {
        try {
            // Parsing needs neither a file nor a connection, so these mistakes are found before
            // any query runs.
            ReportDefinition::parse(QString::fromUtf8(c.text), "x");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
        }
    }
    // A field the query does not return is an error of the render, named.
    writeTextFile(m_file, "report-format 1\nbody B\n query\n  SELECT 1 AS X\n end\n column \"Y\" Y\nend\n");
    // This file parses: that Y is not among the query's fields can be known only once the query
    // has run, so the error comes from document().
    auto r = Report::open(m_file);
    r->setConnection(&conn());
    try {
        r->document();
        ADD_FAILURE();
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains("Y")) << e.message().toStdString();
    }
}

TEST_F(ReportEngineTest, BodiesPrintWhenTheirConditionHolds)
{
    // Two bodies over the same table with overlapping conditions. Their headings differ, Tag and
    // Cost against Code and Name, so the headings alone show which body was printed.
    writeTextFile(m_file, "report-format 1\ntable Assets \"Store.dbo.tbRptAsset\"\nparameter Kind text\n"
                          "body Costs when ?Kind in \"1\" \"3\"\n query\n  SELECT Tag, Cost FROM {Assets} ORDER BY Tag\n end\n"
                          " column \"Tag\" Tag\n column \"Cost\" Cost format=\"#,##0.00\"\nend\n"
                          "body Names when ?Kind <> \"1\"\n query\n  SELECT Tag, Name FROM {Assets} ORDER BY Tag\n end\n"
                          " column \"Code\" Tag\n column \"Name\" Name\nend\n");
    const struct { const char* kind; bool costs, names; } cases[] = { { "1", true, false }, { "2", false, true }, { "3", true, true } };
    for (const auto& c : cases) {
        auto r = load({ c.kind });
        const QStringList t = allTexts(r->document());
        EXPECT_EQ(t.contains("Cost"), c.costs) << c.kind;
        EXPECT_EQ(t.contains("Name"), c.names) << c.kind;
        EXPECT_EQ(t.contains("Code"), c.names) << c.kind; // each body heads its own columns
        // A body whose condition fails leaves no entry in data: one entry for kinds 1 and 2, two
        // for kind 3.
        EXPECT_EQ(r->document().data.size(), int(c.costs) + int(c.names));
    }
}

TEST_F(ReportEngineTest, PaperSizesAndOrientation)
{
    // Sizes are in points of 1/72 inch: Letter is 8.5 by 11 inches, so 612 by 792. A4 does not
    // come out whole, 595.28 by 841.89, which is why the checks below allow a tolerance. Landscape
    // swaps width and height.
    const struct { const char* paper; double w, h; } cases[] = {
        { "Letter portrait", 612, 792 }, { "Legal landscape", 1008, 612 }, { "A4 portrait", 595, 842 },
        { "A4 landscape", 842, 595 },
    };
    for (const auto& c : cases) {
        writeTextFile(m_file, QString("report-format 1\npaper %1\nbody B\n query\n  SELECT 1 AS X\n end\n column \"X\" X\nend\n")
                                  .arg(c.paper));
        auto r = Report::open(m_file);
        r->setConnection(&conn());
        const QSizeF s = r->document().pageSize();
        EXPECT_NEAR(s.width(), c.w, 1.5) << c.paper;
        EXPECT_NEAR(s.height(), c.h, 1.5) << c.paper;
    }
}

TEST_F(ReportEngineTest, LongListsBreakIntoPagesWithHeadingsOnEach)
{
    // Numbers start at 4 to go on from the three assets of SetUp, which makes 150 rows in all.
    for (int i = 4; i <= 150; ++i)
        addAsset("ER", QString("B-%1").arg(i, 3, 10, QChar('0')), "Chair", 10, QDate(2023, 1, 1));
    auto r = load({ "H" });
    const Document& d = r->document();
    // At least three pages, so that a page which is neither first nor last is checked too.
    ASSERT_GE(d.pageCount(), 3);
    for (int i = 0; i < d.pageCount(); ++i) {
        const QStringList t = d.pageTexts(i);
        EXPECT_TRUE(t.contains("Tag") && t.contains("Cost")) << "page " << i + 1;
        // Even the first page must show the final page count, which is known only after all rows
        // are laid out.
        EXPECT_TRUE(t.contains(QString("Page %1 of %2").arg(i + 1).arg(d.pageCount())));
    }
}

TEST_F(ReportEngineTest, BarcodesOfCode39AndCode128)
{
    const BarcodeBars c128 = encodeBarcode("PN-2023-0001", Symbology::Code128);
    EXPECT_GT(c128.bars.size(), 10);
    const BarcodeBars c39 = encodeBarcode("PN-2023-0001", Symbology::Code39);
    EXPECT_GT(c39.bars.size(), 10);
    // The same text must give different widths, or the symbology argument would have no effect.
    EXPECT_NE(c39.modules, c128.modules);
    // Code 39 has no tilde, so the text must be refused rather than encoded with a character
    // missing.
    EXPECT_THROW(encodeBarcode("lower~case", Symbology::Code39), ReportError);
    const QImage img = barcodeImage("A-001", Symbology::Code128, QSize(200, 60));
    EXPECT_EQ(img.size(), QSize(200, 60));
    // The pixel read is at 100,30, and whether a bar or a gap lies there depends on the encoded
    // text, so changing "A-001" or the size can break this check.
    EXPECT_NE(img.pixel(img.width() / 2, 30), img.pixel(0, 0)); // bars in the middle, white at the edge

    // Name is narrowed to make room: the five columns now take 6.7 inches of the 8.5 inch page.
    writeTextFile(m_file, QString(kAssets).replace("column \"Name\" Name width=3in",
                                                   "column \"Name\" Name width=2in\n  column \"Code\" Tag width=1.5in barcode=code39"));
    auto r = load({ "H" });
    int bars = 0;
    for (const DocItem& it : r->document().items(0))
        bars += it.kind == DocItem::Bars ? 1 : 0;
    // One item stands for a whole barcode, not for a single stripe, so three assets give three.
    EXPECT_EQ(bars, 3);
}

TEST_F(ReportEngineTest, PrintsToPdfAndExportsAWorkbook)
{
    auto r = load({ "GENERAL HOSPITAL" });
    // The test does not create the folder "out", so printing has to.
    const QString pdf = QDir(tempFolder()).filePath("out/assets.pdf");
    setPrintOutputFile(pdf);
    ASSERT_TRUE(printDocument(r->document(), false, 1, "Assets"));
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains("GENERAL HOSPITAL")) << text.toStdString();
    EXPECT_TRUE(text.contains("Anesthesia machine"));
    EXPECT_TRUE(text.contains("57,034.75"));
    // Nothing ending in .part may remain beside the finished PDF.
    EXPECT_TRUE(QDir(tempFolder() + "/out").entryList({ "*.part" }, QDir::Files).isEmpty());

    const QString xlsx = QDir(tempFolder()).filePath("assets.xls");
    exportWorkbook(r->document(), "Assets", xlsx);
    const QList<testsupport::SheetCell> cells = testsupport::sheetCells(xlsx);
    QHash<QString, testsupport::SheetCell> at;
    for (const auto& c : cells)
        at.insert(c.ref, c);
    // Header lines, a blank row, the headings, then the rows.
    EXPECT_EQ(at["A1"].value, "GENERAL HOSPITAL");
    // Two header lines and a blank row put the headings in row 4. The group's export heading takes
    // column A, so Tag is in B, Cost in D and Acquired in E.
    EXPECT_EQ(at["A4"].value, "Department");
    EXPECT_EQ(at["B4"].value, "Tag");
    EXPECT_EQ(at["D4"].value, "Cost");
    EXPECT_EQ(at["A5"].value, "ER");
    EXPECT_EQ(at["C5"].value, "Defibrillator");
    // Type n means a real number, so the cell holds 1234.5 and not the formatted "1,234.50" of the
    // page.
    EXPECT_EQ(at["D5"].type, "n");
    EXPECT_DOUBLE_EQ(at["D5"].value.toDouble(), 1234.5);
    EXPECT_EQ(at["E5"].type, "n");                     // dates are serial numbers with a date style
    EXPECT_DOUBLE_EQ(at["E5"].value.toDouble(), 45020); // 2023-04-04
    EXPECT_GT(at["E5"].style, 0);
    // The two ER assets fill rows 5 and 6 and OR follows at once: the subtotal and footer texts of
    // the page take no rows in the sheet.
    EXPECT_EQ(at["B7"].value, "A-003");
}

TEST_F(ReportEngineTest, AFailedPrintOrExportLeavesNoFileUnderTheFinalName)
{
    auto r = load({ "H" });
    // A plain file where the folder should be makes the path impossible for every account, whereas
    // missing permissions would not stop a privileged one.
    const QString blocker = QDir(tempFolder()).filePath("blocker");
    writeTextFile(blocker, "a file where a folder should be");
    setPrintOutputFile(blocker + "/assets.pdf");
    try {
        printDocument(r->document(), false, 1, "Assets");
        ADD_FAILURE();
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains("assets.pdf")) << e.message().toStdString();
    }
    // An export over a folder of that name fails; the folder stays as it was.
    const QString target = QDir(tempFolder()).filePath("taken.xls");
    // A folder with the target's own name cannot be replaced by a file, so the export gets as far
    // as its final name and must fail there.
    QDir().mkpath(target);
    EXPECT_THROW(exportWorkbook(r->document(), "Assets", target), ReportError);
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_TRUE(QDir(tempFolder()).entryList({ "*.part" }, QDir::Files).isEmpty());
}

TEST_F(ReportEngineTest, ALongRenderShowsProgress)
{
    // With a threshold of zero even this short render counts as long; TearDown sets it back to
    // 1000.
    RenderProgress::setThreshold(0);
    // The count is kept for the whole process, so only its increase says something about this
    // render.
    const int before = RenderProgress::timesShown();
    auto r = load({ "H" });
    ReportViewer v;
    v.setReportSource(r);
    v.viewReport();
    EXPECT_GT(RenderProgress::timesShown(), before);
}

TEST_F(ReportEngineTest, ViewerZoomNavigationAndGroupTree)
{
    // Assets 4 to 59 go to ER and 60 to 120 to WARD. WARD sorts last, behind 59 rows of ER and OR,
    // so its group starts after the first page.
    for (int i = 4; i <= 120; ++i)
        addAsset(i < 60 ? "ER" : "WARD", QString("C-%1").arg(i, 3, 10, QChar('0')), "Bed", 10, QDate(2023, 1, 1));
    auto r = load({ "H" });
    ReportViewer v;
    v.resize(900, 700);
    v.setReportSource(r);
    v.setZoom(1);
    v.setDisplayGroupTree(true);
    v.setEnableGroupTree(true);
    v.show();
    v.viewReport();
    // Lets pending events run, so that the widths read below are those of the finished layout.
    testsupport::settle();
    ASSERT_GE(v.pageCount(), 2);
    EXPECT_EQ(v.currentPage(), 1);
    v.showLastPage();
    EXPECT_EQ(v.currentPage(), v.pageCount());
    // On the last page a further step must neither wrap round nor go past the end.
    v.showNextPage();
    EXPECT_EQ(v.currentPage(), v.pageCount());
    v.showFirstPage();
    EXPECT_EQ(v.currentPage(), 1);
    // Level 1: the page's width fills the page area.
    auto* area = v.findChild<QWidget*>("PageArea");
    auto* page = v.findChild<QWidget*>("PageView");
    ASSERT_TRUE(area && page);
    // The viewport is found by the object name Qt gives it inside a scroll area. The page is
    // narrower than it by a margin of 24 pixels, with 3 allowed for rounding.
    EXPECT_NEAR(page->width(), area->findChild<QWidget*>("qt_scrollarea_viewport")->width() - 24, 3);
    // The tree jumps to a group's page.
    QTreeWidget* tree = v.groupTree();
    // ER, OR and WARD in sort order, so WARD has index 2.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    QTreeWidgetItem* ward = tree->topLevelItem(2);
    EXPECT_EQ(ward->text(0), "Department WARD");
    // Emitting the signal stands in for a mouse click and needs no item coordinates.
    emit tree->itemClicked(ward, 0);
    // The item stores a page index from 0, while currentPage() counts from 1.
    EXPECT_EQ(v.currentPage(), ward->data(0, Qt::UserRole).toInt() + 1);
    // Needed beside the check above, which would also pass if the group were on page one and the
    // click did nothing.
    EXPECT_GT(v.currentPage(), 1);
    EXPECT_TRUE(v.groupTreeShown());
    v.setDisplayGroupTree(false);
    v.setEnableGroupTree(false);
    EXPECT_FALSE(v.groupTreeShown());
    // A released report cannot be shown.
    EXPECT_THROW(v.setReportSource(nullptr), ReportError);
}

} // namespace
