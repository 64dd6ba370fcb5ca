#pragma once
// Driving the search window and the code look-up window from a test.
#include "controls/flexgrid.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace testsupport {

// Data rows of a grid as "col1|col2|..." from column `from` on (headings excluded).
QStringList gridRows(const controls::FlexGrid* grid, int from = 1);
QStringList gridHeadings(const controls::FlexGrid* grid, int from = 1);
// Clicks a column heading, as a user does to sort.
void clickHeading(controls::FlexGrid* grid, int column);
// Double-clicks a data row (row 1 is the first).
void doubleClickRow(controls::FlexGrid* grid, int row, int column = 1);
// Clicks a data row once.
void clickRow(controls::FlexGrid* grid, int row, int column = 1);
// Answers the next search window by picking the row whose column holds
// `value` (Enter on it), or by Cancel when `value` is null.
void answerNextPick(const QString& value, int column = 1);

} // namespace testsupport
