/*
 * Keeps a flat list of tickable rows on top of QTreeWidget, reachable by index and, for rows added
 * with a key, by that key. The key is stored twice: in the item's data and in a hash from key to
 * item, and the two must change together. Code that alters items raises m_settingInCode around the
 * change, which is how the itemChanged handler tells a user's tick from a programmed one.
 * captureLaidOut copies columns and rows into a function that can later put them back.
 */
#include "controls/checklistview.h"

#include "ui/twips.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <memory>
#include <stdexcept>

namespace controls {

namespace {
// Both values live in the item's own data, so clone() carries them along.
constexpr int KeyRole = Qt::UserRole + 1;
constexpr int GhostRole = Qt::UserRole + 2;
}

CheckListView::CheckListView(QWidget* parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnCount(1);
    setHeaderLabels({ QString() });
    header()->setStretchLastSection(false);
    // Qt sends itemChanged for text, colour and data changes as well as ticks, hence the flag; the
    // check box sits in column 0, so other columns are ignored.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (!m_settingInCode && column == 0)
            Q_EMIT ItemCheck(indexOfTopLevelItem(item));
    });
}

void CheckListView::setColumn(const QString& heading, double widthTwips)
{
    setHeaderLabels({ heading });
    setColumnWidth(0, ui::twipsToPixelsX(widthTwips));
}

void CheckListView::setColumns(const QList<Column>& columns)
{
    QStringList headings;
    for (const Column& c : columns)
        headings << c.heading;
    setColumnCount(int(columns.size()));
    setHeaderLabels(headings);
    for (int i = 0; i < columns.size(); ++i) {
        // A column without width is hidden, not dropped, so the column numbers used by SubItem
        // stay the same.
        setColumnHidden(i, columns[i].widthTwips <= 0);
        if (columns[i].widthTwips > 0)
            setColumnWidth(i, ui::twipsToPixelsX(columns[i].widthTwips));
    }
}

int CheckListView::AddRow(const QStringList& cells, bool checked)
{
    // Raised before the item is filled, because setting its texts and check state each sends
    // itemChanged.
    m_settingInCode = true;
    auto* item = new QTreeWidgetItem(this);
    for (int i = 0; i < cells.size(); ++i)
        item->setText(i, cells[i]);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    m_settingInCode = false;
    // An item built with the tree as its parent is appended, so its index is the last one.
    return count() - 1;
}

QString CheckListView::SubItem(int index, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(index);
    return item ? item->text(column) : QString();
}

void CheckListView::setGhosted(int index, bool on)
{
    QTreeWidgetItem* item = topLevelItem(index);
    if (!item)
        return;
    m_settingInCode = true;
    item->setData(0, GhostRole, on);
    // An empty brush removes the override and brings back the normal text colour.
    const QBrush brush = on ? palette().brush(QPalette::Disabled, QPalette::Text) : QBrush();
    for (int c = 0; c < columnCount(); ++c)
        item->setForeground(c, brush);
    m_settingInCode = false;
}

bool CheckListView::ghosted(int index) const
{
    const QTreeWidgetItem* item = topLevelItem(index);
    return item && item->data(0, GhostRole).toBool();
}

void CheckListView::Clear()
{
    // The hash holds plain pointers to items that clear() deletes, so it has to be emptied along
    // with them.
    m_byKey.clear();
    clear();
}

std::function<void()> CheckListView::captureLaidOut()
{
    // Clones belong to no tree, so later changes to the list do not reach them. Shared pointers
    // let the returned function be copied and free the clones with its last copy.
    QList<std::shared_ptr<QTreeWidgetItem>> items;
    for (int i = 0; i < topLevelItemCount(); ++i)
        items.append(std::shared_ptr<QTreeWidgetItem>(topLevelItem(i)->clone()));
    const int columns = columnCount();
    std::shared_ptr<QTreeWidgetItem> heading(headerItem()->clone());
    QList<std::pair<bool, int>> widths;
    for (int c = 0; c < columns; ++c)
        widths.append({ isColumnHidden(c), columnWidth(c) });
    // Becomes null when the widget is destroyed, which turns a late call of the function into a
    // no-op.
    QPointer<CheckListView> self(this);
    return [=] {
        if (!self)
            return;
        CheckListView& v = *self;
        // Keeps the view's own signals quiet during the rebuild, so listeners do not see the
        // half-filled list.
        const QSignalBlocker block(&v);
        v.m_settingInCode = true;
        v.clear();
        v.m_byKey.clear();
        v.setColumnCount(columns);
        v.setHeaderItem(heading->clone());
        for (int c = 0; c < widths.size(); ++c) {
            v.setColumnHidden(c, widths[c].first);
            if (!widths[c].first)
                v.setColumnWidth(c, widths[c].second);
        }
        for (const auto& item : items) {
            // The tree takes ownership of what it is given, so it gets a fresh clone and the
            // function can run again.
            QTreeWidgetItem* copy = item->clone();
            v.addTopLevelItem(copy);
            // Rows from AddRow have no key and stay out of the hash.
            const QString key = copy->data(0, KeyRole).toString();
            if (!key.isEmpty())
                v.m_byKey.insert(key, copy);
        }
        v.m_settingInCode = false;
    };
}

int CheckListView::Add(const QString& key, const QString& text, bool checked)
{
    // Tested before the item is created, so a refused key leaves the list unchanged.
    if (m_byKey.contains(key))
        throw std::invalid_argument(QStringLiteral("Key is not unique in collection: %1").arg(key).toStdString());
    m_settingInCode = true;
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, KeyRole, key);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    m_settingInCode = false;
    m_byKey.insert(key, item);
    return count() - 1;
}

int CheckListView::indexOf(const QString& key) const
{
    const auto it = m_byKey.constFind(key);
    // The hash gives the item, but its position is looked up in the tree each time, so no stored
    // index can go stale.
    return it == m_byKey.cend() ? -1 : indexOfTopLevelItem(it.value());
}

QString CheckListView::key(int index) const
{
    const QTreeWidgetItem* item = topLevelItem(index);
    return item ? item->data(0, KeyRole).toString() : QString();
}

QString CheckListView::text(int index) const
{
    const QTreeWidgetItem* item = topLevelItem(index);
    return item ? item->text(0) : QString();
}

bool CheckListView::checked(int index) const
{
    const QTreeWidgetItem* item = topLevelItem(index);
    // An index outside the list finds no item and reads as unticked.
    return item && item->checkState(0) == Qt::Checked;
}

void CheckListView::setChecked(int index, bool on)
{
    if (QTreeWidgetItem* item = topLevelItem(index)) {
        m_settingInCode = true;
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        m_settingInCode = false;
    }
}

// An unknown key gives index -1, for which checked() returns false.
bool CheckListView::checkedByKey(const QString& key) const { return checked(indexOf(key)); }

bool CheckListView::setCheckedByKey(const QString& key, bool on)
{
    const int i = indexOf(key);
    if (i < 0)
        return false;
    setChecked(i, on);
    return true;
}

void CheckListView::setAllChecked(bool on)
{
    // Going through setChecked keeps ItemCheck from being sent for each row.
    for (int i = 0; i < count(); ++i)
        setChecked(i, on);
}

QStringList CheckListView::checkedKeys() const
{
    QStringList keys;
    for (int i = 0; i < count(); ++i)
        if (checked(i))
            keys << key(i);
    // Rows without a key add an empty string when ticked.
    return keys;
}

void CheckListView::mousePressEvent(QMouseEvent* e)
{
    // The base class goes first, so the selection is already updated when Click is sent. The
    // signal also goes out for a press on empty space.
    QTreeWidget::mousePressEvent(e);
    Q_EMIT Click();
}

} // namespace controls
