/*
 * Stores the pages of a finished report compactly, paints them and gives their content back, and
 * keeps the rows for export. A Page is a list of small items whose texts, bars and images lie in
 * lists beside it; pack() deflates items and texts, and edit() or unpacked() brings them back.
 * Document refers to fonts and colours through its shared list of looks, and works on an unpacked
 * copy of a page, so the stored page stays packed. DataTable stands apart: it splits each value
 * into a type tag and a 64-bit cell.
 */
#include "reporting/document.h"

#include <QDate>
#include <QFont>
#include <QPainter>
#include <algorithm>
#include <bit>
#include <cstring>

namespace reporting {

QFont fontOf(const TextStyle& style)
{
    QFont f(style.family);
    // A size of zero or less means none was given, and 9 points are used.
    f.setPointSizeF(style.size > 0 ? style.size : 9);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    f.setStyleHint(QFont::SansSerif);
    // Positions are computed in points at any resolution: no hinting, so
    // that a text measured once fits the same on screen, paper and PDF.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Stands in a text for the value that fillPagesMark() puts in later. The control characters around
// the word keep it from matching ordinary report text.
const QString& pagesMark()
{
    static const QString mark = QStringLiteral("\x01PAGES\x01");
    return mark;
}

// ---------------------------------------------------------------- page

double PageItem::pen() const
{
    return std::bit_cast<float>(a);
}

PageItem& Page::add(DocItem::Kind kind, const QRectF& r)
{
    // Must come first: a packed page has to be restored, and its packed form dropped, before the
    // items change. The returned reference lasts only until the next item is added, which may move
    // the list.
    edit();
    PageItem& it = m_items.emplace_back();
    it.kind = kind;
    it.x = float(r.x());
    it.y = float(r.y());
    it.w = float(r.width());
    it.h = float(r.height());
    return it;
}

void Page::addText(const QRectF& r, QStringView text, int look)
{
    // The item is added before m_text is measured, because add() may restore m_text from the
    // packed form. With 12 units stored, "Total" gets a = 12 and b = 5.
    PageItem& it = add(DocItem::Text, r);
    it.look = quint16(look);
    it.a = quint32(m_text.size());
    it.b = quint32(text.size());
    m_text.append(text);
}

void Page::addLine(const QRectF& r, double pen, QRgb color)
{
    // The rectangle's size is the way from the start of the line to its end, so a level line has
    // height 0.
    PageItem& it = add(DocItem::Line, r);
    it.a = std::bit_cast<quint32>(float(pen));
    it.b = color;
}

void Page::addFill(const QRectF& r, QRgb color)
{
    add(DocItem::Fill, r).b = color;
}

void Page::addFrame(const QRectF& r, double pen, QRgb color, QRgb fill)
{
    PageItem& it = add(DocItem::Frame, r);
    it.a = std::bit_cast<quint32>(float(pen));
    it.b = color;
    // A fill of 0 means no fill; paintPage() then draws the outline alone.
    it.c = fill;
}

void Page::addBars(const QRectF& r, const QVector<QRectF>& bars, QRgb color)
{
    PageItem& it = add(DocItem::Bars, r);
    // An index into m_bars, which pack() leaves alone, as it does m_images; the index stays valid
    // while the page is packed.
    it.a = quint32(m_bars.size());
    it.b = color;
    m_bars.append(bars);
}

void Page::addImage(const QRectF& r, const QImage& image)
{
    PageItem& it = add(DocItem::Image, r);
    it.a = quint32(m_images.size());
    m_images.append(image);
}

namespace {

// Replaces an item's text; an index out of range or an item of another kind is ignored. A longer
// text goes to the end of the store and its old place stays unused, so no other item's offset
// changes.
void putText(QVector<PageItem>& items, QString& texts, qsizetype index, QStringView text)
{
    if (index < 0 || index >= items.size())
        return;
    PageItem& it = items[index];
    if (it.kind != DocItem::Text)
        return;
    if (text.size() <= qsizetype(it.b)) {
        // In place; a shorter text leaves the rest of its room unused.
        std::copy(text.begin(), text.end(), texts.begin() + it.a);
    } else {
        it.a = quint32(texts.size());
        texts.append(text);
    }
    // The length is also the room known to the next call: after a shorter text, a longer one moves
    // to the end even if it would fit the original place.
    it.b = quint32(text.size());
}

} // namespace

// Changes a text without deflating the page again. On a packed page the new text waits in m_late
// until unpackHere() lays it over the restored items.
void Page::setText(int index, QStringView text)
{
    if (m_packed.isEmpty()) {
        putText(m_items, m_text, index, text);
        return;
    }
    if (index < 0 || index >= m_count)
        return;
    // Kept beside the packed form; and in the items unpacked here, if they are.
    const auto late = std::find_if(m_late.begin(), m_late.end(), [&](const ItemText& t) { return t.item == quint32(index); });
    // One entry per item, so the last text given wins.
    if (late != m_late.end())
        late->text = text.toString();
    else
        m_late.append(ItemText{ quint32(index), text.toString() });
    // The list of marked texts must follow the change, or fillPagesMark() would later write the
    // old text back over the new one.
    const auto marked = std::find_if(m_marked.begin(), m_marked.end(), [&](const ItemText& t) { return t.item == quint32(index); });
    if (marked != m_marked.end())
        m_marked.erase(marked);
    if (text.contains(pagesMark()))
        m_marked.append(ItemText{ quint32(index), text.toString() });
    // Equal counts show that the items are unpacked beside the packed form; both must then agree.
    if (m_items.size() == m_count)
        putText(m_items, m_text, index, text);
}

void Page::fillPagesMark(const QString& pages, int fromItem)
{
    if (m_packed.isEmpty()) {
        for (int k = std::max(fromItem, 0); k < m_items.size(); ++k) {
            const PageItem& it = m_items[k];
            // toString() copies the text first, since text(it) looks into m_text, which putText()
            // changes. With pages "12", "3 of " followed by the mark becomes "3 of 12".
            if (it.kind == DocItem::Text && text(it).contains(pagesMark()))
                putText(m_items, m_text, k, text(it).toString().replace(pagesMark(), pages));
        }
        return;
    }
    // A copy, because setText() removes entries from m_marked while the loop runs.
    const QVector<ItemText> marked = m_marked;
    for (const ItemText& t : marked)
        if (int(t.item) >= fromItem)
            setText(int(t.item), QString(t.text).replace(pagesMark(), pages));
}

void Page::squeeze()
{
    m_items.squeeze();
    m_text.squeeze();
    m_bars.squeeze();
    m_images.squeeze();
}

// The packed form: the number of items and of text units, then each field of
// the items in a run of its own (kinds, looks, x, y, w, h, a, b, c: a field
// repeats from row to row, which deflates far better than whole items), then
// the text; the whole deflated.
namespace {

// Appends one field of all items as an unbroken run. memcpy is used because a run may start at an
// address that does not suit T.
template <typename T, typename F> void putField(QByteArray& out, const QVector<PageItem>& items, F field)
{
    const qsizetype at = out.size();
    out.resize(at + items.size() * qsizetype(sizeof(T)));
    char* p = out.data() + at;
    for (const PageItem& it : items) {
        const T v = field(it);
        std::memcpy(p, &v, sizeof(T));
        p += sizeof(T);
    }
}

// The reverse of putField(); returns where the next run starts. It does not check the length, so
// the caller must have done so.
template <typename T, typename F> const char* takeField(const char* p, QVector<PageItem>& items, F field)
{
    for (PageItem& it : items) {
        T v;
        std::memcpy(&v, p, sizeof(T));
        field(it, v);
        p += sizeof(T);
    }
    return p;
}

} // namespace

// Deflates the page, or, if it is already packed, only drops the items unpacked beside it. Nothing
// is lost then, for later changes of text are in m_late.
void Page::pack()
{
    squeeze();
    if (m_packed.isEmpty()) {
        // An empty m_packed is the sign of an unpacked page, so an empty page simply stays as it
        // is.
        if (m_items.isEmpty())
            return;
        const quint32 head[2] = { quint32(m_items.size()), quint32(m_text.size()) };
        QByteArray raw(reinterpret_cast<const char*>(head), sizeof(head));
        raw.reserve(qsizetype(sizeof(head)) + m_items.size() * qsizetype(sizeof(PageItem)) + m_text.size() * 2);
        // The order and types of these runs must match those in unpackHere(). They come to 1 + 1 +
        // 2 + 16 + 12 = 32 bytes an item, and sizeof(PageItem) must equal that sum, or the length
        // check there fails.
        putField<quint8>(raw, m_items, [](const PageItem& it) { return quint8(it.kind); });
        putField<quint8>(raw, m_items, [](const PageItem& it) { return it.spare; });
        putField<quint16>(raw, m_items, [](const PageItem& it) { return it.look; });
        putField<float>(raw, m_items, [](const PageItem& it) { return it.x; });
        putField<float>(raw, m_items, [](const PageItem& it) { return it.y; });
        putField<float>(raw, m_items, [](const PageItem& it) { return it.w; });
        putField<float>(raw, m_items, [](const PageItem& it) { return it.h; });
        putField<quint32>(raw, m_items, [](const PageItem& it) { return it.a; });
        putField<quint32>(raw, m_items, [](const PageItem& it) { return it.b; });
        putField<quint32>(raw, m_items, [](const PageItem& it) { return it.c; });
        raw.append(reinterpret_cast<const char*>(m_text.constData()), m_text.size() * 2);
        m_packed = qCompress(raw, 1);
        m_packed.squeeze(); // deflating keeps room for the unpacked size
        m_count = int(m_items.size());
        // m_text already holds every change, so what was kept for an earlier packed form is void.
        m_late.clear();
        m_marked.clear();
        // Marked texts are noted now so that fillPagesMark() need not inflate the page. One search
        // of the whole text spares pages without a mark the loop over their items.
        const bool marked = m_text.contains(pagesMark());
        for (qsizetype k = 0; marked && k < m_items.size(); ++k) {
            const PageItem& it = m_items[k];
            if (it.kind == DocItem::Text && text(it).contains(pagesMark()))
                m_marked.append(ItemText{ quint32(k), text(it).toString() });
        }
    }
    // Fresh lists are assigned to give the memory back; clear() could keep it.
    m_items = {};
    m_text = {};
}

// Restores items and text but keeps the packed form, so a later pack() is cheap. It fills members
// although it is const, so two threads must not call it on the same Page at once.
void Page::unpackHere() const
{
    if (m_packed.isEmpty() || m_items.size() == m_count)
        return;
    const QByteArray raw = qUncompress(m_packed);
    quint32 head[2] = { 0, 0 };
    if (raw.size() >= qsizetype(sizeof(head)))
        std::memcpy(head, raw.constData(), sizeof(head));
    // The exact length is checked before any run is read, as the pointer below moves unchecked.
    // Data that does not inflate gives an empty array and is refused here too. 100 items with 1000
    // text units need 8 + 3200 + 2000 = 5208 bytes.
    if (raw.size() != qsizetype(sizeof(head)) + qsizetype(head[0]) * qsizetype(sizeof(PageItem)) + qsizetype(head[1]) * 2
        || int(head[0]) != m_count)
        throw ReportError(QStringLiteral("a page of the report cannot be read back"));
    QVector<PageItem> items(m_count);
    const char* p = raw.constData() + sizeof(head);
    p = takeField<quint8>(p, items, [](PageItem& it, quint8 v) { it.kind = DocItem::Kind(v); });
    p = takeField<quint8>(p, items, [](PageItem& it, quint8 v) { it.spare = v; });
    p = takeField<quint16>(p, items, [](PageItem& it, quint16 v) { it.look = v; });
    p = takeField<float>(p, items, [](PageItem& it, float v) { it.x = v; });
    p = takeField<float>(p, items, [](PageItem& it, float v) { it.y = v; });
    p = takeField<float>(p, items, [](PageItem& it, float v) { it.w = v; });
    p = takeField<float>(p, items, [](PageItem& it, float v) { it.h = v; });
    p = takeField<quint32>(p, items, [](PageItem& it, quint32 v) { it.a = v; });
    p = takeField<quint32>(p, items, [](PageItem& it, quint32 v) { it.b = v; });
    p = takeField<quint32>(p, items, [](PageItem& it, quint32 v) { it.c = v; });
    m_text = QString(reinterpret_cast<const QChar*>(p), qsizetype(head[1]));
    // Only after m_text is restored, since a longer text is appended to it.
    for (const ItemText& t : m_late)
        putText(items, m_text, qsizetype(t.item), t.text);
    // Set last: the number of items is what tells the other methods that the page is unpacked.
    m_items = std::move(items);
}

// Makes the unpacked form the only one. Unpacking has to come before clearing, or the content
// would be gone.
void Page::edit()
{
    unpackHere();
    m_packed.clear();
    m_count = 0;
    m_late.clear();
    m_marked.clear();
}

// The copy is unpacked and this page left as it is, so reading a long report holds one page at a
// time in full.
Page Page::unpacked() const
{
    Page copy = *this;
    copy.edit();
    return copy;
}

const QVector<QRectF>& Page::bars(const PageItem& it) const
{
    // The result is a reference, so a wrong kind or index needs an empty list that outlives the
    // call.
    static const QVector<QRectF> none;
    return it.kind == DocItem::Bars && it.a < quint32(m_bars.size()) ? m_bars[it.a] : none;
}

QImage Page::image(const PageItem& it) const
{
    return it.kind == DocItem::Image && it.a < quint32(m_images.size()) ? m_images[it.a] : QImage();
}

// ---------------------------------------------------------------- export rows

int DataTable::columnCount(int row) const
{
    if (row < 0 || row >= m_rowStart.size())
        return 0;
    // A row ends where the next begins, the last one at the end of the tags. With starts 0 and 3
    // and 5 tags, the rows have 3 and 2 columns; rows need not be equally long.
    const quint32 end = row + 1 < m_rowStart.size() ? m_rowStart[row + 1] : quint32(m_tags.size());
    return int(end - m_rowStart[row]);
}

QVariant DataTable::value(int row, int column) const
{
    if (column < 0 || column >= columnCount(row))
        return {};
    // Tags and cells run in step, so one index serves both. The tag says whether the cell is the
    // value itself or a place in m_texts or m_others.
    const qsizetype i = qsizetype(m_rowStart[row]) + column;
    const quint64 cell = m_cells[i];
    switch (m_tags[i]) {
    case Number: return std::bit_cast<double>(cell);
    case Day: return QDate::fromJulianDay(qint64(cell));
    case Boolean: return cell != 0;
    case Text: return m_texts[qsizetype(cell)];
    case Other: return m_others[qsizetype(cell)];
    default: return {};
    }
}

QVariantList DataTable::row(int row) const
{
    QVariantList out;
    const int n = columnCount(row);
    out.reserve(n);
    for (int c = 0; c < n; ++c)
        out << value(row, c);
    return out;
}

void DataTable::appendRow(const QVariantList& values)
{
    // Noted before the values are added; an empty list still makes a row, with no columns.
    m_rowStart.append(quint32(m_tags.size()));
    for (const QVariant& v : values) {
        // A null takes a tag and a cell as well, or the columns after it would shift.
        if (!v.isValid() || v.isNull()) {
            m_tags.append(Null);
            m_cells.append(0);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Double:
            m_tags.append(Number);
            m_cells.append(std::bit_cast<quint64>(v.toDouble()));
            continue;
        case QMetaType::QDate:
            m_tags.append(Day);
            m_cells.append(quint64(v.toDate().toJulianDay()));
            continue;
        case QMetaType::Bool:
            m_tags.append(Boolean);
            m_cells.append(v.toBool() ? 1 : 0);
            continue;
        case QMetaType::QString: {
            const QString& text = *static_cast<const QString*>(v.constData());
            // Equal texts are stored once: "Open", "Closed", "Open" give the cells 0, 1, 0 and two
            // stored texts.
            auto at = m_textIndex.constFind(text);
            if (at == m_textIndex.constEnd()) {
                at = m_textIndex.insert(text, quint32(m_texts.size()));
                m_texts.append(text);
            }
            m_tags.append(Text);
            m_cells.append(*at);
            continue;
        }
        default:
            // Other types, integers among them, are kept as whole variants and so come back with
            // their own type.
            m_tags.append(Other);
            m_cells.append(quint64(m_others.size()));
            m_others.append(v);
        }
    }
}

void DataTable::squeeze()
{
    m_rowStart.squeeze();
    m_tags.squeeze();
    m_cells.squeeze();
    m_texts.squeeze();
    // The index serves appendRow() only. Rows added afterwards store a known text a second time,
    // but existing cells still point to the right one.
    m_textIndex = {};
    m_others.squeeze();
}

// ---------------------------------------------------------------- document

QSizeF Document::pageSize() const
{
    // The whole sheet including its margins, in points, the unit of the items' positions.
    return layout.fullRect(QPageLayout::Point).size();
}

int Document::lookIndex(const TextLook& look)
{
    // Searched from the end, where the looks added last are found soonest.
    for (int i = int(looks.size()) - 1; i >= 0; --i)
        if (looks[i] == look)
            return i;
    // An item keeps its look in 16 bits, so 65535 is the last usable index. Looks already listed
    // are still found when the list is full.
    if (looks.size() > 0xffff)
        throw ReportError(QStringLiteral("the report uses more than 65,536 kinds of text"));
    looks.append(look);
    return int(looks.size()) - 1;
}

// Draws in points, so the caller scales the painter to the device beforehand, as pageImage() does.
// The painter's state is saved and restored around the drawing.
void Document::paintPage(QPainter& p, int index) const
{
    if (index < 0 || index >= pages.size())
        return;
    const Page page = pages[index].unpacked();
    p.save();
    const double dpi = p.device() ? p.device()->logicalDpiY() : 72.0;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Most texts share the font and colour of the one before: the font and
    // pen change only when they differ (setting them costs more than drawing).
    // Looks that differ only in colour or alignment share a font.
    QVector<int> fontOfLook(looks.size(), -1);
    // Gives the first look with the same font, so looks 0 and 4 with equal fonts both yield 0. The
    // answer is kept in fontOfLook, where -1 means not yet searched.
    const auto fontKey = [&](int look) {
        int& k = fontOfLook[look];
        if (k < 0) {
            const TextStyle& s = looks[look].style;
            k = look;
            for (int j = 0; j < look; ++j) {
                const TextStyle& o = looks[j].style;
                if (o.size == s.size && o.bold == s.bold && o.italic == s.italic && o.underline == s.underline
                    && o.family == s.family) {
                    k = j;
                    break;
                }
            }
        }
        return k;
    };
    int lastFont = -1;
    bool textPenSet = false;
    QRgb lastColor = 0;
    for (const PageItem& it : page.items()) {
        if (it.kind != DocItem::Text)
            textPenSet = false; // other items set their own pens
        switch (it.kind) {
        case DocItem::Text: {
            if (it.look >= looks.size())
                break;
            const TextLook& look = looks[it.look];
            const int key = fontKey(it.look);
            if (key != lastFont) {
                // Sizes are in points, one painter unit each, whatever the device.
                QFont f = fontOf(look.style);
                // Qt turns points into device units by the device's resolution, which this
                // cancels: 9 points at 96 dpi become 6.75, which Qt makes 9 units again. The
                // painter's scale then does the enlarging.
                f.setPointSizeF(f.pointSizeF() * 72.0 / dpi);
                p.setFont(f);
                lastFont = key;
            }
            if (!textPenSet || lastColor != look.color) {
                p.setPen(QColor::fromRgba(look.color));
                lastColor = look.color;
                textPenSet = true;
            }
            // fromRawData() draws from the page's own text without copying it; the local page
            // outlives the call.
            const QStringView t = page.text(it);
            p.drawText(it.rect(), look.flags, QString::fromRawData(t.data(), t.size()));
            break;
        }
        case DocItem::Line: {
            QPen pen(QColor::fromRgba(it.color()));
            pen.setWidthF(it.pen());
            p.setPen(pen);
            p.drawLine(QPointF(it.x, it.y), QPointF(double(it.x) + it.w, double(it.y) + it.h));
            break;
        }
        case DocItem::Fill:
            p.fillRect(it.rect(), QColor::fromRgba(it.color()));
            break;
        case DocItem::Frame: {
            // The fill goes first, since the outline lies half inside the rectangle and would be
            // partly covered.
            if (it.c)
                p.fillRect(it.rect(), QColor::fromRgba(it.c));
            QPen pen(QColor::fromRgba(it.color()));
            pen.setWidthF(it.pen());
            pen.setJoinStyle(Qt::MiterJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(it.rect());
            break;
        }
        case DocItem::Image: {
            const QImage img = page.image(it);
            if (img.isNull())
                break;
            // Fitted into the rectangle with its proportions kept, at the rectangle's top left.
            const QRectF r = it.rect();
            // A picture of 200 by 100 in a square of 50 is drawn 50 by 25, leaving the lower half
            // free.
            const QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(r.topLeft(), s), img);
            break;
        }
        case DocItem::Bars: {
            const QRectF r = it.rect();
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(it.color()));
            for (const QRectF& b : page.bars(it))
                p.drawRect(QRectF(r.left() + b.left() * r.width(), r.top() + b.top() * r.height(),
                                  b.width() * r.width(), b.height() * r.height()));
            p.setBrush(Qt::NoBrush);
            break;
        }
        }
    }
    p.restore();
}

QImage Document::pageImage(int index, double dpi) const
{
    const QSizeF pt = pageSize();
    const double scale = dpi / 72.0;
    // Rounded to the nearest pixel and at least one: 612 points at 150 dpi give 1275.
    QImage img(qMax(1, int(pt.width() * scale + 0.5)), qMax(1, int(pt.height() * scale + 0.5)), QImage::Format_RGB32);
    // The resolution has to be set before painting, because paintPage() reads it from the device
    // to size its fonts. 0.0254 is the length of an inch in metres.
    img.setDotsPerMeterX(int(dpi / 0.0254));
    img.setDotsPerMeterY(int(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(scale, scale);
    // An index outside the report draws nothing and leaves the page white.
    paintPage(p, index);
    p.end();
    return img;
}

DocItem Document::item(int pageIndex, int index) const
{
    if (pageIndex < 0 || pageIndex >= pages.size() || index < 0 || index >= pages[pageIndex].itemCount())
        return {};
    // The whole page is unpacked for one item; for a run of items, items() does so once.
    const Page page = pages[pageIndex].unpacked();
    return itemOf(page, page.items()[index]);
}

// The item must belong to the page given, for its positions refer to that page's lists. Only the
// fields its kind uses are filled; the others keep their defaults.
DocItem Document::itemOf(const Page& page, const PageItem& it) const
{
    DocItem d;
    d.kind = it.kind;
    d.rect = it.rect();
    switch (it.kind) {
    case DocItem::Text:
        d.text = page.text(it).toString();
        // With an unknown look the text is still returned, in the default style; paintPage()
        // leaves such a text out.
        if (it.look < looks.size()) {
            d.style = looks[it.look].style;
            d.color = looks[it.look].color;
            d.flags = looks[it.look].flags;
        }
        break;
    case DocItem::Line:
        d.pen = it.pen();
        d.color = it.color();
        break;
    case DocItem::Frame:
        d.pen = it.pen();
        d.color = it.color();
        d.fill = it.c;
        break;
    case DocItem::Fill:
        d.color = it.color();
        break;
    case DocItem::Bars:
        d.color = it.color();
        d.bars = page.bars(it);
        break;
    case DocItem::Image:
        d.image = page.image(it);
        break;
    }
    return d;
}

QList<DocItem> Document::items(int index) const
{
    QList<DocItem> out;
    if (index < 0 || index >= pages.size())
        return out;
    // Unpacked once for all items; each result holds its own text, so it does not depend on this
    // copy.
    const Page page = pages[index].unpacked();
    out.reserve(page.itemCount());
    for (const PageItem& it : page.items())
        out << itemOf(page, it);
    return out;
}

QStringList Document::pageTexts(int index) const
{
    QStringList out;
    if (index < 0 || index >= pages.size())
        return out;
    const Page page = pages[index].unpacked();
    // Pointers are sorted instead of items, which works because the page is not changed while they
    // are in use. Texts of length 0 are left out.
    QList<const PageItem*> texts;
    for (const PageItem& it : page.items())
        if (it.kind == DocItem::Text && it.b > 0)
            texts << &it;
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        if (qAbs(double(a->y) - double(b->y)) > 0.5)
            return a->y < b->y;
        return a->x < b->x;
    });
    for (const PageItem* it : texts)
        out << page.text(*it).toString();
    return out;
}

} // namespace reporting
