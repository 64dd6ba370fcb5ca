/*
 * Checks how database failures are sorted into db::ErrorKind values. Two tests feed SQLSTATE texts
 * and SQLite result codes straight to the static classifiers; the rest provoke real failures
 * through a connection and inspect the error that comes out. Those share a fixture that makes a
 * small table and turns a thrown error into a value to compare. Some checks hold for one engine
 * only and are skipped or branched on backend(), so covering them all takes a run on each.
 */
#include "db/dberror.h"
#include "support/db_fixture.h"

#include <sqlite3.h>

using testsupport::DbTest;

namespace {

// The two-character class alone does not decide the kind: 40001 is Retry but 40002 is Other, and
// 57P01 is ConnectionLost but 57014 is Timeout.
TEST(DbErrorKinds, SqlStatesByTheirClass)
{
    const struct {
        const char* state;
        db::ErrorKind kind;
    } cases[] = {
        { "08006", db::ErrorKind::ConnectionLost }, { "08001", db::ErrorKind::ConnectionLost },
        { "57P01", db::ErrorKind::ConnectionLost }, { "57P03", db::ErrorKind::ConnectionLost },
        { "40001", db::ErrorKind::Retry },          { "40P01", db::ErrorKind::Retry },
        { "40002", db::ErrorKind::Other },          { "42501", db::ErrorKind::Refused },
        { "28P01", db::ErrorKind::Refused },        { "53100", db::ErrorKind::OutOfResources },
        { "53300", db::ErrorKind::OutOfResources }, { "57014", db::ErrorKind::Timeout },
        { "55P03", db::ErrorKind::Timeout },        { "23505", db::ErrorKind::Constraint },
        { "22001", db::ErrorKind::Data },           { "22P02", db::ErrorKind::Data },
        { "42P01", db::ErrorKind::Other },          { "", db::ErrorKind::Other },
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::DbError::kindOfSqlState(QString::fromLatin1(c.state)), c.kind) << c.state;
}

// An extended SQLite code keeps its primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY.
TEST(DbErrorKinds, SqliteCodesPrimaryAndExtended)
{
    const struct {
        int code;
        db::ErrorKind kind;
    } cases[] = {
        { SQLITE_BUSY, db::ErrorKind::Busy },          { SQLITE_BUSY_SNAPSHOT, db::ErrorKind::Busy },
        { SQLITE_LOCKED, db::ErrorKind::Busy },        { SQLITE_FULL, db::ErrorKind::DiskFull },
        { SQLITE_READONLY, db::ErrorKind::ReadOnly },  { SQLITE_READONLY_DBMOVED, db::ErrorKind::ReadOnly },
        { SQLITE_IOERR_WRITE, db::ErrorKind::Storage }, { SQLITE_CORRUPT, db::ErrorKind::Storage },
        { SQLITE_NOTADB, db::ErrorKind::Storage },     { SQLITE_CONSTRAINT_UNIQUE, db::ErrorKind::Constraint },
        { SQLITE_ERROR, db::ErrorKind::Other },
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::DbError::kindOfSqliteCode(c.code), c.kind) << c.code;
    const db::DbError busy(QStringLiteral("x"), {}, db::ErrorKind::Busy);
    const db::DbError retry(QStringLiteral("x"), {}, db::ErrorKind::Retry);
    const db::DbError lost(QStringLiteral("x"), {}, db::ErrorKind::ConnectionLost);
    EXPECT_TRUE(busy.retryable());
    EXPECT_TRUE(retry.retryable());
    EXPECT_FALSE(lost.retryable());
    EXPECT_EQ(db::DbError(QStringLiteral("the program's own refusal")).kind(), db::ErrorKind::Other);
}

class ErrorKindTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The key makes a second KindID 1 fail, and "too long", eight characters, exceeds Note's
        // five.
        conn().execute("CREATE TABLE tbTestKind (KindID INTEGER PRIMARY KEY, Note VARCHAR(5))");
    }

    // Returns the caught error by value, so a derived error loses its own type here. If f throws
    // nothing, the failure is recorded without stopping the test, and a blank error goes back to
    // the caller.
    db::DbError thrownBy(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const db::DbError& e) {
            return e;
        }
        ADD_FAILURE() << "no error";
        return db::DbError(QString());
    }
};

TEST_F(ErrorKindTest, TheEnginesRefusalsCarryTheirKindAndCode)
{
    conn().execute("INSERT INTO tbTestKind (KindID, Note) VALUES (?, ?)", { 1, "a" });
    const db::DbError dup = thrownBy([&] { conn().execute("INSERT INTO tbTestKind (KindID, Note) VALUES (?, ?)", { 1, "b" }); });
    EXPECT_EQ(dup.kind(), db::ErrorKind::Constraint) << dup.message().toStdString();
    const db::DbError missing = thrownBy([&] { conn().query("SELECT NoSuchColumn FROM tbTestKind"); });
    EXPECT_EQ(missing.kind(), db::ErrorKind::Other);
    if (backend() == db::Backend::PostgreSQL) {
        EXPECT_EQ(dup.sqlState(), "23505");
        EXPECT_EQ(dup.engineCode(), 0);
        // SQLite would cast this text to 0 without complaint, so only PostgreSQL is asked.
        const db::DbError data = thrownBy([&] { conn().query("SELECT CAST(? AS INTEGER)", { "twelve" }); });
        EXPECT_EQ(data.kind(), db::ErrorKind::Data);
        EXPECT_EQ(data.sqlState(), "22P02");
    } else {
        EXPECT_EQ(dup.sqlState(), "");
        EXPECT_TRUE(dup.engineCode() == SQLITE_CONSTRAINT_PRIMARYKEY || dup.engineCode() == SQLITE_CONSTRAINT_UNIQUE)
            << dup.engineCode();
    }
    // A text over its column's length stays the program's own error, of kind Data.
    try {
        conn().execute("INSERT INTO tbTestKind (KindID, Note) VALUES (?, ?)", { 2, "too long" });
        // SQLite does not enforce VARCHAR lengths, so there the insert may succeed.
        if (backend() == db::Backend::PostgreSQL)
            ADD_FAILURE() << "no error";
    } catch (const db::TextTooLongError& e) {
        EXPECT_EQ(e.kind(), db::ErrorKind::Data);
    }
}

TEST_F(ErrorKindTest, TheDiskFullAndAReadOnlyDatabaseOnSqlite)
{
    if (backend() != db::Backend::SQLite)
        GTEST_SKIP() << "the embedded engine's codes";
    // The engine's own page limit stands for a full disk.
    const int pages = conn().scalar("PRAGMA page_count").toInt();
    // With the file capped at its present size, the inserts below can only use room left in
    // existing pages, then fail.
    conn().query(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    const db::DbError full = thrownBy([&] {
        db::Transaction t(conn());
        for (int i = 10; i < 5000; ++i)
            conn().execute("INSERT INTO tbTestKind (KindID, Note) VALUES (?, ?)", { i, "abcde" });
        t.commit();
    });
    EXPECT_EQ(full.kind(), db::ErrorKind::DiskFull) << full.message().toStdString();
    EXPECT_EQ(full.engineCode() & 0xff, SQLITE_FULL);
    // The cap lasts on this connection, so later writes could still meet a full disk without this.
    conn().query("PRAGMA max_page_count = 1073741823");

    conn().execute("PRAGMA query_only = 1");
    const db::DbError readOnly = thrownBy([&] { conn().execute("INSERT INTO tbTestKind (KindID) VALUES (?)", { 3 }); });
    conn().execute("PRAGMA query_only = 0");
    EXPECT_EQ(readOnly.kind(), db::ErrorKind::ReadOnly) << readOnly.message().toStdString();
}

TEST_F(ErrorKindTest, TimeoutsAndALostConnectionOnTheServer)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "the server's codes";
    {
        db::Transaction t(conn());
        // The limit is in milliseconds, against a five-second sleep, and SET LOCAL ends with the
        // transaction.
        conn().execute("SET LOCAL statement_timeout = 1");
        const db::DbError timeout = thrownBy([&] { conn().query("SELECT pg_sleep(5)"); });
        EXPECT_EQ(timeout.kind(), db::ErrorKind::Timeout);
        EXPECT_EQ(timeout.sqlState(), "57014");
    }
    auto other = database().openAnother();
    {
        db::Transaction t(*other);
        // Set before mine begins, so the setting outlives that transaction's rollback and needs
        // the RESET below.
        conn().execute("SET lock_timeout = 1");
        db::Transaction mine(conn());
        other->execute("INSERT INTO tbTestKind (KindID) VALUES (?)", { 7 });
        other->lockRow("tbTestKind", "KindID", 7);
        conn().execute("INSERT INTO tbTestKind (KindID) VALUES (?)", { 8 });
        // The uncommitted insert of 7 holds a ROW EXCLUSIVE lock on the table, which conflicts
        // with EXCLUSIVE. The insert of 8 did not wait, as two ROW EXCLUSIVE locks coexist.
        const db::DbError lock = thrownBy([&] { conn().execute("LOCK TABLE tbTestKind IN EXCLUSIVE MODE"); });
        EXPECT_EQ(lock.kind(), db::ErrorKind::Timeout);
        EXPECT_EQ(lock.sqlState(), "55P03");
    }
    conn().execute("RESET lock_timeout");
    // The session's own process id has to be read while it can still answer; the other connection
    // then ends it.
    const QVariant pid = conn().scalar("SELECT pg_backend_pid()");
    // The server waits until the session is gone.
    other->query("SELECT pg_terminate_backend(CAST(? AS INTEGER), 60000)", { pid });
    const db::DbError lost = thrownBy([&] { conn().query("SELECT 1"); });
    EXPECT_EQ(lost.kind(), db::ErrorKind::ConnectionLost) << lost.message().toStdString();
}

} // namespace
