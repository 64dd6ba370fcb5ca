#pragma once
#include "db/currency.h"
#include "procurement/orders/receiving_host.h"
#include "ui/form.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
namespace controls {
class DTPicker;
class GridEntry;
class RichTextBox;
} // namespace controls

// "RECEIVING REPORT": one receiving report entered ("ADD") or changed
// ("EDIT"): its transaction type, header, the lines taken from posted orders,
// job orders or typed by hand, and its amounts. The one shared object is
// opened modally by the receiving list; the order pickers write into it.
class frmcadetail : public ui::Form, public ui::DefaultInstance<frmcadetail> {
    Q_OBJECT
public:
    frmcadetail();

    // Set by the opener.
    QString action; // "ADD" or "EDIT"
    QString CANum;  // the report loaded in "EDIT"

    // Window state and the line in the entry boxes.
    QString Itemtype;
    QString isManual;
    bool isFromGrid = false;
    QString PODate;
    QString CASequence;
    QString POSequence;
    QString RIVNum;
    QString RIVSequence;
    QString UomID, UomName; // the line's unit of measure
    QString BackOrder;
    QString PurchaseOrderNumber;
    bool isWithVat = false;
    bool isManualJO = false;
    QString strPropNumFromRepair;
    QString strErrorCADetail;
    bool isJobOrder = false;
    QString strTransType;

    // Top bar.
    QGroupBox* frameButtons;
    QComboBox* comboTrans;
    QPushButton* cmdPostedRR;
    QCheckBox* chkIsManual;
    // Header.
    QGroupBox* framePODetail;
    QLineEdit* txtCANum;
    controls::DTPicker* dtCADate;
    QLabel* lblPJONum;
    QLineEdit* txtPONum;
    controls::DTPicker* dtPODate;
    QLabel* lblSupplier;
    QLineEdit* txtSupplierID;
    QPushButton* cmdSupplier;
    QLineEdit* txtSupplier;
    QLineEdit* txtRemark;
    QLineEdit* txtIVNum[6];
    controls::DTPicker* dtIVDate;
    controls::DTPicker* dtDateReceived;
    QComboBox* cboDeliveryStatus;
    QLineEdit* txtDRnum;
    controls::DTPicker* dtDRDate;
    controls::DTPicker* dtWarrantyBDate;
    controls::DTPicker* dtWarrantyEDate;
    QLineEdit* TXTerfnum;
    QLineEdit* txtPRNum;
    controls::DTPicker* dtpPRNo;
    QPushButton* cmdPO;
    QPushButton* cmdBO;
    // Lines and amounts.
    QGroupBox* fraPOList;
    controls::GridEntry* gridCA;
    QGroupBox* fraFootNote;
    QLineEdit* txtTotalCost;
    QLineEdit* txtDiscount;
    QLineEdit* txtDiscPerc;
    QCheckBox* ChkIsFixed;
    QLineEdit* txtFixedDisc;
    QLineEdit* txtVAT;
    QLineEdit* txtVATPerc;
    QLineEdit* txtNetCost;
    // Item entry.
    QGroupBox* fraManual;
    QLabel* lblAsset;
    QLineEdit* txtItemCode;
    QPushButton* cmdItem;
    QLineEdit* txtItem;
    QLineEdit* txtquantity;
    QLineEdit* txtUnitCost;
    QLineEdit* txtLaborcost;
    QLineEdit* txtReqID;
    QPushButton* cmdReqID;
    QLineEdit* txtReq;
    QLineEdit* txtReqDeptID;
    QPushButton* cmdReqDept;
    QLineEdit* txtReqDept;
    QRadioButton* optMode[3]; // index 1 "Regular", 2 "Spareparts"
    QGroupBox* fraDescription;
    controls::RichTextBox* rtfItemDesc;
    QLineEdit* txtItemDiscount;
    QPushButton* cmdAdd;
    // Buttons.
    QPushButton* cmdSave;
    QPushButton* cmdReset;
    QPushButton* cmdClose;
    // Further invoice numbers.
    QGroupBox* fraIVNum;
    QPushButton* cmdOK;
    // The grid's pop-up menu.
    QMenu* mnuItem;
    QAction* mnuItemEdit;
    QAction* mnuItemRemove;

    // Amounts.
    db::Currency Compute_TotalCost() const;
    db::Currency Compute_NetCost() const;
    void ComputeAll();
    qint64 Compute_BackOrder() const;

    void Load_TransTypes();
    void SelectTransType(qint32 code);
    void Load_DeliveryStatus();
    void SelectDeliveryStatus(qint32 id);
    void Initialize_CAGrid();
    void ClearEntries();
    db::Currency GetValueInPeso(qint32 currencyId);
    // The code of the chosen transaction type (0 for none).
    qint32 transTypeCode() const;
    // The ID kept beside the chosen delivery status (empty for none).
    QString deliveryStatusID() const;

    // The warning before the back-order list opens: False when the user
    // declines to go on without invoice, delivery number, status or remarks.
    bool Check_HeaderInfo();

    // The line-entry boxes and values the posted-order picker writes into.
    orders::ReceivingLineHost lineHost();

    void cmdPostedRR_Click();
    void cmdPO_Click();
    void cmdBO_Click();
    void cmdAdd_Click();
    void cmdItem_Click();
    void cmdReqID_Click();
    void cmdReqDept_Click();
    void cmdSupplier_Click();
    void cmdReset_Click();
    void cmdClose_Click();
    void cmdSave_Click();
    void cmdOK_Click();
    void ChkIsFixed_Click();
    void optMode_Validate(int index);
    void chkIsManual_Validate();
    void gridCA_KeyDown(int keyCode, int shift);
    void gridCA_DblClick();
    void gridCA_MouseDown(int button, int shift, double x, double y);
    void mnuItemEdit_Click();
    void mnuItemRemove_Click();

    // Grid columns.
    enum Column {
        cRRSequence = 1, cPOSequence = 2, cRIVNum = 3, cRIVSequence = 4, cItemCode = 5, cItem = 6, cUomID = 7, cUom = 8,
        cQtyOrdered = 9, cUnitCost = 10, cLaborCost = 11, cIsFree = 12, cQtyReceived = 13, cBackOrder = 14,
        cIsEdited = 15, cRequisitioner = 16, cDepartment = 17, cRRTypeHeading = 18, cManual = 19, cRRType = 20,
        cSpecs = 21, cPropNum = 22, cPONum = 23, cERFNum = 24, cDiscount = 25, ColumnCount = 26
    };

protected:
    void Form_Load() override;
    bool Form_QueryUnload() override;
    void Form_Unload() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct TransType {
        qint32 code;
        QString name;
    };
    QList<TransType> m_transTypes;
    QStringList m_deliveryIDs;
    QString m_caNum;
    qint64 m_loadedVersion = 0; // the edited report's header version as loaded
    QString strEditCASequence;
    bool m_closeConfirmed = false;

    void Save_CA();
    bool Validate_CA();
    bool Check_QtyReceived() const;
    // The message of the first box or grid cell whose number the save would
    // refuse (ui::numberIn's text); empty when every one reads.
    QString firstRefusal() const;
    void Save_CADetail(const QString& caNum);
    void ApplyManualMode();
    void IsItemInGrid(const QString& itemCode, bool& found) const;
    void showOrderDate();
    void LoadJobOrderLine(const QString& key1, const QString& key2);
    void LoadPettyJobOrder(const QString& recordNumber);
    void Load_CAHeaderDetails();
    void Load_CADetails();
    void takeLineBack();
    void setOptionsFromItemType(const QString& itemCode);
    void subtractLineDiscount(int row);
    void showTotalAndNet();
    void setFixedTicked();
    void runComputeAll();
};
