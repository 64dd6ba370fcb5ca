#pragma once
#include <QString>

namespace db {

enum class Backend { SQLite, PostgreSQL };

// Where the program's databases live. SQLite keeps one file per database in a
// data folder; PostgreSQL keeps one schema per database in one server database.
struct ConnectionProfile {
    Backend backend = Backend::SQLite;
    QString dataFolder;         // SQLite
    QString host;               // PostgreSQL; empty = local socket
    int port = 0;               // PostgreSQL; 0 = the driver's default
    QString database;           // PostgreSQL database name
    QString user;               // PostgreSQL login
    QString password;           // held in memory only, never written anywhere
    QString options;            // extra driver options
    // PostgreSQL: the longest a statement may run and the longest it may
    // wait for another's lock, in seconds (0: no limit); the workstation
    // gives up on a server that does not answer a few seconds after the
    // statement's limit. TCP keepalives notice a dead server meanwhile.
    int statementTimeoutSeconds = 30;
    int lockTimeoutSeconds = 15;

    QString serverName() const; // what the status bar shows as the server
};

Backend backendFromName(const QString& name); // "sqlite" or "postgresql"/"psql"
QString backendName(Backend b);

} // namespace db
