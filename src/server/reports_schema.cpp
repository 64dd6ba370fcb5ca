// Tables the main window's reports read besides the register: maintenance
// schedules, gate passes, receiving report lines and the monthly
// depreciation rows.
#include "server/schema.h"

namespace {

// Declares the columns, keys and indexes of the report tables through the builder handed to the
// lambda, and puts in the one row the depreciation run needs. Every index call comes after the
// table it names, and the seed comes after its own table, so keep that order when adding to the
// block. No foreign keys are declared: a gate pass and its lines, for example, are tied only by
// equal GatePassNum values, and the code that writes the rows has to keep them matched.
server::SchemaRegistrar reportsSchema("reports", 40, [](server::SchemaBuilder& b) {
    // One row per asset of a maintenance number.
    b.table(QStringLiteral("tbfaAssetMaintenance"),
            QStringLiteral("AMNum VARCHAR(20) NOT NULL, "
                           "PropNum VARCHAR(100) NOT NULL, "
                           "MaintenanceDate DATE, "
                           "Remarks TEXT, "
                           "CANum VARCHAR(50), "
                           "itemCode VARCHAR(20), "
                           "itemdesc VARCHAR(255), "
                           "department VARCHAR(20), "
                           "AcqDate VARCHAR(20), "
                           "Sequence VARCHAR(1), "
                           "NumOfDays VARCHAR(3), "
                           "Status VARCHAR(1), "
                           "CancelledDate DATE, "
                           "PRIMARY KEY (AMNum, PropNum)"));
    // The primary key begins with AMNum, so it does not help a search by date alone; this index
    // does. That key lets one asset appear under several maintenance numbers, but not twice under
    // the same one.
    b.index(QStringLiteral("ix_tbfaAssetMaintenance_date"), QStringLiteral("tbfaAssetMaintenance"),
            QStringLiteral("MaintenanceDate"));

    // Gate passes: the header, and one detail row per asset or free item.
    // RowVersion is raised by every edit's save (docversion::claim).
    b.table(QStringLiteral("tbFAGatePass"),
            QStringLiteral("GatePassNum VARCHAR(20) NOT NULL PRIMARY KEY, "
                           "RequisitionerID VARCHAR(20), "
                           "DepartmentID VARCHAR(20), "
                           "RDepartmentID VARCHAR(20), "
                           "RequestDate TIMESTAMP, "
                           "ReturnDate TIMESTAMP, "
                           "Purpose TEXT, "
                           "Status VARCHAR(1), "
                           "UserID VARCHAR(20), "
                           "TransDate TIMESTAMP, "
                           "RowVersion INTEGER DEFAULT 0"));
    // RequestDate holds a time as well as a date, so a period search should end before the next
    // day. A pass requested on 31 March at 14:00 is missed by "<= 31 March 00:00" but found by "<
    // 1 April 00:00".
    b.index(QStringLiteral("ix_tbFAGatePass_date"), QStringLiteral("tbFAGatePass"), QStringLiteral("RequestDate"));
    // There is no primary key here, so the database accepts identical lines, and a repeated or
    // empty LineOrder. Only GatePassNum is required; propNum may be null, which leaves room for a
    // line without an asset.
    b.table(QStringLiteral("tbfagatepassdetail"),
            QStringLiteral("GatePassNum VARCHAR(20) NOT NULL, "
                           "GLCode VARCHAR(20), "
                           "ItemDesc VARCHAR(255), "
                           "propNum VARCHAR(100), "
                           "rrnum VARCHAR(50), "
                           "Quantity NUMERIC, "
                           "remarks TEXT, "
                           "LineOrder INTEGER"));
    // Not unique, because one pass can have many lines. With no key on the table, this index is
    // what spares a full scan when one pass's lines are fetched.
    b.index(QStringLiteral("ix_tbfagatepassdetail_num"), QStringLiteral("tbfagatepassdetail"), QStringLiteral("GatePassNum"));

    // Receiving report lines (purchase-return lines share the table).
    b.table(QStringLiteral("tbFACADetail"),
            QStringLiteral("CASequence VARCHAR(30) NOT NULL PRIMARY KEY, "
                           "CANum VARCHAR(50), "
                           "POSequence VARCHAR(30), "
                           "RIVNum VARCHAR(50), "
                           "RIVSequence VARCHAR(30), "
                           "ItemID VARCHAR(30), "
                           "UomID VARCHAR(20), "
                           "Quantity INTEGER, "
                           "UnitCost NUMERIC(19,4), "
                           "isFree VARCHAR(1), "
                           "BackOrder VARCHAR(20), "
                           "IsBackorder INTEGER, "
                           "EmpID VARCHAR(20), "
                           "DeptId VARCHAR(20), "
                           "RRtype VARCHAR(1), "
                           "specs TEXT, "
                           "propNum VARCHAR(100), "
                           "PONum VARCHAR(50), "
                           "CAClass INTEGER, "
                           "TempLaborCost NUMERIC(19,4), "
                           "IsPosted INTEGER, "
                           "isManual VARCHAR(1), "
                           "ItemDesc TEXT, "
                           "RTNum VARCHAR(20), "
                           "RetQty NUMERIC, "
                           "RetCost NUMERIC(19,4), "
                           "posted INTEGER, "
                           "cancelled INTEGER"));
    // The key is the line's own CASequence, so collecting the lines that share a CANum relies on
    // this index.
    b.index(QStringLiteral("ix_tbFACADetail_canum"), QStringLiteral("tbFACADetail"), QStringLiteral("CANum"));
    // Several lines may carry the same POSequence, since the index does not forbid repeats.
    b.index(QStringLiteral("ix_tbFACADetail_poseq"), QStringLiteral("tbFACADetail"), QStringLiteral("POSequence"));

    // The monthly depreciation of each asset: one row per asset and period
    // (yyyyMM), so a period generated twice adds nothing.
    b.table(QStringLiteral("tbFADepreciationLogs"),
            QStringLiteral("period VARCHAR(6) NOT NULL, "
                           "RecordNumber VARCHAR(20) NOT NULL, "
                           "PropNum VARCHAR(100), "
                           "ItemID VARCHAR(20), "
                           "DeptID VARCHAR(20), "
                           "accountcode VARCHAR(20), "
                           "MajorCategory VARCHAR(10), "
                           "DateAcquired DATE, "
                           "UnitCost NUMERIC(19,4), "
                           "Depreciation NUMERIC(19,4), "
                           "AccumulatedDepreciation NUMERIC(19,4), "
                           "BookValue NUMERIC(19,4), "
                           "TransDate TIMESTAMP"));
    // Both columns are NOT NULL, which matters because many databases let rows with nulls repeat
    // in a unique index. Asset 15 can have one row for 202401 and another for 202402, but not two
    // for 202401. With period first, the index also serves searches by period alone.
    b.index(QStringLiteral("ux_tbFADepreciationLogs_period_asset"), QStringLiteral("tbFADepreciationLogs"),
            QStringLiteral("period, RecordNumber"), true);
    // The row each depreciation run locks first, so that two workstations
    // asking for the same period run one after the other.
    b.table(QStringLiteral("tbFADepreciationRun"),
            QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY, "
                           "LastPeriod VARCHAR(6), "
                           "LastRun TIMESTAMP"));
    // The row must exist before the first run: a lock that matches no row holds nobody back.
    // LastPeriod and LastRun start out null.
    b.seed(QStringLiteral("tbFADepreciationRun"), { "ID" }, { { 1 } });
});

} // namespace
