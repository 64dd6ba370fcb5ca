/*
 * Saves stock transfer requests with their lines, moves open ones to posted or cancelled, and
 * loads them for the list and the window. A save settles the number first, then writes the header,
 * then replaces the lines. Post and cancel share one conditional update that tests and changes the
 * status together. The look-ups at the end tell whether such a change reached the database.
 */
#include "stock/transfer_request_data.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "server/document_version.h"
#include "server/stock_documents.h"

namespace stock {

namespace {

// The set text goes straight into the SQL, so it must remain a fixed text from the callers here.
// Its placeholders come before the one for the number, which is why the number is appended last.
std::optional<QString> changeOpen(db::Connection& c, const QString& number, const QString& set, QVariantList values)
{
    values << number;
    // Test and change are one statement, so of two users posting and cancelling at once only the
    // first finds the request open. A NULL status counts as open.
    const int n = c.execute(QStringLiteral("UPDATE tbFASRHeader SET ") + set +
                                QStringLiteral(" WHERE SRNum = ? AND COALESCE(SRStatus, '1') IN ('0', '1')"),
                            values);
    // "1" stands for changed now, also when the stored status was '0' or NULL.
    if (n > 0)
        return QStringLiteral("1");
    // No row was changed: either the request is already closed, and its status tells how, or it
    // does not exist.
    const db::Recordset rs = c.query(QStringLiteral("SELECT SRStatus FROM tbFASRHeader WHERE SRNum = ?"), { number });
    if (rs.isEmpty())
        return std::nullopt;
    return rs.field(QStringLiteral("SRStatus")).text().trimmed();
}

} // namespace

QString proposeRequestNumber(db::Connection& c) { return QString::number(stockdocs::proposeNumber(c, QStringLiteral("SR"))); }

QString saveRequest(db::Connection& c, const RequestHeader& h, const QVector<RequestLine>& lines, const QString& userId)
{
    QString number = h.number.trimmed();
    if (number.isEmpty()) {
        // A header without lines does not count for the series; never take
        // its number over.
        do {
            // If the series yields 41 and a header 41 is already there, the loop goes round and
            // takes another number. Without the test the save would write over that header.
            number = QString::number(stockdocs::takeNumber(c, QStringLiteral("SR")));
        } while (!c.query(QStringLiteral("SELECT SRNum FROM tbFASRHeader WHERE SRNum = ?"), { number }).isEmpty());
    } else if (c.query(QStringLiteral("SELECT SRNum FROM tbFASRHeader WHERE SRNum = ?"), { number }).isEmpty()) {
        throw db::DbError(QStringLiteral("Stock transfer request %1 no longer exists.").arg(number));
    } else {
        // Only over the version the window loaded.
        docversion::claim(c, docversion::kTransferRequest, number, h.version);
    }
    c.callProcedure(QStringLiteral("RidovAdedu..spFA_SaveSRHeader"),
                    { number, h.date, h.requiredDate, h.requisitionerId.trimmed(), h.departmentId.trimmed(), userId.trimmed(),
                      h.rush ? QStringLiteral("1") : QStringLiteral("0") });
    // The old lines are removed before the new ones go in, so a line deleted in the window does
    // not survive. An empty list leaves a header without lines.
    c.execute(QStringLiteral("DELETE FROM tbFASRDetail WHERE SRNum = ?"), { number });
    for (const RequestLine& l : lines)
        c.callProcedure(QStringLiteral("RidovAdedu..spFA_SaveSRDetail"),
                        { number, l.sequence.trimmed(), l.itemId.trimmed(), l.item.trimmed(), l.specification.trimmed(),
                          l.purpose.trimmed(), l.mode, l.quantity.toVariant(), l.unitCost.toVariant() });
    return number;
}

std::optional<QString> postRequest(db::Connection& c, const QString& number, const QDate& date)
{
    return changeOpen(c, number, QStringLiteral("SRStatus = '3', PostedDate = ?"), { date });
}

std::optional<QString> cancelRequest(db::Connection& c, const QString& number, const QDate& date, const QString& userId)
{
    return changeOpen(c, number, QStringLiteral("SRStatus = '2', CancelledDate = ?, CancelledBy = ?"), { date, userId.trimmed() });
}

db::Recordset loadRequests(db::Connection& c, const QString& status, const QString& from, const QString& to,
                           const std::optional<QString>& requisitioner)
{
    // The procedure gets three arguments, or four with a requisitioner. One that is given but
    // empty is still passed, which is not the same as nullopt.
    QVariantList args{ status, from, to };
    if (requisitioner)
        args << requisitioner->trimmed();
    return c.callProcedure(QStringLiteral("RidovAdedu..spFA_LoadSRHeader"), args);
}

db::Recordset loadRequestHeader(db::Connection& c, const QString& number)
{
    return c.query(QStringLiteral("SELECT SRNum, SRDate, RequiredDate, DepartmentID, RequisitionerID, IsRush, SRStatus, "
                                  "COALESCE(RowVersion, 0) AS RowVersion FROM tbFASRHeader WHERE SRNum = ?"),
                   { number.trimmed() });
}

db::Recordset loadRequestLines(db::Connection& c, const QString& number)
{
    // The sequence is text, so it is ordered by its whole-number value first, which puts 10 after
    // 9; the text itself settles ties.
    return c.query(QStringLiteral("SELECT SRNum, SRSequence, ItemID, Item, Specification, Purpose, Qty, UnitCost "
                                  "FROM tbFASRDetail WHERE SRNum = ? ORDER BY %1, SRSequence")
                       .arg(c.dialect().wholeNumber(QStringLiteral("SRSequence"))),
                   { number.trimmed() });
}

bool requestSaved(db::Connection& c, const RequestHeader& h, const QString& number)
{
    // Whether the request was new is read from h.number, so h must be the header as it was handed
    // to saveRequest, with its number still empty for a new one.
    const bool isNew = h.number.trimmed().isEmpty();
    return docversion::saved(c, docversion::kTransferRequest, number, isNew ? std::nullopt : std::optional<qint64>(h.version));
}

bool requestInStatus(db::Connection& c, const QString& number, const QString& status)
{
    // An exact match: unlike changeOpen, a NULL status matches nothing here.
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM tbFASRHeader WHERE SRNum = ? AND SRStatus = ?"), { number.trimmed(), status })
               .toInt() > 0;
}

} // namespace stock
