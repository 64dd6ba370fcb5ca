// Two workstations on one PostgreSQL server: one post of a report, one
// receipt of an order line.
#include "procurement/receiving/receiving_data.h"
#include "procurement/receiving/receiving_posting.h"
#include "procurement/receiving/receiving_totals.h"
#include "foundation/numberseries.h"
#include "procurement/orders/order_data.h"
#include "procurement/receiving_fixture.h"
#include "support/consistency.h"
#include "support/workstation.h"

#include <algorithm>

namespace {

class ReceivingConcurrencyTest : public ReceivingTest {
protected:
    void SetUp() override
    {
        ReceivingTest::SetUp();
        conn().execute("INSERT INTO tbFACategory (CategoryID, Category, PropertyCount) VALUES ('101', 'EQUIPMENT', 0)");
        conn().callProcedure("spFA_SaveCAHeader", { "RR-26-00001", "12/21/2026", "INV-1", "12/21/2026", "DR-1", "12/21/2026",
                                                    "PO-26-00001", "0", "0", "0", "E001", "", "1", "", "12/21/2026",
                                                    "12/21/2026", "12/21/2026", "E001", "0", "S01", "0", "0", "0", "", "0",
                                                    "", "1" });
        conn().callProcedure("spFA_SaveCADetail", { "RR-26-00001", "1", "2026001", "", "1", "1", "10", "100", "0", "0", "0",
                                                    "1", "0", "", "", "PO-26-00001", "E001", "D01", "1", "", "0" });
    }
};

TEST_F(ReceivingConcurrencyTest, TwoWorkstationsPostingOneReportPostItOnce)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto other = database().openAnother();
    // An empty string means the claim was granted, so the starting value has to be something else
    // to tell a granted claim from one that did not run.
    QString otherStatus = "unset";
    {
        db::Transaction t(conn());
        ASSERT_EQ(receiving::claimForPost(conn(), "RR-26-00001"), "");
        testsupport::OtherWorkstation second(*other, conn(), [&] {
            db::Transaction t2(*other);
            otherStatus = receiving::claimForPost(*other, "RR-26-00001"); // waits for the first
            t2.rollback();
        });
        // Waiting here until the second connection is really blocked makes the overlap certain.
        // Without it the second claim could start after the commit, and the test would pass
        // without two claims ever meeting.
        EXPECT_TRUE(second.waitUntilBlocked()) << "the second claim waits for the first";
        receiving::postReport(conn(), "RR-26-00001", { "E001", false });
        // The commit has to come before the join: the second workstation waits for this
        // transaction, so joining first would leave both waiting forever.
        t.commit();
        second.join();
    }
    // Once released, the second claim reads the status that the first post committed and is turned
    // away with it instead of getting the empty string.
    EXPECT_EQ(otherStatus, "3");
    // One asset row per unit received: 10 for a single post, where a second post would have made
    // 20. The category's counter starts at 0 and must show the same 10.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE CANum = 'RR-26-00001'"), "10");
    EXPECT_EQ(valueOf("SELECT PropertyCount FROM tbFACategory WHERE CategoryID = '101'"), "10");
}

TEST_F(ReceivingConcurrencyTest, TwoWorkstationsTakingOneOrderLineOneWins)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto other = database().openAnother();
    // Starts as true so that the false expected below can only come from a claim that ran and was
    // refused.
    bool otherTook = true;
    {
        db::Transaction t(conn());
        // The first report holds the whole line (10 of 10).
        ASSERT_EQ(receiving::claimOrderLine(conn(), "2026001", "RR-26-00001").state, receiving::OrderLineClaim::Claimed);
        testsupport::OtherWorkstation second(*other, conn(), [&] {
            db::Transaction t2(*other);
            // The rival report needs a header of its own to make a claim. It is inserted in the
            // transaction that is rolled back, so it does not outlive the test's second
            // workstation.
            other->execute("INSERT INTO tbFACAHeader (CANum, CAStatus, PONum) VALUES ('RR-26-00002', '1', 'PO-26-00001')");
            otherTook = receiving::claimOrderLine(*other, "2026001", "RR-26-00002").state ==
                        receiving::OrderLineClaim::Claimed; // waits for the first
            t2.rollback();
        });
        EXPECT_TRUE(second.waitUntilBlocked()) << "the second claim waits for the first";
        t.commit();
        second.join();
    }
    EXPECT_FALSE(otherTook);
    EXPECT_EQ(valueOf("SELECT IsWithCA FROM tbFAPODetail WHERE POSequence = '2026001'"), "1");
}

// One workstation's receipt of an order line as the receiving save makes
// it: the save's lock plan, the report's number drawn from the RECEIVE
// series, the header, a line with its sequence drawn, the order line
// claimed, committed; refused when more is received than is owed.
QString receive(db::Connection& c, const QString& poSequence, int quantity, const QString& order = "PO-26-00001")
{
    // Number, header, line and claim share one transaction. The refusals below throw before the
    // commit, and the callers count on nothing of a refused receipt staying behind.
    db::Transaction t(c);
    // Locks come before the number is drawn and before the first write, so that competing saves
    // queue here and not halfway through their work.
    receiving::lockForSave(c, true, {}, order);
    const QString ca = "RR-" + numberseries::takeDocumentSeries(c, "RECEIVE").text;
    receiving::saveHeader(c, true,
                          { ca, "12/21/2026", "INV-1", "12/21/2026", "DR-1", "12/21/2026", order, "0", "0", "0", "E001", "",
                            "1", "", "12/21/2026", "12/21/2026", "12/21/2026", "E001", "0", "S01", "0", "0", "0", "", "0", "",
                            "1" });
    // The line's sequence as the save draws it: the year, then the counter's next value.
    const QString sequence = "2026" + QString::number(numberseries::nextLineCounter(c, "CASequence"));
    // The line is saved ahead of the claim because claimOrderLine is given no quantity: it can
    // only weigh this receipt against the order by finding the line already stored.
    receiving::saveLine(c, { ca, sequence, poSequence, "", "1", "1", QString::number(quantity), "100", "0", "0", "0", "1", "0", "",
                             "", order, "E001", "D01", "1", "", "0" });
    const receiving::OrderLineClaim claim = receiving::claimOrderLine(c, poSequence, ca);
    // The amount still owed goes into the exception text, which lets a test check the figure as
    // well as the refusal: 5 offered against 10 ordered and 7 received gives "owed 3".
    if (claim.state == receiving::OrderLineClaim::OverOwed)
        throw std::runtime_error(QString("owed %1").arg(receiving::plainAmount(claim.owed)).toStdString());
    // Covers the remaining refusals, such as an order that was unposted before this receipt
    // reached its line.
    if (claim.state != receiving::OrderLineClaim::Claimed)
        throw std::runtime_error("closed");
    t.commit();
    return ca;
}

TEST_F(ReceivingConcurrencyTest, AReceiptTakesNoMoreThanIsStillOwed)
{
    // 10 ordered, 7 received (RR-26-00001 holds 10 but is cancelled; a
    // report of 7 is live): a list read before that offers 5 still.
    conn().execute("UPDATE tbFACAHeader SET CAStatus = '2' WHERE CANum = 'RR-26-00001'");
    // The cancelled report's 10 units no longer count, so this receipt fits and leaves 10 - 7 = 3
    // owed.
    receive(conn(), "2026001", 7);
    try {
        receive(conn(), "2026001", 5);
        FAIL() << "received beyond the order";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "owed 3");
    }
    // Exactly the remainder is accepted, which also shows that the refused 5 left nothing stored.
    // After it 7 + 3 = 10 and even a single unit is too many.
    receive(conn(), "2026001", 3);
    EXPECT_THROW(receive(conn(), "2026001", 1), std::runtime_error); // nothing owed
    EXPECT_EQ(testsupport::disagreements(conn()), QStringList());
}

TEST_F(ReceivingConcurrencyTest, TwoWorkstationsReceivingTheLastUnitsOwed)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto a = database().openAnother();
    auto b = database().openAnother();
    for (int round = 0; round < 25; ++round) {
        // Each round gets an order line of its own, round 7 using "2027007", so that what one
        // round received cannot affect the next.
        const QString sequence = QString("2027%1").arg(round, 3, 10, QChar('0'));
        // 5 ordered; both read "5 owed" and receive 3.
        line("PO-26-00001", sequence.toLatin1().constData(), "1", "5", "100", 0, "0", "D01", QString(), "", "0");
        // The race gives back one text per side, empty for a side that finished and the
        // exception's message for one that threw.
        const auto r = testsupport::race(*a, *b, [&](db::Connection& c, int) { receive(c, sequence, 3); });
        ASSERT_EQ(testsupport::winners(r), 1) << r[0].toStdString() << " / " << r[1].toStdString();
        // Joining the two texts works whichever side wins, since the winner's is empty. The loser
        // sees 5 - 3 = 2 still owed, not the 5 that both started from.
        EXPECT_EQ(r[0] + r[1], "owed 2");
        ASSERT_EQ(testsupport::disagreements(conn()), QStringList()) << "round " << round;
    }
}

// The yearly property series over New Year: a delivery received on 12/31 and
// posted after midnight continues the series of the year its number shows.
class YearlySeriesTest : public ReceivingConcurrencyTest {
protected:
    void SetUp() override
    {
        ReceivingConcurrencyTest::SetUp();
        gAssetTagSeparator = "-";
        gPadPropertySeries = false;
        gUseClientCodeAssetPrefix = false;
        // Every part of the property tag is switched off first, then three are switched on in
        // positions 0, 1 and 2. With the "-" separator and no padding the numbers have three
        // parts, as in 101-2026-4.
        conn().execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '0', SEQUENCE = NULL");
        conn().execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '1', SEQUENCE = '0' WHERE ID = '1'");
        conn().execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '1', SEQUENCE = '1' WHERE ID = '3'");
        conn().execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '1', SEQUENCE = '2' WHERE ID = '6'");
        // Three units of the old year are numbered already.
        for (int i = 1; i <= 3; ++i)
            conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, DateAcquired, TransDate, Posted) "
                           "VALUES (?, ?, '1', ?, ?, 1)",
                           { QString::number(900 + i), QString("101-2026-%1").arg(i), QDate(2026, 12, i),
                             QDateTime(QDate(2026, 12, i), QTime(9, 0)) });
        // Keeps the item's stored quantity in step with the three register rows just inserted.
        conn().execute("UPDATE tbFAMaster SET Quantity = 3 WHERE ItemCode = '1'");
    }
    // A report of one unit received at 12/31/2026 23:59:59.
    void lateDelivery(const QString& ca, const QString& poSequence)
    {
        // The header is inserted directly so that both of its dates can be put on the last day of
        // 2026, whatever the connection's clock says.
        conn().execute("INSERT INTO tbFACAHeader (CANum, CAStatus, PONum, DateReceived, Transdate) VALUES (?, '1', 'PO-26-00001', ?, ?)",
                       { ca, QDate(2026, 12, 31), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)) });
        conn().callProcedure("spFA_SaveCADetail", { ca, ca + "-1", poSequence, "", "1", "1", "1", "100", "0", "0", "0", "1", "0", "",
                                                    "", "PO-26-00001", "E001", "D01", "1", "", "0" });
    }
    static void postAfterMidnight(db::Connection& c, const QString& ca)
    {
        // The override belongs to one connection, so each racing workstation has to set its own
        // before it posts.
        c.setClockOverride(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 5)));
        db::Transaction t(c);
        if (receiving::claimForPost(c, ca) != "")
            throw std::runtime_error("not open");
        receiving::postReport(c, ca, { "E001", true });
        t.commit();
    }
};

TEST_F(YearlySeriesTest, ADecemberDeliveryPostedInJanuaryTakesItsYearsNextNumber)
{
    lateDelivery("RR-26-00002", "2026004");
    postAfterMidnight(conn(), "RR-26-00002");
    // Numbers 1 to 3 of 2026 are taken, so this unit gets 4 although the clock already shows 2027.
    EXPECT_EQ(valueOf("SELECT PropNum FROM tbFAAssetManager WHERE CANum = 'RR-26-00002'"), "101-2026-4");
    // A unit acquired in the new year starts the new year's series.
    lateDelivery("RR-26-00003", "2026005");
    // Only DateReceived moves to the new year; the clock is the same as for the post before. The
    // year in the number therefore follows the date received and not the moment of posting.
    conn().execute("UPDATE tbFACAHeader SET DateReceived = ? WHERE CANum = 'RR-26-00003'", { QDate(2027, 1, 1) });
    postAfterMidnight(conn(), "RR-26-00003");
    EXPECT_EQ(valueOf("SELECT PropNum FROM tbFAAssetManager WHERE CANum = 'RR-26-00003'"), "101-2027-1");
}

TEST_F(YearlySeriesTest, TwoWorkstationsPostingDecemberDeliveriesAfterMidnight)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto a = database().openAnother();
    auto b = database().openAnother();
    int next = 4;
    for (int round = 0; round < 25; ++round) {
        QString reports[2];
        for (int who = 0; who < 2; ++who) {
            // The sequence joins the round, padded to three digits, and the side: round 7, side 1
            // gives "20280071". No two deliveries share an order line.
            const QString sequence = QString("2028%1%2").arg(round, 3, 10, QChar('0')).arg(who);
            line("PO-26-00001", sequence.toLatin1().constData(), "1", "1", "100", 0, "0", "D01", QString(), "", "0");
            reports[who] = QString("RR-Y%1-%2").arg(round).arg(who);
            lateDelivery(reports[who], sequence);
        }
        const auto r = testsupport::race(*a, *b, [&](db::Connection& c, int who) { postAfterMidnight(c, reports[who]); });
        // Both posts must succeed: two deliveries drawing on one series are meant to queue for it,
        // not to refuse each other.
        ASSERT_EQ(testsupport::winners(r), 2) << r[0].toStdString() << " / " << r[1].toStdString();
        const QStringList numbers = rowsOf("SELECT PropNum FROM tbFAAssetManager WHERE CANum IN (?, ?) ORDER BY PropNum",
                                           { reports[0], reports[1] });
        QStringList expected{ QString("101-2026-%1").arg(next), QString("101-2026-%1").arg(next + 1) };
        // The query orders PropNum as text, so the expected pair is sorted as text too. Which side
        // got the lower number does not matter.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(numbers, expected) << "round " << round;
        ASSERT_EQ(testsupport::disagreements(conn()), QStringList()) << "round " << round;
        next += 2;
    }
    // Equal counts mean no number was given out twice. A row without a number would also show,
    // because COUNT(DISTINCT) leaves out nulls.
    EXPECT_EQ(valueOf("SELECT COUNT(DISTINCT PropNum) FROM tbFAAssetManager"), valueOf("SELECT COUNT(*) FROM tbFAAssetManager"));
}


// A report of two lines, a fixed asset (item 1) and a spare part (item 2),
// in the order given.
void mixedReport(db::Connection& c, const QString& ca, bool stockFirst)
{
    c.execute("INSERT INTO tbFACAHeader (CANum, CAStatus, PONum, DateReceived) VALUES (?, '1', 'PO-26-00001', ?)",
              { ca, QDate(2026, 12, 21) });
    for (int i = 0; i < 2; ++i) {
        // True for the spare part's turn. With stockFirst the first line is stock and the second
        // is not; without it, i = 0 gives false and i = 1 gives true, so the asset comes first.
        const bool stock = (i == 0) == stockFirst;
        // The order line's sequence is left empty, so these reports can be made in any number
        // without using up an order line. Each line is for 2 units.
        c.callProcedure("spFA_SaveCADetail", { ca, ca + QString::number(i + 1), "", "", stock ? "2" : "1", "1", "2", "100", "0", "0",
                                               "0", stock ? "2" : "1", "0", "", "", "PO-26-00001", "E001", "D01", "1", "", "0" });
    }
}

void post(db::Connection& c, const QString& ca)
{
    db::Transaction t(c);
    // A refused claim is turned into an exception so that a race counts this side as a loser
    // instead of a post that quietly did nothing.
    if (receiving::claimForPost(c, ca) != "")
        throw std::runtime_error("not open");
    receiving::postReport(c, ca, { "E001", false });
    t.commit();
}

TEST_F(ReceivingConcurrencyTest, TwoReportsOfMixedLinesInOppositeOrdersPostTogether)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    conn().execute("INSERT INTO tbFACategory (CategoryID, Category, PropertyCount) VALUES ('102', 'SUPPLIES', 0)");
    auto a = database().openAnother();
    auto b = database().openAnother();
    for (int round = 0; round < 25; ++round) {
        const QString reports[2] = { QString("RR-M%1-0").arg(round), QString("RR-M%1-1").arg(round) };
        // The same two items in opposite line order: if each post locked rows as it came to its
        // lines, each could hold what the other needs next.
        mixedReport(conn(), reports[0], true);
        mixedReport(conn(), reports[1], false);
        // No retry: the lock plan leaves nothing to deadlock on.
        const auto r = testsupport::race(*a, *b, [&](db::Connection& c, int who) { post(c, reports[who]); });
        ASSERT_EQ(testsupport::winners(r), 2) << "round " << round << ": " << r[0].toStdString() << " / " << r[1].toStdString();
        ASSERT_EQ(testsupport::disagreements(conn()), QStringList()) << "round " << round;
    }
    // 25 rounds of 2 reports with 2 asset units each make 100 rows. The spare-part lines add none,
    // and the category counter agrees.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE CANum LIKE 'RR-M%'"), "100");
    EXPECT_EQ(valueOf("SELECT PropertyCount FROM tbFACategory WHERE CategoryID = '101'"), "100");
}

TEST_F(ReceivingConcurrencyTest, APostAndAnUnpostOfReportsSharingAnAccount)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto a = database().openAnother();
    auto b = database().openAnother();
    for (int round = 0; round < 25; ++round) {
        const QString posted = QString("RR-P%1").arg(round);
        const QString open = QString("RR-O%1").arg(round);
        mixedReport(conn(), posted, true);
        // Posted before the race starts, so that one side has something to unpost while the other
        // posts the still open report.
        post(conn(), posted);
        mixedReport(conn(), open, false);
        const auto r = testsupport::race(*a, *b, [&](db::Connection& c, int who) {
            if (who == 1)
                return post(c, open);
            db::Transaction t(c);
            // Unpostable is the state returned when the unpost goes through; another state is
            // thrown so that the race counts it as a loss.
            if (receiving::unpostReport(c, posted, "E001") != receiving::UnpostState::Unpostable)
                throw std::runtime_error("not unposted");
            t.commit();
        });
        ASSERT_EQ(testsupport::winners(r), 2) << "round " << round << ": " << r[0].toStdString() << " / " << r[1].toStdString();
        ASSERT_EQ(testsupport::disagreements(conn()), QStringList()) << "round " << round;
        // The unposted report's units are gone from the register, and the other report has the 2
        // units of its single asset line. Neither operation touched the other's rows.
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE CANum = ?", { posted }), "0");
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE CANum = ?", { open }), "2");
    }
}

// The order is the receiving's parent: an unpost of the order and a save
// against it end with a live report of a posted order, or no report and an
// unposted order.
TEST_F(ReceivingConcurrencyTest, AnOrderUnpostedWhileAReceivingIsSavedAgainstIt)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto a = database().openAnother();
    auto b = database().openAnother();
    // Either side may get there first in a given round, so the receipts that went through are
    // counted and not fixed in advance.
    int saved = 0;
    for (int round = 0; round < 25; ++round) {
        const QString number = QString("PO-U%1").arg(round);
        const QString sequence = QString("2029%1").arg(round, 3, 10, QChar('0'));
        order(number.toLatin1().constData(), "3", "S01", QDate(2026, 12, 21), "0");
        line(number.toLatin1().constData(), sequence.toLatin1().constData(), "1", "5", "100", 0, "0", "D01", QString(), "", "0");
        QString unposted;
        const auto r = testsupport::race(*a, *b, [&](db::Connection& c, int who) {
            if (who == 0) {
                receive(c, sequence, 2, number);
                return;
            }
            db::Transaction t(c);
            // A refused unpost comes back as a return value and not as an exception, so this side
            // commits either way and its text in the race result stays empty.
            unposted = orders::unpost(c, number);
            t.commit();
        });
        ASSERT_TRUE(r[1].isEmpty()) << r[1].toStdString();
        if (r[0].isEmpty()) {
            ++saved;
            // When the receipt came first, the unpost finds a live report on the order and leaves
            // it posted.
            EXPECT_EQ(unposted, orders::kPosted) << "round " << round << ": the report holds the order";
        } else {
            // When the unpost came first, the claim finds the order no longer open to receiving.
            // That is a different refusal from "owed", as all 5 units were still due.
            EXPECT_EQ(r[0], "closed") << "round " << round;
            EXPECT_EQ(unposted, orders::kUnposted) << "round " << round;
        }
        ASSERT_EQ(testsupport::disagreements(conn()), QStringList()) << "round " << round;
    }
    // One header for each receipt that went through; a refused receipt must not leave its header
    // behind.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFACAHeader WHERE PONum LIKE 'PO-U%'"), QString::number(saved));
}

// A clock stepped back between two saves: the later report and its post are
// never stamped earlier than the report before.
TEST_F(ReceivingConcurrencyTest, StampsFollowTheSeriesWhenTheClockStepsBack)
{
    const QString first = receive(conn(), "2026004", 1);
    // Set after the first save, so the second one runs with a clock that reads 12/20, a day behind
    // the fixture's 12/21.
    conn().setClockOverride(QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
    const QString second = receive(conn(), "2026005", 1);
    // Stored stamps read back alike on one engine, so their texts order as their times.
    const QString firstStamp = valueOf("SELECT Transdate FROM tbFACAHeader WHERE CANum = ?", { first });
    const QString secondStamp = valueOf("SELECT Transdate FROM tbFACAHeader WHERE CANum = ?", { second });
    // An empty first stamp would let the comparison below pass for whatever the second one holds.
    ASSERT_FALSE(firstStamp.isEmpty());
    EXPECT_GE(secondStamp.toStdString(), firstStamp.toStdString());
    // Another step back, this time between the save and its post, tests the posting stamp
    // separately from the saving one.
    conn().setClockOverride(QDateTime(QDate(2026, 12, 19), QTime(8, 0)));
    post(conn(), second);
    // MIN picks the earliest of the report's register rows, so one row stamped too early is enough
    // to fail the test.
    const QString posted = valueOf("SELECT MIN(TransDate) FROM tbFAAssetManager WHERE CANum = ?", { second });
    EXPECT_GE(posted.left(10).toStdString(), secondStamp.left(10).toStdString()); // the register keeps the day
}

} // namespace
