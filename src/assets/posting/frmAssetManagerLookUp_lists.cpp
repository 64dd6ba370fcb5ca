// Property acknowledgement: the lists. The received units waiting for
// acknowledgement with their search, and the posted units a memorandum
// receipt is printed for.
#include "assets/posting/frmAssetManagerLookUp.h"

#include "assets/posting/acknowledgement_data.h"
#include "assets/posting/posting_data.h"
#include "controls/checklistview.h"
#include "controls/cpvbutton.h"
#include "controls/flexgrid.h"
#include "foundation/clsAssetManager.h"
#include "foundation/cls_global.h"
#include "foundation/globals.h"
#include "lookups/frmCodeLookUp.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// The column formatters turn the stored boolean into fixed text, so later reads of a cell get this
// text, not the field's own value.
QString activeText(const db::Field& f) { return f.toBool() ? QStringLiteral("1") : QStringLiteral("0"); }
// POSTED is more than a label: LoadReceivedItems picks the row colour by comparing against it, and
// gridItem_DblClick decides by it whether to print or to open the entry. Changing the word here
// means changing both comparisons.
QString statusText(const db::Field& f) { return f.toBool() ? QStringLiteral("POSTED") : QStringLiteral("PENDING"); }

// The received-items grid, one declaration for both modes' headings.
QList<controls::GridColumn> receivedColumns(bool transfers)
{
    using G = controls::FlexGrid;
    // The order of entries is fixed by use, since other code addresses columns by number: 1 is the
    // record number, 3 the item name and 15 the status. A column inserted before the last one
    // shifts the status away from 15. Columns of width 0 take no room on screen, yet their text
    // can still be read, as the record number is.
    return {
        { {}, QStringLiteral(" "), 0, G::flexAlignCenterCenter },
        { QStringLiteral("RecordNumber"), QStringLiteral("Record No. "), 0, G::flexAlignCenterCenter },
        { QStringLiteral("CANum"), transfers ? QStringLiteral("Transfer Num ") : QStringLiteral("RR Number "), 1700,
          G::flexAlignLeftCenter },
        { QStringLiteral("item"), QStringLiteral("Received Item Name"), 5000, G::flexAlignLeftCenter },
        { QStringLiteral("ItemID"), QStringLiteral("Item Code "), 0, G::flexAlignLeftCenter },
        { QStringLiteral("UomID"), QStringLiteral("UomID "), 0, G::flexAlignLeftCenter },
        { QStringLiteral("UnitofMeasure"), QStringLiteral("UOM "), 0, G::flexAlignLeftCenter },
        { QStringLiteral("Quantity"), QStringLiteral("Quantity "), 0, G::flexAlignCenterCenter },
        { QStringLiteral("MajorCode"), QStringLiteral("Dept Code"), 0, G::flexAlignCenterCenter },
        { QStringLiteral("Major"), QStringLiteral("Dept. "), 0, G::flexAlignLeftCenter },
        { QStringLiteral("acctcode"), QStringLiteral("AccountCode "), 0, G::flexAlignLeftCenter },
        { QStringLiteral("Account"), QStringLiteral("Account Name "), 0, G::flexAlignLeftCenter },
        { QStringLiteral("MinorCode"), QStringLiteral("Minor Category "), 0, G::flexAlignLeftCenter },
        { QStringLiteral("SpecCode"), QStringLiteral("Specification"), 0, G::flexAlignLeftCenter },
        { QStringLiteral("Active"), QStringLiteral("Active"), 0, G::flexAlignLeftCenter, activeText },
        { QStringLiteral("IsPosted"), QStringLiteral("Status"), 3000, G::flexAlignLeftCenter, statusText },
    };
}

// The posted-items list: heading, width in twips and the field each column shows.
struct PostedColumn {
    const char* heading;
    double width;
    // A null field marks a column that no record field fills; LoadPostedItems gives it an empty
    // cell so that the later cells keep their positions.
    const char* field;
};
// Position matters here too: LoadPostedItems uses cell 1 as the record number and cell 3 as the
// item name, and lvwPosted_ItemCheck reads sub-item 1.
const PostedColumn kPostedColumns[] = {
    { "", 500, nullptr },
    { "Tag", 0, "RecordNumber" },
    { "RR Number", 1500, "CANum" },
    { "Item Name", 3000, "item" },
    { "Serial Number", 1500, "PropSerial" },
    { "DeptID", 1500, "DeptId" },
    { "DeptName", 3000, "department" },
    { "AcctCode", 0, "acctcode" },
    { "Employee ID", 1500, "EmpID" },
    { "Employee Name", 3000, "employeename" },
    { "Acknowledgement#", 0, "MRNum" },
    { "Item Code", 0, "ItemID" },
};

} // namespace

void frmAssetManagerLookUp::InitItemGrid()
{
    // Leaves the headings over one blank row. The action chooses between the transfer and the
    // receiving heading for column 2.
    gridItem->Clear();
    gridItem->setColumns(receivedColumns(action == QLatin1String("PTRANS")));
    gridItem->setRows(2);
    gridItem->setCol(15);
}

// showPosted is "1" or "0" and goes to the search unchanged. The other criteria come from the
// form's boxes and from AccountFilter, as they stand at the time of the call.
void frmAssetManagerLookUp::LoadReceivedItems(const QString& showPosted)
{
    // Qt stacks override cursors, so each way out of this method has to restore exactly once; a
    // missed restore would leave the wait cursor on for the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        posting::ReceivedSearch s;
        s.itemText = txtSearch->text();
        s.accountCode = AccountFilter;
        s.departmentId = txtRRSearcheptID->text();
        s.receivingNumber = txtRRNumber->text();
        s.ascending = Option1->isChecked();
        s.showPosted = showPosted;
        db::Recordset rs = posting::searchReceivedUnits(*gConn, s, gUseIARWorkflow);
        if (rs.recordCount() <= 0) {
            InitItemGrid();
            gridItem->setEnabled(false);
        } else {
            gridItem->setEnabled(true);
            gridItem->setRecordset(rs, receivedColumns(action == QLatin1String("PTRANS")));
            // Row 0 holds the headings, so the first record belongs to grid row 1. The record set
            // is walked in step with the rows setRecordset has just filled.
            int row = 1;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row) {
                // A unit without an item name shows the requested item's name instead.
                if (rs.text(QStringLiteral("item")).isEmpty())
                    gridItem->setTextMatrix(row, 3, rs.text(QStringLiteral("requestedItem")));
                // The back colour is applied to the current cell, hence the row and column are set
                // first. Only the status cell is coloured: blue for posted, green for pending.
                gridItem->setRow(row);
                gridItem->setCol(15);
                const bool posted = gridItem->TextMatrix(row, 15) == QLatin1String("POSTED");
                gridItem->setCellBackColor(posted ? QColor(104, 200, 236) : QColor(0, 255, 0));
            }
            // The colouring loop leaves the last row current, so the selection goes back to the
            // first record.
            gridItem->setRow(1);
        }
    } catch (const std::exception& e) {
        // The cursor is restored before the message, so the user does not answer it under a wait
        // cursor.
        QApplication::restoreOverrideCursor();
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
        return;
    }
    QApplication::restoreOverrideCursor();
}

void frmAssetManagerLookUp::cmdSearchRRList_Click()
{
    LoadReceivedItems(chkDeliveredPosted->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmAssetManagerLookUp::cmdSearchRRDept_Click()
{
    clsAssetManager am;
    am.BrowseDepartmentS(txtRRSearcheptID->text().trimmed(), gSetting16Value);
    // The search in LoadReceivedItems filters by this ID; the name beside it is not passed on.
    txtRRSearcheptID->setText(am.Code);
    txtRRSearcheptName->setText(am.Description);
}

void frmAssetManagerLookUp::LoadAccountCodes()
{
    try {
        db::Recordset rs = posting::accountList(*gConn);
        // With no accounts returned, the combo keeps whatever entries it already had.
        if (rs.recordCount() <= 0)
            return;
        cboAccountCode->clear();
        // The blank first entry carries an empty code, which lets the user drop the account filter
        // again. The others show the account name and carry the code as item data.
        cboAccountCode->addItem(QString(), QString());
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            cboAccountCode->addItem(rs.text(QStringLiteral("Account")), rs.text(QStringLiteral("AccountCode")));
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
}

// The account code of the chosen entry, whole (the empty entry: none).
void frmAssetManagerLookUp::cboAccountCode_Click()
{
    // Choosing an account only stores the filter; the list changes at the next search.
    AccountFilter = cboAccountCode->currentData().toString().trimmed();
}

void frmAssetManagerLookUp::cmdMajor_Click()
{
    cls_global& lookup = gLookup();
    // When this lookup succeeds, its result fills the fields directly and the listing is not
    // opened.
    if (lookup.MajorCategory_Found(QStringLiteral("1"), AccountFilter, QString())) {
        txtMajor->setText(lookup.Major());
        txtMajorCode->setText(lookup.MajorCode());
        // Both successful paths reload with "0", whatever chkDeliveredPosted says.
        LoadReceivedItems(QStringLiteral("0"));
        nextField();
        return;
    }
    // The listing form is a shared instance, so its inputs are set anew for each use.
    frmCodeLookUp& f = frmCodeLookUp::instance();
    f.Object = QStringLiteral("2");
    f.AccountCode = AccountFilter;
    f.ensureLoaded();
    f.lblFormName->setText(QStringLiteral("Major Categories Listing"));
    f.Load_MajorCategory(QStringLiteral("1"), AccountFilter, txtMajorCode->text().trimmed());
    f.showModal();
    // Leaving without a choice keeps the previous category and the present list.
    if (!f.Selected) {
        ui::MsgBox(QStringLiteral("No major category selected."), ui::vbExclamation, QStringLiteral("Message"));
        txtMajorCode->setFocus();
        return;
    }
    txtMajorCode->setText(f.SelectedCode);
    txtMajor->setText(f.SelectedDescription);
    LoadReceivedItems(QStringLiteral("0"));
    nextField();
}

// A click withdraws printing; it takes a double-click on a posted row to enable it.
void frmAssetManagerLookUp::gridItem_Click() { cmdPrintPAR->setEnabled(false); }

void frmAssetManagerLookUp::gridItem_DblClick()
{
    // A posted row only enables printing. A pending row with a record number is loaded into the
    // entry tab.
    const int row = gridItem->Row();
    if (gridItem->TextMatrix(row, 15) == QLatin1String("POSTED")) {
        cmdPrintPAR->setEnabled(true);
        return;
    }
    if (gridItem->TextMatrix(row, 1).isEmpty()) {
        ui::MsgBox(QStringLiteral("Record number not found. please contact IRM/EDP"), ui::vbInformation);
        cmdPrintPAR->setEnabled(false);
        return;
    }
    try {
        LoadReceivedItem();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
        // A failed load returns before any tab is switched, so the user stays on the list.
        return;
    }
    // The entry tab is made current before the delivered tab is closed, because Qt picks another
    // tab by itself when the current one is disabled or hidden.
    setTab(TabEntry, true, true);
    tabAcct->setCurrentIndex(TabEntry);
    setTab(TabDelivered, false, false);
    fraDetailsListing->setEnabled(true);
    ui::setBackColor(Frame2, 0x8000000B);
    ProposeSalvage();
    ComputeDepreciation(QString());
    cmdPrintPAR->setEnabled(false);
}

void frmAssetManagerLookUp::setPostedColumns()
{
    QList<controls::CheckListView::Column> columns;
    for (const PostedColumn& c : kPostedColumns)
        columns.append({ QLatin1String(c.heading), c.width });
    lvwPosted->setColumns(columns);
}

void frmAssetManagerLookUp::LoadPostedItems()
{
    // The mode is kept in a member as well as being passed to this search.
    m_reprintFlag = chkPostedItems->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    try {
        posting::PostedSearch s;
        s.itemText = txtItemNAme->text();
        s.departmentId = txtPDeptID->text();
        s.receivingNumber = txtPostedRRnum->text();
        s.employeeId = txtPEmpID->text();
        s.reprint = m_reprintFlag == QLatin1String("1");
        db::Recordset rs = posting::searchPostedUnits(*gConn, s);
        // While set, lvwPosted_ItemCheck ignores check changes. Otherwise restoring a tick below
        // could add its record to lbSelectedItems a second time.
        m_loadingPosted = true;
        lvwPosted->Clear();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (const PostedColumn& c : kPostedColumns)
                cells << (c.field ? rs.text(QLatin1String(c.field)) : QString());
            if (cells[3].isEmpty())
                cells[3] = rs.text(QStringLiteral("requestedItem"));
            const int row = lvwPosted->AddRow(cells);
            // Ticks are restored from lbSelectedItems, so units chosen under one search stay
            // chosen when another search brings them back.
            lvwPosted->setChecked(row, IsItemSelected(cells[1]));
            lvwPosted->setGhosted(row, true);
        }
        m_loadingPosted = false;
    } catch (const std::exception& e) {
        // The flag must fall on failure too, or the user's later ticks would be ignored.
        m_loadingPosted = false;
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

bool frmAssetManagerLookUp::IsItemSelected(const QString& recordNumber) const
{
    for (int i = 0; i < lbSelectedItems->count(); ++i)
        if (lbSelectedItems->item(i)->text() == recordNumber)
            return true;
    return false;
}

void frmAssetManagerLookUp::lvwPosted_ItemCheck(int row, bool checked)
{
    // In reprint mode ticks are not collected in lbSelectedItems.
    if (m_loadingPosted || chkPostedItems->isChecked())
        return;
    const QString record = lvwPosted->SubItem(row, 1);
    if (checked) {
        lbSelectedItems->addItem(record);
        return;
    }
    // Runs backwards because removing an entry moves the later ones up: with the record at 1 and
    // 2, taking 2 first leaves 1 in place. takeItem hands ownership to the caller, hence the
    // delete.
    for (int i = lbSelectedItems->count() - 1; i >= 0; --i)
        if (lbSelectedItems->item(i)->text() == record)
            delete lbSelectedItems->takeItem(i);
}

void frmAssetManagerLookUp::chkPostedItems_Click()
{
    // Switching mode drops both the rows and the collected records, so no selection carries over.
    // The list stays empty until the next search.
    lvwPosted->Clear();
    lbSelectedItems->clear();
    if (chkPostedItems->isChecked()) {
        cmdReprint->setText(QStringLiteral("&Reprint"));
        cmdSave->setEnabled(false);
    } else {
        cmdReprint->setText(QStringLiteral("P&rint"));
        cmdSave->setEnabled(true);
    }
}

void frmAssetManagerLookUp::cmdPostedItems_Click()
{
    // For transfers the button does nothing.
    if (action != QLatin1String("PTRANS"))
        LoadPostedItems();
}
