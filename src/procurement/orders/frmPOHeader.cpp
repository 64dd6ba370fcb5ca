/*
 * Lists purchase orders in a grid, coloured by status, and runs the tool-bar commands on the order
 * the user picked there. A tool-bar key is turned into a command number, and ExecuteCommand then
 * either opens the entry window or lets m_list do the work, using the texts and callbacks that
 * document() bundles. m_list also handles the two date filters and calls back into Load_POHeader
 * to fill the grid. The entry window is told what to do through the globals gPOAction,
 * gSelectedPONum and gSelectedPOType, which have to be set before it is shown. The grid's hidden
 * columns and m_versions are filled by the same load and read back when an order is edited.
 */
#include "procurement/orders/frmPOHeader.h"

#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/connection.h"
#include "foundation/toolbar.h"
#include "foundation/document_list.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/openers.h"
#include "lookups/ctlGrid.h"
#include "procurement/orders/frmPODetail.h"
#include "procurement/orders/order_data.h"
#include "procurement/orders/order_print.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/numbers.h"
#include "ui/named.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <optional>

using controls::FlexGrid;

namespace {

// The window checks no right of its own; the main window's menu item and
// button are offered under access code "2", and the opener asks it again.
openers::Registrar opener(QStringLiteral("frmPOHeader"), [](const QVariantMap&) { frmPOHeader::showList(); },
                          openers::accessCode(QStringLiteral("2"), QStringLiteral("Purchase Orders")));

const QString kMessage = QStringLiteral("Message");

// By position; a null key is a separator.
const QList<toolbar::Button> kButtons = { { "NEW", "New" },     {}, { "EDIT", "Edit" },       {}, { "PRINT", "Print" }, {},
                                { "CANCEL", "Cancel" }, {}, { "REFRESH", "Refresh" }, {}, { "POST", "Post" },   {},
                                { "CLOSE", "Close" } };

// Columns of the list.
enum { cMark = 0, cPONum = 1, cPODate = 2, cSupplierID = 3, cSupplier = 4, cTermsID = 5, cTerms = 6, cTotal = 7,
       cDiscount = 8, cNet = 9, cRemarks = 12, cIsVAT = 14, cIsAccredited = 15, cStatus = 20, cWarranty = 21, cIsManual = 23 };

// Any status other than these three gives an invalid QColor, which Load_POHeader tests with
// isValid(). The same three colours are written out again in the constructor's legend, so a change
// here has to be made there too.
QColor statusColour(const QString& status)
{
    if (orders::isUnposted(status))
        return QColor(0, 255, 0);
    if (status == orders::kCancelled)
        return QColor(255, 128, 0);
    if (status == orders::kPosted)
        return QColor(104, 200, 236);
    return {};
}

// A list column read as true or false; an empty value is false.
bool isTrue(const QString& v)
{
    // Trimming comes first, so " True " and "1" both count as true. "-1" is accepted because that
    // is how Visual Basic writes True as a number. Any other text, such as "2" or "yes", is false.
    const QString t = v.trimmed();
    return t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
           t == QLatin1String("-1");
}

// A null amount stays blank instead of showing as zero, and PrepareEdit later copies the text as
// it stands into the entry window.
QString money(const db::Field& f) { return f.isNull() ? QString() : ui::moneyText(f.toCurrency()); }

} // namespace

void frmPOHeader::showList()
{
    instance().showModal();
}

frmPOHeader::frmPOHeader()
{
    setObjectName(QStringLiteral("frmPOHeader"));
    workingValues(m_reloadOnActivate, m_versions);
    setCaption(QStringLiteral("PURCHASE ORDER"));

    // The callback gets the key text from kButtons, so a key renamed there must also be renamed in
    // Toolbar1_ButtonClick, or the button does nothing.
    Toolbar1 = toolbar::make(this, kButtons, [this](const QString& key) { Toolbar1_ButtonClick(key); });

    RA_NAMED(fraPOtList, QGroupBox, this)->setTitle(QStringLiteral("Request for Purchase Order"));
    RA_NAMED(gridPO, FlexGrid, fraPOtList);
    gridPO->setSelectionMode(FlexGrid::flexSelectionByRow);

    RA_NAMED(chkShowPostedPO, QCheckBox, this)->setText(QStringLiteral("Show Posted P.O.s"));
    // The group box is the parent of the date boxes and the button that follow, so it has to be
    // created before them.
    RA_NAMED(fraPostedPO, QGroupBox, this);
    RA_NAMED(dtPODate1, controls::DTPicker, fraPostedPO);
    RA_NAMED(dtPODate2, controls::DTPicker, fraPostedPO);
    RA_NAMED(cmdSearch, QPushButton, fraPostedPO)->setText(QStringLiteral("Search"));
    RA_NAMED(chkShowCancelledPO, QCheckBox, this)->setText(QStringLiteral("Show Cancelled P.O.s"));
    RA_NAMED(fraCancelledPO, QGroupBox, this);
    RA_NAMED(dtPOCDate1, controls::DTPicker, fraCancelledPO);
    RA_NAMED(dtPOCDate2, controls::DTPicker, fraCancelledPO);
    RA_NAMED(cmdCancelledSearch, QPushButton, fraCancelledPO)->setText(QStringLiteral("Search"));
    RA_NAMED(fraRequestLegend, QGroupBox, this)->setTitle(QStringLiteral("Legend"));
    // Both bundles go to layOut and to ListCommands, so the layout and the filter logic work on
    // the same widgets.
    const doclist::DateFilter posted{ chkShowPostedPO, fraPostedPO, dtPODate1, dtPODate2, cmdSearch };
    const doclist::DateFilter cancelled{ chkShowCancelledPO, fraCancelledPO, dtPOCDate1, dtPOCDate2, cmdCancelledSearch };
    doclist::layOut(this, Toolbar1, fraPOtList, gridPO, posted, cancelled, fraRequestLegend,
                    { { QColor(0, 255, 0), "Unposted" }, { QColor(255, 128, 0), "Cancelled" }, { QColor(104, 200, 236), "Posted" } });
    // m_list decides when the list is emptied or loaded, while the two callbacks keep the how in
    // this class. The button lookups, the click slots and Form_Load all use m_list without a test,
    // so it must be built here, before any of them can run.
    m_list = std::make_unique<doclist::ListCommands>(
        Toolbar1, gridPO, posted, cancelled, [this] { Initialize_Grid(); },
        [this](const QString& status, const QString& d1, const QString& d2) { Load_POHeader(status, d1, d2); });
    resize(1100, 640);

    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);
    connect(gridPO, &FlexGrid::Click, this, &frmPOHeader::gridPO_Click);
    // The signal is clicked and not toggled: Qt does not emit clicked for setChecked, so Form_Load
    // can untick both boxes without starting a load.
    connect(chkShowPostedPO, &QCheckBox::clicked, this, &frmPOHeader::chkShowPostedPO_Click);
    connect(chkShowCancelledPO, &QCheckBox::clicked, this, &frmPOHeader::chkShowCancelledPO_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmPOHeader::cmdSearch_Click);
    connect(cmdCancelledSearch, &QPushButton::clicked, this, &frmPOHeader::cmdCancelledSearch_Click);
}

// Defined here and not in the header, because the header only forward-declares ListCommands and
// unique_ptr needs the complete type to delete it.
frmPOHeader::~frmPOHeader() = default;

QAction* frmPOHeader::buttonAt(int position) const { return m_list->buttonAt(position); }

QAction* frmPOHeader::button(const QString& key) const { return m_list->button(key); }

// --- Opening and coming back -------------------------------------------------

void frmPOHeader::Form_Load()
{
    m_list->offerNoSelection();
    CenterForm(this);
    Initialize_Grid();
    m_list->clearMarks();
    chkShowPostedPO->setChecked(false);
    chkShowCancelledPO->setChecked(false);
    fraPostedPO->hide();
    fraCancelledPO->hide();
    // All four date boxes start on the date held in gServerDate, not on the local machine's clock.
    const QDate today = vb::CDate(gServerDate);
    for (controls::DTPicker* p : { dtPODate1, dtPODate2, dtPOCDate1, dtPOCDate2 })
        p->setValue(today);
    // A failed load is reported and then dropped, so the window still opens, with the grid that
    // Initialize_Grid has just prepared.
    try {
        Load_POHeader(QStringLiteral("3"), QString(), QString());
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kMessage);
    }
    // The first activation lists the unposted orders; should the window not
    // be activated (no window manager), the list is loaded all the same.
    m_reloadOnActivate = true;
    // A zero timer fires once control is back in the event loop. If an activation has already done
    // the reload, the flag is false by then and the list is not read a second time. Passing this
    // as context cancels the call should the window be destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (m_reloadOnActivate)
            Form_Activate();
    });
}

void frmPOHeader::Form_Activate()
{
    if (!m_reloadOnActivate)
        return;
    // Cleared before the reload, so an activation that arrives while the list is loading, for
    // instance after a message box closes, returns at the test above instead of starting another
    // reload.
    m_reloadOnActivate = false;
    // The click that brought the window back may already have chosen an
    // order: it stays chosen in the list read again.
    const QString chosen = m_list->marked();
    // The marked number had to be saved before this call, because Load_POHeader clears the marks
    // at its end.
    m_list->reloadOpen();
    if (chosen.isEmpty())
        return;
    // Row 0 holds the headings, so the search starts at 1. An order that has left the list in the
    // meantime is not found, and nothing is marked.
    for (int r = 1; r < gridPO->Rows(); ++r)
        if (gridPO->TextMatrix(r, 1).trimmed() == chosen) {
            // markClicked takes no row number, so the cursor is moved to the order first, as a
            // click by the user would have done.
            gridPO->setRow(r);
            m_list->markClicked(true);
            break;
        }
}

bool frmPOHeader::event(QEvent* e)
{
    // Coming back from another window of the program reloads the list; a
    // message box of the window itself does not.
    if (e->type() == QEvent::WindowDeactivate && isLoaded()) {
        // While the deactivation is being handled the next active window is not settled yet, so
        // the question is put off to the event loop. activeWindow() is null when the user went to
        // another program, and then no reload is asked for. The flag set here is used up by the
        // next Form_Activate.
        QTimer::singleShot(0, this, [this] {
            QWidget* now = QApplication::activeWindow();
            if (now && now != this && !qobject_cast<QMessageBox*>(now))
                m_reloadOnActivate = true;
        });
    }
    return ui::Form::event(e);
}

// --- The list ----------------------------------------------------------------

void frmPOHeader::Initialize_Grid()
{
    FlexGrid* g = gridPO;
    g->clearRows();
    // One heading row and one blank row, which is also how the grid looks when no order is found.
    g->setRows(2);
    g->setFormatString(QStringLiteral(" |^PO # |^PO Date |^Supplier ID |^Supplier |^ Term ID |^ Terms |^Total Amt. (Php) "
                                      "|^ Discount (Php) |^Net Cost |^BudgetClassID |^Budget Source |^Remarks |^Footer |^IsVAT "
                                      "|^IsAccredited |^ProcurementID |^Procurement |^CurrencyID |^Currency |^Warranty "
                                      "|^Delivery Terms|^Is Manual"));
    // Columns run from 0 to 23, so 24 are needed for cIsManual to have a cell. The widths below
    // hold one entry for each column.
    g->setCols(24);
    // A width of 0 hides a column but its text can still be read. The supplier ID, terms, status
    // and warranty are kept this way for the status checks and for PrepareEdit, so a column hidden
    // here is not a spare one.
    const double widths[] = { 500, 1700, 1000, 0, 3000, 0, 0, 1300, 1300, 1300, 0, 0, 2500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    for (int c = 0; c < 24; ++c)
        g->setColWidth(c, widths[c]);
    for (int c : { 1, 4, 5, 12, 17, 19 })
        g->setColAlignment(c, FlexGrid::flexAlignLeftCenter);
    g->setColAlignment(2, FlexGrid::flexAlignCenterCenter);
    for (int c : { 3, 7, 8, 9 })
        g->setColAlignment(c, FlexGrid::flexAlignRightCenter);
    g->horizontalHeader()->setFixedHeight(ui::twipsToPixelsY(400));
    g->verticalHeader()->setDefaultSectionSize(ui::twipsToPixelsY(400));
}

void frmPOHeader::Load_POHeader(const QString& Status, const QString& Date1, const QString& Date2)
{
    // Blank dates are passed when no date filter applies, as Form_Load does.
    db::Recordset rs = orders::loadList(*gConn, Status, Date1, Date2);
    if (rs.recordCount() <= 0) {
        Initialize_Grid();
        m_list->offerNoSelection();
        return;
    }
    FlexGrid* g = gridPO;
    // One row more than the orders, for the headings: 3 orders give 4 rows, with data in rows 1 to
    // 3.
    g->setRows(rs.recordCount() + 1);
    int r = 1;
    m_versions.clear();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
        const auto text = [&rs](const char* name) { return rs.field(QLatin1String(name)).text(); };
        // The key is trimmed because PrepareEdit looks the version up by the trimmed number.
        // Keeping the version from this very read ties it to the values shown in the row.
        m_versions.insert(text("PONum").trimmed(), rs.field("RowVersion").toLongLong());
        g->setTextMatrix(r, 1, text("PONum"));
        g->setTextMatrix(r, 2, text("PODate"));
        g->setTextMatrix(r, 3, text("supplierID"));
        g->setTextMatrix(r, 4, text("supplierName"));
        g->setTextMatrix(r, 5, text("termsid"));
        g->setTextMatrix(r, 6, text("Terms"));
        g->setTextMatrix(r, 7, money(rs.field("totalCost")));
        g->setTextMatrix(r, 8, money(rs.field("Discount")));
        g->setTextMatrix(r, 9, money(rs.field("NetCost")));
        g->setTextMatrix(r, 10, QString());
        g->setTextMatrix(r, 11, QString());
        g->setTextMatrix(r, 12, text("Remarks"));
        g->setTextMatrix(r, 13, text("Footer"));
        g->setTextMatrix(r, 14, text("IsVAT"));
        g->setTextMatrix(r, 15, text("IsAccredited"));
        g->setTextMatrix(r, 16, text("procurementid"));
        g->setTextMatrix(r, 17, text("Procurement"));
        g->setTextMatrix(r, 18, text("CurrencyID"));
        // An order with no currency, or with currency "0", is listed as Philippine Peso without
        // looking at the Currency field. Any other ID shows the name the query returned.
        const QString currency = text("CurrencyID").trimmed();
        g->setTextMatrix(r, 19, currency.isEmpty() || currency == QLatin1String("0") ? QStringLiteral("Philippine Peso")
                                                                                      : text("Currency"));
        g->setTextMatrix(r, 20, text("postatus"));
        g->setTextMatrix(r, 21, text("Warranty"));
        g->setTextMatrix(r, 22, text("DeliveryTerms"));
        g->setTextMatrix(r, 23, text("isManual"));
        g->setRow(r);
    }
    // Colouring is a second pass over the filled rows. The one-argument setCellBackColor acts on
    // the current cell, so row and column are set first, and only the marker column is coloured.
    for (int row = 1; row < g->Rows(); ++row) {
        const QColor c = statusColour(g->TextMatrix(row, cStatus));
        g->setRow(row);
        g->setCol(0);
        // A status without a colour still writes an empty QColor, which overwrites a colour that
        // an earlier load put in this row.
        g->setCellBackColor(c.isValid() ? c : QColor());
    }
    // Every load clears the markers: a command acts only on a row the user
    // marked in the list as it stands.
    m_list->clearMarks();
}

// These slots hold no logic of their own: m_list was given the grid, the filter widgets and the
// load callback in the constructor.
void frmPOHeader::gridPO_Click() { m_list->markClicked(true); }
void frmPOHeader::chkShowPostedPO_Click() { m_list->postedTicked(); }
void frmPOHeader::chkShowCancelledPO_Click() { m_list->cancelledTicked(); }
void frmPOHeader::cmdSearch_Click() { m_list->searchPosted(); }
void frmPOHeader::cmdCancelledSearch_Click() { m_list->searchCancelled(); }

// --- Commands ------------------------------------------------------------------

void frmPOHeader::Toolbar1_ButtonClick(const QString& key)
{
    // The position in this list is the case number in ExecuteCommand: "PRINT" is 2 and "CANCEL" is
    // 4. It differs from the order of the buttons on the tool bar, so the two lists must not be
    // matched up by position.
    static const QStringList commands = { QStringLiteral("NEW"),    QStringLiteral("EDIT"),    QStringLiteral("PRINT"),
                                          QStringLiteral("POST"),   QStringLiteral("CANCEL"),  QStringLiteral("REFRESH") };
    if (key == QLatin1String("CLOSE")) {
        Unload();
        return;
    }
    // An unknown key gives -1 and is ignored.
    const int command = int(commands.indexOf(key));
    if (command >= 0)
        ExecuteCommand(command);
}

// Reads the status in the grid, not in the database, so the answer is as old as the last load.
bool frmPOHeader::IsCancelledPO() const { return gridPO->TextMatrix(gridPO->Row(), cStatus) == orders::kCancelled; }

// More than a test: for a posted order with no receiving report it offers to unpost, and it
// changes the database if the user agrees. True means the order remains posted and the command
// must stop; false means the command may go on.
bool frmPOHeader::IsPostedPO()
{
    const int r = gridPO->Row();
    if (gridPO->TextMatrix(r, cStatus) != orders::kPosted)
        return false;
    const QString number = gridPO->TextMatrix(r, cPONum).trimmed();
    // One receiving report is enough to keep the order posted, and the question is then not asked.
    if (orders::receivingReportCount(*gConn, number) != 0)
        return true;
    if (ui::MsgBox(QStringLiteral("PO not yet received. Do you want to unpost PO?"), ui::vbQuestion | ui::vbYesNo, caption()) !=
        ui::vbYes)
        return true;
    QString now;
    {
        // The transaction has its own block, so it is finished before the result is judged. The
        // check given to commit holds only if unpost returned the unposted status and the order
        // also reads back as unposted. An exception leaves this method and is shown by
        // ExecuteCommand.
        db::Transaction t(*gConn);
        now = orders::unpost(*gConn, number);
        t.commit([&](db::Connection& c) {
            return now == orders::kUnposted && orders::inStatus(c, number, orders::kUnposted);
        });
    }
    // A receiving report saved meanwhile keeps the order posted.
    return now == orders::kPosted;
}

doclist::Document frmPOHeader::document()
{
    doclist::Document d;
    d.document = d.noun = QStringLiteral("PO");
    d.postWarning = QStringLiteral("Once PO is posted, it will be forwarded in the list of Receiving Orders.");
    d.cancelWarning = QStringLiteral("Once PO is cancelled, you can no longer process it.");
    d.posted = QStringLiteral("PO has been posted in the list of Receiving Orders.");
    d.cancelledDone = QStringLiteral("The PO has been cancelled.");
    d.logName = QStringLiteral("Purchase Order");
    d.cancelledStatus = orders::kCancelled;
    // These callbacks look at the grid's current row when they are called, not when the bundle is
    // built. Calling isPosted can ask the user and unpost the order, so it should not be called
    // merely to look.
    d.isCancelled = [this] { return IsCancelledPO(); };
    d.isPosted = [this] { return IsPostedPO(); };
    // One callback serves both commands: true posts the order, false cancels it. The same flag
    // makes changed, below, ask the database for the posted or the cancelled status.
    d.change = [](bool post, const QString& number) {
        return post ? orders::post(*gConn, number) : orders::cancel(*gConn, number);
    };
    d.isOpen = [](const QString& status) { return orders::isUnposted(status); };
    d.changed = [](bool post, const QString& number) {
        return orders::inStatus(*gConn, number, post ? orders::kPosted : orders::kCancelled);
    };
    return d;
}

void frmPOHeader::ExecuteCommand(int command)
{
    // One handler covers every command. An exception skips the rest of the case, including its
    // reload, so the list stays as it was.
    try {
        switch (command) {
        case 0: { // New
            // Set before the entry window loads, so that whatever runs during the load already
            // finds the new action.
            gPOAction = QStringLiteral("ADD");
            frmPODetail& d = frmPODetail::instance();
            d.ensureLoaded();
            // Unticked after ensureLoaded, so the load cannot overwrite it, and before the window
            // is shown.
            d.chkIsManualPO->setChecked(false);
            d.showModal();
            // showModal returns when the entry window closes, so the list is read again with
            // whatever was saved there.
            m_list->reloadOpen();
            break;
        }
        case 1: // Edit
            gPOAction = QStringLiteral("EDIT");
            // PrepareEdit uses this global to ask for the order's type, so it must be set first.
            gSelectedPONum = gridPO->TextMatrix(gridPO->Row(), cPONum).trimmed();
            // The order matters: a cancelled or posted order is refused before PrepareEdit touches
            // the entry window. Either refusal returns without a reload, so the user's mark is
            // left as it is.
            if (m_list->refusedAsDone(QStringLiteral("edit"), document()) || !PrepareEdit())
                return;
            gPOAction = QStringLiteral("EDIT");
            m_list->clearMarks();
            frmPODetail::instance().showModal();
            m_list->reloadOpen();
            break;
        case 2:
            m_list->print(document(), [this](const QString& number) { PrintPO(number); },
                          QStringLiteral("Printed Purchase Order : "));
            break;
        case 3:
        case 4:
            // Command 3 passes true and posts; command 4 passes false and cancels.
            m_list->postOrCancel(command == 3, document());
            break;
        case 5:
            m_list->refresh();
            break;
        case 6:
            Unload();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kMessage);
    }
}

bool frmPOHeader::PrepareEdit()
{
    const int r = gridPO->Row();
    // The cursor alone is not enough to edit: the user must have marked an order, as the grid can
    // have a current row that nobody chose.
    if (m_list->marked().isEmpty()) {
        ui::MsgBox(QStringLiteral("No PO to edit."), ui::vbExclamation, kMessage);
        return false;
    }
    gSelectedPOType = orders::orderType(*gConn, gSelectedPONum);
    frmPODetail& d = frmPODetail::instance();
    // This flag and the version are set before ensureLoaded, so they are in place when the
    // window's Load runs. The version is the one read with the listed values, not a fresh one; a
    // number missing from m_versions would give 0.
    d.IsManualPO = isTrue(gridPO->TextMatrix(r, cIsManual));
    d.LoadedVersion = m_versions.value(gridPO->TextMatrix(r, cPONum).trimmed());
    // Touching the first box loads the entry window, whose Load reads the
    // order's lines; the boxes filled here keep the list's values.
    d.ensureLoaded();
    const auto col = [this, r](int c) { return gridPO->TextMatrix(r, c); };
    d.txtPONum->setText(col(cPONum));
    d.dtPODate->setValue(vb::MdyDate(col(cPODate)));
    d.txtSupplierID->setText(col(cSupplierID));
    d.txtSupplier->setText(col(cSupplier));
    // Name and ID travel in one string with kTermBlanks between them: terms "30 days" with ID "4"
    // become "30 days", the blanks, then "4".
    d.setTermText(col(cTerms) + orders::kTermBlanks + col(cTermsID));
    d.chkAccreditedSupplier->setChecked(isTrue(col(cIsAccredited)));
    d.chkWithVAT->setChecked(isTrue(col(cIsVAT)));
    d.txtTotalCost->setText(col(cTotal));
    d.txtDiscount->setText(col(cDiscount));
    d.txtNetCost->setText(col(cNet));
    d.txtRemark->setPlainText(col(cRemarks));
    d.txtWarranty->setPlainText(col(cWarranty));
    // The type is held as text, and Val turns it into a number, giving 0 when the text does not
    // start with one.
    d.SetPOType(std::int16_t(vb::Val(gSelectedPOType)));
    return true;
}

void frmPOHeader::PrintPO(const QString& number) { orders::PrintPurchaseOrder(number); }

QString frmPOHeader::GetRIVDate(const QString& rivNum) { return orders::requisitionDate(*gConn, rivNum); }
