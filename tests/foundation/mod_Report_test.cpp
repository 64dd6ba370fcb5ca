// Report output: finding the file, loading, the viewer window, direct print,
// the export and the outside route.
#include "foundation/frmReportViewer.h"
#include "foundation/globals.h"
#include "foundation/mod_Report.h"
#include "reporting/printing.h"
#include "reporting/spreadsheet.h"
#include "support/db_fixture.h"
#include "support/reports.h"
#include "support/widgets.h"
#include "ui/app.h"
#include "ui/seam.h"

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>

using testsupport::writeTextFile;

namespace {

// Builds a small report definition with two text parameters, one number parameter and a summed
// Amount column. The title is the only thing that differs between calls, so a test can tell the
// standard file from the customised one. The table names a database called Store, which lets a
// test see that the location is changed on loading.
QString listReport(const QString& title)
{
    // Only %1 is filled in here. The marks in braces stay in the text for the report engine to
    // resolve, such as {?First} for a parameter and {Items} for the table.
    return QString(R"(report-format 1
title "%1"
table Items "Store.dbo.tbRptItem"
parameter First text
parameter Second text
parameter Third number
reportheader
  text "{Title}"
  text "First={?First} Second={?Second} Third={?Third}"
end
body Items
  query
    SELECT Code, Name, Amount FROM {Items} ORDER BY Code
  end
  column "Code" Code width=1in
  column "Name" Name width=3in
  column "Amount" Amount width=1.2in align=right format="#,##0.00" total=sum
end
)").arg(title);
}

// Gives each test a temporary program folder with one report file and a table of two rows. The
// tests share their state through globals such as gReport, gReportLoaded and gReportTitle, so the
// order of calls within a test matters.
class ModReportTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn().execute("CREATE TABLE tbRptItem (Code VARCHAR(10), Name VARCHAR(50), Amount NUMERIC(19,4))");
        conn().execute("INSERT INTO tbRptItem VALUES ('I-1', 'Gauze', 12.5)");
        conn().execute("INSERT INTO tbRptItem VALUES ('I-2', 'Syringe', 1000)");
        ui::setProgramFolder(tempFolder());
        // The reports path uses backslashes while the files are written with forward slashes, so
        // the code under test has to cope with both.
        gReportsPath = tempFolder() + "\\Reports";
        // Only the name is set; the folder is not created here. Tests can then check that nothing
        // was exported to it by finding it absent or empty.
        m_docs = tempFolder() + "/Documents";
        reporting::setUserDocumentsFolder(m_docs);
        writeTextFile(tempFolder() + "/Reports/ItemList.rpt", listReport("Standard"));
    }
    // Takes back the print target and documents folder, which are set outside the fixture object
    // and would otherwise carry over into the next test.
    void TearDown() override
    {
        reporting::setPrintOutputFile(QString());
        reporting::setUserDocumentsFolder(QString());
        DbTest::TearDown();
    }
    QString path(const QString& name) const { return gReportsPath + "\\" + name; }
    // Collects the texts of the loaded report page by page, so the first entry is the first text
    // of page one. It dereferences gReport, so it may be called only after a successful load and
    // before a viewer or direct print has released the report.
    QStringList texts()
    {
        QStringList all;
        const reporting::Document& d = gReport->document();
        for (int i = 0; i < d.pageCount(); ++i)
            all << d.pageTexts(i);
        return all;
    }
    QString m_docs;
};

TEST_F(ModReportTest, TheCustomisedCopyWins)
{
    // The standard ItemList.rpt from the set-up stays in place, so both files exist and the loader
    // has a real choice.
    writeTextFile(tempFolder() + "/Reports/customised/ItemList.rpt", listReport("Customised"));
    gReportTitle = QString();
    OpenMainReport(path("ItemList.rpt"), {});
    ASSERT_TRUE(gReportLoaded);
    EXPECT_TRUE(gReport->filePath().endsWith("Reports/customised/ItemList.rpt")) << gReport->filePath().toStdString();
    // Set before the second load. The file's own title is "Customised", so finding "Items on Hand"
    // at the head of the page shows that the global takes precedence.
    gReportTitle = "Items on Hand";
    OpenMainReport(path("ItemList.rpt"), {});
    EXPECT_EQ(texts().first(), "Items on Hand"); // the title comes from gReportTitle
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

TEST_F(ModReportTest, AMissingFileIsReportedAndNothingOpens)
{
    // No file of this name exists in either folder. The value passed along must not matter, since
    // the search fails before there is a field to fill.
    OpenMainReport(path("AssetList.rpt"), { "x" });
    EXPECT_FALSE(gReportLoaded);
    ASSERT_EQ(ui::seam::messages().size(), 1);
    const ui::seam::Message m = ui::seam::messages().first();
    // The message carries the bare file name, not the full path that was passed in.
    EXPECT_EQ(m.text, "AssetList.rpt not exists. Please contact IT Department.");
    EXPECT_EQ(m.icon, ui::vbCritical);
    EXPECT_EQ(m.title, "");
    EXPECT_EQ(gReport, nullptr);
    EXPECT_TRUE(ui::seam::modalsShown().isEmpty());
}

TEST_F(ModReportTest, ALoadFailureQuotesTheFileBeingLoaded)
{
    // The broken file is the customised copy while the standard one remains valid. The load must
    // fail on it rather than fall back to the standard file.
    writeTextFile(tempFolder() + "/Reports/customised/ItemList.rpt", "report-format 1\npaper Tabloid\n");
    // With a wrong name left in the global, the message can be right only if it quotes the path
    // actually being loaded.
    gReportFile = "C:\\Program\\Reports\\SomethingElse.rpt"; // stale from an earlier command
    OpenMainReport(path("ItemList.rpt"), {});
    EXPECT_FALSE(gReportLoaded);
    ASSERT_EQ(ui::seam::messages().size(), 1);
    const ui::seam::Message m = ui::seam::messages().first();
    // The quoted path is the resolved customised one in native separators, not the path handed to
    // OpenMainReport().
    EXPECT_TRUE(m.text.startsWith("Error loading Sub OpenMainReport(). " +
                                  QDir::toNativeSeparators(tempFolder() + "/Reports/customised/ItemList.rpt") + " -- "))
        << m.text.toStdString();
    EXPECT_TRUE(m.text.contains("unknown paper"));
    EXPECT_TRUE(m.text.endsWith(". Please contact EDP/IRM for assistance."));
    EXPECT_FALSE(m.text.contains("SomethingElse"));
    EXPECT_EQ(m.icon, ui::vbCritical);
    EXPECT_EQ(m.title, "RidovAdedu");
}

TEST_F(ModReportTest, ValuesGoToTheFieldsByPosition)
{
    // Five values for three fields: the last two are dropped. Two values: the third field stays
    // blank. No values: all three are blank, and the report still loads.
    const struct { QVariantList values; const char* shows; } cases[] = {
        { { "a", "b", 3, "d", "e" }, "First=a Second=b Third=3" },
        { { "a", "b" }, "First=a Second=b Third=" },
        { {}, "First= Second= Third=" },
    };
    // Every round loads the report afresh, so a value from the round before must not show up in a
    // field that gets none this time.
    for (const auto& c : cases) {
        OpenMainReport(path("ItemList.rpt"), c.values);
        ASSERT_TRUE(gReportLoaded);
        EXPECT_TRUE(texts().contains(QString::fromUtf8(c.shows))) << c.shows;
    }
    // A value the field refuses is a load failure.
    OpenMainReport(path("ItemList.rpt"), { "a", "b", "three" });
    // The flag was true after the last round, so this also checks that a failed load sets it back.
    EXPECT_FALSE(gReportLoaded);
    EXPECT_TRUE(ui::seam::lastMessage()->text.contains("is not a number"));
}

TEST_F(ModReportTest, TablesAreRepointedAtTheProgramsDatabase)
{
    OpenMainReport(path("ItemList.rpt"), {});
    ASSERT_TRUE(gReportLoaded);
    // Only the database part changes: "Store.dbo.tbRptItem" becomes "RIDOVADEDU.dbo.tbRptItem",
    // with schema and table name kept.
    EXPECT_EQ(gReport->tables()[0].location(), "RIDOVADEDU.dbo.tbRptItem");
    EXPECT_EQ(gReport->tables()[0].logOnInfo().database, "RIDOVADEDU");
    // A row value on the page shows that the query really ran against the new location, not just
    // that the name was rewritten.
    EXPECT_TRUE(texts().contains("Syringe"));
}

TEST_F(ModReportTest, TheViewerWindowShowsTheReportAndReleasesItOnClose)
{
    OpenMainReport(path("ItemList.rpt"), {});
    bool shown = false;
    // The handler has to be registered before the window opens, because it runs while the modal
    // window is up. Window and report can be inspected only in there; the report is gone once the
    // window closes.
    ui::seam::onModal("frmReportViewer", [&](QWidget* w) {
        auto* f = static_cast<frmReportViewer*>(w);
        EXPECT_EQ(f->windowTitle(), "Fixed Asset - Items");
        EXPECT_FALSE(f->CRViewer1->groupTreeShown());
        EXPECT_EQ(f->CRViewer1->zoom(), 1);
        EXPECT_EQ(f->CRViewer1->pageCount(), 1);
        // The viewer fills the window's inner area.
        f->resize(700, 500);
        // Lets the pending resize events run; without it the viewer's geometry could still be the
        // old one.
        testsupport::settle();
        EXPECT_EQ(f->CRViewer1->geometry(), QRect(0, 0, 700, 500));
        shown = true;
    });
    Showreportviewer(false, "Fixed Asset - Items", false);
    // Expectations inside the handler count for nothing if it is never called, so the flag proves
    // that it ran.
    EXPECT_TRUE(shown);
    // Closing the window releases the report but leaves gReportLoaded true. The flag tells how the
    // last load went, not whether there is still a report to show.
    EXPECT_EQ(gReport, nullptr);
    EXPECT_TRUE(gReportLoaded);
    EXPECT_TRUE(ui::seam::messages().isEmpty());

    // Showing the released report again: a clear message, titled with the caption.
    Showreportviewer(true, "Fixed Asset - Items", false);
    // The only message so far, since the first showing produced none.
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_TRUE(ui::seam::messages()[0].text.contains("no report to show")) << ui::seam::messages()[0].text.toStdString();
    EXPECT_EQ(ui::seam::messages()[0].title, "Fixed Asset - Items");
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbCritical);
}

TEST_F(ModReportTest, TheViewerPrintsInsteadWhenAskedTo)
{
    const QString pdf = tempFolder() + "/viewer.pdf";
    // Sends print output to a file, so the test can read what was printed.
    reporting::setPrintOutputFile(pdf);
    OpenMainReport(path("ItemList.rpt"), {});
    // Queued in advance, because the dialog is asked for inside the call below.
    ui::seam::answerText(QString()); // the print dialog: OK
    Showreportviewer(true, "Items", true);
    // The viewer window still counts as shown; printing takes place from within it.
    EXPECT_EQ(ui::seam::modalsShown(), QStringList({ "frmReportViewer" }));
    ASSERT_EQ(ui::seam::prompts().size(), 1);
    EXPECT_EQ(ui::seam::prompts()[0].kind, "print");
    EXPECT_TRUE(testsupport::pdfText(pdf).contains("Syringe"));
}

TEST_F(ModReportTest, DirectPrintToPdfAndItsFailure)
{
    const QString pdf = tempFolder() + "/direct.pdf";
    reporting::setPrintOutputFile(pdf);
    // One value for three parameters, so the printed line begins with First=alpha and the other
    // two are blank.
    OpenMainReport(path("ItemList.rpt"), { "alpha" });
    PrintReportDirect(false, 1);
    // A direct print releases the report just as closing the viewer does, so a further print needs
    // a new load.
    EXPECT_EQ(gReport, nullptr);
    EXPECT_TRUE(ui::seam::messages().isEmpty());
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains("First=alpha")) << text.toStdString();
    // The sum of the Amount column, 12.5 + 1000, in the column's own format with a thousands
    // separator.
    EXPECT_TRUE(text.contains("1,012.50"));

    // A target that cannot be written: a critical message naming it and why; no file.
    writeTextFile(tempFolder() + "/blocker", "x");
    // The parent of this path is an ordinary file, so no folder can be made there and the write
    // must fail.
    const QString bad = tempFolder() + "/blocker/direct.pdf";
    reporting::setPrintOutputFile(bad);
    OpenMainReport(path("ItemList.rpt"), {});
    PrintReportDirect(false, 1);
    // The report is released after a failed print too.
    EXPECT_EQ(gReport, nullptr);
    ASSERT_EQ(ui::seam::messages().size(), 1);
    const ui::seam::Message m = ui::seam::messages()[0];
    EXPECT_EQ(m.icon, ui::vbCritical);
    EXPECT_TRUE(m.text.startsWith("The report ItemList.rpt was not printed: ")) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(QDir::toNativeSeparators(bad)));
    EXPECT_FALSE(QFileInfo::exists(bad));
}

TEST_F(ModReportTest, ExportAsksWhereAndWritesTheValuesFromTheirAmounts)
{
    // The proposed name is the report's base name, then year, month, day, hour, minute and second,
    // each padded to two digits after the year: 14:05:09 gives 14.05.09. It lies in the documents
    // folder, not beside the report.
    EXPECT_EQ(exportFileName(tempFolder() + "\\Reports\\AssetList.rpt", QDateTime(QDate(2023, 4, 4), QTime(14, 5, 9))),
              QDir(m_docs).filePath("AssetList.2023.04.04.14.05.09.xlsx"));
    // Amounts whose binary sum is no cent: 0.1 + 0.2 and a figure computed in doubles.
    conn().execute("INSERT INTO tbRptItem VALUES ('I-3', 'Tape', 0.1)");
    // A second Tape row, so that grouping by name adds 0.1 and 0.2.
    conn().execute("INSERT INTO tbRptItem VALUES ('I-4', 'Tape', 0.2)");
    // Grouping leaves three rows in name order: Gauze, Syringe, Tape. Under the heading row they
    // take sheet rows 2, 3 and 4. Monthly is 43875 / 84 = 522.32142857..., less a tiny amount, so
    // it has far more decimals than the sheet should carry.
    writeTextFile(tempFolder() + "/Reports/Sums.rpt", R"(report-format 1
table Items "Store.dbo.tbRptItem"
body Items
  query
    SELECT Name, SUM(Amount) AS Amount, 48750.0 * 0.9 / 84 - 0.000000000000001 AS Monthly FROM {Items} GROUP BY Name ORDER BY Name
  end
  column "Name" Name width=1in
  column "Amount" Amount width=1.2in align=right format="#,##0.00"
  column "Monthly" Monthly width=1.2in align=right format="#,##0.00"
end
)");

    gReportTitle = "Standard";
    OpenMainReport(path("Sums.rpt"), {});
    // The folder Elsewhere does not exist yet, so the export has to create it as well as add the
    // ending.
    const QString chosen = tempFolder() + "/Elsewhere/amounts";
    // Both answers are queued before the call: Yes for the question, then the path for the file
    // dialog.
    ui::seam::answer(ui::vbYes);
    ui::seam::answerText(chosen); // a name without its ending
    ExportReportToExcel(path("Sums.rpt"));
    ASSERT_EQ(ui::seam::messages().size(), 2);
    const ui::seam::Message ask = ui::seam::messages()[0];
    EXPECT_EQ(ask.text, "Do you wish to export the report?");
    EXPECT_EQ(ask.buttons, ui::vbYesNo);
    EXPECT_EQ(ask.title, "Export Report to Disk");
    // The file dialog (proposing exportFileName's name) chose another folder.
    ASSERT_EQ(ui::seam::prompts().size(), 1);
    EXPECT_EQ(ui::seam::prompts()[0].kind, "save");
    EXPECT_EQ(ui::seam::prompts()[0].text, "Export Report to Disk");
    // The documents folder is only where the proposal points. Once another folder is chosen,
    // nothing may be left behind in it.
    EXPECT_FALSE(QDir(m_docs).exists() && !QDir(m_docs).entryList(QDir::Files).isEmpty());
    const QString file = chosen + ".xlsx";
    ASSERT_TRUE(QFileInfo::exists(file));
    const ui::seam::Message done = ui::seam::messages()[1];
    EXPECT_EQ(done.text, "Report was successfully exported to " + QDir::toNativeSeparators(file));
    EXPECT_EQ(done.icon, ui::vbInformation);
    EXPECT_EQ(done.title, "Information");
    // Keyed by cell reference, so each check can name its cell whatever order the sheet lists them
    // in.
    QHash<QString, testsupport::SheetCell> cell;
    for (const auto& c : testsupport::sheetCells(file))
        cell.insert(c.ref, c);
    EXPECT_EQ(cell["A1"].value, "Name");
    EXPECT_EQ(cell["A4"].value, "Tape");
    // The cell must hold a number, not formatted text, so that the spreadsheet can calculate with
    // it.
    EXPECT_EQ(cell["B4"].type, "n");
    EXPECT_EQ(cell["B4"].value, "0.3");      // never 0.30000000000000004
    EXPECT_EQ(cell["C4"].value, "522.3214"); // the amount's four decimals
    // The bare figure without the separator or decimals of the column format; those belong to
    // display, not to the stored value.
    EXPECT_EQ(cell["B3"].value, "1000");
    // The report stays loaded for the viewer that follows.
    EXPECT_NE(gReport, nullptr);

    // The dialog cancelled: nothing written, nothing said.
    ui::seam::clearMessages();
    // Only the question gets an answer this time. The file dialog finds none queued and counts as
    // cancelled.
    ui::seam::answer(ui::vbYes);
    ExportReportToExcel(path("Sums.rpt"));
    EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Do you wish to export the report?" });
    // The file of the first export is still the only one, so the cancelled run added nothing under
    // another name.
    EXPECT_EQ(QDir(tempFolder() + "/Elsewhere").entryList(QDir::Files), QStringList{ "amounts.xlsx" });
}

TEST_F(ModReportTest, AnsweringNoWritesNothing)
{
    OpenMainReport(path("ItemList.rpt"), {});
    ui::seam::answer(ui::vbNo);
    ExportReportToExcel(path("ItemList.rpt"));
    EXPECT_EQ(ui::seam::messages().size(), 1);
    // The file dialog must not appear at all after a No.
    EXPECT_TRUE(ui::seam::prompts().isEmpty());
    EXPECT_FALSE(QDir(m_docs).exists() && !QDir(m_docs).entryList(QDir::Files).isEmpty());
}

TEST_F(ModReportTest, AnExportThatCannotBeWrittenSaysWhereAndWhy)
{
    // Puts a file where the folder would be, so no path below it can be created.
    writeTextFile(m_docs, "a file where the documents folder should be");
    OpenMainReport(path("ItemList.rpt"), {});
    ui::seam::answer(ui::vbYes);
    ui::seam::answerText(m_docs + "/ItemList.xlsx");
    ExportReportToExcel(path("ItemList.rpt"));
    // The question comes first and the failure second; no success message may follow.
    ASSERT_EQ(ui::seam::messages().size(), 2);
    const ui::seam::Message m = ui::seam::messages()[1];
    EXPECT_EQ(m.icon, ui::vbCritical);
    EXPECT_TRUE(m.text.startsWith("The report was not exported. " + QDir::toNativeSeparators(m_docs))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains("cannot be written"));
}

TEST_F(ModReportTest, TheOutsideRouteSplitsThePathAndSendsTexts)
{
    const reporting::ParameterModel m =
        viewerParameters("C:\\Program\\Reports\\AssetList.rpt", { 5, "FIXED ASSET", QDate(2023, 4, 4), 2.5, true });
    // The folder keeps its closing backslash, so folder and name joined give the original path
    // again.
    EXPECT_EQ(m.FilePath, "C:\\Program\\Reports\\");
    EXPECT_EQ(m.filename, "AssetList.rpt");
    // Every value becomes text whatever its type: the date as month/day/year without leading
    // zeros, the boolean as the word True.
    EXPECT_EQ(m.ParameterValue, QStringList({ "5", "FIXED ASSET", "4/4/2023", "2.5", "True" }));
    EXPECT_TRUE(viewerParameters("C:\\x.rpt", {}).ParameterValue.isEmpty());

    // The component opens the named file itself, never the customised copy,
    // and shows it in its own window with the export button.
    writeTextFile(tempFolder() + "/Reports/customised/ItemList.rpt", listReport("Customised"));
    gUseExternalViewer = true;
    bool shown = false;
    ui::seam::onModal("OutsideReportViewer", [&](QWidget* w) {
        auto* win = static_cast<reporting::OutsideViewerWindow*>(w);
        const auto report = win->viewer->reportSource();
        // A failed ASSERT leaves only this handler, not the test. The flag below then stays false,
        // so the check after the call fails too.
        ASSERT_NE(report, nullptr);
        EXPECT_TRUE(report->filePath().endsWith("Reports/ItemList.rpt"));
        EXPECT_FALSE(report->filePath().contains("customised"));
        EXPECT_EQ(report->parameterFields()[0].currentValue(), "alpha");
        // The third field is a number field, so the 5 passed in must arrive as a number and not as
        // text.
        EXPECT_EQ(report->parameterFields()[2].currentValue(), 5.0);
        // This route repoints the tables at the program's database too.
        EXPECT_EQ(report->tables()[0].location(), "RIDOVADEDU.dbo.tbRptItem");
        EXPECT_TRUE(win->cmdExport->isVisibleTo(win));
        EXPECT_EQ(win->viewer->pageCount(), 1);
        // Must be queued before the click, which opens the file dialog at once.
        ui::seam::answerText(tempFolder() + "/out/items.xlsx");
        testsupport::clickAtCentre(win->cmdExport);
        shown = true;
    });
    OpenInViewerComponent(path("ItemList.rpt"), { "alpha", "beta", 5 });
    EXPECT_TRUE(shown);
    // The component holds a report of its own, so the program's global stays empty and, unlike
    // after the built-in viewer, gReportLoaded is false.
    EXPECT_EQ(gReport, nullptr);
    EXPECT_FALSE(gReportLoaded);
    EXPECT_TRUE(QFileInfo::exists(tempFolder() + "/out/items.xlsx"));

    // A failure of the component: its description, exclamation icon, empty title.
    ui::seam::clearMessages();
    OpenInViewerComponent(path("Missing.rpt"), {});
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbExclamation);
    EXPECT_EQ(ui::seam::messages()[0].title, "");
    EXPECT_TRUE(ui::seam::messages()[0].text.contains("Missing.rpt"));
}

// The path every window's report takes: the outside viewer when the settings
// choose it and the window allows it, otherwise load, the export question
// when asked, then the viewer window or a direct print.
TEST_F(ModReportTest, TheOutputPathOfAWindowsReport)
{
    // Copied out inside the handler, because the window can be looked at only while it is shown.
    QString caption;
    bool tree = false;
    ui::seam::onModal("frmReportViewer", [&](QWidget* w) {
        auto* f = static_cast<frmReportViewer*>(w);
        caption = f->windowTitle();
        tree = f->CRViewer1->groupTreeShown();
    });
    // Starts from the defaults, which here bring no export question and no direct print; each step
    // below changes just the option it is about.
    ReportOutput how;
    how.caption = "Items";
    how.showTree = true;
    EXPECT_FALSE(OutputReport("ItemList.rpt", { "alpha" }, how)); // shown, not printed
    EXPECT_EQ(caption, "Items");
    EXPECT_TRUE(tree);
    EXPECT_TRUE(ui::seam::messages().isEmpty());

    // The export question first, then the viewer; a leading backslash is the same file.
    ui::seam::reset();
    // The same options are used again, so caption and tree setting still hold from the first call.
    how.exportQuestion = true;
    ui::seam::answer(ui::vbNo);
    OutputReport("\\ItemList.rpt", {}, how);
    EXPECT_EQ(ui::seam::messageTexts(), QStringList({ "Do you wish to export the report?" }));
    EXPECT_EQ(ui::seam::modalsShown(), QStringList({ "frmReportViewer" }));

    // Printed without the viewer.
    ui::seam::reset();
    const QString pdf = tempFolder() + "/tag.pdf";
    reporting::setPrintOutputFile(pdf);
    ReportOutput direct;
    direct.printDirect = true;
    // True means that the report was printed; the calls that end in a viewer return False.
    EXPECT_TRUE(OutputReport("ItemList.rpt", { "alpha" }, direct));
    EXPECT_TRUE(ui::seam::modalsShown().isEmpty());
    EXPECT_TRUE(testsupport::pdfText(pdf).contains("First=alpha"));

    // The outside viewer when chosen, unless the window keeps to its own.
    ui::seam::reset();
    // Stays on for the rest of the test, so from here only outsideAllowed decides which viewer
    // opens.
    gUseExternalViewer = true;
    ui::seam::onModal("OutsideReportViewer", [](QWidget*) {});
    EXPECT_FALSE(OutputReport("ItemList.rpt", {}, { "Items" }));
    ReportOutput own{ "Items" };
    // The default lets the outside viewer in, as the call above shows; this window opts out
    // although the setting is on.
    own.outsideAllowed = false;
    ui::seam::onModal("frmReportViewer", [](QWidget*) {});
    OutputReport("ItemList.rpt", {}, own);
    // The list holds both calls in order: the first went outside, the second stayed with the
    // program's own window.
    EXPECT_EQ(ui::seam::modalsShown(), QStringList({ "OutsideReportViewer", "frmReportViewer" }));

    // A file that is not there: its message, nothing shown.
    ui::seam::reset();
    // With the outside route closed to it, the missing file is reported by the program's own
    // loader, in the wording seen for a missing report earlier.
    EXPECT_FALSE(OutputReport("Missing.rpt", {}, own));
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_TRUE(ui::seam::messages()[0].text.startsWith("Missing.rpt not exists."));
    EXPECT_TRUE(ui::seam::modalsShown().isEmpty());
}

} // namespace
