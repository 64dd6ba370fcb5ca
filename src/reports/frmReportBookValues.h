#pragma once
// The book-value and depreciation-value report windows: one account and a
// range of acquisition dates, printed as the schedule report of the
// account's life. One implementation in two configurations.
#include "reports/report_windows.h"
#include "ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace controls { class DTPicker; }

class frmReportBookValues : public ui::Form {
    Q_OBJECT
public:
    explicit frmReportBookValues(QWidget* parent = nullptr)
        : frmReportBookValues(reports::Figures::BookValues, parent) {}

    QLabel* lblTitle;
    QLabel* lblDescription;
    QLineEdit* txtAccountCode;
    QPushButton* cmdAccount;
    QLineEdit* txtAccount;
    controls::DTPicker* dtAcqDate1;
    controls::DTPicker* dtAcqDate2;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;

    void cmdAccount_Click();
    void cmdPrint_Click();

protected:
    frmReportBookValues(reports::Figures figures, QWidget* parent);
    void Form_Load() override;

private:
    reports::Figures m_figures;
};

class frmReportDepreciationValues : public frmReportBookValues {
    Q_OBJECT
public:
    explicit frmReportDepreciationValues(QWidget* parent = nullptr)
        : frmReportBookValues(reports::Figures::DepreciationValues, parent) {}
};
