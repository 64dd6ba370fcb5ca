#pragma once
// The styled command button of the program's entry windows. It behaves as a
// push button; being a class of its own lets a window tell these buttons
// from its plain ones (a set-up that disables every plain button leaves
// these as they are).
#include <QPushButton>

namespace controls {

class cpvButton : public QPushButton {
    Q_OBJECT
public:
    explicit cpvButton(QWidget* parent = nullptr);
};

} // namespace controls
