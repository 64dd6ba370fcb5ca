#pragma once
#include <QString>

namespace db {

// The declared length of a table's text column (0 when unknown), which the
// schema layer gives the data layer, so that a refusal that does not name its
// column (PostgreSQL's) is matched to the column of that length.
using ColumnLimitResolver = int (*)(const QString& table, const QString& column);
void setColumnLimitResolver(ColumnLimitResolver resolver);
ColumnLimitResolver columnLimitResolver();

} // namespace db
