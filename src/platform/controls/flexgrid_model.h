#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

namespace controls {

// The cells under a FlexGrid: data rows of texts, the column headings, each
// column's alignment, and the few cells that carry a colour or a weight of
// their own. Rows are counted from 0 here; FlexGrid maps its heading row.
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

    // Inserts a row of texts before `row` (0..rowCount()).
    void insertRowTexts(int row, const QStringList& cells);
    void removeRowAt(int row);
    // Empties every text, headings included; colours stay.
    void clearTexts();
    // Replaces every data row in one step.
    void replaceRows(std::vector<QStringList> rows);
    // Reorders the data rows by `less` (stable). Persistent indexes (the
    // current cell, the selection) follow their rows.
    void sortRows(const std::function<bool(const QString&, const QString&)>& less, int col);
    // The same by the rows' positions before the sort (keys computed once per row).
    void sortRowsBy(const std::function<bool(int, int)>& less);

    QStringList columnTexts(int col) const;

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
    struct Row {
        QStringList cells;
        std::unique_ptr<QHash<int, CellStyle>> styles; // only for styled rows
    };
    std::vector<Row> m_rows;
    int m_cols = 0;
    QStringList m_headings;
    QVector<int> m_headingAlign;
    QVector<int> m_align;
    int m_fixedCols = 0;
    QColor m_fixedBack;

    CellStyle* style(int row, int col);
    const CellStyle* styleOf(int row, int col) const;
    void resizeColumnLists(int cols);
};

} // namespace controls
