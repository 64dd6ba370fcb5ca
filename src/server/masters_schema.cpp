// Tables of the master files beyond the shared ones: the store items handled
// as fixed assets.
#include "server/schema.h"

namespace {

server::SchemaRegistrar mastersSchema("masters", 25, [](server::SchemaBuilder& b) {
    // One row per store item with the flag that it is handled as a fixed
    // asset; filled on the server. The item master's delete removes the row
    // of the deleted code.
    b.table(QStringLiteral("tbFainvMaster"),
            QStringLiteral("ItemID VARCHAR(30) NOT NULL PRIMARY KEY, "
                           "itemname VARCHAR(255), "
                           "itemdesc TEXT, "
                           "supplierid VARCHAR(20), "
                           "manufacturerid VARCHAR(20), "
                           "Unitofmeasureid VARCHAR(20), "
                           "glcode VARCHAR(30), "
                           "itemcategory VARCHAR(20), "
                           "barcode VARCHAR(50), "
                           "itemstatus INTEGER, "
                           "IsFA INTEGER"));
});

} // namespace
