// The tag printing window: one tag from its boxes, or one for every asset
// of the browser's list, straight to the printer.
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

TEST_F(TagWindowTest, SingleModePrintsTheBoxesAndChecksTheSettings)
{
    frmAssetManager& b = open(QString());
    b.TBAssetManager_ButtonClick(1);
    bool shown = false;
    ui::seam::onModal("frmPrintPN", [&](QWidget* w) {
        shown = true;
        auto& f = static_cast<frmPrintPN&>(*w);
        EXPECT_FALSE(f.cmdStartBulkPrinting->isVisible());
        EXPECT_FALSE(f.fraList->isVisible()); // the list is not loaded
        expectCentred(f);
        EXPECT_EQ(f.txtHospName->text(), "St. Luke Hospital");
        EXPECT_EQ(f.txtMarginLeft->text(), "800");
        f.txtFntSize->setText(QStringLiteral("1"));
        leave(f.txtFntSize);
        EXPECT_EQ(f.txtFntSize->text(), "3");
        // Not a whole number: said, nothing printed.
        f.txtMarginLeft->setText(QStringLiteral("8.5"));
        f.cmdPrint->click();
        EXPECT_FALSE(QFile::exists(m_pdf));
        ASSERT_EQ(ui::seam::messages().size(), 1);
        EXPECT_EQ(ui::seam::messages().first().icon, ui::vbExclamation);
        ui::seam::clearMessages();
        f.txtMarginLeft->setText(QStringLiteral("800"));
        f.txtPropName->setText(QStringLiteral("XRAY MACHINE"));
        if (const QString p = picture("frmPrintPN_single.png"); !p.isEmpty())
            testsupport::savePicture(&f, p);
        f.cmdPrint->click(); // nothing double-clicked: no barcode
        EXPECT_TRUE(f.BarCodeWiz->Barcode().isEmpty());
    });
    b.TBAssetManager_ButtonClick(7);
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
        f.cmdStartBulkPrinting->click();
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
        f.Command1->click();
        EXPECT_TRUE(f.isVisible());
        ui::seam::answers({ ui::vbYes });
        f.Command1->click();
    });
    b.mnupropTag->trigger(); // "Print Property Tags" of a client other than TVRB
    ASSERT_EQ(listed.size(), 3);
    ASSERT_TRUE(testsupport::canDecodeBarcodes()) << "the test command installs zbarimg and pdftoppm to read the tags back";
    EXPECT_EQ(codes, listed); // every tag's barcode decodes to its own asset
    EXPECT_TRUE(ui::seam::messageTexts().contains("Are you sure you cancel printing?"));
}

TEST_F(TagWindowTest, FailedTagsAreSaidAndTheRunGoesOn)
{
    // The print file's folder is a plain file: no job can be written.
    testsupport::writeTextFile(tempFolder() + "/blocker", "x");
    reporting::setPrintOutputFile(tempFolder() + "/blocker/tag.pdf");
    frmAssetManager& b = open(QString());
    ui::seam::onModal("frmPrintPN", [&](QWidget* w) {
        auto& f = static_cast<frmPrintPN&>(*w);
        f.cmdStartBulkPrinting->click();
        f.Hide();
    });
    b.mnupropTag->trigger();
    QStringList ours;
    for (const QString& t : ui::seam::messageTexts())
        if (t.startsWith("An error has occured. ") || t.contains("asset tags printed"))
            ours << t.left(22);
    EXPECT_EQ(ours, (QStringList{ "An error has occured. ", "An error has occured. ", "An error has occured. ",
                                  "0 of 3 asset tags prin" }));
    EXPECT_EQ(ui::seam::messages().last().icon, ui::vbExclamation);
}

} // namespace
