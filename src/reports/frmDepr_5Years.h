#pragma once
// The depreciation and book-value grid windows: the yearly figures of an
// account's receiving lines, by one receiving report or by acquisition
// dates, from spFA_SearchDepreciationValues ("1") or spFA_SearchBookValues
// ("2"), and the matching schedule report. frmDepr_5Years lets the user
// choose the account; frmDepr_10Years works on the account its opener sets.
#include "ui/form.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace controls { class DTPicker; class FlexGrid; }

// What both windows share: the members, the search, the date check, the
// number completion and the print.
class DeprGridWindow : public ui::Form {
    Q_OBJECT
public:
    QString strType;            // "1" depreciation values, "2" book values
    QString AccountCode;
    QString Account;
    QString AssetFigureTitle;

    QLineEdit* txtCANum = nullptr;
    controls::DTPicker* dtAcqDate1 = nullptr;
    controls::DTPicker* dtAcqDate2 = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    controls::FlexGrid* gridDepr = nullptr;

    void cmdSearch_Click();
    void cmdPrint_Click();

protected:
    DeprGridWindow(int years, QWidget* parent);
    // The account of the search and the print; empty: refused.
    virtual QString accountCode() const = 0;
    virtual bool accountChosen() { return true; }
    void makeSearchControls(QWidget* frame);
    void clearEntries();
    void setUpGrid();

private:
    int m_years;
    void completeNumber();
};

class frmDepr_5Years : public DeprGridWindow, public ui::DefaultInstance<frmDepr_5Years> {
    Q_OBJECT
public:
    explicit frmDepr_5Years(QWidget* parent = nullptr);

    QGroupBox* fraSearchOptions;
    QLineEdit* txtAccountCode;
    QPushButton* cmdAccount;
    QLineEdit* txtAccount;
    QCheckBox* chkMonthly;

    void cmdAccount_Click();

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* e) override;
    QString accountCode() const override;
    bool accountChosen() override;
};

class frmDepr_10Years : public DeprGridWindow, public ui::DefaultInstance<frmDepr_10Years> {
    Q_OBJECT
public:
    explicit frmDepr_10Years(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QLabel* lblAccount;

protected:
    void Form_Load() override;
    QString accountCode() const override { return AccountCode.trimmed(); }
};
