#pragma once
// The account-code master file: every account code with its name, useful
// life, salvage value, note, active and non-depreciable flags and the
// account's property-number series ("tag series"); add and edit, no delete.
#include "ui/form.h"

#include <QString>

namespace controls { class FlexGrid; }
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmBuildAccount : public ui::Form, public ui::DefaultInstance<frmBuildAccount> {
    Q_OBJECT
public:
    explicit frmBuildAccount(QWidget* parent = nullptr);

    // ---- controls ----------------------------------------------------------------
    QLabel* lblTitle = nullptr;
    QLabel* lblNote = nullptr;
    QTabWidget* tab3 = nullptr;
    controls::FlexGrid* gridAccount = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtAccountCode1 = nullptr;
    QLineEdit* txtAccount1 = nullptr;
    QLineEdit* txtLife = nullptr;
    QLineEdit* txtSalval = nullptr;
    QLineEdit* txtNote = nullptr;
    QCheckBox* chkActive1 = nullptr;
    QLineEdit* txtTagSeries = nullptr;
    QCheckBox* chkNonDepreciable = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdClose = nullptr;

    // "2" adding, "1" editing, empty otherwise.
    QString AccountMode;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's steps after creating the controls: their layout
    // (the pages are laid out inside the window's tabs) and their signals.
    void layOut(QWidget* listPage, QWidget* entryPage);
    void connectControls();
    QString m_rememberedCode; // the code of the account last loaded by Edit
    QString m_loadedSeries;   // its tag series as loaded
    bool m_seriesUnlocked = false;

    void InitAccountGrid();
    void LoadAccountList(const QString& text);
    void ClearAccountFields();
    void DisableAccountFields();
    void EnableAccountFields();
    bool ValidateAccountEntry();
    void InsertAccount();
    int UpdateAccount();

    void cmdAdd_Click();
    void cmdEdit_Click();
    // Save: the user log, then the edit or the add of the mode.
    void cmdSave_Click();
    // Each shows its outcome; true when it was saved.
    bool SaveEditedAccount();
    bool SaveNewAccount();
    void cmdCancel_Click();
    void cmdClose_Click();
    void txtTagSeries_GotFocus();
    void backToList();
};
