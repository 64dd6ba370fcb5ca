#include "maintenance/maintenance_access.h"

#include "foundation/clsUserAccess.h"
#include "foundation/globals.h"
#include "ui/msgbox.h"

namespace maintenance {

bool mayOpen(const QString& accessCode)
{
    bool allowed = false;
    try {
        clsUserAccess access;
        access.LoadSettings(gEmployeeCode.trimmed());
        allowed = access.CanAccess(accessCode);
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical);
        return false;
    }
    if (!allowed)
        ui::MsgBox(accessCode == kGatePassAccess ? QStringLiteral("You have no access to the Gate Pass.")
                                                 : QStringLiteral("You have no access to the Fixed Asset Maintenance."),
                   ui::vbExclamation);
    return allowed;
}

} // namespace maintenance
