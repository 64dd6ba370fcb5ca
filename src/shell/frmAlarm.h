#pragma once
#include "ui/form.h"

#include <QString>

class QFrame;
class QLabel;
class QTimer;

// The start-up notice of the main window: maintenance due today
// ("MAINTENANCE") or warranties ending soon ("WARRANTYEND"). It sits near the
// main window's lower left corner, blinks its ":: ATTENTION ::" banner and
// opens the matching list when its text is clicked. Each mode has its own
// window, so that notice, blinking and click always agree.
class frmAlarm : public ui::Form {
    Q_OBJECT
public:
    // The window of a mode, created on first use; every other mode shares one
    // window that shows nothing.
    static frmAlarm& forMode(const QString& mode);
    static bool exists(const QString& mode);
    // Discards every alert window.
    static void releaseAll();

    void alertName(const QString& mode) { m_alert = mode; }
    // Places the shown notice near the lower left corner of the main window's
    // frame, above another notice standing there.
    void place();
    QString Alert() const { return m_alert; }

    // The tick handlers of the two blink timers, and the click on the notice.
    void Timer2_Timer();
    void tmrWarranty_Timer();
    void lblNotice_Click();

    QFrame* Frame1;
    QLabel* lblAttention1;
    QLabel* lblNotice;
    QTimer* Timer2;
    QTimer* tmrWarranty;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmAlarm();
    QString m_alert;
    int m_phaseMaintenance = 0;
    int m_phaseWarranty = 0;
    void blink(QTimer* timer, int& phase);
};
