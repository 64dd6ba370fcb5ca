#pragma once
#include "db/catalogue.h"
#include "db/connection.h"
#include "server/rights.h"
#include "db/dberror.h"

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
    // An index over the rows that meet `where` only, so that a list of those
    // few rows (a query whose conditions include `where` as written) reads
    // the index, not the whole table.
    void indexWhere(const QString& indexName, const QString& table, const QString& columns, const QString& where);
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
    void columnChecks(const QString& name, const QString& columnsDdl);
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

// ---- Upgrade steps
//
// The schema modules are the definition of the current schema, and a new
// database gets it from them at once. A database of an earlier version gets
// its missing tables, columns, views, indexes and reference rows from the
// modules too; everything else that changed (a column's type, a constraint,
// an index of the same name over other columns, rows to move) is a numbered
// step. The database records the last step it has (tbSchemaVersion.SchemaStep);
// an install applies the missing ones in their order, each in a transaction
// of its own under the install lock, after the modules. Step 1 is the schema
// of the first version that kept steps; a database installed before it (a
// version row with no step, or tables with no version row) gets it, which
// brings every table, index and view to the current definition.

// A login made by an upgrade for a user of the store, with a one-time
// password to be told to the user once and changed at his first log-on.
struct OneTimeLogin {
    QString loginName;
    QString serverLogin;
    QString password;
};

// What a step works with: the connection, in the step's transaction, and the
// catalogue of a fresh install of this version (the definition to reach).
class SchemaStepContext {
public:
    SchemaStepContext(db::Connection& conn, const db::Catalogue& target) : m_conn(conn), m_target(target) {}
    db::Connection& connection() { return m_conn; }
    const db::Catalogue& target() const { return m_target; }
    void exec(const QString& sql, const QVariantList& params = {}) { m_conn.execute(sql, params); }
    // Brings one table to its current definition, rows kept (db::rebuildTable).
    void rebuildTable(const QString& table, const QMap<QString, QString>& conversions = {},
                      const QStringList& dropColumns = {});
    // Rebuilds every table whose columns or constraints differ from the
    // current definition, then makes the indexes and views equal it.
    void convergeAll();
    // For blockers: the rows a check constraint of the current definition
    // would refuse (db::rowsBreakingNewChecks).
    QStringList rowsBreakingNewChecks() { return db::rowsBreakingNewChecks(m_conn, m_target); }
    // The logins the step made with one-time passwords: handed to the
    // install's keeper before the step commits.
    QList<OneTimeLogin>& oneTimeLogins() { return m_logins; }

private:
    db::Connection& m_conn;
    const db::Catalogue& m_target;
    QList<OneTimeLogin> m_logins;
};

struct SchemaStep {
    int number = 0;
    QString description;
    // Rows that keep the step from running, one line each, naming them; read
    // before the install changes anything (the context's connection is at
    // the step before, and must not be written). Empty when nothing blocks it.
    std::function<QStringList(SchemaStepContext&)> blockers;
    // What the administrator does about the blocking rows.
    QString resolution;
    std::function<void(SchemaStepContext&)> apply;
};

void registerSchemaStep(SchemaStep step);
void unregisterSchemaStep(int number); // for tests
struct SchemaStepRegistrar {
    explicit SchemaStepRegistrar(SchemaStep step) { registerSchemaStep(std::move(step)); }
};
// The number of the program's last step.
int latestSchemaStep();
// The last step the database has; 0 for one installed before steps were kept.
int installedSchemaStep(db::Connection& conn);

// Rows of the register stop an upgrade: the message names them and says what
// to do. Nothing was changed.
class UpgradeBlockedError : public db::DbError {
public:
    using db::DbError::DbError;
};

// The catalogue of a fresh install of this version, made beside the database
// and thrown away (SQLite: a temporary data folder; PostgreSQL: a second set
// of schemas in a transaction that is rolled back).
db::Catalogue freshCatalogue(db::Connection& conn);
// How the database departs from a fresh install of this version (db::catalogueDifferences).
QStringList schemaDifferences(db::Connection& conn);

// What an install found and did.
struct InstallReport {
    QString previousVersion; // empty when the database had no schema version
    bool wasEmpty = false;   // nothing of the program's was there
    QString version;         // the version it is at now
    QString workstationRole; // the PostgreSQL group role given the workstation rights; empty when none
    QString administratorsRole; // its administrators' group
    int previousStep = 0;    // the last step the database had
    QStringList stepsApplied; // "2: description", in order
    // Logins made for the users of an older database that kept their
    // password hashes (step 3): each with a one-time password, to be told to
    // the user once and changed at his first log-on.
    using OneTimeLogin = server::OneTimeLogin;
    QList<OneTimeLogin> oneTimeLogins;
    // What the administrator is told besides: logins taken out of the
    // groups, what the server's administrator still has to revoke.
    QStringList notices;
};

// What the caller does with one-time passwords: `keepOneTimeLogins` runs
// before the logins are committed (the command writes them to a file only
// the installing account reads; a throw stops the install and makes no
// login), `dropOneTimeLogins` when the install fails after that and the
// logins were rolled back.
struct InstallOptions {
    std::function<void(const QList<OneTimeLogin>&)> keepOneTimeLogins;
    std::function<void()> dropOneTimeLogins;
};

// Creates or completes the schema and reference rows of the program's
// databases, applies the missing upgrade steps and records the schema
// version. After an upgrade the database is compared with a fresh install;
// the version is recorded only when they are equal (a DbError names each
// difference otherwise). Throws UpgradeBlockedError, having changed nothing,
// when rows of the register keep a step from running. On PostgreSQL it
// grants the workstation group's and the administrators' group's rights
// (rights.h) to `workstationRole` and its administrators' group (created when
// missing), or to the role a previous install recorded, or else to
// "<database>_workstation"; and a database whose user store still keeps
// password hashes loses them and gets a login for each active user (step 3,
// InstallReport::oneTimeLogins), all in one transaction from the groups to
// the version row, so that a failure leaves it as it was. Needs the right to
// change the schema and create roles: the database owner's task.
InstallReport installSchema(db::Connection& conn, const QString& workstationRole = {}, const InstallOptions& options = {});
// The group role the last install gave a workstation's rights; empty when none.
QString workstationRole(db::Connection& conn);
// The length of a bounded text column (VARCHAR(n), CHAR(n)) as its table
// declares it, the one place each length is written; 0 for a column that is
// not bounded or not known. `table` as the code names it ("tbFAAssetManager",
// "Inventory.tbInvMaster"), without regard to case.
int textLimit(const QString& table, const QString& column);
// What the modules run, as recorded without a connection.
QStringList schemaRecording();
// A column as the schema declares it: its name as written, its type's word
// (VARCHAR, NUMERIC, INTEGER, ...), the length of a VARCHAR (0 for none),
// whether it may not be NULL and whether it is part of the table's key.
struct DeclaredColumn {
    QString name;
    QString type;
    int length = 0;
    bool notNull = false;
    bool key = false;
};
// The columns of a table as its area declares them, in their order; empty
// when no area declares the table. `table` as the code names it.
QList<DeclaredColumn> declaredColumns(const QString& table);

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
    int installedStep = 0;
    int requiredStep = 0;
    // The message for a database that is not at the program's version.
    QString message() const;
};
// Reads the schema version row; needs no right but reading.
SchemaStatus schemaStatus(db::Connection& conn);

} // namespace server
