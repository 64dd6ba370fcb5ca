// Printing from the property acknowledgement window: the barcode text of a
// tag, the tag, the depreciation ledger and the memorandum receipt, each
// rendered from real rows.
#include "assets/acknowledgement_fixture.h"
#include "assets/posting/ledger.h"
#include "controls/cpvbutton.h"
#include "controls/maskedbox.h"
#include "foundation/mod_Report.h"
#include "foundation/propertytag.h"
#include "reporting/printing.h"
#include "reporting/report.h"
#include "support/qt_printers.h"
#include "support/reports.h"
#include "support/widgets.h"
#include "ui/app.h"
#include "ui/vb.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

using namespace testsupport;

namespace {

// What a test learns about a report on display, taken while its viewer is open so that it can be
// checked after the viewer has closed. A default-made one has no caption, no values and 0 pages,
// which is also how a test sees that no viewer came up.
struct Viewed {
    QString caption;
    QStringList values;
    QString text;
    QImage page;
    int pages = 0;
};

// What a viewer shows: the pages rendered already (a look at the report
// through its non-const members would render it anew).
Viewed describe(const std::shared_ptr<reporting::Report>& report, const QString& name)
{
    // A null report gives the empty result, so the checks that follow fail on their own values
    // instead of on a null pointer.
    Viewed v;
    if (!report)
        return v;
    reporting::Report& r = *report;
    // std::as_const picks the const member, for the reason given above the function. The values
    // keep the order of the report's parameter fields, so the tests can compare them by position.
    for (const auto& f : std::as_const(r).parameterFields())
        v.values << f.currentValue().toString();
    const reporting::Document& d = r.document();
    QStringList all;
    for (int i = 0; i < d.pageCount(); ++i)
        all << d.pageTexts(i);
    // The bar marks the page breaks. A text searched for with contains() is therefore found only
    // when it lies whole within one page's texts.
    v.text = all.join('|');
    v.pages = d.pageCount();
    if (d.pageCount() > 0) {
        // Only the first page is kept as a picture, at 300 so that its barcode has enough detail
        // for decoded(). The copy at 90 is for a person to look at and is written only when
        // RA_TEST_PICTURES names a folder; the name given by the test becomes the file's name.
        v.page = d.pageImage(0, 300);
        const QString folder = qEnvironmentVariable("RA_TEST_PICTURES");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            d.pageImage(0, 90).save(QDir(folder).filePath(name + ".png"));
        }
    }
    return v;
}

// The codes zbarimg reads from a picture; empty when it is not installed.
QStringList decoded(const QImage& page, const QString& folder)
{
    // zbarimg is an optional tool. The caller compares the codes only when the list is not empty,
    // so a computer without it still runs the rest of the test.
    const QString zbar = QStandardPaths::findExecutable("zbarimg");
    if (zbar.isEmpty())
        return {};
    const QString png = folder + "/decode.png";
    page.save(png);
    QProcess p;
    p.start(zbar, { "--quiet", "--raw", png });
    // The wait has no time limit, and the output is read only after it, so the list is not taken
    // from a half-written answer. With --raw the tool leaves out the barcode type before each
    // code. Skipping empty parts drops the empty entry that the last line break would add.
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Gives each printing test its own copy of the built reports in the temporary folder and points
// the program's report and company settings at it. A test may delete a report file there, as two
// of them do, without touching the built reports that the next test copies again.
class PostingPrintingTest : public AcknowledgementTest {
protected:
    void SetUp() override
    {
        AcknowledgementTest::SetUp();
        // The folder has to exist before the copying, because QFile::copy does not create one.
        QDir().mkpath(tempFolder() + "/Reports");
        for (const QString& f : QDir(builtReportsFolder()).entryList({ "*.rpt" }, QDir::Files))
            QFile::copy(builtReportsFolder() + "/" + f, tempFolder() + "/Reports/" + f);
        // The tests append names such as "\\MR.rpt" to this path, so it is written in the same
        // backslash form, though the files were copied with forward slashes.
        gReportsPath = tempFolder() + "\\Reports";
        ui::setProgramFolder(tempFolder());
        gCompanyName = QStringLiteral("St. Luke Hospital");
        gHospAddress = QStringLiteral("12 Main Street");
        gUseExternalViewer = false;
        gPrintPropertyTags = true;
        // With this client the tag's barcode is the client name followed by the whole property
        // number; the tag test switches to WQS for a while to reach the other rule.
        gClientName = QStringLiteral("HOSP");
        // Unit 2 posted with its figures: 100,000.00 less 1,000 salvage over 7 years.
        conn().execute("UPDATE tbFAAssetManager SET DateAcquired = '2021-03-15', UnitCost = 100000, SalvageValue = 1000, "
                       "Life = 7, DepreMonthly = 1178.57, Location = 'ROOM 4', SupplierID = 'S1' WHERE RecordNumber = '2'");
    }
    void TearDown() override
    {
        // Only the program folder is put back here. The other globals keep their values, and SetUp
        // assigns them anew before the next test of this class.
        ui::setProgramFolder(QString());
        AcknowledgementTest::TearDown();
    }
    // Fills v when the report viewer opens. It holds v by reference, so v must outlive the command
    // that opens the viewer, while the name is copied. A command that opens no viewer leaves v as
    // it was.
    void watchInto(Viewed& v, const QString& name)
    {
        ui::seam::onModal("frmReportViewer", [&v, name](QWidget* w) {
            v = describe(gReport, name);
            // This has to follow describe(), whose result replaces the whole of v and would wipe
            // out a caption set earlier.
            v.caption = w->windowTitle();
        });
    }
    // The entry fields of the worked example.
    static void fillTag(frmAssetManagerLookUp& f, const QString& propNum, const QString& acquired, const QString& dept)
    {
        f.txtPropertyNum->setText(propNum);
        f.txtItemID->setText("1024");
        f.txtItemIDDesc->setText("XRAY MACHINE");
        f.txtDeptID->setText(dept);
        f.txtDeptIDDesc->setText("RADIOLOGY");
        f.txtMajorID->setText("00001");
        f.txtMajorIDDesc->setText("X-RAY MACHINES");
        f.txtSection->setText("07");
        f.txtSupplier->setText("ACME TRADING");
        f.txtLocation->setText("ROOM 4");
        f.txtSerialCode->setText("SN-2");
        f.dtpDateAcquired->setText(acquired);
    }
    QStringList userLog() { return rowsOf("SELECT Remarks FROM tbFaUserLogs ORDER BY LogID"); }
};

// For the client WQS the text is made of parts: the end of the number, then month, day, two-digit
// year and department. So 2023-0412-00158 of 03/07/2023 in department 12 gives 00158, 3, 7, 23 and
// 0012, joined as WQS0015837230012. A numeric department is filled up to four digits, and 12345 is
// not cut. Other clients get their name before the trimmed number, and the date is not looked at,
// so an empty date box does no harm.
TEST(PropertyBarcodeText, FollowsTheClientsRules)
{
    struct Case {
        QString client, propNum, date, dept, expected;
    };
    const QList<Case> cases{
        { "HOSP", " 2023-0412-00158 ", "03/07/2023", "12", "HOSP2023-0412-00158" },
        { "", "2023-0412-00158", "__/__/____", "12", "2023-0412-00158" },
        { "wqs", "2023-0412-00158", "__/__/____", "12", "wqs2023-0412-00158" }, // the comparison is exact
        { "WQS", "2023-0412-00158", "03/07/2023", "12", "WQS0015837230012" },
        { "WQS", "158", "03/07/2023", "12", "WQS15837230012" },                // a short number: all of it
        { "WQS", "05-2023-00123", "11/25/2022", "12", "WQS001231125220012" },
        { "WQS", "05-2023-00123", "01/12/2023", "12", "WQS00123112230012" },  // month and day not padded
        { "WQS", "05-2023-00123", "01/12/2023", " ER ", "WQS0012311223ER" }, // a text ID unchanged
        { "WQS", "05-2023-00123", "01/12/2023", "12345", "WQS001231122312345" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PropertyBarcodeText(c.client, c.propNum, c.date, c.dept), c.expected) << c.expected.toStdString();
    // Under the WQS rule the date is part of the text, so both an untouched date box and an
    // impossible date (month 13, day 45) raise the error. The tag test below sees it reach the
    // user as "Type mismatch".
    EXPECT_THROW(PropertyBarcodeText("WQS", "2023-0412-00158", "__/__/____", "12"), vb::VbError);
    EXPECT_THROW(PropertyBarcodeText("WQS", "2023-0412-00158", "13/45/2023", "12"), vb::VbError);
}

// A stored asset's text: the stored date stands in for the box's text, and a
// missing date gives no text rather than an error.
TEST(PropertyBarcodeText, OfAStoredAsset)
{
    EXPECT_EQ(PropertyBarcodeTextOf("WQS", "05-2023-00123", QDate(2023, 1, 12), "12"), "WQS00123112230012");
    EXPECT_EQ(PropertyBarcodeTextOf("WQS", "05-2023-00123", QDate(), "12"), QString());
    // The missing date matters only to the WQS rule: here the text is still complete, because this
    // client's text holds no date.
    EXPECT_EQ(PropertyBarcodeTextOf("HOSP", " 2023-0412-00158 ", QDate(), "12"), "HOSP2023-0412-00158");
}

TEST(DepreciationSchedule, LedgerMonthsAreTheUnitsSchedule)
{
    // Turns each row into one line of five figures: the month, its running number, the month's
    // charge, the accumulated charge and the value left. The recordset is held in a local variable
    // so that it lives as long as the loop over its rows.
    const auto rowsOf = [](const depreciation::Unit& u) {
        QStringList rows;
        const db::Recordset rs = posting::depreciationSchedule(u);
        for (const QVariantList& r : rs.rows())
            rows << QStringList{ r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString() }.join(' ');
        return rows;
    };
    // The stored monthly figure of 400 is used, not the 75 that 900 over twelve months would give.
    // Two months take 800 of the 900 to be written off, the third takes the remaining 100, and the
    // schedule ends there with the salvage of 100 left, although the life of 1 year has twelve
    // months.
    depreciation::Unit u;
    u.acquired = QDate(2021, 3, 15);
    u.cost = db::Currency::parse("1000");
    u.terms = { "SL", "1", "1", false };
    u.storedSalvage = db::Currency::parse("100");
    u.storedMonthly = db::Currency::parse("400");
    // From the month after the acquisition; the accumulated stops at cost less salvage.
    EXPECT_EQ(rowsOf(u), (QStringList{ "Apr 2021 1 400 400 600", "May 2021 2 400 800 200", "Jun 2021 3 100 900 100" }));

    // The worked example of the calculator: 84 months, each life-year's twelfth month evens the year.
    depreciation::Unit e;
    // A life-year is 12,345.67 / 7 = 1,763.67. Eleven months of 146.97 make 1,616.67, so the
    // twelfth takes 147.00. Six such years make 10,582.02, which leaves 1,763.65 for the last one,
    // and its final month takes 146.98 to end at exactly 0.
    e.acquired = QDate(2021, 3, 15);
    e.cost = db::Currency::parse("12345.67");
    e.terms = { "SL", "7", "1", false };
    e.storedMonthly = db::Currency::parse("146.97");
    const QStringList example = rowsOf(e);
    // An ASSERT, not an EXPECT, because the lines below index into the list and would read past
    // its end if it were shorter.
    ASSERT_EQ(example.size(), 84);
    EXPECT_EQ(example.first(), "Apr 2021 1 146.97 146.97 12198.7");
    EXPECT_EQ(example[11], "Mar 2022 12 147 1763.67 10582");
    EXPECT_EQ(example.last(), "Mar 2028 84 146.98 12345.67 0");
    // The calendar year 2021 holds April to December, nine months of 146.97, which is 1,322.73.
    // The sum is built in doubles, so it is compared within a tolerance first and then rounded to
    // two places before it is held against the calculator's own yearly total, which must agree
    // with the ledger.
    double firstYear = 0;
    const db::Recordset exampleRows = posting::depreciationSchedule(e);
    for (const QVariantList& r : exampleRows.rows()) {
        if (r[0].toString().endsWith("2021"))
            firstYear += r[2].toDouble();
    }
    EXPECT_NEAR(firstYear, 1322.73, 0.001);
    EXPECT_EQ(db::Currency::fromDouble(firstYear).rounded(2), depreciation::schedule(e).yearDepreciation[0]);

    // Nothing to depreciate gives no month.
    struct Case {
        // Each case is one change made to a fresh copy of the three-month unit above, so the cases
        // do not affect each other and a failure points to that one change.
        const char* what;
        std::function<void(depreciation::Unit&)> change;
    };
    const Case none[] = {
        { "no acquisition date", [](depreciation::Unit& x) { x.acquired = QDate(); } },
        { "salvage equal to the cost", [](depreciation::Unit& x) { x.storedSalvage = x.cost; } },
        { "non-depreciable account", [](depreciation::Unit& x) { x.terms.nonDepreciable = true; } },
    };
    for (const Case& c : none) {
        depreciation::Unit x = u;
        c.change(x);
        EXPECT_TRUE(rowsOf(x).isEmpty()) << c.what;
    }

    // Terms that give no figures are named with the unit, never printed as zeros.
    const Case broken[] = {
        { "life of 0 and no stored figure", [](depreciation::Unit& x) { x.terms.life = "0"; x.storedMonthly.reset(); } },
        { "a life that is no number", [](depreciation::Unit& x) { x.terms.life = "five"; x.storedMonthly.reset(); } },
        { "a straight-line salvage above the cost", [](depreciation::Unit& x) {
              // 5,000 is above the cost of 1,000. The stored salvage and the stored monthly figure
              // are cleared as well, so that the terms alone are left to give the figures.
              x.terms.salvage = "5000";
              x.storedSalvage.reset();
              x.storedMonthly.reset();
          } },
    };
    for (const Case& c : broken) {
        depreciation::Unit x = u;
        x.propNum = "1060-2021-0007";
        x.account = "10605";
        c.change(x);
        // The rows must not come back at all: reaching ADD_FAILURE means that the terms were
        // accepted. The number and account are set on the copy because the message has to name
        // them.
        try {
            rowsOf(x);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const depreciation::FigureError& e) {
            EXPECT_TRUE(QString(e.what()).startsWith("The depreciation of property number 1060-2021-0007 (account 10605) "
                                                     "cannot be computed"))
                << e.what();
        }
    }
}

TEST_F(PostingPrintingTest, TagPrintsTheFourteenValuesAndItsBarcodeDecodes)
{
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        fillTag(f, "2023-0412-00158", "03/07/2023", "12");
        Viewed v;
        watchInto(v, "PrintPropertyNumber");
        f.mnu_tag->trigger(); // Ctrl+P: shown, not printed, so not logged
        EXPECT_EQ(v.caption, "Property Tag");
        EXPECT_TRUE(userLog().isEmpty());
        // The fourteen values; the report's fifteenth field (the workstation of
        // the prepared-numbers listing) stays empty.
        EXPECT_EQ(v.values, (QStringList{ "ST. LUKE HOSPITAL", "12 MAIN STREET", "2023-0412-00158", "HOSP2023-0412-00158",
                                          "XRAY MACHINE", "RADIOLOGY", "X-RAY MACHINES", "03/07/2023", "ROOM 4",
                                          "ACME TRADING", "12", "ROOM 4", "SN-2", "2023-0412-00158", "" }));
        EXPECT_EQ(v.pages, 1);
        for (const char* shown : { "ST. LUKE HOSPITAL", "2023-0412-00158", "XRAY MACHINE", "RADIOLOGY", "X-RAY MACHINES",
                                   "03/07/2023", "ROOM 4", "ACME TRADING", "SN-2" })
            EXPECT_TRUE(v.text.contains(shown)) << shown;
        // The barcode is read back from the rendered picture, which tests the bars themselves and
        // not just the value handed to the report.
        const QStringList codes = decoded(v.page, tempFolder());
        if (!codes.isEmpty()) {
            EXPECT_EQ(codes, QStringList{ "HOSP2023-0412-00158" });
        }

        // WQS without a date: the log line first, then the error, no report.
        gClientName = "WQS";
        f.dtpDateAcquired->setText("");
        ui::seam::clearMessages();
        // Starting from an empty v is what makes the next check mean something: a caption left
        // from the first tag would look like a viewer that had opened.
        v = Viewed();
        f.mnu_tag->trigger();
        EXPECT_TRUE(v.caption.isEmpty());
        // This must stop the test on failure, since lastMessage() is dereferenced right after it.
        ASSERT_EQ(ui::seam::messages().size(), 1);
        EXPECT_EQ(ui::seam::lastMessage()->text, "Type mismatch");
        EXPECT_EQ(ui::seam::lastMessage()->icon, ui::vbCritical);

        // Printed from the viewer: logged once.
        gClientName = "HOSP";
        f.dtpDateAcquired->setText("03/07/2023");
        const QString pdf = tempFolder() + "/tag-printed.pdf";
        // The output file stands in for a printer during this one print. It is cleared again
        // afterwards, so that the cases below really meet a computer with no printer.
        reporting::setPrintOutputFile(pdf);
        const auto printFromViewer = [](QWidget* w) {
            // The answer is set before the action is triggered, because the print dialog opens
            // inside trigger() and has to find its answer waiting.
            ui::seam::answerText(QString()); // the print dialog's OK
            w->findChild<QAction*>("actPrint")->trigger();
        };
        ui::seam::onModal("frmReportViewer", printFromViewer);
        f.mnu_tag->trigger();
        reporting::setPrintOutputFile(QString());
        EXPECT_TRUE(QFile::exists(pdf));
        EXPECT_EQ(userLog(), QStringList{ "Printed Tag 1024:2023-0412-00158" });

        // No printer on this computer (the test support lists none): the tag
        // is offered as a PDF file, and logged when saved; a cancelled file
        // dialog prints and logs nothing.
        ASSERT_FALSE(reporting::printerInstalled());
        {
            const QString saved = tempFolder() + "/tag-saved.pdf";
            ui::seam::onModal("frmReportViewer", [saved](QWidget* w) {
                ui::seam::answerText(saved);
                w->findChild<QAction*>("actPrint")->trigger();
            });
            ui::seam::clearMessages();
            f.mnu_tag->trigger();
            EXPECT_TRUE(QFile::exists(saved));
            EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "No printer is installed on this computer: the report was saved as " +
                                                             QDir::toNativeSeparators(saved) + "." });
            // No answer is set this time, which makes it the cancelled file dialog. The log stays
            // at two lines: one for the print and one for the saved PDF.
            ui::seam::onModal("frmReportViewer", [](QWidget* w) { w->findChild<QAction*>("actPrint")->trigger(); });
            f.mnu_tag->trigger();
            EXPECT_EQ(userLog().size(), 2);
        }

        // A missing report file: the report output's message, nothing logged.
        QFile::remove(tempFolder() + "/Reports/PrintPropertyNumber.rpt");
        gClientName = "HOSP";
        ui::seam::clearMessages();
        f.mnu_tag->trigger();
        EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "PrintPropertyNumber.rpt not exists. Please contact IT Department." });
    });
    EXPECT_EQ(userLog().size(), 2);
}

TEST_F(PostingPrintingTest, HiddenTagCommandPassesItsNineValues)
{
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        // The acknowledgement reprint shows the report loaded last again.
        OpenMainReport(gReportsPath + "\\MR.rpt", { "ST. LUKE HOSPITAL", "", "", "", "", "", "MR-1", "" });
        Viewed v;
        watchInto(v, "reprint");
        f.cmdPrintPAR->setEnabled(true); // the set-up disabled it; nothing enables it
        click(f.cmdPrintPAR); // hidden: no person can press it, so its handler is driven directly
        EXPECT_EQ(v.caption, "Property Acknowledgement Report, Semi-expendable and Non-expendable Property");
        EXPECT_TRUE(v.text.contains("1204-2023-0001"));

        loadPending(f, "1");
        // This comes after loadPending so that the tag's fields hold the known values and not
        // those of the loaded unit.
        fillTag(f, "2023-0412-00158", "03/07/2023", "12");
        f.cmdPrintPropTag->setEnabled(true); // nothing shows or enables it
        watchInto(v, "PrintPropertyNumber_hidden");
        click(f.cmdPrintPropTag); // hidden too: driven directly
        EXPECT_EQ(v.caption, "Depreciations Details");
        // Only the first nine values are compared, since this command passes no more. It differs
        // from Ctrl+P: it gives the major account's ID instead of its description, and its barcode
        // has the date parts even for HOSP: 00158, 3, 7, 23, then 001212.
        EXPECT_EQ(v.values.mid(0, 9), (QStringList{ "ST. LUKE HOSPITAL", "2023-0412-00158", "HOSP001583723001212",
                                                    "XRAY MACHINE", "RADIOLOGY", "00001", "03/07/2023", "07",
                                                    "ACME TRADING" }));
        f.dtpDateAcquired->setText("");
        watchInto(v, "PrintPropertyNumber_hidden_nodate");
        click(f.cmdPrintPropTag);
        // A missing date is no error for this command: six zeros stand where 3723 stood, and the
        // rest of the text is unchanged.
        EXPECT_EQ(v.values.value(2), "HOSP00158000000001212");
    });
    EXPECT_TRUE(userLog().isEmpty());
}

TEST_F(PostingPrintingTest, LedgerPrintsTheMonthlyScheduleToTheSalvageValue)
{
    gReportTitle.clear();
    // The report is loaded directly, with no viewer, so describe() is called on gReport here
    // instead of through watchInto(). The last value is the property number that selects the
    // asset.
    OpenMainReport(gReportsPath + "\\DepreciationLedger.rpt", { "ST. LUKE HOSPITAL", "12 MAIN STREET", "1061-2021-0002" });
    ASSERT_TRUE(gReportLoaded);
    Viewed v = describe(gReport, "DepreciationLedger");
    EXPECT_TRUE(v.text.contains("1061-2021-0002"));
    EXPECT_TRUE(v.text.contains("XRAY MACHINE"));
    EXPECT_TRUE(v.text.contains("RADIOLOGY"));
    // From the month after the acquisition: 83 months of 1,178.57, then the last one
    // (Mar 2028) takes the 1,178.69 that reach 99,000.00, the cost less the salvage value.
    EXPECT_FALSE(v.text.contains("Mar 2021"));
    EXPECT_TRUE(v.text.contains("Apr 2021"));
    EXPECT_TRUE(v.text.contains("1,178.57"));
    EXPECT_TRUE(v.text.contains("Mar 2028"));
    EXPECT_TRUE(v.text.contains("1,178.69"));
    EXPECT_FALSE(v.text.contains("Apr 2028"));
    EXPECT_TRUE(v.text.contains("99,000.00"));
    EXPECT_TRUE(v.text.contains("Carried forward"));
    EXPECT_GE(v.pages, 2);
    // To PDF as well.
    const QString pdf = tempFolder() + "/ledger.pdf";
    ASSERT_NO_THROW(reporting::writePdf(gReport->document(), pdf, "x"));
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains("Mar 2028"));

    // An asset without figures prints its heading and says why there is no schedule.
    OpenMainReport(gReportsPath + "\\DepreciationLedger.rpt", { "ST. LUKE HOSPITAL", "12 MAIN STREET", "1204-2023-0001" });
    ASSERT_TRUE(gReportLoaded);
    v = describe(gReport, "DepreciationLedger_empty");
    EXPECT_TRUE(v.text.contains("No depreciation schedule"));
}

TEST_F(PostingPrintingTest, ReceiptPrintsItsUnitsByNumberOrByReceivingReport)
{
    // Units 4 and 5 cost 45,000 each and both end up on receipt MR-1, which is where the expected
    // total of 90,000.00 comes from. Unit 2 goes on MR-2, so each case also has a unit that must
    // stay off the page.
    conn().execute("UPDATE tbFAAssetManager SET PropNum = '1204-2023-0002', Posted = 1, UnitCost = 45000, "
                   "DateAcquired = '2023-08-01', PropSerial = 'LT-4' WHERE RecordNumber = '4'");
    conn().execute("UPDATE tbFAAssetManager SET UnitCost = 45000, DateAcquired = '2023-08-01', PropSerial = 'LT-5' "
                   "WHERE RecordNumber = '5'");
    conn().execute("INSERT INTO tbFAMemoReceipt (MemoReceiptNum, CANum, DeptID, MemoReceiptDate, RecipientID, RecordNumber, "
                   "ItemID, Flag, Remarks) VALUES ('MR-1', 'CA-003', '0301', '2023-08-01', 'E1', '4', '200', '1', 'WARD 3')");
    conn().execute("INSERT INTO tbFAMemoReceipt (MemoReceiptNum, CANum, DeptID, MemoReceiptDate, RecipientID, RecordNumber, "
                   "ItemID, Flag) VALUES ('MR-2', 'CA-001', '0203', '2023-08-02', 'E1', '2', '100', '1')");
    struct Case {
        QVariantList values;
        QStringList shown, absent;
    };
    // The same eight places are read in three ways. With a receipt number in the seventh place,
    // that number selects the units. Without one, the fifth and sixth hold the receiving number
    // and department. A "7" in the fifth place moves those two one place on, so the seventh then
    // holds the department 0301 and not a receipt number.
    const QList<Case> cases{
        // By receipt number (the save and the reprint).
        { { "ST. LUKE HOSPITAL", "12 Main Street", "", "", "", "", "MR-1", "" },
          { "MR-1", "08/01/2023", "CRUZ, ANA B", "PHARMACY", "1204-2023-0001", "1204-2023-0002", "LT-4", "LT-5",
            "90,000.00", "WARD 3", "Received by" },
          { "1061-2021-0002" } },
        // By receiving number and department, without a receipt number.
        { { "ST. LUKE HOSPITAL", "12 Main Street", "", "", "CA-001", "0203", "", "" },
          { "MR-2", "1061-2021-0002", "RADIOLOGY", "100,000.00" },
          { "1204-2023-0001" } },
        // The memorandum receipt window: "7", receiving number, department.
        { { "ST. LUKE HOSPITAL", "12 Main Street", "U1", "", "7", "CA-003", "0301", "" },
          { "MR-1", "1204-2023-0001", "1204-2023-0002", "90,000.00" },
          { "1061-2021-0002" } },
    };
    // Numbers the cases, both in the failure texts and in the picture names, so that the later
    // ones do not overwrite the first: MR, MR_1, MR_2.
    int n = 0;
    for (const Case& c : cases) {
        OpenMainReport(gReportsPath + "\\MR.rpt", c.values);
        ASSERT_TRUE(gReportLoaded);
        const Viewed v = describe(gReport, n == 0 ? QStringLiteral("MR") : QStringLiteral("MR_%1").arg(n));
        for (const QString& s : c.shown)
            EXPECT_TRUE(v.text.contains(s)) << n << " " << s.toStdString();
        for (const QString& s : c.absent)
            EXPECT_FALSE(v.text.contains(s)) << n << " " << s.toStdString();
        ++n;
    }
    const QString pdf = tempFolder() + "/mr.pdf";
    // The loaded report is still that of the last case, so the PDF must show the units of
    // receiving number CA-003.
    ASSERT_NO_THROW(reporting::writePdf(gReport->document(), pdf, "x"));
    EXPECT_TRUE(pdfText(pdf).contains("1204-2023-0002"));
}

TEST_F(PostingPrintingTest, SavedReceiptIsPrintedAndTheUnsavedOneRendersItsTemporaryRows)
{
    // The next receipt number is one above this, which is why the saved receipt below must carry
    // 1024.
    conn().execute("UPDATE tbFALastSequence SET mrnum = 1023");
    openWindow({ { "action", "PRINT" } }, [&](frmAssetManagerLookUp& f) {
        f.txtRecipientID->setText("E1");
        f.lbSelectedItems->addItems({ "1", "2" });
        Viewed v;
        watchInto(v, "MR_unsaved");
        clickAtCentre(f.cmdReprint); // unsaved print
        EXPECT_EQ(v.caption, "Property Acknowledgement Receipt.");
        EXPECT_TRUE(v.text.contains("1061-2021-0002"));
        EXPECT_TRUE(v.text.contains("TEMP")) << v.text.toStdString();
        // The page showed a TEMP number, yet no such row is left once the viewer has closed: the
        // temporary rows last only as long as the print needs them.
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAMemoReceipt WHERE MemoReceiptNum LIKE 'TEMP%'"), "0");

        watchInto(v, "MR_saved");
        clickAtCentre(f.cmdSave);
        // The seventh value is the receipt number by which the report selects its units, so the
        // number just given out must be the one that is passed on.
        EXPECT_EQ(v.values.value(6), "1024");
        EXPECT_TRUE(v.text.contains("1024"));
        EXPECT_TRUE(v.text.contains("1061-2021-0002"));
        EXPECT_TRUE(v.text.contains("CRUZ, ANA B"));

        // The report cannot be shown: the report output's message, no row left.
        QFile::remove(tempFolder() + "/Reports/MR.rpt");
        f.txtRecipientID->setText("E1");
        f.lbSelectedItems->addItems({ "1" });
        ui::seam::clearMessages();
        clickAtCentre(f.cmdReprint);
        EXPECT_EQ(ui::seam::messageTexts(), QStringList{ "MR.rpt not exists. Please contact IT Department." });
        // The temporary rows must go even when the report fails to load; otherwise a failed print
        // would leave a receipt that was never saved.
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAMemoReceipt WHERE MemoReceiptNum LIKE 'TEMP%'"), "0");
    });
}

} // namespace
