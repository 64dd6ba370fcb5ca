#pragma once
#include "db/connection.h"

#include <QProcess>
#include <QString>

namespace testsupport {

// A workstation that dies: the test starts its own binary as a child, which
// stops at a chosen point and says so on its output; the test then kills it.

// In the child: says it is held, then waits until it is killed.
[[noreturn]] void holdUntilKilled();
// In the test: waits until the child says it is held (true) or has ended
// (false); what the child wrote comes back in `output`.
bool waitUntilHeld(QProcess& child, QString* output = nullptr);
// Kills the child as a dying workstation dies (no handler, no rollback of
// its own) and waits for its end.
void killChild(QProcess& child);
// Waits until the server has given up the connections of a killed child
// (PostgreSQL ends them when it sees the socket closed); on SQLite the
// operating system released the dead process's locks when it ended.
void waitForDeadConnections(db::Connection& c);

} // namespace testsupport
