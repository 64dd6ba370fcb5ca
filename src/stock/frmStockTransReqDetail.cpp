/*
 * Edits one stock transfer request: its header, a set of entry boxes and a grid holding its lines.
 * The opener sets the action and the request number first; Form_Load then either proposes a number
 * for a new request or loads the stored one. Lines travel both ways between boxes and grid: Add
 * writes the boxes into a free row, and a double-click takes a row back out for changing. These
 * edits stay in the window until Save, which rereads the whole grid and stores header and lines in
 * one transaction. The version loaded with the header is sent back with that save.
 */
#include "stock/frmStockTransReqDetail.h"

#include "foundation/column_limits.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/connection.h"
#include "db/outcome.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "procurement/requisitions/requisition_data.h"
#include "stock/stock_windows.h"
#include "stock/transfer_request_data.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/named.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using controls::FlexGrid;

namespace {

const QString kTitle = QStringLiteral("Message");

// Cell indexes of the items grid. They start at 1 because column 0 is a narrow margin without
// heading, and they must keep step with the headings and widths in InitializeItemsGrid.
enum Col { ColItem = 1, ColItemId = 2, ColSpec = 3, ColSequence = 4, ColEdited = 5, ColMode = 6, ColPurpose = 7, ColQty = 8, ColCost = 9 };

// Grid cells hold text, so a flag is kept as a word.
QString flagText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// A cell the window wrote itself, or a box read by its rule already.
db::Currency number(const QString& t) { return ui::shownNumber(t); }

// A number's text without grouping or trailing zeros ("0" when blank).
QString numberText(const QString& t) { return stock::plainNumber(number(t)); }

} // namespace

// Makes the controls, then the layouts that place them, then the event filter and the signals, as
// each step uses pointers set by the one before. No request is loaded here; that is left to
// Form_Load, when action and vSRnum are known.
frmStockTransReqDetail::frmStockTransReqDetail()
{
    setObjectName(QStringLiteral("frmStockTransReqDetail"));
    workingValues(action, vSRnum, m_editMode, m_loadedVersion);
    setCaption(QString());

    RA_NAMED(lblBanner, QLabel, this)->setText(QStringLiteral("STOCK TRANSFER REQUEST"));
    QFont heading = lblBanner->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 4);
    lblBanner->setFont(heading);

    RA_NAMED(txtRIVNum, QLineEdit, this);
    txtRIVNum->setReadOnly(true); // the request's number, taken by the save, never typed
    RA_NAMED(dtRIVDate, controls::DTPicker, this)->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    RA_NAMED(dtRequiredDate, controls::DTPicker, this)->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    RA_NAMED(txtRequisitionerID, QLineEdit, this);
    RA_NAMED(txtRequisitioner, QLineEdit, this);
    RA_NAMED(cmdRequisitioner, QPushButton, this)->setText(QStringLiteral("..."));
    RA_NAMED(txtDepartmentID, QLineEdit, this);
    limitToColumns({ { txtRequisitionerID, "tbFASRHeader", "RequisitionerID" },
                     { txtDepartmentID, "tbFASRHeader", "DepartmentID" } });
    RA_NAMED(txtDepartment, QLineEdit, this);
    RA_NAMED(cmdDepartment, QPushButton, this)->setText(QStringLiteral("..."));
    RA_NAMED(chkRush, QCheckBox, this)->setText(QStringLiteral("Rush?"));

    auto* fraEntry = new QGroupBox(QStringLiteral("Items Entry"), this);
    fraEntry->setObjectName(QStringLiteral("fraItemsEntry"));
    RA_NAMED(txtItemID, QLineEdit, fraEntry);
    RA_NAMED(cmdItem, QPushButton, fraEntry)->setText(QStringLiteral("..."));
    RA_NAMED(txtItem, QLineEdit, fraEntry);
    RA_NAMED(txtSpecification, QLineEdit, fraEntry);
    RA_NAMED(txtPurpose, QLineEdit, fraEntry);
    RA_NAMED(txtQty, QLineEdit, fraEntry);
    RA_NAMED(txtUnitCost, QLineEdit, fraEntry);
    RA_NAMED(cmdAdd, QPushButton, fraEntry)->setText(QStringLiteral("&ADD"));

    auto* fraList = new QGroupBox(QStringLiteral("Items List"), this);
    fraList->setObjectName(QStringLiteral("fraItemsList"));
    RA_NAMED(gridRIV, FlexGrid, fraList);
    gridRIV->setSelectionMode(FlexGrid::flexSelectionByRow);
    gridRIV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RA_NAMED(cmdRemove, QPushButton, this)->setText(QStringLiteral("&Remove Item"));
    RA_NAMED(cmdSave, QPushButton, this)->setText(QStringLiteral("&SAVE"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("&CLOSE"));
    // In a Qt dialog an auto-default button can answer Enter pressed in another control. Here
    // Enter has its own meaning in each box, given by eventFilter, so this is turned off.
    for (QPushButton* b : { cmdRequisitioner, cmdDepartment, cmdItem, cmdAdd, cmdRemove, cmdSave, cmdClose })
        b->setAutoDefault(false);

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Transfer Request #:"), this), 0, 0);
    head->addWidget(txtRIVNum, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Request Date:"), this), 0, 3);
    head->addWidget(dtRIVDate, 0, 4);
    head->addWidget(new QLabel(QStringLiteral("Requisitioner:"), this), 1, 0);
    head->addWidget(txtRequisitionerID, 1, 1);
    head->addWidget(cmdRequisitioner, 1, 2);
    head->addWidget(txtRequisitioner, 1, 3, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Date Required: "), this), 2, 3);
    head->addWidget(dtRequiredDate, 2, 4);
    head->addWidget(new QLabel(QStringLiteral("Department:"), this), 3, 0);
    head->addWidget(txtDepartmentID, 3, 1);
    head->addWidget(cmdDepartment, 3, 2);
    head->addWidget(txtDepartment, 3, 3, 1, 2);
    head->addWidget(chkRush, 2, 1);
    head->setColumnStretch(3, 1);

    auto* entry = new QGridLayout(fraEntry);
    entry->addWidget(new QLabel(QStringLiteral("Item Name:"), fraEntry), 0, 0);
    entry->addWidget(txtItemID, 0, 1);
    entry->addWidget(cmdItem, 0, 2);
    entry->addWidget(txtItem, 0, 3, 1, 3);
    entry->addWidget(new QLabel(QStringLiteral("Specification:"), fraEntry), 1, 0);
    entry->addWidget(txtSpecification, 1, 1, 1, 5);
    entry->addWidget(new QLabel(QStringLiteral("Purpose:"), fraEntry), 2, 0);
    entry->addWidget(txtPurpose, 2, 1, 1, 5);
    entry->addWidget(new QLabel(QStringLiteral("Quantity:"), fraEntry), 3, 0);
    entry->addWidget(txtQty, 3, 1);
    entry->addWidget(new QLabel(QStringLiteral("Unit Cost:"), fraEntry), 3, 3);
    entry->addWidget(txtUnitCost, 3, 4);
    entry->addWidget(cmdAdd, 3, 5);
    entry->setColumnStretch(3, 1);

    auto* list = new QVBoxLayout(fraList);
    list->addWidget(new QLabel(QStringLiteral("To edit request, double-click the item from the Items List."), fraList));
    list->addWidget(gridRIV);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdRemove);
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lblBanner);
    lay->addLayout(head);
    lay->addWidget(fraEntry);
    lay->addWidget(fraList, 1);
    lay->addLayout(buttons);
    resize(ui::twipsToPixelsX(10500), ui::twipsToPixelsY(8500));
    setMinimumSize(ui::twipsToPixelsX(9000), ui::twipsToPixelsY(7500));
    for (QPushButton* b : { cmdRequisitioner, cmdDepartment, cmdItem })
        b->setFixedWidth(ui::twipsToPixelsX(450));

    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);
    // Only the controls listed here reach eventFilter. A box that needs focus colouring, Enter
    // handling or key filtering must be added here as well as there. The list's type is spelled
    // out because it mixes line edits with a date picker.
    for (QWidget* w : std::initializer_list<QWidget*>{ txtRequisitionerID, txtDepartmentID, txtPurpose, txtSpecification, txtRIVNum,
                                                       txtItem, txtQty, txtUnitCost, dtRIVDate })
        w->installEventFilter(this);
    connect(cmdRequisitioner, &QPushButton::clicked, this, &frmStockTransReqDetail::cmdRequisitioner_Click);
    connect(cmdDepartment, &QPushButton::clicked, this, &frmStockTransReqDetail::cmdDepartment_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmStockTransReqDetail::cmdAdd_Click);
    connect(gridRIV, &FlexGrid::DblClick, this, &frmStockTransReqDetail::gridRIV_DblClick);
    connect(cmdRemove, &QPushButton::clicked, this, &frmStockTransReqDetail::cmdRemove_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmStockTransReqDetail::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmStockTransReqDetail::cmdClose_Click);
    // Keeps the two ID boxes in upper case while the user types. textEdited is not sent for
    // setText, so the change made inside does not call this again.
    for (QLineEdit* e : { txtRequisitionerID, txtDepartmentID })
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            // Text already in upper case is left alone, since setText would clear the box's undo
            // history for nothing.
            if (t != t.toUpper()) {
                // setText moves the cursor to the end, so its place is kept. Typing "b" between A
                // and C gives "AbC" with the cursor at 2; it becomes "ABC" and the cursor goes
                // back to 2.
                const int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            }
        });
}

QString frmStockTransReqDetail::GetLastSRNum() { return stock::proposeRequestNumber(*gConn); }

// The grid is laid out before either branch, so a request without lines still shows a blank row.
// An error while proposing or loading is shown and the window stays open.
void frmStockTransReqDetail::Form_Load()
{
    CenterForm(this);
    InitializeItemsGrid();
    try {
        if (action == QLatin1String("ADD")) {
            m_editMode = false;
            ClearEntry();
            txtRIVNum->setEnabled(false);
            // A new request has no lines yet; cmdAdd_Click turns Save on with the first one.
            cmdSave->setEnabled(false);
            txtRIVNum->setText(GetLastSRNum());
        } else if (action == QLatin1String("EDIT")) {
            // SaveRequest takes the number of an edited request from this box, so it must hold the
            // loaded request's own number.
            txtRIVNum->setText(vSRnum.trimmed());
            m_editMode = true;
            txtRIVNum->setEnabled(false);
            cmdSave->setEnabled(true);
            LoadRequestHeader();
            LoadRequestLines();
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
    }
}

// Ten columns, with a heading row and one blank row that cmdAdd_Click fills first. The item ID,
// sequence, flags, quantity and cost get zero width: they are carried for the save and for editing
// rather than for display.
void frmStockTransReqDetail::InitializeItemsGrid()
{
    gridRIV->Clear();
    gridRIV->setCols(10);
    gridRIV->setRows(2);
    const char* headings[] = { "", "Item Name", "Item ID", "Specifications", "SR Sequence", "Is Edited", "Mode",
                               "Purpose", "Quantity", "Unit Cost" };
    const double widths[] = { 100, 2500, 0, 2500, 0, 0, 0, 2500, 0, 0 };
    // Both arrays need one entry for each column; a new column means changing setCols, this bound,
    // the arrays and the Col values together.
    for (int c = 0; c < 10; ++c) {
        gridRIV->setTextMatrix(0, c, QLatin1String(headings[c]));
        gridRIV->setColWidth(c, widths[c]);
    }
    gridRIV->setRowHeight(0, 300);
}

void frmStockTransReqDetail::ClearEntry()
{
    for (QLineEdit* e : { txtRequisitionerID, txtRequisitioner, txtDepartmentID, txtDepartment, txtItemID, txtItem,
                          txtSpecification, txtPurpose })
        e->clear();
    // One date goes into both pickers, so a new request starts with equal request and required
    // dates.
    const QDate today = vb::CDate(gServerDate2);
    dtRIVDate->setValue(today);
    dtRequiredDate->setValue(today);
    chkRush->setChecked(false);
}

void frmStockTransReqDetail::LoadRequestHeader()
{
    // Zeroed before the query, so a header that is not found cannot leave the version of an
    // earlier load behind.
    m_loadedVersion = 0;
    const db::Recordset rs = stock::loadRequestHeader(*gConn, vSRnum);
    if (rs.isEmpty())
        return;
    m_loadedVersion = rs.field(QStringLiteral("RowVersion")).toLongLong();
    dtRIVDate->setValue(rs.field(QStringLiteral("SRDate")).toDate());
    dtRequiredDate->setValue(rs.field(QStringLiteral("RequiredDate")).toDate());
    // The stored ID is looked up again to get its description. If the lookup fails both boxes are
    // emptied, and SaveRequest then refuses until a requisitioner is picked.
    clsAssetManager emp;
    const bool foundEmp = emp.SearchEmp_byEmp(rs.field(QStringLiteral("RequisitionerID")).text().trimmed());
    txtRequisitionerID->setText(foundEmp ? emp.Code : QString());
    txtRequisitioner->setText(foundEmp ? emp.Description : QString());
    clsAssetManager dept;
    // Searches with the same setting that cmdDepartment_Click gives to its browse. A department
    // that is not found is blanked like the requisitioner above.
    const bool foundDept = dept.SearchDept_byDeptID(rs.field(QStringLiteral("DepartmentID")).text().trimmed(), gSetting16Value);
    txtDepartmentID->setText(foundDept ? dept.Code : QString());
    txtDepartment->setText(foundDept ? dept.Description : QString());
    chkRush->setChecked(rs.field(QStringLiteral("IsRush")).toBool());
}

void frmStockTransReqDetail::LoadRequestLines()
{
    db::Recordset rs = stock::loadRequestLines(*gConn, vSRnum);
    if (rs.isEmpty())
        return;
    // One row more than the lines, for the heading: three lines make four rows, filled from 1 to
    // 3. With no lines the method has already returned and the blank two-row grid stays.
    gridRIV->setRows(rs.recordCount() + 1);
    int r = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
        gridRIV->setTextMatrix(r, ColItemId, rs.field(QStringLiteral("ItemID")).text());
        gridRIV->setTextMatrix(r, ColItem, rs.field(QStringLiteral("Item")).text());
        gridRIV->setTextMatrix(r, ColSpec, rs.field(QStringLiteral("Specification")).text());
        gridRIV->setTextMatrix(r, ColSequence, rs.field(QStringLiteral("SRSequence")).text());
        gridRIV->setTextMatrix(r, ColEdited, flagText(true));
        gridRIV->setTextMatrix(r, ColPurpose, rs.field(QStringLiteral("Purpose")).text());
        // Stored as plain text, so 12.50 becomes 12.5, which number() reads back at the save.
        gridRIV->setTextMatrix(r, ColQty, numberText(rs.field(QStringLiteral("Qty")).text()));
        gridRIV->setTextMatrix(r, ColCost, numberText(rs.field(QStringLiteral("UnitCost")).text()));
    }
}

// Leaving the browse without a choice empties the requisitioner instead of keeping the old one.
void frmStockTransReqDetail::cmdRequisitioner_Click()
{
    clsAssetManager a;
    const bool picked = a.BrowseEmployee(QString());
    txtRequisitionerID->setText(picked ? a.Code : QString());
    txtRequisitioner->setText(picked ? a.Description : QString());
    // The department is looked up from the requisitioner and replaces whatever was there, so a
    // department chosen by hand has to be picked after the requisitioner.
    clsAssetManager d;
    const bool found = d.SearchDept_byEmp(txtRequisitionerID->text().trimmed());
    txtDepartmentID->setText(found ? d.Code : QString());
    txtDepartment->setText(found ? d.Description : QString());
}

// Changes the department alone. As with the requisitioner, a browse left without a choice empties
// both boxes.
void frmStockTransReqDetail::cmdDepartment_Click()
{
    clsAssetManager a;
    const bool picked = a.BrowseDepartmentS(QString(), gSetting16Value);
    txtDepartmentID->setText(picked ? a.Code : QString());
    txtDepartment->setText(picked ? a.Description : QString());
}

// Checks all the boxes before touching the grid, so a refused entry leaves the list unchanged and
// the typed text in place.
void frmStockTransReqDetail::cmdAdd_Click()
{
    // Returns true when the box is blank, after telling the user and moving the focus there. The
    // calls are joined with ||, so only the first blank box is reported.
    const auto blank = [this](QLineEdit* box, const char* text) {
        if (!box->text().trimmed().isEmpty())
            return false;
        ui::MsgBox(QLatin1String(text), ui::vbExclamation, kTitle);
        box->setFocus();
        return true;
    };
    // A line without item code would count as a free row and be overwritten
    // by the next one: it is refused here.
    if (blank(txtItemID, "Item ID is left blank.") || blank(txtItem, "Item is left blank.") ||
        blank(txtSpecification, "Specification is left blank.") || blank(txtPurpose, "Purpose is left blank."))
        return;
    // A whole count and a cost of two decimals, as the boxes take them.
    const auto quantity = ui::numberIn(txtQty->text(), QStringLiteral("Quantity"), ui::quantityRule(), txtQty, kTitle);
    // No value means the text broke the quantity rule, and nothing has been written yet.
    if (!quantity)
        return;
    const auto unitCost = ui::numberIn(txtUnitCost->text(), QStringLiteral("Unit Cost"), ui::costRule(), txtUnitCost, kTitle);
    if (!unitCost)
        return;
    // Looks for the first row without an item ID, such as the blank row of a new grid or the one
    // removeRow emptied.
    int r = -1;
    for (int i = 1; i < gridRIV->Rows(); ++i)
        if (gridRIV->TextMatrix(i, ColItemId).trimmed().isEmpty()) {
            r = i;
            break;
        }
    // With no free row, one is appended. In a new grid the first line finds row 1 blank; the
    // second finds none, so r becomes 2 and the grid grows to 3 rows.
    if (r < 0) {
        r = gridRIV->Rows();
        gridRIV->setRows(r + 1);
    }
    gridRIV->setTextMatrix(r, ColItemId, txtItemID->text().trimmed());
    gridRIV->setTextMatrix(r, ColItem, txtItem->text().trimmed());
    gridRIV->setTextMatrix(r, ColSpec, txtSpecification->text().trimmed());
    gridRIV->setTextMatrix(r, ColSequence, QString::number(r));
    gridRIV->setTextMatrix(r, ColEdited, flagText(m_editMode));
    gridRIV->setTextMatrix(r, ColMode, QString());
    gridRIV->setTextMatrix(r, ColPurpose, txtPurpose->text().trimmed());
    // The parsed value is written, not the typed text, so the cell holds a form that number() can
    // read at the save.
    gridRIV->setTextMatrix(r, ColQty, stock::plainNumber(*quantity));
    gridRIV->setTextMatrix(r, ColCost, stock::plainNumber(*unitCost));
    // Quantity and unit cost are not cleared here and stay in their boxes for the next line.
    for (QLineEdit* e : { txtItemID, txtItem, txtSpecification, txtPurpose })
        e->clear();
    // The list now holds at least one line, so a new request can be saved.
    cmdSave->setEnabled(true);
}

// Expects a row of 1 or more, which both callers check. With three rows the row is really removed;
// with two, the heading and one line, the cells are blanked. Row 1 therefore exists at all times,
// and cmdClose_Click relies on that.
void frmStockTransReqDetail::removeRow(int row)
{
    // The list never loses its last row: it is emptied instead.
    if (gridRIV->Rows() > 2) {
        gridRIV->RemoveItem(row);
    } else {
        for (int c = 1; c < gridRIV->Cols(); ++c)
            gridRIV->setTextMatrix(row, c, QString());
    }
}

// Moves the line out of the list into the entry boxes, replacing what they held. It is no longer
// part of the request until Add puts it back.
void frmStockTransReqDetail::gridRIV_DblClick()
{
    const int r = gridRIV->Row();
    // The row number is tested first, so the heading is not taken for a line when no item row is
    // selected.
    if (r < 1 || gridRIV->TextMatrix(r, ColItem).trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("No request to edit."), ui::vbExclamation, kTitle);
        return;
    }
    txtItemID->setText(gridRIV->TextMatrix(r, ColItemId).trimmed());
    txtItem->setText(gridRIV->TextMatrix(r, ColItem).trimmed());
    txtSpecification->setText(gridRIV->TextMatrix(r, ColSpec).trimmed());
    txtPurpose->setText(gridRIV->TextMatrix(r, ColPurpose).trimmed());
    txtQty->setText(numberText(gridRIV->TextMatrix(r, ColQty)));
    txtUnitCost->setText(numberText(gridRIV->TextMatrix(r, ColCost)));
    // Comes last, because after the removal the same row number may belong to the next line.
    removeRow(r);
}

// Takes the row out of the grid only; the stored request is not touched before a save. Answering
// No puts the focus back on the button.
void frmStockTransReqDetail::cmdRemove_Click()
{
    const int r = gridRIV->Row();
    const QString item = r >= 1 ? gridRIV->TextMatrix(r, ColItem).trimmed() : QString();
    if (item.isEmpty()) {
        ui::MsgBox(QStringLiteral("No item to remove."), ui::vbExclamation, kTitle);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Do you want to remove item ") + gridRIV->TextMatrix(r, ColItem) + QStringLiteral("?"),
                   ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbYes)
        removeRow(r);
    else
        cmdRemove->setFocus();
}

// Returns true only once the transaction has committed. A missing requisitioner or department and
// a failed save show their own message; cmdSave_Click adds the general one.
bool frmStockTransReqDetail::SaveRequest()
{
    if (txtRequisitionerID->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Requisitioner not properly filled up."), ui::vbCritical, caption());
        return false;
    }
    if (txtDepartmentID->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Department not properly filled up."), ui::vbCritical, caption());
        return false;
    }
    QVector<stock::RequestLine> lines;
    bool anyItem = false;
    for (int r = 1; r < gridRIV->Rows(); ++r) {
        if (!gridRIV->TextMatrix(r, ColItemId).trimmed().isEmpty())
            anyItem = true;
        // Skips the blank placeholder row, which would otherwise be sent as an empty line.
        if (gridRIV->TextMatrix(r, ColItem).trimmed().isEmpty())
            continue;
        stock::RequestLine l;
        l.sequence = gridRIV->TextMatrix(r, ColSequence);
        l.itemId = gridRIV->TextMatrix(r, ColItemId);
        l.item = gridRIV->TextMatrix(r, ColItem);
        l.specification = gridRIV->TextMatrix(r, ColSpec);
        l.purpose = gridRIV->TextMatrix(r, ColPurpose);
        l.mode = QString();
        l.quantity = number(gridRIV->TextMatrix(r, ColQty));
        l.unitCost = number(gridRIV->TextMatrix(r, ColCost));
        lines << l;
    }
    // A request without items is refused silently here; cmdSave_Click then says that it was not
    // saved.
    if (!anyItem)
        return false;
    stock::RequestHeader h;
    // A new request sends no number, since the one on show is only a proposal, and the save
    // answers with the number it took. An edited request sends its own.
    h.number = m_editMode ? txtRIVNum->text().trimmed() : QString();
    h.date = dtRIVDate->Value();
    h.requiredDate = dtRequiredDate->Value();
    h.requisitionerId = txtRequisitionerID->text();
    h.departmentId = txtDepartmentID->text();
    h.rush = chkRush->isChecked();
    // Sends back the version read by LoadRequestHeader, so the save can compare it with the stored
    // one.
    h.version = m_loadedVersion;
    const QString shown = txtRIVNum->text().trimmed();
    QString saved;
    // Reset for each save, so a failure now is not judged by how an earlier one ended.
    m_outcomeTold = false;
    try {
        db::Transaction t(*gConn);
        saved = stock::saveRequest(*gConn, h, lines, gEmployeeCode);
        // The check answers whether this request is stored under the returned number. It queries
        // the connection it is handed, not gConn.
        t.commit([&](db::Connection& c) { return stock::requestSaved(c, h, saved); });
        // Reached only when commit did not throw. A request loaded at version 4 counts as 5 from
        // here on, so a further save from this window would match.
        if (m_editMode)
            ++m_loadedVersion; // the version this window saved
    } catch (const std::exception& e) {
        // The cast gives null for other errors. For an OutcomeError the message below already
        // tells what became of the request, so cmdSave_Click must not add that it was not saved.
        m_outcomeTold = dynamic_cast<const db::OutcomeError*>(&e) != nullptr;
        ui::showFailure(e, QStringLiteral("ERROR: %1"), ui::vbExclamation, kTitle);
        return false;
    }
    if (saved != shown)
        txtRIVNum->setText(saved);
    return true;
}

void frmStockTransReqDetail::cmdSave_Click()
{
    if (ui::MsgBox(QStringLiteral("Do you want to save the request now?"), ui::vbQuestion | ui::vbYesNo, caption()) != ui::vbYes)
        return;
    // Read before the save, because SaveRequest overwrites the box when another number was taken.
    const QString shown = txtRIVNum->text().trimmed();
    // On failure the window stays open with its entries, so the user can correct them and try
    // again.
    if (!SaveRequest()) {
        if (!m_outcomeTold)
            ui::MsgBox(QStringLiteral("Request not saved."), ui::vbInformation, caption());
        cmdSave->setFocus();
        return;
    }
    // The number is mentioned only if it changed: with 15 on show and 16 saved, the message names
    // both.
    QString message = QStringLiteral("Successfully saved.");
    if (txtRIVNum->text().trimmed() != shown)
        message += QStringLiteral(" The request was saved as number %1 (number %2 was taken meanwhile).")
                       .arg(txtRIVNum->text().trimmed(), shown);
    ui::MsgBox(message, ui::vbInformation, caption());
    Unload();
}

void frmStockTransReqDetail::cmdClose_Click()
{
    // Looking at row 1 is enough to find lines, as rows are filled from the top and a removal
    // leaves no gap. A loaded request fills row 1, so closing it asks even when nothing was
    // changed.
    if (!gridRIV->TextMatrix(1, ColItem).trimmed().isEmpty() || !txtItem->text().trimmed().isEmpty()) {
        if (ui::MsgBox(QStringLiteral("There is a pending request. Do you want to close it now?"), ui::vbQuestion | ui::vbYesNo,
                       kTitle) == ui::vbYes)
            Unload();
        else
            cmdAdd->setFocus();
        return;
    }
    Unload();
}

// Does three jobs for the watched controls: focus colouring, tidying the unit cost on leaving, and
// handling keys. Returning true swallows the event; false or the base call lets it go on to the
// control.
bool frmStockTransReqDetail::eventFilter(QObject* watched, QEvent* event)
{
    // Null for the date picker, so tests meant for it compare watched instead of box.
    auto* box = qobject_cast<QLineEdit*>(watched);
    const bool highlights = box && (box == txtRequisitionerID || box == txtDepartmentID || box == txtPurpose ||
                                    box == txtSpecification || box == txtRIVNum);
    // Focus events are not swallowed: after the colouring they still go to the base filter, so the
    // box handles its focus as usual.
    if (highlights && event->type() == QEvent::FocusIn) {
        ui::SelectAllText(box);
        ui::HighlightTextBox(box);
    } else if (highlights && event->type() == QEvent::FocusOut) {
        ui::RestoreTextBoxColor(box);
    }
    // Runs when the focus leaves the cost box: a blank or a lone "." becomes "0.00", and a
    // readable cost is rewritten in money form.
    if (box == txtUnitCost && event->type() == QEvent::FocusOut) {
        const QString t = txtUnitCost->text().trimmed();
        // A text the box cannot take stays as typed, and Add says why.
        if (t.isEmpty() || t == QLatin1String("."))
            txtUnitCost->setText(QStringLiteral("0.00"));
        else if (const auto v = ui::readNumber(t, ui::costRule()).value)
            txtUnitCost->setText(ui::moneyText(*v));
    }
    if (event->type() != QEvent::KeyPress)
        return ui::Form::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = ui::isEnterKey(k->key());
    if (enter) {
        // Enter opens the browse whatever was typed, and its result replaces the typed ID.
        if (watched == txtRequisitionerID) {
            cmdRequisitioner_Click();
            return true;
        }
        if (watched == txtDepartmentID) {
            cmdDepartment_Click();
            return true;
        }
        // Enter works like Tab in these controls and is swallowed, so the control does not act on
        // it too.
        if (watched == dtRIVDate || watched == txtPurpose || watched == txtQty) {
            focusNextChild();
            return true;
        }
        // Enter does not move on from a blank item or specification; the user is told and the
        // focus stays.
        if (watched == txtItem || watched == txtSpecification) {
            if (TrimTrailingNewLines(box->text()).trimmed().isEmpty()) {
                ui::MsgBox(watched == txtItem ? QStringLiteral("Item name is left blank.")
                                              : QStringLiteral("Item Specification is left blank."),
                           ui::vbExclamation, kTitle);
                return true;
            }
            focusNextChild();
            return true;
        }
        // Enter here finishes the line by adding it. On a blank cost nothing is added: the focus
        // moves on, and leaving the box turns the blank into "0.00".
        if (watched == txtUnitCost) {
            if (!txtUnitCost->text().trimmed().isEmpty())
                cmdAdd_Click();
            focusNextChild();
            return true;
        }
        return false;
    }
    // Filters typing in the two number boxes. With "12.5" in the box a further digit passes, while
    // a second "." or a letter is swallowed. Text pasted with the mouse does not come this way, so
    // cmdAdd_Click still has to check the whole value.
    if (box == txtQty || box == txtUnitCost) {
        const QString t = k->text();
        // Keys without printable text, such as arrows, Backspace and Ctrl shortcuts, must pass or
        // the box could not be edited.
        if (t.isEmpty() || k->key() == Qt::Key_Backspace || t[0].isNull() || !t[0].isPrint())
            return false;
        if (t[0].isDigit())
            return false;
        if (t == QLatin1String(".") && !box->text().contains(QLatin1Char('.')))
            return false;
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

// ---- members the window does not call

bool frmStockTransReqDetail::IsHeaderFilled() const
{
    // Also asks for a request number, which SaveRequest does not; it gives only the answer,
    // without a message.
    return !txtRequisitionerID->text().trimmed().isEmpty() && !txtRIVNum->text().trimmed().isEmpty() &&
           !txtDepartmentID->text().trimmed().isEmpty();
}

bool frmStockTransReqDetail::AcceptsNumberKey(QChar key)
{
    // Codes below 32 are control characters, so Backspace and Tab pass along with digits and the
    // point. It sees one key and not the box, so a second point is accepted too.
    return key.unicode() < 32 || QStringLiteral("1234567890.").contains(key);
}

bool frmStockTransReqDetail::AcceptsDigitKey(QChar key)
{
    // Stricter than AcceptsNumberKey: of the control characters only Backspace, code 8, passes,
    // and the point is refused.
    return key.unicode() == 8 || QStringLiteral("1234567890").contains(key);
}

void frmStockTransReqDetail::IncrementInventoryRIVNumber() { requisitions::incrementInventoryRIVNumber(*gConn); }

// Joins the year of gServerDate and the counter as text without padding: year 2024 and counter 57
// give "202457". Without a counter the result is empty, which a caller must check.
QString frmStockTransReqDetail::GetRIVSequence()
{
    const std::optional<qint64> counter = requisitions::currentLineCounter(*gConn);
    if (!counter)
        return {};
    return QString::number(vb::CDate(gServerDate).year()) + QString::number(*counter);
}

// Opens no transaction of its own, so a caller that combines it with other changes has to provide
// one.
void frmStockTransReqDetail::DeleteRIVLines(const QString& number) { requisitions::deleteLines(*gConn, number); }

// Fills the three stamp fields together and returns true. When there is no stamp it returns false
// and leaves them as they were, so they may still describe an earlier number.
bool frmStockTransReqDetail::GetRequisitionStamp(const QString& number)
{
    const std::optional<requisitions::Stamp> s = requisitions::stamp(*gConn, number);
    if (!s)
        return false;
    m_stampNumber = number;
    m_stampUser = s->userId;
    m_stampDate = s->transDate;
    return true;
}
