// Property acknowledgement at the size of a large delivery: one receiving
// line of 1,000 units, on the backend that RA_TEST_BACKEND names.
//  - Posting_CreateUnits: the line's 1,000 unposted register rows in one
//    transaction, each with its record number drawn, its property number
//    proposed and tested, and its account's series taken.
//  - Posting_PostUnits: the 1,000 units posted one after the other through
//    the posting service behind "Post to Asset Manager", one transaction
//    each (item master, master department, register row, depreciation).
// Run with --benchmark_filter=Posting to time only these. They share a
// database of their own, whose register already holds a hospital's 100,000
// posted assets (1,000,000 at the large size: the cost of a unit should not
// grow with the register); each reports its ratio to the raw engine.
// Reference of the statements (benchsupport::measureCommitted): the same
// statements replayed through the engine's own C library on the connection's
// handle, each kept prepared from one replay to the next as the program
// keeps its own (sqlite3_prepare_v3 persistent; PQprepare/PQexecPrepared,
// with values or none), each of the program's transactions begun and
// committed as the program commits it: the durable commits (SQLite's
// synchronous writes as the program has them) are timed on both sides, each
// side on units of its own of the same shape. The statements the program
// sent together in one round trip (a unit's BEGIN with its locks and checks,
// its counts with its row's rewrite, ...) are replayed together on
// PostgreSQL, in libpq's pipeline mode (PQsendQueryPrepared each, one
// PQpipelineSync); SQLite runs them one by one, as the program does.
#include "assets/posting/posting_data.h"
#include "assets/posting/register_data.h"
#include "db/connection.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "support/bench_support.h"

#include <QDate>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

const int kUnits = benchsupport::sized(1000);
const int kRegister = benchsupport::registerSized(100000);

const char* label() { return benchsupport::backendLabel(*gConn); }

// The account, item, department and format the units use; once.
void seed(db::Connection& c)
{
    c.execute("INSERT INTO tbFACategory (CategoryID, Category, Life, NonDepreciable, Active, PropertyCount) "
              "VALUES ('B700', 'BENCH EQUIPMENT', 5, 0, 1, 0)");
    c.execute("INSERT INTO tbFAMaster (ItemCode, Item, AcctCode, ItemType, Active, UnitCost) "
              "VALUES ('PB100', 'INFUSION PUMP', 'B700', '1', 1, 25000)");
    c.execute("INSERT INTO tbFAMaster (ItemCode, Item, AcctCode, ItemType, Active, UnitCost) "
              "VALUES ('PB090', 'VOLUMETRIC PUMP', 'B700', '1', 1, 22000)");
    c.execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('B01', 'BENCH WARD', 1)");
    // Account, year and series: B700-2023-000001.
    c.execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '0', SEQUENCE = NULL");
    const QStringList format{ "1", "3", "6" };
    for (int i = 0; i < format.size(); ++i)
        c.execute("UPDATE TBFABUILDPROPTAG SET ACTIVE = '1', SEQUENCE = ? WHERE ID = ?", { QString::number(i), format[i] });
    // The register the units join: earlier years' assets of the same account,
    // a block at a time (each statement well within the statement timeout).
    db::Transaction t(c);
    constexpr int block = 50000;
    for (int first = 1; first <= kRegister; first += block)
        c.execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Quantity, Cancelled, Posted, DeptID, UnitCost, "
                  "DateAcquired, accountcode) "
                  "WITH RECURSIVE n(i) AS (SELECT CAST(? AS INTEGER) UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                  "SELECT CAST(i AS VARCHAR(20)), 'B700-2020-' || CAST(i AS VARCHAR(20)), 'PB090', 1, 0, 1, 'B01', 22000, "
                  "'2020-01-15', 'B700' FROM n",
                  { first, std::min(kRegister, first + block - 1) });
    c.execute("UPDATE tbFARecordNumber SET LastNumber = ?", { kRegister });
    t.commit();
    if (c.backend() == db::Backend::PostgreSQL)
        c.execute("ANALYZE");
}

// A receiving report with one line of 1,000 units and, in one transaction,
// its unposted register rows; returns their record numbers and numbers.
struct Unit {
    QString record, propNum;
};
QVector<Unit> createUnits(int round)
{
    db::Connection& c = *gConn;
    const QString ca = QStringLiteral("CA-B%1").arg(round, 4, 10, QLatin1Char('0'));
    QVector<Unit> units;
    units.reserve(kUnits);
    db::Transaction t(c);
    c.execute("INSERT INTO tbFACAHeader (CANum, DateReceived, DRNum, IVNum, PONum, Transdate) "
              "VALUES (?, '2023-03-15', 'DR-B', 'IV-B', 'PO-B', '2023-03-15 10:00:00')",
              { ca });
    c.execute("INSERT INTO tbFACADetail (CASequence, CANum, PONum, RIVNum, ItemID, Quantity, UnitCost, DeptId) "
              "VALUES (?, ?, 'PO-B', 'RIV-B', 'PB100', ?, 25000, 'B01')",
              { QStringLiteral("B%1").arg(round), ca, kUnits });
    clsAssetManager am;
    for (int i = 0; i < kUnits; ++i) {
        const QString record = QString::number(posting::takeRecordNumber(c));
        const QString propNum = am.GenerateItemTag("B700", "B01", "03/15/2023", QString(), "PB100");
        if (propNum.isEmpty() || posting::propertyNumberTaken(c, propNum, record))
            throw std::runtime_error("the proposed property number is taken");
        c.execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, CANum, PONum, RIVNum, ItemID, Quantity, Cancelled, "
                  "Posted, DeptID, UnitCost, DateAcquired, SalvageValue, accountcode, TransDate) "
                  "VALUES (?, ?, ?, 'PO-B', 'RIV-B', 'PB100', 1, 0, 0, 'B01', 25000, '2023-03-15', 1000, 'B700', ?)",
                  { record, propNum, ca, c.serverNow() });
        am.IncDecreSeries("I", "B700");
        units.push_back({ record, propNum });
    }
    t.commit();
    return units;
}

posting::AssetEntry entryOf(const Unit& u, int round)
{
    posting::AssetEntry e;
    e.mode = "POST";
    e.recordNumber = u.record;
    e.itemId = "PB100";
    e.itemName = "INFUSION PUMP";
    e.deptId = "B01";
    e.empId = "E1";
    e.accountId = "B700";
    e.unitCost = "25000";
    e.life = "5";
    e.monthly = "400";
    e.dateFullDepre = "03/15/2028";
    e.salvage = "1000";
    e.caNum = QStringLiteral("CA-B%1").arg(round, 4, 10, QLatin1Char('0'));
    e.propertyNumber = u.propNum;
    e.dateAcquired = "03/15/2023";
    e.warrantyStart = e.warrantyEnd = e.retiredDate = "__/__/____";
    e.transDate = QDate(2023, 8, 10);
    return e;
}

int g_round = 0;

// The embedded database as the program runs it: the test fixture turns
// SQLite's synchronous writes off; each commit here writes through as the
// program's own do.
struct ProgramDurability {
    ProgramDurability()
    {
        if (gConn->backend() == db::Backend::SQLite)
            gConn->execute("PRAGMA synchronous = FULL");
    }
    ~ProgramDurability()
    {
        if (gConn->backend() == db::Backend::SQLite)
            gConn->execute("PRAGMA synchronous = OFF");
    }
};

void BM_Posting_CreateUnits(benchmark::State& state)
{
    const benchsupport::OwnDatabase own("posting", seed);
    const ProgramDurability durability;
    for (auto _ : state)
        benchmark::DoNotOptimize(createUnits(++g_round).size());
    state.counters["units"] = kUnits;
    state.counters["register_assets"] = kRegister; // the time per unit, not per asset, is what stays flat
    state.SetLabel(label());
    benchsupport::reportRatio(state, benchsupport::measureCommitted(*gConn, [] { createUnits(++g_round); }, 2));
}

void postAll(const QVector<Unit>& units, int round)
{
    for (const Unit& u : units) {
        posting::AssetEntry e = entryOf(u, round);
        db::Transaction t(*gConn);
        posting::postAsset(*gConn, e);
        t.commit();
    }
}

void BM_Posting_PostUnits(benchmark::State& state)
{
    const benchsupport::OwnDatabase own("posting", seed);
    const ProgramDurability durability;
    for (auto _ : state) {
        state.PauseTiming();
        const int round = ++g_round;
        const QVector<Unit> units = createUnits(round);
        state.ResumeTiming();
        postAll(units, round);
    }
    const qint64 posted = gConn->scalar("SELECT COUNT(*) FROM tbFAAssetManager WHERE ItemID = 'PB100' AND Posted = 1").toLongLong();
    if (posted != qint64(state.iterations()) * kUnits)
        state.SkipWithError("not every unit was posted");
    state.counters["units"] = kUnits;
    state.counters["register_assets"] = kRegister; // the time per unit, not per asset, is what stays flat
    state.counters["master_department_rows"] =
        double(gConn->scalar("SELECT COUNT(*) FROM tbFAMasterDepartment WHERE Itemcode = 'PB100'").toLongLong());
    state.SetLabel(label());
    QVector<Unit> units;
    int round = 0;
    benchsupport::reportRatio(state, benchsupport::measureCommitted(
                                         *gConn, [&] { postAll(units, round); }, 2,
                                         [&] { units = createUnits(round = ++g_round); }));
}

BENCHMARK(BM_Posting_CreateUnits)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Posting_PostUnits)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
