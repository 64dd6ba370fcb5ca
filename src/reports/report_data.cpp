/*
 * Tests for a period's depreciation rows and generates them when there are none. Generating locks
 * the run row, stamps it and only then tests, so two callers cannot both find the period empty.
 */
#include "reports/report_data.h"

#include "db/recordset.h"
#include "server/depreciation_units.h"

namespace reports {

bool depreciationPeriodExists(db::Connection& c, const QString& period)
{
    // The text is compared as a prefix: "2024" matches a row of "202403", "202403" only that
    // month.
    const db::Recordset rs = c.query(
        QStringLiteral("SELECT COUNT(*) AS n FROM tbFADepreciationLogs WHERE SUBSTR(period, 1, LENGTH(?)) = ?"),
        { period, period });
    return rs.field(QStringLiteral("n")).toLongLong() > 0;
}

bool generateDepreciationIfMissing(db::Connection& c, const QString& period, QString* skipped)
{
    // The run's plan is its one row, taken before it is written.
    depreciation::lockDepreciationRun(c);
    c.execute(QStringLiteral("UPDATE tbFADepreciationRun SET LastPeriod = ?, LastRun = ? WHERE ID = 1"),
              { period.left(6), c.serverNow() });
    if (depreciationPeriodExists(c, period))
        return false;
    const db::Recordset rs = c.callProcedure(QStringLiteral("RidovAdedu..spFA_Report_MonthlyDepreciation"), { period });
    // Not reached when the rows already exist; the caller's text then keeps what it held.
    if (skipped)
        *skipped = rs.field(QStringLiteral("Skipped")).text();
    return true;
}

} // namespace reports
