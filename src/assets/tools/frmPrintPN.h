#pragma once
// "Property Tag Printing": property tags straight to the printer, one from
// the tag boxes ("Print &Selected") or one for every asset of the list the
// register browser hands over ("Print &All", bulk mode). One window for the
// run; the openers set its members before showing it modally.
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
    // The font size and left margin as whole numbers; false after saying why.
    bool tagSettings(std::int16_t& fontSize, std::int16_t& margin);
    // The barcode text of a list row (empty for none).
    QString barcodeOfRow(int row) const;
    bool m_printingStarted = false;
    int m_tagRows = 0;
    int m_selectedRow = -1;
};
