// Totals of a body: subtotals, grand totals and their labels.
#include "reporting/renderer.h"

namespace reporting::detail {

// Measures and draws the total rows of a body, and resolves settings that stand for whole numbers.
// emitTotals takes its height from the same line heights that it draws with, so the room asked for
// and the room used agree. The column edges and lines are indexed by printed position, while
// m_cols is reached through printedIdx(), so the printed columns must be found and placed before
// these methods run.
int Renderer::wholeNumber(const QString& what, const QString& use) const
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
    // Rounds to the nearest, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return int(std::lround(d));
}

bool Renderer::hasTotals() const
{
    // A total on a column that is not printed does not count, so a true result means that
    // emitTotals finds a first totalling column.
    for (const int i : m_printedIdx)
        if (!m_cols[i].total.isEmpty())
            return true;
    return false;
}

double Renderer::totalsLabelWidth() const
{
    const QList<int>& idx = printedIdx();
    // With the left edge at 30 and the first totalling column at 150, the label gets 150 - 30 - 5
    // = 115 points; a column at the left edge would give -5, so 10 is the least.
    for (int i = 0; i < idx.size(); ++i)
        if (!m_cols[idx[i]].total.isEmpty())
            return qMax(10.0, m_colX[i] - m_left - 2 * kCellPad);
    return 10;
}

QVector<double> Renderer::totalLineHeights(const QString& label) const
{
    TextStyle st = resolve(TextStyle{});
    st.bold = true;
    const QFontMetricsF fm = metricsOf(st);
    int lines = 1;
    const QList<int>& idx = printedIdx();
    for (int i = 0; i < idx.size(); ++i)
        if (!m_cols[idx[i]].total.isEmpty())
            lines = qMax(lines, lineOf(i) + 1);
    QVector<double> h(lines, fm.lineSpacing());
    if (!label.isEmpty()) {
        const double w = totalsLabelWidth();
        // Only the first line carries the label, so only that line grows when the label wraps.
        h[0] = qMax(h[0], fm.boundingRect(QRectF(0, 0, w, 1e6), wrapFlags(fm, label, w), label).height());
    }
    for (double& lh : h)
        lh += 2 * kRowPad;
    // The texts are drawn one point lower to clear the rule, and this point makes up for it at the
    // foot. With a line spacing of 12, a line takes 15 points and the last one 16.
    h.last() += 1;
    return h;
}

double Renderer::totalsHeight(const QString& label) const
{
    if (!hasTotals())
        return 0;
    return lineTops(totalLineHeights(label)).last();
}

void Renderer::emitTotals(const QString& label, int from, int to, bool checkRoom)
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
    // Set again after ensureRoom, so that the aggregates below work on this range whatever a page
    // break has left here.
    m_aggFrom = from;
    m_aggTo = to;
    const QVector<double>& xs = m_colX;
    const QList<int>& idx = printedIdx();
    const QVector<double> lineH = totalLineHeights(label);
    const QVector<double> tops = lineTops(lineH);
    const int lines = int(lineH.size());
    int firstTotal = -1;
    for (int i = 0; i < idx.size(); ++i)
        if (!m_cols[idx[i]].total.isEmpty()) { firstTotal = i; break; }
    const double left = xs[firstTotal];
    if (m_body->grid) {
        // The room left of the first total is one box for the label; it has no borders when that
        // column starts at the left edge.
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
        // The label leans right against the first total, or starts at the left when the first
        // printed column itself totals.
        page().addText(r, label, lookOf(st, kBlack, (firstTotal > 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop
                                                         | wrapFlags(metricsOf(st), label, r.width())));
    }
    for (int i = 0; i < idx.size(); ++i) {
        const Column& c = m_cols[idx[i]];
        if (c.total.isEmpty())
            continue;
        const QVariant v = aggregate(c.total, c.field);
        const int line = lineOf(i);
        // A count is shown without the column's format, so three amounts read 3 and not 3.00.
        // Totals of left-aligned columns are set to the right.
        page().addText(QRectF(xs[i] + kCellPad, m_y + tops[line] + kRowPad + 1, c.width - 2 * kCellPad, lineH[line] - 2 * kRowPad),
                       displayValue(v, ValueType::Number, c.total == "count" ? QString() : c.format),
                       lookOf(st, kBlack, qtAlign(c.align == Align::Left ? Align::Right : c.align) | Qt::AlignTop));
    }
    m_y += h;
}

} // namespace reporting::detail
