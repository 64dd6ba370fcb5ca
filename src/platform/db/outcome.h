#pragma once
#include "db/dberror.h"

namespace db {

// A save whose COMMIT lost its connection: once connected again the action
// asked the database whether its document was saved, and this error says
// what became of the work in the program's own words (its kind is
// ConnectionLost). A save found saved is no error: the action goes on.
class OutcomeError : public DbError {
public:
    // NotStarted: the connection was lost and the server cannot be reached
    // yet, so the action did not begin.
    enum class Outcome { NotSaved, Unknown, NotStarted };
    OutcomeError(Outcome outcome, const QString& message)
        : DbError(message, {}, ErrorKind::ConnectionLost), m_outcome(outcome) {}
    Outcome outcome() const { return m_outcome; }

private:
    Outcome m_outcome;
};

} // namespace db
