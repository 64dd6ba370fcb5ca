/*
 * Turns loosely typed values into numbers, dates and text by the rules of the Visual Basic
 * runtime. The numeric conversions share toNumber, which throws VbError, and IsNumeric turns that
 * error into a yes or no. CDate tries a series of text forms and reports failure as an invalid
 * date instead. Format picks a date or a number route from its pattern; the date route translates
 * the pattern into Qt's notation, and the number route ends in FormatNumber, which does the
 * rounding.
 */
#include "ui/vb.h"

#include "db/dates.h"
#include "ui/numbers.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace vb {

namespace {
double toNumber(const QVariant& v)
{
    // An empty variant counts as Null here and raises error 94, not a type mismatch.
    if (!v.isValid() || v.isNull())
        throw VbError(94, QStringLiteral("Invalid use of Null"));
    switch (v.typeId()) {
    // True is -1 in this runtime, so CInt(true) gives -1.
    case QMetaType::Bool: return v.toBool() ? -1 : 0;
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
        return v.toDouble();
    default: break;
    }
    QString t = v.toString().trimmed();
    // Commas are dropped wherever they stand, so "1,234.5" reads as 1234.5.
    t.remove(',');
    bool ok = false;
    double d = t.toDouble(&ok);
    // Empty text ends up here as well, matches none of the forms below and is a type mismatch.
    // "&H1F" reads as 31.
    if (!ok) {
        if (t.compare("true", Qt::CaseInsensitive) == 0) return -1;
        if (t.compare("false", Qt::CaseInsensitive) == 0) return 0;
        if (t.startsWith("&H", Qt::CaseInsensitive)) {
            const qlonglong h = t.mid(2).toLongLong(&ok, 16);
            if (ok) return double(h);
        }
        throw VbError(errTypeMismatch, QStringLiteral("Type mismatch"));
    }
    return d;
}

double roundHalfEven(double d)
{
    // Follows the floating-point rounding mode in force, by default half to even: 2.5 gives 2 and
    // 3.5 gives 4.
    return std::nearbyint(d);
}
} // namespace

std::int16_t CInt(const QVariant& v)
{
    const double d = roundHalfEven(toNumber(v));
    // The range is checked after rounding: 32767.4 still fits, while 32767.5 becomes 32768 and
    // overflows. Checking before the cast matters, since casting an out-of-range double is
    // undefined.
    if (d < std::numeric_limits<std::int16_t>::min() || d > std::numeric_limits<std::int16_t>::max())
        throw VbError(errOverflow, QStringLiteral("Overflow"));
    return static_cast<std::int16_t>(d);
}

std::int32_t CLng(const QVariant& v)
{
    const double d = roundHalfEven(toNumber(v));
    if (d < std::numeric_limits<std::int32_t>::min() || d > std::numeric_limits<std::int32_t>::max())
        throw VbError(errOverflow, QStringLiteral("Overflow"));
    return static_cast<std::int32_t>(d);
}

double CDbl(const QVariant& v) { return toNumber(v); }

bool CBool(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare("true", Qt::CaseInsensitive) == 0) return true;
        if (t.compare("false", Qt::CaseInsensitive) == 0) return false;
    }
    // Other text must be numeric: "0.00" is false, "2" is true, and "abc" throws a type mismatch.
    return toNumber(v) != 0;
}

double Val(const QString& s)
{
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)"));
    QString t = s;
    // Blanks go even between digits, so "1 2 3 abc" gives 123. Reading stops at the first
    // character that does not fit, so "1,234" gives 1, unlike CDbl.
    t.remove(' ');
    t.remove('\t');
    const auto m = re.match(t);
    if (!m.hasMatch())
        return 0;
    return m.captured(0).toDouble();
}

bool IsNumeric(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    // Running the real conversion keeps this in step with CDbl, so "&H1F" and "True" count as
    // numeric too.
    try {
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return false;
        toNumber(v);
        return true;
    } catch (const VbError&) {
        return false;
    }
}

QDate CDate(const QString& input)
{
    const QString s = input.trimmed();
    if (s.isEmpty())
        return {};
    // The program's own form, "m/d/yyyy" with one or two digits for the month
    // and the day, read digit by digit: what the first pattern below gives it.
    {
        int part[3] = { 0, 0, 0 };
        int width[3] = { 0, 0, 0 };
        int k = 0;
        bool plain = true;
        for (const QChar c : s) {
            // A slash counts only after at least one digit of its group, so "3//2023" leaves this
            // fast path.
            if (c == QLatin1Char('/') && k < 2 && width[k] > 0) {
                ++k;
            } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && width[k] < (k == 2 ? 4 : 2)) {
                part[k] = part[k] * 10 + (c.unicode() - '0');
                ++width[k];
            } else {
                plain = false;
                break;
            }
        }
        // "3/5/2023" fills the parts with 3, 5 and 2023 and gives 5 March. An impossible date such
        // as 2/30/2023 is not refused here but goes on to the later attempts.
        if (plain && k == 2 && width[2] == 4) {
            const QDate d(part[2], part[0], part[1]);
            if (d.isValid())
                return d;
        }
    }
    static const char* withYear4[] = { "M/d/yyyy", "MM/dd/yyyy", "yyyy-MM-dd", "M-d-yyyy", "MMMM d, yyyy", "MMM d, yyyy",
                                       "MMMM dd, yyyy", "MMM dd, yyyy", "yyyy/MM/dd" };
    for (const char* f : withYear4) {
        const QDate d = QDate::fromString(s, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    // Two-digit years by the program's one rule (db/dates.h).
    if (const QDate d = db::shortYearDate(s); d.isValid())
        return d;
    // A date with a time part.
    const QString first = s.section(' ', 0, 0);
    // Retries with the text before the first space, so "3/5/2023 10:15:00 AM" gives 3/5/2023. That
    // piece holds no space, so the recursion ends after one level.
    if (first != s)
        return CDate(first);
    // Reached only by text without spaces, such as "2023-03-05T10:15:00".
    const QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
    return dt.isValid() ? dt.date() : QDate();
}

bool IsDate(const QString& s) { return CDate(s).isValid(); }

QString ProperCase(const QString& s)
{
    QString out = s.toLower();
    bool start = true;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        // An apostrophe belongs to the word and a hyphen ends it: "o'brien" becomes "O'brien" and
        // "smith-jones" becomes "Smith-Jones". A leading digit uses up the word start, so "3RD"
        // becomes "3rd".
        if (c.isLetterOrNumber() || c == '\'') {
            if (start)
                out[i] = c.toUpper();
            start = false;
        } else {
            start = true;
        }
    }
    return out;
}

QString FormatNumber(double value, int decimals, bool grouping)
{
    // Round half away from zero, as the runtime's Format does; what an amount
    // holds is written by the program's one money format.
    if (const auto amount = ui::roundedAmount(value, decimals))
        return ui::moneyText(*amount, decimals, grouping);
    const double f = std::pow(10.0, decimals);
    // The small addend lifts halves that binary storage puts just below: 1.005 * 100 is
    // 100.49999999999999, which would round to 100 but now gives 101, hence 1.01. Working on the
    // absolute value makes negatives round the same way.
    const double n = std::round(std::fabs(value) * f + 1e-9);
    double r = n / f;
    if (value < 0) r = -r;
    QLocale loc(QLocale::English, QLocale::UnitedStates);
    if (!grouping)
        loc.setNumberOptions(QLocale::OmitGroupSeparator);
    QString s = loc.toString(r, 'f', decimals);
    // A negative value that rounds to zero must not show as "-0.00".
    if (s.startsWith('-') && QRegularExpression(QStringLiteral("^-[0,.]*$")).match(s).hasMatch())
        s = s.mid(1);
    return s;
}

QString MdyText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString(); }

QDate MdyDate(const QString& s)
{
    const QString t = s.trimmed();
    // The form the date boxes give ("03/15/2023") read digit by digit; any
    // other text as the pattern reads it.
    const auto digits = [&](int from, int count) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            // isDigit also accepts digits of other scripts, which the subtraction below would
            // misread; the second test keeps to 0 to 9.
            if (!t[i].isDigit() || t[i].unicode() > '9')
                return -1;
            v = v * 10 + (t[i].unicode() - '0');
        }
        return v;
    };
    // The length test comes first because it makes the fixed positions, here and in the lambda,
    // valid to index.
    if (t.size() == 10 && t[2] == QLatin1Char('/') && t[5] == QLatin1Char('/')) {
        const int m = digits(0, 2), d = digits(3, 2), y = digits(6, 4);
        // An impossible day such as 02/30/2023 gives an invalid QDate, which is returned as it is.
        if (m >= 0 && d >= 0 && y >= 0)
            return QDate(y, m, d);
    }
    return QDate::fromString(t, QStringLiteral("MM/dd/yyyy"));
}

QString GeneralDate(const QDateTime& dt)
{
    if (!dt.isValid())
        return {};
    // Exact midnight counts as no time, so such a value shows its date alone.
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("M/d/yyyy"));
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(dt, QStringLiteral("M/d/yyyy h:mm:ss AP"));
}

namespace {
QDateTime asDateTime(const QVariant& v, bool* ok)
{
    *ok = true;
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("M/d/yyyy h:mm:ss AP"));
    if (!dt.isValid()) {
        // Takes over text the whole patterns missed: "3-5-2023 14:30:00" gets its date from CDate
        // and its time from the rest. For "March 5, 2023" the rest is "5, 2023", no time at all,
        // so midnight is used.
        const QDate d = CDate(s);
        if (d.isValid()) {
            QTime t;
            const QString rest = s.section(' ', 1);
            if (!rest.isEmpty()) {
                t = QTime::fromString(rest, QStringLiteral("h:mm:ss AP"));
                if (!t.isValid()) t = QTime::fromString(rest, QStringLiteral("HH:mm:ss"));
            }
            dt = QDateTime(d, t.isValid() ? t : QTime(0, 0));
        }
    }
    *ok = dt.isValid();
    return dt;
}

// Translates a date pattern of the runtime into Qt's.
QString translatedDatePattern(const QString& p);

// The pattern's translation, kept for the pattern last asked: a report asks
// for the same one for every value of its column.
QString datePattern(const QString& p)
{
    // One entry per thread, so no lock is needed. The flag tells an empty pattern already
    // translated from a cache not yet filled.
    thread_local bool kept = false;
    thread_local QString lastPattern, lastTranslation;
    if (!kept || p != lastPattern) {
        lastTranslation = translatedDatePattern(p);
        lastPattern = p;
        kept = true;
    }
    return lastTranslation;
}

QString translatedDatePattern(const QString& p)
{
    // The pattern is split into tokens first, because the meaning of "m" depends on the letters
    // around it and that of "h" on an AM/PM that may come later.
    struct Tok { QChar letter; qsizetype n; QString literal; };
    QList<Tok> toks;
    bool twelveHour = false;
    for (qsizetype i = 0; i < p.size();) {
        // Tested before single letters, or its "M" would be taken for a month.
        if (p.mid(i, 5).compare("AM/PM", Qt::CaseInsensitive) == 0) {
            toks.append({ 'a', 1, {} }); twelveHour = true; i += 5; continue;
        }
        const QChar c = p[i].toLower();
        if (QStringLiteral("mdyhns").contains(c)) {
            qsizetype j = i;
            while (j < p.size() && p[j].toLower() == c) ++j;
            toks.append({ c, j - i, {} });
            i = j;
        } else {
            // Letters without a meaning in the pattern are quoted so that Qt prints them as they
            // are.
            toks.append({ QChar(), 0, c.isLetter() ? "'" + QString(p[i]) + "'" : QString(p[i]) });
            ++i;
        }
    }
    // Finds the nearest letter token in one direction, stepping over separators such as ":"; a
    // null QChar means there is none.
    auto neighbour = [&](int idx, int step) -> QChar {
        for (int k = idx + step; k >= 0 && k < toks.size(); k += step)
            if (!toks[k].letter.isNull()) return toks[k].letter;
        return QChar();
    };
    QString out;
    for (int k = 0; k < toks.size(); ++k) {
        const Tok& t = toks[k];
        if (t.letter.isNull()) { out += t.literal; continue; }
        const qsizetype n = t.n;
        switch (t.letter.unicode()) {
        case 'm':
            // "m" means minutes after an hour or before seconds, else the month: "hh:mm:ss"
            // becomes "HH:mm:ss", while "mm/dd/yyyy" becomes "MM/dd/yyyy". Three or more are
            // always a month name.
            if (n <= 2 && (neighbour(k, -1) == 'h' || neighbour(k, 1) == 's')) out += (n == 1 ? "m" : "mm");
            else out += QString(n >= 4 ? "MMMM" : n == 3 ? "MMM" : n == 2 ? "MM" : "M");
            break;
        case 'd': out += QString(n >= 4 ? "dddd" : n == 3 ? "ddd" : n == 2 ? "dd" : "d"); break;
        case 'y': out += (n >= 3 ? "yyyy" : "yy"); break;
        case 'h': out += twelveHour ? (n >= 2 ? "hh" : "h") : (n >= 2 ? "HH" : "H"); break;
        case 'n': out += (n >= 2 ? "mm" : "m"); break;
        case 's': out += (n >= 2 ? "ss" : "s"); break;
        case 'a': out += "AP"; break;
        }
    }
    return out;
}

bool isDatePattern(const QString& p)
{
    // A "#" or "0" marks a number pattern even when literal text holds date letters, as in "0
    // days". A single "m" counts only beside a slash.
    static const QRegularExpression re(QStringLiteral("[dDyYhHnNsS]|mm|MM|m/|/m"));
    return re.match(p).hasMatch() && !p.contains('#') && !p.contains('0');
}

QString numberPattern(double d, const QString& p)
{
    // Sections: positive;negative
    QString pat = p;
    if (pat.contains(';')) {
        const QStringList sec = pat.split(';');
        // The negative section brings its own marks, so the sign is dropped: -5 with "0.00;(0.00)"
        // gives "(5.00)". Without such a section the first one serves and the minus stays.
        if (d < 0 && sec.size() > 1 && !sec[1].isEmpty()) { pat = sec[1]; d = -d; }
        else pat = sec[0];
    }
    const qsizetype dot = pat.indexOf('.');
    const QString intPart = dot < 0 ? pat : pat.left(dot);
    const QString fracPart = dot < 0 ? QString() : pat.mid(dot + 1);
    // Both signs set how far to round, but only "0" forces a digit: 2.5 with "0.0#" is formatted
    // as "2.50" and then trimmed to "2.5".
    const int decimals = int(fracPart.count('0') + fracPart.count('#'));
    const int minFrac = int(fracPart.count('0'));
    const bool grouping = intPart.contains(',');
    const int minInt = int(intPart.count('0'));
    QString prefix, suffix;
    // Literal text around the digits.
    static const QRegularExpression lead(QStringLiteral("^[^#0,.]*")), trail(QStringLiteral("[^#0,.]*$"));
    prefix = lead.match(pat).captured(0);
    suffix = trail.match(pat).captured(0);
    prefix.remove('"'); suffix.remove('"');
    QString s = FormatNumber(d, decimals, grouping);
    // The sign is set aside so that zero padding counts digits only: -5 with "000" gives "-005".
    bool neg = s.startsWith('-');
    if (neg) s = s.mid(1);
    QString ip = s.section('.', 0, 0), fp = s.contains('.') ? s.section('.', 1) : QString();
    // Trailing optional decimals.
    while (fp.size() > minFrac && fp.endsWith('0')) fp.chop(1);
    QString digits = ip; digits.remove(',');
    // Without a "0" before the point a zero integer part is not shown: 0.5 with "#.##" gives ".5".
    if (digits == "0" && minInt == 0) ip.clear();
    if (digits.size() < minInt) {
        digits = digits.rightJustified(minInt, '0');
        ip = grouping ? QLocale(QLocale::English, QLocale::UnitedStates).toString(digits.toLongLong()).rightJustified(minInt, '0') : digits;
    }
    QString res = ip + (fp.isEmpty() ? QString() : "." + fp);
    if (neg) res.prepend('-');
    return prefix + res + suffix;
}
} // namespace

QString Format(const QVariant& value, const QString& pattern)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QString p = pattern;
    if (p.isEmpty()) {
        if (value.typeId() == QMetaType::QDateTime) return GeneralDate(value.toDateTime());
        if (value.typeId() == QMetaType::QDate) return value.toDate().toString(QStringLiteral("M/d/yyyy"));
        return value.toString();
    }
    if (p == ">") return value.toString().toUpper();
    if (p == "<") return value.toString().toLower();
    if (p == "@") return value.toString();
    const QString pl = p.toLower();
    // These names must be ruled out first, since they contain letters such as "d", "y" or "n" that
    // isDatePattern would take for a date.
    const bool namedNumber = pl == "standard" || pl == "fixed" || pl == "currency" || pl == "general number" || pl == "percent";
    if (!namedNumber && (pl == "general date" || pl == "short date" || pl == "long date" || pl == "medium date" || pl == "long time"
        || pl == "short time" || isDatePattern(p))) {
        bool ok = false;
        const QDateTime dt = asDateTime(value, &ok);
        // Text that cannot be read as a date is handed back unchanged instead of raising an error;
        // the number route below does the same.
        if (!ok)
            return value.toString();
        if (pl == "general date") return GeneralDate(dt);
        if (pl == "short date") return dt.date().toString(QStringLiteral("M/d/yyyy"));
        if (pl == "long date") return QLocale(QLocale::English, QLocale::UnitedStates).toString(dt.date(), QStringLiteral("dddd, MMMM d, yyyy"));
        if (pl == "medium date") return QLocale(QLocale::English, QLocale::UnitedStates).toString(dt.date(), QStringLiteral("d-MMM-yy"));
        if (pl == "long time") return QLocale(QLocale::English, QLocale::UnitedStates).toString(dt.time(), QStringLiteral("h:mm:ss AP"));
        if (pl == "short time") return dt.time().toString(QStringLiteral("HH:mm"));
        return QLocale(QLocale::English, QLocale::UnitedStates).toString(dt, datePattern(p));
    }
    double d = 0;
    try {
        d = toNumber(value);
    } catch (const VbError&) {
        return value.toString();
    }
    if (pl == "standard") return FormatNumber(d, 2, true);
    if (pl == "fixed") return FormatNumber(d, 2, false);
    // The minus goes before the currency sign: -1234.5 gives "-$1,234.50".
    if (pl == "currency") return (d < 0 ? "-" : "") + QStringLiteral("$") + FormatNumber(std::fabs(d), 2, true);
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 shows as 0.3.
    if (pl == "general number") return QString::number(d, 'g', 15);
    if (pl == "percent") return FormatNumber(d * 100, 2, false) + "%";
    return numberPattern(d, p);
}

} // namespace vb
