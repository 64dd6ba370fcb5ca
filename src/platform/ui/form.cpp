/*
 * Runs the life of a window: load once, show, ask before closing, unload, and put the controls
 * back for the next opening. Both ways of showing go through runLoad, and both ways of closing,
 * Unload and done, end in unloaded; m_loaded and m_unloading keep nested calls from repeating a
 * step. The file also holds the run-wide lists of shared windows and the read-only flag, which
 * runLoad applies to the saving controls after each load.
 */
#include "ui/form.h"

#include "ui/laidout.h"
#include "ui/seam.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace ui {

namespace {
// Holds the address of the instance pointer, not the object, so an instance released in the
// meantime shows up as null.
struct Slot {
    void** slot;
    std::function<void()> deleter;
};
QList<Slot>& instanceSlots()
{
    static QList<Slot> s;
    return s;
}
} // namespace

void registerDefaultInstance(void** slot, std::function<void()> deleter)
{
    instanceSlots().append({ slot, std::move(deleter) });
}

namespace {
std::vector<SharedWindow>& sharedList()
{
    // Built on first use, because registerSharedWindow is called from static initialisers of other
    // files, whose order is not fixed. A plain global might not be constructed yet.
    static std::vector<SharedWindow> s;
    return s;
}
} // namespace

bool registerSharedWindow(SharedWindow w)
{
    sharedList().push_back(std::move(w));
    return true;
}

const std::vector<SharedWindow>& sharedWindows() { return sharedList(); }

void releaseAllDefaultInstances()
{
    // The loop works on a copy and the list is emptied first, so a window created by a destructor
    // registers anew without disturbing it. Later windows go before earlier ones. A window
    // released and created again is listed twice with the same slot; the second entry finds null
    // and is skipped.
    QList<Slot> all = instanceSlots();
    instanceSlots().clear();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (*it->slot)
            it->deleter();
}

namespace {
bool& readOnlyFlag()
{
    static bool readOnly = false;
    return readOnly;
}

// Keeps a saving widget disabled while the register is read only, whatever
// its window enables.
class KeptDisabled : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Disabling the widget raises another EnabledChange, which finds it already disabled and
        // ends there. The filter returns false, so the widget still handles the event itself.
        if (e->type() == QEvent::EnabledChange && readOnlyFlag()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isEnabled())
                w->setEnabled(false);
        }
        return false;
    }
};
KeptDisabled& keptDisabled()
{
    // Never deleted, so it is still there for widgets destroyed late in the shutdown.
    static KeptDisabled* filter = new KeptDisabled;
    return *filter;
}
} // namespace

void setReadOnlyRegister(bool readOnly) { readOnlyFlag() = readOnly; }

bool readOnlyRegister() { return readOnlyFlag(); }

const QString& readOnlyRegisterTip()
{
    static const QString tip = QStringLiteral("The register can only be read: nothing can be saved.");
    return tip;
}

bool savingByName(const QObject* control)
{
    if (const auto* a = qobject_cast<const QAction*>(control)) {
        // The action's data is its key, and the object name stands in when the data is empty.
        const QString key = a->data().toString().isEmpty() ? a->objectName() : a->data().toString();
        return key == QLatin1String("SAVE") || key == QLatin1String("POST") || key == QLatin1String("CANCEL");
    }
    if (!qobject_cast<const QAbstractButton*>(control))
        return false;
    // The anchors demand the whole name: cmdSave and cmdSave12 match, cmdSaveAs does not.
    static const QRegularExpression names(QStringLiteral("^cmd(Save\\d*|SavePrint|Post)$"));
    return names.match(control->objectName()).hasMatch();
}

Form::Form(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

Form::~Form()
{
    m_laidOut.reset();
    if (m_sub) {
        // The subwindow is the form's parent. Deleting it with the form still inside would delete
        // the form again in the middle of its own destructor.
        m_sub->setWidget(nullptr);
        delete m_sub;
    }
}

void Form::setCaption(const QString& c)
{
    setWindowTitle(c);
    if (m_sub)
        m_sub->setWindowTitle(c);
}

void Form::keepLaidOutState()
{
    m_laidOut = std::make_unique<LaidOutState>();
    m_laidOut->capture(this);
    for (Working& w : m_working)
        if (w.capture)
            w.capture();
}

void Form::unloaded()
{
    // Without a captured state nothing is put back, not even the working values. They follow the
    // controls so that whatever a control's change handler writes into them during the restore is
    // overwritten.
    if (!m_laidOut)
        return;
    m_laidOut->restore();
    for (Working& w : m_working)
        w.restore();
}

void Form::runLoad()
{
    if (m_loaded)
        return;
    // Set before Form_Load, so a load that calls ensureLoaded() does not start over. A load that
    // closes the window clears the flag again, and the saving controls are then left alone.
    m_loaded = true;
    Form_Load();
    if (m_loaded)
        offerNoSave();
}

void Form::markSaving(QObject* control) { m_saving.push_back(control); }

void Form::offerNoSave()
{
    if (!readOnlyFlag())
        return;
    // A control that is both marked and known by name lands in this copy twice; the property set
    // on the first pass makes the second a plain disable.
    std::vector<QObject*> controls = m_saving;
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (savingByName(b))
            controls.push_back(b);
    for (QAction* a : findChildren<QAction*>())
        if (savingByName(a))
            controls.push_back(a);
    for (QObject* o : controls) {
        // The property lasts as long as the control, so later openings only disable it again.
        // Without it each opening would connect one more handler to the same action.
        if (o->property("ra_keptDisabled").toBool()) {
            if (auto* w = qobject_cast<QWidget*>(o))
                w->setEnabled(false);
            else if (auto* a = qobject_cast<QAction*>(o))
                a->setEnabled(false);
            continue;
        }
        o->setProperty("ra_keptDisabled", true);
        if (auto* w = qobject_cast<QWidget*>(o)) {
            w->setToolTip(readOnlyRegisterTip());
            w->installEventFilter(&keptDisabled());
            w->setEnabled(false);
        } else if (auto* a = qobject_cast<QAction*>(o)) {
            a->setToolTip(readOnlyRegisterTip());
            // An action is no widget and gets no EnabledChange event, so its changed signal does
            // the filter's work. Disabling it emits changed once more, and the isEnabled test
            // stops that round.
            QObject::connect(a, &QAction::changed, a, [a] {
                if (readOnlyFlag() && a->isEnabled())
                    a->setEnabled(false);
            });
            a->setEnabled(false);
        }
    }
}

void Form::ensureLoaded() { runLoad(); }

void Form::showModal()
{
    // A form shown earlier in the MDI area still sits in its subwindow. It is taken out and made a
    // top-level window again, so that it can run as a modal dialog.
    if (m_sub) {
        m_sub->setWidget(nullptr);
        delete m_sub;
        m_sub = nullptr;
        setParent(nullptr, windowFlags());
    }
    runLoad();
    if (!m_loaded) // Load closed the window
        return;
    setWindowModality(Qt::ApplicationModal);
    if (seam::enabled()) {
        seam::noteModal(this);
        auto handler = seam::takeModalHandler(this);
        // The timer fires inside the event loop that exec() starts below, so the handler meets the
        // window already shown. It may close or delete the form, hence the guarded pointer and the
        // second test before done().
        QPointer<Form> self(this);
        QTimer::singleShot(0, this, [self, handler] {
            if (!self)
                return;
            if (handler)
                handler(self);
            if (self && self->isVisible())
                self->done(QDialog::Rejected);
        });
    }
    exec();
}

void Form::showModeless(QMdiArea* mdi)
{
    runLoad();
    if (!m_loaded)
        return;
    if (mdi) {
        if (!m_sub) {
            m_sub = mdi->addSubWindow(this);
            // The subwindow is kept for later openings. Deleted on close, it would take the form
            // inside with it and leave m_sub dangling.
            m_sub->setAttribute(Qt::WA_DeleteOnClose, false);
            m_sub->setWindowTitle(windowTitle());
            connect(m_sub, &QMdiSubWindow::aboutToActivate, this, [this] { Form_Activate(); });
        }
        m_sub->show();
        show();
        mdi->setActiveSubWindow(m_sub);
    } else {
        show();
        raise();
        activateWindow();
    }
}

bool Form::Unload()
{
    // A window neither visible nor loaded has nothing to close, which counts as success. One that
    // is hidden but still loaded goes on and is unloaded.
    if (!isVisible() && !m_loaded)
        return true;
    if (!m_unloading && !Form_QueryUnload())
        return false;
    m_unloading = true;
    const bool wasLoaded = m_loaded;
    if (m_loaded) {
        // Cleared before Form_Unload, so an Unload called from inside it does not run Form_Unload
        // a second time.
        m_loaded = false;
        Form_Unload();
    }
    if (isVisible())
        QDialog::done(QDialog::Rejected);
    if (m_sub)
        m_sub->hide();
    // Put back last, once Form_Unload has had its chance to read the controls and the window is
    // off the screen. m_loaded is already false here, hence the copy taken before.
    if (wasLoaded)
        unloaded();
    m_unloading = false;
    return true;
}

// m_loaded stays set, so the next showing does not run Form_Load again.
void Form::Hide()
{
    hide();
    if (m_sub)
        m_sub->hide();
}

// QDialog's accept, reject and close event all end here, so Escape and the close box ask
// Form_QueryUnload as well. A refusal returns before anything has changed.
void Form::done(int r)
{
    if (m_unloading) {
        QDialog::done(r);
        return;
    }
    if (!Form_QueryUnload())
        return;
    m_unloading = true;
    const bool wasLoaded = m_loaded;
    if (m_loaded) {
        m_loaded = false;
        Form_Unload();
    }
    QDialog::done(r);
    if (m_sub)
        m_sub->hide();
    if (wasLoaded)
        unloaded();
    m_unloading = false;
}

bool Form::event(QEvent* e)
{
    // Inside the MDI area the subwindow's aboutToActivate signal calls Form_Activate, so the
    // window event counts only for a form standing on its own.
    if (e->type() == QEvent::WindowActivate && !m_sub)
        Form_Activate();
    return QDialog::event(e);
}

} // namespace ui
