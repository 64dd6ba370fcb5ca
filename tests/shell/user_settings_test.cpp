/*
 * Tests the User and System Settings window against a real database, from single ticks to saves
 * that race another workstation. A test seeds rows, works in the window through withWindow(), and
 * reads the tables back once the window has closed. The access page loads a user's codes when the
 * ID box is left; the System page opens only after the reserved ID and then the admin code have
 * been entered. Tests with two writers use further connections and a thread and are skipped on
 * SQLite. Message texts are compared as whole lists in many places, so an extra message fails the
 * test too.
 */
#include "db/connection.h"
#include "controls/checklistview.h"
#include "controls/gridentry.h"
#include "foundation/clsAssetManager.h"
#include "foundation/clsProgramSetting.h"
#include "foundation/globals.h"
#include "foundation/numberseries.h"
#include "foundation/openers.h"
#include "foundation/userRights.h"
#include "logon/passwordhash.h"
#include "lookups/frmSearch_One.h"
#include "shell/frmUserSettings.h"
#include "shell/generalsettings_data.h"
#include "shell/settings_data.h"
#include "support/consistency.h"
#include "support/logon_helpers.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/failure.h"
#include "ui/seam.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <atomic>
#include <barrier>
#include <memory>
#include <thread>
#include <algorithm>

using namespace testsupport;

namespace {

// Supplies two users, E001 as the one logged on and E002 as the one whose rights are edited,
// together with the steps shared by the tests.
class UserSettingsTest : public LogonTest {
protected:
    void SetUp() override
    {
        LogonTest::SetUp();
        SetRightCodes(conn(), "E001", "FA", "A", "A", "DELA CRUZ, JUAN");
        SetRightCodes(conn(), "E002", "FA", "U", "U", "Santos, Maria");
        gEmployeeCode = "E001";
        // The reserved ID is stored with a hash of the code; the tests type the plain text, as
        // unlockSystemTab() does by default.
        settingsdata::setSystemAccess(conn(), "SYSADMIN", logon::hashPassword("Open-Sesame 7"));
    }
    // Opens the window as its openers do and runs `steps` in it.
    void withWindow(const std::function<void(frmUserSettings&)>& steps)
    {
        // Shows that the steps really ran: without it, a window that never reached the handler
        // would let a test pass with none of its checks made.
        bool ran = false;
        // Registered before the opening, because open() returns only after the modal window has
        // closed. The steps run inside that call.
        ui::seam::onModal("frmUserSettings", [&](QWidget* w) {
            ran = true;
            auto& f = *static_cast<frmUserSettings*>(w);
            settle();
            steps(f);
        });
        ASSERT_TRUE(openers::open("frmUserSettings", { { "Modal", true } }));
        ASSERT_TRUE(ran);
    }
    // Tab moves the focus out of the box, and leaving it is what looks the user up; setting the
    // text alone would load nothing.
    void enterUser(frmUserSettings& f, const QString& id)
    {
        f.txtUserID->clear();
        typeInto(f.txtUserID, id);
        pressKey(f.txtUserID, Qt::Key_Tab);
        settle();
    }
    void chooseClassification(frmUserSettings& f, const QString& name)
    {
        for (int i = 0; i < f.cmbClassification->count(); ++i)
            if (f.cmbClassification->itemText(i).startsWith(name)) {
                f.cmbClassification->setCurrentIndex(i);
                // QComboBox emits activated only for a choice made by the user, so it is sent by
                // hand after the index is set; otherwise the list would not be filled for the new
                // classification.
                Q_EMIT f.cmbClassification->activated(i);
                return;
            }
        ADD_FAILURE() << "no classification " << name.toStdString();
    }
    // The keys are the access code with a K behind it: code 1 is "1K".
    QStringList ticked(const frmUserSettings& f) { return f.lvwAccess->checkedKeys(); }
    QStringList access(const QString& user)
    {
        // Each row reads code|granted, so "8|1" is code 8 granted. The codes are sorted as text,
        // which puts 14 before 2.
        return rowsOf("SELECT AccessID, CanAccess FROM access WHERE UserID = ? ORDER BY AccessID", { user });
    }
    // The order matters: the reserved ID makes the second tab visible, the tab must be in front
    // before its box can be typed in, and Return submits the code.
    void unlockSystemTab(frmUserSettings& f, const QString& code = "Open-Sesame 7")
    {
        enterUser(f, "SYSADMIN");
        f.TabSetting->setCurrentIndex(1);
        settle();
        typeInto(f.txtAdminPass, code);
        pressKey(f.txtAdminPass, Qt::Key_Return);
    }
};

TEST_F(UserSettingsTest, SavingOneClassificationKeepsTheOthersRights)
{
    // Codes 1 and 8 lie in different classifications, so saving the one must leave the other
    // alone.
    conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E002', '1', '1'), ('E002', '8', '1')");
    withWindow([&](frmUserSettings& f) {
        EXPECT_FALSE(f.cmdSave->isEnabled());
        EXPECT_FALSE(f.cmbClassification->isEnabled());
        EXPECT_FALSE(f.optCheck[0]->isEnabled());
        EXPECT_FALSE(f.TabSetting->isTabVisible(1));
        EXPECT_EQ(f.lvwAccess->count(), 23); // every offered code
        EXPECT_TRUE(ticked(f).isEmpty());
        EXPECT_EQ(f.cmbClassification->currentIndex(), -1);

        // The blank in front is dropped by the look-up, as the next check shows.
        enterUser(f, " E002");
        EXPECT_EQ(f.txtUserID->text(), "E002");
        // The name is shown in capitals with a blank after it, although it was stored in mixed
        // case.
        EXPECT_EQ(f.txtUser->text(), "SANTOS, MARIA ");
        EXPECT_EQ(ticked(f), (QStringList{ "1K", "8K" }));
        EXPECT_TRUE(f.cmdSave->isEnabled());
        EXPECT_TRUE(f.lvwAccess->isEnabled());

        // Narrows the list from 23 codes to the 6 of this classification; the ticks of the user
        // follow, so 8K is no longer among them.
        chooseClassification(f, "Transaction Entry");
        EXPECT_EQ(f.chosenClassification(), "1");
        EXPECT_EQ(f.lvwAccess->count(), 6);
        EXPECT_EQ(ticked(f), QStringList{ "1K" });
        f.lvwAccess->setCheckedByKey("1K", false);
        f.lvwAccess->setCheckedByKey("2K", true);
        clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::lastMessage()->text, "Access restrictions has been set.");
        EXPECT_EQ(ui::seam::lastMessage()->title, "User & System Settings");
        // A save lets go of the user and the ticks but keeps the classification, ready for the
        // next ID.
        EXPECT_EQ(f.txtUserID->text(), "");
        EXPECT_EQ(f.lvwAccess->count(), 6);
        EXPECT_TRUE(ticked(f).isEmpty());

        // A blank user, and an ID that names nobody, are refused.
        ui::seam::clearMessages();
        clickAtCentre(f.cmdSave);
        enterUser(f, "NOBODY");
        EXPECT_EQ(f.txtUser->text(), "");
        clickAtCentre(f.cmdSave);
        // Two equal messages, one for the empty box and one for the ID without a user.
        EXPECT_EQ(ui::seam::messageTexts(), QStringList(2, "Unable to set restrictions to blank User ID."));
    });
    // All six codes of the classification are written, the unticked ones as 0: 1 was taken away
    // and 2 given. Code 8 is outside it and keeps its grant.
    EXPECT_EQ(access("E002"), (QStringList{ "1|0", "14|0", "2|1", "21|0", "3|0", "31|0", "8|1" }));
    EXPECT_TRUE(access("NOBODY").isEmpty());
}

TEST_F(UserSettingsTest, AFailingGrantWritesNoneAndKeepsTheTicks)
{
    // Code 1 begins as not granted, so a save that stopped halfway would show up as "1|1" at the
    // end.
    conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E002', '1', '0')");
    // The server refuses the grant of code 3.
    if (backend() == db::Backend::SQLite) {
        // Both engines get the same guard in their own dialect. SQLite takes the condition in the
        // trigger itself; PostgreSQL needs a function, which returns NEW to let the other rows
        // through.
        conn().execute("CREATE TRIGGER access_guard BEFORE INSERT ON access WHEN NEW.AccessID = '3' "
                       "BEGIN SELECT RAISE(ABORT, 'code 3 refused'); END");
    } else {
        conn().execute("CREATE FUNCTION access_guard() RETURNS trigger AS $$ BEGIN "
                       "IF NEW.AccessID = '3' THEN RAISE EXCEPTION 'code 3 refused'; END IF; RETURN NEW; END $$ "
                       "LANGUAGE plpgsql");
        conn().execute("CREATE TRIGGER access_guard BEFORE INSERT ON access FOR EACH ROW EXECUTE FUNCTION access_guard()");
    }
    withWindow([&](frmUserSettings& f) {
        enterUser(f, "E002");
        chooseClassification(f, "Transaction Entry");
        // Ticks all six codes, so permitted grants stand beside the refused one in the same save.
        f.lvwAccess->setAllChecked(true);
        clickAtCentre(f.cmdSave);
        ASSERT_EQ(ui::seam::messages().size(), 1);
        // In the program's words, never the server's.
        EXPECT_FALSE(ui::seam::lastMessage()->text.contains("code 3 refused"));
        // Two wordings are accepted, because the engines need not report the refusal as the same
        // kind of error.
        EXPECT_TRUE(ui::seam::lastMessage()->text.contains(ui::kindMessage(db::ErrorKind::Constraint)) ||
                    ui::seam::lastMessage()->text.contains("The database could not carry out the action."))
            << ui::seam::lastMessage()->text.toStdString();
        EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbCritical);
        EXPECT_EQ(f.txtUserID->text(), "E002"); // nothing is forgotten: the save can be tried again
        EXPECT_EQ(ticked(f).size(), 6);
    });
    // Only the row from before the save, unchanged: the grants that the server would have taken
    // were undone with the refused one.
    EXPECT_EQ(access("E002"), QStringList{ "1|0" });
}

TEST_F(UserSettingsTest, TheUserPickListFillsTheUserAndItsCancelEmptiesIt)
{
    ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
        auto* s = static_cast<frmSearch_One*>(w);
        // The text typed in the ID box is carried into the search, so the list opens already
        // narrowed.
        EXPECT_EQ(s->txtSearchStr->text(), "SANTOS");
        // Row 0 holds the headings; row 1 is the first match.
        doubleClickRow(s->grdDispWindow, 1);
    });
    withWindow([&](frmUserSettings& f) {
        typeInto(f.txtUserID, "SANTOS");
        // SANTOS is part of a name and not an ID, so Return opens the pick list instead of loading
        // a user directly.
        pressKey(f.txtUserID, Qt::Key_Return);
        EXPECT_EQ(f.txtUserID->text(), "E002");
        EXPECT_EQ(f.txtUser->text(), "SANTOS, MARIA ");
        EXPECT_TRUE(f.optCheck[0]->isEnabled());
        // The first option ticks the whole list, whatever its length.
        clickAtCentre(f.optCheck[0]);
        EXPECT_EQ(ticked(f).size(), f.lvwAccess->count());

        // Takes the place of the handler above: the next search is cancelled, and the user already
        // loaded has to go with it.
        ui::seam::onModal("frmSearch_One", [](QWidget* w) { clickAtCentre(static_cast<frmSearch_One*>(w)->cmdCancel); });
        clickAtCentre(f.cmdEmp);
        EXPECT_EQ(f.txtUserID->text(), "");
        EXPECT_EQ(f.txtUser->text(), "");
        EXPECT_TRUE(ticked(f).isEmpty());
        EXPECT_FALSE(f.lvwAccess->isEnabled());
        if (!qEnvironmentVariableIsEmpty("RA_TEST_PICTURES")) {
            EXPECT_TRUE(savePicture(&f, picturePath("frmUserSettings.png")));
        }
    });
}

// Save by its access key leaves the focus in the ID box: a user typed there
// but not looked up gets nobody's ticks.
TEST_F(UserSettingsTest, SaveByItsAccessKeyLooksTheTypedUserUpFirst)
{
    SetRightCodes(conn(), "E003", "FA", "U", "U", "Reyes, Ana");
    conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E002', '1', '1'), ('E003', '8', '1')");
    withWindow([&](frmUserSettings& f) {
        // The focus checks further down hold only in an active window.
        f.activateWindow();
        settle();
        enterUser(f, "E002");
        ASSERT_EQ(ticked(f), QStringList{ "1K" });
        // A tick left unsaved on purpose: it belongs to E002 and must reach neither user when the
        // ID changes underneath it.
        f.lvwAccess->setCheckedByKey("2K", true);
        f.txtUserID->setFocus();
        f.txtUserID->selectAll();
        QTest::keyClicks(f.txtUserID, "E003");
        ASSERT_TRUE(f.txtUserID->hasFocus());
        ui::seam::clearMessages();
        click(f.cmdSave); // as Alt+S does: the focus stays in the box (a mouse click would take it)
        // No message, because this first click only looked the typed user up and saved nothing.
        EXPECT_TRUE(ui::seam::messages().isEmpty());
        EXPECT_EQ(f.txtUser->text(), "REYES, ANA ");
        EXPECT_EQ(ticked(f), QStringList{ "8K" }); // E003's own codes, shown
        EXPECT_EQ(access("E003"), QStringList{ "8|1" });
        // The tick for code 2 was dropped with the change of user, so E002 keeps the one code from
        // before.
        EXPECT_EQ(access("E002"), QStringList{ "1|1" });
        // Saved again, the ticks on the screen are E003's.
        f.lvwAccess->setFocus(); // a tick is clicked in the list
        f.lvwAccess->setCheckedByKey("3K", true);
        clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::lastMessage()->text, "Access restrictions has been set.");
    });
    // Searched with contains, since a save may also write rows for codes that are not ticked.
    EXPECT_TRUE(access("E003").contains("3|1"));
    EXPECT_TRUE(access("E003").contains("8|1"));
    EXPECT_EQ(access("E002"), QStringList{ "1|1" });
}

// A program switch whose status is NULL counts as on: shown ticked, and an
// unchanged save keeps it on.
TEST_F(UserSettingsTest, ANullSwitchIsShownOnAndAnUnchangedSaveKeepsItOn)
{
    conn().execute("UPDATE tbProgramSetting SET settingStatus = NULL WHERE settingID = '26'");
    // An explicit 0 beside the NULL, so the test would notice a window that ticks everything.
    conn().execute("UPDATE tbProgramSetting SET settingStatus = '0' WHERE settingID = '7'");
    withWindow([&](frmUserSettings& f) {
        unlockSystemTab(f);
        // The switches use the setting's ID with an a behind it: setting 26 is "26a".
        ASSERT_TRUE(f.lvwPrgrmFeat->hasKey("26a"));
        EXPECT_TRUE(f.lvwPrgrmFeat->checkedByKey("26a"));
        EXPECT_FALSE(f.lvwPrgrmFeat->checkedByKey("7a"));
        ui::seam::clearMessages();
        clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Settings updated!" });
    });
    // The save writes what is shown, so the NULL has become a plain 1 while setting 7 stays 0.
    EXPECT_EQ(valueOf("SELECT settingStatus FROM tbProgramSetting WHERE settingID = '26'"), "1");
    EXPECT_EQ(valueOf("SELECT settingStatus FROM tbProgramSetting WHERE settingID = '7'"), "0");
}

TEST_F(UserSettingsTest, RenumberingKeepsTheListOrderAndClosesItsGaps)
{
    // A number far beyond the others opens a gap, and the next line moves a second entry, so the
    // renumbering has something to put right.
    conn().execute("UPDATE ACCESSTYPES SET Sequence = '40' WHERE AccessID = '1'");
    conn().execute("UPDATE ACCESSTYPES SET Sequence = '7' WHERE AccessID = '2'");
    const auto order = [&] {
        QStringList ids;
        for (const auto& t : settingsdata::accessTypes(conn(), QString()))
            ids << t.id;
        return ids;
    };
    // Taken after the two changes: the order to keep is the one the altered numbers give.
    const QStringList before = order();
    const QString all = valueOf("SELECT COUNT(*) FROM ACCESSTYPES");
    {
        db::Transaction t(conn());
        // The return value is the number of entries, which must be all of them.
        EXPECT_EQ(QString::number(settingsdata::renumberAccessTypes(conn())), all);
        t.commit();
    }
    EXPECT_EQ(order(), before);
    QStringList expected;
    for (int i = 1; i <= all.toInt(); ++i)
        expected << QString::number(i);
    QStringList numbers = rowsOf("SELECT Sequence FROM ACCESSTYPES");
    // The numbers come back as text, where 10 would sort before 2, so they are compared as
    // integers.
    std::sort(numbers.begin(), numbers.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    // Equal to 1, 2, 3 and on up to the count: this rules out gaps and duplicates at once.
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(valueOf("SELECT Sequence FROM ACCESSTYPES WHERE AccessID = ?", { before.first() }), "1");
}

TEST_F(UserSettingsTest, TheReservedIdRevealsTheSystemTabUnlessAUserHasThatId)
{
    withWindow([&](frmUserSettings& f) {
        enterUser(f, "sysadmin"); // compared exactly
        EXPECT_FALSE(f.TabSetting->isTabVisible(1));
        enterUser(f, "SYSADMIN");
        EXPECT_TRUE(f.TabSetting->isTabVisible(1));
        // The reserved ID is a key and not a user, so the box is emptied again once the tab has
        // been revealed.
        EXPECT_EQ(f.txtUserID->text(), "");
    });
    // A real user now has the reserved ID. The user wins: the name is loaded and the tab stays
    // hidden.
    SetRightCodes(conn(), "SYSADMIN", "56", "U", "U", "Admin, Sys");
    withWindow([&](frmUserSettings& f) {
        EXPECT_FALSE(f.TabSetting->isTabVisible(1)); // a new opening starts hidden
        enterUser(f, "SYSADMIN");
        EXPECT_FALSE(f.TabSetting->isTabVisible(1));
        EXPECT_EQ(f.txtUser->text(), "ADMIN, SYS ");
    });
    // Without a reserved ID the tab never shows.
    conn().execute("DELETE FROM tbFASystemAccess");
    // The user of that name goes as well, so the ID matches neither a user nor a reserved entry.
    conn().execute("DELETE FROM PASSWORD..TBPASSWORDMAIN WHERE EMPLOYEEID = 'SYSADMIN'");
    withWindow([&](frmUserSettings& f) {
        enterUser(f, "SYSADMIN");
        EXPECT_FALSE(f.TabSetting->isTabVisible(1));
    });
}

TEST_F(UserSettingsTest, SystemTabNeedsTheCodeAndKeepsTheFormatPositions)
{
    // Clears the format first, then places field 1 at position 0, field 3 at 2 and field 6 at 3.
    // Position 1 is left empty on purpose.
    conn().execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '0', SEQUENCE = NULL");
    conn().execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '1', SEQUENCE = ? WHERE ID = ?", { "0", "1" });
    conn().execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '1', SEQUENCE = ? WHERE ID = ?", { "2", "3" });
    conn().execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '1', SEQUENCE = ? WHERE ID = ?", { "3", "6" });
    ui::seam::setCapsLock(true);
    withWindow([&](frmUserSettings& f) {
        // The right words in the wrong case: the code is compared exactly, and the frame stays
        // hidden.
        unlockSystemTab(f, "open-sesame 7");
        EXPECT_FALSE(f.fraProgSetting->isVisibleTo(&f));
        EXPECT_EQ(f.txtAdminPass->toolTip(), "         CAPSLOCK IS ON.                 ");
        // A wrong code brings no message box; the Caps Lock hint is in the tool tip alone.
        EXPECT_TRUE(ui::seam::messages().isEmpty());
        f.txtAdminPass->clear();
        typeInto(f.txtAdminPass, "Open-Sesame 7");
        pressKey(f.txtAdminPass, Qt::Key_Return);
        EXPECT_TRUE(f.fraProgSetting->isVisibleTo(&f));
        EXPECT_FALSE(f.txtAdminPass->isVisibleTo(&f));

        QStringList boxes;
        for (QLineEdit* t : f.txtFields)
            boxes << t->text();
        // Six boxes, one for each position from 0: the gap at 1 shows as an empty box instead of
        // being closed up.
        EXPECT_EQ(boxes, (QStringList{ "1", "", "3", "6", "", "" }));
        // Enter in a box whose left neighbour is empty goes back there.
        f.txtFields[2]->setFocus();
        pressKey(f.txtFields[2], Qt::Key_Return);
        EXPECT_EQ(f.txtFields[2]->text(), "");
        EXPECT_TRUE(f.txtFields[1]->hasFocus());
        // Return emptied this box when it sent the focus back, so its field is put in again for
        // the checks below.
        f.txtFields[2]->setText("3");
        // A pick from the field list fills the box.
        ui::seam::onModal("frmSearch_One", [](QWidget* w) {
            auto* s = static_cast<frmSearch_One*>(w);
            // Finds the row by the field's ID in column 1, from row 1 on because row 0 is the
            // heading, so the test does not depend on the order of the list.
            for (int r = 1; r < s->grdDispWindow->Rows(); ++r)
                if (s->grdDispWindow->TextMatrix(r, 1) == "2")
                    doubleClickRow(s->grdDispWindow, r);
        });
        pressKey(f.txtFields[1], Qt::Key_Return);
        EXPECT_EQ(f.txtFields[1]->text(), "2");
        // A field already placed is refused.
        f.txtFields[4]->setText("");
        f.txtFields[3]->setText("6");
        ui::seam::onModal("frmSearch_One", [](QWidget* w) {
            auto* s = static_cast<frmSearch_One*>(w);
            for (int r = 1; r < s->grdDispWindow->Rows(); ++r)
                if (s->grdDispWindow->TextMatrix(r, 1) == "1")
                    doubleClickRow(s->grdDispWindow, r);
        });
        f.txtFields[4]->setFocus();
        pressKey(f.txtFields[4], Qt::Key_Return);
        // Field 1 already stands in box 0, so the pick is turned down and box 4 stays empty.
        EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Cannot assign same field to format!" });
        EXPECT_EQ(f.txtFields[4]->text(), "");
        ui::seam::clearMessages();
        // Cancelling the list empties the box, without a word: boxes 0, 2 and 3 stay.
        ui::seam::onModal("frmSearch_One", [](QWidget* w) { clickAtCentre(static_cast<frmSearch_One*>(w)->cmdCancel); });
        pressKey(f.txtFields[1], Qt::Key_Return);
        EXPECT_EQ(f.txtFields[1]->text(), "");
        EXPECT_TRUE(ui::seam::messages().isEmpty());
        f.lvwPrgrmFeat->setCheckedByKey("26a", true);
        clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Settings updated!" });
    });
    // The stored positions are still 0, 2 and 3: emptying box 1 did not move the fields behind it
    // to the left.
    EXPECT_EQ(rowsOf("SELECT ID, SEQUENCE FROM TBFABUILDPROPTAG WHERE ACTIVE = '1' ORDER BY ID"),
              (QStringList{ "1|0", "3|2", "6|3" }));
    EXPECT_EQ(valueOf("SELECT settingStatus FROM tbProgramSetting WHERE settingID = '26'"), "1");
}

TEST_F(UserSettingsTest, SeriesRiseButNeverFallAndANumberDrawnMeanwhileIsKept)
{
    conn().execute("UPDATE tbFALastTransNum SET series = 99 WHERE TransName = 'ORDER'");
    // A declining scheme's salvage is an amount.
    conn().execute("INSERT INTO tbFACategory (CategoryID, Category, ACTIVE, PropertyCount, Salval, DepRMode) "
                   "VALUES ('101', 'OFFICE EQUIPMENT', 1, 5, 100, 'DD')");
    // A connection of its own plays the other workstation, whose changes the open window does not
    // see until it saves.
    const auto other = database().openAnother();
    withWindow([&](frmUserSettings& f) {
        unlockSystemTab(f);
        EXPECT_EQ(f.txtPO->text(), "99");
        // The heading and one account; column 3 holds its count and column 4 its salvage value.
        ASSERT_EQ(f.grdAcctCodeSetting->Rows(), 2);
        EXPECT_EQ(f.grdAcctCodeSetting->TextMatrix(1, 3), "5");
        EXPECT_EQ(f.grdAcctCodeSetting->TextMatrix(1, 4), "100"); // with the decimals it has

        // Another workstation draws a requisition number and an account series.
        numberseries::takeDocumentSeries(*other, "REQUEST");
        bool found = false;
        // Raises the account's count from 5 to 6 while the window still shows 5.
        numberseries::moveAccountSeries(*other, "101", 1, found);

        f.txtPO->setText("100");
        // The salvage value typed into its cell; the account code's cell takes no typing.
        controls::GridEntry* g = f.grdAcctCodeSetting;
        g->setFocus();
        g->setRow(1);
        g->setCol(1);
        // A key typed in the account code's column must not open the editor; only then does the
        // test go on to column 4.
        QTest::keyClicks(g, "9");
        EXPECT_FALSE(g->isEditing());
        g->setCol(4);
        QTest::keyClicks(g, "250.5");
        QTest::keyClick(g->editor(), Qt::Key_Return);
        EXPECT_EQ(g->TextMatrix(1, 4), "250.5");
        clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Settings updated!" });
        // The window saved with 5 on the screen, yet the 6 drawn meanwhile was kept and is now
        // shown.
        EXPECT_EQ(f.grdAcctCodeSetting->TextMatrix(1, 3), "6");

        ui::seam::clearMessages();
        f.txtPO->setText("99");
        // Below the stored 6, as 99 is below the stored 100: both lowered values must leave the
        // database as it was.
        f.grdAcctCodeSetting->setTextMatrix(1, 3, "4");
        clickAtCentre(f.cmdSave);
        // One complaint for the lowered values, after which the save still goes through.
        EXPECT_EQ(ui::seam::messageTexts(),
                  (QStringList{ "Cannot assign value lesser than value loaded.", "Settings updated!" }));

        ui::seam::clearMessages();
        f.txtRR->setText("");
        // The box filters typing: the letter and the second point are dropped, and 12.3 remains.
        typeInto(f.txtRR, "1a2.3.");
        EXPECT_EQ(f.txtRR->text(), "12.3");
        // setText() goes past the typing filter, so the check made by the save itself is what
        // refuses this.
        f.txtPR->setText("ten");
        clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "The series must be a whole number." });
    });
    // ORDER rose to 100 and did not fall back to 99. REQUEST is 2 through the other workstation's
    // draw, which the window's older number did not overwrite.
    EXPECT_EQ(rowsOf("SELECT TransName, series FROM tbFALastTransNum ORDER BY TransName"),
              (QStringList{ "JOBORDER|1", "ORDER|100", "RECEIVE|1", "REQUEST|2" }));
    EXPECT_EQ(valueOf("SELECT PropertyCount FROM tbFACategory WHERE CategoryID = '101'"), "6");
    // Parsed and printed with two decimals, so the comparison does not hang on how each engine
    // writes the amount.
    EXPECT_EQ(db::Currency::parse(valueOf("SELECT Salval FROM tbFACategory WHERE CategoryID = '101'")).toString(2), "250.50");
}

// The straight line reads the salvage as a fraction of the cost: the System
// tab refuses 1 or more for it, as the account window does, and saves nothing.
TEST_F(UserSettingsTest, AStraightLineSalvageOfTheWholeCostIsRefused)
{
    conn().execute("INSERT INTO tbFACategory (CategoryID, Category, ACTIVE, PropertyCount, Salval, DepRMode) "
                   "VALUES ('101', 'OFFICE EQUIPMENT', 1, 5, 0.1, 'SL')");
    withWindow([&](frmUserSettings& f) {
        unlockSystemTab(f);
        // Put straight into the grid, so it is the check made on saving that has to catch it.
        f.grdAcctCodeSetting->setTextMatrix(1, 4, "10");
        click(f.cmdSave);
        EXPECT_EQ(ui::seam::messageTexts(),
                  QStringList{ "The salvage value of account 101 takes a fraction of the cost from 0 to 0.9999 with at most 4 "
                               "decimals; \"10\" is beyond that range." });
    });
    // Still the seeded 0.1; the refused save wrote nothing to the account.
    EXPECT_EQ(db::Currency::parse(valueOf("SELECT Salval FROM tbFACategory WHERE CategoryID = '101'")).toString(2), "0.10");
}

// How property numbers read is changed on the Other tab, the department
// look-up value on the Main tab; a number made after the save reads them.
TEST_F(UserSettingsTest, TheSeparatorSeriesLengthAndLookUpValueAreChangedThere)
{
    // A count of 41 makes the next property number 42, which the tag at the end of the test shows.
    conn().execute("INSERT INTO tbFACategory (CategoryID, Category, ACTIVE, PropertyCount) VALUES ('105', 'EQUIPMENT', 1, 41)");
    conn().execute("INSERT INTO tbFAAssigna (HospName, AssetTagSeparator, AssetSeriesLength, YearLength) "
                   "VALUES ('GENERAL HOSPITAL', '-', 4, 2)");
    conn().execute("UPDATE tbProgramSetting SET settingCode = '' WHERE settingID = '16'"); // as older installs have it
    conn().execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '0', SEQUENCE = NULL");
    // Whole-number division turns the IDs into positions: 1 / 3 = 0, 3 / 3 = 1 and 6 / 3 = 2.
    for (const char* id : { "1", "3", "6" })
        conn().execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '1', SEQUENCE = ? WHERE ID = ?",
                       { QString::number(QString::fromLatin1(id).toInt() / 3), id });
    // No main window has loaded these globals here, so the test gives them the values that the
    // seeded row stands for.
    gPadPropertySeries = true;
    gUseClientCodeAssetPrefix = false;
    gAssetTagSeparator = "-";
    gAssetSeriesLength = 4;
    const auto look = [&] { return rowsOf("SELECT AssetTagSeparator, AssetSeriesLength FROM tbFAAssigna"); };
    withWindow([&](frmUserSettings& f) {
        unlockSystemTab(f);
        EXPECT_EQ(f.txtTagSeparator->text(), "-");
        EXPECT_EQ(f.txtSeriesLength->text(), "4");
        EXPECT_EQ(f.txtSettingValue->text(), "");
        // Refused before anything is written: a width that is not 1 to 10,
        // a separator longer than its column.
        const struct { const char* separator; const char* width; const char* message; } refused[] = {
            { "/", "0", "The series length must be a whole number from 1 to 10." },
            { "/", "11", "The series length must be a whole number from 1 to 10." },
            { "/", "4.5", "The series length must be a whole number from 1 to 10." },
            { "/", "-3", "The series length must be a whole number from 1 to 10." },
            { "/", "", "The series length must be a whole number from 1 to 10." },
            { "/", "99999999999999999999", "The series length must be a whole number from 1 to 10." },
            { "//////", "6", "The separator may hold at most 5 characters." },
        };
        // Each round also puts a valid look-up value in its box; that it is still empty in the
        // table shows the whole save was refused, not just the bad box.
        for (const auto& r : refused) {
            ui::seam::clearMessages();
            f.txtTagSeparator->clear();
            typeInto(f.txtTagSeparator, r.separator);
            f.txtSeriesLength->clear();
            typeInto(f.txtSeriesLength, r.width);
            f.txtSettingValue->setText("0");
            clickAtCentre(f.cmdSave);
            EXPECT_EQ(ui::seam::messageTexts(), QStringList{ r.message }) << r.separator << " " << r.width;
            EXPECT_EQ(look(), QStringList{ "-|4" });
            EXPECT_EQ(valueOf("SELECT settingCode FROM tbProgramSetting WHERE settingID = '16'"), "");
        }
        ui::seam::clearMessages();
        f.txtTagSeparator->clear();
        // The blanks around the separator are part of it and are kept, while the blank in front of
        // the width is dropped.
        typeInto(f.txtTagSeparator, " / ");
        f.txtSeriesLength->clear();
        typeInto(f.txtSeriesLength, " 6");
        f.txtSettingValue->clear();
        typeInto(f.txtSettingValue, "0");
        clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Settings updated!" });
        EXPECT_EQ(f.txtSeriesLength->text(), "6");
    });
    EXPECT_EQ(look(), QStringList{ " / |6" });
    EXPECT_EQ(valueOf("SELECT settingCode FROM tbProgramSetting WHERE settingID = '16'"), "0");
    // A freshly loaded settings object reads the value back as the program does, not only the
    // table.
    clsProgramSetting settings;
    settings.LoadProgamSetting();
    EXPECT_EQ(settings.programSettingvalue("16"), "0");
    clsAssetManager am;
    // Account 105, the year 2026 from the date, and 41 + 1 = 42 filled up to the new width of 6,
    // joined by the new separator with its blanks.
    EXPECT_EQ(am.GenerateItemTag("105", "0203", "03/15/2026", QString(), QString()), "105 / 2026 / 000042");

    // Reopened, the window shows what was saved; before the general settings
    // are first saved there is nowhere to keep the two, and the boxes are off.
    withWindow([&](frmUserSettings& f) {
        unlockSystemTab(f);
        EXPECT_EQ(f.txtTagSeparator->text(), " / ");
        EXPECT_EQ(f.txtSettingValue->text(), "0");
    });
    conn().execute("DELETE FROM tbFAAssigna");
    withWindow([&](frmUserSettings& f) {
        unlockSystemTab(f);
        EXPECT_FALSE(f.txtTagSeparator->isEnabled());
        EXPECT_FALSE(f.txtSeriesLength->isEnabled());
        // With the two boxes off, the save still stores the rest and does not create the missing
        // row.
        clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::lastMessage()->text, "Settings updated!");
    });
    EXPECT_TRUE(look().isEmpty());
}

// A General Settings save on another workstation at the same moment carries
// the separator and width the System tab writes, round after round.
TEST_F(UserSettingsTest, AGeneralSettingsSaveMeanwhileKeepsTheNewSeparator)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    conn().execute("INSERT INTO tbFAAssigna (HospName, AssetTagSeparator, AssetSeriesLength) VALUES ('GENERAL HOSPITAL', '-', 4)");
    const auto other = database().openAnother();
    withWindow([&](frmUserSettings& f) {
        unlockSystemTab(f);
        for (int round = 0; round < 20; ++round) {
            // Separator and width change from round to round, so a value left over from the last
            // round cannot pass: round 0 gives / with 3, round 1 gives - with 4, round 6 gives /
            // with 4.
            const QString separator = round % 2 ? "-" : "/";
            const QString width = QString::number(3 + round % 5);
            f.txtTagSeparator->setText(separator);
            f.txtSeriesLength->setText(width);
            ui::seam::clearMessages();
            QString otherError;
            // Lets the thread and the window's click go at the same moment; a fresh barrier and
            // thread are used in each round.
            std::barrier start(2);
            std::thread workstation([&] {
                start.arrive_and_wait();
                try {
                    db::Transaction t(*other);
                    // Only the hospital's name is given, so the separator and width in the new row
                    // have to come from the row being replaced.
                    generalsettings::save(*other, generalsettings::Settings{ QStringLiteral("GENERAL HOSPITAL") });
                    t.commit();
                } catch (const std::exception& e) {
                    // An exception leaving a thread ends the process, so its text is kept and
                    // checked on the main thread.
                    otherError = QString::fromUtf8(e.what());
                }
            });
            start.arrive_and_wait();
            clickAtCentre(f.cmdSave);
            // Joined before otherError is read; until then the thread may still be writing to it.
            workstation.join();
            ASSERT_EQ(otherError, "") << "round " << round;
            ASSERT_EQ(ui::seam::messageTexts(), QStringList{ "Settings updated!" }) << "round " << round;
            ASSERT_EQ(rowsOf("SELECT AssetTagSeparator, AssetSeriesLength FROM tbFAAssigna"),
                      QStringList{ separator + "|" + width })
                << "round " << round;
        }
    });
}

// The System tab saved while another workstation's General Settings save
// holds the row (deleted and written again, not yet committed): the tab
// waits for it and writes into the row it leaves.
TEST_F(UserSettingsTest, ASeparatorSavedDuringAGeneralSettingsSaveIsKept)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    conn().execute("INSERT INTO tbFAAssigna (HospName, AssetTagSeparator, AssetSeriesLength) VALUES ('GENERAL HOSPITAL', '-', 4)");
    const auto other = database().openAnother();
    // A third connection for watching the locks: the window's own one is blocked during its save,
    // and the other holds the open transaction.
    const auto observer = database().openAnother();
    // The server process behind the fixture's connection; the thread below looks for a lock that
    // this process is waiting for.
    const QString windowPid = valueOf("SELECT pg_backend_pid()");
    withWindow([&](frmUserSettings& f) {
        unlockSystemTab(f);
        f.txtTagSeparator->setText("/");
        f.txtSeriesLength->setText("6");
        // Held by pointer so that the transaction opened here can be committed later from the
        // thread.
        auto t = std::make_unique<db::Transaction>(*other);
        // Done before the click, so the row is already held when the window's save reaches it.
        generalsettings::save(*other, generalsettings::Settings{ QStringLiteral("GENERAL HOSPITAL") });
        // Ends the thread's loop should the save finish without having waited; otherwise the loop
        // would spin for ever and join() would hang.
        std::atomic<bool> saved = false;
        QString otherError;
        std::thread workstation([&] {
            try {
                // The other workstation commits once the window's save waits for it.
                while (!saved
                       && observer->query("SELECT COUNT(*) AS n FROM pg_locks WHERE pid = ? AND NOT granted", { windowPid })
                                  .field(QStringLiteral("n"))
                                  .toLongLong(0)
                           == 0) {
                }
                // Committed from the thread because the main thread is stuck inside the click
                // until the row is released.
                t->commit();
            } catch (const std::exception& e) {
                otherError = QString::fromUtf8(e.what());
            }
        });
        clickAtCentre(f.cmdSave);
        saved = true;
        workstation.join();
        EXPECT_EQ(otherError, "");
        EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Settings updated!" });
    });
    EXPECT_EQ(rowsOf("SELECT AssetTagSeparator, AssetSeriesLength FROM tbFAAssigna"), QStringList{ "/|6" });
    // The save also renews the global that new property numbers are built with, not only the
    // table.
    EXPECT_EQ(gAssetTagSeparator, "/");
}

TEST_F(UserSettingsTest, AFailingStatementWritesNothing)
{
    withWindow([&](frmUserSettings& f) {
        unlockSystemTab(f);
        // A change that could be saved without trouble, to be undone together with the failing
        // one.
        f.lvwPrgrmFeat->setCheckedByKey("26a", true);
        f.txtPO->setText("50");
        // Dropped after the tab has loaded its numbers, so the failure comes in the middle of the
        // save.
        conn().execute("DROP TABLE tbFALastTransNum");
        clickAtCentre(f.cmdSave);
        ASSERT_EQ(ui::seam::messages().size(), 1);
        EXPECT_TRUE(ui::seam::lastMessage()->text.startsWith("There is a problem updating sequences. Error "));
        EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbCritical);
    });
    // Still off: the switch and the series are saved in one transaction, and the failure of one
    // takes back the other.
    EXPECT_EQ(valueOf("SELECT settingStatus FROM tbProgramSetting WHERE settingID = '26'"), "0");
}

// The System tab's save takes the document series before the accounts, as
// every other writer does: with a workstation drawing an order number and an
// account's series at the same moment, both go through, round after round.
TEST_F(UserSettingsTest, TheSystemTabSavesInTheLockOrderOfEveryWriter)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    conn().execute("INSERT INTO tbFACategory (CategoryID, Category, ACTIVE, PropertyCount, Salval) "
                   "VALUES ('101', 'OFFICE EQUIPMENT', 1, 5, 100)");
    const auto other = database().openAnother();
    withWindow([&](frmUserSettings& f) {
        unlockSystemTab(f);
        for (int round = 0; round < 25; ++round) {
            // Read again in each round, because both writers have moved the two numbers since the
            // last one.
            const qint64 series = valueOf("SELECT series FROM tbFALastTransNum WHERE TransName = 'ORDER'").toLongLong();
            const qint64 count = valueOf("SELECT PropertyCount FROM tbFACategory WHERE CategoryID = '101'").toLongLong();
            // Ten above the stored number, while the other side draws just one, so the window has
            // a real rise to write to both rows. From 5 the count is to become 15.
            f.txtPO->setText(QString::number(series + 10));
            f.grdAcctCodeSetting->setTextMatrix(1, 3, QString::number(count + 10));
            ui::seam::clearMessages();
            QString otherError;
            std::barrier start(2);
            std::thread workstation([&] {
                start.arrive_and_wait();
                try {
                    db::Transaction t(*other);
                    // Series first, then the account, within one transaction. If the window took
                    // them the other way round, each side could hold the row that the other waits
                    // for.
                    numberseries::takeDocumentSeries(*other, "ORDER");
                    bool found = false;
                    numberseries::moveAccountSeries(*other, "101", 1, found);
                    t.commit();
                } catch (const std::exception& e) {
                    otherError = QString::fromUtf8(e.what());
                }
            });
            start.arrive_and_wait();
            clickAtCentre(f.cmdSave);
            workstation.join();
            // PostgreSQL breaks a deadlock by failing one of the two transactions, so a wrong
            // order shows here or in the window's message, in whichever round it happens.
            ASSERT_EQ(otherError, "") << "round " << round;
            ASSERT_EQ(ui::seam::messageTexts(), QStringList{ "Settings updated!" }) << "round " << round;
            // Looks over the database after each round, so a number damaged by the race is tied to
            // the round that caused it.
            ASSERT_EQ(disagreements(conn()), QStringList()) << "round " << round;
        }
    });
}

} // namespace
