// Posting a receiving report of 1,000 fixed-asset units on a register of
// 100,000 assets, on the backend that RA_TEST_BACKEND names: the claim, the
// register rows with their record and property numbers, the account's count,
// the posting record and the commit, as one transaction. Run with
// --benchmark_filter=ReceivingPost; the register, in a database of its own,
// is seeded once. The ratio is to the raw engine running the post's statements.
// (At the small size, benchsupport::sized, a few hundred of each; at the
// large size, benchsupport::registerSized, a register of 1,000,000.)
// Reference of the statements (benchsupport::measureCommitted): the same
// statements replayed through the engine's own C library on the connection's
// handle, each kept prepared from one replay to the next as the program
// keeps its own (sqlite3_prepare_v3 persistent; PQprepare/PQexecPrepared,
// with values or none), begun and committed as the program commits its
// post, the durable commit timed on both sides, each on a report of its own;
// the statements the program sent together (its BEGIN with its first
// statements, a lock plan) replayed together on PostgreSQL, in libpq's
// pipeline mode.
#include "db/connection.h"
#include "foundation/globals.h"
#include "procurement/receiving/receiving_posting.h"
#include "support/bench_support.h"

#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

const int kRegister = benchsupport::registerSized(100000);
const int kUnits = benchsupport::sized(1000);

void seed(db::Connection& c)
{
    db::Transaction t(c);
    c.execute("INSERT INTO tbFACategory (CategoryID, Category, PropertyCount) VALUES ('101', 'EQUIPMENT', 100000)");
    c.execute("INSERT INTO tbFAMaster (ItemCode, Item, AcctCode, ItemType, Active, UnitCost) VALUES ('BX1', 'BED', '101', '1', 1, 100)");
    constexpr int batch = 200;
    const QString marks = QStringLiteral("(?, ?, ?, 'BX1', 1, 0, 1, ?)");
    for (int start = 0; start < kRegister; start += batch) {
        const int n = std::min(batch, kRegister - start);
        QVariantList values;
        for (int i = start; i < start + n; ++i)
            values << QString::number(i + 1) << QStringLiteral("101-2025-%1").arg(i + 1) << QStringLiteral("OLD-%1").arg(i / 50)
                   << QDateTime(QDate(2025, 1, 1).addDays(i % 300), QTime(9, 0));
        c.execute(QStringLiteral("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, CANum, ItemID, Quantity, Cancelled, Posted, "
                                 "TransDate) VALUES ") +
                      QStringList(n, marks).join(", "),
                  values);
    }
    c.execute("UPDATE tbFARecordNumber SET LastNumber = ?", { kRegister });
    t.commit();
    if (c.backend() == db::Backend::PostgreSQL)
        c.execute("ANALYZE");
}

// A saved receiving report of one line of kUnits units.
QString saveReport(db::Connection& c, int n)
{
    const QString number = QStringLiteral("RR-BENCH-%1").arg(n);
    c.callProcedure("spFA_SaveCAHeader", { number, "12/21/2026", "INV", "12/21/2026", "DR", "12/21/2026", "", "0", "0", "0",
                                           "E001", "", "1", "", "12/21/2026", "12/21/2027", "12/21/2026", "E001", "1", "",
                                           "0", "0", "0", "", "0", "", "1" });
    c.callProcedure("spFA_SaveCADetail", { number, number + "-1", "", "", "BX1", "", QString::number(kUnits), "100", "0", "0",
                                           "0", "1", "1", "", "", "", "E001", "D01", "1", "BED", "0" });
    return number;
}

bool post(db::Connection& c, const QString& number)
{
    db::Transaction t(c);
    if (!receiving::claimForPost(c, number).isEmpty())
        return false;
    receiving::postReport(c, number, { QStringLiteral("E001"), false });
    t.commit();
    return true;
}

void BM_ReceivingPost_OneLine(benchmark::State& state)
{
    benchsupport::OwnDatabase own("receiving-post", seed);
    db::Connection& c = own.conn();
    gAssetTagSeparator = QStringLiteral("-");
    static int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString number = saveReport(c, ++n);
        state.ResumeTiming();
        if (!post(c, number))
            state.SkipWithError("not claimed");
    }
    state.SetLabel(benchsupport::backendLabel(c));
    state.counters["units"] = kUnits;
    state.counters["register_assets"] = kRegister;
    QString number;
    benchsupport::reportRatio(state, benchsupport::measureCommitted(
                                         c, [&] { post(c, number); }, 2, [&] { number = saveReport(c, ++n); }));
}

BENCHMARK(BM_ReceivingPost_OneLine)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
