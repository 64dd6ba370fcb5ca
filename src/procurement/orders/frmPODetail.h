#pragma once
#include "db/currency.h"
#include "ui/numbers.h"
#include "ui/form.h"

#include <QList>
#include <QString>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ctlGrid;
class clsAssetManager;
namespace orders { struct Header; }
namespace controls {
class DTPicker;
}

// "PURCHASE ORDER": one purchase order or job order entered ("ADD") or
// changed ("EDIT"), as the order list opens it through gPOAction,
// gSelectedPONum and gSelectedPOType. The order type is chosen first; then
// the header, the ordered lines, the free items, the totals and the save
// buttons appear. The one shared object keeps what the list filled in.
class frmPODetail : public ui::Form, public ui::DefaultInstance<frmPODetail> {
    Q_OBJECT
public:
    frmPODetail();

    // Grid columns of the ordered lines (gridPO).
    enum PoColumn { cRRType = 1, cRequest = 2, cItemID = 3, cItem = 4, cSpec = 5, cUomID = 6, cUom = 7, cQty = 8,
                    cUnitCost = 9, cLabor = 10, cTotal = 11, cDiscount = 12, cNet = 13, cRequisitioner = 14, cDeptID = 15,
                    cDept = 16, cRIVNum = 17, cRIVSeq = 18, cPOSeq = 19, cAdded = 20, cPropNum = 21 };
    // Grid columns of the free items (gridPOFree).
    enum FreeColumn { fRRType = 1, fItemID = 2, fItem = 3, fUomID = 4, fUom = 5, fQty = 6, fUnitCost = 7, fLabor = 8,
                      fNet = 9, fDeptID = 10, fDept = 11, fSequence = 12, fEdited = 13 };

    // Members an opener may set; nothing reads the first three.
    void setPONum(const QString& v) { m_poNum = v; }
    void setPO_type(const QString& v) { m_poType = v; }
    QString action;
    // Set by the list before an order is loaded for Edit: the order was
    // entered with the manual entry box ticked.
    bool IsManualPO = false;
    // Set by the list with the order it loads for Edit: the version of the
    // order's header the list read; the save goes through only over it.
    qint64 LoadedVersion = 0;

    // Top band.
    QGroupBox* frameButtons;
    QComboBox* comboTrans;
    QCheckBox* chkIsManualPO;
    QPushButton* cmdPostedRR;
    QLabel* lblTitle1;
    QLabel* Image1;
    // Header.
    QGroupBox* Frame2;
    QLineEdit* txtPONum;
    controls::DTPicker* dtPODate;
    QLineEdit* txtSupplierID;
    QPushButton* cmdSupplier;
    QLineEdit* txtSupplier;
    QCheckBox* chkAccreditedSupplier;
    QCheckBox* chkWithVAT;
    QComboBox* cboTerm;
    QPlainTextEdit* txtRemark;
    QPlainTextEdit* txtWarranty;
    QPushButton* cmdRIV;
    // Ordered lines.
    QGroupBox* Frame3;
    ctlGrid* gridPO;
    QPushButton* cmdAddGridPO;
    QPushButton* cmdRemove;
    QLineEdit* txtTotalCost;
    QLineEdit* txtDiscount;
    QLineEdit* txtNetCost;
    // Free items.
    QGroupBox* Frame1;
    ctlGrid* gridPOFree;
    QPushButton* cmdAddGridPOFree;
    QPushButton* cmdRemoveGridPOFree;
    QLineEdit* txtFreeGoods;
    // Footer.
    QGroupBox* frmFooter;
    QComboBox* cboApprovedBy;
    // Commands.
    QPushButton* cmdSave;
    QPushButton* cmdSavePrint;
    QPushButton* cmdReset;
    QPushButton* cmdClose;

    // Selects the order type of that code (0 none, 1 purchase, 2 job order);
    // a changed selection runs Proceed Entry.
    void SetPOType(std::int16_t type);
    void LoadPOFooter(const QString& number);
    // Chooses a terms entry (name, 100 blanks, ID) as the list fills it; an
    // entry no longer listed is added, so that the order keeps its terms.
    void setTermText(const QString& text);
    void Load_PODetail(const QString& number);
    void Load_POFree(const QString& number);

    // Totals: the sum of a column over every data row, a blank cell counting
    // 0 (and set to "0"), to the cent.
    db::Currency Compute_TotalCost();
    db::Currency Compute_NetCost();
    db::Currency Compute_Discount();
    db::Currency Compute_TotalCostFree();
    // Colours incomplete ordered lines and tells whether the order still has
    // nothing to pay (net amount and free goods together 0).
    bool chk_gridPO_pending();

    // The one amount rule of an ordered line: total = quantity x unit cost +
    // labour, net = total - discount, both written to the cent. The free
    // item's net is quantity x unit cost.
    void ComputeLine(int row);
    void ComputeFreeLine(int row);
    // Recomputes the current line of each grid and all four totals.
    void RecomputeCurrentRows();
    void Compute_CurrentRow() { RecomputeCurrentRows(); }
    // Writes the four totals into their boxes as plain numbers.
    void ShowTotals();

    void Initialize_GridPO();
    void Initialize_GridPOFree();
    void LoadJobOrderLine(const QString& repairKey);
    void LockJobOrderColumns(bool locked);

    // The order type chosen in comboTrans (0 none, 1 purchase, 2 job order).
    int OrderType() const;

    // Handlers.
    void comboTrans_Click();
    void cmdPostedRR_Click();
    void cmdReset_Click();
    void cmdClose_Click();
    void cmdSupplier_Click();
    void cmdRIV_Click();
    void cboTerm_Click();
    void cmdSave_Click() { SaveAndPrint(false); }
    void cmdSavePrint_Click() { SaveAndPrint(true); }
    void cmdAddGridPO_Click();
    void cmdRemove_Click();
    void cmdAddGridPOFree_Click();
    void cmdRemoveGridPOFree_Click();

    void ClearFields();
    void Clear_Entry() { ClearFields(); }

    // The text of a money cell (two decimals, digit grouping) and the reading
    // of a cell or box as an amount ("1,234.50"; blank is 0); false when the
    // text is no number.
    static QString MoneyText(db::Currency v);
    static bool ReadAmount(const QString& text, db::Currency& out);
    // A total as the boxes show it: the plain number, without digit grouping
    // or trailing zeros (1234.5, 1500).
    static QString PlainNumber(db::Currency v);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The constructor's steps: the header's controls, then (after the
    // others) the layout and the signals.
    void createHeaderControls();
    void layOutHeader();
    void layOut();
    void connectControls();
    QString m_poNum;
    QString m_poType;
    struct OrderTypeEntry {
        std::int16_t code;
        QString name;
    };
    QList<OrderTypeEntry> mOrderTypes;
    bool mShowFooter = false;
    bool mJOAllowItemEntry = false;
    QString mLastDeptID;
    QString m_usedByUser;
    QString m_usedOnDate;
    bool m_loadingTypes = false;
    int m_shownType = 0;

    void LoadOrderTypes();
    void Load_OrderTypes() { LoadOrderTypes(); }
    void LoadTerms();
    void Load_Terms() { LoadTerms(); }
    void SetApproverFooter();
    void Setup_Approvers() { SetApproverFooter(); }
    void LoadApprovers();
    void Load_Approvers() { LoadApprovers(); }
    bool Check_PONumberUsed(const QString& number);
    bool CheckHeaderForRIV();
    bool Check_POHeader() { return CheckHeaderForRIV(); }
    bool CheckBlankItems();
    bool Check_BlankItem() { return CheckBlankItems(); }
    bool CheckOrderTerm();
    db::Currency GetCurrencyValue(const QString& currencyId);
    db::Currency Get_ValueInPeso(const QString& currencyId) { return GetCurrencyValue(currencyId); }
    void Compute_LineAmounts();
    void Compute_FreeLineAmounts();
    db::Currency columnTotal(ctlGrid* grid, int col);
    void setFrames(bool enabled);
    void showEntry(bool shown);
    void setApproverText(const QString& text);

    // Grid handlers.
    void gridPO_ValidateEntry(bool& cancel);
    void gridPO_Browse();
    void gridPO_AfterValidate();
    void gridPOFree_ValidateEntry(bool& cancel);
    void gridPOFree_Browse();
    void gridPOFree_AfterValidate();
    void itemFill(int row, const clsAssetManager* chosen, const QString& itemCode);
    void freeItemLookups(int row, const QString& itemCode, bool withDepartment);
    struct LookupColumns {
        int uomId, uom, rrType, deptId, dept;
    };
    void itemLookups(ctlGrid* grid, int row, const QString& itemCode, const LookupColumns& col, bool withDepartment);
    // A cell's number by the rule of its column; one the rule refuses is
    // reported, naming the column, and the entry is cancelled.
    bool refuseNumber(ctlGrid* grid, const ui::NumberRule& rule, bool& cancel);

    // Save.
    void SaveAndPrint(bool printAfter);
    void Confirm_Save(bool printAfter) { SaveAndPrint(printAfter); }
    // The order in one transaction: its totals checked, its number taken (a
    // new order) or its status and version checked (an edited one), then its
    // header and lines stored. False, after saying why, when nothing is saved.
    bool SavePO();
    bool Save_PO() { return SavePO(); }
    // The totals computed from the lines and checked; the discount read.
    bool CheckTotals(db::Currency& discount);
    // Why an edited order cannot be saved (posted, cancelled, changed on
    // another workstation); empty when it can, its version then claimed.
    QString EditRefusal(const QString& number, bool& claimed);
    orders::Header HeaderFromEntry(const QString& number, const db::Currency& discount, int type);
    // The order's lines, each with the next line sequence; a requisition line
    // that another order took meanwhile stops it with its refusal.
    QString SaveLines(const orders::Header& h, bool isNew, clsAssetManager& am);
    // The requisition line goes on this order; false when another order holds
    // it already. A line without a sequence changes nothing.
    bool Update_RIVWithPO(const QString& rivSequence);
    bool SetRIVLineWithPO(const QString& rivSequence) { return Update_RIVWithPO(rivSequence); }
    // The requisition lines the order holds are free for ordering again; lines
    // of the same requisitions that other orders hold keep their mark.
    void Reset_RIVWithPO(const QString& poNumber);
    // Every stored line of the order, free items included.
    void Delete_PODetail(const QString& poNumber);
    void DeletePODetail(const QString& poNumber) { Delete_PODetail(poNumber); }
    // The first cell or box that is no number, as a message; empty when all are.
    QString firstNonNumber() const;
};
