/*
 * Parses a key string from left to right and delivers each stroke at once to the widget that has
 * the focus. Modifier signs gather until the next stroke, which uses them up. Tab strokes move the
 * focus directly; others become a press and a release event. Since the focus is looked up anew for
 * each stroke, text after {TAB} reaches the newly focused control.
 */
#include "ui/sendkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace ui {

namespace {
struct KeyName { const char* name; int key; };
const KeyName keyNames[] = {
    { "TAB", Qt::Key_Tab }, { "ENTER", Qt::Key_Return }, { "ESC", Qt::Key_Escape }, { "ESCAPE", Qt::Key_Escape },
    { "BACKSPACE", Qt::Key_Backspace }, { "BS", Qt::Key_Backspace }, { "BKSP", Qt::Key_Backspace },
    { "DELETE", Qt::Key_Delete }, { "DEL", Qt::Key_Delete }, { "HOME", Qt::Key_Home }, { "END", Qt::Key_End },
    { "LEFT", Qt::Key_Left }, { "RIGHT", Qt::Key_Right }, { "UP", Qt::Key_Up }, { "DOWN", Qt::Key_Down },
    { "PGUP", Qt::Key_PageUp }, { "PGDN", Qt::Key_PageDown }, { "INSERT", Qt::Key_Insert }, { "INS", Qt::Key_Insert },
    { "F1", Qt::Key_F1 }, { "F2", Qt::Key_F2 }, { "F3", Qt::Key_F3 }, { "F4", Qt::Key_F4 }, { "F5", Qt::Key_F5 },
    { "F6", Qt::Key_F6 }, { "F7", Qt::Key_F7 }, { "F8", Qt::Key_F8 }, { "F9", Qt::Key_F9 }, { "F10", Qt::Key_F10 },
    { "F11", Qt::Key_F11 }, { "F12", Qt::Key_F12 },
};

void sendOne(int key, Qt::KeyboardModifiers mods, const QString& text)
{
    QWidget* w = QApplication::focusWidget();
    if (!w)
        return;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Shift with Tab means the same as Backtab, so "+{TAB}" walks the chain backwards.
        const bool back = key == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
        QWidget* target = back ? w->previousInFocusChain() : w->nextInFocusChain();
        // Skip what cannot take the focus by Tab.
        int guard = 0;
        // The focus chain is a ring: coming back to the start means there is no other candidate,
        // and the counter bounds the walk.
        while (target && target != w && guard++ < 500) {
            if (target->isVisible() && target->isEnabled() && (target->focusPolicy() & Qt::TabFocus)
                && target->window() == w->window())
                break;
            target = back ? target->previousInFocusChain() : target->nextInFocusChain();
        }
        if (target && target != w)
            target->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        // The widget gets no key events for Tab; only the focus changes.
        return;
    }
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}
} // namespace

void SendKeys(const QString& keys, bool wait)
{
    Qt::KeyboardModifiers mods;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys[i];
        // Modifiers add up: "^+a" sends one A stroke with Ctrl and Shift, after which both are
        // cleared.
        if (c == '+') { mods |= Qt::ShiftModifier; continue; }
        if (c == '^') { mods |= Qt::ControlModifier; continue; }
        if (c == '%') { mods |= Qt::AltModifier; continue; }
        if (c == '~') { sendOne(Qt::Key_Return, mods, "\r"); mods = {}; continue; }
        if (c == '{') {
            // The search skips the character right after the brace, so "{}}" names the closing
            // brace itself. With no closing brace, the "{" is sent as an ordinary character.
            const qsizetype close = keys.indexOf('}', i + 2);
            if (close > i) {
                QString name = keys.mid(i + 1, close - i - 1);
                int repeat = 1;
                // "{LEFT 3}" gives the name LEFT and three strokes; a count that is unreadable or
                // below one becomes 1.
                if (name.contains(' ')) { repeat = qMax(1, name.section(' ', 1).toInt()); name = name.section(' ', 0, 0); }
                int key = 0;
                QString text;
                for (const KeyName& k : keyNames)
                    if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) key = k.key;
                // Lets a sign with a special meaning be typed literally: "{+}" sends a plus
                // instead of setting Shift.
                if (!key && name.size() == 1) { key = name[0].toUpper().unicode(); text = name; }
                if (key == Qt::Key_Return) text = "\r";
                for (int r = 0; r < repeat; ++r)
                    sendOne(key, mods, text);
                mods = {};
                i = close;
                continue;
            }
        }
        // Qt's key codes for letters are the upper case ones, while the text keeps the case typed:
        // "a" gives Key_A with text "a".
        sendOne(c.toUpper().unicode(), mods, QString(c));
        mods = {};
    }
    if (wait)
        QApplication::processEvents();
}

} // namespace ui
