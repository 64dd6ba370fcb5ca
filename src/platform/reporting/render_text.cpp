// Text measures and value formats of the report renderer.
#include "reporting/renderer.h"

#include "db/recordset.h"
#include "ui/numbers.h"
#include "ui/vb.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace reporting::detail {

namespace {

// Texts are measured at 72 dots per inch, so one unit is one point.
const QImage& measureDevice()
{
    static QImage img = [] {
        QImage i(4, 4, QImage::Format_RGB32);
        i.setDotsPerMeterX(int(72 / 0.0254 + 0.5));
        i.setDotsPerMeterY(int(72 / 0.0254 + 0.5));
        return i;
    }();
    return img;
}

// Whether the text holds one of the (ASCII) letters; every cell asks, so no pattern matching.
bool hasAnyOf(const QString& f, const char* letters)
{
    for (const QChar c : f)
        if (c.unicode() < 128 && c.unicode() && std::strchr(letters, char(c.unicode())))
            return true;
    return false;
}

} // namespace

QHash<QString, RowsSource>& rowsSources()
{
    static QHash<QString, RowsSource> sources;
    return sources;
}

QString styleKey(const TextStyle& st)
{
    // The size by its bits: a key, not a text to show, made without a decimal conversion.
    return st.family + QLatin1Char('|') + QString::number(std::bit_cast<quint64>(st.size), 16) + QLatin1Char('|')
        + QLatin1Char(st.bold ? 'b' : '-')
        + QLatin1Char(st.italic ? 'i' : '-') + QLatin1Char(st.underline ? 'u' : '-');
}

const QFontMetricsF& metricsOf(const TextStyle& st)
{
    thread_local QHash<QString, QFontMetricsF> cache;
    const QString key = styleKey(st);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QFontMetricsF(fontOf(st), &measureDevice()));
    return *it;
}

int qtAlign(Align a)
{
    switch (a) {
    case Align::Center: return Qt::AlignHCenter;
    case Align::Right: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

// The declared parameter of that name (any case); -1 when there is none.
int parameterIndex(const ReportDefinition& def, const QString& name)
{
    for (int i = 0; i < def.parameters.size(); ++i)
        if (def.parameters[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Word wrap, and a break inside a word that is wider than the space.
int wrapFlags(const QFontMetricsF& fm, const QString& text, double width)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& w : text.split(blanks, Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(w) > width)
            return Qt::TextWrapAnywhere;
    return Qt::TextWordWrap;
}

const AsciiAdvances& asciiAdvances(const TextStyle& st)
{
    thread_local QHash<QString, AsciiAdvances> cache;
    const QString key = styleKey(st);
    auto it = cache.find(key);
    if (it == cache.end()) {
        AsciiAdvances a{};
        const QFontMetricsF& fm = metricsOf(st);
        for (int c = 0; c < 128; ++c)
            a[c] = c >= 32 && c < 127 ? fm.horizontalAdvance(QChar(c)) : -1;
        it = cache.insert(key, a);
    }
    return *it;
}

bool surelyFits(const AsciiAdvances& adv, const QString& text, double width)
{
    double w = 1.0;
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (u >= 128 || adv[u] < 0)
            return false;
        w += adv[u] * 1.05;
        if (w > width)
            return false;
    }
    return true;
}

double textBlockHeight(const QFontMetricsF& fm, const QString& text, double width, int* wrap,
                       const AsciiAdvances* adv)
{
    if ((adv && surelyFits(*adv, text, width)) || fm.horizontalAdvance(text) <= width) {
        *wrap = Qt::TextWordWrap;
        return qMax(fm.lineSpacing(), fm.height());
    }
    *wrap = wrapFlags(fm, text, width);
    return fm.boundingRect(QRectF(0, 0, width, 1e6), *wrap, text).height();
}

bool isNumberFormat(const QString& f)
{
    return !f.isEmpty() && (f.contains('#') || f.contains('0')) && !hasAnyOf(f, "dDyYhHsS");
}

bool isDateFormat(const QString& f)
{
    return !f.isEmpty() && !isNumberFormat(f) && hasAnyOf(f, "dDyYmM");
}

ValueType shownType(ValueType type, const QString& format)
{
    if (type != ValueType::Auto)
        return type;
    return isNumberFormat(format) ? ValueType::Number : isDateFormat(format) ? ValueType::Date : ValueType::Auto;
}

QDateTime asDateTime(const QVariant& v)
{
    // The common forms first: a date, or ISO text as the engines return it
    // (parsing each value against every known pattern is slow on long lists).
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString();
        if ((t.size() == 10 || t.size() == 19) && t[4] == '-' && t[7] == '-') {
            const QDate d(t.mid(0, 4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
            if (d.isValid() && t.size() == 10)
                return QDateTime(d, QTime(0, 0));
            if (d.isValid() && (t[10] == ' ' || t[10] == 'T')) {
                const QTime tm(t.mid(11, 2).toInt(), t.mid(14, 2).toInt(), t.mid(17, 2).toInt());
                if (tm.isValid())
                    return QDateTime(d, tm);
            }
        }
    }
    return db::Field(QString(), v).toDateTime();
}

namespace {

// A text as QString::toDouble reads it. The common forms (digits, a point,
// an exponent: the engines' texts of numbers) are read without making a
// copy; a text that starts with a letter is no number.
bool textToDouble(QStringView t, double* out)
{
    t = t.trimmed();
    if (t.isEmpty())
        return false;
    const char16_t first = t.front().unicode();
    const bool plain = (first >= u'0' && first <= u'9') || first == u'-' || first == u'.';
    if (plain && t.size() < 64) {
        char ascii[64];
        qsizetype n = 0;
        for (const QChar ch : t) {
            const char16_t u = ch.unicode();
            if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'+' || u == u'e' || u == u'E'))
                break; // anything else as QString::toDouble reads it
            ascii[n++] = char(u);
        }
        if (n == t.size()) {
            double d = 0;
            const auto r = std::from_chars(ascii, ascii + n, d);
            if (r.ec == std::errc() && r.ptr == ascii + n) {
                *out = d;
                return true;
            }
            if (r.ec != std::errc::result_out_of_range)
                return false;
        }
    } else if (!plain && first < 128) {
        // Only a sign, "inf", "infinity" or "nan" may start a number's text otherwise.
        const bool word = first == u'i' || first == u'I' || first == u'n' || first == u'N';
        if (first != u'+' && (!word || t.size() > 8))
            return false;
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok)
        *out = d;
    return ok;
}

} // namespace

bool asNumber(const QVariant& v, double* out)
{
    if (v.isNull() || !v.isValid())
        return false;
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        *out = v.toDouble();
        return true;
    case QMetaType::QString:
        return textToDouble(*static_cast<const QString*>(v.constData()), out);
    case QMetaType::QDate: case QMetaType::QDateTime: case QMetaType::QTime:
        return false; // their texts are no numbers
    default:
        return textToDouble(v.toString(), out);
    }
}

void Tally::add(const QVariant& v, bool numbersToo, bool distinctToo)
{
    if (v.isNull() || !v.isValid())
        return;
    ++count;
    if (distinctToo)
        distinct.insert(v.toString());
    double d = 0;
    if (!numbersToo || !asNumber(v, &d))
        return;
    if (numbers == 0)
        min = max = d;
    sum += d;
    min = qMin(min, d);
    max = qMax(max, d);
    ++numbers;
}

QVariant Tally::result(const QString& fn) const
{
    if (fn == QLatin1String("count"))
        return count;
    if (fn == QLatin1String("distinct"))
        return int(distinct.size());
    if (fn == QLatin1String("sum"))
        return sum;
    if (numbers == 0)
        return {};
    if (fn == QLatin1String("min"))
        return min;
    if (fn == QLatin1String("max"))
        return max;
    return sum / numbers; // avg
}

ValueType typeOfValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float:
        return ValueType::Number;
    case QMetaType::QDate: case QMetaType::QDateTime:
        return ValueType::Date;
    default:
        return ValueType::Text;
    }
}

QString ordinal(int n)
{
    const int tens = n % 100;
    const char* suffix = (tens >= 11 && tens <= 13) ? "th" : n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
    return QString::number(n) + QLatin1String(suffix);
}

} // namespace reporting::detail

namespace reporting {

using namespace detail;

namespace {

// The number as text without a pattern: whole numbers without decimals.
QString plainNumber(double d)
{
    if (std::fabs(d) < 1e15 && d == std::floor(d))
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

// A day's text in a pattern is kept under the key formattedDate gives it.
quint64 dayKey(const QDateTime& dt)
{
    return quint64(dt.date().toJulianDay()) * 86400000u + quint64(dt.time().msecsSinceStartOfDay());
}

// The day of an ISO date text ("2015-01-31"), as the engines return dates;
// an invalid date for any other text.
QDate isoDay(const QString& t)
{
    if (t.size() != 10 || t[4] != u'-' || t[7] != u'-')
        return {};
    int part[3] = { 0, 0, 0 };
    const int from[3] = { 0, 5, 8 }, to[3] = { 4, 7, 10 };
    for (int k = 0; k < 3; ++k)
        for (int i = from[k]; i < to[k]; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9')
                return {};
            part[k] = part[k] * 10 + (c - u'0');
        }
    return QDate(part[0], part[1], part[2]);
}

// A value's text in a pattern, made by `make`. Formatting is slow and a long
// list repeats its values (zeros, the same cost or date on many lines), so
// the texts of each kind of value and pattern are kept by the value's key,
// up to a bound, on the thread that formats them.
template <typename Make>
QString remembered(char kind, const QString& format, quint64 key, Make make)
{
    struct Memo {
        char kind = 0;
        QString format;
        QHash<quint64, QString> texts;
    };
    thread_local std::array<Memo, 8> memos;
    thread_local unsigned next = 0;
    Memo* memo = nullptr;
    for (Memo& m : memos)
        if (m.kind == kind && !m.format.isNull() && m.format == format) {
            memo = &m;
            break;
        }
    if (!memo) {
        memo = &memos[next++ % memos.size()];
        memo->kind = kind;
        memo->format = format;
        memo->texts.clear();
    }
    const auto it = memo->texts.constFind(key);
    if (it != memo->texts.constEnd())
        return *it;
    const QString text = make();
    if (memo->texts.size() >= 65536)
        memo->texts.clear();
    memo->texts.insert(key, text);
    return text;
}

QString formattedNumber(double d, const QString& format)
{
    thread_local QString lastFormat;
    thread_local FixedPattern fixed;
    if (format != lastFormat || lastFormat.isNull()) {
        fixed = FixedPattern::of(format);
        lastFormat = format;
    }
    if (fixed.isSet())
        if (QString t = fixed.text(d); !t.isNull())
            return t;
    return remembered('n', format, std::bit_cast<quint64>(d), [&] { return vb::Format(d, format); });
}

// A date and time in a pattern, kept by its day and time of day.
QString formattedDate(const QDateTime& dt, const QString& format)
{
    return remembered('d', format, dayKey(dt), [&] { return vb::Format(dt, format); });
}

} // namespace

detail::FixedPattern detail::FixedPattern::of(const QString& format)
{
    FixedPattern p;
    const qsizetype dot = format.indexOf(QLatin1Char('.'));
    const QStringView whole = QStringView(format).left(dot < 0 ? format.size() : dot);
    const QStringView fraction = dot < 0 ? QStringView() : QStringView(format).mid(dot + 1);
    if (whole != u"#,##0" && whole != u"0")
        return p;
    if (dot >= 0 && (fraction.isEmpty() || fraction.size() > 4 || fraction.count(u'0') != fraction.size()))
        return p;
    p.decimals = int(fraction.size());
    p.grouping = whole.size() > 1;
    return p;
}

QString detail::FixedPattern::text(double d) const
{
    // The program's one money format, without vb::Format reading the pattern.
    if (const auto amount = ui::roundedAmount(d, decimals))
        return ui::moneyText(*amount, decimals, grouping);
    return {};
}

QString detail::ColumnText::remembered(quint64 key, const QDateTime* dt, double d)
{
    const auto it = m_texts.constFind(key);
    if (it != m_texts.constEnd())
        return *it;
    const QString text = dt ? vb::Format(*dt, m_format.isEmpty() ? QStringLiteral("mm/dd/yyyy") : m_format)
                            : vb::Format(d, m_format);
    if (m_texts.size() >= 65536)
        m_texts.clear();
    m_texts.insert(key, text);
    return text;
}

QString detail::ColumnText::operator()(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (m_type) {
    case ValueType::Number: {
        double d = 0;
        if (!asNumber(v, &d))
            return v.toString();
        if (m_format.isEmpty())
            return plainNumber(d);
        if (m_fixed.isSet())
            if (QString t = m_fixed.text(d); !t.isNull())
                return t;
        return remembered(std::bit_cast<quint64>(d), nullptr, d);
    }
    case ValueType::Date: {
        // A day without its time, as dates come from the engines, is not
        // made a date and time unless its text is not yet known.
        QDate day;
        if (v.typeId() == QMetaType::QDate)
            day = v.toDate();
        else if (v.typeId() == QMetaType::QString)
            day = isoDay(*static_cast<const QString*>(v.constData()));
        if (day.isValid()) {
            const quint64 key = quint64(day.toJulianDay()) * 86400000u;
            if (const auto it = m_texts.constFind(key); it != m_texts.constEnd())
                return *it;
            const QDateTime dt(day, QTime(0, 0));
            return remembered(key, &dt, 0);
        }
        const QDateTime dt = asDateTime(v);
        if (!dt.isValid())
            return v.toString();
        return remembered(dayKey(dt), &dt, 0);
    }
    default:
        return displayValue(v, m_type, m_format);
    }
}

QString displayValue(const QVariant& v, ValueType type, const QString& format)
{
    if (!v.isValid() || v.isNull())
        return {};
    ValueType t = type;
    if (t == ValueType::Auto) {
        if (isNumberFormat(format)) t = ValueType::Number;
        else if (isDateFormat(format)) t = ValueType::Date;
        else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) t = ValueType::Date;
        else t = ValueType::Text;
    }
    switch (t) {
    case ValueType::Number: {
        double d = 0;
        if (!asNumber(v, &d))
            return v.toString();
        return format.isEmpty() ? plainNumber(d) : formattedNumber(d, format);
    }
    case ValueType::Date: {
        const QDateTime dt = asDateTime(v);
        if (!dt.isValid())
            return v.toString();
        return formattedDate(dt, format.isEmpty() ? QStringLiteral("mm/dd/yyyy") : format);
    }
    case ValueType::Boolean:
        return db::Field(QString(), v).toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    default:
        if (v.typeId() == QMetaType::QStringList)
            return v.toStringList().join(QStringLiteral(", "));
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return format.isEmpty() ? plainNumber(v.toDouble()) : vb::Format(v, format);
        return format.isEmpty() ? v.toString() : vb::Format(v, format);
    }
}

} // namespace reporting
