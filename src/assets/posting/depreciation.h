#pragma once
// The straight-line depreciation shown in the property acknowledgement
// window's frame "DEPRECIATION DETAILS", computed from the entry fields.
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
// A life of 0 changes nothing. The accumulated depreciation stays between 0
// and the cost less the salvage value, so the remaining value stays between
// the salvage value and the cost. A value that is not a number or a date
// throws (vb::VbError); the boxes written before keep their new text.
void computeDepreciation(const DepreciationFields& f, const QString& unitCost, const QString& dateAcquired,
                         const QString& serverDate, const QString& serverDate2);

// Calendar-month boundaries from `from` to `to` (negative when `to` is earlier).
int monthsBetween(const QDate& from, const QDate& to);

} // namespace posting
