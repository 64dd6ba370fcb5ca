// How long one keystroke in the search window takes to refresh the list: the
// item and employee pick lists over 50,000 rows each, on the backend that
// RA_TEST_BACKEND names (SQLite by default). Each iteration is one keystroke,
// typing a character and deleting it by turns, through the window's real
// search box, and includes the grid's repaint. The lists have a database of
// their own; each reports its ratio to the raw engine.
// Reference of the statements (benchsupport::measureAgainstRaw): the same
// statements replayed through the engine's own C library on the connection's
// handle, each kept prepared from one replay to the next as the program
// keeps its own (sqlite3_prepare_v3 persistent; PQprepare/PQexecPrepared,
// with values or none), in one transaction that is rolled back.
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "lookups/frmSearch_One.h"
#include "support/bench_support.h"
#include "ui/seam.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

const int kRows = benchsupport::sized(50000);

// Inserts rows a few hundred at a time.
void insertMany(db::Connection& c, const QString& table, const QStringList& columns,
                const std::function<QVariantList(int)>& row)
{
    constexpr int batch = 200;
    const QString marks = "(" + QStringList(columns.size(), QStringLiteral("?")).join(", ") + ")";
    db::Transaction t(c);
    for (int start = 0; start < kRows; start += batch) {
        const int n = std::min(batch, kRows - start);
        QVariantList values;
        for (int i = 0; i < n; ++i)
            values << row(start + i);
        c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(", "))
                      + QStringList(n, marks).join(", "),
                  values);
    }
    t.commit();
}

void seed(db::Connection& c)
{
    static const QStringList nouns{ "SYRINGE", "MONITOR", "PUMP", "BED", "CHAIR", "TABLE", "CABINET", "LAMP",
                                    "STERILIZER", "CENTRIFUGE", "MICROSCOPE", "VENTILATOR", "DEFIBRILLATOR",
                                    "OXIMETER", "NEBULIZER", "STETHOSCOPE", "WHEELCHAIR", "STRETCHER", "SCALE",
                                    "AUTOCLAVE", "INCUBATOR", "REFRIGERATOR", "PRINTER", "COMPUTER", "AIRCON" };
    static const QStringList kinds{ "INFUSION", "PATIENT", "EXAMINATION", "SURGICAL", "DENTAL", "LABORATORY",
                                    "PORTABLE", "ELECTRIC", "MANUAL", "DIGITAL", "STAINLESS", "OFFICE" };
    static const QStringList last{ "SANTOS", "REYES", "CRUZ", "BAUTISTA", "OCAMPO", "GARCIA", "MENDOZA", "TORRES",
                                   "TOMAS", "ANDRADA", "CASTILLO", "FLORES", "VILLANUEVA", "RAMOS", "CASTRO",
                                   "RIVERA", "AQUINO", "NAVARRO", "SALAZAR", "MERCADO", "O'BRIEN", "DELA CRUZ" };
    static const QStringList first{ "JUAN", "MARIA", "JOSE", "ANA", "PEDRO", "ROSA", "LUIS", "CARMEN", "MIGUEL",
                                    "ELENA", "RAMON", "LOURDES", "ANTONIO", "TERESA" };
    QRandomGenerator rng(4242);
    c.execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('1', 'UNIT', 1)");
    insertMany(c, "tbFAMaster", { "ItemCode", "Item", "Specification", "AcctCode", "MajorCode", "UomID", "ItemType", "Active", "UnitCost" },
               [&](int i) {
                   const QString name = kinds[int(rng.bounded(kinds.size()))] + " " + nouns[int(rng.bounded(nouns.size()))]
                       + QStringLiteral(" %1").arg(i);
                   return QVariantList{ QString::number(i + 1), name, QStringLiteral("model %1").arg(i % 97), "101", "00001",
                                        "1", i % 5 ? "1" : "2", i % 10 ? 1 : 0, 100 + i % 1000 };
               });
    insertMany(c, "tbHREmployee", { "EmpNum", "LastName", "FirstName", "MiddleName", "EmployeeStatusCode", "DepartmentCode" },
               [&](int i) {
                   return QVariantList{ QStringLiteral("E%1").arg(i, 6, 10, QChar('0')),
                                        last[int(rng.bounded(last.size()))] + (i % 3 ? QString() : QStringLiteral("-%1").arg(i % 700)),
                                        first[int(rng.bounded(first.size()))], QString(QChar('A' + i % 26)),
                                        i % 8 ? "1" : "0", "H1" };
               });
    if (c.backend() == db::Backend::PostgreSQL)
        c.execute("ANALYZE");
}

// Opens a pick list starting from `criteria` and, inside it, times keystrokes:
// `key` typed, then deleted, by turns.
void keystrokes(benchmark::State& state, const std::function<bool(clsAssetManager&)>& browse, Qt::Key key)
{
    const benchsupport::OwnDatabase own(QStringLiteral("pick-lists"), seed);
    ui::seam::onModal("frmSearch_One", [&](QWidget* w) {
        auto* f = static_cast<frmSearch_One*>(w);
        for (int i = 0; i < 3; ++i) // the window comes up and its search box takes the focus
            QApplication::processEvents();
        QTest::keyClick(f->txtSearchStr, Qt::Key_End); // type after the opening text, not over it
        bool typed = false;
        for (auto _ : state) {
            QTest::keyClick(f->txtSearchStr, typed ? Qt::Key_Backspace : key);
            QApplication::processEvents(); // the repaint belongs to the refresh
            typed = !typed;
        }
        // How many rows the two texts find.
        if (typed)
            QTest::keyClick(f->txtSearchStr, Qt::Key_Backspace);
        state.counters["rows_before"] = f->lblTotal->text().toDouble();
        QTest::keyClick(f->txtSearchStr, key);
        state.counters["rows_typed"] = f->lblTotal->text().toDouble();
        state.SetLabel(benchsupport::backendLabel(*gConn));
        QTest::keyClick(f->txtSearchStr, Qt::Key_Backspace);
        // A character typed and deleted, through the program and the raw engine.
        benchsupport::Reference r = benchsupport::measureAgainstRaw(*gConn, [&] {
            QTest::keyClick(f->txtSearchStr, key);
            QApplication::processEvents();
            QTest::keyClick(f->txtSearchStr, Qt::Key_Backspace);
            QApplication::processEvents();
        });
        benchsupport::reportRatio(state, r);
    });
    clsAssetManager am;
    browse(am);
}

void BM_ItemList_FirstLetter(benchmark::State& state)
{
    keystrokes(state, [](clsAssetManager& a) { return a.BrowseItemCode("", false, "", false); }, Qt::Key_S);
}

void BM_ItemList_NarrowName(benchmark::State& state)
{
    keystrokes(state, [](clsAssetManager& a) { return a.BrowseItemCode("PORTABLE SYRINGE 1", false, "", false); }, Qt::Key_7);
}

void BM_ItemList_Code(benchmark::State& state)
{
    keystrokes(state, [](clsAssetManager& a) { return a.BrowseItemCode("4999", false, "", false); }, Qt::Key_9);
}

void BM_EmployeeList_FirstLetter(benchmark::State& state)
{
    keystrokes(state, [](clsAssetManager& a) { return a.BrowseEmployee(""); }, Qt::Key_S);
}

void BM_EmployeeList_NarrowName(benchmark::State& state)
{
    keystrokes(state, [](clsAssetManager& a) { return a.BrowseEmployee("SANTOS-1"); }, Qt::Key_2);
}

void BM_EmployeeList_Number(benchmark::State& state)
{
    keystrokes(state, [](clsAssetManager& a) { return a.BrowseEmployee("E00123"); }, Qt::Key_4);
}

BENCHMARK(BM_ItemList_FirstLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemList_NarrowName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ItemList_Code)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmployeeList_FirstLetter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmployeeList_NarrowName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmployeeList_Number)->Unit(benchmark::kMillisecond);

} // namespace
