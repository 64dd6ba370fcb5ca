#pragma once
#include <QString>
#include <iosfwd>
#include <optional>

// Reading entries at a terminal for the program's command-line tasks.
// Prompts go to the error stream so that the output stays clean.
namespace logon::console {

// True when the standard input is a terminal (a person types).
bool isInteractive();
// One line of input without its line end; nullopt at the end of the input.
std::optional<QString> readLine(const QString& prompt);
// The same, without echo when the input is a terminal.
std::optional<QString> readSecret(const QString& prompt);
void print(const QString& text);
// Reads from this stream instead of the standard input (a script; never a terminal).
void setInput(std::istream* input);
void error(const QString& text);

} // namespace logon::console
