// Snapshot reads and the cursors drawn from them.
#include "db/cursor.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/statements.h"

#include <algorithm>

namespace db {

namespace {

// The snapshot reads open on this thread's connections, the last begun first.
thread_local std::vector<SnapshotRead*> openReads;

// A cursor's rows handed to a row sink as texts.
class SinkRows final : public EngineRows {
public:
    SinkRows(RowSink& sink, bool& begun) : m_sink(sink), m_begun(begun) {}
    void columns(const QStringList& names) override
    {
        m_cells.resize(size_t(names.size()));
        // The flag belongs to the cursor, while this object lives for one fetch, so later batches
        // do not announce the names again.
        if (!m_begun)
            m_sink.begin(names);
        m_begun = true;
    }
    void row(EngineRow& r, int count) override
    {
        m_cells.resize(size_t(std::max(count, 0)));
        for (int i = 0; i < count; ++i)
            m_cells[size_t(i)] = r.text(i);
        // The same cells are overwritten by the next row, so the sink has to take what it needs
        // during this call.
        m_sink.row(m_cells.data(), count);
    }

private:
    RowSink& m_sink;
    bool& m_begun;
    std::vector<TextCell> m_cells;
};

} // namespace

SnapshotRead::SnapshotRead(Connection& conn) : m_conn(conn), m_inTransaction(conn.transactionLevel() > 0)
{
    // Inside another one on the connection: its snapshot already holds.
    m_outer = openOn(conn);
    // A nested read runs no statements of its own, neither here nor in end().
    const QStringList begin = m_outer ? QStringList() : conn.dialect().snapshotReadBegin(m_inTransaction);
    for (int i = 0; i < begin.size(); ++i) {
        try {
            conn.execute(begin[i]);
        } catch (...) {
            // What began is ended again.
            const QStringList end = conn.dialect().snapshotReadEnd(m_inTransaction);
            // Only the last i ending statements run, matching the i that succeeded: if the second
            // of two fails, just the final one is executed. Refusals here are dropped so that the
            // first error is the one rethrown.
            for (int k = int(end.size()) - i; i > 0 && k < end.size(); ++k) {
                try { conn.execute(end[k]); } catch (const DbError&) {}
            }
            throw;
        }
    }
    m_open = true;
    // Registered only once everything has begun, because a constructor that throws runs no
    // destructor to take the pointer out again.
    openReads.push_back(this);
}

SnapshotRead::~SnapshotRead()
{
    // A destructor must not throw, so a failure to end is lost here; callers who need to know of
    // it call end() themselves.
    try {
        end();
    } catch (...) {
    }
}

void SnapshotRead::end()
{
    if (!m_open)
        return;
    // Cleared before anything can throw, so the destructor does not run the ending a second time
    // after a failed end().
    m_open = false;
    openReads.erase(std::remove(openReads.begin(), openReads.end(), this), openReads.end());
    // The list is emptied first because close() erases from m_cursors, which would upset a loop
    // running over it. Cursors are closed before the statements that end their snapshot.
    for (RowCursor* c : std::exchange(m_cursors, {}))
        c->close();
    // A transaction lost with the connection has nothing left to end; an
    // outer read goes on.
    if (m_conn.lost() || m_outer)
        return;
    // Every statement of the end is tried; the first refusal is thrown after.
    std::exception_ptr first;
    for (const QString& s : m_conn.dialect().snapshotReadEnd(m_inTransaction)) {
        try {
            m_conn.execute(s);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

SnapshotRead* SnapshotRead::openOn(const Connection& conn)
{
    // Searched from the last begun, so a cursor joins the innermost read on its connection and is
    // closed when that one ends.
    for (auto it = openReads.rbegin(); it != openReads.rend(); ++it)
        if (&(*it)->m_conn == &conn)
            return *it;
    return nullptr;
}

RowCursor::RowCursor(Connection& conn, const QString& sql, const QVariantList& params)
    : m_conn(conn), m_sql(sql), m_params(params), m_read(SnapshotRead::openOn(conn))
{
    if (!m_read)
        throw DbError(QStringLiteral("A cursor reads only inside a snapshot read."), sql);
    conn.requireUsable(sql);
    const QString text = conn.translated(sql).text;
    const QVariantList bound = conn.bindable(params);
    if (conn.m_observer)
        conn.m_observer(text, bound);
    try {
        m_engine = conn.m_statements->openCursor(text, bound);
        m_owner = conn.m_statements.get();
    } catch (const EngineFailure& f) {
        conn.throwFailure(f, sql, params, text);
    }
    // Enrolled last: had opening the cursor thrown, the read would be left with a pointer to an
    // object that was never built.
    m_read->m_cursors.push_back(this);
}

RowCursor::~RowCursor()
{
    close();
}

void RowCursor::close()
{
    if (m_read) {
        auto& cursors = m_read->m_cursors;
        cursors.erase(std::remove(cursors.begin(), cursors.end(), this), cursors.end());
        // Forgetting the read lets close() run again, from the destructor for instance, even after
        // the read itself is gone.
        m_read = nullptr;
    }
    // A connection opened again since holds the cursor no more: what was
    // left of it went with the old one.
    if (m_engine && m_conn.m_statements.get() != m_owner)
        (void)m_engine.release();
    m_engine.reset();
}

void RowCursor::rewind()
{
    if (!m_engine)
        throw DbError(QStringLiteral("The rows were read after their reading had ended."), m_sql);
    try {
        m_engine->rewind();
    } catch (const EngineFailure& f) {
        close();
        m_conn.throwFailure(f, m_sql, m_params, m_sql);
    }
    // The next fetch announces the column names to its sink afresh, and a cursor already read to
    // its end can be read again.
    m_begun = false;
    m_ended = false;
}

bool RowCursor::fetch(int rows, RowSink& sink)
{
    // Tested before the engine, so a cursor that was read to its end or failed keeps answering
    // false even once closed. One closed midway throws instead.
    if (m_ended)
        return false;
    if (!m_engine)
        throw DbError(QStringLiteral("The rows were read after their reading had ended."), m_sql);
    // This has to come before the call to broken(): a match with m_owner also shows that the
    // statements object is there.
    if (m_conn.m_statements.get() != m_owner)
        throw DbError(QStringLiteral("The connection was opened again since the rows were first read."), m_sql,
                      ErrorKind::ConnectionLost);
    if (m_conn.m_lost || m_conn.m_statements->broken()) {
        m_conn.m_lost = m_conn.backend() == Backend::PostgreSQL;
        throw DbError(QStringLiteral("The connection to the server was lost."), m_sql, ErrorKind::ConnectionLost);
    }
    SinkRows into(sink, m_begun);
    bool more = false;
    try {
        more = m_engine->fetch(rows, into);
    } catch (const EngineFailure& f) {
        // Marked as ended before throwFailure leaves the method, so a further fetch returns false
        // rather than throwing again.
        m_ended = true;
        close();
        m_conn.throwFailure(f, m_sql, m_params, m_sql);
    }
    if (!m_begun) {
        // When the engine reported no columns, the sink still gets a begin, with no names, ahead
        // of its end.
        m_begun = true;
        sink.begin({});
    }
    if (!more) {
        m_ended = true;
        sink.end();
    }
    return more;
}

} // namespace db
