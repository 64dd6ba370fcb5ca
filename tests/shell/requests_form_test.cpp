#include "foundation/globals.h"
#include "foundation/mod_Main.h"
#include "foundation/openers.h"
#include "foundation/userRights.h"
#include "shell/mfrmRequestsForm.h"
#include "support/logon_helpers.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>

using testsupport::LogonTest;

namespace {

class RequestsFormTest : public LogonTest {
protected:
    void SetUp() override
    {
        LogonTest::SetUp();
        addLogonUser("rgomez", "R001", "GOMEZ, RITA DE LA PAZ", "requester pw1");
        setRightCodes("R001", "F", QString());
        conn().execute("INSERT INTO tbFAAssigna (HospAddress) VALUES ('12 Rizal Ave.')");
        answerLogon("rgomez", "requester pw1");
        Main();
    }
    mfrmRequestsForm& form() { return mfrmRequestsForm::instance(); }
    // Runs User Settings with the password typed; true when the settings window opened.
    bool runUserSettings(const std::optional<QString>& password)
    {
        const int before = ui::seam::modalsShown().count("frmUserSettings");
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
    EXPECT_EQ(keys, (QStringList{ "PurchReq", "RepReq", "TransReq", "Exit" }));

    // The repair and transfer buttons open their request windows modally; an unknown key does nothing.
    for (const char* name : { "frmAssetRepairRequest", "frmAssetTransferRequest" })
        ui::seam::onModal(QLatin1String(name), [](QWidget* w) { w->close(); });
    form().Toolbar1_ButtonClick("RepReq");
    form().Toolbar1_ButtonClick("TransReq");
    EXPECT_TRUE(ui::seam::modalsShown().contains("frmAssetRepairRequest"));
    EXPECT_TRUE(ui::seam::modalsShown().contains("frmAssetTransferRequest"));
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

TEST_F(RequestsFormTest, UserSettingsAsksThePasswordOnceThenTheRightCodes)
{
    EXPECT_FALSE(runUserSettings(QString("wrong")));
    EXPECT_EQ(ui::seam::lastMessage()->text, "Wrong Password. Please Contact EDP.");
    EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbCritical);
    EXPECT_FALSE(runUserSettings(std::nullopt)); // Cancel counts as not confirmed
    EXPECT_EQ(ui::seam::messageTexts().count("Wrong Password. Please Contact EDP."), 2);

    struct Case { const char* dept; const char* rc1; const char* rc2; bool opens; };
    const Case cases[] = { { "FA", "A", "A", true }, { "FA", "A", "U", false }, { "56", "S", "S", true },
                           { "99", "A", "A", false } };
    for (const Case& c : cases) {
        conn().execute("DELETE FROM PASSWORD..TBPASSWORDMAIN WHERE EMPLOYEEID = 'R001'");
        SetRightCodes(conn(), "R001", c.dept, c.rc1, c.rc2, "GOMEZ, RITA");
        ui::seam::clearMessages();
        EXPECT_EQ(runUserSettings(QString("requester pw1")), c.opens) << c.dept << "/" << c.rc1 << "/" << c.rc2;
        if (!c.opens) {
            EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "You dont have rights for User Settings." });
        }
    }
}

} // namespace
