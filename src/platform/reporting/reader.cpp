/*
 * Runs report queries between the dialect's read-only statements, either on the caller's
 * connection or on a worker thread with a connection of its own. QueryReader::query() makes the
 * choice; for the worker it hands over a job, calls the wait function until done() is true, then
 * takes the rows or the exception. The worker is created at the first query that needs it and
 * keeps its thread and connection for later ones.
 */
#include "reporting/reader.h"

#include "db/dberror.h"
#include "db/dialect.h"

#include <QThread>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace reporting {

namespace {

// `read` between the dialect's read-only statements: whatever it runs may
// only read.
db::Recordset readOnly(db::Connection& conn, const std::function<db::Recordset()>& read)
{
    // Asked once, so the closing statements match the opening ones even if `read` changes the
    // transaction level.
    const bool inTransaction = conn.transactionLevel() > 0;
    for (const QString& s : conn.dialect().readOnlyBegin(inTransaction))
        conn.execute(s);
    db::Recordset rs;
    try {
        rs = read();
    } catch (...) {
        // The closing statements also run after a failure, so the connection does not stay
        // read-only. Their own database errors are dropped here to let the first error reach the
        // caller.
        for (const QString& s : conn.dialect().readOnlyEnd(inTransaction)) {
            try { conn.execute(s); } catch (const db::DbError&) {}
        }
        throw;
    }
    for (const QString& s : conn.dialect().readOnlyEnd(inTransaction))
        conn.execute(s);
    return rs;
}

} // namespace

db::Recordset readOnlyQuery(db::Connection& conn, const QString& sql, const QVariantList& values)
{
    return readOnly(conn, [&] { return conn.query(sql, values); });
}

db::Recordset readOnlyCall(db::Connection& conn, const QString& procedure, const QVariantList& values)
{
    return readOnly(conn, [&] { return conn.callProcedure(procedure, values); });
}

namespace {
std::mutex hookMutex;
std::function<void()> readingHook;

void runReadingHook()
{
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex);
        // The hook is copied under the lock and run outside it, so a hook that blocks does not
        // hold up setReadingHook().
        hook = readingHook;
    }
    if (hook)
        hook();
}
} // namespace

void QueryReader::setReadingHook(std::function<void()> hook)
{
    std::lock_guard<std::mutex> lock(hookMutex);
    readingHook = std::move(hook);
}

// The reading thread: it opens its own connection with the caller's profile
// and runs one job at a time.
struct QueryReader::Worker {
    explicit Worker(const db::ConnectionProfile& profile) : m_profile(profile)
    {
        // Started in the body and not in the initializer list, because loop() uses the mutex and
        // condition declared after m_thread.
        m_thread = std::thread([this] { loop(); });
    }
    ~Worker()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_cv.notify_all();
        // Waits for a job that is already running; one not yet picked up is dropped, since loop()
        // looks at m_stop first.
        m_thread.join();
    }

    // Starts the job; done() turns true when it has run.
    void start(std::function<void(db::Connection&)> job)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // `done` and the old error are reset before the thread is woken, so the caller cannot
            // take the previous job's outcome for this one.
            m_job = std::move(job);
            m_done = false;
            m_error = nullptr;
        }
        m_cv.notify_all();
    }
    bool done() const { return m_done.load(); }
    // Read without the lock, so call it only after done() has returned true.
    std::exception_ptr error() const { return m_error; }

private:
    void loop()
    {
        std::unique_ptr<db::Connection> conn;
        for (;;) {
            std::function<void(db::Connection&)> job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_cv.wait(lock, [this] { return m_stop || m_job; });
                if (m_stop)
                    break;
                job = std::move(m_job);
                // A moved-from std::function may still hold something; without this the wait could
                // let the same job run twice.
                m_job = nullptr;
            }
            try {
                // Opened with the first job, on this thread. A failure to open is kept as the
                // job's error, and the job itself is not run.
                if (!conn) {
                    conn = std::make_unique<db::Connection>();
                    conn->open(m_profile);
                }
                job(*conn);
            } catch (...) {
                m_error = std::current_exception();
            }
            // Set last: this atomic store makes the error and the rows the job wrote visible to
            // the thread that polls done().
            m_done = true;
        }
        conn.reset(); // closed on the thread that opened it
    }

    db::ConnectionProfile m_profile;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::function<void(db::Connection&)> m_job;
    std::atomic<bool> m_done{ true };
    std::exception_ptr m_error;
    bool m_stop = false;
};

QueryReader::QueryReader(db::Connection& conn, std::function<void()> wait)
    : m_conn(conn), m_wait(std::move(wait))
{
}

QueryReader::~QueryReader() = default;

db::Recordset QueryReader::query(const QString& sql, const QVariantList& values)
{
    m_ranAside = false;
    if (!m_wait || m_workerFailed || m_conn.transactionLevel() > 0)
        return readOnlyQuery(m_conn, sql, values);
    if (!m_worker)
        m_worker = std::make_unique<Worker>(m_conn.profile());
    db::Recordset rs;
    bool opened = false;
    m_worker->start([&](db::Connection& c) {
        opened = true;
        runReadingHook();
        rs = readOnlyQuery(c, sql, values);
    });
    while (!m_worker->done()) {
        m_wait();
        // The wait function runs on the caller's thread about every 15 ms, so even a very quick
        // query may take that long.
        QThread::msleep(15);
    }
    if (const std::exception_ptr e = m_worker->error()) {
        // `opened` is set by the job's first line, so false means the connection failed, not the
        // query. m_workerFailed then keeps later queries on the caller's connection. An error from
        // the query itself is passed on and not tried again.
        if (!opened) {
            // No reading connection (the log-on cannot be repeated): read on the caller's.
            m_workerFailed = true;
            m_worker.reset();
            return readOnlyQuery(m_conn, sql, values);
        }
        std::rethrow_exception(e);
    }
    m_ranAside = true;
    return rs;
}

} // namespace reporting
