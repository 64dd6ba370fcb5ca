/*
 * Checks the requisition list window, from its searches and toolbar buttons to the printed slip,
 * against rows put straight into the database. A test seeds its rows, opens the list, marks a row
 * and triggers a button, then compares the grid, the messages, the tables and the user log. Modal
 * windows are handled in callbacks registered beforehand, since they run inside the call that
 * opens them. The print tests build on the list fixture, add a reports folder, and read the text
 * of the resulting PDF.
 */
#include "controls/flexgrid.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "reporting/printing.h"
#include "support/reopen.h"
#include "support/reports.h"
#include "ui/app.h"
#include "foundation/openers.h"
#include "procurement/requisition_fixture.h"
#include "procurement/requisitions/frmRIVHeader.h"
#include "procurement/requisitions/requisition_data.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QFile>
#include <QToolBar>

namespace {

// Seeding is a separate call and not part of SetUp, so that a test can also start from an empty
// list.
class RequisitionListTest : public RequisitionTest {
protected:
    // Requisitions in every status, dated across December.
    void seedList()
    {
        // Statuses 0 and 1 are listed as open, 2 is found by the cancelled search and 3 by the
        // posted search; 9 turns up in none of them. Two requisitions share 5 December so that the
        // order within one day is tested too.
        const struct {
            const char *number, *date, *status;
        } rows[] = { { "PRS-26-00001", "2026-12-01", "0" }, { "PRS-26-00002", "2026-12-05", "1" },
                     { "PRS-26-00003", "2026-12-05", "0" }, { "PRS-26-00004", "2026-12-10", "2" },
                     { "PRS-26-00005", "2026-12-15", "3" }, { "PRS-26-00006", "2026-12-20", "3" },
                     { "PRS-26-00007", "2026-12-18", "9" } };
        for (const auto& r : rows)
            conn().execute("INSERT INTO tbFARIVHeader (RIVNum, RIVDate, TotalCost, RequisitionerID, DepartmentID, RIVStatus) "
                           "VALUES (?, ?, 10, 'E001', 'D01', ?)",
                           { QString::fromLatin1(r.number), QDate::fromString(QLatin1String(r.date), Qt::ISODate),
                             QString::fromLatin1(r.status) });
        conn().execute("INSERT INTO tbFARIVDetail (RIVNum, RIVSequence, Item, Qty, UnitCost) VALUES ('PRS-26-00003', '20261', 'A', 1, 10)");
    }
    frmRIVHeader& openList()
    {
        frmRIVHeader& f = testsupport::reopened<frmRIVHeader>();
        f.ensureLoaded();
        f.show();
        return f;
    }
    // Reads column 1 below the heading row. A list without requisitions still has one blank row,
    // so the result is then a single empty string and not an empty list.
    QStringList numbers(frmRIVHeader& f) const
    {
        QStringList out;
        for (int r = 1; r < f.gridRIV->Rows(); ++r)
            out << f.gridRIV->TextMatrix(r, 1);
        return out;
    }
    // The index counts from 0 and the grid's data from row 1, hence the 1 added. A number that is
    // not listed gives -1 + 1 = 0, the heading row, so callers must pass one that is shown.
    int rowOf(frmRIVHeader& f, const QString& number) const { return int(numbers(f).indexOf(number)) + 1; }
    void select(frmRIVHeader& f, const QString& number)
    {
        // The row is set first because the click handler works on the grid's current row; it then
        // puts the marker in column 0.
        f.gridRIV->setRow(rowOf(f, number));
        f.gridRIV_Click();
    }
};

TEST_F(RequisitionListTest, OpensFromTheMenusOnBothWindows)
{
    seedList();
    int shown = 0;
    // The count is checked after the opening, because the expectations in here would go unnoticed
    // if the window never came up.
    ui::seam::onModal("frmRIVHeader", [&](QWidget* w) {
        auto* f = static_cast<frmRIVHeader*>(w);
        ++shown;
        EXPECT_EQ(f->caption(), "PURCHASE REQUISITION");
        // The heading and the three open requisitions out of the seven seeded.
        EXPECT_EQ(f->gridRIV->Rows(), 4);
        if (qEnvironmentVariableIsSet("RA_TEST_PICTURES")) {
            f->gridRIV->setRow(2);
            f->gridRIV_Click();
            testsupport::settle();
            EXPECT_TRUE(testsupport::savePicture(f, picturePath("frmRIVHeader.png")));
        }
    });
    ASSERT_TRUE(openers::open("frmRIVHeader", { { "Modal", true } }));
    EXPECT_EQ(shown, 1);
}

TEST_F(RequisitionListTest, ListsOpenRequisitionsNewestFirstWithColours)
{
    seedList();
    frmRIVHeader& f = openList();
    // 00003 and 00002 have the same date, so the higher number goes first; 00001 of 1 December
    // comes last.
    EXPECT_EQ(numbers(f), QStringList({ "PRS-26-00003", "PRS-26-00002", "PRS-26-00001" }));
    EXPECT_EQ(f.gridRIV->TextMatrix(1, 12), "1");
    EXPECT_EQ(f.gridRIV->TextMatrix(1, 2), "12/05/2026");
    EXPECT_EQ(f.gridRIV->TextMatrix(1, 4), "10.00");
    // Positions: 1 New ... 9 Refresh, 11 Post, 13 Close; separators counted.
    EXPECT_EQ(f.buttonAt(1)->data().toString(), "NEW");
    EXPECT_EQ(f.buttonAt(11)->data().toString(), "POST");
    EXPECT_TRUE(f.buttonAt(1)->isEnabled());
    // Without a marked row New is enabled and button 3 is not. Marking a row turns both round, as
    // the checks after the select show.
    EXPECT_FALSE(f.buttonAt(3)->isEnabled());
    EXPECT_TRUE(f.buttonAt(9)->isEnabled());
    select(f, "PRS-26-00002");
    EXPECT_EQ(f.gridRIV->TextMatrix(2, 0), "---->");
    EXPECT_EQ(f.gridRIV->TextMatrix(1, 0), "");
    EXPECT_FALSE(f.buttonAt(1)->isEnabled());
    EXPECT_TRUE(f.buttonAt(3)->isEnabled());
    EXPECT_TRUE(f.buttonAt(11)->isEnabled());
    // A search over posted requisitions includes both ends.
    testsupport::clickAtCentre(f.chkShowPostedRIV);
    EXPECT_FALSE(f.fraPostedRIV->isHidden());
    // Ticking the box opens the search frame but does not read anything yet: the three open
    // requisitions stay until Search is clicked.
    EXPECT_EQ(numbers(f).size(), 3);
    // 00007 is dated 18 December, inside this range, but has status 9. Its absence from the result
    // shows that the search goes by status as well as by date.
    f.dtRIVDate1->setValue(QDate(2026, 12, 15));
    f.dtRIVDate2->setValue(QDate(2026, 12, 20));
    testsupport::clickAtCentre(f.cmdSearch);
    EXPECT_EQ(numbers(f), QStringList({ "PRS-26-00006", "PRS-26-00005" }));
    // One day less at the end drops 00006 of 20 December, while 00005 stays on the lower edge.
    f.dtRIVDate2->setValue(QDate(2026, 12, 19));
    testsupport::clickAtCentre(f.cmdSearch);
    EXPECT_EQ(numbers(f), QStringList({ "PRS-26-00005" }));
    // The two boxes exclude each other: ticking this one clears the posted box and hides its
    // frame.
    testsupport::clickAtCentre(f.chkShowCancelledRIV);
    EXPECT_FALSE(f.chkShowPostedRIV->isChecked());
    EXPECT_TRUE(f.fraPostedRIV->isHidden());
    // The end date keeps the value the window gave it, which is late enough to take in 10
    // December.
    f.dtRIVCDate1->setValue(QDate(2026, 11, 1));
    testsupport::clickAtCentre(f.cmdCancelledSearch);
    EXPECT_EQ(numbers(f), QStringList({ "PRS-26-00004" }));
    // An empty range: an empty grid and the no-selection buttons.
    f.dtRIVCDate1->setValue(QDate(2026, 12, 21));
    testsupport::clickAtCentre(f.cmdCancelledSearch);
    EXPECT_EQ(f.gridRIV->Rows(), 2);
    EXPECT_TRUE(f.buttonAt(1)->isEnabled());
}

TEST_F(RequisitionListTest, EachRowShowsItsRequisitionersNameFromTheListsOwnStatements)
{
    seedList();
    // Three cases for the name column: a number with blanks around it, which must still be found,
    // no number at all, and further down E999, which has no employee row.
    conn().execute("UPDATE tbFARIVHeader SET RequisitionerID = ' E001 ' WHERE RIVNum = 'PRS-26-00002'");
    conn().execute("UPDATE tbFARIVHeader SET RequisitionerID = NULL WHERE RIVNum = 'PRS-26-00001'");
    conn().execute("INSERT INTO tbFARIVHeader (RIVNum, RIVDate, TotalCost, RequisitionerID, DepartmentID, RIVStatus) "
                   "VALUES ('PRS-26-00008', ?, 10, 'E999', 'D01', '0')", { QDate(2026, 12, 2) });
    frmRIVHeader& f = openList();
    ASSERT_EQ(f.gridRIV->Rows(), 5);
    // The one-employee look-up's rule: trimmed number, empty for none.
    for (int r = 1; r < f.gridRIV->Rows(); ++r)
        EXPECT_EQ(f.gridRIV->TextMatrix(r, 6), GetEmployeeName(f.gridRIV->TextMatrix(r, 5))) << r;
    // The comparison in the loop would also hold if both sides were empty, so the expected results
    // are pinned here one by one.
    EXPECT_FALSE(f.gridRIV->TextMatrix(rowOf(f, "PRS-26-00002"), 6).isEmpty());
    EXPECT_EQ(f.gridRIV->TextMatrix(rowOf(f, "PRS-26-00008"), 6), "");
    EXPECT_EQ(f.gridRIV->TextMatrix(rowOf(f, "PRS-26-00001"), 6), "");

    // A refresh runs as many statements for twelve rows as for four.
    int statements = 0;
    conn().setStatementObserver([&](const QString&, const QVariantList&) { ++statements; });
    f.buttonAt(9)->trigger();
    const int forFour = statements;
    // Taken off before the inserts, which would otherwise be counted with the refresh.
    conn().setStatementObserver({});
    // From 10 to 17 the pattern gives PRS-26-00010 to PRS-26-00017. These eight and the four
    // listed before make twelve rows, thirteen with the heading. A name look-up per row would
    // raise the count above forFour.
    for (int i = 10; i < 18; ++i)
        conn().execute("INSERT INTO tbFARIVHeader (RIVNum, RIVDate, TotalCost, RequisitionerID, DepartmentID, RIVStatus) "
                       "VALUES (?, ?, 10, 'E001', 'D01', '1')", { QStringLiteral("PRS-26-000%1").arg(i), QDate(2026, 12, 3) });
    statements = 0;
    conn().setStatementObserver([&](const QString&, const QVariantList&) { ++statements; });
    f.buttonAt(9)->trigger();
    conn().setStatementObserver({});
    EXPECT_EQ(f.gridRIV->Rows(), 13);
    EXPECT_EQ(statements, forFour);
}

TEST_F(RequisitionListTest, ButtonsFollowTheAccessCodes)
{
    conn().execute("UPDATE access SET CanAccess = '0' WHERE AccessID IN ('33', '24')");
    frmRIVHeader& f = openList();
    EXPECT_FALSE(f.button("POST")->isVisible());
    EXPECT_FALSE(f.button("EDIT")->isVisible());
    EXPECT_TRUE(f.button("NEW")->isVisible());
    EXPECT_TRUE(f.button("REFRESH")->isVisible());
    EXPECT_TRUE(f.button("CLOSE")->isVisible());
    // Without the right to post, the entry window keeps its posting remarks hidden.
    bool checked = false;
    ui::seam::onModal("frmRIVDetail", [&](QWidget* w) {
        auto* d = static_cast<frmRIVDetail*>(w);
        EXPECT_TRUE(d->txtPostingRemarks->isHidden());
        EXPECT_EQ(d->action, "ADD");
        checked = true;
    });
    f.button("NEW")->trigger();
    EXPECT_TRUE(checked);
}

TEST_F(RequisitionListTest, PostAndCancelChangeOnlyOpenRequisitions)
{
    seedList();
    frmRIVHeader& f = openList();
    // The notice comes first even without a marker.
    ui::seam::clearMessages();
    // The handler is called directly, which reaches it whatever state the button is in;
    // QAction::trigger does nothing on a disabled action.
    f.Toolbar1_ButtonClick("POST");
    EXPECT_EQ(ui::seam::messageTexts(),
              QStringList({ "Once RIV is posted, it will be forwarded in the Purchase Orders list and you can no longer edit it.",
                            "No request to post." }));
    EXPECT_EQ(ui::seam::messages()[0].title, "Warning");
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbInformation);

    // No keeps everything and the marker.
    select(f, "PRS-26-00002");
    // The first answer is for the notice and the second for the question whether to post.
    ui::seam::answers({ ui::vbOK, ui::vbNo });
    f.button("POST")->trigger();
    EXPECT_EQ(valueOf("SELECT RIVStatus FROM tbFARIVHeader WHERE RIVNum = 'PRS-26-00002'"), "1");
    EXPECT_EQ(f.gridRIV->TextMatrix(rowOf(f, "PRS-26-00002"), 0), "---->");

    ui::seam::clearMessages();
    ui::seam::answers({ ui::vbOK, ui::vbYes });
    f.button("POST")->trigger();
    // The first message is the notice already checked above, so it is skipped.
    EXPECT_EQ(ui::seam::messageTexts().mid(1),
              QStringList({ "Do you want to post RIV #: PRS-26-00002 ?", "The request has been posted in the Purchase Orders list." }));
    // The columns are joined by a bar. Twelve characters are the status, the bar and the ten of
    // the date, which leaves out the time of day.
    EXPECT_EQ(rowsOf("SELECT RIVStatus, PostedDate FROM tbFARIVHeader WHERE RIVNum = 'PRS-26-00002'").value(0).left(12),
              "3|2026-12-21");
    EXPECT_EQ(numbers(f), QStringList({ "PRS-26-00003", "PRS-26-00001" }));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks = 'Posted Purchase Requisition : PRS-26-00002'"), "1");

    // Cancel.
    select(f, "PRS-26-00001");
    ui::seam::answers({ ui::vbOK, ui::vbYes });
    f.button("CANCEL")->trigger();
    EXPECT_EQ(rowsOf("SELECT RIVStatus, CancelledBy FROM tbFARIVHeader WHERE RIVNum = 'PRS-26-00001'"), QStringList({ "2|E001" }));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks = 'Cancelled Purchase Requisition : PRS-26-00001'"), "1");

    // Cancelled on another workstation since the list was read: refused, no log line, reloaded.
    select(f, "PRS-26-00003");
    {
        // A second connection plays the other workstation and commits while the list still shows
        // the row as open. The status that cancel hands back counts as open, so the requisition
        // was still open when it was cancelled.
        auto other = database().openAnother();
        db::Transaction t(*other);
        ASSERT_TRUE(requisitions::isOpenStatus(requisitions::cancel(*other, "PRS-26-00003", QDate(2026, 12, 22), "E002")));
        t.commit();
    }
    ui::seam::clearMessages();
    ui::seam::answers({ ui::vbOK, ui::vbYes });
    f.Toolbar1_ButtonClick("POST");
    EXPECT_EQ(ui::seam::messageTexts().last(), "You can no longer post this request because it was already cancelled.");
    EXPECT_EQ(valueOf("SELECT RIVStatus FROM tbFARIVHeader WHERE RIVNum = 'PRS-26-00003'"), "2");
    // The pattern matches a log line of either kind for this number, so zero also shows that
    // requisitions::cancel by itself writes none.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks LIKE '%PRS-26-00003'"), "0");
    // By now one requisition is posted and two are cancelled, which leaves the heading and the
    // blank row.
    EXPECT_EQ(f.gridRIV->Rows(), 2);
}

TEST_F(RequisitionListTest, EditAndPrintRefuseWhatTheyMay)
{
    seedList();
    frmRIVHeader& f = openList();
    testsupport::clickAtCentre(f.chkShowCancelledRIV);
    f.dtRIVCDate1->setValue(QDate(2026, 12, 1));
    testsupport::clickAtCentre(f.cmdCancelledSearch);
    select(f, "PRS-26-00004");
    ui::seam::clearMessages();
    // Both buttons can be triggered on a cancelled row; the refusal comes from the code behind
    // them, as the two messages show.
    f.button("EDIT")->trigger();
    f.button("PRINT")->trigger();
    EXPECT_EQ(ui::seam::messageTexts(),
              QStringList({ "You can no longer edit this request because it was already cancelled.",
                            "You can no longer print this request because it was already cancelled." }));
    EXPECT_EQ(f.gridRIV->TextMatrix(1, 0), "");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks LIKE 'Printed%'"), "0");
}

TEST_F(RequisitionListTest, SaveFromTheListReloadsIt)
{
    frmRIVHeader& f = openList();
    EXPECT_EQ(f.gridRIV->Rows(), 2);
    // Plays the user inside the entry window. It runs within the trigger below, so the list has
    // already been reloaded when that call returns.
    ui::seam::onModal("frmRIVDetail", [&](QWidget* w) {
        auto* d = static_cast<frmRIVDetail*>(w);
        EXPECT_FALSE(d->txtPostingRemarks->isHidden());
        addLine(*d, "MONITOR", "2");
        d->txtPostingRemarks->setText(" urgent ");
        save(*d);
    });
    f.button("NEW")->trigger();
    EXPECT_EQ(numbers(f), QStringList({ "PRS-26-00001" }));
    // The blanks around the remark are stored as typed.
    EXPECT_EQ(valueOf("SELECT PostingRemarks FROM tbFARIVHeader"), " urgent ");
    EXPECT_EQ(gRIVCheckFlag, "1");
}

} // namespace

namespace {

class RequisitionPrintTest : public RequisitionListTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the settings below add to its database and globals.
        RequisitionListTest::SetUp();
        ui::setProgramFolder(tempFolder());
        QDir().mkpath(tempFolder() + "/Reports");
        QFile::copy(testsupport::builtReportsFolder() + "/RIV.rpt", tempFolder() + "/Reports/RIV.rpt");
        // The folder is created with a slash but named here with a backslash; the report still has
        // to load from this form, as the checks on gReportLoaded require.
        gReportsPath = tempFolder() + "\\Reports";
        gCompanyName = "Saint Luke General Hospital";
        gHospAddress = "123 Rizal Avenue, Quezon City";
        gPropertyCustodianName = "Ana Reyes";
        gApprovedByName = "Jose Cruz";
        gNotedByName = "Lina Tan";
    }
};

TEST_F(RequisitionPrintTest, PrintsAPostedRequisition)
{
    const QString number = saveNew({ "X-RAY MACHINE", "MONITOR" });
    // There is no WHERE because the table holds just the requisition saved above. Setting the
    // status directly makes it posted without going through the list's Post.
    conn().execute("UPDATE tbFARIVHeader SET RIVStatus = '3', Purpose = 'New wing', IsRush = '1'");
    frmRIVHeader& f = openList();
    testsupport::clickAtCentre(f.chkShowPostedRIV);
    f.dtRIVDate1->setValue(QDate(2026, 12, 1));
    testsupport::clickAtCentre(f.cmdSearch);
    select(f, number);
    QString caption;
    const QString pdf = tempFolder() + "/riv.pdf";
    // This setting outlives the window and the report, so it is put back at the end of the test.
    reporting::setPrintOutputFile(pdf);
    ui::seam::onModal("frmReportViewer", [&](QWidget* w) { caption = w->windowTitle(); });
    f.button("PRINT")->trigger();
    EXPECT_EQ(caption, "Purchase Request Print Form");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks = ?", { "Printed Purchase Requisition Report : " + number }), "1");

    // The same report printed to paper, read back.
    OpenMainReport(gReportsPath + "\\RIV.rpt", { gCompanyName.toUpper(), gHospAddress, "ANA REYES", "JOSE CRUZ", "LINA TAN", number });
    ASSERT_TRUE(gReportLoaded);
    PrintReportDirect(false, 1);
    const QString text = testsupport::pdfText(pdf);
    // Each text in the order the slip prints them: heading, header fields,
    // the lines in their order with their units and amounts, the total,
    // then the signatories' captions and names.
    qsizetype at = 0;
    // Both lines have a quantity of 2 and keep their master prices: 2 x 100,000 + 2 x 250 gives
    // the total of 200,500.00.
    for (const char* s : { "SAINT LUKE GENERAL HOSPITAL", "PURCHASE REQUISITION SLIP", "PRS-26-00001", "12/21/2026", "RADIOLOGY",
                           "YES", "New wing", "X-RAY MACHINE", "500mA", "UNIT", "100,000.00", "MONITOR", "BOX", "200,500.00",
                           "Noted by:", "Approved by:", "ANA REYES", "LINA TAN", "JOSE CRUZ" }) {
        // The search starts behind the previous match, so a text that is printed too early counts
        // as missing.
        const qsizetype next = text.indexOf(QLatin1String(s), at);
        EXPECT_GE(next, 0) << s << " after offset " << at << "\n" << text.toStdString();
        // After a miss the position stays where it was, so that the texts that follow are still
        // looked for from the last one found.
        if (next >= 0)
            at = next + qsizetype(qstrlen(s));
    }
    if (qEnvironmentVariableIsSet("RA_TEST_PICTURES"))
        QFile::copy(pdf, picturePath("RIV.pdf"));
    reporting::setPrintOutputFile(QString());
}

} // namespace

namespace {

// Line sequences are numbers kept as text: the line of sequence 2026999
// prints before the one of 20261000.
TEST_F(RequisitionPrintTest, LinesPrintInTheOrderOfTheirSequenceNumbers)
{
    const QString number = saveNew({ "X-RAY MACHINE", "MONITOR" });
    // Compared as text, 20261000 would come first, because its fifth character 1 is below 9. The
    // X-ray machine was also entered first, so printing in the order of entry would fail here as
    // well.
    conn().execute("UPDATE tbFARIVDetail SET RIVSequence = CASE WHEN Item = 'X-RAY MACHINE' THEN '20261000' ELSE '2026999' END "
                   "WHERE RIVNum = ?", { number });
    const QString pdf = tempFolder() + "/riv-order.pdf";
    reporting::setPrintOutputFile(pdf);
    OpenMainReport(gReportsPath + "\\RIV.rpt", { gCompanyName.toUpper(), gHospAddress, "ANA REYES", "JOSE CRUZ", "LINA TAN", number });
    ASSERT_TRUE(gReportLoaded);
    PrintReportDirect(false, 1);
    const QString text = testsupport::pdfText(pdf);
    // Needed before the comparison: indexOf gives -1 for a missing text, and a missing MONITOR
    // would then pass as being first.
    ASSERT_TRUE(text.contains("MONITOR") && text.contains("X-RAY MACHINE")) << text.toStdString();
    EXPECT_LT(text.indexOf("MONITOR"), text.indexOf("X-RAY MACHINE"));
    reporting::setPrintOutputFile(QString());
}

} // namespace
