/*
 * Collects a start and an end date, and optionally a department and an item, for the reports that
 * cover a range of days. The opener sets StartDate, EndDate and EnableEndDate first, since
 * Form_Load carries them into the pickers, and calls showDepartmentAndItem when it wants the two
 * extra rows. ok() writes the picked dates back over the same fields, sets Valid and closes. The
 * export choice travels separately, through the global gExportReport, which the printing code
 * reads afterwards.
 */
#include "reports/frmSelectDate.h"

#include "controls/dtpicker.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "reports/dialog_parts.h"
#include "ui/named.h"
#include "ui/vb.h"

#include <QEvent>
#include <QGridLayout>

frmSelectDate::frmSelectDate(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSelectDate"));
    setCaption(QStringLiteral("Select Report Date"));

    RA_NAMED(fraDateRange, QGroupBox, this)->setTitle(QStringLiteral("Date Range"));
    const char* labels[] = { "Starting Date", "Department :", "Item :" };
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(QString::fromLatin1(labels[i]), fraDateRange);
        l->setObjectName(QStringLiteral("lblLabel2_%1").arg(i));
        lblLabel2 << l;
    }
    RA_NAMED(lblEndDate, QLabel, fraDateRange)->setText(QStringLiteral("Ending Date"));
    RA_NAMED(dtpStartDate, controls::DTPicker, fraDateRange);
    RA_NAMED(dtpAnnual, controls::DTPicker, fraDateRange)->setCustomFormat(QStringLiteral("yyyy"));
    // The year picker stays hidden but is still in use: Form_Load passes it to presetRange, and
    // ok() takes StartDate1 from it.
    dtpAnnual->hide();
    RA_NAMED(dtpEndDate, controls::DTPicker, fraDateRange);
    for (controls::DTPicker* p : { dtpStartDate, dtpEndDate })
        p->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    RA_NAMED(lblDept, QLabel, fraDateRange)->setFrameShape(QFrame::Panel);
    RA_NAMED(lblItem, QLabel, fraDateRange)->setFrameShape(QFrame::Panel);
    for (QLabel* l : { lblDept, lblItem }) {
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(180);
        // The dialog watches these labels itself because a QLabel has no double-click signal;
        // eventFilter opens the pop-up from here.
        l->installEventFilter(this);
    }
    RA_NAMED(cmdDept, QPushButton, fraDateRange)->setText(QStringLiteral("..."));
    RA_NAMED(cmdItem, QPushButton, fraDateRange)->setText(QStringLiteral("..."));
    for (QPushButton* b : { cmdDept, cmdItem })
        b->setFixedWidth(28);
    RA_NAMED(lblPopUp, QLabel, this)->setWordWrap(true);
    lblPopUp->setFrameShape(QFrame::Box);
    lblPopUp->setStyleSheet(QStringLiteral("background: #ffffe1"));
    lblPopUp->installEventFilter(this);
    lblPopUp->hide();
    fraMessages = reports::dateNoteFrame(this);
    RA_NAMED(cmdOption0, QPushButton, this)->setText(QStringLiteral("&Ok"));
    RA_NAMED(cmdOption1, QPushButton, this)->setText(QStringLiteral("&Close"));
    RA_NAMED(cmdOption3, QPushButton, this)->setText(QStringLiteral("&Help"));
    cmdOption3->setEnabled(false);
    RA_NAMED(chkExport, QCheckBox, this)->setText(QStringLiteral("&Export to Excel"));

    // The department and item rows are the order report's; hidden otherwise.
    for (QWidget* w : std::initializer_list<QWidget*>{ lblLabel2[1], lblLabel2[2], lblDept, lblItem, cmdDept, cmdItem })
        w->hide();

    QGridLayout* grid = reports::layRange(fraDateRange, lblLabel2[0], dtpStartDate, dtpAnnual, lblEndDate, dtpEndDate);
    grid->addWidget(lblLabel2[1], 2, 0);
    grid->addWidget(lblDept, 2, 1, 1, 2);
    grid->addWidget(cmdDept, 2, 3);
    grid->addWidget(lblLabel2[2], 3, 0);
    grid->addWidget(lblItem, 3, 1, 1, 2);
    grid->addWidget(cmdItem, 3, 3);
    grid->setColumnStretch(2, 1);
    reports::layRangeDialog(this, { fraDateRange, lblPopUp, fraMessages }, { cmdOption0, cmdOption1, cmdOption3 }, chkExport);

    reports::enterSendsTab(dtpStartDate);
    reports::enterSendsTab(dtpEndDate);
    connect(cmdOption0, &QPushButton::clicked, this, [this] { ok(); });
    connect(cmdOption1, &QPushButton::clicked, this, [this] {
        Valid = false;
        Unload();
    });
    connect(cmdDept, &QPushButton::clicked, this, [this] { pickDepartment(); });
    connect(cmdItem, &QPushButton::clicked, this, [this] { pickItem(); });
}

void frmSelectDate::showDepartmentAndItem()
{
    // The list type is spelled out because the elements are QLabel and QPushButton pointers, from
    // which the compiler can't deduce one common type.
    for (QWidget* w : std::initializer_list<QWidget*>{ lblLabel2[1], lblLabel2[2], lblDept, lblItem, cmdDept, cmdItem })
        w->show();
}

void frmSelectDate::Form_Load()
{
    // Export and confirmation both start as false, so a window closed by its title bar reads as a
    // cancel and leaves no export request from an earlier report.
    gExportReport = false;
    Valid = false;
    DeptId.clear();
    ItemID.clear();
    lblDept->clear();
    lblItem->clear();
    chkExport->setChecked(false);
    // fillRange is given the two date texts before presetRange puts them in the pickers, so this
    // order must stay.
    StartDate1 = reports::fillRange(StartDate, EndDate, true);
    lblEndDate->setEnabled(EnableEndDate);
    dtpEndDate->setEnabled(EnableEndDate);
    reports::presetRange(dtpStartDate, StartDate, dtpEndDate, EndDate, { dtpAnnual });
}

void frmSelectDate::ok()
{
    // When the range check fails the dialog stays open with Valid still false. The tick was
    // already copied to gExportReport by then, and the next press of OK copies it again.
    gExportReport = chkExport->isChecked();
    if (!reports::rangeInOrder(dtpStartDate, dtpEndDate))
        return;
    // The texts carry the day, unlike those of frmSelectPeriod: March 5, 2024 becomes
    // "03/05/2024".
    StartDate = vb::MdyText(dtpStartDate->Value());
    EndDate = vb::MdyText(dtpEndDate->Value());
    StartDate1 = dtpAnnual->Value().toString(QStringLiteral("yyyy"));
    Valid = true;
    Unload();
}

void frmSelectDate::pickDepartment()
{
    clsAssetManager am;
    if (am.BrowseDepartmentS(QString(), gSetting16Value)) {
        DeptId = am.Code;
        lblDept->setText(am.Description);
    } else {
        // Leaving the browse without a pick is the way to remove a department chosen earlier. Code
        // and label are cleared together so that the label keeps showing what DeptId holds.
        DeptId.clear();
        lblDept->clear();
    }
}

void frmSelectDate::pickItem()
{
    clsAssetManager am;
    if (am.BrowseItemCode(QString(), gUseInventoryMasters, QString(), false)) {
        ItemID = am.Code;
        lblItem->setText(am.Description);
    } else {
        // As with the department, ending the browse without a pick takes the item back to none.
        ItemID.clear();
        lblItem->clear();
    }
}

bool frmSelectDate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == lblDept || watched == lblItem)) {
        // The cast holds because the test above lets just lblDept and lblItem through, and both
        // are QLabels.
        const QString text = static_cast<QLabel*>(watched)->text().trimmed();
        if (!text.isEmpty()) {
            lblPopUp->setText(text);
            lblPopUp->show();
        }
        // The double-click counts as handled even when the label is empty and no pop-up appears.
        return true;
    }
    // A single press on the pop-up hides it again; it has no button of its own.
    if (event->type() == QEvent::MouseButtonPress && watched == lblPopUp) {
        lblPopUp->hide();
        return true;
    }
    // Events not handled above go on to the base class, so its own filtering keeps working.
    return ui::Form::eventFilter(watched, event);
}
