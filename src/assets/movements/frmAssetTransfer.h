#pragma once
// Posts the transfer of one registered asset to a receiving department,
// section and officer, prints the transfer form, and shows the asset's
// transfer history, from which a transfer is reprinted or cancelled.
#include "assets/movements/movements_data.h"
#include "ui/form.h"

#include <QString>

namespace controls { class DTPicker; class FlexGrid; }
class QLabel;
class QLineEdit;
class QPushButton;

class frmAssetTransfer : public ui::Form, public ui::DefaultInstance<frmAssetTransfer> {
    Q_OBJECT
public:
    explicit frmAssetTransfer(QWidget* parent = nullptr);

    QString FormType, propNum, DeptId, EmpID, dept, Emp, ItemName, Serial;

    QLabel* lblPropNum = nullptr;
    QLineEdit* txtSourceDepartmentID = nullptr;
    QLineEdit* txtSourceDepartment = nullptr;
    QLineEdit* txtSourceEmpID = nullptr;
    QLineEdit* txtSourceEmp = nullptr;
    QPushButton* cmdSourceDepartment = nullptr;
    QPushButton* cmdSourceEmp = nullptr;
    QLineEdit* txtReceivingDepartmentID = nullptr;
    QLineEdit* txtReceivingDepartment = nullptr;
    QPushButton* cmdReceivingDepartment = nullptr;
    QLineEdit* txtSectionID = nullptr;
    QLineEdit* txtSectionName = nullptr;
    QPushButton* cmdSection = nullptr;
    QLineEdit* txtRecipientID = nullptr;
    QLineEdit* txtRecipient = nullptr;
    QPushButton* cmdRecipient = nullptr;
    QLineEdit* txtReason = nullptr;
    QLineEdit* txtSerial = nullptr;
    controls::DTPicker* dtTransferDate = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdReset = nullptr;
    controls::FlexGrid* gridHist = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cpvCancel = nullptr;
    QPushButton* cmdPrintHistory = nullptr;
    QPushButton* cmdResetGrid = nullptr;
    QPushButton* cmdClose = nullptr;

    QString GetNextSerial();
    QString GetFirstTrans(const QString& propertyNumber);

protected:
    void Form_Load() override;

private:
    void Initialize_Grid();
    void Clear_Field();
    void LoadGrid();
    void cmdSave_Click();
    void cmdPrint_Click();
    void cpvCancel_Click();
    void cmdPrintHistory_Click();
    void cmdReceivingDepartment_Click();
    void cmdRecipient_Click();
    void cmdSection_Click();

    movements::Holder m_opened;  // the register's holder when the window opened
};
