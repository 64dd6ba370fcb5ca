#include "controls/checklistview.h"

#include "ui/twips.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <stdexcept>

namespace controls {

namespace {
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
        setColumnHidden(i, columns[i].widthTwips <= 0);
        if (columns[i].widthTwips > 0)
            setColumnWidth(i, ui::twipsToPixelsX(columns[i].widthTwips));
    }
}

int CheckListView::AddRow(const QStringList& cells, bool checked)
{
    m_settingInCode = true;
    auto* item = new QTreeWidgetItem(this);
    for (int i = 0; i < cells.size(); ++i)
        item->setText(i, cells[i]);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    m_settingInCode = false;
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
    m_byKey.clear();
    clear();
}

int CheckListView::Add(const QString& key, const QString& text, bool checked)
{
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
    for (int i = 0; i < count(); ++i)
        setChecked(i, on);
}

QStringList CheckListView::checkedKeys() const
{
    QStringList keys;
    for (int i = 0; i < count(); ++i)
        if (checked(i))
            keys << key(i);
    return keys;
}

void CheckListView::mousePressEvent(QMouseEvent* e)
{
    QTreeWidget::mousePressEvent(e);
    Q_EMIT Click();
}

} // namespace controls
