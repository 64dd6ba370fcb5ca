#pragma once
#include "db/dberror.h"
#include "ui/msgbox.h"

#include <QString>
#include <exception>
#include <optional>

namespace ui {

// The program's own words for a kind of failure of the database
// ("The connection to the server was lost."); empty for ErrorKind::Other.
QString kindMessage(db::ErrorKind kind);

// What the user is told of a failed action: for an error of the database its
// kind's message (a text too long, the embedded database busy and the
// program's own refusals keep their own message); for an engine's error
// without a kind the program's general message, never the engine's words;
// for any other error its text. The engine's words go to the log.
QString failureText(const std::exception& e);

// Shows a failed action: `text` with "%1" standing for failureText(e)
// (without "%1" the failure's text follows it on a line of its own).
// Every window's catch shows its failure through here; an action shows
// only its first failure. A db::OutcomeError (what became of work whose
// commit lost its connection) is shown alone, without `text`.
void showFailure(const std::exception& e, const QString& text = QStringLiteral("%1"), int style = vbExclamation,
                 std::optional<QString> title = std::nullopt);

} // namespace ui
