#pragma once
#include "db/connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

class ProgramSeams;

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

// What a test may replace for its own run that the whole process shares: the
// server procedures, where prints go, the documents folder, the progress
// window's delay, the two-digit year's reference, the log-on's hooks and
// console input, the report reader's hook and the receiving window's host.
// Saved when made and put back as they were when it ends: DbTest holds one
// for each test, so that what a test changed (through the guards of
// support/scoped.h, or forgotten) never reaches the next test of the process.
class ProgramSeams {
public:
    ProgramSeams();
    ~ProgramSeams();
    ProgramSeams(const ProgramSeams&) = delete;
    ProgramSeams& operator=(const ProgramSeams&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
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
    std::unique_ptr<ProgramSeams> m_seams;
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_tmp;
};

} // namespace testsupport
