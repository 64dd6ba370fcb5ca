#pragma once
// A small set of master-file, register, employee and store rows for the
// look-up tests: accounts 106-109, major categories 00001/00002/00012/40000
// with their account links, units, items 9-11, register rows 1-4,
// departments and sections, suppliers, employees and program users.
#include "db/connection.h"

namespace testsupport {

void seedLookupData(db::Connection& conn);
// The number of rows of a table, to prove that a look-up changed nothing.
int rowCount(db::Connection& conn, const QString& table);

} // namespace testsupport
