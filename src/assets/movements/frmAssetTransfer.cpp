/*
 * Collects the receiving department, section, officer and reason for one asset, then changes both
 * the asset's holder in the register and its transfer record in one transaction. The look-up
 * buttons fill the code and name boxes, cmdSave_Click copies them into a TransferRow, and the base
 * window's saved() gets the values for the form. A new transfer and an edit share that path and
 * differ in where the serial comes from and which holder is expected. Reprinting and cancelling
 * start instead from the serial chosen in the history grid.
 */
#include "assets/movements/frmAssetTransfer.h"

#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/retry.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const openers::Registrar opener(QStringLiteral("frmAssetTransfer"), [](const QVariantMap& args) {
    movements::openPosting<frmAssetTransfer>(args, movements::applyPostingArgs);
}, movements::postingGuard(gShowTransferButton, QStringLiteral("Asset Transfer")));

movements::PostingKind transferKind()
{
    movements::PostingKind k;
    k.objectName = QStringLiteral("frmAssetTransfer");
    k.table = movements::kTransfers;
    k.heading = QStringLiteral("Asset Transfer");
    k.noun = QStringLiteral("transfer");
    k.departmentLabel = QStringLiteral("Department:");
    k.officerLabel = QStringLiteral("Officer:");
    k.form = QStringLiteral("AssetTransfer.rpt");
    k.formCaption = QStringLiteral("Asset Transfer Form");
    k.history = QStringLiteral("AssetTransferHistory.rpt");
    k.historyCaption = QStringLiteral("Asset Transfer History");
    // Headings, widths and fields are parallel lists of fifteen columns, so a column added or
    // moved must change in all three, along with serialColumn and the column numbers in
    // cmdPrint_Click. Column 12, for instance, is headed Serial, filled from the field Serial and
    // named by serialColumn. Columns 13 and 14 have width 0, yet the reprint reads the officer's
    // code from 13.
    k.headings = QStringList{ "", "Property #", "Item Name", "Source Dept.", "Previous Officer", "Receiving Dept.",
                              "Receiving Officer", "Trans num", "Transfer Date", "Reason", "Transaction Date",
                              "Transacted by", "Serial", "Receiving Officer Code", "Previous Officer Code" };
    k.widths = { 100, 1000, 0, 1500, 1500, 1500, 1500, 1500, 1500, 2500, 1500, 1500, -1, 0, 0 };
    k.fields = QStringList{ "", "propNum", "", "deptFromdesc", "empfromname", "DeptToDesc", "EmpToName", "MRNum",
                            "TransferDate", "REASON", "Transdate", "UserID", "Serial", "EmpTo", "Empfrom" };
    k.serialColumn = 12;
    k.load = movements::transferHistory;
    return k;
}

} // namespace

frmAssetTransfer::frmAssetTransfer(QWidget* parent)
    : movements::PostingWindow(transferKind(), parent)
{
    auto* entry = new QGroupBox(this);
    RA_NAMED(txtSectionID, QLineEdit, entry)->setReadOnly(true);
    RA_NAMED(txtSectionName, QLineEdit, entry)->setReadOnly(true);
    RA_NAMED(cmdSection, QPushButton, entry)->setText(QStringLiteral("..."));
    RA_NAMED(txtRecipientID, QLineEdit, entry)->setReadOnly(true);
    RA_NAMED(txtRecipient, QLineEdit, entry)->setReadOnly(true);
    RA_NAMED(cmdRecipient, QPushButton, entry)->setText(QStringLiteral("..."));
    cmdPrint->setToolTip(QStringLiteral("Transfer of accountability form"));
    RA_NAMED(cpvCancel, QPushButton, this)->setText(QStringLiteral("CANCEL"));
    cpvCancel->setToolTip(QStringLiteral("Transfer of accountability form"));
    cmdResetGrid->setText(QStringLiteral("Refresh"));
    m_cleared = { txtRecipientID, txtRecipient, txtReceivingDepartmentID, txtReceivingDepartment, txtReason,
                  txtSectionID, txtSectionName };

    auto* eg = new QGridLayout(entry);
    int row = 0;
    // Lays one entry row and advances the captured row counter; a null name or button leaves its
    // cell empty. The reason row is placed by hand because its box spans three columns.
    const auto line = [&](const char* label, QWidget* id, QWidget* name, QWidget* button) {
        eg->addWidget(new QLabel(QLatin1String(label)), row, 0);
        eg->addWidget(id, row, 1);
        if (name)
            eg->addWidget(name, row, 2);
        if (button)
            eg->addWidget(button, row, 3);
        ++row;
    };
    line("Receiving Dept.:", txtReceivingDepartmentID, txtReceivingDepartment, cmdReceivingDepartment);
    line("Section:", txtSectionID, txtSectionName, cmdSection);
    line("Receiving Officer:", txtRecipientID, txtRecipient, cmdRecipient);
    eg->addWidget(new QLabel(QStringLiteral("Reason of Transfer:")), row, 0);
    eg->addWidget(txtReason, row++, 1, 1, 3);
    line("Control #:", txtSerial, nullptr, nullptr);
    line("Transfer Date:", dtTransferDate, nullptr, nullptr);
    m_root->addWidget(entry);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdReset);
    m_root->addLayout(buttons);
    addHistory(nullptr, { cmdPrint, cpvCancel, cmdPrintHistory, cmdResetGrid });
    resize(900, 700);
    setTabChain({ txtReceivingDepartmentID, txtReceivingDepartment, cmdReceivingDepartment, txtSectionID,
                  txtSectionName, cmdSection, txtRecipientID, txtRecipient, cmdRecipient, txtReason, txtSerial,
                  dtTransferDate, cmdSave, cmdReset, gridHist, cmdPrint, cpvCancel, cmdPrintHistory, cmdResetGrid,
                  cmdClose });

    connect(cmdReset, &QPushButton::clicked, this, [this] { Clear_Field(); cmdRecipient->setFocus(); });
    connect(cmdRecipient, &QPushButton::clicked, this, [this] { cmdRecipient_Click(); });
    connect(cmdSection, &QPushButton::clicked, this, [this] { cmdSection_Click(); });
    connect(cpvCancel, &QPushButton::clicked, this, [this] { cpvCancel_Click(); });
    connect(cmdResetGrid, &QPushButton::clicked, this, [this] { LoadGrid(); });
}

// A browse that returns false empties both boxes, so no earlier choice stays behind, and
// cmdSave_Click then refuses the empty department.
void frmAssetTransfer::cmdReceivingDepartment_Click()
{
    clsAssetManager am;
    if (am.BrowseDepartmentS(QString())) {
        txtReceivingDepartmentID->setText(am.Code);
        txtReceivingDepartment->setText(am.Description);
    } else {
        txtReceivingDepartmentID->clear();
        txtReceivingDepartment->clear();
    }
}

// Picks the officer, then sets the department from that officer's code, overwriting any department
// chosen before. A department that should differ from the officer's own has to be picked after the
// officer. When the browse returns false, the search runs with an empty code, and the department
// is cleared unless that search succeeds.
void frmAssetTransfer::cmdRecipient_Click()
{
    clsAssetManager am;
    if (am.BrowseEmployee(QString())) {
        txtRecipientID->setText(am.Code);
        txtRecipient->setText(am.Description);
    } else {
        txtRecipientID->clear();
        txtRecipient->clear();
    }
    clsAssetManager d;
    if (d.SearchDept_byEmp(txtRecipientID->text().trimmed())) {
        txtReceivingDepartmentID->setText(d.Code);
        txtReceivingDepartment->setText(d.Description);
    } else {
        txtReceivingDepartmentID->clear();
        txtReceivingDepartment->clear();
    }
}

// The browse gets the current section and the department code as it stands in the box. The section
// may stay empty, as cmdSave_Click does not require one.
void frmAssetTransfer::cmdSection_Click()
{
    clsAssetManager am;
    if (am.BrowseSection(txtSectionID->text().trimmed(), gSetting16Value, txtReceivingDepartmentID->text().trimmed())) {
        txtSectionID->setText(am.Code);
        txtSectionName->setText(am.Description);
    } else {
        txtSectionID->clear();
        txtSectionName->clear();
    }
}

// Checks the required boxes, then moves the asset and writes the transfer. The result leaves the
// transaction through moved and missing, and is shown only afterwards, so no message box holds the
// transaction open while it waits for the user.
void frmAssetTransfer::cmdSave_Click()
{
    const QString title = caption();
    const auto refuse = [&](const char* text) { ui::MsgBox(QLatin1String(text), ui::vbCritical, title); };
    if (txtReceivingDepartmentID->text().trimmed().isEmpty())
        return refuse("No entry on Receiving Department.");
    if (txtRecipientID->text().trimmed().isEmpty())
        return refuse("No entry on Receiving Officer.");
    if (txtReason->text().trimmed().isEmpty())
        return refuse("No entry on Reason of Transfer.");

    // "1" posts a new transfer; any other form type rewrites the transfer `Serial`.
    const bool editing = FormType != QLatin1String("1");
    movements::TransferRow row;
    row.serial = editing ? Serial.trimmed() : QString();
    row.propNum = propNum.trimmed();
    row.deptFrom = txtSourceDepartmentID->text().trimmed();
    row.empFrom = txtSourceEmpID->text().trimmed();
    row.deptTo = txtReceivingDepartmentID->text().trimmed();
    row.empTo = txtRecipientID->text().trimmed();
    row.reason = txtReason->text().trimmed();
    row.sectionId = txtSectionID->text().trimmed();
    row.sectionFrom = m_opened.sectionId.trimmed(); // where the register has it as the window opens
    row.userId = gEmployeeCode;
    row.transferDate = dtTransferDate->Value();
    row.logOnDate = movements::logOnDate();
    // The register must still show the holder this window opened with.
    // (An edit finds the asset where the transfer it rewrites put it.)
    movements::Holder was = m_opened;
    // For a new transfer the expected department and officer come from the source boxes on screen,
    // while the section stays the one recorded at opening. An edit compares against m_opened as a
    // whole.
    if (!editing) {
        was.deptId = row.deptFrom;
        was.empId = row.empFrom;
    }
    QString moved;
    bool missing = false;
    try {
        // Run again, a few times, when another workstation's save met this one.
        db::retrying(*gConn, [&] {
            // Both are reset on each attempt; otherwise a result from an attempt that was rolled
            // back would decide the message after a later one succeeded.
            moved.clear();
            missing = false;
            db::Transaction t(*gConn);
            // Must come before the holder comparison: locking afterwards would let another
            // workstation move the asset between the two.
            movements::lockForMove(*gConn, movements::kTransfers, row.propNum, !editing);
            // When the holder is not the expected one, the current holder is read for the message
            // and the transaction ends without a commit.
            if (!movements::moveAsset(*gConn, row.propNum, was, row.deptTo, row.empTo, row.sectionId)) {
                moved = movements::holderText(*gConn, row.propNum);
            } else if (editing) {
                if (movements::updateTransfer(*gConn, row) == 0) {
                    missing = true; // rolled back with the register's change
                } else {
                    SaveUserLog(QStringLiteral("Edited Asset Transfer : ") + row.serial);
                    // The test given to commit looks for the stored row through the connection it
                    // is handed, so the outcome can be established from the data itself.
                    t.commit([&row](db::Connection& c) { return movements::transferSaved(c, row); });
                }
            } else {
                // The serial is taken inside the transaction, and again on each retry. As row is
                // captured by reference, the form and the messages later use the serial of the
                // attempt that committed.
                row.serial = movements::takeSerial(*gConn, movements::kTransfers);
                movements::insertTransfer(*gConn, row);
                SaveUserLog(QStringLiteral("Saved Asset Transfer : ") + row.serial);
                t.commit([&row](db::Connection& c) { return movements::transferSaved(c, row); });
            }
        });
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, title);
        return;
    }
    if (missing) {
        ui::MsgBox(QStringLiteral("Transfer %1 of this asset was not found; nothing was saved.").arg(row.serial),
                   ui::vbCritical, title);
        return;
    }
    if (!moved.isEmpty())
        return holderMoved(QStringLiteral("holder"), moved);
    // The six values are the form's parameters in order: company, address, officer code, date,
    // property number, serial. cmdPrint_Click passes the same six in the same order, so a change
    // here belongs there too.
    saved(row.serial, editing,
          { gCompanyName.toUpper(), gHospAddress, row.empTo, row.transferDate.toString(QStringLiteral("MM/dd/yyyy")),
            lblPropNum->text(), row.serial });
}

void frmAssetTransfer::cmdPrint_Click()
{
    const QString serial = chosenSerial();
    if (serial.isEmpty())
        return;
    // Column 13 holds the receiving officer's code and column 8 the transfer date, as laid out in
    // transferKind. The date is taken as the grid shows it, not formatted again here.
    const int r = gridHist->Row();
    reprint({ gCompanyName.toUpper(), gHospAddress, gridHist->TextMatrix(r, 13), gridHist->TextMatrix(r, 8),
              lblPropNum->text(), serial },
            serial);
}

void frmAssetTransfer::cpvCancel_Click()
{
    const QString serial = chosenSerial();
    if (serial.isEmpty())
        return;
    // The default button is No, so pressing Enter by habit cancels nothing.
    if (ui::MsgBox(QStringLiteral("This will delete the item transfer transaction?\nSERIAL NUM: ") + serial,
                   ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2, ui::appTitle())
        != ui::vbYes)
        return;
    int changed = 0;
    movements::Cancellation earlier;
    try {
        db::Transaction t(*gConn);
        // A count of zero has two causes, told apart by reading the cancellation in the same
        // transaction: the transfer is already cancelled, with by whom and when, or no posted
        // transfer of this asset has the serial.
        changed = movements::cancelTransfer(*gConn, propNum.trimmed(), serial, gEmployeeCode);
        if (changed == 0)
            earlier = movements::transferCancellation(*gConn, propNum.trimmed(), serial);
        // The test confirms only a cancellation made here. With zero changes it returns false,
        // even when an earlier cancellation is found.
        t.commit([&](db::Connection& c) {
            return changed > 0 && movements::transferCancellation(c, propNum.trimmed(), serial).cancelled;
        });
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
        return;
    }
    if (changed > 0)
        ui::MsgBox(QStringLiteral("Cancelled."), ui::vbInformation, ui::appTitle());
    else if (earlier.cancelled)
        ui::MsgBox(QStringLiteral("This transfer was already cancelled by %1 on %2.").arg(earlier.by, earlier.when),
                   ui::vbExclamation, ui::appTitle());
    else
        ui::MsgBox(QStringLiteral("No posted transfer of this asset has serial %1; nothing was cancelled.").arg(serial),
                   ui::vbExclamation, ui::appTitle());
}
