#pragma once
// Stock transfer requests (tbFASRHeader, tbFASRDetail): the list, the
// loaders, the save and the list's post and cancel. Each function runs in the
// caller's transaction and throws db::DbError on failure.
#include "db/currency.h"
#include "db/recordset.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace db {
class Connection;
}

namespace stock {

struct RequestHeader {
    QString number;           // empty for a new request
    QDate date;
    QDate requiredDate;
    QString requisitionerId;
    QString departmentId;
    bool rush = false;
    qint64 version = 0; // an edit: the header's version as loaded (docversion)
};

struct RequestLine {
    QString sequence, itemId, item, specification, purpose, mode;
    db::Currency quantity, unitCost;
};

// The number a new request would get (nothing reserved).
QString proposeRequestNumber(db::Connection& c);

// Saves a request: a new one takes its number now; an existing one is
// updated in place while it is open (else refused), its lines replaced.
// Returns the number saved.
QString saveRequest(db::Connection& c, const RequestHeader& h, const QVector<RequestLine>& lines, const QString& userId);

// Whether that save is in the database, `number` being what it returned:
// the look-up of a save whose COMMIT lost its answer.
bool requestSaved(db::Connection& c, const RequestHeader& h, const QString& number);

// Post ('3', with the posting date) and cancel ('2', with the cancel date and
// the canceller) change an open request only. The result is the status the
// request had: "1" when it was changed now, "2" or "3" when it was already
// cancelled or posted; nullopt when there is no such request.
std::optional<QString> postRequest(db::Connection& c, const QString& number, const QDate& date);
std::optional<QString> cancelRequest(db::Connection& c, const QString& number, const QDate& date, const QString& userId);

// Whether the document has the status now ('3' posted, '2' cancelled): the look-up of a post or cancel
// whose COMMIT lost its answer.
bool requestInStatus(db::Connection& c, const QString& number, const QString& status);

// spFA_LoadSRHeader: "1" open, "3" posted or "2" cancelled from..to; a
// requester's own only when requisitioner is given.
db::Recordset loadRequests(db::Connection& c, const QString& status, const QString& from, const QString& to,
                           const std::optional<QString>& requisitioner);

db::Recordset loadRequestHeader(db::Connection& c, const QString& number);
db::Recordset loadRequestLines(db::Connection& c, const QString& number);

} // namespace stock
