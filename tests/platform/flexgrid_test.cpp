#include "controls/flexgrid.h"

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
