// The unit-of-measure master file, driven through its controls.
#include "support/qt_printers.h"
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "masters/frmBuildUOM.h"
#include "masters/masters_support.h"
#include "support/db_fixture.h"
#include "support/search_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace testsupport;

namespace {

// These tests press the buttons of the unit-of-measure window and then check what reached the
// grid, the tables and the log. The steps run in a handler given to open(), which registers it
// under the window's name and calls the opener; results that outlast the window are read from the
// database afterwards. Within the window, tab 0 is the list and tab 1 the entry, so the current
// tab tells whether a save was accepted. The failure tests expect the entry tab to stay in front
// and the unit table to be unchanged.
class BuildUOMTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gEmployeeCode = "E001";
    }
    void open(std::function<void(frmBuildUOM&)> handler, const QVariantMap& args = {})
    {
        openMasterFile<frmBuildUOM>("frmBuildUOM", std::move(handler), args);
    }
    // Sorting by Remarks after the time gives lines with the same Transdate a fixed order.
    QStringList logLines() { return rowsOf("SELECT Remarks FROM tbFaUserLogs ORDER BY Transdate, Remarks"); }
};

TEST_F(BuildUOMTest, AddsNumberedUnitsAndSearchesByTheStartOfTheName)
{
    open(
        [&](frmBuildUOM& f) {
            EXPECT_EQ(f.windowTitle(), "BUILD FILE");
            EXPECT_EQ(gridRows(f.grdUOM), QStringList({ "||" })); // the empty row of an empty table
            for (const char* name : { "PIECE", "BOX", "PER BOX" }) {
                clickAtCentre(f.cmdAction[frmBuildUOM::actAdd]);
                EXPECT_EQ(f.txtUOMID->text(), "NEW");
                // The list tab is locked while an entry is open, so the selected row cannot change
                // under it.
                EXPECT_FALSE(f.uomTab->isTabEnabled(0));
                typeInto(f.txtUoMName, name);
                // The first two units are saved without touching the box and come out Active, so a
                // new entry starts checked; just this one is switched off.
                if (QString(name) == "PER BOX")
                    f.chkActive->setChecked(false);
                clickAtCentre(f.cmdAction[frmBuildUOM::actSave]);
                EXPECT_EQ(f.uomTab->currentIndex(), 0);
            }
            EXPECT_EQ(S(gridRows(f.grdUOM)), S(QStringList({ "1|PIECE|Active", "2|BOX|Active", "3|PER BOX|Inactive" })));
            // A lower-case "p" finds PIECE and PER BOX, so the search ignores case.
            typeInto(f.txtUOM, "p");
            pressKey(f.txtUOM, Qt::Key_Return);
            EXPECT_EQ(S(gridRows(f.grdUOM)), S(QStringList({ "1|PIECE|Active", "3|PER BOX|Inactive" })));
            keepPicture(&f, "frmBuildUOM.png");
            // Edit renames and switches the status.
            f.grdUOM->setRow(2);
            // The search still applies, so row 2 is the second match, unit 3, and not unit 2, BOX.
            clickAtCentre(f.cmdAction[frmBuildUOM::actEdit]);
            EXPECT_EQ(f.txtUOMID->text(), "3");
            EXPECT_FALSE(f.chkActive->isChecked());
            // The quote must be stored as typed; it would end the string early in an SQL text
            // built by joining.
            f.txtUoMName->setText("PER BOX'S");
            f.chkActive->setChecked(true);
            clickAtCentre(f.cmdAction[frmBuildUOM::actSave]);
            clickAtCentre(f.cmdAction[frmBuildUOM::actPrint]);
        },
        {});
    EXPECT_EQ(S(rowsOf("SELECT UnitOfMeasureID, UnitOfMeasure, Status FROM tbFAUnitOfMeasure ORDER BY UnitOfMeasureID")),
              S(QStringList({ "1|PIECE|1", "2|BOX|1", "3|PER BOX'S|1" })));
    // The print message is the whole list, so the three adds and the edit were saved without a
    // message.
    EXPECT_EQ(S(shownMessages()), "PRINT||RidovAdedu");
    const QStringList log = logLines();
    // One save writes two log lines in different wording. A new unit is logged as NEW and not
    // under the number it received; an edit is logged under its number, here 3.
    EXPECT_TRUE(log.contains("Saved/Editted Unit of Measure : NEW-PER BOX-Inactive"));
    EXPECT_TRUE(log.contains("Saved/Edited Build Unit of Measures : NEW-PER BOX"));
    EXPECT_TRUE(log.contains("Saved/Editted Unit of Measure : 3-PER BOX'S-Active"));
}

TEST_F(BuildUOMTest, NumbersFollowTheHighestWholeNumber)
{
    // Compared as text, '9' is above '10' and the next number would be 10, which is taken.
    // Compared as numbers, 10 is the highest and REAM gets 11.
    conn().execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('9', 'SET', 1)");
    // A NULL status is listed as Inactive, like a unit switched off.
    conn().execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('10', 'PAIR', NULL)");
    open([&](frmBuildUOM& f) {
        EXPECT_EQ(S(gridRows(f.grdUOM)), S(QStringList({ "9|SET|Active", "10|PAIR|Inactive" })));
        clickAtCentre(f.cmdAction[frmBuildUOM::actAdd]);
        typeInto(f.txtUoMName, "REAM");
        clickAtCentre(f.cmdAction[frmBuildUOM::actSave]);
    });
    EXPECT_EQ(valueOf("SELECT UnitOfMeasure FROM tbFAUnitOfMeasure WHERE UnitOfMeasureID = '11'"), "REAM");
}

TEST_F(BuildUOMTest, AnEditThatFindsNoUnitIsReportedAndLogsNothing)
{
    open([&](frmBuildUOM& f) {
        clickAtCentre(f.cmdAction[frmBuildUOM::actEdit]); // the empty row of an empty list
        typeInto(f.txtUoMName, "GHOST");
        clickAtCentre(f.cmdAction[frmBuildUOM::actSave]);
        EXPECT_EQ(f.uomTab->currentIndex(), 1);
        // The refused save leaves the entry open, so Cancel is needed to return to the list.
        clickAtCentre(f.cmdAction[frmBuildUOM::actCancel]);
        EXPECT_EQ(f.uomTab->currentIndex(), 0);
    });
    EXPECT_EQ(S(shownMessages()), "No unit of measure was found to update.|!|Message");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUnitOfMeasure"), "0");
    // Other log lines may be present; what must be missing is a line that reports a save.
    for (const QString& line : logLines())
        EXPECT_FALSE(line.startsWith("Saved")) << S(line);
    EXPECT_TRUE(frmBuildUOM::exists()); // kept without the Release argument
}

TEST_F(BuildUOMTest, AFailedSaveShowsTheErrorAndKeepsTheEntry)
{
    conn().execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('1', 'PIECE', 1)");
    // Without the log table the save fails at its log line, while the unit table itself can still
    // be written.
    conn().execute("DROP TABLE tbFaUserLogs");
    open([&](frmBuildUOM& f) {
        // Drops whatever was shown while opening, so the count below covers the save alone.
        ui::seam::clearMessages();
        clickAtCentre(f.cmdAction[frmBuildUOM::actAdd]);
        typeInto(f.txtUoMName, "DOZEN");
        clickAtCentre(f.cmdAction[frmBuildUOM::actSave]);
        EXPECT_EQ(f.uomTab->currentIndex(), 1);
        EXPECT_EQ(f.txtUoMName->text(), "DOZEN");
    });
    // Must stop here on an empty list, since the next line reads its first message.
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages()[0].icon, 0);
    // The unit and its log line are one transaction: no unit without its line.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUnitOfMeasure"), "1");
}

} // namespace
