// How long filling a grid takes, as the windows fill it: cell by cell through
// TextMatrix, in one step from a recordset through a column list, and row by
// row from texts as an engine hands them (GridLoader). The sizes are the code
// look-up's limit (32,766 rows of 10 columns) and a register list (100,000
// rows of 15 columns). Each iteration fills a new, shown grid and lets it
// paint; BM_Reload fills the same shown grid again, as a second search does.
// The grid runs no statements. Reference: the same cells' texts copied into
// a plain std::vector<std::string> (benchsupport::plainCellsReference), the
// fastest plain way to hold them.
#include "controls/flexgrid.h"
#include "db/recordset.h"

#include <QApplication>
#include "support/bench_support.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

db::Recordset records(int rows, int cols, QList<controls::GridColumn>& columns)
{
    QStringList names;
    columns.clear();
    for (int c = 0; c < cols; ++c) {
        names << QStringLiteral("f%1").arg(c);
        columns.push_back({ names.last(), QStringLiteral("Column %1").arg(c), 1000 });
    }
    QVector<QVariantList> data(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            data[r] << QStringLiteral("R%1C%2").arg(r).arg(c);
    return db::Recordset::fromRows(names, std::move(data));
}

// The grid's cells ("R0C0", ...) as UTF-8 texts, row by row.
std::vector<std::string> cellTexts(int rows, int cols)
{
    std::vector<std::string> cells;
    cells.reserve(size_t(rows) * size_t(cols));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            cells.push_back("R" + std::to_string(r) + "C" + std::to_string(c));
    return cells;
}

// The time of one more fill, over filling a plain vector with the same cells.
void reportRatio(benchmark::State& state, int rows, int cols, const std::function<void()>& fill)
{
    const auto start = std::chrono::steady_clock::now();
    fill();
    benchsupport::Reference r;
    r.programSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.rawSeconds = benchsupport::plainCellsReference(cellTexts(rows, cols));
    benchsupport::reportRatio(state, r);
}

void fillCellByCell(const db::Recordset& rs, int rows, int cols)
{
    {
        controls::FlexGrid g;
        g.resize(800, 600);
        g.show();
        g.setUpdatesEnabled(false);
        g.setCols(cols);
        g.setRows(rows + 1);
        const auto& data = rs.rows();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                g.setTextMatrix(r + 1, c, data[r][c].toString());
        g.setUpdatesEnabled(true);
        QApplication::processEvents();
    }
}

void BM_CellByCell(benchmark::State& state)
{
    const int rows = int(state.range(0)), cols = int(state.range(1));
    QList<controls::GridColumn> columns;
    const db::Recordset rs = records(rows, cols, columns);
    for (auto _ : state)
        fillCellByCell(rs, rows, cols);
    reportRatio(state, rows, cols, [&] { fillCellByCell(rs, rows, cols); });
}

void BM_Recordset(benchmark::State& state)
{
    const int rows = int(state.range(0)), cols = int(state.range(1));
    QList<controls::GridColumn> columns;
    const db::Recordset rs = records(rows, cols, columns);
    const auto fill = [&] {
        controls::FlexGrid g;
        g.resize(800, 600);
        g.show();
        g.setRecordset(rs, columns);
        QApplication::processEvents();
    };
    for (auto _ : state)
        fill();
    reportRatio(state, rows, cols, fill);
}

// The cells as UTF-8 texts, one block per row, as an engine steps them.
struct TextRows {
    QStringList names;
    std::vector<QByteArray> texts; // row by row, column by column
    std::vector<db::TextCell> cells;
    int cols = 0;
};

TextRows textRows(int rows, int cols, QList<controls::GridColumn>& columns)
{
    TextRows t;
    t.cols = cols;
    columns.clear();
    for (int c = 0; c < cols; ++c) {
        t.names << QStringLiteral("f%1").arg(c);
        columns.push_back({ t.names.last(), QStringLiteral("Column %1").arg(c), 1000 });
    }
    t.texts.reserve(size_t(rows) * size_t(cols));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            t.texts.push_back(QStringLiteral("R%1C%2").arg(r).arg(c).toUtf8());
    for (const QByteArray& b : t.texts)
        t.cells.push_back({ b.constData(), int(b.size()), false });
    return t;
}

void feed(const TextRows& t, db::RowSink& sink)
{
    sink.begin(t.names);
    for (size_t at = 0; at < t.cells.size(); at += size_t(t.cols))
        sink.row(&t.cells[at], t.cols);
    sink.end();
}

void BM_RowLoader(benchmark::State& state)
{
    const int rows = int(state.range(0)), cols = int(state.range(1));
    QList<controls::GridColumn> columns;
    const TextRows t = textRows(rows, cols, columns);
    const auto fill = [&] {
        controls::FlexGrid g;
        g.resize(800, 600);
        g.show();
        controls::GridLoader load(g, columns);
        feed(t, load);
        QApplication::processEvents();
    };
    for (auto _ : state)
        fill();
    reportRatio(state, rows, cols, fill);
}

// One shown grid filled again and again: what each search after the first costs.
void BM_Reload(benchmark::State& state)
{
    const int rows = int(state.range(0)), cols = int(state.range(1));
    QList<controls::GridColumn> columns;
    const TextRows t = textRows(rows, cols, columns);
    controls::FlexGrid g;
    g.resize(800, 600);
    g.show();
    const auto fill = [&] {
        controls::GridLoader load(g, columns);
        feed(t, load);
        QApplication::processEvents();
    };
    fill();
    for (auto _ : state)
        fill();
    reportRatio(state, rows, cols, fill);
}

using benchsupport::sized;
BENCHMARK(BM_CellByCell)->Args({ sized(32766), 10 })->Args({ sized(100000), 15 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recordset)->Args({ sized(32766), 10 })->Args({ sized(100000), 15 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowLoader)->Args({ sized(32766), 10 })->Args({ sized(100000), 15 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reload)->Args({ sized(100000), 15 })->Unit(benchmark::kMillisecond);

} // namespace
