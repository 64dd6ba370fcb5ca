// Two windows on large tables, opened as the program opens them (by a user
// holding their access codes) and driven through their own controls, on the
// backend that RA_TEST_BACKEND names:
//  - ItemMaster_*: the item master file with 50,000 items: opening it, and
//    the reload of the list after an edited item is saved.
//  - TenYearWindow_Search: the ten-year book-value window searching an
//    account of 40,000 receiving lines.
// (At the small size, benchsupport::sized, a few hundred of each.) Each has a
// database of its own and reports its ratio to the raw engine, and the rows
// it showed.
// Reference of the statements (benchsupport::measureAgainstRaw): the same
// statements replayed through the engine's own C library on the connection's
// handle, each kept prepared from one replay to the next as the program
// keeps its own (sqlite3_prepare_v3 persistent; PQprepare/PQexecPrepared,
// with values or none), in one transaction that is rolled back.
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "masters/frmBuildItem.h"
#include "reports/frmDepr_5Years.h"
#include "support/bench_support.h"
#include "ui/seam.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void seedItems(db::Connection& c)
{
    db::Transaction t(c);
    c.execute("INSERT INTO tbFACategory (CategoryID, Category, Life, Active) VALUES ('101', 'MEDICAL EQUIPMENT', 5, 1)");
    c.execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('1', 'UNIT', 1)");
    constexpr int batch = 200;
    const int items = benchsupport::sized(50000);
    for (int start = 0; start < items; start += batch) {
        QVariantList values;
        QStringList marks;
        for (int i = start; i < std::min(start + batch, items); ++i) {
            values << QString::number(1000 + i) << QStringLiteral("BULK ITEM %1").arg(i, 5, 10, QChar('0'));
            marks << QStringLiteral("(?, ?, 'BULK', '101', '00001', '1', '1', 1, 10, 1)");
        }
        c.execute("INSERT INTO tbFAMaster (ItemCode, Item, Specification, AcctCode, MajorCode, UomID, ItemType, Active, UnitCost, "
                  "Quantity) VALUES " + marks.join(", "),
                  values);
    }
    t.commit();
    if (c.backend() == db::Backend::PostgreSQL)
        c.execute("ANALYZE");
}

// Opens the item master as its menu item does, for a user holding the item
// master's access code, and runs `steps` in it; false when it did not open.
bool withItemMaster(const std::function<void(frmBuildItem&)>& steps)
{
    benchsupport::actAsHolderOf(*gConn, { QStringLiteral("8") });
    gServerDate = gServerDate2 = QStringLiteral("03/15/26"); // the log-on's day, which a save stamps
    bool opened = false;
    ui::seam::onModal("frmBuildItem", [&](QWidget* w) {
        opened = true;
        settle();
        if (steps)
            steps(*static_cast<frmBuildItem*>(w));
    });
    openers::open("frmBuildItem", {});
    return opened;
}

void BM_ItemMaster_Open(benchmark::State& state)
{
    const benchsupport::OwnDatabase own(QStringLiteral("item-master"), seedItems);
    QString count;
    const auto open = [&] { withItemMaster([&](frmBuildItem& f) { count = f.lblCount->text(); }); };
    for (auto _ : state)
        open();
    state.SetLabel(benchsupport::backendLabel(*gConn));
    state.counters["rows"] = count.section(' ', 0, 0).toDouble();
    benchsupport::reportRatio(state, benchsupport::measureAgainstRaw(*gConn, open, 2));
}

void BM_ItemMaster_ReloadAfterSave(benchmark::State& state)
{
    const benchsupport::OwnDatabase own(QStringLiteral("item-master"), seedItems);
    const bool opened = withItemMaster([&](frmBuildItem& f) {
        int n = 0;
        const auto save = [&] {
            f.gridItem->setRow(1);
            f.cmdEdit->click();
            f.txtItem1->setText(QStringLiteral("RENAMED ITEM %1").arg(++n));
            f.cmdSave->click();
            settle();
        };
        for (auto _ : state)
            save();
        state.SetLabel(benchsupport::backendLabel(*gConn));
        state.counters["rows"] = f.lblCount->text().section(' ', 0, 0).toDouble();
        benchsupport::reportRatio(state, benchsupport::measureAgainstRaw(*gConn, save, 2));
    });
    if (!opened)
        state.SkipWithError("the item master did not open");
}

void seedTenYears(db::Connection& c)
{
    c.execute("INSERT INTO tbFACategory (CategoryID, Category, Life, DepRMode, Salval, Active) "
              "VALUES ('A10', 'ACCOUNT A10', 10, 'SL', 1, 1)");
    c.execute("INSERT INTO tbFAMaster (ItemCode, Item, AcctCode, MajorCode, ItemType, Active) "
              "VALUES ('3', 'MONITOR', 'A10', '00001', '1', 1)");
    c.execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, CANum, ItemID, UnitCost, DateAcquired, accountcode, "
              "Posted, Cancelled) "
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
              "SELECT 'R' || i, 'P' || i, 'CA-' || i, '3', 1000 + i, ?, 'A10', 1, 0 FROM n",
              { benchsupport::sized(40000), QDate(2024, 6, 30) });
    if (c.backend() == db::Backend::PostgreSQL)
        c.execute("ANALYZE");
}

void BM_TenYearWindow_Search(benchmark::State& state)
{
    const benchsupport::OwnDatabase own(QStringLiteral("ten-years"), seedTenYears);
    gServerDate = gServerDate2 = QStringLiteral("03/15/26");
    bool opened = false;
    ui::seam::onModal("frmDepr_10Years", [&](QWidget* w) {
        opened = true;
        auto& f = *static_cast<frmDepr_10Years*>(w);
        settle();
        f.dtAcqDate1->setValue(QDate(2024, 1, 1));
        f.dtAcqDate2->setValue(QDate(2025, 12, 31));
        const auto search = [&] {
            f.cmdSearch->click();
            settle();
        };
        for (auto _ : state)
            search();
        state.SetLabel(benchsupport::backendLabel(*gConn));
        state.counters["rows"] = f.gridDepr->Rows() - 1;
        benchsupport::reportRatio(state, benchsupport::measureAgainstRaw(*gConn, search, 1));
        f.Unload();
    });
    openers::open("frmDepr_10Years", { { "strType", "2" }, { "AccountCode", "A10" }, { "Account", "ACCOUNT A10" },
                                       { "AssetFigureTitle", "Book Values" }, { openers::kModal, true } });
    if (!opened)
        state.SkipWithError("the ten-year window did not open");
}

BENCHMARK(BM_ItemMaster_Open)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ItemMaster_ReloadAfterSave)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TenYearWindow_Search)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
