/*
 * Lets a test and its child process meet at a chosen point through a marker line on the child's
 * standard output, so the test can kill the child exactly there and then examine the database.
 */
#include "support/child_process.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace testsupport {

namespace {
const char kHeld[] = "RA-CHILD-HELD";
}

void holdUntilKilled()
{
    std::printf("\n%s\n", kHeld);
    // Output to a pipe is buffered: unflushed, the marker would never reach the waiting test.
    std::fflush(stdout);
    std::mutex m;
    std::condition_variable never;
    std::unique_lock lock(m);
    for (;;)
        never.wait(lock);
}

bool waitUntilHeld(QProcess& child, QString* output)
{
    QByteArray seen;
    for (;;) {
        seen += child.readAll();
        if (seen.contains(kHeld))
            break;
        if (!child.waitForReadyRead(-1)) {
            // The child has ended; its last output may still hold the marker.
            seen += child.readAll();
            break;
        }
    }
    if (output)
        *output = QString::fromLocal8Bit(seen);
    return seen.contains(kHeld);
}

void killChild(QProcess& child)
{
    child.kill();
    child.waitForFinished(-1);
}

void waitForDeadConnections(db::Connection& c)
{
    if (c.backend() != db::Backend::PostgreSQL)
        return;
    // Counts every other session on the database, so this ends only when c is the sole one.
    while (c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                   "WHERE datname = current_database() AND pid <> pg_backend_pid()"))
               .toInt() > 0)
        std::this_thread::yield();
}

} // namespace testsupport
