/*
 * Checks the window a requester gets instead of the main window: its toolbar, a purchase request
 * made through it, and the way into User Settings. The fixture logs a requester on through the
 * real Main(), so a test begins with the window already open. Modal windows are worked by handlers
 * registered with ui::seam before the action that opens them, because the opening call returns
 * only after the window has closed. Typed answers are queued ahead for the same reason.
 */
#include "foundation/globals.h"
#include "foundation/mod_Main.h"
#include "foundation/openers.h"
#include "foundation/userRights.h"
#include "lookups/frmSearch_One.h"
#include "procurement/requisitions/frmRIVDetail.h"
#include "procurement/requisitions/frmRIVHeader.h"
#include "support/search_window.h"
#include "shell/mfrmRequestsForm.h"
#include "support/logon_helpers.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>

using testsupport::LogonTest;

namespace {

// Logs on as R001, whose right codes are F and an empty second one; that is the user for whom
// Main() opens the Requests window.
class RequestsFormTest : public LogonTest {
protected:
    void SetUp() override
    {
        // The base class comes first: the helpers and the connection used below are its own.
        LogonTest::SetUp();
        addLogonUser("rgomez", "R001", "GOMEZ, RITA DE LA PAZ", "requester pw1");
        setRightCodes("R001", "F", QString());
        conn().execute("INSERT INTO tbFAAssigna (HospAddress) VALUES ('12 Rizal Ave.')");
        // Queued before Main(), which asks for the name and password while it runs.
        answerLogon("rgomez", "requester pw1");
        Main();
    }
    mfrmRequestsForm& form() { return mfrmRequestsForm::instance(); }
    // Runs User Settings with the password typed; true when the settings window opened.
    bool runUserSettings(const std::optional<QString>& password)
    {
        // The list of shown modals keeps growing during a test, so the count before and after
        // tells whether this very call opened the window.
        const int before = ui::seam::modalsShown().count("frmUserSettings");
        // The password box is modal and takes its answer from the queue; an empty optional stands
        // for Cancel.
        ui::seam::answerText(password);
        form().mnuSetting->trigger();
        return ui::seam::modalsShown().count("frmUserSettings") > before;
    }
};

TEST_F(RequestsFormTest, ARequesterGetsTheRequestsWindowWithItsNameAndNoMenuExit)
{
    ASSERT_TRUE(mfrmRequestsForm::exists());
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(form().caption(), "Requests Form");
    EXPECT_EQ(form().Panel1->text(), "Gomez, Rita De La Paz");
    EXPECT_FALSE(form().mnuExit->isVisible());
    QStringList keys;
    for (QAction* a : form().Toolbar1->actions())
        keys << a->objectName();
    // Compared as an ordered list: the keys must also stand in this order on the toolbar, and they
    // are the strings Toolbar1_ButtonClick tells the buttons apart by.
    EXPECT_EQ(keys, (QStringList{ "PurchReq", "RepReq", "TransReq", "Exit" }));

    // The repair and transfer buttons open their request windows modally; an unknown key does nothing.
    for (const char* name : { "frmAssetRepairRequest", "frmAssetTransferRequest" })
        ui::seam::onModal(QLatin1String(name), [](QWidget* w) { w->close(); });
    form().Toolbar1_ButtonClick("RepReq");
    form().Toolbar1_ButtonClick("TransReq");
    EXPECT_TRUE(ui::seam::modalsShown().contains("frmAssetRepairRequest"));
    EXPECT_TRUE(ui::seam::modalsShown().contains("frmAssetTransferRequest"));
    // Remembered so that the unknown key, and later Exit, can be shown to add no message.
    const auto shown = ui::seam::messages().size();
    form().Toolbar1_ButtonClick("Nothing");
    EXPECT_EQ(ui::seam::messages().size(), shown);
    if (!qEnvironmentVariableIsEmpty("RA_TEST_PICTURES")) {
        EXPECT_TRUE(testsupport::savePicture(&form(), picturePath("mfrmRequestsForm.png")));
    }

    // Exit ends the program at once, with no question.
    form().Toolbar1_ButtonClick("Exit");
    EXPECT_TRUE(ui::seam::endRequested());
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(ui::seam::messages().size(), shown);
}

// A requester's purchase request from the Requests window: the item
// look-up closed with Escape, an item picked, the request saved and its
// message answered; Escape on the Requests window itself leaves it open (it
// is the requester's main window: only Exit ends the program).
TEST_F(RequestsFormTest, APurchaseRequestThroughTheLookUpAndItsMessageAndEscapeLeaveTheWindowsStanding)
{
    conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('R001', '1', '1'), ('R001', '23', '1')");
    conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('D01', 'RADIOLOGY', 1)");
    // Ties the requester to department D01, inserted just above; the item further down refers to
    // unit 1 in the same way.
    conn().execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode, DepartmentCode) "
                   "VALUES ('R001', 'GOMEZ', 'RITA', 'DE LA PAZ', '1', 'D01')");
    conn().execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('1', 'UNIT', 1)");
    conn().execute("INSERT INTO tbFAMaster (ItemCode, Item, Specification, UomID, ItemType, Active, UnitCost) "
                   "VALUES ('1', 'X-RAY MACHINE', '500mA', '1', '1', 1, 100000)");
    bool lookUpClosed = false, saved = false;
    // The handlers are nested in the order the windows open: the header's NEW opens the detail,
    // and the detail's item button opens the look-up. Each is registered before the click that
    // needs it.
    ui::seam::onModal("frmRIVHeader", [&](QWidget* w) {
        ui::seam::onModal("frmRIVDetail", [&](QWidget* d) {
            auto* f = static_cast<frmRIVDetail*>(d);
            ui::seam::onModal("frmSearch_One", [&](QWidget* l) {
                auto* look = static_cast<frmSearch_One*>(l);
                look->txtSearchStr->setFocus();
                // Escape goes to the search box, where a user's focus would be, and must close
                // this window without reaching the detail behind it.
                QTest::keyClick(look->txtSearchStr, Qt::Key_Escape);
                lookUpClosed = !look->isVisible();
            });
            testsupport::clickAtCentre(f->cmdItem);
            EXPECT_TRUE(f->isVisible()); // the look-up's Escape closed the look-up alone
            // Replaces the Escape handler above, so the second click on the item button ends in a
            // pick.
            testsupport::answerNextPick("X-RAY MACHINE");
            testsupport::clickAtCentre(f->cmdItem);
            testsupport::typeInto(f->txtQuantity, "2");
            testsupport::clickAtCentre(f->cmdAdd);
            testsupport::clickAtCentre(f->cmdSave);
            // Noted while the detail is still open and checked after all the windows have closed.
            saved = ui::seam::messageTexts().contains("The request has been successfully saved.");
        });
        static_cast<frmRIVHeader*>(w)->button("NEW")->trigger();
    });
    form().Toolbar1_ButtonClick("PurchReq");
    EXPECT_TRUE(lookUpClosed);
    EXPECT_TRUE(saved) << ui::seam::messageTexts().join(" / ").toStdString();
    // One row exactly: the look-up that was closed with Escape added no line to the request.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFARIVDetail WHERE ItemID = '1'"), "1");
    ASSERT_TRUE(form().isVisible());
    QTest::keyClick(&form(), Qt::Key_Escape);
    EXPECT_TRUE(form().isVisible());
    EXPECT_FALSE(ui::seam::endRequested());
}

TEST_F(RequestsFormTest, UserSettingsAsksThePasswordOnceThenTheRightCodes)
{
    EXPECT_FALSE(runUserSettings(QString("wrong")));
    EXPECT_EQ(ui::seam::lastMessage()->text, "Wrong Password. Please Contact EDP.");
    EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbCritical);
    EXPECT_FALSE(runUserSettings(std::nullopt)); // Cancel counts as not confirmed
    EXPECT_EQ(ui::seam::messageTexts().count("Wrong Password. Please Contact EDP."), 2);

    struct Case { const char* dept; const char* rc1; const char* rc2; bool opens; };
    // Both right codes have to fit: FA with A and A opens, FA with A and U does not. Department 56
    // opens with S and S, while 99 is refused even with A and A.
    const Case cases[] = { { "FA", "A", "A", true }, { "FA", "A", "U", false }, { "56", "S", "S", true },
                           { "99", "A", "A", false } };
    for (const Case& c : cases) {
        // Takes away the row of the previous case, so each case stands on its own codes.
        conn().execute("DELETE FROM PASSWORD..TBPASSWORDMAIN WHERE EMPLOYEEID = 'R001'");
        SetRightCodes(conn(), "R001", c.dept, c.rc1, c.rc2, "GOMEZ, RITA");
        ui::seam::clearMessages();
        EXPECT_EQ(runUserSettings(QString("requester pw1")), c.opens) << c.dept << "/" << c.rc1 << "/" << c.rc2;
        // A refused case shows the rights message alone, which proves that the password itself was
        // accepted.
        if (!c.opens) {
            EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "You dont have rights for User Settings." });
        }
    }
}

} // namespace
