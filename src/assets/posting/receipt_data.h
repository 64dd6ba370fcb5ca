#pragma once
// Memorandum receipts of the property acknowledgement window: the proposed
// number, the receipt's rows and the temporary rows of an unsaved print.
// Every function runs on the caller's connection with every value bound.
#include "db/connection.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace posting {

// The next receipt number: one above the counter `mrnum` and above every
// numeric receipt number already stored. Nothing without a counter row.
std::optional<qint64> proposeReceiptNumber(db::Connection& c);

bool receiptNumberExists(db::Connection& c, const QString& number);

// A unit's record number, receiving number, department and item; nothing
// when the register has no such row.
struct ItemKeys {
    QString recordNumber, caNum, deptId, itemId;
};
std::optional<ItemKeys> loadItemKeys(db::Connection& c, const QString& recordNumber);

// What one receipt stores with each unit.
struct ReceiptValues {
    QString date;        // "mm/dd/yyyy"
    QString recipientId;
    QString remarks;
    QString employeeCode;
};

// The receipt number was taken by another workstation meanwhile.
class ReceiptNumberTaken : public std::runtime_error {
public:
    ReceiptNumberTaken() : std::runtime_error("MR Number already exists!") {}
};
// A ticked unit is no longer in the register.
class UnitNotInRegister : public std::runtime_error {
public:
    explicit UnitNotInRegister(const QString& record)
        : std::runtime_error(QStringLiteral("Record number %1 is no longer in the register.").arg(record).toStdString()) {}
};

// Saves receipt `number` for the units, in the caller's transaction: the
// number is taken from the counter (brought level with the stored numbers
// first); when that gives another number, ReceiptNumberTaken and nothing is
// written. One row per unit through spFA_InsertMemoReceipt.
void saveReceipt(db::Connection& c, const QString& number, const QStringList& recordNumbers, const ReceiptValues& v);
// Whether that receipt is saved (each of its units under the number): the
// look-up of a save whose COMMIT lost its answer.
bool receiptSaved(db::Connection& c, const QString& number, const QStringList& recordNumbers);

// Writes the rows of an unsaved print under `tempNumber` (the caller rolls
// them back after printing); returns the receiving number of the last unit.
QString writeTemporaryReceipt(db::Connection& c, const QString& tempNumber, const QStringList& recordNumbers,
                              const ReceiptValues& v);

} // namespace posting
