/*
 * Lets the user pick one department or one account, then prints a receipt or hands the choice
 * back. The opener sets SearchBy before showing the dialog, because Form_Load words the first
 * label from it and search() and ok() branch on it. search() fills SelectedId and Description and
 * is what enables OK, so ok() runs with something picked. In department mode ok() prints and
 * leaves the dialog open; in account mode it stores the date and closes, and the opener reads the
 * fields.
 */
#include "reports/frmReportEntry.h"

#include "controls/dtpicker.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/mod_Report.h"
#include "ui/named.h"
#include "ui/vb.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

frmReportEntry::frmReportEntry(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmReportEntry"));
    setCaption(QStringLiteral("Report Entry"));

    const char* labels[] = { "Department : ", "Receipt Date : " };
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(QString::fromLatin1(labels[i]), this);
        l->setObjectName(QStringLiteral("lblInfo_%1").arg(i));
        lblInfo << l;
    }
    RA_NAMED(txtDescription, QLineEdit, this)->setReadOnly(true);
    txtDescription->setMinimumWidth(260);
    RA_NAMED(cmdSearch, QPushButton, this)->setText(QStringLiteral("..."));
    cmdSearch->setToolTip(QStringLiteral("Search Department"));
    cmdSearch->setFixedWidth(28);
    RA_NAMED(dtpDate, controls::DTPicker, this)->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    const char* buttons[] = { "&OK", "&Close" };
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(buttons[i]), this);
        b->setObjectName(QStringLiteral("cmdAction_%1").arg(i));
        b->setAutoDefault(false);
        cmdAction << b;
    }
    cmdAction[0]->setEnabled(false);

    auto* grid = new QGridLayout;
    grid->addWidget(lblInfo[0], 0, 0);
    grid->addWidget(txtDescription, 0, 1);
    grid->addWidget(cmdSearch, 0, 2);
    grid->addWidget(lblInfo[1], 1, 0);
    grid->addWidget(dtpDate, 1, 1, Qt::AlignLeft);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(cmdAction[0]);
    buttonRow->addWidget(cmdAction[1]);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(buttonRow);

    connect(cmdSearch, &QPushButton::clicked, this, [this] { search(); });
    connect(cmdAction[0], &QPushButton::clicked, this, [this] { ok(); });
    connect(cmdAction[1], &QPushButton::clicked, this, [this] {
        // CountSheet copies IsCancelled straight into gReportProceed, so the false set here is
        // what stops that report.
        IsCancelled = false;
        Unload();
    });
}

void frmReportEntry::Form_Load()
{
    dtpDate->setValue(QDate::currentDate());
    // Values of SearchBy other than 0 and 1 give "NONE : "; search() then browses nothing and OK
    // stays disabled.
    lblInfo[0]->setText(SearchBy == 0   ? QStringLiteral("Department : ")
                        : SearchBy == 1 ? QStringLiteral("Category : ")
                                        : QStringLiteral("NONE : "));
}

void frmReportEntry::search()
{
    clsAssetManager am;
    bool picked = false;
    if (SearchBy == 0)
        picked = am.BrowseDepartmentS(QString(), gSetting16Value);
    else if (SearchBy == 1)
        picked = am.BrowseAccountCode(QString());
    if (picked) {
        SelectedId = am.Code;
        Description = am.Description;
    } else {
        // A browse that ends without a pick drops the earlier choice too, so OK can't act on a
        // code the text box no longer shows.
        SelectedId.clear();
        Description.clear();
    }
    cmdAction[0]->setEnabled(picked);
    txtDescription->setText(Description);
}

void frmReportEntry::ok()
{
    IsCancelled = true;
    if (SearchBy == 0) {
        // The receipt always goes to the program's own viewer; the dialog
        // stays open for the next department.
        ReportOutput how;
        how.caption = QStringLiteral("Property Acknowledgement Receipt.");
        how.outsideAllowed = false;
        OutputReport(QStringLiteral("PAR_byDept.rpt"), { Description, SelectedId, vb::MdyText(dtpDate->Value()) }, how);
    } else if (SearchBy == 1) {
        // The date is stored before Unload so that the opener finds it when showModal returns.
        // Department mode leaves SelectedDate alone and prints the picker's date directly.
        SelectedDate = dtpDate->Value();
        Unload();
    }
}
