#pragma once
#include "ui/msgbox.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;
class QPrinter;

// What the user is shown and asked, recorded and answered from a script when
// the seam is enabled (tests); passed to the real dialogs otherwise.
namespace ui::seam {

struct Message {
    QString text;
    int icon = 0;    // vbCritical, vbQuestion, vbExclamation, vbInformation or 0
    int buttons = 0; // vbOKOnly, vbYesNo, ...
    QString title;
    MsgBoxResult answer = vbOK;
};

struct Prompt {
    QString kind;    // "input", "open", "save", "folder", "print"
    QString text;    // prompt or caption
    QString title;
};

bool enabled();
void enable(bool on = true);
void reset(); // forgets what was recorded and every scripted answer

// Message boxes. An unscripted message gets its default button.
void answer(MsgBoxResult result);
void answers(std::initializer_list<MsgBoxResult> results);
const QList<Message>& messages();
QStringList messageTexts();
std::optional<Message> lastMessage();
void clearMessages();

// Input boxes and file, folder and print dialogs: a value, or nullopt for Cancel.
// An unscripted prompt is cancelled.
void answerText(std::optional<QString> value);
const QList<Prompt>& prompts();

// Modal windows: a handler runs once the window is up (find its controls,
// type, click); the window is closed afterwards if the handler left it open.
// An unhandled modal window is closed at once. Keyed by objectName.
void onModal(const QString& objectName, std::function<void(QWidget*)> handler);
void onAnyModal(std::function<void(QWidget*)> handler);
const QStringList& modalsShown();

// The Caps Lock state the program reads (ui::CapsLockOn) while the seam is
// enabled; unset (the default after reset), it reads as off.
void setCapsLock(std::optional<bool> on);
std::optional<bool> capsLock();

// Files handed to the shell to open with their default program: recorded
// instead of opened in tests.
const QStringList& shellOpened();
void noteShellOpen(const QString& path);

// "End" of the program: recorded instead of quitting in tests.
bool endRequested();

// Hooks used by the ui layer itself.
MsgBoxResult takeAnswer(const Message& m);
std::optional<QString> takeText(const Prompt& p);
std::function<void(QWidget*)> takeModalHandler(QWidget* w);
void noteModal(QWidget* w);
void noteEnd();

} // namespace ui::seam
