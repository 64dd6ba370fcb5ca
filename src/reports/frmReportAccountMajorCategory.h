#pragma once
// The inventory report window ("Inventory Report"): units by account code
// and major category for all accounts or one, all departments or one, and
// optionally a unit value and an acquisition-date range, printed as
// AccountMajorCategory.rpt with one report mode from "0" to "29".
#include "ui/form.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
namespace controls { class DTPicker; }

class frmReportAccountMajorCategory : public ui::Form, public ui::DefaultInstance<frmReportAccountMajorCategory> {
    Q_OBJECT
public:
    explicit frmReportAccountMajorCategory(QWidget* parent = nullptr);

    QLineEdit* txtAccountCode;
    QPushButton* cmdAccount;
    QLineEdit* txtAccount;
    QCheckBox* chkAccountCodeAll;
    QLineEdit* txtDepartmentID;
    QPushButton* cmdDepartment;
    QLineEdit* txtDepartment;
    QCheckBox* chkDepartmentAll;
    QGroupBox* fraConditions;
    QCheckBox* chkUnitValue;
    QGroupBox* fraUnitValue;
    QComboBox* cboUnitValueMode;
    QLineEdit* txtUnitValue;
    QCheckBox* chkAcqDate;
    QGroupBox* fraAcqDate;
    controls::DTPicker* dtAcqDate1;
    controls::DTPicker* dtAcqDate2;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;

    void cmdAccount_Click();
    void cmdDepartment_Click();
    void cmdPrint_Click();

    // The report mode of the four conditions and the operator's position in
    // the list (1 "=" to 5 ">="); empty for the six combinations that have none.
    static QString reportMode(bool allAccounts, bool allDepartments, bool unitValue, bool acqDates, int op);

protected:
    void Form_Load() override;

private:
    void ResetFields();
};
