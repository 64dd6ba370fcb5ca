#pragma once
// The version of a document header: every edit saves only over the version
// it loaded. A header row carries RowVersion (NULL read as 0); an edit's save
// takes the header's lock by raising it by one, and only while it is still
// the version the window loaded, so of two workstations that opened the same
// document the second to save is refused and told, and nothing of it is
// written. The window keeps what was typed.
#include "db/connection.h"
#include "db/dberror.h"

#include <QString>
#include <optional>

namespace docversion {

// A kind of document header: its table, its number column, what else picks
// its rows out, and how a message names it.
struct Kind {
    const char* table;
    const char* key;
    const char* where; // extra condition on the header row, or empty
    const char* name;  // "Purchase requisition"
};

extern const Kind kRequisition;    // tbFARIVHeader
extern const Kind kOrder;          // tbFAPOHeader
extern const Kind kReceiving;      // tbFACAHeader, receiving reports
extern const Kind kPurchaseReturn; // tbFACAHeader, transType 'RET'
extern const Kind kWithdrawal;     // tbFAWDHeader (withdrawals)
extern const Kind kIssueReturn;    // tbFARTHeader (returns of issued items)
extern const Kind kTransferRequest; // tbFASRHeader
extern const Kind kGatePass;       // tbFAGatePass
extern const Kind kRegisterRow;    // tbFAAssetManager, a posted unit of the register

// The document was changed on another workstation since it was loaded.
class ChangedElsewhere : public db::DbError {
public:
    using db::DbError::DbError;
};

// The stored version of the document (0 when it has none yet, or no row).
qint64 read(db::Connection& c, const Kind& kind, const QString& number);

// In the edit's transaction, before anything of the document is written:
// locks the header and raises its version, when it is still `loaded`;
// otherwise ChangedElsewhere ("Purchase requisition ... was changed on
// another workstation since you opened it. ..."). A missing header is a
// db::DbError.
void claim(db::Connection& c, const Kind& kind, const QString& number, qint64 loaded);

// Whether a save whose COMMIT lost its answer is in the database: a new
// document (`loaded` empty) when its header is there, an edit when its
// version was raised past the one it loaded. For Transaction::commit(saved).
bool saved(db::Connection& c, const Kind& kind, const QString& number, std::optional<qint64> loaded);

} // namespace docversion
