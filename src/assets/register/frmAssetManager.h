#pragma once
// The register browser "Fixed Asset List": the register under the search
// fields, sorted by a click on a column caption, an asset opened for editing
// by a double-click, the list's reports, and the hand-over of the current
// search or row to the status, depreciation, repair and transfer windows. In
// the modes "MAINTENANCE" and "GATEPASS" it is the asset picker of a new
// maintenance schedule or gate pass: a check list in place of the grid.
//
// One object for the whole run (ui::DefaultInstance); its Unload empties
// `ModeForm`.
#include "assets/register/register_browser_data.h"
#include "db/recordset.h"
#include "ui/form.h"

#include <QString>
#include <QStringList>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QToolBar;
class QFrame;

namespace controls {
class CheckListView;
class FlexGrid;
class MaskEdBox;
} // namespace controls

class frmAssetManager : public ui::Form, public ui::DefaultInstance<frmAssetManager> {
    Q_OBJECT
public:
    explicit frmAssetManager(QWidget* parent = nullptr);

    // ---- public members -----------------------------------------------------------
    // "", "WARRANTYEND", "MAINTENANCE" or "GATEPASS"; anything else reads as "".
    QString ModeForm;
    // Lays the window out for the mode (browse: the grid; picking: the check list).
    void applyMode();

    void LoadGrid();
    void Clear_Field();
    void initLimitSearch();
    void initSorts();
    void initDateSearch();
    void initCondition();
    void SetGridHeader();
    void SetListHeader();
    // Fills the check list from a search result; false after a failure.
    bool loadItemListForManagement(db::Recordset& rs);
    void SortGridByColumn(int column);
    void ShowItemCodePlaceholder();
    QString GetFirstRep(const QString& propertyNumber);
    QString GetFirstTrans(const QString& propertyNumber);

    // Tool bar, by the button's Index (1 to 8).
    void TBAssetManager_ButtonClick(int index);
    QAction* button(int index) const;
    void gridDepartment_DblClick();

    // The values of the last list call, in its order (what a search sends).
    QStringList listCallValues() const;

    // ---- controls -------------------------------------------------------------------
    QMenuBar* menuBar = nullptr;
    QToolBar* TBAssetManager = nullptr;
    QGroupBox* fraSearch = nullptr; // "ADVANCE SEARCH FIELDS"
    QLineEdit* txtItemCode = nullptr;
    QLineEdit* txtPropSerial = nullptr;
    QLineEdit* txtAccount = nullptr;
    QPushButton* cmdAccount = nullptr;
    QLineEdit* txtMajor = nullptr;
    QPushButton* cmdMajor = nullptr;
    QLineEdit* txtDeptIDDesc = nullptr;
    QPushButton* cmdDeptID = nullptr;
    QLineEdit* txtSections = nullptr;
    QPushButton* cmdSection = nullptr;
    QLineEdit* txtEmp = nullptr;
    QPushButton* cmdEmpSearch = nullptr;
    QComboBox* cmbLimitSearch = nullptr;
    QComboBox* byCondition = nullptr;
    QComboBox* cmbSortBy = nullptr;
    QRadioButton* optAsc = nullptr;
    QRadioButton* optDesc = nullptr;
    QComboBox* cmbSearchDate = nullptr;
    QCheckBox* chkEnableBarcode = nullptr;
    controls::FlexGrid* gridDepartment = nullptr;
    controls::CheckListView* lvwPosted = nullptr;
    QFrame* SaveMode = nullptr;
    QGroupBox* fraBottom = nullptr;
    QLabel* lblCount = nullptr;
    QLabel* lblHeading = nullptr;
    QPushButton* hideClose = nullptr;
    QPushButton* FcmdSearch = nullptr;
    QPushButton* FcmdClose = nullptr;
    QPushButton* FcmdRefresh = nullptr;
    QPushButton* FcmdEdit = nullptr;
    QPushButton* FcmdAddNewAsset = nullptr;
    QPushButton* cmdPrintTags = nullptr;
    QPushButton* cmdPrintSResult = nullptr;

    QMenu* mnuOther = nullptr;
    QMenu* mnuOtherReports = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuPrint = nullptr;
    QMenu* mnuPropNum = nullptr;
    QMenu* mnuSearch = nullptr;
    // The button menus of tool-bar buttons 5 and 6. The buttons are plain
    // buttons, so neither menu is ever offered; "Repairs" is the repair command.
    QMenu* mnuButton5 = nullptr;
    QMenu* mnuButton6 = nullptr;
    QAction* mnuViewAsset = nullptr;
    QAction* mnuAssetStat = nullptr;
    QAction* mnuDepreciation = nullptr;
    QAction* mnuAssetCountSheet = nullptr;
    QAction* mnuTransfer = nullptr;
    QAction* mnuMultiTransfer = nullptr;
    QAction* mnuRepair = nullptr;
    QAction* mnuRepairMulti = nullptr;
    QAction* mnuAddAccessory = nullptr;
    QAction* mnuPrintGrid = nullptr;
    QAction* mnupropTag = nullptr;
    QAction* mnuPrintSpecPN = nullptr;
    QAction* mnuPrintResultPN = nullptr;
    QAction* mnuPrintTransferHistory = nullptr;
    QAction* mnuPrintRepairHistory = nullptr;
    QAction* dept = nullptr;
    QAction* mnuAutoSearch = nullptr;

    // ---- commands -------------------------------------------------------------------
    void PrintResult();                   // tool-bar 3
    void PrintSearchResult(bool pointer); // the short form
    void AssetStatus();
    void Depreciation();
    void Repair();
    void Transfer();
    void showMovedAsset(const QString& propNum);
    void RepairHistory();
    void TransferHistory();
    void PropertyTags();
    void SearchResultPNs();
    void CountSheet();
    void ListByDepartment();
    void HandOver(); // tool-bar 2
    void PrintTag(); // tool-bar 7
    void BarcodeView();

    // The filter values (read by the commands; set by the search fields).
    QString AccountCode, MajorCode, DeptId, EmpID, SectionID, SearchLimit, SortField, SortMode, condition;
    bool AutoSearch = false;
    bool BarcodeReading = false;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildLayout();
    void buildHeading();
    void buildToolBar();
    void buildSearchFrame();
    QHBoxLayout* buildLists();
    void buildHiddenButtons();
    void connectButtons();
    void connectSearchFields();
    void buildMenus();
    // The register list's search into the grid (the browsing mode's LoadGrid).
    void fillGrid();
    bool isPicking() const;
    QString searchText() const;
    bool showsPlaceholder() const;
    void lookUp(const QString& which);
    void lookUpBoxKey(QLineEdit* box, int key);
    bool openWindow(const QString& window, const QString& caption, const QVariantMap& args);
    void outputReport(const QString& file, const QVariantList& values, const QString& caption, bool tree, bool exportQuestion);
    QStringList rowCells(int gridColumn) const;
    bool m_layoutPicking = false;
    QStringList m_lastCall;
    // The master files' names the list shows, read at the first search of an
    // opening and again when a master file changed.
    registerbrowser::MasterNames m_names;
};
