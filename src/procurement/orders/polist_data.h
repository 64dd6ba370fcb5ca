#pragma once
// The posted-order picker's list: purchase-order lines that are posted and
// not yet on a receiving report.
#include "db/recordset.h"

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

namespace orders {

struct POListFilter {
    QString rivNum;     // requisition number, or empty for any
    QString poNum;      // order number, or empty for any
    QDate from, to;     // order dates, both ends included; no range when `from` is invalid
    QString supplierID; // the receiving report's supplier, or empty for any
    bool freeLines = false; // free lines only ("FREE GOODS"), else ordered lines only
};

// One row per line: IsFree, PONum, PODate, POSequence, RIVNum, RIVDate,
// RIVSequence, ItemID, ItemName ("(FREE) " before free items), Quantity,
// UnitCost, ItemDiscount, LaborCost, Discount (the header's), RequisitionerID,
// Requisitioner, DepartmentID, Department, SupplierID, SupplierName, RRtype,
// Specification, isadded, IsWithVAT; newest order first.
db::Recordset postedOrderLines(db::Connection& c, const POListFilter& f);

} // namespace orders
