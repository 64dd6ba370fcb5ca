// Server procedures of purchase requisitions: the header and line writes of
// the requisition save, the line list of one requisition, the requested lines
// of a department request, and the mark on the department request a
// requisition was raised from.
#include "db/connection.h"
#include "db/currency.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "server/procedure_args.h"

#include <QDate>

namespace {

QVariantList headerValues(db::Connection& c, const db::ProcArgs& a)
{
    return { server::dateValue(a, 1), server::dateValue(a, 2), server::amountVariant(a, 3), a.text(4), a.text(5), a.text(6), a.text(7),
             a.trimmed(8) == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"), a.text(9) };
}

// spFA_SaveRIVHeader (number, date, date required, total, requisitioner,
// department, purpose, user, rush, posting remarks): a new open requisition
// ('0'), stamped with the server's time of the insert.
db::Recordset saveRIVHeader(db::Connection& c, const db::ProcArgs& a)
{
    const QString number = a.trimmed(0);
    if (number.isEmpty())
        throw db::DbError(QStringLiteral("A purchase requisition needs a number."));
    QVariantList v { number };
    v << headerValues(c, a) << c.serverNow();
    c.execute(QStringLiteral("INSERT INTO tbFARIVHeader (RIVNum, RIVDate, RequiredDate, TotalCost, RequisitionerID, "
                             "DepartmentID, Purpose, UserID, IsRush, PostingRemarks, RIVStatus, TransDate) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '0', ?)"),
              v);
    return {};
}

// spFA_EditRIVHeader (the same ten values): rewrites the requisition; its
// status and the time it was stored stay.
db::Recordset editRIVHeader(db::Connection& c, const db::ProcArgs& a)
{
    QVariantList v = headerValues(c, a);
    v << a.trimmed(0);
    const int n = c.execute(QStringLiteral("UPDATE tbFARIVHeader SET RIVDate = ?, RequiredDate = ?, TotalCost = ?, "
                                           "RequisitionerID = ?, DepartmentID = ?, Purpose = ?, UserID = ?, IsRush = ?, "
                                           "PostingRemarks = ? WHERE RIVNum = ?"),
                            v);
    if (n == 0)
        throw db::DbError(QStringLiteral("Purchase requisition %1 does not exist.").arg(a.trimmed(0)));
    return {};
}

// spFA_SaveRIVDetail (number, sequence, item, specification, unit, quantity,
// unit cost, two unused texts, item code): one line, entered in the window
// (mode '1') and on no order yet.
db::Recordset saveRIVDetail(db::Connection& c, const db::ProcArgs& a)
{
    if (a.trimmed(1).isEmpty())
        throw db::DbError(QStringLiteral("A requisition line needs a sequence number."));
    c.execute(QStringLiteral("INSERT INTO tbFARIVDetail (RIVNum, RIVSequence, Item, Specification, UomID, Qty, UnitCost, "
                             "ItemID, mode, IsWithPO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '1', '0')"),
              { a.trimmed(0), a.trimmed(1), a.text(2), a.text(3), a.text(4), server::amountVariant(a, 5), server::amountVariant(a, 6),
                a.text(9) });
    return {};
}

// spFA_LoadRIVDetail (number): the lines of one requisition, in the order
// they were numbered (the sequence as a whole number).
db::Recordset loadRIVDetail(db::Connection& c, const db::ProcArgs& a)
{
    return c.query(QStringLiteral("SELECT d.Item AS item, d.Specification AS Specification, d.Qty AS Qty, "
                                  "d.UnitCost AS UnitCost, d.RIVSequence AS RIVSequence, d.mode AS mode, "
                                  "d.UomID AS UomID, u.UnitOfMeasure AS Uom, d.ItemID AS ItemID "
                                  "FROM tbFARIVDetail d LEFT JOIN tbFAUnitOfMeasure u ON u.UnitOfMeasureID = d.UomID "
                                  "WHERE d.RIVNum = ? ORDER BY %1, d.RIVSequence")
                       .arg(c.dialect().wholeNumber(QStringLiteral("d.RIVSequence"))),
                   { a.trimmed(0) });
}

// spFA_UpdatePRSRequest (control number): marks the department request as
// taken into a requisition. An empty number marks nothing; a request that is
// missing or already taken is an error, so one request never makes two
// requisitions.
db::Recordset updatePRSRequest(db::Connection& c, const db::ProcArgs& a)
{
    const QString control = a.trimmed(0);
    if (control.isEmpty())
        return {};
    const int n = c.execute(QStringLiteral("UPDATE tbFADepartmentRequest SET RequestStatus = '1', TakenDate = ? "
                                           "WHERE ControlNum = ? AND COALESCE(RequestStatus, '0') = '0'"),
                            { c.serverNow(), control });
    if (n > 0)
        return {};
    if (c.query(QStringLiteral("SELECT ControlNum FROM tbFADepartmentRequest WHERE ControlNum = ?"), { control }).eof())
        throw db::DbError(QStringLiteral("Department request %1 does not exist.").arg(control));
    throw db::DbError(QStringLiteral("Department request %1 has already been taken into a requisition.").arg(control));
}

// spFA_LoadTempRIVDetail (control number): the requested lines of one
// department request in the order they were entered, with the unit's name
// from the unit master.
db::Recordset loadTempRIVDetail(db::Connection& c, const db::ProcArgs& a)
{
    return c.query(QStringLiteral("SELECT d.item AS item, d.Specification AS Specification, d.UomID AS UomID, "
                                  "u.UnitOfMeasure AS UnitofMeasure, d.Qty AS Qty, d.UnitCost AS UnitCost, d.mode AS mode "
                                  "FROM tbFADepartmentRequestDetail d "
                                  "LEFT JOIN tbFAUnitOfMeasure u ON u.UnitOfMeasureID = d.UomID "
                                  "WHERE d.ControlNum = ? ORDER BY d.LineNum"),
                   { a.trimmed(0) });
}

db::ProcedureRegistrar r1("spFA_SaveRIVHeader", saveRIVHeader);
db::ProcedureRegistrar r2("spFA_EditRIVHeader", editRIVHeader);
db::ProcedureRegistrar r3("spFA_SaveRIVDetail", saveRIVDetail);
db::ProcedureRegistrar r4("spFA_LoadRIVDetail", loadRIVDetail);
db::ProcedureRegistrar r5("spFA_UpdatePRSRequest", updatePRSRequest);
db::ProcedureRegistrar r6("spFA_LoadTempRIVDetail", loadTempRIVDetail);

} // namespace
