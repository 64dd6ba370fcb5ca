#pragma once
// Purchase returns: rows of the receiving tables (tbFACAHeader with
// transType 'RET', tbFACADetail lines) under their own number RTNum. The
// list, the loaders, the save, the post and the cancel. Each function runs in
// the caller's transaction and throws db::DbError on failure.
#include "db/currency.h"
#include "db/recordset.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace db {
class Connection;
}

namespace stock {

struct ReturnHeader {
    QDate date;
    QString supplierId, purpose, invoice;
    db::Currency total;
    qint64 version = 0; // an edit: the header's version as loaded (docversion)
};

struct ReturnLine {
    QString caNum, itemId;
    db::Currency quantity;   // received
    db::Currency unitCost;   // received unit cost
    db::Currency retQty, retCost;
};

QString proposeReturnNumber(db::Connection& c);

// Saves a return: a new one (editNumber empty) takes its number now; an
// existing one is locked and re-read and saved only while open, its marks
// kept. Every returned quantity lies from 0 to what its receiving report
// received of the item less the other returns that are not cancelled, else
// the save is refused naming the item. Returns the number saved.
QString saveReturn(db::Connection& c, const ReturnHeader& h, const QVector<ReturnLine>& lines, const QString& editNumber,
                   const QString& userId);

// Whether that save is in the database, `number` being what it returned:
// the look-up of a save whose COMMIT lost its answer.
bool returnSaved(db::Connection& c, const ReturnHeader& h, const QString& editNumber, const QString& number);

// Posts an open return with lines: one stock-card row per line (the returned
// quantity to the nearest whole number, halves to even; on-hand taken down,
// NULL as 0, below zero allowed), the item's unit cost set to the line's,
// every change kept in the return's posting record, header and lines marked
// posted. Empty when posted now; otherwise why nothing was written:
// "MISSING", "POSTED", "CANCELLED" or "EMPTY".
QString postReturn(db::Connection& c, const QString& number, const QString& userId);

// Cancels a return that is not cancelled yet; a posted one gets its stock
// rows reversed and each unit cost put back while unchanged since. Empty when
// cancelled now, else "MISSING" or "CANCELLED".
QString cancelReturn(db::Connection& c, const QString& number, const QString& userId);

// Whether the return stands posted (`posted`) or cancelled: the look-up of a
// post or cancel whose COMMIT lost its answer.
bool returnMarked(db::Connection& c, const QString& number, bool posted);

// The key of a return's entries in the receiving posting record.
QString postingRecordKey(const QString& number);

db::Recordset loadReturnList(db::Connection& c, const QString& search);
db::Recordset loadInvoiceLines(db::Connection& c, const QString& supplierId, const QString& invoice);
db::Recordset loadReturnHeader(db::Connection& c, const QString& number);
db::Recordset loadReturnLines(db::Connection& c, const QString& number);

} // namespace stock
