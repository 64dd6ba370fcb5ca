// The back-order list, opened from the receiving window's "B O".
#include "controls/dtpicker.h"
#include "support/reopen.h"
#include "controls/flexgrid.h"
#include "controls/gridentry.h"
#include "procurement/receiving/frmBOList.h"
#include "procurement/receiving/frmcadetail.h"
#include "procurement/receiving_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using F = frmcadetail;

// Drives the receiving window's back-order list through the real controls against a database where
// one earlier report has received part of an order. SetUp leaves two lines owed; proceed() brings
// up a receiving window ready for input; each test then registers a handler for the modal list and
// clicks cmdBO, which runs that handler while the list is shown. The handler picks lines, and the
// test checks the receiving grid afterwards. Two of the tests also save, and compare the stored
// back-order flags of the older and newer reports.
class BackOrderTest : public ReceivingTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first: the statements below change order lines that it has already
        // put in the database.
        ReceivingTest::SetUp();
        db::Connection& c = conn();
        c.execute("DELETE FROM tbFAPODetail WHERE POSequence = '2026004'"); // marked received without a report
        c.execute("UPDATE tbFAPODetail SET Quantity = 3 WHERE POSequence = '2026002'");
        c.execute("UPDATE tbFAPODetail SET Discount = 10 WHERE POSequence = '2026001'");
        // Two different discounts let the tests see whether each line's own amount is carried over
        // and whether both are added up.
        c.execute("UPDATE tbFAPODetail SET Discount = 20 WHERE POSequence = '2026002'");
        // An earlier report received 5 of 10 and 2 of 3.
        c.callProcedure("spFA_SaveCAHeader", { "RR-26-00001", "12/21/2026", "INV-1", "12/21/2026", "DR-1", "12/21/2026",
                                               "PO-26-00001", "0", "0", "0", "E001", "", "1", "", "12/21/2026", "12/21/2026",
                                               "12/21/2026", "E001", "0", "S01", "0", "0", "0", "", "0", "", "1" });
        // Against the ordered 10 and 3 this leaves 10 - 5 = 5 owed on 2026001 and 3 - 2 = 1 on
        // 2026002.
        for (const auto& [seq, po, qty] : { std::tuple { "1", "2026001", "5" }, { "2", "2026002", "2" } })
            c.callProcedure("spFA_SaveCADetail", { "RR-26-00001", seq, po, "", "1", "1", qty, "100", "0", "0", "0", "1", "0", "", "",
                                                   "PO-26-00001", "E001", "D01", "1", "", "0" });
        // The report above was written by the procedures alone, without claiming its order lines,
        // so the mark that they are on a report is set by hand.
        c.execute("UPDATE tbFAPODetail SET IsWithCA = '1' WHERE POSequence IN ('2026001', '2026002')");
        // The series row holds the next number to hand out: the report saved in the first test
        // becomes RR-26-00002.
        c.execute("UPDATE tbFALastTransNum SET series = 2 WHERE TransName = 'RECEIVE'");
    }
    frmcadetail& proceed()
    {
        // Stops short of clicking cmdBO, because the list is modal: a caller has to register its
        // handler before the click or it cannot act on the list.
        frmcadetail& f = testsupport::reopened<frmcadetail>();
        f.action = "ADD";
        f.ensureLoaded();
        f.show();
        testsupport::clickAtCentre(f.cmdPostedRR);
        f.txtRemark->setText("rest of the order");
        f.txtDRnum->setText("DR-2");
        f.txtIVNum[0]->setText("INV-2");
        f.cboDeliveryStatus->setCurrentIndex(0);
        return f;
    }
};

TEST_F(BackOrderTest, OwedLinesOfOnePostedOrderComeIntoTheGrid)
{
    frmcadetail& f = proceed();
    ui::seam::onModal("frmBOList", [this](QWidget* w) {
        auto& l = *static_cast<frmBOList*>(w);
        // Four rows are the heading, the two owed lines and one further row; 2026004 would have
        // made another had SetUp not deleted it.
        ASSERT_EQ(l.gridBO->Rows(), 4);
        EXPECT_EQ(l.gridBO->TextMatrix(1, frmBOList::cPOSequence), "2026001");
        EXPECT_EQ(l.gridBO->TextMatrix(1, frmBOList::cQty), "5.0");
        EXPECT_EQ(l.gridBO->TextMatrix(2, frmBOList::cQty), "1.0");
        EXPECT_EQ(l.gridBO->TextMatrix(1, frmBOList::cUnitCost), "100.00");
        EXPECT_EQ(l.gridBO->TextMatrix(1, frmBOList::cRequisitioner), "E001");
        if (qEnvironmentVariableIsSet("RA_TEST_PICTURES")) {
            testsupport::settle();
            EXPECT_TRUE(testsupport::savePicture(&l, picturePath("frmBOList.png")));
        }
        // One double-click on row 1 marks row 2 as well; both lines belong to PO-26-00001. Select
        // then brings over the marked lines together.
        testsupport::doubleClickRow(l.gridBO, 1, frmBOList::cItem);
        EXPECT_EQ(l.gridBO->TextMatrix(1, 0), "---->");
        EXPECT_EQ(l.gridBO->TextMatrix(2, 0), "---->");
        testsupport::clickAtCentre(l.cmdAdd);
    });
    testsupport::clickAtCentre(f.cmdBO);
    ASSERT_EQ(f.gridCA->Rows(), 4);
    EXPECT_EQ(f.txtPONum->text(), "PO-26-00001");
    EXPECT_EQ(f.txtSupplier->text(), "MEDIC SUPPLY");
    // What the first report left owing, not the 10 first ordered, becomes the ordered quantity
    // here. The received quantity starts out equal to it, so the new back order is 5 - 5 = 0.
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cQtyOrdered), "5.0");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cQtyReceived), "5.0");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cBackOrder), "0");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cLaborCost), "0");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cRRType), "1");
    EXPECT_EQ(f.gridCA->TextMatrix(2, F::cRRType), "2");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cDiscount), "10");
    EXPECT_EQ(f.gridCA->TextMatrix(2, F::cDiscount), "20");
    // Both discounts, each once; the order's VAT.
    EXPECT_TRUE(f.ChkIsFixed->isChecked());
    // The two line discounts are summed into the report's fixed discount: 10 + 20 = 30.
    EXPECT_EQ(f.txtFixedDisc->text(), "30");
    EXPECT_EQ(f.txtVATPerc->text(), "12");
    // 5 units at 100.00 plus 1 unit at 1,250.00 make 1750; the discount of 30 is not taken off in
    // this box.
    EXPECT_EQ(f.txtTotalCost->text(), "1750");
    EXPECT_EQ(f.BackOrder, "1");
    // Opening and closing the list again adds nothing.
    ui::seam::onModal("frmBOList", [](QWidget* w) { testsupport::clickAtCentre(static_cast<frmBOList*>(w)->cmdClose); });
    testsupport::clickAtCentre(f.cmdBO);
    // Had the discounts been added again on the second opening, this would read 60.
    EXPECT_EQ(f.txtFixedDisc->text(), "30");
    // Saved: the second receipt closes the first one's back order.
    testsupport::clickAtCentre(f.cmdSave);
    EXPECT_EQ(ui::seam::lastMessage()->text, "RR Details has been successfully saved.") << ui::seam::lastMessage()->text.toStdString();
    EXPECT_EQ(rowsOf("SELECT CANum, POSequence, Quantity, IsBackorder FROM tbFACADetail ORDER BY CANum, POSequence"),
              QStringList({ "RR-26-00001|2026001|5|0", "RR-26-00001|2026002|2|0", "RR-26-00002|2026001|5|0",
                            "RR-26-00002|2026002|1|0" }));
}

// A back order of a thousand or more comes as "1,000.0" and is received in
// part: 600, then the 400 still owed.
TEST_F(BackOrderTest, ABackOrderOfAThousandIsReceivedInPart)
{
    conn().execute("DELETE FROM tbFAPODetail WHERE POSequence = '2026002'");
    conn().execute("DELETE FROM tbFACADetail WHERE POSequence = '2026002'");
    // With the other line gone, 1005 ordered less the 5 already received leaves exactly 1000 owed,
    // the smallest whole amount shown with a thousands separator.
    conn().execute("UPDATE tbFAPODetail SET Quantity = 1005, Discount = 0 WHERE POSequence = '2026001'");
    const auto receiveFromList = [this](const char* owed, const char* received) {
        frmcadetail& f = proceed();
        ui::seam::onModal("frmBOList", [owed](QWidget* w) {
            auto& l = *static_cast<frmBOList*>(w);
            ASSERT_EQ(l.gridBO->Rows(), 3);
            EXPECT_EQ(l.gridBO->TextMatrix(1, frmBOList::cQty), owed);
            testsupport::doubleClickRow(l.gridBO, 1, frmBOList::cItem);
            testsupport::clickAtCentre(l.cmdAdd);
        });
        testsupport::clickAtCentre(f.cmdBO);
        ASSERT_EQ(f.gridCA->Rows(), 3);
        EXPECT_EQ(f.gridCA->TextMatrix(1, F::cQtyOrdered), owed);
        // Typing into the focused cell opens its editor, and Return commits the value. The check
        // for an open editor comes before the Return because that key is sent to the editor
        // itself.
        f.gridCA->setFocus();
        f.gridCA->setRow(1);
        f.gridCA->setCol(F::cQtyReceived);
        QTest::keyClicks(f.gridCA, QString::fromLatin1(received));
        ASSERT_TRUE(f.gridCA->isEditing());
        QTest::keyClick(f.gridCA->editor(), Qt::Key_Return);
        EXPECT_EQ(f.gridCA->TextMatrix(1, F::cQtyReceived), received);
        // Earlier messages are dropped so that the one read after the click can only come from
        // this save.
        ui::seam::clearMessages();
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::lastMessage()->text, "RR Details has been successfully saved.");
    };
    // The owed text has to be read as 1000 despite its comma: 1000 - 600 leaves the 400 that the
    // new report records as its back order.
    receiveFromList("1,000.0", "600");
    EXPECT_EQ(rowsOf("SELECT CANum, Quantity, BackOrder, IsBackorder FROM tbFACADetail WHERE POSequence = '2026001' ORDER BY CANum"),
              QStringList({ "RR-26-00001|5|0|0", "RR-26-00002|600|400|1" }));
    // The receipts now add up to 5 + 600 + 400 = 1005. RR-26-00002 keeps its BackOrder figure of
    // 400 as a record, and only its IsBackorder flag drops to 0.
    receiveFromList("400.0", "400");
    EXPECT_EQ(rowsOf("SELECT CANum, Quantity, BackOrder, IsBackorder FROM tbFACADetail WHERE POSequence = '2026001' ORDER BY CANum"),
              QStringList({ "RR-26-00001|5|0|0", "RR-26-00002|600|400|0", "RR-26-00003|400|0|0" }));
}

TEST_F(BackOrderTest, AnotherOrderOrAnUnpostedOneIsRefused)
{
    frmcadetail& f = proceed();
    // A report that already names another order is what makes the first Select fail; the refusal
    // also takes the mark off the row.
    f.txtPONum->setText("PO-26-00009");
    ui::seam::onModal("frmBOList", [this](QWidget* w) {
        auto& l = *static_cast<frmBOList*>(w);
        testsupport::doubleClickRow(l.gridBO, 1, frmBOList::cItem);
        testsupport::clickAtCentre(l.cmdAdd);
        EXPECT_EQ(ui::seam::lastMessage()->text, "You are about to add another PO #.\nMultiple PO # to a single CA # is not permitted.");
        EXPECT_EQ(l.gridBO->TextMatrix(1, 0), "");
        // The status changes while the list is already open, so the refusal shows that Select
        // looks at the order's current state. The box still names PO-26-00009, yet the pending
        // message appears, so that check comes ahead of the one on the PO number.
        conn().execute("UPDATE tbFAPOHeader SET POStatus = '1' WHERE PONum = 'PO-26-00001'");
        testsupport::doubleClickRow(l.gridBO, 1, frmBOList::cItem);
        testsupport::clickAtCentre(l.cmdAdd);
        EXPECT_EQ(ui::seam::lastMessage()->text, "PO #: PO-26-00001 is still pending in CA header. Post it first.");
        EXPECT_TRUE(l.isVisible());
        testsupport::clickAtCentre(l.cmdClose);
    });
    testsupport::clickAtCentre(f.cmdBO);
    // Neither refused Select left a line or a discount behind in the receiving window.
    EXPECT_EQ(f.gridCA->Rows(), 2);
    EXPECT_FALSE(f.ChkIsFixed->isChecked());
}

} // namespace
