/*
 * Runs a throwaway PostgreSQL cluster by calling the server's own programs. The factory finds
 * them, settles which account runs them, picks a port, creates the cluster and starts it. Every
 * program call passes through one helper, which also gathers the error text. Data, log and socket
 * share the temporary folder, and the port stays fixed, so a stopped server comes back at the same
 * address with the same data.
 */
#include "support/private_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QVersionNumber>

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

// The folder holding initdb and pg_ctl: PATH first, then Debian's
// /usr/lib/postgresql/<version>/bin, the newest version first.
QString serverPrograms()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("pg_ctl"));
    if (!onPath.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("initdb")).isEmpty())
        return QFileInfo(onPath).absolutePath();
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList names = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Names compare as version numbers, not as text: 16 comes before 9.6, where descending text
    // order would put 9.6 first.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
    });
    // A version folder lacking either program is passed over for the next. When the parent folder
    // does not exist the list is empty and the result is an empty string.
    for (const QString& v : names) {
        const QDir bin(versions.filePath(v + QStringLiteral("/bin")));
        if (QFileInfo(bin.filePath(QStringLiteral("pg_ctl"))).isExecutable()
            && QFileInfo(bin.filePath(QStringLiteral("initdb"))).isExecutable())
            return bin.absolutePath();
    }
    return {};
}

// A port of 127.0.0.1 that nothing listens on now.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port at bind; getsockname then reads back which one it
    // chose.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

} // namespace

std::unique_ptr<PrivateServer> PrivateServer::make(QString* why)
{
    // The constructor is private, so std::make_unique cannot call it. On an early return the
    // destructor finds m_running false and stops nothing.
    std::unique_ptr<PrivateServer> s(new PrivateServer);
    s->m_bin = serverPrograms();
    if (s->m_bin.isEmpty()) {
        *why = QStringLiteral("the PostgreSQL server's programs (initdb, pg_ctl) are not installed");
        return nullptr;
    }
    if (!s->m_dir.isValid()) {
        *why = QStringLiteral("no temporary folder for the cluster");
        return nullptr;
    }
    if (::geteuid() == 0) {
        // The server never runs as root: the postgres account runs it, in a
        // folder it owns.
        const passwd* pw = ::getpwnam("postgres");
        if (!pw || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty()) {
            *why = QStringLiteral("run as root without a postgres account to run the server");
            return nullptr;
        }
        // QTemporaryDir makes a folder that only its creator may enter, so without the change of
        // owner the postgres account could not create the cluster in it.
        if (::chown(QFile::encodeName(s->m_dir.path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            *why = QStringLiteral("the cluster's folder cannot be given to the postgres account");
            return nullptr;
        }
        // Must be set before initdb runs, since the helper reads it to switch accounts and the
        // cluster's files have to belong to the account that starts the server.
        s->m_runAs = QStringLiteral("postgres");
    }
    s->m_port = freePort();
    const QString data = QDir(s->m_dir.path()).filePath(QStringLiteral("data"));
    // Local connections need no password, so host, port and user are enough to connect. The C
    // locale makes text sort by byte values, whatever the machine's own settings.
    if (!s->run(QStringLiteral("initdb"),
                { QStringLiteral("-D"), data, QStringLiteral("-U"), s->user(), QStringLiteral("-A"), QStringLiteral("trust"),
                  QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"), QStringLiteral("--no-sync") },
                why))
        return nullptr;
    if (!s->start(why))
        return nullptr;
    return s;
}

// This body runs before m_dir is destroyed, so the server is stopped while its data folder still
// exists.
PrivateServer::~PrivateServer()
{
    if (m_running)
        stop();
}

bool PrivateServer::run(const QString& program, const QStringList& args, QString* why)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The account switched to may not be able to enter the caller's current folder, but it owns
    // this one.
    p.setWorkingDirectory(m_dir.path());
    const QString path = QDir(m_bin).filePath(program);
    if (m_runAs.isEmpty())
        p.start(path, args);
    else
        p.start(QStringLiteral("runuser"), QStringList{ QStringLiteral("-u"), m_runAs, QStringLiteral("--"), path } + args);
    // The limit is 180 seconds, longer than the 120 that pg_ctl is given to wait at start, so
    // pg_ctl reports its own timeout first. A program that cannot be launched also ends up false
    // here.
    const bool done = p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!done && why) {
        *why = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(p.readAll()));
        // The server writes its reasons to this log rather than to pg_ctl's output. Only the last
        // 4000 bytes are added, and nothing when initdb fails before a log exists.
        QFile log(QDir(m_dir.path()).filePath(QStringLiteral("server.log")));
        if (log.open(QIODevice::ReadOnly))
            *why += QStringLiteral("\n") + QString::fromLocal8Bit(log.readAll().right(4000));
    }
    return done;
}

bool PrivateServer::start(QString* why)
{
    const QString data = QDir(m_dir.path()).filePath(QStringLiteral("data"));
    // The socket goes in the cluster's folder because the default one may not be writable for this
    // account. Without fsync, writes still survive an abrupt stop of the server, as the operating
    // system keeps running.
    const QString options = QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -c unix_socket_directories='%2' -c fsync=off "
                                           "-c max_connections=40")
                                .arg(m_port)
                                .arg(m_dir.path());
    m_running = run(QStringLiteral("pg_ctl"),
                    { QStringLiteral("-D"), data, QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("120"),
                      QStringLiteral("-l"), QDir(m_dir.path()).filePath(QStringLiteral("server.log")), QStringLiteral("-o"),
                      options, QStringLiteral("start") },
                    why);
    return m_running;
}

bool PrivateServer::stop(QString* why)
{
    const QString data = QDir(m_dir.path()).filePath(QStringLiteral("data"));
    // Immediate mode skips the orderly shutdown, so the next start replays the write-ahead log
    // before it accepts sessions.
    const bool stopped = run(QStringLiteral("pg_ctl"),
                             { QStringLiteral("-D"), data, QStringLiteral("-w"), QStringLiteral("-m"), QStringLiteral("immediate"),
                               QStringLiteral("stop") },
                             why);
    // After a failed stop the flag stays true, so the destructor tries again.
    if (stopped)
        m_running = false;
    return stopped;
}

} // namespace testsupport
