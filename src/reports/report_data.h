#pragma once
// The statements of the main window's report commands; each runs in the
// caller's transaction.
#include "db/connection.h"

#include <QString>

namespace reports {

// Whether depreciation rows of the period (yyyyMM, or yyyy for a whole year)
// exist: rows whose period begins with the text.
bool depreciationPeriodExists(db::Connection& c, const QString& period);

// Tests the period and, when it has no rows, generates it. The test first
// locks the depreciation run row, so a second workstation asking for the
// same period waits, then finds the rows. True when the period was generated;
// `skipped` (when given) then takes the units the run left out and why, empty
// when it left out none.
bool generateDepreciationIfMissing(db::Connection& c, const QString& period, QString* skipped = nullptr);

} // namespace reports
