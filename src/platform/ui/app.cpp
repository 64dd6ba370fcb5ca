#include "ui/app.h"

#include "ui/seam.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <cstdlib>

namespace ui {

namespace {
QString& folderStore()
{
    static QString f;
    return f;
}
QString& lockFolderStore()
{
    static QString f;
    return f;
}
std::unique_ptr<QLockFile>& lockStore()
{
    static std::unique_ptr<QLockFile> l;
    return l;
}
} // namespace

QString programFolder()
{
    if (!folderStore().isEmpty())
        return folderStore();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder) { folderStore() = folder; }

void setInstanceLockFolder(const QString& folder)
{
    releaseInstanceLock();
    lockFolderStore() = folder;
}

bool PrevInstance()
{
    if (lockStore())
        return false; // this copy holds the lock
    QString folder = lockFolderStore();
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (folder.isEmpty())
            folder = QDir::tempPath();
    }
    QDir().mkpath(folder);
    QString user = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME", QStringLiteral("user")));
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("RidovAdedu-%1.lock").arg(user)));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return true;
    lockStore() = std::move(lock);
    return false;
}

void releaseInstanceLock() { lockStore().reset(); }

void EndProgram()
{
    seam::noteEnd();
    if (seam::enabled())
        return;
    releaseInstanceLock();
    QApplication::closeAllWindows();
    std::exit(0);
}

QString programVersion()
{
    return QStringLiteral("%1.%2.%3").arg(RA_VERSION_MAJOR).arg(RA_VERSION_MINOR).arg(RA_VERSION_PATCH);
}

QString fixedPathFolder()
{
    QSettings s;
    QString f = s.value(QStringLiteral("Paths/FixedFilesFolder")).toString();
    if (f.isEmpty())
        f = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return f;
}

QString mapFixedPath(const QString& windowsPath)
{
    QString p = windowsPath;
    p.replace('\\', '/');
    return QDir(fixedPathFolder()).filePath(QFileInfo(p).fileName());
}

} // namespace ui
