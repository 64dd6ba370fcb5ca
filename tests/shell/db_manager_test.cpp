/*
 * Exercises the window that shows a master table, loads default data for it from a text file and
 * saves the grid into tbTestInsert. Each test starts with the window open, picks a table with
 * choose, supplies a file through writeFile and then clicks Load and Save. Loading changes the
 * grid, while saving replaces the rows of the test table and leaves the master table alone. A save
 * that fails partway must leave the earlier rows in place.
 */
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "shell/dbmanager_data.h"
#include "shell/frmDBManager.h"
#include "support/db_fixture.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

using namespace testsupport;

namespace {

class DbManagerTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The window looks for its default files in the folder named by this setting, the same one
        // writeFile writes to.
        QSettings().setValue("Paths/FixedFilesFolder", tempFolder());
        // Inserted with ID 2 first, so the listing 1, 2 shows sorting; the NULL head must come out
        // as an empty cell.
        conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, PDeptHeadID, Status) VALUES "
                       "('2', 'PHARMACY', NULL, 1), ('1', 'NURSING', 'E01', 1)");
        conn().execute("INSERT INTO tbTestInsert (PDeptID, PDept) VALUES ('OLD', 'OLD ROW')");
        ASSERT_TRUE(openers::open("frmDBManager"));
        f = &frmDBManager::instance();
        ASSERT_TRUE(f->isVisible());
        ASSERT_TRUE(testsupport::activate(f));
    }
    void TearDown() override
    {
        // The window is a single shared instance, so it is released to give the next test a fresh
        // one; f must not be used after this.
        frmDBManager::release();
        DbTest::TearDown();
    }
    // Setting the index from code does not make Qt emit activated, which is reserved for a user's
    // choice, so the signal is sent by hand. A failed ASSERT leaves this helper but not the
    // calling test.
    void choose(const QString& table)
    {
        const int i = f->cmbTables->findText(table);
        ASSERT_GE(i, 0);
        f->cmbTables->setCurrentIndex(i);
        Q_EMIT f->cmbTables->activated(i);
    }
    // Written without the Text flag, so line endings and bytes outside ASCII reach the disk
    // exactly as given.
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(QDir(tempFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    frmDBManager* f = nullptr;
};

TEST_F(DbManagerTest, ListsATableLoadsItsDefaultFileAndSavesTheGridIntoTheTestTable)
{
    EXPECT_FALSE(f->cmdSave->isEnabled());
    EXPECT_EQ(f->cmbTables->count(), 6);
    clickAtCentre(f->cmdLoad); // no table chosen yet
    EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Choose a table that has default data first." });

    choose("Departments");
    EXPECT_EQ(gridRows(f->dataGrid, 1), (QStringList{ "1|NURSING|E01|1", "2|PHARMACY||1" }));
    EXPECT_EQ(gridHeadings(f->dataGrid), (QStringList{ "ID", "Name", "Head", "status" }));

    ui::seam::clearMessages();
    clickAtCentre(f->cmdLoad); // the file is missing: said, nothing lost
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_TRUE(ui::seam::lastMessage()->text.contains("Department.txt"));
    EXPECT_EQ(f->dataGrid->Rows(), 3);

    // One line for each irregular shape: D02 is short and gets empty cells, D03 has a fifth field
    // that is dropped, and CRLF and LF endings are mixed. The bytes e9 and 96 are Windows-1252 for
    // é and an en dash, so reading the file as UTF-8 would spoil the name.
    writeFile("Department.txt", "D01,Nursing,,1\r\nD02,Pharmacy\r\nD03,Caf\xe9 \x96 Annex,E1,1,extra\n");
    clickAtCentre(f->cmdLoad);
    EXPECT_EQ(gridRows(f->dataGrid, 1),
              (QStringList{ "D01|Nursing||1", "D02|Pharmacy||", QString::fromUtf8("D03|Caf\u00e9 \u2013 Annex|E1|1") }));
    EXPECT_TRUE(f->cmdSave->isEnabled());
    EXPECT_FALSE(f->cmdLoad->isEnabled());

    // Typing into a cell: the first key as typed, the next upper-cased.
    f->dataGrid->setFocus();
    // Row 2, column 3 is the empty head of D02; column 1 holds the ID.
    f->dataGrid->setRow(2);
    f->dataGrid->setCol(3);
    QTest::keyClicks(f->dataGrid, "a");
    ASSERT_TRUE(f->Text1->isVisible());
    QTest::keyClicks(f->Text1, "b");
    EXPECT_EQ(f->Text1->text(), "aB");
    // Escape throws the typed "aB" away and the cell stays empty, while Return below stores "e9".
    QTest::keyClick(f->Text1, Qt::Key_Escape);
    EXPECT_EQ(f->dataGrid->TextMatrix(2, 3), "");
    QTest::keyClicks(f->dataGrid, "e");
    QTest::keyClicks(f->Text1, "9");
    QTest::keyClick(f->Text1, Qt::Key_Return);
    EXPECT_FALSE(f->Text1->isVisible());
    EXPECT_EQ(f->dataGrid->TextMatrix(2, 3), "e9");
    if (!qEnvironmentVariableIsEmpty("RA_TEST_PICTURES")) {
        EXPECT_TRUE(savePicture(f, QDir(qEnvironmentVariable("RA_TEST_PICTURES")).filePath("frmDBManager.png")));
    }

    ui::seam::clearMessages();
    clickAtCentre(f->cmdSave);
    EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Default Data Saved." });
    EXPECT_EQ(rowsOf("SELECT PDeptID, PDept, PdeptHeadID, Status FROM tbTestInsert ORDER BY PDeptID"),
              (QStringList{ "D01|Nursing||1", "D02|Pharmacy|e9|", QString::fromUtf8("D03|Caf\u00e9 \u2013 Annex|E1|1") }));
    EXPECT_FALSE(f->cmdSave->isEnabled());
    EXPECT_TRUE(f->cmdLoad->isEnabled());
    // The master table itself is untouched.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAParentDepartment"), "2");
}

TEST_F(DbManagerTest, AFailedSaveKeepsTheTestTableAsItWas)
{
    writeFile("Section.txt", "S01,ER,,1\nS02,OR,,1\n");
    choose("Sections");
    clickAtCentre(f->cmdLoad);
    // The second row is too long for its column: on PostgreSQL the column
    // refuses it, on SQLite a check of the test's own does.
    f->dataGrid->setTextMatrix(2, 1, QString(60, 'X'));
    if (backend() == db::Backend::SQLite)
        conn().execute("CREATE TRIGGER tbTestInsert_guard BEFORE INSERT ON tbTestInsert WHEN length(NEW.PDeptID) > 50 "
                       "BEGIN SELECT RAISE(ABORT, 'value too long'); END");
    clickAtCentre(f->cmdSave);
    EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbCritical);
    // S01 is valid and comes before the overlong row, so finding OLD alone shows that clearing the
    // table and inserting the rows are undone together.
    EXPECT_EQ(rowsOf("SELECT PDeptID FROM tbTestInsert"), QStringList{ "OLD" });
    EXPECT_TRUE(f->cmdSave->isEnabled());
}

} // namespace
