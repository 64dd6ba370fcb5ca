// A posted asset opened for editing from the register: what the loader
// writes into the entry fields, the save in mode "EDIT" (no schedule, no
// counts) and the depreciation ledger of the edited unit.
#include "assets/acknowledgement_fixture.h"
#include "assets/movements/movements_data.h"
#include "controls/cpvbutton.h"
#include "controls/maskedbox.h"
#include "reporting/report.h"
#include "support/qt_printers.h"
#include "support/reports.h"
#include "support/widgets.h"
#include "ui/app.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>

using namespace testsupport;

namespace {

// Runs the acknowledgement window in mode "EDIT" against one prepared register row, record 2, and
// checks both what the window shows and what the tables hold afterwards. Each test opens the
// window through openEdit, which passes the property number and record to the loader and hands the
// window to a callback. Inside the callback a test types, queues the answer to the save question
// and only then clicks, because the click runs the whole save. The row is read back after the
// window is done. The settings are globals set in SetUp, and a test that needs another value
// changes it before opening the window.
class PostingEditTest : public AcknowledgementTest {
protected:
    // The base set-up runs first because the updates below change rows that must already exist.
    // The figures given to unit 2 agree with each other: 7 years are 84 months, 12,500 / 84 rounds
    // to 148.81 a month, and 2021-03-15 plus 7 years is 2028-03-15. Tests that compare texts or
    // amounts rely on these values.
    void SetUp() override
    {
        AcknowledgementTest::SetUp();
        gUseTextDepartment = false;
        gEditAllAssetFields = true;
        gEnableAssetImages = false;
        // Unit 2 posted in full; its row holds an account and major category
        // of its own, which the item master's override.
        conn().execute("UPDATE tbFAAssetManager SET DateAcquired = '2021-03-15', UnitCost = 12500, SalvageValue = NULL, "
                       "Life = 7, DepreMonthly = 148.81, DateFullDepre = '2028-03-15', Location = 'ROOM 4', "
                       "SupplierID = 'S1', accountcode = '1204', MajorCategory = '00002', SectionID = '07', "
                       "IVNum = 'IV-7', DRNum = 'DR-7781', RIVNum = 'RIV-3', Remarks = 'SPARE', FAStat = '0' WHERE RecordNumber = '2'");
        // Both quantities start at known values above zero, so a save that counted the unit again,
        // up or down, would show in the comparison of counts. The department update has no
        // condition and sets every row of that table.
        conn().execute("UPDATE tbFAMaster SET Quantity = 5 WHERE ItemCode = '100'");
        conn().execute("UPDATE tbFAMasterDepartment SET Quantity = 2");
    }
    void TearDown() override
    {
        // The ledger test points the program folder at its temporary folder. The setting belongs
        // to the whole process, so without this reset it would outlast the test.
        ui::setProgramFolder(QString());
        AcknowledgementTest::TearDown();
    }
    // The number and the record must belong to the same row, otherwise the loader reports that the
    // details were not found. The callback receives the window after loading, and pointers to its
    // boxes should not be kept beyond the callback.
    void openEdit(const QString& propNum, const QString& record, const std::function<void(frmAssetManagerLookUp&)>& check)
    {
        openWindow({ { "action", "EDIT" }, { "PropertyNumber", propNum }, { "RecordNumber", record } }, check);
    }
};

// Checks the plain load with no set-up beyond SetUp's, so these expectations are the baseline from
// which the edge cases below depart.
TEST_F(PostingEditTest, TheLoaderWritesTheRowAndItsNames)
{
    openEdit("1061-2021-0002", "2", [&](frmAssetManagerLookUp& f) {
        EXPECT_EQ(f.tabAcct->currentIndex(), frmAssetManagerLookUp::TabEntry);
        EXPECT_EQ(visibleTabs(f), QStringList{ "Edit/Post" });
        // The texts are the displayed forms, not the stored ones: the cost 12500 appears as
        // "12,500.00" and the NULL salvage as "0.00". Names such as "RADIOLOGY" come from looking
        // up the codes beside them.
        const QList<std::pair<QLineEdit*, QString>> fields{
            { f.txtRecorNumber, "2" },        { f.txtCANum, "CA-001" },         { f.txtPONum, "PO-5" },
            { f.txtRIVNum, "RIV-3" },         { f.txtItemID, "100" },           { f.txtItemIDDesc, "XRAY MACHINE" },
            { f.txtPropertyNum, "1061-2021-0002" }, { f.txtDeptID, "0203" },     { f.txtDeptIDDesc, "RADIOLOGY" },
            { f.txtEmpID, "E1" },             { f.txtEmpIDDesc, "ANA B. CRUZ" }, { f.txtUnitCost, "12,500.00" },
            { f.txtLocation, "ROOM 4" },      { f.txtRemarks, "SPARE" },
            // The item master's account and major category, not the row's 1204 and 00002.
            { f.txtAccountID, "1061" },       { f.txtAccountIDDesc, "MEDICAL EQUIPMENT" },
            { f.txtMajorID, "00001" },        { f.txtMajorIDDesc, "X-RAY MACHINES" },
            { f.txtSerialCode, "SN-2" },      { f.txtManufacturer, "ACME MEDICAL" }, { f.txtSpecification, "PORTABLE" },
            { f.txtLife, "7" },               { f.txtSuppID, "S1" },            { f.txtSupplier, "ACME TRADING" },
            { f.txtInvNum, "IV-7" },          { f.txtDRnum, "DR-7781" },        { f.txtSalval, "0.00" },
            { f.txtSection, "07" },
            { f.txtSectDesc, "X-RAY ROOM" },  { f.txtRetiredAmt, "0.00" },
        };
        // All boxes share this one expectation, so the object name in the failure text is what
        // tells which of them differed.
        for (const auto& [box, expected] : fields)
            EXPECT_EQ(box->text(), expected) << box->objectName().toStdString();
        EXPECT_EQ(f.dtpDateAcquired->Text(), "03/15/2021");
        // The unit is not retired, as the unticked box below confirms, and the date box then shows
        // 01/01/1900 instead of staying blank.
        EXPECT_EQ(f.dtpRetired->Text(), "01/01/1900");
        EXPECT_TRUE(f.txtRIVNum->isReadOnly()); // shown, never saved by the posting
        EXPECT_FALSE(f.chkRetired->isChecked());
        // The property number stays; the ledger is offered; the depreciation is shown.
        EXPECT_FALSE(f.txtPropertyNum->isEnabled());
        EXPECT_FALSE(f.cmdGenerateProp->isEnabled());
        // Visibility is asked relative to the window, so the answer does not depend on whether the
        // window itself is on screen.
        EXPECT_TRUE(f.btnPrintLedger->isVisibleTo(&f));
        EXPECT_TRUE(f.cmdPost->isEnabled());
        // The life in months follows from the life in years: 7 x 12 = 84.
        EXPECT_EQ(f.txtLifeMonths->text(), "84");
        // An empty path from picture() skips the screenshot. With a path, a picture that cannot be
        // saved fails the test.
        if (!picture("").isEmpty()) {
            EXPECT_TRUE(f.grab().save(picture("frmAssetManagerLookUp-edit.png")));
        }
    });
}

// Two groups run here. The first loads without any message and undoes its changes after each case;
// the second expects an error and leaves its changes in place, so the order of the failures
// matters.
TEST_F(PostingEditTest, TheLoadersEdgeCases)
{
    struct Case {
        const char* name;
        // These statements run before the window opens, inside the case's transaction. Some touch
        // a whole table, such as the middle names of all employees, which is harmless only because
        // they are rolled back.
        QStringList setup;
        bool textDepartment;
        QString propNum, record;
        std::function<void(frmAssetManagerLookUp&)> check;
    };
    // The two middle-name cases differ on purpose: NULL blanks the whole employee name, while an
    // empty string keeps it and leaves only the dot of the initial, "ANA . CRUZ".
    const QList<Case> cases{
        { "an item not in the master: the row's account and major category",
          { "UPDATE tbFAAssetManager SET ItemID = '999' WHERE RecordNumber = '2'" }, false, "1061-2021-0002", "2",
          [](frmAssetManagerLookUp& f) {
              // Item 999 has no master row, so what only the master supplies, the description and
              // the manufacturer, stays empty. The account and major category fall back to the
              // row's own 1204 and 00002, which the master of item 100 would otherwise override.
              EXPECT_EQ(f.txtItemIDDesc->text(), "");
              EXPECT_EQ(f.txtAccountID->text(), "1204");
              EXPECT_EQ(f.txtAccountIDDesc->text(), "IT EQUIPMENT");
              EXPECT_EQ(f.txtMajorID->text(), "00002");
              EXPECT_EQ(f.txtManufacturer->text(), "");
          } },
        { "setting 21: the free-text department of a code without a name",
          { "UPDATE tbFAAssetManager SET DeptID = 'X9', TextDepartment = 'OLD WING' WHERE RecordNumber = '2'" }, true,
          "1061-2021-0002", "2", [](frmAssetManagerLookUp& f) { EXPECT_EQ(f.txtDeptIDDesc->text(), "OLD WING"); } },
        { "setting 21 off: no name",
          { "UPDATE tbFAAssetManager SET DeptID = 'X9', TextDepartment = 'OLD WING' WHERE RecordNumber = '2'" }, false,
          "1061-2021-0002", "2", [](frmAssetManagerLookUp& f) { EXPECT_EQ(f.txtDeptIDDesc->text(), ""); } },
        { "a Null middle name: no employee name", { "UPDATE tbHREmployee SET MiddleName = NULL" }, false,
          "1061-2021-0002", "2", [](frmAssetManagerLookUp& f) { EXPECT_EQ(f.txtEmpIDDesc->text(), ""); } },
        { "an empty middle name", { "UPDATE tbHREmployee SET MiddleName = ''" }, false, "1061-2021-0002", "2",
          [](frmAssetManagerLookUp& f) { EXPECT_EQ(f.txtEmpIDDesc->text(), "ANA . CRUZ"); } },
        { "a retired asset, its salvage",
          { "UPDATE tbFAAssetManager SET IsRetired = 1, RetirementDate = '2023-06-30', RetiredAmount = 2500.5, "
            "SalvageValue = 1000, SectionID = NULL, WarrantyStart = NULL WHERE RecordNumber = '2'" },
          false, "1061-2021-0002", "2",
          [](frmAssetManagerLookUp& f) {
              EXPECT_TRUE(f.chkRetired->isChecked());
              EXPECT_EQ(f.dtpRetired->Text(), "06/30/2023");
              // Stored amounts appear here without padding or separators, 2500.5 and 1000, unlike
              // the "0.00" shown when the row holds none.
              EXPECT_EQ(f.txtRetiredAmt->text(), "2500.5");
              EXPECT_EQ(f.txtSalval->text(), "1000");
              // A NULL section leaves both the code and its name empty and raises no message.
              EXPECT_EQ(f.txtSection->text(), "");
              EXPECT_EQ(f.txtSectDesc->text(), "");
          } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The case's changes exist only in this transaction. The rollback at the end of the pass
        // gives the next case the row as SetUp left it.
        db::Transaction tx(conn());
        for (const QString& sql : k.setup)
            conn().execute(sql);
        // SetUp turns this off once, but each case needs its own value. The last case has it off,
        // so the failures below run with it off too.
        gUseTextDepartment = k.textDepartment;
        // Emptied before opening so that the check after it speaks for this load alone and not for
        // messages of an earlier case.
        ui::seam::clearMessages();
        openEdit(k.propNum, k.record, k.check);
        EXPECT_TRUE(ui::seam::messageTexts().isEmpty()) << ui::seam::messageTexts().join('|').toStdString();
        tx.rollback();
    }

    // A number and a record of different rows; a cost that is no number.
    struct Failure {
        QString propNum, record, setup, message;
    };
    // Record 5 exists but carries the laptop's number, so the first failure shows that a valid
    // number with a valid record of another row is not enough. The NULL cost comes last because it
    // is not undone and would make any later load fail.
    const QList<Failure> failures{
        { "1061-2021-0002", "5", "", "Details for property number '1061-2021-0002' not found." },
        { "1061-2021-0002", "2", "UPDATE tbFAAssetManager SET UnitCost = NULL WHERE RecordNumber = '2'",
          "Load asset info error. Type mismatch" },
    };
    for (const Failure& k : failures) {
        SCOPED_TRACE(k.message.toStdString());
        if (!k.setup.isEmpty())
            conn().execute(k.setup);
        ui::seam::clearMessages();
        // The window still opens after a failed load, but saving and printing are both disabled,
        // so the incomplete fields cannot be written over the row.
        openEdit(k.propNum, k.record, [&](frmAssetManagerLookUp& f) {
            EXPECT_FALSE(f.cmdPost->isEnabled());
            EXPECT_FALSE(f.cmdPrint->isEnabled());
        });
        // This has to stop the test when there is no message, because first() must not be called
        // on an empty list.
        ASSERT_FALSE(ui::seam::messages().isEmpty());
        EXPECT_EQ(ui::seam::messages().first().text, k.message);
        EXPECT_EQ(ui::seam::messages().first().icon, ui::vbCritical);
    }
}

TEST_F(PostingEditTest, SavingAnEditedAssetChangesTheRowOnly)
{
    // Gives the ledger table a line of another unit. A save that rebuilt a schedule would add
    // lines for record 2 next to it and change the snapshot below.
    conn().execute("INSERT INTO tbFADepreciationLogs (period, RecordNumber, Depreciation) VALUES ('202106', '1', 10)");
    // Joins the master counts, department counts, ledger lines and category counters into one
    // text, so a single comparison after the save covers all four tables.
    const QString counts = rowsOf("SELECT ItemCode, Quantity FROM tbFAMaster ORDER BY ItemCode").join(';') + "/" +
                           rowsOf("SELECT KeyNum, Quantity FROM tbFAMasterDepartment").join(';') + "/" +
                           rowsOf("SELECT period, RecordNumber FROM tbFADepreciationLogs").join(';') + "/" +
                           rowsOf("SELECT CategoryID, PropertyCount FROM tbFACategory ORDER BY CategoryID").join(';');
    gEditAllAssetFields = false; // setting "22" off: the location, serial and retired amount stay open
    openEdit("1061-2021-0002", "2", [&](frmAssetManagerLookUp& f) {
        EXPECT_FALSE(f.txtItemID->isEnabled());
        EXPECT_FALSE(f.txtRemarks->isEnabled());
        EXPECT_TRUE(f.txtLocation->isEnabled());
        EXPECT_TRUE(f.txtSerialCode->isEnabled());
        EXPECT_TRUE(f.txtRetiredAmt->isEnabled());
        f.txtLocation->setText("ROOM 9");
        f.txtSerialCode->setText("SN-2B");
        // The answer must be queued before the click, since the question is asked while the click
        // is being handled.
        ui::seam::answers({ ui::vbYes });
        clickAtCentre(f.cmdPost);
        // The first message is the question answered above, and the outcome is the second.
        // value(1) gives an empty text when there is no second message, so the comparison fails
        // cleanly instead of reading past the end.
        EXPECT_EQ(ui::seam::messageTexts().value(1), "Item XRAY MACHINE is successfully Saved.");
        EXPECT_FALSE(f.isVisible()); // mode "EDIT" closes after the save
    });
    // The account code changes from the row's 1204 to 1061, although nobody typed it: the loader
    // put the item master's account into the box and the save writes the box back. The number, the
    // posted mark and the cost stay as they were.
    EXPECT_EQ(rowsOf("SELECT PropNum, Location, PropSerial, Posted, accountcode, CAST(UnitCost AS INTEGER) "
                     "FROM tbFAAssetManager WHERE RecordNumber = '2'"),
              QStringList{ "1061-2021-0002|ROOM 9|SN-2B|1|1061|12500" });
    // These queries must match those of the first snapshot in content and order; a change to one
    // side alone would make the texts differ without any change in the data.
    const QString after = rowsOf("SELECT ItemCode, Quantity FROM tbFAMaster ORDER BY ItemCode").join(';') + "/" +
                          rowsOf("SELECT KeyNum, Quantity FROM tbFAMasterDepartment").join(';') + "/" +
                          rowsOf("SELECT period, RecordNumber FROM tbFADepreciationLogs").join(';') + "/" +
                          rowsOf("SELECT CategoryID, PropertyCount FROM tbFACategory ORDER BY CategoryID").join(';');
    EXPECT_EQ(after, counts);
}

// An administrator gives a posted asset another property number (how a
// number given to two assets is mended), and the audit trail says so; a
// number another asset carries is refused; anyone else cannot change it.
TEST_F(PostingEditTest, AnAdministratorGivesAPostedAssetAnotherPropertyNumber)
{
    gEditAllAssetFields = false;
    openEdit("1061-2021-0002", "2", [&](frmAssetManagerLookUp& f) { EXPECT_FALSE(f.txtPropertyNum->isEnabled()); });

    // This row of rights is all that changes between the two openings, so the window must look up
    // the user's rights each time it opens.
    conn().execute("INSERT INTO PASSWORD..TBPASSWORDMAIN (EMPLOYEEID, DepartmentID, right_code1, right_code2) "
                   "VALUES (?, 'FA', 'A', 'A')",
                   { gEmployeeCode });
    openEdit("1061-2021-0002", "2", [&](frmAssetManagerLookUp& f) {
        // Leaves only the callback when it fails; the checks after openEdit still run.
        ASSERT_TRUE(f.txtPropertyNum->isEnabled());
        // Selecting the loaded number makes the typing replace it rather than add to it.
        f.txtPropertyNum->selectAll();
        typeInto(f.txtPropertyNum, "1204-2023-0001"); // the laptop's
        ui::seam::answers({ ui::vbYes });
        clickAtCentre(f.cmdPost);
        // Searches all messages together, so the check does not depend on the position of the
        // refusal among them.
        EXPECT_TRUE(ui::seam::messageTexts().join("|").contains("Property Number : 1204-2023-0001 already exist."))
            << ui::seam::messageTexts().join("|").toStdString();
        EXPECT_TRUE(f.isVisible());
        f.txtPropertyNum->selectAll();
        typeInto(f.txtPropertyNum, "1061-2021-0099");
        // The refusal left the window open with its messages recorded. They are cleared so that
        // position 1 below counts from the second click.
        ui::seam::clearMessages();
        ui::seam::answers({ ui::vbYes });
        clickAtCentre(f.cmdPost);
        EXPECT_EQ(ui::seam::messageTexts().value(1), "Item XRAY MACHINE is successfully Saved.");
    });
    EXPECT_EQ(rowsOf("SELECT RecordNumber, PropNum FROM tbFAAssetManager WHERE RecordNumber IN ('2', '5') ORDER BY RecordNumber"),
              QStringList({ "2|1061-2021-0099", "5|1204-2023-0001" }));
    // Exactly one line is expected, so the refused attempt with the laptop's number must leave
    // nothing in the audit trail.
    EXPECT_EQ(rowsOf("SELECT Remarks FROM tbFAUserLogs WHERE Remarks LIKE 'Changed Property Number%'"),
              QStringList{ "Changed Property Number : 1061-2021-0002 to 1061-2021-0099 (record 2)" });
}

// A database whose upgrade waits for its property numbers to be mended has
// no PostedBy in the register yet: saving goes on without it.
TEST_F(PostingEditTest, SavingWorksOnARegisterWithoutThePostingUser)
{
    // SQLite refuses to drop a column that a trigger still names, so the triggers go first. Their
    // names are all collected into a list before the first one is dropped.
    if (backend() == db::Backend::SQLite) // the text-length triggers of the present definition name it
        for (const QString& t : rowsOf("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                       "AND tbl_name = 'tbFAAssetManager' AND sql LIKE '%PostedBy%'"))
            conn().execute("DROP TRIGGER " + t);
    conn().execute("ALTER TABLE tbFAAssetManager DROP COLUMN PostedBy");
    openEdit("1061-2021-0002", "2", [&](frmAssetManagerLookUp& f) {
        f.txtLocation->setText("ROOM 9");
        ui::seam::answers({ ui::vbYes });
        clickAtCentre(f.cmdPost);
        EXPECT_EQ(ui::seam::messageTexts().value(1), "Item XRAY MACHINE is successfully Saved.")
            << ui::seam::messageTexts().join("|").toStdString();
    });
    EXPECT_EQ(rowsOf("SELECT Location FROM tbFAAssetManager WHERE RecordNumber = '2'"), QStringList{ "ROOM 9" });
}

// Each pass opens a new window on the retired unit, types one amount and checks both the message
// and the stored value, so a refusal that still wrote something would be caught.
TEST_F(PostingEditTest, TheRetiredAmountIsReadByItsRuleOrRefusedNamingTheBox)
{
    struct Case {
        const char* typed;
        const char* message; // empty: saved
        const char* stored;  // RetiredAmount in cents
    };
    // The third amount lies just outside the range: 100,000,000,000.00 is one cent above the
    // limit. The second has three decimals, and the message repeats it as typed, comma included.
    // The last is accepted with its comma and stored as 1250.50, which is 125050 cents.
    const Case cases[] = {
        { "-5", "The Retired Amount takes an amount from 0.00 to 99,999,999,999.99 with at most 2 decimals; \"-5\" is negative.", "" },
        { "1,250.505", "The Retired Amount takes an amount from 0.00 to 99,999,999,999.99 with at most 2 decimals; \"1,250.505\" has "
                       "more decimals than that.", "" },
        { "100000000000", "The Retired Amount takes an amount from 0.00 to 99,999,999,999.99 with at most 2 decimals; "
                          "\"100000000000\" is beyond that range.", "" },
        { "1,250.50", "", "125050" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Resetting the amount to NULL on each pass makes the check below meaningful: after a
        // refusal the column must still be NULL.
        conn().execute("UPDATE tbFAAssetManager SET IsRetired = 1, RetirementDate = '2023-06-30', RetiredAmount = NULL "
                       "WHERE RecordNumber = '2'");
        openEdit("1061-2021-0002", "2", [&](frmAssetManagerLookUp& f) {
            f.txtRetiredAmt->setText(c.typed);
            ui::seam::clearMessages();
            ui::seam::answers({ ui::vbYes });
            clickAtCentre(f.cmdPost);
            EXPECT_EQ(ui::seam::messageTexts().value(1), *c.message ? c.message : "Item XRAY MACHINE is successfully Saved.");
        });
        // NULL is read as -1, a value no accepted amount can give because negative amounts are
        // refused. An empty expectation in the table therefore means that nothing was stored.
        EXPECT_EQ(valueOf("SELECT COALESCE(CAST(RetiredAmount * 100 AS INTEGER), -1) FROM tbFAAssetManager WHERE RecordNumber = '2'"),
                  *c.stored ? c.stored : "-1");
    }
}

TEST_F(PostingEditTest, TheLedgerOfTheEditedUnitAndItsLogLine)
{
    // The folder must exist before the copy. Working on a copy lets the test delete the report
    // definition later without touching the built one.
    QDir().mkpath(tempFolder() + "/Reports");
    QFile::copy(builtReportsFolder() + "/DepreciationLedger.rpt", tempFolder() + "/Reports/DepreciationLedger.rpt");
    ui::setProgramFolder(tempFolder());
    gReportsPath = tempFolder() + "\\Reports";
    gUseExternalViewer = true; // the ledger always uses the program's viewer
    openEdit("1061-2021-0002", "2", [&](frmAssetManagerLookUp& f) {
        QString caption, text;
        // The handler is registered before the click because the viewer is modal and runs inside
        // it. The text of all pages is gathered while the viewer is open, and the checks follow
        // once the click returns.
        ui::seam::onModal("frmReportViewer", [&](QWidget* w) {
            caption = w->windowTitle();
            const reporting::Document& d = gReport->document();
            for (int i = 0; i < d.pageCount(); ++i)
                text += d.pageTexts(i).join('|');
        });
        clickAtCentre(f.btnPrintLedger);
        EXPECT_EQ(caption, "Asset Depreciation History");
        EXPECT_TRUE(text.contains("1061-2021-0002"));
        // The unit was acquired on 15 March 2021, and the following month appears in the ledger
        // with the monthly figure of 148.81 from the row.
        EXPECT_TRUE(text.contains("Apr 2021"));
        EXPECT_TRUE(text.contains("148.81"));
        // With the definition gone, the same button in the same window must report the missing
        // file instead of opening the viewer.
        QFile::remove(tempFolder() + "/Reports/DepreciationLedger.rpt");
        ui::seam::clearMessages();
        clickAtCentre(f.btnPrintLedger);
        EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "DepreciationLedger.rpt not exists. Please contact IT Department." });
    });
    // The flag is global and would otherwise stay on for the tests that follow.
    gUseExternalViewer = false;
    // There are two equal lines, one for each click: the second is logged even though its report
    // file was missing.
    EXPECT_EQ(rowsOf("SELECT Remarks FROM tbFaUserLogs ORDER BY LogID"),
              (QStringList{ "Printed Ledger Report : 1061-2021-0002", "Printed Ledger Report : 1061-2021-0002" }));
}

// A transfer posted while the unit is open for editing raises the register
// row's version: the edit is refused with the window's message, keeps what
// was typed, and the department the transfer gave stays.
TEST_F(PostingEditTest, AnEditOpenedBeforeATransferIsRefusedAndTheTransferStays)
{
    // A second connection to the same database plays the other workstation, so the transfer
    // reaches the row without the open window knowing.
    auto other = database().openAnother();
    openEdit("1061-2021-0002", "2", [&](frmAssetManagerLookUp& f) {
        f.txtLocation->setText("ROOM 9");
        {
            // Another workstation transfers the unit to the pharmacy.
            db::Transaction t(*other);
            // The lock comes before reading the holder, so the holder passed to the move is still
            // the current one. The commit must come before the click, so that the save meets a
            // finished transfer and a raised version.
            movements::lockForMove(*other, "tbFAAssetTransfer", "1061-2021-0002", false);
            const movements::Holder was = movements::readHolder(*other, "1061-2021-0002");
            ASSERT_TRUE(movements::moveAsset(*other, "1061-2021-0002", was, "0301", "E2", QString()));
            t.commit();
        }
        ui::seam::answers({ ui::vbYes });
        clickAtCentre(f.cmdPost);
        EXPECT_EQ(ui::seam::messageTexts().value(1),
                  "The asset with record number 2 was changed on another workstation since you opened it. Your changes "
                  "were not saved; close it and open it again to see the other changes.");
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.txtLocation->text(), "ROOM 9");
        // The window keeps showing the old department, which is why the message asks the user to
        // open the asset again.
        EXPECT_EQ(f.txtDeptID->text(), "0203");
    });
    // Department and employee are the transfer's, and the location is still ROOM 4 and not the
    // typed ROOM 9, so no part of the refused edit reached the row.
    EXPECT_EQ(valueOf("SELECT DeptID || '|' || EmpID || '|' || Location FROM tbFAAssetManager WHERE RecordNumber = '2'"),
              "0301|E2|ROOM 4");
}

} // namespace
