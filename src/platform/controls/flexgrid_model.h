#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

namespace controls {

// The cells under a FlexGrid: data rows of texts, the column headings, each
// column's alignment, and the few cells that carry a colour or a weight of
// their own. Rows are counted from 0 here; FlexGrid maps its heading row.
//
// The texts live in one UTF-16 block, each cell a place and a length in it,
// each row a start among those cells, so that a hundred thousand rows are a
// few blocks of memory rather than a string per cell: a new list goes in,
// and the one before goes, without a call to the allocator per cell, and the
// blocks keep their size for the next list. Cells with a colour or a weight
// keep them in a small list per styled row.
class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(QObject* parent = nullptr);
    ~FlexGridModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setRowCount(int rows);
    void setColumnCount(int cols);
    // Columns drawn as fixed (heading-coloured, not selectable) from the left.
    void setFixedColumns(int n, const QColor& back);

    QString text(int row, int col) const;
    // The cell's text without a copy, valid until the cells next change
    // (null for a cell never set).
    QStringView textView(int row, int col) const;
    void setText(int row, int col, const QString& text);
    QString heading(int col) const;
    void setHeading(int col, const QString& text);
    void setHeadingAlignment(int col, Qt::Alignment a);
    // 0 leaves the cells to the view's default.
    int alignment(int col) const;
    void setAlignment(int col, int qtAlignment);

    void setBackground(int row, int col, const QColor& c);
    void setForeground(int row, int col, const QColor& c);
    void setBold(int row, int col, bool bold);
    // One column's background row by row (an invalid colour leaves the
    // row's cell as it is), told to the view once.
    void setColumnBackgrounds(int col, const std::function<QColor(int row)>& colourOf);

    // Inserts a row of texts before `row` (0..rowCount()).
    void insertRowTexts(int row, const QStringList& cells);
    void removeRowAt(int row);
    // Empties every text, headings included; colours stay.
    void clearTexts();
    // Replaces every data row in one step.
    void replaceRows(const std::vector<QStringList>& rows);
    // Reorders the data rows by `less` (stable). Persistent indexes (the
    // current cell, the selection) follow their rows.
    void sortRows(const std::function<bool(const QString&, const QString&)>& less, int col);
    // The same by the rows' positions before the sort (keys computed once per row).
    void sortRowsBy(const std::function<bool(int, int)>& less);

    QStringList columnTexts(int col) const;

    // Puts a new list of rows in place of every data row, row by row, for a
    // reader that hands over each row's cells as it gets them. The rows
    // before go when the fill starts (their colours and weights with them);
    // the view learns of the new rows when it finishes. A fill that is
    // dropped unfinished (an exception on the way) leaves no data rows.
    class Fill {
    public:
        explicit Fill(FlexGridModel& model);
        ~Fill();
        Fill(const Fill&) = delete;
        Fill& operator=(const Fill&) = delete;
        // Starts the next row; its cells are empty until set.
        void newRow();
        // A cell of the row begun last; set each column at most once.
        void setCell(int col, QStringView text);
        void setCellUtf8(int col, const char* data, int size);
        void finish();

    private:
        FlexGridModel& m_model;
        bool m_done = false;
    };

    // Every cell, heading, alignment and colour, taken and put back whole.
    struct Layout;
    std::shared_ptr<const Layout> layout() const;
    void setLayout(const Layout& layout);

private:
    struct CellStyle {
        QColor back;
        QColor fore;
        bool bold = false;
    };
    struct StyledCell {
        int col;
        CellStyle style;
    };
    using RowStyle = QVarLengthArray<StyledCell, 1>;
    // A cell's text: its place in m_text and its length. A cell never set
    // (or set from a NULL) reads as a null text, one set empty as "".
    static constexpr quint32 kNullText = 0xFFFFFFFFu;
    struct CellRef {
        quint32 at = kNullText;
        quint32 size = 0;
    };
    struct RowRef {
        quint32 first = 0; // its first cell in m_cells; m_cols cells from there
        qint32 style = -1; // its entry of m_styles, -1 for none
    };
    std::vector<char16_t> m_text;
    std::vector<CellRef> m_cells;
    std::vector<RowRef> m_rows;
    std::vector<RowStyle> m_styles;
    // Text and cells no row reaches any more, gathered up when they outgrow
    // what the rows hold.
    size_t m_deadText = 0;
    size_t m_deadCells = 0;
    int m_cols = 0;
    QStringList m_headings;
    QVector<int> m_headingAlign;
    QVector<int> m_align;
    int m_fixedCols = 0;
    QColor m_fixedBack;

    CellStyle* style(int row, int col);
    const CellStyle* styleOf(int row, int col) const;
    void resizeColumnLists(int cols);
    void clearRowsStorage();
    RowRef newRowRef();
    void putText(CellRef& cell, QStringView text);
    void putUtf8(CellRef& cell, const char* data, int size);
    void dropRowStyle(RowRef& row);
    // Rebuilds the blocks in row order with `cols` cells a row, leaving out
    // what no row reaches.
    void compact(int cols);
    void compactIfWasteful();
};

} // namespace controls
