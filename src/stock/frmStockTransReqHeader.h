#pragma once
#include "ui/form.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QToolBar;
namespace controls {
class DTPicker;
class FlexGrid;
} // namespace controls

// The list of stock transfer requests by status: new and existing requests
// are opened in frmStockTransReqDetail, printed, posted and cancelled. A
// child window of the main window; it keeps the wording of the purchase
// requisition list ("PRS #", "RIV").
class frmStockTransReqHeader : public ui::Form, public ui::DefaultInstance<frmStockTransReqHeader> {
    Q_OBJECT
public:
    frmStockTransReqHeader();

    QToolBar* Toolbar1;
    QGroupBox* fraRequestList;
    controls::FlexGrid* gridRIV;
    QCheckBox* chkShowPostedRIV;
    QGroupBox* fraPostedRIV;
    controls::DTPicker* dtRIVDate1;
    controls::DTPicker* dtRIVDate2;
    QPushButton* cmdSearch;
    QCheckBox* chkShowCancelledRIV;
    QGroupBox* fraCancelledRIV;
    controls::DTPicker* dtRIVCDate1;
    controls::DTPicker* dtRIVCDate2;
    QPushButton* cmdCancelledSearch;

    void Initialize_Grid();
    void Load_RIVHeader(const QString& status, const QString& date1, const QString& date2);
    void ClearRowMarkers();
    void PrintRequest(const QString& number);

    void Toolbar1_ButtonClick(const QString& key);
    void gridRIV_Click();
    void chkShowPostedRIV_Click();
    void chkShowCancelledRIV_Click();
    void cmdSearch_Click();
    void cmdCancelledSearch_Click();

protected:
    void Form_Load() override;

private:
    QString selectedStatus() const;
    void refuse(const QString& text);
    void postOrCancel(bool post);
    void loadOpen();
    void openEntry(const QString& action, const QString& number);
};
