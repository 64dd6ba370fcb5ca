/*
 * Turns a unit's computed depreciation into printable rows and offers them to reports. A registrar
 * built at program start ties the name DepreciationSchedule to a function that reads the unit from
 * the report's fields and passes it on.
 */
#include "assets/posting/ledger.h"

#include "reporting/render.h"
#include "server/depreciation_units.h"

#include <QLocale>

namespace posting {

db::Recordset depreciationSchedule(const depreciation::Unit& unit)
{
    const QStringList columns{ QStringLiteral("Period"), QStringLiteral("PeriodNo"), QStringLiteral("Depreciation"),
                               QStringLiteral("Accumulated"), QStringLiteral("BookValue") };
    // Without an acquisition date the result still has its columns, just no rows.
    QVector<QVariantList> rows;
    if (!unit.acquired.isValid())
        return db::Recordset::fromRows(columns, rows);
    // A fixed locale keeps month names English on every workstation.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const depreciation::Schedule s = depreciation::schedule(unit);
    depreciation::requireComputable(unit, s);
    for (const depreciation::Month& m : s.months) {
        if (m.amount <= db::Currency())
            continue;
        // The number counts the rows kept, so skipped months leave no gap. The book value is
        // subtracted as currency before conversion: cost 12,000 less 1,000 accumulated gives
        // 11,000.
        rows.append({ english.toString(m.date, QStringLiteral("MMM yyyy")), int(rows.size()) + 1, m.amount.toDouble(),
                      m.accumulated.toDouble(), (unit.cost - m.accumulated).toDouble() });
    }
    return db::Recordset::fromRows(columns, rows);
}

namespace {

// "rows DepreciationSchedule" in a report: the schedule of the master row's
// asset, read with the columns of a unit (depreciation::unitColumns).
const reporting::RowsSourceRegistrar scheduleRows(QStringLiteral("DepreciationSchedule"),
                                                  [](const reporting::FieldFn& field) {
                                                      return depreciationSchedule(depreciation::unitOf(field));
                                                  });

} // namespace

} // namespace posting
