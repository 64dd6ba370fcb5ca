#pragma once
// What the main window's alerts, polls and transaction-status window read
// from the server. Each function runs on the given connection, in the
// caller's transaction if there is one.
#include "db/recordset.h"

#include <QDate>
#include <QString>

namespace db { class Connection; }

namespace shell {

// The maintenance schedules due on the day given as "mm/dd/yy".
db::Recordset maintenanceDue(db::Connection& c, const QString& day);
// How many posted, uncancelled assets' warranties end no more than four month
// boundaries back from the server's date, later ends included: the rows the
// register browser lists in its warranty mode.
qint64 warrantiesEndingCount(db::Connection& c);
// The documents waiting for their next step: mode "1" requisitions for an
// order (forPO), "2" orders for receiving (forCA), "3" orders with back orders (withBO).
db::Recordset transactionStatus(db::Connection& c, const QString& mode);
// Row counts of the three polls.
int pendingRequisitionLines(db::Connection& c);
int pendingDepartmentRequests(db::Connection& c);
int unpostedPurchaseOrders(db::Connection& c);
// The rights number of a program user ("" when there is none).
QString userRightsNumber(db::Connection& c, const QString& userId);

} // namespace shell
