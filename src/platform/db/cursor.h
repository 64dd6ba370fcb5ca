#pragma once
// Reads that last beyond one call: a snapshot read held open while a report
// prints, and the cursors whose rows are drawn from it a few at a time.
#include "db/rowsource.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

namespace db {

class Connection;
class EngineCursor;
class RowCursor;

// Reads on `conn` that must see one snapshot of the data from the first to
// the last, read-only (Dialect::snapshotReadBegin), until end() or the
// object goes, whichever way the reading ends. Inside a transaction of the
// caller's it reads as that transaction does; inside another snapshot read
// of the connection it is that one's. A RowCursor needs one open on
// its connection; the cursors still open are closed before it ends.
class SnapshotRead {
public:
    explicit SnapshotRead(Connection& conn);
    ~SnapshotRead();                      // ends it; a failure then is not thrown
    SnapshotRead(const SnapshotRead&) = delete;
    SnapshotRead& operator=(const SnapshotRead&) = delete;
    void end();                           // throws DbError when the engine refuses
    // The snapshot read open on the connection (the last begun); null when none.
    static SnapshotRead* openOn(const Connection& conn);

private:
    friend class RowCursor;
    Connection& m_conn;
    bool m_inTransaction;
    bool m_open = false;
    SnapshotRead* m_outer = nullptr;
    std::vector<RowCursor*> m_cursors;
};

// A query whose rows are drawn as they are wanted, in the snapshot read open
// on the connection: on SQLite a statement kept stepping, on PostgreSQL a
// cursor of the server, so that neither side holds the whole result. Each
// value reaches the sink as readTexts hands it. Other statements may run on
// the connection between two fetches. Errors are thrown as DbError, by the
// kind of the engine's error, as for Connection::query.
class RowCursor {
public:
    RowCursor(Connection& conn, const QString& sql, const QVariantList& params);
    ~RowCursor();
    RowCursor(const RowCursor&) = delete;
    RowCursor& operator=(const RowCursor&) = delete;
    // Hands the next rows, up to `rows`, to `sink` (begin() on the first
    // call); false once the result has ended (end() then called), also when
    // it ends with these rows. A cursor closed with its snapshot read fails.
    bool fetch(int rows, RowSink& sink);
    bool atEnd() const { return m_ended; }
    // Back before the first row: the next fetch hands the same rows again
    // (begin() first), without the engine reading them again where it can
    // (PostgreSQL keeps a sort's result).
    void rewind();

private:
    friend class SnapshotRead;
    void close();
    Connection& m_conn;
    QString m_sql;
    QVariantList m_params;
    SnapshotRead* m_read = nullptr;
    std::unique_ptr<EngineCursor> m_engine;
    const void* m_owner = nullptr;        // the connection's statements that hold it
    bool m_begun = false;
    bool m_ended = false;
};

} // namespace db
