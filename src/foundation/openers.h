#pragma once
#include <QString>
#include <QVariantMap>
#include <functional>

class QMdiArea;

// How a lower layer opens a window of a higher one (start-up opens the main
// window, a search window opens a master file) without depending on it. A
// window class registers its opener under its own name; the caller passes
// the public members it would set as named arguments.
namespace openers {

using Opener = std::function<void(const QVariantMap& args)>;
// Who may open a window: true lets the opening go on; a refusal tells the
// user why itself. A window's guard is asked on every opening, whoever opens
// it (a menu item, the tool bar, a shortcut, a notice, another window).
using Guard = std::function<bool(const QVariantMap& args)>;

void set(const QString& window, Opener opener);
// The guard of a window; it stays when the window's opener is replaced.
void setGuard(const QString& window, Guard guard);
// False when no opener is registered under that name; true when one is, also
// when the window's guard refused the opening.
bool open(const QString& window, const QVariantMap& args = {});
bool has(const QString& window);
// The opener registered under that name (empty when none), and taking it away.
Opener find(const QString& window);
void remove(const QString& window);

// The main window's child-window area; null while the main window is not open.
QMdiArea* mdiArea();
void setMdiArea(QMdiArea* area);

// Reserved argument names. Every other argument names a public member of the
// window, which the opener sets before showing it; a member not passed keeps
// the value its previous opening left.
//   Caption  the window's caption for this opening.
//   Modal    true: shown modally, the caller waits until it closes; false:
//            modeless, inside the main window's child-window area. The main
//            window's commands pass it on every opening; a window shown both
//            ways depends on it ("General Setting" shows the general settings
//            modally, the first run modeless), one shown only one way may
//            ignore it.
inline const QString kCaption = QStringLiteral("Caption");
inline const QString kModal = QStringLiteral("Modal");
// Set by the requests window: the window opens for a requester's own request path.
inline const QString kFromRequests = QStringLiteral("FromRequests");

// openers::showForm (foundation/formopen.h) shows a window as they ask.

// True when the logged-on user holds the access code (what a button offers):
// asks silently, but a list of rights that cannot be read is shown as the
// failure it is, and grants nothing.
bool holdsAccessCode(const QString& code);
// Tells the user "You have no access to the <what>.".
void refuseAccess(const QString& what);
// The check of every opening under one access code: true when the logged-on
// user holds it. Otherwise false, and the user is told why: "You have no
// access to the <what>." for a missing right, the failure itself when the
// rights cannot be read (never shown as a missing right).
bool mayOpen(const QString& code, const QString& what);
// The guard of a window under one access code: mayOpen as a guard.
Guard accessCode(const QString& code, const QString& what);

// Registers an opener (and the window's guard) when the program loads.
struct Registrar {
    Registrar(const QString& window, Opener opener, Guard guard = {})
    {
        set(window, std::move(opener));
        if (guard)
            setGuard(window, std::move(guard));
    }
};

} // namespace openers
