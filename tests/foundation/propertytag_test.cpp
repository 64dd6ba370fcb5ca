// Property-tag printing: where the lines go, the print itself, its errors.
#include "controls/barcodepicture.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/propertytag.h"
#include "reporting/printing.h"
#include "support/db_fixture.h"
#include "support/reports.h"
#include "ui/seam.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Gives each test a window with a barcode picture on it, which is where PrintPropertyTag gets the
// code and the picture height. The company name and server time set here become the first line and
// the stamp of the tag.
class PropertyTagTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        gCompanyName = "SAINT LUKE GENERAL HOSPITAL";
        gServerDateTime = "12/21/2026 10:15:00 AM";
        m_window.setObjectName("frmPrintPN");
        // The window is the parent and deletes the picture, so the fixture must not delete it as
        // well.
        m_picture = new controls::BarcodePicture(&m_window);
        // Printing finds the picture by this object name; a window without a child of that name
        // makes the print fail.
        m_picture->setObjectName("BarCodeWiz");
        m_picture->resize(100, 79); // 1185 twips at 15 twips a pixel
        m_picture->setBarcode("PN-2023-0001");
    }
    void TearDown() override
    {
        // The output path is global, so it is cleared here to keep later tests from printing into
        // this test's folder.
        reporting::setPrintOutputFile(QString());
        DbTest::TearDown();
    }
    bool print(std::int16_t fontSize, std::int16_t margin, QWidget* window, bool bold = true)
    {
        clsAssetManager am;
        return am.PrintPropertyTag("INFUSION PUMP", "NURSING SERVICE", window, "MEDICAL EQUIPMENT", "04/04/2023",
                                   "MEDISURE TRADING", "WARD 3", fontSize, margin, 2, "Verdana", bold);
    }
    QDialog m_window;
    controls::BarcodePicture* m_picture = nullptr;
};

TEST(PropertyTagLayoutTest, LinesMoveDownWithTheFontSize)
{
    // Up to size 7 the step between lines stays at 200; each point above adds 20. Size 10 gives
    // 200 + 3 * 20 = 260, and size 12 gives 300.
    const struct { std::int16_t size; int step; } cases[] = { { 7, 200 }, { 5, 200 }, { 10, 260 }, { 12, 300 } };
    for (const auto& c : cases) {
        const PropertyTagLayout t = propertyTagLayout("H", "P", "M", "D", "S", "Dept", "L", "C1", "stamp", c.size, 300, 1185);
        EXPECT_EQ(t.step, c.step) << c.size;
        ASSERT_EQ(t.lines.size(), 8);
        // The heading stands at x = 5 instead of the margin. The other lines start at the margin,
        // and line index i lies at (i + 1) steps, so index 5 at step 200 is at 1200.
        EXPECT_EQ(QPoint(t.lines[0].x, t.lines[0].y), QPoint(5, c.step));
        for (int i = 1; i < 8; ++i)
            EXPECT_EQ(QPoint(t.lines[i].x, t.lines[i].y), QPoint(300, (i + 1) * c.step)) << c.size << " line " << i + 1;
        // The picture takes the ninth step and twice the margin. The stamp depends on the
        // picture's height, 1185 + 2000 = 3185, and does not move with the font size.
        EXPECT_EQ(t.picture, QRect(600, 9 * c.step, 1500, 700));
        EXPECT_EQ(QPoint(t.stamp.x, t.stamp.y), QPoint(300, 1185 + 2000));
    }
    // Font size 7, margin 300: the Part's own example.
    const PropertyTagLayout t = propertyTagLayout("H", "P", "M", "D", "S", "Dept", "L", "C1", "s", 7, 300, 1185);
    EXPECT_EQ(t.lines[1].text, "P");
    EXPECT_EQ(QPoint(t.lines[5].x, t.lines[5].y), QPoint(300, 1200));
    EXPECT_EQ(t.lines[5].text, "Dept");
    EXPECT_EQ(QPoint(t.lines[7].x, t.lines[7].y), QPoint(300, 1600));
    EXPECT_EQ(t.lines[7].text, "Code : C1");
    // Positions past the 16-bit range do not overflow.
    const PropertyTagLayout big = propertyTagLayout("H", "P", "M", "D", "S", "Dept", "L", "C1", "s", 1000, 32000, 1185);
    // The step is 20060 and the picture's y is 180540, and doubling the margin of 32000 gives
    // 64000. All of these but the step exceed 32767, so the arithmetic has to be wider than the
    // 16-bit arguments.
    EXPECT_EQ(big.step, 200 + 993 * 20);
    EXPECT_EQ(big.picture.x(), 64000);
    EXPECT_EQ(big.picture.y(), 9 * big.step);
}

TEST(PropertyTagLayoutTest, TheStampLineIsSmallerItalicWhenBoldAndNeverBold)
{
    QFont lines(QStringLiteral("Verdana"));
    lines.setPointSizeF(10);
    for (bool bold : { true, false }) {
        lines.setBold(bold);
        const QFont stamp = propertyTagStampFont(lines, bold);
        EXPECT_EQ(stamp.pointSizeF(), 9) << bold;
        // Italic follows the bold setting of the tag, while bold itself is removed from the stamp,
        // so the stamp stays distinct from bold lines.
        EXPECT_EQ(stamp.italic(), bold);
        EXPECT_FALSE(stamp.bold()) << bold;
        EXPECT_EQ(stamp.family(), lines.family());
    }
    // The stamp is one point smaller than the lines, but never below 1: taking a point from size 1
    // would leave 0, which is not a valid font size in Qt.
    lines.setPointSizeF(1);
    EXPECT_EQ(propertyTagStampFont(lines, true).pointSizeF(), 1);
}

TEST_F(PropertyTagTest, PrintsTheTagWithItsLinesAndCode)
{
    EXPECT_EQ(m_picture->Height(), 1185);
    const QString pdf = tempFolder() + "/tag.pdf";
    reporting::setPrintOutputFile(pdf);
    EXPECT_TRUE(print(10, 300, &m_window));
    EXPECT_TRUE(ui::seam::messages().isEmpty());
    const QString text = testsupport::pdfText(pdf);
    for (const char* line : { "SAINT LUKE GENERAL HOSPITAL", "INFUSION PUMP", "MEDICAL EQUIPMENT", "04/04/2023",
                              "MEDISURE TRADING", "NURSING SERVICE", "WARD 3", "Code : PN-2023-0001", "12/21/2026 10:15:00 AM" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    // Finding the texts does not prove their order, so positions are compared too. The department
    // comes after the supplier, although print passes it much earlier.
    EXPECT_LT(text.indexOf("INFUSION PUMP"), text.indexOf("MEDICAL EQUIPMENT"));
    EXPECT_LT(text.indexOf("MEDISURE TRADING"), text.indexOf("NURSING SERVICE"));
    EXPECT_LT(text.indexOf("WARD 3"), text.indexOf("Code : "));
    if (const QString keep = qEnvironmentVariable("RA_KEEP_PICTURES"); !keep.isEmpty())
        QFile::copy(pdf, keep + "/tag.pdf");
}

TEST_F(PropertyTagTest, AnErrorEndsThePrintJobAndIsReported)
{
    const QString pdf = tempFolder() + "/tag.pdf";
    reporting::setPrintOutputFile(pdf);
    // A window without the barcode picture.
    QDialog bare;
    EXPECT_FALSE(print(10, 300, &bare));
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages()[0].icon, ui::vbCritical);
    EXPECT_EQ(ui::seam::messages()[0].title, "Fixed Asset");
    // The message shown is also kept in gTagPrintError, so a caller can read the reason after
    // print has returned false.
    EXPECT_EQ(gTagPrintError, ui::seam::messages()[0].text);
    EXPECT_TRUE(gTagPrintError.contains("BarCodeWiz"));
    // A printer that cannot start: nothing is left behind, the job is not left open.
    testsupport::writeTextFile(tempFolder() + "/blocker", "x");
    // The blocker is an ordinary file used here as a folder, so the output file cannot be created
    // and the job fails at its start.
    reporting::setPrintOutputFile(tempFolder() + "/blocker/tag.pdf");
    EXPECT_FALSE(print(10, 300, &m_window));
    // Messages add up over the test, so the second failure makes two.
    EXPECT_EQ(ui::seam::messages().size(), 2);
    EXPECT_TRUE(gTagPrintError.contains("tag.pdf")) << gTagPrintError.toStdString();
    // The next tag prints normally.
    reporting::setPrintOutputFile(pdf);
    // This print would fail if the failed job were still open. It also takes the largest margin
    // used here through real printing, where the picture's x reaches 64000.
    EXPECT_TRUE(print(12, 32000, &m_window, false));
    EXPECT_TRUE(QFileInfo::exists(pdf));
    // An unfinished output would remain as a .part file, so none may be left after the failures
    // and the final print.
    EXPECT_TRUE(QDir(tempFolder()).entryList({ "*.part" }, QDir::Files).isEmpty());
}

} // namespace
