#pragma once
#include "db/connection.h"

namespace testsupport {

// A small hospital's master data, register, movements and documents, for the
// pick lists and look-up lists: employees E001 (DELA CRUZ, JUAN M), E002
// (SANTOS, MARIA L), E003 (inactive), E004 (O'NEIL, ANNA); departments D01
// RADIOLOGY, D02 PHARMACY, D03 NURSING with sections; items 1 X-RAY MACHINE,
// 2 SYRINGE PUMP, 3 OLD CHAIR (inactive), 4 MONITOR; assets PN-001 to PN-006;
// repair and transfer requests; statuses, periods, users, suppliers, the
// store's items, units, petty job orders and receiving reports; requisitions,
// orders and receiving reports.
void seedPickListData(db::Connection& conn);

} // namespace testsupport
