/*
 * Shows maintenance schedules in a grid and drives the changes that can be made to them from the
 * tool bar. Each read passes through Load_AssetMaintenance, which fills the grid, colours column 0
 * by status and drops the row marker. A click on a row sets the marker again, and Edit, Post and
 * Cancel go ahead only when refused() finds it on the current row. Edit then fills the shared
 * frmAMDetail window, while Post and Cancel write in a transaction. Both check the database again
 * first, because the grid may be older than the data.
 */
#include "maintenance/frmAMHeader.h"

#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/connection.h"
#include "foundation/toolbar.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/openers.h"
#include "maintenance/frmAMDetail.h"
#include "maintenance/maintenance_access.h"
#include "maintenance/maintenance_data.h"
#include "maintenance/maintenance_window.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

using controls::FlexGrid;

namespace {

// Runs when openers is asked for "frmAMHeader". Without the access right it returns quietly and no
// window appears. The arguments are copied because the map is const, and kModal is overwritten so
// that a caller cannot make this list modal.
openers::Registrar opener(QStringLiteral("frmAMHeader"), [](const QVariantMap& args) {
    if (!maintenance::mayOpen(maintenance::kMaintenanceAccess))
        return;
    QVariantMap modeless = args;
    modeless.insert(openers::kModal, false);
    openers::showForm<frmAMHeader>(modeless, false);
});

const QString kTitle = QStringLiteral("Message");
// Text put in column 0 of the clicked row. refused() compares the cell with this same constant, so
// the marker is a condition for the actions and not just decoration.
const QString kMarker = QStringLiteral("---->");

// Grid columns by position, matching the headings in Ini_Grid. Column 0 holds the marker and the
// status colour; 6 and 12 have a heading but no name here, as the load does not fill them.
enum { cAMNum = 1, cSchedule = 2, cPropNum = 3, cItemCode = 4, cItemDesc = 5, cDept = 7, cAcqDate = 8, cRemarks = 9,
       cStatus = 10, cPDept = 11 };
// Columns 0 to 12. Ini_Grid runs through its headings and widths arrays up to this count, so both
// must keep 13 entries when a column is added or removed.
constexpr int kColumns = 13;

// In order; a null key is a separator.
const QList<toolbar::Button> kButtons = { { "NEW", "New", "Create/Receive new purchase order" },
                                {},
                                { "EDIT", "Edit", "Edit details from list" },
                                { "CANCEL", "Cancel", "" },
                                {},
                                { "REFRESH", "Refresh", "Refresh RR List" },
                                {},
                                { "POST", "Post", "Post Selected RR" },
                                {},
                                { "CLOSE", "Exit", "Close RR Header Form" } };

// Colour of the column 0 cell for a status: green for "0" and "1", orange for cancelled, light
// blue for finished. Any other text gives a default QColor, which is invalid and stands for no
// colour.
QColor statusColour(const QString& status)
{
    if (status == QLatin1String("0") || status == QLatin1String("1"))
        return QColor(0, 255, 0);
    if (status == maintenance::kCancelled)
        return QColor(255, 128, 0);
    if (status == maintenance::kFinished)
        return QColor(104, 200, 236);
    return {};
}

} // namespace

frmAMHeader::frmAMHeader()
{
    setObjectName(QStringLiteral("frmAMHeader"));
    setCaption(QStringLiteral("Maintenance List"));

    Toolbar1 = toolbar::make(this, kButtons, [this](const QString& key) { Toolbar1_ButtonClick(key); });

    auto* frame = new QGroupBox(QStringLiteral("DISPLAY OPTIONS"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // Must come before the layout and the connections below, which use the check boxes, range
    // frames and search buttons of the StatusList base.
    makeStatusRanges(frame, frame, QStringLiteral("Show &Cancelled Asset(s) for Maintenance"),
                     QStringLiteral("Show &Done Asset(s) on Maintenance"));
    auto* options = new QGridLayout(frame);
    options->addWidget(chkCancelled, 0, 0);
    options->addWidget(fraCancelled, 0, 1);
    options->addWidget(chkDone, 1, 0);
    options->addWidget(fraDone, 1, 1);
    options->setColumnStretch(2, 1);

    RA_NAMED(gridMaintenance, FlexGrid, this);
    gridMaintenance->setSelectionMode(FlexGrid::flexSelectionByRow);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Toolbar1);
    layout->addWidget(frame);
    layout->addWidget(gridMaintenance, 1);
    setMinimumSize(1000, 520);
    resize(1150, 600);

    connect(gridMaintenance, &FlexGrid::Click, this, &frmAMHeader::gridMaintenance_Click);
    // The check boxes are connected through clicked, which Qt emits for the user's clicks but not
    // for setChecked. The two handlers can therefore untick each other's box without starting one
    // another.
    connect(chkCancelled, &QCheckBox::clicked, this, &frmAMHeader::chkCancelled_Click);
    connect(chkDone, &QCheckBox::clicked, this, &frmAMHeader::chkDone_Click);
    connect(cmdCancelledSearch, &QPushButton::clicked, this, &frmAMHeader::cmdCancelledSearch_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmAMHeader::cmdSearch_Click);
}

// The grid gets its columns before the first read, so if that read fails the user sees the message
// and an empty but properly headed list. The list starts with the open rows, without a date range.
void frmAMHeader::Form_Load()
{
    CenterForm(this);
    Ini_Grid();
    ClearRowMarkers();
    resetStatusRanges();
    try {
        Load_AssetMaintenance(QStringLiteral("1"), QString(), QString());
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
    }
}

// Rebuilds the grid as a heading row and one blank row. It is also the display for an empty
// result: the blank row has no schedule, so a click does not mark it and the actions refuse it.
void frmAMHeader::Ini_Grid()
{
    FlexGrid* g = gridMaintenance;
    g->clearRows();
    g->Clear();
    g->setCols(kColumns);
    g->setRows(2);
    const char* headings[] = { "", "AMNum", "Schedule", "Property #", "Item Code", "Item Description", "Quantity",
                               "Department", "Date Acquired", "Remarks", "Status", "Department", "Sequence" };
    // Width 0 hides a column without removing it. Status in column 10 is hidden this way, yet the
    // colouring and refused() still read it from the cell. The department the user sees is column
    // 11.
    const double widths[] = { 400, 1000, 1200, 2000, 1000, 4000, 0, 0, 1500, 5000, 0, 3000, 0 };
    for (int c = 0; c < kColumns; ++c) {
        g->setTextMatrix(0, c, QLatin1String(headings[c]));
        g->setColWidth(c, widths[c]);
        g->setColAlignment(c, FlexGrid::flexAlignGeneral);
    }
    for (int c : { 1, 2, 3, 5, 7 })
        g->setColAlignment(c, FlexGrid::flexAlignLeftCenter);
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    g->horizontalHeader()->setFixedHeight(ui::twipsToPixelsY(400));
    g->verticalHeader()->setDefaultSectionSize(ui::twipsToPixelsY(300));
}

// The query runs before the grid is touched, so when it throws, the rows already displayed stay.
// An empty result resets the grid. Otherwise the grid is resized to the records plus the heading,
// so 3 records give 4 rows, with data in rows 1 to 3.
void frmAMHeader::Load_AssetMaintenance(const QString& mode, const QString& dateFrom, const QString& dateTo)
{
    db::Recordset rs = maintenance::loadSchedules(*gConn, mode, vb::MdyDate(dateFrom), vb::MdyDate(dateTo));
    if (rs.recordCount() <= 0) {
        Ini_Grid();
        return;
    }
    FlexGrid* g = gridMaintenance;
    g->setRows(rs.recordCount() + 1);
    int r = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
        g->setTextMatrix(r, cAMNum, rs.field("AMNum").text());
        g->setTextMatrix(r, cSchedule, controls::mdyCellOrText(rs.field("MaintenanceDate")));
        g->setTextMatrix(r, cPropNum, rs.field("propNum").text());
        g->setTextMatrix(r, cItemCode, rs.field("itemCode").text());
        g->setTextMatrix(r, cItemDesc, rs.field("itemdesc").text());
        g->setTextMatrix(r, cDept, rs.field("department").text());
        g->setTextMatrix(r, cAcqDate, rs.field("AcqDate").text());
        g->setTextMatrix(r, cRemarks, rs.field("Remarks").text());
        g->setTextMatrix(r, cStatus, rs.field("Status").text());
        g->setTextMatrix(r, cPDept, rs.field("PDept").text());
    }
    // The colouring loop moves the current row, so the row is remembered here and restored
    // afterwards, limited to the new list. With row 5 current and only 3 records loaded, min(5, 3)
    // gives row 3; a current row of 0 becomes 1.
    const int current = std::min(g->Row(), g->Rows() - 1);
    for (int row = 1; row < g->Rows(); ++row) {
        const QColor c = statusColour(g->TextMatrix(row, cStatus));
        g->setRow(row);
        g->setCol(0);
        g->setCellBackColor(c);
    }
    g->setRow(std::max(current, 1));
    // A marker left from the earlier list would point at another row now.
    ClearRowMarkers();
}

// Moves the marker to the clicked row. The old marker is removed before the schedule is tested, so
// clicking a row without a schedule leaves nothing chosen. Clicks that leave the heading as the
// current row change nothing.
void frmAMHeader::gridMaintenance_Click()
{
    const int r = gridMaintenance->Row();
    if (r < 1)
        return;
    ClearRowMarkers();
    if (!gridMaintenance->TextMatrix(r, cSchedule).trimmed().isEmpty())
        gridMaintenance->setTextMatrix(r, 0, kMarker);
}

// Goes back to the list of open schedules. The grid is emptied first, so a failed read shows no
// rows instead of old ones.
void frmAMHeader::reloadOpen()
{
    try {
        Ini_Grid();
        Load_AssetMaintenance(QStringLiteral("1"), QString(), QString());
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
    }
}

// Ticking the box only reveals the date range and puts the open list back; cancelled rows appear
// when the search button is pressed. The two ranges exclude each other. Since setChecked does not
// run chkDone_Click, the other frame has to be hidden here as well.
void frmAMHeader::chkCancelled_Click()
{
    reloadOpen();
    if (chkCancelled->isChecked()) {
        fraCancelled->show();
        chkDone->setChecked(false);
        fraDone->hide();
    } else {
        fraCancelled->hide();
    }
}

void frmAMHeader::chkDone_Click()
{
    reloadOpen();
    if (chkDone->isChecked()) {
        fraDone->show();
        fraCancelled->hide();
        chkCancelled->setChecked(false);
    } else {
        fraDone->hide();
    }
}

// Reads the cancelled rows between the two dates. The dates travel as month/day/year text because
// Load_AssetMaintenance takes text and converts it back. The grid is not emptied first, so a
// failed search leaves the previous list.
void frmAMHeader::cmdCancelledSearch_Click()
{
    try {
        Load_AssetMaintenance(QStringLiteral("2"), vb::MdyText(dtCDate1->Value()), vb::MdyText(dtCDate2->Value()));
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
    }
}

void frmAMHeader::cmdSearch_Click()
{
    try {
        Load_AssetMaintenance(QStringLiteral("3"), vb::MdyText(dtDDate1->Value()), vb::MdyText(dtDDate2->Value()));
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
    }
}

// --- Tool bar --------------------------------------------------------------

void frmAMHeader::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QLatin1String("NEW")) {
        try {
            if (!openers::open(QStringLiteral("frmAssetManager"),
                               { { QStringLiteral("ModeForm"), QStringLiteral("MAINTENANCE") }, { openers::kModal, false } }))
                ui::MsgBox(QStringLiteral("Fixed Asset List is not available yet."), ui::vbInformation);
        } catch (const std::exception& e) {
            ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        }
    } else if (key == QLatin1String("EDIT")) {
        // refused() has to come first: editSchedule and changeStatus use the current row without
        // checking it, and rely on a false result meaning that a marked data row is current.
        if (!refused(key))
            editSchedule();
    } else if (key == QLatin1String("POST") || key == QLatin1String("CANCEL")) {
        if (!refused(key))
            changeStatus(key == QLatin1String("POST"));
    } else if (key == QLatin1String("REFRESH")) {
        reloadOpen();
    } else if (key == QLatin1String("CLOSE")) {
        Unload();
    }
}

// Tests the current row for Edit, Post or Cancel and shows the reason when the action may not go
// on. The finished and cancelled statuses are tested before the marker, so such a row gets its
// specific message even when unmarked. A refusal removes the marker, so the user must click a row
// again.
bool frmAMHeader::refused(const QString& key)
{
    const int r = gridMaintenance->Row();
    const QString status = r >= 1 ? gridMaintenance->TextMatrix(r, cStatus) : QString();
    // The marker must be on the current row itself. If row 2 is marked but row 4 has become
    // current, nothing counts as chosen, and the action cannot fall on a row the user did not
    // click.
    const bool chosen = r >= 1 && gridMaintenance->TextMatrix(r, 0) == kMarker &&
                        !gridMaintenance->TextMatrix(r, cSchedule).trimmed().isEmpty();
    // Index into the three message tables, which share the order Edit, Post, Cancel. POST on a
    // cancelled row gives k = 1 and so the second text of the cancelled table.
    const int k = key == QLatin1String("EDIT") ? 0 : key == QLatin1String("POST") ? 1 : 2;
    static const char* const cancelled[] = { "You can no longer edit the maintenance date because it was already cancelled.",
                                             "You can no longer update this Asset because it was already cancelled.",
                                             "You can no longer cancel this maintenance date because it was already cancelled." };
    static const char* const done[] = { "You can no longer edit the maintenance date because it was already done.",
                                        "You can no longer update this Asset because it is done on the maintenance.",
                                        "You can no longer cancel this maintenance date because it was already finished its "
                                        "maintenance." };
    static const char* const none[] = { "No request to edit.", "No Maintenance Date to Update.", "No Maintenance Date to Cancel." };
    const char* text = nullptr;
    if (status == maintenance::kCancelled)
        text = cancelled[k];
    else if (status == maintenance::kFinished)
        text = done[k];
    else if (!chosen)
        text = none[k];
    if (!text)
        return false;
    ui::MsgBox(QLatin1String(text), ui::vbExclamation, kTitle);
    ClearRowMarkers();
    return true;
}

// Opens the entry window for all open assets of the marked row's number, not just the marked one.
// Both database reads finish before frmAMDetail is touched, so a failure or a number without open
// rows leaves an entry already in progress as it was.
void frmAMHeader::editSchedule()
{
    const int r = gridMaintenance->Row();
    const QString number = gridMaintenance->TextMatrix(r, cAMNum).trimmed();
    db::Recordset rows;
    std::optional<QString> status;
    try {
        rows = maintenance::openRowsOf(*gConn, number);
        // The status is read only when no open row is left, to choose between the "done" and
        // "cancelled" messages. When no status is found, the cancelled message is used.
        if (rows.recordCount() <= 0)
            status = maintenance::scheduleStatus(*gConn, number, gridMaintenance->TextMatrix(r, cPropNum).trimmed());
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        return;
    }
    if (rows.recordCount() <= 0) {
        // Done or cancelled on another workstation since the list was read.
        ui::MsgBox(status && *status == maintenance::kFinished
                       ? QStringLiteral("You can no longer edit the maintenance date because it was already done.")
                       : QStringLiteral("You can no longer edit the maintenance date because it was already cancelled."),
                   ui::vbExclamation, kTitle);
        reloadOpen();
        return;
    }
    // The entry is set to EDIT only now that the edit goes ahead.
    frmAMDetail& d = frmAMDetail::instance();
    // Must precede the assignments below, since it starts the entry afresh and would wipe values
    // set earlier.
    d.prepare(QStringLiteral("EDIT"));
    const QDate scheduled = vb::MdyDate(gridMaintenance->TextMatrix(r, cSchedule));
    if (scheduled.isValid())
        d.dtpMaintenanceDate->setValue(scheduled);
    d.txtRemarks->setText(gridMaintenance->TextMatrix(r, cRemarks));
    d.txtAMNum->setText(gridMaintenance->TextMatrix(r, cAMNum));
    rows.moveFirst();
    // The sequence of the first record stands for the whole number. M, Y and O select options 0, 1
    // and 2; other text gives -1 and leaves the options as prepare() set them.
    const QString sequence = rows.field("Sequence").text().trimmed().toUpper();
    const int option = sequence == QLatin1String("M") ? 0 : sequence == QLatin1String("Y") ? 1 : sequence == QLatin1String("O") ? 2 : -1;
    if (option >= 0) {
        d.optSequence[option]->setChecked(true);
        // Called directly because setChecked does not emit clicked.
        d.optSequence_Click(option);
    }
    if (option == 2)
        d.txtNumDays->setText(rows.field("NumOfDays").text());
    // The grid is sized by the number of records before its cells are written. The loop continues
    // from the first record, where moveFirst above left the set, and fills from row 1 because row
    // 0 is the heading.
    d.initGrid(QString::number(rows.recordCount()));
    int row = 1;
    for (; !rows.eof(); rows.moveNext(), ++row) {
        d.gridDepartment->setTextMatrix(row, 1, rows.field("propNum").text());
        d.gridDepartment->setTextMatrix(row, 2, rows.field("itemCode").text());
        d.gridDepartment->setTextMatrix(row, 3, rows.field("itemdesc").text());
        d.gridDepartment->setTextMatrix(row, 4, rows.field("department").text());
        d.gridDepartment->setTextMatrix(row, 5, rows.field("AcqDate").text());
        d.gridDepartment->setTextMatrix(row, 6, rows.field("CANum").text());
    }
    ClearRowMarkers();
    d.showModeless(openers::mdiArea());
}

// Marks one asset done, or cancels the schedule, after a warning and a question. Anything but Yes
// ends it before the database is touched. The number and property are taken from the grid
// beforehand, and the result message depends on the status found in the database.
void frmAMHeader::changeStatus(bool post)
{
    const int r = gridMaintenance->Row();
    const QString number = gridMaintenance->TextMatrix(r, cAMNum).trimmed();
    const QString propNum = gridMaintenance->TextMatrix(r, cPropNum).trimmed();
    if (post) {
        ui::MsgBox(QStringLiteral("You can only change the status of the Asset if it is done on the maintenance."),
                   ui::vbInformation, QStringLiteral("Warning"));
        if (ui::MsgBox(QStringLiteral("Do you want to change the status of this Asset: ") +
                           gridMaintenance->TextMatrix(r, cItemDesc) + QStringLiteral(" ?"),
                       ui::vbQuestion | ui::vbYesNo, kTitle) != ui::vbYes)
            return;
    } else {
        ui::MsgBox(QStringLiteral("Once a Maintenance Date is cancelled, you can no longer process it."), ui::vbInformation,
                   QStringLiteral("Warning"));
        if (ui::MsgBox(QStringLiteral("Do you want to cancel this Maintenance Date: ") +
                           gridMaintenance->TextMatrix(r, cSchedule) + QStringLiteral(" ?"),
                       ui::vbQuestion | ui::vbYesNo, kTitle) != ui::vbYes)
            return;
    }
    // Declared outside the try block because the messages after it depend on it. They are shown
    // once the transaction object is gone, so it does not stay open while the user reads a box.
    QString was;
    try {
        db::Transaction t(*gConn);
        // The status as it stands now, not as the list read it.
        const std::optional<QString> status = maintenance::lockScheduleStatus(*gConn, number, propNum);
        // A row that no longer exists counts as cancelled, so nothing is written and the user gets
        // the "already cancelled" message.
        was = status.value_or(maintenance::kCancelled);
        if (maintenance::isOpenStatus(was)) {
            // Post passes number and property and so concerns one asset. Cancel passes only the
            // number, so the other assets under that number are cancelled too.
            if (post)
                maintenance::markAssetDone(*gConn, number, propNum);
            else
                maintenance::cancelSchedule(*gConn, number, vb::CDate(gServerDate));
            // The check handed to commit reads the status again through the connection it is
            // given, and is true only if the asset now has the status this action was to set.
            t.commit([&](db::Connection& c) {
                return maintenance::scheduleStatus(c, number, propNum)
                    == (post ? maintenance::kFinished : maintenance::kCancelled);
            });
        } else {
            t.rollback();
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        return;
    }
    if (maintenance::isOpenStatus(was)) {
        ui::MsgBox(post ? QStringLiteral("The Asset assigned on that Maintenance Date was updated.")
                        : QStringLiteral("The Maintenance Date has been cancelled."),
                   ui::vbInformation, kTitle);
    } else if (was == maintenance::kFinished) {
        ui::MsgBox(post ? QStringLiteral("You can no longer update this Asset because it is done on the maintenance.")
                        : QStringLiteral("You can no longer cancel this maintenance date because it was already finished its "
                                         "maintenance."),
                   ui::vbExclamation, kTitle);
    } else {
        ui::MsgBox(post ? QStringLiteral("You can no longer update this Asset because it was already cancelled.")
                        : QStringLiteral("You can no longer cancel this maintenance date because it was already cancelled."),
                   ui::vbExclamation, kTitle);
    }
    // Reached after a change and also after finding the row closed already, so the outdated row
    // leaves the list in both cases. After a database error the method has returned earlier and
    // the list stays.
    reloadOpen();
}
