// The received-units grid, the posted-units list and loading a unit into the
// entry fields of the property acknowledgement window.
#include "assets/acknowledgement_fixture.h"
#include "controls/checklistview.h"
#include "controls/maskedbox.h"
#include "db/procedures.h"
#include "support/scoped.h"
#include "support/procedure_spy.h"
#include "support/search_window.h"
#include "support/widgets.h"
#include "ui/vb.h"

#include <QTest>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include "controls/cpvbutton.h"
#include <QTabWidget>
#include <QTreeWidget>

using namespace testsupport;

namespace {

// Puts a procedure of the test's own in place while it lives.
using ProcedureOverride = testsupport::ReplacedProcedure;

class AcknowledgementListsTest : public AcknowledgementTest {
protected:
    // Row 0 holds the headings, so reading starts at 1 and an index in the result is the grid row
    // less one. For units 3, 4, 1 the index of "4" is 1 and its row is 2, hence the + 1 wherever a
    // caller looks up a row.
    static QStringList column(const controls::FlexGrid* g, int col)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r)
            out << g->TextMatrix(r, col);
        return out;
    }
    // The model does not count the heading row, so grid row 1 is model row 0. A cell without a
    // background would come back as a default brush, which is black and matches neither status
    // colour.
    static QColor statusColour(const controls::FlexGrid* g, int row)
    {
        return g->model()->index(row - 1, 15).data(Qt::BackgroundRole).value<QBrush>().color();
    }
    // Gives each row's record number, with "*" after it when the row is ticked, so "2*" is unit 2
    // ticked. Rows here count from 0, unlike the grid's.
    static QStringList posted(const controls::CheckListView* l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->SubItem(i, 1) + (l->checked(i) ? "*" : "");
        return out;
    }
    // Keeps the order and the duplicates of the list box, so a unit entered twice would show
    // twice.
    static QStringList selected(const QListWidget* l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    // A user's tick on row i.
    static void tick(controls::CheckListView* l, int i, bool on)
    {
        // The state is set on the item itself, so the row need not be scrolled into view. Qt
        // reports a change only when the state differs; ticking a row already ticked would run no
        // handler.
        l->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
};

// One window goes through a chain of searches whose filters stay set until they are changed, so
// the steps depend on their order.
TEST_F(AcknowledgementListsTest, ReceivedUnitsFilteredSortedAndColoured)
{
    gShowReceiveItemFrom = true;
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        controls::FlexGrid* g = f.gridItem;
        // Pending units only, by item name; the cancelled one never.
        EXPECT_EQ(column(g, 1), QStringList({ "3", "4", "1" }));
        EXPECT_EQ(column(g, 3), QStringList({ "FOOT STOOL", "LAPTOP", "XRAY MACHINE" })); // requested name fallback
        EXPECT_EQ(column(g, 10), QStringList({ "1204", "1204", "1061" }));
        EXPECT_EQ(g->TextMatrix(3, 8), "00001");
        EXPECT_EQ(g->TextMatrix(3, 9), "X-RAY MACHINES");
        EXPECT_EQ(g->TextMatrix(3, 14), "1");
        EXPECT_EQ(g->TextMatrix(0, 15), "Status");
        EXPECT_NEAR(g->ColWidth(3), 5000, 20);
        // Width 0 hides the record number from the user, while TextMatrix can still read it.
        EXPECT_EQ(g->ColWidth(1), 0);

        // Posted ones too, descending.
        clickAtCentre(f.Option2);
        f.chkDeliveredPosted->setChecked(true);
        clickAtCentre(f.cmdSearchRRList);
        // By name this is XRAY MACHINE twice, LAPTOP twice, then FOOT STOOL. Units of the same
        // name are reversed as well: ascending they come as 1, 2 and 4, 5.
        EXPECT_EQ(column(g, 1), QStringList({ "2", "1", "5", "4", "3" }));
        EXPECT_EQ(column(g, 15), QStringList({ "POSTED", "PENDING", "POSTED", "PENDING", "PENDING" }));
        EXPECT_EQ(statusColour(g, 1), QColor(104, 200, 236));
        EXPECT_EQ(statusColour(g, 2), QColor(0, 255, 0));

        // Choosing an account sets the whole code as the filter and does not search.
        const int it = f.cboAccountCode->findText("IT EQUIPMENT");
        // Index 0 is the empty entry and -1 means not found; both must stop here, since the
        // following checks need a real account.
        ASSERT_GT(it, 0);
        f.cboAccountCode->setCurrentIndex(it);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand.
        Q_EMIT f.cboAccountCode->activated(it);
        EXPECT_EQ(f.AccountFilter, "1204");
        // Still the heading and the five units of the previous search; the new filter waits for
        // the search button.
        EXPECT_EQ(g->Rows(), 6);
        clickAtCentre(f.cmdSearchRRList);
        EXPECT_EQ(column(g, 1), QStringList({ "5", "4", "3" }));
        // The empty entry clears the filter. Left at 1204, it would keep unit 1, whose account is
        // 1061, out of the next search.
        f.cboAccountCode->setCurrentIndex(0);
        Q_EMIT f.cboAccountCode->activated(0);
        EXPECT_TRUE(f.AccountFilter.isEmpty());

        // Receiving number and department.
        typeInto(f.txtRRNumber, "CA-001");
        clickAtCentre(f.cmdSearchRRList);
        EXPECT_EQ(column(g, 1), QStringList({ "2", "1" }));
        // The department is added to the receiving number still typed above, and the two together
        // match no unit.
        f.txtRRSearcheptID->setText("0301");
        clickAtCentre(f.cmdSearchRRList);
        // Nothing found: the headings and one empty row, disabled.
        EXPECT_FALSE(g->isEnabled());
        EXPECT_EQ(g->Rows(), 2);
        EXPECT_EQ(g->TextMatrix(0, 3), "Received Item Name");
        EXPECT_EQ(g->TextMatrix(1, 1), "");
    });
}

TEST_F(AcknowledgementListsTest, StoreWorkflowReadsTheStoresItemMaster)
{
    // With this setting the listing on opening goes through spFA_SearchMasterItem_IAR, which the
    // spy below watches.
    gUseIARWorkflow = true;
    // The name and GL code differ from the LAPTOP and 1204 that the other tests see for this item,
    // so the values in the grid tell which item master was read.
    conn().execute("INSERT INTO Inventory.tbInvMaster (ItemID, ItemName, ItemDesc, GLCode, ItemStatus) "
                   "VALUES ('200', 'STORE LAPTOP', 'STORE DETAILS', '1061', 1)");
    // Created before the window, because the call to be checked is the one made while opening.
    ProcedureSpy spy("spFA_SearchMasterItem_IAR");
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        // One call with six arguments joined by "|": four empty ones, then 1 and 0.
        EXPECT_EQ(spy.callTexts(), QStringList({ "||||1|0" }));
        // The row is looked up by record number, since the store's name may sort elsewhere. A
        // missing unit gives -1 + 1 = 0, the heading row, and the checks below then fail.
        const int laptop = int(column(f.gridItem, 1).indexOf("4")) + 1;
        EXPECT_EQ(f.gridItem->TextMatrix(laptop, 3), "STORE LAPTOP");
        EXPECT_EQ(f.gridItem->TextMatrix(laptop, 10), "1061"); // the store's GL code
        EXPECT_EQ(f.gridItem->TextMatrix(laptop, 13), "STORE DETAILS");
    });
}

TEST_F(AcknowledgementListsTest, PostedUnitsKeepTheirTicksAcrossSearches)
{
    // Unit 4 is pending in the fixture. Posting it gives two posted units without a receipt, so
    // one can be ticked while the other stays unticked.
    conn().execute("UPDATE tbFAAssetManager SET Posted = 1 WHERE RecordNumber = '4'");
    openWindow({ { "action", "PRINT" } }, [&](frmAssetManagerLookUp& f) {
        controls::CheckListView* l = f.lvwPosted;
        EXPECT_EQ(posted(l), QStringList({ "4", "2" })); // LAPTOP, XRAY MACHINE; unit 5 has its receipt
        EXPECT_EQ(l->SubItem(1, 3), "XRAY MACHINE");
        EXPECT_EQ(l->SubItem(1, 6), "RADIOLOGY");
        EXPECT_EQ(l->SubItem(1, 9), "CRUZ, ANA B");
        EXPECT_TRUE(l->ghosted(0));
        EXPECT_TRUE(l->isColumnHidden(1));
        EXPECT_EQ(l->headerItem()->text(10), "Acknowledgement#");

        tick(l, 1, true);
        // A tick copies the record number into lbSelectedItems, the list that outlasts a refill of
        // the rows.
        EXPECT_EQ(selected(f.lbSelectedItems), QStringList({ "2" }));
        clickAtCentre(f.cmdPostedItems);
        // The search refills the rows, and unit 2 must come back ticked because its number is
        // still selected.
        EXPECT_EQ(posted(l), QStringList({ "4", "2*" }));
        // Narrowing to department 0203 drops unit 4 and moves unit 2 up to row 0, which is the row
        // the ticks below use.
        f.txtPDeptID->setText("0203");
        clickAtCentre(f.cmdPostedItems);
        EXPECT_EQ(posted(l), QStringList({ "2*" }));
        EXPECT_TRUE(f.IsItemSelected("2"));
        EXPECT_FALSE(f.IsItemSelected("4"));

        // Unticking removes every entry of the unit, also a doubled one.
        f.lbSelectedItems->addItem("2");
        tick(l, 0, false);
        EXPECT_TRUE(selected(f.lbSelectedItems).isEmpty());

        // Reprinting lists the receipted units; ticks there leave the selection alone.
        tick(l, 0, true);
        // The tick just made gives the switch to reprinting something to empty: both the rows and
        // the selection must go.
        clickAtCentre(f.chkPostedItems);
        EXPECT_EQ(l->count(), 0);
        EXPECT_TRUE(selected(f.lbSelectedItems).isEmpty());
        EXPECT_EQ(f.cmdReprint->text(), "&Reprint");
        EXPECT_FALSE(f.cmdSave->isEnabled());
        // Department 0203 is still typed from the earlier search and would go on narrowing this
        // one.
        f.txtPDeptID->clear();
        clickAtCentre(f.cmdPostedItems);
        EXPECT_EQ(posted(l), QStringList({ "5" }));
        EXPECT_EQ(l->SubItem(0, 10), "MR-1");
        // Ticked, unticked and ticked again, so both directions of the handler are tried while
        // reprinting.
        tick(l, 0, true);
        tick(l, 0, false);
        tick(l, 0, true);
        EXPECT_TRUE(selected(f.lbSelectedItems).isEmpty());

        // Reset: the box unticked runs its click; the receipt number stays.
        f.txtPARNum->setText("17");
        // The first Reset unticks the box, and the box's own click handler has the last word on
        // the caption, leaving "P&rint". At the second Reset the box is already unticked, no click
        // runs, and the caption stays "Print".
        clickAtCentre(f.cmdReset);
        EXPECT_FALSE(f.chkPostedItems->isChecked());
        EXPECT_EQ(f.cmdReprint->text(), "P&rint"); // the ticked box's click ran
        clickAtCentre(f.cmdReset);
        EXPECT_EQ(f.cmdReprint->text(), "Print");
        EXPECT_TRUE(f.cmdSave->isEnabled());
        EXPECT_EQ(f.txtPARNum->text(), "17");
        EXPECT_EQ(l->count(), 0);
    });
}

TEST_F(AcknowledgementListsTest, AutoSearchRunsAtEachKeyWithTheTextBeforeIt)
{
    ProcedureSpy spy("spFA_SearchMasterItem_forPAR");
    openWindow({ { "action", "PRINT" } }, [&](frmAssetManagerLookUp& f) {
        // Opening in PRINT mode already runs a search; its call is dropped so that only those
        // caused by typing are counted.
        spy.calls.clear();
        typeInto(f.txtItemNAme, "LA");
        EXPECT_TRUE(spy.calls.isEmpty()); // auto search off
        f.txtItemNAme->clear();
        clickAtCentre(f.chkAutoSearch);
        typeInto(f.txtItemNAme, "LA");
        // The search runs before the key reaches the field: "L" searches with an empty name and
        // "A" searches with "L". The full "LA" is not searched until another key comes.
        EXPECT_EQ(spy.callTexts(), QStringList({ "||||1|0|", "L||||1|0|" }));
        EXPECT_EQ(posted(f.lvwPosted), QStringList({})); // "L": no posted unit without a receipt starts so
    });
}

TEST_F(AcknowledgementListsTest, TransferredUnitsFoundByTheirTransferNumber)
{
    // The property number ties transfer T-9 to unit 5, the unit expected in both searches below.
    conn().execute("INSERT INTO tbFAAssetTransfer (Serial, PropNum, DeptTo, EmpTo, posted) "
                   "VALUES ('T-9', '1204-2023-0001', '0301', 'E1', 1)");
    ProcedureSpy spy("spFA_SearchMasterItem_forPAR");
    openWindow({ { "action", "PTRANS" } }, [&](frmAssetManagerLookUp& f) {
        // Unlike PRINT, this mode lists nothing on opening, so the spy needs no clearing.
        EXPECT_TRUE(spy.calls.isEmpty());
        clickAtCentre(f.cmdPostedItems); // does nothing in this mode
        EXPECT_TRUE(spy.calls.isEmpty());
        // Setting the text sends no key event and therefore starts no search by itself.
        f.txtItemNAme->setText("T-9");
        f.chkAutoSearch->setChecked(true);
        // Keys that type nothing do not search.
        for (Qt::Key k : { Qt::Key_End, Qt::Key_Shift, Qt::Key_Tab, Qt::Key_Home })
            pressKey(f.txtItemNAme, k);
        EXPECT_TRUE(spy.calls.isEmpty());
        // Tab may have moved the focus away and Home moved the cursor to the front. Both are put
        // back so that the blank lands behind "T-9".
        f.txtItemNAme->setFocus();
        f.txtItemNAme->end(false);
        QTest::keyClick(f.txtItemNAme, Qt::Key_Space); // searches "T-9", then types the blank
        EXPECT_EQ(spy.calls.size(), 1);
        EXPECT_EQ(posted(f.lvwPosted), QStringList({ "5" }));
        EXPECT_EQ(f.lvwPosted->SubItem(0, 10), "MR-1");
        // The reprint search finds it by its transfer number as well.
        f.txtItemNAme->setText("T-9");
        f.chkPostedItems->setChecked(true);
        f.txtItemNAme->end(false);
        QTest::keyClick(f.txtItemNAme, Qt::Key_Space);
        EXPECT_EQ(posted(f.lvwPosted), QStringList({ "5" }));
    });
}

TEST_F(AcknowledgementListsTest, DoubleClickLoadsAPendingUnitWithItsDepreciation)
{
    gShowReceiveItemFrom = true;
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        controls::FlexGrid* g = f.gridItem;
        f.chkDeliveredPosted->setChecked(true);
        clickAtCentre(f.cmdSearchRRList);
        // The row numbers below rest on this order: row 1 is unit 3, row 4 is the pending unit 1,
        // row 5 is the posted unit 2. Any other order ends the checks here.
        ASSERT_EQ(column(g, 1), QStringList({ "3", "4", "5", "1", "2" }));

        // A posted row only enables the acknowledgement reprint; a click disables it.
        doubleClickRow(g, 5, 3);
        EXPECT_TRUE(f.cmdPrintPAR->isEnabled());
        EXPECT_FALSE(f.tabAcct->isTabVisible(1));
        clickRow(g, 5, 3);
        EXPECT_FALSE(f.cmdPrintPAR->isEnabled());

        // A row without its record number.
        g->setTextMatrix(1, 1, "");
        doubleClickRow(g, 1, 3);
        EXPECT_EQ(ui::seam::lastMessage()->text, "Record number not found. please contact IRM/EDP");
        EXPECT_FALSE(f.tabAcct->isTabVisible(1));

        // Enter on a pending row loads it like a double click.
        g->setRow(4);
        g->setCol(3);
        pressKey(g, Qt::Key_Return);
        // Loading swaps the visible tab. The index counts hidden tabs too, so Edit/Post is 1
        // although it is the only one shown.
        EXPECT_EQ(visibleTabs(f), QStringList({ "Edit/Post" }));
        EXPECT_EQ(f.tabAcct->currentIndex(), 1);
        EXPECT_EQ(f.txtRecorNumber->text(), "1");
        EXPECT_EQ(f.txtCANum->text(), "CA-001");
        EXPECT_EQ(f.txtPONum->text(), "PO-5");
        EXPECT_EQ(f.txtRIVNum->text(), "RIV-3");
        EXPECT_EQ(f.txtManufacturer->text(), "ACME MEDICAL");
        EXPECT_EQ(f.txtSpecification->text(), "PORTABLE 220V");
        EXPECT_EQ(f.dtpWarrantyStart->Text(), "03/15/2021");
        EXPECT_EQ(f.dtpWarrantyEnd->Text(), "03/15/2024");
        EXPECT_EQ(f.dtpDateAcquired->Text(), "03/15/2021");
        EXPECT_EQ(f.txtEmpID->text(), "E1");
        EXPECT_EQ(f.txtEmpIDDesc->text(), "CRUZ, ANA B");
        EXPECT_EQ(f.txtDeptID->text(), "0203");
        EXPECT_EQ(f.txtDeptIDDesc->text(), "RADIOLOGY");
        // Loaded from the grid, the cost is formatted; the details offered for a typed receiving
        // number leave it as "100000".
        EXPECT_EQ(f.txtUnitCost->text(), "100,000.00");
        EXPECT_EQ(f.txtKeyNum->text(), "20210001");
        EXPECT_EQ(f.txtInvNum->text(), "IV-7");
        EXPECT_EQ(f.txtDRnum->text(), "DR-9");
        EXPECT_EQ(f.txtSuppID->text(), "S1");
        EXPECT_EQ(f.txtSupplier->text(), "ACME TRADING");
        EXPECT_EQ(f.txtSalval->text(), "1000");
        EXPECT_EQ(f.txtItemID->text(), "100");
        EXPECT_EQ(f.txtItemIDDesc->text(), "XRAY MACHINE");
        EXPECT_EQ(f.txtAccountID->text(), "1061");
        EXPECT_EQ(f.txtAccountIDDesc->text(), "MEDICAL EQUIPMENT");
        EXPECT_EQ(f.txtMajorID->text(), "00001");
        EXPECT_EQ(f.txtquantity->text(), "1");
        EXPECT_EQ(f.txtLife->text(), "7");
        // The depreciation of the worked example: 100,000 less 1,000 over 7 years, 29 months in.
        EXPECT_EQ(f.txtLifeMonths->text(), "84");
        EXPECT_EQ(f.txtDateFullyDepre->text(), "03/15/2028");
        EXPECT_EQ(f.txtRemLifeMonths->text(), "55");
        EXPECT_EQ(f.txtMonthlyDep->text(), "1178.57");
        EXPECT_EQ(f.txtAccumDepre->text(), "34178.53");
        EXPECT_EQ(f.txtRemainingValue->text(), "65821");
        EXPECT_FALSE(f.cmdPrintPAR->isEnabled());
        // The picture is saved only when picture() yields a path.
        if (!picture("").isEmpty()) {
            EXPECT_TRUE(f.grab().save(picture("frmAssetManagerLookUp-post-loaded.png")));
        }
    });
}

TEST_F(AcknowledgementListsTest, TheLastDetailRowWinsAndANonDepreciableAccountKeepsTheFrame)
{
    // Two rows that differ in number, order and cost show which one ends up in the fields. The
    // remaining columns are blank or NULL, so nothing else is filled from them. The override is a
    // local of the test and so outlives the window opened below.
    ProcedureOverride details("spFA_LoadMasterDepartment", [](db::Connection& c, const db::ProcArgs&) {
        const QString others = "'' AS RIVNum, '' AS propNum, '' AS Manufacturer, '' AS Specification, "
                               "NULL AS WarrantyBDate, NULL AS WarrantyEDate, '' AS EmployeeID, '' AS DepartmentID, "
                               "NULL AS AcqDate, '' AS Remarks, '' AS KeyNum, '' AS IVNum, '' AS DRNum, "
                               "'' AS supplierID, '' AS supplierName, '' AS SalvageValue";
        return c.query("SELECT 'CA-A' AS CANum, 'PO-A' AS PONum, 5 AS UnitCost, " + others +
                       " UNION ALL SELECT 'CA-B' AS CANum, 'PO-B' AS PONum, 7 AS UnitCost, " + others);
    });
    // Moves the laptop's item to account 9000, which the window must treat as non-depreciable.
    conn().execute("UPDATE tbFAMaster SET AcctCode = '9000' WHERE ItemCode = '200'");
    openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
        const int laptop = int(column(f.gridItem, 1).indexOf("4")) + 1;
        // A word that no calculation would produce; finding it afterwards proves the depreciation
        // frame was left untouched.
        f.txtLifeMonths->setText("kept");
        doubleClickRow(f.gridItem, laptop, 3);
        EXPECT_EQ(f.txtCANum->text(), "CA-B");
        EXPECT_EQ(f.txtPONum->text(), "PO-B");
        EXPECT_EQ(f.txtUnitCost->text(), "7.00");
        EXPECT_EQ(f.dtpDateAcquired->Text(), "08/10/2023"); // an empty date keeps the set-up's
        EXPECT_TRUE(f.IsNonDepreciable);
        EXPECT_EQ(f.txtLife->text(), "0");
        EXPECT_EQ(f.txtLifeMonths->text(), "kept");
    });
}

TEST_F(AcknowledgementListsTest, TypedReceivingNumberOffersItsDetails)
{
    gManualPosting = true;
    // An answer of nullopt means that no question may appear; itemAfter and caAfter are the two
    // fields once the entry has been left.
    struct Case { bool setting; QString typed; std::optional<ui::MsgBoxResult> answer; QString itemAfter; QString caAfter; };
    const QList<Case> cases{
        { false, "CA-001", std::nullopt, "", "CA-001" },          // setting "23" off: nothing asked
        { true, "CA-404", std::nullopt, "", "CA-404" },           // not in the file: nothing asked
        { true, "CA-001", ui::vbNo, "", "" },                     // No: the entry is emptied
        { true, "CA-001", ui::vbYes, "100", "CA-001" },           // Yes: the report's details
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed.toStdString() + (k.setting ? " on" : " off"));
        gRequireRRNumber = k.setting;
        // The message record is shared by the cases, so it is emptied to make the count below
        // belong to this one.
        ui::seam::clearMessages();
        // The answer is queued beforehand, because the question comes up during the focus change
        // and has to be answered there.
        if (k.answer)
            ui::seam::answer(*k.answer);
        openWindow({ { "action", "POST" } }, [&](frmAssetManagerLookUp& f) {
            // Focus changes only take effect in an active window, and leaving the field is what
            // starts the check.
            f.activateWindow();
            typeInto(f.txtCANum, k.typed);
            EXPECT_EQ(f.txtCANum->text(), k.typed);
            // Up to here the typed number stands unchanged; moving on to the next field triggers
            // the lookup, and settle() lets its events finish.
            f.txtPONum->setFocus(Qt::TabFocusReason);
            settle();
            EXPECT_EQ(ui::seam::messages().size(), k.answer ? 1 : 0);
            if (k.answer) {
                EXPECT_EQ(ui::seam::messages().first().text,
                          "Receiving Number CA-001 is already in the file.\n\n"
                          "You want to ADD a new item for this receiving number?");
                EXPECT_EQ(ui::seam::messages().first().title, "NOTIFICATION");
            }
            EXPECT_EQ(f.txtCANum->text(), k.caAfter);
            EXPECT_EQ(f.txtItemID->text(), k.itemAfter);
            // An empty optional compares unequal to any value, so the cases without a question
            // skip this block.
            if (k.answer == ui::vbYes) {
                EXPECT_EQ(f.txtPONum->text(), "PO-5");
                EXPECT_EQ(f.dtpDateAcquired->Text(), "03/15/2021");
                EXPECT_EQ(f.txtUnitCost->text(), "100000");
                EXPECT_EQ(f.txtquantity->text(), "1");
                EXPECT_EQ(f.txtItemIDDesc->text(), "XRAY MACHINE");
                EXPECT_EQ(f.txtAccountID->text(), "1061");
                EXPECT_EQ(f.txtAccountIDDesc->text(), "MEDICAL EQUIPMENT");
                EXPECT_EQ(f.txtMajorID->text(), "00001");
                EXPECT_EQ(f.txtMajorIDDesc->text(), "X-RAY MACHINES");
                // The test sent the focus to the order number, but accepting the details must move
                // it on to the item code.
                EXPECT_EQ(QApplication::focusWidget(), f.txtItemID);
            }
        });
    }
}

} // namespace
