/*
 * Asks for a date and for either all departments or one, for the equipment schedule. The state of
 * the OK button carries the rule: choosing one department disables it until a browse succeeds, so
 * an empty DeptId comes back just for all departments. Results stay in DeptId, SelectedDate and
 * Valid, which the opener reads after the dialog closes.
 */
#include "reports/frmSelectDepartment.h"

#include "controls/dtpicker.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "reports/dialog_parts.h"
#include "ui/named.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

frmSelectDepartment::frmSelectDepartment(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSelectDepartment"));
    setCaption(QStringLiteral("Equipment Schedule Report"));

    RA_NAMED(dtpSelectedDate, controls::DTPicker, this)->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    const char* options[] = { "All Department", "Per Deparment" };
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(options[i]), this);
        o->setObjectName(QStringLiteral("optFilterBy_%1").arg(i));
        // The two buttons share this dialog as parent, which makes Qt treat them as exclusive:
        // checking one unchecks the other.
        optFilterBy << o;
    }
    RA_NAMED(lblDept, QLabel, this)->setFrameShape(QFrame::Panel);
    lblDept->setFrameShadow(QFrame::Sunken);
    lblDept->setMinimumWidth(240);
    RA_NAMED(cmdSearch, QPushButton, this)->setText(QStringLiteral("..."));
    cmdSearch->setFixedWidth(28);
    RA_NAMED(cmdOK, QPushButton, this)->setText(QStringLiteral("OK"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("As Of"), this), 0, 0);
    grid->addWidget(dtpSelectedDate, 0, 1, Qt::AlignLeft);
    auto* opts = new QHBoxLayout;
    opts->addWidget(optFilterBy[0]);
    opts->addWidget(optFilterBy[1]);
    opts->addStretch(1);
    grid->addLayout(opts, 1, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Department"), this), 2, 0);
    grid->addWidget(lblDept, 2, 1);
    grid->addWidget(cmdSearch, 2, 2);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(cmdOK);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addLayout(buttonRow);

    connect(optFilterBy[0], &QRadioButton::clicked, this, [this] {
        // Going back to all departments must drop the picked code, or the report would still be
        // limited to it.
        DeptId.clear();
        lblDept->clear();
        cmdSearch->setEnabled(false);
        cmdOK->setEnabled(true);
    });
    connect(optFilterBy[1], &QRadioButton::clicked, this, [this] {
        cmdSearch->setEnabled(true);
        cmdOK->setEnabled(false);
    });
    connect(cmdSearch, &QPushButton::clicked, this, [this] {
        clsAssetManager am;
        const bool picked = am.BrowseDepartmentS(QString(), gSetting16Value);
        // A cancelled browse empties the code and the label and disables OK again, even if a
        // department was picked before.
        DeptId = picked ? am.Code : QString();
        lblDept->setText(picked ? am.Description : QString());
        cmdOK->setEnabled(picked);
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        SelectedDate = dtpSelectedDate->Value();
        Valid = true;
        Unload();
    });
}

void frmSelectDepartment::Form_Load()
{
    // SelectedDate isn't reset here, so it means something only once Valid is true.
    Valid = false;
    DeptId.clear();
    lblDept->clear();
    // setChecked doesn't emit clicked, so the lines around it repeat what the handler of "All
    // Department" does.
    optFilterBy[0]->setChecked(true);
    cmdSearch->setEnabled(false);
    cmdOK->setEnabled(true);
    dtpSelectedDate->setValue(reports::dateOrToday(gServerDate));
}
