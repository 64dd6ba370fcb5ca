#pragma once
#include "ui/form.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolBar;
namespace controls {
class DTPicker;
class FlexGrid;
} // namespace controls

// "RECEIVING REPORT": the list of receiving reports, from which they are
// created, edited, printed, posted, cancelled and unposted. Each opening
// starts afresh with the open reports.
class frmCAHeader : public ui::Form, public ui::DefaultInstance<frmCAHeader> {
    Q_OBJECT
public:
    frmCAHeader();
    // Opens the list modally after the user's access is checked (code "3").
    static void showList();

    QToolBar* Toolbar1;
    QGroupBox* fraPOList;
    controls::FlexGrid* gridCA;
    QGroupBox* fraRequestLegend;
    QGroupBox* Frame1;
    QCheckBox* chkSearchCA;
    QGroupBox* fraPostedCA;
    QRadioButton* optShowCA[2]; // 0 "Posted", 1 "Cancelled"
    controls::DTPicker* dtCADate1;
    controls::DTPicker* dtCADate2;
    QLineEdit* txtSearchSupplier;
    QPushButton* cmdSupplierSearch;
    QLineEdit* txtSearchsupplierID;
    QPushButton* cmdSearch;
    // The hidden menu.
    QMenu* file;

    QAction* button(const QString& key) const;

    void Initialize_Grid();
    void Load_CAHeader(const QString& status, const QString& dateFrom, const QString& dateTo, const QString& mode,
                       const QString& supplierID);
    void Process_Command(int command);
    void Clear_Marks();
    void Toolbar1_ButtonClick(const QString& key);
    void gridCA_Click();
    void chkSearchCA_Click();
    void cmdSearch_Click();
    void cmdSupplierSearch_Click();

    // Grid columns the commands read.
    enum Column { cMark = 0, cCANum = 1, cStatus = 20, ColumnCount = 24 };

protected:
    void Form_Load() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString m_statusFilter;
    void Print_CA(const QString& caNum);
    void CheckPostedCA(bool& posted);
    void IsCancelledCA(bool& cancelled) const;
    void Enable_Toolbar();
    void Disable_Toolbar();
    void openEntry(const QString& action, const QString& caNum);
    void reloadOpen();
    void postSelected();
    void cancelSelected();
    QString markedNumber() const;
};
