#pragma once
// Queries and saves of the transfer and repair records: the serials, the
// asset's holder as the posting windows saw it, the posted rows and their
// effect on the register. Every function runs in the caller's transaction.
#include "db/connection.h"

#include <QDate>
#include <QString>

namespace movements {

inline const QString kTransfers = QStringLiteral("tbFAAssetTransfer");
inline const QString kRepairs = QStringLiteral("tbFAAssetRepair");

// The serial a new row of `table` would get (shown before the save).
QString nextSerial(db::Connection& c, const QString& table);
// Takes the serial of a new row of `table` from its counter; call inside the
// saving transaction.
QString takeSerial(db::Connection& c, const QString& table);
// The lock plan of a transfer's or repair's save, taken first in its
// transaction: the table's serial counter when a new row takes a serial,
// then the asset's register row (the document the movement moves).
void lockForMove(db::Connection& c, const QString& table, const QString& propNum, bool newSerial);
// The transfer date of the asset's row of `table` first by serial as text,
// "mm/dd/yyyy"; `fallback` formatted so when the asset has no row (or the
// row no date).
QString firstTransDate(db::Connection& c, const QString& table, const QString& propNum, const QDate& fallback);

// What the register says of an asset's holder and state.
struct Holder {
    bool found = false;
    QString deptId, empId, sectionId, faStat;
    bool isRepair = false;
};
Holder readHolder(db::Connection& c, const QString& propNum);
// "department (code) / officer (ID)" of the asset's present holder.
QString holderText(db::Connection& c, const QString& propNum);

// Moves the asset to a new department, officer and section, but only while
// the register still shows `was` (department, officer, section, status and
// repair mark). False when it does not: nothing was changed. A change raises
// the row's version (docversion::kRegisterRow), so an edit of the unit opened
// before it is refused instead of writing the old holder back.
bool moveAsset(db::Connection& c, const QString& propNum, const Holder& was, const QString& deptTo,
               const QString& empTo, const QString& sectionTo);
// Marks the asset as under repair, on the same condition (raising the version too).
bool markUnderRepair(db::Connection& c, const QString& propNum, const Holder& was);

struct TransferRow {
    // sectionId is the section the asset goes to, sectionFrom the one it leaves.
    QString serial, propNum, deptFrom, empFrom, deptTo, empTo, reason, sectionId, userId, sectionFrom;
    QDate transferDate, logOnDate;
};
void insertTransfer(db::Connection& c, const TransferRow& row);
// Rewrites the asset's transfer row `row.serial` with the posting's values;
// the section left is taken only when a request is posted (an edit of a
// posted transfer keeps it).
// Returns the rows changed (0 when the asset has no such transfer).
int updateTransfer(db::Connection& c, const TransferRow& row);

struct RepairRow {
    QString serial, propNum, deptFrom, empFrom, deptTo, reason, remarks, repairType, userId;
    QDate repairDate, logOnDate;
};
void insertRepair(db::Connection& c, const RepairRow& row);
// Rewrites the asset's repair row `row.serial` with the posting's values.
int updateRepair(db::Connection& c, const RepairRow& row);

// Whether a transfer or repair whose COMMIT lost its answer is saved: its row
// `row.serial` of the asset with the values written, and the register showing
// the asset with its new holder (or under repair).
bool transferSaved(db::Connection& c, const TransferRow& row);
bool repairSaved(db::Connection& c, const RepairRow& row);

// Cancels the asset's posted transfer `serial` when it is not cancelled yet.
// Returns the rows changed (0 or 1).
int cancelTransfer(db::Connection& c, const QString& propNum, const QString& serial, const QString& userId);
// Who cancelled the transfer and when ("mm/dd/yyyy"); empty when it is not cancelled.
struct Cancellation {
    bool cancelled = false;
    QString by, when;
};
Cancellation transferCancellation(db::Connection& c, const QString& propNum, const QString& serial);

// ---- requests (rows that are not posted)

// The pick list a request window offers its assets from.
enum class RequestList { TransferByUser, TransferByDept, RepairAll, RepairByUser };
// True when the list would offer the asset: `key` is the list's employee ID
// or department code; a request of serial `replacing` does not count as
// blocking it.
bool offeredForRequest(db::Connection& c, RequestList list, const QString& key, const QString& propNum,
                       const QString& replacing);

struct RequestRow {
    QString serial, propNum, deptFrom, empFrom, text, requestedBy;
};
// A transfer request: `text` is the reason; `requestedBy` the requester's code.
void insertTransferRequest(db::Connection& c, const RequestRow& row);
// A repair request: `text` is the remarks.
void insertRepairRequest(db::Connection& c, const RequestRow& row);
// Whether a request whose COMMIT lost its answer is saved in `table`.
bool requestSaved(db::Connection& c, const QString& table, const RequestRow& row);
// Deletes the request `serial` of `table`; a posted row is never deleted.
int deleteRequest(db::Connection& c, const QString& table, const QString& serial);
// Cancels the request `serial` of `table` while it is open (neither posted
// nor cancelled). Returns the rows changed (0 or 1).
int cancelRequest(db::Connection& c, const QString& table, const QString& serial, const QString& userId,
                  const QDate& logOnDate);

// The open requests of `table`: a requester's (`byUser`, `key` the employee
// ID) or a department's (`key` its code).
db::Recordset openRequests(db::Connection& c, const QString& table, bool byUser, const QString& key);
// The request `serial` of `table` with its asset's item and holder.
db::Recordset loadRequest(db::Connection& c, const QString& table, const QString& serial);

db::Recordset transferHistory(db::Connection& c, const QString& propNum);
db::Recordset repairHistory(db::Connection& c, const QString& propNum);

} // namespace movements
