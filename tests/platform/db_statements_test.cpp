#include "db/cursor.h"
#include "db/dberror.h"
#include "db/rowsource.h"
#include "db/statements.h"
#include "support/db_fixture.h"
#include "support/qt_printers.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

using testsupport::DbTest;

namespace {

// A result as a row sink saw it: "<null>" for NULL.
class SeenTexts : public db::RowSink {
public:
    QStringList columns;
    QList<QStringList> rows;
    int begun = 0;
    int ended = 0;
    std::function<void(int)> onRow;
    void begin(const QStringList& c) override { columns = c; ++begun; }
    void row(const db::TextCell* cells, int count) override
    {
        QStringList r;
        for (int i = 0; i < count; ++i)
            r << (cells[i].null ? QStringLiteral("<null>") : QString::fromUtf8(cells[i].data, cells[i].size));
        rows << r;
        if (onRow)
            onRow(int(rows.size()));
    }
    void end() override { ++ended; }
};

class StatementTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn().execute(conn().dialect().mapDdl(
            "CREATE TABLE tbTestValue (ValueID INTEGER, Name VARCHAR(50), Amount NUMERIC(19,4), Rate DOUBLE PRECISION, "
            "Acquired DATE, Stamped TIMESTAMP, Picture BLOB)"));
        const QVariantList rows[] = {
            { 1, QString(""), "12.5", 0.1, QDate(2026, 12, 21), QDateTime(QDate(2026, 12, 21), QTime(15, 5, 0)), QByteArray("ab") },
            { 2, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant() },
            { 3, "O'Brien", "-3", 100.0, QDate(1999, 1, 2), QDateTime(QDate(2000, 2, 29), QTime(0, 0, 1)), QByteArray() },
            { 4, QString::fromUtf8("Ærøskøbing — 東京"), "0.0001", -2.5e-7, QDate(2031, 6, 30), QVariant(), QVariant() },
            { 5, "12/21/2026", "1234567.25", 1e20, QVariant(), QVariant(), QVariant() },
            { 6, "12345678901234567890", "100", 0.0, QVariant(), QVariant(), QVariant() },
        };
        for (const QVariantList& r : rows) {
            QVariantList values = r;
            values[6] = r[6].isNull() ? QVariant() : conn().dialect().blobValue(r[6].toByteArray());
            conn().execute("INSERT INTO tbTestValue (ValueID, Name, Amount, Rate, Acquired, Stamped, Picture) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)",
                           values);
        }
    }

    // The statement read as the Qt driver reads it, PostgreSQL's decimals in
    // their shortest form: what every Recordset held before the connection
    // read rows itself.
    QVector<QVariantList> driverRows(const QString& sql)
    {
        QSqlQuery q(conn().qt());
        q.setForwardOnly(true);
        if (backend() == db::Backend::PostgreSQL)
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        EXPECT_TRUE(q.exec(conn().translate(sql))) << q.lastError().text().toStdString();
        QVector<QVariantList> out;
        const QSqlRecord rec = q.record();
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < rec.count(); ++i) {
                QVariant v = q.value(i);
                if (backend() == db::Backend::PostgreSQL && rec.field(i).metaType().id() == QMetaType::Double &&
                    v.typeId() == QMetaType::QString && v.toString().contains('.')) {
                    QString t = v.toString();
                    while (t.endsWith('0'))
                        t.chop(1);
                    if (t.endsWith('.'))
                        t.chop(1);
                    v = t.isEmpty() || t == "-" ? QStringLiteral("0") : t;
                }
                row << v;
            }
            out << row;
        }
        return out;
    }
};

// Each value keeps the type, NULL-ness and text the driver gave it, through a
// kept statement run twice, and the row source hands over the same texts.
TEST_F(StatementTest, ValuesReadAsTheDriverReadThemAndTheRowSourceShowsTheirTexts)
{
    const QStringList statements = {
        "SELECT ValueID, Name, Amount, Rate, Acquired, Stamped, Picture FROM tbTestValue ORDER BY ValueID",
        "SELECT COUNT(*) AS N, SUM(Amount) AS Total, MAX(Acquired) AS Latest, MIN(Rate) AS Low FROM tbTestValue",
        "SELECT ValueID, ValueID = 1 AS IsFirst, Amount * 2 AS Twice, CAST(Amount AS VARCHAR(30)) AS AmountText, "
        "CAST(ValueID AS NUMERIC(10,2)) AS Whole, Name || '!' AS Shout FROM tbTestValue ORDER BY ValueID",
    };
    for (const QString& sql : statements) {
        SCOPED_TRACE(sql.toStdString());
        const QVector<QVariantList> expected = driverRows(sql);
        for (int run = 0; run < 2; ++run) {
            const db::Recordset rs = conn().query(sql);
            ASSERT_EQ(rs.rows().size(), expected.size());
            SeenTexts seen;
            conn().readTexts(sql, {}, seen);
            EXPECT_EQ(seen.columns, rs.columns());
            ASSERT_EQ(seen.rows.size(), expected.size());
            for (qsizetype r = 0; r < expected.size(); ++r) {
                for (qsizetype c = 0; c < expected[r].size(); ++c) {
                    SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(r).arg(rs.fieldName(int(c))).toStdString());
                    const QVariant& want = expected[r][c];
                    const QVariant got = rs.rows()[r].value(c);
                    EXPECT_EQ(got.typeId(), want.typeId()) << got.typeName() << " / " << want.typeName();
                    EXPECT_EQ(got.isNull(), want.isNull());
                    EXPECT_EQ(got, want) << got.toString().toStdString() << " / " << want.toString().toStdString();
                    const db::Field f(QString(), got);
                    EXPECT_EQ(seen.rows[r][c], f.isNull() ? QStringLiteral("<null>") : f.text());
                }
            }
        }
    }
}

// The texts the register's grid shows, by value, on both engines.
TEST_F(StatementTest, RowSourceHandsEachValueAsItsText)
{
    SeenTexts seen;
    conn().readTexts("SELECT ValueID, Name, Amount, Acquired, Stamped FROM tbTestValue WHERE ValueID <> ? ORDER BY ValueID",
                     { 6 }, seen);
    EXPECT_EQ(seen.begun, 1);
    EXPECT_EQ(seen.ended, 1);
    EXPECT_EQ(seen.columns.join(',').toLower(), "valueid,name,amount,acquired,stamped");
    const QList<QStringList> want = {
        { "1", "", "12.5", "2026-12-21", "2026-12-21 15:05:00" },
        { "2", "<null>", "<null>", "<null>", "<null>" },
        { "3", "O'Brien", "-3", "1999-01-02", "2000-02-29 00:00:01" },
        { "4", QString::fromUtf8("Ærøskøbing — 東京"), "0.0001", "2031-06-30", "<null>" },
        { "5", "12/21/2026", "1234567.25", "<null>", "<null>" },
    };
    EXPECT_EQ(seen.rows, want);

    SeenTexts none;
    conn().readTexts("SELECT Name FROM tbTestValue WHERE Name = ?", { "no such name" }, none);
    EXPECT_EQ(none.begun, 1);
    EXPECT_EQ(none.columns.join(',').toLower(), "name");
    EXPECT_TRUE(none.rows.isEmpty());
    EXPECT_EQ(none.ended, 1);

    SeenTexts failed;
    EXPECT_THROW(conn().readTexts("SELECT NoSuchColumn FROM tbTestValue", {}, failed), db::DbError);
    EXPECT_EQ(failed.ended, 0);
}

// A kept statement of a table that changed under it, by this connection in a
// transaction (as a schema step does) or by another workstation, reads the
// table as it is now.
TEST_F(StatementTest, KeptStatementSeesItsTableChange)
{
    const QString all = "SELECT * FROM tbTestValue WHERE ValueID = ?";
    ASSERT_EQ(conn().query(all, { 1 }).fieldCount(), 7);

    conn().beginTrans();
    conn().execute("ALTER TABLE tbTestValue ADD COLUMN Note VARCHAR(20)");
    conn().execute("UPDATE tbTestValue SET Note = ? WHERE ValueID = ?", { "in step", 1 });
    EXPECT_EQ(conn().query(all, { 1 }).text("Note"), "in step");
    conn().commitTrans();

    const auto other = database().openAnother();
    other->execute("ALTER TABLE tbTestValue ADD COLUMN Room VARCHAR(20)");
    other->execute("UPDATE tbTestValue SET Room = ? WHERE ValueID = ?", { "Ward 3", 1 });
    db::Recordset rs = conn().query(all, { 1 });
    EXPECT_EQ(rs.fieldCount(), 9);
    EXPECT_EQ(rs.text("Room"), "Ward 3");

    // A column renamed: as many columns as before, one named otherwise.
    other->execute("ALTER TABLE tbTestValue RENAME COLUMN Room TO Ward");
    rs = conn().query(all, { 1 });
    EXPECT_EQ(rs.fieldCount(), 9);
    EXPECT_FALSE(rs.hasField("Room"));
    EXPECT_EQ(rs.text("Ward"), "Ward 3");

    // Dropped and made again with other columns.
    other->execute("DROP TABLE tbTestValue");
    other->execute("CREATE TABLE tbTestValue (ValueID INTEGER, Label VARCHAR(10))");
    other->execute("INSERT INTO tbTestValue (ValueID, Label) VALUES (?, ?)", { 1, "again" });
    rs = conn().query(all, { 1 });
    EXPECT_EQ(rs.columns().join(',').toLower(), "valueid,label");
    EXPECT_EQ(rs.text("Label"), "again");

    // Inside a transaction PostgreSQL has already failed the statement: the
    // error reaches the caller, and the statement is prepared anew after.
    other->execute("ALTER TABLE tbTestValue ADD COLUMN Extra INTEGER");
    conn().beginTrans();
    if (backend() == db::Backend::PostgreSQL) {
        EXPECT_THROW(conn().query(all, { 1 }), db::DbError);
    } else {
        EXPECT_EQ(conn().query(all, { 1 }).fieldCount(), 3);
    }
    conn().rollbackTrans();
    EXPECT_EQ(conn().query(all, { 1 }).fieldCount(), 3);

    // The server forgot the connection's prepared statements: prepared anew
    // where no transaction is open; inside one the error reaches the caller.
    if (backend() == db::Backend::PostgreSQL) {
        conn().execute("DEALLOCATE ALL");
        EXPECT_EQ(conn().query(all, { 1 }).text("Label"), "again");
        conn().execute("DEALLOCATE ALL");
        conn().beginTrans();
        EXPECT_THROW(conn().query(all, { 1 }), db::DbError);
        conn().rollbackTrans();
        EXPECT_EQ(conn().query(all, { 1 }).text("Label"), "again");
    }
}

// A unit of work's transaction begun, marked, undone in part and ended again
// and again on the one connection: each round keeps what it committed and
// nothing it rolled back.
TEST_F(StatementTest, TransactionsBegunAndEndedAgainKeepTheirWork)
{
    conn().execute("CREATE TABLE tbTestKey (KeyID INTEGER PRIMARY KEY, Label VARCHAR(5))");
    for (int round = 1; round <= 3; ++round) {
        db::Transaction outer(conn());
        conn().execute("INSERT INTO tbTestKey (KeyID, Label) VALUES (?, ?)", { round, "kept" });
        {
            db::Transaction inner(conn());
            conn().execute("INSERT INTO tbTestKey (KeyID, Label) VALUES (?, ?)", { round + 10, "gone" });
            inner.rollback();
        }
        {
            db::Transaction inner(conn());
            conn().execute("UPDATE tbTestKey SET Label = ? WHERE KeyID = ?", { "again", round });
            inner.commit();
        }
        if (round == 2) {
            outer.rollback();
            continue;
        }
        outer.commit();
    }
    {
        db::Transaction dropped(conn());
        conn().execute("INSERT INTO tbTestKey (KeyID, Label) VALUES (?, ?)", { 99, "lost" });
    }
    EXPECT_EQ(conn().transactionLevel(), 0);
    EXPECT_EQ(rowsOf("SELECT KeyID, Label FROM tbTestKey ORDER BY KeyID"), QStringList({ "1|again", "3|again" }));
}

// Runs of one text keep apart: each sees its own values and rows, a failed
// run leaves the statement usable, a statement run again from inside its own
// reading works, and the kept statements stay within their bound.
TEST_F(StatementTest, RunsOfOneStatementKeepApart)
{
    const QString byId = "SELECT Name FROM tbTestValue WHERE ValueID = ?";
    QStringList observed;
    conn().setStatementObserver([&](const QString& text, const QVariantList&) { observed << text; });
    EXPECT_EQ(conn().query(byId, { 3 }).text("Name"), "O'Brien");
    EXPECT_EQ(conn().query(byId, { 99 }).recordCount(), 0);
    EXPECT_TRUE(conn().query(byId, { 2 }).field("Name").isNull());
    EXPECT_EQ(observed.size(), 3);
    conn().setStatementObserver({});

    conn().execute("CREATE TABLE tbTestKey (KeyID INTEGER PRIMARY KEY, Label VARCHAR(5))");
    const QString insert = "INSERT INTO tbTestKey (KeyID, Label) VALUES (?, ?)";
    conn().execute(insert, { 1, "one" });
    EXPECT_THROW(conn().execute(insert, { 1, "again" }), db::DbError);
    if (backend() == db::Backend::PostgreSQL) {
        EXPECT_THROW(conn().execute(insert, { 2, "far too long" }), db::TextTooLongError);
    }
    EXPECT_THROW(conn().execute(insert, { 2 }), db::DbError);
    EXPECT_EQ(conn().execute(insert, { 2, "two" }), 1);
    {
        db::Transaction t(conn());
        EXPECT_THROW(conn().execute(insert, { 2, "dup" }), db::DbError);
    }
    EXPECT_EQ(conn().execute(insert, { 3, "three" }), 1);
    EXPECT_EQ(rowsOf("SELECT KeyID, Label FROM tbTestKey ORDER BY KeyID"), QStringList({ "1|one", "2|two", "3|three" }));

    SeenTexts outer;
    QStringList inner;
    outer.onRow = [&](int) { inner << conn().query(byId, { 1 }).text("Name") + "#"; };
    conn().readTexts("SELECT ValueID FROM tbTestValue WHERE ValueID < ? ORDER BY ValueID", { 4 }, outer);
    conn().readTexts(byId, { 3 }, outer);
    EXPECT_EQ(inner, QStringList({ "#", "#", "#", "#" }));
    EXPECT_EQ(outer.rows.size(), 4);

    for (int i = 0; i < db::Statements::kCapacity + 50; ++i)
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT ValueID + %1 FROM tbTestValue WHERE ValueID = ?").arg(i), { 1 }).toInt(), i + 1);
    EXPECT_LE(conn().keptStatements(), db::Statements::kCapacity);
    EXPECT_EQ(conn().query(byId, { 3 }).text("Name"), "O'Brien");
}

// Rows handed over as they arrive carry the same texts as a whole result;
// a failure after some rows reaches the caller after those rows, without
// end(), as does a sink's own; either way the connection is of use again.
TEST_F(StatementTest, RowsHandedOverAsTheyArriveAreTheWholeResultsTexts)
{
    const QString all = "SELECT ValueID, Name, Amount, Rate, Acquired, Stamped, Picture FROM tbTestValue WHERE ValueID > ? "
                        "ORDER BY ValueID";
    SeenTexts whole;
    conn().readTexts(all, { 0 }, whole);
    for (int run = 0; run < 2; ++run) {
        SeenTexts arriving;
        conn().streamTexts(all, { 0 }, arriving);
        EXPECT_EQ(arriving.columns, whole.columns);
        EXPECT_EQ(arriving.rows, whole.rows);
        EXPECT_EQ(arriving.begun, 1);
        EXPECT_EQ(arriving.ended, 1);
    }
    SeenTexts none;
    conn().streamTexts(all, { 99 }, none);
    EXPECT_EQ(none.columns, whole.columns);
    EXPECT_TRUE(none.rows.isEmpty());
    EXPECT_EQ(none.ended, 1);

    // The fourth row overflows on both engines, once the three before it are sent.
    const QString fourthFails = "SELECT abs(CASE WHEN ValueID = 4 THEN -9223372036854775807 - 1 ELSE ValueID END) AS V "
                                "FROM (SELECT ValueID FROM tbTestValue ORDER BY ValueID LIMIT 6 OFFSET 0) s";
    SeenTexts failed;
    EXPECT_THROW(conn().streamTexts(fourthFails, {}, failed), db::DbError);
    EXPECT_EQ(failed.rows, QList<QStringList>({ { "1" }, { "2" }, { "3" } }));
    EXPECT_EQ(failed.ended, 0);
    EXPECT_EQ(conn().query("SELECT Name FROM tbTestValue WHERE ValueID = ?", { 3 }).text("Name"), "O'Brien");

    struct Refused {};
    SeenTexts refusing;
    refusing.onRow = [](int row) {
        if (row == 2)
            throw Refused();
    };
    EXPECT_THROW(conn().streamTexts(all, { 0 }, refusing), Refused);
    EXPECT_EQ(refusing.rows.size(), 2);
    EXPECT_EQ(refusing.ended, 0);
    SeenTexts after;
    conn().streamTexts(all, { 0 }, after);
    EXPECT_EQ(after.rows, whole.rows);

    // The server forgot its prepared statements: prepared anew, as a whole result's are.
    if (backend() == db::Backend::PostgreSQL) {
        conn().execute("DEALLOCATE ALL");
        SeenTexts again;
        conn().streamTexts(all, { 0 }, again);
        EXPECT_EQ(again.rows, whole.rows);
    }
}

// Rows drawn through a cursor, a few at a time, carry the whole result's
// texts, with other statements run between two fetches, and again after a
// rewind; it reads only in a
// snapshot read, a failing row fails its fetch by its kind, and the read's
// end closes what is still open, the connection of use again each time.
TEST_F(StatementTest, RowsDrawnThroughACursorAreTheWholeResultsTexts)
{
    const QString all = "SELECT ValueID, Name, Amount, Rate, Acquired, Stamped, Picture FROM tbTestValue WHERE ValueID > ? "
                        "ORDER BY ValueID";
    SeenTexts whole;
    conn().readTexts(all, { 0 }, whole);
    ASSERT_EQ(whole.rows.size(), 6);
    EXPECT_THROW(db::RowCursor(conn(), all, { 0 }), db::DbError);
    {
        db::SnapshotRead read(conn());
        for (const int step : { 1, 4, 6, 50 }) {
            SCOPED_TRACE(step);
            db::RowCursor cursor(conn(), all, { 0 });
            SeenTexts drawn;
            int fetches = 0;
            while (cursor.fetch(step, drawn)) {
                ++fetches;
                EXPECT_EQ(conn().query("SELECT Name FROM tbTestValue WHERE ValueID = ?", { 3 }).text("Name"), "O'Brien");
            }
            EXPECT_EQ(fetches, 6 / step);
            EXPECT_FALSE(cursor.fetch(step, drawn));
            EXPECT_EQ(drawn.columns, whole.columns);
            EXPECT_EQ(drawn.rows, whole.rows);
            EXPECT_EQ(drawn.begun, 1);
            EXPECT_EQ(drawn.ended, 1);
            // Back to the first row: the same rows once more.
            cursor.rewind();
            SeenTexts again;
            while (cursor.fetch(step, again)) {
            }
            EXPECT_EQ(again.rows, whole.rows);
            EXPECT_EQ(again.ended, 1);
        }
        SeenTexts none;
        db::RowCursor empty(conn(), all, { 99 });
        EXPECT_FALSE(empty.fetch(10, none));
        EXPECT_EQ(none.columns, whole.columns);
        EXPECT_EQ(none.ended, 1);
    }

    // The fourth row overflows on both engines: its fetch fails, after the rows before it.
    const QString fourthFails = "SELECT abs(CASE WHEN ValueID = 4 THEN -9223372036854775807 - 1 ELSE ValueID END) AS V "
                                "FROM (SELECT ValueID FROM tbTestValue ORDER BY ValueID LIMIT 6 OFFSET 0) s";
    SeenTexts failed;
    {
        db::SnapshotRead read(conn());
        db::RowCursor cursor(conn(), fourthFails, {});
        EXPECT_TRUE(cursor.fetch(2, failed));
        EXPECT_THROW(cursor.fetch(2, failed), db::DbError);
        EXPECT_FALSE(cursor.fetch(2, failed));
        read.end();
    }
    EXPECT_GE(failed.rows.size(), 2);
    EXPECT_LE(failed.rows.size(), 3);
    EXPECT_EQ(failed.ended, 0);
    EXPECT_EQ(conn().query("SELECT Name FROM tbTestValue WHERE ValueID = ?", { 3 }).text("Name"), "O'Brien");

    // A cursor left open when its read ends is closed with it.
    SeenTexts cut;
    std::unique_ptr<db::RowCursor> open;
    {
        db::SnapshotRead read(conn());
        open = std::make_unique<db::RowCursor>(conn(), all, QVariantList{ 0 });
        EXPECT_TRUE(open->fetch(2, cut));
    }
    EXPECT_THROW(open->fetch(2, cut), db::DbError);
    open.reset();
    db::Transaction t(conn());
    EXPECT_EQ(conn().execute("UPDATE tbTestValue SET Name = Name WHERE ValueID = ?", { 3 }), 1);
    t.commit();
}

} // namespace

// Writes sent together: each one's count in order, and a failure in the
// middle thrown by its kind, the ones after it not run, the transaction's
// work undone and the connection of use again.
TEST_F(StatementTest, ABatchOfWritesCountsEachAndAFailureInItsMiddleKeepsNothing)
{
    conn().execute("CREATE TABLE tbTestKey (KeyID INTEGER PRIMARY KEY, Name VARCHAR(20))");
    const QString names = "SELECT CAST(KeyID AS VARCHAR(5)) || ':' || Name FROM tbTestKey ORDER BY KeyID";
    {
        db::Transaction t(conn());
        const QVector<int> counts = conn().executeBatch({
            { "INSERT INTO tbTestKey (KeyID, Name) VALUES (?, ?)", { 1, "ONE" } },
            { "INSERT INTO tbTestKey (KeyID, Name) VALUES (?, ?)", { 2, "TWO" } },
            { "UPDATE tbTestKey SET Name = Name || ? WHERE KeyID >= ?", { "+", 1 } },
            { "DELETE FROM tbTestKey WHERE KeyID = ?", { 99 } },
        });
        EXPECT_EQ(counts, QVector<int>({ 1, 1, 2, 0 }));
        t.commit();
    }
    EXPECT_EQ(rowsOf(names), QStringList({ "1:ONE+", "2:TWO+" }));
    {
        db::Transaction t(conn());
        try {
            conn().executeBatch({
                { "UPDATE tbTestKey SET Name = ? WHERE KeyID = ?", { "CHANGED", 1 } },
                { "INSERT INTO tbTestKey (KeyID, Name) VALUES (?, ?)", { 2, "AGAIN" } },
                { "INSERT INTO tbTestKey (KeyID, Name) VALUES (?, ?)", { 3, "THREE" } },
            });
            ADD_FAILURE() << "a duplicate key was taken";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::Constraint) << e.what();
        }
    }
    EXPECT_EQ(rowsOf(names), QStringList({ "1:ONE+", "2:TWO+" }));
    // The connection answers one statement at a time again, and batches too.
    EXPECT_EQ(conn().execute("UPDATE tbTestKey SET Name = ? WHERE KeyID = ?", { "ONE", 1 }), 1);
    EXPECT_EQ(conn().executeBatch({ { "DELETE FROM tbTestKey WHERE KeyID = ?", { 2 } },
                                    { "DELETE FROM tbTestKey WHERE KeyID = ?", { 2 } } }),
              QVector<int>({ 1, 0 }));
    EXPECT_EQ(rowsOf(names), QStringList({ "1:ONE" }));
}

// Reads and writes sent together: each statement's count and rows in order,
// a read seeing the writes before it; a refusal in the middle is thrown by
// its kind, nothing of the batch is kept and the connection is of use again.
TEST_F(StatementTest, ABatchOfReadsAndWritesAnswersEachInOrder)
{
    conn().execute("CREATE TABLE tbTestKey (KeyID INTEGER PRIMARY KEY, Name VARCHAR(20))");
    const QString names = "SELECT CAST(KeyID AS VARCHAR(5)) || ':' || Name FROM tbTestKey ORDER BY KeyID";
    {
        db::Transaction t(conn());
        const QVector<db::BatchAnswer> answers = conn().queryBatch({
            { "INSERT INTO tbTestKey (KeyID, Name) VALUES (?, ?)", { 1, "ONE" } },
            { "UPDATE tbTestKey SET Name = Name || ? WHERE KeyID = ? RETURNING KeyID, Name", { "+", 1 } },
            { "INSERT INTO tbTestKey (KeyID, Name) VALUES (?, ?)", { 2, "TWO" } },
            { "SELECT Name FROM tbTestKey WHERE KeyID >= ? ORDER BY KeyID", { 1 } },
            { "SELECT Name FROM tbTestKey WHERE KeyID = ?", { 99 } },
        });
        ASSERT_EQ(answers.size(), 5);
        // The rows each write affected, then the rows each statement returned.
        QStringList seen;
        for (int i = 0; i < answers.size(); ++i) {
            QStringList rows;
            for (db::Recordset rs = answers[i].rows; !rs.eof(); rs.moveNext())
                rows << rs.field(0).text() + (rs.fieldCount() > 1 ? "/" + rs.field(1).text() : QString());
            seen << (i < 3 ? QString::number(answers[i].affected) : QString()) + "[" + rows.join(',') + "]";
        }
        EXPECT_EQ(seen, QStringList({ "1[]", "1[1/ONE+]", "1[]", "[ONE+,TWO]", "[]" }));
        t.commit();
    }
    {
        db::Transaction t(conn());
        try {
            conn().queryBatch({
                { "UPDATE tbTestKey SET Name = ? WHERE KeyID = ? RETURNING Name", { "CHANGED", 1 } },
                { "INSERT INTO tbTestKey (KeyID, Name) VALUES (?, ?)", { 2, "AGAIN" } },
                { "SELECT Name FROM tbTestKey WHERE KeyID = ?", { 1 } },
            });
            ADD_FAILURE() << "a duplicate key was taken";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), db::ErrorKind::Constraint) << e.what();
        }
    }
    EXPECT_EQ(rowsOf(names), QStringList({ "1:ONE+", "2:TWO" }));
    EXPECT_EQ(conn().queryBatch({ { "SELECT Name FROM tbTestKey WHERE KeyID = ?", { 2 } } }).value(0).rows.field(0).text(), "TWO");
}

// On PostgreSQL a transaction's BEGIN, and a nested level's SAVEPOINT, go to
// the server with its first statement; a level that ran nothing sends
// nothing. Whichever level runs first, each level keeps or undoes its own
// work, and a transaction whose first statement is refused keeps nothing.
TEST_F(StatementTest, ATransactionsBeginGoesWithItsFirstStatementAndEachLevelKeepsItsOwn)
{
    conn().execute("CREATE TABLE tbTestKey (KeyID INTEGER PRIMARY KEY, Label VARCHAR(10))");
    conn().execute("INSERT INTO tbTestKey (KeyID, Label) VALUES (1, 'first')");
    QStringList seen;
    QList<int> together;
    conn().setStatementObserver([&](const QString& text, const QVariantList&) { seen << text; });
    conn().setBatchObserver([&](int n) { together << n; });
    const auto observed = [&] {
        const QStringList s = std::exchange(seen, {});
        return s;
    };
    const bool pg = backend() == db::Backend::PostgreSQL;

    // Nothing run at any level: nothing sent.
    {
        db::Transaction outer(conn());
        {
            db::Transaction inner(conn());
            inner.commit();
        }
        {
            db::Transaction inner(conn());
        }
        outer.commit();
    }
    if (pg) {
        EXPECT_EQ(observed(), QStringList());
    }
    observed();

    // The inner level runs first: its work undone, the outer's kept.
    {
        db::Transaction outer(conn());
        {
            db::Transaction inner(conn());
            conn().execute("INSERT INTO tbTestKey (KeyID, Label) VALUES (?, ?)", { 2, "inner" });
            inner.rollback();
        }
        conn().execute("INSERT INTO tbTestKey (KeyID, Label) VALUES (?, ?)", { 3, "outer" });
        outer.commit();
    }
    if (pg) {
        EXPECT_EQ(observed().mid(0, 3), QStringList({ "BEGIN", "SAVEPOINT ra_sp1", "INSERT INTO tbTestKey (KeyID, Label) VALUES (?, ?)" }));
        EXPECT_EQ(together.value(0), 3);
    }

    // The first statement refused: nothing kept, the connection usable.
    {
        db::Transaction t(conn());
        EXPECT_THROW(conn().execute("INSERT INTO tbTestKey (KeyID, Label) VALUES (?, ?)", { 1, "again" }), db::DbError);
    }
    conn().setStatementObserver({});
    conn().setBatchObserver({});
    EXPECT_EQ(conn().transactionLevel(), 0);
    {
        db::Transaction t(conn());
        conn().execute("UPDATE tbTestKey SET Label = ? WHERE KeyID = ?", { "kept", 1 });
        t.commit();
    }
    EXPECT_EQ(rowsOf("SELECT KeyID, Label FROM tbTestKey ORDER BY KeyID"), QStringList({ "1|kept", "3|outer" }));
}
