#pragma once
// A register unit read for the depreciation calculator: the register row
// with the terms of its account (the item master's account first, else the
// row's own). Every query that walks a unit's months reads the unit through
// these columns, so the monthly run, the ledger, the register tools and the
// schedule procedures give the same figures.
#include "db/connection.h"
#include "server/depreciation_schedule.h"

#include <QDateTime>
#include <QVariant>
#include <functional>

namespace db { class Connection; }

namespace depreciation {

// The select list of a unit, the register read as `a` and the account as
// `account` (unitJoins() brings `m`, the item master, and `k`). Its columns
// are DateAcquired, UnitCost, DepreMonthly, SalvageValue, DateFullDepre,
// DepRMode, UnitLife, AccountLife, Salval, NonDepreciable, and UnitPropNum
// and UnitAccount, which name the unit in messages.
QString unitColumns(const QString& account = QStringLiteral("k"));
QString unitJoins();
// The unit's account code, trimmed: the item master's when set, else the
// register row's.
QString unitAccount();

using FieldReader = std::function<QVariant(const QString&)>;

// The unit of a row read with unitColumns(): a stored monthly figure counts
// when above 0, a stored salvage value when not NULL; the terms are the
// account's, as GetDepreciation reads them (a missing life reads 0, a
// missing salvage field 1, none), and the unit's own life (UnitLife, the
// life given at posting) counts its months when no full-depreciation date is
// stored.
Unit unitOf(const FieldReader& field);

// The terms of an account as unitOf reads them (an unknown account: the
// straight line with a life of 0 and no salvage).
Terms accountTerms(db::Connection& c, const QString& accountCode);

// The month of a schedule that begins on `first` (the first of a month), or
// nullptr when the schedule has none there.
const Month* monthAt(const Schedule& s, const QDate& first);

// The accumulated depreciation up to and with the month that holds `day`
// (0 before the first month).
db::Currency accumulatedBy(const Schedule& s, const QDate& day);

// The depreciation logs (tbFADepreciationLogs), a row per unit and period.
// logColumns() selects what a row names of its unit (RecordNumber, PropNum,
// ItemID, DeptID, accountcode, MajorCategory, from `a`); writeLogMonth adds
// the unit's month for the period (yyyyMM) unless the unit has the period's
// row already, and returns the rows added (0 or 1).
QString logColumns();
// Every writer of the logs (the monthly run, the posting's catch-up) first
// takes the row of tbFADepreciationRun, in its transaction: they write one
// after the other, so a unit posted during a run either is read by the run
// or finds the run's period when it catches up. Taken after the register
// rows a writer changes (see docs/numbers.md), as a plan of that one row.
void lockDepreciationRun(db::Connection& c);
// The same lock with `read` sent after it in the same round trip; the rows
// `read` returns (read alone outside a transaction).
db::Recordset lockDepreciationRunThenRead(db::Connection& c, const db::BatchStatement& read);
// writeLogMonth's statement, to send with others (Connection::executeBatch).
db::BatchStatement logMonthStatement(const db::Connection& c, const QString& period, const FieldReader& field,
                                     const Unit& unit, const Month& month, const QDateTime& now);
qint64 writeLogMonth(db::Connection& c, const QString& period, const FieldReader& field, const Unit& unit,
                     const Month& month, const QDateTime& now);

} // namespace depreciation
