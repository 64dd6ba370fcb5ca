#pragma once
// Entry boxes and grid cells that take at most their column's length, as the
// schema declares it (server::textLimit): the one way a window limits a text.
#include <QString>
#include <initializer_list>

class QWidget;
namespace controls { class GridEntry; }

// A box and the column it is saved into ("tbFAAssetManager", "Location").
struct ColumnBox {
    QWidget* box;
    const char* table;
    const char* column;
};
void limitToColumns(std::initializer_list<ColumnBox> boxes);

// A grid column and the column its cells are saved into.
struct ColumnCell {
    int col;
    const char* table;
    const char* column;
};
void limitCellsToColumns(controls::GridEntry* grid, std::initializer_list<ColumnCell> cells);
