#pragma once
// Whether a database agrees with itself after many workstations wrote to it
// at once: run after every race.
#include "db/connection.h"

#include <QStringList>

namespace testsupport {

// What disagrees, one line each (empty when everything agrees):
// - an item's master count is its posted units in the register;
// - a master-department row's count is the posted units of its report and item;
// - a material's on-hand is its stock card's balance, and never below zero;
// - an order line has received no more than ordered (live reports only);
// - a report's item is returned no more than it was received;
// - no two register rows share a record number, no two entries of one
//   posting record share an entry number;
// - every generated period has one depreciation row per unit that
//   depreciates in it, and no unit has two.
QStringList disagreements(db::Connection& c);

} // namespace testsupport

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace testsupport {

// Two workstations at once: `work` runs on `a` (as 0) and on `b` (as 1) in
// two threads released together at a barrier; each result is what that run
// threw (empty when it went through). `work` makes its own transaction.
std::array<QString, 2> race(db::Connection& a, db::Connection& b, const std::function<void(db::Connection&, int)>& work);

// Many workstations at once: `work` runs on each of `connections` (as its
// index) in threads of their own released together at one barrier; each
// result is what that run threw (empty when it went through).
QStringList raceAll(const std::vector<db::Connection*>& connections, const std::function<void(db::Connection&, int)>& work);

// How many of the two went through.
inline int winners(const std::array<QString, 2>& r) { return int(r[0].isEmpty()) + int(r[1].isEmpty()); }

} // namespace testsupport
