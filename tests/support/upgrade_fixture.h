#pragma once
#include "db/connection.h"

#include <QString>
#include <QStringList>

namespace testsupport {

// A table of the program's databases as the code names it ("tbFAMaster",
// "Inventory.tbInvMaster").
QStringList programTables(db::Connection& conn);

// Fills every table of the program's databases with made-up rows of the
// declared types: `mainRows` rows in the register's and the store's main
// tables, `otherRows` in the rest; the version row is left alone. The user
// store gets two log-ons: "admin" (password "fixture-admin-1", an
// administrator, right code "A") and "m.santos" ("fixture-clerk-1", right
// code "B"). For the databases kept as upgrade fixtures.
void seedEveryTable(db::Connection& conn, int mainRows, int otherRows);
// The rows of seedEveryTable without the log-ons (any engine, no roles needed).
void fillEveryTable(db::Connection& conn, int mainRows, int otherRows);

// The main tables that seedEveryTable fills with `mainRows`.
const QStringList& mainTables();

} // namespace testsupport
