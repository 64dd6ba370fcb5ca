#pragma once
// The report-file format of the program (".rpt", text): what a file declares
// once it is read. docs/reports.md describes the format for report writers.
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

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
enum class Symbology { None, Code39, Code128 };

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
    bool hasDefault = false;
    QString defaultText;
};

// One element of a band: a line of text, a rule, a gap or a barcode.
struct BandItem {
    enum Kind { Text, Rule, Space, Barcode } kind = Text;
    QString text;               // template with {…} fields
    Align align = Align::Left;
    TextStyle style;
    bool sameLine = false;      // placed on the line of the item before it
    double x = -1;              // points from the left margin; -1 = the margin
    double width = -1;          // points; -1 = to the right margin
    double height = 0;          // Space: the gap; Rule: thickness; Barcode: bar height
    Symbology symbology = Symbology::None;
};

struct Band {
    QList<BandItem> items;
    int fromPage = 1;           // page header: the first page that shows it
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
};

struct Group {
    QString field;              // rows are grouped while this column keeps its value
    Band header;
    Band footer;
    QString treeLabel;          // template for the group tree; default "{field}"
    QString exportHeading;      // heading of the group's column in a spreadsheet; default the field
    QString totalLabel;         // label of the subtotal row; default "Subtotal"
    bool newPage = false;       // each group starts on a new page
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
    QList<Group> groups;
    QList<Column> columns;
    Band header;                // printed once, before the column headings
    Band footer;                // printed once, after the grand totals
    QString skipWhenNull;       // detail rows whose column is NULL print nothing
    QString grandTotalLabel;    // label of the grand-total row; default "Grand Total"
    QString emptyText;          // printed when the query returns no row
};

struct ReportDefinition {
    QString name;               // the file's base name
    QPageSize::PageSizeId paper = QPageSize::Letter;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{ 36, 36, 36, 36 }; // points: left, top, right, bottom
    TextStyle font{ QStringLiteral("DejaVu Sans"), 9, false, false, false };
    QString title;              // the title stored in the file
    QList<TableDecl> tables;
    QList<ParameterDecl> parameters;
    Band reportHeader;
    Band pageHeader;
    Band pageFooter;
    Band reportFooter;
    QList<Body> bodies;

    // Reads a report file; throws ReportError naming the line at fault.
    static ReportDefinition parse(const QString& text, const QString& name = {});
    static ReportDefinition load(const QString& path);
};

// A length with its unit ("0.5in", "12mm", "1cm", "36pt", "720tw", or points).
double parseLength(const QString& text, bool* ok = nullptr);

} // namespace reporting
