// What is typed and what is read back, alike on both engines: texts within
// their column's length, dates only where a date is bound, two-digit years
// around the server's year, NULLs in one place of an order.
#include "db/dates.h"
#include "db/dberror.h"
#include "server/schema.h"
#include "support/db_fixture.h"
#include "ui/vb.h"

#include <QDate>

namespace {

// Runs the readings against a small probe table with one column for each kind of value, or against
// the program's own tables where the declared lengths matter.
class ValueReadingsTest : public testsupport::DbTest {
protected:
    void TearDown() override
    {
        // The reference year belongs to the whole process, and the two-digit year test ends with
        // it at 2050. Without this, tests that run later in the same process would read years
        // around 2050.
        db::setTwoDigitYearReference(QDate::currentDate().year());
        DbTest::TearDown();
    }
    void probeTable()
    {
        server::SchemaBuilder b(&conn());
        b.table(QStringLiteral("tbReadingProbe"),
                QStringLiteral("Seq INTEGER, Code VARCHAR(5), Remark VARCHAR(10), Note TEXT, Day DATE, Stamp TIMESTAMP"));
    }
};

TEST_F(ValueReadingsTest, ATextIsKeptAsTypedUpToItsColumnAndRefusedBeyondItByName)
{
    probeTable();
    // An empty `refused` means the row must be stored; otherwise it is the exact message expected.
    struct Case { QString code, remark; QString refused; };
    const Case cases[] = {
        { "A1", "' \" ; -- %", {} },       // what people type, kept as it is
        { "ABCDE", "_ \\ %--'\"x", {} },  // exactly the limit
        { "B", "02/30/2026", {} },         // a date-shaped remark is a text
        { "ABCDEF", "x", "Code takes at most 5 characters." },
        { "C", "eleven char", "Remark takes at most 10 characters." },
        { "D", QString(10000, 'x'), "Remark takes at most 10 characters." },
    };
    // Counted up for refused rows as well, so that each case has a number of its own and the COUNT
    // below can show that its row was not written. Row 1, the first case, is used again after the
    // loop.
    int seq = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        ++seq;
        try {
            conn().execute("INSERT INTO tbReadingProbe (Seq, Code, Remark) VALUES (?, ?, ?)", { seq, c.code, c.remark });
            // Reached only when the insert went through, so a case that should have been refused
            // fails here.
            EXPECT_TRUE(c.refused.isEmpty());
            EXPECT_EQ(valueOf("SELECT Code FROM tbReadingProbe WHERE Seq = ?", { seq }), c.code);
            EXPECT_EQ(valueOf("SELECT Remark FROM tbReadingProbe WHERE Seq = ?", { seq }), c.remark);
        } catch (const db::TextTooLongError& e) {
            EXPECT_EQ(e.message(), c.refused);
            EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbReadingProbe WHERE Seq = ?", { seq }), "0");
        }
    }
    // An update is held to the same length, and names the column it sets.
    try {
        // Note comes first and has no limit, so its 20,000 characters must pass while the second
        // value, one over its 10, is the one blamed. This fails if values are matched to the wrong
        // columns.
        conn().execute("UPDATE tbReadingProbe SET Note = ?, Remark = ? WHERE Seq = 1", { QString(20000, 'n'), QString(11, 'r') });
        ADD_FAILURE() << "an over-long remark was stored";
    } catch (const db::TextTooLongError& e) {
        EXPECT_EQ(e.message(), "Remark takes at most 10 characters.");
    }
    // The refused update left the remark of the first case in place.
    EXPECT_EQ(valueOf("SELECT Remark FROM tbReadingProbe WHERE Seq = 1"), "' \" ; -- %");
    // Blanks past the limit are cut off alike on both engines (as PostgreSQL
    // keeps a VARCHAR); blanks within it stay, and anything else past it is refused.
    conn().execute("INSERT INTO tbReadingProbe (Seq, Code, Remark) VALUES (?, ?, ?)", { 100, "ABCDE   ", "ten chars  " });
    // "ABCDE" with three blanks is cut to 5 characters. "ten chars" is 9 long and had two blanks,
    // so one of them fits within the 10 and stays.
    EXPECT_EQ(rowsOf("SELECT Code, Remark FROM tbReadingProbe WHERE Seq = 100"), QStringList{ "ABCDE|ten chars " });
    conn().execute("UPDATE tbReadingProbe SET Code = ? WHERE Seq = 100", { "AB   " "  " });
    // AB and five blanks make 7 characters, cut to 5: three blanks remain.
    EXPECT_EQ(valueOf("SELECT Code FROM tbReadingProbe WHERE Seq = 100") + "|", "AB   |");
    // What lies past the limit is a blank and an x; the x is no blank, so the text is refused
    // instead of cut.
    EXPECT_THROW(conn().execute("UPDATE tbReadingProbe SET Code = ? WHERE Seq = 100", { "ABCDE x" }), db::TextTooLongError);
    // A TEXT column has no bound.
    conn().execute("UPDATE tbReadingProbe SET Note = ? WHERE Seq = 1", { QString(20000, 'n') });
    EXPECT_EQ(valueOf("SELECT LENGTH(Note) FROM tbReadingProbe WHERE Seq = 1"), "20000");
}

TEST_F(ValueReadingsTest, TheSchemaDeclaresEachTextLengthOnce)
{
    EXPECT_EQ(server::textLimit("tbFAAssetManager", "Location"), 255);
    // Table and column names are found whatever their case.
    EXPECT_EQ(server::textLimit("TBFAASSETMANAGER", "location"), 255);
    EXPECT_EQ(server::textLimit("tbFAAssetManager", "PropNum"), 100);
    EXPECT_EQ(server::textLimit("tbFAAssetManager", "Remarks"), 0); // TEXT
    // The two spellings of the table must give the same limit. The next line is needed as well,
    // since two unknown tables would also agree, both at 0.
    EXPECT_EQ(server::textLimit("Inventory..tbInvMaster", "ItemID"), server::textLimit("Inventory.tbInvMaster", "ItemID"));
    EXPECT_GT(server::textLimit("Inventory.tbInvMaster", "ItemID"), 0);
    EXPECT_EQ(server::textLimit("tbNoSuchTable", "Location"), 0);
    // The register refuses a location one over its length on both engines.
    try {
        conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, Location) VALUES ('1', ?)", { QString(256, 'L') });
        ADD_FAILURE() << "a 256-character location was stored";
    } catch (const db::TextTooLongError& e) {
        EXPECT_EQ(e.message(), "Location takes at most 255 characters.");
    }
}

TEST_F(ValueReadingsTest, OnlyAValueBoundAsADateIsADateAndADateColumnKeepsTheDateAlone)
{
    probeTable();
    struct Case { QVariant day; QString stored; };
    const Case cases[] = {
        { QDate(2030, 1, 15), "2030-01-15" },
        { QDateTime(QDate(2026, 12, 21), QTime(15, 5, 9)), "2026-12-21" }, // the time is no part of a date
        { QDate(2024, 2, 29), "2024-02-29" },
    };
    int seq = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // One value is bound to both columns: Day must drop the time and Stamp must keep it, which
        // is checked for row 2 after the loop.
        conn().execute("INSERT INTO tbReadingProbe (Seq, Day, Stamp) VALUES (?, ?, ?)", { ++seq, c.day, c.day });
        EXPECT_EQ(conn().query("SELECT Day FROM tbReadingProbe WHERE Seq = ?", { seq }).field("Day").toDate(),
                  QDate::fromString(c.stored, Qt::ISODate));
        // Searching by the bare date finds the row only if no time was stored with it. The update
        // below must bring the value to the same form as the insert did.
        EXPECT_EQ(conn().query("SELECT Seq FROM tbReadingProbe WHERE Day = ?", { QDate::fromString(c.stored, Qt::ISODate) })
                      .recordCount(), 1);
        conn().execute("UPDATE tbReadingProbe SET Day = ? WHERE Seq = ?", { c.day, seq });
        EXPECT_EQ(conn().query("SELECT Seq FROM tbReadingProbe WHERE Day = ?", { QDate::fromString(c.stored, Qt::ISODate) })
                      .recordCount(), 1);
    }
    EXPECT_EQ(conn().query("SELECT Stamp FROM tbReadingProbe WHERE Seq = 2").field("Stamp").toDateTime(),
              QDateTime(QDate(2026, 12, 21), QTime(15, 5, 9)));
    // Texts that look like dates are texts: kept and found as typed.
    for (const char* text : { "12/21/26", "01/15/2023", "02/30/2026", "01/15/30" }) {
        SCOPED_TRACE(text);
        conn().execute("UPDATE tbReadingProbe SET Remark = ? WHERE Seq = 1", { QString(text) });
        EXPECT_EQ(valueOf("SELECT Remark FROM tbReadingProbe WHERE Seq = 1"), text);
        // The search text must not be turned into a date either, or the row would not be found by
        // what was typed.
        EXPECT_EQ(conn().query("SELECT Seq FROM tbReadingProbe WHERE Remark = ?", { QString(text) }).recordCount(), 1);
    }
}

TEST_F(ValueReadingsTest, TwoDigitYearsAreReadAroundTheServersYear)
{
    struct Case { int reference; const char* typed; QDate read; };
    // The window runs from 80 years before the reference to 19 after it. Around 2026 that is 1946
    // to 2045, so 45 is read as 2045 and 46 as 1946; around 2030 it is 1950 to 2049. A year typed
    // with four digits is not moved.
    const Case cases[] = {
        { 2026, "01/15/30", QDate(2030, 1, 15) },
        { 2026, "12/21/26", QDate(2026, 12, 21) },
        { 2026, "03/04/46", QDate(1946, 3, 4) },
        { 2026, "03/04/45", QDate(2045, 3, 4) },
        { 2026, "08/10/99", QDate(1999, 8, 10) },
        { 2030, "01/01/30", QDate(2030, 1, 1) },
        { 2030, "01/15/30", QDate(2030, 1, 15) },
        { 2030, "12/31/29", QDate(2029, 12, 31) },
        { 2030, "06/30/49", QDate(2049, 6, 30) },
        { 2030, "06/30/50", QDate(1950, 6, 30) },
        { 2099, "01/01/05", QDate(2105, 1, 1) },
        { 2030, "02/29/32", QDate(2032, 2, 29) },
        { 2030, "02/30/26", QDate() },       // no date
        { 2030, "01/15/2030", QDate(2030, 1, 15) },
        { 2050, "03/04/46", QDate(2046, 3, 4) }, // read before around 2026: the new year holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + std::to_string(c.reference));
        // The clock is set first and then read, since reading it is what moves the reference; only
        // the year of this date matters.
        conn().setClockOverride(QDateTime(QDate(c.reference, 6, 1), QTime(9, 0)));
        conn().serverClock(); // the reading follows the server's year
        EXPECT_EQ(vb::CDate(QString::fromLatin1(c.typed)), c.read);
        // A date stored as text reads back the same.
        conn().execute("DELETE FROM tbFaUserLogs");
        // The table was just emptied, so the query below, which has no WHERE, can meet only this
        // row.
        conn().execute("INSERT INTO tbFaUserLogs (userid, Module, Remarks) VALUES ('A', 'M', ?)", { QString::fromLatin1(c.typed) });
        EXPECT_EQ(conn().query("SELECT Remarks FROM tbFaUserLogs").field("Remarks").toDate(), c.read);
    }
}

TEST_F(ValueReadingsTest, NullsSortLastAscendingAndFirstDescendingOnBothEngines)
{
    probeTable();
    conn().execute("INSERT INTO tbReadingProbe (Seq, Code) VALUES (1, 'B'), (2, NULL), (3, 'A')");
    // By code the rows are A (3), B (1), then the NULL (2).
    EXPECT_EQ(rowsOf("SELECT Seq FROM tbReadingProbe ORDER BY Code"), QStringList({ "3", "1", "2" }));
    EXPECT_EQ(rowsOf("SELECT Seq FROM tbReadingProbe ORDER BY Code ASC, Seq"), QStringList({ "3", "1", "2" }));
    EXPECT_EQ(rowsOf("SELECT Seq FROM tbReadingProbe ORDER BY Code DESC"), QStringList({ "2", "1", "3" }));
    // NULLs keep their place when the order is by an expression, and the limit counts after
    // sorting: the NULL row, then B.
    EXPECT_EQ(rowsOf("SELECT Seq FROM tbReadingProbe ORDER BY UPPER(Code) DESC, Seq LIMIT 2"), QStringList({ "2", "1" }));
    // An ORDER BY inside a subquery must still be valid SQL; the outer one decides the result.
    EXPECT_EQ(rowsOf("SELECT Seq FROM (SELECT Seq, Code FROM tbReadingProbe ORDER BY Code) t ORDER BY Seq DESC"),
              QStringList({ "3", "2", "1" }));
    // The words ORDER BY inside a quoted text are no order clause, and a NULLS FIRST written out
    // wins over the usual place. The IS NULL test is needed because a NULL is never unequal to a
    // text.
    EXPECT_EQ(rowsOf("SELECT Seq FROM tbReadingProbe WHERE Code <> 'ORDER BY x' OR Code IS NULL ORDER BY Code NULLS FIRST"),
              QStringList({ "2", "3", "1" }));
}

} // namespace
