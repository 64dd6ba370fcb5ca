// Attachments of an asset: picked into the grid, stored at posting in their
// own slots, loaded again for editing, viewed, opened and removed, with
// every file the program writes inside its attachments folder.
#include "assets/acknowledgement_fixture.h"
#include "assets/posting/frmAssetImageViewer.h"
#include "assets/posting/image_data.h"
#include "controls/cpvbutton.h"
#include "controls/flexgrid.h"
#include "support/qt_printers.h"
#include "support/widgets.h"
#include "ui/app.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace testsupport;

namespace {

class AcknowledgementImagesTest : public AcknowledgementTest {
protected:
    void SetUp() override
    {
        AcknowledgementTest::SetUp();
        gEnableAssetImages = true;
        gManualPosting = false;
        ui::setProgramFolder(tempFolder() + "/program");
        QDir().mkpath(tempFolder() + "/program");
        QDir().mkpath(tempFolder() + "/picked");
    }
    void TearDown() override
    {
        ui::setProgramFolder(QString());
        AcknowledgementTest::TearDown();
    }
    // A picture file of the user's, coloured by `shade`.
    QString photo(const QString& name, int shade = 100)
    {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(QColor(shade, 50, 200));
        const QString path = tempFolder() + "/picked/" + name;
        img.save(path, "JPG");
        return path;
    }
    QString pdf(const QString& name)
    {
        const QString path = tempFolder() + "/picked/" + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("%PDF-1.4 test document " + name.toUtf8());
        return path;
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Picks `path` into grid row `row` as the user does: the cell, "...", the dialog.
    static void pick(frmAssetManagerLookUp& f, int row, const std::optional<QString>& path)
    {
        f.grdTable->setRow(row);
        f.grdTable->setCol(0);
        emit f.grdTable->Click();
        ui::seam::answerText(path);
        clickAtCentre(f.cmdCapture);
    }
    void openEdit(const QString& propNum, const QString& record, const std::function<void(frmAssetManagerLookUp&)>& check)
    {
        openWindow({ { "action", "EDIT" }, { "PropertyNumber", propNum }, { "RecordNumber", record } }, check);
    }
    // slot|kind|bytes-size of the asset's stored rows
    QStringList stored(const QString& propNum)
    {
        QStringList out;
        for (const posting::StoredAttachment& a : posting::loadAttachments(conn(), propNum))
            out << QStringLiteral("%1|%2|%3").arg(a.slot, a.pdf ? "pdf" : "jpg").arg(a.bytes.size());
        return out;
    }
    // Every file under the temporary folder but the user's own picks.
    QStringList writtenFiles()
    {
        QStringList files;
        QDirIterator it(tempFolder(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (!f.startsWith(tempFolder() + "/picked/") && !f.startsWith(tempFolder() + "/data") &&
                !f.startsWith(tempFolder() + "/settings") && !f.startsWith(tempFolder() + "/lock"))
                files << f.mid(tempFolder().size() + 1);
        }
        files.sort();
        return files;
    }
    void prepareEditAsset()
    {
        conn().execute("UPDATE tbFAAssetManager SET DateAcquired = '2021-03-15', UnitCost = 100000, SalvageValue = 1000, "
                       "Life = 7, DepreMonthly = 1178.57, DateFullDepre = '2028-03-15' WHERE RecordNumber = '2'");
    }
};

TEST_F(AcknowledgementImagesTest, AttachmentsKeepTheirSlotsThroughPostingAndEditing)
{
    const QString a = photo("a.jpg", 10), b = photo("b.jpg", 60), c = photo("c.jpg", 120), d = pdf("d.pdf");
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        loadPending(f, "1");
        f.txtPropertyNum->setText("1061-2021-0001");
        pick(f, 1, a);
        pick(f, 3, b);
        EXPECT_EQ(f.grdTable->TextMatrix(1, 0), a);
        EXPECT_EQ(f.grdTable->TextMatrix(3, 0), b);
        if (!picture("").isEmpty()) {
            EXPECT_TRUE(f.grab().save(picture("frmAssetManagerLookUp-entry-posting.png")));
        }
        ui::seam::answers({ ui::vbYes });
        clickAtCentre(f.cmdPost);
        EXPECT_EQ(ui::seam::messageTexts().value(1), "Item XRAY MACHINE is successfully Saved.");
        if (!picture("").isEmpty()) {
            EXPECT_TRUE(f.grab().save(picture("frmAssetManagerLookUp-entry-after-post.png")));
        }
    });
    EXPECT_EQ(stored("1061-2021-0001"), (QStringList{ QString("1|jpg|%1").arg(bytesOf(a).size()),
                                                      QString("3|jpg|%1").arg(bytesOf(b).size()) }));

    // Edit: the two show in rows 1 and 2; a file in row 3 takes slot 2; row 2
    // is replaced by a PDF; row 1 is removed.
    const QList<posting::StoredAttachment> before = posting::loadAttachments(conn(), "1061-2021-0001");
    ui::seam::clearMessages();
    openEdit("1061-2021-0001", "1", [&](frmAssetManagerLookUp& f) {
        ASSERT_TRUE(ui::seam::messageTexts().isEmpty()) << ui::seam::messageTexts().join('|').toStdString();
        const QString cache1 = posting::editCacheFile("1061-2021-0001", before[0].id, false);
        EXPECT_EQ(f.grdTable->TextMatrix(1, 0), cache1);
        EXPECT_EQ(f.grdTable->TextMatrix(1, 1), before[0].id);
        EXPECT_EQ(f.grdTable->TextMatrix(1, 2), "1");
        EXPECT_EQ(f.grdTable->TextMatrix(2, 2), "3");
        EXPECT_EQ(bytesOf(cache1), bytesOf(a));
        if (!picture("").isEmpty()) {
            EXPECT_TRUE(f.grab().save(picture("frmAssetManagerLookUp-entry-attachments.png")));
        }
        pick(f, 3, c);
        pick(f, 2, d);
        ui::seam::answers({ ui::vbYes });
        clickAtCentre(f.cmdPost);
        EXPECT_EQ(ui::seam::messageTexts().value(1), "Item XRAY MACHINE is successfully Saved.");
    });
    QList<posting::StoredAttachment> after = posting::loadAttachments(conn(), "1061-2021-0001");
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0].slot, "1");
    EXPECT_EQ(after[0].bytes, bytesOf(a));
    EXPECT_EQ(after[1].slot, "2"); // the new file: slot 3 is held
    EXPECT_EQ(after[1].bytes, bytesOf(c));
    EXPECT_EQ(after[2].slot, "3");
    EXPECT_TRUE(after[2].pdf); // the photograph replaced by a PDF: the slot holds the PDF alone
    EXPECT_EQ(after[2].bytes, bytesOf(d));
    EXPECT_EQ(valueOf("SELECT DBImage FROM Build_FIle.tbDBImage WHERE ItemKey = 3"), "<null>");

    // A removal: the dialog closed without a file; deleted only at posting.
    openEdit("1061-2021-0001", "1", [&](frmAssetManagerLookUp& f) {
        pick(f, 1, std::nullopt);
        EXPECT_EQ(f.grdTable->TextMatrix(1, 0), "");
        EXPECT_EQ(stored("1061-2021-0001").size(), 3);
        ui::seam::answers({ ui::vbYes });
        clickAtCentre(f.cmdPost);
    });
    after = posting::loadAttachments(conn(), "1061-2021-0001");
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[0].slot, "2");
    EXPECT_EQ(after[1].slot, "3");
    // Every file the program wrote lies in its attachments folder.
    for (const QString& file : writtenFiles())
        EXPECT_TRUE(file.startsWith("program/Attachments/")) << file.toStdString();
}

// A PDF replaced by a photograph is a photograph: the viewer shows it. The
// browse button writes the path alone, wherever the user clicked in the row,
// so the stored row's ID and slot stay and nothing is stored twice.
TEST_F(AcknowledgementImagesTest, AReplacedPdfBecomesThePhotographAndTheRowKeepsItsStoredKeys)
{
    prepareEditAsset();
    posting::saveAttachment(conn(), "1061-2021-0002", 1, true, "%PDF-1.4 manual");
    const QString shot = photo("shot.jpg", 80);
    openEdit("1061-2021-0002", "2", [&](frmAssetManagerLookUp& f) {
        EXPECT_EQ(f.grdTable->ColWidth(1), 0); // the ID and slot are not shown
        EXPECT_EQ(f.grdTable->ColWidth(2), 0);
        const QString id = f.grdTable->TextMatrix(1, 1);
        ASSERT_FALSE(id.isEmpty());
        f.grdTable->setRow(1);
        f.grdTable->setCol(1); // a click beside the path
        emit f.grdTable->Click();
        ui::seam::answerText(shot);
        clickAtCentre(f.cmdCapture);
        EXPECT_EQ(f.grdTable->TextMatrix(1, 0), shot);
        EXPECT_EQ(f.grdTable->TextMatrix(1, 1), id);
        ui::seam::answers({ ui::vbYes });
        clickAtCentre(f.cmdPost);
        EXPECT_EQ(ui::seam::messageTexts().value(1), "Item XRAY MACHINE is successfully Saved.");
    });
    EXPECT_EQ(stored("1061-2021-0002"), (QStringList{ QString("1|jpg|%1").arg(bytesOf(shot).size()) }));
    EXPECT_EQ(posting::loadPhotographs(conn(), "1061-2021-0002"), (QList<QByteArray>{ bytesOf(shot) }));
}

TEST_F(AcknowledgementImagesTest, FailuresAndTheEdgesOfTheGrid)
{
    prepareEditAsset();
    const QString upper = photo("SCAN.PDF"), four = photo("four.jpg", 30);
    openEdit("1061-2021-0002", "2", [&](frmAssetManagerLookUp& f) {
        pick(f, 4, upper); // "PDF" in capitals is a document all the same
        pick(f, 2, four);
        ui::seam::answers({ ui::vbYes });
        clickAtCentre(f.cmdPost);
    });
    EXPECT_EQ(stored("1061-2021-0002"), (QStringList{ QString("2|jpg|%1").arg(bytesOf(four).size()),
                                                      QString("4|pdf|%1").arg(bytesOf(upper).size()) }));

    // A file that cannot be read at posting undoes the whole posting.
    const QString registerBefore = rowsOf("SELECT Location, PropSerial FROM tbFAAssetManager WHERE RecordNumber = '2'").join(';');
    openEdit("1061-2021-0002", "2", [&](frmAssetManagerLookUp& f) {
        f.txtLocation->setText("ROOM 99");
        pick(f, 3, tempFolder() + "/picked/gone.jpg");
        ui::seam::clearMessages();
        ui::seam::answers({ ui::vbYes });
        clickAtCentre(f.cmdPost);
        EXPECT_FALSE(ui::seam::messageTexts().value(1).contains("successfully Saved"));
    });
    EXPECT_EQ(rowsOf("SELECT Location, PropSerial FROM tbFAAssetManager WHERE RecordNumber = '2'").join(';'), registerBefore);
    EXPECT_EQ(stored("1061-2021-0002").size(), 2);

    // Five stored rows: four shown, the user told, the fifth kept.
    for (int slot : { 1, 3, 5 })
        posting::saveAttachment(conn(), "1061-2021-0002", slot, false, bytesOf(four));
    ui::seam::clearMessages();
    openEdit("1061-2021-0002", "2", [&](frmAssetManagerLookUp& f) {
        EXPECT_EQ(ui::seam::messageTexts(),
                  QStringList{ "This asset has 5 attachments; the first four are shown. The others are kept as they are." });
        EXPECT_EQ(f.grdTable->TextMatrix(4, 2), "4");
        // A cache file gone before the posting: unchanged rows are not read again.
        QFile::remove(f.grdTable->TextMatrix(1, 0));
        ui::seam::answers({ ui::vbYes });
        clickAtCentre(f.cmdPost);
        EXPECT_EQ(ui::seam::messageTexts().value(2), "Item XRAY MACHINE is successfully Saved.");
    });
    EXPECT_EQ(stored("1061-2021-0002").size(), 5);
}

TEST_F(AcknowledgementImagesTest, PropertyNumbersNeverLeadOutOfTheFolderNorShareAFile)
{
    const QStringList numbers{ "..\\..\\x", "a/b", "a_2Fb", "C:x", ".", "10612", "1061" };
    QSet<QString> files;
    for (const QString& n : numbers) {
        const QString edit = posting::editCacheFile(n, "3", false);
        const QString view = posting::viewerCacheFile(n, 1);
        EXPECT_TRUE(posting::insideAttachments(edit)) << edit.toStdString();
        EXPECT_TRUE(posting::insideAttachments(view)) << view.toStdString();
        files << edit << view;
    }
    // "10612" with ID 3 and "1061" with ID 23 too.
    files << posting::editCacheFile("1061", "23", false);
    EXPECT_EQ(files.size(), numbers.size() * 2 + 1);
    EXPECT_FALSE(posting::insideAttachments(tempFolder() + "/program/Attachments/../x.jpg"));
    EXPECT_THROW(posting::writeAttachmentFile(tempFolder() + "/elsewhere.jpg", "x"), posting::UnsafeAttachmentPath);

    // An asset numbered "..\..\x" is edited and viewed: nothing outside the folder.
    conn().execute("UPDATE tbFAAssetManager SET PropNum = '..\\..\\x' WHERE RecordNumber = '2'");
    prepareEditAsset();
    posting::saveAttachment(conn(), "..\\..\\x", 1, false, bytesOf(photo("p.jpg")));
    posting::saveAttachment(conn(), "..\\..\\x", 2, true, "%PDF-1.4");
    openEdit("..\\..\\x", "2", [&](frmAssetManagerLookUp& f) {
        ui::seam::onModal("frmAssetImageViewer", [&](QWidget* w) {
            auto& v = static_cast<frmAssetImageViewer&>(*w);
            EXPECT_EQ(v.windowTitle(), "..\\..\\x images");
            EXPECT_EQ(v.Label1->text(), "1");
        });
        f.grdTable->setRow(1);
        emit f.grdTable->DblClick(); // a photograph: the viewer
        f.grdTable->setRow(2);
        emit f.grdTable->DblClick(); // a PDF: the shell
        EXPECT_EQ(ui::seam::shellOpened(), QStringList{ f.grdTable->TextMatrix(2, 0) });
    });
    for (const QString& file : writtenFiles())
        EXPECT_TRUE(file.startsWith("program/Attachments/")) << file.toStdString();
    EXPECT_FALSE(QFile::exists(tempFolder() + "/x_1.jpg"));
}

TEST_F(AcknowledgementImagesTest, TheViewerPagesThePhotographsAndDeletesOnlyItsOwnFiles)
{
    // No photograph: no caption, the buttons do nothing.
    frmAssetImageViewer& v = frmAssetImageViewer::instance();
    ui::seam::onModal("frmAssetImageViewer", [&](QWidget*) {
        EXPECT_EQ(v.windowTitle(), "");
        clickAtCentre(v.Command2);
        clickAtCentre(v.Command1);
        EXPECT_EQ(v.Label2->text(), "1");
        EXPECT_EQ(v.Label1->text(), "");
    });
    v.PropertyNumber = "NONE";
    v.showModal();

    for (int i = 1; i <= 12; ++i)
        posting::saveAttachment(conn(), "P-12", i, false, bytesOf(photo(QString("p%1.jpg").arg(i), i * 20)));
    posting::saveAttachment(conn(), "P-12", 13, true, "%PDF-1.4"); // a PDF is not shown
    // Another asset's cache file stays.
    posting::writeAttachmentFile(posting::viewerCacheFile("P-1", 1), "other");
    ui::seam::onModal("frmAssetImageViewer", [&](QWidget*) {
        EXPECT_EQ(v.windowTitle(), "P-12 images");
        EXPECT_EQ(v.Label1->text(), "12");
        QStringList seen{ v.Label2->text() };
        for (int i = 0; i < 12; ++i) {
            clickAtCentre(v.Command2);
            seen << v.Label2->text();
        }
        EXPECT_EQ(seen.last(), "12");
        EXPECT_EQ(seen.value(11), "12");
        EXPECT_EQ(seen.value(10), "11");
        clickAtCentre(v.Command1);
        EXPECT_EQ(v.Label2->text(), "11");
        EXPECT_FALSE(v.imgPhoto->pixmap().isNull());
        EXPECT_TRUE(QFile::exists(posting::viewerCacheFile("P-12", 12)));
        if (!picture("").isEmpty()) {
            EXPECT_TRUE(v.grab().save(picture("frmAssetImageViewer.png")));
        }
    });
    v.PropertyNumber = "P-12";
    v.showModal();
    EXPECT_FALSE(QFile::exists(posting::viewerCacheFile("P-12", 1)));
    EXPECT_FALSE(QFile::exists(posting::viewerCacheFile("P-12", 12)));
    EXPECT_TRUE(QFile::exists(posting::viewerCacheFile("P-1", 1)));
}

} // namespace
