// Rules of the data layer that must give one answer on both engines: whole
// numbers kept as text, decimal amounts read back, date parameters, names of
// databases in SQL text; and the embedded database's journal, busy message
// and file permissions.
#include "db/dberror.h"
#include "foundation/clsAssetManager.h"
#include "support/db_fixture.h"
#include "ui/vb.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class DataRulesTest : public testsupport::DbTest {};

// The same rule exists twice, as SQL made by the dialect and as parseWholeNumber, and each case is
// put to both. Leading zeros and a leading blank are accepted, a minus sign is not. A number
// beyond 64 bits is not valid but is flagged as too large, which tells it apart from text that is
// no number.
TEST_F(DataRulesTest, WholeNumbersFollowOneRuleOnBothEngines)
{
    conn().execute("CREATE TABLE tbWholeProbe (Seq INTEGER, Code VARCHAR(30))");
    struct Case { const char* text; bool valid; bool tooLarge; qint64 value; };
    const Case cases[] = {
        { "00000000000000000042", true, false, 42 },                  // the padded property number
        { "9223372036854775807", true, false, 9223372036854775807LL }, // the largest that fits
        { "09223372036854775807", true, false, 9223372036854775807LL },
        { "9223372036854775808", false, true, 0 },
        { "99999999999999999999", false, true, 0 },
        { "", false, false, 0 },
        { " 7", true, false, 7 },
        { "7a", false, false, 0 },
        { "0", true, false, 0 },
        { "-5", false, false, 0 },
    };
    // Seq numbers the rows in the order of the cases, so the reading loop below can walk the rows
    // and the cases in step.
    int seq = 0;
    for (const Case& c : cases)
        conn().execute("INSERT INTO tbWholeProbe (Seq, Code) VALUES (?, ?)", { ++seq, QString(c.text) });
    // The CASE turns the condition into a plain 1 or 0, so the result has the same form on both
    // engines. An unreadable code must give a null N, not an error that would stop the whole
    // query.
    const QString sql = QStringLiteral("SELECT %1 AS N, CASE WHEN %2 THEN 1 ELSE 0 END AS Big FROM tbWholeProbe ORDER BY Seq")
                            .arg(conn().dialect().wholeNumber("Code"), conn().dialect().wholeNumberTooLarge("Code"));
    db::Recordset rs = conn().query(sql);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Stops the test when rows run out, since reading a field past the end throws.
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(!rs.field("N").isNull(), c.valid);
        if (c.valid) {
            EXPECT_EQ(rs.field("N").toLongLong(), c.value);
        }
        EXPECT_EQ(rs.field("Big").toBool(), c.tooLarge);
        const db::WholeNumber n = db::parseWholeNumber(c.text); // the program's own reading agrees
        EXPECT_EQ(n.valid, c.valid);
        EXPECT_EQ(n.tooLarge, c.tooLarge);
        if (c.valid) {
            EXPECT_EQ(n.value, c.value);
        }
        rs.moveNext();
    }
}

// The two huge codes overflow for different reasons: 9223372036854775807 still fits in 64 bits but
// has no successor, while 99999999999999999999 does not fit at all. The caller must see the same
// Overflow error for both, on either engine.
TEST_F(DataRulesTest, NextItemCodeOverflowsAlikeAndReadsPaddedCodes)
{
    clsAssetManager am;
    conn().execute("INSERT INTO tbFAMaster (ItemCode, Item) VALUES ('00000000000000000042', 'PADDED')");
    EXPECT_EQ(am.Get_NextItemCode(), 43);
    for (const char* code : { "9223372036854775807", "99999999999999999999" }) {
        SCOPED_TRACE(code);
        // The earlier code has to go first, so that the huge one is the only code in the table.
        conn().execute("DELETE FROM tbFAMaster");
        conn().execute("INSERT INTO tbFAMaster (ItemCode, Item) VALUES (?, 'HUGE')", { QString(code) });
        try {
            am.Get_NextItemCode();
            ADD_FAILURE() << "no overflow";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), vb::errOverflow);
            EXPECT_EQ(e.description(), "Overflow");
        }
    }
    // The property number that the search itself pads to 20 digits is read back.
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum) VALUES ('00000000000000000041', '00000000000000000041')");
    const QString next = am.SearchNewPropertyNumber("");
    // Compared as a number, because the text returned may carry padding zeros.
    EXPECT_EQ(db::parseWholeNumber(next).value, 42) << next.toStdString();
}

TEST_F(DataRulesTest, AmountsReadBackTheSame)
{
    conn().execute("CREATE TABLE tbAmountProbe (Seq INTEGER, Amount NUMERIC(19,4))");
    // raw counts ten-thousandths: 12.5 is 125000 and 0.0001 is 1.
    struct Case { const char* stored; const char* text; qint64 raw; };
    const Case cases[] = {
        { "12.5", "12.5", 125000 }, { "12", "12", 120000 }, { "0.0001", "0.0001", 1 },
        { "-3.25", "-3.25", -32500 }, { "1234567.8912", "1234567.8912", 12345678912LL }, { "0", "0", 0 },
    };
    int seq = 0;
    for (const Case& c : cases)
        conn().execute("INSERT INTO tbAmountProbe (Seq, Amount) VALUES (?, ?)", { ++seq, db::Currency::parse(c.stored).toVariant() });
    db::Recordset rs = conn().query("SELECT Amount FROM tbAmountProbe ORDER BY Seq");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The column holds four decimals, yet the text comes back without trailing zeros: "12.5",
        // not "12.5000". Code that compares such texts depends on this being alike on both
        // engines.
        EXPECT_EQ(rs.field("Amount").text(), c.text);
        EXPECT_EQ(rs.field("Amount").toCurrency().raw(), c.raw);
        rs.moveNext();
    }
    // A computed amount follows the same form: 12.5 + 12 gives "24.5".
    EXPECT_EQ(valueOf("SELECT SUM(Amount) FROM tbAmountProbe WHERE Seq <= 2"), "24.5");
}

// The type of the bound value decides how it is treated, not its look. A QDate or QDateTime is
// matched against date columns, and a QString stays text even when it reads like a date.
TEST_F(DataRulesTest, OnlyValuesBoundAsDatesAreDates)
{
    conn().execute("CREATE TABLE tbDateProbe (Code VARCHAR(5), TransDate DATE, Stamp TIMESTAMP, Remark VARCHAR(30))");
    conn().execute("INSERT INTO tbDateProbe (Code, TransDate, Stamp, Remark) VALUES ('A', ?, ?, ?)",
                   { QDate(2026, 12, 21), QDateTime(QDate(2026, 12, 21), QTime(15, 5)), QStringLiteral("02/30/2026") });
    EXPECT_EQ(conn().query("SELECT Code FROM tbDateProbe WHERE TransDate = ?", { QDate(2026, 12, 21) }).recordCount(), 1);
    // The day after finds nothing, which shows that the match above really compares the date.
    EXPECT_EQ(conn().query("SELECT Code FROM tbDateProbe WHERE TransDate = ?", { QDate(2026, 12, 22) }).recordCount(), 0);
    EXPECT_EQ(conn().query("SELECT Code FROM tbDateProbe WHERE Stamp = ?", { QDateTime(QDate(2026, 12, 21), QTime(15, 5)) })
                  .recordCount(), 1);
    // Plain dates bound against a timestamp stand for midnight, so the half-open range from the
    // 21st to the 22nd takes in 15:05 on the 21st.
    EXPECT_EQ(conn().query("SELECT Code FROM tbDateProbe WHERE Stamp >= ? AND Stamp < ?", { QDate(2026, 12, 21), QDate(2026, 12, 22) })
                  .recordCount(), 1);
    // A text is a text, whatever it looks like: stored and compared as typed.
    for (const char* text : { "12/21/26", "01/15/2023", "02/30/2026" }) {
        // A two-digit year, a full date and a day that does not exist: had any of them been
        // converted on the way, it would come back changed or be refused.
        SCOPED_TRACE(text);
        conn().execute("UPDATE tbDateProbe SET Remark = ?", { QString(text) });
        EXPECT_EQ(valueOf("SELECT Remark FROM tbDateProbe"), text);
        EXPECT_EQ(conn().query("SELECT Code FROM tbDateProbe WHERE Remark = ?", { QString(text) }).recordCount(), 1);
    }
}

// A database name is mapped after INTO, FROM, a comma in the FROM list and JOIN. The same word
// before a column is an alias and must stay as written, or the column would no longer be found.
TEST_F(DataRulesTest, DatabaseNamesAreMappedOnlyWhereATableGoes)
{
    conn().execute("INSERT INTO Inventory.tbInvMaster (ItemID, ItemName) VALUES ('S1', 'GLOVES')");
    conn().execute("INSERT INTO tbFAMaster (ItemCode, Item) VALUES ('9', 'CHAIR')");
    // An alias named like a database, in the select list and the condition.
    EXPECT_EQ(valueOf("SELECT Inventory.ItemName FROM Inventory..tbInvMaster Inventory WHERE Inventory.ItemID = ?", { "S1" }),
              "GLOVES");
    EXPECT_EQ(valueOf("SELECT RidovAdedu.Item FROM tbFAMaster RidovAdedu WHERE RidovAdedu.ItemCode = '9'"), "CHAIR");
    // Each table holds one row here, so the join without a condition between them still gives a
    // single row; valueOf puts a bar between its columns.
    EXPECT_EQ(valueOf("SELECT m.Item, i.ItemName FROM RidovAdedu.tbFAMaster m, Inventory.tbInvMaster i WHERE m.ItemCode = '9'"),
              "CHAIR|GLOVES");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAMaster m JOIN RidovAdedu.dbo.tbFAMaster n ON n.ItemCode = m.ItemCode"), "1");
}

// ---------------------------------------------------------------- embedded

TEST_F(DataRulesTest, EmbeddedDatabaseUsesTheWriteAheadJournalAndSaysWhenAnotherUserIsSaving)
{
    if (backend() != db::Backend::SQLite)
        GTEST_SKIP() << "the embedded database's own";
    EXPECT_EQ(valueOf("PRAGMA journal_mode").toLower(), "wal");
    // SQLite keeps the journal mode per database file, so the attached Inventory has to be asked
    // separately.
    EXPECT_EQ(valueOf("PRAGMA Inventory.journal_mode").toLower(), "wal");
    db::ConnectionProfile p = database().profile();
    // A short wait, in milliseconds, lets the second writer be refused quickly.
    p.options = "QSQLITE_BUSY_TIMEOUT=200";
    db::Connection other;
    other.open(p);
    db::Transaction writing(conn());
    conn().execute("INSERT INTO tbFaUserLogs (userid, Module, Remarks) VALUES ('A', 'M', 'first')");
    // A reader does not wait for the writer.
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM tbFaUserLogs").toInt(), 0);
    try {
        // The refusal has to come when the transaction begins, not at its first write; otherwise
        // the line below is reached and the test fails.
        db::Transaction t(other);
        ADD_FAILURE() << "a second writer began";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), db::busyMessage());
    }
    writing.commit();
    db::Transaction t(other); // and now it may
    t.commit();
}

TEST_F(DataRulesTest, NewEmbeddedDataFolderIsForItsOwnerOnly)
{
    if (backend() != db::Backend::SQLite)
        GTEST_SKIP() << "the embedded database's own";
    // Neither level of this path is made by the test, so opening the connection has to create
    // them.
    const QString folder = QDir(tempFolder()).filePath("elsewhere/data");
    db::ConnectionProfile p;
    p.dataFolder = folder;
    db::Connection c;
    c.open(p);
    // A write brings the files into being. The connection stays open while they are listed, since
    // SQLite removes its write-ahead files when the last connection closes.
    c.execute("CREATE TABLE tbProbe (x INTEGER)");
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
                        QFileDevice::ExeGroup | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(folder).permissions() & others, QFileDevice::Permissions());
    const QStringList files = QDir(folder).entryList(QDir::Files);
    // Without a minimum, the loop below would pass on an empty folder.
    EXPECT_GE(files.size(), 5);
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_EQ(QFileInfo(QDir(folder).filePath(f)).permissions() & others, QFileDevice::Permissions());
    }
}

} // namespace
