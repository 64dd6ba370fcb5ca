#pragma once
#include "ui/form.h"

#include <QStringList>

class QGroupBox;
class QLineEdit;
class QPushButton;
namespace controls {
class DTPicker;
class FlexGrid;
} // namespace controls

// "Gate Pass Request Details": a new gate pass for the assets picked in the
// register browser (action "ADD"), or a stored one whose return date and
// remarks change (any other action, "EDIT" from the list). Modal; every
// opening starts afresh.
class frmGatePassDetails : public ui::Form, public ui::DefaultInstance<frmGatePassDetails> {
    Q_OBJECT
public:
    frmGatePassDetails();
    // The list's Edit: the pass of that number, modally.
    static void openForEdit(const QString& number);

    QString action;
    QString gatePassNum;

    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QLineEdit* txtGatePassNum;
    QLineEdit* txtRequisitionerID;
    QLineEdit* txtRequisitioner;
    QPushButton* cmdRequisitioner;
    QLineEdit* txtDepartmentID;
    QLineEdit* txtDepartment;
    QPushButton* cmdDepartment;
    controls::DTPicker* dtRequestDate;
    controls::DTPicker* dtReturnDate;
    QLineEdit* txtRemarks;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    QPushButton* cmdClose;
    QLineEdit* txtPropNum;
    QLineEdit* txtCANum;
    QLineEdit* txtItemCode;
    QLineEdit* txtItemDesc;
    QLineEdit* txtDept;
    QLineEdit* txtAcqDate;
    controls::FlexGrid* gridDepartment;

    void initGrid(const QString& rows);
    // A picked asset into grid row `row`; `cells` by grid column.
    void insertAsset(int row, const QStringList& cells);
    void color_GotFocus(QLineEdit* box);
    void color_LostFocus(QLineEdit* box);

    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdRequisitioner_Click();
    void cmdDepartment_Click();
    void gridDepartment_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    qint64 m_loadedVersion = 0; // the edited gate pass's version as loaded
    void loadForEdit();
    void saveNew();
    void saveEdit();
};
