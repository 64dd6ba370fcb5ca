#pragma once
#include "foundation/commands.h"
#include "foundation/openers.h"

#include <QString>

namespace testsupport {

// Puts an opener in place for the length of a test (or takes the one there
// away, with an empty opener), and restores what was registered before.
class OpenerStub {
public:
    OpenerStub(const QString& window, openers::Opener opener)
        : m_window(window), m_prior(openers::find(window))
    {
        if (opener)
            openers::set(window, std::move(opener));
        else
            openers::remove(window);
    }
    ~OpenerStub()
    {
        if (m_prior)
            openers::set(m_window, m_prior);
        else
            openers::remove(m_window);
    }
    OpenerStub(const OpenerStub&) = delete;
    OpenerStub& operator=(const OpenerStub&) = delete;

private:
    QString m_window;
    openers::Opener m_prior;
};

// The same for a command.
class CommandStub {
public:
    CommandStub(const QString& name, commands::Command command)
        : m_name(name), m_prior(commands::find(name))
    {
        if (command)
            commands::set(name, std::move(command));
        else
            commands::remove(name);
    }
    ~CommandStub()
    {
        if (m_prior)
            commands::set(m_name, m_prior);
        else
            commands::remove(m_name);
    }
    CommandStub(const CommandStub&) = delete;
    CommandStub& operator=(const CommandStub&) = delete;

private:
    QString m_name;
    commands::Command m_prior;
};

} // namespace testsupport
