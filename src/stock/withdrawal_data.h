#pragma once
// Withdrawals ("WD") and returns of issued items ("RT"): the list, the
// loaders, the save and the list's post and cancel. Each function runs in the
// caller's transaction and throws db::DbError on failure.
#include "db/currency.h"
#include "db/recordset.h"
#include "server/stock_documents.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace db {
class Connection;
}

namespace stock {

// "WD" for a withdrawal; any other class is a return ("RT").
using stockdocs::documentClass;

struct WithdrawalHeader {
    QString transClass;   // "WD" or "RT"
    QString transType;    // 'OUT' ("In House") or 'PR' ("Purchase Return")
    QDate transferDate;
    QDate transDate;
    QString propNum, empId, deptId, supplierId, purpose;
    db::Currency total;
    qint64 version = 0; // an edit: the header's version as loaded (docversion)
    QString returnOf;   // a return: the withdrawal it returns
};

struct WithdrawalLine {
    QString itemId;
    qint64 quantity = 0;  // whole units
    db::Currency wdCost;  // quantity times unit cost
    db::Currency unitCost;
};

// The number a new document of the class would get (nothing reserved).
QString proposeNumber(db::Connection& c, const QString& transClass);

// Saves a document. A new one (editNumber empty) takes its number now and
// replaces nothing; an existing one is locked and re-read first, refused when
// it is gone, posted or cancelled, and each old line is given back exactly
// before the new lines move stock. A withdrawal never takes an item below
// zero, and is not changed while a return that is not cancelled names it. A
// return names the withdrawal it returns (`returnOf`) and takes back at most
// what that issued of each item less what its other returns took back,
// checked under the withdrawal's lock; each of its lines names the
// withdrawal's line of its item. Returns the number saved.
QString saveWithdrawal(db::Connection& c, const WithdrawalHeader& h, const QVector<WithdrawalLine>& lines,
                       const QString& editNumber, const QString& userId, const QDate& cardDate);

// Whether that save is in the database, `number` being what it returned:
// the look-up of a save whose COMMIT lost its answer.
bool withdrawalSaved(db::Connection& c, const WithdrawalHeader& h, const QString& editNumber, const QString& number);

// The status word of a document no longer open ("POSTED", or "CANCELLED"
// when only cancelled); empty when it is open or not stored.
QString closedStatus(db::Connection& c, const QString& transClass, const QString& number);

// Post and cancel act on an open document only, locked and re-read. The
// result is empty when it was changed now, else the status word it has
// ("POSTED", "CANCELLED", or "MISSING" when there is no such document).
// Cancel gives back the stock of every line; a withdrawal that a return
// names is refused (db::DbError) until the return is cancelled.
QString postDocument(db::Connection& c, const QString& transClass, const QString& number);
QString cancelDocument(db::Connection& c, const QString& transClass, const QString& number, const QString& userId,
                       const QDate& cardDate);

// spFA_Load_WDList / spFA_Load_RTList.
db::Recordset loadList(db::Connection& c, const QString& transClass, const QString& search, bool showCancelled,
                       bool showPosted);
// spFA_Load_WDItem / _RTItem and spFA_Load_WDItemDetails / _RTItemDetails.
db::Recordset loadHeader(db::Connection& c, const QString& transClass, const QString& number);
db::Recordset loadLines(db::Connection& c, const QString& transClass, const QString& number);

// The item's on-hand (NULL as 0); nullopt when the item is not in the master.
std::optional<qint64> onHand(db::Connection& c, const QString& itemId);

} // namespace stock
