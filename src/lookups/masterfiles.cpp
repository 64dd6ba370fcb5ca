/*
 * Maps the name of a master-file window to its access code and display name, and decides from the
 * code whether the user may open it. Names are compared exactly, case included.
 */
#include "lookups/masterfiles.h"

#include "foundation/openers.h"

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

// Knows the same five windows as masterFileAccessCode; a window added there needs its name here
// too.
QString masterFileName(const QString& window)
{
    if (window == QLatin1String("frmBuildItem")) return QStringLiteral("Item");
    if (window == QLatin1String("frmBuildAccount")) return QStringLiteral("Account Code");
    if (window == QLatin1String("frmBuildMajorCategory")) return QStringLiteral("Major Category");
    if (window == QLatin1String("frmBuildDepartment")) return QStringLiteral("Section/Department");
    if (window == QLatin1String("frmBuildSupplier")) return QStringLiteral("Supplier");
    return {};
}

bool mayOpenMasterFile(const QString& window)
{
    const QString code = masterFileAccessCode(window);
    // An unknown window is refused without asking for the user's rights.
    return !code.isEmpty() && openers::holdsAccessCode(code);
}

} // namespace lookups
