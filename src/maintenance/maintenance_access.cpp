/*
 * Adds the menu's name to an access code and leaves the test to the openers; any code but the gate
 * pass one counts as asset maintenance.
 */
#include "maintenance/maintenance_access.h"

#include "foundation/openers.h"

namespace maintenance {

bool mayOpen(const QString& accessCode)
{
    return openers::mayOpen(accessCode, accessCode == kGatePassAccess ? QStringLiteral("Gate Pass")
                                                                      : QStringLiteral("Fixed Asset Maintenance"));
}

} // namespace maintenance
