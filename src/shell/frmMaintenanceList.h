#pragma once
#include "ui/form.h"

#include <QVector>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace controls {
class DTPicker;
class FlexGrid;
} // namespace controls

// "Asset Maintenance List": the maintenance schedules due on the log-on day,
// marked by status colour, with the details of one entry on double-click.
// It only reads.
class frmMaintenanceList : public ui::Form, public ui::DefaultInstance<frmMaintenanceList> {
    Q_OBJECT
public:
    frmMaintenanceList();
    // Shows the list modally, with freshly read rows.
    static void showList();

    void Ini_Grid();
    void Load_CheckMaintenanceDate();
    void gridMaintenance_DblClick();

    controls::FlexGrid* gridMaintenance;
    QLabel* lblHint;
    QFrame* frDetail;
    QLabel* lblHeading;
    QGroupBox* fraMaintenance;
    QGroupBox* fraAsset;
    QVector<QRadioButton*> optSequence;
    QLineEdit* txtAMNum;
    controls::DTPicker* dtpick1;
    QLineEdit* txtRemarks;
    QLineEdit* txtNumDays;
    QLineEdit* txtPropNum;
    QLineEdit* txtCANum;
    QLineEdit* txtItemCode;
    QLineEdit* txtItemDesc;
    QLineEdit* txtDept;
    QLineEdit* txtAcqDate;
    QLineEdit* txtquantity;
    QPushButton* cmdClose;

protected:
    void Form_Load() override;

private:
    void setRowHeights();
    void clearMarkers();
};
