// Label sheets and pictures of the report engine: labels across and down
// from a starting label, barcodes that scan, a bad barcode value marked and
// listed, layouts too narrow for a barcode, label paper sizes, and pictures
// from a file of the program folder and from a column.
#include "reporting/barcode.h"
#include "reporting/printing.h"
#include "controls/barcodepicture.h"
#include "reporting/report.h"
#include "support/db_fixture.h"
#include "support/reports.h"
#include "ui/app.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <optional>

using namespace reporting;
using testsupport::writeTextFile;

namespace {

// RA_SOURCE_DIR must be a string literal, since it is joined to the path at compile time. A file
// that can't be opened gives an empty string, the same result as an empty file.
QString fixture(const QString& name)
{
    QFile f(QStringLiteral(RA_SOURCE_DIR "/tests/platform/reports/") + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Each test gets its own table of five tags, one of them with a value Code 39 can't hold. The
// tests pass report text through open(), then check the positioned items, the rendered picture or
// the PDF text.
class ReportLabelsTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn().execute("CREATE TABLE tbLabelTag (Seq INTEGER, PropNum VARCHAR(30), ItemName VARCHAR(60))");
        const char* tags[][2] = { { "PN-2024-0001", "Defibrillator" }, { "PN-2024-0002", "Suction machine" },
                                  { "pn-bad~1", "Wrongly typed" },     { "PN-2024-0004", "Stretcher" },
                                  { "PN-2024-0005", "Oxygen regulator" } };
        int seq = 0;
        // The counter is raised before use, so Seq runs from 1 to 5 in the order of the array. The
        // tests that start at label 2 or 10 work out positions from this order.
        for (const auto& t : tags)
            conn().execute("INSERT INTO tbLabelTag VALUES (?, ?, ?)", { ++seq, t[0], t[1] });
    }
    void TearDown() override
    {
        // The picture test points this global setting at its temporary folder. Clearing it here
        // keeps later tests from looking there.
        ui::setProgramFolder(QString());
        DbTest::TearDown();
    }
    // Prepares a report but doesn't render it; that waits for document(). A test that expects a
    // ReportError from layout must therefore call document() as well. Each call overwrites the
    // same Sheet.rpt.
    std::shared_ptr<Report> open(const QString& text, const QVariantList& values = {})
    {
        const QString file = QDir(tempFolder()).filePath("Sheet.rpt");
        writeTextFile(file, text);
        auto r = Report::open(file);
        repointTables(*r, "RIDOVADEDU", LogOnInfo{});
        setParameterValues(*r, values);
        r->setConnection(&conn());
        return r;
    }
    // Matches the whole text exactly, not a part of it, and returns a copy of the first hit. Bars,
    // frames and images are passed over.
    static std::optional<DocItem> find(const QList<DocItem>& p, const QString& text)
    {
        for (const DocItem& it : p)
            if (it.kind == DocItem::Text && it.text == text)
                return it;
        return std::nullopt;
    }
    // What zbarimg reads off the picture, one code per line, sorted.
    QStringList scanned(const QImage& img)
    {
        const QString png = QDir(tempFolder()).filePath("sheet.png");
        img.save(png);
        QProcess p;
        p.start("zbarimg", { "--quiet", "--raw", png });
        // There is no time limit. The wait also fails when zbarimg can't be started, and the
        // returned sentence then shows up in the failed comparison instead of an empty list.
        if (!p.waitForFinished(-1))
            return { "zbarimg did not finish" };
        QStringList codes = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // The order in which codes are found on the page doesn't matter to the tests, so expected
        // lists must be written in sorted order.
        codes.sort();
        return codes;
    }
};

TEST_F(ReportLabelsTest, ALabelSheetFromAStartingLabelWithOneBadValue)
{
    auto r = open(fixture("tag_sheet.rpt"), { "ST. LUKE GENERAL HOSPITAL", 2 });
    const Document& d = r->document();
    ASSERT_EQ(d.pageCount(), 1);
    const QList<DocItem> p = d.items(0);
    // Label 2 is the first used: the second column of the first row.
    const std::optional<DocItem> first = find(p, "PN-2024-0001");
    ASSERT_TRUE(first);
    // Labels are 2.5 inches wide but repeat every 2.625 inches, so column two starts at 21.6 + 189
    // points. With the text's own 6 points the left edge is 216.6.
    EXPECT_NEAR(first->rect.left(), 0.3 * 72 + 2.625 * 72 + 6, 0.01);
    EXPECT_NEAR(first->rect.top(), 0.5 * 72 + 70, 0.01);
    // The third tag goes to the first column of the second row, the fourth beside it.
    const std::optional<DocItem> fourth = find(p, "PN-2024-0004");
    ASSERT_TRUE(fourth);
    EXPECT_NEAR(fourth->rect.left(), first->rect.left(), 0.01);
    // Starting at label 2, the fourth tag lands on label 5, which is row two, column two. It has
    // the same left edge as the first tag and sits one row step, 126 points, lower.
    EXPECT_NEAR(fourth->rect.top(), first->rect.top() + 1.75 * 72, 0.01);
    // The bad value prints as text with a mark, and is listed once.
    const std::optional<DocItem> bad = find(p, "(!) pn-bad~1");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->color, 0xffc00000);
    ASSERT_EQ(d.warnings.size(), 1);
    EXPECT_TRUE(d.warnings[0].contains("pn-bad~1")) << d.warnings[0].toStdString();
    // Five tags less the bad one: a value that can't be encoded gets its marked text but no bars.
    EXPECT_EQ(std::count_if(p.begin(), p.end(), [](const DocItem& i) { return i.kind == DocItem::Bars; }), 4);
    // The printed barcodes scan as the values printed under them.
    const QImage img = d.pageImage(0, 300);
    // Setting this variable to a folder keeps a smaller picture for looking at by eye; nothing is
    // checked on it.
    if (qEnvironmentVariableIsSet("RA_TEST_PICTURES"))
        d.pageImage(0, 90).save(QDir(qEnvironmentVariable("RA_TEST_PICTURES")).filePath("tag_sheet.png"));
    EXPECT_EQ(scanned(img), (QStringList{ "PN-2024-0001", "PN-2024-0002", "PN-2024-0004", "PN-2024-0005" }));
    // So does the PDF's text.
    const QString pdf = QDir(tempFolder()).filePath("tags.pdf");
    writePdf(d, pdf, "Tags");
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains("(!) pn-bad~1")) << text.toStdString();
    EXPECT_TRUE(text.contains("Oxygen regulator"));
}

TEST_F(ReportLabelsTest, ASheetRunsOverAndAStartOffTheSheetIsRefused)
{
    auto r = open(fixture("tag_sheet.rpt"), { "H", 10 });
    const Document& d = r->document();
    ASSERT_EQ(d.pageCount(), 2); // labels 10, 11, 12, then a new sheet
    EXPECT_TRUE(find(d.items(1), "PN-2024-0004"));
    // The starting label counts for the first sheet only. The second begins at its first label,
    // with the text at 21.6 + 6 = 27.6 points.
    EXPECT_NEAR(find(d.items(1), "PN-2024-0004")->rect.left(), 0.3 * 72 + 6, 0.01);
    // Three across and four down make 12 labels, so 0 and 13 are the nearest numbers outside the
    // sheet at either end.
    for (int start : { 0, 13 }) {
        try {
            open(fixture("tag_sheet.rpt"), { "H", start })->document();
            ADD_FAILURE() << start;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains("starting label")) << e.message().toStdString();
        }
    }
}

TEST_F(ReportLabelsTest, ABarcodeThatDoesNotFitItsSpaceIsALayoutError)
{
    QString text = fixture("tag_sheet.rpt");
    // The replaced text must match the fixture letter for letter, otherwise nothing changes and
    // the test ends in ADD_FAILURE. The space shrinks from 165.6 to 72 points. Unlike a bad value,
    // which only gives a warning, this stops the report.
    text.replace("symbology=code39 x=6 y=22 width=2.3in", "symbology=code39 x=6 y=22 width=1in");
    try {
        open(text, { "H", 1 })->document();
        ADD_FAILURE();
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains("PN-2024-0001")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("widen the space"));
        // This is the barcode's line in tag_sheet.rpt, so adding or removing lines above it there
        // changes the number.
        EXPECT_TRUE(e.message().contains("line 17"));
    }
}

TEST_F(ReportLabelsTest, TheSymbologyVariantsOfTheTagWindow)
{
    struct Case { Symbology sym; const char* value; bool encodes; };
    // Code 39 and Code 128 A have no lower-case letters. Code 128 C packs digits in pairs, so the
    // eight digits of 20240001 encode, while the seven of 2024001 and the letters of PN01 don't.
    const Case cases[] = {
        { Symbology::Code39, "PN-0001", true },          { Symbology::Code39, "pn-0001", false },
        { Symbology::Code39Extended, "pn-0001", true },  { Symbology::Code128A, "PN-0001", true },
        { Symbology::Code128A, "pn-0001", false },       { Symbology::Code128B, "pn-0001", true },
        { Symbology::Code128C, "20240001", true },       { Symbology::Code128C, "2024001", false },
        { Symbology::Code128C, "PN01", false },          { Symbology::Code128, "pn-0001", true },
    };
    for (const Case& c : cases) {
        bool ok = true;
        try { encodeBarcode(c.value, c.sym); } catch (const ReportError&) { ok = false; }
        EXPECT_EQ(ok, c.encodes) << c.value << " " << int(c.sym);
    }
    // The tag window's picture control takes the list index of its six entries.
    const Symbology byIndex[] = { Symbology::Code39,   Symbology::Code39Extended, Symbology::Code128A,
                                  Symbology::Code128B, Symbology::Code128C,       Symbology::Code128 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(controls::BarcodePicture::symbologyOf(i), byIndex[i]) << i;
    controls::BarcodePicture picture;
    picture.resize(150, 70);
    // One control takes all four values in turn, failing and succeeding alternately. That also
    // shows that a good value clears the earlier error and a bad one removes the earlier picture.
    for (const auto& [index, value, drawn] : { std::tuple{ 4, "2024001", false }, std::tuple{ 4, "20240001", true },
                                               std::tuple{ 0, "pn-0001", false }, std::tuple{ 1, "pn-0001", true } }) {
        picture.setSymbology(index);
        picture.setBarcode(value);
        EXPECT_EQ(!picture.Picture().isNull(), drawn) << index << " " << value;
        EXPECT_EQ(picture.errorText().isEmpty(), drawn) << index << " " << value;
    }

    const QString text = "report-format 1\nbody B\n  rows R\n  column \"C\" C width=3in barcode=code39-extended\nend\n";
    auto r = open(text);
    // The body names a row set instead of a query, so its rows are handed over here before
    // document() is called.
    r->setRows("R", db::Recordset::fromRows({ "C" }, { { "pn-lower" } }));
    const QImage img = r->document().pageImage(0, 300);
    // A scanner without full ASCII reads the shift pairs of extended Code 39.
    EXPECT_EQ(scanned(img), QStringList{ "+P+N-+L+O+W+E+R" });
}

TEST_F(ReportLabelsTest, LabelPaperInMillimetresOrInches)
{
    struct Case { const char* paper; QSizeF points; };
    // A point is 1/72 inch, so 100 mm is 100 / 25.4 * 72 = 283.46. The A4 size is given in whole
    // points, which the tolerance of 0.6 allows for.
    const Case cases[] = { { "paper 100mm 50mm", QSizeF(283.46, 141.73) },
                           { "paper 4in 2in landscape", QSizeF(144, 288) }, // as given, turned
                           { "paper A4", QSizeF(595, 842) } };
    for (const Case& c : cases) {
        QString text = fixture("tag_sheet.rpt");
        text.replace("paper Letter portrait", c.paper);
        text.replace("labels across=3 down=4 width=2.5in height=1.5in", "labels across=1 down=1 width=3in height=1.5in");
        // The fixture's margins would leave too little room on small paper: 50 mm is 141.73
        // points, less 72 for top and bottom leaves about 70, but the label needs 108.
        text.replace("margins 0.5in 0.3in 0.5in 0.3in", "margins 2mm 2mm 2mm 2mm");
        auto r = open(text, { "H", 1 });
        const Document& d = r->document();
        EXPECT_NEAR(d.pageSize().width(), c.points.width(), 0.6) << c.paper;
        EXPECT_NEAR(d.pageSize().height(), c.points.height(), 0.6) << c.paper;
        EXPECT_EQ(d.pageCount(), 5) << c.paper; // one tag a page
    }
}

TEST_F(ReportLabelsTest, PicturesFromAFileOfTheProgramFolderAndFromAColumn)
{
    const QString program = QDir(tempFolder()).filePath("program");
    QDir().mkpath(program + "/Pictures");
    ui::setProgramFolder(program);
    // Twice as wide as high, so the report's height of half an inch should give a width of one
    // inch.
    QImage logo(80, 40, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(program + "/Pictures/logo.png"));
    QImage photo(30, 30, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    photo.save(&buf, "PNG");
    // The column type and the value bound to it both go through the connection's dialect, because
    // databases differ in how they store binary data.
    conn().execute(conn().dialect().mapDdl("CREATE TABLE tbLabelPhoto (Tag VARCHAR(10), Photo BLOB)"));
    conn().execute("INSERT INTO tbLabelPhoto VALUES (?, ?)", { "T-1", conn().dialect().blobValue(bytes) });
    // A row without a photo still prints its tag but adds no image, which is why two pictures are
    // expected below and not three.
    conn().execute("INSERT INTO tbLabelPhoto VALUES (?, NULL)", { "T-2" });
    const QString text = R"(report-format 1
table Photos "Store.dbo.tbLabelPhoto"
reportheader height=1in
  picture file="Pictures/logo.png" x=0 y=0 height=0.5in
  text "GENERAL HOSPITAL" x=1.5in y=10 bold
end
body Photos
  query
    SELECT Tag, Photo FROM {Photos} ORDER BY Tag
  end
  record height=0.6in
    text "{Tag}" x=0 y=0 width=1in
    picture field=Photo x=1in y=0 width=0.5in height=0.5in
  end
end
)";
    auto r = open(text);
    const Document& d = r->document();
    QList<QRectF> pictures;
    for (const DocItem& it : d.items(0))
        if (it.kind == DocItem::Image)
            pictures << it.rect;
    ASSERT_EQ(pictures.size(), 2); // the logo and the one photo
    EXPECT_EQ(pictures[0], QRectF(36, 36, 72, 36));        // half an inch high, proportions kept
    // The photo's record starts below the one-inch report header, and its field is one inch in, so
    // both offsets are the 36-point margin plus 72.
    EXPECT_EQ(pictures[1], QRectF(36 + 72, 36 + 72, 36, 36));
    const QImage page = d.pageImage(0, 72);
    // At 72 dots per inch a pixel is a point, so layout positions serve as pixel positions. This
    // one lies inside the logo, and the next is the middle of the photo.
    EXPECT_EQ(QColor(page.pixel(60, 50)), QColor(Qt::red));
    EXPECT_EQ(QColor(page.pixel(36 + 72 + 18, 36 + 72 + 18)), QColor(Qt::blue));
    const QString pdf = QDir(tempFolder()).filePath("photos.pdf");
    writePdf(d, pdf, "Photos");
    QProcess p;
    p.start("pdfimages", { "-list", pdf });
    ASSERT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size(), 2 + 2); // two heading lines

    // A picture outside the program folder, or missing, is refused.
    QString outside = text;
    outside.replace("Pictures/logo.png", "../logo.png");
    // The path is refused by open() itself; document() is not called here.
    EXPECT_THROW(open(outside), ReportError);
    QString missing = text;
    missing.replace("Pictures/logo.png", "Pictures/none.png");
    try {
        open(missing)->document();
        ADD_FAILURE();
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains("Pictures/none.png")) << e.message().toStdString();
    }
}

} // namespace
