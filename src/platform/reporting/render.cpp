#include "reporting/render.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "reporting/barcode.h"
#include "reporting/reader.h"
#include "ui/app.h"
#include "ui/vb.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace reporting {

namespace {

QHash<QString, RowsSource>& rowsSources()
{
    static QHash<QString, RowsSource> sources;
    return sources;
}

const QString kPagesMark = QStringLiteral("\x01PAGES\x01");
constexpr double kCellPad = 2.5;     // points left and right of a cell's text
constexpr double kRowPad = 1.5;      // points above and below a row
constexpr QRgb kHeadingFill = 0xffe4e4e4;
constexpr QRgb kRuleColor = 0xff404040;
constexpr QRgb kBlack = 0xff000000;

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

// The metrics of a style, made once: they keep the font's engine loaded, so
// that a long report does not load its fonts again and again.
const QFontMetricsF& metricsOf(const TextStyle& st)
{
    thread_local QHash<QString, QFontMetricsF> cache;
    const QString key = st.family + QLatin1Char('|') + QString::number(st.size) + QLatin1Char('|')
        + QLatin1Char(st.bold ? 'b' : '-') + QLatin1Char(st.italic ? 'i' : '-') + QLatin1Char(st.underline ? 'u' : '-');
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

// The text with every match of the pattern replaced by what `f` makes of it.
template <typename F>
QString replaceMatches(const QString& text, const QRegularExpression& re, F&& f)
{
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += f(m);
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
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

// The height of a text in the width, and its wrap flags; a text that fits on
// one line is not laid out at all.
// The advances of the printable ASCII characters in a style, measured once:
// an ASCII text whose summed advances, with room for kerning, stay inside a
// width surely fits on one line without being shaped (long lists measure a
// great many short cells).
using AsciiAdvances = std::array<double, 128>;

const AsciiAdvances& asciiAdvances(const TextStyle& st)
{
    thread_local QHash<QString, AsciiAdvances> cache;
    const QString key = st.family + QLatin1Char('|') + QString::number(st.size) + QLatin1Char('|')
        + QLatin1Char(st.bold ? 'b' : '-') + QLatin1Char(st.italic ? 'i' : '-') + QLatin1Char(st.underline ? 'u' : '-');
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
                       const AsciiAdvances* adv = nullptr)
{
    if ((adv && surelyFits(*adv, text, width)) || fm.horizontalAdvance(text) <= width) {
        *wrap = Qt::TextWordWrap;
        return qMax(fm.lineSpacing(), fm.height());
    }
    *wrap = wrapFlags(fm, text, width);
    return fm.boundingRect(QRectF(0, 0, width, 1e6), *wrap, text).height();
}

// Whether the text holds one of the (ASCII) letters; every cell asks, so no pattern matching.
bool hasAnyOf(const QString& f, const char* letters)
{
    for (const QChar c : f)
        if (c.unicode() < 128 && c.unicode() && std::strchr(letters, char(c.unicode())))
            return true;
    return false;
}

bool isNumberFormat(const QString& f)
{
    return !f.isEmpty() && (f.contains('#') || f.contains('0')) && !hasAnyOf(f, "dDyYhHsS");
}

bool isDateFormat(const QString& f)
{
    return !f.isEmpty() && !isNumberFormat(f) && hasAnyOf(f, "dDyYmM");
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

bool asNumber(const QVariant& v, double* out)
{
    if (v.isNull() || !v.isValid())
        return false;
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        *out = v.toDouble();
        return true;
    default:
        break;
    }
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (ok)
        *out = d;
    return ok;
}

// The number as text without a pattern: whole numbers without decimals.
QString plainNumber(double d)
{
    if (std::fabs(d) < 1e15 && d == std::floor(d))
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

// A number in a pattern. Formatting is slow and a long list repeats its
// amounts (zeros, the same cost on many lines), so the texts of each pattern
// are kept, up to a bound, on the thread that formats them.
QString formattedNumber(double d, const QString& format)
{
    struct Memo {
        QString format;
        QHash<quint64, QString> texts;
    };
    thread_local std::array<Memo, 8> memos;
    thread_local unsigned next = 0;
    Memo* memo = nullptr;
    for (Memo& m : memos)
        if (!m.format.isNull() && m.format == format) {
            memo = &m;
            break;
        }
    if (!memo) {
        memo = &memos[next++ % memos.size()];
        memo->format = format;
        memo->texts.clear();
    }
    const quint64 key = std::bit_cast<quint64>(d);
    const auto it = memo->texts.constFind(key);
    if (it != memo->texts.constEnd())
        return *it;
    const QString text = vb::Format(d, format);
    if (memo->texts.size() >= 65536)
        memo->texts.clear();
    memo->texts.insert(key, text);
    return text;
}

} // namespace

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
        return vb::Format(dt, format.isEmpty() ? QStringLiteral("mm/dd/yyyy") : format);
    }
    case ValueType::Boolean:
        return db::Field(QString(), v).toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    default:
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return format.isEmpty() ? plainNumber(v.toDouble()) : vb::Format(v, format);
        return format.isEmpty() ? v.toString() : vb::Format(v, format);
    }
}

namespace {

QString placeholderFor(const db::Dialect& dialect, ValueType t)
{
    return dialect.typedPlaceholder(t == ValueType::Number ? QStringLiteral("NUMERIC")
                                    : t == ValueType::Date ? QStringLiteral("DATE")
                                    : t == ValueType::Boolean ? QStringLiteral("INTEGER")
                                                              : QStringLiteral("TEXT"));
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

} // namespace

BoundQuery bindQuery(const ReportDefinition& def, const QString& sql, const RenderInput& input, const db::Dialect& dialect,
                     const std::function<QVariant(const QString&)>& master)
{
    static const QRegularExpression ref(QStringLiteral(R"(\{([?@]?)([A-Za-z_][A-Za-z0-9_]*)\})"));
    BoundQuery out;
    out.sql = replaceMatches(sql, ref, [&](const QRegularExpressionMatch& m) -> QString {
        const QString name = m.captured(2);
        if (m.captured(1) == "?") {
            const int idx = parameterIndex(def, name);
            if (idx < 0)
                throw ReportError(QStringLiteral("the query uses the parameter %1, which the report does not declare").arg(name));
            // Typed, so that the engine knows the value's type wherever it stands.
            out.values << input.parameterValues.value(idx);
            return placeholderFor(dialect, def.parameters[idx].type);
        }
        if (m.captured(1) == "@") {
            if (!master)
                throw ReportError(QStringLiteral("the query uses the master field %1, but it is not a query under a master")
                                      .arg(name));
            const QVariant v = master(name);
            out.values << v;
            return placeholderFor(dialect, typeOfValue(v));
        }
        const auto loc = input.tableLocations.constFind(name.toLower());
        if (loc == input.tableLocations.constEnd())
            throw ReportError(QStringLiteral("the query uses the table %1, which the report does not declare").arg(name));
        return *loc;
    });
    return out;
}

bool isReadingQuery(const QString& sql)
{
    // Comments, blanks and opening brackets before the first word.
    qsizetype i = 0;
    const qsizetype n = sql.size();
    for (;;) {
        while (i < n && (sql[i].isSpace() || sql[i] == '('))
            ++i;
        if (sql.mid(i, 2) == QLatin1String("--")) {
            while (i < n && sql[i] != '\n')
                ++i;
            continue;
        }
        if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype e = sql.indexOf(QLatin1String("*/"), i + 2);
            if (e < 0)
                return false;
            i = e + 2;
            continue;
        }
        break;
    }
    qsizetype j = i;
    while (j < n && sql[j].isLetter())
        ++j;
    const QString first = sql.mid(i, j - i).toUpper();
    if (first != QLatin1String("SELECT") && first != QLatin1String("WITH"))
        return false;
    // One statement: no ";" outside quotes and comments, but at the very end.
    QChar quote;
    for (qsizetype k = j; k < n; ++k) {
        const QChar c = sql[k];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"') { quote = c; continue; }
        if (c == '-' && k + 1 < n && sql[k + 1] == '-') {
            while (k < n && sql[k] != '\n')
                ++k;
            continue;
        }
        if (c == ';' && !sql.mid(k + 1).trimmed().isEmpty())
            return false;
    }
    return true;
}

namespace {

constexpr double kMinModule = 0.54;     // points: the narrowest bar a scanner reads well (7.5 mil)
constexpr int kMaxRepeat = 200;

// 1st, 2nd, 3rd, 4th, ... 11th, 12th, 13th, ... 21st.
QString ordinal(int n)
{
    const int tens = n % 100;
    const char* suffix = (tens >= 11 && tens <= 13) ? "th" : n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
    return QString::number(n) + QLatin1String(suffix);
}

class Renderer {
public:
    Renderer(const ReportDefinition& def, const RenderInput& in, db::Connection& conn, const ProgressFn& progress)
        : m_def(def), m_in(in), m_conn(conn), m_progress(progress),
          m_reader(conn, progress ? std::function<void()>([this] { m_progress(0, 0); }) : std::function<void()>())
    {
        const QPageSize size = def.paperSize.isEmpty()
            ? QPageSize(def.paper)
            : QPageSize(def.paperSize, QPageSize::Point, QStringLiteral("Label paper"), QPageSize::ExactMatch);
        m_doc.layout = QPageLayout(size, def.orientation, def.margins, QPageLayout::Point, QMarginsF(0, 0, 0, 0));
        const QSizeF sz = m_doc.pageSize();
        m_pageW = sz.width();
        m_pageH = sz.height();
        m_left = def.margins.left();
        m_contentW = m_pageW - def.margins.left() - def.margins.right();
        const bool labels = std::any_of(def.bodies.begin(), def.bodies.end(), [](const Body& b) { return b.labels.isSet(); });
        const double least = labels ? 18 : 72;
        if (m_contentW < least || m_pageH - def.margins.top() - def.margins.bottom() < least * 2)
            throw ReportError(QStringLiteral("the margins leave no room on the page"));
        m_printTime = in.printTime.isValid() ? in.printTime : QDateTime::currentDateTime();
        m_frameX = m_left;
        m_frameW = m_contentW;
    }
    Renderer(const Renderer&) = delete;

    Document run()
    {
        if (m_def.master.isSet()) {
            m_master = fetch(m_def.master.source, QStringLiteral("the master"), false);
            const QStringList cols = m_master.columns();
            for (int i = 0; i < cols.size(); ++i)
                m_masterCol.insert(cols[i].toLower(), i);
            m_masterRow = m_master.rows().isEmpty() ? -1 : 0;
        }
        m_inPageBand = true;
        m_pageHeaderH = measureBand(m_def.pageHeader);
        m_pageFooterH = measureBand(m_def.pageFooter);
        m_inPageBand = false;
        m_bottom = m_pageH - m_def.margins.bottom() - m_pageFooterH;
        const int documents = m_def.master.each ? qMax(1, int(m_master.rows().size())) : 1;
        for (int d = 0; d < documents; ++d) {
            m_docIndex = d;
            if (m_def.master.each)
                m_masterRow = m_master.rows().isEmpty() ? -1 : d;
            m_docFirstPage << int(m_doc.pages.size());
            startPage();
            if (!m_def.reportHeader.isEmpty()) {
                emitBand(m_def.reportHeader);
                if (d == 0)
                    for (const BandItem& it : m_def.reportHeader.items)
                        if (it.kind == BandItem::Text && itemShown(it)) {
                            const QString t = expand(it.text);
                            if (!t.trimmed().isEmpty())
                                m_doc.headerLines << t;
                        }
            }
            for (const Body& b : m_def.bodies)
                if (conditionHolds(b.when)) {
                    if (d == 0)
                        ++m_doc.bodiesPrinted;
                    runBody(b);
                }
            if (!m_def.reportFooter.isEmpty()) {
                ensureRoom(measureBand(m_def.reportFooter));
                emitBand(m_def.reportFooter);
            }
            placeBottom();
        }
        finishPages();
        return std::move(m_doc);
    }

private:
    const ReportDefinition& m_def;
    const RenderInput& m_in;
    db::Connection& m_conn;
    const ProgressFn& m_progress;
    Document m_doc;
    QDateTime m_printTime;
    double m_pageW = 0, m_pageH = 0, m_left = 0, m_contentW = 0;
    double m_pageHeaderH = 0, m_pageFooterH = 0, m_bottom = 0;
    double m_y = 0;
    double m_frameX = 0, m_frameW = 0;   // the band's left edge and width (the label's on a label sheet)
    double m_reserve = 0;                // room kept at the foot of a page for page totals

    // The master row.
    db::Recordset m_master;
    QHash<QString, int> m_masterCol;
    int m_masterRow = -1;

    // Documents and their pages.
    int m_docIndex = 0;
    QVector<int> m_docFirstPage;         // first page of each document
    QVector<int> m_pageDoc;              // document of each page
    int m_pageIndexForBands = -1;

    // The body being printed.
    const Body* m_body = nullptr;
    QList<Column> m_cols;                // its columns, repeats made, conditions on parameters applied
    QStringList m_headings;              // their headings, templates expanded
    QVector<double> m_colX;              // per printed column: its left edge
    QVector<int> m_colLine;              // per printed column: its line under the row (0 = the row's own)
    int m_colLines = 1;
    db::Recordset m_rs;
    QHash<QString, int> m_col;           // lower-case column name -> index
    int m_row = -1;                      // row whose fields templates show
    bool m_headingsOnPage = false;       // column headings printed on the current page
    bool m_showHeadings = false;
    bool m_inDetail = false;             // between the first and the last row of a body
    int m_lastRowDone = -1;              // the last row printed
    int m_pageFirstRow = 0;              // the first row on the current page
    int m_labelNext = -1;                // the next label position on the sheet
    QHash<int, QVector<double>> m_running; // running totals by column (m_cols index)
    int m_aggFrom = 0, m_aggTo = 0;
    QHash<QString, QImage> m_pictures;
    QueryReader m_reader;
    // Whether a text shows {Pages}, which is filled in when the pages are counted.
    mutable bool m_pagesMarked = false;
    mutable bool m_pagesMarkedInBody = false;
    bool m_inPageBand = false;           // laying out or measuring a page header or footer
    // The look of each kind of cell text (the report's font): flags, emphasis and colour -> look.
    QHash<quint64, int> m_cellLooks;
    // The headings' line heights of the body, measured once.
    mutable QVector<double> m_headingLineH;

    // ------------------------------------------------------------ data
    QString fileLabel() const
    {
        return m_def.file.isEmpty() ? m_def.name : QDir::toNativeSeparators(m_def.file);
    }

    db::Recordset fetch(const DataSource& src, const QString& what, bool underMaster)
    {
        if (!src.rows.isEmpty()) {
            const auto it = m_in.rows.constFind(src.rows.toLower());
            if (it == m_in.rows.constEnd() && rowsSources().contains(src.rows.toLower()))
                return computedRows(rowsSources().value(src.rows.toLower()), what, underMaster);
            if (it == m_in.rows.constEnd())
                throw ReportError(QStringLiteral("%1 reads the rows %2, which the program has not handed the report")
                                      .arg(what, src.rows));
            return *it;
        }
        if (!src.procedure.isEmpty())
            return callProcedure(src, what, underMaster);
        if (!isReadingQuery(src.sql))
            throw ReportError(QStringLiteral("%1, line %2: the query of %3 is not a query; a report only reads (SELECT or WITH)")
                                  .arg(fileLabel()).arg(src.line).arg(what));
        std::function<QVariant(const QString&)> master;
        if (underMaster && m_def.master.isSet())
            master = [this](const QString& name) {
                const int c = m_masterCol.value(name.toLower(), -1);
                if (c < 0)
                    throw ReportError(QStringLiteral("the query uses the master field %1, which the master query does not return")
                                          .arg(name));
                return m_masterRow >= 0 ? m_master.rows()[m_masterRow].value(c) : QVariant();
            };
        const BoundQuery q = bindQuery(m_def, src.sql, m_in, m_conn.dialect(), master);
        if (m_progress)
            m_progress(0, 0);
        try {
            return readOnly(q);
        } catch (const db::DbError& e) {
            throw ReportError(QStringLiteral("the query of %1 failed: %2").arg(what, e.message()));
        }
    }

    db::Recordset computedRows(const RowsSource& source, const QString& what, bool underMaster)
    {
        const FieldFn field = [this, underMaster, what](const QString& name) -> QVariant {
            if (name.startsWith(QLatin1Char('?'))) {
                const int i = parameterIndex(m_def, name.mid(1));
                if (i < 0)
                    throw ReportError(QStringLiteral("the rows of %1 need the parameter %2, which the report does not declare")
                                          .arg(what, name.mid(1)));
                return m_in.parameterValues.value(i);
            }
            const int c = underMaster && m_def.master.isSet() ? m_masterCol.value(name.toLower(), -1) : -1;
            if (c < 0)
                throw ReportError(QStringLiteral("the rows of %1 need the master field %2, which the master query does not return")
                                      .arg(what, name));
            return m_masterRow >= 0 ? m_master.rows()[m_masterRow].value(c) : QVariant();
        };
        try {
            return source(field);
        } catch (const ReportError&) {
            throw;
        } catch (const std::exception& e) {
            throw ReportError(QStringLiteral("the rows of %1 could not be computed: %2").arg(what, QString::fromUtf8(e.what())));
        }
    }

    // A procedure source: its arguments are the report's parameter values
    // (?Name), master fields (@Name) or texts, in order; it runs read-only on
    // the caller's connection, as the program's own calls of it do.
    db::Recordset callProcedure(const DataSource& src, const QString& what, bool underMaster)
    {
        QVariantList values;
        for (const QString& a : src.arguments) {
            if (a.startsWith('?') && a.size() > 1) {
                const int idx = parameterIndex(m_def, a.mid(1));
                if (idx < 0)
                    throw ReportError(QStringLiteral("%1 passes the parameter %2, which the report does not declare")
                                          .arg(what, a.mid(1)));
                values << m_in.parameterValues.value(idx);
            } else if (a.startsWith('@') && a.size() > 1) {
                const int c = (underMaster && m_def.master.isSet()) ? m_masterCol.value(a.mid(1).toLower(), -1) : -1;
                if (c < 0)
                    throw ReportError(QStringLiteral("%1 passes the master field %2, which no master query returns")
                                          .arg(what, a.mid(1)));
                values << (m_masterRow >= 0 ? m_master.rows()[m_masterRow].value(c) : QVariant());
            } else {
                values << a;
            }
        }
        if (m_progress)
            m_progress(0, 0);
        db::Recordset rs;
        try {
            rs = readOnlyCall(m_conn, src.procedure, values);
        } catch (const db::DbError& e) {
            throw ReportError(QStringLiteral("the procedure %1 of %2 failed: %3").arg(src.procedure, what, e.message()));
        }
        if (src.sortFields.isEmpty() || !rs.isOpen())
            return rs;
        // by=: the procedure's rows in the order of these fields, rows that
        // tie keeping the procedure's order.
        QVector<int> cols;
        for (const QString& f : src.sortFields) {
            int c = -1;
            for (int i = 0; i < rs.columns().size() && c < 0; ++i)
                if (rs.columns()[i].compare(f.trimmed(), Qt::CaseInsensitive) == 0)
                    c = i;
            if (c < 0)
                throw ReportError(QStringLiteral("%1 sorts by %2, which the procedure %3 does not return").arg(what, f, src.procedure));
            cols << c;
        }
        QVector<QVariantList> rows = rs.rows();
        std::stable_sort(rows.begin(), rows.end(), [&](const QVariantList& a, const QVariantList& b) {
            for (int c : cols) {
                const int cmp = QString::compare(a.value(c).toString(), b.value(c).toString(), Qt::CaseInsensitive);
                if (cmp != 0)
                    return cmp < 0;
            }
            return false;
        });
        return db::Recordset::fromRows(rs.columns(), std::move(rows));
    }

    // The query in a read-only transaction: a report never changes the data.
    db::Recordset readOnly(const BoundQuery& q) { return m_reader.query(q.sql, q.values); }

    // ------------------------------------------------------------ pages
    int pageNumberOf(int index) const
    {
        if (!m_def.master.restartPages || index < 0 || index >= m_pageDoc.size())
            return index + 1;
        return index - m_docFirstPage[m_pageDoc[index]] + 1;
    }
    int pagesOf(int index) const
    {
        if (!m_def.master.restartPages)
            return int(m_doc.pages.size());
        const int d = m_pageDoc[index];
        const int next = d + 1 < m_docFirstPage.size() ? m_docFirstPage[d + 1] : int(m_doc.pages.size());
        return next - m_docFirstPage[d];
    }
    int currentPageIndex() const { return m_pageIndexForBands >= 0 ? m_pageIndexForBands : int(m_doc.pages.size()) - 1; }

    double pageTop(int pageIndex) const
    {
        return m_def.margins.top() + (pageNumberOf(pageIndex) >= pageHeaderFrom() ? m_pageHeaderH : 0);
    }
    int pageHeaderFrom() const { return m_def.pageHeader.isEmpty() ? 1 << 30 : m_def.pageHeader.fromPage; }
    double limit() const { return m_bottom - m_reserve; }

    void startPage()
    {
        if (!m_doc.pages.isEmpty())
            m_doc.pages.last().squeeze();
        m_doc.pages.append(Page{});
        m_pageDoc << m_docIndex;
        m_y = pageTop(int(m_doc.pages.size()) - 1);
        m_headingsOnPage = false;
    }

    void newPage()
    {
        const bool carrying = m_body && m_inDetail && (m_body->pageTotals || m_body->carryForward) && hasTotals();
        if (carrying && m_lastRowDone >= 0) {
            const double save = m_reserve;
            m_reserve = 0;
            if (m_body->pageTotals && m_lastRowDone >= m_pageFirstRow)
                emitTotals(m_body->pageTotalLabel, m_pageFirstRow, m_lastRowDone + 1, false);
            if (m_body->carryForward)
                emitTotals(m_body->carriedLabel, 0, m_lastRowDone + 1, false);
            m_reserve = save;
        }
        startPage();
        if (m_showHeadings)
            emitHeadings();
        if (carrying && m_body->carryForward && m_lastRowDone >= 0)
            emitTotals(m_body->broughtLabel, 0, m_lastRowDone + 1, false);
        m_pageFirstRow = m_lastRowDone + 1;
    }

    Page& page() { return m_doc.pages.last(); }

    bool atPageTop() const
    {
        return m_y <= pageTop(int(m_doc.pages.size()) - 1) + 0.01 + (m_headingsOnPage ? headingsHeight() : 0);
    }

    void ensureRoom(double h)
    {
        if (m_y + h > limit() + 0.01 && !atPageTop())
            newPage();
    }

    // The bottom band: at the foot of the document's last page, above the page footer.
    void placeBottom()
    {
        if (m_def.bottom.isEmpty())
            return;
        const double h = measureBand(m_def.bottom);
        if (m_y + h > m_bottom + 0.01 && !atPageTop())
            newPage();
        layoutBand(m_def.bottom, qMax(m_y, m_bottom - h), &page());
        m_y = m_bottom;
    }

    void finishPages()
    {
        m_inPageBand = true;
        const int total = int(m_doc.pages.size());
        for (int i = 0; i < total; ++i) {
            m_pageIndexForBands = i;
            if (m_def.master.each)
                m_masterRow = m_master.rows().isEmpty() ? -1 : m_pageDoc[i];
            Page& pg = m_doc.pages[i];
            const int first = pg.itemCount();
            if (pageNumberOf(i) >= pageHeaderFrom())
                layoutBand(m_def.pageHeader, m_def.margins.top(), &pg);
            if (!m_def.pageFooter.isEmpty())
                layoutBand(m_def.pageFooter, m_pageH - m_def.margins.bottom() - m_pageFooterH, &pg);
            // {Pages} is known now; only page bands show it.
            if (m_pagesMarked) {
                const QString pages = QString::number(pagesOf(i));
                for (int k = 0; k < pg.itemCount(); ++k) {
                    const PageItem& it = pg.items()[k];
                    if (it.kind == DocItem::Text && (k >= first || m_pagesMarkedInBody) && pg.text(it).contains(kPagesMark))
                        pg.setText(k, pg.text(it).toString().replace(kPagesMark, pages));
                }
            }
            pg.squeeze();
        }
        m_inPageBand = false;
        m_pageIndexForBands = -1;
    }

    // ------------------------------------------------------------ templates
    TextStyle resolve(const TextStyle& st) const
    {
        TextStyle r = st;
        if (r.family.isEmpty()) r.family = m_def.font.family;
        if (r.size <= 0) r.size = m_def.font.size;
        r.bold = r.bold || m_def.font.bold;
        r.italic = r.italic || m_def.font.italic;
        return r;
    }

    int lookOf(const TextStyle& st, QRgb color, int flags) { return m_doc.lookIndex(TextLook{ st, color, flags }); }

    // The look of a cell's text: the report's font, bold where the cell is
    // highlighted so, its colour and flags. Made once per kind of cell.
    int cellLook(const TextStyle& st, QRgb color, bool bold, int flags)
    {
        const quint64 key = (quint64(quint32(flags)) << 33) | (quint64(bold) << 32) | color;
        const auto it = m_cellLooks.constFind(key);
        if (it != m_cellLooks.constEnd())
            return *it;
        TextStyle s = st;
        s.bold = s.bold || bold;
        const int look = lookOf(s, color, flags);
        m_cellLooks.insert(key, look);
        return look;
    }

    int columnIndex(const QString& name) const
    {
        return m_col.value(name.toLower(), -1);
    }

    // The query's column of that name; an error naming the field when there is none.
    int queryColumn(const QString& name, const char* use) const
    {
        const int c = columnIndex(name);
        if (c < 0)
            throw ReportError(QStringLiteral("the report %1 the field %2, which the query of %3 does not return")
                                  .arg(QString::fromLatin1(use), name, m_body ? m_body->name : QStringLiteral("the report")));
        return c;
    }

    // A field of the body's row, else of the master row; an error when neither has it.
    QVariant fieldValue(const QString& name, int row) const
    {
        if (m_body) {
            const int c = columnIndex(name);
            if (c >= 0) {
                if (row < 0 || row >= m_rs.rows().size())
                    return {};
                return m_rs.rows()[row].value(c);
            }
        }
        const int mc = m_masterCol.value(name.toLower(), -1);
        if (mc >= 0)
            return m_masterRow >= 0 ? m_master.rows()[m_masterRow].value(mc) : QVariant();
        if (m_body)
            throw ReportError(QStringLiteral("the report shows the field %1, which the query of %2 does not return%3")
                                  .arg(name, m_body->name, m_def.master.isSet() ? QStringLiteral(" nor the master query")
                                                                                : QString()));
        throw ReportError(m_def.master.isSet()
                              ? QStringLiteral("the report shows the field %1, which the master query does not return").arg(name)
                              : QStringLiteral("the report shows the field %1 outside a body, and has no master query that "
                                               "returns it").arg(name));
    }

    QVariant lookup(const QString& name, bool parameter) const
    {
        if (parameter) {
            const int i = parameterIndex(m_def, name);
            if (i < 0)
                throw ReportError(QStringLiteral("a condition uses the parameter %1, which the report does not declare").arg(name));
            return m_in.parameterValues.value(i);
        }
        return fieldValue(name, m_row);
    }
    bool holds(const Predicate& p) const
    {
        return p.holds([this](const QString& n, bool param) { return lookup(n, param); });
    }
    bool itemShown(const BandItem& it) const { return holds(it.condition); }

    const Column* columnFor(const QString& field) const
    {
        if (!m_body)
            return nullptr;
        for (const Column& c : m_cols)
            if (c.field.compare(field, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }

    QVariant aggregate(const QString& fn, const QString& field) const
    {
        if (!m_body)
            return {};
        const int c = queryColumn(field, "totals");
        const int from = m_aggFrom, to = m_aggTo;
        double sum = 0, mn = 0, mx = 0;
        int n = 0;
        QSet<QString> distinct;
        for (int r = from; r < to && r < m_rs.rows().size(); ++r) {
            const QVariant v = m_rs.rows()[r].value(c);
            if (v.isNull() || !v.isValid())
                continue;
            if (fn == "count") { ++n; continue; }
            if (fn == "distinct") { distinct.insert(v.toString()); continue; }
            double d = 0;
            if (!asNumber(v, &d))
                continue;
            if (n == 0) { mn = mx = d; }
            sum += d; mn = qMin(mn, d); mx = qMax(mx, d);
            ++n;
        }
        if (fn == "count") return n;
        if (fn == "distinct") return int(distinct.size());
        if (fn == "sum") return sum;
        if (n == 0) return {};
        if (fn == "min") return mn;
        if (fn == "max") return mx;
        return sum / n; // avg
    }

    QString parameterText(const QString& name, const QString& format) const
    {
        if (const int i = parameterIndex(m_def, name); i >= 0)
            return displayValue(m_in.parameterValues.value(i), m_def.parameters[i].type, format);
        throw ReportError(QStringLiteral("the report shows the parameter %1, which it does not declare").arg(name));
    }

    QString expand(const QString& tpl) const
    {
        if (!tpl.contains('{'))
            return tpl;
        static const QRegularExpression field(QStringLiteral(R"(\{([^{}]+)\})"));
        static const QRegularExpression call(QStringLiteral(R"(^(count|sum|min|max|avg|distinct)\(\s*([A-Za-z_][A-Za-z0-9_]*)\s*\)$)"),
                                             QRegularExpression::CaseInsensitiveOption);
        return replaceMatches(tpl, field, [&](const QRegularExpressionMatch& m) -> QString {
            QString inner = m.captured(1).trimmed();
            QString format;
            const qsizetype colon = inner.indexOf(':');
            if (colon >= 0) {
                format = inner.mid(colon + 1);
                inner = inner.left(colon).trimmed();
            }
            const QString key = inner.toLower();
            if (inner.startsWith('?'))
                return parameterText(inner.mid(1), format);
            if (key == "title")
                return m_in.title;
            if (key == "reportname")
                return m_in.reportName;
            if (key == "page")
                return QString::number(pageNumberOf(currentPageIndex()));
            if (key == "pages") {
                m_pagesMarked = true;
                if (!m_inPageBand)
                    m_pagesMarkedInBody = true;
                return kPagesMark;
            }
            if (key == "printdate")
                return vb::Format(m_printTime, format.isEmpty() ? QStringLiteral("mm/dd/yyyy") : format);
            if (const auto c = call.match(inner); c.hasMatch()) {
                const QString fn = c.captured(1).toLower();
                const QVariant v = aggregate(fn, c.captured(2));
                const Column* col = columnFor(c.captured(2));
                const QString f = !format.isEmpty() ? format : (fn == "count" || fn == "distinct" || !col ? QString() : col->format);
                return displayValue(v, ValueType::Number, f);
            }
            const Column* col = columnFor(inner);
            return displayValue(fieldValue(inner, m_row), col ? col->type : ValueType::Auto,
                                !format.isEmpty() ? format : (col ? col->format : QString()));
        });
    }

    // ------------------------------------------------------------ bands
    double itemX(const BandItem& it) const { return m_frameX + (it.x >= 0 ? it.x : 0); }
    double itemW(const BandItem& it) const
    {
        const double x = it.x >= 0 ? it.x : 0;
        return qMax(1.0, it.width >= 0 ? qMin(it.width, m_frameW - x) : m_frameW - x);
    }

    void addBorders(Page* out, const QRectF& r, int sides, double pen = 0.5) const
    {
        if (!out || !sides)
            return;
        if (sides == BorderAll) {
            out->addFrame(r, pen, kBlack, 0);
            return;
        }
        auto line = [&](QPointF a, QPointF b) { out->addLine(QRectF(a, b), pen, kBlack); };
        if (sides & BorderTop) line(r.topLeft(), r.topRight());
        if (sides & BorderBottom) line(r.bottomLeft(), r.bottomRight());
        if (sides & BorderLeft) line(r.topLeft(), r.bottomLeft());
        if (sides & BorderRight) line(r.topRight(), r.bottomRight());
    }

    // A picture of the program folder, read once per render.
    QImage pictureFile(const QString& name, int line)
    {
        const auto it = m_pictures.constFind(name);
        if (it != m_pictures.constEnd())
            return *it;
        const QString folder = m_in.pictureFolder.isEmpty() ? ui::programFolder() : m_in.pictureFolder;
        const QString root = QFileInfo(folder).canonicalFilePath();
        const QFileInfo fi(QDir(folder).filePath(name));
        const QString path = fi.canonicalFilePath();
        if (path.isEmpty() || !fi.isFile())
            throw ReportError(QStringLiteral("line %1: the picture %2 is not in the program folder").arg(line).arg(name));
        if (root.isEmpty() || !path.startsWith(root + '/'))
            throw ReportError(QStringLiteral("line %1: the picture %2 is outside the program folder").arg(line).arg(name));
        if (fi.size() > 16 << 20)
            throw ReportError(QStringLiteral("line %1: the picture %2 is larger than 16 MB").arg(line).arg(name));
        QImage img(path);
        if (img.isNull())
            throw ReportError(QStringLiteral("line %1: the picture %2 cannot be read as a picture").arg(line).arg(name));
        m_pictures.insert(name, img);
        return img;
    }

    QImage pictureOf(const BandItem& it)
    {
        if (!it.file.isEmpty())
            return pictureFile(it.file, it.line);
        const QVariant v = fieldValue(it.field, m_row);
        if (v.isNull() || !v.isValid())
            return {};
        const QByteArray bytes = v.toByteArray();
        QImage img = QImage::fromData(bytes);
        if (img.isNull() && !bytes.isEmpty())
            warnOnce(QStringLiteral("The picture in %1 of a row of %2 cannot be read as a picture.")
                         .arg(it.field, m_body ? m_body->name : QStringLiteral("the master")));
        return img;
    }

    void warnOnce(const QString& w)
    {
        if (!m_doc.warnings.contains(w))
            m_doc.warnings << w;
    }

    // A barcode in the box (x, top, w, h); a value that cannot be encoded prints
    // as its text with a mark, and is listed among the warnings.
    double placeBarcode(const QString& code, Symbology sym, double x, double top, double w, double h, Align align,
                        bool withText, Page* out, int line)
    {
        BarcodeBars bars;
        try {
            bars = encodeBarcode(code, sym);
        } catch (const ReportError& e) {
            warnOnce(QStringLiteral("Not printed as a barcode: %1").arg(e.message()));
            if (out) {
                out->addFrame(QRectF(x, top, w, h), 1, 0xffc00000, 0);
                TextStyle st = resolve(TextStyle{});
                st.bold = true;
                out->addText(QRectF(x, top, w, h), QString(QStringLiteral("(!) ") + code),
                             lookOf(st, 0xffc00000, Qt::AlignCenter | Qt::TextWrapAnywhere));
            }
            return w;
        }
        const double need = bars.modules * kMinModule;
        if (need > w + 0.01)
            throw ReportError(QStringLiteral("%1the barcode \"%2\" needs %3 pt of width at the narrowest bar a scanner reads, "
                                             "and its space is %4 pt wide: widen the space or shorten the code")
                                  .arg(line > 0 ? QStringLiteral("line %1: ").arg(line) : QString(), code)
                                  .arg(need, 0, 'f', 1).arg(w, 0, 'f', 1));
        // About a point a bar where there is room; never narrower than a scanner reads.
        const double bw = qMin(w, qMax(bars.modules * 1.5, h * 1.5));
        const double bx = align == Align::Right ? x + w - bw : align == Align::Center ? x + (w - bw) / 2 : x;
        if (out) {
            out->addBars(QRectF(bx, top, bw, h), bars.bars, kBlack);
            if (withText) {
                TextStyle st = resolve(TextStyle{});
                st.size = st.size * 0.85;
                out->addText(QRectF(bx, top + h, bw, metricsOf(resolve(TextStyle{})).lineSpacing() + 2), code,
                             lookOf(st, kBlack, Qt::AlignHCenter | Qt::AlignTop));
            }
        }
        return bw;
    }

    struct Laid {
        const BandItem* item;
        QString text;
        double x, w;
    };

    // Lays the band out from y; returns its height. Items go to `out` when given.
    double layoutBand(const Band& band, double y, Page* out)
    {
        // Lines of stacked items; items with y= are placed, not stacked.
        QList<QList<Laid>> lines;
        QList<Laid> placed;
        for (const BandItem& it : band.items) {
            if (!itemShown(it))
                continue;
            Laid l{ &it, (it.kind == BandItem::Text || it.kind == BandItem::Barcode) ? expand(it.text) : QString(),
                    itemX(it), itemW(it) };
            while (!l.text.isEmpty() && l.text.back().isSpace())
                l.text.chop(1);
            const bool isPlaced = it.y >= 0 || it.kind == BandItem::Box || it.kind == BandItem::VLine;
            if (isPlaced) {
                placed << l;
                continue;
            }
            if (!it.sameLine || lines.isEmpty())
                lines.append(QList<Laid>{});
            lines.last() << l;
        }
        for (QList<Laid>& line : lines)
            sideBySide(line);

        double top = y;
        QList<std::pair<Laid, double>> deferred; // items as high as the band, with their top
        for (const QList<Laid>& line : lines) {
            double lineH = 0;
            for (const Laid& l : line)
                lineH = qMax(lineH, layoutItem(l, top, -1, out, &deferred));
            top += lineH;
        }
        double height = top - y;
        for (const Laid& l : placed) {
            const double t = y + qMax(0.0, l.item->y);
            height = qMax(height, t + layoutItem(l, t, -1, out, &deferred) - y);
        }
        if (band.height >= 0)
            height = band.grow ? qMax(height, band.height) : band.height;
        for (const auto& [l, t] : deferred)
            layoutItem(l, t, y + height - t, out, nullptr);
        return height;
    }

    // Items on one line share it: a right-aligned text takes the room its
    // text needs at the right, a left text the room up to it.
    void sideBySide(QList<Laid>& line) const
    {
        if (line.size() < 2)
            return;
        double rightEdge = m_frameX + m_frameW;
        for (int i = int(line.size()) - 1; i >= 0; --i) {
            Laid& l = line[i];
            if (l.item->kind != BandItem::Text || l.item->align != Align::Right || l.item->x >= 0 || l.item->width >= 0)
                continue;
            const QFontMetricsF fm = metricsOf(resolve(l.item->style));
            const double need = qMin(fm.horizontalAdvance(l.text) + 2, m_frameW / 2);
            l.w = qMax(1.0, need);
            l.x = rightEdge - l.w;
            rightEdge = l.x - 6;
        }
        for (Laid& l : line) {
            if (l.item->kind != BandItem::Text || l.item->align == Align::Right || l.item->width >= 0)
                continue;
            if (rightEdge < m_frameX + m_frameW && l.x < rightEdge)
                l.w = qMax(1.0, rightEdge - l.x);
        }
    }

    // One item at `top`; returns its height. `fill` >= 0: the height it is
    // stretched to (items as high as the band); else such items are deferred.
    double layoutItem(const Laid& l, double top, double fill, Page* out, QList<std::pair<Laid, double>>* deferred)
    {
        const BandItem& it = *l.item;
        const double x = l.x, w = l.w;
        switch (it.kind) {
        case BandItem::Text: {
            TextStyle st = resolve(it.style);
            const bool lit = it.highlight.isSet() && holds(it.highlight);
            if (lit && it.highlightBold)
                st.bold = true;
            const QFontMetricsF fm = metricsOf(st);
            const int flags = qtAlign(it.align) | Qt::AlignTop | wrapFlags(fm, l.text, w);
            const QRectF br = fm.boundingRect(QRectF(0, 0, w, 1e6), flags, l.text.isEmpty() ? QStringLiteral(" ") : l.text);
            double h = qMax(fm.lineSpacing(), br.height()) + 1;
            h = qMax(h, it.height);
            if (it.height < 0 && fill < 0 && deferred) {
                deferred->append({ l, top });
                return h;
            }
            if (fill >= 0)
                h = fill;
            if (out) {
                if (!l.text.isEmpty())
                    out->addText(it.borders ? QRectF(x + 2, top + 1, qMax(1.0, w - 4), h - 1) : QRectF(x, top, w, h), l.text,
                                 lookOf(st, lit ? it.highlightColor : it.color, flags));
                addBorders(out, QRectF(x, top, w, h), it.borders);
            }
            return h;
        }
        case BandItem::Rule: {
            const double h = it.height + 4;
            if (out)
                out->addLine(QRectF(x, top + h / 2, w, 0), it.height, kRuleColor);
            return h;
        }
        case BandItem::Space:
            return it.height;
        case BandItem::Barcode: {
            const double h = it.height + 2;
            if (!l.text.isEmpty())
                placeBarcode(l.text, it.symbology, x, top + 1, w, it.height, it.align, false, out, it.line);
            return h;
        }
        case BandItem::Box:
        case BandItem::VLine: {
            if (it.height < 0 && fill < 0) {
                if (deferred)
                    deferred->append({ l, top });
                return 0;
            }
            const double h = fill >= 0 ? fill : it.height;
            if (out) {
                if (it.kind == BandItem::Box)
                    out->addFrame(QRectF(x, top, w, h), it.thickness, kBlack, it.fill);
                else
                    out->addLine(QRectF(QPointF(x, top), QPointF(x, top + h)), it.thickness, kBlack);
            }
            return h;
        }
        case BandItem::Picture: {
            const QImage img = pictureOf(it);
            double pw = it.width >= 0 ? w : -1, ph = it.height;
            if (ph < 0 && fill >= 0)
                ph = fill;
            if (!img.isNull() && img.width() > 0 && img.height() > 0) {
                if (pw < 0 && ph >= 0) pw = qMin(w, ph * img.width() / img.height());
                if (ph < 0 && pw >= 0) ph = pw * img.height() / img.width();
            }
            if (pw < 0) pw = w;
            if (ph < 0) ph = pw;
            if (out && !img.isNull()) {
                const QSizeF s = QSizeF(img.size()).scaled(QSizeF(pw, ph), Qt::KeepAspectRatio);
                const double px = it.align == Align::Right ? x + w - s.width()
                    : it.align == Align::Center ? x + (w - s.width()) / 2 : x;
                out->addImage(QRectF(px, top, s.width(), s.height()), img);
            }
            return ph;
        }
        }
        return 0;
    }

    double measureBand(const Band& band)
    {
        if (band.isEmpty())
            return 0;
        return layoutBand(band, 0, nullptr);
    }

    void emitBand(const Band& band)
    {
        if (band.isEmpty())
            return;
        const double h = layoutBand(band, m_y, &page());
        m_y += h;
    }

    // A band that must not be split: on a new page when it does not fit.
    void placeBand(const Band& band, double extraBelow = 0)
    {
        if (band.isEmpty())
            return;
        ensureRoom(measureBand(band) + extraBelow);
        emitBand(band);
    }

    // ------------------------------------------------------------ columns
    // The printed columns of the body and their left edges.
    QList<int> printedIdx() const
    {
        QList<int> out;
        for (int i = 0; i < m_cols.size(); ++i)
            if (!m_cols[i].hidden)
                out << i;
        return out;
    }
    QList<const Column*> printed() const
    {
        QList<const Column*> out;
        for (const Column& c : m_cols)
            if (!c.hidden)
                out << &c;
        return out;
    }
    // Columns that do not fit the page's width wrap under the row: a new
    // line of columns starts at the body's wrap indent. Headings, rows and
    // totals are laid out line by line.
    void placeColumns()
    {
        m_colX.clear();
        m_colLine.clear();
        const double right = m_left + m_contentW;
        double lineStart = m_left, x = m_left;
        int line = 0;
        for (const Column* c : printed()) {
            if (x > lineStart + 0.01 && x + c->width > right + 0.01) {
                ++line;
                lineStart = m_left + qBound(0.0, m_body ? m_body->wrapIndent : 0.0, qMax(0.0, m_contentW - c->width));
                x = lineStart;
            }
            m_colX << x;
            m_colLine << line;
            x += c->width;
        }
        m_colLines = line + 1;
    }
    QList<double> columnX() const { return QList<double>(m_colX.begin(), m_colX.end()); }
    int lineOf(int printedIndex) const { return m_colLine.value(printedIndex); }
    double columnsRight() const
    {
        double r = m_left;
        const QList<const Column*> cols = printed();
        for (int i = 0; i < cols.size() && i < m_colX.size(); ++i)
            r = qMax(r, m_colX[i] + cols[i]->width);
        return r;
    }
    // The tops of the lines from their heights; the last entry is the total.
    static QVector<double> lineTops(const QVector<double>& heights)
    {
        QVector<double> tops{ 0 };
        for (double h : heights)
            tops << tops.last() + h;
        return tops;
    }

    TextStyle headingStyle() const
    {
        TextStyle st = resolve(TextStyle{});
        st.bold = true;
        return st;
    }

    // The height of each line of headings.
    QVector<double> headingLineHeights() const
    {
        if (!m_headingLineH.isEmpty())
            return m_headingLineH;
        const QFontMetricsF fm = metricsOf(headingStyle());
        QVector<double> h(m_colLines, fm.lineSpacing());
        const QList<int> idx = printedIdx();
        for (int k = 0; k < idx.size(); ++k) {
            const int i = idx[k];
            const double w = qMax(1.0, m_cols[i].width - 2 * kCellPad);
            double& lh = h[qMin(lineOf(k), m_colLines - 1)];
            lh = qMax(lh, fm.boundingRect(QRectF(0, 0, w, 1e6), wrapFlags(fm, m_headings.value(i), w), m_headings.value(i)).height());
        }
        for (double& lh : h)
            lh += 2 * kRowPad;
        m_headingLineH = h;
        return h;
    }

    double headingsHeight() const
    {
        if (!m_body || printed().isEmpty())
            return 0;
        return lineTops(headingLineHeights()).last() + 2;
    }

    void emitHeadings()
    {
        if (printed().isEmpty())
            return;
        const double h = headingsHeight();
        const QList<double> xs = columnX();
        const QList<int> idx = printedIdx();
        const double right = columnsRight();
        const QVector<double> lineH = headingLineHeights();
        const QVector<double> tops = lineTops(lineH);
        page().addFill(QRectF(m_left, m_y, right - m_left, h), kHeadingFill);
        const TextStyle st = headingStyle();
        const QFontMetricsF& fm = metricsOf(st);
        for (int i = 0; i < idx.size(); ++i) {
            const Column& c = m_cols[idx[i]];
            const int line = lineOf(i);
            // The last line takes the headings' extra height.
            const double top = m_y + tops[line], lh = line == m_colLines - 1 ? h - tops[line] : lineH[line];
            const QRectF r(xs[i] + kCellPad, top + kRowPad, c.width - 2 * kCellPad, lh - 2 * kRowPad);
            const QString text = m_headings.value(idx[i]);
            page().addText(r, text, lookOf(st, kBlack, qtAlign(c.align) | Qt::AlignVCenter | wrapFlags(fm, text, r.width())));
            if (m_body->grid)
                addBorders(&page(), QRectF(xs[i], top, c.width, lh), BorderAll);
        }
        if (!m_body->grid)
            page().addLine(QRectF(m_left, m_y + h, right - m_left, 0), 0.75, kRuleColor);
        m_y += h + (m_body->grid ? 0 : 1);
        m_headingsOnPage = true;
    }

    QVariant cellValue(int colIndex, int row) const
    {
        const Column& c = m_cols[colIndex];
        if (const auto run = m_running.constFind(colIndex); run != m_running.constEnd())
            return (*run)[row];
        return m_rs.rows()[row].value(columnIndex(c.field));
    }

    QString cellText(const Column& c, const QVariant& v) const { return displayValue(v, c.type, c.format); }

    bool cellShown(const Column& c) const { return !c.condition.readsFields() || holds(c.condition); }

    // The texts of a row's printed cells, their wrap flags and the row's
    // height, made once per row.
    struct RowCells {
        int row = -1;
        const Body* body = nullptr;
        QStringList texts;
        QVector<int> wrap;
        QVector<double> lineTop;   // per line of columns, from the row's top
        QVector<double> lineHeight;
        double height = 0;
    };
    mutable RowCells m_cells;

    const RowCells& rowCells(int row) const
    {
        if (m_cells.row == row && m_cells.body == m_body)
            return m_cells;
        m_cells = RowCells{};
        m_cells.row = row;
        m_cells.body = m_body;
        const TextStyle st = resolve(TextStyle{});
        const QFontMetricsF& fm = metricsOf(st);
        const AsciiAdvances& adv = asciiAdvances(st);
        QVector<double> lh(m_colLines, fm.lineSpacing());
        const QList<int> idx = printedIdx();
        for (int k = 0; k < idx.size(); ++k) {
            const int i = idx[k];
            const Column& c = m_cols[i];
            const QVariant v = cellValue(i, row);
            double& h = lh[qMin(lineOf(k), m_colLines - 1)];
            if (c.barcode != Symbology::None) {
                if (!v.toString().trimmed().isEmpty())
                    h = qMax(h, c.barcodeHeight + fm.lineSpacing() * 0.9);
                m_cells.texts << QString();
                m_cells.wrap << 0;
                continue;
            }
            const QString text = cellText(c, v);
            const double w = qMax(1.0, c.width - 2 * kCellPad);
            int wrap = 0;
            h = qMax(h, textBlockHeight(fm, text, w, &wrap, &adv));
            m_cells.texts << text;
            m_cells.wrap << wrap;
        }
        for (double& h : lh)
            h += 2 * kRowPad;
        m_cells.lineHeight = lh;
        m_cells.lineTop = lineTops(lh);
        m_cells.height = m_cells.lineTop.last();
        return m_cells;
    }

    double columnsRowHeight(int row) const
    {
        if (printed().isEmpty())
            return 0;
        return rowCells(row).height;
    }

    // The height a row takes: its cells, then its record band.
    double detailHeight(int row)
    {
        if (m_body->labels.isSet())
            return 0;
        const int saved = m_row;
        m_row = row;
        const double h = columnsRowHeight(row) + measureBand(m_body->record);
        m_row = saved;
        return h;
    }

    void emitRow(int row)
    {
        if (printed().isEmpty())
            return;
        const double h = columnsRowHeight(row);
        if (m_y + h > limit() + 0.01)
            newPage();
        const QList<double> xs = columnX();
        const QList<int> idx = printedIdx();
        const TextStyle st = resolve(TextStyle{});
        const RowCells& lines = rowCells(row);
        for (int i = 0; i < idx.size(); ++i) {
            const Column& c = m_cols[idx[i]];
            const int line = qMin(lineOf(i), m_colLines - 1);
            const double top = m_y + lines.lineTop.value(line), lh = lines.lineHeight.value(line, h);
            const QRectF cell(xs[i] + kCellPad, top + kRowPad, c.width - 2 * kCellPad, lh - 2 * kRowPad);
            if (m_body->grid)
                addBorders(&page(), QRectF(xs[i], top, c.width, lh), BorderAll);
            if (!cellShown(c))
                continue;
            const QVariant v = cellValue(idx[i], row);
            if (c.barcode != Symbology::None) {
                const QString code = v.toString().trimmed();
                if (!code.isEmpty())
                    placeBarcode(code, c.barcode, cell.left(), cell.top(), cell.width(), c.barcodeHeight, c.align, true,
                                 &page(), 0);
                continue;
            }
            const QString& text = lines.texts[i];
            if (text.isEmpty())
                continue;
            const bool lit = c.highlight.isSet() && holds(c.highlight);
            page().addText(cell, text, cellLook(st, lit ? c.highlightColor : kBlack, lit && c.highlightBold,
                                                 qtAlign(c.align) | Qt::AlignTop | lines.wrap[i]));
        }
        m_y += h;
    }

    void emitRecord(int row)
    {
        if (m_body->record.isEmpty())
            return;
        m_row = row;
        const double h = measureBand(m_body->record);
        if (m_y + h > limit() + 0.01 && !atPageTop())
            newPage();
        emitBand(m_body->record);
    }

    // One label of a label sheet.
    void placeLabel(int row)
    {
        const LabelSheet& l = m_body->labels;
        const int perSheet = l.across * l.down;
        if (m_labelNext < 0) {
            const int start = wholeNumber(l.start, QStringLiteral("the starting label"));
            if (start < 1 || start > perSheet)
                throw ReportError(QStringLiteral("the starting label %1 is not on the sheet (1 to %2)").arg(start).arg(perSheet));
            if (!page().isEmpty() || m_y > pageTop(int(m_doc.pages.size()) - 1) + 0.01)
                newPage();
            m_labelNext = start - 1;
        } else if (m_labelNext % perSheet == 0) {
            newPage();
        }
        const int pos = m_labelNext++ % perSheet;
        const int col = pos % l.across, line = pos / l.across;
        const double x = m_left + col * (l.width + l.gapX);
        const double y = pageTop(int(m_doc.pages.size()) - 1) + line * (l.height + l.gapY);
        const double fx = m_frameX, fw = m_frameW;
        m_frameX = x;
        m_frameW = l.width;
        m_row = row;
        Band label = m_body->record;
        if (label.height < 0)
            label.height = l.height;
        layoutBand(label, y, &page());
        m_frameX = fx;
        m_frameW = fw;
        m_y = qMax(m_y, y + l.height);
    }

    // A number of the file, a ?Parameter's value or a master field's.
    int wholeNumber(const QString& what, const QString& use) const
    {
        bool ok = false;
        int n = what.toInt(&ok);
        if (ok)
            return n;
        QVariant v;
        if (what.startsWith('?'))
            v = lookup(what.mid(1), true);
        else
            v = fieldValue(what, m_row);
        double d = 0;
        if (!asNumber(v, &d))
            throw ReportError(QStringLiteral("%1 (%2) is not a number: \"%3\"").arg(use, what, v.toString()));
        return int(std::lround(d));
    }

    bool hasTotals() const
    {
        for (const Column* c : printed())
            if (!c->total.isEmpty())
                return true;
        return false;
    }

    // The label of a total row stands left of the first column that totals.
    double totalsLabelWidth() const
    {
        const QList<double> xs = columnX();
        const QList<int> idx = printedIdx();
        for (int i = 0; i < idx.size(); ++i)
            if (!m_cols[idx[i]].total.isEmpty())
                return qMax(10.0, xs[i] - m_left - 2 * kCellPad);
        return 10;
    }

    // The height of a total row; a label wider than its room wraps.
    // The heights of the lines of a total row (down to the last line with a
    // total); a label wider than its room wraps. The last line takes one
    // point more.
    QVector<double> totalLineHeights(const QString& label) const
    {
        TextStyle st = resolve(TextStyle{});
        st.bold = true;
        const QFontMetricsF fm = metricsOf(st);
        int lines = 1;
        const QList<int> idx = printedIdx();
        for (int i = 0; i < idx.size(); ++i)
            if (!m_cols[idx[i]].total.isEmpty())
                lines = qMax(lines, lineOf(i) + 1);
        QVector<double> h(lines, fm.lineSpacing());
        if (!label.isEmpty()) {
            const double w = totalsLabelWidth();
            h[0] = qMax(h[0], fm.boundingRect(QRectF(0, 0, w, 1e6), wrapFlags(fm, label, w), label).height());
        }
        for (double& lh : h)
            lh += 2 * kRowPad;
        h.last() += 1;
        return h;
    }

    double totalsHeight(const QString& label = {}) const
    {
        if (!hasTotals())
            return 0;
        return lineTops(totalLineHeights(label)).last();
    }

    // A row of subtotals or grand totals under the columns that total, over rows [from, to).
    void emitTotals(const QString& label, int from, int to, bool checkRoom = true)
    {
        if (!hasTotals())
            return;
        m_aggFrom = from;
        m_aggTo = to;
        TextStyle st = resolve(TextStyle{});
        st.bold = true;
        const double h = totalsHeight(label);
        if (checkRoom)
            ensureRoom(h);
        m_aggFrom = from;
        m_aggTo = to;
        const QList<double> xs = columnX();
        const QList<int> idx = printedIdx();
        const QVector<double> lineH = totalLineHeights(label);
        const QVector<double> tops = lineTops(lineH);
        const int lines = int(lineH.size());
        int firstTotal = -1;
        for (int i = 0; i < idx.size(); ++i)
            if (!m_cols[idx[i]].total.isEmpty()) { firstTotal = i; break; }
        const double left = xs[firstTotal];
        if (m_body->grid) {
            addBorders(&page(), QRectF(m_left, m_y, left - m_left, lineH[0]), left > m_left ? BorderAll : 0);
            for (int i = firstTotal; i < idx.size(); ++i)
                if (lineOf(i) < lines)
                    addBorders(&page(), QRectF(xs[i], m_y + tops[lineOf(i)], m_cols[idx[i]].width, lineH[lineOf(i)]),
                               BorderAll);
        } else {
            for (int line = 0; line < lines; ++line) {
                // Over the columns of the line from the first that totals (line 0), or all of them.
                double a = -1, b = -1;
                for (int i = 0; i < idx.size(); ++i)
                    if (lineOf(i) == line && (line > 0 || i >= firstTotal)) {
                        a = a < 0 ? xs[i] : qMin(a, xs[i]);
                        b = qMax(b, xs[i] + m_cols[idx[i]].width);
                    }
                if (a < 0)
                    continue;
                page().addLine(QRectF(a, m_y + tops[line] + 0.5, b - a, 0), 0.5, kRuleColor);
            }
        }
        if (!label.isEmpty()) {
            const QRectF r(m_left + kCellPad, m_y + kRowPad + 1, totalsLabelWidth(), lineH[0] - 2 * kRowPad);
            page().addText(r, label, lookOf(st, kBlack, (firstTotal > 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop
                                                             | wrapFlags(metricsOf(st), label, r.width())));
        }
        for (int i = 0; i < idx.size(); ++i) {
            const Column& c = m_cols[idx[i]];
            if (c.total.isEmpty())
                continue;
            const QVariant v = aggregate(c.total, c.field);
            const int line = lineOf(i);
            page().addText(QRectF(xs[i] + kCellPad, m_y + tops[line] + kRowPad + 1, c.width - 2 * kCellPad, lineH[line] - 2 * kRowPad),
                           displayValue(v, ValueType::Number, c.total == "count" ? QString() : c.format),
                           lookOf(st, kBlack, qtAlign(c.align == Align::Left ? Align::Right : c.align) | Qt::AlignTop));
        }
        m_y += h;
    }

    // ------------------------------------------------------------ bodies
    bool conditionHolds(const Condition& w) const
    {
        if (w.parameter.isEmpty())
            return true;
        const int idx = parameterIndex(m_def, w.parameter);
        if (idx < 0)
            throw ReportError(QStringLiteral("a body depends on the parameter %1, which the report does not declare").arg(w.parameter));
        const QString v = displayValue(m_in.parameterValues.value(idx), m_def.parameters[idx].type, QString()).trimmed();
        bool any = false;
        for (const QString& c : w.values)
            any = any || v == c.trimmed();
        return w.op == "<>" ? !any : any;
    }

    QString groupKey(const Group& g, int row) const
    {
        const QVariant v = fieldValue(g.field, row);
        return v.isNull() ? QStringLiteral("\x02null") : v.toString();
    }

    QList<TreeNode>* treeLevel(int level)
    {
        QList<TreeNode>* l = &m_doc.tree;
        for (int i = 0; i < level && !l->isEmpty(); ++i)
            l = &l->last().children;
        return l;
    }

    // The body's columns as printed: column sets repeated, columns whose
    // condition on parameters fails left out.
    void makeColumns(const Body& b)
    {
        m_cols.clear();
        QSet<int> done;
        for (const Column& c : b.columns) {
            if (c.repeat < 0) {
                if (c.condition.isSet() && !c.condition.readsFields() && !holds(c.condition))
                    continue;
                m_cols << c;
                continue;
            }
            if (done.contains(c.repeat))
                continue;
            done.insert(c.repeat);
            const ColumnSet& set = b.repeats[c.repeat];
            QList<Column> members;
            for (const Column& m : b.columns)
                if (m.repeat == c.repeat)
                    members << m;
            const bool automatic = set.count.compare("auto", Qt::CaseInsensitive) == 0;
            const int count = automatic ? kMaxRepeat : wholeNumber(set.count, QStringLiteral("the count of %1").arg(set.variable));
            if (count < 0 || count > kMaxRepeat)
                throw ReportError(QStringLiteral("line %1: %2 columns of %3 are asked; a report prints 0 to %4")
                                      .arg(set.line).arg(count).arg(set.variable).arg(kMaxRepeat));
            const int start = wholeNumber(set.start, QStringLiteral("the start of %1").arg(set.variable));
            for (int i = 0; i < count; ++i) {
                auto fill = [&](QString t) {
                    t.replace(QStringLiteral("{n:ordinal}"), ordinal(i + 1), Qt::CaseInsensitive);
                    t.replace(QStringLiteral("{n}"), QString::number(i + 1), Qt::CaseInsensitive);
                    t.replace("{" + set.variable + "}", QString::number(start + i), Qt::CaseInsensitive);
                    return t;
                };
                QList<Column> made;
                for (const Column& m : members) {
                    Column x = m;
                    x.heading = fill(m.heading);
                    x.field = fill(m.field);
                    made << x;
                }
                if (automatic && columnIndex(made.first().field) < 0)
                    break;
                for (const Column& x : made)
                    if (!x.condition.isSet() || x.condition.readsFields() || holds(x.condition))
                        m_cols << x;
            }
        }
    }

    DataTable dataTableFor(const Body& b) const
    {
        DataTable t;
        t.name = b.name;
        for (const Group& g : b.groups) {
            t.headings << g.exportHeading;
            t.types << ValueType::Text;
            t.formats << QString();
        }
        for (int i = 0; i < m_cols.size(); ++i) {
            const Column& c = m_cols[i];
            t.headings << m_headings.value(i);
            ValueType ty = c.type;
            if (ty == ValueType::Auto)
                ty = isNumberFormat(c.format) ? ValueType::Number : isDateFormat(c.format) ? ValueType::Date : ValueType::Auto;
            t.types << ty;
            t.formats << c.format;
        }
        if (m_cols.isEmpty())
            for (const QString& c : m_rs.columns()) {
                t.headings << c;
                t.types << ValueType::Auto;
                t.formats << QString();
            }
        return t;
    }

    QVariant typedValue(const QVariant& v, ValueType& type) const
    {
        if (v.isNull() || !v.isValid())
            return {};
        if (type == ValueType::Auto)
            type = typeOfValue(v);
        if (type == ValueType::Number) {
            double d = 0;
            return asNumber(v, &d) ? QVariant(d) : QVariant(v.toString());
        }
        if (type == ValueType::Date) {
            const QDateTime dt = asDateTime(v);
            if (!dt.isValid())
                return v.toString();
            return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
        }
        if (type == ValueType::Boolean)
            return db::Field(QString(), v).toBool();
        if (v.typeId() == QMetaType::QByteArray)
            return QVariant();
        return v.toString();
    }

    // The export row of a detail row; `details` false: only the groups' values (a group without rows).
    QVariantList exportRow(DataTable& table, const Body& b, int row, int groupLevels, bool details)
    {
        QVariantList values;
        const int levels = int(b.groups.size());
        for (int g = 0; g < levels; ++g) {
            ValueType t = ValueType::Text;
            values << (g < groupLevels ? typedValue(fieldValue(b.groups[g].field, row), t) : QVariant());
        }
        if (m_cols.isEmpty()) {
            for (int c = 0; c < m_rs.columns().size(); ++c) {
                ValueType& t = table.types[levels + c];
                values << (details ? typedValue(m_rs.rows()[row].value(c), t) : QVariant());
            }
            return values;
        }
        for (int c = 0; c < m_cols.size(); ++c) {
            ValueType& t = table.types[levels + c];
            values << (details && cellShown(m_cols[c]) ? typedValue(cellValue(c, row), t) : QVariant());
        }
        return values;
    }

    bool groupShown(int g) const { return m_groupOn.value(g, true); }
    bool subtotalShown(const Group& grp) const { return !grp.noSubtotal && holds(grp.subtotal); }
    QVector<bool> m_groupOn;

    // The height of what closes after `row` at levels from `level` inward: subtotals and footers.
    double closingHeight(const Body& b, int row, int level, const QVector<int>& start)
    {
        double h = 0;
        const int saved = m_row, sf = m_aggFrom, st = m_aggTo;
        m_row = row;
        for (int g = int(b.groups.size()) - 1; g >= level; --g) {
            if (!groupShown(g))
                continue;
            m_aggFrom = start[g];
            m_aggTo = row + 1;
            if (subtotalShown(b.groups[g]))
                h += totalsHeight(b.groups[g].totalLabel);
            h += measureBand(b.groups[g].footer);
        }
        m_row = saved;
        m_aggFrom = sf;
        m_aggTo = st;
        return h;
    }

    // The outermost level whose value changes after `row`; the level count when none does.
    int changeAfter(const Body& b, int row, int n) const
    {
        const int levels = int(b.groups.size());
        if (row + 1 >= n)
            return 0;
        for (int g = 0; g < levels; ++g)
            if (groupKey(b.groups[g], row + 1) != groupKey(b.groups[g], row))
                return g;
        return levels;
    }

    void runBody(const Body& b)
    {
        m_body = &b;
        m_cols.clear();
        m_col.clear();
        m_cells = RowCells{};
        m_rs = fetch(b.source, b.name, true);
        const QStringList cols = m_rs.columns();
        for (int i = 0; i < cols.size(); ++i)
            m_col.insert(cols[i].toLower(), i);
        const int n = int(m_rs.rows().size());
        m_row = n > 0 ? 0 : -1;
        makeColumns(b);
        for (const Column& c : m_cols)
            if (columnIndex(c.field) < 0)
                throw ReportError(QStringLiteral("the column \"%1\" shows %2, which the query of %3 does not return")
                                      .arg(c.heading, c.field, b.name));
        m_headings.clear();
        for (const Column& c : m_cols)
            m_headings << expand(c.heading);
        placeColumns();
        m_headingLineH.clear();
        // Running totals down the body.
        m_running.clear();
        for (int i = 0; i < m_cols.size(); ++i) {
            if (m_cols[i].running.isEmpty())
                continue;
            QVector<double> acc(n);
            const int c = columnIndex(m_cols[i].field);
            double sum = 0;
            for (int r = 0; r < n; ++r) {
                double d = 0;
                if (asNumber(m_rs.rows()[r].value(c), &d))
                    sum += d;
                acc[r] = sum;
            }
            m_running.insert(i, acc);
        }
        m_aggFrom = 0;
        m_aggTo = n;
        DataTable table = dataTableFor(b);
        m_lastRowDone = -1;
        m_pageFirstRow = 0;
        m_labelNext = -1;

        m_headingsOnPage = false; // the headings of an earlier body are not this body's
        placeBand(b.header, headingsHeight());
        m_showHeadings = !printed().isEmpty();
        if (m_showHeadings) {
            ensureRoom(headingsHeight() + 14);
            if (!m_headingsOnPage)
                emitHeadings();
        }

        if (n == 0 && !b.emptyText.isEmpty()) {
            Band empty;
            BandItem it;
            it.text = b.emptyText;
            it.style.italic = true;
            empty.items << it;
            emitBand(empty);
        }

        const int levels = int(b.groups.size());
        QStringList keys(levels);
        QVector<int> start(levels, 0);
        QVector<bool> exported(levels, false);
        m_groupOn = QVector<bool>(levels, true);
        m_inDetail = true;
        m_reserve = (b.pageTotals ? totalsHeight(b.pageTotalLabel) : 0) + (b.carryForward ? totalsHeight(b.carriedLabel) : 0);
        for (int r = 0; r < n; ++r) {
            if (m_progress && r % 200 == 0)
                m_progress(r, n);
            // The outermost level whose value changed.
            int changed = r == 0 ? 0 : levels;
            if (r > 0)
                for (int g = 0; g < levels; ++g)
                    if (groupKey(b.groups[g], r) != keys[g]) { changed = g; break; }
            if (r > 0)
                for (int g = levels - 1; g >= changed; --g) {
                    closeGroup(b, g, start[g], r);
                    if (!exported[g]) {
                        // A group printed without rows is a row of the sheet too.
                        table.appendRow(exportRow(table, b, r - 1, g + 1, false));
                        for (int k = 0; k <= g; ++k)
                            exported[k] = true;
                    }
                }
            for (int g = changed; g < levels; ++g) {
                keys[g] = groupKey(b.groups[g], r);
                start[g] = r;
                exported[g] = false;
                openGroup(b, g, r, n, start);
            }
            m_row = r;
            const bool skip = !b.skipWhenNull.isEmpty() && fieldValue(b.skipWhenNull, r).isNull();
            if (!skip) {
                if (b.labels.isSet()) {
                    placeLabel(r);
                } else {
                    // The last row of a group keeps its subtotals and footers with it.
                    const int closing = changeAfter(b, r, n);
                    if (closing < levels)
                        ensureRoom(detailHeight(r) + closingHeight(b, r, closing, start));
                    m_row = r;
                    emitRow(r);
                    emitRecord(r);
                }
                m_lastRowDone = r;
                table.appendRow(exportRow(table, b, r, levels, true));
                for (int k = 0; k < levels; ++k)
                    exported[k] = true;
            }
        }
        if (n > 0)
            for (int g = levels - 1; g >= 0; --g) {
                closeGroup(b, g, start[g], n);
                if (!exported[g]) {
                    table.appendRow(exportRow(table, b, n - 1, g + 1, false));
                    for (int k = 0; k <= g; ++k)
                        exported[k] = true;
                }
            }
        if (b.pageTotals && hasTotals() && m_lastRowDone >= m_pageFirstRow) {
            m_reserve = 0;
            emitTotals(b.pageTotalLabel, m_pageFirstRow, m_lastRowDone + 1, false);
        }
        m_inDetail = false;
        m_reserve = 0;
        for (ValueType& t : table.types)
            if (t == ValueType::Auto)
                t = ValueType::Text;
        m_row = n > 0 ? n - 1 : -1;
        m_aggFrom = 0;
        m_aggTo = n;
        if (n > 0 && !b.labels.isSet())
            emitTotals(b.grandTotalLabel, 0, n);
        m_aggFrom = 0;
        m_aggTo = n;
        m_showHeadings = false;
        placeBand(b.footer);
        table.squeeze();
        m_doc.data << table;
        if (m_progress)
            m_progress(n, n);
        m_body = nullptr;
        m_rs.close();
        m_col.clear();
        m_cols.clear();
        m_colX.clear();
        m_colLine.clear();
        m_colLines = 1;
        m_headingLineH.clear();
        m_running.clear();
        m_cells = RowCells{};
        m_row = -1;
    }

    void openGroup(const Body& b, int g, int row, int n, const QVector<int>& start)
    {
        const Group& grp = b.groups[g];
        m_row = row;
        // The group's rows, for totals shown in its header.
        int end = row + 1;
        while (end < n) {
            bool same = true;
            for (int k = 0; k <= g && same; ++k)
                same = groupKey(b.groups[k], end) == groupKey(b.groups[k], row);
            if (!same)
                break;
            ++end;
        }
        m_aggFrom = row;
        m_aggTo = end;
        m_groupOn[g] = holds(grp.condition);
        if (!m_groupOn[g])
            return;
        if (grp.newPage && !atPageTop())
            newPage();
        const bool skipFirst = !b.skipWhenNull.isEmpty() && fieldValue(b.skipWhenNull, row).isNull();
        double keep = measureBand(grp.header) + (skipFirst ? 0 : detailHeight(row));
        if (end == row + 1 && !b.labels.isSet()) {
            QVector<int> st = start;
            st[g] = row;
            keep += closingHeight(b, row, g, st);
        }
        m_aggFrom = row;
        m_aggTo = end;
        ensureRoom(keep);
        if (m_showHeadings && !m_headingsOnPage)
            emitHeadings();
        m_aggFrom = row;
        m_aggTo = end;
        m_row = row;
        treeLevel(g)->append(TreeNode{ expand(grp.treeLabel), int(m_doc.pages.size()) - 1, {} });
        emitBand(grp.header);
    }

    void closeGroup(const Body& b, int g, int from, int to)
    {
        const Group& grp = b.groups[g];
        m_row = to - 1;
        m_aggFrom = from;
        m_aggTo = to;
        if (!groupShown(g))
            return;
        if (subtotalShown(grp))
            emitTotals(grp.totalLabel.contains('{') ? expandWithScope(grp.totalLabel, from, to) : grp.totalLabel, from, to);
        m_aggFrom = from;
        m_aggTo = to;
        m_row = to - 1;
        placeBand(grp.footer);
    }

    QString expandWithScope(const QString& tpl, int from, int to)
    {
        m_aggFrom = from;
        m_aggTo = to;
        return expand(tpl);
    }
};

} // namespace

void registerRowsSource(const QString& name, RowsSource source)
{
    rowsSources().insert(name.toLower(), std::move(source));
}

Document renderReport(const ReportDefinition& def, const RenderInput& input, db::Connection& conn, const ProgressFn& progress)
{
    if (!conn.isOpen())
        throw ReportError(QStringLiteral("the report has no open connection to its database"));
    return Renderer(def, input, conn, progress).run();
}

} // namespace reporting
