// The counters of tbFALastSequence, advanced by code.
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"

namespace {

QString counterColumn(const QString& code)
{
    if (code == QLatin1String("1")) return QStringLiteral("RIVSequence");
    if (code == QLatin1String("2")) return QStringLiteral("CASequence");
    if (code == QLatin1String("3")) return QStringLiteral("POSequence");
    if (code == QLatin1String("4")) return QStringLiteral("KeyNum");
    if (code == QLatin1String("7")) return QStringLiteral("amsequence");
    if (code == QLatin1String("8")) return QStringLiteral("GatePassSequence");
    if (code == QLatin1String("9")) return QStringLiteral("mrnum");
    return {};
}

// spFA_IncrementSequence code: adds one to the counter of the code in one
// statement, so two workstations' increments are both counted, and returns
// the counter's new value (column Sequence).
db::ProcedureRegistrar incrementSequence("spFA_IncrementSequence", [](db::Connection& c, const db::ProcArgs& a) {
    const QString code = a.trimmed(0);
    const QString column = counterColumn(code);
    if (column.isEmpty())
        throw db::DbError(QStringLiteral("spFA_IncrementSequence: unknown counter code '%1'.").arg(code));
    db::Recordset rs = c.query(QStringLiteral("UPDATE tbFALastSequence SET %1 = %1 + 1 RETURNING %1 AS Sequence").arg(column));
    if (rs.eof()) // the table has lost its one row: nothing was counted
        throw db::DbError(QStringLiteral("spFA_IncrementSequence: tbFALastSequence has no row; the counter '%1' was not "
                                         "advanced.")
                              .arg(code));
    return rs;
});

} // namespace
