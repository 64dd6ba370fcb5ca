/*
 * Puts a grid that counts its heading as row 0 on top of a table whose own rows hold data only,
 * and carries the older grid's way of working (twips, sort orders, Click and KeyPress signals)
 * over to Qt. Row numbers from callers pass through tableRow() on the way in and get headingRows()
 * added on the way out, so both depend on m_fixedRows. Lists are loaded through a Fill on the
 * model: setRecordset runs it in one call, while GridLoader holds it from begin, through a row
 * call for each record, to end. Both loads first set up the columns, then match them to the
 * result's fields, and finish by moving the current cell to the first data row. That move, like
 * others, comes back from the selection model as RowColChange and EnterCell.
 */
#include "controls/flexgrid.h"

#include "controls/flexgrid_model.h"
#include "db/recordset.h"
#include "ui/entry.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <algorithm>
#include <limits>
#include <string_view>

namespace controls {

FlexGrid::FlexGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new FlexGridModel(this))
{
    // This has to come before the connect to selectionModel() below, because setModel gives the
    // view a new selection model. A later setModel would leave that connection on the old one.
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(flexSelectionFree);
    setWordWrap(false);
    // A text wider than its cell is cut at the cell's edge, as the grid
    // always drew it, never shortened to "...".
    setTextElideMode(Qt::ElideNone);
    verticalHeader()->hide();
    // The vertical header is hidden, yet its section sizes are still the row heights. 255 twips
    // are 17 pixels at 96 dots per inch.
    verticalHeader()->setDefaultSectionSize(ui::twipsToPixelsY(255));
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // A new grid has its heading row and no data rows.
    setCols(2);
    // The heading counts as a row, so 1 here comes to 1 - 1 = 0 data rows.
    setRows(1);
    // A heading acts when the click is complete, as a button does.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        // The mouse position is set before the signals, so that a handler reading MouseRow() and
        // MouseCol() finds the clicked heading.
        m_mouseRow = 0;
        m_mouseCol = c;
        Q_EMIT HeadingClick(c);
        Q_EMIT Click();
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                Q_EMIT currentCellChanged(now.isValid() ? now.row() : -1, now.isValid() ? now.column() : -1,
                                          before.isValid() ? before.row() : -1,
                                          before.isValid() ? before.column() : -1);
                Q_EMIT RowColChange();
                Q_EMIT EnterCell();
            });
}

FlexGrid::~FlexGrid() = default;

// ---------------------------------------------------------------- loading a list

QString mdyCell(const db::Field& f) { return vb::MdyText(f.toDate()); }

QString mdyCellOrText(const db::Field& f)
{
    const QDate d = f.toDate();
    return d.isValid() ? vb::MdyText(d) : f.text();
}

void FlexGrid::setColumns(const QList<GridColumn>& columns)
{
    // The columns must exist before the loop gives them headings, alignments and widths.
    setCols(int(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        const GridColumn& col = columns[c];
        m_model->setHeading(c, col.heading);
        setColAlignment(c, col.alignment);
        // A headingAlignment of 0 means "as the column". A column of alignment 7 with 0 here gets
        // a right-aligned heading; a flexAlignGeneral column falls through both tests below and
        // gets a left-aligned one.
        const int h = col.headingAlignment ? col.headingAlignment : col.alignment;
        m_model->setHeadingAlignment(c, h == flexAlignRightCenter    ? (Qt::AlignRight | Qt::AlignVCenter)
                                        : h == flexAlignCenterCenter ? Qt::AlignCenter
                                                                     : (Qt::AlignLeft | Qt::AlignVCenter));
        setColWidth(c, col.width);
    }
}

// Gives for each grid column the index of its result field, or -1 when it has none. A position of
// 0 or more wins over the field name, and one past the end gives -1: position 3 among three names
// finds nothing. Names are compared without regard to case, and of two equal names the first is
// taken.
QVector<int> FlexGrid::sourcesOf(const QList<GridColumn>& columns, const QStringList& names)
{
    QVector<int> source(columns.size(), -1);
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].position >= 0)
            source[c] = columns[c].position < names.size() ? columns[c].position : -1;
        else if (!columns[c].field.isEmpty())
            for (int f = 0; f < names.size(); ++f)
                if (names[f].compare(columns[c].field, Qt::CaseInsensitive) == 0) {
                    source[c] = f;
                    break;
                }
    return source;
}

// Moves to the first data row and the first column that is not fixed, held within the columns
// there are: 2 fixed columns of 5 give column 2, but 5 fixed columns of 3 also give column 2. An
// empty list leaves the current cell alone.
void FlexGrid::afterFill()
{
    if (m_model->rowCount() > 0)
        setCurrentCell(0, std::min(m_fixedCols, std::max(0, Cols() - 1)));
}

void FlexGrid::setRecordset(const db::Recordset& rs, const QList<GridColumn>& columns)
{
    setColumns(columns);
    // A closed recordset offers no names, so columns that go by field or by position all get
    // source -1.
    const QStringList names = rs.isOpen() ? rs.columns() : QStringList();
    const QVector<int> source = sourcesOf(columns, names);
    FlexGridModel::Fill fill(*m_model);
    for (const QVariantList& record : rs.rows()) {
        fill.newRow();
        for (int c = 0; c < columns.size(); ++c) {
            const int f = source[c];
            // A column without a source, or a record shorter than the names, leaves the cell
            // unset.
            if (f < 0 || f >= record.size())
                continue;
            const QVariant& v = record[f];
            // The column's format comes first and receives the field with its name. A value
            // already held as a QString is passed on in place, and other types are turned into
            // text by db::Field.
            if (columns[c].format)
                fill.setCell(c, columns[c].format(db::Field(names[f], v)));
            else if (v.typeId() == QMetaType::QString)
                fill.setCell(c, *static_cast<const QString*>(v.constData())); // no copy
            else
                fill.setCell(c, db::Field(QString(), v).text());
        }
    }
    // The fill is finished before afterFill, which asks the model how many rows it has.
    fill.finish();
    afterFill();
}

// The loader keeps a reference to the grid, so the grid must outlive it; the column list is its
// own copy.
GridLoader::GridLoader(FlexGrid& grid, QList<GridColumn> columns)
    : m_grid(grid)
    , m_columns(std::move(columns))
{
}

GridLoader::~GridLoader() = default;

void GridLoader::begin(const QStringList& columns)
{
    m_grid.setColumns(m_columns);
    m_names = columns;
    const QVector<int> source = FlexGrid::sourcesOf(m_columns, m_names);
    m_sources.clear();
    for (int c = 0; c < m_columns.size(); ++c)
        m_sources.push_back({ source[c], m_columns[c].format != nullptr });
    // The old fill is dropped by a separate step because a plain assignment would build the new
    // one first, and two fills would then be open on the same model.
    m_fill.reset(); // a result begun again starts over
    m_fill = std::make_unique<FlexGridModel::Fill>(*m_grid.m_model);
    // The remembered texts belong to one result and its field names, so they start empty each
    // time, one entry for each grid column.
    m_formatted.assign(size_t(m_columns.size()), Formatted{});
    m_rows = 0;
}

void GridLoader::row(const db::TextCell* cells, int count)
{
    // A row that comes without begin, or after end, is ignored.
    if (!m_fill)
        return;
    m_fill->newRow();
    ++m_rows;
    const int columns = int(m_sources.size());
    for (int c = 0; c < columns; ++c) {
        const Source s = m_sources[size_t(c)];
        if (s.field < 0 || s.field >= count)
            continue;
        const db::TextCell& cell = cells[s.field];
        // A null cell still goes to the column's format, which decides what to show for it; in a
        // column without a format it is left unset.
        if (s.formatted)
            m_fill->setCell(c, formatted(c, s.field, cell));
        else if (!cell.null)
            m_fill->setCellUtf8(c, cell.data, cell.size);
    }
}

// A column's format of a cell, worked out once for each distinct text of the
// column (a register's dates and item codes repeat over thousands of rows).
const QString& GridLoader::formatted(int column, int field, const db::TextCell& cell)
{
    // The returned reference points into this column's store and may go stale at the next call for
    // the same column, when a vector grows or the spare text is overwritten. row() hands it to the
    // fill at once.
    Formatted& known = m_formatted[size_t(column)];
    const auto format = [&] {
        return m_columns[column].format(
            db::Field(m_names[field], cell.null ? QVariant() : QVariant(QString::fromUtf8(cell.data, cell.size))));
    };
    // Null is remembered apart from the byte texts, since it would otherwise look the same as an
    // empty text, which a format may show differently.
    if (cell.null) {
        if (!known.null)
            known.null = format();
        return *known.null;
    }
    const quint32 hash = db::ByteIndex::hashOf(cell.data, cell.size);
    const std::string_view text(cell.data, size_t(cell.size));
    // Entries are kept as an offset and a size instead of a pointer, because the block of bytes
    // can move when it grows.
    const auto textOf = [&known](quint32 k) {
        return std::string_view(known.bytes.data() + known.known[k].at, size_t(known.known[k].size));
    };
    if (const quint32* k = known.index.find(text, hash, textOf))
        return known.known[*k].text;
    // Past 20000 distinct texts, or when the bytes would outgrow a 32-bit offset, new texts are
    // formatted each time and not remembered. Those already known are still found above.
    if (known.known.size() >= kFormattedKept
        || known.bytes.size() + size_t(cell.size) > std::numeric_limits<quint32>::max()) {
        known.spare = format();
        return known.spare;
    }
    // The offset is the size before the bytes are appended: a first text of 3 bytes lies at 0 and
    // the next one at 3. The index is added to last, as its entry is the place in `known` of the
    // record just pushed.
    const quint32 at = quint32(known.bytes.size());
    known.bytes.insert(known.bytes.end(), cell.data, cell.data + cell.size);
    known.known.push_back({ at, cell.size, format() });
    known.index.add(hash, quint32(known.known.size() - 1));
    return known.known.back().text;
}

void GridLoader::end()
{
    if (!m_fill)
        return;
    m_fill->finish();
    // The fill is gone before afterFill moves the current cell, so handlers of the signals that
    // follow do not run with it still open. The row count stays readable through rowCount().
    m_fill.reset();
    m_grid.afterFill();
}

// ---------------------------------------------------------------- shape

int FlexGrid::Rows() const { return m_model->rowCount() + headingRows(); }

// Takes the count with the heading included: 5 rows under a heading are 4 data rows. A count of 0
// gives no data rows, and Rows() then still reads 1 if there is a heading.
void FlexGrid::setRows(int rows) { m_model->setRowCount(std::max(0, rows - headingRows())); }

void FlexGrid::setCols(int cols) { m_model->setColumnCount(std::max(0, cols)); }

// Copies the state by value and returns a function that puts it back. That function may run after
// the grid is gone, so it holds a QPointer and then does nothing.
std::function<void()> FlexGrid::captureLaidOut()
{
    const auto cells = m_model->layout();
    const int fixedRows = m_fixedRows, fixedCols = m_fixedCols;
    const QString formatString = m_formatString;
    QList<std::pair<bool, int>> widths;
    for (int c = 0; c < columnCount(); ++c)
        widths.append({ isColumnHidden(c), columnWidth(c) });
    QList<int> heights;
    for (int r = 0; r < rowCount(); ++r)
        heights.append(QTableView::rowHeight(r));
    const int headMin = horizontalHeader()->minimumHeight(), headMax = horizontalHeader()->maximumHeight();
    const int rowDefault = verticalHeader()->defaultSectionSize();
    const auto behaviour = selectionBehavior();
    const int row = Row(), col = Col();
    QPointer<FlexGrid> self(this);
    return [=] {
        if (!self)
            return;
        FlexGrid& g = *self;
        // This silences the grid's own signals only. The selection model still reports the moves
        // made below, but what the grid would emit in turn reaches nobody.
        const QSignalBlocker block(&g);
        g.m_model->setLayout(*cells);
        // A new default height resizes the visible rows too, so the separate row heights have to
        // be put back after it.
        g.verticalHeader()->setDefaultSectionSize(rowDefault);
        // Set directly, as setFixedRows would change the number of data rows to keep Rows() the
        // same. It must be in place before Rows() and setRow() are used below.
        g.m_fixedRows = fixedRows;
        g.horizontalHeader()->setVisible(fixedRows >= 1);
        g.m_fixedCols = fixedCols;
        g.m_formatString = formatString;
        for (int c = 0; c < widths.size() && c < g.columnCount(); ++c) {
            g.setColumnHidden(c, widths[c].first);
            // A hidden column reports a width of 0, so only the widths of visible ones are put
            // back.
            if (!widths[c].first)
                g.setColumnWidth(c, widths[c].second);
        }
        for (int r = 0; r < heights.size() && r < g.rowCount(); ++r)
            g.QTableView::setRowHeight(r, heights[r]);
        g.horizontalHeader()->setMinimumHeight(headMin);
        g.horizontalHeader()->setMaximumHeight(headMax);
        g.setSelectionBehavior(behaviour);
        g.m_mouseRow = -1;
        g.m_mouseCol = -1;
        if (row < g.Rows() && col < g.Cols()) {
            g.setRow(row);
            g.setCol(col);
        }
        // Making a cell current also selects it; this takes the selection away and leaves the
        // current cell where it is.
        g.clearSelection();
    };
}

void FlexGrid::setFixedRows(int n)
{
    // Rows() is read before m_fixedRows changes, so that the total stays the same: 5 rows with a
    // heading are 4 data rows, and become 5 data rows when n is 0. Any n of 1 or more makes one
    // heading row.
    const int rows = Rows();
    m_fixedRows = std::max(0, n);
    horizontalHeader()->setVisible(m_fixedRows >= 1);
    setRows(rows);
}

void FlexGrid::setFixedCols(int n)
{
    m_fixedCols = std::max(0, n);
    m_model->setFixedColumns(m_fixedCols, palette().color(QPalette::Button));
}

int FlexGrid::rowCount() const { return m_model->rowCount(); }
int FlexGrid::columnCount() const { return m_model->columnCount(); }
int FlexGrid::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
int FlexGrid::currentColumn() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

void FlexGrid::setCurrentCell(int row, int column)
{
    const QModelIndex i = m_model->index(row, column);
    if (i.isValid())
        setCurrentIndex(i);
}

// ---------------------------------------------------------------- cells

QString FlexGrid::TextMatrix(int row, int col) const
{
    // With a heading, row 0 is the heading and row 1 is data row 0; without one, row 0 is already
    // data row 0.
    if (headingRows() && row == 0)
        return m_model->heading(col);
    return m_model->text(tableRow(row), col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (headingRows() && row == 0)
        m_model->setHeading(col, text);
    else
        m_model->setText(tableRow(row), col, text);
}

int FlexGrid::Row() const
{
    // With no current cell this answers the first data row, even if the grid has none, so the
    // result may equal Rows().
    const int r = currentRow();
    return r < 0 ? headingRows() : r + headingRows();
}

void FlexGrid::setRow(int row)
{
    // The heading row becomes -1 here and is refused, as is a row past the end. The column is
    // kept, or is 0 when there was no current cell.
    const int r = tableRow(row);
    if (r >= 0 && r < rowCount())
        setCurrentCell(r, std::max(0, currentColumn()));
}

int FlexGrid::Col() const { return std::max(0, currentColumn()); }

void FlexGrid::setCol(int col)
{
    if (col >= 0 && col < columnCount())
        setCurrentCell(std::max(0, currentRow()), col);
}

int FlexGrid::TopRow() const
{
    const int r = rowAt(0);
    return (r < 0 ? 0 : r) + headingRows();
}

void FlexGrid::setTopRow(int row)
{
    const int r = tableRow(row);
    if (r >= 0 && r < rowCount())
        scrollTo(m_model->index(r, 0), QAbstractItemView::PositionAtTop);
}

double FlexGrid::ColWidth(int col) const { return ui::pixelsToTwipsX(columnWidth(col)); }

void FlexGrid::setColWidth(int col, double twips)
{
    // A width of 0 or less hides the column. It keeps its number, so the columns after it do not
    // shift and its texts can still be reached through TextMatrix.
    if (twips <= 0)
        setColumnHidden(col, true);
    else {
        setColumnHidden(col, false);
        setColumnWidth(col, ui::twipsToPixelsX(twips));
    }
}

int FlexGrid::ColAlignment(int col) const
{
    const int a = m_model->alignment(col);
    if (a & Qt::AlignRight) return flexAlignRightCenter;
    if (a & Qt::AlignHCenter) return flexAlignCenterCenter;
    if (a & Qt::AlignLeft) return flexAlignLeftCenter;
    return flexAlignGeneral;
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    int qa = Qt::AlignVCenter;
    switch (alignment) {
    case flexAlignLeftCenter: qa |= Qt::AlignLeft; break;
    case flexAlignCenterCenter: qa |= Qt::AlignHCenter; break;
    case flexAlignRightCenter: qa |= Qt::AlignRight; break;
    // General alignment is stored as 0, with not even the vertical flag, which is how ColAlignment
    // tells it from the others.
    default: qa = 0; break;
    }
    m_model->setAlignment(col, qa);
}

void FlexGrid::setFormatString(const QString& format)
{
    m_formatString = format;
    const QString cols = format.section(';', 0, 0);
    // An empty format still splits into one empty part and so gives one column.
    const QStringList parts = cols.split('|');
    setCols(int(parts.size()));
    for (int c = 0; c < parts.size(); ++c) {
        QString p = parts[c];
        int align = 0;
        if (p.startsWith('<')) { align = flexAlignLeftCenter; p = p.mid(1); }
        else if (p.startsWith('^')) { align = flexAlignCenterCenter; p = p.mid(1); }
        else if (p.startsWith('>')) { align = flexAlignRightCenter; p = p.mid(1); }
        // A part without a mark leaves the column's alignment as it was, though its heading is set
        // to the left: ">Qty|Item" right-aligns column 0 and changes only the heading of column 1.
        if (align)
            setColAlignment(c, align);
        setTextMatrix(0, c, p);
        if (m_fixedRows >= 1)
            m_model->setHeadingAlignment(c, align == flexAlignRightCenter    ? (Qt::AlignRight | Qt::AlignVCenter)
                                            : align == flexAlignCenterCenter ? Qt::AlignCenter
                                                                             : (Qt::AlignLeft | Qt::AlignVCenter));
    }
}

void FlexGrid::clearRows() { m_model->setRowCount(0); }

void FlexGrid::Clear() { m_model->clearTexts(); }

void FlexGrid::AddItem(const QString& tabSeparated, int index)
{
    // The clamp lets an index on the heading insert before the first data row and one past the end
    // append. With a heading, index 1 is data row 0.
    const int r = index < 0 ? rowCount() : tableRow(index);
    m_model->insertRowTexts(std::clamp(r, 0, rowCount()), tabSeparated.split('\t'));
}

void FlexGrid::RemoveItem(int row) { m_model->removeRowAt(tableRow(row)); }

void FlexGrid::setSort(int order) { sortByColumn(Col(), order); }

void FlexGrid::sortByColumn(int col, int order)
{
    if (order == flexSortNone || col < 0 || col >= columnCount())
        return;
    const bool numeric = order == flexSortNumericAscending || order == flexSortNumericDescending;
    const bool generic = order == flexSortGenericAscending || order == flexSortGenericDescending;
    const bool desc = order == flexSortGenericDescending || order == flexSortNumericDescending || order == flexSortStringDescending;
    // Each cell's number is read once, not at every comparison.
    struct Key {
        QString text;
        double number = 0;
        bool isNumber = false;
    };
    // The keys are numbered by the rows as they stand before the sort, so the comparison relies on
    // being given those row numbers.
    std::vector<Key> keys(static_cast<size_t>(rowCount()));
    for (int r = 0; r < rowCount(); ++r) {
        Key& k = keys[size_t(r)];
        k.text = m_model->text(r, col);
        // Works on a copy, so the text used by the string orders keeps its spaces and commas.
        // "1,250.50" is read as 1250.5; a blank is no number.
        k.number = QString(k.text).trimmed().remove(',').toDouble(&k.isNumber);
    }
    m_model->sortRowsBy([&](int a, int b) {
        const Key& ka = keys[size_t(a)];
        const Key& kb = keys[size_t(b)];
        int cmp;
        if ((numeric || generic) && ka.isNumber && kb.isNumber) {
            cmp = ka.number < kb.number ? -1 : (ka.number > kb.number ? 1 : 0);
        } else if (numeric) {
            // In the numeric orders a text that is no number counts as 0, so "n/a" falls between
            // -5 and 3. Here db is a local number that hides the namespace of that name.
            const double da = ka.isNumber ? ka.number : 0, db = kb.isNumber ? kb.number : 0;
            cmp = da < db ? -1 : (da > db ? 1 : 0);
        } else {
            cmp = QString::compare(ka.text, kb.text, generic ? Qt::CaseInsensitive : Qt::CaseSensitive);
        }
        // Equal rows must give false in both directions, as a sort requires; negating the
        // ascending answer would break that.
        return desc ? cmp > 0 : cmp < 0;
    });
}

// These three go by Row() and Col(), so with no current cell they address data row 0, column 0.
void FlexGrid::setCellBackColor(const QColor& c) { m_model->setBackground(tableRow(Row()), Col(), c); }
void FlexGrid::setCellForeColor(const QColor& c) { m_model->setForeground(tableRow(Row()), Col(), c); }
void FlexGrid::setCellFontBold(bool bold) { m_model->setBold(tableRow(Row()), Col(), bold); }

void FlexGrid::setRowBackColor(int row, const QColor& c)
{
    for (int col = 0; col < columnCount(); ++col)
        m_model->setBackground(tableRow(row), col, c);
}

void FlexGrid::setColBackColors(int col, const std::function<QColor(int row)>& colourOf)
{
    // The model counts data rows from 0, the caller from the heading: under a heading, data row 0
    // asks for the colour of row 1.
    m_model->setColumnBackgrounds(col, [&](int r) { return colourOf(r + headingRows()); });
}

void FlexGrid::setCellBackColor(int row, int col, const QColor& c) { m_model->setBackground(tableRow(row), col, c); }

QColor FlexGrid::CellBackColor(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        return {};
    const QVariant v = m_model->data(m_model->index(tableRow(row), col), Qt::BackgroundRole);
    // A cell with no background value converts to an invalid QColor, the same answer as for a cell
    // out of range.
    return v.value<QColor>();
}

void FlexGrid::setSelectionMode(int mode)
{
    switch (mode) {
    case flexSelectionByRow:
        setSelectionBehavior(QAbstractItemView::SelectRows);
        break;
    case flexSelectionByColumn:
        setSelectionBehavior(QAbstractItemView::SelectColumns);
        break;
    default:
        setSelectionBehavior(QAbstractItemView::SelectItems);
        break;
    }
    // The mode only chooses between cells, rows and columns; one selection at a time holds for all
    // of them. The base class must be named, as this method hides its setSelectionMode.
    QTableView::setSelectionMode(QAbstractItemView::SingleSelection);
}

QStringList FlexGrid::columnTexts(int col) const { return m_model->columnTexts(col); }

void FlexGrid::mousePressEvent(QMouseEvent* e)
{
    const QModelIndex idx = indexAt(e->position().toPoint());
    // The pressed cell is recorded first, because the base call below can already raise
    // RowColChange and EnterCell. A press beside the cells gives -1 for both.
    m_mouseRow = idx.isValid() ? idx.row() + (m_fixedRows >= 1 ? 1 : 0) : -1;
    m_mouseCol = idx.isValid() ? idx.column() : -1;
    int shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e->modifiers() & Qt::ControlModifier) shift |= 2;
    if (e->modifiers() & Qt::AltModifier) shift |= 4;
    const int button = e->button() == Qt::RightButton ? 2 : e->button() == Qt::MiddleButton ? 4 : 1;
    if (e->button() == Qt::RightButton) {
        // The right button does not move the current cell.
        e->accept();
    } else {
        // The base class moves the current cell before Click goes out, and MouseDown follows last,
        // so both handlers find the new Row() and Col().
        QTableView::mousePressEvent(e);
        Q_EMIT Click();
    }
    Q_EMIT MouseDown(button, shift, ui::pixelsToTwipsX(e->position().toPoint().x()), ui::pixelsToTwipsY(e->position().toPoint().y()));
}

double FlexGrid::RowHeight(int row) const
{
    if (row <= 0)
        return ui::pixelsToTwipsY(horizontalHeader()->height());
    return ui::pixelsToTwipsY(QTableView::rowHeight(tableRow(row)));
}

void FlexGrid::setRowHeightMin(double twips)
{
    const int px = ui::twipsToPixelsY(twips);
    // The header would hold a height below its minimum up to that minimum, so the minimum is
    // lowered first and not raised: with a minimum of 20, a height of 17 makes it 17 and a height
    // of 30 leaves it at 20.
    verticalHeader()->setMinimumSectionSize(std::min(px, verticalHeader()->minimumSectionSize()));
    verticalHeader()->setDefaultSectionSize(px);
    for (int r = 0; r < rowCount(); ++r)
        QTableView::setRowHeight(r, px);
}

void FlexGrid::setRowHeight(int row, double twips)
{
    const int px = ui::twipsToPixelsY(twips);
    if (row <= 0) {
        // A fixed height sets both the minimum and the maximum, which is why captureLaidOut keeps
        // the two.
        horizontalHeader()->setFixedHeight(px);
        return;
    }
    if (tableRow(row) < rowCount())
        QTableView::setRowHeight(tableRow(row), px);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableView::mouseDoubleClickEvent(e);
    // MouseRow() and MouseCol() are not set here and still hold the cell of the press before.
    Q_EMIT DblClick();
}

void FlexGrid::keyPressEvent(QKeyEvent* e)
{
    int shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e->modifiers() & Qt::ControlModifier) shift |= 2;
    if (e->modifiers() & Qt::AltModifier) shift |= 4;
    // KeyDown goes out for each key that arrives; KeyPress only for keys that carry text, so arrow
    // keys go straight on to the table.
    Q_EMIT KeyDown(e->key(), shift);
    if (!e->text().isEmpty()) {
        int ascii = e->text().at(0).unicode();
        if (ui::isEnterKey(e->key()))
            ascii = 13;
        // The code is passed by reference, and a handler that sets it to 0 keeps the key from the
        // table. Any other change has no effect there, since the base class receives the original
        // event.
        Q_EMIT KeyPress(ascii);
        if (ascii == 0)
            return; // the handler swallowed the key
    }
    QTableView::keyPressEvent(e);
}

} // namespace controls
