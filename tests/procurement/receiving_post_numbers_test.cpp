// The numbers a receiving post hands out: each line's units take one block of
// record numbers and one block of their account's series, in line order,
// under every property-series rule; a refused post gives them all back; two
// workstations posting at once take separate, unbroken blocks.
#include "db/dberror.h"
#include "procurement/receiving/receiving_posting.h"
#include "procurement/receiving_fixture.h"
#include "server/posting_record.h"
#include "support/consistency.h"

#include <algorithm>

namespace {

// Posts receiving reports and checks the numbers that reach the asset register, the account's
// count and the posting record. SetUp leaves one stored unit and a count of 7, from which the
// expected numbers are derived; report() then writes an open report, post() claims and posts it in
// one transaction, and units() and count() read the result back. The numbering settings are
// globals, so a test that varies them sets them before it posts. The last two tests race two
// connections against each other and are skipped unless the backend is PostgreSQL.
class ReceivingPostNumbersTest : public ReceivingTest {
protected:
    void SetUp() override
    {
        ReceivingTest::SetUp();
        // The per-account rule counts on from this 7, so the first unit posted under it becomes
        // 101-2026-8.
        conn().execute("INSERT INTO tbFACategory (CategoryID, Category, PropertyCount) VALUES ('101', 'EQUIPMENT', 7)");
        // A unit numbered another way: the counter is behind it.
        conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, DateAcquired, TransDate, Posted) "
                       "VALUES ('41', '500', '1', ?, ?, 1)",
                       { QDate(2026, 3, 1), QDateTime(QDate(2026, 3, 1), QTime(9, 0)) });
        // Brings the item's own quantity into line with the one unit just stored for it.
        conn().execute("UPDATE tbFAMaster SET Quantity = 1 WHERE ItemCode = '1'");
        // These settings shape the property number: with this separator and no padding, series 8
        // is written 101-2026-8, without leading zeros.
        gAssetTagSeparator = "-";
        gPadPropertySeries = false;
        gUseClientCodeAssetPrefix = false;
        gClientName = "XYZ";
        gGeneralPropertyCount = false;
        format({ "1", "3", "6" });
    }
    // Switches every tag part off, then turns on the listed ones with their list index as
    // SEQUENCE. { "1", "3", "6" } gets sequences 0, 1 and 2 and gives numbers like 101-2026-8,
    // while { "6" } alone leaves the bare series, like 501.
    void format(const QStringList& ids)
    {
        conn().execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '0', SEQUENCE = NULL");
        for (int i = 0; i < ids.size(); ++i)
            conn().execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '1', SEQUENCE = ? WHERE ID = ?", { QString::number(i), ids[i] });
    }
    // An open report received on 12/20/2026 with one line per (item, units).
    void report(const QString& ca, const QVector<QPair<QString, int>>& lines)
    {
        conn().execute("INSERT INTO tbFACAHeader (CANum, CAStatus, PONum, DateReceived, Transdate) VALUES (?, '1', 'PO-26-00001', ?, ?)",
                       { ca, QDate(2026, 12, 20), QDateTime(QDate(2026, 12, 20), QTime(9, 0)) });
        // Line sequences carry the report number, RR-N1-1 then RR-N1-2, so they stay distinct when
        // a test writes several reports.
        int n = 0;
        for (const auto& l : lines)
            conn().callProcedure("spFA_SaveCADetail", { ca, QString("%1-%2").arg(ca).arg(++n), "", "", l.first, "1",
                                                        QString::number(l.second), "100", "0", "0", "0", "1", "0", "", "",
                                                        "PO-26-00001", "E001", "D01", "1", "", "0" });
    }
    // Takes the connection as a parameter so that a race can run it on two at once. A claim that
    // returns a status, or an exception from postReport, leaves before the commit, and nothing of
    // the attempt may remain.
    static void post(db::Connection& c, const QString& ca, bool yearly)
    {
        db::Transaction t(c);
        if (const QString status = receiving::claimForPost(c, ca); !status.isEmpty())
            throw std::runtime_error("not open: " + status.toStdString());
        receiving::postReport(c, ca, { "E001", yearly });
        t.commit();
    }
    // Gives one "record|property|series" string per unit. The cast sorts by value; as text, 100
    // would come before 42.
    QStringList units(const QString& ca)
    {
        return rowsOf("SELECT RecordNumber, PropNum, PropertySeries FROM tbFAAssetManager WHERE CANum = ? "
                      "ORDER BY CAST(RecordNumber AS INTEGER)",
                      { ca });
    }
    QString count() { return valueOf("SELECT PropertyCount FROM tbFACategory WHERE CategoryID = '101'"); }
};

TEST_F(ReceivingPostNumbersTest, EachLineTakesOneBlockOfNumbersInOrderUnderEveryRule)
{
    // Two lines of the same account, 3 and 2 units: record numbers 42-46
    // after the stored 41, the account's count 7 -> 12, the yearly series
    // (stored with every unit) 2-6 after the one unit acquired in 2026.
    struct Rule {
        const char* name;
        // yearly is handed to the post itself, while registerWide goes into the global
        // gGeneralPropertyCount.
        bool yearly, registerWide;
        const char* client;
        // numbers lists the expected property numbers of the five units in record-number order.
        QStringList format, numbers;
    };
    // For client WQS the series goes on from the stored property number 500, hence 501. The yearly
    // case has registerWide set as well, and its expected numbers show that yearly takes
    // precedence.
    const QList<Rule> rules = {
        { "per account", false, false, "XYZ", { "1", "3", "6" },
          { "101-2026-8", "101-2026-9", "101-2026-10", "101-2026-11", "101-2026-12" } },
        { "register-wide, by record number", false, true, "XYZ", { "1", "3", "6" },
          { "101-2026-42", "101-2026-43", "101-2026-44", "101-2026-45", "101-2026-46" } },
        { "register-wide, by property number", false, true, "WQS", { "6" }, { "501", "502", "503", "504", "505" } },
        { "yearly", true, true, "XYZ", { "1", "3", "6" },
          { "101-2026-2", "101-2026-3", "101-2026-4", "101-2026-5", "101-2026-6" } },
    };
    int round = 0;
    for (const Rule& rule : rules) {
        SCOPED_TRACE(rule.name);
        const QString ca = QString("RR-N%1").arg(++round);
        // Each rule starts from the same state: just unit 41 stored and the count back at 7.
        // Reports and posting records of earlier rounds can stay, because each round reads by its
        // own report number.
        conn().execute("DELETE FROM tbFAAssetManager WHERE RecordNumber <> '41'");
        // The counter is put behind the stored unit 41, so the draw has to look past the
        // register's highest number to arrive at 42 and not 1.
        conn().execute("UPDATE tbFARecordNumber SET LastNumber = 0");
        conn().execute("UPDATE tbFACategory SET PropertyCount = 7");
        gGeneralPropertyCount = rule.registerWide;
        gClientName = rule.client;
        format(rule.format);
        report(ca, { { "1", 3 }, { "3", 2 } });
        post(conn(), ca, rule.yearly);
        QStringList expected;
        // For i = 0 under the first rule this gives 42|101-2026-8|2; the last figure is the yearly
        // series, which is the same under all the rules.
        for (int i = 0; i < 5; ++i)
            expected << QString("%1|%2|%3").arg(42 + i).arg(rule.numbers[i]).arg(2 + i);
        EXPECT_EQ(units(ca), expected);
        // The count moves by the five units, 7 + 5 = 12, even where the property number is taken
        // from somewhere else.
        EXPECT_EQ(count(), "12");
        // The record: the units in the order numbered, then the account's count.
        EXPECT_EQ(rowsOf("SELECT EntryNo, Kind, KeyValue, BeforeValue, AfterValue FROM tbFACAPostingRecord WHERE CANum = ? "
                         "ORDER BY EntryNo",
                         { ca }),
                  QStringList({ "1|ASSET|42|<null>|" + rule.numbers[0], "2|ASSET|43|<null>|" + rule.numbers[1], "3|ASSET|44|<null>|" + rule.numbers[2],
                                "4|ASSET|45|<null>|" + rule.numbers[3], "5|ASSET|46|<null>|" + rule.numbers[4], "6|PROPCOUNT|101|7|12" }));
    }
}

TEST_F(ReceivingPostNumbersTest, ARefusedPostGivesEveryNumberBackAndTheNextPostTakesThemInOrder)
{
    // The second line's item has no account: refused after the first line drew its numbers.
    conn().execute("INSERT INTO tbFAMaster (ItemCode, Item, ItemType, Active, UnitCost) VALUES ('4', 'STRETCHER', '1', 1, 10)");
    report("RR-N1", { { "1", 3 }, { "4", 2 } });
    try {
        post(conn(), "RR-N1", false);
        FAIL() << "posted an item without account";
    } catch (const receiving::PostRefused& e) {
        EXPECT_EQ(e.message(), "Account code not found.Item:4");
    }
    // Just the unit from SetUp is left: what the first line had written went with the uncommitted
    // transaction.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager"), "1");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFACAPostingRecord"), "0");
    EXPECT_EQ(count(), "7");

    conn().execute("UPDATE tbFAMaster SET AcctCode = '101' WHERE ItemCode = '4'");
    // The same report can be posted now, so the refusal undid its claim too, and the numbers start
    // at 42 and 8 as if nothing had been drawn.
    post(conn(), "RR-N1", false);
    EXPECT_EQ(units("RR-N1"), QStringList({ "42|101-2026-8|2", "43|101-2026-9|3", "44|101-2026-10|4", "45|101-2026-11|5",
                                            "46|101-2026-12|6" }));
    EXPECT_EQ(count(), "12");
    EXPECT_EQ(testsupport::disagreements(conn()), QStringList());
}

TEST_F(ReceivingPostNumbersTest, TheRecordNumberDrawTakesACountOfOneOrMore)
{
    {
        db::Transaction t(conn());
        // The call returns the last number of the block: after 41, three numbers are 42 to 44.
        // Without an argument it takes one, 45.
        EXPECT_EQ(conn().callProcedure("spFA_TakeRecordNumber", { 3 }).field("RecordNumber").text(), "44");
        EXPECT_EQ(conn().callProcedure("spFA_TakeRecordNumber").field("RecordNumber").text(), "45");
        t.commit();
    }
    // Each refused count runs in its own transaction, since PostgreSQL accepts no further
    // statements in one that has failed.
    for (const QVariant& refused : { QVariant(0), QVariant(-2), QVariant("x") }) {
        db::Transaction t(conn());
        EXPECT_THROW(conn().callProcedure("spFA_TakeRecordNumber", { refused }), db::DbError) << refused.toString().toStdString();
    }
    EXPECT_EQ(valueOf("SELECT LastNumber FROM tbFARecordNumber WHERE CounterID = 'REGISTER'"), "45");
}

TEST_F(ReceivingPostNumbersTest, TwoWorkstationsPostingAtOnceTakeSeparateUnbrokenBlocks)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto a = database().openAnother();
    auto b = database().openAnother();
    // Follows the account's count: it starts at SetUp's 7 and grows by 3 + 2 + 4 = 9 a round, so
    // it is 16 after the first.
    qint64 taken = 7;
    for (int round = 0; round < 10; ++round) {
        const QString reports[2] = { QString("RR-W%1-0").arg(round), QString("RR-W%1-1").arg(round) };
        report(reports[0], { { "1", 3 }, { "3", 2 } });
        // Item 3 is in both reports, so the two posts compete for the same item as well as the
        // same account.
        report(reports[1], { { "3", 4 } });
        const auto r = testsupport::race(*a, *b, [&](db::Connection& c, int who) { post(c, reports[who], false); });
        ASSERT_EQ(testsupport::winners(r), 2) << r[0].toStdString() << " / " << r[1].toStdString();
        for (const QString& ca : reports) {
            const QStringList numbers = rowsOf("SELECT RecordNumber FROM tbFAAssetManager WHERE CANum = ? "
                                               "ORDER BY CAST(RecordNumber AS INTEGER)",
                                               { ca });
            ASSERT_FALSE(numbers.isEmpty());
            // A block without gaps has last - first + 1 equal to its size, as 42 to 46 is five
            // numbers; numbers mixed with the other post's would span more.
            EXPECT_EQ(numbers.last().toLongLong() - numbers.first().toLongLong() + 1, numbers.size()) << ca.toStdString();
        }
        taken += 9;
        EXPECT_EQ(count(), QString::number(taken));
        ASSERT_EQ(testsupport::disagreements(conn()), QStringList()) << "round " << round;
    }
    // Over all the rounds no property number was given twice, the stored 500 included.
    EXPECT_EQ(valueOf("SELECT COUNT(DISTINCT PropNum) FROM tbFAAssetManager"), valueOf("SELECT COUNT(*) FROM tbFAAssetManager"));
}

// Two posts writing the record of one key at once number its entries one
// after the other, never twice.
TEST_F(ReceivingPostNumbersTest, TwoWritersOfOneRecordNumberItsEntriesOnce)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto a = database().openAnother();
    auto b = database().openAnother();
    for (int round = 0; round < 10; ++round) {
        // A new key each round lets the entry numbers start from 1 again.
        const QString key = QString("RR-K%1").arg(round);
        const auto r = testsupport::race(*a, *b, [&](db::Connection& c, int who) {
            db::Transaction t(c);
            postingrecord::Writer record(c, key);
            // The key value names the writer and its step, so 0-2 is the third entry of writer 0;
            // the order check below relies on it.
            for (int i = 0; i < 3; ++i)
                record.add("ASSET", QString("%1-%2").arg(who).arg(i), QString(), QVariant(), QString::number(i));
            record.flush();
            t.commit();
        });
        ASSERT_EQ(testsupport::winners(r), 2) << r[0].toStdString() << " / " << r[1].toStdString();
        const QStringList entries = rowsOf("SELECT EntryNo, KeyValue FROM tbFACAPostingRecord WHERE CANum = ? ORDER BY EntryNo", { key });
        ASSERT_EQ(entries.size(), 6) << "round " << round;
        // 1-3 of the one that came first, 4-6 of the other, each in its own order.
        const QString first = entries[0].section('|', 1).left(1);
        const QString second = first == "0" ? "1" : "0";
        EXPECT_EQ(entries, QStringList({ "1|" + first + "-0", "2|" + first + "-1", "3|" + first + "-2", "4|" + second + "-0",
                                         "5|" + second + "-1", "6|" + second + "-2" }))
            << "round " << round;
    }
}

} // namespace
