#include "ui/keystate.h"

#include "ui/seam.h"

#include <QApplication>
#include <QKeyEvent>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace ui {

namespace {

#ifndef Q_OS_WIN
// Qt has no portable query of the lock keys. Elsewhere than on Windows the
// state is inferred from the letters typed: a letter whose case disagrees
// with the Shift key means Caps Lock is on.
class CapsLockWatcher : public QObject {
public:
    bool on = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_CapsLock) {
                on = !on;
            } else if (k->text().size() == 1 && k->text().at(0).isLetter()
                       && k->text().at(0).toLower() != k->text().at(0).toUpper()) {
                const bool upper = k->text().at(0).isUpper();
                const bool shift = k->modifiers() & Qt::ShiftModifier;
                on = upper != shift;
            }
        }
        return QObject::eventFilter(o, e);
    }
};

CapsLockWatcher* watcher()
{
    static CapsLockWatcher* w = nullptr;
    if (!w && qApp) {
        w = new CapsLockWatcher;
        w->setParent(qApp);
        qApp->installEventFilter(w);
    }
    return w;
}
#endif

} // namespace

bool CapsLockOn()
{
    if (seam::enabled())
        return seam::capsLock().value_or(false);
#ifdef Q_OS_WIN
    return (::GetKeyState(VK_CAPITAL) & 1) != 0;
#else
    const CapsLockWatcher* w = watcher();
    return w && w->on;
#endif
}

} // namespace ui
