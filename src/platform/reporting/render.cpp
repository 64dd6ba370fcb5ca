#include "reporting/render.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "reporting/barcode.h"
#include "ui/vb.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace reporting {

namespace {

const QString kPagesMark = QStringLiteral("\x01PAGES\x01");
constexpr double kCellPad = 2.5;     // points left and right of a cell's text
constexpr double kRowPad = 1.5;      // points above and below a row
constexpr QRgb kHeadingFill = 0xffe4e4e4;
constexpr QRgb kRuleColor = 0xff404040;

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

QFontMetricsF metricsOf(const TextStyle& st)
{
    return QFontMetricsF(fontOf(st), &measureDevice());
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

bool isNumberFormat(const QString& f)
{
    return !f.isEmpty() && (f.contains('#') || f.contains('0')) && !f.contains(QRegularExpression("[dDyYhHsS]"));
}

bool isDateFormat(const QString& f)
{
    return !f.isEmpty() && !isNumberFormat(f) && f.contains(QRegularExpression("[dDyYmM]"));
}

QDateTime asDateTime(const QVariant& v)
{
    return db::Field(QString(), v).toDateTime();
}

bool asNumber(const QVariant& v, double* out)
{
    if (v.isNull() || !v.isValid())
        return false;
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
        return format.isEmpty() ? plainNumber(d) : vb::Format(d, format);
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

BoundQuery bindQuery(const ReportDefinition& def, const QString& sql, const RenderInput& input, const db::Dialect& dialect)
{
    static const QRegularExpression ref(QStringLiteral(R"(\{(\??)([A-Za-z_][A-Za-z0-9_]*)\})"));
    BoundQuery out;
    out.sql = replaceMatches(sql, ref, [&](const QRegularExpressionMatch& m) -> QString {
        const QString name = m.captured(2);
        if (m.captured(1) == "?") {
            const int idx = parameterIndex(def, name);
            if (idx < 0)
                throw ReportError(QStringLiteral("the query uses the parameter %1, which the report does not declare").arg(name));
            // Typed, so that the engine knows the value's type wherever it stands.
            const ValueType t = def.parameters[idx].type;
            out.values << input.parameterValues.value(idx);
            return dialect.typedPlaceholder(t == ValueType::Number ? QStringLiteral("NUMERIC")
                                            : t == ValueType::Date ? QStringLiteral("DATE")
                                            : t == ValueType::Boolean ? QStringLiteral("INTEGER")
                                                                      : QStringLiteral("TEXT"));
        }
        const auto loc = input.tableLocations.constFind(name.toLower());
        if (loc == input.tableLocations.constEnd())
            throw ReportError(QStringLiteral("the query uses the table %1, which the report does not declare").arg(name));
        return *loc;
    });
    return out;
}

namespace {

class Renderer {
public:
    Renderer(const ReportDefinition& def, const RenderInput& in, db::Connection& conn, const ProgressFn& progress)
        : m_def(def), m_in(in), m_conn(conn), m_progress(progress)
    {
        m_doc.layout = QPageLayout(QPageSize(def.paper), def.orientation, def.margins, QPageLayout::Point);
        const QSizeF size = m_doc.pageSize();
        m_pageW = size.width();
        m_pageH = size.height();
        m_left = def.margins.left();
        m_contentW = m_pageW - def.margins.left() - def.margins.right();
        if (m_contentW < 72 || m_pageH - def.margins.top() - def.margins.bottom() < 144)
            throw ReportError(QStringLiteral("the margins leave no room on the page"));
        m_printTime = in.printTime.isValid() ? in.printTime : QDateTime::currentDateTime();
    }

    Document run()
    {
        m_pageHeaderH = measureBand(m_def.pageHeader);
        m_pageFooterH = measureBand(m_def.pageFooter);
        m_bottom = m_pageH - m_def.margins.bottom() - m_pageFooterH;
        startPage();
        if (!m_def.reportHeader.isEmpty()) {
            emitBand(m_def.reportHeader);
            for (const BandItem& it : m_def.reportHeader.items)
                if (it.kind == BandItem::Text) {
                    const QString t = expand(it.text);
                    if (!t.trimmed().isEmpty())
                        m_doc.headerLines << t;
                }
        }
        for (const Body& b : m_def.bodies)
            if (conditionHolds(b.when))
                runBody(b);
        if (!m_def.reportFooter.isEmpty()) {
            ensureRoom(measureBand(m_def.reportFooter));
            emitBand(m_def.reportFooter);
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

    // The body being printed.
    const Body* m_body = nullptr;
    db::Recordset m_rs;
    QHash<QString, int> m_col;     // lower-case column name -> index
    int m_row = -1;                // row whose fields templates show
    QVector<int> m_scopeStart;     // first row of each open level (0 = body, 1.. = groups)
    int m_scopeEnd = 0;            // one past the last row of the closing scope
    bool m_headingsOnPage = false; // column headings printed on the current page
    bool m_showHeadings = false;

    // ------------------------------------------------------------ pages
    double pageTop(int pageIndex) const
    {
        return m_def.margins.top() + (pageIndex + 1 >= pageHeaderFrom() ? m_pageHeaderH : 0);
    }
    int pageHeaderFrom() const { return m_def.pageHeader.isEmpty() ? 1 << 30 : m_def.pageHeader.fromPage; }

    void startPage()
    {
        m_doc.pages.append(Page{});
        m_y = pageTop(int(m_doc.pages.size()) - 1);
        m_headingsOnPage = false;
    }

    void newPage()
    {
        startPage();
        if (m_showHeadings)
            emitHeadings();
    }

    Page& page() { return m_doc.pages.last(); }

    bool atPageTop() const { return m_y <= pageTop(int(m_doc.pages.size()) - 1) + 0.01 + (m_headingsOnPage ? headingsHeight() : 0); }

    void ensureRoom(double h)
    {
        if (m_y + h > m_bottom + 0.01 && !atPageTop())
            newPage();
    }

    void finishPages()
    {
        const int total = int(m_doc.pages.size());
        for (int i = 0; i < total; ++i) {
            m_pageIndexForBands = i;
            QList<DocItem> items;
            if (i + 1 >= pageHeaderFrom())
                layoutBand(m_def.pageHeader, m_def.margins.top(), &items);
            if (!m_def.pageFooter.isEmpty())
                layoutBand(m_def.pageFooter, m_pageH - m_def.margins.bottom() - m_pageFooterH, &items);
            m_doc.pages[i].items += items;
            for (DocItem& it : m_doc.pages[i].items)
                if (it.kind == DocItem::Text && it.text.contains(kPagesMark))
                    it.text.replace(kPagesMark, QString::number(total));
        }
        m_pageIndexForBands = -1;
    }
    int m_pageIndexForBands = -1;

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
                                  .arg(QString::fromLatin1(use), name, m_body->name));
        return c;
    }

    QVariant fieldValue(const QString& name, int row) const
    {
        if (!m_body)
            return {};
        const int c = queryColumn(name, "shows");
        if (row < 0 || row >= m_rs.rows().size())
            return {};
        return m_rs.rows()[row].value(c);
    }

    const Column* columnFor(const QString& field) const
    {
        if (!m_body)
            return nullptr;
        for (const Column& c : m_body->columns)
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
    int m_aggFrom = 0, m_aggTo = 0;

    QString parameterText(const QString& name, const QString& format) const
    {
        if (const int i = parameterIndex(m_def, name); i >= 0)
            return displayValue(m_in.parameterValues.value(i), m_def.parameters[i].type, format);
        throw ReportError(QStringLiteral("the report shows the parameter %1, which it does not declare").arg(name));
    }

    QString expand(const QString& tpl) const
    {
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
                return QString::number((m_pageIndexForBands >= 0 ? m_pageIndexForBands : int(m_doc.pages.size()) - 1) + 1);
            if (key == "pages")
                return kPagesMark;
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
    double itemX(const BandItem& it) const { return m_left + (it.x >= 0 ? it.x : 0); }
    double itemW(const BandItem& it) const
    {
        const double x = it.x >= 0 ? it.x : 0;
        return it.width >= 0 ? qMin(it.width, m_contentW - x) : m_contentW - x;
    }

    // Lays the band out from y; returns its height. Items go to `out` when given.
    double layoutBand(const Band& band, double y, QList<DocItem>* out)
    {
        double lineTop = y, lineH = 0;
        for (const BandItem& it : band.items) {
            if (!it.sameLine) {
                lineTop += lineH;
                lineH = 0;
            }
            const double x = itemX(it), w = itemW(it);
            double h = 0;
            switch (it.kind) {
            case BandItem::Text: {
                const TextStyle st = resolve(it.style);
                QString text = expand(it.text);
                while (!text.isEmpty() && text.back().isSpace())
                    text.chop(1);
                const QFontMetricsF fm = metricsOf(st);
                const int flags = qtAlign(it.align) | Qt::AlignTop | wrapFlags(fm, text, w);
                const QRectF br = fm.boundingRect(QRectF(0, 0, w, 1e6), flags, text.isEmpty() ? QStringLiteral(" ") : text);
                h = qMax(fm.lineSpacing(), br.height()) + 1;
                if (out && !text.isEmpty()) {
                    DocItem d;
                    d.kind = DocItem::Text;
                    d.rect = QRectF(x, lineTop, w, h);
                    d.text = text;
                    d.style = st;
                    d.flags = flags;
                    out->append(d);
                }
                break;
            }
            case BandItem::Rule: {
                h = it.height + 4;
                if (out) {
                    DocItem d;
                    d.kind = DocItem::Line;
                    d.rect = QRectF(x, lineTop + h / 2, w, 0);
                    d.pen = it.height;
                    d.color = kRuleColor;
                    out->append(d);
                }
                break;
            }
            case BandItem::Space:
                h = it.height;
                break;
            case BandItem::Barcode: {
                const QString text = expand(it.text);
                h = it.height + 2;
                if (out && !text.isEmpty()) {
                    const BarcodeBars bars = encodeBarcode(text, it.symbology);
                    const double bw = qMin(w, barcodeWidth(bars, it.height));
                    const double bx = it.align == Align::Right ? x + w - bw : it.align == Align::Center ? x + (w - bw) / 2 : x;
                    DocItem d;
                    d.kind = DocItem::Bars;
                    d.rect = QRectF(bx, lineTop + 1, bw, it.height);
                    d.bars = bars.bars;
                    out->append(d);
                }
                break;
            }
            }
            lineH = qMax(lineH, h);
        }
        return lineTop + lineH - y;
    }

    // A width that keeps the narrowest bar printable (about 0.75 point).
    static double barcodeWidth(const BarcodeBars& b, double height)
    {
        return qMax(b.modules * 0.75, height * 1.5);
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
        QList<DocItem> items;
        const double h = layoutBand(band, m_y, &items);
        page().items += items;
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
    QList<const Column*> printed() const
    {
        QList<const Column*> out;
        for (const Column& c : m_body->columns)
            if (!c.hidden)
                out << &c;
        return out;
    }
    QList<double> columnX() const
    {
        QList<double> xs;
        double x = m_left;
        for (const Column* c : printed()) {
            xs << x;
            x += c->width;
        }
        return xs;
    }
    double columnsRight() const
    {
        double x = m_left;
        for (const Column* c : printed())
            x += c->width;
        return x;
    }

    TextStyle headingStyle() const
    {
        TextStyle st = resolve(TextStyle{});
        st.bold = true;
        return st;
    }

    double headingsHeight() const
    {
        if (!m_body)
            return 0;
        const QFontMetricsF fm = metricsOf(headingStyle());
        double h = fm.lineSpacing();
        for (const Column* c : printed())
            h = qMax(h, fm.boundingRect(QRectF(0, 0, qMax(1.0, c->width - 2 * kCellPad), 1e6),
                                        Qt::TextWordWrap, c->heading).height());
        return h + 2 * kRowPad + 2;
    }

    void emitHeadings()
    {
        const double h = headingsHeight();
        const QList<double> xs = columnX();
        const QList<const Column*> cols = printed();
        const double right = columnsRight();
        DocItem fill;
        fill.kind = DocItem::Fill;
        fill.rect = QRectF(m_left, m_y, right - m_left, h);
        fill.color = kHeadingFill;
        page().items << fill;
        for (int i = 0; i < cols.size(); ++i) {
            const Column& c = *cols[i];
            DocItem d;
            d.kind = DocItem::Text;
            d.rect = QRectF(xs[i] + kCellPad, m_y + kRowPad, c.width - 2 * kCellPad, h - 2 * kRowPad);
            d.text = c.heading;
            d.style = headingStyle();
            d.flags = qtAlign(c.align) | Qt::AlignVCenter | Qt::TextWordWrap;
            page().items << d;
        }
        DocItem line;
        line.kind = DocItem::Line;
        line.rect = QRectF(m_left, m_y + h, right - m_left, 0);
        line.pen = 0.75;
        line.color = kRuleColor;
        page().items << line;
        m_y += h + 1;
        m_headingsOnPage = true;
    }

    QString cellText(const Column& c, const QVariant& v) const { return displayValue(v, c.type, c.format); }

    double rowHeight(int row) const
    {
        const TextStyle st = resolve(TextStyle{});
        const QFontMetricsF fm = metricsOf(st);
        double h = fm.lineSpacing();
        for (const Column* cp : printed()) {
            const Column& c = *cp;
            const QVariant v = m_rs.rows()[row].value(columnIndex(c.field));
            if (c.barcode != Symbology::None) {
                if (!v.toString().trimmed().isEmpty())
                    h = qMax(h, c.barcodeHeight + fm.lineSpacing() * 0.9);
                continue;
            }
            const QString text = cellText(c, v);
            const double w = qMax(1.0, c.width - 2 * kCellPad);
            h = qMax(h, fm.boundingRect(QRectF(0, 0, w, 1e6), wrapFlags(fm, text, w), text).height());
        }
        return h + 2 * kRowPad;
    }

    void emitRow(int row)
    {
        const double h = rowHeight(row);
        if (m_y + h > m_bottom + 0.01)
            newPage();
        const QList<double> xs = columnX();
        const QList<const Column*> cols = printed();
        const TextStyle st = resolve(TextStyle{});
        for (int i = 0; i < cols.size(); ++i) {
            const Column& c = *cols[i];
            const QVariant v = m_rs.rows()[row].value(columnIndex(c.field));
            const QRectF cell(xs[i] + kCellPad, m_y + kRowPad, c.width - 2 * kCellPad, h - 2 * kRowPad);
            if (c.barcode != Symbology::None) {
                const QString code = v.toString().trimmed();
                if (code.isEmpty())
                    continue;
                const BarcodeBars bars = encodeBarcode(code, c.barcode);
                const double bw = qMin(cell.width(), barcodeWidth(bars, c.barcodeHeight));
                const double bx = c.align == Align::Right ? cell.right() - bw
                    : c.align == Align::Center ? cell.left() + (cell.width() - bw) / 2 : cell.left();
                DocItem b;
                b.kind = DocItem::Bars;
                b.rect = QRectF(bx, cell.top(), bw, c.barcodeHeight);
                b.bars = bars.bars;
                page().items << b;
                DocItem t;
                t.kind = DocItem::Text;
                t.rect = QRectF(bx, cell.top() + c.barcodeHeight, bw, cell.height() - c.barcodeHeight);
                t.text = code;
                t.style = st;
                t.style.size = st.size * 0.85;
                t.flags = Qt::AlignHCenter | Qt::AlignTop;
                page().items << t;
                continue;
            }
            const QString text = cellText(c, v);
            if (text.isEmpty())
                continue;
            DocItem d;
            d.kind = DocItem::Text;
            d.rect = cell;
            d.text = text;
            d.style = st;
            d.flags = qtAlign(c.align) | Qt::AlignTop | wrapFlags(metricsOf(st), text, cell.width());
            page().items << d;
        }
        m_y += h;
    }

    bool hasTotals() const
    {
        for (const Column* c : printed())
            if (!c->total.isEmpty())
                return true;
        return false;
    }

    // A row of subtotals or grand totals under the columns that total, over rows [from, to).
    void emitTotals(const QString& label, int from, int to)
    {
        if (!hasTotals())
            return;
        m_aggFrom = from;
        m_aggTo = to;
        TextStyle st = resolve(TextStyle{});
        st.bold = true;
        const QFontMetricsF fm = metricsOf(st);
        const double h = fm.lineSpacing() + 2 * kRowPad + 1;
        ensureRoom(h);
        const QList<double> xs = columnX();
        const QList<const Column*> cols = printed();
        int firstTotal = -1;
        for (int i = 0; i < cols.size(); ++i)
            if (!cols[i]->total.isEmpty()) { firstTotal = i; break; }
        const double left = xs[firstTotal];
        const double right = columnsRight();
        DocItem line;
        line.kind = DocItem::Line;
        line.rect = QRectF(left, m_y + 0.5, right - left, 0);
        line.pen = 0.5;
        line.color = kRuleColor;
        page().items << line;
        if (!label.isEmpty()) {
            DocItem l;
            l.kind = DocItem::Text;
            l.rect = QRectF(m_left + kCellPad, m_y + kRowPad + 1, qMax(10.0, left - m_left - 2 * kCellPad), h - 2 * kRowPad);
            l.text = label;
            l.style = st;
            l.flags = (firstTotal > 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
            page().items << l;
        }
        for (int i = 0; i < cols.size(); ++i) {
            const Column& c = *cols[i];
            if (c.total.isEmpty())
                continue;
            const QVariant v = aggregate(c.total, c.field);
            DocItem d;
            d.kind = DocItem::Text;
            d.rect = QRectF(xs[i] + kCellPad, m_y + kRowPad + 1, c.width - 2 * kCellPad, h - 2 * kRowPad);
            d.text = displayValue(v, ValueType::Number, c.total == "count" ? QString() : c.format);
            d.style = st;
            d.flags = qtAlign(c.align == Align::Left ? Align::Right : c.align) | Qt::AlignTop;
            page().items << d;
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

    DataTable dataTableFor(const Body& b) const
    {
        DataTable t;
        t.name = b.name;
        for (const Group& g : b.groups) {
            t.headings << g.exportHeading;
            t.types << ValueType::Text;
            t.formats << QString();
        }
        for (const Column& c : b.columns) {
            t.headings << c.heading;
            ValueType ty = c.type;
            if (ty == ValueType::Auto)
                ty = isNumberFormat(c.format) ? ValueType::Number : isDateFormat(c.format) ? ValueType::Date : ValueType::Auto;
            t.types << ty;
            t.formats << c.format;
        }
        return t;
    }

    QVariant typedValue(const QVariant& v, ValueType& type) const
    {
        if (v.isNull() || !v.isValid())
            return {};
        if (type == ValueType::Auto) {
            switch (v.typeId()) {
            case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
            case QMetaType::Double: case QMetaType::Float:
                type = ValueType::Number; break;
            case QMetaType::QDate: case QMetaType::QDateTime:
                type = ValueType::Date; break;
            default:
                type = ValueType::Text; break;
            }
        }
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
        return v.toString();
    }

    void runBody(const Body& b)
    {
        const BoundQuery q = bindQuery(m_def, b.sql, m_in, m_conn.dialect());
        if (m_progress)
            m_progress(0, 0);
        try {
            m_rs = m_conn.query(q.sql, q.values);
        } catch (const db::DbError& e) {
            throw ReportError(QStringLiteral("the query of %1 failed: %2").arg(b.name, e.message()));
        }
        m_body = &b;
        m_col.clear();
        const QStringList cols = m_rs.columns();
        for (int i = 0; i < cols.size(); ++i)
            m_col.insert(cols[i].toLower(), i);
        for (const Column& c : b.columns)
            if (columnIndex(c.field) < 0)
                throw ReportError(QStringLiteral("the column \"%1\" shows %2, which the query of %3 does not return")
                                      .arg(c.heading, c.field, b.name));
        const int n = int(m_rs.rows().size());
        m_row = n > 0 ? 0 : -1;
        m_aggFrom = 0;
        m_aggTo = n;
        DataTable table = dataTableFor(b);

        m_headingsOnPage = false; // the headings of an earlier body are not this body's
        placeBand(b.header, headingsHeight());
        m_showHeadings = true;
        ensureRoom(headingsHeight() + 14);
        if (!m_headingsOnPage)
            emitHeadings();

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
        for (int r = 0; r < n; ++r) {
            if (m_progress && r % 50 == 0)
                m_progress(r, n);
            // The outermost level whose value changed.
            int changed = r == 0 ? 0 : levels;
            if (r > 0)
                for (int g = 0; g < levels; ++g)
                    if (groupKey(b.groups[g], r) != keys[g]) { changed = g; break; }
            if (r > 0)
                for (int g = levels - 1; g >= changed; --g)
                    closeGroup(b, g, start[g], r);
            for (int g = changed; g < levels; ++g) {
                keys[g] = groupKey(b.groups[g], r);
                start[g] = r;
                openGroup(b, g, r);
            }
            m_row = r;
            const bool skip = !b.skipWhenNull.isEmpty() && fieldValue(b.skipWhenNull, r).isNull();
            if (!skip) {
                emitRow(r);
                QVariantList values;
                for (int g = 0; g < levels; ++g) {
                    ValueType t = ValueType::Text;
                    values << typedValue(fieldValue(b.groups[g].field, r), t);
                }
                for (int c = 0; c < b.columns.size(); ++c) {
                    ValueType& t = table.types[levels + c];
                    values << typedValue(fieldValue(b.columns[c].field, r), t);
                }
                table.rows << values;
            }
        }
        if (n > 0)
            for (int g = levels - 1; g >= 0; --g)
                closeGroup(b, g, start[g], n);
        for (ValueType& t : table.types)
            if (t == ValueType::Auto)
                t = ValueType::Text;
        m_row = n > 0 ? n - 1 : -1;
        m_aggFrom = 0;
        m_aggTo = n;
        if (n > 0)
            emitTotals(b.grandTotalLabel, 0, n);
        m_aggFrom = 0;
        m_aggTo = n;
        m_showHeadings = false;
        placeBand(b.footer);
        m_doc.data << table;
        if (m_progress)
            m_progress(n, n);
        m_body = nullptr;
        m_rs.close();
        m_col.clear();
        m_row = -1;
    }

    void openGroup(const Body& b, int g, int row)
    {
        const Group& grp = b.groups[g];
        m_row = row;
        // The group's rows, for totals shown in its header.
        int end = row + 1;
        const QString key = groupKey(grp, row);
        while (end < m_rs.rows().size()) {
            bool same = true;
            for (int k = 0; k <= g && same; ++k)
                same = groupKey(b.groups[k], end) == groupKey(b.groups[k], row);
            if (!same)
                break;
            ++end;
        }
        m_aggFrom = row;
        m_aggTo = end;
        if (grp.newPage && !atPageTop())
            newPage();
        const bool skipFirst = !b.skipWhenNull.isEmpty() && fieldValue(b.skipWhenNull, row).isNull();
        const double keep = measureBand(grp.header) + (skipFirst ? 0 : rowHeight(row));
        ensureRoom(keep);
        if (!m_headingsOnPage)
            emitHeadings();
        treeLevel(g)->append(TreeNode{ expand(grp.treeLabel), int(m_doc.pages.size()) - 1, {} });
        emitBand(grp.header);
        Q_UNUSED(key);
    }

    void closeGroup(const Body& b, int g, int from, int to)
    {
        const Group& grp = b.groups[g];
        m_row = to - 1;
        emitTotals(grp.totalLabel.contains('{') ? expandWithScope(grp.totalLabel, from, to) : grp.totalLabel, from, to);
        m_aggFrom = from;
        m_aggTo = to;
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

Document renderReport(const ReportDefinition& def, const RenderInput& input, db::Connection& conn, const ProgressFn& progress)
{
    if (!conn.isOpen())
        throw ReportError(QStringLiteral("the report has no open connection to its database"));
    return Renderer(def, input, conn, progress).run();
}

} // namespace reporting
