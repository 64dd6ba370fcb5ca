#pragma once
// The user log as the audit-trail window lists it.
#include <QDateTime>
#include <QList>
#include <QString>

namespace db { class Connection; }

namespace audittrail {

struct LogLine { QString remarks; QDateTime when; };

// The user's lines, newest first.
QList<LogLine> userLog(db::Connection& c, const QString& userId);

} // namespace audittrail
