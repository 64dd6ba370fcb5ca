#pragma once
#include "ui/form.h"

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;

// The window of a requester: the three request windows and the user
// settings. Every window it opens is modal.
class mfrmRequestsForm : public ui::Form, public ui::DefaultInstance<mfrmRequestsForm> {
    Q_OBJECT
public:
    mfrmRequestsForm();

    QMenuBar* menuBar;
    QMenu* mnuTrans;
    QAction* mnuPurchReq;
    QAction* mnuRepReq;
    QAction* mnuTransReq;
    QAction* mnuSetting;
    QAction* mnuExit;
    QToolBar* Toolbar1;
    QStatusBar* StatusBar1;
    QLabel* Panel1;

    // The tool bar's command by button key; any other key does nothing.
    void Toolbar1_ButtonClick(const QString& key);
    void mnuSetting_Click();

protected:
    void Form_Load() override;
    // Escape leaves the window open: it is the requester's main window,
    // which only Exit (or its close box) ends.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void openRequestWindow(const QString& window, const QString& caption);
};
