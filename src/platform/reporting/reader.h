#pragma once
// Report queries run read-only, and away from the window thread when the
// caller shows progress: a reading connection of its own, on a thread of its
// own, so that the program keeps repainting (and a busy indicator turns) while
// a slow query runs.
#include "db/connection.h"
#include "db/recordset.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace reporting {

// Runs one query between the dialect's read-only statements on `conn`.
db::Recordset readOnlyQuery(db::Connection& conn, const QString& sql, const QVariantList& values);
// Calls a server procedure the same way: a procedure that writes fails.
db::Recordset readOnlyCall(db::Connection& conn, const QString& procedure, const QVariantList& values);

class QueryReader {
public:
    // `conn`: the caller's connection; `wait`: called again and again while a
    // query runs on the reading thread (it processes events).
    QueryReader(db::Connection& conn, std::function<void()> wait);
    ~QueryReader();
    QueryReader(const QueryReader&) = delete;
    QueryReader& operator=(const QueryReader&) = delete;

    // The rows of the query, read-only. On the reading thread when there is a
    // `wait` and the caller's connection has no transaction open (a reading
    // connection would not see its changes); else on the caller's connection.
    db::Recordset query(const QString& sql, const QVariantList& values);
    // Whether the last query ran on the reading thread (tests).
    bool ranAside() const { return m_ranAside; }
    // Runs on the reading thread just before each of its queries; empty: none.
    // Tests hold a query there until the window thread has shown its progress.
    static void setReadingHook(std::function<void()> hook);

private:
    struct Worker;
    db::Connection& m_conn;
    std::function<void()> m_wait;
    std::unique_ptr<Worker> m_worker;
    bool m_workerFailed = false;
    bool m_ranAside = false;
};

} // namespace reporting
