#include "support/widgets.h"

#include <QCheckBox>
#include <QPixmap>
#include <QRadioButton>

#include <algorithm>

namespace testsupport {

void typeInto(QWidget* control, const QString& text)
{
    if (!control)
        return;
    control->setFocus(Qt::OtherFocusReason);
    settle();
    QTest::keyClicks(control, text);
}

void pressKey(QWidget* control, Qt::Key key, Qt::KeyboardModifiers mods)
{
    if (control)
        QTest::keyClick(control, key, mods);
}

namespace {

// Where a person clicks the control: its centre, or for a check box or an
// option button stretched by its layout, the centre of its box and label
// (the empty rest of its width takes no click).
QPoint clickPoint(QWidget* control)
{
    QRect r = control->rect();
    if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control))
        r.setWidth(std::min(r.width(), control->sizeHint().width()));
    return r.center();
}

} // namespace

QWidget* shownAtCentre(QWidget* control)
{
    QWidget* top = control->window();
    const QPoint at = control->mapTo(top, clickPoint(control));
    QWidget* hit = top->childAt(at);
    return hit ? hit : top;
}

void click(QAbstractButton* button)
{
    if (button)
        button->click();
}

bool clickAtCentre(QWidget* control)
{
    if (!control) {
        ADD_FAILURE() << "no control to click";
        return false;
    }
    // A person sees the window laid out: its pending layouts (a tool bar
    // showing the buttons of actions just made visible) come first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const std::string name = control->objectName().toStdString();
    if (!control->isVisibleTo(control->window())) {
        ADD_FAILURE() << name << " is not shown: nobody can click it";
        return false;
    }
    QWidget* hit = shownAtCentre(control);
    if (hit != control && !control->isAncestorOf(hit)) {
        ADD_FAILURE() << name << " is covered by " << hit->metaObject()->className() << " " << hit->objectName().toStdString()
                      << ": a click at its centre reaches that instead";
        return false;
    }
    const QPoint at = hit->mapFrom(control, clickPoint(control));
    QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

bool activate(QWidget* window)
{
    if (!window)
        return false;
    QWidget* top = window->window();
    if (!top->isVisible())
        top->show();
    top->raise();
    top->activateWindow();
    // The offscreen platform answers the request with a focus event of the
    // window system, handled on the next rounds of the event loop.
    for (int round = 0; round < 10 && QApplication::activeWindow() != top; ++round) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    return QApplication::activeWindow() == top;
}

bool savePicture(QWidget* window, const QString& path)
{
    window->adjustSize();
    return window->grab().save(path, "PNG");
}

} // namespace testsupport
