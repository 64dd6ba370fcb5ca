// Reading a register unit for the depreciation calculator
// (depreciation_units.h).
#include "server/depreciation_units.h"

#include "db/connection.h"
#include "db/dialect.h"
#include "db/lockplan.h"
#include "db/recordset.h"

#include <algorithm>

namespace depreciation {

// Turns register rows into the calculator's Unit and computed months into log inserts. A query
// that aliases the register as a is assembled from unitColumns and unitJoins, and unitOf then
// reads the row by the aliases given there, so the SQL and the reader have to change together. The
// Unit goes to schedule(); monthAt and accumulatedBy look months up in the result, and
// logMonthStatement stores one. The lock functions take their lock only inside an open
// transaction.
QString unitAccount()
{
    return QStringLiteral("CASE WHEN m.AcctCode IS NOT NULL AND TRIM(m.AcctCode) <> '' THEN TRIM(m.AcctCode) "
                          "ELSE TRIM(a.accountcode) END");
}

// `account` is the alias of the joined category row, k when unitJoins is used. The register's and
// the account's Life get separate names because unitOf needs both.
QString unitColumns(const QString& account)
{
    return QStringLiteral("a.DateAcquired AS DateAcquired, a.UnitCost AS UnitCost, a.DepreMonthly AS DepreMonthly, "
                          "a.SalvageValue AS SalvageValue, a.DateFullDepre AS DateFullDepre, %1.DepRMode AS DepRMode, "
                          "a.Life AS UnitLife, %1.Life AS AccountLife, %1.Salval AS Salval, %1.NonDepreciable AS NonDepreciable, "
                          "a.PropNum AS UnitPropNum, %2 AS UnitAccount")
        .arg(account, unitAccount());
}

// Left joins keep a unit whose item or account has no row; its k columns are then NULL, which
// unitOf must handle. m is joined first because k's condition reads it.
QString unitJoins()
{
    return QStringLiteral("LEFT JOIN tbFAMaster m ON m.ItemCode = a.ItemID LEFT JOIN tbFACategory k ON k.CategoryID = ")
           + unitAccount();
}

Unit unitOf(const FieldReader& field)
{
    // The names as literals: a unit is read for every row of a long search.
    const auto f = [&](const QString& name) { return db::Field(QString(), field(name)); };
    Unit u;
    u.cost = f(QStringLiteral("UnitCost")).toCurrency();
    u.acquired = f(QStringLiteral("DateAcquired")).toDate();
    // A NULL life becomes "0", a division by zero in schemeFigures rather than a silent zero; a
    // NULL salvage becomes "1", no salvage for the straight line but one currency unit for "DB"
    // and "DD".
    const db::Field life = f(QStringLiteral("AccountLife")), salvage = f(QStringLiteral("Salval"));
    u.terms = Terms{ f(QStringLiteral("DepRMode")).text(), life.isNull() ? QStringLiteral("0") : life.text(),
                     salvage.isNull() ? QStringLiteral("1") : salvage.text(), f(QStringLiteral("NonDepreciable")).toLongLong() == 1 };
    const db::Field monthly = f(QStringLiteral("DepreMonthly"));
    if (!monthly.isNull() && monthly.toCurrency() > db::Currency())
        u.storedMonthly = monthly.toCurrency();
    const db::Field storedSalvage = f(QStringLiteral("SalvageValue"));
    // Unlike the monthly figure, a stored 0 counts: at cost 1000.00 and Salval 0.1 it leaves
    // 1000.00 to depreciate, not 900.00.
    if (!storedSalvage.isNull())
        u.storedSalvage = storedSalvage.toCurrency();
    u.storedFullDate = f(QStringLiteral("DateFullDepre")).toDate();
    u.ownLife = f(QStringLiteral("UnitLife")).text();
    u.propNum = f(QStringLiteral("UnitPropNum")).text();
    u.account = f(QStringLiteral("UnitAccount")).text();
    return u;
}

Terms accountTerms(db::Connection& c, const QString& accountCode)
{
    const db::Recordset rs = c.query(QStringLiteral("SELECT DepRMode, Life, Salval, NonDepreciable FROM tbFACategory "
                                                    "WHERE CategoryID = ?"),
                                     { accountCode.trimmed() });
    // An unknown account gets the same defaults as NULL fields, so its life of 0 surfaces as an
    // error unless a stored monthly figure stands in.
    if (rs.eof())
        return Terms{ QString(), QStringLiteral("0"), QStringLiteral("1"), false };
    const db::Field life = rs.field(QStringLiteral("Life")), salvage = rs.field(QStringLiteral("Salval"));
    return Terms{ rs.field(QStringLiteral("DepRMode")).text(), life.isNull() ? QStringLiteral("0") : life.text(),
                  salvage.isNull() ? QStringLiteral("1") : salvage.text(),
                  rs.field(QStringLiteral("NonDepreciable")).toLongLong() == 1 };
}

// Needs a schedule made with Detail::Months, and a first of a month: the 15th finds nothing. The
// pointer is into s.months, so it lasts only while the schedule lives unchanged.
const Month* monthAt(const Schedule& s, const QDate& first)
{
    const auto at = std::lower_bound(s.months.cbegin(), s.months.cend(), first,
                                     [](const Month& m, const QDate& d) { return m.date < d; });
    return at != s.months.cend() && at->date == first ? &*at : nullptr;
}

// Takes the last month dated on or before `day`: 15 March includes the month of 1 March. Before
// the first month it is zero, after the last the full total.
db::Currency accumulatedBy(const Schedule& s, const QDate& day)
{
    const auto after = std::upper_bound(s.months.cbegin(), s.months.cend(), day,
                                        [](const QDate& d, const Month& m) { return d < m.date; });
    return after == s.months.cbegin() ? db::Currency() : std::prev(after)->accumulated;
}

// logMonthStatement reads these names from the row, so its query selects them beside unitColumns.
// The accountcode here is the register's own, which may differ from UnitAccount.
QString logColumns()
{
    return QStringLiteral("a.RecordNumber AS RecordNumber, a.PropNum AS PropNum, a.ItemID AS ItemID, a.DeptID AS DeptID, "
                          "a.accountcode AS accountcode, a.MajorCategory AS MajorCategory");
}

void lockDepreciationRun(db::Connection& c)
{
    // Outside a transaction a lock would be given back at once: nothing to hold.
    if (c.transactionLevel() > 0)
        db::takeLocks(c, db::LockPlan().depreciationRun());
}

db::Recordset lockDepreciationRunThenRead(db::Connection& c, const db::BatchStatement& read)
{
    if (c.transactionLevel() == 0)
        return c.query(read.sql, read.params);
    QVector<db::BatchAnswer> answers;
    db::takeLocks(c, db::LockPlan().depreciationRun(), { read }, &answers);
    // value(0) gives an empty answer, not an out-of-range access, when none came back.
    return answers.value(0).rows;
}

db::BatchStatement logMonthStatement(const db::Connection& c, const QString& period, const FieldReader& field,
                                     const Unit& unit, const Month& month, const QDateTime& now)
{
    const QString insert = c.dialect().insertIgnoring(
        QStringLiteral("tbFADepreciationLogs"),
        { "period", "RecordNumber", "PropNum", "ItemID", "DeptID", "accountcode", "MajorCategory", "DateAcquired", "UnitCost",
          "Depreciation", "AccumulatedDepreciation", "BookValue", "TransDate" });
    // The values follow the column list's order. Book value is cost less accumulated, so a unit
    // costing 1000.00 with salvage 100.00 ends at 100.00.
    return { insert, { period, db::Field(QString(), field(QStringLiteral("RecordNumber"))).text(),
                       field(QStringLiteral("PropNum")), field(QStringLiteral("ItemID")), field(QStringLiteral("DeptID")),
                       field(QStringLiteral("accountcode")), field(QStringLiteral("MajorCategory")), unit.acquired,
                       unit.cost.toVariant(), month.amount.toVariant(), month.accumulated.toVariant(),
                       (unit.cost - month.accumulated).toVariant(), now } };
}

qint64 writeLogMonth(db::Connection& c, const QString& period, const FieldReader& field, const Unit& unit,
                     const Month& month, const QDateTime& now)
{
    const db::BatchStatement st = logMonthStatement(c, period, field, unit, month, now);
    return c.execute(st.sql, st.params);
}

} // namespace depreciation
