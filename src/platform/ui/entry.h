#pragma once
#include <QObject>

class QEvent;
class QWidget;

namespace ui {

// The entry behaviour of the program's entry windows: Enter moves to the next
// field, a text box selects its whole text and turns light yellow when it gets
// the focus and takes the window colour again when it loses it, and an
// apostrophe typed anywhere in the window becomes a backtick.
class EntryBehaviour : public QObject {
    Q_OBJECT
public:
    enum Feature { EnterMovesOn = 1, Highlight = 2, ApostropheToBacktick = 4, All = 7 };
    // Installs the filter on the window and on every child it has now.
    static EntryBehaviour* install(QWidget* window, int features = All);
    // Adds children created after install().
    void adopt(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EntryBehaviour(QWidget* window, int features);
    int m_features;
};

// True for Return or Enter (the main keyboard's or the keypad's), by key code.
bool isEnterKey(int key);
// True for a key press of Return or Enter (either modifier state).
bool isEnter(const QEvent* e);

// A text box takes at most `length` characters (its column's length): a line
// box through its own limit, a multi-line box by cutting what goes beyond,
// an editable combo box through its line. 0 leaves the box unlimited.
void limitText(QWidget* textBox, int length);

// The shared text-box helpers.
void SelectAllText(QWidget* textBox);
void HighlightTextBox(QWidget* textBox);
void RestoreTextBoxColor(QWidget* textBox);

} // namespace ui
