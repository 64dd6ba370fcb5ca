#pragma once
// Numbers as the requisition windows show and read them in their boxes and
// grids: two decimals (one for quantities) with the digit grouping.
#include "db/currency.h"

#include <QString>
#include <optional>

namespace controls {
class FlexGrid;
}

namespace requisitions {

// A number as a box or a grid cell shows it ("1,234.50" is 1234.5); blank
// or unreadable is 0.
db::Currency amountOf(const QString& text);

// The same number without grouping and trailing zeros ("1234.5", "2").
QString plainNumber(const QString& text);

// A number typed or pasted into a quantity or cost box: digits, the digit
// grouping and at most one decimal point, with at least one digit; nullopt
// for anything else (a lone point, two points, a sign, letters) and for a
// number too large to keep.
std::optional<db::Currency> enteredNumber(const QString& text);

// The total of a line grid: over the rows below the heading, the unit cost
// times the quantity, a blank cell counting as 0.
double gridTotal(const controls::FlexGrid* grid, int unitCostColumn, int quantityColumn);

} // namespace requisitions
