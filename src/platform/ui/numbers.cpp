/*
 * Reads typed numbers under a rule and writes amounts as text. A NumberRule carries decimals,
 * bounds and wording; readNumber() applies it and yields either a value or a problem phrase, and
 * numberIn() turns a problem into a message built by refusalText() and describeRule(). In the
 * other direction moneyText() formats an amount from its integer count of ten-thousandths, and
 * roundedAmount() brings a double into that form first.
 */
#include "ui/numbers.h"

#include "ui/msgbox.h"

#include <QWidget>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace ui {

NumberRule amountRule() { return {}; }

NumberRule costRule()
{
    NumberRule r;
    r.decimals = 2;
    r.excess = db::Currency::Excess::Refuse; // "1.00499" is refused, never kept as 1.00
    // Integer division drops the last two of the four decimals, so the maximum ends in .99. With
    // .9999 the message would round the bound up to 100,000,000,000.00, a value the rule refuses.
    r.maximum = db::Currency::fromRaw(db::Currency::StoredMaxRaw / 100 * 100);
    return r;
}

NumberRule quantityRule()
{
    return wholeRule(0, 2147483647);
}

NumberRule fractionRule(int decimals)
{
    NumberRule r;
    r.decimals = decimals;
    r.excess = db::Currency::Excess::Refuse;
    r.noun = QStringLiteral("a number");
    return r;
}

NumberRule wholeRule(std::int64_t minimum, std::int64_t maximum)
{
    NumberRule r;
    r.decimals = 0;
    r.excess = db::Currency::Excess::Refuse;
    r.minimum = db::Currency::fromWhole(minimum);
    r.maximum = db::Currency::fromWhole(maximum);
    r.noun = QStringLiteral("a whole number");
    return r;
}

NumberReading readNumber(const QString& text, const NumberRule& rule)
{
    NumberReading out;
    if (text.trimmed().isEmpty()) {
        if (rule.blankIsZero)
            out.value = db::Currency();
        else
            out.problem = QStringLiteral("is blank");
        return out;
    }
    db::Currency v;
    try {
        v = db::Currency::parse(text, rule.decimals, rule.excess);
    } catch (const db::AmountError& e) {
        switch (e.kind()) {
        case db::AmountError::Malformed: out.problem = QStringLiteral("is not a number in that form"); break;
        case db::AmountError::OutOfRange: out.problem = QStringLiteral("is beyond that range"); break;
        case db::AmountError::TooManyDecimals:
            out.problem = rule.decimals == 0 ? QStringLiteral("is not a whole number") : QStringLiteral("has more decimals than that");
            break;
        }
        return out;
    }
    // "Is negative" is said only where the rule allows no negatives: -1 against a minimum of 0.
    // With a minimum of 5, a 3 is "below that range", and so is -20 against -10.
    if (v < rule.minimum)
        out.problem = v < db::Currency() && !(rule.minimum < db::Currency()) ? QStringLiteral("is negative")
                                                                           : QStringLiteral("is below that range");
    else if (rule.maximum < v)
        out.problem = QStringLiteral("is beyond that range");
    else
        out.value = v;
    return out;
}

QString describeRule(const NumberRule& rule)
{
    // A rule that rounds, and a cost of two decimals, show their bounds in
    // their own form ("0.00"); one that keeps the decimals typed shows them as
    // they are ("0", "2,730").
    const bool ownForm = rule.excess == db::Currency::Excess::RoundHalfEven || rule.decimals == 2;
    const auto bound = [&](db::Currency v) { return moneyText(v, ownForm ? rule.decimals : v.decimalsUsed()); };
    QString s = QStringLiteral("%1 from %2 to %3").arg(rule.noun, bound(rule.minimum), bound(rule.maximum));
    if (rule.decimals > 0)
        s += rule.decimals == 1 ? QStringLiteral(" with at most 1 decimal") : QStringLiteral(" with at most %1 decimals").arg(rule.decimals);
    return s;
}

QString refusalText(const QString& text, const QString& boxName, const NumberRule& rule)
{
    const NumberReading r = readNumber(text, rule);
    if (r.value)
        return {};
    QString shown = text.trimmed();
    if (shown.size() > 40)
        shown = shown.left(40) + QStringLiteral("...");
    // The four texts go in through one arg() call, so a "%2" typed by the user is shown as typed
    // and not taken for a placeholder.
    return QStringLiteral("The %1 takes %2; \"%3\" %4.").arg(boxName, describeRule(rule), shown, r.problem);
}

std::optional<db::Currency> numberIn(const QString& text, const QString& boxName, const NumberRule& rule, QWidget* focus,
                                     std::optional<QString> title)
{
    const NumberReading r = readNumber(text, rule);
    // Tests whether there is a value, not whether it is nonzero: a 0 or an accepted blank is
    // returned as 0.
    if (r.value)
        return r.value;
    // The box is modal, so the focus is set only after the user has closed it.
    MsgBox(refusalText(text, boxName, rule), vbExclamation, title);
    if (focus)
        focus->setFocus();
    return std::nullopt;
}

db::Currency shownNumber(const QString& text)
{
    try {
        return text.trimmed().isEmpty() ? db::Currency() : db::Currency::parse(text);
    } catch (const db::AmountError&) {
        return {};
    }
}

QString moneyText(db::Currency v, int decimals, bool grouping)
{
    // The bounds matter for the copy of the decimals below, which has just four digits to take
    // from.
    decimals = std::clamp(decimals, 0, int(db::Currency::Decimals));
    // Rounded before the sign is read, so -0.0049 at two decimals becomes 0 and shows as "0.00"
    // without a minus.
    std::int64_t raw = v.rounded(decimals).raw();
    const bool negative = raw < 0;
    if (negative)
        raw = -raw;
    // The digits of the ten-thousandths, at least one before the point.
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, raw);
    int count = int(r.ptr - digits);
    char padded[24];
    // Pads to at least five digits: 0.05 is raw 500, padded to "00500", which splits into "0" and
    // "0500" and shows as "0.05".
    const int lead = std::max(0, db::Currency::Decimals + 1 - count);
    std::memset(padded, '0', size_t(lead));
    std::memcpy(padded + lead, digits, size_t(count));
    count += lead;
    const int whole = count - db::Currency::Decimals;
    char out[48];
    char* p = out;
    if (negative)
        *p++ = '-';
    for (int i = 0; i < whole; ++i) {
        // A comma goes where the digits still to come are a multiple of three: with four whole
        // digits, before the second, as in "1,234".
        if (grouping && i > 0 && (whole - i) % 3 == 0)
            *p++ = ',';
        *p++ = padded[i];
    }
    if (decimals > 0) {
        *p++ = '.';
        std::memcpy(p, padded + whole, size_t(decimals));
        p += decimals;
    }
    return QString::fromLatin1(out, p - out);
}

std::optional<db::Currency> roundedAmount(double v, int decimals)
{
    // `decimals` indexes the table below, so a bad count is refused here, together with NaN and
    // infinity.
    if (decimals < 0 || decimals > db::Currency::Decimals || !std::isfinite(v))
        return std::nullopt;
    static const double scale[] = { 1, 10, 100, 1000, 10000 };
    // The same nudge as the runtime's Format, so that 0.125 written as a
    // double a hair below it still rounds up.
    const double n = std::round(std::fabs(v) * scale[decimals] + 1e-9);
    // Checked while still a double, because converting one too large for the integer type is
    // undefined.
    if (n * scale[db::Currency::Decimals - decimals] > double(db::Currency::MaxRaw) / 2)
        return std::nullopt;
    // Scales up to ten-thousandths: -0.125 at two decimals gives n = 13, raw 1300, and with the
    // sign put back -0.13. Rounding the absolute value is what sends halves away from zero.
    const std::int64_t raw = std::int64_t(n) * std::int64_t(scale[db::Currency::Decimals - decimals]);
    return db::Currency::fromRaw(v < 0 ? -raw : raw);
}

} // namespace ui
