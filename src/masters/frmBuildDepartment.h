#pragma once
// The department master file: the hospital's departments (one page) and
// their sections (the other), each with its list, search, add and edit; the
// department list prints.
#include "ui/form.h"

#include <QString>

namespace controls { class FlexGrid; }
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmBuildDepartment : public ui::Form, public ui::DefaultInstance<frmBuildDepartment> {
    Q_OBJECT
public:
    explicit frmBuildDepartment(QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QTabWidget* tab0 = nullptr; // page 0 "Section", page 1 "Department"
    QPushButton* cmdClose = nullptr;

    // ---- departments
    QTabWidget* tab1 = nullptr;
    QLineEdit* txtPDepartment1 = nullptr; // search
    controls::FlexGrid* gridPDepartment = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdPrint = nullptr;
    QGroupBox* fraAddEdit = nullptr;
    QLineEdit* txtDeptID = nullptr;
    QLineEdit* txtDept = nullptr;
    QLineEdit* txtDeptHeadID = nullptr;
    QPushButton* cmdDeptHead = nullptr;
    QLineEdit* txtDeptHead = nullptr;
    QCheckBox* chkActive2 = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;

    // ---- sections
    QTabWidget* tab3 = nullptr;
    QLineEdit* txtDepartment = nullptr; // search
    controls::FlexGrid* gridDepartment = nullptr;
    QPushButton* cmdAdd0 = nullptr;
    QPushButton* cmdEdit0 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* txtSectNum = nullptr;
    QLineEdit* txtSec = nullptr;
    QLineEdit* txtSecDeptID = nullptr;
    QPushButton* cmdSecDept = nullptr;
    QLineEdit* txtSecDept = nullptr;
    QLineEdit* txtSecHeadID = nullptr; // hidden
    QLineEdit* txtSecHead = nullptr;   // hidden
    QCheckBox* chkActive0 = nullptr;
    QPushButton* cmdSave0 = nullptr;
    QPushButton* cmdCancel0 = nullptr;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's steps after creating the controls: their layout
    // (the pages are laid out inside the window's tabs) and their signals.
    void layOut(QWidget* secPage, QWidget* secList, QWidget* secEntry, QWidget* deptPage, QWidget* deptList, QWidget* deptEntry);
    void connectControls();
    void EndDepartmentEntry();
    void EndSectionEntry();
    // Whether the entry on each page is a new row, and the code an edited section was loaded with.
    bool m_newDepartment = false;
    bool m_newSection = false;
    QString m_loadedSection;

    QString GetNextDepartmentID();
    QString GetNextSectionID();
    void InitDepartmentGrid();
    void InitSectionGrid();
    // A search that finds nothing empties the search box and keeps the list;
    // `formatFirst` formats the list again before rows found are filled in.
    void LoadDepartments(const QString& text, bool formatFirst = false);
    void LoadSections(const QString& text, bool formatFirst = false);
    void ColorStatusColumn(controls::FlexGrid* grid, int statusCol);
    void ClearDepartmentEntry();
    void ClearSectionEntry();

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdAdd0_Click();
    void cmdEdit0_Click();
    void cmdSave0_Click();
    void cmdCancel0_Click();
    void cmdDeptHead_Click();
    void cmdSecDept_Click();
    void cmdPrint_Click();
};
