#pragma once
// Posts the repair of one registered asset, in house (a department repairs
// it) or outside on a job order (a supplier repairs it), prints the repair
// form, and shows the asset's repair history, from which a repair is
// reprinted and the whole history printed.
#include "assets/movements/movements_window.h"

#include <QString>
#include <array>

class QRadioButton;

class frmAssetRepair : public movements::PostingWindow, public ui::DefaultInstance<frmAssetRepair> {
    Q_OBJECT
public:
    explicit frmAssetRepair(QWidget* parent = nullptr);

    QString Remarks;
    bool CanRepair = true;

    QGroupBox* FraRepairDetailsEntry = nullptr;
    QLineEdit* txtRemarks = nullptr;
    std::array<QRadioButton*, 2> optRepairType{};
    QLabel* Label6 = nullptr;
    QLineEdit* txtReceivingEmpID = nullptr;
    QLineEdit* txtReceivingEmp = nullptr;
    QPushButton* cmdReceivingEmp = nullptr;
    controls::DTPicker* dtpStart = nullptr;
    controls::DTPicker* dtpEnd = nullptr;
    QPushButton* cmdRefresh = nullptr;

private:
    void opened() override;
    void optRepairType_Click(int index);
    void cmdReceivingDepartment_Click() override;
    void cmdSave_Click() override;
    void cmdPrint_Click() override;
};
