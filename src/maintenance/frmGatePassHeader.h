#pragma once
#include "maintenance/maintenance_window.h"
#include "ui/form.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QToolBar;
namespace controls {
class DTPicker;
class FlexGrid;
} // namespace controls

// "Gate Pass Request List": the gate passes; New picks assets in the
// register browser (the list closes first), Edit opens a pass's return date
// and remarks, Post marks it returned, Cancel cancels it, Print prints it.
// Modal; every opening starts afresh.
class frmGatePassHeader : public ui::Form, public ui::DefaultInstance<frmGatePassHeader>, public maintenance::StatusList {
    Q_OBJECT
public:
    frmGatePassHeader();
    static void showList();

    QGroupBox* Frame5;
    // "1" open passes, "2" cancelled, "3" returned (by the date pickers).
    void Load_GatePass(const QString& mode);

    void Toolbar1_ButtonClick(const QString& key);
    void gridMaintenance_Click();
    void chkCancelled_Click();
    void chkDone_Click();

protected:
    void Form_Load() override;

private:
    void prepareGrid();
    void changeStatus(bool post);
};
