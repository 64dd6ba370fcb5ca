// The compact page model: items read back whole, texts that change after
// layout, the export rows' tagged cells, and {Pages} outside the page bands.
#include "reporting/document.h"
#include "reporting/report.h"
#include "support/db_fixture.h"
#include "support/reports.h"

#include <QDateTime>
#include <QDir>

using namespace reporting;
using testsupport::writeTextFile;

namespace {

TEST(ReportPageModel, ItemsReadBackWholeAndTextsChangeInPlaceOrAtTheEnd)
{
    Document d;
    d.pages.append(Page{});
    Page& p = d.pages[0];
    TextLook bold;
    bold.style = TextStyle{ "DejaVu Sans", 9, true, false, false };
    bold.color = 0xffc00000;
    bold.flags = Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap;
    p.addText(QRectF(36, 40.5, 100, 12), u"Page 1 of \x01PAGES\x01", d.lookIndex(bold));
    p.addText(QRectF(36, 60, 100, 12), u"next", d.lookIndex(TextLook{}));
    p.addFrame(QRectF(10, 20, 30, 40), 0.5, 0xff000000, 0xffe4e4e4);
    p.addBars(QRectF(0, 0, 50, 10), { QRectF(0, 0, 0.1, 1), QRectF(0.3, 0, 0.2, 1) }, 0xff000000);
    EXPECT_EQ(d.lookIndex(bold), 0); // each look is kept once

    // A longer text goes to the end of the buffer, a shorter one stays in place; neighbours keep theirs.
    p.setText(0, u"Page 1 of 12345");
    EXPECT_EQ(d.item(0, 0).text, "Page 1 of 12345");
    p.setText(0, u"Page 1 of 2");
    EXPECT_EQ(d.item(0, 0).text, "Page 1 of 2");
    EXPECT_EQ(d.item(0, 1).text, "next");

    const QList<DocItem> items = d.items(0);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].rect, QRectF(36, 40.5, 100, 12));
    EXPECT_TRUE(items[0].style.bold);
    EXPECT_EQ(items[0].color, 0xffc00000u);
    EXPECT_EQ(items[0].flags, bold.flags);
    EXPECT_EQ(items[2].kind, DocItem::Frame);
    EXPECT_DOUBLE_EQ(items[2].pen, 0.5);
    EXPECT_EQ(items[2].fill, 0xffe4e4e4u);
    EXPECT_EQ(items[3].bars.size(), 2);
    EXPECT_EQ(d.pageTexts(0), QStringList({ "Page 1 of 2", "next" }));
}

void expectSameItems(const QList<DocItem>& got, const QList<DocItem>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].kind, want[i].kind);
        EXPECT_EQ(got[i].rect, want[i].rect);
        EXPECT_EQ(got[i].text, want[i].text);
        EXPECT_EQ(got[i].style.bold, want[i].style.bold);
        EXPECT_EQ(got[i].flags, want[i].flags);
        EXPECT_EQ(got[i].pen, want[i].pen);
        EXPECT_EQ(got[i].color, want[i].color);
        EXPECT_EQ(got[i].fill, want[i].fill);
        EXPECT_EQ(got[i].bars, want[i].bars);
        EXPECT_EQ(got[i].image, want[i].image);
    }
}

// A held page is packed; every way of reading it gives what it held, and a
// change after packing keeps what was there.
TEST(ReportPageModel, APackedPageReadsBackAsItWasHeld)
{
    Document d;
    d.pages.append(Page{});
    Page& p = d.pages[0];
    TextLook bold;
    bold.style = TextStyle{ "DejaVu Sans", 9, true, false, false };
    bold.flags = Qt::AlignRight | Qt::TextWordWrap;
    QImage logo(4, 3, QImage::Format_RGB32);
    logo.fill(Qt::red);
    p.addText(QRectF(36.125, 40.5, 100.3, 12), u"Infusion\U0001F600pump", d.lookIndex(bold));
    p.addText(QRectF(36, 60, 100, 12), u"", d.lookIndex(TextLook{}));
    p.addLine(QRectF(10, 70, 500, 0), 0.75, 0xff808080);
    p.addFill(QRectF(10, 80, 5, 5), 0xffe4e4e4);
    p.addFrame(QRectF(10, 20, 30, 40), 0.5, 0xff000000, 0xffe4e4e4);
    p.addBars(QRectF(0, 0, 50, 10), { QRectF(0, 0, 0.1, 1), QRectF(0.3, 0, 0.2, 1) }, 0xff000000);
    p.addImage(QRectF(200, 20, 40, 30), logo);
    for (int i = 0; i < 300; ++i) // a page of many rows, as a long list prints
        p.addText(QRectF(36 + (i % 5) * 90, 100 + (i / 5) * 10.5, 88, 10), QString::number(1000.25 * i, 'f', 2), 0);
    const QList<DocItem> held = d.items(0);
    const QStringList texts = d.pageTexts(0);
    const QImage picture = d.pageImage(0, 72);

    p.pack();
    ASSERT_TRUE(p.isPacked());
    EXPECT_EQ(p.itemCount(), held.size());
    expectSameItems(d.items(0), held);
    EXPECT_EQ(d.item(0, 0).text, held[0].text);
    EXPECT_EQ(d.pageTexts(0), texts);
    EXPECT_EQ(d.pageImage(0, 72), picture);
    // A copy is a page of its own; reading a packed page in place unpacks it there.
    const Page copy = p;
    EXPECT_EQ(p.text(p.items()[0]).toString(), held[0].text);
    Document other = d;
    other.pages = { copy };
    expectSameItems(other.items(0), held);

    p.pack();
    p.addText(QRectF(36, 500, 100, 12), u"Page 1 of 1", 0);
    p.setText(1, u"now set");
    EXPECT_FALSE(p.isPacked());
    p.pack();
    const QList<DocItem> changed = d.items(0);
    ASSERT_EQ(changed.size(), held.size() + 1);
    EXPECT_EQ(changed[1].text, "now set");
    EXPECT_EQ(changed.last().text, "Page 1 of 1");
    expectSameItems(changed.mid(2, held.size() - 2), held.mid(2));
}

// The number of pages goes into a packed page without unpacking it: a longer
// and a shorter text, a text that shows the mark twice, one before `fromItem`
// left as it is; a later change of the page keeps them.
TEST(ReportPageModel, APackedPageTakesTheNumberOfPagesAndStaysPacked)
{
    Document d;
    d.pages.append(Page{});
    Page& p = d.pages[0];
    const QString mark = pagesMark();
    p.addText(QRectF(36, 40, 100, 12), QString("In the body: " + mark), 0);
    for (int i = 0; i < 50; ++i)
        p.addText(QRectF(36, 60 + i * 10, 88, 10), QString::number(i), 0);
    p.addText(QRectF(36, 700, 100, 12), QString("Page 3 of " + mark), 0);
    p.addText(QRectF(36, 712, 100, 12), QString(mark + "/" + mark), 0);
    p.pack();
    const int bands = 51;

    p.fillPagesMark("1234567890123", bands); // longer than the mark
    EXPECT_TRUE(p.isPacked());
    QStringList texts = d.pageTexts(0);
    EXPECT_TRUE(p.isPacked());
    EXPECT_EQ(texts.first(), "In the body: " + mark);
    EXPECT_EQ(texts[texts.size() - 2], "Page 3 of 1234567890123");
    EXPECT_EQ(texts.last(), "1234567890123/1234567890123");

    Page again = d.pages[0];
    Page other = d.pages[0];
    again.setText(0, u"In the body: 7"); // shorter, on a packed page read in place
    EXPECT_EQ(again.text(again.items()[0]).toString(), "In the body: 7");
    EXPECT_TRUE(again.isPacked());
    other.fillPagesMark("7", 0);
    other.pack();
    other.addText(QRectF(36, 730, 100, 12), u"added", 0);
    EXPECT_FALSE(other.isPacked());
    d.pages = { other };
    texts = d.pageTexts(0);
    EXPECT_EQ(texts.first(), "In the body: 7");
    EXPECT_EQ(texts[texts.size() - 3], "Page 3 of 1234567890123");
    EXPECT_EQ(texts.last(), "added");
    EXPECT_EQ(texts.size(), 54);
}

TEST(ReportPageModel, ExportCellsKeepTheirValuesAndTypes)
{
    const QDateTime stamp(QDate(2024, 2, 29), QTime(13, 45, 10));
    const QVariantList values{ 1234.5,       -0.25,          QDate(2023, 12, 31), stamp, true,
                               false,        QString("A-1"), QString(),           QVariant(), 7,
                               QByteArray("x") };
    DataTable t;
    t.appendRow(values);
    t.appendRow({ QDate(1900, 1, 1) }); // rows need not be as wide as each other
    ASSERT_EQ(t.rowCount(), 2);
    ASSERT_EQ(t.columnCount(0), values.size());
    for (int c = 0; c < values.size(); ++c) {
        const QVariant v = t.value(0, c);
        SCOPED_TRACE(c);
        EXPECT_EQ(v.isNull(), values[c].isNull());
        if (!values[c].isNull()) {
            EXPECT_EQ(v.typeId(), values[c].typeId());
            EXPECT_EQ(v, values[c]);
        }
    }
    EXPECT_EQ(t.row(1), QVariantList({ QDate(1900, 1, 1) }));
    EXPECT_FALSE(t.value(1, 1).isValid());
    EXPECT_FALSE(t.value(2, 0).isValid());
}

// A long table: its values past the first blocks, a text repeated in every
// row and one of each row's own, rows added after squeeze() and to a copy
// (which leaves the original as it was).
TEST(ReportPageModel, AnExportTableOfManyRowsReadsBackEveryCell)
{
    const auto rowOf = [](int r) {
        return QVariantList{ QString("RR-%1").arg(r), QString("HOSPITAL WING"), 0.25 * r, QDate(2015, 1, 1).addDays(r % 3000),
                             r % 3 ? QVariant() : QVariant(QString()) };
    };
    DataTable t;
    const int rows = 5000; // 25,000 values: several blocks
    for (int r = 0; r < rows; ++r)
        t.appendRow(rowOf(r));
    t.squeeze();
    t.appendRow(rowOf(rows));
    DataTable copy = t;
    copy.appendRow({ QString("only in the copy") });
    ASSERT_EQ(t.rowCount(), rows + 1);
    ASSERT_EQ(copy.rowCount(), rows + 2);
    for (int r = 0; r <= rows; ++r) {
        ASSERT_EQ(t.row(r), rowOf(r)) << r;
        ASSERT_EQ(copy.row(r), rowOf(r)) << r;
    }
    EXPECT_EQ(t.value(0, 4).typeId(), QMetaType::QString); // an empty text, not none
    EXPECT_FALSE(t.value(1, 4).isValid());
    EXPECT_EQ(copy.row(rows + 1), QVariantList{ QString("only in the copy") });
    EXPECT_EQ(t.row(rows + 1), QVariantList{});
}

class ReportPagesMarkTest : public testsupport::DbTest {};

TEST_F(ReportPagesMarkTest, ThePageCountFillsEveryTextThatShowsIt)
{
    conn().execute("CREATE TABLE tbMarkRow (N INTEGER)");
    for (int i = 1; i <= 120; ++i)
        conn().execute("INSERT INTO tbMarkRow (N) VALUES (?)", { i });
    const QString file = QDir(tempFolder()).filePath("Marks.rpt");
    writeTextFile(file, R"(report-format 1
title "Marks"
paper Letter portrait
font "DejaVu Sans" 9
table Rows "Store.dbo.tbMarkRow"
reportheader
  text "A report of {Pages} pages"
end
pagefooter
  text "Page {Page} of {Pages}" align=right
end
body Rows
  query
    SELECT N FROM {Rows} ORDER BY N
  end
  column "N" N width=1in
end
)");
    auto r = Report::open(file);
    repointTables(*r, "RIDOVADEDU", LogOnInfo{});
    r->setConnection(&conn());
    const Document& d = r->document();
    ASSERT_GE(d.pageCount(), 2);
    const QString pages = QString::number(d.pageCount());
    EXPECT_TRUE(d.pageTexts(0).contains("A report of " + pages + " pages"));
    for (int i = 0; i < d.pageCount(); ++i) {
        EXPECT_TRUE(d.pages[i].isPacked()) << i; // filled in without being unpacked and packed again
        EXPECT_TRUE(d.pageTexts(i).contains(QString("Page %1 of %2").arg(i + 1).arg(pages))) << i;
    }
    ASSERT_EQ(d.data.size(), 1);
    EXPECT_EQ(d.data[0].rowCount(), 120);
    EXPECT_EQ(d.data[0].value(119, 0), 120.0);
}

} // namespace
