#pragma once
// Reads and writes of purchase and job orders (tbFAPOHeader, tbFAPODetail)
// for the order windows, and the marks orders set on requisition lines and
// repairs. Each function runs in the caller's transaction, when one is open,
// and throws db::DbError on failure.
#include "db/currency.h"
#include "db/recordset.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
}

namespace orders {

// Status codes of POStatus.
inline const QString kUnposted = QStringLiteral("1");
inline const QString kCancelled = QStringLiteral("2");
inline const QString kPosted = QStringLiteral("3");
inline bool isUnposted(const QString& s) { return s == kUnposted || s == QLatin1String("0"); }

// Order type codes of POType.
inline const QString kPurchaseOrder = QStringLiteral("1");
inline const QString kJobOrder = QStringLiteral("2");

struct Header {
    QString number;
    QDate date;
    QString supplierId;
    QString termsId;
    QString terms;
    db::Currency total;
    db::Currency discount;
    db::Currency net;
    QString remarks;
    bool vat = false;
    QString warranty;
    bool accredited = false;
    QString currencyId;
    db::Currency valueInPeso;
    QString userId;
    QString type = kPurchaseOrder;
    bool manual = false;
    QString approvedBy;
};

// An ordered line; a free item leaves the requisition values, the
// requisitioner, the specification, the discount, the property number and
// the labour cost empty.
struct Line {
    QString rivNum;
    QString rivSequence;
    QString requisitionerId;
    QString departmentId;
    QString itemId;
    QString uomId;
    db::Currency quantity;
    db::Currency unitCost;
    QString specification;
    QString rrType;
    db::Currency discount;
    QString propNum;
    db::Currency laborCost;
};

// The header procedures: a new order, or the rewrite of one.
void saveHeader(db::Connection& c, const Header& h, bool isNew);
// One ordered line or one free item of the order.
void saveLine(db::Connection& c, const Header& h, const QString& sequence, const Line& l);
void saveFreeLine(db::Connection& c, const Header& h, const QString& sequence, const Line& l);
// Advances the order-line counter (spFA_IncrementSequence '3'), after the
// sequence was read with clsAssetManager::GetAuto_POSequence in the same
// transaction.
void advanceLineCounter(db::Connection& c);
// Every line and free item of the order removed.
void deleteLines(db::Connection& c, const QString& number);

// The requisition lines the stored lines of an order were taken from (the
// non-empty RIVSequence values).
QStringList heldRequisitionLines(db::Connection& c, const QString& number);
// Frees one requisition line for ordering (IsWithPO '0').
void releaseRequisitionLine(db::Connection& c, const QString& rivSequence);
// Takes one requisition line for an order (IsWithPO '1') only when no order
// holds it; false when another order holds it. An empty sequence, or one no
// requisition line has, takes nothing and answers true.
bool takeRequisitionLine(db::Connection& c, const QString& rivSequence);

// The order's status read under the row's write lock, so that no other
// workstation posts or cancels it until the caller's transaction ends;
// nullopt when there is no such order.
// The save's lock plan, taken first in its transaction: the series of a new
// order (`series`, "ORDER" or "JOBORDER") or the header of an existing one,
// then the line counter its lines draw from.
void lockForSave(db::Connection& c, const QString& series, const QString& number);
std::optional<QString> lockStatus(db::Connection& c, const QString& number);

// Whether the document has the status now: the look-up of a post or cancel
// whose COMMIT lost its answer.
bool inStatus(db::Connection& c, const QString& number, const QString& status);

// The lines, the free items (spFA_LoadPODetail, spFA_LoadPOFree) and the
// job-order line of a repair (spFA_LoadPO_JO).
db::Recordset loadLines(db::Connection& c, const QString& number);
db::Recordset loadFreeLines(db::Connection& c, const QString& number);
db::Recordset loadJobOrderLine(db::Connection& c, const QString& repairKey);

// What parts a terms entry's name from its ID, which the list keeps out of sight.
inline const QString kTermBlanks(100, QLatin1Char(' '));
// The store's terms, each as its name, kTermBlanks and its ID, by that text.
QStringList termsEntries(db::Connection& c);
// The store's approving officers' names (NULL as empty).
QStringList approverNames(db::Connection& c);
// The value in pesos of a currency of the store (NULL and none as 0).
db::Currency currencyValue(db::Connection& c, const QString& currencyId);
// The stored approver of an order (NULL as empty); nullopt without the order.
std::optional<QString> approvedBy(db::Connection& c, const QString& number);
// Who saved the order last and when ("mm/dd/yyyy"); nullopt without it.
struct Stamp {
    QString userId;
    QString transDate;
};
std::optional<Stamp> stamp(db::Connection& c, const QString& number);
// The order's type code ("1" when NULL or when there is no such order).
QString orderType(db::Connection& c, const QString& number);

// ---- the order list ---------------------------------------------------------

// spFA_LoadPOHeader: the orders of a status, with order dates between the
// two dates ("mm/dd/yyyy") when both are given.
db::Recordset loadList(db::Connection& c, const QString& status, const QString& from, const QString& to);
// The receiving reports that hold the order: every one that is not
// cancelled, saved and open or posted (purchase returns are not counted).
int receivingReportCount(db::Connection& c, const QString& number);

// Post, Cancel and unposting each change the order only from the status
// they expect; the result is the status the order had (the expected one
// when it was changed now). They run in the caller's transaction.
// Post: '1' to '3', then the repair marks of a job order (spFA_UpdatePO_PostJO).
QString post(db::Connection& c, const QString& number);
// Cancel: '1' to '2', its requisition lines freed and its repair marks given back.
QString cancel(db::Connection& c, const QString& number);
// Unposting: '3' to '1' while no receiving report holds the order, its lines'
// received flags reset and its repair marks given back. Answers the status
// the order has afterwards: kUnposted when it was unposted now, kPosted when
// a receiving report holds it, any other status as it stands.
QString unpost(db::Connection& c, const QString& number);

// The date of a requisition ("mm/dd/yyyy"; empty when there is none).
QString requisitionDate(db::Connection& c, const QString& rivNum);

// ---- the requisition-line picker --------------------------------------------

// spFA_LoadRIVList with its six values.
db::Recordset loadRequisitionLines(db::Connection& c, const QString& mode, const QString& date, const QString& rivNum,
                                   const QString& departmentId, const QString& requisitionerId);

} // namespace orders
