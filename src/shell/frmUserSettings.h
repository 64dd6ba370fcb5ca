#pragma once
#include "ui/form.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QAction;

namespace controls {
class CheckListView;
class GridEntry;
}

// User & System Settings: the access codes each user is granted ("User"),
// and behind the installation's reserved user ID and administrator code the
// program switches, the property-number format and the account and document
// series ("System").
class frmUserSettings : public ui::Form, public ui::DefaultInstance<frmUserSettings> {
    Q_OBJECT
public:
    frmUserSettings();

    QMenuBar* menuBar;
    QMenu* mnuSetting;
    QAction* mnuBuild;
    QTabWidget* TabSetting;
    // User tab.
    QLineEdit* txtUserID;
    QPushButton* cmdEmp;
    QLineEdit* txtUser;
    QComboBox* cmbClassification;
    controls::CheckListView* lvwAccess;
    std::array<QRadioButton*, 2> optCheck; // "Check All", "Uncheck All"
    QPushButton* cmdSave;
    QPushButton* cmdExit;
    // System tab.
    QLineEdit* txtAdminPass;
    QLabel* lblAdminPass; // "Administrator code (Enter):", beside the code box
    QGroupBox* fraProgSetting;
    QTabWidget* tabProgSetting;
    controls::CheckListView* lvwPrgrmFeat;
    QLineEdit* txtSettingValue; // the value of the department look-up setting ("16")
    QComboBox* cmbSymbology;
    std::array<QLineEdit*, 6> txtFields;
    QLineEdit* txtTagSeparator; // between the parts of a property number
    QLineEdit* txtSeriesLength; // the padded series' width
    controls::GridEntry* grdAcctCodeSetting;
    QLineEdit* txtPR;
    QLineEdit* txtPO;
    QLineEdit* txtRR;
    QLineEdit* txtJO;

    // The classification chosen: the last two characters of the box's text,
    // trimmed; empty for all.
    QString chosenClassification() const;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The user whose access codes the list shows (looked up); empty when none.
    QString m_shownUserId;
    QMap<QLineEdit*, QString> m_loadedSeries;
    QMap<QString, QPair<QString, QString>> m_loadedAccounts; // account: series, salvage
    QString m_loadedSettingValue;
    bool m_hasSettingValue = false; // the setting's row exists
    QString m_loadedSeparator, m_loadedSeriesLength;

    void LoadAccessTypes(const QString& classification);
    void LoadClassifications();
    void LoadUserAccess(const QString& userId, const QString& classification);
    bool SaveUserAccess();
    void ClearUser();
    // Numbers the access codes 1, 2, 3, ... in their list order (nothing calls it).
    void RenumberAccessTypes();
    void LoadProgramSwitches();
    void LoadAccountSeries();
    void LoadDocumentSeries();
    void LoadPropertyTagFormat();
    void LoadPropertyNumberLook();
    // The document series boxes with the series each keeps.
    QList<QPair<const char*, QLineEdit*>> seriesBoxes() const;
    // The system tab's Save: what the user changed is read and checked, then
    // stored in one transaction, then what is stored becomes the loaded state.
    // Each reading step refuses (saying why) what cannot be stored.
    struct ProgramChanges;
    void SaveProgramSettings();
    bool ReadAccountChanges(ProgramChanges& c);
    bool ReadDocumentSeries(ProgramChanges& c);
    bool ReadPropertyNumberLook(ProgramChanges& c);
    bool StoreProgramSettings(ProgramChanges& c);
    void ProgramSettingsStored(const ProgramChanges& c);
    void txtUserID_Validate();
    void cmdEmp_Click();
    void cmbClassification_Click();
    void TabSetting_Click(int tab);
    void cmdSave_Click();
    void txtAdminPass_Enter();
    void txtFields_Enter(int index);
    void prepareAccountGrid();
    QWidget* buildUserTab();
    QWidget* buildSystemTab();
    // The system tab's pages: the program switches, the property tag and
    // other settings, and the document series.
    QWidget* buildMainSettingsTab();
    QWidget* buildOtherSettingsTab();
    QGroupBox* buildTagFrame(QWidget* parent);
    QWidget* buildSequencesTab();
};
