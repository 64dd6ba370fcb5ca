#pragma once
// The receiving entry window's reads: the delivery statuses, currency values,
// the job-order sources and the saved report for editing. Every function runs
// on the caller's connection, in the caller's transaction.
#include "db/currency.h"
#include "db/recordset.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace receiving {

// Delivery statuses by ID: Delivery (the name, 100 blanks and the ID), the
// name as DeliveryName, and DeliveryID.
db::Recordset deliveryStatuses(db::Connection& c);
// The currency's value in pesos (0 when it has none or is unknown).
db::Currency valueInPeso(db::Connection& c, qint32 currencyId);
// One line of a posted job order (spFA_LoadJO_Data).
db::Recordset jobOrderLine(db::Connection& c, const QString& jobOrder, const QString& lineSequence);
// A petty job order of the store, with its invoice number as InvNo, its
// terms and its supplier's name.
db::Recordset pettyJobOrder(db::Connection& c, const QString& recordNumber);
// The RR sequence a line would get now, read only (the log-on year and the
// counter plus one); the save draws the real one in its transaction.
QString proposedLineSequence(db::Connection& c, int logonYear);
// A saved report's header (spFA_LoadCAHeaderDetails) and lines (spFA_LoadCADetails).
db::Recordset headerDetails(db::Connection& c, const QString& caNum);
db::Recordset lines(db::Connection& c, const QString& caNum);
// The report's invoice numbers stored under the delivery receipt, in the
// order they were saved.
QStringList invoiceNumbers(db::Connection& c, const QString& caNum, const QString& drNum);

// The receiving list (spFA_LoadCAHeader): reports of a status, received
// between the two dates ("mm/dd/yyyy"; both or neither), of the supplier.
db::Recordset reportList(db::Connection& c, const QString& status, const QString& dateFrom, const QString& dateTo,
                         const QString& supplierID);
// The back-order list (spFA_LoadBOList): the mode and the eight filters.
db::Recordset backOrders(db::Connection& c, const QString& mode, const QStringList& filters);
// Whether an order of that number exists and is posted.
bool orderPosted(db::Connection& c, const QString& poNum);

// --- The save, in the caller's transaction ---------------------------------

// The report's header (spFA_SaveCAHeader for a new report, spFA_EditCAHeader
// for one that exists), its values in the procedures' order: number, report
// date, first invoice number, invoice date, delivery number, delivery date,
// order number, total, discount, net, user, (empty), delivery status ID,
// remarks, warranty start and end, date received, user, manual flag,
// supplier ID, VAT, VAT %, discount %, repair serial number, fixed discount,
// purchase request number, transaction type code.
void saveHeader(db::Connection& c, bool isNew, const QVariantList& header);
// The save's lock plan, taken first in its transaction: the report (the
// RECEIVE series of a new one, the header of an existing one), then its
// order's header (the receiving's parent: an unpost or cancel of the order
// waits for the save and then finds its report), then the line counter.
void lockForSave(db::Connection& c, bool isNew, const QString& caNum, const QString& poNum);
// One line (spFA_SaveCADetail), its values in the procedure's order, after
// the line sequence counter has moved on past the sequence it carries
// (spFA_IncrementSequence "2").
void saveLine(db::Connection& c, const QVariantList& line);
// One invoice number of the report and its delivery number (spFA_SaveIVNum).
void saveInvoiceNumber(db::Connection& c, const QString& caNum, const QString& drNum, const QString& invoiceNumber);
// Every earlier line of the order line loses its back-order mark.
void resetBackorder(db::Connection& c, const QString& poSequence);
// The order lines this report holds are free again (before the report's own
// lines are written anew); returns nothing.
void releaseOwnOrderLines(db::Connection& c, const QString& caNum);
void deleteLines(db::Connection& c, const QString& caNum);
void deleteInvoiceNumbers(db::Connection& c, const QString& caNum);
// What a report's claim of an order line came to.
struct OrderLineClaim {
    enum State {
        Claimed,  // the line is this report's; it receives no more than is owed
        Closed,   // nothing is owed any more, or the order is no longer posted
        OverOwed, // the report's lines receive more than is still owed
    };
    State state = Closed;
    db::Currency owed;     // ordered less the receipts of every other live report
    db::Currency received; // this report's lines of the order line, as saved
};
// Claims the order line for this report, after its lines are written: the
// order line is locked first, then the receipts of every other report that
// is not cancelled are read, so a report saved meanwhile on another
// workstation counts. The report may receive at most what those leave owed.
OrderLineClaim claimOrderLine(db::Connection& c, const QString& poSequence, const QString& caNum);
// The repair a manually received job order pays for is marked received.
void markRepairReceived(db::Connection& c, const QString& serial, const QString& jobOrder, const QString& caNum,
                        const QDateTime& when);

} // namespace receiving
