// The engine's catalogue read alike on both engines, and a table brought to
// another definition with its rows: a constraint more, a column's type, an
// index over other columns.
#include "db/catalogue.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "support/db_fixture.h"

namespace {

class CatalogueTest : public testsupport::DbTest {};

TEST_F(CatalogueTest, ATableReachesItsDefinitionWithItsRowsOrTheRowsInTheWayAreNamed)
{
    // The definition to reach: a check on the code's length, the date as a date, an index over two columns.
    conn().execute("CREATE TABLE tbProbe (Code VARCHAR(10) NOT NULL PRIMARY KEY, Qty INTEGER DEFAULT 0, Since DATE, "
                   "Label VARCHAR(5) NOT NULL, CHECK (LENGTH(Code) <= 4))");
    conn().execute("CREATE INDEX ix_tbProbe_qty ON tbProbe (Qty, Code)");
    const db::Catalogue target = db::readCatalogue(conn());
    ASSERT_TRUE(target.table("tbProbe"));
    EXPECT_EQ(target.table("tbProbe")->column("Qty")->defaultValue, "0");

    // The database as an older version left it.
    conn().execute("DROP TABLE tbProbe");
    conn().execute("CREATE TABLE tbProbe (Code VARCHAR(10) NOT NULL PRIMARY KEY, Qty INTEGER, Since VARCHAR(10))");
    conn().execute("CREATE INDEX ix_tbProbe_qty ON tbProbe (Qty)");
    conn().execute("INSERT INTO tbProbe (Code, Qty, Since) VALUES ('A1', 3, '03/15/2024'), ('TOOLONG', 4, NULL), ('B''2', NULL, '2025-01-31')");
    const QStringList differences = db::catalogueDifferences(target, db::readCatalogue(conn()));
    auto mentions = [&differences](const QString& text) {
        return std::any_of(differences.cbegin(), differences.cend(), [&text](const QString& d) { return d.contains(text); });
    };
    EXPECT_TRUE(mentions("tbprobe.since is of type")) << differences.join('\n').toStdString();
    EXPECT_TRUE(mentions("tbprobe.qty has the default none")) << differences.join('\n').toStdString();
    EXPECT_TRUE(mentions("lacks the constraint")) << differences.join('\n').toStdString();
    EXPECT_TRUE(mentions("The index ix_tbprobe_qty is")) << differences.join('\n').toStdString();
    EXPECT_TRUE(mentions("The column tbprobe.label is missing.")) << differences.join('\n').toStdString();

    EXPECT_EQ(db::rowsBreakingNewChecks(conn(), target), QStringList{ "tbprobe row code = 'TOOLONG' breaks check (LENGTH(Code) <= 4)" }
                  .replaceInStrings("LENGTH(Code) <= 4", backend() == db::Backend::SQLite ? "LENGTH(Code) <= 4"
                                                                                         : "(length((code)::text) <= 4)"));
    conn().execute("UPDATE tbProbe SET Code = 'T1' WHERE Code = 'TOOLONG'");
    EXPECT_TRUE(db::rowsBreakingNewChecks(conn(), target).isEmpty());

    {
        db::Transaction t(conn());
        db::rebuildTable(conn(), target, "tbProbe", { { "Since", conn().dialect().dateFromText("Since") } });
        t.commit();
    }
    const QStringList left = db::catalogueDifferences(target, db::readCatalogue(conn()));
    EXPECT_TRUE(left.isEmpty()) << left.join('\n').toStdString();
    EXPECT_EQ(rowsOf("SELECT Code, Qty, Since, Label FROM tbProbe ORDER BY Code"),
              QStringList({ "A1|3|2024-03-15|", "B'2|<null>|2025-01-31|", "T1|4|<null>|" }));
    // The check holds now.
    EXPECT_THROW(conn().execute("INSERT INTO tbProbe (Code) VALUES ('LONGER')"), db::DbError);

    // A column the definition does not have is not dropped unasked.
    conn().execute("ALTER TABLE tbProbe ADD COLUMN Extra VARCHAR(5)");
    db::Transaction t(conn());
    try {
        db::rebuildTable(conn(), target, "tbProbe");
        ADD_FAILURE() << "a column was dropped unasked";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.message().contains("extra", Qt::CaseInsensitive)) << e.message().toStdString();
    }
}

} // namespace
