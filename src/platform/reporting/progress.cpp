/*
 * Shows a progress window for a render that takes long. The function from callback() leads to
 * step(), which opens the window once the threshold has passed, updates it and processes events on
 * the calling thread. The threshold and the count of windows are shared by all instances.
 */
#include "reporting/progress.h"

#include <QApplication>
#include <QProgressDialog>

namespace reporting {

namespace {
int g_threshold = 1000;
int g_shown = 0;
} // namespace

void RenderProgress::setThreshold(int milliseconds) { g_threshold = milliseconds; }
int RenderProgress::threshold() { return g_threshold; }
int RenderProgress::timesShown() { return g_shown; }

RenderProgress::RenderProgress(const QString& label, QWidget* parent)
    : m_label(label), m_parent(parent)
{
    m_timer.start();
}

RenderProgress::~RenderProgress()
{
    delete m_dialog;
}

ProgressFn RenderProgress::callback()
{
    // The function holds `this`, so it must not be called after the object is gone.
    return [this](int done, int total) { step(done, total); };
}

void RenderProgress::step(int done, int total)
{
    if (!m_dialog && m_timer.elapsed() >= g_threshold) {
        m_dialog = new QProgressDialog(m_label, QString(), 0, 0, m_parent ? m_parent.data() : QApplication::activeWindow());
        m_dialog->setObjectName(QStringLiteral("ReportProgress"));
        m_dialog->setWindowTitle(QStringLiteral("RidovAdedu"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
        // Otherwise reaching the maximum would hide or reset the window while the render may still
        // be going on.
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->show();
        m_shown = true;
        ++g_shown;
    }
    if (m_dialog) {
        // A total of 0 leaves an empty range, which Qt shows as a busy indicator; 12 of 10 is
        // shown as 10.
        m_dialog->setMaximum(qMax(0, total));
        m_dialog->setValue(total > 0 ? qBound(0, done, total) : 0);
    }
    // Repaint and keep the window system answered; the user's clicks wait
    // until the report is ready.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace reporting
