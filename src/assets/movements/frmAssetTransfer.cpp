#include "assets/movements/frmAssetTransfer.h"

#include "assets/movements/movements_window.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "ui/msgbox.h"
#include "ui/named.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void applyArgs(frmAssetTransfer& f, const QVariantMap& a)
{
    const auto set = [&](const char* name, QString& member) {
        if (a.contains(QLatin1String(name)))
            member = a.value(QLatin1String(name)).toString();
    };
    set("FormType", f.FormType);
    set("propNum", f.propNum);
    set("DeptId", f.DeptId);
    set("EmpID", f.EmpID);
    set("dept", f.dept);
    set("Emp", f.Emp);
    set("ItemName", f.ItemName);
    set("Serial", f.Serial);
}

const openers::Registrar opener(QStringLiteral("frmAssetTransfer"), [](const QVariantMap& args) {
    movements::openPosting<frmAssetTransfer>(args, applyArgs);
}, movements::postingGuard(gShowTransferButton, QStringLiteral("Asset Transfer")));

QLineEdit* readOnly(QLineEdit* box)
{
    box->setReadOnly(true);
    return box;
}

} // namespace

frmAssetTransfer::frmAssetTransfer(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmAssetTransfer"));
    auto* heading = new QLabel(QStringLiteral("Asset Transfer"), this);
    RA_NAMED(lblPropNum, QLabel, this);
    auto* source = new QGroupBox(QStringLiteral(" Source "), this);
    readOnly(RA_NAMED(txtSourceDepartmentID, QLineEdit, source));
    readOnly(RA_NAMED(txtSourceDepartment, QLineEdit, source));
    readOnly(RA_NAMED(txtSourceEmpID, QLineEdit, source));
    readOnly(RA_NAMED(txtSourceEmp, QLineEdit, source));
    RA_NAMED(cmdSourceDepartment, QPushButton, source)->setText(QStringLiteral("..."));
    cmdSourceDepartment->setEnabled(false); // the asset's own holder: nothing to choose
    RA_NAMED(cmdSourceEmp, QPushButton, source)->setText(QStringLiteral("..."));
    cmdSourceEmp->setEnabled(false); // the asset's own holder: nothing to choose
    auto* entry = new QGroupBox(this);
    readOnly(RA_NAMED(txtReceivingDepartmentID, QLineEdit, entry));
    readOnly(RA_NAMED(txtReceivingDepartment, QLineEdit, entry));
    RA_NAMED(cmdReceivingDepartment, QPushButton, entry)->setText(QStringLiteral("..."));
    readOnly(RA_NAMED(txtSectionID, QLineEdit, entry));
    readOnly(RA_NAMED(txtSectionName, QLineEdit, entry));
    RA_NAMED(cmdSection, QPushButton, entry)->setText(QStringLiteral("..."));
    readOnly(RA_NAMED(txtRecipientID, QLineEdit, entry));
    readOnly(RA_NAMED(txtRecipient, QLineEdit, entry));
    RA_NAMED(cmdRecipient, QPushButton, entry)->setText(QStringLiteral("..."));
    RA_NAMED(txtReason, QLineEdit, entry);
    readOnly(RA_NAMED(txtSerial, QLineEdit, entry));
    RA_NAMED(dtTransferDate, controls::DTPicker, entry);
    RA_NAMED(cmdSave, QPushButton, this)->setText(QStringLiteral("Save && Print"));
    RA_NAMED(cmdReset, QPushButton, this)->setText(QStringLiteral("Reset"));
    auto* hist = new QGroupBox(QStringLiteral("Asset Transfer History"), this);
    RA_NAMED(gridHist, controls::FlexGrid, hist);
    RA_NAMED(cmdPrint, QPushButton, hist)->setText(QStringLiteral("Reprint"));
    cmdPrint->setToolTip(QStringLiteral("Transfer of accountability form"));
    RA_NAMED(cpvCancel, QPushButton, hist)->setText(QStringLiteral("CANCEL"));
    cpvCancel->setToolTip(QStringLiteral("Transfer of accountability form"));
    RA_NAMED(cmdPrintHistory, QPushButton, hist)->setText(QStringLiteral("Print History"));
    RA_NAMED(cmdResetGrid, QPushButton, hist)->setText(QStringLiteral("Refresh"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("Exit"));

    auto* root = new QVBoxLayout(this);
    root->addWidget(heading);
    root->addWidget(lblPropNum);
    auto* sg = new QGridLayout(source);
    sg->addWidget(new QLabel(QStringLiteral("Department:")), 0, 0);
    sg->addWidget(txtSourceDepartmentID, 0, 1);
    sg->addWidget(txtSourceDepartment, 0, 2);
    sg->addWidget(cmdSourceDepartment, 0, 3);
    sg->addWidget(new QLabel(QStringLiteral("Officer:")), 1, 0);
    sg->addWidget(txtSourceEmpID, 1, 1);
    sg->addWidget(txtSourceEmp, 1, 2);
    sg->addWidget(cmdSourceEmp, 1, 3);
    root->addWidget(source);
    auto* eg = new QGridLayout(entry);
    int row = 0;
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
    root->addWidget(entry);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdReset);
    root->addLayout(buttons);
    auto* hl = new QVBoxLayout(hist);
    hl->addWidget(gridHist, 1);
    auto* hb = new QHBoxLayout;
    for (QPushButton* b : { cmdPrint, cpvCancel, cmdPrintHistory, cmdResetGrid })
        hb->addWidget(b);
    hb->addStretch(1);
    hl->addLayout(hb);
    root->addWidget(hist, 1);
    auto* close = new QHBoxLayout;
    close->addStretch(1);
    close->addWidget(cmdClose);
    root->addLayout(close);
    resize(900, 700);

    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { Clear_Field(); cmdRecipient->setFocus(); });
    connect(cmdReceivingDepartment, &QPushButton::clicked, this, [this] { cmdReceivingDepartment_Click(); });
    connect(cmdRecipient, &QPushButton::clicked, this, [this] { cmdRecipient_Click(); });
    connect(cmdSection, &QPushButton::clicked, this, [this] { cmdSection_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cpvCancel, &QPushButton::clicked, this, [this] { cpvCancel_Click(); });
    connect(cmdPrintHistory, &QPushButton::clicked, this, [this] { cmdPrintHistory_Click(); });
    connect(cmdResetGrid, &QPushButton::clicked, this, [this] { LoadGrid(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

QString frmAssetTransfer::GetNextSerial() { return movements::nextSerial(*gConn, movements::kTransfers); }

QString frmAssetTransfer::GetFirstTrans(const QString& propertyNumber)
{
    return movements::firstTransDate(*gConn, movements::kTransfers, propertyNumber, movements::logOnDate());
}

void frmAssetTransfer::Form_Load()
{
    setCaption(ItemName);
    lblPropNum->setText(propNum);
    txtSourceDepartmentID->setText(DeptId);
    txtSourceDepartment->setText(dept);
    txtSourceEmpID->setText(EmpID);
    txtSourceEmp->setText(Emp);
    Initialize_Grid();
    try {
        m_opened = movements::readHolder(*gConn, propNum.trimmed());
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, caption());
    }
    Clear_Field();
    LoadGrid();
}

void frmAssetTransfer::Initialize_Grid()
{
    gridHist->Clear();
    gridHist->setRows(1);
    movements::layOutGrid(gridHist,
                          { "", "Property #", "Item Name", "Source Dept.", "Previous Officer", "Receiving Dept.",
                            "Receiving Officer", "Trans num", "Transfer Date", "Reason", "Transaction Date",
                            "Transacted by", "Serial", "Receiving Officer Code", "Previous Officer Code" },
                          { 100, 1000, 0, 1500, 1500, 1500, 1500, 1500, 1500, 2500, 1500, 1500, -1, 0, 0 });
}

void frmAssetTransfer::Clear_Field()
{
    dtTransferDate->setValue(movements::logOnDate());
    try {
        txtSerial->setText(GetNextSerial());
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, caption());
    }
    for (QLineEdit* b : { txtRecipientID, txtRecipient, txtReceivingDepartmentID, txtReceivingDepartment, txtReason,
                          txtSectionID, txtSectionName })
        b->clear();
}

void frmAssetTransfer::LoadGrid()
{
    try {
        db::Recordset rs = movements::transferHistory(*gConn, propNum);
        if (rs.recordCount() == 0) {
            Initialize_Grid();
            return;
        }
        movements::fillGrid(gridHist, rs,
                            { "", "propNum", "", "deptFromdesc", "empfromname", "DeptToDesc", "EmpToName", "MRNum",
                              "TransferDate", "REASON", "Transdate", "UserID", "Serial", "EmpTo", "Empfrom" });
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, caption());
    }
}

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
    row.userId = gEmployeeCode;
    row.transferDate = dtTransferDate->Value();
    row.logOnDate = movements::logOnDate();
    // The register must still show the holder this window opened with.
    // (An edit finds the asset where the transfer it rewrites put it.)
    movements::Holder was = m_opened;
    if (!editing) {
        was.deptId = row.deptFrom;
        was.empId = row.empFrom;
    }
    QString moved;
    bool missing = false;
    try {
        db::Transaction t(*gConn);
        if (!movements::moveAsset(*gConn, row.propNum, was, row.deptTo, row.empTo, row.sectionId)) {
            moved = movements::holderText(*gConn, row.propNum);
        } else if (editing) {
            if (movements::updateTransfer(*gConn, row) == 0) {
                missing = true; // rolled back with the register's change
            } else {
                SaveUserLog(QStringLiteral("Edited Asset Transfer : ") + row.serial);
                t.commit();
            }
        } else {
            row.serial = movements::takeSerial(*gConn, movements::kTransfers);
            movements::insertTransfer(*gConn, row);
            SaveUserLog(QStringLiteral("Saved Asset Transfer : ") + row.serial);
            t.commit();
        }
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, title);
        return;
    }
    if (missing) {
        ui::MsgBox(QStringLiteral("Transfer %1 of this asset was not found; nothing was saved.").arg(row.serial),
                   ui::vbCritical, title);
        return;
    }
    if (!moved.isEmpty()) {
        ui::MsgBox(QStringLiteral("The asset's holder has changed since this window opened; nothing was saved.\n"
                                  "Present holder: %1").arg(moved),
                   ui::vbCritical, title);
        return;
    }
    const bool renumbered = !editing && row.serial != txtSerial->text().trimmed();
    txtSerial->setText(row.serial);
    ui::MsgBox(renumbered ? QStringLiteral("Transaction Saved.\nControl #: %1").arg(row.serial)
                          : QStringLiteral("Transaction Saved."),
               ui::vbInformation, title);
    try {
        OutputReport(QStringLiteral("AssetTransfer.rpt"),
                               { gCompanyName.toUpper(), gHospAddress, row.empTo,
                                 row.transferDate.toString(QStringLiteral("MM/dd/yyyy")), lblPropNum->text(), row.serial },
                               { QStringLiteral("Asset Transfer Form") });
        SaveUserLog(QStringLiteral("Printed Asset Transfer : ") + row.serial);
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("The transfer was saved (control # %1), but the form could not be printed: %2")
                       .arg(row.serial, QString::fromUtf8(e.what())),
                   ui::vbExclamation, title);
    }
    Unload();
}

void frmAssetTransfer::cmdPrint_Click()
{
    const int r = gridHist->Row();
    if (r < 1 || gridHist->TextMatrix(r, 12).isEmpty())
        return;
    const QString serial = gridHist->TextMatrix(r, 12);
    try {
        OutputReport(QStringLiteral("AssetTransfer.rpt"),
                               { gCompanyName.toUpper(), gHospAddress, gridHist->TextMatrix(r, 13),
                                 gridHist->TextMatrix(r, 8), lblPropNum->text(), serial },
                               { QStringLiteral("Asset Transfer Form") });
        SaveUserLog(QStringLiteral("Re-printed Asset Transfer : ") + serial);
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, caption());
    }
}

void frmAssetTransfer::cpvCancel_Click()
{
    const int r = gridHist->Row();
    const QString serial = r >= 1 ? gridHist->TextMatrix(r, 12) : QString();
    if (serial.isEmpty())
        return;
    if (ui::MsgBox(QStringLiteral("This will delete the item transfer transaction?\nSERIAL NUM: ") + serial,
                   ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2, ui::appTitle())
        != ui::vbYes)
        return;
    int changed = 0;
    movements::Cancellation earlier;
    try {
        db::Transaction t(*gConn);
        changed = movements::cancelTransfer(*gConn, propNum.trimmed(), serial, gEmployeeCode);
        if (changed == 0)
            earlier = movements::transferCancellation(*gConn, propNum.trimmed(), serial);
        t.commit();
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, ui::appTitle());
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

void frmAssetTransfer::cmdPrintHistory_Click()
{
    try {
        OutputReport(QStringLiteral("AssetTransferHistory.rpt"),
                               { gCompanyName.toUpper(), gHospAddress, propNum.trimmed() },
                               { QStringLiteral("Asset Transfer History") });
        SaveUserLog(QStringLiteral("Printed Asset Transfer History : Prop# ") + propNum.trimmed());
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, caption());
    }
}
