// Procedures of the main window's reports.
#include "db/connection.h"
#include "db/currency.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/procedures.h"
#include "server/depreciation_units.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// The months a period text names: "yyyyMM" one month, "yyyy" the twelve
// months of the year.
QList<QDate> monthsOf(const QString& period)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{4})([0-9]{2})?$"));
    const auto m = form.match(period);
    const int year = m.hasMatch() ? m.captured(1).toInt() : 0;
    if (year < 1900)
        throw db::DbError(QStringLiteral("spFA_Report_MonthlyDepreciation: '%1' is not a period (yyyyMM or yyyy).").arg(period));
    QList<QDate> months;
    if (!m.captured(2).isEmpty()) {
        const int month = m.captured(2).toInt();
        if (month < 1 || month > 12)
            throw db::DbError(QStringLiteral("spFA_Report_MonthlyDepreciation: '%1' is not a period (yyyyMM or yyyy).").arg(period));
        months << QDate(year, month, 1);
    } else {
        for (int month = 1; month <= 12; ++month)
            months << QDate(year, month, 1);
    }
    return months;
}

// spFA_Report_MonthlyDepreciation period: writes the depreciation of every
// posted, unretired register asset into tbFADepreciationLogs for each month
// of the period, the month's figure of the unit's schedule
// (depreciation::schedule: the months fall on each first of a month after
// the acquisition, up to the full-depreciation date). An asset retired by the
// month's end, or with nothing to depreciate in the month, gets no row. An
// asset whose row for the month exists already is left alone, so a second
// run adds nothing; a month that has not begun on the server's clock is
// skipped. A unit whose figures cannot be computed gets no row. Returns the
// number of rows added (column Added) and, in column Skipped, every unit left
// out and why in one text (empty when none was).
db::ProcedureRegistrar monthlyDepreciation("spFA_Report_MonthlyDepreciation", [](db::Connection& c, const db::ProcArgs& a) {
    const QList<QDate> months = monthsOf(a.trimmed(0));
    depreciation::lockDepreciationRun(c);
    const QDateTime now = c.serverNow();
    const db::Recordset rs = c.query(
        QStringLiteral("SELECT %1, a.IsRetired AS IsRetired, a.RetirementDate AS RetirementDate, %2 FROM tbFAAssetManager a %3 "
                       "WHERE COALESCE(a.Posted, 0) = 1 AND COALESCE(a.Cancelled, 0) = 0 AND a.DateAcquired IS NOT NULL "
                       "ORDER BY a.RecordNumber")
            .arg(depreciation::logColumns(), depreciation::unitColumns(), depreciation::unitJoins()));
    struct Asset {
        int row;       // in rs
        QDate retired; // invalid when not retired (or retired without a date)
        depreciation::Unit unit;
        depreciation::Schedule schedule;
    };
    QVector<Asset> assets;
    assets.reserve(rs.recordCount());
    depreciation::ComputableCheck computable;
    for (db::Recordset r = rs; !r.eof(); r.moveNext()) {
        Asset asset{ r.absolutePosition() - 1,
                     r.field(QStringLiteral("IsRetired")).toBool() ? r.field(QStringLiteral("RetirementDate")).toDate() : QDate(),
                     depreciation::unitOf([&](const QString& name) { return r.value(name); }),
                     {} };
        if (!asset.unit.acquired.isValid())
            continue;
        asset.schedule = depreciation::schedule(asset.unit);
        if (computable.add(asset.unit, asset.schedule))
            assets << std::move(asset);
    }
    // A unit whose figures cannot be computed is left out, unchanged; the
    // others are written, and the run names every unit it left out (Skipped).
    qint64 added = 0;
    db::Recordset r = rs;
    for (const QDate& first : months) {
        if (first > now.date())
            break; // a month that has not begun has no depreciation yet
        const QDate last = first.addMonths(1).addDays(-1);
        const QString period = first.toString(QStringLiteral("yyyyMM"));
        for (const Asset& asset : assets) {
            if (asset.unit.acquired > last || (asset.retired.isValid() && asset.retired <= last))
                continue;
            const depreciation::Month* month = depreciation::monthAt(asset.schedule, first);
            if (!month || month->amount <= db::Currency())
                continue; // not depreciated in the month
            r.setAbsolutePosition(asset.row + 1);
            added += depreciation::writeLogMonth(c, period, [&](const QString& name) { return r.value(name); }, asset.unit,
                                                 *month, now);
        }
    }
    return db::Recordset::fromRows({ QStringLiteral("Added"), QStringLiteral("Skipped") },
                                   { QVariantList{ added, computable.message() } });
});

} // namespace
