#include "reporting/safefile.h"

#include "reporting/reportfile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>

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

void moveInto(const QString& tmp, const QString& finalPath)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(tmp.toStdWString()), std::filesystem::path(finalPath.toStdWString()), ec);
    if (ec) {
        QFile::remove(tmp);
        throw ReportError(cannotWrite(finalPath, QString::fromLocal8Bit(ec.message().c_str())));
    }
}

} // namespace reporting
