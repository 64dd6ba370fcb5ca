#pragma once
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class QMdiArea;
class QMdiSubWindow;

namespace ui {

class LaidOutState;

// A window of the program. Load runs once before the window is first shown
// (or when a caller calls ensureLoaded()); Unload runs when it closes. The
// object itself, and with it every public member, lives on after it closes.
//
// A window that lives between openings (its one shared object, see
// DefaultInstance) starts each opening as it was laid out: when it unloads,
// after Form_Unload, its controls are put back as its constructor left them
// (ui::LaidOutState) and so are the working values it declared with
// workingValues (its own members that hold for one opening: the document
// shown, the last choice, a file read). Its other public members are left as
// they are: they are what callers hand over and read back. Hiding a window
// (Hide) keeps everything.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Shows the window modally and returns when it closes.
    void showModal();
    // Shows the window without blocking; inside the MDI area when one is given.
    void showModeless(QMdiArea* mdi = nullptr);
    // Closes the window (asks Form_QueryUnload first). Returns false when refused.
    bool Unload();
    // Hides the window without unloading it.
    void Hide();

    bool isLoaded() const { return m_loaded; }
    void ensureLoaded();
    QMdiSubWindow* subWindow() const { return m_sub; }

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& c);

    // Takes the controls' present state as the one each opening starts from
    // (DefaultInstance calls it once the object is built).
    void keepLaidOutState();

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    // Return false to keep the window open.
    virtual bool Form_QueryUnload() { return true; }
    virtual void Form_Unload() {}

    // Declares members that hold for one opening only. Each is put back, with
    // the controls, to the value it has when the laid-out state is taken (the
    // end of construction), every time the window unloads. Call it in the
    // constructor, once for each member; a value that cannot be copied is
    // declared with the function that clears it.
    template <class... V>
    void workingValues(V&... values)
    {
        (declareWorking(values), ...);
    }
    void workingValue(std::function<void()> clear) { m_working.push_back({ {}, std::move(clear) }); }

    void done(int r) override;
    bool event(QEvent* e) override;

    // Marks a control that saves or posts, beside those the window layer
    // knows by name (see setReadOnlyRegister).
    void markSaving(QObject* control);

private:
    std::vector<QObject*> m_saving;
    void offerNoSave();
    bool m_loaded = false;
    bool m_unloading = false;
    QMdiSubWindow* m_sub = nullptr;
    std::unique_ptr<LaidOutState> m_laidOut;
    struct Working {
        std::function<void()> capture; // keeps the present value (empty: nothing to keep)
        std::function<void()> restore;
    };
    std::vector<Working> m_working;
    template <class V>
    void declareWorking(V& value)
    {
        auto kept = std::make_shared<V>(value);
        m_working.push_back({ [&value, kept] { *kept = value; }, [&value, kept] { value = *kept; } });
    }
    void runLoad();
    void unloaded();
};

// The register open can only be read (the log-on sets it, with its one
// notice): every window offers none of its saving controls. They are the
// buttons named cmdSave, cmdSave0..., cmdSavePrint and cmdPost, the actions
// keyed SAVE, POST and CANCEL (a document list's cancel of a document), and
// any a window marks with markSaving. Each opening disables them, and they
// stay disabled whatever the window's own code enables, while the register
// stays read only.
void setReadOnlyRegister(bool readOnly);
bool readOnlyRegister();
// The tip a saving control shows meanwhile.
const QString& readOnlyRegisterTip();
// Whether the window layer takes `control` for a saving control by its name.
bool savingByName(const QObject* control);

// Releases every window created through DefaultInstance (end of a test, end of a run).
void releaseAllDefaultInstances();
void registerDefaultInstance(void** slot, std::function<void()> deleter);

// Every window class that has one shared object, known from the start of the
// run whether or not its object exists yet.
struct SharedWindow {
    QString className;
    std::function<QWidget*()> instance; // creates the object on first use
    std::function<bool()> exists;
};
const std::vector<SharedWindow>& sharedWindows();
bool registerSharedWindow(SharedWindow w);

// The one shared object of a window class, created on first use, as a window
// whose public members survive between openings and whose controls start each
// opening as laid out.
template <class T>
class DefaultInstance {
public:
    static T& instance()
    {
        (void)s_listed;
        if (!slot()) {
            slot() = new T();
            if constexpr (std::is_base_of_v<Form, T>)
                slot()->keepLaidOutState();
            registerDefaultInstance(reinterpret_cast<void**>(&slot()), [] { release(); });
        }
        return *slot();
    }
    static bool exists() { return slot() != nullptr; }
    // Discards the object: the next use creates a new one.
    static void release()
    {
        T* p = slot();
        slot() = nullptr;
        delete p;
    }

private:
    static T*& slot()
    {
        static T* p = nullptr;
        return p;
    }
    static inline const bool s_listed = registerSharedWindow(
        { QString::fromLatin1(T::staticMetaObject.className()), [] { return static_cast<QWidget*>(&instance()); },
          [] { return exists(); } });
};

} // namespace ui
