// How long the 25-year depreciation schedule takes to write to PDF: 100,000
// receiving lines of one account, the report loaded as the depreciation-value
// window loads it (the schedule file chosen by the account's life, opened by
// the report output with the window's values, its rows from the schedule
// procedure) and written to a PDF file page by page as they are laid out
// (the viewer, which shows every page, holds them all), on the backend that
// RA_TEST_BACKEND names. Run with --benchmark_filter=Schedule;
// the benchmark's own peak memory is reported as a counter (peak_MB).
// Reference of the statements (benchsupport::measureAgainstRaw): the same
// statements replayed through the engine's own C library on the connection's
// handle, each kept prepared from one replay to the next as the program
// keeps its own (sqlite3_prepare_v3 persistent; PQprepare/PQexecPrepared,
// with values or none), in one transaction that is rolled back.
// The schedule's reference is its statements alone (no depreciation, layout
// or PDF): a lower bound, not the same job.
#include "db/connection.h"
#include "foundation/globals.h"
#include "reporting/printing.h"
#include "reporting/report.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "reports/report_windows.h"
#include "ui/vb.h"
#include "ui/app.h"
#include "ui/seam.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include "support/bench_support.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

const int kLines = qEnvironmentVariableIntValue("RA_BENCH_ROWS") > 0 ? qEnvironmentVariableIntValue("RA_BENCH_ROWS") : benchsupport::sized(100000);

// A figure of the process's memory status ("VmHWM": the peak, "VmRSS": now), in MB.
double statusMegabytes(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray k = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(k))
            return line.mid(k.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// What the process holds now, with the memory freed so far given back first.
double heldMegabytes()
{
    malloc_trim(0);
    return statusMegabytes("VmRSS");
}

// Starts the peak memory afresh (Linux: "5" to clear_refs), so that the
// peak is this benchmark's, not the seeding's or another benchmark's.
void resetPeak()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

QTemporaryDir& folder()
{
    static QTemporaryDir d;
    return d;
}

// The account, its units (one per receiving line) and the program folder with the schedule file, once.
void seed(db::Connection& c)
{
    db::Transaction t(c);
    c.execute("INSERT INTO tbFACategory (CategoryID, Category, Life, DepRMode, Salval, Active) "
              "VALUES ('B25', 'BUILDINGS AND STRUCTURES', 25, 'SL', 1, 1)");
    c.execute("INSERT INTO tbFAMaster (ItemCode, Item, AcctCode, ItemType, Active) VALUES ('B1', 'HOSPITAL WING', 'B25', '1', 1)");
    constexpr int batch = 200;
    for (int start = 0; start < kLines; start += batch) {
        QVariantList values;
        QStringList marks;
        for (int i = start; i < start + batch && i < kLines; ++i) {
            values << QStringLiteral("B%1").arg(i) << QStringLiteral("RR-%1").arg(i, 7, 10, QChar('0'))
                   << 50000.0 + (i % 7000) * 3.25 << QDate(2015, 1, 1).addDays(i % 3000);
            marks << QStringLiteral("(?, ?, 'B1', ?, ?, 'B25', 1, 0)");
        }
        c.execute("INSERT INTO tbFAAssetManager (RecordNumber, CANum, ItemID, UnitCost, DateAcquired, accountcode, Posted, "
                  "Cancelled) VALUES " + marks.join(", "),
                  values);
    }
    t.commit();
    QDir().mkpath(folder().path() + "/Reports");
    QFile::copy(QCoreApplication::applicationDirPath() + "/Reports/Depr_25Years.rpt", folder().path() + "/Reports/Depr_25Years.rpt");
    ui::setProgramFolder(folder().path());
    gReportsPath = folder().path() + "\\Reports";
    gCompanyName = "GENERAL HOSPITAL";
    gHospAddress = "QUEZON CITY";
}

// The schedule as the window's print opens it, to PDF; the pages written.
int scheduleToPdf()
{
    const QString file = reports::scheduleFile(reports::Figures::DepreciationValues, GetCategoryLife("B25"));
    OpenMainReport(gReportsPath + file, { gCompanyName.toUpper(), gHospAddress, QStringLiteral("B25"),
                                          vb::MdyText(QDate(2015, 1, 1)), vb::MdyText(QDate(2025, 12, 31)) });
    if (!gReportLoaded)
        return 0;
    gReport->setTitle(QStringLiteral("Depreciation Values Of Items"));
    const QString pdf = QDir(folder().path()).filePath("Depr_25Years.pdf");
    const int pages = gReport->writePdf(pdf).pages;
    gReport.reset();
    // Kept where RA_BENCH_KEEP_PDF names, to be looked at.
    if (const QString keep = qEnvironmentVariable("RA_BENCH_KEEP_PDF"); !keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(pdf, keep);
    }
    return pages;
}

void BM_Schedule_Depr25YearsToPdf(benchmark::State& state)
{
    const benchsupport::OwnDatabase own(QStringLiteral("schedule"), seed);
    ui::seam::clearMessages(); // what earlier benchmarks were told is not this one's
    int pages = 0;
    double before = 0;
    resetPeak();
    for (auto _ : state) {
        before = heldMegabytes();
        pages = scheduleToPdf();
    }
    state.SetLabel(benchsupport::backendLabel(*gConn));
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = statusMegabytes("VmHWM");
    // What the program held before the print (the database, the caches).
    state.counters["before_MB"] = before;
    // The schedule to PDF, against its statements through the raw engine.
    benchsupport::reportRatio(state, benchsupport::measureAgainstRaw(*gConn, [] { benchmark::DoNotOptimize(scheduleToPdf()); }, 1));
    if (!ui::seam::messages().isEmpty())
        state.SkipWithError(ui::seam::messages().last().text.toStdString().c_str());
}

BENCHMARK(BM_Schedule_Depr25YearsToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
