/*
 * Shows blinking notices as child windows, one per mode, held in a map keyed by mode. An opener
 * call finds or creates the window, sets its mode, shows it and then places it; the mode has to be
 * set before Form_Load, which picks the text and the timer from it. Timer ticks change only the
 * banner, while a click on the text arrives through an event filter and opens the list for the
 * mode. The map holds guarded pointers, so a window destroyed elsewhere reads as null and is made
 * anew on the next request.
 */
#include "shell/frmAlarm.h"

#include "foundation/openers.h"
#include "maintenance/maintenance_access.h"
#include "shell/frmMaintenanceList.h"
#include "ui/failure.h"
#include "ui/form.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kMaintenance = QStringLiteral("MAINTENANCE");
const QString kWarranty = QStringLiteral("WARRANTYEND");

// Folds every mode but the two known ones into the null key, so they share one map entry.
QString windowKey(const QString& mode) { return mode == kMaintenance || mode == kWarranty ? mode : QString(); }

QHash<QString, QPointer<frmAlarm>>& windows()
{
    static QHash<QString, QPointer<frmAlarm>> w;
    return w;
}

// Non-null while alert windows exist.
void*& liveMarker()
{
    static void* m = nullptr;
    return m;
}

// The main window's start-up checks set the mode and show the notice, not modal.
openers::Registrar opener(QStringLiteral("frmAlarm"), [](const QVariantMap& args) {
    const QString mode = args.value(QStringLiteral("alertName")).toString();
    frmAlarm& f = frmAlarm::forMode(mode);
    f.alertName(mode);
    f.showModeless(openers::mdiArea());
    // Placed once its child window exists: the child window is what moves.
    f.place();
});

void colourText(QLabel* label, const QColor& c)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

} // namespace

frmAlarm& frmAlarm::forMode(const QString& mode)
{
    // The reference points into the map itself, so assigning to it stores the window. Nothing may
    // be inserted into windows() while it is in use.
    QPointer<frmAlarm>& slot = windows()[windowKey(mode)];
    if (!slot) {
        slot = new frmAlarm();
        slot->keepLaidOutState();
        // Released with the program's shared windows.
        if (!liveMarker()) {
            // The marker takes its own address as a non-null value, so windows of further modes
            // skip the registration. releaseAll sets it back to null, and the next window created
            // registers again.
            liveMarker() = &liveMarker();
            ui::registerDefaultInstance(&liveMarker(), [] { frmAlarm::releaseAll(); });
        }
    }
    return *slot;
}

// Uses value() because operator[] would add an entry just for asking.
bool frmAlarm::exists(const QString& mode) { return !windows().value(windowKey(mode)).isNull(); }

void frmAlarm::releaseAll()
{
    // Entries may already be null, which delete accepts. The map is cleared only after the loop,
    // so it does not change while being walked.
    for (auto& w : windows())
        delete w.data();
    windows().clear();
    liveMarker() = nullptr;
}

frmAlarm::frmAlarm()
{
    setObjectName(QStringLiteral("frmAlarm"));
    setCaption(QStringLiteral(" "));
    RA_NAMED(Frame1, QFrame, this)->setFrameShape(QFrame::StyledPanel);
    RA_NAMED(lblAttention1, QLabel, Frame1)->setAlignment(Qt::AlignCenter);
    colourText(lblAttention1, QColor(255, 0, 0)); // &HFF&
    RA_NAMED(lblNotice, QLabel, Frame1)->setWordWrap(true);
    lblNotice->setAlignment(Qt::AlignCenter);
    lblNotice->setFont(QFont(QStringLiteral("Arial"), 10));
    lblNotice->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so its mouse events are watched instead.
    lblNotice->installEventFilter(this);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    tmrWarranty = new QTimer(this);
    tmrWarranty->setObjectName(QStringLiteral("tmrWarranty"));
    connect(Timer2, &QTimer::timeout, this, &frmAlarm::Timer2_Timer);
    connect(tmrWarranty, &QTimer::timeout, this, &frmAlarm::tmrWarranty_Timer);

    auto* inner = new QVBoxLayout(Frame1);
    inner->addWidget(lblAttention1);
    inner->addWidget(lblNotice, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Frame1);
    setFixedSize(420, 150);
}

void frmAlarm::place()
{
    QMdiArea* area = openers::mdiArea();
    if (!area || !subWindow())
        return;
    QWidget* placed = subWindow();
    // At 15 twips to the pixel the left gap is about 6 pixels and the bottom gap about 133. In a
    // main window 900 high, a notice 180 high gets y = 900 - (180 + 133) = 587; a second one that
    // would overlap it moves up to 587 - 180 = 407.
    const int x = ui::twipsToPixelsX(100);
    // Measured on the main window, whose size stands before its child-window
    // area has been laid out.
    int y = area->window()->height() - (placed->height() + ui::twipsToPixelsY(2000));
    // Another notice already there: this one goes above it.
    for (const QPointer<frmAlarm>& other : windows())
        if (other && other != this && other->isLoaded() && other->subWindow() && !other->subWindow()->isHidden()
            && other->subWindow()->geometry().intersects(QRect(x, qMax(0, y), placed->width(), placed->height())))
            y = other->subWindow()->y() - placed->height();
    // Keeps the top edge inside the area when the main window is too low for the notice.
    placed->move(x, qMax(0, y));
}

void frmAlarm::Form_Load()
{
    if (m_alert == kMaintenance) {
        // Applies to the first tick only; blink then sets 900 ms.
        Timer2->setInterval(500);
        Timer2->start();
        lblNotice->setText(QStringLiteral(
            "There is a Pending Equipment Assigned for Maintenance today. Click Here to Check the Equipment."));
    } else if (m_alert == kWarranty) {
        tmrWarranty->setInterval(500);
        tmrWarranty->start();
        lblNotice->setText(QStringLiteral(
            "There are items that will end their warranty next month. Click Here to Check the Equipment."));
    }
}

void frmAlarm::blink(QTimer* timer, int& phase)
{
    // The phase runs 1, 2, 3, 0, so the banner starts black and turns green on every even phase.
    // It is passed by reference because each timer keeps its own count.
    phase = (phase + 1) % 4;
    timer->setInterval(900);
    lblAttention1->setText(QStringLiteral(":: ATTENTION ::"));
    QFont f(QStringLiteral("Arial"), 24);
    f.setBold(true);
    lblAttention1->setFont(f);
    colourText(lblAttention1, phase % 2 == 0 ? QColor(0, 128, 0) : QColor(0, 0, 0)); // &H8000& or black
}

void frmAlarm::Timer2_Timer() { blink(Timer2, m_phaseMaintenance); }

void frmAlarm::tmrWarranty_Timer() { blink(tmrWarranty, m_phaseWarranty); }

void frmAlarm::lblNotice_Click()
{
    // This runs inside Qt event handling, which exceptions must not pass through, so failures end
    // in a message here.
    try {
        if (m_alert == kMaintenance) {
            // The maintenance list is the maintenance work's, as on every other path.
            if (maintenance::mayOpen(maintenance::kMaintenanceAccess))
                frmMaintenanceList::showList();
        } else if (m_alert == kWarranty) {
            if (!openers::open(QStringLiteral("frmAssetManager"),
                               { { QStringLiteral("ModeForm"), kWarranty }, { openers::kModal, false } }))
                ui::MsgBox(QStringLiteral("Fixed Asset Items Manager is not available yet."), ui::vbInformation,
                           QStringLiteral("Message"));
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

bool frmAlarm::eventFilter(QObject* watched, QEvent* event)
{
    // The release of any mouse button counts as a click. The event still goes on to the base
    // class.
    if (watched == lblNotice && event->type() == QEvent::MouseButtonRelease)
        lblNotice_Click();
    return ui::Form::eventFilter(watched, event);
}
