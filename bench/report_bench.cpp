// How long a large grouped asset list takes to print: 100,000 assets in twenty
// departments, with subtotals, rendered and written to a PDF file, and the same
// list exported to a workbook, on the backend that RA_TEST_BACKEND names. Run
// with --benchmark_filter=Report to time only these; the peak memory of the
// process is reported as a counter.
#include "db/connection.h"
#include "foundation/globals.h"
#include "reporting/printing.h"
#include "reporting/report.h"
#include "reporting/spreadsheet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include "support/bench_support.h"

#include <benchmark/benchmark.h>

namespace {

const int kAssets = qEnvironmentVariableIntValue("RA_BENCH_ROWS") > 0 ? qEnvironmentVariableIntValue("RA_BENCH_ROWS") : 100000;

const char* kList = R"(report-format 1
title "Asset Listing"
paper Letter landscape
font "DejaVu Sans" 8
table Assets "Store.dbo.tbBenchAsset"
reportheader
  text "GENERAL HOSPITAL" align=center bold size=12
  text "{Title}" align=center
end
pagefooter
  text "Printed {PrintDate:mm/dd/yyyy}"
  text "Page {Page} of {Pages}" align=right sameline
end
body Assets
  query
    SELECT Dept, Tag, Name, Category, Cost, Acquired FROM {Assets} ORDER BY Dept, Tag
  end
  group Dept tree="Department {Dept}" export="Department" total-label="Department total"
    header
      text "Department {Dept}" bold
    end
  end
  column "Property No." Tag width=1.2in
  column "Item" Name width=3.5in
  column "Category" Category width=1.5in
  column "Cost" Cost width=1.2in align=right format="#,##0.00" total=sum
  column "Acquired" Acquired width=1in type=date format="mm/dd/yyyy"
end
)";

// The peak resident memory of the process so far, in megabytes.
double peakMegabytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

QTemporaryDir& folder()
{
    static QTemporaryDir d;
    return d;
}

// The assets and the report file, once.
void seed(db::Connection& c)
{
    c.execute(c.dialect().mapDdl("CREATE TABLE tbBenchAsset (Dept VARCHAR(10), Tag VARCHAR(20), Name VARCHAR(80), "
                                 "Category VARCHAR(40), Cost NUMERIC(19,4), Acquired DATE)"));
    static const QStringList items{ "INFUSION PUMP", "PATIENT MONITOR", "HOSPITAL BED", "OFFICE CHAIR", "STERILIZER",
                                    "CENTRIFUGE", "MICROSCOPE", "VENTILATOR", "WHEELCHAIR", "DESKTOP COMPUTER" };
    static const QStringList categories{ "MEDICAL EQUIPMENT", "FURNITURE", "IT EQUIPMENT", "LABORATORY" };
    constexpr int batch = 250;
    db::Transaction t(c);
    for (int start = 0; start < kAssets; start += batch) {
        QVariantList values;
        QStringList marks;
        for (int i = start; i < start + batch && i < kAssets; ++i) {
            values << QStringLiteral("D%1").arg(i % 20, 2, 10, QChar('0')) << QStringLiteral("PN-%1").arg(i, 7, 10, QChar('0'))
                   << items[i % items.size()] + QStringLiteral(" %1").arg(i) << categories[i % categories.size()]
                   << 1000.0 + (i % 5000) * 1.25 << QDate(2015, 1, 1).addDays(i % 3000);
            marks << QStringLiteral("(?, ?, ?, ?, ?, ?)");
        }
        c.execute("INSERT INTO tbBenchAsset (Dept, Tag, Name, Category, Cost, Acquired) VALUES " + marks.join(", "), values);
    }
    t.commit();
    QFile f(QDir(folder().path()).filePath("AssetList.rpt"));
    if (f.open(QIODevice::WriteOnly))
        f.write(kList);
}

std::shared_ptr<reporting::Report> openList()
{
    auto r = reporting::Report::open(QDir(folder().path()).filePath("AssetList.rpt"));
    reporting::repointTables(*r, "RIDOVADEDU", reporting::LogOnInfo{});
    r->setConnection(gConn);
    return r;
}

void label(benchmark::State& state, int pages)
{
    state.SetLabel(benchsupport::backendLabel(*gConn));
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_Report_GroupedListToPdf(benchmark::State& state)
{
    const benchsupport::OwnDatabase own(QStringLiteral("asset-list"), seed);
    int pages = 0;
    double render = 0, write = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto r = openList();
        const reporting::Document& d = r->document();
        render += t.restart();
        pages = d.pageCount();
        reporting::writePdf(d, QDir(folder().path()).filePath("list.pdf"), "Assets");
        write += t.elapsed();
    }
    label(state, pages);
    state.counters["render_ms"] = render / state.iterations();
    state.counters["write_ms"] = write / state.iterations();
    // The rendering against its query through the raw engine.
    benchsupport::reportRatio(state, benchsupport::measureAgainstRaw(*gConn, [] { benchmark::DoNotOptimize(openList()->document().pageCount()); }, 1));
}

void BM_Report_GroupedListToWorkbook(benchmark::State& state)
{
    const benchsupport::OwnDatabase own(QStringLiteral("asset-list"), seed);
    double render = 0, write = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        auto r = openList();
        const auto d = r->exportDocument(); // the export's rows, no pages laid out
        render += t.restart();
        reporting::exportWorkbook(*d, "Assets", QDir(folder().path()).filePath("list.xls"));
        write += t.elapsed();
    }
    label(state, 0); // no pages are laid out
    state.counters["render_ms"] = render / state.iterations();
    state.counters["write_ms"] = write / state.iterations();
    // The export's reading against its query through the raw engine.
    benchsupport::reportRatio(state, benchsupport::measureAgainstRaw(*gConn, [] { benchmark::DoNotOptimize(openList()->exportDocument()->data.size()); }, 1));
}

BENCHMARK(BM_Report_GroupedListToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Report_GroupedListToWorkbook)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
