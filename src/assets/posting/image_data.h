#pragma once
// The attachments of an asset: up to four photographs or PDF documents in
// Build_FIle.tbDBImage under the asset's property number, one row per slot
// (1 to 4), and the files the program keeps of them on the workstation, all
// inside the program's attachments folder.
#include "db/connection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>

namespace posting {

struct StoredAttachment {
    QString id;   // the row's ID, given by the server
    QString slot; // ItemKey, as text (empty for a Null)
    bool pdf = false;
    QByteArray bytes; // the PDF's, or the photograph's
};

// The asset's attachments in the order the server keeps them (slot, then ID).
QList<StoredAttachment> loadAttachments(db::Connection& c, const QString& propNum);
// The asset's photographs (rows without a PDF), in slot order.
QList<QByteArray> loadPhotographs(db::Connection& c, const QString& propNum);
// The slots the asset's stored rows hold.
QList<int> storedSlots(db::Connection& c, const QString& propNum);
// Deletes the asset's row with that ID.
void deleteAttachment(db::Connection& c, const QString& propNum, const QString& id);
// Stores the file's bytes in the asset's slot: into PDF for a PDF, else into
// DBImage; the other column keeps what it holds. The slot's row is made when
// there is none; two workstations saving one slot leave one row.
void saveAttachment(db::Connection& c, const QString& propNum, int slot, bool pdf, const QByteArray& bytes);

// ---- files on the workstation ----------------------------------------------------

// A path the program refuses to write, delete or open (outside the folder).
class UnsafeAttachmentPath : public std::runtime_error {
public:
    explicit UnsafeAttachmentPath(const QString& path)
        : std::runtime_error(("The file " + path + " is outside the attachments folder.").toStdString()), path(path) {}
    QString path;
};

// "Attachments" in the program folder; the edit cache is its folder "Edit".
QString attachmentsFolder();
QString editCacheFolder();
// A property number as part of a file name: letters, digits and "-" stay,
// every other character (also "_") becomes "_" and its code in hex, so that
// "a/b", "a_b" and "..\x" each name their own file and none leaves the folder.
QString fileNamePart(const QString& propNum);
// The edit-cache file of a stored attachment: "<number>_<ID>.jpg" or ".pdf".
QString editCacheFile(const QString& propNum, const QString& id, bool pdf);
// The viewer-cache file of the asset's photograph n: "<number>_<n>.jpg".
QString viewerCacheFile(const QString& propNum, int n);
// Whether the path, resolved, lies inside the attachments folder.
bool insideAttachments(const QString& path);
// Writes a file inside the attachments folder (its folder made when
// missing); throws UnsafeAttachmentPath outside it, a runtime_error when the
// file cannot be written.
void writeAttachmentFile(const QString& path, const QByteArray& bytes);
// Deletes a file inside the attachments folder; anything else is left alone.
void removeAttachmentFile(const QString& path);
// Reads a file the user picked; throws a runtime_error naming it when it
// cannot be read.
QByteArray readPickedFile(const QString& path);

} // namespace posting
