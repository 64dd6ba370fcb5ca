#include "maintenance/gatepass_print.h"

#include "db/connection.h"
#include "foundation/globals.h"
#include "foundation/mod_Report.h"
#include "maintenance/maintenance_data.h"

namespace maintenance {

bool printGatePass(const QString& number)
{
    OpenMainReport(gReportsPath + QStringLiteral("\\GatePass1.rpt"), { gCompanyName.toUpper(), gHospAddress, number });
    if (!gReportLoaded)
        return false;
    const db::Recordset rows = reportGatePass(*gConn, number);
    SetReportRows(QStringLiteral("GatePass"), rows);
    SetReportRows(QStringLiteral("Lines"), rows);
    ShowReport(false, QStringLiteral("Gate Pass Request"), false);
    return true;
}

} // namespace maintenance
