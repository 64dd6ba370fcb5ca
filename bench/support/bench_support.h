#pragma once
#include <string>
#include <vector>
// What every benchmark shares: a database of its own, and a reference run
// of the same statements through the engine's own C interface, so that each
// figure comes with a ratio that means the same on a busy machine and an
// idle one.
#include "db/connection.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <benchmark/benchmark.h>
#include <functional>

namespace benchsupport {

// --- The size of the tables ------------------------------------------------------

// RA_BENCH_SIZE=small (CI's run, to show that every benchmark still runs and
// measures the work) gives the benchmarks a few hundred rows; otherwise, the
// default, they run on tables of a hospital's register.
bool smallSize();
// `full` rows at the default size; at the small size at most kSmallRows.
constexpr int kSmallRows = 300;
int sized(int full);
// RA_BENCH_SIZE=large (scripts/bench.sh --large): the register of ten
// hospitals on one server, ten times a hospital's.
bool largeSize();
// A register of `full` assets (and what grows with it: employees) at the
// default size, ten times as many at the large size, as sized() at the small.
int registerSized(int full);
// Reports the register's size beside a benchmark (the counter "assets"), so
// that the table shows its cost per asset.
void reportAssets(benchmark::State& state, int assets);

// --- A database per benchmark ---------------------------------------------------

// The benchmark's own database under `key`: made and seeded (with gConn on
// it) on first use, kept for the rest of the run, so that no benchmark sees
// another's rows. gConn points at it while the object lives.
class OwnDatabase {
public:
    OwnDatabase(const QString& key, const std::function<void(db::Connection&)>& seed);
    ~OwnDatabase();
    db::Connection& conn() { return *m_conn; }

private:
    db::Connection* m_conn;
    db::Connection* m_previous;
};
// Ends every database of the run (from main, before the application goes).
void releaseDatabases();
// The user the benchmarks' windows are opened by ("BENCH01", on gEmployeeCode),
// given the access codes the windows ask for, as the user settings window
// would give them; a window that refuses its user measures nothing.
void actAsHolderOf(db::Connection& c, const QStringList& accessCodes);
// "sqlite" or "postgresql", for the benchmark's label.
const char* backendLabel(const db::Connection& c);

// --- The raw engine -------------------------------------------------------------

// One statement as the engine got it: translated text with `?` places and
// the values bound to them.
struct Statement {
    QString text;
    QVariantList bound;
    // Statements of the same batch (a number above 0) went to the server
    // together, in one round trip (Connection::setBatchObserver); the
    // replay sends them so too (PostgreSQL's pipeline mode).
    int batch = 0;
};

// Records what a connection runs while it lives.
class StatementLog {
public:
    explicit StatementLog(db::Connection& c);
    ~StatementLog();
    const QVector<Statement>& statements() const { return m_statements; }

private:
    db::Connection& m_conn;
    QVector<Statement> m_statements;
    int m_batch = 0;    // the last batch's number
    int m_together = 0; // statements of that batch still to come
};

// Runs the statements on the connection's own engine handle through the
// engine's C interface, each distinct statement prepared once and run again
// with new values: SQLite's sqlite3_prepare/bind/step, every row stepped and
// every value read; PostgreSQL's libpq (PQprepare, then PQexecPrepared; a
// statement without values through PQexec), every value of every row read.
// The statements of one batch go to PostgreSQL together as the program sent
// them, in libpq's pipeline mode (PQsendQueryPrepared each, one
// PQpipelineSync, the answers read after); SQLite runs them one by one, as
// the program does.
// Returns the seconds taken; throws std::runtime_error naming a statement the
// engine refused.
double runRaw(db::Connection& c, const QVector<Statement>& statements);

// The same work through the program and through the raw engine.
struct Reference {
    double programSeconds = 0;
    double rawSeconds = 0;
    int statements = 0;
    // How many times the raw engine's time the program takes.
    double ratio() const { return rawSeconds > 0 ? programSeconds / rawSeconds : 0; }
};

// Times `action` through the program, recording its statements, then the
// statements through the raw engine, each on the same state: both run inside
// a transaction that is rolled back afterwards (the program's own
// transactions become savepoints in it). `prepare` runs first in the same
// transaction, untimed, and its statements are replayed untimed before the
// raw run. The best of `rounds` of each is kept.
Reference measureAgainstRaw(db::Connection& c, const std::function<void()>& action, int rounds = 3,
                            const std::function<void()>& prepare = {});

// The same measure with the program's own commits durable and timed on both
// sides, for work of many transactions. Each round: `prepare` (committed,
// untimed) makes a state; the program's statements on it are recorded in a
// transaction rolled back, and replayed through the engine's C library at
// the top level, its transactions begun and committed as the program's
// (BEGIN IMMEDIATE on SQLite, BEGIN on PostgreSQL, COMMIT), timed; then
// `prepare` makes a second state of the same shape and the program acts on
// it with its real commits, timed. The best of `rounds` of each is kept.
Reference measureCommitted(db::Connection& c, const std::function<void()>& action, int rounds = 2,
                           const std::function<void()>& prepare = {});

// Reports the reference beside the benchmark's time: the counters "x_raw"
// (the ratio) and "raw_ms" (the raw engine's time for one action); nothing
// when the action ran no statements (give such work a reference of its own,
// as plainCellsReference).
void reportRatio(benchmark::State& state, const Reference& r);

// --- Memory -------------------------------------------------------------------

// Starts the process's peak resident memory afresh, so that the next reading
// is the peak of what runs from now on (each benchmark's own: the benchmarks'
// program restarts it after each one).
void restartPeakMemory();
// The peak resident memory since the last restart, in megabytes; 0 where the
// system does not tell.
double peakMegabytes();

// For work that runs no statements of its own (filling a grid): filling a
// plain std::vector<std::string> with the same cells' texts (given as UTF-8,
// row by row), the fastest plain way to hold them; seconds, best of three.
double plainCellsReference(const std::vector<std::string>& cells);

// The lower bound of writing a PDF file: the finished file `written` (the
// program's own, read into memory first) written as it is into a new file at
// `path` with the C library, and closed. Seconds, the best of three; 0 when
// `written` cannot be read.
double finishedBytesSeconds(const QString& written, const QString& path);

} // namespace benchsupport
