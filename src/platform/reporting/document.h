#pragma once
// A rendered report: pages of positioned text, rules and barcodes in points,
// the group tree, and the rows a spreadsheet export writes.
//
// A long list prints millions of items, so a page keeps them compact: an item
// is 32 bytes of geometry (single precision points) and a few indices; its
// text lies in the page's one text buffer, its font, colour and alignment in
// the document's table of text looks, and the bars of a barcode and the
// pictures in side tables of the page. DocItem is the item as a reader sees
// it, made on request (tests, searches); painting reads the compact form.
#include "reporting/reportfile.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <functional>

class QPainter;

namespace reporting {

// How a text is drawn: its resolved style (family and size set), colour and
// Qt alignment and wrap flags. A document keeps each look once.
struct TextLook {
    TextStyle style;
    QRgb color = 0xff000000;
    int flags = 0;               // Qt::Alignment | Qt::TextWordWrap / Qt::TextWrapAnywhere
    bool operator==(const TextLook& o) const
    {
        return color == o.color && flags == o.flags && style.size == o.style.size && style.bold == o.style.bold
            && style.italic == o.style.italic && style.underline == o.style.underline && style.family == o.style.family;
    }
};

// One item of a page, whole: what tests and searches read.
struct DocItem {
    enum Kind : quint8 { Text, Line, Fill, Bars, Image, Frame };
    Kind kind = Text;
    QRectF rect;                 // points from the page's top-left corner
    QString text;
    TextStyle style;             // resolved (family and size set)
    int flags = 0;               // Qt::Alignment | Qt::TextWordWrap
    double pen = 0.75;           // Line, Frame: thickness
    QRgb color = 0xff000000;
    QVector<QRectF> bars;        // Bars: dark modules, in fractions of rect (0..1)
    QImage image;                // Image: drawn into rect, keeping its proportions
                                 // Frame: a rectangle's outline of `pen`, filled with `fill` when set
    QRgb fill = 0;
};

// An item as a page stores it.
struct PageItem {
    DocItem::Kind kind = DocItem::Text;
    quint8 spare = 0;
    quint16 look = 0;            // Text: index into Document::looks
    float x = 0, y = 0, w = 0, h = 0;
    quint32 a = 0;               // Text: offset into the page's text; Bars, Image: side-table index; Line, Frame: pen
    quint32 b = 0;               // Text: length; others: colour
    quint32 c = 0;               // Frame: fill colour

    QRectF rect() const { return QRectF(x, y, w, h); }
    double pen() const;
    QRgb color() const { return b; }
};
static_assert(sizeof(PageItem) == 32, "a page item stays 32 bytes");

// A page a document holds is packed: its items and texts deflated into one
// buffer (a few KB where they took 25), unpacked() when the page is painted,
// printed, exported or read. A packed page still answers every call: its
// items are then unpacked into the page itself and kept until it is packed
// again, so readers of many pages take unpacked() copies instead. A packed
// page takes new texts for its items without being unpacked and deflated
// again (the number of pages, known once the last page is laid out): they
// are kept beside the packed form and put in place when it is unpacked.
class Page {
public:
    const QVector<PageItem>& items() const { unpackHere(); return m_items; }
    int itemCount() const { return m_packed.isEmpty() ? int(m_items.size()) : m_count; }
    bool isEmpty() const { return itemCount() == 0; }
    // A text item's text (a view into the page, valid while the page lives
    // and is not packed).
    QStringView text(const PageItem& it) const
    {
        unpackHere();
        return it.kind == DocItem::Text ? QStringView(m_text).mid(it.a, it.b) : QStringView();
    }
    const QVector<QRectF>& bars(const PageItem& it) const;
    QImage image(const PageItem& it) const;

    void addText(const QRectF& r, QStringView text, int look);
    void addLine(const QRectF& r, double pen, QRgb color);
    void addFill(const QRectF& r, QRgb color);
    void addFrame(const QRectF& r, double pen, QRgb color, QRgb fill);
    void addBars(const QRectF& r, const QVector<QRectF>& bars, QRgb color);
    void addImage(const QRectF& r, const QImage& image);
    // Gives text item `index` another text.
    void setText(int index, QStringView text);
    // The text items from `fromItem` on that show pagesMark() show `pages`
    // in its place; a packed page stays packed.
    void fillPagesMark(const QString& pages, int fromItem);
    // Frees what the page reserved for growth.
    void squeeze();
    // Keeps the page packed (a change unpacks it again).
    void pack();
    bool isPacked() const { return !m_packed.isEmpty(); }
    // The page with its items and texts at hand: a copy, itself when not packed.
    Page unpacked() const;

private:
    PageItem& add(DocItem::Kind kind, const QRectF& r);
    void unpackHere() const;
    void edit();                 // before a change: the packed form no longer holds
    mutable QVector<PageItem> m_items;
    mutable QString m_text;
    QByteArray m_packed;         // when set, what m_items and m_text hold (they may be empty)
    int m_count = 0;             // items in m_packed
    struct ItemText {
        quint32 item = 0;
        QString text;
    };
    // While packed: the texts given to items after packing (put in place
    // when unpacked), and the texts that show pagesMark(), as they stand.
    QVector<ItemText> m_late;
    QVector<ItemText> m_marked;
    QVector<QVector<QRectF>> m_bars;
    QVector<QImage> m_images;
};

struct TreeNode {
    QString label;
    int page = 0;                // 0-based page where the group starts
    QList<TreeNode> children;
};

// A column of values that grows in blocks of a fixed size: nothing already
// in it is moved or copied as it grows, and it never keeps more than part of
// one block to spare. A copy shares the blocks until either is changed.
template <typename T> class Blocks {
public:
    static constexpr qsizetype kBlock = 8192;
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const T& operator[](qsizetype i) const { return m_blocks[i / kBlock][i % kBlock]; }
    void append(const T& v)
    {
        if (m_blocks.isEmpty() || m_blocks.last().size() == kBlock)
            m_blocks.append(QVector<T>());
        QVector<T>& last = m_blocks.last();
        if (last.size() == last.capacity()) // the first block grows to a block; the others start as one
            last.reserve(m_blocks.size() > 1 ? kBlock : std::min(kBlock, std::max<qsizetype>(16, last.size() * 2)));
        last.append(v);
        ++m_size;
    }
    // Frees the room the last block keeps to spare.
    void squeeze()
    {
        if (!m_blocks.isEmpty())
            m_blocks.last().squeeze();
        m_blocks.squeeze();
    }

private:
    QVector<QVector<T>> m_blocks;
    qsizetype m_size = 0;
};

// What an export writes: one table per printed body. Values are numbers as
// double, dates as QDate/QDateTime, texts, booleans or none; the rows are
// held compactly (a tag and eight bytes a value, each text once), read back
// as variants.
class DataTable {
public:
    QString name;
    QStringList headings;
    QList<ValueType> types;      // per column: Text, Number or Date
    QStringList formats;

    int rowCount() const { return int(m_rowStart.size()); }
    bool isEmpty() const { return m_rowStart.isEmpty(); }
    int columnCount(int row) const;
    QVariant value(int row, int column) const;
    QVariantList row(int row) const;
    void appendRow(const QVariantList& values);
    // Frees the room kept for more rows (a table done with).
    void squeeze();

private:
    enum Tag : quint8 { Null, Number, Day, Boolean, Text, Other };
    Blocks<quint32> m_rowStart;
    Blocks<quint8> m_tags;
    Blocks<quint64> m_cells;     // Number: the double's bits; Day: the Julian day; Boolean: 0/1; Text, Other: index
    Blocks<QString> m_texts;     // each text once
    QHash<QString, quint32> m_textIndex; // while rows are added (squeeze lets it go)
    QVector<QVariant> m_others;  // date-times, anything else
};

class Document {
public:
    QPageLayout layout;          // paper, orientation and margins
    QList<Page> pages;
    QVector<TextLook> looks;     // what text items draw with
    QList<TreeNode> tree;
    QList<DataTable> data;
    QStringList headerLines;     // the report header's texts, for the export
    QStringList warnings;        // what printed otherwise than asked (a barcode value that cannot be encoded)
    int bodiesPrinted = 0;       // bodies whose condition held

    QSizeF pageSize() const;     // points, as oriented
    int pageCount() const { return int(pages.size()); }
    // The index of the look in `looks`, added when new.
    int lookIndex(const TextLook& look);
    // Paints one page with the page's corner at the painter's origin, one
    // painter unit being one point.
    void paintPage(QPainter& p, int index) const;
    // The page as a picture at the given resolution (viewer, previews, tests).
    QImage pageImage(int index, double dpi) const;
    // Every text of a page, top to bottom (tests, searches).
    QStringList pageTexts(int index) const;
    // The items of a page, whole, in drawing order.
    QList<DocItem> items(int index) const;
    DocItem item(int page, int index) const;

private:
    DocItem itemOf(const Page& page, const PageItem& it) const;
};

// Takes a render's pages as they are finished, so that a long report never
// holds its whole document (a PDF file written page by page). A page's texts
// may still show pagesMark(): the number of pages is known at finish().
class PageSink {
public:
    virtual ~PageSink() = default;
    // Before the first page: the paper, orientation and margins.
    virtual void startDocument(const QPageLayout& layout) = 0;
    // The next page, whole but for the number of pages; `looks` are what its
    // texts index (they grow as the render goes on).
    virtual void addPage(const Page& page, const QVector<TextLook>& looks) = 0;
    // After the last page: `pagesOf` gives the number of pages that page
    // (0-based) counts in (its document's, when each master row restarts them).
    virtual void finish(const std::function<int(int page)>& pagesOf) = 0;
};

// The font of a resolved style.
QFont fontOf(const TextStyle& style);

// What a text shows in place of the number of pages until the pages are counted.
const QString& pagesMark();

} // namespace reporting
