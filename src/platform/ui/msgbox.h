#pragma once
#include <QString>
#include <optional>

class QWidget;

namespace ui {

// Button sets, icons and default buttons, combined with |.
enum MsgBoxStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

constexpr int buttonsOf(int style) { return style & 0x0F; }
constexpr int iconOf(int style) { return style & 0xF0; }
constexpr int defaultButtonOf(int style) { return style & 0xF00; }

// The application title: titles every message box shown without one of its own.
QString appTitle();
void setAppTitle(const QString& title);

// Shows a message box and returns the button chosen. Without a title the
// application title is used; an explicit empty title stays empty.
MsgBoxResult MsgBox(const QString& prompt, int style = vbOKOnly, std::optional<QString> title = std::nullopt);

// The buttons a style offers, in order (vbOK, vbCancel, ...).
QList<MsgBoxResult> buttonsFor(int style);

} // namespace ui
