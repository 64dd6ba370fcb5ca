/*
 * Sorts the engines' failure codes into the program's error kinds, PostgreSQL's by their text and
 * SQLite's by number. Neither function keeps state, and a code not listed gives Other.
 */
#include "db/dberror.h"

#include <sqlite3.h>

namespace db {

ErrorKind DbError::kindOfSqlState(const QString& s)
{
    if (s.size() != 5)
        return ErrorKind::Other;
    if (s == QLatin1String("40001") || s == QLatin1String("40P01"))
        return ErrorKind::Retry;
    if (s == QLatin1String("42501"))
        return ErrorKind::Refused;
    if (s == QLatin1String("57014") || s == QLatin1String("55P03"))
        return ErrorKind::Timeout; // statement_timeout, lock_timeout
    // The exact codes are tested first, so 57014 has already left as Timeout; the prefix 57P takes
    // 57P01 and its like, not the whole class 57.
    const QStringView cls = QStringView(s).left(2);
    if (cls == u"08" || s.startsWith(QLatin1String("57P")))
        return ErrorKind::ConnectionLost;
    if (cls == u"28")
        return ErrorKind::Refused; // the server refused the log-on
    if (cls == u"53")
        return ErrorKind::OutOfResources;
    if (cls == u"23")
        return ErrorKind::Constraint;
    if (cls == u"22")
        return ErrorKind::Data;
    return ErrorKind::Other;
}

ErrorKind DbError::kindOfSqliteCode(int code)
{
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, masks to 5,
    // SQLITE_BUSY.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ErrorKind::Busy;
    case SQLITE_FULL: return ErrorKind::DiskFull;
    case SQLITE_READONLY: return ErrorKind::ReadOnly;
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN: return ErrorKind::Storage;
    case SQLITE_NOMEM: return ErrorKind::OutOfResources;
    case SQLITE_CONSTRAINT: return ErrorKind::Constraint;
    case SQLITE_TOOBIG:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE: return ErrorKind::Data;
    default: return ErrorKind::Other;
    }
}

} // namespace db
