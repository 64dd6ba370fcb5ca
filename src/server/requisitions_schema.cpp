// What the purchase requisitions add: the requested lines of the department
// requests (their headers, tbFADepartmentRequest, are the shell's) and the
// store's requisition counter.
#include "server/schema.h"

namespace {

server::SchemaRegistrar requisitionsSchema("requisitions", 55, [](server::SchemaBuilder& b) {
    // The lines of a department request, in the order they were entered
    // (LineNum), as the request system writes them. mode is the request mode
    // code: "1" new, "2" regular, "3" repair, "4" spare parts.
    b.table(QStringLiteral("tbFADepartmentRequestDetail"),
            QStringLiteral("ControlNum VARCHAR(50) NOT NULL, "
                           "LineNum INTEGER NOT NULL, "
                           "item VARCHAR(255), "
                           "Specification TEXT, "
                           "UomID VARCHAR(20), "
                           "Qty NUMERIC(19,4), "
                           "UnitCost NUMERIC(19,4), "
                           "mode VARCHAR(10), "
                           "PRIMARY KEY (ControlNum, LineNum)"));

    // The store's counters; the requisition counter is RIVNumber.
    b.table(QStringLiteral("Inventory.tbInvCANumber"),
            QStringLiteral("RIVNumber BIGINT"));
});

} // namespace
