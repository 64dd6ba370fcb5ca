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
    frmReportYearEnd w;
    w.showModal();
}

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
    RA_NAMED(dtYear, controls::DTPicker, this)->setCustomFormat(QStringLiteral("yyyy"));
    RA_NAMED(txtAccountCode, QLineEdit, this)->setMaxLength(20);
    RA_NAMED(cmdAccount, QPushButton, this)->setText(QStringLiteral("..."));
    cmdAccount->setFixedWidth(28);
    cmdAccount->setAutoDefault(false);
    RA_NAMED(txtAccount, QLineEdit, this)->setReadOnly(true);
    txtAccount->setMinimumWidth(280);
    RA_NAMED(cmdPrint, QPushButton, this)->setText(QStringLiteral("&PRINT"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("&CLOSE"));
    cmdPrint->setAutoDefault(false);
    cmdClose->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Year Report"), this), 0, 0);
    grid->addWidget(dtYear, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Account Code"), this), 1, 0);
    auto* account = new QHBoxLayout;
    account->addWidget(txtAccountCode);
    account->addWidget(cmdAccount);
    account->addWidget(txtAccount, 1);
    grid->addLayout(account, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(header);
    lay->addLayout(grid);
    lay->addLayout(buttons);

    reports::typedInCapitals(txtAccountCode);
    reports::highlightOnFocus(txtAccountCode);
    reports::onEnter(txtAccountCode, [this] { cmdAccount_Click(); });
    connect(cmdAccount, &QPushButton::clicked, this, [this] { cmdAccount_Click(); });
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

bool frmReportYearEnd::Validate() { return reports::accountChecked(txtAccountCode->text().trimmed()); }

void frmReportYearEnd::cmdPrint_Click()
{
    if (!Validate())
        return;
    OpenMainReport(gReportsPath + QStringLiteral("\\YearEnd.rpt"),
                   { dtYear->Value().toString(QStringLiteral("yyyy")), gEmployeeCode.toUpper(), QString(),
                     txtAccountCode->text().trimmed() });
    if (gReportLoaded)
        ShowReport(false, QStringLiteral("Year End Report"), false);
}
