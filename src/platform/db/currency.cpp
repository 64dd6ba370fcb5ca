#include "db/currency.h"

#include <cmath>
#include <stdexcept>
#include <QRegularExpression>

namespace db {

namespace {
__extension__ typedef __int128 i128;
std::int64_t divRoundHalfEven(i128 num, i128 den)
{
    if (den == 0)
        throw std::domain_error("Division by zero");
    if (den < 0) { num = -num; den = -den; }
    i128 q = num / den;
    i128 r = num % den;
    if (r < 0) { r = -r; }
    const i128 twice = r * 2;
    if (twice > den || (twice == den && (q % 2 != 0))) {
        q += (num < 0) ? -1 : 1;
    }
    return static_cast<std::int64_t>(q);
}
} // namespace

Currency Currency::fromDouble(double v)
{
    const double scaled = v * Scale;
    double ip = std::nearbyint(scaled); // current rounding mode: to nearest even
    // Guard against representation error such as 0.00005 * 10000 = 0.4999999.
    const double frac = scaled - std::floor(scaled);
    if (std::fabs(frac - 0.5) < 1e-7) {
        const double fl = std::floor(scaled);
        ip = (std::fmod(fl, 2.0) == 0.0) ? fl : fl + 1;
    }
    return fromRaw(static_cast<std::int64_t>(ip));
}

Currency Currency::parse(const QString& input)
{
    QString t = input.trimmed();
    t.remove(',');
    if (t.isEmpty())
        throw std::invalid_argument("empty amount");
    bool neg = false;
    if (t.startsWith('-')) { neg = true; t = t.mid(1); }
    else if (t.startsWith('+')) { t = t.mid(1); }
    const qsizetype dot = t.indexOf('.');
    QString ip = dot < 0 ? t : t.left(dot);
    QString fp = dot < 0 ? QString() : t.mid(dot + 1);
    if (ip.isEmpty() && fp.isEmpty())
        throw std::invalid_argument("not an amount");
    for (QChar c : ip + fp)
        if (!c.isDigit())
            throw std::invalid_argument("not an amount");
    // Beyond 14 whole digits the amount does not fit the four-decimal fixed
    // point (nor a NUMERIC(19,4) column): refused, never read as another number.
    while (ip.size() > 1 && ip.startsWith('0'))
        ip = ip.mid(1);
    if (ip.size() > 14)
        throw std::invalid_argument("amount out of range");
    std::int64_t whole = ip.isEmpty() ? 0 : ip.toLongLong();
    // Round extra decimals half to even.
    std::int64_t frac = 0;
    QString four = fp.left(4).leftJustified(4, '0');
    frac = four.toLongLong();
    std::int64_t raw = whole * Scale + frac;
    if (fp.size() > 4) {
        const QString rest = fp.mid(4);
        const bool overHalf = rest[0] > '5' || (rest[0] == '5' && rest.mid(1).contains(QRegularExpression("[1-9]")));
        const bool exactHalf = rest[0] == '5' && !rest.mid(1).contains(QRegularExpression("[1-9]"));
        if (overHalf || (exactHalf && (raw % 2 != 0)))
            ++raw;
    }
    return fromRaw(neg ? -raw : raw);
}

Currency Currency::fromVariant(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
        return fromRaw(v.toLongLong() * Scale);
    case QMetaType::Double: case QMetaType::Float:
        return fromDouble(v.toDouble());
    default:
        break;
    }
    try {
        return parse(v.toString());
    } catch (const std::invalid_argument&) {
        return {};
    }
}

QString Currency::toString() const
{
    return toString(4);
}

Currency Currency::rounded(int decimals) const
{
    if (decimals >= 4)
        return *this;
    std::int64_t unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    std::int64_t q = m_raw / unit;
    std::int64_t r = m_raw % unit;
    if (r < 0) r = -r;
    if (r * 2 >= unit)
        q += (m_raw < 0) ? -1 : 1;
    return fromRaw(q * unit);
}

Currency Currency::roundedHalfEven(int decimals) const
{
    if (decimals >= 4)
        return *this;
    std::int64_t unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    std::int64_t q = m_raw / unit;
    std::int64_t r = m_raw % unit;
    const bool neg = m_raw < 0;
    if (r < 0) r = -r;
    if (r * 2 > unit || (r * 2 == unit && (q % 2 != 0)))
        q += neg ? -1 : 1;
    return fromRaw(q * unit);
}

QString Currency::toString(int decimals) const
{
    const Currency r = rounded(decimals);
    std::int64_t raw = r.m_raw;
    const bool neg = raw < 0;
    if (neg) raw = -raw;
    const std::int64_t whole = raw / Scale;
    const std::int64_t frac = raw % Scale;
    QString s = QString::number(whole);
    if (decimals > 0) {
        QString f = QString::number(frac).rightJustified(4, '0');
        if (decimals < 4)
            f = f.left(decimals);
        else
            f = f.leftJustified(decimals, '0');
        s += '.' + f;
    }
    if (neg && raw != 0)
        s.prepend('-');
    return s;
}

Currency Currency::operator*(Currency o) const
{
    return fromRaw(divRoundHalfEven(static_cast<i128>(m_raw) * o.m_raw, Scale));
}

Currency Currency::operator/(std::int64_t n) const
{
    return fromRaw(divRoundHalfEven(m_raw, n));
}

Currency Currency::operator/(Currency o) const
{
    return fromRaw(divRoundHalfEven(static_cast<i128>(m_raw) * Scale, o.m_raw));
}

} // namespace db
