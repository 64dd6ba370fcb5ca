#pragma once
#include <QHash>
#include "ui/form.h"

#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QToolBar;
namespace controls {
class DTPicker;
class FlexGrid;
} // namespace controls
namespace doclist {
class ListCommands;
struct Document;
} // namespace doclist

// "PURCHASE ORDER": the list of purchase and job orders, from which they are
// entered, edited, printed, posted, cancelled or unposted. Each opening
// starts afresh; the unposted orders are listed again whenever the user
// comes back to the window.
class frmPOHeader : public ui::Form, public ui::DefaultInstance<frmPOHeader> {
    Q_OBJECT
public:
    frmPOHeader();
    ~frmPOHeader() override;
    // Opens the list modally, as the menu item and the tool-bar button do.
    static void showList();

    QToolBar* Toolbar1;
    QGroupBox* fraPOtList;
    controls::FlexGrid* gridPO;
    QCheckBox* chkShowPostedPO;
    QGroupBox* fraPostedPO;
    controls::DTPicker* dtPODate1;
    controls::DTPicker* dtPODate2;
    QPushButton* cmdSearch;
    QCheckBox* chkShowCancelledPO;
    QGroupBox* fraCancelledPO;
    controls::DTPicker* dtPOCDate1;
    controls::DTPicker* dtPOCDate2;
    QPushButton* cmdCancelledSearch;
    QGroupBox* fraRequestLegend;

    // The tool-bar item at a position (1 is the first; separators count),
    // and by key.
    QAction* buttonAt(int position) const;
    QAction* button(const QString& key) const;

    void Initialize_Grid();
    void Load_POHeader(const QString& Status, const QString& Date1, const QString& Date2);

    void Toolbar1_ButtonClick(const QString& key);
    void gridPO_Click();
    void chkShowPostedPO_Click();
    void chkShowCancelledPO_Click();
    void cmdSearch_Click();
    void cmdCancelledSearch_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    bool event(QEvent* e) override;

private:
    bool m_reloadOnActivate = false;
    QHash<QString, qint64> m_versions; // each listed order's header version, as the list read it
    std::unique_ptr<doclist::ListCommands> m_list;

    void ExecuteCommand(int command);
    bool PrepareEdit();
    bool IsCancelledPO() const;
    bool IsPostedPO();
    void PrintPO(const QString& number);
    QString GetRIVDate(const QString& rivNum);
    // The orders as the list's shared commands name, check and change them.
    doclist::Document document();
};
