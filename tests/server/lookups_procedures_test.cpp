/*
 * Checks which rows the look-up procedures return for a given text, and in which order. Each test
 * starts from the same seeded rows, calls a procedure through call(), which flattens every row to
 * text such as "1|RADIOLOGY", and compares the whole list. An extra row, a missing row or a
 * changed order therefore fails a case. Most cases sit in tables, and the trace set before each of
 * those calls names the procedure or mode and the text that failed.
 */
#include "support/db_fixture.h"
#include "support/lookup_data.h"

using testsupport::DbTest;

namespace {

class LookupProceduresTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because the seeding already uses conn().
        DbTest::SetUp();
        testsupport::seedLookupData(conn());
    }
    // Named columns of every row a procedure returns, "|"-joined, NULL as "".
    QStringList call(const QString& proc, const QVariantList& args, const QStringList& columns)
    {
        // Columns are read by name, so a case names just the ones it checks. NULL and empty text
        // look the same in the result, so these cases cannot tell one from the other.
        db::Recordset rs = conn().callProcedure(proc, args);
        QStringList out;
        while (!rs.eof()) {
            QStringList cells;
            for (const QString& c : columns)
                cells << rs.field(c).text();
            out << cells.join('|');
            rs.moveNext();
        }
        return out;
    }
};

struct ListCase {
    const char* text;
    QStringList rows;
};

// The common rule of the look-up procedures: every row for an empty text, a
// code finds its row alone, other text the rows whose name starts with it;
// special characters are literal.
TEST_F(LookupProceduresTest, EachKindMatchesTheSameWay)
{
    struct Kind {
        const char* proc;
        // A plain function pointer, so a lambda given here must capture nothing. It lets a
        // procedure with more arguments, such as spFA_LoadFAUser, share the loop with those that
        // take the text alone.
        QVariantList (*args)(const char*);
        QStringList columns;
        std::vector<ListCase> cases;
    };
    const auto one = [](const char* t) { return QVariantList{ QString::fromUtf8(t) }; };
    // Rows come in order of name: 2|PHARMACY stands before 1|RADIOLOGY, and account 109, which has
    // no name, comes first. Accounts also match by the start of their code: 106 is a whole code
    // and gives one row, while 10 is none and gives all four. BOX finds the unit with that code
    // although its name is CARTON.
    const Kind kinds[] = {
        { "spFA_SearchDepartment", one, { "Code", "Description" },
          { { "", { "2|PHARMACY", "1|RADIOLOGY" } },
            { "1", { "1|RADIOLOGY" } },
            { " 1 ", { "1|RADIOLOGY" } },
            { "rad", { "1|RADIOLOGY" } },
            { "X", {} },
            { "%", {} },
            { "'", {} },
            { "1; DELETE FROM tbFAParentDepartment", {} } } },
        { "spFA_SearchAccount", one, { "AccountCode", "Account" },
          { { "", { "109|", "107|IT EQUIPMENT", "108|LAND", "106|OFFICE EQUIPMENT" } },
            { "106", { "106|OFFICE EQUIPMENT" } },
            { "10", { "109|", "107|IT EQUIPMENT", "108|LAND", "106|OFFICE EQUIPMENT" } },
            { "OFF", { "106|OFFICE EQUIPMENT" } },
            { "_", {} } } },
        { "spFA_SearchUOM", one, { "UnitofMeasureID", "UnitofMeasure" },
          { { "BOX", { "BOX|CARTON" } },
            { "P", { "3|PER BOX", "1|PIECE" } },
            { "B%", {} } } },
        { "spFA_SearchSupplier", one, { "supplierID", "supplierName", "Status" },
          { { "ACME", { "2|ACME SUPPLY|", "1|ACME TRADING|1" } },
            { "2", { "2|ACME SUPPLY|" } },
            { "ACME'", {} } } },
        { "spFA_SearchBudget", one, { "BudgetClassID", "BudgetClass" },
          { { "CAPITAL", { "2|CAPITAL GRANT", "1|CAPITAL OUTLAY" } }, { "1", { "1|CAPITAL OUTLAY" } } } },
        { "spFA_SearchMasterItem_Accessory", one, { "itemCode", "item" },
          { { "", { "10|LAPTOP", "9|OFFICE CHAIR" } }, { "OLD", {} } } },
        { "spFA_SearchMasterDepartment_Accessory", one, { "DepartmentID", "department" },
          { { "PH", { "2|PHARMACY" } } } },
        { "spFA_LoadFAUser", [](const char* t) { return QVariantList{ "2", QString::fromUtf8(t) }; },
          { "User ID", "User Name" },
          { { "", { "E1|CRUZ, ANA B", "E4|SANTOS, DINA" } }, { "SAN", { "E4|SANTOS, DINA" } }, { "E3", {} } } },
    };
    for (const Kind& k : kinds) {
        for (const ListCase& c : k.cases) {
            SCOPED_TRACE(std::string(k.proc) + " '" + c.text + "'");
            EXPECT_EQ(call(k.proc, k.args(c.text), k.columns), c.rows);
        }
    }
    // One of the texts above carries a DELETE of this table. Both departments must still be there,
    // which shows the text was compared and not run.
    EXPECT_EQ(testsupport::rowCount(conn(), "tbFAParentDepartment"), 2);
    // The first argument limits the users as well: with 2 an empty text lists two of them in the
    // table above, with 9 it lists none.
    EXPECT_TRUE(call("spFA_LoadFAUser", { "9", "" }, { "User ID" }).isEmpty());
}

// The second argument picks the source, 1 for the master and 0 for the store. The third narrows
// the master's list to one item code and the fourth to one account.
TEST_F(LookupProceduresTest, ItemSearchOfTheMasterAndOfTheStore)
{
    const QStringList cols{ "ItemID", "ItemName", "itemdesc", "AccountCode", "Account", "UnitofMeasureID",
                            "UnitofMeasure", "itemstatus", "Major", "MajorCode" };
    // Items with gaps stay in the list: 10 has unit 99, which has no name, and 11 has status 0 and
    // no account, unit or category. Dropping such rows would hide items that exist.
    EXPECT_EQ(call("spFA_SearchItem", { "", "1", "", "" }, cols),
              QStringList({ "10|LAPTOP||107|IT EQUIPMENT|99||1|COMPUTERS|00002",
                            "9|OFFICE CHAIR|ERGONOMIC|106|OFFICE EQUIPMENT|1|PIECE|1|FURNITURE|00001",
                            "11|OLD DESK||||||0||" }));
    EXPECT_EQ(call("spFA_SearchItem", { "", "1", "", "106" }, { "ItemID" }), QStringList({ "9" }));
    EXPECT_EQ(call("spFA_SearchItem", { "O", "1", "", "" }, { "ItemID" }), QStringList({ "9", "11" }));
    EXPECT_EQ(call("spFA_SearchItem", { "", "1", "10", "" }, { "ItemID" }), QStringList({ "10" }));
    EXPECT_EQ(call("spFA_SearchItem", { "9", "1", "", "" }, { "ItemID" }), QStringList({ "9" }));
    // The store answers under the same column names as the master, so one reader serves both. The
    // category columns are empty for this item.
    EXPECT_EQ(call("spFA_SearchItem", { "", "0" }, cols),
              QStringList({ "S1|GLOVES|LATEX|106|OFFICE EQUIPMENT|BX|STORE BOX|1||" }));
    EXPECT_EQ(call("spFA_SearchItem", { "GL", "0" }, { "ItemID" }), QStringList({ "S1" }));
    EXPECT_TRUE(call("spFA_SearchItem", { "%", "0" }, { "ItemID" }).isEmpty());
}

// The modes of the major-category procedure: the list "7", the account links
// "6" and "4", and the look-ups of an account's categories "5", "2", "3".
TEST_F(LookupProceduresTest, MajorCategoryModes)
{
    const QStringList cols{ "AccountCode", "Account", "MajorCode", "Major", "Active", "FK", "RefDef" };
    const QString proc = QStringLiteral("spFA_SearchBuildAccountMajorCategory");
    struct Case {
        const char* mode;
        const char* account;
        const char* text;
        QStringList majors; // MajorCode|RefDef of each row
    };
    // RefDef is the account followed by the category: 106 and 00001 give 10600001. Modes 4 and 6
    // list 00012 once under each of its two accounts, while 7 and 5 list it once, as plain 00012,
    // when no account is given. Category text is also compared as a number, so 12 finds 00012, and
    // a number too large must give no rows instead of an error.
    const Case cases[] = {
        { "7", "", "", { "00001|10600001", "00002|10700002", "00012|00012", "40000|40000" } },
        { "7", "", "FUR", { "00001|10600001" } },
        { "7", "", "12", { "00012|00012" } },
        { "7", "106", "", { "00001|10600001" } },
        { "4", "", "", { "00001|10600001", "00012|10600012", "00002|10700002", "00012|10700012" } },
        { "6", "", "", { "00001|10600001", "00012|10600012", "00002|10700002", "00012|10700012" } },
        { "6", "107", "", { "00002|10700002", "00012|10700012" } },
        { "6", "10", "", { "00001|10600001", "00012|10600012", "00002|10700002", "00012|10700012" } },
        { "6", "", "12", { "00012|10600012", "00012|10700012" } },
        { "6", "107", "PRI", { "00012|10700012" } },
        { "5", "", "", { "00001|10600001", "00002|10700002", "00012|00012", "40000|40000" } },
        { "5", "", "1", { "00001|10600001" } },
        { "5", "", "00001", { "00001|10600001" } },
        { "5", "", "40000", { "40000|40000" } },        // beyond 16 bits, found
        { "5", "", "99999999999999999999", {} },        // beyond 64 bits, nothing
        { "5", "", "2147483648", {} },
        { "5", "106", "", { "00001|10600001" } },       // the inactive link to 00012 does not count
        { "3", "107", "", { "00002|10700002", "00012|10700012" } },
        { "2", "107", "COMP", { "00002|10700002" } },
        { "2", "", "%", {} },
        { "5", "'", "'", {} },
        { "9", "", "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.mode + " '" + c.account + "' '" + c.text + "'");
        EXPECT_EQ(call(proc, { c.mode, c.account, c.text }, { "MajorCode", "RefDef" }), c.majors);
    }
    // In mode 7 FK and RefDef differ, 0010600001 against 10600001. In mode 6 both hold the same
    // value, as the next check shows.
    EXPECT_EQ(call(proc, { "7", "", "00001" }, cols),
              QStringList({ "106|OFFICE EQUIPMENT|00001|FURNITURE|1|0010600001|10600001" }));
    EXPECT_EQ(call(proc, { "6", "107", "00002" }, cols),
              QStringList({ "107|IT EQUIPMENT|00002|COMPUTERS|1|10700002|10700002" }));
    // An unknown mode gives no rows but still all seven columns, so code that reads the result by
    // column name meets the usual shape.
    EXPECT_EQ(conn().callProcedure(proc, { "9", "", "" }).fieldCount(), cols.size());
}

} // namespace
