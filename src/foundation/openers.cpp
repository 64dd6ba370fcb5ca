/*
 * Keeps openers and guards in two tables keyed by the lower-cased window name, so "Main" and
 * "MAIN" reach the same entry. An opening looks up the opener, asks the window's guard if there is
 * one, and only then runs the opener with the caller's arguments. Guards made from an access code
 * load the user's rights each time they are asked.
 */
#include "foundation/openers.h"

#include "foundation/clsUserAccess.h"
#include "foundation/globals.h"
#include "ui/failure.h"
#include "ui/msgbox.h"

#include <QHash>
#include <optional>
#include <QPointer>
#include <QMdiArea>

namespace openers {

namespace {
QHash<QString, Opener>& table()
{
    // Built on the first call, so a Registrar constructed during static initialization in another
    // source file finds the table ready.
    static QHash<QString, Opener> t;
    return t;
}
QHash<QString, Guard>& guards()
{
    static QHash<QString, Guard> g;
    return g;
}
QPointer<QMdiArea>& area()
{
    // QPointer turns null when the area is destroyed, so mdiArea() returns no dangling pointer.
    static QPointer<QMdiArea> a;
    return a;
}
} // namespace

void set(const QString& window, Opener opener) { table().insert(window.toLower(), std::move(opener)); }

void setGuard(const QString& window, Guard guard) { guards().insert(window.toLower(), std::move(guard)); }

bool open(const QString& window, const QVariantMap& args)
{
    const QString key = window.toLower();
    // A copy, so it stays callable even if the guard or the opener itself changes the table
    // meanwhile.
    const Opener opener = table().value(key);
    if (!opener)
        return false;
    const Guard guard = guards().value(key);
    if (guard && !guard(args))
        return true;
    opener(args);
    return true;
}

namespace {
// The user's access code read afresh; a failed read is shown, and is no answer.
std::optional<bool> readAccessCode(const QString& code)
{
    try {
        clsUserAccess access;
        access.LoadSettings(gEmployeeCode.trimmed());
        return access.CanAccess(code);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
        return std::nullopt;
    }
}
} // namespace

bool holdsAccessCode(const QString& code) { return readAccessCode(code).value_or(false); }

void refuseAccess(const QString& what)
{
    ui::MsgBox(QStringLiteral("You have no access to the %1.").arg(what), ui::vbExclamation);
}

bool mayOpen(const QString& code, const QString& what)
{
    const std::optional<bool> held = readAccessCode(code);
    // An empty result means the read failed and was already shown; a second message would wrongly
    // report a missing right.
    if (!held)
        return false;
    if (!*held)
        refuseAccess(what);
    return *held;
}

Guard accessCode(const QString& code, const QString& what)
{
    return [code, what](const QVariantMap&) { return mayOpen(code, what); };
}

bool has(const QString& window) { return table().contains(window.toLower()); }

Opener find(const QString& window) { return table().value(window.toLower()); }

// The guard stays behind and applies again if the name is registered later.
void remove(const QString& window) { table().remove(window.toLower()); }

QMdiArea* mdiArea() { return area(); }
void setMdiArea(QMdiArea* a) { area() = a; }

} // namespace openers
