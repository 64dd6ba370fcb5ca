// The property acknowledgement window and the register tools give one unit
// the same figures: a received unit loaded, its life and salvage typed and
// posted through the window shows the figures worked out by hand, the
// register keeps them, and the register tools list them for the posted unit.
#include "assets/acknowledgement_fixture.h"
#include "controls/cpvbutton.h"
#include "support/widgets.h"

#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;

namespace {

class DepreciationAgreementTest : public AcknowledgementTest {
protected:
    void SetUp() override
    {
        AcknowledgementTest::SetUp();
        gServerDate2 = QStringLiteral("08/10/2023");
        conn().setClockOverride(QDateTime(QDate(2023, 8, 10), QTime(9, 0)));
        gManualPosting = false;
    }
    void TearDown() override
    {
        conn().setClockOverride(std::nullopt);
        AcknowledgementTest::TearDown();
    }
};

TEST_F(DepreciationAgreementTest, TheWindowShowsWhatTheRegisterToolsGiveThePostedUnit)
{
    // On 08/10/2023; item 200's account is a straight line of 5 years without salvage.
    struct Case {
        const char* what;
        const char* life;
        const char* salvage;
        const char* cost;
        const char* acquired;    // as stored (ISO)
        const char* monthly;     // the window's monthly figure
        const char* accumulated; // the window's accumulated depreciation
        const char* remaining;   // the window's remaining value, in whole units
        const char* stored;      // the register row: Life|SalvageValue|DepreMonthly|DateFullDepre, amounts in cents
        const char* remainingValue; // the register tools' remaining value
    };
    const Case cases[] = {
        // Twelve months: a life-year's twelfth month evens the year to 200.00 (not 12 x 16.67).
        { "a life-year end", "5", "0", "1000", "2022-08-15", "16.67", "200", "800", "5|0|1667|2027-08-15", "800.00" },
        // The unit's own life of 3 years, not its account's 5: the month of 3 years throughout.
        { "a life other than the account's", "3", "0", "1000", "2021-02-15", "27.78", "833.4", "167", "3|0|2778|2024-02-15",
          "166.60" },
        { "with salvage, past a life-year end", "5", "100", "1000", "2021-03-15", "15", "435", "565", "5|10000|1500|2026-03-15",
          "565.00" },
        { "past its life", "2", "200", "5000", "2019-01-10", "200", "4800", "200", "2|20000|20000|2021-01-10", "200.00" },
        { "acquired this month", "5", "0", "1234.56", "2023-08-01", "20.58", "0", "1235", "5|0|2058|2028-08-01", "1234.56" },
    };
    int record = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString rec = QString::number(++record);
        const QString prop = QStringLiteral("1204-AGREE-%1").arg(rec);
        conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, CANum, ItemID, Quantity, Cancelled, Posted, DeptID, EmpID, "
                       "UnitCost, DateAcquired) VALUES (?, 'CA-003', '200', 1, 0, 0, '0301', 'E1', ?, ?)",
                       { rec, c.cost, QDate::fromString(c.acquired, Qt::ISODate) });
        openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
            loadPending(f, rec);
            f.txtLife->clear();
            typeInto(f.txtLife, c.life);
            f.txtSalval->clear();
            typeInto(f.txtSalval, c.salvage);
            f.txtRemarks->setFocus(); // leaving the salvage box computes the figures
            settle();
            EXPECT_EQ(f.txtMonthlyDep->text(), c.monthly);
            EXPECT_EQ(f.txtAccumDepre->text(), c.accumulated);
            EXPECT_EQ(f.txtRemainingValue->text(), c.remaining);
            f.txtPropertyNum->setText(prop);
            ui::seam::clearMessages();
            ui::seam::answers({ ui::vbYes });
            clickAtCentre(f.cmdPost);
            EXPECT_EQ(ui::seam::messageTexts().value(1), "Item LAPTOP is successfully Saved.");
        });
        EXPECT_EQ(rowsOf("SELECT Life, CAST(SalvageValue * 100 AS INTEGER), CAST(DepreMonthly * 100 AS INTEGER), DateFullDepre "
                         "FROM tbFAAssetManager WHERE RecordNumber = ?",
                         { rec }),
                  QStringList{ c.stored });
        db::Recordset rs = conn().callProcedure("spFA_Load_AssetManagerList_RecomList", { prop, "", "", "" });
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.field("DepreMonthly").toCurrency().toString(2), db::Currency::parse(c.monthly).toString(2));
        EXPECT_EQ(rs.field("remainingValue").toCurrency().toString(2), c.remainingValue);
    }
}

} // namespace
