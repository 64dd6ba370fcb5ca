// Saving a receiving report from the entry window.
#include "controls/cpvbutton.h"
#include "controls/dtpicker.h"
#include "controls/gridentry.h"
#include "procurement/orders/frmPOList.h"
#include "procurement/receiving/frmcadetail.h"
#include "procurement/receiving_fixture.h"
#include "procurement/receiving_windows.h"
#include "server/document_version.h"
#include "support/scoped.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using F = frmcadetail;

// Fills the receiving entry window through its boxes, grid and buttons, presses Save, and compares
// the message shown with what reached the report, invoice, order and counter tables. enter()
// builds a valid two-line report that several tests save, spoil or edit; the sweeps type one value
// at a time into a single cell or box. A save either stores what the window showed or leaves
// nothing behind, so refused cases check the tables as well as the message. Tests that loop reset
// the rows they share at the start of each round, since the database carries over from one to the
// next.
class ReceivingSaveTest : public ReceivingTest {
protected:
    frmcadetail& open(const QString& action, const QString& number = {}) { return testsupport::openReceiving(action, number); }
    // Picks an order line through the shared helper and adds it to the grid; two calls fill rows 1
    // and 2.
    void pickOrderLine(frmcadetail& f, const QString& poSequence)
    {
        testsupport::pickOrderLine(f, poSequence);
        testsupport::clickAtCentre(f.cmdAdd);
    }
    // A report of two lines of PO-26-00001, 7 of 10 received.
    frmcadetail& enter()
    {
        frmcadetail& f = open("ADD");
        testsupport::clickAtCentre(f.cmdPostedRR);
        pickOrderLine(f, "2026001");
        pickOrderLine(f, "2026002");
        // Row 1 drops to 7 of the 10 ordered, which leaves 3 on back order; row 2 keeps its full
        // quantity of 2.
        f.gridCA->setTextMatrix(1, F::cQtyReceived, "7");
        f.txtIVNum[0]->setText("INV-1");
        f.txtIVNum[1]->setText("INV-2");
        f.txtDRnum->setText("DR-1");
        f.cboDeliveryStatus->setCurrentIndex(1);
        // Brings the totals up to date with the quantity set by code above, before a test saves
        // them.
        f.ComputeAll();
        return f;
    }
};

TEST_F(ReceivingSaveTest, SavesNumberHeaderLinesAndClaimsInOneTransaction)
{
    frmcadetail& f = enter();
    testsupport::clickAtCentre(f.cmdSave);
    ASSERT_TRUE(ui::seam::lastMessage());
    EXPECT_EQ(ui::seam::lastMessage()->text, "RR Details has been successfully saved.");
    EXPECT_FALSE(f.isVisible());
    // The amounts follow from the lines: 3,200 less the discount of 50 is 3,150, and 12% VAT on
    // that makes 3,528.
    EXPECT_EQ(rowsOf("SELECT CANum, CAStatus, PONum, supplierID, DeliveryStatusID, TotalCost, Discount, NetCost, IVNum, DRNum "
                     "FROM tbFACAHeader"),
              QStringList({ "RR-26-00001|1|PO-26-00001|S01|2|3200|50|3528|INV-1|DR-1" }));
    // Each sequence is the year followed by a counter, 2026 and 1, then 2026 and 2, which is why
    // the stored counter ends at 2 below.
    EXPECT_EQ(rowsOf("SELECT CASequence, POSequence, Quantity, BackOrder, IsBackorder, RRtype, isManual FROM tbFACADetail "
                     "ORDER BY CASequence"),
              QStringList({ "20261|2026001|7|3|1|1|0", "20262|2026002|2|0|0|2|0" }));
    // The partly received line is marked as taken too, not just the complete one.
    EXPECT_EQ(rowsOf("SELECT POSequence, IsWithCA FROM tbFAPODetail WHERE POSequence IN ('2026001', '2026002') ORDER BY 1"),
              QStringList({ "2026001|1", "2026002|1" }));
    EXPECT_EQ(rowsOf("SELECT IVNum FROM tbFAIVNum ORDER BY IVNum"), QStringList({ "INV-1", "INV-2" }));
    EXPECT_EQ(valueOf("SELECT CASequence FROM tbFALastSequence"), "2");
    EXPECT_EQ(rowsOf("SELECT Remarks FROM tbFAUserLogs WHERE Remarks LIKE 'Added Certification%'"),
              QStringList({ "Added Certification of Acceptance Report : RR-26-00001" }));

    // Edit load, then save again: the same report, lines and flags.
    frmcadetail& g = open("EDIT", "RR-26-00001");
    // Nothing was changed, so this save must replace and not add: still one header, two lines and
    // two invoices. The order lines are already marked by this very report, and that mark must not
    // make the save refuse them.
    testsupport::clickAtCentre(g.cmdSave);
    EXPECT_EQ(ui::seam::lastMessage()->text, "RR Details has been successfully saved.");
    EXPECT_EQ(rowsOf("SELECT CANum, CAStatus, TotalCost, Discount, NetCost FROM tbFACAHeader"),
              QStringList({ "RR-26-00001|1|3200|50|3528" }));
    // Lines are matched by their order line and CASequence is not compared, so the check holds
    // whether or not an edit numbers the lines anew.
    EXPECT_EQ(rowsOf("SELECT POSequence, Quantity, BackOrder, IsBackorder, RRtype FROM tbFACADetail ORDER BY POSequence"),
              QStringList({ "2026001|7|3|1|1", "2026002|2|0|0|2" }));
    EXPECT_EQ(rowsOf("SELECT IVNum FROM tbFAIVNum ORDER BY IVNum"), QStringList({ "INV-1", "INV-2" }));
    EXPECT_EQ(rowsOf("SELECT POSequence, IsWithCA FROM tbFAPODetail WHERE POSequence IN ('2026001', '2026002') ORDER BY 1"),
              QStringList({ "2026001|1", "2026002|1" }));
}

// Long numbers pasted into the header's boxes are held to their columns, so
// the save stores what the boxes show and never refuses a length.
TEST_F(ReceivingSaveTest, PastedNumbersAreHeldToTheirColumnsAndSaved)
{
    frmcadetail& f = enter();
    // 61 characters against a limit of 50. The X at the end would show up if the text were cut
    // from the front.
    const QString pasted = QString(60, QLatin1Char('7')) + "X";
    for (QLineEdit* b : { f.txtDRnum, f.txtIVNum[0], f.txtIVNum[1], f.TXTerfnum, f.txtPRNum }) {
        // insert() adds to the text already there, and enter() has filled three of these boxes, so
        // without clearing them less of the pasted text would fit.
        b->clear();
        b->insert(pasted);
        EXPECT_EQ(b->text(), pasted.left(50)) << b->objectName().toStdString();
    }
    // For these boxes the limit itself is checked, without putting text into them.
    for (QLineEdit* b : { f.txtSupplierID, f.txtReqID, f.txtReqDeptID })
        EXPECT_EQ(b->maxLength(), 20) << b->objectName().toStdString();
    EXPECT_EQ(f.txtItemCode->maxLength(), 30);
    f.cmdSave->click();
    ASSERT_EQ(ui::seam::lastMessage()->text, "RR Details has been successfully saved.");
    const QString kept = pasted.left(50);
    // The header keeps the first invoice box alone, while both boxes get a row of their own in
    // tbFAIVNum.
    EXPECT_EQ(rowsOf("SELECT DRNum, IVNum, ERFNum, PRNum FROM tbFACAHeader"), QStringList({ QStringList(4, kept).join('|') }));
    EXPECT_EQ(rowsOf("SELECT IVNum FROM tbFAIVNum"), QStringList({ kept, kept }));
}

// What people type into a line's "Qty Received": the saved line holds exactly
// what the cell shows, or the save is refused naming the cell (or the order's
// quantity it passes) and nothing is stored.
TEST_F(ReceivingSaveTest, EveryTypedQuantityReceivedIsStoredAsTypedOrRefused)
{
    // Quotes and SQL punctuation, a sign, an overflow, letters, a date, a grouped amount and too
    // many decimals stand beside forms of a plain count such as 2.0 and 010.
    const QStringList typed{ "' \" ; -- % _ \\", "-5", "12345678901234567890", "abc", "02/30/26", "1,234.50",
                             "0.12345", "7.999999", "3", "2.0", "010", "0" };
    QStringList taken;
    for (const QString& value : typed) {
        SCOPED_TRACE(value.toStdString());
        // Each value starts with no report stored and the order line open; otherwise a report
        // saved in an earlier round would still hold the line and its quantity.
        conn().execute("DELETE FROM tbFACADetail");
        conn().execute("DELETE FROM tbFACAHeader");
        conn().execute("DELETE FROM tbFAIVNum");
        conn().execute("UPDATE tbFAPODetail SET IsWithCA = '0' WHERE POSequence = '2026001'");
        // The test tells a refusal at the cell by whether there is any message, so old ones have
        // to go first.
        ui::seam::clearMessages();
        frmcadetail& f = open("ADD");
        f.cmdPostedRR->click();
        pickOrderLine(f, "2026001");
        f.txtIVNum[0]->setText("INV-1");
        f.txtDRnum->setText("DR-1");
        f.cboDeliveryStatus->setCurrentIndex(1);
        f.gridCA->setFocus();
        f.gridCA->setRow(1);
        f.gridCA->setCol(F::cQtyReceived);
        QTest::keyClicks(f.gridCA, value);
        // Return closes the cell's editor, so that the grid takes over the typed text before it is
        // read.
        if (f.gridCA->isEditing())
            QTest::keyClick(f.gridCA->editor(), Qt::Key_Return);
        // Read before the save: the stored figure is compared with what the cell showed, not with
        // what was typed.
        const QString held = f.gridCA->TextMatrix(1, F::cQtyReceived);
        // Refused at the cell, or else by the save.
        if (ui::seam::messages().isEmpty())
            f.cmdSave->click();
        const QString shown = ui::seam::messageTexts().join(" / ");
        if (!shown.contains("RR Details has been successfully saved.")) {
            EXPECT_TRUE(shown.contains("The Qty Received takes") || shown.contains("greater than the quantity ordered")
                        || shown.contains("Quantity of zero"))
                << shown.toStdString();
            EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFACADetail"), "0");
            // A refused save leaves the window open, so it is unloaded before the next value opens
            // it again.
            f.Unload();
            continue;
        }
        taken << value;
        // Comparing amounts and not text lets a stored 2 match a cell that shows 2.0. Reading the
        // cell with at most 4 decimals must not throw either, so a value with more could not pass
        // as rounded.
        const db::Currency stored = db::Currency::parse(valueOf("SELECT Quantity FROM tbFACADetail"));
        EXPECT_NO_THROW(EXPECT_EQ(stored, db::Currency::parse(held, 4, db::Currency::Excess::Refuse)))
            << "the cell held " << held.toStdString();
    }
    // Three of the twelve values pass. 010 counts as ten, exactly the quantity ordered, and 0 is
    // refused although it is a whole number.
    EXPECT_EQ(taken, QStringList({ "3", "2.0", "010" })) << taken.join(" | ").toStdString();
}

// What people type into a manual line's quantity and unit cost:
// the saved line holds exactly what the box held, or the line is refused
// naming the box (or a zero) and nothing is stored.
TEST_F(ReceivingSaveTest, EveryTypedManualLineAmountIsStoredAsTypedOrRefused)
{
    // Lines without an order are allowed for this test; Restored puts the earlier setting back at
    // the end of the scope, also when an assertion leaves early.
    const testsupport::Restored<bool> withoutOrder(gAllowManualRRWithoutPO, true);
    const QStringList typed{ "' \" ; -- % _ \\", "-5", "12345678901234567890", "abc", "02/30/26", "1,234.50",
                             "0.12345", "7.999999", "3", "2.50" };
    struct Box {
        const char* name;
        const char* label;  // as a refusal names it
        const char* column; // in tbFACADetail
    };
    QStringList taken;
    // The labour cost box is open for job orders only.
    for (const Box& box : { Box{ "txtquantity", "Quantity", "Quantity" }, Box{ "txtUnitCost", "Unit Cost", "UnitCost" } }) {
        // The same text can pass in one box and fail in the other: 1,234.50 is taken as a unit
        // cost of 1234.50 but refused as a quantity.
        for (const QString& value : typed) {
            SCOPED_TRACE(std::string(box.name) + " <- " + value.toStdString());
            conn().execute("DELETE FROM tbFACADetail");
            conn().execute("DELETE FROM tbFACAHeader");
            conn().execute("DELETE FROM tbFAIVNum");
            ui::seam::clearMessages();
            frmcadetail& f = open("ADD");
            f.chkIsManual->setChecked(true);
            f.cmdPostedRR->click();
            f.txtItemCode->setText("1");
            f.txtItem->setText("X-RAY MACHINE");
            // Both amounts start out valid and the one under test is overwritten below, so a
            // refusal can come from the typed value alone.
            f.txtquantity->setText("2");
            f.txtUnitCost->setText("100");
            auto* typedBox = f.findChild<QLineEdit*>(box.name);
            ASSERT_NE(typedBox, nullptr);
            typedBox->clear();
            QTest::keyClicks(typedBox, value);
            // The box may drop characters as they are typed: -5 is held as 5 and 02/30/26 as
            // 023026. The saved amount has to match this held text.
            const QString held = typedBox->text();
            f.cmdAdd->click();
            // Row 1 without an item code means that Add refused the line, so there is nothing to
            // save and the message is checked instead.
            if (f.gridCA->TextMatrix(1, F::cItemCode).isEmpty()) {
                const QString shown = ui::seam::messageTexts().join(" / ");
                EXPECT_TRUE(shown.contains(QString("The %1 takes").arg(box.label)) || shown.contains("Unable to add Zero"))
                    << shown.toStdString();
                f.Unload();
                continue;
            }
            f.txtIVNum[0]->setText("INV-1");
            f.txtDRnum->setText("DR-1");
            f.txtRemark->setText("SWEEP");
            f.cboDeliveryStatus->setCurrentIndex(1);
            f.cmdSave->click();
            ASSERT_EQ(ui::seam::lastMessage()->text, "RR Details has been successfully saved.");
            // Notes the box, the typed text and the held text, so that the final list also shows
            // how an accepted value was altered.
            taken << QString(box.name) + " <- " + value + " = " + held;
            const db::Currency stored = db::Currency::parse(valueOf(QString("SELECT %1 FROM tbFACADetail").arg(box.column)));
            EXPECT_NO_THROW(EXPECT_EQ(stored, db::Currency::parse(held, 4, db::Currency::Excess::Refuse)))
                << "the box held " << held.toStdString();
        }
    }
    // What was taken, as the box held it.
    EXPECT_EQ(taken, QStringList({ "txtquantity <- -5 = 5", "txtquantity <- 02/30/26 = 023026", "txtquantity <- 3 = 3",
                                   "txtUnitCost <- -5 = 5", "txtUnitCost <- 02/30/26 = 023026",
                                   "txtUnitCost <- 1,234.50 = 1234.50", "txtUnitCost <- 3 = 3", "txtUnitCost <- 2.50 = 2.50" }))
        << taken.join(" | ").toStdString();
}

// Refusals before the transaction, and failures inside it that leave nothing.
TEST_F(ReceivingSaveTest, RefusedAndFailedSavesStoreNothing)
{
    struct Case {
        const char* what;
        // Changes one thing in the valid report from enter(), either in the window or in the
        // database as another workstation might.
        std::function<void(frmcadetail&)> spoil;
        // The full text expected, except that one ending in a semicolon and a space is compared as
        // the beginning of the message.
        const char* message;
    } cases[] = {
        { "no invoice", [](frmcadetail& f) { f.txtIVNum[0]->clear(); }, "Invoice Number not filled up." },
        { "no status", [](frmcadetail& f) { f.cboDeliveryStatus->setCurrentIndex(-1); }, "Select Delivery Status." },
        { "received 0.00", [](frmcadetail& f) { f.gridCA->setTextMatrix(1, F::cQtyReceived, "0.00"); },
          "Invalid quantity received entered. It should be greater than zero (0)." },
        { "over-receipt", [](frmcadetail& f) { f.gridCA->setTextMatrix(2, F::cQtyReceived, "3"); },
          "The quantity received is greater than the quantity ordered." },
        // Numbers the window cannot take: refused with the cell or box named,
        // before anything is written.
        { "negative received", [](frmcadetail& f) { f.gridCA->setTextMatrix(1, F::cQtyReceived, "-3"); },
          "The Qty Received of X-RAY MACHINE takes a whole number from 0 to 2,147,483,647; \"-3\" is negative." },
        { "part of a unit received", [](frmcadetail& f) { f.gridCA->setTextMatrix(1, F::cQtyReceived, "1.5"); },
          "The Qty Received of X-RAY MACHINE takes a whole number from 0 to 2,147,483,647; \"1.5\" is not a whole number." },
        { "20-digit unit cost", [](frmcadetail& f) { f.gridCA->setTextMatrix(1, F::cUnitCost, "12345678901234567890"); },
          "The Unit Cost of X-RAY MACHINE takes an amount from 0 to 99,999,999,999.9999 with at most 4 decimals; "
          "\"12345678901234567890\" is beyond that range." },
        { "VAT beyond 100%", [](frmcadetail& f) { f.txtVATPerc->setText("150"); },
          "The VAT percentage takes a percentage from 0 to 100; \"150\" is beyond that range." },
        { "discount beyond 100%", [](frmcadetail& f) { f.txtDiscPerc->setText("-5"); },
          "The discount percentage takes a percentage from 0 to 100; \"-5\" is negative." },
        { "fixed discount beyond the total",
          [](frmcadetail& f) {
              f.ChkIsFixed->setChecked(true);
              // The total is 3,200, so this discount takes the net far below zero, and the refusal
              // names the Net Cost and not the discount box.
              f.txtFixedDisc->setText("100000000");
          },
          "The Net Cost takes an amount from 0 to 99,999,999,999.9999 with at most 4 decimals; " },
        { "line taken meanwhile",
          [this](frmcadetail&) {
              // The flag and a line on report OTHER are set together, as a report saved on another
              // workstation would leave them.
              conn().execute("UPDATE tbFAPODetail SET IsWithCA = '1' WHERE POSequence = '2026002'");
              conn().execute("INSERT INTO tbFACAHeader (CANum, CAStatus, PONum) VALUES ('OTHER', '1', 'PO-26-00001')");
              conn().execute("INSERT INTO tbFACADetail (CASequence, CANum, POSequence, ItemID, Quantity) "
                             "VALUES ('X1', 'OTHER', '2026002', '2', 3)");
          },
          "SYRINGE of PO # PO-26-00001 is no longer open for receiving: another receiving report took it or the order is no "
          "longer posted. Nothing was saved." },
        { "received elsewhere since the list was read",
          [this](frmcadetail&) {
              // IsWithCA stays 0 here, so the line still looks open and the refusal has to come
              // from the quantities: 10 ordered less 5 on OTHER leaves 5, and the window asks for
              // 7.
              conn().execute("INSERT INTO tbFACAHeader (CANum, CAStatus, PONum) VALUES ('OTHER', '1', 'PO-26-00001')");
              conn().execute("INSERT INTO tbFACADetail (CASequence, CANum, POSequence, ItemID, Quantity) "
                             "VALUES ('X1', 'OTHER', '2026001', '1', 5)");
          },
          "Only 5 of X-RAY MACHINE of PO # PO-26-00001 is still owed after the other receiving reports; 7 cannot be received. "
          "Nothing was saved." },
        { "order unposted", [this](frmcadetail&) { conn().execute("UPDATE tbFAPOHeader SET POStatus = '1' WHERE PONum = 'PO-26-00001'"); },
          "X-RAY MACHINE of PO # PO-26-00001 is no longer open for receiving: another receiving report took it or the order is "
          "no longer posted. Nothing was saved." },
    };
    for (const Case& c : cases) {
        // Undoes what the case before may have changed in the database: both lines open, the order
        // posted again with status 3, and report OTHER gone.
        conn().execute("UPDATE tbFAPODetail SET IsWithCA = '0' WHERE POSequence IN ('2026001', '2026002')");
        conn().execute("UPDATE tbFAPOHeader SET POStatus = '3' WHERE PONum = 'PO-26-00001'");
        conn().execute("DELETE FROM tbFACADetail WHERE CANum = 'OTHER'");
        conn().execute("DELETE FROM tbFACAHeader WHERE CANum = 'OTHER'");
        frmcadetail& f = enter();
        // Runs after the window has read the order, so a case that changes the database is caught
        // by the save's own check and not while the lines are picked.
        c.spoil(f);
        ui::seam::clearMessages();
        testsupport::clickAtCentre(f.cmdSave);
        ASSERT_TRUE(ui::seam::lastMessage()) << c.what;
        const QString message = QString::fromUtf8(c.message);
        if (message.endsWith("; ")) // the figure itself follows
            EXPECT_TRUE(ui::seam::lastMessage()->text.startsWith(message)) << ui::seam::lastMessage()->text.toStdString();
        else
            EXPECT_EQ(ui::seam::lastMessage()->text, message) << c.what;
        EXPECT_TRUE(f.isVisible()) << c.what;
        // The box must still say NEW; a number drawn inside the failed transaction may not stay in
        // the window.
        EXPECT_EQ(f.txtCANum->text(), "NEW") << c.what;
        // OTHER is left out of the counts because some cases insert it themselves.
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFACAHeader WHERE CANum <> 'OTHER'"), "0") << c.what;
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFACADetail WHERE CANum <> 'OTHER'"), "0") << c.what;
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAIVNum"), "0") << c.what;
        // The counters are back where they were, the line sequence at 0 and the RECEIVE series at
        // 1, so a failed save uses up no numbers.
        EXPECT_EQ(valueOf("SELECT CASequence FROM tbFALastSequence"), "0") << c.what;
        EXPECT_EQ(valueOf("SELECT series FROM tbFALastTransNum WHERE TransName = 'RECEIVE'"), "1") << c.what;
        // The answer is set beforehand, for a question that unloading an unsaved report may raise.
        ui::seam::answer(ui::vbYes);
        f.Unload();
    }
}

// A report edited on another workstation since this window loaded it is not
// saved over; the window keeps what was typed.
TEST_F(ReceivingSaveTest, AnEditSavedElsewhereSinceLoadingIsRefused)
{
    testsupport::clickAtCentre(enter().cmdSave);
    frmcadetail& g = open("EDIT", "RR-26-00001");
    g.txtRemark->setText("TWO BOXES DENTED");
    {
        // Stands for the second workstation, with a connection and transaction of its own. It
        // claims the report's version before changing the row, and g, loaded earlier, is out of
        // date from then on.
        auto other = database().openAnother();
        db::Transaction t(*other);
        docversion::claim(*other, docversion::kReceiving, "RR-26-00001", 0);
        other->execute("UPDATE tbFACAHeader SET Remarks = 'CHECKED' WHERE CANum = 'RR-26-00001'");
        t.commit();
    }
    ui::seam::clearMessages();
    testsupport::clickAtCentre(g.cmdSave);
    // The whole list is compared, so the refusal must be the one message shown.
    EXPECT_EQ(ui::seam::messageTexts(),
              QStringList({ "Receiving report RR-26-00001 was changed on another workstation since you opened it. Your changes "
                            "were not saved; close it and open it again to see the other changes." }));
    EXPECT_TRUE(g.isVisible());
    EXPECT_EQ(g.txtRemark->text(), "TWO BOXES DENTED");
    EXPECT_EQ(valueOf("SELECT Remarks FROM tbFACAHeader WHERE CANum = 'RR-26-00001'"), "CHECKED");
    // Both lines are still there, so the refused save did not get as far as removing the old ones.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFACADetail"), "2");
}

// A job order received by hand marks its repair received on the report.
TEST_F(ReceivingSaveTest, AManualJobOrderMarksItsRepair)
{
    conn().execute("INSERT INTO tbFAAssetRepair (Serial, PropNum, RepairType, Posted) VALUES ('7', 'PN-0001', '1', 1)");
    // Repair 8 is there for comparison: nothing on the report refers to it, so it must stay as it
    // is.
    conn().execute("INSERT INTO tbFAAssetRepair (Serial, PropNum, RepairType, Posted) VALUES ('8', 'PN-0002', '1', 1)");
    frmcadetail& f = open("ADD");
    f.comboTrans->setCurrentText("JOB ORDER");
    f.chkIsManual->setChecked(true);
    testsupport::clickAtCentre(f.cmdPostedRR);
    f.txtPONum->setText("JO-26-00001");
    // Ties the report to the repair with serial 7, the one expected to be marked below.
    f.TXTerfnum->setText("7");
    f.txtItemCode->setText("1");
    f.txtItem->setText("X-RAY MACHINE");
    f.txtquantity->setText("1");
    // A unit cost of zero is accepted here, where the line carries a labour cost of 1500.
    f.txtUnitCost->setText("0");
    f.txtLaborcost->setText("1500");
    testsupport::clickAtCentre(f.cmdAdd);
    ASSERT_EQ(f.gridCA->Rows(), 3);
    f.txtIVNum[0]->setText("INV-5");
    f.cboDeliveryStatus->setCurrentIndex(0);
    testsupport::clickAtCentre(f.cmdSave);
    EXPECT_EQ(ui::seam::lastMessage()->text, "Job Order Details has been successfully saved.");
    // The repair gets the order number and the new report number, each with its flag set to 1. The
    // nulls of repair 8 show that the update keeps to the serial entered.
    EXPECT_EQ(rowsOf("SELECT Serial, po, post_po, RR, POST_RR FROM tbFAAssetRepair ORDER BY Serial"),
              QStringList({ "7|JO-26-00001|1|RR-26-00001|1", "8|<null>|<null>|<null>|<null>" }));
    EXPECT_EQ(rowsOf("SELECT RRtype, isManual, TempLaborCost FROM tbFACADetail"), QStringList({ "3|1|1500" }));
}

// The back-order list asks first when the header is incomplete; No keeps it closed.
TEST_F(ReceivingSaveTest, BackOrdersAskForTheMissingHeaderFirst)
{
    frmcadetail& f = open("ADD");
    testsupport::clickAtCentre(f.cmdPostedRR);
    // The answer has to be set before the click, because the question comes up while the click is
    // being handled.
    ui::seam::answer(ui::vbNo);
    testsupport::clickAtCentre(f.cmdBO);
    ASSERT_TRUE(ui::seam::lastMessage());
    // Just the beginning is compared, up to the missing invoice number, which heads the list of
    // what is needed.
    EXPECT_TRUE(ui::seam::lastMessage()->text.startsWith("Either one of the following is needed to enter.\r\n\r\n(a) No Invoice Number."));
    EXPECT_FALSE(ui::seam::modalsShown().contains("frmBOList"));
    // BackOrder is 1 after the click even though the list itself was not opened.
    EXPECT_EQ(f.BackOrder, "1");
}

} // namespace
