/*
 * File tests and path splitting on top of QFileInfo and QDir; each path or folder passes through
 * nativePath first, so both slash styles work.
 */
#include "ui/fso.h"

#include <QDir>
#include <QFileInfo>

namespace ui {

QString nativePath(const QString& path)
{
    QString p = path;
    p.replace('\\', '/');
    // Repeats because one pass can leave a pair: "a///b" becomes "a//b", then "a/b".
    while (p.contains(QStringLiteral("//")))
        p.replace(QStringLiteral("//"), QStringLiteral("/"));
    return p;
}

bool FileSystemObject::FileExists(const QString& path) const
{
    const QFileInfo fi(nativePath(path));
    return fi.exists() && fi.isFile();
}

bool FileSystemObject::FolderExists(const QString& path) const
{
    const QFileInfo fi(nativePath(path));
    return fi.exists() && fi.isDir();
}

QString FileSystemObject::GetBaseName(const QString& path) const
{
    // Cuts only the last extension: "\Reports\x.old.rpt" gives "x.old".
    return QFileInfo(nativePath(path)).completeBaseName();
}

QString FileSystemObject::GetParentFolderName(const QString& path) const
{
    return QFileInfo(nativePath(path)).path();
}

QString FileSystemObject::GetFileName(const QString& path) const { return QFileInfo(nativePath(path)).fileName(); }

QString FileSystemObject::BuildPath(const QString& folder, const QString& name) const
{
    // An absolute name comes back as it is, without the folder.
    return QDir(nativePath(folder)).filePath(name);
}

} // namespace ui
