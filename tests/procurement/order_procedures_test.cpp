// The order procedures as the order save, the order loaders and posting call
// them: positional values in, rows and columns by name out.
#include "db/dberror.h"
#include "support/db_fixture.h"

#include <QDate>

using testsupport::DbTest;

namespace {

class OrderProceduresTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::Connection& c = conn();
        c.setClockOverride(QDateTime(QDate(2026, 12, 21), QTime(9, 30)));
        c.execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('D01', 'RADIOLOGY', 1)");
        c.execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('1', 'UNIT', 1)");
        c.execute("INSERT INTO tbFAMaster (ItemCode, Item, Specification, UomID, ItemType, Active, UnitCost) "
                  "VALUES ('7', 'INFUSION PUMP', 'dual channel', '1', '1', 1, 1500)");
        c.execute("INSERT INTO tbFASupplier (SupplierID, SupplierName) VALUES ('S1', 'MEDTECH SUPPLY')");
        c.execute("INSERT INTO tbFARIVHeader (RIVNum, RIVStatus) VALUES ('PRS-1', '3')");
        c.execute("INSERT INTO tbFARIVDetail (RIVNum, RIVSequence, Item, ItemID, IsWithPO) VALUES ('PRS-1', '20261', "
                  "'PUMP, INFUSION', '7', '1')");
    }
    QVariantList header(const QString& number, const QString& type = "1")
    {
        return { number, "12/20/2026", "S1", "01", "NET 30", "3,000.00", "0", "3000", "rush", "", "1", "1 year", "0", "", 0,
                 "E001", type, 0, "DR. CRUZ" };
    }
    QStringList rows(db::Recordset rs, const QStringList& columns)
    {
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (const QString& col : columns)
                cells << rs.field(col).text();
            out << cells.join('|');
        }
        return out;
    }
};

TEST_F(OrderProceduresTest, HeaderInsertedUnpostedAndRewrittenKeepingItsStatusAndTime)
{
    conn().callProcedure("spFA_SavePOHeader", header("PO-1"));
    EXPECT_EQ(rowsOf("SELECT PONum, PODate, SupplierID, TermsID, Terms, TotalCost, NetCost, IsVAT, IsAccredited, POType, "
                     "IsManual, ApprovedBy, POStatus FROM tbFAPOHeader"),
              QStringList({ "PO-1|2026-12-20|S1|01|NET 30|3000|3000|1|0|1|0|DR. CRUZ|1" }));
    const QString stored = valueOf("SELECT TransDate FROM tbFAPOHeader");
    conn().execute("UPDATE tbFAPOHeader SET POStatus = '3'");
    conn().setClockOverride(QDateTime(QDate(2026, 12, 22), QTime(8, 0)));
    QVariantList edited = header("PO-1", "2");
    edited[5] = "4,500.50";
    conn().callProcedure("spFA_EditPOHeader", edited);
    EXPECT_EQ(rowsOf("SELECT TotalCost, POType, POStatus FROM tbFAPOHeader"), QStringList({ "4500.5|2|3" }));
    EXPECT_EQ(valueOf("SELECT TransDate FROM tbFAPOHeader"), stored);
    EXPECT_THROW(conn().callProcedure("spFA_EditPOHeader", header("PO-9")), db::DbError);
    EXPECT_THROW(conn().callProcedure("spFA_SavePOHeader", header("PO-1")), db::DbError); // the number is the key
}

TEST_F(OrderProceduresTest, LinesStoredNotYetReceivedAndLoadedBackInSequenceOrder)
{
    conn().callProcedure("spFA_SavePOHeader", header("PO-1"));
    // Sequence 202610 was numbered after 20269.
    conn().callProcedure("spFA_SavePODetail", { "PO-1", "202610", "", "", "", "D01", "7", "1", "1", "10", 0, "", "1", "0",
                                                "1", "", "" });
    conn().callProcedure("spFA_SavePODetail", { "PO-1", "20269", "PRS-1", "20261", "E001", "D01", "7", "1", "3", "1,000.00", 0,
                                                "dual channel", "1", "50", "1", "", "25" });
    conn().callProcedure("spFA_SavePODetail", { "PO-1", "202611", "", "", "", "D01", "7", "1", "2", "5", "1", "", "2", 0, "1" });
    EXPECT_EQ(rowsOf("SELECT POSequence, IsFree, IsWithCA, COALESCE(PropNum, '-'), LaborCost FROM tbFAPODetail ORDER BY POSequence"),
              QStringList({ "202610|0|0||0", "202611|1|0||0", "20269|0|0||25" }));

    EXPECT_EQ(rows(conn().callProcedure("spFA_LoadPODetail", { " PO-1 " }),
                   { "POSequence", "RRtype", "Request", "ItemID", "item", "Specification", "UomID", "UnitofMeasure", "Quantity",
                     "UnitCost", "Discount", "Laborcost", "RequisitionerID", "DepartmentID", "department", "RIVNum",
                     "RIVSequence", "propNum" }),
              QStringList({ "20269|1|PUMP, INFUSION|7|INFUSION PUMP|dual channel|1|UNIT|3|1000|50|25|E001|D01|RADIOLOGY|PRS-1|20261|",
                            "202610|1||7|INFUSION PUMP||1|UNIT|1|10|0|0||D01|RADIOLOGY|||" }));
    EXPECT_EQ(rows(conn().callProcedure("spFA_LoadPOFree", { "PO-1" }),
                   { "ItemID", "item", "UomID", "UnitofMeasure", "Quantity", "UnitCost", "DepartmentID", "department",
                     "POSequence" }),
              QStringList({ "7|INFUSION PUMP|1|UNIT|2|5|D01|RADIOLOGY|202611" }));
    EXPECT_THROW(conn().callProcedure("spFA_SavePODetail", { "PO-1", "20269", "", "", "", "", "7", "1", "1", "1", 0, "", "1",
                                                             "0", "1", "", "" }),
                 db::DbError); // the sequence is unique over all lines
}

TEST_F(OrderProceduresTest, JobOrderLineFromARepairAndTheMarksOfAPostedJobOrder)
{
    db::Connection& c = conn();
    c.execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, DeptID) VALUES ('1', 'P-0001', '7', 'D01')");
    c.execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, DeptID) VALUES ('2', 'P-0002', '7', 'D01')");
    for (const char* serial : { "1", "2", "3" })
        c.execute("INSERT INTO tbFAAssetRepair (Serial, PropNum, EmpFrom, DeptFrom, DeptTo, Reason, Posted, cancelled, "
                  "RepairType) VALUES (?, ?, 'E001', 'D01', 'S1', 'no power', 1, 0, '1')",
                  { serial, QString::fromLatin1(serial) == "2" ? "P-0002" : "P-0001" });
    c.execute("UPDATE tbFAAssetRepair SET po = 'JO-OLD' WHERE Serial = '3'");
    EXPECT_EQ(rows(c.callProcedure("spFA_LoadPO_JO", { "1" }),
                   { "RRtype", "REASON", "ItemID", "item", "specs", "UomID", "Uom", "UnitCost", "RequisitionerID", "DeptId",
                     "dept", "propNum", "supplierID" }),
              QStringList({ "3|no power|7|INFUSION PUMP|dual channel|1|UNIT|1500|E001|D01|RADIOLOGY|P-0001|S1" }));
    EXPECT_EQ(c.callProcedure("spFA_LoadPO_JO", { "99" }).recordCount(), 0);

    c.callProcedure("spFA_SavePOHeader", header("JO-1", "2"));
    c.callProcedure("spFA_SavePODetail", { "JO-1", "20261", "", "", "E001", "D01", "7", "1", "1", "1500", 0, "", "3", "0", "2",
                                           "P-0001", "0" });
    c.callProcedure("spFA_SavePOHeader", header("PO-2", "1"));
    c.callProcedure("spFA_SavePODetail", { "PO-2", "20262", "", "", "", "D01", "7", "1", "1", "1500", 0, "", "1", "0", "1",
                                           "P-0002", "0" });
    c.callProcedure("spFA_UpdatePO_PostJO", { "PO-2" }); // a purchase order marks nothing
    c.callProcedure("spFA_UpdatePO_PostJO", { "JO-1 " });
    EXPECT_EQ(rowsOf("SELECT Serial, COALESCE(po, ''), COALESCE(post_po, 0), post_podate FROM tbFAAssetRepair ORDER BY Serial"),
              QStringList({ "1|JO-1|1|2026-12-21 09:30:00", "2||0|<null>", "3|JO-OLD|0|<null>" }));
}

} // namespace
