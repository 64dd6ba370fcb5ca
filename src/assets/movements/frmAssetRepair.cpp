/*
 * Builds the window that posts an asset's repair and lists its repair history, on top of the
 * posting window shared with other movements. A registered opener carries the caller's arguments
 * into the window, repairKind() tells the base which table, reports and grid columns to use, and
 * the constructor adds the repair's own controls. Saving gathers the fields into one row, then
 * locks, checks the holder, marks the asset and writes the row inside a single transaction that
 * may be run again. The holder the window opened with (m_opened) ties the two ends together: a
 * save goes through only while the register still agrees with it.
 */
#include "assets/movements/frmAssetRepair.h"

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
#include <QRadioButton>

namespace {

void applyArgs(frmAssetRepair& f, const QVariantMap& a)
{
    // The arguments common to all postings go in first; the two below are set only when the caller
    // passed them, so a missing key leaves the window's own default rather than an empty text or
    // false.
    movements::applyPostingArgs(f, a);
    if (a.contains(QStringLiteral("Remarks")))
        f.Remarks = a.value(QStringLiteral("Remarks")).toString();
    if (a.contains(QStringLiteral("CanRepair")))
        f.CanRepair = a.value(QStringLiteral("CanRepair")).toBool();
}

// An object at namespace scope, so its constructor registers the opener during static
// initialisation, with no call from elsewhere.
const openers::Registrar opener(QStringLiteral("frmAssetRepair"), [](const QVariantMap& args) {
    movements::openPosting<frmAssetRepair>(args, applyArgs);
}, movements::postingGuard(gShowRepairButton, QStringLiteral("Asset Repair")));

movements::PostingKind repairKind()
{
    movements::PostingKind k;
    k.objectName = QStringLiteral("frmAssetRepair");
    k.table = movements::kRepairs;
    k.heading = QStringLiteral("Asset Repair");
    k.noun = QStringLiteral("repair");
    k.departmentLabel = QStringLiteral("Department");
    k.officerLabel = QStringLiteral("Officer");
    k.form = QStringLiteral("AssetRepair.rpt");
    k.formCaption = QStringLiteral("Asset Repair Form");
    k.history = QStringLiteral("AssetRepairHistory.rpt");
    k.historyCaption = QStringLiteral("Asset Repair History");
    // headings, widths and fields are parallel lists of twelve, matched by position: column 3 is
    // headed "Source Dept.", is 1500 wide and shows DeptFrom. A column added to or taken from one
    // must change in the other two as well.
    k.headings = QStringList{ "", "Property #", "Item Name", "Source Dept.", "Previous Officer", "Trans num",
                              "Transfer Date", "Reason", "User Remarks", "Transaction Date", "Transacted by", "" };
    k.widths = { 100, 1000, 2500, 1500, 1500, 0, 1500, 0, 2500, 1500, 1500, -1 };
    k.fields = QStringList{ "", "propNum", "item", "DeptFrom", "Empfrom", "MRNum", "TransferDate", "REASON",
                            "Remarks", "Transdate", "UserID", "Serial" };
    // Counted from 0, this is the place of "Serial", the last entry of fields; it must move when a
    // column is put in before it.
    k.serialColumn = 11;
    k.load = movements::repairHistory;
    return k;
}

} // namespace

frmAssetRepair::frmAssetRepair(QWidget* parent)
    : movements::PostingWindow(repairKind(), parent)
{
    RA_NAMED(FraRepairDetailsEntry, QGroupBox, this)->setTitle(QStringLiteral("Repair Details Entry"));
    QGroupBox* entry = FraRepairDetailsEntry;
    RA_NAMED(txtRemarks, QLineEdit, entry);
    static const char* types[] = { "In House", "Job Order (Outside)" };
    for (int i = 0; i < 2; ++i) {
        // The index is the meaning: 0 is in house, 1 an outside job order. The click handler, the
        // browse button and the saved repairType all rely on this order.
        optRepairType[i] = new QRadioButton(QLatin1String(types[i]), entry);
        optRepairType[i]->setObjectName(QStringLiteral("optRepairType_%1").arg(i));
    }
    // setChecked() does not emit clicked(), so optRepairType_Click() does not run for this
    // default; the label's first text is therefore set by hand on the next line.
    optRepairType[0]->setChecked(true);
    RA_NAMED(Label6, QLabel, entry)->setText(QStringLiteral("Receiving Dept.:"));
    RA_NAMED(txtReceivingEmpID, QLineEdit, entry)->setReadOnly(true);
    RA_NAMED(txtReceivingEmp, QLineEdit, entry)->setReadOnly(true);
    RA_NAMED(cmdReceivingEmp, QPushButton, entry)->setText(QStringLiteral("..."));
    cmdReceivingEmp->setEnabled(false); // no part of a repair: nothing to choose
    RA_NAMED(dtpStart, controls::DTPicker, this);
    RA_NAMED(dtpEnd, controls::DTPicker, this);
    RA_NAMED(cmdRefresh, QPushButton, this)->setText(QStringLiteral("Refresh"));
    cmdResetGrid->setText(QStringLiteral(" Defaults"));
    m_cleared = { txtReceivingDepartmentID, txtReceivingDepartment, txtReason };

    // Installed on the group box, the layout makes it the parent of every widget added, including
    // the unparented labels and the controls the base window made. Disabling the box thus disables
    // them all, the save button too.
    auto* eg = new QGridLayout(entry);
    eg->addWidget(new QLabel(QStringLiteral("Date Posted:")), 0, 0);
    eg->addWidget(dtTransferDate, 0, 1);
    eg->addWidget(new QLabel(QStringLiteral("Control #")), 0, 2);
    eg->addWidget(txtSerial, 0, 3);
    eg->addWidget(new QLabel(QStringLiteral("Repair Type:")), 1, 0);
    eg->addWidget(optRepairType[0], 1, 1);
    eg->addWidget(optRepairType[1], 1, 2);
    eg->addWidget(Label6, 2, 0);
    eg->addWidget(txtReceivingDepartmentID, 2, 1);
    eg->addWidget(txtReceivingDepartment, 2, 2);
    eg->addWidget(cmdReceivingDepartment, 2, 3);
    // A repair goes to a department (or a supplier), never to an employee:
    // nothing fills or reads the receiving employee, so its row is not shown
    // as a box that takes no input.
    auto* receivingEmp = new QLabel(QStringLiteral("Receiving Emp."));
    eg->addWidget(receivingEmp, 3, 0);
    eg->addWidget(txtReceivingEmpID, 3, 1);
    eg->addWidget(txtReceivingEmp, 3, 2);
    eg->addWidget(cmdReceivingEmp, 3, 3);
    // Hidden widgets take no room in a grid layout, so row 3 closes up. They must still exist,
    // since the tab chain below names them.
    for (QWidget* w : std::initializer_list<QWidget*>{ receivingEmp, txtReceivingEmpID, txtReceivingEmp, cmdReceivingEmp })
        w->hide();
    eg->addWidget(new QLabel(QStringLiteral("Repairing Findings:")), 4, 0);
    eg->addWidget(txtReason, 4, 1, 1, 3);
    eg->addWidget(new QLabel(QStringLiteral("Repairing Remarks:")), 5, 0);
    eg->addWidget(txtRemarks, 5, 1, 1, 3);
    auto* eb = new QHBoxLayout;
    eb->addStretch(1);
    eb->addWidget(cmdSave);
    eb->addWidget(cmdReset);
    eg->addLayout(eb, 6, 0, 1, 4);
    m_root->addWidget(entry);

    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Start Date:")));
    dates->addWidget(dtpStart);
    dates->addWidget(new QLabel(QStringLiteral("End Date:")));
    dates->addWidget(dtpEnd);
    dates->addStretch(1);
    addHistory(dates, { cmdRefresh, cmdResetGrid, cmdPrint, cmdPrintHistory });
    resize(900, 720);
    // The tab order differs from the rows on screen: findings and remarks come before the repair
    // type and the receiving department.
    setTabChain({ dtTransferDate, txtSerial, txtReason, txtRemarks, optRepairType[0], optRepairType[1],
                  txtReceivingDepartmentID, txtReceivingDepartment, cmdReceivingDepartment, txtReceivingEmpID,
                  txtReceivingEmp, cmdReceivingEmp, cmdSave, cmdReset, gridHist, dtpStart, dtpEnd, cmdRefresh,
                  cmdResetGrid, cmdPrint, cmdPrintHistory, cmdClose });

    for (int i = 0; i < 2; ++i)
        connect(optRepairType[i], &QRadioButton::clicked, this, [this, i] { optRepairType_Click(i); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { Clear_Field(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { LoadGrid(); });
    connect(cmdResetGrid, &QPushButton::clicked, this, [this] { Initialize_Grid(); LoadGrid(); });
}

void frmAssetRepair::opened()
{
    txtRemarks->setText(Remarks);
    // Disabled, not hidden: the user sees why nothing can be entered.
    FraRepairDetailsEntry->setEnabled(CanRepair);
    dtpEnd->setValue(movements::logOnDate());
}

void frmAssetRepair::optRepairType_Click(int index)
{
    Label6->setText(index == 1 ? QStringLiteral("Repairing Vendor") : QStringLiteral("Receiving Dept."));
}

// Fills the same two boxes from either list: suppliers for an outside job order, departments for
// in house. Leaving the list without a choice empties both, so the save then refuses until
// something is chosen.
void frmAssetRepair::cmdReceivingDepartment_Click()
{
    clsAssetManager am;
    const bool chosen = optRepairType[1]->isChecked() ? am.BrowseSupplier(QString(), gSettingQSF)
                                                      : am.BrowseDepartmentS(QString(), gSetting16Value);
    txtReceivingDepartmentID->setText(chosen ? am.Code : QString());
    txtReceivingDepartment->setText(chosen ? am.Description : QString());
}

void frmAssetRepair::cmdSave_Click()
{
    const QString title = caption();
    const auto refuse = [&](const char* text) { ui::MsgBox(QLatin1String(text), ui::vbCritical, title); };
    if (!CanRepair)
        return;
    if (txtReceivingDepartmentID->text().trimmed().isEmpty())
        return refuse("No entry on Recieving Department.");
    if (txtReason->text().trimmed().isEmpty())
        return refuse("No entry on Reason of Transfer.");

    // Only "1" means a new repair; any other FormType edits the one in Serial. A new row starts
    // with a blank serial, filled inside the transaction.
    const bool editing = FormType != QLatin1String("1");
    movements::RepairRow row;
    row.serial = editing ? Serial.trimmed() : QString();
    row.propNum = propNum.trimmed();
    row.deptFrom = txtSourceDepartmentID->text().trimmed();
    row.empFrom = txtSourceEmpID->text().trimmed();
    row.deptTo = txtReceivingDepartmentID->text().trimmed();
    row.reason = txtReason->text().trimmed();
    row.remarks = txtRemarks->text();
    row.repairType = optRepairType[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
    row.userId = gEmployeeCode;
    row.repairDate = dtTransferDate->Value();
    row.logOnDate = movements::logOnDate();
    // The register must still show the holder and state this window opened with.
    movements::Holder was = m_opened;
    // The department and employee are taken from the boxes on screen, the rest of the expected
    // holder from m_opened.
    was.deptId = row.deptFrom;
    was.empId = row.empFrom;
    QString moved;
    try {
        // Run again, a few times, when another workstation's save met this one.
        db::retrying(*gConn, [&] {
            // Each attempt starts clean: a holder text left by an earlier attempt would report a
            // refusal even though a later one had saved.
            moved.clear();
            db::Transaction t(*gConn);
            // The lock comes before the check, so that the holder compared is still the holder
            // when the row is written.
            movements::lockForMove(*gConn, movements::kRepairs, row.propNum, !editing);
            // On a mismatch the present holder is read for the message, and the block ends without
            // a commit.
            if (!movements::markUnderRepair(*gConn, row.propNum, was)) {
                moved = movements::holderText(*gConn, row.propNum);
            } else {
                if (editing) {
                    movements::updateRepair(*gConn, row);
                    SaveUserLog(QStringLiteral("Edited Asset Repair : ") + row.serial);
                } else {
                    // Taken again on every attempt, replacing the number of an attempt that
                    // failed; the log entry and the row then carry the same serial.
                    row.serial = movements::takeSerial(*gConn, movements::kRepairs);
                    movements::insertRepair(*gConn, row);
                    SaveUserLog(QStringLiteral("Saved Asset Repair : ") + row.serial);
                }
                // The check handed to commit reads row by reference, so it looks for the serial
                // taken just above.
                t.commit([&row](db::Connection& c) { return movements::repairSaved(c, row); });
            }
        });
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("Error in saving asset repair details. - %1"), ui::vbCritical, title);
        return;
    }
    // Told only after the transaction has ended, so no lock is held while a message waits for the
    // user.
    if (!moved.isEmpty())
        return holderMoved(QStringLiteral("holder or state"), moved);
    saved(row.serial, editing, { gCompanyName.toUpper(), gHospAddress, lblPropNum->text().trimmed(), row.serial });
}

void frmAssetRepair::cmdPrint_Click()
{
    // With no serial chosen in the history nothing is printed. The values go in the same order as
    // those cmdSave_Click() passes to saved(): company, address, property number, serial.
    const QString serial = chosenSerial();
    if (!serial.isEmpty())
        reprint({ gCompanyName.toUpper(), gHospAddress, lblPropNum->text().trimmed(), serial }, serial);
}
