#pragma once
// The rows a writer locks, worked out before it writes anything, and taken in
// the one global order every writer keeps (docs/numbers.md, "The order in
// which every writer takes its locks"), so that two writers wait for each
// other instead of deadlocking.
#include "db/connection.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

namespace db {

// The places of the global order, first to last.
enum class LockRank {
    Document = 1,     // the document: its series row or header row, its posting key
    Counter = 2,      // line counters and the register's record-number counter
    Account = 3,      // account rows, in account-code order
    StockCounter = 4, // the stock-card counter
    Item = 5,         // items, in item-code order
    Rows = 6,         // the rows the writer writes (lines, order lines, register rows, settings)
    DepreciationRun = 7,
};

struct LockEntry {
    LockRank rank = LockRank::Rows;
    QString table;
    QStringList keyColumns;
    QVariantList key;
    // A condition of the writer's own text that narrows the rows the key
    // names (a receiving report's row, not the purchase returns that share
    // its number); never a value.
    QString condition;
};

// A writer's locks. The entries are kept in the global order: by rank, then
// within a rank by table and key (accounts and items in code order), each
// row once, whatever order they were added in. Documents keep the order the
// writer names them in: its own document first, then the one it belongs to
// (a receiving's order) or the rows that are part of it.
class LockPlan {
public:
    LockPlan& add(LockRank rank, const QString& table, const QStringList& keyColumns, const QVariantList& key,
                  const QString& condition = {});
    LockPlan& add(LockRank rank, const QString& table, const QString& keyColumn, const QVariant& key)
    {
        return add(rank, table, QStringList{ keyColumn }, QVariantList{ key });
    }

    // The rows of the program's tables every writer names alike.
    LockPlan& documentSeries(const QString& transName);
    LockPlan& header(const QString& table, const QString& keyColumn, const QString& number);
    LockPlan& lineCounter(); // the one row of tbFALastSequence
    LockPlan& recordCounter();
    LockPlan& account(const QString& accountCode);
    LockPlan& stockCounter();
    LockPlan& item(const QString& itemCode);
    LockPlan& depreciationRun(); // the one row of tbFADepreciationRun
    // A row of tbFASaveLock, which stands for a table saved whole (the
    // general settings): among the rows the writer writes.
    LockPlan& saveLock(const QString& lockId);

    bool isEmpty() const { return m_entries.isEmpty(); }
    const QVector<LockEntry>& entries() const { return m_entries; }

private:
    QVector<LockEntry> m_entries;
};

// Takes every lock of `plan` in the global order inside the caller's
// transaction (each row by Connection::lockRow: a row that does not exist yet
// takes no lock). The rows stay locked until the transaction ends. Returns
// how many rows were locked (a writer that needs its one row to exist reads
// it from a plan of one row). The locks are sent together
// (Connection::executeBatch), and with them `then`, statements run right
// after the last lock: writes whose answers the writer does not need, or,
// with `answers`, reads and writes whose answers (counts and rows, one per
// statement of `then`) it reads there (Connection::queryBatch).
int takeLocks(Connection& c, const LockPlan& plan, const QVector<BatchStatement>& then = {},
              QVector<BatchAnswer>* answers = nullptr);

// The check, in debug and test builds, that every transaction takes its
// locks in the global order. It sees each statement of a transaction that
// locks rows (an UPDATE or DELETE), ranks the table it locks, and refuses a
// statement that would lock a table of an earlier rank than one the
// transaction already holds. Within the ranks of counters, accounts, the
// stock-card counter, items and the depreciation run it orders the rows too,
// by table and then by key (account 105 after account 101, never before): it
// reads the key from the statement's `key = ?` or `key IN (?, ...)`. A row
// already held may be written again; a statement on a table already held
// whose keys it cannot read is taken as a write of rows already held (the
// documents and the rows a writer writes are ordered by table only).
// A plan taken with takeLocks ranks its tables for the rest of its
// transaction (an acknowledgement's register row is its document). A
// transaction that changes the schema is not a writer and is not checked.
class LockOrderCheck {
public:
    // Whether new transactions are checked (on in debug builds; the tests
    // turn it on for the whole suite).
    static bool enabled();
    static void setEnabled(bool on);
    // A check for a new transaction; null when the check is off.
    static std::unique_ptr<LockOrderCheck> forTransaction();

    // Throws db::DbError, before the statement runs, when it breaks the order.
    void see(const QString& sql, const QVariantList& params);
    // A plan's row: its table ranked for this transaction, its key column
    // the one the check reads keys by.
    void rank(const LockEntry& entry);

private:
    QHash<QString, LockRank> m_ranked;        // tables a plan ranked
    QHash<QString, QString> m_keyColumns;     // tables a plan named by one key column
    QHash<QString, LockRank> m_held;          // tables locked so far
    QHash<QString, QSet<QString>> m_heldKeys; // their rows, where the keys were read
    QString m_last;                           // the table of the highest rank held
    std::optional<QString> m_lastKey;         // and its last row's key, when read
    LockRank m_highest = LockRank::Document;
    bool m_schema = false;
};

// The rank of the program's table (named as the code names it, with or
// without its database) in the global order.
LockRank defaultRank(const QString& table, const QVariantList& params = {});

} // namespace db
