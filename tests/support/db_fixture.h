#pragma once
#include "db/connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// Which engine the suite runs on: RA_TEST_BACKEND=postgresql runs it on the
// PostgreSQL server that the PG* variables name; otherwise SQLite.
db::Backend testBackend();

// A fresh database with the schema and reference rows, for one test.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    db::Connection& conn() { return *m_conn; }
    // A second connection to the same database (another workstation).
    std::unique_ptr<db::Connection> openAnother() const;
    const db::ConnectionProfile& profile() const { return m_profile; }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    db::ConnectionProfile m_profile;
    std::unique_ptr<db::Connection> m_conn;
    QString m_pgDatabase;
};

// Base of every test that touches the database or a window: a fresh
// database on gConn, fresh program-wide values, the dialog seam cleared,
// per-test settings and program folder.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    db::Connection& conn() { return m_db->conn(); }
    TestDatabase& database() { return *m_db; }
    db::Backend backend() const { return testBackend(); }
    QString tempFolder() const { return m_tmp.path(); }
    // Rows of a query as text, NULL as "<null>", for compact assertions.
    QStringList rowsOf(const QString& sql, const QVariantList& params = {});
    QString valueOf(const QString& sql, const QVariantList& params = {});
    // Gives a user of the program access codes (rows of `access`), as the
    // user settings window would.
    void grantAccessCodes(const QString& employeeCode, const QStringList& codes);

private:
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_tmp;
};

} // namespace testsupport
