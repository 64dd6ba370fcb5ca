// Tables of the administration windows: where the installation keeps the
// reserved user ID and the administrator code (as a hash), and the test table
// of the default-data loader.
#include "server/schema.h"

namespace {

server::SchemaRegistrar reg("settings", 40, [](server::SchemaBuilder& b) {
    // RESERVEDUSERID: the user ID that reveals the System tab of the user
    // settings; ADMINCODEHASH: the Argon2id hash of the administrator code.
    b.table("tbFASystemAccess", "SettingID VARCHAR(30) NOT NULL PRIMARY KEY, SettingValue VARCHAR(300)");
    // One row per table whose saves must follow each other: a save takes its
    // row's lock first.
    b.table("tbFASaveLock", "LockID VARCHAR(30) NOT NULL PRIMARY KEY, LockedAt TIMESTAMP");
    b.seed("tbFASaveLock", { "LockID" }, { { QStringLiteral("tbFAAssigna") } });
    b.table("tbTestInsert", "PDeptID VARCHAR(50), PDept VARCHAR(200), PdeptHeadID VARCHAR(50), Status VARCHAR(20)");
});

} // namespace
