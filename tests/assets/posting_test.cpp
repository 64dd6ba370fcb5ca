// Property numbers and "Post to Asset Manager": received units, units typed
// by hand and posted assets, every table the save writes, its failures and
// two workstations posting one number.
#include "assets/acknowledgement_fixture.h"
#include "assets/posting/posting_data.h"
#include "controls/cpvbutton.h"
#include "controls/maskedbox.h"
#include "db/procedures.h"
#include "server/document_version.h"
#include "support/consistency.h"
#include "support/scoped.h"
#include "support/procedure_spy.h"
#include "support/workstation.h"
#include "support/qt_printers.h"
#include "support/widgets.h"
#include "ui/vb.h"

#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>

using namespace testsupport;

namespace {

// Makes a server procedure fail until the object goes.
class FailingProcedure : public testsupport::ReplacedProcedure {
public:
    // The error text is the procedure's name followed by "failed". AFailureAtAnyStepKeepsNothing
    // compares the messages shown with exactly that text.
    explicit FailingProcedure(const QString& name) : ReplacedProcedure(name, failing(name + QStringLiteral(" failed"))) {}
};

// Drives the acknowledgement window and postAsset() against the fixture's seeded register. SetUp()
// puts the posting settings, which are globals shared by all tests, at known values; a test that
// needs others changes them before it opens the window.
class PostingTest : public AcknowledgementTest {
protected:
    void SetUp() override
    {
        AcknowledgementTest::SetUp();
        gManualPosting = false;
        gAssetTagSeparator = "-";
        gPadPropertySeries = true;
        gAssetSeriesLength = 4;
        gClientName = "XYZ";
        // With the count at 41 the next series is 42, padded to four digits as 0042 under the
        // series length set above.
        conn().execute("UPDATE tbFACategory SET PropertyCount = 41 WHERE CategoryID = '1061'");
        // Parts 1, 3 and 6 in this order give account, year and series, as in 1061-2023-0042.
        format({ "1", "3", "6" });
    }
    // Makes the given parts of the property number active, in the order of the list. All parts are
    // switched off first, so nothing of an earlier format remains, and an empty list leaves no
    // part active at all.
    void format(const QStringList& ids)
    {
        conn().execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '0', SEQUENCE = NULL");
        for (int i = 0; i < ids.size(); ++i)
            conn().execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '1', SEQUENCE = ? WHERE ID = ?", { QString::number(i), ids[i] });
    }
    // Types a manual unit of account 1204.
    static void typeManualUnit(frmAssetManagerLookUp& f)
    {
        // Fills the boxes a complete manual entry needs, so that a test can spoil one of them and
        // know the reason for a refusal. The manual posting setting must be on before the window
        // is opened for this.
        f.txtItemID->setText("200");
        f.txtItemIDDesc->setText("LAPTOP");
        f.txtDeptID->setText("0301");
        f.txtEmpID->setText("E1");
        f.txtAccountID->setText("1204");
        f.txtAccountIDDesc->setText("IT EQUIPMENT");
        f.txtMajorID->setText("00002");
        f.txtLife->setText("5");
        f.txtSalval->setText("500");
        // Typed with a thousands separator, as a user would; the save has to read it as 12500.
        f.txtUnitCost->setText("12,500.00");
        f.dtpDateAcquired->setText("03/15/2023");
        // A number typed by hand, which has nothing to do with the account's series. That series
        // is still at 0, as the test with a following unit shows.
        f.txtPropertyNum->setText("1204-2023-0042");
    }
    static posting::AssetEntry received(const QString& record, const QString& propNum)
    {
        return receivedEntry(record, propNum);
    }
    QString registerRow(const QString& record)
    {
        // Gives number, posted flag and status in one text, with nulls made visible: a posted unit
        // reads like 1061-2021-0001|1|0, and one still waiting with a null status reads |0|n.
        return valueOf("SELECT COALESCE(PropNum, '') || '|' || COALESCE(CAST(Posted AS VARCHAR(5)), 'n') || '|' || "
                       "COALESCE(FAStat, 'n') FROM tbFAAssetManager WHERE RecordNumber = ?",
                       { record });
    }
    QString snapshot()
    {
        // Puts what a posting changes into one text, with every list ordered so that equal data
        // gives equal text. Comparing it before and after shows that a refused save left nothing
        // behind. Columns not listed, such as Location, are not covered, nor is the posting key.
        return rowsOf("SELECT RecordNumber, PropNum, Posted, FAStat, UnitCost FROM tbFAAssetManager ORDER BY RecordNumber")
                   .join(';') +
               rowsOf("SELECT ItemCode, Quantity FROM tbFAMaster ORDER BY ItemCode").join(';') +
               rowsOf("SELECT KeyNum, Quantity FROM tbFAMasterDepartment ORDER BY KeyNum").join(';') +
               rowsOf("SELECT period, RecordNumber FROM tbFADepreciationLogs ORDER BY period, RecordNumber").join(';') +
               rowsOf("SELECT CategoryID, PropertyCount FROM tbFACategory ORDER BY CategoryID").join(';') +
               rowsOf("SELECT KeyNum FROM tbFALastSequence").join(';');
    }
};

TEST_F(PostingTest, GeneratedPropertyNumbers)
{
    struct Case {
        QString client;
        QStringList format;
        // Run after the defaults have been set again, so a case names just the settings in which
        // it differs.
        std::function<void()> settings;
        QString account, dept, date, record;
        QString expected; // the property number, or the message shown
    };
    // With no record number the series comes from the account's count, 41 + 1 giving 0042; with
    // record 587 it is 0587. HALDU takes the year from the server date, 2024, although the unit
    // was acquired in 2023. A blank date is refused when the format has the year part, but passes
    // with parts 1 and 6, where no year is needed.
    const QList<Case> cases{
        { "XYZ", { "1", "3", "6" }, [] {}, "1061", "0203", "03/15/2023", "", "1061-2023-0042" },
        { "XYZ", { "1", "3", "6" }, [] {}, "1061", "0203", "03/15/2023", "587", "1061-2023-0587" },
        { "XYZ", {}, [] { gPadPropertySeries = false; }, "1061", "0203", "03/15/2023", "587", "587" },
        { "HALDU", { "6" }, [] { gServerDate2 = "08/10/24"; }, "1061", "0203", "03/15/2023", "", "2024-1061-0042" },
        { "HALDU", { "6" }, [] {}, "", "0203", "03/15/2023", "", "Account code is left blank." },
        { "TOLM", { "6" }, [] {}, "", "", "03/15/2023", "", "Account Code field is blank." },
        { "TOLM", { "6" }, [] {}, "1061", "", "03/15/2023", "", "Department field is blank." },
        { "TOLM", { "6" }, [] {}, "1061", "0203", "__/__/____", "", "Unable to generate property tag. Date Purchased is blank." },
        { "XYZ", { "1", "3", "6" }, [] {}, "1061", "0203", "__/__/____", "", "Unable to generate property tag. Date Purchased is blank." },
        { "XYZ", { "1", "6" }, [] {}, "1061", "0203", "__/__/____", "", "1061-0042" },
        // Yearly series: the stored series of the row, or its record number.
        { "XYZ", { "6" }, [] { gYearlyPropertySeries = true; }, "1061", "0203", "03/15/2023", "2", "0002" },
        { "XYZ", { "6" }, [] { gYearlyPropertySeries = true; }, "1061", "0203", "03/15/2023", "4", "0012" },
    };
    // A stored series of 0 counts as none, so record 2 falls back to its record number and gives
    // 0002, while record 4 uses its stored 12 and gives 0012.
    conn().execute("UPDATE tbFAAssetManager SET PropertySeries = '0' WHERE RecordNumber = '2'");
    conn().execute("UPDATE tbFAAssetManager SET PropertySeries = '12' WHERE RecordNumber = '4'");
    gManualPosting = true;
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.expected.toStdString());
            // All cases run in one window, so each setting a case may touch is put back before its
            // own settings are applied. Otherwise the yearly series or the missing padding of one
            // case would carry over to the next.
            gClientName = k.client;
            gYearlyPropertySeries = false;
            gPadPropertySeries = true;
            gServerDate2 = "08/10/23";
            k.settings();
            format(k.format);
            f.txtAccountID->setText(k.account);
            f.txtDeptID->setText(k.dept);
            f.dtpDateAcquired->setText(k.date);
            f.txtRecorNumber->setText(k.record);
            f.txtItemID->setText("100");
            // A marker that shows whether the button wrote to the box: after a refusal it must
            // still be there.
            f.txtPropertyNum->setText("OLD");
            ui::seam::clearMessages();
            clickAtCentre(f.cmdGenerateProp);
            // The branch follows what happened, not what the case wanted. A case that expects a
            // message but gets none still fails, since its expected text is then compared with the
            // number box.
            if (ui::seam::messages().isEmpty()) {
                EXPECT_EQ(f.txtPropertyNum->text(), k.expected);
            } else {
                EXPECT_EQ(ui::seam::messages().size(), 1);
                EXPECT_EQ(ui::seam::lastMessage()->text, k.expected);
                EXPECT_EQ(f.txtPropertyNum->text(), "OLD");
            }
        }
        // Generating moves no counter.
        EXPECT_EQ(valueOf("SELECT PropertyCount FROM tbFACategory WHERE CategoryID = '1061'"), "41");
    });
}

TEST_F(PostingTest, TheChecksBeforePostingInTheirOrder)
{
    // Turns on the check for the RR number, without which its case below would show no refusal.
    gRequireRRNumber = true;
    struct Case {
        std::function<void(frmAssetManagerLookUp&)> change;
        QString message;
        int icon;
        QString title; // empty: the window's caption
        QString focus;
    };
    const QString dup = "Property Number : 1061-2021-0002 already exist.\n\n"
                        "Please update property tag sequence at Account Code Build File / Contact IT Department.";
    // Where the focus is after the message: the box of the check, or where
    // the user left it (the Post button the click took it to) when the check
    // names no box or its box is one a received unit takes from its
    // receiving line (disabled).
    const QString stays = "cmdPost";
    // Each case spoils a complete entry in one way. The salvage value of 100001 is one above the
    // unit cost of 100000, "1O0" has the letter O in the middle, and "0.0" must be refused as the
    // number zero just as "0" is. A date with blanks left in it, 03/__/2021, counts as left blank
    // and not as an invalid date.
    const QList<Case> cases{
        { [](auto& f) { f.txtItemID->clear(); f.txtItemIDDesc->clear(); }, "Item is Blank please contact IRM/EDP for assistance.", ui::vbCritical, "", stays },
        { [](auto& f) { f.txtDeptID->clear(); }, "Accountable Dept is Blank please assign a department.", ui::vbCritical, "", "txtDeptID" },
        { [](auto& f) { f.txtEmpID->setText(" "); }, "Accountable Employee is Blank please assign an employee.", ui::vbCritical, "", stays },
        { [](auto& f) { f.txtLife->clear(); }, "Life Span is Blank please assign Life Span in years.", ui::vbCritical, "", stays },
        { [](auto& f) { f.txtAccountID->clear(); f.txtAccountIDDesc->clear(); }, "Account Code is Blank please assign Account Code.", ui::vbCritical, "", stays },
        { [](auto& f) { f.txtPropertyNum->clear(); }, "Property Number is Blank please assign item's property number.", ui::vbCritical, "", "txtPropertyNum" },
        { [](auto& f) { f.txtUnitCost->clear(); }, "Unit Cost field is left blank. Please fill out cost per unit field.", ui::vbCritical, "", stays },
        { [](auto& f) { f.dtpDateAcquired->setText("03/__/2021"); }, "Date Acquired is left blank.", ui::vbCritical, "", "dtpDateAcquired" },
        { [](auto& f) { f.txtCANum->clear(); }, "Please fill out RR number field.", ui::vbCritical, "", stays },
        { [](auto& f) { f.txtPropertyNum->setText("1061-2021-0002"); }, dup, ui::vbCritical, "Validation", stays },
        { [](auto& f) { f.txtLife->setText("0"); }, "Life Span is INVALID", ui::vbInformation, "", stays },
        { [](auto& f) { f.txtSalval->setText("100001"); }, "Invalid Salvage Value. It must be lesser than Unit Cost.", ui::vbExclamation, "RidovAdedu", stays },
        { [](auto& f) { f.txtSalval->setText("1O0"); },
          "The Salvage Value takes an amount from 0 to 99,999,999,999.9999 with at most 4 decimals; \"1O0\" is not a number "
          "in that form.", ui::vbExclamation, "", "txtSalval" },
        { [](auto& f) { f.txtSalval->setText("100.12345"); },
          "The Salvage Value takes an amount from 0 to 99,999,999,999.9999 with at most 4 decimals; \"100.12345\" has more "
          "decimals than that.", ui::vbExclamation, "", "txtSalval" },
        { [](auto& f) { f.txtLife->setText("0.0"); }, "Life Span is INVALID", ui::vbInformation, "", stays },
        { [](auto& f) { f.txtUnitCost->setText("12345678901234567890"); },
          "The Unit Cost takes an amount from 0.00 to 99,999,999,999.99 with at most 2 decimals; \"12345678901234567890\" is "
          "beyond that range.", ui::vbExclamation, "", stays },
    };
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        f.activateWindow();
        loadPending(f, "1");
        f.txtPropertyNum->setText("1061-2021-0001");
        // The focus expected in several cases rests on these boxes being disabled, so that is
        // checked before the cases run.
        for (QWidget* fromTheLine : { static_cast<QWidget*>(f.txtItemID), static_cast<QWidget*>(f.txtAccountID),
                                      static_cast<QWidget*>(f.txtUnitCost) })
            EXPECT_FALSE(fromTheLine->isEnabled()) << fromTheLine->objectName().toStdString();
        // Remembers the text of every line edit in the loaded entry. Putting it back before a case
        // means that the case's own change is the one difference from an entry that could be
        // posted.
        QMap<QLineEdit*, QString> loaded;
        for (QLineEdit* e : f.findChildren<QLineEdit*>())
            loaded[e] = e->text();
        auto restore = [&] {
            for (auto it = loaded.begin(); it != loaded.end(); ++it)
                it.key()->setText(it.value());
        };
        const QString before = snapshot();
        for (const Case& k : cases) {
            SCOPED_TRACE(k.message.toStdString());
            restore();
            k.change(f);
            // Puts the focus in a box that no check names, so that afterwards it can only be on
            // Post, moved by the click, or on the box the check chose.
            f.txtRemarks->setFocus();
            ui::seam::clearMessages();
            ui::seam::answer(ui::vbYes);
            clickAtCentre(f.cmdPost);
            // The first message is the question whether to post and the second is the refusal.
            // Their number is asserted because the next line reads the second one.
            ASSERT_EQ(ui::seam::messages().size(), 2) << ui::seam::messageTexts().join("|").toStdString();
            const ui::seam::Message m = ui::seam::messages().at(1);
            EXPECT_EQ(m.text.toStdString(), k.message.toStdString());
            EXPECT_EQ(m.icon, k.icon);
            EXPECT_EQ(m.title, k.title.isEmpty() ? f.windowTitle() : k.title);
            // Lets pending events run, since the focus may move after the message has been closed.
            settle();
            // Can be null when no widget has the focus; the comparison then sees an empty name and
            // not a crash.
            QWidget* focus = QApplication::focusWidget();
            EXPECT_EQ(focus ? focus->objectName().toStdString() : std::string(), k.focus.toStdString());
        }
        // No to the question keeps everything.
        restore();
        ui::seam::clearMessages();
        ui::seam::answer(ui::vbNo);
        clickAtCentre(f.cmdPost);
        EXPECT_EQ(ui::seam::messages().size(), 1);
        // The snapshot dates from before the first case, so this also shows that none of the
        // refused posts above wrote anything.
        EXPECT_EQ(snapshot(), before);
    });
}

TEST_F(PostingTest, AReceivedUnitIsPostedWithItsCountsAndSchedule)
{
    // A period generated earlier: the unit joins it.
    conn().execute("INSERT INTO tbFADepreciationLogs (period, RecordNumber, Depreciation) VALUES ('202106', '2', 10)");
    // December 2020 lies before the unit was acquired, so this period must not get a row for it.
    // The last but one check of the test expects 202106 alone.
    conn().execute("INSERT INTO tbFADepreciationLogs (period, RecordNumber, Depreciation) VALUES ('202012', '2', 10)");
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        loadPending(f, "1");
        f.txtPropertyNum->setText("1061-2021-0001");
        // One answer, for the question; the message after the save needs none to be prepared.
        ui::seam::answers({ ui::vbYes });
        clickAtCentre(f.cmdPost);
        EXPECT_EQ(ui::seam::messageTexts(),
                  QStringList({ "Do you want to POST this item to the Asset List? Click NO to continue editting details.",
                                "Item XRAY MACHINE is successfully Saved." }));
        // After a received unit is saved the window goes back to the list and the entry is
        // emptied, ready for the next unit.
        EXPECT_EQ(visibleTabs(f), QStringList({ "Delivered List" }));
        EXPECT_TRUE(f.txtItemID->text().isEmpty());
    });
    // Amounts are read in hundredths to compare whole numbers. The monthly figure is 99,000 over
    // 84 months, 1,178.57, read as 117857; seven years from 2021-03-15 end on 2028-03-15.
    EXPECT_EQ(rowsOf("SELECT PropNum, Posted, FAStat, CAST(UnitCost * 100 AS INTEGER), CAST(DepreMonthly * 100 AS INTEGER), "
                     "DateFullDepre, DeptID, EmpID FROM tbFAAssetManager WHERE RecordNumber = '1'"),
              QStringList({ "1061-2021-0001|1|0|10000000|117857|2028-03-15|0203|E1" }));
    EXPECT_EQ(valueOf("SELECT Quantity FROM tbFAMaster WHERE ItemCode = '100'"), "1");
    // The line already has its master-department row, so the unit is added to the count there and
    // no new key is made.
    EXPECT_EQ(valueOf("SELECT Quantity FROM tbFAMasterDepartment WHERE KeyNum = '20210001'"), "3");
    // Depreciation begins in the month after acquisition, so June is the third month: 3 times
    // 1,178.57 gives 3,535.71 accumulated.
    EXPECT_EQ(rowsOf("SELECT period, CAST(Depreciation * 100 AS INTEGER), CAST(AccumulatedDepreciation * 100 AS INTEGER) "
                     "FROM tbFADepreciationLogs WHERE RecordNumber = '1'"),
              QStringList({ "202106|117857|353571" })); // April to June
    // The end of the remark is left open by the pattern; the number and the item name must be
    // there, in one log entry.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFaUserLogs WHERE Remarks LIKE 'Saved/Edited Asset Details : 1061-2021-0001-XRAY MACHINE%'"),
              "1");
}

// A colleague acknowledged the unit after this window loaded it: the post is
// refused naming who posted it and its number, nothing changes, and the
// window goes back to the list.
TEST_F(PostingTest, AUnitPostedOnAnotherWorkstationMeanwhileIsRefusedAndNamed)
{
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        loadPending(f, "1");
        f.txtPropertyNum->setText("1061-2021-0009");
        {
            // The colleague posts and commits while this window still shows the unit as waiting.
            // The inner block ends that connection before the window goes on.
            auto other = database().openAnother();
            posting::AssetEntry e = received("1", "1061-2021-0001");
            e.employeeCode = "E2";
            db::Transaction t(*other);
            posting::postAsset(*other, e);
            t.commit();
        }
        // Taken after the colleague's commit, so a difference later on could come only from this
        // window's post.
        const QString before = snapshot();
        ui::seam::answers({ ui::vbYes });
        clickAtCentre(f.cmdPost);
        EXPECT_EQ(ui::seam::messageTexts(),
                  QStringList({ "Do you want to POST this item to the Asset List? Click NO to continue editting details.",
                                "This item (record number 1) was already posted by E2 with property number 1061-2021-0001. "
                                "Nothing was saved." }));
        EXPECT_EQ(snapshot(), before);
        // The entry is put away too, because the unit it shows can no longer be posted from here.
        EXPECT_EQ(visibleTabs(f), QStringList({ "Delivered List" }));
    });
    // The number is the colleague's 0001; the 0009 typed in this window was not stored.
    EXPECT_EQ(registerRow("1"), "1061-2021-0001|1|0");
    EXPECT_EQ(valueOf("SELECT Quantity FROM tbFAMaster WHERE ItemCode = '100'"), "1");
}

TEST_F(PostingTest, AReceivedUnitWithoutItsMasterDepartmentRowMakesOneCountingFromOne)
{
    conn().execute("DELETE FROM tbFAMasterDepartment");
    // A starting count other than 0 shows that the item's count is raised by the posting and not
    // set: 4 becomes 6 after two units.
    conn().execute("UPDATE tbFAMaster SET Quantity = 4 WHERE ItemCode = '100'");
    // Unit 7 of the same line.
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, CANum, PONum, ItemID, Quantity, Cancelled, Posted, DeptID, EmpID, "
                   "UnitCost, DateAcquired, SalvageValue) VALUES ('7', 'CA-001', 'PO-5', '100', 1, 0, 0, '0203', 'E1', 100000, "
                   "'2021-03-15', 1000)");
    // The two units are posted one after the other in windows of their own. The first finds no
    // master-department row and makes one with a count of 1; the second has to find that row and
    // raise it to 2.
    for (const QString& record : { QString("1"), QString("7") }) {
        openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
            loadPending(f, record);
            f.txtPropertyNum->setText("P-" + record);
            ui::seam::answers({ ui::vbYes });
            clickAtCentre(f.cmdPost);
        });
    }
    // A single row is expected. A second one, or a count of 1, would mean the second unit did not
    // find the row made for the first.
    EXPECT_EQ(rowsOf("SELECT KeyNum, CANum, Itemcode, DepartmentID, Quantity FROM tbFAMasterDepartment"),
              QStringList({ "20231|CA-001|100|0203|2" }));
    EXPECT_EQ(valueOf("SELECT Quantity FROM tbFAMaster WHERE ItemCode = '100'"), "6");
    // One key was drawn for two units, since the second needed no new row.
    EXPECT_EQ(valueOf("SELECT KeyNum FROM tbFALastSequence"), "1");
}

TEST_F(PostingTest, AManualUnitGetsItsRowNumberAndSeriesAndMayBeFollowedByAnother)
{
    gManualPosting = true;
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        typeManualUnit(f);
        f.txtUnitCost->setText("12,500.75");
        f.txtSalval->setText("500.25");
        // In order: yes to posting, OK to the message that it was saved, yes to adding another
        // unit with the same details.
        ui::seam::answers({ ui::vbYes, ui::vbOK, ui::vbYes });
        clickAtCentre(f.cmdPost);
        EXPECT_EQ(ui::seam::lastMessage()->text, "You want to add new with same item details?");
        // What belongs to one unit is cleared and what describes the item stays. A record number
        // left here would make the next save refer to the row just written.
        EXPECT_TRUE(f.txtPropertyNum->text().isEmpty());
        EXPECT_TRUE(f.txtRecorNumber->text().isEmpty());
        EXPECT_EQ(f.txtItemID->text(), "200");
        settle();
        // The next unit still needs a number, so the focus waits on the button that generates it.
        EXPECT_EQ(QApplication::focusWidget(), f.cmdGenerateProp);
        // The next unit: a new number from the series, a new row.
        clickAtCentre(f.cmdGenerateProp);
        // The first save took 1 from the series although its number was typed by hand as 0042, so
        // the next proposal is 0002.
        EXPECT_EQ(f.txtPropertyNum->text(), "1204-2023-0002");
        ui::seam::answers({ ui::vbYes, ui::vbOK, ui::vbNo });
        clickAtCentre(f.cmdPost);
    });
    // The cents of both amounts are kept: 12,500.75 reads as 1250075 and 500.25 as 50025. The
    // second unit repeats them from the entry that stayed in the window.
    EXPECT_EQ(rowsOf("SELECT RecordNumber, PropNum, Posted, CAST(UnitCost * 100 AS INTEGER), CAST(Quantity AS INTEGER), "
                     "CAST(SalvageValue * 100 AS INTEGER) FROM tbFAAssetManager WHERE RecordNumber IN ('7', '8') ORDER BY RecordNumber"),
              QStringList({ "7|1204-2023-0042|1|1250075|1|50025", "8|1204-2023-0002|1|1250075|1|50025" }));
    // Two units saved, two counts taken; generating the second number did not take one of its own.
    EXPECT_EQ(valueOf("SELECT PropertyCount FROM tbFACategory WHERE CategoryID = '1204'"), "2");
    EXPECT_EQ(valueOf("SELECT Quantity FROM tbFAMaster WHERE ItemCode = '200'"), "2");
}

TEST_F(PostingTest, AManualUnitOnAnEmptyRegisterIsRecordOne)
{
    conn().execute("DELETE FROM tbFAMemoReceipt");
    conn().execute("DELETE FROM tbFAAssetManager");
    // Item 200 loses its master row as well, so the save has to make it from what was typed.
    conn().execute("DELETE FROM tbFAMaster WHERE ItemCode = '200'");
    gManualPosting = true;
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        typeManualUnit(f);
        ui::seam::answers({ ui::vbYes, ui::vbOK, ui::vbNo });
        clickAtCentre(f.cmdPost);
    });
    // With no row to count on from, numbering starts at 1 and does not fail on the missing highest
    // number.
    EXPECT_EQ(rowsOf("SELECT RecordNumber, PropNum FROM tbFAAssetManager"), QStringList({ "1|1204-2023-0042" }));
    // An item without its master row gets one, counting the unit.
    EXPECT_EQ(rowsOf("SELECT ItemCode, Item, Quantity FROM tbFAMaster WHERE ItemCode = '200'"), QStringList({ "200|LAPTOP|1" }));
}

TEST_F(PostingTest, AFailureAtAnyStepKeepsNothing)
{
    // texts holds the messages expected after the question. manual chooses the kind of unit,
    // because some procedures are called for manual units and others for units from a receiving
    // report.
    struct Case { QString procedure; bool manual; QStringList texts; };
    const QString unsaved = "Saving of data is not successful. Please save the data again. ";
    // Taking the record number fails with two messages, the error and then the general text; the
    // other steps fail with one message that joins them the other way round.
    const QList<Case> cases{
        { "spFA_TakeRecordNumber", true, { "spFA_TakeRecordNumber failed", unsaved } },
        { "spFA_SaveIntoMaster", true, { unsaved + "spFA_SaveIntoMaster failed" } },
        { "spFA_IncrementSequence", false, { unsaved + "spFA_IncrementSequence failed" } },
        { "spFA_SaveIntoMasterDepartment", false, { unsaved + "spFA_SaveIntoMasterDepartment failed" } },
        { "spFA_AddAssetToDepreciationLogs", false, { unsaved + "spFA_AddAssetToDepreciationLogs failed" } },
    };
    // These deletions make the save reach every step in the list: without a master-department row
    // it needs a new key and a new row, and without item 200 in the master it has to add the item.
    conn().execute("DELETE FROM tbFAMasterDepartment");
    conn().execute("DELETE FROM tbFAMaster WHERE ItemCode = '200'");
    const QString before = snapshot();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.procedure.toStdString());
        gManualPosting = k.manual;
        // Lives until the end of this pass of the loop, so the next case meets one failing
        // procedure and not two.
        FailingProcedure failing(k.procedure);
        openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
            if (k.manual)
                typeManualUnit(f);
            else {
                loadPending(f, "1");
                f.txtPropertyNum->setText("1061-2021-0001");
            }
            ui::seam::clearMessages();
            ui::seam::answers({ ui::vbYes });
            clickAtCentre(f.cmdPost);
            // The first message, the question, is left out of the comparison.
            EXPECT_EQ(ui::seam::messageTexts().mid(1), k.texts);
        });
        // Steps before the failing one had already written by then, so an equal snapshot means
        // that they were undone with it.
        EXPECT_EQ(snapshot(), before);
    }
    // A depreciation that cannot be computed stops the posting with its message.
    gManualPosting = false;
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        loadPending(f, "1");
        f.txtPropertyNum->setText("1061-2021-0001");
        // Not blank and not zero, so it gets past those checks and fails when the number itself is
        // read.
        f.txtLife->setText("7x");
        ui::seam::clearMessages();
        ui::seam::answers({ ui::vbYes });
        clickAtCentre(f.cmdPost);
        // Asserted because the next line uses the pointer, which is null when no message was
        // shown.
        ASSERT_TRUE(ui::seam::lastMessage());
        // Just the start is compared; the rest describes what is wrong with the text.
        EXPECT_TRUE(ui::seam::lastMessage()->text.startsWith("The Life Span takes a number from 0 to 2,730 with at most 4 decimals; "))
            << ui::seam::lastMessage()->text.toStdString();
    });
    EXPECT_EQ(snapshot(), before);
}

TEST_F(PostingTest, AnImpossibleDateOrAnOverLongTextIsRefusedAndTheEntryStays)
{
    gManualPosting = true;
    const QString before = snapshot();
    // A complete entry that is no date names its box; nothing is stored as no date.
    for (const char* box : { "dtpWarrantyStart", "dtpWarrantyEnd", "dtpDateAcquired" }) {
        SCOPED_TRACE(box);
        openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
            typeManualUnit(f);
            auto* date = f.findChild<controls::MaskEdBox*>(QLatin1String(box));
            ASSERT_NE(date, nullptr);
            // Every position is filled, so it does not count as blank, but February 2024 has 29
            // days.
            date->setText("02/30/2024");
            ui::seam::clearMessages();
            ui::seam::answers({ ui::vbYes });
            clickAtCentre(f.cmdPost);
            ASSERT_EQ(ui::seam::messages().size(), 2);
            // The start of the message names the box and differs between the three, so the common
            // end is compared.
            EXPECT_TRUE(ui::seam::lastMessage()->text.endsWith("\"02/30/2024\" is not a valid date."))
                << ui::seam::lastMessage()->text.toStdString();
            // The wrong date stays in its box for the user to correct, and the rest of the entry
            // stays with it.
            EXPECT_EQ(date->Text(), "02/30/2024");
            EXPECT_EQ(f.txtPropertyNum->text(), "1204-2023-0042");
        });
        EXPECT_EQ(snapshot(), before);
    }
    // A location box takes its column's 255 characters and no more.
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        typeManualUnit(f);
        // insert() keeps to the box's maximum length as typing does, so 300 characters are cut to
        // 255.
        f.txtLocation->insert(QString(300, 'L'));
        EXPECT_EQ(f.txtLocation->text().size(), 255);
    });
    // An over-long text that gets past its box (the box's limit lifted) is
    // refused by the database, by name; the window stays open with everything
    // typed.
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        typeManualUnit(f);
        // Without the limit lifted, the box would cut the text and the database would not get to
        // see 300 characters.
        f.txtLocation->setMaxLength(32767);
        f.txtLocation->setText(QString(300, 'L'));
        ui::seam::clearMessages();
        ui::seam::answers({ ui::vbYes });
        clickAtCentre(f.cmdPost);
        const QString shown = ui::seam::messageTexts().join("|");
        EXPECT_TRUE(shown.contains("Location takes at most 255 characters.")) << shown.toStdString();
        // Those words are how PostgreSQL itself names the column's type; its raw error must not
        // reach the user.
        EXPECT_FALSE(shown.contains("character varying")) << shown.toStdString();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.txtLocation->text(), QString(300, 'L'));
        EXPECT_EQ(f.txtPropertyNum->text(), "1204-2023-0042");
        EXPECT_EQ(f.txtItemID->text(), "200");
    });
    EXPECT_EQ(snapshot(), before);
}

TEST_F(PostingTest, ANonDepreciableUnitStoresNoSchedule)
{
    // A generated period that a depreciable unit of this date would join, so finding no row for it
    // at the end means something.
    conn().execute("INSERT INTO tbFADepreciationLogs (period, RecordNumber, Depreciation) VALUES ('202106', '2', 10)");
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        loadPending(f, "1"); // the loader leaves a depreciable unit's figures in the fields
        f.IsNonDepreciable = true; // as the item look-up of a non-depreciable account sets it
        f.txtPropertyNum->setText("LAND-1");
        // A blank life, and a salvage value of 200000 above the cost of 100000, would each stop a
        // depreciable unit. Here both must be passed over.
        f.txtLife->clear();
        f.txtSalval->setText("200000");
        ui::seam::answers({ ui::vbYes });
        clickAtCentre(f.cmdPost);
        EXPECT_EQ(ui::seam::lastMessage()->text, "Item XRAY MACHINE is successfully Saved.");
    });
    // The monthly amount is stored as 0 and the end date as null, although the loader had put a
    // depreciable unit's figures in the fields.
    EXPECT_EQ(rowsOf("SELECT PropNum, CAST(DepreMonthly AS INTEGER), DateFullDepre FROM tbFAAssetManager WHERE RecordNumber = '1'"),
              QStringList({ "LAND-1|0|<null>" }));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFADepreciationLogs WHERE RecordNumber = '1'"), "0");
}

// Two property officers edit one posted unit: each saves only over the
// version it loaded, so the second is refused and nothing of it is written.
TEST_F(PostingTest, TheSecondOfTwoEditsOfOneUnitIsRefused)
{
    posting::AssetEntry e = received("1", "1061-2021-0001");
    {
        // Posting leaves the row at version 0, which is why the first edit below starts from 0.
        db::Transaction t(conn());
        posting::postAsset(conn(), e);
        t.commit();
    }
    // Builds an edit as a window would hold it: version is the row version that was read when the
    // unit was opened, and it decides whether the save is accepted.
    const auto editOf = [&](const QString& location, qint64 version) {
        posting::AssetEntry edit = received("1", "1061-2021-0001");
        edit.mode = "EDIT";
        edit.location = location;
        edit.version = version;
        return edit;
    };
    // The entry is taken by value, so whatever postAsset() writes into it stays within this one
    // save.
    const auto save = [](db::Connection& c, posting::AssetEntry edit) {
        db::Transaction t(c);
        posting::postAsset(c, edit);
        t.commit();
    };
    // Loaded at version 0 and stored at version 0, so it is saved and the row moves to version 1.
    save(conn(), editOf("ROOM 1", 0));
    try {
        // This edit also started from version 0, but the row is now at 1. Saving it would silently
        // overwrite ROOM 1.
        save(conn(), editOf("ROOM 2", 0));
        FAIL() << "an edit over a changed row was saved";
    } catch (const docversion::ChangedElsewhere& changed) {
        EXPECT_EQ(changed.message(), "The asset with record number 1 was changed on another workstation since you opened it. "
                                     "Your changes were not saved; close it and open it again to see the other changes.");
    }
    EXPECT_EQ(valueOf("SELECT Location FROM tbFAAssetManager WHERE RecordNumber = '1'"), "ROOM 1");
    // Loaded after the first edit, at version 1, so it is accepted and the row ends at version 2.
    // The refused edit in between did not raise it.
    save(conn(), editOf("ROOM 3", 1));
    EXPECT_EQ(valueOf("SELECT Location || '|' || RowVersion FROM tbFAAssetManager WHERE RecordNumber = '1'"), "ROOM 3|2");

    if (backend() != db::Backend::PostgreSQL)
        return;
    auto a = database().openAnother();
    auto b = database().openAnother();
    // The fixture's own rows (units typed in without their counts) disagree
    // already; the edits add nothing to that.
    const QStringList fixture = testsupport::disagreements(conn());
    for (int round = 0; round < 25; ++round) {
        // Read once before the race, so both sides start from the same version and just one can
        // find it unchanged.
        const qint64 loaded = valueOf("SELECT RowVersion FROM tbFAAssetManager WHERE RecordNumber = '1'").toLongLong();
        const auto r = testsupport::race(*a, *b, [&](db::Connection& c, int who) {
            save(c, editOf(QString("ROOM %1-%2").arg(round).arg(who), loaded));
        });
        ASSERT_EQ(testsupport::winners(r), 1) << "round " << round << ": " << r[0].toStdString() << " / " << r[1].toStdString();
        EXPECT_TRUE((r[0] + r[1]).contains("was changed on another workstation")) << (r[0] + r[1]).toStdString();
        // The location carries round and side, such as ROOM 3-1, so it shows that the stored text
        // is the winner's and not the loser's.
        EXPECT_EQ(valueOf("SELECT Location FROM tbFAAssetManager WHERE RecordNumber = '1'"),
                  QString("ROOM %1-%2").arg(round).arg(r[0].isEmpty() ? 0 : 1));
        ASSERT_EQ(testsupport::disagreements(conn()), fixture) << "round " << round;
    }
}

// A unit typed in by hand whose proposed property number another
// workstation took before the save gets the number drawn again in the
// saving transaction; a number typed by hand is refused as before.
TEST_F(PostingTest, AProposedNumberTakenMeanwhileIsDrawnAgainAtTheSave)
{
    // An empty record number with manual set stands for a unit typed by hand, which gets its row
    // number in the save.
    const auto manualUnit = [&](const QString& number) {
        posting::AssetEntry e = received(QString(), number);
        e.manual = true;
        return e;
    };
    // Takes the entry by reference, unlike a copy, so that the test can read the number it was
    // finally saved with and the one it replaced.
    const auto post = [](db::Connection& c, posting::AssetEntry& e) {
        db::Transaction t(c);
        posting::postAsset(c, e);
        t.commit();
    };
    posting::AssetEntry first = manualUnit("1061-2021-0100");
    post(conn(), first);
    posting::AssetEntry typed = manualUnit("1061-2021-0100");
    // Without a redraw function the number counts as the user's own choice, and changing it
    // unasked would be wrong. The save is refused.
    EXPECT_THROW(post(conn(), typed), posting::DuplicatePropertyNumber);
    posting::AssetEntry proposed = manualUnit("1061-2021-0100");
    // Setting this function marks the number as a proposal: on finding it taken, the save asks
    // here for another one.
    proposed.redrawPropertyNumber = [] { return QStringLiteral("1061-2021-0101"); };
    post(conn(), proposed);
    // The number first shown is kept here, so a caller can tell that it was replaced;
    // propertyNumber holds the one that was saved.
    EXPECT_EQ(proposed.redrawnFrom, "1061-2021-0100");
    EXPECT_EQ(proposed.propertyNumber, "1061-2021-0101");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE PropNum = '1061-2021-0101' AND Posted = 1"), "1");

    if (backend() != db::Backend::PostgreSQL)
        return;
    // Two clerks saving the same proposal at once: both saves succeed, no number twice.
    auto a = database().openAnother();
    auto b = database().openAnother();
    for (int round = 0; round < 25; ++round) {
        const QString shown = QString("1061-2021-R%1").arg(round);
        const auto r = testsupport::race(*a, *b, [&](db::Connection& c, int who) {
            posting::AssetEntry e = manualUnit(shown);
            // Each side redraws to a number with its own ending, such as 1061-2021-R0-1, so a
            // second clash cannot happen and one redraw is enough.
            e.redrawPropertyNumber = [&, who] { return QString("%1-%2").arg(shown).arg(who); };
            post(c, e);
        });
        ASSERT_EQ(testsupport::winners(r), 2) << "round " << round << ": " << r[0].toStdString() << " / " << r[1].toStdString();
        // The pattern finds the number as shown and the redrawn one. In round 1 it would also
        // match R10 and later, but those rounds have not been saved yet.
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE PropNum LIKE ?", { shown + "%" }), "2");
    }
    // Equal counts mean that no number occurs twice in the whole register, including the fixture's
    // own rows.
    EXPECT_EQ(valueOf("SELECT COUNT(DISTINCT PropNum) FROM tbFAAssetManager WHERE PropNum IS NOT NULL"),
              valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE PropNum IS NOT NULL"));
}

// An acknowledgement that lost to an unpost of its receiving report is told so.
TEST_F(PostingTest, AnAcknowledgementAfterItsReportWasUnpostedSaysSo)
{
    // Together with the header's status below, this is the state after the report was unposted:
    // the unit's row is gone while this workstation still holds its entry.
    conn().execute("DELETE FROM tbFAAssetManager WHERE RecordNumber = '1'");
    conn().execute("UPDATE tbFACAHeader SET CAStatus = '1' WHERE CANum = 'CA-001'");
    posting::AssetEntry e = received("1", "1061-2021-0001");
    db::Transaction t(conn());
    try {
        posting::postAsset(conn(), e);
        FAIL() << "a unit no longer in the register was posted";
    } catch (const db::DbError& failure) {
        // The save finds no row to post and looks at the report to say why, so the user learns the
        // cause and not just that the unit is missing.
        EXPECT_EQ(failure.message(), "Receiving report CA-001 was unposted on another workstation since this list was loaded: "
                                     "the unit with record number 1 is no longer in the register. Nothing was saved.");
    }
}

TEST_F(PostingTest, TwoWorkstationsPostingOneNumberKeepOne)
{
    auto other = database().openAnother();
    posting::AssetEntry first = received("1", "1061-2021-0001");
    posting::AssetEntry second = received("7", "1061-2021-0001");
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, CANum, ItemID, Quantity, Cancelled, Posted, DeptID) "
                   "VALUES ('7', 'CA-001', '100', 1, 0, 0, '0203')");
    conn().execute("DELETE FROM tbFAMasterDepartment");
    db::Transaction t(conn());
    // Posted but not yet committed, so this transaction still holds its locks when the other
    // workstation begins.
    posting::postAsset(conn(), first);
    bool refused = false;
    QString otherError;
    // Runs the second posting at the same time on the other connection. Its outcome is kept in
    // variables, since an exception must not leave that thread.
    testsupport::OtherWorkstation workstation(*other, conn(), [&] {
        try {
            db::Transaction t2(*other);
            posting::postAsset(*other, second);
            t2.commit();
        } catch (const posting::DuplicatePropertyNumber&) {
            refused = true;
        } catch (const std::exception& e) {
            // Any other error is kept as text and shown when a check fails, so an unexpected cause
            // does not look like a missing refusal.
            otherError = QString::fromStdString(e.what());
        }
    });
    // Without waiting here the commit could come before the second posting had started, and the
    // test would pass without the two having met.
    EXPECT_TRUE(workstation.waitUntilBlocked()) << "the second posting waits for the first";
    t.commit();
    // The variables written by the other workstation may be read once it has ended, so the join
    // comes before the checks.
    workstation.join();
    EXPECT_TRUE(refused) << otherError.toStdString();
    EXPECT_EQ(rowsOf("SELECT RecordNumber FROM tbFAAssetManager WHERE PropNum = '1061-2021-0001'"), QStringList({ "1" }));
    // Unit 7 is still waiting: no number, not posted, status null.
    EXPECT_EQ(registerRow("7"), "|0|n");
    // The refused posting left no trace in the count either.
    EXPECT_EQ(rowsOf("SELECT Quantity FROM tbFAMasterDepartment"), QStringList({ "1" }));

    // Two different numbers of one line at once: one master-department row counting both.
    posting::AssetEntry third = received("7", "1061-2021-0007");
    // Removes the row again, so that both postings start without it and each would make one if it
    // did not wait for the other.
    conn().execute("DELETE FROM tbFAMasterDepartment");
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, CANum, ItemID, Quantity, Cancelled, Posted, DeptID) "
                   "VALUES ('8', 'CA-001', '100', 1, 0, 0, '0203')");
    db::Transaction t3(conn());
    posting::AssetEntry again = received("8", "1061-2021-0008");
    posting::postAsset(conn(), again);
    // The unit and the number both differ this time, so the wait has to come from what the two
    // share: the line's row that is missing.
    testsupport::OtherWorkstation other2(*other, conn(), [&] {
        try {
            db::Transaction t4(*other);
            posting::postAsset(*other, third);
            t4.commit();
        } catch (const std::exception& e) {
            otherError = QString::fromStdString(e.what());
        }
    });
    EXPECT_TRUE(other2.waitUntilBlocked()) << "the second posting waits for the first";
    t3.commit();
    other2.join();
    // Two rows, or one with a count of 1, would mean that the second posting did not see the row
    // made by the first.
    EXPECT_EQ(rowsOf("SELECT Quantity FROM tbFAMasterDepartment"), QStringList({ "2" })) << otherError.toStdString();
}

} // namespace

// The entry is posted with the Save shortcut while the typing is still in the
// life or the salvage box: the post is told, and nothing follows it (the box
// is put away with the emptied entry, which has nothing to compute).
TEST_F(PostingTest, APostFromTheLifeOrSalvageBoxIsFollowedByNothing)
{
    const struct {
        const char* box;
        const char* typed;
    } cases[] = { { "txtSalval", "1000" }, { "txtLife", "7" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // The case before has posted unit 1, so it is put back to waiting. Its counts are not,
        // which does not matter to the checks here.
        conn().execute("UPDATE tbFAAssetManager SET Posted = NULL, PropNum = NULL WHERE RecordNumber = '1'");
        ui::seam::clearMessages();
        openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
            // Key presses go to the active window, so the test cannot go on without it.
            ASSERT_TRUE(testsupport::activate(&f));
            loadPending(f, "1");
            settle();
            f.txtPropertyNum->setText("1061-2021-0001");
            auto* box = child<QLineEdit>(&f, c.box);
            // The box is emptied and then filled by real key presses, so its text counts as edited
            // by the user and its handlers for leaving the box still have work to do.
            typeInto(box, "");
            box->selectAll();
            QTest::keyClicks(box, c.typed);
            // The case depends on the focus still being in the box when the shortcut is pressed.
            ASSERT_EQ(QApplication::focusWidget(), box);
            ui::seam::answers({ ui::vbYes });
            // The shortcut starts the post without moving the focus, whereas a click on Post would
            // leave the box first and finish its editing before the save.
            QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
            // Gives anything the box has put off the chance to run, so that a late message would
            // be caught by the comparison below.
            settle();
            EXPECT_EQ(ui::seam::messageTexts(),
                      QStringList({ "Do you want to POST this item to the Asset List? Click NO to continue editting details.",
                                    "Item XRAY MACHINE is successfully Saved." }));
        });
        EXPECT_EQ(registerRow("1"), "1061-2021-0001|1|0");
    }
}

// A unit's writes go to the server a few at a time, each round trip several
// statements at once: a refusal at any of them, whichever round trip it is
// in (the account's row in the middle of the locks sent together, or a later
// write), fails the unit by its kind and leaves nothing of it (the posting key
// and the counts as they were), and the connection posts the unit next.
TEST_F(PostingTest, AUnitRefusedAtAnyOfItsWritesSentTogetherLeavesNothingOfItself)
{
    struct Case {
        const char* what;
        const char* table;
        const char* event;
        const char* when; // the rows refused; empty: every row
    };
    // A condition narrows the refusal to one particular write. The posting key, for instance, may
    // be updated without a change of Postings, and that update passes; the refusal comes when the
    // count moves. For the register row it is the step from not posted to posted.
    const Case cases[] = {
        { "the account's row, among the locks", "tbFACategory", "UPDATE", "" },
        { "the posting key's count, after the locks", "tbFAPostingKey", "UPDATE", "NEW.Postings <> OLD.Postings" },
        { "the item's count", "tbFAMaster", "UPDATE", "COALESCE(NEW.Quantity, 0) <> COALESCE(OLD.Quantity, 0)" },
        { "the line's count", "tbFAMasterDepartment", "UPDATE", "" },
        { "the register row's rewrite", "tbFAAssetManager", "UPDATE", "NEW.Posted = 1 AND COALESCE(OLD.Posted, 0) = 0" },
        { "the depreciation run's lock, with the unit's read", "tbFADepreciationRun", "UPDATE", "" },
        { "the unit's month of the depreciation logs", "tbFADepreciationLogs", "INSERT", "" },
    };
    // A period generated earlier, which the unit joins.
    conn().execute("INSERT INTO tbFADepreciationLogs (period, RecordNumber, Depreciation) VALUES ('202106', '2', 10)");
    const bool sqlite = backend() == db::Backend::SQLite;
    // PostgreSQL triggers need a function to call. Error code 23514 is a check violation, so the
    // failure is classed as a constraint error, the same kind that SQLite reports for
    // RAISE(ABORT).
    if (!sqlite)
        conn().execute("CREATE FUNCTION refuse_row() RETURNS trigger AS $f$ BEGIN "
                       "RAISE EXCEPTION 'forced failure' USING ERRCODE = '23514'; END $f$ LANGUAGE plpgsql");
    // The posting key is not part of snapshot(), so it is read and compared on its own.
    const QString postings = "SELECT CAST(Postings AS VARCHAR(20)) FROM tbFAPostingKey";
    const QString before = snapshot();
    const QString postingsBefore = valueOf(postings);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // PostgreSQL wants the condition in parentheses and SQLite takes it as it stands; an empty
        // one gives a trigger for all rows.
        const QString when = *k.when ? QStringLiteral(" WHEN ") + (sqlite ? k.when : QStringLiteral("(%1)").arg(k.when)) : QString();
        if (sqlite)
            conn().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 FOR EACH ROW%3 "
                                          "BEGIN SELECT RAISE(ABORT, 'forced failure'); END")
                               .arg(k.event, k.table, when));
        else
            conn().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 FOR EACH ROW%3 EXECUTE FUNCTION refuse_row()")
                               .arg(k.event, k.table, when));
        {
            posting::AssetEntry e = received("1", "1061-2021-0001");
            // Declared in this inner block so that it is ended, without a commit, before the
            // tables are compared below.
            db::Transaction t(conn());
            try {
                posting::postAsset(conn(), e);
                // Notes the failure and goes on. FAIL() would return from the test and leave the
                // trigger in place.
                ADD_FAILURE() << "the refused write was made";
            } catch (const db::DbError& failure) {
                // The kind has to survive even when several statements went to the server in one
                // round trip and the refused one was in the middle.
                EXPECT_EQ(failure.kind(), db::ErrorKind::Constraint) << failure.what();
            }
        }
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(valueOf(postings), postingsBefore);
        // The next case makes a trigger of the same name, so this one has to go. PostgreSQL needs
        // the table to find it, SQLite does not.
        conn().execute(sqlite ? QStringLiteral("DROP TRIGGER refuse") : QStringLiteral("DROP TRIGGER refuse ON %1").arg(k.table));
    }
    posting::AssetEntry e = received("1", "1061-2021-0001");
    // The same connection is used again on purpose: after seven refused units it must still be
    // able to post one.
    db::Transaction t(conn());
    posting::postAsset(conn(), e);
    // The commit is handed a check that looks the posting up by record and property number on the
    // connection it is given.
    t.commit([&](db::Connection& c) { return posting::postingSaved(c, "1", "1061-2021-0001"); });
    EXPECT_EQ(registerRow("1"), "1061-2021-0001|1|0");
    // The unit joined the generated period once, so none of the refused attempts left a row there.
    EXPECT_EQ(rowsOf("SELECT period FROM tbFADepreciationLogs WHERE RecordNumber = '1'"), QStringList{ "202106" });
    // The count that stayed the same through all the refusals moves with the unit that was saved.
    EXPECT_NE(valueOf(postings), postingsBefore);
}
