#pragma once
// Files written whole or not at all: written under a temporary name beside
// the final one, then renamed over it.
#include <QString>

namespace reporting {

// A new empty temporary file in the final file's folder; throws ReportError.
QString temporaryBeside(const QString& finalPath);
// Renames the finished temporary file to the final name, replacing what was
// there; removes the temporary file and throws ReportError when it cannot.
void moveInto(const QString& tmp, const QString& finalPath);
// The message of a file that cannot be written, with its path and the reason.
QString cannotWrite(const QString& path, const QString& why);

} // namespace reporting
