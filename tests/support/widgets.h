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
void click(QAbstractButton* button);
// Lets queued events run (focus changes, queued selections).
void settle();
// Renders the window to a PNG file, to look at it as a person would.
bool savePicture(QWidget* window, const QString& path);

} // namespace testsupport
