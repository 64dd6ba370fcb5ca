// Every table of the program states the group that may write it.
#include "server/rights.h"
#include "server/schema.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

namespace {

using RightsTest = testsupport::DbTest;

TEST_F(RightsTest, EveryTableOfTheSchemaStatesItsGroup)
{
    const QStringList tables = server::schemaTables();
    EXPECT_GT(tables.size(), 50);
    for (const QString& t : tables)
        EXPECT_NE(server::rightsOf(t), nullptr) << t.toStdString() << " has no group in src/server/rights.cpp";
    // On the server also what a module made by a statement of its own.
    if (backend() != db::Backend::PostgreSQL)
        return;
    db::Recordset rs = conn().query("SELECT n.nspname AS s, c.relname AS t FROM pg_catalog.pg_class c "
                                    "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p') "
                                    "AND n.nspname IN ('ridovadedu', 'inventory', 'password', 'patient_data', 'build_file')");
    ASSERT_GT(rs.recordCount(), 50);
    for (; !rs.eof(); rs.moveNext()) {
        const QString s = rs.text("s"), t = rs.text("t");
        EXPECT_NE(server::rightsOf(s == "ridovadedu" ? t : s + "." + t), nullptr) << (s + "." + t).toStdString();
    }
}

TEST_F(RightsTest, OnlyTheAdministeredTablesFilterTheirRows)
{
    for (const server::TableRights& r : server::tableRights())
        if (!r.workstationRows.isEmpty())
            EXPECT_EQ(r.group, server::TableGroup::Administered) << r.table.toStdString();
    ASSERT_NE(server::rightsOf("tbFaUserLogs"), nullptr);
    EXPECT_EQ(server::rightsOf("TBFAUSERLOGS")->group, server::TableGroup::Appended);
    EXPECT_EQ(server::rightsOf("password.tblogonusers")->group, server::TableGroup::Administered);
    EXPECT_EQ(server::rightsOf("tbNoSuchTable"), nullptr);
}

} // namespace
