/*
 * Runs the look-ups of a cls_global object against seeded tables and checks both the answer and
 * the properties left behind. The first test drives a table of cases through one object, so what a
 * failed look-up must show is the result of an earlier success. The second passes keys full of SQL
 * and pattern characters through the same look-ups, and the third follows the shared object from
 * gLookup() across a program reset. Each test depends on the fixture having seeded its rows first.
 */
#include "foundation/cls_global.h"
#include "foundation/globals.h"
#include "support/db_fixture.h"
#include "support/lookup_data.h"

#include <functional>

using testsupport::DbTest;

namespace {

class ClsGlobalTest : public DbTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the seeding below works through conn().
        DbTest::SetUp();
        testsupport::seedLookupData(conn());
    }
};

// One look-up, its expected answer and the properties expected afterwards. The call gets a mutable
// object since a look-up stores its result; the reader gets a const one, so reading cannot disturb
// what the next case inherits.
struct FoundCase {
    const char* name;
    std::function<bool(cls_global&)> call;
    bool found;
    std::function<QStringList(const cls_global&)> properties;
    // Compared element by element with the list the reader builds, so the order here must be the
    // order in that reader.
    QStringList expected;
};

// Each member: exactly one row fills its properties and answers True; no row
// or several rows answer False and keep what the last success left.
TEST_F(ClsGlobalTest, EachMemberKeepsItsLastSuccessfulLookUp)
{
    using G = cls_global;
    // The readers return name first and ID second. Both are checked together so that a failure
    // which changed only one of them would still show.
    const auto employee = [](const G& g) { return QStringList{ g.Employee(), g.EmployeeID() }; };
    const auto dept = [](const G& g) { return QStringList{ g.department(), g.DepartmentID() }; };
    const auto pdept = [](const G& g) { return QStringList{ g.pDepartment(), g.pDepartmentID() }; };
    const auto mdept = [](const G& g) { return QStringList{ g.MasterDepartment(), g.Masterdepartmentid() }; };
    const auto item = [](const G& g) { return QStringList{ g.item(), g.ItemID() }; };
    const auto mitem = [](const G& g) { return QStringList{ g.MasterItem(), g.MasterItemID() }; };
    const auto uom = [](const G& g) { return QStringList{ g.Uom(), g.UomID() }; };
    // Nine values in a fixed order: name, ID, three address lines, telephone, fax, type and
    // status. The case with NULL columns expects the last seven to be empty, which also shows that
    // nothing of the previous supplier remains.
    const auto supplier = [](const G& g) {
        return QStringList{ g.Supplier(), g.supplierID(), g.Address1(), g.Address2(), g.Address3(),
                            g.TelNum(), g.FaxNum(), g.suppliertype(), g.SupplierStatus() };
    };
    const auto budget = [](const G& g) { return QStringList{ g.BudgetClass(), g.BudgetClassID() }; };
    const auto user = [](const G& g) { return QStringList{ g.FAUser(), g.FAUserID() }; };
    const auto account = [](const G& g) { return QStringList{ g.Account(), g.AccountCode() }; };
    const auto major = [](const G& g) { return QStringList{ g.Major(), g.MajorCode(), g.RefDef() }; };
    const auto status = [](const G& g) { return QStringList{ g.Status(), g.statusID() }; };

    // Cases run in order on one object: a failure follows a success of its kind.
    const FoundCase cases[] = {
        { "employee", [](G& g) { return g.Employee_Found("E1"); }, true, employee, { "CRUZ, ANA B", "E1" } },
        { "unknown employee", [](G& g) { return g.Employee_Found("E9"); }, false, employee, { "CRUZ, ANA B", "E1" } },
        { "department whatever the setting", [](G& g) { return g.Department_Found("1", "anything"); }, true, dept,
          { "RADIOLOGY", "1" } },
        { "unknown department", [](G& g) { return g.Department_Found("9", ""); }, false, dept, { "RADIOLOGY", "1" } },
        { "parent department", [](G& g) { return g.PDepartment_Found("2"); }, true, pdept, { "PHARMACY", "2" } },
        { "unknown parent department", [](G& g) { return g.PDepartment_Found("3"); }, false, pdept, { "PHARMACY", "2" } },
        { "master department", [](G& g) { return g.MasterDepartment_Found("1"); }, true, mdept, { "RADIOLOGY", "1" } },
        { "store item", [](G& g) { return g.Item_Found("S1"); }, true, item, { "GLOVES", "S1" } },
        { "item of the master is no store item", [](G& g) { return g.Item_Found("9"); }, false, item, { "GLOVES", "S1" } },
        { "master item", [](G& g) { return g.MasterItem_Found("9"); }, true, mitem, { "OFFICE CHAIR", "9" } },
        { "inactive master item", [](G& g) { return g.MasterItem_Found("11"); }, false, mitem, { "OFFICE CHAIR", "9" } },
        { "unit", [](G& g) { return g.UOM_Found("2"); }, true, uom, { "BOX", "2" } },
        { "two units start with P", [](G& g) { return g.UOM_Found("P"); }, false, uom, { "BOX", "2" } },
        { "supplier with three address lines", [](G& g) { return g.Supplier_Found("1"); }, true, supplier,
          { "ACME TRADING", "1", "LINE ONE", "LINE TWO", "LINE THREE", "555-0101", "555-0102", "R", "1" } },
        { "two suppliers named ACME", [](G& g) { return g.Supplier_Found("ACME"); }, false, supplier,
          { "ACME TRADING", "1", "LINE ONE", "LINE TWO", "LINE THREE", "555-0101", "555-0102", "R", "1" } },
        { "supplier with NULL columns", [](G& g) { return g.Supplier_Found("2"); }, true, supplier,
          { "ACME SUPPLY", "2", "", "", "", "", "", "", "" } },
        { "budget class", [](G& g) { return g.BudgetClass_Found("1"); }, true, budget, { "CAPITAL OUTLAY", "1" } },
        { "two budget classes", [](G& g) { return g.BudgetClass_Found("CAPITAL"); }, false, budget,
          { "CAPITAL OUTLAY", "1" } },
        { "program user", [](G& g) { return g.FAUser_Found("E4"); }, true, user, { "SANTOS, DINA", "E4" } },
        { "user of another department", [](G& g) { return g.FAUser_Found("E3"); }, false, user, { "SANTOS, DINA", "E4" } },
        { "account", [](G& g) { return g.Account_Found("106"); }, true, account, { "OFFICE EQUIPMENT", "106" } },
        { "account with a NULL name", [](G& g) { return g.Account_Found("109"); }, true, account, { "", "109" } },
        { "unknown account", [](G& g) { return g.Account_Found("999"); }, false, account, { "", "109" } },
        { "major category by its number", [](G& g) { return g.MajorCategory_Found("1", "", "1"); }, true, major,
          { "FURNITURE", "00001", "10600001" } },
        { "the one major category of account 106", [](G& g) { return g.MajorCategory_Found("1", "106", ""); }, true,
          major, { "FURNITURE", "00001", "10600001" } },
        { "account 107 has two", [](G& g) { return g.MajorCategory_Found("1", "107", ""); }, false, major,
          { "FURNITURE", "00001", "10600001" } },
        { "link of mode 2", [](G& g) { return g.MajorCategory_Found("2", "107", "00002"); }, true, major,
          { "COMPUTERS", "00002", "10700002" } },
        { "undefined mode", [](G& g) { return g.MajorCategory_Found("3", "", "00001"); }, false, major,
          { "COMPUTERS", "00002", "10700002" } },
        { "status 1", [](G& g) { return g.FAStatus_Found("1"); }, true, status, { "ACTIVE", "1" } },
        { "unknown status", [](G& g) { return g.FAStatus_Found("3"); }, false, status, { "ACTIVE", "1" } },
    };
    // One object serves the whole table. "E1" fills the employee properties, then "E9" answers
    // False and must still read "CRUZ, ANA B" and "E1"; a new object per case would read empty
    // there. Moving or removing a success therefore changes what later cases must expect.
    cls_global g;
    for (const FoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The look-up must run before the properties are read. EXPECT lets the loop go on after a
        // mismatch, so one broken success can also make the failures after it report.
        EXPECT_EQ(c.call(g), c.found);
        EXPECT_EQ(c.properties(g), c.expected);
    }
}

TEST_F(ClsGlobalTest, KeysWithQuotesWildcardsAndSemicolonsAreValuesThatFindNothing)
{
    // Counted before any key is used, because one of the keys carries a DELETE for this table.
    const int before = testsupport::rowCount(conn(), "tbFASupplier");
    cls_global& g = gLookup();
    // Each key would change the meaning of a statement if it were pasted into the SQL text: a
    // quote ends the literal, % and _ match other characters, and a semicolon starts a second
    // statement. As plain values they match no seeded row.
    for (const QString key : { "'", "%", "_", "1'; DELETE FROM tbFASupplier; --", "O'BRIEN", ";" }) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_FALSE(g.Employee_Found(key));
        // The key goes into both arguments, so the setting is covered as well as the department.
        EXPECT_FALSE(g.Department_Found(key, key));
        EXPECT_FALSE(g.PDepartment_Found(key));
        EXPECT_FALSE(g.MasterDepartment_Found(key));
        EXPECT_FALSE(g.Item_Found(key));
        EXPECT_FALSE(g.MasterItem_Found(key));
        EXPECT_FALSE(g.UOM_Found(key));
        EXPECT_FALSE(g.Supplier_Found(key));
        EXPECT_FALSE(g.BudgetClass_Found(key));
        EXPECT_FALSE(g.FAUser_Found(key));
        EXPECT_FALSE(g.Account_Found(key));
        // Modes "1" and "2" are both tried, with the key as account and as category number.
        EXPECT_FALSE(g.MajorCategory_Found("1", key, key));
        EXPECT_FALSE(g.MajorCategory_Found("2", key, key));
        EXPECT_FALSE(g.FAStatus_Found(key));
    }
    // An unchanged count shows that the DELETE inside the key was not carried out.
    EXPECT_EQ(testsupport::rowCount(conn(), "tbFASupplier"), before);
    // Failed look-ups keep earlier values, so an empty name means no supplier look-up has
    // succeeded on this object.
    EXPECT_EQ(g.Supplier(), "");
}

TEST_F(ClsGlobalTest, TheSharedObjectIsCreatedOnFirstUseAndLivesForTheRun)
{
    cls_global& first = gLookup();
    EXPECT_EQ(first.Account(), "");
    ASSERT_TRUE(first.Account_Found("106"));
    // Set directly rather than by a look-up, to show that plain members are shared through
    // gLookup() too.
    first.RightsID = QStringLiteral("3");
    // Comparing addresses proves it is the same object, not an equal copy.
    EXPECT_EQ(&gLookup(), &first);
    EXPECT_EQ(gLookup().Account(), "OFFICE EQUIPMENT");
    EXPECT_EQ(gLookup().RightsID, "3");

    // A new run starts with a fresh object.
    resetProgramValues();
    // The connection is set again after the reset and before the next gLookup(). The reference
    // named first belongs to the earlier run and is not used from here on.
    gConn = &conn();
    EXPECT_EQ(gLookup().Account(), "");
    EXPECT_EQ(gLookup().RightsID, "");
}

} // namespace
