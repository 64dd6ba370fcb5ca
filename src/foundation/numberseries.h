#pragma once
// Taking numbers from the shared series and counters, on a given connection.
// Every number is taken under its row's lock inside a transaction (the
// caller's, or one of its own), so that two workstations never take the
// same number. clsAssetManager's series, line-sequence and property-number
// members run these on the shared connection.
#include "db/connection.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>

namespace numberseries {

// The run's shared connection (gConn); the closed-connection error when there is none.
db::Connection& sharedConnection();

struct DrawnNumber {
    QString text; // zero-filled to the series' width
    QDate date;   // the server's date of the draw
};

// The next number of a tbFALastTransNum series, advancing it, with the
// series' period restart decided on the server's present date.
DrawnNumber takeDocumentSeries(db::Connection& conn, const QString& transName);

// True when a series restarts at 1 now: its period (`resetBy`, a DATEDIFF
// date part, or "NONE") has turned since the newest document of the series,
// and no number has been drawn yet in the present period.
bool IsSeriesResetDue(db::Connection& conn, const QString& resetBy, const QString& transName, const QDateTime& now,
                      const QDateTime& lastDrawn);

// Boundaries of a DATEDIFF date part ("year", "month", "day", ...) between two times.
std::int64_t periodsBetween(const QString& datePart, const QDateTime& from, const QDateTime& to);

// The next value (counter + 1) of a tbFALastSequence column; 1 when the
// table has no row. The row stays held until the caller's transaction ends;
// outside a transaction the draw is refused (db::DbError).
std::int64_t nextLineCounter(db::Connection& conn, const QString& column);

// Runs `write`, the statement that stores an asset's property number
// `propNum`, inside the caller's transaction. A property number is unique
// among the register's non-empty numbers (a unique index): when another
// asset holds it already, the write fails with "The property number ... is
// already in the register. ..." and the caller's transaction can roll back.
void writePropertyNumber(db::Connection& conn, const QString& propNum, const std::function<void()>& write);

// The yearly property series (setting "39"): the register rows acquired in
// `year`, the year the property number shows, so a unit acquired on 12/31
// and posted in January takes its acquisition year's next number.
std::int64_t yearlySeriesCount(db::Connection& conn, int year);

// The per-account property series: the account's PropertyCount plus one.
// Inside a transaction it first waits for a workstation taking a number of
// the same account. `found` is false when the account has no row.
std::int64_t proposeAccountSeries(db::Connection& conn, const QString& account, bool& found);

// Adds `delta` to the account's PropertyCount (NULL as 0) and returns the new
// count; `found` is false (and nothing changes) when the account has no row.
std::int64_t moveAccountSeries(db::Connection& conn, const QString& account, int delta, bool& found);

} // namespace numberseries
