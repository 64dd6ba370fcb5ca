// The receiving procedures as the save, the list and the edit load call them.
#include "controls/gridentry.h"
#include "support/reopen.h"
#include "db/dberror.h"
#include "procurement/receiving/frmcadetail.h"
#include "procurement/receiving_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Calls the receiving procedures directly with lists of values, then checks the stored rows and
// the recordsets that come back. header() and line() build valid lists whose values count by
// position, and the tests alter single ones by index, so a change in their order has to be
// followed in each test. The second test stores a report through the same procedures and opens the
// entry window on it for editing, to see that boxes, grid and recomputed amounts follow from the
// stored rows.
class ReceivingProceduresTest : public ReceivingTest {
protected:
    // The 27 header values in the save's order.
    QVariantList header(const QString& number, const QString& po = "PO-26-00001", const QString& supplier = "S01")
    {
        // The amounts agree with each other: 1,000 less 10% is 900, 12% VAT on that is 108, and
        // the net is 1,008. The tests replace index 7 (total cost), 13 (remarks), 22 (discount
        // percentage) and 24 (fixed discount).
        return { number, "12/21/2026", "INV-1", "12/20/2026", "DR-1", "12/19/2026", po, "1,000.00", "100", "1008",
                 "E001", "", "2", "two boxes short", "12/21/2026", "12/21/2027", "12/21/2026", "E001", "0", supplier,
                 "108", "12", "10", "", "0", "REQ-4", "1" };
    }
    // The 21 line values.
    QVariantList line(const QString& number, const QString& sequence, const QString& poSequence, const QString& quantity,
                      const QString& backOrder)
    {
        // The eleventh value, the back-order flag, is derived from the quantity owed: "0" gives 0
        // and anything else gives 1.
        return { number, sequence, poSequence, "20261", "1", "1", quantity, "100.0000", "0", backOrder,
                 backOrder == "0" ? "0" : "1", "", "0", "<b>500mA</b>", "", "PO-26-00001", "E001", "D01", "1",
                 "X-RAY MACHINE", "0" };
    }
};

TEST_F(ReceivingProceduresTest, SavedReportLoadsBackAsTheWindowsReadIt)
{
    db::Connection& c = conn();
    c.callProcedure("spFA_SaveCAHeader", header("RR-26-00001"));
    // The lines are stored out of order: as text 202610 sorts before 20269, so the load further
    // down has to compare them as numbers.
    c.callProcedure("spFA_SaveCADetail", line("RR-26-00001", "202610", "2026001", "7", "3"));
    c.callProcedure("spFA_SaveCADetail", line("RR-26-00001", "20269", "2026002", "2", "0"));
    c.callProcedure("spFA_SaveIVNum", { "RR-26-00001", "DR-1", "INV-1" });
    c.callProcedure("spFA_SaveIVNum", { "RR-26-00001", "DR-1", "INV-2" });
    // Open, stamped now, the order's date, the request number and the type.
    EXPECT_EQ(rowsOf("SELECT CAStatus, Transdate, PODate, PRNum, CAClass, TotalCost, Discount, VATPerc, isManual, UserID "
                     "FROM tbFACAHeader WHERE CANum = 'RR-26-00001'"),
              QStringList({ "1|2026-12-21 10:00:00|2026-12-21|REQ-4|1|1000|100|12|0|E001" }));
    // This query sorts the sequence as text, so 202610 comes first here. The request number
    // PRS-26-00001 was not among the values sent; the procedure supplied it.
    EXPECT_EQ(rowsOf("SELECT CASequence, RIVNum, Quantity, BackOrder, IsBackorder, RRtype, isManual, specs, ItemDesc "
                     "FROM tbFACADetail WHERE CANum = 'RR-26-00001' ORDER BY CASequence"),
              QStringList({ "202610|PRS-26-00001|7|3|1||0|<b>500mA</b>|X-RAY MACHINE",
                            "20269|PRS-26-00001|2|0|0||0|<b>500mA</b>|X-RAY MACHINE" }));
    // A purchase return in the same tables is never read as a report.
    c.execute("INSERT INTO tbFACAHeader (CANum, RTNum, transType, CAStatus, supplierID) VALUES ('RR-26-00001', '5', 'RET', '1', 'S01')");
    c.execute("INSERT INTO tbFACADetail (CASequence, CANum, RTNum, ItemID, Quantity) VALUES ('R1', 'RR-26-00001', '5', '1', 1)");

    // The arguments are status, first date, last date and supplier, and an empty one sets no
    // limit. The return stored above shares the report's number, status and supplier, so a single
    // row shows that it was left out.
    db::Recordset list = c.callProcedure("spFA_LoadCAHeader", { "1", "", "", "" });
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.text("Delivery"), "PARTIAL");
    EXPECT_EQ(list.text("supplierName"), "MEDIC SUPPLY");
    EXPECT_EQ(list.field("totalCost").toCurrency(), db::Currency::parse("1000"));
    EXPECT_EQ(c.callProcedure("spFA_LoadCAHeader", { "1", "12/22/2026", "12/31/2026", "" }).recordCount(), 0);
    // The report is stamped 10:00 on that day, so the last date of a range must take in the whole
    // day.
    EXPECT_EQ(c.callProcedure("spFA_LoadCAHeader", { "1", "12/21/2026", "12/21/2026", "S01" }).recordCount(), 1);
    EXPECT_EQ(c.callProcedure("spFA_LoadCAHeader", { "1", "", "", "S02" }).recordCount(), 0);
    EXPECT_EQ(c.callProcedure("spFA_LoadCAHeader", { "3", "", "", "" }).recordCount(), 0);

    db::Recordset lines = c.callProcedure("spFA_LoadCADetails", { "RR-26-00001" });
    // Two and not three: line R1 has the same report number but belongs to the return.
    ASSERT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.text("CASequence"), "20269"); // numbered order: 20269 before 202610
    lines.moveNext();
    EXPECT_EQ(lines.text("CASequence"), "202610");
    EXPECT_EQ(lines.text("BackOrder"), "3");

    // Editing keeps the stamp and the status, and refuses a report that is not open.
    c.setClockOverride(QDateTime(QDate(2026, 12, 22), QTime(9, 0)));
    QVariantList edited = header("RR-26-00001");
    edited[13] = "complete now";
    // The clock now stands a day later, so an edit that stamped the report anew would show
    // 2026-12-22 below.
    c.callProcedure("spFA_EditCAHeader", edited);
    EXPECT_EQ(rowsOf("SELECT CAStatus, Transdate, Remarks FROM tbFACAHeader WHERE CANum = 'RR-26-00001' AND RTNum IS NULL"),
              QStringList({ "1|2026-12-21 10:00:00|complete now" }));
    c.execute("UPDATE tbFACAHeader SET CAStatus = '3' WHERE CANum = 'RR-26-00001' AND RTNum IS NULL");
    EXPECT_THROW(c.callProcedure("spFA_EditCAHeader", edited), db::DbError);
    // A number that was never saved throws too, so an edit that finds no report does not pass for
    // a success.
    EXPECT_THROW(c.callProcedure("spFA_EditCAHeader", header("RR-26-00099")), db::DbError);
    // One number, one report; a quantity beyond 32 bits or no amount is refused.
    EXPECT_THROW(c.callProcedure("spFA_SaveCAHeader", header("RR-26-00001")), db::DbError);
    // 3,000,000,000 would still fit an unsigned 32-bit number; the limit is the signed one,
    // 2,147,483,647.
    EXPECT_THROW(c.callProcedure("spFA_SaveCADetail", line("RR-26-00001", "9", "", "3000000000", "0")), db::DbError);
    QVariantList bad = header("RR-26-00002");
    bad[7] = "12x";
    EXPECT_THROW(c.callProcedure("spFA_SaveCAHeader", bad), db::DbError);
}

// The edit start-up loads a saved report into the boxes and the grid.
TEST_F(ReceivingProceduresTest, EditOpeningLoadsTheSavedReport)
{
    db::Connection& c = conn();
    QVariantList h = header("RR-26-00001");
    h[24] = "50"; // a fixed discount
    // With the percentage at zero, the fixed 50 is the one discount that applies.
    h[22] = "0";
    c.callProcedure("spFA_SaveCAHeader", h);
    c.callProcedure("spFA_SaveCADetail", line("RR-26-00001", "20261", "2026001", "5", "5"));
    c.callProcedure("spFA_SaveIVNum", { "RR-26-00001", "DR-1", "INV-1" });
    c.callProcedure("spFA_SaveIVNum", { "RR-26-00001", "DR-1", "INV-2" });
    frmcadetail& f = testsupport::reopened<frmcadetail>();
    // The mode and the number have to be set before ensureLoaded(), because the start-up it runs
    // loads the report they name.
    f.action = "EDIT";
    f.CANum = "RR-26-00001";
    f.ensureLoaded();
    EXPECT_EQ(f.txtCANum->text(), "RR-26-00001");
    EXPECT_FALSE(f.frameButtons->isEnabled());
    EXPECT_EQ(f.comboTrans->currentText(), "REGULAR");
    EXPECT_TRUE(f.cboDeliveryStatus->currentText().startsWith("PARTIAL"));
    EXPECT_EQ(f.txtSupplier->text(), "MEDIC SUPPLY");
    EXPECT_EQ(f.txtPRNum->text(), "REQ-4");
    EXPECT_EQ(f.txtIVNum[0]->text(), "INV-1");
    EXPECT_EQ(f.txtIVNum[1]->text(), "INV-2");
    // One saved line makes three rows: the heading in row 0, the line in row 1 and a further row
    // after it.
    ASSERT_EQ(f.gridCA->Rows(), 3);
    EXPECT_EQ(f.gridCA->TextMatrix(1, frmcadetail::cQtyOrdered), "10");
    EXPECT_EQ(f.gridCA->TextMatrix(1, frmcadetail::cQtyReceived), "5");
    EXPECT_EQ(f.gridCA->TextMatrix(1, frmcadetail::cBackOrder), "5");
    EXPECT_EQ(f.gridCA->TextMatrix(1, frmcadetail::cItem), "X-RAY MACHINE");
    EXPECT_EQ(f.gridCA->TextMatrix(1, frmcadetail::cRRType), "1");
    EXPECT_EQ(f.gridCA->TextMatrix(1, frmcadetail::cPONum), "PO-26-00001");
    EXPECT_EQ(f.gridCA->TextMatrix(1, frmcadetail::cSpecs), "<b>500mA</b>");
    // The fixed discount ticks its box, which recomputes the amounts.
    EXPECT_TRUE(f.ChkIsFixed->isChecked());
    // Worked out from the line and not taken from the header's 1,000.00: 5 x 100 = 500, less 50 is
    // 450, and 12% VAT of 54 brings the net to 504.
    EXPECT_EQ(f.txtTotalCost->text(), "500");
    EXPECT_EQ(f.txtDiscount->text(), "50");
    EXPECT_EQ(f.txtNetCost->text(), "504");
    EXPECT_TRUE(f.cmdPO->isEnabled());
    f.Unload();
}

} // namespace
