// Procedures of the main window's reports.
#include "db/connection.h"
#include "db/currency.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/procedures.h"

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

// The straight-line monthly figure of an asset that has none stored.
db::Currency monthlyFigure(const db::Recordset& rs)
{
    const db::Currency stored = rs.field(QStringLiteral("DepreMonthly")).toCurrency();
    if (stored > db::Currency())
        return stored;
    const qint64 life = rs.field(QStringLiteral("Life")).toLongLong();
    if (life <= 0)
        return {};
    const db::Currency base = rs.field(QStringLiteral("UnitCost")).toCurrency() - rs.field(QStringLiteral("SalvageValue")).toCurrency();
    return (base / (life * 12)).rounded(2);
}

// spFA_Report_MonthlyDepreciation period: writes the depreciation of every
// posted, unretired register asset acquired by the end of each month of the
// period into tbFADepreciationLogs. A month counts from the month of
// acquisition; the depreciation stops at cost less salvage value. An asset
// whose row for the month exists already is left alone, so a second run adds
// nothing; a month that has not begun on the server's clock is skipped.
// Returns the number of rows added (column Added).
db::ProcedureRegistrar monthlyDepreciation("spFA_Report_MonthlyDepreciation", [](db::Connection& c, const db::ProcArgs& a) {
    const QList<QDate> months = monthsOf(a.trimmed(0));
    const QString insert = c.dialect().insertIgnoring(
        QStringLiteral("tbFADepreciationLogs"),
        { "period", "RecordNumber", "PropNum", "ItemID", "DeptID", "accountcode", "MajorCategory", "DateAcquired", "UnitCost",
          "Depreciation", "AccumulatedDepreciation", "BookValue", "TransDate" });
    const QDateTime now = c.serverNow();
    qint64 added = 0;
    for (const QDate& first : months) {
        if (first > now.date())
            break; // a month that has not begun has no depreciation yet
        const QDate last = first.addMonths(1).addDays(-1);
        db::Recordset rs = c.query(
            QStringLiteral("SELECT RecordNumber, PropNum, ItemID, DeptID, accountcode, MajorCategory, DateAcquired, UnitCost, "
                           "SalvageValue, DepreMonthly, Life FROM tbFAAssetManager "
                           "WHERE COALESCE(Posted, 0) = 1 AND COALESCE(Cancelled, 0) = 0 "
                           "AND DateAcquired IS NOT NULL AND DateAcquired <= ? "
                           "AND (COALESCE(IsRetired, 0) = 0 OR RetirementDate IS NULL OR RetirementDate > ?) "
                           "ORDER BY RecordNumber"),
            { last, last });
        const QString period = first.toString(QStringLiteral("yyyyMM"));
        for (; !rs.eof(); rs.moveNext()) {
            const QDate acquired = rs.field(QStringLiteral("DateAcquired")).toDate();
            const qint64 elapsed = (first.year() * 12 + first.month()) - (acquired.year() * 12 + acquired.month()) + 1;
            const db::Currency cost = rs.field(QStringLiteral("UnitCost")).toCurrency();
            db::Currency ceiling = cost - rs.field(QStringLiteral("SalvageValue")).toCurrency();
            if (ceiling < db::Currency())
                ceiling = db::Currency();
            const db::Currency monthly = monthlyFigure(rs);
            const db::Currency upTo = std::min(monthly * elapsed, ceiling);
            const db::Currency before = std::min(monthly * (elapsed - 1), ceiling);
            const db::Currency expense = upTo - before;
            if (expense <= db::Currency())
                continue; // not depreciated, or fully depreciated before the month
            added += c.execute(insert, { period, rs.text(QStringLiteral("RecordNumber")), rs.value(QStringLiteral("PropNum")),
                                         rs.value(QStringLiteral("ItemID")), rs.value(QStringLiteral("DeptID")),
                                         rs.value(QStringLiteral("accountcode")), rs.value(QStringLiteral("MajorCategory")),
                                         acquired, cost.toVariant(), expense.toVariant(), upTo.toVariant(),
                                         (cost - upTo).toVariant(), now });
        }
    }
    return c.query(QStringLiteral("SELECT %1 AS Added").arg(c.dialect().typedPlaceholder(QStringLiteral("INTEGER"))), { added });
});

} // namespace
