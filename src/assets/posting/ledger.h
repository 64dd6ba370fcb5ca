#pragma once
// The monthly straight-line schedule of one asset, as the depreciation
// ledger prints it: a row per month from the month of acquisition until the
// cost less the salvage value is depreciated.
#include "db/currency.h"
#include "db/recordset.h"

#include <QDate>

namespace posting {

struct ScheduleInput {
    QDate acquired;
    db::Currency cost;
    db::Currency salvage;
    db::Currency monthly; // the stored monthly figure; 0 or less: from the life
    double lifeYears = 0;
};

// The columns Period ("Mar 2023"), PeriodNo (1 for the month of acquisition),
// Depreciation, Accumulated and BookValue. The months follow the monthly
// depreciation run: month n has accumulated min(n x monthly, cost - salvage),
// so the book value never falls below the salvage value and the last month
// takes the remainder. No month for an asset without a date, a monthly figure
// or anything to depreciate; at most 1,200 months.
db::Recordset depreciationSchedule(const ScheduleInput& in);

} // namespace posting
