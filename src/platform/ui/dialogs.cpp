/*
 * Puts questions to the user through Qt's stock dialogs, parented to the active window. Each
 * function asks the seam first: when it is enabled the answer comes from there and no dialog
 * opens. The functions that return text report a cancelled dialog as nullopt, so callers must test
 * the result before using it.
 */
#include "ui/dialogs.h"

#include "ui/msgbox.h"
#include "ui/seam.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QFileDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace ui {

std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText, bool password)
{
    const QString t = title.isEmpty() ? appTitle() : title;
    if (seam::enabled())
        return seam::takeText({ QStringLiteral("input"), prompt, t });
    bool ok = false;
    const QString v = QInputDialog::getText(QApplication::activeWindow(), t, prompt,
                                            password ? QLineEdit::Password : QLineEdit::Normal, defaultText, &ok);
    // Cancelling is told by ok and not by the text, so an empty line confirmed with OK comes back
    // as a value. The file and folder pickers test for an empty path instead, since a chosen one
    // has text.
    if (!ok)
        return std::nullopt;
    return v;
}

bool ShellOpen(const QString& path)
{
    if (seam::enabled()) {
        seam::noteShellOpen(path);
        return true;
    }
    // fromLocalFile keeps characters such as # in a file name from being read as URL syntax.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

std::optional<QString> GetOpenFileName(const QString& caption, const QString& folder, const QString& filter)
{
    if (seam::enabled())
        return seam::takeText({ QStringLiteral("open"), caption, caption });
    const QString f = QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
    if (f.isEmpty())
        return std::nullopt;
    return f;
}

std::optional<QString> GetSaveFileName(const QString& caption, const QString& path, const QString& filter)
{
    if (seam::enabled())
        return seam::takeText({ QStringLiteral("save"), caption, caption });
    const QString f = QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, path, filter);
    if (f.isEmpty())
        return std::nullopt;
    return f;
}

std::optional<QString> GetFolder(const QString& caption, const QString& folder)
{
    if (seam::enabled())
        return seam::takeText({ QStringLiteral("folder"), caption, caption });
    const QString f = QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, folder);
    if (f.isEmpty())
        return std::nullopt;
    return f;
}

bool PrintDialog(QPrinter& printer, const QString& caption)
{
    // Only the presence of an answer counts. Its text is dropped, and the printer stays as the
    // caller set it up.
    if (seam::enabled())
        return seam::takeText({ QStringLiteral("print"), caption, caption }).has_value();
    QPrintDialog dlg(&printer, QApplication::activeWindow());
    if (!caption.isEmpty())
        dlg.setWindowTitle(caption);
    return dlg.exec() == QDialog::Accepted;
}

} // namespace ui
