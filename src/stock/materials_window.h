#pragma once
// What the count sheet and the materials manager share: the legend of the
// stock-level colours, the tool bar, and the count save with its checks and
// messages.
#include "stock/materials_data.h"

#include <QString>
#include <QVector>

class QToolBar;
class QWidget;

namespace stock {

// The three legend boxes with their labels, in one row.
QWidget* makeLegend(QWidget* parent);

// A tool bar whose buttons carry their keys (objectName and data).
QToolBar* makeToolbar(QWidget* parent, const QList<QPair<QString, QString>>& keysAndCaptions);

// Checks every line, then writes them in one transaction. A refused line or
// a failure shows its message and writes nothing. Returns true when lines
// were written (and committed); false when nothing was written.
bool runCountSave(QVector<CountLine> lines, bool withPreviousCount);

} // namespace stock
