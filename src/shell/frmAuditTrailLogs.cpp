/*
 * Lists the log lines of one user in a grid and prints a report for that user. The text of
 * txtUserID is the shared state: it seeds the user browse, selects the lines to load and goes to
 * the report as a parameter. The browse button is what starts a load. Initialize_Grid runs when
 * the form loads, before each fill and when the browse yields no user, so a fill starts from the
 * headings alone.
 */
#include "shell/frmAuditTrailLogs.h"

#include "controls/flexgrid.h"
#include "foundation/clsAssetManager.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "shell/audittrail_data.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
openers::Registrar opener(QStringLiteral("frmAuditTrailLogs"),
                          [](const QVariantMap& args) { openers::showForm<frmAuditTrailLogs>(args, true); });
}

frmAuditTrailLogs::frmAuditTrailLogs()
{
    setObjectName(QStringLiteral("frmAuditTrailLogs"));
    setCaption(QStringLiteral("Audit Trail Logs"));

    RA_NAMED(txtUserID, QLineEdit, this);
    RA_NAMED(cmdEmp, QPushButton, this)->setText(QStringLiteral("..."));
    // Shows the name that belongs to the id; only the browse fills it, so it takes neither typing
    // nor focus.
    RA_NAMED(txtUser, QLineEdit, this)->setReadOnly(true);
    txtUser->setFocusPolicy(Qt::NoFocus);
    RA_NAMED(gridLogs, controls::FlexGrid, this);
    // Array elements are named by an explicit string, since their object names carry an index.
    cmdAction[0] = ui::named<QPushButton>(this, "cmdAction(0)");
    cmdAction[0]->setText(QStringLiteral("&Close"));
    cmdAction[1] = ui::named<QPushButton>(this, "cmdAction(1)");
    cmdAction[1]->setText(QStringLiteral("&Print"));
    for (QPushButton* b : { cmdEmp, cmdAction[0], cmdAction[1] })
        b->setAutoDefault(false);

    auto* lay = new QVBoxLayout(this);
    auto* user = new QHBoxLayout;
    user->addWidget(new QLabel(QStringLiteral("User: "), this));
    txtUserID->setMaximumWidth(ui::twipsToPixelsX(1500));
    user->addWidget(txtUserID);
    user->addWidget(cmdEmp);
    user->addWidget(txtUser, 1);
    lay->addLayout(user);
    lay->addWidget(gridLogs, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Close stands rightmost although it is element 0, because layout order decides, not the
    // index.
    buttons->addWidget(cmdAction[1]);
    buttons->addWidget(cmdAction[0]);
    lay->addLayout(buttons);
    cmdEmp->setMaximumWidth(ui::twipsToPixelsX(450));
    setMinimumSize(ui::twipsToPixelsX(12400), ui::twipsToPixelsY(6000));
    resize(ui::twipsToPixelsX(12400), ui::twipsToPixelsY(7200));

    connect(cmdEmp, &QPushButton::clicked, this, [this] { cmdEmp_Click(); });
    connect(cmdAction[0], &QPushButton::clicked, this, [this] { Unload(); });
    connect(cmdAction[1], &QPushButton::clicked, this, [this] { Print(); });
}

void frmAuditTrailLogs::Form_Load() { Initialize_Grid(); }

void frmAuditTrailLogs::Initialize_Grid()
{
    gridLogs->Clear();
    // There are two rows while the format string sets the headings; the count then drops to one,
    // which leaves just the heading row.
    gridLogs->setRows(2);
    gridLogs->setCols(3);
    gridLogs->setFormatString(QStringLiteral(" |^Action |^Date "));
    gridLogs->setRows(1);
    // Zero width hides the unused first column, so the text columns are 1 and 2.
    gridLogs->setColWidth(0, 0);
    gridLogs->setColWidth(1, 9700);
    gridLogs->setColWidth(2, 2000);
    // Has to follow the format string, whose ^ marks centre the columns.
    gridLogs->setColAlignment(1, controls::FlexGrid::flexAlignLeftCenter);
    gridLogs->setColAlignment(2, controls::FlexGrid::flexAlignLeftCenter);
}

void frmAuditTrailLogs::LoadAuditTrail()
{
    Initialize_Grid();
    try {
        const QList<audittrail::LogLine> lines = audittrail::userLog(*gConn, txtUserID->text());
        if (lines.isEmpty())
            return;
        // Rows are counted in int: a long trail is listed whole.
        const int count = int(lines.size());
        // Row 0 holds the headings, so line i goes to row i + 1: three lines need four rows, with
        // the newest in row 1.
        gridLogs->setRows(count + 1);
        const QLocale locale = QLocale::system();
        for (int i = 0; i < count; ++i) {
            gridLogs->setTextMatrix(i + 1, 1, lines[i].remarks);
            gridLogs->setTextMatrix(i + 1, 2, locale.toString(lines[i].when, QLocale::ShortFormat));
        }
    } catch (const std::exception& e) {
        // The grid was reset before the query, so a failed read leaves no lines of the previous
        // user.
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

void frmAuditTrailLogs::cmdEmp_Click()
{
    clsAssetManager browse;
    if (browse.BrowsePassUser(txtUserID->text().trimmed())) {
        // The id must be in the field before LoadAuditTrail, which reads it from there.
        txtUserID->setText(browse.Code);
        txtUser->setText(browse.Description);
        LoadAuditTrail();
    } else {
        txtUserID->clear();
        txtUser->clear();
        Initialize_Grid();
    }
}

void frmAuditTrailLogs::Print()
{
    gReportTitle = QStringLiteral("Audit Trail Logs Report");
    try {
        // The print is logged first, and when that fails no report is produced.
        SaveUserLog(QStringLiteral("Printed Report : Audit Trail Logs"));
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
        return;
    }
    // The id is taken from the field at the moment of printing, not from the rows in the grid.
    const ReportParameters parameters{ gCompanyName.toUpper(), gHospAddress, txtUserID->text() };
    OutputReport(QStringLiteral("AuditTrailLogs.rpt"), parameters,
                 { .caption = QStringLiteral("Fixed Asset - Audit Trail Logs"), .showTree = true });
}
