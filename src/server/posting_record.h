#pragma once
// The posting record (tbFACAPostingRecord): what a post changed, entry by
// entry under its owner's key (a receiving report's number, "RET <number>"
// of a purchase return), so that an unpost or a cancel can give it back in
// the reverse order of the entries. The one writer of its rows.
#include "db/connection.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace postingrecord {

class Writer {
public:
    // Inside the post's transaction: takes the key's lock, so that a second
    // writer of the same key waits until this transaction ends, then reads
    // where the key's entries go on. Take it where the post takes its
    // document, before any other lock of the post.
    Writer(db::Connection& c, const QString& key);
    // One entry (kind, the changed row's key, its column, the value before
    // and after, stored as text: a date as yyyy-MM-dd, NULL as NULL),
    // numbered in the order added.
    void add(const char* kind, const QString& rowKey, const QString& column, const QVariant& before, const QVariant& after);
    // Writes the entries added and not yet written. What is pending when the
    // writer goes without a flush (a post that failed) is not written.
    void flush();

private:
    db::Connection& m_c;
    QString m_key;
    qint64 m_next = 1;
    QVariantList m_pending;
};

} // namespace postingrecord
