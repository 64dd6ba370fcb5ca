#pragma once
#include "ui/form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace controls {
class DTPicker;
class FlexGrid;
} // namespace controls

// "List of Back Orders": the modal list from which a receiving report takes
// the outstanding lines of one posted purchase order, written straight into
// the receiving window's line grid.
class frmBOList : public ui::Form, public ui::DefaultInstance<frmBOList> {
    Q_OBJECT
public:
    frmBOList();

    QLabel* Label1;
    QComboBox* cboSearchBy;
    controls::DTPicker* dtDate;
    QLineEdit* txtSearch;
    QPushButton* cmdSearch;
    QGroupBox* fraPOList;
    controls::FlexGrid* gridBO;
    QGroupBox* fraRequestLegend;
    QPushButton* cmdAdd;
    QPushButton* cmdClose;

    // The sum of the line discounts of the lines the last opening wrote.
    QString AddedDiscount;

    void cboSearchBy_Click();
    void cmdSearch_Click();
    void cmdAdd_Click();
    void gridBO_DblClick();
    void gridBO_MouseDown(int button, int shift, double x, double y);

    enum Column {
        cMark = 0, cSupplierID = 1, cSupplier = 2, cPONum = 3, cPODate = 4, cPOSequence = 5, cItemCode = 6, cItem = 7,
        cUomID = 8, cUom = 9, cQty = 10, cUnitCost = 11, cRIVNum = 12, cRIVDate = 13, cRIVSequence = 14,
        cRequisitioner = 15, cDept = 16, cIsFree = 17, cIsAdded = 18, cDiscount = 19, cWithVat = 20, ColumnCount = 21
    };

protected:
    void Form_Load() override;

private:
    QString m_mode = QStringLiteral("0");
    QStringList m_rrTypes; // per grid row, the item's RR type
    void Initialize_BOGrid();
    void Load_BOList(const QString& mode, const QStringList& filters);
    void Fill_SearchBy();
    void PassValue_BOList();
    void Mark_AddedLines();
    void IsInCAGrid(const QString& poSequence, const QString& poNum, bool& found) const;
    void IsSamePONum(const QString& poNum, bool& ok) const;
    void IsPOPosted(const QString& poNum, bool& ok) const;
    void Color_AddedRow(int row);
    void Color_FreeRows();
    void Clear_RowMarks();
};
