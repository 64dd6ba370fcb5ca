// Tables the main window's alerts and polls read: the department requests
// of the hospital's request system, and an index for the maintenance-due check.
#include "server/schema.h"

namespace {

server::SchemaRegistrar shellSchema("shell", 50, [](server::SchemaBuilder& b) {
    // Department requests raised in the hospital's request system, kept here
    // as the purchasing staff take them up. RequestStatus '0' (or NULL): still
    // pending; '1': taken into a purchase requisition, at TakenDate (the
    // server's time of that save). The lines are the requisitions area's.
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
                           "TransDate TIMESTAMP, "
                           "TakenDate TIMESTAMP"));

    // The maintenance-due check reads the open schedules (the reports area
    // creates the table).
    b.index(QStringLiteral("ix_tbfaAssetMaintenance_status"), QStringLiteral("tbfaAssetMaintenance"), QStringLiteral("Status"));
});

} // namespace
