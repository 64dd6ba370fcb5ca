#pragma once
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace db {

// A text that is no amount, or one the amount cannot hold. kind() says which.
class AmountError : public std::invalid_argument {
public:
    enum Kind {
        Malformed,       // not a number, or digit grouping other than threes before the point
        OutOfRange,      // beyond Currency::max() / min()
        TooManyDecimals, // more decimals than the reading keeps (only where excess is refused)
    };
    AmountError(Kind kind, const std::string& what) : std::invalid_argument(what), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// A result of arithmetic beyond the range of an amount. Nothing wraps round:
// every sum, difference, product and quotient is exact (to four decimals) or
// refused with this error.
class AmountOverflow : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

// Fixed-point amount with four decimals, as the amounts of the hospital's
// books are kept. Computations run in a 64-bit count of ten-thousandths:
// -922,337,203,685,477.5807 to 922,337,203,685,477.5807, symmetric about 0,
// and refuse what lies beyond. What is typed and stored lies within
// storedMax(), 99,999,999,999.9999 either way: fifteen significant digits,
// which both engines keep to the ten-thousandth (SQLite keeps a NUMERIC
// column's decimals as a double).
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;
    static constexpr int Decimals = 4;
    static constexpr std::int64_t MaxRaw = std::numeric_limits<std::int64_t>::max();
    static constexpr std::int64_t StoredMaxRaw = 999'999'999'999'999;

    // What a reading does with decimals beyond those it keeps.
    enum class Excess {
        RoundHalfEven, // 1.23456 at four decimals is 1.2346, 0.125 at two is 0.12
        Refuse,        // an AmountError(TooManyDecimals); trailing zeros do not count
    };

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t raw) { Currency c; c.m_raw = raw; return c; }
    static constexpr Currency max() { return fromRaw(MaxRaw); }
    static constexpr Currency min() { return fromRaw(-MaxRaw); }
    static constexpr Currency storedMax() { return fromRaw(StoredMaxRaw); }
    // Whole units, refused beyond the range.
    static Currency fromWhole(std::int64_t units);
    // Rounded half to even to four decimals; NaN, infinities and values
    // beyond the range throw AmountOverflow.
    static Currency fromDouble(double v);
    // The one reading of an amount's text: an optional sign, digits with an
    // optional point and decimals; digit grouping by commas in threes before
    // the point only ("1,234.50"; "1,2,3" and "12,34" are malformed). Kept to
    // `decimals` places (0 to 4) as `excess` says. Throws AmountError.
    static Currency parse(const QString& text, int decimals = Decimals, Excess excess = Excess::RoundHalfEven);
    // Null, empty and non-numeric values give 0; a number beyond the range
    // throws AmountError(OutOfRange).
    static Currency fromVariant(const QVariant& v);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // The whole part (7.6 gives 7, -7.6 gives -7).
    constexpr std::int64_t wholePart() const { return m_raw / Scale; }
    constexpr bool isWhole() const { return m_raw % Scale == 0; }
    // Decimals the value needs: 0 for 7, 3 for 0.125.
    int decimalsUsed() const;
    // Plain decimal text with four decimals: "1234.5000".
    QString toString() const;
    // Text with the given number of decimals, rounded half away from zero.
    QString toString(int decimals) const;
    // Plain text without trailing zeros: "2.5", "3", "-0.125".
    QString toPlainString() const;
    Currency rounded(int decimals) const;
    // Rounded to the given number of decimals, halves to the even digit
    // (banker's rounding): 0.125 gives 0.12, 0.135 gives 0.14.
    Currency roundedHalfEven(int decimals) const;

    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator-() const { return fromRaw(-m_raw); }
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    Currency operator*(std::int64_t n) const;
    Currency operator*(Currency o) const;     // exact product rounded half to even to four decimals
    Currency operator/(std::int64_t n) const; // rounded half to even
    Currency operator/(Currency o) const;     // rounded half to even
    // The exact quotient rounded once to `decimals` (0 to 4): halves to even,
    // or away from zero as the runtime's Format rounds.
    Currency dividedBy(Currency o, int decimals, bool halvesToEven = true) const;
    auto operator<=>(const Currency&) const = default;

    QVariant toVariant() const { return toString(); }

private:
    std::int64_t m_raw = 0;
};

} // namespace db
