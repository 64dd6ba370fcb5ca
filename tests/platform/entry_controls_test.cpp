// The check-box list view, the grid-entry control and the Caps Lock state.
#include "controls/checklistview.h"
#include "controls/gridentry.h"
#include "support/widgets.h"
#include "ui/keystate.h"
#include "ui/seam.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace testsupport;

TEST(CheckListView, ItemsByKeyKeepTextAndTick)
{
    controls::CheckListView l;
    l.setColumn(QString(), 10000);
    EXPECT_EQ(l.Add("12K", "Supplier"), 0);
    EXPECT_EQ(l.Add("1K", "Purchase Request Slip", true), 1);
    // A key may be in the list only once. The refused row leaves nothing behind, which is why the
    // count below is still 2.
    EXPECT_THROW(l.Add("12K", "again"), std::invalid_argument);
    EXPECT_EQ(l.count(), 2);
    EXPECT_EQ(l.indexOf("1K"), 1);
    EXPECT_EQ(l.indexOf("3K"), -1);
    EXPECT_EQ(l.text(0), "Supplier");
    EXPECT_EQ(l.key(0), "12K");
    EXPECT_TRUE(l.checkedByKey("1K"));
    // An unknown key is reported through the return value, not by an exception as a duplicate in
    // Add is.
    EXPECT_FALSE(l.setCheckedByKey("3K", true));
    EXPECT_TRUE(l.setCheckedByKey("12K", true));
    // The keys don't come back in the order they were ticked: 1K was ticked first, yet 12K leads.
    EXPECT_EQ(l.checkedKeys(), (QStringList{ "12K", "1K" }));
    l.setAllChecked(false);
    EXPECT_TRUE(l.checkedKeys().isEmpty());
    l.Clear();
    EXPECT_EQ(l.count(), 0);
    EXPECT_EQ(l.Add("12K", "Supplier"), 0); // a cleared key can be used again
}

namespace {

// The window must stay the first member, because the initializers of the two child widgets take
// its address. It owns both as their parent, so the raw pointers are valid as long as the host is
// and need no delete.
struct GridHost {
    QWidget window;
    controls::GridEntry* grid = new controls::GridEntry(&window);
    QLineEdit* other = new QLineEdit(&window);
    GridHost()
    {
        auto* lay = new QVBoxLayout(&window);
        lay->addWidget(grid);
        lay->addWidget(other);
        window.resize(600, 300);
        EXPECT_TRUE(testsupport::activate(&window));
        // Reset has to come before the setup, since it drops rows, texts and column locks.
        grid->Reset();
        grid->setRows(3);
        grid->setCols(5);
        grid->setTextMatrix(0, 1, "Account Code");
        grid->setColLock(1, true);
        grid->setColLock(2, true);
        grid->setColLock(3, false);
        grid->setColLock(4, false);
        grid->setEditable(true);
        grid->setEnterMode(controls::GridEntry::EnterMovesRight);
        for (int c = 0; c < 5; ++c)
            grid->setColWidth(c, c == 0 ? 10 : 1300);
        grid->setTextMatrix(1, 1, "101");
        grid->setTextMatrix(1, 3, "5");
        grid->setFocus();
        settle();
    }
};

} // namespace

TEST(GridEntry, TypingEditsOnlyUnlockedCellsAndEnterMovesRight)
{
    GridHost h;
    controls::GridEntry& g = *h.grid;
    g.setRow(1);
    g.setCol(1);
    QTest::keyClicks(&g, "9");
    EXPECT_FALSE(g.isEditing());
    EXPECT_EQ(g.TextMatrix(1, 1), "101"); // locked

    g.setCol(3);
    // The first key opens the editor with its own text in place of the old "5", and the second,
    // though sent to the grid, still joins it: "12", then "0" typed in the editor, gives "120".
    QTest::keyClicks(&g, "12");
    ASSERT_TRUE(g.isEditing());
    QTest::keyClicks(g.editor(), "0");
    QTest::keyClick(g.editor(), Qt::Key_Return);
    EXPECT_FALSE(g.isEditing());
    EXPECT_EQ(g.TextMatrix(1, 3), "120");
    EXPECT_EQ(g.Col(), 4);
    QTest::keyClicks(&g, "7");
    QTest::keyClick(g.editor(), Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(1, 4), "7");
    EXPECT_EQ(g.Row(), 2); // on to the next row's first unlocked cell
    // The move wraps from column 4 past the locked columns 1 and 2. Column 0 is passed over too,
    // although the host sets no lock on it.
    EXPECT_EQ(g.Col(), 3);

    // Esc keeps the old text; a click elsewhere puts the typed text in.
    g.setRow(1);
    g.setCol(3);
    QTest::keyClicks(&g, "55");
    QTest::keyClick(g.editor(), Qt::Key_Escape);
    EXPECT_EQ(g.TextMatrix(1, 3), "120");
    // F2 opens the editor on the existing text instead of replacing it, so the "1" typed next is
    // appended: "120" becomes "1201".
    QTest::keyClick(&g, Qt::Key_F2);
    ASSERT_TRUE(g.isEditing());
    EXPECT_EQ(g.editor()->text(), "120");
    QTest::keyClicks(g.editor(), "1");
    h.other->setFocus();
    settle();
    EXPECT_FALSE(g.isEditing());
    EXPECT_EQ(g.TextMatrix(1, 3), "1201");

    // Not editable: the grid only shows.
    g.setEditable(false);
    // The focus went to the other box above. With it back on the grid, only the editable setting
    // can be what stops the typing.
    g.setFocus();
    QTest::keyClicks(&g, "3");
    EXPECT_FALSE(g.isEditing());

    // Rows shrink to the heading row alone and its text goes as well, but the five columns remain.
    g.Reset();
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.TextMatrix(0, 1), "");
    EXPECT_FALSE(g.ColLock(1));
    EXPECT_EQ(g.Cols(), 5);
}

TEST(GridEntry, ACellTakesAtMostItsColumnsLength)
{
    GridHost h;
    controls::GridEntry& g = *h.grid;
    g.setColMaxLength(3, 5);
    g.setRow(1);
    g.setCol(3);
    // Eight characters are typed against a limit of five, so "fgh" is lost and the edit still
    // commits normally.
    QTest::keyClicks(&g, "abcdefgh");
    ASSERT_TRUE(g.isEditing());
    QTest::keyClick(g.editor(), Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(1, 3), "abcde");
    // A column without a limit takes what is typed; so does a pasted long text.
    g.setRow(1);
    g.setCol(4);
    QTest::keyClicks(&g, "x");
    // One typed character plus 300 inserted ones make the 301 expected below.
    g.editor()->insert(QString(300, 'y'));
    QTest::keyClick(g.editor(), Qt::Key_Return);
    EXPECT_EQ(g.TextMatrix(1, 4).size(), 301);
    g.Reset();
    EXPECT_EQ(g.ColMaxLength(3), 5); // a setting of the grid, kept by Reset
}

TEST(CapsLock, TheSeamAnswersWhatTheTestSets)
{
    ui::seam::enable(true);
    ui::seam::reset();
    EXPECT_FALSE(ui::CapsLockOn());
    ui::seam::setCapsLock(true);
    EXPECT_TRUE(ui::CapsLockOn());
    // Besides being checked here, this reset keeps the Caps Lock state set above from reaching
    // later tests.
    ui::seam::reset();
    EXPECT_FALSE(ui::CapsLockOn());
}
