// How long the register browser takes on a register of 100,000 posted assets
// with their item master, accounts, categories, departments, sections,
// employees and statuses, on the backend that RA_TEST_BACKEND names (SQLite by
// default). The browser is opened as the main window opens it; each iteration
// is one user action through the window's own controls, the grid's fill and
// repaint included: the unfiltered search, a search filtered by text,
// department and condition, and a click on a column caption. Beside them,
// 100 record-number draws on a register of 100,000 rows. (At the large size,
// benchsupport::registerSized, ten times the assets and employees.) Each reports its
// ratio to the raw engine running the same statements. (At the small size,
// benchsupport::sized, a few hundred of each.)
// Reference of the statements (benchsupport::measureAgainstRaw): the same
// statements replayed through the engine's own C library on the connection's
// handle, each kept prepared from one replay to the next as the program
// keeps its own (sqlite3_prepare_v3 persistent; PQprepare/PQexecPrepared,
// with values or none), in one transaction that is rolled back.
// The two searches read the register alone and put the names beside its
// codes from the names the window keeps, so their own statements are an
// easier job than the list's: their reference ("x raw") is instead the list's
// joined statement (the register with its eight joins, the same rows and
// order, the names included) replayed so, best of three; the ratio to the
// replay of their own statements is the counter "x_own".
#include "assets/posting/register_data.h"
#include "assets/register/frmAssetManager.h"
#include "controls/flexgrid.h"
#include "db/procedures.h"
#include "db/rowsource.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "support/bench_support.h"
#include "ui/seam.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

const int kAssets = benchsupport::registerSized(100000);
const int kItems = benchsupport::sized(2000);
const int kEmployees = benchsupport::registerSized(3000);
constexpr int kDepartments = 60;

void seed(db::Connection& c);

// Inserts `count` rows a few hundred at a time.
void insertMany(db::Connection& c, const QString& table, const QStringList& columns, int count,
                const std::function<QVariantList(int)>& row)
{
    constexpr int batch = 200;
    const QString marks = "(" + QStringList(columns.size(), QStringLiteral("?")).join(", ") + ")";
    db::Transaction t(c);
    for (int start = 0; start < count; start += batch) {
        const int n = std::min(batch, count - start);
        QVariantList values;
        for (int i = 0; i < n; ++i)
            values << row(start + i);
        c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(", "))
                      + QStringList(n, marks).join(", "),
                  values);
    }
    t.commit();
}

QString code(int i, int width) { return QStringLiteral("%1").arg(i, width, 10, QChar('0')); }

void seed(db::Connection& c)
{
    static const QStringList nouns{ "SYRINGE PUMP", "MONITOR", "INFUSION PUMP", "BED", "CHAIR", "TABLE", "CABINET",
                                    "LAMP", "STERILIZER", "CENTRIFUGE", "MICROSCOPE", "VENTILATOR", "DEFIBRILLATOR",
                                    "OXIMETER", "NEBULIZER", "WHEELCHAIR", "STRETCHER", "SCALE", "AUTOCLAVE",
                                    "INCUBATOR", "REFRIGERATOR", "PRINTER", "COMPUTER", "AIRCON" };
    static const QStringList last{ "SANTOS", "REYES", "CRUZ", "BAUTISTA", "OCAMPO", "GARCIA", "MENDOZA", "TORRES" };
    static const QStringList first{ "JUAN", "MARIA", "JOSE", "ANA", "PEDRO", "ROSA", "LUIS", "CARMEN" };
    QRandomGenerator rng(2121);
    const QStringList accounts{ "1061", "1062", "1204", "1205", "1301", "1302" };
    insertMany(c, "tbFACategory", { "CategoryID", "Category", "Life", "Active" }, int(accounts.size()), [&](int i) {
        return QVariantList{ accounts[i], QStringLiteral("ACCOUNT %1").arg(accounts[i]), 5 + i, 1 };
    });
    insertMany(c, "tbFAMajorCategory", { "MajorCode", "Major", "Active", "Account" }, 30, [&](int i) {
        return QVariantList{ code(i + 1, 5), QStringLiteral("CATEGORY %1").arg(i + 1), 1, accounts[i % accounts.size()] };
    });
    insertMany(c, "tbFAMaster", { "ItemCode", "Item", "Specification", "AcctCode", "MajorCode", "ItemType", "Active" },
               kItems, [&](int i) {
                   return QVariantList{ QString::number(i + 1), nouns[i % nouns.size()] + QStringLiteral(" MODEL %1").arg(i),
                                        QStringLiteral("SPECIFICATION %1").arg(i % 97), accounts[i % accounts.size()],
                                        code(i % 30 + 1, 5), "1", 1 };
               });
    insertMany(c, "tbFAParentDepartment", { "PDeptID", "PDept", "Status" }, kDepartments, [&](int i) {
        return QVariantList{ code(i + 1, 4), QStringLiteral("DEPARTMENT %1").arg(i + 1), 1 };
    });
    insertMany(c, "tbFADepartment", { "DeptID", "Department", "PDeptID", "Status" }, kDepartments * 3, [&](int i) {
        return QVariantList{ code(i + 1, 5), QStringLiteral("SECTION %1").arg(i + 1), code(i / 3 + 1, 4), 1 };
    });
    insertMany(c, "tbHREmployee", { "EmpNum", "LastName", "FirstName", "MiddleName", "EmployeeStatusCode" }, kEmployees,
               [&](int i) {
                   return QVariantList{ QStringLiteral("E%1").arg(i, 5, 10, QChar('0')), last[i % last.size()],
                                        first[(i / 8) % first.size()], QString(QChar('A' + i % 26)), "1" };
               });
    insertMany(c, "tbFAAssetStatus", { "FAStatID", "FAStatus" }, 4, [&](int i) {
        return QVariantList{ QString::number(i + 1), QStringList{ "FOR REPAIR", "UNSERVICEABLE", "MISSING", "DISPOSED" }[i] };
    });
    const QDate base(2010, 1, 1);
    insertMany(c, "tbFAAssetManager",
               { "RecordNumber", "PropNum", "ItemID", "Posted", "Cancelled", "DeptID", "SectionID", "EmpID", "UnitCost",
                 "DateAcquired", "DateFullDepre", "WarrantyStart", "WarrantyEnd", "PropSerial", "CANum", "PONum", "RIVNum",
                 "IVNum", "FAStat", "accountcode", "MajorCategory" },
               kAssets, [&](int i) {
                   const int item = int(rng.bounded(kItems));
                   const int dept = int(rng.bounded(kDepartments));
                   const QDate acquired = base.addDays(int(rng.bounded(5000)));
                   const int status = int(rng.bounded(20)); // mostly serviceable
                   return QVariantList{ QString::number(i + 1),
                                        accounts[item % accounts.size()] + QStringLiteral("-%1-%2").arg(acquired.year()).arg(code(i + 1, 6)),
                                        QString::number(item + 1), 1, 0, code(dept + 1, 4), code(dept * 3 + 1, 5),
                                        QStringLiteral("E%1").arg(int(rng.bounded(kEmployees)), 5, 10, QChar('0')),
                                        1000 + int(rng.bounded(200000)), acquired, acquired.addYears(5 + item % 6), acquired,
                                        acquired.addYears(2), QStringLiteral("SN-%1").arg(i), QStringLiteral("CA-%1").arg(i / 10),
                                        QStringLiteral("PO-%1").arg(i / 20), QStringLiteral("RIV-%1").arg(i / 20),
                                        QStringLiteral("IV-%1").arg(i / 10), status < 4 ? QString::number(status + 1) : "0",
                                        accounts[item % accounts.size()], code(item % 30 + 1, 5) };
               });
    if (c.backend() == db::Backend::PostgreSQL)
        c.execute("ANALYZE");
}

// Runs the browser on the register's own database while it lives.
struct OnRegister {
    benchsupport::OwnDatabase own{ QStringLiteral("register"), seed };
    OnRegister()
    {
        gServerDate = QStringLiteral("08/10/23");
        gServerDate2 = QStringLiteral("08/10/2023");
        // A property officer, who holds the register's access code, opens it.
        benchsupport::actAsHolderOf(own.conn(), { QStringLiteral("4") });
        ui::seam::clearMessages();
    }
    ~OnRegister() { frmAssetManager::release(); }
};

frmAssetManager& openBrowser()
{
    // As the main window's "Fixed Asset Items Manager" opens it.
    openers::open(QStringLiteral("frmAssetManager"), { { QStringLiteral("ModeForm"), QString() },
                                                       { QStringLiteral("Modal"), false } });
    if (!ui::seam::messages().isEmpty())
        throw std::runtime_error(ui::seam::messages().last().text.toStdString());
    frmAssetManager& f = frmAssetManager::instance();
    f.resize(1400, 900);
    QApplication::processEvents();
    return f;
}

void label(benchmark::State& state, frmAssetManager& f)
{
    state.counters["rows"] = f.gridDepartment->Rows() - 1;
    benchsupport::reportAssets(state, kAssets);
    state.SetLabel(benchsupport::backendLabel(*gConn));
}

// The list's joined statement for the window's present search, through the
// engine's C library as measureAgainstRaw replays (best of three), as the
// search's reference in place of the replay of its own statements.
void againstJoinedList(benchmark::State& state, frmAssetManager& f, const std::function<void()>& search)
{
    db::Connection& c = *gConn;
    benchsupport::Reference own = benchsupport::measureAgainstRaw(c, search);
    QVector<benchsupport::Statement> joined;
    {
        struct Dropped : db::RowSink {
            void begin(const QStringList&) override {}
            void row(const db::TextCell*, int) override {}
        } dropped;
        QVariantList values;
        for (const QString& v : f.listCallValues())
            values << v;
        benchsupport::StatementLog log(c);
        db::readProcedure(c, QStringLiteral("spFA_Load_AssetManagerList"), values, dropped);
        joined = log.statements();
    }
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        const double raw = benchsupport::runRaw(c, joined);
        if (round == 0 || raw < best)
            best = raw;
    }
    if (own.rawSeconds > 0)
        state.counters["x_own"] = own.ratio();
    benchsupport::Reference r = own;
    r.rawSeconds = best;
    r.statements = int(joined.size());
    benchsupport::reportRatio(state, r);
}

// Search [F5] with every filter empty: the whole register.
void BM_Search_Unfiltered(benchmark::State& state)
{
    const OnRegister on;
    frmAssetManager& f = openBrowser();
    const auto search = [&f] {
        f.TBAssetManager_ButtonClick(1);
        QApplication::processEvents();
    };
    for (auto _ : state)
        search();
    {
        // The statements of one more search: the names kept, none read again.
        benchsupport::StatementLog log(*gConn);
        search();
        state.counters["search_statements"] = double(log.statements().size());
    }
    label(state, f);
    againstJoinedList(state, f, search);
    f.Unload();
}

// A search text typed into the box, a department and a condition.
void BM_Search_Filtered(benchmark::State& state)
{
    const OnRegister on;
    frmAssetManager& f = openBrowser();
    QTest::keyClicks(f.txtItemCode, QStringLiteral("pump"));
    f.DeptId = code(7, 4);
    f.byCondition->setCurrentIndex(1); // the first status after the blank entry
    emit f.byCondition->activated(1);
    const auto search = [&f] {
        f.TBAssetManager_ButtonClick(1);
        QApplication::processEvents();
    };
    for (auto _ : state)
        search();
    label(state, f);
    againstJoinedList(state, f, search);
    f.Unload();
}

// A click on the "Item Name" caption over the unfiltered list, sorting it
// ascending and descending by turns.
void BM_CaptionSort(benchmark::State& state)
{
    const OnRegister on;
    frmAssetManager& f = openBrowser();
    f.TBAssetManager_ButtonClick(1);
    const auto sort = [&f] {
        f.SortGridByColumn(3);
        QApplication::processEvents();
    };
    for (auto _ : state)
        sort();
    label(state, f);
    // The sort runs no statements. Reference: the grid's own cells' texts
    // copied into a plain std::vector<std::string> (plainCellsReference).
    benchsupport::Reference r = benchsupport::measureAgainstRaw(*gConn, sort, 2);
    std::vector<std::string> cells;
    cells.reserve(size_t(f.gridDepartment->Rows()) * size_t(f.gridDepartment->Cols()));
    for (int row = 1; row < f.gridDepartment->Rows(); ++row)
        for (int col = 0; col < f.gridDepartment->Cols(); ++col)
            cells.push_back(f.gridDepartment->TextMatrix(row, col).toStdString());
    r.rawSeconds = benchsupport::plainCellsReference(cells);
    benchsupport::reportRatio(state, r);
    f.Unload();
}

// 100 draws of a register row's number on a register of 100,000 rows whose
// counter lags behind (the draw brings it level with the highest number).
void seedNumbers(db::Connection& c)
{
    c.execute("INSERT INTO tbFAAssetManager (RecordNumber, Posted) "
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
              "SELECT CAST(i AS VARCHAR(20)), 1 FROM n",
              { benchsupport::sized(100000) });
    if (c.backend() == db::Backend::PostgreSQL)
        c.execute("ANALYZE");
}

void BM_RecordNumberDraw_100(benchmark::State& state)
{
    benchsupport::OwnDatabase own(QStringLiteral("record-numbers"), seedNumbers);
    db::Connection& c = own.conn();
    const auto draws = [&c] {
        db::Transaction t(c);
        for (int i = 0; i < 100; ++i)
            benchmark::DoNotOptimize(posting::takeRecordNumber(c));
        t.commit();
    };
    for (auto _ : state) {
        state.PauseTiming();
        c.execute("UPDATE tbFARecordNumber SET LastNumber = 0");
        state.ResumeTiming();
        draws();
    }
    state.SetLabel(benchsupport::backendLabel(c));
    benchsupport::reportRatio(state, benchsupport::measureAgainstRaw(c, draws, 3,
                                                                     [&c] { c.execute("UPDATE tbFARecordNumber SET LastNumber = 0"); }));
}

BENCHMARK(BM_Search_Unfiltered)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Search_Filtered)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_CaptionSort)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_RecordNumberDraw_100)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
