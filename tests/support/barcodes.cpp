/*
 * Runs pdftoppm and zbarimg to turn a PDF or a picture into the texts of the barcodes on it. Both
 * decoders go through temporary PNG files and end in the same zbarimg call, and a failed rendering
 * or save gives an empty list, just as a page without codes does.
 */
#include "support/barcodes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace testsupport {

namespace {

QStringList zbar(const QStringList& files)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("zbarimg")), QStringList{ "--quiet", "--raw" } + files);
    if (!p.waitForFinished(-1))
        return {};
    // One code per line; sorting makes the result independent of page order, and a code found
    // twice stays in twice.
    QStringList codes = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    codes.sort();
    return codes;
}

} // namespace

bool canDecodeBarcodes()
{
    return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

QStringList decodePdfBarcodes(const QString& pdfPath, int dpi)
{
    // Removed with its pages on return, by which time zbarimg has read them.
    QTemporaryDir dir;
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftoppm")),
            { QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdfPath, dir.filePath(QStringLiteral("page")) });
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return {};
    QStringList pages;
    for (const QFileInfo& f : QDir(dir.path()).entryInfoList({ QStringLiteral("page*.png") }, QDir::Files, QDir::Name))
        pages << f.absoluteFilePath();
    return pages.isEmpty() ? QStringList() : zbar(pages);
}

QStringList decodeImageBarcodes(const QImage& image)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("picture.png"));
    if (!image.save(png))
        return {};
    return zbar({ png });
}

} // namespace testsupport
