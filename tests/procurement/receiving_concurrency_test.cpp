// Two workstations on one PostgreSQL server: one post of a report, one
// receipt of an order line.
#include "procurement/receiving/receiving_data.h"
#include "procurement/receiving/receiving_posting.h"
#include "procurement/receiving_fixture.h"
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
        ASSERT_TRUE(receiving::claimOrderLine(conn(), "2026001", "RR-26-00001"));
        testsupport::OtherWorkstation second(*other, conn(), [&] {
            db::Transaction t2(*other);
            other->execute("INSERT INTO tbFACAHeader (CANum, CAStatus, PONum) VALUES ('RR-26-00002', '1', 'PO-26-00001')");
            otherTook = receiving::claimOrderLine(*other, "2026001", "RR-26-00002"); // waits for the first
            t2.rollback();
        });
        EXPECT_TRUE(second.waitUntilBlocked()) << "the second claim waits for the first";
        t.commit();
        second.join();
    }
    EXPECT_FALSE(otherTook);
    EXPECT_EQ(valueOf("SELECT IsWithCA FROM tbFAPODetail WHERE POSequence = '2026001'"), "1");
}

} // namespace
