#pragma once
// The queries of the report windows; each runs in the caller's transaction.
#include "db/connection.h"

#include <QString>
#include <QStringList>

namespace reports {

// The inventory report's department check: with program setting "16" at "1"
// an active parent department (status '1'), otherwise a department of
// vw_department.
bool inventoryDepartmentExists(db::Connection& c, const QString& code, const QString& setting16);

} // namespace reports

#include <optional>

namespace reports {

// The figures of the grid windows: spFA_SearchDepreciationValues for
// strType "1", spFA_SearchBookValues for "2" (none for another type), with
// the five values as given, and the period covered ("mm/dd/yyyy -
// mm/dd/yyyy") added as PeriodCovered. The units whose figures cannot be
// computed are left out and named in `skipped` (empty when none is).
std::optional<db::Recordset> searchAssetFigures(db::Connection& c, const QString& strType, const QStringList& values,
                                                QString& skipped);

} // namespace reports
