/*
 * Checks purchase returns from entry to cancellation: which received lines are offered, how a
 * return is numbered and saved, what posting does to stock and the stock card, and what cancelling
 * gives back. Some tests drive the list and entry forms as a user would, others call the stock
 * functions inside their own transactions, and both then read the tables to see what was kept. The
 * fixture seeds receiving reports, and returns draw on the quantities of the posted ones. A return
 * has to be saved before it can be posted, and a test that works through the list opens it after
 * saving, then selects the row before pressing a toolbar button. Refusals come back as exceptions
 * whose text is compared word for word.
 */
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/dberror.h"
#include "db/retry.h"
#include "foundation/numberseries.h"
#include "foundation/openers.h"
#include "procurement/receiving/receiving_posting.h"
#include "lookups/ctlGrid.h"
#include "stock/frmRetDetail.h"
#include "stock/frmRetHeader.h"
#include "stock/purchase_return_data.h"
#include "stock/stockdocs_fixture.h"
#include "support/reopen.h"
#include "support/scoped.h"
#include "support/search_window.h"
#include "ui/msgbox.h"
#include "ui/seam.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>

namespace {

// Seeds the receiving reports the tests return from and wraps the repeated steps. Tests share the
// connection and the single frmRetHeader instance, so the form is released after each one.
class PurchaseReturnTest : public StockDocsTest {
protected:
    void SetUp() override
    {
        // The base runs first because the inserts below need its connection and its supplier and
        // items.
        StockDocsTest::SetUp();
        // A posted receiving report of invoice INV-7: two materials lines and
        // a fixed asset (not returned here); an open report of the same
        // invoice, whose lines are not offered.
        conn().execute("INSERT INTO tbFAMaster (ItemCode, Item, ItemType, Active, UnitCost) VALUES ('F1', 'Bed', '1', 1, 900)");
        // Status 3 is a posted report and 1 an open one. The received quantities set the limits
        // used throughout: at most 5 of A100 and 4 of B200 can be returned from CA-1.
        receivingReport("CA-1", "3", { { "20261", "A100", "5", "10" }, { "20262", "B200", "4", "4.5" }, { "20263", "F1", "1", "900" } });
        receivingReport("CA-2", "1", { { "20264", "A100", "9", "11" } });
        // Belongs to another invoice, so the entry form does not offer it when INV-7 is picked. It
        // is there for the test that posts more of N300 than is on hand.
        receivingReport("CA-3", "3", { { "20265", "N300", "10", "1" } }, "INV-8");
    }
    // Quantities and costs are kept as text and bound as written, so a cost such as 4.5 never
    // passes through floating point here.
    struct Received {
        const char *sequence, *item, *qty, *cost;
    };
    // Writes the header and its detail rows directly, without the receiving code, so a report can
    // start in whichever status a test needs. RTNum is left unset, which is how later queries tell
    // receiving lines from return lines in the same table.
    void receivingReport(const char* ca, const char* status, const QVector<Received>& lines, const char* invoice = "INV-7")
    {
        conn().execute("INSERT INTO tbFACAHeader (CANum, supplierID, IVNum, CAStatus, Transdate) VALUES (?, 'S01', ?, ?, ?)",
                       { QLatin1String(ca), QLatin1String(invoice), QLatin1String(status), QDateTime(QDate(2026, 12, 1), QTime(9, 0)) });
        // RRtype follows the item: F1, the fixed asset, gets 1 and everything else gets 2.
        for (const Received& l : lines)
            conn().execute("INSERT INTO tbFACADetail (CASequence, CANum, ItemID, Quantity, UnitCost, RRtype) VALUES (?, ?, ?, ?, ?, ?)",
                           { QLatin1String(l.sequence), QLatin1String(ca), QLatin1String(l.item), QLatin1String(l.qty),
                             QLatin1String(l.cost), QLatin1String(l.item) == QLatin1String("F1") ? "1" : "2" });
    }
    // Builds a return line as the entry form would hand it over, the last field being the line's
    // cost: 3 returned at 10 gives 30. The received quantity given here is only the caller's
    // statement of it.
    static stock::ReturnLine line(const char* ca, const char* item, const char* received, const char* cost, const char* ret)
    {
        const db::Currency c = db::Currency::parse(QLatin1String(cost));
        const db::Currency r = db::Currency::parse(QLatin1String(ret));
        return { QLatin1String(ca), QLatin1String(item), db::Currency::parse(QLatin1String(received)), c, r, r * c };
    }
    // Saves and commits a return and gives back its number. An empty edit makes a new return;
    // otherwise edit names the return to be rewritten. If saveReturn throws, commit is not reached
    // and the exception goes on to the caller.
    QString save(const QVector<stock::ReturnLine>& lines, const QString& edit = {})
    {
        stock::ReturnHeader h;
        h.date = QDate(2026, 12, 21);
        h.supplierId = "S01";
        h.invoice = "INV-7";
        h.purpose = "Damaged";
        db::Transaction t(conn());
        const QString n = stock::saveReturn(conn(), h, lines, edit, "E001");
        t.commit();
        return n;
    }
    // Gives the refusal text of a save, or an empty string when the save went through. In that
    // second case the return has been committed and counts against later quantities.
    QString failure(const QVector<stock::ReturnLine>& lines, const QString& edit = {})
    {
        try {
            save(lines, edit);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    frmRetHeader& openList()
    {
        testsupport::reopened<frmRetHeader>();
        // Opened non-modally so that the call returns with the list showing and the test can go on
        // to press its buttons.
        EXPECT_TRUE(openers::open("frmRetHeader", { { "Modal", false } }));
        return frmRetHeader::instance();
    }
    // Clicks the real toolbar button, found by the object name of its action, so key must match
    // that name exactly. For NEW the entry form runs modally inside this call, so its onModal
    // handler must be registered beforehand.
    static void press(frmRetHeader& f, const char* key)
    {
        testsupport::clickAtCentre(f.Toolbar1->widgetForAction(f.Toolbar1->findChild<QAction*>(key)));
        testsupport::settle();
    }
    // Makes the row with this return number current, starting at 1 because row 0 holds the
    // headings. With no match the current row stays as it was, so the list must already show the
    // return.
    static void select(frmRetHeader& f, const QString& number)
    {
        for (int r = 1; r < f.gridCA->Rows(); ++r)
            if (f.gridCA->TextMatrix(r, 1) == number)
                f.gridCA->setRow(r);
    }
    QString unitCost(const char* item) { return money(valueOf("SELECT UnitCost FROM tbFAMaster WHERE ItemCode = ?", { QLatin1String(item) })); }
    void TearDown() override
    {
        // The form goes before the base fixture is taken down, so it does not outlive the setup it
        // was opened under.
        frmRetHeader::release();
        StockDocsTest::TearDown();
    }
};

TEST_F(PurchaseReturnTest, TheEntryPicksTheInvoiceAndSavesTheReturn)
{
    // Filled inside the modal handler and compared after the form has closed, so one comparison
    // covers the values and the order in which they appeared.
    QStringList seen;
    ui::seam::onModal("frmRetDetail", [&](QWidget* w) {
        auto& d = *static_cast<frmRetDetail*>(w);
        seen << d.txtRTNum->text() << (d.txtRTNum->isEnabled() ? "on" : "off");
        EXPECT_TRUE(d.txtRTNum->isReadOnly()); // the number the save takes, never typed
        EXPECT_EQ(d.txtIVNum->maxLength(), 50); // each box at most its column
        EXPECT_EQ(d.txtSupplierID->maxLength(), 20);
        // The answer is queued before the click because the click itself opens the pick window and
        // waits for it.
        testsupport::answerNextPick("MEDSUPPLY INC.");
        testsupport::clickAtCentre(d.cmdSupplier);
        seen << d.txtSupplier->text();
        testsupport::answerNextPick("INV-7");
        testsupport::clickAtCentre(d.cmdInvoice);
        ctlGrid* g = d.gridRet;
        // Three rows are the heading plus two lines: F1 is a fixed asset and CA-2 is still open,
        // so neither is offered.
        seen << QString::number(g->Rows());
        for (int r = 1; r < g->Rows(); ++r)
            seen << QStringList({ g->GetText(r, 1), g->GetText(r, 2), g->GetText(r, 3), g->GetText(r, 4), g->GetText(r, 5),
                                  g->GetText(r, 6) })
                        .join('|');
        // Return quantities typed: the line's cost and the total follow.
        g->SetText(1, 6, "3");
        // The handler takes no row argument, so the row just filled is made current before it is
        // called.
        g->setRow(1);
        d.gridRet_AfterValidate();
        g->SetText(2, 6, "2");
        g->setRow(2);
        d.gridRet_AfterValidate();
        // 3 at 10 makes the line cost 30, and 2 at 4.5 adds 9 for a total of 39.
        seen << g->GetText(1, 7) << d.txtTotalCost->text();
        d.txtRemark->setPlainText("Damaged");
        picture(&d, "frmRetDetail");
        // Queued ahead of the save, which asks for confirmation before it writes.
        ui::seam::answers({ ui::vbYes });
        testsupport::clickAtCentre(d.cmdSave);
    });
    frmRetHeader& f = openList();
    EXPECT_EQ(f.caption(), "Purchase Returns");
    press(f, "NEW");
    EXPECT_EQ(seen, QStringList({ "1", "off", "MEDSUPPLY INC.", "3", "CA-1|A100|Bearing|5|10|0", "CA-1|B200|Belt|4|4.5|0",
                                  "30", "39" }));
    EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "Continue to Save this transaction?", "Return Stock entry saved." }));
    EXPECT_EQ(rowsOf("SELECT RTNum, supplierID, IVNum, Purpose, UserID, CANum, transType, COALESCE(posted, 0) FROM tbFACAHeader "
                     "WHERE transType = 'RET'"),
              QStringList({ "1|S01|INV-7|Damaged|E001|CA-1|RET|0" }));
    // Quantity in a return line holds what was received, 5 and 4, not the 3 and 2 typed above. The
    // returned amount is in RetQty.
    EXPECT_EQ(rowsOf("SELECT ItemID, Quantity, CANum FROM tbFACADetail WHERE RTNum = '1' ORDER BY ItemID"),
              QStringList({ "A100|5|CA-1", "B200|4|CA-1" }));
    // The list shows it with the supplier's name after Refresh.
    press(f, "REFRESH");
    // One heading row and one return. ASSERT stops the test here, since the cells read next would
    // not exist otherwise.
    ASSERT_EQ(f.gridCA->Rows(), 2);
    EXPECT_EQ(f.gridCA->TextMatrix(1, 1) + "|" + f.gridCA->TextMatrix(1, 2) + "|" + f.gridCA->TextMatrix(1, 4) + "|" +
                  f.gridCA->TextMatrix(1, 5),
              "1|INV-7|MEDSUPPLY INC.|12/21/2026");
    picture(&f, "frmRetHeader");
}

// A returned quantity typed into its cell is read by the column's rule: a
// part of a unit is refused there, naming the column, and the cell keeps its
// quantity; a whole one is taken as typed and the save stores it.
TEST_F(PurchaseReturnTest, AReturnedQuantityIsTakenAsTypedOrRefusedAtItsCell)
{
    QStringList seen;
    ui::seam::onModal("frmRetDetail", [&](QWidget* w) {
        auto& d = *static_cast<frmRetDetail*>(w);
        testsupport::answerNextPick("MEDSUPPLY INC.");
        d.cmdSupplier->click();
        testsupport::answerNextPick("INV-7");
        d.cmdInvoice->click();
        // Keystrokes below go to whichever widget has the focus, so the window must be active
        // first. A failed ASSERT leaves only this handler, not the whole test.
        ASSERT_TRUE(testsupport::activate(&d));
        controls::FlexGrid* g = d.gridRet->grdGrid;
        // Types into the return quantity of the first line. Model row 0 is the grid's row 1, since
        // the model does not count the heading. The focus widget is asked for after the click,
        // because the click moves the focus to the cell's entry box.
        const auto type = [&](const QString& text) {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 6)).center());
            testsupport::settle();
            QTest::keyClicks(QApplication::focusWidget(), text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            testsupport::settle();
        };
        type("7.999999");
        seen << d.gridRet->GetText(1, 6);
        // Escape drops the refused text, so the next quantity starts from a closed entry box.
        QTest::keyClick(d.gridRet->txtEntry, Qt::Key_Escape);
        testsupport::settle();
        type("3");
        seen << d.gridRet->GetText(1, 6) << d.gridRet->GetText(1, 7);
        ui::seam::answers({ ui::vbYes });
        d.cmdSave->click();
    });
    frmRetHeader& f = openList();
    press(f, "NEW");
    // The refused text leaves the cell at 0. The 3 is then shown as 3.00 and costs 30 at 10 each.
    EXPECT_EQ(seen, QStringList({ "0", "3.00", "30" }));
    const QStringList shown = ui::seam::messageTexts();
    // first() and last() may not be called on an empty list, so the test stops here if no message
    // was shown.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(),
              "The Return Qty takes a whole number from 0 to 2,147,483,647; \"7.999999\" is not a whole number.");
    EXPECT_EQ(shown.last(), "Return Stock entry saved.");
    // The filter on RetQty is needed because the untouched B200 line is saved as well, with
    // nothing returned.
    EXPECT_EQ(rowsOf("SELECT ItemID, RetQty FROM tbFACADetail WHERE RTNum = '1' AND RetQty > 0"), QStringList({ "A100|3" }));
}

// The two-line post, its repeat, and its cancel.
TEST_F(PurchaseReturnTest, PostMovesEveryLineInOneGoAndCancelGivesItBack)
{
    const QString n = save({ line("CA-1", "A100", "5", "10", "3"), line("CA-1", "B200", "4", "4.5", "2") });
    frmRetHeader& f = openList();
    select(f, n);
    press(f, "POST");
    // The second press must change nothing: the stock card below still has one row per item, and
    // the quantities are taken off once.
    press(f, "POST");
    EXPECT_EQ(ui::seam::messageTexts(),
              QStringList({ "Return Items are now posted to Stock Card.", "Purchase return 1 is already posted." }));
    // Amounts come back with four decimals, so 3.0000 is cut to 3 and 4.5000 to 4.5 before
    // comparing. The empty place between two bars is DeptID, while null TransClass and UserID are
    // spelled out.
    EXPECT_EQ(rowsOf("SELECT TransType, ItemID, Quantity, UnitCost, RTNum, CANum, DeptID, COALESCE(TransClass, 'null'), "
                     "COALESCE(UserID, 'null') FROM tbFAStockCard WHERE TransType = 'RET' ORDER BY ItemID")
                  .replaceInStrings(".0000", "")
                  .replaceInStrings(".5000", ".5"),
              QStringList({ "RET|A100|3|10|1|CA-1||null|null", "RET|B200|2|4.5|1|CA-1||null|null" }));
    // A100 goes from 10 to 7 and B200 from 5 to 3, which the cancel further down reverses.
    EXPECT_EQ(checkedOnHand("A100"), 7);
    EXPECT_EQ(checkedOnHand("B200"), 3);
    EXPECT_EQ(unitCost("A100"), "10.00");
    EXPECT_EQ(unitCost("B200"), "4.50");
    EXPECT_EQ(rowsOf("SELECT COALESCE(posted, 0) FROM tbFACADetail WHERE RTNum = '1'"), QStringList({ "1", "1" }));
    // A posted return is not edited.
    EXPECT_EQ(failure({ line("CA-1", "A100", "5", "10", "1") }, n), "Purchase return 1 was already posted.");

    // B's cost changed since the post: only A's is put back.
    conn().execute("UPDATE tbFAMaster SET UnitCost = 6 WHERE ItemCode = 'B200'");
    // Clears the messages of the two posts, so that the list compared below holds only what the
    // cancels said.
    ui::seam::reset();
    select(f, n);
    press(f, "CANCEL");
    press(f, "CANCEL");
    // The first cancel succeeds without a message, so the only text is the refusal of the second.
    EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "Purchase return 1 is already cancelled." }));
    EXPECT_EQ(checkedOnHand("A100"), 10);
    EXPECT_EQ(checkedOnHand("B200"), 5);
    EXPECT_EQ(unitCost("A100"), "10.00");
    EXPECT_EQ(unitCost("B200"), "6.00");
    EXPECT_EQ(valueOf("SELECT COALESCE(cancelled, 0) FROM tbFACAHeader WHERE RTNum = '1'"), "1");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFACAPostingRecord"), "0");
    // The cancelled return leaves its quantities to return again.
    EXPECT_EQ(save({ line("CA-1", "A100", "5", "10", "5") }), "2");
}

TEST_F(PurchaseReturnTest, PostRoundsHalvesToEvenRefusesBelowZeroAndALinelessReturn)
{
    conn().execute("UPDATE tbFAMaster SET UnitCost = 3 WHERE ItemCode = 'A100'");
    // Both halves round to the even neighbour: 2.5 takes 2 of A100, leaving 8 of 10, and 3.5 takes
    // 4 of B200, leaving 1 of 5. Always rounding up would leave 7 of A100.
    const QString n = save({ line("CA-1", "A100", "5", "10", "2.5"), line("CA-1", "B200", "4", "4.5", "3.5") });
    const QString nul = save({ line("CA-3", "N300", "10", "1", "4") });
    // A return header with no detail rows, written directly to the table.
    conn().execute("INSERT INTO tbFACAHeader (RTNum, transType) VALUES ('50', 'RET')");
    for (const QString& r : { n, QString("50") }) {
        db::Transaction t(conn());
        // postReturn reports in two ways: its result is empty on success and EMPTY for a return
        // without lines, while other refusals are thrown.
        EXPECT_EQ(stock::postReturn(conn(), r, "E001"), r == "50" ? "EMPTY" : "");
        t.commit();
    }
    EXPECT_EQ(checkedOnHand("A100"), 8);
    EXPECT_EQ(checkedOnHand("B200"), 1);
    // Goods not on hand are not returned: the stock never goes below zero.
    const QString before = onHand("N300");
    try {
        // The transaction is never committed, so even an unexpected success would not be kept.
        // ADD_FAILURE is reached only when nothing was thrown.
        db::Transaction t(conn());
        stock::postReturn(conn(), nul, "E001");
        ADD_FAILURE() << "posted below zero";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QString("Item N300 has %1 on hand; 4 cannot be taken from it.").arg(before.toLongLong()));
    }
    EXPECT_EQ(onHand("N300"), before);
    EXPECT_EQ(valueOf("SELECT COALESCE(posted, 0) FROM tbFACAHeader WHERE RTNum = ?", { nul }), "0");
    EXPECT_EQ(valueOf("SELECT COALESCE(posted, 0) FROM tbFACAHeader WHERE RTNum = '50'"), "0");
    // A failure of the second line leaves the first unposted too.
    const QString gone = save({ line("CA-1", "A100", "5", "10", "1"), line("CA-1", "B200", "4", "4.5", "0.5") });
    // The item is changed after the save so that only the posting meets it. The filter on RTNum
    // keeps the receiving line of B200 as it is.
    conn().execute("UPDATE tbFACADetail SET ItemID = 'ZZZ' WHERE RTNum = ? AND ItemID = 'B200'", { gone });
    const QString card = valueOf("SELECT COUNT(*) FROM tbFAStockCard");
    frmRetHeader& f = openList();
    select(f, gone);
    press(f, "POST");
    EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "Posting not successful. Item ZZZ is not in the item master." }));
    // The card has no new row for A100 either, although that line could have been posted by
    // itself.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAStockCard"), card);
    EXPECT_EQ(valueOf("SELECT COALESCE(posted, 0) FROM tbFACAHeader WHERE RTNum = ?", { gone }), "0");
    EXPECT_EQ(checkedOnHand("A100"), 8);
}

TEST_F(PurchaseReturnTest, ReturnQuantitiesStayWithinWhatWasReceived)
{
    EXPECT_EQ(failure({ line("CA-1", "A100", "5", "10", "6") }), "The return quantity of item A100 must be from 0 to 5.00.");
    EXPECT_EQ(failure({ line("CA-1", "B200", "4", "4.5", "-1") }), "The return quantity of item B200 must be from 0 to 4.00.");
    const QString first = save({ line("CA-1", "A100", "5", "10", "3") });
    // 3 of the 5 are already on the first return, so the limit in the message drops to 2.
    EXPECT_EQ(failure({ line("CA-1", "A100", "5", "10", "3") }), "The return quantity of item A100 must be from 0 to 2.00.");
    // Its own edit counts only the other returns; a return edited down keeps its marks.
    EXPECT_EQ(save({ line("CA-1", "A100", "5", "10", "5") }, first), first);
    // The edit rewrote the return in place under its number instead of adding a second one.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFACAHeader WHERE transType = 'RET'"), "1");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFACADetail WHERE COALESCE(RTNum, '') = ''"), "5"); // receiving lines untouched
    // Neither the refused saves nor the edit used up a number: the counter stands at the one
    // return saved.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAStockCardNumber WHERE CounterID = 'RET' AND LastNumber = 1"), "1");
}

TEST_F(PurchaseReturnTest, AReportWithAReturnNotCancelledIsNotUnposted)
{
    // CA-2 has 9 received, so the quantity is in range and the refusal comes from the report's
    // status alone.
    EXPECT_EQ(failure({ line("CA-2", "A100", "9", "11", "1") }), "Receiving report CA-2 is not posted.");
    const QString n = save({ line("CA-1", "A100", "5", "10", "1") });
    // Tries to unpost CA-1 and gives the refusal text, or an empty string if it was allowed. A
    // success is rolled back, so the attempt leaves the report posted either way.
    const auto unpost = [this] {
        db::Transaction t(conn());
        try {
            receiving::unpostReport(conn(), "CA-1", "E001");
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        t.rollback();
        return QString();
    };
    EXPECT_EQ(unpost(), "Receiving report CA-1 cannot be unposted: purchase return 1 returns its items. Cancel the return first.");
    EXPECT_EQ(valueOf("SELECT CAStatus FROM tbFACAHeader WHERE CANum = 'CA-1'"), "3");
    // Committed before unpost runs again, so that the second attempt opens its own transaction and
    // sees the return as cancelled.
    db::Transaction t(conn());
    EXPECT_EQ(stock::cancelReturn(conn(), n, "E001"), "");
    t.commit();
    EXPECT_EQ(unpost(), "");
}

TEST_F(PurchaseReturnTest, AReturnDatedInTheNewYearDoesNotHoldBackTheReceivingSeries)
{
    // The newest receiving report is of December; a return of January 5 is
    // not one, so the yearly series still restarts on January 6.
    conn().execute("INSERT INTO tbFACAHeader (RTNum, transType, Transdate) VALUES ('9', 'RET', ?)",
                   { QDateTime(QDate(2027, 1, 5), QTime(8, 0)) });
    const QDateTime now(QDate(2027, 1, 6), QTime(9, 0));
    // The newest receiving report is dated December 1, 2026. Were the return counted, the series
    // would seem to have entered 2027 already and no reset would be due.
    EXPECT_TRUE(numberseries::IsSeriesResetDue(conn(), "year", "RECEIVE", now, QDateTime()));
}


// A save, post or cancel that another workstation's transaction met (a
// deadlock, at its last write) is run again from the start; when every
// attempt meets one, the user is told to try again, never the engine's
// words, and nothing of the action is kept.
TEST_F(PurchaseReturnTest, AnActionMetByAnotherWorkstationIsRunAgain)
{
    // One action of the list with the text it shows when it succeeds and when its attempts run
    // out. An empty done means that success shows no message, as with cancel.
    struct Action {
        const char* name;
        const char* metAt; // the statement the other workstation's transaction meets
        QString done, spent;
    };
    const QList<Action> actions{
        { "save", "INSERT INTO tbFACADetail", "Return Stock entry saved.", "Saving not successful. " + db::retriesSpentMessage() },
        { "post", "UPDATE tbFACADetail SET posted = 1", "Return Items are now posted to Stock Card.",
          "Posting not successful. " + db::retriesSpentMessage() },
        { "cancel", "UPDATE tbFACADetail SET cancelled = 1", {}, "Cancelling not successful. " + db::retriesSpentMessage() },
    };
    // Removes the observer even if a round ends early, since it refers to variables local to that
    // round.
    testsupport::ScopeExit unobserved([&] { conn().setStatementObserver({}); });
    for (const Action& a : actions) {
        // Each action runs twice: once with only the first attempt failing, where a retry must
        // succeed, and once with every attempt failing.
        for (const bool always : { false, true }) {
            SCOPED_TRACE(std::string(a.name) + (always ? ": every attempt deadlocks" : ": the first attempt deadlocks"));
            // One of A's five each time, so that every round has some left to return.
            QString number;
            // Post and cancel need a saved return to work on. At most 4 of the 5 are in use at one
            // time: one kept by the save rounds, two by the post rounds and one by the cancel
            // round under way.
            if (QLatin1String(a.name) != QLatin1String("save"))
                number = save({ line("CA-1", "A100", "5", "10", "1") });
            if (QLatin1String(a.name) == QLatin1String("cancel")) {
                db::Transaction t(conn());
                stock::postReturn(conn(), number, "E001");
                t.commit();
            }
            const auto count = [&](const char* sql) { return valueOf(QLatin1String(sql)).toLongLong(); };
            // Counted after the preparation and before the action, so the differences checked
            // below belong to the action alone.
            const qint64 returns = count("SELECT COUNT(*) FROM tbFACAHeader WHERE transType = 'RET'");
            const qint64 lines = count("SELECT COUNT(*) FROM tbFACADetail WHERE COALESCE(RTNum, '') <> ''");
            const qint64 card = count("SELECT COUNT(*) FROM tbFAStockCard");
            const qint64 onHand = checkedOnHand("A100");
            ui::seam::reset();
            int met = 0;
            // Installed only now, so the preparing save and post are not disturbed. It throws in
            // place of the matching statement, with the Retry kind that makes the caller start
            // over.
            conn().setStatementObserver([&](const QString& text, const QVariantList&) {
                if (text.startsWith(QLatin1String(a.metAt)) && (always || met == 0)) {
                    ++met;
                    throw db::DbError("ERROR: deadlock detected", text, db::ErrorKind::Retry, "40P01");
                }
            });
            frmRetHeader& f = openList();
            if (number.isEmpty()) {
                ui::seam::onModal("frmRetDetail", [&](QWidget* w) {
                    auto& d = *static_cast<frmRetDetail*>(w);
                    testsupport::answerNextPick("MEDSUPPLY INC.");
                    testsupport::clickAtCentre(d.cmdSupplier);
                    testsupport::answerNextPick("INV-7");
                    testsupport::clickAtCentre(d.cmdInvoice);
                    d.gridRet->SetText(1, 6, "1");
                    d.gridRet->setRow(1);
                    d.gridRet_AfterValidate();
                    ui::seam::answers({ ui::vbYes });
                    testsupport::clickAtCentre(d.cmdSave);
                });
                press(f, "NEW");
            } else {
                select(f, number);
                press(f, QLatin1String(a.name) == QLatin1String("post") ? "POST" : "CANCEL");
            }
            // Taken off before the checks so that met counts only the action's own statements.
            conn().setStatementObserver({});
            // One failure when the retry gets through, otherwise exactly as many as the attempts
            // allowed for this kind of error.
            EXPECT_EQ(met, always ? db::attemptsFor(db::ErrorKind::Retry) : 1);
            QStringList told = ui::seam::messageTexts();
            // The save's confirmation is dropped so that the three actions can be compared by
            // their outcome message alone.
            told.removeAll("Continue to Save this transaction?");
            EXPECT_EQ(told, always ? QStringList({ a.spent }) : a.done.isEmpty() ? QStringList() : QStringList({ a.done }));
            const bool kept = !always;
            if (QLatin1String(a.name) == QLatin1String("save")) {
                EXPECT_EQ(count("SELECT COUNT(*) FROM tbFACAHeader WHERE transType = 'RET'"), returns + (kept ? 1 : 0));
                // Two lines although only A100 has a quantity, because B200 is stored with zero. A
                // failed attempt that left rows behind would raise this count.
                EXPECT_EQ(count("SELECT COUNT(*) FROM tbFACADetail WHERE COALESCE(RTNum, '') <> ''"), lines + (kept ? 2 : 0)); // the invoice's two lines
            } else if (QLatin1String(a.name) == QLatin1String("post")) {
                EXPECT_EQ(valueOf("SELECT COALESCE(posted, 0) FROM tbFACAHeader WHERE RTNum = ?", { number }), kept ? "1" : "0");
                EXPECT_EQ(count("SELECT COUNT(*) FROM tbFAStockCard"), card + (kept ? 1 : 0));
                EXPECT_EQ(checkedOnHand("A100"), onHand - (kept ? 1 : 0));
            } else {
                EXPECT_EQ(valueOf("SELECT COALESCE(cancelled, 0) FROM tbFACAHeader WHERE RTNum = ?", { number }), kept ? "1" : "0");
                // Preparation had taken one of A100 out of stock, so a cancel that is kept puts
                // one back and a failed one leaves the count as it was.
                EXPECT_EQ(checkedOnHand("A100"), onHand + (kept ? 1 : 0));
            }
            // Closes the list so that the next round opens it afresh and reads its newly saved
            // return.
            f.Unload();
        }
    }
}

} // namespace
