#pragma once
// Where a requester asks for the repair of an asset: the user's own posted
// assets, or (second right code "S", or a first one other than "F") any
// asset in service that is not under repair.
#include "assets/movements/request_window.h"

class frmAssetRepairRequest : public movements::RequestWindow, public ui::DefaultInstance<frmAssetRepairRequest> {
    Q_OBJECT
public:
    explicit frmAssetRepairRequest(QWidget* parent = nullptr);
    QPushButton* cmdItemID = nullptr;  // beside the item: no action

    bool isDetailsValid() const { return false; }
};
