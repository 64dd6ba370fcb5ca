// Property barcode printing: the tags of a period print through the tag
// report, and their barcodes read back, rasterised at label-printer and
// office-printer resolutions, to the tag's barcode text.
#include "assets/register_browser_fixture.h"
#include "assets/tools/frmPropertyBarcodePrint.h"
#include "controls/checklistview.h"
#include "controls/dtpicker.h"
#include "foundation/propertytag.h"
#include "reporting/outside.h"
#include "reporting/printing.h"
#include "reporting/report.h"
#include "reporting/viewer.h"
#include "support/barcodes.h"
#include "support/reports.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/app.h"
#include "ui/seam.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Fixture that sends the tag prints to a PDF in the test's temporary folder, where a test can look
// for the file or decode its barcodes.
class PropertyBarcodePrintTest : public testsupport::RegisterBrowserTest {
protected:
    void SetUp() override
    {
        RegisterBrowserTest::SetUp();
        // Written in mixed case deliberately: the job values checked in the last test show name
        // and address in capitals.
        gCompanyName = QStringLiteral("St. Luke Hospital");
        gHospAddress = QStringLiteral("12 Main Street");
        gPrintPropertyTags = true;
        m_pdf = tempFolder() + "/tag.pdf";
        reporting::setPrintOutputFile(m_pdf);
    }
    void TearDown() override
    {
        // The output file is a setting outside the fixture object, so it would otherwise still
        // point into this test's folder when the next test prints.
        reporting::setPrintOutputFile(QString());
        RegisterBrowserTest::TearDown();
    }

    // Opens the window from the main window's menu command and drives it.
    void openWindow(const std::function<void(frmPropertyBarcodePrint&)>& drive)
    {
        // Without this flag a window that never opened would pass unnoticed, since the checks
        // inside drive would simply not run.
        bool shown = false;
        // The handler is registered before the open call because the window is modal: drive runs
        // while that call is still waiting, and Unload() is what lets it return.
        ui::seam::onModal("frmPropertyBarcodePrint", [&](QWidget* w) {
            shown = true;
            auto& f = static_cast<frmPropertyBarcodePrint&>(*w);
            drive(f);
            f.Unload();
        });
        openers::open(QStringLiteral("frmPropertyBarcodePrint"), { { openers::kModal, true } });
        EXPECT_TRUE(shown);
        EXPECT_FALSE(frmPropertyBarcodePrint::exists() && frmPropertyBarcodePrint::instance().isVisible()); // closed
    }

    // Sets only the dates. An item code already in the window stays and still narrows the list.
    static void display(frmPropertyBarcodePrint& f, const QDate& from, const QDate& to)
    {
        f.dtStartDate->setValue(from);
        f.dtEndDate->setValue(to);
        testsupport::clickAtCentre(f.cmdDisplay);
    }
    // Returns the property numbers from column 2 in list order. Callers that compare with fixed
    // values sort them first, so they do not depend on the order of the rows.
    static QStringList numbers(frmPropertyBarcodePrint& f)
    {
        QStringList out;
        for (int i = 0; i < f.lvwProperty->count(); ++i)
            out << f.lvwProperty->SubItem(i, 2);
        return out;
    }
    QString m_pdf;
};

TEST_F(PropertyBarcodePrintTest, ListsThePeriodWithTheLastDayAndPrintsTheTickedRowsInOrder)
{
    // These two dates sit on either side of the period's end: a unit of 9 August 2023 must be
    // listed, one of 10 August must not.
    conn().execute("UPDATE tbFAAssetManager SET DateAcquired = '2023-08-09' WHERE RecordNumber = '4'"); // unposted
    conn().execute("UPDATE tbFAAssetManager SET DateAcquired = '2023-08-10' WHERE RecordNumber = '5'"); // the day after
    openWindow([&](frmPropertyBarcodePrint& f) {
        EXPECT_EQ(f.caption(), "Property Barcode Printing");
        display(f, QDate(2015, 1, 1), QDate(2023, 8, 9));
        QStringList listed = numbers(f);
        listed.sort();
        EXPECT_EQ(listed, (QStringList{ "1061-2015-0001", "1204-2021-0001", "1204-2022-0002", "1204-2023-0009" }));
        EXPECT_TRUE(f.lvwProperty->ghosted(0));
        // One item only, picked from the item list.
        testsupport::answerNextPick(QStringLiteral("200"), 2);
        // The answer is prepared before the click because the pick happens during it. Display is
        // clicked afterwards to list again with the chosen item.
        testsupport::clickAtCentre(f.cmdItem);
        EXPECT_EQ(f.txtItemCode->text(), "200");
        testsupport::clickAtCentre(f.cmdDisplay);
        listed = numbers(f);
        listed.sort();
        EXPECT_EQ(listed, (QStringList{ "1204-2021-0001", "1204-2023-0009" }));
        // "Check All" ticks and clears every row; three ticked rows print three tags.
        testsupport::answerNextPick(QString());
        // An empty pick clears the item code, so the next Display lists the whole period again and
        // there are enough rows to tick three.
        testsupport::clickAtCentre(f.cmdItem);
        EXPECT_TRUE(f.txtItemCode->text().isEmpty());
        testsupport::clickAtCentre(f.cmdDisplay);
        testsupport::clickAtCentre(f.chkAllAsset);
        // The first click ticks all rows and the second clears them, so the rows ticked singly
        // below are the only ones printed.
        testsupport::clickAtCentre(f.chkAllAsset);
        for (int i = 0; i < f.lvwProperty->count(); ++i)
            EXPECT_FALSE(f.lvwProperty->checked(i));
        for (int i = 0; i < 3; ++i)
            f.lvwProperty->setChecked(i, true);
        if (const QString p = picture("frmPropertyBarcodePrint.png"); !p.isEmpty())
            testsupport::savePicture(&f, p);
        testsupport::clickAtCentre(f.cmdPrint);
        // The expected log is built from the rows as listed. Read back by LogID, it proves that
        // the tags were printed from top to bottom.
        QStringList expected;
        for (int i = 0; i < 3; ++i)
            expected << "Printed Tag " + f.lvwProperty->SubItem(i, 3) + ":" + f.lvwProperty->SubItem(i, 2);
        EXPECT_EQ(rowsOf("SELECT Remarks FROM tbFaUserLogs ORDER BY LogID"), expected);
        EXPECT_TRUE(ui::seam::messageTexts().isEmpty()) << ui::seam::messageTexts().join('|').toStdString();
        EXPECT_TRUE(QFile::exists(m_pdf));
    });
}

// Each number form of the property-number builder with each client's
// barcode text reads back from the printed tag at 203 and 300 dpi.
TEST_F(PropertyBarcodePrintTest, PrintedTagsDecodeToTheirBarcodeTexts)
{
    // Stops the test at once when the decoding tools are missing, as every case below depends on
    // them.
    ASSERT_TRUE(testsupport::canDecodeBarcodes()) << "the test command installs zbarimg and pdftoppm";
    struct Case {
        const char* client;
        const char* number;
    };
    const Case cases[] = { { "CITY", "1061-2023-0042" }, { "", "05-2023-00123" }, { "TVRB", "00000000000000000001" },
                           { "WQS", "05-2023-00123" }, { "CITY", "00000000000000000001" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.client) + " " + c.number);
        // Set before the window opens, because the client name is part of what decides the barcode
        // text.
        gClientName = QString::fromLatin1(c.client);
        // Gives unit 1 a date of its own, so that the one-day period below lists exactly this
        // unit, with a known department for the barcode text.
        conn().execute("UPDATE tbFAAssetManager SET PropNum = ?, DateAcquired = '2023-03-07', DeptID = '12' "
                       "WHERE RecordNumber = '1'",
                       { QString::fromLatin1(c.number) });
        // A PDF left by the previous case would satisfy the existence check and be decoded in
        // place of this case's tag.
        QFile::remove(m_pdf);
        openWindow([&](frmPropertyBarcodePrint& f) {
            display(f, QDate(2023, 3, 7), QDate(2023, 3, 7));
            // A failure here leaves only the lambda. Nothing is printed then, so the existence
            // check after the window ends the test.
            ASSERT_EQ(f.lvwProperty->count(), 1);
            f.lvwProperty->setChecked(0, true);
            testsupport::clickAtCentre(f.cmdPrint);
        });
        const QString expected = PropertyBarcodeText(gClientName, QString::fromLatin1(c.number), "03/07/2023", "12");
        if (gClientName == QLatin1String("WQS") && QLatin1String(c.number) == QLatin1String("05-2023-00123")) {
            // The expected text is computed by PropertyBarcodeText, so a mistake there could go
            // unnoticed in the comparison; this literal ties one case to a fixed result.
            EXPECT_EQ(expected, "WQS0012337230012"); // the worked example
        }
        ASSERT_TRUE(QFile::exists(m_pdf)) << ui::seam::messageTexts().join('|').toStdString();
        // Comparing with a one-element list also fails when no barcode is readable or when the
        // page carries a second one.
        EXPECT_EQ(testsupport::decodePdfBarcodes(m_pdf, 203), QStringList{ expected });
        EXPECT_EQ(testsupport::decodePdfBarcodes(m_pdf, 300), QStringList{ expected });
    }
}

TEST_F(PropertyBarcodePrintTest, AMissingTagReportIsSaidForEachTickedRow)
{
    // A program folder whose reports folder lacks the tag report.
    QDir().mkpath(tempFolder() + "/Reports");
    ui::setProgramFolder(tempFolder());
    openWindow([&](frmPropertyBarcodePrint& f) {
        display(f, QDate(2015, 1, 1), QDate(2022, 12, 31));
        f.lvwProperty->setChecked(0, true);
        f.lvwProperty->setChecked(1, true);
        testsupport::clickAtCentre(f.cmdPrint);
    });
    // Reset as soon as the window is closed, so that later tests do not look for their reports in
    // this temporary folder.
    ui::setProgramFolder(QString());
    // Two equal messages for two ticked rows: the first failure does not end the print run.
    EXPECT_EQ(ui::seam::messageTexts(), (QStringList{ "PrintPropertyNumber.rpt not exists. Please contact IT Department.",
                                                      "PrintPropertyNumber.rpt not exists. Please contact IT Department." }));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFaUserLogs"), "0"); // nothing was printed
}

// Each ticked row is its own job with the fourteen values, in list order
// (seen through the outside viewer, which shows each job's values).
TEST_F(PropertyBarcodePrintTest, EachTickedRowIsAJobWithItsFourteenValues)
{
    gClientName = QStringLiteral("CITY");
    gUseExternalViewer = true;
    gReportsPath = testsupport::builtReportsFolder(); // the outside viewer opens exactly this folder's file
    // The unit stores only the supplier's key S1, while the job must carry the name MEDIX INC, so
    // the supplier row has to exist.
    conn().execute("INSERT INTO tbFASupplier (SupplierID, SupplierName) VALUES ('S1', 'MEDIX INC')");
    conn().execute("UPDATE tbFAAssetManager SET SupplierID = 'S1', MajorCategory = '00001', Location = 'ROOM 4' "
                   "WHERE RecordNumber = '1'");
    QList<QStringList> jobs;
    // One handler is registered for each expected job, all before printing starts, as every ticked
    // row opens its own modal viewer.
    for (int i = 0; i < 3; ++i)
        ui::seam::onModal("OutsideReportViewer", [&](QWidget* w) {
            QStringList values;
            // The values are copied as text while the viewer window is open, in the order of the
            // report's parameters; the checks below rely on these positions.
            for (const auto& p : static_cast<reporting::OutsideViewerWindow*>(w)->viewer->reportSource()->parameterFields())
                values << p.currentValue().toString();
            jobs << values;
        });
    QStringList order;
    openWindow([&](frmPropertyBarcodePrint& f) {
        display(f, QDate(2015, 1, 1), QDate(2022, 12, 31));
        ASSERT_EQ(f.lvwProperty->count(), 3);
        testsupport::clickAtCentre(f.chkAllAsset);
        testsupport::clickAtCentre(f.cmdPrint);
        // The order is read inside the lambda because openWindow unloads the form as soon as it
        // returns.
        for (int i = 0; i < 3; ++i)
            order << f.lvwProperty->SubItem(i, 2);
    });
    // A global switch, put back before the assertions that could end the test early and leave the
    // outside viewer on for later tests.
    gUseExternalViewer = false;
    ASSERT_EQ(jobs.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(jobs[i].value(2), order[i]);
    // The row's place depends on the list order, so it is looked up by number; indexOf gives -1
    // when absent, which the next line catches before jobs[x] is used.
    const int x = int(order.indexOf("1061-2015-0001"));
    ASSERT_GE(x, 0);
    // Only the first fourteen values are compared; further parameters would be ignored. For client
    // CITY the barcode text is the client name directly followed by the property number.
    EXPECT_EQ(jobs[x].mid(0, 14), (QStringList{ "ST. LUKE HOSPITAL", "12 MAIN STREET", "1061-2015-0001", "CITY1061-2015-0001",
                                                "XRAY MACHINE", "RADIOLOGY", "X-RAY MACHINES", "01/10/2015", "ROOM 4",
                                                "MEDIX INC", "0203", "ROOM 4", "SN-XR-1", "1061-2015-0001" }));
}

} // namespace
