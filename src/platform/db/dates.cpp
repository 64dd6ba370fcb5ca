/*
 * Turns two-digit years into full ones against a reference year shared by the whole process, and
 * settles the C library's time zone. shortYearDate goes through fullYear, which reads the
 * reference on each call, so the same text can give another date once the reference moves.
 */
#include "db/dates.h"

#include <QAtomicInt>
#include <QDate>
#include <QRegularExpression>
#include <ctime>

namespace db {

namespace {
QAtomicInt s_reference = 0;
}

int twoDigitYearReference()
{
    const int year = s_reference.loadRelaxed();
    return year > 0 ? year : QDate::currentDate().year();
}

void setTwoDigitYearReference(int year)
{
    if (year > 0)
        s_reference.storeRelaxed(year);
}

int fullYear(int twoDigitYear)
{
    const int yy = ((twoDigitYear % 100) + 100) % 100;
    const int last = twoDigitYearReference() + 19; // the window's last year
    // With reference 2026, last is 2045: yy 46 steps back (45 - 46 + 100) % 100 = 99 years, to
    // 1946.
    int year = last - ((last % 100) - yy + 100) % 100;
    return year;
}

QDate shortYearDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(R"(^\s*(\d{1,2})([/-])(\d{1,2})\2(\d{2})\s*$)"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return {};
    return QDate(fullYear(m.captured(4).toInt()), m.captured(1).toInt(), m.captured(3).toInt());
}

void readTimeZoneOnce()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    // The system's own zone, named so that the C library keeps what it read.
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}

} // namespace db
