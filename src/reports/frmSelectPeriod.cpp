/*
 * Asks for a start and an end period and returns them as compact digit texts. The opener sets the
 * two end-picker flags before showing the dialog, since Form_Load applies them, and may change
 * labels and picker formats directly. ok() builds the texts from the dates themselves, so a
 * picker's display format has no effect on what is returned.
 */
#include "reports/frmSelectPeriod.h"

#include "controls/dtpicker.h"
#include "foundation/globals.h"
#include "reports/dialog_parts.h"
#include "ui/named.h"
#include "ui/vb.h"

#include <QGridLayout>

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
    fraMessages = reports::dateNoteFrame(this);
    RA_NAMED(cmdOption0, QPushButton, this)->setText(QStringLiteral("&Ok"));
    RA_NAMED(cmdOption1, QPushButton, this)->setText(QStringLiteral("&Close"));
    RA_NAMED(chkExport, QCheckBox, this)->setText(QStringLiteral("&Export to Excel"));

    reports::layRange(fraDateRange, lblLabel2[0], dtpStartDate, chkByYear, lblEndDate, dtpEndDate)->setColumnStretch(2, 1);
    reports::layRangeDialog(this, { fraDateRange, fraMessages }, { cmdOption0, cmdOption1 }, chkExport);

    reports::enterSendsTab(dtpStartDate);
    reports::enterSendsTab(dtpEndDate);
    connect(cmdOption0, &QPushButton::clicked, this, [this] { ok(); });
    connect(cmdOption1, &QPushButton::clicked, this, [this] {
        Valid = false;
        Unload();
    });
    // This answers the user's clicks and changes the display of the start picker alone; ok() reads
    // the tick box again for itself.
    connect(chkByYear, &QCheckBox::clicked, this, [this](bool ticked) {
        dtpStartDate->setCustomFormat(ticked ? QStringLiteral("yyyy") : QStringLiteral("MM/yyyy"));
    });
}

void frmSelectPeriod::Form_Load()
{
    Valid = false;
    StartDate1 = reports::fillRange(StartDate, EndDate, false);
    // The flags are independent: one shows the end row, the other makes it usable, so an end the
    // user can edit needs both.
    lblEndDate->setVisible(EnableEndPeriod);
    dtpEndDate->setVisible(EnableEndPeriod);
    lblEndDate->setEnabled(EnableEndDate);
    dtpEndDate->setEnabled(EnableEndDate);
    reports::presetRange(dtpStartDate, StartDate, dtpEndDate, EndDate);
}

void frmSelectPeriod::ok()
{
    gExportReport = chkExport->isChecked();
    // The end picker takes part in this check even when it is hidden.
    if (!reports::rangeInOrder(dtpStartDate, dtpEndDate))
        return;
    const QDate start = dtpStartDate->Value();
    const QDate end = dtpEndDate->Value();
    // Year before month keeps the texts in date order when compared as text. March 15 to November
    // 1, 2024 gives "202403" and "202411"; with "By Year" ticked both are "2024".
    StartDate = start.toString(QStringLiteral("yyyy"));
    EndDate = end.toString(QStringLiteral("yyyy"));
    if (!chkByYear->isChecked()) {
        StartDate += start.toString(QStringLiteral("MM"));
        EndDate += end.toString(QStringLiteral("MM"));
    }
    Valid = true;
    Unload();
}
