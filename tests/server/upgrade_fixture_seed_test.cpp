// Not run by the suite: fills the database that RA_SEED_PROFILE names
// ("sqlite:FOLDER" or "postgresql:DATABASE", the server from the PG*
// variables) with the rows of an upgrade fixture. tests/server/fixtures/
// make_fixtures.sh runs it after the program's --install-schema.
#include "support/upgrade_fixture.h"

#include <gtest/gtest.h>

TEST(UpgradeFixture, DISABLED_SeedTheNamedDatabase)
{
    const QString named = qEnvironmentVariable("RA_SEED_PROFILE");
    ASSERT_FALSE(named.isEmpty()) << "RA_SEED_PROFILE names no database";
    db::ConnectionProfile p;
    p.backend = db::backendFromName(named.section(':', 0, 0));
    if (p.backend == db::Backend::SQLite)
        p.dataFolder = named.section(':', 1);
    else
        p.database = named.section(':', 1);
    db::Connection conn;
    conn.open(p);
    testsupport::seedEveryTable(conn, 200, 12);
}
