// The acknowledgement's server procedures called as the other windows call them.
#include "assets/acknowledgement_fixture.h"

#include <QRegularExpression>

using namespace testsupport;

namespace {

class PostingProceduresTest : public AcknowledgementTest {
protected:
    QStringList column(const QString& proc, const QVariantList& args, const QString& name)
    {
        db::Recordset rs = conn().callProcedure(proc, args);
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.text(name);
        return out;
    }
};

TEST_F(PostingProceduresTest, ReceivedUnitSearchWithFourValuesListsDepartments)
{
    // The asset look-up passes four empty values: the pending units, each
    // with its department.
    db::Recordset rs = conn().callProcedure("spFA_SearchMasterItem", { "", "", "", "" });
    ASSERT_EQ(rs.recordCount(), 3);
    QStringList seen;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        seen << rs.text("RecordNumber") + ":" + rs.text("DeptId") + ":" + rs.text("department");
    EXPECT_EQ(seen, QStringList({ "3::", "4:0301:PHARMACY", "1:0203:RADIOLOGY" }));
    // A text matches the item's or the requested name from its start, in any case;
    // quotes and wildcards are plain characters.
    EXPECT_EQ(column("spFA_SearchMasterItem", { "foot", "", "", "", "1", "0" }, "RecordNumber"), QStringList({ "3" }));
    EXPECT_TRUE(column("spFA_SearchMasterItem", { "%", "", "", "", "1", "1" }, "RecordNumber").isEmpty());
    EXPECT_TRUE(column("spFA_SearchMasterItem", { "x' OR '1'='1", "", "", "", "1", "1" }, "RecordNumber").isEmpty());
}

TEST_F(PostingProceduresTest, ReceivingLinesLeaveOutPurchaseReturns)
{
    conn().execute("INSERT INTO tbFACADetail (CASequence, CANum, ItemID, Quantity, UnitCost, RTNum) "
                   "VALUES ('RT-1-1', 'CA-001', '100', 1, 100000, 'RT-1')");
    db::Recordset rs = conn().callProcedure("spFA_LoadCADetail", { " CA-001 " });
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("ItemID"), "100");
    EXPECT_EQ(rs.text("DepartmentID"), "0203");
    EXPECT_EQ(rs.field("DateReceived").toDate(), QDate(2021, 3, 15));
    EXPECT_EQ(rs.field("WarrantyEDate").toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(rs.text("Specification"), "PORTABLE 220V");
    EXPECT_EQ(conn().callProcedure("spFA_LoadCADetail", { "CA-404" }).recordCount(), 0);
}

TEST_F(PostingProceduresTest, UnitDetailsFromTheStoresItemMaster)
{
    conn().execute("INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, ItemDesc, GLCode, ItemStatus) "
                   "VALUES ('200', 'STORE LAPTOP', 'STORE DETAILS', '1061', 1)");
    conn().execute("INSERT INTO Inventory.tbInvSupplier (SupplierID, SupplierName) VALUES ('V1', 'STORE VENDOR')");
    conn().execute("UPDATE tbFAAssetManager SET SupplierID = 'V1' WHERE RecordNumber = '4'");
    db::Recordset rs = conn().callProcedure("spFA_LoadMasterDepartment_IAR", { "4" });
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("Specification"), "STORE DETAILS");
    EXPECT_EQ(rs.text("Manufacturer"), "");
    EXPECT_EQ(rs.text("supplierName"), "STORE VENDOR");
    EXPECT_EQ(rs.text("DepartmentID"), "0301");
    EXPECT_EQ(conn().callProcedure("spFA_LoadMasterDepartment", { "404" }).recordCount(), 0);
}

TEST_F(PostingProceduresTest, PostedUnitSearchesByReceiptAndEmployee)
{
    const QVariantList normal{ "", "", "", "", "1", "0", "" };
    EXPECT_EQ(column("spFA_SearchMasterItem_forPAR", normal, "RecordNumber"), QStringList({ "2" }));
    EXPECT_EQ(column("spFA_SearchMasterItem_forPAR_Reprint", { "", "", "", "", "1", "1", "" }, "MRNum"),
              QStringList({ "MR-1" }));
    EXPECT_EQ(column("spFA_SearchMasterItem_forPAR_Reprint", { "LAP", "", "0301", "CA-003", "1", "1", "E1" }, "RecordNumber"),
              QStringList({ "5" }));
    EXPECT_TRUE(column("spFA_SearchMasterItem_forPAR", { "", "", "", "", "1", "0", "E9" }, "RecordNumber").isEmpty());
    // A receipt being printed under a temporary number does not count.
    conn().execute("INSERT INTO tbFAMemoReceipt (MemoReceiptNum, RecordNumber) VALUES ('TEMP0001', '2')");
    EXPECT_EQ(column("spFA_SearchMasterItem_forPAR", normal, "RecordNumber"), QStringList({ "2" }));
}

// The pending units come through the index of pending units
// (ix_tbFAAssetManager_pending), not a read of the whole register, and they
// are the rows, in the order, of the list of every uncancelled unit less the
// posted ones: a Posted of NULL, 0 or another value than 1 is pending, a
// Cancelled of NULL is not cancelled, in either order and either item master.
TEST_F(PostingProceduresTest, PendingUnitsAreReadThroughTheirIndexInTheSameRowsAndOrder)
{
    const QVariant none;
    const QVariantList units[] = { { "20", none, none }, { "21", 0, 0 }, { "22", 2, none }, { "23", 1, 0 },
                                   { "24", 0, 1 },       { "25", none, 1 }, { "26", 1, none } };
    for (const QVariantList& u : units)
        conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, RequestedItem, Posted, Cancelled) VALUES (?, ?, ?, ?)",
                       { u[0], "Requested " + u[0].toString(), u[1], u[2] });
    const auto rows = [&](const QString& proc, const QString& posted, const QString& order, bool pendingOnly) {
        db::Recordset rs = conn().callProcedure(proc, { "", "", "", "", order, posted });
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            if (pendingOnly && rs.field("IsPosted").toLongLong() == 1)
                continue;
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << rs.field(i).text();
            out << cells.join("|");
        }
        return out;
    };
    for (const char* proc : { "spFA_SearchMasterItem", "spFA_SearchMasterItem_IAR" })
        for (const char* order : { "1", "0" }) {
            const QStringList pending = rows(proc, "0", order, false);
            EXPECT_EQ(pending, rows(proc, "1", order, true)) << proc << order;
            EXPECT_EQ(pending.filter(QRegularExpression("^2[0-6]\\|")).size(), 3) << proc << order; // 20, 21, 22
        }

    // What the engine reads for the pending list.
    QString statement;
    conn().setStatementObserver([&](const QString& text, const QVariantList&) {
        if (text.contains("tbFAAssetManager") && statement.isEmpty())
            statement = text;
    });
    conn().callProcedure("spFA_SearchMasterItem", { "", "", "", "", "1", "0" });
    conn().setStatementObserver({});
    ASSERT_FALSE(statement.isEmpty());
    QString plan;
    if (conn().backend() == db::Backend::PostgreSQL) {
        // The index serves the statement if it can (the table is small here).
        conn().execute("SET enable_seqscan = off");
        for (db::Recordset rs = conn().query("EXPLAIN " + statement); !rs.eof(); rs.moveNext())
            plan += rs.field(0).text() + "\n";
        conn().execute("RESET enable_seqscan");
    } else {
        for (db::Recordset rs = conn().query("EXPLAIN QUERY PLAN " + statement); !rs.eof(); rs.moveNext())
            plan += rs.field("detail").text() + "\n";
    }
    EXPECT_TRUE(plan.contains("ix_tbfaassetmanager_pending", Qt::CaseInsensitive)) << plan.toStdString();
}

} // namespace
