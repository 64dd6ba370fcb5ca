#include "reporting/safefile.h"

#include "reporting/reportfile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace reporting {

QString cannotWrite(const QString& path, const QString& why)
{
    return QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(path), why);
}

QString temporaryBeside(const QString& finalPath)
{
    const QFileInfo fi(finalPath);
    if (!QDir().mkpath(fi.absolutePath()))
        throw ReportError(cannotWrite(finalPath, QStringLiteral("its folder cannot be created")));
    QTemporaryFile tmp(fi.absoluteDir().filePath(fi.completeBaseName() + QStringLiteral(".XXXXXX.part")));
    tmp.setAutoRemove(false);
    if (!tmp.open())
        throw ReportError(cannotWrite(finalPath, tmp.errorString()));
    const QString name = tmp.fileName();
    tmp.close();
    return name;
}

namespace {
// The temporary file is created for its owner only; the finished file takes
// the permissions of the file it replaces, or the user's default for a new one.
void givePermissions(const QString& tmp, const QString& finalPath)
{
    const QFileInfo old(finalPath);
    if (old.exists() && old.isFile()) {
        QFile::setPermissions(tmp, QFile::permissions(finalPath));
        return;
    }
#ifdef Q_OS_UNIX
    const mode_t mask = ::umask(0);
    ::umask(mask);
    std::error_code ec;
    std::filesystem::permissions(std::filesystem::path(tmp.toStdWString()),
                                 static_cast<std::filesystem::perms>(0666 & ~mask), ec);
#endif
}
} // namespace

void moveInto(const QString& tmp, const QString& finalPath)
{
    givePermissions(tmp, finalPath);
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(tmp.toStdWString()), std::filesystem::path(finalPath.toStdWString()), ec);
    if (ec) {
        QFile::remove(tmp);
        throw ReportError(cannotWrite(finalPath, QString::fromLocal8Bit(ec.message().c_str())));
    }
}

} // namespace reporting
