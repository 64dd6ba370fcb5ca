#pragma once
#include <QString>

namespace ui {

// The file-system object: file tests and the parts of a path.
class FileSystemObject {
public:
    bool FileExists(const QString& path) const;
    bool FolderExists(const QString& path) const;
    QString GetBaseName(const QString& path) const;        // name without folder and extension
    QString GetParentFolderName(const QString& path) const;
    QString GetFileName(const QString& path) const;
    QString BuildPath(const QString& folder, const QString& name) const;
};

// Paths written with backslashes ("\Reports\x.rpt") as the program's texts have them.
QString nativePath(const QString& path);

} // namespace ui
