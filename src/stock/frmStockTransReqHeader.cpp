/*
 * Shows transfer requests of one status at a time in a grid and runs the toolbar actions on the
 * grid's current row. Lists come in through Load_RIVHeader: status 1 on opening, refresh and after
 * a post or cancel, status 3 or 2 with a date range from the two searches. The grid is also the
 * window's memory, since later steps read the request number, status and marker back from its
 * cells, so the column positions set in Initialize_Grid bind the other methods. Print, post and
 * cancel act on a row that a click has marked; loading a list selects a row but marks none.
 */
#include "stock/frmStockTransReqHeader.h"

#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/connection.h"
#include "foundation/formopen.h"
#include "foundation/document_list.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "foundation/openers.h"
#include "stock/frmStockTransReqDetail.h"
#include "stock/materials_window.h"
#include "stock/stock_windows.h"
#include "stock/transfer_request_data.h"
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
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

using controls::FlexGrid;

namespace {

// Constructing this object at program start registers the window under its name. The permission
// check runs first, so a user it turns down gets no window.
openers::Registrar opener(QStringLiteral("frmStockTransReqHeader"), [](const QVariantMap& args) {
    if (!stock::mayOpenStockWindow(QStringLiteral("stock transfer requests")))
        return;
    openers::showForm<frmStockTransReqHeader>(args, false);
});

const QString kTitle = QStringLiteral("Message");
// Written into column 0 by gridRIV_Click. The toolbar code tests that cell for being non-blank and
// does not compare it with this text, so nothing else may be written there.
const QString kMarker = QStringLiteral("---->");
const QString kCancelled = QStringLiteral("2");
const QString kPosted = QStringLiteral("3");

// Maps a status to the colour of its row's first cell: "0" and "1" share green, "2" is orange, "3"
// is blue. Other values give an invalid QColor, which the caller takes as no colour.
QColor statusColour(const QString& status)
{
    if (status == QLatin1String("0") || status == QLatin1String("1"))
        return QColor(0, 255, 0);
    if (status == kCancelled)
        return QColor(255, 128, 0);
    if (status == kPosted)
        return QColor(104, 200, 236);
    return {};
}

} // namespace

frmStockTransReqHeader::frmStockTransReqHeader()
{
    setObjectName(QStringLiteral("frmStockTransReqHeader"));
    setCaption(QStringLiteral("PURCHASE REQUISITION SLIP"));

    Toolbar1 = stock::makeToolbar(this, { { "NEW", "New" }, { "EDIT", "Edit" }, { "PRINT", "Print" }, { "CANCEL", "Cancel" },
                                          { "REFRESH", "Refresh" }, { "POST", "Post" }, { "CLOSE", "Close" } });
    // The action's data holds the key that Toolbar1_ButtonClick compares, so a button's caption
    // can change without touching that code.
    for (QAction* a : Toolbar1->actions())
        connect(a, &QAction::triggered, this, [this, a] { Toolbar1_ButtonClick(a->data().toString()); });

    RA_NAMED(fraRequestList, QGroupBox, this)->setTitle(QStringLiteral("Pending Requests"));
    RA_NAMED(gridRIV, FlexGrid, fraRequestList);
    gridRIV->setSelectionMode(FlexGrid::flexSelectionByRow);
    gridRIV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RA_NAMED(chkShowPostedRIV, QCheckBox, this)->setText(QStringLiteral("Show Posted RIVs"));
    RA_NAMED(fraPostedRIV, QGroupBox, this);
    RA_NAMED(dtRIVDate1, controls::DTPicker, fraPostedRIV);
    RA_NAMED(dtRIVDate2, controls::DTPicker, fraPostedRIV);
    RA_NAMED(cmdSearch, QPushButton, fraPostedRIV)->setText(QStringLiteral("Search"));
    RA_NAMED(chkShowCancelledRIV, QCheckBox, this)->setText(QStringLiteral("Show Cancelled RIVs"));
    RA_NAMED(fraCancelledRIV, QGroupBox, this);
    RA_NAMED(dtRIVCDate1, controls::DTPicker, fraCancelledRIV);
    RA_NAMED(dtRIVCDate2, controls::DTPicker, fraCancelledRIV);
    RA_NAMED(cmdCancelledSearch, QPushButton, fraCancelledRIV)->setText(QStringLiteral("Search"));

    auto* legend = new QGroupBox(QStringLiteral("Legend"), this);
    legend->setObjectName(QStringLiteral("fraRequestLegend"));
    // The legend repeats the three colours of statusColour by value; a change to one has to be
    // made in the other too.
    doclist::layOut(this, Toolbar1, fraRequestList, gridRIV,
                    { chkShowPostedRIV, fraPostedRIV, dtRIVDate1, dtRIVDate2, cmdSearch },
                    { chkShowCancelledRIV, fraCancelledRIV, dtRIVCDate1, dtRIVCDate2, cmdCancelledSearch }, legend,
                    { { QColor(0, 255, 0), "with PRS" }, { QColor(255, 128, 0), "Cancelled" }, { QColor(104, 200, 236), "Posted" } });
    // Must follow layOut: a widget without an installed layout returns null from layout().
    layout()->setContentsMargins(6, 0, 6, 6);
    resize(ui::twipsToPixelsX(13000), ui::twipsToPixelsY(7500));
    setMinimumSize(ui::twipsToPixelsX(11500), ui::twipsToPixelsY(6000));

    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);
    connect(gridRIV, &FlexGrid::Click, this, &frmStockTransReqHeader::gridRIV_Click);
    // clicked fires when the user clicks, not on setChecked. Code that changes one of these boxes
    // itself therefore has to hide the matching frame or call the handler.
    connect(chkShowPostedRIV, &QCheckBox::clicked, this, &frmStockTransReqHeader::chkShowPostedRIV_Click);
    connect(chkShowCancelledRIV, &QCheckBox::clicked, this, &frmStockTransReqHeader::chkShowCancelledRIV_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmStockTransReqHeader::cmdSearch_Click);
    connect(cmdCancelledSearch, &QPushButton::clicked, this, &frmStockTransReqHeader::cmdCancelledSearch_Click);
}

// The grid is prepared before loadOpen because the load writes into columns that Initialize_Grid
// creates. The date pickers all start at the server's date, so an untouched search has the same
// day at both ends.
void frmStockTransReqHeader::Form_Load()
{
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
    loadOpen();
}

// Empties the grid down to the headings and one blank row. The fixed column numbers used elsewhere
// (1 for the number, 10 for the status) rely on the order of the headings here.
void frmStockTransReqHeader::Initialize_Grid()
{
    FlexGrid* g = gridRIV;
    g->Clear();
    g->setCols(12);
    g->setRows(2);
    const char* headings[] = { "Mode", "PRS #", "PRS Date", "Required Date", "Total Cost", "Requisitioner ID",
                               "Requisitioner", "Location ID", "Location", "Purpose", "Status", "Is Rush" };
    // A width of 0 hides a column that still holds data: cost, both ID columns, status and the
    // rush flag. selectedStatus reads the status from one of these hidden cells.
    const double widths[] = { 500, 2000, 2000, 1500, 0, 0, 2000, 0, 2000, 2000, 0, 0 };
    for (int c = 0; c < 12; ++c) {
        g->setTextMatrix(0, c, QLatin1String(headings[c]));
        g->setColWidth(c, widths[c]);
    }
    for (int c : { 1, 2, 3 })
        g->setColAlignment(c, FlexGrid::flexAlignCenterCenter);
    for (int c : { 5, 7 })
        g->setColAlignment(c, FlexGrid::flexAlignLeftCenter);
    g->setRowHeight(0, 400);
    // The Qt header takes pixels, so the 400 given to setRowHeight above is converted here to keep
    // new rows at the same height.
    g->verticalHeader()->setDefaultSectionSize(ui::twipsToPixelsY(400));
}

// Replaces the list with the requests of one status. Column 0 gets a colour but no text, so
// markers from an earlier list stay unless the caller clears them. The open list passes null
// dates.
void frmStockTransReqHeader::Load_RIVHeader(const QString& status, const QString& date1, const QString& date2)
{
    // Stays empty for users who may see requests of others; right code "F", compared without case
    // or outer blanks, passes the user's own employee code to the query.
    std::optional<QString> own;
    if (gRightCode1.trimmed().toUpper() == QLatin1String("F"))
        own = gEmployeeCode.trimmed();
    db::Recordset rs;
    try {
        rs = stock::loadRequests(*gConn, status, date1, date2, own);
    } catch (const std::exception& e) {
        // Leaves the grid as it was. A search that fails keeps the former list, while callers that
        // ran Initialize_Grid first are left with an empty one.
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        return;
    }
    if (rs.recordCount() <= 0) {
        Initialize_Grid();
        return;
    }
    FlexGrid* g = gridRIV;
    // One row more than the records, for the headings: 5 records need 6 rows and fill rows 1 to 5.
    g->setRows(rs.recordCount() + 1);
    int r = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
        g->setRowHeight(r, 400);
        g->setTextMatrix(r, 1, rs.field(QStringLiteral("RIVNum")).text());
        g->setTextMatrix(r, 2, controls::mdyCellOrText(rs.field(QStringLiteral("RIVDate"))));
        g->setTextMatrix(r, 3, controls::mdyCellOrText(rs.field(QStringLiteral("RequiredDate"))));
        g->setTextMatrix(r, 4, ui::moneyText(rs.field(QStringLiteral("totalCost")).toCurrency()));
        g->setTextMatrix(r, 5, rs.field(QStringLiteral("RequisitionerID")).text());
        g->setTextMatrix(r, 6, rs.field(QStringLiteral("Requisitioner")).text() + QStringLiteral("     "));
        g->setTextMatrix(r, 7, rs.field(QStringLiteral("DepartmentID")).text());
        // The name is looked up for each row from the ID, which column 7 keeps in its raw form.
        g->setTextMatrix(r, 8, GetDepartmentName(rs.field(QStringLiteral("DepartmentID")).text()) + QStringLiteral("     "));
        g->setTextMatrix(r, 9, rs.field(QStringLiteral("Purpose")).text());
        g->setTextMatrix(r, 10, rs.field(QStringLiteral("RIVStatus")).text());
        g->setTextMatrix(r, 11, rs.field(QStringLiteral("IsRush")).toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    for (int row = 1; row < g->Rows(); ++row) {
        // Setting an empty colour for an unknown status is deliberate: it removes the colour an
        // earlier list may have left on the same row.
        const QColor c = statusColour(g->TextMatrix(row, 10));
        g->setCellBackColor(row, 0, c.isValid() ? c : QColor());
    }
    // Makes the last request the current row. It has no marker yet, so print, post and cancel
    // still wait for a click.
    g->setRow(g->Rows() - 1);
}

// Starts at row 1 to keep the "Mode" heading. The current row does not move, so the row stays
// selected but no longer counts as chosen.
void frmStockTransReqHeader::ClearRowMarkers()
{
    for (int r = 1; r < gridRIV->Rows(); ++r)
        gridRIV->setTextMatrix(r, 0, QString());
}

void frmStockTransReqHeader::loadOpen() { Load_RIVHeader(QStringLiteral("1"), QString(), QString()); }

// Clearing first keeps at most one marker in the grid. The blank row of an empty list has no
// request number and so cannot be marked.
void frmStockTransReqHeader::gridRIV_Click()
{
    ClearRowMarkers();
    const int r = gridRIV->Row();
    if (r >= 1 && !gridRIV->TextMatrix(r, 1).trimmed().isEmpty())
        gridRIV->setTextMatrix(r, 0, kMarker);
}

// Ticking the box shows the date frame but still lists the open requests; posted ones appear once
// Search is pressed. The two boxes exclude each other, so ticking this one unticks the cancelled
// box and hides its frame.
void frmStockTransReqHeader::chkShowPostedRIV_Click()
{
    if (chkShowPostedRIV->checkState() == Qt::PartiallyChecked)
        return;
    if (chkShowPostedRIV->isChecked() && chkShowCancelledRIV->isChecked()) {
        chkShowCancelledRIV->setChecked(false);
        fraCancelledRIV->hide();
    }
    // Resets the grid first so that a failed load cannot leave posted requests on view, and so
    // that the old marker goes.
    Initialize_Grid();
    loadOpen();
    fraPostedRIV->setVisible(chkShowPostedRIV->isChecked());
}

// Mirror of chkShowPostedRIV_Click: the open list returns at once, and cancelled requests wait for
// their own Search button.
void frmStockTransReqHeader::chkShowCancelledRIV_Click()
{
    if (chkShowCancelledRIV->checkState() == Qt::PartiallyChecked)
        return;
    if (chkShowCancelledRIV->isChecked() && chkShowPostedRIV->isChecked()) {
        chkShowPostedRIV->setChecked(false);
        fraPostedRIV->hide();
    }
    Initialize_Grid();
    loadOpen();
    fraCancelledRIV->setVisible(chkShowCancelledRIV->isChecked());
}

void frmStockTransReqHeader::cmdSearch_Click()
{
    Load_RIVHeader(kPosted, vb::MdyText(dtRIVDate1->Value()),
                   vb::MdyText(dtRIVDate2->Value()));
}

void frmStockTransReqHeader::cmdCancelledSearch_Click()
{
    Load_RIVHeader(kCancelled, vb::MdyText(dtRIVCDate1->Value()),
                   vb::MdyText(dtRIVCDate2->Value()));
}

QString frmStockTransReqHeader::selectedStatus() const { return gridRIV->TextMatrix(gridRIV->Row(), 10); }

// Also drops the marker, so after a refusal the user has to click a row again before the next
// print, post or cancel.
void frmStockTransReqHeader::refuse(const QString& text)
{
    ui::MsgBox(text, ui::vbExclamation, kTitle);
    ClearRowMarkers();
}

void frmStockTransReqHeader::openEntry(const QString& action, const QString& number)
{
    frmStockTransReqDetail& d = frmStockTransReqDetail::instance();
    d.action = action;
    // A null number means a new request and leaves vSRnum untouched; the test is for null, not for
    // empty.
    if (!number.isNull())
        d.vSRnum = number;
    d.showModal();
}

void frmStockTransReqHeader::Toolbar1_ButtonClick(const QString& key)
{
    const int r = gridRIV->Row();
    const QString number = gridRIV->TextMatrix(r, 1);
    // Needs both a marker on the current row and a request number in it.
    const bool marked = !gridRIV->TextMatrix(r, 0).trimmed().isEmpty() && !number.trimmed().isEmpty();
    if (key == QLatin1String("NEW")) {
        openEntry(QStringLiteral("ADD"), QString());
    } else if (key == QLatin1String("EDIT")) {
        if (selectedStatus() == kCancelled)
            refuse(QStringLiteral("You can no longer edit this request because it was already cancelled."));
        else if (selectedStatus() == kPosted)
            refuse(QStringLiteral("You can no longer edit this request because it was already posted."));
        else
            openEntry(QStringLiteral("EDIT"), number.trimmed());
    } else if (key == QLatin1String("PRINT")) {
        // The cancelled check comes before the marker check, so a cancelled request gets its own
        // reason even when unmarked. Posted requests may still be printed.
        if (selectedStatus() == kCancelled) {
            refuse(QStringLiteral("You can no longer print this request because it was already cancelled."));
        } else if (marked) {
            PrintRequest(number.trimmed());
            ClearRowMarkers();
        } else {
            refuse(QStringLiteral("No RIV to print."));
        }
    } else if (key == QLatin1String("CANCEL")) {
        postOrCancel(false);
    } else if (key == QLatin1String("POST")) {
        postOrCancel(true);
    } else if (key == QLatin1String("REFRESH")) {
        loadOpen();
        // setChecked does not run the handler, so it is called by hand, after the box is cleared,
        // to hide the frame and load the open list again. With neither box ticked, the load above
        // is the one that counts.
        if (chkShowCancelledRIV->isChecked()) {
            chkShowCancelledRIV->setChecked(false);
            chkShowCancelledRIV_Click();
        }
        if (chkShowPostedRIV->isChecked()) {
            chkShowPostedRIV->setChecked(false);
            chkShowPostedRIV_Click();
        }
        // Needed when no handler ran, because loading alone leaves the text in column 0.
        ClearRowMarkers();
    } else if (key == QLatin1String("CLOSE")) {
        Unload();
    }
}

// Shared path of the two final steps. The warning comes first, then the checks on the listed row,
// then the question, and last the change in a transaction that reports which status the request
// really had.
void frmStockTransReqHeader::postOrCancel(bool post)
{
    const QString verb = post ? QStringLiteral("post") : QStringLiteral("cancel");
    ui::MsgBox(post ? QStringLiteral("Once RIV is posted, it will be forwarded in the Purchase Orders list and you can no longer edit it.")
                    : QStringLiteral("Once RIV is cancelled, you can no longer process it."),
               ui::vbInformation, QStringLiteral("Warning"));
    const auto already = [&verb](const QString& status) {
        return QStringLiteral("You can no longer %1 this request because it was already %2.")
            .arg(verb, status == kCancelled ? QStringLiteral("cancelled") : QStringLiteral("posted"));
    };
    const int r = gridRIV->Row();
    const QString number = gridRIV->TextMatrix(r, 1);
    // Judges by the status as listed, which may be out of date; the status returned by the
    // database call below decides in the end.
    if (selectedStatus() == kCancelled || selectedStatus() == kPosted)
        return refuse(already(selectedStatus()));
    if (gridRIV->TextMatrix(r, 0).trimmed().isEmpty() || number.trimmed().isEmpty())
        return refuse(QStringLiteral("No request to %1.").arg(verb));
    if (ui::MsgBox(QStringLiteral("Do you want to %1 RIV #: ").arg(verb) + number + QStringLiteral(" ?"),
                   ui::vbQuestion | ui::vbYesNo, kTitle) != ui::vbYes)
        return;
    // Ends up empty when the request was not found, otherwise holds the status found before the
    // change. "1" means that the change was made.
    std::optional<QString> was;
    try {
        db::Transaction t(*gConn);
        const QDate today = vb::CDate(gServerDate);
        was = post ? stock::postRequest(*gConn, number, today) : stock::cancelRequest(*gConn, number, today, gEmployeeCode);
        // The check handed to commit is true when the request was open before and now stands in
        // the new status, "3" for posted or "2" for cancelled. An empty result compares unequal to
        // "1", so it yields false.
        t.commit([&](db::Connection& c) {
            return was == QLatin1String("1") && stock::requestInStatus(c, number, post ? QStringLiteral("3") : QStringLiteral("2"));
        });
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        // Returns before the reload, so the list and the marker stay for another try.
        return;
    }
    if (!was) {
        refuse(QStringLiteral("No request to %1.").arg(verb));
    } else if (*was != QLatin1String("1")) {
        // Posted or cancelled on another workstation since the list was read.
        refuse(already(*was));
    } else {
        ui::MsgBox(post ? QStringLiteral("The request has been posted in the Purchase Orders list.")
                        : QStringLiteral("The request has been cancelled."),
                   ui::vbInformation, kTitle);
    }
    // Runs after success and after both refusals, so a row whose status changed elsewhere leaves
    // the open list as well.
    Initialize_Grid();
    loadOpen();
}

void frmStockTransReqHeader::PrintRequest(const QString& number)
{
    // The request form of RIV.rpt: chosen by these three values alone.
    ReportOutput how;
    how.caption = QStringLiteral("Requisition and Invoice Voucher");
    how.outsideAllowed = false;
    // The report receives its values by position: request number, company name in capitals,
    // address.
    OutputReport(QStringLiteral("RIV.rpt"), { number, gCompanyName.toUpper(), gHospAddress }, how);
}
