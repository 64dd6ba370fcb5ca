#pragma once
#include <QGuiApplication>

namespace ui {

// The hourglass while the program works: the wait cursor from construction
// until release() or the end of the scope. Constructed with `on` false it
// shows nothing (a short piece of work that wants no hourglass).
class Hourglass {
public:
    explicit Hourglass(bool on = true) : m_on(on)
    {
        if (m_on)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Hourglass() { release(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

    void release()
    {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on;
};

} // namespace ui
