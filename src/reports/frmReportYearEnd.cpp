/*
 * Asks for a year and an account code and prints YearEnd.rpt for them. Two static objects register
 * the window under its opener name and the menu command that opens it by that name. Form_Load
 * empties the account boxes and sets the year picker, cmdAccount_Click looks an account up, and
 * cmdPrint_Click prints once Validate accepts the code. Printing leaves the window open, so
 * another account can follow.
 */
#include "reports/frmReportYearEnd.h"

#include "controls/dtpicker.h"
#include "foundation/commands.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "foundation/openers.h"
#include "reports/report_windows.h"
#include "ui/named.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each opening is a new window, modal.
void openYearEnd(const QVariantMap&)
{
    // The window lives on the stack: showModal holds this function until the window closes, and
    // nothing typed survives to the next opening.
    frmReportYearEnd w;
    w.showModal();
}

// Both registrars are namespace-scope objects, so their constructors register the names at
// start-up without a call from elsewhere. The command finds the window by this exact text, so the
// two strings must change together.
openers::Registrar opener(QStringLiteral("frmReportYearEnd"), openYearEnd);
// The main window's "Year End Report" (shown with program setting "12").
commands::Registrar command(QStringLiteral("mnu_YearEnd"), [] { openers::open(QStringLiteral("frmReportYearEnd"), {}); });

} // namespace

frmReportYearEnd::frmReportYearEnd(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmReportYearEnd"));
    setCaption(QStringLiteral("Year End Report"));
    QFrame* header = reports::headerFrame(
        this, QStringLiteral("Year End Report"),
        QStringLiteral("This generates the year end report of fixed asset by account name showing the quantity and unit value "
                       "that where received during C.A. against to the quantity and unit value on hand."));
    // The header declares these pointers without initial values, so each widget must be created
    // here before the layout helpers below are handed it.
    RA_NAMED(dtYear, controls::DTPicker, this)->setCustomFormat(QStringLiteral("yyyy"));
    RA_NAMED(txtAccountCode, QLineEdit, this);
    RA_NAMED(cmdAccount, QPushButton, this);
    RA_NAMED(txtAccount, QLineEdit, this);
    RA_NAMED(cmdPrint, QPushButton, this);
    RA_NAMED(cmdClose, QPushButton, this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Year Report"), this), 0, 0);
    grid->addWidget(dtYear, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Account Code"), this), 1, 0);
    grid->addLayout(reports::codeRow(txtAccountCode, cmdAccount, txtAccount, [this] { cmdAccount_Click(); }), 1, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(header);
    lay->addLayout(grid);
    lay->addLayout(reports::buttonRow(cmdPrint, cmdClose));
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmReportYearEnd::Form_Load()
{
    CenterForm(this);
    txtAccountCode->clear();
    txtAccount->clear();
    dtYear->setValue(reports::serverDate());
}

void frmReportYearEnd::cmdAccount_Click() { reports::lookUpAccount(txtAccountCode, txtAccount); }

// The code is trimmed here just as in cmdPrint_Click, so the text checked is the text the report
// receives.
bool frmReportYearEnd::Validate() { return reports::accountChecked(txtAccountCode->text().trimmed()); }

void frmReportYearEnd::cmdPrint_Click()
{
    if (!Validate())
        return;
    ReportOutput how;
    how.caption = QStringLiteral("Year End Report");
    how.outsideAllowed = false;
    // Values are passed by position. The picker holds a full date but just its year goes out: July
    // 1, 2024 gives "2024". The account name in txtAccount isn't passed.
    OutputReport(QStringLiteral("YearEnd.rpt"),
                 { dtYear->Value().toString(QStringLiteral("yyyy")), gEmployeeCode.toUpper(), QString(),
                   txtAccountCode->text().trimmed() },
                 how);
}
