#pragma once
// A rendered report: pages of positioned text, rules and barcodes in points,
// the group tree, and the rows a spreadsheet export writes.
#include "reporting/reportfile.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVector>

class QPainter;

namespace reporting {

struct DocItem {
    enum Kind { Text, Line, Fill, Bars, Image, Frame } kind = Text;
    QRectF rect;                 // points from the page's top-left corner
    QString text;
    TextStyle style;             // resolved (family and size set)
    int flags = 0;               // Qt::Alignment | Qt::TextWordWrap
    double pen = 0.75;           // Line: thickness
    QRgb color = 0xff000000;
    QVector<QRectF> bars;        // Bars: dark modules, in fractions of rect (0..1)
    QImage image;                // Image: drawn into rect, keeping its proportions
                                 // Frame: a rectangle's outline of `pen`, filled with `fill` when set
    QRgb fill = 0;
};

struct Page {
    QList<DocItem> items;
};

struct TreeNode {
    QString label;
    int page = 0;                // 0-based page where the group starts
    QList<TreeNode> children;
};

// What an export writes: one table per printed body.
struct DataTable {
    QString name;
    QStringList headings;
    QList<ValueType> types;      // per column: Text, Number or Date
    QStringList formats;
    QVector<QVariantList> rows;  // numbers as double, dates as QDate/QDateTime
};

class Document {
public:
    QPageLayout layout;          // paper, orientation and margins
    QList<Page> pages;
    QList<TreeNode> tree;
    QList<DataTable> data;
    QStringList headerLines;     // the report header's texts, for the export
    QStringList warnings;        // what printed otherwise than asked (a barcode value that cannot be encoded)
    int bodiesPrinted = 0;       // bodies whose condition held

    QSizeF pageSize() const;     // points, as oriented
    int pageCount() const { return int(pages.size()); }
    // Paints one page with the page's corner at the painter's origin, one
    // painter unit being one point.
    void paintPage(QPainter& p, int index) const;
    // The page as a picture at the given resolution (viewer, previews, tests).
    QImage pageImage(int index, double dpi) const;
    // Every text of a page, top to bottom (tests, searches).
    QStringList pageTexts(int index) const;
};

// The font of a resolved style.
QFont fontOf(const TextStyle& style);

} // namespace reporting
