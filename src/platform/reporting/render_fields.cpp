// Templates of a report: fields of the row and the master, parameters, aggregates.
#include "reporting/renderer.h"

#include "ui/vb.h"

namespace reporting::detail {

// Turns the templates of a report into text and supplies the values behind them. expand() cuts out
// each {...} and hands it to parameterText(), aggregate() or fieldValue(), which reach the rows
// through columnIndex() and valueAt(). What a template shows depends on m_row and on the range
// from m_aggFrom up to m_aggTo, so these have to be set before it is expanded. Rows can be dropped
// while the body is printed: releaseRowsBefore() adds them to m_bodyTally, and aggregate() carries
// on from there.
TextStyle Renderer::resolve(const TextStyle& st) const
{
    TextStyle r = st;
    if (r.family.isEmpty()) r.family = m_def.font.family;
    if (r.size <= 0) r.size = m_def.font.size;
    // Bold and italic only add up: where the report's font is bold, an item cannot ask for plain
    // text.
    r.bold = r.bold || m_def.font.bold;
    r.italic = r.italic || m_def.font.italic;
    return r;
}

int Renderer::cellLook(const TextStyle& st, QRgb color, bool bold, int flags)
{
    // The colour fills bits 0 to 31, bold is bit 32 and the flags start at bit 33, so flags 1 with
    // bold give 0x300000000 plus the colour. The style is not part of the key: callers must pass
    // the same st for as long as the cache is kept.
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

int Renderer::columnIndex(const QString& name) const
{
    // Asked again and again for the same few names (fields of templates,
    // group keys, totals; the engine may spell a column otherwise than the
    // report): each spelling is looked up in lower case once.
    if (const auto at = m_colAsSpelt.constFind(name); at != m_colAsSpelt.constEnd())
        return *at;
    // A name that is not found is remembered as -1 too, so m_colAsSpelt has to be emptied whenever
    // m_col is filled anew.
    const int c = m_col.value(name.toLower(), -1);
    m_colAsSpelt.insert(name, c);
    return c;
}

const QVariant& Renderer::valueAt(int row, int column) const
{
    // Gives the returned reference something lasting to point at when the row has no such column.
    static const QVariant none;
    if (row < m_kept)
        throw ReportError(QStringLiteral("the report reads row %1 of %2 after printing it").arg(row + 1)
                              .arg(m_body ? m_body->name : QStringLiteral("the report")));
    const QVariantList& values = rowValues(row);
    return column >= 0 && column < values.size() ? values[column] : none;
}

const QVariantList& Renderer::rowValues(int row) const
{
    QVariantList& values = m_rows[row];
    // An empty list stands for a row not read yet. A released row looks just the same, which is
    // why valueAt() checks m_kept before it comes here.
    if (values.isEmpty() && m_source.isOpen())
        values = m_source.rowAt(row);
    return values;
}

void Renderer::releaseRowsBefore(int from)
{
    if (!m_mayRelease || from <= m_kept)
        return;
    // The running sums need the values of these rows, so they are brought forward before the loop
    // empties them.
    for (RunningSum& run : m_running)
        runningTo(run, from - 1); // brought down to the last row that goes
    for (int r = m_kept; r < from; ++r) {
        // Going through rowValues() reads a row nobody has asked for yet, so that it still counts
        // in the totals.
        const QVariantList& values = rowValues(r);
        for (int c = 0; c < values.size() && c < m_bodyTally.size(); ++c)
            if (m_tallied[c])
                m_bodyTally[c].add(values[c], true, false);
        m_rows[r] = QVariantList();
    }
    m_kept = from;
    m_source.releaseRowsBefore(from); // what the maker keeps of them goes too

}

int Renderer::queryColumn(const QString& name, const char* use) const
{
    const int c = columnIndex(name);
    // An unknown name stops the report here; the caller can use the index without checking it.
    if (c < 0)
        throw ReportError(QStringLiteral("the report %1 the field %2, which the query of %3 does not return")
                              .arg(QString::fromLatin1(use), name, m_body ? m_body->name : QStringLiteral("the report")));
    return c;
}

QVariant Renderer::fieldValue(const QString& name, int row) const
{
    if (m_body) {
        const int c = columnIndex(name);
        if (c >= 0) {
            // A column of the body wins over a master column of the same name, even when the row
            // is out of range: an empty body, with m_row at -1, shows a blank and not the master's
            // value.
            if (row < 0 || row >= m_rows.size())
                return {};
            return valueAt(row, c);
        }
    }
    // Outside a body, or for a name its query lacks, the master's current record answers; with no
    // current record the value is null.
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

QVariant Renderer::lookup(const QString& name, bool parameter) const
{
    if (parameter) {
        const int i = parameterIndex(m_def, name);
        if (i < 0)
            throw ReportError(QStringLiteral("a condition uses the parameter %1, which the report does not declare").arg(name));
        return m_in.parameterValues.value(i);
    }
    return fieldValue(name, m_row);
}

bool Renderer::holds(const Predicate& p) const
{
    return p.holds([this](const QString& n, bool param) { return lookup(n, param); });
}

const Column* Renderer::columnFor(const QString& field) const
{
    if (!m_body)
        return nullptr;
    // When two columns show the same field, the first one lends its type and format.
    for (const Column& c : m_cols)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QVariant Renderer::aggregate(const QString& fn, const QString& field) const
{
    if (!m_body)
        return {};
    const int c = queryColumn(field, "totals");
    int from = m_aggFrom;
    const int to = qMin(m_aggTo, int(m_rows.size()));
    Tally t;
    // With 100 rows released and rows 0 to 249 asked, the tally of rows 0 to 99 is taken over and
    // the loop goes on at row 100. That tally cannot be split, so a range that starts later or
    // ends before m_kept is refused, as is a column that was not tallied.
    if (from < m_kept && from < to) {
        // Rows already released: the body's totals carry them, from its first row.
        if (from != 0 || to < m_kept || !m_tallied.value(c))
            throw ReportError(QStringLiteral("the totals of rows %1 to %2 of %3 are asked after those rows were printed")
                                  .arg(from + 1).arg(to).arg(m_body->name));
        t = m_bodyTally.value(c);
        from = m_kept;
    }
    // fn is compared in lower case, as expand() passes it. Distinct values are not in the released
    // tally; loadBody() keeps all rows when a template counts them.
    const bool numbers = fn != QLatin1String("count") && fn != QLatin1String("distinct");
    const bool distinct = fn == QLatin1String("distinct");
    for (int r = from; r < to; ++r)
        t.add(valueAt(r, c), numbers, distinct);
    return t.result(fn);
}

QString Renderer::parameterText(const QString& name, const QString& format) const
{
    if (const int i = parameterIndex(m_def, name); i >= 0)
        return displayValue(m_in.parameterValues.value(i), m_def.parameters[i].type, format);
    throw ReportError(QStringLiteral("the report shows the parameter %1, which it does not declare").arg(name));
}

QString Renderer::expand(const QString& tpl) const
{
    if (!tpl.contains('{'))
        return tpl;
    // Matches innermost braces with at least one character between them, so {} stays in the text
    // as it is.
    static const QRegularExpression field(QStringLiteral(R"(\{([^{}]+)\})"));
    static const QRegularExpression call(QStringLiteral(R"(^(count|sum|min|max|avg|distinct)\(\s*([A-Za-z_][A-Za-z0-9_]*)\s*\)$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return replaceMatches(tpl, field, [&](const QRegularExpressionMatch& m) -> QString {
        QString inner = m.captured(1).trimmed();
        QString format;
        // Only the first colon separates: {printdate:hh:mm} gives the name printdate and the
        // format hh:mm.
        const qsizetype colon = inner.indexOf(':');
        if (colon >= 0) {
            format = inner.mid(colon + 1);
            inner = inner.left(colon).trimmed();
        }
        const QString key = inner.toLower();
        if (inner.startsWith('?'))
            return parameterText(inner.mid(1), format);
        // These words are tried before the fields, so a field called title or page cannot be shown
        // under that name.
        if (key == "title")
            return m_in.title;
        if (key == "reportname")
            return m_in.reportName;
        if (key == "page")
            return QString::number(pageNumberOf(currentPageIndex()));
        if (key == "pages") {
            // The mark stands in until the number of pages is known. If it was used outside a page
            // band, finishPages() has to search the bodies as well.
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
            // A format in the template comes first, then that of the column showing the field.
            // Counts skip the column's format, so a count of amounts is not printed as money.
            const QString f = !format.isEmpty() ? format : (fn == "count" || fn == "distinct" || !col ? QString() : col->format);
            return displayValue(v, ValueType::Number, f);
        }
        const Column* col = columnFor(inner);
        return displayValue(fieldValue(inner, m_row), col ? col->type : ValueType::Auto,
                            !format.isEmpty() ? format : (col ? col->format : QString()));
    });
}

} // namespace reporting::detail
