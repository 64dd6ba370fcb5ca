// The requisition-line picker, opened from the order window's requisition
// button as a purchasing officer does.
#include "controls/flexgrid.h"
#include "lookups/frmCodeLookUp.h"
#include "procurement/order_fixture.h"
#include "procurement/orders/frmRIVList.h"

#include <QGroupBox>
#include <QLabel>

namespace {

using P = frmPODetail;

class RIVListTest : public OrderTest {
protected:
    void SetUp() override
    {
        OrderTest::SetUp();
        conn().execute("INSERT INTO tbFARIVHeader (RIVNum, RIVDate, RequisitionerID, DepartmentID, RIVStatus) "
                       "VALUES ('PRS-2', '2026-12-18', 'E001', 'D02', '3')");
        conn().execute("INSERT INTO tbFARIVDetail (RIVNum, RIVSequence, Item, ItemID, UomID, Qty, UnitCost, IsWithPO) "
                       "VALUES ('PRS-2', '20264', 'MONITOR', '4', '2', 1, 250, '0')");
    }
    // Opens the picker from a purchase order with its header filled.
    void openPicker(frmPODetail& f, std::function<void(frmRIVList&)> act)
    {
        bool seen = false;
        ui::seam::onModal("frmRIVList", [&](QWidget* w) {
            seen = true;
            act(*static_cast<frmRIVList*>(w));
        });
        testsupport::clickAtCentre(f.cmdRIV);
        EXPECT_TRUE(seen);
    }
    static QStringList listed(frmRIVList& p, int col = 2)
    {
        QStringList out;
        for (int r = 1; r < p.gridRequest->Rows(); ++r)
            out << p.gridRequest->TextMatrix(r, col);
        return out;
    }
    static int rowOf(frmRIVList& p, const QString& sequence) { return int(listed(p).indexOf(sequence)) + 1; }
    static void rightClick(frmRIVList& p, int row)
    {
        controls::FlexGrid* g = p.gridRequest;
        const QRect rect = g->visualRect(g->model()->index(row - 1, 1));
        QTest::mouseClick(g->viewport(), Qt::RightButton, {}, rect.center());
        testsupport::settle();
    }
};

TEST_F(RIVListTest, MarksWholeRequisitionsAndAddsTheMarkedLinesWithTheirAmounts)
{
    frmPODetail& f = openNew();
    header(f, 1);
    openPicker(f, [&](frmRIVList& p) {
        EXPECT_EQ(p.Label1->text(), "List of Purchase Requisition");
        EXPECT_EQ(listed(p), QStringList({ "20261", "20262", "20263", "20264", "" })); // all lines, one empty row
        EXPECT_EQ(p.gridRequest->TextMatrix(rowOf(p, "20262"), 6), "2.5");
        EXPECT_EQ(p.gridRequest->TextMatrix(rowOf(p, "20261"), 7), "100,000.00");
        EXPECT_EQ(p.gridRequest->TextMatrix(rowOf(p, "20261"), 3), "12/10/2026");
        EXPECT_EQ(p.gridRequest->TextMatrix(rowOf(p, "20261"), 13), valueOf("SELECT EmpName FROM vw_Emp WHERE empnum = 'E001'"));
        // A double-click marks the requisition; a right click leaves the gloves out.
        testsupport::doubleClickRow(p.gridRequest, rowOf(p, "20262"));
        EXPECT_EQ(listed(p, 0), QStringList({ "---->", "---->", "---->", "", "" }));
        p.gridRequest->setRow(rowOf(p, "20263"));
        rightClick(p, rowOf(p, "20263"));
        EXPECT_EQ(listed(p, 0), QStringList({ "---->", "---->", "", "", "" }));
        picture(&p, "frmRIVList.png");
        testsupport::clickAtCentre(p.cmdAdd);
    });
    ctlGrid* g = f.gridPO;
    ASSERT_EQ(g->Rows(), 4); // two lines and the entry row
    EXPECT_EQ(g->GetText(1, P::cRIVSeq), "20261");
    EXPECT_EQ(g->GetText(1, P::cRIVNum), "PRS-1");
    EXPECT_EQ(g->GetText(1, P::cLabor), "2,500.00");
    EXPECT_EQ(g->GetText(1, P::cTotal), "202,500.00"); // 2 x 100,000.00 + 2,500.00 labour
    EXPECT_EQ(g->GetText(2, P::cQty), "2");            // 2.5 written whole
    EXPECT_EQ(g->GetText(2, P::cTotal), "200.00");     // and the amounts of what was written
    EXPECT_EQ(g->GetText(2, P::cNet), "200.00");
    EXPECT_EQ(g->GetText(2, P::cRequest), "MONITOR");
    EXPECT_EQ(g->GetText(2, P::cRequisitioner), "E001");
    EXPECT_EQ(g->GetText(2, P::cDept), "RADIOLOGY");
    EXPECT_EQ(g->GetText(3, P::cItemID), "");
    EXPECT_EQ(f.txtTotalCost->text(), "202700");
    EXPECT_TRUE(f.cmdSave->isEnabled());

    // Opened again: the lines in the order are not offered; adding a line
    // after the order's last line keeps that line.
    g->setRows(3); // the last row now holds a line
    openPicker(f, [&](frmRIVList& p) {
        EXPECT_EQ(listed(p), QStringList({ "20263", "20264", "" }));
        testsupport::doubleClickRow(p.gridRequest, rowOf(p, "20264"));
        testsupport::clickAtCentre(p.cmdAdd);
    });
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->GetText(2, P::cRIVSeq), "20262");
    EXPECT_EQ(g->GetText(3, P::cRIVSeq), "20264");
    save(f);
    EXPECT_EQ(rowsOf("SELECT RIVSequence, IsWithPO FROM tbFARIVDetail ORDER BY RIVSequence").join(' '),
              "20261|1 20262|1 20263|0 20264|1");
}

TEST_F(RIVListTest, SearchesByDateNumberDepartmentAndRequisitioner)
{
    frmPODetail& f = openNew();
    header(f, 1);
    openPicker(f, [&](frmRIVList& p) {
        // Search before a mode is chosen lists nothing (hidden then, so pressed directly).
        p.cmdSearch->click();
        EXPECT_EQ(listed(p), QStringList({ "" }));
        p.cboSearchBy->setCurrentIndex(1);
        p.cboSearchBy_Click();
        EXPECT_EQ(p.SearchMode(), "1");
        EXPECT_TRUE(p.dtDate->isVisibleTo(&p));
        p.dtDate->setValue(QDate(2026, 12, 18));
        testsupport::clickAtCentre(p.cmdSearch);
        EXPECT_EQ(listed(p), QStringList({ "20264", "" }));

        const struct {
            int index;
            const char *mode, *object, *caption, *code;
            QStringList lines;
        } cases[] = {
            { 2, "3", "9", "RIV Listing", "PRS-1", { "20261", "20262", "20263", "" } },
            { 3, "4", "6", "List of Departments", "D02", { "20264", "" } },
            { 4, "5", "5", "List of Requisitioners", "E001", { "20261", "20262", "20263", "20264", "" } },
        };
        for (const auto& c : cases) {
            p.cboSearchBy->setCurrentIndex(c.index);
            p.cboSearchBy_Click();
            EXPECT_EQ(p.SearchMode(), c.mode);
            QString object, caption;
            ui::seam::onModal("frmCodeLookUp", [&](QWidget* w) {
                auto* look = static_cast<frmCodeLookUp*>(w);
                object = look->Object;
                caption = look->lblFormName->text();
                for (int r = 1; r < look->grid1->Rows(); ++r)
                    if (look->grid1->TextMatrix(r, 2) == QLatin1String(c.code))
                        testsupport::clickRow(look->grid1, r);
            });
            testsupport::clickAtCentre(p.cmdSearch);
            EXPECT_EQ(object, c.object) << c.mode;
            EXPECT_EQ(caption, c.caption) << c.mode;
            EXPECT_EQ(listed(p), c.lines) << c.mode;
        }
        // Nothing picked: a message and an empty list.
        ui::seam::onModal("frmCodeLookUp", [](QWidget*) {});
        ui::seam::clearMessages();
        testsupport::clickAtCentre(p.cmdSearch);
        EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "No requisitioner selected." });
        EXPECT_EQ(listed(p), QStringList({ "" }));
        testsupport::clickAtCentre(p.cmdAdd); // nothing listed
        EXPECT_EQ(ui::seam::messageTexts().last(), "No RIV to add.");
        EXPECT_TRUE(p.isVisible());
        p.cboSearchBy->setCurrentIndex(0); // "All PRSs" lists everything again
        p.cboSearchBy_Click();
        EXPECT_EQ(p.SearchMode(), "");
        EXPECT_EQ(listed(p).size(), 5);
        testsupport::clickAtCentre(p.cmdClose);
    });
    EXPECT_EQ(f.gridPO->Rows(), 2);
}

// A line the order holds (taken by an earlier picking) is not offered
// again: marking its requisition once more takes only the other lines.
TEST_F(RIVListTest, ALineAlreadyOnTheOrderIsNotOfferedOrAddedAgain)
{
    frmPODetail& f = openNew();
    header(f, 1);
    // The first picking takes only the monitor of the first requisition.
    QString monitorSequence;
    openPicker(f, [&](frmRIVList& p) {
        testsupport::doubleClickRow(p.gridRequest, 1);
        const int row = int(listed(p, 5).indexOf("MONITOR")) + 1;
        ASSERT_GE(row, 1);
        monitorSequence = p.gridRequest->TextMatrix(row, 2);
        for (int r = 1; r < p.gridRequest->Rows(); ++r)
            if (r != row && !p.gridRequest->TextMatrix(r, 0).trimmed().isEmpty()) {
                p.gridRequest->setRow(r);
                rightClick(p, r);
            }
        testsupport::clickAtCentre(p.cmdAdd);
    });
    ASSERT_EQ(f.gridPO->GetText(1, P::cItem), "MONITOR");
    openPicker(f, [&](frmRIVList& p) {
        EXPECT_FALSE(listed(p).contains(monitorSequence));
        testsupport::doubleClickRow(p.gridRequest, 1);
        ui::seam::clearMessages();
        testsupport::clickAtCentre(p.cmdAdd);
        EXPECT_TRUE(ui::seam::messageTexts().isEmpty());
    });
    // The monitor once, then the other lines of its requisition.
    QStringList sequences;
    for (int r = 1; r < f.gridPO->Rows(); ++r)
        if (!f.gridPO->GetText(r, P::cItemID).trimmed().isEmpty())
            sequences << f.gridPO->GetText(r, P::cRIVSeq);
    EXPECT_EQ(sequences.count(monitorSequence), 1) << sequences.join(",").toStdString();
    EXPECT_EQ(sequences.size(), 3) << sequences.join(",").toStdString();
}

} // namespace
