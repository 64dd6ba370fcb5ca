#pragma once
// The register list's warranty rule, shared by the browser's warranty listing
// and the main window's warranty alert, so that the alert counts exactly the
// assets the listing shows.
#include <QDate>

namespace db {
class Connection;
}

namespace server {

// The earliest warranty end the warranty check takes: the first day of the
// month four months before today's (at most four month boundaries back).
QDate warrantyAlertFrom(const QDate& today);

// The posted, uncancelled assets that the browser lists in its warranty mode.
qint64 warrantiesEndingCount(db::Connection& c);

} // namespace server
