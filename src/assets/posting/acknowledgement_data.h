#pragma once
// What the property acknowledgement window reads from the database: the
// received-unit and posted-unit searches, a unit's receiving details, a
// receiving report's lines, the account list and an item's manufacturer.
// Each runs on the caller's connection with every value bound.
#include "db/connection.h"

#include <QString>

namespace posting {

// The received units waiting for acknowledgement (posted ones too with
// showPosted "1"), from the program's item master or, with the
// inventory-receiving workflow, the store's.
struct ReceivedSearch {
    QString itemText, accountCode, departmentId, receivingNumber;
    bool ascending = true;
    QString showPosted = QStringLiteral("0");
};
db::Recordset searchReceivedUnits(db::Connection& c, const ReceivedSearch& s, bool inventoryWorkflow);

// Posted units for a memorandum receipt; `reprint` lists the units that have
// one. `itemText` is passed as typed.
struct PostedSearch {
    QString itemText, departmentId, receivingNumber, employeeId;
    bool reprint = false;
};
db::Recordset searchPostedUnits(db::Connection& c, const PostedSearch& s);

// A received unit's receiving details, by its record number.
db::Recordset loadUnitDetails(db::Connection& c, const QString& recordNumber, bool inventoryWorkflow);

// Whether a receiving report of that number exists (the newest one is read).
bool receivingReportExists(db::Connection& c, const QString& caNum);
// The received lines of a receiving report.
db::Recordset loadReceivingLines(db::Connection& c, const QString& caNum);

// Every account code with its name (columns Account and AccountCode).
db::Recordset accountList(db::Connection& c);

// The manufacturer of an item of the item master; empty without a row.
QString itemManufacturer(db::Connection& c, const QString& itemCode);

// A posted asset for editing, by property number and record number together:
// the register row with the names of its item, account, major category,
// department, employee, section and supplier. The item master's account and
// major category come before the row's own. `textDepartment` adds the row's
// free-text department name.
db::Recordset loadAssetForEdit(db::Connection& c, const QString& propertyNumber, const QString& recordNumber,
                               bool textDepartment);

} // namespace posting
