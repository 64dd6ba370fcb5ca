#include "db/retry.h"

#include "db/connection.h"

namespace db {

int attemptsFor(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::Retry:
        return 5;
    case ErrorKind::Busy:
        return 2;
    default:
        return 1;
    }
}

const QString& retriesSpentMessage()
{
    static const QString text = QStringLiteral("Another workstation was saving the same records; try again.");
    return text;
}

void retrying(Connection& c, const std::function<void()>& action)
{
    for (int attempt = 1;; ++attempt) {
        try {
            action();
            return;
        } catch (const DbError& e) {
            // Only a whole transaction is run again: inside a caller's own
            // transaction the failure belongs to the caller.
            if (!e.retryable() || c.transactionLevel() > 0)
                throw;
            if (attempt < attemptsFor(e.kind()))
                continue;
            if (e.kind() == ErrorKind::Retry)
                throw DbError(retriesSpentMessage(), e.statement(), ErrorKind::Retry, e.sqlState(), e.engineCode());
            throw;
        }
    }
}

} // namespace db
