// Upgrades of an existing database: columns added to tables that hold rows,
// views whose columns changed, and a database of the previous schema (no
// version row, the old employee view, a missing table of the user store).
#include "add_user.h"
#include "db/dberror.h"
#include "logon/console.h"
#include "server/schema.h"
#include "support/logon_helpers.h"

#include <sstream>

namespace {

class SchemaUpgradeTest : public testsupport::LogonTest {
protected:
    // The database as the previous version of the program left it.
    void makePreviousVersion()
    {
        conn().execute("DROP TABLE tbSchemaVersion");
        if (backend() == db::Backend::SQLite) // the embedded database's own
            conn().execute("DROP TABLE PASSWORD.tbLogonFailures");
        for (const QString& s : conn().dialect().replaceView(
                 "vw_Emp", "SELECT e.EmpNum AS empnum, e.LastName AS EmpName, e.DepartmentCode AS DepartmentCode, "
                           "d.Department AS Department, 'old' AS OldColumn "
                           "FROM tbHREmployee e LEFT JOIN tbHRDepartment d ON d.DepartmentCode = e.DepartmentCode"))
            conn().execute(s);
        conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('D01', 'RADIOLOGY', 1)");
        conn().execute("INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, EmployeeStatusCode, DepartmentCode) "
                       "VALUES ('1001', 'REYES', 'ANA', '1', 'D01')");
    }
    void expectCurrentSchema()
    {
        EXPECT_EQ(server::schemaStatus(conn()).state, server::SchemaStatus::Current);
        EXPECT_EQ(conn().objectExists("PASSWORD.tbLogonFailures"), backend() == db::Backend::SQLite);
        EXPECT_FALSE(conn().query("SELECT * FROM vw_Emp WHERE 1 = 0").hasField("OldColumn"));
        EXPECT_EQ(rowsOf("SELECT empnum, Department FROM vw_Emp"), QStringList{ "1001|RADIOLOGY" });
    }
};

TEST_F(SchemaUpgradeTest, AddedNotNullColumnsAndChangedViewsReachAnExistingTable)
{
    conn().execute("CREATE TABLE tbUpgradeProbe (Code VARCHAR(10) NOT NULL PRIMARY KEY)");
    conn().execute("INSERT INTO tbUpgradeProbe (Code) VALUES ('A')");
    for (const QString& s : conn().dialect().replaceView("vw_UpgradeProbe", "SELECT Code, 'old' AS Extra FROM tbUpgradeProbe"))
        conn().execute(s);

    server::SchemaBuilder b(&conn());
    b.table("tbUpgradeProbe", "Code VARCHAR(10) NOT NULL PRIMARY KEY, Qty INTEGER NOT NULL, Name VARCHAR(20) NOT NULL, "
                              "Amount NUMERIC(19,4) NOT NULL DEFAULT 1, Note VARCHAR(20)");
    b.view("vw_UpgradeProbe", "SELECT Code, Qty, Name FROM tbUpgradeProbe");
    EXPECT_EQ(rowsOf("SELECT Code, Qty, Name, Amount, Note FROM tbUpgradeProbe"), QStringList{ "A|0||1|<null>" });
    EXPECT_EQ(conn().query("SELECT * FROM vw_UpgradeProbe").columns().join(',').toLower(), "code,qty,name");
    EXPECT_EQ(rowsOf("SELECT Code, Qty FROM vw_UpgradeProbe"), QStringList{ "A|0" });

    // A NOT NULL date has no empty value to give the rows: the install says so.
    try {
        b.table("tbUpgradeProbe", "Code VARCHAR(10) NOT NULL PRIMARY KEY, Since DATE NOT NULL");
        ADD_FAILURE() << "a NOT NULL date was added without a default";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains("Since")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("no default"));
    }
}

TEST_F(SchemaUpgradeTest, APreviousVersionIsUpgradedByTheAdministratorsCommand)
{
    makePreviousVersion();
    const server::SchemaStatus st = server::schemaStatus(conn());
    EXPECT_EQ(st.state, server::SchemaStatus::Outdated);
    EXPECT_TRUE(st.installed.isEmpty());
    EXPECT_TRUE(st.message().contains(server::schemaVersion()));

    std::istringstream none;
    logon::console::setInput(&none);
    const int rc = runInstallSchema({ "RidovAdedu", "--install-schema" });
    logon::console::setInput(nullptr);
    EXPECT_EQ(rc, 0);
    expectCurrentSchema();
    // A second run finds nothing missing and keeps the rows.
    EXPECT_EQ(runInstallSchema({ "RidovAdedu", "--install-schema" }), 0);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbHREmployee"), "1");
}

TEST_F(SchemaUpgradeTest, ALogOnUpgradesOnlyTheEmbeddedDatabase)
{
    makePreviousVersion();
    logon::clsCurrentUser user;
    if (backend() == db::Backend::SQLite) {
        ASSERT_NO_THROW(user.connect(database().profile()));
        expectCurrentSchema();
    } else {
        EXPECT_THROW(user.connect(database().profile()), logon::SchemaOutdatedError);
        EXPECT_EQ(server::schemaStatus(conn()).state, server::SchemaStatus::Outdated);
    }
}

TEST_F(SchemaUpgradeTest, AnEmptyDatabaseIsInstalledAndAtTheVersionInstallsNothing)
{
    // A database at the program's version: a log-on runs no install.
    int installs = 0;
    logon::setInstallHook([&installs](db::Connection& c) { ++installs; server::installSchema(c); });
    logon::clsCurrentUser user;
    user.connect(database().profile());
    EXPECT_EQ(installs, 0);
    user.disconnect();

    // A new embedded data folder installs itself on first start.
    if (backend() == db::Backend::SQLite) {
        db::ConnectionProfile fresh;
        fresh.dataFolder = tempFolder() + "/fresh";
        user.connect(fresh);
        EXPECT_EQ(installs, 1);
        EXPECT_EQ(server::schemaStatus(user.connection()).state, server::SchemaStatus::Current);
        EXPECT_TRUE(logon::UserStore(user.connection()).isEmpty());
    }
}

} // namespace
