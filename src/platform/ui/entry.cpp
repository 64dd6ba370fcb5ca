/*
 * Gives entry windows their keyboard and focus behaviour through one event filter, and offers the
 * text helpers that filter uses. The filter is put on a window and the descendants it has at that
 * moment, and ChildAdded events bring in widgets added later. The filter then acts on key presses
 * and focus changes as its feature bits allow; the two key features swallow the press they handle,
 * and everything else goes on to the widget.
 */
#include "ui/entry.h"

#include "ui/sendkeys.h"
#include "ui/twips.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>

namespace ui {

bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

bool isEnter(const QEvent* e)
{
    return e->type() == QEvent::KeyPress && isEnterKey(static_cast<const QKeyEvent*>(e)->key());
}

// The casts are tried in turn, and a null or unsupported widget falls through with nothing done. A
// combo box has a line edit only while it is editable, so a plain list combo is left alone.
void SelectAllText(QWidget* w)
{
    if (auto* le = qobject_cast<QLineEdit*>(w))
        le->selectAll();
    else if (auto* te = qobject_cast<QTextEdit*>(w))
        te->selectAll();
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        pe->selectAll();
    else if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->lineEdit())
        cb->lineEdit()->selectAll();
    else if (auto* sb = qobject_cast<QAbstractSpinBox*>(w))
        sb->selectAll();
}

void limitText(QWidget* w, int length)
{
    // A zero or negative length returns before anything is touched, so it does not lift a limit
    // set by an earlier call.
    if (!w || length <= 0)
        return;
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        le->setMaxLength(length);
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        if (cb->lineEdit())
            cb->lineEdit()->setMaxLength(length);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        pe->setProperty("textLimit", length);
        QObject::connect(pe, &QPlainTextEdit::textChanged, pe, [pe] {
            const int n = pe->property("textLimit").toInt();
            if (pe->toPlainText().size() > n) {
                const QSignalBlocker quiet(pe);
                pe->setPlainText(pe->toPlainText().left(n));
                pe->moveCursor(QTextCursor::End);
            }
        }, Qt::UniqueConnection);
    } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
        te->setProperty("textLimit", length);
        QObject::connect(te, &QTextEdit::textChanged, te, [te] {
            const int n = te->property("textLimit").toInt();
            if (te->toPlainText().size() > n) {
                const QSignalBlocker quiet(te);
                te->setPlainText(te->toPlainText().left(n));
                te->moveCursor(QTextCursor::End);
            }
        }, Qt::UniqueConnection);
    }
}

void HighlightTextBox(QWidget* w) { setBackColor(w, LightYellow); }
void RestoreTextBoxColor(QWidget* w) { setBackColor(w, SystemWindow); }

EntryBehaviour::EntryBehaviour(QWidget* window, int features)
    : QObject(window), m_features(features)
{
}

EntryBehaviour* EntryBehaviour::install(QWidget* window, int features)
{
    // The window is the filter's parent, so Qt deletes the two together and the caller need not
    // keep the returned pointer.
    auto* f = new EntryBehaviour(window, features);
    f->adopt(window);
    return f;
}

// findChildren searches the whole subtree, not just direct children. Calling this again on the
// same widgets is harmless, because Qt moves a filter that is already installed instead of adding
// it twice.
void EntryBehaviour::adopt(QWidget* widget)
{
    widget->installEventFilter(this);
    const auto children = widget->findChildren<QWidget*>();
    for (QWidget* c : children)
        c->installEventFilter(this);
}

static bool isTextBox(QObject* o)
{
    return qobject_cast<QLineEdit*>(o) || qobject_cast<QTextEdit*>(o) || qobject_cast<QPlainTextEdit*>(o);
}

bool EntryBehaviour::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // The replacement press carries a backtick as its text, so it passes through this same
        // filter without matching again. Returning true keeps the original apostrophe from the
        // widget.
        if ((m_features & ApostropheToBacktick) && ke->text() == QLatin1String("'")) {
            QKeyEvent repl(QEvent::KeyPress, Qt::Key_QuoteLeft, ke->modifiers(), QStringLiteral("`"));
            QApplication::sendEvent(watched, &repl);
            return true;
        }
        if ((m_features & EnterMovesOn) && isEnter(ke)
            && ke->modifiers() == Qt::NoModifier) {
            // Multi-line boxes are not counted as fields, so Enter still starts a new line in
            // them.
            const bool field = qobject_cast<QLineEdit*>(watched) || qobject_cast<QAbstractSpinBox*>(watched)
                || qobject_cast<QComboBox*>(watched);
            auto* cb = qobject_cast<QComboBox*>(watched);
            // While a combo box shows its list, Enter has to reach it to pick the entry, so the
            // focus does not move on.
            if (field && !(cb && cb->view() && cb->view()->isVisible())) {
                // Let the control see Enter first (its own key handlers), then move on.
                SendKeys(QStringLiteral("{TAB}"));
                return true;
            }
        }
        break;
    }
    case QEvent::FocusIn:
        if ((m_features & Highlight) && isTextBox(watched)) {
            auto* w = static_cast<QWidget*>(watched);
            HighlightTextBox(w);
            // A popup such as a context menu takes the focus and gives it back with the popup
            // reason. Selecting everything then would destroy the selection the user opened the
            // menu for. The queued call has w as its context, so Qt drops it if the widget is
            // deleted first.
            auto* fe = static_cast<QFocusEvent*>(event);
            if (fe->reason() != Qt::PopupFocusReason) {
                // Select after the control's own focus handling has run.
                QMetaObject::invokeMethod(w, [w] { SelectAllText(w); }, Qt::QueuedConnection);
                SelectAllText(w);
            }
        }
        break;
    case QEvent::FocusOut:
        if ((m_features & Highlight) && isTextBox(watched)) {
            // The box keeps its highlight while its own popup is open, since the user has not left
            // the field.
            auto* fe = static_cast<QFocusEvent*>(event);
            if (fe->reason() != Qt::PopupFocusReason)
                RestoreTextBoxColor(static_cast<QWidget*>(watched));
        }
        break;
    case QEvent::ChildAdded: {
        // Only the added child itself gets the filter. Widgets it already held when it was added
        // are not reached here and need adopt().
        auto* ce = static_cast<QChildEvent*>(event);
        if (ce->child()->isWidgetType())
            ce->child()->installEventFilter(this);
        break;
    }
    default:
        break;
    }
    // The base class returns false, so the widget still does its own focus and key handling after
    // the steps above.
    return QObject::eventFilter(watched, event);
}

} // namespace ui
