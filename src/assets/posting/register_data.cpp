/*
 * Draws record numbers for new register rows from a stored procedure and looks for other rows with
 * the same property number. The single forms rest on the general ones: one number is a block of
 * one, and the direct test runs the batch statement.
 */
#include "assets/posting/register_data.h"

#include "db/dberror.h"

namespace posting {

std::int64_t takeRecordNumber(db::Connection& conn) { return takeRecordNumbers(conn, 1); }

std::int64_t takeRecordNumbers(db::Connection& conn, std::int64_t count)
{
    const db::Recordset rs = conn.callProcedure(QStringLiteral("RidovAdedu..spFA_TakeRecordNumber"), { qint64(count) });
    const qint64 last = rs.recordCount() > 0 ? rs.field(QStringLiteral("RecordNumber")).toLongLong(0) : 0;
    // Requiring last >= count keeps the first number of the block at 1 or above.
    if (last < count || count < 1)
        throw db::DbError(QStringLiteral("The register's record-number counter cannot be read."));
    // The procedure's answer is used as the block's last number: 120 for a count of 5 gives 116 to
    // 120.
    return last - count + 1;
}

bool propertyNumberTaken(db::Connection& conn, const QString& propNum, const QString& recordNumber)
{
    if (propNum.trimmed().isEmpty())
        return false;
    const db::BatchStatement test = propertyNumberTest(conn, propNum, recordNumber);
    return conn.scalar(test.sql, test.params).isValid();
}

db::BatchStatement propertyNumberTest(const db::Connection& conn, const QString& propNum, const QString& recordNumber)
{
    const QString number = propNum.trimmed();
    // Still a valid statement, so a batch keeps its place for this test.
    if (number.isEmpty())
        return { QStringLiteral("SELECT RecordNumber FROM tbFAAssetManager WHERE 1 = 0"), {} };
    return { QStringLiteral("SELECT RecordNumber FROM tbFAAssetManager WHERE PropNum = ? AND RecordNumber <> ?") +
                 conn.dialect().limit(1),
             // A unit without a record number yet is bound as the empty
             // text: a null one would bind NULL and match no row.
             { number, recordNumber.isNull() ? QStringLiteral("") : recordNumber.trimmed() } };
}

} // namespace posting
