/*
 * Runs the look-ups of clsAssetManager against a seeded database. Search functions answer whether
 * the key was found and leave the code and name in members of the object; value functions return
 * their result, with a fixed answer for a missing row, and some also keep it in Life or
 * Depreciation. Those members last until a later call overwrites them, so the tests read them
 * straight after the call and often preset them with a marker, to tell an emptied member from an
 * untouched one. The last tests cover the next free item code and property number, derived from
 * the highest one stored.
 */
#include "db/dberror.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "support/db_fixture.h"
#include "support/lookup_data.h"
#include "ui/seam.h"
#include "ui/vb.h"

#include <functional>

using testsupport::DbTest;

namespace {

class AssetManagerLookupsTest : public DbTest {
protected:
    // The expected codes, names and lives in the tests below are those of this seed, so changing a
    // seeded row means changing them too.
    void SetUp() override
    {
        DbTest::SetUp();
        testsupport::seedLookupData(conn());
    }
    // Every table a look-up reads, with its row count, to prove nothing changed.
    QStringList tableCounts()
    {
        // Each entry joins the table's name to its count, so a failed comparison shows which table
        // gained or lost rows.
        QStringList out;
        for (const char* t : { "tbFAMaster", "tbFACategory", "tbFAMajorCategory", "tbFAUnitOfMeasure", "tbFAAssetManager",
                               "tbFASupplier", "tbFAParentDepartment", "tbFADepartment", "tbHREmployee",
                               "Inventory.tbInvMaster" })
            out << QStringLiteral("%1=%2").arg(t).arg(testsupport::rowCount(conn(), t));
        return out;
    }
};

// Needs no fixture: a new object has its empty results before any look-up has run.
TEST(AssetManagerResults, ANewInstanceIsEmptyAndTheSharedStoragesAgree)
{
    clsAssetManager am;
    EXPECT_EQ(am.Code, "");
    EXPECT_EQ(am.Description, "");
    EXPECT_EQ(am.Description2(), "");
    EXPECT_EQ(am.Depreciation, 0);
    EXPECT_EQ(am.Life, 0);
    EXPECT_FALSE(am.Found);
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(am.ResultCode(n), "");
    // Set through one name and read through another: both must reach the same stored text.
    am.setDescriptio2n("ACCOUNT NAME");
    EXPECT_EQ(am.Description2(), "ACCOUNT NAME");
    // Code2 and ResultCode2 are two names for one value, so a look-up that fills the one replaces
    // the other.
    am.setCode2("106");
    EXPECT_EQ(am.ResultCode2(), "106");
    EXPECT_EQ(am.Code2(), "106");
}

struct SearchCase {
    const char* name;
    // Wraps functions with different parameter lists in one shape, so that a single table can
    // drive them.
    std::function<bool(clsAssetManager&, const QString&)> call;
    QString key;
    // Tells whether the row of the key exists, not whether it has a name: a found row may still
    // give an empty code or description.
    bool found;
    QString code;
    QString description;
};

// The search functions: found (code and name), not found and blank keys
// (both emptied), keys trimmed, NULL names read as empty text.
TEST_F(AssetManagerLookupsTest, SearchFunctionsFillCodeAndDescriptionOrEmptyThem)
{
    using AM = clsAssetManager;
    const auto deptByEmp = [](AM& a, const QString& k) { return a.SearchDept_byEmp(k); };
    const auto posByEmp = [](AM& a, const QString& k) { return a.SearchPos_byEmp(k); };
    // The second argument must not affect the result; the variant below leaves it out and expects
    // the same department.
    const auto dept = [](AM& a, const QString& k) { return a.SearchDept_byDeptID(k, QStringLiteral("whatever")); };
    const auto deptNoSetting = [](AM& a, const QString& k) { return a.SearchDept_byDeptID(k); };
    const auto sect = [](AM& a, const QString& k) { return a.SearchSect_bySectID(k); };
    const auto account = [](AM& a, const QString& k) { return a.SearchAccount(k); };
    const auto major = [](AM& a, const QString& k) { return a.SearchMajorCategory(k); };
    const auto supplier = [](AM& a, const QString& k) { return a.SearchSupplier(k, QStringLiteral("x")); };
    const auto uomByItem = [](AM& a, const QString& k) { return a.SearchUOMbyItem(k); };
    const auto passUser = [](AM& a, const QString& k) { return a.SearchPassUser(k); };
    // The flag chooses the master that is searched: false the program's own items, true the
    // store's. Code 9 is therefore found by the first and not by the second.
    const auto item = [](AM& a, const QString& k) { return a.SearchItem(k, false); };
    const auto storeItem = [](AM& a, const QString& k) { return a.SearchItem(k, true); };

    // Some found rows are incomplete. Employee E2 exists without a department, so the answer is
    // true with both texts empty; item 10 points to unit 99, which has no row, so the code 99
    // stays and the name is empty. CARL SANTOS has no middle name, and the blank that would
    // precede it remains at the end of the name.
    const SearchCase cases[] = {
        { "department of an employee", deptByEmp, " E1 ", true, "1", "RADIOLOGY" },
        { "employee without a department", deptByEmp, "E2", true, "", "" },
        { "department of an unknown employee", deptByEmp, "E9", false, "", "" },
        { "position of an employee", posByEmp, "E1", true, "P1", "HEAD NURSE" },
        { "position of an unknown employee", posByEmp, "E9", false, "", "" },
        { "department whatever the setting", dept, "1", true, "1", "RADIOLOGY" },
        { "department without the setting", deptNoSetting, "1", true, "1", "RADIOLOGY" },
        { "inactive department keeps its name", dept, "2", true, "2", "PHARMACY" },
        { "unknown department", dept, "3", false, "", "" },
        { "blank department code", dept, "   ", false, "", "" },
        { "section", sect, "7", true, "7", "X-RAY" },
        { "a department is no section", sect, "1", false, "", "" },
        { "account typed with blanks", account, "  106 ", true, "106", "OFFICE EQUIPMENT" },
        { "account without a name", account, "109", true, "109", "" },
        { "unknown account", account, "999", false, "", "" },
        { "empty account code", account, "", false, "", "" },
        { "major category", major, "00001", true, "00001", "FURNITURE" },
        { "major category by another spelling", major, "1", false, "", "" },
        { "supplier", supplier, "1", true, "1", "ACME TRADING" },
        { "supplier without a name", supplier, "3", true, "3", "" },
        { "unknown supplier", supplier, "4", false, "", "" },
        { "unit of an item", uomByItem, "9", true, "1", "PIECE" },
        { "item whose unit is missing", uomByItem, "10", true, "99", "" },
        { "unit of a missing item", uomByItem, "12", false, "", "" },
        { "program user", passUser, "E1", true, "E1", "CRUZ, ANA B" },
        { "user without a middle name", passUser, "E3", true, "E3", "SANTOS, CARL " },
        { "unknown user", passUser, "E9", false, "", "" },
        { "active item", item, " 9", true, "9", "OFFICE CHAIR" },
        { "inactive item", item, "11", false, "", "" },
        { "store item", storeItem, "S1", true, "S1", "GLOVES" },
        { "an item of the master is no store item", storeItem, "9", false, "", "" },
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        clsAssetManager am;
        // Marks both members first: without this, a search that left them alone when nothing is
        // found would pass as one that empties them.
        am.Code = QStringLiteral("OLD");
        am.Description = QStringLiteral("OLD");
        EXPECT_EQ(c.call(am, c.key), c.found);
        EXPECT_EQ(am.Code, c.code);
        EXPECT_EQ(am.Description, c.description);
    }
}

// Keys holding SQL's special characters are plain values: they find nothing
// and change nothing, in every search function.
TEST_F(AssetManagerLookupsTest, KeysWithQuotesWildcardsAndSemicolonsFindNothingAndChangeNothing)
{
    // Must be taken before the first key is tried, as it is the state compared with after the
    // loop.
    const QStringList before = tableCounts();
    // Several keys begin with 9 or 1, which are real codes. A key joined into the statement's
    // text, or used as a pattern, could match those rows, so finding nothing shows that the whole
    // key is compared as a value.
    const QStringList keys{ "9'", "'", "%", "_", "9%", "1; DELETE FROM tbFAMaster", "'; DROP TABLE tbFAMaster; --",
                            "1' OR '1'='1" };
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        clsAssetManager am;
        EXPECT_FALSE(am.SearchDept_byEmp(key));
        EXPECT_FALSE(am.SearchPos_byEmp(key));
        EXPECT_FALSE(am.SearchDept_byDeptID(key));
        EXPECT_FALSE(am.SearchSect_bySectID(key));
        EXPECT_FALSE(am.SearchAccount(key));
        EXPECT_FALSE(am.SearchMajorCategory(key));
        EXPECT_FALSE(am.SearchSupplier(key));
        EXPECT_FALSE(am.SearchUOMbyItem(key));
        EXPECT_FALSE(am.SearchPassUser(key));
        EXPECT_FALSE(am.SearchItem(key, false));
        EXPECT_FALSE(am.SearchItem(key, true));
        // This function also compares the key with the end of unit names, so a % taken as a
        // wildcard would match a name here.
        EXPECT_FALSE(am.SearchUOM(key, false));
        EXPECT_FALSE(am.SearchUOM(key, true));
        // From here on, not finding a row means the function's fixed answer rather than false: "1"
        // for an account's life, but 0 for the lives that start from a register row, and "SL" for
        // the scheme.
        EXPECT_EQ(am.SearchLifeByAccount(key), "1");
        EXPECT_FALSE(am.CheckNonDepreciable(key));
        EXPECT_EQ(am.SearchItemType(key), "");
        EXPECT_EQ(am.GetItemSpecification(key), "");
        EXPECT_EQ(am.SearchAssetFrominventory(key), "");
        EXPECT_FALSE(am.SearchUOMFromInventory(key).isValid());
        EXPECT_EQ(am.GetItemModel(key), "");
        EXPECT_EQ(am.GetItemMasterSingleValue(key, "LaborCost"), "");
        EXPECT_FALSE(am.IsExistDeprn(key));
        EXPECT_EQ(am.SearchDeprn(key), 0);
        EXPECT_FALSE(am.IsExistLife(key));
        EXPECT_EQ(am.SearchLife(key), 0);
        EXPECT_EQ(am.SearchLifeMaster(key), 0);
        EXPECT_EQ(am.SearchDepScheme(key), "SL");
    }
    EXPECT_EQ(tableCounts(), before);
    EXPECT_TRUE(ui::seam::messages().isEmpty());
}

TEST_F(AssetManagerLookupsTest, SearchItemFillsItsFurtherResultsOrEmptiesThemForTheStore)
{
    // One object serves the whole test on purpose: what an earlier search left behind is what the
    // later checks look for.
    clsAssetManager am;
    ASSERT_TRUE(am.SearchItem("9", false));
    EXPECT_EQ(am.ResultCode1(), "ERGONOMIC");
    EXPECT_EQ(am.Code2(), "106");
    EXPECT_EQ(am.ResultCode2(), "106");
    EXPECT_EQ(am.ResultCode3(), "00001");

    // Not found: only Code and Description are emptied.
    EXPECT_FALSE(am.SearchItem("12", false));
    EXPECT_EQ(am.Code, "");
    // The specification is still that of item 9, so after a false answer these further results
    // belong to an earlier search and must not be used.
    EXPECT_EQ(am.ResultCode1(), "ERGONOMIC");
    EXPECT_EQ(am.Code2(), "106");
    EXPECT_EQ(am.ResultCode3(), "00001");
    EXPECT_FALSE(am.SearchItem("NOPE", true));
    EXPECT_EQ(am.ResultCode3(), "00001");

    // The store's master has none of them: they are emptied.
    ASSERT_TRUE(am.SearchItem("S1", gUseInventoryMasters = true));
    EXPECT_EQ(am.Description, "GLOVES");
    EXPECT_EQ(am.ResultCode1(), "");
    EXPECT_EQ(am.Code2(), "");
    EXPECT_EQ(am.ResultCode3(), "");

    // An item whose specification and codes are NULL gives empty texts.
    ASSERT_TRUE(am.SearchItem("10", false));
    EXPECT_EQ(am.ResultCode1(), "");
    // Each field is read for itself: the account of item 10 comes through although its
    // specification is NULL.
    EXPECT_EQ(am.Code2(), "107");
}

// The ID is tried first, then the end of the name. "ECE" matches no ID but ends PIECE, so unit 1
// is found; "PIECES" is longer than the name and finds nothing.
TEST_F(AssetManagerLookupsTest, SearchUomMatchesTheIdOrTheEndOfANameWithTheKeyAsTyped)
{
    struct Case {
        const char* key;
        bool store;
        bool found;
        const char* code;
        const char* name;
    };
    // Blanks count here. "2 " does not match the ID 2, and " BOX" passes over the unit named just
    // BOX and reaches PER BOX. The empty key needs its own refusal, because every name ends with
    // empty text and one would otherwise be found.
    const Case cases[] = {
        { "BOX", false, true, "BOX", "CARTON" },   // the ID wins over the names ending with BOX
        { "2", false, true, "2", "BOX" },
        { "PER BOX", false, true, "3", "PER BOX" },  // any status
        { " BOX", false, true, "3", "PER BOX" },     // not trimmed: only a name ending with " BOX"
        { "ECE", false, true, "1", "PIECE" },
        { "PIECES", false, false, "", "" },
        { "2 ", false, false, "", "" },
        { "", false, false, "", "" },
        { "   ", false, false, "", "" },
        { "BX", true, true, "BX", "STORE BOX" },
        { "BOX", true, false, "", "" },
        { "1", true, false, "", "" },
    };
    for (const Case& c : cases) {
        // The flag belongs in the trace because BOX is tried against both masters, with opposite
        // results.
        SCOPED_TRACE(std::string(c.key) + (c.store ? " (store)" : ""));
        clsAssetManager am;
        am.Code = QStringLiteral("OLD");
        EXPECT_EQ(am.SearchUOM(c.key, c.store), c.found);
        EXPECT_EQ(am.Code, c.code);
        EXPECT_EQ(am.Description, c.name);
    }
}

// The value functions: their value, their fixed value when the row is
// missing, and the account reached through the asset's item.
TEST_F(AssetManagerLookupsTest, ValueLookUpsOfItemsAndRegisterRows)
{
    clsAssetManager am;
    am.Code = QStringLiteral("KEEP");
    am.Description = QStringLiteral("KEEP");

    EXPECT_EQ(am.GetItemModel("9"), "X1");
    EXPECT_EQ(am.GetItemModel("10"), "");   // NULL
    EXPECT_EQ(am.GetItemModel("99"), "");   // no item

    // The key is trimmed, and the row must hold a depreciation: row 2 exists but has NULL, and
    // answers the same as the missing row 99.
    EXPECT_TRUE(am.IsExistDeprn(" 1 "));
    EXPECT_FALSE(am.IsExistDeprn("2"));      // NULL
    EXPECT_FALSE(am.IsExistDeprn("99"));

    EXPECT_DOUBLE_EQ(am.SearchDeprn("1"), 100.5);
    EXPECT_DOUBLE_EQ(am.Depreciation, 100.5);
    EXPECT_DOUBLE_EQ(am.SearchDeprn("2"), 0);
    // The previous call already left 0 in the member, so it is set to 7 to show that a missing row
    // really writes 0 over it.
    am.Depreciation = 7;
    EXPECT_DOUBLE_EQ(am.SearchDeprn("99"), 0);
    EXPECT_DOUBLE_EQ(am.Depreciation, 0);

    // Asks for a stored life other than zero; NULL, 0 and a missing row all answer false.
    EXPECT_TRUE(am.IsExistLife("1"));
    EXPECT_FALSE(am.IsExistLife("2"));       // NULL
    EXPECT_FALSE(am.IsExistLife("3"));       // 0
    EXPECT_FALSE(am.IsExistLife("99"));

    EXPECT_EQ(am.SearchLife("1"), 3);
    EXPECT_EQ(am.Life, 3);
    // IsExistLife answered false for this same row, so the 1 is a substitute and not a stored
    // life. A missing row gives 0 instead, which keeps the two cases apart.
    EXPECT_EQ(am.SearchLife("2"), 1);        // NULL counts as 1
    EXPECT_EQ(am.SearchLife("99"), 0);
    EXPECT_EQ(am.Life, 0);

    // Through the item to its account.
    EXPECT_EQ(am.SearchLifeMaster("1"), 5);  // item 9, account 106
    EXPECT_EQ(am.Life, 5);
    // The path runs from register row to item to account. Once the register row exists, a gap
    // further along gives 1, whether it is the life, the account or the item that is lacking; only
    // a missing register row gives 0. Row 1 shows that the account's life of 5 is taken and not
    // the 3 stored in the row itself.
    EXPECT_EQ(am.SearchLifeMaster("2"), 1);  // account 107 has no life
    EXPECT_EQ(am.SearchLifeMaster("3"), 1);  // item without an account
    EXPECT_EQ(am.SearchLifeMaster("4"), 1);  // missing item
    EXPECT_EQ(am.SearchLifeMaster("99"), 0); // no register row
    EXPECT_EQ(am.Life, 0);

    // Follows the same path to the account, but a gap at any point gives "SL", the missing
    // register row included.
    EXPECT_EQ(am.SearchDepScheme("1"), "DB");
    EXPECT_EQ(am.SearchDepScheme("2"), "SL"); // NULL mode
    EXPECT_EQ(am.SearchDepScheme("3"), "SL"); // no account
    EXPECT_EQ(am.SearchDepScheme("4"), "SL"); // no item
    EXPECT_EQ(am.SearchDepScheme("99"), "SL");

    // Value functions write no other result member.
    EXPECT_EQ(am.Code, "KEEP");
    EXPECT_EQ(am.Description, "KEEP");
}

TEST_F(AssetManagerLookupsTest, SearchLifeMasterConvertsAFractionalLifeAndRefusesOneBeyondSixteenBits)
{
    // Moves item 9 to account 108, whose life is 2.5, so that register row 1 now reaches a
    // fraction. Half to even makes it 2, where rounding halves up would make it 3.
    conn().execute("UPDATE tbFAMaster SET AcctCode = '108' WHERE ItemCode = '9'");
    clsAssetManager am;
    EXPECT_EQ(am.SearchLifeMaster("1"), 2);   // 2.5 years, rounded half to even
    // 40000 is above 32767, the largest signed 16-bit value. The call must throw, since a wrapped
    // value would come back as a negative life.
    conn().execute("UPDATE tbFAAssetManager SET Life = 40000 WHERE RecordNumber = '1'");
    EXPECT_THROW(am.SearchLife("1"), vb::VbError);
}

// A column name cannot be bound as a value the way a key can, so it has to be a column of the item
// master before it may become part of a statement.
TEST_F(AssetManagerLookupsTest, GetItemMasterSingleValueReadsOnlyColumnsTheItemMasterHas)
{
    clsAssetManager am;
    EXPECT_EQ(am.GetItemMasterSingleValue("9", "LaborCost"), "150");
    // The key is trimmed and the column name is matched without regard to case.
    EXPECT_EQ(am.GetItemMasterSingleValue(" 9 ", "laborcost"), "150");
    // What NULL becomes depends on the column: a number reads as "0", a text as empty. A missing
    // item gives empty text for a number column too, so "0" means that the item exists.
    EXPECT_EQ(am.GetItemMasterSingleValue("10", "LaborCost"), "0");   // NULL number
    EXPECT_EQ(am.GetItemMasterSingleValue("10", "Specification"), ""); // NULL text
    EXPECT_EQ(am.GetItemMasterSingleValue("9", "Item"), "OFFICE CHAIR");
    EXPECT_EQ(am.GetItemMasterSingleValue("9", "Active"), "1");
    EXPECT_EQ(am.GetItemMasterSingleValue("99", "LaborCost"), "");    // no item

    // Several of these would be valid in a select list, such as the two columns, the subquery, the
    // star and the name qualified by its table. They are refused all the same, because only a bare
    // column name is accepted.
    const QStringList refused{ "NoSuchColumn", "", "LaborCost FROM tbFAMaster; DELETE FROM tbFAMaster --",
                               "LaborCost, Item", "1 AS ColumnValue", "(SELECT COUNT(*) FROM tbFAMaster)", "*",
                               "tbFAMaster.LaborCost" };
    for (const QString& column : refused) {
        SCOPED_TRACE(column.toStdString());
        try {
            am.GetItemMasterSingleValue("9", column);
            // Reached only when the call returns without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const db::DbError& e) {
            // The start of the message separates a refusal by the function from an error the
            // database might raise on running the text.
            EXPECT_TRUE(e.message().startsWith("Invalid column name")) << e.message().toStdString();
        }
    }
    // One refused text carries a DELETE on this table; the three seeded items must still be there.
    EXPECT_EQ(testsupport::rowCount(conn(), "tbFAMaster"), 3);
}

TEST_F(AssetManagerLookupsTest, AccountAndItemValues)
{
    clsAssetManager am;
    am.Code = QStringLiteral("KEEP");
    am.Description = QStringLiteral("KEEP");
    // This life is text and keeps its fraction: account 108 gives "2.5", where SearchLifeMaster
    // rounds the same life to 2. The fallbacks differ as well: a NULL life gives "0" here and 1
    // there.
    EXPECT_EQ(am.SearchLifeByAccount("106"), "5");
    EXPECT_EQ(am.SearchLifeByAccount("107"), "0");   // NULL life
    EXPECT_EQ(am.SearchLifeByAccount("108"), "2.5");
    EXPECT_EQ(am.SearchLifeByAccount("999"), "1");   // no account
    EXPECT_TRUE(am.CheckNonDepreciable("106"));
    // NULL counts as depreciable, and so does an account that does not exist.
    EXPECT_FALSE(am.CheckNonDepreciable("107"));     // NULL
    EXPECT_FALSE(am.CheckNonDepreciable("108"));
    EXPECT_FALSE(am.CheckNonDepreciable("999"));
    EXPECT_EQ(am.Code, "KEEP");
    EXPECT_EQ(am.Description, "KEEP");

    EXPECT_EQ(am.GetItemSpecification("9"), "ERGONOMIC");
    EXPECT_EQ(am.GetItemSpecification(" 9"), "");    // the key is not trimmed
    EXPECT_EQ(am.GetItemSpecification("10"), "");
    // Trims its key, unlike GetItemSpecification just above, and looks in the store's master only:
    // item 9 of the program's own master gives empty text.
    EXPECT_EQ(am.SearchAssetFrominventory(" S1 "), "GLOVES");
    EXPECT_EQ(am.SearchAssetFrominventory("9"), "");
    EXPECT_EQ(am.SearchUOMFromInventory("1").toString(), "PIECE");
    EXPECT_FALSE(am.SearchUOMFromInventory("BX").isValid()); // the program's units, not the store's
    EXPECT_EQ(am.Code, "KEEP");

    // SearchItemType empties Code and Description whatever it finds.
    const std::pair<const char*, const char*> types[] = { { "9", "1" }, { "10", "" }, { "11", "2" }, { "99", "" } };
    for (const auto& [code, type] : types) {
        SCOPED_TRACE(code);
        // Set again in each round because the call before has emptied both members.
        am.Code = QStringLiteral("KEEP");
        am.Description = QStringLiteral("KEEP");
        // Empty text stands both for item 10, which exists without a type, and for the missing
        // item 99.
        EXPECT_EQ(am.SearchItemType(code), type);
        EXPECT_EQ(am.Code, "");
        EXPECT_EQ(am.Description, "");
    }
}

TEST_F(AssetManagerLookupsTest, GetItemSpecificationShowsAFailureAndAnswersEmpty)
{
    clsAssetManager am;
    // Taking the global connection away forces a failure inside the function. The pointer is kept
    // so that it can be put back.
    db::Connection* saved = gConn;
    gConn = nullptr;
    // An EXPECT and not an ASSERT, which would leave the test on failure before the connection is
    // restored.
    EXPECT_EQ(am.GetItemSpecification("9"), "");
    gConn = saved;
    // Exactly one message: the function reports the failure itself and returns empty text, so its
    // caller sees the same value as for an item without a specification.
    ASSERT_EQ(ui::seam::messages().size(), 1);
    EXPECT_EQ(ui::seam::messages().first().icon, ui::vbCritical);
    EXPECT_EQ(ui::seam::messages().first().buttons, ui::vbOKOnly);
    EXPECT_EQ(ui::seam::messages().first().title, "RidovAdedu");
}

TEST_F(AssetManagerLookupsTest, NextItemCodeAndNewPropertyNumberReadCodesAsNumbers)
{
    clsAssetManager am;
    // One more than the highest code.
    EXPECT_EQ(am.Get_NextItemCode(), 12);   // 9, 10, 11
    // The highest number is 41, so the next is 42, filled with zeros to 20 digits. The argument
    // "x" leaves no trace in the result.
    EXPECT_EQ(am.SearchNewPropertyNumber("x"), "00000000000000000042"); // 41, 7, NULL and blank

    conn().execute("DELETE FROM tbFAMaster WHERE ItemCode = '11'");
    // As text "9" sorts after "10", and the next code would come out as 10, which is already in
    // use.
    EXPECT_EQ(am.Get_NextItemCode(), 11);   // 9 and 10: as numbers, not as text
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum) VALUES ('5', '100')");
    // The 100 just added is now the highest. The width stays at 20 digits, with one zero fewer in
    // front of the longer number.
    EXPECT_EQ(am.SearchNewPropertyNumber(""), "00000000000000000101");

    // With no rows there is no highest code, and both series must start at 1.
    conn().execute("DELETE FROM tbFAMaster");
    conn().execute("DELETE FROM tbFAAssetManager");
    EXPECT_EQ(am.Get_NextItemCode(), 1);
    EXPECT_EQ(am.SearchNewPropertyNumber(""), "00000000000000000001");
}

TEST_F(AssetManagerLookupsTest, NextItemCodeSkipsCodesThatAreNoWholeNumbersAndRefusesOneBeyondItsRange)
{
    clsAssetManager am;
    // A store item taken over under its own code is no number of ours.
    const std::int32_t next = am.Get_NextItemCode();
    // "A7" cannot be read as a number; it is left out of the search for the highest code and does
    // not make the call fail.
    conn().execute("INSERT INTO tbFAMaster (ItemCode, Item) VALUES ('A7', 'TAKEN OVER')");
    EXPECT_EQ(am.Get_NextItemCode(), next);
    conn().execute("DELETE FROM tbFAMaster WHERE ItemCode = 'A7'");
    // The largest 32-bit signed number. The next code would be 2147483648, which the result cannot
    // hold, so the call must throw and not wrap to a negative code.
    conn().execute("INSERT INTO tbFAMaster (ItemCode, Item) VALUES ('2147483647', 'LAST')");
    EXPECT_THROW(am.Get_NextItemCode(), vb::VbError);
    // Property numbers are treated more strictly than item codes: NULL and blank ones are passed
    // over, but one with hyphens makes the call throw a database error where "A7" was merely
    // skipped.
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum) VALUES ('5', '1061-2023-0042')");
    EXPECT_THROW(am.SearchNewPropertyNumber(""), db::DbError);
}

} // namespace
