/*
 * Reads and writes the rows of tbFAMemoReceipt, which belong together by receiving report (CANum)
 * and department (DeptID). The window's reads go through lines() and stored(), while save()
 * replaces the whole group in one pass: lock, number check, copy of the unit rows, delete, insert,
 * renumbering. That order matters, since the delete destroys what the inserts need. Nothing here
 * commits; saved() reads the result back by the same two keys.
 */
#include "assets/movements/memo_receipt_data.h"

namespace memoreceipt {

db::Recordset lines(db::Connection& c, const QString& mode, const QString& rr, const QString& dept,
                    const QString& memo)
{
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_ReportMemoReceipt"), { mode, rr, dept, memo });
}

Stored stored(db::Connection& c, const QString& rr, const QString& dept)
{
    // The ordering makes the first row the same one on each load when a group has several unit
    // rows. save() gives them all the same date, recipient, designation and remarks, so one row is
    // enough.
    const db::Recordset rs = c.query(QStringLiteral("SELECT MemoReceiptDate AS MemoDate, RecipientID, Designation, Remarks "
                                                    "FROM tbFAMemoReceipt WHERE CANum = ? AND DeptID = ? "
                                                    "ORDER BY MemoReceiptNum, RecordNumber"),
                                     { rr.trimmed(), dept.trimmed() });
    Stored s;
    if (rs.eof())
        return s;
    s.found = true;
    s.date = rs.field("MemoDate").value().toDate();
    s.recipientId = rs.field("RecipientID").text();
    s.designation = rs.field("Designation").text();
    s.remarks = rs.field("Remarks").text();
    return s;
}

bool numberTaken(db::Connection& c, const QString& number, const QString& rr, const QString& dept)
{
    // Without COALESCE, a row whose CANum or DeptID is NULL would make the NOT condition unknown
    // and drop out, and its number would look free. One matching row settles the question, hence
    // the limit.
    return c.scalar(QStringLiteral("SELECT MemoReceiptNum FROM tbFAMemoReceipt WHERE MemoReceiptNum = ? "
                                   "AND NOT (COALESCE(CANum, '') = ? AND COALESCE(DeptID, '') = ?)") +
                        c.dialect().limit(1),
                    { number.trimmed(), rr.trimmed(), dept.trimmed() })
        .isValid();
}

int save(db::Connection& c, const Receipt& r)
{
    const QString number = r.number.trimmed();
    const QString rr = r.rr.trimmed();
    const QString dept = r.dept.trimmed();
    // Property acknowledgement takes this row when it draws a receipt
    // number: holding it, no other receipt can take the number before the commit.
    c.execute(QStringLiteral("UPDATE tbFALastSequence SET mrnum = mrnum"));
    // Checked after the counter row is held and before the delete, so a taken number leaves the
    // old receipt rows in place when the exception is thrown.
    if (numberTaken(c, number, rr, dept))
        throw NumberTaken{};

    db::Recordset units = c.query(QStringLiteral("SELECT ItemID, Flag, RecordNumber FROM tbFAMemoReceipt "
                                                 "WHERE CANum = ? AND DeptID = ? AND COALESCE(RecordNumber, '') <> '' "
                                                 "ORDER BY RecordNumber"),
                                  { rr, dept });
    // Copied into memory because the delete below removes the rows these values come from. Rows
    // with a blank RecordNumber are not collected.
    QList<QStringList> unitRows;
    for (; !units.eof(); units.moveNext())
        unitRows.append({ units.field("ItemID").text(), units.field("Flag").text(), units.field("RecordNumber").text() });
    c.execute(QStringLiteral("DELETE FROM tbFAMemoReceipt WHERE CANum = ? AND DeptID = ?"), { rr, dept });

    // The order here is the procedure's argument order. The date travels as text, so 5 March 2024
    // becomes "03/05/2024", and an invalid date becomes an empty string.
    const QVariantList values{ number, rr, dept, r.date.toString(QStringLiteral("MM/dd/yyyy")), r.recipientId.trimmed(),
                               r.designation.trimmed(), r.remarks, r.userId };
    const QString insert = QStringLiteral("RidovAdedu..spFA_InsertMemoReceipt");
    if (unitRows.isEmpty()) {
        c.callProcedure(insert, values);
    } else {
        // Three unit rows give three calls with the same eight leading values, each followed by
        // its own ItemID, Flag and RecordNumber; without unit rows a single call passes just the
        // eight.
        for (const QStringList& u : unitRows) {
            QVariantList eleven = values;
            eleven << u[0] << u[1] << u[2];
            c.callProcedure(insert, eleven);
        }
    }

    const QString old = r.oldNumber.trimmed();
    if (old.isEmpty() || old == number)
        return 0;
    // Changing receipt 100 to 105 touches transfers citing 100 whose asset belongs to this
    // receiving report; a transfer of another report's asset that also cites 100 keeps its number.
    return c.execute(QStringLiteral("UPDATE tbFAAssetTransfer SET MRNum = ? WHERE MRNum = ? AND PropNum IN "
                                    "(SELECT a.PropNum FROM tbFAAssetManager a WHERE a.CANum = ?)"),
                     { number, old, rr });
}

bool saved(db::Connection& c, const Receipt& r)
{
    // Number and recipient are compared as well as the keys, because rows of the earlier receipt
    // can exist under the same report and department.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFAMemoReceipt WHERE CANum = ? AND DeptID = ? AND TRIM(MemoReceiptNum) = ? "
                                   "AND TRIM(COALESCE(RecipientID, '')) = ?"),
                    { r.rr.trimmed(), r.dept.trimmed(), r.number.trimmed(), r.recipientId.trimmed() })
               .toInt() > 0;
}

} // namespace memoreceipt
