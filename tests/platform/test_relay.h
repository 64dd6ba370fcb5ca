#pragma once
// A relay between a workstation and the test's PostgreSQL server, on
// 127.0.0.1 only, that can stand for a failing network: pass the bytes,
// swallow them (a network that stops answering), or let the next request
// reach the server and cut the connection before its answer comes back.
// It stops when destroyed, and by itself after a minute and a half.
#include <QString>
#include <atomic>
#include <thread>
#include <vector>

namespace testsupport {

class TestRelay {
public:
    enum class Mode { Pass, Swallow, CutAfterNextRequest };
    // `host` and `port` name the server as the PG* variables do (a host
    // starting with '/' is a socket folder).
    TestRelay(const QString& host, int port);
    ~TestRelay();
    TestRelay(const TestRelay&) = delete;
    TestRelay& operator=(const TestRelay&) = delete;

    int port() const { return m_port; }
    void setMode(Mode m) { m_mode = m; }
    // How many connections were cut after a request reached the server.
    int cuts() const { return m_cuts; }

private:
    void loop();
    int connectUpstream() const;

    QString m_host;
    int m_upstreamPort;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<Mode> m_mode{ Mode::Pass };
    std::atomic<bool> m_stop{ false };
    std::atomic<int> m_cuts{ 0 };
    std::thread m_thread;
};

} // namespace testsupport
