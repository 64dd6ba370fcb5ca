#pragma once
// A PostgreSQL server of the test's own: a cluster made with initdb in a
// temporary folder, listening on 127.0.0.1 at a free port, that the test
// stops (as a crash or a power cut does: no shutdown checkpoint, every
// session cut) and starts again while its workstations are connected. The
// server's programs are looked for on PATH, then in the Debian folders of
// each installed version (newest first); a test without them skips.
// Run by root, the cluster belongs to the postgres account, as the server
// refuses to run as root.
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

class PrivateServer {
public:
    // A new cluster, started; nullptr with the reason in `why` when the
    // server's programs are not there or the cluster could not be made.
    static std::unique_ptr<PrivateServer> make(QString* why);
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return m_port; }
    // The cluster's owner (a superuser, trusted on 127.0.0.1).
    QString user() const { return QStringLiteral("ra_owner"); }

    // Both return when the server has stopped or answers; false with the
    // server's log in `why`.
    bool stop(QString* why = nullptr);
    bool start(QString* why = nullptr);

private:
    PrivateServer() = default;
    bool run(const QString& program, const QStringList& args, QString* why);

    QTemporaryDir m_dir;
    QString m_bin;
    QString m_runAs; // the account that runs the server, when not the caller
    int m_port = 0;
    bool m_running = false;
};

} // namespace testsupport
