// The register browser's tool windows: the asset status window of the
// inventory count and its count sheet, and the depreciation details.
#include "assets/posting/depreciation.h"
#include "assets/register_browser_fixture.h"
#include "support/scoped.h"
#include "assets/tools/frmAssetDepRecompute.h"
#include "assets/tools/frmAssetStatus.h"
#include "assets/tools/frmBarcodeAssetView.h"
#include "assets/tools/tools_data.h"
#include "server/depreciation_units.h"
#include "controls/maskedbox.h"
#include "foundation/propertytag.h"
#include "controls/flexgrid.h"
#include "foundation/mod_Report.h"
#include "lookups/ctlGrid.h"
#include "reporting/report.h"
#include "support/procedure_spy.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <algorithm>
#include <QLabel>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include "controls/cpvbutton.h"
#include <QLocale>
#include <QPushButton>
#include <QTest>

namespace {

// Starts at row 1 because row 0 holds the headers. The four columns kept are the property number,
// the stored status name, the picked code and the picked name, so "1204-2021-0001|UNSERVICEABLE||"
// is an asset with no pending choice and "...|UNSERVICEABLE|2|FOR REPAIR" is one with a choice not
// yet saved.
QStringList statusRows(ctlGrid* g)
{
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r)
        out << QStringList{ g->GetText(r, 1), g->GetText(r, 8), g->GetText(r, 9), g->GetText(r, 10) }.join('|');
    return out;
}

// Joins the text pieces of all pages with a bar, so a test can check that neighbouring cells of a
// printed row stand next to each other, as in "1204-2022-0002|O'BRIEN CHAIR|SERVICEABLE". A page
// break looks the same as a gap between two cells.
QString pageText(reporting::Report& r)
{
    const reporting::Document& d = r.document();
    QStringList all;
    for (int i = 0; i < d.pageCount(); ++i)
        all << d.pageTexts(i);
    return all.join('|');
}

// Base of the depreciation and barcode fixtures below as well, so a change to its set-up reaches
// their tests too. The hospital name and address set here come back in capitals in the ledger
// report's parameters.
class RegisterToolsTest : public testsupport::RegisterBrowserTest {
protected:
    void SetUp() override
    {
        RegisterBrowserTest::SetUp();
        gCompanyName = QStringLiteral("St. Luke Hospital");
        gHospAddress = QStringLiteral("12 Main Street");
        // Granted afresh before each test, because the access test takes the right away and the
        // status window does not open without it.
        gCanUpdateAssetStatus = true;
    }

    // Opens the status window from the browser's tool bar with the
    // pharmacy's assets (P2, laptop, status 1; P3, chair, no status).
    void openStatus(const std::function<void(frmAssetStatus&)>& drive)
    {
        frmAssetManager& b = open(QString());
        // Set directly on the browser instead of through a department lookup; it arrives as the
        // fourth value of the list procedure's call.
        b.DeptId = QStringLiteral("0301");
        testsupport::clickAtCentre(b.TBAssetManager->widgetForAction(b.button(1)));
        bool shown = false;
        // The handler has to be in place before the tool bar click, since it drives the window
        // while that click is still being handled. It unloads the window after the test's own
        // steps, so those steps must not unload it themselves.
        ui::seam::onModal("frmAssetStatus", [&](QWidget* w) {
            shown = true;
            drive(static_cast<frmAssetStatus&>(*w));
            static_cast<frmAssetStatus*>(w)->Unload();
        });
        testsupport::clickAtCentre(b.TBAssetManager->widgetForAction(b.button(4)));
        // Without this check a window that never opened would pass, because the expectations
        // inside the handler would not have run.
        EXPECT_TRUE(shown);
        b.Unload();
    }

    // Chooses a status for one row as a user would through the search window; an empty status
    // stands for a cancelled search. The row is set first because the Browse signal carries none,
    // and the answer is queued before the signal because the search window opens while the signal
    // is being handled.
    void pick(frmAssetStatus& f, int row, const QString& status)
    {
        f.gridAsset->setRow(row);
        testsupport::answerNextPick(status, 1);
        emit f.gridAsset->Browse();
    }

    // Makes the database refuse an update of one asset while updates of the others still succeed,
    // which gives a save that fails part of the way. The number is written into the statement's
    // text because a trigger definition cannot take bound parameters.
    void failUpdatesOf(const QString& propNum)
    {
        // ABORT undoes just the failing statement and leaves the surrounding transaction open, so
        // on SQLite an earlier update of the same save is undone only if the save itself rolls
        // back.
        if (backend() == db::Backend::SQLite) {
            conn().execute(QStringLiteral("CREATE TRIGGER fail_status BEFORE UPDATE ON tbFAAssetManager WHEN NEW.PropNum = '%1' "
                                          "BEGIN SELECT RAISE(ABORT, 'forced failure'); END").arg(propNum));
        } else {
            // PostgreSQL triggers cannot hold their action inline, so the exception needs a
            // function of its own, created before the trigger that names it.
            conn().execute(QStringLiteral("CREATE FUNCTION fail_status() RETURNS trigger AS $f$ BEGIN "
                                          "RAISE EXCEPTION 'forced failure'; END $f$ LANGUAGE plpgsql"));
            conn().execute(QStringLiteral("CREATE TRIGGER fail_status BEFORE UPDATE ON tbFAAssetManager FOR EACH ROW "
                                          "WHEN (NEW.PropNum = '%1') EXECUTE FUNCTION fail_status()").arg(propNum));
        }
    }
};

// Takes one window through pick, cancelled pick, typed name, print and save. Row 1 ends with a
// name but no code and row 2 with code 1, so just the chair is saved. The chair starts with no
// stored status and is still listed as SERVICEABLE.
TEST_F(RegisterToolsTest, StatusWindowSavesThePickedStatusesInOneStep)
{
    testsupport::ProcedureSpy spy(QStringLiteral("spFA_Load_AssetManagerList"));
    openStatus([&](frmAssetStatus& f) {
        // The browser's nine values, then the section and serial empty.
        ASSERT_EQ(spy.callTexts().size(), 2);
        // Eleven values give ten bars. The department is the only one filled, and the count on the
        // next line guards the two trailing empty values.
        EXPECT_EQ(spy.callTexts().last(), "|||0301|||||||");
        EXPECT_EQ(spy.calls.last().size(), 11);
        EXPECT_EQ(statusRows(f.gridAsset),
                  (QStringList{ "1204-2021-0001|UNSERVICEABLE||", "1204-2022-0002|SERVICEABLE||" }));
        EXPECT_EQ(f.Label4->text(), "Asset Status for Inventory Count");

        // A pick fills the code and the name; a cancelled second pick withdraws it.
        pick(f, 1, QStringLiteral("FOR REPAIR"));
        EXPECT_EQ(statusRows(f.gridAsset).first(), "1204-2021-0001|UNSERVICEABLE|2|FOR REPAIR");
        pick(f, 1, QString());
        EXPECT_EQ(statusRows(f.gridAsset).first(), "1204-2021-0001|UNSERVICEABLE||");
        // A name typed without a pick chooses nothing.
        f.gridAsset->SetText(1, 10, QStringLiteral("MISSING"));
        // Row 1 now has MISSING in the name column and nothing in the code column. The save goes
        // by the code, which the single log row at the end of the test confirms.
        pick(f, 2, QStringLiteral("UNSERVICEABLE"));
        // The count sheet prints the saved statuses only, choices stay.
        bool printed = false;
        ui::seam::onModal("frmReportViewer", [&](QWidget*) {
            printed = true;
            const QString text = pageText(*gReport);
            EXPECT_TRUE(text.contains("Department: PHARMACY")) << text.toStdString();
            // The chair has UNSERVICEABLE picked at this moment, yet the sheet shows SERVICEABLE,
            // the status still in the database.
            EXPECT_TRUE(text.contains("1204-2022-0002|O'BRIEN CHAIR|SERVICEABLE")) << text.toStdString();
            EXPECT_TRUE(text.contains("Total assets: 2"));
            EXPECT_TRUE(text.contains("Counted by:"));
            if (const QString p = picture("AssetStatus.png"); !p.isEmpty())
                gReport->document().pageImage(0, 90).save(p);
        });
        // The answer is queued before the click that needs it. With No, the sheet is still printed
        // and the picked status stays in the grid unsaved.
        ui::seam::answers({ ui::vbNo });
        testsupport::clickAtCentre(f.cpvButton1);
        EXPECT_TRUE(printed);
        EXPECT_EQ(statusRows(f.gridAsset).last(), "1204-2022-0002|SERVICEABLE|1|UNSERVICEABLE");

        // Drops what the print step left behind, so the next comparison sees the save's message
        // alone.
        ui::seam::clearMessages();
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Masterfile status updated." });
        EXPECT_EQ(ui::seam::messages().first().icon, ui::vbInformation);
        // Reloaded: the saved status is the old one now, nothing pending.
        EXPECT_EQ(statusRows(f.gridAsset),
                  (QStringList{ "1204-2021-0001|UNSERVICEABLE||", "1204-2022-0002|UNSERVICEABLE||" }));
    });
    // The laptop keeps the 1 it had and the chair goes from no status to 1. The log below tells
    // the two apart, as it names the chair only.
    EXPECT_EQ(rowsOf("SELECT PropNum, FAStat FROM tbFAAssetManager WHERE DeptID = '0301' AND Posted = 1 "
                     "AND COALESCE(Cancelled, 0) = 0 ORDER BY PropNum"),
              (QStringList{ "1204-2021-0001|1", "1204-2022-0002|1" }));
    // One log row for one changed asset. The logged statement has double quotes around its values
    // where SQL would have single ones, and the comparison is exact, so any change to that wording
    // shows here.
    EXPECT_EQ(rowsOf("SELECT Remarks FROM tbFaUserLogs ORDER BY LogID"),
              QStringList{ "Updated Asset Status. (UPDATE tbFAAssetManager SET FAStat = \"1\" WHERE PropNum = "
                           "\"1204-2022-0002\")" });
}

// Two saves in one window: the first must match a stored number that has a trailing blank, the
// second must report a number that no longer exists instead of passing over an update that touched
// no row.
TEST_F(RegisterToolsTest, AStatusSaveFindsANumberStoredWithBlanksAndRefusesOneThatIsGone)
{
    // Changed before the window opens, so the list is read with the blank already stored.
    conn().execute("UPDATE tbFAAssetManager SET PropNum = '1204-2022-0002 ' WHERE PropNum = '1204-2022-0002'");
    openStatus([&](frmAssetStatus& f) {
        pick(f, 2, QStringLiteral("FOR REPAIR"));
        ui::seam::clearMessages();
        testsupport::clickAtCentre(f.cmdSave);
        EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Masterfile status updated." });
        // Another workstation renumbers the first asset after the list was read.
        pick(f, 1, QStringLiteral("FOR REPAIR"));
        // Has to come after the pick and before the save: the grid still holds 1204-2021-0001,
        // which by then matches no row.
        conn().execute("UPDATE tbFAAssetManager SET PropNum = '1204-2021-0009' WHERE PropNum = '1204-2021-0001'");
        ui::seam::clearMessages();
        testsupport::clickAtCentre(f.cmdSave);
        ASSERT_EQ(ui::seam::messages().size(), 1);
        EXPECT_EQ(ui::seam::messages().first().icon, ui::vbCritical);
        EXPECT_EQ(ui::seam::messages().first().text,
                  "No asset has the property number 1204-2021-0001; its status was not changed.");
    });
    // The renumbered asset keeps status 1, since the refused save wrote nothing. The other has
    // status 2 and still its trailing blank, so a save changes the status without tidying the
    // number.
    EXPECT_EQ(rowsOf("SELECT PropNum, COALESCE(FAStat, '-') FROM tbFAAssetManager WHERE PropNum LIKE '1204-2021%' "
                     "OR PropNum LIKE '1204-2022%' ORDER BY PropNum"),
              (QStringList{ "1204-2021-0009|1", "1204-2022-0002 |2" }));
}

TEST_F(RegisterToolsTest, AFailedStatusSaveChangesNoAssetAndKeepsTheChoices)
{
    // Aimed at the second listed asset, so the update of the first can go through before the
    // failure. A save without a common transaction would leave the first one changed.
    failUpdatesOf(QStringLiteral("1204-2022-0002"));
    openStatus([&](frmAssetStatus& f) {
        pick(f, 1, QStringLiteral("FOR REPAIR"));
        pick(f, 2, QStringLiteral("FOR REPAIR"));
        testsupport::clickAtCentre(f.cmdSave);
        ASSERT_EQ(ui::seam::messages().size(), 1);
        EXPECT_EQ(ui::seam::messages().first().icon, ui::vbCritical);
        // The program's words for the trigger's refusal (a constraint on SQLite,
        // an error of no kind on PostgreSQL), never the trigger's own.
        const QString shown = ui::seam::messages().first().text;
        EXPECT_FALSE(shown.contains("forced failure")) << shown.toStdString();
        EXPECT_TRUE(shown.contains(backend() == db::Backend::SQLite ? "The database refused the record"
                                                                    : "The database could not carry out the action."))
            << shown.toStdString();
        // Both choices are still in the grid after the failure, so the user can save again without
        // picking anew.
        EXPECT_EQ(statusRows(f.gridAsset),
                  (QStringList{ "1204-2021-0001|UNSERVICEABLE|2|FOR REPAIR", "1204-2022-0002|SERVICEABLE|2|FOR REPAIR" }));
    });
    // Neither asset moved: the laptop is still 1 and the chair still has no status, shown as "-"
    // because COALESCE replaces the null. The log count that follows shows that no log row
    // outlived the rollback either.
    EXPECT_EQ(rowsOf("SELECT COALESCE(FAStat, '-') FROM tbFAAssetManager WHERE RecordNumber IN ('2', '3') ORDER BY RecordNumber"),
              (QStringList{ "1", "-" }));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFaUserLogs"), "0");
}

TEST_F(RegisterToolsTest, StatusWindowNeedsTheAccessCodeAndAnEmptySearchSavesNothing)
{
    // No asset matches: headers and one empty row; Save updates nothing but
    // says so and logs its line.
    gCanUpdateAssetStatus = false;
    frmAssetManager& b = open(QString());
    b.mnuAssetStat->trigger();
    // Refusal means the window is not shown at all, so the list of opened modals is checked and no
    // handler is needed.
    EXPECT_FALSE(ui::seam::modalsShown().contains("frmAssetStatus"));
    b.Unload();
    gCanUpdateAssetStatus = true;
    frmAssetManager& c = open(QString());
    // A search text that matches nothing is the way to get an empty list here; the two grid rows
    // expected below are the header and one blank row.
    QTest::keyClicks(c.txtItemCode, QStringLiteral("no such asset"));
    ui::seam::onModal("frmAssetStatus", [&](QWidget* w) {
        auto& f = static_cast<frmAssetStatus&>(*w);
        EXPECT_EQ(f.gridAsset->Rows(), 2);
        f.gridAsset->SetText(1, 9, QStringLiteral("2")); // a code on the empty row: no number, no update
        testsupport::clickAtCentre(f.cmdSave);
        // Nothing changed, so nothing is reported as done.
        EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "No status was chosen; nothing was changed." });
        if (const QString p = picture("frmAssetStatus.png"); !p.isEmpty())
            testsupport::savePicture(&f, p);
        f.Unload();
    });
    c.mnuAssetStat->trigger();
    c.Unload();
    // A save that changes no asset leaves no log row, so the log holds real status changes only.
    EXPECT_EQ(rowsOf("SELECT Remarks FROM tbFaUserLogs"), QStringList{});
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE FAStat = '2'"), "0");
}

// Assets with known depreciation on the server date (08/10/2023), each with the
// monthly figure its posting stored.
class DepreciationDetailsTest : public RegisterToolsTest {
protected:
    // The base set-up runs first because the inserts need its open database. The stored monthly
    // figure is (cost - salvage) / months, rounded to the cent: D-MID is (10,000 - 1,000) / 36 =
    // 250, D-PAST 6,500 / 60 = 108.33 and D-FUTURE 1,234.56 / 24 = 51.44. D-LAND belongs to a
    // non-depreciable category and has no life.
    void SetUp() override
    {
        RegisterToolsTest::SetUp();
        const QStringList rows{
            "INSERT INTO tbFACategory (CategoryID, Category, Life, NonDepreciable, Active) VALUES ('1999', 'LAND', 0, 1, 1)",
            "INSERT INTO tbFAMaster (ItemCode, Item, AcctCode, MajorCode, ItemType, Active) VALUES ('900', 'LOT', '1999', '00001', '1', 1)",
            "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Posted, DeptID, UnitCost, DateAcquired, TransDate, Life, SalvageValue, DepreMonthly) "
            "VALUES ('11', 'D-NEW', '100', 1, '0203', 12000, '2023-08-01', '2023-08-02 10:00:00', 5, 0, 200)",
            "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Posted, DeptID, UnitCost, DateAcquired, Life, SalvageValue, DepreMonthly) "
            "VALUES ('12', 'D-MID', '100', 1, '0203', 10000, '2021-02-15', 3, 1000, 250)",
            "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Posted, DeptID, UnitCost, DateAcquired, Life, SalvageValue, DepreMonthly) "
            "VALUES ('13', 'D-PAST', '100', 1, '0203', 7000, '2015-01-10', 5, 500, 108.33)",
            "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Posted, DeptID, UnitCost, DateAcquired, Life, SalvageValue, DepreMonthly) "
            "VALUES ('14', 'D-LAND', '900', 1, '0203', 5000, '2020-01-01', 0, 0, 0)",
            "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Posted, DeptID, UnitCost, DateAcquired, Life, SalvageValue, DepreMonthly) "
            "VALUES ('15', 'D-FUTURE', '100', 1, '0203', 1234.56, '2023-12-01', 2, 0, 51.44)",
            // A monthly figure that does not divide exactly (10,000 over 36 months):
            // the month's figure is rounded to the cent and accumulates as rounded.
            "INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Posted, DeptID, UnitCost, DateAcquired, Life, SalvageValue, DepreMonthly) "
            "VALUES ('16', 'D-ODD', '100', 1, '0203', 10000, '2021-02-15', 3, 0, 277.78)",
        };
        for (const QString& sql : rows)
            conn().execute(sql);
    }

    // Skips grid columns 2 and 3, so positions in the joined text differ from grid columns: cell 3
    // is column 6 (life in months), cell 5 is column 8 (monthly amount) and cell 7 is column 10
    // (remaining value).
    QStringList grid(frmAssetDepRecompute& f)
    {
        QStringList out;
        for (int r = 1; r < f.gridAsset->Rows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 10; ++c)
                if (c != 2 && c != 3)
                    cells << f.gridAsset->TextMatrix(r, c);
            out << cells.join('|');
        }
        return out;
    }

    // The property acknowledgement window's figures for one asset.
    QStringList acknowledgement(const QString& life, const QString& salvage, const QString& cost, const QString& acquired)
    {
        // Plain line edits stand in for the window's boxes. The life in years and the salvage
        // value go in as text, and the results are read back from the boxes the calculation fills.
        QLineEdit l, lm, full, rem, sal, mon, acc, val;
        l.setText(life);
        sal.setText(salvage);
        depreciation::Unit item100; // the x-ray machine's account
        // The terms are those of account 1061 whatever asset is being compared, so this helper
        // suits the assets of item 100 and not D-LAND.
        item100.terms = depreciation::accountTerms(conn(), QStringLiteral("1061"));
        posting::computeDepreciation({ &l, &lm, &full, &rem, &sal, &mon, &acc, &val }, item100, cost, acquired, gServerDate,
                                     gServerDate2);
        return { lm.text(), mon.text(), acc.text() };
    }
};

// Checks the list against fixed figures and then against the other window's calculation. Months
// are counted by calendar month: D-MID, from February 2021 to August 2023, has used 30 of 36,
// although the 30th full month is not yet over on the 10th. That gives 30 x 250 = 7,500
// accumulated, 6 months left and 2,500 remaining.
TEST_F(DepreciationDetailsTest, FiguresAgreeWithThePropertyAcknowledgementWindow)
{
    // Fixes the number format, so the first listing does not depend on the machine's region.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    testsupport::ProcedureSpy spy(QStringLiteral("spFA_Load_AssetManagerList_RecomList"));
    frmAssetManager& b = open(QString());
    QTest::keyClicks(b.txtItemCode, QStringLiteral("d-"));
    b.EmpID = QStringLiteral("E1"); // not a filter of this window
    QStringList shown;
    ui::seam::onModal("frmAssetDepRecompute", [&](QWidget* w) {
        auto& f = static_cast<frmAssetDepRecompute&>(*w);
        shown = grid(f);
        if (const QString p = picture("frmAssetDepRecompute.png"); !p.isEmpty())
            testsupport::savePicture(&f, p);
        f.Unload();
    });
    b.mnuDepreciation->trigger();
    // The typed "d-" reaches the procedure in capitals, and the employee set on the browser
    // appears in none of the four values.
    ASSERT_EQ(spy.callTexts(), QStringList{ "D-|||" });
    // Property #, acquired, trans date, life in months, cost, monthly, remaining life, remaining value.
    EXPECT_EQ(shown, (QStringList{
                         "D-FUTURE|12/01/2023||24|1,234.56|51.44|24|1,234.56",
                         "D-LAND|01/01/2020||0|5,000.00|0.00|0|5,000.00",
                         "D-MID|02/15/2021||36|10,000.00|250.00|6|2,500.00",
                         "D-NEW|08/01/2023|08/02/2023|60|12,000.00|200.00|60|12,000.00",
                         "D-ODD|02/15/2021||36|10,000.00|277.78|6|1,666.60",
                         "D-PAST|01/10/2015||60|7,000.00|108.33|0|500.00",
                     }))
        << shown.join("\n").toStdString();
    // The acknowledgement window's monthly amounts and accumulated depreciation.
    EXPECT_EQ(acknowledgement("3", "1000", "10000", "02/15/2021"), (QStringList{ "36", "250", "7500" }));
    // Past the end of its life the total is cost less salvage, exactly 6,500. Sixty rounded months
    // would give 60 x 108.33 = 6,499.80, so the last 20 cents are made up and the remaining value
    // is the salvage of 500.
    EXPECT_EQ(acknowledgement("5", "500", "7000", "01/10/2015"), (QStringList{ "60", "108.33", "6500" }));
    // Acquired in the month of the server date, so no month has been used yet and the whole life
    // of 60 months remains.
    EXPECT_EQ(acknowledgement("5", "0", "12000", "08/01/2023"), (QStringList{ "60", "200", "0" }));
    // The rounded month is what accumulates: 30 x 277.78 = 8,333.40, where the unrounded figure
    // would give 8,333.33. The grid's 1,666.60 is the cost less this amount.
    EXPECT_EQ(acknowledgement("3", "0", "10000", "02/15/2021"), (QStringList{ "36", "277.78", "8333.4" }));
    // Row by row, the grid's remaining value is the cost less the window's accumulated depreciation.
    struct Unit { const char* number; const char* life; const char* salvage; const char* cost; const char* acquired; };
    for (const Unit& u : { Unit{ "D-MID", "3", "1000", "10000", "02/15/2021" }, Unit{ "D-PAST", "5", "500", "7000", "01/10/2015" },
                           Unit{ "D-NEW", "5", "0", "12000", "08/01/2023" }, Unit{ "D-ODD", "3", "0", "10000", "02/15/2021" } }) {
        SCOPED_TRACE(u.number);
        // The bar is part of the search text so that the whole property number has to match, not
        // just its beginning.
        const auto row = std::find_if(shown.begin(), shown.end(), [&](const QString& r) { return r.startsWith(QString(u.number) + "|"); });
        ASSERT_NE(row, shown.end());
        const QStringList cells = row->split('|');
        const QStringList ack = acknowledgement(u.life, u.salvage, u.cost, u.acquired);
        EXPECT_EQ(cells[3], ack[0]);
        EXPECT_NEAR(QString(cells[5]).remove(',').toDouble(), ack[1].toDouble(), 0.001);
        EXPECT_NEAR(QString(cells[7]).remove(',').toDouble(), QString(u.cost).toDouble() - ack[2].toDouble(), 0.001);
    }

    // A workstation of another region sees the amounts as every other window and report shows them.
    {
        const QLocale before;
        // The default locale belongs to the whole process. Restoring it when the block ends keeps
        // the German format away from the code and tests that run afterwards.
        const testsupport::ScopeExit restore([before] { QLocale::setDefault(before); });
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ui::seam::onModal("frmAssetDepRecompute", [&](QWidget* w) {
            auto& f = static_cast<frmAssetDepRecompute&>(*w);
            shown = grid(f);
            f.Unload();
        });
        b.mnuDepreciation->trigger();
    }
    // Index 2 is D-MID, as the list is in property number order after D-FUTURE and D-LAND. With
    // the German format the cost would read 10.000,00. QStringList::value gives an empty string
    // for a short list, so the comparison fails instead of reading past the end.
    EXPECT_EQ(shown.value(2), "D-MID|02/15/2021||36|10,000.00|250.00|6|2,500.00");
    b.Unload();
}

// A unit whose account gives no figures is left out of the list, which shows
// the others and names it in one message.
TEST_F(DepreciationDetailsTest, AUnitThatCannotBeComputedIsNamedAndTheOthersListed)
{
    // A life of 0 on an account not marked non-depreciable, and again 0 on the asset below, leaves
    // no months to spread the cost over. D-LAND also has life 0 but is marked non-depreciable, so
    // it stays in the list.
    conn().execute("INSERT INTO tbFACategory (CategoryID, Category, Life, DepRMode, Salval, Active) VALUES ('1998', 'NO LIFE', 0, 'SL', 1, 1)");
    conn().execute("INSERT INTO tbFAMaster (ItemCode, Item, AcctCode, MajorCode, ItemType, Active) VALUES ('901', 'TABLE', '1998', '00001', '1', 1)");
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Posted, DeptID, UnitCost, DateAcquired, Life) "
                   "VALUES ('17', 'D-NOLIFE', '901', 1, '0203', 3000, '2022-05-01', 0)");
    frmAssetManager& b = open(QString());
    QTest::keyClicks(b.txtItemCode, QStringLiteral("d-"));
    QStringList shown;
    ui::seam::onModal("frmAssetDepRecompute", [&](QWidget* w) {
        auto& f = static_cast<frmAssetDepRecompute&>(*w);
        shown = grid(f);
        f.Unload();
    });
    b.mnuDepreciation->trigger();
    // The six assets of the set-up remain, so one unit that cannot be computed does not empty the
    // list.
    EXPECT_EQ(shown.size(), 6) << shown.join("\n").toStdString();
    EXPECT_FALSE(shown.join("\n").contains("D-NOLIFE"));
    const QStringList texts = ui::seam::messageTexts();
    ASSERT_EQ(texts.size(), 1) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts[0].startsWith("These units are not listed:\nThe depreciation of property number D-NOLIFE (account 1998)")
                && texts[0].contains("cannot be computed"))
        << texts[0].toStdString();
}

TEST_F(DepreciationDetailsTest, DoubleClickPrintsTheLedgerOfOneRow)
{
    frmAssetManager& b = open(QString());
    // The full number narrows the list to one asset, which makes the header and one row the two
    // rows expected below.
    QTest::keyClicks(b.txtItemCode, QStringLiteral("d-mid"));
    QStringList values;
    QString text, caption;
    ui::seam::onModal("frmAssetDepRecompute", [&](QWidget* w) {
        auto& f = static_cast<frmAssetDepRecompute&>(*w);
        ASSERT_EQ(f.gridAsset->Rows(), 2);
        // Registered inside the outer handler, before the double-click that opens the report. The
        // caption, parameters and page text are copied out while the viewer is up and compared
        // after both windows have closed.
        ui::seam::onModal("frmReportViewer", [&](QWidget* v) {
            caption = v->windowTitle();
            for (const auto& p : gReport->parameterFields())
                values << p.currentValue().toString();
            text = pageText(*gReport);
        });
        // The double-click signal carries no row; the ledger is printed for the grid's current
        // one, so it has to be set first.
        f.gridAsset->setRow(1);
        emit f.gridAsset->DblClick();
        EXPECT_EQ(f.gridAsset->TextMatrix(1, 0), "---->");
        f.Unload();
    });
    b.mnuDepreciation->trigger();
    b.Unload();
    EXPECT_EQ(caption, "Asset Depreciation History");
    // The hospital name and address are in capitals here although the set-up gives them in mixed
    // case. The order of the parameters is part of the check.
    EXPECT_EQ(values, (QStringList{ "ST. LUKE HOSPITAL", "12 MAIN STREET", "D-MID" }));
    EXPECT_TRUE(text.contains("D-MID")) << text.toStdString();
    EXPECT_TRUE(text.contains("250.00"));
}

} // namespace

namespace {

class BarcodeViewTest : public RegisterToolsTest {
protected:
    void SetUp() override
    {
        RegisterToolsTest::SetUp();
        // CITY is the client name that stands in front of the number in the tag texts scanned
        // below.
        conn().execute("INSERT INTO PATIENT_DATA..tbHospitalInfo (ClientName, HospitalName) VALUES ('CITY', 'CITY HOSPITAL')");
        conn().execute("INSERT INTO tbFASupplier (SupplierID, SupplierName, Address1) VALUES ('S1', 'MEDIX INC', 'MAKATI')");
        // Record 2 is the laptop, 1204-2021-0001; without this link its vendor fields would have
        // nothing to show.
        conn().execute("UPDATE tbFAAssetManager SET SupplierID = 'S1' WHERE RecordNumber = '2'");
    }
    // Barcode reading on, a text typed into the browser's search box and Enter.
    void scan(frmAssetManager& b, const QString& text)
    {
        b.txtItemCode->setFocus();
        // Selecting everything and pressing Backspace removes the previous scan; otherwise the new
        // text would be added to it and looked up as one code.
        b.txtItemCode->selectAll();
        QTest::keyClick(b.txtItemCode, Qt::Key_Backspace);
        QTest::keyClicks(b.txtItemCode, text);
        // The lookup waits for Enter, so the key must come after the whole text is typed.
        QTest::keyClick(b.txtItemCode, Qt::Key_Return);
    }
};

TEST_F(BarcodeViewTest, AScannedTagShowsItsAssetAndAnotherScanReplacesIt)
{
    frmAssetManager& b = open(QString());
    testsupport::clickAtCentre(b.chkEnableBarcode);
    ASSERT_TRUE(b.BarcodeReading);
    // The tag's barcode text: the client name and the number.
    scan(b, QStringLiteral("CITY1204-2021-0001"));
    // The view is a single shared window. This reference therefore stays good for the later scans,
    // which refill the same fields.
    frmBarcodeAssetView& v = frmBarcodeAssetView::instance();
    EXPECT_TRUE(v.isVisible());
    EXPECT_EQ(v.txtViewAssetNum->text(), "1204-2021-0001");
    EXPECT_EQ(v.txtEditItemName->text(), "LAPTOP 50% OFF_X");
    EXPECT_EQ(v.txtEditAssetType->text(), "COMPUTERS");
    EXPECT_EQ(v.txtDeptName->text(), "PHARMACY");
    EXPECT_EQ(v.txtNameEmp->text(), "CRUZ, ANA B");
    EXPECT_EQ(v.PurchaseDate->Text(), "06/01/2021");
    EXPECT_EQ(v.txtVendor->text(), "MEDIX INC");
    EXPECT_EQ(v.txtVendAdd->text(), "MAKATI");
    EXPECT_TRUE(v.PRINT->isEnabled());
    EXPECT_EQ(b.gridDepartment->Rows(), 2); // no search ran
    if (const QString p = picture("frmBarcodeAssetView.png"); !p.isEmpty())
        testsupport::savePicture(&v, p);

    // The number itself, in another case, replaces the asset in the open view.
    scan(b, QStringLiteral("1061-2015-0001"));
    // This scan has no client name in front, so the bare property number is accepted as well as
    // the full tag text.
    EXPECT_EQ(v.txtViewAssetNum->text(), "1061-2015-0001");
    EXPECT_EQ(v.txtEditItemName->text(), "XRAY MACHINE");
    // Neither successful scan gave a message, so the one expected after the next scan belongs to
    // that scan alone.
    EXPECT_TRUE(ui::seam::messageTexts().isEmpty());

    // No such asset: the message, every field empty, PRINT off.
    scan(b, QStringLiteral("CITY9999"));
    EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Asset not Found." });
    EXPECT_EQ(ui::seam::messages().first().icon, ui::vbInformation);
    EXPECT_TRUE(v.txtViewAssetNum->text().isEmpty());
    EXPECT_TRUE(v.txtEditItemName->text().isEmpty());
    // An empty date box reads as its mask, not as an empty string.
    EXPECT_EQ(v.PurchaseDate->Text(), "__/__/____");
    EXPECT_FALSE(v.PRINT->isEnabled());
    // PRINT prints nothing.
    testsupport::clickAtCentre(v.Command4);
    EXPECT_FALSE(v.isVisible());
    b.Unload();
}

TEST_F(BarcodeViewTest, TheCompositeTagTextOfTheClientWqsFindsItsAsset)
{
    // The table and the global are given the same client name, so the tag text is built and looked
    // up for one client.
    conn().execute("UPDATE PATIENT_DATA..tbHospitalInfo SET ClientName = 'WQS'");
    gClientName = QStringLiteral("WQS");
    // Builds the code with the function itself and then compares it with a fixed text, so a change
    // to the tag format shows here before the lookup is tried. The code does not contain the
    // property number as such; it ends with the department, 0301.
    const QString code = PropertyBarcodeText(gClientName, QStringLiteral("1204-2022-0002"), QStringLiteral("02/02/2022"),
                                             QStringLiteral("0301"));
    EXPECT_EQ(code, "WQS-000222220301");
    const db::Recordset rs = registertools::loadAssetDetails(conn(), code);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("propNum"), "1204-2022-0002");
    // The same code with 0302 at its end finds nothing, so the department takes part in the match
    // and the other digits alone are not enough.
    EXPECT_TRUE(registertools::loadAssetDetails(conn(), QStringLiteral("WQS-000222220302")).eof());
}

} // namespace
