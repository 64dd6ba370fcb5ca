#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "foundation/mod_Report.h"
#include "foundation/openers.h"
#include "reporting/printing.h"
#include "stock/frmStockTransReqDetail.h"
#include "stock/frmStockTransReqHeader.h"
#include "stock/stockdocs_fixture.h"
#include "stock/transfer_request_data.h"
#include "support/reopen.h"
#include "support/procedure_spy.h"
#include "support/reports.h"
#include "ui/app.h"
#include "ui/msgbox.h"
#include "ui/seam.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

namespace {

class TransferRequestTest : public StockDocsTest {
protected:
    void SetUp() override
    {
        StockDocsTest::SetUp();
        ui::setProgramFolder(tempFolder());
        QDir().mkpath(tempFolder() + "/Reports");
        QFile::copy(testsupport::builtReportsFolder() + "/RIV.rpt", tempFolder() + "/Reports/RIV.rpt");
        gReportsPath = tempFolder() + "\\Reports";
        gCompanyName = "Saint Luke General Hospital";
        gHospAddress = "123 Rizal Avenue, Quezon City";
        gRightCode1 = "A";
    }
    void TearDown() override
    {
        frmStockTransReqHeader::release();
        StockDocsTest::TearDown();
    }
    // A request saved through the data layer: its number.
    QString request(const QStringList& items, const char* requisitioner = "E001")
    {
        stock::RequestHeader h;
        h.date = QDate(2026, 12, 20);
        h.requiredDate = QDate(2026, 12, 28);
        h.requisitionerId = QLatin1String(requisitioner);
        h.departmentId = "D01";
        QVector<stock::RequestLine> lines;
        int seq = 0;
        for (const QString& i : items)
            lines.push_back({ QString::number(++seq), "C" + i, i, "Size " + i, "Ward use", {}, db::Currency::parse("2"),
                              db::Currency::parse("12.5") });
        db::Transaction t(conn());
        const QString n = stock::saveRequest(conn(), h, lines, "E001");
        t.commit();
        return n;
    }
    frmStockTransReqHeader& openList()
    {
        testsupport::reopened<frmStockTransReqHeader>();
        EXPECT_TRUE(openers::open("frmStockTransReqHeader", { { "Modal", false } }));
        return frmStockTransReqHeader::instance();
    }
    static void press(frmStockTransReqHeader& f, const char* key)
    {
        testsupport::clickAtCentre(f.Toolbar1->widgetForAction(f.Toolbar1->findChild<QAction*>(key)));
        testsupport::settle();
    }
    static void select(frmStockTransReqHeader& f, const QString& number)
    {
        for (int r = 1; r < f.gridRIV->Rows(); ++r)
            if (f.gridRIV->TextMatrix(r, 1) == number) {
                f.gridRIV->setRow(r);
                f.gridRIV_Click();
            }
    }
};

TEST_F(TransferRequestTest, TheEntrySavesANewRequestAndEditsItInPlace)
{
    // A header without lines does not count for the series.
    conn().execute("INSERT INTO tbFASRHeader (SRNum, SRStatus) VALUES ('1', '1')");
    QStringList seen;
    ui::seam::onModal("frmStockTransReqDetail", [&](QWidget* w) {
        auto& d = *static_cast<frmStockTransReqDetail*>(w);
        seen << d.txtRIVNum->text() << (d.cmdSave->isEnabled() ? "on" : "off");
        d.txtRequisitionerID->setText("E001");
        d.txtDepartmentID->setText("D01");
        // No item code: refused before the line is taken.
        d.txtItem->setText("Gauze");
        d.txtSpecification->setText("4x4");
        d.txtPurpose->setText("ER");
        testsupport::clickAtCentre(d.cmdAdd);
        d.txtItemID->setText("G1");
        d.txtQty->setText("3");
        d.txtUnitCost->setText("");
        testsupport::clickAtCentre(d.cmdAdd);
        d.txtItemID->setText("T1");
        d.txtItem->setText("Tape");
        d.txtSpecification->setText("1 inch");
        d.txtPurpose->setText("ER");
        d.txtQty->setText("");
        d.txtUnitCost->setText("4.5");
        testsupport::clickAtCentre(d.cmdAdd);
        seen << QString::number(d.gridRIV->Rows()) << d.gridRIV->TextMatrix(1, 8) + "|" + d.gridRIV->TextMatrix(1, 9)
             << d.gridRIV->TextMatrix(2, 4);
        picture(&d, "frmStockTransReqDetail");
        ui::seam::answers({ ui::vbYes });
        testsupport::clickAtCentre(d.cmdSave);
    });
    frmStockTransReqHeader& f = openList();
    press(f, "NEW");
    EXPECT_EQ(seen, QStringList({ "1", "off", "3", "3|0", "2" }));
    EXPECT_EQ(ui::seam::messageTexts(),
              QStringList({ "Item ID is left blank.", "Do you want to save the request now?",
                            "Successfully saved. The request was saved as number 2 (number 1 was taken meanwhile)." }));
    EXPECT_EQ(rowsOf("SELECT SRNum, SRDate, RequisitionerID, DepartmentID, UserID, SRStatus, IsRush FROM tbFASRHeader WHERE SRNum = '2'"),
              QStringList({ "2|2026-12-21|E001|D01|E001|1|0" }));
    EXPECT_EQ(rowsOf("SELECT SRSequence, ItemID, Item, Specification, Purpose FROM tbFASRDetail ORDER BY SRSequence"),
              QStringList({ "1|G1|Gauze|4x4|ER", "2|T1|Tape|1 inch|ER" }));

    // Edit: the header is updated in place, the lines replaced, status and stamps kept.
    conn().execute("UPDATE tbFASRHeader SET TransDate = ? WHERE SRNum = '2'", { QDateTime(QDate(2026, 12, 1), QTime(8, 0)) });
    ui::seam::reset();
    ui::seam::onModal("frmStockTransReqDetail", [&](QWidget* w) {
        auto& d = *static_cast<frmStockTransReqDetail*>(w);
        EXPECT_EQ(d.txtRIVNum->text(), "2");
        EXPECT_TRUE(d.txtRIVNum->isReadOnly()); // the request's number, never typed
        EXPECT_EQ(d.txtRequisitionerID->maxLength(), 20); // each box at most its column
        EXPECT_EQ(d.txtDepartmentID->maxLength(), 20);
        EXPECT_EQ(d.txtRequisitioner->text(), "DELA CRUZ, JUAN M");
        EXPECT_EQ(d.txtDepartment->text(), "RADIOLOGY");
        EXPECT_EQ(d.gridRIV->Rows(), 3);
        d.gridRIV->setRow(1);
        ui::seam::answers({ ui::vbYes, ui::vbYes });
        d.cmdRemove_Click();
        d.chkRush->setChecked(true);
        testsupport::clickAtCentre(d.cmdSave);
    });
    f.Initialize_Grid();
    f.Load_RIVHeader("1", {}, {});
    select(f, "2");
    press(f, "EDIT");
    EXPECT_EQ(ui::seam::messageTexts().last(), "Successfully saved.");
    EXPECT_EQ(rowsOf("SELECT SRStatus, IsRush, TransDate FROM tbFASRHeader WHERE SRNum = '2'"),
              QStringList({ "1|1|2026-12-01 08:00:00" }));
    EXPECT_EQ(rowsOf("SELECT ItemID FROM tbFASRDetail"), QStringList({ "T1" }));
}

// Edit, Print, Cancel and Post against open, posted, cancelled and unmarked rows.
TEST_F(TransferRequestTest, TheListRefusesWhatTheStatusForbidsWithTheWarningFirst)
{
    const QString open = request({ "Gauze" });
    const QString posted = request({ "Tape" });
    const QString cancelled = request({ "Cotton" });
    conn().execute("UPDATE tbFASRHeader SET SRStatus = '3', PostedDate = ? WHERE SRNum = ?", { QDate(2026, 12, 21), posted });
    conn().execute("UPDATE tbFASRHeader SET SRStatus = '2', CancelledDate = ? WHERE SRNum = ?", { QDate(2026, 12, 21), cancelled });
    frmStockTransReqHeader& f = openList();
    EXPECT_EQ(f.caption(), "PURCHASE REQUISITION SLIP");
    EXPECT_EQ(f.gridRIV->Rows(), 2);
    EXPECT_EQ(f.gridRIV->TextMatrix(1, 6), "DELA CRUZ, JUAN M     ");
    EXPECT_EQ(f.gridRIV->TextMatrix(1, 8), "RADIOLOGY     ");
    EXPECT_EQ(f.gridRIV->CellBackColor(1, 0), QColor(0, 255, 0));
    picture(&f, "frmStockTransReqHeader");

    // Unmarked: nothing to print, cancel or post.
    press(f, "PRINT");
    press(f, "CANCEL");
    press(f, "POST");
    // Posted ones: listed by posting date; print allowed, the rest refused.
    testsupport::clickAtCentre(f.chkShowPostedRIV);
    EXPECT_TRUE(f.fraPostedRIV->isVisibleTo(&f));
    f.dtRIVDate1->setValue(QDate(2026, 12, 21));
    f.dtRIVDate2->setValue(QDate(2026, 12, 21));
    testsupport::clickAtCentre(f.cmdSearch);
    EXPECT_EQ(f.gridRIV->CellBackColor(1, 0), QColor(104, 200, 236));
    select(f, posted);
    press(f, "EDIT");
    select(f, posted);
    press(f, "CANCEL");
    // Cancelled ones: everything refused.
    testsupport::clickAtCentre(f.chkShowCancelledRIV);
    EXPECT_FALSE(f.chkShowPostedRIV->isChecked());
    f.dtRIVCDate1->setValue(QDate(2026, 12, 1));
    testsupport::clickAtCentre(f.cmdCancelledSearch);
    select(f, cancelled);
    press(f, "PRINT");
    select(f, cancelled);
    press(f, "POST");
    EXPECT_EQ(ui::seam::messageTexts(),
              QStringList({ "No RIV to print.", "Once RIV is cancelled, you can no longer process it.", "No request to cancel.",
                            "Once RIV is posted, it will be forwarded in the Purchase Orders list and you can no longer edit it.",
                            "No request to post.", "You can no longer edit this request because it was already posted.",
                            "Once RIV is cancelled, you can no longer process it.",
                            "You can no longer cancel this request because it was already posted.",
                            "You can no longer print this request because it was already cancelled.",
                            "Once RIV is posted, it will be forwarded in the Purchase Orders list and you can no longer edit it.",
                            "You can no longer post this request because it was already cancelled." }));
    EXPECT_EQ(ui::seam::messages()[1].title, "Warning");

    // The open one posted; posted meanwhile elsewhere, a second post is refused.
    press(f, "REFRESH");
    EXPECT_FALSE(f.chkShowCancelledRIV->isChecked());
    ui::seam::reset();
    select(f, open);
    ui::seam::answers({ ui::vbOK, ui::vbYes });
    press(f, "POST");
    EXPECT_EQ(ui::seam::messageTexts().last(), "The request has been posted in the Purchase Orders list.");
    EXPECT_EQ(rowsOf("SELECT SRStatus, PostedDate FROM tbFASRHeader WHERE SRNum = ?", { open }), QStringList({ "3|2026-12-21" }));
    EXPECT_EQ(f.gridRIV->Rows(), 2); // back to the open requests: none
    EXPECT_EQ(f.gridRIV->TextMatrix(1, 1), "");
    db::Transaction t(conn());
    EXPECT_EQ(stock::cancelRequest(conn(), open, QDate(2026, 12, 21), "E001").value_or("none"), "3");
    t.commit();
    EXPECT_EQ(valueOf("SELECT SRStatus FROM tbFASRHeader WHERE SRNum = ?", { open }), "3");
}

TEST_F(TransferRequestTest, ARequesterSeesOnlyTheirOwnAndCancelRecordsWhoAndWhen)
{
    conn().execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, EmployeeStatusCode, DepartmentCode) "
                   "VALUES ('E002', 'SANTOS', 'MARIA', '1', 'D01')");
    request({ "Gauze" }, "E001");
    const QString theirs = request({ "Tape" }, "E002");
    conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E002', '5', '1')");
    gRightCode1 = "f";
    gEmployeeCode = " E002 ";
    testsupport::ProcedureSpy spy("spFA_LoadSRHeader");
    frmStockTransReqHeader& f = openList();
    EXPECT_EQ(f.gridRIV->Rows(), 2);
    EXPECT_EQ(f.gridRIV->TextMatrix(1, 1), theirs);
    testsupport::clickAtCentre(f.chkShowCancelledRIV);
    testsupport::clickAtCentre(f.cmdCancelledSearch);
    EXPECT_EQ(spy.callTexts().last(), "2|12/21/2026|12/21/2026|E002");
    EXPECT_EQ(spy.callTexts().first(), "1|||E002");
    press(f, "REFRESH");
    select(f, theirs);
    ui::seam::answers({ ui::vbOK, ui::vbYes });
    press(f, "CANCEL");
    EXPECT_EQ(ui::seam::messageTexts().last(), "The request has been cancelled.");
    EXPECT_EQ(rowsOf("SELECT SRStatus, CancelledDate, CancelledBy FROM tbFASRHeader WHERE SRNum = ?", { theirs }),
              QStringList({ "2|2026-12-21|E002" }));
    // An edit of a request cancelled meanwhile is refused and changes nothing.
    stock::RequestHeader h;
    h.number = theirs;
    h.requisitionerId = "E002";
    h.departmentId = "D01";
    db::Transaction t(conn());
    EXPECT_THROW(stock::saveRequest(conn(), h, {}, "E002"), std::exception);
    t.rollback();
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFASRDetail WHERE SRNum = ?", { theirs }), "1");
}

TEST_F(TransferRequestTest, AFailingSecondLineSavesNothing)
{
    // The spy puts the procedure back afterwards; the second line fails.
    testsupport::ProcedureSpy spy("spFA_SaveSRDetail");
    const db::Procedure original = *db::ProcedureRegistry::find("spFA_SaveSRDetail");
    int calls = 0;
    db::ProcedureRegistry::add("spFA_SaveSRDetail", [&](db::Connection& c, const db::ProcArgs& a) {
        if (++calls == 2)
            throw db::DbError("disk full");
        return original(c, a);
    });
    ui::seam::onModal("frmStockTransReqDetail", [&](QWidget* w) {
        auto& d = *static_cast<frmStockTransReqDetail*>(w);
        d.txtRequisitionerID->setText("E001");
        d.txtDepartmentID->setText("D01");
        for (const char* item : { "Gauze", "Tape" }) {
            d.txtItemID->setText(QLatin1String(item));
            d.txtItem->setText(QLatin1String(item));
            d.txtSpecification->setText("S");
            d.txtPurpose->setText("P");
            testsupport::clickAtCentre(d.cmdAdd);
        }
        ui::seam::answers({ ui::vbYes });
        testsupport::clickAtCentre(d.cmdSave);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.gridRIV->TextMatrix(2, 1), "Tape");
        ui::seam::answers({ ui::vbYes });
        testsupport::clickAtCentre(d.cmdClose);
    });
    frmStockTransReqHeader& f = openList();
    press(f, "NEW");
    EXPECT_EQ(ui::seam::messageTexts(),
              QStringList({ "Do you want to save the request now?", "ERROR: disk full", "Request not saved.",
                            "There is a pending request. Do you want to close it now?" }));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFASRHeader"), "0");
    EXPECT_EQ(valueOf("SELECT LastNumber FROM tbFAStockCardNumber WHERE CounterID = 'SR'"), "0");
}

TEST_F(TransferRequestTest, PrintsTheRequestFormOfRivRpt)
{
    const QString number = request({ "Gauze", "Tape" });
    frmStockTransReqHeader& f = openList();
    select(f, number);
    QString caption;
    const QString pdf = tempFolder() + "/sr.pdf";
    reporting::setPrintOutputFile(pdf);
    ui::seam::onModal("frmReportViewer", [&](QWidget* w) { caption = w->windowTitle(); });
    press(f, "PRINT");
    EXPECT_EQ(caption, "Requisition and Invoice Voucher");
    EXPECT_EQ(ui::seam::messageTexts(), QStringList());
    EXPECT_EQ(f.gridRIV->TextMatrix(1, 0), ""); // markers cleared

    OpenMainReport(gReportsPath + "\\RIV.rpt", { number, gCompanyName.toUpper(), gHospAddress });
    ASSERT_TRUE(gReportLoaded);
    PrintReportDirect(false, 1);
    const QString text = testsupport::pdfText(pdf);
    for (const char* s : { "SAINT LUKE GENERAL HOSPITAL", "123 Rizal Avenue, Quezon City", "STOCK TRANSFER REQUEST",
                           "Request No.:", "12/20/2026", "12/28/2026", "DELA CRUZ, JUAN M", "RADIOLOGY", "Gauze",
                           "Size Tape", "Ward use", "12.50", "25.00", "50.00", "Total", "Requested by:" })
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
    for (const char* s : { "PURCHASE REQUISITION SLIP", "Noted by:", "Approved by:" })
        EXPECT_FALSE(text.contains(QLatin1String(s))) << s;
    if (qEnvironmentVariableIsSet("RA_TEST_PICTURES"))
        QFile::copy(pdf, QDir(qEnvironmentVariable("RA_TEST_PICTURES")).filePath("RIV-request.pdf"));
    reporting::setPrintOutputFile(QString());
}

} // namespace
