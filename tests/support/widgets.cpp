#include "support/widgets.h"

#include <QPixmap>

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

void click(QAbstractButton* button)
{
    if (button)
        button->click();
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

bool savePicture(QWidget* window, const QString& path)
{
    window->adjustSize();
    return window->grab().save(path, "PNG");
}

} // namespace testsupport
