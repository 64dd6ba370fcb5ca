/*
 * Does fixed-point arithmetic on a signed 64-bit count of ten-thousandths and converts it from and
 * to text, doubles and variants. Sums, products and quotients are worked out in 128 bits, rounded
 * at most once by divRound and brought back by narrow, which throws instead of wrapping. Text is
 * read by parse from its digits, without a detour through a double unless fromVariant meets an
 * exponent. Output goes through rounded, which takes halves away from zero, whereas
 * multiplication, division and reading take them to the even digit by default.
 */
#include "db/currency.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace db {

namespace {
__extension__ typedef __int128 i128;

const char* const kRangeText = "-922,337,203,685,477.5807 to 922,337,203,685,477.5807";

[[noreturn]] void overflow()
{
    throw AmountOverflow(std::string("The amount lies beyond the range of an amount (") + kRangeText + ").");
}

// The lowest 64-bit value is refused too, because its negation does not fit; whatever passes here
// can be negated by operator- without overflow.
std::int64_t narrow(i128 v)
{
    if (v > Currency::MaxRaw || v < -Currency::MaxRaw)
        overflow();
    return static_cast<std::int64_t>(v);
}

i128 divRound(i128 num, i128 den, bool halvesToEven)
{
    if (den == 0)
        throw std::domain_error("Division by zero");
    // Moving the sign to num leaves den positive, so the tests below compare sizes only.
    if (den < 0) { num = -num; den = -den; }
    i128 q = num / den;
    i128 r = num % den;
    if (r < 0) { r = -r; }
    const i128 twice = r * 2;
    if (twice > den || (twice == den && (!halvesToEven || q % 2 != 0))) {
        // The direction comes from num because q may be 0 and carry no sign: -3/4 has q = 0 and r
        // = 3, and 6 > 4 moves it to -1. With halves to even, 5/2 stays at 2 and 7/2 goes from 3
        // to 4.
        q += (num < 0) ? -1 : 1;
    }
    return q;
}

std::int64_t divRoundHalfEven(i128 num, i128 den)
{
    return narrow(divRound(num, den, true));
}

std::int64_t unitOf(int decimals)
{
    std::int64_t unit = 1;
    // Two decimals give 100 and four or more give 1. A negative count goes on past Scale: -1 gives
    // 100,000, so rounded(-1) rounds to tens.
    for (int i = decimals; i < Currency::Decimals; ++i)
        unit *= 10;
    return unit;
}
} // namespace

Currency Currency::fromWhole(std::int64_t units)
{
    return fromRaw(narrow(i128(units) * Scale));
}

Currency Currency::fromDouble(double v)
{
    if (!std::isfinite(v))
        overflow();
    const double scaled = v * Scale;
    // MaxRaw has no exact double and would become 2^63, so the limit is that power, tested with >=
    // and before the cast to an integer.
    if (std::fabs(scaled) >= 9.2233720368547758e18)
        overflow();
    double ip = std::nearbyint(scaled); // current rounding mode: to nearest even
    // Guard against representation error such as 0.00005 * 10000 = 0.4999999.
    const double frac = scaled - std::floor(scaled);
    if (std::fabs(frac - 0.5) < 1e-7) {
        const double fl = std::floor(scaled);
        // The floor lies below for negatives as well: -1234.5 has fl = -1235, which is odd, so ip
        // becomes -1234, the mirror of 1234.5 giving 1234.
        ip = (std::fmod(fl, 2.0) == 0.0) ? fl : fl + 1;
    }
    return fromRaw(narrow(i128(ip)));
}

Currency Currency::parse(const QString& input, int decimals, Excess excess)
{
    // An optional sign, whole digits (plain, or grouped by commas in threes),
    // an optional point and decimals; ASCII digits only.
    const QString t = input.trimmed();
    const qsizetype n = t.size();
    // The bound is tested here, so the look-ahead of up to four characters in the grouping loop
    // needs no length check of its own.
    const auto digitAt = [&](qsizetype k) { return k < n && t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9'); };
    qsizetype i = 0;
    const bool negative = n > 0 && t[0] == QLatin1Char('-');
    if (n > 0 && (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')))
        ++i;
    bool wellFormed = true;
    const qsizetype wholeStart = i;
    while (digitAt(i))
        ++i;
    QString whole = t.mid(wholeStart, i - wholeStart);
    if (!whole.isEmpty() && i < n && t[i] == QLatin1Char(',')) {
        wellFormed = whole.size() <= 3;
        while (wellFormed && i < n && t[i] == QLatin1Char(',')) {
            // A fourth digit after the comma is refused, so "1,2345" fails as "12,34" does. Each
            // good pass takes a comma and three digits, hence the step of 4.
            wellFormed = digitAt(i + 1) && digitAt(i + 2) && digitAt(i + 3) && !digitAt(i + 4);
            if (wellFormed)
                whole += QStringView(t).mid(i + 1, 3);
            i += 4;
        }
    }
    bool point = false;
    qsizetype fractionStart = i;
    if (wellFormed && i < n && t[i] == QLatin1Char('.')) {
        point = true;
        fractionStart = ++i;
        while (digitAt(i))
            ++i;
    }
    QString fraction = point ? t.mid(fractionStart, i - fractionStart) : QString();
    if (t.isEmpty() || !wellFormed || i != n || (whole.isEmpty() && fraction.isEmpty()))
        throw AmountError(AmountError::Malformed, "not an amount: \"" + t.left(40).toStdString() + "\"");
    decimals = std::clamp(decimals, 0, int(Decimals));
    // Leading zeros must not count towards the 15-digit limit below; one is kept so that "000"
    // still reads as 0.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    // The rounding below relies on this: without trailing zeros, an exact half is the single digit
    // "5", and Refuse counts only decimals that matter.
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (excess == Excess::Refuse && fraction.size() > decimals)
        throw AmountError(AmountError::TooManyDecimals,
                          "more than " + std::to_string(decimals) + " decimals: \"" + t.left(40).toStdString() + "\"");
    // Whole digits beyond 15 cannot fit whatever they are.
    if (whole.size() > 15)
        throw AmountError(AmountError::OutOfRange, std::string("beyond the range of an amount (") + kRangeText + ")");
    // Kept to `decimals` places, halves to the even digit, decided on the
    // digits as typed (never rounded twice: 0.12451 at two places is 0.12).
    const std::int64_t unit = unitOf(decimals);
    const QString dropped = fraction.mid(decimals);
    // The kept decimals are padded to four places before they are added: "1.5" gives 10000 + 5000
    // = 15000. Raw stays a magnitude until the sign is applied at the end.
    i128 raw = i128(whole.isEmpty() ? 0 : whole.toLongLong()) * Scale
             + fraction.left(decimals).leftJustified(Decimals, QLatin1Char('0')).toLongLong();
    if (!dropped.isEmpty()) {
        const bool over = dropped[0] > QLatin1Char('5') || (dropped[0] == QLatin1Char('5') && dropped.size() > 1);
        const bool half = dropped == QLatin1String("5");
        // At two decimals 0.125 has raw 1200 and 12 is even, so it stays; 0.135 has raw 1300 and
        // 13 is odd, so it becomes 1400.
        if (over || (half && ((raw / unit) % 2 != 0)))
            raw += unit;
    }
    // Tested after rounding, since the added unit can itself carry the value past the limit.
    if (raw > MaxRaw)
        throw AmountError(AmountError::OutOfRange, std::string("beyond the range of an amount (") + kRangeText + ")");
    const Currency v = fromRaw(static_cast<std::int64_t>(raw));
    return negative ? -v : v;
}

Currency Currency::fromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt:
    case QMetaType::Short: case QMetaType::UShort:
        return fromWhole(v.toLongLong());
    case QMetaType::ULongLong:
        // A larger unsigned value would turn negative in toLongLong and slip through as a wrong
        // amount.
        if (v.toULongLong() > quint64(MaxRaw))
            overflow();
        return fromWhole(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return fromDouble(v.toDouble());
    default:
        break;
    }
    QString text = v.toString().trimmed();
    // An engine's own numeric text may come in exponent form ("1e-05").
    if (text.contains(QLatin1Char('e')) || text.contains(QLatin1Char('E'))) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        return ok ? fromDouble(d) : Currency();
    }
    try {
        return parse(text);
    } catch (const AmountError& e) {
        // With parse's default arguments no text is refused for its decimals, so only malformed
        // text becomes 0 here.
        if (e.kind() == AmountError::OutOfRange)
            throw;
        return {};
    }
}

int Currency::decimalsUsed() const
{
    std::int64_t f = m_raw % Scale;
    if (f == 0)
        return 0;
    int d = Decimals;
    // Ends because f is not 0. For 0.125, f = 1250 loses one zero and d goes from 4 to 3.
    while (f % 10 == 0) { f /= 10; --d; }
    return d;
}

QString Currency::toString() const
{
    return toString(4);
}

QString Currency::toPlainString() const
{
    return toString(decimalsUsed());
}

Currency Currency::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    const std::int64_t unit = unitOf(decimals);
    i128 q = m_raw / unit;
    std::int64_t r = m_raw % unit;
    if (r < 0) r = -r;
    // Halves go away from zero: 0.125 at two decimals has q = 12 and r = 50, giving 0.13, and
    // -0.125 gives -0.13.
    if (r * 2 >= unit)
        q += (m_raw < 0) ? -1 : 1;
    // Rounding can leave the range: max() rounded to whole units throws AmountOverflow, and so
    // does toString(0) on it.
    return fromRaw(narrow(q * unit));
}

Currency Currency::roundedHalfEven(int decimals) const
{
    if (decimals >= 4)
        return *this;
    const std::int64_t unit = unitOf(std::max(decimals, 0));
    return fromRaw(narrow(i128(divRoundHalfEven(m_raw, unit)) * unit));
}

QString Currency::toString(int decimals) const
{
    decimals = std::clamp(decimals, 0, int(Decimals));
    const Currency r = rounded(decimals);
    // The sign is read after rounding, so -0.0004 at two decimals prints as "0.00" without a
    // minus.
    std::int64_t raw = r.m_raw;
    const bool neg = raw < 0;
    if (neg) raw = -raw;
    const std::int64_t whole = raw / Scale;
    std::int64_t frac = raw % Scale;
    char text[32];
    char* p = text;
    if (neg && raw != 0)
        *p++ = '-';
    p = std::to_chars(p, text + sizeof text, whole).ptr;
    if (decimals > 0) {
        char four[4];
        // Filled from the right to keep leading zeros: a frac of 500 becomes "0500", and two
        // decimals print "05".
        for (int i = 3; i >= 0; --i, frac /= 10)
            four[i] = char('0' + frac % 10);
        *p++ = '.';
        for (int i = 0; i < decimals; ++i)
            *p++ = four[i];
    }
    return QString::fromLatin1(text, p - text);
}

Currency Currency::operator+(Currency o) const
{
    return fromRaw(narrow(i128(m_raw) + o.m_raw));
}

Currency Currency::operator-(Currency o) const
{
    return fromRaw(narrow(i128(m_raw) - o.m_raw));
}

Currency Currency::operator*(std::int64_t n) const
{
    return fromRaw(narrow(i128(m_raw) * n));
}

Currency Currency::operator*(Currency o) const
{
    // Both factors carry the scale, so one is divided out: 1.5 * 0.5 is 15000 * 5000 / 10000 =
    // 7500, or 0.75.
    return fromRaw(divRoundHalfEven(static_cast<i128>(m_raw) * o.m_raw, Scale));
}

Currency Currency::operator/(std::int64_t n) const
{
    return fromRaw(divRoundHalfEven(m_raw, n));
}

Currency Currency::dividedBy(Currency o, int decimals, bool halvesToEven) const
{
    const std::int64_t unit = unitOf(std::clamp(decimals, 0, int(Decimals)));
    // Putting unit in the divisor makes the quotient a count of final digits, so it is rounded
    // once. For 1 / 8 at two decimals, 100,000,000 / 8,000,000 is 12.5, giving 0.12 to even or
    // 0.13 away from zero. A zero divisor throws std::domain_error.
    return fromRaw(narrow(divRound(static_cast<i128>(m_raw) * Scale, static_cast<i128>(o.m_raw) * unit, halvesToEven) * unit));
}

Currency Currency::operator/(Currency o) const
{
    return fromRaw(divRoundHalfEven(static_cast<i128>(m_raw) * Scale, o.m_raw));
}

} // namespace db
