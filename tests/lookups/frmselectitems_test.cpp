/*
 * Drives the selection window over a small asset table and checks what it lists and what it saves
 * in tbFAAssetForList. The fixture seeds the table, and configure fills the window's fields, which
 * must happen before a search or an opening because they hold the query, the search text and the
 * column layout. Two tests open the window with showModal, where a handler registered beforehand
 * plays the user; the third calls SearchList directly. The window comes from instance(), so its
 * fields are set again at the start of each test.
 */
#include "foundation/globals.h"
#include "lookups/frmSelectItems.h"
#include "support/db_fixture.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QDir>

using testsupport::DbTest;

namespace {

class SelectItemsTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn().execute("CREATE TABLE tbTestAsset (PropNum VARCHAR(20), ItemName VARCHAR(50), Picked INTEGER)");
        // CAB TROLLEY holds "AB" but does not start with it, which separates a prefix search from
        // a search anywhere in the name. Picked is 1 for P-001 and P-004, so those two start out
        // checked.
        const QVariantList rows[] = { { "P-001", "ABC MONITOR", 1 }, { "P-002", "CAB TROLLEY", 0 },
                                      { "P-003", "ABACUS", 0 }, { "P-004", "ABX PUMP", 1 } };
        for (const QVariantList& r : rows)
            conn().execute("INSERT INTO tbTestAsset (PropNum, ItemName, Picked) VALUES (?, ?, ?)", r);
        // The blanks are deliberate test data: savedList reads under 'E100', so the tests pass
        // only when the code is trimmed before the list is written.
        gEmployeeCode = " E100 ";
        gCompanyName = "GENERAL HOSPITAL";
    }
    void configure(frmSelectItems& w, const QString& criteria)
    {
        w.SearchCaption = "Assets for the List";
        // The query stops at the column name because the window adds the comparison, the search
        // value and SearchOrder. Col0 sets the check box; Col1 and Col2 fill the visible columns.
        w.query = "SELECT Picked AS Col0, ItemName AS Col1, PropNum AS Col2 FROM tbTestAsset WHERE ItemName";
        w.SearchType = "like";
        w.SearchOrder = " ORDER BY PropNum";
        w.Criteria = criteria;
        w.ListCols = 2;
        w.HeadCol1 = "Item";
        w.HeadCol2 = "Property Number";
        w.HeadCol3 = "   ";
        w.Col1 = 3000;
        w.Col2 = 1800;
    }
    QStringList listed(const frmSelectItems& w)
    {
        QStringList out;
        for (int i = 0; i < w.lvwList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = w.lvwList->topLevelItem(i);
            // Column 0 carries both the check box and the name, so a checked row reads "x|ABC
            // MONITOR|P-001" and an unchecked one starts with a blank.
            out << QString("%1|%2|%3").arg(it->checkState(0) == Qt::Checked ? "x" : " ", it->text(0), it->text(1));
        }
        return out;
    }
    QStringList savedList(const QString& user)
    {
        return rowsOf("SELECT Col1 FROM tbFAAssetForList WHERE UserID = ? ORDER BY Col1", { user });
    }
};

TEST_F(SelectItemsTest, SavesTheCheckedRowsAsTheUsersListAndSearchesAsTyped)
{
    // One old row for this user and one for another: saving must replace the first and leave the
    // second alone.
    conn().execute("INSERT INTO tbFAAssetForList (Col1, UserID) VALUES ('OLD-1', 'E100'), ('OTHER-1', 'E200')");
    frmSelectItems& w = frmSelectItems::instance();
    configure(w, "AB");
    QStringList seen, afterTyping;
    QString total, heading3, title;
    // The handler runs inside showModal below, so it has to be registered first, and what it sees
    // is kept in locals for the checks after closing.
    ui::seam::onModal("frmSelectItems", [&](QWidget*) {
        EXPECT_TRUE(testsupport::activate(&w));
        testsupport::settle();
        seen = listed(w);
        total = w.lblTotal->text();
        heading3 = w.lvwList->headerItem()->text(2);
        title = w.lblSTitle->text();
        if (!qEnvironmentVariableIsEmpty("RA_PICTURES"))
            testsupport::savePicture(&w, QDir(qEnvironmentVariable("RA_PICTURES")).filePath("frmSelectItems.png"));
        EXPECT_EQ(w.txtSearchStr->text(), "AB");
        QTest::keyClick(w.txtSearchStr, Qt::Key_End);
        QTest::keyClicks(w.txtSearchStr, "x"); // upper-cased: "ABX"
        afterTyping = listed(w);
        w.txtSearchStr->selectAll();
        QTest::keyClick(w.txtSearchStr, Qt::Key_Backspace);
        QTest::keyClicks(w.txtSearchStr, "ab");
        EXPECT_EQ(w.txtSearchStr->text(), "AB");
        EXPECT_EQ(w.Criteria, "AB"); // the search as typed
        // Check the abacus as well, then save.
        w.lvwList->topLevelItem(1)->setCheckState(0, Qt::Checked);
        testsupport::clickAtCentre(w.cmdSelect);
    });
    w.showModal();
    // "AB" finds the names that start with it, not CAB TROLLEY.
    EXPECT_EQ(seen, (QStringList{ "x|ABC MONITOR|P-001", " |ABACUS|P-003", "x|ABX PUMP|P-004" }));
    EXPECT_EQ(total, "3");
    // The heading was set to three blanks, so it is trimmed before it is shown.
    EXPECT_EQ(heading3, "");
    EXPECT_EQ(title, "Assets for the List");
    EXPECT_EQ(afterTyping, (QStringList{ "x|ABX PUMP|P-004" }));
    EXPECT_EQ(w.Criteria, ""); // held for the opening only
    // P-001 and P-004 came checked from the table and P-003 was checked by hand, while OLD-1 is
    // gone.
    EXPECT_EQ(savedList("E100"), (QStringList{ "P-001", "P-003", "P-004" }));
    EXPECT_EQ(savedList("E200"), QStringList{ "OTHER-1" });
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.cmdMaintenance->isVisible());
}

TEST_F(SelectItemsTest, SavingWithNothingCheckedEmptiesTheListAndCancelKeepsIt)
{
    conn().execute("INSERT INTO tbFAAssetForList (Col1, UserID) VALUES ('OLD-1', 'E100')");
    frmSelectItems& w = frmSelectItems::instance();
    configure(w, "CAB");
    // A ShowMain value brings up the maintenance button for this opening. Both it and the old
    // ResultCode must be empty afterwards, so nothing leaks into the next use.
    w.ShowMain = "x";
    w.ResultCode = "stale";
    bool maintenanceShown = false;
    ui::seam::onModal("frmSelectItems", [&](QWidget*) {
        maintenanceShown = w.cmdMaintenance->isVisible() && w.cmdMaintenance->isEnabled();
        EXPECT_TRUE(testsupport::activate(&w));
        w.cmdCancel->setFocus();
        QTest::keyClick(w.cmdCancel, Qt::Key_Return); // Enter presses the focused button
    });
    w.showModal();
    EXPECT_TRUE(maintenanceShown);
    EXPECT_FALSE(w.Valid);
    EXPECT_EQ(w.ShowMain, "");
    EXPECT_EQ(w.ResultCode, "");
    EXPECT_EQ(savedList("E100"), QStringList{ "OLD-1" });

    w.Criteria = "CAB"; // each opening is handed its search
    ui::seam::onModal("frmSelectItems", [&](QWidget*) { testsupport::clickAtCentre(w.cmdSelect); });
    w.showModal();
    // CAB TROLLEY has Picked 0, so the save removes OLD-1 and has no row to put in its place.
    EXPECT_EQ(savedList("E100"), QStringList{});
}

TEST_F(SelectItemsTest, ListColumnsAndAnEmptyResult)
{
    frmSelectItems& w = frmSelectItems::instance();
    configure(w, "ABC");
    // Counts of 1 and 7 give the same result: the name is shown and the second column stays empty.
    for (std::int16_t cols : { std::int16_t(1), std::int16_t(7) }) {
        w.ListCols = cols;
        w.SearchList();
        ASSERT_EQ(w.lvwList->topLevelItemCount(), 1);
        EXPECT_EQ(w.lvwList->topLevelItem(0)->text(0), "ABC MONITOR");
        EXPECT_EQ(w.lvwList->topLevelItem(0)->text(1), "");
    }
    w.Criteria = "ZZ";
    w.SearchList();
    EXPECT_EQ(w.lvwList->topLevelItemCount(), 0);
    EXPECT_EQ(w.lblTotal->text(), "0");
    EXPECT_FALSE(w.cmdSelect->isEnabled());

    // The text is a value, never part of the statement; a wildcard in it is taken literally.
    w.Criteria = "%";
    w.SearchList();
    EXPECT_EQ(w.lblTotal->text(), "0");
    w.SearchType = "=";
    // Joined into the statement as text, this would match all four rows; compared as one name it
    // matches none.
    w.Criteria = "ABACUS' OR 'a'='a";
    w.SearchList();
    EXPECT_EQ(w.lblTotal->text(), "0");
    w.Criteria = "ABACUS";
    w.SearchList();
    EXPECT_EQ(w.lblTotal->text(), "1");
    w.SearchType = "orlike";
    w.Condition2 = "PropNum";
    // The bracket opened here is closed by the window when CondParethesis is set. No name starts
    // with P-002, so the one hit comes through Condition2.
    w.query = "SELECT Picked AS Col0, ItemName AS Col1, PropNum AS Col2 FROM tbTestAsset WHERE (ItemName";
    w.CondParethesis = true;
    w.Criteria = "P-002";
    w.SearchList();
    EXPECT_EQ(w.lblTotal->text(), "1");
    // A refused statement is reported and leaves the list as it was.
    w.query = "SELECT NoSuchColumn AS Col1 FROM tbTestAsset WHERE (ItemName";
    w.SearchList();
    // The 1 is still the P-002 result from the search before.
    EXPECT_EQ(w.lblTotal->text(), "1");
    ASSERT_FALSE(ui::seam::messages().isEmpty());
    EXPECT_TRUE(ui::seam::lastMessage()->text.startsWith("Error: "));
    EXPECT_TRUE(ui::seam::lastMessage()->text.endsWith(". Please contact IRM/EDP for assistance."));
}

} // namespace
