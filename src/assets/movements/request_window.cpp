/*
 * Runs the entry window for transfer and repair requests, one class whose texts, table and small
 * differences come from kindOf. It opens either for a new request or, when Trans and Serial name
 * one, on a stored request. New lets the user pick an asset from a list chosen by access rights,
 * and saving checks the asset against the matching list again before writing, inside one
 * transaction. The grid below shows open requests, and its selected row is the one Cancel Request
 * acts on. Save, cancel and refresh all end by reading the grid again, except where a loaded
 * request was saved.
 */
#include "assets/movements/request_window.h"

#include "assets/movements/movements_window.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/outcome.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace movements {

namespace {
// Must match the place of "Serial" in the field list of LoadGrid, counted from 0, and the last
// column set up in Initialize_Grid. cmdCancel_Click reads the serial from here.
constexpr int kSerialColumn = 6;

QString errorText(const std::exception& e) { return ui::failureText(e); }

// The requester's department (code and description), empty when unknown.
struct Department {
    bool found = false;
    QString code, description;
};
// Gathers the wording and the table of one kind in a single place; the `repair` flag kept in the
// result drives the remaining differences in behaviour.
RequestKind kindOf(bool repair)
{
    RequestKind k;
    k.repair = repair;
    // Takes the repair text first and the transfer text second; swapping a pair would put one
    // window's wording on the other.
    const auto pick = [repair](const char* repairs, const char* transfers) {
        return QString::fromLatin1(repair ? repairs : transfers);
    };
    k.objectName = pick("frmAssetRepairRequest", "frmAssetTransferRequest");
    k.table = repair ? kRepairs : kTransfers;
    k.caption = pick("Asset Repair Request Entry", "Asset Transfer Request Entry");
    k.title = pick("Asset Repair Request", "Asset Transfer Request");
    k.listFrame = pick("Active Repair Request", "Active Transfer Request");
    k.saveButton = pick("Post", "Add Request");
    k.added = pick("Asset Repair Request Posted!", "Transfer Request added.");
    k.cancelQuestion = pick("Are you sure you want to Cancel Repair Request of Property #: ",
                            "Are you sure you want to Cancel Transfer Request of Property #: ");
    return k;
}

// Looks the department up anew on each call, from the logged-on employee's code, and may throw, so
// callers keep it inside their try blocks. The code is trimmed because it serves as a lookup key.
Department requesterDepartment()
{
    clsAssetManager am;
    Department d;
    d.found = am.SearchDept_byEmp(gEmployeeCode.trimmed());
    d.code = d.found ? am.Code.trimmed() : QString();
    d.description = d.found ? am.Description : QString();
    return d;
}
} // namespace

// Builds both variants from the same controls. The asset's item, department and officer come from
// the chosen asset, so the buttons beside them are disabled.
RequestWindow::RequestWindow(bool repair, QWidget* parent)
    : ui::Form(parent), m_kind(kindOf(repair))
{
    setObjectName(m_kind.objectName);
    workingValues(Trans, Serial);
    RA_NAMED(Label4, QLabel, this)->setText(m_kind.title);
    QFont big = Label4->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    Label4->setFont(big);
    RA_NAMED(lblPropNum, QLabel, this);
    RA_NAMED(txtSerial, QLineEdit, this)->setReadOnly(true);
    // Only the transfer window has this picker. In the repair window the pointer stays null, and
    // the layout below and Form_Load test it before use, so it has to start out null.
    if (!m_kind.repair)
        RA_NAMED(dtRequestDate, controls::DTPicker, this);
    RA_NAMED(dtTransferDate, controls::DTPicker, this);
    RA_NAMED(txtPropNum, QLineEdit, this);
    RA_NAMED(cmdBrowsePropNum, QPushButton, this)->setText(QStringLiteral("..."));
    RA_NAMED(txtItemID, QLineEdit, this);
    RA_NAMED(txtItemIDDesc, QLineEdit, this)->setReadOnly(true);
    cmdItemButton = new QPushButton(QStringLiteral("..."), this);
    cmdItemButton->setObjectName(m_kind.repair ? QStringLiteral("cmdItemID") : QStringLiteral("Command1"));
    cmdItemButton->setEnabled(false); // the asset's own item: nothing to choose
    RA_NAMED(txtDeptID, QLineEdit, this);
    RA_NAMED(txtDeptIDDesc, QLineEdit, this)->setReadOnly(true);
    RA_NAMED(cmdSourceDepartment, QPushButton, this)->setText(QStringLiteral("..."));
    cmdSourceDepartment->setEnabled(false); // the asset's own holder: nothing to choose
    RA_NAMED(txtEmpID, QLineEdit, this);
    RA_NAMED(txtEmpIDDesc, QLineEdit, this)->setReadOnly(true);
    RA_NAMED(cmdSourceEmp, QPushButton, this)->setText(QStringLiteral("..."));
    cmdSourceEmp->setEnabled(false); // the asset's own holder: nothing to choose
    RA_NAMED(txtRemarks, QPlainTextEdit, this)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of typing a tab into the remarks.
    txtRemarks->setTabChangesFocus(true);
    RA_NAMED(cmdNew, QPushButton, this)->setText(QStringLiteral("New"));
    RA_NAMED(cmdSave, QPushButton, this)->setText(m_kind.saveButton);
    RA_NAMED(cmdReset, QPushButton, this)->setText(QStringLiteral("Reset"));
    RA_NAMED(cmdCancel, QPushButton, this)->setText(QStringLiteral("Cancel Request"));
    RA_NAMED(cmdRefresh, QPushButton, this)->setText(QStringLiteral("Refresh"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("Exit"));
    RA_NAMED(frmAssetHistory, QGroupBox, this)->setTitle(m_kind.listFrame);
    RA_NAMED(gridHist, controls::FlexGrid, frmAssetHistory);

    auto* root = new QVBoxLayout(this);
    root->addWidget(Label4);
    root->addWidget(lblPropNum);
    auto* g = new QGridLayout;
    int row = 0;
    g->addWidget(new QLabel(QStringLiteral("Control #")), row, 0);
    g->addWidget(txtSerial, row, 1);
    // The transfer window shows two dates on two rows. The repair window shows one, and there
    // dtTransferDate carries the label "Request Date".
    if (dtRequestDate) {
        g->addWidget(new QLabel(QStringLiteral("Request Date")), row, 2);
        g->addWidget(dtRequestDate, row, 3);
        ++row;
        g->addWidget(new QLabel(QStringLiteral("Transfer Date")), row, 2);
        g->addWidget(dtTransferDate, row, 3);
    } else {
        g->addWidget(new QLabel(QStringLiteral("Request Date")), row, 2);
        g->addWidget(dtTransferDate, row, 3);
    }
    ++row;
    // Adds one labelled row and advances `row`, which it captures by reference, so the calls below
    // must stay in display order. A null `name` leaves columns 2 and 3 empty, as for the property
    // number.
    const auto line = [&](const QString& label, QLineEdit* id, QLineEdit* name, QPushButton* button) {
        g->addWidget(new QLabel(label), row, 0);
        g->addWidget(id, row, 1);
        if (name)
            g->addWidget(name, row, 2, 1, 2);
        g->addWidget(button, row, 4);
        ++row;
    };
    line(m_kind.repair ? QStringLiteral("Prop Number") : QStringLiteral("Property Number"), txtPropNum, nullptr,
         cmdBrowsePropNum);
    line(QStringLiteral("Item"), txtItemID, txtItemIDDesc, cmdItemButton);
    line(QStringLiteral("Department"), txtDeptID, txtDeptIDDesc, cmdSourceDepartment);
    line(m_kind.repair ? QStringLiteral("Employee") : QStringLiteral("Officer"), txtEmpID, txtEmpIDDesc, cmdSourceEmp);
    g->addWidget(new QLabel(m_kind.repair ? QStringLiteral("Reason for Repair") : QStringLiteral("Reason")), row, 0,
                 Qt::AlignTop);
    g->addWidget(txtRemarks, row, 1, 1, 4);
    txtRemarks->setFixedHeight(70);
    root->addLayout(g);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { cmdNew, cmdSave, cmdReset, cmdCancel, cmdRefresh })
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    root->addLayout(buttons);
    auto* hl = new QVBoxLayout(frmAssetHistory);
    hl->addWidget(gridHist);
    root->addWidget(frmAssetHistory, 1);
    resize(780, 600);

    // New and the browse button beside the property number run the same asset choice.
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdBrowsePropNum, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    // Reset only clears the entry; the list of open requests is left as it is.
    connect(cmdReset, &QPushButton::clicked, this, [this] { Clear_Field(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { LoadGrid(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

// An empty Trans and exactly "NEW" both mean a new request; any other text, including "New" in
// another case, means that the request named by Serial is loaded.
bool RequestWindow::loadMode() const
{
    return !Trans.isEmpty() && Trans != QLatin1String("NEW");
}

// Decides whether the user works with the list by employee or the wider one, for browsing, saving
// and the grid alike. The repair test comes down to gRightCode1 being "F" and gRightCode2 not
// being "S". With "F" and "S", the answer is false for repairs but true for transfers.
bool RequestWindow::userVariant() const
{
    if (m_kind.repair)
        return !(gRightCode2 == QLatin1String("S") || gRightCode1 != QLatin1String("F"));
    return gRightCode1 == QLatin1String("F");
}

// A preview for the number box that reserves nothing; cmdSave_Click takes the real number from the
// counter.
QString RequestWindow::GetNextSerial() { return nextSerial(*gConn, m_kind.table); }

// Without an earlier row for the asset, the log-on date is returned in its place.
QString RequestWindow::GetFirstTrans(const QString& propertyNumber)
{
    return firstTransDate(*gConn, m_kind.table, propertyNumber, logOnDate());
}

// Both paths prepare the grid's headings before LoadGrid, because fillGrid writes data rows only.
void RequestWindow::Form_Load()
{
    setCaption(m_kind.caption);
    // In a new request the heading carries the requester's department. If that lookup fails, the
    // message is shown and the window still opens with an empty entry.
    if (!loadMode()) {
        try {
            const Department d = requesterDepartment();
            Label4->setText(m_kind.title + QStringLiteral(" - ") + d.code);
            lblPropNum->setText(d.description);
        } catch (const std::exception& e) {
            ui::MsgBox(errorText(e), ui::vbCritical, caption());
        }
        Initialize_Grid();
        Clear_Field();
        if (dtRequestDate)
            dtRequestDate->setValue(logOnDate());
    } else {
        // A loaded request stays tied to its asset, so choosing another or clearing the entry is
        // switched off. When loading throws, the three buttons stay enabled.
        if (Load_Request(Serial)) {
            cmdNew->setEnabled(false);
            cmdBrowsePropNum->setEnabled(false);
            cmdReset->setEnabled(false);
        }
        Initialize_Grid();
    }
    LoadGrid();
}

// Blanks the cells but does not cut the number of rows; LoadGrid sets the final count right after.
// At least one row must exist to hold the headings. The width 0 hides the item ID column.
void RequestWindow::Initialize_Grid()
{
    if (gridHist->Rows() < 1)
        gridHist->setRows(1);
    gridHist->Clear();
    layOutGrid(gridHist, { "", "Property #", "Item ID", "Item Name", "Source Dept.", "Accountable Officer", "" },
               { 100, 1000, 0, 2500, 2500, 2500, -1 });
}

// The number shown is only a preview, so clearing the entry uses up no serial. A failed read
// empties the number box, so that no old number stays beside a new entry, and the rest is cleared
// all the same.
void RequestWindow::Clear_Field()
{
    dtTransferDate->setValue(logOnDate());
    try {
        txtSerial->setText(GetNextSerial());
    } catch (const std::exception& e) {
        txtSerial->clear();
        if (m_kind.repair)
            ui::MsgBox(QStringLiteral("Error in Getting Next Serial"), ui::vbInformation | ui::vbCritical, ui::appTitle());
        else
            ui::MsgBox(errorText(e), ui::vbCritical, caption());
    }
    for (QLineEdit* b : { txtPropNum, txtItemID, txtItemIDDesc, txtDeptID, txtDeptIDDesc, txtEmpID, txtEmpIDDesc })
        b->clear();
    txtRemarks->clear();
    if (m_kind.repair)
        cmdNew->setEnabled(true);
}

// Replaces the list with what the table holds now, so it can be called after any change. A failed
// query leaves the rows already shown in place.
void RequestWindow::LoadGrid()
{
    try {
        const bool byUser = userVariant();
        db::Recordset rs = openRequests(*gConn, m_kind.table, byUser,
                                        byUser ? gEmployeeCode.trimmed()
                                               : (m_kind.repair ? txtDeptID->text() : lblPropNum->text()).trimmed());
        if (rs.recordCount() == 0) {
            // No open request: the list is emptied, headings and all.
            gridHist->Clear();
            gridHist->setRows(1);
            return;
        }
        // The names follow the order of the headings in Initialize_Grid; the first column has no
        // field and stays blank.
        fillGrid(gridHist, rs, { "", "propNum", "ItemID", "item", "department", "EmpName", "Serial" });
    } catch (const std::exception& e) {
        ui::MsgBox(errorText(e), ui::vbCritical, caption());
    }
}

// Returns false only when reading throws.
bool RequestWindow::Load_Request(const QString& serial)
{
    try {
        db::Recordset rs = loadRequest(*gConn, m_kind.table, serial);
        if (rs.recordCount() > 0) {
            txtPropNum->setText(rs.field("propNum").text());
            lblPropNum->setText(rs.field("propNum").text());
            txtSerial->setText(rs.field("Serial").text());
            txtItemID->setText(rs.field("ItemID").text());
            txtItemIDDesc->setText(rs.field("item").text());
            txtEmpID->setText(rs.field("Empfrom").text());
            txtEmpIDDesc->setText(rs.field("empfromname").text());
            txtDeptID->setText(rs.field("DeptFrom").text());
            txtDeptIDDesc->setText(rs.field("deptFromdesc").text());
            txtRemarks->setPlainText(rs.field("Remarks").text());
            // Only the transfer window takes its date from the row. A text that is not a date in
            // this form leaves the picker's date alone.
            if (!m_kind.repair) {
                const QDate d = QDate::fromString(rs.field("TransferDate").text(), QStringLiteral("MM/dd/yyyy"));
                if (d.isValid())
                    dtTransferDate->setValue(d);
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;  // the window stays open for a new request
    }
}

// Offers one of four lists, by kind and by userVariant. cmdSave_Click picks its RequestList by the
// same two tests, so a change to the choice here needs the same change there.
void RequestWindow::cmdNew_Click()
{
    try {
        clsAssetManager am;
        bool chosen = false;
        if (m_kind.repair)
            chosen = userVariant() ? am.BrowseRepairUserId(QString(), gEmployeeCode.trimmed())
                                   : am.BrowseRepairAll(QString());
        else
            chosen = userVariant() ? am.BrowseTransferUserId(QString(), gEmployeeCode.trimmed())
                                   : am.BrowseTransferDept(QString(), requesterDepartment().code);
        // Leaving the list without a choice empties only the property number, which is enough for
        // cmdSave_Click to refuse a save.
        if (!chosen) {
            txtPropNum->clear();
            return;
        }
        txtPropNum->setText(am.Code);
        const QString prop = am.Code.trimmed();
        // A second object does the lookups, so the chosen asset's code in `am` is not overwritten
        // by them.
        clsAssetManager look;
        // Takes the object by reference on purpose: the search in the first argument has finished
        // when the body runs, so the body reads its fresh result. A copy could be made before the
        // search. A search without a result blanks both boxes, so nothing remains from the asset
        // chosen before.
        const auto fill = [](bool found, const clsAssetManager& a, QLineEdit* code, QLineEdit* name) {
            code->setText(found ? a.Code : QString());
            name->setText(found ? a.Description : QString());
        };
        fill(look.SearchAM_Dept(prop), look, txtDeptID, txtDeptIDDesc);
        fill(look.SearchAM_Emp(prop), look, txtEmpID, txtEmpIDDesc);
        fill(look.SearchAM_Item(prop), look, txtItemID, txtItemIDDesc);
        txtRemarks->setFocus();
    } catch (const std::exception& e) {
        failed(e, QStringLiteral("Error loading details for this transaction."), QStringLiteral("ERROR LOADING DETAILS"),
               ui::vbCritical);
    }
}

// The outcome error is tested first, for both kinds, since a general message would hide whether
// the save took place. The three repair arguments are used only by the repair window; the transfer
// window shows the exception's own text.
void RequestWindow::failed(const std::exception& e, const QString& repairMessage, const QString& repairTitle, int icon)
{
    if (dynamic_cast<const db::OutcomeError*>(&e))
        ui::showFailure(e); // what became of a save whose commit lost its connection
    else if (m_kind.repair)
        ui::MsgBox(repairMessage, icon, repairTitle);
    else
        ui::MsgBox(errorText(e), ui::vbCritical, caption());
}

// Checks, writes and commits first and only then touches the window, so after a failure or a
// refusal the entry is still there to correct and save again.
void RequestWindow::cmdSave_Click()
{
    RequestRow row;
    row.propNum = txtPropNum->text().trimmed();
    if (row.propNum.isEmpty()) {
        ui::MsgBox(QStringLiteral("No asset is chosen. Press New and pick the asset first."), ui::vbExclamation,
                   caption());
        return;
    }
    const bool load = loadMode();
    // For a new request this stays empty until a number is taken. For a loaded one it is the
    // request's own serial, which keeps the request from blocking itself in the check below.
    row.serial = load ? txtSerial->text().trimmed() : QString();
    row.deptFrom = txtDeptID->text().trimmed();
    row.empFrom = txtEmpID->text().trimmed();
    row.text = txtRemarks->toPlainText().trimmed();
    row.requestedBy = gEmployeeCode.trimmed();
    const bool user = userVariant();
    bool offered = true;
    try {
        // The check and the writes share this transaction. When the asset is not offered, the
        // block ends without a commit, and the message waits until after it, so no dialog is shown
        // while the transaction is open.
        db::Transaction t(*gConn);
        RequestList list;
        QString key;
        if (m_kind.repair) {
            list = user ? RequestList::RepairByUser : RequestList::RepairAll;
            key = gEmployeeCode;
        } else {
            list = user ? RequestList::TransferByUser : RequestList::TransferByDept;
            key = user ? gEmployeeCode : requesterDepartment().code;
        }
        // The property number can be typed by hand and the list may have changed since it was
        // browsed, so being on screen does not prove that the asset may be requested.
        offered = offeredForRequest(*gConn, list, key, row.propNum, row.serial);
        if (offered) {
            // An edit replaces the row: the old one is deleted and a new one inserted under the
            // same serial. Both belong to one transaction, or a failed insert would lose the
            // request.
            if (load)
                deleteRequest(*gConn, m_kind.table, row.serial);
            else
                row.serial = takeSerial(*gConn, m_kind.table);
            if (m_kind.repair)
                insertRepairRequest(*gConn, row);
            else
                insertTransferRequest(*gConn, row);
            // The callback answers whether the row is stored when the commit's own answer is lost.
            // It compares with `row`, so the serial has to be final by this point.
            t.commit([&](db::Connection& c) { return requestSaved(c, m_kind.table, row); });
        }
    } catch (const std::exception& e) {
        failed(e, QStringLiteral("Error in posting asset repair details."), QStringLiteral("POSTING ASSET REPAIR"),
               ui::vbCritical);
        return;
    }
    if (!offered) {
        ui::MsgBox(QStringLiteral("Property # %1 is not one of the assets you may request a %2 of: it is not in your "
                                  "list, or a request for it is already pending. Press New and pick the asset.")
                       .arg(row.propNum, m_kind.repair ? QStringLiteral("repair") : QStringLiteral("transfer")),
                   ui::vbExclamation, caption());
        return;
    }
    // Compare before the box is overwritten. If the window previewed 41 but another save took it
    // first, the new request may get 42, and the message then names it. A loaded request took its
    // serial from this box, so it does not count as renumbered.
    const bool renumbered = row.serial != txtSerial->text().trimmed();
    txtSerial->setText(row.serial);
    ui::MsgBox(renumbered ? m_kind.added + QStringLiteral("\nControl #: ") + row.serial : m_kind.added,
               ui::vbInformation, caption());
    // After a new request the window is made ready for the next one. A loaded repair request
    // closes the window, while a loaded transfer request stays open with its values.
    if (!load) {
        // Needed before LoadGrid: an empty list has lost its headings, and fillGrid would not
        // bring them back.
        Initialize_Grid();
        Clear_Field();
        LoadGrid();
    } else if (m_kind.repair) {
        Unload();
    }
}

// Works on the row selected in the grid, not on the request shown in the entry boxes. The heading
// row, or a row without a serial, ends it silently.
void RequestWindow::cmdCancel_Click()
{
    const int r = gridHist->Row();
    const QString serial = r >= 1 && r < gridHist->Rows() ? gridHist->TextMatrix(r, kSerialColumn).trimmed() : QString();
    if (serial.isEmpty())
        return;
    // Columns 1 and 3 are the property number and the item name, so the user sees which asset is
    // meant. Any answer but Yes leaves the request alone.
    if (ui::MsgBox(m_kind.cancelQuestion + gridHist->TextMatrix(r, 1).trimmed() + QStringLiteral(" - ") +
                       gridHist->TextMatrix(r, 3).trimmed() + QStringLiteral("?"),
                   ui::vbYesNo | ui::vbCritical, caption())
        != ui::vbYes)
        return;
    int changed = 0;
    try {
        changed = cancelRequest(*gConn, m_kind.table, serial, gEmployeeCode, logOnDate());
    } catch (const std::exception& e) {
        failed(e, QStringLiteral("Error in Cancelling Asset Repair Request."), ui::appTitle(), ui::vbOKOnly);
        return;
    }
    // The grid may be older than the table: a request posted or cancelled since it was loaded
    // changes no row. Loading the list again then removes the outdated entry.
    if (changed == 0) {
        ui::MsgBox(QStringLiteral("Request %1 is no longer open (it was posted or cancelled); nothing was changed.")
                       .arg(serial),
                   ui::vbExclamation, caption());
        LoadGrid();
        return;
    }
    // The repair window also clears its entry and fetches a fresh number preview; the transfer
    // window keeps what was being entered.
    if (m_kind.repair) {
        ui::MsgBox(QStringLiteral("Asset Repair Request Cancelled!"), ui::vbCritical, ui::appTitle());
        LoadGrid();
        Clear_Field();
    } else {
        LoadGrid();
    }
}

} // namespace movements
