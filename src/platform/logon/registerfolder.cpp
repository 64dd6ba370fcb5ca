/*
 * Decides whether the program may work on the register in a data folder. The state comes from
 * three facts: whether the folder holds a database with content, the id in its marker file, and
 * the id and folder kept in the workstation's settings. Asking the user only reads these; marking
 * writes the file and both settings, and belongs after the register is made or chosen, since an id
 * in the settings ends the first start.
 */
#include "logon/registerfolder.h"

#include "ui/msgbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUuid>

namespace logon {

namespace {
const QString kMarker = QStringLiteral("RidovAdedu.installation");
const QString kSetting = QStringLiteral("Connection/Installation");
const QString kFolderSetting = QStringLiteral("Connection/InstallationFolder");

// Absolute and without "." or "..", so that /data/x/../reg and /data/reg compare as one folder.
// Symbolic links are not resolved.
QString canonical(const QString& folder) { return QDir::cleanPath(QDir(folder).absolutePath()); }

// Empty when the file cannot be opened or holds only blanks; trimming drops the line end that
// writeMarker adds.
QString markerOf(const QString& folder)
{
    QFile f(QDir(folder).filePath(kMarker));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

bool holdsRegister(const QString& folder)
{
    // Written pages may still be in the write-ahead journal only.
    const QFileInfo main(QDir(folder).filePath(QStringLiteral("RidovAdedu.db")));
    const QFileInfo journal(QDir(folder).filePath(QStringLiteral("RidovAdedu.db-wal")));
    // A database file of zero bytes counts only with a journal that has content; the size of a
    // journal that does not exist is 0.
    return main.exists() && (main.size() > 0 || journal.size() > 0);
}

QString installation() { return QSettings().value(kSetting).toString(); }

void writeMarker(const QString& folder, const QString& id)
{
    QFile f(QDir(folder).filePath(kMarker));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write(id.toUtf8() + '\n');
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}
} // namespace

RegisterFolder registerFolderState(const QString& folder)
{
    const QString mine = installation();
    if (!holdsRegister(folder)) {
        if (mine.isEmpty())
            return RegisterFolder::FirstStart;
        // The workstation has made or taken a register before, so an empty folder is Missing only
        // where that register was last marked.
        return QSettings().value(kFolderSetting).toString() == canonical(folder) ? RegisterFolder::Missing
                                                                                  : RegisterFolder::NewFolder;
    }
    const QString marker = markerOf(folder);
    // Only two different ids make a folder Foreign: marker A with settings B. With either one
    // empty there is nothing to compare, and the register is taken as the workstation's own.
    if (marker.isEmpty() || mine.isEmpty() || marker == mine)
        return RegisterFolder::Ours;
    return RegisterFolder::Foreign;
}

void markRegisterFolder(const QString& folder)
{
    // The folder's own id goes first, so a workstation that accepts a foreign register takes over
    // its id and finds it as Ours at the next start. The other order would overwrite the marker
    // and make the register foreign to the workstations that already use it.
    QString id = markerOf(folder);
    if (id.isEmpty())
        id = installation();
    if (id.isEmpty())
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    writeMarker(folder, id);
    QSettings s;
    s.setValue(kSetting, id);
    s.setValue(kFolderSetting, canonical(folder));
    s.sync();
}

bool confirmRegisterFolder(const QString& folder)
{
    const QString where = QDir::toNativeSeparators(folder);
    switch (registerFolderState(folder)) {
    case RegisterFolder::Ours:
        return true;
    case RegisterFolder::FirstStart:
        ui::MsgBox(QStringLiteral("This is the first start of the program on this computer: a new, empty register is "
                                  "made in %1.")
                       .arg(where),
                   ui::vbInformation);
        return true;
    // Here and in the two cases below No is the default button, so a hasty Enter neither makes an
    // empty register nor switches to another one.
    case RegisterFolder::Missing:
        return ui::MsgBox(QStringLiteral("The data folder %1 holds no register: it was moved, removed or emptied since the "
                                         "register was made there.\n\nMake a new, empty register in %1? Choose No to pick "
                                         "the folder that holds your register.")
                              .arg(where),
                          ui::vbExclamation | ui::vbYesNo | ui::vbDefaultButton2)
               == ui::vbYes;
    case RegisterFolder::NewFolder:
        return ui::MsgBox(QStringLiteral("The data folder %1 holds no register yet.\n\nMake a new, empty register there?")
                              .arg(where),
                          ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2)
               == ui::vbYes;
    case RegisterFolder::Foreign:
        return ui::MsgBox(QStringLiteral("The data folder %1 holds the register of another installation, not the one this "
                                         "computer worked on.\n\nWork on this register from now on?")
                              .arg(where),
                          ui::vbExclamation | ui::vbYesNo | ui::vbDefaultButton2)
               == ui::vbYes;
    }
    return false;
}

} // namespace logon
