#pragma once
// The straight-line depreciation shown in the property acknowledgement
// window's frame "DEPRECIATION DETAILS", computed from the entry fields.
#include "server/depreciation_schedule.h"

#include <QDate>
#include <QString>

class QLineEdit;

namespace posting {

// The frame's boxes: the life and salvage value are read (the salvage box is
// set to "0" when empty), the six results written.
struct DepreciationFields {
    QLineEdit* life;
    QLineEdit* lifeMonths;
    QLineEdit* dateFullyDepreciated;
    QLineEdit* remainingLifeMonths;
    QLineEdit* salvage;
    QLineEdit* monthly;
    QLineEdit* accumulated;
    QLineEdit* remainingValue;
};

// Fills the result boxes one after the other from the life (years, fractions
// allowed), the salvage value, the unit cost (digit grouping allowed) and the
// acquisition date ("mm/dd/yyyy"), up to the log-on server dates ("mm/dd/yy":
// `serverDate` for the elapsed months, `serverDate2` for the remaining ones).
// A life of 0 changes nothing. The monthly figure is the straight line of the
// typed life and salvage, rounded to the cent, as posting stores it; the
// accumulated depreciation is the unit's schedule by the one calculator
// (depreciation::schedule) with that figure, that salvage and `unit`'s account
// terms, so the window shows what the register tools and the reports give
// the posted unit. A value that is not a number or a date throws
// (vb::VbError), and so do terms that give no figures
// (depreciation::FigureError); the boxes written before keep their new text.
// `unit` carries the account's terms and names the unit in messages.
void computeDepreciation(const DepreciationFields& f, const depreciation::Unit& unit, const QString& unitCost,
                         const QString& dateAcquired, const QString& serverDate, const QString& serverDate2);

// The salvage amount a unit is proposed from its account: the straight line
// keeps the account's salvage as a fraction of the cost (0.1 is 10 %), so
// the cost (digit grouping allowed) times that fraction, to the cent; the
// declining schemes keep an amount, proposed as it is. Empty when the account
// gives none (empty, or 1 of a straight line: depreciation::accountSalvage,
// which the calculator reads too) or the cost is not a number.
QString proposedSalvage(const depreciation::Terms& account, const QString& unitCost);

// The monthly figure posting stores: the straight line of the unit's cost,
// salvage and life in years, rounded to the cent.
db::Currency monthlyFigure(db::Currency cost, db::Currency salvage, db::Currency life);

// Calendar-month boundaries from `from` to `to` (negative when `to` is earlier).
int monthsBetween(const QDate& from, const QDate& to);

} // namespace posting
