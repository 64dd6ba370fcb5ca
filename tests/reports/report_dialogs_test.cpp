// The report parameter dialogs, opened as their openers open them and driven
// through their named controls.
#include "controls/dtpicker.h"
#include "foundation/globals.h"
#include "reports/frmDateEntry.h"
#include "reports/frmReportEntry.h"
#include "reports/frmSelectDate.h"
#include "reports/frmSelectDepartment.h"
#include "reports/frmSelectPeriod.h"
#include "support/db_fixture.h"
#include "support/picklist_data.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QDateEdit>
#include <QDir>

using namespace testsupport;

namespace {

// Each test follows the same path: it sets the dialog's public fields, registers a handler under
// the dialog's name with onModal, then calls showModal. The handler runs while the dialog is open
// and works its controls; once showModal returns, the test reads the result from the dialog's
// fields and the report globals. Most dialogs come from instance(), so one object serves several
// openings and what an opening must clear can be tested.
class ReportDialogsTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the seeding on the next line already uses conn().
        DbTest::SetUp();
        seedPickListData(conn());
        // A fixed server date keeps the tests independent of the day they run: the pickers' upper
        // limit and the default end date are expected to be 15 March 2026.
        gServerDate = "03/15/26";
        gServerDate2 = "03/15/26";
        gSetting16Value = "0";
    }
    void picture(QWidget* w, const QString& name)
    {
        // The pictures go to the folder named in RA_TEST_PICTURES, or to the test's temporary
        // folder when the variable is not set. mkpath also creates missing parent folders.
        const QString folder = qEnvironmentVariable("RA_TEST_PICTURES", tempFolder());
        QDir().mkpath(folder);
        savePicture(w, QDir(folder).filePath(name));
    }
    static void setDate(controls::DTPicker* p, const QDate& d) { p->setValue(d); }
};

// ---------------------------------------------------------------- frmSelectDate

TEST_F(ReportDialogsTest, SelectDateRefusesAStartAfterTheEndAndReturnsTheRange)
{
    frmSelectDate& d = frmSelectDate::instance();
    d.StartDate = "03/15/2026";
    d.EndDate = "03/15/2026";
    // With the end date enabled, OK compares the two dates. The next test turns it off and gets no
    // check.
    d.EnableEndDate = true;
    ui::seam::onModal("frmSelectDate", [&](QWidget* w) {
        picture(w, "frmSelectDate.png");
        EXPECT_EQ(d.dtpStartDate->Value(), QDate(2026, 3, 15));
        EXPECT_EQ(d.dtpEndDate->MaxDate(), QDate(2026, 3, 15)); // nothing after the server's date
        // 10 March against 2 March is refused by the first OK. Raising the end to 10 March then
        // makes the dates equal, and the second OK closes the dialog.
        setDate(d.dtpStartDate, QDate(2026, 3, 10));
        setDate(d.dtpEndDate, QDate(2026, 3, 2));
        clickAtCentre(d.chkExport);
        clickAtCentre(d.cmdOption0);
        EXPECT_TRUE(d.isVisible()); // refused, stays open
        EXPECT_TRUE(gExportReport); // the box is recorded before the check
        setDate(d.dtpEndDate, QDate(2026, 3, 10)); // equal dates are accepted
        clickAtCentre(d.cmdOption0);
    });
    d.showModal();
    // Exactly one message for two clicks on OK: the accepted one adds none.
    EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "The Start Date must not be greater than End Date." }));
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbExclamation);
    EXPECT_TRUE(d.Valid);
    EXPECT_EQ(d.StartDate, "03/10/2026");
    EXPECT_EQ(d.EndDate, "03/10/2026");

    // A second opening starts cleared; Close leaves Valid False and the export off.
    ui::seam::onModal("frmSelectDate", [&](QWidget*) {
        // The first opening left both flags True, so False here shows that opening the dialog
        // resets them.
        EXPECT_FALSE(d.Valid);
        EXPECT_FALSE(gExportReport);
        // The box is ticked before closing so that the check after showModal proves Close drops
        // the choice, not merely that nobody made one.
        clickAtCentre(d.chkExport);
        clickAtCentre(d.cmdOption1);
    });
    d.showModal();
    EXPECT_FALSE(d.Valid);
    EXPECT_FALSE(gExportReport);
}

TEST_F(ReportDialogsTest, SelectDatePicksDepartmentAndItemForOneOpening)
{
    frmSelectDate& d = frmSelectDate::instance();
    d.StartDate = d.EndDate = "03/15/2026";
    d.EnableEndDate = false;
    // Called before showModal, this brings up the department and item buttons. As the test name
    // says, it holds for one opening.
    d.showDepartmentAndItem();
    ui::seam::onModal("frmSelectDate", [&](QWidget* w) {
        EXPECT_TRUE(d.cmdDept->isVisible());
        EXPECT_FALSE(d.dtpEndDate->isEnabled());
        // The answer has to be queued before the click, because the click itself opens the pick
        // list.
        answerNextPick("PHARMACY");
        clickAtCentre(d.cmdDept);
        answerNextPick("MONITOR", 1);
        clickAtCentre(d.cmdItem);
        EXPECT_EQ(d.lblDept->text(), "PHARMACY");
        EXPECT_EQ(d.lblItem->text(), "MONITOR");
        picture(w, "frmSelectDate-order.png");
        setDate(d.dtpStartDate, QDate(2026, 3, 14)); // start after end, end disabled: no check
        setDate(d.dtpEndDate, QDate(2026, 3, 1));
        clickAtCentre(d.cmdOption0);
    });
    d.showModal();
    EXPECT_TRUE(ui::seam::messageTexts().isEmpty());
    EXPECT_TRUE(d.Valid);
    // The labels show the picked names while the fields return their keys: PHARMACY gives D02 and
    // MONITOR gives 4.
    EXPECT_EQ(d.DeptId, "D02");
    EXPECT_EQ(d.ItemID, "4");
    // OK is pressed with nothing picked, so the empty keys below show that D02 and 4 are not
    // carried over.
    ui::seam::onModal("frmSelectDate", [&](QWidget*) { clickAtCentre(d.cmdOption0); });
    d.showModal();
    EXPECT_EQ(d.DeptId, "");
    EXPECT_EQ(d.ItemID, "");
}

// ---------------------------------------------------------------- frmSelectPeriod

TEST_F(ReportDialogsTest, SelectPeriodGivesYearAndTwoDigitMonth)
{
    frmSelectPeriod& d = frmSelectPeriod::instance();
    d.EnableEndPeriod = false;
    d.lblLabel2[0]->setText("As Of");
    // The escaped literal is MM\yyyy and affects the display only: the result is still the year
    // followed by the month.
    d.dtpStartDate->setCustomFormat("MM\\yyyy");
    ui::seam::onModal("frmSelectPeriod", [&](QWidget* w) {
        EXPECT_FALSE(d.dtpEndDate->isVisible());
        EXPECT_EQ(d.dtpStartDate->MaxDate(), QDate(2026, 3, 15));
        // The day is dropped from the result: 20 January 2026 comes back as 202601.
        setDate(d.dtpStartDate, QDate(2026, 1, 20));
        picture(w, "frmSelectPeriod.png");
        clickAtCentre(d.cmdOption0);
    });
    d.showModal();
    EXPECT_TRUE(d.Valid);
    EXPECT_EQ(d.StartDate, "202601"); // January keeps its leading zero
    // Only the length is checked, four digits of year and two of month, since this test never sets
    // the hidden picker.
    EXPECT_EQ(d.EndDate.size(), 6);   // the hidden end picker still answers

    // A range of years: a start year after the end year is refused.
    d.StartDate.clear();
    d.EndDate.clear();
    d.Valid = false;
    d.EnableEndPeriod = true;
    d.EnableEndDate = true;
    ui::seam::onModal("frmSelectPeriod", [&](QWidget*) {
        // Both dates are in March, so the year alone decides: 2026 against 2025 is refused, 2024
        // against 2025 is accepted.
        setDate(d.dtpStartDate, QDate(2026, 3, 1));
        setDate(d.dtpEndDate, QDate(2025, 3, 1));
        clickAtCentre(d.cmdOption0);
        EXPECT_TRUE(d.isVisible());
        setDate(d.dtpStartDate, QDate(2024, 3, 1));
        clickAtCentre(d.cmdOption0);
    });
    d.showModal();
    EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "The Start Date must not be greater than End Date." }));
    EXPECT_EQ(d.StartDate, "202403");
    EXPECT_EQ(d.EndDate, "202503");

    // The close box leaves Valid False.
    ui::seam::onModal("frmSelectPeriod", [&](QWidget* w) { w->close(); });
    // Valid is still True from the accepted range, so the closing has to turn it off.
    d.showModal();
    EXPECT_FALSE(d.Valid);
}

// ---------------------------------------------------------------- frmDateEntry

TEST_F(ReportDialogsTest, DateEntryStatusListsOfBothVariants)
{
    // The title selects the variant, and ticked holds the wanted state of the four boxes, which
    // stand for the codes 0, 1, 2 and 5 in that order. Ticks on the first and third give
    // ''0'',''2''. The department title also puts an empty entry, '''', in front. The quotes are
    // doubled as SQL needs them inside a quoted string.
    struct Case {
        QString title;
        QList<bool> ticked;
        QString list;
    };
    const QList<Case> cases = {
        { "", { true, true, true, true }, "''0'',''1'',''2'',''5''" },
        { "", { true, false, true, false }, "''0'',''2''" },
        { "Asset Report by Department", { true, true, true, true }, "'''',''0'',''1'',''2'',''5''" },
        { "Asset Report by Department", { false, false, false, true }, "'''',''5''" },
    };
    frmDateEntry& d = frmDateEntry::instance();
    d.EnableDate = false;
    d.ShowDepartment = d.ShowSort = d.ShowExport = true;
    for (const Case& c : cases) {
        gReportTitle = c.title;
        // Only boxes that differ from the wanted state are clicked, so the case does not depend on
        // how the dialog opens. The handler captures c by reference, which is sound because
        // showModal runs it within the same pass of the loop.
        ui::seam::onModal("frmDateEntry", [&](QWidget*) {
            for (int i = 0; i < 4; ++i)
                if (d.chkStatus[i]->isChecked() != c.ticked[i])
                    clickAtCentre(d.chkStatus[i]);
            clickAtCentre(d.cmdDateEntry[0]);
        });
        d.showModal();
        EXPECT_TRUE(gReportProceed);
        EXPECT_EQ(gReportStatusList, c.list) << c.title.toStdString();
        // The start date is off: the first variant says so, the department one sends the picker's date.
        EXPECT_EQ(gDateFrom, "01/01/1990");
        // The end date is the server's date, written with a four-digit year.
        EXPECT_EQ(gDateTo, "03/15/2026");
    }
}

// No status ticked would print every asset: OK asks for one and keeps the
// dialog open with its choices.
TEST_F(ReportDialogsTest, DateEntryWithNoStatusTickedAsksForOne)
{
    frmDateEntry& d = frmDateEntry::instance();
    d.EnableDate = false;
    d.ShowDepartment = d.ShowSort = d.ShowExport = true;
    for (const QString& title : { QString(), QStringLiteral("Asset Report by Department") }) {
        // Clears the messages recorded in the previous pass, so that each title must produce its
        // own single message.
        ui::seam::reset();
        gReportTitle = title;
        // A marker value: the list expected at the end can then only come from this pass, not from
        // the one before.
        gReportStatusList = "unchanged";
        // Visibility has to be noted inside the handler, because the second OK closes the dialog
        // before showModal returns.
        bool stillOpen = false;
        ui::seam::onModal("frmDateEntry", [&](QWidget*) {
            // The dialog opens with all four boxes ticked, so one click on each clears them all.
            for (int i = 0; i < 4; ++i)
                clickAtCentre(d.chkStatus[i]);
            clickAtCentre(d.cmdDateEntry[0]);
            stillOpen = d.isVisible();
            // The third box alone stands for code 2, which gives ''2'', or '''',''2'' for the
            // department title.
            clickAtCentre(d.chkStatus[2]);
            clickAtCentre(d.cmdDateEntry[0]);
        });
        d.showModal();
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Please tick at least one status to include in the report." });
        EXPECT_EQ(gReportStatusList, title.isEmpty() ? "''2''" : "'''',''2''");
    }
}

TEST_F(ReportDialogsTest, DateEntryPicksDepartmentSectionSortAndCancels)
{
    gShowCountSheetByCategory = 1;
    frmDateEntry& d = frmDateEntry::instance();
    d.SearchBy = "Department";
    // With the date enabled, gDateFrom is taken from the picker instead of the fixed 01/01/1990
    // seen when it is off.
    d.EnableDate = true;
    d.ShowDepartment = d.ShowSort = d.ShowExport = true;
    d.setCaption("Print Asset Summary By Department");
    gReportTitle = "SUMMARY BY DEPARTMENT";
    ui::seam::onModal("frmDateEntry", [&](QWidget* w) {
        EXPECT_TRUE(d.DTPicker1->isEnabled());
        EXPECT_TRUE(d.chkByCategory->isVisible());
        answerNextPick("RADIOLOGY");
        clickAtCentre(d.cmdSearch);
        answerNextPick("ULTRASOUND");
        clickAtCentre(d.cmdSearchSect);
        EXPECT_EQ(d.SectionId, "S02");
        answerNextPick("PHARMACY"); // a new department empties the section
        // Typing in the department box opens the pick list just as the search button does, which
        // is why an answer was queued first. The queued PHARMACY replaces RADIOLOGY, and the
        // section S02 goes with it.
        typeInto(d.txtDeptName, "x");
        EXPECT_EQ(d.SectionId, "");
        EXPECT_EQ(d.txtSectName->text(), "");
        d.cmbSortBy->setCurrentIndex(2);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // test emits it itself.
        emit d.cmbSortBy->activated(2);
        clickAtCentre(d.optDesc);
        clickAtCentre(d.chkByCategory);
        setDate(d.DTPicker1, QDate(2025, 1, 1));
        picture(w, "frmDateEntry.png");
        clickAtCentre(d.cmdDateEntry[0]);
    });
    d.showModal();
    EXPECT_TRUE(gReportProceed);
    EXPECT_EQ(d.DeptId, "D02");
    EXPECT_EQ(gDateFrom, "01/01/2025");
    // The sort key is the list index plus one: index 2 gives 3, and the first entry gives the 1
    // seen at the next opening.
    EXPECT_EQ(gReportSortBy, "3");
    EXPECT_EQ(gReportSortOrder, "2");
    EXPECT_TRUE(d.ByCategory);

    // The next opening starts afresh; Escape cancels.
    ui::seam::onModal("frmDateEntry", [&](QWidget*) {
        EXPECT_EQ(d.DeptId, "");
        EXPECT_EQ(gReportSortBy, "1");
        EXPECT_TRUE(d.chkStatus[3]->isChecked());
        // "Retrieve all assets up to end date" turns the start date over on each click.
        clickAtCentre(d.chkDate);
        EXPECT_FALSE(d.DTPicker1->isEnabled());
        pressKey(d.cmdDateEntry[0], Qt::Key_Escape);
    });
    d.showModal();
    EXPECT_FALSE(gReportProceed);
    // On cancel gDateFrom holds the word CANCEL in place of a date, and gReportProceed is False.
    EXPECT_EQ(gDateFrom, "CANCEL");

    // The close box is Cancel too.
    gReportProceed = true;
    // gReportProceed was set to True by hand because Escape had already left it False; the check
    // below then shows that closing the window changes it.
    ui::seam::onModal("frmDateEntry", [&](QWidget* w) { w->close(); });
    d.showModal();
    EXPECT_FALSE(gReportProceed);
    EXPECT_EQ(gDateFrom, "CANCEL");
}

// ---------------------------------------------------------------- frmReportEntry, frmSelectDepartment

TEST_F(ReportDialogsTest, ReportEntryPicksAnAccountAndDate)
{
    // This dialog is created locally instead of through instance(), so it starts with no earlier
    // state.
    frmReportEntry d;
    // The value 1 makes the dialog search by category, as its label shows.
    d.SearchBy = 1;
    ui::seam::onModal("frmReportEntry", [&](QWidget* w) {
        EXPECT_EQ(d.lblInfo[0]->text(), "Category : ");
        EXPECT_FALSE(d.cmdAction[0]->isEnabled());
        answerNextPick(QString()); // closed without a pick: OK stays off
        clickAtCentre(d.cmdSearch);
        EXPECT_FALSE(d.cmdAction[0]->isEnabled());
        answerNextPick("MEDICAL EQUIPMENT");
        clickAtCentre(d.cmdSearch);
        EXPECT_EQ(d.txtDescription->text(), "MEDICAL EQUIPMENT");
        setDate(d.dtpDate, QDate(2026, 2, 28));
        picture(w, "frmReportEntry.png");
        clickAtCentre(d.cmdAction[0]);
    });
    d.showModal();
    EXPECT_TRUE(d.IsCancelled); // True after OK
    EXPECT_EQ(d.SelectedId, "101");
    EXPECT_EQ(d.Description, "MEDICAL EQUIPMENT");
    EXPECT_EQ(d.SelectedDate, QDate(2026, 2, 28));

    // A second object is used so that the flag cannot be left over from the OK above.
    frmReportEntry closed;
    closed.SearchBy = 1;
    ui::seam::onModal("frmReportEntry", [&](QWidget*) { clickAtCentre(closed.cmdAction[1]); });
    closed.showModal();
    EXPECT_FALSE(closed.IsCancelled);
}

TEST_F(ReportDialogsTest, SelectDepartmentAllOrOneDepartment)
{
    frmSelectDepartment& d = frmSelectDepartment::instance();
    ui::seam::onModal("frmSelectDepartment", [&](QWidget* w) {
        // All departments is the default choice and needs no search. Choosing one department turns
        // OK off until a department has been picked.
        EXPECT_TRUE(d.optFilterBy[0]->isChecked());
        EXPECT_FALSE(d.cmdSearch->isEnabled());
        clickAtCentre(d.optFilterBy[1]);
        EXPECT_FALSE(d.cmdOK->isEnabled());
        answerNextPick("RADIOLOGY");
        clickAtCentre(d.cmdSearch);
        EXPECT_EQ(d.lblDept->text(), "RADIOLOGY");
        EXPECT_TRUE(d.cmdOK->isEnabled());
        picture(w, "frmSelectDepartment.png");
        setDate(d.dtpSelectedDate, QDate(2026, 3, 1));
        clickAtCentre(d.cmdOK);
    });
    d.showModal();
    EXPECT_TRUE(d.Valid);
    EXPECT_EQ(d.DeptId, "D01");
    EXPECT_EQ(d.SelectedDate, QDate(2026, 3, 1));

    // Per department, a pick, then all departments again: no department.
    ui::seam::onModal("frmSelectDepartment", [&](QWidget*) {
        EXPECT_FALSE(d.Valid);
        clickAtCentre(d.optFilterBy[1]);
        answerNextPick("PHARMACY");
        clickAtCentre(d.cmdSearch);
        // Going back to all departments discards the pick, so DeptId comes back empty instead of
        // D02.
        clickAtCentre(d.optFilterBy[0]);
        clickAtCentre(d.cmdOK);
    });
    d.showModal();
    EXPECT_TRUE(d.Valid);
    EXPECT_EQ(d.DeptId, "");

    ui::seam::onModal("frmSelectDepartment", [&](QWidget* w) { w->close(); });
    d.showModal();
    EXPECT_FALSE(d.Valid);
}

} // namespace

namespace {

TEST_F(ReportDialogsTest, EnterInADatePickerMovesToTheNextControl)
{
    frmSelectDate& d = frmSelectDate::instance();
    d.EnableEndDate = true;
    ui::seam::onModal("frmSelectDate", [&](QWidget*) {
        // Qt reports a focus widget only in the active window, so the dialog is activated before
        // the focus is set.
        d.activateWindow();
        // The key must go to the date edit inside the picker, since that is the widget that holds
        // the keyboard focus.
        d.dtpStartDate->dateEdit()->setFocus();
        // Pending events are handled first so that the focus has really moved before the key is
        // sent; the same wait follows the key.
        settle();
        pressKey(d.dtpStartDate->dateEdit(), Qt::Key_Return);
        settle();
        EXPECT_TRUE(d.isVisible()); // Enter does not close the dialog
        // The next control of the range: the ending date.
        QWidget* focus = QApplication::focusWidget();
        // The focus may rest on the picker itself or on a widget inside it, so both are accepted.
        // On failure the name of the focused widget is printed.
        EXPECT_TRUE(focus == d.dtpEndDate || d.dtpEndDate->isAncestorOf(focus))
            << (focus ? focus->objectName().toStdString() : std::string("no focus"));
    });
    d.showModal();
    // The handler ends without pressing a button, so the dialog counts as not accepted.
    EXPECT_FALSE(d.Valid);
}

} // namespace
