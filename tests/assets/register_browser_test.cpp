// The register browser: the list procedure's rules on real rows, the search
// fields' values in their call positions, the grid, sorting, picking for
// maintenance and gate passes, and the commands that hand rows on.
#include "assets/register/frmAssetManager.h"
#include "controls/checklistview.h"
#include "controls/flexgrid.h"
#include "db/procedures.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "lookups/frmSearch_One.h"
#include "assets/register_browser_fixture.h"
#include "support/db_fixture.h"
#include "support/openers_stub.h"
#include "support/procedure_spy.h"
#include "support/qt_printers.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using testsupport::child;
using testsupport::RegisterBrowserTest;

// Runs the list procedure without the window. The unposted asset 4 and the cancelled asset 5 must
// stay out of every expected list, even where their number or department would match.
TEST_F(RegisterBrowserTest, ListProcedureAppliesEachFilterToPostedUncancelledAssets)
{
    // Ascending property number is the order the procedure uses when no sort field is given.
    const QStringList all{ "1061-2015-0001", "1204-2021-0001", "1204-2022-0002" };
    // The earliest acquisition is the highest number, so that sorting by date
    // differs from the list's own order and from the sort by cost; the
    // warranties end on the first day four month boundaries before the
    // server's date (08/10/2023), which the warranty check takes, and on the
    // day before it, five boundaries back, which it does not.
    conn().execute("UPDATE tbFAAssetManager SET DateAcquired = '2014-05-05', WarrantyEnd = '2023-03-31' WHERE RecordNumber = '3'");
    // Asset 1 keeps its end date of 2023-05-20, three boundaries back, so the check with "4"
    // returns assets 1 and 2 and drops asset 3 by a single day.
    conn().execute("UPDATE tbFAAssetManager SET WarrantyEnd = '2023-04-01' WHERE RecordNumber = '2'");
    struct Case { const char* what; QVariantList args; QStringList expected; };
    // Positions in the long call: 0 text, 1 account, 2 major category, 3 department, 4 employee, 5
    // depreciation, 6 sort field, 7 sort mode, 8 condition, 9 section, 10 serial, 11 warranty
    // months. Sort fields are 0 cost, 1 date and 2 name, and mode "2" is descending. Costs of
    // 3000, 45000 and 150000 belong to assets 3, 2 and 1, so ascending cost is exactly the reverse
    // of the default order.
    const QList<Case> cases{
        { "nothing set", call({}), all },
        { "number part", call({ { 0, "2021" } }), { "1204-2021-0001" } },
        { "item name, any case", call({ { 0, "xray" } }), { "1061-2015-0001" } },
        { "percent is literal", call({ { 0, "50%" } }), { "1204-2021-0001" } },
        { "underscore is literal", call({ { 0, "F_X" } }), { "1204-2021-0001" } },
        { "underscore matches no other letter", call({ { 0, "O_B" } }), {} },
        { "apostrophe", call({ { 0, "o'brien" } }), { "1204-2022-0002" } },
        { "account of the item master", call({ { 1, "1204" } }), { "1204-2021-0001", "1204-2022-0002" } },
        { "major category", call({ { 2, "00001" } }), { "1061-2015-0001" } },
        { "department exact", call({ { 3, "030" } }), {} },
        { "department", call({ { 3, "0301" } }), { "1204-2021-0001", "1204-2022-0002" } },
        { "employee", call({ { 4, "E1" } }), { "1061-2015-0001", "1204-2021-0001" } },
        { "not fully depreciated", call({ { 5, "0" } }), { "1204-2021-0001", "1204-2022-0002" } },
        { "fully depreciated", call({ { 5, "1" } }), { "1061-2015-0001" } },
        { "section", call({ { 9, "07" } }), { "1061-2015-0001" } },
        { "serial contains", call({ { 10, "xr" } }), { "1061-2015-0001" } },
        // Statuses by code: 0 SERVICEABLE, 1 UNSERVICEABLE, 2 FOR REPAIR; no status reads as 0.
        { "condition 0", call({ { 8, "0" } }), { "1061-2015-0001", "1204-2022-0002" } },
        { "condition 1", call({ { 8, "1" } }), { "1204-2021-0001" } },
        { "condition 2", call({ { 8, "2" } }), {} },
        { "warranty check", call({ { 11, "4" } }, 12), { "1061-2015-0001", "1204-2021-0001" } },
        { "sort by cost", call({ { 6, "0" } }), { "1204-2022-0002", "1204-2021-0001", "1061-2015-0001" } },
        { "sort by cost, descending", call({ { 6, "0" }, { 7, "2" } }), all },
        { "sort by date acquired", call({ { 6, "1" } }), { "1204-2022-0002", "1061-2015-0001", "1204-2021-0001" } },
        { "sort by date acquired, descending", call({ { 6, "1" }, { 7, "2" } }),
          { "1204-2021-0001", "1061-2015-0001", "1204-2022-0002" } },
        { "sort by name", call({ { 6, "2" } }), { "1204-2021-0001", "1204-2022-0002", "1061-2015-0001" } },
        { "sort by name, descending", call({ { 6, "2" }, { 7, "2" } }),
          { "1061-2015-0001", "1204-2022-0002", "1204-2021-0001" } },
        // The seven-value call: text, account, major, department, limit, sort field, sort mode.
        { "seven values", call({ { 1, "1204" }, { 4, "0" }, { 5, "0" }, { 6, "2" } }, 7),
          { "1204-2021-0001", "1204-2022-0002" } },
    };
    // In the seven-value case the sort field sits at 5 and the mode at 6. Account 1204 leaves
    // assets 2 and 3, and descending cost puts 45000 before 3000.
    for (const Case& k : cases)
        EXPECT_EQ(numbers(k.args), k.expected) << k.what;

    // "0001" is part of the numbers of assets 1 and 2 but not of asset 3, hence two records. The
    // cursor is never moved, so all the texts below are read from asset 1.
    const db::Recordset rs = conn().callProcedure(QStringLiteral("spFA_Load_AssetManagerList"), call({ { 0, "0001" } }));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text("ItemName"), "XRAY MACHINE");
    EXPECT_EQ(rs.text("department"), "RADIOLOGY");
    EXPECT_EQ(rs.text("SectionName"), "X-RAY ROOM");
    EXPECT_EQ(rs.text("Account"), "MEDICAL EQUIPMENT");
    // Full depreciation on 2022-01-10 lies before the server's date, which makes the flag "1".
    EXPECT_EQ(rs.text("depreciated"), "1");
    // The fixture seeds status rows for codes 1 and 2 only, so the wording for code 0 does not
    // depend on a row inserted there.
    EXPECT_EQ(rs.text("FAStatus"), "SERVICEABLE");
    EXPECT_EQ(rs.text("RIVNum"), "RIV-1");
    // The column is named Invoice in the result, though the value is stored as IVNum.
    EXPECT_EQ(rs.text("Invoice"), "IV-1");
}

// The spy records the arguments of each call to the list procedure and shows them joined by bars,
// so a value in the wrong position is visible at once.
TEST_F(RegisterBrowserTest, SearchFieldsReachTheirCallPositions)
{
    testsupport::ProcedureSpy spy(QStringLiteral("spFA_Load_AssetManagerList"));
    frmAssetManager& f = open(QString());
    // Everything empty: eleven empty texts; the placeholder counts as empty.
    EXPECT_EQ(f.txtItemCode->text(), "(PROPERTY # / ITEM NAME)");
    EXPECT_TRUE(f.optAsc->isChecked());
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    // Exactly one call after the click also proves that opening the window does not search by
    // itself.
    ASSERT_EQ(spy.calls.size(), 1);
    // Ten bars separate eleven empty texts.
    EXPECT_EQ(spy.callTexts().last(), "||||||||||");

    f.txtItemCode->setFocus();
    // The placeholder must be gone before the first key arrives, or it would be mixed with the
    // typed text. Typed letters are turned to upper case.
    testsupport::typeInto(f.txtItemCode, QStringLiteral("lap"));
    EXPECT_EQ(f.txtItemCode->text(), "LAP");
    f.cmbSortBy->setCurrentIndex(1);
    // Setting the index from code does not emit activated, which Qt reserves for a choice made by
    // the user, so the signal is sent by hand here and below.
    emit f.cmbSortBy->activated(1);
    f.cmbSortBy->setCurrentIndex(0);
    emit f.cmbSortBy->activated(0); // the blank entry keeps "Unit Cost"
    // The lists start with a blank entry, so the value sent is one less than the index: condition
    // entry 2 becomes "1", and depreciation entry 1 becomes "0".
    emit f.byCondition->activated(2);
    emit f.cmbLimitSearch->activated(1);
    testsupport::clickAtCentre(f.optDesc);
    f.txtPropSerial->setText(QStringLiteral("  LT "));
    testsupport::pressKey(f.txtItemCode, Qt::Key_Return);
    // Position by position: LAP at 0, four empty texts, depreciation 0 at 5, cost 0 at 6,
    // descending 2 at 7, condition 1 at 8, no section at 9, and the serial at 10 with its spaces
    // trimmed. Only the laptop satisfies all of it.
    EXPECT_EQ(spy.callTexts().last(), "LAP|||||0|0|2|1||LT");
    EXPECT_EQ(f.lblCount->text(), "Asset Count : 1");
    EXPECT_EQ(f.gridDepartment->TextMatrix(1, 1), "1204-2021-0001");

    // The warranty mode adds "4"; setting it on the open window lays it out anew.
    open(QStringLiteral("WARRANTYEND"));
    // The text of the previous search is still in the box, so it is emptied and the placeholder
    // put back; the call then sends no text.
    f.txtItemCode->clear();
    f.ShowItemCodePlaceholder();
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    // The warranty value is appended as a twelfth argument instead of being sent empty in the
    // other modes.
    EXPECT_EQ(spy.calls.last().size(), 12);
    EXPECT_EQ(spy.calls.last().last().toString(), "4");
    open(QStringLiteral("MAINTENANCE"));
    // Picking modes show the check list in place of the grid. isVisibleTo asks about visibility
    // relative to the window, so the answer does not depend on the window itself being on screen.
    EXPECT_TRUE(f.lvwPosted->isVisibleTo(&f));
    EXPECT_FALSE(f.gridDepartment->isVisibleTo(&f));
    f.Unload();
    // Unloading has to forget the mode; otherwise a later plain opening could inherit the picking
    // layout.
    EXPECT_TRUE(f.ModeForm.isEmpty());
}

TEST_F(RegisterBrowserTest, GridMarksCountsAndToolBarFollowTheSearch)
{
    // The settings are in place before the window opens, as the state of the tool bar is checked
    // straight after opening, before any search.
    gShowRepairButton = true;
    gShowTransferButton = false;
    gCanUpdateAssetStatus = false;
    frmAssetManager& f = open(QString());
    EXPECT_FALSE(f.button(2)->isVisible());
    EXPECT_FALSE(f.button(3)->isEnabled());
    EXPECT_FALSE(f.button(5)->isEnabled());
    EXPECT_FALSE(f.button(6)->isVisible());
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    EXPECT_EQ(f.lblCount->text(), "Asset Count : 3");
    // The heading counts as a row, so three assets make four rows and data starts at row 1.
    EXPECT_EQ(f.gridDepartment->Rows(), 4);
    EXPECT_EQ(f.gridDepartment->TextMatrix(0, 1), "Property Number");
    // The item code carries a trailing space in the grid, and the picking test finds the same
    // space in the rows handed on.
    EXPECT_EQ(f.gridDepartment->TextMatrix(1, 2), "100 ");
    EXPECT_EQ(f.gridDepartment->TextMatrix(1, 5), "01/10/2015");
    // Column 18 holds the fully depreciated flag of the row.
    EXPECT_EQ(f.gridDepartment->TextMatrix(1, 18), "1");
    EXPECT_EQ(f.gridDepartment->TextMatrix(1, 19), "1");
    EXPECT_TRUE(f.button(3)->isEnabled());
    EXPECT_FALSE(f.button(4)->isEnabled()); // no access code 34
    EXPECT_TRUE(f.button(5)->isEnabled());
    EXPECT_FALSE(f.button(6)->isVisible());
    if (const QString p = picture("frmAssetManager_browse.png"); !p.isEmpty())
        testsupport::savePicture(&f, p);

    // Sorting continues the toggle of the search window.
    gGridSortColumn = 3;
    // Says that column 3 is already sorted in order 1, so sorting it again turns the order round:
    // the heading gets "<" and the x-ray machine, last by name, comes first. Sorting column 1
    // afterwards must also take the sign off the old heading.
    gGridSortOrder = 1;
    f.SortGridByColumn(3);
    EXPECT_EQ(f.gridDepartment->TextMatrix(0, 3), "< Item Name");
    EXPECT_EQ(f.gridDepartment->TextMatrix(1, 3), "XRAY MACHINE");
    f.SortGridByColumn(1);
    EXPECT_EQ(f.gridDepartment->TextMatrix(0, 3), "Item Name");
    EXPECT_EQ(f.gridDepartment->TextMatrix(0, 1), "> Property Number");
    EXPECT_EQ(f.gridDepartment->TextMatrix(1, 1), "1061-2015-0001");

    // A search without rows: two empty rows, count 0, buttons 2 to 4 off, 5 kept.
    f.txtItemCode->setProperty("placeholderShown", false);
    // Text set from code does not come through the keyboard, so the placeholder flag is lowered by
    // hand first; a box still flagged would count as empty and the search would list all three
    // assets.
    f.txtItemCode->setText(QStringLiteral("NOTHING"));
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    // One heading row and one blank row: the grid keeps a blank data row even when nothing is
    // found, and that row becomes the current one for the repair attempt below.
    EXPECT_EQ(f.gridDepartment->Rows(), 2);
    EXPECT_EQ(f.gridDepartment->TextMatrix(0, 1), "Property Number"); // the headings stay
    EXPECT_EQ(f.lblCount->text(), "Asset Count : 0");
    EXPECT_FALSE(f.button(3)->isEnabled());
    EXPECT_TRUE(f.button(5)->isEnabled());
    // Repair of an empty row: the message, nothing opened.
    bool opened = false;
    // While it exists, the stub takes the place of the real opener, so the flag shows whether the
    // request got as far as opening a window.
    testsupport::OpenerStub repair(QStringLiteral("frmAssetRepair"), [&](const QVariantMap&) { opened = true; });
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(5)));
    EXPECT_FALSE(opened);
    // Stops the test here if no message was shown, since the next lines dereference it.
    ASSERT_TRUE(ui::seam::lastMessage());
    EXPECT_EQ(ui::seam::lastMessage()->text, "No Item was selected.");
    EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbCritical);
    f.Unload();
}

// Two conditions guard each window, a program setting and access code 4. Both are changed while
// the browser is open, which shows that they are read at the moment of the command and not
// remembered from the opening.
TEST_F(RegisterBrowserTest, RepairAndTransferNeedTheirSettingsAndTheBrowsersCode)
{
    gShowRepairButton = gShowTransferButton = true;
    frmAssetManager& f = open(QString());
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    // A real asset is made current so that a refusal cannot be mistaken for the message about a
    // missing selection.
    f.gridDepartment->setRow(2);
    // The code taken away while the browser stays open: the menu items of the
    // browser reach the windows as the buttons do, and both are refused.
    conn().execute("UPDATE access SET CanAccess = '0' WHERE UserID = 'E001' AND AccessID = '4'");
    ui::seam::clearMessages();
    // One command is called directly and the other through its menu item; further down the two are
    // swapped, so each window is tried by both routes.
    f.Transfer();
    f.mnuRepair->trigger();
    EXPECT_EQ(ui::seam::messageTexts(),
              (QStringList{ "You have no access to the Asset Transfer.", "You have no access to the Asset Repair." }));
    // The code back, a setting off: that window is refused, the other opens.
    conn().execute("UPDATE access SET CanAccess = '1' WHERE UserID = 'E001' AND AccessID = '4'");
    // The code is valid again by now, so the setting alone must account for the refusal, and its
    // message differs from the one about access.
    gShowTransferButton = false;
    ui::seam::clearMessages();
    int repairs = 0;
    // No opener stub is used here: the real repair window is built, counted when it is shown
    // modally, and closed again.
    ui::seam::onModal(QStringLiteral("frmAssetRepair"), [&](QWidget* w) { ++repairs; w->close(); });
    f.mnuTransfer->trigger();
    f.Repair();
    EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Asset Transfer is not offered by the program settings." });
    EXPECT_EQ(ui::seam::modalsShown().count("frmAssetTransfer"), 0);
    EXPECT_EQ(repairs, 1);
    f.Unload();
}

// Clicks go to the centre of each button as it lies on the screen, so a control covering a look-up
// would show up as the wrong list or none.
TEST_F(RegisterBrowserTest, EveryLookUpButtonOpensItsPickListAndBarcodeReadingStandsApart)
{
    frmAssetManager& f = open(QString());
    testsupport::settle();
    EXPECT_EQ(f.lblHeading->text(), "Fixed Asset List");
    if (const QString path = picture("frmAssetManager.png"); !path.isEmpty()) {
        EXPECT_TRUE(testsupport::savePicture(&f, path));
    }
    // The barcode box has a cell of its own, clear of the category look-up.
    const auto rectIn = [&](QWidget* w) { return QRect(w->mapTo(f.fraSearch, QPoint()), w->size()); };
    // Both rectangles are expressed in the coordinates of fraSearch, because positions relative to
    // different parents cannot be compared.
    EXPECT_FALSE(rectIn(f.chkEnableBarcode).intersects(rectIn(f.cmdMajor)));
    EXPECT_FALSE(rectIn(f.chkEnableBarcode).intersects(rectIn(f.txtMajor)));

    // Each button clicked at its centre, as a person clicks it, opens its own
    // list (the sections are those of the department picked first).
    const std::vector<std::pair<QPushButton*, QString>> lists{ { f.cmdAccount, "Search Account Code" },
                                                                { f.cmdMajor, "Search Major Code" },
                                                                { f.cmdDeptID, "Search Departments" },
                                                                { f.cmdSection, "List of Sections" },
                                                                { f.cmdEmpSearch, "Employee List" } };
    // The order of the list matters: the department has to be picked before the section button is
    // tried.
    for (const auto& [b, heading] : lists) {
        SCOPED_TRACE(b->objectName().toStdString());
        // Starts empty on each pass, so a list that never opens fails the comparison instead of
        // passing on the previous heading.
        QString shown;
        // The choice is worked out in the capture because b is a structured binding, which a C++17
        // lambda cannot capture by name. The handler runs during the click, while the referenced
        // locals still exist.
        ui::seam::onModal("frmSearch_One", [&, pick = b == f.cmdDeptID](QWidget* w) {
            auto* list = static_cast<frmSearch_One*>(w);
            shown = list->lblSTitle->text();
            if (pick)
                for (int r = 1; r < list->grdDispWindow->Rows(); ++r)
                    if (list->grdDispWindow->TextMatrix(r, 1) == "RADIOLOGY") {
                        // The row is made current first, since Return picks the current row.
                        // Radiology is the department that owns the seeded section.
                        list->grdDispWindow->setRow(r);
                        QTest::keyClick(list->grdDispWindow, Qt::Key_Return);
                    }
        });
        ASSERT_TRUE(testsupport::clickAtCentre(b));
        EXPECT_EQ(shown, heading);
    }
    // None of those clicks reached the barcode box.
    EXPECT_FALSE(f.chkEnableBarcode->isChecked());
    EXPECT_FALSE(f.BarcodeReading);
    // Picking a department must not lock its button against a second choice.
    EXPECT_TRUE(f.cmdDeptID->isEnabled());
    f.Unload();
}

// A paste arrives without key presses, so it checks that the placeholder gives way to text from
// any source and that the window then treats this text as real.
TEST_F(RegisterBrowserTest, APasteOverThePlaceholderIsSearchedAndStays)
{
    testsupport::ProcedureSpy spy(QStringLiteral("spFA_Load_AssetManagerList"));
    frmAssetManager& f = open(QString());
    ASSERT_EQ(f.txtItemCode->text(), "(PROPERTY # / ITEM NAME)");
    // This replaces whatever the clipboard of the running session holds.
    QApplication::clipboard()->setText(QStringLiteral("1204-2021-0001"));
    f.txtItemCode->setFocus();
    testsupport::settle();
    // With the cursor at the start, a placeholder still in the box would be left trailing behind
    // the pasted number.
    f.txtItemCode->setCursorPosition(0);
    f.txtItemCode->paste();
    EXPECT_EQ(f.txtItemCode->text(), "1204-2021-0001");
    testsupport::pressKey(f.txtItemCode, Qt::Key_Return);
    // last() needs at least one recorded call, so the test stops here if Return started no search.
    ASSERT_FALSE(spy.calls.isEmpty());
    EXPECT_EQ(spy.calls.last().first().toString(), "1204-2021-0001");
    EXPECT_EQ(f.gridDepartment->TextMatrix(1, 1), "1204-2021-0001");
    // Leaving the box keeps the pasted text.
    f.txtPropSerial->setFocus();
    testsupport::settle();
    // Called once more by hand after the focus has moved: it may write the placeholder only into
    // an empty box.
    f.ShowItemCodePlaceholder();
    EXPECT_EQ(f.txtItemCode->text(), "1204-2021-0001");
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    // A second search proves the text is not just displayed but still sent, so the box is not
    // flagged as a placeholder again.
    EXPECT_EQ(spy.calls.last().first().toString(), "1204-2021-0001");

    // An apostrophe typed anywhere in the window is a backtick.
    testsupport::typeInto(f.txtPropSerial, QStringLiteral("O'B"));
    // The exchange is made by the window. The list procedure itself matches a real apostrophe, as
    // the "o'brien" case shows.
    EXPECT_EQ(f.txtPropSerial->text(), "O`B");
    f.Unload();
}

TEST_F(RegisterBrowserTest, TheHiddenEditButtonAndTheButtonMenus)
{
    // Both settings are on and the fixture grants code 4, so a transfer that does not open further
    // down is not the result of a refusal.
    gShowRepairButton = gShowTransferButton = true;
    frmAssetManager& f = open(QString());
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    f.gridDepartment->setRow(2);
    testsupport::click(f.FcmdEdit); // hidden: its menu is reached only through its handler
    EXPECT_TRUE(f.mnuEdit->isVisible());
    // Closes the popup again so that it does not stay open over the steps that follow.
    f.mnuEdit->hide();
    // The button menus are never offered: the tool-bar buttons have no menu,
    // and no entry of theirs is on any control a person can reach.
    EXPECT_EQ(f.button(5)->menu(), nullptr);
    EXPECT_EQ(f.button(6)->menu(), nullptr);
    // Qt lists every object an action has been added to. The menu itself is the only one allowed,
    // so adding an entry to a tool bar or another menu fails here.
    for (QMenu* m : { f.mnuButton5, f.mnuButton6 })
        for (QAction* a : m->actions())
            for (QObject* on : a->associatedObjects())
                EXPECT_EQ(on, m) << a->text().toStdString() << " is reachable from " << on->objectName().toStdString();
    QVariantMap repair;
    int transfers = 0;
    testsupport::OpenerStub r(QStringLiteral("frmAssetRepair"), [&](const QVariantMap& a) { repair = a; });
    testsupport::OpenerStub t(QStringLiteral("frmAssetTransfer"), [&](const QVariantMap&) { ++transfers; });
    // Although no control leads to it, the entry still works and hands on the property number of
    // the current row.
    f.mnuButton5->actions().at(0)->trigger();
    EXPECT_EQ(repair.value("propNum").toString(), "1204-2021-0001");
    f.mnuButton6->actions().at(0)->trigger(); // does nothing
    f.mnuButton5->actions().at(2)->trigger();
    // Neither the first entry of the second menu nor the third entry of the first one opens a
    // transfer.
    EXPECT_EQ(transfers, 0);
    f.Unload();
}

// The values come from the grid's current row, so the row is set before each command; row 2 is the
// laptop, asset 2.
TEST_F(RegisterBrowserTest, RepairAndTransferHandTheCurrentRowOn)
{
    gShowRepairButton = gShowTransferButton = true;
    frmAssetManager& f = open(QString());
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    f.gridDepartment->setRow(2);
    QVariantMap repair, transfer;
    testsupport::OpenerStub r(QStringLiteral("frmAssetRepair"), [&](const QVariantMap& a) { repair = a; });
    testsupport::OpenerStub t(QStringLiteral("frmAssetTransfer"), [&](const QVariantMap& a) { transfer = a; });
    f.Repair();
    f.Transfer();
    EXPECT_EQ(repair.value("FormType").toString(), "1");
    EXPECT_EQ(repair.value("propNum").toString(), "1204-2021-0001");
    EXPECT_EQ(repair.value("DeptId").toString(), "0301");
    EXPECT_EQ(repair.value("dept").toString(), "PHARMACY");
    EXPECT_EQ(repair.value("EmpID").toString(), "E1");
    EXPECT_EQ(repair.value("ItemName").toString(), "LAPTOP 50% OFF_X");
    EXPECT_EQ(repair.value("Remarks").toString(), "");
    EXPECT_TRUE(repair.value("CanRepair").toBool());
    EXPECT_EQ(transfer.value("propNum").toString(), "1204-2021-0001");
    // The transfer arguments differ from the repair arguments in having no Remarks key at all.
    EXPECT_FALSE(transfer.contains("Remarks"));

    // The first repair and transfer dates; today without any.
    conn().execute("INSERT INTO tbFAAssetRepair (Serial, PropNum, TransferDate) VALUES ('0002', '1204-2021-0001', '2023-02-01')");
    // The earlier date is inserted second, so an answer that simply took the first stored row
    // would give 02/01/2023 instead.
    conn().execute("INSERT INTO tbFAAssetRepair (Serial, PropNum, TransferDate) VALUES ('0001', '1204-2021-0001', '2022-12-05')");
    // The surrounding spaces must be trimmed before the comparison, or no repair would be found
    // and today's date would come back.
    EXPECT_EQ(f.GetFirstRep(QStringLiteral(" 1204-2021-0001 ")), "12/05/2022");
    // The asset has repairs but no transfer, so the answer falls back to the server's date.
    EXPECT_EQ(f.GetFirstTrans(QStringLiteral("1204-2021-0001")), "08/10/2023");

    // Editing an asset needs the acknowledgement right.
    QVariantMap edit;
    testsupport::OpenerStub e(QStringLiteral("frmAssetManagerLookUp"), [&](const QVariantMap& a) { edit = a; });
    // Code 21 is not among the granted codes, so the double-click ends in a message and the stub
    // receives nothing.
    f.gridDepartment_DblClick();
    EXPECT_TRUE(edit.isEmpty());
    EXPECT_EQ(ui::seam::lastMessage()->text, "You have no access to edit posted assets.");
    conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E001', '21', '1')");
    // The same window now lets the edit through, so the right is looked up on each double-click.
    f.gridDepartment_DblClick();
    EXPECT_EQ(edit.value("action").toString(), "EDIT");
    EXPECT_EQ(edit.value("PropertyNumber").toString(), "1204-2021-0001");
    EXPECT_EQ(edit.value("RecordNumber").toString(), "2");
    f.Unload();
}

// Covers the two picking modes, which share the check list and the hand-over but differ in the
// window opened, in whether it is modal, and in the fifth value of a row.
TEST_F(RegisterBrowserTest, PickingHandsTheTickedAssetsOverInListOrder)
{
    // column4 is the value expected at index 4: the department's code for maintenance, its name
    // for gate passes.
    struct Case { const char* mode; const char* window; const char* caption; QString column4; bool modal; };
    const QList<Case> cases{ { "MAINTENANCE", "frmAMDetail", "Maintenance", "0301", false },
                             { "GATEPASS", "frmGatePassDetails", "Gatepass", "PHARMACY", true } };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        frmAssetManager& f = open(QLatin1String(k.mode));
        EXPECT_EQ(f.button(2)->text(), k.caption);
        EXPECT_FALSE(f.button(3)->isVisible());
        EXPECT_TRUE(f.button(8)->isVisible());
        testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
        ASSERT_EQ(f.lvwPosted->count(), 3);
        EXPECT_TRUE(f.lvwPosted->ghosted(0));
        if (QString p = picture(QStringLiteral("frmAssetManager_%1.png").arg(QLatin1String(k.mode))); !p.isEmpty())
            testsupport::savePicture(&f, p);
        // A tick dropped by a new search does not count.
        f.lvwPosted->setChecked(0, true);
        // The second search refills the list and must drop the tick on the first asset; if it
        // survived, three rows would be handed over instead of two.
        testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
        // Ticked from the bottom up, so that the order of ticking differs from the order of the
        // list. The laptop must still come first.
        f.lvwPosted->setChecked(2, true);
        f.lvwPosted->setChecked(1, true);
        QVariantMap args;
        testsupport::OpenerStub s(QLatin1String(k.window), [&](const QVariantMap& a) { args = a; });
        testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(2)));
        EXPECT_EQ(args.value("action").toString(), "ADD");
        EXPECT_EQ(args.value("initGrid").toString(), "1");
        EXPECT_EQ(args.value(openers::kModal).toBool(), k.modal);
        const QVariantList rows = args.value("gridDepartment").toList();
        // The rows are indexed below, so a wrong count has to stop the test here.
        ASSERT_EQ(rows.size(), 2);
        const QStringList first = rows[0].toStringList();
        // A row is handed on as texts: a blank, the number, the item code with its trailing space,
        // the name, the department, the acquisition date, the CANum and the employee.
        EXPECT_EQ(first, (QStringList{ "", "1204-2021-0001", "200 ", "LAPTOP 50% OFF_X", k.column4, "06/01/2021", "CA-2", "E1" }));
        EXPECT_EQ(rows[1].toStringList().value(1), "1204-2022-0002");
        EXPECT_FALSE(f.isVisible());
        // The hand-over hides the browser and clears its mode, so the next pass opens it afresh in
        // the other mode.
        EXPECT_TRUE(f.ModeForm.isEmpty());
    }
    // None ticked: the document opens with no rows.
    frmAssetManager& f = open(QStringLiteral("GATEPASS"));
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    QVariantMap args;
    testsupport::OpenerStub s(QStringLiteral("frmGatePassDetails"), [&](const QVariantMap& a) { args = a; });
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(2)));
    EXPECT_TRUE(args.value("gridDepartment").toList().isEmpty());
}

// The prepared numbers of all workstations share one table, so a new preparation must clear only
// the rows of its own workstation.
TEST_F(RegisterBrowserTest, PreparedPropertyNumbersBelongToTheirWorkstation)
{
    // Five values: the search text, three left empty, and the workstation last.
    const auto prepare = [&](const QString& text, const QString& ws) {
        conn().callProcedure(QStringLiteral("spFA_Load_AssetPropNum_Temp"), { text, QString(), QString(), QString(), ws });
    };
    prepare(QStringLiteral("(PROPERTY # / ITEM NAME)"), QStringLiteral("WS1/E1"));
    // Prepared between the two runs for the first workstation, so it would vanish if the second
    // run cleared the whole table.
    prepare(QStringLiteral("laptop"), QStringLiteral("WS2/E2"));
    prepare(QStringLiteral("1204"), QStringLiteral("WS1/E1")); // replaces the first set
    // "1204" matches assets 2 and 3; 4 and 5 also begin with it but are unposted or cancelled. Seq
    // starts at 1 for each workstation.
    EXPECT_EQ(rowsOf("SELECT Workstation, Seq, PropNum FROM tbFAAssetPropNumTemp ORDER BY Workstation, Seq"),
              (QStringList{ "WS1/E1|1|1204-2021-0001", "WS1/E1|2|1204-2022-0002", "WS2/E2|1|1204-2021-0001" }));
    // Without a workstation the rows would have no owner, so the procedure raises an error instead
    // of storing them.
    EXPECT_THROW(prepare(QString(), QString()), db::DbError);
}

} // namespace
