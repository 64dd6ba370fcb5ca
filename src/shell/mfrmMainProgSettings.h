#pragma once
#include "ui/form.h"

// The general settings: the hospital's name, address and contact, and the signatories.
class mfrmMainProgSettings : public ui::Form, public ui::DefaultInstance<mfrmMainProgSettings> {
    Q_OBJECT
public:
    mfrmMainProgSettings();
    // "1": opened at start-up because the settings were never saved.
    QString FirstRun;
};
