// A property tag on a computer without a printer, from each window that
// prints one: the tag report is offered as a PDF file, the saved file's
// barcode reads back (zbar) as the asset's property number, and the tag is
// logged as printed once it is saved, never when the file is not chosen.
#include "assets/acknowledgement_fixture.h"
#include "assets/register_browser_fixture.h"
#include "assets/tools/frmPrintPN.h"
#include "controls/cpvbutton.h"
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "reporting/printing.h"
#include "support/barcodes.h"
#include "support/qt_printers.h"
#include "support/reports.h"
#include "ui/app.h"
#include "ui/seam.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The program's report files in a program folder of the test's own.
void useReportsIn(const QString& folder)
{
    QDir().mkpath(folder + "/Reports");
    for (const QString& f : QDir(testsupport::builtReportsFolder()).entryList({ "*.rpt" }, QDir::Files))
        QFile::copy(testsupport::builtReportsFolder() + "/" + f, folder + "/Reports/" + f);
    gReportsPath = folder + "\\Reports";
    ui::setProgramFolder(folder);
    gCompanyName = QStringLiteral("St. Luke Hospital");
    gHospAddress = QStringLiteral("12 Main Street");
    gUseExternalViewer = false;
    gPrintPropertyTags = true;
}

// The barcodes of a saved tag, as a scanner reads them; the tools are part
// of the test set-up, so their absence fails the test.
QStringList scanned(const QString& pdf)
{
    EXPECT_TRUE(testsupport::canDecodeBarcodes()) << "zbarimg and pdftoppm are needed to read the tags back";
    return testsupport::decodePdfBarcodes(pdf, 300);
}

QString savedAs(const QString& pdf)
{
    return "No printer is installed on this computer: the report was saved as " + QDir::toNativeSeparators(pdf) + ".";
}

class AcknowledgementTagPdfTest : public testsupport::AcknowledgementTest {
protected:
    void SetUp() override
    {
        AcknowledgementTest::SetUp();
        useReportsIn(tempFolder());
        ASSERT_FALSE(reporting::printerInstalled()) << "this test needs a computer without a printer";
    }
};

TEST_F(AcknowledgementTagPdfTest, TheTagShownIsSavedAsAPdfWhoseBarcodeIsThePropertyNumber)
{
    QString pdf, propNum;
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        loadPending(f, "1");
        testsupport::clickAtCentre(f.cmdGenerateProp);
        propNum = f.txtPropertyNum->text().trimmed();
        ASSERT_FALSE(propNum.isEmpty()) << ui::seam::messageTexts().join(" / ").toStdString();
        ASSERT_TRUE(f.cmdPrint->isEnabled());
        pdf = tempFolder() + "/tag-" + propNum + ".pdf";
        // The viewer's Print, its file dialog cancelled: nothing saved, nothing logged.
        ui::seam::onModal("frmReportViewer", [](QWidget* w) { w->findChild<QAction*>("actPrint")->trigger(); });
        testsupport::clickAtCentre(f.cmdPrint);
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFaUserLogs WHERE Remarks LIKE 'Printed Tag %'"), "0");
        // The file chosen: saved, said and logged.
        ui::seam::onModal("frmReportViewer", [pdf](QWidget* w) {
            ui::seam::answerText(pdf);
            w->findChild<QAction*>("actPrint")->trigger();
        });
        ui::seam::clearMessages();
        testsupport::clickAtCentre(f.cmdPrint);
        EXPECT_EQ(ui::seam::messageTexts().join(" / "), savedAs(pdf));
    });
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(scanned(pdf), QStringList{ propNum });
    EXPECT_EQ(rowsOf("SELECT Remarks FROM tbFaUserLogs WHERE Remarks LIKE 'Printed Tag %'"),
              QStringList{ "Printed Tag 100:" + propNum });
}

class BrowserTagPdfTest : public testsupport::RegisterBrowserTest {
protected:
    void SetUp() override
    {
        RegisterBrowserTest::SetUp();
        useReportsIn(tempFolder());
        gServerDateTime = QStringLiteral("8/10/2023 9:00:00 AM");
        ASSERT_FALSE(reporting::printerInstalled()) << "this test needs a computer without a printer";
    }
    QStringList logged()
    {
        return rowsOf("SELECT Remarks FROM tbFaUserLogs WHERE Remarks LIKE 'Printed Tag %' ORDER BY LogID");
    }
};

TEST_F(BrowserTagPdfTest, PrintTagSavesTheHighlightedAssetsTagAsAPdf)
{
    frmAssetManager& b = open(QString());
    b.TBAssetManager_ButtonClick(1);
    int row = 0;
    for (int r = 1; r < b.gridDepartment->Rows(); ++r)
        if (b.gridDepartment->TextMatrix(r, 1).trimmed() == "1204-2021-0001")
            row = r;
    ASSERT_GT(row, 0);
    b.gridDepartment->setRow(row);
    const QString pdf = tempFolder() + "/tag-1204-2021-0001.pdf";
    ui::seam::onModal("frmPrintPN", [&](QWidget* w) {
        auto& f = static_cast<frmPrintPN&>(*w);
        // The highlighted asset is the tag's.
        EXPECT_EQ(f.txtPropName->text(), "LAPTOP 50% OFF_X");
        f.txtLocation->setText("ROOM 4");
        ui::seam::answerText(pdf);
        testsupport::clickAtCentre(f.cmdPrint);
    });
    b.TBAssetManager_ButtonClick(7);
    EXPECT_EQ(ui::seam::messageTexts().join(" / "), savedAs(pdf) + " / Property tag printed.");
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(scanned(pdf), QStringList{ "1204-2021-0001" });
    const QString text = testsupport::pdfText(pdf);
    for (const char* shown : { "1204-2021-0001", "LAPTOP 50% OFF_X", "ROOM 4", "06/01/2021" })
        EXPECT_TRUE(text.contains(shown)) << shown;
    EXPECT_EQ(logged(), QStringList{ "Printed Tag 200:1204-2021-0001" });

    // Again, its file dialog cancelled: nothing printed, said or logged.
    ui::seam::clearMessages();
    ui::seam::onModal("frmPrintPN", [&](QWidget* w) { testsupport::clickAtCentre(static_cast<frmPrintPN&>(*w).cmdPrint); });
    b.TBAssetManager_ButtonClick(7);
    EXPECT_TRUE(ui::seam::messageTexts().isEmpty()) << ui::seam::messageTexts().join(" / ").toStdString();
    EXPECT_EQ(logged().size(), 1);
    b.Unload();
}

TEST_F(BrowserTagPdfTest, PrintPropertyTagsSavesATagPerListedAssetAndStopsWhenNoFileIsChosen)
{
    frmAssetManager& b = open(QString());
    QStringList listed, files;
    ui::seam::onModal("frmPrintPN", [&](QWidget* w) {
        auto& f = static_cast<frmPrintPN&>(*w);
        ASSERT_EQ(f.gridDepartment->Rows(), 4);
        for (int r = 1; r <= 3; ++r) {
            listed << f.gridDepartment->TextMatrix(r, 1).trimmed();
            files << tempFolder() + QString("/bulk-%1.pdf").arg(r);
        }
        // Two files chosen, the third dialog cancelled: the run stops there.
        ui::seam::answerText(files[0]);
        ui::seam::answerText(files[1]);
        testsupport::clickAtCentre(f.cmdStartBulkPrinting);
        EXPECT_EQ(ui::seam::lastMessage()->text, "2 of 3 asset tags printed.");
        ui::seam::answers({ ui::vbYes });
        testsupport::clickAtCentre(f.Command1);
    });
    b.mnupropTag->trigger(); // "Print Property Tags" of a client other than TVRB
    ASSERT_EQ(listed.size(), 3);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(QFile::exists(files[i])) << i;
        EXPECT_EQ(scanned(files[i]), QStringList{ listed[i] });
    }
    EXPECT_FALSE(QFile::exists(files[2]));
    EXPECT_EQ(logged().size(), 2);
    EXPECT_TRUE(logged().first().endsWith(":" + listed[0]));
}

} // namespace
