// Columns of a body: their headings, its detail rows and labels.
#include "reporting/renderer.h"

namespace reporting::detail {

// Decides which columns print and where they stand, then emits their headings, the detail rows
// with their record bands, and labels. findPrinted must run before placeColumns, which fills
// m_colX and m_colLine in step with m_printedIdx; the later methods index all three alike.
// rowCells works out the texts, wrapping and heights of one row, and both the height queries and
// emitRow read that result, so a row prints as it was measured. Everything but labels is placed at
// m_y, which moves down as it is emitted.
void Renderer::findPrinted()
{
    m_printedIdx.clear();
    for (int i = 0; i < m_cols.size(); ++i)
        if (!m_cols[i].hidden)
            m_printedIdx << i;
}

void Renderer::placeColumns()
{
    m_colX.clear();
    m_colLine.clear();
    const double right = m_left + m_contentW;
    double lineStart = m_left, x = m_left;
    int line = 0;
    for (const int i : m_printedIdx) {
        const Column* c = &m_cols[i];
        // The first test leaves a column wider than the page at the start of its line; without it
        // such a column would leave an empty line before it.
        if (x > lineStart + 0.01 && x + c->width > right + 0.01) {
            ++line;
            // The indent gives way when the column needs the room: a column of 490 in 500 is
            // indented by 10 at most.
            lineStart = m_left + qBound(0.0, m_body ? m_body->wrapIndent : 0.0, qMax(0.0, m_contentW - c->width));
            x = lineStart;
        }
        m_colX << x;
        m_colLine << line;
        x += c->width;
    }
    m_colLines = line + 1;
}

// The right edge of the widest line, not of the last column, which may stand on a shorter
// continuation line.
double Renderer::columnsRight() const
{
    double r = m_left;
    for (int i = 0; i < m_printedIdx.size() && i < m_colX.size(); ++i)
        r = qMax(r, m_colX[i] + m_cols[m_printedIdx[i]].width);
    return r;
}

// Returns one entry more than it is given, the last being the total: heights 12 and 10 give 0, 12,
// 22.
QVector<double> Renderer::lineTops(const QVector<double>& heights)
{
    QVector<double> tops{ 0 };
    for (double h : heights)
        tops << tops.last() + h;
    return tops;
}

TextStyle Renderer::headingStyle() const
{
    TextStyle st = resolve(TextStyle{});
    st.bold = true;
    return st;
}

// The result is kept in m_headingLineH and used until that is emptied, so it has to be emptied
// whenever the columns or headings change.
QVector<double> Renderer::headingLineHeights() const
{
    if (!m_headingLineH.isEmpty())
        return m_headingLineH;
    const QFontMetricsF fm = metricsOf(headingStyle());
    QVector<double> h(m_colLines, fm.lineSpacing());
    const QList<int>& idx = printedIdx();
    for (int k = 0; k < idx.size(); ++k) {
        const int i = idx[k];
        const double w = qMax(1.0, m_cols[i].width - 2 * kCellPad);
        double& lh = h[qMin(lineOf(k), m_colLines - 1)];
        // Each line is as high as its tallest heading, wrapped to the column's width less the
        // padding.
        lh = qMax(lh, fm.boundingRect(QRectF(0, 0, w, 1e6), wrapFlags(fm, m_headings.value(i), w), m_headings.value(i)).height());
    }
    for (double& lh : h)
        lh += 2 * kRowPad;
    m_headingLineH = h;
    return h;
}

double Renderer::headingsHeight() const
{
    if (!m_body || nonePrinted())
        return 0;
    return lineTops(headingLineHeights()).last() + 2;
}

// Emits at m_y without checking for room. The fill goes down first so that texts and lines lie on
// top of it.
void Renderer::emitHeadings()
{
    if (nonePrinted())
        return;
    const double h = headingsHeight();
    const QVector<double>& xs = m_colX;
    const QList<int>& idx = printedIdx();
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
        // The same on every page: measured once.
        if (m_headingWrap.size() != m_cols.size())
            m_headingWrap = QVector<QPair<double, int>>(m_cols.size(), { -1.0, 0 });
        QPair<double, int>& wrap = m_headingWrap[idx[i]];
        // Measured again only when the column's width has changed; the starting -1 forces the
        // first measurement.
        if (wrap.first != r.width())
            wrap = { r.width(), wrapFlags(fm, text, r.width()) };
        page().addText(r, text, lookOf(st, kBlack, qtAlign(c.align) | Qt::AlignVCenter | wrap.second));
        if (m_body->grid)
            addBorders(&page(), QRectF(xs[i], top, c.width, lh), BorderAll);
    }
    // With a grid the cell frames already close the headings; otherwise a rule does, and m_y moves
    // one point further to clear it.
    if (!m_body->grid)
        page().addLine(QRectF(m_left, m_y + h, right - m_left, 0), 0.75, kRuleColor);
    m_y += h + (m_body->grid ? 0 : 1);
    m_headingsOnPage = true;
}

// Adds only the rows since the last call, and skips values that are not numbers: with upTo at 4,
// asking for row 7 adds rows 5, 6 and 7, and asking for 7 again adds nothing.
double Renderer::runningTo(RunningSum& run, int row) const
{
    for (int r = run.upTo + 1; r <= row; ++r) {
        double d = 0;
        if (asNumber(valueAt(r, run.field), &d))
            run.sum += d;
    }
    run.upTo = qMax(run.upTo, row);
    return run.sum;
}

// The result may refer to scratch, so the caller must keep scratch alive and finish with the value
// before the next call. The same row may be asked for again, an earlier one may not, since the sum
// cannot be taken back.
const QVariant& Renderer::cellValue(int colIndex, int row, QVariant& scratch) const
{
    if (const auto run = m_running.find(colIndex); run != m_running.end()) {
        // Rows are shown in order: the total so far, brought down to the row.
        if (row < run->upTo)
            throw ReportError(QStringLiteral("the running total of %1 is asked for row %2 after row %3")
                                  .arg(m_cols[colIndex].field).arg(row + 1).arg(run->upTo + 1));
        scratch = runningTo(*run, row);
        return scratch;
    }
    return valueAt(row, m_cellField[colIndex]);
}

// Holds one row at a time: a call for another row overwrites what an earlier reference points to.
const Renderer::RowCells& Renderer::rowCells(int row) const
{
    if (m_cells.row == row && m_cells.body == m_body)
        return m_cells;
    // The row's storage is kept from row to row.
    m_cells.row = row;
    m_cells.body = m_body;
    const QFontMetricsF& fm = m_cellFm;
    const double lineSpacing = fm.lineSpacing();
    const QList<int>& idx = printedIdx();
    m_cells.texts.resize(idx.size());
    m_cells.wrap.resize(idx.size());
    QVector<double>& lh = m_cells.lineHeight;
    // Each line starts at one line of text, so a row of empty cells still has a height.
    lh.fill(lineSpacing, m_colLines);
    QVariant scratch;
    for (int k = 0; k < idx.size(); ++k) {
        const int i = idx[k];
        const Column& c = m_cols[i];
        const QVariant& v = cellValue(i, row, scratch);
        double& h = lh[qMin(lineOf(k), m_colLines - 1)];
        if (c.barcode != Symbology::None) {
            // The extra 0.9 of a line is for the code printed under the bars. A blank value prints
            // no bars and adds no height.
            if (!v.toString().trimmed().isEmpty())
                h = qMax(h, c.barcodeHeight + lineSpacing * 0.9);
            m_cells.texts[k] = QString();
            m_cells.wrap[k] = 0;
            continue;
        }
        QString& text = m_cells.texts[k];
        text = cellText(i, v);
        const double w = qMax(1.0, c.width - 2 * kCellPad);
        int wrap = 0;
        // The wrapping found here is kept for emitRow, so the text breaks as it did when its
        // height was taken.
        h = qMax(h, textBlockHeight(fm, text, w, &wrap, &m_cellAdv));
        m_cells.wrap[k] = wrap;
    }
    QVector<double>& tops = m_cells.lineTop;
    tops.resize(m_colLines + 1);
    tops[0] = 0;
    for (int l = 0; l < m_colLines; ++l) {
        // Padding is added once per line, after the tallest cell is known. The last entry of
        // lineTop is the height of the whole row.
        lh[l] += 2 * kRowPad;
        tops[l + 1] = tops[l] + lh[l];
    }
    m_cells.height = tops.last();
    return m_cells;
}

double Renderer::columnsRowHeight(int row) const
{
    if (nonePrinted())
        return 0;
    return rowCells(row).height;
}

double Renderer::detailHeight(int row)
{
    // Labels take their places from the sheet in placeLabel, not from a running height.
    if (m_body->labels.isSet())
        return 0;
    const int saved = m_row;
    // The record band's items read the current row from m_row, so it is set for the measuring and
    // then put back.
    m_row = row;
    const double h = columnsRowHeight(row) + measureBand(m_body->record);
    m_row = saved;
    return h;
}

void Renderer::emitRow(int row)
{
    if (nonePrinted())
        return;
    const double h = columnsRowHeight(row);
    if (m_y + h > limit() + 0.01)
        newPage();
    const QVector<double>& xs = m_colX;
    const QList<int>& idx = printedIdx();
    const TextStyle& st = m_cellStyle;
    // Served from the store that columnsRowHeight has just filled, unless another row was asked
    // for in between.
    const RowCells& lines = rowCells(row);
    QVariant scratch;
    for (int i = 0; i < idx.size(); ++i) {
        const Column& c = m_cols[idx[i]];
        const int line = qMin(lineOf(i), m_colLines - 1);
        const double top = m_y + lines.lineTop.value(line), lh = lines.lineHeight.value(line, h);
        const QRectF cell(xs[i] + kCellPad, top + kRowPad, c.width - 2 * kCellPad, lh - 2 * kRowPad);
        // The frame comes before the test below, so a cell that is not shown still leaves its
        // empty box in the grid.
        if (m_body->grid)
            addBorders(&page(), QRectF(xs[i], top, c.width, lh), BorderAll);
        if (!cellShown(c))
            continue;
        if (c.barcode != Symbology::None) {
            // A barcode cell has no stored text, so its value is fetched again; a running total
            // allows this because the row is the same.
            const QVariant& v = cellValue(idx[i], row, scratch);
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

void Renderer::emitRecord(int row)
{
    if (m_body->record.isEmpty())
        return;
    m_row = row;
    const double h = measureBand(m_body->record);
    // At the top of a page no new one is started: a record higher than a page would fit no better
    // there and would only leave an empty page.
    if (m_y + h > limit() + 0.01 && !atPageTop())
        newPage();
    emitBand(m_body->record);
}

void Renderer::placeLabel(int row)
{
    const LabelSheet& l = m_body->labels;
    const int perSheet = l.across * l.down;
    if (m_labelNext < 0) {
        const int start = wholeNumber(l.start, QStringLiteral("the starting label"));
        if (start < 1 || start > perSheet)
            throw ReportError(QStringLiteral("the starting label %1 is not on the sheet (1 to %2)").arg(start).arg(perSheet));
        // The first label needs a page with nothing on it, because positions count from the top of
        // the page. Later sheets begin when the count reaches a multiple of perSheet.
        if (!page().isEmpty() || m_y > pageTop(m_pageCount - 1) + 0.01)
            newPage();
        m_labelNext = start - 1;
    } else if (m_labelNext % perSheet == 0) {
        newPage();
    }
    const int pos = m_labelNext++ % perSheet;
    const int col = pos % l.across, line = pos / l.across;
    const double x = m_left + col * (l.width + l.gapX);
    const double y = pageTop(m_pageCount - 1) + line * (l.height + l.gapY);
    const double fx = m_frameX, fw = m_frameW;
    // The frame is narrowed to the label so that items without a width stop at its edge; it is
    // restored below for the bands that follow.
    m_frameX = x;
    m_frameW = l.width;
    m_row = row;
    // A copy, so that the label's height can be filled in without changing the definition; a box
    // without a height then stretches to the label's bottom.
    Band label = m_body->record;
    if (label.height < 0)
        label.height = l.height;
    layoutBand(label, y, &page());
    m_frameX = fx;
    m_frameW = fw;
    // Labels side by side share a bottom edge, so m_y moves only when a new line of them begins.
    m_y = qMax(m_y, y + l.height);
}

} // namespace reporting::detail
