// The build-file report end to end: loaded through the report output from the
// program's reports folder, with real rows, viewed, printed and exported.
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
#include <QFile>
#include <QRegularExpression>
#include <QTreeWidget>

namespace {

// Opens with the report file and the globals in place, but this fixture adds no rows by itself. A
// test calls departments() or inserts its own, so the long list can use codes 1 to 30 without
// meeting the small set.
class ReportBuildFilesTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ui::setProgramFolder(tempFolder());
        QDir().mkpath(tempFolder() + "/Reports");
        QFile::copy(testsupport::builtReportsFolder() + "/ReportBuildFiles.rpt", tempFolder() + "/Reports/ReportBuildFiles.rpt");
        // The folder is made with a forward slash and named here with a backslash, as the tests do
        // when they add the file name. Opening the report therefore also depends on Windows
        // separators being accepted.
        gReportsPath = tempFolder() + "\\Reports";
        gCompanyName = "Saint Luke General Hospital";
        gHospAddress = "123 Rizal Avenue, Quezon City";
        reporting::setUserDocumentsFolder(tempFolder() + "/Documents");
    }
    void TearDown() override
    {
        // Both settings live outside the fixture and would outlast the test. Clearing them keeps a
        // later test from inheriting this PDF name or documents folder.
        reporting::setPrintOutputFile(QString());
        reporting::setUserDocumentsFolder(QString());
        DbTest::TearDown();
    }
    void departments()
    {
        conn().execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, EmployeeStatusCode) "
                       "VALUES ('0012', 'DELA CRUZ', 'JUAN', '1')");
        conn().execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, EmployeeStatusCode) "
                       "VALUES ('0040', 'SANTOS', 'MARIA', '1')");
        // Code 10 goes in before 3 so that neither insertion order nor text order (1, 10, 2, 3)
        // gives the expected 1, 2, 3, 10. ENGINEERING is inactive without a head, and PHARMACY has
        // no sections.
        const QVariantList depts[] = { { "1", "NURSING SERVICE", "0040", 1 }, { "2", "ADMINISTRATIVE SERVICE", "0012", 1 },
                                       { "10", "ENGINEERING", "", 0 }, { "3", "PHARMACY", "", 1 } };
        for (const QVariantList& d : depts)
            conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, PDeptHeadID, Status, PayrollDeptID) "
                           "VALUES (?, ?, ?, ?, '')", d);
        // The third value is the parent department. Sections 4 and 11 share department 2, where
        // text order would put 11 first, and inactive section 3 must still be listed and counted.
        const QVariantList secs[] = { { "1", "EMERGENCY ROOM", "1", 1 }, { "2", "OPERATING ROOM", "1", 1 },
                                      { "3", "INTENSIVE CARE UNIT", "1", 0 }, { "4", "ACCOUNTING", "2", 1 },
                                      { "11", "BILLING", "2", 1 }, { "5", "MAINTENANCE", "10", 1 } };
        for (const QVariantList& s : secs)
            conn().execute("INSERT INTO tbFADepartment (DeptID, Department, DeptHeadID, PDeptID, Status, PayrollSecID) "
                           "VALUES (?, ?, '', ?, ?, '')", s);
    }
    // The department print of the master-file window.
    ReportParameters departmentPrint() const
    {
        // The values go by position. The first picks the listing ("2" here, "4" for suppliers),
        // index 4 limits it to one department and is empty for all, and the last two are the
        // heading lines.
        return { "2", "", "", "", "", gCompanyName.toUpper(), gHospAddress };
    }
    QStringList texts(const reporting::Document& d)
    {
        // Texts are gathered in page order. Joined by "|", they let one expected string check that
        // neighbouring texts follow each other with nothing in between.
        QStringList all;
        for (int i = 0; i < d.pageCount(); ++i)
            all << d.pageTexts(i);
        return all;
    }
};

TEST_F(ReportBuildFilesTest, DepartmentsAreGroupedWithTheirSections)
{
    departments();
    gReportTitle = "Built Departments Report";
    OpenMainReport(gReportsPath + "\\ReportBuildFiles.rpt", departmentPrint());
    // Stops the test before gReport is used, and prints the messages the program showed so that a
    // failed load explains itself.
    ASSERT_TRUE(gReportLoaded) << ui::seam::messageTexts().join("\n").toStdString();
    const reporting::Document& d = gReport->document();
    const QStringList t = texts(d);
    const QString joined = t.join("|");
    // The name is in capitals because departmentPrint() raises it; gCompanyName itself is in mixed
    // case. The address is passed and expected unchanged.
    EXPECT_TRUE(joined.startsWith("SAINT LUKE GENERAL HOSPITAL|123 Rizal Avenue, Quezon City|Built Departments Report|"
                                  "Section ID|Section Name|Status|"))
        << joined.toStdString();
    // Departments in the order of their codes as numbers, each with its sections.
    const qsizetype nursing = t.indexOf("Department 1:  NURSING SERVICE");
    const qsizetype admin = t.indexOf("Department 2:  ADMINISTRATIVE SERVICE");
    const qsizetype pharmacy = t.indexOf("Department 3:  PHARMACY");
    const qsizetype eng = t.indexOf("Department 10:  ENGINEERING");
    // A missing heading gives index -1. Because the first must be at least 0 and each next one
    // greater, this one condition proves both that all four are there and that they are in order.
    ASSERT_TRUE(nursing >= 0 && admin > nursing && pharmacy > admin && eng > pharmacy) << joined.toStdString();
    EXPECT_TRUE(joined.contains("Department Head:  0040   SANTOS, MARIA"));
    // The count of 3 includes the inactive section, so status changes the printed word but not the
    // totals.
    EXPECT_TRUE(joined.contains("1|EMERGENCY ROOM|Active|2|OPERATING ROOM|Active|3|INTENSIVE CARE UNIT|InActive|"
                                "Sections in NURSING SERVICE:  3"));
    EXPECT_TRUE(joined.contains("4|ACCOUNTING|Active|11|BILLING|Active|Sections in ADMINISTRATIVE SERVICE:  2"));
    // A department without sections must keep its heading and a count of 0, which a query joining
    // only matching sections would lose. With no head, the label stands alone without trailing
    // blanks.
    EXPECT_TRUE(joined.contains("Department 3:  PHARMACY|Status:  Active|Department Head:|Sections in PHARMACY:  0"));
    EXPECT_TRUE(joined.contains("Department 10:  ENGINEERING|Status:  InActive"));
    // PHARMACY counts among the 4 departments though it has no sections. The sections are 3 + 2 +
    // 0 + 1 = 6.
    EXPECT_TRUE(joined.contains("Total departments:  4          Total sections:  6"));
    EXPECT_TRUE(joined.endsWith("Page 1 of 1")) << joined.toStdString();
    // The tree has one top entry for each department. The size is asserted first because the next
    // line indexes into it.
    ASSERT_EQ(d.tree.size(), 4);
    EXPECT_EQ(d.tree[0].label, "1 - NURSING SERVICE");

    QDir().mkpath(tempFolder() + "/pictures");
    // The picture is for looking at and is not compared with anything. Setting RA_KEEP_PICTURES
    // saves a second copy outside the temporary folder.
    d.pageImage(0, 110).save(tempFolder() + "/pictures/departments.png");
    const QString keep = qEnvironmentVariable("RA_KEEP_PICTURES");
    if (!keep.isEmpty())
        d.pageImage(0, 110).save(keep + "/departments.png");
}

TEST_F(ReportBuildFilesTest, DepartmentsAreViewedPrintedAndExported)
{
    departments();
    gReportTitle = "Built Departments Report";
    OpenMainReport(gReportsPath + "\\ReportBuildFiles.rpt", departmentPrint());
    ASSERT_TRUE(gReportLoaded);

    // Shown in the viewer, with the group tree.
    bool seen = false;
    // The handler must be in place before ShowReport, which runs it while the window is up. A
    // failed ASSERT inside leaves only the lambda, and a window that never opens would skip these
    // checks silently, so the test looks at "seen" afterwards.
    ui::seam::onModal("frmReportViewer", [&](QWidget* w) {
        auto* viewer = w->findChild<reporting::ReportViewer*>("CRViewer1");
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(w->windowTitle(), "Fixed Asset - Departments");
        EXPECT_EQ(viewer->pageCount(), 1);
        EXPECT_TRUE(viewer->groupTreeShown());
        EXPECT_EQ(viewer->groupTree()->topLevelItemCount(), 4);
        seen = true;
        const QString keep = qEnvironmentVariable("RA_KEEP_PICTURES");
        if (!keep.isEmpty()) {
            w->resize(1100, 800);
            testsupport::settle();
            w->grab().save(keep + "/viewer.png");
        }
    });
    // Exported first, as a report command does when its dialog asks for it.
    ui::seam::answer(ui::vbYes);
    // The answers are laid down beforehand because the export asks while it runs: first the yes or
    // no question, then the file name.
    ui::seam::answerText(tempFolder() + "/Documents/ReportBuildFiles.xlsx");
    // The export works on the report already open, so it has to come before ShowReport, which
    // leaves gReport null.
    ExportReportToExcel(gReportsPath + "\\ReportBuildFiles.rpt");
    ShowReport(true, "Fixed Asset - Departments", false);
    EXPECT_TRUE(seen);
    EXPECT_EQ(gReport, nullptr);

    const QStringList files = QDir(tempFolder() + "/Documents").entryList({ "ReportBuildFiles.xlsx" }, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // Cells are looked up by reference, such as "A6". A cell absent from the sheet reads as an
    // empty string and fails its comparison.
    QHash<QString, QString> cell;
    for (const auto& c : testsupport::sheetCells(tempFolder() + "/Documents/" + files[0]))
        cell.insert(c.ref, c.value);
    EXPECT_EQ(cell["A1"], "SAINT LUKE GENERAL HOSPITAL");
    EXPECT_EQ(cell["A3"], "Built Departments Report");
    // The sheet is flat, unlike the grouped pages: department columns come first and section
    // columns follow in the same row. Headings are in row 5 and data starts in row 6.
    const QStringList heads = { cell["A5"], cell["B5"], cell["C5"], cell["D5"], cell["E5"], cell["F5"], cell["G5"], cell["H5"] };
    EXPECT_EQ(heads, QStringList({ "Department ID", "Department Name", "Department Head ID", "Department Head",
                                   "Department Status", "Section ID", "Section Name", "Status" }));
    EXPECT_EQ(QStringList({ cell["A6"], cell["B6"], cell["D6"], cell["F6"], cell["G6"], cell["H6"] }),
              QStringList({ "1", "NURSING SERVICE", "SANTOS, MARIA", "1", "EMERGENCY ROOM", "Active" }));
    // BILLING is the fifth section in report order. Rows 6 to 8 hold NURSING SERVICE's three, row
    // 9 ACCOUNTING and row 10 BILLING, so a subtotal row in between would move it.
    EXPECT_EQ(cell["G10"], "BILLING");

    // Printed straight to the printer (a PDF here).
    const QString pdf = tempFolder() + "/departments.pdf";
    // The output file must be set before printing. The report is then opened again because showing
    // it released the earlier one.
    reporting::setPrintOutputFile(pdf);
    OpenMainReport(gReportsPath + "\\ReportBuildFiles.rpt", departmentPrint());
    PrintReportDirect(false, 1);
    EXPECT_EQ(gReport, nullptr);
    const QString text = testsupport::pdfText(pdf);
    EXPECT_TRUE(text.contains("Built Departments Report")) << text.toStdString();
    EXPECT_TRUE(text.contains("INTENSIVE CARE UNIT"));
    // One space follows the colon here, where the document's own text has two; the text read back
    // from the PDF differs in spacing.
    EXPECT_TRUE(text.contains("Sections in ADMINISTRATIVE SERVICE: 2"));
    EXPECT_TRUE(text.contains("Page 1 of 1"));
}

TEST_F(ReportBuildFilesTest, ALongListRunsOverPagesWithItsHeadings)
{
    // Three sections for each of 30 departments give 90 rows. The code d * 10 + s stays unique
    // because s is below 10: department 12, section 3 becomes 123.
    for (int d = 1; d <= 30; ++d) {
        conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, PDeptHeadID, Status) VALUES (?, ?, '', 1)",
                       { QString::number(d), QString("DEPARTMENT NUMBER %1").arg(d) });
        for (int s = 1; s <= 3; ++s)
            conn().execute("INSERT INTO tbFADepartment (DeptID, Department, PDeptID, Status) VALUES (?, ?, ?, 1)",
                           { QString::number(d * 10 + s), QString("SECTION %1 OF %2").arg(s).arg(d), QString::number(d) });
    }
    gReportTitle = "Built Departments Report";
    OpenMainReport(gReportsPath + "\\ReportBuildFiles.rpt", departmentPrint());
    ASSERT_TRUE(gReportLoaded);
    const reporting::Document& d = gReport->document();
    // Only a lower bound is set, so the layout may change without breaking the test, but at least
    // one page break must occur.
    ASSERT_GE(d.pageCount(), 2);
    for (int i = 0; i < d.pageCount(); ++i) {
        const QStringList t = d.pageTexts(i);
        EXPECT_TRUE(t.contains("Section Name")) << "page " << i + 1;
        EXPECT_TRUE(t.contains(QString("Page %1 of %2").arg(i + 1).arg(d.pageCount())));
        // The company and title head every page after the first.
        EXPECT_EQ(t.count("SAINT LUKE GENERAL HOSPITAL"), 1) << "page " << i + 1;
        // A department's heading is never the last line above the footer.
        const qsizetype last = t.lastIndexOf(QRegularExpression("^Department \\d+:.*"));
        // A page may hold no department heading, and then there is nothing to check.
        if (last >= 0) {
            // The number is cut out of the heading: "Department 12:  ..." up to the colon is
            // "Department 12", and dropping 11 characters leaves "12". The list must then hold
            // exactly "SECTION 1 OF 12" after it on the same page; matching whole texts keeps
            // department 1 from being satisfied by 12.
            EXPECT_TRUE(t.mid(last).contains(QString("SECTION 1 OF %1").arg(t[last].section(':', 0, 0).mid(11))))
                << t[last].toStdString();
        }
    }
    EXPECT_TRUE(d.pageTexts(d.pageCount() - 1).contains("Total departments:  30          Total sections:  90"));
    if (const QString keep = qEnvironmentVariable("RA_KEEP_PICTURES"); !keep.isEmpty())
        d.pageImage(1, 110).save(keep + "/departments-2.png");
}

TEST_F(ReportBuildFilesTest, OneDepartmentAndTheSupplierListing)
{
    departments();
    ReportParameters one = departmentPrint();
    // Index 4 limits the listing to department 2. The absent NURSING SERVICE shows that the value
    // filters rows.
    one[4] = "2";
    OpenMainReport(gReportsPath + "\\ReportBuildFiles.rpt", one);
    ASSERT_TRUE(gReportLoaded);
    QString joined = texts(gReport->document()).join("|");
    EXPECT_TRUE(joined.contains("ADMINISTRATIVE SERVICE"));
    EXPECT_FALSE(joined.contains("NURSING SERVICE"));

    conn().execute("INSERT INTO tbFASupplier (SupplierID, SupplierName, Address1, Address2, Address3, TelNum, FaxNo, "
                   "SupplierType, Status, ContactPerson, TIN) VALUES ('1', 'MEDISURE TRADING', '12 LUNA ST.', 'MANILA', '', "
                   "'02-555-0101', '02-555-0102', 'R', '1', 'ANA REYES', '123-456-789')");
    // This supplier leaves the second address line, fax and TIN unset. The expected text then has
    // no stray comma, no "/ Fax" and no empty entry before the status.
    conn().execute("INSERT INTO tbFASupplier (SupplierID, SupplierName, Address1, TelNum, Status, ContactPerson) "
                   "VALUES ('2', 'NORTH OFFICE SUPPLY', 'BAGUIO', '074-442-0000', '0', 'BEN LIM')");
    gReportTitle = "Built Suppliers Report";
    // The same file gives another listing when the first value is "4". The document is fetched
    // anew afterwards because gReport now stands for this report.
    OpenMainReport(gReportsPath + "\\ReportBuildFiles.rpt", { "4", "", "", "", "", "SAINT LUKE GENERAL HOSPITAL", gHospAddress });
    ASSERT_TRUE(gReportLoaded);
    joined = texts(gReport->document()).join("|");
    EXPECT_TRUE(joined.contains("1|MEDISURE TRADING|12 LUNA ST., MANILA|ANA REYES|02-555-0101 / Fax 02-555-0102|"
                                "123-456-789|Active|2|NORTH OFFICE SUPPLY|BAGUIO|BEN LIM|074-442-0000|InActive"))
        << joined.toStdString();
    EXPECT_TRUE(joined.contains("Total suppliers:  2"));
    // Department totals must stay out, since both listings come from one report file.
    EXPECT_FALSE(joined.contains("Total departments"));
    const QString keep = qEnvironmentVariable("RA_KEEP_PICTURES");
    if (!keep.isEmpty())
        gReport->document().pageImage(0, 110).save(keep + "/suppliers.png");
}

} // namespace
