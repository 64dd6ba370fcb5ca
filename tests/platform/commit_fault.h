#pragma once
// A workstation's own connection to the test's PostgreSQL server, through a
// relay, whose next COMMIT, once armed, loses its connection in one of two
// ways: the session ended by the server just before the COMMIT is sent
// (nothing of the transaction is kept), or the COMMIT reaching the server and
// its answer cut on the way back (all of it is kept, and the workstation does
// not know). The statement observer it sets is taken off when it ends.
#include "db/connection.h"
#include "platform/test_relay.h"

#include <QVariant>

namespace testsupport {

class CommitFault {
public:
    enum Fault { EndedBeforeCommit, AnswerCut };

    // `server` is the test's own connection, which ends the workstation's
    // session; `profile` names the server the relay passes to.
    CommitFault(db::Connection& server, const db::ConnectionProfile& profile)
        : m_relay(profile.host, profile.port)
    {
        db::ConnectionProfile p = profile;
        p.host = QStringLiteral("127.0.0.1");
        p.port = m_relay.port();
        m_workstation.open(p);
        m_workstation.setStatementObserver([this, &server](const QString& text, const QVariantList&) {
            if (!m_armed || text != QLatin1String("COMMIT"))
                return;
            m_armed = false;
            if (m_fault == AnswerCut) {
                m_relay.setMode(TestRelay::Mode::CutAfterNextRequest);
                return;
            }
            const QVariant pid = m_workstation.scalar(QStringLiteral("SELECT pg_backend_pid()"));
            server.query(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS INTEGER), 60000)"), { pid });
        });
    }
    ~CommitFault() { m_workstation.setStatementObserver({}); }
    CommitFault(const CommitFault&) = delete;
    CommitFault& operator=(const CommitFault&) = delete;

    db::Connection& workstation() { return m_workstation; }
    // How many answers the relay has cut.
    int cuts() const { return m_relay.cuts(); }
    // The workstation's next COMMIT meets `fault`.
    void arm(Fault fault)
    {
        m_fault = fault;
        m_armed = true;
    }
    // Whether the armed fault is still waiting for a COMMIT.
    bool armed() const { return m_armed; }

private:
    TestRelay m_relay;
    db::Connection m_workstation;
    Fault m_fault = EndedBeforeCommit;
    bool m_armed = false;
};

} // namespace testsupport
