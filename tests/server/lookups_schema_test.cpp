/*
 * Checks the look-up tables and views that the schema installation leaves behind: the columns
 * offered, the rows kept visible, the keys enforced, and what a second installation may touch.
 * Each test writes the rows it needs and reads them back as joined text, with NULL shown as
 * <null>. The tests create no tables, so the installation must have run before they start.
 */
#include "server/schema.h"
#include "support/db_fixture.h"

using testsupport::DbTest;

namespace {

// PostgreSQL reports unquoted names in lower case. Lowering them here lets one expected list serve
// whichever engine the tests run on.
QStringList lowerColumns(db::Recordset rs)
{
    QStringList out;
    for (const QString& c : rs.columns())
        out << c.toLower();
    return out;
}

class LookupsSchemaTest : public DbTest {};

TEST_F(LookupsSchemaTest, ViewsOfferExactlyTheirColumns)
{
    // The false condition fetches the columns without rows. The list is compared in order, so an
    // added, dropped or moved column fails.
    EXPECT_EQ(lowerColumns(conn().query("SELECT * FROM vw_department WHERE 1 = 0")),
              QStringList({ "code", "description" }));
    EXPECT_EQ(lowerColumns(conn().query("SELECT * FROM vw_supplier WHERE 1 = 0")),
              QStringList({ "supplierid", "suppliername", "address1", "address2", "address3", "contactperson",
                            "telnum", "faxno", "suppliertype", "status", "tin" }));
}

TEST_F(LookupsSchemaTest, ViewsKeepInactiveRowsSoStoredCodesKeepTheirNames)
{
    conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('1', 'RADIOLOGY', 1)");
    conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('2', 'OLD WARD', 0)");
    // Department 7 lies under parent 1 and must not show up in vw_department, which lists the
    // parents.
    conn().execute("INSERT INTO tbFADepartment (DeptID, Department, PDeptID, Status) VALUES ('7', 'X-RAY', '1', 1)");
    EXPECT_EQ(rowsOf("SELECT Code, Description FROM vw_department ORDER BY Code"),
              QStringList({ "1|RADIOLOGY", "2|OLD WARD" }));

    conn().execute("INSERT INTO tbFASupplier (SupplierID, SupplierName, Status) VALUES ('1', 'ACME', NULL)");
    conn().execute("INSERT INTO tbFASupplier (SupplierID, SupplierName, Status) VALUES ('2', 'BETA', '0')");
    EXPECT_EQ(rowsOf("SELECT SupplierID, SupplierName, Status FROM vw_supplier ORDER BY SupplierID"),
              QStringList({ "1|ACME|<null>", "2|BETA|0" }));
}

TEST_F(LookupsSchemaTest, InstallingAgainChangesNothingAndKeepsReferenceRows)
{
    // The changed text is the probe: an installation that wrote its reference rows again would
    // restore the old text or add a second row.
    conn().execute("UPDATE tbFAAssetStatus SET FAStatus = 'IN USE' WHERE FAStatID = '0'");
    conn().execute("INSERT INTO Inventory.tbInvMaster (ItemID, ItemName) VALUES ('S1', 'GLOVES')");
    ASSERT_NO_THROW(server::installSchema(conn()));
    EXPECT_EQ(rowsOf("SELECT FAStatID, FAStatus FROM tbFAAssetStatus"), QStringList({ "0|IN USE" }));
    EXPECT_EQ(valueOf("SELECT ItemName FROM Inventory.tbInvMaster WHERE ItemID = 'S1'"), "GLOVES");
}

TEST_F(LookupsSchemaTest, KeysRefuseASecondRowWithTheSameCode)
{
    conn().execute("INSERT INTO tbFAMaster (ItemCode, Item) VALUES ('1', 'CHAIR')");
    EXPECT_ANY_THROW(conn().execute("INSERT INTO tbFAMaster (ItemCode, Item) VALUES ('1', 'TABLE')"));
    // FK and RefDef differ in the second insert, so it is the pair of account 106 and category
    // 00001 that is refused.
    conn().execute("INSERT INTO tbFAAccountMajorCategory (FK, RefDef, AccountCode, MajorCode, Active) "
                   "VALUES ('10600001', '10600001', '106', '00001', 1)");
    EXPECT_ANY_THROW(conn().execute("INSERT INTO tbFAAccountMajorCategory (FK, RefDef, AccountCode, MajorCode, Active) "
                                    "VALUES ('x', 'x', '106', '00001', 1)"));
    conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum) VALUES ('1', 'A')");
    EXPECT_ANY_THROW(conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum) VALUES ('1', 'B')"));
}

} // namespace
