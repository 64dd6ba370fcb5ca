// Tables the main window's alerts and polls read: the department requests
// of the hospital's request system, and the maintenance schedule columns the
// maintenance-due check reads (the maintenance area completes that table).
#include "server/schema.h"

namespace {

server::SchemaRegistrar shellSchema("shell", 50, [](server::SchemaBuilder& b) {
    // Department requests raised in the hospital's request system, kept here
    // as the purchasing staff take them up. RequestStatus '0' (or NULL): still
    // pending; '1': taken into a purchase requisition.
    b.table(QStringLiteral("tbFADepartmentRequest"),
            QStringLiteral("ControlNum VARCHAR(50) NOT NULL PRIMARY KEY, "
                           "RIVDate DATE, "
                           "RequiredDate DATE, "
                           "totalCost NUMERIC(19,4), "
                           "RequisitionerID VARCHAR(20), "
                           "DepartmentID VARCHAR(20), "
                           "Purpose TEXT, "
                           "IsRush VARCHAR(1), "
                           "RequestStatus VARCHAR(1), "
                           "TransDate TIMESTAMP"));

    // Maintenance schedules: one row per asset and maintenance number.
    b.table(QStringLiteral("tbfaAssetMaintenance"),
            QStringLiteral("AMNum VARCHAR(20), "
                           "PropNum VARCHAR(50), "
                           "MaintenanceDate DATE, "
                           "Remarks TEXT, "
                           "CANum VARCHAR(50), "
                           "itemCode VARCHAR(30), "
                           "itemdesc TEXT, "
                           "department VARCHAR(20), "
                           "AcqDate VARCHAR(20), "
                           "Sequence VARCHAR(1), "
                           "NumOfDays VARCHAR(3), "
                           "Status VARCHAR(1), "
                           "CancelledDate VARCHAR(10)"));
    b.index(QStringLiteral("ix_tbfaAssetMaintenance_status"), QStringLiteral("tbfaAssetMaintenance"), QStringLiteral("Status"));
});

} // namespace
