#pragma once
// A user action's transaction run again when the engine ended it only
// because another workstation's transaction met it: a deadlock or a
// serialization failure (DbError::kind() Retry), or the embedded database
// still locked past its busy timeout (Busy). The action is the whole
// transaction, begun and committed inside it, so that a new attempt starts
// from nothing.
#include "db/dberror.h"

#include <QString>
#include <functional>

namespace db {

class Connection;

// How many times an action is run in all, by the kind of failure that ends
// an attempt: a deadlock or serialization failure is cheap to meet again,
// a busy embedded database has already waited its timeout.
int attemptsFor(ErrorKind kind);

// What the user is told when the attempts for a deadlock or serialization
// failure are spent.
const QString& retriesSpentMessage();

// Runs `action` (which begins and commits its own transaction on `c`) and
// runs it again while it fails with a retryable error and attempts are left.
// When they are spent, a deadlock or serialization failure is thrown as
// DbError of kind Retry with retriesSpentMessage(), never the engine's
// words; a busy database's error is thrown as it came. Any other error ends
// the action at once, unchanged: the first error is the one shown.
void retrying(Connection& c, const std::function<void()>& action);

} // namespace db
