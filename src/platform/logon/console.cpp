/*
 * Reads lines and secrets for command-line tasks from the standard input or from a stream set in
 * its place, and writes results and prompts to separate streams. Both kinds of reading end in one
 * raw line reader; a secret differs only in a guard object that holds the echo off around it. The
 * stream set in place of the input is shared state for the whole process, and while it is set the
 * input counts as not interactive, so the terminal's mode is left alone.
 */
#include "logon/console.h"

#include <cstdio>
#include <iostream>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace logon::console {

namespace {
// Null means the standard input. The pointer is not owned: the stream has to outlive its use here,
// or be taken out with setInput(nullptr).
std::istream*& scripted()
{
    static std::istream* in = nullptr;
    return in;
}

// Turns the terminal's echo off for as long as it lives.
class EchoOff {
public:
    EchoOff()
    {
        if (!isInteractive())
            return;
#ifdef _WIN32
        m_handle = GetStdHandle(STD_INPUT_HANDLE);
        if (GetConsoleMode(m_handle, &m_mode)) {
            SetConsoleMode(m_handle, m_mode & ~DWORD(ENABLE_ECHO_INPUT));
            m_active = true;
        }
#else
        if (tcgetattr(STDIN_FILENO, &m_saved) == 0) {
            // The change is made on a copy, so m_saved keeps the mode the destructor puts back.
            termios quiet = m_saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
            m_active = true;
        }
#endif
    }
    ~EchoOff()
    {
        // Without a terminal, or when its mode could not be read, there is nothing to restore and
        // no line end to add.
        if (!m_active)
            return;
#ifdef _WIN32
        SetConsoleMode(m_handle, m_mode);
#else
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
#endif
        std::cerr << std::endl; // the Enter that was not echoed
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    bool m_active = false;
#ifdef _WIN32
    HANDLE m_handle = nullptr;
    DWORD m_mode = 0;
#else
    termios m_saved{};
#endif
};

std::optional<QString> readRaw()
{
    std::string line;
    if (!std::getline(scripted() ? *scripted() : std::cin, line))
        return std::nullopt;
    // getline removes only the '\n', so "abc\r\n" would otherwise come back as "abc\r" and a
    // password would not match. An empty line is an empty string, not nullopt.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    QString s = QString::fromStdString(line);
    std::fill(line.begin(), line.end(), '\0');
    return s;
}

void prompt(const QString& text)
{
    if (text.isEmpty())
        return;
    std::cerr << text.toStdString() << std::flush;
}
} // namespace

void setInput(std::istream* input) { scripted() = input; }

bool isInteractive()
{
    if (scripted())
        return false;
#ifdef _WIN32
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

std::optional<QString> readLine(const QString& text)
{
    prompt(text);
    return readRaw();
}

std::optional<QString> readSecret(const QString& text)
{
    prompt(text);
    // Lives until the function returns, so the echo comes back after the line is read, also when
    // the read fails or throws.
    EchoOff quiet;
    return readRaw();
}

void print(const QString& text) { std::cout << text.toStdString() << std::endl; }
void error(const QString& text) { std::cerr << text.toStdString() << std::endl; }

} // namespace logon::console
