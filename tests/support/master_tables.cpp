/*
 * Creates three master tables over the caller's connection, skipping those already there, so an
 * existing table keeps its own columns and rows.
 */
#include "support/master_tables.h"

namespace testsupport {

void ensureMasterTables(db::Connection& conn)
{
    conn.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS tbFACategory (CategoryID VARCHAR(20) PRIMARY KEY, "
                                "Category VARCHAR(100), Life INTEGER, DepRMode VARCHAR(2), Salval NUMERIC(19,4), "
                                "NonDepreciable VARCHAR(1), PropertyCount INTEGER, ACTIVE VARCHAR(1), note TEXT)"));
    conn.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS tbFAMaster (ItemCode VARCHAR(20) PRIMARY KEY, "
                                "Item VARCHAR(100), AcctCode VARCHAR(20), ItemType VARCHAR(1), active VARCHAR(1))"));
    // No column is a primary key here, so a test may insert the same RecordNumber or PropNum
    // twice, which the other two tables refuse for their codes.
    conn.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS tbFAAssetManager (RecordNumber VARCHAR(20), "
                                "PropNum VARCHAR(50), TransDate TIMESTAMP, ItemID VARCHAR(20), "
                                "DepreMonthly NUMERIC(19,4), Life INTEGER)"));
}

} // namespace testsupport
