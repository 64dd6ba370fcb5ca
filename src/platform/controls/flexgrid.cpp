#include "controls/flexgrid.h"

#include "ui/twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace controls {

FlexGrid::FlexGrid(QWidget* parent)
    : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(flexSelectionFree);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(ui::twipsToPixelsY(255));
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // A new grid has its heading row and no data rows.
    setColumnCount(2);
    setRowCount(0);
    connect(horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int c) {
        m_mouseRow = 0;
        m_mouseCol = c;
        Q_EMIT HeadingClick(c);
        Q_EMIT Click();
    });
    connect(this, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) {
        Q_EMIT RowColChange();
        Q_EMIT EnterCell();
    });
}

int FlexGrid::Rows() const { return rowCount() + (m_fixedRows >= 1 ? 1 : 0); }

void FlexGrid::setRows(int rows)
{
    const int data = std::max(0, rows - (m_fixedRows >= 1 ? 1 : 0));
    const int old = rowCount();
    setRowCount(data);
    for (int r = old; r < data; ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (c < m_fixedCols)
                styleFixedCell(cell(r + (m_fixedRows >= 1 ? 1 : 0), c, true));
}

void FlexGrid::setCols(int cols)
{
    setColumnCount(std::max(0, cols));
    m_alignments.resize(cols);
    for (int c = 0; c < cols; ++c)
        if (!horizontalHeaderItem(c))
            setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
}

void FlexGrid::setFixedRows(int n)
{
    const int rows = Rows();
    m_fixedRows = std::max(0, n);
    horizontalHeader()->setVisible(m_fixedRows >= 1);
    setRows(rows);
}

void FlexGrid::setFixedCols(int n) { m_fixedCols = std::max(0, n); }

QTableWidgetItem* FlexGrid::cell(int row, int col, bool create)
{
    if (col < 0 || col >= columnCount())
        return nullptr;
    if (m_fixedRows >= 1 && row == 0) {
        QTableWidgetItem* h = horizontalHeaderItem(col);
        if (!h && create) {
            h = new QTableWidgetItem();
            setHorizontalHeaderItem(col, h);
        }
        return h;
    }
    const int r = tableRow(row);
    if (r < 0 || r >= rowCount())
        return nullptr;
    QTableWidgetItem* it = item(r, col);
    if (!it && create) {
        it = new QTableWidgetItem();
        if (col < m_alignments.size() && m_alignments[col])
            it->setTextAlignment(Qt::Alignment(m_alignments[col]));
        setItem(r, col, it);
    }
    return it;
}

void FlexGrid::styleFixedCell(QTableWidgetItem* it) const
{
    if (!it)
        return;
    it->setBackground(palette().color(QPalette::Button));
    it->setFlags(Qt::ItemIsEnabled);
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    auto* self = const_cast<FlexGrid*>(this);
    QTableWidgetItem* it = self->cell(row, col, false);
    return it ? it->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    if (QTableWidgetItem* it = cell(row, col, true))
        it->setText(text);
}

int FlexGrid::Row() const
{
    const int r = currentRow();
    return r < 0 ? (m_fixedRows >= 1 ? 1 : 0) : r + (m_fixedRows >= 1 ? 1 : 0);
}

void FlexGrid::setRow(int row)
{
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
    return (r < 0 ? 0 : r) + (m_fixedRows >= 1 ? 1 : 0);
}

void FlexGrid::setTopRow(int row)
{
    const int r = tableRow(row);
    if (r >= 0 && r < rowCount())
        scrollToItem(item(r, 0) ? item(r, 0) : cell(row, 0, true), QAbstractItemView::PositionAtTop);
}

double FlexGrid::ColWidth(int col) const { return ui::pixelsToTwipsX(columnWidth(col)); }

void FlexGrid::setColWidth(int col, double twips)
{
    if (twips <= 0)
        setColumnHidden(col, true);
    else {
        setColumnHidden(col, false);
        setColumnWidth(col, ui::twipsToPixelsX(twips));
    }
}

int FlexGrid::ColAlignment(int col) const
{
    const int a = col < m_alignments.size() ? m_alignments[col] : 0;
    if (a & Qt::AlignRight) return flexAlignRightCenter;
    if (a & Qt::AlignHCenter) return flexAlignCenterCenter;
    if (a & Qt::AlignLeft) return flexAlignLeftCenter;
    return flexAlignGeneral;
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    if (col < 0 || col >= columnCount())
        return;
    if (m_alignments.size() < columnCount())
        m_alignments.resize(columnCount());
    int qa = Qt::AlignVCenter;
    switch (alignment) {
    case flexAlignLeftCenter: qa |= Qt::AlignLeft; break;
    case flexAlignCenterCenter: qa |= Qt::AlignHCenter; break;
    case flexAlignRightCenter: qa |= Qt::AlignRight; break;
    default: qa = 0; break;
    }
    m_alignments[col] = qa;
    for (int r = 0; r < rowCount(); ++r)
        if (QTableWidgetItem* it = item(r, col))
            it->setTextAlignment(Qt::Alignment(qa));
}

void FlexGrid::setFormatString(const QString& format)
{
    m_formatString = format;
    const QString cols = format.section(';', 0, 0);
    const QStringList parts = cols.split('|');
    setCols(int(parts.size()));
    for (int c = 0; c < parts.size(); ++c) {
        QString p = parts[c];
        int align = 0;
        if (p.startsWith('<')) { align = flexAlignLeftCenter; p = p.mid(1); }
        else if (p.startsWith('^')) { align = flexAlignCenterCenter; p = p.mid(1); }
        else if (p.startsWith('>')) { align = flexAlignRightCenter; p = p.mid(1); }
        if (align)
            setColAlignment(c, align);
        setTextMatrix(0, c, p);
        if (m_fixedRows >= 1)
            if (QTableWidgetItem* h = horizontalHeaderItem(c))
                h->setTextAlignment(align == flexAlignRightCenter ? (Qt::AlignRight | Qt::AlignVCenter)
                                    : align == flexAlignCenterCenter ? Qt::AlignCenter
                                                                     : (Qt::AlignLeft | Qt::AlignVCenter));
    }
}

void FlexGrid::clearRows() { setRowCount(0); }

void FlexGrid::Clear()
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c))
                it->setText(QString());
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem* h = horizontalHeaderItem(c))
            h->setText(QString());
}

void FlexGrid::AddItem(const QString& tabSeparated, int index)
{
    int r = index < 0 ? rowCount() : tableRow(index);
    r = std::clamp(r, 0, rowCount());
    insertRow(r);
    const QStringList cells = tabSeparated.split('\t');
    const int row = r + (m_fixedRows >= 1 ? 1 : 0);
    for (int c = 0; c < columnCount(); ++c) {
        QTableWidgetItem* it = cell(row, c, true);
        it->setText(c < cells.size() ? cells[c] : QString());
        if (c < m_fixedCols)
            styleFixedCell(it);
    }
}

void FlexGrid::RemoveItem(int row)
{
    const int r = tableRow(row);
    if (r >= 0 && r < rowCount())
        removeRow(r);
}

void FlexGrid::setSort(int order) { sortByColumn(Col(), order); }

void FlexGrid::sortByColumn(int col, int order)
{
    if (order == flexSortNone || col < 0 || col >= columnCount())
        return;
    const bool numeric = order == flexSortNumericAscending || order == flexSortNumericDescending;
    const bool generic = order == flexSortGenericAscending || order == flexSortGenericDescending;
    const bool desc = order == flexSortGenericDescending || order == flexSortNumericDescending || order == flexSortStringDescending;
    // Take the rows out, sort them, put them back (cells keep their formatting).
    QVector<QList<QTableWidgetItem*>> rows;
    for (int r = 0; r < rowCount(); ++r) {
        QList<QTableWidgetItem*> cells;
        for (int c = 0; c < columnCount(); ++c)
            cells << takeItem(r, c);
        rows << cells;
    }
    auto key = [&](const QList<QTableWidgetItem*>& cells) { return cells[col] ? cells[col]->text() : QString(); };
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        const QString ka = key(a), kb = key(b);
        bool oa = false, ob = false;
        const double da = ka.trimmed().remove(',').toDouble(&oa), db = kb.trimmed().remove(',').toDouble(&ob);
        int cmp;
        if ((numeric || generic) && oa && ob)
            cmp = da < db ? -1 : (da > db ? 1 : 0);
        else if (numeric)
            cmp = (oa ? da : 0) < (ob ? db : 0) ? -1 : ((oa ? da : 0) > (ob ? db : 0) ? 1 : 0);
        else
            cmp = QString::compare(ka, kb, generic ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return desc ? cmp > 0 : cmp < 0;
    });
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            setItem(r, c, rows[r][c]);
}

void FlexGrid::setCellBackColor(const QColor& c)
{
    if (QTableWidgetItem* it = cell(Row(), Col(), true))
        it->setBackground(c);
}

void FlexGrid::setCellForeColor(const QColor& c)
{
    if (QTableWidgetItem* it = cell(Row(), Col(), true))
        it->setForeground(c);
}

void FlexGrid::setCellFontBold(bool bold)
{
    if (QTableWidgetItem* it = cell(Row(), Col(), true)) {
        QFont f = it->font();
        f.setBold(bold);
        it->setFont(f);
    }
}

void FlexGrid::setRowBackColor(int row, const QColor& c)
{
    for (int col = 0; col < columnCount(); ++col)
        if (QTableWidgetItem* it = cell(row, col, true))
            it->setBackground(c);
}

void FlexGrid::setSelectionMode(int mode)
{
    switch (mode) {
    case flexSelectionByRow:
        setSelectionBehavior(QAbstractItemView::SelectRows);
        QTableWidget::setSelectionMode(QAbstractItemView::SingleSelection);
        break;
    case flexSelectionByColumn:
        setSelectionBehavior(QAbstractItemView::SelectColumns);
        QTableWidget::setSelectionMode(QAbstractItemView::SingleSelection);
        break;
    default:
        setSelectionBehavior(QAbstractItemView::SelectItems);
        QTableWidget::setSelectionMode(QAbstractItemView::SingleSelection);
        break;
    }
}

QStringList FlexGrid::columnTexts(int col) const
{
    QStringList l;
    for (int r = 0; r < rowCount(); ++r)
        l << (item(r, col) ? item(r, col)->text() : QString());
    return l;
}

void FlexGrid::mousePressEvent(QMouseEvent* e)
{
    const QModelIndex idx = indexAt(e->position().toPoint());
    m_mouseRow = idx.isValid() ? idx.row() + (m_fixedRows >= 1 ? 1 : 0) : -1;
    m_mouseCol = idx.isValid() ? idx.column() : -1;
    QTableWidget::mousePressEvent(e);
    Q_EMIT Click();
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTableWidget::mouseDoubleClickEvent(e);
    Q_EMIT DblClick();
}

void FlexGrid::keyPressEvent(QKeyEvent* e)
{
    int shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e->modifiers() & Qt::ControlModifier) shift |= 2;
    if (e->modifiers() & Qt::AltModifier) shift |= 4;
    Q_EMIT KeyDown(e->key(), shift);
    if (!e->text().isEmpty()) {
        int ascii = e->text().at(0).unicode();
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            ascii = 13;
        const int before = ascii;
        Q_EMIT KeyPress(ascii);
        if (ascii == 0)
            return; // the handler swallowed the key
        Q_UNUSED(before);
    }
    QTableWidget::keyPressEvent(e);
}

} // namespace controls
