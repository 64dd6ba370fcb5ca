/*
 * Records a window's controls as a list of routines, each of which puts part of the state back.
 * capture() empties the list, then adds the caption, the controls from the outside in, and last
 * the window's actions. captureWidget() adds one routine for what all widgets share and, for the
 * classes it knows, a second one for their content. restore() runs the list in that order and
 * leaves it unchanged, so it can run again. Except for those a LaidOutControl supplies, the
 * routines are wrapped by guarded(), which skips objects deleted since.
 */
#include "ui/laidout.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace ui {

namespace {

// Puts a check box or option button back without sending its signals; an
// option that was not chosen is cleared even inside an exclusive group.
void putChecked(QAbstractButton* b, bool on)
{
    if (b->isChecked() == on)
        return;
    const QSignalBlocker block(b);
    if (on) {
        b->setChecked(true);
        return;
    }
    // Qt ignores setChecked(false) on the checked button of an exclusive group, and likewise among
    // auto-exclusive siblings. Both kinds of exclusivity are therefore lifted for the one call and
    // put back as they were.
    QButtonGroup* group = b->group();
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = b->autoExclusive();
    if (groupExclusive)
        group->setExclusive(false);
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(autoExclusive);
    if (groupExclusive)
        group->setExclusive(true);
}

// A control of the window: not a window of its own, except its menus.
bool ownedControl(QWidget* w) { return !w->isWindow() || qobject_cast<QMenu*>(w); }

// Wraps a routine so that it can outlive its object: the QPointer turns null when the object is
// deleted, and the routine then does nothing. The object's own signals are blocked only while
// `put` runs, and the blocker then returns them to their earlier state.
template <class W, class F>
std::function<void()> guarded(W* w, F put)
{
    QPointer<W> p(w);
    return [p, put] {
        if (!p)
            return;
        const QSignalBlocker block(p.data());
        put(p.data());
    };
}

} // namespace

void LaidOutState::capture(QWidget* window)
{
    // A second capture replaces the first; the states are not stacked.
    m_restore.clear();
    m_captured = true;
    const QString caption = window->windowTitle();
    m_restore.push_back(guarded(window, [caption](QWidget* w) { w->setWindowTitle(caption); }));
    // Only direct children are taken here; captureWidget() descends from each of them.
    for (QObject* child : window->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && ownedControl(w))
            captureWidget(w);
    // findChildren searches the whole tree, so actions owned by nested menus or controls are
    // covered here and captureWidget() need not look for them.
    for (QAction* a : window->findChildren<QAction*>()) {
        const QString text = a->text();
        const bool enabled = a->isEnabled(), visible = a->isVisible(), checked = a->isChecked();
        m_restore.push_back(guarded(a, [=](QAction* x) {
            x->setText(text);
            x->setEnabled(enabled);
            x->setVisible(visible);
            if (x->isCheckable())
                x->setChecked(checked);
        }));
    }
}

void LaidOutState::restore() const
{
    // The order matters: a container gets its state back before its children, whose entries may
    // depend on it, as a stacked page's does.
    for (const auto& put : m_restore)
        put();
}

void LaidOutState::captureWidget(QWidget* w)
{
    // What every control has: enabled, explicitly hidden, font, colours.
    const bool disabled = w->testAttribute(Qt::WA_ForceDisabled);
    // A stacked page is shown and hidden by its stack's current index, a menu
    // when it pops up.
    const bool ownVisibility = !w->isWindow() && !qobject_cast<QStackedWidget*>(w->parentWidget());
    // Both marks are needed. A control that has not been shown yet carries the hidden mark without
    // anybody having hidden it; only together with the explicit mark does it count as hidden by
    // the program.
    const bool hidden = w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden);
    const bool ownFont = w->testAttribute(Qt::WA_SetFont);
    const bool ownPalette = w->testAttribute(Qt::WA_SetPalette);
    const QFont font = w->font();
    const QPalette palette = w->palette();
    const QString sheet = w->styleSheet();
    m_restore.push_back(guarded(w, [=](QWidget* x) {
        // Compares the control's own disabled mark, not isEnabled(), which is also false inside a
        // disabled parent. A box in a disabled frame is thus not disabled in its own right when
        // the state is put back.
        if (x->testAttribute(Qt::WA_ForceDisabled) != disabled)
            x->setEnabled(!disabled);
        if (ownVisibility) {
            const bool nowHidden =
                x->testAttribute(Qt::WA_WState_ExplicitShowHide) && x->testAttribute(Qt::WA_WState_Hidden);
            if (nowHidden != hidden)
                x->setVisible(!hidden);
        } else if (auto* stack = qobject_cast<QStackedWidget*>(x->parentWidget())) {
            // Put back after its stack (the walk takes parents first).
            x->setVisible(stack->currentWidget() == x);
        }
        // Setting a style sheet makes Qt polish the widget again, so an unchanged one is left
        // alone.
        if (x->styleSheet() != sheet)
            x->setStyleSheet(sheet);
        // A control without a font of its own at capture gets an empty QFont, which makes it
        // inherit again. Writing the captured font instead would pin it, and later changes of the
        // parent's font would no longer reach it. The palette below follows the same rule.
        if (ownFont)
            x->setFont(font);
        else if (x->testAttribute(Qt::WA_SetFont))
            x->setFont(QFont());
        if (ownPalette)
            x->setPalette(palette);
        else if (x->testAttribute(Qt::WA_SetPalette))
            x->setPalette(QPalette());
    }));

    // Cleared for controls whose inner widgets belong to their implementation, such as the edit
    // line inside a spin box; the content routine of the outer control covers those.
    bool walkChildren = true;
    // Tested before the Qt classes, so a control that implements the interface uses its own
    // capture even when it derives from one of them. Its routine is stored without guarded(), so
    // the implementer must handle deletion and signals in it.
    if (auto* own = dynamic_cast<LaidOutControl*>(w)) {
        // Its parts are walked too: a window may place a control of its own
        // over a grid.
        m_restore.push_back(own->captureLaidOut());
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const QString text = e->text(), placeholder = e->placeholderText();
        const bool readOnly = e->isReadOnly();
        const int maxLength = e->maxLength();
        m_restore.push_back(guarded(e, [=](QLineEdit* x) {
            // The length limit goes first because setText cuts to it: with a limit lowered to 5
            // since the capture, a text of 10 characters would come back as 5.
            x->setMaxLength(maxLength);
            x->setText(text);
            x->setPlaceholderText(placeholder);
            x->setReadOnly(readOnly);
        }));
        walkChildren = false;
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        const QString text = b->text();
        const bool checkable = b->isCheckable(), checked = b->isChecked();
        m_restore.push_back(guarded(b, [=](QAbstractButton* x) {
            x->setText(text);
            // Checkable comes before the tick, since a button that is not checkable ignores
            // setChecked.
            x->setCheckable(checkable);
            if (checkable)
                putChecked(x, checked);
        }));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        const QString text = l->text();
        const QPixmap picture = l->pixmap();
        // A label shows either a text or a picture, and setting one drops the other, so only the
        // one it had is put back.
        m_restore.push_back(guarded(l, [=](QLabel* x) {
            if (picture.isNull())
                x->setText(text);
            else
                x->setPixmap(picture);
        }));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        QList<std::pair<QString, QVariant>> items;
        for (int i = 0; i < c->count(); ++i)
            items.append({ c->itemText(i), c->itemData(i) });
        const int index = c->currentIndex();
        const bool editable = c->isEditable();
        const QString editText = c->currentText();
        m_restore.push_back(guarded(c, [=](QComboBox* x) {
            // Items come first, as adding to an empty box moves its index. The typed text comes
            // last, because choosing an index overwrites the edit line: with item "A" chosen and
            // "Ax" typed, the index writes "A" and setEditText then restores "Ax".
            x->clear();
            for (const auto& [text, data] : items)
                x->addItem(text, data);
            x->setEditable(editable);
            x->setCurrentIndex(index);
            if (editable)
                x->setEditText(editText);
        }));
        walkChildren = false;
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
        const QDateTime min = d->minimumDateTime(), max = d->maximumDateTime(), value = d->dateTime();
        const bool readOnly = d->isReadOnly();
        m_restore.push_back(guarded(d, [=](QDateTimeEdit* x) {
            // The range precedes the value, which would otherwise be held to the bounds in force
            // now. The spin boxes below do the same: 80 from a range of 0 to 100 would become 50
            // if the maximum had since dropped to 50.
            x->setDateTimeRange(min, max);
            x->setDateTime(value);
            x->setReadOnly(readOnly);
        }));
        walkChildren = false;
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
        const int min = s->minimum(), max = s->maximum(), value = s->value();
        m_restore.push_back(guarded(s, [=](QSpinBox* x) {
            x->setRange(min, max);
            x->setValue(value);
        }));
        walkChildren = false;
    } else if (auto* s = qobject_cast<QDoubleSpinBox*>(w)) {
        const double min = s->minimum(), max = s->maximum(), value = s->value();
        m_restore.push_back(guarded(s, [=](QDoubleSpinBox* x) {
            x->setRange(min, max);
            x->setValue(value);
        }));
        walkChildren = false;
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        // HTML keeps the formatting, which plain text would lose.
        const QString html = t->toHtml();
        const bool readOnly = t->isReadOnly();
        m_restore.push_back(guarded(t, [=](QTextEdit* x) {
            x->setHtml(html);
            x->setReadOnly(readOnly);
        }));
        walkChildren = false;
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
        const QString text = t->toPlainText();
        const bool readOnly = t->isReadOnly();
        m_restore.push_back(guarded(t, [=](QPlainTextEdit* x) {
            x->setPlainText(text);
            x->setReadOnly(readOnly);
        }));
        walkChildren = false;
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        // Copies of the items, which belong to no list and so survive the clear() below.
        QList<QListWidgetItem> items;
        for (int i = 0; i < list->count(); ++i)
            items.append(*list->item(i));
        const int row = list->currentRow();
        m_restore.push_back(guarded(list, [=](QListWidget* x) {
            x->clear();
            // The list widget owns what it is given and deletes it on clear(), so each restore
            // hands over fresh copies and keeps its own for the next time.
            for (const QListWidgetItem& item : items)
                x->addItem(new QListWidgetItem(item));
            x->setCurrentRow(row);
        }));
        walkChildren = false;
    } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        // clone() copies an item with its whole subtree. The shared pointers own these copies and
        // keep the routine copyable, as std::function requires.
        QList<std::shared_ptr<QTreeWidgetItem>> items;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            items.append(std::shared_ptr<QTreeWidgetItem>(tree->topLevelItem(i)->clone()));
        m_restore.push_back(guarded(tree, [=](QTreeWidget* x) {
            x->clear();
            for (const auto& item : items)
                x->addTopLevelItem(item->clone());
        }));
        walkChildren = false;
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        const int index = tabs->currentIndex();
        QList<std::pair<bool, bool>> pages;
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i) {
            pages.append({ tabs->isTabEnabled(i), tabs->isTabVisible(i) });
            texts.append(tabs->tabText(i));
        }
        m_restore.push_back(guarded(tabs, [=](QTabWidget* x) {
            // The settings are stored by position, so with pages added or removed they could land
            // on the wrong tabs; nothing is put back then.
            if (x->count() != pages.size())
                return;
            for (int i = 0; i < x->count(); ++i) {
                x->setTabEnabled(i, pages[i].first);
                x->setTabVisible(i, pages[i].second);
                x->setTabText(i, texts[i]);
            }
            // Last, because hiding or disabling the current tab makes Qt move to another one.
            x->setCurrentIndex(index);
        }));
    } else if (qobject_cast<QTabBar*>(w)) {
        // Its scroll buttons follow the tabs.
        walkChildren = false;
    } else if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
        const int index = stack->currentIndex();
        m_restore.push_back(guarded(stack, [=](QStackedWidget* x) {
            // Pages may have been removed since; an index past the end is skipped.
            if (index < x->count())
                x->setCurrentIndex(index);
        }));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        const QString title = g->title();
        const bool checkable = g->isCheckable(), checked = g->isChecked();
        m_restore.push_back(guarded(g, [=](QGroupBox* x) {
            x->setTitle(title);
            x->setCheckable(checkable);
            if (checkable)
                x->setChecked(checked);
        }));
    } else if (auto* bar = qobject_cast<QProgressBar*>(w)) {
        const int min = bar->minimum(), max = bar->maximum(), value = bar->value();
        m_restore.push_back(guarded(bar, [=](QProgressBar* x) {
            // The range comes first here too: a progress bar ignores a value outside its range.
            x->setRange(min, max);
            x->setValue(value);
        }));
    }
    if (!walkChildren)
        return;
    // Runs after the control's own routines are stored, which is what puts parents before children
    // in the list. Dialogs and other separate windows parented here are passed over, menus are
    // not.
    for (QObject* child : w->children())
        if (auto* cw = qobject_cast<QWidget*>(child); cw && ownedControl(cw))
            captureWidget(cw);
}

} // namespace ui
