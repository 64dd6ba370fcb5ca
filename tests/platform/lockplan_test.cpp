#include "assets/posting/register_data.h"
#include "db/dberror.h"
#include "db/lockplan.h"
#include "db/retry.h"
#include "foundation/numberseries.h"
#include "server/stockcard.h"
#include "support/consistency.h"
#include "support/db_fixture.h"

#include <algorithm>
#include <barrier>

using testsupport::DbTest;

namespace {

class LockPlanTest : public DbTest {};

// The stock-card counter before the register's record-number counter is the
// order two receiving posts deadlocked on: the check refuses the second lock
// before it runs, and the transaction rolls back with nothing drawn.
TEST_F(LockPlanTest, AWriterTakingLocksOutOfOrderIsCaught)
{
    ASSERT_TRUE(db::LockOrderCheck::enabled());
    const QString before = valueOf("SELECT LastNumber FROM tbFARecordNumber WHERE CounterID = 'REGISTER'");
    {
        db::Transaction t(conn());
        stockcard::lockCounter(conn());
        try {
            posting::takeRecordNumbers(conn(), 1);
            FAIL() << "the record-number counter was taken after the stock-card counter";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains("out of the global order")) << e.message().toStdString();
        }
    }
    EXPECT_EQ(valueOf("SELECT LastNumber FROM tbFARecordNumber WHERE CounterID = 'REGISTER'"), before);

    // The same locks in the order of docs/numbers.md pass; a row already held
    // may be written again later.
    db::Transaction t(conn());
    posting::takeRecordNumbers(conn(), 1);
    stockcard::lockCounter(conn());
    EXPECT_NO_THROW(posting::takeRecordNumbers(conn(), 1));
    t.rollback();
}

// Within a rank the rows are ordered too: accounts and items by code, the
// counters by table. Each case runs its statements in one transaction; only
// the last may be refused. The keys are read from the statement's values by
// the place of their markers (the account is the second value of the count's
// move), a row already held may be written again, and documents keep the
// order the writer names them in.
TEST_F(LockPlanTest, RowsOfOneRankAreTakenInKeyOrder)
{
    ASSERT_TRUE(db::LockOrderCheck::enabled());
    const QString account = "UPDATE tbFACategory SET CategoryID = CategoryID WHERE CategoryID = ?";
    const QString move = "UPDATE RidovAdedu..tbFACategory SET PropertyCount = COALESCE(PropertyCount, 0) + ? WHERE CategoryID = ?";
    const QString item = "UPDATE RidovAdedu..tbFAMaster SET onhand = onhand WHERE ItemCode = ?";
    const QString items = "UPDATE RidovAdedu..tbFAMaster SET onhand = onhand WHERE ItemCode IN (?, ?)";
    const QString stockCounter = "UPDATE tbFAStockCardNumber SET CounterID = CounterID WHERE CounterID = ?";
    const QString lineCounter = "UPDATE tbFALastSequence SET ID = ID WHERE ID = ?";
    const QString recordCounter = "UPDATE tbFARecordNumber SET CounterID = CounterID WHERE CounterID = ?";
    const QString report = "UPDATE tbFACAHeader SET CANum = CANum WHERE CANum = ?";
    const QString order = "UPDATE tbFAPOHeader SET PONum = PONum WHERE PONum = ?";
    struct Statement {
        QString sql;
        QVariantList values;
    };
    const struct {
        const char* what;
        QVector<Statement> statements;
        bool refused;
    } cases[] = {
        { "account 102 then 101", { { account, { "102" } }, { account, { "101" } } }, true },
        { "account 101 then 102", { { account, { "101" } }, { account, { "102" } } }, false },
        { "the count of 102 moved, then 101", { { move, { 1, "102" } }, { move, { -1, "101" } } }, true },
        { "the count of 101 moved, then 102", { { move, { 1, "101" } }, { move, { 1, "102" } } }, false },
        { "account 101, 102, then 101 again", { { account, { "101" } }, { account, { "102" } }, { move, { 1, "101" } } }, false },
        { "account 105, the stock-card counter, then account 101",
          { { account, { "105" } }, { stockCounter, { "STOCKCARD" } }, { account, { "101" } } },
          true },
        { "items B and C together, then A", { { items, { "C-3", "B-2" } }, { item, { "A-1" } } }, true },
        { "items A and C together, then B", { { items, { "C-3", "A-1" } }, { item, { "B-2" } } }, true },
        { "items A and C together, then C again", { { items, { "C-3", "A-1" } }, { item, { "C-3" } } }, false },
        { "items A and B together, then C", { { items, { "B-2", "A-1" } }, { item, { "C-3" } } }, false },
        { "the record-number counter, then the line counter", { { recordCounter, { "REGISTER" } }, { lineCounter, { 1 } } }, true },
        { "the line counter, then the record-number counter", { { lineCounter, { 1 } }, { recordCounter, { "REGISTER" } } }, false },
        { "a report, then its order", { { report, { "RR-9" } }, { order, { "PO-1" } } }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db::Transaction t(conn());
        for (qsizetype i = 0; i < c.statements.size(); ++i) {
            const bool last = i == c.statements.size() - 1;
            try {
                conn().execute(c.statements[i].sql, c.statements[i].values);
                EXPECT_FALSE(last && c.refused) << "taken out of order, and not refused";
            } catch (const db::DbError& e) {
                EXPECT_TRUE(last && c.refused) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains("out of the global order")) << e.message().toStdString();
            }
        }
        t.rollback();
    }

    // A plan named the other way round takes its accounts in code order.
    db::Transaction t(conn());
    EXPECT_NO_THROW(db::takeLocks(conn(), db::LockPlan().account("102").account("101")));
    bool found = false;
    EXPECT_NO_THROW(numberseries::moveAccountSeries(conn(), "102", 0, found));
    EXPECT_NO_THROW(numberseries::moveAccountSeries(conn(), "101", 0, found));
    t.rollback();
}

// A plan's rows are taken in the global order whatever order they were
// named in, each row once; the plan ranks its tables for its transaction.
TEST_F(LockPlanTest, APlanIsTakenInTheGlobalOrder)
{
    db::LockPlan plan;
    plan.item("B-2").stockCounter().item("A-1").account("105").recordCounter().account("101").item("A-1");
    plan.header("tbFACAHeader", "CANum", "RR-1").add(db::LockRank::Document, "tbFAAssetManager", "RecordNumber", "7");
    QStringList order;
    for (const db::LockEntry& e : plan.entries())
        order << e.table.section('.', -1) + ":" + e.key.value(0).toString();
    EXPECT_EQ(order, (QStringList{ "tbFACAHeader:RR-1", "tbFAAssetManager:7", "tbFARecordNumber:REGISTER", "tbFACategory:101", "tbFACategory:105",
                                   "tbFAStockCardNumber:STOCKCARD", "tbFAMaster:A-1", "tbFAMaster:B-2" }));

    QStringList seen;
    conn().setStatementObserver([&](const QString& text, const QVariantList&) {
        if (text.startsWith("UPDATE"))
            seen << text.section(' ', 1, 1);
    });
    db::Transaction t(conn());
    db::takeLocks(conn(), plan);
    conn().setStatementObserver({});
    EXPECT_EQ(seen.size(), 8);
    t.rollback();

    // A register row written as a row comes after the counters; ranked by a
    // plan as the document (an acknowledgement's unit), it comes before them.
    {
        db::Transaction written(conn());
        conn().execute("UPDATE tbFAAssetManager SET isRepair = isRepair WHERE RecordNumber = ?", { "7" });
        EXPECT_THROW(posting::takeRecordNumbers(conn(), 1), db::DbError);
    }
    db::Transaction ranked(conn());
    db::takeLocks(conn(), db::LockPlan().add(db::LockRank::Document, "tbFAAssetManager", "RecordNumber", "7"));
    EXPECT_NO_THROW(posting::takeRecordNumbers(conn(), 1));
    ranked.rollback();
}

// A deadlock or serialization failure runs the action again, a bounded
// number of times by its kind; then the user is told in the program's
// words. Any other error, or one inside a caller's transaction, is the
// first error and ends the action.
TEST_F(LockPlanTest, RetryableFailuresRunTheActionAgainABoundedNumberOfTimes)
{
    const auto failing = [](db::ErrorKind kind, int failures, int& runs) {
        return [kind, failures, &runs] {
            if (++runs <= failures)
                throw db::DbError("ERROR: deadlock detected", "UPDATE x", kind, kind == db::ErrorKind::Retry ? "40P01" : "");
        };
    };
    int runs = 0;
    db::retrying(conn(), failing(db::ErrorKind::Retry, 2, runs));
    EXPECT_EQ(runs, 3);
    runs = 0;
    try {
        db::retrying(conn(), failing(db::ErrorKind::Retry, 100, runs));
        FAIL() << "spent retries were not reported";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), db::retriesSpentMessage());
        EXPECT_EQ(e.kind(), db::ErrorKind::Retry);
    }
    EXPECT_EQ(runs, db::attemptsFor(db::ErrorKind::Retry));
    runs = 0;
    EXPECT_THROW(db::retrying(conn(), failing(db::ErrorKind::Busy, 100, runs)), db::DbError);
    EXPECT_EQ(runs, db::attemptsFor(db::ErrorKind::Busy));
    runs = 0;
    EXPECT_THROW(db::retrying(conn(), failing(db::ErrorKind::Constraint, 100, runs)), db::DbError);
    EXPECT_EQ(runs, 1);
    runs = 0;
    db::Transaction outer(conn());
    EXPECT_THROW(db::retrying(conn(), failing(db::ErrorKind::Retry, 100, runs)), db::DbError);
    EXPECT_EQ(runs, 1);
}

// Two workstations locking two rows in opposite orders on the server: the
// engine ends one transaction as a deadlock, which is run again, and both
// saves are made.
TEST_F(LockPlanTest, ADeadlockOnTheServerIsRunAgainAndBothSave)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    conn().execute("CREATE TABLE tbTestPair (ID INTEGER PRIMARY KEY, N INTEGER)");
    conn().execute("INSERT INTO tbTestPair (ID, N) VALUES (1, 0), (2, 0)");
    auto a = database().openAnother();
    auto b = database().openAnother();
    std::barrier both(2);
    int attempts[2] = { 0, 0 };
    const auto r = testsupport::race(*a, *b, [&](db::Connection& c, int who) {
        db::retrying(c, [&] {
            db::Transaction t(c);
            const bool first = ++attempts[who] == 1;
            c.execute("UPDATE tbTestPair SET N = N + 1 WHERE ID = ?", { who == 0 ? 1 : 2 });
            if (first)
                both.arrive_and_wait(); // each holds its first row
            c.execute("UPDATE tbTestPair SET N = N + 1 WHERE ID = ?", { who == 0 ? 2 : 1 });
            t.commit();
        });
    });
    EXPECT_EQ(testsupport::winners(r), 2) << r[0].toStdString() << " / " << r[1].toStdString();
    // At least one was run again. On a busy server the one run again may
    // take its first row back before the other is woken, and meet it once
    // more: more runs, never more than the retry allows.
    EXPECT_GE(attempts[0] + attempts[1], 3);
    EXPECT_LE(std::max(attempts[0], attempts[1]), db::attemptsFor(db::ErrorKind::Retry));
    EXPECT_EQ(rowsOf("SELECT N FROM tbTestPair ORDER BY ID"), QStringList({ "2", "2" }));
}

} // namespace
