#pragma once
// The store's inspection and acceptance reports of one day that still have
// units outside the asset register; "&Post" makes the missing units of the
// chosen report unposted register rows with their property numbers, one
// transaction per unit. Opened modally by "Acknowledge IAR" of property
// acknowledgement, which releases it when it closes.
#include "ui/form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QGroupBox;
namespace controls {
class DTPicker;
class FlexGrid;
} // namespace controls

class frmIARAcknowledgement : public ui::Form, public ui::DefaultInstance<frmIARAcknowledgement> {
    Q_OBJECT
public:
    explicit frmIARAcknowledgement(QWidget* parent = nullptr);

    // One unit's register row; false when a step failed (its transaction
    // rolled back, the error shown). An item without an account code shows
    // its message and returns true with nothing inserted; so does a unit that
    // another workstation has registered meanwhile (`target` is the number of
    // units of the line's item, order and requisition the report holds up to
    // and including this line).
    bool NewItem(QString& strCanum, QString& strPOnum, QString& strRIVNum, QString& strItemId, std::int16_t& intQuantity,
                 std::int16_t& intCacelled, std::int16_t& intPosted, QString& strWarrantyStart, QString& strWarrantyEnd,
                 QString& strDateAcquired, QString& strRequestedItem, QString& AcctEmployee, QString& AcctDepartment,
                 QString& strSupplierID, QString& strINvoice, qint64 target = -1);

    QLabel* lblHeading = nullptr;
    QGroupBox* fraSearch = nullptr;
    QLineEdit* txtRRNumber = nullptr;
    controls::DTPicker* dtpTransDate = nullptr;
    QLineEdit* txtDeptID = nullptr;
    QLineEdit* txtDeptDescription = nullptr;
    QPushButton* cmdSearchDepartment = nullptr;
    QLineEdit* txtSupllierId = nullptr;
    QLineEdit* txtSupplierDescription = nullptr;
    QPushButton* cmdSupplierSearch = nullptr;
    QPushButton* cmdSearchRRList = nullptr;
    controls::FlexGrid* grdIARList = nullptr;
    QPushButton* cmdAction0 = nullptr; // "&Post"
    QPushButton* cmdAction1 = nullptr; // "&Close"

protected:
    void Form_Load() override;

private:
    void InitializeIARGrid();
    void LoadIARList();
    void cmdSearchDepartment_Click();
    void cmdSupplierSearch_Click();
    void cmdSearchRRList_Click();
    void cmdAction_Click(int index);
    void post();
};
