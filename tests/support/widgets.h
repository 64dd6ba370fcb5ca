#pragma once
// Small helpers for window tests: find a control by name, type, press keys,
// click, and save a picture of a window.
#include <QAbstractButton>
#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

// The named control of a window; fails the test when there is none.
template <class T>
T* child(const QWidget* window, const QString& name)
{
    T* c = window->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << "no control " << name.toStdString() << " in " << window->objectName().toStdString();
    return c;
}

// Gives the control the focus and types the text key by key, as a user would.
void typeInto(QWidget* control, const QString& text);
void pressKey(QWidget* control, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Presses the button through QAbstractButton::click, wherever it stands.
void click(QAbstractButton* button);
// Clicks the control where a person clicks it: the press and release go to
// whatever the control's window shows at the control's centre (as the
// window's childAt finds it), so a control laid over it takes the click.
// Fails the test, and clicks nothing, when the control is hidden or another
// control covers its centre; returns whether the click reached the control.
// A check box or option button is clicked at the centre of its box and label.
bool clickAtCentre(QWidget* control);
// The control the window shows at the centre of `control` (itself, one of
// its own children, or whatever covers it).
QWidget* shownAtCentre(QWidget* control);
// Lets queued events run (focus changes, queued selections).
void settle();
// Shows the window and makes it the active one, as a person's click on it
// does: the platform's activation is an event, and the events run until it
// has come (never a wait on the clock). Returns whether the window is active.
bool activate(QWidget* window);
// Renders the window to a PNG file, to look at it as a person would.
bool savePicture(QWidget* window, const QString& path);

} // namespace testsupport
