// Server procedures of the foundation: the user log, a user's access codes,
// the employee search and the stock-card record numbers.
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "server/counters.h"

namespace {

// spFa_SaveUserLogs (user ID, module text, remarks): appends one line to the
// user log, dated by the server's clock.
db::Recordset saveUserLogs(db::Connection& conn, const db::ProcArgs& a)
{
    conn.execute(QStringLiteral("INSERT INTO tbFaUserLogs (userid, Module, Remarks, Transdate) VALUES (?, ?, ?, ?)"),
                 { a.value(0), a.value(1), a.value(2), conn.serverNow() });
    return {};
}

// spFA_Load_UserAccess (user ID [, classification]): the user's access rows,
// AccessID and CanAccess ("1" or "0"); with a classification only the codes
// of that classification.
db::Recordset loadUserAccess(db::Connection& conn, const db::ProcArgs& a)
{
    QString sql = QStringLiteral(
        "SELECT a.AccessID AS AccessID, CASE WHEN a.CanAccess = '1' THEN '1' ELSE '0' END AS CanAccess "
        "FROM access a WHERE a.UserID = ?");
    QVariantList params{ a.text(0) };
    const QString classification = a.trimmed(1);
    if (!classification.isEmpty()) {
        sql += QStringLiteral(" AND a.AccessID IN (SELECT t.AccessID FROM ACCESSTYPES t WHERE t.formClassification = ?)");
        params << classification;
    }
    sql += QStringLiteral(" ORDER BY a.AccessID");
    return conn.query(sql, params);
}

// spFA_SearchEmployee (text [, mode]): the list mode (no mode) serves the pick
// lists: an employee number finds that employee, of any status; otherwise the
// active employees whose name or number starts with the text (every active
// employee for an empty text), by name. Mode "1" is the exact look-up: the
// employee whose number is the text, of any status, or no row (a blank text
// finds nothing).
db::Recordset searchEmployee(db::Connection& conn, const db::ProcArgs& a)
{
    static const QString columns = QStringLiteral(
        "SELECT EmpName AS \"Employee Name\", empnum AS \"Employee ID\", Department AS Department, "
        "Position AS Position FROM vw_Emp ");
    const QString key = a.trimmed(0);
    if (a.trimmed(1) == QLatin1String("1"))
        return key.isEmpty() ? conn.query(columns + QStringLiteral("WHERE 1 = 0"))
                             : conn.query(columns + QStringLiteral("WHERE empnum = ?"), { key });
    if (!key.isEmpty()) {
        db::Recordset exact = conn.query(columns + QStringLiteral("WHERE empnum = ? ORDER BY EmpName"), { key });
        if (exact.recordCount() > 0)
            return exact;
    }
    const QString pattern = db::Dialect::likePattern(key, false, true);
    return conn.query(columns + QStringLiteral("WHERE EmployeeStatusCode = '1' AND (") +
                          conn.dialect().likeCI(QStringLiteral("EmpName")) + QStringLiteral(" OR ") +
                          conn.dialect().likeCI(QStringLiteral("empnum")) + QStringLiteral(") ORDER BY EmpName, empnum"),
                      { pattern, pattern });
}

// spFA_TakeStockCardNo: the record number of a new stock-card row, taken from
// the counter in the caller's transaction. The counter never falls behind the
// numbers already on the stock card, so rows written before it existed, or by
// a writer that numbered its row itself, are not repeated.
// An optional count takes that many consecutive numbers at once and returns
// the last of them.
db::Recordset takeStockCardNo(db::Connection& conn, const db::ProcArgs& args)
{
    const db::Recordset rs = server::drawFromCounter(conn, QStringLiteral("tbFAStockCardNumber"), QStringLiteral("STOCKCARD"),
                                                     QStringLiteral("tbFAStockCard"),
                                                     server::drawCount(args, 0, "spFA_TakeStockCardNo"));
    if (rs.recordCount() == 0)
        throw db::DbError(QStringLiteral("The stock-card counter cannot be read."));
    return rs;
}

db::ProcedureRegistrar r1("spFa_SaveUserLogs", saveUserLogs);
db::ProcedureRegistrar r2("spFA_Load_UserAccess", loadUserAccess);
db::ProcedureRegistrar r3("spFA_SearchEmployee", searchEmployee);
db::ProcedureRegistrar r4("spFA_TakeStockCardNo", takeStockCardNo);

} // namespace
