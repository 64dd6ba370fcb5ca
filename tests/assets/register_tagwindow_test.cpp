// The tag printing window: the tag of the chosen asset of the browser's
// list, or one for every listed asset, through the tag report.
#include "assets/register_browser_fixture.h"
#include "assets/tools/frmPrintPN.h"
#include "controls/barcodepicture.h"
#include "controls/flexgrid.h"
#include "foundation/mod_Global.h"
#include "foundation/propertytag.h"
#include "reporting/printing.h"
#include "support/barcodes.h"
#include "support/reports.h"
#include "support/widgets.h"
#include "ui/seam.h"
#include "ui/twips.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class TagWindowTest : public testsupport::RegisterBrowserTest {
protected:
    void SetUp() override
    {
        RegisterBrowserTest::SetUp();
        gCompanyName = QStringLiteral("St. Luke Hospital");
        gServerDateTime = QStringLiteral("8/10/2023 9:00:00 AM");
        m_pdf = tempFolder() + "/tag.pdf";
        reporting::setPrintOutputFile(m_pdf);
    }
    void TearDown() override
    {
        reporting::setPrintOutputFile(QString());
        RegisterBrowserTest::TearDown();
    }
    static void expectCentred(QWidget& f)
    {
        const double left = CenterFormLeft(ui::screenWidthTwips(), ui::screenHeightTwips(), ui::widthTwips(&f));
        EXPECT_NEAR(ui::leftTwips(&f), left, 15);
        EXPECT_NEAR(ui::topTwips(&f), 1500, 15);
    }
    static void leave(QLineEdit* box)
    {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
    }
    QString m_pdf;
};

TEST_F(TagWindowTest, SingleModePrintsTheTagOfTheChosenAsset)
{
    frmAssetManager& b = open(QString());
    testsupport::clickAtCentre(b.TBAssetManager->widgetForAction(b.button(1)));
    bool shown = false;
    ui::seam::onModal("frmPrintPN", [&](QWidget* w) {
        shown = true;
        auto& f = static_cast<frmPrintPN&>(*w);
        EXPECT_FALSE(f.cmdStartBulkPrinting->isVisible());
        EXPECT_FALSE(f.fraList->isVisible()); // listed, shown with ">>"
        expectCentred(f);
        EXPECT_EQ(f.txtHospName->text(), "St. Luke Hospital");
        f.txtFntSize->setText(QStringLiteral("1"));
        leave(f.txtFntSize);
        EXPECT_EQ(f.txtFntSize->text(), "3");
        // The browser's highlighted row is chosen; a double-click chooses
        // another and fills the tag boxes.
        ASSERT_EQ(f.gridDepartment->Rows(), 4);
        EXPECT_EQ(f.txtPropName->text(), f.gridDepartment->TextMatrix(1, 3));
        f.gridDepartment->setRow(2);
        f.gridDepartment_DblClick();
        EXPECT_EQ(f.txtPropName->text(), f.gridDepartment->TextMatrix(2, 3));
        if (const QString p = picture("frmPrintPN_single.png"); !p.isEmpty())
            testsupport::savePicture(&f, p);
        const QString number = f.gridDepartment->TextMatrix(2, 1).trimmed();
        testsupport::clickAtCentre(f.cmdPrint);
        EXPECT_EQ(f.BarCodeWiz->Barcode(), number);
    });
    b.gridDepartment->setRow(1);
    b.TBAssetManager_ButtonClick(7); // hidden and disabled: no person can press it, so its handler is run directly
    EXPECT_TRUE(shown);
    EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Property tag printed." });
    EXPECT_TRUE(QFile::exists(m_pdf));
    EXPECT_FALSE(frmPrintPN::instance().isVisible());
    b.Unload();
}

TEST_F(TagWindowTest, ABulkRunPrintsATagPerListedAssetThatDecodes)
{
    gClientName = QStringLiteral("CITY");
    frmPrintPN::instance().BulkPrinting = false;
    frmAssetManager& b = open(QString());
    QStringList codes, listed;
    ui::seam::onModal("frmPrintPN", [&](QWidget* w) {
        auto& f = static_cast<frmPrintPN&>(*w);
        EXPECT_TRUE(f.cmdStartBulkPrinting->isVisible());
        expectCentred(f); // at its widened width
        ASSERT_EQ(f.gridDepartment->Rows(), 4);
        EXPECT_EQ(f.lblTagCount->text(), "Total tags to be print: 3");
        if (const QString p = picture("frmPrintPN_bulk.png"); !p.isEmpty())
            testsupport::savePicture(&f, p);
        // Each job in a file of its own.
        const QString jobs = tempFolder() + "/tag-%1.pdf";
        reporting::setPrintOutputFile(jobs);
        testsupport::clickAtCentre(f.cmdStartBulkPrinting);
        EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "Asset Tags Printed." });
        // The last job is the last row's tag, its barcode its barcode text.
        EXPECT_EQ(f.BarCodeWiz->Barcode(), "CITY" + f.gridDepartment->TextMatrix(3, 1));
        EXPECT_FALSE(QFile::exists(jobs.arg(4)));
        for (int r = 1; r <= 3; ++r) {
            ASSERT_TRUE(QFile::exists(jobs.arg(r))) << r;
            listed << "CITY" + f.gridDepartment->TextMatrix(r, 1);
            codes << testsupport::decodePdfBarcodes(jobs.arg(r), 600);
        }
        if (const QString p = picture("frmPrintPN_tag.pdf"); !p.isEmpty()) {
            QFile::remove(p);
            QFile::copy(jobs.arg(3), p);
        }
        // After a run, Exit asks first.
        ui::seam::answers({ ui::vbNo });
        testsupport::clickAtCentre(f.Command1);
        EXPECT_TRUE(f.isVisible());
        ui::seam::answers({ ui::vbYes });
        testsupport::clickAtCentre(f.Command1);
    });
    b.mnupropTag->trigger(); // "Print Property Tags" of a client other than TVRB
    ASSERT_EQ(listed.size(), 3);
    ASSERT_TRUE(testsupport::canDecodeBarcodes()) << "the test command installs zbarimg and pdftoppm to read the tags back";
    EXPECT_EQ(codes, listed); // every tag's barcode decodes to its own asset
    EXPECT_TRUE(ui::seam::messageTexts().contains("Are you sure you cancel printing?"));
}

TEST_F(TagWindowTest, AFailedTagIsSaidAndEndsTheRun)
{
    // The print file's folder is a plain file: no job can be written.
    testsupport::writeTextFile(tempFolder() + "/blocker", "x");
    reporting::setPrintOutputFile(tempFolder() + "/blocker/tag.pdf");
    frmAssetManager& b = open(QString());
    ui::seam::onModal("frmPrintPN", [&](QWidget* w) {
        auto& f = static_cast<frmPrintPN&>(*w);
        testsupport::clickAtCentre(f.cmdStartBulkPrinting);
        f.Hide();
    });
    b.mnupropTag->trigger();
    const QStringList said = ui::seam::messageTexts();
    ASSERT_EQ(said.size(), 2) << said.join(" / ").toStdString();
    EXPECT_TRUE(said[0].startsWith("The report PrintPropertyNumber.rpt was not printed: ")) << said[0].toStdString();
    EXPECT_EQ(said[1], "0 of 3 asset tags printed.");
    EXPECT_EQ(ui::seam::messages().last().icon, ui::vbExclamation);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFaUserLogs WHERE Remarks LIKE 'Printed Tag %'"), "0");
}

} // namespace
