#include "reporting/safefile.h"

#include "reporting/reportfile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>

#ifdef Q_OS_UNIX
#include <QCoreApplication>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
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
#ifdef Q_OS_UNIX
// The process's file creation mask, read without setting it: setting it to
// read it would let a file that another thread creates meanwhile take the
// wrong mode. Linux shows it among the process's status lines; elsewhere a
// probe file created beside the output shows what the mask leaves of 0666.
mode_t creationMask(const QString& folder)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0) {
            try {
                return mode_t(std::stoul(line.substr(6), nullptr, 8) & 0777);
            } catch (const std::exception&) {
                break;
            }
        }
    const QByteArray probe = QFile::encodeName(
        QDir(folder).filePath(QStringLiteral(".mask-%1.probe").arg(QCoreApplication::applicationPid())));
    const int fd = ::open(probe.constData(), O_CREAT | O_EXCL | O_WRONLY, 0666);
    if (fd < 0)
        return 022; // the usual mask, when even that cannot be learnt
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    ::close(fd);
    ::unlink(probe.constData());
    return known ? mode_t(~st.st_mode & 0666) : mode_t(022);
}
#endif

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
    const mode_t mask = creationMask(QFileInfo(tmp).absolutePath());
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
