#pragma once
// The major-category master file: the five-digit major categories with
// their accounts (first page), and the links between account codes and
// major categories (second page); add and edit, no delete; both lists print.
#include "masters/major_data.h"
#include "ui/form.h"

#include <QString>

namespace controls { class FlexGrid; }
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmBuildMajorCategory : public ui::Form, public ui::DefaultInstance<frmBuildMajorCategory> {
    Q_OBJECT
public:
    explicit frmBuildMajorCategory(QWidget* parent = nullptr);

    // Runs Add of the major-category page.
    void enableSearching();

    // ---- window
    QLabel* Label4 = nullptr;
    QTabWidget* tab0 = nullptr;
    QPushButton* cmdClose = nullptr;

    // ---- major-category page
    QLabel* Label5 = nullptr;
    QTabWidget* tab3 = nullptr;
    QLineEdit* txtMCC = nullptr;
    QPushButton* cmdMC = nullptr;
    QLineEdit* txtMC = nullptr;
    controls::FlexGrid* grid1 = nullptr;
    QPushButton* cmdAdd0 = nullptr;
    QPushButton* cmdEdit0 = nullptr;
    QPushButton* cmdPrint = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* txtMCCode = nullptr;
    QLineEdit* txtCategory = nullptr;
    QLineEdit* txtAC1 = nullptr;
    QPushButton* cmdA1 = nullptr;
    QLineEdit* txtA1 = nullptr;
    QCheckBox* chkActive1 = nullptr;
    QLineEdit* txtFK1 = nullptr; // hidden
    QPushButton* cmdSave0 = nullptr;
    QPushButton* cmdCancel0 = nullptr;

    // ---- account-link page
    QLabel* Label6 = nullptr;
    QTabWidget* tab1 = nullptr;
    QLineEdit* txtAccountCode = nullptr;
    QPushButton* cmdAccount = nullptr;
    QLineEdit* txtAccount = nullptr;
    QLineEdit* txtMajorCode = nullptr;
    QPushButton* cmdMajor = nullptr;
    QLineEdit* txtMajor = nullptr;
    controls::FlexGrid* gridMajorCategory = nullptr;
    QPushButton* cmdEdit = nullptr;
    QGroupBox* fraAddEdit = nullptr;
    QLineEdit* txtAccountCode1 = nullptr;
    QPushButton* cmdAccount1 = nullptr;
    QLineEdit* txtAccount1 = nullptr;
    QLineEdit* txtMajorCode1 = nullptr;
    QPushButton* cmdMajor1 = nullptr;
    QLineEdit* txtMajor1 = nullptr;
    QCheckBox* chkActive = nullptr;
    QLineEdit* txtFK = nullptr;     // hidden
    QLineEdit* txtRefDef = nullptr; // hidden
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

    // "2" adding, "1" editing, empty otherwise; one for each page.
    QString MajorMode;
    QString LinkMode;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's steps after creating the controls: their layout
    // (the pages are laid out inside the window's tabs) and their signals.
    void layOut(QWidget* majorPage, QWidget* majorList, QWidget* majorEntry, QWidget* linkPage, QWidget* linkList, QWidget* linkEntry);
    void connectControls();
    // The link loaded by Edit.
    QString m_linkAccount, m_linkMajor, m_linkOldFK, m_linkRefDef;

    // major-category page
    void InitMajorGrid();
    void LoadMajorList();
    void NumberGridRows(controls::FlexGrid* grid);
    bool ValidateMajorEntry();
    void ClearAllFields();
    void DisableEntryFields();
    void cmdMC_Click();
    void cmdAdd0_Click();
    void cmdEdit0_Click();
    // Save of a major category: the add or the edit of the mode, each
    // showing its outcome; true when it was saved.
    void cmdSave0_Click();
    bool SaveNewMajor(const masters::MajorCategory& m);
    bool SaveEditedMajor(masters::MajorCategory m);
    void cmdCancel0_Click();
    void cmdA1_Click();
    void cmdPrint_Click();
    void txtMCCode_LostFocus();
    void txtAC1_LostFocus();

    // account-link page
    void InitLinkGrid();
    void LoadLinkList(const QString& mode, const QString& account, const QString& major);
    bool ValidateLinkEntry();
    // The duplicate test, inside the save's transaction: false when another
    // link holds the pair.
    bool IsNewLink();
    void InsertLink();
    int UpdateLink();
    void EnableLinkEntry();
    void DisableLinkFilters();
    void EnableLinkFilters();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void pick(bool account, QLineEdit* code, QLineEdit* name);
};
