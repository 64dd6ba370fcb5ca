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

// "Maintenance List": the maintenance schedules, one row per asset and
// number. New picks assets in the register browser; Edit re-schedules an
// open number; Post marks one asset done; Cancel cancels a whole number.
// One shared window, modeless.
class frmAMHeader : public ui::Form, public ui::DefaultInstance<frmAMHeader>, public maintenance::StatusList {
    Q_OBJECT
public:
    frmAMHeader();

    // Mode "1" open rows, "2" cancelled, "3" done; dates "mm/dd/yyyy" or empty.
    void Load_AssetMaintenance(const QString& mode, const QString& dateFrom, const QString& dateTo);
    void Ini_Grid();

    void Toolbar1_ButtonClick(const QString& key);
    void gridMaintenance_Click();
    void chkCancelled_Click();
    void chkDone_Click();
    void cmdCancelledSearch_Click();
    void cmdSearch_Click();

protected:
    void Form_Load() override;

private:
    void reloadOpen();
    // The refusal checks of Edit, Post and Cancel; true when refused.
    bool refused(const QString& key);
    void editSchedule();
    void changeStatus(bool post);
};
