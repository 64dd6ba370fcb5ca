/*
 * Stores the grid's cell texts in one shared UTF-16 block and serves them to Qt views through the
 * table-model interface. A lookup goes from a row to its run of cells, and from a cell to its
 * stretch of text, so inserting, removing or sorting rows moves small row records and leaves the
 * texts in place. Edits that abandon text or cells count them as dead, and compaction rebuilds the
 * blocks once the dead part is large. Bulk loading goes through a fill, which resets the model at
 * its start and must be finished for its rows to stay.
 */
#include "controls/flexgrid_model.h"

#include <QFont>
#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace controls {

namespace {

// Text and cells left unreached are gathered up past this much, and only when
// they are more than half of the block.
constexpr size_t kWasteFloor = 1 << 16;

} // namespace

FlexGridModel::FlexGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

FlexGridModel::~FlexGridModel() = default;

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    // A table has no children, so a valid parent has no rows; Qt expects this of a flat model.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FlexGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_cols; }

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    // Past this check the row and column are in range, which the unchecked lookups below and
    // styleOf() rely on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int r = index.row(), c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text(r, c);
    case Qt::TextAlignmentRole:
        // An alignment of 0 is returned as an invalid variant, which leaves the choice to the
        // view.
        return m_align[c] ? QVariant(m_align[c]) : QVariant();
    case Qt::BackgroundRole: {
        // The cell's own colour wins over the shared colour of the fixed columns, so a single
        // fixed cell can still stand out.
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
        // Only the weight is set on this font, so a delegate that resolves it against the view's
        // font keeps the view's family and size.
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
    // Row headers and sections out of range take Qt's default; the lists below are indexed without
    // a further check.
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
    // Cells in fixed columns stay enabled but can't be selected.
    if (index.column() < m_fixedCols)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// ---------------------------------------------------------------- storage

FlexGridModel::RowRef FlexGridModel::newRowRef()
{
    // The new cells go at the end of m_cells wherever the row will stand, so the order of runs
    // there need not match the order of rows. The resize can move the block, so a CellRef
    // reference taken before this call must not be used after it. The caller still has to put the
    // returned record into m_rows.
    RowRef r;
    if (m_cells.size() + size_t(m_cols) > std::numeric_limits<quint32>::max())
        throw std::length_error("The grid holds more cells than it can count.");
    r.first = quint32(m_cells.size());
    m_cells.resize(m_cells.size() + size_t(m_cols));
    return r;
}

// Writes a text in place when it fits and appends it otherwise. For example, "Hi" over a 5-unit
// "Hello" keeps the place, sets the size to 2 and counts 3 dead units. A later "Hey" needs 3
// units, more than the 2 on record, so it is appended and the other 2 units become dead as well.
// The place and size of m_cells entries change here, but m_cells itself doesn't grow, so the cell
// reference stays valid.
void FlexGridModel::putText(CellRef& cell, QStringView text)
{
    const auto* chars = reinterpret_cast<const char16_t*>(text.utf16());
    const size_t n = size_t(text.size());
    if (text.isNull() || n == 0) {
        m_deadText += cell.size;
        // Both cases have size 0, so the place alone tells a null text from an empty one.
        cell.at = text.isNull() ? kNullText : 0;
        cell.size = 0;
        return;
    }
    if (n <= cell.size) {
        // Fits where the old text was.
        std::copy(chars, chars + n, m_text.begin() + cell.at);
        m_deadText += cell.size - n;
        cell.size = quint32(n);
        return;
    }
    // Checked before anything changes, so a throw leaves the cell with its old text. The limit
    // also keeps a real place from ever equalling kNullText, as at least one unit has to fit after
    // it.
    if (m_text.size() + n > std::numeric_limits<quint32>::max())
        throw std::length_error("The grid holds more text than it can count.");
    m_deadText += cell.size;
    cell.at = quint32(m_text.size());
    cell.size = quint32(n);
    m_text.insert(m_text.end(), chars, chars + n);
}

// Adds UTF-8 text without building a QString when it is plain ASCII. A size of 0 or less stores an
// empty text, not a null one, and data isn't read.
void FlexGridModel::putUtf8(CellRef& cell, const char* data, int size)
{
    if (size <= 0) {
        putText(cell, QStringView(u"", 0));
        return;
    }
    const size_t at = m_text.size();
    if (at + size_t(size) > std::numeric_limits<quint32>::max())
        throw std::length_error("The grid holds more text than it can count.");
    // Widened as it is copied, each byte one UTF-16 unit: a list's texts are
    // nearly all ASCII. A text that is not is taken back and decoded.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    m_text.insert(m_text.end(), bytes, bytes + size);
    unsigned char any = 0;
    for (int i = 0; i < size; ++i)
        any |= bytes[i];
    // OR-ing the bytes keeps bit 7 if any byte had it, which marks a non-ASCII text. The two bytes
    // C3 A9 give EB, so they are cut off again and decoded into a single unit by fromUtf8.
    if (any >= 0x80) {
        m_text.resize(at);
        putText(cell, QString::fromUtf8(data, size));
        return;
    }
    // This path has appended the text even if it would have fitted in the old place, so the whole
    // old text is dead.
    m_deadText += cell.size;
    cell.at = quint32(at);
    cell.size = quint32(size);
}

void FlexGridModel::clearRowsStorage()
{
    // clear() keeps each block's capacity for the next list.
    m_text.clear();
    m_cells.clear();
    m_rows.clear();
    m_styles.clear();
    // The counters describe the blocks just emptied and must fall to 0 with them, or a later check
    // would compact for waste that is gone.
    m_deadText = 0;
    m_deadCells = 0;
}

// Empties the row's style list but keeps its slot in m_styles, because other rows refer to their
// slots by index and erasing one would shift them. Empty slots go at the next compaction.
void FlexGridModel::dropRowStyle(RowRef& row)
{
    if (row.style >= 0)
        m_styles[size_t(row.style)].clear();
    row.style = -1;
}

// Copies what the rows still reach into new blocks, in row order, so that with 4 columns the first
// three rows start at cells 0, 4 and 8. It reads the old width from m_cols, so a caller changing
// the width must set m_cols afterwards. Columns beyond the old width get null cells, and those
// beyond the new width are left behind with their texts and styles. Views into the old text block
// are invalid afterwards.
void FlexGridModel::compact(int cols)
{
    std::vector<char16_t> text;
    std::vector<CellRef> cells;
    std::vector<RowStyle> styles;
    // The min keeps this unsigned subtraction from wrapping round; the result is only a size hint.
    text.reserve(m_text.size() - std::min(m_deadText, m_text.size()));
    cells.reserve(m_rows.size() * size_t(cols));
    for (RowRef& row : m_rows) {
        const quint32 first = quint32(cells.size());
        for (int c = 0; c < cols; ++c) {
            CellRef to;
            if (c < m_cols) {
                const CellRef& from = m_cells[row.first + quint32(c)];
                if (from.size == 0) {
                    // Copied whole, so that a null text stays null and an empty one stays empty.
                    to = from;
                } else {
                    to.at = quint32(text.size());
                    to.size = from.size;
                    text.insert(text.end(), m_text.begin() + from.at, m_text.begin() + from.at + from.size);
                }
            }
            cells.push_back(to);
        }
        row.first = first;
        if (row.style >= 0) {
            RowStyle kept;
            for (const StyledCell& s : m_styles[size_t(row.style)])
                if (s.col < cols)
                    kept.append(s);
            // Slots are numbered anew as rows are visited; a row whose list ends up empty goes
            // back to -1 and takes no slot.
            row.style = kept.isEmpty() ? -1 : qint32(styles.size());
            if (!kept.isEmpty())
                styles.push_back(std::move(kept));
        }
    }
    m_text = std::move(text);
    m_cells = std::move(cells);
    m_styles = std::move(styles);
    m_deadText = 0;
    m_deadCells = 0;
}

void FlexGridModel::compactIfWasteful()
{
    // Both conditions must hold for a block. With 70000 dead units, a block of 130000 is rebuilt,
    // since 140000 exceeds it, while one of 200000 is left alone. This spreads the cost of copying
    // over many edits.
    if ((m_deadText > kWasteFloor && m_deadText * 2 > m_text.size())
        || (m_deadCells > kWasteFloor && m_deadCells * 2 > m_cells.size()))
        compact(m_cols);
}

// ---------------------------------------------------------------- shape

void FlexGridModel::setRowCount(int rows)
{
    // A negative count is taken as 0. New rows are added at the end with null cells, and surplus
    // rows are taken from the end.
    rows = std::max(0, rows);
    const int old = int(m_rows.size());
    if (rows > old) {
        beginInsertRows({}, old, rows - 1);
        m_rows.reserve(size_t(rows));
        for (int r = old; r < rows; ++r)
            m_rows.push_back(newRowRef());
        endInsertRows();
    } else if (rows < old) {
        beginRemoveRows({}, rows, old - 1);
        if (rows == 0) {
            clearRowsStorage();
        } else {
            // The lost rows' texts and cells are counted before their records go, since nothing
            // else leads to them afterwards.
            for (int r = rows; r < old; ++r) {
                RowRef& row = m_rows[size_t(r)];
                for (int c = 0; c < m_cols; ++c)
                    m_deadText += m_cells[row.first + quint32(c)].size;
                m_deadCells += size_t(m_cols);
                dropRowStyle(row);
            }
            m_rows.resize(size_t(rows));
            compactIfWasteful();
        }
        endRemoveRows();
    }
}

void FlexGridModel::resizeColumnLists(int cols)
{
    // Kept at exactly m_cols entries, which lets the accessors check a column against m_cols
    // alone. New entries are null headings and alignments of 0.
    m_headings.resize(cols);
    m_headingAlign.resize(cols);
    m_align.resize(cols);
}

void FlexGridModel::setColumnCount(int cols)
{
    cols = std::max(0, cols);
    if (cols > m_cols) {
        beginInsertColumns({}, m_cols, cols - 1);
        // Runs while m_cols still holds the old width, which compact() needs to tell existing
        // columns from new ones. The rebuild is needed because each row's cells lie side by side,
        // with no room to widen a row in place.
        compact(cols);
        m_cols = cols;
        resizeColumnLists(cols);
        endInsertColumns();
    } else if (cols < m_cols) {
        beginRemoveColumns({}, cols, m_cols - 1);
        compact(cols);
        m_cols = cols;
        resizeColumnLists(cols);
        endRemoveColumns();
    }
}

void FlexGridModel::setFixedColumns(int n, const QColor& back)
{
    m_fixedCols = std::max(0, n);
    m_fixedBack = back;
    // An empty grid has no corner cells to name in the signal. No roles are given, which tells the
    // view that all of them may have changed.
    if (!m_rows.empty() && m_cols > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1));
}

// ---------------------------------------------------------------- cells

QStringView FlexGridModel::textView(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_cols)
        return {};
    const CellRef& c = m_cells[m_rows[size_t(row)].first + quint32(col)];
    if (c.at == kNullText)
        return {};
    // The literal gives a view that is empty but not null, so an empty text stays distinct from
    // one never set.
    if (c.size == 0)
        return QStringView(u"", 0);
    return QStringView(m_text.data() + c.at, qsizetype(c.size));
}

QString FlexGridModel::text(int row, int col) const { return textView(row, col).toString(); }

void FlexGridModel::setText(int row, int col, const QString& text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_cols)
        return;
    CellRef& cell = m_cells[m_rows[size_t(row)].first + quint32(col)];
    // An empty text leaves a cell never set as it is (null), as a row of
    // cells set one by one always read.
    if (cell.at == kNullText && text.isEmpty())
        return;
    putText(cell, text);
    // May replace m_cells, so the cell reference above must not be used from here on.
    compactIfWasteful();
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
    // Without rows there is no cell to report; the value is kept and applies to rows added later.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, col), index(rowCount() - 1, col), { Qt::TextAlignmentRole });
}

// ---------------------------------------------------------------- styles

FlexGridModel::CellStyle* FlexGridModel::style(int row, int col)
{
    // Finds the cell's style or creates an empty one, and gives null for a cell out of range. The
    // pointer leads into m_styles, so it holds only until the next style is added or the storage
    // is rebuilt; the setters use it at once.
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_cols)
        return nullptr;
    RowRef& r = m_rows[size_t(row)];
    if (r.style < 0) {
        r.style = qint32(m_styles.size());
        m_styles.emplace_back();
    }
    RowStyle& s = m_styles[size_t(r.style)];
    for (StyledCell& cell : s)
        if (cell.col == col)
            return &cell.style;
    s.append(StyledCell{ col, {} });
    return &s.last().style;
}

// Looks a style up without creating one. The row isn't checked, so the caller must pass one that
// exists, as data() does after its index check.
const FlexGridModel::CellStyle* FlexGridModel::styleOf(int row, int col) const
{
    const RowRef& r = m_rows[size_t(row)];
    if (r.style < 0)
        return nullptr;
    for (const StyledCell& cell : m_styles[size_t(r.style)])
        if (cell.col == col)
            return &cell.style;
    return nullptr;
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

void FlexGridModel::setColumnBackgrounds(int col, const std::function<QColor(int row)>& colourOf)
{
    if (col < 0 || col >= m_cols || m_rows.empty())
        return;
    for (int r = 0; r < rowCount(); ++r) {
        const QColor c = colourOf(r);
        // Tested before style() is called, so rows without a colour of their own don't gain a
        // style entry.
        if (c.isValid())
            style(r, col)->back = c;
    }
    Q_EMIT dataChanged(index(0, col), index(rowCount() - 1, col), { Qt::BackgroundRole });
}

// ---------------------------------------------------------------- rows

void FlexGridModel::insertRowTexts(int row, const QStringList& cells)
{
    // A position out of range is moved to the nearest end. Surplus texts are ignored, and columns
    // without a text stay null.
    row = std::clamp(row, 0, rowCount());
    beginInsertRows({}, row, row);
    RowRef r = newRowRef();
    for (int c = 0; c < cells.size() && c < m_cols; ++c)
        putText(m_cells[r.first + quint32(c)], cells[c]);
    m_rows.insert(m_rows.begin() + row, r);
    endInsertRows();
}

void FlexGridModel::removeRowAt(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    // Its texts, cells and style are given up before the erase, after which this reference would
    // name another row or none. The cells themselves stay in m_cells until a compaction.
    RowRef& r = m_rows[size_t(row)];
    for (int c = 0; c < m_cols; ++c)
        m_deadText += m_cells[r.first + quint32(c)].size;
    m_deadCells += size_t(m_cols);
    dropRowStyle(r);
    m_rows.erase(m_rows.begin() + row);
    compactIfWasteful();
    endRemoveRows();
}

void FlexGridModel::clearTexts()
{
    // Goes through every cell, including those no row reaches, because none may point into the
    // text block once it is cleared. The cells still exist, so m_deadCells keeps its count.
    for (CellRef& c : m_cells)
        c = CellRef();
    m_text.clear();
    m_deadText = 0;
    for (QString& h : m_headings)
        h.clear();
    if (!m_rows.empty() && m_cols > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1), { Qt::DisplayRole, Qt::EditRole });
    if (m_cols > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
}

void FlexGridModel::replaceRows(const std::vector<QStringList>& rows)
{
    // If a copy below throws, the fill's destructor empties the rows and ends the reset, so the
    // view isn't left waiting.
    Fill fill(*this);
    for (const QStringList& row : rows) {
        fill.newRow();
        for (int c = 0; c < row.size() && c < m_cols; ++c)
            fill.setCell(c, row[c]);
    }
    fill.finish();
}

void FlexGridModel::sortRows(const std::function<bool(const QString&, const QString&)>& less, int col)
{
    if (col < 0 || col >= m_cols || m_rows.size() < 2)
        return;
    // The rows keep their old order until sorting is over, so a and b can be read as positions in
    // the current grid throughout. Two strings are built per comparison, which sortRowsBy() avoids
    // for callers with ready keys.
    sortRowsBy([&](int a, int b) { return less(text(a, col), text(b, col)); });
}

void FlexGridModel::sortRowsBy(const std::function<bool(int, int)>& less)
{
    if (m_rows.size() < 2)
        return;
    // Must come before the rows move, so that views can save what they hold by position.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> order(m_rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), less);
    std::vector<RowRef> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newRowOf(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        // order maps new to old, and this is the inverse. If order is {2, 0, 1}, old row 2 goes to
        // 0, old row 0 to 1 and old row 1 to 2. Each record carries its style slot along, so
        // colours follow their rows.
        newRowOf[size_t(order[i])] = int(i);
        sorted.push_back(m_rows[size_t(order[i])]);
    }
    m_rows = std::move(sorted);
    // These indexes still carry the old rows although m_rows is already sorted, so newRowOf turns
    // each into its new place.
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
    // Gives one entry per row, a null text where the cell was never set or the column doesn't
    // exist.
    for (int r = 0; r < rowCount(); ++r)
        l << text(r, col);
    return l;
}

// ---------------------------------------------------------------- a fill

FlexGridModel::Fill::Fill(FlexGridModel& model)
    : m_model(model)
{
    // The reset stays open until finish() or the destructor. Columns and headings are kept, so the
    // width must be set before the fill.
    m_model.beginResetModel();
    m_model.clearRowsStorage();
}

FlexGridModel::Fill::~Fill()
{
    // After finish() the reset is already closed, and ending it twice would break its pairing with
    // the start.
    if (m_done)
        return;
    m_model.clearRowsStorage();
    m_model.endResetModel();
}

void FlexGridModel::Fill::newRow() { m_model.m_rows.push_back(m_model.newRowRef()); }

void FlexGridModel::Fill::setCell(int col, QStringView text)
{
    // Cells set before the first newRow(), or outside the columns, are ignored.
    if (col >= 0 && col < m_model.m_cols && !m_model.m_rows.empty())
        m_model.putText(m_model.m_cells[m_model.m_rows.back().first + quint32(col)], text);
}

void FlexGridModel::Fill::setCellUtf8(int col, const char* data, int size)
{
    if (col >= 0 && col < m_model.m_cols && !m_model.m_rows.empty())
        m_model.putUtf8(m_model.m_cells[m_model.m_rows.back().first + quint32(col)], data, size);
}

void FlexGridModel::Fill::finish()
{
    if (m_done)
        return;
    // Set first, so that a second finish() or the destructor does nothing more.
    m_done = true;
    m_model.endResetModel();
}

// ---------------------------------------------------------------- layout

struct FlexGridModel::Layout {
    // Mirrors the model's own storage, so the row records' indexes stay valid within the copy.
    std::vector<char16_t> text;
    std::vector<CellRef> cells;
    std::vector<RowRef> rows;
    std::vector<RowStyle> styles;
    int cols = 0;
    QStringList headings;
    QVector<int> headingAlign;
    QVector<int> align;
    int fixedCols = 0;
    QColor fixedBack;
};

// Takes copies, so later edits to the model don't reach the layout, and the const pointer lets
// several holders share it.
std::shared_ptr<const FlexGridModel::Layout> FlexGridModel::layout() const
{
    auto l = std::make_shared<Layout>();
    l->text = m_text;
    l->cells = m_cells;
    l->rows = m_rows;
    l->styles = m_styles;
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
    // Widths, rows and cells don't agree with each other between these assignments, so they are
    // wrapped in a reset that makes views read everything anew.
    beginResetModel();
    // Assignment reuses the blocks' capacity where it suffices.
    m_text = l.text;
    m_cells = l.cells;
    m_rows = l.rows;
    m_styles = l.styles;
    m_deadText = 0;
    m_deadCells = 0;
    m_cols = l.cols;
    m_headings = l.headings;
    m_headingAlign = l.headingAlign;
    m_align = l.align;
    m_fixedCols = l.fixedCols;
    m_fixedBack = l.fixedBack;
    endResetModel();
}

} // namespace controls
