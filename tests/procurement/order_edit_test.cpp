// Saved orders opened again for editing, saved again, reset and printed.
#include "foundation/mod_Report.h"
#include "procurement/order_fixture.h"
#include "reporting/printing.h"
#include "support/reopen.h"
#include "server/document_version.h"
#include "support/reports.h"
#include "ui/app.h"

#include <QFile>
#include <QGroupBox>

namespace {

using P = frmPODetail;

// Adds the round trip of a saved order to OrderTest: savePurchaseOrder() enters and saves one
// through the window, openEdit() opens it again as the list would, and flags() shows which
// requisition lines are taken.
class OrderEditTest : public OrderTest {
protected:
    // A purchase order of requisition lines 20261 and 20262 and a free item,
    // saved through the window; its number.
    QString savePurchaseOrder(const QStringList& sequences = { "20261", "20262" })
    {
        frmPODetail& f = openNew();
        header(f, 1, "S1", "NET 30 DAYS");
        f.chkWithVAT->setChecked(true);
        f.txtRemark->setPlainText("for the new wing");
        f.txtWarranty->setPlainText("one year");
        int row = 1;
        // Each sequence fills one grid row from row 1 on, with 2 pieces at 100.00, so 200 a line
        // before labour.
        for (const QString& s : sequences) {
            const QString item = valueOf("SELECT ItemID FROM tbFARIVDetail WHERE RIVSequence = ?", { s });
            putLine(f, row, item, "2", "100.00", s, "PRS-1");
            ++row;
        }
        f.gridPO->SetText(1, P::cLabor, "50.00");
        // Brings the labour into the first line: 2 x 100 + 50 = 250. With the default two lines
        // the order comes to 450; the free item, 5 x 10 = 50, is not part of that. ShowTotals()
        // follows once both grids are computed.
        f.ComputeLine(1);
        f.gridPOFree->SetText(1, P::fItemID, "9");
        f.gridPOFree->SetText(1, P::fRRType, "2");
        f.gridPOFree->SetText(1, P::fUomID, "2");
        f.gridPOFree->SetText(1, P::fQty, "5");
        f.gridPOFree->SetText(1, P::fUnitCost, "10");
        f.gridPOFree->SetText(1, P::fDeptID, "D01");
        f.ComputeFreeLine(1);
        f.ShowTotals();
        // The approver list can be empty; then nothing is picked.
        if (f.cboApprovedBy->count() > 0)
            f.cboApprovedBy->setCurrentIndex(f.cboApprovedBy->findText("DR. ANA REYES"));
        save(f);
        // The highest number is the order just saved: numbers such as PO-26-00001 are padded with
        // zeros, so they sort as text in the order they were given.
        return valueOf("SELECT MAX(PONum) FROM tbFAPOHeader");
    }
    // The entry window as the list's Edit leaves it: the hand-over values,
    // the manual flag, the header boxes from the list row, the type.
    frmPODetail& openEdit(const QString& number)
    {
        testsupport::reopened<frmPODetail>();
        // The order of the steps is that of a real opening: the globals and the two members first,
        // then ensureLoaded(), then the header boxes, and show() last.
        gPOAction = QStringLiteral("EDIT");
        gSelectedPONum = number;
        // An order without a type counts as type 1, a purchase order.
        gSelectedPOType = valueOf("SELECT COALESCE(POType, '1') FROM tbFAPOHeader WHERE PONum = ?", { number });
        frmPODetail& f = entry();
        f.IsManualPO = valueOf("SELECT IsManual FROM tbFAPOHeader WHERE PONum = ?", { number }) == "1";
        f.LoadedVersion = docversion::read(conn(), docversion::kOrder, number); // as the list read it
        f.ensureLoaded();
        // The row comes back as one text with its columns joined by '|', and h[0] to h[11] follow
        // the SELECT list, so a column added in the middle shifts the rest. The order must exist,
        // or there is nothing to index. The LEFT JOINs keep an order whose supplier or terms are
        // not found.
        const QStringList h = rowsOf("SELECT h.PONum, h.SupplierID, s.SupplierName, h.TermsID, t.Terms, h.IsVAT, "
                                     "h.IsAccredited, h.TotalCost, h.Discount, h.NetCost, h.Remarks, h.Warranty "
                                     "FROM tbFAPOHeader h LEFT JOIN tbFASupplier s ON s.SupplierID = h.SupplierID "
                                     "LEFT JOIN Inventory.tbInvTerms t ON t.TermsID = h.TermsID WHERE h.PONum = ?",
                                     { number })
                                 .value(0)
                                 .split('|');
        f.txtPONum->setText(h[0]);
        // A fixed day, not the one stored with the order.
        f.dtPODate->setValue(QDate(2026, 12, 21));
        f.txtSupplierID->setText(h[1]);
        f.txtSupplier->setText(h[2]);
        // An entry of the terms list is the name, the blanks and then the ID, so both must match:
        // NET 30 DAYS with 130 behind it.
        f.cboTerm->setCurrentIndex(f.cboTerm->findText(h[4] + kBlanks + h[3]));
        f.chkWithVAT->setChecked(h[5] == "1");
        f.chkAccreditedSupplier->setChecked(h[6] == "1");
        f.txtTotalCost->setText(P::MoneyText(db::Currency::parse(h[7])));
        f.txtDiscount->setText(P::MoneyText(db::Currency::parse(h[8])));
        f.txtNetCost->setText(P::MoneyText(db::Currency::parse(h[9])));
        f.txtRemark->setPlainText(h[10]);
        f.txtWarranty->setPlainText(h[11]);
        f.SetPOType(std::int16_t(gSelectedPOType.toInt()));
        show(f);
        return f;
    }
    // All requisition lines in one text, in sequence order, such as "20261|1 20262|0 20263|0", so
    // one comparison also shows that no other line changed.
    QString flags() { return rowsOf("SELECT RIVSequence, IsWithPO FROM tbFARIVDetail ORDER BY RIVSequence").join(' '); }
};

TEST_F(OrderEditTest, APurchaseOrderOpensForEditWithItsLinesFreeItemsAndApprover)
{
    // Set before the first save, so that the approver can be chosen there and be read back on
    // edit.
    gPOApproverSelection = true;
    const QString number = savePurchaseOrder();
    EXPECT_EQ(number, "PO-26-00001");
    // 250 for the X-ray line with its labour and 200 for the monitor; the free goods are left out.
    EXPECT_EQ(rowsOf("SELECT TotalCost, Discount, NetCost, IsVAT, ApprovedBy, TermsID FROM tbFAPOHeader"),
              QStringList({ "450|0|450|1|DR. ANA REYES|130" }));
    EXPECT_EQ(flags(), "20261|1 20262|1 20263|0");

    frmPODetail& f = openEdit(number);
    EXPECT_EQ(f.comboTrans->currentText(), "PURCHASE ORDER");
    EXPECT_FALSE(f.comboTrans->isEnabled());
    EXPECT_FALSE(f.chkIsManualPO->isChecked());
    EXPECT_TRUE(f.frmFooter->isEnabled());
    EXPECT_EQ(f.cboApprovedBy->currentText(), "DR. ANA REYES");
    EXPECT_EQ(f.txtPONum->text(), number);
    EXPECT_EQ(f.txtRemark->toPlainText(), "for the new wing");
    EXPECT_EQ(f.cboTerm->currentText(), "NET 30 DAYS" + kBlanks + "130");
    ctlGrid* g = f.gridPO;
    // The heading row and the two lines. An ASSERT, since the cells below are read by row number.
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->GetText(1, P::cItem), "X-RAY MACHINE");
    EXPECT_EQ(g->GetText(1, P::cRequest), "X-RAY MACHINE");
    EXPECT_EQ(g->GetText(1, P::cLabor), "50.00");
    EXPECT_EQ(g->GetText(1, P::cTotal), "250.00"); // labour counts, as in entry
    EXPECT_EQ(g->GetText(2, P::cRIVSeq), "20262");
    EXPECT_EQ(g->GetText(2, P::cDept), "RADIOLOGY");
    ASSERT_EQ(f.gridPOFree->Rows(), 2);
    EXPECT_EQ(f.gridPOFree->GetText(1, P::fItem), "GLOVES");
    EXPECT_EQ(f.gridPOFree->GetText(1, P::fEdited), "1");
    EXPECT_EQ(f.gridPOFree->GetText(1, P::fNet), "50.00");
    EXPECT_EQ(f.txtTotalCost->text(), "450.00"); // as the list filled it
    EXPECT_EQ(f.txtFreeGoods->text(), "50");
    picture(&f, "frmPODetail-edit.png");

    // Saved again without the monitor: its requisition line is free again,
    // the X-ray's stays taken, and every line gets a new sequence.
    ui::seam::answer(ui::vbYes);
    // The button removes the current row, which is the monitor's.
    f.gridPO->setRow(2);
    testsupport::clickAtCentre(f.cmdRemove);
    // Once the window adds up the lines itself the box reads "250"; the "450.00" above was the
    // text filled in from the list.
    EXPECT_EQ(f.txtTotalCost->text(), "250");
    save(f);
    EXPECT_EQ(ui::seam::messageTexts().last(), "PO successfully saved.");
    EXPECT_EQ(flags(), "20261|1 20262|0 20263|0");
    // The lines are not updated in place: the two that remain are stored anew as 20264 and 20265,
    // and the earlier ones are gone.
    EXPECT_EQ(rowsOf("SELECT POSequence, ItemID, IsFree, RRType FROM tbFAPODetail ORDER BY POSequence"),
              QStringList({ "20264|1|0|1", "20265|9|1|2" }));
    EXPECT_EQ(rowsOf("SELECT TotalCost, POStatus, ApprovedBy FROM tbFAPOHeader"), QStringList({ "250|1|DR. ANA REYES" }));
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAUserLogs WHERE Remarks = ?", { "Edited Purchase Order : " + number }), "1");
}

TEST_F(OrderEditTest, ReSaveFreesOnlyItsOwnLinesAndAnotherOrderKeepsItsLine)
{
    const QString first = savePurchaseOrder({ "20261" });
    const QString second = savePurchaseOrder({ "20263" });
    EXPECT_EQ(flags(), "20261|1 20262|0 20263|1");
    // The first order takes the monitor too and is saved again.
    frmPODetail& f = openEdit(first);
    // Row 1 holds the order's own line, so the monitor goes into row 2.
    putLine(f, 2, "4", "2", "100.00", "20262", "PRS-1");
    save(f);
    EXPECT_EQ(flags(), "20261|1 20262|1 20263|1");
    // Two orders on one line: the second may not take the X-ray as well.
    frmPODetail& g = openEdit(second);
    putLine(g, 2, "1", "1", "100.00", "20261", "PRS-1");
    ui::seam::clearMessages();
    save(g);
    // The whole list is compared, in order: the question, the reason with the item's name, and the
    // closing notice. A further message would fail the test.
    EXPECT_EQ(ui::seam::messageTexts(),
              QStringList({ "Do you want to save the PO now?",
                            "You can no longer add item X-RAY MACHINE because it was already added.",
                            "PO no yet saved. Please complete the needed data before saving." }));
    EXPECT_EQ(g.txtPONum->text(), second); // an existing order keeps its number
    EXPECT_EQ(flags(), "20261|1 20262|1 20263|1");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAPODetail WHERE PONum = ?", { second }), "2"); // as it was: line and free item
}

TEST_F(OrderEditTest, AnOrderPostedOrCancelledSinceTheListLoadedIsNotSavedAgain)
{
    const QString number = savePurchaseOrder({ "20261" });
    for (const char* status : { "3", "2" }) {
        // Opened while the order is still open; the status changes only afterwards, behind the
        // window's back.
        frmPODetail& f = openEdit(number);
        conn().execute("UPDATE tbFAPOHeader SET POStatus = ?", { QString::fromLatin1(status) });
        ui::seam::clearMessages();
        save(f);
        // Message 0 is the question whether to save, so the refusal is number 1. value() gives an
        // empty text when it is missing, which fails the comparison instead of stopping the
        // program.
        EXPECT_EQ(ui::seam::messageTexts().value(1), QString::fromLatin1(status) == "3"
                                                         ? "You can no longer edit this PO because it was already posted."
                                                         : "You can no longer edit this PO because it was already cancelled.");
        // The line and the free item are still there, so the refused save had not removed the old
        // lines.
        EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAPODetail"), "2");
        EXPECT_EQ(flags(), "20261|1 20262|0 20263|0");
        // Open again, so that the next pass starts from an order that can be edited.
        conn().execute("UPDATE tbFAPOHeader SET POStatus = '1'");
    }
}

// Two workstations editing one order: the one that saves second is told,
// nothing of its save is written, and its window keeps what was typed.
TEST_F(OrderEditTest, AnOrderEditedElsewhereSinceTheListLoadedIsNotOverwritten)
{
    const QString number = savePurchaseOrder({ "20261" });
    frmPODetail& f = openEdit(number);
    f.txtRemark->setPlainText("deliver to the annex");
    {
        // A second connection plays the other workstation. It claims the version that f loaded and
        // changes the remark in one transaction, committed before f saves, so the version f holds
        // is out of date by then. The block closes the connection first.
        auto other = database().openAnother();
        db::Transaction t(*other);
        docversion::claim(*other, docversion::kOrder, number, f.LoadedVersion);
        other->execute("UPDATE tbFAPOHeader SET Remarks = 'changed elsewhere' WHERE PONum = ?", { number });
        t.commit();
    }
    ui::seam::clearMessages();
    save(f);
    EXPECT_TRUE(ui::seam::messageTexts().contains(
        QString("Purchase order %1 was changed on another workstation since you opened it. Your changes were not saved; "
                "close it and open it again to see the other changes.")
            .arg(number)))
        << ui::seam::messageTexts().join(" / ").toStdString();
    EXPECT_EQ(f.txtRemark->toPlainText(), "deliver to the annex");
    // The other workstation's remark stands, and the lines and flags checked below are those of
    // the first save: the refused one left nothing half done.
    EXPECT_EQ(valueOf("SELECT Remarks FROM tbFAPOHeader WHERE PONum = ?", { number }), "changed elsewhere");
    EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAPODetail"), "2");
    EXPECT_EQ(flags(), "20261|1 20262|0 20263|0");
}

TEST_F(OrderEditTest, ResetOfAnEditedOrderMakesANewOrder)
{
    const QString number = savePurchaseOrder({ "20261" });
    frmPODetail& f = openEdit(number);
    testsupport::clickAtCentre(f.cmdReset);
    EXPECT_EQ(f.txtPONum->text(), "NEW");
    // The action goes back to ADD along with the number; with EDIT left in place the next save
    // would be taken for the old order.
    EXPECT_EQ(gPOAction, "ADD");
    EXPECT_EQ(f.gridPO->Rows(), 2);
    EXPECT_EQ(f.gridPO->GetText(1, P::cItemID), "");
    header(f, 1);
    putLine(f, 1, "4", "1", "300.00");
    save(f);
    // The old order keeps its 2 x 100 + 50 = 250, and the new one gets the next number.
    EXPECT_EQ(rowsOf("SELECT PONum, TotalCost FROM tbFAPOHeader ORDER BY PONum"),
              QStringList({ number + "|250", "PO-26-00002|300" }));
}

TEST_F(OrderEditTest, AJobOrderTakesItsLineFromARepairAndKeepsItOnEdit)
{
    frmPODetail& f = openNew();
    // The type is chosen before the button is clicked, because for a job order that button offers
    // asset repairs instead of requisitions.
    f.comboTrans->setCurrentIndex(2);
    // Queued first, since the click opens the pick list and needs the answer at once.
    testsupport::answerNextPick("1");
    testsupport::clickAtCentre(f.cmdRIV);
    ctlGrid* g = f.gridPO;
    ASSERT_EQ(g->Rows(), 3); // the line and a new blank row
    EXPECT_EQ(g->GetText(1, P::cRRType), "3");
    EXPECT_EQ(g->GetText(1, P::cRequest), "REPAIR : NO DISPLAY");
    EXPECT_EQ(g->GetText(1, P::cSpec), "17 inch\r\nREPAIR : NO DISPLAY");
    EXPECT_EQ(g->GetText(1, P::cUnitCost), "250.00");
    EXPECT_EQ(g->GetText(1, P::cNet), "250.00");
    EXPECT_EQ(g->GetText(1, P::cPropNum), "P-0001");
    EXPECT_EQ(g->GetText(1, P::cDept), "PHARMACY");
    EXPECT_EQ(f.txtSupplierID->text(), "S2");
    EXPECT_EQ(f.txtSupplier->text(), "BIOMED REPAIRS");
    // The line comes from the repair, so its columns are locked except 9, 10 and 12 below. The
    // number is streamed to show which column failed.
    for (int c : { 1, 2, 4, 5, 6, 7, 8, 11, 13, 14, 16, 17, 18, 19, 20, 21 })
        EXPECT_TRUE(g->ColumnLocked(c)) << c;
    for (int c : { 9, 10, 12 })
        EXPECT_FALSE(g->ColumnLocked(c)) << c;
    typeCell(g, 1, P::cLabor, "1500");
    // 250 for the repair and 1,500 labour, added up as soon as the cell is typed.
    EXPECT_EQ(g->GetText(1, P::cNet), "1,750.00");
    // Found by its beginning, because the entry carries blanks and an ID behind the name.
    for (int i = 0; i < f.cboTerm->count(); ++i)
        if (f.cboTerm->itemText(i).startsWith("CASH"))
            f.cboTerm->setCurrentIndex(i);
    save(f);
    EXPECT_EQ(ui::seam::messageTexts().last(), "PO successfully saved.");
    EXPECT_EQ(rowsOf("SELECT PONum, POType, SupplierID, NetCost FROM tbFAPOHeader"), QStringList({ "PO-26-00001|2|S2|1750" }));
    EXPECT_EQ(rowsOf("SELECT RRType, PropNum, LaborCost, UnitCost FROM tbFAPODetail"), QStringList({ "3|P-0001|1500|250" }));

    frmPODetail& e = openEdit("PO-26-00001");
    EXPECT_EQ(e.comboTrans->currentText(), "JOB ORDER");
    // The caption follows the type on edit too, not only when the type is chosen by hand.
    EXPECT_EQ(e.cmdRIV->text(), "Asset Repair");
    EXPECT_EQ(e.gridPO->GetText(1, P::cPropNum), "P-0001");
    EXPECT_EQ(e.gridPO->GetText(1, P::cNet), "1,750.00");
    EXPECT_EQ(e.txtNetCost->text(), "1,750.00");
}

TEST_F(OrderEditTest, AManualOrderOpensManual)
{
    frmPODetail& f = openNew();
    // Ticked before the line is entered: a manual line has a typed request number, PRS-OLD, but no
    // requisition sequence.
    f.chkIsManualPO->setChecked(true);
    header(f, 1);
    putLine(f, 1, "4", "3", "250.00", "", "PRS-OLD");
    save(f);
    EXPECT_EQ(rowsOf("SELECT IsManual FROM tbFAPOHeader"), QStringList({ "1" }));
    frmPODetail& e = openEdit("PO-26-00001");
    EXPECT_TRUE(e.chkIsManualPO->isChecked());
    EXPECT_FALSE(e.chkIsManualPO->isEnabled());
    // In a manual order the item is typed in, so its column stays open while the requisition
    // button is off.
    EXPECT_FALSE(e.gridPO->ColumnLocked(P::cItemID));
    EXPECT_FALSE(e.cmdRIV->isEnabled());
    EXPECT_EQ(e.gridPO->GetText(1, P::cRIVNum), "PRS-OLD");
    e.txtTotalCost->setText("1.00"); // a stale value in the box: the lines decide
    save(e);
    // 3 x 250 = 750 is stored, not the 1.00 in the box.
    EXPECT_EQ(rowsOf("SELECT IsManual, TotalCost FROM tbFAPOHeader"), QStringList({ "1|750" }));
}

TEST_F(OrderEditTest, SaveAndPrintPrintsTheOrderAndThePdfReadsBack)
{
    ui::setProgramFolder(tempFolder());
    QDir().mkpath(tempFolder() + "/Reports");
    QFile::copy(testsupport::builtReportsFolder() + "/PO.rpt", tempFolder() + "/Reports/PO.rpt");
    // Written with a backslash although the file was copied with '/'; both must lead to the same
    // report.
    gReportsPath = tempFolder() + "\\Reports";
    gCompanyName = "Saint Luke General Hospital";
    gHospAddress = "123 Rizal Avenue, Quezon City";
    gHospContact = "Tel. 555-0100";
    gReviewedByName = "Lina Tan";
    gApprovedByName = "Jose Cruz";

    QString caption;
    // Registered before the save, which opens the viewer from within the click; the handler notes
    // the title while the window exists.
    ui::seam::onModal("frmReportViewer", [&](QWidget* w) { caption = w->windowTitle(); });
    frmPODetail& f = openNew();
    header(f, 1, "S1", "NET 30 DAYS");
    putLine(f, 1, "1", "3", "100.00", "20261", "PRS-1");
    f.gridPO->SetText(1, P::cLabor, "50.00");
    f.gridPO->SetText(1, P::cDiscount, "20.00");
    // 3 x 100 + 50 labour - 20 discount = 330, and the free item is 4 x 10 = 40; both amounts are
    // looked for in the printed text.
    f.ComputeLine(1);
    f.gridPOFree->SetText(1, P::fItemID, "9");
    f.gridPOFree->SetText(1, P::fQty, "4");
    f.gridPOFree->SetText(1, P::fUnitCost, "10");
    f.ComputeFreeLine(1);
    f.ShowTotals();
    ui::seam::answer(ui::vbYes);
    testsupport::clickAtCentre(f.cmdSavePrint);
    EXPECT_EQ(caption, "Purchase Order");
    EXPECT_FALSE(f.isVisible());

    const QString pdf = tempFolder() + "/po.pdf";
    // Sends the printout to a file whose text can be read. The setting stays in force until it is
    // changed, so it is cleared at the end of the test.
    reporting::setPrintOutputFile(pdf);
    OpenMainReport(gReportsPath + "\\PO.rpt", { gHospAddress, gCompanyName.toUpper(), gHospContact.toUpper(), "LINA TAN",
                                                "JOSE CRUZ", "PO-26-00001" });
    // Checked before printing, since without a loaded report there is nothing to print.
    ASSERT_TRUE(gReportLoaded);
    PrintReportDirect(false, 1);
    const QString text = testsupport::pdfText(pdf);
    for (const char* s : { "SAINT LUKE GENERAL HOSPITAL", "PURCHASE ORDER", "PO-26-00001", "12/21/2026", "MEDTECH SUPPLY",
                           "NET 30 DAYS", "X-RAY MACHINE", "330.00", "FREE ITEMS", "GLOVES", "40.00", "LINA TAN", "JOSE CRUZ",
                           "Net Amount:" })
        EXPECT_TRUE(text.contains(QLatin1String(s))) << s << "\n" << text.toStdString();
    // Nothing spread over the page but the footer, whose print time and page
    // number stand at its two edges.
    for (const QString& line : text.split('\n')) {
        // A run of 100 blanks in a line means that texts were pushed far apart on the page.
        if (!line.startsWith(QLatin1String("Printed "))) {
            EXPECT_FALSE(line.contains(QString(100, ' '))) << line.toStdString();
        }
    }
    if (qEnvironmentVariableIsSet("RA_TEST_PICTURES"))
        QFile::copy(pdf, picturePath("PO.pdf"));

    // A job order prints under its own heading.
    conn().execute("UPDATE tbFAPOHeader SET POType = '2', ApprovedBy = 'DR. ANA REYES'");
    // A file of its own, so that the text checked below cannot come from the first printout.
    const QString jo = tempFolder() + "/jo.pdf";
    reporting::setPrintOutputFile(jo);
    OpenMainReport(gReportsPath + "\\PO.rpt", { gHospAddress, gCompanyName.toUpper(), "", "LINA TAN", "JOSE CRUZ", "PO-26-00001" });
    ASSERT_TRUE(gReportLoaded);
    PrintReportDirect(false, 1);
    const QString jtext = testsupport::pdfText(jo);
    EXPECT_TRUE(jtext.contains("JOB ORDER")) << jtext.toStdString();
    EXPECT_TRUE(jtext.contains("J.O. Number:"));
    // The approver stored with the order is printed, although the parameter still names JOSE CRUZ.
    EXPECT_TRUE(jtext.contains("DR. ANA REYES"));
    reporting::setPrintOutputFile(QString());
}

} // namespace
