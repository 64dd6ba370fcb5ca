/*
 * Sorts the row locks a transaction needs, takes them in one batch, and checks that the writes
 * keep to the same order. Writers fill a LockPlan through its chained methods, which keep the
 * entries ordered by rank, table and key; takeLocks() then sends them ahead of the caller's own
 * statements. Because transactions share one order, two that need the same rows queue for them
 * instead of deadlocking. LockOrderCheck carries the state of a transaction: rank() tells it the
 * rank of a planned table, and see() reads UPDATE and DELETE statements and throws DbError when
 * one steps backwards.
 */
#include "db/lockplan.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/dialect.h"

#include <QRegularExpression>

#include <algorithm>
#include <atomic>

namespace db {

namespace {

#ifdef NDEBUG
// With NDEBUG defined the check starts switched off; setEnabled() can still turn it on at run
// time.
std::atomic<bool> g_checked{ false };
#else
std::atomic<bool> g_checked{ true };
#endif

// A table as the check keys it: without its database, in lower case.
QString bareTable(const QString& name)
{
    // Cutting at the last dot treats DB..object, DB.dbo.object and DB.object alike:
    // RidovAdedu..tbFAStockCardNumber becomes tbfastockcardnumber.
    QString t = name.trimmed();
    const qsizetype dot = t.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        t = t.mid(dot + 1);
    t.remove(QLatin1Char('"'));
    return t.toLower();
}

// Orders keys as trimmed text, not as numbers, so "10" comes before "9". see() sorts its keys as
// strings too; changing one side alone would make the check refuse locks that a plan took in its
// own order. When one key is the beginning of the other, the shorter comes first.
int compareKeys(const QVariantList& a, const QVariantList& b)
{
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        const QString x = a.at(i).toString().trimmed();
        const QString y = b.at(i).toString().trimmed();
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The ordering add() hands to std::upper_bound, so it has to stay a strict one. Answering false
// for two documents makes them equivalent, and upper_bound then places the newer behind the older,
// which preserves the order of the calls.
bool before(const LockEntry& a, const LockEntry& b)
{
    if (a.rank != b.rank)
        return a.rank < b.rank;
    // The documents in the order the writer names them: its own first, then
    // the one it belongs to (a receiving's order) or holds (its units).
    if (a.rank == LockRank::Document)
        return false;
    const QString ta = bareTable(a.table);
    const QString tb = bareTable(b.table);
    if (ta != tb)
        return ta < tb;
    return compareKeys(a.key, b.key) < 0;
}

// The condition counts as part of the identity: the same row asked for with and without a
// condition stays in the plan as two entries.
bool sameRow(const LockEntry& a, const LockEntry& b)
{
    return a.rank == b.rank && bareTable(a.table) == bareTable(b.table) && a.keyColumns == b.keyColumns &&
           compareKeys(a.key, b.key) == 0 && a.condition == b.condition;
}

// The next word of a statement from `at` on (up to a blank or a bracket).
QString word(const QString& sql, qsizetype& at)
{
    while (at < sql.size() && sql.at(at).isSpace())
        ++at;
    // `at` is left on the character that ended the word, so repeated calls walk through the
    // statement. A bracket is not consumed: a call that starts on one returns an empty text.
    const qsizetype start = at;
    while (at < sql.size() && !sql.at(at).isSpace() && sql.at(at) != QLatin1Char('('))
        ++at;
    return sql.mid(start, at - start);
}

// The ranks whose rows are ordered by key, not only by table.
bool keyed(LockRank r)
{
    // For the two ranks left out, see() reads no keys, so once a table of theirs is held, further
    // writes to it pass.
    return r != LockRank::Document && r != LockRank::Rows;
}

// The key column of the program's keyed tables the writers change directly.
QString defaultKeyColumn(const QString& bare)
{
    // Used by see() when no plan has named the table's key column. The names compared here are
    // lower case because bareTable() made them so.
    if (bare == QLatin1String("tbfacategory"))
        return QStringLiteral("categoryid");
    if (bare == QLatin1String("tbfamaster"))
        return QStringLiteral("itemcode");
    return {};
}

// The keys a statement names in its condition (`column = ?` or
// `column IN (?, ...)` after its WHERE), read from its values by the place of
// their markers; empty when it names none so.
QStringList keysOf(const QString& sql, const QVariantList& params, const QString& column)
{
    if (column.isEmpty())
        return {};
    const qsizetype where = sql.indexOf(QLatin1String("WHERE"), 0, Qt::CaseInsensitive);
    if (where < 0)
        return {};
    const QRegularExpression condition(QStringLiteral("\\b%1\\s*(=\\s*\\?|IN\\s*\\()").arg(QRegularExpression::escape(column)),
                                       QRegularExpression::CaseInsensitiveOption);
    // Matching from the WHERE on keeps a `column = ?` in the SET list from being taken for the
    // condition.
    const QRegularExpressionMatch m = condition.match(sql, where);
    if (!m.hasMatch())
        return {};
    // The number of markers before the match is the index of its value. In "UPDATE tbFAMaster SET
    // Qty = ? WHERE ItemCode = ?" one marker comes earlier, so the key is params[1].
    qsizetype marker = sql.left(m.capturedStart()).count(QLatin1Char('?'));
    QStringList keys;
    const auto keyAt = [&](qsizetype i) {
        if (i < params.size())
            keys << params.at(i).toString().trimmed();
    };
    if (m.captured(1).startsWith(QLatin1Char('='))) {
        keyAt(marker);
        return keys;
    }
    // Inside the IN list each marker takes the next value; a literal there adds no key and does
    // not move the index.
    for (qsizetype at = m.capturedEnd(); at < sql.size() && sql.at(at) != QLatin1Char(')'); ++at)
        if (sql.at(at) == QLatin1Char('?'))
            keyAt(marker++);
    return keys;
}

const char* rankName(LockRank r)
{
    switch (r) {
    case LockRank::Document: return "document";
    case LockRank::Counter: return "counter";
    case LockRank::Account: return "account";
    case LockRank::StockCounter: return "stock-card counter";
    case LockRank::Item: return "item";
    case LockRank::Rows: return "written rows";
    case LockRank::DepreciationRun: return "depreciation run";
    }
    return "?";
}

} // namespace

LockPlan& LockPlan::add(LockRank rank, const QString& table, const QStringList& keyColumns, const QVariantList& key,
                        const QString& condition)
{
    LockEntry e{ rank, table, keyColumns, key, condition };
    // A row already planned is dropped, so callers may add the same item once per document line
    // without locking it twice.
    for (const LockEntry& held : std::as_const(m_entries))
        if (sameRow(held, e))
            return *this;
    // Inserting at the upper bound keeps the plan sorted after each call, whatever order the
    // callers add in; takeLocks() relies on this and does not sort again.
    m_entries.insert(std::upper_bound(m_entries.begin(), m_entries.end(), e, before), std::move(e));
    return *this;
}

LockPlan& LockPlan::documentSeries(const QString& transName)
{
    return add(LockRank::Document, QStringLiteral("tbFALastTransNum"), QStringLiteral("TransName"), transName);
}

LockPlan& LockPlan::header(const QString& table, const QString& keyColumn, const QString& number)
{
    return add(LockRank::Document, table, keyColumn, number.trimmed());
}

LockPlan& LockPlan::lineCounter()
{
    // The key is a constant, so transactions that plan this counter meet on one row and pass it
    // one at a time.
    return add(LockRank::Counter, QStringLiteral("tbFALastSequence"), QStringLiteral("ID"), 1);
}

LockPlan& LockPlan::recordCounter()
{
    return add(LockRank::Counter, QStringLiteral("tbFARecordNumber"), QStringLiteral("CounterID"), QStringLiteral("REGISTER"));
}

LockPlan& LockPlan::account(const QString& accountCode)
{
    return add(LockRank::Account, QStringLiteral("tbFACategory"), QStringLiteral("CategoryID"), accountCode.trimmed());
}

LockPlan& LockPlan::stockCounter()
{
    // The STOCKCARD value matters beyond the key: defaultRank() looks for it among a statement's
    // values to tell this row from the other counters of the table.
    return add(LockRank::StockCounter, QStringLiteral("RidovAdedu..tbFAStockCardNumber"), QStringLiteral("CounterID"),
               QStringLiteral("STOCKCARD"));
}

LockPlan& LockPlan::item(const QString& itemCode)
{
    return add(LockRank::Item, QStringLiteral("tbFAMaster"), QStringLiteral("ItemCode"), itemCode.trimmed());
}

LockPlan& LockPlan::depreciationRun()
{
    return add(LockRank::DepreciationRun, QStringLiteral("tbFADepreciationRun"), QStringLiteral("ID"), 1);
}

LockPlan& LockPlan::saveLock(const QString& lockId)
{
    return add(LockRank::Rows, QStringLiteral("tbFASaveLock"), QStringLiteral("LockID"), lockId);
}

// Locks the plan's rows and runs `then` in the same batch, and returns how many rows were locked.
// A sum below the number of entries means that some row does not exist or did not meet its
// condition; that is not an error here, so the caller has to compare. With `answers` given, it
// receives the answers of `then` alone.
int takeLocks(Connection& c, const LockPlan& plan, const QVector<BatchStatement>& then, QVector<BatchAnswer>* answers)
{
    // Row locks last until the transaction ends; outside one they would be gone before the
    // caller's writes.
    if (c.transactionLevel() == 0)
        throw DbError(QStringLiteral("A lock plan can only be taken inside the transaction that writes."));
    const QVector<LockEntry>& entries = plan.entries();
    QVector<BatchStatement> batch;
    batch.reserve(entries.size() + then.size());
    // The brackets keep an OR inside the condition from widening the lock past the key. Only the
    // key's values are bound, so the condition cannot carry placeholders of its own.
    for (const LockEntry& e : entries)
        batch.push_back({ e.condition.isEmpty()
                              ? c.dialect().rowLock(e.table, e.keyColumns)
                              : c.dialect().rowLock(e.table, e.keyColumns) + QStringLiteral(" AND (%1)").arg(e.condition),
                          e.key });
    batch += then;
    // The locks go to the server together, in the plan's order, each row
    // ranked for the order's check just before its statement.
    const auto rank = [&](int i) {
        // Indexes past the entries belong to `then`, whose tables get no rank from the plan.
        if (i < entries.size())
            if (LockOrderCheck* check = c.lockOrderCheck())
                check->rank(entries[i]);
    };
    QVector<int> counts;
    if (answers) {
        QVector<BatchAnswer> all = c.queryBatch(batch, rank);
        for (const BatchAnswer& a : std::as_const(all))
            counts << a.affected;
        *answers = all.mid(entries.size());
    } else {
        counts = c.executeBatch(batch, rank);
    }
    // Counts from `then` follow the entries' in the list and are left out of the sum.
    int locked = 0;
    for (int i = 0; i < entries.size(); ++i)
        locked += counts[i];
    return locked;
}

// The rank of a table that no plan has ranked. A table not listed counts as Rows, so a new header
// or counter table needs an entry here, in lower case, to be checked at its proper place.
LockRank defaultRank(const QString& table, const QVariantList& params)
{
    static const QHash<QString, LockRank> ranks{
        { QStringLiteral("tbfalasttransnum"), LockRank::Document },
        { QStringLiteral("tbfamovementserial"), LockRank::Document },
        { QStringLiteral("tbfapostingkey"), LockRank::Document },
        { QStringLiteral("tbfacaheader"), LockRank::Document },
        { QStringLiteral("tbfapoheader"), LockRank::Document },
        { QStringLiteral("tbfarivheader"), LockRank::Document },
        { QStringLiteral("tbfartheader"), LockRank::Document },
        { QStringLiteral("tbfawdheader"), LockRank::Document },
        { QStringLiteral("tbfasrheader"), LockRank::Document },
        { QStringLiteral("tbfalastsequence"), LockRank::Counter },
        { QStringLiteral("tbfarecordnumber"), LockRank::Counter },
        { QStringLiteral("tbfacategory"), LockRank::Account },
        { QStringLiteral("tbfamaster"), LockRank::Item },
        { QStringLiteral("tbfadepreciationrun"), LockRank::DepreciationRun },
    };
    const QString t = bareTable(table);
    if (t == QLatin1String("tbfastockcardnumber")) {
        // One table holds the stock documents' counters and the stock card's.
        for (const QVariant& p : params)
            if (p.toString().trimmed() == QLatin1String("STOCKCARD"))
                return LockRank::StockCounter;
        return LockRank::Document;
    }
    return ranks.value(t, LockRank::Rows);
}

bool LockOrderCheck::enabled() { return g_checked.load(); }
void LockOrderCheck::setEnabled(bool on) { g_checked.store(on); }

std::unique_ptr<LockOrderCheck> LockOrderCheck::forTransaction()
{
    // The switch is read when the check is made: turning it off later does not stop a check
    // already handed out. A null result means no checking, which takeLocks() allows for.
    return enabled() ? std::make_unique<LockOrderCheck>() : nullptr;
}

void LockOrderCheck::rank(const LockEntry& e)
{
    const QString t = bareTable(e.table);
    // Once the table is held its rank stays as it was, so a later plan cannot move it.
    if (!m_held.contains(t))
        m_ranked.insert(t, e.rank);
    // keysOf() can look for a single column only; a composite key leaves the table without a
    // planned key column.
    if (e.keyColumns.size() == 1)
        m_keyColumns.insert(t, e.keyColumns.first().toLower());
}

// Follows the transaction statement by statement and throws DbError for a lock that goes back in
// the order. Statements other than UPDATE and DELETE, such as INSERT and SELECT, are not checked.
void LockOrderCheck::see(const QString& sql, const QVariantList& params)
{
    if (m_schema)
        return;
    qsizetype at = 0;
    const QString verb = word(sql, at).toUpper();
    QString table;
    if (verb == QLatin1String("UPDATE")) {
        table = word(sql, at);
    } else if (verb == QLatin1String("DELETE")) {
        word(sql, at); // FROM
        table = word(sql, at);
    } else {
        // One schema statement ends the checking for the rest of this object's life.
        if (verb == QLatin1String("CREATE") || verb == QLatin1String("ALTER") || verb == QLatin1String("DROP"))
            m_schema = true;
        return;
    }
    QString key = bareTable(table);
    LockRank r = m_ranked.contains(key) ? m_ranked.value(key) : defaultRank(table, params);
    const QString column = m_keyColumns.contains(key) ? m_keyColumns.value(key) : defaultKeyColumn(key);
    // The plan's rank is overridden because it is stored by table name, while this table holds
    // rows of two ranks. The suffix then lets the stock card's row be held separately from the
    // document counters.
    if (key == QLatin1String("tbfastockcardnumber")) {
        // Its rows are told apart by the counter each statement names.
        r = defaultRank(table, params);
        if (r == LockRank::StockCounter)
            key += QLatin1String(":stockcard");
    }
    // The rows it locks, where the check orders rows by key.
    QStringList keys;
    if (keyed(r) && !key.endsWith(QLatin1String(":stockcard")))
        keys = keysOf(sql, params, column);
    // Only keys not yet held count as new locks: with A held, IN (A, B) leaves B to check. A
    // statement with no readable key on a held table passes here as well.
    if (m_held.contains(key)) {
        const QSet<QString> held = m_heldKeys.value(key);
        keys.erase(std::remove_if(keys.begin(), keys.end(), [&](const QString& k) { return held.contains(k); }), keys.end());
        if (keys.isEmpty())
            return; // rows already held, written again
    }
    // After sorting, the first key is the one that could go backwards and the last is the one to
    // remember. With B locked last, new keys A and C are refused because of A.
    std::sort(keys.begin(), keys.end());
    const QString row = keys.isEmpty() ? key : key + QLatin1Char(' ') + keys.first();
    const auto refuse = [&] {
        throw DbError(QStringLiteral("Locks taken out of the global order: %1 (%2) after %3 (%4).")
                          .arg(row, QLatin1String(rankName(r)),
                               m_lastKey ? m_last + QLatin1Char(' ') + *m_lastKey : m_last, QLatin1String(rankName(m_highest))),
                      sql);
    };
    const bool firstLock = m_held.isEmpty();
    if (firstLock) {
        // A transaction that begins with the depreciation run's row is the
        // monthly run, which holds nothing else: what it writes comes after.
        m_highest = r == LockRank::DepreciationRun ? LockRank::Document : r;
    } else if (r < m_highest) {
        refuse();
    } else if (r == m_highest && keyed(r)) {
        // Within the rank: by table, then by key.
        if (key < m_last || (key == m_last && m_lastKey && !keys.isEmpty() && keys.first() <= *m_lastKey))
            refuse();
    }
    m_held.insert(key, r);
    QSet<QString>& held = m_heldKeys[key];
    for (const QString& k : std::as_const(keys))
        held.insert(k);
    // A repeated write at an unkeyed rank leaves the position alone, since its order is not
    // checked.
    if (firstLock || r > m_highest || (keyed(r) && r == m_highest)) {
        if (!firstLock)
            m_highest = r;
        // A statement without readable keys on the same table keeps the last known key. On a new
        // table it clears it, so the next key there has nothing to be compared with.
        if (key != m_last || !keys.isEmpty())
            m_lastKey = keys.isEmpty() ? std::nullopt : std::optional<QString>(keys.last());
        m_last = key;
    }
}

} // namespace db
