// The maintenance schedules: the entry as the register browser hands it
// assets, the list's Edit, Post and Cancel against every kind of row, the
// numbers two workstations take, a failed save, and the asset look-up.
#include "maintenance/frmAMDetail.h"
#include "maintenance/frmAMHeader.h"
#include "maintenance/frmAssetM.h"
#include "maintenance/maintenance_data.h"
#include "maintenance/maintenance_fixture.h"
#include "foundation/openers.h"
#include "support/reopen.h"
#include "support/procedure_spy.h"
#include "support/workstation.h"
#include "support/search_window.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class MaintenanceScheduleTest : public MaintenanceTest {
protected:
    // The entry as the register browser leaves it.
    frmAMDetail& handOver(const QList<QStringList>& rows)
    {
        // Opened non-modal so that the call returns and the test can drive the window itself. An
        // empty list of rows is allowed and gives an entry without assets.
        EXPECT_TRUE(openers::open(QStringLiteral("frmAMDetail"),
                                  { { "action", "ADD" }, { "initGrid", "1" }, { "EnableEntry", true },
                                    { "gridDepartment", assets(rows) }, { openers::kModal, false } }));
        return frmAMDetail::instance();
    }
    // The Yes is queued before the click, because the question comes up while the click is still
    // being handled.
    void save(frmAMDetail& f)
    {
        ui::seam::answer(ui::vbYes);
        testsupport::clickAtCentre(f.cmdSave);
    }
    // Inserts one schedule row directly, past the entry window. In these tests status 0 and 1 are
    // open rows, 2 is cancelled and 3 is done. CancelledDate is left NULL, and the sequence is O
    // with 30 days.
    void seed(const char* number, const char* propNum, const char* status, const char* date = "2026-12-25")
    {
        conn().execute("INSERT INTO tbfaAssetMaintenance (AMNum, PropNum, MaintenanceDate, Remarks, itemCode, itemdesc, "
                       "department, AcqDate, CANum, Sequence, NumOfDays, Status) "
                       "VALUES (?, ?, ?, 'Check-up', '100', 'X-RAY MACHINE', 'D01', '03/04/2021', 'CA-7', 'O', '30', ?)",
                       { QString::fromLatin1(number), QString::fromLatin1(propNum), QDate::fromString(QLatin1String(date), Qt::ISODate),
                         QString::fromLatin1(status) });
    }
    // Rows must be seeded before this call, since the tests expect the list to show them as soon
    // as it opens.
    frmAMHeader& openList()
    {
        testsupport::reopened<frmAMHeader>();
        EXPECT_TRUE(openers::open(QStringLiteral("frmAMHeader"), { { openers::kModal, false } }));
        return frmAMHeader::instance();
    }
    // Needs both values, because one schedule number can cover several assets. The search starts
    // at 1 to pass over the header row, and -1 means that the pair is not listed, which the Post
    // test uses as proof that a row has gone.
    int rowOf(frmAMHeader& f, const QString& number, const QString& propNum)
    {
        for (int r = 1; r < f.gridMaintenance->Rows(); ++r)
            if (f.gridMaintenance->TextMatrix(r, 1) == number && f.gridMaintenance->TextMatrix(r, 3) == propNum)
                return r;
        return -1;
    }
    // The handler takes the grid's current row, so the row is set before the click is sent.
    // Setting the row alone does not mark it, a difference the command tests make use of.
    void clickRow(frmAMHeader& f, int row)
    {
        f.gridMaintenance->setRow(row);
        f.gridMaintenance_Click();
    }
    // Flattens the table into one ordered string, so a single comparison also catches a change to
    // a row that should have been left alone. NULL reads as <null>.
    QString statuses() { return rowsOf("SELECT AMNum, PropNum, Status, CancelledDate FROM tbfaAssetMaintenance ORDER BY AMNum, PropNum").join(';'); }
    void TearDown() override
    {
        // The windows are shared instances that outlive a test body. They are released before the
        // base tear-down so that they neither outlast the database set-up nor carry typed text
        // into the next test.
        frmAMDetail::release();
        frmAMHeader::release();
        MaintenanceTest::TearDown();
    }
};

// The counter holds the last number used: 40000 shows 40001 in the entry, and the counter itself
// reaches 40001 with the save. The third asset, whose property number is the single character X,
// is listed in the grid but gets no stored row.
TEST_F(MaintenanceScheduleTest, HandedAssetsAreScheduledUnderTheCountersNextNumber)
{
    conn().execute("UPDATE tbFALastSequence SET amsequence = 40000"); // beyond 16 bits
    frmAMDetail& f = handOver({ asset("1061-2021-0001", "100", "X-RAY MACHINE", "D01"),
                                asset("1061-2021-0002", "200", "WHEELCHAIR", "D02"), asset("X", "200", "ONE CHARACTER", "D02") });
    EXPECT_EQ(f.txtAMNum->text(), "40001");
    EXPECT_EQ(f.gridDepartment->Rows(), 5); // three assets and the empty row below
    EXPECT_EQ(f.gridDepartment->TextMatrix(4, 1), "");
    EXPECT_EQ(f.gridDepartment->TextMatrix(1, 7), "E001");
    EXPECT_TRUE(f.cmdSave->isEnabled());
    EXPECT_TRUE(f.txtRemarks->isEnabled());
    EXPECT_FALSE(f.txtNumDays->isEnabled());
    // Clicking a grid row copies its cells to the fields above; row 2 is the wheelchair, with its
    // department shown as the code D02.
    f.gridDepartment->setRow(2);
    f.gridDepartment_Click();
    EXPECT_EQ(f.txtPropNum->text(), "1061-2021-0002");
    EXPECT_EQ(f.txtDept->text(), "D02");
    picture(&f, "frmAMDetail.png");

    // Checks in order: remarks, date, Others without days.
    testsupport::clickAtCentre(f.cmdSave);
    EXPECT_EQ(ui::seam::lastMessage()->text, "Maintenance Remarks is left blank.");
    f.txtRemarks->setText("  Calibration  ");
    // One day before the log-on date is refused, while the log-on date itself, set next, passes.
    // The boundary is therefore inclusive.
    f.dtpMaintenanceDate->setValue(QDate(2026, 12, 20));
    testsupport::clickAtCentre(f.cmdSave);
    EXPECT_EQ(ui::seam::lastMessage()->text, "Maintenance Date is invalid.");
    f.dtpMaintenanceDate->setValue(QDate(2026, 12, 21));
    testsupport::clickAtCentre(f.optSequence[2]);
    EXPECT_TRUE(f.txtNumDays->isEnabled());
    // Letters are dropped and the box stops at three digits: from 9a0x12 it keeps 9, 0 and 1, and
    // the final 2 no longer fits.
    testsupport::typeInto(f.txtNumDays, "9a0x12");
    EXPECT_EQ(f.txtNumDays->text(), "901");
    f.txtNumDays->clear();
    testsupport::clickAtCentre(f.cmdSave);
    EXPECT_EQ(ui::seam::lastMessage()->text, "Other sequence is left blank.");
    // A zero counts as filled in; only an empty box is refused for this sequence. The stored rows
    // below accordingly carry O with 0 days.
    f.txtNumDays->setText("0");
    // Answering No must leave the table empty and the entry intact, because the save that follows
    // uses the same typed values.
    ui::seam::answer(ui::vbNo);
    testsupport::clickAtCentre(f.cmdSave);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbfaAssetMaintenance"), "0");
    save(f);
    EXPECT_EQ(ui::seam::lastMessage()->text, "Maintenance details has been successfully saved!");
    // The remarks were typed with two spaces on each side and are stored trimmed. Both rows share
    // one number and one date, but each keeps its own item and department.
    EXPECT_EQ(rowsOf("SELECT AMNum, PropNum, MaintenanceDate, Remarks, itemCode, department, CANum, Sequence, NumOfDays, Status "
                     "FROM tbfaAssetMaintenance ORDER BY PropNum"),
              QStringList({ "40001|1061-2021-0001|2026-12-21|Calibration|100|D01|CA-7|O|0|0",
                            "40001|1061-2021-0002|2026-12-21|Calibration|200|D02|CA-7|O|0|0" }));
    EXPECT_EQ(valueOf("SELECT amsequence FROM tbFALastSequence"), "40001");
    EXPECT_FALSE(f.isVisible());
    // The list comes up with the open rows.
    EXPECT_TRUE(frmAMHeader::instance().isVisible());
    // The header row plus the two stored assets.
    EXPECT_EQ(frmAMHeader::instance().gridMaintenance->Rows(), 3);
}

// A refused save must not use up a number, so the counter is still 0 after the attempt without
// assets.
TEST_F(MaintenanceScheduleTest, MonthlyOrYearlyStoreNoDaysAndANewScheduleNeedsAnAsset)
{
    frmAMDetail& f = handOver({});
    f.txtRemarks->setText("Check");
    testsupport::clickAtCentre(f.cmdSave);
    EXPECT_EQ(ui::seam::lastMessage()->text, "There is no asset in the list to schedule for maintenance.");
    EXPECT_EQ(valueOf("SELECT amsequence FROM tbFALastSequence"), "0");

    frmAMDetail& g = handOver({ asset("1061-2021-0001", "100", "X-RAY MACHINE", "D01") });
    EXPECT_EQ(g.txtRemarks->text(), ""); // laid out anew
    g.txtRemarks->setText("Check");
    // The days are typed under the third choice and then the second is picked. That empties the
    // box, and the row is stored with Y and a NULL number of days rather than the 15 left over.
    testsupport::clickAtCentre(g.optSequence[2]);
    g.txtNumDays->setText("15");
    testsupport::clickAtCentre(g.optSequence[1]);
    EXPECT_EQ(g.txtNumDays->text(), "");
    save(g);
    EXPECT_EQ(rowsOf("SELECT Sequence, NumOfDays FROM tbfaAssetMaintenance"), QStringList({ "Y|<null>" }));
}

// Saving several assets is all or nothing: a failure on a later line also takes back the earlier
// ones and leaves the counter where it was, so the user can try again from the same entry.
TEST_F(MaintenanceScheduleTest, ASecondLineFailingStoresNothingAndKeepsTheEntry)
{
    frmAMDetail& f = handOver({ asset("1061-2021-0001", "100", "X-RAY MACHINE", "D01"),
                                asset("1061-2021-0002", "200", "WHEELCHAIR", "D02") });
    f.txtRemarks->setText("Check");
    testsupport::ProcedureSpy spy(QStringLiteral("spFA_SaveAssetMaintenance"));
    // Stands in for the stored procedure and counts its calls in n. The first call really inserts
    // its row and the second throws, so an empty table afterwards proves a rollback and not merely
    // that nothing was written. Argument 0 is the schedule number and 8 the property number.
    db::ProcedureRegistry::add(QStringLiteral("spFA_SaveAssetMaintenance"), [&, n = 0](db::Connection& c, const db::ProcArgs& a) mutable {
        if (++n == 2)
            throw db::DbError(QStringLiteral("disk full"));
        c.execute("INSERT INTO tbfaAssetMaintenance (AMNum, PropNum, Status) VALUES (?, ?, '0')", { a.text(0), a.text(8) });
        return db::Recordset();
    });
    save(f);
    EXPECT_EQ(ui::seam::lastMessage()->text, "disk full");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbfaAssetMaintenance"), "0");
    EXPECT_EQ(valueOf("SELECT amsequence FROM tbFALastSequence"), "0");
    // The typed remarks and the second grid row survive the error.
    EXPECT_EQ(f.txtRemarks->text(), "Check");
    EXPECT_EQ(f.gridDepartment->TextMatrix(2, 1), "1061-2021-0002");
}

// Taking a number and advancing the counter are separate steps inside one transaction. The second
// workstation has to wait between them, or both would read the same counter value and save under
// the same number.
TEST_F(MaintenanceScheduleTest, TwoWorkstationsSavingAtOnceTakeDifferentNumbers)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server";
    auto other = database().openAnother();
    maintenance::Schedule s { QString(), QDate(2026, 12, 22), QStringLiteral("A"), QStringLiteral("M"), QString() };
    maintenance::ScheduledAsset a { QStringLiteral("P-1"), QStringLiteral("100"), QStringLiteral("X"), QStringLiteral("D01"),
                                    QString(), QString() };
    // This transaction stays open while the other workstation starts. Its draw is what the other
    // one waits for, until the commit below.
    db::Transaction t(conn());
    s.number = QString::number(maintenance::takeScheduleNumber(conn()));
    maintenance::saveScheduledAsset(conn(), s, a, false);
    QString second, error;
    // Works on its own connection and its own transaction. Errors are kept as text for checking
    // after the join, and second is filled only after the commit, so it stays empty if a step
    // before that fails.
    testsupport::OtherWorkstation workstation(*other, conn(), [&] {
        try {
            db::Transaction t2(*other);
            maintenance::Schedule s2 = s;
            s2.number = QString::number(maintenance::takeScheduleNumber(*other));
            maintenance::saveScheduledAsset(*other, s2, a, false);
            maintenance::advanceScheduleNumber(*other);
            t2.commit();
            second = s2.number;
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
    });
    // The wait must come before the commit. If the first transaction ended earlier, the second
    // draw could run with nothing in its way and the test would no longer show that the numbers
    // are kept apart.
    EXPECT_TRUE(workstation.waitUntilBlocked()) << "the second draw waits for the first";
    maintenance::advanceScheduleNumber(conn());
    t.commit();
    workstation.join();
    // Checked only after the join, when the other workstation has finished writing these
    // variables. With the counter at 0 the first draw gives 1 and the second 2.
    EXPECT_EQ(error, "");
    EXPECT_EQ(s.number, "1");
    EXPECT_EQ(second, "2");
    EXPECT_EQ(valueOf("SELECT amsequence FROM tbFALastSequence"), "2");
}

// Walks one list window through its commands in sequence, so each part depends on the state left
// by the one before. Number 1 has two open assets, number 2 is cancelled and number 3 is done.
TEST_F(MaintenanceScheduleTest, ListCommandsAgainstEveryKindOfRow)
{
    seed("1", "P-1", "0");
    seed("1", "P-2", "1");
    seed("2", "P-3", "2");
    seed("3", "P-4", "3");
    frmAMHeader& f = openList();
    EXPECT_EQ(f.caption(), "Maintenance List");
    // The header and the two open rows of number 1; the cancelled and the done schedule are left
    // out until their searches ask for them.
    ASSERT_EQ(f.gridMaintenance->Rows(), 3);
    EXPECT_EQ(f.gridMaintenance->TextMatrix(1, 2), "12/25/2026");
    EXPECT_EQ(f.gridMaintenance->TextMatrix(1, 11), "RADIOLOGY");
    picture(&f, "frmAMHeader.png");

    struct Case {
        const char* key;
        bool marked;
        const char* expected;
    };
    // Unmarked open rows: the "no choice" texts; marker on an empty schedule too.
    for (const Case& c : { Case { "EDIT", false, "No request to edit." }, Case { "POST", false, "No Maintenance Date to Update." },
                           Case { "CANCEL", false, "No Maintenance Date to Cancel." } }) {
        // Only the current row is set here, without a click, so column 0 stays unmarked and the
        // command finds no choice.
        f.gridMaintenance->setRow(1);
        f.button(QLatin1String(c.key))->trigger();
        EXPECT_EQ(ui::seam::lastMessage()->text, c.expected) << c.key;
    }
    // Cancelled and done rows, shown by their searches, are refused before the marker counts.
    testsupport::clickAtCentre(f.chkCancelled);
    EXPECT_FALSE(f.fraCancelled->isHidden());
    f.dtCDate1->setValue(QDate(2026, 12, 1));
    // The seeded row has no cancellation date, and this search goes by that date. The 21st puts it
    // after the start date chosen above.
    conn().execute("UPDATE tbfaAssetMaintenance SET CancelledDate = ? WHERE Status = '2'", { QDate(2026, 12, 21) });
    // Marks an open row on purpose before searching, so that the empty marker checked afterwards
    // proves the search cleared it.
    clickRow(f, 1);
    testsupport::clickAtCentre(f.cmdCancelledSearch);
    ASSERT_EQ(f.gridMaintenance->Rows(), 2);
    EXPECT_EQ(f.gridMaintenance->TextMatrix(1, 0), ""); // a search clears the markers too
    clickRow(f, 1);
    // The refusal comes from the row's status although the row is marked, and it takes the marker
    // away again.
    f.button("POST")->trigger();
    EXPECT_EQ(ui::seam::lastMessage()->text, "You can no longer update this Asset because it was already cancelled.");
    EXPECT_EQ(f.gridMaintenance->TextMatrix(1, 0), "");
    // The two filters exclude each other: ticking this one unticks the cancelled one.
    testsupport::clickAtCentre(f.chkDone);
    EXPECT_FALSE(f.chkCancelled->isChecked());
    f.dtDDate1->setValue(QDate(2026, 12, 25));
    f.dtDDate2->setValue(QDate(2026, 12, 25)); // whole days, both ends
    testsupport::clickAtCentre(f.cmdSearch);
    ASSERT_EQ(f.gridMaintenance->Rows(), 2);
    EXPECT_EQ(f.gridMaintenance->TextMatrix(1, 3), "P-4");
    clickRow(f, 1);
    f.button("CANCEL")->trigger();
    EXPECT_EQ(ui::seam::lastMessage()->text,
              "You can no longer cancel this maintenance date because it was already finished its maintenance.");
    f.button("EDIT")->trigger();
    EXPECT_EQ(ui::seam::lastMessage()->text, "You can no longer edit the maintenance date because it was already done.");

    // Post one asset: the other of the number stays open.
    f.button("REFRESH")->trigger();
    // REFRESH has brought the open rows back in place of the search result. The row is looked up
    // by number and property number, since its position may differ after a reload.
    clickRow(f, rowOf(f, "1", "P-1"));
    ui::seam::answer(ui::vbYes);
    f.button("POST")->trigger();
    EXPECT_EQ(ui::seam::lastMessage()->text, "The Asset assigned on that Maintenance Date was updated.");
    EXPECT_EQ(rowOf(f, "1", "P-1"), -1);
    // Cancel the number: every row, the done one too, with the log-on date.
    clickRow(f, rowOf(f, "1", "P-2"));
    ui::seam::answer(ui::vbYes);
    f.button("CANCEL")->trigger();
    EXPECT_EQ(ui::seam::lastMessage()->text, "The Maintenance Date has been cancelled.");
    EXPECT_EQ(statuses(), "1|P-1|2|2026-12-21;1|P-2|2|2026-12-21;2|P-3|2|2026-12-21;3|P-4|3|<null>");
    // Nothing open: the empty list refuses every button.
    EXPECT_EQ(f.gridMaintenance->Rows(), 2);
    clickRow(f, 1);
    f.button("EDIT")->trigger();
    EXPECT_EQ(ui::seam::lastMessage()->text, "No request to edit.");
}

// The list still shows the row as open while another connection has already set it to done. The
// refusal therefore has to rest on the stored status at the time of the command, not on what the
// grid shows.
TEST_F(MaintenanceScheduleTest, AStatusChangedElsewhereIsRefusedAndTheListReloads)
{
    seed("1", "P-1", "0");
    frmAMHeader& f = openList();
    database().openAnother()->execute("UPDATE tbfaAssetMaintenance SET Status = '3'");
    clickRow(f, 1);
    ui::seam::answer(ui::vbYes);
    f.button("CANCEL")->trigger();
    EXPECT_EQ(ui::seam::lastMessage()->text,
              "You can no longer cancel this maintenance date because it was already finished its maintenance.");
    EXPECT_EQ(statuses(), "1|P-1|3|<null>");
    // The reload finds no open row, so the blank row takes the place of the outdated one.
    EXPECT_EQ(f.gridMaintenance->TextMatrix(1, 1), "");
}

// Number 7 has assets with status 0, 3 and 1. Editing takes in the two open ones and leaves the
// done one with its old date, remarks and sequence.
TEST_F(MaintenanceScheduleTest, EditReschedulesTheOpenRowsOnly)
{
    seed("7", "P-1", "0");
    seed("7", "P-2", "3");
    seed("7", "P-3", "1");
    frmAMHeader& f = openList();
    // A refused Edit leaves an open new entry as it is.
    frmAMDetail& d = handOver({ asset("1061-2021-0001", "100", "X-RAY MACHINE", "D01") });
    f.gridMaintenance->setRow(1);
    f.button("EDIT")->trigger();
    EXPECT_EQ(ui::seam::lastMessage()->text, "No request to edit.");
    EXPECT_EQ(d.action, "ADD");

    clickRow(f, rowOf(f, "7", "P-3"));
    f.button("EDIT")->trigger();
    EXPECT_EQ(d.action, "EDIT");
    // A successful Edit clears the marker, which is why the row is clicked again before the next
    // Edit.
    EXPECT_EQ(f.gridMaintenance->TextMatrix(rowOf(f, "7", "P-3"), 0), "");
    EXPECT_EQ(d.txtAMNum->text(), "7");
    EXPECT_EQ(d.txtRemarks->text(), "Check-up");
    EXPECT_TRUE(d.optSequence[2]->isChecked());
    EXPECT_EQ(d.txtNumDays->text(), "30");
    // The header and the two open assets, P-1 and P-3. An edited schedule has no empty row below,
    // unlike a new entry.
    ASSERT_EQ(d.gridDepartment->Rows(), 3);
    EXPECT_EQ(d.gridDepartment->TextMatrix(1, 1), "P-1");
    EXPECT_EQ(d.gridDepartment->TextMatrix(2, 1), "P-3");
    EXPECT_EQ(d.gridDepartment->TextMatrix(2, 6), "CA-7");
    d.txtRemarks->setText("Moved");
    d.dtpMaintenanceDate->setValue(QDate(2027, 1, 5));
    testsupport::clickAtCentre(d.optSequence[0]);
    save(d);
    EXPECT_EQ(ui::seam::lastMessage()->text, "Maintenance Details has been successfully saved.");
    // P-1 and P-3 take the new date and remarks but keep their statuses 0 and 1. Changing from O
    // to M also turns the 30 days into NULL.
    EXPECT_EQ(rowsOf("SELECT PropNum, MaintenanceDate, Remarks, Sequence, NumOfDays, Status FROM tbfaAssetMaintenance "
                     "ORDER BY PropNum"),
              QStringList({ "P-1|2027-01-05|Moved|M|<null>|0", "P-2|2026-12-25|Check-up|O|30|3", "P-3|2027-01-05|Moved|M|<null>|1" }));

    // An asset done elsewhere while the entry was open: refused, nothing changed.
    clickRow(f, rowOf(f, "7", "P-1"));
    f.button("EDIT")->trigger();
    // Changed after the entry has loaded its rows, so the status has to be checked again on
    // saving. One done asset refuses the whole save, and P-1, still open, keeps its remarks too.
    conn().execute("UPDATE tbfaAssetMaintenance SET Status = '3' WHERE PropNum = 'P-3'");
    d.txtRemarks->setText("Again");
    save(d);
    EXPECT_EQ(ui::seam::lastMessage()->text, "You can no longer edit the maintenance date because it was already done.");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbfaAssetMaintenance WHERE Remarks = 'Again'"), "0");
}

TEST_F(MaintenanceScheduleTest, TheOpenersAskForTheMaintenanceAccessCode)
{
    conn().execute("UPDATE access SET CanAccess = '0' WHERE AccessID = '4'");
    testsupport::reopened<frmAMHeader>();
    // The call returns true even though access is refused, so its result does not tell whether a
    // window came up. The message and the window's absence are what show the refusal.
    EXPECT_TRUE(openers::open(QStringLiteral("frmAMHeader"), {}));
    EXPECT_EQ(ui::seam::lastMessage()->text, "You have no access to the Fixed Asset Maintenance.");
    EXPECT_FALSE(frmAMHeader::exists() && frmAMHeader::instance().isVisible());
}

// Item 100 has the fixture's posted unit CA-7 and a later pending one, CA-9; item 200 has just the
// pending CA-8. Choosing an item must pass over pending units even when they are newer.
TEST_F(MaintenanceScheduleTest, TheAssetLookUpFillsTheEntryWithTheItemsNewestPostedUnit)
{
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, ItemID, CANum, Posted, Cancelled, DeptID, Quantity) "
                   "VALUES ('2', '100', 'CA-9', 0, 0, 'D02', 1)");
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, ItemID, CANum, Posted, Cancelled, DeptID, Quantity) "
                   "VALUES ('3', '200', 'CA-8', 0, 0, 'D02', 1)");
    frmAMDetail& d = handOver({ asset("1061-2021-0001", "100", "X-RAY MACHINE", "D01") });
    d.txtRemarks->setText("Old");
    testsupport::reopened<frmAssetM>();
    ASSERT_TRUE(openers::open(QStringLiteral("frmAssetM"), { { openers::kModal, false } }));
    frmAssetM& m = frmAssetM::instance();
    ASSERT_EQ(m.gridAsset->Rows(), 3);
    picture(&m, "frmAssetM.png");
    // The order of the two items is not assumed: the row of item 100 is looked up, and the other
    // row is used further down.
    const int row = m.gridAsset->TextMatrix(1, 2) == "100" ? 1 : 2;
    m.gridAsset->setRow(row);
    m.gridAsset_DblClick();
    EXPECT_EQ(d.txtItemCode->text(), "100");
    EXPECT_EQ(d.txtCANum->text(), "CA-7"); // the posted unit's, not the listed pending one's
    EXPECT_EQ(d.txtItemDesc->text(), "X-RAY MACHINE");
    // The look-up fills in the department's name, whereas a click on a handed-over grid row shows
    // its code.
    EXPECT_EQ(d.txtDept->text(), "RADIOLOGY");
    EXPECT_EQ(d.txtAcqDate->text(), "03/04/2021");
    // Choosing an item clears the old remarks but leaves the handed-over assets in the grid.
    EXPECT_EQ(d.txtRemarks->text(), "");
    EXPECT_EQ(d.gridDepartment->TextMatrix(1, 1), "1061-2021-0001");
    EXPECT_FALSE(m.isVisible());
    // An item with no posted unit keeps the listed department and no RR number.
    ASSERT_TRUE(openers::open(QStringLiteral("frmAssetM"), { { openers::kModal, false } }));
    // Swaps 1 and 2 to reach item 200. With no posted unit, its CA number and description stay
    // blank instead of keeping the values of item 100.
    m.gridAsset->setRow(row == 1 ? 2 : 1);
    m.gridAsset_DblClick();
    EXPECT_EQ(d.txtItemCode->text(), "200");
    EXPECT_EQ(d.txtCANum->text(), "");
    EXPECT_EQ(d.txtItemDesc->text(), "");
    EXPECT_EQ(d.txtDept->text(), "PHARMACY");
    // TearDown releases just the entry and the list, so this window is released here.
    frmAssetM::release();
}

} // namespace

namespace {

// The schedule date as a user types it, separators and all, into the box found
// by its name: the typed date is the one stored, not the day of the logon.
TEST_F(MaintenanceScheduleTest, TheTypedScheduleDateIsTheOneStored)
{
    frmAMDetail& f = handOver({ asset("1061-2021-0001", "100", "X-RAY MACHINE", "D01") });
    testsupport::typeInto(f.txtRemarks, "Calibration");
    // Keys go to the box itself and not through setValue, so the splitting of typed text into
    // month, day and year is tested as well.
    auto* box = testsupport::child<QWidget>(&f, "dtpMaintenanceDate");
    // Full parts move on by themselves; the separator typed after one does not skip the next.
    const struct { const char* typed; QDate date; } cases[] = {
        { "03/15/2027", QDate(2027, 3, 15) }, { "3/5/2027", QDate(2027, 3, 5) },
        { "1/15/2027", QDate(2027, 1, 15) }, { "03152027", QDate(2027, 3, 15) }, { "12/21/2027", QDate(2027, 12, 21) } };
    // Each round leaves the date box first, so typing starts again at the month. In 3/5/2027 the
    // separators end the short parts; in 03152027 the parts end by their length alone.
    for (const auto& c : cases) {
        f.txtRemarks->setFocus();
        testsupport::typeInto(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(f.dtpMaintenanceDate->Value(), c.date) << c.typed << " shown as " << f.dtpMaintenanceDate->text().toStdString();
    }
    save(f);
    EXPECT_EQ(ui::seam::lastMessage()->text, "Maintenance details has been successfully saved!");
    // The last case typed is the one saved. It has the same month and day as the log-on date but
    // the year 2027, so a date taken from the log-on would show up here.
    EXPECT_EQ(valueOf("SELECT MaintenanceDate FROM tbfaAssetMaintenance"), "2027-12-21");
}

} // namespace
