#pragma once
// Property acknowledgement: the units that receiving created in the asset
// register and that wait for acknowledgement, their entry fields with the
// look-ups and the straight-line depreciation, the units typed in by hand,
// a posted asset opened for editing, and the memorandum receipts of posted
// and transferred units.
//
// One object for the whole run (ui::DefaultInstance): the opener sets the
// mode `action` (and, for "EDIT", `PropertyNumber` and `RecordNumber`) and
// shows it modally; the members keep their values after it closes.
#include "ui/form.h"

#include "assets/posting/posting_data.h"
#include "assets/posting/receipt_data.h"
#include "server/depreciation_schedule.h"

#include <QHash>
#include <QSet>
#include <QString>

class QCheckBox;
class QKeyEvent;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace controls {
class CheckListView;
class cpvButton;
class DTPicker;
class FlexGrid;
class MaskEdBox;
} // namespace controls

class frmAssetManagerLookUp : public ui::Form, public ui::DefaultInstance<frmAssetManagerLookUp> {
    Q_OBJECT
public:
    explicit frmAssetManagerLookUp(QWidget* parent = nullptr);

    // ---- public members -------------------------------------------------------------
    // "POST", "EDIT", "PRINT", "PTRANS"; any other text opens the printing set-up.
    QString action;
    QString PropertyNumber; // the asset to edit (mode "EDIT")
    QString RecordNumber;   // the asset to edit; the posting key outside mode "POST"

    // Fills the frame "DEPRECIATION DETAILS" from the entry fields (the argument is not used).
    void ComputeDepreciation(const QString& unused = QString());
    // An empty salvage box gets the amount the unit's account proposes
    // (cost times the account's fraction); the user may change it.
    void ProposeSalvage();
    // The item-master and master-department counts of a posted unit.
    void PostMaster();
    // The highest numeric property number plus one, padded to 20 characters.
    QString GetLastPropNum(const QString& unused = QString());
    // The register row's life in years, or its account's.
    std::int16_t GetLifeYears(const QString& recordNumber);

    // ---- lists --------------------------------------------------------------------------
    void InitItemGrid();
    void LoadReceivedItems(const QString& showPosted);
    void LoadPostedItems();
    bool IsItemSelected(const QString& recordNumber) const;

    // ---- entry fields -------------------------------------------------------------------
    void ClearEntryFields();
    void ClearPrintingTab();
    void LoadAccountCodes();
    QString GetItemManufacturer();
    void SetReceivingFieldsEnabled(bool enabled);
    void EnableManualReceivingFields();
    void LookUpAccountCode();
    void LookUpMajorCode();
    void FillItemFromList();
    void LoadReceivingDetails();
    QStringList PrintIntegerList(const QList<int>& values);

    // ---- window-level values ------------------------------------------------------------
    QString AccountFilter;
    bool IsNonDepreciable = false;

    // ---- controls -----------------------------------------------------------------------
    QLabel* Label51 = nullptr;
    QListWidget* lbSelectedItems = nullptr;
    QTabWidget* tabAcct = nullptr;
    QMenu* mnu = nullptr;
    QAction* mnu_accessory = nullptr;
    QAction* mnu_tag = nullptr;
    QAction* mnu_save = nullptr;
    QAction* mnuView = nullptr;

    // tab 0, "Delivered List"
    QWidget* tabDelivered = nullptr;
    QGroupBox* fraSearchOptions = nullptr;
    QLineEdit* txtSearch = nullptr;
    QLineEdit* txtMajorCode = nullptr;
    QPushButton* cmdMajor = nullptr;
    QLineEdit* txtMajor = nullptr;
    QComboBox* cboAccountCode = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QCheckBox* chkDeliveredPosted = nullptr;
    QPushButton* cmdAcknowledgeIAR = nullptr;
    QGroupBox* fraReceiveItemFrom = nullptr;
    QLineEdit* txtRRNumber = nullptr;
    QLineEdit* txtRRSearcheptID = nullptr;
    QPushButton* cmdSearchRRDept = nullptr;
    QLineEdit* txtRRSearcheptName = nullptr;
    QPushButton* cmdSearchRRList = nullptr;
    controls::FlexGrid* gridItem = nullptr;
    QGroupBox* fraRequestLegend = nullptr;
    controls::cpvButton* cmdPrintPAR = nullptr;
    controls::cpvButton* cmdClose = nullptr;

    // tab 1, "Edit/Post"
    QWidget* tabEntry = nullptr;
    QFrame* fraDetailsListing = nullptr;
    QGroupBox* Frame2 = nullptr; // receiving details
    QLineEdit* txtSpecification = nullptr;
    QLineEdit* txtManufacturer = nullptr;
    QLineEdit* txtSuppID = nullptr;
    QLineEdit* txtSupplier = nullptr;
    QPushButton* cmdSearchSupplier = nullptr;
    QLineEdit* txtUnitCost = nullptr;
    QLineEdit* txtquantity = nullptr;
    QLabel* lblRR = nullptr;
    QLineEdit* txtCANum = nullptr;
    QLineEdit* txtPONum = nullptr;
    QLineEdit* txtInvNum = nullptr;
    QLineEdit* txtDRnum = nullptr;
    controls::MaskEdBox* dtpDateAcquired = nullptr;
    controls::MaskEdBox* dtpWarrantyStart = nullptr;
    controls::MaskEdBox* dtpWarrantyEnd = nullptr;
    QLineEdit* txtRIVNum = nullptr;
    QLineEdit* txtRecorNumber = nullptr;
    QGroupBox* Frame1 = nullptr; // asset details
    QLineEdit* txtPropertyNum = nullptr;
    QPushButton* cmdGenerateProp = nullptr;
    QLineEdit* txtSerialCode = nullptr;
    QLineEdit* txtLocation = nullptr;
    QLineEdit* txtDeptID = nullptr;
    QPushButton* cmdDeptID = nullptr;
    QLineEdit* txtDeptIDDesc = nullptr;
    QLineEdit* txtSection = nullptr;
    QPushButton* cmdSectId = nullptr;
    QLineEdit* txtSectDesc = nullptr;
    QLineEdit* txtItemID = nullptr;
    QPushButton* cmdItem = nullptr;
    QLineEdit* txtItemIDDesc = nullptr;
    QLineEdit* txtAccountID = nullptr;
    QPushButton* cmdAccountID = nullptr;
    QLineEdit* txtAccountIDDesc = nullptr;
    QLineEdit* txtMajorID = nullptr;
    QPushButton* cmdMajorID = nullptr;
    QLineEdit* txtMajorIDDesc = nullptr;
    QLineEdit* txtEmpID = nullptr;
    QPushButton* cmdEmp = nullptr;
    QLineEdit* txtEmpIDDesc = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QLineEdit* txtKeyNum = nullptr;
    QCheckBox* chkRetired = nullptr;
    controls::MaskEdBox* dtpRetired = nullptr;
    QLineEdit* txtRetiredAmt = nullptr;
    QLabel* lblRetiredAmt = nullptr;
    QGroupBox* Frame4 = nullptr; // depreciation details
    QLineEdit* txtLife = nullptr;
    QLineEdit* txtLifeMonths = nullptr;
    QLineEdit* txtDateFullyDepre = nullptr;
    QLineEdit* txtRemLifeMonths = nullptr;
    QLineEdit* txtSalval = nullptr;
    QLineEdit* txtMonthlyDep = nullptr;
    QLineEdit* txtAccumDepre = nullptr;
    QLineEdit* txtRemainingValue = nullptr;
    controls::cpvButton* btnPrintLedger = nullptr;
    QGroupBox* Frame7 = nullptr; // attachments
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdCapture = nullptr;
    controls::FlexGrid* grdTable = nullptr;
    controls::cpvButton* cmdPrint = nullptr;
    controls::cpvButton* cmdPrintPropTag = nullptr;
    controls::cpvButton* cmdAccessory = nullptr;
    controls::cpvButton* cmdCancel = nullptr;
    controls::cpvButton* cmdPost = nullptr;

    // tab 2, "Printing"
    QWidget* tabPrinting = nullptr;
    QGroupBox* Frame5 = nullptr; // memorandum receipt
    QLineEdit* txtPARNum = nullptr;
    controls::DTPicker* dtPARDate = nullptr;
    QLabel* Label45 = nullptr;
    QLineEdit* txtRecipientID = nullptr;
    QPushButton* cmdRecipient = nullptr;
    QLineEdit* txtRecipient = nullptr;
    QLineEdit* txtReason = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdReprint = nullptr;
    QPushButton* cmdReset = nullptr;
    controls::CheckListView* lvwPosted = nullptr;
    QGroupBox* Frame3 = nullptr; // posted-items search
    QCheckBox* chkPostedItems = nullptr;
    QCheckBox* chkAutoSearch = nullptr;
    QPushButton* cmdPostedItems = nullptr;
    QLineEdit* txtPEmpID = nullptr;
    QPushButton* cmdSearchPEmp = nullptr;
    QLineEdit* txtPEmpName = nullptr;
    QLabel* Label50 = nullptr;
    QLineEdit* txtPostedRRnum = nullptr;
    QLabel* Label49 = nullptr;
    QLineEdit* txtItemNAme = nullptr;
    QLabel* Label48 = nullptr;
    QLineEdit* txtPDeptID = nullptr;
    QPushButton* cmdPSearchDEpt = nullptr;
    QLineEdit* txtPDEptName = nullptr;

    // The tab indexes.
    enum { TabDelivered = 0, TabEntry = 1, TabPrinting = 2 };

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The unit in the entry fields for the depreciation calculator.
    depreciation::Unit depreciationUnit() const;
    QString m_reprintFlag = QStringLiteral("0");
    bool m_loadingPosted = false;
    // Mode "EDIT" opened by an administrator: the property number may be
    // changed (a number given to two assets is mended so).
    bool m_mayRenumber = false;

    void buildLayout();
    void buildDeliveredTab();
    void buildDeliveredSearch();
    void buildEntryTab();
    void buildReceivingFrame();
    void buildAssetFrame();
    void buildDepreciationFrame();
    void buildAttachmentFrame();
    void buildPrintingTab();
    void buildReceiptFrame();
    void buildPostedSearchFrame();
    void limitEntryFields();
    void wireEvents();
    void openForPosting();
    void openForEditing();
    void openForPrinting(const QString& mode);
    void openInEveryMode(const QString& mode);
    void setTab(int index, bool shown, bool enabled);
    void onlyTab(int index);

    // handlers of this window
    void cmdClose_Click();
    void cmdCancel_Click();
    void chkAutoSearch_Click();
    void chkRetired_Click();
    void chkPostedItems_Click();
    void cmdSearchRRList_Click();
    void cmdSearchRRDept_Click();
    void cmdPostedItems_Click();
    void cboAccountCode_Click();
    void cmdMajor_Click();
    void cmdItem_Click();
    void cmdEmp_Click();
    void cmdDeptID_Click();
    void cmdSectId_Click();
    void cmdSearchSupplier_Click();
    void txtSupplier_Enter();
    void cmdRecipient_Click();
    void cmdSearchPEmp_Click();
    void cmdPSearchDEpt_Click();
    void cmdReset_Click();
    void gridItem_Click();
    void gridItem_DblClick();
    void LoadReceivedItem();
    void txtCANum_Validate();
    void lvwPosted_ItemCheck(int row, bool checked);
    void mnu_accessory_Click();

    // handlers that the posting, receipts, printing, images and inventory
    // acknowledgement add to this window
    bool LoadAssetForEdit();
    qint64 m_loadedVersion = 0; // the edited register row's version as loaded
    bool ProposeNextMRNumber();
    void LoadAssetImages();
    void cmdPost_Click();
    void cmdSave_Click();
    void cmdReprint_Click();
    void cmdPrint_Click();
    void cmdPrintPAR_Click();
    void cmdPrintPropTag_Click();
    void btnPrintLedger_Click();
    void cmdGenerateProp_Click();
    void cmdBrowse_Click();
    void cmdCapture_Click();
    void grdTable_Click();
    void grdTable_DblClick();
    void mnuView_Click();
    void cmdAcknowledgeIAR_Click();

    // posting
    bool ValidateBeforePost();
    posting::AssetEntry entryValues() const;
    // The property number the window composes for its fields now (the
    // Generate button's number); the number it last proposed.
    QString drawPropertyNumber() const;
    QString withClientForm(const QString& tag) const;
    QString m_proposedNumber;
    bool proposedNumberShown() const;
    static QString duplicatePropertyMessage(const QString& number);
    QString refreshDepreciation();
    void afterPost(bool manual);
    void closeAfterPost();
    void SaveAssetImages();

    // memorandum receipts
    bool MRNumberExists(const QString& number);
    void PrintMemoReceipt(const QString& receivingNumber, const QString& receiptNumber);
    void PrintUnsavedMemoReceipt();
    QStringList selectedRecordNumbers() const;
    posting::ReceiptValues receiptValues() const;

    // printing
    // Shows the report in the viewer; true when it was printed from there.
    bool printThrough(const QString& file, const QVariantList& values, const QString& caption, bool outsideAllowed);
    QString DetailedBarcodeText() const;

    // attachments: what each grid row holds beyond its cells
    struct AttachmentRow {
        QString id, slot;
        QString cacheFile; // the edit-cache file written for it
        bool uncached = false; // stored, but its cache could not be written
    };
    QHash<int, AttachmentRow> m_attachments;
    QSet<QString> m_picked; // files the user picked (only read, or opened when a PDF)
    QString m_lastPicked;

    void layOutAttachmentGrid();
    void setPostedColumns();
    void nextField();

    // keys and focus of the entry boxes
    bool isHighlighted(const QWidget* w) const;
    bool isUpperCase(const QWidget* w) const;
    bool isPostedSearch(const QWidget* w) const;
    void boxLeft(QWidget* w, Qt::FocusReason reason);
    void boxEnter(QWidget* w);
    bool boxKey(QWidget* w, QKeyEvent* ke);
};
