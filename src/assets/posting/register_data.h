#pragma once
// The asset register's own operations: numbering a new row and the test for
// a property number that another row already carries. They run on the
// caller's connection, inside the caller's transaction.
#include "db/connection.h"

#include <QString>
#include <cstdint>

namespace posting {

// The record number of a new register row, drawn atomically in the caller's
// transaction (spFA_TakeRecordNumber): a 64-bit whole number that no other
// workstation receives, above every number already stored. Every writer of
// new register rows (the manual posting, the receiving post, the inventory
// acknowledgement) takes its number here, immediately before its insert; a
// rolled-back transaction leaves a gap.
std::int64_t takeRecordNumber(db::Connection& conn);
// A block of `count` record numbers for the units of one line, drawn in one
// statement as takeRecordNumber draws one: returns the first, the block is
// first .. first + count - 1, handed out in that order.
std::int64_t takeRecordNumbers(db::Connection& conn, std::int64_t count);

// True when a register row other than `recordNumber` carries `propNum`
// (both trimmed). An empty property number is never taken.
bool propertyNumberTaken(db::Connection& conn, const QString& propNum, const QString& recordNumber);
// The same test as a statement, to send with others (Connection::queryBatch):
// a row in its answer is a register row that carries the number. For an
// empty property number it reads nothing (a statement with no row).
db::BatchStatement propertyNumberTest(const db::Connection& conn, const QString& propNum, const QString& recordNumber);

} // namespace posting
