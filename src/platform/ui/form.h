#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QMdiArea;
class QMdiSubWindow;

namespace ui {

// A window of the program. Load runs once before the window is first shown
// (or when a caller calls ensureLoaded()); Unload runs when it closes. The
// object itself, and with it every public member, lives on after it closes.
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

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    // Return false to keep the window open.
    virtual bool Form_QueryUnload() { return true; }
    virtual void Form_Unload() {}

    void done(int r) override;
    bool event(QEvent* e) override;

private:
    bool m_loaded = false;
    bool m_unloading = false;
    QMdiSubWindow* m_sub = nullptr;
    void runLoad();
};

// Releases every window created through DefaultInstance (end of a test, end of a run).
void releaseAllDefaultInstances();
void registerDefaultInstance(void** slot, std::function<void()> deleter);

// The one shared object of a window class, created on first use, as a window
// whose public members survive between openings.
template <class T>
class DefaultInstance {
public:
    static T& instance()
    {
        if (!slot()) {
            slot() = new T();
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
};

} // namespace ui
