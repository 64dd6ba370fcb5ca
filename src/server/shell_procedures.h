#pragma once
#include <QDate>
#include <QString>

namespace server {

// Whether an open maintenance schedule (schedule date, repetition "M", "Y"
// or "O" with its number of days) is due on a day.
bool maintenanceDueOn(const QDate& scheduled, const QString& sequence, const QString& numOfDays, const QDate& day);

} // namespace server
