// Codes the program numbers itself: the highest whole-number code plus one,
// drawn under a lock in the saving transaction.
#include "db/dberror.h"
#include "masters/codes.h"
#include "masters/uom_data.h"
#include "support/db_fixture.h"

#include <QSet>
#include <future>

using namespace testsupport;

namespace {

class MasterCodesTest : public DbTest {};

TEST_F(MasterCodesTest, NextCodeIsTheHighestWholeNumberPlusOne)
{
    struct Case {
        QStringList stored;
        int width;
        QString next;
    };
    const QList<Case> cases{
        { {}, 0, "1" },
        { {}, 5, "00001" },
        { { "9", "10" }, 0, "11" },             // as numbers, not as texts
        { { "00009", "00003" }, 5, "00010" },
        { { "7", "BOX", " 12 ", "" }, 0, "13" }, // codes that are not whole numbers are skipped
        { { "123456" }, 5, "123457" },           // a longer number keeps its digits
        { { "9000000000" }, 0, "9000000001" },   // beyond 32 bits
    };
    for (const Case& c : cases) {
        conn().execute("DELETE FROM tbFAUnitOfMeasure");
        int n = 0;
        for (const QString& id : c.stored)
            conn().execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES (?, ?, 1)",
                           { id, QString("U%1").arg(++n) });
        db::Transaction t(conn());
        EXPECT_EQ(masters::nextCode(conn(), "tbFAUnitOfMeasure", "UnitOfMeasureID", c.width), c.next)
            << c.stored.join(",").toStdString();
    }
}

TEST_F(MasterCodesTest, TheLockIsTakenOnlyInsideATransaction)
{
    EXPECT_THROW(masters::lockCodes(conn(), "tbFAUnitOfMeasure"), db::DbError);
    // Outside a transaction the code is a proposal only.
    EXPECT_EQ(masters::nextCode(conn(), "tbFAUnitOfMeasure", "UnitOfMeasureID"), "1");
}

// Two workstations add units at the same moment: every unit gets its own
// number and none is lost.
TEST_F(MasterCodesTest, TwoWorkstationsAddingAtOnceGetDifferentCodes)
{
    const int perWorker = backend() == db::Backend::PostgreSQL ? 60 : 25;
    auto worker = [&](const QString& who) {
        QStringList ids;
        auto c = database().openAnother();
        for (int i = 0; i < perWorker; ++i) {
            db::Transaction t(*c);
            ids << masters::insertUnit(*c, who + QString::number(i), true);
            t.commit();
        }
        return ids;
    };
    auto a = std::async(std::launch::async, worker, QString("A"));
    auto b = std::async(std::launch::async, worker, QString("B"));
    QStringList all;
    ASSERT_NO_THROW(all = a.get() + b.get());
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 2 * perWorker);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUnitOfMeasure"), QString::number(2 * perWorker));
    EXPECT_TRUE(all.contains(QString::number(2 * perWorker)));
}

} // namespace
