/*
 * Asks for the parameters of an asset report and hands the answers back. The opener sets the
 * switches (EnableDate, ShowDepartment, ShowSort, ShowExport, SearchBy) and gReportTitle;
 * Form_Load then resets the controls to match. OK writes the dates, sort order, export choice and
 * status list into globals and sets gReportProceed, while the sort column is written as soon as it
 * is picked. DeptId, SectionId and ByCategory stay on the form as members. Each way of cancelling
 * leaves "CANCEL" in gDateFrom and gReportProceed false, and m_confirmed tells Form_QueryUnload
 * whether an answer was already given.
 */
#include "reports/frmDateEntry.h"

#include "controls/dtpicker.h"
#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "reports/dialog_parts.h"
#include "ui/entry.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/sendkeys.h"
#include "ui/vb.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>

// Matched by index with the chkStatus boxes. The fourth box stands for code 5, not 3, so an index
// cannot simply be used as a code.
const QStringList frmDateEntry::kStatusCodes = { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                                 QStringLiteral("5") };

namespace {
const QString kDepartmentTitle = QStringLiteral("Asset Report by Department");
}

frmDateEntry::frmDateEntry(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmDateEntry"));
    workingValues(m_confirmed);
    setCaption(QStringLiteral("Report"));

    // The layout below picks these labels by index, and the order is not that of the screen: 4 and
    // 1 belong to the dates, 2 to the status, 5 and 3 to the department frame, 0 to the sorting.
    const char* labels[] = { "Sort by", "TO", "by Status", "Section", "Date Range", "Department" };
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(QString::fromLatin1(labels[i]), this);
        l->setObjectName(QStringLiteral("lblRep_%1").arg(i));
        lblRep << l;
    }
    RA_NAMED(fraDate, QGroupBox, this);
    RA_NAMED(chkDate, QCheckBox, fraDate)->setText(QStringLiteral("Retrieve all assets up to end date"));
    RA_NAMED(DTPicker1, controls::DTPicker, fraDate);
    RA_NAMED(DTPicker2, controls::DTPicker, fraDate);
    for (controls::DTPicker* p : { DTPicker1, DTPicker2 })
        p->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    RA_NAMED(fraStatus, QGroupBox, this);
    // The order fixes each box's index, from which statusList derives the status code; a new or
    // moved box needs kStatusCodes and the department branch of statusList changed with it.
    const char* statuses[] = { "&Active", "&Inactive", "Disposed", "&Active-No Ledger" };
    for (int i = 0; i < 4; ++i) {
        auto* b = new QCheckBox(QString::fromLatin1(statuses[i]), fraStatus);
        b->setObjectName(QStringLiteral("chkStatus_%1").arg(i));
        chkStatus << b;
    }
    RA_NAMED(fraDep, QGroupBox, this);
    RA_NAMED(txtDeptName, QLineEdit, fraDep);
    RA_NAMED(cmdSearch, QPushButton, fraDep)->setText(QStringLiteral("..."));
    RA_NAMED(txtSectName, QLineEdit, fraDep);
    RA_NAMED(cmdSearchSect, QPushButton, fraDep)->setText(QStringLiteral("..."));
    for (QPushButton* b : { cmdSearch, cmdSearchSect })
        b->setFixedWidth(28);
    RA_NAMED(fraSort, QGroupBox, this);
    RA_NAMED(cmbSortBy, QComboBox, fraSort);
    RA_NAMED(optAsc, QRadioButton, fraSort)->setText(QStringLiteral("Asc"));
    RA_NAMED(optDesc, QRadioButton, fraSort)->setText(QStringLiteral("Desc"));
    optAsc->setChecked(true);
    RA_NAMED(chkByCategory, QCheckBox, this)->setText(QStringLiteral("&Group Report by Category"));
    RA_NAMED(chkExport, QCheckBox, this)->setText(QStringLiteral("&Export to Excel"));
    fraMessage = reports::noteFrame(this, "fraMessage", QString(),
                                    QStringLiteral("NOTE: The Parameters Entered/Set Determines  the Fields that will "
                                                   "be included in the report."));
    const char* buttons[] = { "&OK", "&Cancel" };
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(buttons[i]), this);
        b->setObjectName(QStringLiteral("cmdDateEntry_%1").arg(i));
        // Keeps Enter in another control from pressing OK or Cancel through Qt's automatic default
        // button.
        b->setAutoDefault(false);
        cmdDateEntry << b;
    }

    // Layout: the labels of the array sit where their captions belong.
    auto* dateGrid = new QGridLayout(fraDate);
    lblRep[4]->setParent(fraDate);
    lblRep[1]->setParent(fraDate);
    dateGrid->addWidget(lblRep[4], 0, 0);
    dateGrid->addWidget(chkDate, 0, 1, 1, 3);
    dateGrid->addWidget(DTPicker1, 1, 1);
    dateGrid->addWidget(lblRep[1], 1, 2, Qt::AlignCenter);
    dateGrid->addWidget(DTPicker2, 1, 3);
    auto* statusLay = new QVBoxLayout(fraStatus);
    lblRep[2]->setParent(fraStatus);
    statusLay->addWidget(lblRep[2]);
    auto* statusRow = new QHBoxLayout;
    for (QCheckBox* b : chkStatus)
        statusRow->addWidget(b);
    statusLay->addLayout(statusRow);
    auto* depGrid = new QGridLayout(fraDep);
    lblRep[5]->setParent(fraDep);
    lblRep[3]->setParent(fraDep);
    depGrid->addWidget(lblRep[5], 0, 0);
    depGrid->addWidget(txtDeptName, 0, 1);
    depGrid->addWidget(cmdSearch, 0, 2);
    depGrid->addWidget(lblRep[3], 1, 0);
    depGrid->addWidget(txtSectName, 1, 1);
    depGrid->addWidget(cmdSearchSect, 1, 2);
    depGrid->setColumnStretch(1, 1);
    auto* sortRow = new QHBoxLayout(fraSort);
    lblRep[0]->setParent(fraSort);
    sortRow->addWidget(lblRep[0]);
    sortRow->addWidget(cmbSortBy, 1);
    sortRow->addWidget(optAsc);
    sortRow->addWidget(optDesc);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(chkByCategory);
    buttonRow->addWidget(chkExport);
    buttonRow->addStretch(1);
    buttonRow->addWidget(cmdDateEntry[0]);
    buttonRow->addWidget(cmdDateEntry[1]);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(fraDate);
    lay->addWidget(fraStatus);
    lay->addWidget(fraDep);
    lay->addWidget(fraSort);
    lay->addWidget(fraMessage);
    lay->addLayout(buttonRow);

    ui::EntryBehaviour::install(this, ui::EntryBehaviour::Highlight | ui::EntryBehaviour::ApostropheToBacktick);
    // These boxes are filled from pick lists, not typed into; eventFilter turns their keys into
    // look-ups or focus moves.
    for (QLineEdit* box : { txtDeptName, txtSectName })
        box->installEventFilter(this);

    connect(cmdDateEntry[0], &QPushButton::clicked, this, [this] { ok(); });
    connect(cmdDateEntry[1], &QPushButton::clicked, this, [this] { cancel(); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { searchDepartment(); });
    connect(cmdSearchSect, &QPushButton::clicked, this, [this] { searchSection(); });
    // The box's tick is not consulted: each click turns the start date over.
    connect(chkDate, &QCheckBox::clicked, this, [this] { DTPicker1->setEnabled(!DTPicker1->isEnabled()); });
    connect(chkByCategory, &QCheckBox::clicked, this, [this](bool ticked) { ByCategory = ticked; });
    // The signal activated comes only from a choice by the user, so Form_Load has to set
    // gReportSortBy itself. The code is the index plus one: "Date Acquired", index 2, gives "3".
    connect(cmbSortBy, qOverload<int>(&QComboBox::activated), this,
            [](int index) { gReportSortBy = QString::number(index + 1); });
}

// Puts back the defaults, so that nothing carries over from an earlier showing. The opener's
// switches are read here and must be set before.
void frmDateEntry::Form_Load()
{
    m_confirmed = false;
    DTPicker1->setValue(QDate(1990, 1, 1));
    DTPicker2->setValue(reports::dateOrToday(gServerDate));
    DeptId.clear();
    SectionId.clear();
    txtDeptName->clear();
    txtSectName->clear();
    // setChecked does not emit clicked, so this tick does not turn the start date over; EnableDate
    // alone decides below how the picker begins.
    chkDate->setChecked(true);
    for (QCheckBox* b : chkStatus)
        b->setChecked(true);
    DTPicker1->setEnabled(EnableDate);
    fraDep->setVisible(ShowDepartment);
    fraSort->setVisible(ShowSort);
    cmbSortBy->clear();
    cmbSortBy->addItems({ QStringLiteral("Unit Cost"), QStringLiteral("Asset Name"), QStringLiteral("Date Acquired") });
    cmbSortBy->setCurrentIndex(0);
    gReportSortBy = QStringLiteral("1");
    optAsc->setChecked(true);
    chkExport->setVisible(ShowExport);
    gExportReport = false;
    chkExport->setChecked(false);
    chkByCategory->setVisible(gShowCountSheetByCategory != 0);
    chkByCategory->setChecked(false);
    ByCategory = false;
}

// Builds the codes of the ticked boxes as a comma list, each between doubled single quotes, the
// form a quoted text takes inside another quoted SQL text. With Active and Disposed ticked the
// result is ''0'',''2''; the department variant puts an empty code in front: '''',''0'',''2''.
QString frmDateEntry::statusList(bool departmentVariant) const
{
    const QString q2 = QStringLiteral("''");
    QString list;
    if (departmentVariant) {
        // The empty code first, then each ticked element: its number for the
        // first three, 5 for the last (which ends the walk).
        list = QStringLiteral("'''',");
        for (int i = 0; i < chkStatus.size(); ++i) {
            if (!chkStatus[i]->isChecked())
                continue;
            if (i == 3) {
                list += QStringLiteral("''5''");
                break;
            }
            list += q2 + QString::number(i) + QStringLiteral("'',");
        }
        // The comma is left over whenever the last box is not ticked; after code 5 there is none
        // to cut.
        if (list.endsWith(QLatin1Char(',')))
            list.chop(1);
        return list;
    }
    QStringList parts;
    for (int i = 0; i < chkStatus.size(); ++i)
        if (chkStatus[i]->isChecked())
            parts << q2 + kStatusCodes[i] + q2;
    // With no box ticked this would be an empty text; ok() stops before that can happen.
    return parts.join(QLatin1Char(','));
}

void frmDateEntry::ok()
{
    // A report of no status would print every asset: ask for one instead.
    if (std::none_of(chkStatus.cbegin(), chkStatus.cend(), [](const QCheckBox* b) { return b->isChecked(); })) {
        ui::MsgBox(QStringLiteral("Please tick at least one status to include in the report."), ui::vbInformation,
                   windowTitle());
        chkStatus.first()->setFocus();
        return;
    }
    // The title must match exactly. It decides two things: which start date is used and which form
    // the status list takes.
    const bool departmentVariant = gReportTitle == kDepartmentTitle;
    const QString kFirst = QStringLiteral("01/01/1990");
    // The department report takes the start picker's date even while the picker is disabled. For
    // other reports a disabled picker means no lower limit was chosen, and the fixed first date
    // replaces whatever the picker shows.
    if (departmentVariant || DTPicker1->isEnabled())
        gDateFrom = vb::MdyText(DTPicker1->Value());
    else
        gDateFrom = kFirst;
    gDateTo = vb::MdyText(DTPicker2->Value());
    gReportProceed = true;
    gReportSortOrder = optAsc->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    gExportReport = chkExport->isChecked();
    gReportStatusList = statusList(departmentVariant);
    // Set before Unload(), or Form_QueryUnload would take the closing for a cancel and overwrite
    // gDateFrom and gReportProceed.
    m_confirmed = true;
    Unload();
}

void frmDateEntry::cancel()
{
    // The marker takes the place of a date, so a reader of gDateFrom must test for it, or for
    // gReportProceed, before using the text as one.
    gDateFrom = QStringLiteral("CANCEL");
    gReportProceed = false;
    m_confirmed = true; // already answered
    Unload();
}

// The close box cancels, as the Cancel button does.
bool frmDateEntry::Form_QueryUnload()
{
    // Still unconfirmed here means that neither ok() nor cancel() ran, so the globals are set as
    // cancel() sets them.
    if (!m_confirmed) {
        gDateFrom = QStringLiteral("CANCEL");
        gReportProceed = false;
    }
    return true;
}

// Qt calls this for Escape in a dialog; going through cancel() makes sure the globals carry the
// cancelled answer.
void frmDateEntry::reject() { cancel(); }

// SearchBy chooses whether the box picks a department or a major code; with another value no list
// opens. Leaving without a pick clears the earlier choice instead of keeping it.
void frmDateEntry::searchDepartment()
{
    clsAssetManager am;
    bool picked = false;
    if (SearchBy == QLatin1String("Department"))
        picked = am.BrowseDepartmentS(QString(), gSetting16Value);
    else if (SearchBy == QLatin1String("Category"))
        picked = am.BrowseMajorCode(QString());
    if (picked) {
        DeptId = am.Code;
        txtDeptName->setText(am.Description);
    } else {
        DeptId.clear();
        txtDeptName->clear();
    }
    // The section was picked under the previous department, so it is dropped on each search, even
    // when the same department is picked again.
    SectionId.clear();
    txtSectName->clear();
}

void frmDateEntry::searchSection()
{
    clsAssetManager am;
    // DeptId is handed over as it stands, empty when no department has been picked.
    if (am.BrowseSection(QString(), gSetting16Value, DeptId)) {
        SectionId = am.Code;
        txtSectName->setText(am.Description);
    } else {
        SectionId.clear();
        txtSectName->clear();
    }
}

// Keeps typed characters out of the two name boxes, so their text cannot drift from DeptId and
// SectionId.
bool frmDateEntry::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == txtDeptName || watched == txtSectName) && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        switch (ke->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // Enter and Escape both move on like Tab. Since the key is consumed, Escape in these
            // boxes does not cancel the form.
            ui::SendKeys(QStringLiteral("{TAB}"));
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
            // Tab must pass through to move the focus, and a modifier pressed alone must not open
            // a list; otherwise Shift+Tab would do so at the Shift.
            return false;
        default:
            // Any other key opens the box's pick list.
            if (watched == txtDeptName)
                searchDepartment();
            else
                searchSection();
            // The key that opened the list is consumed, so its character does not end up in the
            // box.
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}
