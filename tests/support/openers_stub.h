#pragma once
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

} // namespace testsupport
