// A body's rows are released as they are printed where the body alone holds
// them: its totals, running totals, page totals and amounts carried forward
// come out as they do from rows the program keeps, to the cent.
#include "reporting/render.h"
#include "support/db_fixture.h"

#include <QLocale>
#include <QRegularExpression>

using namespace reporting;

namespace {

// Counts its living copies: a row that holds one is alive until released.
struct Tracked {
    static inline int alive = 0;
    Tracked() { ++alive; }
    Tracked(const Tracked&) { ++alive; }
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() { --alive; }
};

} // namespace

Q_DECLARE_METATYPE(Tracked)

namespace {

const char* kLedger = R"(report-format 1
paper Letter portrait
font "DejaVu Sans" 9
pagefooter
  text "Page {Page}" align=right
end
body Ledger page-totals carry-forward skip-when-null=Tag
  rows %1
  group Dept total-label="Department total"
    header
      text "Department {Dept}" bold
    end
    footer
      text "{Dept}: {count(Tag)} units, {sum(Amount)}, least {min(Amount)}, most {max(Amount)}, mean {avg(Amount)}"
    end
  end
  column "Tag" Tag width=1in
  column "Amount" Amount width=1.2in align=right format="#,##0.00" total=sum
  column "Accumulated" Amount width=1.2in align=right format="#,##0.00" running=sum
  footer
    text "{count(Tag)} units, {sum(Amount)} in all, most {max(Amount)}"
  end
end
)";

// Amounts whose sums in binary are not the sums in cents: the order of the
// additions shows in the last cent if a total is made otherwise.
const double kAmounts[] = { 0.1, 0.7, 1234.57, 99999.99, 0.05, 12.34, 3.3 };

// Department A spans pages, B has only rows without a tag (a group that
// prints no line), C spans pages too.
db::Recordset ledgerRows()
{
    QVector<QVariantList> rows;
    int k = 0;
    for (const auto& [dept, count] : { std::pair{ "A", 150 }, std::pair{ "B", 4 }, std::pair{ "C", 210 } })
        for (int i = 0; i < count; ++i, ++k) {
            const QVariant tag = QString(dept) == "B" ? QVariant(QMetaType::fromType<QString>())
                                                      : QVariant(QStringLiteral("%1-%2").arg(dept).arg(i, 3, 10, QChar('0')));
            rows << QVariantList{ QString(dept), tag, kAmounts[k % std::size(kAmounts)] };
        }
    return db::Recordset::fromRows({ "Dept", "Tag", "Amount" }, rows);
}

const RowsSourceRegistrar kComputed(QStringLiteral("ReleasedLedger"), [](const FieldFn&) { return ledgerRows(); });

QStringList allTexts(const Document& d)
{
    QStringList all;
    for (int i = 0; i < d.pageCount(); ++i)
        all << QStringLiteral("-- page %1").arg(i + 1) << d.pageTexts(i);
    return all;
}

class ReportRowsTest : public testsupport::DbTest {};

TEST_F(ReportRowsTest, TotalsOverReleasedRowsAreThoseOfKeptRows)
{
    // Handed over, the rows stay the program's and are kept whole; computed
    // by a registered source, they are the body's own and go as printed.
    RenderInput kept;
    kept.rows.insert("keptledger", ledgerRows());
    kept.printTime = QDateTime(QDate(2026, 1, 5), QTime(9, 0));
    RenderInput released = kept;
    released.rows.clear();
    const Document a = renderReport(ReportDefinition::parse(QString(kLedger).arg("KeptLedger")), kept, conn());
    const Document b = renderReport(ReportDefinition::parse(QString(kLedger).arg("ReleasedLedger")), released, conn());
    ASSERT_GT(a.pageCount(), 3);
    EXPECT_EQ(allTexts(b), allTexts(a));

    // And the figures are the amounts' own, summed in cents.
    qint64 all = 0, deptA = 0;
    for (int k = 0; k < 364; ++k) {
        const qint64 c = qRound64(kAmounts[k % std::size(kAmounts)] * 100);
        all += c;
        if (k < 150)
            deptA += c;
    }
    const auto money = [](qint64 c) { return QLocale(QLocale::English).toString(c / 100.0, 'f', 2); };
    const QStringList t = allTexts(b);
    EXPECT_EQ(t.mid(t.indexOf("Grand Total"), 2), (QStringList{ "Grand Total", money(all) }));
    EXPECT_EQ(t.mid(t.indexOf("Department total"), 2), (QStringList{ "Department total", money(deptA) }));
    EXPECT_TRUE(t.contains(QStringLiteral("360 units, %1 in all, most 99,999.99").arg(money(all)))) << t.join('|').toStdString();
    // The group without a printed line still has its header, subtotal and footer.
    const qsizetype b0 = t.indexOf("Department B");
    ASSERT_GE(b0, 0);
    EXPECT_EQ(t[b0 + 1], "Department total");
    EXPECT_TRUE(t[b0 + 3].startsWith("B: 0 units")) << t[b0 + 3].toStdString();
    // The last row's running total is the grand total.
    EXPECT_EQ(t[t.indexOf("C-209") + 2], money(all));
}

TEST_F(ReportRowsTest, RowsAreReleasedAsTheyArePrinted)
{
    static const int n = 1000;
    static const RowsSourceRegistrar tracked(QStringLiteral("TrackedRows"), [](const FieldFn&) {
        QVector<QVariantList> rows;
        for (int i = 0; i < n; ++i)
            rows << QVariantList{ QStringLiteral("T-%1").arg(i, 4, 10, QChar('0')), 1.25, QVariant::fromValue(Tracked{}) };
        return db::Recordset::fromRows({ "Tag", "Cost", "Token" }, rows);
    });
    const ReportDefinition def = ReportDefinition::parse(R"(report-format 1
body Units
  rows TrackedRows
  column "Tag" Tag width=1in
  column "Cost" Cost width=1in align=right format="#,##0.00" total=sum
  column "To date" Cost width=1in align=right format="#,##0.00" running=sum
end
)");
    int checks = 0;
    const Document d = renderReport(def, RenderInput{}, conn(), [&](int done, int total) {
        if (total != n || done == 0 || done == n)
            return;
        // Row `done` is next: those printed before the last one are gone.
        EXPECT_LE(Tracked::alive, n - done + 1) << done;
        ++checks;
    });
    EXPECT_GT(checks, 2);
    EXPECT_EQ(Tracked::alive, 0);
    const QStringList last = d.pageTexts(d.pageCount() - 1);
    EXPECT_EQ(last.mid(last.indexOf("Grand Total"), 2), (QStringList{ "Grand Total", "1,250.00" }));
    EXPECT_EQ(last[last.indexOf("Grand Total") - 1], "1,250.00"); // the running total of the last row
}

} // namespace
