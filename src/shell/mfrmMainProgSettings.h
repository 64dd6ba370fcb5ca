#pragma once
#include "ui/form.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// General Settings: the hospital's name, address and contact, and the six
// signatories printed on requisitions, orders and receiving reports.
class mfrmMainProgSettings : public ui::Form, public ui::DefaultInstance<mfrmMainProgSettings> {
    Q_OBJECT
public:
    mfrmMainProgSettings();
    // "1": opened at start-up because the settings were never saved. It holds
    // for that opening only: a closed window is in normal mode again.
    QString FirstRun;

    QLabel* lblHeading;
    // Shown on a first run only: what the window is for.
    QLabel* lblFirstRun;
    QTabWidget* SSTab1;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QLineEdit* txtHospName;
    QPlainTextEdit* txtHospAdd;
    QLineEdit* txtHospContact;
    QLineEdit* txtValidatingID;
    QPushButton* cmdValidating;
    QLineEdit* txtValidating;
    QLineEdit* txtPropCusID;
    QPushButton* cmdPropCus;
    QLineEdit* txtPropCus;
    QLineEdit* txtReceivingID;
    QPushButton* cmdReceiving;
    QLineEdit* txtReceivingName;
    QLineEdit* txtNotedByID;
    QPushButton* cmdNotedBy;
    QLineEdit* txtNotedBy;
    QLineEdit* txtReviewedByID;
    QPushButton* cmdReviewedBy;
    QLineEdit* txtReviewedBy;
    QLineEdit* txtApprovedByID;
    QPushButton* cmdApprovedBy;
    QLineEdit* txtApprovedBy;
    QPushButton* cmdSave;
    QPushButton* cmdClose;

protected:
    void Form_Load() override;

private:
    struct Signatory { QLineEdit* id; QPushButton* browse; QLineEdit* name; };
    std::array<Signatory, 6> signatories() const;
    void pickSignatory(const Signatory& s);
    void cmdSave_Click();
};
