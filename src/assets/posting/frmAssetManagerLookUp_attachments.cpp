// Property acknowledgement: the attachments of an asset, their grid, the
// files picked for them, saving them with the posting, and viewing them.
#include "assets/posting/frmAssetManagerLookUp.h"

#include "assets/posting/frmAssetImageViewer.h"
#include "assets/posting/image_data.h"
#include "assets/posting/posting_data.h"
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "ui/dialogs.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/twips.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

void frmAssetManagerLookUp::layOutAttachmentGrid()
{
    grdTable->setCols(3);
    grdTable->setRows(5);
    grdTable->setTextMatrix(0, 0, QStringLiteral("Path"));
    // The stored row's ID and slot (columns 1 and 2) are the window's own
    // bookkeeping: hidden, so that no one types over them.
    grdTable->setColWidth(0, ui::pixelsToTwipsX(qMax(grdTable->width(), 300)));
    for (int c = 1; c < 3; ++c)
        grdTable->setColWidth(c, 0);
}

void frmAssetManagerLookUp::LoadAssetImages()
{
    m_attachments.clear();
    const QString propNum = txtPropertyNum->text();
    const QList<posting::StoredAttachment> stored = posting::loadAttachments(*gConn, propNum);
    QStringList failed;
    for (int i = 0; i < stored.size() && i < 4; ++i) {
        const posting::StoredAttachment& a = stored[i];
        const int row = i + 1;
        AttachmentRow& r = m_attachments[row];
        r.id = a.id;
        r.slot = a.slot;
        try {
            r.cacheFile = posting::editCacheFile(propNum, a.id, a.pdf);
            posting::writeAttachmentFile(r.cacheFile, a.bytes);
            grdTable->setTextMatrix(row, 0, r.cacheFile);
        } catch (const std::exception& e) {
            // Kept as stored: an empty cell here is not a removal.
            r.cacheFile.clear();
            r.uncached = true;
            failed << ui::failureText(e);
        }
        grdTable->setTextMatrix(row, 1, a.id);
        grdTable->setTextMatrix(row, 2, a.slot);
    }
    if (!failed.isEmpty())
        ui::MsgBox(QStringLiteral("Some attachments could not be shown; they stay stored:\n") + failed.join('\n'),
                   ui::vbExclamation);
    if (stored.size() > 4)
        ui::MsgBox(QStringLiteral("This asset has %1 attachments; the first four are shown. The others are kept as "
                                  "they are.")
                       .arg(stored.size()),
                   ui::vbInformation);
}

void frmAssetManagerLookUp::SaveAssetImages()
{
    const QString propNum = txtPropertyNum->text();
    // Removals first, so that their slots are free for the new attachments.
    for (int row = 1; row <= 4; ++row) {
        const QString id = grdTable->TextMatrix(row, 1);
        const AttachmentRow r = m_attachments.value(row);
        if (!id.isEmpty() && grdTable->TextMatrix(row, 0).isEmpty() && !r.uncached)
            posting::deleteAttachment(*gConn, propNum, id);
    }
    QList<int> taken = posting::storedSlots(*gConn, propNum);
    for (int row = 1; row <= 4; ++row) {
        const QString path = grdTable->TextMatrix(row, 0);
        const QString id = grdTable->TextMatrix(row, 1);
        if (path.isEmpty())
            continue;
        const AttachmentRow r = m_attachments.value(row);
        if (!id.isEmpty() && path == r.cacheFile)
            continue; // unchanged: still its cache file
        const bool pdf = path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
        const QByteArray bytes = posting::readPickedFile(path);
        int slot = grdTable->TextMatrix(row, 2).toInt();
        if (id.isEmpty() || slot < 1) {
            // A new attachment: its row's slot when no stored row holds it,
            // else the lowest slot that none holds.
            slot = row;
            if (taken.contains(slot)) {
                slot = 1;
                while (taken.contains(slot))
                    ++slot;
            }
            if (slot > 4)
                throw std::runtime_error("The asset has four attachments already.");
            taken << slot;
        }
        posting::saveAttachment(*gConn, propNum, slot, pdf, bytes);
    }
}

void frmAssetManagerLookUp::cmdBrowse_Click() {}

void frmAssetManagerLookUp::grdTable_Click()
{
    // Only the path is the user's: the browse button sits on the row's path cell.
    if (grdTable->Col() != 0)
        grdTable->setCol(0);
    // The browse button moves onto the current cell, as wide as it is high.
    const QRect cell = grdTable->visualRect(grdTable->model()->index(grdTable->Row() - grdTable->FixedRows(), grdTable->Col()));
    const QPoint at = grdTable->viewport()->mapTo(cmdCapture->parentWidget(), cell.topLeft());
    cmdCapture->setGeometry(at.x(), at.y(), qMax(cell.height(), 16), qMax(cell.height(), 16));
    cmdCapture->setText(QStringLiteral("..."));
    cmdCapture->raise();
    cmdCapture->setVisible(true);
    if (cmdCapture->isVisible())
        cmdCapture->setFocus();
}

void frmAssetManagerLookUp::cmdCapture_Click()
{
    const int row = grdTable->Row();
    const int col = 0; // the path; the ID and slot stay the stored row's
    try {
        const std::optional<QString> picked =
            ui::GetOpenFileName(QString(), QString(), QStringLiteral("JPEG Files (*.jpg);;(*.pdf) (*.pdf);;All Files (*)"));
        if (picked && !picked->isEmpty()) {
            m_lastPicked = *picked;
            m_picked.insert(QFileInfo(*picked).absoluteFilePath());
            grdTable->setTextMatrix(row, col, *picked);
        } else {
            grdTable->setTextMatrix(row, col, QString());
            m_attachments[row].uncached = false; // removed by the user
        }
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("ERROR: ") + ui::failureText(e), ui::vbOKOnly);
    }
}

void frmAssetManagerLookUp::grdTable_DblClick()
{
    const QString path = grdTable->TextMatrix(grdTable->Row(), 0);
    if (path.isEmpty())
        return;
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        // Only the program's own cache files and the files the user picked.
        if (!posting::insideAttachments(path) && !m_picked.contains(QFileInfo(path).absoluteFilePath())) {
            ui::MsgBox(QStringLiteral("The file ") + path + QStringLiteral(" is outside the attachments folder."),
                       ui::vbExclamation);
            return;
        }
        ui::ShellOpen(path);
        return;
    }
    mnuView_Click();
}

void frmAssetManagerLookUp::mnuView_Click()
{
    frmAssetImageViewer& viewer = frmAssetImageViewer::instance();
    viewer.PropertyNumber = txtPropertyNum->text();
    viewer.showModal();
}
