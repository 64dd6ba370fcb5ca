#include "reports/frmSelectPeriod.h"

#include "controls/dtpicker.h"
#include "foundation/globals.h"
#include "reports/dialog_parts.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/vb.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

frmSelectPeriod::frmSelectPeriod(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSelectPeriod"));
    setCaption(QStringLiteral("Select Report Date"));

    RA_NAMED(fraDateRange, QGroupBox, this)->setTitle(QStringLiteral("Date Range"));
    auto* start = new QLabel(QStringLiteral("Starting Date"), fraDateRange);
    start->setObjectName(QStringLiteral("lblLabel2_0"));
    lblLabel2 << start;
    RA_NAMED(lblEndDate, QLabel, fraDateRange)->setText(QStringLiteral("Ending Date"));
    RA_NAMED(dtpStartDate, controls::DTPicker, fraDateRange);
    RA_NAMED(dtpEndDate, controls::DTPicker, fraDateRange);
    RA_NAMED(chkByYear, QCheckBox, fraDateRange)->setText(QStringLiteral("By Year"));
    chkByYear->hide();
    fraMessages = reports::noteFrame(this, "fraMessages", QStringLiteral("Messages"),
                                     QStringLiteral("NOTE: The Date Entered Determines  the date of transaction to be  "
                                                    "included in the report."));
    RA_NAMED(cmdOption0, QPushButton, this)->setText(QStringLiteral("&Ok"));
    RA_NAMED(cmdOption1, QPushButton, this)->setText(QStringLiteral("&Close"));
    RA_NAMED(chkExport, QCheckBox, this)->setText(QStringLiteral("&Export to Excel"));

    auto* grid = new QGridLayout(fraDateRange);
    grid->addWidget(lblLabel2[0], 0, 0);
    grid->addWidget(dtpStartDate, 0, 1);
    grid->addWidget(chkByYear, 0, 2);
    grid->addWidget(lblEndDate, 1, 0);
    grid->addWidget(dtpEndDate, 1, 1);
    grid->setColumnStretch(2, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(fraDateRange);
    left->addWidget(fraMessages);
    left->addStretch(1);
    auto* options = new QVBoxLayout;
    options->addWidget(cmdOption0);
    options->addWidget(cmdOption1);
    options->addStretch(1);
    options->addWidget(chkExport);
    auto* lay = new QHBoxLayout(this);
    lay->addLayout(left, 1);
    lay->addLayout(options);

    reports::enterSendsTab(dtpStartDate);
    reports::enterSendsTab(dtpEndDate);
    connect(cmdOption0, &QPushButton::clicked, this, [this] { ok(); });
    connect(cmdOption1, &QPushButton::clicked, this, [this] {
        Valid = false;
        Unload();
    });
    connect(chkByYear, &QCheckBox::clicked, this, [this](bool ticked) {
        dtpStartDate->setCustomFormat(ticked ? QStringLiteral("yyyy") : QStringLiteral("MM/yyyy"));
    });
}

void frmSelectPeriod::Form_Load()
{
    Valid = false;
    const QString today = vb::MdyText(QDate::currentDate());
    if (StartDate.isEmpty())
        StartDate = today;
    if (EndDate.isEmpty())
        EndDate = today;
    StartDate1 = today;
    lblEndDate->setVisible(EnableEndPeriod);
    dtpEndDate->setVisible(EnableEndPeriod);
    lblEndDate->setEnabled(EnableEndDate);
    dtpEndDate->setEnabled(EnableEndDate);
    for (controls::DTPicker* p : { dtpStartDate, dtpEndDate })
        p->setMaxDate(QDate(9999, 12, 31));
    dtpStartDate->setValue(reports::dateOrToday(StartDate));
    dtpEndDate->setValue(reports::dateOrToday(EndDate));
    const QDate server = reports::dateOrToday(gServerDate2);
    for (controls::DTPicker* p : { dtpStartDate, dtpEndDate })
        p->setMaxDate(server);
}

void frmSelectPeriod::ok()
{
    gExportReport = chkExport->isChecked();
    if (dtpEndDate->isEnabled() && dtpStartDate->Value() > dtpEndDate->Value()) {
        ui::MsgBox(QStringLiteral("The Start Date must not be greater than End Date."), ui::vbExclamation);
        return;
    }
    const QDate start = dtpStartDate->Value();
    const QDate end = dtpEndDate->Value();
    StartDate = start.toString(QStringLiteral("yyyy"));
    EndDate = end.toString(QStringLiteral("yyyy"));
    if (!chkByYear->isChecked()) {
        StartDate += start.toString(QStringLiteral("MM"));
        EndDate += end.toString(QStringLiteral("MM"));
    }
    Valid = true;
    Unload();
}
