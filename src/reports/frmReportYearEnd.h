#pragma once
// The year-end report window: an account's units received during a year
// against those on hand at its end, printed as YearEnd.rpt.
#include "ui/form.h"

class QLineEdit;
class QPushButton;
namespace controls { class DTPicker; }

class frmReportYearEnd : public ui::Form {
    Q_OBJECT
public:
    explicit frmReportYearEnd(QWidget* parent = nullptr);

    controls::DTPicker* dtYear;
    QLineEdit* txtAccountCode;
    QPushButton* cmdAccount;
    QLineEdit* txtAccount;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;

    void cmdAccount_Click();
    void cmdPrint_Click();

protected:
    void Form_Load() override;

private:
    bool Validate();
};
