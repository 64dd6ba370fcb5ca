/*
 * Runs the list window for requisitions: it loads them by status and date range, colours them by
 * status and carries out the tool bar's commands on the current row. Form_Load shows the buttons
 * the user may use and loads the first list. Commands arrive by key in Toolbar1_ButtonClick, which
 * opens the entry window itself through openEntry and leaves printing, posting and cancelling to
 * m_list, described to it by document(). The filter boxes also go to m_list, which calls back into
 * Load_RIVHeader. The current row's number (column 1) and status (column 10) are what the commands
 * work from.
 */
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
#include "ui/failure.h"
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

// The main window's path needs the list's code; the requests window's, a
// requester's only work, needs none (its buttons keep their own codes).
openers::Registrar opener(QStringLiteral("frmRIVHeader"), [](const QVariantMap&) { frmRIVHeader::showList(); },
                          [](const QVariantMap& args) {
                              // The flag is tested first, so mayOpen isn't asked when the requests
                              // window opens the list. An absent flag reads as false and leads to
                              // the code check.
                              return args.value(openers::kFromRequests).toBool()
                                     || openers::mayOpen(QStringLiteral("1"), QStringLiteral("Purchase Request Slips"));
                          });

const QString kTitle = QStringLiteral("Message");

// By position; a null key is a separator.
const QList<toolbar::Button> kButtons = { { "NEW", "New" },     {}, { "EDIT", "Edit" },       {}, { "PRINT", "Print" }, {},
                                { "CANCEL", "Cancel" }, {}, { "REFRESH", "Refresh" }, {}, { "POST", "Post" },   {},
                                { "CLOSE", "Close" } };

// The three colours repeat those given to the legend in the constructor and have to be changed
// together with them. Another status gives an invalid colour, which Load_RIVHeader uses to mean no
// colour.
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

} // namespace

void frmRIVHeader::showList()
{
    // Every opening starts from the laid-out window (the window layer puts
    // it back when it closes).
    instance().showModal();
}

// Builds the controls first, then the layout, then m_list, and connects the signals last. The
// slots connected at the end go straight to m_list, so it has to exist by then.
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
    // A filter ties a tick box to its frame, its two dates and its search button. The same two
    // filters go to the layout and to ListCommands, so both work on the same controls.
    const doclist::DateFilter posted{ chkShowPostedRIV, fraPostedRIV, dtRIVDate1, dtRIVDate2, cmdSearch };
    const doclist::DateFilter cancelled{ chkShowCancelledRIV, fraCancelledRIV, dtRIVCDate1, dtRIVCDate2, cmdCancelledSearch };
    doclist::layOut(this, Toolbar1, fraRequestList, gridRIV, posted, cancelled, legend,
                    { { ui::vbColor(65280), "with PRS" }, { ui::vbColor(33023), "Cancelled" }, { ui::vbColor(15517800), "Posted" } });
    // ListCommands reaches the window through two callbacks: one empties the grid, the other loads
    // a status and date range. Both capture this, which holds because the window owns m_list.
    m_list = std::make_unique<doclist::ListCommands>(
        Toolbar1, gridRIV, posted, cancelled, [this] { Initialize_Grid(); },
        [this](const QString& status, const QString& d1, const QString& d2) { Load_RIVHeader(status, d1, d2); });
    resize(1100, 640);

    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);
    connect(gridRIV, &FlexGrid::Click, this, &frmRIVHeader::gridRIV_Click);
    connect(chkShowPostedRIV, &QCheckBox::clicked, this, &frmRIVHeader::chkShowPostedRIV_Click);
    connect(chkShowCancelledRIV, &QCheckBox::clicked, this, &frmRIVHeader::chkShowCancelledRIV_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmRIVHeader::cmdSearch_Click);
    connect(cmdCancelledSearch, &QPushButton::clicked, this, &frmRIVHeader::cmdCancelledSearch_Click);
}

// Defined here and not in the header, because the header only forward-declares ListCommands and
// unique_ptr needs the complete type to delete it.
frmRIVHeader::~frmRIVHeader() = default;

QAction* frmRIVHeader::buttonAt(int position) const { return m_list->buttonAt(position); }

QAction* frmRIVHeader::button(const QString& key) const { return m_list->button(key); }

void frmRIVHeader::Form_Load()
{
    try {
        clsUserAccess access;
        access.LoadSettings(gEmployeeCode.trimmed());
        const std::pair<const char*, const char*> codes[] = { { "NEW", "23" }, { "EDIT", "24" }, { "PRINT", "26" },
                                                               { "CANCEL", "25" }, { "POST", "33" } };
        // A button without access is hidden, not merely disabled. The visibility of POST is read
        // again in openEntry, so it also decides whether the entry window shows the posting
        // remarks.
        for (const auto& [key, code] : codes)
            button(QLatin1String(key))->setVisible(access.CanAccess(QLatin1String(code)));
        m_list->offerNoSelection();
        CenterForm(this);
        Initialize_Grid();
        m_list->clearMarks();
        // setChecked doesn't emit clicked, so the tick-box slots don't run here. That is why the
        // two date frames are hidden by hand below.
        chkShowPostedRIV->setChecked(false);
        chkShowCancelledRIV->setChecked(false);
        fraPostedRIV->hide();
        fraCancelledRIV->hide();
        // The four dates start from the server's date, not the workstation's.
        const QDate today = vb::CDate(gServerDate);
        for (controls::DTPicker* p : { dtRIVDate1, dtRIVDate2, dtRIVCDate1, dtRIVCDate2 })
            p->setValue(today);
        // The opening list is status 1 with no date range. It comes last, after the grid and marks
        // have been reset.
        Load_RIVHeader(QStringLiteral("1"), QString(), QString());
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
    }
}

// Puts the grid back to its headings and one blank row, the state shown when a load finds nothing.
// Columns of width 0 are hidden but still filled by Load_RIVHeader. Column 10, the status, is one
// of them, and the colouring and the checks on the selected row depend on it.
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

// Fills the grid with the requisitions of one status, within the dates where they are given. There
// is no blank last row as in the entry grids: three requisitions make four rows, headings
// included. When nothing is found the grid is emptied and the selection commands are reset, so no
// command acts on an old row.
void frmRIVHeader::Load_RIVHeader(const QString& status, const QString& date1, const QString& date2)
{
    db::Recordset rs = requisitions::loadList(*gConn, status, vb::MdyDate(date1), vb::MdyDate(date2));
    if (rs.recordCount() <= 0) {
        Initialize_Grid();
        m_list->offerNoSelection();
        return;
    }
    FlexGrid* g = gridRIV;
    g->setRows(rs.recordCount() + 1);
    int r = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
        g->setTextMatrix(r, 1, rs.field("RIVNum").text());
        g->setTextMatrix(r, 2, controls::mdyCell(rs.field("RIVDate")));
        g->setTextMatrix(r, 3, controls::mdyCell(rs.field("RequiredDate")));
        g->setTextMatrix(r, 4, ui::moneyText(rs.field("TotalCost").toCurrency()));
        g->setTextMatrix(r, 5, rs.field("RequisitionerID").text());
        g->setTextMatrix(r, 6, rs.field("Requisitioner").text());
        g->setTextMatrix(r, 7, rs.field("DepartmentID").text());
        g->setTextMatrix(r, 8, rs.field("Department").text());
        g->setTextMatrix(r, 9, rs.field("Purpose").text());
        g->setTextMatrix(r, 10, rs.field("RIVStatus").text());
        g->setTextMatrix(r, 11, rs.field("IsRush").text());
        g->setTextMatrix(r, 12, rs.field("TotalItems").text());
        g->setRow(r);
    }
    // Colouring goes through the grid's current cell, so the row must be moved for each
    // requisition. The row is remembered first and restored afterwards; after a load it is the
    // last requisition, where the filling loop left it.
    const int current = g->Row();
    for (int row = 1; row < g->Rows(); ++row) {
        const QColor c = statusColour(g->TextMatrix(row, 10));
        g->setRow(row);
        g->setCol(0);
        // The cell is set even for a status without a colour, so that one left by an earlier load
        // is replaced.
        g->setCellBackColor(c.isValid() ? c : QColor());
    }
    g->setRow(current);
}

// Reads the status as it was last loaded into the grid. A change made elsewhere since then isn't
// seen until the list is loaded again.
bool frmRIVHeader::IsSelectedCancelled() const { return gridRIV->TextMatrix(gridRIV->Row(), 10) == requisitions::kCancelled; }
bool frmRIVHeader::IsSelectedPosted() const { return gridRIV->TextMatrix(gridRIV->Row(), 10) == requisitions::kPosted; }

void frmRIVHeader::gridRIV_Click() { m_list->markClicked(false); }
void frmRIVHeader::chkShowPostedRIV_Click() { m_list->postedTicked(); }
void frmRIVHeader::chkShowCancelledRIV_Click() { m_list->cancelledTicked(); }
void frmRIVHeader::cmdSearch_Click() { m_list->searchPosted(); }
void frmRIVHeader::cmdCancelledSearch_Click() { m_list->searchCancelled(); }

void frmRIVHeader::openEntry(const QString& action, const QString& number)
{
    // A requisition prepared from a department request waits, loaded but not
    // shown, for the next New. Edit shows the chosen requisition instead:
    // the preparation is dropped, and the request stays pending.
    if (action == QLatin1String("EDIT") && frmRIVDetail::exists() && frmRIVDetail::instance().isLoaded() &&
        !frmRIVDetail::instance().isVisible()) {
        // The release has to come before the reference is taken below, otherwise d would refer to
        // the dropped window.
        frmRIVDetail::release();
        gRequestControlNum.clear();
    }
    frmRIVDetail& d = frmRIVDetail::instance();
    d.action = action;
    // New passes a null number, so PRSNum keeps what a prepared requisition may have put there.
    // Edit passes the number from the grid.
    if (!number.isNull())
        d.PRSNum = number;
    // Posting remarks are offered just to users who may post, judged by the button that Form_Load
    // showed or hid.
    const bool canPost = button(QStringLiteral("POST"))->isVisible();
    d.Label20->setVisible(canPost);
    d.txtPostingRemarks->setVisible(canPost);
    d.showModal();
}

// Describes requisitions to the shared list commands: the wording of the messages, how to tell the
// selected row's status, and how to make and confirm a change. A new description is built for each
// command. Two of its functions capture this, so it must not outlive the window.
doclist::Document frmRIVHeader::document()
{
    doclist::Document d;
    d.document = QStringLiteral("RIV");
    d.noun = QStringLiteral("request");
    d.postWarning = QStringLiteral("Once RIV is posted, it will be forwarded in the Purchase Orders list and you can no longer edit it.");
    d.cancelWarning = QStringLiteral("Once RIV is cancelled, you can no longer process it.");
    d.posted = QStringLiteral("The request has been posted in the Purchase Orders list.");
    d.cancelledDone = QStringLiteral("The request has been cancelled.");
    d.logName = QStringLiteral("Purchase Requisition");
    d.cancelledStatus = requisitions::kCancelled;
    d.isCancelled = [this] { return IsSelectedCancelled(); };
    d.isPosted = [this] { return IsSelectedPosted(); };
    // One function serves both commands: true posts, false cancels. The date is the server's, and
    // a cancellation also passes the employee's code.
    d.change = [](bool post, const QString& number) {
        const QDate today = vb::CDate(gServerDate);
        return post ? requisitions::post(*gConn, number, today) : requisitions::cancel(*gConn, number, today, gEmployeeCode);
    };
    d.isOpen = [](const QString& status) { return requisitions::isOpenStatus(status); };
    // Asks the database, not the grid, whether the requisition now has the status that the command
    // was to give it.
    d.changed = [](bool post, const QString& number) {
        return requisitions::inStatus(*gConn, number, post ? requisitions::kPosted : requisitions::kCancelled);
    };
    return d;
}

// Handles a command by the key of its button, and a key not listed here does nothing. The handler
// around the whole chain reports a failure from whichever command ran, so the window stays usable.
void frmRIVHeader::Toolbar1_ButtonClick(const QString& key)
{
    try {
        if (key == QLatin1String("NEW")) {
            openEntry(QStringLiteral("ADD"), QString());
        } else if (key == QLatin1String("EDIT")) {
            // refusedAsDone gets the first say, and the entry window opens only when it returns
            // false.
            if (!m_list->refusedAsDone(QStringLiteral("edit"), document()))
                openEntry(QStringLiteral("EDIT"), gridRIV->TextMatrix(gridRIV->Row(), 1));
        } else if (key == QLatin1String("PRINT")) {
            m_list->print(document(), [this](const QString& number) { PrintRequisition(number); },
                          QStringLiteral("Printed Purchase Requisition Report : "));
        } else if (key == QLatin1String("POST") || key == QLatin1String("CANCEL")) {
            m_list->postOrCancel(key == QLatin1String("POST"), document());
        } else if (key == QLatin1String("REFRESH")) {
            m_list->refresh();
        } else if (key == QLatin1String("CLOSE")) {
            Unload();
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
    }
}

void frmRIVHeader::PrintRequisition(const QString& rivNum)
{
    // The values carry no names, so their order has to match what the report expects; the
    // requisition's number comes last.
    const ReportParameters params = { gCompanyName.toUpper(), gHospAddress, gPropertyCustodianName.toUpper(),
                                      gApprovedByName.toUpper(), gNotedByName.toUpper(), rivNum };
    OutputReport(QStringLiteral("RIV.rpt"), params, { .caption = QStringLiteral("Purchase Request Print Form") });
}
