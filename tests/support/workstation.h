#pragma once
#include "db/connection.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace testsupport {

// A second workstation's work on a thread of its own, for tests of two
// workstations at one moment. The test holds its transaction, starts the
// other's work and waits until that work waits for a lock the test holds
// (an event of the engine, never a guess of time), then ends its own
// transaction and joins. On SQLite the wait is seen by the other
// connection's busy handler; on PostgreSQL by the server's lock table.
class OtherWorkstation {
public:
    // `observer` is a connection of the test's (its own transaction may be open).
    OtherWorkstation(db::Connection& other, db::Connection& observer, std::function<void()> work);
    ~OtherWorkstation();
    OtherWorkstation(const OtherWorkstation&) = delete;
    OtherWorkstation& operator=(const OtherWorkstation&) = delete;

    // Returns true once the work waits for a lock, false when it ended
    // without waiting.
    bool waitUntilBlocked();
    // Lets a waiting work go on (the test's lock is gone) and waits for its end.
    void join();

    // The SQLite busy handler's side (public for the C callback).
    int busy(int count);

private:
    db::Connection& m_other;
    db::Connection& m_observer;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_blocked = false;
    bool m_finished = false;
    bool m_released = false;
    qint64 m_pid = 0;
    std::thread m_thread;
};

} // namespace testsupport
