#pragma once
#include <QString>
#include <functional>

// Menu commands that a higher area supplies to the main window: a report
// command lives with the report dialogs, yet its menu item is the main
// window's. The area registers its command under the menu item's name; the
// main window runs it by that name, and says the item is not available yet
// while nothing is registered.
namespace commands {

using Command = std::function<void()>;

void set(const QString& name, Command command);
// False when no command is registered under that name.
bool run(const QString& name);
bool has(const QString& name);
// The command registered under that name; empty when there is none.
Command find(const QString& name);
void remove(const QString& name);

// Registers a command when the program loads.
struct Registrar {
    Registrar(const QString& name, Command command) { set(name, std::move(command)); }
};

} // namespace commands
