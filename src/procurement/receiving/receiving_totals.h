#pragma once
// The amounts of a receiving report: how its boxes and grid cells read as
// numbers, and the footer's gross, discount, VAT and net.
#include "db/currency.h"
#include "ui/numbers.h"

#include <QString>
#include <optional>
#include <stdexcept>

namespace receiving {

// What the receiving boxes and cells take (ui::numberIn reads them).
// Received quantity: a whole count (the lines keep whole numbers).
ui::NumberRule quantityRule();
// Unit cost, fixed and line discounts: amounts of four decimals, 0 or more;
// more decimals are refused, as the message says, never rounded.
ui::NumberRule amountRule();
// Labour cost: two decimals, as the grid shows it.
ui::NumberRule labourRule();
// A percentage box: a whole percentage from 0 to 100, halves to even (2.5 is
// 2, 3.5 is 4).
ui::NumberRule percentRule();

// A box of the footer that takes no such value: its message names the box and
// what it takes.
struct AmountRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A percentage box's whole percentage; blank is 0. Throws AmountRefused.
qint16 percentOf(const QString& text, const QString& boxName);

struct Totals {
    db::Currency gross, discount, vat, net;
    qint16 discPerc = 0, vatPerc = 0;
};
// The footer from the lines' total (quantity x unit cost + labour, summed)
// and the three input boxes (a box that takes no such value throws
// AmountRefused): gross and each amount rounded to 2 decimals,
// halves to even; the discount is the percentage of the gross plus the fixed
// amount; VAT the percentage of the discounted amount; net = gross - discount + VAT.
Totals computeTotals(db::Currency lineTotal, const QString& discPercText, const QString& fixedText, const QString& vatPercText);

// An amount as the footer boxes show a computed one: rounded to 2 decimals,
// no grouping, no trailing zeros ("1008", "137.2", "0").
QString plainAmount(db::Currency v);

} // namespace receiving
