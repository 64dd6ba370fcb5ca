#pragma once
// The master tables that the number and depreciation tests read, created
// with the columns those tests use when the schema does not have them yet.
#include "db/connection.h"

namespace testsupport {

// tbFACategory, tbFAMaster, tbFAAssetManager (IF NOT EXISTS).
void ensureMasterTables(db::Connection& conn);

} // namespace testsupport
