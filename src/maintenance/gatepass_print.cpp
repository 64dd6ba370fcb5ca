/*
 * Fetches the rows of one gate pass, hands them to the report output and returns whether the
 * report loaded.
 */
#include "maintenance/gatepass_print.h"

#include "db/connection.h"
#include "foundation/globals.h"
#include "foundation/mod_Report.h"
#include "maintenance/maintenance_data.h"

namespace maintenance {

bool printGatePass(const QString& number)
{
    const db::Recordset rows = reportGatePass(*gConn, number);
    ReportOutput how;
    how.caption = QStringLiteral("Gate Pass Request");
    // One query feeds both data sets, so they hold the same rows.
    how.rows = { { QStringLiteral("GatePass"), rows }, { QStringLiteral("Lines"), rows } };
    OutputReport(QStringLiteral("GatePass1.rpt"), { gCompanyName.toUpper(), gHospAddress, number }, how);
    return gReportLoaded;
}

} // namespace maintenance
