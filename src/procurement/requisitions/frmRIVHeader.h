#pragma once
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

// "PURCHASE REQUISITION": the list of requisitions, from which they are
// raised, edited, printed, posted and cancelled. Each opening starts afresh.
class frmRIVHeader : public ui::Form, public ui::DefaultInstance<frmRIVHeader> {
    Q_OBJECT
public:
    frmRIVHeader();
    ~frmRIVHeader() override;
    // Opens the list modally, as the menus do.
    static void showList();

    QToolBar* Toolbar1;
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

    // The tool-bar item at a position (1 is the first; separators count).
    QAction* buttonAt(int position) const;
    QAction* button(const QString& key) const;

    void Load_RIVHeader(const QString& status, const QString& date1, const QString& date2);
    void Initialize_Grid();
    void Toolbar1_ButtonClick(const QString& key);
    void gridRIV_Click();
    void chkShowPostedRIV_Click();
    void chkShowCancelledRIV_Click();
    void cmdSearch_Click();
    void cmdCancelledSearch_Click();

protected:
    void Form_Load() override;

private:
    std::unique_ptr<doclist::ListCommands> m_list;

    bool IsSelectedCancelled() const;
    bool IsSelectedPosted() const;
    void PrintRequisition(const QString& rivNum);
    // The requisitions as the list's shared commands name, check and change them.
    doclist::Document document();
    void openEntry(const QString& action, const QString& number);
};
