#pragma once
// Where a requester asks for the transfer of an asset held by the user (or,
// for other right codes, by the user's department).
#include "assets/movements/request_window.h"

class frmAssetTransferRequest : public movements::RequestWindow,
                                public ui::DefaultInstance<frmAssetTransferRequest> {
    Q_OBJECT
public:
    explicit frmAssetTransferRequest(QWidget* parent = nullptr);
    QPushButton* Command1 = nullptr;  // beside the item: no action
};
