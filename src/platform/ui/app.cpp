/*
 * Keeps the program's run-wide state in function-local statics, each built on first use: folder
 * overrides, the lock, the end callback and the ended flag. PrevInstance moves its QLockFile into
 * lockStore, and the lock lasts as long as that object does. EndProgram runs the registered
 * callback, lets the lock go and then stops the event loops, while under the seam it only notes
 * the call.
 */
#include "ui/app.h"

#include "ui/seam.h"

#include <QCryptographicHash>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <utility>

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
    // A held lock belongs to the old folder. If it stayed, PrevInstance would return early and
    // never look in the new one.
    releaseInstanceLock();
    lockFolderStore() = folder;
}

QString instanceLockName(const QString& scope)
{
    // The newline keeps home folder and scope apart in the hashed text. The name takes the first
    // 20 hex digits, 10 bytes of the SHA-256, so a long path as scope still gives a short file
    // name.
    const QByteArray key = (QDir::homePath() + QLatin1Char('\n') + scope).toUtf8();
    return QStringLiteral("RidovAdedu-%1.lock")
        .arg(QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(20)));
}

bool PrevInstance(const QString& scope)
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
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(instanceLockName(scope)));
    // Zero turns off staleness by age, so a copy that runs for days keeps its lock.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return true;
    lockStore() = std::move(lock);
    return false;
}

void releaseInstanceLock() { lockStore().reset(); }

namespace {
std::function<void()>& programEndStore()
{
    static std::function<void()> end;
    return end;
}
bool& endedStore()
{
    static bool ended = false;
    return ended;
}
} // namespace

void setProgramEnd(std::function<void()> end) { programEndStore() = std::move(end); }

bool programEnded() { return endedStore(); }

void EndProgram()
{
    seam::noteEnd();
    if (seam::enabled())
        return;
    if (endedStore())
        return;
    // Set before the callback runs, so an EndProgram called from inside it returns at the check
    // above.
    endedStore() = true;
    if (const std::function<void()> end = std::exchange(programEndStore(), {}))
        end();
    releaseInstanceLock();
    // Every running event loop ends, and any the caller's code would start
    // afterwards returns at once; the windows are left as they are.
    QCoreApplication::exit(0);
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
    // QFileInfo takes a backslash for a separator only on Windows. "C:\Department.txt" becomes
    // "C:/Department.txt", of which only "Department.txt" is kept and placed in the fixed folder.
    p.replace('\\', '/');
    return QDir(fixedPathFolder()).filePath(QFileInfo(p).fileName());
}

} // namespace ui
