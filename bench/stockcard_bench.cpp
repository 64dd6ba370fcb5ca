// The stock card at the size of a hospital store after some years: 1,000,000
// card rows over 20,000 materials items, on the backend that RA_TEST_BACKEND
// names. Times one item's card with its on-hand, one record-number draw, and
// a count of 1,000 items saved in one transaction. Run with
// --benchmark_filter=StockCard to time only these; the card is seeded once,
// when the first of them runs.
// Reference of the statements (benchsupport::measureAgainstRaw): the same
// statements replayed through the engine's own C library on the connection's
// handle, each kept prepared from one replay to the next as the program
// keeps its own (sqlite3_prepare_v3 persistent; PQprepare/PQexecPrepared,
// with values or none), in one transaction that is rolled back.
#include "db/connection.h"
#include "foundation/globals.h"
#include "server/stockcard.h"
#include "stock/materials_data.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include "support/bench_support.h"

#include <benchmark/benchmark.h>
#include <optional>

namespace {

const int kItems = benchsupport::sized(20000);
constexpr int kRowsPerItem = 50; // 1,000,000 card rows (15,000 at the small size)

QString itemCode(int i) { return QStringLiteral("SM%1").arg(i, 6, 10, QLatin1Char('0')); }

void insertRows(db::Connection& c, const QString& head, int columns, int count, const std::function<QVariantList(int)>& row)
{
    constexpr int batch = 100;
    const QString marks = "(" + QStringList(columns, QStringLiteral("?")).join(", ") + ")";
    for (int start = 0; start < count; start += batch) {
        const int n = std::min(batch, count - start);
        QVariantList values;
        for (int i = 0; i < n; ++i)
            values << row(start + i);
        c.execute(head + QStringList(n, marks).join(", "), values);
    }
}

// Each item: a first count, then receipts, withdrawals and returns; its
// on-hand is what the card says. Record numbers run in time order across items.
double g_seedSeconds = 0;

void seed(db::Connection& c)
{
    QElapsedTimer timer;
    timer.start();
    db::Transaction t(c);
    insertRows(c, "INSERT INTO tbFAMaster (ItemCode, Item, ItemType, Active, UnitCost, onhand) VALUES ", 6, kItems, [](int i) {
        return QVariantList{ itemCode(i), QStringLiteral("MATERIAL %1").arg(i), "2", 1, 25, 100 + (kRowsPerItem - 1) / 3 };
    });
    const int total = kItems * kRowsPerItem;
    insertRows(c,
               "INSERT INTO tbFAStockCard (RecordNumber, TransClass, TransType, TransDate, TransNum, ItemID, Quantity, UnitCost, "
               "UserID) VALUES ",
               9, total, [](int n) {
                   const int item = n % kItems;
                   const int step = n / kItems;
                   // step 0 counts 100; then IN 2, WD 1, RT 0 by turns: +1 a round of three
                   const char* cls = step == 0 ? "ADJ" : step % 3 == 1 ? "" : step % 3 == 2 ? "WD" : "RT";
                   const char* type = step == 0 ? "ADJ" : step % 3 == 1 ? "IN" : step % 3 == 2 ? "WD" : "RT";
                   const int qty = step == 0 ? 100 : step % 3 == 1 ? 2 : step % 3 == 2 ? 1 : 0;
                   return QVariantList{ QString::number(n + 1), *cls ? QVariant(QString::fromLatin1(cls)) : QVariant(QMetaType(QMetaType::QString)),
                                        QString::fromLatin1(type), "12/01/2026", QStringLiteral("D%1").arg(step),
                                        itemCode(item), qty, 25, "E001" };
               });
    t.commit();
    if (c.backend() == db::Backend::PostgreSQL)
        c.execute("ANALYZE");
    g_seedSeconds = double(timer.elapsed()) / 1000.0;
    // How the engine reads one item's card and the draw's catch-up: each
    // should name one of the stock card's indexes.
    const QString explain = c.backend() == db::Backend::PostgreSQL ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ");
    const QString number = stockcard::recordValue(c);
    for (const QString& sql : { QStringLiteral("SELECT * FROM tbFAStockCard WHERE ItemID = 'SM000001' ORDER BY %1").arg(number),
                                QStringLiteral("SELECT MAX(%1) FROM tbFAStockCard").arg(number) }) {
        QStringList plan;
        for (db::Recordset rs = c.query(explain + sql); !rs.eof(); rs.moveNext())
            plan << rs.field(rs.fieldCount() - 1).text();
        fprintf(stderr, "%s\n  %s\n", qPrintable(sql), qPrintable(plan.join(QStringLiteral("\n  "))));
    }
}

const char* label() { return benchsupport::backendLabel(*gConn); }

// The card's own database, seeded on first use.
struct OnCard {
    benchsupport::OwnDatabase own{ QStringLiteral("stock-card"), seed };
    explicit OnCard(benchmark::State& state) { state.counters["seed_s"] = g_seedSeconds; }
};

void BM_StockCard_OneItemsCardAndOnHand(benchmark::State& state)
{
    const OnCard card(state);
    QRandomGenerator rng(7);
    qint64 rows = 0;
    const auto read = [&] {
        const QString item = itemCode(int(rng.bounded(kItems)));
        const QVector<stockcard::CardRow> lines = stockcard::card(*gConn, item);
        const db::Recordset onHand = gConn->query("SELECT onhand FROM tbFAMaster WHERE ItemCode = ?", { item });
        rows = lines.size();
        benchmark::DoNotOptimize(onHand.recordCount());
    };
    for (auto _ : state)
        read();
    state.counters["card_rows"] = double(rows);
    state.SetLabel(label());
    benchsupport::reportRatio(state, benchsupport::measureAgainstRaw(*gConn, read, 5));
}

void BM_StockCard_Draw(benchmark::State& state)
{
    const OnCard card(state);
    const auto draw = [] {
        db::Transaction t(*gConn);
        const db::Recordset rs = gConn->callProcedure("RidovAdedu..spFA_TakeStockCardNo");
        benchmark::DoNotOptimize(rs.recordCount());
        t.commit();
    };
    for (auto _ : state)
        draw();
    state.SetLabel(label());
    benchsupport::reportRatio(state, benchsupport::measureAgainstRaw(*gConn, draw, 5));
}

void BM_StockCard_CountOf1000Items(benchmark::State& state)
{
    const OnCard card(state);
    int round = 0;
    const auto count = [&]() -> std::optional<QString> {
        QVector<stock::CountLine> lines;
        for (int i = 0; i < 1000; ++i) {
            stock::CountLine l;
            l.itemId = itemCode((round * 1000 + i * 7) % kItems);
            l.countText = QString::number(90 + i % 20);
            lines << l;
        }
        db::Transaction t(*gConn);
        if (auto refused = stock::checkCounts(*gConn, lines))
            return refused;
        stock::saveCounts(*gConn, lines, "E001", true);
        t.commit();
        ++round;
        return std::nullopt;
    };
    for (auto _ : state)
        if (const auto refused = count())
            state.SkipWithError(refused->toUtf8().constData());
    state.SetLabel(label());
    benchsupport::reportRatio(state, benchsupport::measureAgainstRaw(*gConn, [&] { count(); }, 2));
}

BENCHMARK(BM_StockCard_OneItemsCardAndOnHand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockCard_Draw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockCard_CountOf1000Items)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
