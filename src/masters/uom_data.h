#pragma once
// Units of measure (tbFAUnitOfMeasure): the list and the saves of the unit
// window. Every function runs in the caller's transaction.
#include "db/connection.h"

#include <QString>

namespace masters {

// UnitOfMeasureID, UnitOfMeasure and Status of every unit, or of the units
// whose name begins with the text; by number.
db::Recordset unitList(db::Connection& c, const QString& text);
// Adds a unit under the next number (taken under the numbering lock) and returns the number.
QString insertUnit(db::Connection& c, const QString& name, bool active);
// Rows written: 0 when no unit has that ID.
int updateUnit(db::Connection& c, const QString& id, const QString& name, bool active);

} // namespace masters
