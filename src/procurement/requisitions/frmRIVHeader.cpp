#include "procurement/requisitions/frmRIVHeader.h"

#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "foundation/toolbar.h"
#include "foundation/document_list.h"
#include "db/connection.h"
#include "foundation/clsUserAccess.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "foundation/openers.h"
#include "procurement/requisitions/frmRIVDetail.h"
#include "procurement/requisitions/requisition_data.h"
#include "ui/entry.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/named.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

using controls::FlexGrid;

namespace {

openers::Registrar opener(QStringLiteral("frmRIVHeader"), [](const QVariantMap&) { frmRIVHeader::showList(); },
                          openers::accessCode(QStringLiteral("1"), QStringLiteral("Purchase Request Slips")));

const QString kTitle = QStringLiteral("Message");
const QString kMarker = QStringLiteral("---->");

// By position; a null key is a separator.
const QList<toolbar::Button> kButtons = { { "NEW", "New" },     {}, { "EDIT", "Edit" },       {}, { "PRINT", "Print" }, {},
                                { "CANCEL", "Cancel" }, {}, { "REFRESH", "Refresh" }, {}, { "POST", "Post" },   {},
                                { "CLOSE", "Close" } };

QColor statusColour(const QString& status)
{
    if (requisitions::isOpenStatus(status))
        return ui::vbColor(65280);
    if (status == requisitions::kCancelled)
        return ui::vbColor(33023);
    if (status == requisitions::kPosted)
        return ui::vbColor(15517800);
    return {};
}

QString dateText(const db::Field& f)
{
    const QDate d = f.toDate();
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QDate mdy(const QString& s) { return QDate::fromString(s.trimmed(), QStringLiteral("MM/dd/yyyy")); }

} // namespace

void frmRIVHeader::showList()
{
    // Every opening starts from a fresh window.
    release();
    instance().showModal();
    release();
}

frmRIVHeader::frmRIVHeader()
{
    setObjectName(QStringLiteral("frmRIVHeader"));
    setCaption(QStringLiteral("PURCHASE REQUISITION"));

    Toolbar1 = toolbar::make(this, kButtons, [this](const QString& key) { Toolbar1_ButtonClick(key); });

    auto* fraRequestList = new QGroupBox(QStringLiteral("Requests List"), this);
    fraRequestList->setObjectName(QStringLiteral("fraRequestList"));
    RA_NAMED(gridRIV, FlexGrid, fraRequestList);
    gridRIV->setSelectionMode(FlexGrid::flexSelectionByRow);

    RA_NAMED(chkShowPostedRIV, QCheckBox, this)->setText(QStringLiteral("Show Posted PRs"));
    RA_NAMED(fraPostedRIV, QGroupBox, this);
    RA_NAMED(dtRIVDate1, controls::DTPicker, fraPostedRIV);
    RA_NAMED(dtRIVDate2, controls::DTPicker, fraPostedRIV);
    RA_NAMED(cmdSearch, QPushButton, fraPostedRIV)->setText(QStringLiteral("Search"));
    RA_NAMED(chkShowCancelledRIV, QCheckBox, this)->setText(QStringLiteral("Show Cancelled PRs"));
    RA_NAMED(fraCancelledRIV, QGroupBox, this);
    RA_NAMED(dtRIVCDate1, controls::DTPicker, fraCancelledRIV);
    RA_NAMED(dtRIVCDate2, controls::DTPicker, fraCancelledRIV);
    RA_NAMED(cmdCancelledSearch, QPushButton, fraCancelledRIV)->setText(QStringLiteral("Search"));
    auto* legend = new QGroupBox(QStringLiteral("Legend"), this);
    legend->setObjectName(QStringLiteral("fraRequestLegend"));
    doclist::layOut(this, Toolbar1, fraRequestList, gridRIV,
                    { chkShowPostedRIV, fraPostedRIV, dtRIVDate1, dtRIVDate2, cmdSearch },
                    { chkShowCancelledRIV, fraCancelledRIV, dtRIVCDate1, dtRIVCDate2, cmdCancelledSearch }, legend,
                    { { ui::vbColor(65280), "with PRS" }, { ui::vbColor(33023), "Cancelled" }, { ui::vbColor(15517800), "Posted" } });
    resize(1100, 640);

    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);
    connect(gridRIV, &FlexGrid::Click, this, &frmRIVHeader::gridRIV_Click);
    connect(chkShowPostedRIV, &QCheckBox::clicked, this, &frmRIVHeader::chkShowPostedRIV_Click);
    connect(chkShowCancelledRIV, &QCheckBox::clicked, this, &frmRIVHeader::chkShowCancelledRIV_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmRIVHeader::cmdSearch_Click);
    connect(cmdCancelledSearch, &QPushButton::clicked, this, &frmRIVHeader::cmdCancelledSearch_Click);
}

QAction* frmRIVHeader::buttonAt(int position) const
{
    const QList<QAction*> all = Toolbar1->actions();
    return position >= 1 && position <= all.size() ? all[position - 1] : nullptr;
}

QAction* frmRIVHeader::button(const QString& key) const { return Toolbar1->findChild<QAction*>(key); }

void frmRIVHeader::Form_Load()
{
    try {
        clsUserAccess access;
        access.LoadSettings(gEmployeeCode.trimmed());
        const std::pair<const char*, const char*> codes[] = { { "NEW", "23" }, { "EDIT", "24" }, { "PRINT", "26" },
                                                               { "CANCEL", "25" }, { "POST", "33" } };
        for (const auto& [key, code] : codes)
            button(QLatin1String(key))->setVisible(access.CanAccess(QLatin1String(code)));
        SetNoSelectionButtons();
        CenterForm(this);
        Initialize_Grid();
        ClearRowMarkers();
        chkShowPostedRIV->setChecked(false);
        chkShowCancelledRIV->setChecked(false);
        fraPostedRIV->hide();
        fraCancelledRIV->hide();
        const QDate today = vb::CDate(gServerDate);
        for (controls::DTPicker* p : { dtRIVDate1, dtRIVDate2, dtRIVCDate1, dtRIVCDate2 })
            p->setValue(today);
        Load_RIVHeader(QStringLiteral("1"), QString(), QString());
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, kTitle);
    }
}

void frmRIVHeader::Initialize_Grid()
{
    FlexGrid* g = gridRIV;
    g->clearRows();
    g->setFormatString(QStringLiteral(" |^PRS # |^PRS Date |^PRS Required Date |^Total Amt. |^Requisitioner ID "
                                      "|^Requisitioner |^DeptID |^Requesting Dept. |^Purpose |^Status |^IsRush |^Total Items "));
    g->setRows(2);
    const double widths[] = { 500, 2000, 1500, 1500, 0, 0, 3000, 0, 3500, 0, 0, 0, 0 };
    for (int c = 0; c < 13; ++c)
        g->setColWidth(c, widths[c]);
    g->setColAlignment(1, FlexGrid::flexAlignLeftCenter);
    g->setColAlignment(2, FlexGrid::flexAlignCenterCenter);
    g->setColAlignment(3, FlexGrid::flexAlignCenterCenter);
    g->setColAlignment(5, FlexGrid::flexAlignLeftCenter);
    g->setColAlignment(6, FlexGrid::flexAlignLeftCenter);
    g->setColAlignment(8, FlexGrid::flexAlignLeftCenter);
    g->verticalHeader()->setDefaultSectionSize(ui::twipsToPixelsY(400));
}

void frmRIVHeader::Load_RIVHeader(const QString& status, const QString& date1, const QString& date2)
{
    db::Recordset rs = requisitions::loadList(*gConn, status, mdy(date1), mdy(date2));
    if (rs.recordCount() <= 0) {
        Initialize_Grid();
        SetNoSelectionButtons();
        return;
    }
    FlexGrid* g = gridRIV;
    g->setRows(rs.recordCount() + 1);
    int r = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
        g->setTextMatrix(r, 1, rs.field("RIVNum").text());
        g->setTextMatrix(r, 2, dateText(rs.field("RIVDate")));
        g->setTextMatrix(r, 3, dateText(rs.field("RequiredDate")));
        g->setTextMatrix(r, 4, ui::moneyText(rs.field("TotalCost").toCurrency()));
        g->setTextMatrix(r, 5, rs.field("RequisitionerID").text());
        g->setTextMatrix(r, 6, GetEmployeeName(rs.field("RequisitionerID").text()));
        g->setTextMatrix(r, 7, rs.field("DepartmentID").text());
        g->setTextMatrix(r, 8, rs.field("Department").text());
        g->setTextMatrix(r, 9, rs.field("Purpose").text());
        g->setTextMatrix(r, 10, rs.field("RIVStatus").text());
        g->setTextMatrix(r, 11, rs.field("IsRush").text());
        g->setTextMatrix(r, 12, rs.field("TotalItems").text());
        g->setRow(r);
    }
    const int current = g->Row();
    for (int row = 1; row < g->Rows(); ++row) {
        const QColor c = statusColour(g->TextMatrix(row, 10));
        g->setRow(row);
        g->setCol(0);
        g->setCellBackColor(c.isValid() ? c : QColor());
    }
    g->setRow(current);
}

void frmRIVHeader::ClearRowMarkers()
{
    for (int r = 1; r < gridRIV->Rows(); ++r)
        gridRIV->setTextMatrix(r, 0, QString());
}

void frmRIVHeader::SetNoSelectionButtons()
{
    for (int p = 2; p <= 11; ++p)
        buttonAt(p)->setEnabled(false);
    buttonAt(9)->setEnabled(true);
    buttonAt(1)->setEnabled(true);
}

void frmRIVHeader::SetSelectionButtons()
{
    for (int p = 2; p <= 11; ++p)
        buttonAt(p)->setEnabled(true);
    buttonAt(1)->setEnabled(false);
}

bool frmRIVHeader::IsSelectedCancelled() const { return gridRIV->TextMatrix(gridRIV->Row(), 10) == requisitions::kCancelled; }
bool frmRIVHeader::IsSelectedPosted() const { return gridRIV->TextMatrix(gridRIV->Row(), 10) == requisitions::kPosted; }

void frmRIVHeader::gridRIV_Click()
{
    ClearRowMarkers();
    const int r = gridRIV->Row();
    if (r >= 1 && !gridRIV->TextMatrix(r, 1).trimmed().isEmpty()) {
        gridRIV->setTextMatrix(r, 0, kMarker);
        SetSelectionButtons();
    }
}

void frmRIVHeader::chkShowPostedRIV_Click()
{
    try {
        if (chkShowPostedRIV->isChecked()) {
            if (chkShowCancelledRIV->isChecked()) {
                chkShowCancelledRIV->setChecked(false);
                chkShowCancelledRIV_Click();
            }
            Initialize_Grid();
            Load_RIVHeader(QStringLiteral("1"), QString(), QString());
            fraPostedRIV->show();
        } else {
            Initialize_Grid();
            Load_RIVHeader(QStringLiteral("1"), QString(), QString());
            fraPostedRIV->hide();
        }
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, kTitle);
    }
}

void frmRIVHeader::chkShowCancelledRIV_Click()
{
    try {
        if (chkShowCancelledRIV->isChecked()) {
            if (chkShowPostedRIV->isChecked()) {
                chkShowPostedRIV->setChecked(false);
                chkShowPostedRIV_Click();
            }
            Initialize_Grid();
            Load_RIVHeader(QStringLiteral("1"), QString(), QString());
            fraCancelledRIV->show();
        } else {
            Initialize_Grid();
            Load_RIVHeader(QStringLiteral("1"), QString(), QString());
            fraCancelledRIV->hide();
        }
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, kTitle);
    }
}

void frmRIVHeader::cmdSearch_Click()
{
    try {
        Load_RIVHeader(QStringLiteral("3"), dtRIVDate1->Value().toString(QStringLiteral("MM/dd/yyyy")),
                       dtRIVDate2->Value().toString(QStringLiteral("MM/dd/yyyy")));
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, kTitle);
    }
}

void frmRIVHeader::cmdCancelledSearch_Click()
{
    try {
        Load_RIVHeader(QStringLiteral("2"), dtRIVCDate1->Value().toString(QStringLiteral("MM/dd/yyyy")),
                       dtRIVCDate2->Value().toString(QStringLiteral("MM/dd/yyyy")));
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, kTitle);
    }
}

void frmRIVHeader::reloadOpen()
{
    Initialize_Grid();
    Load_RIVHeader(QStringLiteral("1"), QString(), QString());
}

void frmRIVHeader::openEntry(const QString& action, const QString& number)
{
    // A requisition prepared from a department request waits, loaded but not
    // shown, for the next New. Edit shows the chosen requisition instead:
    // the preparation is dropped, and the request stays pending.
    if (action == QLatin1String("EDIT") && frmRIVDetail::exists() && frmRIVDetail::instance().isLoaded() &&
        !frmRIVDetail::instance().isVisible()) {
        frmRIVDetail::release();
        gRequestControlNum.clear();
    }
    frmRIVDetail& d = frmRIVDetail::instance();
    d.action = action;
    if (!number.isNull())
        d.PRSNum = number;
    const bool canPost = button(QStringLiteral("POST"))->isVisible();
    d.Label20->setVisible(canPost);
    d.txtPostingRemarks->setVisible(canPost);
    d.showModal();
}

void frmRIVHeader::Toolbar1_ButtonClick(const QString& key)
{
    const int r = gridRIV->Row();
    const QString number = gridRIV->TextMatrix(r, 1);
    try {
        if (key == QLatin1String("NEW")) {
            openEntry(QStringLiteral("ADD"), QString());
        } else if (key == QLatin1String("EDIT")) {
            if (IsSelectedCancelled()) {
                ui::MsgBox(QStringLiteral("You can no longer edit this request because it was already cancelled."), ui::vbExclamation, kTitle);
                ClearRowMarkers();
            } else if (IsSelectedPosted()) {
                ui::MsgBox(QStringLiteral("You can no longer edit this request because it was already posted."), ui::vbExclamation, kTitle);
                ClearRowMarkers();
            } else {
                openEntry(QStringLiteral("EDIT"), number);
            }
        } else if (key == QLatin1String("PRINT")) {
            if (IsSelectedCancelled()) {
                ui::MsgBox(QStringLiteral("You can no longer print this request because it was already cancelled."), ui::vbExclamation, kTitle);
                ClearRowMarkers();
            } else if (!gridRIV->TextMatrix(r, 0).trimmed().isEmpty() && !number.trimmed().isEmpty()) {
                PrintRequisition(number.trimmed());
                ClearRowMarkers();
                SaveUserLog(QStringLiteral("Printed Purchase Requisition Report : ") + number.trimmed());
            } else {
                ui::MsgBox(QStringLiteral("No RIV to print."), ui::vbExclamation, kTitle);
                ClearRowMarkers();
            }
        } else if (key == QLatin1String("POST")) {
            postOrCancel(true);
        } else if (key == QLatin1String("CANCEL")) {
            postOrCancel(false);
        } else if (key == QLatin1String("REFRESH")) {
            Load_RIVHeader(QStringLiteral("1"), QString(), QString());
            if (chkShowCancelledRIV->isChecked()) {
                chkShowCancelledRIV->setChecked(false);
                chkShowCancelledRIV_Click();
            }
            if (chkShowPostedRIV->isChecked()) {
                chkShowPostedRIV->setChecked(false);
                chkShowPostedRIV_Click();
            }
            ClearRowMarkers();
            SetNoSelectionButtons();
        } else if (key == QLatin1String("CLOSE")) {
            Unload();
        }
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, kTitle);
    }
}

void frmRIVHeader::postOrCancel(bool post)
{
    const QString verb = post ? QStringLiteral("post") : QStringLiteral("cancel");
    ui::MsgBox(post ? QStringLiteral("Once RIV is posted, it will be forwarded in the Purchase Orders list and you can no longer edit it.")
                    : QStringLiteral("Once RIV is cancelled, you can no longer process it."),
               ui::vbInformation, QStringLiteral("Warning"));
    const int r = gridRIV->Row();
    const QString number = gridRIV->TextMatrix(r, 1);
    auto refuse = [this](const QString& text) {
        ui::MsgBox(text, ui::vbExclamation, kTitle);
        ClearRowMarkers();
    };
    auto already = [&verb](const QString& status) {
        return QStringLiteral("You can no longer %1 this request because it was already %2.")
            .arg(verb, status == requisitions::kCancelled ? QStringLiteral("cancelled") : QStringLiteral("posted"));
    };
    if (IsSelectedCancelled() || IsSelectedPosted())
        return refuse(already(gridRIV->TextMatrix(r, 10)));
    if (gridRIV->TextMatrix(r, 0).trimmed().isEmpty() || number.trimmed().isEmpty())
        return refuse(QStringLiteral("No request to %1.").arg(verb));
    if (ui::MsgBox(QStringLiteral("Do you want to %1 RIV #: ").arg(verb) + number + QStringLiteral(" ?"),
                   ui::vbQuestion | ui::vbYesNo, kTitle) != ui::vbYes)
        return;

    QString was;
    try {
        db::Transaction t(*gConn);
        const QDate today = vb::CDate(gServerDate);
        was = post ? requisitions::post(*gConn, number, today) : requisitions::cancel(*gConn, number, today, gEmployeeCode);
        if (requisitions::isOpenStatus(was))
            SaveUserLog((post ? QStringLiteral("Posted Purchase Requisition : ") : QStringLiteral("Cancelled Purchase Requisition : ")) +
                        number.trimmed());
        t.commit();
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, kTitle);
        return;
    }
    if (requisitions::isOpenStatus(was)) {
        ui::MsgBox(post ? QStringLiteral("The request has been posted in the Purchase Orders list.")
                        : QStringLiteral("The request has been cancelled."),
                   ui::vbInformation, kTitle);
    } else {
        // Posted or cancelled on another workstation since the list was read.
        ui::MsgBox(already(was), ui::vbExclamation, kTitle);
    }
    reloadOpen();
}

void frmRIVHeader::PrintRequisition(const QString& rivNum)
{
    const ReportParameters params = { gCompanyName.toUpper(), gHospAddress, gPropertyCustodianName.toUpper(),
                                      gApprovedByName.toUpper(), gNotedByName.toUpper(), rivNum };
    OutputReport(QStringLiteral("RIV.rpt"), params, { .caption = QStringLiteral("Purchase Request Print Form") });
}
