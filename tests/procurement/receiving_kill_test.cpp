// A post killed halfway, the way a workstation dies: a child process posts a
// report of 1,000 units and is killed while it writes; the report stays
// open and nothing of the post remains, on both engines.
#include "db/procedures.h"
#include "procurement/receiving/receiving_posting.h"
#include "procurement/receiving_fixture.h"
#include "support/child_process.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

const char* const kChildVariable = "RA_RECEIVING_POST_CHILD";

// The child: opens the parent's database, posts, and stops for good at the
// 500th unit after saying so on its output.
TEST(ReceivingPostChild, PostsUntilKilled)
{
    const QString setup = qEnvironmentVariable(kChildVariable);
    if (setup.isEmpty())
        GTEST_SKIP() << "run by ReceivingKillTest only";
    const QStringList p = setup.split(QLatin1Char('|'));
    ASSERT_EQ(p.size(), 6);
    db::ConnectionProfile profile;
    profile.backend = db::backendFromName(p[0]);
    profile.dataFolder = p[1];
    profile.host = p[2];
    profile.port = p[3].toInt();
    profile.database = p[4];
    profile.user = p[5];
    profile.password = qEnvironmentVariable("PGPASSWORD");
    db::Connection c;
    c.open(profile);
    gConn = &c;
    // Held halfway through its writes: after the numbers were drawn and
    // half of the register rows inserted.
    int inserts = 0;
    c.setStatementObserver([&](const QString& text, const QVariantList&) {
        if (text.startsWith("INSERT INTO tbFAAssetManager", Qt::CaseInsensitive) && ++inserts == 8)
            testsupport::holdUntilKilled();
    });
    db::Transaction t(c);
    ASSERT_EQ(receiving::claimForPost(c, "RR-26-00001"), "");
    receiving::postReport(c, "RR-26-00001", { "E001", false });
    t.commit();
    ADD_FAILURE() << "the child was not killed";
}

class ReceivingKillTest : public ReceivingTest {};

TEST_F(ReceivingKillTest, AKilledPostLeavesNothing)
{
    db::Connection& c = conn();
    c.execute("INSERT INTO tbFACategory (CategoryID, Category, PropertyCount) VALUES ('101', 'EQUIPMENT', 7)");
    c.callProcedure("spFA_SaveCAHeader", { "RR-26-00001", "12/21/2026", "INV-1", "12/21/2026", "DR-1", "12/21/2026", "PO-26-00001",
                                           "0", "0", "0", "E001", "", "1", "", "12/21/2026", "12/21/2026", "12/21/2026", "E001",
                                           "0", "S01", "0", "0", "0", "", "0", "", "1" });
    c.callProcedure("spFA_SaveCADetail", { "RR-26-00001", "1", "2026001", "", "1", "1", "1000", "100", "0", "0", "0", "1", "0", "",
                                           "", "PO-26-00001", "E001", "D01", "1", "", "0" });
    const db::ConnectionProfile& pr = database().profile();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildVariable, QStringList{ db::backendName(pr.backend), pr.dataFolder, pr.host, QString::number(pr.port),
                                            pr.database, pr.user }
                                   .join('|'));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), { "--gtest_filter=ReceivingPostChild.PostsUntilKilled" });
    QString output;
    ASSERT_TRUE(testsupport::waitUntilHeld(child, &output)) << output.toStdString();
    testsupport::killChild(child);

    // The server gives the dead workstation's transaction up; then nothing remains.
    testsupport::waitForDeadConnections(c);
    EXPECT_EQ(valueOf("SELECT CAStatus FROM tbFACAHeader WHERE CANum = 'RR-26-00001'"), "1");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager"), "0");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFACAPostingRecord"), "0");
    EXPECT_EQ(valueOf("SELECT PropertyCount FROM tbFACategory WHERE CategoryID = '101'"), "7");
    // And the report posts whole afterwards.
    db::Transaction t(c);
    ASSERT_EQ(receiving::claimForPost(c, "RR-26-00001"), "");
    EXPECT_EQ(receiving::postReport(c, "RR-26-00001", { "E001", false }).registerRows, 1000);
    t.commit();
}

} // namespace
