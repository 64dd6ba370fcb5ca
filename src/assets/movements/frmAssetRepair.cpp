#include "assets/movements/frmAssetRepair.h"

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
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

void applyArgs(frmAssetRepair& f, const QVariantMap& a)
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
    set("Remarks", f.Remarks);
    set("Serial", f.Serial);
    set("ItemName", f.ItemName);
    if (a.contains(QStringLiteral("CanRepair")))
        f.CanRepair = a.value(QStringLiteral("CanRepair")).toBool();
}

const openers::Registrar opener(QStringLiteral("frmAssetRepair"), [](const QVariantMap& args) {
    movements::openPosting<frmAssetRepair>(args, applyArgs);
}, movements::postingGuard(gShowRepairButton, QStringLiteral("Asset Repair")));

QLineEdit* readOnly(QLineEdit* box)
{
    box->setReadOnly(true);
    return box;
}

constexpr int kSerialColumn = 11;

} // namespace

frmAssetRepair::frmAssetRepair(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmAssetRepair"));
    auto* heading = new QLabel(QStringLiteral("Asset Repair"), this);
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

    RA_NAMED(FraRepairDetailsEntry, QGroupBox, this)->setTitle(QStringLiteral("Repair Details Entry"));
    QGroupBox* entry = FraRepairDetailsEntry;
    RA_NAMED(dtTransferDate, controls::DTPicker, entry);
    readOnly(RA_NAMED(txtSerial, QLineEdit, entry));
    RA_NAMED(txtReason, QLineEdit, entry);
    RA_NAMED(txtRemarks, QLineEdit, entry);
    static const char* types[] = { "In House", "Job Order (Outside)" };
    for (int i = 0; i < 2; ++i) {
        optRepairType[i] = new QRadioButton(QLatin1String(types[i]), entry);
        optRepairType[i]->setObjectName(QStringLiteral("optRepairType_%1").arg(i));
    }
    optRepairType[0]->setChecked(true);
    RA_NAMED(Label6, QLabel, entry)->setText(QStringLiteral("Receiving Dept.:"));
    readOnly(RA_NAMED(txtReceivingDepartmentID, QLineEdit, entry));
    readOnly(RA_NAMED(txtReceivingDepartment, QLineEdit, entry));
    RA_NAMED(cmdReceivingDepartment, QPushButton, entry)->setText(QStringLiteral("..."));
    readOnly(RA_NAMED(txtReceivingEmpID, QLineEdit, entry));
    readOnly(RA_NAMED(txtReceivingEmp, QLineEdit, entry));
    RA_NAMED(cmdReceivingEmp, QPushButton, entry)->setText(QStringLiteral("..."));
    cmdReceivingEmp->setEnabled(false); // no part of a repair: nothing to choose
    RA_NAMED(cmdSave, QPushButton, entry)->setText(QStringLiteral("Save && Print"));
    RA_NAMED(cmdReset, QPushButton, entry)->setText(QStringLiteral("Reset"));

    auto* hist = new QGroupBox(QStringLiteral("Asset Repair History"), this);
    RA_NAMED(gridHist, controls::FlexGrid, hist);
    RA_NAMED(dtpStart, controls::DTPicker, hist);
    RA_NAMED(dtpEnd, controls::DTPicker, hist);
    RA_NAMED(cmdRefresh, QPushButton, hist)->setText(QStringLiteral("Refresh"));
    RA_NAMED(cmdResetGrid, QPushButton, hist)->setText(QStringLiteral(" Defaults"));
    RA_NAMED(cmdPrint, QPushButton, hist)->setText(QStringLiteral("Reprint"));
    RA_NAMED(cmdPrintHistory, QPushButton, hist)->setText(QStringLiteral("Print History"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("Exit"));

    auto* root = new QVBoxLayout(this);
    root->addWidget(heading);
    root->addWidget(lblPropNum);
    auto* sg = new QGridLayout(source);
    sg->addWidget(new QLabel(QStringLiteral("Department")), 0, 0);
    sg->addWidget(txtSourceDepartmentID, 0, 1);
    sg->addWidget(txtSourceDepartment, 0, 2);
    sg->addWidget(cmdSourceDepartment, 0, 3);
    sg->addWidget(new QLabel(QStringLiteral("Officer")), 1, 0);
    sg->addWidget(txtSourceEmpID, 1, 1);
    sg->addWidget(txtSourceEmp, 1, 2);
    sg->addWidget(cmdSourceEmp, 1, 3);
    root->addWidget(source);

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
    eg->addWidget(new QLabel(QStringLiteral("Receiving Emp.")), 3, 0);
    eg->addWidget(txtReceivingEmpID, 3, 1);
    eg->addWidget(txtReceivingEmp, 3, 2);
    eg->addWidget(cmdReceivingEmp, 3, 3);
    eg->addWidget(new QLabel(QStringLiteral("Repairing Findings:")), 4, 0);
    eg->addWidget(txtReason, 4, 1, 1, 3);
    eg->addWidget(new QLabel(QStringLiteral("Repairing Remarks:")), 5, 0);
    eg->addWidget(txtRemarks, 5, 1, 1, 3);
    auto* eb = new QHBoxLayout;
    eb->addStretch(1);
    eb->addWidget(cmdSave);
    eb->addWidget(cmdReset);
    eg->addLayout(eb, 6, 0, 1, 4);
    root->addWidget(entry);

    auto* hl = new QVBoxLayout(hist);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Start Date:")));
    dates->addWidget(dtpStart);
    dates->addWidget(new QLabel(QStringLiteral("End Date:")));
    dates->addWidget(dtpEnd);
    dates->addStretch(1);
    hl->addLayout(dates);
    hl->addWidget(gridHist, 1);
    auto* hb = new QHBoxLayout;
    for (QPushButton* b : { cmdRefresh, cmdResetGrid, cmdPrint, cmdPrintHistory })
        hb->addWidget(b);
    hb->addStretch(1);
    hl->addLayout(hb);
    root->addWidget(hist, 1);
    auto* close = new QHBoxLayout;
    close->addStretch(1);
    close->addWidget(cmdClose);
    root->addLayout(close);
    resize(900, 720);

    for (int i = 0; i < 2; ++i)
        connect(optRepairType[i], &QRadioButton::clicked, this, [this, i] { optRepairType_Click(i); });
    connect(cmdReceivingDepartment, &QPushButton::clicked, this, [this] { cmdReceivingDepartment_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { Clear_Field(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { LoadGrid(); });
    connect(cmdResetGrid, &QPushButton::clicked, this, [this] { Initialize_Grid(); LoadGrid(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPrintHistory, &QPushButton::clicked, this, [this] { cmdPrintHistory_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

QString frmAssetRepair::GetNextSerial() { return movements::nextSerial(*gConn, movements::kRepairs); }

QString frmAssetRepair::GetFirstTrans(const QString& propertyNumber)
{
    return movements::firstTransDate(*gConn, movements::kRepairs, propertyNumber, movements::logOnDate());
}

void frmAssetRepair::Form_Load()
{
    setCaption(ItemName);
    Initialize_Grid();
    try {
        m_opened = movements::readHolder(*gConn, propNum.trimmed());
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, caption());
    }
    Clear_Field();
    lblPropNum->setText(propNum);
    txtSourceDepartmentID->setText(DeptId);
    txtSourceDepartment->setText(dept);
    txtSourceEmpID->setText(EmpID);
    txtSourceEmp->setText(Emp);
    txtRemarks->setText(Remarks);
    // Disabled, not hidden: the user sees why nothing can be entered.
    FraRepairDetailsEntry->setEnabled(CanRepair);
    dtpEnd->setValue(movements::logOnDate());
    dtTransferDate->setValue(movements::logOnDate());
    LoadGrid();
}

void frmAssetRepair::Initialize_Grid()
{
    gridHist->Clear();
    gridHist->setRows(1);
    movements::layOutGrid(gridHist,
                          { "", "Property #", "Item Name", "Source Dept.", "Previous Officer", "Trans num",
                            "Transfer Date", "Reason", "User Remarks", "Transaction Date", "Transacted by", "" },
                          { 100, 1000, 2500, 1500, 1500, 0, 1500, 0, 2500, 1500, 1500, -1 });
}

void frmAssetRepair::Clear_Field()
{
    dtTransferDate->setValue(movements::logOnDate());
    try {
        txtSerial->setText(GetNextSerial());
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, caption());
    }
    for (QLineEdit* b : { txtReceivingDepartmentID, txtReceivingDepartment, txtReason })
        b->clear();
}

void frmAssetRepair::LoadGrid()
{
    try {
        db::Recordset rs = movements::repairHistory(*gConn, propNum);
        if (rs.recordCount() == 0)
            return;
        movements::fillGrid(gridHist, rs,
                            { "", "propNum", "item", "DeptFrom", "Empfrom", "MRNum", "TransferDate", "REASON",
                              "Remarks", "Transdate", "UserID", "Serial" });
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, caption());
    }
}

void frmAssetRepair::optRepairType_Click(int index)
{
    Label6->setText(index == 1 ? QStringLiteral("Repairing Vendor") : QStringLiteral("Receiving Dept."));
}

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
    was.deptId = row.deptFrom;
    was.empId = row.empFrom;
    QString moved;
    try {
        db::Transaction t(*gConn);
        if (!movements::markUnderRepair(*gConn, row.propNum, was)) {
            moved = movements::holderText(*gConn, row.propNum);
        } else {
            if (editing) {
                movements::updateRepair(*gConn, row);
                SaveUserLog(QStringLiteral("Edited Asset Repair : ") + row.serial);
            } else {
                row.serial = movements::takeSerial(*gConn, movements::kRepairs);
                movements::insertRepair(*gConn, row);
                SaveUserLog(QStringLiteral("Saved Asset Repair : ") + row.serial);
            }
            t.commit();
        }
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("Error in saving asset repair details. - ") + QString::fromUtf8(e.what()),
                   ui::vbCritical, title);
        return;
    }
    if (!moved.isEmpty()) {
        ui::MsgBox(QStringLiteral("The asset's holder or state has changed since this window opened; nothing was "
                                  "saved.\nPresent holder: %1").arg(moved),
                   ui::vbCritical, title);
        return;
    }
    const bool renumbered = !editing && row.serial != txtSerial->text().trimmed();
    txtSerial->setText(row.serial);
    ui::MsgBox(renumbered ? QStringLiteral("Transaction Saved.\nControl #: %1").arg(row.serial)
                          : QStringLiteral("Transaction Saved."),
               ui::vbInformation, title);
    try {
        OutputReport(QStringLiteral("AssetRepair.rpt"),
                               { gCompanyName.toUpper(), gHospAddress, lblPropNum->text().trimmed(), row.serial },
                               { QStringLiteral("Asset Repair Form") });
        SaveUserLog(QStringLiteral("Printed Asset Repair : ") + row.serial);
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("The repair was saved (control # %1), but the form could not be printed: %2")
                       .arg(row.serial, QString::fromUtf8(e.what())),
                   ui::vbExclamation, title);
    }
    Unload();
}

void frmAssetRepair::cmdPrint_Click()
{
    const int r = gridHist->Row();
    const QString serial = r >= 1 && r < gridHist->Rows() ? gridHist->TextMatrix(r, kSerialColumn) : QString();
    if (serial.isEmpty())
        return;
    try {
        OutputReport(QStringLiteral("AssetRepair.rpt"),
                               { gCompanyName.toUpper(), gHospAddress, lblPropNum->text().trimmed(), serial },
                               { QStringLiteral("Asset Repair Form") });
        SaveUserLog(QStringLiteral("Re-printed Asset Repair : ") + serial);
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, caption());
    }
}

void frmAssetRepair::cmdPrintHistory_Click()
{
    try {
        OutputReport(QStringLiteral("AssetRepairHistory.rpt"),
                               { gCompanyName.toUpper(), gHospAddress, propNum.trimmed() },
                               { QStringLiteral("Asset Repair History") });
        SaveUserLog(QStringLiteral("Printed Asset Repair History : Prop# ") + propNum.trimmed());
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, caption());
    }
}
