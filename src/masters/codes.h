#pragma once
// Codes of the master files that the program numbers itself (units of
// measure, major categories, departments, sections, suppliers, items): the
// highest stored code read as a whole number, plus one.
#include "db/connection.h"

#include <QString>
#include <cstdint>

namespace masters {

// Holds the numbering lock of one master file (named by its table) until the
// caller's transaction ends: a second workstation numbering the same file
// waits here until the first one has committed or rolled back.
void lockCodes(db::Connection& conn, const QString& table);

// The highest code of `column` in `table` read as a 64-bit whole number,
// plus one; 1 when no stored code is a whole number (codes that are not are
// skipped). Inside a transaction it takes the file's numbering lock first, so
// the code is the one the caller's insert may store; outside one it is only a
// proposal. An exhausted range is an error.
std::int64_t nextNumber(db::Connection& conn, const QString& table, const QString& column);

// nextNumber as text, zero-filled to `width` digits (0: no fill), so 9 with
// width 5 is "00009"; a longer number keeps its digits.
QString nextCode(db::Connection& conn, const QString& table, const QString& column, int width = 0);

// A number zero-filled to `width` digits.
QString zeroFilled(std::int64_t number, int width);

} // namespace masters
