#pragma once
#include "db/currency.h"
#include "ui/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace controls {
class DTPicker;
class GridEntry;
} // namespace controls

// "PURCHASE REQUISITION": one requisition raised ("ADD") or changed
// ("EDIT"), its header, the item entry and the grid of its lines. The one
// shared object keeps what an opener filled in until it is shown.
class frmRIVDetail : public ui::Form, public ui::DefaultInstance<frmRIVDetail> {
    Q_OBJECT
public:
    frmRIVDetail();

    QString action;
    QString PRSNum;

    // Header.
    QLineEdit* txtRIVNum;
    controls::DTPicker* dtRIVDate;
    controls::DTPicker* dtRequiredDate;
    QLineEdit* txtRequisitionerID;
    QPushButton* cmdRequisitioner;
    QLineEdit* txtRequisitioner;
    QLineEdit* txtDepartmentID;
    QPushButton* cmdDepartment;
    QLineEdit* txtDepartment;
    QPlainTextEdit* txtPurpose;
    QLabel* Label20;
    QLineEdit* txtPostingRemarks;
    QCheckBox* chkRush;
    QLabel* lblTotalCost;
    QLineEdit* txtTotalCost;
    QPushButton* cmdSave;
    QPushButton* cmdReset;
    QPushButton* cmdClose;

    // Item entry and the lines.
    QLineEdit* txtItem;
    QPushButton* cmdItem;
    QLineEdit* txtItemID;
    QPlainTextEdit* txtSpecification;
    QLineEdit* txtQuantity;
    QLineEdit* txtUnitCost;
    QLineEdit* txtUOM;
    QLineEdit* txtUOMID;
    QPushButton* cmdUOM;
    QLineEdit* txtRIVSequence;
    QLineEdit* txtIsEdited;
    QLabel* Label5;
    QPushButton* cmdAdd;
    QPushButton* cmdRemove;
    controls::GridEntry* gridRIV;

    void LoadRequisitionHeader(const QString& number);
    void ClearFields();
    void Initialize_Grid();
    db::Currency ComputeTotal() const;
    void EditLine(int row);
    bool IsPriceEntryClear() const;
    void LoadRequisitionLines(const QString& number);

    void cmdSave_Click();
    void cmdReset_Click();
    void cmdClose_Click();
    void cmdRequisitioner_Click();
    void cmdDepartment_Click();
    void cmdItem_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdUOM_Click();
    void gridRIV_DblClick();
    // A date required earlier than today becomes today (the workstation's date).
    void dtRequiredDate_Change();

protected:
    void Form_Load() override;
    bool Form_QueryUnload() override;
    void Form_Unload() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool m_closeAsked = false;
    qint64 m_loadedVersion = 0; // the edited requisition's version as loaded
    void SaveRequisition();
    void DeleteRequisitionLines(const QString& number);
    bool IsHeaderComplete() const;
    bool IsEntryClear() const;
    void IncrementInventoryRIVNumber();
    bool GetRequisitionStamp(const QString& number);
    QString m_stampUser;
    QString m_stampDate;
    void showTotal();
    void addFromUnitCost();
};
