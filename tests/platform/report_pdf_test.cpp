// The PDF file of a report: its texts read back as the page shows them, its
// fonts embedded, its pages drawn where the viewer draws them, the number of
// pages filled in when the pages are counted, and a file that cannot be
// written leaving nothing behind.
#include "db/connection.h"
#include "reporting/pdfwriter.h"
#include "reporting/report.h"
#include "reporting/reportfile.h"
#include "support/db_fixture.h"
#include "support/reports.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QRegularExpression>
#include <cstdio>

#include <gtest/gtest.h>

using namespace reporting;

namespace {

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(-1))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), { pdf });
    for (const QString& line : info.split('\n'))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The page as poppler draws it, at the resolution given.
QImage pdfPageImage(const QString& pdf, int page, int dpi)
{
    const QString base = pdf + QStringLiteral(".page");
    run(QStringLiteral("pdftoppm"), { QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                      QString::number(page), QStringLiteral("-l"), QString::number(page),
                                      QStringLiteral("-singlefile"), pdf, base });
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// How far two drawings of one page differ: the page cut in cells of `cell`
// pixels, the largest difference of a cell's ink (0 = the same, 1 = one
// cell all ink where the other has none). Antialiasing and the last fraction
// of a glyph's placing stay well under a misplaced or missing item.
double inkDifference(const QImage& a, const QImage& b, int cell)
{
    // The two round a page of fractional pixels apart by one pixel at most.
    if (qAbs(a.width() - b.width()) > 1 || qAbs(a.height() - b.height()) > 1)
        return 1;
    const int w = qMin(a.width(), b.width()), h = qMin(a.height(), b.height());
    double worst = 0;
    for (int cy = 0; cy + cell <= h; cy += cell / 2)
        for (int cx = 0; cx + cell <= w; cx += cell / 2) {
            double inkA = 0, inkB = 0;
            for (int y = cy; y < cy + cell; ++y)
                for (int x = cx; x < cx + cell; ++x) {
                    inkA += 255 - qGray(a.pixel(x, y));
                    inkB += 255 - qGray(b.pixel(x, y));
                }
            worst = qMax(worst, qAbs(inkA - inkB) / (255.0 * cell * cell));
        }
    return worst;
}

TextLook look(double size, int flags, bool bold = false, bool italic = false, bool underline = false, QRgb color = 0xff000000)
{
    TextLook l;
    l.style = TextStyle{ QStringLiteral("DejaVu Sans"), size, bold, italic, underline };
    l.flags = flags;
    l.color = color;
    return l;
}

// A page of everything a report draws: texts aligned every way, wrapped,
// clipped and emphasised, lines, boxes, a fill, a barcode's bars and a picture.
Document samplePage()
{
    Document d;
    d.layout = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF());
    d.pages.append(Page{});
    Page& p = d.pages[0];
    const int left = d.lookIndex(look(9, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap));
    const int right = d.lookIndex(look(9, Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap));
    const int center = d.lookIndex(look(13, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, true));
    const int italic = d.lookIndex(look(10, Qt::AlignLeft | Qt::AlignBottom, false, true, true, 0xffc00000));
    const int anywhere = d.lookIndex(look(9, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere));
    const int single = d.lookIndex(look(9, Qt::AlignLeft | Qt::AlignTop));
    p.addText(QRectF(36, 36, 540, 18), u"GENERAL HOSPITAL \u2013 Asset Listing", center);
    p.addText(QRectF(36, 60, 200, 12), u"Property No. PN-0000123", left);
    p.addText(QRectF(376, 60, 200, 14), u"1,234,567.89", right);
    p.addText(QRectF(36, 80, 140, 60),
              u"O'Brien's infusion pump, serviced 03/04/2024 by the biomedical unit of the east wing", left);
    p.addText(QRectF(200, 80, 90, 40), u"A-VERY-LONG-SERIAL-NUMBER-WITHOUT-BLANKS-0123456789", anywhere);
    p.addText(QRectF(300, 80, 60, 12), u"A text much wider than its cell", single); // clipped at the cell
    p.addText(QRectF(376, 80, 200, 30), u"Disposed, see memo", italic);
    p.addText(QRectF(36, 150, 300, 40), u"First line\nSecond line", left);
    // Characters whose bytes a PDF string escapes: ( ) \ and the line ends.
    p.addText(QRectF(376, 150, 200, 12), u"(\u0128\u010D\u010A) \\ \u0129\u015C", single);
    p.addLine(QRectF(36, 200, 540, 0), 0.75, 0xff404040);
    p.addLine(QRectF(306, 210, 0, 60), 2, 0xff000000);
    p.addFrame(QRectF(36, 210, 200, 60), 1, 0xff000000, 0xffe4e4e4);
    p.addFill(QRectF(250, 210, 40, 60), 0xff8080ff);
    QVector<QRectF> bars;
    for (int i = 0; i < 20; ++i)
        bars << QRectF(i * 0.05, 0, 0.025 + (i % 3) * 0.008, 1);
    p.addBars(QRectF(330, 210, 200, 40), bars, 0xff000000);
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter pp(&picture);
    pp.fillRect(QRect(0, 0, 20, 20), QColor(0, 128, 0));
    pp.end();
    p.addImage(QRectF(36, 290, 120, 120), picture); // 120 x 60 at the top left, the right half see-through
    return d;
}

// The file's objects are the writer's and libharu's (fonts, pictures, the
// document's information) renumbered after them: a title that reads like a
// reference or holds a string's delimiters is copied as it is, and the file
// stays whole (its table of objects and its fonts read back).
TEST(ReportPdf, TheTitleAndFontsSurviveTheFilesObjectsRenumbered)
{
    QTemporaryDir dir;
    const Document d = samplePage();
    for (const QString title : { "Schedule 5 0 R", "Lot (12 0 R) <3 0 R> \\ end", "Año \u00d1 7 0 R" }) {
        const QString pdf = dir.filePath("titled.pdf");
        writePdf(d, pdf, title);
        QString read;
        for (const QString& line : run("pdfinfo", { pdf }).split('\n'))
            if (line.startsWith(QLatin1String("Title:")))
                read = line.mid(6).trimmed();
        EXPECT_EQ(read, title);
        EXPECT_EQ(run("pdffonts", { pdf }).split('\n', Qt::SkipEmptyParts).mid(2).size(), 3) << title.toStdString();
        EXPECT_TRUE(run("pdftotext", { pdf, "-" }).contains("Property No. PN-0000123")) << title.toStdString();
    }
}

TEST(ReportPdf, APageReadsBackAndLooksAsTheViewerDrawsIt)
{
    QTemporaryDir dir;
    const Document d = samplePage();
    const QString pdf = dir.filePath("sample.pdf");
    writePdf(d, pdf, "Sample");
    EXPECT_EQ(pdfPages(pdf), 1);

    const QString text = run("pdftotext", { pdf, "-" });
    for (const QString t : { "GENERAL HOSPITAL \u2013 Asset Listing", "Property No. PN-0000123", "1,234,567.89", "O'Brien's",
                              "03/04/2024", "Disposed, see memo", "First line", "Second line",
                              "(\u0128\u010D\u010A) \\ \u0129\u015C" })
        EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();

    // Every font is embedded (the "emb" column), as a subset of the font file.
    const QStringList fonts = run("pdffonts", { pdf }).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(fonts.size(), 3) << fonts.join('\n').toStdString(); // regular, bold, italic
    for (const QString& f : fonts) {
        EXPECT_TRUE(f.contains("DejaVu")) << f.toStdString();
        EXPECT_TRUE(f.simplified().split(' ').contains("yes")) << f.toStdString();
    }

    // Drawn where Qt draws it: cells of a quarter inch hold the same ink.
    const QImage qt = d.pageImage(0, 96);
    const QImage written = pdfPageImage(pdf, 1, 96);
    if (qEnvironmentVariableIsSet("RA_KEEP_PAGE_IMAGES")) {
        qt.save(QDir::temp().filePath("ra-page-qt.png"));
        written.save(QDir::temp().filePath("ra-page-pdf.png"));
    }
    EXPECT_LT(inkDifference(qt, written, 24), 0.08);

    // A picture of a wrong place or an item missing shows at once.
    Document moved = d;
    moved.pages[0] = Page{};
    for (int i = 0; i < d.pages[0].itemCount(); ++i) {
        const DocItem it = d.item(0, i);
        if (it.kind == DocItem::Text && it.text.startsWith("1,234"))
            continue;
        QRectF r = it.rect;
        if (it.kind == DocItem::Image)
            r.translate(0, 30);
        switch (it.kind) {
        case DocItem::Text: moved.pages[0].addText(r, it.text, d.pages[0].items()[i].look); break;
        case DocItem::Line: moved.pages[0].addLine(r, it.pen, it.color); break;
        case DocItem::Fill: moved.pages[0].addFill(r, it.color); break;
        case DocItem::Frame: moved.pages[0].addFrame(r, it.pen, it.color, it.fill); break;
        case DocItem::Bars: moved.pages[0].addBars(r, it.bars, it.color); break;
        case DocItem::Image: moved.pages[0].addImage(r, it.image); break;
        }
    }
    EXPECT_GT(inkDifference(moved.pageImage(0, 96), written, 24), 0.15);
}

TEST(ReportPdf, PagesStreamAndTheirTotalIsFilledInAtTheEnd)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("stream.pdf");
    QVector<TextLook> looks{ look(9, Qt::AlignRight | Qt::AlignTop), look(9, Qt::AlignLeft | Qt::AlignTop) };
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
    {
        PdfWriter w(pdf, "Stream", layout);
        for (int i = 0; i < 12; ++i) {
            Page p;
            p.addText(QRectF(36, 36, 300, 12), QStringLiteral("Row %1").arg(i + 1), 1);
            p.addText(QRectF(400, 500, 300, 12), QStringLiteral("Page %1 of %2").arg(i + 1).arg(pagesMark()), 0);
            w.addPage(p, looks);
        }
        EXPECT_FALSE(QFile::exists(pdf)); // nothing in place before the file is whole
        // Two documents in one file, numbered within each: 5 pages, then 7.
        w.finish([](int page) { return page < 5 ? 5 : 7; });
    }
    ASSERT_EQ(pdfPages(pdf), 12);
    EXPECT_TRUE(run("pdfinfo", { pdf }).contains("842 x 595 pts")); // A4 landscape
    const QStringList pages = testsupport::pdfText(pdf).split('\f');
    ASSERT_GE(pages.size(), 12);
    EXPECT_TRUE(pages[0].contains("Page 1 of 5")) << pages[0].toStdString();
    EXPECT_TRUE(pages[4].contains("Page 5 of 5"));
    EXPECT_TRUE(pages[11].contains("Page 12 of 7")); // the caller's numbering is the caller's
    EXPECT_TRUE(pages[11].contains("Row 12"));
    EXPECT_FALSE(testsupport::pdfText(pdf).contains(QChar(1)));

    // The right-aligned total ends at the cell's right edge, whatever its digits.
    const QImage img = pdfPageImage(pdf, 1, 72);
    int rightmost = -1;
    for (int y = 500; y < 512; ++y)
        for (int x = 400; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                rightmost = qMax(rightmost, x);
    EXPECT_NEAR(rightmost, 700, 2);
}

// A character past two bytes (pasted from elsewhere: an emoji, a half of a
// pair) shows as a space; the words around it read back whole.
TEST(ReportPdf, ACharacterPastTwoBytesLeavesTheWordsAroundItWhole)
{
    QTemporaryDir dir;
    Document d;
    d.layout = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF());
    d.pages.append(Page{});
    const int single = d.lookIndex(look(9, Qt::AlignLeft | Qt::AlignTop));
    d.pages[0].addText(QRectF(36, 36, 300, 12), QStringLiteral("Infusion\U0001F600pump"), single);
    d.pages[0].addText(QRectF(36, 60, 300, 12), QStringLiteral("Serial") + QChar(0xD800) + QStringLiteral("A-12"), single);
    const QString pdf = dir.filePath("chars.pdf");
    writePdf(d, pdf, "Chars");
    const QString text = run("pdftotext", { pdf, "-" });
    EXPECT_TRUE(text.contains("Infusion pump")) << text.toStdString();
    EXPECT_TRUE(text.contains("Serial")) << text.toStdString();
    EXPECT_TRUE(text.contains("A-12")) << text.toStdString();
}

TEST(ReportPdf, AFileThatCannotBeWrittenLeavesNothingAndNamesItself)
{
    QTemporaryDir dir;
    const Document d = samplePage();
    const QString pdf = dir.filePath("kept.pdf");
    writePdf(d, pdf, "First");
    const QByteArray before = [&] {
        QFile f(pdf);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    // A folder where the file should go: the save fails, the folder and the
    // other file stay as they were, and no temporary file is left.
    const QString folder = dir.filePath("taken.pdf");
    QDir().mkpath(folder);
    try {
        writePdf(d, folder, "Second");
        ADD_FAILURE() << "writing over a folder succeeded";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(folder))) << e.message().toStdString();
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // A writer abandoned halfway (the render failed) leaves the old file.
    {
        PdfWriter w(pdf, "Halfway", d.layout);
        w.addPage(d.pages[0], d.looks);
    }
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{ "kept.pdf" });

    EXPECT_THROW(writePdf(Document{}, dir.filePath("empty.pdf"), "Empty"), ReportError);
    EXPECT_FALSE(QFile::exists(dir.filePath("empty.pdf")));
}

} // namespace

namespace {

// A ward list printed one ward a document, numbered within each, with a
// page header from the second page, groups, a wrapped name and a total.
const char* kWardList = R"(report-format 1
title "Stock by ward"
paper A4 portrait
font "DejaVu Sans" 9
table Wards "Store.dbo.tbPdfWard"
table Items "Store.dbo.tbPdfItem"
master each restart-pages
  query
    SELECT Ward FROM {Wards} ORDER BY Ward
  end
end
reportheader
  text "Ward {Ward}" bold size=12
end
pageheader from-page=2
  text "Ward {Ward}, continued" italic
end
pagefooter
  text "Stock by ward"
  text "Page {Page} of {Pages}" align=right sameline
end
body Items
  query
    SELECT Ward, Kind, Tag, Name, Qty FROM {Items} WHERE Ward = {@Ward} ORDER BY Kind, Tag
  end
  group Kind
    header
      text "Kind {Kind}" bold
    end
  end
  column "Tag" Tag width=1in
  column "Item" Name width=2.5in
  column "Qty" Qty width=1in align=right format="#,##0" total=sum
end
)";

class ReportPdfStreamTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn().execute("CREATE TABLE tbPdfWard (Ward VARCHAR(10))");
        conn().execute("CREATE TABLE tbPdfItem (Ward VARCHAR(10), Kind VARCHAR(10), Tag VARCHAR(20), Name VARCHAR(200), Qty INTEGER)");
        db::Transaction t(conn());
        const QList<QPair<QString, int>> wards{ { "EAST", 130 }, { "NORTH", 4 }, { "WEST", 75 } };
        for (const auto& [ward, items] : wards) {
            conn().execute("INSERT INTO tbPdfWard VALUES (?)", { ward });
            for (int i = 0; i < items; ++i)
                conn().execute("INSERT INTO tbPdfItem VALUES (?, ?, ?, ?, ?)",
                               { ward, i % 3 == 0 ? "LINEN" : "DEVICE", QString("%1-%2").arg(ward).arg(i, 4, 10, QChar('0')),
                                 i % 17 == 0 ? QString("O'Neil's long-handled stainless steel instrument tray, sterile, set %1").arg(i)
                                             : QString("Item %1").arg(i),
                                 i * 3 - 20 });
        }
        t.commit();
        m_file = QDir(tempFolder()).filePath("WardList.rpt");
        testsupport::writeTextFile(m_file, kWardList);
    }
    std::shared_ptr<Report> open()
    {
        auto r = Report::open(m_file);
        repointTables(*r, "RIDOVADEDU", LogOnInfo{});
        r->setConnection(&conn());
        return r;
    }
    QString m_file;
};

QStringList words(const QString& text)
{
    return text.simplified().split(' ', Qt::SkipEmptyParts);
}

TEST_F(ReportPdfStreamTest, PagesWrittenAsTheyAreLaidOutEqualTheViewersPages)
{
    const auto shown = open();
    const Document& d = shown->document();
    ASSERT_GE(d.pageCount(), 6);

    // Written page by page, with nothing rendered beforehand.
    const auto streamed = open();
    const QString pdf = QDir(tempFolder()).filePath("streamed.pdf");
    const Report::Written w = streamed->writePdf(pdf);
    EXPECT_FALSE(streamed->isRendered()); // the pages were not kept
    EXPECT_EQ(w.pages, d.pageCount());
    EXPECT_EQ(w.bodiesPrinted, d.bodiesPrinted);
    EXPECT_EQ(pdfPages(pdf), d.pageCount());

    // Each page of the file holds the words of the viewer's page, and no other.
    const QStringList pages = testsupport::pdfText(pdf).split('\f');
    ASSERT_GE(pages.size(), d.pageCount());
    for (int i = 0; i < d.pageCount(); ++i) {
        QStringList want = words(d.pageTexts(i).join(' '));
        QStringList got = words(pages[i]);
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want) << "page " << i + 1;
    }
    // Numbered within each ward: the totals were filled in at the end.
    EXPECT_TRUE(pages[0].contains("Page 1 of ")) << pages[0].toStdString();
    int last = -1;
    for (int i = 0; i < d.pageCount(); ++i)
        if (pages[i].contains("Ward NORTH"))
            last = i;
    ASSERT_GE(last, 0);
    EXPECT_TRUE(pages[last].contains("Page 1 of 1")) << pages[last].toStdString();
    EXPECT_TRUE(pages[last + 1].contains("Ward WEST") && pages[last + 1].contains("Page 1 of 2"));
    EXPECT_TRUE(pages[last + 2].contains("Ward WEST, continued") && pages[last + 2].contains("Page 2 of 2"));

    // The first and a continuation page look as the viewer draws them.
    for (int i : { 0, last + 2 }) {
        const QImage qt = d.pageImage(i, 96);
        const QImage written = pdfPageImage(pdf, i + 1, 96);
        if (qEnvironmentVariableIsSet("RA_KEEP_PAGE_IMAGES")) {
            qt.save(QDir::temp().filePath(QString("ra-wards-%1-qt.png").arg(i + 1)));
            written.save(QDir::temp().filePath(QString("ra-wards-%1-pdf.png").arg(i + 1)));
        }
        EXPECT_LT(inkDifference(qt, written, 24), 0.08) << "page " << i + 1;
    }

    // The same file from the pages the viewer holds.
    const QString held = QDir(tempFolder()).filePath("held.pdf");
    EXPECT_EQ(shown->writePdf(held).pages, d.pageCount());
    EXPECT_EQ(testsupport::pdfText(held), testsupport::pdfText(pdf));
}

TEST_F(ReportPdfStreamTest, ARenderThatFailsHalfwayLeavesTheOldFile)
{
    const QString pdf = QDir(tempFolder()).filePath("wards.pdf");
    open()->writePdf(pdf);
    const QString before = testsupport::pdfText(pdf);
    // The item query fails on the second ward (an integer overflow on both
    // engines), after the first ward's pages went to the file.
    testsupport::writeTextFile(m_file, QString(kWardList).replace("WHERE Ward = {@Ward}",
                                                                  "WHERE Ward = {@Ward} AND ABS(CASE WHEN Ward = 'NORTH' "
                                                                  "THEN -9223372036854775807 - 1 ELSE 1 END) > 0"));
    try {
        open()->writePdf(pdf);
        ADD_FAILURE() << "the render did not fail";
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains("Items")) << e.message().toStdString();
    }
    EXPECT_EQ(testsupport::pdfText(pdf), before);
    EXPECT_EQ(QDir(tempFolder()).entryList({ "*.part" }, QDir::Files), QStringList{});
}

} // namespace

namespace {

const int kLongListRows = 100000;

// The peak resident memory of this process, in megabytes.
double peakMegabytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Runs in the child process only (the parent starts this binary with this
// test's name, the database and the report in its environment): writes the
// report to PDF and says how many pages and its peak memory.
TEST(ReportPdfMemoryChild, WritesTheLongList)
{
    const QString report = qEnvironmentVariable("RA_PDF_REPORT");
    if (report.isEmpty())
        GTEST_SKIP() << "started by ReportPdfMemoryTest";
    db::ConnectionProfile p;
    p.backend = db::backendFromName(qEnvironmentVariable("RA_TEST_BACKEND", "sqlite"));
    p.dataFolder = qEnvironmentVariable("RA_PDF_DATA");
    p.database = qEnvironmentVariable("RA_PDF_DATABASE");
    p.host = qEnvironmentVariable("PGHOST");
    p.port = qEnvironmentVariableIntValue("PGPORT");
    p.user = qEnvironmentVariable("PGUSER");
    p.password = qEnvironmentVariable("PGPASSWORD");
    db::Connection c;
    c.open(p);
    auto r = Report::open(report);
    repointTables(*r, "RIDOVADEDU", LogOnInfo{});
    r->setConnection(&c);
    const Report::Written w = r->writePdf(qEnvironmentVariable("RA_PDF_OUT"));
    printf("pages=%d peak=%.1f\n", w.pages, peakMegabytes());
    fflush(stdout);
}

class ReportPdfMemoryTest : public testsupport::DbTest {};

TEST_F(ReportPdfMemoryTest, AHundredThousandRowsGoToPdfUnderThreeHundredMegabytes)
{
    conn().execute("CREATE TABLE tbPdfAsset (Dept VARCHAR(10), Tag VARCHAR(20), Name VARCHAR(80), Cost NUMERIC(19,4))");
    {
        db::Transaction t(conn());
        constexpr int batch = 500;
        for (int start = 0; start < kLongListRows; start += batch) {
            QVariantList values;
            QStringList marks;
            for (int i = start; i < start + batch; ++i) {
                values << QString("D%1").arg(i % 20, 2, 10, QChar('0')) << QString("PN-%1").arg(i, 7, 10, QChar('0'))
                       << QString("PATIENT MONITOR %1").arg(i) << 1000.0 + (i % 5000) * 1.25;
                marks << "(?, ?, ?, ?)";
            }
            conn().execute("INSERT INTO tbPdfAsset (Dept, Tag, Name, Cost) VALUES " + marks.join(", "), values);
        }
        t.commit();
    }
    const QString report = QDir(tempFolder()).filePath("LongList.rpt");
    testsupport::writeTextFile(report, R"(report-format 1
title "Asset Listing"
paper Letter landscape
font "DejaVu Sans" 8
table Assets "Store.dbo.tbPdfAsset"
pagefooter
  text "Page {Page} of {Pages}" align=right
end
body Assets
  query
    SELECT Dept, Tag, Name, Cost FROM {Assets} ORDER BY Dept, Tag
  end
  group Dept total-label="Department total"
    header
      text "Department {Dept}" bold
    end
  end
  column "Property No." Tag width=1.2in
  column "Item" Name width=3.5in
  column "Cost" Cost width=1.2in align=right format="#,##0.00" total=sum
end
)");
    const QString pdf = QDir(tempFolder()).filePath("long.pdf");
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RA_PDF_REPORT", report);
    env.insert("RA_PDF_OUT", pdf);
    env.insert("RA_PDF_DATA", database().profile().dataFolder);
    env.insert("RA_PDF_DATABASE", database().profile().database);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), { "--gtest_filter=ReportPdfMemoryChild.WritesTheLongList" });
    ASSERT_TRUE(child.waitForFinished(-1));
    const QString output = QString::fromUtf8(child.readAll());
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
    const QRegularExpressionMatch m = QRegularExpression("pages=(\\d+) peak=([\\d.]+)").match(output);
    ASSERT_TRUE(m.hasMatch()) << output.toStdString();
    const int pages = m.captured(1).toInt();
    EXPECT_GT(pages, 1500);
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer's shadow memory and freed-block quarantine
    // multiply what a process holds: the aim is the program's own.
    constexpr bool ownMemory = false;
#else
    constexpr bool ownMemory = true;
#endif
    if (ownMemory) {
        EXPECT_LT(m.captured(2).toDouble(), 300.0) << "peak MB of the writing process";
    }
    EXPECT_EQ(pdfPages(pdf), pages);
    // The last page ends the list with its grand total, numbered out of all.
    const QString last = run("pdftotext", { "-f", QString::number(pages), "-l", QString::number(pages), pdf, "-" });
    EXPECT_TRUE(last.contains(QString("Page %1 of %1").arg(pages))) << last.toStdString();
    EXPECT_TRUE(last.contains("412,437,500.00")) << last.toStdString(); // 100,000 x 1,000 + 20 x 1.25 x (0 + ... + 4,999)
}

} // namespace
