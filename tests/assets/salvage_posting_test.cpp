// An account's salvage taken through the property acknowledgement to the
// register and the depreciation ledger: the proposal, the stored month and
// the ledger's schedule read the account's salvage field alike (empty or 1 of
// a straight line: none; 0.1: a tenth of the cost), and a unit whose month
// would be nothing is refused.
#include "assets/acknowledgement_fixture.h"
#include "foundation/mod_Report.h"
#include "reporting/report.h"
#include "support/reports.h"
#include "controls/cpvbutton.h"
#include "support/widgets.h"
#include "ui/app.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;

namespace {

class SalvagePostingTest : public AcknowledgementTest {
protected:
    void SetUp() override
    {
        AcknowledgementTest::SetUp();
        QDir().mkpath(tempFolder() + "/Reports");
        QFile::copy(builtReportsFolder() + "/DepreciationLedger.rpt", tempFolder() + "/Reports/DepreciationLedger.rpt");
        gReportsPath = tempFolder() + "\\Reports";
        ui::setProgramFolder(tempFolder());
        gUseExternalViewer = false;
        gManualPosting = false;
        // A received laptop of account 1204 (a straight line of 5 years), no salvage of its own.
        conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, CANum, ItemID, Quantity, Cancelled, Posted, DeptID, EmpID, "
                       "SupplierID, UnitCost, DateAcquired) VALUES ('7', 'CA-003', '200', 1, 0, 0, '0301', 'E1', 'S1', 48750, "
                       "'2023-03-15')");
    }
    void TearDown() override
    {
        ui::setProgramFolder(QString());
        AcknowledgementTest::TearDown();
    }
    // The ledger's text of a posted unit.
    static QString ledgerOf(const QString& propNum)
    {
        OpenMainReport(gReportsPath + "\\DepreciationLedger.rpt", { "ST. LUKE HOSPITAL", "12 MAIN STREET", propNum });
        if (!gReportLoaded || !gReport)
            return {};
        const reporting::Document& d = gReport->document();
        QStringList all;
        for (int i = 0; i < d.pageCount(); ++i)
            all << d.pageTexts(i);
        return all.join('|');
    }
};

TEST_F(SalvagePostingTest, TheAccountsSalvageIsReadAlikeFromTheProposalToTheLedger)
{
    struct Case {
        const char* what;
        const char* salval;   // the account's salvage field; nullptr: NULL
        const char* proposed; // the window's salvage box after loading
        const char* monthly;  // the window's month
        const char* cents;    // the register's DepreMonthly and SalvageValue in cents
        const char* ledger;   // the month as the ledger prints it
    };
    const Case cases[] = {
        // 48,750.00 over 60 months; the last month (Mar 2028) reaches the cost.
        // The account window stores an empty salvage box as NULL.
        { "no salvage field", nullptr, "0", "812.5", "81250|0", "812.50" },
        { "the default 1", "1", "0", "812.5", "81250|0", "812.50" },
        // A tenth of the cost: 4,875.00, then 43,875.00 over 60 months.
        { "a tenth of the cost", "0.1", "4875", "731.25", "73125|487500", "731.25" },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString prop = QStringLiteral("1204-2023-%1").arg(++n + 10, 4, 10, QLatin1Char('0'));
        if (n > 1)
            conn().execute("UPDATE tbFAAssetManager SET Posted = 0, PropNum = NULL, DepreMonthly = NULL, SalvageValue = NULL, "
                           "DateFullDepre = NULL, Life = NULL WHERE RecordNumber = '7'");
        conn().execute("UPDATE tbFACategory SET Salval = ? WHERE CategoryID = '1204'",
                       { c.salval ? QVariant(QString::fromLatin1(c.salval)) : QVariant() });
        openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
            loadPending(f, "7");
            EXPECT_EQ(f.txtSalval->text(), c.proposed);
            EXPECT_EQ(f.txtMonthlyDep->text(), c.monthly);
            f.txtPropertyNum->setText(prop);
            ui::seam::clearMessages();
            ui::seam::answers({ ui::vbYes });
            clickAtCentre(f.cmdPost);
            EXPECT_EQ(ui::seam::messageTexts().value(1), "Item LAPTOP is successfully Saved.");
        });
        EXPECT_EQ(rowsOf("SELECT Posted, CAST(DepreMonthly * 100 AS INTEGER), CAST(SalvageValue * 100 AS INTEGER) "
                         "FROM tbFAAssetManager WHERE RecordNumber = '7'"),
                  QStringList{ QStringLiteral("1|") + c.cents });
        const QString ledger = ledgerOf(prop);
        EXPECT_FALSE(ledger.contains("No depreciation schedule")) << ledger.toStdString();
        EXPECT_TRUE(ledger.contains("Apr 2023"));
        EXPECT_TRUE(ledger.contains(c.ledger));
        EXPECT_TRUE(ledger.contains("Mar 2028"));
        EXPECT_FALSE(ledger.contains("Apr 2028"));
    }
}

TEST_F(SalvagePostingTest, AUnitWhoseMonthWouldBeNothingIsRefused)
{
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        loadPending(f, "7");
        f.txtPropertyNum->setText("1204-2023-0011");
        f.txtSalval->clear();
        typeInto(f.txtSalval, "48,750.00"); // the whole cost
        ui::seam::clearMessages();
        ui::seam::answers({ ui::vbYes });
        clickAtCentre(f.cmdPost);
        EXPECT_EQ(ui::seam::messageTexts().value(1),
                  "The monthly depreciation of this unit would be 0.00 (Unit Cost 48,750.00, Salvage Value 48,750.00, "
                  "Life Span 5 years). Please correct the Unit Cost, the Salvage Value or the Life Span.");
        EXPECT_EQ(f.txtItemID->text(), "200"); // the entry stays
    });
    EXPECT_EQ(valueOf("SELECT COALESCE(Posted, 0) FROM tbFAAssetManager WHERE RecordNumber = '7'"), "0");
}

} // namespace
