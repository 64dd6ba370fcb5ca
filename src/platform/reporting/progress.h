#pragma once
// The progress indication of a long render: after about a second a progress
// window appears; meanwhile the program keeps repainting.
#include "reporting/render.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace reporting {

class RenderProgress {
public:
    explicit RenderProgress(const QString& label, QWidget* parent = nullptr);
    ~RenderProgress();
    RenderProgress(const RenderProgress&) = delete;
    RenderProgress& operator=(const RenderProgress&) = delete;

    ProgressFn callback();
    bool shown() const { return m_shown; }

    // How long a render runs before the window appears (tests set 0).
    static void setThreshold(int milliseconds);
    static int threshold();
    // How many progress windows have appeared in this run (tests).
    static int timesShown();

private:
    void step(int done, int total);
    QString m_label;
    QPointer<QWidget> m_parent;
    QElapsedTimer m_timer;
    QProgressDialog* m_dialog = nullptr;
    bool m_shown = false;
};

} // namespace reporting
