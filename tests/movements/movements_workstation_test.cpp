// The movement windows as a workstation runs them on PostgreSQL: over a
// database login that may read and write rows but owns nothing, a repair is
// posted, a transfer requested and a memorandum receipt saved.
#include "assets/movements/frmAssetRepair.h"
#include "assets/movements/frmAssetTransferRequest.h"
#include "assets/movements/memo_receipt_data.h"
#include "db/dberror.h"
#include "foundation/openers.h"
#include "movements/movements_fixture.h"
#include "server/schema.h"
#include "support/search_window.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Two connections are in play: the test's own conn(), which installs the schema, and m_ws, which
// logs in as a plain member of the group. gConn points at m_ws during the test, so code that works
// through gConn runs with the member's rights.
class MovementsWorkstationTest : public testsupport::MovementsTest {
protected:
    void SetUp() override
    {
        MovementsTest::SetUp();
        // The skip leaves SetUp at once, but TearDown still runs, with m_ws null and m_rolesMade
        // false.
        if (backend() != db::Backend::PostgreSQL)
            GTEST_SKIP() << "database logins and group roles are PostgreSQL's";
        // Roles belong to the whole server, not to one database, so the process id and a counter
        // keep names apart: process 4711 gets ra_mvgroup_4711_1 first.
        static int serial = 0;
        const QString suffix = QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
        m_group = "ra_mvgroup_" + suffix;
        m_login = "ra_mvlogin_" + suffix;
        // The group must exist before a login can be created IN ROLE it, so the schema goes in
        // first.
        server::installSchema(conn(), m_group);
        conn().execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2' IN ROLE %3").arg(m_login, kPassword, m_group));
        m_rolesMade = true;
        db::ConnectionProfile p = database().profile();
        p.user = m_login;
        p.password = kPassword;
        m_ws = std::make_unique<db::Connection>();
        m_ws->open(p);
        gConn = m_ws.get();
    }
    void TearDown() override
    {
        // gConn is pointed back before m_ws is destroyed, so it never dangles.
        gConn = &conn();
        m_ws.reset();
        // Both values are read before the base teardown, and used after it.
        const bool drop = m_rolesMade;
        const db::ConnectionProfile p = database().profile();
        MovementsTest::TearDown();
        if (drop) {
            db::Connection admin;
            db::ConnectionProfile a = p;
            // PostgreSQL refuses to drop a role that objects or grants still depend on, so the
            // drops wait for the base teardown and run from another database.
            a.database = qEnvironmentVariable("PGDATABASE", QStringLiteral("postgres"));
            admin.open(a);
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_login));
            admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_group));
        }
    }
    static constexpr const char* kPassword = "movements pw 1";
    QString m_group, m_login;
    bool m_rolesMade = false;
    std::unique_ptr<db::Connection> m_ws;
};

TEST_F(MovementsWorkstationTest, PostsARepairRequestsATransferAndSavesAReceipt)
{
    // Shows that the login really is limited; otherwise the saves below would prove nothing about
    // a workstation's rights.
    EXPECT_THROW(m_ws->execute("CREATE TABLE ridovadedu.tbNotAllowed (x INTEGER)"), db::DbError);
    testsupport::ShownReport form;
    // The viewer's handler fills `form` by reference while the repair window's save is under way,
    // so both handlers are set before the window opens.
    watchReport(form, "asset_repair_workstation");
    ui::seam::onModal(QStringLiteral("frmAssetRepair"), [](QWidget* w) {
        auto& f = *static_cast<frmAssetRepair*>(w);
        f.txtReceivingDepartmentID->setText(QStringLiteral("0301"));
        f.txtReason->setText(QStringLiteral("NO POWER"));
        testsupport::clickAtCentre(f.cmdSave);
    });
    ASSERT_TRUE(openers::open(QStringLiteral("frmAssetRepair"),
                              { { "FormType", "1" }, { "propNum", "P-1" }, { "DeptId", "0203" }, { "EmpID", "E1" },
                                { "ItemName", "XRAY MACHINE" }, { "CanRepair", true } }));
    EXPECT_TRUE(ui::seam::messageTexts().contains(QStringLiteral("Transaction Saved.")))
        << ui::seam::messageTexts().join("|").toStdString();
    EXPECT_TRUE(form.text.contains(QStringLiteral("NO POWER")));
    EXPECT_EQ(valueOf("SELECT Serial || '|' || Reason FROM tbFAAssetRepair"), "1|NO POWER");

    // The request is expected to carry this code as RequestedBy.
    gEmployeeCode = QStringLiteral("E1");
    gRightCode1 = QStringLiteral("F");
    ui::seam::onModal(QStringLiteral("frmAssetTransferRequest"), [](QWidget* w) {
        auto& f = *static_cast<frmAssetTransferRequest*>(w);
        // The answer must be waiting before the clicks that follow.
        testsupport::answerNextPick(QStringLiteral("P-1"));
        testsupport::clickAtCentre(f.cmdNew);
        f.txtRemarks->setPlainText(QStringLiteral("TO PHARMACY"));
        testsupport::clickAtCentre(f.cmdSave);
        f.Unload();
    });
    ASSERT_TRUE(openers::open(QStringLiteral("frmAssetTransferRequest"), { { "Modal", true } }));
    EXPECT_EQ(valueOf("SELECT Serial || '|' || RequestedBy || '|' || Reason FROM tbFAAssetTransfer"), "1|E1|TO PHARMACY");

    memoreceipt::Receipt r;
    r.number = QStringLiteral("MR-1");
    r.rr = QStringLiteral("RR-1");
    r.dept = QStringLiteral("0203");
    r.date = QDate(2023, 8, 10);
    r.userId = gEmployeeCode;
    {
        // The receipt is written over the workstation's connection and committed before it is read
        // back.
        db::Transaction t(*m_ws);
        memoreceipt::save(*m_ws, r);
        t.commit();
    }
    EXPECT_EQ(valueOf("SELECT MemoReceiptNum || '|' || CANum FROM tbFAMemoReceipt"), "MR-1|RR-1");
}

} // namespace
