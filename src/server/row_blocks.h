#pragma once
// Many rows of one table inserted in few statements.
#include "db/connection.h"

#include <QString>
#include <QVariantList>

namespace server {

// Inserts the rows in `values` (`columnsPerRow` values a row, in the order of
// `head`'s column list) through "`head` VALUES (...), (...)", `rowMarks`
// being one row's placeholders ("(?, ?, 1, ?)"). The rows go in blocks of a
// power of two, at most `maxRows` (a power of two), so that however many rows
// there are, the statements' texts are few and the same from one call to
// the next. In the caller's transaction.
void insertRowBlocks(db::Connection& conn, const QString& head, const QString& rowMarks, int columnsPerRow,
                     const QVariantList& values, int maxRows);

} // namespace server
