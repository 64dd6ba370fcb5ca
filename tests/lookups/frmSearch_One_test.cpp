/*
 * Checks the search window and the list searches behind it against a small table that the fixture
 * fills before each test. A test describes its list in a picklist::List and either runs
 * picklist::search directly or opens the dialog through picklist::show. For the dialog, a handler
 * given to ui::seam::onModal beforehand types, clicks and reads the widgets while the window is
 * up, and the Pick that show returns is checked afterwards. Sort memory, company name and employee
 * code are globals, and Window::Shared reuses one window object, so tests that depend on these set
 * them first.
 */
#include "db/dberror.h"
#include "db/procedures.h"
#include "foundation/globals.h"
#include "foundation/picklist.h"
#include "lookups/frmSearch_One.h"
#include "support/db_fixture.h"
#include "support/qt_printers.h"
#include "support/openers_stub.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QPaintEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace testsupport;

namespace {

// A procedure of the tests' own: its rows are the names of tbTestPick
// containing its last argument, after a prefix it is given first.
db::ProcedureRegistrar testProc("spFA_TestPickList", [](db::Connection& c, const db::ProcArgs& a) {
    // The placeholders are filled in order: the first argument with "%" appended limits the codes,
    // and the second goes to the one likeCI writes for Name. Given "C" and "CABLE", codes starting
    // with C whose names contain CABLE come back, C01 before C02.
    return c.query(QStringLiteral("SELECT Code, Name FROM tbTestPick WHERE Code LIKE ? AND ") + c.dialect().likeCI("Name")
                       + QStringLiteral(" ORDER BY Code"),
                   { a.text(0) + "%", db::Dialect::likePattern(a.text(1), true, true) });
});

// Gives each test the table tbTestPick plus two helpers: list() builds a definition over it, and
// found() runs a search and reduces the result to its codes.
class SearchWindowTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the statements below already use conn().
        DbTest::SetUp();
        conn().execute("CREATE TABLE tbTestPick (Code VARCHAR(20), Name VARCHAR(100), Kind VARCHAR(5), Extra VARCHAR(20))");
        // The rows are picked to tell match rules apart. A01 starts with ABC while A02 only
        // contains it, and the row coded ABC has a name without it. B01 holds a quote and B02 a
        // percent sign. C01 and C02 differ only in "_" against "X", which an unescaped "_" would
        // treat as equal.
        const QList<QStringList> rows = {
            { "A01", "ABC BOARD", "1" }, { "A02", "XABC PANEL", "1" }, { "B01", "O'BRIEN CHAIR", "1" },
            { "B02", "100% COTTON SHEET", "2" }, { "C01", "A_B CABLE", "2" }, { "C02", "AXB CABLE", "2" },
            { "ABC", "Mixed Case Lamp", "2" },
        };
        for (const QStringList& r : rows)
            conn().execute("INSERT INTO tbTestPick (Code, Name, Kind) VALUES (?, ?, ?)", { r[0], r[1], r[2] });
    }

    // Name is selected before Code, so in a Pick from this list ResultCode[1] is the name and
    // ResultCode[2] the code.
    static picklist::List list(const QString& type = "like")
    {
        picklist::List l;
        l.caption = "Test Items";
        l.query = "SELECT Name, Code FROM tbTestPick";
        l.SearchType = type;
        // With "orlike" the search column is compared for equality and Condition2 by its
        // beginning, so the code has to go here and the name there. The other types search the
        // name.
        if (type.compare("orlike", Qt::CaseInsensitive) == 0)
            l.SearchColumn = "Code";
        else
            l.SearchColumn = "Name";
        l.Condition2 = "Name";
        l.SearchOrder = "Code";
        l.headings = { "Item Name", "Item Code" };
        return l;
    }

    QStringList found(const picklist::List& l, const QString& text)
    {
        // No row limit is passed, so every match comes back. The codes are kept in the order of
        // the recordset, which lets callers check the sorting too.
        db::Recordset rs = picklist::search(conn(), l, text);
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.text("Code");
        return out;
    }
};

TEST_F(SearchWindowTest, MatchFormsFindTheRowsTheirRuleNames)
{
    struct Case {
        QString type, text;
        QStringList codes;
    };
    const QList<Case> cases = {
        { "like", "ABC", { "A01", "A02" } },            // contains, in the list's order
        { "LIKE", "abc", { "A01", "A02" } },            // type and text in any case
        { "like", "", { "A01", "A02", "ABC", "B01", "B02", "C01", "C02" } },
        { "orlike", "ABC", { "ABC", "A01" } },          // code equals, or name starts with
        { "orlike", "a01", { "A01" } },
        { "=", "A_B CABLE", { "C01" } },
        { "other", "", { "A01", "A02", "B01", "B02", "C01", "C02", "ABC" } }, // empty text: every row
        { "other", "AXB CABLE", { "C02" } },
        { "sp", "", { "A01", "A02", "B01", "B02", "C01", "C02", "ABC" } },     // "sp" is not "SP"
    };
    for (const Case& c : cases) {
        picklist::List l = list(c.type);
        if (c.type == "other" || c.type == "sp") {
            l.SearchOrder = "Code DESC"; // ignored by these forms
        }
        QStringList got = found(l, c.text);
        // For these forms only the set of rows is checked, so both sides are sorted before
        // comparing. The expected { "ABC", "A01" } of "orlike" becomes { "A01", "ABC" }, as "0"
        // sorts before "B". "like" and "=" are compared in the order returned.
        if (c.type == "other" || c.type == "sp" || c.type.startsWith("or")) {
            std::sort(got.begin(), got.end());
            QStringList want = c.codes;
            std::sort(want.begin(), want.end());
            EXPECT_EQ(got, want) << c.type.toStdString() << " " << c.text.toStdString();
        } else {
            EXPECT_EQ(got, c.codes) << c.type.toStdString() << " " << c.text.toStdString();
        }
    }
}

TEST_F(SearchWindowTest, SpecialCharactersAreSearchedLiterally)
{
    EXPECT_EQ(found(list("like"), "'"), QStringList({ "B01" }));
    EXPECT_EQ(found(list("like"), "O'B"), QStringList({ "B01" }));
    // Taken as a wildcard, "%" would match all seven rows; only B02 has the character in its name.
    EXPECT_EQ(found(list("like"), "%"), QStringList({ "B02" }));
    EXPECT_EQ(found(list("like"), "_"), QStringList({ "C01" }));
    // As a wildcard the underscore would also let "AXB CABLE" through and add C02.
    EXPECT_EQ(found(list("like"), "A_B"), QStringList({ "C01" }));
    EXPECT_EQ(found(list("orlike"), "A_"), QStringList({ "C01" }));
    // No name starts with a literal "AX_". If "_" stood for any character, "AXB CABLE" would match
    // and C02 would be found.
    EXPECT_EQ(found(list("orlike"), "AX_"), QStringList());
    EXPECT_EQ(found(list("orlike"), "100%"), QStringList({ "B02" }));
    EXPECT_EQ(found(list("like"), "'; DROP TABLE tbTestPick; --"), QStringList());
    // All seven rows are still there, so the text in the line above was only searched for and not
    // run as a statement.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbTestPick"), "7");
}

TEST_F(SearchWindowTest, ProcedureListGetsItsValuesThenTheText)
{
    picklist::List l;
    l.SearchType = "SP";
    l.procedure = "spFA_TestPickList";
    // The list's own values come before the typed text in the call, so the procedure sees "C" as
    // argument 0 and "CABLE" as argument 1. Swapped, it would look for codes starting with CABLE
    // and find nothing.
    l.params = { "C" };
    l.SearchOrder = "Code DESC"; // ignored with "SP"
    EXPECT_EQ(found(l, "CABLE"), QStringList({ "C01", "C02" }));
    EXPECT_EQ(found(l, "_"), QStringList({ "C01" }));
}

TEST_F(SearchWindowTest, OpensWithTheCriteriaAndRefreshesOnEveryKeystrokeInUpperCase)
{
    // Set before the window opens, since the handler expects the label to show it already.
    gCompanyName = "GENERAL HOSPITAL";
    QStringList seen;
    ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
        auto* f = static_cast<frmSearch_One*>(w);
        EXPECT_EQ(f->windowTitle(), "Search Listing");
        EXPECT_EQ(f->lblSTitle->text(), "Test Items");
        EXPECT_EQ(f->lblHospital->text(), "GENERAL HOSPITAL");
        EXPECT_EQ(f->txtSearchStr->text(), "Cable"); // the opening text as given, in its own case
        seen << gridRows(f->grdDispWindow).join(";");
        EXPECT_EQ(gridHeadings(f->grdDispWindow), QStringList({ "Item Name", "Item Code" }));
        EXPECT_EQ(f->lblTotal->text(), "2");
        f->txtSearchStr->clear();
        // The letters are typed in lower case to show that both the box and Criteria receive "AB".
        // Four names contain it: ABC BOARD, XABC PANEL, and the two cables through the word CABLE
        // itself.
        typeInto(f->txtSearchStr, "ab");
        EXPECT_EQ(f->txtSearchStr->text(), "AB");
        EXPECT_EQ(f->Criteria, "AB");
        seen << gridRows(f->grdDispWindow).join(";");
        // Leaves "A", which every name but "100% COTTON SHEET" contains, so six of the seven rows
        // remain.
        pressKey(f->txtSearchStr, Qt::Key_Backspace);
        seen << gridRows(f->grdDispWindow).join(";");
        EXPECT_EQ(f->lblTotal->text(), "6");
        clickAtCentre(f->cmdCancel);
    });
    const picklist::Pick p = picklist::show(list(), "Cable", picklist::Window::New);
    // Stops the test if the handler did not record all three states, because the lines below index
    // into the list.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0], "A_B CABLE|C01;AXB CABLE|C02");
    EXPECT_EQ(seen[1], "ABC BOARD|A01;XABC PANEL|A02;A_B CABLE|C01;AXB CABLE|C02");
    // Rows are joined with ";", so six rows give five separators.
    EXPECT_EQ(seen[2].count(';'), 5);
    EXPECT_FALSE(p.picked());
}

// What a keystroke repaints: the list and its count, and the box typed in;
// nothing else of the dialog, also when the count takes another width.
TEST_F(SearchWindowTest, AKeystrokeRepaintsOnlyTheListAndItsCount)
{
    conn().beginTrans();
    // Twelve more rows on top of the fixture's seven make 19, a count of two digits. Typing "x"
    // leaves XABC PANEL, AXB CABLE and Mixed Case Lamp, so the count drops to one digit and its
    // label changes width.
    for (int i = 0; i < 12; ++i)
        conn().execute("INSERT INTO tbTestPick (Code, Name, Kind) VALUES (?, ?, '3')", { QStringLiteral("D%1").arg(i, 2, 10, QChar('0')), "DESK" });
    conn().commitTrans();
    // Every part of the dialog painted after the keystroke, in the dialog's coordinates.
    struct Painted : QObject {
        // Must be set before the filter is installed on a widget, since the filter maps each
        // painted region to this widget's coordinates.
        QWidget* top = nullptr;
        QRegion region;
        // Adds up the regions of the paint events it sees, shifted from the painted widget's
        // coordinates to those of the dialog. Returning false lets the event go on, so the widgets
        // still paint as usual.
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && o->isWidgetType()) {
                auto* w = static_cast<QWidget*>(o);
                region += static_cast<QPaintEvent*>(e)->region().translated(w->mapTo(top, QPoint(0, 0)));
            }
            return false;
        }
    } painted;
    QRegion allowed;
    ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
        auto* f = static_cast<frmSearch_One*>(w);
        painted.top = f;
        // The first painting covers the whole dialog. It has to be finished before the filters go
        // in, or it would be counted as the keystroke's work.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(); // the dialog as it first shows
        // findChildren descends through all levels, so inner widgets such as the grid's viewport,
        // which receives the grid's own painting, are watched too.
        for (QWidget* part : f->findChildren<QWidget*>())
            part->installEventFilter(&painted);
        f->installEventFilter(&painted);
        // The three rectangles are taken in the dialog's coordinates, the same as the collected
        // region, so the two can be subtracted directly.
        for (QWidget* part : { static_cast<QWidget*>(f->grdDispWindow), static_cast<QWidget*>(f->lblTotal),
                               static_cast<QWidget*>(f->txtSearchStr) })
            allowed += QRect(part->mapTo(f, QPoint(0, 0)), part->size());
        ASSERT_EQ(f->lblTotal->text(), "19");
        typeInto(f->txtSearchStr, "x"); // 19 rows to 3: the count narrows
        // Qt queues repaints, so the events must be processed here for the keystroke's painting to
        // happen while the filters are still in place.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(f->lblTotal->text(), "3");
        // Only the keystroke's painting counts: the click repaints the button it presses.
        for (QWidget* part : f->findChildren<QWidget*>())
            part->removeEventFilter(&painted);
        f->removeEventFilter(&painted);
        clickAtCentre(f->cmdCancel);
    });
    picklist::show(list(), "", picklist::Window::New);
    // Without this check the next one would also pass if nothing had been recorded, because an
    // empty region minus anything is empty.
    EXPECT_FALSE(painted.region.isEmpty());
    EXPECT_EQ(painted.region.subtracted(allowed), QRegion()) << painted.region.subtracted(allowed).boundingRect().x() << ","
                                                            << painted.region.subtracted(allowed).boundingRect().y() << " "
                                                            << painted.region.subtracted(allowed).boundingRect().width() << "x"
                                                            << painted.region.subtracted(allowed).boundingRect().height();
}

TEST_F(SearchWindowTest, KeyboardAloneSearchesMovesAndPicks)
{
    ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
        auto* f = static_cast<frmSearch_One*>(w);
        typeInto(f->txtSearchStr, "cable");
        // Down in the box moves the focus to the grid on its first data row. Row 0 is the heading,
        // so data rows count from 1.
        pressKey(f->txtSearchStr, Qt::Key_Down);
        EXPECT_TRUE(f->grdDispWindow->hasFocus());
        EXPECT_EQ(f->grdDispWindow->Row(), 1);
        pressKey(f->grdDispWindow, Qt::Key_Down);
        EXPECT_EQ(f->grdDispWindow->Row(), 2);
        EXPECT_EQ(f->txtSearchStr->text(), "AXB CABLE"); // the box follows the row; no search
        // Still 2: had the new text in the box started a search, only "AXB CABLE" would be left
        // and the count would be 1.
        EXPECT_EQ(f->lblTotal->text(), "2");
        pressKey(f->grdDispWindow, Qt::Key_Return);
    });
    const picklist::Pick p = picklist::show(list(), "", picklist::Window::New);
    EXPECT_TRUE(p.Valid);
    // ResultCode counts the list's columns from 1. Code repeats column 2 and CodeDesc column 1,
    // and results past the list's two columns stay empty.
    EXPECT_EQ(p.ResultCode[1], "AXB CABLE");
    EXPECT_EQ(p.ResultCode[2], "C02");
    EXPECT_EQ(p.Code, "C02");
    EXPECT_EQ(p.CodeDesc, "AXB CABLE");
    EXPECT_TRUE(p.ResultCode[3].isEmpty());

    // Enter in the search box picks the current (first) row; a double click picks its row.
    ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
        auto* f = static_cast<frmSearch_One*>(w);
        pressKey(f->txtSearchStr, Qt::Key_Return);
    });
    EXPECT_EQ(picklist::show(list(), "CABLE", picklist::Window::New).ResultCode[2], "C01");
    ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
        doubleClickRow(static_cast<frmSearch_One*>(w)->grdDispWindow, 2);
    });
    EXPECT_EQ(picklist::show(list(), "CABLE", picklist::Window::New).ResultCode[2], "C02");
}

TEST_F(SearchWindowTest, EscapeCancelsAndReturnsNothingEvenAfterAnEarlierPick)
{
    ui::seam::onModal("frmSearch_One", [](QWidget* w) { pressKey(static_cast<frmSearch_One*>(w)->txtSearchStr, Qt::Key_Return); });
    EXPECT_TRUE(picklist::show(list(), "BOARD", picklist::Window::Shared).picked());
    EXPECT_EQ(frmSearch_One::instance().ResultCode1(), "ABC BOARD");

    // Both runs use the shared window, which still holds the pick made above. The empty results
    // therefore show that Escape clears them, whether it is pressed in the box or in the grid.
    for (bool fromGrid : { false, true }) {
        ui::seam::onModal("frmSearch_One", [fromGrid](QWidget* w) {
            auto* f = static_cast<frmSearch_One*>(w);
            if (fromGrid) {
                pressKey(f->txtSearchStr, Qt::Key_Down);
                pressKey(f->grdDispWindow, Qt::Key_Escape);
            } else {
                pressKey(f->txtSearchStr, Qt::Key_Escape);
            }
        });
        const picklist::Pick p = picklist::show(list(), "BOARD", picklist::Window::Shared);
        EXPECT_FALSE(p.picked());
        EXPECT_FALSE(p.Valid);
        for (int c = 1; c <= 9; ++c)
            EXPECT_TRUE(p.ResultCode[c].isEmpty());
        EXPECT_TRUE(p.Code.isEmpty());
        EXPECT_EQ(p.CodeDesc, "ABC BOARD"); // kept, as the window keeps it
    }
}

TEST_F(SearchWindowTest, EmptyResultDisablesSelectButEnterInTheBoxCloses)
{
    bool closed = false;
    ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
        auto* f = static_cast<frmSearch_One*>(w);
        // The grid has three rows even when nothing is found, so Rows() does not tell how many
        // matches there are; the count label does.
        EXPECT_EQ(f->grdDispWindow->Rows(), 3);
        EXPECT_FALSE(f->cmdSelect->isEnabled());
        EXPECT_EQ(f->lblTotal->text(), "0");
        pressKey(f->txtSearchStr, Qt::Key_Down);
        pressKey(f->grdDispWindow, Qt::Key_Return); // ignored
        EXPECT_TRUE(f->isVisible());
        pressKey(f->txtSearchStr, Qt::Key_Return);
        // Read inside the handler, while the window is still at hand, and checked once show has
        // returned.
        closed = !f->isVisible();
    });
    const picklist::Pick p = picklist::show(list(), "NOTHING LIKE IT", picklist::Window::New);
    EXPECT_TRUE(closed);
    // Valid alone does not mean that a row was chosen: Enter on an empty list closes the window
    // with Valid set but nothing picked. Callers need picked() to know.
    EXPECT_TRUE(p.Valid);
    EXPECT_FALSE(p.picked());
}

TEST_F(SearchWindowTest, HeadingClickSortsAndTogglesItsMarker)
{
    // Column and direction of the last sort live in globals that outlast a window, and a click on
    // the remembered column reverses it. Clearing them makes the first click below an ascending
    // sort.
    gGridSortColumn = 0;
    gGridSortOrder = 0;
    ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
        auto* f = static_cast<frmSearch_One*>(w);
        controls::FlexGrid* g = f->grdDispWindow;
        // The first click on a heading sorts ascending and marks it ">", the second sorts
        // descending and marks it "<". Afterwards the globals hold column 2 and order 2.
        clickHeading(g, 2);
        EXPECT_EQ(gridHeadings(g), QStringList({ "Item Name", "> Item Code" }));
        EXPECT_EQ(g->columnTexts(2).first(), "A01");
        clickHeading(g, 2);
        EXPECT_EQ(gridHeadings(g), QStringList({ "Item Name", "< Item Code" }));
        EXPECT_EQ(g->columnTexts(2).first(), "C02");
        EXPECT_EQ(gGridSortColumn, 2);
        EXPECT_EQ(gGridSortOrder, 2);
        // Another column starts ascending again and takes over the marker, so the heading of
        // column 2 goes back to plain.
        clickHeading(g, 1);
        EXPECT_EQ(gridHeadings(g), QStringList({ "> Item Name", "Item Code" }));
        EXPECT_EQ(g->columnTexts(1).first(), "100% COTTON SHEET");
        // A new search shows the server's order under plain headings.
        typeInto(f->txtSearchStr, "A");
        // The new search removes the marker but not the remembered sort, which is why the next
        // click on column 1 gives a descending order.
        EXPECT_EQ(gridHeadings(g), QStringList({ "Item Name", "Item Code" }));
        EXPECT_EQ(g->columnTexts(2).first(), "A01");
        clickHeading(g, 1); // the same column sorted ascending last: now descending
        EXPECT_EQ(gridHeadings(g), QStringList({ "< Item Name", "Item Code" }));
        clickAtCentre(f->cmdCancel);
    });
    picklist::show(list(), "", picklist::Window::New);
}

TEST_F(SearchWindowTest, ColumnWidthsAndResultsOfAWideList)
{
    picklist::List l;
    QStringList cols;
    // Each column holds its own number as text, so column 7 reads "v7" and a result taken from the
    // wrong column is noticed.
    for (int c = 1; c <= 12; ++c)
        cols << QStringLiteral("'v%1' AS c%1").arg(c);
    l.query = "SELECT " + cols.join(", ") + " FROM tbTestPick";
    // Brings the list down to one row. The "?" of the filter is filled from params, ahead of the
    // search text.
    l.filter = "Code = ?";
    l.params = { "A01" };
    l.SearchType = "like";
    l.SearchColumn = "Name";
    // Only the first column gets a width from the list. The rest fall back to defaults, which are
    // not all alike: 2500 for columns 2 and 9, but 800 for column 8.
    l.widths = { 3000 };
    ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
        auto* f = static_cast<frmSearch_One*>(w);
        controls::FlexGrid* g = f->grdDispWindow;
        // Twelve fields plus the narrow column 0, which holds no field.
        EXPECT_EQ(g->Cols(), 13);
        EXPECT_NEAR(g->ColWidth(0), 100, 20);
        EXPECT_NEAR(g->ColWidth(1), 3000, 20);
        EXPECT_NEAR(g->ColWidth(2), 2500, 20);
        EXPECT_NEAR(g->ColWidth(8), 800, 20);
        EXPECT_NEAR(g->ColWidth(9), 2500, 20);
        EXPECT_EQ(gridHeadings(g).first(), "c1"); // no heading given: the field name
        pressKey(f->txtSearchStr, Qt::Key_Return);
    });
    const picklist::Pick p = picklist::show(l, "", picklist::Window::New);
    // A Pick carries nine results, so columns 10 to 12 of this list are shown but not returned.
    for (int c = 1; c <= 9; ++c)
        EXPECT_EQ(p.ResultCode[c], QStringLiteral("v%1").arg(c));
    EXPECT_EQ(p.Code, "v2");

    // Two columns: results 3 to 9 come back empty.
    ui::seam::onModal("frmSearch_One", [&](QWidget* w) { pressKey(static_cast<frmSearch_One*>(w)->txtSearchStr, Qt::Key_Return); });
    const picklist::Pick two = picklist::show(list(), "BOARD", picklist::Window::New);
    EXPECT_EQ(two.ResultCode[2], "A01");
    for (int c = 3; c <= 9; ++c)
        EXPECT_TRUE(two.ResultCode[c].isEmpty());
}

TEST_F(SearchWindowTest, SharedWindowKeepsWidthsAListDoesNotSet)
{
    picklist::List wide = list();
    wide.widths = { 1000, 1100, 1200, 1300 };
    picklist::show(wide, "", picklist::Window::Shared);
    picklist::List narrow = list();
    narrow.widths = { 2000, 2100 };
    picklist::show(narrow, "", picklist::Window::Shared);
    // The second list sets two widths and replaces only those. Col4 keeps the 1300 of the list
    // before, while a window object that never saw that list has 0 there.
    EXPECT_EQ(frmSearch_One::instance().Col1, 2000);
    EXPECT_EQ(frmSearch_One::instance().Col4, 1300);
    frmSearch_One fresh;
    fresh.setList(narrow);
    EXPECT_EQ(fresh.Col4, 0);
}

TEST_F(SearchWindowTest, ACappedListSaysSoKeepsAFixedOrderAndSortsOnTheServer)
{
    // Stored last code first, so that an unordered read would start at M0519.
    conn().beginTrans();
    // Runs from MaxRows + 19 down to 0, which makes MaxRows + 20 rows: 520 with the cap of 500,
    // coded M0519 to M0000.
    for (int i = frmSearch_One::MaxRows + 19; i >= 0; --i)
        conn().execute("INSERT INTO tbTestPick (Code, Name, Kind) VALUES (?, ?, '3')", { QStringLiteral("M%1").arg(i, 4, 10, QChar('0')), "MANY" });
    conn().commitTrans();
    picklist::List unordered = list();
    // With no order of its own the list must still come back in a fixed one, or the cap would cut
    // off different rows from search to search. All these names are equal, so the code decides and
    // M0000 comes first.
    unordered.SearchOrder = {};
    gGridSortColumn = 0;
    gGridSortOrder = 0;
    ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
        auto* f = static_cast<frmSearch_One*>(w);
        controls::FlexGrid* g = f->grdDispWindow;
        // The extra row is the heading.
        EXPECT_EQ(g->Rows(), frmSearch_One::MaxRows + 1);
        EXPECT_EQ(f->lblTotalCap->text(), "Total :");
        EXPECT_EQ(f->lblTotal->text(), QString::fromUtf8("500 of 520 shown \u2014 type more to narrow"));
        EXPECT_EQ(g->TextMatrix(1, 2), "M0000");
        EXPECT_EQ(g->TextMatrix(500, 2), "M0499");
        clickHeading(g, 2);
        EXPECT_EQ(g->TextMatrix(1, 2), "M0000");
        clickHeading(g, 2); // descending over all 520 rows, not only the shown ones
        EXPECT_EQ(gridHeadings(g), QStringList({ "Item Name", "< Item Code" }));
        // Sorting just the 500 rows on display would put M0499 here. M0519 can only come from a
        // new read of the whole result.
        EXPECT_EQ(g->TextMatrix(1, 2), "M0519");
        EXPECT_EQ(g->Rows(), frmSearch_One::MaxRows + 1);
        EXPECT_EQ(f->lblTotal->text(), QString::fromUtf8("500 of 520 shown \u2014 type more to narrow"));
        // Narrowed below the cap: the plain count.
        typeInto(f->txtSearchStr, "ABC");
        // A01 and A02 are the matches for "ABC" alone, so the typed text has replaced the opening
        // "MANY" instead of being added to it.
        EXPECT_EQ(f->lblTotal->text(), "2");
        clickAtCentre(f->cmdCancel);
    });
    picklist::show(unordered, "MANY", picklist::Window::New);
    EXPECT_EQ(frmSearch_One::totalText(7, 7), "7");
}

TEST_F(SearchWindowTest, AKeystrokePastTheCapRunsOneStatementForTheSameRowsAndCount)
{
    conn().beginTrans();
    // Thirty rows, of which the 15 odd codes get "MANY O'NE" and the 15 even ones "MANY TWO".
    for (int i = 29; i >= 0; --i)
        conn().execute("INSERT INTO tbTestPick (Code, Name, Kind) VALUES (?, ?, '3')",
                       { QStringLiteral("M%1").arg(i, 4, 10, QChar('0')), i % 2 ? "MANY O'NE" : "MANY TWO" });
    conn().commitTrans();
    picklist::List l = list();
    l.query = "SELECT Name, Code, Kind FROM tbTestPick";
    l.SearchOrder = {};
    int statements = 0;
    // Counts each statement the connection reports, so a search that needs an extra round trip
    // fails the test.
    conn().setStatementObserver([&](const QString&, const QVariantList&) { ++statements; });
    struct Case {
        QString text;
        picklist::Sort sort;
        int expectedStatements;
        QStringList firstCodes;
        int total;
    };
    // The cases must run in this order, because only the first may spend extra statements on
    // learning the list. Without a sort the rows come by name and then by code: "MANY O'NE" sorts
    // before "MANY TWO", hence M0001, M0003, M0005 first.
    const QList<Case> cases = {
        { "MANY", {}, 3, { "M0001", "M0003", "M0005" }, 30 },           // the first capped search learns the list
        { "MANY ", {}, 1, { "M0001", "M0003", "M0005" }, 30 },          // the next keystroke: one statement
        { "MANY O'", { 2, true }, 1, { "M0029", "M0027", "M0025" }, 15 }, // sorted descending on the server
        { "MANY T", {}, 1, { "M0000", "M0002", "M0004" }, 15 },
        { "XABC", {}, 1, { "A02" }, 1 },                                 // below the cap: all, counted
        { "NONE", {}, 1, {}, 0 },
    };
    for (const Case& c : cases) {
        statements = 0;
        // Starts at a value no case expects, so a search that leaves the total unset is noticed
        // even where 0 is right.
        int total = -1;
        // The cap is 3 here, so few rows are enough to exceed it. The total must still count every
        // match, such as 30 for "MANY" with three rows returned.
        db::Recordset rs = picklist::search(conn(), l, c.text, 3, &total, c.sort);
        QStringList codes;
        for (; !rs.eof(); rs.moveNext())
            codes << rs.field("Code").text();
        EXPECT_EQ(statements, c.expectedStatements) << c.text.toStdString();
        EXPECT_EQ(codes, c.firstCodes) << c.text.toStdString();
        EXPECT_EQ(total, c.total) << c.text.toStdString();
        // The list selects three columns, and the recordset must show just those, with nothing
        // added for the counting.
        EXPECT_EQ(rs.fieldCount(), 3) << c.text.toStdString();
    }
    // The observer refers to the local counter, so it has to be removed before this function ends.
    conn().setStatementObserver({});
}

TEST_F(SearchWindowTest, TheCloseBoxIsACancelEvenAfterAnEarlierPick)
{
    for (picklist::Window window : { picklist::Window::Shared, picklist::Window::New }) {
        frmSearch_One::instance().ResultCode1(); // the shared object exists
        ui::seam::onModal("frmSearch_One", [](QWidget* w) { pressKey(static_cast<frmSearch_One*>(w)->txtSearchStr, Qt::Key_Return); });
        picklist::List maintained = list();
        maintained.ShowMain = "1";
        maintained.MainType = "2";
        // A real pick comes first, so that results left over from it would show up after the close
        // below.
        ASSERT_EQ(picklist::show(maintained, "BOARD", window).ResultCode[2], "A01");

        ui::seam::onModal("frmSearch_One", [](QWidget* w) { w->close(); });
        const picklist::Pick p = picklist::show(maintained, "PANEL", window);
        EXPECT_FALSE(p.picked());
        EXPECT_FALSE(p.Valid);
        EXPECT_TRUE(p.Code.isEmpty());
        // ShowMain must not stay behind in the shared window, or the next list would show a
        // maintenance button it did not ask for.
        EXPECT_EQ(frmSearch_One::instance().ShowMain, "");

        // The next list without a maintenance button shows none.
        bool buttonShown = true;
        // The flag starts as true, so the check fails if the handler never runs.
        ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
            buttonShown = static_cast<frmSearch_One*>(w)->cmdMaintenance->isVisible();
        });
        picklist::show(list(), "", window);
        EXPECT_FALSE(buttonShown);
    }
}

TEST_F(SearchWindowTest, SelectAfterASortTakesTheHighlightedRow)
{
    ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
        auto* f = static_cast<frmSearch_One*>(w);
        controls::FlexGrid* g = f->grdDispWindow;
        clickRow(g, 2); // "XABC PANEL", A02, in the server's order
        ASSERT_EQ(g->TextMatrix(g->Row(), 2), "A02");
        // XABC PANEL sorts last by name, or first if the remembered sort makes this click
        // descending. Either way it leaves row 2, and the current row has to move with it.
        clickHeading(g, 1);
        EXPECT_EQ(g->TextMatrix(g->Row(), 2), "A02");
        ASSERT_EQ(g->selectionModel()->selectedRows().size(), 1);
        // The selection model counts data rows from 0, while Row() counts the heading as row 0, so
        // model row 6 is grid row 7.
        EXPECT_EQ(g->selectionModel()->selectedRows().first().row() + 1, g->Row());
        clickAtCentre(f->cmdSelect);
    });
    EXPECT_EQ(picklist::show(list(), "", picklist::Window::New).ResultCode[2], "A02");
}

TEST_F(SearchWindowTest, RefusedStatementShowsTheErrorAndKeepsTheList)
{
    ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
        auto* f = static_cast<frmSearch_One*>(w);
        const QStringList before = gridRows(f->grdDispWindow);
        // Changed only once the window is up, so the opening search succeeds and there is a list
        // to keep when the next search is refused.
        f->ListDefinition.query = "SELECT Name, Code FROM tbNoSuchTable";
        typeInto(f->txtSearchStr, "X");
        EXPECT_EQ(gridRows(f->grdDispWindow), before);
        EXPECT_TRUE(f->isVisible());
        clickAtCentre(f->cmdCancel);
    });
    picklist::show(list(), "CABLE", picklist::Window::New);
    ASSERT_EQ(ui::seam::messages().size(), 1);
    const auto m = ui::seam::messages().first();
    EXPECT_TRUE(m.text.startsWith("Error: ")) << m.text.toStdString();
    EXPECT_TRUE(m.text.endsWith(". Please contact IRM/EDP for assistance.")) << m.text.toStdString();
    EXPECT_EQ(m.icon, ui::vbInformation);
    EXPECT_EQ(m.title, "RidovAdedu");
}

// Lets the user open the master files by giving all five access codes the value '1'. The test of
// single codes further down shows 8 going with MainType 1 and 9 with MainType 2.
void grantMasterFiles(db::Connection& c, const QString& user)
{
    for (const char* code : { "8", "9", "10", "11", "12" })
        c.execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES (?, ?, '1')", { user, QString::fromLatin1(code) });
}

TEST_F(SearchWindowTest, MaintenanceButtonOpensItsMasterFileAndSearchesAgain)
{
    gEmployeeCode = "E001";
    grantMasterFiles(conn(), gEmployeeCode);
    struct Case {
        QString showMain, mainType, window;
        bool visible;
    };
    const QList<Case> cases = {
        { "1", "1", "frmBuildItem", true },     { "1", "2", "frmBuildAccount", true },
        { "1", "3", "frmBuildDepartment", true }, { "1", "4", "frmBuildSupplier", true },
        { "1", "5", "frmBuildMajorCategory", true }, { "1", "6", "frmBuildDepartment", true },
        { "1", "", "", false },                 { "0", "4", "", false },
    };
    for (const Case& c : cases) {
        QStringList opened;
        QVariantMap args;
        // Cases without a window stub frmBuildItem all the same, so an opening that should not
        // happen is recorded and fails the comparison of opened.
        OpenerStub stub(c.window.isEmpty() ? QStringLiteral("frmBuildItem") : c.window, [&](const QVariantMap& a) {
            opened << c.window;
            args = a;
            // Stands in for a record added in the master file window. It matches "CABLE", so the
            // count rises from 2 to 3 only if the search runs again on return.
            conn().execute("INSERT INTO tbTestPick (Code, Name) VALUES ('N01', 'NEW CABLE')");
        });
        picklist::List l = list();
        l.ShowMain = c.showMain;
        l.MainType = c.mainType;
        ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
            auto* f = static_cast<frmSearch_One*>(w);
            EXPECT_EQ(f->cmdMaintenance->isVisible(), c.visible) << c.mainType.toStdString();
            if (c.visible) {
                clickAtCentre(f->cmdMaintenance);
                EXPECT_EQ(f->lblTotal->text(), "3"); // the new record shows at once
            }
            clickAtCentre(f->cmdCancel);
        });
        picklist::show(l, "CABLE", picklist::Window::New);
        EXPECT_EQ(opened, c.visible ? QStringList({ c.window }) : QStringList()) << c.mainType.toStdString();
        if (c.mainType == "6") {
            // Type 6 opens the same window as type 3 but passes the section fields along empty.
            // The key has to be checked by itself, because value() on a missing key also gives an
            // empty string.
            EXPECT_TRUE(args.contains("txtSecDeptID"));
            EXPECT_TRUE(args.value("txtSecDeptID").toString().isEmpty());
            EXPECT_TRUE(args.value("txtSecDept").toString().isEmpty());
        }
        // Removes the added record so that the next case starts from two cables again.
        conn().execute("DELETE FROM tbTestPick WHERE Code = 'N01'");
    }
}

TEST_F(SearchWindowTest, MaintenanceButtonNeedsTheMasterFilesAccessCode)
{
    gEmployeeCode = "E002";
    // The user is refused code 8 and granted code 9, so MainType 1 shows a disabled button and
    // MainType 2 one that works.
    conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E002', '8', '0'), ('E002', '9', '1')");
    QStringList opened;
    OpenerStub item("frmBuildItem", [&](const QVariantMap&) { opened << "frmBuildItem"; });
    OpenerStub account("frmBuildAccount", [&](const QVariantMap&) { opened << "frmBuildAccount"; });
    for (const QString& type : { QStringLiteral("1"), QStringLiteral("2") }) {
        picklist::List l = list();
        l.ShowMain = "1";
        l.MainType = type;
        ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
            auto* f = static_cast<frmSearch_One*>(w);
            EXPECT_TRUE(f->cmdMaintenance->isVisible());
            EXPECT_EQ(f->cmdMaintenance->isEnabled(), type == "2");
            // Clicked in both rounds: on the disabled button nothing may happen, so
            // frmBuildAccount is the only window recorded at the end.
            clickAtCentre(f->cmdMaintenance);
            clickAtCentre(f->cmdCancel);
        });
        picklist::show(l, "", picklist::Window::New);
    }
    EXPECT_EQ(opened, QStringList({ "frmBuildAccount" }));
}

TEST_F(SearchWindowTest, MaintenanceButtonWithoutAMasterFileWindowDoesNothing)
{
    gEmployeeCode = "E001";
    grantMasterFiles(conn(), gEmployeeCode);
    // The opener is null here although the user has access, so the button can be clicked but there
    // is no window to open.
    OpenerStub none("frmBuildItem", nullptr);
    picklist::List l = list();
    l.ShowMain = "1";
    l.MainType = "1";
    ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
        auto* f = static_cast<frmSearch_One*>(w);
        clickAtCentre(f->cmdMaintenance);
        EXPECT_TRUE(f->isVisible());
        // The search window must still work after the click without effect, so a pick is made as
        // usual. The test then checks that no message was shown.
        pressKey(f->txtSearchStr, Qt::Key_Return);
    });
    EXPECT_EQ(picklist::show(l, "BOARD", picklist::Window::New).ResultCode[2], "A01");
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

TEST_F(SearchWindowTest, PictureOfTheWindow)
{
    gCompanyName = "GENERAL HOSPITAL";
    picklist::List l = list();
    l.widths = { 4000, 1500 };
    l.ShowMain = "1";
    l.MainType = "1";
    ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
        // The picture is written only when this variable names a folder. Otherwise the test just
        // opens the window with its maintenance button.
        const QString out = qEnvironmentVariable("RA_PICTURES");
        if (!out.isEmpty()) {
            EXPECT_TRUE(savePicture(w, out + "/frmSearch_One.png"));
        }
    });
    picklist::show(l, "", picklist::Window::New);
}

} // namespace
