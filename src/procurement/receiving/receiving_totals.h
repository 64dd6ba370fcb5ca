#pragma once
// The amounts of a receiving report: how its boxes and grid cells read as
// numbers, and the footer's gross, discount, VAT and net.
#include "db/currency.h"

#include <QString>
#include <optional>
#include <stdexcept>

namespace receiving {

// A shown or typed amount, digit grouping allowed ("1,234.56"); blank or
// unreadable text is 0.
db::Currency amountOf(const QString& text);
// Whether the text is a number (grouping allowed).
bool isAmount(const QString& text);
// The leading number of a text: reading stops at the first character that
// cannot continue it ("7.6 pcs" is 7.6, "1,234" is 1); none is 0.
db::Currency leadingAmount(const QString& text);
// The whole part of a leading number (7.6 is 7).
qint64 wholePart(const QString& text);

// A percentage that does not fit a 16-bit whole number.
struct PercentOutOfRange : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A percentage box: its number as a whole number, halves to even (2.5 is 2,
// 3.5 is 4); text that is no number is 0. Throws PercentOutOfRange naming
// the box for a value beyond 16 bits.
qint16 percentOf(const QString& text, const QString& boxName);

struct Totals {
    db::Currency gross, discount, vat, net;
    qint16 discPerc = 0, vatPerc = 0;
};
// The footer from the lines' total (quantity x unit cost + labour, summed)
// and the three input boxes: gross and each amount rounded to 2 decimals,
// halves to even; the discount is the percentage of the gross plus the fixed
// amount; VAT the percentage of the discounted amount; net = gross - discount + VAT.
Totals computeTotals(db::Currency lineTotal, const QString& discPercText, const QString& fixedText, const QString& vatPercText);

// An amount as the footer boxes show a computed one: rounded to 2 decimals,
// no grouping, no trailing zeros ("1008", "137.2", "0").
QString plainAmount(db::Currency v);

} // namespace receiving
