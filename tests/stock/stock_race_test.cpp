// Two workstations on one store: no unpost takes back goods already issued,
// and no two returns give back more than a report received.
#include "procurement/receiving/receiving_posting.h"
#include "stock/purchase_return_data.h"
#include "stock/stockdocs_fixture.h"
#include "stock/withdrawal_data.h"
#include "support/consistency.h"

using namespace testsupport;

namespace {

constexpr int kRounds = 25;

class StockRaceTest : public StockDocsTest {
protected:
    // A receiving report of materials, open or posted.
    void report(const QString& ca, const QVector<QPair<QString, qint64>>& lines, bool post)
    {
        conn().execute("INSERT INTO tbFACAHeader (CANum, supplierID, IVNum, CAStatus, Transdate) VALUES (?, 'S01', 'INV-7', '1', ?)",
                       { ca, QDateTime(QDate(2026, 12, 1), QTime(9, 0)) });
        int n = 0;
        for (const auto& l : lines)
            conn().execute("INSERT INTO tbFACADetail (CASequence, CANum, ItemID, Quantity, UnitCost, RRtype) VALUES (?, ?, ?, ?, 1, '2')",
                           { QString("%1-%2").arg(ca).arg(++n), ca, l.first, l.second });
        if (!post)
            return;
        db::Transaction t(conn());
        ASSERT_EQ(receiving::claimForPost(conn(), ca), "");
        receiving::postReport(conn(), ca, { "E001", false });
        t.commit();
    }
    static void withdraw(db::Connection& c, const QString& item, qint64 quantity)
    {
        stock::WithdrawalHeader h;
        h.transClass = "WD";
        h.transType = "OUT";
        db::Transaction t(c);
        stock::saveWithdrawal(c, h, { { item, quantity, db::Currency::fromDouble(double(quantity)), db::Currency::fromDouble(1) } }, {},
                              "E001", QDate(2026, 12, 21));
        t.commit();
    }
    static void unpost(db::Connection& c, const QString& ca)
    {
        db::Transaction t(c);
        if (receiving::unpostReport(c, ca, "E001") != receiving::UnpostState::Unpostable)
            throw std::runtime_error("not unposted");
        t.commit();
    }
    static void giveBack(db::Connection& c, const QString& ca, const QString& item, const char* quantity)
    {
        stock::ReturnHeader h;
        h.date = QDate(2026, 12, 21);
        h.supplierId = "S01";
        h.invoice = "INV-7";
        const db::Currency q = db::Currency::parse(QLatin1String(quantity));
        db::Transaction t(c);
        stock::saveReturn(c, h, { { ca, item, q, db::Currency::fromDouble(1), q, q } }, {}, "E001");
        t.commit();
    }
    void zero(const QString& item)
    {
        db::Transaction t(conn());
        stockcard::post(conn(), { "ADJ", "ADJ", item, 0 });
        t.commit();
    }
    // A purchase return of `quantity` of A100 and of N300 against report `ca`,
    // saved and, when `post`, posted after (as the window does, in a
    // transaction of its own).
    QString returnOfBoth(const QString& ca, const char* quantity, bool post)
    {
        stock::ReturnHeader h;
        h.date = QDate(2026, 12, 21);
        h.supplierId = "S01";
        h.invoice = "INV-7";
        const db::Currency q = db::Currency::parse(QLatin1String(quantity));
        db::Transaction t(conn());
        const QString number = stock::saveReturn(
            conn(), h, { { ca, "A100", q, db::Currency::fromDouble(1), q, q }, { ca, "N300", q, db::Currency::fromDouble(1), q, q } }, {},
            "E001");
        t.commit();
        if (post) {
            db::Transaction posting(conn());
            EXPECT_EQ(stock::postReturn(conn(), number, "E001"), "");
            posting.commit();
        }
        return number;
    }
    // One withdrawal of both items, N300's line first.
    static void withdrawBoth(db::Connection& c, qint64 quantity)
    {
        stock::WithdrawalHeader h;
        h.transClass = "WD";
        h.transType = "OUT";
        const db::Currency cost = db::Currency::fromDouble(double(quantity));
        db::Transaction t(c);
        stock::saveWithdrawal(c, h, { { "N300", quantity, cost, db::Currency::fromDouble(1) }, { "A100", quantity, cost, db::Currency::fromDouble(1) } },
                              {}, "E001", QDate(2026, 12, 21));
        t.commit();
    }
    QStringList onHand() { return rowsOf("SELECT ItemCode, onhand FROM tbFAMaster WHERE ItemCode IN ('A100', 'N300') ORDER BY ItemCode"); }
    static QString failure(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
};

TEST_F(StockRaceTest, GoodsIssuedAfterTheirReceiptAreNotUnpostedBelowZero)
{
    // Post 5, withdraw 4, unpost: refused, the report stays posted.
    report("CU-1", { { "N300", 5 } }, true);
    withdraw(conn(), "N300", 4);
    EXPECT_EQ(failure([&] { unpost(conn(), "CU-1"); }),
              "Receiving report CU-1 cannot be unposted: Item N300 has 1 on hand; 5 cannot be taken from it.");
    EXPECT_EQ(valueOf("SELECT CAStatus FROM tbFACAHeader WHERE CANum = 'CU-1'"), "3");
    EXPECT_EQ(checkedOnHand("N300"), 1);
    EXPECT_EQ(disagreements(conn()), QStringList());
    // The other way round: unposted first, the withdrawal finds nothing.
    zero("N300");
    report("CU-2", { { "N300", 5 } }, true);
    unpost(conn(), "CU-2");
    EXPECT_EQ(failure([&] { withdraw(conn(), "N300", 4); }), "Item N300 has 0 on hand; 4 cannot be taken from it.");
    EXPECT_EQ(disagreements(conn()), QStringList());
}

TEST_F(StockRaceTest, OneUnpostsWhileTheOtherWithdraws)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto a = database().openAnother();
    auto b = database().openAnother();
    for (int round = 0; round < kRounds; ++round) {
        const QString ca = QString("CR-%1").arg(round);
        zero("N300");
        report(ca, { { "N300", 5 } }, true);
        const auto r = race(*a, *b, [&](db::Connection& c, int who) {
            if (who == 0)
                unpost(c, ca);
            else
                withdraw(c, "N300", 4);
        });
        ASSERT_EQ(winners(r), 1) << r[0].toStdString() << " / " << r[1].toStdString();
        if (r[0].isEmpty())
            EXPECT_EQ(r[1].toStdString(), "Item N300 has 0 on hand; 4 cannot be taken from it.");
        else
            EXPECT_EQ(r[0].toStdString(),
                      QString("Receiving report %1 cannot be unposted: Item N300 has 1 on hand; 5 cannot be taken from it.").arg(ca).toStdString());
        ASSERT_EQ(disagreements(conn()), QStringList()) << "round " << round;
    }
}

TEST_F(StockRaceTest, ReturnsCountEveryLineAndEveryReturnOfTheReportsItem)
{
    // Two receiving lines of one item (4 and 6): 10 in all, on one return or on two.
    report("CT-1", { { "A100", 4 }, { "A100", 6 } }, true);
    stock::ReturnHeader h;
    h.date = QDate(2026, 12, 21);
    h.supplierId = "S01";
    const stock::ReturnLine ten{ "CT-1", "A100", db::Currency::fromDouble(10), db::Currency::fromDouble(1),
                                 db::Currency::fromDouble(10), db::Currency::fromDouble(10) };
    EXPECT_EQ(failure([&] {
                  db::Transaction t(conn());
                  stock::saveReturn(conn(), h, { ten, ten }, {}, "E001");
                  t.commit();
              }),
              "The return quantity of item A100 must be from 0 to 10.00.");
    giveBack(conn(), "CT-1", "A100", "6");
    EXPECT_EQ(failure([&] { giveBack(conn(), "CT-1", "A100", "6"); }), "The return quantity of item A100 must be from 0 to 4.00.");
    giveBack(conn(), "CT-1", "A100", "4");
    EXPECT_EQ(disagreements(conn()), QStringList());
}

TEST_F(StockRaceTest, TwoWorkstationsReturningAgainstOneReport)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto a = database().openAnother();
    auto b = database().openAnother();
    for (int round = 0; round < kRounds; ++round) {
        const QString ca = QString("CS-%1").arg(round);
        report(ca, { { "A100", 2 }, { "A100", 3 } }, true);
        const auto r = race(*a, *b, [&](db::Connection& c, int) { giveBack(c, ca, "A100", "3"); });
        ASSERT_EQ(winners(r), 1) << r[0].toStdString() << " / " << r[1].toStdString();
        EXPECT_EQ(r[0] + r[1], "The return quantity of item A100 must be from 0 to 2.00.");
        ASSERT_EQ(disagreements(conn()), QStringList()) << "round " << round;
    }
}

// A purchase return and a receiving report posted at once, both of the same
// item: each post's record holds every change it made, numbered from 1
// without a gap, and the stock card agrees with the on-hand. The second
// report is numbered "RET <n>", the key of the return's own record: its post
// must wait for the return's and number its entries after them.
TEST_F(StockRaceTest, AReturnAndAReceiptPostedAtOnceEachKeepTheirWholeRecord)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto a = database().openAnother();
    auto b = database().openAnother();
    for (int round = 0; round < kRounds; ++round) {
        const QString ca = QString("CP-%1").arg(round);
        report(ca, { { "A100", 5 }, { "N300", 5 } }, true);
        stock::ReturnHeader h;
        h.date = QDate(2026, 12, 21);
        h.supplierId = "S01";
        h.invoice = "INV-7";
        const db::Currency two = db::Currency::fromDouble(2);
        QString number;
        {
            db::Transaction t(conn());
            number = stock::saveReturn(conn(), h,
                                       { { ca, "A100", two, db::Currency::fromDouble(1), two, two },
                                         { ca, "N300", two, db::Currency::fromDouble(1), two, two } },
                                       {}, "E001");
            t.commit();
        }
        const QString key = stock::postingRecordKey(number);
        report(key, { { "A100", 3 }, { "N300", 4 } }, false);
        const auto r = race(*a, *b, [&](db::Connection& c, int who) {
            db::Transaction t(c);
            if (who == 0) {
                if (const QString refused = stock::postReturn(c, number, "E001"); !refused.isEmpty())
                    throw std::runtime_error(refused.toStdString());
            } else {
                if (const QString status = receiving::claimForPost(c, key); !status.isEmpty())
                    throw std::runtime_error(status.toStdString());
                receiving::postReport(c, key, { "E001", false });
            }
            t.commit();
        });
        ASSERT_EQ(winners(r), 2) << r[0].toStdString() << " / " << r[1].toStdString();
        // Two lines each: a stock row and a unit cost per line, under one key.
        EXPECT_EQ(rowsOf("SELECT EntryNo FROM tbFACAPostingRecord WHERE CANum = ? ORDER BY EntryNo", { key }),
                  QStringList({ "1", "2", "3", "4", "5", "6", "7", "8" }))
            << "round " << round;
        ASSERT_EQ(disagreements(conn()), QStringList()) << "round " << round;
    }
}

// A purchase return posted while a withdrawal takes the same two items (its
// lines in the other order): 5 on hand, 3 returned, 4 withdrawn. One of them
// goes through, the other is refused for what is left, and the stock card
// agrees with the on-hand.
TEST_F(StockRaceTest, APurchaseReturnPostedWhileItsItemsAreWithdrawn)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto a = database().openAnother();
    auto b = database().openAnother();
    for (int round = 0; round < kRounds; ++round) {
        const QString ca = QString("CW-%1").arg(round);
        zero("A100");
        zero("N300");
        report(ca, { { "A100", 5 }, { "N300", 5 } }, true);
        const QString number = returnOfBoth(ca, "3", false);
        const auto r = race(*a, *b, [&](db::Connection& c, int who) {
            if (who == 1)
                return withdrawBoth(c, 4);
            db::Transaction t(c);
            if (const QString refused = stock::postReturn(c, number, "E001"); !refused.isEmpty())
                throw std::runtime_error(refused.toStdString());
            t.commit();
        });
        ASSERT_EQ(winners(r), 1) << r[0].toStdString() << " / " << r[1].toStdString();
        const QString loser = r[0].isEmpty() ? r[1] : r[0];
        EXPECT_TRUE(loser.contains(r[0].isEmpty() ? "has 2 on hand; 4 cannot be taken" : "has 1 on hand; 3 cannot be taken"))
            << loser.toStdString();
        EXPECT_EQ(onHand(), r[0].isEmpty() ? QStringList({ "A100|2", "N300|2" }) : QStringList({ "A100|1", "N300|1" }))
            << "round " << round;
        ASSERT_EQ(disagreements(conn()), QStringList()) << "round " << round;
    }
}

// A posted purchase return cancelled (its items given back in the reverse
// order of its post) while a withdrawal takes both items: the cancel always
// goes through; the withdrawal of 4 finds 2 or, after the cancel, 5.
TEST_F(StockRaceTest, APurchaseReturnCancelledWhileItsItemsAreWithdrawn)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto a = database().openAnother();
    auto b = database().openAnother();
    for (int round = 0; round < kRounds; ++round) {
        const QString ca = QString("CX-%1").arg(round);
        zero("A100");
        zero("N300");
        report(ca, { { "A100", 5 }, { "N300", 5 } }, true);
        const QString number = returnOfBoth(ca, "3", true);
        const auto r = race(*a, *b, [&](db::Connection& c, int who) {
            if (who == 1)
                return withdrawBoth(c, 4);
            db::Transaction t(c);
            if (const QString refused = stock::cancelReturn(c, number, "E001"); !refused.isEmpty())
                throw std::runtime_error(refused.toStdString());
            t.commit();
        });
        ASSERT_EQ(r[0], "") << "round " << round;
        if (!r[1].isEmpty()) {
            EXPECT_TRUE(r[1].contains("has 2 on hand; 4 cannot be taken")) << r[1].toStdString();
        }
        EXPECT_EQ(onHand(), r[1].isEmpty() ? QStringList({ "A100|1", "N300|1" }) : QStringList({ "A100|5", "N300|5" }))
            << "round " << round;
        ASSERT_EQ(disagreements(conn()), QStringList()) << "round " << round;
    }
}

// Two returns of one report edited at once: each holds its own row and then
// the report's (not the other return's, which names the same report), so
// both are saved, within what the report received.
TEST_F(StockRaceTest, TwoReturnsOfOneReportEditedAtOnce)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto a = database().openAnother();
    auto b = database().openAnother();
    stock::ReturnHeader h;
    h.date = QDate(2026, 12, 21);
    h.supplierId = "S01";
    h.invoice = "INV-7";
    for (int round = 0; round < kRounds; ++round) {
        const QString ca = QString("CE-%1").arg(round);
        report(ca, { { "A100", 5 } }, true);
        QString numbers[2];
        for (QString& n : numbers)
            n = [&] {
                db::Transaction t(conn());
                const QString saved = stock::saveReturn(
                    conn(), h, { { ca, "A100", db::Currency::fromDouble(1), db::Currency::fromDouble(1), db::Currency::fromDouble(1),
                                   db::Currency::fromDouble(1) } },
                    {}, "E001");
                t.commit();
                return saved;
            }();
        const auto r = race(*a, *b, [&](db::Connection& c, int who) {
            stock::ReturnHeader edit = h;
            edit.version = stock::loadReturnHeader(c, numbers[who]).field("RowVersion").toLongLong();
            const db::Currency two = db::Currency::fromDouble(2);
            db::Transaction t(c);
            stock::saveReturn(c, edit, { { ca, "A100", two, db::Currency::fromDouble(1), two, two } }, numbers[who], "E001");
            t.commit();
        });
        ASSERT_EQ(winners(r), 2) << r[0].toStdString() << " / " << r[1].toStdString();
        EXPECT_EQ(valueOf("SELECT SUM(RetQty) FROM tbFACADetail WHERE RTNum IN (?, ?)", { numbers[0], numbers[1] }).toDouble(), 4.0)
            << "round " << round;
        ASSERT_EQ(disagreements(conn()), QStringList()) << "round " << round;
    }
}

} // namespace
