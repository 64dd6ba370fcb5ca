#pragma once
// Queries and the save of the memorandum receipt window: the receiving
// report lines with their receipts, the receipt stored for one report and
// department, the uniqueness of a receipt number, and the save that writes a
// receipt over the rows it replaces and renumbers the transfers citing it.
#include "db/connection.h"

#include <QDate>
#include <QString>

namespace memoreceipt {

// spFA_ReportMemoReceipt with the mode and the three search values.
db::Recordset lines(db::Connection& c, const QString& mode, const QString& rr, const QString& dept,
                    const QString& memo);

// The receipt stored for the receiving report and department (the first row).
struct Stored {
    bool found = false;
    QDate date;
    QString recipientId, designation, remarks;
};
Stored stored(db::Connection& c, const QString& rr, const QString& dept);

// True when a receipt other than the rows of that receiving report and
// department (which a save replaces) carries the number (all trimmed).
bool numberTaken(db::Connection& c, const QString& number, const QString& rr, const QString& dept);

struct Receipt {
    QString number, oldNumber, rr, dept, recipientId, designation, remarks, userId;
    QDate date;
};
// Thrown by save() when another receipt took the number in the meantime.
struct NumberTaken {};
// Writes the receipt of one receiving report and department in the caller's
// transaction: the number is checked again while the receipt counter row is
// held; the rows of that report and department are replaced (each unit row
// written again with its own item, flag and record number, a single row where
// there is none); the transfers of that report's assets citing the old
// number take the new one. Returns the transfers renumbered.
int save(db::Connection& c, const Receipt& r);
// Whether that save is in the database: the look-up of a save whose COMMIT
// lost its answer.
bool saved(db::Connection& c, const Receipt& r);

} // namespace memoreceipt
