#pragma once
// The counters that number new rows of a table (the register's record
// numbers, the stock card's): a block of consecutive numbers drawn in one
// statement, in the caller's transaction.
#include "db/connection.h"
#include "db/procedures.h"

#include <QDateTime>
#include <QString>

namespace server {

// Takes `count` consecutive numbers from the row `counterId` of
// `counterTable` (columns CounterID, LastNumber) and returns the last of
// them (column RecordNumber): the block is last - count + 1 .. last. The
// update locks the counter row until the caller's transaction ends, so two
// workstations never draw the same number, and it first brings the counter
// level with the highest whole number in `numberedTable`.RecordNumber (one
// step of the index on its whole-number value), so that a row numbered
// another way is never numbered again. A missing counter row is created;
// an empty result when it still cannot be read.
db::Recordset drawFromCounter(db::Connection& conn, const QString& counterTable, const QString& counterId,
                              const QString& numberedTable, qint64 count);

// The optional count of a drawing procedure (argument `i`): 1 when absent;
// a count below 1 or not a whole number is refused, naming the procedure.
qint64 drawCount(const db::ProcArgs& args, int i, const char* procedure);

// The time to stamp a new document of a tbFALastTransNum series with: the
// server's time, but never earlier than the series' last draw (the guard the
// draw itself keeps), so that a clock stepped back never stamps a document
// earlier than the one before it.
QDateTime seriesStamp(db::Connection& conn, const QString& transName);

} // namespace server
