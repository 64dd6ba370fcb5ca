#pragma once
#include "ui/form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
namespace controls {
class DTPicker;
class GridEntry;
} // namespace controls

// "Request for Gatepass": a gate pass for typed master items with their
// quantities (ModeForm "1"), or a stored pass found by number to reprint or
// cancel (any other ModeForm, "2"). One shared window, modeless.
class frmGatePass : public ui::Form, public ui::DefaultInstance<frmGatePass> {
    Q_OBJECT
public:
    frmGatePass();

    QString ModeForm;

    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QGroupBox* fraPosting;
    QGroupBox* fraPostedAction;
    QLineEdit* txtGatePassNum;
    QLineEdit* txtRequisitionerID;
    QLineEdit* txtRequisitioner;
    QPushButton* cmdRequisitioner;
    QLineEdit* txtDepartmentID;
    QLineEdit* txtDepartment;
    QPushButton* cmdDepartment;
    QLineEdit* txtReturnDeptID;
    QLineEdit* txtRDepartment;
    QPushButton* cmdRDept;
    controls::DTPicker* dtRequestDate;
    controls::DTPicker* dtReturnDate;
    controls::GridEntry* gridGatePass;
    QPushButton* cmdSave;
    QPushButton* cmdReprint;
    QPushButton* cmdCancelGatepass;
    QPushButton* cmdCancel;
    QPushButton* cmdClose;

    // Lays the window out for ModeForm: on the first opening as its Load
    // does, and anew when it is open already.
    void prepare();

    void gridGatePass_EnterKeyDown(int& KeyCode);
    void cmdSave_Click();
    void cmdReprint_Click();
    void cmdCancelGatepass_Click();
    void cmdCancel_Click();
    void cmdRequisitioner_Click();
    void cmdDepartment_Click();
    void cmdRDept_Click();
    void txtGatePassNum_Enter();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The number the last look-up found, with its status; empty when none.
    QString m_found;
    QString m_foundStatus;

    void prepareGrid();
    void layOut();
    void loadGatePass(const QString& number);
    QString validationFailure(QWidget*& focus) const;
};
