// Two workstations acknowledging at once: one unit is posted once, and a unit
// posted while the month's depreciation is generated gets its month's row.
#include "assets/acknowledgement_fixture.h"
#include "assets/posting/posting_data.h"
#include "foundation/clsAssetManager.h"
#include "foundation/numberseries.h"
#include "reports/report_data.h"
#include "support/consistency.h"

#include <mutex>

using namespace testsupport;

namespace {

// The two-workstation races run this many rounds with a fresh unit in each, because which side
// gets in first depends on timing and one round would show just one order of events.
constexpr int kRounds = 25;
constexpr int kClerks = 8;

// Starts from a register without units, so that an empty list from disagreements() is the right
// expectation after any step. Tests add a unit with pendingUnit() and acknowledge it with post(),
// on whichever connection plays the workstation.
class PostingRaceTest : public AcknowledgementTest {
protected:
    void SetUp() override
    {
        AcknowledgementTest::SetUp();
        // A register that agrees with itself: no posted units yet.
        conn().execute("DELETE FROM tbFAAssetManager");
        conn().execute("DELETE FROM tbFAMasterDepartment");
        conn().execute("DELETE FROM tbFAMemoReceipt");
        // The master quantity counts posted units, so it has to go to 0 along with the rows
        // removed above. A count left over here would appear as a disagreement and shift the
        // totals of 1 and 25 expected later.
        conn().execute("UPDATE tbFAMaster SET Quantity = 0");
        // A fixed time later than the months generated below, the last of which is February 2024,
        // so the outcome does not depend on the day the test runs.
        conn().setClockOverride(QDateTime(QDate(2030, 1, 15), QTime(9, 0)));
    }
    // A unit received and waiting for its acknowledgement.
    void pendingUnit(int record)
    {
        // Posted is 0 and PropNum stays null, which is what a unit waiting for acknowledgement
        // looks like. The acquisition date of March 2021 starts its schedule before the periods
        // from 202201 on that the depreciation test generates.
        conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, CANum, PONum, RIVNum, ItemID, Quantity, Cancelled, Posted, "
                       "DeptID, EmpID, SupplierID, UnitCost, DateAcquired, SalvageValue, IVNum) VALUES (?, 'CA-001', 'PO-5', "
                       "'RIV-3', '100', 1, 0, 0, '0203', 'E1', 'S1', 100000, '2021-03-15', 1000, 'IV-7')",
                       { QString::number(record) });
    }
    // Acknowledges a unit in a transaction of its own. When postAsset() throws, the commit is not
    // reached and the exception passes to the caller, which is how race() gets a loser's message.
    // The user is stored as PostedBy and named in a later refusal.
    static void post(db::Connection& c, const QString& record, const QString& propNum, const QString& user)
    {
        posting::AssetEntry e = receivedEntry(record, propNum);
        e.employeeCode = user;
        db::Transaction t(c);
        posting::postAsset(c, e);
        t.commit();
    }
};

TEST_F(PostingRaceTest, AUnitPostedByOneIsRefusedToTheOther)
{
    pendingUnit(1001);
    post(conn(), "1001", "1061-2021-0001", "E1");
    try {
        // The second number is free, so a duplicate number cannot be the reason for the refusal:
        // it has to come from the unit already being posted.
        post(conn(), "1001", "1061-2021-0002", "E2");
        FAIL() << "posted twice";
    } catch (const posting::AlreadyPosted& e) {
        EXPECT_EQ(e.message, "This item (record number 1001) was already posted by E1 with property number 1061-2021-0001. "
                             "Nothing was saved.");
    }
    EXPECT_EQ(rowsOf("SELECT PropNum, Posted, PostedBy FROM tbFAAssetManager WHERE RecordNumber = '1001'"),
              QStringList({ "1061-2021-0001|1|E1" }));
    EXPECT_EQ(valueOf("SELECT Quantity FROM tbFAMaster WHERE ItemCode = '100'"), "1");
    EXPECT_EQ(disagreements(conn()), QStringList());
    // The edit of a posted unit still saves; an edit of a pending one does not post it.
    posting::AssetEntry edit = receivedEntry("1001", "1061-2021-0001");
    // EDIT mode takes the other path through the save: it expects a posted row and leaves the
    // item's count alone.
    edit.mode = "EDIT";
    edit.location = "ROOM 2";
    posting::saveAssetRecord(conn(), edit);
    EXPECT_EQ(valueOf("SELECT Location FROM tbFAAssetManager WHERE RecordNumber = '1001'"), "ROOM 2");
    pendingUnit(1002);
    posting::AssetEntry pending = receivedEntry("1002", "1061-2021-0003");
    pending.mode = "EDIT";
    // The same mode on a unit still waiting must fail, otherwise an edit would be a way to give it
    // a number without the counts and schedule of a posting.
    EXPECT_THROW(posting::saveAssetRecord(conn(), pending), db::DbError);
    EXPECT_EQ(valueOf("SELECT COALESCE(Posted, 0) FROM tbFAAssetManager WHERE RecordNumber = '1002'"), "0");
}

TEST_F(PostingRaceTest, TwoWorkstationsAcknowledgingOneUnit)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    // The contenders need connections of their own, since two transactions on one connection would
    // not compete for locks. conn() stays outside the race for preparing and checking.
    auto a = database().openAnother();
    auto b = database().openAnother();
    for (int round = 0; round < kRounds; ++round) {
        const QString record = QString::number(2000 + round);
        pendingUnit(record.toInt());
        // Both numbers are new and differ, for example 1061-2021-A0 and 1061-2021-B0, so the two
        // sides compete for the unit and not for a number.
        const QString numbers[2] = { QString("1061-2021-A%1").arg(round), QString("1061-2021-B%1").arg(round) };
        const auto r = race(*a, *b, [&](db::Connection& c, int who) { post(c, record, numbers[who], who ? "E2" : "E1"); });
        // An empty string in r means that side succeeded. The test stops here on any other count,
        // because the lines below work out winner and loser on the assumption that there is one of
        // each.
        ASSERT_EQ(winners(r), 1) << r[0].toStdString() << " / " << r[1].toStdString();
        const int winner = r[0].isEmpty() ? 0 : 1;
        EXPECT_TRUE(r[1 - winner].contains(QString("already posted by %1 with property number %2")
                                               .arg(winner ? "E2" : "E1", numbers[winner])))
            << r[1 - winner].toStdString();
        EXPECT_EQ(valueOf("SELECT PropNum FROM tbFAAssetManager WHERE RecordNumber = ?", { record }), numbers[winner]);
        ASSERT_EQ(disagreements(conn()), QStringList()) << "round " << round;
    }
    EXPECT_EQ(valueOf("SELECT Quantity FROM tbFAMaster WHERE ItemCode = '100'"), QString::number(kRounds));
}

TEST_F(PostingRaceTest, AUnitPostedDuringTheDepreciationRunKeepsItsMonth)
{
    // In turn on either engine: the run, then a posting that catches up.
    pendingUnit(1000);
    // Gives the run a posted unit to generate a row for; unit 1001 is still waiting at that moment
    // and is left out.
    post(conn(), "1000", "1061-2021-0000", "E1");
    pendingUnit(1001);
    {
        db::Transaction t(conn());
        ASSERT_TRUE(reports::generateDepreciationIfMissing(conn(), "202201"));
        t.commit();
    }
    // January 2022 was generated before this unit was posted, so its row for that month has to be
    // written by the posting itself.
    post(conn(), "1001", "1061-2021-0001", "E1");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFADepreciationLogs WHERE RecordNumber = '1001'"), "1");
    EXPECT_EQ(disagreements(conn()), QStringList());
    if (backend() != db::Backend::PostgreSQL)
        return;
    auto a = database().openAnother();
    auto b = database().openAnother();
    // SetUp() set the clock on conn(), so the two new connections are given the same time
    // themselves.
    a->setClockOverride(QDateTime(QDate(2030, 1, 15), QTime(9, 0)));
    b->setClockOverride(QDateTime(QDate(2030, 1, 15), QTime(9, 0)));
    for (int round = 0; round < kRounds; ++round) {
        const QString record = QString::number(3000 + round);
        // A new month per round, from 202202 in round 0 to 202402 in round 24, so there is a run
        // to generate every time.
        const QString period = QDate(2022, 2, 1).addMonths(round).toString("yyyyMM");
        pendingUnit(record.toInt());
        const auto r = race(*a, *b, [&](db::Connection& c, int who) {
            if (who == 0) {
                db::Transaction t(c);
                reports::generateDepreciationIfMissing(c, period);
                t.commit();
            } else {
                post(c, record, "1061-2021-R" + record, "E2");
            }
        });
        // Both sides must succeed. If the run commits first the posting adds the month's row; if
        // the posting commits first the run finds the unit.
        ASSERT_EQ(winners(r), 2) << r[0].toStdString() << " / " << r[1].toStdString();
        // A count of 0 would mean that each side left the row to the other, 2 that both wrote it.
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFADepreciationLogs WHERE RecordNumber = ? AND period = ?", { record, period }),
                  "1")
            << "round " << round;
        ASSERT_EQ(disagreements(conn()), QStringList()) << "round " << round;
    }
}

// Eight clerks typing in units at once, each shown the account's next
// property number before saving: every save goes through, a proposal taken
// meanwhile is drawn again in the saving transaction (the count the save
// takes is the number's series), and no number is given twice.
TEST_F(PostingRaceTest, EightClerksSavingProposedPropertyNumbersAllSucceed)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "many writers at once need the server engine";
    // owned keeps the connections open for the whole test; clerks borrows plain pointers to them
    // in the form raceAll() takes.
    std::vector<std::unique_ptr<db::Connection>> owned;
    std::vector<db::Connection*> clerks;
    for (int i = 0; i < kClerks; ++i) {
        owned.push_back(database().openAnother());
        clerks.push_back(owned.back().get());
    }
    const QString account = "1061";
    // The number the acknowledgement window shows for the account's next count.
    const auto numberFor = [&](db::Connection& c, std::int64_t series) {
        // Used both to propose a number and to check the count taken by the save, so the two are
        // composed by the same rules and can be compared as text.
        return clsAssetManager::ComposeItemTag(clsAssetManager::ReadPropertyTagFormat(c), account, "0203", "03/15/2021",
                                               clsAssetManager::AccountSeriesText(series), "100");
    };
    const auto propose = [&](db::Connection& c) {
        bool found = false;
        const std::int64_t next = numberseries::proposeAccountSeries(c, account, found);
        return numberFor(c, next);
    };
    const qint64 countBefore = valueOf("SELECT COALESCE(PropertyCount, 0) FROM tbFACategory WHERE CategoryID = '1061'").toLongLong();
    int redrawn = 0;
    std::mutex redrawnLock;
    for (int round = 0; round < 5; ++round) {
        // Every clerk has generated a number before any of them saves: all
        // were shown the same one.
        QStringList shown;
        for (db::Connection* c : clerks)
            shown << propose(*c);
        const QStringList r = raceAll(clerks, [&](db::Connection& c, int who) {
            posting::AssetEntry e = receivedEntry(QString(), shown[who]);
            e.manual = true;
            e.employeeCode = QString("E%1").arg(who);
            // The redraw reads through the clerk's own connection and therefore inside the
            // transaction that is saving.
            e.redrawPropertyNumber = [&] { return propose(c); };
            db::Transaction t(c);
            posting::postAsset(c, e, [&] {
                // The window's series step: the account's count is taken,
                // and it must be the series of the number saved.
                bool found = false;
                const std::int64_t taken = numberseries::moveAccountSeries(c, account, 1, found);
                // By now e.propertyNumber may hold a redrawn number. A count that does not match
                // it throws, which undoes this save and puts the text in the clerk's result.
                if (!found || numberFor(c, taken) != e.propertyNumber.trimmed())
                    throw db::DbError(QString("count %1 taken for %2").arg(taken).arg(e.propertyNumber));
            });
            t.commit();
            if (!e.redrawnFrom.isEmpty()) {
                // The clerks run at the same time and share this counter.
                std::lock_guard<std::mutex> hold(redrawnLock);
                ++redrawn;
            }
        });
        // Eight empty strings: no clerk got an error.
        ASSERT_EQ(r, QStringList(QList<QString>(kClerks))) << "round " << round << ": " << r.join(" / ").toStdString();
        ASSERT_EQ(disagreements(conn()), QStringList()) << "round " << round;
    }
    const QString saved = QString::number(5 * kClerks);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE Posted = 1 AND PropNum IS NOT NULL"), saved);
    EXPECT_EQ(valueOf("SELECT COUNT(DISTINCT PropNum) FROM tbFAAssetManager WHERE PropNum IS NOT NULL"), saved);
    EXPECT_EQ(valueOf("SELECT PropertyCount FROM tbFACategory WHERE CategoryID = '1061'").toLongLong(), countBefore + 5 * kClerks);
    // With 8 clerks shown one number, 1 keeps it and 7 draw again, so 5 rounds give 35.
    EXPECT_EQ(redrawn, 5 * (kClerks - 1)) << "one proposal per round is saved as shown, the others are drawn again";
}

} // namespace
