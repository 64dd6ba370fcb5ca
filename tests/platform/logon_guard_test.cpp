// Guessing passwords: failed log-ons counted per name, the wait after five,
// the administrator's unlock; the longest password; database errors in the
// log-on dialog shown as messages.
#include "add_user.h"
#include "foundation/cls_global.h"
#include "logon/console.h"
#include "logon/logondialogs.h"
#include "logon/userstore.h"
#include "support/logon_helpers.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QLineEdit>
#include <QPushButton>
#include <sstream>

namespace {

// The clock of these tests is set by hand, so waits of many seconds are checked without sleeping.
// Both users are stored before any test body runs: admin may unlock others, clerk may not.
class LogonGuardTest : public testsupport::LogonTest {
protected:
    void SetUp() override
    {
        LogonTest::SetUp();
        addLogonUser("admin", "A001", "Santos, Maria", "admin password", true);
        addLogonUser("clerk", "C001", "Cruz, Ben", "clerk password");
        m_t0 = QDateTime(QDate(2026, 12, 21), QTime(9, 0));
        conn().setClockOverride(m_t0);
    }
    void TearDown() override
    {
        // command() hands the console a pointer to a stream on its own stack. Clearing it here
        // again means that no later test starts with a leftover input.
        logon::console::setInput(nullptr);
        LogonTest::TearDown();
    }
    // The clock is set to m_t0 plus the given seconds, not moved on from the last call, so
    // tryAt(35) means 09:00:35 whatever came before. A new store is built for each try, so the
    // failure count must come from the database and not from the object. The store stays in
    // m_store so that a test can ask it for waitSeconds() afterwards.
    logon::CheckResult tryAt(int seconds, const QString& login, const QString& password)
    {
        conn().setClockOverride(m_t0.addSecs(seconds));
        m_store = std::make_unique<logon::UserStore>(conn());
        return m_store->check(login, password);
    }
    // Runs a command-line task with the given text as its typed answers, one per line, and returns
    // its exit code. The input is reset before returning because the stream dies with this call.
    int command(int (*task)(const QStringList&), const QStringList& args, const std::string& input)
    {
        std::istringstream in(input);
        logon::console::setInput(&in);
        const int rc = task(args);
        logon::console::setInput(nullptr);
        return rc;
    }
    QDateTime m_t0;
    std::unique_ptr<logon::UserStore> m_store;
};

TEST_F(LogonGuardTest, AfterFiveWrongPasswordsEachTryWaitsLongerEvenWithTheRightOne)
{
    if (backend() == db::Backend::PostgreSQL)
        GTEST_SKIP() << "on the server the server checks passwords; the program counts nothing";
    using logon::CheckResult;
    // The failures fall at seconds 0 to 4, so the 30 seconds run from second 4 to second 34.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tryAt(i, "clerk", "guess " + QString::number(i)), CheckResult::Refused);
    // The right password now waits 30 seconds after the fifth failure.
    EXPECT_EQ(tryAt(10, "clerk", "clerk password"), CheckResult::Throttled);
    // 4 + 30 - 10 = 24 seconds are left.
    EXPECT_EQ(m_store->waitSeconds(), 24);
    // Second 35 is just past the wait, so the password is looked at again. The throttled try at
    // second 10 did not count as a failure; otherwise this would be the seventh and the next wait
    // would be longer.
    EXPECT_EQ(tryAt(35, "clerk", "wrong again"), CheckResult::Refused); // the sixth
    EXPECT_EQ(tryAt(60, "clerk", "clerk password"), CheckResult::Throttled);
    // The sixth failure came at second 35, so its wait ends at 95, and 95 - 60 = 35.
    EXPECT_EQ(m_store->waitSeconds(), 35); // 60 seconds after the sixth
    EXPECT_EQ(tryAt(96, "clerk", "clerk password"), CheckResult::Accepted);
    EXPECT_EQ(logon::UserStore(conn()).failures("clerk"), 0); // the right password clears the count
    // Other names are not held up; unknown names are counted alike.
    EXPECT_EQ(tryAt(97, "admin", "admin password"), CheckResult::Accepted);
    for (int i = 0; i < 5; ++i)
        tryAt(100 + i, "nobody", "x");
    // Five failures at seconds 100 to 104 hold the name until 134, so second 106 falls within the
    // wait although no such user exists.
    EXPECT_EQ(tryAt(106, "nobody", "x"), CheckResult::Throttled);
    EXPECT_EQ(logon::UserStore::waitAfter(4), 0);
    EXPECT_EQ(logon::UserStore::waitAfter(5), 30);
    // 3840 is 30 doubled seven times. A hundred failures do not push the wait beyond it.
    EXPECT_EQ(logon::UserStore::waitAfter(100), 3840);
}

TEST_F(LogonGuardTest, TheDialogSaysHowLongToWaitAndTheAdministratorUnlocks)
{
    if (backend() == db::Backend::PostgreSQL)
        GTEST_SKIP() << "on the server the server checks passwords; the program counts nothing";
    // From here the real clock runs. The five failures and the dialog follow within moments, well
    // inside the 30 seconds.
    conn().setClockOverride(std::nullopt);
    for (int i = 0; i < 5; ++i)
        logon::UserStore(conn()).check("clerk", "guess");
    logon::clsCurrentUser user;
    int tries = 0;
    // The handler is registered first because ShowMain blocks while the dialog is open. Cancel is
    // needed at the end: the throttled OK does not close the dialog, even with the right password.
    ui::seam::onModal(QStringLiteral("frmLogon"), [&tries](QWidget* w) {
        auto* dlg = static_cast<logon::frmLogon*>(w);
        dlg->txtUserName->setText("clerk");
        dlg->txtPassword->setText("clerk password");
        testsupport::clickAtCentre(dlg->cmdOK);
        ++tries;
        testsupport::clickAtCentre(dlg->cmdCancel);
    });
    user.ShowMain();
    EXPECT_FALSE(user.Connected());
    // ASSERT stops the test here if there is no message, since the next lines read element 0.
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_TRUE(ui::seam::messages()[0].text.startsWith("Too many wrong passwords were typed for this log-on name. Wait "))
        << ui::seam::messages()[0].text.toStdString();
    EXPECT_TRUE(ui::seam::messages()[0].text.contains(" seconds before trying again"));

    // Only an administrator's log-on unlocks it.
    EXPECT_EQ(command(runUnlockUser, { "RidovAdedu", "--unlock-user", "clerk" }, "clerk\nclerk password\n"), 1);
    EXPECT_EQ(command(runUnlockUser, { "RidovAdedu", "--unlock-user" }, ""), 1);
    // The answers are the administrator's name and password; the name to unlock comes from the
    // arguments. Exit code 0 means done, and the clerk's right password is then accepted without a
    // wait.
    EXPECT_EQ(command(runUnlockUser, { "RidovAdedu", "--unlock-user", "clerk" }, "admin\nadmin password\n"), 0);
    EXPECT_EQ(logon::UserStore(conn()).failures("clerk"), 0);
    EXPECT_EQ(logon::UserStore(conn()).check("clerk", "clerk password"), logon::CheckResult::Accepted);
}

TEST_F(LogonGuardTest, AddUserTakesNoPasswordLongerThanTheLogOnBox)
{
    // One password on each side of the limit: 200 characters are taken, 201 are refused.
    const std::string p200(200, 'p'), p201(201, 'q');
    // The lines answer the prompts in order, the administrator's log-on first and then the new
    // user's entries, so a changed order of prompts breaks this text.
    EXPECT_EQ(command(runAddUser, {}, "admin\nadmin password\nlong1\nL001\nLong, One\n" + p201 + "\nA\n\n"), 1);
    EXPECT_FALSE(logon::UserStore(conn()).findByLogin("long1").has_value());
    EXPECT_EQ(command(runAddUser, {}, "admin\nadmin password\nlong2\nL002\nLong, Two\n" + p200 + "\nA\n\n"), 0);
    EXPECT_EQ(checkPassword("long2", QString::fromStdString(p200)), logon::CheckResult::Accepted);
    logon::frmLogon dlg;
    EXPECT_EQ(dlg.txtPassword->maxLength(), logon::kMaxPasswordLength);
}

TEST_F(LogonGuardTest, ADatabaseErrorWhileCheckingThePasswordIsShownAndTheDialogStaysOpen)
{
    if (backend() == db::Backend::PostgreSQL)
        GTEST_SKIP() << "on the server the server checks passwords; the program counts nothing";
    conn().setClockOverride(std::nullopt);
    logon::clsCurrentUser user;
    int tries = 0;
    ui::seam::onModal(QStringLiteral("frmLogon"), [this, &tries](QWidget* w) {
        auto* dlg = static_cast<logon::frmLogon*>(w);
        // The store's table goes bad under the open dialog.
        conn().execute("DROP TABLE PASSWORD.tbLogonFailures");
        // A view takes the table's name but has none of its columns, so a statement that uses
        // those columns fails while the name itself still exists.
        conn().execute("CREATE VIEW PASSWORD.tbLogonFailures AS SELECT 1 AS Unrelated");
        dlg->txtUserName->setText("clerk");
        dlg->txtPassword->setText("clerk password");
        testsupport::clickAtCentre(dlg->cmdOK);
        ++tries;
        // This must be checked before Cancel, which closes the dialog.
        EXPECT_TRUE(dlg->isVisible());
        testsupport::clickAtCentre(dlg->cmdCancel);
    });
    user.ShowMain();
    EXPECT_EQ(tries, 1);
    EXPECT_FALSE(user.Connected());
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_TRUE(ui::seam::messages()[0].text.startsWith("The log-on cannot be checked.\n"));
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbCritical);
}

TEST_F(LogonGuardTest, AFailureWhileTheAdministratorIsSavedIsShownAndTheSetUpStaysOpen)
{
    logon::frmLogonSetup setup;
    // The saving step is a replaceable function, so a failure can be forced without breaking the
    // real password library.
    setup.create = [](const QString&, const logon::UserRecord&, const QString&) -> bool {
        throw std::runtime_error("The password library cannot be initialised.");
    };
    // The state is copied out of the handler before Cancel, because the dialog is closed by the
    // time showModal returns.
    bool stillOpen = false;
    ui::seam::onModal(QStringLiteral("frmLogonSetup"), [&stillOpen](QWidget* w) {
        auto* dlg = static_cast<logon::frmLogonSetup*>(w);
        dlg->txtCompanyName->setText("Saint Luke General Hospital");
        dlg->txtLoginName->setText("admin2");
        dlg->txtEmployeeCode->setText("A002");
        dlg->txtFullName->setText("Lim, Rosa");
        dlg->txtPassword->setText("a good password");
        dlg->txtConfirm->setText("a good password");
        testsupport::clickAtCentre(dlg->cmdOK);
        stillOpen = dlg->isVisible();
        testsupport::clickAtCentre(dlg->cmdCancel);
    });
    setup.showModal();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(setup.outcome, logon::frmLogonSetup::Cancelled);
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages()[0].text,
              "The administrator cannot be saved.\nThe password library cannot be initialised.");
}

TEST_F(LogonGuardTest, ABlankKeyFindsNothingInATableOfOneRow)
{
    conn().execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES ('BX', 'BOX')");
    cls_global g;
    EXPECT_TRUE(g.UOM_Found("BX"));
    // With a single row in the table, a lookup that dropped a blank key from its condition would
    // find BX. Both an empty key and one of spaces are tried.
    for (const char* key : { "", "   " }) {
        EXPECT_FALSE(g.UOM_Found(key));
        EXPECT_FALSE(g.Employee_Found(key));
        EXPECT_FALSE(g.Department_Found(key));
    }
    EXPECT_EQ(g.UomID(), "BX"); // the last success stays
}

} // namespace
