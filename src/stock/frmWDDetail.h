#pragma once
#include "ui/form.h"

#include <QVector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace controls {
class DTPicker;
class FlexGrid;
} // namespace controls

// The entry of one withdrawal ("WD") or one return of issued items ("RT"):
// kind, dates, asset, employee, department or supplier, purpose and the
// item lines; its save moves the stock. Opened modally by frmWDHeader.
class frmWDDetail : public ui::Form, public ui::DefaultInstance<frmWDDetail> {
    Q_OBJECT
public:
    frmWDDetail();

    // Set by the opener before the window is shown; upper-cased.
    QString Trans;       // "NEW", or any other value to open TransNum
    QString TransClass;  // "WD", or any other value for a return
    QString TransNum;

    // The next withdrawal number (nothing reserved: the save takes the number).
    QString getNewWDNum();
    // Enables the control with a white background, or disables it with the
    // button-face colour.
    static void objEnab(QWidget* control, bool on);

    QLabel* lblHeader;
    QVector<QRadioButton*> optTransType; // 0 "In House", 1 "Purchase Return"
    QLineEdit* txtWDNum;
    controls::DTPicker* dtTransferDate;
    controls::DTPicker* dtTransDate;
    QLineEdit* txtPropNo;
    QLineEdit* txtProp;
    QPushButton* cmdPropNo;
    QLineEdit* txtEmpID;
    QLineEdit* txtEmp;
    QPushButton* cmdEmp;
    QLineEdit* txtDeptID;
    QLineEdit* txtDept;
    QPushButton* cmdDept;
    QLineEdit* txtSupplierID;
    QLineEdit* txtSupplier;
    QPushButton* cmdSupplier;
    QLineEdit* txtPurpose;
    // A return: the withdrawal it returns, picked from the list.
    QLineEdit* txtReturnOf;
    QPushButton* cmdReturnOf;
    QLineEdit* txtItemID;
    QLineEdit* txtItem;
    QPushButton* cmdItem;
    QLineEdit* txtquantity;
    QLineEdit* txtUnitCost;
    QLineEdit* txtWDCost;
    QLineEdit* txtOnHand;
    QPushButton* cmdAdd;
    controls::FlexGrid* gridRIV;
    QLineEdit* txtTotalCost;
    QPushButton* cmdRemove;
    QPushButton* cmdSave;
    QPushButton* cmdClose;

    void optTransType_Click(int index);
    void cmdPropNo_Click();
    void cmdEmp_Click();
    void cmdDept_Click();
    void cmdItem_Click();
    void cmdReturnOf_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void gridRIV_DblClick();
    void cmdSave_Click();

    // The kind the save writes: 'OUT' or 'PR'.
    QString kind() const { return m_kind; }
    // The stored document the window shows; empty for a new one.
    QString editedNumber() const { return m_editNumber; }

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_kind = QStringLiteral("OUT");
    QString m_editNumber;
    qint64 m_loadedVersion = 0; // the edited document's header version as loaded

    bool isWithdrawal() const;
    QString classCaption() const;
    QString nextNumber();
    void ClearItemEntry();
    void PrepareGrid();
    void ResetWindow();
    void LoadDocument();
    void ComputeTotal();
    void ValidateCostBox(QLineEdit* box);
};
