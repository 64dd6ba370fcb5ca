// How long a large grouped asset list takes to print: 100,000 assets in twenty
// departments, with subtotals, written to a PDF file page by page as they are
// laid out, the PDF writer alone on the rendered pages, and the same list
// exported to a workbook, on the backend that RA_TEST_BACKEND names. Run with
// --benchmark_filter=Report to time only these; each benchmark's own peak
// memory is reported as a counter (peak_MB).
// Reference of the statements (benchsupport::measureAgainstRaw): the same
// statements replayed through the engine's own C library on the connection's
// handle, each kept prepared from one replay to the next as the program
// keeps its own (sqlite3_prepare_v3 persistent; PQprepare/PQexecPrepared,
// with values or none), in one transaction that is rolled back.
// The PDF reference is described beside it below.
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
#include <hpdf.h>
#include <chrono>

namespace {

const int kAssets = qEnvironmentVariableIntValue("RA_BENCH_ROWS") > 0 ? qEnvironmentVariableIntValue("RA_BENCH_ROWS") : benchsupport::registerSized(100000);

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

using benchsupport::peakMegabytes; // this benchmark's own peak


// The reference of the PDF writer: libharu alone writing the texts of the
// same pages at their places, in the report's font embedded the same way,
// with no layout of its own (no alignment, wrapping, clipping, lines or
// boxes). Seconds.
double libharuTextsSeconds(const reporting::Document& d, const QString& path)
{
    const auto start = std::chrono::steady_clock::now();
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    HPDF_UseUTFEncodings(pdf);
    const reporting::TextStyle style{ QStringLiteral("DejaVu Sans"), 8, false, false, false };
    const char* name = HPDF_LoadTTFontFromFile(pdf, reporting::fontFileOf(style).path.constData(), HPDF_TRUE);
    HPDF_Font font = HPDF_GetFont(pdf, name, "UTF-8");
    const QSizeF size = d.pageSize();
    for (const reporting::Page& pg : d.pages) {
        HPDF_Page page = HPDF_AddPage(pdf);
        HPDF_Page_SetWidth(page, HPDF_REAL(size.width()));
        HPDF_Page_SetHeight(page, HPDF_REAL(size.height()));
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, font, 8);
        for (const reporting::PageItem& it : pg.items())
            if (it.kind == reporting::DocItem::Text)
                HPDF_Page_TextOut(page, it.x, HPDF_REAL(size.height() - it.y - 8), pg.text(it).toUtf8().constData());
        HPDF_Page_EndText(page);
    }
    HPDF_SaveToFile(pdf, QFile::encodeName(path).constData());
    HPDF_Free(pdf);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
    // The table settled before anything is timed: its statistics made and,
    // on PostgreSQL, its rows vacuumed, so that neither the program nor the
    // reference meets the server's background work on the fresh rows.
    c.execute(c.backend() == db::Backend::PostgreSQL ? QStringLiteral("VACUUM ANALYZE tbBenchAsset") : QStringLiteral("ANALYZE"));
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
    benchsupport::reportAssets(state, kAssets);
}

// The list to PDF as the program writes it: each page into the file as it is
// laid out. Against the raw engine's query and libharu writing the same texts.
void BM_Report_GroupedListToPdf(benchmark::State& state)
{
    const benchsupport::OwnDatabase own(QStringLiteral("asset-list"), seed);
    const QString pdf = QDir(folder().path()).filePath("list.pdf");
    benchsupport::restartPeakMemory();
    int pages = 0;
    for (auto _ : state)
        pages = openList()->writePdf(pdf).pages;
    label(state, pages);
    // The reference, in the same run: the report's query through the raw
    // engine, and libharu alone writing the texts of the same pages; the
    // best of two rounds of each, as of the program (the machine is shared).
    benchsupport::Reference ref = benchsupport::measureAgainstRaw(*gConn, [&] { pages = openList()->writePdf(pdf).pages; }, 2);
    const auto shown = openList();
    const QString reference = QDir(folder().path()).filePath("reference.pdf");
    ref.rawSeconds += qMin(libharuTextsSeconds(shown->document(), reference), libharuTextsSeconds(shown->document(), reference));
    benchsupport::reportRatio(state, ref);
}

// The PDF writer alone, on the pages the viewer holds, against libharu
// writing the same texts alone.
void BM_Report_GroupedListPdfWriter(benchmark::State& state)
{
    const benchsupport::OwnDatabase own(QStringLiteral("asset-list"), seed);
    const auto r = openList();
    const reporting::Document& d = r->document();
    const QString pdf = QDir(folder().path()).filePath("list.pdf");
    benchsupport::restartPeakMemory();
    double write = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        reporting::writePdf(d, pdf, "Assets");
        write += t.elapsed();
    }
    label(state, d.pageCount());
    const double reference = libharuTextsSeconds(d, QDir(folder().path()).filePath("reference.pdf"));
    state.counters["libharu_ms"] = reference * 1000.0;
    state.counters["x_raw"] = write / state.iterations() / (reference * 1000.0);
}

void BM_Report_GroupedListToWorkbook(benchmark::State& state)
{
    const benchsupport::OwnDatabase own(QStringLiteral("asset-list"), seed);
    benchsupport::restartPeakMemory();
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
BENCHMARK(BM_Report_GroupedListPdfWriter)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Report_GroupedListToWorkbook)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
