#pragma once
// The store's inspection and acceptance reports as property acknowledgement
// reads them, and the register rows their units become. Every value bound.
#include "db/connection.h"

#include <QDate>
#include <QString>

namespace posting {

// The reports of one transaction day that still have a unit without its
// register row (a report with no register row at all stays listed too),
// narrowed by receiving number, department (the store's location) and
// supplier when given. Columns RRNumber, TransDate, PONumber, Location,
// SupplierName.
struct IarFilter {
    QDate day;
    QString rrNumber, deptId, supplierId;
};
db::Recordset loadIarList(db::Connection& c, const IarFilter& f);

// A report's line broken down for the register (spFA_LoadIAR_ForBreakDown).
db::Recordset loadIarBreakdown(db::Connection& c, const QString& rrNumber);

// One unit of a line, as its register row keeps it.
struct IarUnit {
    QString caNum, poNum, rivNum, itemId, warrantyStart, warrantyEnd, dateAcquired, requestedItem, empId, deptId,
        supplierId, invoice;
};
// The register rows that carry the unit's report, item, order and
// requisition numbers.
qint64 registeredUnits(db::Connection& c, const IarUnit& u);
// The store's account code of an item; empty without a row.
QString storeAccountCode(db::Connection& c, const QString& itemId);
// Inserts the unit's unposted register row (Quantity 1, Cancelled 0, the
// server's time as its transdate).
void insertIarUnit(db::Connection& c, const QString& recordNumber, const QString& propNum, const IarUnit& u);
// Whether that unit is in the register: the look-up of an insert whose
// COMMIT lost its answer.
bool iarUnitSaved(db::Connection& c, const QString& recordNumber, const QString& propNum);

} // namespace posting
