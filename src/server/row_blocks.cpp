/*
 * Cuts one flat list of values into multi-row INSERT statements, largest block first, until no row
 * is left.
 */
#include "server/row_blocks.h"

#include "db/dberror.h"

#include <QStringList>

namespace server {

void insertRowBlocks(db::Connection& conn, const QString& head, const QString& rowMarks, int columnsPerRow,
                     const QVariantList& values, int maxRows)
{
    // Checked before the first statement, so a wrong count inserts nothing; an empty list passes
    // and runs no statement.
    if (columnsPerRow < 1 || values.size() % columnsPerRow != 0)
        throw db::DbError(QStringLiteral("The rows to insert do not fill whole rows of %1 values.").arg(columnsPerRow));
    qsizetype rows = values.size() / columnsPerRow;
    qsizetype at = 0;
    while (rows > 0) {
        int block = maxRows;
        // With maxRows 8, 13 rows go as blocks of 8, 4 and 1.
        while (block > rows)
            block /= 2;
        conn.execute(head + QStringLiteral(" VALUES ") + QStringList(block, rowMarks).join(QStringLiteral(", ")),
                     values.mid(at, qsizetype(block) * columnsPerRow));
        at += qsizetype(block) * columnsPerRow;
        rows -= block;
    }
}

} // namespace server
