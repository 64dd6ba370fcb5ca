#pragma once
#include <QString>

namespace maintenance {

// Access codes of the two menus: "4" the asset maintenance, "13" the gate passes.
inline const QString kMaintenanceAccess = QStringLiteral("4");
inline const QString kGatePassAccess = QStringLiteral("13");

// Whether the logged-on user holds the access code, as the main window's
// menus test it; when not, the user is told so and false is returned.
bool mayOpen(const QString& accessCode);

} // namespace maintenance
