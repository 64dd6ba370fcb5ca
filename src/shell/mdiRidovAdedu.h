#pragma once
#include "ui/form.h"

#include <QMainWindow>

class QLabel;
class QMdiArea;
class QStatusBar;
class QTimer;
class QToolBar;

// The main window of every user who is not a requester: the frame of the
// child windows, with the status bar, the polling timers and the tool bar.
class mdiRidovAdedu : public QMainWindow, public ui::DefaultInstance<mdiRidovAdedu> {
    Q_OBJECT
public:
    mdiRidovAdedu();
    ~mdiRidovAdedu() override;

    // Loads the window (once) and shows it.
    void showWindow();
    bool isLoaded() const { return m_loaded; }
    // True while the main window stands open.
    static bool isOpen();

    // Keeps the user whose access rights the user-settings window saved last.
    void PubUser(const QString& userId) { m_pubUser = userId; }
    const QString& pubUserId() const { return m_pubUser; }

    // Applies the program settings, then the user's access codes.
    void ProgramSetting();
    void SetUserAccess();

    QString caption() const { return windowTitle(); }
    QString panelText(int panel) const;

    QMdiArea* MDIClient;
    QStatusBar* StatusBar1;
    QLabel* Panel1;
    QLabel* Panel2;
    QTimer* tmrCheckRIV;
    QTimer* Timer1;
    QTimer* Timer2;
    QToolBar* Toolbar1;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_loaded = false;
    QString m_pubUser;

    void Form_Load();
    void Form_Unload();
    void CheckMaintenanceDue();
    void CheckWarrantyEnd();
};
