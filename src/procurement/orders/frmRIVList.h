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

// "List of Purchase Requisition": the lines of posted requisitions that wait
// for an order, from which the order entry window takes whole requisitions
// or single lines into its line grid. One object for the run; every opening
// loads afresh, the search mode stays as the last opening left it.
class frmRIVList : public ui::Form, public ui::DefaultInstance<frmRIVList> {
    Q_OBJECT
public:
    frmRIVList();

    QLabel* Label1;
    QComboBox* cboSearchBy;
    QLineEdit* txtSearch;
    controls::DTPicker* dtDate;
    QPushButton* cmdSearch;
    QGroupBox* fraPOList;
    controls::FlexGrid* gridRequest;
    QGroupBox* fraRequestLegend;
    QGroupBox* frameButtons;
    QPushButton* cmdAdd;
    QPushButton* cmdClose;

    // The search mode: "1" PRS date, "3" PRS number, "4" department, "5"
    // requisitioner; empty after "All PRSs" and before the first choice.
    QString SearchMode() const { return m_mode; }

    void cboSearchBy_Click();
    void cmdSearch_Click();
    void cmdAdd_Click();
    void cmdClose_Click();
    void gridRequest_DblClick();
    void gridRequest_MouseDown(int button);

protected:
    void Form_Load() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString m_mode;

    void Initialize_RIVGrid();
    void Load_SearchBy();
    void Load_RIVList(const QString& mode, const QString& date, const QString& rivNum, const QString& departmentId,
                      const QString& requisitionerId);
    void Add_SelectedLines();
    void Mark_OrderedLines();
    bool IsInOrderGrid(const QString& rivSequence) const;
    bool IsUOMInOrderGrid(const QString& uom) const;
    void Color_OrderedRow(int row);
    void Clear_RequestMarks();
};
