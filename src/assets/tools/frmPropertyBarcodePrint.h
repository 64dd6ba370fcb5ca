#pragma once
// "Property Barcode Printing": the register rows acquired in a date range,
// of one item or all, with a tick each; "&Print" prints the tag of every
// ticked row through "PrintPropertyNumber.rpt", its barcode carrying the tag's
// barcode text. Opened modally from the main window's "Print Property
// Barcode" and released when it closes.
#include "ui/form.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace controls {
class CheckListView;
class DTPicker;
} // namespace controls

class frmPropertyBarcodePrint : public ui::Form, public ui::DefaultInstance<frmPropertyBarcodePrint> {
    Q_OBJECT
public:
    explicit frmPropertyBarcodePrint(QWidget* parent = nullptr);

    controls::DTPicker* dtStartDate = nullptr;
    controls::DTPicker* dtEndDate = nullptr;
    QLineEdit* txtItemCode = nullptr;
    QLineEdit* txtItem = nullptr;
    QPushButton* cmdItem = nullptr;
    QPushButton* cmdDisplay = nullptr;
    controls::CheckListView* lvwProperty = nullptr;
    QCheckBox* chkAllAsset = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

    void LoadPropertyList();
    void cmdPrint_Click();
    // One row's tag: item ID, property number, item name, department name,
    // major category, date acquired, location, supplier, department ID,
    // property serial, location.
    void PrintBarcodeTag(const QStringList& tag);

protected:
    void Form_Load() override;

private:
    void SetupPropertyList();
    void cmdItem_Click();
};
