/*
 * Tests the general settings window from the first start of the program to two workstations saving
 * at once. Main opens it by itself when no settings row exists and the user holds the access
 * right; otherwise fromMenu opens it modally and runs the test's steps inside. A save writes the
 * single row of tbFAAssigna, which storedRow reads back column by column. The window object is
 * reused between openings, so several tests check that nothing from an earlier opening lingers.
 * The last test calls the save function directly on two connections.
 */
#include "foundation/globals.h"
#include "foundation/mod_Main.h"
#include "foundation/openers.h"
#include "lookups/frmSearch_One.h"
#include "logon/userstore.h"
#include "shell/generalsettings_data.h"
#include "shell/mdiRidovAdedu.h"
#include "shell/mfrmMainProgSettings.h"
#include "support/scoped.h"
#include "support/logon_helpers.h"
#include "support/procedure_spy.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "support/workstation.h"
#include "ui/seam.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace testsupport;

namespace {

class GeneralSettingsTest : public LogonTest {
protected:
    void SetUp() override
    {
        LogonTest::SetUp();
        addLogonUser("jdc", "E001", "DELA CRUZ, JUAN", "correct horse");
        setRightCodes("E001", "A", "A");
        // With no settings row yet, this stored company name is what the window offers as the
        // hospital name.
        logon::UserStore(conn()).setSetting("CompanyName", "St. Luke Medical Center");
        // One employee with a middle initial and one without, giving the two display forms "Reyes,
        // Ana B" and "Lim, Carlo".
        addEmployee("E010", "Reyes", "Ana", "B");
        addEmployee("E011", "Lim", "Carlo");
        // Tests that open the window without going through the logon still act as E001.
        gEmployeeCode = "E001";
    }
    void grantGeneralSetting()
    {
        conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E001', '6', '1')");
    }
    // Opens the window as the General Setting menu item does and runs `steps` in it.
    void fromMenu(const std::function<void(mfrmMainProgSettings&)>& steps)
    {
        // A step that never ran would leave its checks unmade, so the flag is asserted once the
        // modal call has returned. The captures by reference hold because the handler runs before
        // that return.
        bool ran = false;
        ui::seam::onModal("mfrmMainProgSettings", [&](QWidget* w) {
            ran = true;
            steps(*static_cast<mfrmMainProgSettings*>(w));
        });
        // With the main window open, the real menu command is used; tests that never call Main go
        // straight to the opener.
        if (mdiRidovAdedu::isOpen())
            mdiRidovAdedu::instance().runMenuCommand("mnu_GeneralSetting");
        else
            ASSERT_TRUE(openers::open("mfrmMainProgSettings", { { "Modal", true } }));
        ASSERT_TRUE(ran);
    }
    // Gives one string per row with the columns in this order, so a stray second row would show
    // after a "/" when the list is joined. NULL reads as "<null>", which keeps it apart from an
    // empty string.
    QStringList storedRow()
    {
        return rowsOf("SELECT HospName, HospAddress, HospContact, ValidatingOfficer, PropCusID, ReceivingOfficer, "
                      "NotedByID, ReviewedByID, ApprovedByID, IsShowPOApprovedBySelection, POPrefix, JOPrefix, "
                      "AssetSeriesLength, UseClientCodeAssetPrefix, PrefixSeparator, YearLength, RIVPrefix, CAPrefix, "
                      "AssetTagSeparator, ShowCountSheetByCategory, CheckedByID FROM tbFAAssigna");
    }
};

TEST_F(GeneralSettingsTest, AFirstRunOpensOnlyForAUserWithGeneralSettingAndTheProgramGoesOnAfterItsSave)
{
    answerLogon("jdc", "correct horse");
    Main(); // no settings row, no access code 6
    // exists() is asked first, so instance() is called only for a window that is already there.
    EXPECT_FALSE(mfrmMainProgSettings::exists() && mfrmMainProgSettings::instance().isVisible());
    ASSERT_TRUE(mdiRidovAdedu::isOpen());
    mdiRidovAdedu::instance().close();
    // The first start is fully torn down, so the second call of Main begins as a new run, now with
    // the access right granted.
    releaseStartupObjects();

    grantGeneralSetting();
    answerLogon("jdc", "correct horse");
    Main();
    ASSERT_TRUE(mfrmMainProgSettings::exists());
    mfrmMainProgSettings& f = mfrmMainProgSettings::instance();
    ASSERT_TRUE(f.isVisible()); // modeless, beside the main window
    ASSERT_TRUE(mdiRidovAdedu::isOpen());
    EXPECT_EQ(f.FirstRun, "1");
    EXPECT_TRUE(f.lblFirstRun->isVisibleTo(&f)); // says what the window is for
    EXPECT_EQ(f.txtHospName->text(), "St. Luke Medical Center");
    EXPECT_EQ(f.txtHospAdd->toPlainText(), "");
    if (!qEnvironmentVariableIsEmpty("RA_TEST_PICTURES")) {
        EXPECT_TRUE(savePicture(&f, picturePath("mfrmMainProgSettings.png")));
    }
    // The blanks around both entries must be gone from the stored row: the address is saved as "12
    // Rizal Ave., Manila" and the custodian as "E010".
    f.txtHospAdd->setPlainText("  12 Rizal Ave., Manila ");
    f.txtPropCusID->setText(" E010 ");
    clickAtCentre(f.cmdSave);
    EXPECT_EQ(ui::seam::lastMessage()->text, "Successfully Updated.");
    EXPECT_EQ(ui::seam::lastMessage()->title, "General Settings");
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(mdiRidovAdedu::isOpen()); // the program goes on
    // A new installation's property numbers: parts joined by "-", a series of
    // four digits; its document numbers carry a two-digit year.
    EXPECT_EQ(storedRow().join("/").toStdString(), std::string("St. Luke Medical Center|12 Rizal Ave., Manila|||E010|||||0|||4|0||2||<null>|-|<null>|<null>"));
    // The save also refreshes the globals, so the running program sees the new values without a
    // restart.
    EXPECT_EQ(gAssetTagSeparator, "-");
    EXPECT_EQ(gHospAddress, "12 Rizal Ave., Manila");
    EXPECT_EQ(gPropertyCustodianName, "Reyes, Ana B");
    EXPECT_EQ(rowsOf("SELECT Remarks FROM tbFaUserLogs WHERE Remarks LIKE 'Updated%'"),
              QStringList{ "Updated Fixed Asset General and Assignatory Settings." });
}

TEST_F(GeneralSettingsTest, ASaveKeepsTheStoredPrefixesAndWritesNullsAsTheDefaults)
{
    // POPrefix and YearLength are NULL to show the defaults being filled in, while the series
    // length of 5 differs from a new installation's 4 and must survive. E999 matches no employee.
    conn().execute("INSERT INTO tbFAAssigna (HospName, HospAddress, PropCusID, ValidatingOfficer, CheckedByID, RIVPrefix, "
                   "POPrefix, CAPrefix, AssetTagSeparator, ShowCountSheetByCategory, YearLength, AssetSeriesLength) "
                   "VALUES ('OLD NAME', 'Old St.', 'E999', 'E011', 'E010', 'PR', NULL, 'RR', '-', 1, NULL, 5)");
    // The menu item of the open main window opens it in normal mode.
    grantGeneralSetting();
    answerLogon("jdc", "correct horse");
    Main();
    ASSERT_TRUE(mdiRidovAdedu::isOpen());
    fromMenu([&](mfrmMainProgSettings& f) {
        EXPECT_EQ(f.txtHospName->text(), "OLD NAME");
        EXPECT_EQ(f.txtPropCusID->text(), "E999");
        EXPECT_EQ(f.txtPropCus->text(), ""); // names no employee
        EXPECT_EQ(f.txtValidating->text(), "Lim, Carlo");
        // Meanwhile the database administrator changes a prefix: the save keeps it.
        conn().execute("UPDATE tbFAAssigna SET RIVPrefix = 'RQ'");
        // The apostrophe must reach the table intact, and the blanks must be trimmed.
        f.txtHospName->setText(" O'Hara General ");
        // Closing the employee list without a choice empties that signatory.
        ui::seam::onModal("frmSearch_One", [](QWidget* w) { clickAtCentre(static_cast<frmSearch_One*>(w)->cmdCancel); });
        // The click lands on the button's place on screen, so the page holding it has to be the
        // current one.
        f.SSTab1->setCurrentIndex(1); // the signatories' page
        clickAtCentre(f.cmdValidating);
        EXPECT_EQ(f.txtValidatingID->text(), "");
        ui::seam::onModal("frmSearch_One", [](QWidget* w) { doubleClickRow(static_cast<frmSearch_One*>(w)->grdDispWindow, 1); });
        // The typed text is not a code; picking the first row of the list replaces it with that
        // employee's code, E011.
        f.txtNotedByID->setText("LIM");
        clickAtCentre(f.cmdNotedBy);
        EXPECT_EQ(f.txtNotedByID->text(), "E011");
        clickAtCentre(f.cmdSave);
    });
    fromMenu([&](mfrmMainProgSettings& f) { clickAtCentre(f.cmdSave); }); // a second save leaves one row
    // Kept as stored: series length 5, CA prefix RR, the count sheet flag and CheckedByID E010.
    // RIV prefix RQ is the value changed while the window was open, not the PR it was opened with.
    // The NULL POPrefix became an empty string and the NULL YearLength became 2, and the
    // validating officer E011 is gone because its list was cancelled.
    EXPECT_EQ(storedRow().join("/").toStdString(), std::string("O'Hara General|Old St.|||E999||E011|||0|||5|0||2|RQ|RR|-|1|E010"));
    // In normal mode a save closes only the settings window.
    EXPECT_TRUE(mdiRidovAdedu::isOpen());
}

// The window hides on closing and the same object serves the next opening, so first-run mode and
// unsaved entries have to be reset when it opens; no constructor runs in between.
TEST_F(GeneralSettingsTest, AFirstRunClosedUnsavedLeavesTheNextOpeningInNormalMode)
{
    grantGeneralSetting();
    answerLogon("jdc", "correct horse");
    Main();
    ASSERT_TRUE(mfrmMainProgSettings::exists());
    mfrmMainProgSettings& first = mfrmMainProgSettings::instance();
    ASSERT_TRUE(first.isVisible());
    EXPECT_EQ(first.FirstRun, "1");
    first.txtHospContact->setText("0917 000 0000");
    clickAtCentre(first.cmdClose);
    EXPECT_FALSE(first.isVisible());
    // Closing without a save writes no row, so the next opening again starts without stored
    // settings.
    EXPECT_TRUE(rowsOf("SELECT HospName FROM tbFAAssigna").isEmpty());
    ASSERT_TRUE(mdiRidovAdedu::isOpen());

    // The main window's General Setting, same run, the window not released.
    fromMenu([&](mfrmMainProgSettings& f) {
        // Comparing addresses proves that the object was reused; with a new one, the two checks
        // below would pass without testing the reset.
        EXPECT_EQ(&f, &first);
        EXPECT_EQ(f.FirstRun, "");
        EXPECT_EQ(f.txtHospContact->text(), "");
        f.txtHospContact->setText("0917 111 2222");
        clickAtCentre(f.cmdSave);
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(rowsOf("SELECT HospContact FROM tbFAAssigna"), QStringList{ "0917 111 2222" });
    EXPECT_TRUE(mdiRidovAdedu::isOpen()); // a normal save ends nothing
    EXPECT_FALSE(ui::seam::endRequested());
}

// Names are looked up from codes, so a code that finds nobody must clear the name box, or the name
// from the previous opening would stand beside the wrong code.
TEST_F(GeneralSettingsTest, ASignatoryNamingNoOneShowsNoNameLeftByTheLastOpening)
{
    conn().execute("INSERT INTO tbFAAssigna (HospName, PropCusID, ApprovedByID) VALUES ('H', 'E010', 'E011')");
    fromMenu([&](mfrmMainProgSettings& f) {
        EXPECT_EQ(f.txtPropCus->text(), "Reyes, Ana B");
        EXPECT_EQ(f.txtApprovedBy->text(), "Lim, Carlo");
        clickAtCentre(f.cmdClose);
    });
    // Two different cases: an unknown code stays visible without a name, while a NULL leaves both
    // boxes empty.
    conn().execute("UPDATE tbFAAssigna SET PropCusID = 'E999', ApprovedByID = NULL");
    fromMenu([&](mfrmMainProgSettings& f) {
        EXPECT_EQ(f.txtPropCusID->text(), "E999");
        EXPECT_EQ(f.txtPropCus->text(), "");
        EXPECT_EQ(f.txtApprovedByID->text(), "");
        EXPECT_EQ(f.txtApprovedBy->text(), "");
    });
}

TEST_F(GeneralSettingsTest, AFailedSaveKeepsTheStoredRowAndTheEntries)
{
    conn().execute("INSERT INTO tbFAAssigna (HospName, HospAddress) VALUES ('OLD NAME', 'Old St.')");
    // Makes the user log write fail during the save. Since the stored row must then be unchanged,
    // the settings and their log line have to succeed or fail together.
    const testsupport::ReplacedProcedure logFull("spFa_SaveUserLogs", [](db::Connection&, const db::ProcArgs&) -> db::Recordset {
        throw db::DbError("user log is full");
    });
    fromMenu([&](mfrmMainProgSettings& f) {
        f.txtHospAdd->setPlainText("New St.");
        clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "user log is full" });
        EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbCritical);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.txtHospAdd->toPlainText(), "New St.");
    });
    EXPECT_EQ(rowsOf("SELECT HospName, HospAddress FROM tbFAAssigna"), QStringList{ "OLD NAME|Old St." });
}

// Guards against both savers finding no row of their own to replace and each inserting one, and
// against the later save losing the stored RIVPrefix.
TEST_F(GeneralSettingsTest, TwoWorkstationsSavingLeaveOneRow)
{
    conn().execute("INSERT INTO tbFAAssigna (HospName, RIVPrefix) VALUES ('OLD NAME', 'PR')");
    auto other = database().openAnother();
    // The first round starts from the seeded row and the later ones from the row left by the
    // second workstation.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // One workstation saves while the other's save is still open.
        db::Transaction t(conn());
        // Not committed yet, so the other connection's save has to wait on this one.
        generalsettings::save(conn(), { "FIRST" });
        // Declared before the other workstation, which writes to it, and read only after join.
        QString otherError;
        testsupport::OtherWorkstation second(*other, conn(), [&] {
            try {
                db::Transaction t2(*other);
                generalsettings::save(*other, { "SECOND" });
                t2.commit();
            } catch (const std::exception& e) {
                // The error is kept as text, so it can be checked after join instead of escaping
                // from the other workstation's work.
                otherError = QString::fromUtf8(e.what());
            }
        });
        // Without this wait the first save might commit before the second begins, and the round
        // would test two saves in sequence rather than an overlap.
        EXPECT_TRUE(second.waitUntilBlocked()) << "the second save waits for the first";
        // The commit must come before join: the second save waits for this transaction, so joining
        // first would never end.
        t.commit();
        second.join();
        EXPECT_EQ(otherError, "");
        // The later save wins, PR is carried over and there is still one row.
        EXPECT_EQ(rowsOf("SELECT HospName, RIVPrefix FROM tbFAAssigna"), QStringList{ "SECOND|PR" });
    }
}

} // namespace
