#pragma once
// The windows' tool bar of keyed buttons: each button is named by its key
// (the action's object name and data), shows its caption over its icon
// place, and reports its key when clicked.
#include <QList>
#include <functional>

class QString;
class QToolBar;
class QWidget;

namespace toolbar {

struct Button {
    const char* key = nullptr; // null: a separator
    const char* caption = nullptr;
    const char* tip = nullptr; // null or empty: no tool tip
};

// The bar "Toolbar1" of `owner` with the buttons in order.
QToolBar* make(QWidget* owner, const QList<Button>& buttons, std::function<void(const QString& key)> clicked);

} // namespace toolbar
