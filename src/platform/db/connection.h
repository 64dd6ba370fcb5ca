#pragma once
#include "db/dialect.h"
#include "db/profile.h"
#include "db/recordset.h"
#include "db/rowsource.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace db {

struct EngineFailure;

// A statement with `?` placeholders and its values, one of a batch
// (Connection::executeBatch).
struct BatchStatement {
    QString sql;
    QVariantList params;
};

// One statement's answer in a batch (Connection::queryBatch): the rows a
// write affected (for a read the engines count differently: not to be read),
// and the rows it returned (none for a write without RETURNING).
struct BatchAnswer {
    int affected = 0;
    Recordset rows;
};

enum CursorLocation { adUseServer = 2, adUseClient = 3 };

// The program's connection, in the shape of an ADO connection: execute with
// bound values, client-side recordsets, transactions, stored procedures by
// name. Every failure is thrown as DbError with the engine's message.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the program's five databases as the profile says.
    void open(const ConnectionProfile& profile);
    void close();
    bool isOpen() const;
    const ConnectionProfile& profile() const { return m_profile; }
    Backend backend() const { return m_profile.backend; }
    const Dialect& dialect() const { return *m_dialect; }
    // Names the five databases with a suffix (Dialect::setSchemaSuffix) and
    // sets the search path to match, for the current transaction only.
    // An empty suffix goes back to the program's own.
    void useSchemaSuffix(const QString& suffix);

    // ADO properties the program sets; all work runs on the one connection.
    QString defaultDatabase() const { return m_defaultDatabase; }
    void setDefaultDatabase(const QString& name) { m_defaultDatabase = name; }
    CursorLocation cursorLocation() const { return m_cursorLocation; }
    void setCursorLocation(CursorLocation c) { m_cursorLocation = c; }

    // A statement with `?` placeholders and their values. Returns rows affected.
    int execute(const QString& sql, const QVariantList& params = {});
    // Writes whose answers the caller needs only as counts, run in order
    // and sent together: on PostgreSQL in one round trip (libpq's pipeline),
    // on SQLite one after the other. Returns the rows each affected. The
    // first that fails is thrown as execute() throws it and those after it
    // do not run; inside a transaction the ones before it are undone with
    // the transaction, outside one the batch is all or nothing on
    // PostgreSQL. `beforeEach(i)` runs before statement i is seen by the
    // lock-order check (a lock plan ranks its row there).
    QVector<int> executeBatch(const QVector<BatchStatement>& statements,
                              const std::function<void(int)>& beforeEach = {});
    // The same for statements whose rows the caller reads too (a lock's
    // UPDATE ... RETURNING, the reads that follow the locks): sent together
    // as executeBatch sends them, each statement's answer read into a
    // recordset. A reader whose statements do not depend on each other's
    // answers needs one round trip for all of them.
    QVector<BatchAnswer> queryBatch(const QVector<BatchStatement>& statements,
                                    const std::function<void(int)>& beforeEach = {});
    // A query read into a client-side recordset.
    Recordset query(const QString& sql, const QVariantList& params = {});
    // A query's rows handed to `sink` as the engine steps them, each value as
    // the text Field::text() shows for it (NULL kept apart from ""), without
    // a Recordset. Translation, binding and errors as query(); an error
    // after some rows leaves the sink without end().
    void readTexts(const QString& sql, const QVariantList& params, RowSink& sink);
    // As readTexts, each row handed to `sink` as soon as the server has sent
    // it (PostgreSQL), so that the sink works while the server still reads
    // and sends the rest; SQLite steps its rows so already. The sink runs
    // no statement on this connection before end().
    void streamTexts(const QString& sql, const QVariantList& params, RowSink& sink);
    // The first column of the first row; an invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // INSERT/UPDATE ... RETURNING, read as a recordset (both engines support it).
    Recordset returning(const QString& sql, const QVariantList& params = {}) { return query(sql, params); }

    // Locks the rows of `table` whose key columns hold `keys` until the
    // transaction ends (Dialect::rowLock); returns how many rows it locked.
    int lockRow(const QString& table, const QStringList& keyColumns, const QVariantList& keys)
    {
        return execute(m_dialect->rowLock(table, keyColumns), keys);
    }
    int lockRow(const QString& table, const QString& keyColumn, const QVariant& key)
    {
        return lockRow(table, QStringList{ keyColumn }, QVariantList{ key });
    }

    // Stored procedure by name ("spFA_X", "RidovAdedu..spFA_X" or "dbo.spFA_X"),
    // with plain values; returns its result set (closed when it returns none).
    Recordset callProcedure(const QString& name, const QVariantList& args = {});
    void executeProcedure(const QString& name, const QVariantList& args = {}) { callProcedure(name, args); }

    // On PostgreSQL the BEGIN (and a nested level's SAVEPOINT) goes to the
    // server with the transaction's first statement, in the same round trip;
    // a transaction that ran nothing sends nothing. A connection found lost
    // by that first round trip had nothing under way: it is opened again and
    // the statements are sent once more (the user is told it was restored).
    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    int transactionLevel() const { return m_transLevel; }
    // The lock-order check of the present transaction (db/lockplan.h); null when off.
    class LockOrderCheck* lockOrderCheck() const { return m_lockCheck.get(); }

    // A connection to the server found lost (an error of kind ConnectionLost,
    // libpq's status, or a statement the server did not answer in time) is
    // opened again with the same profile, the same person's login, before
    // the next statement outside a transaction; a transaction it was in is
    // gone and is not taken up again. The user is told once, through the
    // connection notice, that it was lost and restored; while the server
    // stays away each action fails with the kind ConnectionLost.
    bool lost() const { return m_lost; }
    // Opens the lost connection again now; false (and still lost) when the
    // server cannot be reached.
    bool restore();
    // Who tells the user of a restored connection (the program shows a
    // message box); empty: nobody.
    using Notice = std::function<void(const QString& text)>;
    static void setConnectionNotice(Notice notice);
    static const QString& restoredMessage();
    static const QString& serverAwayMessage();

    // SQLite: the database could be opened for reading only (its file or
    // folder may not be written); nothing can be saved.
    bool readOnly() const { return m_readOnly; }

    // The server's date and time. Tests may fix it with setClockOverride().
    QDateTime serverNow();
    // The server clock as one row: CurrentDateTime and CurrentDate ("mm/dd/yyyy").
    Recordset serverClock();
    // The server's wall clock now (serverNow may be the time the transaction
    // began); the clock override when one is set.
    QDateTime serverWallClock();
    void setClockOverride(std::optional<QDateTime> fixed) { m_clockOverride = std::move(fixed); }
    const std::optional<QDateTime>& clockOverride() const { return m_clockOverride; }

    // Whether a table or view exists, named as the code names it
    // ("tbFAMaster", "PASSWORD.tbLogonUsers"). Needs no right but reading.
    bool objectExists(const QString& name);

    // PostgreSQL only, through the server's client library: a name quoted as
    // an identifier, a text quoted as a literal, and the SCRAM-SHA-256
    // verifier of a password, computed here so that the password itself never
    // reaches the server, its statement log or an error message. Throw
    // DbError on another engine.
    QString quotedIdentifier(const QString& name);
    QString quotedLiteral(const QString& text);
    QString passwordVerifier(const QString& password, const QString& role);

    // Sees each statement just before the engine runs it, as the engine gets
    // it (translated text, bound values): the benchmarks replay what an
    // action ran, and tests step in at a chosen statement. Empty: none.
    using StatementObserver = std::function<void(const QString& text, const QVariantList& bound)>;
    void setStatementObserver(StatementObserver observer) { m_observer = std::move(observer); }
    // Told, before the statement observer sees them, that the next
    // `statements` statements go to the server together in one round trip
    // (a batch, with the BEGIN or SAVEPOINT sent with it). Empty: none.
    using BatchObserver = std::function<void(int statements)>;
    void setBatchObserver(BatchObserver observer) { m_batchObserver = std::move(observer); }

    // A fact of the schema that a writer reads before it writes (whether a
    // table has a column), read by `read` once per connection and kept until
    // a statement that changes the schema runs on this connection or the
    // connection is opened again (an upgrade runs through a connection of
    // its own: a workstation sees it when it logs on again).
    QVariant schemaFact(const QString& key, const std::function<QVariant(Connection&)>& read);

    QString translate(const QString& sql) const { return m_dialect->translate(sql); }
    // How many prepared statements the connection keeps now.
    int keptStatements() const;
    QSqlDatabase& qt() { return m_db; }

    // A value bound the way the engine stores it (dates as ISO text, flags as
    // 0/1). A text in the program's date form ("12/21/26", "12/21/2026
    // 3:05 PM") is bound as that date, so that it compares with a date column
    // alike on both engines; such a text that is no date is refused.
    QVariant toBindable(const QVariant& v) const;

private:
    friend class RowCursor; // runs its statements as run() does (db/cursor.h)
    QSqlDatabase m_db;
    QString m_name;
    ConnectionProfile m_profile;
    std::unique_ptr<Dialect> m_dialect;
    QString m_defaultDatabase = QStringLiteral("RIDOVADEDU");
    CursorLocation m_cursorLocation = adUseClient;
    int m_transLevel = 0;
    bool m_lost = false;
    bool m_readOnly = false;
    // SQLite: the device and inode of each database file when it was opened;
    // a transaction refuses to begin or commit when a file is gone or is
    // another file (the folder removed or its files replaced).
    QList<QPair<quint64, quint64>> m_fileIds;
    void checkFilesInPlace();
    std::optional<QDateTime> m_clockOverride;
    StatementObserver m_observer;
    BatchObserver m_batchObserver;
    // PostgreSQL: the BEGIN and SAVEPOINTs of transactions begun whose first
    // statement has not run yet; they go to the server with it.
    QStringList m_pending;
    QHash<QString, QVariant> m_schemaFacts;
    std::unique_ptr<class LockOrderCheck> m_lockCheck;
    // Statements prepared on this connection, and the engine's text of each
    // statement as the code wrote it (for the current schema suffix).
    std::unique_ptr<class Statements> m_statements;
    struct Translation {
        QString text;
        bool changesSchema = false;
    };
    QHash<QString, Translation> m_translations;

    const Translation& translated(const QString& sql);
    void requireUsable(const QString& sql);
    QVariantList bindable(const QVariantList& params) const;
    [[noreturn]] void throwFailure(const EngineFailure& f, const QString& sql, const QVariantList& params,
                                   const QString& text);
    int run(const QString& sql, const QVariantList& params, class EngineRows* rows);
    // Sends the pending BEGIN and SAVEPOINTs, then `statements`, together
    // where the engine can; `rows` as Statements::runBatch (one per statement
    // or none). Returns each statement's count.
    QVector<int> send(const QVector<BatchStatement>& statements, const std::function<void(int)>& beforeEach,
                      const QVector<class EngineRows*>& rows, bool again = false);
};

// What the user is told when the embedded database stays locked by another
// workstation's save past the busy timeout.
const QString& busyMessage();

// RAII transaction: rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Connection& c) : m_conn(c) { m_conn.beginTrans(); }
    ~Transaction() { if (!m_done) { try { m_conn.rollbackTrans(); } catch (...) {} } }
    // A plain commit: when the connection is lost during COMMIT the work may
    // or may not be saved, and db::OutcomeError says so (Unknown).
    void commit();
    // A commit whose outcome is asked of the database when the connection is
    // lost during COMMIT: once connected again `saved` looks the action's
    // document up (its number, its posting record). Saved: commit returns as
    // if nothing had happened (the user was told the connection was restored).
    // Not saved, or not to be told while the server stays away: throws
    // db::OutcomeError with the program's words for it.
    void commit(const std::function<bool(Connection&)>& saved);
    void rollback() { m_conn.rollbackTrans(); m_done = true; }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Connection& m_conn;
    bool m_done = false;
};

} // namespace db
