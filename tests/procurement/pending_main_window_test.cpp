// The department-request windows as the main window reaches them: "List
// Pending Request" through its uncalled procedure (modeless), the department
// request entry window through the hidden "Purchase Request" command
// (modal), and the requisition check that the windows run while the main
// window is open.
#include "support/scoped.h"
#include "support/reopen.h"
#include "support/qt_printers.h"
#include "controls/dtpicker.h"
#include "controls/cpvbutton.h"
#include "controls/flexgrid.h"
#include "controls/gridentry.h"
#include "foundation/globals.h"
#include "procurement/requisitions/frmPending.h"
#include "procurement/requisitions/frmPendingRIV.h"
#include "procurement/requisitions/frmRIVDetail.h"
#include "procurement/requisitions/frmRIVHeader.h"
#include "procurement/requisitions/frmRequest.h"
#include "shell/main_window_fixture.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "shell/shell_data.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Exercises the department-request windows while the main window is open, watching two things they
// share with it: the flag gRIVCheckFlag and the timer tmrCheckRIV. SetUp adds master rows and
// grants rights; a test then calls start() before it opens a window. Modal windows are worked by
// callbacks that must be registered with ui::seam::onModal before the command that opens them.
// Request rows travel through the list and the entry window into tbFARIVHeader, where queries
// check the result.
class PendingMainWindowTest : public testsupport::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        db::Connection& c = conn();
        // Request DR-1 below names employee E002, department D02 and unit 2; these rows give the
        // three codes their names.
        c.execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, MiddleName, EmployeeStatusCode, DepartmentCode) "
                  "VALUES ('E002', 'SANTOS', 'MARIA', 'L', '1', 'D02')");
        c.execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('D02', 'PHARMACY', 1)");
        c.execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('2', 'BOX', 1)");
        // "1": the requisition list; "2": the Purchase Order menu; "23": the list's New.
        grant({ "1", "2", "23" });
    }
    mdiRidovAdedu& w() { return mdiRidovAdedu::instance(); }
};

TEST_F(PendingMainWindowTest, PendingLinesWindowSwitchesTheOpenMainWindowsCheckOff)
{
    start();
    mdiRidovAdedu& m = w();
    // Flag and timer are both switched on first, so the "0" and the stopped timer after showing
    // can only come from the window.
    gRIVCheckFlag = "1";
    m.tmrCheckRIV->start();
    frmPendingRIV& f = frmPendingRIV::instance();
    f.showModeless(openers::mdiArea());
    EXPECT_EQ(gRIVCheckFlag, "0");
    EXPECT_FALSE(m.tmrCheckRIV->isActive());
    // Opening has already cleared both, so they are switched on again; otherwise the checks after
    // Close would pass even if Close did nothing.
    gRIVCheckFlag = "1";
    m.tmrCheckRIV->start();
    testsupport::clickAtCentre(f.cmdClose);
    EXPECT_EQ(gRIVCheckFlag, "0");
    EXPECT_FALSE(m.tmrCheckRIV->isActive());
    EXPECT_TRUE(mdiRidovAdedu::isOpen());
}

TEST_F(PendingMainWindowTest, ADepartmentRequestTravelsFromTheListToASavedRequisition)
{
    // RequestStatus is left out, and the count of 1 below shows that such a request is waiting.
    // Its total of 30 is the one line's 3 x 10.
    conn().execute("INSERT INTO tbFADepartmentRequest (ControlNum, RIVDate, RequiredDate, totalCost, RequisitionerID, "
                   "DepartmentID, Purpose, IsRush) VALUES ('DR-1', ?, ?, 30, 'E002', 'D02', 'Stock', '0')",
                   { QDate(2026, 12, 1), QDate(2026, 12, 31) });
    conn().execute("INSERT INTO tbFADepartmentRequestDetail (ControlNum, LineNum, item, Specification, UomID, Qty, UnitCost, "
                   "mode) VALUES ('DR-1', 1, 'GLOVES', 'latex, medium', '2', 3, 10, '2')");
    start();
    mdiRidovAdedu& m = w();
    EXPECT_EQ(shell::pendingDepartmentRequests(*gConn), 1);

    m.ShowPendingRequests();
    frmPending& p = frmPending::instance();
    ASSERT_TRUE(p.isVisible());
    EXPECT_NE(p.subWindow(), nullptr); // modeless, a child of the main window
    testsupport::doubleClickRow(p.gridPending, 1);
    EXPECT_FALSE(p.isVisible());

    // Both handlers are in place before the menu command runs, because the windows nest: NEW in
    // the list opens the entry window while the list's own handler is still running.
    ui::seam::onModal("frmRIVHeader", [](QWidget* w) { static_cast<frmRIVHeader*>(w)->Toolbar1_ButtonClick("NEW"); });
    // Expectations inside a handler that never runs would pass unnoticed; this flag proves the
    // entry window was shown.
    bool shown = false;
    ui::seam::onModal("frmRIVDetail", [&shown](QWidget* w) {
        auto* d = static_cast<frmRIVDetail*>(w);
        shown = true;
        EXPECT_EQ(d->txtRequisitionerID->text(), "E002");
        EXPECT_EQ(d->gridRIV->TextMatrix(1, 2), "GLOVES");
        ui::seam::answer(ui::vbYes);
        testsupport::clickAtCentre(d->cmdSave);
    });
    m.runMenuCommand("mnu_RIV");
    EXPECT_TRUE(shown);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFARIVHeader WHERE RequisitionerID = 'E002'"), "1");
    // The main window's poll counts the same list: the taken request no longer.
    EXPECT_EQ(shell::pendingDepartmentRequests(*gConn), 0);
    m.ShowPendingRequests();
    // Two rows are the heading and one empty row, so an empty control number in row 1 means that
    // nothing is waiting.
    EXPECT_EQ(frmPending::instance().gridPending->Rows(), 2);
    EXPECT_EQ(frmPending::instance().gridPending->TextMatrix(1, 0), "");
}

TEST_F(PendingMainWindowTest, PurchaseRequestCommandOpensTheEntryModallyAndItsSaveRunsTheCheck)
{
    start();
    mdiRidovAdedu& m = w();
    // Starts from the opposite state, so the "1" and the running timer at the end must come from
    // this command.
    gRIVCheckFlag = "0";
    EXPECT_FALSE(m.tmrCheckRIV->isActive());
    bool shown = false;
    ui::seam::onModal("frmRequest", [&shown](QWidget* w) {
        auto* f = static_cast<frmRequest*>(w);
        shown = true;
        f->txtItem->setText("GLOVES");
        f->txtSpecification->setPlainText("latex");
        f->txtUOMID->setText("2");
        f->txtquantity->setText("3");
        f->txtUnitCost->setText("10");
        f->optMode[1]->setChecked(true);
        testsupport::clickAtCentre(f->cmdAdd);
        // A Yes is queued before Save and another before Close, since a question must find its
        // answer ready while the click is still running.
        ui::seam::answer(ui::vbYes);
        testsupport::clickAtCentre(f->cmdSave);
        ui::seam::answer(ui::vbYes);
        testsupport::clickAtCentre(f->cmdClose);
    });
    m.runMenuCommand("mnu_Request");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(ui::seam::modalsShown().contains("frmRequest"));
    EXPECT_EQ(gRIVCheckFlag, "1");
    // The check ran: the poll is on again.
    EXPECT_TRUE(m.tmrCheckRIV->isActive());
    // Saving here stores a department request only; no requisition header comes of it.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFARIVHeader"), "0");
}

// A check that fails is shown by the window that ran it; the window goes on.
TEST_F(PendingMainWindowTest, AFailingCheckIsShownNotThrown)
{
    start();
    // The return type is spelled out because a body that only throws would be deduced as void. The
    // pointer lets reset() put the real procedure back straight after the save, ahead of the
    // checks and the teardown.
    auto lost = std::make_unique<testsupport::ReplacedProcedure>("spFA_LoadRIVList", [](db::Connection&, const db::ProcArgs&) -> db::Recordset {
        throw db::DbError("Connection lost.");
    });
    frmRequest& f = testsupport::reopened<frmRequest>();
    f.showModeless();
    f.txtItem->setText("GLOVES");
    f.txtSpecification->setPlainText("latex");
    f.txtUOMID->setText("2");
    f.txtquantity->setText("3");
    f.txtUnitCost->setText("10");
    f.optMode[0]->setChecked(true);
    testsupport::clickAtCentre(f.cmdAdd);
    ui::seam::answer(ui::vbYes);
    testsupport::clickAtCentre(f.cmdSave);
    lost.reset();
    ASSERT_TRUE(ui::seam::lastMessage());
    EXPECT_EQ(ui::seam::lastMessage()->text, "Connection lost.");
    EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbCritical);
    EXPECT_TRUE(f.isVisible());
    // The flag is on although the check itself failed.
    EXPECT_EQ(gRIVCheckFlag, "1");
}

} // namespace
