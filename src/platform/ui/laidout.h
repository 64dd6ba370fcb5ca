#pragma once
#include <QPointer>
#include <functional>
#include <vector>

class QObject;
class QWidget;

namespace ui {

// A control whose state is more than the properties of its widget class (a
// grid's cells and column widths, a list's items) takes and puts back its
// own state. The control's child widgets are its own and are not walked.
class LaidOutControl {
public:
    virtual ~LaidOutControl() = default;
    // The control's state now, as a routine that puts it back.
    virtual std::function<void()> captureLaidOut() = 0;
};

// The state of a window's controls as they were laid out: texts, ticks,
// choices and items, enabled and explicitly hidden controls, fonts, colours
// and style sheets, tab pages, the window's actions and its caption. Taken
// once, put back as often as needed; controls created later are left alone,
// controls deleted meanwhile are skipped. Putting back sends no signals of the
// controls, so no handler of the window runs.
class LaidOutState {
public:
    void capture(QWidget* window);
    void restore() const;
    bool captured() const { return m_captured; }

private:
    bool m_captured = false;
    std::vector<std::function<void()>> m_restore;
    void captureWidget(QWidget* w);
};

} // namespace ui
