/*
 * Exercises db::Connection and db::Recordset against whichever engine the fixture is set up for:
 * reading fields, binding values, transactions, procedures, database names, dates and locks. Most
 * tests work on the fixture's own connection and the tbTestNote table made before each of them.
 * Where two workstations matter, a further connection is opened on the same database and run
 * beside the first. The column-name test at the end builds its results in memory and needs no
 * database.
 */
#include "db/dberror.h"
#include "db/procedures.h"
#include "support/db_fixture.h"
#include "support/workstation.h"

#include <QSet>
#include <algorithm>
#include <future>

using testsupport::DbTest;

namespace {

// Registered while the program starts, before a test can call it. It works on the connection it is
// handed, so its insert belongs to the caller's open transaction, and the count it returns
// includes the row just added.
db::ProcedureRegistrar testProc("spTest_AddNote", [](db::Connection& c, const db::ProcArgs& a) {
    c.execute("INSERT INTO tbTestNote (Note) VALUES (?)", { a.value(0) });
    return c.query("SELECT COUNT(*) AS Notes FROM tbTestNote");
});

class ConnectionTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A plain CREATE TABLE fails if the table exists, so each test has to start on a database
        // without it.
        conn().execute("CREATE TABLE tbTestNote (NoteID INTEGER, Note VARCHAR(50), Amount NUMERIC(19,4))");
    }
};

TEST_F(ConnectionTest, FieldsByNameWithoutRegardToCaseAndNullKeptApartFromEmpty)
{
    conn().execute("INSERT INTO tbTestNote (NoteID, Note, Amount) VALUES (?, ?, ?)", { 1, QString(""), "12.5" });
    // An empty QVariant is stored as NULL, whereas the empty string in the row above must stay an
    // empty string.
    conn().execute("INSERT INTO tbTestNote (NoteID, Note, Amount) VALUES (?, ?, ?)", { 2, QVariant(), QVariant() });
    db::Recordset rs = conn().query("SELECT NoteID, Note AS \"Note Text\", Amount FROM tbTestNote ORDER BY NoteID");
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.field("noteid").toInt(), 1);
    EXPECT_EQ(rs.field("NOTEID").toInt(), 1);
    EXPECT_FALSE(rs.field("note text").isNull());
    EXPECT_EQ(rs.field("Note Text").text(), "");
    EXPECT_EQ(rs.field("amount").toCurrency().toString(2), "12.50");
    rs.moveNext();
    EXPECT_TRUE(rs.field("Note Text").isNull());
    // The text of a NULL is also empty, so only isNull tells the two rows apart.
    EXPECT_EQ(rs.field("Note Text").text(), "");
    EXPECT_TRUE(rs.field("Amount").isNull());
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.field("NoteID"), db::DbError);
    // Back on a valid row first, so that the next throw is due to the unknown name and not to
    // standing past the end.
    rs.moveFirst();
    EXPECT_THROW(rs.field("NoSuchColumn"), db::DbError);
    rs.close();
    EXPECT_EQ(rs.state(), db::Recordset::adStateClosed);
}

// An empty result is still open, with both ends true at once; callers can test eof before reading
// a field, which would throw here.
TEST_F(ConnectionTest, EmptyResultIsBothBofAndEof)
{
    db::Recordset rs = conn().query("SELECT * FROM tbTestNote WHERE NoteID = ?", { 99 });
    EXPECT_EQ(rs.state(), db::Recordset::adStateOpen);
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
}

TEST_F(ConnectionTest, BoundValuesAreNeverSql)
{
    // Pasted into the statement, this text would close the INSERT and drop the table. Bound, it is
    // stored and found again character for character, quote included.
    const QString nasty = "x'); DROP TABLE tbTestNote; --";
    conn().execute("INSERT INTO tbTestNote (NoteID, Note) VALUES (?, ?)", { 1, nasty });
    EXPECT_EQ(valueOf("SELECT Note FROM tbTestNote WHERE Note = ?", { nasty }), nasty);
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbTestNote"), "1");
}

TEST_F(ConnectionTest, RollbackUndoesAndCommitKeeps)
{
    conn().beginTrans();
    conn().execute("INSERT INTO tbTestNote (NoteID) VALUES (1)");
    conn().rollbackTrans();
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbTestNote"), "0");

    conn().beginTrans();
    conn().execute("INSERT INTO tbTestNote (NoteID) VALUES (2)");
    conn().beginTrans(); // nested: a savepoint
    conn().execute("INSERT INTO tbTestNote (NoteID) VALUES (3)");
    // Undoes only the inner level, and with it row 3. The outer transaction is still open, and the
    // commit that follows keeps row 2.
    conn().rollbackTrans();
    conn().commitTrans();
    EXPECT_EQ(rowsOf("SELECT NoteID FROM tbTestNote"), QStringList{ "2" });
}

// The qualifier and the case of a procedure's name do not matter: both spellings reach
// spTest_AddNote. The second call counts 2 because it sees the first, uncommitted row, and the
// rollback removes both, which shows that a procedure does not commit by itself.
TEST_F(ConnectionTest, ProcedureRunsInsideTheCallersTransaction)
{
    conn().beginTrans();
    db::Recordset rs = conn().callProcedure("RidovAdedu..spTest_AddNote", { "first" });
    EXPECT_EQ(rs.field("notes").toInt(), 1);
    rs = conn().callProcedure("dbo.SPTEST_ADDNOTE", { "second" });
    EXPECT_EQ(rs.field("Notes").toInt(), 2);
    conn().rollbackTrans();
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbTestNote"), "0");
    EXPECT_THROW(conn().callProcedure("spFA_NoSuchProcedure"), db::DbError);
}

// Two dots, ".dbo." and a single dot all lead to the same table, and the database name is matched
// in any case. RidovAdedu is the default database: row 7 written through its name is also found
// without one.
TEST_F(ConnectionTest, DatabaseQualifiedNamesReachTheirDatabases)
{
    conn().execute("CREATE TABLE Inventory.tbTestStore (ItemID VARCHAR(10))");
    conn().execute("INSERT INTO Inventory..tbTestStore (ItemID) VALUES (?)", { "A1" });
    EXPECT_EQ(valueOf("SELECT ItemID FROM Inventory.dbo.tbTestStore"), "A1");
    EXPECT_EQ(valueOf("SELECT ItemID FROM inventory.tbTestStore"), "A1");
    conn().execute("INSERT INTO RidovAdedu..tbTestNote (NoteID) VALUES (7)");
    EXPECT_EQ(valueOf("SELECT NoteID FROM RidovAdedu.dbo.tbTestNote"), "7");
    EXPECT_EQ(valueOf("SELECT NoteID FROM tbTestNote"), "7");
    // A quoted text that looks like a name is left alone.
    EXPECT_EQ(valueOf("SELECT 'Inventory..tbTestStore' AS T"), "Inventory..tbTestStore");
}

TEST_F(ConnectionTest, FailedStatementReportsTheEnginesMessage)
{
    try {
        conn().query("SELECT NoSuchColumn FROM tbTestNote");
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        // Compared without regard to case, since PostgreSQL folds unquoted names to lower case.
        EXPECT_TRUE(e.message().contains("NoSuchColumn", Qt::CaseInsensitive)) << e.message().toStdString();
    }
    EXPECT_THROW(conn().execute("INSERT INTO tbNoSuchTable VALUES (1)"), db::DbError);
}

TEST_F(ConnectionTest, DatesAreStoredAndReadBack)
{
    conn().execute("CREATE TABLE tbTestDate (D DATE, T TIMESTAMP)");
    conn().execute("INSERT INTO tbTestDate (D, T) VALUES (?, ?)",
                   { QDate(2026, 12, 31), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)) });
    // An upper bound of midnight on 1 January, itself excluded, still includes 23:59:58 on 31
    // December; a bound of 31 December would lose that last day.
    db::Recordset rs = conn().query("SELECT D, T FROM tbTestDate WHERE D >= ? AND T < ?",
                                    { QDate(2026, 12, 1), QDateTime(QDate(2027, 1, 1), QTime(0, 0)) });
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field("D").toDate(), QDate(2026, 12, 31));
    EXPECT_EQ(rs.field("T").toDateTime(), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)));
}

// A date read as text is ISO on both engines, whatever date style the server
// gives new sessions (the PostgreSQL driver asks for ISO at each log-on);
// report files compare a date's year as its first four characters.
TEST_F(ConnectionTest, DatesReadAsTextAreIsoWhateverTheServersDateStyle)
{
    // ALTER DATABASE takes no expression for the name, so the statement is built with format and
    // run by EXECUTE. The setting reaches new sessions only, which is why the date is read through
    // a second connection; in that style it would otherwise come back as 15/03/2021.
    if (backend() == db::Backend::PostgreSQL)
        conn().execute("DO $$ BEGIN EXECUTE format('ALTER DATABASE %I SET DateStyle = ''SQL, DMY''', current_database()); END $$");
    conn().execute("CREATE TABLE tbTestDateText (D DATE)");
    conn().execute("INSERT INTO tbTestDateText (D) VALUES (?)", { QDate(2021, 3, 15) });
    const auto other = database().openAnother();
    EXPECT_EQ(other->query("SELECT CAST(D AS VARCHAR(10)) AS T FROM tbTestDateText").text("T"), "2021-03-15");
}

TEST_F(ConnectionTest, ServerClockHasBothColumns)
{
    db::Recordset rs = conn().serverClock();
    EXPECT_TRUE(rs.field("CurrentDateTime").toDateTime().isValid());
    // Ten characters, month first: the override of 2 January below gives "01/02/2026".
    EXPECT_EQ(rs.field("CurrentDate").text().size(), 10);
    conn().setClockOverride(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
    rs = conn().serverClock();
    EXPECT_EQ(rs.field("CurrentDate").text(), "01/02/2026");
}

// Adding one and returning the new value in a single statement leaves no gap in which another
// connection could read the same number. The row stays locked until the commit, so the two workers
// take turns.
TEST_F(ConnectionTest, CounterTakenWithReturningNeverRepeatsAcrossConnections)
{
    conn().execute("CREATE TABLE tbTestCounter (Name VARCHAR(10) PRIMARY KEY, Value INTEGER)");
    conn().execute("INSERT INTO tbTestCounter (Name, Value) VALUES ('A', 0)");
    const int perWorker = backend() == db::Backend::PostgreSQL ? 200 : 50;
    auto worker = [&]() {
        QStringList got;
        // Each worker needs a connection of its own; on a shared one their transactions would nest
        // in each other.
        auto c = database().openAnother();
        for (int i = 0; i < perWorker; ++i) {
            c->beginTrans();
            db::Recordset rs = c->query("UPDATE tbTestCounter SET Value = Value + 1 WHERE Name = ? RETURNING Value", { "A" });
            got << rs.field("Value").text();
            c->commitTrans();
        }
        return got;
    };
    auto a = std::async(std::launch::async, worker);
    auto b = std::async(std::launch::async, worker);
    // get waits for the thread to end and rethrows an error from it, so the checks below see
    // finished work.
    QStringList all = a.get() + b.get();
    QSet<QString> unique(all.begin(), all.end());
    // A repeated number would shrink the set: with 200 turns each, 400 different values are
    // expected, and the counter itself must end at 400.
    EXPECT_EQ(unique.size(), 2 * perWorker);
    EXPECT_EQ(valueOf("SELECT Value FROM tbTestCounter"), QString::number(2 * perWorker));
}

TEST_F(ConnectionTest, RowLockCountsTheRowsChangesNothingAndHoldsASecondWorkstation)
{
    conn().execute("CREATE TABLE tbTestHeld (Code VARCHAR(10), Line INTEGER, Status VARCHAR(5))");
    conn().execute("INSERT INTO tbTestHeld (Code, Line, Status) VALUES ('O''Neil', 1, 'A'), ('O''Neil', 2, 'B'), ('X', 1, NULL)");
    const QStringList before = rowsOf("SELECT Code, Line, Status FROM tbTestHeld ORDER BY Code, Line");
    // The quote in the name shows that key values need no escaping by the caller. The result is
    // the number of matching rows, and 0 for a missing key is not an error.
    EXPECT_EQ(conn().lockRow("tbTestHeld", "Code", "O'Neil"), 2);
    EXPECT_EQ(conn().lockRow("tbTestHeld", { "Code", "Line" }, { "O'Neil", 2 }), 1);
    EXPECT_EQ(conn().lockRow("tbTestHeld", "Code", "none"), 0);
    EXPECT_EQ(rowsOf("SELECT Code, Line, Status FROM tbTestHeld ORDER BY Code, Line"), before);

    auto other = database().openAnother();
    // Starts at -1 so that the later 1 can only come from the second workstation's own lockRow.
    int otherLocked = -1;
    db::Transaction t(conn());
    conn().lockRow("tbTestHeld", "Code", "X");
    // The work runs beside this test on the other connection and refers to local variables here,
    // so it has to be joined before they are read.
    testsupport::OtherWorkstation second(*other, conn(), [&] {
        db::Transaction t2(*other);
        otherLocked = other->lockRow("tbTestHeld", "Code", "X");
        other->execute("UPDATE tbTestHeld SET Status = 'C' WHERE Code = 'X'");
        t2.commit();
    });
    // Checked before the commit, while the first transaction still holds the row.
    EXPECT_TRUE(second.waitUntilBlocked()) << "the second workstation waits for the first's lock";
    conn().execute("UPDATE tbTestHeld SET Status = 'D' WHERE Code = 'X'");
    t.commit();
    second.join();
    EXPECT_EQ(otherLocked, 1);
    // C proves the order: the second workstation wrote after the first had committed D. Had it not
    // waited, D would have been the last value.
    EXPECT_EQ(valueOf("SELECT Status FROM tbTestHeld WHERE Code = 'X'"), "C");
}

} // namespace

// Narrow and wide results find a column alike: by its name in any case, the
// first of two equal names, nothing for a near miss.
TEST(RecordsetNames, NarrowAndWideResultsFindColumnsAlike)
{
    for (const int width : { 1, 3, 12, 13, 40 }) {
        SCOPED_TRACE(width);
        QStringList columns;
        QVariantList row;
        for (int i = 0; i < width; ++i) {
            columns << QStringLiteral("Col%1").arg(i);
            row << i;
        }
        columns << QStringLiteral("COL0"); // a repeated name
        row << -1;
        const db::Recordset rs = db::Recordset::fromRows(columns, { row });
        EXPECT_EQ(rs.field("col0").toInt(), 0);
        EXPECT_EQ(rs.field(QStringLiteral("cOL%1").arg(width - 1)).toInt(), width - 1);
        EXPECT_EQ(rs.field("COL0").toInt(), 0);
        // A prefix, a trailing blank and a number one past the last column must all miss.
        EXPECT_FALSE(rs.hasField("Col"));
        EXPECT_FALSE(rs.hasField("Col0 "));
        EXPECT_FALSE(rs.hasField(QStringLiteral("Col%1").arg(width)));
        EXPECT_THROW(rs.field("NoSuchColumn"), db::DbError);
        // The same names in another order are read by their own places.
        std::reverse(columns.begin(), columns.end());
        // Both lists are reversed together, so each value keeps its name. COL0 with -1 now comes
        // first and wins over Col0.
        std::reverse(row.begin(), row.end());
        const db::Recordset reversed = db::Recordset::fromRows(columns, { row });
        EXPECT_EQ(reversed.field("col0").toInt(), -1);
        // With a width of 1 the name asked for would be Col0, which the repeated name now answers
        // with -1.
        if (width > 1) {
            EXPECT_EQ(reversed.field(QStringLiteral("Col%1").arg(width - 1)).toInt(), width - 1);
        }
        // The first result still reads by its own order after a second one with the same names was
        // used.
        EXPECT_EQ(rs.field("col0").toInt(), 0);
    }
}
