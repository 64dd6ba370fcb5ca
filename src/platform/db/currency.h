#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>
#include <compare>

namespace db {

// Fixed-point amount with four decimals, as the amounts of the hospital's
// books are kept. Conversions from floating point round half to even.
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t raw) { Currency c; c.m_raw = raw; return c; }
    static Currency fromDouble(double v);
    // Accepts "1234.5", "-0.0001", "1,234.50"; throws std::invalid_argument otherwise.
    static Currency parse(const QString& text);
    // Null, empty and non-numeric values give 0.
    static Currency fromVariant(const QVariant& v);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // Plain decimal text with four decimals: "1234.5000".
    QString toString() const;
    // Text with the given number of decimals, rounded half away from zero.
    QString toString(int decimals) const;
    Currency rounded(int decimals) const;
    // Rounded to the given number of decimals, halves to the even digit
    // (banker's rounding): 0.125 gives 0.12, 0.135 gives 0.14.
    Currency roundedHalfEven(int decimals) const;

    Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    Currency operator-() const { return fromRaw(-m_raw); }
    Currency& operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    Currency& operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    Currency operator*(std::int64_t n) const { return fromRaw(m_raw * n); }
    Currency operator*(Currency o) const;   // result rounded to four decimals
    Currency operator/(std::int64_t n) const; // rounded half to even
    Currency operator/(Currency o) const;     // rounded half to even
    auto operator<=>(const Currency&) const = default;

    QVariant toVariant() const { return toString(); }

private:
    std::int64_t m_raw = 0;
};

} // namespace db
