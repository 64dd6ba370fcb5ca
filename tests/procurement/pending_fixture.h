#pragma once
// Department requests as the hospital's request system leaves them, and
// posted requisitions with lines that wait for an order, over the small
// hospital of the requisition tests.
#include "procurement/requisition_fixture.h"

#include <QDate>
#include <QVariant>

class PendingTest : public RequisitionTest {
protected:
    struct RequestLine {
        const char *item, *specification, *uomId;
        double quantity, unitCost;
        const char* mode;
    };
    // A request waiting (status NULL) unless `status` is given; its lines in entry order.
    void addRequest(const QString& control, const QDate& date, const QDate& required, double total,
                    const QString& requisitioner, const QString& department, const QVariant& purpose,
                    const QString& rush, const QList<RequestLine>& lines = {}, const QVariant& status = QVariant())
    {
        conn().execute("INSERT INTO tbFADepartmentRequest (ControlNum, RIVDate, RequiredDate, totalCost, RequisitionerID, "
                       "DepartmentID, Purpose, IsRush, RequestStatus) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       { control, date, required, total, requisitioner, department,
                         purpose.isValid() ? purpose : QVariant(QMetaType(QMetaType::QString)), rush,
                         status.isValid() ? status : QVariant(QMetaType(QMetaType::QString)) });
        int n = 0;
        // Entered in this order; stored in reverse, so that only LineNum gives the order.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            conn().execute("INSERT INTO tbFADepartmentRequestDetail (ControlNum, LineNum, item, Specification, UomID, Qty, "
                           "UnitCost, mode) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                           { control, int(lines.size()) - n++, QString::fromUtf8(it->item),
                             QString::fromUtf8(it->specification), QString::fromUtf8(it->uomId), it->quantity,
                             it->unitCost, QString::fromUtf8(it->mode) });
    }
    // A requisition with one line per item; `withPO` marks the lines already on an order.
    void addRequisition(const QString& number, const QString& status, const QDate& date, const QString& requisitioner,
                        const QString& department, const QStringList& items, const QStringList& withPO = {})
    {
        conn().execute("INSERT INTO tbFARIVHeader (RIVNum, RIVDate, RequisitionerID, DepartmentID, RIVStatus) "
                       "VALUES (?, ?, ?, ?, ?)",
                       { number, date, requisitioner, department, status });
        int n = 0;
        for (const QString& item : items)
            conn().execute("INSERT INTO tbFARIVDetail (RIVNum, RIVSequence, Item, Specification, UomID, Qty, UnitCost, "
                           "ItemID, mode, IsWithPO) VALUES (?, ?, ?, 'standard', '1', 2, 10, '', '1', ?)",
                           { number, number + "-" + QString::number(++n), item,
                             withPO.contains(item) ? QStringLiteral("1") : QStringLiteral("0") });
    }
    QString employeeName(const QString& id) { return valueOf("SELECT EmpName FROM vw_Emp WHERE empnum = ?", { id }); }
};
