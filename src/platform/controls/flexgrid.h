#pragma once
#include <QColor>
#include <QString>
#include <QList>
#include <QStringList>
#include <QTableView>

#include "controls/flexgrid_model.h"
#include "db/byte_index.h"
#include "db/rowsource.h"
#include "ui/laidout.h"

#include <QByteArray>
#include <QHash>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Field;
class Recordset;
} // namespace db

namespace controls {

struct GridColumn;

// The program's flex grid: a table view over a FlexGridModel. Rows and columns
// are counted the way the program's rules count them: the fixed (heading) row
// is row 0 and data starts at row FixedRows. With one fixed row the headings
// are the table's frozen header.
//
// A list is loaded in one step through a column list declared once: from a
// recordset (setRecordset), or as the engine steps the rows (GridLoader);
// TextMatrix reads and writes single cells. The grid keeps its model and its
// storage from one list to the next.
class FlexGrid : public QTableView, public ui::LaidOutControl {
    Q_OBJECT
public:
    enum Alignment { flexAlignLeftCenter = 1, flexAlignCenterCenter = 4, flexAlignRightCenter = 7, flexAlignGeneral = 9 };
    enum SortOrder { flexSortNone = 0, flexSortGenericAscending = 1, flexSortGenericDescending = 2,
                     flexSortNumericAscending = 3, flexSortNumericDescending = 4,
                     flexSortStringAscending = 7, flexSortStringDescending = 8 };
    enum SelectionMode { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionByColumn = 2 };

    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // The cells, headings, colours, fixed rows and columns, widths and
    // heights and the current cell.
    std::function<void()> captureLaidOut() override;

    // Sets Cols, the headings (row 0), widths and alignments from `columns`.
    void setColumns(const QList<GridColumn>& columns);
    // setColumns, then every record of `rs` as one data row, each column
    // showing its field's text (or its format's). The current row is the first.
    void setRecordset(const db::Recordset& rs, const QList<GridColumn>& columns);
    FlexGridModel* gridModel() const { return m_model; }


    // The table's own counting (data rows only, 0-based), for code that
    // works in view terms.
    int rowCount() const;
    int columnCount() const;
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int column);

    int Rows() const;
    void setRows(int rows);
    int Cols() const { return columnCount(); }
    void setCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int n);
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int n);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The current cell.
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    QString Text() const { return TextMatrix(Row(), Col()); }
    void setText(const QString& t) { setTextMatrix(Row(), Col(), t); }
    // Where the mouse was last pressed (row 0 for the heading).
    int MouseRow() const { return m_mouseRow; }
    int MouseCol() const { return m_mouseCol; }
    int TopRow() const;
    void setTopRow(int row);

    // Height of a row in twips (row 0 is the heading row).
    double RowHeight(int row) const;
    void setRowHeight(int row, double twips);
    // Height in twips of every data row, those added later included.
    void setRowHeightMin(double twips);
    // Widths in twips.
    double ColWidth(int col) const;
    void setColWidth(int col, double twips);
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    // "<Name|^Code|>Amount": headings and alignments; sets Cols. Text after ";" names row headings.
    void setFormatString(const QString& format);
    QString FormatString() const { return m_formatString; }

    // Removes every data row (Rows becomes FixedRows); headings stay.
    void clearRows();
    // Empties every cell's text, headings included, as Clear does.
    void Clear();
    // Appends (or inserts before `index`) a row of tab-separated texts.
    void AddItem(const QString& tabSeparated, int index = -1);
    void RemoveItem(int row);
    // Sorts the data rows by column Col().
    void setSort(int order);
    void sortByColumn(int col, int order);

    // The current cell's colours and weight.
    void setCellBackColor(const QColor& c);
    void setCellForeColor(const QColor& c);
    void setCellFontBold(bool bold);
    // Every cell of a row.
    void setRowBackColor(int row, const QColor& c);
    // One column's colour for every data row at once: `colourOf` gives each
    // row's (row FixedRows first); an invalid colour leaves that cell as it is.
    void setColBackColors(int col, const std::function<QColor(int row)>& colourOf);
    // One cell, by row and column; an invalid colour takes the colour away.
    void setCellBackColor(int row, int col, const QColor& c);
    QColor CellBackColor(int row, int col) const;

    void setSelectionMode(int mode);
    // Data rows' texts of one column.
    QStringList columnTexts(int col) const;

Q_SIGNALS:
    void Click();
    void DblClick();
    void RowColChange();
    void EnterCell();
    void KeyPress(int& keyAscii);
    void KeyDown(int keyCode, int shift);
    void HeadingClick(int col);
    // A mouse button pressed over the grid: the button (1 left, 2 right,
    // 4 middle), the shift state (1 Shift, 2 Ctrl, 4 Alt) and the position in
    // twips. The current cell has already moved to the pressed cell when the
    // left button was pressed; the right button leaves it where it was.
    void MouseDown(int button, int shift, double x, double y);
    // The current cell moved, in the table's counting (-1 when none).
    void currentCellChanged(int row, int column, int previousRow, int previousColumn);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    FlexGridModel* m_model = nullptr;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    QString m_formatString;
    int headingRows() const { return m_fixedRows >= 1 ? 1 : 0; }
    int tableRow(int row) const { return row - headingRows(); }
    // Where each column's text comes from among a result's `names`.
    static QVector<int> sourcesOf(const QList<GridColumn>& columns, const QStringList& names);
    void afterFill();
    friend class GridLoader;
};

// One column of a list: the recordset field it shows (empty for a column left
// blank), its heading, its width in twips (0 hides it) and its alignment. A
// format, when given, turns the field into the cell's text; it depends on
// the field alone (a grid loader formats each distinct text once). The heading is
// aligned as the column unless headingAlignment says otherwise. A list whose
// fields are known only by their place (a caller's query) names the result
// column by position (0 is the first) instead of by field.
struct GridColumn {
    QString field;
    QString heading;
    double width = 0;
    int alignment = FlexGrid::flexAlignGeneral;
    QString (*format)(const db::Field&) = nullptr;
    int headingAlignment = 0;
    int position = -1;
};

// Formats for a date column: "mm/dd/yyyy", empty for NULL; the second shows a
// stored value that is no date as it is stored.
QString mdyCell(const db::Field& f);
QString mdyCellOrText(const db::Field& f);

// Fills a grid as setRecordset does, from a result handed over row by row
// (db::Connection::readTexts): each cell shows the engine's text of its
// field, or its format's text of that field. The rows before go when the
// result begins; the grid shows the new ones when it ends. A result dropped
// on the way (an error of the engine) leaves the grid without data rows.
class GridLoader : public db::RowSink {
public:
    GridLoader(FlexGrid& grid, QList<GridColumn> columns);
    ~GridLoader() override;
    void begin(const QStringList& columns) override;
    void row(const db::TextCell* cells, int count) override;
    void end() override;
    // The rows loaded so far.
    int rowCount() const { return m_rows; }

private:
    FlexGrid& m_grid;
    QList<GridColumn> m_columns;
    QStringList m_names;
    // Each grid column's result field (-1 for none) and whether it has a
    // format, worked out when the result begins.
    struct Source {
        int field;
        bool formatted;
    };
    std::vector<Source> m_sources;
    std::unique_ptr<FlexGridModel::Fill> m_fill;
    int m_rows = 0;
    // Each formatted column's texts so far, by the engine's text (a format
    // is a function of its field alone), up to a bound. The engine's texts
    // are kept in one block of bytes and found through a db::ByteIndex, so
    // that a look-up compares bytes only where the hashes agree.
    struct Formatted {
        struct Known {
            quint32 at; // its engine text's place in `bytes`
            int size;
            QString text;
        };
        std::vector<char> bytes;
        std::vector<Known> known;
        db::ByteIndex index; // an entry of `known` by its engine text
        std::optional<QString> null;
        QString spare;
    };
    static constexpr size_t kFormattedKept = 20000;
    std::vector<Formatted> m_formatted;
    const QString& formatted(int column, int field, const db::TextCell& cell);
};

} // namespace controls
