#include "foundation/numberseries.h"

#include "db/dberror.h"
#include "db/lockplan.h"
#include "foundation/globals.h"
#include "ui/vb.h"

namespace numberseries {

db::Connection& sharedConnection()
{
    if (!gConn)
        throw db::DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    return *gConn;
}

namespace {

// The week a day falls in, counted by its Sunday.
QDate sundayOf(const QDate& d) { return d.addDays(-(d.dayOfWeek() % 7)); }

// The newest document of the series whose time decides its restart.
QString newestDocumentQuery(const QString& transName)
{
    if (transName == QLatin1String("REQUEST"))
        return QStringLiteral("SELECT MAX(TransDate) AS Newest FROM tbFARIVHeader");
    if (transName == QLatin1String("ORDER"))
        return QStringLiteral("SELECT MAX(TransDate) AS Newest FROM tbFAPOHeader");
    if (transName == QLatin1String("JOBORDER"))
        return QStringLiteral("SELECT MAX(TransDate) AS Newest FROM tbFAPOHeader WHERE POType = '2'");
    if (transName == QLatin1String("RECEIVE"))
        // Receiving reports only: the purchase returns share the table.
        return QStringLiteral("SELECT MAX(Transdate) AS Newest FROM tbFACAHeader WHERE COALESCE(transType, '') <> 'RET'");
    return {};
}

std::int64_t wholeNumber(const db::Field& f)
{
    if (f.isNull())
        throw vb::VbError(94, QStringLiteral("Invalid use of Null"));
    bool ok = false;
    const std::int64_t v = f.text().trimmed().toLongLong(&ok);
    if (!ok)
        throw vb::VbError(vb::errTypeMismatch, QStringLiteral("Type mismatch"));
    return v;
}

QString zeroFilled(std::int64_t number, const db::Field& digits)
{
    const std::int64_t width = digits.isNull() ? 1 : digits.toLongLong(1);
    const QString plain = QString::number(number);
    if (width <= 0 || number < 0)
        return plain;
    return plain.rightJustified(int(std::min<std::int64_t>(width, 50)), '0');
}

} // namespace

std::int64_t periodsBetween(const QString& datePart, const QDateTime& from, const QDateTime& to)
{
    const QString p = datePart.trimmed().toLower();
    const QDate a = from.date();
    const QDate b = to.date();
    if (p == "year" || p == "yy" || p == "yyyy")
        return b.year() - a.year();
    if (p == "quarter" || p == "qq" || p == "q")
        return (b.year() * 4 + (b.month() - 1) / 3) - (a.year() * 4 + (a.month() - 1) / 3);
    if (p == "month" || p == "mm" || p == "m")
        return (b.year() - a.year()) * 12 + (b.month() - a.month());
    if (p == "day" || p == "dd" || p == "d" || p == "dayofyear" || p == "dy" || p == "y" || p == "weekday"
        || p == "dw" || p == "w")
        return a.daysTo(b);
    if (p == "week" || p == "wk" || p == "ww")
        return sundayOf(a).daysTo(sundayOf(b)) / 7;
    const std::int64_t hours = a.daysTo(b) * 24 + (to.time().hour() - from.time().hour());
    if (p == "hour" || p == "hh")
        return hours;
    if (p == "minute" || p == "mi" || p == "n")
        return hours * 60 + (to.time().minute() - from.time().minute());
    if (p == "second" || p == "ss" || p == "s")
        return from.secsTo(to);
    throw db::DbError(QStringLiteral("'%1' is not a recognized datediff option.").arg(datePart));
}

bool IsSeriesResetDue(db::Connection& conn, const QString& resetBy, const QString& transName, const QDateTime& now,
                      const QDateTime& lastDrawn)
{
    if (resetBy == QLatin1String("NONE"))
        return false;
    const QString sql = newestDocumentQuery(transName);
    if (sql.isEmpty())
        throw db::DbError(QStringLiteral("The document series '%1' has no restart rule.").arg(transName));
    const db::Recordset rs = conn.query(sql);
    if (rs.eof() || rs.field("Newest").isNull())
        return false; // no document of the series yet: no restart
    const QDateTime newest = rs.field("Newest").toDateTime();
    if (!newest.isValid() || periodsBetween(resetBy, newest, now) <= 0)
        return false;
    // The newest document is of an earlier period. A number already drawn in
    // the present period (by a save still on its way, or one refused after
    // drawing) means the series has restarted already.
    return !lastDrawn.isValid() || periodsBetween(resetBy, lastDrawn, now) > 0;
}

DrawnNumber takeDocumentSeries(db::Connection& conn, const QString& transName)
{
    conn.beginTrans();
    try {
        // Lock the series row first: a workstation drawing at the same moment
        // waits here until this draw's transaction has ended.
        db::Recordset rs = conn.query(QStringLiteral("UPDATE tbFALastTransNum SET series = series WHERE TransName = ? "
                                                     "RETURNING series, digits, resetby, LastDrawn"),
                                      { transName });
        if (rs.eof())
            throw db::DbError(QStringLiteral("The document series '%1' does not exist.").arg(transName));
        wholeNumber(rs.field("series"));
        if (rs.field("resetby").isNull())
            throw vb::VbError(94, QStringLiteral("Invalid use of Null"));
        const db::Field digits = rs.field("digits");
        // The time of the draw is read once the row is held, from the wall
        // clock (not the time the transaction began), and is never earlier
        // than the series' last draw: a workstation whose wait on the row
        // spanned a period turn draws in the new period, as the one before it did.
        const QDateTime lastDrawn = rs.field("LastDrawn").toDateTime();
        QDateTime now = conn.serverWallClock();
        if (lastDrawn.isValid() && (!now.isValid() || now < lastDrawn))
            now = lastDrawn;
        const bool reset = IsSeriesResetDue(conn, rs.field("resetby").text(), transName, now, lastDrawn);

        rs = conn.query(QStringLiteral("UPDATE tbFALastTransNum SET series = CASE WHEN ? = 1 THEN 2 ELSE series + 1 END, "
                                       "LastDrawn = ? WHERE TransName = ? RETURNING series"),
                        { reset ? 1 : 0, now, transName });
        const std::int64_t issued = wholeNumber(rs.field("series")) - 1;
        conn.commitTrans();
        return { zeroFilled(issued, digits), now.date() };
    } catch (...) {
        conn.rollbackTrans();
        throw;
    }
}

std::int64_t nextLineCounter(db::Connection& conn, const QString& column)
{
    // Only the saving transaction may draw: it holds the counter row until
    // its spFA_IncrementSequence and commit, so no other workstation reads
    // the same value in between. A read outside one would be a guess that a
    // second workstation could make as well.
    if (conn.transactionLevel() <= 0)
        throw db::DbError(QStringLiteral("A line sequence can only be drawn inside the transaction that saves it."));
    const db::Recordset rs = conn.query(QStringLiteral("UPDATE tbFALastSequence SET %1 = %1 RETURNING %1").arg(column));
    return rs.eof() ? 1 : wholeNumber(rs.field(column)) + 1;
}

std::int64_t yearlySeriesCount(db::Connection& conn, int year)
{
    return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFAAssetManager WHERE RecordNumber IS NOT NULL "
                                      "AND TRIM(RecordNumber) <> '' AND DateAcquired >= ? AND DateAcquired < ?"),
                       { QDate(year, 1, 1), QDate(year + 1, 1, 1) })
        .toLongLong();
}

std::int64_t proposeAccountSeries(db::Connection& conn, const QString& account, bool& found)
{
    if (conn.transactionLevel() > 0) {
        // Wait for a workstation that is taking a number of this account.
        db::takeLocks(conn, db::LockPlan().account(account));
    }
    const db::Recordset rs =
        conn.query(QStringLiteral("SELECT PropertyCount FROM tbFACategory WHERE CategoryID = ?"), { account });
    found = !rs.eof();
    return found ? rs.field("PropertyCount").toLongLong(0) + 1 : 1;
}

std::int64_t moveAccountSeries(db::Connection& conn, const QString& account, int delta, bool& found)
{
    const db::Recordset rs = conn.query(QStringLiteral("UPDATE RidovAdedu..tbFACategory "
                                                       "SET PropertyCount = COALESCE(PropertyCount, 0) + ? "
                                                       "WHERE CategoryID = ? RETURNING PropertyCount"),
                                        { delta, account });
    found = !rs.eof();
    return found ? rs.field("PropertyCount").toLongLong() : 0;
}

} // namespace numberseries

namespace numberseries {

void writePropertyNumber(db::Connection& conn, const QString& propNum, const std::function<void()>& write)
{
    if (conn.transactionLevel() <= 0)
        throw db::DbError(QStringLiteral("A property number can only be stored inside the transaction that posts it."));
    // A savepoint of its own, so that the caller's transaction can still ask
    // why the write failed and go on to roll back as a whole.
    conn.beginTrans();
    try {
        write();
        conn.commitTrans();
    } catch (const db::DbError&) {
        // The first error is the one the caller sees: which number was taken
        // is asked only of a database that still answers.
        bool taken = false;
        try {
            conn.rollbackTrans();
            taken = !propNum.trimmed().isEmpty() &&
                    !conn.query(QStringLiteral("SELECT PropNum FROM tbFAAssetManager WHERE PropNum = ?"), { propNum }).eof();
        } catch (const db::DbError&) {
        }
        if (taken)
            throw db::DbError(QStringLiteral("The property number %1 is already in the register. "
                                             "Please generate the property number again.")
                                  .arg(propNum));
        throw;
    } catch (...) {
        conn.rollbackTrans();
        throw;
    }
}

} // namespace numberseries
