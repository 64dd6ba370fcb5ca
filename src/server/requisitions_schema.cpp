// What the purchase requisitions add to tables of other areas: the moment a
// department request was taken into a requisition.
#include "server/schema.h"

namespace {

server::SchemaRegistrar requisitionsSchema("requisitions", 55, [](server::SchemaBuilder& b) {
    // RequestStatus '1' marks a request taken into a requisition; TakenDate
    // is the server's time of that save.
    b.table(QStringLiteral("tbFADepartmentRequest"),
            QStringLiteral("ControlNum VARCHAR(50) NOT NULL PRIMARY KEY, "
                           "RequestStatus VARCHAR(1), "
                           "TakenDate TIMESTAMP"));

    // The store's counters; the requisition counter is RIVNumber.
    b.table(QStringLiteral("Inventory.tbInvCANumber"),
            QStringLiteral("RIVNumber BIGINT"));
});

} // namespace
