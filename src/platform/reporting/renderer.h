#pragma once
// The renderer's own pieces, shared by the files that lay a report out
// (render_*.cpp): the text measures and value formats, and the class that
// walks a report's bands. Nothing outside the report engine includes it.
#include "reporting/render.h"
#include "reporting/reader.h"

#include "db/cursor.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QRegularExpression>
#include <array>

namespace reporting::detail {

inline const QString& kPagesMark = pagesMark();
constexpr double kCellPad = 2.5;     // points left and right of a cell's text
constexpr double kRowPad = 1.5;      // points above and below a row
constexpr QRgb kHeadingFill = 0xffe4e4e4;
constexpr QRgb kRuleColor = 0xff404040;
constexpr QRgb kBlack = 0xff000000;
constexpr double kMinModule = 0.48;     // points: the narrowest bar a scanner reads well (6.7 mil: two dots of a 300-dpi printer)
constexpr int kMaxRepeat = 200;

// The metrics of a style, made once: they keep the font's engine loaded, so
// that a long report does not load its fonts again and again.
const QFontMetricsF& metricsOf(const TextStyle& st);
// The style's font, size and emphasis as one text (a key of measures).
QString styleKey(const TextStyle& st);
int qtAlign(Align a);
// Word wrap, and a break inside a word that is wider than the space.
int wrapFlags(const QFontMetricsF& fm, const QString& text, double width);

// The advances of the printable ASCII characters in a style, measured once:
// an ASCII text whose summed advances, with room for kerning, stay inside a
// width surely fits on one line without being shaped (long lists measure a
// great many short cells).
using AsciiAdvances = std::array<double, 128>;
const AsciiAdvances& asciiAdvances(const TextStyle& st);
// The height of a text in the width, and its wrap flags; a text that fits on
// one line is not laid out at all.
double textBlockHeight(const QFontMetricsF& fm, const QString& text, double width, int* wrap,
                       const AsciiAdvances* adv = nullptr);

bool isNumberFormat(const QString& f);
bool isDateFormat(const QString& f);
// A column's type, or where it has none the one its format gives (a number
// or date pattern); Auto when neither says (the value's own type decides).
ValueType shownType(ValueType type, const QString& format);
QDateTime asDateTime(const QVariant& v);
bool asNumber(const QVariant& v, double* out);

// The texts of one column's values, as displayValue makes them for the
// column's type and format; each distinct amount or day is formatted once
// (a long list repeats its costs, dates and zeros).
// A pattern of a fixed number of decimals, with or without thousands
// ("#,##0.00", "0.00", "#,##0", "0"): amounts written by ui::moneyText
// without vb::Format reading the pattern each time.
struct FixedPattern {
    int decimals = -1;          // -1: not such a pattern
    bool grouping = false;
    static FixedPattern of(const QString& format);
    bool isSet() const { return decimals >= 0; }
    // The amount's text; a null QString where vb::Format must write it.
    QString text(double d) const;
};

class ColumnText {
public:
    ColumnText() = default;
    ColumnText(ValueType type, QString format)
        : m_type(type), m_format(std::move(format)), m_fixed(FixedPattern::of(m_format)) {}
    QString operator()(const QVariant& v);

private:
    ValueType m_type = ValueType::Auto;
    QString m_format;
    FixedPattern m_fixed;
    QHash<quint64, QString> m_texts;
    QString remembered(quint64 key, const QDateTime* dt, double d);
};

// The totals of a column's values over a run of rows, as a total shows them:
// its values that are not NULL, and those that are numbers.
struct Tally {
    int count = 0;
    int numbers = 0;
    double sum = 0, min = 0, max = 0;
    QSet<QString> distinct;
    void add(const QVariant& v, bool numbersToo, bool distinctToo);
    QVariant result(const QString& fn) const;
};
// The type a value of a row or a master field is bound as.
ValueType typeOfValue(const QVariant& v);

// The declared parameter of that name (any case); -1 when there is none.
int parameterIndex(const ReportDefinition& def, const QString& name);
// 1st, 2nd, 3rd, 4th, ... 11th, 12th, 13th, ... 21st.
QString ordinal(int n);
// The rows sources registered with the engine, by name (lower case).
QHash<QString, RowsSource>& rowsSources();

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

class Renderer {
public:
    Renderer(const ReportDefinition& def, const RenderInput& in, db::Connection& conn, const ProgressFn& progress,
             PageSink* sink = nullptr);
    Renderer(const Renderer&) = delete;
    Document run();

private:
    const ReportDefinition& m_def;
    const RenderInput& m_in;
    db::Connection& m_conn;
    const ProgressFn& m_progress;
    Document m_doc;
    PageSink* m_sink = nullptr;          // takes each finished page; the document then keeps only the current one
    int m_pageCount = 0;                 // pages started
    QDateTime m_printTime;
    double m_pageW = 0, m_pageH = 0, m_left = 0, m_contentW = 0;
    double m_pageHeaderH = 0, m_pageFooterH = 0, m_bottom = 0;
    double m_y = 0;
    double m_frameX = 0, m_frameW = 0;   // the band's left edge and width (the label's on a label sheet)
    double m_reserve = 0;                // room kept at the foot of a page for page totals

    // The master row.
    db::Recordset m_master;
    QHash<QString, int> m_masterCol;
    int m_masterRow = -1;

    // Documents and their pages.
    int m_docIndex = 0;
    QVector<int> m_docFirstPage;         // first page of each document
    QVector<int> m_pageDoc;              // document of each page
    QVector<int> m_bandsFrom;            // held pages: the first item of each page's page bands
    int m_pageIndexForBands = -1;

    // The body being printed.
    const Body* m_body = nullptr;
    QList<Column> m_cols;                // its columns, repeats made, conditions on parameters applied
    QStringList m_headings;              // their headings, templates expanded
    QVector<double> m_colX;              // per printed column: its left edge
    QVector<int> m_colLine;              // per printed column: its line under the row (0 = the row's own)
    int m_colLines = 1;
    // The body's rows. Where they are the renderer's own (not rows the
    // program handed over and keeps), each row is released once nothing
    // can show it again: rows before m_kept are gone, and the totals from
    // the body's first row carry them (m_bodyTally, m_running).
    // Rows a maker makes (db::Recordset::madeOnRead) are made here as they
    // are first read, from m_source, and the maker frees them as they go.
    QStringList m_colNames;
    mutable QVector<QVariantList> m_rows;
    // The snapshot read the body's rows are drawn from while it prints
    // (its maker reads on); ended when the body is released, after m_source.
    std::unique_ptr<db::SnapshotRead> m_bodyRead;
    db::Recordset m_source;
    bool m_mayRelease = false;
    int m_kept = 0;                      // the first row still held
    QVector<Tally> m_bodyTally;          // per query column: its totals over rows [0, m_kept)
    QVector<bool> m_tallied;             // per query column: whether a total may ask for it
    QSet<QString> m_totalled;            // the fields the report's templates total (lower case)
    bool m_countsDistinct = false;       // whether a template counts distinct values
    QHash<QString, int> m_col;           // lower-case column name -> index
    // Each name as a template or column spells it -> the index m_col gives
    // (-1: none): a column is found by name once per spelling, not per cell.
    mutable QHash<QString, int> m_colAsSpelt;
    int m_row = -1;                      // row whose fields templates show
    bool m_headingsOnPage = false;       // column headings printed on the current page
    bool m_showHeadings = false;
    bool m_inDetail = false;             // between the first and the last row of a body
    int m_lastRowDone = -1;              // the last row printed
    int m_pageFirstRow = 0;              // the first row on the current page
    int m_labelNext = -1;                // the next label position on the sheet
    // A running total (m_cols index): the sum of its field down to row `upTo`.
    struct RunningSum {
        int field = -1;
        int upTo = -1;
        double sum = 0;
    };
    mutable QHash<int, RunningSum> m_running;
    // The running total brought down to `row` (never back up).
    double runningTo(RunningSum& run, int row) const;
    int m_aggFrom = 0, m_aggTo = 0;
    QHash<QString, QImage> m_pictures;
    QueryReader m_reader;
    // Whether a text shows {Pages}, which is filled in when the pages are counted.
    mutable bool m_pagesMarked = false;
    mutable bool m_pagesMarkedInBody = false;
    bool m_inPageBand = false;           // laying out or measuring a page header or footer
    bool m_layout = true;                // laying out pages, not only the export's tables
    // The look of each kind of cell text (the report's font): flags, emphasis and colour -> look.
    QHash<quint64, int> m_cellLooks;
    // The headings' line heights of the body, measured once.
    mutable QVector<double> m_headingLineH;
    QVector<int> m_cellField;            // per column (m_cols index): its query column
    QList<int> m_printedIdx;             // the printed columns (m_cols indexes)
    mutable QVector<ColumnText> m_cellText; // per column (m_cols index): its values' texts (shownType)
    // The cells' style (the report's font), its metrics and advances, once per body.
    TextStyle m_cellStyle;
    QFontMetricsF m_cellFm{ QFont() };
    AsciiAdvances m_cellAdv{};
    QVector<QPair<double, int>> m_headingWrap; // per column (m_cols index): the width its heading's wrap flags were measured for (-1: not yet), the flags

    // ------------------------------------------------------------ data
    QString fileLabel() const;
    db::Recordset fetch(const DataSource& src, const QString& what, bool underMaster);
    db::Recordset computedRows(const RowsSource& source, const QString& what, bool underMaster);

    // A procedure source: its arguments are the report's parameter values
    // (?Name), master fields (@Name) or texts, in order; it runs read-only on
    // the caller's connection, as the program's own calls of it do.
    db::Recordset callProcedure(const DataSource& src, const QString& what, bool underMaster);

    // The query in a read-only transaction: a report never changes the data.
    db::Recordset readOnly(const BoundQuery& q) { return m_reader.query(q.sql, q.values); }

    // ------------------------------------------------------------ pages
    int pageNumberOf(int index) const;
    int pagesOf(int index) const;
    int currentPageIndex() const { return m_pageIndexForBands >= 0 ? m_pageIndexForBands : m_pageCount - 1; }
    double pageTop(int pageIndex) const;
    int pageHeaderFrom() const { return m_def.pageHeader.isEmpty() ? 1 << 30 : m_def.pageHeader.fromPage; }
    double limit() const { return m_bottom - m_reserve; }
    void startPage();
    // Lays out the page bands of page `index`, {Pages} still marked; without
    // a sink the page is packed.
    void finishPage(int index, Page& page);
    // Finishes the current page: handed to the sink and dropped, or held packed.
    void closePage();
    void newPage();
    Page& page() { return m_doc.pages.last(); }
    bool atPageTop() const;
    void ensureRoom(double h);

    // The bottom band: at the foot of the document's last page, above the page footer.
    void placeBottom();
    void finishPages();

    // ------------------------------------------------------------ templates
    TextStyle resolve(const TextStyle& st) const;
    int lookOf(const TextStyle& st, QRgb color, int flags) { return m_doc.lookIndex(TextLook{ st, color, flags }); }

    // The look of a cell's text: the report's font, bold where the cell is
    // highlighted so, its colour and flags. Made once per kind of cell.
    int cellLook(const TextStyle& st, QRgb color, bool bold, int flags);
    int columnIndex(const QString& name) const;

    // The value of a held row's query column; an error for a row already released.
    const QVariant& valueAt(int row, int column) const;
    // A held row's values, made first where its maker has not made them yet.
    const QVariantList& rowValues(int row) const;
    // The rows from `from` on are held; those before are released, their
    // values first added to the body's totals and running totals.
    void releaseRowsBefore(int from);
    // The query's column of that name; an error naming the field when there is none.
    int queryColumn(const QString& name, const char* use) const;

    // A field of the body's row, else of the master row; an error when neither has it.
    QVariant fieldValue(const QString& name, int row) const;
    QVariant lookup(const QString& name, bool parameter) const;
    bool holds(const Predicate& p) const;
    bool itemShown(const BandItem& it) const { return holds(it.condition); }
    const Column* columnFor(const QString& field) const;
    QVariant aggregate(const QString& fn, const QString& field) const;
    QString parameterText(const QString& name, const QString& format) const;
    QString expand(const QString& tpl) const;

    // ------------------------------------------------------------ bands
    double itemX(const BandItem& it) const { return m_frameX + (it.x >= 0 ? it.x : 0); }
    double itemW(const BandItem& it) const;
    void addBorders(Page* out, const QRectF& r, int sides, double pen = 0.5) const;

    // A picture of the program folder, read once per render.
    QImage pictureFile(const QString& name, int line);
    QImage pictureOf(const BandItem& it);
    void warnOnce(const QString& w);

    // A barcode in the box (x, top, w, h); a value that cannot be encoded prints
    // as its text with a mark, and is listed among the warnings.
    double placeBarcode(const QString& code, Symbology sym, double x, double top, double w, double h, Align align,
                        bool withText, Page* out, int line);

    struct Laid {
        const BandItem* item;
        QString text;
        double x, w;
    };

    // Lays the band out from y; returns its height. Items go to `out` when given.
    double layoutBand(const Band& band, double y, Page* out);

    // Measures of band texts, kept for the render: the page bands lay out
    // the same texts on every page. The key holds the style and the text.
    struct Measured {
        int wrap;
        double height;
    };
    QHash<QString, Measured> m_measured;
    QHash<QString, double> m_advances;
    double advanceOf(const TextStyle& st, const QFontMetricsF& fm, const QString& text);
    int bandWrapFlags(const TextStyle& st, const QFontMetricsF& fm, const QString& text, double width);

    // Items on one line share it: a right-aligned text takes the room its
    // text needs at the right, a left text the room up to it.
    void sideBySide(QList<Laid>& line);

    // One item at `top`; returns its height. `fill` >= 0: the height it is
    // stretched to (items as high as the band); else such items are deferred.
    double layoutItem(const Laid& l, double top, double fill, Page* out, QList<std::pair<Laid, double>>* deferred);
    double layoutText(const Laid& l, double top, double fill, Page* out, QList<std::pair<Laid, double>>* deferred);
    double layoutPicture(const Laid& l, double top, double fill, Page* out);
    double measureBand(const Band& band);
    void emitBand(const Band& band);

    // A band that must not be split: on a new page when it does not fit.
    void placeBand(const Band& band, double extraBelow = 0);

    // ------------------------------------------------------------ columns
    // The printed columns of the body and their left edges.
    const QList<int>& printedIdx() const { return m_printedIdx; }
    bool nonePrinted() const { return m_printedIdx.isEmpty(); }
    void findPrinted();
    // Columns that do not fit the page's width wrap under the row: a new
    // line of columns starts at the body's wrap indent. Headings, rows and
    // totals are laid out line by line.
    void placeColumns();
    int lineOf(int printedIndex) const { return m_colLine.value(printedIndex); }
    double columnsRight() const;
    // The tops of the lines from their heights; the last entry is the total.
    static QVector<double> lineTops(const QVector<double>& heights);
    TextStyle headingStyle() const;

    // The height of each line of headings.
    QVector<double> headingLineHeights() const;
    double headingsHeight() const;
    void emitHeadings();
    // The value of column i in the row: `scratch` holds a running total.
    const QVariant& cellValue(int colIndex, int row, QVariant& scratch) const;
    QVariant cellValue(int colIndex, int row) const { QVariant v; return cellValue(colIndex, row, v); }
    // The text of column i's value, by the type its format gives.
    QString cellText(int i, const QVariant& v) const { return m_cellText[i](v); }
    bool cellShown(const Column& c) const { return !c.condition.readsFields() || holds(c.condition); }

    // The texts of a row's printed cells, their wrap flags and the row's
    // height, made once per row.
    struct RowCells {
        int row = -1;
        const Body* body = nullptr;
        QList<QString> texts;
        QVector<int> wrap;
        QVector<double> lineTop;   // per line of columns, from the row's top
        QVector<double> lineHeight;
        double height = 0;
    };
    mutable RowCells m_cells;
    const RowCells& rowCells(int row) const;
    double columnsRowHeight(int row) const;

    // The height a row takes: its cells, then its record band.
    double detailHeight(int row);
    void emitRow(int row);
    void emitRecord(int row);

    // One label of a label sheet.
    void placeLabel(int row);

    // A number of the file, a ?Parameter's value or a master field's.
    int wholeNumber(const QString& what, const QString& use) const;
    bool hasTotals() const;

    // The label of a total row stands left of the first column that totals.
    double totalsLabelWidth() const;

    // The height of a total row; a label wider than its room wraps.
    // The heights of the lines of a total row (down to the last line with a
    // total); a label wider than its room wraps. The last line takes one
    // point more.
    QVector<double> totalLineHeights(const QString& label) const;
    double totalsHeight(const QString& label = {}) const;

    // A row of subtotals or grand totals under the columns that total, over rows [from, to).
    void emitTotals(const QString& label, int from, int to, bool checkRoom = true);

    // ------------------------------------------------------------ bodies
    bool conditionHolds(const Condition& w) const;
    QString groupKey(const Group& g, int row) const;
    static QString groupKeyOf(const QVariant& v);
    // Whether rows a and b are in one group of g (their keys are equal).
    bool sameGroup(const Group& g, int a, int b) const;
    QList<TreeNode>* treeLevel(int level);

    // The body's columns as printed: column sets repeated, columns whose
    // condition on parameters fails left out.
    void makeColumns(const Body& b);
    DataTable dataTableFor(const Body& b) const;
    QVariant typedValue(const QVariant& v, ValueType& type) const;

    // The export row of a detail row; `details` false: only the groups' values (a group without rows).
    QVariantList exportRow(DataTable& table, const Body& b, int row, int groupLevels, bool details);
    bool groupShown(int g) const { return m_groupOn.value(g, true); }
    bool subtotalShown(const Group& grp) const { return !grp.noSubtotal && holds(grp.subtotal); }
    QVector<bool> m_groupOn;

    // The height of what closes after `row` at levels from `level` inward: subtotals and footers.
    double closingHeight(const Body& b, int row, int level, const QVector<int>& start);

    // The outermost level whose value changes after `row`; the level count when none does.
    int changeAfter(const Body& b, int row, int n) const;

    // The walk's state of each group level: its first row (which gives its
    // value), and whether a row of the sheet shows it yet.
    struct GroupWalk {
        explicit GroupWalk(int levels) : start(levels, 0), exported(levels, false) {}
        QVector<int> start;
        QVector<bool> exported;
    };
    void runBody(const Body& b);
    // Where the rows before `r` may go once row `r` is printed.
    int releaseFloor(const Body& b, int r, const GroupWalk& walk) const;
    // The steps of a body: its rows and columns loaded (the row count), its
    // opening bands, each row entered and printed, its close.
    int loadBody(const Body& b);
    void makeRunningTotals();
    // The fields the report's templates total, and whether one counts distinct values.
    void findTotalledFields();
    void openBody(const Body& b, int n);
    void enterRow(const Body& b, int r, int n, GroupWalk& walk, DataTable& table);
    void closeGroupsFrom(const Body& b, int from, int end, GroupWalk& walk, DataTable& table);
    void printRow(const Body& b, int r, int n, GroupWalk& walk, DataTable& table);
    void layRow(const Body& b, int r, int n, const GroupWalk& walk);
    void closeBody(const Body& b, int n, DataTable& table);
    void releaseBody();
    void openGroup(const Body& b, int g, int row, int n, const QVector<int>& start);
    void closeGroup(const Body& b, int g, int from, int to);
    QString expandWithScope(const QString& tpl, int from, int to);
};

} // namespace reporting::detail
