/*
 * Enters a new purchase requisition or edits a stored one, as `action` ("ADD" or "EDIT") says.
 * Form_Load fills the header, and for an edit the lines; items pass from the entry boxes into the
 * grid, and SaveRequisition writes header and grid rows in one transaction. An edit is saved only
 * over the version recorded in m_loadedVersion at loading. gRequestControlNum links a new
 * requisition to a department request and is cleared when the window unloads. m_closeAsked lets a
 * successful save close the window without the question about pending lines.
 */
#include "procurement/requisitions/frmRIVDetail.h"

#include "foundation/column_limits.h"

#include "controls/dtpicker.h"
#include "controls/gridentry.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/retry.h"
#include "foundation/clsAssetManager.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/pick_into.h"
#include "procurement/requisitions/frmRIVHeader.h"
#include "procurement/requisitions/requisition_check.h"
#include "procurement/requisitions/requisition_data.h"
#include "procurement/requisitions/requisition_text.h"
#include "procurement/requisitions/requisition_window.h"
#include "server/document_version.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/sendkeys.h"
#include "ui/numbers.h"
#include "ui/vb.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using controls::GridEntry;

namespace {

// Built at program start, this makes the window available by name. The callback hands over the two
// values Form_Load branches on; an argument that is absent leaves its member as it was, so a
// caller that wants an edit has to pass both "action" and "PRSNum".
openers::Registrar opener(QStringLiteral("frmRIVDetail"), [](const QVariantMap& args) {
    openers::showForm<frmRIVDetail>(args, true, [&args](frmRIVDetail& f) {
        if (args.contains(QStringLiteral("action")))
            f.action = args.value(QStringLiteral("action")).toString();
        if (args.contains(QStringLiteral("PRSNum")))
            f.PRSNum = args.value(QStringLiteral("PRSNum")).toString();
    });
});

const QString kTitle = QStringLiteral("Message");

// Grid columns the save reads.
enum { cItemID = 1, cItem = 2, cSpec = 3, cQty = 4, cCost = 5, cUomID = 9 };

// An amount as the grid and the boxes show it: two decimals, digit grouping.
QString amountText(db::Currency v) { return ui::moneyText(v); }


// Both dates of a new requisition start from gServerDate, while dtRequiredDate_Change compares
// with this computer's own clock.
QDate logonDate() { return vb::CDate(gServerDate); }

// textEdited is sent for the user's typing but not for setText, so the correction below does not
// call itself. For the same reason text set by the program is not converted here.
void upperCaseAsTyped(QLineEdit* box)
{
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        const QString up = t.toUpper();
        if (up != t) {
            // setText moves the cursor to the end, so its place is kept and put back. Typing x
            // between A and C gives "AxC" with the cursor at 2; the box then reads "AXC" and the
            // cursor is still at 2.
            const int pos = box->cursorPosition();
            box->setText(up);
            box->setCursorPosition(pos);
        }
    });
}

} // namespace

frmRIVDetail::frmRIVDetail()
{
    setObjectName(QStringLiteral("frmRIVDetail"));
    workingValues(m_closeAsked, m_loadedVersion, m_stampUser, m_stampDate);
    setCaption(QStringLiteral("PURCHASE REQUISITION"));

    auto* fraHeader = new QGroupBox(QStringLiteral("Purchase Requisition Details"), this);
    RA_NAMED(txtRIVNum, QLineEdit, fraHeader);
    RA_NAMED(dtRIVDate, controls::DTPicker, fraHeader);
    RA_NAMED(dtRequiredDate, controls::DTPicker, fraHeader);
    RA_NAMED(txtRequisitionerID, QLineEdit, fraHeader);
    RA_NAMED(cmdRequisitioner, QPushButton, fraHeader)->setText(QStringLiteral("..."));
    RA_NAMED(txtRequisitioner, QLineEdit, fraHeader)->setReadOnly(true);
    // The name boxes only show what a look-up found. The code boxes beside them hold what is
    // saved.
    txtRequisitioner->setEnabled(false);
    RA_NAMED(txtDepartmentID, QLineEdit, fraHeader);
    RA_NAMED(cmdDepartment, QPushButton, fraHeader)->setText(QStringLiteral("..."));
    RA_NAMED(txtDepartment, QLineEdit, fraHeader)->setReadOnly(true);
    txtDepartment->setEnabled(false);
    RA_NAMED(txtPurpose, QPlainTextEdit, fraHeader)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the box for the next field instead of putting a tab character into the text.
    txtPurpose->setTabChangesFocus(true);
    txtPurpose->setMaximumHeight(70);
    RA_NAMED(Label20, QLabel, fraHeader)->setText(QStringLiteral("Posting Remarks:"));
    RA_NAMED(txtPostingRemarks, QLineEdit, fraHeader);
    RA_NAMED(chkRush, QCheckBox, fraHeader)->setText(QStringLiteral("Rush?"));
    RA_NAMED(lblTotalCost, QLabel, this)->setText(QStringLiteral("Total Cost:"));
    RA_NAMED(txtTotalCost, QLineEdit, this)->setAlignment(Qt::AlignRight);
    txtTotalCost->setReadOnly(true);
    // Hidden fields still carry data: LoadRequisitionHeader fills the remarks and the rush mark,
    // and SaveRequisition writes them back, so an edit does not lose them while they are out of
    // sight.
    Label20->hide();
    txtPostingRemarks->hide();
    chkRush->hide();
    lblTotalCost->hide();
    txtTotalCost->hide();

    auto* fraEntry = new QGroupBox(QStringLiteral("Item Entry"), this);
    RA_NAMED(txtItem, QLineEdit, fraEntry);
    RA_NAMED(cmdItem, QPushButton, fraEntry)->setText(QStringLiteral("Search Master File"));
    cmdItem->setToolTip(QStringLiteral("Search from Master Build File"));
    RA_NAMED(txtItemID, QLineEdit, fraEntry)->hide();
    RA_NAMED(txtSpecification, QPlainTextEdit, fraEntry)->setReadOnly(true);
    txtSpecification->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSpecification->setTabChangesFocus(true);
    txtSpecification->setMaximumHeight(60);
    RA_NAMED(txtQuantity, QLineEdit, fraEntry)->setAlignment(Qt::AlignRight);
    RA_NAMED(txtUnitCost, QLineEdit, fraEntry)->setAlignment(Qt::AlignRight);
    RA_NAMED(txtUOM, QLineEdit, fraEntry)->setReadOnly(true);
    limitToColumns({ { txtItem, "tbFARIVDetail", "Item" } });
    txtUOM->setEnabled(false);
    RA_NAMED(txtUOMID, QLineEdit, fraEntry)->hide();
    RA_NAMED(cmdUOM, QPushButton, fraEntry)->setText(QStringLiteral("..."));
    cmdUOM->hide();
    RA_NAMED(txtRIVSequence, QLineEdit, fraEntry)->hide();
    RA_NAMED(txtIsEdited, QLineEdit, fraEntry)->hide();
    RA_NAMED(Label5, QLabel, fraEntry)->setText(QStringLiteral("(With Item Buildfile)"));
    Label5->hide();
    RA_NAMED(cmdAdd, QPushButton, fraEntry)->setText(QStringLiteral("&ADD TO GRID"));

    auto* fraGrid = new QGroupBox(QStringLiteral("Items Grid"), this);
    RA_NAMED(gridRIV, GridEntry, fraGrid);
    RA_NAMED(cmdRemove, QPushButton, fraGrid)->setText(QStringLiteral("&Remove Item"));
    auto* hint = new QLabel(QStringLiteral("To edit request, double-click the item from the Items List."), fraGrid);

    RA_NAMED(cmdSave, QPushButton, this)->setText(QStringLiteral("&Save"));
    RA_NAMED(cmdReset, QPushButton, this)->setText(QStringLiteral("&Reset"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("&Close"));
    // In a dialog, a push button with auto-default on can be clicked by Enter. It is switched off
    // because eventFilter gives Enter a meaning of its own in each entry box.
    for (QPushButton* b : { cmdSave, cmdReset, cmdClose, cmdAdd, cmdRemove, cmdItem, cmdRequisitioner, cmdDepartment, cmdUOM })
        b->setAutoDefault(false);

    // Layout.
    auto* h = new QGridLayout(fraHeader);
    h->addWidget(new QLabel(QStringLiteral("P.R.S. Number:")), 0, 0);
    h->addWidget(txtRIVNum, 0, 1);
    h->addWidget(new QLabel(QStringLiteral("P.R.S. Date:")), 0, 2);
    h->addWidget(dtRIVDate, 0, 3);
    h->addWidget(new QLabel(QStringLiteral("Date Required: ")), 0, 4);
    h->addWidget(dtRequiredDate, 0, 5);
    requisitions::layRequisitionerRows(h, 1, txtRequisitionerID, cmdRequisitioner, txtRequisitioner, txtDepartmentID, cmdDepartment,
                                       txtDepartment, 3);
    h->addWidget(new QLabel(QStringLiteral("Purpose/Reason:")), 3, 0);
    h->addWidget(txtPurpose, 3, 1, 1, 5);
    h->addWidget(Label20, 4, 0);
    h->addWidget(txtPostingRemarks, 4, 1, 1, 4);
    h->addWidget(chkRush, 4, 5);

    auto* e = new QGridLayout(fraEntry);
    e->addWidget(new QLabel(QStringLiteral("Item Name:")), 0, 0);
    e->addWidget(txtItem, 0, 1, 1, 3);
    e->addWidget(cmdItem, 0, 4);
    e->addWidget(Label5, 0, 5);
    e->addWidget(new QLabel(QStringLiteral("Specification:")), 1, 0);
    e->addWidget(txtSpecification, 1, 1, 1, 5);
    e->addWidget(new QLabel(QStringLiteral("Quantity:")), 2, 0);
    e->addWidget(txtQuantity, 2, 1);
    e->addWidget(new QLabel(QStringLiteral("Unit Cost:")), 2, 2);
    e->addWidget(txtUnitCost, 2, 3);
    e->addWidget(new QLabel(QStringLiteral("UOM:")), 2, 4);
    e->addWidget(txtUOM, 2, 5);
    e->addWidget(cmdAdd, 3, 5);

    auto* g = new QVBoxLayout(fraGrid);
    g->addWidget(gridRIV, 1);
    auto* gb = new QHBoxLayout;
    gb->addWidget(hint);
    gb->addStretch();
    gb->addWidget(lblTotalCost);
    gb->addWidget(txtTotalCost);
    gb->addWidget(cmdRemove);
    g->addLayout(gb);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdReset);
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraHeader);
    layout->addWidget(fraEntry);
    layout->addWidget(fraGrid, 1);
    layout->addLayout(buttons);
    resize(1000, 720);

    // Tab order: the entry first, then the buttons, then the header, the grid last.
    QWidget* order[] = { txtItem, cmdItem, txtQuantity, txtUnitCost, cmdAdd, cmdSave, cmdReset, cmdClose,
                         txtSpecification, cmdRemove, txtRequisitionerID, cmdRequisitioner, dtRIVDate->dateEdit(),
                         txtDepartmentID, cmdDepartment, dtRequiredDate->dateEdit(), txtPurpose, txtPostingRemarks,
                         gridRIV };
    // Each call links one widget to the next, so the pairs must be set in sequence: 19 widgets
    // take 18 calls. The test on i + 1 stops before reading past the last entry.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    ui::EntryBehaviour::install(this, ui::EntryBehaviour::Highlight | ui::EntryBehaviour::ApostropheToBacktick);
    // The date pickers are watched through their inner editors, since eventFilter compares the
    // sender with dateEdit(). A box that is to react to Enter needs an entry here as well as a
    // branch there.
    for (QObject* o : std::initializer_list<QObject*> { dtRIVDate->dateEdit(), dtRequiredDate->dateEdit(), txtRequisitionerID,
                                                        txtDepartmentID, txtPostingRemarks, txtItem, txtItemID,
                                                        txtSpecification, txtQuantity, txtUnitCost })
        o->installEventFilter(this);
    upperCaseAsTyped(txtRequisitionerID);
    upperCaseAsTyped(txtDepartmentID);
    upperCaseAsTyped(txtItem);
    // A changed code no longer matches the name beside it, so the name goes at the first
    // keystroke. Codes set by the program do not send textEdited and leave the name alone.
    connect(txtRequisitionerID, &QLineEdit::textEdited, txtRequisitioner, &QLineEdit::clear);

    connect(cmdSave, &QPushButton::clicked, this, &frmRIVDetail::cmdSave_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmRIVDetail::cmdReset_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmRIVDetail::cmdClose_Click);
    connect(cmdRequisitioner, &QPushButton::clicked, this, &frmRIVDetail::cmdRequisitioner_Click);
    connect(cmdDepartment, &QPushButton::clicked, this, &frmRIVDetail::cmdDepartment_Click);
    connect(cmdItem, &QPushButton::clicked, this, &frmRIVDetail::cmdItem_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmRIVDetail::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmRIVDetail::cmdRemove_Click);
    connect(cmdUOM, &QPushButton::clicked, this, &frmRIVDetail::cmdUOM_Click);
    connect(gridRIV, &GridEntry::DblClick, this, &frmRIVDetail::gridRIV_DblClick);
    connect(dtRequiredDate, &controls::DTPicker::Change, this, &frmRIVDetail::dtRequiredDate_Change);
}

// Keeps a chosen required date from lying in the past: picking yesterday puts today in the box.
// Should setting the value raise Change again, the second call finds a date equal to today and
// stops.
void frmRIVDetail::dtRequiredDate_Change()
{
    const QDate today = QDate::currentDate();
    if (dtRequiredDate->Value() < today)
        dtRequiredDate->setValue(today);
}

// --- Opening ---------------------------------------------------------------

void frmRIVDetail::Form_Load()
{
    m_closeAsked = false;
    CenterForm(this);
    Initialize_Grid();
    // The number is never typed. It is drawn during the save of a new requisition, or comes from
    // PRSNum for an edit.
    txtRIVNum->setEnabled(false);
    if (action == QLatin1String("ADD")) {
        dtRIVDate->setValue(logonDate());
        dtRequiredDate->setValue(logonDate());
        // Has to come before the requisitioner is filled in, because it empties those boxes too.
        ClearFields();
        cmdSave->setEnabled(false);
        txtRIVNum->setText(QStringLiteral("NEW"));
        // A new requisition starts with the logged-on employee as requisitioner; the name and
        // department are then looked up from that code. If a look-up fails, the error is shown and
        // the window stays usable with the code in place.
        txtRequisitionerID->setText(gEmployeeCode);
        try {
            clsAssetManager am;
            if (am.SearchEmp_byEmp(gEmployeeCode))
                txtRequisitioner->setText(am.Description);
            const QString requisitioner = txtRequisitionerID->text().trimmed();
            picklist::pickInto(txtDepartmentID, txtDepartment, [&](clsAssetManager& d) { return d.SearchDept_byEmp(requisitioner); });
        } catch (const std::exception& e) {
            ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        }
    } else if (action == QLatin1String("EDIT")) {
        cmdSave->setEnabled(true);
        txtRIVNum->setText(PRSNum.trimmed());
        try {
            LoadRequisitionHeader(PRSNum.trimmed());
            LoadRequisitionLines(PRSNum.trimmed());
        } catch (const std::exception& e) {
            ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        }
        // Stands after the catch, so the total is shown for whatever was loaded, even when loading
        // stopped with an error.
        showTotal();
    }
    txtItem->setFocus();
}

void frmRIVDetail::LoadRequisitionHeader(const QString& number)
{
    // Reset before the query, so a requisition that is not found leaves 0 here and not the version
    // of one loaded earlier.
    m_loadedVersion = 0;
    const auto l = requisitions::loadHeader(*gConn, number);
    if (!l)
        return;
    m_loadedVersion = l->version;
    if (l->header.date.isValid())
        dtRIVDate->setValue(l->header.date);
    // A stored requisition keeps the date it was saved with, past or not:
    // the rule below is for dates being chosen, not for the record.
    if (l->header.requiredDate.isValid()) {
        // Holds back the picker's Change signal, which would run dtRequiredDate_Change and move an
        // old date to today. The block ends with this if, so the user's later choices are checked
        // again.
        const QSignalBlocker block(dtRequiredDate);
        dtRequiredDate->setValue(l->header.requiredDate);
    }
    txtRequisitionerID->setText(l->header.requisitionerId);
    txtRequisitioner->setText(l->requisitionerName);
    txtDepartmentID->setText(l->header.departmentId);
    txtDepartment->setText(l->departmentName);
    txtPurpose->setPlainText(l->header.purpose);
    chkRush->setChecked(l->header.rush);
    txtPostingRemarks->setText(l->header.postingRemarks);
}

// Empties the header and entry boxes but leaves the grid, the number, `action` and m_loadedVersion
// as they are. After Reset in an edit, a save therefore still goes to the same requisition.
void frmRIVDetail::ClearFields()
{
    txtRequisitionerID->clear();
    txtRequisitioner->clear();
    txtDepartmentID->clear();
    txtDepartment->clear();
    txtPurpose->clear();
    txtItem->clear();
    txtItemID->clear();
    txtSpecification->clear();
    txtUOM->clear();
    txtUOMID->clear();
    txtRIVSequence->clear();
    txtIsEdited->clear();
    // The same resting values that leaving an empty box gives. IsEntryClear counts a quantity of
    // "0" as nothing entered.
    txtQuantity->setText(QStringLiteral("0"));
    txtUnitCost->setText(QStringLiteral("0.00"));
    chkRush->setChecked(false);
    dtRIVDate->setValue(logonDate());
    dtRequiredDate->setValue(logonDate());
    Label5->hide();
}

// --- Closing ---------------------------------------------------------------

bool frmRIVDetail::Form_QueryUnload()
{
    // Set by a successful save, when the grid still holds the saved lines and the question below
    // would be pointless.
    if (m_closeAsked)
        return true;
    // Work is pending when the first grid row has an item or an item name stands in the entry box.
    // Header changes alone do not raise the question.
    const bool pending = !gridRIV->TextMatrix(1, cItem).trimmed().isEmpty() || !txtItem->text().trimmed().isEmpty();
    if (!pending)
        return true;
    if (ui::MsgBox(QStringLiteral("There is a pending request. Do you want to close it now?"),
                   ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbYes)
        return true;
    cmdAdd->setFocus();
    return false;
}

void frmRIVDetail::Form_Unload()
{
    // Form_Load clears this too; either way the next closing asks again.
    m_closeAsked = false;
    // A requisition raised from a department request takes it only once:
    // whatever the outcome, the next requisition starts without it.
    gRequestControlNum.clear();
}

void frmRIVDetail::cmdClose_Click() { Unload(); }

void frmRIVDetail::cmdReset_Click()
{
    Initialize_Grid();
    ClearFields();
    dtRequiredDate->dateEdit()->setFocus();
}

// --- Save ------------------------------------------------------------------

void frmRIVDetail::cmdSave_Click()
{
    // Nothing is saved or checked unless the user confirms.
    if (!requisitions::confirmSave(cmdSave))
        return;
    SaveRequisition();
    gRIVCheckFlag = QStringLiteral("1");
    // The main window's pending-requisition check, while the main window is open.
    requisitions::runRequisitionCheck();
}

// For a new requisition the number is drawn before this is called, so the number test then looks
// at the drawn number and not at "NEW".
bool frmRIVDetail::IsHeaderComplete() const
{
    return !txtRequisitionerID->text().trimmed().isEmpty() && !txtRIVNum->text().trimmed().isEmpty() &&
           !txtDepartmentID->text().trimmed().isEmpty();
}

// Tells whether the entry boxes hold something not yet added to the grid. An empty item with
// quantity "0" is clear; an empty item with quantity "5" is not, and the save is turned down. The
// unit cost is not looked at.
bool frmRIVDetail::IsEntryClear() const
{
    // The quantity box's own "0" (as the window starts, and after leaving it
    // empty) is no pending line: a requisition prepared from a department
    // request saves as it is shown.
    return txtItem->text().trimmed().isEmpty() && ui::shownNumber(txtQuantity->text()) == db::Currency();
}

void frmRIVDetail::DeleteRequisitionLines(const QString& number) { requisitions::deleteLines(*gConn, number); }

// Checks the total first, then does all database work in one transaction that may be run again,
// and shows its messages only after that has ended. Results leave the transaction through
// `refusal` and `invalid`: both unset means saved. Any other `action` than "ADD" or "EDIT" does
// nothing.
void frmRIVDetail::SaveRequisition()
{
    const bool isNew = action == QLatin1String("ADD");
    if (!isNew && action != QLatin1String("EDIT"))
        return;
    // The total is checked against what the header stores before anything
    // is saved (lines prepared from a department request come in unchecked).
    try {
        // Half-even rounding sends an exact half to the even digit: 0.125 becomes 0.12 and 0.135
        // becomes 0.14. A total turned down here ends the save before a number is drawn.
        const db::Currency total = ComputeTotal().roundedHalfEven(2);
        if (const QString refused = ui::refusalText(total.toPlainString(), QStringLiteral("Total Cost"), requisitions::unitCostRule());
            !refused.isEmpty()) {
            ui::MsgBox(refused, ui::vbExclamation, kTitle);
            return;
        }
    } catch (const db::AmountOverflow& e) {
        // A sum too large for the amount type is told to the user like any other refused total,
        // and nothing is saved.
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbExclamation, kTitle);
        return;
    }

    QString refusal;
    bool invalid = false;
    QString number;
    try {
        // Run again, a few times, when another workstation's save met this one.
        db::retrying(*gConn, [&] {
            // Each run starts afresh. A refusal left over from an earlier run would otherwise be
            // reported although the later run had saved.
            refusal.clear();
            invalid = false;
            bool claimed = false;
            db::Transaction t(*gConn);
            // Locks are taken inside the transaction and before the number is drawn or the status
            // is read, so those steps work under them.
            requisitions::lockForSave(*gConn, isNew, txtRIVNum->text().trimmed());
            clsAssetManager am;
            if (isNew) {
                // The number is drawn first and stays used even when the entry is refused.
                txtRIVNum->setText(am.NewDocumentNumber(QStringLiteral("REQUEST")));
            }
            number = txtRIVNum->text().trimmed();
            // Rows() counts the heading, so fewer than 3 means at most one row below it, which is
            // taken as no details. With 3 rows the loop further down visits rows 1 and 2 and skips
            // those without an item.
            if (!IsHeaderComplete() || !IsEntryClear() || gridRIV->Rows() < 3) {
                invalid = true;
                // Committed and not rolled back, so that the drawn number stays used. No header or
                // line has been written at this point.
                t.commit();
            } else {
                if (!isNew) {
                    // Read again here because another workstation may have posted or cancelled the
                    // requisition since this window loaded it.
                    const std::optional<QString> status = requisitions::lockStatus(*gConn, number);
                    if (!status)
                        throw db::DbError(QStringLiteral("Purchase requisition %1 does not exist.").arg(number));
                    if (*status == requisitions::kCancelled)
                        refusal = QStringLiteral("You can no longer edit this request because it was already cancelled.");
                    else if (*status == requisitions::kPosted)
                        refusal = QStringLiteral("You can no longer edit this request because it was already posted.");
                }
                // Only over the version this window loaded.
                if (refusal.isEmpty() && !isNew) {
                    try {
                        // Comes before any header or line is written. If the stored version is no
                        // longer the one loaded, the exception becomes a refusal and the other
                        // user's changes stay.
                        docversion::claim(*gConn, docversion::kRequisition, number, m_loadedVersion);
                        claimed = true;
                    } catch (const docversion::ChangedElsewhere& changed) {
                        refusal = ui::failureText(changed);
                    }
                }
                if (refusal.isEmpty()) {
                    requisitions::Header h;
                    h.number = number;
                    h.date = dtRIVDate->Value();
                    h.requiredDate = dtRequiredDate->Value();
                    h.total = ui::shownNumber(txtTotalCost->text()).rounded(2);
                    h.requisitionerId = txtRequisitionerID->text().trimmed();
                    h.departmentId = txtDepartmentID->text().trimmed();
                    h.purpose = txtPurpose->toPlainText().trimmed();
                    h.userId = gEmployeeCode;
                    h.rush = chkRush->isChecked();
                    h.postingRemarks = txtPostingRemarks->text();
                    requisitions::saveHeader(*gConn, h, isNew);
                    // An edit replaces its lines as a whole: the stored ones are deleted and the
                    // grid's rows written anew, so removed and changed rows need no tracking. Both
                    // happen in the same transaction, so a rollback brings the old lines back.
                    if (!isNew)
                        DeleteRequisitionLines(number);
                    for (int r = 1; r <= gridRIV->Rows() - 1; ++r) {
                        // Blank rows are passed over before a sequence is taken, so they use up
                        // none.
                        if (gridRIV->TextMatrix(r, cItem).trimmed().isEmpty())
                            continue;
                        requisitions::Line l;
                        l.item = TrimTrailingNewLines(gridRIV->TextMatrix(r, cItem));
                        l.specification = isNew ? TrimTrailingNewLines(gridRIV->TextMatrix(r, cSpec))
                                                : gridRIV->TextMatrix(r, cSpec).trimmed();
                        l.uomId = gridRIV->TextMatrix(r, cUomID);
                        l.quantity = ui::shownNumber(gridRIV->TextMatrix(r, cQty));
                        l.unitCost = ui::shownNumber(gridRIV->TextMatrix(r, cCost));
                        l.itemId = TrimTrailingNewLines(gridRIV->TextMatrix(r, cItemID));
                        // Each written line takes its sequence first and then moves the counter
                        // on. Rewritten lines of an edit get new sequences as well.
                        const QString sequence = am.GetAuto_RIVSequence();
                        requisitions::advanceLineCounter(*gConn);
                        requisitions::saveLine(*gConn, number, sequence, l);
                    }
                    // Only a new requisition can come from a department request. This must happen
                    // before Unload below, since Form_Unload clears gRequestControlNum.
                    if (isNew)
                        requisitions::markDepartmentRequest(*gConn, gRequestControlNum.trimmed());
                    SaveUserLog((isNew ? QStringLiteral("Saved Purchase Requisition : ")
                                       : QStringLiteral("Edited Purchase Requisition : ")) +
                                number);
                    // A commit that lost its answer asks whether the request is saved.
                    t.commit([&](db::Connection& c) {
                        // A new requisition has no earlier version to compare with, so none is
                        // passed. For an edit this is still the loaded version, because
                        // m_loadedVersion is raised only after the commit.
                        return docversion::saved(c, docversion::kRequisition, number,
                                                 isNew ? std::nullopt : std::optional<qint64>(m_loadedVersion));
                    });
                    // Raised only once the commit has succeeded: loaded at version 4, the window
                    // now holds 5. Doing it earlier would make a repeated run claim a version that
                    // was never stored.
                    if (claimed)
                        ++m_loadedVersion; // the version this window saved
                } else {
                    // A refused edit leaves the stored header and lines untouched. The reason is
                    // shown later, so no transaction waits on an open message box.
                    t.rollback();
                }
            }
        });
    } catch (const std::exception& e) {
        // The number drawn in the failed attempt must not stay on screen as if it belonged to a
        // saved requisition. The next save draws again.
        if (isNew)
            txtRIVNum->setText(QStringLiteral("NEW"));
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        return;
    }

    if (invalid) {
        ui::MsgBox(QStringLiteral("Either one of the following has occured.\n\n(a) Incomplete entry.\n"
                                  "(b) There is a pending entry.\n(c) No request details to save."),
                   ui::vbCritical, QStringLiteral("Error Description"));
        return;
    }
    if (!refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::vbExclamation, kTitle);
        return;
    }
    ui::MsgBox(QStringLiteral("The request has been successfully saved."), ui::vbInformation, kTitle);
    // Set before Unload, because Form_QueryUnload reads it during that call.
    m_closeAsked = true;
    Unload();
    // Refreshes the requisition list only if its window is open and visible. The requisition is
    // already saved by now, so a failure here has its own catch and is reported separately.
    if (frmRIVHeader::exists() && frmRIVHeader::instance().isVisible()) {
        try {
            frmRIVHeader::instance().Load_RIVHeader(QStringLiteral("1"), QString(), QString());
        } catch (const std::exception& e) {
            ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        }
    }
}

void frmRIVDetail::IncrementInventoryRIVNumber() { requisitions::incrementInventoryRIVNumber(*gConn); }

// On false the two stamp members keep their former values, so use them only after a true result.
bool frmRIVDetail::GetRequisitionStamp(const QString& number)
{
    const auto s = requisitions::stamp(*gConn, number);
    if (!s)
        return false;
    m_stampUser = s->userId;
    m_stampDate = s->transDate;
    return true;
}

// --- Header look-ups -------------------------------------------------------

void frmRIVDetail::cmdRequisitioner_Click()
{
    try {
        // Copied before the pick, because pickInto writes to this same box. The typed text is what
        // the employee search starts from.
        const QString typed = txtRequisitionerID->text().trimmed();
        if (picklist::pickInto(txtRequisitionerID, txtRequisitioner, [&](clsAssetManager& am) { return am.BrowseEmployee(typed); }))
            txtDepartmentID->setFocus();
        // The requisitioner's own department, or none.
        const QString chosen = txtRequisitionerID->text().trimmed();
        // Runs even when no employee was picked, using whatever code stands in the box; that is
        // why the code is read again after the pick.
        picklist::pickInto(txtDepartmentID, txtDepartment, [&](clsAssetManager& am) { return am.SearchDept_byEmp(chosen); });
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
    }
}

void frmRIVDetail::cmdDepartment_Click()
{
    try {
        const QString typed = txtDepartmentID->text().trimmed();
        // Focus moves on to the purpose only after a department was picked; otherwise it stays for
        // another try.
        if (picklist::pickInto(txtDepartmentID, txtDepartment,
                               [&](clsAssetManager& am) { return am.BrowseDepartmentS(typed, gSetting16Value); }))
            txtPurpose->setFocus();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
    }
}

// --- Keys ------------------------------------------------------------------

bool frmRIVDetail::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && !ui::isEnter(e)) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Keys without text, such as the arrows, and control characters such as Backspace and Tab
        // lie outside this test and pass. The quantity takes digits only, so "1.5" cannot be
        // typed; the unit cost also takes the point.
        if (!t.isEmpty() && t[0] >= QLatin1Char(' ')) {
            if (o == txtQuantity && !t[0].isDigit())
                return true;
            if (o == txtUnitCost && !t[0].isDigit() && t[0] != QLatin1Char('.'))
                return true;
        }
        return false;
    }
    // An empty box gets its resting value back, and an accepted cost is rewritten in display form,
    // so "1234.5" reads "1,234.50". The result is false because the box must still handle losing
    // the focus itself.
    if (e->type() == QEvent::FocusOut) {
        if (o == txtQuantity) {
            const QString t = txtQuantity->text().trimmed();
            if (t.isEmpty() || t == QLatin1String("."))
                txtQuantity->setText(QStringLiteral("0"));
        } else if (o == txtUnitCost) {
            const QString t = txtUnitCost->text().trimmed();
            if (t.isEmpty() || t == QLatin1String("."))
                txtUnitCost->setText(QStringLiteral("0.00"));
            else if (const auto v = ui::readNumber(t, requisitions::unitCostRule()).value)
                txtUnitCost->setText(amountText(*v)); // a text it refuses stays, and Add says why
        }
        return false;
    }
    if (!ui::isEnter(e))
        return false;

    if (o == dtRIVDate->dateEdit()) {
        ui::SendKeys(QStringLiteral("{TAB}"));
    } else if (o == dtRequiredDate->dateEdit()) {
        txtRequisitionerID->setFocus();
    } else if (o == txtRequisitionerID) {
        cmdRequisitioner_Click();
    } else if (o == txtDepartmentID) {
        cmdDepartment_Click();
    } else if (o == txtPostingRemarks) {
        txtItem->setFocus();
    } else if (o == txtItem) {
        // Enter on an item name searches the master file with it; a blank name only brings the
        // message.
        if (!TrimTrailingNewLines(txtItem->text()).isEmpty())
            cmdItem_Click();
        else
            ui::MsgBox(QStringLiteral("Item name is left blank."), ui::vbExclamation, kTitle);
    } else if (o == txtItemID) {
        cmdItem_Click();
    } else if (o == txtSpecification) {
        if (!TrimTrailingNewLines(txtSpecification->toPlainText()).isEmpty())
            txtQuantity->setFocus();
        else
            ui::MsgBox(QStringLiteral("Item Specification is left blank."), ui::vbExclamation, kTitle);
    } else if (o == txtQuantity) {
        if (!txtQuantity->text().trimmed().isEmpty()) {
            txtUnitCost->setFocus();
            txtUnitCost->selectAll();
        }
    } else if (o == txtUnitCost) {
        // Enter in the last entry box adds the line, so a whole item can be entered without the
        // mouse.
        if (!txtUnitCost->text().trimmed().isEmpty())
            addFromUnitCost();
    } else {
        return false;
    }
    return true;
}

// Enter is handled while the cost box still has the focus, so the tidying done on leaving it has
// not run yet and is done here first. A text that cannot be read is left as typed for cmdAdd_Click
// to judge.
void frmRIVDetail::addFromUnitCost()
{
    // The typed cost as it reads on leaving the box.
    if (const auto v = ui::readNumber(txtUnitCost->text(), requisitions::unitCostRule()).value)
        txtUnitCost->setText(amountText(*v));
    cmdAdd_Click();
    // Back to the item name after any outcome of the add, ready for the next line.
    txtItem->setFocus();
}
