#pragma once
// "Property Tag Printing": property tags through the tag report, one for the
// chosen asset of the list the register browser hands over, with the tag
// boxes ("Print &Selected"), or one for every listed asset ("Print &All",
// bulk mode); without a printer each is offered as a PDF file. One window for the
// run; the openers set its members before showing it modally.
#include "foundation/propertytag.h"
#include "ui/form.h"

#include <QString>
#include <QStringList>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class BarcodePicture;
class FlexGrid;
} // namespace controls

class frmPrintPN : public ui::Form, public ui::DefaultInstance<frmPrintPN> {
    Q_OBJECT
public:
    explicit frmPrintPN(QWidget* parent = nullptr);

    bool BulkPrinting = false;
    // The list call's values, run bound: never command text.
    QStringList ListCommand;
    // The asset the register browser has highlighted: its row is chosen.
    QString PropertyNumber;

    QLineEdit* txtHospName = nullptr;
    QLineEdit* txtPropName = nullptr;
    QLineEdit* txtDeptName = nullptr;
    QLineEdit* txtMajor = nullptr;
    QLineEdit* txtDatePurchased = nullptr;
    QLineEdit* txtSupplier = nullptr;
    QLineEdit* txtLocation = nullptr;
    controls::BarcodePicture* BarCodeWiz = nullptr;
    QPushButton* cmdPrint = nullptr;             // "Print &Selected"
    QPushButton* cmdStartBulkPrinting = nullptr; // "Print &All"
    QPushButton* Command1 = nullptr;             // "E&xit"
    QPushButton* cmdExpand = nullptr;            // ">>" / "<<"
    QGroupBox* fraList = nullptr;
    controls::FlexGrid* gridDepartment = nullptr;
    QLabel* lblTagCount = nullptr;
    QLabel* lblNote = nullptr;
    QGroupBox* FraSetting = nullptr;
    QComboBox* cmbSymbology = nullptr;
    QLineEdit* txtMarginLeft = nullptr;
    QLineEdit* txtFntSize = nullptr;
    QAction* mnuSettings = nullptr;

    void LoadGrid();
    void printBulkPTags();
    void cmdPrint_Click();
    void cmdStartBulkPrinting_Click();
    void Command1_Click();
    void cmdExpand_Click();
    void gridDepartment_DblClick();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void SetupTagGrid();
    // The barcode text of a list row (empty for none).
    QString barcodeOfRow(int row) const;
    // The acquisition date of a list row, month first; empty for none.
    QString acquiredOfRow(int row) const;
    // The tag of a list row: its numbers, and the tag boxes.
    PropertyTagValues tagOfRow(int row) const;
    // Puts out the tag of a list row; true once printed or saved.
    bool printTagOfRow(int row);
    bool m_printingStarted = false;
    int m_tagRows = 0;
    int m_selectedRow = -1;
};
