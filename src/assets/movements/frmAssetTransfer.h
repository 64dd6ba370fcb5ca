#pragma once
// Posts the transfer of one registered asset to a receiving department,
// section and officer, prints the transfer form, and shows the asset's
// transfer history, from which a transfer is reprinted or cancelled.
#include "assets/movements/movements_window.h"

#include <QString>

class frmAssetTransfer : public movements::PostingWindow, public ui::DefaultInstance<frmAssetTransfer> {
    Q_OBJECT
public:
    explicit frmAssetTransfer(QWidget* parent = nullptr);

    QLineEdit* txtSectionID = nullptr;
    QLineEdit* txtSectionName = nullptr;
    QPushButton* cmdSection = nullptr;
    QLineEdit* txtRecipientID = nullptr;
    QLineEdit* txtRecipient = nullptr;
    QPushButton* cmdRecipient = nullptr;
    QPushButton* cpvCancel = nullptr;

private:
    void cmdSave_Click() override;
    void cmdPrint_Click() override;
    void cpvCancel_Click();
    void cmdReceivingDepartment_Click() override;
    void cmdRecipient_Click();
    void cmdSection_Click();
};
