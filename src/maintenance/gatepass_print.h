#pragma once
#include <QString>

namespace maintenance {

// Prints a gate pass through the built-in report output: "GatePass1.rpt"
// with the upper-cased company name, the hospital address and the number,
// and the rows of spFA_ReportGatePass; shown as "Gate Pass Request" only
// when it loaded. True when the report loaded.
bool printGatePass(const QString& number);

} // namespace maintenance
