/*
 * Runs work on a second thread and lets the test wait until that work is held up by a lock. Three
 * flags under one mutex carry the state between the threads: blocked and finished are set on the
 * worker's side, released by join. The test calls waitUntilBlocked, ends its own transaction and
 * then calls join; joining earlier would wait for work that still needs the test's lock.
 */
#include "support/workstation.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace testsupport {

namespace {

sqlite3* sqliteHandle(db::Connection& c)
{
    const QVariant v = c.qt().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

int onBusy(void* self, int count)
{
    return static_cast<OtherWorkstation*>(self)->busy(count);
}

// The busy timeout the program's connection sets (QSQLITE_BUSY_TIMEOUT).
constexpr int kProgramBusyTimeoutMs = 15000;

} // namespace

OtherWorkstation::OtherWorkstation(db::Connection& other, db::Connection& observer, std::function<void()> work)
    : m_other(other), m_observer(observer)
{
    if (other.backend() == db::Backend::SQLite) {
        // The handler and the server process id are in place before the thread starts, since from
        // then on the work uses this connection.
        if (sqlite3* h = sqliteHandle(other))
            sqlite3_busy_handler(h, onBusy, this);
    } else {
        m_pid = other.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    }
    m_thread = std::thread([this, work = std::move(work)] {
        try {
            work();
        } catch (...) {
            // The work reports its own failures; the thread only ends.
        }
        std::lock_guard lock(m_mutex);
        m_finished = true;
        m_changed.notify_all();
    });
}

OtherWorkstation::~OtherWorkstation()
{
    join();
}

// SQLite calls this on the worker's thread when it meets a lock; returning 1 makes it try again, 0
// makes the statement fail as busy.
int OtherWorkstation::busy(int count)
{
    std::unique_lock lock(m_mutex);
    if (!m_blocked) {
        m_blocked = true;
        m_changed.notify_all();
    }
    // Waits (without a clock) until the test has ended its transaction; a
    // lock still held after that is tried again as the engine would.
    m_changed.wait(lock, [this] { return m_released; });
    if (count > 100000)
        return 0;
    lock.unlock();
    std::this_thread::yield();
    return 1;
}

bool OtherWorkstation::waitUntilBlocked()
{
    if (m_other.backend() == db::Backend::SQLite) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_blocked || m_finished; });
        // Work that was blocked and has since finished still counts as blocked.
        return m_blocked;
    }
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_finished)
                return false;
        }
        // Asked through the observer, because the other connection is occupied by the waiting
        // statement.
        const QVariant waiting = m_observer.scalar(QStringLiteral("SELECT cardinality(pg_blocking_pids(?))"), { m_pid });
        if (waiting.toInt() > 0)
            return true;
        std::this_thread::yield();
    }
}

void OtherWorkstation::join()
{
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    // The destructor calls join again after an explicit one, and a thread already joined is passed
    // over.
    if (m_thread.joinable())
        m_thread.join();
    if (m_other.backend() == db::Backend::SQLite) {
        // Setting a timeout replaces the busy handler, so the connection keeps no pointer to this
        // object once it is gone.
        if (sqlite3* h = sqliteHandle(m_other))
            sqlite3_busy_timeout(h, kProgramBusyTimeoutMs);
    }
}

} // namespace testsupport
