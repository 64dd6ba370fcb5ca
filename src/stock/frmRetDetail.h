#pragma once
#include "ui/form.h"

class ctlGrid;
namespace db {
class Recordset;
}
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace controls {
class DTPicker;
} // namespace controls

// "Purchase Return": one return of received materials to their supplier,
// picked by the supplier's receiving report (invoice); the quantities to
// return are typed on the report's lines. Opened modally by frmRetHeader.
class frmRetDetail : public ui::Form, public ui::DefaultInstance<frmRetDetail> {
    Q_OBJECT
public:
    frmRetDetail();

    QString RTTrans; // "NEW", or any other value to open RTNUm
    QString RTNUm;

    QLineEdit* txtRTNum;
    controls::DTPicker* dtTransDate;
    QLineEdit* txtIVNum;
    QPushButton* cmdInvoice;
    QLineEdit* txtSupplierID;
    QLineEdit* txtSupplier;
    QPushButton* cmdSupplier;
    QPlainTextEdit* txtRemark;
    ctlGrid* gridRet;
    QLineEdit* txtTotalCost;
    QPushButton* cmdSave;
    QPushButton* cmdReset;
    QPushButton* cmdClose;
    QPushButton* cmdRefresh;

    void cmdInvoice_Click();
    void cmdSupplier_Click();
    void cmdSave_Click();
    void cmdReset_Click();
    void cmdRefresh_Click();
    void gridRet_AfterValidate();

protected:
    void Form_Load() override;

private:
    QString m_editNumber;
    qint64 m_loadedVersion = 0; // the edited return's header version as loaded
    void InitializeReturnGrid();
    QString GetNextRTNum();
    void LoadInvoiceLines();
    void LoadReturnHeader();
    void LoadReturnLines();
    void fillLines(db::Recordset& rs, const char* itemField);
    bool SaveReturn();
};
