// A post killed halfway, the way a workstation dies: a child process posts a
// report of 1,000 units and is killed while it writes; the report stays
// open and nothing of the post remains, on both engines.
#include "db/procedures.h"
#include "procurement/receiving/receiving_posting.h"
#include "procurement/receiving_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

const char* const kChildVariable = "RA_RECEIVING_POST_CHILD";

// The child: opens the parent's database, posts, and stops for good at the
// 500th unit after saying so in the marker file.
TEST(ReceivingPostChild, PostsUntilKilled)
{
    const QString setup = qEnvironmentVariable(kChildVariable);
    if (setup.isEmpty())
        GTEST_SKIP() << "run by ReceivingKillTest only";
    const QStringList p = setup.split(QLatin1Char('|'));
    ASSERT_EQ(p.size(), 7);
    db::ConnectionProfile profile;
    profile.backend = db::backendFromName(p[0]);
    profile.dataFolder = p[1];
    profile.host = p[2];
    profile.port = p[3].toInt();
    profile.database = p[4];
    profile.user = p[5];
    profile.password = qEnvironmentVariable("PGPASSWORD");
    const QString marker = p[6];
    db::Connection c;
    c.open(profile);
    gConn = &c;
    const db::Procedure original = *db::ProcedureRegistry::find("spFA_TakeRecordNumber");
    int calls = 0;
    db::ProcedureRegistry::add("spFA_TakeRecordNumber", [&](db::Connection& conn, const db::ProcArgs& a) {
        if (++calls == 500) {
            QFile f(marker);
            f.open(QIODevice::WriteOnly);
            f.write("writing");
            f.close();
            QThread::sleep(120);
        }
        return original(conn, a);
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
    const QString marker = tempFolder() + "/child-writing";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildVariable, QStringList{ db::backendName(pr.backend), pr.dataFolder, pr.host, QString::number(pr.port),
                                            pr.database, pr.user, marker }
                                   .join('|'));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), { "--gtest_filter=ReceivingPostChild.PostsUntilKilled" });
    ASSERT_TRUE(child.waitForStarted(10000));
    for (int i = 0; i < 600 && !QFile::exists(marker); ++i)
        QThread::msleep(100);
    ASSERT_TRUE(QFile::exists(marker)) << child.readAll().toStdString();
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));

    // The server gives the dead workstation's transaction up; then nothing remains.
    QString status;
    for (int i = 0; i < 100; ++i) {
        try {
            status = valueOf("SELECT CAStatus FROM tbFACAHeader WHERE CANum = 'RR-26-00001'");
            break;
        } catch (const std::exception&) {
            QThread::msleep(100);
        }
    }
    EXPECT_EQ(status, "1");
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
