#pragma once
// The stock card of materials: the one writer of tbFAStockCard rows and of
// tbFAMaster.onhand. Every function runs in the caller's transaction.
//
// Lock order: a movement first draws its record number (the stock-card
// counter row stays locked until the caller's transaction ends), then locks
// its item; a save of several items posts them in item-code order. So every
// writer waits at the counter first and two saves never deadlock.
#include "db/connection.h"
#include "db/currency.h"
#include "db/dberror.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <optional>

namespace stockcard {

// One movement of one materials item. TransClass 'ADJ' with TransType 'ADJ'
// is a count; 'WD' takes and 'RT' gives back; a row without class is a
// receipt ('IN', adds) or a purchase return ('RET', takes).
struct Movement {
    QString transClass;               // empty: left NULL
    QString transType;
    QString itemId;
    // The quantity as entered or counted. A count without one records the
    // quantity on hand, read under the item's lock.
    std::optional<qint64> quantity;
    // Written as "mm/dd/yyyy" text into TransDate.
    std::optional<QDate> transDate;
    // The writer's other columns (TransNum, UnitCost, PropNum, DeptID, EmpID,
    // SupplierID, UserID, CANum, RTNum, TransDate as text); the rest stay NULL.
    QVariantMap columns;
    // A count: UnitCost is the item's own unit cost, with two decimals.
    bool costFromItem = false;
    // A count: PreviousCount is the on-hand it replaces (NULL as 0).
    bool recordPreviousCount = false;
    // Sets the item's UnitCost along with its on-hand.
    std::optional<db::Currency> setUnitCost;
};

struct Posted {
    qint64 recordNumber = 0;
    qint64 quantity = 0;      // as written
    qint64 onHand = 0;        // the item's on-hand afterwards
};

// A movement refused: the item is not in the item master, the quantity does
// not fit, or it would go below zero. The caller rolls back.
//
// No writer takes an item below zero: a withdrawal, a purchase return, a
// reversal of a receipt or of a return (an unpost, a cancel), or a count
// below 0 is refused with "Item ... has ... on hand; ... cannot be taken
// from it." and writes nothing.
class StockError : public db::DbError {
public:
    using db::DbError::DbError;
};

// Smallest and largest quantity and on-hand (32-bit whole numbers).
constexpr qint64 kMinQuantity = -2147483648LL;
constexpr qint64 kMaxQuantity = 2147483647LL;

Posted post(db::Connection& conn, const Movement& m);

// Takes the stock-card counter row without drawing a number: a writer that
// changes items outside a movement as well (an unpost or cancel giving back
// unit costs) takes it first, so it waits where every stock save waits and
// never holds an item that a save holding the counter needs.
void lockCounter(db::Connection& conn);

// Posts many counts in one go, with the effect of posting each in turn: the
// record numbers drawn at once, then the items locked, read and written a
// block at a time in the order given (sort by item code, as post's callers
// do). Every movement must be a count.
QVector<Posted> postCounts(db::Connection& conn, const QVector<Movement>& counts);

// Writes the row that cancels the row of that record number and gives its
// effect on the on-hand back: same class, type, document and item, the
// quantity negated (a line total as cost negated too). A count is cancelled
// by a count of the quantity it replaced. The card only gains rows.
Posted reverse(db::Connection& conn, qint64 recordNumber, const QString& userId);

struct CardRow {
    qint64 recordNumber = 0;
    QString transClass, transType, transNum, transDate;
    qint64 quantity = 0;
    std::optional<qint64> previousCount;
    db::Currency unitCost;
};

// One item's card in record-number order.
QVector<CardRow> card(db::Connection& conn, const QString& itemId);
// The item's stock by its card: the last count, then each later row by its
// direction (0 before any count).
qint64 balance(db::Connection& conn, const QString& itemId);
// The whole-number value of RecordNumber, as the stock card's indexes hold it.
QString recordValue(const db::Connection& conn);
// +1 adds, -1 takes, 0 sets (a count).
int direction(const QString& transClass, const QString& transType);

} // namespace stockcard
