#pragma once
// What the requisition entry windows do alike: the requisitioner and
// department rows of their header, the line written from the entry boxes
// into the grid, and the questions before they save or drop a line.
#include <QString>

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
namespace controls {
class FlexGrid;
}

namespace requisitions {

// "Requisitioner:" and "Department:" on rows `row` and `row + 1`: label, code
// box, look-up button and the name box over `nameSpan` columns.
void layRequisitionerRows(QGridLayout* grid, int row, QLineEdit* requisitionerId, QWidget* requisitionerButton,
                          QLineEdit* requisitioner, QLineEdit* departmentId, QWidget* departmentButton, QLineEdit* department,
                          int nameSpan);

// The entry boxes of a line.
struct LineBoxes {
    QLineEdit* item;
    QPlainTextEdit* specification;
    QLineEdit* uomId;
    QLineEdit* uom;
    QLineEdit* sequence; // empty for a new line: "0"
    QLineEdit* edited;   // "1" edited, anything else "0"
};
// The line into grid row `row`, from `itemColumn` on: item, specification,
// quantity, unit cost, sequence, edited, mode, unit id and unit.
void putLine(controls::FlexGrid* grid, int row, int itemColumn, const LineBoxes& boxes, const QString& quantity,
             const QString& unitCost, const QString& mode);

// "Do you want to save the request now?"; on No, "Request no yet saved." and
// the focus back on `save`. True on Yes.
bool confirmSave(QWidget* save);
// "Do you want to remove item <item>?"; on No the focus back on `remove`.
// True on Yes.
bool confirmRemove(const QString& item, QWidget* remove);

} // namespace requisitions
