/*
 * Caps typed text at the length the schema declares for its target column, asking
 * server::textLimit once for each box or grid column in the list.
 */
#include "foundation/column_limits.h"

#include "controls/gridentry.h"
#include "server/schema.h"
#include "ui/entry.h"

void limitToColumns(std::initializer_list<ColumnBox> boxes)
{
    for (const ColumnBox& b : boxes)
        ui::limitText(b.box, server::textLimit(QLatin1String(b.table), QLatin1String(b.column)));
}

void limitCellsToColumns(controls::GridEntry* grid, std::initializer_list<ColumnCell> cells)
{
    for (const ColumnCell& c : cells)
        grid->setColMaxLength(c.col, server::textLimit(QLatin1String(c.table), QLatin1String(c.column)));
}
