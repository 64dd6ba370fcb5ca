/*
 * Drives the materials count sheet and the materials manager as a user would, with clicks and
 * keystrokes, then checks the grid, the messages and the stock tables. Each window test registers
 * a handler with ui::seam::onModal before openers::open; the handler works the window while it is
 * open, and the final checks run once open has returned. Answers to message boxes have to be
 * queued before the click that raises the question. A saved count leaves two traces, a row in
 * tbFAStockCard and the onhand in tbFAMaster, so most tests look at both. The rules for count
 * texts are also tested directly through stock::checkCounts and stock::wholeCount.
 */
#include "controls/flexgrid.h"
#include "controls/flexgrid_model.h"
#include "db/procedures.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "lookups/ctlGrid.h"
#include "server/stockcard.h"
#include "stock/frmAssetMatrialsCountsheet.h"
#include "stock/frmAssetMatrialsMain.h"
#include "stock/materials_data.h"
#include "stock/stock_fixture.h"
#include "support/db_fixture.h"
#include "support/openers_stub.h"
#include "support/qt_printers.h"
#include "support/widgets.h"
#include "ui/msgbox.h"
#include "ui/seam.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>

using testsupport::DbTest;

namespace {

// Seeds one employee, three materials and one other item for each test, and holds the helpers that
// turn grid rows, key presses and table contents into comparable text.
class MaterialsWindowsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The code is padded with blanks on purpose: the access row and the card's UserID hold
        // plain E001, so the tests pass only if the code is trimmed on the way.
        gEmployeeCode = " E001 ";
        conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E001', '4', '1')");
        // The three on-hands cover the distinct cases: NULL for A100, positive for A200 and
        // negative for B300. The cost 1.255 of A200 has a third decimal so that rounding to two
        // shows on the card.
        testsupport::addMaterial(conn(), "A100", "Bearing", QVariant(), "2.5");
        testsupport::addMaterial(conn(), "A200", "Belt", 10, "1.255");
        testsupport::addMaterial(conn(), "B300", "Cable", -2, "4");
        // F1 has ItemType 1 and is not a material. It must stay out of the count lists, and its
        // on-hand of 5 must survive every save.
        conn().execute("INSERT INTO tbFAMaster (ItemCode, Item, ItemType, onhand) VALUES ('F1', 'Bed', '1', 5)");
    }
    // Writes a PNG of the window into the folder named by RA_TEST_PICTURES; without that variable
    // it does nothing, so ordinary runs leave no files.
    static void picture(QWidget* w, const QString& name)
    {
        if (qEnvironmentVariableIsSet("RA_TEST_PICTURES"))
            testsupport::savePicture(w, QDir(qEnvironmentVariable("RA_TEST_PICTURES")).filePath(name + ".png"));
    }
    // Finds a row by the item code in column 1, starting at 1 because row 0 is the heading. It
    // returns -1 if the item is absent. Tests look rows up this way instead of relying on the
    // order in which the grid lists items.
    static int rowOf(const controls::FlexGrid* g, const QString& item)
    {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, 1) == item)
                return r;
        return -1;
    }
    static QColor colourOf(const controls::FlexGrid* g, int row, int col)
    {
        // The grid counts its heading as row 0 but the model holds data rows only, so grid row 1
        // is model row 0.
        return g->model()->index(row - 1, col).data(Qt::BackgroundRole).value<QColor>();
    }
    static void press(QWidget* w, const QString& key)
    {
        // Clicks the toolbar button itself instead of triggering the action, so a hidden or
        // covered button would not pass unnoticed. The key is the action's object name. When the
        // button opens a modal window, this call returns only after that window has closed.
        auto* bar = w->findChild<QToolBar*>("Toolbar1");
        testsupport::clickAtCentre(bar->widgetForAction(bar->findChild<QAction*>(key)));
        testsupport::settle();
    }
    // Opens the editor on a count cell and commits the typed text with Enter;
    // `entered` takes the editor's text as the typing filter left it.
    static void typeCount(frmAssetMatrialsCountsheet& w, int row, const QString& text, QString* entered = nullptr)
    {
        // Keystrokes go to the application's focus widget, which is dependable only while this
        // window is the active one.
        if (!w.isActiveWindow()) {
            EXPECT_TRUE(testsupport::activate(&w));
        }
        controls::FlexGrid* g = w.ctlGrid1->grdGrid;
        const QRect r = g->visualRect(g->model()->index(row - 1, 3));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        testsupport::settle();
        // The click moves the focus from the grid to the cell's editor, so the keys are sent to
        // whatever now has the focus, not to the grid.
        QTest::keyClicks(QApplication::focusWidget(), text);
        testsupport::settle();
        // Has to be read before Enter, because committing applies the number format: a typed 12
        // becomes 12.00 in the cell.
        if (entered)
            *entered = w.ctlGrid1->txtEntry->text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        testsupport::settle();
    }
    // Returns the card rows as texts joined by a bar. Tests cut them by position, so the column
    // order matters: fields 0 to 6 run from ItemID to PreviousCount, 7 is UnitCost and 8 to 10 are
    // UserID, PropNum and DeptID. A NULL PreviousCount reads as the word null, which keeps it
    // apart from a count of 0. RecordNumber is cast so that 10 sorts after 9 and not before it.
    QStringList card()
    {
        return rowsOf("SELECT ItemID, TransClass, TransType, TransDate, TransNum, Quantity, "
                      "COALESCE(CAST(PreviousCount AS VARCHAR(20)), 'null'), UnitCost, UserID, PropNum, DeptID "
                      "FROM tbFAStockCard ORDER BY ItemID, CAST(RecordNumber AS INTEGER)");
    }
    QStringList onHands() { return rowsOf("SELECT ItemCode, onhand FROM tbFAMaster ORDER BY ItemCode"); }
};

TEST_F(MaterialsWindowsTest, CountSheetSavesTypedCountsAsCountRowsAndSetsOnHand)
{
    conn().setClockOverride(QDateTime(QDate(2026, 12, 22), QTime(0, 10))); // after midnight of the log-on day
    // The stored log-on date is left one day behind the overridden clock, so a card dated from it
    // would read 12/21 and fail the check below.
    gServerDate2 = "12/21/26";
    QString heading, appended;
    QStringList shown;
    ui::seam::answers({ ui::vbYes });
    ui::seam::onModal("frmAssetMatrialsCountsheet", [&](QWidget* wd) {
        auto& w = *static_cast<frmAssetMatrialsCountsheet*>(wd);
        // A failed ASSERT inside the handler leaves only the handler; the test body goes on after
        // open returns.
        ASSERT_TRUE(testsupport::activate(&w));
        heading = w.Label34->text();
        EXPECT_TRUE(w.optEditType[1]->isChecked());
        EXPECT_TRUE(w.ctlGrid1->isVisible());
        EXPECT_FALSE(w.grid->isVisible());
        controls::FlexGrid* g = w.ctlGrid1->grdGrid;
        EXPECT_EQ(w.GridRows(), 3); // materials only
        // Gathers code, shown count and the background of column 2, so the on-hand state can be
        // checked by colour: NULL shows as 0 on lilac, a positive amount on white and a negative
        // one on red.
        for (int r = 1; r < g->Rows(); ++r)
            shown << g->TextMatrix(r, 1) + "|" + g->TextMatrix(r, 3) + "|" + colourOf(g, r, 2).name();
        const int a = rowOf(g, "A100"), b = rowOf(g, "A200"), c = rowOf(g, "B300");
        typeCount(w, a, "12");
        EXPECT_EQ(g->TextMatrix(a, 3), "12.00"); // the column filter's number format
        EXPECT_EQ(w.gridOnHand(a), 12);
        typeCount(w, b, "14");
        EXPECT_EQ(w.gridOnHand(b), 14);
        typeCount(w, c, "x5y");               // letters refused
        EXPECT_EQ(g->TextMatrix(c, 3), "5.00");
        appended = QString::number(w.GridRows()); // Enter on the last row appends one
        picture(&w, "frmAssetMatrialsCountsheet");
        press(&w, "SAVE");
    });
    EXPECT_TRUE(openers::open("frmAssetMatrialsCountsheet"));
    EXPECT_EQ(heading, "Materials/Spare Parts Countsheet ");
    // Sorted so that the check does not depend on the order of the grid's rows.
    shown.sort();
    EXPECT_EQ(shown, QStringList({ "A100|0|#c0c0ff", "A200|10|#ffffff", "B300|-2|#ff8080" }));
    EXPECT_EQ(appended, "4");
    ASSERT_EQ(ui::seam::messages().size(), 2);
    const ui::seam::Message q = ui::seam::messages()[0];
    EXPECT_EQ(q.text, "Update Materials/Spareparts Items Current Onhand?");
    EXPECT_EQ(q.title, "Materials/Spare Parts Countsheet ");
    EXPECT_EQ(q.buttons, ui::vbYesNo);
    EXPECT_EQ(q.icon, ui::vbExclamation);
    EXPECT_EQ(ui::seam::messages()[1].text, "Update Complete!");
    EXPECT_EQ(ui::seam::messages()[1].icon, ui::vbInformation);
    // The server's date at the write, in the card's own text form.
    const QStringList rows = card();
    // Three rows for three items, although the grid had four rows at the save: the appended row
    // without an item writes nothing.
    ASSERT_EQ(rows.size(), 3);
    // The seven fields up to PreviousCount. TransNum is empty, and the NULL on-hand of A100 is
    // recorded as a previous count of 0.
    EXPECT_EQ(rows[0].section('|', 0, 6), "A100|ADJ|ADJ|12/22/2026||12|0");
    // Compared as an amount with two decimals, so the number of trailing zeros in the returned
    // text does not matter.
    EXPECT_EQ(db::Currency::parse(rows[0].section('|', 7, 7)).toString(2), "2.50");
    EXPECT_EQ(rows[0].section('|', 8), "E001||");
    EXPECT_EQ(rows[1].section('|', 5, 6), "14|10");
    EXPECT_EQ(db::Currency::parse(rows[1].section('|', 7, 7)).toString(2), "1.26"); // two decimals
    EXPECT_EQ(rows[2].section('|', 5, 6), "5|-2");
    EXPECT_EQ(onHands(), QStringList({ "A100|12", "A200|14", "B300|5", "F1|5" }));
}

// What people type into a count cell: each value is either stored as typed
// (what the typing filter left of it, visibly), or refused at the cell naming
// its column (or at the save naming the item) with nothing stored; never
// rounded to another count.
TEST_F(MaterialsWindowsTest, EveryTypedCountIsStoredAsTypedOrRefusedNamingItsColumn)
{
    const QStringList typed{ "' \" ; -- % _ \\", "-5", "12345678901234567890", "abc", "02/30/26", "1,234.50",
                             "0.12345", "7.999999", "7", "1.0", "2147483647", "2147483648" };
    QStringList taken;
    for (const QString& value : typed) {
        SCOPED_TRACE(value.toStdString());
        // Every value starts from an empty card, a NULL on-hand and no messages. Without this
        // reset a count stored by the previous value could pass for this one's.
        conn().execute("DELETE FROM tbFAStockCard");
        conn().execute("UPDATE tbFAMaster SET onhand = NULL WHERE ItemCode = 'A100'");
        ui::seam::clearMessages();
        QString held, entered;
        bool refusedAtCell = false;
        ui::seam::onModal("frmAssetMatrialsCountsheet", [&](QWidget* wd) {
            auto& w = *static_cast<frmAssetMatrialsCountsheet*>(wd);
            const int a = rowOf(w.ctlGrid1->grdGrid, "A100");
            typeCount(w, a, value, &entered);
            // At this point nothing has been saved, so a message can only come from committing the
            // cell. Escape then drops the refused text and the cell falls back to the 0 it showed
            // for the NULL on-hand.
            if (!ui::seam::messages().isEmpty()) {
                refusedAtCell = true;
                QTest::keyClick(w.ctlGrid1->txtEntry, Qt::Key_Escape);
                EXPECT_EQ(w.ctlGrid1->GetText(a, 3), "0");
                return;
            }
            held = w.ctlGrid1->GetText(a, 3);
            // Queued only on the path that saves, since a value refused at the cell never reaches
            // the question.
            ui::seam::answers({ ui::vbYes });
            press(&w, "SAVE");
        });
        ASSERT_TRUE(openers::open("frmAssetMatrialsCountsheet"));
        const QStringList shown = ui::seam::messageTexts();
        if (refusedAtCell) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown[0].startsWith("The On Hand takes a whole number from 0 to 2,147,483,647; ")) << shown[0].toStdString();
        } else if (!shown.contains("Update Complete!")) {
            // The filter took none of the keys: the save asks for the count.
            EXPECT_TRUE(held.isEmpty()) << held.toStdString();
            EXPECT_EQ(shown.last(), "Please enter the count of item A100.");
        } else {
            taken << value + " = " + held;
            // The stored count is compared twice: with the text the filter let through, and with
            // the formatted cell. For 02/30/26 the filter drops the slashes, the cell shows
            // 23,026.00 and 23026 is stored.
            const db::Currency stored = db::Currency::parse(valueOf("SELECT onhand FROM tbFAMaster WHERE ItemCode = 'A100'"));
            // Exactly the typed value: more decimals than a stored amount keeps never are.
            EXPECT_NO_THROW(EXPECT_EQ(stored, db::Currency::parse(entered, 4, db::Currency::Excess::Refuse)))
                << "typed " << entered.toStdString();
            EXPECT_EQ(stored, db::Currency::parse(held)) << "the cell held " << held.toStdString();
            continue;
        }
        // Reached by both kinds of refusal; accepted values have left through continue. The
        // on-hand must still be NULL, read here as -1, because a refused count may not even turn
        // it into 0.
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAStockCard"), "0");
        EXPECT_EQ(valueOf("SELECT COALESCE(onhand, -1) FROM tbFAMaster WHERE ItemCode = 'A100'"), "-1");
    }
    // What was taken, as the box or cell held it.
    EXPECT_EQ(taken, QStringList({ "abc = 0.00", "02/30/26 = 23,026.00", "7 = 7.00", "1.0 = 1.00", "2147483647 = 2,147,483,647.00" }))
        << taken.join(" | ").toStdString();
}

TEST_F(MaterialsWindowsTest, CountSheetSingleItemViewAndFilterAndNoMatch)
{
    // Two answers for two saves: the question is asked even when the filtered list holds no item.
    ui::seam::answers({ ui::vbYes, ui::vbYes });
    QStringList seen;
    ui::seam::onModal("frmAssetMatrialsCountsheet", [&](QWidget* wd) {
        auto& w = *static_cast<frmAssetMatrialsCountsheet*>(wd);
        testsupport::clickAtCentre(w.optEditType[0]);
        testsupport::settle();
        EXPECT_TRUE(w.grid->isVisible());
        EXPECT_FALSE(w.ctlGrid1->isVisible());
        // Matches Bearing and Belt but not Cable, so B300 is out of the list and the save that
        // follows must not write a card for it.
        testsupport::typeInto(w.txtItemCode, "be");  // item names beginning "be"
        seen << QString::number(w.GridRows());
        // A count equal to the on-hand still writes its row.
        press(&w, "SAVE");
        testsupport::typeInto(w.txtItemCode, "zz"); // no match: one empty row
        seen << QString::number(w.GridRows()) + "|" + w.gridItemID(1);
        press(&w, "SAVE");
    });
    openers::open("frmAssetMatrialsCountsheet");
    EXPECT_EQ(seen, QStringList({ "2", "1|" }));
    // Only the two listed items have cards, each with a quantity equal to its previous count. The
    // -99 would expose a NULL previous count, which has to be 0 for A100.
    EXPECT_EQ(rowsOf("SELECT ItemID, Quantity, COALESCE(PreviousCount, -99) FROM tbFAStockCard ORDER BY ItemID"),
              QStringList({ "A100|0|0", "A200|10|10" }));
    // The empty list asked, wrote nothing and said nothing more.
    EXPECT_EQ(ui::seam::messageTexts(),
              QStringList({ "Update Materials/Spareparts Items Current Onhand?", "Update Complete!",
                            "Update Materials/Spareparts Items Current Onhand?" }));
}

// Calls the check directly with texts the typing filter might never let through, then confirms one
// refusal through the window.
TEST_F(MaterialsWindowsTest, CountChecksNameTheItemAndWriteNothing)
{
    struct Case { const char* text; const char* item; const char* message; };
    const Case cases[] = {
        { "", "A100", "Please enter the count of item A100." },
        { "1.2.3", "A100", "The count of item A100 takes a whole number from 0 to 2,147,483,647; \"1.2.3\" is not a number in that form." },
        { "1,2,3", "A100", "The count of item A100 takes a whole number from 0 to 2,147,483,647; \"1,2,3\" is not a number in that form." },
        { "3000000000", "A100", "The count of item A100 takes a whole number from 0 to 2,147,483,647; \"3000000000\" is beyond that range." },
        { "-5", "A100", "The count of item A100 takes a whole number from 0 to 2,147,483,647; \"-5\" is negative." },
        { "1,234.5", "A100", "The count of item A100 takes a whole number from 0 to 2,147,483,647; \"1,234.5\" is not a whole number." },
        { "5", "GONE", "Item GONE is no longer in the item master." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The valid A200 line comes first, so the check has to go past it and name the line that
        // is really at fault.
        QVector<stock::CountLine> lines = { { "A200", "4", true }, { c.item, c.text, true } };
        EXPECT_EQ(stock::checkCounts(conn(), lines).value_or(""), c.message);
    }
    // checkCounts rewrites the list it is given: it trims item codes, drops lines without an item
    // and fills in count. Three lines go in and two come out, so fine[1] is B300. Its grouped text
    // 1,234.0 passes as 1234 because the fraction is zero, while 1,2,3 above fails for misplaced
    // separators.
    QVector<stock::CountLine> fine = { { " A200 ", "1,234.0", true }, { "", "", true }, { "B300", "2147483647", true } };
    EXPECT_FALSE(stock::checkCounts(conn(), fine));
    ASSERT_EQ(fine.size(), 2); // the row without item is skipped
    EXPECT_EQ(fine[0].itemId, "A200");
    EXPECT_EQ(*fine[0].count, 1234);
    EXPECT_EQ(*fine[1].count, 2147483647LL);
    // Halves go to the even neighbour, in both directions from zero: 2.5 gives 2 and -2.5 gives
    // -2, but 3.5 gives 4.
    EXPECT_EQ(*stock::wholeCount("2.5"), 2);
    EXPECT_EQ(*stock::wholeCount("-2.5"), -2);
    EXPECT_EQ(*stock::wholeCount("3.5"), 4);

    // Through the window: the empty count is refused with the item named.
    ui::seam::answers({ ui::vbYes });
    ui::seam::onModal("frmAssetMatrialsCountsheet", [&](QWidget* wd) {
        auto& w = *static_cast<frmAssetMatrialsCountsheet*>(wd);
        const int a = rowOf(w.ctlGrid1->grdGrid, "A100");
        typeCount(w, a, "7");
        // SetText empties the cell directly, past the editor and its checks, so that only the
        // check at the save can refuse it.
        w.ctlGrid1->SetText(a, 3, "");
        press(&w, "SAVE");
    });
    openers::open("frmAssetMatrialsCountsheet");
    EXPECT_EQ(ui::seam::messageTexts().last(), "Please enter the count of item A100.");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAStockCard"), "0");
}

TEST_F(MaterialsWindowsTest, AFailureOnTheThirdOfFiveRowsLeavesNothing)
{
    testsupport::addMaterial(conn(), "C400", "Clamp", 1);
    testsupport::addMaterial(conn(), "C500", "Coil", 2);
    // The server refuses the card row of the third item (in item-code order).
    if (backend() == db::Backend::PostgreSQL) {
        conn().execute("CREATE FUNCTION fail_c400() RETURNS trigger AS $$ BEGIN "
                       "IF NEW.ItemID = 'C400' THEN RAISE EXCEPTION 'disk full'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        conn().execute("CREATE TRIGGER fail_c400 BEFORE INSERT ON tbFAStockCard FOR EACH ROW EXECUTE FUNCTION fail_c400()");
    } else {
        conn().execute("CREATE TRIGGER fail_c400 BEFORE INSERT ON tbFAStockCard WHEN NEW.ItemID = 'C400' "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    // Read before the save because the card number counter has to roll back together with the
    // rows; otherwise a failed save would use up numbers.
    const QString counter = valueOf("SELECT LastNumber FROM tbFAStockCardNumber");
    ui::seam::answers({ ui::vbYes });
    ui::seam::onModal("frmAssetMatrialsCountsheet", [&](QWidget* wd) { press(static_cast<ui::Form*>(wd), "SAVE"); });
    openers::open("frmAssetMatrialsCountsheet");
    ASSERT_EQ(ui::seam::messages().size(), 2);
    EXPECT_TRUE(ui::seam::messages()[1].text.startsWith("The count was not saved: "));
    // In the program's words, never the server's.
    EXPECT_FALSE(ui::seam::messages()[1].text.contains("disk full")) << ui::seam::messages()[1].text.toStdString();
    EXPECT_EQ(ui::seam::messages()[1].icon, ui::vbCritical);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAStockCard"), "0");
    EXPECT_EQ(valueOf("SELECT LastNumber FROM tbFAStockCardNumber"), counter);
    // A100 is still NULL. A save that went through would have turned it into 0 even without a
    // typed count, so this also proves that the on-hand updates were undone.
    EXPECT_EQ(onHands(), QStringList({ "A100|<null>", "A200|10", "B300|-2", "C400|1", "C500|2", "F1|5" }));
}

// A withdrawal saved at another workstation after the list was loaded stays:
// a row the user did not count records the on-hand at the save; a counted
// row replaces it.
TEST_F(MaterialsWindowsTest, AMovementBetweenLoadAndSaveIsNotOverwritten)
{
    ui::seam::answers({ ui::vbYes });
    ui::seam::onModal("frmAssetMatrialsCountsheet", [&](QWidget* wd) {
        auto& w = *static_cast<frmAssetMatrialsCountsheet*>(wd);
        // B300 is counted before the other workstation's movements, while A200 is left untouched,
        // so one save covers both cases.
        typeCount(w, rowOf(w.ctlGrid1->grdGrid, "B300"), "6");
        // A second connection plays the other workstation. Each movement is committed before SAVE
        // is pressed, so the save can see it.
        auto other = database().openAnother();
        // A withdrawal of A200 and a receipt of B300 (below zero, nothing is taken from it).
        for (const stockcard::Movement& m : { stockcard::Movement{ "WD", "OUT", "A200", 3 }, stockcard::Movement{ "", "IN", "B300", 3 } }) {
            db::Transaction t(*other);
            stockcard::post(*other, m);
            t.commit();
        }
        press(&w, "SAVE");
    });
    openers::open("frmAssetMatrialsCountsheet");
    // A200 was loaded as 10 and 3 were withdrawn, so the uncounted row saves 7, not the 10 on
    // screen. B300 went from -2 to 1 with the receipt of 3; the typed 6 replaces that, and 1
    // becomes its previous count.
    EXPECT_EQ(onHands(), QStringList({ "A100|0", "A200|7", "B300|6", "F1|5" }));
    // The filter on ADJ leaves out the cards that the two movements posted themselves.
    EXPECT_EQ(rowsOf("SELECT ItemID, Quantity, PreviousCount FROM tbFAStockCard WHERE TransClass = 'ADJ' ORDER BY ItemID"),
              QStringList({ "A100|0|0", "A200|7|7", "B300|6|1" }));
}

TEST_F(MaterialsWindowsTest, ForbiddenWithoutTheAccessCode)
{
    // Removes the access row added in SetUp. The window must then never reach its handler, and the
    // refusal is the only message.
    conn().execute("DELETE FROM access");
    bool opened = false;
    ui::seam::onModal("frmAssetMatrialsCountsheet", [&](QWidget*) { opened = true; });
    openers::open("frmAssetMatrialsCountsheet");
    EXPECT_FALSE(opened);
    EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "You have no access to the Materials/Spare Parts Countsheet." }));
}

// Checks that a save of this size completes, gives every card its own number and changes only the
// item that was counted.
TEST_F(MaterialsWindowsTest, FortyThousandItemsAreCountedInOneSave)
{
    conn().execute("DELETE FROM tbFAMaster");
    {
        db::Transaction t(conn());
        // Inserts 250 items per statement, which is 500 bound values, in 160 statements under one
        // transaction. The codes are padded to five digits, M00000 to M39999, and the on-hands
        // cycle through 0 to 6.
        for (int start = 0; start < 40000; start += 250) {
            QVariantList values;
            for (int i = start; i < start + 250; ++i)
                values << QString("M%1").arg(i, 5, 10, QChar('0')) << i % 7;
            conn().execute("INSERT INTO tbFAMaster (ItemCode, Item, ItemType, Active, onhand, UnitCost) VALUES "
                               + QStringList(250, "(?, 'Part', '2', 1, ?, 1)").join(", "),
                           values);
        }
        t.commit();
    }
    ui::seam::answers({ ui::vbYes });
    int rows = 0;
    ui::seam::onModal("frmAssetMatrialsCountsheet", [&](QWidget* wd) {
        auto& w = *static_cast<frmAssetMatrialsCountsheet*>(wd);
        rows = w.GridRows();
        typeCount(w, rowOf(w.ctlGrid1->grdGrid, "M00003"), "99");
        press(&w, "SAVE");
    });
    openers::open("frmAssetMatrialsCountsheet");
    EXPECT_EQ(rows, 40000);
    EXPECT_EQ(ui::seam::messageTexts().last(), "Update Complete!");
    // Counting distinct numbers catches both a missing card and a card number given out twice.
    EXPECT_EQ(valueOf("SELECT COUNT(DISTINCT RecordNumber) FROM tbFAStockCard"), "40000");
    EXPECT_EQ(valueOf("SELECT onhand FROM tbFAMaster WHERE ItemCode = 'M00003'"), "99");
    // The cycle alone adds up to 119,995. M00003 goes from 3 to 99, so the expected total is
    // 120,091; any other item changed by the save would shift it, unless changes cancelled out.
    qint64 expected = 0;
    for (int i = 0; i < 40000; ++i)
        expected += i == 3 ? 99 : i % 7;
    EXPECT_EQ(valueOf("SELECT SUM(onhand) FROM tbFAMaster"), QString::number(expected));
}

TEST_F(MaterialsWindowsTest, ManagerOpensTheRequisitionEntryAndTheCountSheet)
{
    QVariantMap requisition;
    // Takes the place of the requisition window and keeps the arguments it was opened with, so
    // PURCREQ can be tested without that form.
    testsupport::OpenerStub riv("frmRIVDetail", [&](const QVariantMap& args) { requisition = args; });
    QStringList before, after, filtered;
    ui::seam::onModal("frmAssetMatrialsMain", [&](QWidget* wd) {
        auto& w = *static_cast<frmAssetMatrialsMain*>(wd);
        EXPECT_EQ(w.caption(), "Maintenance Materials Manager");
        EXPECT_EQ(w.Label34->text(), "Materials/Spare Parts Manager");
        picture(&w, "frmAssetMatrialsMain");
        press(&w, "PURCREQ");
        // Reads code and on-hand from the grid as it stands, without reloading, which is what
        // makes the before and after lists comparable.
        const auto list = [&w] {
            QStringList l;
            for (int r = 1; r <= w.GridRows(); ++r)
                l << w.gridItemID(r) + "|" + w.grid->TextMatrix(r, 3);
            l.sort();
            return l;
        };
        before = list();
        // The count sheet saves a count; closing it does not reload this list.
        ui::seam::answers({ ui::vbYes });
        // Registered from inside the manager's handler and before MATCOUNT is pressed, because
        // that press does not return until the count sheet has closed.
        ui::seam::onModal("frmAssetMatrialsCountsheet", [&](QWidget* cs) {
            auto& c = *static_cast<frmAssetMatrialsCountsheet*>(cs);
            typeCount(c, rowOf(c.ctlGrid1->grdGrid, "A200"), "3");
            press(&c, "SAVE");
        });
        press(&w, "MATCOUNT");
        after = list();
        // Typing a filter reloads the list, and only then does A200 show the saved 3 instead of
        // 10. The lower-case text also shows that the match ignores case.
        testsupport::typeInto(w.txtItemCode, "a2");
        filtered = list();
        // These buttons must open nothing, which the list of modal windows at the end of the test
        // confirms.
        for (const char* inert : { "STOCKREQ", "RETSUP", "PRINTCOUNT" })
            press(&w, inert);
        press(&w, "EXIT");
        EXPECT_FALSE(w.isVisible());
    });
    openers::open("frmAssetMatrialsMain", { { openers::kModal, true } });
    EXPECT_EQ(requisition.value("action").toString(), "ADD");
    EXPECT_TRUE(requisition.value(openers::kModal).toBool());
    EXPECT_EQ(before, QStringList({ "A100|0", "A200|10", "B300|-2" }));
    EXPECT_EQ(after, before);
    EXPECT_EQ(filtered, QStringList({ "A200|3" }));
    EXPECT_EQ(ui::seam::modalsShown(), QStringList({ "frmAssetMatrialsMain", "frmAssetMatrialsCountsheet" }));
}

// The manager's own SaveCount differs from the count sheet's save: it asks and reports nothing,
// leaves PreviousCount NULL and takes the shown on-hand as the count, even the negative -2 of
// B300.
TEST_F(MaterialsWindowsTest, ManagerCountSkipsABlankRowAndLeavesPreviousCountOut)
{
    ui::seam::onModal("frmAssetMatrialsMain", [&](QWidget* wd) {
        auto& w = *static_cast<frmAssetMatrialsMain*>(wd);
        // The added row has no item code, so it must not produce a fourth card.
        w.grid->setRows(w.grid->Rows() + 1); // a blank row below the items
        w.SaveCount();
    });
    openers::open("frmAssetMatrialsMain", { { openers::kModal, true } });
    EXPECT_EQ(ui::seam::messageTexts(), QStringList());
    EXPECT_EQ(rowsOf("SELECT ItemID, Quantity, COALESCE(CAST(PreviousCount AS VARCHAR(5)), 'null') FROM tbFAStockCard "
                     "ORDER BY ItemID"),
              QStringList({ "A100|0|null", "A200|10|null", "B300|-2|null" }));
}

} // namespace
