/*
 * Collects the conditions for an inventory report, checks them and prints it. An account and a
 * department can each be left at "All" or narrowed to one code, and a unit value and an
 * acquisition date range can be added. At print time the controls are reduced to four yes/no
 * conditions and an operator position, which reportMode turns into the single mode number that the
 * report receives. Combinations without a mode are refused with a message. After a print the
 * entries go back to their starting state.
 */
#include "reports/frmReportAccountMajorCategory.h"

#include "controls/dtpicker.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "reports/report_windows.h"
#include "reports/report_windows_data.h"
#include "ui/entry.h"
#include "ui/form.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/named.h"
#include "ui/vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

const QString kMessage = QStringLiteral("Message");

// A child of the main window, not modal; one window while it is open.
openers::Registrar opener(QStringLiteral("frmReportAccountMajorCategory"), [](const QVariantMap& args) {
    openers::showForm<frmReportAccountMajorCategory>(args, false);
});

} // namespace

// Builds and wires the controls. The toggled handlers are connected here, before Form_Load runs,
// so the ticks set there already pass through them.
frmReportAccountMajorCategory::frmReportAccountMajorCategory(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmReportAccountMajorCategory"));
    setCaption(QStringLiteral("Inventory Report"));
    QFrame* header = reports::headerFrame(
        this, QStringLiteral("Inventory Report"),
        QStringLiteral("This generates an inventory report based on the conditions you are going to choose. The report is "
                       "arranged by account code, and major category."));
    RA_NAMED(txtAccountCode, QLineEdit, this);
    RA_NAMED(cmdAccount, QPushButton, this);
    RA_NAMED(txtAccount, QLineEdit, this);
    RA_NAMED(chkAccountCodeAll, QCheckBox, this)->setText(QStringLiteral("All"));
    RA_NAMED(txtDepartmentID, QLineEdit, this);
    RA_NAMED(cmdDepartment, QPushButton, this);
    RA_NAMED(txtDepartment, QLineEdit, this);
    RA_NAMED(chkDepartmentAll, QCheckBox, this)->setText(QStringLiteral("All"));
    RA_NAMED(fraConditions, QGroupBox, this)->setTitle(QStringLiteral("Defined Conditions"));
    RA_NAMED(chkUnitValue, QCheckBox, fraConditions)->setText(QStringLiteral("Unit Value"));
    RA_NAMED(fraUnitValue, QGroupBox, fraConditions);
    RA_NAMED(cboUnitValueMode, QComboBox, fraUnitValue);
    RA_NAMED(txtUnitValue, QLineEdit, fraUnitValue);
    RA_NAMED(chkAcqDate, QCheckBox, fraConditions)->setText(QStringLiteral("Acquisition Date"));
    RA_NAMED(fraAcqDate, QGroupBox, fraConditions);
    RA_NAMED(dtAcqDate1, controls::DTPicker, fraAcqDate)->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    RA_NAMED(dtAcqDate2, controls::DTPicker, fraAcqDate)->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    RA_NAMED(cmdPrint, QPushButton, this);
    RA_NAMED(cmdClose, QPushButton, this);
    // Only digits and the point can be typed.
    txtUnitValue->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), txtUnitValue));

    auto* grid = new QGridLayout;
    // Lays out one row of code box, button, name box and "All" box. It shares its name with the
    // helper it calls, hence the reports:: prefix inside.
    const auto codeRow = [&](int row, const char* label, QLineEdit* code, QPushButton* b, QLineEdit* name, QCheckBox* all,
                             const std::function<void()>& lookUp) {
        grid->addWidget(new QLabel(QLatin1String(label), this), row, 0);
        QHBoxLayout* h = reports::codeRow(code, b, name, lookUp);
        // The name is filled in by the lookup and cannot be typed, so it does not drift from the
        // code beside it.
        name->setEnabled(false);
        h->addWidget(all);
        grid->addLayout(h, row, 1);
    };
    codeRow(0, "Account Code", txtAccountCode, cmdAccount, txtAccount, chkAccountCodeAll, [this] { cmdAccount_Click(); });
    codeRow(1, "Department", txtDepartmentID, cmdDepartment, txtDepartment, chkDepartmentAll, [this] { cmdDepartment_Click(); });
    auto* unit = new QHBoxLayout(fraUnitValue);
    unit->addWidget(new QLabel(QStringLiteral("Unit Value is"), fraUnitValue));
    unit->addWidget(cboUnitValueMode);
    unit->addWidget(txtUnitValue, 1);
    auto* acq = new QGridLayout(fraAcqDate);
    acq->addWidget(new QLabel(QStringLiteral("Acquisition Date From"), fraAcqDate), 0, 0);
    acq->addWidget(dtAcqDate1, 0, 1);
    acq->addWidget(new QLabel(QStringLiteral("Acquisition Date To"), fraAcqDate), 1, 0);
    acq->addWidget(dtAcqDate2, 1, 1);
    auto* cond = new QGridLayout(fraConditions);
    cond->addWidget(chkUnitValue, 0, 0, Qt::AlignTop);
    cond->addWidget(fraUnitValue, 0, 1);
    cond->addWidget(chkAcqDate, 1, 0, Qt::AlignTop);
    cond->addWidget(fraAcqDate, 1, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(header);
    lay->addLayout(grid);
    lay->addWidget(fraConditions);
    lay->addLayout(reports::buttonRow(cmdPrint, cmdClose));

    reports::highlightOnFocus(txtUnitValue);
    reports::onEnter(txtUnitValue, [this] { reports::moveOn(txtUnitValue); });
    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);

    // Ticking "All" drops the chosen account. Unticking must leave the boxes alone, because
    // cmdAccount_Click unticks the box right after the lookup has filled them.
    connect(chkAccountCodeAll, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            txtAccountCode->clear();
            txtAccount->clear();
        }
    });
    connect(chkDepartmentAll, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            txtDepartmentID->clear();
            txtDepartment->clear();
        }
    });
    connect(chkUnitValue, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            // The frame is enabled before the focus moves, since a control inside a disabled frame
            // cannot take the focus.
            fraUnitValue->setEnabled(true);
            cboUnitValueMode->setFocus();
        }
    });
    connect(chkAcqDate, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            fraAcqDate->setEnabled(true);
    });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

// Sets the starting state: everything selected and no extra conditions.
void frmReportAccountMajorCategory::Form_Load()
{
    CenterForm(this);
    chkAccountCodeAll->setChecked(true);
    chkDepartmentAll->setChecked(true);
    // toggled is sent only when a tick really changes, so a box already ticked would not clear its
    // codes. ResetFields clears them in any case.
    ResetFields();
    chkUnitValue->setEnabled(true);
    chkAcqDate->setEnabled(true);
    fraUnitValue->setEnabled(false);
    fraAcqDate->setEnabled(false);
}

// Clears the entries and conditions but leaves the two "All" boxes alone; both callers tick those
// themselves.
void frmReportAccountMajorCategory::ResetFields()
{
    // The list is rebuilt from empty so that repeated calls do not add the operators twice. The
    // order is fixed: position 0 is blank, and 1 to 5 are the positions that reportMode counts
    // with.
    cboUnitValueMode->clear();
    cboUnitValueMode->addItems({ QString(), QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<="),
                                 QStringLiteral(">=") });
    for (QLineEdit* box : { txtDepartmentID, txtDepartment, txtAccountCode, txtAccount, txtUnitValue })
        box->clear();
    chkUnitValue->setChecked(false);
    chkAcqDate->setChecked(false);
    dtAcqDate1->setValue(reports::serverDate());
    dtAcqDate2->setValue(reports::serverDate());
}

// A successful lookup unticks "All", so the chosen code and the tick do not contradict each other;
// otherwise the tick stays as it was.
void frmReportAccountMajorCategory::cmdAccount_Click()
{
    if (reports::lookUpAccount(txtAccountCode, txtAccount))
        chkAccountCodeAll->setChecked(false);
}

void frmReportAccountMajorCategory::cmdDepartment_Click()
{
    if (reports::lookUpDepartment(txtDepartmentID, txtDepartment))
        chkDepartmentAll->setChecked(false);
}

// Finds the row that matches all four conditions and adds the operator's offset. It depends on
// nothing but its arguments, so it can be called without a window.
QString frmReportAccountMajorCategory::reportMode(bool allAccounts, bool allDepartments, bool unitValue, bool acqDates, int op)
{
    // The fields stand for all accounts, all departments, unit value and acquisition dates,
    // followed by the mode or, with a unit value, the first of five modes.
    struct Row { bool a, d, u, q; int mode; };
    // Rows with a unit value own five numbers in a row, one for each operator: 3 to 7, 8 to 12, 15
    // to 19, 20 to 24 and 25 to 29. The other rows use 0, 1, 2, 13 and 14, so no two selections
    // share a number. A new row must keep clear of these ranges.
    static const Row rows[] = {
        { true, true, false, false, 0 },  { false, true, false, false, 1 }, { false, false, false, false, 2 },
        { false, true, true, false, 3 },  { false, false, true, false, 8 }, { false, true, false, true, 13 },
        { false, false, false, true, 14 }, { false, false, true, true, 15 }, { true, true, true, false, 20 },
        { true, true, true, true, 25 },
    };
    // One account, all departments and ">" (position 3) give 3 + 3 - 1 = 5. Everything selected
    // with both conditions and ">=" (position 5) gives 25 + 5 - 1 = 29. The bound keeps an
    // operator outside 1 to 5 from reaching the next row's numbers.
    for (const Row& r : rows)
        if (r.a == allAccounts && r.d == allDepartments && r.u == unitValue && r.q == acqDates)
            return QString::number(r.mode + (unitValue ? qBound(1, op, 5) - 1 : 0));
    // An empty result tells cmdPrint_Click that there is nothing to print for this combination.
    return {};
}

// Reads the controls once, checks them in the order account, department, unit value, dates and
// mode, and prints only if every check passes. A refused check returns before ResetFields, so the
// user's entries stay for correction.
void frmReportAccountMajorCategory::cmdPrint_Click()
{
    const QString account = txtAccountCode->text().trimmed();
    const QString department = txtDepartmentID->text().trimmed();
    const QString typedValue = txtUnitValue->text().trimmed();
    // 0 is the blank entry and -1 means no entry at all; both count as no operator below.
    const int op = cboUnitValueMode->currentIndex();

    // The conditions, as the controls stand at this print: a code typed
    // beside a ticked "All" prints that code.
    const bool allAccounts = chkAccountCodeAll->isChecked() && account.isEmpty();
    const bool allDepartments = chkDepartmentAll->isChecked() && department.isEmpty();
    const bool acqDates = chkAcqDate->isChecked();
    // The unit value as every amount box reads it ("1,250.50"; "1.2.3" is none).
    const std::optional<db::Currency> typedAmount = ui::readNumber(typedValue, ui::amountRule()).value;
    const bool valueIsNumber = typedAmount.has_value();
    // Without a valid number this is zero; valueIsNumber keeps that case apart from a typed 0.
    const double value = typedAmount.value_or(db::Currency()).toDouble();

    if (!allAccounts && !reports::accountChecked(account))
        return;
    // An unticked "All" with an empty code box also comes here and is asked for a department.
    if (!allDepartments) {
        if (department.isEmpty()) {
            ui::MsgBox(QStringLiteral("Department is left blank."), ui::vbExclamation, kMessage);
            return;
        }
        if (!reports::inventoryDepartmentExists(*gConn, department, gSetting16Value)) {
            const QString text = QStringLiteral("Department ID ") + department + QStringLiteral(" does not exist.");
            ui::MsgBox(text, ui::vbExclamation, kMessage);
            ui::MsgBox(text, ui::vbExclamation, kMessage);
            return;
        }
    }
    // Operator and amount must come together or both be missing. ">" with an empty box, 100 with
    // no operator, and "<=" with 1.2.3 are all refused.
    if ((op > 0 && typedValue.isEmpty()) || (op <= 0 && !typedValue.isEmpty()) || (!typedValue.isEmpty() && !valueIsNumber)) {
        ui::MsgBox(QStringLiteral("Please verify your entry in 'Unit Value' field."), ui::vbExclamation, kMessage);
        return;
    }
    if (acqDates && !reports::datesInOrder(dtAcqDate1, dtAcqDate2))
        return;
    // An amount of zero passes the check above but sets no condition: ">" with 0 prints in the
    // same mode as no unit value at all.
    const bool unitValue = op > 0 && !typedValue.isEmpty() && value != 0;
    const QString mode = reportMode(allAccounts, allDepartments, unitValue, acqDates, op);
    if (mode.isEmpty()) {
        // Six combinations have no selection in the report.
        ui::MsgBox(QStringLiteral("The Inventory Report cannot be printed for these conditions. With all accounts, choose all "
                                  "departments; with one account and all departments, a unit value and acquisition dates "
                                  "cannot be combined; with all accounts and departments, acquisition dates need a unit "
                                  "value."),
                   ui::vbExclamation, kMessage);
        return;
    }
    ReportOutput how;
    how.caption = QStringLiteral("Inventory Report");
    how.outsideAllowed = false;
    // The report takes these values by position. The dates and the amount are sent in every case,
    // even when the mode was chosen without them.
    OutputReport(QStringLiteral("AccountMajorCategory.rpt"),
                 { gCompanyName.toUpper(), gHospAddress, mode, account, department, value, vb::MdyText(dtAcqDate1->Value()),
                   vb::MdyText(dtAcqDate2->Value()) },
                 how);
    // ResetFields comes first and the "All" ticks follow, which leaves the window ready for the
    // next report.
    ResetFields();
    chkAccountCodeAll->setChecked(true);
    chkDepartmentAll->setChecked(true);
}
