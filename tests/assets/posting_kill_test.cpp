// A workstation that dies in the middle of a posting: a child process posts
// a received unit on its own connection, stops at a point inside (or after)
// the transaction, and is killed there. Inside, nothing of the posting stays
// and the next workstation posts the unit; after the commit, all of it stays.
#include "assets/acknowledgement_fixture.h"
#include "assets/posting/posting_data.h"
#include "db/procedures.h"
#include "support/child_process.h"
#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QProcess>

using namespace testsupport;

namespace {

posting::AssetEntry receivedUnit() { return receivedEntry("1", "1061-2021-0001"); }

// Runs in the child process only (the parent starts this binary with this
// test's name and the database in its environment): posts unit 1 and, at
// RA_KILL_AT, says so on its output and waits to be killed.
TEST(PostingKillChild, PostsAndWaitsAtTheHook)
{
    const QString at = qEnvironmentVariable("RA_KILL_AT");
    if (at.isEmpty())
        GTEST_SKIP() << "started by PostingKillTest";
    auto hold = [] { testsupport::holdUntilKilled(); };
    const db::ConnectionProfile p = childProfile("RA_KILL_DATA", "RA_KILL_DATABASE");
    db::Connection c;
    c.open(p);
    if (at == "rewrite") {
        // The register row's rewrite, about to go with the master counts:
        // the locks, the posting key and the number test are the server's.
        c.setStatementObserver([hold](const QString& text, const QVariantList&) {
            if (text.contains(QLatin1String("SET ItemID = ?")))
                hold();
        });
    } else if (at != "commit") {
        const db::Procedure original = *db::ProcedureRegistry::find(at);
        db::ProcedureRegistry::add(at, [original, hold](db::Connection& conn, const db::ProcArgs& a) {
            db::Recordset rs = original(conn, a);
            hold();
            return rs;
        });
    }
    posting::AssetEntry e = receivedUnit();
    db::Transaction tx(c);
    posting::postAsset(c, e);
    tx.commit();
    hold();
}

class PostingKillTest : public AcknowledgementTest {
protected:
    QString snapshot()
    {
        return rowsOf("SELECT RecordNumber, COALESCE(PropNum, ''), COALESCE(Posted, 0), COALESCE(FAStat, '') "
                      "FROM tbFAAssetManager ORDER BY RecordNumber")
                   .join(';') +
               "/" + rowsOf("SELECT ItemCode, Quantity FROM tbFAMaster ORDER BY ItemCode").join(';') + "/" +
               rowsOf("SELECT KeyNum, Quantity FROM tbFAMasterDepartment ORDER BY KeyNum").join(';') + "/" +
               rowsOf("SELECT period, RecordNumber FROM tbFADepreciationLogs ORDER BY period, RecordNumber").join(';') +
               "/" + rowsOf("SELECT KeyNum FROM tbFALastSequence").join(';');
    }
    // Starts the child, waits for it at `at`, kills it.
    void killAt(const QString& at)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("RA_KILL_AT", at);
        env.insert("RA_KILL_DATA", database().profile().dataFolder);
        env.insert("RA_KILL_DATABASE", database().profile().database);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), { "--gtest_filter=PostingKillChild.PostsAndWaitsAtTheHook" });
        QString output;
        ASSERT_TRUE(waitUntilHeld(child, &output)) << output.toStdString();
        killChild(child); // SIGKILL: no handler, no rollback of its own
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    }
};

TEST_F(PostingKillTest, AKillInsideThePostingLeavesNothingAndAfterTheCommitAll)
{
    // Held once the posting key is taken and the number tested, and once
    // every table is written, just before the commit.
    const QString before = snapshot();
    for (const QString at : { "rewrite", "spFA_AddAssetToDepreciationLogs" }) {
        SCOPED_TRACE(at.toStdString());
        killAt(at);
        EXPECT_EQ(snapshot().toStdString(), before.toStdString());
    }
    // The posting key was released with the dead connection: another
    // workstation posts the unit at once.
    {
        auto other = database().openAnother();
        posting::AssetEntry e = receivedUnit();
        db::Transaction tx(*other);
        posting::postAsset(*other, e);
        tx.rollback();
    }
    EXPECT_EQ(snapshot().toStdString(), before.toStdString());

    killAt("commit");
    EXPECT_EQ(valueOf("SELECT PropNum || '|' || Posted || '|' || FAStat FROM tbFAAssetManager WHERE RecordNumber = '1'"),
              "1061-2021-0001|1|0");
    EXPECT_EQ(valueOf("SELECT Quantity FROM tbFAMaster WHERE ItemCode = '100'"), "1");
    EXPECT_EQ(valueOf("SELECT Quantity FROM tbFAMasterDepartment WHERE KeyNum = '20210001'"), "3");
}

} // namespace
