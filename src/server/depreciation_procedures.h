#pragma once
// spFA_SearchDepreciationValues and spFA_SearchBookValues, and the rows of
// the depreciation and book-value schedule reports.
#include "db/recordset.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace depreciation {

enum class Kind { Depreciation, BookValue };

// The two procedures' result. Arguments as the windows pass them: mode ("1"
// one receiving report, "2" acquired between the dates, both included),
// account code, receiving report number, first date, last date
// ("mm/dd/yyyy"). Posted, uncancelled units of the account (the item
// master's account first); one row per receiving line (units alike in
// number, item, date, cost and stored figures), Quantity their count and
// the amounts times it; CANum, DateReceived, itemCode, itemdesc, Quantity,
// UnitCost, TotalValue, ScrapValue, DeprAmount, StartDate, EndDate,
// DeprMonthly, DeprYearly, then D_1Year to D_nYear: year k is the
// acquisition year + k - 1, its depreciation or the book value at its end;
// n is at least 11 and as many as the longest schedule needs. A blank
// account finds nothing; a mode other than "1" or "2", or a date that is no
// date, is an error. Only reads.
db::Recordset searchFigures(db::Connection& c, Kind kind, const QStringList& args);

// The schedule reports' rows: the mode "2" result of the account and dates,
// with PeriodCovered (as periodCovered gives it) before the years and as
// many year columns as the rows need, at least the account's life and one.
// The report files read it through spFA_ReportDepreciationSchedule and
// spFA_ReportBookValueSchedule (account, first date, last date).
db::Recordset scheduleRows(db::Connection& c, Kind kind, const QString& account, const QDate& from, const QDate& to);

// "mm/dd/yyyy - mm/dd/yyyy", the grids' and reports' period covered.
QString periodCovered(const QDate& start, const QDate& end);

// The heading of year column k: "1st Year ", "2nd Year ", ... "21st Year ".
QString yearHeading(int k);

} // namespace depreciation
