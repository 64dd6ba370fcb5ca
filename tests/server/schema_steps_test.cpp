// Upgrades from a real earlier version (the dumps under fixtures/, made by the
// released program with rows in every table), compared with a fresh install
// through the engine's catalogue; rows that keep a step from running; a step
// that fails halfway.
#include "add_user.h"
#include "db/catalogue.h"
#include "db/dialect.h"
#include "logon/console.h"
#include "server/schema.h"
#include "server/stockcard.h"
#include "support/logon_helpers.h"
#include "support/upgrade_fixture.h"
#include "ui/seam.h"

#include <QFile>
#include <algorithm>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <barrier>
#include <QDir>
#include <QRegularExpression>
#include <sstream>
#include <thread>

namespace {

// The folder of the dumps under fixtures/. The part after "schema-" is the version that the loaded
// database is expected to report as installed.
const QString kReleased = QStringLiteral("schema-447c80c1a91f");

// The statements of a dump: split at a semicolon that ends a line outside quotes.
QStringList statementsOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("No fixture %1").arg(path));
    QStringList out;
    QString cur;
    // Kept from one line to the next, so that a quoted value with line breaks in it stays within
    // its statement.
    bool quoted = false;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        // Comments, backslash commands and blank lines are dropped between statements only. Once a
        // statement has begun they are kept, as they may be part of a value.
        if (!quoted && cur.isEmpty() && (line.startsWith(QLatin1String("--")) || line.startsWith('\\') || line.trimmed().isEmpty()))
            continue;
        // A doubled quote inside a value flips the state twice and so leaves it as it was: 'it''s'
        // has four quotes and ends outside, while a line that stops after 'it''s has three and
        // stays inside.
        for (QChar c : line)
            if (c == '\'')
                quoted = !quoted;
        // The line break that split() removed is put back, so values of several lines keep their
        // text.
        cur += line + '\n';
        // A semicolon in the middle of a line does not split, so a fixture must end each statement
        // at the end of a line.
        if (!quoted && line.trimmed().endsWith(';')) {
            out << cur.trimmed();
            cur.clear();
        }
    }
    return out;
}

// Runs the statements in order and stops at the first that fails, passing its text on with the
// error. It opens no transaction, so what ran before the failure is not taken back here.
void runAll(QSqlDatabase& db, const QStringList& statements)
{
    QSqlQuery q(db);
    for (const QString& s : statements)
        if (!q.exec(s))
            throw db::DbError(q.lastError().text(), s);
}

// The tests share one pattern: put an older database in place with loadReleased(), or set the
// recorded step back; add the rows or shapes in question; run the install; then compare the
// catalogue, the rows and the recorded step with what is expected.
class SchemaStepsTest : public testsupport::LogonTest {
protected:
    // The database as the released program left it, seeded rows and all.
    void loadReleased()
    {
        const QString dir = QStringLiteral(RA_SOURCE_DIR "/tests/server/fixtures/") + kReleased;
        if (backend() == db::Backend::SQLite) {
            // The files can be replaced only while the connection is closed. The -wal and -shm
            // files go with the database they belong to, since SQLite would take a leftover log
            // for the new file's own.
            conn().close();
            for (const QString& name : db::DatabaseNames::all()) {
                QFile::remove(database().profile().dataFolder + "/" + name + ".db");
                QFile::remove(database().profile().dataFolder + "/" + name + ".db-wal");
                QFile::remove(database().profile().dataFolder + "/" + name + ".db-shm");
                {
                    // The inner block ends the life of this handle before removeDatabase() is
                    // called: Qt wants no QSqlDatabase object left that still refers to the
                    // connection. The name "fixture" is then free for the next file.
                    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
                    db.setDatabaseName(database().profile().dataFolder + "/" + name + ".db");
                    ASSERT_TRUE(db.open());
                    runAll(db, statementsOf(dir + "/sqlite_" + name + ".sql"));
                    db.close();
                }
                QSqlDatabase::removeDatabase("fixture");
            }
            conn().open(database().profile());
        } else {
            // CASCADE takes the tables and all else in the schema along, so that the dump meets
            // nothing of the fresh install.
            for (const QString& name : db::DatabaseNames::all())
                conn().execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(name.toLower()));
            runAll(conn().qt(), statementsOf(dir + "/postgresql.sql"));
            // The dump ran on this same session, so the search path is set again afterwards; the
            // tests name most tables without a schema.
            conn().execute(conn().dialect().searchPath());
        }
    }
    // Rows of every table of the program, by table.
    QMap<QString, QString> rowCounts()
    {
        // The version table is left out because the upgrade itself rewrites it. The keys are in
        // lower case, so that a table spelled differently before and after the upgrade still
        // compares as one.
        QMap<QString, QString> counts;
        for (const QString& t : testsupport::programTables(conn()))
            if (t.compare("tbSchemaVersion", Qt::CaseInsensitive) != 0)
                counts.insert(t.toLower(), valueOf(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)));
        return counts;
    }
    // The administrator's command; what it printed goes to `printed`.
    int installCommand(QString* printed = nullptr)
    {
        // An empty stream in place of the keyboard: a prompt meets the end of the input at once
        // and the test cannot hang waiting for an answer.
        std::istringstream none;
        logon::console::setInput(&none);
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const int rc = runInstallSchema({ "RidovAdedu", "--install-schema", "--passwords-file", passwordsFile() });
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
        // `none` is local and the console was given its address, so the console has to let go of
        // it before this method returns.
        logon::console::setInput(nullptr);
        // Standard output comes first and the errors after it, whatever order they were written
        // in. The text is replaced and not appended, so a test that runs two installs must take
        // what it needs from the first before the second.
        if (printed)
            *printed = out + err;
        return rc;
    }
    QString passwordsFile() const { return QDir(tempFolder()).filePath("one-time-passwords.txt"); }
    // The password a released user logs on with after the upgrade: his own on
    // the embedded database; on the server the one-time password of the
    // login the install made him, as the command printed it.
    QString passwordAfterUpgrade(const QString& printed, const QString& login, const QString& old)
    {
        if (backend() == db::Backend::SQLite)
            return old;
        // Finds a line such as "  admin (login abc): Xy12" and takes "Xy12". The multiline option
        // lets ^ and $ match at each line of the output, and the login is escaped so that a dot in
        // it means a dot.
        const QRegularExpression line(QStringLiteral("^\\s+%1 \\(login [^)]+\\): (\\S+)$")
                                          .arg(QRegularExpression::escape(login)),
                                      QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = line.match(printed);
        // A fatal assertion cannot be used in a function that returns a value. Without a match the
        // result is an empty string, and the printed text shows why the log-on that follows fails.
        EXPECT_TRUE(m.hasMatch()) << printed.toStdString();
        return m.captured(1);
    }
    // Shows that the upgraded database can be worked with, not just that its definitions agree:
    // log on, set a password of one's own if asked, add an item and post a receipt for it.
    void expectLogsOnAndPosts(const QString& login, const QString& password)
    {
        auto user = logOnDirect(login, password);
        // Fatal, because the user is dereferenced from here on.
        ASSERT_TRUE(user && user->Connected()) << login.toStdString();
        // A one-time password: the user sets his own before he may work.
        if (user->passwordChangeRequired())
            user->changePassword(password + QStringLiteral(" of his own"));
        // The work is done on the user's own connection and not on the test's, so that on the
        // server it is his rights that are tried.
        db::Connection& c = user->SQLConnection();
        c.execute("INSERT INTO tbFAMaster (ItemCode, Item, onhand) VALUES ('UPG-1', 'GAUZE ROLL', 0)");
        // The balance is compared with what it was before: from 0, a receipt of 5 must give 5,
        // both in the result of the posting and when read again after the commit.
        const qint64 before = stockcard::balance(c, "UPG-1");
        db::Transaction t(c);
        stockcard::Movement m;
        m.transType = "IN";
        m.itemId = "UPG-1";
        m.quantity = 5;
        m.transDate = QDate(2026, 12, 1);
        const stockcard::Posted p = stockcard::post(c, m);
        t.commit();
        EXPECT_EQ(p.onHand, before + 5);
        EXPECT_EQ(stockcard::balance(c, "UPG-1"), before + 5);
    }
};

TEST_F(SchemaStepsTest, TheReleasedVersionIsUpgradedToExactlyAFreshInstallWithEveryRow)
{
    loadReleased();
    const server::SchemaStatus st = server::schemaStatus(conn());
    EXPECT_EQ(st.state, server::SchemaStatus::Outdated);
    EXPECT_EQ(st.installed, "447c80c1a91f");
    // The released version has no SchemaStep column, and a database without one counts as step 0;
    // the missing column is checked below.
    EXPECT_EQ(st.installedStep, 0);
    const QMap<QString, QString> before = rowCounts();
    // Makes sure that the fixture was loaded with its rows; counts that are all zero would agree
    // after any upgrade.
    EXPECT_EQ(before.value("tbfaassetmanager"), "200");
    EXPECT_TRUE(server::schemaDifferences(conn()).contains("The column tbschemaversion.schemastep is missing."))
        << server::schemaDifferences(conn()).join('\n').toStdString();

    QString printed;
    ASSERT_EQ(installCommand(&printed), 0) << printed.toStdString();
    EXPECT_TRUE(server::schemaDifferences(conn()).isEmpty()) << server::schemaDifferences(conn()).join('\n').toStdString();
    EXPECT_EQ(server::schemaStatus(conn()).state, server::SchemaStatus::Current);
    EXPECT_EQ(server::installedSchemaStep(conn()), server::latestSchemaStep());
    const QMap<QString, QString> after = rowCounts();
    // Goes by the tables there were before, so tables that the upgrade adds do not count as
    // differences. For a table that has vanished value() gives an empty string, which equals no
    // count.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (backend() == db::Backend::SQLite || it.key() != "password.tblogonfailures") { // the server counts nothing
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        }
    // The requests' two definitions are one table with every column of both.
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFADepartmentRequest WHERE RIVDate IS NOT NULL AND TakenDate IS NOT NULL"), "200");

    // Taken now, because the second install below overwrites `printed`.
    const QString password = passwordAfterUpgrade(printed, "admin", "fixture-admin-1");
    if (backend() == db::Backend::PostgreSQL) {
        // Kept before the commit in a file that only the installing account reads.
        QFile file(passwordsFile());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << printed.toStdString();
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(": " + password + "\n"));
        // Qt reports the current user's access in bits of its own beside the owner's, so these are
        // masked out. What is left must be the owner's read and write, with nothing for group or
        // others.
        EXPECT_EQ(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    expectLogsOnAndPosts("admin", password);
    // A second install finds nothing to do.
    EXPECT_EQ(installCommand(&printed), 0) << printed.toStdString();
    EXPECT_TRUE(printed.contains("nothing was missing")) << printed.toStdString();
}

// Shapes that older versions left behind: the maintenance list's cancel date
// kept as text, the stock card's item index on the item alone, a NOT NULL
// column added to existing rows with a default.
TEST_F(SchemaStepsTest, OlderColumnTypesAndIndexesReachTodaysDefinitions)
{
    loadReleased();
    // The index comes back under its old name on other columns, so the upgrade has to compare what
    // an index covers; its name alone would look right.
    conn().execute("DROP INDEX " + conn().dialect().schemaName({}) + ".ix_tbFAStockCard_item");
    conn().execute("CREATE INDEX ix_tbFAStockCard_item ON tbFAStockCard (ItemID)");
    conn().execute("DROP TABLE tbfaAssetMaintenance");
    conn().execute("CREATE TABLE tbfaAssetMaintenance (AMNum VARCHAR(20) NOT NULL, PropNum VARCHAR(100) NOT NULL, "
                   "MaintenanceDate DATE, Remarks TEXT, CANum VARCHAR(50), itemCode VARCHAR(20), itemdesc VARCHAR(255), "
                   "department VARCHAR(20), AcqDate VARCHAR(20), Sequence VARCHAR(1), NumOfDays VARCHAR(3), "
                   "Status VARCHAR(1), CancelledDate VARCHAR(10), PRIMARY KEY (AMNum, PropNum))");
    conn().execute("CREATE INDEX ix_tbfaAssetMaintenance_date ON tbfaAssetMaintenance (MaintenanceDate)");
    conn().execute("CREATE INDEX ix_tbfaAssetMaintenance_status ON tbfaAssetMaintenance (Status)");
    // One date as mm/dd/yyyy, one missing and one already written year first: the conversion must
    // read both forms and leave the missing one missing.
    conn().execute("INSERT INTO tbfaAssetMaintenance (AMNum, PropNum, Status, CancelledDate) VALUES "
                   "('AM1', 'P1', '2', '03/15/2024'), ('AM2', 'P2', '1', NULL), ('AM3', 'P3', '2', '2025-01-31')");
    conn().execute("ALTER TABLE tbFACategory ADD COLUMN Stray INTEGER");
    EXPECT_FALSE(server::schemaDifferences(conn()).isEmpty());

    // A column that no definition has any more: the install names it and keeps it.
    QString printed;
    // The leftover column makes the whole install fail, so the recorded step stays at 0 although
    // the other old shapes could have been converted.
    EXPECT_EQ(installCommand(&printed), 1);
    EXPECT_TRUE(printed.contains("Stray", Qt::CaseInsensitive) && printed.contains("tbFACategory", Qt::CaseInsensitive))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains("stays at step 0")) << printed.toStdString();
    EXPECT_EQ(server::installedSchemaStep(conn()), 0);
    // COUNT(Stray) skips nulls and the column was never filled, hence 0. The point is that the
    // query runs at all, which it could not if the column had been dropped.
    EXPECT_EQ(valueOf("SELECT COUNT(Stray) FROM tbFACategory"), "0");

    // With the column out of the way the same database goes through, so the refused install has
    // left it in a state from which the upgrade can start again.
    conn().execute("ALTER TABLE tbFACategory DROP COLUMN Stray");
    ASSERT_EQ(installCommand(&printed), 0) << printed.toStdString();
    EXPECT_TRUE(server::schemaDifferences(conn()).isEmpty()) << server::schemaDifferences(conn()).join('\n').toStdString();
    EXPECT_EQ(rowsOf("SELECT AMNum, CancelledDate FROM tbfaAssetMaintenance ORDER BY AMNum"),
              QStringList({ "AM1|2024-03-15", "AM2|<null>", "AM3|2025-01-31" }));
    EXPECT_EQ(server::schemaStatus(conn()).state, server::SchemaStatus::Current);
}

// Cancel dates still kept as text that the conversion cannot read are named
// before anything changes, never turned into no date.
TEST_F(SchemaStepsTest, CancelDatesTheUpgradeCannotReadAreNamedAndKept)
{
    loadReleased();
    conn().execute("DROP TABLE tbfaAssetMaintenance");
    conn().execute("CREATE TABLE tbfaAssetMaintenance (AMNum VARCHAR(20) NOT NULL, PropNum VARCHAR(100) NOT NULL, "
                   "MaintenanceDate DATE, Remarks TEXT, CANum VARCHAR(50), itemCode VARCHAR(20), itemdesc VARCHAR(255), "
                   "department VARCHAR(20), AcqDate VARCHAR(20), Sequence VARCHAR(1), NumOfDays VARCHAR(3), "
                   "Status VARCHAR(1), CancelledDate VARCHAR(10), PRIMARY KEY (AMNum, PropNum))");
    conn().execute("CREATE INDEX ix_tbfaAssetMaintenance_date ON tbfaAssetMaintenance (MaintenanceDate)");
    conn().execute("CREATE INDEX ix_tbfaAssetMaintenance_status ON tbfaAssetMaintenance (Status)");
    // AM1 can be converted. AM4 lacks the leading zeros, AM5 has the right form but names a day
    // that February does not have, and AM6 is no date at all.
    conn().execute("INSERT INTO tbfaAssetMaintenance (AMNum, PropNum, Status, CancelledDate) VALUES "
                   "('AM1', 'P1', '2', '03/15/2024'), ('AM4', 'P4', '2', '3/4/2024'), ('AM5', 'P5', '2', '02/30/2024'), "
                   "('AM6', 'P6', '2', 'yesterday')");
    QString printed;
    EXPECT_EQ(installCommand(&printed), 1);
    for (const char* part : { "Maintenance AM4, asset P4: the cancel date \"3/4/2024\" is no mm/dd/yyyy date",
                              "Maintenance AM5, asset P5: the cancel date \"02/30/2024\"", "\"yesterday\"",
                              "written again as mm/dd/yyyy", "Nothing was changed" })
        EXPECT_TRUE(printed.contains(QString::fromLatin1(part))) << part << "\n" << printed.toStdString();
    // The list names the rows to be mended and no others.
    EXPECT_FALSE(printed.contains("AM1")) << printed.toStdString();
    // AM1 too is still text: a single unreadable date holds back the conversion of the readable
    // ones.
    EXPECT_EQ(rowsOf("SELECT AMNum, CancelledDate FROM tbfaAssetMaintenance ORDER BY AMNum"),
              QStringList({ "AM1|03/15/2024", "AM4|3/4/2024", "AM5|02/30/2024", "AM6|yesterday" }));

    // The month comes first, so '03/04/2024' has to become 2024-03-04, the fourth of March.
    conn().execute("UPDATE tbfaAssetMaintenance SET CancelledDate = '03/04/2024' WHERE AMNum = 'AM4'");
    conn().execute("UPDATE tbfaAssetMaintenance SET CancelledDate = NULL WHERE AMNum IN ('AM5', 'AM6')");
    ASSERT_EQ(installCommand(&printed), 0) << printed.toStdString();
    EXPECT_EQ(rowsOf("SELECT AMNum, CancelledDate FROM tbfaAssetMaintenance ORDER BY AMNum"),
              QStringList({ "AM1|2024-03-15", "AM4|2024-03-04", "AM5|<null>", "AM6|<null>" }));
    EXPECT_TRUE(server::schemaDifferences(conn()).isEmpty()) << server::schemaDifferences(conn()).join('\n').toStdString();
}

// A database of the first version that kept steps gets the later ones.
TEST_F(SchemaStepsTest, ADatabaseAtStepOneGetsTheLaterSteps)
{
    // Here the test starts from today's tables, so the older state is imitated: the recorded step
    // is set back and the one column that step 2 changes is given its former type.
    conn().execute("UPDATE tbSchemaVersion SET SchemaStep = 1, SchemaVersion = 'earlier'");
    // Step 2: the repair list's order posting date was a date.
    conn().execute("ALTER TABLE tbFAAssetRepair DROP COLUMN post_podate");
    conn().execute("ALTER TABLE tbFAAssetRepair ADD COLUMN post_podate DATE");
    conn().execute("INSERT INTO tbFAAssetRepair (Serial, post_podate) VALUES ('S1', '2024-03-15')");
    QString printed;
    ASSERT_EQ(installCommand(&printed), 0) << printed.toStdString();
    // Steps above the recorded number run and those up to it do not: at step 1 the output has step
    // 2 but no step 1.
    EXPECT_TRUE(printed.contains("Upgrade step 2: the repair list")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("Upgrade step 1:")) << printed.toStdString();
    EXPECT_TRUE(server::schemaDifferences(conn()).isEmpty()) << server::schemaDifferences(conn()).join('\n').toStdString();
    // A date without a time becomes midnight of the same day, 2024-03-15 00:00.
    EXPECT_EQ(conn().query("SELECT post_podate FROM tbFAAssetRepair WHERE Serial = 'S1'").field("post_podate").toDateTime(),
              QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
}

// Major codes stored short ("7") before codes were padded: the upgrade pads
// them in the categories, the account links, the item master and the
// register together, so every row still joins its category.
TEST_F(SchemaStepsTest, ShortMajorCodesArePaddedInEveryTableTogether)
{
    conn().execute("UPDATE tbSchemaVersion SET SchemaStep = 2, SchemaVersion = 'earlier'");
    // Code '7' stands in all four tables. Category '00012' is already padded while its item says
    // '12', so these two join only after the upgrade. 'X9' is no number and must stay as it is.
    for (const char* sql : {
             "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES ('7', 'LABORATORY', 1, '101')",
             "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES ('00012', 'DENTAL', 1, '101')",
             "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES ('X9', 'OTHERS', 1, '101')",
             "INSERT INTO tbFAAccountMajorCategory (FK, RefDef, AccountCode, MajorCode, Active) VALUES ('1017', '1017', '101', '7', 1)",
             "INSERT INTO tbFAMaster (ItemCode, Item, MajorCode, Active) VALUES ('500', 'CENTRIFUGE', '7', 1)",
             "INSERT INTO tbFAMaster (ItemCode, Item, MajorCode, Active) VALUES ('501', 'DENTAL CHAIR', '12', 1)",
             "INSERT INTO tbFAMaster (ItemCode, Item, MajorCode, Active) VALUES ('502', 'SHELF', 'X9', 1)",
             "INSERT INTO tbFAAssetManager (RecordNumber, ItemID, Quantity, Cancelled, Posted, PropNum, MajorCategory) "
             "VALUES ('1', '500', 1, 0, 1, 'P-7', '7')",
         })
        conn().execute(sql);
    QString printed;
    ASSERT_EQ(installCommand(&printed), 0) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Upgrade step 4: major category codes")) << printed.toStdString();
    EXPECT_TRUE(server::schemaDifferences(conn()).isEmpty());
    // Ordered by name, DENTAL, LABORATORY, OTHERS, and not by code; so 00012 comes before 00007.
    EXPECT_EQ(rowsOf("SELECT MajorCode FROM tbFAMajorCategory WHERE Account = '101' ORDER BY Major"),
              (QStringList{ "00012", "00007", "X9" }));
    // The join needs the same code in all four tables: had one of them kept '7', the row would be
    // missing. DENTAL has neither an asset nor an account link and so does not appear.
    EXPECT_EQ(rowsOf("SELECT c.Major, m.Item, a.PropNum, l.AccountCode FROM tbFAMajorCategory c "
                     "JOIN tbFAMaster m ON m.MajorCode = c.MajorCode JOIN tbFAAssetManager a ON a.MajorCategory = c.MajorCode "
                     "JOIN tbFAAccountMajorCategory l ON l.MajorCode = c.MajorCode"),
              QStringList{ "LABORATORY|CENTRIFUGE|P-7|101" });
    EXPECT_EQ(rowsOf("SELECT ItemCode, MajorCode FROM tbFAMaster WHERE ItemCode IN ('501', '502') ORDER BY ItemCode"),
              (QStringList{ "501|00012", "502|X9" }));
}

// Two categories, or two links of one account, whose codes are one number
// written two ways cannot be merged by the upgrade: it names them and changes
// nothing.
TEST_F(SchemaStepsTest, MajorCodesThatCannotBeMergedAreNamedAndNothingIsChanged)
{
    conn().execute("UPDATE tbSchemaVersion SET SchemaStep = 2, SchemaVersion = 'earlier'");
    // Padded to five digits, '7' and '00007' would both be 00007, and '12' and '012' would both be
    // 00012 under account 101. The item is there to show that a table without a conflict is left
    // alone as well.
    for (const char* sql : {
             "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES ('7', 'LABORATORY', 1, '101')",
             "INSERT INTO tbFAMajorCategory (MajorCode, Major, Active, Account) VALUES ('00007', 'LAB SPARES', 1, '101')",
             "INSERT INTO tbFAAccountMajorCategory (FK, RefDef, AccountCode, MajorCode, Active) VALUES ('a', 'a', '101', '12', 1)",
             "INSERT INTO tbFAAccountMajorCategory (FK, RefDef, AccountCode, MajorCode, Active) VALUES ('b', 'b', '101', '012', 1)",
             "INSERT INTO tbFAMaster (ItemCode, Item, MajorCode, Active) VALUES ('500', 'CENTRIFUGE', '7', 1)",
         })
        conn().execute(sql);
    QString printed;
    EXPECT_EQ(installCommand(&printed), 1);
    for (const char* part : { "Major category 00007: \"00007\" (LAB SPARES), \"7\" (LABORATORY)",
                              "Account link 101 / 00012: major codes \"012\", \"12\"", "one code written two ways",
                              "Nothing was changed" })
        EXPECT_TRUE(printed.contains(QString::fromLatin1(part))) << part << "\n" << printed.toStdString();
    EXPECT_EQ(rowsOf("SELECT MajorCode FROM tbFAMajorCategory ORDER BY MajorCode"), (QStringList{ "00007", "7" }));
    EXPECT_EQ(valueOf("SELECT MajorCode FROM tbFAMaster WHERE ItemCode = '500'"), "7");
    // Still the step set above: none of the later steps is recorded, not even one that these codes
    // do not concern.
    EXPECT_EQ(server::installedSchemaStep(conn()), 2);
}

// The register's unique index on the property number cannot be built over a number given twice,
// and the upgrade cannot know which asset should keep it. So it must list the records and stop.
TEST_F(SchemaStepsTest, DuplicatedPropertyNumbersAreNamedAndNothingIsChanged)
{
    loadReleased();
    // A register from before the unique index, with one number given twice.
    conn().execute("DROP INDEX " + conn().dialect().schemaName({}) + ".ux_tbFAAssetManager_propnum");
    conn().execute("UPDATE tbFAMaster SET Item = 'OFFICE CHAIR' WHERE ItemCode = 'ITE0005'");
    // Both records get the same number and the same item, so the list has to tell them apart by
    // record number and date.
    conn().execute("UPDATE tbFAAssetManager SET PropNum = 'PN-2019-0005', ItemID = 'ITE0005' WHERE RecordNumber IN ('REC0005', 'REC0009')");
    const QMap<QString, QString> before = rowCounts();

    QString printed;
    EXPECT_EQ(installCommand(&printed), 1);
    for (const char* part : { "PN-2019-0005", "REC0005", "REC0009", "OFFICE CHAIR", "01/06/2019", "01/10/2019", "Nothing was changed",
                              "property number of its own" })
        EXPECT_TRUE(printed.contains(QString::fromLatin1(part))) << part << "\n" << printed.toStdString();
    EXPECT_EQ(server::schemaStatus(conn()).installed, "447c80c1a91f");
    EXPECT_EQ(rowCounts(), before);
    // The condition is false for every row, so the query returns the columns alone. That
    // SchemaStep is not among them shows that even the version table was not altered.
    EXPECT_FALSE(conn().query("SELECT * FROM tbSchemaVersion WHERE 1 = 0").hasField("SchemaStep"));

    if (backend() == db::Backend::SQLite) {
        // The embedded database: the log-on shows the list and goes on, so
        // that the administrator can mend the register.
        ui::seam::clearMessages();
        // On the embedded database the log-on attempts the upgrade itself, without the command.
        // With the number still given twice it must show one message and still connect.
        logon::clsCurrentUser user;
        ASSERT_NO_THROW(user.connect(database().profile()));
        ASSERT_EQ(ui::seam::messageTexts().size(), 1);
        EXPECT_TRUE(ui::seam::messageTexts().front().contains("REC0009"));
        user.disconnect();
    }

    conn().execute("UPDATE tbFAAssetManager SET PropNum = 'PN-2019-0009' WHERE RecordNumber = 'REC0009'");
    // Once the number is mended, the next log-on completes the upgrade on the embedded database
    // without a message; on the server the command has to be run again.
    if (backend() == db::Backend::SQLite) {
        ui::seam::clearMessages();
        logon::clsCurrentUser user;
        ASSERT_NO_THROW(user.connect(database().profile()));
        EXPECT_TRUE(ui::seam::messageTexts().isEmpty());
        user.disconnect();
    } else {
        ASSERT_EQ(installCommand(&printed), 0) << printed.toStdString();
    }
    EXPECT_EQ(server::schemaStatus(conn()).state, server::SchemaStatus::Current);
    EXPECT_TRUE(server::schemaDifferences(conn()).isEmpty());
    // On the embedded database `printed` still holds the text of the refused install. That does no
    // harm, as passwordAfterUpgrade() returns the old password there without reading it.
    expectLogsOnAndPosts("admin", passwordAfterUpgrade(printed, "admin", "fixture-admin-1"));
}

// Two administrators upgrading at once: each step is applied once, and both
// leave the database at the program's version.
TEST_F(SchemaStepsTest, TwoInstallsAtOnceApplyEachStepOnce)
{
    // How the two installs overlap differs from run to run, so the race is tried three times, each
    // time from the released version.
    for (int round = 0; round < 3; ++round) {
        loadReleased();
        QMap<QString, QString> before = rowCounts();
        // Each install works on a connection of its own. This one is opened after loadReleased()
        // has replaced the database and closes at the end of the round, before the next
        // replacement.
        auto other = database().openAnother();
        // Holds whichever thread arrives first until the other is there, so that both installs
        // start together.
        std::barrier start(2);
        server::InstallReport firstReport, secondReport;
        QString firstError, secondError;
        std::thread second([&] {
            start.arrive_and_wait();
            // The error is caught inside the thread, because an exception that left the thread's
            // function would end the whole program. It is kept as text and checked after the join.
            try {
                secondReport = server::installSchema(*other);
            } catch (const db::DbError& e) {
                secondError = e.message();
            }
        });
        start.arrive_and_wait();
        try {
            firstReport = server::installSchema(conn());
        } catch (const db::DbError& e) {
            firstError = e.message();
        }
        // The second report and error may be read only from here on; before the join the other
        // thread could still be writing them.
        second.join();
        EXPECT_EQ(firstError.toStdString(), "");
        EXPECT_EQ(secondError.toStdString(), "");
        // Each step once: the steps' numbers may leave gaps, so the two
        // reports together name each number once, the last the latest.
        QStringList applied = firstReport.stepsApplied + secondReport.stepsApplied;
        QList<int> numbers;
        // A line of the report begins with the step's number and a colon, so the part before the
        // first colon is the number.
        for (const QString& line : applied)
            numbers << line.section(':', 0, 0).toInt();
        std::sort(numbers.begin(), numbers.end());
        // After sorting, a step applied twice stands next to itself: 1, 2, 4 passes and 1, 2, 2, 4
        // does not. How the steps are divided between the two installs does not matter.
        EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()) << applied.join('|').toStdString();
        // value(0) gives 0 for an empty list, so two reports without any step fail here and do not
        // read past the end.
        EXPECT_EQ(numbers.value(0), 1);
        EXPECT_EQ(numbers.isEmpty() ? 0 : numbers.last(), server::latestSchemaStep());
        EXPECT_EQ(server::schemaStatus(conn()).state, server::SchemaStatus::Current);
        EXPECT_TRUE(server::schemaDifferences(*other).isEmpty());
        QMap<QString, QString> after = rowCounts();
        if (backend() == db::Backend::PostgreSQL) { // the server counts no failed log-ons, and marks the new logins
            after.remove("password.tblogonfailures");
            before.remove("password.tblogonfailures");
            after.remove("password.tblogonpasswordchange");
        }
        EXPECT_EQ(after, before);
    }
}

TEST_F(SchemaStepsTest, AStepThatFailsHalfwayLeavesTheDatabaseAtTheStepBefore)
{
    const int latest = server::latestSchemaStep();
    // The first two statements succeed and the third names a table that does not exist. The step
    // therefore fails with a new table and changed rows already behind it.
    server::registerSchemaStep({ latest + 1, "a probe", {}, {}, [](server::SchemaStepContext& s) {
                                    s.exec("CREATE TABLE tbStepProbe (Code VARCHAR(10) NOT NULL PRIMARY KEY)");
                                    s.exec("UPDATE tbFACategory SET Category = 'CHANGED'");
                                    s.exec("INSERT INTO tbNoSuchTable (Code) VALUES ('A')");
                                } });
    EXPECT_EQ(server::schemaStatus(conn()).state, server::SchemaStatus::Outdated);
    try {
        server::installSchema(conn());
        ADD_FAILURE() << "the failing step was recorded";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("stays at step %1").arg(latest))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("a probe"));
    }
    // The number, the new table and the changed rows must all be gone together, so the step's
    // statements and its record have to share one transaction.
    EXPECT_EQ(server::installedSchemaStep(conn()), latest);
    EXPECT_FALSE(conn().objectExists("tbStepProbe"));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFACategory WHERE Category = 'CHANGED'"), "0");

    // A step that leaves something the definition does not have is not recorded as done.
    server::unregisterSchemaStep(latest + 1);
    // The second probe takes the same number, which is why the first is unregistered before it.
    // Its statement succeeds; it is the comparison with the definitions afterwards that has to
    // object.
    server::registerSchemaStep({ latest + 1, "a probe", {}, {}, [](server::SchemaStepContext& s) {
                                    s.exec("CREATE INDEX ix_tbFACategory_probe ON tbFACategory (Category)");
                                } });
    try {
        server::installSchema(conn());
        ADD_FAILURE() << "the index that no definition has went unnoticed";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains("ix_tbfacategory_probe")) << e.message().toStdString();
    }
    EXPECT_EQ(server::schemaStatus(conn()).state, server::SchemaStatus::Outdated);
    server::unregisterSchemaStep(latest + 1);
    // The step's number has been kept, since its statement succeeded, while the state above still
    // says Outdated. With the probe unregistered, the database is now one step ahead of the
    // program.
    EXPECT_EQ(server::installedSchemaStep(conn()), latest + 1);

    // A program that does not know the database's last step changes nothing.
    const server::SchemaStatus st = server::schemaStatus(conn());
    EXPECT_TRUE(st.message().contains("later version of the program")) << st.message().toStdString();
    // The index is dropped first, so that the refusal below comes from the unknown step and not
    // from a difference in the catalogue.
    conn().execute("DROP INDEX " + conn().dialect().schemaName({}) + ".ix_tbFACategory_probe");
    EXPECT_THROW(server::installSchema(conn()), db::DbError);
    // The mark of the unfinished upgrade is still there: the refused install has not written its
    // own version over it.
    EXPECT_TRUE(conn().query("SELECT * FROM tbSchemaVersion").field("SchemaVersion").text().endsWith("(upgrade unfinished)"));
}

} // namespace
