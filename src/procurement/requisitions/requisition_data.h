#pragma once
// Reads and writes of purchase requisitions (tbFARIVHeader, tbFARIVDetail)
// for the requisition windows. Each function runs in the caller's
// transaction, when one is open, and throws db::DbError on failure.
#include "db/currency.h"
#include "db/recordset.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Connection;
}

namespace requisitions {

// Status codes of RIVStatus.
inline const QString kOpen = QStringLiteral("0");
inline const QString kOpenToo = QStringLiteral("1");
inline const QString kCancelled = QStringLiteral("2");
inline const QString kPosted = QStringLiteral("3");
inline bool isOpenStatus(const QString& s) { return s == kOpen || s == kOpenToo; }

struct Header {
    QString number;
    QDate date;
    QDate requiredDate;
    db::Currency total;
    QString requisitionerId;
    QString departmentId;
    QString purpose;
    QString userId;
    bool rush = false;
    QString postingRemarks;
};

struct Line {
    QString itemId;
    QString item;
    QString specification;
    QString uomId;
    db::Currency quantity;
    db::Currency unitCost;
};

// A header as the entry window shows it, with the requisitioner's and the
// department's names; nullopt when there is no such requisition.
struct LoadedHeader {
    Header header;
    QString requisitionerName;
    QString departmentName;
    QString status;
    qint64 version = 0; // the header's RowVersion as loaded (docversion)
};
std::optional<LoadedHeader> loadHeader(db::Connection& c, const QString& number);

// The header procedures: a new requisition, or the rewrite of one.
void saveHeader(db::Connection& c, const Header& h, bool isNew);
// Every line of the requisition removed.
void deleteLines(db::Connection& c, const QString& number);
// Advances the requisition line counter (after the sequence was read).
void advanceLineCounter(db::Connection& c);
void saveLine(db::Connection& c, const QString& number, const QString& sequence, const Line& l);
// Marks the department request the requisition was raised from; an empty
// control number marks nothing.
void markDepartmentRequest(db::Connection& c, const QString& controlNumber);

// The requisition's status, read under the row's write lock, so that no
// other workstation posts or cancels it until the caller's transaction
// ends; nullopt when there is no such requisition.
// The save's lock plan, taken first in its transaction: the REQUEST series
// of a new requisition or the header of an existing one, then the line
// counter its lines draw from.
void lockForSave(db::Connection& c, bool isNew, const QString& number);
std::optional<QString> lockStatus(db::Connection& c, const QString& number);

// Whether the document has the status now: the look-up of a post or cancel
// whose COMMIT lost its answer.
bool inStatus(db::Connection& c, const QString& number, const QString& status);

// The lines (spFA_LoadRIVDetail).
db::Recordset loadLines(db::Connection& c, const QString& number);

// The list: status "1" the open requisitions; "2" or "3" the cancelled or
// posted ones dated from `from` to `to`, both included.
db::Recordset loadList(db::Connection& c, const QString& status, const QDate& from, const QDate& to);

// Post and cancel change a requisition only while it is open. The result is
// the status it had: an open code when it was changed now.
QString post(db::Connection& c, const QString& number, const QDate& postedDate);
QString cancel(db::Connection& c, const QString& number, const QDate& cancelledDate, const QString& userId);

// Who saved the requisition last and when ("mm/dd/yyyy"); nullopt without it.
struct Stamp {
    QString userId;
    QString transDate;
};
std::optional<Stamp> stamp(db::Connection& c, const QString& number);

// Adds one to the store's requisition counter (Inventory.tbInvCANumber).
void incrementInventoryRIVNumber(db::Connection& c);

// The requisition line counter as it stands (tbFALastSequence.RIVSequence),
// not advanced; nullopt when the table has no row.
std::optional<qint64> currentLineCounter(db::Connection& c);

// Department requests: the ones still waiting to become a requisition
// (spFA_LoadRequestList), and the requested lines of one (spFA_LoadTempRIVDetail).
db::Recordset loadDepartmentRequests(db::Connection& c);
db::Recordset loadDepartmentRequestLines(db::Connection& c, const QString& controlNumber);

// The lines of posted requisitions that wait for an order (spFA_LoadRIVList '6').
db::Recordset loadLinesWaitingForOrder(db::Connection& c);

} // namespace requisitions
