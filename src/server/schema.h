#pragma once
#include "db/connection.h"
#include "server/rights.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace server {

// Builds one area's tables, views, indexes and reference rows. Everything an
// area installs goes through the builder, so that installing is idempotent:
// a table that exists gets the columns it lacks, a reference row that exists
// is left as it is.
class SchemaBuilder {
public:
    explicit SchemaBuilder(db::Connection* conn) : m_conn(conn) {}

    // CREATE TABLE; `name` as the code names it ("tbFAMaster", "Inventory.tbInvMaster").
    void table(const QString& name, const QString& columnsDdl);
    void index(const QString& indexName, const QString& table, const QString& columns, bool unique = false);
    // A unique index over the rows that meet `where` only (a partial index),
    // e.g. unique among the non-empty values of a column.
    void uniqueIndexWhere(const QString& indexName, const QString& table, const QString& columns, const QString& where);
    // An index that serves the case-insensitive searches of a text column:
    // equality with a value and "starts with" a value, as the lists match them.
    void searchIndex(const QString& indexName, const QString& table, const QString& column);
    void view(const QString& name, const QString& select);
    // Reference rows: inserted when no row with the same key exists (the table needs a key).
    void seed(const QString& table, const QStringList& columns, const QVector<QVariantList>& rows);
    // Any other DDL statement, run as it stands.
    void exec(const QString& ddl);

    const QStringList& recorded() const { return m_recorded; }
    db::Connection* connection() const { return m_conn; }

private:
    db::Connection* m_conn; // null when only recording (fingerprint)
    QStringList m_recorded;
    void run(const QString& sql, const QVariantList& params = {});
};

struct SchemaModule {
    QString name;
    int order = 100; // lower first: tables before the views over them
    std::function<void(SchemaBuilder&)> build;
};

void registerSchemaModule(SchemaModule module);

// Registers an area's schema when the library loads.
struct SchemaRegistrar {
    SchemaRegistrar(const QString& name, int order, std::function<void(SchemaBuilder&)> build)
    {
        registerSchemaModule({ name, order, std::move(build) });
    }
};

// What an install found and did.
struct InstallReport {
    QString previousVersion; // empty when the database had no schema version
    bool wasEmpty = false;   // nothing of the program's was there
    QString version;         // the version it is at now
    QString workstationRole; // the PostgreSQL group role given the workstation rights; empty when none
    QString administratorsRole; // its administrators' group
    // Logins made for the users of an older database that kept their
    // password hashes: each with a one-time password, to be told to the
    // user once and changed at his first log-on. Never written anywhere.
    struct OneTimeLogin {
        QString loginName;
        QString serverLogin;
        QString password;
    };
    QList<OneTimeLogin> oneTimeLogins;
};

// Creates or completes the schema and reference rows of the program's
// databases and records the schema version. On PostgreSQL it grants the
// workstation group's and the administrators' group's rights (rights.h) to
// `workstationRole` and its administrators' group (created when missing), or
// to the role a previous install recorded, or else to "<database>_workstation";
// and a database whose user store still keeps password hashes gets a login
// for each active user (InstallReport::oneTimeLogins) and loses the hashes.
// Needs the right to change the schema and create roles: an administrator's task.
InstallReport installSchema(db::Connection& conn, const QString& workstationRole = {});
// The group role the last install gave a workstation's rights; empty when none.
QString workstationRole(db::Connection& conn);
// What the modules run, as recorded without a connection.
QStringList schemaRecording();
// A fingerprint of everything installSchema runs (for reusing a prepared test database).
QString schemaFingerprint();
// The schema version this program needs: the fingerprint of its schema.
QString schemaVersion();

// Where a database stands against the program's schema.
struct SchemaStatus {
    enum State { Current, Empty, Outdated };
    State state = Empty;
    QString installed; // the database's version; empty when it has none
    QString required;  // the program's
    // The message for a database that is not at the program's version.
    QString message() const;
};
// Reads the schema version row; needs no right but reading.
SchemaStatus schemaStatus(db::Connection& conn);

} // namespace server
