#pragma once
// The one reading of the amounts and quantities people type into boxes and
// grid cells, and the one way they are shown. A window says what a box takes
// (a NumberRule) and reads it with numberIn: the value, or a message naming
// the box and what it takes, and no value (so nothing is saved).
#include "db/currency.h"

#include <QString>
#include <optional>

class QWidget;

namespace ui {

struct NumberRule {
    // Decimals the column keeps (0 to 4), and what happens to more.
    int decimals = db::Currency::Decimals;
    db::Currency::Excess excess = db::Currency::Excess::RoundHalfEven;
    // The range the column and the program take.
    db::Currency minimum = db::Currency();
    db::Currency maximum = db::Currency::storedMax();
    // A blank box reads as 0; otherwise it is refused.
    bool blankIsZero = true;
    // What the message calls a value of the rule ("an amount", "a whole number").
    QString noun = QStringLiteral("an amount");
};

// An amount of four decimals, 0 to 99,999,999,999.9999 (what both engines keep).
NumberRule amountRule();
// An amount of two decimals, 0 or more, as the register keeps costs ("0.00");
// more decimals are refused, as its message says ("at most 2 decimals").
NumberRule costRule();
// A whole count, 0 to 2,147,483,647 (a decimal is refused, never rounded).
NumberRule quantityRule();
// A number kept with the decimals it has, up to `decimals`, 0 or more; more
// decimals are refused (a salvage fraction: 0.125 stays 0.125).
NumberRule fractionRule(int decimals = db::Currency::Decimals);
// A whole number from `minimum` to `maximum` (percentages, lives in years).
NumberRule wholeRule(std::int64_t minimum, std::int64_t maximum);

// The reading without a message: the value, or what is wrong with the text
// ("is not a number in that form", "is negative", ...).
struct NumberReading {
    std::optional<db::Currency> value;
    QString problem;
};
NumberReading readNumber(const QString& text, const NumberRule& rule);

// What a box of the rule takes, as its message says it: "an amount from 0.00
// to 99,999,999,999.99 with at most 2 decimals".
QString describeRule(const NumberRule& rule);

// A box's or cell's value by its rule. A refusal shows "The <box> takes
// <what the rule takes>; "<text>" <problem>." through the message layer,
// puts the focus on `focus` when one is given, and gives nullopt. The
// message takes the window's title when one is given.
std::optional<db::Currency> numberIn(const QString& text, const QString& boxName, const NumberRule& rule,
                                     QWidget* focus = nullptr, std::optional<QString> title = std::nullopt);

// The message numberIn shows for a refused text (empty when it is read).
QString refusalText(const QString& text, const QString& boxName, const NumberRule& rule);

// A figure the program itself wrote into a box or cell (a total, a cell filled
// from the database): read as an amount, blank or unreadable text as 0. Never
// used for what is on its way to the database from the keyboard.
db::Currency shownNumber(const QString& text);

// The one money format, for every amount the program shows (boxes, grids,
// reports): `decimals` places (0 to 4), halves away from zero, commas between
// the thousands unless `grouping` is off, a point before the decimals and no
// sign on what rounds to zero; never the workstation's regional format:
// "1,234.50", "-0.13", "1,000", "1234.50".
QString moneyText(db::Currency v, int decimals = 2, bool grouping = true);

// A figure computed as a double (a report's column, the runtime's Format)
// rounded once to `decimals` (0 to 4), halves away from zero, as the amount
// moneyText writes; nullopt when it is no finite number or lies beyond what
// an amount holds.
std::optional<db::Currency> roundedAmount(double v, int decimals);

} // namespace ui
