// The maintenance and gate-pass windows as a workstation uses them: under an
// ordinary database login, closed by Escape or the close box, with a
// quantity each engine stores in its own way.
#include "assets/register/frmAssetManager.h"
#include "controls/checklistview.h"
#include "controls/gridentry.h"
#include "foundation/openers.h"
#include "maintenance/frmAMDetail.h"
#include "maintenance/frmAMHeader.h"
#include "maintenance/frmGatePass.h"
#include "maintenance/maintenance_fixture.h"
#include "server/schema.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Adds a second database login for the workstation test and the clean-up it needs. Tests that
// create no login leave m_login empty and go through the ordinary tear-down.
class MaintenanceUseTest : public MaintenanceTest {
protected:
    void TearDown() override
    {
        frmAMDetail::release();
        frmAMHeader::release();
        frmGatePass::release();
        // The global may still point at the workstation's connection, which is destroyed a few
        // lines below. It goes back to the fixture's own connection first, so that it does not
        // dangle.
        gConn = &conn();
        const bool drop = !m_login.isEmpty();
        // Copied now because the roles are dropped after the base tear-down, when the fixture's
        // database should no longer be asked for its profile.
        const db::ConnectionProfile profile = database().profile();
        m_workstation.reset();
        MaintenanceTest::TearDown();
        // The roles go last, since PostgreSQL refuses to drop a role while objects or privileges
        // still depend on it. The connection used for this comes from the PG environment variables
        // and falls back to the postgres database.
        if (drop) {
            db::Connection admin;
            db::ConnectionProfile p = profile;
            p.user = qEnvironmentVariable("PGUSER");
            p.password = qEnvironmentVariable("PGPASSWORD");
            p.database = qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres"));
            admin.open(p);
            // IF EXISTS covers a test that stopped after the names were set but before the roles
            // were created.
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_login));
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_group));
        }
    }
    frmGatePass& newFreeItemPass()
    {
        // Fills in a complete pass without saving it, so the caller decides whether to save or to
        // close. The names are set next to their codes because no look-up is run here.
        EXPECT_TRUE(openers::open(QStringLiteral("frmGatePass"), { { "ModeForm", "1" }, { openers::kModal, false } }));
        frmGatePass& f = frmGatePass::instance();
        f.txtRequisitionerID->setText("E001");
        f.txtRequisitioner->setText("DELA CRUZ, JUAN M");
        f.txtDepartmentID->setText("D01");
        f.txtDepartment->setText("RADIOLOGY");
        f.txtReturnDeptID->setText("D02");
        f.txtRDepartment->setText("PHARMACY");
        f.gridGatePass->setTextMatrix(1, 1, "200");
        f.gridGatePass->setTextMatrix(1, 2, "WHEELCHAIR");
        // The fraction is deliberate: a whole number would not show a difference in how decimals
        // are stored and read back.
        f.gridGatePass->setTextMatrix(1, 3, "1.5");
        return f;
    }
    QString m_group, m_login;
    // Owns the connection that gConn points to during the workstation test, so it must live until
    // gConn has been set back.
    std::unique_ptr<db::Connection> m_workstation;
};

TEST_F(MaintenanceUseTest, AWorkstationLoginSavesPostsAndCancels)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "database logins and group roles are PostgreSQL's";
    // PostgreSQL roles belong to the whole server and not to one database, so the process number
    // and a serial keep parallel runs apart. Process 4711 would give ra_mtlogin_4711_1.
    static int serial = 0;
    const QString suffix = QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
    m_group = "ra_mtgroup_" + suffix;
    m_login = "ra_mtlogin_" + suffix;
    // The group has to exist before the next statement can put the login into it. The login gets
    // its rights through that membership.
    server::installSchema(conn(), m_group);
    conn().execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'mt pw 1' IN ROLE %2").arg(m_login, m_group));
    db::ConnectionProfile p = database().profile();
    p.user = m_login;
    p.password = QStringLiteral("mt pw 1");
    m_workstation = std::make_unique<db::Connection>();
    m_workstation->open(p);
    // From here the windows work under the workstation's login, while conn() remains the fixture's
    // connection for preparing and checking data. A right missing from the group would show as a
    // failed save or cancel.
    gConn = m_workstation.get();

    frmGatePass& f = newFreeItemPass();
    // The answers are used in the order given. Both are No, and the pass is stored all the same.
    ui::seam::answers({ ui::vbNo, ui::vbNo });
    testsupport::clickAtCentre(f.cmdSave);
    EXPECT_EQ(rowsOf("SELECT GatePassNum, GLCode, Quantity FROM tbfagatepassdetail"), QStringList({ "1|200|1.5" }))
        << ui::seam::lastMessage()->text.toStdString();

    conn().execute("INSERT INTO tbfaAssetMaintenance (AMNum, PropNum, MaintenanceDate, Remarks, Status) "
                   "VALUES ('1', 'P-1', ?, 'Check', '0')",
                   { QDate(2026, 12, 22) });
    ASSERT_TRUE(openers::open(QStringLiteral("frmAMHeader"), { { openers::kModal, false } }));
    frmAMHeader& list = frmAMHeader::instance();
    list.gridMaintenance->setRow(1);
    list.gridMaintenance_Click();
    ui::seam::answers({ ui::vbOK, ui::vbYes });
    list.button("CANCEL")->trigger();
    EXPECT_EQ(ui::seam::lastMessage()->text, "The Maintenance Date has been cancelled.");
    // Read through the fixture's connection, so the cancellation made under the other login must
    // have been committed to be seen.
    EXPECT_EQ(rowsOf("SELECT Status, CancelledDate FROM tbfaAssetMaintenance"), QStringList({ "2|2026-12-21" }));
}

TEST_F(MaintenanceUseTest, AQuantityWithDecimalsReadsBackAlikeAndTheLookUpShowsIt)
{
    frmGatePass& f = newFreeItemPass();
    ui::seam::answers({ ui::vbNo, ui::vbNo });
    testsupport::clickAtCentre(f.cmdSave);
    EXPECT_EQ(rowsOf("SELECT Quantity FROM tbfagatepassdetail"), QStringList({ "1.5" }));
    // Opens the same window in its other mode. Return in the number box then loads pass 1, and the
    // quantity must come back as 1.5 without added zeros.
    ASSERT_TRUE(openers::open(QStringLiteral("frmGatePass"), { { "ModeForm", "2" }, { openers::kModal, false } }));
    f.txtGatePassNum->setText("1");
    testsupport::pressKey(f.txtGatePassNum, Qt::Key_Return);
    EXPECT_EQ(f.gridGatePass->TextMatrix(1, 3), "1.5");
    EXPECT_EQ(f.txtRequisitioner->text(), "DELA CRUZ, JUAN M");
}

TEST_F(MaintenanceUseTest, EscapeClosesTheEntryWithoutSavingAndTheNextOpeningStartsAfresh)
{
    // One map serves both openings, so a difference between them can only come from what the first
    // one left behind.
    const QVariantMap handOver { { "action", "ADD" }, { "initGrid", "1" }, { "EnableEntry", true },
                                 { "gridDepartment", assets({ asset("1061-2021-0001", "100", "X-RAY MACHINE", "D01") }) },
                                 { openers::kModal, false } };
    ASSERT_TRUE(openers::open(QStringLiteral("frmAMDetail"), handOver));
    frmAMDetail& f = frmAMDetail::instance();
    f.txtRemarks->setText("Half typed");
    testsupport::pressKey(f.txtRemarks, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbfaAssetMaintenance"), "0");
    ASSERT_TRUE(openers::open(QStringLiteral("frmAMDetail"), handOver));
    EXPECT_EQ(f.txtRemarks->text(), "");
    // The header, the one asset and the empty row. A fourth row would mean that assets of the
    // first opening had been kept.
    EXPECT_EQ(f.gridDepartment->Rows(), 3);
    // The close box of the free-item window.
    frmGatePass& g = newFreeItemPass();
    // The window is completely filled in at this point, so the empty table shows that closing does
    // not save.
    g.close();
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAGatePass"), "0");
}

// Follows the whole path from the list: NEW opens the register browser in its maintenance mode,
// the checked unit is handed to the entry, and saving stores it as number 1, because the counter
// starts at 0.
TEST_F(MaintenanceUseTest, NewPicksAssetsInTheRegisterBrowserAndOpensTheEntry)
{
    ASSERT_TRUE(openers::open(QStringLiteral("frmAMHeader"), { { openers::kModal, false } }));
    frmAMHeader::instance().button("NEW")->trigger();
    frmAssetManager& b = frmAssetManager::instance();
    ASSERT_TRUE(b.isVisible());
    EXPECT_EQ(b.ModeForm, "MAINTENANCE");
    b.TBAssetManager_ButtonClick(1);
    // The fixture has a single posted unit, so exactly one line is offered.
    ASSERT_EQ(b.lvwPosted->count(), 1);
    b.lvwPosted->setChecked(0, true);
    b.TBAssetManager_ButtonClick(2);
    frmAMDetail& d = frmAMDetail::instance();
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.action, "ADD");
    EXPECT_EQ(d.gridDepartment->TextMatrix(1, 1), "1061-2021-0001");
    EXPECT_EQ(d.gridDepartment->TextMatrix(1, 4), "D01");
    EXPECT_EQ(d.gridDepartment->TextMatrix(1, 6), "CA-7");
    d.txtRemarks->setText("Yearly calibration");
    ui::seam::answer(ui::vbYes);
    testsupport::clickAtCentre(d.cmdSave);
    EXPECT_EQ(rowsOf("SELECT AMNum, PropNum, itemCode, department, CANum FROM tbfaAssetMaintenance"),
              QStringList({ "1|1061-2021-0001|100|D01|CA-7" }));
    // The browser is not among the windows that TearDown releases.
    frmAssetManager::release();
}

} // namespace
