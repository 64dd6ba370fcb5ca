// The order entry window: opening, the type choice, the grids and their
// amounts, the save and its refusals, the re-save of an order.
#include "db/dberror.h"
#include "db/retry.h"
#include "foundation/openers.h"
#include "procurement/order_fixture.h"
#include "support/openers_stub.h"
#include "procurement/orders/order_data.h"
#include "support/procedure_spy.h"

#include <QGroupBox>

namespace {

using P = frmPODetail;

TEST_F(OrderTest, OpensForANewOrderAndChoosingTheTypeOpensTheEntry)
{
    frmPODetail& f = openNew();
    EXPECT_EQ(f.txtPONum->text(), "NEW");
    EXPECT_FALSE(f.txtPONum->isEnabled());
    EXPECT_EQ(f.txtSupplierID->maxLength(), 20); // at most its column, so the save never refuses a length
    EXPECT_EQ(f.txtDiscount->text(), "0");
    EXPECT_EQ(f.comboTrans->currentText(), "<Choose Order Type>");
    EXPECT_FALSE(f.chkIsManualPO->isChecked());
    for (QGroupBox* b : { f.Frame1, f.Frame2, f.Frame3, f.frmFooter })
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(f.Frame2->isVisible());
    EXPECT_FALSE(f.cmdSave->isVisible());
    EXPECT_EQ(f.cboTerm->count(), 2);
    EXPECT_EQ(f.cboTerm->itemText(1), "NET 30 DAYS" + kBlanks + "130");
    // Opened at its size, the type choice stands at the top at its own height.
    f.resize(1100, 780);
    testsupport::settle();
    EXPECT_LE(f.frameButtons->geometry().top(), 20);
    EXPECT_LE(f.frameButtons->height(), f.frameButtons->sizeHint().height() + 10);
    EXPECT_LE(f.comboTrans->mapTo(&f, QPoint(0, 0)).y(), f.frameButtons->sizeHint().height());
    picture(&f, "frmPODetail-type.png");

    f.comboTrans->setCurrentIndex(2); // "JOB ORDER" runs Proceed Entry at once
    EXPECT_EQ(f.cmdRIV->text(), "Asset Repair");
    EXPECT_TRUE(f.Frame2->isVisible());
    EXPECT_TRUE(f.cmdSave->isVisible());
    EXPECT_FALSE(f.comboTrans->isEnabled());
    EXPECT_FALSE(f.cmdPostedRR->isEnabled());
    EXPECT_TRUE(f.gridPOFree->ColumnLocked(P::fLabor) == false); // a job order takes a free item's labour
    testsupport::clickAtCentre(f.cmdReset);
    EXPECT_FALSE(f.Frame2->isVisible());
    EXPECT_TRUE(f.comboTrans->isEnabled());
    f.comboTrans->setCurrentIndex(1);
    EXPECT_EQ(f.cmdRIV->text(), "Purchase Requisitions");
    EXPECT_TRUE(f.gridPOFree->ColumnLocked(P::fLabor));
    EXPECT_TRUE(f.gridPO->ColumnLocked(P::cItemID)); // lines of a purchase order come from requisitions
    EXPECT_TRUE(f.cmdRIV->isEnabled());

    // Manual entry: no picker, item and PR # typed.
    testsupport::clickAtCentre(f.cmdReset);
    f.chkIsManualPO->setChecked(true);
    testsupport::clickAtCentre(f.cmdPostedRR); // still "<Choose Order Type>": nothing happens
    EXPECT_FALSE(f.Frame2->isVisible());
    f.comboTrans->setCurrentIndex(1);
    EXPECT_FALSE(f.cmdRIV->isEnabled());
    EXPECT_FALSE(f.gridPO->ColumnLocked(P::cItemID));
    EXPECT_TRUE(f.gridPO->ColumnBrowse(P::cItemID));
    EXPECT_FALSE(f.gridPO->ColumnLocked(P::cRIVNum));
    f.txtRemark->setFocus();
    QTest::keyClicks(f.txtRemark, "Bob's order");
    EXPECT_EQ(f.txtRemark->toPlainText(), "Bob`s order");
    picture(&f, "frmPODetail-entry.png");
}

// The department a line takes from the one before is this order's: the
// next order's first line starts without one.
TEST_F(OrderTest, TheNextOrderDoesNotTakeTheDepartmentOfTheLastOne)
{
    frmPODetail& f = openNew();
    f.chkIsManualPO->setChecked(true);
    header(f, 1);
    typeCell(f.gridPO, 1, P::cDeptID, "D02");
    ASSERT_EQ(f.gridPO->GetText(1, P::cDept), "PHARMACY");

    frmPODetail& next = openNew();
    ASSERT_EQ(&next, &f); // the same window, opened again
    next.chkIsManualPO->setChecked(true);
    header(next, 1);
    testsupport::answerNextPick("X-RAY MACHINE");
    typeCell(next.gridPO, 1, P::cItemID, "x-ray");
    ASSERT_EQ(next.gridPO->GetText(1, P::cItem), "X-RAY MACHINE");
    EXPECT_EQ(next.gridPO->GetText(1, P::cDeptID), "");
    EXPECT_EQ(next.gridPO->GetText(1, P::cDept), "");
}

// Typed entries complete a line: the item with its labour cost and the
// remembered department; quantities are whole; the amounts follow.
TEST_F(OrderTest, GridEntryFillsTheLineAndComputesItsAmounts)
{
    frmPODetail& f = openNew();
    f.chkIsManualPO->setChecked(true);
    header(f, 1);
    ctlGrid* g = f.gridPO;
    typeCell(g, 1, P::cDeptID, "D02");
    EXPECT_EQ(g->GetText(1, P::cDeptID), "D02");
    EXPECT_EQ(g->GetText(1, P::cDept), "PHARMACY");
    testsupport::answerNextPick("X-RAY MACHINE");
    typeCell(g, 1, P::cItemID, "x-ray");
    EXPECT_EQ(g->GetText(1, P::cItemID), "1");
    EXPECT_EQ(g->GetText(1, P::cItem), "X-RAY MACHINE");
    EXPECT_EQ(g->GetText(1, P::cSpec), "500mA");
    EXPECT_EQ(g->GetText(1, P::cUnitCost), "100,000.00");
    EXPECT_EQ(g->GetText(1, P::cLabor), "2,500.00");
    EXPECT_EQ(g->GetText(1, P::cQty), "1");
    EXPECT_EQ(g->GetText(1, P::cUom), "UNIT");
    EXPECT_EQ(g->GetText(1, P::cRRType), "1");
    EXPECT_EQ(g->GetText(1, P::cDept), "PHARMACY"); // the department typed before

    // A quantity is a whole count: a decimal, a negative or letters are
    // refused with a message naming the column, never cut or read as 0.
    for (const char* typed : { "2.9", "-2", "abc" }) {
        ui::seam::clearMessages();
        typeCell(g, 1, P::cQty, typed);
        ASSERT_EQ(ui::seam::messages().size(), 1) << typed;
        EXPECT_TRUE(ui::seam::messages()[0].text.startsWith("The Quantity takes a whole number from 0 to 2,147,483,647; "))
            << ui::seam::messages()[0].text.toStdString();
        QTest::keyClick(g->txtEntry, Qt::Key_Escape);
        EXPECT_EQ(g->GetText(1, P::cQty), "1");
    }
    EXPECT_EQ(g->GetText(1, P::cTotal), "102,500.00");

    typeCell(g, 1, P::cQty, "3");
    typeCell(g, 1, P::cUnitCost, "100");
    typeCell(g, 1, P::cLabor, "50");
    typeCell(g, 1, P::cDiscount, "20");
    EXPECT_EQ(g->GetText(1, P::cTotal), "350.00");
    EXPECT_EQ(g->GetText(1, P::cNet), "330.00");
    EXPECT_EQ(f.txtTotalCost->text(), "350");
    EXPECT_EQ(f.txtNetCost->text(), "330");
    EXPECT_EQ(f.txtDiscount->text(), "20");

    // A money cell that is no number is refused with a message.
    ui::seam::clearMessages();
    typeCell(g, 1, P::cUnitCost, "5-3");
    EXPECT_EQ(ui::seam::messageTexts(),
              QStringList{ "The Unit Cost takes an amount from 0.0000 to 99,999,999,999.9999 with at most 4 decimals; "
                           "\"5-3\" is not a number in that form." });
    EXPECT_EQ(g->GetText(1, P::cUnitCost), "100.00");
    QTest::keyClick(g->txtEntry, Qt::Key_Escape);
    // A negative cost, labour or discount is refused too, and the cell keeps its amount.
    for (const int col : { P::cUnitCost, P::cLabor, P::cDiscount }) {
        const QString before = g->GetText(1, col);
        ui::seam::clearMessages();
        typeCell(g, 1, col, "-5");
        ASSERT_EQ(ui::seam::messages().size(), 1) << col;
        EXPECT_TRUE(ui::seam::messages()[0].text.endsWith("; \"-5\" is negative.")) << ui::seam::messages()[0].text.toStdString();
        QTest::keyClick(g->txtEntry, Qt::Key_Escape);
        EXPECT_EQ(g->GetText(1, col), before) << col;
    }

    // Free items: net is quantity x cost, labour or not.
    ctlGrid* fr = f.gridPOFree;
    testsupport::answerNextPick("GLOVES");
    typeCell(fr, 1, P::fItemID, "glo");
    EXPECT_EQ(fr->GetText(1, P::fItem), "GLOVES");
    EXPECT_EQ(fr->GetText(1, P::fUom), "BOX");
    EXPECT_EQ(fr->GetText(1, P::fRRType), "2");
    typeCell(fr, 1, P::fQty, "2");
    EXPECT_EQ(fr->GetText(1, P::fNet), "20.00");
    EXPECT_EQ(f.txtFreeGoods->text(), "20");
    typeCell(fr, 1, P::fUomID, "9");
    EXPECT_EQ(fr->GetText(1, P::fUomID), "");
    EXPECT_EQ(fr->GetText(1, P::fUom), "");
}

TEST_F(OrderTest, SavedOrderNumbersWithAndWithoutTheJobOrderSeries)
{
    struct Case {
        bool separate;
        int type;
        const char* expected;
    } cases[] = {
        { false, 1, "PO-26-00001" },
        { false, 2, "PO-26-00002" }, // purchase and job orders share the series
        { true, 2, "JO00001" },
        { true, 1, "PO00003" },
    };
    for (const Case& c : cases) {
        gSeparateJobOrderSeries = c.separate;
        frmPODetail& f = openNew();
        header(f, c.type);
        putLine(f, 1, "4", "2", "250.00");
        ui::seam::clearMessages();
        save(f);
        EXPECT_EQ(ui::seam::messageTexts().last(), "PO successfully saved.") << c.expected;
        EXPECT_EQ(valueOf("SELECT POType FROM tbFAPOHeader WHERE PONum = ?", { c.expected }), QString::number(c.type))
            << c.expected;
        EXPECT_FALSE(f.isVisible());
    }
    EXPECT_EQ(rowsOf("SELECT PONum, PODate, SupplierID, TermsID, Terms, TotalCost, Discount, NetCost, IsManual, POStatus, UserID "
                     "FROM tbFAPOHeader WHERE PONum = 'PO-26-00001'"),
              QStringList({ "PO-26-00001|2026-12-21|S1|01|CASH" + kBlanks + "01|500|0|500|0|1|E001" }));
    EXPECT_EQ(rowsOf("SELECT POSequence, ItemID, Quantity, UnitCost, IsFree, IsWithCA, LaborCost FROM tbFAPODetail ORDER BY PONum"),
              QStringList({ "20263|4|2|250|0|0|0", "20261|4|2|250|0|0|0", "20262|4|2|250|0|0|0", "20264|4|2|250|0|0|0" }));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks LIKE 'Saved Purchase Order : %'"), "4");
    EXPECT_EQ(gRIVCheckFlag, "0"); // the main window stops looking for lines waiting for an order
}

// The main window's pending-requisition check after a save fails: said once,
// the order stays saved and the window closes as after any save.
TEST_F(OrderTest, AFailingPendingCheckAfterASaveIsShownAndTheOrderStands)
{
    testsupport::CommandStub poll(QStringLiteral("mdiRidovAdedu.tmrCheckRIV_Timer"),
                                  [] { throw db::DbError(QStringLiteral("server went away")); });
    frmPODetail& f = openNew();
    header(f, 1);
    putLine(f, 1, "4", "2", "250.00");
    ui::seam::clearMessages();
    save(f);
    EXPECT_EQ(ui::seam::messageTexts(), (QStringList{ "Do you want to save the PO now?", "PO successfully saved.",
                                                      "server went away" }));
    EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbCritical);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAPOHeader"), "1");
}

// Totals read grouped amounts, count blank cells as 0 and round to the cent;
// the pending check colours lines that name an item without quantity or cost.
TEST_F(OrderTest, TotalsAndThePendingCheck)
{
    frmPODetail& f = openNew();
    header(f, 1);
    ctlGrid* g = f.gridPO;
    g->setRows(4);
    g->SetText(1, P::cTotal, "1,234.50");
    g->SetText(2, P::cTotal, "100");
    EXPECT_EQ(f.Compute_TotalCost(), db::Currency::parse("1334.5"));
    EXPECT_EQ(g->GetText(3, P::cTotal), "0"); // the blank entry row's cell
    g->SetText(1, P::cDiscount, "0.125");
    EXPECT_EQ(f.Compute_Discount(), db::Currency::parse("0.13"));

    putLine(f, 1, "4", "0", "250.00");
    putLine(f, 2, "1", "1", "100.00");
    f.txtNetCost->setText("");
    f.txtFreeGoods->setText("");
    EXPECT_TRUE(f.chk_gridPO_pending()); // nothing to pay
    EXPECT_EQ(g->grdGrid->CellBackColor(1, P::cItem), QColor(255, 128, 128));
    EXPECT_EQ(g->grdGrid->CellBackColor(2, P::cItem), QColor(255, 255, 255));
    f.txtNetCost->setText("100");
    EXPECT_FALSE(f.chk_gridPO_pending()); // a marked line alone does not make it pending
    g->SetText(1, P::cQty, "1");
    f.chk_gridPO_pending();
    EXPECT_EQ(g->grdGrid->CellBackColor(1, P::cItem), QColor(255, 255, 255));
}

// Close asks while the order still has nothing to pay; the close box and
// Escape close as the user expects; nothing is saved.
TEST_F(OrderTest, ClosingAPendingOrderAsksFirst)
{
    frmPODetail& f = openNew();
    header(f, 1);
    putLine(f, 1, "4", "0", "250.00");
    ui::seam::answer(ui::vbNo);
    testsupport::clickAtCentre(f.cmdClose);
    EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "There is a pending PO. Do you want to close it now?" });
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.gridPO->GetText(1, P::cItemID), "4");
    ui::seam::answer(ui::vbYes);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    // A complete order closes without a question, and so does the close box.
    frmPODetail& g = openNew();
    header(g, 1);
    putLine(g, 1, "4", "2", "250.00");
    ui::seam::clearMessages();
    testsupport::clickAtCentre(g.cmdClose);
    EXPECT_FALSE(g.isVisible());
    frmPODetail& h = openNew();
    header(h, 1);
    putLine(h, 1, "4", "0", "250.00");
    h.close();
    EXPECT_FALSE(h.isVisible());
    EXPECT_TRUE(ui::seam::messageTexts().isEmpty());
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAPOHeader"), "0");
}

// Each refusal before the save, in the order the save checks them; none
// writes anything.
TEST_F(OrderTest, SaveRefusalsComeInOrderAndWriteNothing)
{
    struct Case {
        const char* what;
        std::function<void(frmPODetail&)> spoil;
        QStringList messages;
    } cases[] = {
        { "no terms", [](frmPODetail& f) { f.cboTerm->setCurrentIndex(-1); },
          { "Cannot process undone PO. Incomplete entry: choose the Terms." } },
        { "no supplier", [](frmPODetail& f) { f.txtSupplierID->setText("  "); },
          { "Cannot process undone PO. Incomplete entry: enter the Supplier." } },
        { "nothing to pay", [this](frmPODetail& f) { putLine(f, 1, "4", "0", "250.00"); },
          { "There are stil pending PO to be processed." } },
        { "answered No", [](frmPODetail&) { ui::seam::answer(ui::vbNo); }, { "Do you want to save the PO now?", "PO no yet saved." } },
        { "discount equals total",
          [](frmPODetail& f) {
              f.gridPO->SetText(1, P::cDiscount, "500.00");
              f.ComputeLine(1);
              f.ShowTotals();
              f.txtNetCost->setText("1");
          },
          { "Do you want to save the PO now?", "Invalid discount. Please enter discount lesser than the total amount.",
            "PO no yet saved. Please complete the needed data before saving." } },
        { "blank item",
          [this](frmPODetail& f) {
              putLine(f, 2, "4", "1", "10.00");
              f.gridPO->SetText(1, P::cItemID, "");
              f.gridPO->setRows(4);
          },
          { "Do you want to save the PO now?", "Item in row 1 is left blank.",
            "PO no yet saved. Please complete the needed data before saving." } },
    };
    for (const Case& c : cases) {
        frmPODetail& f = openNew();
        header(f, 1);
        putLine(f, 1, "4", "2", "250.00");
        c.spoil(f);
        ui::seam::clearMessages();
        ui::seam::answer(ui::vbYes);
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::messageTexts(), c.messages) << c.what;
        EXPECT_TRUE(f.isVisible()) << c.what;
        EXPECT_EQ(f.txtPONum->text(), "NEW") << c.what;
        ui::seam::reset();
    }
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAPOHeader"), "0");
    EXPECT_EQ(valueOf("SELECT series FROM tbFALastTransNum WHERE TransName = 'ORDER'"), "1"); // no number drawn
}

// The completeness test inside the transaction keeps the number drawn.
TEST_F(OrderTest, IncompleteOrderUsesUpItsNumber)
{
    frmPODetail& f = openNew();
    header(f, 1);
    putLine(f, 1, "4", "2", "250.00");
    f.gridPO->setRows(1); // no line row left
    ui::seam::answer(ui::vbYes);
    testsupport::clickAtCentre(f.cmdSave);
    const auto m = ui::seam::messages();
    ASSERT_GE(m.size(), 2);
    EXPECT_EQ(m[1].text, "Either one of the following has occured.\n\n(a) Incomplete entry.\n(b) There is a pending entry.\n"
                         "(c) No PO details to save.");
    EXPECT_EQ(m[1].icon, ui::vbCritical);
    EXPECT_EQ(m[1].title, "Error Description");
    EXPECT_EQ(f.txtPONum->text(), "PO-26-00001");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAPOHeader"), "0");
    f.gridPO->setRows(2);
    putLine(f, 1, "4", "2", "250.00");
    save(f);
    EXPECT_EQ(valueOf("SELECT PONum FROM tbFAPOHeader"), "PO-26-00002");
}

TEST_F(OrderTest, AFailingFreeItemUndoesTheWholeSave)
{
    frmPODetail& f = openNew();
    header(f, 1);
    putLine(f, 1, "1", "2", "100,000.00", "20261", "PRS-1");
    f.gridPOFree->SetText(1, P::fItemID, "9");
    f.gridPOFree->SetText(1, P::fQty, "1");
    const db::Procedure real = *db::ProcedureRegistry::find("spFA_SavePODetail");
    testsupport::ProcedureSpy spy("spFA_SavePODetail"); // puts the procedure back afterwards
    db::ProcedureRegistry::add("spFA_SavePODetail", [real](db::Connection& c, const db::ProcArgs& a) -> db::Recordset {
        if (a.trimmed(10) == "1")
            throw db::DbError("the free item cannot be stored");
        return real(c, a);
    });
    ui::seam::answer(ui::vbYes);
    testsupport::clickAtCentre(f.cmdSave);
    EXPECT_EQ(ui::seam::messageTexts(),
              QStringList({ "Do you want to save the PO now?", "ERROR: the free item cannot be stored",
                            "PO no yet saved. Please complete the needed data before saving." }));
    EXPECT_EQ(f.txtPONum->text(), "NEW");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAPOHeader"), "0");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAPODetail"), "0");
    EXPECT_EQ(valueOf("SELECT IsWithPO FROM tbFARIVDetail WHERE RIVSequence = '20261'"), "0");
    EXPECT_EQ(valueOf("SELECT series FROM tbFALastTransNum WHERE TransName = 'ORDER'"), "1");
    EXPECT_EQ(valueOf("SELECT POSequence FROM tbFALastSequence"), "0");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks LIKE 'Saved Purchase Order%'"), "0");
}

// A save that another workstation's transaction met (a deadlock) is run
// again from the start; when every attempt meets one, the user is told to
// try again, never the engine's words, and nothing is kept.
TEST_F(OrderTest, ASaveMetByAnotherWorkstationIsRunAgain)
{
    const QString seriesBefore = valueOf("SELECT series FROM tbFALastTransNum WHERE TransName = 'ORDER'");
    for (const bool always : { false, true }) {
        SCOPED_TRACE(always ? "every attempt deadlocks" : "the first attempt deadlocks");
        conn().execute("DELETE FROM tbFAPODetail");
        conn().execute("DELETE FROM tbFAPOHeader");
        conn().execute("UPDATE tbFARIVDetail SET IsWithPO = 0 WHERE RIVSequence = '20261'");
        ui::seam::reset();
        frmPODetail& f = openNew();
        header(f, 1);
        putLine(f, 1, "1", "2", "100,000.00", "20261", "PRS-1");
        const db::Procedure real = *db::ProcedureRegistry::find("spFA_SavePODetail");
        testsupport::ProcedureSpy spy("spFA_SavePODetail"); // puts the procedure back afterwards
        int calls = 0;
        db::ProcedureRegistry::add("spFA_SavePODetail", [&, real](db::Connection& c, const db::ProcArgs& a) -> db::Recordset {
            if (always || calls++ == 0)
                throw db::DbError("ERROR: deadlock detected", {}, db::ErrorKind::Retry, "40P01");
            return real(c, a);
        });
        ui::seam::answer(ui::vbYes);
        testsupport::clickAtCentre(f.cmdSave);
        if (always) {
            EXPECT_EQ(ui::seam::messageTexts(),
                      QStringList({ "Do you want to save the PO now?", "ERROR: " + db::retriesSpentMessage(),
                                    "PO no yet saved. Please complete the needed data before saving." }));
            EXPECT_EQ(f.txtPONum->text(), "NEW");
            EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAPOHeader"), "0");
        } else {
            EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "Do you want to save the PO now?", "PO successfully saved." }));
            EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAPOHeader"), "1");
            EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAPODetail"), "1");
            EXPECT_EQ(valueOf("SELECT series FROM tbFALastTransNum WHERE TransName = 'ORDER'"),
                      QString::number(seriesBefore.toLongLong() + 1));
        }
    }
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks LIKE 'Saved Purchase Order%'"), "1");
}

// A requisition line taken by another order since it was picked rolls the
// save back.
TEST_F(OrderTest, ALineAnotherOrderTookMeanwhileRefusesTheSave)
{
    frmPODetail& f = openNew();
    header(f, 1);
    putLine(f, 1, "4", "2", "100.00", "20262", "PRS-1");
    putLine(f, 2, "1", "1", "100,000.00", "20261", "PRS-1");
    {
        // Another workstation saves an order with the X-ray meanwhile.
        std::unique_ptr<db::Connection> other = database().openAnother();
        db::Transaction t(*other);
        EXPECT_TRUE(orders::takeRequisitionLine(*other, "20261"));
        EXPECT_FALSE(orders::takeRequisitionLine(*other, "20261")); // held now
        t.commit();
    }
    ui::seam::answer(ui::vbYes);
    testsupport::clickAtCentre(f.cmdSave);
    const auto m = ui::seam::messages();
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[1].text, "You can no longer add item X-RAY MACHINE because it was already added.");
    EXPECT_EQ(m[1].icon, ui::vbCritical);
    EXPECT_EQ(f.txtPONum->text(), "NEW");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAPOHeader"), "0");
    EXPECT_EQ(valueOf("SELECT IsWithPO FROM tbFARIVDetail WHERE RIVSequence = '20262'"), "0");
}

} // namespace
