#pragma once
// The code look-up list: the records of one kind (account codes, suppliers,
// employees, departments, ...) with their names and codes, narrowed as the
// user types, and the chosen row handed back to the opener.
//
// Openers use the one shared object: set Object (and AccountCode for major
// categories) and the title in lblFormName, call the kind's loader with the
// text of their code box (the loader loads the window first; an opener that
// changes a control before loading calls ensureLoaded() itself), show it
// modally, then read Selected and the selected columns.
#include "controls/flexgrid.h"
#include "db/connection.h"
#include "db/recordset.h"
#include "ui/form.h"

#include <QString>
#include <QVariantList>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCodeLookUp : public ui::Form, public ui::DefaultInstance<frmCodeLookUp> {
    Q_OBJECT
public:
    explicit frmCodeLookUp(QWidget* parent = nullptr);

    // ---- results of this showing -----------------------------------------------
    bool Selected = false;
    QString SelectedCode;        // column 2 of the picked row
    QString SelectedDescription; // column 1
    // Columns 3 to 9 of a supplier pick (kind "3"); empty otherwise.
    QString SupplierAddress1, SupplierAddress2, SupplierAddress3, SupplierTelNum, SupplierFaxNum, SupplierType,
        SupplierStatus;

    // ---- the loaders, one per kind ------------------------------------------------
    void Load_Account(const QString& text);
    void Load_MajorCategory(const QString& mode, const QString& accountCode, const QString& text);
    void Load_UOM(const QString& text);
    void Load_Supplier(const QString& text);
    void Load_Employee(const QString& text);
    void Load_Department(const QString& text);
    void Load_PDepartment(const QString& text);
    void Load_MasterDepartment(const QString& text);
    void Load_Item(const QString& text);
    void Load_MasterItem(const QString& text);
    void Load_BudgetClass(const QString& text);
    void Load_RIVNum(const QString& text);
    void Load_PONum(const QString& text);
    void Load_FAUser(const QString& text);
    void Load_FAStatus(const QString& text);

    // ---- settings --------------------------------------------------------------------
    QString Object;      // the list kind, "1" to "15"; emptied whenever the window unloads
    QString FormName;    // kept, not used
    QString AccountCode; // the account whose major categories kind "2" lists

    // ---- controls ----------------------------------------------------------------------
    QFrame* frameHeader = nullptr;
    QLabel* lblFormName = nullptr;
    QLabel* imgGreenBall = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtSearch = nullptr;
    controls::FlexGrid* grid1 = nullptr;
    QPushButton* cmdMaintenance = nullptr;
    QPushButton* cmdCancel = nullptr; // "&SELECT"
    QPushButton* cmdClose = nullptr;

    // The master-file window of a kind's maintenance button; empty for none.
    static QString maintenanceWindow(const QString& object);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QSize sizeHint() const override;

private:
    // The most rows a list holds.
    static constexpr int MaxRows = 32766;

    void fill(const std::function<db::Recordset(db::Connection&)>& read);
    // The list's rows; `moveRow`: the last row becomes the current row.
    void fillFrom(db::Recordset rs, const QList<controls::GridColumn>& columns, bool moveRow);

    void FormatList();
    void SearchList();
    void ClearResults();
    void setCurrentRow(int row);
    void pick();
    void cmdClose_Click();
    void cmdMaintenance_Click();
};
