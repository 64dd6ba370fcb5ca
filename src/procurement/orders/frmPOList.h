#pragma once
#include "db/recordset.h"
#include "ui/form.h"

#include <QDate>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace controls {
class DTPicker;
class FlexGrid;
class cpvButton;
} // namespace controls

// "List of Posted Purchase Orders": the modal picker from which a receiving
// report takes one line of a posted purchase order. The one shared object
// keeps its members between openings; each opening lists the day's orders.
class frmPOList : public ui::Form, public ui::DefaultInstance<frmPOList> {
    Q_OBJECT
public:
    frmPOList();

    // Set by the receiving window before it shows the picker.
    QString supplierID; // only this supplier's orders when not empty
    QString PONum;      // kept only; the one-order check reads the receiving window
    QString TransType;  // "FREE GOODS" lists free lines only, anything else ordered lines only
    // Read after the picker closes: True when Select handed a line over.
    bool IsAdded = false;

    QLabel* Label1;
    // Under the list: how many waiting order lines the Date Range hides
    // (empty when it hides none).
    QLabel* lblHidden;
    QGroupBox* Frame3;
    QLineEdit* txtRIVNum;
    QLineEdit* txtPoNumber;
    controls::DTPicker* DTPicker1;
    controls::DTPicker* DTPicker2;
    controls::cpvButton* cpvButton1;
    controls::FlexGrid* gridPO;
    QGroupBox* fraRequestLegend;
    QGroupBox* frameButtons;
    QPushButton* cmdAdd;
    QPushButton* cmdClose;

    // Hands the current row over to the receiving window; True when it wrote.
    bool PassValue_POList();
    // The list for a requisition number, order number and order-date range.
    db::Recordset sp_POList(const QString& rivNum, const QString& poNum, const QDate& from, const QDate& to);

    void cpvButton1_Click();
    void cmdAdd_Click();
    void cmdClose_Click();
    void gridPO_DblClick();
    void gridPO_MouseDown(int button, int shift, double x, double y);

    // Grid columns.
    enum Column {
        cMark = 0, cSupplierID = 1, cSupplier = 2, cPONum = 3, cPODate = 4, cPOSequence = 5, cItemCode = 6, cItem = 7,
        cUomID = 8, cUom = 9, cQty = 10, cUnitCost = 11, cRIVNum = 12, cRIVDate = 13, cRIVSequence = 14,
        cRequisitionerID = 15, cRequisitioner = 16, cDeptID = 17, cDept = 18, cIsFree = 19, cIsAdded = 20,
        cDiscount = 21, cRRType = 22, cSpecs = 23, cItemDiscount = 24, cIsWithVat = 25, cLaborCost = 26,
        ColumnCount = 27
    };

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    bool m_selected = false;
    void Initialize_POGrid();
    void Search_POList();
    void Color_FreeRows();
    void Mark_AddedLines();
    bool IsInCAGrid(const QString& poSequence, const QString& poNum) const;
    bool IsSamePONum(const QString& poNum) const;
    void Color_AddedRow(int row);
    void Clear_RowMarks();
    void closePicker();
};
