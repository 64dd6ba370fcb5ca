#pragma once
#include <QHash>
#include <QString>
#include <QTreeWidget>

#include "ui/laidout.h"

namespace controls {

// A list view in report style with a check box in front of every item. Each
// item has its text, a unique key and its tick. Items are counted from 0 in
// the order they were added.
class CheckListView : public QTreeWidget, public ui::LaidOutControl {
    Q_OBJECT
public:
    explicit CheckListView(QWidget* parent = nullptr);

    // The columns and the items with their keys and ticks.
    std::function<void()> captureLaidOut() override;

    // The one column: its heading and width in twips.
    void setColumn(const QString& heading, double widthTwips);

    // Report columns: the first is the item's own text (beside its check
    // box), the others its sub-items. A width of 0 hides the column; its
    // values stay readable.
    struct Column {
        QString heading;
        double widthTwips = 0;
    };
    void setColumns(const QList<Column>& columns);
    // Adds an item with its text (cells[0]) and sub-items (cells[1], ...)
    // and returns its index. Items added this way carry no key, so a list may
    // show the same values twice.
    int AddRow(const QStringList& cells, bool checked = false);
    // The text of sub-item `column` (0: the item's own text).
    QString SubItem(int index, int column) const;
    // A ghosted item is drawn dimmed, as a cut item is; it can still be ticked.
    void setGhosted(int index, bool on);
    bool ghosted(int index) const;

    int count() const { return topLevelItemCount(); }
    // Removes every item.
    void Clear();
    // Adds an unticked item at the end and returns its index. A key that
    // another item already has is refused with std::invalid_argument.
    int Add(const QString& key, const QString& text, bool checked = false);

    // The index of the item with that key; -1 when there is none.
    int indexOf(const QString& key) const;
    bool hasKey(const QString& key) const { return indexOf(key) >= 0; }

    QString key(int index) const;
    QString text(int index) const;
    bool checked(int index) const;
    void setChecked(int index, bool on);
    // The item with that key; false (and nothing changes) when there is none.
    bool checkedByKey(const QString& key) const;
    bool setCheckedByKey(const QString& key, bool on);
    // Ticks or unticks every item.
    void setAllChecked(bool on);
    // The keys of the ticked items, in list order.
    QStringList checkedKeys() const;

Q_SIGNALS:
    // The user ticked or unticked an item (not sent for changes made in code).
    void ItemCheck(int index);
    void Click();

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    QHash<QString, QTreeWidgetItem*> m_byKey;
    bool m_settingInCode = false;
};

} // namespace controls
