// The log-on component's user store, installed with the program's schema so
// that a workstation's log-on creates nothing.
#include "logon/userstore.h"
#include "server/schema.h"

namespace {

server::SchemaRegistrar reg("logon", 5, [](server::SchemaBuilder& b) {
    for (const logon::StoreTable& t : logon::UserStore::tables())
        b.table(t.name, t.columns);
});

} // namespace
