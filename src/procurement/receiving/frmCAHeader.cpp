// The receiving list: the open reports, or the posted or cancelled ones of a
// date range and supplier; New, Edit, Print, Post, Cancel and unposting.
#include "procurement/receiving/frmCAHeader.h"

#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/connection.h"
#include "db/outcome.h"
#include "db/retry.h"
#include "foundation/toolbar.h"
#include "foundation/clsAssetManager.h"
#include "foundation/clsCommon.h"
#include "foundation/commands.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "foundation/openers.h"
#include "procurement/receiving/frmcadetail.h"
#include "procurement/receiving/receiving_data.h"
#include "procurement/receiving/receiving_posting.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/hourglass.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/named.h"
#include "ui/vb.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

using controls::FlexGrid;
using controls::GridColumn;

namespace {

// gridCA_Click writes this into the mark column. markedNumber treats a non-blank mark on the
// current row as the sign that a report was chosen.
const QString kMark = QStringLiteral("---->");
const QString kMessage = QStringLiteral("Message");
const QString kContactEDP = QStringLiteral("Please contact EDP for assistance.");

// Nothing refers to this object by name: constructing it at program start is what ties the form's
// name to showList.
openers::Registrar opener(QStringLiteral("frmCAHeader"), [](const QVariantMap&) { frmCAHeader::showList(); });

// The entry window's save asks the list, when it is open, for its open reports.
commands::Registrar reload(QStringLiteral("frmCAHeader.LoadOpenReports"), [] {
    // exists() is asked first, so instance() is reached only when there is a list window. A list
    // that is not on screen is left alone.
    if (frmCAHeader::exists() && frmCAHeader::instance().isVisible())
        frmCAHeader::instance().Load_CAHeader(QStringLiteral("1"), {}, {}, {}, {});
});

// A null amount shows as an empty cell rather than as a zero.
QString amountCell(const db::Field& f) { return f.isNull() ? QString() : ui::moneyText(f.toCurrency()); }
// For columns that stay blank in the list. They are bound to CANum in kList, and this formatter
// drops its value.
QString none(const db::Field&) { return {}; }

constexpr int L = FlexGrid::flexAlignLeftCenter, C = FlexGrid::flexAlignCenterCenter, R = FlexGrid::flexAlignRightCenter;

// Cells are read back through cMark, cCANum and cStatus, so the order here has to agree with those
// column numbers. Columns of width 0 are filled but not seen; CAStatus is one of them, and
// IsCancelledCA and CheckPostedCA depend on it.
const QList<GridColumn> kList = {
    { {}, QStringLiteral(" "), 500, FlexGrid::flexAlignGeneral, nullptr, C },
    { QStringLiteral("CANum"), QStringLiteral("RR # "), 1700, L, nullptr, C },
    { QStringLiteral("CADate"), QStringLiteral("RR Date "), 1000, C, controls::mdyCell, C },
    { QStringLiteral("supplierID"), QStringLiteral("SupplierID "), 0, C },
    { QStringLiteral("supplierName"), QStringLiteral("Supplier "), 2500, L, nullptr, C },
    { QStringLiteral("DRNum"), QStringLiteral("DR # "), 0, C },
    { QStringLiteral("DRDate"), QStringLiteral("DR Date "), 0, C },
    { QStringLiteral("PONum"), QStringLiteral("ORDER # "), 1700, L, nullptr, C },
    { QStringLiteral("PODate"), QStringLiteral("ORDER Date "), 0, C, controls::mdyCell },
    { QStringLiteral("totalCost"), QStringLiteral("Total Amt."), 1300, R, amountCell, C },
    { QStringLiteral("Discount"), QStringLiteral("Discount"), 0, C },
    { QStringLiteral("NetCost"), QStringLiteral("Net Cost "), 0, C, amountCell },
    { QStringLiteral("DeliveryStatusID"), QStringLiteral("DeliveryID "), 0, C },
    { QStringLiteral("Delivery"), QStringLiteral("Delivery Status "), 1500, L, nullptr, C },
    { QStringLiteral("Remarks"), QStringLiteral("Remarks "), 0, C },
    { QStringLiteral("WarrantyBDate"), QStringLiteral("Warranty BDate "), 0, C, controls::mdyCell },
    { QStringLiteral("WarrantyEDate"), QStringLiteral("WarrantyEDate "), 0, C, controls::mdyCell },
    { QStringLiteral("DateReceived"), QStringLiteral("Date Received "), 0, C, controls::mdyCell },
    { QStringLiteral("CANum"), QStringLiteral("IVNum "), 0, C, none },
    { QStringLiteral("IVDate"), QStringLiteral("IV Date "), 0, C, controls::mdyCell },
    { QStringLiteral("CAStatus"), QStringLiteral("Status "), 0, C },
    { QStringLiteral("CANum"), QStringLiteral("Quantity "), 0, L, none, C },
    { QStringLiteral("CANum"), QStringLiteral("RequestedItem "), 0, R, none, C },
    { QStringLiteral("CANum"), QStringLiteral("isJobOrder "), 1000, R, none, C },
};

// The first text of each entry is the key that Toolbar1_ButtonClick maps to a command and that
// button() looks up. Renaming a key here means changing it there too.
const QList<toolbar::Button> kButtons = {
    { "NEW", "New", "Create/Receive new purchase order" }, { "EDIT", "Edit", "Edit details from list" },
    { "CANCEL", "Cancel", "" },                            { "PRINT", "Print", "Print Selected RR" },
    { "REFRESH", "Refresh", "Refresh RR List" },            { "POST", "Post", "Post Selected RR" },
    { "CLOSE", "Exit", "Close RR Header Form" },
};

} // namespace

void frmCAHeader::showList()
{
    if (!openers::mayOpen(QStringLiteral("3"), QStringLiteral("Receiving Report")))
        return;
    instance().showModal();
}

frmCAHeader::frmCAHeader()
{
    setObjectName(QStringLiteral("frmCAHeader"));
    workingValues(m_statusFilter);
    setCaption(QStringLiteral("RECEIVING REPORT"));

    Toolbar1 = toolbar::make(this, kButtons, [this](const QString& key) { Toolbar1_ButtonClick(key); });
    // The hidden "File" menu: nothing shows it, so its items and keys are not offered.
    file = new QMenu(QStringLiteral("File"), this);
    file->setObjectName(QStringLiteral("file"));
    // The number is the command passed to Process_Command, the same numbering as in
    // Toolbar1_ButtonClick; -1 stands for closing the window.
    const struct {
        const char* name;
        const char* caption;
        int command;
    } items[] = { { "new", "New", 0 }, { "edit", "Edit", 1 }, { "print", "Print", 2 },
                  { "refresh", "Refresh", 5 }, { "post", "Post", 3 }, { "close", "Close", -1 } };
    for (const auto& i : items) {
        QAction* a = file->addAction(QString::fromLatin1(i.caption));
        a->setObjectName(QLatin1String(i.name));
        // The number is copied for the lambda, because items is a local array that no longer
        // exists when the action is triggered.
        const int command = i.command;
        connect(a, &QAction::triggered, this, [this, command] {
            if (command < 0)
                Unload();
            else
                Process_Command(command);
        });
    }
    file->menuAction()->setVisible(false);

    RA_NAMED(fraPOList, QGroupBox, this)->setTitle(QStringLiteral("Request for Receiving Report"));
    RA_NAMED(gridCA, FlexGrid, fraPOList);
    gridCA->setSelectionMode(FlexGrid::flexSelectionByRow);
    RA_NAMED(fraRequestLegend, QGroupBox, this)->setTitle(QStringLiteral("Legend"));
    auto* lg = new QHBoxLayout(fraRequestLegend);
    // Load_CAHeader repeats these two colours for report classes 3 and 4, so a change has to be
    // made in both places.
    for (const auto& [colour, text] : { std::pair { QColor(255, 0, 0), "Emergency" }, { QColor(192, 255, 192), "Free Goods" } }) {
        auto* square = new QLabel(fraRequestLegend);
        square->setFixedSize(16, 16);
        square->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(colour.name()));
        lg->addWidget(square);
        lg->addWidget(new QLabel(QLatin1String(text), fraRequestLegend));
    }

    RA_NAMED(Frame1, QGroupBox, this);
    RA_NAMED(chkSearchCA, QCheckBox, Frame1)->setText(QStringLiteral("Search RR"));
    RA_NAMED(fraPostedCA, QGroupBox, Frame1);
    for (int i = 0; i < 2; ++i) {
        optShowCA[i] = new QRadioButton(i == 0 ? QStringLiteral("Posted") : QStringLiteral("Cancelled"), fraPostedCA);
        optShowCA[i]->setObjectName(QStringLiteral("optShowCA_%1").arg(i));
    }
    RA_NAMED(dtCADate1, controls::DTPicker, Frame1);
    RA_NAMED(dtCADate2, controls::DTPicker, Frame1);
    RA_NAMED(txtSearchSupplier, QLineEdit, Frame1);
    RA_NAMED(cmdSupplierSearch, QPushButton, Frame1)->setText(QStringLiteral("..."));
    RA_NAMED(txtSearchsupplierID, QLineEdit, Frame1)->setMaximumWidth(90);
    RA_NAMED(cmdSearch, QPushButton, Frame1)->setText(QStringLiteral("&Search"));
    // Keeps Enter in one of the search boxes from pressing these buttons, as auto-default buttons
    // in a Qt dialog would let it.
    for (QPushButton* b : { cmdSupplierSearch, cmdSearch })
        b->setAutoDefault(false);

    auto* op = new QHBoxLayout(fraPostedCA);
    op->addWidget(optShowCA[0]);
    op->addWidget(optShowCA[1]);
    auto* s = new QGridLayout(Frame1);
    s->addWidget(chkSearchCA, 0, 0);
    s->addWidget(fraPostedCA, 0, 1, 1, 2);
    s->addWidget(new QLabel(QStringLiteral("Date From:"), Frame1), 1, 0);
    s->addWidget(dtCADate1, 1, 1);
    s->addWidget(new QLabel(QStringLiteral("To:"), Frame1), 1, 2);
    s->addWidget(dtCADate2, 1, 3);
    s->addWidget(new QLabel(QStringLiteral("Supplier"), Frame1), 2, 0);
    s->addWidget(txtSearchSupplier, 2, 1, 1, 2);
    s->addWidget(cmdSupplierSearch, 2, 3);
    s->addWidget(txtSearchsupplierID, 2, 4);
    s->addWidget(cmdSearch, 1, 4);
    auto* gl = new QVBoxLayout(fraPOList);
    gl->addWidget(gridCA);
    // What the dates of a posted or cancelled search leave out.
    auto* note = new QLabel(fraPOList);
    note->setObjectName(QStringLiteral("lblDateRangeNote"));
    note->setWordWrap(true);
    gl->addWidget(note);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Frame1);
    bottom->addWidget(fraRequestLegend);
    bottom->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(nullptr);
    layout->addWidget(Toolbar1);
    layout->addWidget(fraPOList, 1);
    layout->addLayout(bottom);
    resize(1100, 640);

    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);
    // The filter sees the keys before the box does, which lets eventFilter replace typing with the
    // pick list.
    txtSearchSupplier->installEventFilter(this);
    connect(gridCA, &FlexGrid::Click, this, &frmCAHeader::gridCA_Click);
    // clicked fires for the user's action and not for setChecked. Code that changes the check box
    // or the option buttons must therefore do the follow-up work itself, as chkSearchCA_Click and
    // the Refresh command do.
    connect(chkSearchCA, &QCheckBox::clicked, this, &frmCAHeader::chkSearchCA_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmCAHeader::cmdSearch_Click);
    connect(cmdSupplierSearch, &QPushButton::clicked, this, &frmCAHeader::cmdSupplierSearch_Click);
    // The option buttons choose the status to search for: "3" is posted and "2" is cancelled.
    connect(optShowCA[0], &QRadioButton::clicked, this, [this] { m_statusFilter = QStringLiteral("3"); });
    connect(optShowCA[1], &QRadioButton::clicked, this, [this] { m_statusFilter = QStringLiteral("2"); });
}

// Gives null for a key that no action carries, and the callers use the result unchecked, so they
// must pass keys from kButtons.
QAction* frmCAHeader::button(const QString& key) const { return Toolbar1->findChild<QAction*>(key); }

void frmCAHeader::Form_Load()
{
    CenterForm(this);
    Initialize_Grid();
    Clear_Marks();
    const QDate today = vb::CDate(gServerDate);
    dtCADate1->setValue(today);
    dtCADate2->setValue(today);
    // Searching posted or cancelled reports is off until chkSearchCA is ticked. The cleared status
    // filter does no harm meanwhile, because ticking the box sets it before Search can be pressed.
    fraPostedCA->setEnabled(false);
    cmdSearch->setEnabled(false);
    chkSearchCA->setChecked(false);
    m_statusFilter.clear();
    reloadOpen();
    // Must come after the load: a list with records switches the toolbar on through
    // Enable_Toolbar. Switched off again here, Edit, Print, Post and Cancel wait until a row is
    // clicked.
    Disable_Toolbar();
    fraPOList->show();
    SaveUserLog(QStringLiteral("Viewed Certification of Acceptance"));
}

void frmCAHeader::Initialize_Grid()
{
    gridCA->Clear();
    gridCA->setRows(2);
    gridCA->setColumns(kList);
    gridCA->setRowHeight(0, 400);
    // Counted from 0 in kList, column 21 is the zero-width Quantity column; a column inserted
    // before it would shift this number.
    gridCA->setCol(21);
}

void frmCAHeader::reloadOpen() { Load_CAHeader(QStringLiteral("1"), {}, {}, {}, {}); }

// Status "1" lists open reports, "2" cancelled and "3" posted ones. The fourth argument is unnamed
// and ignored, so the "PAR" passed by cmdSearch_Click has no effect. When the query fails, the
// grid keeps what it showed before.
void frmCAHeader::Load_CAHeader(const QString& status, const QString& dateFrom, const QString& dateTo, const QString&,
                                const QString& supplierID)
{
    db::Recordset rs;
    try {
        rs = receiving::reportList(*gConn, status, dateFrom, dateTo, supplierID);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
        return;
    }
    if (rs.isEmpty()) {
        Initialize_Grid();
        Disable_Toolbar();
        // With no records the grid is disabled, so its blank row cannot be clicked and the toolbar
        // stays reduced. The next load that finds records enables it again.
        gridCA->setEnabled(false);
        return;
    }
    gridCA->setEnabled(true);
    gridCA->setRecordset(rs, kList);
    gridCA->setRowHeight(0, 400);
    // Row 0 is the header, so the first record is on row 1, and the row number advances with the
    // record to colour the right line.
    int row = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++row) {
        gridCA->setRowHeight(row, 400);
        const QString cls = rs.text("CAClass").trimmed();
        // Class 3 is an emergency and class 4 free goods, as in the legend; other classes keep the
        // normal colour. Only the mark cell is coloured.
        if (cls == QLatin1String("3"))
            gridCA->setCellBackColor(row, cMark, QColor(255, 0, 0));
        else if (cls == QLatin1String("4"))
            gridCA->setCellBackColor(row, cMark, QColor(192, 255, 192));
    }
    // Being the current row is not enough for a command: markedNumber also wants the mark, which
    // gridCA_Click writes.
    gridCA->setRow(gridCA->Rows() - 1);
    Enable_Toolbar();
}

void frmCAHeader::Clear_Marks()
{
    for (int r = 1; r < gridCA->Rows(); ++r)
        gridCA->setTextMatrix(r, cMark, QString());
}

// Marks every row carrying the clicked report's number, after removing the earlier marks, so one
// report is chosen at a time. Clicking a row without a number just clears the marks; the commands
// then answer that there is nothing to process.
void frmCAHeader::gridCA_Click()
{
    Clear_Marks();
    const QString number = gridCA->TextMatrix(gridCA->Row(), cCANum).trimmed();
    if (!number.isEmpty())
        for (int r = 1; r < gridCA->Rows(); ++r)
            if (gridCA->TextMatrix(r, cCANum).trimmed() == number)
                gridCA->setTextMatrix(r, cMark, kMark);
    Enable_Toolbar();
}

// The loop leaves the first action out, and the three keys that need no chosen report are switched
// on by name afterwards, whatever their position.
void frmCAHeader::Disable_Toolbar()
{
    const QList<QAction*> all = Toolbar1->actions();
    for (int i = 1; i < all.size(); ++i)
        all[i]->setEnabled(false);
    for (const char* key : { "REFRESH", "NEW", "CLOSE" })
        button(QLatin1String(key))->setEnabled(true);
}

// New is off while the commands for a chosen report are on. Refresh, or a load that finds nothing,
// brings it back through Disable_Toolbar.
void frmCAHeader::Enable_Toolbar()
{
    const QList<QAction*> all = Toolbar1->actions();
    for (int i = 1; i < all.size(); ++i)
        all[i]->setEnabled(true);
    button(QStringLiteral("NEW"))->setEnabled(false);
}

// Ticking or unticking goes back to the open reports first, so posted or cancelled ones appear
// only once Search is pressed. The supplier boxes are emptied so that an old filter does not carry
// over.
void frmCAHeader::chkSearchCA_Click()
{
    Initialize_Grid();
    reloadOpen();
    txtSearchSupplier->clear();
    txtSearchsupplierID->clear();
    if (chkSearchCA->isChecked()) {
        fraPostedCA->setEnabled(true);
        cmdSearch->setEnabled(true);
        optShowCA[0]->setFocus();
        optShowCA[0]->setChecked(true);
        // setChecked above does not fire clicked, so the status belonging to "Posted" is set by
        // hand. Without this line the first search would run with an empty or earlier filter.
        m_statusFilter = QStringLiteral("3");
    } else {
        fraPostedCA->setEnabled(false);
        cmdSearch->setEnabled(false);
    }
}

void frmCAHeader::cmdSearch_Click()
{
    const QString from = vb::MdyText(dtCADate1->Value()), to = vb::MdyText(dtCADate2->Value());
    // The supplier filter is the ID box alone; the name beside it is there for the user to read.
    Load_CAHeader(m_statusFilter, from, to, QStringLiteral("PAR"), txtSearchsupplierID->text().trimmed());
    // The note under the list: how many reports of the status the dates leave out.
    auto* note = findChild<QLabel*>(QStringLiteral("lblDateRangeNote"));
    if (!note)
        return;
    // Emptied before counting, so a failed count leaves no note rather than one from an earlier
    // search.
    note->clear();
    try {
        // The same query is counted twice, with the chosen dates and with a range wide enough to
        // take in ordinary dates, keeping status and supplier the same. If 12 reports match in the
        // wide range and 9 in the chosen one, the note speaks of 3.
        const int shown = receiving::reportList(*gConn, m_statusFilter, from, to, txtSearchsupplierID->text().trimmed()).recordCount();
        const int all = receiving::reportList(*gConn, m_statusFilter, QStringLiteral("01/01/1900"), QStringLiteral("12/31/2999"),
                                              txtSearchsupplierID->text().trimmed())
                            .recordCount();
        if (all > shown)
            note->setText(QStringLiteral("%1 %2 report(s) dated outside %3 to %4 are not listed: widen the dates and "
                                         "Search to see them.")
                              .arg(all - shown)
                              .arg(m_statusFilter == QLatin1String("2") ? QStringLiteral("cancelled") : QStringLiteral("posted"))
                              .arg(from, to));
    } catch (const std::exception&) {
        // The list's own load has shown any failure.
    }
}

// The ID and the name are changed together so that the name shown belongs to the ID used in the
// search. Leaving the pick list without a choice empties both, while a failure keeps them and
// skips the Tab that moves the focus on.
void frmCAHeader::cmdSupplierSearch_Click()
{
    try {
        clsAssetManager am;
        if (am.BrowseSupplier(txtSearchsupplierID->text().trimmed(), gSettingQSF)) {
            txtSearchsupplierID->setText(am.Code);
            txtSearchSupplier->setText(am.Description);
        } else {
            txtSearchsupplierID->clear();
            txtSearchSupplier->clear();
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
        return;
    }
    gCommon().Sendkeys(QStringLiteral("{TAB}"));
}

// A key typed in the supplier name box empties the ID box; Backspace also
// the name box; any other key opens the supplier pick list.
bool frmCAHeader::eventFilter(QObject* o, QEvent* e)
{
    if (o != txtSearchSupplier || e->type() != QEvent::KeyPress)
        return ui::Form::eventFilter(o, e);
    const auto* k = static_cast<QKeyEvent*>(e);
    // Keys that produce no text, such as the arrows or Shift, go on to the box as usual.
    if (k->text().isEmpty() && k->key() != Qt::Key_Backspace)
        return false;
    txtSearchsupplierID->clear();
    if (k->key() == Qt::Key_Backspace)
        txtSearchSupplier->clear();
    else
        cmdSupplierSearch_Click();
    // The key stops here and its character never reaches the box, so a name can only come from the
    // pick list.
    return true;
}

void frmCAHeader::Toolbar1_ButtonClick(const QString& key)
{
    static const QMap<QString, int> commands = { { "NEW", 0 }, { "EDIT", 1 }, { "PRINT", 2 },
                                                 { "CANCEL", 4 }, { "REFRESH", 5 }, { "POST", 3 } };
    if (key == QLatin1String("CLOSE"))
        Unload();
    else if (commands.contains(key))
        Process_Command(commands.value(key));
}

// Gives the number for Edit, Print, Post and Cancel. It is empty unless the current row is below
// the header and carries the mark, and each caller treats empty as nothing chosen.
QString frmCAHeader::markedNumber() const
{
    const int row = gridCA->Row();
    if (row < 1 || gridCA->TextMatrix(row, cMark).trimmed().isEmpty())
        return {};
    return gridCA->TextMatrix(row, cCANum).trimmed();
}

// Reads the status from the list as last loaded, so it may be out of date. cancelReport and
// claimForPost look at the report again inside their transactions.
void frmCAHeader::IsCancelledCA(bool& cancelled) const
{
    cancelled = gridCA->TextMatrix(gridCA->Row(), cStatus).trimmed() == QLatin1String("2");
}

// The entry window is told what to do through its fields, so they have to be set before showModal.
// An empty number goes with "ADD".
void frmCAHeader::openEntry(const QString& action, const QString& caNum)
{
    frmcadetail& f = frmcadetail::instance();
    f.action = action;
    f.CANum = caNum;
    f.showModal();
}

// Commands come from the toolbar and from the file menu under the same numbers: 0 new, 1 edit, 2
// print, 3 post, 4 cancel, 5 refresh.
void frmCAHeader::Process_Command(int command)
{
    switch (command) {
    case 0:
        openEntry(QStringLiteral("ADD"), QString());
        break;
    case 1: {
        const QString number = markedNumber();
        if (number.isEmpty()) {
            ui::MsgBox(QStringLiteral("No CA to edit."), ui::vbExclamation, kMessage);
            Clear_Marks();
            return;
        }
        bool cancelled = false;
        IsCancelledCA(cancelled);
        if (cancelled) {
            ui::MsgBox(QStringLiteral("You can no longer edit this CA because it was already cancelled."), ui::vbExclamation, kMessage);
            Clear_Marks();
            return;
        }
        bool posted = false;
        // This is more than a query: it can offer to unpost the report and carry that out, so it
        // comes after the checks that merely read the list. If the user agrees to unpost, posted
        // comes back false and the report opens for editing straight away.
        CheckPostedCA(posted);
        if (posted) {
            ui::MsgBox(QStringLiteral("You can no longer edit this CA because it was already posted."), ui::vbExclamation, kMessage);
            Clear_Marks();
            return;
        }
        openEntry(QStringLiteral("EDIT"), number);
        break;
    }
    case 2: {
        const QString number = markedNumber();
        if (number.isEmpty()) {
            ui::MsgBox(QStringLiteral("No CA to print."), ui::vbExclamation, kMessage);
            Clear_Marks();
            return;
        }
        Print_CA(number);
        Clear_Marks();
        break;
    }
    case 3:
        postSelected();
        break;
    case 4:
        cancelSelected();
        break;
    case 5:
        reloadOpen();
        // setChecked does not fire clicked, so the handler is called directly to clear the
        // supplier boxes and switch the search controls off.
        if (chkSearchCA->isChecked()) {
            chkSearchCA->setChecked(false);
            chkSearchCA_Click();
        }
        Clear_Marks();
        // Comes last because the loads above switch the toolbar on when they find records.
        Disable_Toolbar();
        break;
    default:
        break;
    }
}

void frmCAHeader::Print_CA(const QString& caNum)
{
    const ReportParameters params = { caNum, gCompanyName.toUpper(), gHospAddress, gValidatingOfficerName, gReceivingOfficerName,
                                      gEmployeeCode };
    ReportOutput how;
    how.caption = QStringLiteral("Certificate of Acceptance");
    OutputReport(QStringLiteral("CA.rpt"), params, how);
    // Only what was shown is logged.
    if (gUseExternalViewer || gReportLoaded)
        SaveUserLog(QStringLiteral("Printed Certification of Acceptance Report : ") + caNum);
}

// --- Posted check and unposting ---------------------------------------------

void frmCAHeader::CheckPostedCA(bool& posted)
{
    // On return, true means the caller must stop and false means it may go on, either because the
    // report was not posted or because it has just been unposted or reopened. A report the list
    // does not show as posted is let through without asking the database.
    posted = false;
    const int row = gridCA->Row();
    if (gridCA->TextMatrix(row, cStatus).trimmed() != QLatin1String("3"))
        return;
    // Set before the database is asked, so a failed query, a held report or the answer No leaves
    // the caller stopped.
    posted = true;
    const QString number = gridCA->TextMatrix(row, cCANum).trimmed();
    try {
        // The database decides, since the list may be old. NotPosted lets the caller go on, Held
        // stops it, NothingLeft reopens the report without asking, and Unpostable leads to the
        // question below.
        switch (receiving::unpostState(*gConn, number)) {
        case receiving::UnpostState::NotPosted:
            posted = false;
            return;
        case receiving::UnpostState::Held:
            return;
        case receiving::UnpostState::NothingLeft: {
            db::Transaction t(*gConn);
            receiving::reopenReport(*gConn, number);
            // The function given to commit asks whether the report now has status "1", which tells
            // whether the change took hold if the connection is lost during the commit.
            t.commit([&number](db::Connection& c) { return receiving::reportInStatus(c, number, QStringLiteral("1")); });
            ui::MsgBox(QStringLiteral("Already Unposted, re-Opening Editing Form"), ui::vbExclamation, kMessage);
            posted = false;
            return;
        }
        case receiving::UnpostState::Unpostable:
            break;
        }
        if (ui::MsgBox(QStringLiteral("Do you want to unpost CA?"), ui::vbQuestion | ui::vbYesNo, caption()) != ui::vbYes)
            return;
        // Kept outside the lambda because the result is needed after it, and each attempt
        // overwrites it.
        receiving::UnpostState done = receiving::UnpostState::NotPosted;
        db::retrying(*gConn, [&] {
            db::Transaction t(*gConn);
            // The state is determined again inside the transaction, as it may have changed while
            // the question was on screen.
            done = receiving::unpostReport(*gConn, number, gEmployeeCode);
            if (done == receiving::UnpostState::Held)
                return; // rolled back: a unit was posted meanwhile
            // Logged only when this run did the unposting, not when the report turned out to be no
            // longer posted.
            if (done == receiving::UnpostState::Unpostable)
                SaveUserLog(QStringLiteral("Unposted Certification of Acceptance Report : ") + number);
            t.commit([&number](db::Connection& c) { return receiving::reportInStatus(c, number, QStringLiteral("1")); });
        });
        // A report found held during the unposting stays posted for the caller. With the other
        // results it is open by now, and posted becomes false.
        if (done == receiving::UnpostState::Held)
            return;
        posted = false;
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
}

// --- Post ------------------------------------------------------------------

void frmCAHeader::postSelected()
{
    // Posting goes through the chosen number, the posted check, the question and then one
    // transaction. Afterwards the list is reloaded whether the post succeeded, was refused or
    // failed.
    ui::MsgBox(QStringLiteral("Once CA is posted, items will be saved in Fixed Asset master file."), ui::vbInformation | ui::vbOKOnly,
               QStringLiteral("Warning"));
    const QString number = markedNumber();
    if (number.isEmpty()) {
        ui::MsgBox(QStringLiteral("No CA to post."), ui::vbExclamation, kMessage);
        Clear_Marks();
        return;
    }
    bool posted = false;
    // A posted report can be unposted here. If the user agrees, the flow goes on to the question
    // below and the report can be posted again in the same pass.
    CheckPostedCA(posted);
    if (posted) {
        ui::MsgBox(QStringLiteral("You can no longer post this CA because it was already posted."), ui::vbExclamation, kMessage);
        Clear_Marks();
        return;
    }
    if (ui::MsgBox(QStringLiteral("Do you want to post CA #: ") + number + QStringLiteral(" ?"), ui::vbQuestion | ui::vbYesNo,
                   kMessage) != ui::vbYes)
        return;
    // Carries the reason for not posting out of the lambda; empty after the try block means the
    // report was posted.
    QString refusal;
    try {
        // Lives until the end of the try block, so it is gone before the messages below appear.
        ui::Hourglass h;
        // Run again, a few times, when another workstation's post met this one.
        db::retrying(*gConn, [&] {
            // The lambda may run more than once, and a reason left from an earlier attempt would
            // stop a later one from posting.
            refusal.clear();
            db::Transaction t(*gConn);
            bool missing = false;
            // An empty status with missing still false means the report may be posted. Status "3",
            // "2" or another value becomes a refusal, and the transaction then ends without a
            // commit.
            const QString status = receiving::claimForPost(*gConn, number, &missing);
            if (missing)
                refusal = QStringLiteral("CA #: %1 no longer exists.").arg(number);
            else if (status == QLatin1String("3"))
                refusal = QStringLiteral("You can no longer post this CA because it was already posted.");
            else if (status == QLatin1String("2"))
                refusal = QStringLiteral("You can no longer post this CA because it was already cancelled.");
            else if (!status.isEmpty())
                refusal = QStringLiteral("CA #: %1 is not open for posting.").arg(number);
            if (refusal.isEmpty()) {
                receiving::postReport(*gConn, number, { gEmployeeCode, gYearlyPropertySeries });
                SaveUserLog(QStringLiteral("Posted Certification of Acceptance Report : ") + number);
                t.commit([&number](db::Connection& c) { return receiving::reportInStatus(c, number, QStringLiteral("3")); });
            }
        });
    } catch (const receiving::PostRefused& e) {
        // Handlers are tried in order, so the two specific ones stand before std::exception. The
        // lost-connection case has no advice to contact EDP, because its own message says what
        // became of the post.
        ui::showFailure(e, QStringLiteral("%1"), ui::vbOKOnly);
        ui::MsgBox(kContactEDP, ui::vbCritical, caption());
        Initialize_Grid();
        reloadOpen();
        return;
    } catch (const db::OutcomeError& e) {
        // The connection went during the commit: what became of the post.
        ui::showFailure(e);
        Initialize_Grid();
        reloadOpen();
        return;
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbOKOnly);
        ui::MsgBox(kContactEDP, ui::vbCritical, caption());
        Initialize_Grid();
        reloadOpen();
        return;
    }
    if (!refusal.isEmpty())
        ui::MsgBox(refusal, ui::vbExclamation, kMessage);
    else
        ui::MsgBox(QStringLiteral("The item(s) has been saved in the Fixed Asset Master file."), ui::vbInformation, kMessage);
    // Emptying the grid first means that a failed reload leaves a blank list instead of rows with
    // outdated statuses. The list returns to the open reports, even after a search for posted
    // ones.
    Initialize_Grid();
    reloadOpen();
}

// --- Cancel ----------------------------------------------------------------

void frmCAHeader::cancelSelected()
{
    // Cancelling follows the same steps as posting: the chosen number, the list's status, the
    // posted check, the question and a transaction. Unlike the post, it is tried once and not
    // repeated.
    ui::MsgBox(QStringLiteral("Once CA is cancelled, you can no longer process it."), ui::vbInformation | ui::vbOKOnly,
               QStringLiteral("Warning"));
    const QString number = markedNumber();
    if (number.isEmpty()) {
        ui::MsgBox(QStringLiteral("No CA to cancel."), ui::vbExclamation, kMessage);
        Clear_Marks();
        return;
    }
    bool cancelled = false;
    IsCancelledCA(cancelled);
    if (cancelled)
        return;
    bool posted = false;
    // A posted report can be unposted here, and the cancelling then goes on. If it stays posted,
    // the command ends without a further message.
    CheckPostedCA(posted);
    if (posted)
        return;
    if (ui::MsgBox(QStringLiteral("Do you want to cancel CA #: ") + number + QStringLiteral(" ?"), ui::vbQuestion | ui::vbYesNo,
                   QStringLiteral("CANCEL CA")) != ui::vbYes)
        return;
    QString status;
    try {
        db::Transaction t(*gConn);
        // An empty result means the report was cancelled. Otherwise it is the status that stood in
        // the way, for example "3" when the report was posted meanwhile; nothing is committed
        // then, and the messages below explain why.
        status = receiving::cancelReport(*gConn, number);
        if (status.isEmpty()) {
            SaveUserLog(QStringLiteral("Cancelled Certification of Acceptance Report : ") + number);
            t.commit([&number](db::Connection& c) { return receiving::reportInStatus(c, number, QStringLiteral("2")); });
        }
    } catch (const std::exception& e) {
        // A failure ends here with the list as it was; the reload below is reached when the
        // database gave an answer, whether the report was cancelled or refused.
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
        return;
    }
    if (status == QLatin1String("2"))
        ui::MsgBox(QStringLiteral("You can no longer cancel this CA because it was already cancelled."), ui::vbExclamation, kMessage);
    else if (status == QLatin1String("3"))
        ui::MsgBox(QStringLiteral("You can no longer cancel this CA because it was already posted."), ui::vbExclamation, kMessage);
    else if (!status.isEmpty())
        ui::MsgBox(QStringLiteral("CA #: %1 is not open.").arg(number), ui::vbExclamation, kMessage);
    else
        ui::MsgBox(QStringLiteral("The CA has been cancelled."), ui::vbInformation, kMessage);
    Initialize_Grid();
    reloadOpen();
}
