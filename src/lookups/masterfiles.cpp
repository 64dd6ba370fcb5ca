#include "lookups/masterfiles.h"

#include "foundation/clsUserAccess.h"
#include "foundation/globals.h"

namespace lookups {

QString masterFileAccessCode(const QString& window)
{
    if (window == QLatin1String("frmBuildItem")) return QStringLiteral("8");
    if (window == QLatin1String("frmBuildAccount")) return QStringLiteral("9");
    if (window == QLatin1String("frmBuildMajorCategory")) return QStringLiteral("10");
    if (window == QLatin1String("frmBuildDepartment")) return QStringLiteral("11");
    if (window == QLatin1String("frmBuildSupplier")) return QStringLiteral("12");
    return {};
}

bool mayOpenMasterFile(const QString& window)
{
    const QString code = masterFileAccessCode(window);
    if (code.isEmpty())
        return false;
    try {
        clsUserAccess access;
        access.LoadSettings(gEmployeeCode);
        return access.CanAccess(code);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace lookups
