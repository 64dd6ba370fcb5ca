// "List Pending Request": the list of waiting department requests and the
// hand-over of one into the requisition entry window, up to the saved
// requisition that retires the request.
#include "support/scoped.h"
#include "support/reopen.h"
#include "support/qt_printers.h"
#include "procurement/pending_fixture.h"

#include "controls/flexgrid.h"
#include "foundation/openers.h"
#include "procurement/requisitions/frmPending.h"
#include "procurement/requisitions/frmRIVHeader.h"
#include "server/schema.h"
#include "support/procedure_spy.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>

namespace {

using testsupport::gridRows;

// Follows a department request from the waiting list to the saved requisition that retires it. A
// double-click in frmPending stores the control number in gRequestControlNum and fills the shared
// frmRIVDetail unseen; New in frmRIVHeader then shows that window, and its save sets the request's
// status to "1". The fixture's helpers play these steps in that order, and several tests leave the
// path on purpose: an empty list, a request without lines, Edit instead of New, a failed read, a
// request taken elsewhere. The constants are columns of the entry window's gridRIV.
constexpr int cItemID = 1, cItem = 2, cSpec = 3, cQty = 4, cCost = 5, cSeq = 6, cEdited = 7, cMode = 8, cUomID = 9,
              cUom = 10;

// Seeds two waiting requests, DR-5 and DR-7, and one already taken, DR-6. They are added newest
// first, so a list that shows the oldest first cannot owe its order to the order of insertion.
class PendingRequestsTest : public PendingTest {
protected:
    void SetUp() override
    {
        PendingTest::SetUp();
        // The total agrees with the lines: 2 x 1,234.50 + 1.5 x 8 = 2,481. The purpose is NULL, to
        // show how a missing one is displayed.
        addRequest("DR-7", QDate(2026, 12, 20), QDate(2026, 12, 28), 2481, "E002", "D02", QVariant(), "1",
                   { { "SYRINGE 5CC", "disposable, sterile", "2", 2, 1234.5, "3" },
                     { "GAUZE", "4 x 4", "1", 1.5, 8, "4" } });
        addRequest("DR-5", QDate(2026, 12, 19), QDate(2026, 12, 30), 300, "E001", "D01", "Ward supplies", "0");
        // Status "1" marks it as taken. It has the earliest date, so it would head the list if the
        // status were ignored.
        addRequest("DR-6", QDate(2026, 12, 18), QDate(2026, 12, 18), 50, "E001", "D01", "Taken already", "1", {}, "1");
    }
    // The window as the main window's procedure opens it: modeless.
    frmPending& openPending()
    {
        EXPECT_TRUE(openers::open("frmPending", { { openers::kModal, false } }));
        frmPending& f = frmPending::instance();
        EXPECT_TRUE(f.isVisible());
        return f;
    }
    // Finds a request by the control number in column 0, which the grid keeps at zero width; row 0
    // is the heading. A missing number is recorded as a failure, but the test runs on with row 1,
    // which exists even in an empty list.
    int rowOf(frmPending& f, const QString& control)
    {
        for (int r = 1; r < f.gridPending->Rows(); ++r)
            if (f.gridPending->TextMatrix(r, 0) == control)
                return r;
        ADD_FAILURE() << "no row for " << control.toStdString();
        return 1;
    }
    // Saves the prepared requisition through the list window's New, as a clerk does.
    void saveThroughListNew(const std::function<void(frmRIVDetail&)>& check = {})
    {
        ui::seam::onModal("frmRIVHeader", [](QWidget* w) { static_cast<frmRIVHeader*>(w)->Toolbar1_ButtonClick("NEW"); });
        // The callback is copied into the handler, which runs only once the window opens. It may
        // be empty, and calling an empty std::function throws, hence the test before the call.
        ui::seam::onModal("frmRIVDetail", [check](QWidget* w) {
            auto* d = static_cast<frmRIVDetail*>(w);
            if (check)
                check(*d);
            ui::seam::answer(ui::vbYes);
            testsupport::clickAtCentre(d->cmdSave);
        });
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(openers::open("frmRIVHeader"));
    }
};

TEST_F(PendingRequestsTest, ListsTheWaitingRequestsWithIndentedNames)
{
    frmPending& f = openPending();
    EXPECT_EQ(f.caption(), "List Pending Request");
    const QString santos = employeeName("E002"), delaCruz = employeeName("E001");
    // With an empty name the expected rows below would be built without it, and a list that shows
    // no names could pass.
    ASSERT_FALSE(santos.isEmpty());
    // Oldest first; the taken request is not listed.
    EXPECT_EQ(gridRows(f.gridPending, 0),
              (QStringList{ "DR-5|     " + delaCruz + "|     RADIOLOGY|300.00|12/19/2026|12/30/2026|D01||E001|0|Ward supplies",
                            "DR-7|     " + santos + "|     PHARMACY|2,481.00|12/20/2026|12/28/2026|D02||E002|1|" }));
    EXPECT_EQ(testsupport::gridHeadings(f.gridPending, 1).mid(0, 5),
              (QStringList{ "Requisitioner ", "Department ", "Total Amt. ", "Date Requested ", "Date Required " }));
    // Columns 0 and 8 hold the control number and the requisitioner's code; they stay readable
    // through TextMatrix at zero width.
    EXPECT_EQ(f.gridPending->ColWidth(0), 0);
    EXPECT_EQ(f.gridPending->ColWidth(8), 0);
    EXPECT_EQ(f.gridPending->ColAlignment(1), controls::FlexGrid::flexAlignCenterCenter);
    // Each filled row became the current one: the last.
    EXPECT_EQ(f.gridPending->Row(), 2);
    if (qEnvironmentVariableIsSet("RA_TEST_PICTURES")) {
        testsupport::settle();
        EXPECT_TRUE(testsupport::savePicture(&f, picturePath("frmPending.png")));
    }
    testsupport::clickAtCentre(f.cmdClose);
    EXPECT_FALSE(f.isVisible());
    // Closing without a choice prepares nothing: no entry window exists and no control number is
    // kept.
    EXPECT_FALSE(frmRIVDetail::exists());
    EXPECT_TRUE(gRequestControlNum.isEmpty());
}

// The empty row of an empty list: no empty date reaches the entry window's
// pickers and nothing is prepared.
TEST_F(PendingRequestsTest, TheEmptyRowOfAnEmptyListDoesNothing)
{
    // Retires all requests, so that the grid shows only its heading and one empty row.
    conn().execute("UPDATE tbFADepartmentRequest SET RequestStatus = '1'");
    frmPending& f = openPending();
    ASSERT_EQ(f.gridPending->Rows(), 2);
    testsupport::doubleClickRow(f.gridPending, 1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(frmRIVDetail::exists());
    EXPECT_TRUE(gRequestControlNum.isEmpty());
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

// A double-click prepares the entry window without showing it; the list
// window's New shows it as prepared, and its save retires the request.
TEST_F(PendingRequestsTest, ARequestBecomesASavedRequisitionAndLeavesTheList)
{
    frmPending& f = openPending();
    testsupport::doubleClickRow(f.gridPending, rowOf(f, "DR-7"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(gRequestControlNum, "DR-7");
    EXPECT_EQ(gPendingRequestNo, "DR-7");
    ASSERT_TRUE(frmRIVDetail::exists());
    frmRIVDetail& d = entry();
    // Loaded but not visible: the prepared contents wait in the window until New shows it.
    EXPECT_TRUE(d.isLoaded());
    EXPECT_FALSE(d.isVisible());
    // Kept as a lambda because it runs twice: on the hidden window now, and again once New has
    // shown it. The second run proves that New does not reset what was prepared.
    const auto prepared = [this](frmRIVDetail& d) {
        EXPECT_EQ(d.action, "ADD");
        EXPECT_EQ(d.txtRIVNum->text(), "NEW");
        EXPECT_EQ(d.dtRIVDate->Value(), QDate(2026, 12, 20));
        EXPECT_EQ(d.dtRequiredDate->Value(), QDate(2026, 12, 28));
        EXPECT_EQ(d.txtRequisitionerID->text(), "E002");
        EXPECT_EQ(d.txtRequisitioner->text(), employeeName("E002"));
        EXPECT_EQ(d.txtDepartmentID->text(), "D02");
        EXPECT_EQ(d.txtDepartment->text(), "PHARMACY");
        EXPECT_EQ(d.txtTotalCost->text(), "2,481.00");
        EXPECT_EQ(d.txtPurpose->toPlainText(), "");
        EXPECT_TRUE(d.chkRush->isChecked());
        EXPECT_TRUE(d.cmdSave->isEnabled());
        // Four rows: the heading, two request lines and the empty entry row.
        ASSERT_EQ(d.gridRIV->Rows(), 4);
        const int columns[] = { cItemID, cItem, cSpec, cQty, cCost, cSeq, cEdited, cMode, cUomID, cUom };
        QStringList rows;
        for (int r = 1; r <= 3; ++r) {
            QStringList cells;
            for (int c : columns)
                cells << d.gridRIV->TextMatrix(r, c);
            rows << cells.join('|');
        }
        // Quantities show at least one decimal (2 becomes 2.0) and costs two with a thousands
        // comma. The item code stays empty, as a request line carries only the item's name.
        EXPECT_EQ(rows, (QStringList{ "|SYRINGE 5CC|disposable, sterile|2.0|1,234.50|||3|2|BOX", "|GAUZE|4 x 4|1.5|8.00|||4|1|UNIT",
                                      "|||||||||" }));
    };
    prepared(d);

    // Set up after the preparation, so the single call it records belongs to the save: preparing
    // alone does not retire the request.
    testsupport::ProcedureSpy spy("spFA_UpdatePRSRequest");
    saveThroughListNew(prepared);
    EXPECT_EQ(spy.callTexts(), QStringList{ "DR-7" });
    EXPECT_EQ(ui::seam::messageTexts().last(), "The request has been successfully saved.");
    EXPECT_EQ(rowsOf("SELECT RIVNum, RequisitionerID, DepartmentID, IsRush, TotalCost, RIVStatus FROM tbFARIVHeader"),
              QStringList{ "PRS-26-00001|E002|D02|1|2481|0" });
    EXPECT_EQ(rowsOf("SELECT Item, Specification, UomID, Qty, UnitCost, COALESCE(ItemID, '') FROM tbFARIVDetail ORDER BY RIVSequence"),
              (QStringList{ "SYRINGE 5CC|disposable, sterile|2|2|1234.5|", "GAUZE|4 x 4|1|1.5|8|" }));
    EXPECT_EQ(valueOf("SELECT RequestStatus FROM tbFADepartmentRequest WHERE ControlNum = 'DR-7'"), "1");
    EXPECT_TRUE(gRequestControlNum.isEmpty());

    // No longer listed; the other request still is.
    frmPending& again = openPending();
    EXPECT_EQ(again.gridPending->Rows(), 2);
    EXPECT_EQ(again.gridPending->TextMatrix(1, 0), "DR-5");
}

// A request without lines prepares the header only, and replaces what an
// earlier preparation left in the grid.
TEST_F(PendingRequestsTest, ARequestWithoutLinesPreparesTheHeaderOnly)
{
    frmPending& f = openPending();
    // DR-7 goes first to leave two lines in the grid. When DR-5 is prepared after it, the row
    // count must fall from 4 to 2, with row 1 empty.
    testsupport::doubleClickRow(f.gridPending, rowOf(f, "DR-7"));
    ASSERT_EQ(entry().gridRIV->Rows(), 4);
    frmPending& again = openPending();
    testsupport::doubleClickRow(again.gridPending, rowOf(again, "DR-5"));
    frmRIVDetail& d = entry();
    EXPECT_EQ(gRequestControlNum, "DR-5");
    EXPECT_EQ(d.gridRIV->Rows(), 2);
    EXPECT_EQ(d.gridRIV->TextMatrix(1, cItem), "");
    EXPECT_EQ(d.txtPurpose->toPlainText(), "Ward supplies");
    EXPECT_FALSE(d.chkRush->isChecked());
    EXPECT_EQ(d.txtRequisitionerID->text(), "E001");
    EXPECT_EQ(d.dtRequiredDate->Value(), QDate(2026, 12, 30));
    EXPECT_TRUE(d.cmdSave->isEnabled());

    // A request without dates leaves the pickers as the entry's start-up set them.
    addRequest("DR-8", QDate(), QDate(), 0, "E001", "D01", QVariant(), "0");
    // A fresh entry window, so the pickers cannot still hold DR-5's dates.
    testsupport::reopened<frmRIVDetail>();
    frmPending& third = openPending();
    testsupport::doubleClickRow(third.gridPending, rowOf(third, "DR-8"));
    EXPECT_EQ(gRequestControlNum, "DR-8");
    // The 21st is later than the request dates of DR-5 and DR-7 (the 19th and 20th), so it is not
    // left over from either.
    EXPECT_EQ(entry().dtRIVDate->Value(), QDate(2026, 12, 21));
    EXPECT_GE(entry().dtRequiredDate->Value(), QDate(2026, 12, 21));
}

// Edit in the list shows the chosen requisition, not a waiting preparation;
// the request stays pending.
TEST_F(PendingRequestsTest, EditShowsTheChosenRequisitionNotAPreparedOne)
{
    addRequisition("PRS-26-00009", "0", QDate(2026, 12, 15), "E001", "D01", { "X-RAY FILM" });
    frmPending& f = openPending();
    testsupport::doubleClickRow(f.gridPending, rowOf(f, "DR-7"));
    QString shownItem, shownNumber;
    ui::seam::onModal("frmRIVHeader", [](QWidget* w) {
        auto* h = static_cast<frmRIVHeader*>(w);
        // Row and click together choose the requisition that EDIT then opens.
        h->gridRIV->setRow(1);
        h->gridRIV_Click();
        h->Toolbar1_ButtonClick("EDIT");
    });
    ui::seam::onModal("frmRIVDetail", [&](QWidget* w) {
        auto* d = static_cast<frmRIVDetail*>(w);
        // Read while the window is open and compared after it has closed.
        shownNumber = d->txtRIVNum->text();
        shownItem = d->gridRIV->TextMatrix(1, cItem);
    });
    ASSERT_TRUE(openers::open("frmRIVHeader"));
    EXPECT_EQ(shownNumber, "PRS-26-00009");
    EXPECT_EQ(shownItem, "X-RAY FILM");
    // Edit drops the prepared request: the control number is cleared, while DR-5 and DR-7 both
    // remain in the waiting list.
    EXPECT_TRUE(gRequestControlNum.isEmpty());
    EXPECT_EQ(conn().callProcedure("spFA_LoadRequestList", {}).recordCount(), 2);
}

// The lines that cannot be read: nothing is prepared, the request stays
// waiting, the list stays open.
TEST_F(PendingRequestsTest, UnreadableLinesPrepareNothing)
{
    frmPending& f = openPending();
    {
        // Lives only for this block, so the procedure fails for the double-click and is restored
        // before the checks.
        const testsupport::ReplacedProcedure lost("spFA_LoadTempRIVDetail", [](db::Connection&, const db::ProcArgs&) -> db::Recordset {
            throw db::DbError("Connection lost.");
        });
        testsupport::doubleClickRow(f.gridPending, rowOf(f, "DR-7"));
    }
    ASSERT_TRUE(ui::seam::lastMessage());
    EXPECT_TRUE(ui::seam::lastMessage()->text.contains("Connection lost."));
    EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbCritical);
    EXPECT_TRUE(f.isVisible());
    // The failed read leaves neither an entry window nor a control number, so a later New has no
    // half-prepared request to show.
    EXPECT_FALSE(frmRIVDetail::exists());
    EXPECT_TRUE(gRequestControlNum.isEmpty());
}

// Taken on another workstation between the preparation and the save: the
// save is refused whole, so one request never makes two requisitions.
TEST_F(PendingRequestsTest, ARequestTakenElsewhereIsNotTakenTwice)
{
    frmPending& f = openPending();
    testsupport::doubleClickRow(f.gridPending, rowOf(f, "DR-7"));
    {
        // A second connection plays the other workstation. It takes DR-7 after this one has
        // prepared it, so the clash can only be noticed at the save.
        auto other = database().openAnother();
        other->callProcedure("spFA_UpdatePRSRequest", { "DR-7" });
    }
    saveThroughListNew();
    EXPECT_TRUE(ui::seam::messageTexts().contains("Department request DR-7 has already been taken into a requisition."));
    // Header and lines are both counted, to show that nothing of the refused save remains.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFARIVHeader"), "0");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFARIVDetail"), "0");
}

// As a workstation runs it on PostgreSQL: an ordinary database login with
// row rights only lists the requests, reads the lines and takes one.
TEST_F(PendingRequestsTest, AWorkstationLoginTakesARequest)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "database logins are PostgreSQL's";
    static int serial = 0;
    // PostgreSQL roles belong to the whole server, not to one database; the process number and the
    // counter keep the names of parallel and repeated runs apart.
    const QString suffix = QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(++serial);
    const QString group = "ra_pendgroup_" + suffix, login = "ra_pendlogin_" + suffix;
    server::grantWorkstationRights(conn(), group);
    conn().execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'pending pw 1' IN ROLE %2").arg(login, group));
    db::Connection* owner = gConn;
    {
        db::ConnectionProfile p = database().profile();
        p.user = login;
        p.password = QStringLiteral("pending pw 1");
        db::Connection ws;
        ws.open(p);
        // Shows that the login really is restricted; without this, the success that follows would
        // say nothing about row rights.
        EXPECT_THROW(ws.execute("CREATE TABLE ridovadedu.tbNotAllowed (x INTEGER)"), db::DbError);
        // The windows work through gConn, so it points to the workstation's connection for the
        // whole flow. It must be set back before the block ends, because ws is destroyed there.
        gConn = &ws;
        frmPending& f = openPending();
        testsupport::doubleClickRow(f.gridPending, rowOf(f, "DR-7"));
        saveThroughListNew();
        gConn = owner;
        // Released while ws still exists, so the entry window filled over that connection does not
        // outlive it.
        frmRIVDetail::release();
    }
    EXPECT_EQ(ui::seam::messageTexts().last(), "The request has been successfully saved.");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFARIVDetail"), "2");
    EXPECT_EQ(valueOf("SELECT RequestStatus FROM tbFADepartmentRequest WHERE ControlNum = 'DR-7'"), "1");
    // PostgreSQL refuses to drop a role that still holds rights; this first revokes what the group
    // was granted in this database.
    conn().execute(QStringLiteral("DROP OWNED BY %1").arg(group));
    conn().execute(QStringLiteral("DROP ROLE %1").arg(login));
    conn().execute(QStringLiteral("DROP ROLE %1").arg(group));
}

TEST_F(PendingRequestsTest, TheServerProceduresKeepTheirContract)
{
    db::Recordset list = conn().callProcedure("spFA_LoadRequestList", {});
    EXPECT_EQ(list.recordCount(), 2);
    // Compared without regard to case, as PostgreSQL folds unquoted column names to lower case.
    for (const char* column : { "ControlNum", "RIVDate", "RequiredDate", "totalCost", "RequisitionerID", "DepartmentID",
                                "Purpose", "IsRush" })
        EXPECT_TRUE(list.columns().contains(QString::fromLatin1(column), Qt::CaseInsensitive)) << column;
    // The blanks around the number must not matter. The fixture stores the lines in reverse, so
    // SYRINGE 5CC coming first shows that they are ordered by LineNum.
    db::Recordset lines = conn().callProcedure("spFA_LoadTempRIVDetail", { " DR-7 " });
    ASSERT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.field("item").text(), "SYRINGE 5CC");
    EXPECT_EQ(lines.field("UnitofMeasure").text(), "BOX");
    EXPECT_EQ(lines.field("mode").text(), "3");
    // A request without lines gives an empty result, not an error.
    EXPECT_EQ(conn().callProcedure("spFA_LoadTempRIVDetail", { "DR-5" }).recordCount(), 0);
}

} // namespace
