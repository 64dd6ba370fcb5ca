/*
 * Exercises the stock card writer: posting movements, reversing them, numbering their rows and
 * saving counts from two connections at once. Test bodies go through the fixture's helpers, which
 * wrap each call in a transaction of its own, and then compare what the writer returned with the
 * item's onhand and with the card's rows. An item's on-hand therefore lives in two places, the
 * item master and the card, and most checks ask whether the two agree. The concurrent case needs
 * PostgreSQL and is skipped elsewhere.
 */
#include "db/dberror.h"
#include "db/procedures.h"
#include "server/stockcard.h"
#include "stock/materials_data.h"
#include "stock/stock_fixture.h"
#include "support/db_fixture.h"

#include <thread>

using testsupport::DbTest;

namespace {

class StockCardTest : public DbTest {
protected:
    // Builds a movement and commits it alone. An "ADJ" movement is a count: it also gets the fixed
    // date 2026-12-21, takes its cost from the item and records the previous count, so callers
    // need not pass these. Other classes carry only what is in `columns`, and the item's own cost
    // changes only when `setCost` is given.
    stockcard::Posted post(const QString& cls, const QString& type, const QString& item, std::optional<qint64> qty,
                           QVariantMap columns = {}, std::optional<QString> setCost = std::nullopt)
    {
        stockcard::Movement m;
        m.transClass = cls;
        m.transType = type;
        m.itemId = item;
        m.quantity = qty;
        m.columns = columns;
        if (cls == "ADJ") {
            m.transDate = QDate(2026, 12, 21);
            m.costFromItem = true;
            m.recordPreviousCount = true;
        }
        if (setCost)
            m.setUnitCost = db::Currency::parse(*setCost);
        // The commit is reached only if the post returns; an exception leaves the scope with the
        // transaction uncommitted.
        db::Transaction t(conn());
        const stockcard::Posted p = stockcard::post(conn(), m);
        t.commit();
        return p;
    }
    stockcard::Posted reverse(qint64 number)
    {
        db::Transaction t(conn());
        const stockcard::Posted p = stockcard::reverse(conn(), number, "E001");
        t.commit();
        return p;
    }
    QString onHand(const QString& item) { return valueOf("SELECT onhand FROM tbFAMaster WHERE ItemCode = ?", { item }); }
    // Joins one card row into six comma-separated fields, which callers pick apart by position: 0
    // class, 1 type, 2 TransNum, 3 quantity, 4 previous count, 5 unit cost. Each nullable column
    // is coalesced because one NULL would make the whole concatenation NULL. A first count of 7
    // has "7,0" in fields 3 and 4.
    QString row(qint64 number)
    {
        return valueOf("SELECT COALESCE(TransClass, '') || ',' || TransType || ',' || COALESCE(TransNum, '-') || ',' || Quantity || ',' || "
                       "COALESCE(CAST(PreviousCount AS VARCHAR(20)), '-') || ',' || COALESCE(CAST(UnitCost AS VARCHAR(30)), '-') "
                       "FROM tbFAStockCard WHERE RecordNumber = ?",
                       { QString::number(number) });
    }
};

// One movement of each kind and its reversal: the row written, the on-hand,
// and the card's balance agreeing with the on-hand after every step.
TEST_F(StockCardTest, EachMovementAndItsReversalKeepCardAndOnHandInStep)
{
    struct Case {
        const char* name;
        QVariant initialCount; // counted through the writer first, unless null
        const char* cls;
        const char* type;
        qint64 quantity;
        const char* lineCost;  // UnitCost column of the movement, or null
        const char* setCost;   // the item's new unit cost, or null
        const char* after;     // on-hand after the movement
        const char* afterReversal;
        const char* reversalCost; // UnitCost of the reversing row
    };
    // Taking the withdrawal: a count sets 10, 3 go out at a line cost of 7.5 and leave 7, and the
    // reversal returns to 10 with a row of quantity -3 and cost -7.5.
    const Case cases[] = {
        { "count of an untouched item", QVariant(), "ADJ", "ADJ", 7, nullptr, nullptr, "7", "0", "2.5" },
        { "count of zero", 4, "ADJ", "ADJ", 0, nullptr, nullptr, "0", "4", "2.5" },
        { "receipt from nothing", QVariant(), "", "IN", 5, "12.5", "12.5", "5", "0", "12.5" },
        { "withdrawal 3 of 10", 10, "WD", "OUT", 3, "7.5", nullptr, "7", "10", "-7.5" },
        { "return of 3", 10, "RT", "PR", 3, "7.5", nullptr, "13", "10", "-7.5" },
        { "purchase return of 4 of 6", 6, "", "RET", 4, "3", "3", "2", "6", "3" },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh item per case, M1 to M6, keeps one case's balance out of the next.
        const QString item = QString("M%1").arg(++n);
        testsupport::addMaterial(conn(), item, c.name, QVariant(), "2.50");
        // The starting quantity is posted rather than inserted with the item, since a figure
        // written straight to the master would have no card row and the balance could not match
        // it.
        if (!c.initialCount.isNull())
            post("ADJ", "ADJ", item, c.initialCount.toLongLong());
        QVariantMap columns{ { "TransNum", "D-1" }, { "UserID", "E001" } };
        if (c.lineCost)
            columns.insert("UnitCost", c.lineCost);
        const stockcard::Posted p = post(c.cls, c.type, item, c.quantity, columns,
                                         c.setCost ? std::optional<QString>(c.setCost) : std::nullopt);
        EXPECT_EQ(onHand(item), c.after);
        EXPECT_EQ(QString::number(p.onHand), c.after);
        EXPECT_EQ(QString::number(stockcard::balance(conn(), item)), c.after);
        if (QString(c.cls) == "ADJ") {
            // An item never counted has a NULL on-hand, yet its first count must record a previous
            // count of 0.
            const QString previous = c.initialCount.isNull() ? "0" : c.initialCount.toString();
            EXPECT_EQ(row(p.recordNumber).section(',', 3, 4), QString("%1,%2").arg(c.quantity).arg(previous));
            EXPECT_EQ(db::Currency::parse(row(p.recordNumber).section(',', 5)).toString(2), "2.50");
        }
        if (c.setCost)
            EXPECT_EQ(db::Currency::parse(valueOf("SELECT UnitCost FROM tbFAMaster WHERE ItemCode = ?", { item })).toString(2),
                      db::Currency::parse(c.setCost).toString(2));

        const stockcard::Posted r = reverse(p.recordNumber);
        EXPECT_EQ(onHand(item), c.afterReversal);
        EXPECT_EQ(QString::number(stockcard::balance(conn(), item)), c.afterReversal);
        const QString reversal = row(r.recordNumber);
        EXPECT_EQ(reversal.section(',', 0, 1), QString("%1,%2").arg(c.cls, c.type));
        EXPECT_EQ(reversal.section(',', 2, 2), "D-1");
        // A count's quantity is a level, not a change, so negating it would not undo it; only the
        // other classes are checked for the opposite sign.
        if (QString(c.cls) != "ADJ")
            EXPECT_EQ(reversal.section(',', 3, 3), QString::number(-c.quantity));
        // Both sides are parsed so that a different number of decimals in the stored text does not
        // matter.
        EXPECT_EQ(db::Currency::parse(reversal.section(',', 5)), db::Currency::parse(c.reversalCost));
    }
    // The card only gained rows.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAStockCard"), "16");
}

TEST_F(StockCardTest, RefusalsWriteNothing)
{
    // The 2 on hand goes straight into the master, so the card starts empty and the zero row count
    // below proves that no refusal left a row.
    testsupport::addMaterial(conn(), "A", "Fuse", 2);
    // Below zero, an unknown item, a quantity beyond 32 bits.
    stockcard::Movement m{ "WD", "OUT", "A", 3 };
    EXPECT_THROW({ db::Transaction t(conn()); stockcard::post(conn(), m); t.commit(); }, stockcard::StockError);
    stockcard::Movement unknown{ "ADJ", "ADJ", "ZZZ", 1 };
    EXPECT_THROW({ db::Transaction t(conn()); stockcard::post(conn(), unknown); t.commit(); }, stockcard::StockError);
    // 2147483648 is one more than a signed 32-bit integer holds.
    stockcard::Movement huge{ "", "IN", "A", 2147483648LL };
    EXPECT_THROW({ db::Transaction t(conn()); stockcard::post(conn(), huge); t.commit(); }, stockcard::StockError);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAStockCard"), "0");
    EXPECT_EQ(onHand("A"), "2");
    // The largest 32-bit quantity is taken.
    post("", "IN", "A", 2147483645LL);
    // 2 + 2147483645 lands exactly on the 32-bit limit.
    EXPECT_EQ(onHand("A"), "2147483647");
}

TEST_F(StockCardTest, RecordNumbersCountOnAsWholeNumbers)
{
    testsupport::addMaterial(conn(), "A", "Fuse", QVariant());
    EXPECT_EQ(post("ADJ", "ADJ", "A", 1).recordNumber, 1);
    EXPECT_EQ(post("ADJ", "ADJ", "A", 2).recordNumber, 2);
    // Rows "9" and "10" written some other way: the next is 11, not 10.
    conn().execute("INSERT INTO tbFAStockCard (RecordNumber, ItemID, TransClass, TransType, Quantity) "
                   "VALUES ('9', 'A', 'ADJ', 'ADJ', 3), ('10', 'A', 'ADJ', 'ADJ', 4)");
    // Record numbers are stored as text, where "9" sorts above "10"; a maximum taken as text would
    // give 10 again.
    EXPECT_EQ(post("ADJ", "ADJ", "A", 5).recordNumber, 11);
    QStringList numbers;
    for (const stockcard::CardRow& r : stockcard::card(conn(), "A"))
        numbers << QString::number(r.recordNumber);
    // Text order would put "10" and "11" before "2", so this also pins the card to numeric order.
    EXPECT_EQ(numbers, QStringList({ "1", "2", "9", "10", "11" }));
    EXPECT_EQ(stockcard::balance(conn(), "A"), 5);
}

TEST_F(StockCardTest, CountRowsKeepTheirDateAsMonthDayYearText)
{
    testsupport::addMaterial(conn(), "A", "Fuse", 3);
    post("ADJ", "ADJ", "A", 4);
    EXPECT_EQ(valueOf("SELECT TransDate FROM tbFAStockCard"), "12/21/2026");
}

// Two workstations count the same 200 items at once: no record number is
// repeated, neither save waits on the other for ever, and each item's on-hand
// is the count of the save that committed last.
TEST_F(StockCardTest, TwoWorkstationsCountingTheSameItemsAtOnce)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    QVector<stock::CountLine> first, second;
    // Item i starts with i on hand, so I007 starts at 7, which the last check relies on.
    for (int i = 0; i < 200; ++i) {
        const QString code = QString("I%1").arg(i, 3, 10, QChar('0'));
        testsupport::addMaterial(conn(), code, "Item " + code, i);
        first.push_back({ code, "100", true, 100 });
        // The second lists the items the other way round.
        second.push_front({ code, "200", true, 200 });
    }
    auto a = database().openAnother();
    auto b = database().openAnother();
    // Exceptions are turned into text here because one escaping a std::thread ends the process.
    // Each thread writes its own string, read only after both joins.
    auto save = [](db::Connection* c, const QVector<stock::CountLine>* lines, QString* error) {
        try {
            db::Transaction t(*c);
            stock::saveCounts(*c, *lines, "E001", true);
            t.commit();
        } catch (const std::exception& e) {
            *error = QString::fromUtf8(e.what());
        }
    };
    QString errorA, errorB;
    std::thread ta(save, a.get(), &first, &errorA);
    std::thread tb(save, b.get(), &second, &errorB);
    ta.join();
    tb.join();
    EXPECT_EQ(errorA, "");
    EXPECT_EQ(errorB, "");
    // Two saves of 200 lines each; the distinct count below equals it only if no number was used
    // twice.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAStockCard"), "400");
    EXPECT_EQ(valueOf("SELECT COUNT(DISTINCT RecordNumber) FROM tbFAStockCard"), "400");
    // Whichever committed last set every item; each on-hand is its card's balance.
    const QString last = valueOf("SELECT Quantity FROM tbFAStockCard ORDER BY CAST(RecordNumber AS INTEGER) DESC LIMIT 1");
    EXPECT_EQ(rowsOf("SELECT DISTINCT onhand FROM tbFAMaster WHERE ItemType = '2'"), QStringList{ last });
    EXPECT_EQ(stockcard::balance(conn(), "I007"), last.toLongLong());
    // Each count's previous count is what the other save had left, or the start.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAStockCard WHERE ItemID = 'I007' AND PreviousCount IN (7, 100, 200)"), "2");
}

} // namespace
