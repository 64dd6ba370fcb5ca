/*
 * Gives each test a database of its own and puts process-wide state back afterwards. DbTest::SetUp
 * first saves that state in ProgramSeams, then redirects settings and the lock folder into the
 * test's temporary folder, and last builds a TestDatabase and points gConn at its connection. On
 * SQLite the schema is installed straight into a new data folder; on PostgreSQL it is installed
 * once into a template that later databases are copied from. TearDown releases windows first, then
 * the database, and restores the saved state last.
 */
#include "support/db_fixture.h"

#include "db/dates.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "foundation/globals.h"
#include "logon/clsCurrentUser.h"
#include "logon/console.h"
#include "procurement/orders/receiving_host.h"
#include "reporting/printing.h"
#include "reporting/progress.h"
#include "reporting/reader.h"
#include "reporting/spreadsheet.h"
#include "server/schema.h"
#include "ui/app.h"
#include "ui/form.h"
#include "ui/seam.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QAtomicInt>
#include <QHash>

namespace testsupport {

db::Backend testBackend()
{
    return db::backendFromName(qEnvironmentVariable("RA_TEST_BACKEND", QStringLiteral("sqlite")));
}

namespace {
// Counts only within this process, so names also carry the process ID: the first two databases of
// process 4711 are ra_t_4711_0 and ra_t_4711_1.
QAtomicInt g_serial;

db::ConnectionProfile pgProfile(const QString& database)
{
    db::ConnectionProfile p;
    p.backend = db::Backend::PostgreSQL;
    p.host = qEnvironmentVariable("PGHOST");
    p.port = qEnvironmentVariableIntValue("PGPORT");
    p.user = qEnvironmentVariable("PGUSER");
    p.password = qEnvironmentVariable("PGPASSWORD");
    p.database = database;
    return p;
}

QString maintenanceDb()
{
    const QString d = qEnvironmentVariable("PGDATABASE");
    return d.isEmpty() ? QStringLiteral("postgres") : d;
}

// One prepared database per schema version, copied for each test.
QString pgTemplate(db::Connection& admin)
{
    // The fingerprint is part of the name, so a changed schema looks for another template instead
    // of copying a stale one.
    const QString name = QStringLiteral("ra_tpl_") + server::schemaFingerprint();
    // An advisory lock holds only among sessions of the same database, so each user of key 4242
    // has to connect to maintenanceDb(). It belongs to the session, not to a transaction, and an
    // error does not release it; hence the unlock on the failure path too.
    admin.query(QStringLiteral("SELECT pg_advisory_lock(4242)"));
    try {
        const bool exists = admin.query(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), { name }).recordCount() > 0;
        if (!exists) {
            // Built under a temporary name and renamed once the schema is in. A run that dies
            // halfway leaves only the _new database, which the next run drops, so the final name
            // stands for a finished template.
            const QString building = name + QStringLiteral("_new");
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(building));
            admin.execute(QStringLiteral("CREATE DATABASE %1").arg(building));
            {
                // This connection has to be closed before the rename, because PostgreSQL refuses
                // to rename a database that has sessions.
                db::Connection c;
                c.open(pgProfile(building));
                server::installSchema(c);
                c.close();
            }
            admin.execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
        }
    } catch (...) {
        admin.query(QStringLiteral("SELECT pg_advisory_unlock(4242)"));
        throw;
    }
    admin.query(QStringLiteral("SELECT pg_advisory_unlock(4242)"));
    return name;
}
} // namespace

TestDatabase::TestDatabase()
{
    m_conn = std::make_unique<db::Connection>();
    if (testBackend() == db::Backend::SQLite) {
        m_profile.backend = db::Backend::SQLite;
        m_profile.dataFolder = QDir(m_dir.path()).filePath(QStringLiteral("data"));
        m_conn->open(m_profile);
        m_conn->execute(QStringLiteral("PRAGMA synchronous = OFF"));
        server::installSchema(*m_conn);
        return;
    }
    db::Connection admin;
    admin.open(pgProfile(maintenanceDb()));
    const QString tpl = pgTemplate(admin);
    m_pgDatabase = QStringLiteral("ra_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(g_serial.fetchAndAddRelaxed(1));
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_pgDatabase));
    // Copies of the template are made one at a time (a copy is refused while
    // another session uses the template), each test waiting its turn on the lock.
    admin.query(QStringLiteral("SELECT pg_advisory_lock(4242)"));
    try {
        admin.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_pgDatabase, tpl));
    } catch (...) {
        admin.query(QStringLiteral("SELECT pg_advisory_unlock(4242)"));
        throw;
    }
    admin.query(QStringLiteral("SELECT pg_advisory_unlock(4242)"));
    m_profile = pgProfile(m_pgDatabase);
    m_conn->open(m_profile);
}

TestDatabase::~TestDatabase()
{
    m_conn->close();
    if (!m_pgDatabase.isEmpty()) {
        // A destructor must not let an exception out, as that would end the whole test process; a
        // failed clean-up is therefore ignored.
        try {
            db::Connection admin;
            admin.open(pgProfile(maintenanceDb()));
            // FORCE ends sessions still connected, such as one from openAnother() that outlives
            // this object; without it the drop would be refused.
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
            // The people's logins of the database ("name@database"): roles
            // are the server's, and outlive the database.
            db::Recordset logins = admin.query(QStringLiteral("SELECT rolname FROM pg_catalog.pg_roles WHERE rolname LIKE ?"),
                                               { QStringLiteral("%@") + m_pgDatabase });
            for (; !logins.eof(); logins.moveNext())
                admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(admin.quotedIdentifier(logins.text(QStringLiteral("rolname")))));
        } catch (...) {
        }
    }
}

std::unique_ptr<db::Connection> TestDatabase::openAnother() const
{
    auto c = std::make_unique<db::Connection>();
    c->open(m_profile);
    return c;
}

struct ProgramSeams::Saved {
    QHash<QString, db::Procedure> procedures;
    QString printOutputFile;
    QString documentsFolder;
    int progressThreshold = 0;
    int twoDigitYearReference = 0;
    logon::InstallHook installHook;
    logon::SchemaCheckHook schemaCheckHook;
    logon::FirstAdministratorHook firstAdministratorHook;
    orders::ReceivingHostProvider receivingHost;
    std::optional<QStringList> printers;
    bool readOnlyRegister = false;
};

ProgramSeams::ProgramSeams() : m_saved(std::make_unique<Saved>())
{
    Saved& s = *m_saved;
    for (const QString& name : db::ProcedureRegistry::names())
        if (const db::Procedure* p = db::ProcedureRegistry::find(name))
            s.procedures.insert(name, *p);
    s.printOutputFile = reporting::printOutputFile();
    s.documentsFolder = reporting::userDocumentsFolder();
    s.progressThreshold = reporting::RenderProgress::threshold();
    s.twoDigitYearReference = db::twoDigitYearReference();
    s.installHook = logon::installHook();
    s.schemaCheckHook = logon::schemaCheckHook();
    s.firstAdministratorHook = logon::firstAdministratorHook();
    // The setter hands back the previous host, so reading it means replacing it with an empty one
    // and putting it back on the next line.
    s.receivingHost = orders::setReceivingHost({});
    orders::setReceivingHost(s.receivingHost);
    // Each test starts on a computer without a printer, whatever the
    // computer it runs on has; a test that needs one lists its own.
    s.printers = reporting::setInstalledPrinters(QStringList());
    s.readOnlyRegister = ui::readOnlyRegister();
}

ProgramSeams::~ProgramSeams()
{
    const Saved& s = *m_saved;
    for (const QString& name : db::ProcedureRegistry::names()) {
        const auto saved = s.procedures.constFind(name);
        if (saved != s.procedures.cend()) {
            db::ProcedureRegistry::add(name, *saved);
        } else {
            // A name that was not registered at the start gets a stub that throws, so a procedure
            // added by one test fails in the next as if it did not exist.
            db::ProcedureRegistry::add(name, [name](db::Connection&, const db::ProcArgs&) -> db::Recordset {
                throw db::DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(name));
            });
        }
    }
    reporting::setPrintOutputFile(s.printOutputFile);
    reporting::setUserDocumentsFolder(s.documentsFolder);
    reporting::RenderProgress::setThreshold(s.progressThreshold);
    db::setTwoDigitYearReference(s.twoDigitYearReference);
    logon::setInstallHook(s.installHook);
    logon::setSchemaCheckHook(s.schemaCheckHook);
    logon::setFirstAdministratorHook(s.firstAdministratorHook);
    logon::console::setInput(nullptr);
    reporting::QueryReader::setReadingHook({});
    orders::setReceivingHost(s.receivingHost);
    reporting::setInstalledPrinters(s.printers);
    ui::setReadOnlyRegister(s.readOnlyRegister);
}

void DbTest::SetUp()
{
    // Made before anything below changes shared state, or the changed values would be saved as the
    // ones to restore.
    m_seams = std::make_unique<ProgramSeams>();
    ui::releaseAllDefaultInstances();
    ui::seam::enable(true);
    ui::seam::reset();
    resetProgramValues();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QDir(m_tmp.path()).filePath(QStringLiteral("settings")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QDir(m_tmp.path()).filePath(QStringLiteral("settings")));
    ui::setInstanceLockFolder(QDir(m_tmp.path()).filePath(QStringLiteral("lock")));
    ASSERT_NO_THROW(m_db = std::make_unique<TestDatabase>());
    gConn = &m_db->conn();
}

void DbTest::TearDown()
{
    // Windows are released while the database behind gConn is still open; m_db is destroyed only
    // after that.
    ui::releaseAllDefaultInstances();
    ui::releaseInstanceLock();
    ui::setProgramFolder(QString());
    resetProgramValues();
    m_db.reset();
    m_seams.reset();
}

// A row of 9 and NULL becomes "9|<null>", which keeps NULL apart from an empty text. A query
// without rows gives an empty list.
QStringList DbTest::rowsOf(const QString& sql, const QVariantList& params)
{
    QStringList out;
    db::Recordset rs = conn().query(sql, params);
    while (!rs.eof()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const db::Field f = rs.field(i);
            cells << (f.isNull() ? QStringLiteral("<null>") : f.text());
        }
        out << cells.join('|');
        rs.moveNext();
    }
    return out;
}

// Updates first and inserts only when no row was touched, so a code that already has a row, even
// one with CanAccess off, is switched on without a second row.
void DbTest::grantAccessCodes(const QString& employeeCode, const QStringList& codes)
{
    for (const QString& c : codes)
        if (conn().execute(QStringLiteral("UPDATE access SET CanAccess = '1' WHERE UserID = ? AND AccessID = ?"), { employeeCode, c }) == 0)
            conn().execute(QStringLiteral("INSERT INTO access (UserID, AccessID, CanAccess) VALUES (?, ?, '1')"), { employeeCode, c });
}

QString DbTest::valueOf(const QString& sql, const QVariantList& params)
{
    const QStringList r = rowsOf(sql, params);
    return r.isEmpty() ? QStringLiteral("<none>") : r.first();
}

} // namespace testsupport
