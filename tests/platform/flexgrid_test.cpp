#include "controls/flexgrid.h"
#include "db/recordset.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QHeaderView>
#include <QTest>
#include <QItemSelectionModel>

#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <vector>

TEST(FlexGrid, RowsCountTheHeadingAndDataStartsAtFixedRows)
{
    controls::FlexGrid g;
    g.setFormatString("<Name|^Code|>Amount");
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.TextMatrix(0, 1), "Code");
    g.AddItem("Pump\t2\t10.5");
    g.AddItem("Bed\t10\t3");
    g.AddItem("Axe\t1\t200");
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(1, 0), "Pump");
    g.setTextMatrix(2, 2, "4");
    EXPECT_EQ(g.TextMatrix(2, 2), "4");

    g.sortByColumn(1, controls::FlexGrid::flexSortNumericAscending);
    EXPECT_EQ(g.columnTexts(1), (QStringList{ "1", "2", "10" }));
    g.sortByColumn(0, controls::FlexGrid::flexSortStringDescending);
    EXPECT_EQ(g.columnTexts(0), (QStringList{ "Pump", "Bed", "Axe" }));

    g.RemoveItem(1);
    EXPECT_EQ(g.Rows(), 3);
    g.setRows(1);
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.TextMatrix(0, 0), "Name");
    EXPECT_EQ(g.TextMatrix(5, 0), ""); // outside the grid reads empty
}

namespace {
const QList<controls::GridColumn> kPumpList = {
    { {}, QStringLiteral(" "), 0 },
    { QStringLiteral("ItemName"), QStringLiteral("Item"), 2000, controls::FlexGrid::flexAlignLeftCenter },
    { QStringLiteral("qty"), QStringLiteral("Qty"), 800, controls::FlexGrid::flexAlignRightCenter,
      [](const db::Field& f) { return QStringLiteral("%1 pc").arg(f.toInt()); } },
    { QStringLiteral("Missing"), QStringLiteral("Note"), 1000 },
};
} // namespace

TEST(FlexGrid, LoadsARecordsetThroughItsColumnListAndChecksAsAModel)
{
    controls::FlexGrid g;
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.setFixedCols(1);
    const db::Recordset rs = db::Recordset::fromRows({ "ITEMNAME", "QTY" },
                                                     { { "Pump", 2 }, { "Bed", QVariant() }, { "Axe", 10 } });
    g.setRecordset(rs, kPumpList);
    EXPECT_EQ(g.Cols(), 4);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(0, 1), "Item");
    EXPECT_EQ(g.TextMatrix(1, 1), "Pump");
    EXPECT_EQ(g.TextMatrix(3, 2), "10 pc");
    EXPECT_EQ(g.TextMatrix(2, 3), ""); // a field the recordset lacks shows blank
    EXPECT_TRUE(g.isColumnHidden(0));
    EXPECT_EQ(g.ColAlignment(2), controls::FlexGrid::flexAlignRightCenter);
    EXPECT_EQ(g.Row(), 1);

    // Every TextMatrix-style change goes through the model the tester watches.
    g.AddItem("\tLamp\t1 pc", 2);
    g.setTextMatrix(2, 3, "new");
    g.setRow(2);
    g.setCellBackColor(Qt::yellow);
    EXPECT_EQ(g.model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    g.sortByColumn(1, controls::FlexGrid::flexSortStringAscending);
    EXPECT_EQ(g.columnTexts(1), (QStringList{ "Axe", "Bed", "Lamp", "Pump" }));
    // The coloured cell moved with its row.
    EXPECT_EQ(g.model()->index(2, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    g.RemoveItem(1);
    g.setCols(2);
    g.Clear();
    g.clearRows();
    EXPECT_EQ(g.Rows(), 1);
}

TEST(FlexGrid, SortKeepsTheCurrentRowOnTheSameRecord)
{
    controls::FlexGrid g;
    g.setSelectionMode(controls::FlexGrid::flexSelectionByRow);
    g.setFormatString("Name|Code");
    g.AddItem("Pump\t3");
    g.AddItem("Bed\t1");
    g.AddItem("Axe\t2");
    g.setRow(1); // Pump
    g.sortByColumn(1, controls::FlexGrid::flexSortNumericAscending);
    EXPECT_EQ(g.TextMatrix(g.Row(), 0), "Pump");
    EXPECT_EQ(g.Row(), 3);
    ASSERT_EQ(g.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(g.selectionModel()->selectedRows().first().row(), 2);
}

// How long the fill takes is measured by the grid benchmark (BM_Recordset).
TEST(FlexGrid, FillsAHundredThousandRowsOfFifteenColumnsInOneStep)
{
    constexpr int rows = 100000, cols = 15;
    QStringList names;
    QList<controls::GridColumn> columns;
    for (int c = 0; c < cols; ++c) {
        names << QStringLiteral("f%1").arg(c);
        columns.push_back({ names.last(), QStringLiteral("Column %1").arg(c), 1000 });
    }
    QVector<QVariantList> data(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            data[r] << QStringLiteral("R%1C%2").arg(r).arg(c);
    const db::Recordset rs = db::Recordset::fromRows(names, std::move(data));

    controls::FlexGrid g;
    g.resize(800, 600);
    g.show();
    g.setRecordset(rs, columns);
    QCoreApplication::processEvents();
    EXPECT_EQ(g.Rows(), rows + 1);
    EXPECT_EQ(g.TextMatrix(0, cols - 1), QStringLiteral("Column %1").arg(cols - 1));
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("R0C0"));
    EXPECT_EQ(g.TextMatrix(rows, cols - 1), QStringLiteral("R%1C%2").arg(rows - 1).arg(cols - 1));
}

TEST(FlexGrid, AHeadingActsOnTheCompleteClickNotOnThePress)
{
    controls::FlexGrid g;
    g.setFormatString("Name|Code");
    g.AddItem("Pump\t3");
    g.resize(400, 200);
    g.show();
    QList<int> clicked;
    QObject::connect(&g, &controls::FlexGrid::HeadingClick, [&](int c) { clicked << c; });
    QHeaderView* h = g.horizontalHeader();
    const QPoint at(h->sectionViewportPosition(1) + h->sectionSize(1) / 2, h->height() / 2);
    QTest::mousePress(h->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(clicked.isEmpty());
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(clicked, QList<int>{ 1 });
    EXPECT_EQ(g.MouseRow(), 0);
    EXPECT_EQ(g.MouseCol(), 1);
}

namespace {

// Rows handed to a loader as an engine would hand them: each text UTF-8,
// valid for the call only; a missing value (std::nullopt) is NULL.
using TextRow = std::vector<std::optional<QByteArray>>;

void feed(db::RowSink& sink, const QStringList& names, const std::vector<TextRow>& rows)
{
    sink.begin(names);
    for (const TextRow& row : rows) {
        std::vector<db::TextCell> cells;
        for (const auto& v : row)
            cells.push_back(v ? db::TextCell{ v->constData(), int(v->size()), false } : db::TextCell{ nullptr, 0, true });
        sink.row(cells.data(), int(cells.size()));
    }
    sink.end();
}

QStringList rowTexts(const controls::FlexGrid& g, int row)
{
    QStringList l;
    for (int c = 0; c < g.Cols(); ++c)
        l << g.TextMatrix(row, c);
    return l;
}

} // namespace

// The grid keeps its model from one list to the next: the second list shows
// only its own rows, and no colour, weight or current cell of the first.
TEST(FlexGrid, ASecondLoadShowsOnlyItsOwnRowsAndNoneOfTheFirstsMarks)
{
    controls::FlexGrid g;
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QAbstractItemModel* model = g.model();
    g.setRecordset(db::Recordset::fromRows({ "ItemName", "qty" }, { { "Pump", 2 }, { "Bed", 1 }, { "Axe", 10 } }),
                   kPumpList);
    g.setRowBackColor(2, Qt::red);
    g.setRow(3);
    g.setCol(1);
    g.setCellFontBold(true);
    g.setCellForeColor(Qt::blue);

    struct Load {
        const char* how;
        std::function<void()> load;
    };
    const std::vector<Load> loads = {
        { "recordset", [&] { g.setRecordset(db::Recordset::fromRows({ "ItemName", "qty" }, { { "Lamp", 5 } }), kPumpList); } },
        { "row loader", [&] {
              controls::GridLoader load(g, kPumpList);
              feed(load, { "ITEMNAME", "QTY" }, { { QByteArray("Lamp"), QByteArray("5") } });
          } },
    };
    for (const Load& l : loads) {
        l.load();
        EXPECT_EQ(g.model(), model) << l.how;
        ASSERT_EQ(g.Rows(), 2) << l.how;
        EXPECT_EQ(rowTexts(g, 1), (QStringList{ "", "Lamp", "5 pc", "" })) << l.how;
        EXPECT_EQ(g.TextMatrix(2, 1), "") << l.how;
        for (int c = 0; c < g.Cols(); ++c) {
            const QModelIndex i = model->index(0, c);
            EXPECT_FALSE(i.data(Qt::BackgroundRole).isValid()) << l.how << " column " << c;
            EXPECT_FALSE(i.data(Qt::ForegroundRole).isValid()) << l.how << " column " << c;
            EXPECT_FALSE(i.data(Qt::FontRole).isValid()) << l.how << " column " << c;
        }
        EXPECT_EQ(g.Row(), 1) << l.how;
        // Mark the row for the next load to drop.
        g.setRowBackColor(1, Qt::red);
        g.setCellFontBold(true);
    }
}

// Sorting, colouring and editing a reloaded list; a sort moves each row's
// marks with it, and a laid-out state taken after a reload puts back that
// list, not an earlier one.
TEST(FlexGrid, AReloadedListSortsAndResetsToItsOwnLaidOutState)
{
    controls::FlexGrid g;
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto load = [&g](const std::vector<TextRow>& rows) {
        controls::GridLoader loader(g, kPumpList);
        feed(loader, { "ItemName", "qty" }, rows);
    };
    load({ { QByteArray("Zeta"), QByteArray("1") }, { QByteArray("Alpha"), QByteArray("2") } });
    g.sortByColumn(1, controls::FlexGrid::flexSortStringAscending);
    load({ { QByteArray("Pump"), QByteArray("3") }, { QByteArray("Bed"), QByteArray("10") },
           { QByteArray("Axe"), QByteArray("2") } });
    g.setCellBackColor(1, 1, Qt::yellow); // Pump
    g.sortByColumn(1, controls::FlexGrid::flexSortStringAscending);
    EXPECT_EQ(g.columnTexts(1), (QStringList{ "Axe", "Bed", "Pump" }));
    EXPECT_EQ(g.CellBackColor(3, 1), QColor(Qt::yellow));
    EXPECT_FALSE(g.CellBackColor(1, 1).isValid());

    const auto reset = g.captureLaidOut();
    g.setTextMatrix(1, 1, "Changed");
    g.AddItem("\tNew\t1 pc");
    load({ { QByteArray("Other"), QByteArray("1") } });
    reset();
    EXPECT_EQ(g.columnTexts(1), (QStringList{ "Axe", "Bed", "Pump" }));
    EXPECT_EQ(g.columnTexts(2), (QStringList{ "2 pc", "10 pc", "3 pc" }));
    EXPECT_EQ(g.CellBackColor(3, 1), QColor(Qt::yellow));
    g.sortByColumn(1, controls::FlexGrid::flexSortStringDescending);
    EXPECT_EQ(g.columnTexts(1), (QStringList{ "Pump", "Bed", "Axe" }));
    EXPECT_EQ(g.CellBackColor(1, 1), QColor(Qt::yellow));
}

// The texts people and engines really hand over: each reaches its cell as
// it came; a NULL reads as a null text, an empty text as "", and a format
// sees a NULL as NULL.
TEST(FlexGrid, LoadsEveryKindOfTextAsItCame)
{
    const QList<controls::GridColumn> columns = {
        { QStringLiteral("t"), QStringLiteral("Text"), 1000 },
        { QStringLiteral("t"), QStringLiteral("Shown"), 1000, controls::FlexGrid::flexAlignGeneral,
          [](const db::Field& f) { return f.isNull() ? QStringLiteral("(none)") : QStringLiteral("[%1]").arg(f.text()); } },
    };
    struct Case {
        const char* what;
        std::optional<QByteArray> text;
        QString cell;
        QString formatted;
    };
    const std::vector<Case> cases = {
        { "NULL", std::nullopt, QString(), "(none)" },
        { "empty", QByteArray(""), "", "[]" },
        { "apostrophe", QByteArray("O'BRIEN'S"), "O'BRIEN'S", "[O'BRIEN'S]" },
        { "twenty digits", QByteArray("12345678901234567890"), "12345678901234567890", "[12345678901234567890]" },
        { "negative", QByteArray("-0.0001"), "-0.0001", "[-0.0001]" },
        { "date-shaped name", QByteArray("12/21/26"), "12/21/26", "[12/21/26]" },
        { "non-ASCII", QByteArray("Caf\xc3\xa9 \xe2\x80\x93 \xf0\x9f\x8f\xa5"), QString::fromUtf8("Caf\u00e9 \u2013 \U0001F3E5"),
          QString::fromUtf8("[Caf\u00e9 \u2013 \U0001F3E5]") },
        { "spaces kept", QByteArray("  A  "), "  A  ", "[  A  ]" },
    };
    controls::FlexGrid g;
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Twice over, in turn reversed: a text formatted before (the loader
    // formats each distinct text once) reads as it did the first time.
    std::vector<TextRow> rows;
    for (const Case& k : cases)
        rows.push_back({ k.text });
    for (auto k = cases.rbegin(); k != cases.rend(); ++k)
        rows.push_back({ k->text });
    controls::GridLoader load(g, columns);
    feed(load, { "T" }, rows);
    const int n = int(cases.size());
    ASSERT_EQ(g.Rows(), 2 * n + 1);
    for (int i = 0; i < n; ++i) {
        const Case& k = cases[size_t(i)];
        for (const int row : { i + 1, 2 * n - i }) {
            EXPECT_EQ(g.TextMatrix(row, 0), k.cell) << k.what << " row " << row;
            EXPECT_EQ(g.TextMatrix(row, 0).isNull(), k.cell.isNull()) << k.what << " row " << row;
            EXPECT_EQ(g.TextMatrix(row, 1), k.formatted) << k.what << " row " << row;
        }
    }
}

namespace {
int gFormatCalls = 0;
QString bracketed(const db::Field& f)
{
    ++gFormatCalls;
    return QStringLiteral("[%1]").arg(f.text());
}
} // namespace

// Thousands of distinct texts in a formatted column, alike but for their
// last digit or their length ("7", "70", "700"), then all of them again in
// reverse, then tens of thousands more, past what the loader keeps: each
// cell shows its own text's format, and a text met again is not formatted
// again.
TEST(FlexGrid, AFormattedColumnOfManyAlikeTextsShowsEachRowsOwn)
{
    const QList<controls::GridColumn> columns = {
        { QStringLiteral("code"), QStringLiteral("Code"), 1000 },
        { QStringLiteral("code"), QStringLiteral("Shown"), 1000, controls::FlexGrid::flexAlignGeneral, bracketed },
    };
    constexpr int kTwice = 15000, kMore = 25000;
    std::vector<TextRow> rows;
    for (int i = 1; i <= kTwice; ++i)
        rows.push_back({ QByteArray::number(i) });
    for (int i = kTwice; i >= 1; --i)
        rows.push_back({ QByteArray::number(i) });
    for (int i = kTwice + 1; i <= kTwice + kMore; ++i)
        rows.push_back({ QByteArray::number(i) });
    gFormatCalls = 0;
    controls::FlexGrid g;
    controls::GridLoader load(g, columns);
    feed(load, { "code" }, rows);
    ASSERT_EQ(g.Rows(), int(rows.size()) + 1);
    for (int row = 1; row < g.Rows(); ++row) {
        const QString code = QString::fromLatin1(*rows[size_t(row - 1)][0]);
        ASSERT_EQ(g.TextMatrix(row, 0), code) << "row " << row;
        ASSERT_EQ(g.TextMatrix(row, 1), QStringLiteral("[%1]").arg(code)) << "row " << row;
    }
    EXPECT_EQ(gFormatCalls, kTwice + kMore);
}

// A result dropped on the way (the engine failing between rows) leaves the
// grid without data rows, its headings in place, and ready for the next.
TEST(FlexGrid, AResultDroppedOnTheWayLeavesNoDataRows)
{
    controls::FlexGrid g;
    QAbstractItemModelTester tester(g.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    g.setRecordset(db::Recordset::fromRows({ "ItemName", "qty" }, { { "Pump", 2 } }), kPumpList);
    {
        controls::GridLoader load(g, kPumpList);
        load.begin({ "ItemName", "qty" });
        const QByteArray bed("Bed");
        const db::TextCell cells[] = { { bed.constData(), int(bed.size()), false }, { "1", 1, false } };
        load.row(cells, 2);
    } // never ended
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.TextMatrix(0, 1), "Item");
    controls::GridLoader again(g, kPumpList);
    feed(again, { "ItemName", "qty" }, { { QByteArray("Axe"), QByteArray("4") } });
    EXPECT_EQ(rowTexts(g, 1), (QStringList{ "", "Axe", "4 pc", "" }));
}

// Cells rewritten many times over, rows removed and columns changed: every
// cell keeps its own text while the grid gathers up the space it left.
TEST(FlexGrid, CellsKeepTheirTextsThroughRewritesRemovalsAndNewColumns)
{
    controls::FlexGrid g;
    g.setCols(3);
    g.setRows(201);
    const auto expected = [](int r, int c, int round) { return QStringLiteral("r%1c%2-%3").arg(r).arg(c).arg(round).repeated(round % 7 + c + 1); };
    for (int round = 0; round < 60; ++round)
        for (int r = 1; r <= 200; ++r)
            for (int c = 0; c < 3; ++c)
                g.setTextMatrix(r, c, expected(r, c, round));
    for (int r = 200; r >= 1; r -= 2)
        g.RemoveItem(r);
    ASSERT_EQ(g.Rows(), 101);
    g.setCols(4);
    g.setTextMatrix(1, 3, "new");
    g.setCols(2);
    for (int i = 1; i <= 100; ++i) {
        const int r = 2 * i - 1;
        ASSERT_EQ(g.TextMatrix(i, 0), expected(r, 0, 59)) << "row " << i;
        ASSERT_EQ(g.TextMatrix(i, 1), expected(r, 1, 59)) << "row " << i;
    }
    EXPECT_EQ(g.TextMatrix(1, 2), "");
    // A shorter text in place of a longer one, then an empty one.
    g.setTextMatrix(1, 0, "x");
    EXPECT_EQ(g.TextMatrix(1, 0), "x");
    g.setTextMatrix(1, 0, "");
    EXPECT_EQ(g.TextMatrix(1, 0), "");
    EXPECT_FALSE(g.TextMatrix(1, 0).isNull());
}
