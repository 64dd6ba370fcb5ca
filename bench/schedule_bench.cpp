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
// The schedule's reference is the same job done the plain way: its statements
// through the raw engine, the same depreciation arithmetic over the same units
// (depreciation::unitOf and schedule, every year's figure), and the lower
// bound of the PDF part: the finished file's bytes written with the C library
// (the PDF writer draws the pages' content streams itself and leaves libharu
// only the fonts, so libharu's own text calls, slower than those streams,
// would be no bound at all). What the reference leaves out is the layout and
// the drawing of the pages.
#include "db/connection.h"
#include "foundation/globals.h"
#include "reporting/pdfwriter.h"
#include "reporting/printing.h"
#include "reporting/report.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "reports/report_windows.h"
#include "server/depreciation_schedule.h"
#include "server/depreciation_units.h"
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
#include <cstdio>
#include <malloc.h>
#include <chrono>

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

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The depreciation arithmetic of the schedule without the program around it:
// each unit of the account read (untimed) by the procedure's own columns,
// then timed: its terms and figures made by depreciation::unitOf and
// schedule, and every year's figure taken. Seconds.
double arithmeticSeconds(db::Connection& c)
{
    const db::Recordset units = c.query(
        QStringLiteral("SELECT a.CANum AS CANum, a.ItemID AS ItemID, m.Item AS Item, %1 FROM tbFAAssetManager a %2 "
                       "WHERE COALESCE(a.Posted, 0) = 1 AND COALESCE(a.Cancelled, 0) = 0 AND %3 = ? "
                       "ORDER BY TRIM(a.CANum), a.DateAcquired, a.ItemID, a.RecordNumber")
            .arg(depreciation::unitColumns(), depreciation::unitJoins(), depreciation::unitAccount()),
        { QStringLiteral("B25") });
    const QStringList columns = units.columns();
    const auto start = std::chrono::steady_clock::now();
    std::int64_t sum = 0;
    for (const QVariantList& row : units.rows()) {
        const depreciation::Unit u = depreciation::unitOf([&](const QString& name) {
            for (int i = 0; i < columns.size(); ++i)
                if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
                    return row.value(i);
            return QVariant();
        });
        const depreciation::Schedule s = depreciation::schedule(u, depreciation::Detail::Years);
        for (int k = 1; k <= s.years(); ++k)
            sum += s.depreciationOfYear(k).raw();
    }
    benchmark::DoNotOptimize(sum);
    return secondsSince(start);
}

// The lower bound of writing the PDF file: its finished bytes written.
using benchsupport::finishedBytesSeconds;

// The held pages of the schedule, as the viewer holds them.
std::shared_ptr<const reporting::Document> schedulePages()
{
    const QString file = reports::scheduleFile(reports::Figures::DepreciationValues, GetCategoryLife("B25"));
    OpenMainReport(gReportsPath + file, { gCompanyName.toUpper(), gHospAddress, QStringLiteral("B25"),
                                          vb::MdyText(QDate(2015, 1, 1)), vb::MdyText(QDate(2025, 12, 31)) });
    if (!gReportLoaded)
        return {};
    gReport->setTitle(QStringLiteral("Depreciation Values Of Items"));
    auto d = gReport->sharedDocument();
    gReport.reset();
    return d;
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
    // The schedule to PDF, against its statements through the raw engine, the
    // same arithmetic and the finished file's bytes written.
    benchsupport::Reference ref = benchsupport::measureAgainstRaw(*gConn, [] { benchmark::DoNotOptimize(scheduleToPdf()); }, 1);
    const double arithmetic = arithmeticSeconds(*gConn);
    const double bytes = finishedBytesSeconds(QDir(folder().path()).filePath("Depr_25Years.pdf"),
                                              QDir(folder().path()).filePath("reference.pdf"));
    state.counters["arith_ms"] = arithmetic * 1000.0;
    state.counters["bytes_ms"] = bytes * 1000.0;
    ref.rawSeconds += arithmetic + bytes;
    benchsupport::reportRatio(state, ref);
    if (!ui::seam::messages().isEmpty())
        state.SkipWithError(ui::seam::messages().last().text.toStdString().c_str());
}

// The same schedule rendered whole, as the viewer holds it: its peak memory
// (the viewer's pages are the document's). No reference: nothing is written.
void BM_Schedule_Depr25YearsForViewer(benchmark::State& state)
{
    const benchsupport::OwnDatabase own(QStringLiteral("schedule"), seed);
    ui::seam::clearMessages();
    int pages = 0;
    resetPeak();
    for (auto _ : state) {
        const auto d = schedulePages();
        pages = d ? d->pageCount() : 0;
        // The held pages written where RA_BENCH_KEEP_HELD_PDF names, to be
        // compared with the pages written as they are laid out.
        if (const QString keep = qEnvironmentVariable("RA_BENCH_KEEP_HELD_PDF"); d && !keep.isEmpty()) {
            state.PauseTiming();
            reporting::writePdf(*d, keep, QStringLiteral("Depreciation Values Of Items"));
            state.ResumeTiming();
        }
    }
    state.SetLabel(benchsupport::backendLabel(*gConn));
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = statusMegabytes("VmHWM");
    if (!ui::seam::messages().isEmpty())
        state.SkipWithError(ui::seam::messages().last().text.toStdString().c_str());
}

BENCHMARK(BM_Schedule_Depr25YearsToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Schedule_Depr25YearsForViewer)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
