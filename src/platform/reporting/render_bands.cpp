// Bands of a report: their items laid out and placed, pictures and barcodes.
#include "reporting/renderer.h"

#include "reporting/barcode.h"
#include "ui/app.h"

#include <QDir>
#include <QFileInfo>
#include <bit>

namespace reporting::detail {

// Turns the items of a band into page elements, or only into a height when no page is given.
// layoutBand sorts the shown items into stacked lines and placed ones, sideBySide settles the
// widths within a line, and layoutItem draws or measures by kind. Items that stretch with the band
// wait in a deferred list until its height is known. placeBand measures first, asks for room and
// then emits at m_y, so both passes run the same code and must come to the same height. Pictures,
// word advances and text measurements are kept in members between calls.
double Renderer::itemW(const BandItem& it) const
{
    const double x = it.x >= 0 ? it.x : 0;
    return qMax(1.0, it.width >= 0 ? qMin(it.width, m_frameW - x) : m_frameW - x);
}

// The sides are bit flags; all four together go out as one frame instead of four lines. A null
// page, as in a measuring pass, draws nothing.
void Renderer::addBorders(Page* out, const QRectF& r, int sides, double pen) const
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

// Pictures are kept by name, so the checks and the decoding run once for each name that loads. A
// name that fails throws before the insert and is checked again next time.
QImage Renderer::pictureFile(const QString& name, int line)
{
    const auto it = m_pictures.constFind(name);
    if (it != m_pictures.constEnd())
        return *it;
    const QString folder = m_in.pictureFolder.isEmpty() ? ui::programFolder() : m_in.pictureFolder;
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QFileInfo fi(QDir(folder).filePath(name));
    // The canonical path has links and ".." resolved, and is empty when the file does not exist.
    // The folder test below relies on both paths having this form.
    const QString path = fi.canonicalFilePath();
    if (path.isEmpty() || !fi.isFile())
        throw ReportError(QStringLiteral("line %1: the picture %2 is not in the program folder").arg(line).arg(name));
    // The added slash keeps a sibling folder out: with the root /app/pics, a file in /app/pics2
    // would otherwise match.
    if (root.isEmpty() || !path.startsWith(root + '/'))
        throw ReportError(QStringLiteral("line %1: the picture %2 is outside the program folder").arg(line).arg(name));
    // The limit is 16 * 1024 * 1024 bytes of the file on disk, tested before the picture is
    // decoded.
    if (fi.size() > 16 << 20)
        throw ReportError(QStringLiteral("line %1: the picture %2 is larger than 16 MB").arg(line).arg(name));
    QImage img(path);
    if (img.isNull())
        throw ReportError(QStringLiteral("line %1: the picture %2 cannot be read as a picture").arg(line).arg(name));
    m_pictures.insert(name, img);
    return img;
}

// A file name takes precedence over a field. A null value gives a null image, which layoutPicture
// takes as nothing to draw, though it still returns a height.
QImage Renderer::pictureOf(const BandItem& it)
{
    if (!it.file.isEmpty())
        return pictureFile(it.file, it.line);
    const QVariant v = fieldValue(it.field, m_row);
    if (v.isNull() || !v.isValid())
        return {};
    const QByteArray bytes = v.toByteArray();
    QImage img = QImage::fromData(bytes);
    // Empty bytes count as no picture and give no warning; only bytes that fail to decode do.
    if (img.isNull() && !bytes.isEmpty())
        warnOnce(QStringLiteral("The picture in %1 of a row of %2 cannot be read as a picture.")
                     .arg(it.field, m_body ? m_body->name : QStringLiteral("the master")));
    return img;
}

// Bands are laid out once to measure and again to draw, so the same trouble turns up repeatedly;
// comparing the whole text keeps one entry of it.
void Renderer::warnOnce(const QString& w)
{
    if (!m_doc.warnings.contains(w))
        m_doc.warnings << w;
}

// Returns the width taken. A code that cannot be encoded becomes a warning and a red box with the
// text, and the render goes on, while a space too narrow for the code throws. Both checks also run
// without a page, so measuring already meets them.
double Renderer::placeBarcode(const QString& code, Symbology sym, double x, double top, double w, double h, Align align,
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
    // The 0.01 absorbs rounding, so a code that needs exactly its space is not refused.
    if (need > w + 0.01)
        throw ReportError(QStringLiteral("%1the barcode \"%2\" needs %3 pt of width at the narrowest bar a scanner reads, "
                                         "and its space is %4 pt wide: widen the space or shorten the code")
                              .arg(line > 0 ? QStringLiteral("line %1: ").arg(line) : QString(), code)
                              .arg(need, 0, 'f', 1).arg(w, 0, 'f', 1));
    // About a point a bar where there is room; never narrower than a scanner reads.
    const double bw = qMin(w, qMax(bars.modules * 1.5, h * 1.5));
    // With a space of 200 pt and 100 modules 40 pt high, bw is max(150, 60) = 150: right alignment
    // starts the bars at x + 50, centring at x + 25.
    const double bx = align == Align::Right ? x + w - bw : align == Align::Center ? x + (w - bw) / 2 : x;
    if (out) {
        out->addBars(QRectF(bx, top, bw, h), bars.bars, kBlack);
        if (withText) {
            TextStyle st = resolve(TextStyle{});
            st.size = st.size * 0.85;
            // The text goes below the bars, outside h, so the caller has to reserve that room
            // itself, as rowCells does.
            out->addText(QRectF(bx, top + h, bw, metricsOf(resolve(TextStyle{})).lineSpacing() + 2), code,
                         lookOf(st, kBlack, Qt::AlignHCenter | Qt::AlignTop));
        }
    }
    return bw;
}

// Returns the band's height whether or not it draws; y is the band's top edge.
double Renderer::layoutBand(const Band& band, double y, Page* out)
{
    // Lines of stacked items; items with y= are placed, not stacked.
    QList<QList<Laid>> lines;
    QList<Laid> placed;
    for (const BandItem& it : band.items) {
        if (!itemShown(it))
            continue;
        Laid l{ &it, (it.kind == BandItem::Text || it.kind == BandItem::Barcode) ? expand(it.text) : QString(),
                itemX(it), itemW(it) };
        // Trailing blanks and line ends are cut, so that a template whose last field is empty does
        // not add an empty line to the height.
        while (!l.text.isEmpty() && l.text.back().isSpace())
            l.text.chop(1);
        // Boxes and vertical lines are placed even without y=, starting at the band's top, so they
        // do not push the stacked items down.
        const bool isPlaced = it.y >= 0 || it.kind == BandItem::Box || it.kind == BandItem::VLine;
        if (isPlaced) {
            placed << l;
            continue;
        }
        // A same-line item joins the last line that exists; if all items before it are hidden, it
        // has to open a line itself.
        if (!it.sameLine || lines.isEmpty())
            lines.append(QList<Laid>{});
        lines.last() << l;
    }
    // Widths must be final before any height is taken, because they decide where texts wrap.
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
    // A placed item adds to the height only as far as its bottom edge passes the stacked lines: an
    // offset of 30 and a height of 20 need a band of 50.
    for (const Laid& l : placed) {
        const double t = y + qMax(0.0, l.item->y);
        height = qMax(height, t + layoutItem(l, t, -1, out, &deferred) - y);
    }
    // Contents of 42 in a band set to 30 give 42 if it may grow and 30 if not; in the second case
    // the items may run past the band.
    if (band.height >= 0)
        height = band.grow ? qMax(height, band.height) : band.height;
    // The second pass gives each stretching item the distance from its own top to the band's
    // bottom. The null list stops it from being put off again; a box that starts below a fixed
    // band gets a negative fill and draws nothing.
    for (const auto& [l, t] : deferred)
        layoutItem(l, t, y + height - t, out, nullptr);
    return height;
}

double Renderer::advanceOf(const TextStyle& st, const QFontMetricsF& fm, const QString& text)
{
    const QString key = styleKey(st) + QLatin1Char('\0') + text;
    if (const auto it = m_advances.constFind(key); it != m_advances.constEnd())
        return *it;
    // The whole store is dropped at 4096 entries, which bounds the memory when texts differ from
    // row to row.
    if (m_advances.size() >= 4096)
        m_advances.clear();
    return *m_advances.insert(key, fm.horizontalAdvance(text));
}

int Renderer::bandWrapFlags(const TextStyle& st, const QFontMetricsF& fm, const QString& text, double width)
{
    // As wrapFlags, with the words' advances kept: page bands repeat their words.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // One word wider than the item makes the whole text break anywhere, since word wrap alone
    // would let that word run past the edge.
    for (const QString& w : text.split(blanks, Qt::SkipEmptyParts))
        if (advanceOf(st, fm, w) > width)
            return Qt::TextWrapAnywhere;
    return Qt::TextWordWrap;
}

// Right-aligned texts without x= or width= shrink to their text and line up from the right edge;
// left and centred texts then end before them. In a frame 500 wide from 0, a right text with an
// advance of 78 gets a width of 80 at 420, and a text at 0 becomes 414 wide.
void Renderer::sideBySide(QList<Laid>& line)
{
    // A lone item keeps its full width, within which its alignment works by itself.
    if (line.size() < 2)
        return;
    double rightEdge = m_frameX + m_frameW;
    for (int i = int(line.size()) - 1; i >= 0; --i) {
        Laid& l = line[i];
        if (l.item->kind != BandItem::Text || l.item->align != Align::Right || l.item->x >= 0 || l.item->width >= 0)
            continue;
        const TextStyle st = resolve(l.item->style);
        // At most half the frame, so a long right-hand text wraps instead of crowding out its
        // neighbours.
        const double need = qMin(advanceOf(st, metricsOf(st), l.text) + 2, m_frameW / 2);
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

// A negative fill means the band's height is not known yet; otherwise fill is the height to
// stretch to. The returned height is what the item adds to its line.
double Renderer::layoutItem(const Laid& l, double top, double fill, Page* out, QList<std::pair<Laid, double>>* deferred)
{
    const BandItem& it = *l.item;
    const double x = l.x, w = l.w;
    switch (it.kind) {
    case BandItem::Text:
        return layoutText(l, top, fill, out, deferred);
    case BandItem::Rule: {
        const double h = it.height + 4;
        if (out)
            out->addLine(QRectF(x, top + h / 2, w, 0), it.height, kRuleColor);
        return h;
    }
    case BandItem::Space:
        return it.height;
    case BandItem::Barcode: {
        // One point is kept free above and below the bars, and the height is reserved even when
        // the text is empty.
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
            // Zero, so that an item as high as the band has no say in how high the band gets.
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
    case BandItem::Picture:
        return layoutPicture(l, top, fill, out);
    }
    return 0;
}

double Renderer::layoutText(const Laid& l, double top, double fill, Page* out, QList<std::pair<Laid, double>>* deferred)
{
    const BandItem& it = *l.item;
    const double x = l.x, w = l.w;
    TextStyle st = resolve(it.style);
    const bool lit = it.highlight.isSet() && holds(it.highlight);
    // Bold must be set before the metrics are fetched, or the text would be measured narrower than
    // it prints.
    if (lit && it.highlightBold)
        st.bold = true;
    const QFontMetricsF& fm = metricsOf(st);
    // The width goes in as its exact bits, so nearly equal widths do not share a measurement. The
    // free text comes last, where it cannot be mistaken for another part of the key.
    const QString key = styleKey(st) + QLatin1Char('\0') + QString::number(std::bit_cast<quint64>(w), 16) + QLatin1Char('\0')
        + QString::number(int(it.align)) + QLatin1Char('\0') + l.text;
    auto measured = m_measured.constFind(key);
    if (measured == m_measured.constEnd()) {
        if (m_measured.size() >= 4096)
            m_measured.clear();
        const int wrap = bandWrapFlags(st, fm, l.text, w);
        // An empty text is measured as a blank and so still takes a line; 1e6 stands for no limit
        // on the height.
        const QRectF br = fm.boundingRect(QRectF(0, 0, w, 1e6), qtAlign(it.align) | Qt::AlignTop | wrap,
                                          l.text.isEmpty() ? QStringLiteral(" ") : l.text);
        measured = m_measured.insert(key, Measured{ wrap, br.height() });
    }
    const int flags = qtAlign(it.align) | Qt::AlignTop | measured->wrap;
    double h = qMax(fm.lineSpacing(), measured->height) + 1;
    h = qMax(h, it.height);
    // Unlike a box, a stretching text returns its natural height, so the band becomes high enough
    // for it before the second pass draws it.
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

// A side that is not given follows from the other by the picture's proportions: 400 x 200 pixels
// at a height of 100 come out 200 wide, though no wider than the item.
double Renderer::layoutPicture(const Laid& l, double top, double fill, Page* out)
{
    const BandItem& it = *l.item;
    const double x = l.x, w = l.w;
    const QImage img = pictureOf(it);
    double pw = it.width >= 0 ? w : -1, ph = it.height;
    if (ph < 0 && fill >= 0)
        ph = fill;
    if (!img.isNull() && img.width() > 0 && img.height() > 0) {
        if (pw < 0 && ph >= 0) pw = qMin(w, ph * img.width() / img.height());
        if (ph < 0 && pw >= 0) ph = pw * img.height() / img.width();
    }
    if (pw < 0) pw = w;
    // Without a height or a picture to derive one from, the space is as high as it is wide.
    if (ph < 0) ph = pw;
    if (out && !img.isNull()) {
        // The picture is fitted inside the space without distortion; the slack is shared out
        // sideways by the alignment, while the top stays put.
        const QSizeF s = QSizeF(img.size()).scaled(QSizeF(pw, ph), Qt::KeepAspectRatio);
        const double px = it.align == Align::Right ? x + w - s.width()
            : it.align == Align::Center ? x + (w - s.width()) / 2 : x;
        out->addImage(QRectF(px, top, s.width(), s.height()), img);
    }
    return ph;
}

double Renderer::measureBand(const Band& band)
{
    if (band.isEmpty())
        return 0;
    return layoutBand(band, 0, nullptr);
}

void Renderer::emitBand(const Band& band)
{
    if (band.isEmpty())
        return;
    const double h = layoutBand(band, m_y, &page());
    m_y += h;
}

// extraBelow is room that must also be free under the band; m_y moves by the band's height only.
// The room is asked for before emitting, because emitBand does not check it.
void Renderer::placeBand(const Band& band, double extraBelow)
{
    if (band.isEmpty())
        return;
    ensureRoom(measureBand(band) + extraBelow);
    emitBand(band);
}

} // namespace reporting::detail
