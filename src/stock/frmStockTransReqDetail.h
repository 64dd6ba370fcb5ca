#pragma once
#include "ui/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace controls {
class DTPicker;
class FlexGrid;
} // namespace controls

// "STOCK TRANSFER REQUEST": one request raised ("ADD") or changed ("EDIT"):
// its header, the item entry and the list of its lines. Opened modally by
// frmStockTransReqHeader.
class frmStockTransReqDetail : public ui::Form, public ui::DefaultInstance<frmStockTransReqDetail> {
    Q_OBJECT
public:
    frmStockTransReqDetail();

    QString action;  // "ADD" or "EDIT"
    QString vSRnum;  // the request to load in "EDIT"

    // The next request number (nothing reserved: the save takes it).
    QString GetLastSRNum();

    QLabel* lblBanner;
    QLineEdit* txtRIVNum;
    controls::DTPicker* dtRIVDate;
    controls::DTPicker* dtRequiredDate;
    QLineEdit* txtRequisitionerID;
    QLineEdit* txtRequisitioner;
    QPushButton* cmdRequisitioner;
    QLineEdit* txtDepartmentID;
    QLineEdit* txtDepartment;
    QPushButton* cmdDepartment;
    QCheckBox* chkRush;
    QLineEdit* txtItemID;
    QPushButton* cmdItem;
    QLineEdit* txtItem;
    QLineEdit* txtSpecification;
    QLineEdit* txtPurpose;
    QLineEdit* txtQty;
    QLineEdit* txtUnitCost;
    QPushButton* cmdAdd;
    controls::FlexGrid* gridRIV;
    QPushButton* cmdRemove;
    QPushButton* cmdSave;
    QPushButton* cmdClose;

    void cmdRequisitioner_Click();
    void cmdDepartment_Click();
    void cmdAdd_Click();
    void gridRIV_DblClick();
    void cmdRemove_Click();
    void cmdSave_Click();
    void cmdClose_Click();

    // Members the window itself does not call.
    bool IsHeaderFilled() const;
    static bool AcceptsNumberKey(QChar key);
    static bool AcceptsDigitKey(QChar key);
    void IncrementInventoryRIVNumber();
    QString GetRIVSequence();
    void DeleteRIVLines(const QString& number);
    bool GetRequisitionStamp(const QString& number);
    QString m_stampNumber, m_stampUser, m_stampDate;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_editMode = false;
    qint64 m_loadedVersion = 0; // the edited request's header version as loaded
    // The last save's commit lost its connection and the user was told what
    // became of the request (set by each save).
    bool m_outcomeTold = false;
    void InitializeItemsGrid();
    void ClearEntry();
    void LoadRequestHeader();
    void LoadRequestLines();
    bool SaveRequest();
    void removeRow(int row);
};
