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

// A modal opener given "Release" true discards the window's shared object
// after it closes, so that the next opening makes a new one.
using Opener = std::function<void(const QVariantMap& args)>;

void set(const QString& window, Opener opener);
// False when no opener is registered under that name.
bool open(const QString& window, const QVariantMap& args = {});
bool has(const QString& window);
// The opener registered under that name (empty when none), and taking it away.
Opener find(const QString& window);
void remove(const QString& window);

// Registers an opener when the program loads.
struct Registrar {
    Registrar(const QString& window, Opener opener) { set(window, std::move(opener)); }
};

// The main window's child-window area; null while the main window is not open.
QMdiArea* mdiArea();
void setMdiArea(QMdiArea* area);

} // namespace openers
