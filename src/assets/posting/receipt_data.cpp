/*
 * Numbers memorandum receipts and writes them as one tbFAMemoReceipt row per unit. A number is
 * first proposed by a plain read that reserves nothing; the save then draws from the counter and
 * goes on only if both agree. Saved and temporary receipts share one insert path, which reads each
 * unit's keys from the register first. No function here commits or rolls back, so the caller must
 * do so.
 */
#include "assets/posting/receipt_data.h"

#include "db/dberror.h"

namespace posting {

namespace {

// COALESCE turns the null maximum of an empty table into 0, so the first comparison still has a
// number.
qint64 highestStoredNumber(db::Connection& c)
{
    const QString value = c.dialect().wholeNumber(QStringLiteral("MemoReceiptNum"));
    return c.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM tbFAMemoReceipt").arg(value)).toLongLong();
}

void insertRows(db::Connection& c, const QString& number, const QStringList& recordNumbers, const ReceiptValues& v,
                QString* lastCaNum)
{
    for (const QString& record : recordNumbers) {
        const std::optional<ItemKeys> keys = loadItemKeys(c, record);
        // Units earlier in the list are already inserted when this throws; the caller's rollback
        // has to remove them.
        if (!keys)
            throw UnitNotInRegister(record);
        c.callProcedure(QStringLiteral("RidovAdedu..spFA_InsertMemoReceipt"),
                        { number.trimmed(), keys->caNum, keys->deptId, v.date, v.recipientId.trimmed(), QString(),
                          v.remarks, v.employeeCode, keys->itemId, QStringLiteral("1"), keys->recordNumber });
        if (lastCaNum)
            *lastCaNum = keys->caNum;
    }
}

} // namespace

std::optional<qint64> proposeReceiptNumber(db::Connection& c)
{
    const db::Recordset rs = c.query(QStringLiteral("SELECT mrnum FROM tbFALastSequence") + c.dialect().limit(1));
    if (rs.eof())
        return std::nullopt;
    // With the counter at 41 and a highest stored number of 57, this proposes 58.
    return std::max(rs.field(QStringLiteral("mrnum")).toLongLong(0), highestStoredNumber(c)) + 1;
}

bool receiptNumberExists(db::Connection& c, const QString& number)
{
    return c.scalar(QStringLiteral("SELECT MemoReceiptNum FROM tbFAMemoReceipt WHERE MemoReceiptNum = ?") +
                        c.dialect().limit(1),
                    { number })
        .isValid();
}

std::optional<ItemKeys> loadItemKeys(db::Connection& c, const QString& recordNumber)
{
    const db::Recordset rs = c.query(QStringLiteral("SELECT RecordNumber, CANum, DeptID, ItemID FROM tbFAAssetManager "
                                                    "WHERE RecordNumber = ?"),
                                     { recordNumber });
    if (rs.eof())
        return std::nullopt;
    return ItemKeys{ rs.field(QStringLiteral("RecordNumber")).text(), rs.field(QStringLiteral("CANum")).text(),
                     rs.field(QStringLiteral("DeptID")).text(), rs.field(QStringLiteral("ItemID")).text() };
}

void saveReceipt(db::Connection& c, const QString& number, const QStringList& recordNumbers, const ReceiptValues& v)
{
    // The counter's update holds its row until the commit: two saves take
    // their numbers one after the other.
    db::Recordset taken = c.callProcedure(QStringLiteral("RidovAdedu..spFA_IncrementSequence"), { QStringLiteral("9") });
    qint64 n = taken.field(QStringLiteral("Sequence")).toLongLong(0);
    const qint64 highest = highestStoredNumber(c);
    // A counter behind the stored numbers is moved past them: drawn 42 with 57 stored gives 58,
    // written back so that the next draw continues from there.
    if (n <= highest) {
        n = highest + 1;
        c.execute(QStringLiteral("UPDATE tbFALastSequence SET mrnum = ?"), { n });
    }
    // Compared as text, so "058" does not match 58. The counter has already changed here, and only
    // a rollback undoes that.
    if (QString::number(n) != number.trimmed())
        throw ReceiptNumberTaken();
    insertRows(c, number, recordNumbers, v, nullptr);
}

bool receiptSaved(db::Connection& c, const QString& number, const QStringList& recordNumbers)
{
    // The first unit without a row settles the answer; both sides are trimmed so that padding
    // cannot hide a saved row.
    for (const QString& record : recordNumbers)
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFAMemoReceipt WHERE TRIM(MemoReceiptNum) = ? AND TRIM(RecordNumber) = ?"),
                     { number.trimmed(), record.trimmed() })
                .toInt() == 0)
            return false;
    return true;
}

QString writeTemporaryReceipt(db::Connection& c, const QString& tempNumber, const QStringList& recordNumbers,
                              const ReceiptValues& v)
{
    QString last;
    insertRows(c, tempNumber, recordNumbers, v, &last);
    return last;
}

} // namespace posting
