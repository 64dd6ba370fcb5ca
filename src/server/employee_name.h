#pragma once
#include <QString>

namespace db {
class Connection;
}

namespace server {

// An SQL expression for a list's query: the name of the employee whose
// number is the trimmed text of `idExpression`, as the exact look-up of
// spFA_SearchEmployee (mode "1") finds it; empty for a blank or unknown
// number. Each row's name comes with the row, in the list's one statement.
QString employeeNameOf(const db::Connection& c, const QString& idExpression);

} // namespace server
