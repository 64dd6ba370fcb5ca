#include "controls/flexgrid.h"
#include "db/recordset.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QHeaderView>
#include <QTest>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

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
