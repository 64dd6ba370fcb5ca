// The register's record numbers and the duplicate property-number test.
#include "assets/posting/register_data.h"
#include "support/db_fixture.h"

#include <QSet>
#include <future>

namespace {

class RegisterNumbersTest : public testsupport::DbTest {
protected:
    void addRow(const QString& record, const QString& propNum = {})
    {
        conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum) VALUES (?, ?)",
                       { record, propNum.isEmpty() ? QVariant() : QVariant(propNum) });
    }
};

// Rows numbered some other way (before the counter, or by hand) are never
// numbered again, and the order is numeric, not the text's.
TEST_F(RegisterNumbersTest, NextNumberIsAboveTheHighestStoredNumber)
{
    struct Case { QStringList stored; qint64 next; };
    const QList<Case> cases{ { {}, 1 }, { { "41" }, 42 }, { { "41", "100" }, 101 }, { { "9", "41" }, 42 } };
    for (const Case& k : cases) {
        conn().execute("DELETE FROM tbFAAssetManager");
        conn().execute("UPDATE tbFARecordNumber SET LastNumber = 0");
        for (const QString& r : k.stored)
            addRow(r);
        db::Transaction t(conn());
        EXPECT_EQ(posting::takeRecordNumber(conn()), k.next) << k.stored.join(',').toStdString();
        t.commit();
    }
    // The counter moves on without a row being stored; a row stored past it
    // by another writer moves it on again.
    EXPECT_EQ(posting::takeRecordNumber(conn()), 43);
    addRow("5000000000");
    EXPECT_EQ(posting::takeRecordNumber(conn()), 5000000001LL);
    // A number given back by a rollback leaves a gap, never a repeat.
    {
        db::Transaction t(conn());
        EXPECT_EQ(posting::takeRecordNumber(conn()), 5000000002LL);
    }
    EXPECT_EQ(posting::takeRecordNumber(conn()), 5000000002LL);
}

TEST_F(RegisterNumbersTest, TwoWorkstationsNeverDrawTheSameNumber)
{
    const int perWorker = backend() == db::Backend::PostgreSQL ? 300 : 60;
    addRow("41");
    auto worker = [&]() {
        QStringList drawn;
        auto c = database().openAnother();
        for (int i = 0; i < perWorker; ++i) {
            c->beginTrans();
            const qint64 n = posting::takeRecordNumber(*c);
            c->execute("INSERT INTO tbFAAssetManager (RecordNumber, Posted) VALUES (?, 0)", { QString::number(n) });
            c->commitTrans();
            drawn << QString::number(n);
        }
        return drawn;
    };
    auto a = std::async(std::launch::async, worker);
    auto b = std::async(std::launch::async, worker);
    QStringList all;
    ASSERT_NO_THROW(all = a.get());
    ASSERT_NO_THROW(all += b.get());
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 2 * perWorker);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager"), QString::number(2 * perWorker + 1));
    EXPECT_EQ(posting::takeRecordNumber(conn()), 42 + 2 * perWorker);
}

// On a register of 100,000 rows the draw still levels the counter with the
// highest number stored; what a draw costs there is measured by the register
// benchmark (BM_RecordNumberDraw).
TEST_F(RegisterNumbersTest, DrawOnALargeRegisterFollowsItsHighestNumber)
{
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, Posted) "
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                   "SELECT CAST(i AS VARCHAR(20)), 1 FROM n");
    conn().execute("UPDATE tbFARecordNumber SET LastNumber = 0");
    qint64 last = 0;
    for (int i = 0; i < 100; ++i)
        last = posting::takeRecordNumber(conn());
    EXPECT_EQ(last, 100100);
}

TEST_F(RegisterNumbersTest, DuplicatePropertyNumberIsAnotherRowsNumber)
{
    addRow("1", "1061-2023-0042");
    addRow("2");
    EXPECT_TRUE(posting::propertyNumberTaken(conn(), " 1061-2023-0042 ", "2"));
    EXPECT_FALSE(posting::propertyNumberTaken(conn(), "1061-2023-0042", "1")); // its own row
    EXPECT_FALSE(posting::propertyNumberTaken(conn(), "1061-2023-0043", "2"));
    EXPECT_FALSE(posting::propertyNumberTaken(conn(), "  ", "2"));
}

} // namespace
