#pragma once
// The received lines of a receiving report, as spFA_LoadCADetail reads them,
// given as its statement so that a writer can send it with others
// (Connection::queryBatch) and read the same rows the procedure returns.
#include "db/connection.h"

#include <QString>

namespace server {

db::BatchStatement receivedLinesQuery(const QString& caNum);

} // namespace server
