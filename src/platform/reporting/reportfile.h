#pragma once
// The report-file format of the program (".rpt", text): what a file declares
// once it is read. docs/reports.md describes the format for report writers.
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

#include "reporting/condition.h"

namespace reporting {

// A report that cannot be read, loaded, rendered, printed or exported; what()
// is the description shown to the user.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

enum class ValueType { Auto, Text, Number, Date, Boolean };
enum class Align { Left, Center, Right };
// Code 39 (extended: full ASCII) and Code 128 (automatic, or one code set).
enum class Symbology { None, Code39, Code128, Code39Extended, Code128A, Code128B, Code128C };

// Fonts and emphasis; zero or empty fields take the report's default.
struct TextStyle {
    QString family;
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// A declared table: the name the queries use and the stored location.
struct TableDecl {
    QString name;
    QString location;
};

struct ParameterDecl {
    QString name;
    ValueType type = ValueType::Text;
    bool list = false;           // a list of texts: {?Name} gives its values, {#Name} their count
    bool hasDefault = false;
    QString defaultText;
};

// The values of a list parameter handed over as one text: values separated by
// commas, each bare, in quotes ('1') or in doubled quotes (''1'', as the
// program's callers write them), a quote inside a quoted value doubled. An
// empty text is the empty list; a text that is no such list is one value,
// itself (so that it matches only what equals it, which no code does).
QStringList listValues(const QString& text);
// A list parameter's value as its values: a list as it is, a text read as above.
QStringList listValues(const QVariant& value);

// Sides of a cell border.
enum BorderSide { BorderTop = 1, BorderRight = 2, BorderBottom = 4, BorderLeft = 8, BorderAll = 15 };

// One element of a band: a line of text, a rule, a gap, a barcode, a box, a
// vertical line or a picture.
struct BandItem {
    enum Kind { Text, Rule, Space, Barcode, Box, VLine, Picture } kind = Text;
    QString text;               // template with {…} fields
    Align align = Align::Left;
    TextStyle style;
    bool sameLine = false;      // placed on the line of the item before it
    double x = -1;              // points from the band's left edge; -1 = the edge
    double y = -1;              // points from the band's top; -1 = stacked under the item before
    double width = -1;          // points; -1 = to the band's right edge
    double height = 0;          // Space: the gap; Rule: thickness; Barcode: bar height;
                                // Text: the cell's least height; Box, VLine, Picture: -1 = the band's height
    double thickness = 0.75;    // Box, VLine: the line's thickness
    Symbology symbology = Symbology::None;
    int borders = 0;            // Text: BorderSide flags drawn around the item's cell
    QRgb color = 0xff000000;    // Text: the colour of the text
    QRgb fill = 0;              // Box: the fill (0 = none)
    Predicate condition;        // printed only when it holds
    Predicate highlight;        // the highlight colour and emphasis when it holds
    QRgb highlightColor = 0xffc00000;
    bool highlightBold = false;
    QString file;               // Picture: a file of the program folder
    QString field;              // Picture: the column that holds the picture
    int line = 0;               // the line of the report file
};

struct Band {
    QList<BandItem> items;
    int fromPage = 1;           // page header: the first page that shows it
    double height = -1;         // a fixed height; -1 = as its items need
    bool grow = false;          // with a height: at least that high, more when the items need it
    bool isEmpty() const { return items.isEmpty(); }
};

// A detail column: heading, the query column it shows and how.
struct Column {
    QString heading;
    QString field;
    double width = 72;          // points
    Align align = Align::Left;
    QString format;             // "#,##0.00", "mm/dd/yyyy", ...
    ValueType type = ValueType::Auto;
    QString total;              // "", "sum" or "count": subtotals and grand totals
    Symbology barcode = Symbology::None;
    double barcodeHeight = 24;  // points
    bool hidden = false;        // not printed; exported with the other columns
    Predicate condition;        // on parameters: whether the column prints; on fields: whether a cell does
    Predicate highlight;        // the highlight colour and emphasis of a cell when it holds
    QRgb highlightColor = 0xffc00000;
    bool highlightBold = false;
    QString running;            // "sum": the total of the field down to the row
    int repeat = -1;            // the column set it belongs to (Body::repeats); -1 = none
};

// A set of columns written once and printed for n = 1..count, e.g. year columns.
struct ColumnSet {
    QString variable;           // the name of the counter's value in templates ("Year")
    QString count;              // a number, ?Parameter, a master field, or "auto" (as the query returns)
    QString start;              // the first value of the variable: number, ?Parameter or master field; default 1
    int line = 0;
};

// Where a body's or the master's rows come from: a query, rows the program
// hands the report by name before it renders, or the result of a server
// procedure called with the report's values.
struct DataSource {
    QString sql;                // with {Table}, {?Parameter} and {@MasterField} references
    QString rows;               // the name of program-supplied rows
    QString procedure;          // the name of a registered server procedure
    QStringList arguments;      // its arguments in order: ?Parameter, @MasterField or a text
    QStringList sortFields;     // a procedure's rows put in this order (stable), by=Field,Field
    int line = 0;               // the line of the query (or rows, procedure) statement
    bool isSet() const { return !sql.trimmed().isEmpty() || !rows.isEmpty() || !procedure.isEmpty(); }
};

// Labels laid out across and down a sheet; the body's record band is one label.
struct LabelSheet {
    int across = 1;
    int down = 1;
    double width = 0;           // points
    double height = 0;
    double gapX = 0;
    double gapY = 0;
    QString start;              // the first label used on the first sheet: number or ?Parameter
    bool isSet() const { return width > 0; }
};

// The master row: one row whose fields every band shows; with `each`, one
// document per row of the master query, the bodies printed for each.
struct Master {
    DataSource source;
    bool each = false;
    bool restartPages = false;  // {Page} and {Pages} count within each document
    bool isSet() const { return source.isSet(); }
};

struct Group {
    QString field;              // rows are grouped while this column keeps its value
    Band header;
    Band footer;
    QString treeLabel;          // template for the group tree; default "{field}"
    QString exportHeading;      // heading of the group's column in a spreadsheet; default the field
    QString totalLabel;         // label of the subtotal row; default "Subtotal"
    bool newPage = false;       // each group starts on a new page
    Predicate subtotal;         // whether the group gets a subtotal row (unset: it does)
    bool noSubtotal = false;    // subtotal=no
    Predicate condition;        // header, footer and subtotal print only when it holds
};

// A condition on one parameter that decides whether a body is printed.
struct Condition {
    QString parameter;          // empty: always
    QString op;                 // "=", "<>", "in"
    QStringList values;
};

// One query with its groups, columns and totals.
struct Body {
    QString name;
    Condition when;
    QString sql;                // with {Table} and {?Parameter} references
    DataSource source;          // sql above, or program-supplied rows
    QList<Group> groups;
    QList<Column> columns;
    QList<ColumnSet> repeats;
    Band record;                // a free-form band printed for each row
    LabelSheet labels;
    bool grid = false;          // cell borders around every heading, cell and total
    bool pageTotals = false;    // a total row at the foot of every page of the body
    QString pageTotalLabel;
    bool carryForward = false;  // totals carried to the foot of a page and brought to the next
    QString carriedLabel;
    QString broughtLabel;
    Band header;                // printed once, before the column headings
    Band footer;                // printed once, after the grand totals
    QString skipWhenNull;       // detail rows whose column is NULL print nothing
    QString grandTotalLabel;    // label of the grand-total row; default "Grand Total"
    QString emptyText;          // printed when the query returns no row
    double wrapIndent = 0;      // points: where the lines of columns that do not fit start, under the row
};

struct ReportDefinition {
    QString name;               // the file's base name
    QPageSize::PageSizeId paper = QPageSize::Letter;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF paperSize;           // points, as given (label paper); empty = `paper` above
    QMarginsF margins{ 36, 36, 36, 36 }; // points: left, top, right, bottom
    TextStyle font{ QStringLiteral("DejaVu Sans"), 9, false, false, false };
    QString title;              // the title stored in the file
    QList<TableDecl> tables;
    QList<ParameterDecl> parameters;
    Band reportHeader;
    Band pageHeader;
    Band pageFooter;
    Band reportFooter;
    Band bottom;                // at the foot of the last page (of each document)
    Master master;
    QList<Body> bodies;
    QString file;               // the file it was read from

    // Reads a report file; throws ReportError naming the line at fault.
    static ReportDefinition parse(const QString& text, const QString& name = {});
    static ReportDefinition load(const QString& path);
};

// The largest report file the program reads.
constexpr qint64 kMaxReportFileSize = 4 << 20;

// A length with its unit ("0.5in", "12mm", "1cm", "36pt", "720tw", or points).
double parseLength(const QString& text, bool* ok = nullptr);

} // namespace reporting
