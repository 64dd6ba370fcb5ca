/*
 * Runs the modal list of gate passes: it reads them into a grid, and the toolbar edits, prints,
 * posts or cancels the pass on the grid's current row. The window keeps no other copy of the data,
 * so those actions read the number and the status back from the cells, the status from a hidden
 * column. That status can be out of date, so posting and cancelling test it first and then judge
 * the result by the status the change itself reports. Ticking a check box only reveals a date
 * range; the search button of that range loads its passes.
 */
#include "maintenance/frmGatePassHeader.h"

#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/connection.h"
#include "foundation/toolbar.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/openers.h"
#include "maintenance/frmGatePassDetails.h"
#include "maintenance/maintenance_access.h"
#include "maintenance/maintenance_data.h"
#include "maintenance/maintenance_window.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/vb.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

using controls::FlexGrid;

namespace {

// Built during static initialisation, so the list can be opened by name through the openers. The
// access test runs at each opening, not at registration.
openers::Registrar opener(QStringLiteral("frmGatePassHeader"), [](const QVariantMap&) {
    if (maintenance::mayOpen(maintenance::kGatePassAccess))
        frmGatePassHeader::showList();
});

const QString kTitle = QStringLiteral("Message");
const QString kMarker = QStringLiteral("---->");

// Grid columns whose text is read back later. They must agree with the order of the headings in
// prepareGrid and with the cells filled in Load_GatePass; the status is the last of columns 0 to
// 11.
enum { cNumber = 1, cRequisitionerID = 2, cStatus = 11 };
constexpr int kColumns = 12;

// The first text of a button is the key that Toolbar1_ButtonClick compares, not the caption: the
// button shown as Exit arrives there as CLOSE. A key changed here alone would match no branch.
const QList<toolbar::Button> kButtons = { { "NEW", "New", "" },
                                { "EDIT", "Edit", "Edit details from list" },
                                { "CANCEL", "Cancel", "" },
                                { "PRINT", "Print", "Print Selected Item" },
                                { "REFRESH", "Refresh", "Refresh List" },
                                { "POST", "Post", "Update Selected Item" },
                                { "CLOSE", "Exit", "Close Form" } };

} // namespace

void frmGatePassHeader::showList()
{
    instance().showModal();
}

frmGatePassHeader::frmGatePassHeader()
{
    setObjectName(QStringLiteral("frmGatePassHeader"));
    setCaption(QStringLiteral("Gate Pass Request List"));

    Toolbar1 = toolbar::make(this, kButtons, [this](const QString& key) { Toolbar1_ButtonClick(key); });

    RA_NAMED(Frame5, QGroupBox, this)->setTitle(QStringLiteral("Display Options"));
    // Must come before the layout code: the constructor makes the check boxes and range frames
    // placed below nowhere else.
    makeStatusRanges(Frame5, this, QStringLiteral("Show &Cancelled"), QStringLiteral("Show &Done"));
    auto* boxes = new QVBoxLayout(Frame5);
    boxes->addWidget(chkCancelled);
    boxes->addWidget(chkDone);

    auto* Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    RA_NAMED(gridMaintenance, FlexGrid, Frame3);
    gridMaintenance->setSelectionMode(FlexGrid::flexSelectionByRow);
    (new QVBoxLayout(Frame3))->addWidget(gridMaintenance);

    auto* options = new QHBoxLayout;
    options->addWidget(Frame5);
    auto* ranges = new QVBoxLayout;
    ranges->addWidget(fraCancelled);
    ranges->addWidget(fraDone);
    options->addLayout(ranges);
    options->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Toolbar1);
    layout->addLayout(options);
    layout->addWidget(Frame3, 1);
    setMinimumSize(960, 480);
    resize(1100, 560);

    connect(gridMaintenance, &FlexGrid::Click, this, &frmGatePassHeader::gridMaintenance_Click);
    // Connected to clicked, which Qt emits for the user's clicks but not for setChecked. The two
    // handlers untick each other's box and call each other by hand, so with toggled they would run
    // twice for one change.
    connect(chkCancelled, &QCheckBox::clicked, this, &frmGatePassHeader::chkCancelled_Click);
    connect(chkDone, &QCheckBox::clicked, this, &frmGatePassHeader::chkDone_Click);
    connect(cmdCancelledSearch, &QPushButton::clicked, this, [this] { Load_GatePass(QStringLiteral("2")); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { Load_GatePass(QStringLiteral("3")); });
}

void frmGatePassHeader::Form_Load()
{
    CenterForm(this);
    prepareGrid();
    ClearRowMarkers();
    resetStatusRanges();
    Load_GatePass(QStringLiteral("1"));
}

// Leaves the heading row and one blank row under it. The blank row stands for an empty list: the
// click handler and the toolbar take a missing pass number there to mean that there is nothing to
// act on.
void frmGatePassHeader::prepareGrid()
{
    FlexGrid* g = gridMaintenance;
    g->clearRows();
    g->setCols(kColumns);
    g->setRows(2);
    const char* headings[] = { "", "Pass#", "RequisitionerID", "Requisitioner Name", "DepartmentID", "Department",
                               "Request", "Return", "GLCode", "Item", "Remarks", "status" };
    for (int c = 0; c < kColumns; ++c)
        g->setTextMatrix(0, c, QLatin1String(headings[c]));
}

void frmGatePassHeader::Load_GatePass(const QString& mode)
{
    // Mode "1" is handed the done dates as well, but loadGatePasses leaves them out of its query
    // for open passes.
    const bool cancelled = mode == QLatin1String("2");
    db::Recordset rs;
    // The query runs before the grid is cleared, so after a failed read the rows already shown
    // stay in place.
    try {
        rs = maintenance::loadGatePasses(*gConn, mode, (cancelled ? dtCDate1 : dtDDate1)->Value(),
                                         (cancelled ? dtCDate2 : dtDDate2)->Value());
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        return;
    }
    FlexGrid* g = gridMaintenance;
    g->Clear();
    prepareGrid();
    if (rs.recordCount() > 0) {
        // One row more than the records, for the headings: 3 passes need 4 rows, with the data in
        // rows 1 to 3. Without records the blank row from prepareGrid remains.
        g->setRows(rs.recordCount() + 1);
        int r = 1;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
            g->setTextMatrix(r, 1, rs.field("GatePassNum").text());
            g->setTextMatrix(r, 2, rs.field("RequisitionerID").text());
            g->setTextMatrix(r, 3, rs.field("RequisitionerName").text());
            g->setTextMatrix(r, 4, rs.field("DepartmentID").text());
            g->setTextMatrix(r, 5, rs.field("Department").text());
            g->setTextMatrix(r, 6, controls::mdyCell(rs.field("RequestDate")));
            g->setTextMatrix(r, 7, controls::mdyCell(rs.field("ReturnDate")));
            g->setTextMatrix(r, cStatus, rs.field("status").text());
        }
        // Makes the first pass the current row, the one the toolbar acts on until the user picks
        // another.
        g->setRow(1);
    }
    // Width 0 hides a column while its text stays readable, which is how the requisitioner ID and
    // the status still serve the click handler and the toolbar.
    const double widths[] = { 400, 1000, 0, 4000, 0, 3000, 1800, 1800, 0, 3000, 3000, 0 };
    for (int c = 0; c < kColumns; ++c)
        g->setColWidth(c, widths[c]);
}

void frmGatePassHeader::gridMaintenance_Click()
{
    const int r = gridMaintenance->Row();
    if (r < 1 || gridMaintenance->TextMatrix(r, cNumber).isEmpty())
        return;
    // Old markers go first so that the arrow stands on one row at most. It is only a sign for the
    // user: the toolbar goes by the grid's current row.
    ClearRowMarkers();
    if (!gridMaintenance->TextMatrix(r, cRequisitionerID).trimmed().isEmpty())
        gridMaintenance->setTextMatrix(r, 0, kMarker);
}

// Loads the open passes whether the box was ticked or not; cancelled ones come with the search
// button of the range shown here. If Done is ticked too, it is unticked and its handler called by
// hand. That nested call finds Done unticked, takes its else branch and returns, so the two
// handlers cannot call each other without end.
void frmGatePassHeader::chkCancelled_Click()
{
    Load_GatePass(QStringLiteral("1"));
    if (chkCancelled->isChecked()) {
        fraCancelled->show();
        if (chkDone->isChecked()) {
            chkDone->setChecked(false);
            chkDone_Click();
        }
        fraDone->hide();
    } else {
        fraCancelled->hide();
    }
}

// Mirror of chkCancelled_Click. With Cancelled ticked, a click on Done shows fraDone, unticks
// Cancelled and runs its handler, which takes the else branch and hides fraCancelled.
void frmGatePassHeader::chkDone_Click()
{
    Load_GatePass(QStringLiteral("1"));
    if (chkDone->isChecked()) {
        fraDone->show();
        fraCancelled->hide();
        if (chkCancelled->isChecked()) {
            chkCancelled->setChecked(false);
            chkCancelled_Click();
        }
    } else {
        fraDone->hide();
    }
}

void frmGatePassHeader::Toolbar1_ButtonClick(const QString& key)
{
    const int r = gridMaintenance->Row();
    const bool guarded = key == QLatin1String("PRINT") || key == QLatin1String("POST") || key == QLatin1String("CANCEL") ||
                         key == QLatin1String("EDIT");
    // Row 1 is tested instead of the current row because it has no number exactly when the list is
    // empty. The button then does nothing, without a message.
    if (guarded && gridMaintenance->TextMatrix(1, cNumber).isEmpty())
        return;
    const QString number = r >= 1 ? gridMaintenance->TextMatrix(r, cNumber) : QString();
    const QString status = r >= 1 ? gridMaintenance->TextMatrix(r, cStatus) : QString();
    // Returns nothing, so a branch below can end with "return refuse(...)" in this void method.
    const auto refuse = [this](const QString& text) {
        ui::MsgBox(text, ui::vbExclamation, kTitle);
        ClearRowMarkers();
    };
    if (key == QLatin1String("NEW")) {
        // The list stays open: the asset list picks the assets over it, and
        // the list shows the new gate pass afterwards.
        try {
            if (!openers::open(QStringLiteral("frmAssetManager"),
                               { { QStringLiteral("ModeForm"), QStringLiteral("GATEPASS") }, { openers::kModal, true } }))
                ui::MsgBox(QStringLiteral("Fixed Asset List is not available yet."), ui::vbInformation);
        } catch (const std::exception& e) {
            ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        }
        // The asset list is opened as modal, so the reload comes after the user has finished
        // there. It is skipped if this window is no longer visible.
        if (isVisible())
            Load_GatePass(QStringLiteral("1"));
    } else if (key == QLatin1String("EDIT")) {
        // Judged by the status the list last read, not by a fresh query.
        if (status == maintenance::kCancelled)
            return refuse(QStringLiteral("You can no longer edit because it was already cancelled."));
        if (status == maintenance::kFinished)
            return refuse(QStringLiteral("You can no longer edit because it was already returned."));
        frmGatePassDetails::openForEdit(number);
    } else if (key == QLatin1String("POST") || key == QLatin1String("CANCEL")) {
        changeStatus(key == QLatin1String("POST"));
    } else if (key == QLatin1String("PRINT")) {
        // Only a cancelled pass is refused; a returned one can still be printed.
        if (status == maintenance::kCancelled)
            return refuse(QStringLiteral("You can no longer print because it was already cancelled."));
        if (maintenance::printGatePassShown(number))
            SaveUserLog(QStringLiteral("Printed gate pass : ") + number);
    } else if (key == QLatin1String("REFRESH")) {
        Load_GatePass(QStringLiteral("1"));
    } else if (key == QLatin1String("CLOSE")) {
        Unload();
    }
}

void frmGatePassHeader::changeStatus(bool post)
{
    const int r = gridMaintenance->Row();
    const QString number = gridMaintenance->TextMatrix(r, cNumber);
    // Serves both the test of the listed status and the result of the change. Any status but
    // cancelled gets the wording for a returned pass, so call it only for a pass that is no longer
    // open.
    const auto refusal = [post](const QString& status) {
        if (status == maintenance::kCancelled)
            return post ? QStringLiteral("You can no longer update this because it was already cancelled.")
                        : QStringLiteral("You can no longer cancel because it was already cancelled.");
        return post ? QStringLiteral("You can no longer update this because it is already returned.")
                    : QStringLiteral("You can no longer cancel because it was already returned.");
    };
    const QString listed = gridMaintenance->TextMatrix(r, cStatus);
    // Tested before the questions, so the user is not asked to confirm a change the list already
    // rules out.
    if (listed == maintenance::kCancelled || listed == maintenance::kFinished) {
        ui::MsgBox(refusal(listed), ui::vbExclamation, kTitle);
        ClearRowMarkers();
        return;
    }
    if (post) {
        if (ui::MsgBox(QStringLiteral("Update item as returned?"), ui::vbQuestion | ui::vbYesNo, kTitle) != ui::vbYes)
            return;
    } else {
        ui::MsgBox(QStringLiteral("Once a Gate Pass details is cancelled, you can no longer process it."), ui::vbInformation,
                   QStringLiteral("Warning"));
        if (ui::MsgBox(QStringLiteral("Do you want to cancel this Gatepass Details?"), ui::vbQuestion | ui::vbYesNo, kTitle) !=
            ui::vbYes)
            return;
    }
    // Posted or cancelled on another workstation since the list was read?
    const std::optional<QString> was = maintenance::changeOpenGatePass(number, [&] {
        // The new status and its log entry share one callback, so a pass that is left unchanged is
        // not logged as changed.
        maintenance::setGatePassStatus(*gConn, number, post ? maintenance::kFinished : maintenance::kCancelled);
        SaveUserLog((post ? QStringLiteral("Posted gate pass : ") : QStringLiteral("Cancelled gate pass : ")) + number);
    }, [&](db::Connection& c) {
        // Tells whether the pass already has the wanted status. It must query the connection it is
        // given, not gConn.
        return maintenance::gatePassInStatus(c, number, post ? maintenance::kFinished : maintenance::kCancelled);
    });
    // Without a status there is no outcome to report, so this ends with no message here and no
    // reload.
    if (!was)
        return;
    // The value counts as the status before the change. Open means that this call changed the
    // pass; otherwise the refusal names the state it was found in.
    if (maintenance::isOpenStatus(*was))
        ui::MsgBox(post ? QStringLiteral("Item(s) updated.") : QStringLiteral("Gate pass details has been cancelled."),
                   ui::vbInformation, kTitle);
    else
        ui::MsgBox(refusal(*was), ui::vbExclamation, kTitle);
    // Reached after a refusal too, so the list then shows what the other workstation did.
    Load_GatePass(QStringLiteral("1"));
}
