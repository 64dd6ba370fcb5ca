#include "server/posting_record.h"

#include "db/dberror.h"
#include "server/row_blocks.h"

#include <QDate>

namespace postingrecord {

namespace {

constexpr int kColumns = 7;
constexpr int kBlock = 32; // rows a statement

QVariant text(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

} // namespace

Writer::Writer(db::Connection& c, const QString& key) : m_c(c), m_key(key.trimmed())
{
    if (c.transactionLevel() <= 0)
        throw db::DbError(QStringLiteral("A posting record can only be written inside the transaction that posts."));
    // Entries are numbered per key from the highest stored: two writers of
    // one key would read the same highest. The engine that does not
    // serialise writers by itself holds the key until the transaction ends.
    const QString lock = c.dialect().codeLock();
    if (!lock.isEmpty())
        c.execute(lock, { QStringLiteral("tbFACAPostingRecord ") + m_key });
    m_next = c.scalar(QStringLiteral("SELECT COALESCE(MAX(EntryNo), 0) FROM tbFACAPostingRecord WHERE CANum = ?"), { m_key })
                 .toLongLong() + 1;
}

void Writer::add(const char* kind, const QString& rowKey, const QString& column, const QVariant& before, const QVariant& after)
{
    m_pending << m_key << m_next++ << QString::fromLatin1(kind) << rowKey << column << text(before) << text(after);
    if (m_pending.size() >= kColumns * kBlock)
        flush();
}

void Writer::flush()
{
    if (m_pending.isEmpty())
        return;
    const QVariantList rows = std::exchange(m_pending, {});
    server::insertRowBlocks(m_c,
                            QStringLiteral("INSERT INTO tbFACAPostingRecord (CANum, EntryNo, Kind, KeyValue, ColumnName, "
                                           "BeforeValue, AfterValue)"),
                            QStringLiteral("(?, ?, ?, ?, ?, ?, ?)"), kColumns, rows, kBlock);
}

} // namespace postingrecord
