// The whole server stopped as a crash stops it, in the middle of a receiving
// post and of an acknowledgement, on a cluster of the test's own: started
// again at once or left away for the action's end. Each time the user is told
// what the database holds (nothing of the post is kept), the workstation's
// next action works on its same connection, and the database agrees with
// itself.
#include "assets/acknowledgement_fixture.h"
#include "assets/posting/posting_data.h"
#include "db/outcome.h"
#include "procurement/receiving/receiving_posting.h"
#include "procurement/receiving_fixture.h"
#include "support/consistency.h"
#include "support/scoped.h"
#include "support/private_server.h"
#include "ui/failure.h"

#include <functional>

using namespace testsupport;

namespace {

// A fixture's database made on a server of the test's own: the PG*
// variables name it while the fixture sets up and tears down.
template <class Fixture>
class OnPrivateServer : public Fixture {
protected:
    void SetUp() override
    {
        if (testBackend() != db::Backend::PostgreSQL)
            GTEST_SKIP() << "stops a PostgreSQL server";
        QString why;
        m_server = PrivateServer::make(&why);
        if (!m_server)
            GTEST_SKIP() << why.toStdString();
        for (const char* name : { "PGHOST", "PGPORT", "PGUSER", "PGPASSWORD", "PGDATABASE" })
            m_saved.append({ name, qgetenv(name) });
        qputenv("PGHOST", m_server->host().toLocal8Bit());
        qputenv("PGPORT", QByteArray::number(m_server->port()));
        qputenv("PGUSER", m_server->user().toLocal8Bit());
        qunsetenv("PGPASSWORD");
        qputenv("PGDATABASE", "postgres");
        Fixture::SetUp();
    }
    void TearDown() override
    {
        Fixture::TearDown();
        for (const auto& [name, value] : m_saved)
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
    }

    // Stops the server when the workstation is about to send the statement
    // `moment` (its `nth` time from now on), and starts it again at once
    // when `restart`.
    void stopAt(db::Connection& ws, const QString& moment, int nth, bool restart)
    {
        auto seen = std::make_shared<int>(0);
        ws.setStatementObserver([this, moment, nth, restart, seen](const QString& text, const QVariantList&) {
            if (!text.startsWith(moment, Qt::CaseInsensitive) || ++*seen != nth)
                return;
            QString why;
            EXPECT_TRUE(m_server->stop(&why)) << why.toStdString();
            if (restart) {
                EXPECT_TRUE(m_server->start(&why)) << why.toStdString();
            }
        });
    }
    bool startAgain()
    {
        QString why;
        const bool started = m_server->start(&why);
        EXPECT_TRUE(started) << why.toStdString();
        return started;
    }

    // What the user is told of a failed action.
    static QString told(const std::exception& e) { return ui::failureText(e); }

    std::unique_ptr<PrivateServer> m_server;
    QList<QPair<const char*, QByteArray>> m_saved;
};

struct Moment {
    const char* statement;
    int nth;
    bool restart;
};

// The moments of an action: halfway through its writes and at its COMMIT,
// the server back at once or still away when the action ends.
const Moment kMoments[] = {
    { "INSERT INTO tbFAAssetManager", 2, true },
    { "INSERT INTO tbFAAssetManager", 1, false },
    { "COMMIT", 1, true },
    { "COMMIT", 1, false },
};

// What the user must be told: a lost connection halfway, a lost commit looked
// up (not saved), or the server still away (not known, or not reached).
void expectTold(const Moment& m, const QString& text)
{
    if (std::string(m.statement) == "COMMIT")
        EXPECT_TRUE(m.restart ? text.contains("was not saved") : text.contains("is not known")) << text.toStdString();
    else
        EXPECT_EQ(text, ui::kindMessage(db::ErrorKind::ConnectionLost));
}

class ReceivingRestartTest : public OnPrivateServer<ReceivingTest> {};

TEST_F(ReceivingRestartTest, APostCutByTheServersRestartLeavesNothingAndTheNextPostWorks)
{
    db::Connection& c = conn();
    c.execute("INSERT INTO tbFACategory (CategoryID, Category, PropertyCount) VALUES ('101', 'EQUIPMENT', 7)");
    c.callProcedure("spFA_SaveCAHeader", { "RR-26-00001", "12/21/2026", "INV-1", "12/21/2026", "DR-1", "12/21/2026",
                                           "PO-26-00001", "0", "0", "0", "E001", "", "1", "", "12/21/2026", "12/21/2026",
                                           "12/21/2026", "E001", "0", "S01", "0", "0", "0", "", "0", "", "1" });
    c.callProcedure("spFA_SaveCADetail", { "RR-26-00001", "1", "2026001", "", "1", "1", "3", "100", "0", "0", "0", "1", "0", "",
                                           "", "PO-26-00001", "E001", "D01", "1", "", "0" });
    QStringList notices;
    db::Connection::setConnectionNotice([&](const QString& t) { notices << t; });
    const ScopeExit noticeBack([] { db::Connection::setConnectionNotice({}); });
    auto ws = database().openAnother();
    ws->setClockOverride(QDateTime(QDate(2026, 12, 21), QTime(10, 0)));
    const auto post = [&] {
        db::Transaction t(*ws);
        ASSERT_EQ(receiving::claimForPost(*ws, "RR-26-00001"), "");
        receiving::postReport(*ws, "RR-26-00001", { "E001", false });
        t.commit([](db::Connection& w) { return receiving::reportInStatus(w, "RR-26-00001", "3"); });
    };
    for (const Moment& m : kMoments) {
        SCOPED_TRACE(m.statement);
        SCOPED_TRACE(m.restart ? "started again at once" : "still away");
        stopAt(*ws, m.statement, m.nth, m.restart);
        QString text;
        try {
            post();
            ADD_FAILURE() << "the post went through a stopped server";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::ConnectionLost);
            text = told(e);
        }
        expectTold(m, text);
        if (!m.restart && !startAgain())
            return;
        // The test's own connection went with the server too.
        ASSERT_TRUE(c.restore());
        EXPECT_EQ(valueOf("SELECT CAStatus FROM tbFACAHeader WHERE CANum = 'RR-26-00001'"), "1");
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager"), "0");
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFACAPostingRecord"), "0");
        EXPECT_EQ(valueOf("SELECT PropertyCount FROM tbFACategory WHERE CategoryID = '101'"), "7");
    }
    // The workstation's next action works on its same connection, and tells
    // the user once that the connection was restored.
    notices.clear();
    ASSERT_NO_THROW(post());
    EXPECT_EQ(notices, QStringList{ db::Connection::restoredMessage() });
    EXPECT_EQ(valueOf("SELECT CAStatus FROM tbFACAHeader WHERE CANum = 'RR-26-00001'"), "3");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE CANum = 'RR-26-00001'"), "3");
    EXPECT_EQ(disagreements(c), QStringList{});
}

class AcknowledgementRestartTest : public OnPrivateServer<AcknowledgementTest> {};

TEST_F(AcknowledgementRestartTest, APostingCutByTheServersRestartLeavesNothingAndTheNextPostingWorks)
{
    // The fixture's counts made whole, as the units it holds posted make them.
    conn().execute("UPDATE tbFAMaster SET Quantity = (SELECT COUNT(*) FROM tbFAAssetManager a WHERE a.ItemID = tbFAMaster.ItemCode "
                   "AND COALESCE(a.Posted, 0) = 1 AND COALESCE(a.Cancelled, 0) = 0)");
    conn().execute("UPDATE tbFAMasterDepartment SET Quantity = 1 WHERE CANum = 'CA-001' AND Itemcode = '100'");
    ASSERT_EQ(disagreements(conn()), QStringList{});
    QStringList notices;
    db::Connection::setConnectionNotice([&](const QString& t) { notices << t; });
    const ScopeExit noticeBack([] { db::Connection::setConnectionNotice({}); });
    auto ws = database().openAnother();
    posting::AssetEntry e = receivedEntry("1", "1061-2021-0001");
    const auto post = [&] {
        db::Transaction tx(*ws);
        posting::postAsset(*ws, e);
        tx.commit([&e](db::Connection& w) { return posting::postingSaved(w, e.recordNumber, e.propertyNumber); });
    };
    const Moment moments[] = {
        { "UPDATE tbFAAssetManager", 1, true },
        { "UPDATE tbFAAssetManager", 1, false },
        { "COMMIT", 1, true },
        { "COMMIT", 1, false },
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.statement);
        SCOPED_TRACE(m.restart ? "started again at once" : "still away");
        e = receivedEntry("1", "1061-2021-0001");
        stopAt(*ws, m.statement, m.nth, m.restart);
        QString text;
        try {
            post();
            ADD_FAILURE() << "the posting went through a stopped server";
        } catch (const db::DbError& err) {
            EXPECT_EQ(err.kind(), db::ErrorKind::ConnectionLost);
            text = told(err);
        }
        if (std::string(m.statement) == "COMMIT")
            EXPECT_TRUE(m.restart ? text.contains("was not saved") : text.contains("is not known")) << text.toStdString();
        else
            EXPECT_EQ(text, ui::kindMessage(db::ErrorKind::ConnectionLost));
        if (!m.restart && !startAgain())
            return;
        ASSERT_TRUE(conn().restore());
        EXPECT_EQ(valueOf("SELECT COALESCE(Posted, 0) FROM tbFAAssetManager WHERE RecordNumber = '1'"), "0");
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE PropNum = '1061-2021-0001'"), "0");
    }
    notices.clear();
    e = receivedEntry("1", "1061-2021-0001");
    ASSERT_NO_THROW(post());
    EXPECT_EQ(notices, QStringList{ db::Connection::restoredMessage() });
    EXPECT_EQ(valueOf("SELECT Posted FROM tbFAAssetManager WHERE RecordNumber = '1'"), "1");
    EXPECT_EQ(disagreements(conn()), QStringList{});
}

} // namespace
