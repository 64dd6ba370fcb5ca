// Every table of the program states the group that may write it.
#include "server/rights.h"
#include "server/schema.h"
#include "support/db_fixture.h"

#include <QHash>
#include <gtest/gtest.h>
#include <utility>

namespace {

using RightsTest = testsupport::DbTest;

TEST_F(RightsTest, EveryTableOfTheSchemaStatesItsGroup)
{
    const QStringList tables = server::schemaTables();
    // This is a floor, not the exact number: with an empty or cut-off list the loop below would
    // pass without having checked anything.
    EXPECT_GT(tables.size(), 50);
    for (const QString& t : tables)
        EXPECT_NE(server::rightsOf(t), nullptr) << t.toStdString() << " has no group in src/server/rights.cpp";
    // On the server also what a module made by a statement of its own.
    if (backend() != db::Backend::PostgreSQL)
        return;
    // The kinds 'r' and 'p' are ordinary and partitioned tables, so views, indexes and sequences
    // are left out.
    db::Recordset rs = conn().query("SELECT n.nspname AS s, c.relname AS t FROM pg_catalog.pg_class c "
                                    "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p') "
                                    "AND n.nspname IN ('ridovadedu', 'inventory', 'password', 'patient_data', 'build_file')");
    ASSERT_GT(rs.recordCount(), 50);
    for (; !rs.eof(); rs.moveNext()) {
        const QString s = rs.text("s"), t = rs.text("t");
        // A table in ridovadedu is looked up by its bare name, a table of another schema as
        // schema.table, such as password.tblogonfailures. The catalogue gives names as the server
        // stores them, so the lookup has to succeed for that spelling too.
        EXPECT_NE(server::rightsOf(s == "ridovadedu" ? t : s + "." + t), nullptr) << (s + "." + t).toStdString();
    }
}

TEST_F(RightsTest, OnlyTheAdministeredTablesFilterTheirRows)
{
    for (const server::TableRights& r : server::tableRights())
        if (!r.workstationRows.isEmpty()) {
            EXPECT_EQ(r.group, server::TableGroup::Administered) << r.table.toStdString();
        }
    // An unknown name gives a null pointer and no default group; the null checks in the other
    // tests depend on that.
    EXPECT_EQ(server::rightsOf("tbNoSuchTable"), nullptr);
}

// What the server grants each group on each table is what the table's group
// promises: read by the server's own privilege check, table by table.
TEST_F(RightsTest, TheServerGrantsEachGroupWhatItsTablesGroupPromises)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "the embedded database has no roles";
    // The administrators' role is named from this one, so an empty name ends the test before any
    // privilege is asked for.
    const QString ws = server::workstationRole(conn());
    ASSERT_FALSE(ws.isEmpty());
    const QString admin = server::administratorsRole(ws);
    // The letters stand in the order S, I, U, D in which held() appends them, because the two
    // strings are compared as text.
    struct Promise {
        const char* workstation;   // privileges held, of SELECT, INSERT, UPDATE, DELETE
        const char* administrators;
    };
    // A new group needs an entry here: for a missing key value() gives null pointers, which
    // compare like the empty strings of Kept.
    const QHash<server::TableGroup, Promise> promised{
        { server::TableGroup::Business, { "SIUD", "SIUD" } },
        { server::TableGroup::Administered, { "S", "SIUD" } },
        { server::TableGroup::Appended, { "SI", "SI" } },
        { server::TableGroup::Installed, { "S", "S" } },
        { server::TableGroup::Kept, { "", "" } },
    };
    // One question to the server for each privilege; the answer includes what the role holds
    // through membership or PUBLIC. A role that may only read gives "S".
    const auto held = [&](const QString& role, const QString& object) {
        QString out;
        for (const auto& [letter, privilege] : { std::pair{ 'S', "SELECT" }, std::pair{ 'I', "INSERT" },
                                                 std::pair{ 'U', "UPDATE" }, std::pair{ 'D', "DELETE" } })
            if (conn().scalar("SELECT has_table_privilege(?, ?, ?)", { role, object, QString::fromLatin1(privilege) }).toBool())
                out += QLatin1Char(letter);
        return out;
    };
    db::Recordset rs = conn().query("SELECT n.nspname AS s, c.relname AS t FROM pg_catalog.pg_class c "
                                    "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p') "
                                    "AND n.nspname IN ('ridovadedu', 'inventory', 'password', 'patient_data', 'build_file')");
    int checked = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString s = rs.text("s"), t = rs.text("t");
        const server::TableRights* r = server::rightsOf(s == "ridovadedu" ? t : s + "." + t);
        ASSERT_NE(r, nullptr) << t.toStdString();
        // has_table_privilege reads the name as SQL does, so schema and table are quoted
        // separately; an unquoted capital would be folded to lower case.
        const QString object = conn().quotedIdentifier(s) + "." + conn().quotedIdentifier(t);
        EXPECT_EQ(held(ws, object), QLatin1String(promised.value(r->group).workstation)) << object.toStdString();
        EXPECT_EQ(held(admin, object), QLatin1String(promised.value(r->group).administrators)) << object.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 50);
    // No group may make or change roles, or pass itself on.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM pg_catalog.pg_roles WHERE rolname IN (?, ?) AND (rolcreaterole OR rolsuper "
                      "OR rolcreatedb OR rolcanlogin OR rolbypassrls OR rolreplication)", { ws, admin }), "0");
    // roleid is the role that was joined, so this counts the memberships in either role whose
    // holder could admit others.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM pg_catalog.pg_auth_members m JOIN pg_catalog.pg_roles g ON g.oid = m.roleid "
                      "WHERE g.rolname IN (?, ?) AND m.admin_option", { ws, admin }), "0");
}

} // namespace
