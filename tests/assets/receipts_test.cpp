// Memorandum receipts of the printing tab: the proposal, the checks, a save
// of ticked units and the unsaved print that leaves no row behind.
#include "assets/acknowledgement_fixture.h"
#include "assets/posting/receipt_data.h"
#include "support/consistency.h"
#include "support/qt_printers.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace testsupport;

namespace {

// Fixture for the tests below, which drive the acknowledgement window or call posting::saveReceipt
// directly. It adds only the quantity columns to what the base class stores.
class ReceiptsTest : public AcknowledgementTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because both updates change existing rows; run earlier they
        // could miss rows stored later and leave their quantities unset.
        AcknowledgementTest::SetUp();
        // The register's counts as its posted units have them.
        conn().execute("UPDATE tbFAMaster SET Quantity = (SELECT COUNT(*) FROM tbFAAssetManager a WHERE a.ItemID = ItemCode "
                       "AND a.Posted = 1 AND a.Cancelled = 0)");
        conn().execute("UPDATE tbFAMasterDepartment SET Quantity = 1");
    }
};

TEST_F(ReceiptsTest, SaveChecksAndStoresOneRowPerTickedUnit)
{
    conn().execute("UPDATE tbFALastSequence SET mrnum = 1023");
    openWindow({ { "action", "PRINT" } }, [&](frmAssetManagerLookUp& f) {
        EXPECT_EQ(f.txtPARNum->text(), "1024");
        // Messages are cleared before each click, so the comparison with a whole list sees only
        // what that one click said.
        ui::seam::clearMessages();
        clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "Accountable employee field is blank." }));
        // Unit list and recipient were both empty at the first click, yet only the recipient was
        // reported: the checks stop at the first failure, and the recipient comes before the
        // units.
        f.txtRecipientID->setText("E1");
        ui::seam::clearMessages();
        clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "No Selected Item/s!" }));
        // Unit 3 is left out on purpose. The stored rows below must skip it, and they show that
        // one receipt can span two items and two departments.
        f.lbSelectedItems->addItems({ "1", "2", "4" });
        f.txtReason->setText("FOR WARD USE");
        ui::seam::clearMessages();
        clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::messageTexts().first(), "Memorandum receipt number 1024 is successfully posted.");
        EXPECT_EQ(f.txtPARNum->text(), "1025");
        EXPECT_EQ(f.lbSelectedItems->count(), 0);
    });
    // The test enters only recipient, reason and units, so CA number, department and item have to
    // come from each unit's own data.
    EXPECT_EQ(rowsOf("SELECT MemoReceiptNum, RecordNumber, CANum, DeptID, ItemID, RecipientID, Remarks, Flag FROM tbFAMemoReceipt "
                     "WHERE MemoReceiptNum = '1024' ORDER BY RecordNumber"),
              QStringList({ "1024|1|CA-001|0203|100|E1|FOR WARD USE|1", "1024|2|CA-001|0203|100|E1|FOR WARD USE|1",
                            "1024|4|CA-003|0301|200|E1|FOR WARD USE|1" }));
    // The counter holds the last number stored, not the one proposed next: the window already
    // shows 1025 while mrnum stays at 1024.
    EXPECT_EQ(valueOf("SELECT mrnum FROM tbFALastSequence"), "1024");
}

TEST_F(ReceiptsTest, ANumberTakenMeanwhileOrAGoneUnitKeepsNothing)
{
    conn().execute("UPDATE tbFALastSequence SET mrnum = 5");
    // A lagging counter: the proposal is above the stored numbers.
    conn().execute("INSERT INTO tbFAMemoReceipt (MemoReceiptNum, RecordNumber) VALUES ('9', '5')");
    openWindow({ { "action", "PRINT" } }, [&](frmAssetManagerLookUp& f) {
        // The counter alone would give 5 + 1 = 6, but 9 is already stored, so the proposal is 9 +
        // 1 = 10. The non-numeric MR-1, still present at the end, does not disturb this.
        EXPECT_EQ(f.txtPARNum->text(), "10");
        f.txtRecipientID->setText("E1");
        // Unit 1 can be saved and 77 cannot. The count of 0 below shows that the whole receipt is
        // dropped, including the row for unit 1.
        f.lbSelectedItems->addItems({ "1", "77" });
        ui::seam::clearMessages();
        clickAtCentre(f.cmdSave);
        // ASSERT guards the dereference of lastMessage() on the next line. A failure leaves only
        // this lambda, so the checks after the window still run.
        ASSERT_EQ(ui::seam::messages().size(), 1);
        EXPECT_TRUE(ui::seam::lastMessage()->text.endsWith(". Error Saving Property Acknowledgement Receipt"));
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAMemoReceipt WHERE MemoReceiptNum = '10'"), "0");
        // Another workstation saves receipt 10 meanwhile: after this window
        // found the number free, just before its save begins.
        auto other = database().openAnother();
        bool saved = false;
        conn().setStatementObserver([&](const QString& text, const QVariantList&) {
            if (saved || !text.startsWith("BEGIN"))
                return;
            // Set before the nested save, so a later BEGIN on conn() cannot try to store receipt
            // 10 a second time.
            saved = true;
            db::Transaction t(*other);
            posting::saveReceipt(*other, "10", { "2" }, { "12/21/2026", "E2", "OTHER WARD", "E2" });
            t.commit();
        });
        // Dropping 77 leaves the taken number as the only reason for this save to fail.
        f.lbSelectedItems->clear();
        f.lbSelectedItems->addItems({ "1" });
        ui::seam::clearMessages();
        clickAtCentre(f.cmdSave);
        // The observer holds references to saved and other, which end with this lambda, so it must
        // be removed before they go.
        conn().setStatementObserver({});
        EXPECT_TRUE(saved);
        EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "MR Number already exists!" }));
        EXPECT_EQ(f.txtPARNum->text(), "11");
        // The unsaved print leaves no temporary row.
        ui::seam::clearMessages();
        clickAtCentre(f.cmdReprint);
    });
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAMemoReceipt WHERE MemoReceiptNum LIKE 'TEMP%'"), "0");
    // The numbers are sorted as text, which puts 10 before 9. Row 10 belongs to the other
    // workstation (E2), and no row 11 exists because printing without saving stores nothing.
    EXPECT_EQ(rowsOf("SELECT MemoReceiptNum, RecordNumber, RecipientID FROM tbFAMemoReceipt ORDER BY MemoReceiptNum, RecordNumber"),
              QStringList({ "10|2|E2", "9|5|<null>", "MR-1|5|E1" }));
}

// A colleague's receipt with the number shown was committed meanwhile: the
// window proposes the next free number, and the next Save stores it.
TEST_F(ReceiptsTest, ANumberStoredMeanwhileMovesTheProposalOn)
{
    conn().execute("UPDATE tbFALastSequence SET mrnum = 20");
    openWindow({ { "action", "PRINT" } }, [&](frmAssetManagerLookUp& f) {
        EXPECT_EQ(f.txtPARNum->text(), "21");
        {
            // Unlike the test above, the other receipt is committed before Save is clicked at all.
            // The block also ends that transaction and its connection handle first.
            auto other = database().openAnother();
            db::Transaction t(*other);
            posting::saveReceipt(*other, "21", { "2" }, { "08/10/2023", "E1", "", "E1" });
            t.commit();
        }
        f.txtRecipientID->setText("E1");
        f.lbSelectedItems->addItems({ "1" });
        ui::seam::clearMessages();
        clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "MR Number already exists!" }));
        EXPECT_EQ(f.txtPARNum->text(), "22");
        ui::seam::clearMessages();
        // Nothing is entered again between the two clicks: the refused save keeps the recipient
        // and the unit, and only the number moves from 21 to 22.
        clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::messageTexts().first(), "Memorandum receipt number 22 is successfully posted.");
    });
    EXPECT_EQ(rowsOf("SELECT MemoReceiptNum, RecordNumber FROM tbFAMemoReceipt WHERE MemoReceiptNum IN ('21', '22') "
                     "ORDER BY MemoReceiptNum"),
              QStringList({ "21|2", "22|1" }));
}

TEST_F(ReceiptsTest, TwoWorkstationsSavingOneProposedNumber)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto a = database().openAnother();
    auto b = database().openAnother();
    // A single round might run the two saves one after the other, so the race is repeated to give
    // them many chances to overlap.
    for (int round = 0; round < 25; ++round) {
        const QString number = QString::number(*posting::proposeReceiptNumber(conn()));
        const auto r = race(*a, *b, [&](db::Connection& c, int who) {
            db::Transaction t(c);
            // Each side saves a different unit, so the receipt number is the only thing they
            // compete for.
            posting::saveReceipt(c, number, { who ? "2" : "1" }, { "08/10/2023", "E1", "", "E1" });
            t.commit();
        });
        ASSERT_EQ(winners(r), 1) << r[0].toStdString() << " / " << r[1].toStdString();
        // The winner's text is empty, so joining both results must give exactly the loser's
        // message, whichever side lost.
        EXPECT_EQ(r[0] + r[1], "MR Number already exists!");
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAMemoReceipt WHERE MemoReceiptNum = ?", { number }), "1");
        ASSERT_EQ(disagreements(conn()), QStringList()) << "round " << round;
    }
    // Each receipt here has one unit, so a number found on two rows would make the distinct count
    // smaller than the row count.
    EXPECT_EQ(valueOf("SELECT COUNT(DISTINCT MemoReceiptNum) FROM tbFAMemoReceipt"), valueOf("SELECT COUNT(*) FROM tbFAMemoReceipt"));
}

} // namespace
