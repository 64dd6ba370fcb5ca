/*
 * Stands between a database client and a PostgreSQL server and forwards bytes both ways, so that
 * tests can disturb the connection. The constructor opens a loopback port and starts one thread,
 * whose loop() accepts clients, pairs each with its own upstream connection and polls them all.
 * The mode decides what happens to traffic: pass it, swallow it, or deliver one request and cut
 * the connection when the answer comes. The destructor stops and joins the thread.
 */
#include "test_relay.h"

#include <QDeadlineTimer>
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>

namespace testsupport {

namespace {
// Ends the loop after 90 seconds even if the destructor is never reached.
constexpr int kLifetimeMs = 90000;

// send() may take only part of the data, so it repeats until all is gone. MSG_NOSIGNAL turns a
// closed peer into a false result; otherwise SIGPIPE would end the test process.
bool writeAll(int fd, const char* data, ssize_t n)
{
    while (n > 0) {
        const ssize_t w = ::send(fd, data, size_t(n), MSG_NOSIGNAL);
        if (w <= 0)
            return false;
        data += w;
        n -= w;
    }
    return true;
}
} // namespace

TestRelay::TestRelay(const QString& host, int port) : m_host(host), m_upstreamPort(port > 0 ? port : 5432)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname() then reports.
    a.sin_port = 0;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(m_listen, 16) == 0) {
        socklen_t len = sizeof a;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
    }
    // Started last, because loop() uses m_listen at once.
    m_thread = std::thread([this] { loop(); });
}

TestRelay::~TestRelay()
{
    // The loop sees the flag after at most one 50 ms poll if idle. The listener is closed after
    // the join, as the loop still polls it until then.
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
}

int TestRelay::connectUpstream() const
{
    // An empty host or one starting with a slash means a Unix socket folder: empty with port 5432
    // gives /var/run/postgresql/.s.PGSQL.5432.
    if (m_host.isEmpty() || m_host.startsWith('/')) {
        const QByteArray path = (m_host.isEmpty() ? QByteArray("/var/run/postgresql") : m_host.toUtf8()) + "/.s.PGSQL." +
                                QByteArray::number(m_upstreamPort);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un u{};
        u.sun_family = AF_UNIX;
        std::strncpy(u.sun_path, path.constData(), sizeof u.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&u), sizeof u) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (::getaddrinfo(m_host.toUtf8().constData(), QByteArray::number(m_upstreamPort).constData(), &hints, &res) != 0)
        return -1;
    int fd = -1;
    // Tries each resolved address until one connects; fd stays -1 if none does.
    for (addrinfo* r = res; r && fd < 0; r = r->ai_next) {
        fd = ::socket(r->ai_family, r->ai_socktype, r->ai_protocol);
        if (fd >= 0 && ::connect(fd, r->ai_addr, r->ai_addrlen) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ::freeaddrinfo(res);
    return fd;
}

void TestRelay::loop()
{
    struct Pair {
        int client;
        int server;
        bool cutting = false; // the request went on: the answer is not passed back
    };
    std::vector<Pair> pairs;
    const QDeadlineTimer life(kLifetimeMs);
    char buf[65536];
    while (!m_stop && !life.hasExpired()) {
        // Slot 0 is the listener; pair i has its client at 1 + 2i and its server at 2 + 2i.
        std::vector<pollfd> fds;
        fds.push_back({ m_listen, POLLIN, 0 });
        for (const Pair& p : pairs) {
            fds.push_back({ p.client, POLLIN, 0 });
            fds.push_back({ p.server, POLLIN, 0 });
        }
        if (::poll(fds.data(), nfds_t(fds.size()), 50) <= 0)
            continue;
        if (fds[0].revents & POLLIN) {
            const int c = ::accept(m_listen, nullptr, nullptr);
            if (c >= 0) {
                const int s = connectUpstream();
                if (s < 0)
                    ::close(c);
                else
                    pairs.push_back({ c, s });
            }
        }
        // A pair accepted just now was not polled: it waits for the next round.
        const size_t polled = (fds.size() - 1) / 2;
        std::vector<Pair> kept(pairs.begin() + std::ptrdiff_t(polled), pairs.end());
        for (size_t i = 0; i < polled; ++i) {
            Pair p = pairs[i];
            const pollfd& cf = fds[1 + 2 * i];
            const pollfd& sf = fds[2 + 2 * i];
            bool alive = true;
            const Mode mode = m_mode;
            if (cf.revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(p.client, buf, sizeof buf, 0);
                if (n <= 0)
                    alive = false;
                else if (mode == Mode::Pass)
                    alive = writeAll(p.server, buf, n);
                else if (mode == Mode::CutAfterNextRequest) {
                    // The request is delivered first, so the server carries it out and only the
                    // answer is lost. The mode then returns to Pass, so just one request is hit.
                    alive = writeAll(p.server, buf, n);
                    p.cutting = true;
                    m_mode = Mode::Pass;
                }
                // Swallow: the bytes go nowhere.
            }
            if (alive && (sf.revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(p.server, buf, sizeof buf, 0);
                if (n <= 0)
                    alive = false;
                else if (p.cutting) {
                    // The server answered the request: the workstation never hears it.
                    ++m_cuts;
                    alive = false;
                } else if (m_mode != Mode::Swallow)
                    alive = writeAll(p.client, buf, n);
            }
            if (alive) {
                kept.push_back(p);
            } else {
                ::close(p.client);
                ::close(p.server);
            }
        }
        pairs = std::move(kept);
    }
    // Closes what is still open after a stop or at the end of the lifetime.
    for (const Pair& p : pairs) {
        ::close(p.client);
        ::close(p.server);
    }
}

} // namespace testsupport
