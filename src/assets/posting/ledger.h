#pragma once
// The monthly schedule of one asset, as the depreciation ledger prints it:
// a row per month that the unit's schedule depreciates.
#include "db/recordset.h"
#include "server/depreciation_schedule.h"

namespace posting {

// The columns Period ("Apr 2023"), PeriodNo (1 for the first month
// depreciated), Depreciation, Accumulated and BookValue: the months of
// depreciation::schedule that depreciate something, from the first of the
// month after the acquisition to the full-depreciation date; the last book
// value is the salvage value. No month for an asset without a date, a
// non-depreciable one, or one whose figures cannot be computed.
db::Recordset depreciationSchedule(const depreciation::Unit& unit);

} // namespace posting
