#pragma once
#include "ui/form.h"

// The window of a requester: the request windows and the user settings.
class mfrmRequestsForm : public ui::Form, public ui::DefaultInstance<mfrmRequestsForm> {
    Q_OBJECT
public:
    mfrmRequestsForm();
};
