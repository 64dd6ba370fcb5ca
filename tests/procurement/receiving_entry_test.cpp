// The receiving entry window, opened as the receiving list opens it: its
// start-up, "Proceed Entry", the order sources, line entry, the grid and the
// amounts.
#include "controls/cpvbutton.h"
#include "controls/dtpicker.h"
#include "controls/gridentry.h"
#include "controls/richtextbox.h"
#include "foundation/openers.h"
#include "lookups/frmSearch_One.h"
#include "procurement/orders/frmPOList.h"
#include "procurement/receiving/frmcadetail.h"
#include "procurement/receiving_fixture.h"
#include "procurement/receiving_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using F = frmcadetail;

// Drives the receiving window largely through its own controls and checks what the user would see:
// boxes, captions, grid cells and messages. proceed() opens a report, chooses the type and unlocks
// entry; pickOrderLine() fills the boxes from an order line, cmdAdd moves them into gridCA, and
// receive() edits a quantity there, after which footer() reads the recomputed amounts. Modal
// windows and questions are scripted through ui::seam, so a handler or an answer has to be
// registered before the click that needs it. gClientName outlives a window, so the tests that set
// it clear it again.
class ReceivingEntryTest : public ReceivingTest {
protected:
    frmcadetail& open(const QString& action, const QString& number = {}) { return testsupport::openReceiving(action, number); }
    // A new report past "Proceed Entry" with that type.
    frmcadetail& proceed(const QString& type, bool manual = false)
    {
        frmcadetail& f = open("ADD");
        // Type and manual choice go in before the click: "Proceed Entry" prepares the boxes from
        // them and then disables the frame of buttons.
        f.comboTrans->setCurrentText(type);
        f.chkIsManual->setChecked(manual);
        testsupport::clickAtCentre(f.cmdPostedRR);
        return f;
    }
    void pickOrderLine(frmcadetail& f, const QString& poSequence) { testsupport::pickOrderLine(f, poSequence); }
    // Types a received quantity into a line's "Qty Received" and commits it with Enter.
    static void receive(frmcadetail& f, int row, const QString& quantity)
    {
        f.gridCA->setFocus();
        // Row and column are set first because the typed keys go to the current cell.
        f.gridCA->setRow(row);
        f.gridCA->setCol(F::cQtyReceived);
        QTest::keyClicks(f.gridCA, quantity);
        ASSERT_TRUE(f.gridCA->isEditing());
        // Typing has opened an editor over the cell, so Enter goes to that editor and not to the
        // grid. The assertion before it guards against a missing editor, but a failed ASSERT
        // leaves this helper only and the calling test runs on.
        QTest::keyClick(f.gridCA->editor(), Qt::Key_Return);
    }
    static QStringList footer(const frmcadetail& f)
    {
        // The order is gross, discount, VAT, net, discount %, VAT %, and the expected lists follow
        // it. The comparison is on text, so trailing zeros count: 10.50 has to read "10.5".
        return { f.txtTotalCost->text(), f.txtDiscount->text(), f.txtVAT->text(), f.txtNetCost->text(), f.txtDiscPerc->text(),
                 f.txtVATPerc->text() };
    }
};

TEST_F(ReceivingEntryTest, OpensNewReportAsTheListOpensIt)
{
    // Set inside the handler and checked after the opening, so the test cannot pass with the
    // expectations below unrun.
    bool seen = false;
    ui::seam::onModal("frmcadetail", [&](QWidget* w) {
        auto& f = *static_cast<frmcadetail*>(w);
        seen = true;
        EXPECT_EQ(f.windowTitle(), "RECEIVING REPORT");
        EXPECT_EQ(f.txtCANum->text(), "NEW");
        EXPECT_FALSE(f.txtCANum->isEnabled());
        EXPECT_EQ(f.comboTrans->currentText(), "REGULAR");
        EXPECT_EQ(f.comboTrans->count(), 7);
        EXPECT_EQ(f.dtCADate->Value(), QDate(2026, 12, 21));
        EXPECT_EQ(f.dtWarrantyEDate->Value(), QDate(2026, 12, 21));
        EXPECT_FALSE(f.framePODetail->isVisible());
        EXPECT_FALSE(f.fraPOList->isVisible());
        EXPECT_FALSE(f.fraManual->isVisible());
        EXPECT_FALSE(f.cmdSave->isVisible());
        EXPECT_EQ(f.txtquantity->text(), "0");
        EXPECT_EQ(f.txtVATPerc->text(), "0.00");
        // The heading row and one empty entry row. A report with n lines therefore has n + 2 rows,
        // which is why one added line is later checked as 3 rows and two as 4.
        EXPECT_EQ(f.gridCA->Rows(), 2);
        EXPECT_EQ(f.gridCA->Cols(), 26);
        EXPECT_EQ(f.gridCA->TextMatrix(0, F::cQtyReceived), "Qty Received");
        EXPECT_EQ(f.gridCA->TextMatrix(0, F::cRRTypeHeading), "RR Type");
        EXPECT_EQ(f.gridCA->ColWidth(F::cItem), 9000);
        // Delivery statuses of a new data folder.
        ASSERT_EQ(f.cboDeliveryStatus->count(), 2);
        EXPECT_TRUE(f.cboDeliveryStatus->itemText(0).startsWith("COMPLETE   "));
        EXPECT_TRUE(f.cboDeliveryStatus->itemText(1).endsWith(" 2"));
        // Nothing entered: the close box closes without a question.
        if (qEnvironmentVariableIsSet("RA_TEST_PICTURES")) {
            // For the picture the report is filled first: one order line is added to the grid and
            // a second is left in the boxes, so both areas show content.
            testsupport::clickAtCentre(f.cmdPostedRR);
            pickOrderLine(f, "2026001");
            testsupport::clickAtCentre(f.cmdAdd);
            pickOrderLine(f, "2026002");
            testsupport::settle();
            EXPECT_TRUE(testsupport::savePicture(&f, picturePath("frmcadetail.png")));
            // With lines entered, closing is expected to ask, so the Yes is laid ready here.
            ui::seam::answer(ui::vbYes);
        }
    });
    ASSERT_TRUE(openers::open("frmcadetail", { { "action", "ADD" }, { "Modal", true } }));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(frmcadetail::instance().isVisible());
}

// The one window object, opened again, starts as laid out, whatever the
// last report left in it.
TEST_F(ReceivingEntryTest, EveryOpeningStartsAfresh)
{
    // A manual job order is the start because it changes the button caption, the number label and
    // the job-order flag, all of which the next opening has to put back.
    frmcadetail& f = proceed("JOB ORDER", true);
    f.txtFixedDisc->setText("5");
    f.ChkIsFixed->setChecked(true);
    // The same object is unloaded and loaded again, so a value left in a member or a control would
    // show up below.
    f.Unload();
    f.action = "ADD";
    f.ensureLoaded();
    f.show();
    EXPECT_FALSE(f.framePODetail->isVisible());
    EXPECT_FALSE(f.cmdSave->isVisible());
    EXPECT_EQ(f.cmdPO->text(), "P O");
    EXPECT_EQ(f.lblPJONum->text(), "Order No:");
    EXPECT_FALSE(f.chkIsManual->isChecked());
    EXPECT_FALSE(f.ChkIsFixed->isChecked());
    EXPECT_FALSE(f.isJobOrder);
    EXPECT_EQ(f.strTransType, "");
    EXPECT_EQ(f.txtFixedDisc->text(), "0.00");
    // No type is chosen here: the opening has put REGULAR back, so this click has to prepare an
    // ordinary order report although the last one was a manual job order.
    testsupport::clickAtCentre(f.cmdPostedRR);
    EXPECT_EQ(f.cmdPO->text(), "P O");
    EXPECT_TRUE(f.cmdPO->isVisible());
    EXPECT_FALSE(f.txtItemCode->isEnabled());
}

// "Proceed Entry" over the transaction type, manual receiving and the client.
TEST_F(ReceivingEntryTest, ProceedEntryPreparesTheWindowForTheTypeAndManualChoice)
{
    {
        frmcadetail& f = open("ADD");
        // The first entry of the list is no usable type. The refusal has to leave the buttons
        // enabled and the detail frame hidden, so the user can choose again.
        f.comboTrans->setCurrentIndex(0);
        testsupport::clickAtCentre(f.cmdPostedRR);
        ASSERT_TRUE(ui::seam::lastMessage());
        EXPECT_EQ(ui::seam::lastMessage()->text, "Invalid Tansaction Type");
        EXPECT_EQ(ui::seam::lastMessage()->title, "RECEIVING REPORT");
        EXPECT_TRUE(f.frameButtons->isEnabled());
        EXPECT_FALSE(f.framePODetail->isVisible());
    }
    // One row for each combination of type, manual choice and client, with the state expected
    // after "Proceed Entry". The order button disappears for manual entry, except for a manual job
    // order of client TOLM, which picks from the store's petty job orders. Job orders start with
    // quantity 1.00, the other types here with 0.
    struct Case {
        const char* type;
        bool manual;
        const char* client;
        const char* button, *label;
        bool poShown, poEnabled, boEnabled, poBox, labour, unitCost, erf;
        const char* quantity;
    } cases[] = {
        { "JOB ORDER", true, "", "J O", "JO No.:", false, false, false, true, true, true, true, "1.00" },
        { "JOB ORDER", true, "TOLM", "J O", "JO No.:", true, true, false, true, true, true, true, "1.00" },
        { "JOB ORDER", false, "", "J O", "JO No.:", true, true, true, false, false, false, false, "1.00" },
        { "EMERGENCY", true, "", "P O", "PO No.:", false, false, false, true, false, true, false, "0" },
        { "REGULAR", false, "", "P O", "PO No.:", true, true, true, false, false, false, false, "0" },
    };
    for (const Case& c : cases) {
        // Set before proceed(), because the client takes part in deciding whether the order button
        // shows.
        gClientName = QString::fromLatin1(c.client);
        frmcadetail& f = proceed(c.type, c.manual);
        // Names the failing combination in the output, since the rows share the same expectations.
        const std::string what = std::string(c.type) + (c.manual ? " manual " : " ") + c.client;
        EXPECT_EQ(f.cmdPO->text(), c.button) << what;
        EXPECT_EQ(f.lblPJONum->text(), c.label) << what;
        EXPECT_EQ(f.cmdPO->isVisible(), c.poShown) << what;
        EXPECT_EQ(f.cmdPO->isEnabled(), c.poEnabled) << what;
        EXPECT_EQ(f.cmdBO->isEnabled(), c.boEnabled) << what;
        EXPECT_EQ(f.txtPONum->isEnabled(), c.poBox) << what;
        EXPECT_EQ(f.txtLaborcost->isEnabled(), c.labour) << what;
        EXPECT_EQ(f.txtUnitCost->isEnabled(), c.unitCost) << what;
        EXPECT_EQ(f.TXTerfnum->isEnabled(), c.erf) << what;
        EXPECT_EQ(f.txtquantity->text(), c.quantity) << what;
        EXPECT_FALSE(f.frameButtons->isEnabled()) << what;
        EXPECT_TRUE(f.framePODetail->isVisible() && f.fraPOList->isVisible() && f.fraManual->isVisible()) << what;
        EXPECT_TRUE(f.cmdSave->isVisible()) << what;
        EXPECT_EQ(f.isJobOrder, QString::fromLatin1(c.type) == "JOB ORDER") << what;
        // Needs both conditions: a manual EMERGENCY report sets isManual but not isManualJO.
        EXPECT_EQ(f.isManualJO, c.manual && QString::fromLatin1(c.type) == "JOB ORDER") << what;
        EXPECT_EQ(f.isManual, c.manual ? "1" : "0") << what;
        EXPECT_EQ(f.strTransType, c.type) << what;
        if (c.manual) {
            EXPECT_EQ(QString::fromLatin1(c.type) == "JOB ORDER" ? f.lblAsset->text() : QString("Item Name"),
                      QString::fromLatin1(c.type) == "JOB ORDER" ? "Repaired Item" : "Item Name");
        }
    }
    // The name is global, and TOLM left in it would change manual job orders in later tests.
    gClientName.clear();
}

// The worked totals: lines as quantity x unit cost + labour, the boxes as typed.
TEST_F(ReceivingEntryTest, ComputeAllWorkedTotals)
{
    // Values are text because that is what the grid cells hold; "1,250.0000" checks that a
    // grouping comma is accepted.
    struct Line {
        const char* qty;
        const char* cost;
        const char* labour;
    };
    // The percentage discount and the fixed one add up, and VAT is taken on what remains. For 10 x
    // 100 with 10 % and 12 %: 1000 - 100 = 900, VAT 108, net 1008. With 10 % and a fixed 50 the
    // discount is 150 and the net 850. Labour counts once for the line, not per unit: 3 x 100 +
    // 200 = 500.
    struct Case {
        std::vector<Line> lines;
        // Percentages are rounded to whole numbers, halves to the even one: 2.5 becomes 2 and 13.5
        // becomes 14, so 1000 gives a discount of 20 and a VAT of 980 x 14 % = 137.2.
        const char *disc, *fixed, *vat;
        QStringList expected; // gross, discount, VAT, net, disc %, VAT %
    } cases[] = {
        { { { "10", "100", "0" } }, "10", "0", "12", { "1000", "100", "108", "1008", "10", "12" } },
        { { { "10", "100", "0" } }, "10", "50", "0", { "1000", "150", "0", "850", "10", "0" } },
        { { { "10", "100", "0" } }, "2.5", "0", "13.5", { "1000", "20", "137.2", "1117.2", "2", "14" } },
        { {}, "0", "0", "0", { "0", "0", "0", "0", "0", "0" } },
        { { { "3", "100", "200" } }, "0", "0", "0", { "500", "0", "0", "500", "0", "0" } },
        { { { "1", "10.1250", "0" } }, "0", "0", "12", { "10.12", "0", "1.21", "11.33", "0", "12" } },
        { { { "1", "10.50", "0" } }, "5", "0", "12", { "10.5", "0.52", "1.2", "11.18", "5", "12" } },
        { { { "1", "10.05", "0" } }, "0", "0", "10", { "10.05", "0", "1", "11.05", "0", "10" } },
        { { { "2", "1,250.0000", "0" }, { "3", "19.9950", "15.50" } }, "0", "25.10", "12",
          { "2575.48", "25.1", "306.05", "2856.43", "0", "12" } },
        { { { "1", "100", "0" } }, "0", "150", "12", { "100", "150", "-6", "-56", "0", "12" } },
        { { { "1", "1234567.89", "0" } }, "0", "0", "12", { "1234567.89", "0", "148148.15", "1382716.04", "0", "12" } },
    };
    frmcadetail& f = proceed("REGULAR");
    // Amounts round to two decimals, also halves to even, and the next step works on the rounded
    // figure. 10.125 becomes 10.12, whose 12 % is 1.2144, so VAT is 1.21; the unrounded gross
    // would have given 1.22. A fixed discount above the gross is not capped: 100 - 150 = -50, with
    // VAT -6 and net -56.
    for (const Case& c : cases) {
        // One row for each line, plus the heading and the empty entry row.
        f.gridCA->setRows(int(c.lines.size()) + 2);
        for (int i = 0; i < int(c.lines.size()); ++i) {
            f.gridCA->setTextMatrix(i + 1, F::cQtyReceived, c.lines[i].qty);
            f.gridCA->setTextMatrix(i + 1, F::cUnitCost, c.lines[i].cost);
            f.gridCA->setTextMatrix(i + 1, F::cLaborCost, c.lines[i].labour);
        }
        // The cases share one grid, so the entry row is blanked; otherwise figures from an earlier
        // case could enter the sum.
        for (int r = int(c.lines.size()) + 1; r < f.gridCA->Rows(); ++r)
            for (int col : { F::cQtyReceived, F::cUnitCost, F::cLaborCost })
                f.gridCA->setTextMatrix(r, col, {});
        f.txtDiscPerc->setText(c.disc);
        f.txtFixedDisc->setText(c.fixed);
        f.txtVATPerc->setText(c.vat);
        f.ComputeAll();
        EXPECT_EQ(footer(f), c.expected) << c.expected.join(' ').toStdString();
    }
    // The net from the boxes, each read whole.
    f.txtTotalCost->setText("1,234.56");
    f.txtDiscount->setText("100");
    f.txtVAT->setText("13.61");
    // 1234.56 - 100 + 13.61 = 1148.17. Reading the gross only up to its comma would give a quite
    // different net.
    EXPECT_EQ(f.Compute_NetCost(), db::Currency::parse("1148.17"));
    // A percentage beyond 16 bits: a message naming the box; the amounts stay.
    f.txtVATPerc->setText("40000");
    // Just the four amounts are kept, because the VAT percentage box itself now holds the bad
    // value.
    const QStringList before = footer(f).mid(0, 4);
    ui::seam::clearMessages();
    // Ticking the box recomputes the amounts. On this path the bad percentage ends in a message,
    // while the direct call to ComputeAll() below lets the exception through, so a new caller has
    // to handle it.
    testsupport::clickAtCentre(f.ChkIsFixed);
    ASSERT_TRUE(ui::seam::lastMessage());
    EXPECT_EQ(ui::seam::lastMessage()->text,
              "The VAT percentage takes a percentage from 0 to 100; \"40000\" is beyond that range.");
    EXPECT_EQ(footer(f).mid(0, 4), before);
    EXPECT_THROW(f.ComputeAll(), std::exception);
}

// Lines from posted purchase orders through the picker; the received
// quantity in the grid; taking a line back and removing one with its discount.
TEST_F(ReceivingEntryTest, OrderLinesAddedReceivedTakenBackAndRemoved)
{
    frmcadetail& f = proceed("REGULAR");
    pickOrderLine(f, "2026001");
    EXPECT_FALSE(f.isFromGrid);
    EXPECT_EQ(f.txtItemCode->text(), "1");
    EXPECT_EQ(f.PurchaseOrderNumber, "PO-26-00001");
    testsupport::clickAtCentre(f.cmdAdd);
    ASSERT_EQ(f.gridCA->Rows(), 3);
    // The line shows a proposed sequence, while the stored counter checked further down stays at
    // 0, so abandoning the report uses up no number.
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cRRSequence), "20261");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cPOSequence), "2026001");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cRIVNum), "PRS-26-00001");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cQtyOrdered), "10");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cQtyReceived), "10");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cUnitCost), "100.0000");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cRRType), "1");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cIsFree), "0");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cSpecs), "500mA");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cPONum), "PO-26-00001");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cManual), "0");
    // 10 x 100 = 1000, and 12 % of it is 120. The percentage came with the order; nobody typed it
    // here.
    EXPECT_EQ(footer(f), QStringList({ "1000", "0", "120", "1120", "0", "12" })); // the order carries VAT
    EXPECT_EQ(f.txtItemCode->text(), "");
    EXPECT_EQ(f.POSequence, "");
    // Nothing is drawn for the proposal.
    EXPECT_EQ(valueOf("SELECT CASequence FROM tbFALastSequence"), "0");

    // Received quantities against 10 ordered.
    receive(f, 1, "0");
    EXPECT_EQ(ui::seam::lastMessage()->text, "Quantity of zero is not allowed");
    EXPECT_EQ(ui::seam::lastMessage()->title, "Error Description");
    // Zero and an excess over the 10 ordered both put the previous quantity back, unlike the
    // malformed values further down, which stay in the cell.
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cQtyReceived), "10");
    receive(f, 1, "12");
    EXPECT_EQ(ui::seam::lastMessage()->text, "The quantity received is greater than the quantity ordered.");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cQtyReceived), "10");
    // A decimal or a negative count is refused, never cut: the cell keeps
    // what was typed, and the back order is not touched.
    const QString backOrder = f.gridCA->TextMatrix(1, F::cBackOrder);
    for (const char* typed : { "7.6", "-3" }) {
        // Cleared on each pass so that exactly one message can be counted for this value.
        ui::seam::clearMessages();
        receive(f, 1, typed);
        ASSERT_EQ(ui::seam::messages().size(), 1);
        EXPECT_TRUE(ui::seam::messages()[0].text.startsWith("The Qty Received takes a whole number from 0 to 2,147,483,647; "));
        EXPECT_EQ(f.gridCA->TextMatrix(1, F::cQtyReceived), typed);
        EXPECT_EQ(f.gridCA->TextMatrix(1, F::cBackOrder), backOrder);
    }
    ui::seam::clearMessages();
    receive(f, 1, "7");
    EXPECT_TRUE(ui::seam::messages().isEmpty());
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cQtyReceived), "7");
    // The back order is what remains of the order: 10 - 7 = 3. The accepted entry also moves the
    // cursor down a row and recomputes the footer to 700 + 84 = 784.
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cBackOrder), "3");
    EXPECT_EQ(f.gridCA->Row(), 2);
    EXPECT_EQ(footer(f), QStringList({ "700", "0", "84", "784", "0", "12" }));

    // A line with discount 50 ticks the fixed discount and adds 50 to it.
    pickOrderLine(f, "2026002");
    EXPECT_EQ(f.txtItemDiscount->text(), "50");
    EXPECT_TRUE(f.optMode[2]->isChecked());
    testsupport::clickAtCentre(f.cmdAdd);
    ASSERT_EQ(f.gridCA->Rows(), 4);
    EXPECT_EQ(f.gridCA->TextMatrix(2, F::cRRType), "2");
    EXPECT_EQ(f.gridCA->TextMatrix(2, F::cDiscount), "50");
    EXPECT_TRUE(f.ChkIsFixed->isChecked());
    EXPECT_FALSE(f.txtDiscPerc->isEnabled());
    EXPECT_EQ(f.txtFixedDisc->text(), "50");
    // The second line adds 2500 to the 700: 3200 - 50 = 3150, VAT 378, net 3528.
    EXPECT_EQ(footer(f), QStringList({ "3200", "50", "378", "3528", "0", "12" }));

    // A line already on the report is refused by the picker.
    ui::seam::onModal("frmPOList", [](QWidget* w) {
        auto* p = static_cast<frmPOList*>(w);
        // The picker marks lines that are already on the report, and a double click on a marked
        // one is refused.
        EXPECT_EQ(p->gridPO->TextMatrix(1, frmPOList::cIsAdded), "1");
        testsupport::doubleClickRow(p->gridPO, 1, frmPOList::cItem);
        EXPECT_EQ(ui::seam::lastMessage()->text, "Item already added");
        testsupport::clickAtCentre(p->cmdClose);
    });
    testsupport::clickAtCentre(f.cmdPO);
    EXPECT_TRUE(f.isFromGrid); // the picker closed without a line
    // Put back by hand because the flag also means "a line is taken back into the boxes". While it
    // is set, gridCA_DblClick() answers "Cannot Edit detail".
    f.isFromGrid = false;

    // Taking the second line back: its ordered quantity, its discount off again.
    f.gridCA->setRow(2);
    f.gridCA_DblClick();
    EXPECT_TRUE(f.isFromGrid);
    EXPECT_EQ(f.gridCA->Rows(), 3);
    EXPECT_EQ(f.txtItemCode->text(), "2");
    EXPECT_EQ(f.txtquantity->text(), "2");
    EXPECT_EQ(f.txtReq->text(), "DELA CRUZ, JUAN MARTIN");
    EXPECT_EQ(f.txtReqDept->text(), "PHARMACY");
    // The line's own discount leaves with it: 50 - 50 = 0. If it stayed, adding the line again
    // would count it twice.
    EXPECT_EQ(f.txtFixedDisc->text(), "0");
    EXPECT_EQ(f.txtDiscount->text(), "0");
    // The line keeps its sequence while it is in the boxes, so adding it again restores the same
    // number.
    EXPECT_EQ(f.CASequence, "20261");
    // A second line cannot be taken back while one is still in the boxes, since it would overwrite
    // the first.
    f.gridCA_DblClick();
    EXPECT_EQ(ui::seam::lastMessage()->text, "Cannot Edit detail");
    testsupport::clickAtCentre(f.cmdAdd);
    ASSERT_EQ(f.gridCA->Rows(), 4);
    EXPECT_EQ(f.gridCA->TextMatrix(2, F::cRRSequence), "20261");
    EXPECT_EQ(f.gridCA->TextMatrix(2, F::cPOSequence), "2026002");
    EXPECT_EQ(f.gridCA->TextMatrix(2, F::cQtyReceived), "2");
    EXPECT_EQ(f.txtFixedDisc->text(), "50");

    // Removing it takes the 50 off once more; No keeps it.
    f.gridCA->setRow(2);
    ui::seam::answer(ui::vbNo);
    f.mnuItemRemove_Click();
    EXPECT_EQ(ui::seam::lastMessage()->text, "Do you want to remove item SYRINGE?");
    EXPECT_EQ(f.gridCA->Rows(), 4);
    ui::seam::answer(ui::vbYes);
    f.mnuItemRemove_Click();
    EXPECT_EQ(f.gridCA->Rows(), 3);
    EXPECT_EQ(f.txtFixedDisc->text(), "0");
    // What is left is the first line with its edited quantity, 7 x 100.
    EXPECT_EQ(f.txtTotalCost->text(), "700");
    // The empty entry row.
    f.gridCA->setRow(2);
    f.mnuItemRemove_Click();
    EXPECT_EQ(ui::seam::lastMessage()->text, "No item to remove.");
    f.gridCA_DblClick();
    EXPECT_EQ(ui::seam::lastMessage()->text, "No Details to edit.");
}

// "Add to List" refusals, by type; free lines by type; Reset leaves no line
// taken back behind.
TEST_F(ReceivingEntryTest, AddToListRefusalsAndReset)
{
    // Each refused row has one bad value, so the table does not fix which check comes first. An
    // empty quantity counts as zero, not as malformed. Zero cost is refused for REGULAR but
    // accepted for FREE GOODS and DONATIONS; of the accepted types, FREE GOODS and EMERGENCY mark
    // the line free and DONATIONS does not.
    struct Case {
        const char* type;
        const char* quantity;
        const char* cost;
        const char* item;
        const char* message; // empty: added
        const char* isFree;
    } cases[] = {
        { "REGULAR", "abc", "100", "X-RAY MACHINE",
          "The Quantity takes a whole number from 0 to 2,147,483,647; \"abc\" is not a number in that form.", "" },
        { "REGULAR", "-2", "100", "X-RAY MACHINE",
          "The Quantity takes a whole number from 0 to 2,147,483,647; \"-2\" is negative.", "" },
        { "REGULAR", "1.5", "100", "X-RAY MACHINE",
          "The Quantity takes a whole number from 0 to 2,147,483,647; \"1.5\" is not a whole number.", "" },
        { "REGULAR", "", "100", "X-RAY MACHINE", "Unable to add Zero Quantity to grid.", "" },
        { "REGULAR", "2", "12345678901234567890", "X-RAY MACHINE",
          "The Unit Cost takes an amount from 0 to 99,999,999,999.9999 with at most 4 decimals; "
          "\"12345678901234567890\" is beyond that range.", "" },
        { "REGULAR", "2", "0", "X-RAY MACHINE", "Unable to add Zero Unit Cost to grid.", "" },
        { "REGULAR", "2", "100", "", "Unable to add Itemname to grid.", "" },
        { "FREE GOODS", "2", "0", "X-RAY MACHINE", "", "1" },
        { "DONATIONS", "2", "0", "X-RAY MACHINE", "", "0" },
        { "EMERGENCY", "2", "5", "X-RAY MACHINE", "", "1" },
    };
    for (const Case& c : cases) {
        // Manual entry, so the boxes can be filled without picking an order; each case starts on a
        // newly opened report.
        frmcadetail& f = proceed(c.type, true);
        f.txtItemCode->setText("1");
        f.txtItem->setText(c.item);
        f.txtquantity->setText(c.quantity);
        f.txtUnitCost->setText(c.cost);
        ui::seam::clearMessages();
        testsupport::clickAtCentre(f.cmdAdd);
        if (*c.message) {
            ASSERT_TRUE(ui::seam::lastMessage()) << c.type;
            EXPECT_EQ(ui::seam::lastMessage()->text, c.message) << c.type;
            EXPECT_EQ(ui::seam::lastMessage()->title, "RECEIVING REPORT");
            // A refusal must leave the grid with its heading and entry row alone.
            EXPECT_EQ(f.gridCA->Rows(), 2) << c.type;
        } else {
            EXPECT_TRUE(ui::seam::messages().isEmpty()) << c.type;
            ASSERT_EQ(f.gridCA->Rows(), 3) << c.type;
            EXPECT_EQ(f.gridCA->TextMatrix(1, F::cIsFree), c.isFree) << c.type;
            EXPECT_EQ(f.gridCA->TextMatrix(1, F::cManual), "1") << c.type;
        }
    }
    // An empty item code does nothing at all.
    frmcadetail& f = proceed("REGULAR", true);
    ui::seam::clearMessages();
    testsupport::clickAtCentre(f.cmdAdd);
    EXPECT_TRUE(ui::seam::messages().isEmpty());

    // A line taken back, then Reset: the next report can take a line back again.
    f.txtItemCode->setText("1");
    f.txtItem->setText("X-RAY MACHINE");
    f.txtquantity->setText("1");
    f.txtUnitCost->setText("100");
    testsupport::clickAtCentre(f.cmdAdd);
    f.gridCA->setRow(1);
    f.gridCA_DblClick();
    ASSERT_TRUE(f.isFromGrid);
    testsupport::clickAtCentre(f.cmdReset);
    // A flag surviving Reset would block taking back a line on the next report, which the steps
    // below try out.
    EXPECT_FALSE(f.isFromGrid);
    EXPECT_EQ(f.comboTrans->currentIndex(), 0);
    EXPECT_TRUE(f.frameButtons->isEnabled());
    EXPECT_EQ(f.txtItemCode->text(), "");
    // Reset has put the list on its first entry, which "Proceed Entry" refuses, so a type is
    // chosen again.
    f.comboTrans->setCurrentText("REGULAR");
    testsupport::clickAtCentre(f.cmdPostedRR);
    f.txtItemCode->setText("1");
    f.txtItem->setText("X-RAY MACHINE");
    f.txtquantity->setText("1");
    f.txtUnitCost->setText("100");
    testsupport::clickAtCentre(f.cmdAdd);
    f.gridCA->setRow(1);
    ui::seam::clearMessages();
    f.gridCA_DblClick();
    EXPECT_TRUE(ui::seam::messages().isEmpty());
    EXPECT_TRUE(f.isFromGrid);
}

// The date beside "PO No." is the order's once a line of it is taken, not
// the day the report is entered.
TEST_F(ReceivingEntryTest, TheOrdersDateStandsBesideItsNumber)
{
    frmcadetail& f = proceed("REGULAR");
    ASSERT_EQ(f.dtPODate->Value(), QDate(2026, 12, 21));
    ui::seam::onModal("frmPOList", [](QWidget* w) {
        auto* p = static_cast<frmPOList*>(w);
        // Searching by number has to find an order that lies outside the date range the picker
        // opens with.
        testsupport::typeInto(p->txtPoNumber, "PO-26-00004"); // dated 12/10, before the picker's dates
        testsupport::clickAtCentre(p->cpvButton1);
        ASSERT_EQ(p->gridPO->TextMatrix(1, frmPOList::cPONum).trimmed(), "PO-26-00004");
        testsupport::doubleClickRow(p->gridPO, 1, frmPOList::cItem);
    });
    testsupport::clickAtCentre(f.cmdPO);
    EXPECT_EQ(f.txtPONum->text().trimmed(), "PO-26-00004");
    EXPECT_EQ(f.dtPODate->Value(), QDate(2026, 12, 10));
}

// Job orders: the posted job-order line into the boxes, the two refusals, an
// abandoned pick, and the store's petty job orders for TOLM.
TEST_F(ReceivingEntryTest, JobOrderLinesFromPostedAndPettyJobOrders)
{
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, EmpID, DeptID, Posted) "
                   "VALUES ('1', 'PN-0001', '1', 'E001', 'D01', 1)");
    // The repair names another employee and department than the asset record does, so the checks
    // below can tell that the requester comes from the repair (E002) and not from the asset's
    // holder (E001).
    conn().execute("INSERT INTO tbFAAssetRepair (Serial, PropNum, DeptFrom, EmpFrom, RepairType, Posted, po, post_po) "
                   "VALUES ('7', 'PN-0001', 'D02', 'E002', '1', 1, 'JO-26-00001', 1)");
    // A missing specification has to give an empty description, without the "REPAIRED : " that
    // precedes a given one.
    conn().execute("UPDATE tbFAPODetail SET Specification = NULL WHERE POSequence = '2026009'");
    frmcadetail& f = proceed("JOB ORDER");
    f.isFromGrid = true; // as the picker's last opening may have left it
    testsupport::answerNextPick(QString());
    testsupport::clickAtCentre(f.cmdPO);
    EXPECT_TRUE(f.isFromGrid); // an abandoned pick changes nothing
    testsupport::answerNextPick("JO-26-00001");
    testsupport::clickAtCentre(f.cmdPO);
    EXPECT_FALSE(f.isFromGrid);
    EXPECT_EQ(f.txtPONum->text(), "JO-26-00001");
    EXPECT_EQ(f.PurchaseOrderNumber, "JO-26-00001");
    EXPECT_EQ(f.txtSupplier->text(), "MEDIC SUPPLY");
    EXPECT_EQ(f.PODate, "12/21/2026");
    EXPECT_EQ(f.POSequence, "2026009");
    EXPECT_EQ(f.strPropNumFromRepair, "PN-0001");
    EXPECT_EQ(f.TXTerfnum->text(), "7");
    EXPECT_EQ(f.txtReqID->text(), "E002");
    EXPECT_EQ(f.txtReq->text(), "SANTOS, MARIA");
    EXPECT_EQ(f.txtReqDept->text(), "PHARMACY");
    // The box shows the plain amount; once added, the grid shows it as 1,500.00.
    EXPECT_EQ(f.txtLaborcost->text(), "1500");
    EXPECT_EQ(f.rtfItemDesc->TextRTF(), "");
    EXPECT_EQ(f.Itemtype, "3");
    EXPECT_TRUE(f.isWithVat);
    testsupport::clickAtCentre(f.cmdAdd);
    ASSERT_EQ(f.gridCA->Rows(), 3);
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cRRType), "3");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cPropNum), "PN-0001");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cERFNum), "7");
    EXPECT_EQ(f.gridCA->TextMatrix(1, F::cLaborCost), "1,500.00");

    // The same item again, and another job order's line.
    testsupport::answerNextPick("JO-26-00001");
    testsupport::clickAtCentre(f.cmdPO);
    EXPECT_EQ(ui::seam::lastMessage()->text, "Selected Item already in the list");
    // A second posted job order with its own property number and no repair record, used for the
    // refusal and for the description below.
    conn().execute("INSERT INTO tbFAPOHeader (PONum, PODate, SupplierID, POStatus, POType, IsVAT) "
                   "VALUES ('JO-26-00002', ?, 'S01', '3', '2', '0')", { QDate(2026, 12, 21) });
    conn().execute("INSERT INTO tbFAPODetail (PONum, POSequence, ItemID, Quantity, UnitCost, IsFree, IsWithCA, PropNum, "
                   "Specification) VALUES ('JO-26-00002', '2026010', '3', 1, 0, 0, '0', 'PN-0002', 'cracked screen')");
    ui::seam::onModal("frmSearch_One", [](QWidget* w) {
        auto* s = static_cast<frmSearch_One*>(w);
        testsupport::typeInto(s->txtSearchStr, "JO-26-00002");
        // Enter takes the current row, so the search must have brought the wanted order to row 1
        // first.
        ASSERT_EQ(s->grdDispWindow->TextMatrix(1, 1), "JO-26-00002");
        s->grdDispWindow->setRow(1);
        QTest::keyClick(s->grdDispWindow, Qt::Key_Return);
    });
    testsupport::clickAtCentre(f.cmdPO);
    // The report already holds a line of the first job order, and one report takes lines from one
    // job order. The refused line leaves the item box empty.
    EXPECT_EQ(ui::seam::lastMessage()->text, "Selected Item does not belong to this Job Order No. 'JO-26-00001'");
    EXPECT_EQ(f.txtItemCode->text(), "");

    // A line whose specification is given reads "REPAIRED : " before it.
    frmcadetail& g = proceed("JOB ORDER");
    testsupport::answerNextPick("JO-26-00002");
    testsupport::clickAtCentre(g.cmdPO);
    EXPECT_EQ(g.rtfItemDesc->TextRTF(), "REPAIRED : cracked screen");
    // No repair exists for PN-0002, so this box stays empty instead of keeping the earlier 7.
    EXPECT_EQ(g.TXTerfnum->text(), "");

    // TOLM: the store's petty job order by its record number.
    gClientName = "TOLM";
    conn().execute("INSERT INTO Inventory.tbInvSupplier (SupplierID, SupplierName) VALUES ('S09', 'FIX-IT SHOP')");
    // The record number and the order number differ on purpose, 15 and PJO-5, so the check on the
    // number box shows which one the window uses.
    conn().execute("INSERT INTO Inventory.tbInvPettyJobOrder (RecordNumber, PONumber, RIVNumber, Requisitioner, Supplier, "
                   "PODate, Details, InvoiceNum, DRNumber, DRDate) VALUES (15, 'PJO-5', 'PR-9', 'NURSE', 'S09', ?, "
                   "'replace belt', 'INV-77', 'DR-3', ?)",
                   { QDate(2026, 12, 18), QDate(2026, 12, 19) });
    frmcadetail& h = proceed("JOB ORDER", true);
    EXPECT_TRUE(h.cmdPO->isVisible());
    testsupport::answerNextPick("15");
    testsupport::clickAtCentre(h.cmdPO);
    EXPECT_EQ(h.txtPONum->text(), "15");
    // The order stores the supplier's code S09; the box has to show the name found for it.
    EXPECT_EQ(h.txtSupplier->text(), "FIX-IT SHOP");
    EXPECT_EQ(h.PODate, "12/18/2026");
    EXPECT_EQ(h.dtPODate->Value(), QDate(2026, 12, 18));
    EXPECT_EQ(h.RIVNum, "PR-9");
    EXPECT_EQ(h.rtfItemDesc->TextRTF(), "replace belt");
    EXPECT_EQ(h.txtIVNum[0]->text(), "INV-77");
    EXPECT_EQ(h.txtDRnum->text(), "DR-3");
    EXPECT_EQ(h.dtDRDate->Value(), QDate(2026, 12, 19));
    EXPECT_EQ(h.Itemtype, "3");
    gClientName.clear();
}

} // namespace
