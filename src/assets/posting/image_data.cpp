/*
 * Keeps an asset's attachments as database rows and as files on the workstation. The row functions
 * share one condition, kWhere, which ties them to the asset's property number. File names are
 * built from that number through fileNamePart, and writing or deleting a file first passes
 * insideAttachments. The two halves do not call each other: the caller loads the bytes, picks a
 * cache name and writes the file.
 */
#include "assets/posting/image_data.h"

#include "ui/app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace posting {

namespace {

// Its one placeholder is the property number, so that value must stand in the bound list where
// this text stands in the statement: first in the reads, after the blob in the save.
const QString kWhere = QStringLiteral("TableName = 'RidovAdedu' AND FieldName = 'assetPhoto' AND IDKEY = ?");

// A Null and a zero-length value both count as no content, so a row with an empty PDF column is
// treated as a photograph.
bool hasContent(const QVariant& v) { return !v.isNull() && !v.toByteArray().isEmpty(); }

} // namespace

QList<StoredAttachment> loadAttachments(db::Connection& c, const QString& propNum)
{
    QList<StoredAttachment> list;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT ID, ItemKey, DBImage, PDF FROM Build_FIle.tbDBImage WHERE ") +
                                        kWhere + QStringLiteral(" ORDER BY ItemKey, ID"),
                                    { propNum });
         !rs.eof(); rs.moveNext()) {
        StoredAttachment a;
        a.id = rs.field(QStringLiteral("ID")).text();
        a.slot = rs.field(QStringLiteral("ItemKey")).text();
        a.pdf = hasContent(rs.field(QStringLiteral("PDF")).value());
        // The PDF wins when both columns are filled; a row with neither comes back as a photograph
        // without bytes.
        a.bytes = rs.field(a.pdf ? QStringLiteral("PDF") : QStringLiteral("DBImage")).value().toByteArray();
        list << a;
    }
    return list;
}

// A position in this list is not a slot: with photographs in slots 1 and 3 and a PDF in 2, the
// list has two entries and the second is slot 3's.
QList<QByteArray> loadPhotographs(db::Connection& c, const QString& propNum)
{
    QList<QByteArray> list;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT DBImage, PDF FROM Build_FIle.tbDBImage WHERE ") + kWhere +
                                        QStringLiteral(" ORDER BY ItemKey, ID"),
                                    { propNum });
         !rs.eof(); rs.moveNext())
        if (!hasContent(rs.field(QStringLiteral("PDF")).value()))
            list << rs.field(QStringLiteral("DBImage")).value().toByteArray();
    return list;
}

QList<int> storedSlots(db::Connection& c, const QString& propNum)
{
    // Slots come in no set order, and one held by two rows appears twice.
    QList<int> taken;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT ItemKey FROM Build_FIle.tbDBImage WHERE ") + kWhere, { propNum });
         !rs.eof(); rs.moveNext())
        taken << rs.field(QStringLiteral("ItemKey")).toInt();
    return taken;
}

void deleteAttachment(db::Connection& c, const QString& propNum, const QString& id)
{
    // The property number stays in the condition, so an ID belonging to another asset deletes
    // nothing. Text that is not a number becomes 0.
    c.execute(QStringLiteral("DELETE FROM Build_FIle.tbDBImage WHERE ") + kWhere + QStringLiteral(" AND ID = ?"),
              { propNum, id.toLongLong() });
}

void saveAttachment(db::Connection& c, const QString& propNum, int slot, bool pdf, const QByteArray& bytes)
{
    // The insert only makes sure that the slot has a row and leaves an existing one alone; the
    // update after it stores the bytes, so it must come second.
    c.execute(c.dialect().insertIgnoring(QStringLiteral("Build_FIle.tbDBImage"),
                                         { "TableName", "FieldName", "IDKEY", "ItemKey" }),
              { QStringLiteral("RidovAdedu"), QStringLiteral("assetPhoto"), propNum, slot });
    // The slot holds one attachment: a photograph replacing a PDF (or the
    // other way round) empties the other column.
    c.execute(QStringLiteral("UPDATE Build_FIle.tbDBImage SET %1 = ?, %2 = NULL WHERE ")
                      .arg(pdf ? "PDF" : "DBImage", pdf ? "DBImage" : "PDF") +
                  kWhere + QStringLiteral(" AND ItemKey = ?"),
              { c.dialect().blobValue(bytes), propNum, slot });
}

QString attachmentsFolder() { return QDir(ui::programFolder()).absoluteFilePath(QStringLiteral("Attachments")); }

QString editCacheFolder() { return QDir(attachmentsFolder()).absoluteFilePath(QStringLiteral("Edit")); }

// For example, "A/B_1" becomes "A_2FB_5F1", and ".." becomes "_2E_2E". An empty number gives "_",
// so the name part is never empty.
QString fileNamePart(const QString& propNum)
{
    QString out;
    for (const QChar ch : propNum) {
        const ushort u = ch.unicode();
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '-')
            out += ch;
        else
            out += QStringLiteral("_%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out.isEmpty() ? QStringLiteral("_") : out;
}

// The ID goes into the name unchanged. The separate folder keeps a row ID of 2 from sharing a file
// with the viewer's photograph 2 of the same asset.
QString editCacheFile(const QString& propNum, const QString& id, bool pdf)
{
    return QDir(editCacheFolder()).absoluteFilePath(fileNamePart(propNum) + QLatin1Char('_') + id +
                                                    (pdf ? QStringLiteral(".pdf") : QStringLiteral(".jpg")));
}

QString viewerCacheFile(const QString& propNum, int n)
{
    return QDir(attachmentsFolder()).absoluteFilePath(fileNamePart(propNum) + QLatin1Char('_') + QString::number(n) +
                                                      QStringLiteral(".jpg"));
}

bool insideAttachments(const QString& path)
{
    // The closing slash matters: without it a sibling folder such as "Attachments2" would pass the
    // prefix test. The folder itself does not count as inside.
    const QString folder = QDir::cleanPath(attachmentsFolder()) + QLatin1Char('/');
    const QString resolved = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!resolved.startsWith(folder))
        return false;
    // A link inside the folder must not lead out of it either.
    const QFileInfo existing(resolved);
    if (existing.exists()) {
        // Both sides are resolved through their links, so a program folder that is itself reached
        // by a link still matches.
        const QString canonicalFolder = QFileInfo(attachmentsFolder()).canonicalFilePath() + QLatin1Char('/');
        return existing.canonicalFilePath().startsWith(canonicalFolder);
    }
    return true;
}

void writeAttachmentFile(const QString& path, const QByteArray& bytes)
{
    if (!insideAttachments(path))
        throw UnsafeAttachmentPath(path);
    // Folders are made only after the path check, so a refused path leaves nothing behind on the
    // disk.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The bytes go to a temporary file that replaces the target at commit, so a failed write
    // leaves the earlier file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error(("The file " + path + " could not be written: " + f.errorString()).toStdString());
}

void removeAttachmentFile(const QString& path)
{
    // A path outside the folder is skipped without an error, and a file that cannot be removed is
    // not reported.
    if (insideAttachments(path))
        QFile::remove(path);
}

QByteArray readPickedFile(const QString& path)
{
    // No folder check here, since the user may pick a file from anywhere.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("The file " + path + " could not be read: " + f.errorString()).toStdString());
    return f.readAll();
}

} // namespace posting
