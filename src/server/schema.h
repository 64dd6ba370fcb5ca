#pragma once
#include "db/connection.h"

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

// Creates or completes the schema and reference rows of the program's databases.
void installSchema(db::Connection& conn);
// A fingerprint of everything installSchema runs (for reusing a prepared test database).
QString schemaFingerprint();

} // namespace server
