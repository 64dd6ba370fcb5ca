#pragma once
#include <QDate>
#include <QString>

namespace db {

// The one reading of a two-digit year, for every date the program reads from
// text ("01/15/30"): the year of the hundred that runs from 80 years before
// the reference year to 19 years after it. The reference is the server's
// year, taken each time the server clock is read (the computer's year until
// then), so that the window moves on with the calendar: in 2026 "30" is 2030
// and "46" is 1946; in 2030 "30" is 2030 and "50" is 2050.
int fullYear(int twoDigitYear);
int twoDigitYearReference();
void setTwoDigitYearReference(int year);
// A date typed with a two-digit year, "m/d/yy" or "m-d-yy", read by that rule;
// invalid for any other text and for a day the month does not have.
QDate shortYearDate(const QString& text);

// Called first thing in main(): the C library then reads the computer's time
// zone once for the run. Left alone (no TZ set), it looks at the zone file
// again for every local date and time made, which on a long report or a
// large posting is a large part of the work. A TZ the user set is kept.
void readTimeZoneOnce();

} // namespace db
