// Two workstations on one PostgreSQL server: one post of a report, one
// receipt of an order line.
#include "procurement/receiving/receiving_data.h"
#include "procurement/receiving/receiving_posting.h"
#include "procurement/receiving/receiving_totals.h"
#include "procurement/receiving_fixture.h"
#include "support/consistency.h"
#include "support/workstation.h"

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
    QString otherStatus = "unset";
    {
        db::Transaction t(conn());
        ASSERT_EQ(receiving::claimForPost(conn(), "RR-26-00001"), "");
        testsupport::OtherWorkstation second(*other, conn(), [&] {
            db::Transaction t2(*other);
            otherStatus = receiving::claimForPost(*other, "RR-26-00001"); // waits for the first
            t2.rollback();
        });
        EXPECT_TRUE(second.waitUntilBlocked()) << "the second claim waits for the first";
        receiving::postReport(conn(), "RR-26-00001", { "E001", false });
        t.commit();
        second.join();
    }
    EXPECT_EQ(otherStatus, "3");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE CANum = 'RR-26-00001'"), "10");
    EXPECT_EQ(valueOf("SELECT PropertyCount FROM tbFACategory WHERE CategoryID = '101'"), "10");
}

TEST_F(ReceivingConcurrencyTest, TwoWorkstationsTakingOneOrderLineOneWins)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto other = database().openAnother();
    bool otherTook = true;
    {
        db::Transaction t(conn());
        // The first report holds the whole line (10 of 10).
        ASSERT_EQ(receiving::claimOrderLine(conn(), "2026001", "RR-26-00001").state, receiving::OrderLineClaim::Claimed);
        testsupport::OtherWorkstation second(*other, conn(), [&] {
            db::Transaction t2(*other);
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

// One workstation's receipt of an order line: a new report with one line,
// the line claimed, committed; refused when more is received than is owed.
void receive(db::Connection& c, const QString& ca, const QString& poSequence, int quantity)
{
    db::Transaction t(c);
    c.execute("INSERT INTO tbFACAHeader (CANum, CAStatus, PONum) VALUES (?, '1', 'PO-26-00001')", { ca });
    c.callProcedure("spFA_SaveCADetail", { ca, ca + "-1", poSequence, "", "1", "1", QString::number(quantity), "100", "0", "0", "0",
                                           "1", "0", "", "", "PO-26-00001", "E001", "D01", "1", "", "0" });
    const receiving::OrderLineClaim claim = receiving::claimOrderLine(c, poSequence, ca);
    if (claim.state == receiving::OrderLineClaim::OverOwed)
        throw std::runtime_error(QString("owed %1").arg(receiving::plainAmount(claim.owed)).toStdString());
    if (claim.state != receiving::OrderLineClaim::Claimed)
        throw std::runtime_error("closed");
    t.commit();
}

TEST_F(ReceivingConcurrencyTest, AReceiptTakesNoMoreThanIsStillOwed)
{
    // 10 ordered, 7 received (RR-26-00001 holds 10 but is cancelled; a
    // report of 7 is live): a list read before that offers 5 still.
    conn().execute("UPDATE tbFACAHeader SET CAStatus = '2' WHERE CANum = 'RR-26-00001'");
    receive(conn(), "RR-26-00002", "2026001", 7);
    try {
        receive(conn(), "RR-26-00003", "2026001", 5);
        FAIL() << "received beyond the order";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "owed 3");
    }
    receive(conn(), "RR-26-00003", "2026001", 3);
    EXPECT_THROW(receive(conn(), "RR-26-00004", "2026001", 1), std::runtime_error); // nothing owed
    EXPECT_EQ(testsupport::disagreements(conn()), QStringList());
}

TEST_F(ReceivingConcurrencyTest, TwoWorkstationsReceivingTheLastUnitsOwed)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto a = database().openAnother();
    auto b = database().openAnother();
    for (int round = 0; round < 25; ++round) {
        const QString sequence = QString("2027%1").arg(round, 3, 10, QChar('0'));
        // 5 ordered; both read "5 owed" and receive 3.
        line("PO-26-00001", sequence.toLatin1().constData(), "1", "5", "100", 0, "0", "D01", QString(), "", "0");
        const auto r = testsupport::race(*a, *b, [&](db::Connection& c, int who) {
            receive(c, QString("RR-R%1-%2").arg(round).arg(who), sequence, 3);
        });
        ASSERT_EQ(testsupport::winners(r), 1) << r[0].toStdString() << " / " << r[1].toStdString();
        EXPECT_EQ(r[0] + r[1], "owed 2");
        ASSERT_EQ(testsupport::disagreements(conn()), QStringList()) << "round " << round;
    }
}

} // namespace
