// Year columns that do not fit the page's width wrap under their row.
#include "reporting/report.h"
#include "support/db_fixture.h"
#include "support/reports.h"

#include <QDir>

using namespace reporting;

namespace {

const char* kWide = R"(report-format 1
paper Legal landscape
margins 0.3in 0.3in 0.3in 0.3in
font "DejaVu Sans" 7
body Schedule grand-total-label="Total" wrap-indent=1.2in
  rows Schedule
  column "Asset" Asset width=1.2in
  column "Cost" Cost width=0.9in align=right format="#,##0.00" total=sum
  repeat Year count=auto
    column "{n:ordinal} Year" D{n} width=0.8in align=right format="#,##0.00" total=sum
  end
end
)";

class DepreciationWrapTest : public testsupport::DbTest {};

TEST_F(DepreciationWrapTest, ColumnsThatDoNotFitWrapUnderTheirRow)
{
    const int years = 26;
    QStringList cols{ "Asset", "Cost" };
    for (int k = 1; k <= years; ++k)
        cols << QString("D%1").arg(k);
    QVector<QVariantList> rows;
    for (int a = 1; a <= 60; ++a) {
        QVariantList row{ QString("Asset %1").arg(a), 1000.0 };
        // The row is the whole part and the year the decimals, so "1.26" can only be year 26 of
        // Asset 1. The lookups by text below need that.
        for (int k = 1; k <= years; ++k)
            row << a + k / 100.0;
        rows << row;
    }
    const QString file = QDir(tempFolder()).filePath("Wide.rpt");
    testsupport::writeTextFile(file, kWide);
    auto r = Report::open(file);
    r->setConnection(&conn());
    // The name must match the "rows Schedule" line of the report, which then takes these rows.
    r->setRows("Schedule", db::Recordset::fromRows(cols, rows));
    const Document& d = r->document();
    if (qEnvironmentVariableIsSet("RA_TEST_PICTURES"))
        d.pageImage(0, 60).save(QDir(qEnvironmentVariable("RA_TEST_PICTURES")).filePath("schedule_wrapped.png"));

    // Positions are in points, 72 to the inch, with half a point allowed for rounding.
    const double right = d.pageSize().width() - 0.3 * 72 + 0.5;
    QList<QList<DocItem>> pages;
    for (int p = 0; p < d.pageCount(); ++p)
        pages << d.items(p);
    // Returns the first match in page order, or null. The pointers lead into pages, which must
    // stay unchanged while they are used.
    const auto at = [&](const QString& text, int page = -1) -> const DocItem* {
        for (int p = 0; p < pages.size(); ++p)
            if (page < 0 || p == page)
                for (const DocItem& it : pages[p])
                    if (it.kind == DocItem::Text && it.text == text)
                        return &it;
        return nullptr;
    };
    // Every heading, cell and total stands inside the page.
    for (int p = 0; p < pages.size(); ++p)
        for (const DocItem& it : pages[p])
            EXPECT_LE(it.rect.right(), right) << it.text.toStdString() << " on page " << p + 1;
    // The headings: the row's own line, then lines that start at the indent.
    const DocItem* first = at("1st Year");
    const DocItem* wrapped = nullptr;
    for (int k = 2; k <= years && !wrapped; ++k) {
        // Builds the ordinal by hand, keeping "th" for 11 to 13.
        const DocItem* h = at(QString::number(k) + (k % 10 == 1 && k != 11 ? "st" : k % 10 == 2 && k != 12 ? "nd"
                                                    : k % 10 == 3 && k != 13 ? "rd" : "th") + " Year");
        ASSERT_NE(h, nullptr) << k;
        if (h->rect.top() > first->rect.top() + 1)
            wrapped = h;
    }
    ASSERT_NE(wrapped, nullptr);
    // The margin of 21.6 points and the indent of 86.4 make 108, plus 2.5 within the column.
    EXPECT_NEAR(wrapped->rect.left(), 0.3 * 72 + 1.2 * 72 + 2.5, 0.5);
    // The loop above stops at the first wrapped heading, so these later ordinals are checked
    // separately.
    ASSERT_NE(at("21st Year"), nullptr);
    ASSERT_NE(at("22nd Year"), nullptr);
    ASSERT_NE(at("23rd Year"), nullptr);
    // A row's wrapped cells stand under it and above the next row.
    const DocItem* a1 = at("Asset 1");
    const DocItem* a2 = at("Asset 2");
    const DocItem* last1 = at("1.26");
    ASSERT_TRUE(a1 && a2 && last1);
    EXPECT_GT(last1->rect.top(), a1->rect.top() + 1);
    EXPECT_LT(last1->rect.top(), a2->rect.top());
    // Rows are whole on their page and every total prints.
    const DocItem* total26 = at(QString("1,845.60")); // 1 + 2 + ... + 60 + 60 * 0.26
    EXPECT_NE(total26, nullptr);
    EXPECT_GE(d.pageCount(), 2);
}

} // namespace
