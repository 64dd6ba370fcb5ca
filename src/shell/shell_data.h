#pragma once
// What the main window reads from the database. Every function runs on the
// connection it is given, inside the caller's transaction when there is one.
#include "db/connection.h"

#include <QDate>

namespace shell {

// How many assets' warranties end no more than four month boundaries back
// from `today`, later ends included.
qint64 warrantiesEndingCount(db::Connection& c, const QDate& today);

} // namespace shell
