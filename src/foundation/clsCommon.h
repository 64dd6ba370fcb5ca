#pragma once
#include <QString>

class QWidget;

// Keyboard functions shared through one object (gCommon()).
class clsCommon {
public:
    // Sends the key text to the focused control; "{TAB}" moves to the next field.
    void Sendkeys(const QString& keys, bool wait = false);
    void SelectAllText(QWidget* textBox);
};
