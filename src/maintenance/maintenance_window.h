#pragma once
// Parts the maintenance and gate-pass windows share: the list windows' tool
// bar and date ranges, the asset grids the register browser fills, labelled
// display boxes, and the requisitioner and department pick lists.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolBar;
class QWidget;
namespace controls {
class DTPicker;
class FlexGrid;
} // namespace controls

namespace maintenance {

// "From" date, "To" date and the Search button, side by side in the frame.
void layDateRange(QGroupBox* frame, controls::DTPicker* from, controls::DTPicker* to, QPushButton* search);

// Label and box pairs, one per line of the frame.
void layLabelledBoxes(QGroupBox* frame, const QList<std::pair<const char*, QLineEdit*>>& boxes);

// An asset grid prepared as the entry windows' initGrid does: cleared, the
// headings and widths (twips) of its columns, `rows` (a number as text)
// data rows.
void prepareAssetGrid(controls::FlexGrid* grid, const QString& rows, const QStringList& headings, const QList<double>& widths);
// A handed asset inserted at grid row `row`: its cells by grid column,
// column 0 left empty.
void insertHandedAsset(controls::FlexGrid* grid, int row, const QStringList& cells);

// The clicked grid row shown in the display boxes: each box takes the cell
// of its column.
void showRowInBoxes(const controls::FlexGrid* grid, const QList<std::pair<int, QLineEdit*>>& boxes);

// The employee pick list on the ID box's text: fills the ID and name and
// moves on, or empties both and says "No requisitioner selected.".
void pickRequisitioner(QLineEdit* id, QLineEdit* name);
// The department pick list: fills code and name and moves on, or empties
// both and shows `noneMessage`.
void pickDepartment(QLineEdit* code, QLineEdit* name, const QString& noneMessage);

} // namespace maintenance
