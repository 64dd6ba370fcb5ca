#pragma once
// Posts the repair of one registered asset, in house (a department repairs
// it) or outside on a job order (a supplier repairs it), prints the repair
// form, and shows the asset's repair history, from which a repair is
// reprinted and the whole history printed.
#include "assets/movements/movements_data.h"
#include "ui/form.h"

#include <QString>
#include <array>

namespace controls { class DTPicker; class FlexGrid; }
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmAssetRepair : public ui::Form, public ui::DefaultInstance<frmAssetRepair> {
    Q_OBJECT
public:
    explicit frmAssetRepair(QWidget* parent = nullptr);

    QString FormType, propNum, DeptId, EmpID, dept, Emp, Remarks, Serial, ItemName;
    bool CanRepair = true;

    QLabel* lblPropNum = nullptr;
    QLineEdit* txtSourceDepartmentID = nullptr;
    QLineEdit* txtSourceDepartment = nullptr;
    QLineEdit* txtSourceEmpID = nullptr;
    QLineEdit* txtSourceEmp = nullptr;
    QPushButton* cmdSourceDepartment = nullptr;
    QPushButton* cmdSourceEmp = nullptr;
    QGroupBox* FraRepairDetailsEntry = nullptr;
    controls::DTPicker* dtTransferDate = nullptr;
    QLineEdit* txtSerial = nullptr;
    QLineEdit* txtReason = nullptr;
    QLineEdit* txtRemarks = nullptr;
    std::array<QRadioButton*, 2> optRepairType{};
    QLabel* Label6 = nullptr;
    QLineEdit* txtReceivingDepartmentID = nullptr;
    QLineEdit* txtReceivingDepartment = nullptr;
    QPushButton* cmdReceivingDepartment = nullptr;
    QLineEdit* txtReceivingEmpID = nullptr;
    QLineEdit* txtReceivingEmp = nullptr;
    QPushButton* cmdReceivingEmp = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdReset = nullptr;
    controls::FlexGrid* gridHist = nullptr;
    controls::DTPicker* dtpStart = nullptr;
    controls::DTPicker* dtpEnd = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdResetGrid = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPrintHistory = nullptr;
    QPushButton* cmdClose = nullptr;

    QString GetNextSerial();
    QString GetFirstTrans(const QString& propertyNumber);

protected:
    void Form_Load() override;

private:
    void Initialize_Grid();
    void Clear_Field();
    void LoadGrid();
    void optRepairType_Click(int index);
    void cmdReceivingDepartment_Click();
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdPrintHistory_Click();

    movements::Holder m_opened;  // the register's holder when the window opened
};
