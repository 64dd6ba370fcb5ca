#include "controls/flexgrid_model.h"

#include <optional>

#include <QFont>
#include <algorithm>
#include <numeric>

namespace controls {

FlexGridModel::FlexGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

FlexGridModel::~FlexGridModel() = default;

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FlexGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_cols; }

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int r = index.row(), c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(r, c);
    case Qt::TextAlignmentRole:
        return m_align[c] ? QVariant(m_align[c]) : QVariant();
    case Qt::BackgroundRole: {
        const CellStyle* s = styleOf(r, c);
        if (s && s->back.isValid())
            return s->back;
        if (c < m_fixedCols && m_fixedBack.isValid())
            return m_fixedBack;
        return {};
    }
    case Qt::ForegroundRole: {
        const CellStyle* s = styleOf(r, c);
        return s && s->fore.isValid() ? QVariant(s->fore) : QVariant();
    }
    case Qt::FontRole: {
        const CellStyle* s = styleOf(r, c);
        if (!s || !s->bold)
            return {};
        QFont f;
        f.setBold(true);
        return f;
    }
    default:
        return {};
    }
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_cols)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_headings[section];
    if (role == Qt::TextAlignmentRole && m_headingAlign[section])
        return m_headingAlign[section];
    return {};
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() < m_fixedCols)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void FlexGridModel::setRowCount(int rows)
{
    rows = std::max(0, rows);
    const int old = int(m_rows.size());
    if (rows > old) {
        beginInsertRows({}, old, rows - 1);
        m_rows.resize(size_t(rows));
        endInsertRows();
    } else if (rows < old) {
        beginRemoveRows({}, rows, old - 1);
        m_rows.resize(size_t(rows));
        endRemoveRows();
    }
}

void FlexGridModel::resizeColumnLists(int cols)
{
    m_headings.resize(cols);
    m_headingAlign.resize(cols);
    m_align.resize(cols);
}

void FlexGridModel::setColumnCount(int cols)
{
    cols = std::max(0, cols);
    if (cols > m_cols) {
        beginInsertColumns({}, m_cols, cols - 1);
        m_cols = cols;
        resizeColumnLists(cols);
        endInsertColumns();
    } else if (cols < m_cols) {
        beginRemoveColumns({}, cols, m_cols - 1);
        m_cols = cols;
        resizeColumnLists(cols);
        for (Row& row : m_rows) {
            if (row.cells.size() > cols)
                row.cells.resize(cols);
            if (row.styles)
                row.styles->removeIf([cols](const auto& it) { return it.key() >= cols; });
        }
        endRemoveColumns();
    }
}

void FlexGridModel::setFixedColumns(int n, const QColor& back)
{
    m_fixedCols = std::max(0, n);
    m_fixedBack = back;
    if (!m_rows.empty() && m_cols > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1));
}

QString FlexGridModel::text(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_cols)
        return {};
    const QStringList& cells = m_rows[size_t(row)].cells;
    return col < cells.size() ? cells[col] : QString();
}

void FlexGridModel::setText(int row, int col, const QString& text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_cols)
        return;
    QStringList& cells = m_rows[size_t(row)].cells;
    if (col >= cells.size()) {
        if (text.isEmpty())
            return;
        cells.resize(col + 1);
    }
    cells[col] = text;
    const QModelIndex i = index(row, col);
    Q_EMIT dataChanged(i, i, { Qt::DisplayRole, Qt::EditRole });
}

QString FlexGridModel::heading(int col) const { return col >= 0 && col < m_cols ? m_headings[col] : QString(); }

void FlexGridModel::setHeading(int col, const QString& text)
{
    if (col < 0 || col >= m_cols)
        return;
    m_headings[col] = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, col, col);
}

void FlexGridModel::setHeadingAlignment(int col, Qt::Alignment a)
{
    if (col < 0 || col >= m_cols)
        return;
    m_headingAlign[col] = int(a);
    Q_EMIT headerDataChanged(Qt::Horizontal, col, col);
}

int FlexGridModel::alignment(int col) const { return col >= 0 && col < m_cols ? m_align[col] : 0; }

void FlexGridModel::setAlignment(int col, int qtAlignment)
{
    if (col < 0 || col >= m_cols)
        return;
    m_align[col] = qtAlignment;
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, col), index(rowCount() - 1, col), { Qt::TextAlignmentRole });
}

struct FlexGridModel::Layout {
    std::vector<std::pair<QStringList, std::optional<QHash<int, CellStyle>>>> rows;
    int cols = 0;
    QStringList headings;
    QVector<int> headingAlign;
    QVector<int> align;
    int fixedCols = 0;
    QColor fixedBack;
};

std::shared_ptr<const FlexGridModel::Layout> FlexGridModel::layout() const
{
    auto l = std::make_shared<Layout>();
    l->rows.reserve(m_rows.size());
    for (const Row& r : m_rows)
        l->rows.emplace_back(r.cells, r.styles ? std::optional(*r.styles) : std::nullopt);
    l->cols = m_cols;
    l->headings = m_headings;
    l->headingAlign = m_headingAlign;
    l->align = m_align;
    l->fixedCols = m_fixedCols;
    l->fixedBack = m_fixedBack;
    return l;
}

void FlexGridModel::setLayout(const Layout& l)
{
    beginResetModel();
    m_rows.clear();
    m_rows.resize(l.rows.size());
    for (size_t i = 0; i < l.rows.size(); ++i) {
        m_rows[i].cells = l.rows[i].first;
        if (l.rows[i].second)
            m_rows[i].styles = std::make_unique<QHash<int, CellStyle>>(*l.rows[i].second);
    }
    m_cols = l.cols;
    m_headings = l.headings;
    m_headingAlign = l.headingAlign;
    m_align = l.align;
    m_fixedCols = l.fixedCols;
    m_fixedBack = l.fixedBack;
    endResetModel();
}

FlexGridModel::CellStyle* FlexGridModel::style(int row, int col)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_cols)
        return nullptr;
    Row& r = m_rows[size_t(row)];
    if (!r.styles)
        r.styles = std::make_unique<QHash<int, CellStyle>>();
    return &(*r.styles)[col];
}

const FlexGridModel::CellStyle* FlexGridModel::styleOf(int row, int col) const
{
    const Row& r = m_rows[size_t(row)];
    if (!r.styles)
        return nullptr;
    auto it = r.styles->constFind(col);
    return it == r.styles->cend() ? nullptr : &it.value();
}

void FlexGridModel::setBackground(int row, int col, const QColor& c)
{
    if (CellStyle* s = style(row, col)) {
        s->back = c;
        const QModelIndex i = index(row, col);
        Q_EMIT dataChanged(i, i, { Qt::BackgroundRole });
    }
}

void FlexGridModel::setForeground(int row, int col, const QColor& c)
{
    if (CellStyle* s = style(row, col)) {
        s->fore = c;
        const QModelIndex i = index(row, col);
        Q_EMIT dataChanged(i, i, { Qt::ForegroundRole });
    }
}

void FlexGridModel::setBold(int row, int col, bool bold)
{
    if (CellStyle* s = style(row, col)) {
        s->bold = bold;
        const QModelIndex i = index(row, col);
        Q_EMIT dataChanged(i, i, { Qt::FontRole });
    }
}

void FlexGridModel::insertRowTexts(int row, const QStringList& cells)
{
    row = std::clamp(row, 0, rowCount());
    beginInsertRows({}, row, row);
    Row r;
    r.cells = cells.mid(0, m_cols);
    m_rows.insert(m_rows.begin() + row, std::move(r));
    endInsertRows();
}

void FlexGridModel::removeRowAt(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void FlexGridModel::clearTexts()
{
    for (Row& r : m_rows)
        r.cells.clear();
    for (QString& h : m_headings)
        h.clear();
    if (!m_rows.empty() && m_cols > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1), { Qt::DisplayRole, Qt::EditRole });
    if (m_cols > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
}

void FlexGridModel::replaceRows(std::vector<QStringList> rows)
{
    beginResetModel();
    m_rows.clear();
    m_rows.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].size() > m_cols)
            rows[i].resize(m_cols);
        m_rows[i].cells = std::move(rows[i]);
    }
    endResetModel();
}

void FlexGridModel::sortRows(const std::function<bool(const QString&, const QString&)>& less, int col)
{
    if (col < 0 || col >= m_cols || m_rows.size() < 2)
        return;
    sortRowsBy([&](int a, int b) { return less(text(a, col), text(b, col)); });
}

void FlexGridModel::sortRowsBy(const std::function<bool(int, int)>& less)
{
    if (m_rows.size() < 2)
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), less);
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newRowOf(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        newRowOf[size_t(order[i])] = int(i);
        sorted.push_back(std::move(m_rows[size_t(order[i])]));
    }
    m_rows = std::move(sorted);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to << index(newRowOf[size_t(i.row())], i.column());
    changePersistentIndexList(from, to);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QStringList FlexGridModel::columnTexts(int col) const
{
    QStringList l;
    l.reserve(rowCount());
    for (int r = 0; r < rowCount(); ++r)
        l << text(r, col);
    return l;
}

} // namespace controls
