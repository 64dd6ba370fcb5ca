#pragma once
// Numbers as the requisition windows show and read them in their boxes and
// grids: two decimals (one for quantities) with the digit grouping.
#include "db/currency.h"
#include "ui/numbers.h"

#include <QString>
#include <optional>

namespace controls {
class FlexGrid;
}

namespace requisitions {

// What a requisition's boxes take: a quantity is a whole count, 0 or more; a
// unit cost an amount of two decimals ("0.00", as the register keeps costs),
// halves to even.
ui::NumberRule quantityRule();
ui::NumberRule unitCostRule();
// A department request's quantity keeps the one decimal its grid shows
// ("1,234.5"); a second decimal is refused, not rounded.
ui::NumberRule requestQuantityRule();

// A number of a grid cell without grouping and trailing zeros ("1234.5", "2").
QString plainNumber(const QString& text);

// The total of a line grid: over the rows below the heading, the unit cost
// times the quantity, a blank cell counting as 0.
db::Currency gridTotal(const controls::FlexGrid* grid, int unitCostColumn, int quantityColumn);

} // namespace requisitions
