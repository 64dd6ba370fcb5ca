/*
 * Puts typed small letters into a search box as capitals, and turns Enter into a click on the
 * focused button.
 */
#include "lookups/searchkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace lookups {

bool typeInUpperCase(QWidget* box, const QKeyEvent* key)
{
    const QString text = key->text();
    // The key sent below passes the box's event filters again; its text is already in capitals, so
    // it stops here.
    if (text.isEmpty() || text == text.toUpper())
        return false;
    QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), text.toUpper(), key->isAutoRepeat(),
                    ushort(key->count()));
    QApplication::sendEvent(box, &upper);
    return true;
}

bool enterPressesFocusedButton(const QWidget* window, const QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // A focused button of another window is left alone.
    if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget()); b && b->window() == window)
        b->click();
    return true;
}

} // namespace lookups
