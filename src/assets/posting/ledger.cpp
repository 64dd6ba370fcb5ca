#include "assets/posting/ledger.h"

#include "reporting/render.h"
#include "ui/vb.h"

#include <QLocale>
#include <algorithm>

namespace posting {

db::Recordset depreciationSchedule(const ScheduleInput& in)
{
    const QStringList columns{ QStringLiteral("Period"), QStringLiteral("PeriodNo"), QStringLiteral("Depreciation"),
                               QStringLiteral("Accumulated"), QStringLiteral("BookValue") };
    QVector<QVariantList> rows;
    db::Currency ceiling = in.cost - in.salvage;
    db::Currency monthly = in.monthly;
    if (monthly <= db::Currency() && in.lifeYears > 0)
        monthly = db::Currency::fromDouble(ceiling.toDouble() / (in.lifeYears * 12.0)).rounded(2);
    if (!in.acquired.isValid() || monthly <= db::Currency() || ceiling <= db::Currency())
        return db::Recordset::fromRows(columns, rows);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate first(in.acquired.year(), in.acquired.month(), 1);
    db::Currency before;
    for (int n = 1; n <= 1200 && before < ceiling; ++n) {
        const db::Currency upTo = std::min(monthly * n, ceiling);
        rows.append({ english.toString(first.addMonths(n - 1), QStringLiteral("MMM yyyy")), n, (upTo - before).toDouble(),
                      upTo.toDouble(), (in.cost - upTo).toDouble() });
        before = upTo;
    }
    return db::Recordset::fromRows(columns, rows);
}

namespace {

QDate dateOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return vb::CDate(v.toString());
}

// "rows DepreciationSchedule" in a report: the schedule of the master row's
// asset (DateAcquired, UnitCost, SalvageValue, DepreMonthly, Life).
const reporting::RowsSourceRegistrar scheduleRows(
    QStringLiteral("DepreciationSchedule"), [](const reporting::FieldFn& field) {
        ScheduleInput in;
        in.acquired = dateOf(field(QStringLiteral("DateAcquired")));
        in.cost = db::Currency::fromVariant(field(QStringLiteral("UnitCost")));
        in.salvage = db::Currency::fromVariant(field(QStringLiteral("SalvageValue")));
        in.monthly = db::Currency::fromVariant(field(QStringLiteral("DepreMonthly")));
        in.lifeYears = field(QStringLiteral("Life")).toDouble();
        return depreciationSchedule(in);
    });

} // namespace

} // namespace posting
