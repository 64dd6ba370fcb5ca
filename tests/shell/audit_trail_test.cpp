/*
 * Drives the audit trail window with simulated clicks over a seeded log table, checking both what
 * the grid lists and what the printed report holds. Windows open modally, so the steps for each
 * one are registered as a handler before the call or click that opens it, and run while it is up.
 * A look-up or report viewer opened from inside such a handler gets its own handler the same way,
 * which makes them nest. Results that outlive the window, such as log rows, globals and the PDF
 * text, are checked after the opener returns.
 */
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "foundation/userRights.h"
#include "lookups/frmSearch_One.h"
#include "reporting/printing.h"
#include "reporting/viewer.h"
#include "shell/frmAuditTrailLogs.h"
#include "support/logon_helpers.h"
#include "support/reports.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/app.h"
#include "ui/seam.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

using namespace testsupport;

namespace {

class AuditTrailTest : public LogonTest {
protected:
    void SetUp() override
    {
        LogonTest::SetUp();
        ui::setProgramFolder(tempFolder());
        QDir().mkpath(tempFolder() + "/Reports");
        // The report is copied into the temp folder, so the print test can delete it to play a
        // missing file while the built report stays in place.
        QFile::copy(builtReportsFolder() + "/AuditTrailLogs.rpt", tempFolder() + "/Reports/AuditTrailLogs.rpt");
        gReportsPath = tempFolder() + "\\Reports";
        gCompanyName = "Saint Luke General Hospital";
        gHospAddress = "123 Rizal Avenue, Quezon City";
        // The signed-in user differs from E002, whose lines are listed, so the log line written by
        // printing shows which of the two it is filed under.
        gEmployeeCode = "A001";
        SetRightCodes(conn(), "E002", "FA", "A", "A", "SANTOS, MARIA");
        SetRightCodes(conn(), "E003", "56", "U", "U", "REYES, ANA");
        addEmployee("E002", "SANTOS", "MARIA");
        // The lines go in out of date order, so insertion order cannot pass for sorting: newest
        // first, E002 gives the supplier line (3 December), the logout (1 December, 17:05), then
        // the login (08:00). E009's line shows whether the filter by user holds.
        const QVariantList lines[] = { { "E002", "Login User : E002", "2026-12-01 08:00:00" },
                                       { "E002", "Saved supplier 12", "2026-12-03 14:30:00" },
                                       { "E002", "Logout User : E002", "2026-12-01 17:05:00" },
                                       { "E009", "Login User : E009", "2026-12-02 09:00:00" } };
        for (const QVariantList& l : lines)
            conn().execute("INSERT INTO tbFaUserLogs (userid, Module, Remarks, Transdate) VALUES (?, 'Fixed Asset', ?, ?)",
                           { l[0], l[1], QDateTime::fromString(l[2].toString(), "yyyy-MM-dd HH:mm:ss") });
    }
    void TearDown() override
    {
        // The print target is set outside the fixture's own members, so it is emptied here to keep
        // later tests from printing into this test's PDF.
        reporting::setPrintOutputFile(QString());
        LogonTest::TearDown();
    }
    // Arms the next employee look-up and opens nothing itself, so call it before the click on
    // cmdEmp. The id is captured by value because the handler runs after this method has returned.
    // Rows are searched from 1, as row 0 holds the headings.
    void pickUser(const QString& id)
    {
        ui::seam::onModal("frmSearch_One", [id](QWidget* w) {
            auto* s = static_cast<frmSearch_One*>(w);
            for (int r = 1; r < s->grdDispWindow->Rows(); ++r)
                if (s->grdDispWindow->TextMatrix(r, 1) == id)
                    doubleClickRow(s->grdDispWindow, r);
            // A picked row closes the list; one still visible means that no row had the id, and it
            // is cancelled so the modal call can return.
            if (s->isVisible())
                clickAtCentre(s->cmdCancel);
        });
    }
};

TEST_F(AuditTrailTest, AUsersLinesNewestFirstAndACancelEmptiesTheList)
{
    // Checks inside a handler are silently skipped if the window never opens, so this flag is
    // tested afterwards.
    bool ran = false;
    ui::seam::onModal("frmAuditTrailLogs", [&](QWidget* w) {
        ran = true;
        auto& f = *static_cast<frmAuditTrailLogs*>(w);
        EXPECT_EQ(gridHeadings(f.gridLogs), (QStringList{ "Action ", "Date " }));
        EXPECT_EQ(f.gridLogs->Rows(), 1);
        pickUser("E002");
        clickAtCentre(f.cmdEmp);
        EXPECT_EQ(f.txtUserID->text(), "E002");
        EXPECT_EQ(f.txtUser->text(), "SANTOS, MARIA");
        EXPECT_EQ(f.gridLogs->columnTexts(1),
                  (QStringList{ "Saved supplier 12", "Logout User : E002", "Login User : E002" }));
        if (!qEnvironmentVariableIsEmpty("RA_TEST_PICTURES")) {
            EXPECT_TRUE(savePicture(&f, picturePath("frmAuditTrailLogs.png")));
        }
        pickUser("E003"); // no lines: headings only
        clickAtCentre(f.cmdEmp);
        EXPECT_EQ(f.gridLogs->Rows(), 1);
        pickUser("NOBODY"); // cancelled
        f.txtUserID->setText("E0");
        clickAtCentre(f.cmdEmp);
        EXPECT_EQ(f.txtUserID->text(), "");
        EXPECT_EQ(f.txtUser->text(), "");
        EXPECT_EQ(f.gridLogs->Rows(), 1);
    });
    ASSERT_TRUE(openers::open("frmAuditTrailLogs", { { "Modal", true } }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(frmAuditTrailLogs::exists()); // the same window serves the next opening
}

TEST_F(AuditTrailTest, PrintWritesItsLogLineAndPrintsTheUsersRows)
{
    const QString pdf = tempFolder() + "/audit.pdf";
    QString caption;
    // Armed before the audit trail handler below, since the click on cmdAction[1] in that window
    // brings the viewer up.
    ui::seam::onModal("frmReportViewer", [&](QWidget* w) {
        caption = w->windowTitle();
        // The output file and the answer to the print dialog must both be in place before
        // printReport starts.
        reporting::setPrintOutputFile(pdf);
        ui::seam::answerText(QString("1")); // the print dialog: OK
        w->findChild<reporting::ReportViewer*>("CRViewer1")->printReport();
    });
    ui::seam::onModal("frmAuditTrailLogs", [&](QWidget* w) {
        auto& f = *static_cast<frmAuditTrailLogs*>(w);
        f.txtUserID->setText("E002");
        clickAtCentre(f.cmdAction[1]);
    });
    openers::open("frmAuditTrailLogs", { { "Modal", true } });
    EXPECT_EQ(caption, "Fixed Asset - Audit Trail Logs");
    EXPECT_EQ(gReportTitle, "Audit Trail Logs Report");
    EXPECT_EQ(rowsOf("SELECT userid, Remarks FROM tbFaUserLogs WHERE Remarks LIKE 'Printed%'"),
              QStringList{ "A001|Printed Report : Audit Trail Logs" });
    const QString text = pdfText(pdf);
    EXPECT_EQ(ui::seam::messageTexts(), QStringList());
    EXPECT_TRUE(text.contains("SAINT LUKE GENERAL HOSPITAL")) << text.toStdString();
    EXPECT_TRUE(text.contains("User ID: E002")) << text.toStdString();
    EXPECT_TRUE(text.contains("SANTOS, MARIA"));
    // indexOf gives -1 for missing text, so the chain of comparisons proves presence as well as
    // order: a lost logout line would fail saved < logout.
    const qsizetype saved = text.indexOf("Saved supplier 12"), logout = text.indexOf("Logout User"),
                    login = text.indexOf("Login User : E002");
    EXPECT_TRUE(saved >= 0 && saved < logout && logout < login);
    EXPECT_FALSE(text.contains("E009"));
    if (!qEnvironmentVariableIsEmpty("RA_TEST_PICTURES"))
        QProcess::execute("pdftoppm", { "-png", "-r", "80", pdf, picturePath("AuditTrailLogs") });

    // A missing report file still leaves the log line, written before the load.
    QFile::remove(tempFolder() + "/Reports/AuditTrailLogs.rpt");
    ui::seam::onModal("frmAuditTrailLogs", [&](QWidget* w) { clickAtCentre(static_cast<frmAuditTrailLogs*>(w)->cmdAction[1]); });
    openers::open("frmAuditTrailLogs", { { "Modal", true } });
    // One line from the successful print above and one from the attempt without a report file.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFaUserLogs WHERE Remarks LIKE 'Printed%'"), "2");
}

} // namespace
