#pragma once
class QKeyEvent;
class QWidget;

// Keys shared by the look-up and search windows.
namespace lookups {

// A typed character enters the search box in upper case: a key whose text
// has small letters is sent to the box again in capitals. True when the key
// was replaced (the filter then swallows the original).
bool typeInUpperCase(QWidget* box, const QKeyEvent* key);

// Enter on a button of the window presses it. True when the key was Enter.
bool enterPressesFocusedButton(const QWidget* window, const QKeyEvent* key);

} // namespace lookups
