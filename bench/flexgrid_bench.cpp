// How long filling a grid takes, as the windows fill it: cell by cell through
// TextMatrix, and in one step from a recordset through a column list. The
// sizes are the code look-up's limit (32,766 rows of 10 columns) and a
// register list (100,000 rows of 15 columns). Each iteration fills a new,
// shown grid and lets it paint. The grid runs no statements; its ratio is to
// the raw SQLite engine stepping a query of the same cells, read one by one.
#include "controls/flexgrid.h"
#include "db/recordset.h"

#include <QApplication>
#include "support/bench_support.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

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

// The time of one more fill, over the raw engine's reading of the cells.
void reportRatio(benchmark::State& state, int rows, int cols, const std::function<void()>& fill)
{
    const auto start = std::chrono::steady_clock::now();
    fill();
    benchsupport::Reference r;
    r.programSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.rawSeconds = benchsupport::rawCellsReference(rows, cols);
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

BENCHMARK(BM_CellByCell)->Args({ 32766, 10 })->Args({ 100000, 15 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recordset)->Args({ 32766, 10 })->Args({ 100000, 15 })->Unit(benchmark::kMillisecond);

} // namespace
