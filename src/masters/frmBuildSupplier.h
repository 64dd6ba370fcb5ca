#pragma once
// The supplier master file: the hospital's suppliers with their addresses,
// numbers, contact person, TIN, type and status; add and edit, no delete;
// the list prints.
#include "ui/form.h"

#include <QString>
#include <array>

namespace controls { class FlexGrid; }
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmBuildSupplier : public ui::Form, public ui::DefaultInstance<frmBuildSupplier> {
    Q_OBJECT
public:
    explicit frmBuildSupplier(QWidget* parent = nullptr);

    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QTabWidget* tab0 = nullptr;
    QTabWidget* tab3 = nullptr;
    QLineEdit* txtSupplierID = nullptr; // the search box
    controls::FlexGrid* gridSupplier = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdPrint = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* txtSupplierID1 = nullptr;
    QPushButton* cmdSupplier1 = nullptr;
    QLineEdit* txtSupplier1 = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtAddress3 = nullptr;
    QLineEdit* txtTIN = nullptr;
    QLineEdit* txtContactPerson = nullptr;
    QLineEdit* txtTelNum = nullptr;
    QLineEdit* txtFaxNum = nullptr;
    QCheckBox* chkActive = nullptr;
    QGroupBox* Frame3 = nullptr;
    // 0 "Regular ", 1 "Outside", 2 "Miscellaneous" (objectName "optSupplierType_<index>").
    std::array<QRadioButton*, 3> optSupplierType{};
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's steps after creating the controls: their layout
    // (the pages are laid out inside the window's tabs) and their signals.
    void layOut(QWidget* page, QWidget* listPage, QWidget* entryPage);
    void connectControls();
    QString EntryMode; // "2" adding, "1" editing, empty otherwise

    void InitSupplierGrid();
    void ClearSupplierFields();
    void LoadSupplierList(const QString& text);
    bool ValidateSupplierEntry();
    bool UpdateSupplier();
    void InsertSupplier();
    // The ID a new supplier gets, taken at the moment of the save.
    std::int64_t GetNextSupplierID();
    void setType(const QString& type);
    QString type() const;
    void showStored(const QString& id);

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdPrint_Click();
    void cmdSupplier1_Click();
};
