
/*
 * Turns a caught exception into the words the user sees and shows them. showFailure gets the
 * reason from failureText, which sends most database errors by their kind to kindMessage and
 * leaves other exceptions their own text. The details of a database error go to the log, and the
 * reason is then joined to the caller's text for MsgBox.
 */
#include "db/connection.h"
#include "db/outcome.h"
#include "db/retry.h"
#include "ui/failure.h"

#include <QLoggingCategory>

namespace ui {

namespace {
Q_LOGGING_CATEGORY(lcFailure, "ridovadedu.failure")

// Whether a DbError came from an engine (it carries the engine's code)
// rather than from the program's own checks.
bool fromEngine(const db::DbError& e) { return !e.sqlState().isEmpty() || e.engineCode() != 0; }
} // namespace

// The switch has no default case, so a compiler that checks enum switches can point out a kind
// added later. Other falls out to the empty string; failureText deals with that kind itself and
// never passes it here.
QString kindMessage(db::ErrorKind kind)
{
    switch (kind) {
    case db::ErrorKind::ConnectionLost:
        return QStringLiteral("The connection to the server was lost.");
    case db::ErrorKind::Retry:
        return db::retriesSpentMessage();
    case db::ErrorKind::Refused:
        return QStringLiteral("Your log-on has no right to do this. Please ask the administrator.");
    case db::ErrorKind::OutOfResources:
        return QStringLiteral("The server has run out of resources (memory, disk or connections). Please try again "
                              "later or call the administrator.");
    case db::ErrorKind::Constraint:
        return QStringLiteral("The database refused the record: it conflicts with a record already saved, or lacks a "
                              "value it needs.");
    case db::ErrorKind::Data:
        return QStringLiteral("A value does not fit its field.");
    case db::ErrorKind::Busy:
        return db::busyMessage();
    case db::ErrorKind::DiskFull:
        return QStringLiteral("The disk holding the database is full.");
    case db::ErrorKind::ReadOnly:
        return QStringLiteral("The database can only be read: nothing can be saved to it.");
    case db::ErrorKind::Storage:
        return QStringLiteral("The database files cannot be read or written: the data folder was moved, removed or "
                              "damaged.");
    case db::ErrorKind::Timeout:
        return QStringLiteral("The server did not answer in time, so the action was stopped.");
    case db::ErrorKind::Other:
        break;
    }
    return {};
}

QString failureText(const std::exception& e)
{
    // The tests go from special to general. The two types that keep their words must be recognised
    // before the kind is looked at, or the kind's general sentence would replace them.
    const auto* dbe = dynamic_cast<const db::DbError*>(&e);
    if (!dbe)
        return QString::fromUtf8(e.what());
    // Errors the program phrased itself keep their words.
    if (dynamic_cast<const db::TextTooLongError*>(dbe) || dynamic_cast<const db::OutcomeError*>(dbe))
        return dbe->message();
    // A state or a non-zero code marks the engine's own words, which are held back. With an empty
    // state, code 7 gives the general sentence, while code 0 gives the message itself.
    if (dbe->kind() == db::ErrorKind::Other)
        return fromEngine(*dbe) ? QStringLiteral("The database could not carry out the action.") : dbe->message();
    return kindMessage(dbe->kind());
}

void showFailure(const std::exception& e, const QString& text, int style, std::optional<QString> title)
{
    const QString reason = failureText(e);
    // Logged before the early return below, so an OutcomeError leaves its details too. The
    // statement is cut to 200 characters, and exceptions that are not a DbError are not logged
    // here.
    if (const auto* dbe = dynamic_cast<const db::DbError*>(&e))
        qCWarning(lcFailure).noquote() << dbe->message() << "|" << dbe->sqlState() << dbe->engineCode() << "|"
                                       << dbe->statement().left(200);
    // What became of work whose commit lost its connection is the whole
    // message: the action's own words around it would contradict it.
    if (dynamic_cast<const db::OutcomeError*>(&e)) {
        MsgBox(reason, vbExclamation, std::move(title));
        return;
    }
    // With the reason "Disk full", the text "Not saved: %1" gives "Not saved: Disk full", the text
    // "Not saved." gives the reason on a second line, and an empty text gives the reason alone.
    const QString shown = text.contains(QLatin1String("%1")) ? text.arg(reason)
                        : text.isEmpty()                     ? reason
                                                             : text + QLatin1Char('\n') + reason;
    MsgBox(shown, style, std::move(title));
}

} // namespace ui
