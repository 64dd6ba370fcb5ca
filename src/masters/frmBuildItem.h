#pragma once
// The item master file: the items of fixed assets and of materials and
// spare parts, listed from the item master or from the store's items,
// added, edited, taken over from the store, deleted when nothing holds
// their code, and printed.
#include "masters/item_data.h"
#include "ui/form.h"

#include <QString>
#include <array>

namespace controls {
class CheckListView;
class FlexGrid;
} // namespace controls
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmBuildItem : public ui::Form, public ui::DefaultInstance<frmBuildItem> {
    Q_OBJECT
public:
    explicit frmBuildItem(QWidget* parent = nullptr);

    // True when tbFAMaster has an item of that code.
    bool CheckItemCodeIfExists(const QString& itemCode);
    // The highest sequence of the item master plus one.
    QString get_nextsequence();

    QLabel* Label4 = nullptr;
    QLabel* Label1 = nullptr;
    QTabWidget* tab3 = nullptr;
    QPushButton* cmdClose = nullptr;
    // list page; optLOAD 0 "INVENTORY", 1 "FIXED ASSET" (objectName "optLOAD_<index>")
    std::array<QRadioButton*, 2> optLOAD{};
    QLineEdit* txtCode = nullptr;
    QLineEdit* txtItem = nullptr;
    QLineEdit* txtAcctCode = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* cmdSearchAcct = nullptr;
    QPushButton* cmdSeach = nullptr;
    controls::FlexGrid* gridItem = nullptr;
    QLabel* lblCount = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdPrint = nullptr;
    // entry page; optMode 0 "Fixed Asset", 1 "Materials /Spare Parts"
    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 2> optMode{};
    QLineEdit* txtItemCode1 = nullptr;
    QLineEdit* txtItem1 = nullptr;
    QLineEdit* txtBrandName = nullptr;
    QLineEdit* txtUnitCost = nullptr;
    QLineEdit* txtquantity = nullptr;
    QLineEdit* txtModel = nullptr;
    QLineEdit* txtLaborcost = nullptr;
    QLineEdit* txtUOMID = nullptr;
    QPushButton* cmdUOM = nullptr;
    QLineEdit* txtUOM = nullptr;
    QLineEdit* txtMajorCode = nullptr;
    QPushButton* cmdMajor = nullptr;
    QLineEdit* txtMajor = nullptr;
    QLineEdit* txtManufacturer = nullptr;
    QLineEdit* txtAccountCode = nullptr;
    QPushButton* cmdAccount = nullptr; // hidden
    QLineEdit* txtAccount = nullptr;
    QPlainTextEdit* txtItemDesc = nullptr;
    QCheckBox* chkActive = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdAssetDelete = nullptr;
    // the store-item page, never shown
    QTabWidget* tab0 = nullptr;
    controls::CheckListView* lvwList = nullptr;
    QLineEdit* txtInvItemCode = nullptr;
    QLineEdit* txtInvItem = nullptr;
    std::array<QRadioButton*, 2> optSort{};

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's steps after creating the controls: their layout
    // (the pages are laid out inside the window's tabs) and their signals.
    void layOut(QWidget* listPage, QWidget* frame3, QWidget* entryPage);
    void connectControls();
    // The store-item page: built, never shown.
    void createStorePage();
    // The boxes of the Add/Edit page in their grid.
    void layOutEntryFrame();
    QString EntryMode;           // "2" adding or taking over, "1" editing, empty otherwise
    bool FromStoreList = false;  // the list shows the store's items
    QString StorePageActive = QStringLiteral("0");

    QString source() const;
    void InitItemGrid();
    void ClearItemFields();
    void LoadItemList(const QString& name, const QString& source, const QString& code, const QString& account);
    bool ValidateItemEntry();
    void LoadStoreItems();
    void LoadStoreItemsByFlag();
    void FindStoreItem();
    void UpdateStoreItem();
    void backToList();

    void cmdAdd_Click();
    void cmdEdit_Click();
    // The item the entry describes.
    masters::Item ItemFromEntry() const;
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdAssetDelete_Click();
    void cmdPrint_Click();
    void cmdMajor_Click();
    void cmdUOM_Click();
    void cmdAccount_Click();
    void cmdSearchAcct_Click();
    void optLOAD_Click();
};
