#pragma once
#include <QString>
#include <optional>

class QPrinter;
class QWidget;

// Input box and the common dialogs, all through the test seam.
namespace ui {

// VB's InputBox: the typed text, or nullopt when the user cancels.
std::optional<QString> InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {},
                                bool password = false);
std::optional<QString> GetOpenFileName(const QString& caption, const QString& folder = {}, const QString& filter = {});
std::optional<QString> GetSaveFileName(const QString& caption, const QString& path = {}, const QString& filter = {});
std::optional<QString> GetFolder(const QString& caption, const QString& folder = {});
// Opens a file with the workstation's program for it (the shell's default
// action); false when nothing could open it. In tests the seam records it.
bool ShellOpen(const QString& path);
// The system print dialog; false when cancelled. In tests a scripted "" accepts it.
bool PrintDialog(QPrinter& printer, const QString& caption = {});

} // namespace ui
