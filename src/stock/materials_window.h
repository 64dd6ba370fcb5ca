#pragma once
// What the count sheet and the materials manager share: their controls and
// layout, the legend of the stock-level colours, the tool bar, and the count
// save with its checks and messages.
#include "stock/materials_data.h"

#include <QString>
#include <QVector>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QWidget;
namespace controls {
class FlexGrid;
} // namespace controls

namespace stock {

// The materials windows' controls: the heading, the item filter box, the
// "Asset List" frame with its read-only list, the tool bar and the
// "Reports" menu with its one item.
struct MaterialsList {
    QLabel* Label34 = nullptr;
    QLineEdit* txtItemCode = nullptr;
    QGroupBox* fraList = nullptr;
    controls::FlexGrid* grid = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QMenu* mnuRep = nullptr;
    QAction* mnuMatCountsheet = nullptr;

protected:
    // The menu, the bold heading, the filter box and the empty frame.
    void makeMaterialsParts(QWidget* window, const QString& heading);
    // The list in the frame: read-only, double-click for details.
    void makeMaterialsGrid();
    // Tool bar, heading, filter row, frame and legend, top to bottom; the
    // frame's own layout is the caller's.
    void layMaterialsWindow(QWidget* window, int widthTwips);
};

// A materials list emptied to its headings and one blank row.
void clearMaterialsList(controls::FlexGrid& g);
// A list's count or on-hand text as a whole number; 0 when it is none or
// beyond an int.
int wholeOnHand(const QString& text);

// The three legend boxes with their labels, in one row.
QWidget* makeLegend(QWidget* parent);

// A tool bar whose buttons carry their keys (objectName and data).
QToolBar* makeToolbar(QWidget* parent, const QList<QPair<QString, QString>>& keysAndCaptions);

// Checks every line, then writes them in one transaction. A refused line or
// a failure shows its message and writes nothing. Returns true when lines
// were written (and committed); false when nothing was written.
bool runCountSave(QVector<CountLine> lines, bool withPreviousCount);

} // namespace stock
