#pragma once
#include "db/currency.h"
#include "foundation/cls_global.h"
#include "ui/form.h"

#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
namespace controls {
class DTPicker;
class FlexGrid;
class cpvButton;
} // namespace controls

// "Purchase Requisition Details": a department's purchase request composed
// of a header and item lines with a running total. Its Save only wakes the
// main window's requisition check; nothing entered here is stored, and the
// next opening starts empty.
class frmRequest : public ui::Form, public ui::DefaultInstance<frmRequest> {
    Q_OBJECT
public:
    frmRequest();

    // Kept for openers; nothing sets or reads it.
    QString action;

    QLabel* lblTitle;
    // Header.
    controls::DTPicker* dtRIVDate;
    controls::DTPicker* dtRequiredDate;
    QLineEdit* txtRequisitionerID;
    QLineEdit* txtRequisitioner;
    QPushButton* cmdRequisitioner;
    QLineEdit* txtDepartmentID;
    QLineEdit* txtDepartment;
    QPushButton* cmdDepartment;
    QLineEdit* txtPurpose;
    QCheckBox* chkRush;

    // Item entry.
    QGroupBox* fraRequestDetail;
    QLineEdit* txtItem;
    QPlainTextEdit* txtSpecification;
    QLineEdit* txtUOMID;
    QLineEdit* txtUOM;
    QPushButton* cmdUOM;
    QLineEdit* txtquantity;
    QLineEdit* txtUnitCost;
    QLineEdit* txtRIVSequence;
    QLineEdit* txtIsEdited;
    QGroupBox* fraMode;
    // 0 "New", 1 "Regular", 2 "Repair", 3 "Spare Parts" (objectName "optMode_<index>").
    std::array<QRadioButton*, 4> optMode {};
    QLabel* imgStatus;
    controls::cpvButton* cmdAdd;

    // The lines.
    QGroupBox* fraRequestList;
    controls::FlexGrid* gridRIV;
    controls::cpvButton* cmdRemove;
    QLineEdit* txtTotalCost;

    controls::cpvButton* cmdSave;
    controls::cpvButton* cmdClose;

    void cmdRequisitioner_Click();
    void cmdDepartment_Click();
    void cmdUOM_Click();
    void cmdAdd_Click();
    void gridRIV_DblClick();
    void cmdRemove_Click();
    void cmdSave_Click();
    void cmdClose_Click();

    // Kept in the window; nothing in it calls them.
    bool IsHeaderComplete() const;
    bool IsEntryClear() const;
    void IncrementInventoryRIVNumber();
    // The log-on year followed by the requisition line counter as it stands
    // (not advanced); empty when the counter table has no row.
    QString GetCurrentRIVSequence();
    void DeleteRequisitionLines(const QString& number);
    // Keeps who saved the requisition last and when; false without it.
    bool GetRequisitionStamp(const QString& number);
    const QString& stampUser() const { return m_stampUser; }
    const QString& stampDate() const { return m_stampDate; }

protected:
    // Wide enough for the whole list.
    QSize sizeHint() const override { return { 960, 780 }; }
    void Form_Load() override;
    bool Form_QueryUnload() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The window's own look-up object, kept for its life.
    std::unique_ptr<cls_global> m_lookup;
    cls_global& lookup();
    QString m_stampUser;
    QString m_stampDate;

    void ClearFields();
    void Initialize_Grid();
    db::Currency ComputeTotal() const;
    bool IsPriceEntryClear() const;
    void ClearEntry();
    void showModeHighlight(bool on);
    void showTotal();
    // The key filter of the quantity and unit-cost boxes: true when a typed
    // character is let through.
    static bool FilterNumericKey(QChar c);
    // One of the three look-ups of the header and the entry.
    struct LookUp;
    void browse(const LookUp& l);
};
