#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/retry.h"
#include "foundation/openers.h"
#include "logon/connectionprofile.h"
#include "server/schema.h"
#include "stock/frmWDDetail.h"
#include "stock/frmWDHeader.h"
#include "stock/stockdocs_fixture.h"
#include "stock/withdrawal_data.h"
#include "support/consistency.h"
#include "support/reopen.h"
#include "support/search_window.h"
#include "support/procedure_spy.h"
#include "ui/msgbox.h"
#include "ui/seam.h"
#include "ui/vb.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <thread>

namespace {

using stock::WithdrawalHeader;
using stock::WithdrawalLine;

class WithdrawalTest : public StockDocsTest {
protected:
    // A return names the withdrawal it returns (`returnOf`).
    static WithdrawalHeader header(const char* klass, const char* type = "OUT", const char* returnOf = "")
    {
        WithdrawalHeader h;
        h.transClass = QLatin1String(klass);
        h.transType = QLatin1String(type);
        h.returnOf = QLatin1String(returnOf);
        h.transferDate = h.transDate = QDate(2026, 12, 21);
        h.supplierId = "S01";
        h.purpose = "Boiler repair";
        return h;
    }
    static WithdrawalLine line(const char* item, qint64 qty, const char* unitCost)
    {
        const db::Currency cost = db::Currency::parse(QLatin1String(unitCost));
        return { QLatin1String(item), qty, cost * qty, cost };
    }
    QString save(const WithdrawalHeader& h, const QVector<WithdrawalLine>& lines, const QString& edit = {})
    {
        db::Transaction t(conn());
        const QString n = stock::saveWithdrawal(conn(), h, lines, edit, "E001", QDate(2026, 12, 21));
        t.commit();
        return n;
    }
    QString failure(const WithdrawalHeader& h, const QVector<WithdrawalLine>& lines, const QString& edit = {})
    {
        try {
            save(h, lines, edit);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    static void press(QWidget* w, const char* key)
    {
        auto* bar = w->findChild<QToolBar*>("Toolbar1");
        testsupport::clickAtCentre(bar->widgetForAction(bar->findChild<QAction*>(key)));
        testsupport::settle();
    }
    // Types one line into the entry and adds it.
    static void addLine(frmWDDetail& d, const char* item, const char* qty, const char* unitCost)
    {
        d.txtItemID->setText(QLatin1String(item));
        d.txtItem->setText(QStringLiteral("Item ") + QLatin1String(item));
        d.txtquantity->clear();
        d.txtUnitCost->clear();
        QTest::keyClicks(d.txtquantity, QLatin1String(qty));
        QTest::keyClicks(d.txtUnitCost, QLatin1String(unitCost));
        testsupport::clickAtCentre(d.cmdAdd);
    }
};

// The save table of withdrawals and returns: each stock case ends with the
// on-hand its card gives.
TEST_F(WithdrawalTest, SavesMoveTheStockAndEditsGiveTheOldLinesBackExactly)
{
    // A withdrawal of 3 at 10.00 from 10 on hand.
    // The window's total of the lines, as it hands it over (to the cent
    // when stored).
    WithdrawalHeader withTotal = header("WD");
    withTotal.total = db::Currency::parse("30.004");
    const QString wd = save(withTotal, { line("A100", 3, "10") });
    EXPECT_EQ(wd, "1");
    EXPECT_EQ(rowsOf("SELECT WDNum, TransType, TransferDate, SupplierID, Purpose, UserID, COALESCE(Posted, 0) FROM tbFAWDHeader"),
              QStringList({ "1|OUT|2026-12-21|S01|Boiler repair|E001|0" }));
    EXPECT_EQ(money(valueOf("SELECT totalCost FROM tbFAWDHeader")), "30.00");
    EXPECT_EQ(valueOf("SELECT CAST(totalCost * 10000 AS INTEGER) FROM tbFAWDHeader"), "300000");
    QStringList l = rowsOf("SELECT ItemID, Quantity, UnitCost, CurUnitcost FROM tbFAWDDetails");
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].section('|', 0, 1) + "|" + money(l[0].section('|', 2, 2)) + "|" + money(l[0].section('|', 3)),
              "A100|3|30.00|10.00");
    EXPECT_EQ(checkedOnHand("A100"), 7);
    // The same as a return of that withdrawal: its own tables and series,
    // the withdrawal and its line named.
    const QString rt = save(header("RT", "OUT", "1"), { line("A100", 3, "10") });
    EXPECT_EQ(rt, "1");
    EXPECT_EQ(checkedOnHand("A100"), 10);
    EXPECT_EQ(card(), QStringList({ "WD|OUT|1|A100|3|30.00", "RT|OUT|1|A100|3|30.00" }));
    EXPECT_EQ(rowsOf("SELECT h.WDNum, d.WDLineNumber FROM tbFARTHeader h JOIN tbFARTDetails d ON d.RTNum = h.RTNum"),
              QStringList({ "1|1" }));

    // Withdrawal edit 4 -> 2: the old line comes back negated, then the new one.
    const QString wd2 = save(header("WD"), { line("B200", 4, "10") });
    EXPECT_EQ(wd2, "2");
    EXPECT_EQ(checkedOnHand("B200"), 1);
    EXPECT_EQ(save(header("WD", "PR"), { line("B200", 2, "10") }, wd2), "2");
    EXPECT_EQ(card().mid(2), QStringList({ "WD|OUT|2|B200|4|40.00", "WD|OUT|2|B200|-4|-40.00", "WD|PR|2|B200|2|20.00" }));
    EXPECT_EQ(checkedOnHand("B200"), 3);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAWDDetails WHERE WDNum = '2'"), "1");

    // Return edit: the give-back takes the old return away again; the
    // return's own old lines do not count against it.
    EXPECT_EQ(save(header("RT", "OUT", "1"), { line("A100", 2, "5") }, rt), "1");
    EXPECT_EQ(card().mid(5), QStringList({ "RT|OUT|1|A100|-3|-30.00", "RT|OUT|1|A100|2|10.00" }));
    EXPECT_EQ(checkedOnHand("A100"), 9);
}

// A return takes back at most what its withdrawal issued less what the
// withdrawal's other returns took back; what it was not issued, nothing.
TEST_F(WithdrawalTest, AReturnTakesBackOnlyWhatItsWithdrawalIssued)
{
    save(header("WD"), { line("A100", 4, "10"), line("B200", 2, "5") }); // 1
    EXPECT_EQ(failure(header("RT"), { line("A100", 1, "10") }), "Choose the withdrawal the items are returned from.");
    EXPECT_EQ(failure(header("RT", "OUT", "7"), { line("A100", 1, "10") }), "Withdrawal 7 does not exist.");
    EXPECT_EQ(failure(header("RT", "OUT", "1"), { line("N300", 4, "1") }), "Withdrawal 1 issued no N300: it cannot be returned.");
    EXPECT_EQ(failure(header("RT", "OUT", "1"), { line("A100", 5, "10") }),
              "Only 4 of item A100 can still be returned from withdrawal 1 (4 issued, 0 returned before).");
    // Two lines of one item count together.
    EXPECT_EQ(failure(header("RT", "OUT", "1"), { line("A100", 3, "10"), line("A100", 2, "10") }),
              "Only 4 of item A100 can still be returned from withdrawal 1 (4 issued, 0 returned before).");
    EXPECT_EQ(save(header("RT", "OUT", "1"), { line("A100", 3, "10") }), "1");
    EXPECT_EQ(failure(header("RT", "OUT", "1"), { line("A100", 2, "10") }),
              "Only 1 of item A100 can still be returned from withdrawal 1 (4 issued, 3 returned before).");
    EXPECT_EQ(save(header("RT", "OUT", "1"), { line("A100", 1, "10"), line("B200", 2, "5") }), "2");
    EXPECT_EQ(onHand("N300"), "null");
    EXPECT_EQ(checkedOnHand("A100"), 10);
    EXPECT_EQ(checkedOnHand("B200"), 5);
    // A withdrawal that returns name stays as it is; a cancelled return frees it.
    EXPECT_EQ(failure(header("WD"), { line("A100", 1, "10") }, "1"),
              "Withdrawal 1 cannot be changed: return 1 returns its items. Cancel the return first.");
    {
        db::Transaction t(conn());
        EXPECT_THROW(stock::cancelDocument(conn(), "WD", "1", "E001", QDate(2026, 12, 21)), db::DbError);
    }
    for (const char* rt : { "1", "2" }) {
        db::Transaction t(conn());
        EXPECT_EQ(stock::cancelDocument(conn(), "RT", rt, "E001", QDate(2026, 12, 21)), "");
        t.commit();
    }
    db::Transaction t(conn());
    EXPECT_EQ(stock::cancelDocument(conn(), "WD", "1", "E001", QDate(2026, 12, 21)), "");
    t.commit();
    EXPECT_EQ(checkedOnHand("A100"), 10);
    EXPECT_EQ(failure(header("RT", "OUT", "1"), { line("A100", 1, "10") }),
              "Withdrawal 1 is cancelled: nothing of it can be returned.");
    EXPECT_EQ(testsupport::disagreements(conn()), QStringList());
}

// A return stored before returns named their withdrawal stays readable and
// its card figures count as they did.
TEST_F(WithdrawalTest, AReturnStoredWithoutItsWithdrawalStaysReadable)
{
    conn().execute("INSERT INTO tbFARTHeader (RTNum, TransType, Purpose) VALUES ('5', 'OUT', 'Old return')");
    conn().execute("INSERT INTO tbFARTDetails (RTNum, LineNumber, ItemID, Quantity, UnitCost, CurUnitcost) "
                   "VALUES ('5', 1, 'A100', 2, 20, 10)");
    {
        db::Transaction t(conn());
        stockcard::post(conn(), { "RT", "OUT", "A100", 2 });
        t.commit();
    }
    const db::Recordset h = stock::loadHeader(conn(), "RT", "5");
    EXPECT_EQ(h.field("Purpose").text(), "Old return");
    EXPECT_TRUE(h.field("WDNum").isNull());
    EXPECT_EQ(stock::loadLines(conn(), "RT", "5").recordCount(), 1);
    EXPECT_EQ(checkedOnHand("A100"), 12);
}

TEST_F(WithdrawalTest, AWithdrawalNeverTakesAnItemBelowZeroAndAFailureLeavesNothing)
{
    const QString counter = valueOf("SELECT LastNumber FROM tbFAStockCardNumber WHERE CounterID = 'WD'");
    // NULL on hand counts 0.
    EXPECT_EQ(failure(header("WD"), { line("N300", 1, "1") }), "Item N300 has 0 on hand; 1 cannot be taken from it.");
    // The second line fails: the first one is rolled back with it.
    EXPECT_EQ(failure(header("WD"), { line("A100", 3, "10"), line("B200", 6, "5") }),
              "Item B200 has 5 on hand; 6 cannot be taken from it.");
    EXPECT_EQ(failure(header("WD"), { line("A100", 3, "10"), line("GONE", 1, "5") }), "Item GONE is not in the item master.");
    EXPECT_EQ(card(), QStringList());
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAWDHeader"), "0");
    EXPECT_EQ(valueOf("SELECT LastNumber FROM tbFAStockCardNumber WHERE CounterID = 'WD'"), counter);
    EXPECT_EQ(checkedOnHand("A100"), 10);
    EXPECT_EQ(onHand("N300"), "null");
    // Exactly the last five can go.
    save(header("WD"), { line("B200", 5, "5") });
    EXPECT_EQ(checkedOnHand("B200"), 0);
    // An edit that would take more than the old line gave back is refused too.
    EXPECT_EQ(failure(header("WD"), { line("B200", 6, "5") }, "1"), "Item B200 has 5 on hand; 6 cannot be taken from it.");
    EXPECT_EQ(checkedOnHand("B200"), 0);
}

TEST_F(WithdrawalTest, ListPostAndCancelActOnOpenDocumentsOnlyAndCancelGivesTheStockBack)
{
    save(header("WD"), { line("A100", 3, "10"), line("B200", 2, "5") });
    save(header("WD"), { line("A100", 1, "10"), line("B200", 3, "5") });
    save(header("RT", "OUT", "2"), { line("B200", 3, "5") });
    EXPECT_EQ(checkedOnHand("A100"), 6);
    EXPECT_EQ(checkedOnHand("B200"), 3);

    const QString title = "Stock Withdrawals";
    QStringList seen;
    ui::seam::onModal("frmWDHeader", [&](QWidget* w) {
        auto& f = *static_cast<frmWDHeader*>(w);
        EXPECT_EQ(f.caption(), title);
        EXPECT_EQ(f.gridWD->Rows(), 3);
        EXPECT_EQ(f.gridWD->TextMatrix(1, 1), "1");
        EXPECT_EQ(f.gridWD->TextMatrix(1, 2), "12/21/2026");
        EXPECT_EQ(f.gridWD->TextMatrix(1, 10), "MEDSUPPLY INC.");
        picture(&f, "frmWDHeader");
        // Cancel the first: its stock comes back.
        f.gridWD->setRow(1);
        ui::seam::answers({ ui::vbYes });
        press(&f, "CANCEL");
        seen << QString::number(f.gridWD->Rows() - 1);
        // Cancelled: no longer listed, Post refused.
        f.chkShowCancelled->setChecked(true);
        press(&f, "REFRESH");
        seen << QString::number(f.gridWD->Rows() - 1);
        f.gridWD->setRow(1);
        ui::seam::answers({ ui::vbYes });
        press(&f, "POST");
        ui::seam::answers({ ui::vbYes });
        press(&f, "CANCEL");
        // Edit is refused with the edit check's word.
        press(&f, "EDIT");
        // Post the second, then cancel it: refused, stock kept taken.
        f.chkShowCancelled->setChecked(false);
        f.chkShowPosted->setChecked(true);
        press(&f, "REFRESH");
        f.gridWD->setRow(1);
        ui::seam::answers({ ui::vbYes });
        press(&f, "POST");
        f.gridWD->setRow(1);
        ui::seam::answers({ ui::vbNo });
        press(&f, "CANCEL");
        ui::seam::answers({ ui::vbYes });
        press(&f, "CANCEL");
        press(&f, "CLOSE");
    });
    ASSERT_TRUE(openers::open("frmWDHeader", { { "TransClass", "wd" }, { "Modal", true } }));
    EXPECT_EQ(seen, QStringList({ "1", "2" }));
    const QStringList critical = { "Are ou sure you want to cancel this Transaction",
                                   "Are ou sure you want to post this Transaction",
                                   "Unable to post this transaction because its already CANCELLED.",
                                   "Are ou sure you want to cancel this Transaction",
                                   "Unable to cancel this transaction because its already CANCELLED.",
                                   "Unable to edit this transaction because its already CANCELLED.",
                                   "Are ou sure you want to post this Transaction",
                                   "Are ou sure you want to cancel this Transaction",
                                   "Are ou sure you want to cancel this Transaction",
                                   "Unable to cancel this transaction because its already POSTED." };
    EXPECT_EQ(ui::seam::messageTexts(), critical);
    EXPECT_EQ(ui::seam::messages().first().title, title);
    EXPECT_EQ(ui::seam::messages().first().icon, ui::vbCritical);
    EXPECT_EQ(rowsOf("SELECT WDNum, COALESCE(Posted, 0), COALESCE(Cancelled, 0) FROM tbFAWDHeader ORDER BY WDNum"),
              QStringList({ "1|0|1", "2|1|0" }));
    EXPECT_EQ(rowsOf("SELECT WDNum, COALESCE(Posted, 0), COALESCE(Cancelled, 0) FROM tbFAWDDetails ORDER BY WDNum, LineNumber"),
              QStringList({ "1|0|1", "1|0|1", "2|1|0", "2|1|0" }));
    EXPECT_EQ(card().mid(5), QStringList({ "WD|OUT|1|A100|-3|-30.00", "WD|OUT|1|B200|-2|-10.00" }));
    EXPECT_EQ(checkedOnHand("A100"), 9);
    EXPECT_EQ(checkedOnHand("B200"), 5);

    // A cancel that would take a return's items below zero is refused.
    db::Transaction t(conn());
    stockcard::post(conn(), { "WD", "OUT", "B200", 4 });
    t.commit();
    db::Transaction t2(conn());
    EXPECT_THROW(stock::cancelDocument(conn(), "RT", "1", "E001", QDate(2026, 12, 21)), std::exception);
    t2.rollback();
    EXPECT_EQ(valueOf("SELECT COALESCE(Cancelled, 0) FROM tbFARTHeader"), "0");
}

TEST_F(WithdrawalTest, TheEntryWindowAddsTotalsAndSavesANewWithdrawal)
{
    QStringList seen;
    ui::seam::onModal("frmWDHeader", [&](QWidget* w) {
        auto& f = *static_cast<frmWDHeader*>(w);
        ui::seam::onModal("frmWDDetail", [&](QWidget* dw) {
            auto& d = *static_cast<frmWDDetail*>(dw);
            EXPECT_EQ(d.caption(), "Stock Withdrawals");
            EXPECT_EQ(d.lblHeader->text(), "Stock Withdrawals");
            EXPECT_EQ(d.txtWDNum->text(), "1");
            EXPECT_TRUE(d.txtWDNum->isReadOnly()); // the number the save takes, never typed
            // Each box takes at most its column, so the save never refuses a length.
            EXPECT_EQ(d.txtPropNo->maxLength(), 100);
            EXPECT_EQ(d.txtSupplierID->maxLength(), 20);
            EXPECT_EQ(d.txtEmpID->maxLength(), 20);
            EXPECT_EQ(d.dtTransDate->Value(), QDate(2026, 12, 21));
            // "In House" opens the supplier, the rest is closed; "Purchase Return" the other way round.
            EXPECT_TRUE(d.optTransType[0]->isChecked());
            EXPECT_FALSE(d.txtPropNo->isEnabled());
            EXPECT_FALSE(d.cmdEmp->isEnabled());
            EXPECT_TRUE(d.txtSupplierID->isEnabled());
            testsupport::clickAtCentre(d.optTransType[1]);
            EXPECT_EQ(d.kind(), "PR");
            EXPECT_TRUE(d.txtDeptID->isEnabled());
            EXPECT_FALSE(d.txtSupplier->isEnabled());
            testsupport::clickAtCentre(d.optTransType[0]);
            d.txtSupplierID->setText("S01");
            d.txtPurpose->setText("Pump");
            // A second "." and letters are not typed.
            QTest::keyClicks(d.txtquantity, "");
            d.txtquantity->clear();
            QTest::keyClicks(d.txtquantity, "1.5.x");
            seen << d.txtquantity->text();
            // Refusals: no item, a quantity of 0, a part of a unit, a cost that
            // rounds to 0.
            d.txtItemID->clear();
            testsupport::clickAtCentre(d.cmdAdd);
            addLine(d, "A100", "0", "10");
            addLine(d, "A100", "0.4", "10");
            addLine(d, "A100", "1", "0.40");
            addLine(d, "A100", "3", "10");
            addLine(d, "B200", "2.4", "5");
            addLine(d, "B200", "2", "6.12345"); // more decimals than a cost keeps: refused, never rounded
            addLine(d, "B200", "2", "6");
            seen << d.txtTotalCost->text() << d.gridRIV->TextMatrix(2, 4);
            // Take the first line back by a double-click, then add it again.
            d.gridRIV->setRow(1);
            d.gridRIV_DblClick();
            seen << QString::number(d.gridRIV->Rows()) + "|" + d.txtItemID->text() + "|" + d.txtquantity->text();
            testsupport::clickAtCentre(d.cmdAdd);
            picture(&d, "frmWDDetail");
            ui::seam::answers({});
            testsupport::clickAtCentre(d.cmdSave);
            // The window is reset for the next document.
            seen << d.txtWDNum->text() << QString::number(d.gridRIV->Rows()) << d.txtSupplierID->text();
            testsupport::clickAtCentre(d.cmdClose);
        });
        press(&f, "NEW");
        seen << QString::number(f.gridWD->Rows() - 1);
        press(&f, "CLOSE");
    });
    openers::open("frmWDHeader", { { "TransClass", "WD" }, { "Modal", true } });
    EXPECT_EQ(seen, QStringList({ "1.5", "42.00", "12.00", "2|A100|3", "2", "2", "", "1" }));
    const QString whole = "The Quantity takes a whole number from 0 to 2,147,483,647; ";
    EXPECT_EQ(ui::seam::messageTexts(),
              QStringList({ "Blank Item ID. Please fill up", "Zero Quantity. Please fill up", whole + "\"0.4\" is not a whole number.",
                            "Zero Withdrawal Cost. Please fill up Unit Cost to generate needed data.",
                            whole + "\"2.4\" is not a whole number.",
                            "The Unit Cost takes an amount from 0.00 to 99,999,999,999.99 with at most 2 decimals; \"6.12345\" has "
                            "more decimals than that.",
                            "Transaction successfully Saved" }));
    EXPECT_EQ(rowsOf("SELECT ItemID, Quantity FROM tbFAWDDetails ORDER BY LineNumber"), QStringList({ "B200|2", "A100|3" }));
    EXPECT_EQ(money(valueOf("SELECT totalCost FROM tbFAWDHeader")), "42.00");
    EXPECT_EQ(card(), QStringList({ "WD|OUT|1|A100|3|30.00", "WD|OUT|1|B200|2|12.00" }));
    EXPECT_EQ(checkedOnHand("A100"), 7);
    EXPECT_EQ(checkedOnHand("B200"), 3);
}

// The return window picks the withdrawal from the list of those with
// something left to return, and saves nothing without one.
TEST_F(WithdrawalTest, TheReturnWindowPicksItsWithdrawal)
{
    save(header("WD"), { line("A100", 3, "10") });
    ui::seam::onModal("frmWDDetail", [&](QWidget* dw) {
        auto& d = *static_cast<frmWDDetail*>(dw);
        EXPECT_TRUE(d.txtReturnOf->isVisibleTo(&d));
        addLine(d, "A100", "2", "10");
        testsupport::clickAtCentre(d.cmdSave);
        testsupport::answerNextPick("1");
        testsupport::clickAtCentre(d.cmdReturnOf);
        EXPECT_EQ(d.txtReturnOf->text(), "1");
        testsupport::clickAtCentre(d.cmdSave);
        EXPECT_EQ(d.txtReturnOf->text(), ""); // reset for the next return
        testsupport::clickAtCentre(d.cmdClose);
    });
    frmWDDetail& d = testsupport::reopened<frmWDDetail>();
    d.Trans = "NEW";
    d.TransClass = "RT";
    d.showModal();
    frmWDDetail::release();
    EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "Choose the withdrawal the items are returned from. Unable to save transaction.",
                                                      "Transaction successfully Saved" }));
    EXPECT_EQ(rowsOf("SELECT h.WDNum, d.ItemID, d.Quantity, d.WDLineNumber FROM tbFARTHeader h "
                     "JOIN tbFARTDetails d ON d.RTNum = h.RTNum"),
              QStringList({ "1|A100|2|1" }));
    EXPECT_EQ(checkedOnHand("A100"), 9);
    // The list offers what is left to return; a withdrawal wholly returned is no longer offered.
    const auto offered = [&] {
        QStringList rows;
        for (db::Recordset rs = conn().callProcedure("spFA_LoadWD_ReturnList", { "" }); !rs.eof(); rs.moveNext())
            rows << rs.field(0).text() + "|" + rs.field(3).text();
        return rows;
    };
    EXPECT_EQ(offered(), QStringList({ "1|1" }));
    save(header("RT", "OUT", "1"), { line("A100", 1, "10") });
    EXPECT_EQ(offered(), QStringList());
}

TEST_F(WithdrawalTest, EditingThroughTheWindowAndAFailedSaveKeepsTheEntries)
{
    save(header("WD"), { line("A100", 4, "10") });
    save(header("RT", "PR", "1"), { line("A100", 4, "10") });
    ui::seam::onModal("frmWDHeader", [&](QWidget* w) {
        auto& f = *static_cast<frmWDHeader*>(w);
        EXPECT_EQ(f.caption(), "Return Issued Items to Stocks");
        ui::seam::onModal("frmWDDetail", [&](QWidget* dw) {
            auto& d = *static_cast<frmWDDetail*>(dw);
            EXPECT_EQ(d.caption(), "Return Issued Items to Stocks");
            EXPECT_EQ(d.editedNumber(), "1");
            EXPECT_EQ(d.txtReturnOf->text(), "1"); // the withdrawal it returns
            EXPECT_TRUE(d.txtReturnOf->isVisibleTo(&d));
            EXPECT_TRUE(d.optTransType[1]->isChecked()); // 'PR'
            EXPECT_EQ(d.gridRIV->TextMatrix(1, 1) + "|" + d.gridRIV->TextMatrix(1, 3) + "|" + d.gridRIV->TextMatrix(1, 4),
                      "A100|4|40.00");
            // The stock taken meanwhile leaves too little to take the return back.
            {
                db::Transaction t(conn());
                stockcard::post(conn(), { "WD", "OUT", "A100", 8 });
                t.commit();
            }
            d.gridRIV->setRow(1);
            d.cmdRemove_Click();
            addLine(d, "A100", "1", "10");
            testsupport::clickAtCentre(d.cmdSave);
            EXPECT_EQ(d.gridRIV->TextMatrix(1, 1), "A100"); // kept
            EXPECT_EQ(d.editedNumber(), "1");
            testsupport::clickAtCentre(d.cmdClose);
        });
        f.gridWD->setRow(1);
        press(&f, "EDIT");
        press(&f, "CLOSE");
    });
    openers::open("frmWDHeader", { { "TransClass", "RT" }, { "Modal", true } });
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages()[0].text, "Unable to save transaction. Item A100 has 2 on hand; 4 cannot be taken from it.");
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbCritical);
    EXPECT_EQ(valueOf("SELECT Quantity FROM tbFARTDetails"), "4");
    EXPECT_EQ(checkedOnHand("A100"), 2);
}

// What people type into a line's quantity and unit cost: each value reaches
// the grid and the saved line exactly as the box holds it (its filter drops a
// second point or a letter visibly), or the line is refused naming the box
// and nothing is stored.
TEST_F(WithdrawalTest, EveryTypedQuantityAndCostIsStoredAsTypedOrRefusedNamingTheBox)
{
    const QStringList typed{ "' \" ; -- % _ \\", "-5", "12345678901234567890", "abc", "02/30/26", "1,234.50",
                             "0.12345", "7.999999", "3", "2.50", "99999999999.99" };
    struct Box {
        const char* name;
        const char* label;  // as a refusal names it
        const char* column; // in tbFAWDDetails (UnitCost holds the line's cost)
        const char* sound;  // what the other box holds
    };
    QStringList taken;
    for (const Box& box : { Box{ "txtquantity", "Quantity", "Quantity", "2" }, Box{ "txtUnitCost", "Unit Cost", "CurUnitcost", "2" } }) {
        for (const QString& value : typed) {
            SCOPED_TRACE(std::string(box.name) + " <- " + value.toStdString());
            conn().execute("DELETE FROM tbFAWDDetails");
            conn().execute("DELETE FROM tbFAWDHeader");
            conn().execute("DELETE FROM tbFAStockCard WHERE TransClass = 'WD'");
            conn().execute("UPDATE tbFAMaster SET onhand = 2147483647 WHERE ItemCode = 'A100'");
            ui::seam::clearMessages();
            QString held;
            int lines = 0;
            ui::seam::onModal("frmWDDetail", [&](QWidget* dw) {
                auto& d = *static_cast<frmWDDetail*>(dw);
                d.txtSupplierID->setText("S01");
                d.txtPurpose->setText("Pump");
                d.txtItemID->setText("A100");
                d.txtItem->setText("Item A100");
                auto* typedBox = d.findChild<QLineEdit*>(box.name);
                auto* other = typedBox == d.txtquantity ? d.txtUnitCost : d.txtquantity;
                other->setText(box.sound);
                typedBox->clear();
                QTest::keyClicks(typedBox, value);
                held = typedBox->text();
                d.cmdAdd->click();
                lines = d.gridRIV->TextMatrix(1, 1).isEmpty() ? 0 : 1;
                if (lines)
                    d.cmdSave->click();
                d.cmdClose->click();
            });
            frmWDDetail& d = testsupport::reopened<frmWDDetail>();
            d.Trans = "NEW";
            d.TransClass = "WD";
            d.showModal();
            frmWDDetail::release();
            const QString shown = ui::seam::messageTexts().join(" / ");
            if (!lines) {
                // Refused naming the box, the line's cost it leads to, or a zero.
                EXPECT_TRUE(shown.contains(QString("The %1 takes").arg(box.label)) || shown.contains("The Total Cost takes")
                            || shown.contains("Zero "))
                    << shown.toStdString();
                EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAWDDetails"), "0");
                continue;
            }
            ASSERT_TRUE(shown.contains("Transaction successfully Saved")) << shown.toStdString();
            taken << QString(box.name) + " <- " + value + " = " + held;
            const db::Currency stored = db::Currency::parse(valueOf(QString("SELECT %1 FROM tbFAWDDetails").arg(box.column)));
            EXPECT_NO_THROW(EXPECT_EQ(stored, db::Currency::parse(held, 4, db::Currency::Excess::Refuse)))
                << "the box held " << held.toStdString();
        }
    }
    // What was taken, as the box or cell held it.
    EXPECT_EQ(taken, QStringList({ "txtquantity <- -5 = 5", "txtquantity <- 02/30/26 = 023026", "txtquantity <- 3 = 3",
                                   "txtUnitCost <- -5 = 5", "txtUnitCost <- 02/30/26 = 023026", "txtUnitCost <- 1,234.50 = 1234.50",
                                   "txtUnitCost <- 3 = 3", "txtUnitCost <- 2.50 = 2.50" }))
        << taken.join(" | ").toStdString();
}

TEST_F(WithdrawalTest, NewDocumentsTakeTheirNumberAtTheSaveAndTheMessageNamesAChange)
{
    // Two saves from one proposed number: two documents.
    EXPECT_EQ(stock::proposeNumber(conn(), "WD"), "1");
    EXPECT_EQ(save(header("WD"), { line("A100", 1, "10") }), "1");
    EXPECT_EQ(save(header("WD"), { line("A100", 1, "10") }), "2");
    // Stored numbers ahead of the counter ("9", "10") are never taken again.
    conn().execute("INSERT INTO tbFARTHeader (RTNum) VALUES ('9')");
    conn().execute("INSERT INTO tbFARTHeader (RTNum) VALUES ('10')");
    EXPECT_EQ(stock::proposeNumber(conn(), "RT"), "11");
    EXPECT_EQ(save(header("RT", "OUT", "1"), { line("A100", 1, "10") }), "11");

    // The window showed 3; another workstation saved it meanwhile.
    ui::seam::onModal("frmWDDetail", [&](QWidget* dw) {
        auto& d = *static_cast<frmWDDetail*>(dw);
        EXPECT_EQ(d.txtWDNum->text(), "3");
        save(header("WD"), { line("A100", 1, "10") });
        addLine(d, "B200", "1", "5");
        testsupport::clickAtCentre(d.cmdSave);
        testsupport::clickAtCentre(d.cmdClose);
    });
    frmWDDetail& d = testsupport::reopened<frmWDDetail>();
    d.Trans = "NEW";
    d.TransClass = "WD";
    d.showModal();
    frmWDDetail::release();
    EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "Transaction successfully Saved as number 4 (number 3 was taken meanwhile)." }));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAWDHeader"), "4");
}

TEST_F(WithdrawalTest, WithoutAccessCodeFiveNothingOpens)
{
    conn().execute("DELETE FROM access");
    bool opened = false;
    ui::seam::onModal("frmWDHeader", [&](QWidget*) { opened = true; });
    openers::open("frmWDHeader", { { "TransClass", "RT" }, { "Modal", true } });
    EXPECT_FALSE(opened);
    EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "You have no access to the Return Issued Items to Stocks." }));
}

// Two returns of the same withdrawn units at once: one wins, the other is
// told that nothing is left to return.
TEST_F(WithdrawalTest, TwoReturnsOfOneWithdrawalAtOnce)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto a = database().openAnother();
    auto b = database().openAnother();
    for (int round = 0; round < 25; ++round) {
        const QString wd = save(header("WD"), { line("A100", 2, "10") });
        const auto r = testsupport::race(*a, *b, [&](db::Connection& c, int who) {
            db::retrying(c, [&] {
                db::Transaction t(c);
                stock::saveWithdrawal(c, header("RT", "OUT", wd.toLatin1().constData()), { line("A100", 2, "10") },
                                      {}, "E001", QDate(2026, 12, 21));
                t.commit();
            });
        });
        ASSERT_EQ(testsupport::winners(r), 1) << "round " << round << ": " << r[0].toStdString() << " / " << r[1].toStdString();
        EXPECT_EQ(r[0] + r[1], QString("Only 0 of item A100 can still be returned from withdrawal %1 (2 issued, 2 returned before).").arg(wd))
            << "round " << round;
        ASSERT_EQ(testsupport::disagreements(conn()), QStringList()) << "round " << round;
        EXPECT_EQ(checkedOnHand("A100"), 10);
    }
}

// Two workstations at once, on the server engine.
TEST_F(WithdrawalTest, TwoWorkstationsWithdrawingTheLastFive)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto a = database().openAnother();
    auto b = database().openAnother();
    const auto run = [](db::Connection* c, QVector<WithdrawalLine> lines, QString* error) {
        try {
            db::Transaction t(*c);
            WithdrawalHeader h;
            h.transClass = "WD";
            h.transType = "OUT";
            stock::saveWithdrawal(*c, h, lines, {}, "E001", QDate(2026, 12, 21));
            t.commit();
        } catch (const std::exception& e) {
            *error = QString::fromUtf8(e.what());
        }
    };
    QString errorA, errorB;
    {
        std::thread ta(run, a.get(), QVector<WithdrawalLine>{ line("B200", 3, "5") }, &errorA);
        std::thread tb(run, b.get(), QVector<WithdrawalLine>{ line("B200", 3, "5") }, &errorB);
        ta.join();
        tb.join();
    }
    EXPECT_EQ(QStringList({ errorA, errorB }).join("|").count("Item B200 has 2 on hand; 3 cannot be taken from it."), 1)
        << errorA.toStdString() << " / " << errorB.toStdString();
    EXPECT_EQ(checkedOnHand("B200"), 2);
    // Items A, B and B, A at once: both saved, no deadlock.
    errorA.clear();
    errorB.clear();
    {
        std::thread ta(run, a.get(), QVector<WithdrawalLine>{ line("A100", 1, "10"), line("B200", 1, "5") }, &errorA);
        std::thread tb(run, b.get(), QVector<WithdrawalLine>{ line("B200", 1, "5"), line("A100", 1, "10") }, &errorB);
        ta.join();
        tb.join();
    }
    EXPECT_EQ(errorA, "");
    EXPECT_EQ(errorB, "");
    EXPECT_EQ(checkedOnHand("A100"), 8);
    EXPECT_EQ(checkedOnHand("B200"), 0);
    EXPECT_EQ(rowsOf("SELECT WDNum FROM tbFAWDHeader ORDER BY CAST(WDNum AS INTEGER)"), QStringList({ "1", "2", "3" }));
}

} // namespace

namespace {

// An ordinary workstation login (row rights only, through the workstation
// group) saves, edits and cancels a withdrawal.
class StockDocsWorkstationTest : public WithdrawalTest {
protected:
    void SetUp() override
    {
        WithdrawalTest::SetUp();
        if (backend() != db::Backend::PostgreSQL)
            GTEST_SKIP() << "database logins and group roles are PostgreSQL's";
        static int serial = 0;
        const QString suffix = QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
        m_group = "ra_sdgroup_" + suffix;
        m_login = "ra_sdlogin_" + suffix;
        server::grantWorkstationRights(conn(), m_group);
        conn().execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'stock pw 1' IN ROLE %2").arg(m_login, m_group));
        m_rolesMade = true;
        db::ConnectionProfile p = database().profile();
        p.user = m_login;
        p.password = QStringLiteral("stock pw 1");
        m_ws = std::make_unique<db::Connection>();
        m_ws->open(p);
    }
    void TearDown() override
    {
        m_ws.reset();
        const db::ConnectionProfile p0 = database().profile();
        WithdrawalTest::TearDown();
        if (m_rolesMade) {
            db::Connection admin;
            db::ConnectionProfile p = p0;
            p.database = qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres"));
            admin.open(p);
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_login));
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_group));
        }
    }
    QString m_group, m_login;
    bool m_rolesMade = false;
    std::unique_ptr<db::Connection> m_ws;
};

TEST_F(StockDocsWorkstationTest, AWorkstationLoginSavesEditsAndCancels)
{
    db::Connection& ws = *m_ws;
    EXPECT_THROW(ws.execute("CREATE TABLE ridovadedu.tbNotAllowed (x INTEGER)"), db::DbError);
    QString n;
    {
        db::Transaction t(ws);
        n = stock::saveWithdrawal(ws, header("WD"), { line("A100", 4, "10") }, {}, "E001", QDate(2026, 12, 21));
        t.commit();
    }
    {
        db::Transaction t(ws);
        stock::saveWithdrawal(ws, header("WD"), { line("A100", 2, "10") }, n, "E001", QDate(2026, 12, 21));
        t.commit();
    }
    {
        db::Transaction t(ws);
        EXPECT_EQ(stock::cancelDocument(ws, "WD", n, "E001", QDate(2026, 12, 21)), "");
        t.commit();
    }
    EXPECT_EQ(checkedOnHand("A100"), 10);
    EXPECT_EQ(card(), QStringList({ "WD|OUT|1|A100|4|40.00", "WD|OUT|1|A100|-4|-40.00", "WD|OUT|1|A100|2|20.00",
                                    "WD|OUT|1|A100|-2|-20.00" }));
}

} // namespace
