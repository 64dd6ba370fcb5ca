// The register browser's reports print real rows: the list report the
// rows of the list search in the grid's order, the history reports an
// asset's repairs and transfers, the tag sheet decodable tags.
#include "assets/register_browser_fixture.h"
#include "assets/register/register_browser_data.h"
#include "foundation/mod_Report.h"
#include "render_report.h"
#include "reporting/outside.h"
#include "reporting/viewer.h"
#include "reporting/reportfile.h"
#include "controls/flexgrid.h"
#include "reporting/report.h"
#include "support/openers_stub.h"
#include "reports/frmSelectDate.h"
#include "support/barcodes.h"
#include "support/reports.h"
#include "support/widgets.h"
#include "ui/seam.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QStandardPaths>

namespace {

struct Viewed {
    QString caption;
    QStringList values;
    QString text;
    QImage page;
};

Viewed describe(reporting::Report& r, const QString& name)
{
    Viewed v;
    for (const auto& f : r.parameterFields()) {
        const QVariant x = f.currentValue();
        v.values << (x.typeId() == QMetaType::QDate ? x.toDate().toString("MM/dd/yyyy") : x.toString());
    }
    const reporting::Document& d = r.document();
    QStringList all;
    for (int i = 0; i < d.pageCount(); ++i)
        all << d.pageTexts(i);
    v.text = all.join('|');
    if (d.pageCount() > 0) {
        v.page = d.pageImage(0, 200);
        const QString folder = qEnvironmentVariable("RA_TEST_PICTURES");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            d.pageImage(0, 90).save(QDir(folder).filePath(name + ".png"));
        }
    }
    return v;
}

class RegisterReportsTest : public testsupport::RegisterBrowserTest {
protected:
    void SetUp() override
    {
        RegisterBrowserTest::SetUp();
        QDir().mkpath(tempFolder() + "/Reports");
        for (const QString& f : QDir(testsupport::builtReportsFolder()).entryList({ "*.rpt" }, QDir::Files))
            QFile::copy(testsupport::builtReportsFolder() + "/" + f, tempFolder() + "/Reports/" + f);
        gReportsPath = tempFolder() + "\\Reports";
        gCompanyName = QStringLiteral("St. Luke Hospital");
        gHospAddress = QStringLiteral("12 Main Street");
    }
    Viewed watch(const QString& name)
    {
        Viewed v;
        ui::seam::onModal("frmReportViewer", [&v, name](QWidget* w) {
            v = describe(*gReport, name);
            v.caption = w->windowTitle();
        });
        return v;
    }
    void watchInto(Viewed& v, const QString& name)
    {
        ui::seam::onModal("frmReportViewer", [&v, name](QWidget* w) {
            v = describe(*gReport, name);
            v.caption = w->windowTitle();
        });
    }
};

TEST_F(RegisterReportsTest, AssetListPrintsTheGridsAssetsInItsOrder)
{
    frmAssetManager& f = open(QString());
    f.cmbSortBy->setCurrentIndex(1);
    emit f.cmbSortBy->activated(1); // unit cost
    f.txtPropSerial->setText(QStringLiteral(" "));
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    QStringList grid;
    for (int r = 1; r < f.gridDepartment->Rows(); ++r)
        grid << f.gridDepartment->TextMatrix(r, 1);
    ASSERT_EQ(grid.size(), 3);
    Viewed v;
    watchInto(v, "AssetList");
    ui::seam::answers({ ui::vbNo, ui::vbNo }); // no title of its own, no export
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(3)));
    EXPECT_EQ(v.caption, "Asset List");
    EXPECT_EQ(v.values, (QStringList{ "ST. LUKE HOSPITAL", "12 Main Street", "", "", "", "", "", "", "0", "", "", "", "", "" }));
    EXPECT_EQ(ui::seam::messageTexts(),
              (QStringList{ "You want to edit report title?", "Do you wish to export the report?" }));
    EXPECT_TRUE(v.text.contains("Asset Search Result"));
    int at = -1;
    for (const QString& n : grid) {
        const int here = v.text.indexOf(n);
        EXPECT_GT(here, at) << n.toStdString();
        at = here;
    }
    EXPECT_TRUE(v.text.contains("Asset count: 3"));
    EXPECT_TRUE(v.text.contains("198,000.00"));
    EXPECT_EQ(rowsOf("SELECT Remarks FROM tbFaUserLogs ORDER BY LogID"),
              (QStringList{ "Print Report : Asset Searched Result", "Printed asset manager list" }));

    // A title of the user's own; the warranty mode reaches the report too.
    open(QStringLiteral("WARRANTYEND"));
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    watchInto(v, "AssetList_warranty");
    ui::seam::answers({ ui::vbYes, ui::vbNo });
    ui::seam::answerText(QStringLiteral("Warranty Check"));
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(3)));
    EXPECT_EQ(v.values.value(13), "4");
    EXPECT_TRUE(v.text.contains("Warranty Check"));
    EXPECT_TRUE(v.text.contains("1061-2015-0001"));
    EXPECT_FALSE(v.text.contains("1204-2022-0002"));
    f.Unload();
}

TEST_F(RegisterReportsTest, HistoriesListTheAssetsRepairsAndTransfersFromTheFirst)
{
    conn().execute("INSERT INTO tbFAAssetRepair (Serial, PropNum, TransferDate, Reason, Posted) "
                   "VALUES ('0001', '1204-2021-0001', '2022-12-05', 'SCREEN REPLACED', 1)");
    conn().execute("INSERT INTO tbFAAssetTransfer (Serial, PropNum, TransferDate, DeptFrom, DeptTo, Reason, posted) "
                   "VALUES ('0007', '1204-2021-0001', '2023-01-15', '0203', '0301', 'REASSIGNED', 1)");
    frmAssetManager& f = open(QString());
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    f.gridDepartment->setRow(2);
    Viewed v;
    watchInto(v, "AssetRepairHistory");
    f.RepairHistory();
    EXPECT_EQ(v.caption, "Asset Repair History");
    EXPECT_EQ(v.values, (QStringList{ "ST. LUKE HOSPITAL", "12 Main Street", "1204-2021-0001", "12/05/2022", "08/10/2023" }));
    EXPECT_TRUE(v.text.contains("SCREEN REPLACED"));
    EXPECT_TRUE(v.text.contains("LAPTOP 50% OFF_X"));
    watchInto(v, "AssetTransferHistory");
    f.TransferHistory();
    EXPECT_EQ(v.caption, "Asset Transfer History");
    EXPECT_EQ(v.values.value(3), "01/15/2023");
    EXPECT_TRUE(v.text.contains("REASSIGNED"));
    EXPECT_TRUE(v.text.contains("RADIOLOGY"));
    f.Unload();
}

TEST_F(RegisterReportsTest, TagSheetOfThePeriodDecodes)
{
    gClientName = QStringLiteral("TVRB");
    conn().execute("INSERT INTO PATIENT_DATA..tbHospitalInfo (ClientName, HospitalName) VALUES ('TVRB', 'TVRB HOSPITAL')");
    frmAssetManager& f = open(QString());
    EXPECT_TRUE(f.mnuPrint->menuAction()->isVisible());
    // Cancelled: the browser closes all the same, no report.
    ui::seam::onModal("frmSelectDate", [](QWidget* w) { w->close(); });
    f.mnupropTag->trigger();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(ui::seam::modalsShown().contains("frmReportViewer"));

    open(QString());
    ui::seam::onModal("frmSelectDate", [](QWidget* w) {
        auto& d = static_cast<frmSelectDate&>(*w);
        d.StartDate = QStringLiteral("01/01/2015");
        d.EndDate = QStringLiteral("12/31/2021");
        d.Valid = true;
        d.Hide();
    });
    Viewed v;
    watchInto(v, "PrintAllPropertyNumber");
    f.mnupropTag->trigger();
    EXPECT_EQ(v.caption, "Property Tags");
    EXPECT_EQ(v.values, (QStringList{ "01/01/2015", "12/31/2021", "ST. LUKE HOSPITAL" }));
    EXPECT_TRUE(v.text.contains("1061-2015-0001"));
    EXPECT_TRUE(v.text.contains("1204-2021-0001"));
    EXPECT_FALSE(v.text.contains("1204-2022-0002"));
    ASSERT_TRUE(testsupport::canDecodeBarcodes()) << "the test command installs zbarimg";
    const QStringList codes = testsupport::decodeImageBarcodes(v.page);
    // Each tag carries its barcode text: the client name and the number.
    EXPECT_EQ(codes, (QStringList{ "TVRB1061-2015-0001", "TVRB1204-2021-0001" }));
}

// The list report reads the list search itself, so the outside viewer and
// the command line print the same rows as the program's own output.
TEST_F(RegisterReportsTest, AssetListReadsTheListSearchOnEveryRoute)
{
    const QString pdf = tempFolder() + "/list.pdf";
    QStringList args{ "RidovAdedu", "--render-report", testsupport::builtReportsFolder() + "/AssetList.rpt" };
    // Department 0301, sorted by unit cost, descending.
    const QStringList values{ "ST. LUKE HOSPITAL", "12 Main Street", "", "", "", "0301", "", "", "0", "2", "", "", "", "" };
    for (const QString& v : values)
        args << "--param" << v;
    args << "--pdf" << pdf;
    QByteArray savedDb;
    if (backend() == db::Backend::SQLite) {
        args << "--data-folder" << database().profile().dataFolder;
    } else {
        savedDb = qgetenv("PGDATABASE");
        qputenv("PGDATABASE", database().profile().database.toUtf8());
    }
    QList<QByteArray> bytes;
    for (const QString& a : args)
        bytes << a.toLocal8Bit();
    QVector<char*> argv;
    for (QByteArray& b : bytes)
        argv << b.data();
    argv << nullptr;
    const int rc = renderReportCommand(int(bytes.size()), argv.data());
    if (backend() != db::Backend::SQLite)
        qputenv("PGDATABASE", savedDb);
    ASSERT_EQ(rc, 0);
    const QString text = testsupport::pdfText(pdf);
    const qsizetype laptop = text.indexOf("1204-2021-0001"), chair = text.indexOf("1204-2022-0002");
    EXPECT_GE(laptop, 0) << text.toStdString();
    EXPECT_GT(chair, laptop);
    EXPECT_FALSE(text.contains("1061-2015-0001"));
    EXPECT_FALSE(text.contains("1204-2023-0009")); // not posted
    EXPECT_TRUE(text.contains("Asset count: 2"));
    EXPECT_TRUE(text.contains("48,000.00"));

    // The outside viewer opens the file with the browser's values as texts.
    gUseExternalViewer = true;
    frmAssetManager& f = open(QString());
    QTest::keyClicks(f.txtItemCode, QStringLiteral("laptop"));
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(1)));
    ASSERT_EQ(f.gridDepartment->Rows(), 2);
    QString shown;
    ui::seam::onModal("OutsideReportViewer", [&](QWidget* w) {
        auto* win = static_cast<reporting::OutsideViewerWindow*>(w);
        const auto report = win->viewer->reportSource();
        ASSERT_NE(report, nullptr);
        const reporting::Document& d = report->document();
        for (int i = 0; i < d.pageCount(); ++i)
            shown += d.pageTexts(i).join('|');
    });
    testsupport::clickAtCentre(f.TBAssetManager->widgetForAction(f.button(3)));
    EXPECT_TRUE(shown.contains("1204-2021-0001")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Asset count: 1")) << shown.toStdString();
    EXPECT_TRUE(ui::seam::messageTexts().isEmpty()) << ui::seam::messageTexts().join('|').toStdString();
    gUseExternalViewer = false;
    f.Unload();
}

// A report's procedure runs read-only: one that writes fails the render and
// leaves the data as it was.
TEST_F(RegisterReportsTest, AReportsProcedureOnlyReads)
{
    testsupport::writeTextFile(tempFolder() + "/Reports/Prepare.rpt",
                               "report-format 1\n"
                               "parameter Workstation text\n"
                               "body Numbers\n"
                               "  procedure spFA_Load_AssetPropNum_Temp \"\" \"\" \"\" \"\" ?Workstation\n"
                               "  column \"No.\" PropNum width=1in\n"
                               "end\n");
    auto prepare = reporting::Report::open(tempFolder() + "/Reports/Prepare.rpt");
    reporting::setParameterValues(*prepare, { QStringLiteral("WS-1") });
    prepare->setConnection(&conn());
    EXPECT_THROW(prepare->document(), std::exception);
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM tbFAAssetPropNumTemp"), QStringList{ "0" });
    // A parameter the file does not declare is named.
    testsupport::writeTextFile(tempFolder() + "/Reports/Undeclared.rpt",
                               "report-format 1\n"
                               "body Assets\n"
                               "  procedure spFA_Load_AssetManagerList ?Nothing\n"
                               "  column \"No.\" PropertyNumber width=1in\n"
                               "end\n");
    auto undeclared = reporting::Report::open(tempFolder() + "/Reports/Undeclared.rpt");
    undeclared->setConnection(&conn());
    try {
        undeclared->document();
        ADD_FAILURE() << "rendered";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("Nothing")) << e.what();
    }
}

// "Search Result PNs": the search's numbers are prepared for this
// workstation and printed one label each; another workstation's stay its own.
TEST_F(RegisterReportsTest, PreparedNumbersPrintForTheirWorkstationOnly)
{
    conn().callProcedure("RidovAdedu..spFA_Load_AssetPropNum_Temp", { "", "", "", "", "OTHER-PC/E9" });
    frmAssetManager& f = open(QString());
    QTest::keyClicks(f.txtItemCode, QStringLiteral("laptop"));
    Viewed v;
    watchInto(v, "PrintPropertyNumber_prepared");
    f.mnuPrintResultPN->trigger();
    EXPECT_EQ(v.caption, "Property Numbers");
    ASSERT_EQ(v.values.size(), 15);
    EXPECT_EQ(v.values.first(), "ST. LUKE HOSPITAL");
    EXPECT_EQ(v.values.last(), registerbrowser::workstationKey());
    EXPECT_TRUE(v.text.contains("1204-2021-0001")) << v.text.toStdString();
    EXPECT_TRUE(v.text.contains("LAPTOP 50% OFF_X"));
    EXPECT_FALSE(v.text.contains("1061-2015-0001"));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetPropNumTemp WHERE Workstation = 'OTHER-PC/E9'"), "3");
    f.Unload();
}

} // namespace
