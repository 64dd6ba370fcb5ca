#pragma once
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
class frmAMHeader : public ui::Form, public ui::DefaultInstance<frmAMHeader> {
    Q_OBJECT
public:
    frmAMHeader();

    QCheckBox* chkCancelled;
    QCheckBox* chkDone;
    QGroupBox* fraCancelled;
    QGroupBox* fraDone;
    controls::DTPicker* dtCDate1;
    controls::DTPicker* dtCDate2;
    controls::DTPicker* dtDDate1;
    controls::DTPicker* dtDDate2;
    QPushButton* cmdCancelledSearch;
    QPushButton* cmdSearch;
    controls::FlexGrid* gridMaintenance;
    QToolBar* Toolbar1;

    QAction* button(const QString& key) const;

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
    void ClearRowMarkers();
    void reloadOpen();
    // The refusal checks of Edit, Post and Cancel; true when refused.
    bool refused(const QString& key);
    void editSchedule();
    void changeStatus(bool post);
};
