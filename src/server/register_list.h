#pragma once
// The register list's warranty rule, shared by the browser's warranty listing
// and the main window's warranty alert, so that the alert counts exactly the
// assets the listing shows.
#include "db/rowsource.h"

#include <QDate>
#include <QVariantList>

namespace db {
class Connection;
}

namespace server {

// The earliest warranty end the warranty check takes: the first day of the
// month four months before today's (at most four month boundaries back).
QDate warrantyAlertFrom(const QDate& today);

// The posted, uncancelled assets that the browser lists in its warranty mode.
qint64 warrantiesEndingCount(db::Connection& c);

// The register's own columns of the list search's rows, with no master
// file's name: the rows and order of spFA_Load_AssetManagerList for the same
// values (seven, eleven or twelve), read from the register alone (the item
// master is joined only where the search text, the account, the major
// category or the item-name order reads it). The columns, by position:
enum RegisterColumn {
    rcPropNum, rcItemID, rcRequestedItem, rcDeptID, rcEmpID, rcAccountCode, rcMajorCategory, rcCANum, rcPONum,
    rcSectionID, rcFAStat, rcStatusKey, rcDepreciated, rcDateAcquired, rcRecordNumber, rcInvoice, rcWarrantyStart,
    rcWarrantyEnd, rcRIVNum, rcUnitCost, rcColumnCount
};
// rcStatusKey is the status code the list names (blank or NULL is "0").
void readRegisterRows(db::Connection& c, const QVariantList& values, db::RowSink& sink);

// A reader of spFA_Load_AssetManagerList that puts the names beside the codes
// itself: called with one (db::readProcedure), the procedure hands it the
// register's own columns (readRegisterRows) instead of the joined list's.
// A procedure put in its place may still answer with the list's columns.
class RegisterRowSink : public db::RowSink {};
// Whether a result's columns are readRegisterRows' own.
bool areRegisterColumns(const QStringList& columns);

} // namespace server
