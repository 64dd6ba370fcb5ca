/*
 * Drives a ctlGrid inside a small host window with key and mouse events and checks the cells, the
 * editor and the focus afterwards. The host answers the grid's signals: ValidateEntry can refuse a
 * value before it is stored, AfterValidate sees it stored, fills the description and can redirect
 * the move, and EnterCell can refuse a column. These handlers write to one log, so a test can tell
 * which signals came and in what order. Outcomes depend on where the focus is, so the fixture
 * activates the window first and its input helpers settle after sending events.
 */
#include "lookups/ctlGrid.h"
#include "support/db_fixture.h"
#include "support/widgets.h"
#include "ui/entry.h"
#include "ui/form.h"
#include "ui/msgbox.h"
#include "ui/seam.h"

#include <QDir>
#include <QVBoxLayout>

using testsupport::DbTest;

namespace {

// A detail window of the kind that hosts the grid: item code (typed in upper
// case or browsed), description (locked, filled by the host), quantity,
// unit cost, date received; a remarks box after the grid.
class frmGridHost : public ui::Form {
public:
    // Both widgets are children of the form, which deletes them; the pointers are valid as long as
    // the host is.
    ctlGrid* grdLines;
    QLineEdit* txtRemarks;
    // Entries look like "validate 1,4 []": signal, row, column and, for a validation, the text in
    // the editor. Tests clear it just before the step they examine.
    QStringList log;
    bool cancelEnterCellCol3 = false;
    // With -1 the grid picks the next column itself; from 0 up the value goes to SetNextColumn
    // after each commit until a test resets it.
    int nextColumnAfter = -1;

    frmGridHost()
    {
        setObjectName("frmGridHost");
        setCaption("Order Lines");
        auto* lay = new QVBoxLayout(this);
        grdLines = new ctlGrid(this);
        grdLines->setObjectName("grdLines");
        txtRemarks = new QLineEdit(this);
        txtRemarks->setObjectName("txtRemarks");
        lay->addWidget(grdLines);
        lay->addWidget(txtRemarks);
        setMinimumSize(720, 260);

        grdLines->setCols(6);
        grdLines->setFormatString("#|<Item Code|<Description|>Qty|>Unit Cost|^Date Received");
        // The count includes heading row 0, so this leaves one row for entry.
        grdLines->setRows(2);
        const int widths[] = { 400, 1300, 2600, 800, 1300, 1500 };
        for (int c = 0; c < 6; ++c)
            grdLines->SetColWidth(c, widths[c]);
        grdLines->SetColumnLock(2, true);
        grdLines->SetColumnBrowse(1, true);
        grdLines->SetColumnFilter(1, ctlGrid::FilterUpperCase);
        grdLines->SetColumnFilter(3, ctlGrid::FilterNumber);
        grdLines->SetColumnFilter(4, ctlGrid::FilterSignedNumber);
        grdLines->SetColumnFilter(5, ctlGrid::FilterDate);
        grdLines->SetAlignment(3, controls::FlexGrid::flexAlignRightCenter);
        ui::EntryBehaviour::install(this);

        // Row and Col still name the cell being left here, and TextEntry holds the text not yet
        // stored. Setting cancel keeps the old cell value and the editor open.
        connect(grdLines, &ctlGrid::ValidateEntry, this, [this](bool& cancel) {
            log << QString("validate %1,%2 [%3]").arg(grdLines->Row()).arg(grdLines->Col()).arg(grdLines->TextEntry());
            // The column's upper-case filter has already worked on the typed text, so "bad"
            // arrives here as "BAD".
            if (grdLines->Col() == 1 && grdLines->TextEntry() == "BAD") {
                ui::MsgBox("Item not found.", ui::vbExclamation | ui::vbOKOnly, QString("Message"));
                cancel = true;
            }
        });
        connect(grdLines, &ctlGrid::AfterValidate, this, [this] {
            const int r = grdLines->Row();
            log << QString("after %1,%2").arg(r).arg(grdLines->Col());
            if (grdLines->Col() == 1) {
                // The text does not change, but a write through SetText also puts the row number
                // into column 0.
                grdLines->SetText(r, 1, grdLines->GetText(r, 1));
                grdLines->SetText(r, 2, grdLines->GetText(r, 1).isEmpty() ? QString() : "Infusion pump " + grdLines->GetText(r, 1));
            }
            if (nextColumnAfter >= 0)
                grdLines->SetNextColumn(nextColumnAfter);
        });
        // The host writes straight into the cells, so the picked code does not pass ValidateEntry
        // at this point. The grid then reopens its editor on the new cell text.
        connect(grdLines, &ctlGrid::Browse, this, [this] {
            log << "browse";
            grdLines->SetText(grdLines->Row(), 1, "A100");
            grdLines->SetText(grdLines->Row(), 2, "Infusion pump A100");
        });
        connect(grdLines, &ctlGrid::EnterCell, this, [this](bool& cancel) {
            // Logged before the refusal, so a refused column leaves an entry too.
            log << QString("enter %1,%2").arg(grdLines->Row()).arg(grdLines->Col());
            if (cancelEnterCellCol3 && grdLines->Col() == 3)
                cancel = true;
        });
    }
};

class CtlGridTest : public DbTest {
protected:
    std::unique_ptr<frmGridHost> host;

    void SetUp() override
    {
        DbTest::SetUp();
        host = std::make_unique<frmGridHost>();
        // Asking for the focus before activation makes it land here and not in the grid. The tests
        // about the first entry into the grid depend on the grid not having had the focus yet.
        host->txtRemarks->setFocus(); // the window opens with the focus in the remarks box
        ASSERT_TRUE(testsupport::activate(host.get()));
        testsupport::settle();
    }
    void TearDown() override
    {
        // Reverse of SetUp: the window goes before the base fixture takes down its own state.
        host.reset();
        DbTest::TearDown();
    }
    // Null when no widget of the application has the focus. The typing helpers below send their
    // keys to this widget, so the editor must be open before they are called.
    QWidget* focused() { return QApplication::focusWidget(); }
    // Clicks a cell of the grid, as a user opening the editor there.
    void clickCell(int row, int col)
    {
        controls::FlexGrid* g = host->grdLines->grdGrid;
        // Grid rows count the heading as 0 but model rows do not, so grid row 1 is model row 0;
        // columns agree. visualRect gives viewport coordinates, hence the click on the viewport.
        const QRect r = g->visualRect(g->model()->index(row - 1, col));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        testsupport::settle();
    }
    void type(const QString& text)
    {
        QTest::keyClicks(focused(), text);
        testsupport::settle();
    }
    void enter()
    {
        QTest::keyClick(focused(), Qt::Key_Return);
        testsupport::settle();
    }
    // Reads stored text; what is still being typed is in TextEntry.
    QString cell(int r, int c) { return host->grdLines->GetText(r, c); }
};

TEST_F(CtlGridTest, LinesAreEnteredWithTheKeyboardAloneAndEnterAppendsARowPastTheEnd)
{
    ctlGrid* g = host->grdLines;
    // From the remarks box into the grid with Shift+Tab: the first time, the editor opens on the current cell.
    ASSERT_EQ(focused(), host->txtRemarks);
    // The current cell is chosen before the focus arrives, because that is where the editor will
    // open.
    g->setRow(1);
    g->setCol(1);
    QTest::keyClick(host->txtRemarks, Qt::Key_Tab, Qt::ShiftModifier);
    testsupport::settle();
    ASSERT_EQ(focused(), g->txtEntry);
    EXPECT_TRUE(g->txtEntry->isVisible());
    EXPECT_TRUE(g->cmdEntry->isVisible()); // a browse column

    type("b20x");      // typed in upper case
    EXPECT_EQ(g->TextEntry(), "B20X");
    enter();           // commits and skips the locked description
    EXPECT_EQ(cell(1, 1), "B20X");
    EXPECT_EQ(cell(1, 0), "1");
    EXPECT_EQ(cell(1, 2), "Infusion pump B20X");
    ASSERT_EQ(focused(), g->txtEntry);
    EXPECT_EQ(g->Col(), 3);

    // The "a" and the second point are dropped as they are typed, leaving 1, 2, point, 3, 4.
    type("1a2.3.4");   // filter 3: digits and one point
    EXPECT_EQ(g->TextEntry(), "12.34");
    enter();
    EXPECT_EQ(cell(1, 3), "12.34");
    // The editor now stands on column 4, which takes a sign; the commit adds the thousands
    // separator and the second decimal.
    type("-1234.5");
    enter();
    EXPECT_EQ(cell(1, 4), "-1,234.50");
    type("3/7/2024");
    enter();           // last column of the last row: a row is appended
    EXPECT_EQ(cell(1, 5), "03/07/2024");
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);
    ASSERT_EQ(focused(), g->txtEntry);
    EXPECT_EQ(cell(2, 0), ""); // numbered when the host first writes into it

    type("c7");
    enter();
    EXPECT_EQ(cell(2, 0), "2");
    EXPECT_EQ(cell(2, 1), "C7");
    type("4");

    // Tab leaves the grid (committing) and hides the editor; back in the grid, Enter reopens it.
    QTest::keyClick(focused(), Qt::Key_Tab);
    testsupport::settle();
    EXPECT_EQ(focused(), host->txtRemarks);
    EXPECT_EQ(cell(2, 3), "4.00");
    EXPECT_FALSE(g->txtEntry->isVisible());
    QTest::keyClick(host->txtRemarks, Qt::Key_Tab, Qt::ShiftModifier);
    testsupport::settle();
    // Unlike the first entry by Shift+Tab, this one stops on the grid itself and leaves the editor
    // closed.
    EXPECT_EQ(focused(), g->grdGrid);
    enter();
    EXPECT_EQ(focused(), g->txtEntry);
    // The reopened editor starts from the stored, formatted text, not from the "4" that was typed.
    EXPECT_EQ(g->TextEntry(), "4.00");

    testsupport::savePicture(host.get(), QDir(tempFolder()).filePath("ctlgrid.png"));
    if (!qEnvironmentVariableIsEmpty("RA_PICTURES"))
        testsupport::savePicture(host.get(), QDir(qEnvironmentVariable("RA_PICTURES")).filePath("ctlgrid.png"));
}

TEST_F(CtlGridTest, ARefusedValueStaysInTheEditorAndAnEmptyValueIsNotOffered)
{
    ctlGrid* g = host->grdLines;
    clickCell(1, 1);
    ASSERT_EQ(focused(), g->txtEntry);
    type("bad");
    enter();
    // Comparing the whole list also proves that the host was asked once, not again when the focus
    // returned to the editor.
    EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Item not found." });
    EXPECT_EQ(focused(), g->txtEntry);
    EXPECT_EQ(g->TextEntry(), "BAD");
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_EQ(g->Col(), 1);
    // Corrected, the value is taken and the editor moves on.
    QTest::keyClick(g->txtEntry, Qt::Key_A, Qt::ControlModifier);
    // The refused text is selected at this point, so typing replaces it instead of adding to it.
    type("a1");
    enter();
    EXPECT_EQ(cell(1, 1), "A1");
    EXPECT_EQ(g->Col(), 3);

    // An emptied quantity is committed without asking the host, unless the column checks blanks.
    host->log.clear();
    QTest::keyClick(g->txtEntry, Qt::Key_Backspace);
    enter();
    EXPECT_FALSE(host->log.join(';').contains("validate")) << host->log.join(';').toStdString();
    EXPECT_EQ(cell(1, 3), "");
    // The editor is already open on column 4, so the setting must take effect at commit time; the
    // host is then asked about an empty text.
    g->ValidateBlank(4, true);
    enter();
    EXPECT_TRUE(host->log.join(';').contains("validate 1,4 []")) << host->log.join(';').toStdString();
}

TEST_F(CtlGridTest, TheBrowseButtonFillsTheCellAndReopensTheEditorOnIt)
{
    ctlGrid* g = host->grdLines;
    clickCell(1, 1);
    ASSERT_TRUE(g->cmdEntry->isVisible());
    EXPECT_EQ(g->cmdEntry->text(), "...");
    // QRect::right() is the last pixel inside the editor, so one more puts the button directly
    // beside it without a gap.
    EXPECT_EQ(g->cmdEntry->geometry().left(), g->txtEntry->geometry().right() + 1);
    // Left uncommitted on purpose: the browsed code has to replace it in the editor.
    type("zz");
    if (!qEnvironmentVariableIsEmpty("RA_PICTURES"))
        testsupport::savePicture(host.get(), QDir(qEnvironmentVariable("RA_PICTURES")).filePath("ctlgrid_browse.png"));
    testsupport::clickAtCentre(g->cmdEntry);
    testsupport::settle();
    EXPECT_TRUE(host->log.contains("browse"));
    EXPECT_EQ(focused(), g->txtEntry);
    EXPECT_EQ(g->TextEntry(), "A100");
    enter();
    EXPECT_EQ(cell(1, 1), "A100");
    EXPECT_EQ(cell(1, 2), "Infusion pump A100");
    // In a column without browsing the button is not shown.
    EXPECT_EQ(g->Col(), 3);
    EXPECT_FALSE(g->cmdEntry->isVisible());
}

TEST_F(CtlGridTest, HostsSteerTheMoveAndEnterCellIsRaisedByMoveAndOpening)
{
    ctlGrid* g = host->grdLines;
    clickCell(1, 1);
    type("a1");
    host->nextColumnAfter = 5;
    host->log.clear();
    enter();
    EXPECT_EQ(g->Col(), 5);
    // One entry comes from the move and one from opening the editor. Columns 3 and 4 do not
    // appear, so a steered move goes straight to its target without asking about those in between.
    EXPECT_EQ(host->log.filter("enter").join(';'), "enter 1,5;enter 1,5");
    host->nextColumnAfter = -1;

    // A host that refuses column 3 makes Enter skip it.
    clickCell(1, 1);
    // Column 2 is locked and 3 now refused, so the move from 1 ends on 4.
    host->cancelEnterCellCol3 = true;
    enter();
    EXPECT_EQ(g->Col(), 4);
}

TEST_F(CtlGridTest, FiltersAndCommitFormatsOfEachColumnKind)
{
    ctlGrid* g = host->grdLines;
    g->setCols(7);
    // This filter shortens at commit, not while typing: "2024" stays whole in the editor and is
    // stored as "2".
    g->SetColumnFilter(6, ctlGrid::FilterFirstDigit);
    // An empty editor value marks a case where the filter dropped all the input; the commit is not
    // checked for it.
    struct Case { int col; QString typed; QString editor; QString committed; };
    const Case cases[] = {
        { 3, "12.3.4", "12.34", "12.34" },
        { 3, "-5", "5", "5.00" },
        { 3, "abc", "", "" },
        { 4, "12-3", "12-3", "12-3" },       // a minus anywhere; not a number, kept as typed
        { 4, "1234.5", "1234.5", "1,234.50" },
        { 5, "3/7/2024", "3/7/2024", "03/07/2024" },
        { 5, "31/31/2024", "31/31/2024", "31/31/2024" },
        { 5, "x12", "12", "12" },
        { 6, "2024", "2024", "2" },
        { 1, "x 'y", "X `Y", "X `Y" },
    };
    for (const Case& c : cases) {
        clickCell(1, c.col);
        ASSERT_EQ(focused(), g->txtEntry) << c.col;
        // Cases share row 1, so the editor may open with the text an earlier case stored in the
        // same column.
        QTest::keyClick(g->txtEntry, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(g->txtEntry, Qt::Key_Delete);
        type(c.typed);
        EXPECT_EQ(g->TextEntry(), c.editor) << c.typed.toStdString();
        if (!c.editor.isEmpty()) {
            g->grdGrid->setFocus(); // committing by leaving the editor
            testsupport::settle();
            EXPECT_EQ(cell(1, c.col), c.committed) << c.typed.toStdString();
        }
    }
}

TEST_F(CtlGridTest, LeavingTheEditorBeforeTheGridEverHadTheFocusIsRefusedOnce)
{
    ctlGrid* g = host->grdLines;
    g->setRow(1);
    g->setCol(3);
    // Opened from code without a click, so the editor gets the focus although the grid itself has
    // not had it.
    g->ShowEntry("7");
    ASSERT_EQ(focused(), g->txtEntry);
    host->txtRemarks->setFocus();
    testsupport::settle();
    EXPECT_EQ(focused(), g->txtEntry);
    EXPECT_EQ(cell(1, 3), "");
    // The first attempt was sent back with nothing stored; the same call now commits "7" as "7.00"
    // and the focus stays outside.
    host->txtRemarks->setFocus();
    testsupport::settle();
    EXPECT_EQ(cell(1, 3), "7.00");
    EXPECT_EQ(focused(), host->txtRemarks);
    EXPECT_FALSE(g->txtEntry->isVisible()); // hidden when the control loses the focus
}

TEST_F(CtlGridTest, InsertAndRemoveRowsKeepTheRowNumbers)
{
    ctlGrid* g = host->grdLines;
    g->setRows(4);
    for (int r = 1; r <= 3; ++r)
        g->SetText(r, 1, QString("I%1").arg(r));
    // Column 1 now reads I1, blank, I2, I3. Row numbers belong to positions and do not move with
    // the text, so the new fourth row has none yet.
    g->InsertRow(2);
    EXPECT_EQ(g->Rows(), 5);
    EXPECT_EQ(cell(2, 1), "");
    EXPECT_EQ(cell(3, 1), "I2");
    EXPECT_EQ(cell(4, 1), "I3");
    EXPECT_EQ(cell(4, 0), ""); // column 0 is not touched
    g->RemoveRow(2);
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ((QStringList{ cell(1, 0), cell(2, 0), cell(3, 0) }), (QStringList{ "1", "2", "3" }));
    EXPECT_EQ(cell(2, 1), "I2");
    g->RemoveRow(3); // the last row is emptied, not removed
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ(cell(3, 1), "");
    // With four rows the valid indexes are 0 to 3.
    g->SetText(9, 1, "outside"); // ignored
    g->InsertRow(0);             // the heading row stays
    g->RemoveRow(0);
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ(cell(0, 1), "Item Code");
    g->SetCellColor(0x00FFFF, 1);
    // Colouring the row moves the current cell to the row's last column.
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 5);
    EXPECT_FALSE(g->GetChkBox(1));
    EXPECT_FALSE(g->ChkboxEntry());
    g->setEnabled(false);
    EXPECT_FALSE(g->Enabled());
    EXPECT_FALSE(g->txtEntry->isEnabled());
}

TEST_F(CtlGridTest, KeysAndMousePressesOnTheGridReachTheHost)
{
    ctlGrid* g = host->grdLines;
    QStringList seen;
    // The arguments are references that a handler could change; this one just records them.
    QObject::connect(g, &ctlGrid::KeyPress, host.get(), [&](std::int16_t& key) { seen << QString("key %1").arg(key); });
    QObject::connect(g, &ctlGrid::GridMouseDown, host.get(),
                     [&](std::int16_t& button, std::int16_t&, float& x, float& y) {
                         seen << QString("mouse %1 %2").arg(button).arg(x > 0 && y > 0 ? "in" : "out");
                     });
    g->SetColumnLock(4, true);
    clickCell(1, 3);
    EXPECT_TRUE(seen.contains("mouse 1 in"));
    type("2");
    enter();
    EXPECT_EQ(g->Col(), 5); // columns 2 and 4 locked: 3 goes on to 5
    g->grdGrid->setFocus();
    testsupport::settle();
    QTest::keyClick(g->grdGrid, Qt::Key_Q);
    testsupport::settle();
    // 113 is the character code of a lower-case q, so the host receives the character and not Qt's
    // key number.
    EXPECT_TRUE(seen.contains("key 113")) << seen.join(';').toStdString();
    EXPECT_EQ(focused(), g->txtEntry); // a key in the grid opens the editor
    EXPECT_EQ(g->TextEntry(), "");
}

TEST_F(CtlGridTest, AllColumnsLockedEndsTheMoveWithoutAppendingRows)
{
    ctlGrid* g = host->grdLines;
    clickCell(1, 3);
    for (int c = 1; c < 6; ++c)
        if (c != 3)
            g->SetColumnLock(c, true);
    type("1");
    // Locked while its editor is still open, so the commit succeeds but the search for the next
    // column finds none. That search has to stop by itself and must not add rows while looking.
    g->SetColumnLock(3, true);
    enter();
    EXPECT_EQ(cell(1, 3), "1.00");
    EXPECT_EQ(g->Rows(), 2);
}

} // namespace

TEST_F(CtlGridTest, DeleteWorksInFilteredColumnsAndEscapeCancelsOnlyTheEdit)
{
    ctlGrid* g = host->grdLines;
    // Delete arrives with the text "\x7f"; every filter lets it through.
    for (int col : { 1, 3, 4, 5 }) {
        clickCell(1, col);
        ASSERT_EQ(focused(), g->txtEntry) << col;
        g->txtEntry->setText("123");
        g->txtEntry->setCursorPosition(0);
        // Sent by hand so that the event carries the text "\x7f", which a filter that judges keys
        // by their text could mistake for an unwanted character.
        QTest::sendKeyEvent(QTest::Click, g->txtEntry, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
        EXPECT_EQ(g->TextEntry(), "23") << col;
    }

    clickCell(1, 3);
    // The loop above may already have stored a value here, so the later check compares with this
    // text and not with an empty cell.
    const QString before = cell(1, 3);
    g->txtEntry->setText("");
    type("45");
    QTest::keyClick(g->txtEntry, Qt::Key_Escape);
    testsupport::settle();
    EXPECT_TRUE(host->isVisible()); // the window stays open
    EXPECT_FALSE(g->txtEntry->isVisible());
    EXPECT_EQ(cell(1, 3), before); // nothing committed
    EXPECT_EQ(focused(), g->grdGrid);
    // Escape drops the text without even asking the host about it.
    EXPECT_FALSE(host->log.contains("validate 1,3 [45]"));
}
