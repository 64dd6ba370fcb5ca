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
// The PDF and workbook references are described beside them below.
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
#include <xlsxwriter.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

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


// The reference of the PDF writer: the lower bound of its work, writing the
// finished PDF file's bytes (benchsupport::finishedBytesSeconds). The writer
// lays out nothing either: what it adds to this is drawing the pages' items as
// content streams, deflating them and the fonts.
using benchsupport::finishedBytesSeconds;

// The workbook's cells as plain values, read from the export's tables before
// the reference is timed.
struct PlainCell {
    enum Kind { None, Number, Text, Date } kind = None;
    double number = 0;
    std::string text;
    lxw_datetime date{};
};
struct PlainSheet {
    std::vector<std::string> headings, formats;
    std::vector<std::vector<PlainCell>> rows;
};

std::vector<PlainSheet> plainSheets(const reporting::Document& d)
{
    std::vector<PlainSheet> out;
    for (const reporting::DataTable& t : d.data) {
        PlainSheet s;
        for (int c = 0; c < t.headings.size(); ++c) {
            s.headings.push_back(t.headings[c].toStdString());
            s.formats.push_back(t.types.value(c) == reporting::ValueType::Date ? std::string("mm/dd/yyyy")
                                                                                : t.formats.value(c).toStdString());
        }
        for (int r = 0; r < t.rowCount(); ++r) {
            std::vector<PlainCell> row;
            for (int c = 0; c < t.columnCount(r); ++c) {
                const QVariant v = t.value(r, c);
                PlainCell cell;
                if (v.typeId() == QMetaType::Double) {
                    cell.kind = PlainCell::Number;
                    cell.number = v.toDouble();
                } else if (v.typeId() == QMetaType::QDate) {
                    cell.kind = PlainCell::Date;
                    cell.date = lxw_datetime{ v.toDate().year(), v.toDate().month(), v.toDate().day(), 0, 0, 0 };
                } else if (!v.isNull()) {
                    cell.kind = PlainCell::Text;
                    cell.text = v.toString().toStdString();
                }
                row.push_back(std::move(cell));
            }
            s.rows.push_back(std::move(row));
        }
        out.push_back(std::move(s));
    }
    return out;
}

// The reference of the workbook export: libxlsxwriter writing the same cells
// (one sheet a table, its headings, each column's number or date format) in
// its constant-memory mode, as the export writes them, from plain values.
// Seconds.
double libxlsxwriterSeconds(const std::vector<PlainSheet>& sheets, const QString& path)
{
    const auto start = std::chrono::steady_clock::now();
    lxw_workbook_options opt{};
    opt.constant_memory = 1;
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(path).constData(), &opt);
    lxw_format* heading = workbook_add_format(wb);
    format_set_bold(heading);
    int n = 0;
    for (const PlainSheet& s : sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, ("Sheet" + std::to_string(++n)).c_str());
        std::vector<lxw_format*> formats;
        for (size_t c = 0; c < s.headings.size(); ++c) {
            worksheet_write_string(ws, 0, lxw_col_t(c), s.headings[c].c_str(), heading);
            lxw_format* f = nullptr;
            if (!s.formats[c].empty()) {
                f = workbook_add_format(wb);
                format_set_num_format(f, s.formats[c].c_str());
            }
            formats.push_back(f);
        }
        lxw_row_t r = 1;
        for (const std::vector<PlainCell>& row : s.rows) {
            for (size_t c = 0; c < row.size(); ++c) {
                lxw_format* f = c < formats.size() ? formats[c] : nullptr;
                switch (row[c].kind) {
                case PlainCell::Number: worksheet_write_number(ws, r, lxw_col_t(c), row[c].number, f); break;
                case PlainCell::Date: worksheet_write_datetime(ws, r, lxw_col_t(c), const_cast<lxw_datetime*>(&row[c].date), f); break;
                case PlainCell::Text: worksheet_write_string(ws, r, lxw_col_t(c), row[c].text.c_str(), nullptr); break;
                case PlainCell::None: break;
                }
            }
            ++r;
        }
    }
    workbook_close(wb);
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
// laid out. Against the raw engine's query and the finished file's bytes
// written (finishedBytesSeconds).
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
    // engine, and the finished file's bytes written; the best of two rounds
    // of the program (the machine is shared).
    benchsupport::Reference ref = benchsupport::measureAgainstRaw(*gConn, [&] { pages = openList()->writePdf(pdf).pages; }, 2);
    ref.rawSeconds += finishedBytesSeconds(pdf, QDir(folder().path()).filePath("reference.pdf"));
    benchsupport::reportRatio(state, ref);
}

// The PDF writer alone, on the pages the viewer holds, against the finished
// file's bytes written.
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
    const double reference = finishedBytesSeconds(pdf, QDir(folder().path()).filePath("reference.pdf"));
    state.counters["bytes_ms"] = reference * 1000.0;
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
    // The export, its rows read and the workbook written, against its query
    // through the raw engine and libxlsxwriter writing the same cells.
    const QString book = QDir(folder().path()).filePath("list.xlsx");
    benchsupport::Reference ref = benchsupport::measureAgainstRaw(*gConn, [&] {
        auto r = openList();
        reporting::exportWorkbook(*r->exportDocument(), "Assets", book);
    }, 1);
    const std::vector<PlainSheet> cells = plainSheets(*openList()->exportDocument());
    ref.rawSeconds += libxlsxwriterSeconds(cells, QDir(folder().path()).filePath("reference.xlsx"));
    benchsupport::reportRatio(state, ref);
}

BENCHMARK(BM_Report_GroupedListToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Report_GroupedListPdfWriter)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Report_GroupedListToWorkbook)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
