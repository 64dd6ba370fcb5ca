// The log-on component's user store, installed with the program's schema so
// that a workstation's log-on creates nothing.
#include "logon/userstore.h"
#include "server/schema.h"

namespace {

server::SchemaRegistrar reg("logon", 5, [](server::SchemaBuilder& b) {
    // Each engine's store; a recording (the fingerprint) takes both.
    const db::Connection* c = b.connection();
    for (db::Backend e : { db::Backend::SQLite, db::Backend::PostgreSQL })
        if (!c || c->backend() == e)
            for (const logon::StoreTable& t : logon::UserStore::tables(e))
                b.table(t.name, t.columns);
});

} // namespace
