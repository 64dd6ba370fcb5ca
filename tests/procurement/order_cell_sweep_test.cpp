// The order grid's number cells swept with what people really type: each
// value typed into each cell is either stored as the cell shows it, in the
// cell's own column, or refused with a message naming the column while the
// cell keeps what it held; nothing else is stored.
#include "procurement/order_fixture.h"

namespace {

using P = frmPODetail;

TEST_F(OrderTest, EveryNumberCellOfTheGridStoresWhatItShowsOrRefusesNamingItsColumn)
{
    const QStringList typed{ "' \" ; -- % _ \\", "-5", "12345678901234567890", "abc", "02/30/26", "1,234.50",
                             "0.125", "7", "99999999999.99999" };
    struct Cell {
        int col;
        const char* column; // in tbFAPODetail
    };
    const Cell cells[] = { { P::cQty, "Quantity" }, { P::cUnitCost, "UnitCost" }, { P::cLabor, "LaborCost" },
                           { P::cDiscount, "Discount" } };
    int tried = 0;
    for (const Cell& cell : cells) {
        for (const QString& value : typed) {
            const std::string what = std::string(cell.column) + " <- " + value.toStdString();
            SCOPED_TRACE(what);
            conn().execute("DELETE FROM tbFAPODetail");
            conn().execute("DELETE FROM tbFAPOHeader");
            frmPODetail& f = openNew();
            header(f, 1);
            putLine(f, 1, "4", "2", "250.00");
            ctlGrid* g = f.gridPO;
            const QString heading = g->GetText(0, cell.col).trimmed();
            const QString before = g->GetText(1, cell.col);
            ui::seam::clearMessages();
            typeCell(g, 1, cell.col, value);
            ++tried;
            if (!ui::seam::messages().isEmpty()) {
                // Refused: the message names the column, the cell keeps its value.
                EXPECT_TRUE(ui::seam::messageTexts().join('\n').contains("The " + heading + " takes"))
                    << ui::seam::messageTexts().join(" / ").toStdString();
                QTest::keyClick(g->txtEntry, Qt::Key_Escape);
                EXPECT_EQ(g->GetText(1, cell.col), before);
                f.Unload();
                continue;
            }
            // Taken: the cell shows the amount it read, and the save stores exactly that.
            const QString held = g->GetText(1, cell.col);
            ui::seam::clearMessages();
            save(f);
            if (!ui::seam::messageTexts().contains("PO successfully saved.")) {
                // The save may refuse what the cell leads to (a discount past the
                // line's amount makes its net cost negative), naming it; nothing is stored.
                EXPECT_TRUE(ui::seam::messageTexts().join('\n').contains("The Net Cost of line 1 takes"))
                    << ui::seam::messageTexts().join(" / ").toStdString();
                EXPECT_EQ(cell.col, P::cDiscount);
                EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAPODetail"), "0");
                f.Unload();
                continue;
            }
            db::Recordset rs = conn().query(QStringLiteral("SELECT %1 AS Saved FROM tbFAPODetail").arg(cell.column));
            ASSERT_EQ(rs.recordCount(), 1);
            // A cell whose filter took none of the keys holds nothing: 0.
            const db::Currency shown = held.trimmed().isEmpty() ? db::Currency() : db::Currency::parse(held);
            EXPECT_EQ(rs.field("Saved").toCurrency(), shown) << "the cell held " << held.toStdString();
        }
    }
    EXPECT_EQ(tried, 4 * int(typed.size()));
}

} // namespace
