/*
 * Enters maintenance schedules for a list of assets, either as a new schedule ("ADD") or as a
 * change to an existing one ("EDIT"). The opener checks access, prepares the window for its
 * action, fills the grid and shows it. Clicking a grid row copies it into disabled boxes for
 * viewing; saving reads the grid, not those boxes. A save checks the entry, asks the user and
 * writes the rows in one transaction, then closes this window and returns to the list window. The
 * action string steers both the layout and the save, so it has to be set through prepare.
 */
#include "maintenance/frmAMDetail.h"

#include "foundation/column_limits.h"

#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/connection.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/openers.h"
#include "maintenance/frmAMHeader.h"
#include "maintenance/maintenance_access.h"
#include "maintenance/maintenance_data.h"
#include "maintenance/maintenance_window.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/vb.h"

#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using controls::FlexGrid;

namespace {

// The register browser's hand-over: action, initGrid, EnableEntry and the
// picked assets (gridDepartment, a list of rows of cells by grid column).
openers::Registrar opener(QStringLiteral("frmAMDetail"), [](const QVariantMap& args) {
    // Checked before instance() is touched, so a refused user leaves the window as it was.
    if (!maintenance::mayOpen(maintenance::kMaintenanceAccess))
        return;
    frmAMDetail& f = frmAMDetail::instance();
    // Has to come before the other steps: for "ADD" it resets the grid and disables Save, the date
    // and the remarks, which would undo what follows. Without an "action" argument the window
    // keeps the one it had.
    f.prepare(args.value(QStringLiteral("action"), f.action).toString());
    if (args.contains(QStringLiteral("initGrid")))
        f.initGrid(args.value(QStringLiteral("initGrid")).toString());
    // Lifts the lock that "ADD" puts on the entry. A missing or false value changes nothing.
    if (args.value(QStringLiteral("EnableEntry")).toBool()) {
        f.cmdSave->setEnabled(true);
        f.dtpMaintenanceDate->setEnabled(true);
        f.txtRemarks->setEnabled(true);
    }
    const QVariantList rows = args.value(QStringLiteral("gridDepartment")).toList();
    // Grid row 0 holds the headings, so the first asset goes to row 1.
    for (int i = 0; i < rows.size(); ++i)
        f.insertAsset(i + 1, rows.at(i).toStringList());
    if (args.contains(openers::kCaption))
        f.setCaption(args.value(openers::kCaption).toString());
    f.showModeless(openers::mdiArea());
});

const QString kTitle = QStringLiteral("Message");

// Grid columns.
enum { cPropNum = 1, cItemCode = 2, cItemDesc = 3, cDept = 4, cAcqDate = 5, cRRNum = 6, cEmpID = 7 };

// New schedules start from the date in gServerDate, not from this computer's clock.
QDate logonDate() { return vb::CDate(gServerDate); }

} // namespace

frmAMDetail::frmAMDetail()
{
    setObjectName(QStringLiteral("frmAMDetail"));
    setCaption(QStringLiteral("Fixed Asset Maintenance Details"));

    auto* banner = new QLabel(QStringLiteral("ASSET MAINTENANCE"), this);
    banner->setObjectName(QStringLiteral("lblBanner"));
    banner->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));

    auto* fraList = new QGroupBox(QStringLiteral("Asset List"), this);
    RA_NAMED(gridDepartment, FlexGrid, fraList);
    gridDepartment->setSelectionMode(FlexGrid::flexSelectionByRow);
    (new QVBoxLayout(fraList))->addWidget(gridDepartment);

    auto* fraAsset = new QGroupBox(QStringLiteral("Asset Details"), this);
    RA_NAMED(txtPropNum, QLineEdit, fraAsset);
    RA_NAMED(txtCANum, QLineEdit, fraAsset);
    RA_NAMED(txtItemCode, QLineEdit, fraAsset);
    RA_NAMED(txtItemDesc, QLineEdit, fraAsset);
    RA_NAMED(txtDept, QLineEdit, fraAsset);
    RA_NAMED(txtAcqDate, QLineEdit, fraAsset);
    for (QLineEdit* b : { txtPropNum, txtCANum, txtItemCode, txtItemDesc, txtDept, txtAcqDate })
        b->setEnabled(false);
    maintenance::layLabelledBoxes(fraAsset, { { "Property Number :", txtPropNum }, { "RR Number :", txtCANum },
                                              { "Item Code :", txtItemCode }, { "Item Description :", txtItemDesc },
                                              { "Department :", txtDept }, { "Acq. Date :", txtAcqDate } });

    auto* fraDetails = new QGroupBox(QStringLiteral("Maintenance Details"), this);
    RA_NAMED(txtAMNum, QLineEdit, fraDetails)->setEnabled(false);
    RA_NAMED(txtRemarks, QLineEdit, fraDetails);
    // The position is the meaning: optSequence_Click, sequenceCode and the check on saving all
    // rely on 0 being monthly, 1 yearly and 2 a number of days.
    const char* options[] = { "Monthly", "Yearly", "Others (number of days)" };
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QLatin1String(options[i]), fraDetails);
        o->setObjectName(QStringLiteral("optSequence_%1").arg(i));
        optSequence << o;
        // clicked is emitted for the user's clicks but not for setChecked, so code that sets an
        // option has to call optSequence_Click itself, as layOut does.
        connect(o, &QRadioButton::clicked, this, [this, i] { optSequence_Click(i); });
    }
    RA_NAMED(txtNumDays, QLineEdit, fraDetails)->setMaxLength(3);
    limitToColumns({ { txtPropNum, "tbfaAssetMaintenance", "PropNum" }, { txtCANum, "tbfaAssetMaintenance", "CANum" },
                     { txtItemCode, "tbfaAssetMaintenance", "itemCode" }, { txtItemDesc, "tbfaAssetMaintenance", "itemdesc" },
                     { txtDept, "tbfaAssetMaintenance", "department" }, { txtAcqDate, "tbfaAssetMaintenance", "AcqDate" } });
    // Takes up to three digits, so 999 at most. An empty box passes the validator; cmdSave_Click
    // catches that case.
    txtNumDays->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), txtNumDays));
    txtNumDays->setMaximumWidth(60);
    RA_NAMED(dtpMaintenanceDate, controls::DTPicker, fraDetails);
    auto* gd = new QGridLayout(fraDetails);
    gd->addWidget(new QLabel(QStringLiteral("Maintenance No. :"), fraDetails), 0, 0);
    gd->addWidget(txtAMNum, 0, 1);
    gd->addWidget(new QLabel(QStringLiteral("Remark(s) :"), fraDetails), 1, 0);
    gd->addWidget(txtRemarks, 1, 1, 1, 3);
    gd->addWidget(new QLabel(QStringLiteral("Sequence of Maintenance :"), fraDetails), 2, 0);
    auto* seq = new QHBoxLayout;
    for (QRadioButton* o : optSequence)
        seq->addWidget(o);
    seq->addWidget(txtNumDays);
    seq->addStretch();
    gd->addLayout(seq, 2, 1, 1, 3);
    gd->addWidget(new QLabel(QStringLiteral("Schedule Date :"), fraDetails), 3, 0);
    gd->addWidget(dtpMaintenanceDate, 3, 1);

    RA_NAMED(cmdSave, QPushButton, this)->setText(QStringLiteral("&Save"));
    RA_NAMED(cmdCancel, QPushButton, this)->setText(QStringLiteral("&Cancel"));
    // Keeps Enter in one of the boxes from pressing Save or Cancel.
    for (QPushButton* b : { cmdSave, cmdCancel })
        b->setAutoDefault(false);

    auto* lower = new QHBoxLayout;
    lower->addWidget(fraAsset, 2);
    lower->addWidget(fraDetails, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addWidget(fraList, 1);
    layout->addLayout(lower);
    layout->addLayout(buttons);
    setMinimumSize(900, 560);
    resize(980, 600);

    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);
    txtRemarks->installEventFilter(this);
    connect(gridDepartment, &FlexGrid::Click, this, &frmAMDetail::gridDepartment_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmAMDetail::cmdSave_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAMDetail::cmdCancel_Click);
    initGrid(QStringLiteral("1"));
}

// --- Opening ---------------------------------------------------------------

void frmAMDetail::prepare(const QString& mode)
{
    // Set first, because layOut reads it on both paths. A window not yet loaded gets there through
    // Form_Load; one already loaded does not load again, so layOut is called directly.
    action = mode;
    if (isLoaded())
        layOut();
    else
        ensureLoaded();
}

void frmAMDetail::Form_Load() { layOut(); }

// Resets the window for its action. "ADD" starts a new schedule with the entry locked until the
// opener enables it. "EDIT" opens the entry at once and leaves the number, date, sequence and grid
// as they are. Any other action just empties the boxes.
void frmAMDetail::layOut()
{
    // Each opening starts from empty boxes.
    for (QLineEdit* b : { txtPropNum, txtCANum, txtItemCode, txtItemDesc, txtDept, txtAcqDate, txtRemarks, txtNumDays })
        b->clear();
    if (action == QLatin1String("ADD")) {
        CenterForm(this);
        initGrid(QStringLiteral("1"));
        dtpMaintenanceDate->setEnabled(false);
        dtpMaintenanceDate->setValue(logonDate());
        txtRemarks->setEnabled(false);
        cmdSave->setEnabled(false);
        optSequence[0]->setChecked(true);
        optSequence_Click(0);
        txtNumDays->setEnabled(false);
        try {
            // This number is a proposal for display. saveSchedule takes the real one inside its
            // transaction, so a failure here leaves the box empty but does not prevent saving.
            txtAMNum->setText(QString::number(maintenance::proposeScheduleNumber(*gConn)));
        } catch (const std::exception& e) {
            txtAMNum->clear();
            ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        }
    } else if (action == QLatin1String("EDIT")) {
        CenterForm(this);
        dtpMaintenanceDate->setEnabled(true);
        txtRemarks->setEnabled(true);
        txtNumDays->setEnabled(false);
        cmdSave->setEnabled(true);
    }
}

// Headings and widths pair up by position, and the positions must agree with the column constants
// above: column 1, "Property Number", is 2000 wide. A column of width 0 still carries data;
// saveSchedule reads the department from one.
void frmAMDetail::initGrid(const QString& rows)
{
    maintenance::prepareAssetGrid(gridDepartment, rows,
                                  { QString(), QStringLiteral("Property Number"), QStringLiteral("Item Code"),
                                    QStringLiteral("Item Description"), QStringLiteral("Department"),
                                    QStringLiteral("Date Acquired"), QStringLiteral("RR Number"), QStringLiteral("Employee ID"),
                                    QStringLiteral("Employee Name"), QStringLiteral("Department") },
                                  { 500, 2000, 1500, 5000, 0, 1500, 1500, 0, 0, 0 });
}

void frmAMDetail::insertAsset(int row, const QStringList& cells) { maintenance::insertHandedAsset(gridDepartment, row, cells); }

void frmAMDetail::Clear_Field()
{
    dtpMaintenanceDate->setValue(logonDate());
    for (QLineEdit* b : { txtRemarks, txtItemCode, txtItemDesc, txtDept, txtAcqDate })
        b->clear();
}

void frmAMDetail::color_GotFocus(QLineEdit* box) { ui::HighlightTextBox(box); }
void frmAMDetail::color_LostFocus(QLineEdit* box) { ui::RestoreTextBoxColor(box); }

// Colours the remarks box while it has the focus. The event still goes on to the base filter, so
// the box handles it as usual.
bool frmAMDetail::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtRemarks) {
        if (e->type() == QEvent::FocusIn)
            color_GotFocus(txtRemarks);
        else if (e->type() == QEvent::FocusOut)
            color_LostFocus(txtRemarks);
    }
    return ui::Form::eventFilter(o, e);
}

void frmAMDetail::optSequence_Click(int index)
{
    if (index == 2) {
        // Enabled before the focus is set, because a disabled box cannot take it.
        txtNumDays->setEnabled(true);
        txtNumDays->setFocus();
    } else {
        txtNumDays->setEnabled(false);
        // Drops a day count typed for "Others", so that it is not saved with a monthly or yearly
        // schedule.
        txtNumDays->clear();
    }
}

QString frmAMDetail::sequenceCode() const
{
    if (optSequence[0]->isChecked())
        return QStringLiteral("M");
    if (optSequence[1]->isChecked())
        return QStringLiteral("Y");
    // Also the answer when no option is checked.
    return QStringLiteral("O");
}

void frmAMDetail::gridDepartment_Click()
{
    // The RR number goes into txtCANum, which is the box labelled "RR Number".
    maintenance::showRowInBoxes(gridDepartment, { { cPropNum, txtPropNum }, { cRRNum, txtCANum }, { cItemCode, txtItemCode },
                                                  { cItemDesc, txtItemDesc }, { cDept, txtDept }, { cAcqDate, txtAcqDate } });
}

void frmAMDetail::cmdCancel_Click() { Unload(); }

// --- Save ------------------------------------------------------------------

bool frmAMDetail::hasAssetToSave() const
{
    // A property number shorter than two characters marks an unused row. saveSchedule skips rows
    // by the same test when adding, so the two have to stay in step.
    for (int r = 1; r < gridDepartment->Rows(); ++r)
        if (gridDepartment->TextMatrix(r, cPropNum).size() >= 2)
            return true;
    return false;
}

// Runs the checks in order, each ending the save with a message and most putting the focus on the
// box at fault. The question to the user comes last, so nobody is asked to confirm an entry that
// would then be refused.
void frmAMDetail::cmdSave_Click()
{
    if (txtRemarks->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Maintenance Remarks is left blank."), ui::vbInformation);
        txtRemarks->setFocus();
        return;
    }
    // The date in gServerDate2 itself is accepted; the day before it is not.
    if (dtpMaintenanceDate->Value() < vb::CDate(gServerDate2)) {
        ui::MsgBox(QStringLiteral("Maintenance Date is invalid."), ui::vbInformation);
        dtpMaintenanceDate->dateEdit()->setFocus();
        return;
    }
    if (optSequence[2]->isChecked() && txtNumDays->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Other sequence is left blank."), ui::vbInformation);
        txtNumDays->setFocus();
        return;
    }
    const bool edit = action == QLatin1String("EDIT");
    // An action other than "ADD" or "EDIT" saves nothing and shows no message.
    if (!edit && action != QLatin1String("ADD"))
        return;
    // A new schedule without an asset would spend a number on nothing.
    if (!edit && !hasAssetToSave()) {
        ui::MsgBox(QStringLiteral("There is no asset in the list to schedule for maintenance."), ui::vbInformation);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Do you want to save Maintenance Details?"), ui::vbQuestion | ui::vbYesNo, kTitle) != ui::vbYes)
        return;
    saveSchedule(edit);
}

// Writes the shared schedule values once for each asset row. A refusal is not thrown but kept in
// `refusal`, so the transaction is rolled back before the message box waits for the user.
void frmAMDetail::saveSchedule(bool edit)
{
    maintenance::Schedule s;
    s.date = dtpMaintenanceDate->Value();
    s.remarks = txtRemarks->text().trimmed();
    s.sequence = sequenceCode();
    s.numOfDays = txtNumDays->text();
    QString refusal;
    try {
        db::Transaction t(*gConn);
        // An edit keeps the number shown. A new schedule takes its number here, within the
        // transaction, because the one proposed at opening may have been used by someone else
        // since.
        s.number = edit ? txtAMNum->text().trimmed() : QString::number(maintenance::takeScheduleNumber(*gConn));
        for (int r = 1; r < gridDepartment->Rows() && refusal.isEmpty(); ++r) {
            maintenance::ScheduledAsset a;
            a.propNum = gridDepartment->TextMatrix(r, cPropNum);
            // Unused rows are skipped only when adding; when editing, each row has to pass the
            // status check below.
            if (!edit && a.propNum.size() < 2)
                continue;
            if (edit) {
                // The row may have been done or cancelled since the list was read.
                const std::optional<QString> status = maintenance::lockScheduleStatus(*gConn, s.number, a.propNum.trimmed());
                // A row that is no longer there has no status and is reported as cancelled, like
                // one whose status is not open.
                if (status && *status == maintenance::kFinished)
                    refusal = QStringLiteral("You can no longer edit the maintenance date because it was already done.");
                else if (!status || !maintenance::isOpenStatus(*status))
                    refusal = QStringLiteral("You can no longer edit the maintenance date because it was already cancelled.");
                // The loop condition is tested only before the next row, so without this break the
                // refused row would still be saved.
                if (!refusal.isEmpty())
                    break;
            }
            a.itemCode = gridDepartment->TextMatrix(r, cItemCode);
            a.itemDesc = gridDepartment->TextMatrix(r, cItemDesc);
            a.department = gridDepartment->TextMatrix(r, cDept);
            a.acqDate = gridDepartment->TextMatrix(r, cAcqDate);
            a.rrNumber = gridDepartment->TextMatrix(r, cRRNum);
            maintenance::saveScheduledAsset(*gConn, s, a, edit);
        }
        if (!refusal.isEmpty()) {
            // One refused row refuses the whole edit: the rows already saved in this loop are
            // undone too.
            t.rollback();
        } else {
            // The number moves on only after the rows have been saved, and in the same
            // transaction, so a failed save does not use it up.
            if (!edit)
                maintenance::advanceScheduleNumber(*gConn);
            // Hands commit a way to ask whether this schedule is stored, on the connection commit
            // supplies. The lambda refers to s, which is declared outside the try block and so
            // outlives the transaction.
            t.commit([&s](db::Connection& c) { return maintenance::scheduleSaved(c, s); });
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        // The window stays open with the entry intact, so the user can save again.
        return;
    }
    if (!refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::vbExclamation, kTitle);
        // The statuses have changed since the list was read, so the user is taken back to a fresh
        // one.
        backToList();
        return;
    }
    // Shows the number really taken, which may differ from the proposed one, while the message is
    // up.
    txtAMNum->setText(s.number);
    ui::MsgBox(edit ? QStringLiteral("Maintenance Details has been successfully saved.")
                    : QStringLiteral("Maintenance details has been successfully saved!"),
               ui::vbInformation, kTitle);
    backToList();
}

// Ends both a finished save and a refused edit. The list is read again only if its window is
// already loaded, and a failed reading is reported but does not stop the list from being shown.
void frmAMDetail::backToList()
{
    Unload();
    frmAMHeader& list = frmAMHeader::instance();
    if (list.isLoaded()) {
        try {
            list.Ini_Grid();
            list.Load_AssetMaintenance(QStringLiteral("1"), QString(), QString());
        } catch (const std::exception& e) {
            ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        }
    }
    list.showModeless(openers::mdiArea());
}
